// A browser session's books in its account folder: the session is logged
// into its own account, reached in process with its token, lists and opens
// the folder's books as documents of their own, switches between them by
// document number and saves an opened book back into the folder.
#include "dru_test_support.h"
#include "web_book_support.h"
#include "web_session_support.h"

#include "engine/documents/hk_sample_book.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_image_maker.h"
#include "pageview/web/dru_web_user_facility.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_document_account_seam.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_request.h"
#include "toolkit/online/kot_server_transfer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace web_account_books_test {

namespace fs = std::filesystem;

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string file_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A logged-in session of a temporary users folder whose account folder
// holds the sample book, a plain file and a folder that is no book.
struct Web_Account_Books : ::testing::Test {
  ZQ_Temporary_Folder root{"dru_web_account_books"};
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<DRU_Page_View_Server> server{(new DRU_Page_View_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Delegate> delegate{(new DRU_Page_View_Delegate)->NEV_init_with_server(server.get())};
  ZQ_Ref<NEV_Server_Client_Record> record{(new NEV_Server_Client_Record)->KOF_init()};
  fs::path account;
  std::string console, token;
  DRU_Web_User_Facility *session = nullptr;

  void SetUp() override {
    KOT_set_run_mode(2);
    // Documents reach accounts through the toolkit's seam (the program's
    // start-up installs it).
    KOT_install_document_account_seam(1);
    ZQP_clock_use_virtual_time(1.0e9);
    ZQP_set_password_hash_cost(1, 8192);
    const fs::path users = fs::path(root.path()) / "Users";
    account = users / "editor";
    fs::create_directories(account / "notes");
    std::ofstream(account / "plain.txt") << "not a book";
    ASSERT_TRUE(test_write_sample_book(account / "sample.zqibook"));
    test_ready_web_server(server.get(), record.get(), users);
    test_write_account(account, "editor", "Edit-pass-1");
    session = test_web_login(delegate.get(), record.get(), account, "editor", "Edit-pass-1", &token, &console);
  }
  void TearDown() override {
    DRU_Web_Image_Maker::DRU_remove_all_sessions();
    ZQP_clock_use_real_time();
    KOT_set_run_mode(saved_mode);
  }

  // Serves one request of the session; the inflated body.
  std::string serve(const Fields &fields) { return test_serve_web_fields(delegate.get(), record.get(), fields, &console); }

  // A book written beside the users folder, opened as the session's
  // current document.
  KOT_Document *open_book(const std::string &name) {
    auto *manager = session ? dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager()) : nullptr;
    if (!manager) return nullptr;
    const std::string path = root.path() + "/" + name + ".zqibook";
    if (!test_write_sample_book(path)) return nullptr;
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(path.c_str());
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    KOT_Document *document = manager->KOTN_make_standard_document_placement(file.get(), 2);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    return document;
  }

  KOT_Application_Edit_Object *login_state() {
    auto *companion = session ? dynamic_cast<KOT_Application_Companion_Interface *>(
                                    session->get_KOT_application_companion())
                              : nullptr;
    return companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                     : nullptr;
  }

  // One request of the file maker's fields through the process's own
  // account service, as a session's connection sends it: the reply, and
  // whether it was answered.
  static std::pair<uint8_t, std::string> ask(const std::string &user, const std::string &with_token,
                                             const Fields &fields) {
    ZQ_Ref<KOT_Socket_Server_Request> request(
        static_cast<KOT_Socket_Server_Request *>((new KOT_Socket_Server_Request)->KOF_init()));
    request->KOT_begin_body(KOT_REQUEST_QUERY);
    ZQ_Ref<KOF_String> plain(KOF_new_string(user)), encoded(KOF_new_string(""));
    KOT_encode_login_name(encoded.get(), plain.get(), 2);
    ZQ_Ref<KOF_String> sent_token(KOF_new_string(with_token));
    request->KOT_add_field_value({"image_maker", 11}, {"file", 4});
    request->KOT_add_field_string({"username", 8}, encoded.get());
    request->KOT_add_field_value({"password", 8}, {"", 0});
    if (!with_token.empty()) request->KOT_add_field_string({"token", 5}, sent_token.get());
    for (const auto &f : fields) {
      ZQ_Ref<KOF_String> value(KOF_new_string(f.second));
      request->KOT_add_field_string({f.first.c_str(), uint32_t(f.first.size())}, value.get());
    }
    request->KOT_end_body();
    ZQ_Ref<KOF_Bytes> reply((new KOF_Bytes)->KOF_init());
    ::testing::internal::CaptureStdout();
    const uint8_t answered = KOT_in_process_account_service()
                                 ? KOT_in_process_account_service()(request->get_KOT_payload(), reply.get())
                                 : 0;
    ::testing::internal::GetCapturedStdout();
    return {answered, std::string(reinterpret_cast<const char *>(reply->elements), reply->length)};
  }
};

ZQ_Ref<KOT_Document> read_book(const fs::path &book) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ::testing::internal::CaptureStderr();
  ZQ_Ref<KOT_Document> read(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5));
  ::testing::internal::GetCapturedStderr();
  return read;
}

std::string first_page_title(KOT_Document *document) {
  KOT_Layer_Manager *page = document ? document->KOTN_page_at(1) : nullptr;
  return page ? HK_widestring_utf8(page->get_KOT_title_string()) : "(no page)";
}

// Retitles the first page of the document; it counts as changed.
void retitle_first_page(KOT_Document *document, const std::string &title) {
  KOT_Layer_Manager *page = document ? document->KOTN_page_at(1) : nullptr;
  if (!page) return;
  if (!page->title) page->title = (new KOF_Widestring)->KOF_init();
  HK_widestring_set(page->title, title);
  page->set_KOTN_is_changed(1);
  document->KOTN_mark_changed();
}

