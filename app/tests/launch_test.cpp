// The application's launch sequence, seen through its step observer, with
// home, configuration and data folders in a temporary folder.
#include "app/ex_installation_data.h"
#include "app/ex_zentrac_app.h"
#include "engine/hk_library.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/documents/hk_graphic_document_manager.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/documents/hk_user_facilities.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/preferences/dru_application_preferences.h"
#include "foundation/collections/kof_string.h"
#include "net/server/nev_socket_server.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/zqp_run_loop.h"
#include "tasks/data/ex_configuration.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "foundation/core/kof_console.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/online/kot_application_companion.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace launch_test {

// One log shared by the launch observer and the doubles below, so that a single comparison checks
// both which steps ran and their order. It is global and outlives a test, so it is cleared before
// each stretch that is to be compared.
std::vector<std::string> launch_steps;
// The observer is set as a plain function, which can carry no state of its own; that is why the
// log is a global. The step's text is copied into a string, so the pointer need not outlive the
// call.
void launch_observe(const char *step) { launch_steps.push_back(step); }

// Doubles that record what the document actions reach.
class Launch_Test_Manager : public KOT_Document_Manager {
  ZQ_DECLARE_CLASS(Launch_Test_Manager)
 public:
  // Records the request and answers null, so a test can see that a new document was asked for
  // without one being made.
  ZQ_Root *HK_new_untitled_document() override {
    launch_steps.push_back("untitled");
    return nullptr;
  }
  // Lets a test put in a document it built itself, without going through a file.
  void add(KOT_Document *document) { add_document(document); }
};
ZQ_DEFINE_CLASS(Launch_Test_Manager, KOT_Document_Manager, {}, {})

class Launch_Test_Inspector : public KOT_Inspector_Controller_Interface {
  ZQ_DECLARE_CLASS(Launch_Test_Inspector)
 public:
  void KOT_show_inspector() override { launch_steps.push_back("show inspector"); }
};
ZQ_DEFINE_CLASS(Launch_Test_Inspector, KOT_Inspector_Controller_Interface, {}, {})

class Launch_Test_Controls : public KOTN_Document_UI {
  ZQ_DECLARE_CLASS(Launch_Test_Controls)
 public:
  void KOTN_change_page_layout(ZQ_Root *) override { launch_steps.push_back("page layout"); }
};
ZQ_DEFINE_CLASS(Launch_Test_Controls, KOTN_Document_UI, {}, {})

class Launch_Test_Document : public KOT_Document {
  ZQ_DECLARE_CLASS(Launch_Test_Document)
 public:
  void KOTN_export_document() override { launch_steps.push_back("export"); }
  void KOTN_import_document() override { launch_steps.push_back("import"); }
  // Hands out the inspector the test has set. The inspector action asks the document for it and
  // then shows it, which is how "show inspector" gets into the log.
  ZQ_Root *KOTN_inspector_controller(ZQ_Root *) override { return inspector; }
  // Answers 1 after recording; the log shows this call coming after the inspector is shown.
  uint8_t KOTN_inspect_selection() override {
    launch_steps.push_back("inspect selection");
    return 1;
  }
  ZQ_Root *inspector = nullptr;  // not owned
};
ZQ_DEFINE_CLASS(Launch_Test_Document, KOT_Document, {}, {})

