// The chart tasks' root folder: default, chosen, reset, and folders that
// cannot be made.
#include "tasks/data/ex_root_directory_preferences.h"

#include "ex_test_support.h"
#include "foundation/files/kof_user_defaults.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

// Turns null into "<nil>", so a missing folder can be compared as text and shows up readably in a
// failure.
std::string ex_root_test_text(KOF_String *string) { return string ? KOF_text(string) : std::string("<nil>"); }

// Gives each test an empty library folder and no remembered choice. The defaults, the library
// folder and the shared preferences object belong to the process, so they are reset both before
// and after a test.
class Root_Directory_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    use_test_configuration_folder();
    forget_choice();
    ZQ_Ref<KOF_String> library(KOF_new_string(folder.file("Library")));
    EX_Root_Directory_Preferences::EX_set_library_directory(library.get());
    // Null drops the shared object. The next EX_shared() then makes a new one, which works with
    // the library folder set just above.
    EX_Root_Directory_Preferences::EX_set_shared(nullptr);
  }
  void TearDown() override {
    forget_choice();
    EX_Root_Directory_Preferences::EX_set_library_directory(nullptr);
    EX_Root_Directory_Preferences::EX_set_shared(nullptr);
  }
  // A choice is kept under two keys, a path and a bookmark. Both are removed so that neither can
  // bring the old folder back.
  static void forget_choice() {
    KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
    defaults->KOF_remove_object_for_key(str(EX_ROOT_DIRECTORY_DEFAULTS_KEY));
    defaults->KOF_remove_object_for_key(str(EX_ROOT_DIRECTORY_BOOKMARK_DEFAULTS_KEY));
  }
  // Reads the stored path straight from the defaults, past any preferences object. Null means that
  // no folder is chosen.
  static KOF_String *chosen() {
    return KOF_User_Defaults::get_KOF_standard_defaults()->KOF_string_for_key(str(EX_ROOT_DIRECTORY_DEFAULTS_KEY));
  }
  // Checks each subfolder twice, as the answered path and as a real directory on disk, because a
  // correct path alone would not show that the folder was made.
  void expect_root(EX_Root_Directory_Preferences *preferences, const std::string &root) {
    EXPECT_EQ(root, ex_root_test_text(preferences->EX_root_directory()));
    EXPECT_EQ(root + "/Data", ex_root_test_text(preferences->EX_root_data_directory()));
    EXPECT_EQ(root + "/Preferences", ex_root_test_text(preferences->EX_root_preferences_directory()));
    EXPECT_EQ(root + "/Skins", ex_root_test_text(preferences->EX_root_skins_directory()));
    EXPECT_EQ(root + "/Templates", ex_root_test_text(preferences->EX_root_templates_directory()));
    for (const char *name : {"Data", "Preferences", "Skins", "Templates"})
      EXPECT_TRUE(fs::is_directory(root + "/" + name)) << name;
  }
  ZQ_Temporary_Folder folder{"ex_root_directory"};
};

TEST_F(Root_Directory_Test, TheDefaultRootLiesInTheLibraryFolderWithItsFourSubfolders) {
  EX_Root_Directory_Preferences *shared = EX_Root_Directory_Preferences::EX_shared();
  ASSERT_NE(nullptr, shared);
  EXPECT_EQ(shared, EX_Root_Directory_Preferences::EX_shared());
  // The test makes neither Library nor the folders below it, so this also shows that the missing
  // parents are created.
  expect_root(shared, folder.file("Library/ZQI/Graph"));
  EXPECT_EQ(1, shared->EX_is_default_root_directory());
  // The data sets take their folder from the shared object.
  EXPECT_EQ(folder.file("Library/ZQI/Graph/Data"), ex_root_test_text(shared->EX_root_data_directory()));
}

