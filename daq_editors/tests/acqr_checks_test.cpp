/*
 * Runs the input checks and conversions of the acquisition editors as plain functions, with no
 * editor, control or document. Rows of literal cases go through one function each and compare the
 * stored value, the pop-up item or the exact message text. Functions with an output argument are
 * also tried with input they refuse, where the output must keep its old value. The cases are
 * independent, as the functions get everything by argument.
 */
#include "daq_editors/checks/acqr_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Seconds are held between 1 millisecond and 120 seconds and then split: 1.5 becomes 1 second and
// 500000000 nanoseconds. The refresh interval is taken from the stored value and held between 50
// milliseconds and 1 second, so 0.01 refreshes at 0.05, 0.25 at 0.25 and 5 at 1.
TEST(AcqrChecks, SampleIntervalIsClampedAndSplit) {
  struct Case { double seconds; uint64_t second, nanosecond; uint64_t refresh_s, refresh_ns; };
  const Case cases[] = {
      {0, 0, 1000000, 0, 50000000},
      {0.0005, 0, 1000000, 0, 50000000},
      {-3, 0, 1000000, 0, 50000000},
      {500, 120, 0, 1, 0},
      {1e300, 120, 0, 1, 0},
      {0.25, 0, 250000000, 0, 250000000},
      {0.01, 0, 10000000, 0, 50000000},
      {5, 5, 0, 1, 0},
      {1, 1, 0, 1, 0},
      {1.5, 1, 500000000, 1, 0},
  };
  for (const Case &c : cases) {
    // No case expects 99, so a value left unwritten shows up.
    KOF_Time_Value stored{99, 99};
    ASSERT_TRUE(ACQR_sample_interval_for_seconds(c.seconds, &stored)) << c.seconds;
    EXPECT_EQ(stored.second, c.second) << c.seconds;
    EXPECT_EQ(stored.nanosecond, c.nanosecond) << c.seconds;
    const KOF_Time_Value refresh = ACQR_refresh_interval_for(stored);
    EXPECT_EQ(refresh.second, c.refresh_s) << c.seconds;
    EXPECT_EQ(refresh.nanosecond, c.refresh_ns) << c.seconds;
  }
  EXPECT_DOUBLE_EQ(ACQR_seconds_of(KOF_Time_Value{0, 250000000}), 0.25);
}

TEST(AcqrChecks, SampleIntervalRefusesValuesThatAreNotNumbers) {
  // Infinity is refused and not clamped to 120, while the finite 1e300 is clamped.
  const double refused[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double v : refused) {
    KOF_Time_Value stored{7, 8};
    EXPECT_FALSE(ACQR_sample_interval_for_seconds(v, &stored));
    EXPECT_EQ(stored.second, 7u);
    EXPECT_EQ(stored.nanosecond, 8u);
  }
  EXPECT_STREQ(ACQR_SAMPLE_INTERVAL_MESSAGE, "Sample interval must be a valid decimal number.\n");
}

