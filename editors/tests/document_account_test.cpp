// The document account panel's name lists (local store and cloud), their
// search, and the delete and rename operations, against a temporary store
// and a loopback page-view server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <algorithm>
#include <vector>

#include "editors/online/hke_document_account.h"
#include "editors/online/hke_online_templates.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "platform/tests/support/zqp_test_http_server.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/kot_native_controls.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_transfer.h"
#include "foundation/threads/kof_thread.h"

// Exercises the document account panel through its public calls, with test doubles for the login
// state and for a table's control behaviour. The fixture builds a new panel for each of its tests
// and joins it to a store folder, a login that starts logged out, and a connection aimed at the
// test server; a few plain tests need none of that. A test sets the server's reply and queues the
// alert's answer before the call that uses them. It then reads the outcome from the panel's lists,
// from an operation's last alert, from the files on disk, or from the text of the requests the
// server received.
class HKET_Account_Login : public KOT_Login_State {
  ZQ_DECLARE_CLASS(HKET_Account_Login)
 public:
  uint8_t logged_in = 0;
  uint8_t get_KOT_is_logged_in() override { return logged_in; }
};
ZQ_DEFINE_CLASS(HKET_Account_Login, KOT_Login_State, {}, {})

// A table's control behaviour as the panel sees it: its data and its
// selected row, answered by name.
class HKET_Account_Table_Behavior : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKET_Account_Table_Behavior)
 public:
  // A plain pointer that is not retained here, so the test must keep the object alive while the
  // panel may ask for it.
  ZQ_Root *data = nullptr;
  uint32_t row = 0xFFFFFFFFu;
  ZQ_Root *get_data() { return data; }
  uint32_t get_row() { return row; }
};
namespace {
// A lookup by name finds these strings, not the C++ names get_data and get_row. Changing a string
// cuts the panel off from the answer even though the class still compiles.
const ZQ_Method_Entry k_hket_behavior_methods[] = {ZQ_METHOD("get_HK_table_data", &HKET_Account_Table_Behavior::get_data),
                                                   ZQ_METHOD("get_HK_selected_row", &HKET_Account_Table_Behavior::get_row)};
}  // namespace
ZQ_DEFINE_CLASS(HKET_Account_Table_Behavior, ZQ_Root, k_hket_behavior_methods, {})

namespace {

namespace fs = std::filesystem;

// Null and empty both come back as an empty string, so checks that must tell them apart compare
// the pointer with nullptr instead. Copying by length keeps zero bytes, which the encoded replies
// may contain.
std::string account_test_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// Hands back a newly created object that the caller owns; the tests put it straight into a ZQ_Ref
// or it would leak.
KOF_Widestring *wide(const std::string &utf8) { return (new KOF_Widestring)->KOF_init_from_utf8(utf8); }

// A folder counts as a book only through its "format" marker, so this is the least that the panel
// will list. Missing parents are created too, which is how the store folder itself comes into
// being. The stream is a temporary, so the marker is closed and on disk before the function
// returns.
void make_book(const fs::path &folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "format", std::ios::binary).write(KOT_book_format_text, KOT_BOOK_FORMAT_LENGTH);
}

// Builds the body of a successful list reply: the names become a string list, which is then
// encoded as the root object in the toolkit's binary form. The cloud list and verification tests
// both use it.
std::string string_list_reply(const std::vector<std::string> &names) {
  std::vector<KOF_String *> strings;
  for (const std::string &n : names) strings.push_back(KOF_new_string(n));
  ZQ_Ref<KOF_String_List> list(
      (new KOF_String_List)->KOF_string_list_init_with_elements_count(strings.data(), uint32_t(strings.size())));
  // Gives up the references from KOF_new_string only after the list has been built from them.
  // Releasing earlier would hand the list dead pointers.
  for (KOF_String *s : strings) s->KOF_release();
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
      list.get(), text.get(), nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION));
  return account_test_text(text.get());
}

// Reads the rows through the panel's count and per-row calls, so the result shows the order and
// the filtering that a table would show. Each name comes back as a new object, and the ZQ_Ref
// releases it.
std::vector<std::string> filtered_local(HKE_Graphic_View_Account_Editor *panel) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < panel->get_HKE_filtered_local_count(); ++i) {
    ZQ_Ref<KOF_Widestring> name(panel->HKE_new_filtered_local_name_at(i));
    out.push_back(name->KOF_utf8_value());
  }
  return out;
}

std::vector<std::string> filtered_remote(HKE_Graphic_View_Account_Editor *panel) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < panel->get_HKE_filtered_remote_count(); ++i) {
    ZQ_Ref<KOF_Widestring> name(panel->HKE_new_filtered_remote_name_at(i));
    out.push_back(name->KOF_utf8_value());
  }
  return out;
}

