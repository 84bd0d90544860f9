#include "foundation/text/kof_date.h"

#include "foundation/base/kof_text_cursor.h"

#include "foundation/base/kof_c_locale.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/base/kof_number_text.h"

#include <locale.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <mutex>
#include <string>

namespace {

// Reads the zone anew when TZ changed since this thread last looked.
void kof_date_follow_zone();
// The calendar date of a Julian day, computed.
KOF_Gregorian_Date julian_day_to_gregorian(uint32_t julian_day);

constexpr int32_t k_julian_day_1970 = 2440588;
constexpr int64_t k_seconds_per_day = 86400;
constexpr int64_t k_nanoseconds_per_second = 1000000000;

bool is_c_space(char c) { return KOF_is_c_space(c); }

// An int as scanf's %d reads it (white space and a sign first; the long
// value cut to int).
// A number that does not fit in 32 bits reads as no number.
bool read_c_int(KOF_Text_Cursor &in, int *value) {
  int64_t v = 0;
  if (!in.read_int(&v) || v > INT32_MAX || v < INT32_MIN) return false;
  *value = static_cast<int>(v);
  return true;
}

// A literal after optional white space, as a scanf format's " c" matches it.
bool take_after_spaces(KOF_Text_Cursor &in, char c) {
  in.skip_spaces();
  return in.take(c);
}

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int32_t weekday_of(int64_t julian_day) {
  int64_t w = (julian_day + 1) % 7;
  return static_cast<int32_t>(w < 0 ? w + 7 : w);
}

int32_t julian_day_of(int32_t year, int32_t month, int32_t day) {
  return QC_map_gregorian_date_to_julian_day(KOF_Gregorian_Date{year, month, day});
}

// The first Sunday on or after the given day.
int64_t sunday_on_or_after(int64_t julian_day) {
  while (weekday_of(julian_day) != 0) ++julian_day;
  return julian_day;
}

int32_t clamp_to_int32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

std::once_flag g_date_once;
std::atomic<KOF_String_List *> g_date_keys{nullptr};
enum { k_key_nanoseconds, k_key_seconds, k_key_day, k_key_month, k_key_year };

void date_set_up() {
  std::call_once(g_date_once, [] {
    static const KOF_C_String records[] = {
        {"nanoseconds", 11}, {"seconds", 7}, {"day_of_month", 12}, {"month_of_year", 13}, {"year_number", 11},
    };
    g_date_keys.store(KOF_string_list_from_records(records, 5), std::memory_order_release);
  });
}

KOF_String *date_key(int index) {
  date_set_up();
  return g_date_keys.load(std::memory_order_acquire)->KOF_string_list_element_at_index(index);
}

}  // namespace

extern "C" void KOF_date_class_setup(int32_t mode) {
  if (mode == 1) date_set_up();
}

ZQ_DEFINE_CLASS(KOF_Date, ZQ_Root, {}, {})

// ---- exported C functions

extern "C" int32_t QC_map_gregorian_date_to_julian_day(KOF_Gregorian_Date d) {
  // Fliegel and Van Flandern; every division truncates toward zero.
  int64_t year = d.year, month = d.month, day = d.day;
  int64_t a = (month - 14) / 12;
  int64_t jd = day - 32075 + 1461 * (year + 4800 + a) / 4 + 367 * (month - 2 - 12 * a) / 12 -
               3 * ((year + 4900 + a) / 100) / 4;
  return static_cast<int32_t>(static_cast<uint32_t>(jd));
}

extern "C" KOF_Gregorian_Date QC_map_julian_day_to_gregorian_date(uint32_t julian_day) {
  // Dates come in runs within a day (tick labels, rows of a table): the
  // last day this thread mapped is kept.
  struct Last {
    bool valid = false;
    uint32_t julian_day = 0;
    KOF_Gregorian_Date date{};
  };
  thread_local Last last;
  if (last.valid && last.julian_day == julian_day) return last.date;
  const KOF_Gregorian_Date date = julian_day_to_gregorian(julian_day);
  last = {true, julian_day, date};
  return date;
}

