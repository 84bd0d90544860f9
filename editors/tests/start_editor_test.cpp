// The start panel's login: the sign-up text for an empty name (no server
// asked), the two-factor round, the client access bits, the result texts
// with the typed name escaped on a server-side page, and the remembered
// login that switching off erases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/online/hke_application_start_editor.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/files/zqp_secret_store.h"
#include "platform/ui/window/zqp_alert.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_native_controls.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"

// The panel with the application's login played by the test.
class HKET_Start_Editor : public HKE_Application_Start_Editor {
  ZQ_DECLARE_CLASS(HKET_Start_Editor)
 public:
  std::vector<uint32_t> codes;  // answered in turn
  // One entry for each login that reaches the server call, also when the token is empty, so its
  // size counts the attempts.
  std::vector<std::string> tokens_sent;
  // Only ever grows within a panel's life, so tests that run several rounds compare it with a
  // value taken at the start of the round.
  uint32_t logouts = 0;
  // Set to 1 to make the panel behave as one that runs on the server for a browser user, which
  // changes texts, escaping and the front-end hand-over.
  uint8_t server_side = 0;
  uint8_t test_passes = 0;
  // Page numbers in the order they were asked for. Recording them here takes the place of showing
  // a page.
  std::vector<uint32_t> pages;
  void HKE_show_application_page(uint32_t page) override { pages.push_back(page); }
  uint8_t HKE_application_test() override { return test_passes; }
  KOT_Account_Features *features = nullptr;  // not owned
  uint8_t HKE_is_server_side() override { return server_side; }
  // Stays 0 even after a login that succeeded, so the tests judge the outcome by the panel's own
  // login state.
  uint8_t HKE_is_logged_in() override { return 0; }
  // Stands in for the server call. Name and password are ignored, and the token must not be null
  // because its characters are read.
  uint32_t HKE_application_login_password_token(KOF_String *, KOF_String *, KOF_String *token) override {
    // Copied by length into a string of its own, so a later change to the token field cannot alter
    // what was recorded.
    tokens_sent.emplace_back(token->characters, token->length);
    // Codes are used up from the front. With none left the answer is 1, the code whose text is
    // "Connection Failed.", so a login that a test did not plan for cannot succeed.
    const uint32_t code = codes.empty() ? 1 : codes.front();
    if (!codes.empty()) codes.erase(codes.begin());
    return code;
  }
  void HKE_application_logout() override { ++logouts; }
  KOT_Account_Features *HKE_account_features() override { return features; }
};
ZQ_DEFINE_CLASS(HKET_Start_Editor, HKE_Application_Start_Editor, {}, {})