TEST(AcqrChecks, AttributePageMessages) {
  // The values are origin, scale, minimum, maximum and tick increment. The axis may hold 100
  // increments, so 100 / 1 passes while 100 / 0.99, about 101, is refused.
  const ACQR_Axis_Input good{0, 1, 0, 100, 1};
  struct Case { ACQR_Axis_Input x; double resolution, width; const char *expected; };
  const double nan = std::nan("");
  const Case cases[] = {
      {good, 0, 1, ""},
      {{0, 1, 0, 100, 0.99}, 0, 1, "The number of x-ticks must be less than 100.\n"},
      {{0, 1, 5, 5, 1}, 0, 1, "X-minimum must be strictly less than x-maximum.\n"},
      {{0, 1, 0, 100, 0}, 0, 1, "X-tick increment must be greater than zero.\n"},
      {{0, 1, 0, 100, -2}, 0, 1, "X-tick increment must be greater than zero.\n"},
      {{0, 0, 0, 100, 1}, 0, 1, "X-scale must be a decimal greater than 0.\n"},
      {{nan, 1, 0, 100, nan}, 0, 1,
       "X-origin must be a valid decimal number.\nX-tick increment must be a valid decimal number.\n"},
      {good, -1, 1, "Curve base resolution must be positive.\n"},
      {good, 0, 0, "Curve width must be greater than 0.\n"},
      {good, nan, 1, "Curve base resolution must be a valid decimal number.\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ACQR_attribute_messages(c.x, good, c.resolution, c.width), c.expected) << c.expected;
  EXPECT_EQ(ACQR_attribute_messages(good, {0, 1, 3, 3, 1}, 0, 1), "Y-minimum must be strictly less than y-maximum.\n");
  EXPECT_EQ(ACQR_attribute_messages(good, {0, 1, 0, 10, 0.05}, 0, 1), "The number of y-ticks must be less than 100.\n");
}

TEST(AcqrChecks, PopupItemsOfPlotFftAndSubtype) {
  // Items 2 and up combine plot type 2 with a subtype: 2 + 3 = 5. Type 1 is item 1 whatever the
  // subtype, and choosing item 1 leaves the subtype at 3.
  EXPECT_EQ(ACQR_plot_item_for(2, 3), 5u);
  EXPECT_EQ(ACQR_plot_item_for(1, 3), 1u);
  uint32_t type = 9, subtype = 3;
  ACQR_plot_type_for_item(1, &type, &subtype);
  EXPECT_EQ(type, 1u);
  EXPECT_EQ(subtype, 3u);
  ACQR_plot_type_for_item(4, &type, &subtype);
  EXPECT_EQ(type, 2u);
  EXPECT_EQ(subtype, 2u);
  // Codes start at 4, so the item is the code less 4: code 4 is item 0 and item 3 is code 7.
  EXPECT_EQ(ACQR_fft_item_for_code(4), 0u);
  EXPECT_EQ(ACQR_fft_code_for_item(3), 7u);
  const uint32_t items[] = {0, 0, 1, 2};
  for (uint32_t variant = 0; variant < 4; ++variant) {
    EXPECT_EQ(ACQR_subtype_item_for_variant(variant), items[variant]);
    uint32_t back = 99;
    ASSERT_TRUE(ACQR_variant_for_subtype_item(items[variant], &back));
    // Variants 0 and 1 share item 0, so the way back cannot tell them apart. The check compares
    // items, not variants.
    EXPECT_EQ(ACQR_subtype_item_for_variant(back), items[variant]);
  }
  uint32_t untouched = 42;
  EXPECT_FALSE(ACQR_variant_for_subtype_item(3, &untouched));
  EXPECT_EQ(untouched, 42u);
}

// The cases fit a label count of count / length: 30 / 1 and 5 / 5 pass, 31 / 1 is too many, and 4
// / 5 gives none. A length of 0 gets its own message before any division.
TEST(AcqrChecks, TickCountsAndLengths) {
  struct Case { uint32_t count, length; const char *count_message; const char *length_message; };
  const char *too_many = "Maximum number of labels must be less than 30.\n";
  const char *too_few = "Minimum number of labels must be greater than 1.\n";
  const char *zero_length = "Tick interval length must be 1 or greater.\n";
  const Case cases[] = {
      {30, 1, nullptr, nullptr},
      {31, 1, too_many, too_many},
      {5, 5, nullptr, nullptr},
      {4, 5, too_few, too_few},
      {10, 0, zero_length, zero_length},
  };
  for (const Case &c : cases) {
    const char *count = ACQR_tick_count_message(c.count, c.length);
    const char *length = ACQR_tick_length_message(c.length, c.count);
    // A null message means the pair is accepted; it is turned into empty text for the comparison.
    EXPECT_STREQ(count ? count : "", c.count_message ? c.count_message : "") << c.count << "/" << c.length;
    EXPECT_STREQ(length ? length : "", c.length_message ? c.length_message : "") << c.count << "/" << c.length;
  }
  EXPECT_STREQ(ACQR_tick_count_message(ACQR_NOT_A_WHOLE_NUMBER, 1),
               "Maximum number of labels must be a valid whole number.\n");
  EXPECT_STREQ(ACQR_tick_length_message(ACQR_NOT_A_WHOLE_NUMBER, 10),
               "Tick interval length must be a valid whole number.\n");
}

TEST(AcqrChecks, DateWindowOverRecordedData) {
  const ACQR_Date_Window window = ACQR_date_window_for(1000, 1100, ACQR_seconds_of_date_unit(4), 10, 5);
  // Both ends count: 1100 - 1000 + 1 = 101 one-second units. With 10 of them visible the slider
  // runs to 101 - 10 = 91.
  EXPECT_EQ(window.span, 101u);
  EXPECT_TRUE(window.enabled);
  EXPECT_EQ(window.slider_maximum, 91u);
  struct Case { double slider; uint64_t offset; uint32_t mode; };
  const Case cases[] = {{91, 0, 5}, {0, 91, 4}, {90, 1, 4}, {500, 0, 5}};
  for (const Case &c : cases) {
    // The slider runs against the offset: 91 at the right end is offset 0, the newest data, and 90
    // is offset 1. A value past the end, like 500, is held to offset 0. Offset 0 gives mode 5, any
    // other offset in the table mode 4.
    const uint64_t offset = ACQR_date_offset_for_slider(window.span, 10, c.slider);
    EXPECT_EQ(offset, c.offset) << c.slider;
    EXPECT_EQ(ACQR_autoscale_mode_for_offset(offset), c.mode) << c.slider;
  }
  EXPECT_FALSE(ACQR_date_window_for(1000, 1100, 1, 10, 2).enabled);
  // Six units fit into a window of 10, so there is nothing to scroll. The next line passes a unit
  // of 0 seconds, which must give a disabled window and not a division by zero.
  EXPECT_FALSE(ACQR_date_window_for(1000, 1005, 1, 10, 5).enabled);
  EXPECT_FALSE(ACQR_date_window_for(1000, 1100, 0, 10, 5).enabled);
  EXPECT_EQ(ACQR_seconds_of_date_unit(11), 86400);
  EXPECT_EQ(ACQR_seconds_of_date_unit(8), 60);
  // An index without a unit of its own falls back to 60 seconds.
  EXPECT_EQ(ACQR_seconds_of_date_unit(99), 60);
}

}  // namespace
