#include "platform/loader/zqp_optional_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/zqp_system_log.h"

namespace optional_library_test {

std::vector<std::string> logged;
void log_line(const char *line) { logged.emplace_back(line); }

struct Cosine {
  double (*cos)(double) = nullptr;
};

TEST(OptionalLibrary, MissingLibraryOrFunctionIsReportedByNameAndEveryCallGetsTheSameReport) {
  struct Case {
    const char *soname;
    const char *function;
    const char *expected;
  };
  const Case cases[] = {
      {"libquorvel-absent.so.0", "cos",
       "Test drawing is not available: the library libquorvel-absent.so.0 could not be loaded"},
      {"libm.so.6", "quorvel_absent_function",
       "Test drawing is not available: the library libm.so.6 lacks quorvel_absent_function."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.soname);
    ZQP_Optional_Library library("Test drawing", c.soname);
    logged.clear();
    ZQP_set_system_log_sink(log_line);
    int binds = 0;
    Cosine table;
    std::string first, second;
    const bool loaded = library.load(
        [&](ZQP_Optional_Library &found) {
          ++binds;
          found.bind_function(c.function, table.cos);
        },
        &first);
    const bool again = library.load([&](ZQP_Optional_Library &) { ++binds; }, &second);
    ZQP_set_system_log_sink(nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(again);
    EXPECT_EQ(first.rfind(c.expected, 0), 0u) << first;
    EXPECT_EQ(second, first);
    EXPECT_LE(binds, 1);
    // The report reaches the system log once, not once per call.
    EXPECT_EQ(logged, std::vector<std::string>{first});
  }
}

TEST(OptionalLibrary, LoadsOnceUnderConcurrentFirstUseAndCallsThroughTheTypedTable) {
  ZQP_Optional_Library library("Test maths", "libm.so.6");
  Cosine table;
  std::atomic<int> binds{0}, loaded{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      std::string error;
      if (library.load(
              [&](ZQP_Optional_Library &found) {
                ++binds;
                found.bind_function("cos", table.cos);
              },
              &error))
        ++loaded;
    });
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(binds.load(), 1);
  EXPECT_EQ(loaded.load(), 8);
  ASSERT_NE(table.cos, nullptr);
  EXPECT_EQ(table.cos(0.0), 1.0);
  EXPECT_EQ(table.cos(3.141592653589793), -1.0);
}

}  // namespace optional_library_test
