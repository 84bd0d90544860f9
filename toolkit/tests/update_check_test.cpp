// The update check (its schedule, pages, attempts and the request it
// sends), the background poller, the manual page locator and the web
// navigation delegate's window and failure rules, against a loopback
// server and the recording workspace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/log/zqp_system_log.h"
#include "platform/tests/support/zqp_test_http_server.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "platform/web/zqp_web_view.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_thread_messenger.h"
#include "toolkit/online/kot_update_request.h"
#include "toolkit/online/kotn_check_for_update.h"
#include "toolkit/online/kotn_manual_ui.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

// Stands in for the desktop: each address is kept in call order and true is returned, so the
// caller under test takes the opening as a success. The tests install it by raw pointer, so it has
// to be uninstalled before the object is destroyed.
class Update_Workspace : public ZQP_Workspace_Handler {
 public:
  std::vector<std::string> opened;
  bool open_url(const std::string &url) override {
    opened.push_back(url);
    return true;
  }
};

// The lines sit in a function-local static because the log sink is a lambda without captures,
// which can reach no local variable of a test. They outlive the test that wrote them, so a test
// clears them before it installs the sink.
std::vector<std::string> &update_log_lines() {
  static std::vector<std::string> lines;
  return lines;
}

// Turns a record into the body that the loopback server sends back. The coder writes into a
// temporary string; the bytes are returned by value, so they remain after that string is released.
std::string encoded(ZQ_Root *record) {
  ZQ_Ref<KOF_String> text(owned(""));
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
      record, text.get(), nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION));
  return KOF_text(text.get());
}

// Builds the archived reply of the update service. A call with 2, 13, 0, 0 gives a record that the
// checker reads as status 2 and new version "13.0.0".
std::string release_reply(uint32_t status, uint32_t major, uint32_t minor, uint32_t point, const char *notes) {
  ZQ_Ref<KOT_Release_Information> record((new KOT_Release_Information)->KOF_init());
  record->set_KOT_release_status(status);
  record->set_KOT_release_major(major);
  record->set_KOT_release_minor(minor);
  record->set_KOT_release_point(point);
  // The length is counted up to the terminator and leaves it out, so no zero byte ends up in the
  // archived notes.
  record->get_KOT_release_notes()->KOF_copy_c_string({notes, uint32_t(std::char_traits<char>::length(notes))});
  return encoded(record.get());
}

// Both the service address and the workspace handler are settings outside the fixture, shared with
// whatever runs next. SetUp points them at this fixture's members and TearDown withdraws them
// while those members still exist.
struct Update_Service : ::testing::Test {
  ZQP_Test_Http_Server server;
  Update_Workspace workspace;
  void SetUp() override {
    // The port is known only once the server runs, so the address has to be put together here and
    // cannot be a constant.
    ZQ_Ref<KOF_String> address(owned("http://127.0.0.1:" + std::to_string(server.port())));
    KOT_set_online_address(KOT_ADDRESS_UPDATE_SERVICE, address.get());
    ZQP_set_workspace_handler(&workspace);
  }
  void TearDown() override {
    KOT_set_online_address(KOT_ADDRESS_UPDATE_SERVICE, nullptr);
    // The handler pointer refers to a member of this fixture, so leaving it installed would leave
    // it dangling for later tests.
    ZQP_set_workspace_handler(nullptr);
  }
};

