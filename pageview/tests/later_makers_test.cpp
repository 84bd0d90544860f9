// The declared interfaces of the later maker families: an operation a
// family's class has not taken on yet sends the need-to-overload report and
// answers 0/nil, and the library's start-up runs the set-up of each family
// whose class is present.
#include "dru_test_makers.h"

#include "pageview/dru_library.h"
#include "pageview/later/dru_later_makers.h"
#include "pageview/statistics/dru_statistics_image_maker.h"

#include <gtest/gtest.h>

#include <functional>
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

TEST(Later_Makers, OperationsNotTakenOnReportTheNeedToOverload) {
  ZQ_Ref<DRU_Image_Maker> statistics_maker((new DRU_Statistics_Image_Maker)->KOF_init());
  auto *statistics = dynamic_cast<DRU_Statistics_Maker_Interface *>(statistics_maker.get());
  ASSERT_TRUE(statistics);
  struct Case {
    const char *selector, *class_name;
    std::function<uint64_t()> send;
  };
  const Case cases[] = {
      {"DRU_has_recording", "DRU_Statistics_Image_Maker", [&] { return uint64_t(statistics->DRU_has_recording()); }},
      {"DRU_set_up_family:", "DRU_Statistics_Image_Maker", [&] {
         statistics->DRU_set_up_family(1);
         return uint64_t(0);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.selector);
    uint64_t answer = 1;
    const std::string console = later_makers_console_of([&] { answer = c.send(); });
    EXPECT_EQ(answer, 0u);
    EXPECT_NE(console.find(std::string("Need to overload selector: ") + c.selector), std::string::npos) << console;
    EXPECT_NE(console.find(c.class_name), std::string::npos) << console;
  }
}

TEST(Later_Makers, TheLibraryStartUpRunsTheSetUpOfEachFamilyPresent) {
  // Mode 0 sets no family up.
  std::string console = later_makers_console_of([] { DRU_start_library(0); });
  EXPECT_EQ(later_makers_count(console, "Need to overload selector: DRU_set_up_family:"), 0) << console;
  // Statistics is present here and has not taken its set-up on yet: it is
  // asked once. The web and chart makers set themselves up with the library.
  console = later_makers_console_of([] { DRU_set_up_later_makers(1); });
  EXPECT_EQ(later_makers_count(console, "Need to overload selector: DRU_set_up_family:"), 1) << console;
  EXPECT_NE(console.find("DRU_Statistics_Image_Maker"), std::string::npos);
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