namespace {

KOF_Gregorian_Date julian_day_to_gregorian(uint32_t julian_day) {
  double l = static_cast<double>(julian_day) + 68569.0;
  double n = std::floor(4.0 * l / 146097.0);
  l = l - std::floor((146097.0 * n + 3.0) / 4.0);
  double i = std::floor(4000.0 * (l + 1.0) / 1461001.0);
  l = l - std::floor(1461.0 * i / 4.0) + 31.0;
  double j = std::floor(80.0 * l / 2447.0);
  double day = l - std::floor(2447.0 * j / 80.0);
  l = std::floor(j / 11.0);
  double month = j + 2.0 - 12.0 * l;
  double year = 100.0 * (n - 49.0) + i + l;
  return KOF_Gregorian_Date{static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

}  // namespace

extern "C" char *QC_pretty_format_gregorian_date_from_seconds(char *buffer, double s) {
  if (!buffer) return buffer;
  buffer[0] = 0;
  if (!std::isfinite(s)) return buffer;
  double days = std::floor(s / 86400.0);
  double r = s - days * 86400.0;
  // Days beyond the reach of a 32-bit Julian day cannot be written.
  if (days < -2440588.0 || days > 2000000000.0) return buffer;
  // The time of day is rounded to the microseconds written first, so a
  // value just below a whole second, minute, hour or day carries into it.
  constexpr int64_t k_micro_per_day = 86400000000;
  int64_t micro = std::llround(r * 1e6);
  if (micro < 0) micro = 0;
  int64_t day_number = static_cast<int64_t>(days) + k_julian_day_1970;
  if (micro >= k_micro_per_day) {
    day_number += 1;
    micro -= k_micro_per_day;
  }
  KOF_Gregorian_Date date = QC_map_julian_day_to_gregorian_date(static_cast<uint32_t>(day_number));
  const unsigned hours = static_cast<unsigned>(micro / 3600000000);
  const unsigned minutes = static_cast<unsigned>(micro / 60000000 % 60);
  const unsigned seconds = static_cast<unsigned>(micro / 1000000 % 60);
  const unsigned fraction = static_cast<unsigned>(micro % 1000000);

  char scratch[64];
  int n;
  KOF_C_Locale_Scope c_locale;
  if (micro == 0) {
    n = std::snprintf(scratch, sizeof scratch, "%d/%d/%d", date.month, date.day, date.year);
  } else {
    n = std::snprintf(scratch, sizeof scratch, "%d/%d/%d %02u:%02u:%02u.%06u", date.month, date.day,
                      date.year, hours, minutes, seconds, fraction);
    // Zeros at the end of the fraction go, and the point when none remains.
    while (n > 0 && scratch[n - 1] == '0') --n;
    if (n > 0 && scratch[n - 1] == '.') --n;
  }
  if (n < 0 || n > 32) return buffer;
  std::memcpy(buffer, scratch, n);
  buffer[n] = 0;
  return buffer + n;
}

namespace {

// The shared reader of the two exported date-text functions.
uint32_t scan_date_text(const char *characters, uint32_t length, double *seconds) {
  if (!characters || length == 0) return 0;
  uint32_t blanks = 0;
  while (blanks < length && is_c_space(characters[blanks])) ++blanks;
  if (blanks == length) return 0;
  char scratch[1024];
  uint32_t count = length - blanks;
  if (count > 1023) count = 1023;
  std::memcpy(scratch, characters + blanks, count);
  scratch[count] = 0;

  // "month / day / year", then optionally "hours : minutes : seconds".
  KOF_Text_Cursor in(scratch, count);
  int month = 0, day = 0, year = 0, hours = 0, minutes = 0;
  if (!(read_c_int(in, &month) && take_after_spaces(in, '/') && read_c_int(in, &day) &&
        take_after_spaces(in, '/') && read_c_int(in, &year)))
    return 0;
  const size_t n = in.position();
  double secs = 0;
  bool has_time = read_c_int(in, &hours) && take_after_spaces(in, ':') && read_c_int(in, &minutes) &&
                  take_after_spaces(in, ':') && in.read_double(&secs);
  const size_t m = has_time ? in.position() - n : 0;
  if (seconds) {
    double value = (static_cast<double>(julian_day_of(year, month, day)) - k_julian_day_1970) * 86400.0;
    if (has_time) value += hours * 3600.0 + minutes * 60.0 + secs;
    *seconds = value;
  }
  return blanks + n + m;
}

}  // namespace

extern "C" uint32_t QC_skip_valid_gregorian_date_char_c_array(const char *characters, uint32_t length) {
  return scan_date_text(characters, length, nullptr);
}

extern "C" uint32_t QC_assign_seconds_from_gregorian_date_char_c_array(const char *characters, uint32_t length,
                                                                       double *seconds) {
  return scan_date_text(characters, length, seconds);
}

// ---- KOF_Date

KOF_Date *KOF_Date::KOF_init() {
  ZQ_Root::KOF_init();
  date_set_up();
  date = KOF_Gregorian_Date{-4713, 1, 1};
  time_of_day = KOF_Time_Value{0, 0};
  julian_day = 0;
  return this;
}

KOF_Date *KOF_Date::KOF_init_with_date_time(KOF_Gregorian_Date new_date, KOF_Time_Value time) {
  KOF_init();
  KOF_set_date_time(new_date, time);
  return this;
}

KOF_Date *KOF_Date::KOF_init_with_date_of(KOF_Date *other) {
  KOF_init();
  if (other) KOF_set_date_time(other->date, other->time_of_day);
  return this;
}

KOF_Date *KOF_Date::KOF_init_with_current_time() {
  KOF_init();
  KOF_set_to_current_time();
  return this;
}

void KOF_Date::KOF_set_to_current_time() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  time_t seconds = now.tv_sec;
  struct tm local;
  kof_date_follow_zone();
  if (!localtime_r(&seconds, &local)) return;
  date.year = local.tm_year + 1900;
  date.month = local.tm_mon + 1;
  date.day = local.tm_mday;
  time_of_day.second = static_cast<uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  time_of_day.nanosecond = static_cast<uint64_t>(now.tv_usec) * 1000u;
  julian_day = QC_map_gregorian_date_to_julian_day(date);
}

void KOF_Date::KOF_assign_date(KOF_Date *other) {
  if (!other) return;
  date = other->date;
  time_of_day = other->time_of_day;
  julian_day = other->julian_day;
}

void KOF_Date::KOF_set_date_time(KOF_Gregorian_Date new_date, KOF_Time_Value time) {
  date = new_date;
  time_of_day = time;
  julian_day = QC_map_gregorian_date_to_julian_day(date);
}

void KOF_Date::KOF_update_date_from_julian_day() {
  date = QC_map_julian_day_to_gregorian_date(static_cast<uint32_t>(julian_day));
}

void KOF_Date::set_KOF_julian_day(int32_t day) {
  julian_day = day;
  KOF_update_date_from_julian_day();
}

void KOF_Date::set_KOF_seconds_since_1970(double s) {
  if (!std::isfinite(s)) return;
  // Beyond the reach of a 32-bit Julian day the date stops at the limit.
  const double latest = (static_cast<double>(INT32_MAX) - k_julian_day_1970) * 86400.0;
  const double earliest = (static_cast<double>(INT32_MIN) - k_julian_day_1970) * 86400.0;
  if (s > latest) s = latest;
  if (s < earliest) s = earliest;
  // Whole seconds (tick dates, most times read from tables) split by
  // integer steps, with the same answer as the general steps below.
  const double whole_seconds = std::floor(s);
  if (whole_seconds == s) {
    const int64_t t = static_cast<int64_t>(whole_seconds);
    int64_t day_count = t / k_seconds_per_day;
    int64_t second = t % k_seconds_per_day;
    if (second < 0) {
      second += k_seconds_per_day;
      --day_count;
    }
    time_of_day.second = static_cast<uint64_t>(second);
    time_of_day.nanosecond = 0;
    const int64_t day_number = day_count + k_julian_day_1970;
    julian_day = static_cast<int32_t>(std::clamp<int64_t>(day_number, INT32_MIN, INT32_MAX));
    KOF_update_date_from_julian_day();
    return;
  }
  double days = std::floor(s / 86400.0);
  double r = s - days * 86400.0;
  if (r < 0) r = 0;
  double whole = std::floor(r);
  int64_t second = static_cast<int64_t>(whole);
  uint64_t nanosecond = static_cast<uint64_t>((r - whole) * 1e9);
  if (nanosecond >= static_cast<uint64_t>(k_nanoseconds_per_second)) nanosecond = k_nanoseconds_per_second - 1;
  // A remainder that rounds up to a whole day belongs to the next day.
  if (second >= k_seconds_per_day) {
    second -= k_seconds_per_day;
    days += 1;
  }
  time_of_day.second = static_cast<uint64_t>(second);
  time_of_day.nanosecond = nanosecond;
  double day_number = days + k_julian_day_1970;
  if (day_number > INT32_MAX) day_number = INT32_MAX;
  if (day_number < INT32_MIN) day_number = INT32_MIN;
  julian_day = static_cast<int32_t>(day_number);
  KOF_update_date_from_julian_day();
}

double KOF_Date::get_KOF_seconds_since_1970() const {
  return (static_cast<double>(julian_day) - k_julian_day_1970) * 86400.0 + static_cast<double>(time_of_day.second) +
         static_cast<double>(time_of_day.nanosecond) * 1e-9;
}

int32_t KOF_Date::KOF_days_since(KOF_Date *other) const {
  if (!other) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(julian_day) - static_cast<uint32_t>(other->julian_day));
}

