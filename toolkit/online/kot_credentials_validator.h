// The e-mail address validator and the credentials validator that wraps the
// user-name and password rules for the text fields of the login panels.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/validators/kot_validator.h"

class KOF_String;
class KOF_String_List;
class KOF_Widestring;
class KOF_Widestring_Encoder;

enum KOT_Email_Status : uint32_t {
  KOT_EMAIL_VALID = 0,
  KOT_EMAIL_EMPTY = 101,
  KOT_EMAIL_INVALID = 102,
};

// Kinds of a credentials validator.
enum KOT_Credentials_Kind : uint32_t {
  KOT_CREDENTIALS_USER_NAME = 1,
  KOT_CREDENTIALS_PASSWORD = 2,
};

class KOT_Email_Address_Validator : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Email_Address_Validator)

  uint32_t status = KOT_EMAIL_INVALID;
  int32_t provider_index = -1;
  // Five mail-provider domains in ascending order; the fourth is the
  // service's own mail domain (owned).
  KOF_String_List *provider_list = nullptr;

  KOT_Email_Address_Validator *KOF_init() override;

  // 0 valid, 101 empty, 102 invalid; the status and provider index are kept.
  uint32_t KOT_validate_email_address(KOF_String *address);
  uint32_t get_KOT_email_status() const { return status; }
  int32_t get_KOT_email_provider_index() const { return provider_index; }
  KOF_String_List *get_KOT_provider_list() const { return provider_list; }

 protected:
  ~KOT_Email_Address_Validator() override;
};

// Also a validator of the kit's protocol, so a text field checks what is
// typed into it by the kind's rule (the text is stored as typed).
class KOT_Credentials_Validator : public ZQ_Root, public KOT_Validator {
  ZQ_DECLARE_CLASS(KOT_Credentials_Validator)

  uint32_t format_type = 0;
  uint32_t kind = 0;
  uint8_t empty_allowed = 0;
  uint32_t status = 0;
  uint32_t email_status = KOT_EMAIL_INVALID;
  int32_t provider_index = -1;
  KOF_String *value = nullptr;                       // owned, capacity 256
  KOF_Widestring *text = nullptr;                    // owned
  KOT_Email_Address_Validator *email_validator = nullptr;  // owned
  KOF_String *message = nullptr;                     // owned, capacity 256
  KOF_Widestring_Encoder *encoder = nullptr;         // owned
  KOF_Widestring *current_text = nullptr;            // borrowed (the field's)

  KOT_Credentials_Validator *KOF_init() override;

  // Applies the kind's rule to the value (nil allowed); answers the status.
  uint32_t KOT_validate_text_value_context(KOF_Widestring *input, ZQ_Root *context);
  // The last failure's message, or the kind's rule text after a success.
  void KOT_write_validation_text_context(KOF_Widestring *target, ZQ_Root *context);

  // The validator protocol of text fields.
  uint32_t KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *context) override {
    return KOT_validate_text_value_context(input, context);
  }
  void KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *context) override;
  void KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) override;
  void KOT_set_stored_text_from_entered_text(KOF_Widestring *stored, KOF_Widestring *entered) override;
  void KOT_append_editable_text_of_stored_text(KOF_Widestring *output, KOF_Widestring *stored) override;
  void KOT_append_display_text_of_current_text_adding(KOF_Widestring *output, double addend) override;
  double KOT_display_value_of(double number) override { return number; }
  uint32_t KOT_unsigned_value_of_input(KOF_Widestring *) override { return 0xFFFFFFFFu; }
  double KOT_double_value_of_input(KOF_Widestring *) override;
  KOF_Widestring *get_KOT_current_text() const override { return current_text; }
  void set_KOT_current_text(KOF_Widestring *new_text) override { current_text = new_text; }
  KOF_Widestring *get_KOT_prefix_text() const override { return nullptr; }
  KOF_Widestring *get_KOT_suffix_text() const override { return nullptr; }

  uint32_t get_KOT_format_type() const override { return format_type; }
  void set_KOT_format_type(uint32_t type) override { format_type = type; }
  uint32_t get_KOT_kind() const { return kind; }
  void set_KOT_kind(uint32_t new_kind) { kind = new_kind; }
  uint8_t get_KOT_empty_allowed() const { return empty_allowed; }
  void set_KOT_empty_allowed(uint8_t allowed) { empty_allowed = allowed; }
  uint32_t get_KOF_result_status() const { return status; }
  uint32_t get_KOT_email_status() const { return email_status; }
  int32_t get_KOT_email_provider_index() const { return provider_index; }
  KOF_String *get_KOT_value() const { return value; }
  KOF_String *get_KOT_message() const { return message; }
  KOF_Widestring *get_KOF_result_text() const { return text; }
  KOT_Email_Address_Validator *get_KOT_email_validator() const { return email_validator; }

  // The archive protocol with one key; validators are never archived, so
  // encoding and decoding do nothing.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOT_Credentials_Validator() override;
};

// Class set-up: with 1 builds the provider list, the key table and the
// scrambler tables once.
extern "C" void KOT_credentials_validator_class_setup(int32_t mode);
