/*
 * Checks on a real file system that names, paths, folder entries and folder trees are held inside
 * a root folder. The fixture lays out a root with one file in it and a second file beside it, so a
 * path that escapes has something real to reach. Tests add links, FIFOs and missing names, then
 * compare the answers: a path or an empty string, a descriptor or a negative number, a reason for
 * refusal or an empty string.
 */
#include "foundation/files/kof_path_confinement.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

TEST(Path_Confinement, SingleNames) {
  // Dots are refused only as the whole name: "..notes" starts with two and is still an ordinary
  // name.
  for (const char *good : {"a", "..notes", "book.zqibook", "x y"}) EXPECT_TRUE(KOF_is_confined_name(good)) << good;
  // The length 3 keeps the NUL inside the string; built from the bare literal it would stop at
  // "a", a name accepted above.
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
  // A trailing slash on the root, doubled slashes and "." components all drop out of the answer.
  EXPECT_EQ(KOF_confined_path(root_ + "/", "./data//./in.txt"), root_ + "/data/in.txt");
  EXPECT_EQ(KOF_confined_path(root_, "data/new.txt"), root_ + "/data/new.txt");
  // Every component after the first missing one is kept.
  EXPECT_EQ(KOF_confined_path(root_, "data/not/yet/there.txt"), root_ + "/data/not/yet/there.txt");
  // "data/../../secret.txt" climbs from data to the root and then to base_. "." and the empty
  // string name nothing below the root. The length 12 keeps the NUL and the ".txt" after it.
  for (std::string bad : {std::string("../secret.txt"), std::string("data/../../secret.txt"),
                          std::string("/etc/passwd"), std::string("~/x"), std::string("."), std::string(""),
                          std::string("data/in\0.txt", 12)})
    EXPECT_EQ(KOF_confined_path(root_, bad), "") << bad;
  // Missing components are allowed below the root, but the root itself must exist.
  EXPECT_EQ(KOF_confined_path(base_ + "/missing", "a"), "");
}

TEST_F(Confined_Root, LinksLeadingOutAreRefused) {
  ASSERT_EQ(symlink((base_ + "/secret.txt").c_str(), (root_ + "/data/out.txt").c_str()), 0);
  ASSERT_EQ(symlink(base_.c_str(), (root_ + "/up").c_str()), 0);
  // The target does not exist, yet the link still points outside, so a file created through it
  // would land there.
  ASSERT_EQ(symlink((base_ + "/gone").c_str(), (root_ + "/dangling").c_str()), 0);
  ASSERT_EQ(symlink((root_ + "/data/in.txt").c_str(), (root_ + "/inner").c_str()), 0);
  EXPECT_EQ(KOF_confined_path(root_, "data/out.txt"), "");
  EXPECT_EQ(KOF_confined_path(root_, "up/secret.txt"), "");
  EXPECT_EQ(KOF_confined_path(root_, "dangling"), "");
  // The answer keeps the link's own name and does not replace it with data/in.txt.
  EXPECT_EQ(KOF_confined_path(root_, "inner"), root_ + "/inner");
}

// A folder entry is one only when it is a folder itself: a link to a
// folder, inside the root or out of it, is not, nor is a file or a name
// that is not a single name.
TEST_F(Confined_Root, AFolderEntryIsAFolderItselfNeverALink) {
  ASSERT_EQ(symlink((root_ + "/data").c_str(), (root_ + "/inner_link").c_str()), 0);
  ASSERT_EQ(symlink(base_.c_str(), (root_ + "/outer_link").c_str()), 0);
  struct Case {
    const char *name;
    bool folder;
  } cases[] = {{"data", true},          {"inner_link", false}, {"outer_link", false}, {"data/in.txt", false},
               {"missing", false},      {"..", false},         {"", false}};
  for (const Case &c : cases) {
    EXPECT_EQ(KOF_confined_folder_entry(root_, c.name), c.folder ? root_ + "/" + c.name : std::string()) << c.name;
    const int fd = KOF_open_confined_folder(root_, c.name);
    EXPECT_EQ(fd >= 0, c.folder) << c.name;
    if (fd >= 0) close(fd);
  }
  EXPECT_EQ(KOF_confined_folder_entry(root_ + "/", "data"), root_ + "/data");
  // Refused as no folder (a link is not followed to see what it leads to).
  EXPECT_LT(KOF_open_confined_folder(root_, "inner_link"), 0);
  EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
}

