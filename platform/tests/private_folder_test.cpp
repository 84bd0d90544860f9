#include "platform/files/zqp_private_folder.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

TEST(PrivateFolder, IsTheUsersOnlyAndRefusesLinksInItsPlace) {
  ZQ_Temporary_Folder temporary("zqp-private");
  const char *base = temporary.path().c_str();
  setenv("TMPDIR", base, 1);
  std::string folder = ZQP_private_temporary_folder();
  ASSERT_FALSE(folder.empty());
  struct stat st;
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::string file = folder + "/contents";
  EXPECT_TRUE(ZQP_ensure_private_file(file));
  EXPECT_TRUE(ZQP_ensure_private_file(file));  // already there: still fine
  std::string link = folder + "/planted";
  ASSERT_EQ(symlink("/etc/passwd", link.c_str()), 0);
  EXPECT_FALSE(ZQP_ensure_private_file(link));

  // A link planted where the folder goes is refused, not followed.
  unlink(link.c_str());
  unlink(file.c_str());
  rmdir(folder.c_str());
  ASSERT_EQ(symlink(base, folder.c_str()), 0);
  EXPECT_EQ(ZQP_private_temporary_folder(), "");
  unlink(folder.c_str());
  unsetenv("TMPDIR");
}

// A program's own folder: made 0700 with its missing parents, tightened
// when an earlier run left it open, never a link or another user's; an
// open file of the user's is tightened to a mode, never loosened.
TEST(PrivateFolder, MadeOrTightenedToTheUsersOwn) {
  ZQ_Temporary_Folder temporary("zqp-private-made");
  auto mode_of = [](const std::string &path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 07777u;
  };
  const std::string deep = temporary.path() + "/a/b/c";
  ASSERT_TRUE(ZQP_make_private_folder(deep + "/"));
  EXPECT_EQ(mode_of(temporary.path() + "/a"), 0700u);
  EXPECT_EQ(mode_of(deep), 0700u);
  ASSERT_EQ(chmod(deep.c_str(), 0755), 0);
  EXPECT_TRUE(ZQP_make_private_folder(deep));
  EXPECT_EQ(mode_of(deep), 0700u);
  // Stricter stays stricter.
  ASSERT_EQ(chmod(deep.c_str(), 0500), 0);
  EXPECT_TRUE(ZQP_make_private_folder(deep));
  EXPECT_EQ(mode_of(deep), 0500u);
  ASSERT_EQ(chmod(deep.c_str(), 0700), 0);
  // A link in the folder's place is refused and what it leads to left alone.
  const std::string link = temporary.path() + "/linked";
  ASSERT_EQ(symlink(deep.c_str(), link.c_str()), 0);
  ASSERT_EQ(chmod(deep.c_str(), 0755), 0);
  EXPECT_FALSE(ZQP_make_private_folder(link));
  EXPECT_EQ(mode_of(deep), 0755u);
  // A file's mode, through its descriptor.
  const std::string file = deep + "/file";
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(fchmod(fd, 0664), 0);
  EXPECT_TRUE(ZQP_tighten_descriptor(fd, 0600));
  EXPECT_EQ(mode_of(file), 0600u);
  close(fd);
  EXPECT_FALSE(ZQP_tighten_descriptor(-1, 0600));
  // Another user's folder is refused (the tests may run as root).
  if (geteuid() == 0) {
    const std::string theirs = temporary.path() + "/theirs";
    ASSERT_EQ(mkdir(theirs.c_str(), 0755), 0);
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(ZQP_make_private_folder(theirs));
    EXPECT_EQ(mode_of(theirs), 0755u);
  }
}
