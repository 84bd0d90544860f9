/*
 * Checks the path rules from plain text up to a real directory tree. Two tables cover text alone:
 * which strings count as one name, and how a relative path is normalised or refused. The last test
 * builds a temporary root with links in it, because whether a link leaves the root can only be
 * seen on disk.
 */
#include "platform/files/zqp_confine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

TEST(Confine, SingleNames) {
  struct Case {
    // A std::string with an explicit length keeps the zero byte in "a\0b"; a plain C string would
    // end at "a" and be accepted.
    std::string name;
    bool accepted;
  } cases[] = {
      {"alice", true},  {"..notes", true}, {"a.b", true},  {"", false},   {".", false},
      {"..", false},    {"a/b", false},    {"a\\b", false}, {std::string("a\0b", 3), false},
  };
  for (const Case &c : cases) EXPECT_EQ(ZQP_is_single_name(c.name), c.accepted) << c.name;
}

// Dots count only as a whole component: "..notes/x" passes and "./a/./b/" becomes "a/b", while
// "a/../../x" climbs above its start and is refused.
TEST(Confine, RelativePathsStayBelowTheirRoot) {
  struct Case {
    std::string relative;
    bool accepted;
    const char *normal;
  } cases[] = {
      {"pages/page_1.zqidefinition", true, "pages/page_1.zqidefinition"},
      {"./a/./b/", true, "a/b"},
      {"a//b", true, "a/b"},
      {"..notes/x", true, "..notes/x"},
      {"../x", false, ""},
      {"a/../../x", false, ""},
      {"/etc/passwd", false, ""},
      {"~/x", false, ""},
      {std::string("a\0b", 3), false, ""},
      {".", false, ""},
  };
  for (const Case &c : cases) {
    std::string normal;
    EXPECT_EQ(ZQP_normalise_relative_path(c.relative, &normal), c.accepted) << c.relative;
    // Refused paths must leave the result empty as well as return false.
    EXPECT_EQ(normal, c.normal) << c.relative;
  }
}

TEST(Confine, LinksThatLeaveTheRootAreRefused) {
  char base[] = "/tmp/zqp-confine-XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  std::string root = std::string(base) + "/root";
  ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((root + "/inside").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/etc", (root + "/out").c_str()), 0);
  // A relative target is resolved from the link's own folder, so this one stays inside the root.
  ASSERT_EQ(symlink("inside", (root + "/in").c_str()), 0);
  std::string joined;
  EXPECT_TRUE(ZQP_confined_path(root, "in/new.txt", &joined));
  // The result keeps the link's name rather than the folder it leads to.
  EXPECT_EQ(joined, root + "/in/new.txt");
  EXPECT_FALSE(ZQP_confined_path(root, "out/passwd", &joined));
  // `joined` still held the earlier path, so this shows that a refusal clears it.
  EXPECT_EQ(joined, "");
  EXPECT_TRUE(ZQP_confined_path(root, "not/yet/there", &joined));
  // Links and inner folders go first, since rmdir takes only empty folders; unlink removes the
  // link, not its target.
  unlink((root + "/out").c_str());
  unlink((root + "/in").c_str());
  rmdir((root + "/inside").c_str());
  rmdir(root.c_str());
  rmdir(base);
}
