/*
 * Checks how many processors the process may use, as limited by a control group's quota and by the
 * affinity mask. The quota test builds small group trees in a temporary folder and passes in the
 * group line as text, so it depends on no real group. The affinity test works on the running
 * thread instead: it saves the mask, narrows it, counts and restores it before checking the
 * result.
 */
#include "platform/cpu/zqp_usable_processors.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A control-group tree with the given "cpu.max" texts (a group path, from
// the root, and its file's text).
struct Cgroup_Fixture {
  ZQ_Temporary_Folder folder{"zq_cgroup"};
  // The group path is joined straight to the folder, so an empty one puts the file at the root of
  // the tree.
  void quota(const std::string &group, const std::string &text) {
    const std::string where = folder.path() + group;
    std::filesystem::create_directories(where);
    std::ofstream(where + "/cpu.max") << text;
  }
};

}  // namespace

TEST(UsableProcessors, TheSmallestQuotaOfTheGroupAndItsParentsCountsInWholeProcessors) {
  struct Case {
    const char *name;
    std::string group_line;
    std::vector<std::pair<std::string, std::string>> files;
    // 0 stands for no quota found. Otherwise it is quota over period, rounded up: 150000 / 100000
    // = 1.5 gives 2, and 0.01 gives 1.
    uint32_t quota;
  } cases[] = {
      {"no file", "0::/a/b\n", {}, 0},
      {"max", "0::/a\n", {{"/a", "max 100000\n"}}, 0},
      {"two processors", "0::/a\n", {{"/a", "200000 100000\n"}}, 2},
      {"a part rounds up", "0::/a\n", {{"/a", "150000 100000\n"}}, 2},
      {"less than one is one", "0::/a\n", {{"/a", "1000 100000\n"}}, 1},
      {"a parent's smaller quota", "0::/a/b\n", {{"/a", "300000 100000\n"}, {"/a/b", "max 100000\n"}}, 3},
      {"the child's smaller quota", "0::/a/b\n", {{"/a", "800000 100000\n"}, {"/a/b", "400000 100000\n"}}, 4},
      {"the root group", "0::/\n", {{"", "500000 100000\n"}}, 5},
      {"v1 lines only", "4:cpu,cpuacct:/a\n", {{"/a", "200000 100000\n"}}, 0},
      {"v2 line after v1 lines", "4:cpu:/x\n0::/a\n", {{"/a", "200000 100000\n"}}, 2},
      {"not a number", "0::/a\n", {{"/a", "lots 100000\n"}}, 0},
      {"no period", "0::/a\n", {{"/a", "200000 0\n"}}, 0},
      {"a group that climbs out", "0::/../a\n", {{"/a", "200000 100000\n"}}, 0},
  };
  for (const Case &c : cases) {
    // A new tree for each case, so no quota file from an earlier one is found.
    Cgroup_Fixture fixture;
    for (const auto &[group, text] : c.files) fixture.quota(group, text);
    EXPECT_EQ(ZQP_cgroup_processor_quota(fixture.folder.path(), c.group_line), c.quota) << c.name;
  }
}

TEST(UsableProcessors, TheCountFollowsTheAffinityMask) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const uint32_t all = ZQP_usable_processor_count();
  EXPECT_GE(all, 1u);
  // An upper bound and not an equality, because a quota may lower the count further.
  EXPECT_LE(all, uint32_t(CPU_COUNT(&saved)));
  // The process pinned to its first allowed processor counts one.
  int first = 0;
  while (first < CPU_SETSIZE && !CPU_ISSET(first, &saved)) ++first;
  ASSERT_LT(first, CPU_SETSIZE);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  // The mask is the calling thread's; the count reads the same thread's.
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const uint32_t pinned = ZQP_usable_processor_count();
  // Restored before the check, so the tests that follow run on all their processors whatever the
  // outcome.
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(pinned, 1u);
}
