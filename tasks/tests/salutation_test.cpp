// The welcome and farewell windows, the about window, the table help and
// the task pictures, with their interface files from the library's bundle
// and a main bundle of the test's own.
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_preferences.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "platform/web/zqp_web_view.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/salutation/ex_about_ui.h"
#include "tasks/salutation/ex_salutation_ui.h"
#include "tasks/tests/ex_test_support.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kot_online_addresses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A master window that shows one sheet at a time and sends the sheet's
// end answer when it ends.
struct EXS_Master_Window : KOI_Window {
  // Holds "begin" and "end" in the order the calls arrive, so comparing the whole list checks both
  // their number and their order.
  std::vector<std::string> events;
  KOI_Window *sheet = nullptr;
  // The target and action arrive when the sheet begins and are kept until it ends, when the end
  // answer is sent to them.
  ZQ_Root *target = nullptr;
  ZQ_Selector action = nullptr;
  void KOI_begin_sheet_target_action_context(KOI_Window *s, ZQ_Root *t, ZQ_Selector a, ZQ_Root *) override {
    sheet = s;
    target = t;
    action = a;
    events.push_back("begin");
  }
  void KOI_end_sheet(KOI_Window *s) override {
    // Null, or a window that is not the current sheet, is ignored. Ending a sheet twice therefore
    // records one "end" and sends one answer.
    if (!s || s != sheet) return;
    events.push_back("end");
    // Cleared before the answer is sent, so that code run by the answer finds no sheet up and a
    // sheet it begins is not wiped out afterwards.
    sheet = nullptr;
    ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOT_init_with_target_action(target, action));
    // The answer is sent before this method returns. The tests rely on that when they look at the
    // stored version or the opened addresses right after closing.
    answer->KOT_send_answer();
  }
};

// What the desktop was asked to open.
struct EXS_Workspace : ZQP_Workspace_Handler {
  std::vector<std::string> urls;
  bool reachable = true;
  bool open_url(const std::string &url) override {
    urls.push_back(url);
    return reachable;
  }
  // Installs itself as the handler for the process and sets it to null at the end, so only one of
  // these should be alive at a time.
  EXS_Workspace() { ZQP_set_workspace_handler(this); }
  ~EXS_Workspace() override { ZQP_set_workspace_handler(nullptr); }
};

// A resources root with the chart tasks' bundle of the source tree and a
// main bundle of the test's own holding the welcome pages; user defaults
// and configuration in folders of this process; the stored welcome
// version removed.
struct EXS_Bundles {
  // Declared first and therefore destroyed last, after the configuration, the saved names and the
  // folder.
  Shared_Facility_Scope shared;
  ZQ_Temporary_Folder folder{"ex_salutation"};
  // Member initialisers run before the constructor's body, so this and saved_main take the old
  // values before the body replaces them.
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  std::string saved_main = ZQP_main_bundle_name();
  ZQ_Ref<EX_Configuration> configuration{(new EX_Configuration)->KOF_init()};
  EXS_Bundles() {
    use_test_configuration_folder();
    // Goes two levels up from the test data folder: "/r/x/y" leads to "/r/resources/Bundles".
    const std::filesystem::path source =
        std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles";
    // The bundles are copied because the tests add a main bundle beside them, which must not end
    // up in the source tree.
    std::filesystem::copy(source, folder.path(), std::filesystem::copy_options::recursive);
    const std::string pages = folder.file("EXS_App/Resources/EX_salutation");
    std::filesystem::create_directories(pages);
    // The two pages have different texts, so a test can tell from the loaded page which one the
    // configuration picked.
    std::ofstream(pages + "/EX_welcome_appstore.html") << "<p>standard welcome</p>";
    std::ofstream(pages + "/EX_welcome.html") << "<p>full welcome</p>";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a bundle reads it. The about window later shows its two values as "Version 3.1 (77)".
    std::ofstream(folder.file("EXS_App/Resources/Info.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key>"
           "<string>3.1</string><key>CFBundleVersion</key><string>77</string></dict></plist>";
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.path()));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
    ZQP_bundle_set_main_bundle_name("EXS_App");
    KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
    EX_Configuration::EX_set_shared(configuration.get());
    // A version left by an earlier test or run would keep the welcome from appearing.
    KOF_Preferences::get_KOF_standard_preferences()->KOF_remove_object_for_key(EX_welcome_version_key());
  }
  // Undoes the setup while the members still exist: the shared configuration is cleared before its
  // ref goes, and the old root is put back from saved_root before that string is released.
  ~EXS_Bundles() {
    KOF_Preferences::get_KOF_standard_preferences()->KOF_remove_object_for_key(EX_welcome_version_key());
    EX_Configuration::EX_set_shared(nullptr);
    ZQP_bundle_set_main_bundle_name(saved_main);
    KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  }
};