std::vector<std::string> decoded_names(const std::string &reply) {
  std::vector<std::string> names;
  ZQ_Ref<KOF_String> bytes(KOF_new_string(reply));
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
          0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
  ZQ_Root *read = coder->KOT_decode_root_object_of_class_from_string(nullptr, KOF_String_List::KOF_class_record(),
                                                                      bytes.get());
  if (auto *list = dynamic_cast<KOF_String_List *>(read)) {
    for (uint32_t i = 0; i < list->get_KOF_length(); ++i) names.push_back(KOF_text(list->KOF_string_list_element_at_index(i)));
  }
  if (read) read->KOF_release();
  return names;
}

TEST_F(Web_Account_Books, TheSessionIsLoggedIntoItsOwnAccountFolderInProcess) {
  ASSERT_NE(session, nullptr) << console;
  serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"}});
  KOT_Application_Edit_Object *state = login_state();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->get_KOT_is_logged_in(), 1);
  EXPECT_EQ(state->get_KOT_connection_type(), uint32_t(KOT_CONNECTION_IN_PROCESS));
  EXPECT_EQ(KOF_text(state->get_KOT_request_token()), token);
  EXPECT_EQ(state->get_KOT_request_password()->length, 0u) << "no password is kept for the session";
  // The login's connection lists the folder's books, as the account
  // panel asks for them.
  auto *connection = dynamic_cast<KOT_Page_View_Server_Connection *>(state->get_KOT_server_connection());
  ASSERT_NE(connection, nullptr);
  connection->set_KOF_kind(KOT_SERVICE_REMOTE);
  connection->KOT_open_connection();
  KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY);
  ASSERT_NE(request, nullptr);
  request->KOT_add_field_value({"operation", 9}, {"list", 4});
  request->KOT_end_body();
  connection->KOT_begin_session();
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(connection->KOT_send_request(), 1);
  ::testing::internal::GetCapturedStdout();
  ZQ_Ref<KOF_String> reply(KOF_new_string(""));
  connection->KOT_copy_reply_to_string(reply.get());
  connection->KOT_end_session();
  EXPECT_EQ(decoded_names(KOF_text(reply.get())), std::vector<std::string>{"sample"});
}