uint8_t KOF_Date::KOF_is_equal_to_date(KOF_Date *other) const {
  return other && julian_day == other->julian_day && time_of_day.second == other->time_of_day.second &&
         time_of_day.nanosecond == other->time_of_day.nanosecond;
}

uint8_t KOF_Date::KOF_is_earlier_or_equal_to(KOF_Date *other) const {
  if (!other) return 0;
  if (julian_day != other->julian_day) return julian_day < other->julian_day;
  if (time_of_day.second != other->time_of_day.second) return time_of_day.second < other->time_of_day.second;
  return time_of_day.nanosecond <= other->time_of_day.nanosecond;
}

uint8_t KOF_Date::KOF_is_daylight_saving_time() const {
  const int32_t month = date.month;
  const uint64_t second = time_of_day.second;
  if (date.year <= 2006) {
    if (month >= 5 && month <= 9) return 1;
    if (month == 4) {
      int64_t start = sunday_on_or_after(julian_day_of(date.year, 4, 1));
      if (julian_day > start) return 1;
      return julian_day == start && second >= 7200;
    }
    if (month == 10) {
      int64_t november_first = julian_day_of(date.year, 11, 1);
      int64_t end = november_first - 1;
      while (weekday_of(end) != 0) --end;
      if (julian_day < end) return 1;
      return julian_day == end && second < 7200;
    }
    return 0;
  }
  if (month >= 4 && month <= 10) return 1;
  if (month == 3) {
    int64_t start = sunday_on_or_after(julian_day_of(date.year, 3, 1)) + 7;
    if (julian_day > start) return 1;
    return julian_day == start && second >= 7200;
  }
  if (month == 11) {
    int64_t end = sunday_on_or_after(julian_day_of(date.year, 11, 1));
    if (julian_day < end) return 1;
    return julian_day == end && second < 7200;
  }
  return 0;
}