std::string exs_stored_version() {
  KOF_String *stored = KOF_Preferences::get_KOF_standard_preferences()->KOF_string_for_key(EX_welcome_version_key());
  return stored ? KOF_text(stored) : std::string("<none>");
}

std::string exs_text_of(ZQ_Root *control) {
  auto *field = dynamic_cast<KOI_Control *>(control);
  KOF_String *text = field ? field->KOI_string_value() : nullptr;
  return text ? KOF_text(text) : std::string("<none>");
}

// The interface has to be initialised before the windows are used, so every welcome in these tests
// is made here.
ZQ_Ref<EX_Salutation_UI> exs_new_salutation() {
  ZQ_Ref<EX_Salutation_UI> salutation((new EX_Salutation_UI)->KOF_init());
  salutation->EX_initialize_interface();
  return salutation;
}

}  // namespace

TEST(Salutation, TheWelcomeIsShownOncePerVersionOnTheMasterWindow) {
  EXS_Bundles bundles;
  ZQ_Ref<EXS_Master_Window> master(static_cast<EXS_Master_Window *>((new EXS_Master_Window)->KOF_init()));
  ZQ_Ref<EX_Salutation_UI> welcome = exs_new_salutation();
  ASSERT_NE(welcome->get_EX_welcome_window(), nullptr);
  // The placeholder became a web view in the same place.
  auto *web = dynamic_cast<KOT_Web_View *>(welcome->get_EX_welcome_webview());
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->get_KOI_frame().maximum.x, 620);

  welcome->EX_show_welcome_for_window(master.get());
  ASSERT_EQ(master->events, std::vector<std::string>{"begin"});
  EXPECT_EQ(master->sheet, welcome->get_EX_welcome_window());
  EXPECT_TRUE(welcome->get_EX_is_welcome_showing());
  // The label setting is joined on directly, so any blank between the version and the label has to
  // be part of the setting.
  EXPECT_EQ(exs_text_of(welcome->get_EX_welcome_version_text_field()),
            std::string("Version 12.16.8") + EX_salutation_setting("standard_label"));
  EXPECT_EQ(ZQP_web_view_html(web->get_KOT_platform_view()), "<p>standard welcome</p>");
  // Not stored while the sheet is up; asking again shows no second sheet.
  EXPECT_EQ(exs_stored_version(), "<none>");
  // This second way of asking takes no window. The event count stays at 1 because the welcome is
  // already showing.
  welcome->EX_check_show_welcome(nullptr);
  EXPECT_EQ(master->events.size(), 1u);

  // Closing ends the sheet on the master window, whose answer comes back to the welcome. By the
  // time this call returns, the version is stored and the showing flag is cleared.
  welcome->EX_close_welcome_window(nullptr);
  EXPECT_EQ(master->events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(exs_stored_version(), "12.16.8");
  EXPECT_FALSE(welcome->get_EX_is_welcome_showing());

  // A later launch of the same version shows nothing.
  ZQ_Ref<EXS_Master_Window> later(static_cast<EXS_Master_Window *>((new EXS_Master_Window)->KOF_init()));
  // A new object has no memory of the first showing, so only the stored version can hold the
  // welcome back.
  ZQ_Ref<EX_Salutation_UI> again = exs_new_salutation();
  again->EX_show_welcome_for_window(later.get());
  EXPECT_TRUE(later->events.empty());
  // Another stored version shows it again.
  ZQ_Ref<KOF_String> old(KOF_new_string("12.16.7"));
  KOF_Preferences::get_KOF_standard_preferences()->KOF_set_string_for_key(old.get(), EX_welcome_version_key());
  // The object that declined a moment ago now shows its sheet, so the stored version is read on
  // each request and not kept from the first one.
  again->EX_show_welcome_for_window(later.get());
  EXPECT_EQ(later->events, std::vector<std::string>{"begin"});
}

