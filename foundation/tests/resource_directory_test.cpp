#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_resource_directory.h"
#include "foundation/text/kof_aggregate_record.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

KOF_String *text(const std::string &t) { return KOF_String::KOF_string_from_text_encoding_type(t, 2); }

void write_file(const std::string &path, const std::string &contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string &path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> names_in(const std::string &folder) {
  std::vector<std::string> names;
  if (DIR *dir = opendir(folder.c_str())) {
    while (dirent *entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> list_names(KOF_String_List *list) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < list->length; ++i) names.push_back(list->elements[i]->KOF_utf8_value());
  std::sort(names.begin(), names.end());
  return names;
}

// A temporary folder holding "tree" (a.txt, .hidden, sub/b.txt) and
// "outside" (kept.txt), which the tree's links point at.
class Resource_Directory_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = folder_.path();
    tree_ = root_ + "/tree";
    outside_ = root_ + "/outside";
    ASSERT_EQ(mkdir(tree_.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree_ + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(outside_.c_str(), 0755), 0);
    write_file(tree_ + "/a.txt", "alpha");
    write_file(tree_ + "/.hidden", "secret");
    write_file(tree_ + "/sub/b.txt", "beta");
    write_file(outside_ + "/kept.txt", "keep me");
    directory_ = (new KOF_Resource_Directory)->KOF_init();
    directory_->reports_errors = 0;
  }
  void TearDown() override { ZQ_RELEASE(directory_); }
  ZQ_Temporary_Folder folder_{"zq_tree"};
  void point_at(const std::string &path) {
    directory_->set_KOF_path(text(path));
    directory_->KOF_refresh_attributes();
  }

  ZQ_Autorelease_Scope scope_;
  std::string root_, tree_, outside_;
  KOF_Resource_Directory *directory_ = nullptr;
};

TEST_F(Resource_Directory_Test, RemovalTakesTheTreeAndNothingALinkPointsAt) {
  ASSERT_EQ(symlink(outside_.c_str(), (tree_ + "/link_to_folder").c_str()), 0);
  ASSERT_EQ(symlink((outside_ + "/kept.txt").c_str(), (tree_ + "/sub/link_to_file").c_str()), 0);
  ASSERT_EQ(symlink("/nonexistent/target", (tree_ + "/dangling").c_str()), 0);
  point_at(tree_);
  EXPECT_EQ(directory_->KOF_remove(), 1);
  EXPECT_FALSE(exists(tree_));
  EXPECT_EQ(names_in(outside_), std::vector<std::string>{"kept.txt"});

  // A link named as the tree goes as a link.
  std::string link = root_ + "/link_tree";
  ASSERT_EQ(symlink(outside_.c_str(), link.c_str()), 0);
  point_at(link);
  EXPECT_EQ(directory_->KOF_remove(), 1);
  EXPECT_FALSE(exists(link));
  EXPECT_EQ(names_in(outside_), std::vector<std::string>{"kept.txt"});

  point_at(root_ + "/never_there");
  EXPECT_EQ(directory_->KOF_remove(), 0);
}

TEST_F(Resource_Directory_Test, CopyLeavesHiddenNamesOutAndCopiesLinksAsLinks) {
  ASSERT_EQ(symlink(outside_.c_str(), (tree_ + "/link_to_folder").c_str()), 0);
  point_at(tree_);
  directory_->includes_hidden = 0;
  std::string copy = root_ + "/copy";
  EXPECT_EQ(directory_->KOF_copy_directory_to(text(copy)), 1);
  EXPECT_EQ(names_in(copy), (std::vector<std::string>{"a.txt", "link_to_folder", "sub"}));
  EXPECT_EQ(names_in(copy + "/sub"), std::vector<std::string>{"b.txt"});
  struct stat info;
  ASSERT_EQ(lstat((copy + "/link_to_folder").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));

  directory_->includes_hidden = 1;
  directory_->recursive = 0;
  std::string flat = root_ + "/flat";
  EXPECT_EQ(directory_->KOF_copy_directory_to(text(flat)), 1);
  EXPECT_EQ(names_in(flat), (std::vector<std::string>{".hidden", "a.txt", "link_to_folder"}));

  // An existing destination keeps its mode while keeps details is on.
  std::string existing = root_ + "/existing";
  ASSERT_EQ(mkdir(existing.c_str(), 0751), 0);
  chmod(existing.c_str(), 0751);
  EXPECT_EQ(directory_->KOF_copy_directory_to(text(existing)), 1);
  ASSERT_EQ(stat(existing.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0751u);
  EXPECT_TRUE(exists(existing + "/a.txt"));
}

TEST_F(Resource_Directory_Test, CopyIntoItsOwnTreeStopsAtTheDestination) {
  point_at(tree_);
  std::string inside = tree_ + "/sub/copy";
  EXPECT_EQ(directory_->KOF_copy_directory_to(text(inside)), 1);
  EXPECT_EQ(names_in(inside), (std::vector<std::string>{".hidden", "a.txt", "sub"}));
  EXPECT_EQ(names_in(inside + "/sub"), std::vector<std::string>{"b.txt"});
}

TEST_F(Resource_Directory_Test, CopyFailsWhenAnEntryCannotBeCopied) {
  // A pipe has no contents to copy; the rest of the tree is still copied.
  ASSERT_EQ(mkfifo((tree_ + "/sub/pipe").c_str(), 0600), 0);
  point_at(tree_);
  EXPECT_EQ(directory_->KOF_copy_directory_to(text(root_ + "/copy")), 0);
  EXPECT_TRUE(exists(root_ + "/copy/sub/b.txt"));
  EXPECT_TRUE(exists(root_ + "/copy/a.txt"));
  EXPECT_FALSE(exists(root_ + "/copy/sub/pipe"));
}

TEST_F(Resource_Directory_Test, DeepDirectoryMakesEveryMissingLevel) {
  std::string deep = root_ + "/t/a/b";
  ASSERT_EQ(mkdir((root_ + "/t").c_str(), 0755), 0);
  EXPECT_EQ(directory_->KOF_create_deep_directory(text(deep)), 1u);
  struct stat info;
  ASSERT_EQ(stat(deep.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(directory_->KOF_create_deep_directory(text(deep)), 2u);
  EXPECT_EQ(directory_->KOF_create_deep_directory(text("relative/path")), 0u);
  EXPECT_EQ(directory_->KOF_create_deep_directory(text("/" + std::string(1100, 'x'))), 0u);
}

TEST_F(Resource_Directory_Test, ListingGivesNamesAndAChildPerSubfolder) {
  point_at(tree_);
  auto *record = (new KOF_Aggregate_Record)->KOF_init_with_name(text(tree_));
  directory_->KOF_list_entries_of_type_into(1, record);
  EXPECT_EQ(list_names(record->get_KOF_list()), (std::vector<std::string>{".hidden", "a.txt"}));
  ASSERT_EQ(record->get_KOF_children()->length, 1u);
  auto *child = static_cast<KOF_Aggregate_Record *>(record->get_KOF_children()->elements[0]);
  EXPECT_EQ(child->get_KOF_path()->KOF_utf8_value(), tree_ + "/sub");
  EXPECT_EQ(list_names(child->get_KOF_list()), std::vector<std::string>{"b.txt"});
  record->KOF_release();

  // Directories as the type: named, not descended into.
  record = (new KOF_Aggregate_Record)->KOF_init();
  directory_->KOF_list_entries_of_type_into(3, record);
  EXPECT_EQ(list_names(record->get_KOF_list()), std::vector<std::string>{"sub"});
  EXPECT_EQ(record->get_KOF_children()->length, 0u);
  record->KOF_release();
}

TEST_F(Resource_Directory_Test, AccessTestFailsOnOneUnreadableFile) {
  point_at(tree_);
  EXPECT_EQ(directory_->KOF_may_execute_write_read(1, 0, 1), 1);
  chmod((tree_ + "/sub/b.txt").c_str(), 0200);
  point_at(tree_);
  EXPECT_EQ(directory_->KOF_may_execute_write_read(1, 0, 1), 0);
  EXPECT_EQ(directory_->KOF_may_execute_write_read(1, 1, 0), 1);
  directory_->recursive = 0;
  EXPECT_EQ(directory_->KOF_may_execute_write_read(1, 0, 1), 1);
}

TEST_F(Resource_Directory_Test, PermissionsWalkReappliesAndLeavesLinkTargetsAlone) {
  ASSERT_EQ(symlink((outside_ + "/kept.txt").c_str(), (tree_ + "/link_to_file").c_str()), 0);
  chmod((outside_ + "/kept.txt").c_str(), 0604);
  point_at(tree_);
  directory_->owner_execute = 1;
  directory_->group_read = directory_->group_execute = 0;
  directory_->other_read = directory_->other_execute = 0;
  EXPECT_EQ(directory_->KOF_apply_permissions_and_owner(), 1);
  struct stat info;
  ASSERT_EQ(stat(tree_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((outside_ + "/kept.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
  point_at(root_ + "/never_there");
  EXPECT_EQ(directory_->KOF_apply_permissions_and_owner(), 0);
}

// The resources path is read once per process: each case runs in a child.
int resources_path_in_child(const std::string &config, const char *preference) {
  pid_t child = fork();
  if (child == 0) {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", (config + "/data").c_str(), 1);
    zq_defaults::forget_all();
    if (preference) {
      KOF_Preferences::get_KOF_suite_preferences()->KOF_set_string_for_key(text(preference),
                                                                           text("KOF_path_for_resources"));
    }
    KOF_String *path = KOF_Resource_Directory::get_KOF_resources_path();
    std::string expected = preference ? preference : config + "/data/Quorvel";
    bool ok = path->KOF_utf8_value() == expected && path == KOF_Resource_Directory::get_KOF_resources_path();
    // A later change of the preference is not read again.
    KOF_Preferences::get_KOF_suite_preferences()->KOF_set_string_for_key(text("/elsewhere"),
                                                                         text("KOF_path_for_resources"));
    ok = ok && KOF_Resource_Directory::get_KOF_resources_path()->KOF_utf8_value() == expected;
    zq_defaults::forget_all();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(Resource_Directory_Test, ResourcesPathComesFromTheSuitePreference) {
  EXPECT_EQ(resources_path_in_child(root_ + "/config", nullptr), 0);
  EXPECT_EQ(resources_path_in_child(root_ + "/config", outside_.c_str()), 0);
}

TEST(Well_Known_Folders, MappedToTheUsersFolders) {
  KOF_String *temporary = KOF_Resource_Directory::get_KOF_temporary_directory_path();
  ASSERT_GT(temporary->length, 0u);
  EXPECT_EQ(temporary->characters[0], '/');
  EXPECT_EQ(temporary->characters[temporary->length - 1], '/');
  EXPECT_EQ(temporary, KOF_Resource_Directory::get_KOF_temporary_directory_path());
  KOF_String *home = KOF_Resource_Directory::get_KOF_home_directory_path();
  KOF_String *library = KOF_Resource_Directory::get_KOF_library_directory_path();
  EXPECT_EQ(library->KOF_utf8_value(), KOF_user_data_home_folder());
  EXPECT_EQ(home, KOF_Resource_Directory::get_KOF_home_directory_path());
}

}  // namespace

TEST_F(Resource_Directory_Test, CopyNeverFollowsALinkAtTheDestination) {
  point_at(tree_);
  directory_->includes_hidden = 0;
  struct Case {
    const char *what;
    std::string planted_link;  // in the destination, before the copy
    std::string link_target;   // outside the tree
    bool copies;               // the copy answers 1
  };
  const Case cases[] = {
      {"a file link", "a.txt", outside_ + "/kept.txt", true},
      {"a folder link", "sub", outside_, false},
      {"a dangling file link", "a.txt", outside_ + "/made.txt", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string copy = root_ + "/copy_" + std::to_string(&c - cases);
    ASSERT_EQ(mkdir(copy.c_str(), 0755), 0);
    ASSERT_EQ(symlink(c.link_target.c_str(), (copy + "/" + c.planted_link).c_str()), 0);
    EXPECT_EQ(directory_->KOF_copy_directory_to(text(copy)), c.copies ? 1 : 0);
    // Nothing outside the tree changed or appeared.
    EXPECT_EQ(read_file(outside_ + "/kept.txt"), "keep me");
    EXPECT_EQ(names_in(outside_), std::vector<std::string>{"kept.txt"});
    struct stat info;
    ASSERT_EQ(lstat((copy + "/a.txt").c_str(), &info), 0);
    if (c.planted_link == "a.txt") {
      EXPECT_TRUE(S_ISREG(info.st_mode));
      EXPECT_EQ(read_file(copy + "/a.txt"), "alpha");
    }
  }
  // A destination folder that is itself a link is refused.
  std::string linked = root_ + "/linked_destination";
  ASSERT_EQ(symlink(outside_.c_str(), linked.c_str()), 0);
  EXPECT_EQ(directory_->KOF_copy_directory_to(text(linked)), 0);
  EXPECT_EQ(names_in(outside_), std::vector<std::string>{"kept.txt"});
}
