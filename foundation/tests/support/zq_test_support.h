// Small helpers shared by the test programs.
#pragma once

// Tests hold their objects with ZQ_Ref.
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Runs `body` in a fresh process of this test program that runs only the
// current test (GoogleTest's thread-safe death-test child): for tests of
// what a process does once (tables filled by the first user, hooks that
// run once), which must not depend on what earlier tests of the same
// program did. The child's failures fail the test.
template <class F>
void ZQ_run_in_fresh_process(F body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// What a block writes on standard output / standard error.
template <class F>
std::string stdout_of(F block) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  block();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

template <class F>
std::string stderr_of(F block) {
  std::fflush(stderr);
  testing::internal::CaptureStderr();
  block();
  std::fflush(stderr);
  return testing::internal::GetCapturedStderr();
}

// A fresh private folder under /tmp for one test (not under $TMPDIR, which
// tests point elsewhere), removed with everything in it (read-only parts
// included) when the object ends.
class ZQ_Temporary_Folder {
 public:
  explicit ZQ_Temporary_Folder(const char *prefix = "zq_test") {
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "no temporary folder for " << prefix;
  }
  ~ZQ_Temporary_Folder() {
    if (path_.empty()) return;
    std::error_code error;
    // Read-only folders a test left behind become removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_directory(error) && !it->is_symlink(error))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(path_, error);
  }
  ZQ_Temporary_Folder(const ZQ_Temporary_Folder &) = delete;
  ZQ_Temporary_Folder &operator=(const ZQ_Temporary_Folder &) = delete;

  const std::string &path() const { return path_; }
  // The path of a name inside the folder.
  std::string file(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