TEST(UpdateCheck, VersionStringAndScheduleDecideWhatIsAnnounced) {
  // The string starts with other text to show that writing the version replaces the content and
  // does not append to it.
  ZQ_Ref<KOF_String> version(owned("old"));
  KOTN_Check_For_Update::KOTN_write_version_string(version.get());
  EXPECT_EQ(KOF_text(version.get()), "Version 12.16.8");

  // Each row gives the offered version, the schedule and two times in seconds, then whether the
  // notes show and what the last check time becomes. The daily row has its next check at 50000 +
  // 86400 = 136400, so 100000 is too soon, yet the check time still moves to 100000. The rows that
  // show at once leave the time as it was.
  struct Case {
    uint32_t major, minor, frequency;
    uint8_t ignore_minor;
    double last, now;
    uint8_t shows;
    double last_after;
  } cases[] = {
      {13, 0, 4, 0, 0, 1000, 1, 0},               // a major release beats "never"
      {12, 17, 4, 1, 0, 1000, 0, 0},              // minor ignored: never
      {12, 17, 4, 0, 0, 1000, 1, 0},              // minor checked: at once
      {12, 17, 2, 1, 0, 700000, 1, 700000},       // weekly, first check ever
      {12, 17, 1, 1, 50000, 100000, 0, 100000},   // daily, too soon
      {12, 16, 0, 0, 5, 6, 1, 5},                 // every check
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " f" + std::to_string(c.frequency));
    ZQ_Ref<KOTN_Check_For_Update> check((new KOTN_Check_For_Update)->KOF_init());
    check->set_KOTN_frequency_type(c.frequency);
    check->set_KOTN_ignores_minor_version(c.ignore_minor);
    check->set_KOTN_last_check_time(c.last);
    // The due time is set by hand from the last check plus the period, since the decision compares
    // against it. For the weekly row that is 0 + 604800, which 700000 has passed.
    check->next_check_time = c.last + KOTN_Check_For_Update::KOTN_period_of_frequency(c.frequency);
    // The point number is 0 in every row. The last row therefore offers 12.16.0, which is no newer
    // than the running 12.16.8, and frequency 0 still announces it.
    check->KOTN_set_latest_major_minor_point(c.major, c.minor, 0);
    EXPECT_EQ(check->KOTN_may_show_notes_at(c.now), c.shows);
    // This is read after the decision on purpose, because asking whether the notes may show can
    // itself move the last check time.
    EXPECT_EQ(check->get_KOTN_last_check_time(), c.last_after);
  }
}

TEST(UpdateCheck, FrequencyPopUpIndexIsClampedAndStored) {
  ZQ_Ref<KOTN_Check_For_Update> check((new KOTN_Check_For_Update)->KOF_init());
  ZQ_Ref<KOI_Pop_Up_Button> pop_up(static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init()));
  // Seven items are more than there are frequencies, which makes it possible to select an index
  // beyond the valid range.
  for (int i = 0; i < 7; ++i) {
    ZQ_Ref<KOF_String> title(owned("item " + std::to_string(i)));
    pop_up->KOI_append_item_with_title_string(title.get());
  }
  // Index 6 exists in this menu but not as a frequency, so it has to come out as 4, the highest
  // one, both in the checker and in the stored defaults.
  pop_up->KOI_select_item_at_index(6);
  check->KOTN_frequency_changed(pop_up.get());
  EXPECT_EQ(check->get_KOTN_frequency_type(), 4u);
  ZQ_Ref<KOF_String> frequency(owned(KOTN_FREQUENCY_KEY));
  EXPECT_EQ(KOF_User_Defaults::get_KOF_standard_defaults()->KOF_integer_for_key(frequency.get()), 4);
  // An index inside the range passes through unchanged, and it replaces the 4 stored a moment ago.
  pop_up->KOI_select_item_at_index(2);
  check->KOTN_frequency_changed(pop_up.get());
  EXPECT_EQ(KOF_User_Defaults::get_KOF_standard_defaults()->KOF_integer_for_key(frequency.get()), 2);
  // A new checker reads the schedule back.
  ZQ_Ref<KOTN_Check_For_Update> again((new KOTN_Check_For_Update)->KOF_init());
  EXPECT_EQ(again->get_KOTN_frequency_type(), 2u);
  // The stored value is removed because a new checker reads it in its initialiser; left behind,
  // the 2 would become the schedule of checkers made by later tests.
  KOF_User_Defaults::get_KOF_standard_defaults()->KOF_remove_object_for_key(frequency.get());
}