TEST(Salutation, WithoutAWindowTheWelcomeWaitsAndEscapeEndsTheSheet) {
  EXS_Bundles bundles;
  // Type 1 selects the full page and the full label. It is set before the welcome is made, and the
  // page name is checked as soon as the interface is ready.
  bundles.configuration->set_EX_configuration_type(1);
  ZQ_Ref<EX_Salutation_UI> welcome = exs_new_salutation();
  EXPECT_EQ(KOF_text(welcome->get_EX_welcome_file_name()), "EX_welcome");
  welcome->EX_show_welcome_for_window(nullptr);
  // A request without a window must not count as a showing, or the next request, which does have a
  // window, would be turned down.
  EXPECT_FALSE(welcome->get_EX_is_welcome_showing());
  ZQ_Ref<EXS_Master_Window> master(static_cast<EXS_Master_Window *>((new EXS_Master_Window)->KOF_init()));
  welcome->EX_show_welcome_for_window(master.get());
  ASSERT_EQ(master->events, std::vector<std::string>{"begin"});
  EXPECT_EQ(exs_text_of(welcome->get_EX_welcome_version_text_field()),
            std::string("Version 12.16.8") + EX_salutation_setting("full_label"));
  auto *web = dynamic_cast<KOT_Web_View *>(welcome->get_EX_welcome_webview());
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(ZQP_web_view_html(web->get_KOT_platform_view()), "<p>full welcome</p>");
  // Escape on the welcome window ends the sheet like its close button.
  auto *window = dynamic_cast<EX_Salutation_Window *>(welcome->get_EX_welcome_window());
  ASSERT_NE(window, nullptr);
  // The action is sent by its selector name, the way a key press reaches a window, so the test
  // also covers the name under which the method is registered.
  window->KOF_perform_selector_with_object(ZQ_SEL("cancelOperation:"), nullptr);
  EXPECT_EQ(master->events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(exs_stored_version(), "12.16.8");
}

TEST(Salutation, LinksLeaveForTheBrowserAndNewWindowsStayInTheView) {
  EXS_Bundles bundles;
  EXS_Workspace desktop;
  ZQ_Ref<EX_Salutation_UI> welcome = exs_new_salutation();
  ZQ_Ref<EXS_Master_Window> master(static_cast<EXS_Master_Window *>((new EXS_Master_Window)->KOF_init()));
  welcome->EX_show_welcome_for_window(master.get());
  auto *web = dynamic_cast<KOT_Web_View *>(welcome->get_EX_welcome_webview());
  ASSERT_NE(web, nullptr);
  ZQP_Web_View *view = web->get_KOT_platform_view();
  // The welcome page is already in the history, so its length is taken here. An equal length
  // further down shows that neither link was loaded in the view.
  const size_t loaded = ZQP_web_view_history(view).size();
  // False means that the view does not follow the link itself. The address goes to the desktop
  // instead, for a clicked link and a submitted form alike.
  EXPECT_FALSE(ZQP_web_view_simulate_navigation(view, "https://www.example.org/news", ZQP_NAVIGATION_LINK_ACTIVATED, true));
  EXPECT_FALSE(ZQP_web_view_simulate_navigation(view, "https://www.example.org/q?a+b", ZQP_NAVIGATION_FORM_SUBMITTED, true));
  // A plus sign in the query is rewritten as a blank: "q?a+b" leaves as "q?a%20b". The first
  // address has none and passes unchanged.
  EXPECT_EQ(desktop.urls, (std::vector<std::string>{"https://www.example.org/news", "https://www.example.org/q?a%20b"}));
  EXPECT_EQ(ZQP_web_view_history(view).size(), loaded);
  // A request for a new window is loaded into the same view and not handed to the desktop, so the
  // count of opened addresses stays at 2.
  ZQP_web_view_simulate_new_window(view, "https://www.example.org/frame", false);
  EXPECT_EQ(ZQP_web_view_url(view), "https://www.example.org/frame");
  EXPECT_EQ(desktop.urls.size(), 2u);
}

// The welcome's manual button ends the sheet, and the end opens the
// manual through the application's shared manual page locator.
TEST(Salutation, TheManualButtonOpensTheManualWhenTheWelcomeEnds) {
  EXS_Bundles bundles;
  EXS_Workspace desktop;
  ZQ_Ref<EX_Salutation_UI> welcome = exs_new_salutation();
  ZQ_Ref<EXS_Master_Window> master(static_cast<EXS_Master_Window *>((new EXS_Master_Window)->KOF_init()));
  welcome->EX_show_welcome_for_window(master.get());
  ASSERT_EQ(master->events, std::vector<std::string>{"begin"});
  // Showing the welcome opens nothing, so the single address found at the end can only come from
  // the manual button.
  EXPECT_TRUE(desktop.urls.empty());
  welcome->EX_show_manual(nullptr);
  EXPECT_EQ(master->events, (std::vector<std::string>{"begin", "end"}));
  KOT_Manual_Page_Locator *locator = KOT_Manual_Page_Locator::get_KOT_shared_manual_page_locator();
  ASSERT_NE(locator, nullptr);
  const std::string manual = KOF_text(locator->get_KOT_base_address());
  // The expected address is taken from the locator, so an empty one has to be ruled out or the
  // comparison below would say little.
  EXPECT_FALSE(manual.empty());
  EXPECT_EQ(desktop.urls, std::vector<std::string>{manual});
}

TEST(Salutation, MailDownloadAndTheFarewellRecord) {
  EXS_Bundles bundles;
  EXS_Workspace desktop;
  ZQ_Ref<EX_Salutation_UI> welcome = exs_new_salutation();
  // No support address set: no mail to a made-up one.
  EXPECT_EQ(EX_salutation_setting("support_address"), std::string());
  EXPECT_EQ(EX_new_support_mail_link(), nullptr);
  welcome->EX_email_support(nullptr);
  EXPECT_TRUE(desktop.urls.empty());
  // The window's own setting, else the suite's support address.
  ZQ_Ref<KOF_String> suite(KOF_new_string("help@suite.test"));
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, suite.get());
  // The window's own setting is still empty, so this mail goes to the suite's address. The next
  // one uses the window's setting, although the suite's address is still set.
  welcome->EX_email_support(nullptr);
  EX_set_salutation_setting("support_address", "support@maker.test");
  welcome->EX_email_support(nullptr);
  welcome->EX_show_zqi_web_site(nullptr);
  welcome->EX_show_quorvel_download_page(nullptr);
  // Reset ahead of the assertion on the count, which would leave the test on failure and keep the
  // address set for later tests.
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, nullptr);
  // The subject and body are parts of an address, so blanks are written as "%20" and line breaks
  // as "%0A".
  const std::string mail_tail = "?subject=Technical%20Support%20For%20Zentrac"
                                "&body=Dear%20ZQI%20Technical%20Support,%0A%0A"
                                "I%20have%20the%20following%20question:%0A%0A";
  // Stops the test unless there are exactly four addresses, since the lines below index the list
  // without checking.
  ASSERT_EQ(desktop.urls.size(), 4u);
  EXPECT_EQ(desktop.urls[0], "mailto:help@suite.test" + mail_tail);
  EXPECT_EQ(desktop.urls[1], "mailto:support@maker.test" + mail_tail);
  EXPECT_EQ(desktop.urls[2], EX_salutation_setting("web_site"));
  EXPECT_EQ(desktop.urls[3], EX_salutation_setting("download_page"));
  // An application name with blanks is written with "%20".
  EX_set_salutation_setting("application_name", "Zentrac Lab");
  ZQ_Ref<KOF_String> link(EX_new_support_mail_link());
  // The name is put back at once. The link was already built with "Zentrac Lab", so the check
  // below is not affected.
  EX_set_salutation_setting("application_name", "Zentrac");
  EX_set_salutation_setting("support_address", "");
  ASSERT_NE(link.get(), nullptr);
  EXPECT_NE(KOF_text(link.get()).find("For%20Zentrac%20Lab&body="), std::string::npos);
  // The farewell only records the window: no sheet, no quitting.
  ZQ_Ref<EXS_Master_Window> master(static_cast<EXS_Master_Window *>((new EXS_Master_Window)->KOF_init()));
  welcome->EX_show_bye_for_window(master.get());
  EXPECT_EQ(welcome->get_EX_master_window(), master.get());
  EXPECT_TRUE(master->events.empty());
  EXPECT_EQ(exs_stored_version(), "<none>");
}

