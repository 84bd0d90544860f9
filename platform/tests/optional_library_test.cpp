/*
 * Exercises a loader that opens a shared library at run time and fills a table of typed function
 * pointers through a bind callback. The first two tests check that the outcome of load is settled
 * once: a failure is repeated word for word to later callers, and a success is shared by threads
 * that race for it. The last test opens nothing and looks instead at the link-time dependencies of
 * the built binary.
 */
#include "platform/loader/zqp_optional_library.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/images/zqp_images.h"
#include "platform/log/zqp_system_log.h"

namespace optional_library_test {

// The sink is passed as a plain function, which can capture nothing, so its lines collect here and
// are cleared for each case.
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
    // This callback binds nothing, so a fresh attempt on libm.so.6 could succeed; false shows that
    // the first failure is kept.
    const bool again = library.load([&](ZQP_Optional_Library &) { ++binds; }, &second);
    ZQP_set_system_log_sink(nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(again);
    EXPECT_EQ(first.rfind(c.expected, 0), 0u) << first;
    EXPECT_EQ(second, first);
    // The missing function is named only inside the callback, so that case needs one bind; a
    // library that never opened may have none.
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
  // The table is not atomic, so it is read only after every thread has been joined.
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(binds.load(), 1);
  EXPECT_EQ(loaded.load(), 8);
  ASSERT_NE(table.cos, nullptr);
  EXPECT_EQ(table.cos(0.0), 1.0);
  // Exact equality holds: the argument is off pi by about 1e-16, which moves the cosine by about
  // 1e-32, far below the spacing of doubles near 1.
  EXPECT_EQ(table.cos(3.141592653589793), -1.0);
}

// The libraries the layer opens on first use are not among those it is
// linked against, so a program that never uses them does not map them.
TEST(OptionalLibrary, NoneOfTheOptionalLibrariesIsLinked) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void *>(&ZQP_image_read), &info), 0);
  ASSERT_NE(info.dli_fname, nullptr);
  FILE *pipe = popen(("objdump -p '" + std::string(info.dli_fname) + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string headers;
  char chunk[4096];
  for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) headers.append(chunk, got);
  pclose(pipe);
  // Without a NEEDED entry the searches below would find nothing and pass without evidence, so the
  // test is skipped.
  if (headers.find("NEEDED") == std::string::npos) GTEST_SKIP() << "no objdump to read " << info.dli_fname;
  for (const char *optional : {"libpango", "libpoppler", "librsvg", "libcurl", "libssl", "libtiff", "libjpeg",
                               "libgif", "libsodium", "libglib"})
    EXPECT_EQ(headers.find(optional), std::string::npos) << optional << " is linked:\n" << headers;
}

}  // namespace optional_library_test
