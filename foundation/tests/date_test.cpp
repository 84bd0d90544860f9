/*
 * Checks the date class and the calendar functions it shares its text and day arithmetic with. A
 * date carries calendar fields, a Julian day and a time of day in seconds and nanoseconds;
 * arithmetic has to keep the first two in step, which expect_date verifies by computing the day
 * again from the fields. Times are wall-clock times without a zone, and TZ matters only when the
 * current time is fetched or a format is written. TZ and the numeric locale belong to the whole
 * process, so a test that depends on one sets it itself and does not rely on what an earlier test
 * left.
 */
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_stream.h"
#include "foundation/tests/recording_coder.h"
#include "foundation/text/kof_date.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <clocale>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The caller releases the date. The fields are passed on as given, and one test deliberately asks
// for 30 February.
KOF_Date *make_date(int32_t y, int32_t m, int32_t d, uint64_t second = 0, uint64_t nanosecond = 0) {
  return (new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{y, m, d}, KOF_Time_Value{second, nanosecond});
}

// Date fields, Julian day consistency and time of a date, in one check.
void expect_date(const KOF_Date *date, int32_t y, int32_t m, int32_t d, uint64_t second, uint64_t nanosecond = 0) {
  EXPECT_EQ(date->get_KOF_year(), y);
  EXPECT_EQ(date->get_KOF_month(), m);
  EXPECT_EQ(date->get_KOF_day(), d);
  EXPECT_EQ(date->get_KOF_time_of_day().second, second);
  EXPECT_EQ(date->get_KOF_time_of_day().nanosecond, nanosecond);
  // Computing the day again from the fields catches an operation that updates one of the two and
  // forgets the other.
  EXPECT_EQ(date->get_KOF_julian_day(), QC_map_gregorian_date_to_julian_day(date->get_KOF_gregorian_date()));
}

// The writer takes no buffer size, so the room has to be ample before the call.
std::string text_of(const KOF_Date *date, bool with_fraction = true) {
  char buffer[1024];
  date->KOF_write_text(buffer, with_fraction);
  return buffer;
}

// The formatter returns a pointer to the terminating zero, not to the start, which lets callers
// append without measuring the text. Both checks hold for each value formatted through here.
std::string pretty(double seconds) {
  char buffer[33];
  char *end = QC_pretty_format_gregorian_date_from_seconds(buffer, seconds);
  EXPECT_EQ(*end, 0);
  EXPECT_EQ(end - buffer, static_cast<long>(std::strlen(buffer)));
  return buffer;
}

}  // namespace

TEST(Calendar, JulianDays) {
  EXPECT_EQ(QC_map_gregorian_date_to_julian_day({1970, 1, 1}), 2440588);
  EXPECT_EQ(QC_map_gregorian_date_to_julian_day({2000, 1, 1}), 2451545);
  // Months and days outside their range carry over: month 13 is January of the next year, month 0
  // is December of the year before, and 32 January is 1 February.
  EXPECT_EQ(QC_map_gregorian_date_to_julian_day({2020, 13, 1}), QC_map_gregorian_date_to_julian_day({2021, 1, 1}));
  EXPECT_EQ(QC_map_gregorian_date_to_julian_day({2021, 0, 1}), QC_map_gregorian_date_to_julian_day({2020, 12, 1}));
  EXPECT_EQ(QC_map_gregorian_date_to_julian_day({2021, 1, 32}), QC_map_gregorian_date_to_julian_day({2021, 2, 1}));
  KOF_Gregorian_Date zero = QC_map_julian_day_to_gregorian_date(0);
  // Years are counted with a year 0, so -4713 is the year 4714 BC. Day 0 falls on 24 November
  // there because the Gregorian calendar is extended backwards.
  EXPECT_EQ(zero.year, -4713);
  EXPECT_EQ(zero.month, 11);
  EXPECT_EQ(zero.day, 24);
  // The step of 997 days is no multiple of a week, a month or a year, so the samples wander
  // through all of them while the loop stays at about three thousand rounds.
  for (uint32_t jd = 0; jd <= 3000000; jd += 997) {
    KOF_Gregorian_Date g = QC_map_julian_day_to_gregorian_date(jd);
    ASSERT_EQ(QC_map_gregorian_date_to_julian_day(g), static_cast<int32_t>(jd)) << jd;
  }
}