// Members are built in the order written and destroyed in reverse. The store path needs root
// before it, and the panel comes last so that it is let go while the connection, login state and
// server still exist.
struct Account_Panel : ::testing::Test {
  // The process id and the test's name keep test processes that run side by side out of each
  // other's folders.
  fs::path root = fs::temp_directory_path() / ("hke-account-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Only the path is set here; no folder exists until a test makes a book. Root lies two levels
  // above the store, which leaves room for books that are outside it.
  fs::path store = root / "Documents" / "Zentrac";
  ZQP_Test_Http_Server server;
  ZQ_Ref<HKET_Account_Login> login{static_cast<HKET_Account_Login *>((new HKET_Account_Login)->KOF_init())};
  ZQ_Ref<KOT_Page_View_Server_Connection> connection{(new KOT_Page_View_Server_Connection)->KOF_init()};
  ZQ_Ref<HKE_Graphic_View_Account_Editor> panel;

  void SetUp() override {
    panel.reset(static_cast<HKE_Graphic_View_Account_Editor *>(
        (new HKE_Graphic_View_Account_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
    ZQ_Ref<KOF_String> path(KOF_new_string(store.string()));
    panel->set_HKE_local_store_directory(path.get());
    connection->set_KOT_connection_type(KOT_CONNECTION_HTTP);
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    connection->get_KOT_host()->KOF_copy_characters_length(host.data(), uint32_t(host.size()));
    panel->set_HKE_login_state(login.get());
    panel->set_HKE_server_connection(connection.get());
    // Queued alert answers belong to no object and would carry over from one test to the next.
    // They are cleared here and again in TearDown, so a leftover answer can't confirm a later
    // question.
    ZQP_alert_clear_answers();
  }
  void TearDown() override {
    ZQP_alert_clear_answers();
    std::error_code ignored;
    // The error_code form does not throw, so trouble while cleaning up can't fail a test. Symbolic
    // links are removed as links and not followed.
    fs::remove_all(root, ignored);
  }
  // The order matters: a reload while logged out sends no request, so the flag is set first, and
  // the reply must be in place before the reload asks for it. The names are ready to read when
  // this returns.
  void log_in_with_names(const std::vector<std::string> &names) {
    login->logged_in = 1;
    server.reply_with(string_list_reply(names));
    panel->HKE_reload_remote_names();
  }
};

TEST_F(Account_Panel, LocalBooksAreListedSortedAndFilteredAsTyped) {
  // The names mix upper and lower case so that the sort is really tested. Ignoring case gives
  // budget, REPLY, Report, since "repl" comes before "repo"; plain byte order would put budget
  // last.
  for (const char *name : {"Report", "budget", "REPLY"}) make_book(store / (std::string(name) + ".zqibook"));
  fs::create_directories(store / "Plain.zqibook");  // no marker: no book
  make_book(root / "Elsewhere.zqibook");
  // The link leads to a real book with a marker, so only the fact that it is a link keeps it out
  // of the list.
  fs::create_directory_symlink(root / "Elsewhere.zqibook", store / "Linked.zqibook");
  panel->HKE_reload_local_names();
  EXPECT_EQ(filtered_local(panel.get()), (std::vector<std::string>{"budget", "REPLY", "Report"}));

  ZQ_Ref<KOI_Text_Field> field(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  panel->set_HKE_local_name_field(field.get());
  ZQ_Ref<KOF_String> typed(KOF_new_string("rep"));
  field->KOI_update_to_string_value(typed.get());
  // Filtering happens in this call, which takes the search text from the field; the field must
  // therefore hold the new text first. "rep" keeps REPLY and Report and drops budget.
  panel->HKE_local_name_typed(field.get());
  EXPECT_EQ(filtered_local(panel.get()), (std::vector<std::string>{"REPLY", "Report"}));
  EXPECT_EQ(account_test_text(field->KOI_string_value()), "rep");  // the typed text stays
  // Narrowing the list selects nothing by itself, even when matches remain.
  EXPECT_EQ(panel->get_HKE_delete_operation()->get_HKE_selected_local_name(), nullptr);
  // Rows count within the filtered list. Row 1 is Report here, while in the full list of three it
  // would be REPLY.
  panel->HKE_select_local_row(1);
  EXPECT_EQ(account_test_text(panel->get_HKE_local_name()), "Report");
  panel->HKE_select_local_row(7);  // past the list: nothing selected
  EXPECT_EQ(account_test_text(panel->get_HKE_local_name()), "");
}

TEST(AccountSearch, ContainmentIgnoresCaseAndAccents) {
  // Some literals are split because a hex escape takes in every hex digit that follows, so an
  // unsplit "\x89COLE" would swallow the C. The rows also fix three limits: an accent written as a
  // separate combining mark matches the single accented letter, a sharp s is not expanded to "ss",
  // and an empty search text matches any name.
  struct Case {
    const char *name, *text;
    uint8_t contains;
  } cases[] = {{"R\xC3\xA9sum\xC3\xA9", "resu", 1}, {"\xC3\x89" "COLE", "\xC3\xA9" "cole", 1},
               {"Report", "REP", 1},                {"budget", "rep", 0},
               {"nai\xCC\x88ve", "NA\xC3\x8FVE", 1}, {"Stra\xC3\x9F" "e", "strasse", 0},
               {"anything", "", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQ_Ref<KOF_Widestring> name(wide(c.name)), text(wide(c.text));
    EXPECT_EQ(HKE_Graphic_View_Account_Editor::HKE_name_contains(name.get(), text.get()), c.contains);
  }
  ZQ_Ref<KOF_Widestring> a(wide("budget")), b(wide("REPLY")), c(wide("reply"));
  // The comparison returns 2 when the first name sorts earlier, 3 when it sorts later and 1 when
  // the two differ in nothing but case. The three checks cover one of each.
  EXPECT_EQ(HKE_Graphic_View_Account_Editor::HKE_compare_name_with(a.get(), b.get()), 2u);
  EXPECT_EQ(HKE_Graphic_View_Account_Editor::HKE_compare_name_with(b.get(), a.get()), 3u);
  EXPECT_EQ(HKE_Graphic_View_Account_Editor::HKE_compare_name_with(b.get(), c.get()), 1u);
}

TEST_F(Account_Panel, TheCloudListNeedsALoginAndTakesOnlySingleNames) {
  EXPECT_EQ(panel->get_HKE_local_table_source()->get_HKE_title_string()->KOF_utf8_value(),
            "Saved Local Document Files");
  // Still logged out, so this reload only sets the title that asks for a login. The empty request
  // list below proves that the server was not contacted.
  panel->HKE_reload_remote_names();
  EXPECT_EQ(account_test_text(panel->get_HKE_remote_table_title()), "Login To See Document File Names");
  EXPECT_EQ(panel->get_HKE_remote_table_source()->get_HKE_title_string()->KOF_utf8_value(),
            "Login To See Document File Names");
  EXPECT_EQ(panel->get_HKE_remote_count(), 0u);
  EXPECT_TRUE(server.requests().empty());

  // Names from the server are not taken as they come: those with a separator and the bare ".." are
  // dropped. Two of the five remain, and they are sorted just as local names are.
  log_in_with_names({"Report", "../evil", "a/b", "budget", ".."});
  EXPECT_EQ(account_test_text(panel->get_HKE_remote_table_title()), "Saved Remote Document Files");
  EXPECT_EQ(panel->get_HKE_remote_table_source()->get_HKE_title_string()->KOF_utf8_value(),
            "Saved Remote Document Files");
  EXPECT_EQ(filtered_remote(panel.get()), (std::vector<std::string>{"budget", "Report"}));
  // A single request in total means the logged-out reload sent nothing and the logged-in one asked
  // once.
  ASSERT_EQ(server.requests().size(), 1u);
  // Including the protocol text in the match proves that operation=list ends the request line's
  // address, with no parameter after it.
  EXPECT_NE(server.requests()[0].find("&operation=list HTTP/1.1"), std::string::npos) << server.requests()[0];

  // A reply of any other class gives an empty list.
  server.reply_with("Pass");
  // The earlier two names must not survive a reply that can't be read as a list; the count falls
  // to 0 instead of staying at 2.
  panel->HKE_reload_remote_names();
  EXPECT_EQ(panel->get_HKE_remote_count(), 0u);
}

TEST(AccountProgress, SecondsAreRoundedHalfUp) {
  // 2.5 giving 3 tells half-up rounding from rounding to the even neighbour, which would give 2.
  // The negative value must end at 0, because the result is unsigned and can't hold -1.
  const std::pair<double, uint32_t> cases[] = {{1.4, 1}, {1.5, 2}, {0.49, 0}, {2.5, 3}, {0, 0}, {-1, 0}};
  for (const auto &c : cases) EXPECT_EQ(HKE_Document_Operation::HKE_shown_seconds(c.first), c.second) << c.first;
}

TEST_F(Account_Panel, RemoteDeleteSucceedsOnlyOnExactlyPass) {
  log_in_with_names({"Report"});
  // Selected once for all five attempts. The delete call takes no name and works on this
  // selection.
  panel->HKE_select_remote_row(0);
  HKE_Document_Delete_Operation *deleting = panel->get_HKE_delete_operation();
  const struct {
    const char *reply;
    uint8_t done;
  } cases[] = {{"Pass", 1}, {"Pass\n", 0}, {"pass", 0}, {"", 0}, {"Fail", 0}};
  // The reply is compared as a whole: a trailing newline, another case or an empty body all count
  // as failure. Success comes first, so the later rows also show that an earlier success doesn't
  // carry over.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.reply);
    server.reply_with(c.reply);
    EXPECT_EQ(deleting->HKE_delete_remote_document(), c.done);
  }
  // The fifth attempt still names Report, so the selection outlasts the attempts before it, and no
  // list request follows the delete.
  const std::string last = server.requests().back();
  EXPECT_NE(last.find("&operation=delete&document_name=Report HTTP/1.1"), std::string::npos) << last;
}

TEST_F(Account_Panel, RenamingToAListedOrUnsafeNameSendsNothing) {
  log_in_with_names({"Report", "budget"});
  // The list is sorted, so budget is row 0 and Report row 1 although the server sent Report first.
  panel->HKE_select_remote_row(1);  // Report
  HKE_Document_Rename_Operation *renaming = panel->get_HKE_rename_operation();
  // Taken after the login's own list request, so that only what the rename attempts send is
  // counted.
  const size_t before = server.requests().size();
  // Differs from the listed "budget" only in case, which is enough to count as taken.
  ZQ_Ref<KOF_Widestring> listed(wide("BUDGET"));
  ZQP_alert_queue_answer(1);
  // The same entry point that receives a name typed into the enter-data panel. A clash is caught
  // here against the names already loaded, without asking the server.
  renaming->KOT_enter_data_done(listed.get());
  EXPECT_EQ(account_test_text(renaming->get_HKE_last_alert_title()), "Already Exists");
  EXPECT_EQ(server.requests().size(), before);
  for (const char *unsafe : {"../x", "a/b", "..", ""}) {
    SCOPED_TRACE(unsafe);
    ZQ_Ref<KOF_String> name(KOF_new_string(unsafe));
    ZQP_alert_queue_answer(1);
    EXPECT_EQ(renaming->HKE_rename_remote_document(name.get()), 0);
  }
  // Only the reloads of the list went out.
  for (size_t i = before; i < server.requests().size(); ++i)
    EXPECT_EQ(server.requests()[i].find("operation=rename"), std::string::npos);
  // Each attempt reloaded the list, which clears the selection.
  EXPECT_EQ(renaming->get_HKE_selected_remote_name(), nullptr);
  // The refused attempts left nothing selected, so Report must be picked again. The server is
  // still answering with the list at this point, which is why row 1 holds Report once more; "Pass"
  // may be set only after this.
  panel->HKE_select_remote_row(1);
  server.reply_with("Pass");
  ZQ_Ref<KOF_String> fine(KOF_new_string("Quarterly"));
  EXPECT_EQ(renaming->HKE_rename_remote_document(fine.get()), 1);
  bool sent = false;
  // Searches all requests and not just the last, because a reload of the list may follow the
  // rename.
  for (const std::string &r : server.requests())
    sent = sent || r.find("&operation=rename&document_name=Report&new_document_name=Quarterly") != std::string::npos;
  EXPECT_TRUE(sent);
}

TEST_F(Account_Panel, TheRemoteRenameButtonAsksForTheNewNameAndItsAnswerRenames) {
  // The button's control sits on a page whose selector manager lends the
  // enter-data panel.
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  // This and the widget and owner_graphic links below form the path from the button to the
  // selector manager: button, graphic, view, page, manager. A gap in it leaves the request with no
  // enter-data panel to open.
  view->page_layer = page.get();
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(nullptr)};
  page->set_KOT_selector_manager(manager.get());
  ZQ_Ref<KOT_Graphic_Master> button_graphic{(new KOT_Graphic_Master)->KOF_init()};
  button_graphic->widget = view.get();
  ZQ_Ref<HK_Trap_Qualifier> button(static_cast<HK_Trap_Qualifier *>((new HK_Trap_Qualifier)->KOF_init()));
  button->owner_graphic = button_graphic.get();
  HKE_Document_Rename_Operation *renaming = panel->get_HKE_rename_operation();
  renaming->set_HKE_remote_rename_button(button.get());

  // The open document is the cloud's "Report".
  ZQ_Ref<KOT_Server_Transfer> transfer{static_cast<KOT_Server_Transfer *>((new KOT_Server_Transfer)->KOF_init())};
  // The transfer and the connection each keep their own copy of the open document's name. Both
  // start as Report, so that the end of the test can see both change.
  transfer->get_KOT_document_name()->KOF_copy_characters_length("Report", 6);
  transfer->connection = connection.get();
  connection->get_KOT_document_name()->KOF_copy_characters_length("Report", 6);
  renaming->set_HKE_transfer(transfer.get());
  log_in_with_names({"Report", "budget"});
  panel->HKE_select_remote_row(1);  // Report
  // Opens the question and returns; nothing is renamed until the completion target is told about
  // the answer.
  renaming->HKE_request_remote_rename(nullptr);
  // Looks the panel up by its implementation class when one is set and by the base class
  // otherwise, so that the search finds the object the request used.
  ZQ_Class *cls = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  auto *asked = dynamic_cast<KOT_Enter_Data_Selector *>(
      manager->KOT_selector_of_class_variant(cls ? cls : KOT_Enter_Data_Selector::KOF_class_record(), 1));
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->get_KOT_title_string()->KOF_utf8_value(), "Rename");
  EXPECT_EQ(asked->get_KOT_message_string()->KOF_utf8_value(),
            "Renaming the selected remote document with name \"Report\". Enter a new document name.");
  EXPECT_EQ(asked->get_KOT_data_string()->KOF_utf8_value(), "Report");
  ASSERT_NE(asked->get_KOT_completion_target(), nullptr);
  // The typed name comes back through the panel's answer.
  asked->get_KOT_data_string()->KOF_set_from_utf8("Quarterly");
  server.reply_with("Pass");
  // Drives the answer through the target that the request itself installed, which also proves that
  // the target leads back to the rename.
  asked->get_KOT_completion_target()->KOT_data_entered(asked);
  bool sent = false;
  for (const std::string &r : server.requests())
    sent = sent || r.find("&operation=rename&document_name=Report&new_document_name=Quarterly") != std::string::npos;
  EXPECT_TRUE(sent);
  // The renamed document is the one that is open, so both stored names must follow. Otherwise
  // later transfers would still ask for Report.
  EXPECT_EQ(account_test_text(transfer->get_KOT_document_name()), "Quarterly");
  EXPECT_EQ(account_test_text(connection->get_KOT_document_name()), "Quarterly");
  // The locals die when the test returns, but the fixture's panel and connection live on. These
  // links are cut first so that neither side reaches an object that is already gone.
  renaming->set_HKE_transfer(nullptr);
  transfer->connection = nullptr;
  asked->set_KOT_completion_target(nullptr);
  page->set_KOT_selector_manager(nullptr);
  view->page_layer = nullptr;  // the page goes first: the view must not look at it then
}

TEST_F(Account_Panel, LocalDeleteRemovesOnlyARealBookInsideTheStore) {
  make_book(store / "Report.zqibook");
  make_book(root / "Outside.zqibook");
  // A link inside the store to a real book outside it. Deleting by this name must neither remove
  // the link nor reach through to the book.
  fs::create_directory_symlink(root / "Outside.zqibook", store / "Link.zqibook");
  HKE_Document_Delete_Operation *deleting = panel->get_HKE_delete_operation();
  const struct {
    const char *name;
    uint8_t removed;
  } cases[] = {{"../Outside", 0}, {"a/b", 0}, {"Link", 0}, {"Missing", 0}, {"Report", 1}};
  // The four refused names come before Report, so Report is still there while they are tried, and
  // its removal at the end shows that the delete does work.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the name straight into the panel, past the list and its selection. That is how names
    // the list would never offer can reach the delete.
    panel->get_HKE_local_name()->KOF_copy_c_string({c.name, uint32_t(std::char_traits<char>::length(c.name))});
    EXPECT_EQ(deleting->HKE_delete_local_document(0), c.removed);
  }
  EXPECT_FALSE(fs::exists(store / "Report.zqibook"));
  EXPECT_TRUE(fs::exists(root / "Outside.zqibook" / "format"));
  EXPECT_TRUE(fs::is_symlink(store / "Link.zqibook"));
  // An unanswered question deletes nothing.
  make_book(store / "Kept.zqibook");
  panel->HKE_reload_local_names();
  // Kept is row 0 because it is the only entry: Report has just been deleted and the link is not
  // listed.
  panel->HKE_select_local_row(0);
  // No answer is queued, so the question goes without a yes and the book must remain.
  deleting->HKE_request_local_delete(nullptr);
  EXPECT_TRUE(fs::exists(store / "Kept.zqibook"));
}


TEST(AccountProgressTexts, OpenAndSaveReportTheirTransfers) {
  ZQ_Ref<HKE_Graphic_View_Account_Editor> panel(static_cast<HKE_Graphic_View_Account_Editor *>(
      (new HKE_Graphic_View_Account_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  HKE_Document_Open_Operation *open = panel->get_HKE_open_operation();
  HKE_Document_Save_Operation *save = panel->get_HKE_save_operation();
  // The report's values are, in order: running, failed, attempts, seconds and bytes received. {1,
  // 0, 2, 1.5, 4096} therefore reads as 2 attempts, 2 seconds after rounding and 4096 bytes.
  // Failed wins over running: {1, 1, 3, 2.0, 0} gives the "Error" button and not "Wait".
  struct Case {
    bool open;
    HKE_Progress_Report report;
    const char *message, *button;
  } cases[] = {
      {true, {1, 0, 0, 3.2, 0}, "Retrieving the document with 0 attempts in 3 seconds so far.", "Wait"},
      {true, {1, 0, 2, 1.5, 4096}, "It is taking a little time to retrieve the document. Please wait. Attempted 2 "
                                   "times in 2 seconds with 4096 bytes received.", "Wait"},
      {true, {0, 0, 0, 1.4, 0}, "Retrieved the document in 1 seconds.", "Finished"},
      {true, {0, 1, 0, 4.6, 0}, "An error occurred while retrieving the document at 5 seconds. The document needs to "
                                "be reverted.", "Error"},
      {false, {1, 1, 3, 2.0, 0}, "An error occurred at attempt 3 at 2 seconds.", "Error"},
      {false, {1, 0, 1, 0.4, 0}, "Saving the document with 1 attempts in 0 seconds so far.", "Wait"},
      {false, {0, 0, 0, 2.5, 0}, "Saved the document in 3 seconds.", "Finished"},
      // A save that failed at once says so without a time; a later failure says when.
      {false, {0, 1, 0, 0.3, 0}, "An error occurred while saving the document.", "Error"},
      {false, {0, 1, 0, 6.6, 0}, "An error occurred while saving the document at 7 seconds.", "Error"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    // Fresh strings for each row, so text left by an earlier report can't make a later one pass.
    // The title is composed too, but only the message and the button are compared.
    ZQ_Ref<KOF_String> title(KOF_new_string("")), message(KOF_new_string("")), button(KOF_new_string(""));
    if (c.open)
      open->HKE_compose_report_title_message_button(c.report, title.get(), message.get(), button.get());
    else
      save->HKE_compose_report_title_message_button(c.report, title.get(), message.get(), button.get());
    EXPECT_EQ(account_test_text(message.get()), c.message);
    EXPECT_EQ(account_test_text(button.get()), c.button);
  }
}

TEST_F(Account_Panel, LocalSaveChecksTheNameAndNeverOverwritesAnotherBook) {
  make_book(store / "Report.zqibook");
  // A new document that has no book of its own, so the existing Report belongs to some other
  // document and must not be replaced.
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  panel->set_HKE_document(document.get());
  ZQ_Ref<KOI_Text_Field> field(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  HKE_Document_Save_Operation *save = panel->get_HKE_save_operation();
  save->set_HKE_local_name_field(field.get());
  const struct {
    const char *name, *message;
  } cases[] = {{"Report", "Can not overwrite an existing document. Change the document file name to save."},
               {"", "The document file name must not be empty."},
               {"../Report", "The document file name must be a single name without path separators."}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ZQ_Ref<KOF_String> typed(KOF_new_string(c.name));
    // The save takes the name from the field and not from the list's selection, so the field is
    // filled before each attempt.
    field->KOI_update_to_string_value(typed.get());
    ZQP_alert_queue_answer(1);
    EXPECT_EQ(save->HKE_save_local_document(nullptr), 0);
    EXPECT_EQ(account_test_text(save->get_HKE_last_alert_message()), c.message);
  }
  // The marker is still in place, so the refused save did not clear or replace the folder.
  EXPECT_TRUE(fs::exists(store / "Report.zqibook" / "format"));
  EXPECT_FALSE(fs::exists(root / "Report.zqibook"));
}

TEST_F(Account_Panel, OpeningABookThatIsNotThereSaysSo) {
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  panel->set_HKE_document(document.get());
  make_book(store / "Report.zqibook");
  panel->HKE_reload_local_names();
  panel->HKE_select_local_row(0);
  // Removed after the selection was made, which leaves the panel with a name that is no longer on
  // disk. The open has to look at the store again and can't rely on the loaded list.
  fs::remove_all(store / "Report.zqibook");
  HKE_Document_Open_Operation *open = panel->get_HKE_open_operation();
  ZQP_alert_queue_answer(1);
  open->HKE_open_local_document(nullptr);
  EXPECT_EQ(account_test_text(open->get_HKE_last_alert_message()), "The document with the selected name does not exist.\n");
}


TEST_F(Account_Panel, ARemoteBookVerifiesOnlyAsAGraphDocument) {
  ZQ_Ref<KOT_Server_Transfer> transfer((new KOT_Server_Transfer)->KOF_init());
  transfer->get_KOT_document_name()->KOF_copy_c_string({"Report", 6});
  HKE_Document_Save_Operation *save = panel->get_HKE_save_operation();
  ZQP_alert_queue_answer(1);
  // Verification is asked of the panel, but its alerts are recorded on the save operation, which
  // is where the test reads them.
  EXPECT_EQ(panel->HKE_verify_remote_document_for_control(transfer.get(), nullptr), 0);  // logged out
  EXPECT_EQ(account_test_text(save->get_HKE_last_alert_title()), "Must Be Logged In");
  EXPECT_TRUE(server.requests().empty());
  login->logged_in = 1;
  // A reply that decodes properly but holds a list of strings. It shows that being readable isn't
  // enough; the object must also be of the right kind.
  server.reply_with(string_list_reply({"not", "a", "book"}));
  ZQP_alert_queue_answer(1);
  EXPECT_EQ(panel->HKE_verify_remote_document_for_control(transfer.get(), nullptr), 0);
  EXPECT_EQ(account_test_text(save->get_HKE_last_alert_title()), "Document Verification");
  ASSERT_EQ(server.requests().size(), 1u);
  // Only the book's definition file is asked for, so the check does not fetch the whole document.
  EXPECT_NE(server.requests()[0].find("&document_name=Report&path=document.zqidefinition HTTP/1.1"), std::string::npos)
      << server.requests()[0];
}


TEST(OnlineTemplates, EveryPanelTemplateIsWrittenWithItsNamesOnce) {
  const fs::path folder = fs::temp_directory_path() / ("hke-online-templates-" + std::to_string(getpid()));
  ZQ_Ref<KOF_String> path(KOF_new_string(folder.string()));
  ASSERT_EQ(HKE_write_online_templates(path.get()), 1);
  for (uint32_t i = 0; i < HKE_ONLINE_TEMPLATE_COUNT; ++i) {
    const std::string name = HKE_online_template_name_at(i);
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::exists(folder / (name + ".zqibook")));
    // Starts empty for each template: a name may not occur twice within one template, while two
    // templates may share it.
    std::vector<std::string> seen;
    // The array of names ends with a null pointer and carries no count.
    for (const char *const *n = HKE_online_template_names_of(i); *n; ++n) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string(*n)), 0);
      seen.emplace_back(*n);
    }
    // Without this, a template with no names would pass, since the loop above would never run.
    EXPECT_FALSE(seen.empty());
  }
  // The index just past the end gives null. The loop above may build a std::string from each
  // result only because it stays below the count.
  EXPECT_EQ(HKE_online_template_name_at(HKE_ONLINE_TEMPLATE_COUNT), nullptr);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}


TEST_F(Account_Panel, TheServerFlagUnderAutoSaveAsksAndRevertTurnsOnlyTheButtonOff) {
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  document->set_KOTN_does_auto_save(1);
  panel->set_HKE_document(document.get());
  ZQ_Ref<KOT_Server_Transfer> transfer((new KOT_Server_Transfer)->KOF_init());
  panel->set_HKE_transfer(transfer.get());
  ZQ_Ref<KOI_Button> flag(static_cast<KOI_Button *>((new KOI_Button)->KOF_init()));
  ZQ_Ref<KOI_Button> auto_save(static_cast<KOI_Button *>((new KOI_Button)->KOF_init()));
  panel->set_HKE_local_auto_save_button(auto_save.get());
  panel->HKE_update_local_auto_save_button();
  // Shows that the button is on before the question, so the later 0 can come only from the answer.
  EXPECT_EQ(auto_save->get_KOI_state(), 1);
  flag->set_KOI_state(1);
  ZQP_alert_queue_answer(2);  // "Revert"
  // The handler reads the new state from the button passed in, so it is set beforehand. Answer 2
  // doesn't take back the server flag: the transfer is still marked as on the server, with
  // everything to be rewritten.
  panel->HKE_server_flag_changed(flag.get());
  EXPECT_EQ(transfer->get_KOT_on_server(), 1);
  EXPECT_EQ(transfer->get_KOT_rewrite_all(), 1);
  EXPECT_EQ(account_test_text(panel->get_HKE_last_alert_title()), "Server Flags");
  EXPECT_EQ(auto_save->get_KOI_state(), 0);
  // Only the panel's button went off; the document still saves by itself until the auto-save
  // handler runs and copies the button's state, 0, into it.
  EXPECT_EQ(document->get_KOTN_does_auto_save(), 1);
  // Switching auto-save off in the panel clears the document's flag.
  panel->HKE_auto_save_changed(auto_save.get());
  EXPECT_EQ(document->get_KOTN_does_auto_save(), 0);
}


TEST(AccountTransferReports, ProgressIsReportedAtMostOnceASecondAndFailuresAtOnce) {
  ZQ_Ref<HKE_Graphic_View_Account_Editor> panel(static_cast<HKE_Graphic_View_Account_Editor *>(
      (new HKE_Graphic_View_Account_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  HKE_Document_Open_Operation *open = panel->get_HKE_open_operation();
  // The clock stands still: a busy machine's pause between two lines
  // changes no report.
  struct Still_Clock {
    // Tied to an object's lifetime so that real time returns however the test is left; a clock
    // left standing would affect later tests in the same process.
    Still_Clock() { ZQP_clock_use_virtual_time(1.0e9); }
    ~Still_Clock() { ZQP_clock_use_real_time(); }
  } still;
  // Read after the clock has stopped, so the start and report times below are exact distances from
  // the time the operations see.
  const double now = ZQP_clock_now();
  ZQ_Autorelease_Scope scope;
  // The remote buttons count the attempts while a transfer runs and get
  // their own titles back when it ends.
  ZQ_Ref<KOT_Native_Button> open_button(static_cast<KOT_Native_Button *>((new KOT_Native_Button)->KOF_init()));
  ZQ_Ref<KOT_Native_Button> save_button(static_cast<KOT_Native_Button *>((new KOT_Native_Button)->KOF_init()));
  open->set_HKE_remote_open_button(open_button.get());
  panel->get_HKE_save_operation()->set_HKE_remote_save_button(save_button.get());
  auto title = [](KOT_Native_Button *button) {
    KOF_Widestring *text = button->get_KOI_title();
    return text ? text->KOF_utf8_value() : std::string();
  };
  // All zero, so the attempt count in the messages and on the button is 0.
  QC_Socket_Connection record{};
  open->set_HKE_state(HKE_OPERATION_RUNNING);
  open->set_HKE_start_time(now - 3.2);
  open->set_HKE_last_report(now - 0.5);  // reported half a second ago: quiet
  EXPECT_EQ(open->KOT_check_transfer(&record), 1u);
  EXPECT_EQ(account_test_text(open->get_HKE_last_alert_message()), "");
  // Two seconds since the last report is past the one-second limit, so this check speaks. The run
  // began 3.2 seconds ago, which is shown as 3.
  open->set_HKE_last_report(now - 2.0);
  EXPECT_EQ(open->KOT_check_transfer(&record), 1u);
  EXPECT_EQ(account_test_text(open->get_HKE_last_alert_message()),
            "Retrieving the document with 0 attempts in 3 seconds so far.");
  EXPECT_EQ(account_test_text(open->get_HKE_last_alert_title()), "Please Wait");
  EXPECT_EQ(title(open_button.get()), "0");
  record.transfer_packet_type = 2000;  // failed: reported at once
  // The clock has not moved since the report just made, so the once-a-second limit alone would
  // keep this check quiet. A failure passes over it.
  EXPECT_EQ(open->KOT_check_transfer(&record), 1u);
  EXPECT_EQ(open->get_HKE_state(), uint32_t(HKE_OPERATION_OPEN_FAILED));
  EXPECT_EQ(account_test_text(open->get_HKE_last_alert_title()), "Error");
  EXPECT_EQ(account_test_text(open->get_HKE_last_alert_message()),
            "An error occurred at attempt 0 at 3 seconds. The document needs to be reverted.");
  // A save finished within a second reports nothing.
  HKE_Document_Save_Operation *save = panel->get_HKE_save_operation();
  save->set_HKE_state(HKE_OPERATION_IDLE);
  save->set_HKE_start_time(now - 0.5);
  // An idle state with no connection record stands for a finished transfer. Half a second is too
  // short to be worth a message, yet the button still gets its title "Save".
  EXPECT_EQ(save->KOT_check_transfer(nullptr), 1u);
  EXPECT_EQ(account_test_text(save->get_HKE_last_alert_message()), "");
  EXPECT_EQ(title(save_button.get()), "Save");
}


TEST_F(Account_Panel, ATablesSelectionReachesEveryOperation) {
  for (const char *name : {"Report", "budget"}) make_book(store / (std::string(name) + ".zqibook"));
  panel->HKE_reload_local_names();
  ZQ_Ref<HKET_Account_Table_Behavior> behavior(
      static_cast<HKET_Account_Table_Behavior *>((new HKET_Account_Table_Behavior)->KOF_init()));
  // The behaviour's data is how the panel tells whose table changed; it must be the panel's own
  // table source for the row to count.
  behavior->data = panel->get_HKE_local_table_source();
  behavior->row = 1;
  panel->HKE_table_selection_changed(behavior.get());
  EXPECT_EQ(account_test_text(panel->get_HKE_local_name()), "Report");
  // Each operation keeps its own selected name, so one that was not told about the change would go
  // on acting on the old document.
  for (HKE_Document_Operation *operation :
       {static_cast<HKE_Document_Operation *>(panel->get_HKE_open_operation()),
        static_cast<HKE_Document_Operation *>(panel->get_HKE_save_operation()),
        static_cast<HKE_Document_Operation *>(panel->get_HKE_delete_operation()),
        static_cast<HKE_Document_Operation *>(panel->get_HKE_rename_operation())}) {
    ASSERT_NE(operation->get_HKE_selected_local_name(), nullptr);
    EXPECT_EQ(operation->get_HKE_selected_local_name()->KOF_utf8_value(), "Report");
  }
  behavior->row = 0xFFFFFFFFu;  // no row
  panel->HKE_table_selection_changed(behavior.get());
  EXPECT_EQ(panel->get_HKE_open_operation()->get_HKE_selected_local_name(), nullptr);
  EXPECT_EQ(account_test_text(panel->get_HKE_local_name()), "");
  // Another table's behaviour changes nothing here.
  ZQ_Ref<KOF_String> other_data(KOF_new_string("x"));
  // Row 0 would be budget in the local table. The selection was cleared just before, so if the
  // panel ignored whose data this is, a name would appear here.
  behavior->data = other_data.get();
  behavior->row = 0;
  panel->HKE_table_selection_changed(behavior.get());
  EXPECT_EQ(panel->get_HKE_open_operation()->get_HKE_selected_local_name(), nullptr);
}

}  // namespace