TEST_F(Web_Account_Books, TheInProcessServiceAnswersOnlyDocumentOperationsOfALiveToken) {
  ASSERT_FALSE(token.empty()) << console;
  const std::string definition = file_text(account / "sample.zqibook" / "document.zqidefinition");
  ASSERT_FALSE(definition.empty());
  struct Case {
    const char *what;
    std::string user, token;
    Fields fields;
    uint8_t answered;
    std::string reply;  // checked when answered
  };
  const Case cases[] = {
      {"read of a book file", "editor", token,
       {{"operation", "read"}, {"document_name", "sample"}, {"path", "document.zqidefinition"}}, 1, definition},
      {"a file command", "editor", token,
       {{"operation", "file"}, {"command", "updatefromfilesystem"}, {"path", "plain.txt"}}, 1, "11a"},
      {"a path leaving the account", "editor", token,
       {{"operation", "read"}, {"path", "../../outside.txt"}}, 1, ""},
      {"a token the account never issued", "editor", "not-a-token",
       {{"operation", "read"}, {"path", "plain.txt"}}, 0, ""},
      {"no token", "editor", "", {{"operation", "read"}, {"path", "plain.txt"}}, 0, ""},
      {"another account's name", "..", token, {{"operation", "list"}}, 0, ""},
      {"logging in", "editor", token, {{"operation", "login"}}, 0, ""},
      {"administration", "editor", token, {{"operation", "admin"}, {"command", "list"}}, 0, ""},
      {"the account's records", "editor", token, {{"operation", "object"}, {"command", "read"}}, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto [answered, reply] = ask(c.user, c.token, c.fields);
    EXPECT_EQ(answered, c.answered);
    EXPECT_EQ(reply, c.answered ? c.reply : std::string());
  }
  // A token the account no longer keeps (its session logged out)
  // vouches for nothing.
  ZQ_Ref<KOT_Account_Login> stored(test_read_login(account / KOT_account_login_file_name));
  ASSERT_NE(stored.get(), nullptr);
  ZQ_Ref<KOF_String> kept(KOF_new_string(token));
  stored->KOT_remove_token(kept.get());
  test_write_record(stored.get(), account / KOT_account_login_file_name);
  EXPECT_EQ(ask("editor", token, {{"operation", "list"}}).first, 0);
}

TEST_F(Web_Account_Books, ABookOfTheFolderOpensAsItsOwnDocumentAndIsSwitchedToByNumber) {
  ASSERT_NE(session, nullptr) << console;
  serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"}});
  auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
  ASSERT_NE(manager, nullptr);
  KOT_Document *first = open_book("first");
  ASSERT_NE(first, nullptr);
  KOT_Application_Edit_Object *state = login_state();
  ASSERT_NE(state, nullptr);
  // A separate document retrieves the book from the account, as the
  // account panel's remote open does for a browser session.
  KOT_Document *opened = open_book("second");
  ASSERT_NE(opened, nullptr);
  // The account's book differs from the one the document was opened
  // with: what the document shows after the retrieval was read from the
  // account.
  {
    ZQ_Ref<KOT_Document> kept = read_book(account / "sample.zqibook");
    ASSERT_NE(kept.get(), nullptr);
    retitle_first_page(kept.get(), "Kept in the account");
    ZQ_Ref<KOF_String> path(KOF_new_string((account / "sample.zqibook").string()));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const uint8_t written = kept->KOTN_write_document_to(path.get());
    const std::string writing = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(written, 1) << writing;
  }
  ASSERT_NE(first_page_title(opened), "Kept in the account");
  manager->set_KOTN_current_document(first);
  ZQ_Ref<KOT_Server_Transfer> transfer((new KOT_Server_Transfer)->KOF_init());
  opened->set_KOTN_server_transfer(transfer.get());
  transfer->on_server = 1;
  transfer->get_KOT_document_name()->KOF_copy_c_string(KOF_C_String{"sample", 6});
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const uint8_t retrieved = opened->KOTN_retrieve_from_account();
  const std::string retrieving = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(retrieved, 1) << retrieving;
  EXPECT_GT(opened->get_KOTN_page_count(), 1u) << retrieving;
  EXPECT_EQ(opened->get_KOTN_is_changed(), 0);
  EXPECT_EQ(first_page_title(opened), "Kept in the account") << retrieving;
  // The browser names the document by its number: the session switches.
  const std::string number = std::to_string(opened->get_KOTN_serial_number());
  ASSERT_NE(opened->get_KOTN_serial_number(), first->get_KOTN_serial_number());
  serve({{"operation", "refresh"}, {"token", token}, {"document_name", number}, {"visibility", "visible"},
         {"ts_full", "0"}, {"ts_inner", "0"}});
  EXPECT_EQ(manager->get_KOTN_current_document(), opened);
  serve({{"operation", "refresh"}, {"token", token}, {"document_name",
                                                         std::to_string(first->get_KOTN_serial_number())}});
  EXPECT_EQ(manager->get_KOTN_current_document(), first);
  // Edited and saved, the book goes back into the account folder through
  // the connection it was retrieved with, not into the document's own
  // folder beside the users folder.
  const fs::path own_book = KOF_text(opened->get_KOTN_document_folder()->get_KOTN_book_path());
  const std::string own_definition = file_text(own_book / "document.zqidefinition");
  retitle_first_page(opened, "Edited in the browser");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const uint8_t saved = opened->KOTN_save_document();
  const std::string saving = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(saved, 1) << retrieving << saving;
  EXPECT_EQ(opened->get_KOTN_is_changed(), 0);
  EXPECT_EQ(first_page_title(read_book(account / "sample.zqibook").get()), "Edited in the browser") << saving;
  EXPECT_EQ(file_text(own_book / "document.zqidefinition"), own_definition) << own_book;
}

// A retrieval that reads no book is a failed one: a name the account does
// not hold, and a book inside a folder that is no book.
TEST_F(Web_Account_Books, RetrievingABookTheAccountDoesNotHoldFails) {
  ASSERT_NE(session, nullptr) << console;
  serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"}});
  for (const char *name : {"missing", "notes"}) {
    SCOPED_TRACE(name);
    KOT_Document *opened = open_book(std::string("other_") + name);
    ASSERT_NE(opened, nullptr);
    ZQ_Ref<KOT_Server_Transfer> transfer((new KOT_Server_Transfer)->KOF_init());
    opened->set_KOTN_server_transfer(transfer.get());
    transfer->on_server = 1;
    transfer->get_KOT_document_name()->KOF_copy_c_string(KOF_C_String{name, uint32_t(std::strlen(name))});
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const uint8_t retrieved = opened->KOTN_retrieve_from_account();
    const std::string said = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(retrieved, 0) << said;
    EXPECT_NE(said.find("Error retrieving inline-document from account."), std::string::npos) << said;
  }
}

// ---- A save that writes the book whole ----

// The document of the session that holds the account's "sample" book, read
// from the account as the account panel's remote open reads it.
KOT_Document *retrieve_sample(Web_Account_Books &fixture, std::string *said) {
  KOT_Document *opened = fixture.open_book("retrieved");
  if (!opened) return nullptr;
  ZQ_Ref<KOT_Server_Transfer> transfer((new KOT_Server_Transfer)->KOF_init());
  opened->set_KOTN_server_transfer(transfer.get());
  transfer->on_server = 1;
  transfer->get_KOT_document_name()->KOF_copy_c_string(KOF_C_String{"sample", 6});
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const uint8_t retrieved = opened->KOTN_retrieve_from_account();
  *said = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  return retrieved ? opened : nullptr;
}

uint8_t save_quietly(KOT_Document *document, std::string *said) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const uint8_t saved = document->KOTN_save_document();
  *said = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  return saved;
}

// The names beside the book that are staging folders of a save.
std::vector<std::string> stagings_beside(const fs::path &book) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(book.parent_path()))
    if (entry.path().filename().string().rfind("." + book.filename().string() + ".saving_", 0) == 0)
      names.push_back(entry.path().filename().string());
  return names;
}

std::string failure_reason_of(KOT_Document *document) {
  auto *connection = dynamic_cast<KOT_Page_View_Server_Connection *>(document->get_KOTN_server_connection());
  return connection ? KOF_text(connection->get_KOT_failure_reason()) : "(no connection)";
}