TEST(Date, NewDateAndSecondsSince1970) {
  // A new date has Julian day 0 but the fields 1 January -4713, while the conversion of day 0
  // gives 24 November. The two do not match at this point, so the values are checked singly and
  // not through expect_date.
  KOF_Date *date = (new KOF_Date)->KOF_init();
  EXPECT_EQ(date->get_KOF_year(), -4713);
  EXPECT_EQ(date->get_KOF_month(), 1);
  EXPECT_EQ(date->get_KOF_day(), 1);
  EXPECT_EQ(date->get_KOF_julian_day(), 0);
  EXPECT_EQ(date->get_KOF_time_of_day().second, 0u);

  date->set_KOF_seconds_since_1970(-86400);
  expect_date(date, 1969, 12, 31, 0);
  // Negative values round down to the day before: -1 is the last second of 31 December 1969, not
  // second -1 of 1 January.
  date->set_KOF_seconds_since_1970(-1);
  expect_date(date, 1969, 12, 31, 86399);
  EXPECT_DOUBLE_EQ(date->get_KOF_seconds_since_1970(), -1);
  date->set_KOF_seconds_since_1970(1234567890.125);
  // Doubles near 1.2e9 lie about 2.4e-7 apart, so a comparison of such sums needs a tolerance.
  EXPECT_NEAR(date->get_KOF_seconds_since_1970(), 1234567890.125, 1e-6);
  // A remainder that rounds up to a whole day moves to the next day.
  date->set_KOF_seconds_since_1970(-1e-12);
  // Doubles just below 86400 lie about 1.5e-11 apart, so 86400 - 1e-12 comes out as 86400 itself.
  // Stored unchanged, that would be a second which no day has.
  EXPECT_LT(date->get_KOF_time_of_day().second, 86400u);
  // Far beyond a 32-bit Julian day the date stops at the limit.
  date->set_KOF_seconds_since_1970(1e300);
  EXPECT_EQ(date->get_KOF_julian_day(), INT32_MAX);
  EXPECT_LT(date->get_KOF_time_of_day().second, 86400u);
  date->KOF_release();
}

TEST(Date, CurrentTimeIsLocal) {
  setenv("TZ", "UTC", 1);
  tzset();
  KOF_Date *now = (new KOF_Date)->KOF_init_with_current_time();
  double utc = static_cast<double>(time(nullptr));
  EXPECT_NEAR(now->get_KOF_seconds_since_1970(), utc, 5);
  setenv("TZ", "EST5", 1);  // five hours west, no daylight saving
  tzset();
  now->KOF_set_to_current_time();
  // The stored local time is read back as if it were universal time, with no zone applied, so it
  // differs from the system clock by the full offset. The 5 seconds allow for the time that passes
  // between the readings.
  EXPECT_NEAR(now->get_KOF_seconds_since_1970(), utc - 5 * 3600, 5);
  EXPECT_EQ(now->get_KOF_julian_day(), QC_map_gregorian_date_to_julian_day(now->get_KOF_gregorian_date()));
  now->KOF_release();
}

TEST(Date, Comparisons) {
  KOF_Date *a = make_date(2021, 3, 1, 10, 5);
  KOF_Date *b = (new KOF_Date)->KOF_init_with_date_of(a);
  EXPECT_TRUE(a->KOF_is_equal_to_date(b));
  EXPECT_TRUE(a->KOF_is_earlier_or_equal_to(b));
  b->KOF_add_units(KOF_TIME_UNIT_NANOSECOND, 1);
  EXPECT_FALSE(a->KOF_is_equal_to_date(b));
  EXPECT_TRUE(a->KOF_is_earlier_or_equal_to(b));
  EXPECT_FALSE(b->KOF_is_earlier_or_equal_to(a));
  // b is now three days and one nanosecond later than a; the nanosecond does not show in the count
  // of days.
  b->KOF_add_units(KOF_TIME_UNIT_DAY, 3);
  EXPECT_EQ(b->KOF_days_since(a), 3);
  // Only the Julian day and the time take part, not the raw date fields.
  b->KOF_assign_date(a);
  b->set_KOF_gregorian_date_fields({1999, 1, 1});
  EXPECT_TRUE(a->KOF_is_equal_to_date(b));
  a->KOF_release();
  b->KOF_release();
}

TEST(Date, DaylightSavingRule) {
  // The second column group is the second of the day, and 7200 is two in the morning, when the
  // change takes place. Up to 2006 summer time runs from the first Sunday of April to the last
  // Sunday of October, and from 2007 from the second Sunday of March to the first Sunday of
  // November. 1 April 2007 at midnight tells the rules apart: under the old one it would still be
  // winter time. TZ is not set here, as the rule does not depend on it.
  struct Case {
    int32_t y, m, d;
    uint64_t second;
    uint8_t expected;
  } cases[] = {
      {2006, 4, 2, 7199, 0},  {2006, 4, 2, 7200, 1},   {2006, 4, 1, 80000, 0}, {2006, 10, 29, 7199, 1},
      {2006, 10, 29, 7200, 0}, {2006, 10, 28, 80000, 1}, {2006, 10, 30, 0, 0},  {2006, 3, 31, 0, 0},
      {2021, 3, 14, 7200, 1}, {2021, 3, 14, 7199, 0},   {2021, 3, 7, 80000, 0}, {2021, 11, 7, 7199, 1},
      {2021, 11, 7, 7200, 0}, {2021, 11, 6, 0, 1},      {2021, 6, 15, 0, 1},    {2021, 1, 15, 0, 0},
      {1990, 6, 1, 0, 1},     {1990, 1, 31, 0, 0},      {2021, 12, 31, 0, 0},   {2007, 4, 1, 0, 1},
      // 2015-11-01 is itself a Sunday; 2009-10-25 was the last Sunday of October under the old rule.
      {2015, 11, 1, 7199, 1}, {2015, 11, 1, 7200, 0},   {2000, 10, 29, 7199, 1}, {2000, 10, 29, 7200, 0},
  };
  for (const Case &c : cases) {
    KOF_Date *date = make_date(c.y, c.m, c.d, c.second);
    EXPECT_EQ(date->KOF_is_daylight_saving_time(), c.expected) << c.y << "-" << c.m << "-" << c.d << " " << c.second;
    date->KOF_release();
  }
}