namespace {

// Null and empty both come out as an empty string, so a comparison with "" accepts either.
std::string start_test_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// For classes whose plain KOF_init is enough; the cast brings the result back to the class that
// was made.
template <class T>
ZQ_Ref<T> start_made() {
  return ZQ_Ref<T>(static_cast<T *>((new T)->KOF_init()));
}

// The framework builds a new fixture for each test, so panel, fields and account features start
// afresh. The panel has no user facility; the test that needs one builds its own panel.
struct Start_Panel : ::testing::Test {
  ZQ_Ref<HKET_Start_Editor> panel{static_cast<HKET_Start_Editor *>(
      (new HKET_Start_Editor)->KOT_init_with_user_facility_index(nullptr, 0))};
  ZQ_Ref<KOI_Text_Field> user = start_made<KOI_Text_Field>(), password = start_made<KOI_Text_Field>(),
                         token = start_made<KOI_Text_Field>();
  ZQ_Ref<KOT_Account_Features> features{static_cast<KOT_Account_Features *>((new KOT_Account_Features)->KOF_init())};
  void SetUp() override {
    // Alert answers are kept outside the panel and would outlive it. They are cleared before and
    // after each test, so an unused answer cannot be taken by the next test's first alert.
    ZQP_alert_clear_answers();
    panel->set_HKE_user_name_text_field(user.get());
    panel->set_HKE_user_password_text_field(password.get());
    panel->set_HKE_security_token_text_field(token.get());
    panel->features = features.get();
    panel->set_HKE_login_state(HKE_LOGIN_LOGGED_OUT);
  }
  void TearDown() override { ZQP_alert_clear_answers(); }
  // Changes only the field's text. Tests that depend on the status of the name call
  // HKE_user_name_status_changed themselves afterwards.
  void type(KOI_Text_Field *field, const std::string &text) {
    ZQ_Ref<KOF_String> s(KOF_new_string(text));
    field->KOI_update_to_string_value(s.get());
  }
};

// The panel starts logged out, so the toggle acts as a login. The second half calls the login
// request directly, and both ways must stop before the server call.
TEST_F(Start_Panel, AnEmptyNameGetsTheSignUpTextAndNoServerIsAsked) {
  panel->HKE_toggle_login(nullptr);
  // A position of 0 means that the report starts with this text; more may follow it.
  EXPECT_EQ(start_test_text(panel->get_HKE_last_report()).find("Please enter the user name and password that was "
                                                                "given to you when you signed up for ZQI Cloud service."),
            0u);
  EXPECT_TRUE(panel->tokens_sent.empty());
  // A plain name with a short password is refused before the server too.
  type(user.get(), "alice");
  // Five characters, below the minimum of eight.
  type(password.get(), "short");
  panel->HKE_request_login(nullptr);
  EXPECT_TRUE(panel->tokens_sent.empty());
  EXPECT_FALSE(start_test_text(panel->get_HKE_last_report()).empty());
}

// Two logins in a row: the server's code 9 asks for a token and leaves the panel waiting, then
// code 0 accepts the login that carries the token.
TEST_F(Start_Panel, TwoFactorAsksForTheTokenAndTheNextLoginCarriesIt) {
  // Without a fitting client bit the accepted second login would be turned away and end logged
  // out.
  features->client_access = HKE_CLIENT_DESKTOP;
  type(user.get(), "alice@example.com");
  type(password.get(), "longenough1");
  panel->codes = {9, 0};
  panel->HKE_service_state = 1;  // the service mails tokens
  // Answers are taken in the order they were queued, so the certification has to come before the
  // two-factor alert. Both must be waiting before the request, because the alerts are raised while
  // it runs.
  ZQP_alert_queue_answer(1);  // "Certify"
  ZQP_alert_queue_answer(1);  // the "Two Factor" alert
  panel->HKE_request_login(nullptr);
  EXPECT_EQ(start_test_text(panel->get_HKE_last_alert_title()), "Two Factor");
  EXPECT_EQ(start_test_text(panel->get_HKE_login_information()), "Enter Two Factor Security Token Then Login.");
  EXPECT_EQ(panel->get_HKE_two_factor_pending(), 1);
  EXPECT_EQ(token->get_KOI_is_enabled(), 1);
  EXPECT_EQ(start_test_text(panel->get_HKE_token_placeholder()), "Enter Two Factor Security Token");
  type(token.get(), "731904");
  // Drops the alerts of the first login, so the empty history below speaks for the second login
  // alone.
  ZQP_alert_clear_history();
  panel->HKE_request_login(nullptr);  // no certification this time
  EXPECT_TRUE(ZQP_alert_history().empty());
  // One entry for each of the two requests. This has to stop the test on failure, because the next
  // line reads the second entry.
  ASSERT_EQ(panel->tokens_sent.size(), 2u);
  EXPECT_EQ(panel->tokens_sent[1], "731904");
  EXPECT_EQ(panel->get_HKE_login_state(), HKE_LOGIN_LOGGED_IN);
  EXPECT_EQ(panel->get_HKE_two_factor_pending(), 0);
}

// The server's code 0 is not enough by itself: the account must also be allowed on this kind of
// client, or be an administrator's.
TEST_F(Start_Panel, AnAccountWithoutTheClientBitEndsLoggedOut) {
  type(user.get(), "alice");
  type(password.get(), "longenough1");
  // Web access alone is refused here, an administrator passes with no access bits at all, and the
  // desktop bit passes without being an administrator.
  const struct {
    uint32_t access;
    uint8_t admin;
    uint32_t state;
  } cases[] = {{HKE_CLIENT_WEB, 0, HKE_LOGIN_LOGGED_OUT}, {0, 1, HKE_LOGIN_LOGGED_IN},
               {HKE_CLIENT_DESKTOP, 0, HKE_LOGIN_LOGGED_IN}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.access);
    features->client_access = c.access;
    features->is_admin = c.admin;
    // The round before may have ended logged in, so each round goes back to logged out before it
    // types the password.
    panel->set_HKE_login_state(HKE_LOGIN_LOGGED_OUT);
    type(password.get(), "longenough1");  // a login takes the password out of its field
    panel->codes = {0};
    // The counter runs on through the rounds, so the logouts of this round are the difference from
    // here.
    const uint32_t logouts = panel->logouts;
    ZQP_alert_queue_answer(1);
    panel->HKE_request_login(nullptr);
    EXPECT_EQ(panel->get_HKE_login_state(), c.state);
    // The server had already accepted the refused account, so the panel has to log out again
    // exactly once. An allowed account must cause no logout.
    EXPECT_EQ(panel->logouts - logouts, c.state == HKE_LOGIN_LOGGED_OUT ? 1u : 0u);
  }
  // The last row ended logged in, which leaves the password field both empty and disabled.
  EXPECT_TRUE(start_test_text(password->KOI_utf8_string_value()).empty());
  EXPECT_EQ(password->get_KOI_is_enabled(), 0);
  // The refused case is run once more because the loop ended with an accepted one. The title and
  // the information checked below then belong to a refusal.
  features->client_access = HKE_CLIENT_WEB;
  features->is_admin = 0;
  panel->set_HKE_login_state(HKE_LOGIN_LOGGED_OUT);
  type(password.get(), "longenough1");
  panel->codes = {0};
  ZQP_alert_queue_answer(1);
  panel->HKE_request_login(nullptr);
  EXPECT_EQ(start_test_text(panel->get_HKE_last_alert_title()), "Not Authorized");
  EXPECT_EQ(start_test_text(panel->get_HKE_login_information()), "Login is not available on this client.");
}