TEST_F(Root_Directory_Test, AChosenFolderIsRememberedByPathAndNilReturnsToTheDefault) {
  ZQ_Ref<EX_Root_Directory_Preferences> preferences((new EX_Root_Directory_Preferences)->KOF_init());
  const std::string mine = folder.file("Mine");
  fs::create_directories(mine);
  preferences->EX_change_root_folder_to_url(str("file://" + mine + "/"));
  EXPECT_EQ(mine, ex_root_test_text(chosen()));
  expect_root(preferences.get(), mine);
  EXPECT_EQ(0, preferences->EX_is_default_root_directory());
  // The next launch (a new object) reads the choice back.
  ZQ_Ref<EX_Root_Directory_Preferences> next((new EX_Root_Directory_Preferences)->KOF_init());
  expect_root(next.get(), mine);
  EXPECT_EQ(0, next->EX_is_default_root_directory());
  // Nil, and any address that is not a file, forget the choice.
  for (KOF_String *reset : {static_cast<KOF_String *>(nullptr), str("http://example.invalid/folder"), str("relative/x")}) {
    // A plain absolute path is accepted as well as a file address. The choice is made again in
    // each round, so every reset value has something to forget.
    preferences->EX_change_root_folder_to_url(str(mine));
    ASSERT_EQ(mine, ex_root_test_text(chosen()));
    preferences->EX_change_root_folder_to_url(reset);
    EXPECT_EQ(nullptr, chosen());
    expect_root(preferences.get(), folder.file("Library/ZQI/Graph"));
    EXPECT_EQ(1, preferences->EX_is_default_root_directory());
  }
}

TEST_F(Root_Directory_Test, FoldersThatCannotBeMadeReadNil) {
  // No library folder: no default root, nothing made.
  EX_Root_Directory_Preferences::EX_set_library_directory(nullptr);
  ZQ_Ref<EX_Root_Directory_Preferences> none((new EX_Root_Directory_Preferences)->KOF_init());
  EXPECT_EQ(nullptr, none->EX_root_directory());
  EXPECT_EQ(nullptr, none->EX_root_data_directory());
  EXPECT_EQ(nullptr, none->EX_root_templates_directory());
  // The shared object is dropped so that EX_Data has to ask a new one, made while no library
  // folder is set.
  EX_Root_Directory_Preferences::EX_set_shared(nullptr);
  EXPECT_EQ(nullptr, EX_Data::EX_current_project_data_directory());

  // A chosen folder with a file and a link in the places of two
  // subfolders: those read nil, the others are made.
  const std::string mine = folder.file("Blocked");
  fs::create_directories(mine);
  fs::create_directories(folder.file("Elsewhere"));
  { FILE *file = fopen((mine + "/Data").c_str(), "w"); ASSERT_NE(nullptr, file); fclose(file); }
  // The link leads to an existing directory and still reads nil below: a subfolder has to be a
  // real directory inside the root.
  fs::create_directory_symlink(folder.file("Elsewhere"), mine + "/Skins");
  ZQ_Ref<EX_Root_Directory_Preferences> blocked((new EX_Root_Directory_Preferences)->KOF_init());
  blocked->EX_change_root_folder_to_url(str(mine));
  EXPECT_EQ(nullptr, blocked->EX_root_data_directory());
  EXPECT_EQ(nullptr, blocked->EX_root_skins_directory());
  EXPECT_EQ(mine + "/Preferences", ex_root_test_text(blocked->EX_root_preferences_directory()));

  // A read-only chosen folder: its missing subfolders read nil.
  if (geteuid() != 0) {
    const std::string locked = folder.file("Locked");
    fs::create_directories(locked + "/Data");
    // Replaces all permission bits, leaving the owner read and enter but not write. Data was made
    // beforehand and is still found, while the other three can no longer be created.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    blocked->EX_change_root_folder_to_url(str(locked));
    // The same object answered nil for Data under the blocked root, so the subfolders are worked
    // out again for each new root.
    EXPECT_EQ(locked + "/Data", ex_root_test_text(blocked->EX_root_data_directory()));
    EXPECT_EQ(nullptr, blocked->EX_root_preferences_directory());
    EXPECT_EQ(nullptr, blocked->EX_root_skins_directory());
    EXPECT_EQ(nullptr, blocked->EX_root_templates_directory());
  }
}

}  // namespace
