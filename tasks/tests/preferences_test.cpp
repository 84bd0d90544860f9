// The preferences archives: the project list's rules, the project's own
// preferences with their deferred save, and names from outside.
#include "tasks/data/ex_preferences.h"

#include "ex_test_support.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/ui/zqp_clock.h"
#include "tasks/data/ex_main_queue.h"
#include "tasks/data/ex_project_reference.h"
#include "tasks/project/ex_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

// Tests the preferences archives against real files under a temporary library folder. The library
// directory, the root object, the current project reference and the clock are shared by the whole
// process, so the fixture sets or resets them around each test. The list tests change a main
// preferences object in memory or save it and read it back; the save tests step a virtual clock
// and then drain the main queue before looking for a file. The remaining tests cover archive round
// trips, project names that would lead out of the root, and preferences made by a project itself.
std::string ex_preferences_test_text(KOF_String *string) { return string ? KOF_text(string) : std::string("<nil>"); }

// Main preferences archived without their project list.
class Listless_Main_Preferences : public EX_Main_Preferences {
 public:
  // Reports the parent's class record, so the archive carries that class and decoding makes a
  // plain EX_Main_Preferences.
  ZQ_Class *get_KOF_class() const override { return EX_Main_Preferences::KOF_class_record(); }
  // Calls the grandparent's encoding directly and so skips EX_Main_Preferences' own step, the one
  // that would write the project list.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override { EX_Preferences::KOF_encode_with_coder(coder); }
};

// A library folder of its own: the root is <tmp>/Library/ZQI/Graph.
class Preferences_Archive_Test : public ::testing::Test {
 protected:
  // The order matters. A root directory stored in the user defaults is removed so that it cannot
  // take the place of the temporary one, and the shared root object is dropped after the library
  // directory is set, so that the next one starts from the new folder.
  void SetUp() override {
    use_test_configuration_folder();
    KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
    defaults->KOF_remove_object_for_key(str(EX_ROOT_DIRECTORY_DEFAULTS_KEY));
    ZQ_Ref<KOF_String> library(KOF_new_string(folder.file("Library")));
    EX_Root_Directory_Preferences::EX_set_library_directory(library.get());
    EX_Root_Directory_Preferences::EX_set_shared(nullptr);
    EX_Preferences::EX_update_to_project_reference(nullptr);
    // Tests compare against this count and not against zero, so timers left running elsewhere do
    // not disturb them.
    timers_before = EX_timer_count();
  }
  // Resets the process-wide state for every test, including the clock, whether or not that test
  // switched to virtual time.
  void TearDown() override {
    EX_Preferences::EX_update_to_project_reference(nullptr);
    EX_Root_Directory_Preferences::EX_set_library_directory(nullptr);
    EX_Root_Directory_Preferences::EX_set_shared(nullptr);
    ZQP_clock_use_real_time();
  }
  // Spells out the expected path without creating anything, so tests can use it to check what the
  // code made.
  std::string preferences_folder() { return folder.file("Library/ZQI/Graph/Preferences"); }
  static std::vector<std::string> short_names(EX_Main_Preferences *main) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < main->EX_project_reference_count(); ++i)
      names.push_back(ex_preferences_test_text(main->EX_project_reference_at_index(i)->get_EX_short_name()));
    return names;
  }
  ZQ_Temporary_Folder folder{"ex_preferences"};
  uint32_t timers_before = 0;
};