TEST(Salutation, TheAboutHelpButtonFollowsTheConfiguration) {
  struct Row {
    uint32_t type, export_type;
    const char *support;  // the support address set, or none
    // A null title and action stand for a button that is left out. The sentence is never null,
    // only empty in that case.
    const char *title, *action, *sentence;
  };
  // A type of 1 gives the download button whatever the export type is. With type 0 the export type
  // decides: 1 gives mail, provided there is an address, and 0 gives the web site.
  const Row rows[] = {
      {1, 0, nullptr, "Get The Most Recent Version", "EX_show_quorvel_download_page:",
       "Please view the download web page in your browser by clicking the button above in order to determine if a "
       "newer version is available."},
      {1, 1, "support@maker.test", "Get The Most Recent Version", "EX_show_quorvel_download_page:",
       "Please view the download web page in your browser by clicking the button above in order to determine if a "
       "newer version is available."},
      {0, 1, "support@maker.test", "Email Support", "EX_email_support:",
       "Email support@maker.test for help with this application."},
      // Without a support address the button and its sentence are left out.
      {0, 1, nullptr, nullptr, nullptr, ""},
      {0, 0, nullptr, "Go To ZQI Web Site", "EX_show_zqi_web_site:", "ZQI is the manufacturer of this application."},
  };
  for (const Row &row : rows) {
    // Set before the choice is asked for, because the sentence contains the address. Each row sets
    // it, if only to empty, so no row sees the address of the one before.
    EX_set_salutation_setting("support_address", row.support ? row.support : "");
    EX_About_Help_Choice choice = EX_about_help_choice(row.type, row.export_type);
    // The ref takes over the sentence and releases it, in the empty case too. The title and action
    // are plain C strings and need no release.
    ZQ_Ref<KOF_String> sentence(choice.sentence);
    EXPECT_EQ(choice.title ? std::string(choice.title) : "<none>", row.title ? row.title : "<none>");
    EXPECT_EQ(choice.action ? std::string(choice.action) : "<none>", row.action ? row.action : "<none>");
    EXPECT_EQ(KOF_text(sentence.get()), row.sentence);
  }
  EX_set_salutation_setting("support_address", "");
}

