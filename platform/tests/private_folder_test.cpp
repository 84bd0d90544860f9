#include "platform/files/zqp_private_folder.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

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
