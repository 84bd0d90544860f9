#include "foundation/text/kof_number_formatter.h"

#include "foundation/base/kof_c_locale.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <mutex>

namespace {

KOF_String_List *key_table = nullptr;
std::once_flag key_table_once;

void build_key_table() {
  std::call_once(key_table_once, [] {
    static const KOF_C_String k_keys[] = {
        {"decimals", 8}, {"exponent_base", 13}, {"zero_threshold", 14}};
    key_table = KOF_string_list_from_records(k_keys, 3);
  });
}

KOF_String *key(uint32_t index) {
  build_key_table();
  return key_table && index < key_table->length ? key_table->elements[index] : nullptr;
}

// printf's "%-20.*f" in the C locale into a 64-byte scratch, trailing blanks
// removed; -1 when the text does not fit (63 characters).
int fixed_text(char *scratch, uint32_t decimals, double value) {
  int n = decimals > 60 ? -1 : ZQ_format_c_locale(scratch, 64, "%-20.*f", int(decimals), value);
  if (n < 0 || n >= 64) return -1;
  while (n > 0 && scratch[n - 1] == ' ') --n;
  return n;
}

}  // namespace

ZQ_DEFINE_CLASS(KOF_Number_Formatter, ZQ_Root, {}, {})

KOF_Number_Formatter *KOF_Number_Formatter::KOF_init() {
  ZQ_Root::KOF_init();
  build_key_table();
  if (!result_text) result_text = (new KOF_Widestring)->KOF_init_with_capacity(256);
  return this;
}

KOF_Number_Formatter *KOF_Number_Formatter::KOF_init_with_value_kind(uint32_t) { return KOF_init(); }

KOF_Number_Formatter::~KOF_Number_Formatter() { ZQ_RELEASE(result_text); }

void KOF_Number_Formatter::set_result(const char *text, uint32_t length) {
  if (result_text) result_text->KOF_copy_characters_length(text, length);
}

void KOF_Number_Formatter::KOF_format_value(double value) {
  exponent_span = {0, 0};
  if (std::isinf(value) || std::isnan(value)) {
    set_result(std::isnan(value) ? "NaN" : "Inf", 3);
    conversion_form = 0;
    result_status = KOF_RESULT_UNREADABLE;
    return;
  }
  result_status = KOF_RESULT_SUCCESS;
  double magnitude = std::fabs(value);
  char buffer[128];
  char *end;
  if (magnitude <= 1e-12 * zero_threshold) {
    set_result("0", 1);
    conversion_form = 1;
    return;
  }
  if (magnitude >= 1e-4 && magnitude < 1e6) {
    end = KOF_double_to_fixed_text(buffer, magnitude < 1 ? 12 : 10, value);
    conversion_form = 2;
  } else {
    end = KOF_format_power_notation(buffer, notation, decimals, &conversion_form, &exponent_span,
                                    value, exponent_base, zero_threshold);
  }
  set_result(buffer, uint32_t(end - buffer));
}

void KOF_Number_Formatter::KOF_format_fixed(double value) {
  exponent_span = {0, 0};
  conversion_form = 0;
  result_status = KOF_RESULT_UNREADABLE;
  if (std::isinf(value) || std::isnan(value)) {
    set_result(std::isnan(value) ? "NaN" : "Inf", 3);
    return;
  }
  char scratch[64];
  int n = fixed_text(scratch, decimals, value);
  if (n < 0) {
    set_result("", 0);
    return;
  }
  set_result(scratch, uint32_t(n));
  conversion_form = 2;
  result_status = KOF_RESULT_SUCCESS;
}

void KOF_Number_Formatter::KOF_format_in_power_notation(double value) {
  char buffer[128];
  char *end = KOF_format_power_notation(buffer, notation, decimals, &conversion_form, &exponent_span,
                                        value, exponent_base, zero_threshold);
  uint32_t length = uint32_t(end - buffer);
  if (length == 0) {
    result_status = KOF_RESULT_UNREADABLE;
    set_result("", 0);
    return;
  }
  result_status = KOF_RESULT_SUCCESS;
  set_result(buffer, length);
  // The letter before the exponent stands for pi: written as U+03C0.
  if (notation == 4 && conversion_form == 3 && result_text && exponent_span.start >= 1 &&
      exponent_span.start - 1 < result_text->length)
    result_text->characters[exponent_span.start - 1] = 0x03C0;
}

KOF_String_List *KOF_Number_Formatter::get_KOF_key_table() {
  build_key_table();
  return key_table;
}

void KOF_Number_Formatter::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_encode_unsigned_for_key_default(decimals, key(0), 0);
  coder->KOF_encode_double_for_key_default(exponent_base, key(1), 10);
  coder->KOF_encode_double_for_key_default(zero_threshold, key(2), 1e-12);
}

void KOF_Number_Formatter::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  uint32_t status = 0;
  decimals = coder->KOF_decode_unsigned_for_key_status(decimals, key(0), &status);
  exponent_base = coder->KOF_decode_double_for_key_status(exponent_base, key(1), &status);
  zero_threshold = coder->KOF_decode_double_for_key_status(zero_threshold, key(2), &status);
}

extern "C" void KOF_number_formatter_class_setup(int32_t mode) {
  if (mode == 1) build_key_table();
}