// With no file yet, asking by name gives a main object with one default project. The default takes
// number 0, which leaves 1 as the next number; the appended project takes 1, and the reloaded
// object must go on from 2.
TEST_F(Preferences_Archive_Test, ANewRootGivesOneDefaultProjectThatIsStoredAndReadBack) {
  ZQ_Ref<EX_Main_Preferences> main(static_cast<EX_Main_Preferences *>(
      EX_Main_Preferences::EX_new_preferences_with_file_name(str("EX_Main"))));
  ASSERT_EQ(1u, main->EX_project_reference_count());
  EXPECT_EQ("Project_0", ex_preferences_test_text(main->EX_current_project_reference()->get_EX_file_name()));
  EXPECT_EQ("Default", ex_preferences_test_text(main->EX_current_project_reference()->get_EX_short_name()));
  EXPECT_EQ(0, main->get_EX_current_project_index());
  EXPECT_EQ(1, main->get_EX_next_file_index());
  main->EX_append_project_reference();
  main->EX_update_to_current_project_index(1);
  main->EX_save_to_file();
  ASSERT_TRUE(fs::is_regular_file(preferences_folder() + "/EX_Main.preferences"));

  // A second object is read while the first still exists, so the list, the current index and the
  // next number are checked on an object that was not edited here.
  ZQ_Ref<EX_Main_Preferences> again(static_cast<EX_Main_Preferences *>(
      EX_Main_Preferences::EX_new_preferences_with_file_name(str("EX_Main"))));
  EXPECT_EQ((std::vector<std::string>{"Default", "New Project 1"}), short_names(again.get()));
  EXPECT_EQ("Project_1", ex_preferences_test_text(again->EX_current_project_reference()->get_EX_file_name()));
  EXPECT_EQ(2, again->get_EX_next_file_index());
  EXPECT_EQ("EX_Main", ex_preferences_test_text(again->EX_file_name()));
}

// File numbers come from a counter that deletion does not lower. After two appends the next number
// is 3 and stays 3 when project 1 is removed, so a new project cannot take over a deleted
// project's folder name.
TEST_F(Preferences_Archive_Test, TheProjectListKeepsItsFirstProjectAndNeverReusesANumber) {
  ZQ_Ref<EX_Main_Preferences> main(static_cast<EX_Main_Preferences *>((new EX_Main_Preferences)->KOF_init()));
  main->EX_append_project_reference();
  main->EX_append_project_reference();
  main->EX_delete_project_reference_at_index(1);
  EXPECT_EQ((std::vector<std::string>{"Default", "New Project 2"}), short_names(main.get()));
  EXPECT_EQ(3, main->get_EX_next_file_index());
  // Both calls must be ignored: index 0 is the project that has to stay, and 7 lies past the end.
  main->EX_delete_project_reference_at_index(0);
  main->EX_delete_project_reference_at_index(7);
  EXPECT_EQ(2u, main->EX_project_reference_count());

  // Inserting before the current project keeps it current.
  main->EX_update_to_current_project_index(1);
  // The list becomes Default, 3, 2. The current index moves from 1 to 2 so that it still points to
  // project 2.
  main->EX_insert_project_reference_at_index(1);
  EXPECT_EQ(2, main->get_EX_current_project_index());
  EXPECT_EQ("New Project 2", ex_preferences_test_text(main->EX_current_project_reference()->get_EX_short_name()));
  EXPECT_EQ("New Project 3", ex_preferences_test_text(main->EX_project_reference_at_index(1)->get_EX_short_name()));
  // Deleting the current project makes the one before it current; deleting
  // one before it keeps the same project current.
  main->EX_delete_project_reference_at_index(2);
  EXPECT_EQ(1, main->get_EX_current_project_index());
  main->EX_append_project_reference();
  main->EX_update_to_current_project_index(2);
  // The list is Default, 3, 4 with index 2 current. Removing index 1 shifts project 4 down, so the
  // current index has to drop to 1 to follow it.
  main->EX_delete_project_reference_at_index(1);
  EXPECT_EQ(1, main->get_EX_current_project_index());
  EXPECT_EQ("New Project 4", ex_preferences_test_text(main->EX_current_project_reference()->get_EX_short_name()));
  // An index past the list changes nothing.
  main->EX_update_to_current_project_index(9);
  EXPECT_EQ(1, main->get_EX_current_project_index());

  // Names are compared with case, so "default" is still free although "Default" is taken.
  EXPECT_FALSE(main->EX_is_unique_project_short_name(str("Default")));
  EXPECT_TRUE(main->EX_is_unique_project_short_name(str("default")));
  EXPECT_EQ(main->EX_project_reference_at_index(1), main->EX_project_reference_with_short_name(str("New Project 4")));
  ZQ_Ref<EX_Main_Preferences> empty(static_cast<EX_Main_Preferences *>((new EX_Main_Preferences)->KOF_init()));
  // The list holds counted references as plain pointers, and clear() would just drop them, so each
  // one is released first.
  for (EX_Project_Reference *reference : empty->EX_project_references) reference->KOF_release();
  empty->EX_project_references.clear();
  EXPECT_TRUE(empty->EX_is_unique_project_short_name(str("Default")));
}