// Uses its own panels instead of the fixture, because the pending action is stored in a user
// facility of the remote kind.
TEST(StartPanelLogin, OnlyABrowserUsersLoginIsHandedToTheFrontEnd) {
  ZQ_Ref<KOT_User_Facility> remote((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE));
  ZQ_Ref<KOT_Account_Features> features{static_cast<KOT_Account_Features *>((new KOT_Account_Features)->KOF_init())};
  // Both client bits are given, so the login is accepted for either value of server_side and only
  // the hand-over can differ.
  features->client_access = HKE_CLIENT_WEB | HKE_CLIENT_DESKTOP;
  for (uint8_t server_side : {0, 1}) {
    SCOPED_TRACE(int(server_side));
    // Cleared in each round, so the value checked at the end was set by this round's login.
    remote->set_KOT_pending_front_end_action(KOT_FRONT_END_NONE);
    ZQ_Ref<HKET_Start_Editor> panel{static_cast<HKET_Start_Editor *>(
        (new HKET_Start_Editor)->KOT_init_with_user_facility_index(remote.get(), 0))};
    ZQ_Ref<KOI_Text_Field> user = start_made<KOI_Text_Field>(), password = start_made<KOI_Text_Field>();
    ZQ_Ref<KOF_String> name(KOF_new_string("alice")), secret(KOF_new_string("longenough1"));
    user->KOI_update_to_string_value(name.get());
    password->KOI_update_to_string_value(secret.get());
    panel->set_HKE_user_name_text_field(user.get());
    panel->set_HKE_user_password_text_field(password.get());
    panel->features = features.get();
    panel->server_side = server_side;
    panel->set_HKE_login_state(HKE_LOGIN_LOGGED_OUT);
    panel->codes = {0};
    panel->HKE_request_login(nullptr);
    EXPECT_EQ(panel->get_HKE_login_state(), HKE_LOGIN_LOGGED_IN);
    // With server_side 1 the login leaves action 6 on the facility; with 0 the facility is remote
    // too, yet the value stored at the top of the round must stay.
    EXPECT_EQ(remote->get_KOT_pending_front_end_action(), server_side ? 6u : uint32_t(KOT_FRONT_END_NONE));
  }
}

