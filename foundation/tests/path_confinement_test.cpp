#include "foundation/files/kof_path_confinement.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

TEST(Path_Confinement, SingleNames) {
  for (const char *good : {"a", "..notes", "book.zqibook", "x y"}) EXPECT_TRUE(KOF_is_confined_name(good)) << good;
  for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                          std::string("a\\b"), std::string("a\0b", 3), std::string("a\nb"), std::string("a\rb"),
                          std::string("a\tb"), std::string("\x7f")})
    EXPECT_FALSE(KOF_is_confined_name(bad)) << bad;
}

class Confined_Root : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = folder_.path();
    root_ = base_ + "/root";
    mkdir(root_.c_str(), 0700);
    mkdir((root_ + "/data").c_str(), 0700);
    std::ofstream(root_ + "/data/in.txt") << "x";
    std::ofstream(base_ + "/secret.txt") << "s";
  }
  ZQ_Temporary_Folder folder_{"kof_confine"};
  std::string base_, root_;
};

TEST_F(Confined_Root, ControlCharactersInTargetsAreRefused) {
  for (const char *bad : {"data/in\n.txt", "da\rta/in.txt", "data\t/x"})
    EXPECT_EQ(KOF_confined_path(root_, bad), "") << bad;
  EXPECT_EQ(KOF_confined_path(root_, "data/in.txt"), root_ + "/data/in.txt");
}

TEST_F(Confined_Root, RelativeTargetsStayInside) {
  EXPECT_EQ(KOF_confined_path(root_, "data/in.txt"), root_ + "/data/in.txt");
  EXPECT_EQ(KOF_confined_path(root_ + "/", "./data//./in.txt"), root_ + "/data/in.txt");
  EXPECT_EQ(KOF_confined_path(root_, "data/new.txt"), root_ + "/data/new.txt");
  // Every component after the first missing one is kept.
  EXPECT_EQ(KOF_confined_path(root_, "data/not/yet/there.txt"), root_ + "/data/not/yet/there.txt");
  for (std::string bad : {std::string("../secret.txt"), std::string("data/../../secret.txt"),
                          std::string("/etc/passwd"), std::string("~/x"), std::string("."), std::string(""),
                          std::string("data/in\0.txt", 12)})
    EXPECT_EQ(KOF_confined_path(root_, bad), "") << bad;
  EXPECT_EQ(KOF_confined_path(base_ + "/missing", "a"), "");
}

TEST_F(Confined_Root, LinksLeadingOutAreRefused) {
  ASSERT_EQ(symlink((base_ + "/secret.txt").c_str(), (root_ + "/data/out.txt").c_str()), 0);
  ASSERT_EQ(symlink(base_.c_str(), (root_ + "/up").c_str()), 0);
  ASSERT_EQ(symlink((base_ + "/gone").c_str(), (root_ + "/dangling").c_str()), 0);
  ASSERT_EQ(symlink((root_ + "/data/in.txt").c_str(), (root_ + "/inner").c_str()), 0);
  EXPECT_EQ(KOF_confined_path(root_, "data/out.txt"), "");
  EXPECT_EQ(KOF_confined_path(root_, "up/secret.txt"), "");
  EXPECT_EQ(KOF_confined_path(root_, "dangling"), "");
  EXPECT_EQ(KOF_confined_path(root_, "inner"), root_ + "/inner");
}

}  // namespace