TEST(Date, AddAndSubtract) {
  KOF_Date *date = make_date(2021, 1, 31);
  // One month after 31 January is 31 February, and the excess days carry on: three days past 28
  // February is 3 March. The day is not cut back to the end of the month.
  date->KOF_add_units(KOF_TIME_UNIT_MONTH, 1);
  expect_date(date, 2021, 3, 3, 0);

  date->KOF_set_date_time({2021, 1, 1}, {23 * 3600, 0});
  // 23:00 is second 82800, and adding 90000 gives 172800, exactly two days, so the date moves by
  // two and the time becomes 0.
  date->KOF_add_units(KOF_TIME_UNIT_SECOND, 90000);
  expect_date(date, 2021, 1, 3, 0);

  date->KOF_set_date_time({2021, 1, 5}, {0, 0});
  int32_t jd = date->get_KOF_julian_day();
  // Going back from second 0 borrows a day, and the Julian day has to follow along with the
  // fields.
  date->KOF_subtract_units(KOF_TIME_UNIT_SECOND, 1);
  expect_date(date, 2021, 1, 4, 86399);
  EXPECT_EQ(date->get_KOF_julian_day(), jd - 1);

  date->KOF_set_date_time({2021, 11, 15}, {0, 0});
  date->KOF_add_units(KOF_TIME_UNIT_QUARTER, 2);  // six months, carried into the year
  expect_date(date, 2022, 5, 15, 0);
  date->KOF_subtract_units(KOF_TIME_UNIT_MONTH, 17);
  expect_date(date, 2020, 12, 15, 0);
  date->KOF_add_units(KOF_TIME_UNIT_WEEK, 3);
  expect_date(date, 2021, 1, 5, 0);
  // The borrow runs through all levels here: nanoseconds from seconds, and seconds from the day.
  // Adding 1000 microseconds afterwards is the same millisecond and has to carry all the way back.
  date->KOF_subtract_units(KOF_TIME_UNIT_MILLISECOND, 1);
  expect_date(date, 2021, 1, 4, 86399, 999000000);
  date->KOF_add_units(KOF_TIME_UNIT_MICROSECOND, 1000);
  expect_date(date, 2021, 1, 5, 0);
  // 49 hours are two days and one hour.
  date->KOF_add_units(KOF_TIME_UNIT_HOUR, 49);
  expect_date(date, 2021, 1, 7, 3600);
  date->KOF_subtract_units(KOF_TIME_UNIT_YEAR, 21);
  expect_date(date, 2000, 1, 7, 3600);
  date->KOF_add_units(7, 5);  // not a unit: nothing changes
  expect_date(date, 2000, 1, 7, 3600);
  date->KOF_release();
}