TEST(Salutation, TheAboutWindowIsASheetOnAWindowOrAFreeWindowWithoutOne) {
  EXS_Bundles bundles;
  const std::string about = bundles.folder.file("EXS_App/Resources/EXS_About.nib");
  std::filesystem::copy_file(std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path().parent_path() /
                                 "app/resources/Zentrac/Resources/EX_Zentrac_About_UI.nib",
                             about);
  // Without a support address the help button is left out.
  {
    ZQ_Ref<EX_About_UI> plain((new EX_About_UI)->KOF_init());
    // The name has to be changed before the interface is initialised, since that is when the
    // interface file copied above is looked up.
    ex_set_string(plain->get_EX_nib_name(), "EXS_About");
    plain->EX_initialize_interface();
    auto *help = dynamic_cast<KOI_Button *>(plain->get_EX_show_download_button());
    ASSERT_NE(help, nullptr);
    // This configuration leads to the mail button, as the second panel shows, so an empty address
    // leaves nothing to offer: the button is hidden and the text is empty.
    EXPECT_TRUE(help->get_KOI_is_hidden());
    EXPECT_EQ(exs_text_of(plain->get_EX_info_text_field()), "");
  }
  EX_set_salutation_setting("support_address", "support@maker.test");
  ZQ_Ref<EX_About_UI> panel((new EX_About_UI)->KOF_init());
  ex_set_string(panel->get_EX_nib_name(), "EXS_About");
  ZQ_Ref<EXS_Master_Window> master(static_cast<EXS_Master_Window *>((new EXS_Master_Window)->KOF_init()));
  // This panel was not initialised by the test, so showing it also has to load its interface.
  panel->EX_show_about_for_window(master.get());
  ASSERT_NE(panel->get_EX_window(), nullptr);
  EXPECT_EQ(master->events, std::vector<std::string>{"begin"});
  EXPECT_FALSE(panel->get_EX_is_standalone());
  auto *done = dynamic_cast<KOI_Button *>(panel->get_EX_done_button());
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(done->get_KOI_is_enabled());
  EXPECT_FALSE(done->get_KOI_is_hidden());
  EXPECT_EQ(exs_text_of(panel->get_EX_app_version_text_field()),
            std::string("Version 3.1 (77)") + EX_salutation_setting("standard_label"));
  EXPECT_EQ(exs_text_of(panel->get_EX_quorvel_version_text_field()), "Quorvel Version 12.16.8");
  EXPECT_EQ(exs_text_of(panel->get_EX_info_text_field()), "Email support@maker.test for help with this application.");
  // Cleared while the panel is still up. The sentence and the button's action were settled
  // earlier, so the checks below still find the mail action.
  EX_set_salutation_setting("support_address", "");
  auto *help = dynamic_cast<KOI_Button *>(panel->get_EX_show_download_button());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->get_KOI_action(), ZQ_SEL("EX_email_support:"));
  EXPECT_EQ(help->get_KOI_target(), panel.get());
  // Ends the sheet and lets go of the master window, so the next showing does not fall back to it.
  panel->EX_done(nullptr);
  EXPECT_EQ(master->events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(panel->get_EX_master_window(), nullptr);
  // Without a window: a free window without its done button; loaded once.
  panel->EX_show_about_for_window(nullptr);
  EXPECT_TRUE(panel->get_EX_is_standalone());
  // The pointer comes from the first showing. It still belongs to the panel's button because the
  // interface is not loaded a second time.
  EXPECT_FALSE(done->get_KOI_is_enabled());
  EXPECT_TRUE(done->get_KOI_is_hidden());
  // The count is still 2, so the free window did not begin a sheet on the earlier master window.
  EXPECT_EQ(master->events.size(), 2u);
}

