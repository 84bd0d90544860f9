// The string validators: accept any text, and give text fields and text
// columns the validator protocol (prefix and suffix, number conversions on
// demand, advice). The variant is the plain form data tables make for text
// columns; the full one also carries units and the unit panels' suggestions.
#pragma once

#include "foundation/core/zq_root.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/validators/kot_validator.h"

class KOF_String;
class KOF_Widestring;
class KOF_Widestring_Encoder;

class KOT_String_Validator_Variant : public ZQ_Root, public KOT_Validator {
  ZQ_DECLARE_CLASS(KOT_String_Validator_Variant)

  uint32_t format_type = KOT_INPUT_FORMAT_TEXT;
  KOF_Widestring *current_text = nullptr;    // borrowed
  KOF_Widestring *prefix = nullptr;          // owned
  KOF_Widestring *suffix = nullptr;          // owned
  uint32_t result_status = 0;
  KOF_Widestring *result_text = nullptr;     // owned
  KOF_String *scratch_text = nullptr;        // owned
  KOF_Widestring_Encoder *encoder = nullptr; // owned

  KOT_String_Validator_Variant *KOF_init() override;

  uint32_t KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *context) override;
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
  uint32_t KOT_unsigned_value_of_input(KOF_Widestring *text) override;
  double KOT_double_value_of_input(KOF_Widestring *text) override;

  uint32_t get_KOT_format_type() const override { return format_type; }
  void set_KOT_format_type(uint32_t type) override { format_type = type; }
  KOF_Widestring *get_KOT_current_text() const override { return current_text; }
  void set_KOT_current_text(KOF_Widestring *text) override { current_text = text; }
  KOF_Widestring *get_KOT_prefix_text() const override { return prefix; }
  KOF_Widestring *get_KOT_suffix_text() const override { return suffix; }
  uint32_t get_KOF_result_status() const { return result_status; }
  KOF_Widestring *get_KOF_result_text() const { return result_text; }

  // Archive: "prefix_text" and "suffix_text".
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOT_String_Validator_Variant() override;
  // The status of a nil input: 1 here, 203 for the full validator.
  virtual uint32_t missing_input_status() const;

 private:
  void encode(KOF_Widestring *text);
};

class KOT_String_Validator : public KOT_String_Validator_Variant {
  ZQ_DECLARE_CLASS(KOT_String_Validator)

  KOF_Unit dimension_unit = {0, 0};
  uint32_t suggestion_choice = 0;             // 0 none, 1 prefix, 2 suffix
  KOF_Widestring *suggested_prefix = nullptr; // owned
  KOF_Widestring *suggested_suffix = nullptr; // owned

  KOT_String_Validator *KOF_init() override;

  KOF_Unit get_KOT_dimension_unit() const { return dimension_unit; }
  void set_KOT_dimension_unit(KOF_Unit unit) { dimension_unit = unit; }
  uint32_t get_KOT_suggestion_choice() const { return suggestion_choice; }
  void set_KOT_suggestion_choice(uint32_t choice) { suggestion_choice = choice; }
  KOF_Widestring *get_KOT_suggested_prefix_text() const { return suggested_prefix; }
  KOF_Widestring *get_KOT_suggested_prefix() const { return suggested_prefix; }
  KOF_Widestring *get_KOT_suggested_suffix() const { return suggested_suffix; }
  KOF_Widestring *get_KOT_suggested_suffix_text() const { return suggested_suffix; }
  // The text after the entry in format mode 2.
  KOF_Widestring *get_KOT_trailing_text() const { return get_KOT_suggested_suffix(); }

 protected:
  ~KOT_String_Validator() override;
  uint32_t missing_input_status() const override;
};

extern "C" void KOT_string_validator_class_setup(int32_t mode);