double KOF_Date::KOF_fraction_between_and(KOF_Date *a, KOF_Date *b) const {
  if (!a || !b) return 0;
  if (a->julian_day != b->julian_day) {
    auto in_days = [](const KOF_Date *d) {
      return static_cast<double>(d->julian_day) + static_cast<double>(d->time_of_day.second) / 86400.0;
    };
    double span = in_days(b) - in_days(a);
    return (in_days(this) - in_days(a)) / span;
  }
  if (a->time_of_day.second == b->time_of_day.second && a->time_of_day.nanosecond == b->time_of_day.nanosecond)
    return 0;
  const int32_t base = a->julian_day;
  auto in_seconds = [base](const KOF_Date *d) {
    return (static_cast<double>(d->julian_day) - base) * 86400.0 + static_cast<double>(d->time_of_day.second) +
           static_cast<double>(d->time_of_day.nanosecond) * 1e-9;
  };
  return (in_seconds(this) - in_seconds(a)) / (in_seconds(b) - in_seconds(a));
}

// Carries months outside 1-12 into the year, then takes the Julian day of
// the fields and derives the fields back from it.
void KOF_Date::date_from_julian_day_of_fields() {
  int64_t month = date.month;
  int64_t years = floor_div(month - 1, 12);
  date.year = static_cast<int32_t>(static_cast<uint32_t>(date.year + years));
  date.month = static_cast<int32_t>(month - 1 - years * 12 + 1);
  julian_day = QC_map_gregorian_date_to_julian_day(date);
  KOF_update_date_from_julian_day();
}

void KOF_Date::add_signed(uint32_t unit, uint32_t amount, bool subtract) {
  uint32_t scaled = amount;
  switch (unit) {
    case KOF_TIME_UNIT_MICROSECOND: scaled = amount * 1000u; break;
    case KOF_TIME_UNIT_MILLISECOND: scaled = amount * 1000000u; break;
    case KOF_TIME_UNIT_MINUTE: scaled = amount * 60u; break;
    case KOF_TIME_UNIT_HOUR: scaled = amount * 3600u; break;
    case KOF_TIME_UNIT_WEEK: scaled = amount * 7u; break;
    case KOF_TIME_UNIT_QUARTER: scaled = amount * 3u; break;
    case KOF_TIME_UNIT_NANOSECOND:
    case KOF_TIME_UNIT_SECOND:
    case KOF_TIME_UNIT_DAY:
    case KOF_TIME_UNIT_MONTH:
    case KOF_TIME_UNIT_YEAR: break;
    default: return;
  }
  const int64_t delta = subtract ? -static_cast<int64_t>(scaled) : static_cast<int64_t>(scaled);
  // The time fields are carried in signed 64-bit; normalised fields always fit.
  int64_t nanosecond = static_cast<int64_t>(time_of_day.nanosecond % static_cast<uint64_t>(INT64_MAX));
  int64_t second = static_cast<int64_t>(time_of_day.second % static_cast<uint64_t>(INT64_MAX / 2));
  int64_t day = date.day;
  if (unit <= KOF_TIME_UNIT_MILLISECOND) nanosecond += delta;
  else if (unit <= KOF_TIME_UNIT_HOUR) second += delta;
  else if (unit <= KOF_TIME_UNIT_WEEK) day += delta;
  else if (unit <= KOF_TIME_UNIT_QUARTER) date.month = static_cast<int32_t>(static_cast<uint32_t>(date.month + delta));
  else date.year = static_cast<int32_t>(static_cast<uint32_t>(date.year + delta));

  int64_t carry = floor_div(nanosecond, k_nanoseconds_per_second);
  nanosecond -= carry * k_nanoseconds_per_second;
  second += carry;
  carry = floor_div(second, k_seconds_per_day);
  second -= carry * k_seconds_per_day;
  day += carry;
  time_of_day.nanosecond = static_cast<uint64_t>(nanosecond);
  time_of_day.second = static_cast<uint64_t>(second);
  const bool day_changed = day != date.day;
  date.day = static_cast<int32_t>(static_cast<uint64_t>(day));
  if (day_changed || unit >= KOF_TIME_UNIT_DAY) date_from_julian_day_of_fields();
}