TEST_F(Web_Account_Books, ASaveReplacesTheBookWholeAndKeepsTheFilesItDoesNotWrite) {
  ASSERT_NE(session, nullptr) << console;
  serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"}});
  const fs::path book = account / "sample.zqibook";
  // Files the save does not write: an image and a data file in a folder.
  fs::create_directories(book / "data");
  { std::ofstream(book / "photo.png", std::ios::binary) << std::string("\x89PNG kept", 9); }
  { std::ofstream(book / "data" / "readings.txt") << "1 2 3"; }
  // A staging folder a stopped process left beside the book.
  const fs::path left = account / ".sample.zqibook.saving_4194000_0_0";
  fs::create_directories(left / "pages");
  { std::ofstream(left / "document.zqidefinition") << "torn"; }
  std::string said;
  KOT_Document *opened = retrieve_sample(*this, &said);
  ASSERT_NE(opened, nullptr) << said;
  // The account's list names the book once and never the staging folder.
  const auto listed = ask("editor", token, {{"operation", "list"}});
  EXPECT_EQ(decoded_names(listed.second), std::vector<std::string>{"sample"});
  retitle_first_page(opened, "Saved whole");
  ASSERT_EQ(save_quietly(opened, &said), 1) << said;
  EXPECT_EQ(first_page_title(read_book(book).get()), "Saved whole") << said;
  EXPECT_EQ(file_text(book / "photo.png"), std::string("\x89PNG kept", 9));
  EXPECT_EQ(file_text(book / "data" / "readings.txt"), "1 2 3");
  // Nothing staged is left: the old book swapped out and the stopped
  // process's staging folder are gone.
  EXPECT_EQ(stagings_beside(book), std::vector<std::string>{}) << said;
  EXPECT_FALSE(fs::is_symlink(book));
}

// A write the file system refuses (here a file-size limit, as a full disk
// refuses it) fails the save with the reason; the book is the old one, the
// document still counts as changed, and the next save writes the book.
TEST_F(Web_Account_Books, ASaveThatCannotWriteLeavesTheOldBookSaysWhyAndTheNextSaveWrites) {
  ASSERT_NE(session, nullptr) << console;
  serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"}});
  const fs::path book = account / "sample.zqibook";
  std::string said;
  KOT_Document *opened = retrieve_sample(*this, &said);
  ASSERT_NE(opened, nullptr) << said;
  const std::string before = file_text(book / "document.zqidefinition");
  const std::string title_before = first_page_title(read_book(book).get());
  retitle_first_page(opened, "After room came back");
  rlimit saved_limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
  auto saved_signal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved_limit;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const uint8_t failed = save_quietly(opened, &said);
  setrlimit(RLIMIT_FSIZE, &saved_limit);
  signal(SIGXFSZ, saved_signal);
  EXPECT_EQ(failed, 0) << said;
  EXPECT_NE(failure_reason_of(opened).find("File too large"), std::string::npos) << failure_reason_of(opened);
  EXPECT_EQ(file_text(book / "document.zqidefinition"), before);
  EXPECT_EQ(first_page_title(read_book(book).get()), title_before);
  EXPECT_EQ(stagings_beside(book), std::vector<std::string>{});
  EXPECT_EQ(opened->get_KOTN_is_changed(), 1);
  // Room again: the very next save writes.
  ASSERT_EQ(save_quietly(opened, &said), 1) << said;
  EXPECT_EQ(first_page_title(read_book(book).get()), "After room came back") << said;
  EXPECT_EQ(failure_reason_of(opened), "");
  EXPECT_EQ(opened->get_KOTN_is_changed(), 0);
}

// A file a save writes arrives byte for byte, blanks at its ends too: a
// compressed page ends in its checksum, whose last byte is a tab about once
// in 256 saves, and a page cut short there does not read back.
TEST_F(Web_Account_Books, AFileASaveWritesKeepsTheBlanksAtItsEnds) {
  ASSERT_NE(session, nullptr) << console;
  const fs::path book = account / "sample.zqibook";
  const std::string edged = std::string("\t \0page\r\n", 9) + "\t";
  auto in_book = [&](Fields fields) {
    fields.insert(fields.begin(), {"document_name", "sample"});
    return ask("editor", token, fields);
  };
  EXPECT_EQ(in_book({{"operation", "file"}, {"command", "beginsave"}}).second, "Pass");
  EXPECT_EQ(in_book({{"operation", "write"}, {"path", "page1.page/page.zqidefinition"}, {"bytes", edged}}).second,
            "Pass");
  EXPECT_EQ(in_book({{"operation", "file"}, {"command", "commitsave"}}).second, "Pass");
  EXPECT_EQ(file_text(book / "page1.page" / "page.zqidefinition"), edged);
  // A write outside a save, of bytes that begin and end with a tab.
  EXPECT_EQ(ask("editor", token, {{"operation", "write"}, {"path", "edges.bin"}, {"bytes", "\tboth ends\t"}}).second,
            "Pass");
  EXPECT_EQ(file_text(account / "edges.bin"), "\tboth ends\t");
}

// A book replaced by a symbolic link is not written through: the save
// fails saying so, and what the link names is untouched.
TEST_F(Web_Account_Books, ASaveOfABookReplacedByALinkFailsAndWritesNothingThroughIt) {
  ASSERT_NE(session, nullptr) << console;
  serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"}});
  const fs::path book = account / "sample.zqibook";
  std::string said;
  KOT_Document *opened = retrieve_sample(*this, &said);
  ASSERT_NE(opened, nullptr) << said;
  const fs::path elsewhere = account / "elsewhere.zqibook";
  fs::rename(book, elsewhere);
  fs::create_directory_symlink(elsewhere, book);
  const std::string before = file_text(elsewhere / "document.zqidefinition");
  retitle_first_page(opened, "Through the link");
  EXPECT_EQ(save_quietly(opened, &said), 0) << said;
  EXPECT_NE(failure_reason_of(opened), "");
  EXPECT_EQ(file_text(elsewhere / "document.zqidefinition"), before);
  EXPECT_TRUE(fs::is_symlink(book));
  EXPECT_EQ(stagings_beside(book), std::vector<std::string>{});
}

