#include "foundation/text/kof_date_text_converter.h"

#include "foundation/core/zq_method.h"
#include "foundation/text/kof_date.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

locale_t c_locale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  return locale;
}

bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A cursor over a NUL-terminated UTF-8 run of known length.
struct Text_Reader {
  const char *start;
  uint32_t length;
  uint32_t position = 0;

  bool at_end() const { return position >= length; }
  void skip_blanks() {
    while (position < length && is_c_space(start[position])) ++position;
  }
  bool take(char c) {
    if (position < length && start[position] == c) {
      ++position;
      return true;
    }
    return false;
  }
  // A base-10 integer (leading blanks and a sign accepted), kept within
  // 32 bits; false when nothing could be read.
  bool read_int(int32_t *value) {
    if (at_end()) return false;
    char *end = nullptr;
    errno = 0;
    long v = strtol_l(start + position, &end, 10, c_locale());
    if (end == start + position) return false;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *value = static_cast<int32_t>(v);
    position = static_cast<uint32_t>(end - start);
    return true;
  }
  // A finite real; infinities and NaN count as unreadable.
  bool read_real(double *value) {
    if (at_end()) return false;
    char *end = nullptr;
    double v = strtod_l(start + position, &end, c_locale());
    if (end == start + position || !std::isfinite(v)) return false;
    *value = v;
    position = static_cast<uint32_t>(end - start);
    return true;
  }
};

}  // namespace

ZQ_DEFINE_CLASS(KOF_Date_Text_Converter, ZQ_Root, {}, {})

KOF_Date_Text_Converter *KOF_Date_Text_Converter::KOF_init() {
  ZQ_Root::KOF_init();
  shows_fraction = 1;
  conversion_form = 0;
  result_status = 0;
  return this;
}

KOF_Date_Text_Converter::~KOF_Date_Text_Converter() {}

void KOF_Date_Text_Converter::set_unset_date() {
  if (date) date->KOF_set_date_time(KOF_Gregorian_Date{-1, -1, -1}, KOF_Time_Value{4294967295u, 4294967295u});
}

void KOF_Date_Text_Converter::KOF_update_date_from_characters_length(const char *characters, uint32_t length) {
  if (!characters || length == 0) {
    conversion_form = KOF_DATE_TEXT_NOTHING_READ;
    result_status = 1;
    set_unset_date();
    return;
  }
  uint32_t slashes = 0, colons = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (characters[i] == '/') ++slashes;
    else if (characters[i] == ':') ++colons;
  }
  Text_Reader in{characters, length};

  if (slashes == 0 && colons == 0) {
    double seconds = 0;
    if (in.read_real(&seconds)) {
      conversion_form = KOF_DATE_TEXT_SECONDS;
      result_status = 0;
      if (date) date->set_KOF_seconds_since_1970(seconds);
    } else {
      conversion_form = KOF_DATE_TEXT_NOTHING_READ;
      result_status = 201;
      set_unset_date();
    }
    return;
  }
  if (slashes > 2 || colons > 2) {
    conversion_form = KOF_DATE_TEXT_NOTHING_READ;
    result_status = 201;
    set_unset_date();
    return;
  }

  uint32_t status = 1;
  int32_t month = 0, day = 0, year = 0;
  int numbers = 0;
  uint32_t form = KOF_DATE_TEXT_DATE;
  double t = 0;

  bool date_failed = false;
  if (slashes > 0) {
    if (in.read_int(&month)) ++numbers;
    else status = 201;
    in.skip_blanks();
    if (in.take('/')) {
      in.skip_blanks();
      if (!in.at_end()) {
        if (in.read_int(&day)) ++numbers;
        else status = 201;
        in.skip_blanks();
        if (in.take('/')) {
          in.skip_blanks();
          if (!in.at_end()) {
            if (in.read_int(&year)) ++numbers;
            else status = 201;
            in.skip_blanks();
          }
        }
      }
    }
    date_failed = status != 1;
  }

  if (!date_failed) {
    if (colons > 0) {
      int32_t hours = 0, minutes = 0;
      double seconds = 0;
      int k = 0;
      if (in.read_int(&hours)) k = 1;
      else status = 201;
      in.skip_blanks();
      if (in.take(':')) {
        in.skip_blanks();
        if (!in.at_end()) {
          if (in.read_int(&minutes)) ++k;
          else status = 201;
          in.skip_blanks();
          if (in.take(':')) {
            in.skip_blanks();
            if (!in.at_end()) {
              if (in.read_real(&seconds)) ++k;
              else status = 201;
            }
          }
        }
      }
      if (k > 0) {
        form = KOF_DATE_TEXT_DATE_AND_TIME;
        t = static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes) * 60.0 + seconds;
      }
    } else {
      in.skip_blanks();
      if (!in.at_end()) {
        if (in.read_real(&t)) {
          form = KOF_DATE_TEXT_DATE_AND_TIME;
        } else {
          status = 201;
          t = 0;
        }
      }
    }
  }

  if (numbers == 3 && status == 1) status = 0;
  in.skip_blanks();
  if (!in.at_end()) status = 202;
  conversion_form = form;
  result_status = status;
  if (!date) return;

  // Whole days of the time move the date, so that a negative or oversized
  // time of day never wraps the unsigned fields.
  double day_carry = std::floor(t / 86400.0);
  double rest = t - day_carry * 86400.0;
  double whole = std::floor(rest);
  if (whole >= 86400.0) {
    whole -= 86400.0;
    day_carry += 1;
  }
  double julian = static_cast<double>(QC_map_gregorian_date_to_julian_day(KOF_Gregorian_Date{year, month, day})) + day_carry;
  if (julian > INT32_MAX) julian = INT32_MAX;
  if (julian < INT32_MIN) julian = INT32_MIN;
  KOF_Gregorian_Date normalised = QC_map_julian_day_to_gregorian_date(static_cast<uint32_t>(static_cast<int32_t>(julian)));
  uint64_t nanosecond = static_cast<uint64_t>((rest - whole) * 1e9);
  if (nanosecond > 999999999u) nanosecond = 999999999u;
  date->KOF_set_date_time(normalised, KOF_Time_Value{static_cast<uint64_t>(whole), nanosecond});
}