void KOF_Date::KOF_add_units(uint32_t unit, uint32_t amount) { add_signed(unit, amount, false); }

void KOF_Date::KOF_subtract_units(uint32_t unit, uint32_t amount) { add_signed(unit, amount, true); }

void KOF_Date::KOF_truncate_to_unit(uint32_t unit) {
  switch (unit) {
    case KOF_TIME_UNIT_SECOND:
      time_of_day.nanosecond = 0;
      return;
    case KOF_TIME_UNIT_MINUTE:
      time_of_day.nanosecond = 0;
      time_of_day.second -= time_of_day.second % 60;
      return;
    case KOF_TIME_UNIT_HOUR:
      time_of_day.nanosecond = 0;
      time_of_day.second -= time_of_day.second % 3600;
      return;
    case KOF_TIME_UNIT_DAY:
    case KOF_TIME_UNIT_WEEK:
      break;
    case KOF_TIME_UNIT_MONTH:
      date.day = 1;
      break;
    case KOF_TIME_UNIT_QUARTER:
      date.day = 1;
      date.month = (date.month / 3) * 3;
      break;
    case KOF_TIME_UNIT_YEAR:
      date.month = 1;
      date.day = 1;
      break;
    default:
      return;
  }
  time_of_day = KOF_Time_Value{0, 0};
  date_from_julian_day_of_fields();
}

void KOF_Date::KOF_round_up_to_unit(uint32_t unit) {
  uint64_t &second = time_of_day.second;
  uint64_t &nanosecond = time_of_day.nanosecond;
  auto clear_time = [this]() { time_of_day = KOF_Time_Value{0, 0}; };
  switch (unit) {
    case KOF_TIME_UNIT_SECOND:
      if (nanosecond != 0) {
        nanosecond = 0;
        second += 1;
      }
      break;
    case KOF_TIME_UNIT_MINUTE:
    case KOF_TIME_UNIT_HOUR: {
      const uint64_t step = unit == KOF_TIME_UNIT_MINUTE ? 60 : 3600;
      if (second % step != 0 || nanosecond != 0) {
        nanosecond = 0;
        second = (second / step) * step + step;
      }
      break;
    }
    case KOF_TIME_UNIT_DAY:
      if (second != 0 || nanosecond != 0) {
        clear_time();
        date.day += 1;
      }
      break;
    case KOF_TIME_UNIT_WEEK:
      clear_time();
      break;
    case KOF_TIME_UNIT_MONTH:
      if (nanosecond != 0 || second != 0 || date.day > 1) {
        clear_time();
        date.day = 1;
        date.month += 1;
      }
      break;
    case KOF_TIME_UNIT_QUARTER:
      if (nanosecond != 0 || second != 0 || date.day > 1 || date.month % 3 != 0) {
        clear_time();
        date.day = 1;
        date.month = ((date.month + 3) / 3) * 3;
      }
      break;
    case KOF_TIME_UNIT_YEAR:
      if (nanosecond != 0 || second != 0 || date.day > 1 || date.month > 1) {
        clear_time();
        date.month = 1;
        date.day = 1;
        date.year += 1;
      }
      break;
    default:
      return;
  }
  if (second >= static_cast<uint64_t>(k_seconds_per_day)) {
    second = 0;
    date.day += 1;
  }
  date_from_julian_day_of_fields();
}

char *KOF_Date::KOF_write_text(char *buffer, bool with_fraction) const {
  char *out = buffer;
  out += std::snprintf(out, 40, "%d/%d/%d", date.month, date.day, date.year);
  const uint64_t second = time_of_day.second;
  if (second != 0) {
    const uint64_t hours = second / 3600;
    const uint64_t minutes = (second % 3600) / 60;
    const uint64_t seconds = second % 60;
    out += std::snprintf(out, 72, " %02llu:%02llu:%02llu", static_cast<unsigned long long>(hours),
                         static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(seconds));
  }
  if (with_fraction && time_of_day.nanosecond != 0) {
    const double x = static_cast<double>(time_of_day.nanosecond) * 1e-9;
    if (second != 0) {
      out = KOF_fraction_to_text(out, 12, x < 1 ? x : x - std::floor(x));
    } else {
      *out++ = ' ';
      out = KOF_double_to_fixed_text(out, 12, x);
    }
  }
  *out = 0;
  return out;
}

