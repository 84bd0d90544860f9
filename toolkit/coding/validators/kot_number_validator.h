// The number validator: validates, converts and formats numbers by value
// kind for text fields and table columns, and shows stored texts with a
// scale, an offset, a prefix and a suffix.
#pragma once

#include "foundation/text/kof_number_formatter.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/validators/kot_validator.h"

class KOF_String;
class KOF_Widestring;
class KOF_Widestring_Encoder;

// Value kinds: what the input means and how the value is stored.
enum KOT_Number_Value_Kind : uint32_t {
  KOT_NUMBER_KIND_DECIMAL = 1,
  KOT_NUMBER_KIND_SCALED_DECIMAL = 2,   // conversions apply scale and offset
  KOT_NUMBER_KIND_WHOLE = 3,
  KOT_NUMBER_KIND_PERCENT = 4,          // 0 to 100, stored / 100
  KOT_NUMBER_KIND_HEX = 5,
  KOT_NUMBER_KIND_HEX_BYTE = 6,         // 0 to ff, stored / 255
  KOT_NUMBER_KIND_DECIMAL_BYTE = 7,     // 0 to 255, stored / 255
  KOT_NUMBER_KIND_DEGREES = 8,          // stored as radians in 0 to 2 pi
  KOT_NUMBER_KIND_FLOAT = 9,
  KOT_NUMBER_KIND_FLOAT_PERCENT = 10,
  KOT_NUMBER_KIND_SYMBOLIC = 11,        // a number, or p / pi / e
};

// Acceptance flags.
enum KOT_Number_Acceptance : uint32_t {
  KOT_ACCEPTS_EMPTY_AND_NAN = 1,
  KOT_ACCEPTS_INFINITY = 2,
  KOT_ACCEPTS_NEGATIVE = 8,
  KOT_ACCEPTS_ZERO = 16,
};

// Display styles of stored texts.
enum KOT_Number_Display_Style : uint32_t {
  KOT_DISPLAY_AUTOMATIC = 1,
  KOT_DISPLAY_FIXED = 2,
  KOT_DISPLAY_EXPONENT = 3,
};

class KOT_Number_Validator : public KOF_Number_Formatter, public KOT_Validator {
  ZQ_DECLARE_CLASS(KOT_Number_Validator)

  uint32_t format_type = KOT_INPUT_FORMAT_NUMBER;
  uint32_t display_style = KOT_DISPLAY_AUTOMATIC;
  double scale = 1.0;
  double offset = 0.0;
  KOF_Unit dimension_unit = {0, 0};
  KOF_Widestring *prefix = nullptr;        // owned
  KOF_Widestring *suffix = nullptr;        // owned
  KOF_Widestring *current_text = nullptr;  // borrowed
  uint32_t value_kind = 0;
  uint32_t acceptance_flags = 0xFFFFFFFFu;
  KOF_String *scratch_text = nullptr;       // owned
  KOF_Widestring_Encoder *encoder = nullptr; // owned

  KOT_Number_Validator *KOF_init() override;
  KOT_Number_Validator *KOF_init_with_value_kind(uint32_t kind);