TEST_F(Update_Service, AReleaseIsFetchedWithTheFieldsInOrderAndItsNotesEscaped) {
  server.reply_with(release_reply(2, 13, 0, 0, "<b>New</b> & improved"));
  ZQ_Ref<KOTN_Check_For_Update> check((new KOTN_Check_For_Update)->KOF_init());
  check->set_KOTN_retry_interval(0);
  // The thread's body is called directly on the test's own thread, so the status, version and
  // attempt count are final when it returns and need no waiting.
  check->KOTN_check_thread(nullptr);  // silent: no progress page
  EXPECT_EQ(check->get_KOTN_update_status(), 2u);
  EXPECT_EQ(KOF_text(check->get_KOTN_new_version()), "13.0.0");
  EXPECT_EQ(check->get_KOTN_attempt_count(), 1u);
  // This has to be an ASSERT because the next line indexes the first request.
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string request = server.requests()[0];
  const std::string line = request.substr(0, request.find("\r\n"));
  // A result of 0 means that the request line starts with these fields in exactly this order. The
  // match stops before the host version's value, which depends on the machine running the test.
  EXPECT_EQ(line.find("GET /zentrac.dru?dru_version=1&image_output_type=1010&image_maker=update&operation=current"
                      "&command=update&host_major_version="),
            0u)
      << line;
  // The pattern runs on to the protocol name, which shows that the application's point version is
  // the last field of the query.
  EXPECT_NE(line.find("&application_name=Zentrac&application_major_version=12&application_minor_version=16"
                      "&application_point_version=8 HTTP/1.1"),
            std::string::npos)
      << line;
  ZQ_Ref<KOF_String> page(owned("")), status(owned("")), version(owned(""));
  // The three strings are filled by one call from the state the check left behind, so it has to
  // follow the finished check.
  check->KOTN_compose_notes_page_status_version(page.get(), status.get(), version.get());
  EXPECT_EQ(KOF_text(status.get()), "A new version of quorvel has been detected.");
  EXPECT_EQ(KOF_text(version.get()), "Your current version is: 12.16.8. The new version is: 13.0.0");
  const std::string html = KOF_text(page.get());
  EXPECT_NE(html.find("&lt;b&gt;New&lt;/b&gt; &amp; improved"), std::string::npos);
  // Finding the escaped notes is not enough, as a page could hold both forms; the raw tag must be
  // absent as well.
  EXPECT_EQ(html.find("<b>New"), std::string::npos);
}

TEST_F(Update_Service, AServerThatNeverGivesARecordEndsAfterTenAttempts) {
  // Three ways a reply can fail to give a release: no bytes, a well-formed archive of an unrelated
  // class, and bytes that are no archive. They must all end alike, so decoding to some object does
  // not count as success.
  struct Reply {
    const char *name;
    std::string body;
  } replies[] = {{"empty", ""},
                 {"another class", encoded(ZQ_Ref<KOT_Server_Preferences>((new KOT_Server_Preferences)->KOF_init()).get())},
                 {"noise", "not an archive at all"}};
  for (const Reply &r : replies) {
    SCOPED_TRACE(r.name);
    server.reply_with(r.body);
    // The server lives for the whole test and keeps the requests of earlier rows, so each row
    // counts its own by difference.
    const size_t before = server.requests().size();
    ZQ_Ref<KOTN_Check_For_Update> check((new KOTN_Check_For_Update)->KOF_init());
    // Without a zero interval the checker would wait between its ten attempts in each of the three
    // rows.
    check->set_KOTN_retry_interval(0);
    // Progress is switched on here because the status line and the page are checked below; the
    // silent check makes no progress page.
    check->set_KOTN_shows_progress(1);
    check->KOTN_check_thread(nullptr);
    // The checker's own count and the number of requests the server saw are compared separately,
    // so an attempt that never reached the network would be noticed.
    EXPECT_EQ(check->get_KOTN_attempt_count(), 10u);
    EXPECT_EQ(server.requests().size() - before, 10u);
    EXPECT_EQ(check->get_KOTN_update_status(), 0u);
    EXPECT_EQ(KOF_text(check->get_KOTN_status_line()), "Unable to retrieve update information.");
    EXPECT_NE(KOF_text(check->get_KOTN_page()).find("Unable to retrieve update information. This may be because"),
              std::string::npos);
  }
}