namespace {

// The fields of " m / d / y h : m : s ." read in order as far as they
// match (fields not reached stay 0); false when a number does not fit in
// 32 bits. `fraction_at` receives the offset after the point when every
// field and the point matched.
bool scan_date_fields(const char *text, int fields[6], int *fraction_at) {
  const char *p = text;
  auto skip = [&] {
    while (is_c_space(*p)) ++p;
  };
  auto number = [&](int *out) -> int {  // 1 read, 0 no number, -1 does not fit
    skip();
    const char *q = p;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (*q < '0' || *q > '9') return 0;
    int64_t v = 0;
    for (; *q >= '0' && *q <= '9'; ++q) {
      v = v * 10 + (*q - '0');
      if (v > int64_t(INT32_MAX) + 1) return -1;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return -1;
    *out = int(v);
    p = q;
    return 1;
  };
  auto literal = [&](char c) {
    skip();
    if (*p != c) return false;
    ++p;
    return true;
  };
  const char separators[6] = {0, '/', '/', 0, ':', ':'};
  for (int i = 0; i < 6; ++i) {
    if (separators[i] && !literal(separators[i])) return true;
    int r = number(&fields[i]);
    if (r < 0) return false;
    if (r == 0) return true;
  }
  if (literal('.')) *fraction_at = int(p - text);
  return true;
}

}  // namespace

void KOF_Date::KOF_read_text(const char *text) {
  if (!text) return;
  int fields[6] = {0, 0, 0, 0, 0, 0};
  int fraction_at = -1;
  // "month / day / year hours : minutes : seconds ." with the fields read
  // so far kept when the text stops early; a number that does not fit in
  // 32 bits leaves the date as it was.
  if (!scan_date_fields(text, fields, &fraction_at)) return;
  int month = fields[0], day = fields[1], year = fields[2];
  int hours = fields[3], minutes = fields[4], seconds = fields[5];
  // The digits after the point are a decimal fraction of a second; past
  // the ninth they are dropped.
  int64_t nanosecond = 0;
  if (fraction_at >= 0) {
    const char *p = text + fraction_at;
    while (is_c_space(*p)) ++p;
    int64_t place = 100000000;
    for (; *p >= '0' && *p <= '9'; ++p) {
      nanosecond += (*p - '0') * place;
      place /= 10;
    }
  }
  int64_t second = static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + seconds;
  // A negative or oversized time of day moves the date rather than
  // wrapping the unsigned field.
  int64_t day_carry = floor_div(second, k_seconds_per_day);
  second -= day_carry * k_seconds_per_day;
  int64_t day_number = static_cast<int64_t>(julian_day_of(year, month, day)) + day_carry;
  julian_day = clamp_to_int32(day_number);
  KOF_update_date_from_julian_day();
  time_of_day.second = static_cast<uint64_t>(second);
  time_of_day.nanosecond = static_cast<uint64_t>(nanosecond);
}

namespace {

// What mktime does to a broken-down local time (fields normalised, week
// day, year day, daylight-saving flag and zone filled in), without mktime's
// look at the time-zone file on every call. `as_universal` is the fields
// read as universal time; the local offsets a day before and a day after
// come from localtime_r, which reads the zone once per process. A
// wall-clock time that occurs twice takes its first occurrence; one skipped
// by a change forward is read with the offset before the change, so it
// lands after the gap (02:30 becomes 03:30). mktime leaves both cases to
// its own history.
//
// Labels come in runs of nearby times: where the offset is the same a day
// before and a day after, this thread keeps it for the 21 hours about the
// time (the zone changes its offset at most once in two days, by less than
// three hours, so one offset at both ends holds all along). Times there are
// broken down here: the local fields of a moment are the universal fields
// of the moment plus the offset, which is the time as written.
struct Kof_Date_Offset_Span {
  bool valid = false;
  int64_t first = 0, last = 0;
  long offset = 0;
  // The zone's fields there: daylight-saving flag, offset and name.
  int is_dst = 0;
  const char *zone = nullptr;
};
thread_local Kof_Date_Offset_Span t_kof_date_offset_span;

// localtime_r reads the zone once per process and never looks at TZ again;
// tzset reads it again (mktime and localtime call it too). Each thread
// keeps where it last saw TZ in the environment (the array, the entry's
// place and pointer) and the zone the C library then held (its names and
// offset): while both are as they were, nothing is read; otherwise the zone
// is read anew (tzset, which reads nothing when TZ is unchanged) and the
// thread's offset span forgotten. The look costs a few loads where a
// getenv would scan the whole environment on every label.
void kof_date_follow_zone() {
  struct Seen {
    bool known = false;
    char **environment = nullptr;
    size_t place = 0;           // TZ's entry, or the terminator when absent
    const char *entry = nullptr;  // nullptr when TZ is absent
    const char *names[2] = {nullptr, nullptr};
    long offset = 0;
  };
  thread_local Seen seen;
  char **environment = environ;
  if (seen.known && environment == seen.environment && environment && environment[seen.place] == seen.entry &&
      tzname[0] == seen.names[0] && tzname[1] == seen.names[1] && timezone == seen.offset)
    return;
  tzset();
  size_t place = 0;
  const char *entry = nullptr;
  if (environment) {
    for (; environment[place]; ++place)
      if (environment[place][0] == 'T' && environment[place][1] == 'Z' && environment[place][2] == '=') {
        entry = environment[place];
        break;
      }
  }
  seen.known = true;
  seen.environment = environment;
  seen.place = place;
  seen.entry = entry;
  seen.names[0] = tzname[0];
  seen.names[1] = tzname[1];
  seen.offset = timezone;
  t_kof_date_offset_span.valid = false;
}

bool kof_date_local_fields(int64_t as_universal, struct tm *fields) {
  kof_date_follow_zone();
  Kof_Date_Offset_Span &span = t_kof_date_offset_span;
  if (span.valid && as_universal >= span.first && as_universal <= span.last) {
    int64_t days = as_universal / k_seconds_per_day;
    int64_t second = as_universal % k_seconds_per_day;
    if (second < 0) {
      second += k_seconds_per_day;
      --days;
    }
    const int64_t day_number = days + k_julian_day_1970;
    const KOF_Gregorian_Date date = QC_map_julian_day_to_gregorian_date(static_cast<uint32_t>(day_number));
    const int64_t new_year = QC_map_gregorian_date_to_julian_day(KOF_Gregorian_Date{date.year, 1, 1});
    fields->tm_sec = int(second % 60);
    fields->tm_min = int(second / 60 % 60);
    fields->tm_hour = int(second / 3600);
    fields->tm_mday = date.day;
    fields->tm_mon = date.month - 1;
    fields->tm_year = date.year - 1900;
    fields->tm_wday = int(((days + 4) % 7 + 7) % 7);  // 1 January 1970 was a Thursday
    fields->tm_yday = int(day_number - new_year);
    fields->tm_isdst = span.is_dst;
    fields->tm_gmtoff = span.offset;
    fields->tm_zone = span.zone;
    return true;
  }
  auto offset_at = [](int64_t t, long *offset) {
    const time_t moment = time_t(t);
    struct tm local;
    if (!localtime_r(&moment, &local)) return false;
    *offset = local.tm_gmtoff;
    return true;
  };
  long before = 0, after = 0;
  if (!offset_at(as_universal - k_seconds_per_day, &before) || !offset_at(as_universal + k_seconds_per_day, &after))
    return false;
  int64_t chosen = as_universal - before;
  for (int64_t candidate : {as_universal - std::max(before, after), as_universal - std::min(before, after)}) {
    long offset = 0;
    if (offset_at(candidate, &offset) && candidate + offset == as_universal) {
      chosen = candidate;
      break;
    }
  }
  const time_t moment = time_t(chosen);
  if (!localtime_r(&moment, fields)) return false;
  if (before == after && fields->tm_gmtoff == before)
    span = {true, as_universal - 21 * 3600, as_universal + 21 * 3600, before, fields->tm_isdst, fields->tm_zone};
  return true;
}

}  // namespace

uint32_t KOF_Date::KOF_write_with_format(char *buffer, uint32_t limit, const char *format) const {
  if (!buffer || limit == 0 || !format || !*format) return 0;
  struct tm broken_down;
  std::memset(&broken_down, 0, sizeof broken_down);
  const uint64_t second = time_of_day.second;
  broken_down.tm_sec = static_cast<int>(second % 60);
  broken_down.tm_min = static_cast<int>((second % 3600) / 60);
  broken_down.tm_hour = static_cast<int>(second / 3600 > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : second / 3600);
  broken_down.tm_mday = date.day;
  broken_down.tm_mon = date.month - 1;
  broken_down.tm_year = static_cast<int>(static_cast<int64_t>(date.year) - 1900 < INT32_MIN ? INT32_MIN : date.year - 1900LL);
  broken_down.tm_isdst = -1;
  const bool plain_fields = date.month >= 1 && date.month <= 12 && date.year > -1000000 && date.year < 1000000 &&
                            second < uint64_t(k_seconds_per_day);
  const int64_t as_universal =
      (int64_t(julian_day_of(date.year, date.month, date.day)) - k_julian_day_1970) * k_seconds_per_day +
      int64_t(second);
  if (!plain_fields || !kof_date_local_fields(as_universal, &broken_down)) mktime(&broken_down);
  locale_t c_locale = KOF_c_locale();
  size_t n = c_locale ? strftime_l(buffer, limit, format, &broken_down, c_locale)
                      : strftime(buffer, limit, format, &broken_down);
  return static_cast<uint32_t>(n);
}

void KOF_Date::KOF_print_to(KOF_Stream *stream) const {
  if (stream) KOF_print_to_format(stream, stream->get_KOF_date_format());
}

void KOF_Date::KOF_print_to_format(KOF_Stream *stream, const char *format) const {
  if (!stream || !format) return;
  std::string buffer(std::strlen(format) + 2048, '\0');
  uint32_t n = KOF_write_with_format(buffer.data(), 2048, format);
  if (n > 0) stream->KOF_print_characters(KOF_C_String{buffer.data(), n});
}

void KOF_Date::KOF_format_into_string(KOF_String *string) const {
  if (!string) return;
  char buffer[1024];
  char *end = KOF_write_text(buffer, true);
  string->KOF_copy_characters_length(buffer, static_cast<uint32_t>(end - buffer));
}

void KOF_Date::KOF_format_with_time_into_string(ZQ_Root *string) const {
  if (!string) return;
  char buffer[1024];
  char *end = KOF_write_text(buffer, true);
  uint32_t length = static_cast<uint32_t>(end - buffer);
  if (auto *characters = dynamic_cast<KOF_String *>(string)) {
    characters->KOF_copy_characters_length(buffer, length);
    return;
  }
  if (auto *wide = dynamic_cast<KOF_Widestring *>(string)) {
    wide->KOF_copy_characters_length(buffer, length);
    return;
  }
  // Any other string: through its copy operation, sent by name.
  ZQ_Selector copy = ZQ_SEL("KOF_copy_characters:length:");
  const ZQ_Method_Entry *e = string->get_KOF_class()->KOF_instance_method_for_selector(copy);
  if (!e || e->argument_count() != 2 || e->argument_type(0) != '*' || e->argument_type(1) != 'I') {
    ZQ_report_unanswered_selector(copy, string, nullptr, "Date text needs a string target, nothing written.");
    return;
  }
  const char *characters = buffer;
  void *args[2] = {&characters, &length};
  e->invoke(string, args, nullptr);
}

void KOF_Date::KOF_parse_string(KOF_String *string) {
  if (!string) return;
  std::string text(string->characters ? string->characters : "", string->characters ? string->length : 0);
  KOF_read_text(text.c_str());
}

KOF_String_List *KOF_Date::get_KOF_key_table() { return g_date_keys.load(std::memory_order_acquire); }

void KOF_Date::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(time_of_day.nanosecond), date_key(k_key_nanoseconds), 0);
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(time_of_day.second), date_key(k_key_seconds), 0);
  coder->KOF_encode_int_for_key_default(date.day, date_key(k_key_day), 0);
  coder->KOF_encode_int_for_key_default(date.month, date_key(k_key_month), 0);
  coder->KOF_encode_int_for_key_default(date.year, date_key(k_key_year), 0);
}