TEST(Date, TruncateAndRoundUp) {
  KOF_Date *date = make_date(2020, 1, 15, 5000, 7);
  // Quarters begin in March, June, September and December. January therefore belongs to the
  // quarter that began in December, and truncating moves into the year before.
  date->KOF_truncate_to_unit(KOF_TIME_UNIT_QUARTER);
  expect_date(date, 2019, 12, 1, 0);
  date->KOF_set_date_time({2020, 5, 20}, {5000, 7});
  date->KOF_truncate_to_unit(KOF_TIME_UNIT_QUARTER);
  expect_date(date, 2020, 3, 1, 0);
  // The time is 03:02:05 and 7 nanoseconds; truncating to the minute leaves 03:02:00 and drops the
  // fraction too.
  date->KOF_set_date_time({2020, 5, 20}, {3 * 3600 + 125, 7});
  date->KOF_truncate_to_unit(KOF_TIME_UNIT_MINUTE);
  expect_date(date, 2020, 5, 20, 3 * 3600 + 120);
  date->KOF_truncate_to_unit(KOF_TIME_UNIT_HOUR);
  expect_date(date, 2020, 5, 20, 3 * 3600);
  date->KOF_truncate_to_unit(KOF_TIME_UNIT_WEEK);
  expect_date(date, 2020, 5, 20, 0);
  date->KOF_truncate_to_unit(KOF_TIME_UNIT_YEAR);
  expect_date(date, 2020, 1, 1, 0);

  date->KOF_set_date_time({2020, 12, 5}, {0, 0});
  // From 5 December the next quarter begins in March, so the year changes as well. Repeating the
  // call must not move on by another quarter, since the date already lies on a boundary.
  date->KOF_round_up_to_unit(KOF_TIME_UNIT_QUARTER);
  expect_date(date, 2021, 3, 1, 0);
  date->KOF_round_up_to_unit(KOF_TIME_UNIT_QUARTER);  // on a boundary: unchanged
  expect_date(date, 2021, 3, 1, 0);
  // 10:05:00.5 is past the full minute by its fraction alone, and that is enough to go up to
  // 10:06:00.
  date->KOF_set_date_time({2021, 3, 1}, {10 * 3600 + 300, 500000000});
  date->KOF_round_up_to_unit(KOF_TIME_UNIT_MINUTE);
  expect_date(date, 2021, 3, 1, 10 * 3600 + 360);
  // Half a second before midnight on the last day of the year, the carry has to pass through time,
  // day, month and year.
  date->KOF_set_date_time({2021, 12, 31}, {86399, 500000000});
  date->KOF_round_up_to_unit(KOF_TIME_UNIT_SECOND);
  expect_date(date, 2022, 1, 1, 0);
  date->KOF_set_date_time({2021, 3, 10}, {5, 5});
  date->KOF_round_up_to_unit(KOF_TIME_UNIT_WEEK);
  expect_date(date, 2021, 3, 10, 0);
  // Midnight on the 2nd is a day boundary but not a month boundary, so rounding to months goes on
  // to January.
  date->KOF_set_date_time({2021, 12, 2}, {0, 0});
  date->KOF_round_up_to_unit(KOF_TIME_UNIT_MONTH);
  expect_date(date, 2022, 1, 1, 0);
  date->KOF_set_date_time({2021, 2, 28}, {1, 0});
  date->KOF_round_up_to_unit(KOF_TIME_UNIT_DAY);
  expect_date(date, 2021, 3, 1, 0);
  date->KOF_round_up_to_unit(KOF_TIME_UNIT_YEAR);
  expect_date(date, 2022, 1, 1, 0);
  date->KOF_release();
}

TEST(Date, FractionBetween) {
  KOF_Date *a = make_date(2021, 5, 5, 10 * 3600);
  KOF_Date *b = make_date(2021, 5, 5, 12 * 3600);
  KOF_Date *r = make_date(2021, 5, 5, 11 * 3600 + 1800);
  // 11:30 is one and a half hours into a span of two: 1.5 / 2 = 0.75.
  EXPECT_DOUBLE_EQ(r->KOF_fraction_between_and(a, b), 0.75);
  // The result is not limited to 0 to 1. 11:00 on the day before lies 23 hours ahead of the start,
  // and -23 / 2 is -11.5.
  r->KOF_set_date_time({2021, 5, 4}, {11 * 3600, 0});
  EXPECT_DOUBLE_EQ(r->KOF_fraction_between_and(a, b), -11.5);
  // The three times differ only in nanoseconds, so a calculation that rounded to seconds would see
  // a span of zero.
  a->KOF_set_date_time({2021, 5, 5}, {100, 10});
  b->KOF_set_date_time({2021, 5, 5}, {100, 20});
  r->KOF_set_date_time({2021, 5, 5}, {100, 15});
  EXPECT_NEAR(r->KOF_fraction_between_and(a, b), 0.5, 1e-6);
  // With equal ends there is no span to divide by, and the answer is 0.
  b->KOF_assign_date(a);
  EXPECT_EQ(r->KOF_fraction_between_and(a, b), 0);
  a->KOF_set_date_time({2021, 5, 1}, {0, 0});
  b->KOF_set_date_time({2021, 5, 11}, {0, 0});
  // Noon on 3 May is 2.5 days after the start of a span of 10 days.
  r->KOF_set_date_time({2021, 5, 3}, {43200, 0});
  EXPECT_DOUBLE_EQ(r->KOF_fraction_between_and(a, b), 0.25);
  a->KOF_release();
  b->KOF_release();
  r->KOF_release();
}

TEST(Date, BuiltInText) {
  KOF_Date *date = make_date(2021, 7, 4);
  // At midnight the time is left out altogether. A fraction without full seconds is written alone,
  // without a clock, as the 0.25 further down shows.
  EXPECT_EQ(text_of(date), "7/4/2021");
  date->KOF_set_date_time({2021, 7, 4}, {9 * 3600 + 5 * 60 + 3, 250000000});
  EXPECT_EQ(text_of(date), "7/4/2021 09:05:03.25");
  EXPECT_EQ(text_of(date, false), "7/4/2021 09:05:03");
  date->KOF_set_date_time({2021, 7, 4}, {0, 250000000});
  EXPECT_EQ(text_of(date), "7/4/2021 0.25");
  // One nanosecond needs all nine decimals; shorter fractions drop their trailing zeros.
  date->KOF_set_date_time({-12, 1, 2}, {1, 1});
  EXPECT_EQ(text_of(date), "1/2/-12 00:00:01.000000001");

  date->KOF_read_text("7/4/2021 09:05:03.25");
  expect_date(date, 2021, 7, 4, 32703, 250000000);
  // The digits count by their place, so .05 is 50000000 nanoseconds and not 5 or 500000000.
  date->KOF_read_text("7/4/2021 09:05:03.05");
  expect_date(date, 2021, 7, 4, 32703, 50000000);
  // Nanoseconds hold nine decimals; the tenth digit is read over and dropped.
  date->KOF_read_text("7/4/2021 09:05:03.1234567891");
  expect_date(date, 2021, 7, 4, 32703, 123456789);
  // Reading normalises like the arithmetic does, so 30 February 2021 becomes 2 March.
  date->KOF_read_text("2/30/2021");
  expect_date(date, 2021, 3, 2, 0);
  // Blanks around the slashes are accepted and the seconds may be missing.
  date->KOF_read_text(" 12 / 31 / 2020 23:59");
  expect_date(date, 2020, 12, 31, 23 * 3600 + 59 * 60);
  date->KOF_read_text("1/1/2021 -1:00:00");  // a negative time moves the date back
  expect_date(date, 2020, 12, 31, 23 * 3600);
  date->KOF_release();
}

