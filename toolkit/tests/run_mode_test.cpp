/*
 * Checks that two global switches begin at 0, hold what is set and go back to 0 for later tests.
 */
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

TEST(RunMode, SwitchesStartAtZeroAndKeepWhatIsSet) {
  EXPECT_EQ(KOT_run_mode(), 0);
  EXPECT_EQ(KOT_control_parts_enabled(), 0);
  KOT_set_run_mode(2);
  KOT_set_control_parts_enabled(1);
  EXPECT_EQ(KOT_run_mode(), 2);
  EXPECT_EQ(KOT_control_parts_enabled(), 1);
  KOT_set_run_mode(0);
  KOT_set_control_parts_enabled(0);
}