// Every name whose book folder the file system can hold is saved, the
// longest ones too (their staging folders take a shortened name); a longer
// name is refused at the start with the reason. No staging folder is left.
TEST_F(Web_Account_Books, EveryNameWhoseBookFolderFitsIsSavedAndALongerOneIsRefusedWithItsReason) {
  ASSERT_NE(session, nullptr) << console;
  struct Case {
    size_t length;
    bool saved;
  };
  // The book folder adds ".zqibook" (8 bytes) to the name; 255 bytes at most.
  const Case cases[] = {{190, true}, {225, true}, {242, true}, {247, true}, {248, false}, {250, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    const std::string name = std::string(c.length - 1, 'L') + std::to_string(c.length % 10);
    auto in_book = [&](Fields fields) {
      fields.insert(fields.begin(), {"document_name", name});
      return ask("editor", token, fields).second;
    };
    const std::string begun = in_book({{"operation", "file"}, {"command", "beginsave"}});
    if (!c.saved) {
      EXPECT_EQ(begun, "Fail: The book's name is longer than 247 bytes.");
      continue;
    }
    EXPECT_EQ(begun, "Pass");
    EXPECT_EQ(in_book({{"operation", "write"}, {"path", "format"}, {"bytes", "kept"}}), "Pass");
    EXPECT_EQ(in_book({{"operation", "file"}, {"command", "commitsave"}}), "Pass");
    EXPECT_EQ(file_text(account / (name + ".zqibook") / "format"), "kept");
  }
  for (const auto &entry : fs::directory_iterator(account))
    EXPECT_EQ(entry.path().filename().string().find(".saving_"), std::string::npos) << entry.path();
}

}  // namespace web_account_books_test


// ---- The status bar of a browser session's window ----

#include "foundation/collections/kof_object_array.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_document_window_controller.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/panels/hk_number_selectors.h"
#include "engine/panels/hkf_menu_selector_items.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "engine/panels/hkfn_document_status_bar.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/public/zqpublic_graphic.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

namespace web_account_books_test {

// Where the browser sees the centre of a graphic drawn in `view` (a page
// of the view's size, y growing upwards from its bottom).
std::pair<std::string, std::string> view_point(KOI_View *view, KOT_Graphic_Master *master) {
  if (!view || !master || !master->bounds_part) return {"", ""};
  const KOT_Rectangle r = master->bounds_part->bounds.graphic;
  KOT_Point p{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window());
  KOI_View *content = window ? window->get_KOI_content_view() : nullptr;
  if (!content) return {"", ""};
  view->KOI_convert_point_to_view(&p, content);
  content->KOI_flip_point(&p);
  return {std::to_string(int(p.x + 0.5)), std::to_string(int(p.y + 0.5))};
}

// The pop-up behaviour of one of the bar's controls (nullptr for another).
HK_Popup_Button_Qualifier *pop_up_of(ZQ_Root *outlet) {
  auto *graphic = dynamic_cast<ZQPUBLIC_Graphic *>(outlet);
  return graphic ? dynamic_cast<HK_Popup_Button_Qualifier *>(graphic->get_HK_control_behavior()) : nullptr;
}

// Where the browser sees the centre of one of the bar's controls: its
// "x" and "y" as the script sends them for the bar's view.
std::pair<std::string, std::string> bar_point(HKFN_Document_Status_Bar *bar, ZQ_Root *outlet) {
  auto *graphic = dynamic_cast<ZQPUBLIC_Graphic *>(outlet);
  // The strip's page is its view's size, y growing upwards from its bottom.
  return view_point(dynamic_cast<KOI_View *>(bar->get_HKFN_status_view()),
                    graphic ? graphic->get_KOT_graphic_master() : nullptr);
}

// A session whose document shows in the ordinary window with its status
// bar, with the engine's template books and menu panel as the program has
// them; presses reach the bar as the browser sends them.
struct Web_Status_Bar : Web_Account_Books {
  std::unique_ptr<Test_Bundles_Folder> bundles;
  HKFN_Document_Status_Bar *bar = nullptr;
  uint64_t ts = 1000000001000;

