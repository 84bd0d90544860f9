/*
 * Judges text and numbers typed into a field and words the refusals. A caller passes the number
 * its formatter read to KOT_check_entered_number, then hands the verdict and the same range to
 * KOT_entry_refusal_message. No state is kept between calls.
 */
#include "toolkit/coding/validators/kot_entry_rule.h"

#include "foundation/collections/kof_widestring.h"
#include <cstdio>

#include <cfloat>
#include <cmath>

uint32_t KOT_check_entered_number(double value, bool read, KOT_Entry_Range range, double *taken) {
  if (!read || !std::isfinite(value)) return KOT_ENTRY_NOT_A_NUMBER;
  // Done before the range test, so -1e-310 becomes 0 and passes a range that starts at 0.
  if (std::fabs(value) < DBL_MIN) value = 0;
  if (value < range.minimum) return KOT_ENTRY_BELOW_RANGE;
  if (value > range.maximum) return KOT_ENTRY_ABOVE_RANGE;
  if (taken) *taken = value;
  return KOT_ENTRY_TAKEN;
}

bool KOT_entry_names_non_finite(KOF_Widestring *text) {
  if (!text) return false;
  std::string letters;
  for (uint32_t i = 0; i < text->length; ++i) {
    const uint32_t c = text->characters[i];
    if (c == 0x221E) return true;  // the infinity sign
    if (c < 128) letters += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  // Matched anywhere in the text, so "-Infinity" and "1 nan" both count.
  return letters.find("nan") != std::string::npos || letters.find("inf") != std::string::npos;
}

namespace {

std::string entry_number_text(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

std::string KOT_entry_refusal_message(uint32_t verdict, KOT_Entry_Range range) {
  switch (verdict) {
    case KOT_ENTRY_NOT_A_NUMBER: return "The value must be a finite number; the field keeps its value.\n";
    // With a minimum other than 0 the message names both ends, as it does above the range.
    case KOT_ENTRY_BELOW_RANGE:
      if (range.minimum == 0) return "The value must be greater than or equal to 0; the field keeps its value.\n";
      [[fallthrough]];
    case KOT_ENTRY_ABOVE_RANGE:
      return "The value must lie between " + entry_number_text(range.minimum) + " and " +
             entry_number_text(range.maximum) + "; the field keeps its value.\n";
    default: return "";
  }
}

std::string KOT_entry_angle_refusal_message() {
  return "The angle must be a decimal number of degrees between " + entry_number_text(-KOT_ENTRY_ANGLE_DEGREES) +
         " and " + entry_number_text(KOT_ENTRY_ANGLE_DEGREES) + "; the field keeps its value.\n";
}

bool KOT_clean_entered_text(KOF_Widestring *text, uint32_t limit) {
  if (!text) return false;
  uint32_t kept = 0;
  const uint32_t n = text->length;
  // Compacts in place: kept never passes i, so no unread character is overwritten. With limit 3,
  // the characters a, line feed, b, c, d become "abc".
  for (uint32_t i = 0; i < n && kept < limit; ++i) {
    const uint32_t c = text->characters[i];
    const bool control = (c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0);
    if (!control) text->characters[kept++] = c;
  }
  if (kept == n) return false;
  text->set_KOF_length(kept);
  return true;
}