void KOF_Date::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  uint32_t status = 0;
  time_of_day.nanosecond =
      coder->KOF_decode_unsigned_for_key_status(static_cast<uint32_t>(time_of_day.nanosecond), date_key(k_key_nanoseconds), &status);
  time_of_day.second =
      coder->KOF_decode_unsigned_for_key_status(static_cast<uint32_t>(time_of_day.second), date_key(k_key_seconds), &status);
  date.day = coder->KOF_decode_int_for_key_status(date.day, date_key(k_key_day), &status);
  date.month = coder->KOF_decode_int_for_key_status(date.month, date_key(k_key_month), &status);
  date.year = coder->KOF_decode_int_for_key_status(date.year, date_key(k_key_year), &status);
  julian_day = QC_map_gregorian_date_to_julian_day(date);
}

KOF_Date *KOF_Date::KOF_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_decode_values_from_coder(coder);
  return this;
}

char *KOF_Date::KOF_write_second_fraction(char *buffer, uint64_t nanosecond) {
  *buffer = 0;
  if (nanosecond == 0) return buffer;
  double x = static_cast<double>(nanosecond) * 1e-9;
  char *end = KOF_fraction_to_text(buffer, 12, x < 1 ? x : x - std::floor(x));
  *end = 0;
  return end;
}
