// The number formatter: formats a value into a wide string in fixed or power
// notation and tells where the exponent stands, so that the caller can draw
// it raised. Its result (conversion form, status, text) is read through the
// same operations as the date-text converter's and the validators'.
//
// Conversion forms: 0 none (Inf, NaN, failure), 1 zero, 2 fixed, 3 power
// notation (the exponent span is meaningful only then). Status
// (KOF_Result_Status): success, or unreadable for a value that cannot be
// written.
#pragma once

#include "foundation/base/kof_result_status.h"
#include "foundation/core/zq_root.h"
#include "foundation/base/kof_number_text.h"

class KOF_String_List;

class KOF_Number_Formatter : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Number_Formatter)

  uint32_t decimals = 0;
  double exponent_base = 10;
  double zero_threshold = 1e-12;
  uint32_t notation = 0;  // the power notation's code (KOF_format_power_notation)
  uint32_t conversion_form = 0;
  uint32_t result_status = 0;
  KOF_Span exponent_span = {0, 0};
  KOF_Widestring *result_text = nullptr;  // owned

  KOF_Number_Formatter *KOF_init() override;
  // The plain initialiser (the kind is not used by this class).
  KOF_Number_Formatter *KOF_init_with_value_kind(uint32_t kind);

  // Zero, fixed text with 12 decimals below 1 and 10 from 1 on, otherwise
  // the power notation with the formatter's fields.
  void KOF_format_value(double value);
  // printf's fixed form with the formatter's decimals.
  void KOF_format_fixed(double value);
  // The power notation; with notation 4 the base is the letter pi (U+03C0).
  void KOF_format_in_power_notation(double value);
  // The fixed and the power forms under the names the validators send.
  void KOF_format_value_fixed(double value) { KOF_format_fixed(value); }
  void KOF_format_value_exponent(double value) { KOF_format_in_power_notation(value); }

  uint32_t get_KOF_decimals() const { return decimals; }
  void set_KOF_decimals(uint32_t value) { decimals = value; }
  double get_KOF_exponent_base() const { return exponent_base; }
  void set_KOF_exponent_base(double value) { exponent_base = value; }
  double get_KOF_zero_threshold() const { return zero_threshold; }
  void set_KOF_zero_threshold(double value) { zero_threshold = value; }
  uint32_t get_KOF_notation() const { return notation; }
  void set_KOF_notation(uint32_t value) { notation = value; }
  KOF_Span get_KOF_exponent_span() const { return exponent_span; }
  uint32_t get_KOF_conversion_form() const { return conversion_form; }
  uint32_t get_KOF_result_status() const { return result_status; }
  KOF_Widestring *get_KOF_result_text() const { return result_text; }

  // Archive: "decimals", "exponent_base", "zero_threshold" (not the notation).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOF_Number_Formatter() override;

 private:
  void set_result(const char *text, uint32_t length);
};

// Builds the key table (mode 1); also done on the first initialisation.
extern "C" void KOF_number_formatter_class_setup(int32_t mode);