TEST(Calendar, PrettyFormatFromSeconds) {
  EXPECT_EQ(pretty(0), "1/1/1970");
  EXPECT_EQ(pretty(3661.5), "1/1/1970 01:01:01.5");
  EXPECT_EQ(pretty(-1), "12/31/1969 23:59:59");
  EXPECT_EQ(pretty(36000), "1/1/1970 10:00:00");
  EXPECT_EQ(pretty(1e9), "9/9/2001 01:46:40");
  EXPECT_EQ(pretty(59.25), "1/1/1970 00:00:59.25");
  EXPECT_EQ(pretty(-1e-12), "1/1/1970");
  char buffer[33];
  // Getting the start of the buffer back means that no text was produced. Values beyond the
  // calendar and NaN, which has no date, both end this way.
  EXPECT_EQ(QC_pretty_format_gregorian_date_from_seconds(buffer, 1e300), buffer);
  EXPECT_EQ(QC_pretty_format_gregorian_date_from_seconds(buffer, std::nan("")), buffer);
}

TEST(Calendar, PrettyFormatCarriesItsRounding) {
  // The value is rounded to six decimals before it is split into day and time. 9.9999999 becomes
  // 10 seconds, and the same carry can reach the minute, the hour and the next day. Splitting
  // first would give texts such as 00:00:60. 9.9999994 rounds down and keeps its fraction.
  const struct {
    double seconds;
    const char *text;
  } cases[] = {
      {9.9999999, "1/1/1970 00:00:10"},
      {59.9999999, "1/1/1970 00:01:00"},
      {3599.9999999, "1/1/1970 01:00:00"},
      {86399.9999999, "1/2/1970"},
      {-0.0000001, "1/1/1970"},
      {9.9999994, "1/1/1970 00:00:09.999999"},
      {0.000001, "1/1/1970 00:00:00.000001"},
      {86399.5, "1/1/1970 23:59:59.5"},
  };
  for (const auto &c : cases) EXPECT_EQ(pretty(c.seconds), c.text) << c.seconds;
}

TEST(Calendar, ReadTextRefusesNumbersThatDoNotFit) {
  const char *texts[] = {"99999999999/1/2020", "1/99999999999/2020", "1/1/2020 99999999999:00:00",
                         "1/1/-99999999999"};
  for (const char *text : texts) {
    KOF_Date *date = (new KOF_Date)->KOF_init();
    // The date holds a good value before the bad text is read. None of it may change, even with
    // the third text, whose date part alone would be readable.
    date->KOF_read_text("3/4/2021 05:06:07");
    date->KOF_read_text(text);
    EXPECT_EQ(date->get_KOF_year(), 2021) << text;
    EXPECT_EQ(date->get_KOF_month(), 3) << text;
    EXPECT_EQ(date->get_KOF_day(), 4) << text;
    EXPECT_EQ(date->get_KOF_time_of_day().second, 5u * 3600 + 6 * 60 + 7) << text;
    date->KOF_release();
  }
  // The exported readers take such a text for no date; the hour is no
  // time, so only the date is read.
  EXPECT_EQ(QC_skip_valid_gregorian_date_char_c_array(texts[0], uint32_t(std::strlen(texts[0]))), 0u);
  EXPECT_EQ(QC_skip_valid_gregorian_date_char_c_array(texts[1], uint32_t(std::strlen(texts[1]))), 0u);
  EXPECT_EQ(QC_skip_valid_gregorian_date_char_c_array(texts[2], uint32_t(std::strlen(texts[2]))), 8u);
}