TEST_F(Preferences_Archive_Test, DeletingAProjectRemovesItsPreferencesAndDataFolders) {
  ZQ_Ref<EX_Main_Preferences> main(static_cast<EX_Main_Preferences *>((new EX_Main_Preferences)->KOF_init()));
  EX_Project_Reference *second = main->EX_append_project_reference();
  EX_Preferences::EX_update_to_project_reference(second);
  // The scope is opened before the folder text is asked for, and the text is used only while the
  // scope lasts.
  ZQ_Autorelease_Scope scope;
  KOF_String *folder_path = EX_Preferences::EX_current_project_preferences_directory();
  ASSERT_NE(nullptr, folder_path);
  EXPECT_EQ(preferences_folder() + "/Project_1", KOF_text(folder_path));
  // The test makes just the data folder by hand; the preferences folder comes from the calls
  // above. Both must go, while their parent stays.
  fs::create_directories(folder.file("Library/ZQI/Graph/Data/Project_1"));
  main->EX_delete_project_reference_at_index(1);
  EXPECT_FALSE(fs::exists(preferences_folder() + "/Project_1"));
  EXPECT_FALSE(fs::exists(folder.file("Library/ZQI/Graph/Data/Project_1")));
  EXPECT_TRUE(fs::exists(preferences_folder()));
}