class Launch_Test : public ::testing::Test {
 protected:
  // Points the three folder variables into a temporary folder before any launch code runs, so a
  // launch here neither reads nor writes the user's own preferences and books.
  void SetUp() override {
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char *value = getenv(name);
      // An unset variable is kept as nullopt and not as an empty string, so that TearDown can
      // unset it again; set but empty is a different state for a program that reads it.
      saved_environment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (std::string(home.path()) + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (std::string(home.path()) + "/data").c_str(), 1);
    launch_steps.clear();
    EX_Zentrac_App::set_EX_launch_observer(launch_observe);
  }
  // The manager exists only in tests that called launch_with_manager; in the others it is null and
  // the facility is left alone. The documents are released while their manager is still there, and
  // the facility then gets its earlier manager back, since the facility is shared and outlives the
  // test.
  void TearDown() override {
    if (manager) {
      manager->KOTN_release_all_documents();
      manager->KOF_release();
      KOT_User_Facility::get_KOT_shared_user_facility()->document_manager = before;
    }
    EX_Zentrac_App::set_EX_launch_observer(nullptr);
    // Back to the program's name alone. Otherwise the "ZQ_agent_type" of this test would still be
    // among the process's arguments for the next one.
    const char *none[] = {"Zentrac"};
    EX_set_process_arguments(1, none);
    for (const auto &[name, value] : saved_environment) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment;
  // Launches without a document. The graphic document manager is not
  // registered yet: the shared facility gets a test manager, and its own
  // back at the end.
  void launch_with_manager() {
    // The "ZQ_agent_type" word makes this an agent launch, which opens no standard document, so
    // the test manager starts out with none.
    const char *arguments[] = {"Zentrac", "ZQ_agent_type"};
    EX_set_process_arguments(2, arguments);
    app.reset((new EX_Zentrac_App)->KOF_init());
    app->EX_finish_launching();
  app->EX_did_finish_launching();
    KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
    // Has to be read before the assignment below replaces it; TearDown puts it back.
    before = facility->document_manager;
    manager = static_cast<Launch_Test_Manager *>((new Launch_Test_Manager)->KOT_init_with_user_facility(facility));
    // Paths opened through this manager become plain KOT_Document objects, not the engine's
    // graphic documents.
    manager->set_KOTN_document_class(KOT_Document::KOF_class_record());
    facility->document_manager = manager;
    // Drops the steps of the launch itself, so the tests compare just what their own actions add.
    launch_steps.clear();
  }
  ZQ_Temporary_Folder home{"zq_launch"};
  ZQ_Ref<EX_Zentrac_App> app;
  // Holds the reference that the init call returned, which TearDown releases. Null means that no
  // manager was swapped in.
  Launch_Test_Manager *manager = nullptr;
  // Borrowed from the facility and not released here.
  KOT_Document_Manager_Interface *before = nullptr;
};

TEST_F(Launch_Test, AgentLaunchRunsTheStepsInOrderAndOpensNoDocument) {
  // The launch hook runs once per process and the shared facility is the
  // first launch's: a process of its own.
  ZQ_run_in_fresh_process([&] {
    const char *arguments[] = {"Zentrac", "ZQ_agent_type"};
    EX_set_process_arguments(2, arguments);
    ZQ_Ref<EX_Zentrac_App> app((new EX_Zentrac_App)->KOF_init());
    app->EX_finish_launching();
    app->EX_did_finish_launching();
    // Compared with the launch that opens a book, this list has the extra step "agent flag" and
    // lacks "document" and "welcome".
    std::vector<std::string> expected{"configuration", "boot-strap(101,1)", "library start-ups", "manager UI",
                                      "agent flag", "prepare launch", "did-launch", "apply preferences"};
    EXPECT_EQ(expected, launch_steps);
    // The launch ran every start-up of the engine.
    EXPECT_EQ(HK_library_initializers_done(), HK_library_initializer_count());
    EXPECT_EQ(2, KOT_run_mode());
    // The same two numbers as in the step "boot-strap(101,1)": the application type comes first,
    // the edition type second.
    EXPECT_EQ(101u, EX_Boot_Strap::EX_shared()->get_EX_application_type());
    EXPECT_EQ(1u, EX_Boot_Strap::EX_shared()->get_EX_edition_type());
    ASSERT_NE(nullptr, app->get_EX_document_manager_user_interface());
    EXPECT_EQ((uint32_t)HKFN_AGENT_MODE_AGENT, app->get_EX_document_manager_user_interface()->get_HKFN_agent_mode());
    KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
    ASSERT_NE(nullptr, facility);
    EXPECT_NE(nullptr, facility->get_KOT_application_delegate());
    // The companion whose preferences start the page-view servers.
    ZQ_Root *companion = facility->KOT_application_companion();
    ASSERT_NE(nullptr, companion);
    EXPECT_TRUE(companion->KOF_is_kind_of_class(DRU_Server_Edit_Companion::KOF_class_record()));
    // The delegate's launch hook runs once: a second did-finish adds nothing.
    launch_steps.clear();
    app->KOT_did_finish_launching();
    // "prepare launch" is missing from this second run, which is the sign that the hook was not
    // run again. The two steps that remain are the ones the manager UI gives in agent mode.
    EXPECT_EQ((std::vector<std::string>{"did-launch", "apply preferences"}), launch_steps);
  });
}

// In a fresh process (other tests here make the shared facility first),
// the boot-strap makes the engine's desktop facility: its books open as
// graphic documents, and its companion is the page-view library's, whose
// preferences are the engine's with the page-view servers added.
// A fresh process's home, configuration and data folders in a new
// temporary folder (its path answered).
std::string launch_child_home() {
  // mkdtemp fills in the X's in place. Failure ends the child with code 2, which sets a failed
  // preparation apart from the 1 of a failed check. The caller has to delete the folder itself,
  // since the children end through _Exit, which runs no destructors.
  char pattern[] = "/tmp/zq-launch-XXXXXX";
  if (!mkdtemp(pattern)) std::_Exit(2);
  const std::string home = pattern;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  return home;
}

// Runs in a child process and reports through its exit code: 0 when each check holds, 1 otherwise,
// with the missing parts named on the error stream. It has to end in _Exit, because returning
// would break the [[noreturn]] promise.
[[noreturn]] void launch_boot_strap_child() {
  const std::string home = launch_child_home();
  const char *arguments[] = {"Zentrac", "ZQ_agent_type"};
  EX_set_process_arguments(2, arguments);
  EX_Zentrac_App *app = (new EX_Zentrac_App)->KOF_init();
  app->EX_finish_launching();
  app->EX_did_finish_launching();
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  // Each lookup passes a null on to the next, so a missing facility shows up as named failures in
  // the table below and not as a crash that names nothing.
  ZQ_Root *manager = facility ? facility->get_KOT_document_manager() : nullptr;
  auto *companion = facility ? dynamic_cast<KOT_Application_Companion *>(facility->KOT_application_companion())
                             : nullptr;
  ZQ_Root *preferences = companion ? companion->get_KOT_edit_part() : nullptr;
  // Two of the rows test for two classes at once: the companion and its preferences must be the
  // page-view library's kind and the engine's kind as well.
  const struct { bool holds; const char *what; } checks[] = {
      {facility && facility->KOF_is_kind_of_class(HK_Screen_User_Facility::KOF_class_record()),
       "desktop facility"},
      {manager && manager->KOF_is_kind_of_class(HK_Graphic_Document_Manager::KOF_class_record()),
       "graphic document manager"},
      {companion && companion->KOF_is_kind_of_class(DRU_Server_Edit_Companion::KOF_class_record()) &&
           companion->KOF_is_kind_of_class(HK_Engine_Edit_Companion::KOF_class_record()),
       "server companion"},
      {preferences && preferences->KOF_is_kind_of_class(DRU_Application_Preferences::KOF_class_record()) &&
           preferences->KOF_is_kind_of_class(HK_Engine_Preferences::KOF_class_record()),
       "server preferences"},
  };
  int failed = 0;
  for (const auto &check : checks)
    if (!check.holds) std::fprintf(stderr, "missing: %s\n", check.what), failed++;
  // Comes before _Exit, after which nothing more would clean up.
  std::filesystem::remove_all(home);
  std::_Exit(failed ? 1 : 0);
}

TEST(LaunchDeathTest, BootStrapMakesTheDesktopFacilityWithTheServerCompanion) {
  // In this style the child starts the test program anew and runs this test alone, so it does not
  // inherit a shared facility that an earlier test made. A plain fork would carry that facility
  // along.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(launch_boot_strap_child(), ::testing::ExitedWithCode(0), "");
}

// A server that records nothing and opens no socket.
class Launch_Test_Server : public NEV_Socket_Server {
  ZQ_DECLARE_CLASS(Launch_Test_Server)
 public:
  // An empty body: the thread that would serve ends at once, while the server object still exists
  // and can be asked for its type.
  void NEV_run_server_thread(ZQ_Root *) override {}
  void NEV_stop() override {}
};
ZQ_DEFINE_CLASS(Launch_Test_Server, NEV_Socket_Server, {}, {})

// A book named on the command line: the launch opens it (its open-file
// request comes before did-finish, and runs the launch hook), so no
// standard document is opened beside it, then applies the preferences,
// whose default server type starts the loopback servers.
[[noreturn]] void launch_with_book_child() {
  const std::string home = launch_child_home();
  ZQP_bundle_set_resources_root(ZENTRAC_RESOURCES_ROOT);
  // Must come before the preferences are applied in EX_did_finish_launching, as that is when the
  // servers are made from this class.
  DRU_Application_Preferences::set_DRU_server_class(Launch_Test_Server::KOF_class_record());
  // Neither the agent word nor the book is among the arguments. The book arrives through
  // EX_open_file below, so the launch runs in its normal mode.
  const char *arguments[] = {"Zentrac"};
  EX_set_process_arguments(1, arguments);
  EX_Zentrac_App::set_EX_launch_observer(launch_observe);
  EX_Zentrac_App *app = (new EX_Zentrac_App)->KOF_init();
  app->EX_finish_launching();
  const std::string book = home + "/Mine.zqibook";
  if (!EX_write_default_desktop(book)) std::_Exit(3);
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  // The order matters: the request stands between the two launch calls. Made after
  // EX_did_finish_launching, it would find the launch already past the point where it chooses
  // whether to open a standard document.
  app->EX_open_file(path.get());
  app->EX_did_finish_launching();
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  auto *companion = dynamic_cast<KOT_Application_Companion *>(facility->KOT_application_companion());
  auto *preferences = companion ? dynamic_cast<DRU_Application_Preferences *>(companion->get_KOT_edit_part()) : nullptr;
  // The line is added to the log only if both servers exist, so a missing one makes the comparison
  // below fail. With types 3 and 5 it reads "servers 3 and 5", and it comes last because the
  // launch is over by then.
  if (preferences && preferences->get_DRU_ipv4_server() && preferences->get_DRU_ipv6_server())
    launch_steps.push_back("servers " + std::to_string(preferences->get_DRU_ipv4_server()->get_NEV_server_type()) +
                           " and " + std::to_string(preferences->get_DRU_ipv6_server()->get_NEV_server_type()));
  // The welcome (once per version, in this child's fresh defaults) comes
  // on the opened book's window, before the preferences apply.
  const std::vector<std::string> expected{"configuration", "boot-strap(101,1)", "library start-ups",
                                          "manager UI",    "prepare launch",    "did-launch",
                                          "document",      "welcome",           "apply preferences",
                                          "servers 3 and 5"};
  int failed = 0;
  // The log is printed whole on a mismatch, since the parent process sees just the exit code and
  // the error stream.
  if (launch_steps != expected) {
    std::string seen;
    for (const std::string &step : launch_steps) seen += step + "; ";
    std::fprintf(stderr, "steps: %s\n", seen.c_str());
    failed++;
  }
  auto *manager = dynamic_cast<KOT_Document_Manager *>(facility->get_KOT_document_manager());
  auto *document = manager ? dynamic_cast<HK_Graphic_Document *>(manager->get_KOTN_current_document()) : nullptr;
  // A count of 1 shows that no untitled document was opened beside the book, and the saved path
  // shows that the one document open came from a file.
  if (!manager || manager->get_KOTN_document_count() != 1 || !document || !document->get_KOTN_has_saved_path())
    std::fprintf(stderr, "the book is not the one graphic document open\n"), failed++;
  if (preferences) preferences->DRU_stop_servers();
  std::filesystem::remove_all(home);
  std::_Exit(failed ? 1 : 0);
}

TEST(LaunchDeathTest, ABookOnTheCommandLineIsTheLaunchsDocument) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(launch_with_book_child(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Launch_Test, DidLaunchFollowsTheAgentMode) {
  // The third row uses a mode that is neither normal nor agent: nothing is opened and the
  // preferences are not applied either.
  struct { uint32_t mode; std::vector<std::string> steps; } cases[] = {
      {HKFN_AGENT_MODE_NORMAL, {"document", "apply preferences"}},
      {HKFN_AGENT_MODE_AGENT, {"apply preferences"}},
      {2, {}},
  };
  for (auto &c : cases) {
    ZQ_Ref<HKFN_Document_Manager_UI> ui((new HKFN_Document_Manager_UI)->KOF_init());
    // A new manager UI starts in the normal mode, so a launch that sets no flag opens a document.
    EXPECT_EQ((uint32_t)HKFN_AGENT_MODE_NORMAL, ui->get_HKFN_agent_mode());
    ui->set_HKFN_agent_mode(c.mode);
    launch_steps.clear();
    ui->HKFN_application_did_launch();
    EXPECT_EQ(c.steps, launch_steps) << "mode " << c.mode;
  }
}

// A terminate request (SIGTERM) that nobody can confirm saves a changed
// book that has a path before the process ends.
TEST_F(Launch_Test, TerminateSavesAChangedBookThatHasAPath) {
  launch_with_manager();
  const std::string file = std::string(home.path()) + "/Kept.zqibook";
  ZQ_Ref<KOF_String> path(KOF_new_string(file));
  {
    // The blank document exists just to put a readable book on disk. It is let go at the end of
    // this block, so the document used later is the one the manager reads back.
    ZQ_Ref<KOT_Document> blank(KOT_Document::KOTN_create_document_for_placement_window_type(nullptr, 0, 5));
    ASSERT_TRUE(blank->KOTN_write_document_to(path.get()));
  }
  ASSERT_TRUE(manager->KOTN_open_path(path.get()));
  ZQ_Ref<KOT_Document> book(dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document()));
  ASSERT_NE(nullptr, book.get());
  // The ZQ_Ref takes over a reference without adding one, and the manager's answer is only
  // borrowed, so one has to be added here. It also keeps the book alive after the terminate
  // request empties the manager, because its changed mark is read after that.
  book->KOF_retain();
  ASSERT_TRUE(book->get_KOTN_has_saved_path());
  book->KOTN_mark_changed();
  // With no prepared answers left, nothing can reply to a question about saving, so the book must
  // be saved without one.
  ZQP_alert_clear_answers();
  app->EX_terminate(nullptr);
  // The mark was set just before the request, so finding it cleared shows that the book was saved
  // and not merely closed.
  EXPECT_FALSE(book->get_KOTN_is_changed());
  EXPECT_EQ(0u, manager->get_KOTN_document_count());
}

// The menus' document actions go through the manager to its current
// document; without one they do nothing and report nothing.
TEST_F(Launch_Test, DocumentActionsReachTheCurrentDocument) {
  launch_with_manager();
  ZQ_Ref<HKFN_Document_Manager_UI> ui((new HKFN_Document_Manager_UI)->KOF_init());
  const char *document_actions[] = {
      "HKFN_forward_inspector:",          "HKFN_export_to_current_document:",
      "HKFN_import_from_current_document:", "HKFN_save_current_document:",
      "HKFN_save_as_current_document:",   "HKFN_revert_to_save_current_document:",
      "HKFN_change_current_document_page_layout:", "HKFN_print_current_document:"};
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // Taken as a starting value and compared for equality later, because the launch may already have
  // left messages on the console.
  const uint32_t reports = console->get_KOF_message_count();
  // The actions are called by name, so a renamed or missing method shows up here although the
  // compiler would not notice it. At this point the manager has no document, which makes this the
  // empty case.
  for (const char *action : document_actions) ui->KOF_perform_selector_with_object(KOF_selector_from_name(action), nullptr);
  EXPECT_TRUE(launch_steps.empty());
  EXPECT_EQ(reports, console->get_KOF_message_count());
  // This action needs no current document. It ends in the test manager's HK_new_untitled_document,
  // which records "untitled".
  ui->KOF_perform_selector_with_object(ZQ_SEL("HKFN_forward_new_document_with_copy_service_contents:"), nullptr);
  EXPECT_EQ(std::vector<std::string>{"untitled"}, launch_steps);

  ZQ_Ref<Launch_Test_Inspector> inspector(static_cast<Launch_Test_Inspector *>((new Launch_Test_Inspector)->KOF_init()));
  ZQ_Ref<Launch_Test_Controls> controls(static_cast<Launch_Test_Controls *>((new Launch_Test_Controls)->KOF_init()));
  auto *document = static_cast<Launch_Test_Document *>((new Launch_Test_Document)->KOF_init());
  document->inspector = inspector.get();
  document->set_KOTN_controls(controls.get());
  manager->add(document);  // the manager's reference
  manager->set_KOTN_current_document(document);
  // Removes the "untitled" left by the action above, which would otherwise stand first in the
  // comparison.
  launch_steps.clear();
  for (const char *action : {"HKFN_forward_inspector:", "HKFN_export_to_current_document:",
                             "HKFN_import_from_current_document:", "HKFN_change_current_document_page_layout:"})
    ui->KOF_perform_selector_with_object(KOF_selector_from_name(action), nullptr);
  // Four actions give five steps, because the inspector action both shows the inspector and has
  // the document inspect its selection.
  std::vector<std::string> expected{"show inspector", "inspect selection", "export", "import", "page layout"};
  EXPECT_EQ(expected, launch_steps);
  // Printing makes the engine's print helper, which the document keeps
  // and the next print reuses.
  ASSERT_EQ(nullptr, document->get_KOTN_printing());
  ui->HKFN_print_current_document(nullptr);
  ZQ_Root *helper = document->get_KOTN_printing();
  ASSERT_NE(nullptr, helper);
  EXPECT_TRUE(helper->KOF_is_kind_of_class(HK_Print_Helper::KOF_class_record()));
  ui->HKFN_print_current_document(nullptr);
  // The same pointer as after the first print: a second print makes no new helper.
  EXPECT_EQ(helper, document->get_KOTN_printing());
  // The prints' alerts end at the loop's next pass, with what they hold.
  for (int pass = 0; pass < 4; ++pass) ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  // The document stays with the manager until TearDown, while the controls go at the end of this
  // test, so the link is cut while both still exist.
  document->set_KOTN_controls(nullptr);
}

// The configuration record comes from the application's own bundle: a
// "Type" of "Full" asks the boot-strap for variant 2, none for variant 1,
// and the launch records distribution type 1 either way.
TEST_F(Launch_Test, TheBundlesConfigurationChoosesTheBootStrapVariant) {
  // Each round has its own process because the boot-strap and the configuration are shared
  // objects, and the first round's values would otherwise still be there in the second.
  for (const bool full : {true, false}) {
    ZQ_run_in_fresh_process([&] {
      ZQ_Temporary_Folder resources("zq_launch_bundle");
      // The folder has to carry the same name as the main bundle set below, or the configuration
      // would not be found. It is made in both rounds, so the one without "Full" has a bundle that
      // simply lacks the file.
      std::filesystem::create_directories(resources.file("Zentrac/Resources"));
      if (full)
        std::ofstream(resources.file("Zentrac/Resources/EX_configuration.plist"))
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Type</key><string>Full</string>"
               "<key>Export</key><string>No</string></dict></plist>";
      // Both bundle settings come before the launch, whose first step already reads the
      // configuration.
      ZQP_bundle_set_resources_root(resources.path());
      ZQP_bundle_set_main_bundle_name("Zentrac");
      const char *arguments[] = {"Zentrac", "ZQ_agent_type"};
      EX_set_process_arguments(2, arguments);
      ZQ_Ref<EX_Zentrac_App> app((new EX_Zentrac_App)->KOF_init());
      app->EX_finish_launching();
      // Guards the two indexed reads below; a launch that stopped early would otherwise read past
      // the end of the log.
      ASSERT_GE(launch_steps.size(), 2u);
      EXPECT_EQ("configuration", launch_steps[0]);
      EXPECT_EQ(full ? "boot-strap(101,2)" : "boot-strap(101,1)", launch_steps[1]);
      EXPECT_EQ(full ? 2u : 1u, EX_Boot_Strap::EX_shared()->get_EX_edition_type());
      EX_Configuration *configuration = EX_Configuration::EX_shared();
      // The two numberings differ by one: "Full" gives configuration type 1 and edition type 2,
      // and no file gives 0 and 1.
      EXPECT_EQ(full ? 1u : 0u, configuration->get_EX_configuration_type());
      // "Export" set to "No" gives 0, while the round without a file gets 1, so exporting is on
      // unless the file turns it off.
      EXPECT_EQ(full ? 0u : 1u, configuration->get_EX_export_tool_type());
      EXPECT_EQ(1u, configuration->get_EX_distribution_type());
    });
  }
}

}  // namespace launch_test
