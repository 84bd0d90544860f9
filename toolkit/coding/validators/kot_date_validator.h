// The date validator: validates, normalises and converts Gregorian dates
// and times for date fields and date columns, through the foundation's
// date-text converter.
#pragma once

#include "foundation/text/kof_date_text_converter.h"
#include "toolkit/coding/validators/kot_validator.h"

class KOF_Date;
class KOF_Widestring;

class KOT_Date_Validator : public KOF_Date_Text_Converter, public KOT_Validator {
  ZQ_DECLARE_CLASS(KOT_Date_Validator)

  uint32_t format_type = KOT_INPUT_FORMAT_DATE;
  KOF_Widestring *current_text = nullptr;  // borrowed
  uint8_t inserts_quarter_flag = 0;
  KOF_Widestring *prefix = nullptr;        // owned
  KOF_Widestring *suffix = nullptr;        // owned
  KOF_Date *validator_date = nullptr;      // owned

  KOT_Date_Validator *KOF_init() override;

  uint32_t KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *context) override;
  void KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *context) override;
  void KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) override;
  void KOT_set_stored_text_from_entered_text(KOF_Widestring *stored, KOF_Widestring *entered) override;
  // Sets (not appends to) the output to the formatted date, or empties it.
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
  // Seconds since 1970 of the date read (low 32 bits); all ones without one.
  uint32_t KOT_unsigned_value_of_input(KOF_Widestring *text) override;
  double KOT_double_value_of_input(KOF_Widestring *text) override;
  void KOT_format_date(KOF_Date *date);
  void KOT_parse_text_into_date(KOF_Date *date, KOF_Widestring *text);
  // The text fields' name: the date takes the value the input text gives.
  void KOT_update_date_from_input(KOF_Date *date, KOF_Widestring *input) { KOT_parse_text_into_date(date, input); }

  uint32_t get_KOT_format_type() const override { return format_type; }
  void set_KOT_format_type(uint32_t type) override { format_type = type; }
  KOF_Widestring *get_KOT_current_text() const override { return current_text; }
  void set_KOT_current_text(KOF_Widestring *text) override { current_text = text; }
  KOF_Widestring *get_KOT_prefix_text() const override { return prefix; }
  KOF_Widestring *get_KOT_suffix_text() const override { return suffix; }
  uint8_t get_KOT_inserts_quarter() const { return inserts_quarter_flag; }
  // The format text and fractional seconds as the format panels name them.
  KOF_String *get_KOF_date_format_text() const { return get_KOF_format(); }
  uint8_t get_KOF_appends_fractional_seconds() const { return get_KOF_shows_fraction(); }
  void set_KOF_appends_fractional_seconds(uint8_t flag) { set_KOF_shows_fraction(flag); }
  void set_KOT_inserts_quarter(uint8_t flag) { inserts_quarter_flag = flag; }

  // Archive: the converter's keys, then "inserts_quarter", "prefix_text"
  // and "suffix_text".
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOT_Date_Validator() override;

 private:
  // Parses `input` into `target` (validator_date when nil); true when the
  // date is set afterwards.
  bool parse(KOF_Widestring *input, KOF_Date *target = nullptr);
  bool date_is_set(KOF_Date *target) const;
  // Formats the validator's date into the 8-bit work buffer only.
  void format_into_work_buffer();
  void append_display_text(KOF_Widestring *output, KOF_Widestring *stored);
  void detach();
};

extern "C" void KOT_date_validator_class_setup(int32_t mode);