TEST(UpdateCheck, AMissingLayoutIsReportedAndTheCheckDoesNotStart) {
  // The path is copied into a new string before the loader is pointed elsewhere, so the later
  // restore does not depend on what happens to the loader's own string.
  ZQ_Ref<KOF_String> saved(owned(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> empty(owned(ZQ_TEST_DATA_DIR "/no-such-bundles"));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(empty.get());
  ZQ_Ref<KOTN_Check_For_Update> check((new KOTN_Check_For_Update)->KOF_init());
  // The failure shows in three places: the start returns 0, the window is marked as failed, and
  // the check state stays at 0.
  EXPECT_EQ(check->KOTN_start_check(), 0);
  EXPECT_EQ(check->get_KOTN_window_failed(), 1);
  EXPECT_EQ(check->get_KOTN_check_state(), 0u);
  check->KOTN_show_and_check();  // still nothing, and no crash
  EXPECT_EQ(check->get_KOTN_check_state(), 0u);
  // The frameworks directory is shared by everything that loads a bundle, so later tests need the
  // old path back. The checks above are EXPECTs, which let a failing test still reach this line.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get());
}

TEST(UpdateCheck, TheAuthoredLayoutConnectsEveryOutlet) {
  ZQ_Ref<KOF_String> saved(owned(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> real(owned(ZQ_TEST_DATA_DIR "/../../resources/Bundles"));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(real.get());
  ZQ_Ref<KOTN_Check_For_Update> check((new KOTN_Check_For_Update)->KOF_init());
  // Status 1 selects the "up to date" notes, so the text expected below comes from this value and
  // no server is needed.
  check->set_KOTN_update_status(1);
  // The outlets read below are connected by loading the window, so nothing after this makes sense
  // if the load fails.
  ASSERT_EQ(check->KOTN_load_window(), 1);
  check->KOTN_show_update_notes(nullptr);
  // The cast gives null both for an outlet that was not connected and for one connected to a view
  // of another class, so one assertion covers both mistakes.
  auto *view = dynamic_cast<KOI_Web_View *>(check->get_KOTN_update_web_view());
  ASSERT_NE(view, nullptr);
  EXPECT_NE(KOF_text(view->KOI_string_value()).find("Your version is up to date and no further action"),
            std::string::npos);
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(check->get_KOTN_check_update_frequency_pub());
  ASSERT_NE(pop_up, nullptr);
  // Five items give indexes 0 to 4, the range to which the checker clamps a selected frequency.
  // Adding an item to the layout without extending that range would make it unselectable.
  EXPECT_EQ(pop_up->KOI_number_of_items(), 5u);
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get());
}

// The poller moves through states 0, 1 and 2. It leaves 0 when it has server preferences and 1
// when it has the release. The same release reply is refused in state 0 and taken in state 1, so
// the order of the replies is what is being tested.
TEST_F(Update_Service, ThePollerTakesServerPreferencesThenTheRelease) {
  ZQ_Ref<KOT_Update_Request> poller((new KOT_Update_Request)->KOT_init_with_user_facility(nullptr));
  // A reply of the wrong class is not taken.
  server.reply_with(release_reply(1, 12, 16, 8, ""));
  // A poll returns the seconds to wait before the next one. After a refused reply that wait may be
  // shorter than the retry time but never longer.
  EXPECT_EQ(poller->KOT_poll_once() <= KOT_UPDATE_RETRY_SECONDS, true);
  EXPECT_EQ(poller->get_KOT_server_preferences(), nullptr);
  EXPECT_EQ(poller->get_KOT_state(), 0u);
  ZQ_Ref<KOT_Server_Preferences> preferences((new KOT_Server_Preferences)->KOF_init());
  // The field is set so that the record read back can be recognised as this one and not as a
  // freshly made record.
  preferences->mail_requests = 1;
  server.reply_with(encoded(preferences.get()));
  poller->KOT_poll_once();
  ASSERT_NE(poller->get_KOT_server_preferences(), nullptr);
  EXPECT_EQ(poller->get_KOT_server_preferences()->mail_requests, 1);
  EXPECT_EQ(poller->get_KOT_state(), 1u);
  server.reply_with(release_reply(1, 12, 16, 8, ""));
  // With the release in hand the poller returns the refresh interval, in place of the retry wait.
  EXPECT_EQ(poller->KOT_poll_once(), KOT_UPDATE_REFRESH_SECONDS);
  EXPECT_EQ(poller->get_KOT_state(), 2u);
  ASSERT_NE(poller->get_KOT_release_information(), nullptr);
  const std::vector<std::string> requests = server.requests();
  // The second request still asks for server preferences, because the refused first reply left the
  // state at 0.
  EXPECT_NE(requests[1].find("image_maker=file&username=&password=&token=&operation=object"
                             "&command=serverpreferences"),
            std::string::npos)
      << requests[1];
}

TEST(ManualLocator, EveryShowOpensTheBaseAddressAndTheSharedOneIsMadeOnce) {
  Update_Workspace workspace;
  ZQP_set_workspace_handler(&workspace);
  ZQ_Ref<KOF_String> manual_address(owned("https://docs.test.invalid/manual"));
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, manual_address.get());
  ZQ_Ref<KOF_String> name(owned("Zentrac")), other(owned("Other"));
  // The start page is passed as null, so the locator falls back to "Introduction/index.html",
  // which is checked below.
  KOT_Manual_Page_Locator *shared =
      KOT_Manual_Page_Locator::KOT_make_shared_manual_page_locator_name_start_page(nullptr, name.get(), nullptr);
  // A second call with another name returns the existing locator and does not rename it. The
  // addresses opened below still end in "Zentrac", not "Other".
  EXPECT_EQ(KOT_Manual_Page_Locator::KOT_make_shared_manual_page_locator_name_start_page(nullptr, other.get(), nullptr),
            shared);
  EXPECT_EQ(KOT_Manual_Page_Locator::get_KOT_shared_manual_page_locator(), shared);
  EXPECT_EQ(KOF_text(shared->get_KOT_start_page()), "Introduction/index.html");
  ZQ_Ref<KOF_String> page(owned("Charts/index.html"));
  // The page passed here leaves no trace in the opened address: this and the five calls after it
  // each open the manual address followed by the locator's name.
  shared->KOT_show_manual_page_sender(page.get(), nullptr);
  shared->KOT_show_start_page(nullptr);
  shared->KOT_show_help_for_graphic_sender(nullptr, nullptr);
  // The menus' and chart tasks' requests for a window open the same page.
  shared->KOT_show_manual_for_window(nullptr);
  shared->KOT_show_chapter_for_window(page.get(), nullptr);
  shared->KOT_show_help_for_controller_for_window(nullptr, nullptr);
  // The names other libraries send it by.
  ZQ_Ref<KOT_Manual_Page_Locator> loose((new KOT_Manual_Page_Locator)->KOF_init());
  // Callers that look a method up by its selector text get no help from the compiler if it is
  // renamed, so the spelling itself is checked.
  EXPECT_TRUE(loose->KOF_responds_to_selector(ZQ_SEL("KOT_init_with_user_facility:manual_name:")));
  EXPECT_TRUE(loose->KOF_responds_to_selector(ZQ_SEL("KOT_show_manual_page_for:window:")));
  EXPECT_EQ(workspace.opened, (std::vector<std::string>(6, "https://docs.test.invalid/manual/Zentrac")));
  // The forums are a page of their own (the forums address).
  workspace.opened.clear();
  ZQ_Ref<KOF_String> forums_address(owned("https://forums.test.invalid/"));
  KOT_set_online_address(KOT_ADDRESS_FORUMS, forums_address.get());
  EXPECT_EQ(shared->KOT_show_forums_for_window(nullptr), 1);
  EXPECT_EQ(workspace.opened, (std::vector<std::string>{"https://forums.test.invalid/"}));
  KOT_set_online_address(KOT_ADDRESS_FORUMS, nullptr);
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, nullptr);
  ZQP_set_workspace_handler(nullptr);
}

// The messenger keeps no separate answer: what is set through it is found in the facility, and
// clearing it in the facility makes the messenger return null as well.
TEST(UpdateCheck, TheFacilityKeepsOneCheckAndItsMessengerHandsItOn) {
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_LOCAL));
  ZQ_Ref<KOT_Thread_Messenger> messenger((new KOT_Thread_Messenger)->KOT_init_with_user_facility(facility.get()));
  EXPECT_EQ(messenger->get_KOT_update_checker(), nullptr);
  ZQ_Ref<KOTN_Check_For_Update> check((new KOTN_Check_For_Update)->KOT_init_with_user_facility(facility.get()));
  messenger->set_KOT_update_checker(check.get());
  EXPECT_EQ(facility->get_KOT_update_checker(), check.get());
  EXPECT_EQ(messenger->get_KOT_update_checker(), check.get());
  // The facility holds a reference of its own: the check outlives its
  // maker's reference, and goes with the facility.
  KOTN_Check_For_Update *kept = check.get();
  // This extra reference keeps the object alive while the maker's own is dropped, so that the
  // comparison after the reset does not depend on the very thing it tests.
  kept->KOF_retain();
  check.reset();
  EXPECT_EQ(facility->get_KOT_update_checker(), kept);
  // From here on the facility's reference is what keeps the object alive. The selector checks
  // below use the raw pointer and rely on that.
  kept->KOF_release();
  // The menus' names of the check.
  EXPECT_TRUE(kept->KOF_responds_to_selector(ZQ_SEL("KOTN_check_for_update")));
  EXPECT_TRUE(kept->KOF_responds_to_selector(ZQ_SEL("KOTN_start_update_check")));
  ZQ_Ref<KOF_String> version(owned(""));
  KOTN_Check_For_Update::KOTN_write_version_text(version.get());
  EXPECT_EQ(KOF_text(version.get()), "Version 12.16.8");
  // This gives up the facility's reference, so the raw pointer is not used again after this line.
  facility->set_KOT_update_checker(nullptr);
  EXPECT_EQ(messenger->get_KOT_update_checker(), nullptr);
}