// Calls the text method directly with a result code, so no login takes place. Only the server-side
// text contains markup, and only there is the name escaped.
TEST_F(Start_Panel, TheTypedNameIsEscapedInAServerSidePage) {
  type(user.get(), "<b>x</b>");
  // The call fills these three strings. They are used again for the later codes, so each call has
  // to replace the old text and not add to it.
  ZQ_Ref<KOF_String> title(KOF_new_string("")), message(KOF_new_string("")), information(KOF_new_string(""));
  panel->server_side = 1;
  panel->HKE_login_result_title_message_information(102, title.get(), message.get(), information.get());
  EXPECT_EQ(start_test_text(title.get()), "Invalid Email Address");
  // The name occurs twice in the link, in the address and in the visible text, and both must be
  // escaped: "<b>" becomes "&lt;b&gt;".
  EXPECT_NE(start_test_text(message.get()).find("<a href=\"mailto:&lt;b&gt;x&lt;/b&gt;\">&lt;b&gt;x&lt;/b&gt;</a>"),
            std::string::npos)
      << start_test_text(message.get());
  EXPECT_EQ(start_test_text(message.get()).find("<b>"), std::string::npos);
  // Off the server the text is plain. The message puts its own angle brackets around the untouched
  // name, which gives "<<b>x</b>>".
  panel->server_side = 0;
  panel->HKE_login_result_title_message_information(102, title.get(), message.get(), information.get());
  EXPECT_NE(start_test_text(message.get()).find("The email address <<b>x</b>> is invalid."), std::string::npos);
  const struct {
    uint32_t code;
    const char *information;
  } codes[] = {{1, "Connection Failed."}, {4, "Too Many Login Attempts."}, {9, "Enter Two Factor Security Token Then Login."},
               {42, "Login Error."}};
  for (const auto &c : codes) {
    panel->HKE_login_result_title_message_information(c.code, title.get(), message.get(), information.get());
    EXPECT_EQ(start_test_text(information.get()), c.information) << c.code;
  }
}

// The two values live in different places, the name in the user defaults and the password in the
// secret store. Both are planted first, so finding them gone proves that they were erased.
TEST_F(Start_Panel, SwitchingRememberingOffErasesBothStoredValues) {
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  ZQ_Ref<KOF_String> name_key(KOF_new_string(HKE_LOGIN_USER_NAME_KEY));
  ZQ_Ref<KOF_String> stored(KOF_new_string("scrambled-name"));
  defaults->KOF_set_string_for_key(stored.get(), name_key.get());
  ASSERT_TRUE(ZQP_secret_store_put(HKE_LOGIN_PASSWORD_KEY, "scrambled-password"));
  ZQ_Ref<KOI_Button> button(static_cast<KOI_Button *>((new KOI_Button)->KOF_init()));
  // The action reads the wanted setting from the button, so the off state must be there before the
  // call.
  button->set_KOI_state(0);
  panel->HKE_toggle_remember_login(button.get());  // not logged in: still erased
  EXPECT_EQ(defaults->KOF_object_for_key(name_key.get()), nullptr);
  std::string value;
  EXPECT_FALSE(ZQP_secret_store_get(HKE_LOGIN_PASSWORD_KEY, &value));
  ZQ_Ref<KOF_String> remember_key(KOF_new_string(HKE_REMEMBER_LOGIN_KEY));
  EXPECT_EQ(defaults->KOF_bool_for_key(remember_key.get()), 0);
}


