// The declared interfaces of the later maker families: an operation a
// family's class has not taken on yet sends the need-to-overload report and
// answers 0/nil, and the library's start-up runs the set-up of each family
// whose class is present.
#include "dru_test_makers.h"

#include "pageview/dru_library.h"
#include "pageview/later/dru_later_makers.h"
#include "pageview/statistics/dru_statistics_image_maker.h"

#include <gtest/gtest.h>

#include <string>

namespace later_makers_test {

std::string later_makers_console_of(const std::function<void()> &work) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  work();
  return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
}

int later_makers_count(const std::string &text, const std::string &part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(Later_Makers, TheStatisticsFamilyHasTakenItsOperationsOn) {
  ZQ_Ref<DRU_Image_Maker> statistics_maker((new DRU_Statistics_Image_Maker)->KOF_init());
  auto *statistics = dynamic_cast<DRU_Statistics_Maker_Interface *>(statistics_maker.get());
  ASSERT_TRUE(statistics);
  uint8_t recording = 2;
  const std::string console = later_makers_console_of([&] {
    recording = statistics->DRU_has_recording();
    statistics->DRU_set_up_family(1);
  });
  // The answer follows the process-wide recording.
  EXPECT_EQ(recording, DRU_Statistics_Image_Maker::EX_cpu_data_repository() != nullptr);
  EXPECT_EQ(console.find("Need to overload selector"), std::string::npos) << console;
}

TEST(Later_Makers, TheLibraryStartUpRunsTheSetUpOfEachFamilyPresent) {
  // Mode 0 sets no family up.
  std::string console = later_makers_console_of([] { DRU_start_library(0); });
  EXPECT_EQ(later_makers_count(console, "Need to overload selector: DRU_set_up_family:"), 0) << console;
  // Statistics has taken its set-up on: it is asked and says nothing (its
  // recording starts with the servers).
  console = later_makers_console_of([] { DRU_set_up_later_makers(1); });
  EXPECT_EQ(later_makers_count(console, "Need to overload selector"), 0) << console;
}

TEST(Later_Makers, TheLibraryStartsOnceAndLaterCallsSetNothingUp) {
  // The first start in the process (here or in an earlier test) sets the
  // families up at most once; every later call is silent.
  std::string console = later_makers_console_of([] { DRU_start_library(1); });
  EXPECT_LE(later_makers_count(console, "Need to overload selector: DRU_set_up_family:"), 3) << console;
  for (int i = 0; i < 2; ++i) {
    console = later_makers_console_of([] { DRU_start_library(1); });
    EXPECT_EQ(console, "");
  }
}

}  // namespace later_makers_test
