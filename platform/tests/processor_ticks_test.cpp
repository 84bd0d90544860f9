/*
 * Feeds the tick reader small stat texts in place of the system's own and checks how columns are
 * folded, what count comes back and how failures are told apart. The path the reader uses is
 * shared state, so each test sets or resets it before reading. The last test compares the real
 * file with the processor count from sysconf.
 */
#include "platform/cpu/zqp_processor_ticks.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Points the reader at a fixture while it lives.
struct Stat_Fixture {
  // Must stay ahead of path, whose initialiser uses it; members are built in the order they are
  // declared.
  ZQ_Temporary_Folder folder{"zq_cpu"};
  std::string path = folder.file("stat");
  explicit Stat_Fixture(const std::string &text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the reader is pointed at it.
    std::ofstream(path) << text;
    ZQP_set_processor_stat_path(path.c_str());
  }
  ~Stat_Fixture() { ZQP_set_processor_stat_path(nullptr); }
};

}  // namespace

TEST(ProcessorTicks, ProcessorLinesFoldIrqIntoSystemAndIowaitIntoIdle) {
  Stat_Fixture fixture(
      "cpu  100 2 30 400 5 6 7 0 0 0\n"
      "cpu0 10 1 20 300 4 2 3 0 0 0\n"
      "cpu1 7 0 5 9\n"
      "intr 12345 0 0\n"
      "cpufreq 1\n");
  std::vector<ZQP_Processor_Ticks> ticks(4);
  int32_t fields = 0;
  // Two, because neither the total line "cpu" nor "cpufreq" counts as a processor.
  ASSERT_EQ(ZQP_read_processor_ticks(ticks.data(), 4, &fields), 2);
  EXPECT_EQ(ticks[0].user, 10u);
  EXPECT_EQ(ticks[0].nice, 1u);
  EXPECT_EQ(ticks[0].system, 25u);  // 20 + irq 2 + softirq 3
  EXPECT_EQ(ticks[0].idle, 304u);   // 300 + iowait 4
  EXPECT_EQ(ticks[1].system, 5u);
  EXPECT_EQ(ticks[1].idle, 9u);
  // Counting only, and a buffer smaller than the machine.
  EXPECT_EQ(ZQP_read_processor_ticks(nullptr, 0, nullptr), 2);
  // The result is still the full count when only one entry fits, so a caller can tell that its
  // buffer was short.
  EXPECT_EQ(ZQP_read_processor_ticks(ticks.data(), 1, nullptr), 2);
}

TEST(ProcessorTicks, ShortLinesAndMissingFilesAreFailuresNotZeros) {
  {
    Stat_Fixture fixture("cpu0 1 2 3 4\ncpu1 1 2 3\n");
    int32_t fields = 0;
    // The second line has three values where four are needed; fields reports how many were found.
    EXPECT_EQ(ZQP_read_processor_ticks(nullptr, 0, &fields), -2);
    EXPECT_EQ(fields, 3);
  }
  ZQ_Temporary_Folder folder{"zq_cpu"};
  ZQP_set_processor_stat_path(folder.file("absent").c_str());
  errno = 0;
  EXPECT_EQ(ZQP_read_processor_ticks(nullptr, 0, nullptr), -1);
  EXPECT_EQ(errno, ENOENT);
  ZQP_set_processor_stat_path("");
  EXPECT_STREQ(ZQP_processor_stat_path(), "/proc/stat");
}

TEST(ProcessorTicks, TheRealFileCountsTheConfiguredProcessors) {
  ZQP_set_processor_stat_path(nullptr);
  int32_t n = ZQP_read_processor_ticks(nullptr, 0, nullptr);
  if (n == -1) GTEST_SKIP() << "no /proc/stat";
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  // Offline processors have no line; hot-plugged ones may appear later.
  EXPECT_GE(n, 1);
  EXPECT_EQ(n, online);
}