// Three pages in turn: no release known, a release whose notes contain markup, and the same
// release on a server-side panel.
TEST_F(Start_Panel, ReleaseNotesFromTheServerAreEscapedAndUnknownReleasesExplained) {
  // A null release is allowed and still gives a complete page with a title.
  panel->HKE_load_release_notes_page(nullptr);
  const std::string unknown = start_test_text(panel->get_HKE_release_notes_page());
  EXPECT_NE(unknown.find("<title>Release Notes</title>"), std::string::npos);
  EXPECT_NE(unknown.find("The newest version has not been identified."), std::string::npos);
  ZQ_Ref<KOT_Release_Information> release(
      static_cast<KOT_Release_Information *>((new KOT_Release_Information)->KOF_init()));
  release->set_KOT_release_status(2);
  // 32 is the length of the text in bytes: 8 for the opening tag, 8 for the call, 9 for the
  // closing tag and 7 for " & more". It must be changed together with the text.
  release->get_KOT_release_notes()->KOF_copy_c_string({"<script>alert(1)</script> & more", 32});
  panel->HKE_load_release_notes_page(release.get());
  const std::string page = start_test_text(panel->get_HKE_release_notes_page());
  // The ampersand must be escaped without touching the entities made from the brackets; escaping
  // it last would turn "&lt;" into "&amp;lt;".
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; more"), std::string::npos) << page;
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  // The same release is loaded again, so only server_side can be the reason that the page now
  // starts with another text.
  panel->server_side = 1;
  panel->HKE_load_release_notes_page(release.get());
  EXPECT_EQ(start_test_text(panel->get_HKE_release_notes_page()).find("Remote clients such as yours are always up to date"),
            0u);
}

