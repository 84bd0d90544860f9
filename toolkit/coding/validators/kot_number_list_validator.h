// The number-list validator: checks a short list of numbers typed into one
// field (a point as two numbers, a rectangle as four), separated by
// spaces, with one element validator per number, and explains what was
// wrong. It answers the validator protocol, so a text field can take it
// as its formatter.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/validators/kot_validator.h"

class KOF_Object_Array;
class KOF_String;
class KOF_String_List;
class KOF_Widestring;

class KOT_Number_List_Validator : public ZQ_Root, public KOT_Validator {
  ZQ_DECLARE_CLASS(KOT_Number_List_Validator)

  uint32_t format_type = 0;
  KOF_Object_Array *element_validators = nullptr;  // owned; owns its elements
  uint32_t status = 0;
  KOF_Widestring *result_text = nullptr;  // owned

  KOT_Number_List_Validator *KOF_init() override;
  // The one key: element_validators.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Validates the text (nil: no input) and answers the status it keeps:
  // 0 valid, 1 partial, 201 no input or no element validators, 202
  // characters after the last number, else the first refusing element's.
  virtual uint32_t KOT_validate_input_for_control(KOF_Widestring *input, ZQ_Root *control);
  // Appends the message of the kept status to the byte string.
  virtual void KOT_append_validation_message_to_for_control(KOF_String *message, ZQ_Root *control);
  uint32_t get_KOF_result_status() const { return status; }
  KOF_Widestring *get_KOF_result_text() const { return result_text; }
  KOF_Object_Array *get_KOT_element_validators() const { return element_validators; }
  // The row editors' names: the validator kind is the format type, and
  // validating a text into a context is the protocol's validation (nil and
  // nil clear the result).
  uint32_t get_KOT_validator_kind() const { return format_type; }
  void set_KOT_validator_kind(uint32_t kind) { format_type = kind; }
  uint32_t KOT_validate_text_into(KOF_Widestring *text, ZQ_Root *context) { return KOT_validate_input_context(text, context); }

  // The validator protocol.
  uint32_t KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *context) override;
  // The message as wide text.
  void KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *context) override;
  void KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) override;
  void KOT_set_stored_text_from_entered_text(KOF_Widestring *stored, KOF_Widestring *entered) override;
  void KOT_append_editable_text_of_stored_text(KOF_Widestring *output, KOF_Widestring *stored) override;
  // The table column's requests, answered by the protocol.
  void KOT_format_display_text_of(KOF_Widestring *output, KOF_Widestring *cell) {
    KOT_Validator::KOT_format_display_text_of(output, cell);
  }
  void KOT_format_edit_text_of(KOF_Widestring *output, KOF_Widestring *cell) {
    KOT_Validator::KOT_format_edit_text_of(output, cell);
  }
  void KOT_set_cell_from_edit_text(KOF_Widestring *cell, KOF_Widestring *edit_text) {
    KOT_Validator::KOT_set_cell_from_edit_text(cell, edit_text);
  }
  void KOT_append_display_text_of_current_text_adding(KOF_Widestring *output, double addend) override;
  double KOT_display_value_of(double value) override { return value; }
  // The first number of the text (element 0's reading).
  uint32_t KOT_unsigned_value_of_input(KOF_Widestring *text) override;
  double KOT_double_value_of_input(KOF_Widestring *text) override;
  uint32_t get_KOT_format_type() const override { return format_type; }
  void set_KOT_format_type(uint32_t type) override { format_type = type; }
  KOF_Widestring *get_KOT_current_text() const override { return nullptr; }
  void set_KOT_current_text(KOF_Widestring *) override {}
  KOF_Widestring *get_KOT_prefix_text() const override { return nullptr; }
  KOF_Widestring *get_KOT_suffix_text() const override { return nullptr; }

 protected:
  ~KOT_Number_List_Validator() override;
};

extern "C" void KOT_number_list_validator_class_setup(int32_t command);