TEST(WebNavigation, NewWindowsStayInPlaceAndCancelledLoadsAreNotLogged) {
  KOT_Web_Navigation_Delegate *delegate = KOT_Web_Navigation_Delegate::get_KOT_shared_instance();
  ZQ_Ref<KOF_String> url(owned("https://example.org/a"));
  // The address is the same in both calls, so the answer follows from the second argument alone: 0
  // gives 1 and 1 gives 0.
  EXPECT_EQ(delegate->KOT_create_window_for_url_main_frame(url.get(), 0), 1);
  EXPECT_EQ(delegate->KOT_create_window_for_url_main_frame(url.get(), 1), 0);
  update_log_lines().clear();
  ZQP_set_system_log_sink([](const char *line) { update_log_lines().push_back(line); });
  ZQ_Ref<KOF_String> message(owned("gone"));
  // Code -999, the cancelled load of the test's name, returns 0 and adds no line. The other code
  // returns 1 and logs its message, which is why exactly one line is expected.
  EXPECT_EQ(delegate->KOT_navigation_did_fail_with_code_message(-999, message.get()), 0);
  EXPECT_EQ(delegate->KOT_navigation_did_fail_with_code_message(-1009, message.get()), 1);
  // The sink is removed before the comparison, so nothing logged afterwards can reach the list.
  ZQP_set_system_log_sink(nullptr);
  EXPECT_EQ(update_log_lines(), (std::vector<std::string>{"Navigation failed with error: gone"}));
}


