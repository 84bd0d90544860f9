// The system's calendar: a date-and-time value counted by Julian day
// number, its month-first text form, and the exported C conversions
// between calendar dates, Julian days, seconds and text.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String_List;

// A calendar date; month 1-12 and day 1-31 when normalised, other values
// are allowed between operations.
struct KOF_Gregorian_Date {
  int32_t year;
  int32_t month;
  int32_t day;
};

// Time unit codes of the date arithmetic.
enum : uint32_t {
  KOF_TIME_UNIT_NANOSECOND = 1,
  KOF_TIME_UNIT_MICROSECOND = 2,
  KOF_TIME_UNIT_MILLISECOND = 3,
  KOF_TIME_UNIT_SECOND = 4,
  KOF_TIME_UNIT_MINUTE = 5,
  KOF_TIME_UNIT_HOUR = 6,
  KOF_TIME_UNIT_DAY = 11,
  KOF_TIME_UNIT_WEEK = 12,
  KOF_TIME_UNIT_MONTH = 13,
  KOF_TIME_UNIT_QUARTER = 14,
  KOF_TIME_UNIT_YEAR = 15,
};

class KOF_Date : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Date)

  KOF_Gregorian_Date date = {-4713, 1, 1};
  // Seconds since midnight and nanoseconds within that second.
  KOF_Time_Value time_of_day = {0, 0};
  int32_t julian_day = 0;

  KOF_Date *KOF_init() override;
  KOF_Date *KOF_init_with_date_time(KOF_Gregorian_Date new_date, KOF_Time_Value time);
  KOF_Date *KOF_init_with_date_of(KOF_Date *other);
  KOF_Date *KOF_init_with_current_time();

  int32_t get_KOF_year() const { return date.year; }
  int32_t get_KOF_month() const { return date.month; }
  int32_t get_KOF_day() const { return date.day; }
  KOF_Gregorian_Date get_KOF_gregorian_date() const { return date; }
  KOF_Time_Value get_KOF_time_of_day() const { return time_of_day; }
  int32_t get_KOF_julian_day() const { return julian_day; }
  void set_KOF_time_of_day(KOF_Time_Value time) { time_of_day = time; }
  // Raw setters: the other field is not recomputed.
  void set_KOF_gregorian_date_fields(KOF_Gregorian_Date new_date) { date = new_date; }
  void set_KOF_julian_day_field(int32_t day) { julian_day = day; }

  // The local date and time of now.
  void KOF_set_to_current_time();
  void KOF_assign_date(KOF_Date *other);
  void KOF_set_date_time(KOF_Gregorian_Date new_date, KOF_Time_Value time);
  void KOF_update_date_from_julian_day();
  void set_KOF_julian_day(int32_t day);
  void set_KOF_seconds_since_1970(double seconds);
  double get_KOF_seconds_since_1970() const;
  int32_t KOF_days_since(KOF_Date *other) const;
  uint8_t KOF_is_equal_to_date(KOF_Date *other) const;
  uint8_t KOF_is_earlier_or_equal_to(KOF_Date *other) const;
  // United States rules on the date's own fields; no time zone is consulted.
  uint8_t KOF_is_daylight_saving_time() const;
  // (receiver - a) / (b - a).
  double KOF_fraction_between_and(KOF_Date *a, KOF_Date *b) const;
  void KOF_add_units(uint32_t unit, uint32_t amount);
  void KOF_subtract_units(uint32_t unit, uint32_t amount);
  void KOF_truncate_to_unit(uint32_t unit);
  void KOF_round_up_to_unit(uint32_t unit);

  // Writes the built-in text form ("7/4/2021 09:05:03.25") into `buffer`,
  // which holds at least 1024 characters; answers the end (a NUL is stored
  // there). Without `with_fraction` the nanoseconds are left out.
  char *KOF_write_text(char *buffer, bool with_fraction) const;
  // Writes the fraction of a second that `nanosecond` makes, with up to 12
  // decimals, the point and no leading zero (".25"); nothing when it is 0.
  // Answers the end (a NUL is stored there).
  static char *KOF_write_second_fraction(char *buffer, uint64_t nanosecond);
  // Reads the built-in text form from a NUL-terminated run.
  void KOF_read_text(const char *text);
  // Writes the date with a strftime format (C locale) into `buffer` of
  // `limit` bytes: the date's fields in a broken-down time with the
  // daylight-saving hint -1, normalised by mktime. Answers the number of
  // characters written, 0 when the result is empty or does not fit.
  uint32_t KOF_write_with_format(char *buffer, uint32_t limit, const char *format) const;

  // Writes the date with the stream's date format / the given strftime
  // format; nothing when the result is empty or longer than 2048 characters.
  void KOF_print_to(KOF_Stream *stream) const;
  void KOF_print_to_format(KOF_Stream *stream, const char *format) const;
  // Replaces the string's contents with the built-in text form.
  void KOF_format_into_string(KOF_String *string) const;
  // The same text handed to any string that answers
  // KOF_copy_characters:length: (character or wide string).
  void KOF_format_with_time_into_string(ZQ_Root *string) const;
  // Reads the built-in text form.
  void KOF_parse_string(KOF_String *string);

  // Archive keys "nanoseconds", "seconds", "day_of_month",
  // "month_of_year", "year_number", in that order: nil until the class's
  // set-up has run (first KOF_init or KOF_date_class_setup(1)).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOF_Date *KOF_decode_with_coder(KOF_Keyed_Coder *coder) override;

 private:
  void add_signed(uint32_t unit, uint32_t amount, bool subtract);
  void date_from_julian_day_of_fields();
};

extern "C" {
// One-time set-up of the date class: with mode 1, builds its key table (once).
void KOF_date_class_setup(int32_t mode);
int32_t QC_map_gregorian_date_to_julian_day(KOF_Gregorian_Date date);
KOF_Gregorian_Date QC_map_julian_day_to_gregorian_date(uint32_t julian_day);
// Writes the date and time of `seconds` since 1970 ("9/9/2001 01:46:40",
// "1/1/1970 00:00:59.25"); 33 bytes hold every result. Answers the NUL.
char *QC_pretty_format_gregorian_date_from_seconds(char *buffer, double seconds);
// Number of characters that form a month/day/year date text, with an
// optional hours:minutes:seconds time, after leading blanks; 0 when none.
uint32_t QC_skip_valid_gregorian_date_char_c_array(const char *characters, uint32_t length);
// As above; on success stores the seconds since 1970 through `seconds`.
uint32_t QC_assign_seconds_from_gregorian_date_char_c_array(const char *characters, uint32_t length,
                                                            double *seconds);
}