// The frameworks directory belongs to the whole process, so the test notes the old value, tries
// two others and puts the old one back.
TEST_F(Start_Panel, TheWelcomePageIsTheBundlesHelpFile) {
  ZQ_Ref<KOF_String> saved(KOF_new_string(start_test_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  // The library's own bundles, beside its tests folder.
  std::string tests_folder = ZQ_TEST_DATA_DIR;
  // Cuts the last folder from the path: "/a/tests/data" becomes "/a/tests", from which the bundles
  // are reached as "/a/tests/../resources/Bundles". The path must contain a slash, since erasing
  // at npos throws.
  tests_folder.erase(tests_folder.rfind('/'));
  ZQ_Ref<KOF_String> real(KOF_new_string(tests_folder + "/../resources/Bundles"));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(real.get());
  panel->HKE_fill_welcome_tab();
  const std::string page = start_test_text(panel->get_HKE_welcome_page());
  EXPECT_NE(page.find("<title>Welcome</title>"), std::string::npos);
  EXPECT_NE(page.find("Logging in is optional."), std::string::npos);
  EXPECT_EQ(start_test_text(panel->get_HKE_welcome_information()), "Login for optional cloud-related features.");
  // The macro has to be a string literal, because it is joined to the text after it when compiled.
  ZQ_Ref<KOF_String> none(KOF_new_string(ZQ_TEST_DATA_DIR "/no-bundles"));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(none.get());
  // Filling again must empty the page when no help file is found, and not leave the earlier
  // welcome text standing.
  panel->HKE_fill_welcome_tab();
  EXPECT_EQ(start_test_text(panel->get_HKE_welcome_page()), "");
  // Checks before this line should stay EXPECT: a failing ASSERT would return early and leave the
  // changed directory to later tests.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get());
}

// The result appears twice, in the panel's information and as the title of an alert, and the two
// differ by the full stop.
TEST_F(Start_Panel, TheConnectionTestReportsBothWays) {
  const struct {
    uint8_t passes;
    const char *information, *title;
  } cases[] = {{1, "Test Succeeded.", "Test Succeeded"}, {0, "Test Failed.", "Test Failed"}};
  for (const auto &c : cases) {
    panel->test_passes = c.passes;
    // Each round raises an alert of its own and needs its own answer.
    ZQP_alert_queue_answer(1);
    panel->HKE_test_connection(nullptr);
    EXPECT_EQ(start_test_text(panel->get_HKE_test_information()), c.information);
    EXPECT_EQ(start_test_text(panel->get_HKE_last_alert_title()), c.title);
  }
}

// The question depends on two things: a server-side panel warns about the session, one that
// requires login warns about the lock, and one with neither mentions cloud documents.
TEST_F(Start_Panel, TheLogoutQuestionSaysWhatLogoutDoesHere) {
  ZQ_Ref<KOT_Application_Edit_Object> edit{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  panel->set_HKE_application_edit_object(edit.get());
  const struct {
    uint8_t server_side, requires_login;
    const char *message;
  } cases[] = {
      {1, 1,
       "When you logout then your session along with all your unsaved work will be discarded. Do you really want to "
       "logout?"},
      {0, 1, "This application locks upon logout. Do you really want to logout?"},
      {0, 0, "Cloud documents are not accessible until you login again. Do you really want to logout?"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    panel->server_side = c.server_side;
    edit->set_KOT_requires_login(c.requires_login);
    // Taken before the request, so the check at the end shows that cancelling did not reach the
    // logout call.
    const uint32_t logouts = panel->logouts;
    ZQP_alert_queue_answer(2);  // "Cancel"
    panel->HKE_request_logout(nullptr);
    EXPECT_EQ(start_test_text(panel->get_HKE_last_alert_title()), "Logout");
    EXPECT_EQ(start_test_text(panel->get_HKE_last_alert_message()), c.message);
    EXPECT_EQ(panel->logouts, logouts);  // cancelled
  }
  // The edit object is held by this function and the panel lives on until the fixture is gone, so
  // the panel lets go of it here.
  panel->set_HKE_application_edit_object(nullptr);
}

// "Create Account" needs four things together: logged out, service state 1, an e-mail name and an
// empty password.
TEST_F(Start_Panel, TheLoginButtonTitleFollowsTheStateAndTheTypedName) {
  ZQ_Ref<KOT_Native_Button> button = start_made<KOT_Native_Button>();
  panel->set_HKE_login_button(button.get());
  // The second row meets all the conditions. The three rows after it each change one of them, the
  // service, the password or the kind of name, and each falls back to "Login".
  const struct {
    uint32_t state, service;
    const char *name, *password, *title;
  } cases[] = {{HKE_LOGIN_LOGGED_IN, 1, "a@b.c", "", "Logout"},
               {HKE_LOGIN_LOGGED_OUT, 1, "a@b.c", "", "Create Account"},
               {HKE_LOGIN_LOGGED_OUT, 0, "a@b.c", "", "Login"},
               {HKE_LOGIN_LOGGED_OUT, 1, "a@b.c", "secret123", "Login"},
               {HKE_LOGIN_LOGGED_OUT, 1, "alice", "", "Login"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    panel->set_HKE_login_state(c.state);
    panel->HKE_service_state = c.service;
    type(user.get(), c.name);
    type(password.get(), c.password);
    // Typing does not refresh the status of the name, so it is brought up to date before the
    // button is.
    panel->HKE_user_name_status_changed(user.get());
    panel->HKE_update_login_button(user.get());
    KOF_Widestring *title = button->get_KOI_title();  // autoreleased
    EXPECT_EQ(title ? title->KOF_utf8_value() : std::string(), c.title);
  }
  // The last row left the panel logged out, so the state is set again before the tab title is
  // asked for.
  panel->set_HKE_login_state(HKE_LOGIN_LOGGED_IN);
  panel->HKE_update_login_tab_title();
  EXPECT_EQ(start_test_text(panel->get_HKE_login_tab_title()), "Logout");
}

TEST_F(Start_Panel, ShowingThePasswordAsksAndEmailSupportOpensTheMailPage) {
  ZQ_Ref<KOI_Button> show = start_made<KOI_Button>();
  // Only answer 2 shows the password. Answers 1 and 0 keep it hidden and also switch the button
  // back off.
  const struct {
    uint32_t answer;
    uint8_t shown;
  } cases[] = {{1, 0}, {0, 0}, {2, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer);
    // Switched on in each round as a click would do, because a refusal in the round before turned
    // it off.
    show->set_KOI_state(1);
    ZQP_alert_queue_answer(c.answer);
    panel->HKE_toggle_show_password(show.get());
    EXPECT_EQ(panel->get_HKE_password_shown(), c.shown);
    EXPECT_EQ(show->get_KOI_state(), c.shown);
  }
  type(user.get(), "alice");
  type(password.get(), "longenough1");
  // Login code 6 leads to the "Expired" alert. It has nothing to do with the page number 6 checked
  // below.
  panel->codes = {6};
  ZQP_alert_queue_answer(2);  // "Email Support" on "Expired"
  panel->HKE_request_login(nullptr);
  EXPECT_EQ(start_test_text(panel->get_HKE_last_alert_title()), "Expired");
  // Compares the whole list, so exactly one page was opened.
  EXPECT_EQ(panel->pages, std::vector<uint32_t>{6});
}


// The label is built from three inputs: the service state, the host type and the address.
TEST_F(Start_Panel, TheConnectionLabelNamesHowTheServiceIsReached) {
  // State 2 outranks the type, so a valid type 5 host still gets the "Unable" text. An empty
  // address is worded by type, as an IP address for 1 and as a host name for 5. Type 9 names no
  // protocol even with an address.
  const struct {
    uint32_t state, type;
    const char *address, *text;
  } cases[] = {{1, 1, "192.0.2.7", "Direct Connection To 192.0.2.7"},
               {3, 2, "2001:db8::1", "Connection Failed To 2001:db8::1"},
               {0, 1, "", "Host IP Address Can Not Be Determined."},
               {1, 4, "cloud.test", "Non-Secure Connection To cloud.test"},
               {1, 5, "cloud.test", "Secure Connection To cloud.test"},
               {0, 5, "", "Host Name Is Not Assigned."},
               {1, 9, "x", "Network Protocol Undetermined."},
               {2, 5, "cloud.test", "Unable To Determine Cloud Service Parameters"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    panel->HKE_service_state = c.state;
    ZQ_Ref<KOF_String> address(KOF_new_string(c.address));
    panel->HKE_connection_label_for_type_address(c.type, address.get());
    EXPECT_EQ(start_test_text(panel->get_HKE_connection_label()), c.text);
  }
  // Without the service's mail the token field stays closed.
  panel->HKE_service_state = 0;
  panel->HKE_update_security_token_field();
  EXPECT_EQ(start_test_text(panel->get_HKE_token_placeholder()), "Two Factor Not Available");
  EXPECT_EQ(token->get_KOI_is_enabled(), 0);
}

}  // namespace

namespace {

TEST_F(Start_Panel, UserNameStatusAndConnectionKindItems) {
  // 3 for an e-mail address, 0 for a valid plain name, else the user-name
  // validator's status; the login information says what is wrong, and a
  // refused name cannot log in.
  ZQ_Ref<KOT_Native_Button> button = start_made<KOT_Native_Button>();
  panel->set_HKE_login_button(button.get());
  const std::string typed = "Enter Username and Password and then Login.";
  // Not every imperfect name is refused here: "bob@x" gets 2 and "al" gets 1, and both keep the
  // ordinary prompt. The statuses from 204 up bring their own message, as for the name of 61
  // characters.
  const struct {
    std::string name;
    uint32_t status;
    std::string information;
  } names[] = {{"alice@example.com", 3, "Detected an email address."},
               {"alice", 0, typed},
               {"a b", 204, "The user name contains an invalid character."},
               {"bob@x", 2, typed},
               {"@bob", 205, "The user name is too short."},
               {std::string(61, 'a'), 206, "The user name is too long."},
               {"al", 1, typed}};
  for (const auto &n : names) {
    type(user.get(), n.name);
    panel->HKE_user_name_status_changed(user.get());
    EXPECT_EQ(panel->get_HKE_user_name_status(), n.status) << n.name;
    EXPECT_EQ(start_test_text(panel->get_HKE_login_information()), n.information) << n.name;
    // Statuses 0 to 3 leave the button enabled, so "al" with 1 may still be sent to Login, while
    // "a b" with 204 may not.
    EXPECT_EQ(button->get_KOI_is_enabled(), n.status <= 3 ? 1 : 0) << n.name;
  }
  // Typed again because the loop ended on another name. 0 and 3 are the two statuses of a good
  // name, and a refused one must give neither.
  type(user.get(), "a b");
  panel->HKE_user_name_status_changed(user.get());
  EXPECT_NE(panel->get_HKE_user_name_status(), 0u);
  EXPECT_NE(panel->get_HKE_user_name_status(), 3u);
  // Host types and the connection-kind items: type 3 and unknown types
  // show "Direct IPv4"; any other item stands for IPv4.
  const uint32_t types[] = {0, 1, 2, 3, 4, 5, 9};
  const uint32_t items[] = {0, 0, 1, 0, 2, 3, 0};
  for (size_t i = 0; i < std::size(types); ++i)
    EXPECT_EQ(HKE_Application_Start_Editor::HKE_item_for_host_type(types[i]), items[i]) << types[i];
  // The way back agrees for items 0 to 3. It is no full inverse: type 3 gives item 0, which gives
  // type 1.
  const uint32_t chosen[] = {0, 1, 2, 3, 7};
  const uint32_t chosen_types[] = {1, 2, 4, 5, 1};
  for (size_t i = 0; i < std::size(chosen); ++i)
    EXPECT_EQ(HKE_Application_Start_Editor::HKE_host_type_for_item(chosen[i]), chosen_types[i]) << chosen[i];
  // Cancelling the wait notice without a running check only takes it down.
  panel->HKE_connection_wait_cancelled(1);
  EXPECT_EQ(panel->get_HKE_service_wait_alert(), nullptr);
  EXPECT_EQ(panel->get_HKE_service_check_timer(), nullptr);
}

}  // namespace

namespace {

TEST_F(Start_Panel, EndingAnEntryReportsOnlyWhatTheRulesRefuse) {
  // An e-mail-style name is left for Login to judge; an empty password is
  // refused unless the name is an e-mail address (a new account).
  const struct {
    bool is_password;
    const char *name, *password, *report;
  } cases[] = {{false, "alice", "", ""},
               {false, "bob@x", "", ""},
               {false, "a b", "", "A space character is not a valid character for the user name.\n"},
               {false, "al", "", "The user name must have at least three characters.\n"},
               {true, "alice", "", "The password must not be empty.\n"},
               {true, "alice@example.com", "", ""},
               {true, "alice", "short", "The password must have at least eight characters.\n"},
               {true, "alice", "secret123", ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.password);
    type(user.get(), c.name);
    type(password.get(), c.password);
    panel->HKE_user_name_status_changed(user.get());
    // Emptied in place before each round, so an expected empty report means that this entry added
    // nothing.
    panel->get_HKE_last_report()->set_KOF_length(0);
    // Only the entry that ended is judged, so the rows for a name pass with an empty password.
    if (c.is_password)
      panel->HKE_password_entered(password.get());
    else
      panel->HKE_user_name_entered(user.get());
    EXPECT_EQ(start_test_text(panel->get_HKE_last_report()), c.report);
  }
}

}  // namespace