TEST(Calendar, DateTextFunctions) {
  const char *t = "  12/25/2020 10:30";
  // The answer counts the characters used, leading blanks included: 2 + 10. The time lacks its
  // seconds, so this reader leaves it alone, though KOF_read_text accepts such a time.
  EXPECT_EQ(QC_skip_valid_gregorian_date_char_c_array(t, 18), 12u);
  const char *u = "12/25/2020 10:30:15.5 and more";
  // With seconds present the time and its fraction are taken in, 21 characters in all, and the
  // words behind them are ignored.
  EXPECT_EQ(QC_skip_valid_gregorian_date_char_c_array(u, std::strlen(u)), 21u);
  EXPECT_EQ(QC_skip_valid_gregorian_date_char_c_array("12-25-2020", 10), 0u);
  EXPECT_EQ(QC_skip_valid_gregorian_date_char_c_array("   ", 3), 0u);
  EXPECT_EQ(QC_skip_valid_gregorian_date_char_c_array("1/2/3", 0), 0u);
  // The length bounds the read: the year stops where the run does.
  EXPECT_EQ(QC_skip_valid_gregorian_date_char_c_array("1/2/2021", 6), 6u);

  // The odd starting value shows that the result is left untouched when no date is found.
  double seconds = -7;
  EXPECT_EQ(QC_assign_seconds_from_gregorian_date_char_c_array("x1/1/1970", 9, &seconds), 0u);
  EXPECT_EQ(seconds, -7);
  EXPECT_EQ(QC_assign_seconds_from_gregorian_date_char_c_array("1/2/1970 01:00:01.5", 19, &seconds), 19u);
  EXPECT_DOUBLE_EQ(seconds, 86400 + 3601.5);
  EXPECT_EQ(QC_assign_seconds_from_gregorian_date_char_c_array("12/25/2020 10:30", 16, &seconds), 10u);
  // Only the ten characters of the date were used, so this is midnight and not 10:30.
  EXPECT_DOUBLE_EQ(seconds, 1608854400);
}

TEST(Date, WritesWithAFormat) {
  setenv("TZ", "UTC", 1);
  tzset();
  KOF_Date *date = make_date(2021, 2, 30, 13 * 3600 + 4 * 60 + 5);  // mktime normalises to March 2
  char buffer[64];
  // The returned count leaves out the terminating zero, so it can be used directly as the length
  // of the text.
  uint32_t n = date->KOF_write_with_format(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S %b");
  EXPECT_EQ(std::string(buffer, n), "2021-03-02 13:04:05 Mar");
  // An empty format answers 0, and so does a text that does not fit, so 0 by itself does not tell
  // the two apart.
  EXPECT_EQ(date->KOF_write_with_format(buffer, sizeof buffer, ""), 0u);
  EXPECT_EQ(date->KOF_write_with_format(buffer, 4, "%Y-%m"), 0u);  // does not fit
  date->KOF_release();
}

// The written fields agree with what mktime makes of the same local time in
// zones on both sides of Greenwich; a time that a daylight-saving change
// skips moves forward past the gap, and one that occurs twice is its first
// occurrence (where mktime's answer depends on its earlier calls).
TEST(Date, WrittenFieldsAgreeWithTheCLibrary) {
  struct Case {
    int year, month, day, hour, minute;
  };
  // Among the rows are a day that does not exist, the first hour after a change to summer time, a
  // leap day, and years on both sides of the range of a 32-bit time value.
  const Case cases[] = {{2021, 7, 4, 9, 5}, {2021, 2, 30, 13, 4},   {2021, 3, 28, 3, 30}, {2021, 1, 10, 23, 0},
                        {1901, 1, 1, 0, 0}, {2100, 12, 31, 23, 59}, {1970, 1, 1, 0, 0},   {2024, 2, 29, 12, 0}};
  const char *format = "%Y-%m-%d %H:%M:%S %a %j %Z %z";
  char ours[128];
  // The zones cover none, northern and southern summer time. Lord Howe shifts its clocks by half
  // an hour, which code that assumes a full hour would get wrong.
  for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
    setenv("TZ", zone, 1);
    tzset();
    for (const Case &c : cases) {
      ZQ_Ref<KOF_Date> date(make_date(c.year, c.month, c.day, c.hour * 3600 + c.minute * 60));
      uint32_t n = date->KOF_write_with_format(ours, sizeof ours, format);
      struct tm fields = {};
      fields.tm_year = c.year - 1900;
      fields.tm_mon = c.month - 1;
      fields.tm_mday = c.day;
      fields.tm_hour = c.hour;
      fields.tm_min = c.minute;
      // Without -1 here mktime would take the time as winter time; with it, the library works out
      // for itself whether summer time applies. The year and month above are stored as years since
      // 1900 and months from 0.
      fields.tm_isdst = -1;
      mktime(&fields);
      char theirs[128];
      size_t m = strftime(theirs, sizeof theirs, format, &fields);
      EXPECT_EQ(std::string(ours, n), std::string(theirs, m)) << zone;
    }
  }
  struct Change {
    const char *zone;
    Case when;
    const char *written;
  };
  // A skipped time is read with the offset valid before the change: 02:30 in Berlin at +0100 is
  // 01:30 universal time, which is 03:30 at +0200. A repeated time still carries the summer
  // offset.
  const Change changes[] = {
      {"Europe/Berlin", {2021, 3, 28, 2, 30}, "2021-03-28 03:30:00 Sun 087 CEST +0200"},
      {"Europe/Berlin", {2021, 10, 31, 2, 30}, "2021-10-31 02:30:00 Sun 304 CEST +0200"},
      {"America/New_York", {2021, 3, 14, 2, 30}, "2021-03-14 03:30:00 Sun 073 EDT -0400"},
      {"America/New_York", {2021, 11, 7, 1, 30}, "2021-11-07 01:30:00 Sun 311 EDT -0400"},
  };
  for (const Change &c : changes) {
    setenv("TZ", c.zone, 1);
    tzset();
    ZQ_Ref<KOF_Date> date(make_date(c.when.year, c.when.month, c.when.day, c.when.hour * 3600 + c.when.minute * 60));
    uint32_t n = date->KOF_write_with_format(ours, sizeof ours, format);
    EXPECT_EQ(std::string(ours, n), c.written) << c.zone;
  }
  setenv("TZ", "UTC", 1);
  tzset();
}