// Each pick restarts the delay. The picks fall at 1000, 1002 and 1004, and the last check in the
// loop is at 1006. A delay running from the first pick would have ended at 1005, yet no file is
// there. The next step reaches 1009.5, past 1004 + 5, and the file appears.
TEST_F(Preferences_Archive_Test, ThreeTaskPicksWithinFiveSecondsWriteTheProjectFileOnce) {
  // Virtual time has to be on before the first pick, because that pick starts a timer.
  ZQP_clock_use_virtual_time(1000);
  ZQ_Ref<EX_Project_Reference> reference((new EX_Project_Reference)->KOF_init());
  reference->set_EX_file_name(str("Project_0"));
  EX_Preferences::EX_update_to_project_reference(reference.get());
  const std::string file = preferences_folder() + "/Project_0/EX_Project.preferences";
  ZQ_Ref<EX_Project> project((new EX_Project)->KOF_init());
  project->set_EX_selected_subname(str("Sub"));
  {
    ZQ_Ref<EX_Project_Preferences> preferences(static_cast<EX_Project_Preferences *>(
        EX_Project_Preferences::EX_new_preferences_with_file_name(str("EX_Project"))));
    ZQ_Ref<Test_Manager> controller(static_cast<Test_Manager *>((new Test_Manager)->KOF_init()));
    for (int pick = 0; pick < 3; ++pick) {
      // The middle pick goes through the project call and the others through the task call, which
      // shows that both kinds share one pending save.
      if (pick == 1)
        preferences->EX_update_with_saved_project_controller(project.get());
      else
        preferences->EX_update_with_saved_task_controller(controller.get());
      // A new pick replaces the waiting timer, so the count stays one above the starting value.
      EXPECT_EQ(timers_before + 1, EX_timer_count()) << pick;
      ZQP_clock_advance(2);
      // The queue is drained before each look at the disk, so work that a timer has handed to it
      // cannot be missed.
      EX_drain_main_queue();
      EXPECT_FALSE(fs::exists(file)) << pick;
    }
    ZQP_clock_advance(3.5);
    EX_drain_main_queue();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(timers_before, EX_timer_count());
    // With the file gone, a second write would bring it back, so its absence after 20 more seconds
    // proves a single save.
    fs::remove(file);
    ZQP_clock_advance(20);
    EX_drain_main_queue();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ("EX_Project", ex_preferences_test_text(preferences->get_EX_saved_project_controller_class_name()));
    EXPECT_EQ("<nil>", ex_preferences_test_text(preferences->get_EX_saved_project_controller_subname()));
    // The test's own manager class is recorded under the name of the chart controller class.
    EXPECT_EQ("EX_Chart_Task_View_Controller",
              ex_preferences_test_text(preferences->get_EX_saved_task_controller_class_name()));
    // A pending save ends with its object.
    preferences->EX_update_with_saved_task_controller(controller.get());
    EXPECT_EQ(timers_before + 1, EX_timer_count());
  }
  EXPECT_EQ(timers_before, EX_timer_count());
  ZQP_clock_advance(10);
  EX_drain_main_queue();
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(Preferences_Archive_Test, ProjectPreferencesArchiveTheirTextsAndSavedNames) {
  ZQ_Ref<EX_Project_Preferences> plain(static_cast<EX_Project_Preferences *>((new EX_Project_Preferences)->KOF_init()));
  EXPECT_EQ("Default", ex_preferences_test_text(plain->get_EX_short_name()));
  EXPECT_EQ("Place project notes here", ex_preferences_test_text(plain->get_EX_notes()));
  plain->setEX_description(str("numbers"));
  plain->setEX_saved_task_controller_class_name(str("EX_Bar_Task"));
  ZQ_Ref<KOF_String> archive(EX_Preferences::EX_new_archive_of(plain.get()));
  ZQ_Ref<EX_Preferences> back(EX_Preferences::EX_new_preferences_from_archive(archive.get()));
  ASSERT_NE(nullptr, back.get());
  // The kind is checked before the static_cast below, which does no checking of its own.
  ASSERT_TRUE(back->KOF_is_kind_of_class(EX_Project_Preferences::KOF_class_record()));
  auto *project = static_cast<EX_Project_Preferences *>(back.get());
  EXPECT_EQ("Default", ex_preferences_test_text(project->get_EX_short_name()));
  EXPECT_EQ("numbers", ex_preferences_test_text(project->get_EX_description()));
  EXPECT_EQ("EX_Bar_Task", ex_preferences_test_text(project->get_EX_saved_task_controller_class_name()));
  EXPECT_EQ("<nil>", ex_preferences_test_text(project->get_EX_saved_project_controller_class_name()));

  // A main archive without its list: logged, and the list stays unset.
  Log_Capture log;
  ZQ_Ref<Listless_Main_Preferences> listless(
      static_cast<Listless_Main_Preferences *>((new Listless_Main_Preferences)->KOF_init()));
  ZQ_Ref<KOF_String> listless_archive(EX_Preferences::EX_new_archive_of(listless.get()));
  ZQ_Ref<EX_Preferences> decoded(EX_Preferences::EX_new_preferences_from_archive(listless_archive.get()));
  ASSERT_NE(nullptr, decoded.get());
  ASSERT_TRUE(decoded->KOF_is_kind_of_class(EX_Main_Preferences::KOF_class_record()));
  EXPECT_EQ(0u, static_cast<EX_Main_Preferences *>(decoded.get())->EX_project_reference_count());
  // The flag tells a list that was absent from one that is empty; the count alone gives 0 for
  // both.
  EXPECT_EQ(0, static_cast<EX_Main_Preferences *>(decoded.get())->has_project_references);
  EXPECT_EQ((std::vector<std::string>{"Mandatory key project_references is not present"}), Log_Capture::lines());
  Quiet_Console quiet;
  // A data set's archive is not a preferences object.
  ZQ_Ref<EX_Data> data((new EX_Data)->KOF_init());
  ZQ_Ref<KOF_String> data_archive(EX_Data::EX_new_archive_of(data.get()));
  EXPECT_EQ(nullptr, EX_Preferences::EX_new_preferences_from_archive(data_archive.get()));
}

// A refused name gives no folder, and deleting by that name must do nothing. If ".." were simply
// joined to the preferences folder it would mean the Graph folder, which is why that folder is
// checked after the loop.
TEST_F(Preferences_Archive_Test, NamesFromOutsideStayInsideTheRoot) {
  Quiet_Console quiet;
  for (const char *name : {"../escape", "a/b", "..", ""}) {
    ZQ_Ref<EX_Project_Reference> reference((new EX_Project_Reference)->KOF_init());
    reference->set_EX_file_name(str(name));
    EX_Preferences::EX_update_to_project_reference(reference.get());
    ZQ_Autorelease_Scope scope;
    EXPECT_EQ(nullptr, EX_Preferences::EX_current_project_preferences_directory()) << name;
    EX_Preferences::EX_delete_preferences_for_project_file_name(str(name));
  }
  EXPECT_TRUE(fs::exists(folder.file("Library/ZQI/Graph")));
  EX_Preferences::EX_update_to_project_reference(nullptr);
  // Such a file name still yields an object, so callers get no null; it is the save that writes
  // nothing. Joined to the preferences folder, the name would end up two levels higher, in
  // Library/ZQI.
  ZQ_Ref<EX_Preferences> escaping(EX_Preferences::EX_new_preferences_with_file_name(str("../../outside")));
  ASSERT_NE(nullptr, escaping.get());
  escaping->EX_save_to_file();
  EXPECT_FALSE(fs::exists(folder.file("Library/ZQI/outside.preferences")));
  EXPECT_FALSE(fs::exists(preferences_folder() + "/../outside.preferences"));
  // A link in the project folder's place gives no folder.
  fs::create_directories(folder.file("Elsewhere"));
  fs::create_directories(preferences_folder());
  // The name itself is acceptable here, so a check of the text alone would let it through; what
  // counts is that the folder turns out to be a link.
  fs::create_directory_symlink(folder.file("Elsewhere"), preferences_folder() + "/Project_9");
  ZQ_Ref<EX_Project_Reference> linked((new EX_Project_Reference)->KOF_init());
  linked->set_EX_file_name(str("Project_9"));
  EX_Preferences::EX_update_to_project_reference(linked.get());
  ZQ_Autorelease_Scope scope;
  EXPECT_EQ(nullptr, EX_Preferences::EX_current_project_preferences_directory());
  // Deleting must not follow the link, so the folder it points to has to survive.
  EX_Preferences::EX_delete_preferences_for_project_file_name(str("Project_9"));
  EXPECT_TRUE(fs::exists(folder.file("Elsewhere")));
}

}  // namespace