// Only a regular file is opened for reading, and a FIFO (whose opening
// would wait for a writer) is refused at once, as are folders, devices
// and sockets, and links to any of them.
TEST_F(Confined_Root, OnlyRegularFilesAreOpenedForReadingAndNothingWaits) {
  // Nothing opens this FIFO for writing, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo((root_ + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink((root_ + "/fifo").c_str(), (root_ + "/to_fifo").c_str()), 0);
  // Links are followed here, unlike for folder entries, and the target's kind decides: to_file
  // opens and to_fifo does not.
  ASSERT_EQ(symlink((root_ + "/data/in.txt").c_str(), (root_ + "/to_file").c_str()), 0);
  struct Case {
    std::string path;
    bool opens;
  } cases[] = {{root_ + "/data/in.txt", true}, {root_ + "/to_file", true}, {root_ + "/fifo", false},
               {root_ + "/to_fifo", false},   {root_ + "/data", false},    {"/dev/null", false},
               {root_ + "/missing", false},   {"", false}};
  for (const Case &c : cases) {
    const int fd = KOF_open_regular_file_for_reading(c.path);
    EXPECT_EQ(fd >= 0, c.opens) << c.path;
    if (fd < 0) continue;
    char byte = 0;
    EXPECT_EQ(read(fd, &byte, 1), 1) << c.path;
    EXPECT_EQ(byte, 'x');
    // The open must not wait on a FIFO, but the descriptor handed out has to be in blocking mode.
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads block again";
    // The descriptor closes on exec, so a program started later does not inherit it.
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
  }
}

// A folder tree is fit to read when it holds only regular files, folders
// and links that stay inside to such entries; the first other entry is
// named with its reason.
TEST_F(Confined_Root, AFolderTreeHoldingAFifoOrALinkOutIsRefusedNamingTheEntry) {
  EXPECT_EQ(KOF_folder_tree_refusal(root_), "");
  ASSERT_EQ(symlink((root_ + "/data/in.txt").c_str(), (root_ + "/inner").c_str()), 0);
  ASSERT_EQ(symlink((root_ + "/data").c_str(), (root_ + "/inner_folder").c_str()), 0);
  EXPECT_EQ(KOF_folder_tree_refusal(root_), "") << "links that stay inside";
  EXPECT_EQ(KOF_folder_tree_refusal(root_ + "/data/in.txt"), "") << "a regular file alone";
  // spoil adds what must be refused, mend takes it away again, and refusal is text expected
  // somewhere in the answer.
  struct Case {
    std::function<void()> spoil;
    std::function<void()> mend;
    std::string refusal;
  } cases[] = {
      {[&] { EXPECT_EQ(mkfifo((root_ + "/data/fifo").c_str(), 0600), 0); }, [&] { EXPECT_EQ(unlink((root_ + "/data/fifo").c_str()), 0); },
       "data/fifo: not a regular file"},
      {[&] { EXPECT_EQ(symlink((base_ + "/secret.txt").c_str(), (root_ + "/data/out").c_str()), 0); },
       [&] { EXPECT_EQ(unlink((root_ + "/data/out").c_str()), 0); }, "data/out: link leads outside the folder"},
      {[&] { EXPECT_EQ(symlink(base_.c_str(), (root_ + "/up").c_str()), 0); }, [&] { EXPECT_EQ(unlink((root_ + "/up").c_str()), 0); },
       "up: link leads outside the folder"},
      {[&] { EXPECT_EQ(symlink((base_ + "/gone").c_str(), (root_ + "/dangling").c_str()), 0); },
       [&] { EXPECT_EQ(unlink((root_ + "/dangling").c_str()), 0); }, "dangling: link leads outside the folder"},
      {[&] {
         // Both the FIFO and the link to it offend, and either may be met first, so this case
         // expects the reason alone, without an entry name.
         EXPECT_EQ(mkfifo((root_ + "/fifo").c_str(), 0600), 0);
         EXPECT_EQ(symlink((root_ + "/fifo").c_str(), (root_ + "/data/to_fifo").c_str()), 0);
       },
       [&] {
         EXPECT_EQ(unlink((root_ + "/data/to_fifo").c_str()), 0);
         EXPECT_EQ(unlink((root_ + "/fifo").c_str()), 0);
       },
       "not a regular file"},
  };
  for (const Case &c : cases) {
    c.spoil();
    const std::string refusal = KOF_folder_tree_refusal(root_);
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal << " / " << c.refusal;
    c.mend();
    // A tree that passes again shows that the spoiled entry was the cause and lets the next case
    // start from a good tree.
    EXPECT_EQ(KOF_folder_tree_refusal(root_), "") << c.refusal;
  }
  EXPECT_NE(KOF_folder_tree_refusal(base_ + "/missing"), "");
  // The tree holds data, in.txt and two links by now, which is more than the limit of 1.
  EXPECT_NE(KOF_folder_tree_refusal(root_, 1), "") << "more entries than allowed";
}

}  // namespace