TEST(Salutation, TableHelpByTaskAndTaskPictures) {
  EXS_Bundles bundles;
  ZQ_Ref<EX_Table_Help_UI> help((new EX_Table_Help_UI)->KOF_init());
  help->EX_load_table_help();
  // No table controller is set yet, so there is no task to name a page and the default one is
  // loaded.
  EXPECT_EQ(KOF_text(help->get_EX_loaded_help_name()), "EX_default_table_help");
  struct Named_Task : EX_Chart_Task_View_Controller {
    KOF_String *name = nullptr;
    KOF_String *get_EX_table_help_file_name() override { return name; }
  };
  ZQ_Ref<Named_Task> task(static_cast<Named_Task *>((new Named_Task)->KOF_init()));
  task->name = str("EX_Polynomial_table_help");
  help->set_EX_table_controller(task.get());
  help->EX_load_table_help();
  EXPECT_EQ(KOF_text(help->get_EX_loaded_help_name()), "EX_Polynomial_table_help");
  // An empty name falls back to the default page.
  task->name = str("");
  // The controller is not set again after the name changed, so the name is asked for on every
  // load.
  help->EX_load_table_help();
  EXPECT_EQ(KOF_text(help->get_EX_loaded_help_name()), "EX_default_table_help");

  KOI_Image *picture = EX_Image_From_Book::EX_shared()->EX_image_from_document_name(str("EX_Map_Task"));
  EXPECT_NE(picture, nullptr);
  EXPECT_EQ(EX_Image_From_Book::EX_shared()->EX_image_from_document_name(str("not_assigned")), nullptr);
  // A name that leads out of the picture folder gets the same null as an unknown one.
  EXPECT_EQ(EX_Image_From_Book::EX_shared()->EX_image_from_document_name(str("../EX_Salutation_UI")), nullptr);
}