  void SetUp() override {
    Web_Account_Books::SetUp();
    bundles = std::make_unique<Test_Bundles_Folder>((fs::path(ZQ_ZENTRAC_PROGRAM).parent_path() / "resources").string());
    HKF_menu_selector_items_class_setup(1);
    // The engine's panels (its alerts drawn in the window), as the
    // program's start-up sets them up.
    HK_engine_selector_panels_class_setup(1);
    // The operations the menu's item button program sends (the program's
    // start-up lists them).
    ZQPUBLIC_graphic_class_setup(1);
    KOT_Document *document = session ? open_book("bar") : nullptr;
    if (!document) return;
    document->KOTN_set_window_type_display(HK_DOCUMENT_TYPE_ORDINARY_REQUEST, 0);
    test_show_web_page(delegate.get(), record.get(), token, 1280, 900, "1000000000000", &console);
    auto *ui = dynamic_cast<HKFN_Graphic_Document_UI *>(document->get_KOTN_controls());
    bar = ui ? dynamic_cast<HKFN_Document_Status_Bar *>(ui->get_HKFN_status_bar()) : nullptr;
  }
  void TearDown() override {
    Web_Account_Books::TearDown();
    bundles.reset();
  }
  void press(ZQ_Root *outlet) {
    const auto [x, y] = bar_point(bar, outlet);
    for (const char *operation : {"mousedown", "mouseup"})
      serve({{"operation", operation}, {"token", token}, {"document_name", "0"}, {"view_name", "onboard_status_bar"},
             {"x", x}, {"y", y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
  }
};

// A notice (an alert or a status message the program would show in a
// window) is drawn in the session's page, and its OK takes it away.
TEST_F(Web_Status_Bar, ANoticeIsDrawnInThePageOfTheSession) {
  ASSERT_NE(bar, nullptr) << console;
  auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(DRU_Web_Image_Maker::DRU_show_notice_in_document_title_message(
                manager->get_KOTN_current_document(), "Save Failed", "The disk is full, so nothing was written.\n"),
            1);
  const std::string body = serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"},
                                  {"visibility", "visible"}, {"ts_full", "0"}, {"ts_inner", "0"}});
  EXPECT_NE(body.find("Save Failed"), std::string::npos) << body.substr(0, 2000);
  EXPECT_NE(body.find("The disk is full, so nothing was written."), std::string::npos);
  EXPECT_NE(body.find(">OK<"), std::string::npos);
}

TEST_F(Web_Status_Bar, APressOnTheShortcutsTitleOpensItsMenu) {
  ASSERT_NE(bar, nullptr) << "the window has no status bar: " << console;
  HK_Popup_Button_Qualifier *pop_up = pop_up_of(bar->inspector_shortcuts_pub);
  ASSERT_NE(pop_up, nullptr);
  press(bar->inspector_shortcuts_pub);
  // Its menu is open: a panel session of its own.
  EXPECT_EQ(pop_up->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN)) << console;
  pop_up->HK_close_menu();
}

TEST_F(Web_Status_Bar, TheGridButtonTurnsOnAndOffWithEachPress) {
  ASSERT_NE(bar, nullptr) << "the window has no status bar: " << console;
  auto *graphic = dynamic_cast<ZQPUBLIC_Graphic *>(bar->display_grid_button);
  ASSERT_NE(graphic, nullptr);
  auto *grid = dynamic_cast<HK_Button_Behavior *>(graphic->get_HK_control_behavior());
  ASSERT_NE(grid, nullptr);
  const uint32_t before = grid->get_HK_state();
  press(bar->display_grid_button);
  EXPECT_NE(grid->get_HK_state(), before) << console;
  press(bar->display_grid_button);
  EXPECT_EQ(grid->get_HK_state(), before) << console;
}

// ---- The bar's pop-ups and their menus ----


// An item button of an open menu: its graphic and the title its
// behaviour shows.
KOT_Graphic_Master *menu_button_master(ZQ_Root *button) {
  auto *graphic = dynamic_cast<ZQPUBLIC_Graphic *>(button);
  return graphic ? graphic->get_KOT_graphic_master() : nullptr;
}
std::string menu_button_title(ZQ_Root *button) {
  auto *graphic = dynamic_cast<ZQPUBLIC_Graphic *>(button);
  auto *behaviour = graphic ? dynamic_cast<HK_Button_Behavior *>(graphic->get_HK_control_behavior()) : nullptr;
  KOF_Widestring *title = behaviour ? behaviour->HK_primary_title(nullptr) : nullptr;
  return title ? title->KOF_utf8_value() : std::string();
}

// A press on each pop-up of the bar opens its menu in the session's
// window: one item button per choice (the pull-downs' title item is no
// choice), each showing its item's title, from the first item at the top;
// the reply draws the titles.
TEST_F(Web_Status_Bar, EveryPopUpOpensItsMenuWithItsItemsTitlesDrawn) {
  ASSERT_NE(bar, nullptr) << "the window has no status bar: " << console;
  struct Case { const char *name; ZQ_Root *outlet; bool pulls_down; const char *first_choice; };
  const Case cases[] = {{"export", bar->export_pub, true, "Print"},
                        {"tools", bar->tools_pub, true, "Make Legend"},
                        {"tabs", bar->tabs_pub, true, "bar"},
                        {"magnification", bar->magnification_pub, false, "Current"},
                        {"shortcuts", bar->inspector_shortcuts_pub, true, "Focus"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HK_Popup_Button_Qualifier *pop_up = pop_up_of(c.outlet);
    ASSERT_NE(pop_up, nullptr);
    EXPECT_EQ(pop_up->get_HK_pulls_down(), c.pulls_down ? 1 : 0);
    const auto [x, y] = bar_point(bar, c.outlet);
    serve({{"operation", "mousedown"}, {"token", token}, {"document_name", "0"}, {"view_name", "onboard_status_bar"},
           {"x", x}, {"y", y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
    const std::string down_console = console;
    const std::string reply =
        serve({{"operation", "mouseup"}, {"token", token}, {"document_name", "0"}, {"view_name", "onboard_status_bar"},
               {"x", x}, {"y", y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
    ASSERT_EQ(pop_up->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN)) << down_console << console;
    auto *menu = dynamic_cast<HKF_Menu_Selector_Items *>(pop_up->get_HK_pending_selector());
    ASSERT_NE(menu, nullptr);
    KOF_Object_Array *buttons = menu->get_HKF_item_buttons();
    const uint32_t n = pop_up->get_HK_item_count();
    ASSERT_GT(n, 0u);
    ASSERT_EQ(buttons->length, n) << console;
    double above = -1;
    for (uint32_t i = 0; i < n; ++i) {
      // Button i shows item n - 1 - i, a row above the one before.
      EXPECT_EQ(menu_button_title(buttons->elements[i]), pop_up->HK_item_at_index(n - 1 - i)->get_HK_title()->KOF_utf8_value())
          << i;
      KOT_Graphic_Master *master = menu_button_master(buttons->elements[i]);
      ASSERT_NE(master, nullptr);
      const double bottom = master->bounds_part->bounds.reference.minimum.y;
      EXPECT_GT(bottom, above) << i;
      above = bottom;
    }
    EXPECT_NE(reply.find(c.first_choice), std::string::npos) << reply.substr(0, 2000);
    if (std::getenv("ZQ_DUMP_MENU")) std::ofstream(std::string("/tmp/w18-menu-") + c.name + ".html") << reply;
    pop_up->HK_close_menu();
    EXPECT_NE(pop_up->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN));
  }
}

// The navigator stepper next to the pop-ups opens its value panel on a
// press, after a menu was open as well.
TEST_F(Web_Status_Bar, TheNavigatorStepperOpensItsPanelAfterAMenu) {
  ASSERT_NE(bar, nullptr) << "the window has no status bar: " << console;
  auto *tools = dynamic_cast<ZQPUBLIC_Graphic *>(bar->tools_pub);
  auto *nav = dynamic_cast<ZQPUBLIC_Graphic *>(bar->navigator_stepper);
  ASSERT_TRUE(tools && nav);
  auto *stepper = dynamic_cast<HK_Control_Qualifier *>(nav->get_HK_control_behavior());
  ASSERT_NE(stepper, nullptr);
  // The number selector as the program's start-up makes it the panel.
  ZQ_Class *saved = KOT_selector_panel_implementation_of(HK_Number_Selector_Interface::KOF_class_record());
  HK_number_selectors_class_setup(1);
  press(bar->tools_pub);
  press(bar->navigator_stepper);
  EXPECT_EQ(stepper->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN)) << console;
  KOT_selector_panel_set_implementation_of(HK_Number_Selector_Interface::KOF_class_record(),
                                           saved == HK_Number_Selector_Interface::KOF_class_record() ? nullptr : saved);
}

// The export pop-up's "Export SVG" choice, pressed in its menu as a
// browser sends it: the menu closes, the reply is the export page, and its
// download link answers the page's figure as SVG.
TEST_F(Web_Status_Bar, ExportSvgChosenInTheExportMenuOpensTheExportPageAndItsLinkAnswersTheFigure) {
  ASSERT_NE(bar, nullptr) << "the window has no status bar: " << console;
  HK_Popup_Button_Qualifier *pop_up = pop_up_of(bar->export_pub);
  ASSERT_NE(pop_up, nullptr);
  // The page as edited: its circle removed (the export shows the edited
  // page, not the book as it was read).
  {
    auto *holder = dynamic_cast<KOT_Controls_Holder *>(bar->get_HK_document());
    auto *view = holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
    auto *layer = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer()) : nullptr;
    HK_Graphic_List *graphics = layer ? HK_children_of(layer) : nullptr;
    ASSERT_NE(graphics, nullptr);
    bool removed = false;
    for (uint32_t i = graphics->get_HK_graphic_count(); i-- > 0;)
      if (std::string(graphics->HK_graphic_at_index(i)->get_KOF_class()->name).find("Circle") != std::string::npos) {
        graphics->HK_remove_graphic_at_index(i);
        removed = true;
      }
    ASSERT_TRUE(removed);
  }
  // Before any export the link answers a refusal in words, and so does a
  // link whose session has ended.
  const Fields link = {{"operation", "string"}, {"token", token}, {"document_name", "0"}, {"image_output_type", "1004"}};
  std::string head;
  const std::string before = test_serve_web_fields(delegate.get(), record.get(), link, &console, &head);
  EXPECT_EQ(head.rfind("HTTP/1.1 404", 0), 0u) << head;
  EXPECT_EQ(before, "Nothing has been exported in this session yet.\n");
  const std::string ended = test_serve_web_fields(
      delegate.get(), record.get(),
      {{"operation", "string"}, {"token", std::string(token.size(), '0')}, {"document_name", "0"}, {"image_output_type", "1004"}},
      &console, &head);
  EXPECT_EQ(head.rfind("HTTP/1.1 403", 0), 0u) << head;
  EXPECT_NE(ended.find("log in again"), std::string::npos) << ended;
  press(bar->export_pub);
  auto *menu = dynamic_cast<HKF_Menu_Selector_Items *>(pop_up->get_HK_pending_selector());
  ASSERT_NE(menu, nullptr) << console;
  ZQ_Root *choice = nullptr;
  for (uint32_t i = 0; i < menu->get_HKF_item_buttons()->length; ++i)
    if (menu_button_title(menu->get_HKF_item_buttons()->elements[i]) == "Export SVG\u2026")
      choice = menu->get_HKF_item_buttons()->elements[i];
  ASSERT_NE(choice, nullptr);
  auto *menu_view = dynamic_cast<KOI_View *>(menu->get_KOT_panel_view());
  ASSERT_NE(menu_view, nullptr);
  const auto [x, y] = view_point(menu_view, menu_button_master(choice));
  KOF_String *menu_name = menu_view->KOI_registration_name();
  const std::string view_name = menu_name && menu_name->length ? KOF_text(menu_name) : "onboard_status_bar";
  serve({{"operation", "mousedown"}, {"token", token}, {"document_name", "0"}, {"view_name", view_name},
         {"x", x}, {"y", y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
  const std::string down_console = console;
  const std::string page =
      serve({{"operation", "mouseup"}, {"token", token}, {"document_name", "0"}, {"view_name", view_name},
             {"x", x}, {"y", y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
  // The choice was made and the menu closed.
  EXPECT_EQ(pop_up->get_HK_selected_index(), 2u) << down_console << console;
  EXPECT_NE(pop_up->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN));
  EXPECT_EQ(menu->get_HKF_shown(), 0);
  // The export page, whose link asks for the text itself.
  EXPECT_NE(page.find("Exported SVG Representation From "), std::string::npos) << page.substr(0, 600) << console;
  // It names the file as the download saves it, after the book, and says
  // what the figure holds.
  auto *exported = dynamic_cast<KOT_Document *>(bar->get_HK_document());
  ASSERT_NE(exported, nullptr);
  const std::string book_name = KOF_text(exported->get_KOTN_name());
  // The link names a key of its own, never the session's token.
  const std::string link_head = "<a href=\"/zentrac.dru?dru_version=1&dru_channel=0&image_maker=web&operation=string&download_key=";
  const size_t link_at = page.find(link_head);
  ASSERT_NE(link_at, std::string::npos) << page.substr(0, 1200);
  const std::string key = page.substr(link_at + link_head.size(), 32);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
  EXPECT_EQ(page.find("&image_output_type=1004\" download=\"" + book_name + ".svg\">Download</a>", link_at),
            link_at + link_head.size() + 32)
      << page.substr(link_at, 300);
  EXPECT_EQ(page.find(token), std::string::npos);
  EXPECT_NE(page.find("saved to the file named \"" + book_name + ".svg\""), std::string::npos);
  EXPECT_NE(page.find("This export holds the "), std::string::npos);
  EXPECT_EQ(page.find("figure.svg"), std::string::npos);
  // The page's next poll takes the closed menu away.
  const std::string update = serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"}, {"state", "1"},
                                    {"visibility", "visible"}, {"ts_full", "1"}, {"ts_inner", "2"}});
  EXPECT_NE(update.find("onboard_status_bar"), std::string::npos) << update.substr(0, 300);
  EXPECT_EQ(update.find("HKF_Menu_Selector_Items"), std::string::npos);
  // The page's link, as it names its export.
  const std::string figure = test_serve_web_fields(
      delegate.get(), record.get(), {{"operation", "string"}, {"download_key", key}, {"image_output_type", "1004"}},
      &console, &head);
  EXPECT_EQ(figure.rfind("<svg", 0) == 0 || figure.rfind("<?xml", 0) == 0, true) << figure.substr(0, 300);
  EXPECT_NE(figure.find("</svg>"), std::string::npos);
  EXPECT_EQ(session->get_KOT_export_text()->length, figure.size());
  EXPECT_EQ(figure.find("#ffc71a"), std::string::npos) << "the circle removed is exported";
  // The link answers the exported kind's type, as a file a browser saves
  // under the book's name.
  auto *shown = dynamic_cast<KOT_Document *>(bar->get_HK_document());
  ASSERT_NE(shown, nullptr);
  const std::string title = KOF_text(shown->get_KOTN_name());
  ASSERT_FALSE(title.empty());
  EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("\r\nContent-Type: image/svg+xml\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nContent-Disposition: attachment; filename=\"" + title + ".svg\"; filename*=UTF-8''" +
                      title + ".svg\r\n"),
            std::string::npos)
      << head;
}

// The zoom pop-up's "200%", chosen in its menu as a browser sends it: the
// page is drawn twice as large and the pop-up shows "200%"; "100%" brings
// it back.
TEST_F(Web_Status_Bar, TheZoomPopUpsChoiceMagnifiesThePageAndShowsItsFactor) {
  ASSERT_NE(bar, nullptr) << "the window has no status bar: " << console;
  HK_Popup_Button_Qualifier *pop_up = pop_up_of(bar->magnification_pub);
  ASSERT_NE(pop_up, nullptr);
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(bar->get_HK_document());
  auto *view = holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
  auto *page = view ? dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer()) : nullptr;
  ASSERT_NE(page, nullptr);
  HK_Magnification *zoom = page->get_HK_magnification();
  ASSERT_NE(zoom, nullptr);
  auto choose = [&](const char *title) {
    // The pointer comes to the pop-up first, as the browser's moves bring
    // it (a move after a menu closed lets the pop-up open again).
    const auto [px, py] = bar_point(bar, bar->magnification_pub);
    serve({{"operation", "mousemove"}, {"token", token}, {"document_name", "0"}, {"view_name", "onboard_status_bar"},
           {"x", px}, {"y", py}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
    press(bar->magnification_pub);
    auto *menu = dynamic_cast<HKF_Menu_Selector_Items *>(pop_up->get_HK_pending_selector());
    if (!menu) return std::string();
    ZQ_Root *choice = nullptr;
    for (uint32_t i = 0; i < menu->get_HKF_item_buttons()->length; ++i)
      if (menu_button_title(menu->get_HKF_item_buttons()->elements[i]) == title) choice = menu->get_HKF_item_buttons()->elements[i];
    auto *menu_view = dynamic_cast<KOI_View *>(menu->get_KOT_panel_view());
      if (!choice || !menu_view) return std::string();
    const auto [x, y] = view_point(menu_view, menu_button_master(choice));
    KOF_String *menu_name = menu_view->KOI_registration_name();
    const std::string view_name = menu_name && menu_name->length ? KOF_text(menu_name) : "onboard_status_bar";
    serve({{"operation", "mousedown"}, {"token", token}, {"document_name", "0"}, {"view_name", view_name},
           {"x", x}, {"y", y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
    serve({{"operation", "mouseup"}, {"token", token}, {"document_name", "0"}, {"view_name", view_name},
           {"x", x}, {"y", y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
    return serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"}, {"state", "1"},
                  {"visibility", "visible"}, {"ts_full", "1"}, {"ts_inner", "2"}});
  };
  auto title_of = [&] {
    KOF_Widestring *title = pop_up->HK_primary_title(nullptr);
    return title ? title->KOF_utf8_value() : std::string();
  };
  EXPECT_EQ(title_of(), "100%");
  const std::string larger = choose("200%");
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 2.0) << console;
  EXPECT_EQ(title_of(), "200%");
  EXPECT_NE(larger.find(">200%<"), std::string::npos) << larger.substr(0, 1500);
  choose("100%");
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 1.0) << console;
  EXPECT_EQ(title_of(), "100%");
}

}  // namespace web_account_books_test