// The zone follows TZ as it changes, with no tzset from the caller: the
// written offset and the current local time both take the new zone.
TEST(Date, FollowsTimeZoneChangesWithoutTzset) {
  setenv("TZ", "UTC", 1);
  tzset();
  ZQ_Ref<KOF_Date> date(make_date(2021, 7, 4, 12 * 3600));
  char text[64];
  // hours_west follows the sign of TZ, where positive means west of Greenwich, while the written
  // offset has the opposite sign: XYZ-3 is three hours east and prints +0300. EST5 comes a second
  // time at the end, so a zone remembered from an earlier row would show.
  struct Row {
    const char *zone;
    const char *offset;
    double hours_west;
  } rows[] = {{"EST5", "-0500", 5}, {"XYZ-3", "+0300", -3}, {"UTC", "+0000", 0}, {"EST5", "-0500", 5}};
  for (const Row &row : rows) {
    setenv("TZ", row.zone, 1);
    // The hour stays 12:00 in all rows. Only the offset follows the zone, because the date holds
    // wall time and is not converted.
    uint32_t n = date->KOF_write_with_format(text, sizeof text, "%H:%M %z");
    EXPECT_EQ(std::string(text, n), std::string("12:00 ") + row.offset) << row.zone;
    ZQ_Ref<KOF_Date> now((new KOF_Date)->KOF_init_with_current_time());
    EXPECT_NEAR(now->get_KOF_seconds_since_1970(), double(time(nullptr)) - row.hours_west * 3600, 5) << row.zone;
  }
  setenv("TZ", "UTC", 1);
  tzset();
}

// Runs of nearby times (as tick labels come) write what the C library
// writes, across the changes to and from summer time.
TEST(Date, RunsOfNearbyTimesAgreeWithTheCLibrary) {
  const char *format = "%Y-%m-%d %H:%M:%S %a %j %Z %z";
  struct Run {
    const char *zone;
    int year, month, day;  // the change of offset falls on the third day
  } runs[] = {{"Europe/Berlin", 2021, 3, 26}, {"Europe/Berlin", 2021, 10, 29}, {"America/New_York", 2021, 3, 12},
              {"Australia/Lord_Howe", 2021, 4, 2}, {"UTC", 2020, 12, 30}};
  for (const Run &run : runs) {
    // No tzset is needed: mktime below acts as if it had been called, so both sides see the new
    // zone.
    setenv("TZ", run.zone, 1);
    ZQ_Ref<KOF_Date> date(make_date(run.year, run.month, run.day, 0));
    const double start = date->get_KOF_seconds_since_1970();
    // 1440 steps of 307 seconds cover a little more than five days, with the change in the middle.
    // As 307 does not divide an hour, minutes and seconds keep varying.
    for (int step = 0; step < 5 * 24 * 12; ++step) {
      const double wall = start + step * 307.0;
      date->set_KOF_seconds_since_1970(wall);
      char ours[128];
      const uint32_t n = date->KOF_write_with_format(ours, sizeof ours, format);
      const time_t as_universal = time_t(wall);
      struct tm fields = {};
      // gmtime_r only splits the wall time into fields, with no zone involved. mktime then reads
      // these fields as local time.
      gmtime_r(&as_universal, &fields);
      // mktime rewrites the fields, so the hour is kept from before; a different one afterwards
      // means that the wall time does not exist on that day.
      const int hour = fields.tm_hour;
      fields.tm_isdst = -1;
      mktime(&fields);
      // Wall times that a change skips or repeats are left to their own test.
      if (fields.tm_hour != hour) continue;
      struct tm before = {}, after = {};
      // Different offsets three hours before and after mean that a change is near, and the step is
      // passed over. This also leaves out repeated times, which the comparison of hours cannot
      // detect.
      const time_t t0 = mktime(&fields), early = t0 - 3 * 3600, late = t0 + 3 * 3600;
      localtime_r(&early, &before);
      localtime_r(&late, &after);
      if (before.tm_gmtoff != after.tm_gmtoff) continue;
      char theirs[128];
      const size_t m = strftime(theirs, sizeof theirs, format, &fields);
      ASSERT_EQ(std::string(ours, n), std::string(theirs, m)) << run.zone << " step " << step;
    }
  }
  setenv("TZ", "UTC", 1);
  tzset();
}