  // The protocol.
  uint32_t KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *context) override;
  void KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *context) override;
  void KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) override;
  void KOT_set_stored_text_from_entered_text(KOF_Widestring *stored, KOF_Widestring *entered) override;
  void KOT_append_editable_text_of_stored_text(KOF_Widestring *output, KOF_Widestring *stored) override;
  // The validation protocol of formatters as controls ask it: the code of
  // the text (nil checks nothing and answers 0) and its explanation.
  uint32_t KOI_validate_text_for_control(KOF_Widestring *text, ZQ_Root *control) {
    return text ? KOT_validate_input_context(text, control) : 0;
  }
  void KOI_describe_problem_for_control(KOF_Widestring *message, ZQ_Root *control) {
    if (message) KOT_write_input_advice_into_context(message, control);
  }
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
  // The loaded value (after scale and offset) plus the number, as display
  // text with prefix and suffix, appended to the output.
  void KOT_append_value_text_to(double addend, KOF_Widestring *output) {
    KOT_append_display_text_of_current_text_adding(output, addend);
  }
  double KOT_display_value_of(double value) override;
  // In the four conversions a nil text means the validator's own result text.
  uint32_t KOT_unsigned_value_of_input(KOF_Widestring *text) override;
  double KOT_double_value_of_input(KOF_Widestring *text) override;
  int32_t KOT_int_value_of_input(KOF_Widestring *text);
  int32_t KOT_integer_value_of_input(KOF_Widestring *text) { return KOT_int_value_of_input(text); }
  float KOT_float_value_of_input(KOF_Widestring *text);

  // Result text and status from a value.
  void KOT_format_int(int32_t value);
  void KOT_format_integer_value(int32_t value) { KOT_format_int(value); }
  void KOT_format_unsigned(uint32_t value);
  void KOT_format_double(double value);
  void KOT_format_float(float value);

  uint32_t get_KOT_format_type() const override { return format_type; }
  void set_KOT_format_type(uint32_t type) override { format_type = type; }
  KOF_Widestring *get_KOT_current_text() const override { return current_text; }
  void set_KOT_current_text(KOF_Widestring *text) override { current_text = text; }
  KOF_Widestring *get_KOT_prefix_text() const override { return prefix; }
  KOF_Widestring *get_KOT_suffix_text() const override { return suffix; }
  uint32_t get_KOT_display_style() const { return display_style; }
  void set_KOT_display_style(uint32_t style) { display_style = style; }
  double get_KOT_scale() const { return scale; }
  void set_KOT_scale(double value) { scale = value; }
  double get_KOT_offset() const { return offset; }
  void set_KOT_offset(double value) { offset = value; }
  KOF_Unit get_KOT_dimension_unit() const { return dimension_unit; }
  void set_KOT_dimension_unit(KOF_Unit unit) { dimension_unit = unit; }
  uint32_t get_KOT_number_type() const { return value_kind; }
  // The format kind and precision as the format panels name them.
  uint32_t get_KOT_format_kind() const { return value_kind; }
  void set_KOT_format_kind(uint32_t kind) { value_kind = kind; }
  uint32_t get_KOF_precision() const { return get_KOF_decimals(); }
  void set_KOF_precision(uint32_t value) { set_KOF_decimals(value); }
  void set_KOT_number_type(uint32_t kind) { value_kind = kind; }
  // The formatting flags are the display style (1 automatic).
  uint32_t get_KOT_format_flags() const { return display_style; }
  void set_KOT_format_flags(uint32_t flags) { display_style = flags; }
  // scale x value + offset.
  double KOT_scaled_value(double value) const { return scale * value + offset; }
  uint32_t get_KOT_acceptance_flags() const { return acceptance_flags; }
  void set_KOT_acceptance_flags(uint32_t flags) { acceptance_flags = flags; }
  void set_KOT_input_flags(uint32_t flags) { set_KOT_acceptance_flags(flags); }

  // Archive: the formatter's keys, then "display_style", "scale", "offset",
  // "prefix_text", "suffix_text" and "units".
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOT_Number_Validator() override;

 private:
  bool accepts(uint32_t flag) const { return (acceptance_flags & flag) != 0; }
  // Encodes `text` into the scratch text (ASCII, lossy).
  void encode(KOF_Widestring *text);
  void set_result_to_copy_of(KOF_Widestring *input);
  uint32_t status_without_value() const;
  // Formats `value` by the display style into the result text.
  void format_for_display(double value);
  // Reads the scratch text's leading number into `value`; false when none.
  bool stored_number(KOF_Widestring *stored, double *value);
  template <class Real>
  Real real_value_of_input(KOF_Widestring *text);
  template <class Whole>
  Whole whole_value_of_input(KOF_Widestring *text);
};

extern "C" void KOT_number_validator_class_setup(int32_t mode);
