// The channel derivation page's code tables and averaging lengths, and the
// sample interval it shares with the strip chart inspector.
#include "daq_editors/checks/acqr_channel_checks.h"
#include "daq_editors/checks/acqr_checks.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(AcqrChannelChecks, CodesAndItemsFollowTheTablesAndUnlistedValuesFallBack) {
  const uint32_t derived[][2] = {{0, 17}, {1, 0}, {2, 1}, {10031, 15}, {3, 16}, {54, 14}, {999, 0}};
  for (const auto &d : derived) EXPECT_EQ(ACQR_derived_item_for_code(d[0]), d[1]) << d[0];
  for (uint32_t item = 0; item < ACQR_DERIVED_TYPE_ITEMS; ++item)
    EXPECT_EQ(ACQR_derived_item_for_code(ACQR_derived_code_for_item(item)), item) << item;
  EXPECT_EQ(ACQR_derived_code_for_item(18), ACQR_NO_DERIVATION);
  EXPECT_EQ(ACQR_derived_code_for_item(0xFFFFFFFFu), ACQR_NO_DERIVATION);
  const uint32_t average[][2] = {{1102, 12}, {0, 0}, {104, 7}, {1104, 14}, {5, 0}};
  for (const auto &a : average) EXPECT_EQ(ACQR_average_item_for_code(a[0]), a[1]) << a[0];
  EXPECT_EQ(ACQR_average_code_for_item(12), 1102u);
  EXPECT_EQ(ACQR_average_code_for_item(15), ACQR_NO_AVERAGING);
}

TEST(AcqrChannelChecks, AveragingLengthsAreHeldOnlyWhileARowAverages) {
  const uint32_t cases[][3] = {{1102, 2, 3},   {1102, 5000, 200}, {1102, 1000, 1000}, {1, 3, 3},
                               {0, 2, 2},      {0, 5000, 5000},   {4, 0, 3}};
  for (const auto &c : cases) EXPECT_EQ(ACQR_average_length_for(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(AcqrChannelChecks, TheSampleIntervalRoundsDownToMillisecondsWithinItsBounds) {
  const struct {
    double seconds;
    uint64_t second, nanosecond;
  } cases[] = {{1.2345, 1, 234000000}, {0.0004, 0, 1000000}, {10000000, 120, 0}, {121, 120, 0}};
  for (const auto &c : cases) {
    KOF_Time_Value interval{9, 9};
    ASSERT_TRUE(ACQR_sample_interval_for_seconds(c.seconds, &interval)) << c.seconds;
    EXPECT_EQ(interval.second, c.second) << c.seconds;
    EXPECT_EQ(interval.nanosecond, c.nanosecond) << c.seconds;
  }
  KOF_Time_Value untouched{9, 9};
  EXPECT_FALSE(ACQR_sample_interval_for_seconds(INFINITY, &untouched));
  EXPECT_FALSE(ACQR_sample_interval_for_seconds(NAN, &untouched));
  EXPECT_EQ(untouched.second, 9u);
}