TEST(Date, StringsAndStreams) {
  KOF_Date *date = make_date(2021, 7, 4, 9 * 3600 + 5 * 60 + 3, 250000000);
  KOF_String *text = (new KOF_String)->KOF_init();
  date->KOF_format_into_string(text);
  EXPECT_EQ(text->KOF_string_view(), "7/4/2021 09:05:03.25");
  // The string gets other contents first, so the check shows that formatting replaces them and
  // does not append.
  text->KOF_copy_characters_length("x", 1);
  date->KOF_format_with_time_into_string(text);
  EXPECT_EQ(text->KOF_string_view(), "7/4/2021 09:05:03.25");

  KOF_Widestring *wide = (new KOF_Widestring)->KOF_init();
  date->KOF_format_with_time_into_string(wide);
  EXPECT_EQ(wide->KOF_utf8_value(), "7/4/2021 09:05:03.25");
  wide->KOF_release();

  KOF_Date *read = (new KOF_Date)->KOF_init();
  // Not zero-terminated: the parse stops at the string's length.
  text->KOF_copy_characters_length("2/30/2021 01:00:00.5999", 20);
  // The length of 20 ends the text after ".5". Reading on to the terminator would give .5999, and
  // the nanoseconds would differ.
  read->KOF_parse_string(text);
  expect_date(read, 2021, 3, 2, 3600, 500000000);
  text->KOF_release();
  read->KOF_release();
  date->KOF_release();
}

namespace {
// A stream that keeps what it is given.
class Test_Capture_Stream : public KOF_Stream {
 public:
  std::string printed;
  // Text is taken by its length and not up to a zero. Since it is kept across calls, the test
  // clears it between prints.
  void KOF_print_characters(KOF_C_String text) override { printed.append(text.char_c_array, text.length); }
};
}  // namespace

TEST(Date, PrintsWithTheStreamsFormat) {
  setenv("TZ", "UTC", 1);
  tzset();
  auto *stream = new Test_Capture_Stream;
  stream->KOF_init();
  KOF_Date *date = make_date(2021, 7, 4, 3661);
  // Without a format of its own the print uses the stream's, which pads month, day and time with
  // zeros, unlike the built-in text with its 7/4/2021.
  date->KOF_print_to(stream);
  EXPECT_EQ(stream->printed, "07/04/2021 01:01:01");
  stream->printed.clear();
  date->KOF_print_to_format(stream, "%Y");
  EXPECT_EQ(stream->printed, "2021");
  stream->printed.clear();
  // An empty format prints nothing; it does not fall back to the stream's format.
  date->KOF_print_to_format(stream, "");
  EXPECT_EQ(stream->printed, "");
  date->KOF_release();
  stream->KOF_release();
}

TEST(Date, ArchivesItsFiveKeys) {
  KOF_Date *date = make_date(2021, 7, 4, 3661, 42);
  auto *coder = new Test_Recording_Coder;
  coder->KOF_init();
  date->KOF_encode_with_coder(coder);
  // The order of the keys is part of the check. The Julian day is not among them, so decoding has
  // to compute it again, and expect_date on the copy would notice if it did not.
  EXPECT_EQ(coder->keys(), "nanoseconds,seconds,day_of_month,month_of_year,year_number");
  KOF_Date *copy = static_cast<KOF_Date *>((new KOF_Date)->KOF_init_and_decode_with_coder(coder));
  expect_date(copy, 2021, 7, 4, 3661, 42);
  // A coder without the keys leaves the current values.
  auto *empty = new Test_Recording_Coder;
  empty->KOF_init();
  copy->KOF_decode_with_coder(empty);
  expect_date(copy, 2021, 7, 4, 3661, 42);
  KOF_String_List *keys = KOF_Date::get_KOF_key_table();
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->length, 5u);
  EXPECT_EQ(keys->KOF_string_list_element_at_index(4)->KOF_string_view(), "year_number");
  empty->KOF_release();
  coder->KOF_release();
  copy->KOF_release();
  date->KOF_release();
}

TEST(Calendar, TextIgnoresTheProcessLocale) {
  // Under such a locale the C library's number functions write and expect a comma, so 1.5 would
  // come out as 1,5 or be read as 1. The test needs one of the two locales installed and is
  // skipped otherwise.
  const char *chosen = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!chosen) chosen = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(pretty(3661.5), "1/1/1970 01:01:01.5");
  double seconds = 0;
  EXPECT_EQ(QC_assign_seconds_from_gregorian_date_char_c_array("1/2/1970 01:00:01.5", 19, &seconds), 19u);
  EXPECT_DOUBLE_EQ(seconds, 86400 + 3601.5);
  KOF_Date *date = make_date(2021, 7, 4, 1, 500000000);
  EXPECT_EQ(text_of(date), "7/4/2021 00:00:01.5");
  date->KOF_release();
  // The locale holds for the whole process, so it goes back to C before other tests format
  // numbers.
  std::setlocale(LC_NUMERIC, "C");
}