namespace {
// The project makes its preferences by name, in the project's folder.
TEST_F(Preferences_Archive_Test, TheProjectMakesItsPreferencesByName) {
  ZQ_Ref<EX_Project> project((new EX_Project)->KOF_init());
  ZQ_Ref<EX_Project_Reference> reference((new EX_Project_Reference)->KOF_init());
  reference->set_EX_file_name(str("Project_4"));
  // Handing over the reference is what makes the project create its preferences and place them in
  // that project's folder.
  project->EX_update_to_project_reference(reference.get());
  // The member has the root type, so the kind is checked before the cast.
  ZQ_Root *made = project->EX_project_preferences;
  ASSERT_NE(nullptr, made);
  ASSERT_TRUE(made->KOF_is_kind_of_class(EX_Project_Preferences::KOF_class_record()));
  auto *preferences = static_cast<EX_Project_Preferences *>(made);
  // The preferences point back to the project that made them, and their file name is the project's
  // class name.
  EXPECT_EQ(project.get(), preferences->EX_manager());
  EXPECT_EQ("EX_Project", ex_preferences_test_text(preferences->EX_file_name()));
  preferences->EX_save_to_file();
  // The test creates no folders itself, so saving has to work for a project folder that did not
  // exist at the start.
  EXPECT_TRUE(fs::is_regular_file(preferences_folder() + "/Project_4/EX_Project.preferences"));
  // The reference is cleared while the project and the reference are both still alive, and the
  // preferences pointer is not used afterwards.
  project->EX_update_to_project_reference(nullptr);
}
}  // namespace