// Every test gets a manual window loaded from the real bundles and a recording workspace. The
// bundle directory must be set before the manual object is made, because its window comes from
// there.
struct Manual_Window : ::testing::Test {
  Update_Workspace workspace;
  // A member initialiser runs when the fixture is constructed, before SetUp changes the directory,
  // so this holds the path to go back to.
  ZQ_Ref<KOF_String> saved{owned(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  ZQ_Ref<KOTN_Manual_UI> manual;
  void SetUp() override {
    ZQP_set_workspace_handler(&workspace);
    ZQ_Ref<KOF_String> real(owned(ZQ_TEST_DATA_DIR "/../../resources/Bundles"));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(real.get());
    manual.reset((new KOTN_Manual_UI)->KOF_init());
    // The space in the folder name is deliberate: it has to appear as %20 in the file addresses
    // the window builds.
    ZQ_Ref<KOF_String> folder(owned("/opt/manual folder"));
    manual->KOTN_set_manual_folder(folder.get());
  }
  void TearDown() override {
    KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get());
    ZQP_set_workspace_handler(nullptr);
  }
};

TEST_F(Manual_Window, PlatformNamesAndPageSets) {
  ASSERT_EQ(manual->get_KOTN_has_window(), 1);
  EXPECT_EQ(KOF_text(manual->get_KOTN_current_start()), "file:///opt/manual%20folder/Introduction/index.html");
  // Names are matched by their beginning and by case: "MacX" gives 1 and "iOS 17" gives 2, while
  // "ios" and the too short "Ma" give 0. All rows use one window, so "ios" after "MacX" also shows
  // that an unknown name goes back to 0 and does not keep the previous platform.
  struct Case {
    const char *name;
    uint32_t platform;
    const char *contents;
  } cases[] = {{"MacX", 1, "file:///opt/manual%20folder/Mac/TOC_desktop.html"},
               {"ios", 0, "file:///opt/manual%20folder/TOC_desktop.html"},
               {"iOS 17", 2, "file:///opt/manual%20folder/iOS/TOC_desktop.html"},
               {"Ma", 0, "file:///opt/manual%20folder/TOC_desktop.html"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQ_Ref<KOF_String> name(owned(c.name));
    manual->KOTN_set_platform(name.get());
    EXPECT_EQ(manual->get_KOTN_platform(), c.platform);
    // The current set shows the manual set's strings as they change.
    EXPECT_EQ(KOF_text(manual->get_KOTN_current_contents()), c.contents);
  }
}

TEST_F(Manual_Window, MailLinksAndNewWindowsGoToTheDesktop) {
  ZQ_Ref<KOF_String> mail(owned("MAILTO:help@test.invalid")), none(owned(""));
  // The answer 0 stops the web view from loading the address, and 1 lets it proceed. The scheme is
  // recognised in capitals, and the address reaches the desktop with its spelling unchanged.
  EXPECT_EQ(manual->KOTN_decide_navigation_to(mail.get()), 0u);
  ZQ_Ref<KOF_String> left(owned("_left")), fresh(owned("_new"));
  // A mail link goes to the desktop even for a frame aimed at "_left", so the scheme is considered
  // before the frame name.
  EXPECT_EQ(manual->KOTN_decide_new_window_for_frame_name(mail.get(), left.get()), 0u);
  ZQ_Ref<KOF_String> page(owned("https://forums.test.invalid/t/1"));
  EXPECT_EQ(manual->KOTN_decide_new_window_for_frame_name(page.get(), fresh.get()), 0u);
  EXPECT_EQ(workspace.opened, (std::vector<std::string>{"MAILTO:help@test.invalid", "MAILTO:help@test.invalid",
                                                        "https://forums.test.invalid/t/1"}));
  // The manual's home page shows the start page instead.
  ZQ_Ref<KOF_String> home(owned(KOF_text(manual->get_KOTN_current_home())));
  // The load is refused and the start page becomes the current page. Nothing is sent to the
  // desktop, as the count of three at the end confirms.
  EXPECT_EQ(manual->KOTN_decide_navigation_to(home.get()), 0u);
  EXPECT_EQ(KOF_text(manual->get_KOTN_current_page()), KOF_text(manual->get_KOTN_current_start()));
  EXPECT_EQ(manual->KOTN_decide_navigation_to(none.get()), 1u);
  // In the forums a frame aimed at "_left" proceeds in place.
  manual->KOTN_switch_to_content(KOTN_CONTENT_FORUMS);
  // Outside the forums this test has "_left" refused for a mail link; here an ordinary page aimed
  // at it is allowed, and the opened list must not grow.
  EXPECT_EQ(manual->KOTN_decide_new_window_for_frame_name(page.get(), left.get()), 1u);
  EXPECT_EQ(workspace.opened.size(), 3u);
}

TEST_F(Manual_Window, ErrorPagesComeFromTheBundleAndAMissingPageLoadsNothing) {
  ASSERT_EQ(manual->get_KOTN_has_window(), 1);
  // An outlet is typed as the root class, so it is cast before its platform view is read. Null
  // stands for a missing outlet, a view of another class or a view without a platform part.
  auto platform_of = [](ZQ_Root *view) {
    auto *web = dynamic_cast<KOT_Web_View *>(view);
    return web ? web->get_KOT_platform_view() : nullptr;
  };
  ZQP_Web_View *forums = platform_of(manual->get_KOTN_forums_webview());
  ZQP_Web_View *pages = platform_of(manual->get_KOTN_manual_webview());
  ASSERT_NE(forums, nullptr);
  ASSERT_NE(pages, nullptr);
  manual->KOTN_show_forums_error_page();
  const std::string shown = ZQP_web_view_url(forums);
  EXPECT_NE(shown.find("/Resources/KOT_forums_error_page.html"), std::string::npos) << shown;
  // A bundle without the pages: the failed page stays as it is.
  char folder[] = "/tmp/zq-manual-XXXXXX";
  // mkdtemp replaces the X's in the array itself, so the array has to be writable, and from here
  // on it holds the real path.
  ASSERT_NE(mkdtemp(folder), nullptr);
  // The bundle folder is created without any pages in it, so it is the page that is missing and
  // not the bundle.
  std::filesystem::create_directories(std::string(folder) + "/Quorvel_KOT/Resources");
  ZQ_Ref<KOF_String> empty_root(owned(folder));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(empty_root.get());
  // The history length is kept along with the address, because loading the same address again
  // would leave the address equal but could lengthen the history.
  const size_t loads = ZQP_web_view_history(pages).size();
  const std::string before = ZQP_web_view_url(pages);
  manual->KOTN_show_manual_error_page();
  EXPECT_EQ(ZQP_web_view_history(pages).size(), loads);
  EXPECT_EQ(ZQP_web_view_url(pages), before);
  std::filesystem::remove_all(folder);
}

TEST_F(Manual_Window, SignUpNeedsEveryFieldAndItsMailCarriesNoPassword) {
  ASSERT_EQ(manual->get_KOTN_has_window(), 1);
  manual->KOTN_switch_to_content(KOTN_CONTENT_SIGN_UP);
  auto *button = dynamic_cast<KOI_Control *>(manual->get_KOTN_forums_email_request_button());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->get_KOI_is_enabled(), 0);
  // The fields are paired with sample entries. The password has a distinctive value so that it can
  // be searched for in the finished mail.
  const std::pair<ZQ_Root *, const char *> entries[] = {{manual->get_KOTN_forums_real_name_text_field(), "Ann Lee"},
                                                        {manual->get_KOTN_forums_user_name_text_field(), "ann"},
                                                        {manual->get_KOTN_forums_email_address_text_field(), "a@b.c"},
                                                        {manual->get_KOTN_forums_password_text_field(), "s3cret"}};
  for (const auto &e : entries) {
    // Checked at the start of each pass, this covers the form with none, one, two and three fields
    // filled; the fourth entry is what enables the button.
    EXPECT_EQ(button->get_KOI_is_enabled(), 0);
    auto *field = dynamic_cast<KOI_Control *>(e.first);
    ASSERT_NE(field, nullptr);
    ZQ_Ref<KOF_String> text(owned(e.second));
    field->KOI_update_to_utf8_string_value(text.get());
    // The text is set by code and not typed, so the test sends the change notice itself to make
    // the window judge the button again.
    manual->KOTN_control_text_did_change(nullptr);
  }
  EXPECT_EQ(button->get_KOI_is_enabled(), 1);
  manual->KOTN_make_forums_account(nullptr);
  ASSERT_EQ(workspace.opened.size(), 1u);
  const std::string mail = workspace.opened[0];
  EXPECT_EQ(mail.find("mailto:"), 0u);
  // Spaces are escaped as %20 while the colon stays as it is, so the pattern has to be written in
  // the escaped form.
  EXPECT_NE(mail.find("Preferred%20User%20Name:%20ann"), std::string::npos) << mail;
  EXPECT_EQ(mail.find("s3cret"), std::string::npos);
  // The label is searched for as well as the value, since a mail with an empty password line would
  // pass the check above.
  EXPECT_EQ(mail.find("Password"), std::string::npos);
}

}  // namespace
