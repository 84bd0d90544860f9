// The library's start-up: mode 0 sets nothing up, the first start in the
// process brings the classes a request or a preference names up, and every
// later start is silent.
#include "pageview/dru_library.h"

#include "foundation/core/zq_runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace library_start_test {

std::string console_of(const std::function<void()> &work) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  work();
  return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
}

TEST(LibraryStart, TheLibraryStartsOnceAndLaterStartsAreSilent) {
  EXPECT_EQ(console_of([] { DRU_start_library(0); }), "");
  // The first start (here or in an earlier test of the process) may speak;
  // afterwards the named classes are there.
  console_of([] { DRU_start_library(1); });
  for (const char *name : {"DRU_Page_View_Server", "DRU_Error_Image_Maker", "DRU_Web_Image_Maker",
                           "DRU_Web_User_Facility"})
    EXPECT_NE(KOF_class_from_name(name), nullptr) << name;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(console_of([] { DRU_start_library(1); }), "");
}

}  // namespace library_start_test
