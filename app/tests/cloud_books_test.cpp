// The document account panel against a real page-view server on a loopback
// channel: a graph book saved to the cloud account is written there whole
// and verified, and opening it from the cloud into another document
// retrieves it and keeps a copy in the local store. No credential reaches
// the console.
#include "editors/online/hke_document_account.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_connection.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/server/dru_page_view_server.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/ui/window/zqp_alert.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_document_account_seam.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_server_transfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

// The application's login as the panel reads it: a session of one account
// over the packet layer.
class Cloud_Books_Login : public KOT_Login_State {
  ZQ_DECLARE_CLASS(Cloud_Books_Login)
 public:
  uint8_t logged_in = 0;
  // Five strings owned by this object: KOF_init allocates them and the destructor releases them.
  // The getters hand out these same pointers, so a test that writes into one changes what the
  // panel reads next.
  KOF_String *user = nullptr, *password = nullptr, *token = nullptr, *address = nullptr, *plain = nullptr;
  Cloud_Books_Login *KOF_init() override {
    KOT_Login_State::KOF_init();
    for (KOF_String **s : {&user, &password, &token, &address, &plain}) *s = (new KOF_String)->KOF_init();
    address->KOF_copy_c_string(KOF_C_String{"127.0.0.1", 9});
    return this;
  }
  uint8_t get_KOT_is_logged_in() override { return logged_in; }
  uint32_t get_KOT_login_count() override { return 1; }
  // Both login getters return the one plain string, which SetUp fills with the user name. The real
  // password is therefore held here only in its scrambled form, in the password string used for
  // requests.
  KOF_String *get_KOT_login_user_name() override { return plain; }
  KOF_String *get_KOT_login_password() override { return plain; }
  KOF_String *get_KOT_request_user_name() override { return user; }
  KOF_String *get_KOT_request_password() override { return password; }
  KOF_String *get_KOT_request_token() override { return token; }
  // Host and socket address share one string, so changing the address changes both.
  KOF_String *get_KOT_host() override { return address; }
  KOF_String *get_KOT_socket_address() override { return address; }
  uint32_t get_KOT_connection_type() override { return KOT_CONNECTION_SOCKET_IPV4; }

 protected:
  ~Cloud_Books_Login() override {
    for (KOF_String *s : {user, password, token, address, plain}) s->KOF_release();
  }
};
ZQ_DEFINE_CLASS(Cloud_Books_Login, KOT_Login_State, {}, {})

namespace cloud_books_test {

namespace fs = std::filesystem;

constexpr char k_user[] = "carol";
constexpr char k_password[] = "Cloud-pass7";

// A null string reads as empty text, so expectations can be made on getters that may return
// nothing. The stored length is used rather than a terminator.
std::string cloud_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// Produces the printable scrambled form that requests carry. The flag picks the scrambler: true
// for a user name, false for a password.
std::string cloud_scrambled(const char *plain, bool user) {
  ZQ_Ref<KOF_String> in(KOF_new_string(plain)), out((new KOF_String)->KOF_init());
  if (user)
    KOT_scramble_user_name(out.get(), in.get(), KOT_SCRAMBLE_PRINTABLE);
  else
    KOT_scramble_password(out.get(), in.get(), KOT_SCRAMBLE_PRINTABLE);
  return cloud_text(out.get());
}

void cloud_set(KOF_String *target, const std::string &text) {
  target->KOF_copy_c_string(KOF_C_String{text.data(), uint32_t(text.size())});
}

// The class the book's main dictionary names for its root ("" when none).
std::string cloud_root_class(const fs::path &book) {
  // A missing file leaves the stream unreadable and yields no bytes, so a book that was never
  // written gives the same "" as one without a root class, and the tests see a plain mismatch
  // instead of a crash.
  std::ifstream in(book / "document.zqidefinition", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return "";
  ZQ_Ref<KOF_String> data(KOF_new_string(bytes));
  // The coder takes the same definition options that write_record uses for encoding.
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(
                                             0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
  coder->KOT_load_coder_data(data.get());
  ZQ_Class *named = coder->KOT_root_object_class();
  return named ? named->name : "";
}

struct Cloud_Books : ::testing::Test {
  // Declared first because the paths and the backstore below are built from it. Members are
  // destroyed in reverse order, so the temporary folder outlives everything that refers to it.
  ZQ_Temporary_Folder root{"hke_cloud_books"};
  fs::path users = fs::path(root.path()) / "Users";
  // The local store lies beside the server's Users folder, not inside it. A book found under store
  // was put there on the client side, and one under account was written on the server's side.
  fs::path store = fs::path(root.path()) / "Documents" / "Zentrac";
  fs::path account = users / k_user;
  Shared_Facility_Scope shared;
  Backstore_Folder backstore{root.path()};
  // Captured while the fixture is constructed, before SetUp changes the mode, so that TearDown can
  // put the earlier value back.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<KOT_Server_Preferences> preferences{(new KOT_Server_Preferences)->KOF_init()};
  // A plain pointer that holds the fixture's reference until TearDown stops the server and
  // releases it. Null means SetUp never got as far as creating one.
  DRU_Page_View_Server *running = nullptr;
  uint16_t port = 0;
  ZQ_Ref<Cloud_Books_Login> login{static_cast<Cloud_Books_Login *>((new Cloud_Books_Login)->KOF_init())};
  ZQ_Ref<KOT_Page_View_Server_Connection> panel_connection;
  // Declared after the login and the connection it is given, so the panel's reference is dropped
  // before theirs.
  ZQ_Ref<HKE_Graphic_View_Account_Editor> panel;
  ZQ_Ref<KOI_Text_Field> remote_field{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};

  void SetUp() override {
    KOT_set_run_mode(1);
    // Documents reach accounts through the toolkit's seam (its start-up
    // installs it in the program).
    KOT_install_document_account_seam(1);
    DRU_Login_Throttle::DRU_shared_throttle().DRU_reset();
    ZQP_set_password_hash_cost(1, 8192);
    // Creates Users and the account folder in one call. Both record files below are written into
    // it, so it has to exist first.
    fs::create_directories(account);
    DRU_File_Image_Maker::set_DRU_users_folder(users.c_str());
    DRU_File_Image_Maker::set_DRU_shared_server_preferences(preferences.get());
    // The account consists of two files in its folder: the login record with password, name and
    // access type, and the features record that marks it active. Both are on disk before the
    // server starts.
    ZQ_Ref<KOT_Account_Login> record((new KOT_Account_Login)->KOF_init());
    ZQ_Ref<KOF_String> plain(KOF_new_string(k_password));
    record->KOT_store_password(plain.get());
    cloud_set(record->user_name, k_user);
    record->set_KOT_access_type(KOT_ACCESS_READ_WRITE);
    write_record(record.get(), account / KOT_account_login_file_name);
    ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
    features->set_KOT_is_active(1);
    write_record(features.get(), account / KOT_account_features_file_name);

    running = (new DRU_Page_View_Server)->KOF_init();
    running->set_NEV_server_type(QC_CONNECTION_IPV4_LOCALHOST);
    std::random_device seed;
    // A random base from 20000 to 49999 makes clashes between parallel runs unlikely. A seed of
    // 45000, for example, leaves 15000 and gives base 35000.
    running->set_NEV_base_port(20000 + seed() % 30000);
    running->set_NEV_channel_count(3);
    running->set_NEV_report_level(0);
    running->set_NEV_maximum_delegates(2);
    running->set_NEV_delegate_class(DRU_Page_View_Delegate::KOF_class_record());
    running->set_DRU_allows_file_requests(1);
    // The server runs on its own detached thread, so its settings are all made before this line
    // and its progress can only be followed by polling.
    KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), running, nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The wait ends when the server listens, when it gives up, or after ten seconds. The steady
    // clock keeps the limit unaffected by changes to the system time.
    while (running->get_NEV_listening_socket() < 0 && !running->get_NEV_has_ended() &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
    // Without a port the test is skipped rather than failed. The skip leaves SetUp here with the
    // panel still null, but TearDown runs all the same and ends the server.
    if (running->get_NEV_listening_socket() < 0) GTEST_SKIP() << "no free loopback port";
    // The channel is known only once the server listens. With base 35000 and channel 2 the port is
    // 35002, and each later call of connection() uses this value.
    port = uint16_t(running->get_NEV_base_port() + running->get_NEV_channel());

    cloud_set(login->user, cloud_scrambled(k_user, true));
    cloud_set(login->password, cloud_scrambled(k_password, false));
    cloud_set(login->plain, k_user);
    // The reference held becomes the fixture's. The connection gets the same scrambled name and
    // password as the login state, while the token stays unset until log_in runs.
    panel_connection.reset(connection());
    cloud_set(panel_connection->get_KOT_user_name(), cloud_text(login->user));
    cloud_set(panel_connection->get_KOT_password(), cloud_text(login->password));

    panel.reset(static_cast<HKE_Graphic_View_Account_Editor *>(
        (new HKE_Graphic_View_Account_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
    ZQ_Ref<KOF_String> path(KOF_new_string(store.string()));
    panel->set_HKE_local_store_directory(path.get());
    panel->set_HKE_login_state(login.get());
    panel->set_HKE_server_connection(panel_connection.get());
    panel->set_HKE_remote_name_field(remote_field.get());
    // The panel and its save operation are given the same field, so one call of type_remote serves
    // both.
    panel->get_HKE_save_operation()->set_HKE_remote_name_field(remote_field.get());
    // Queued alert answers are not part of the fixture, so they are cleared here and again in
    // TearDown to keep one test's leftovers from answering another's alert.
    ZQP_alert_clear_answers();
  }
  void TearDown() override {
    ZQP_alert_clear_answers();
    if (running) {
      running->NEV_stop();
      // The stop is only a request to another thread. Waiting for the end comes before the release
      // and before the shared folder and preferences, which the server was set up with, are taken
      // away. If the server has already ended, as in the last test, the loop exits at once.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!running->get_NEV_has_ended() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
      EXPECT_TRUE(running->get_NEV_has_ended());
      running->KOF_release();
    }
    DRU_File_Image_Maker::set_DRU_shared_server_preferences(nullptr);
    DRU_File_Image_Maker::set_DRU_users_folder(nullptr);  // the run root's again
    KOT_set_run_mode(saved_mode);
  }

  static void write_record(ZQ_Root *record, const fs::path &file) {
    ZQ_Ref<KOF_String> path(KOF_new_string(file.string()));
    // A failed assertion in a helper returns from the helper only. The test is marked failed, but
    // SetUp carries on with its next line.
    ASSERT_TRUE(KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), record, path.get(),
                                               nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
  }
  // A connection over the packet layer to the server's channel.
  KOT_Page_View_Server_Connection *connection() {
    // The caller receives the reference and has to keep or hand over the connection. The port must
    // already be set, because it is stored in the record before the connection is opened.
    auto *made = (new KOT_Page_View_Server_Connection)->KOF_init();
    made->set_KOT_connection_type(KOT_CONNECTION_SOCKET_IPV4);
    cloud_set(made->get_KOT_socket_address(), "127.0.0.1");
    made->socket_record.base_port = port;
    made->KOT_open_connection();
    return made;
  }
  // Exchanges the name and password for a token over the panel's own connection. The token goes to
  // both the login state and the connection, and logged_in is raised last, so a failed login
  // leaves the panel logged out.
  void log_in() {
    panel_connection->KOT_begin_session();
    KOT_Server_Request *request = panel_connection->KOT_new_request(KOT_REQUEST_QUERY);
    request->KOT_add_field_value(KOF_C_String{"operation", 9}, KOF_C_String{"login", 5});
    request->KOT_end_body();
    ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
    // When sending fails the reply stays empty, its length is 0 instead of 32, and the assertion
    // below reports it after the session has been closed.
    if (panel_connection->KOT_send_request()) panel_connection->KOT_copy_reply_to_string(reply.get());
    panel_connection->KOT_end_session();
    ASSERT_EQ(reply->length, 32u) << cloud_text(reply.get());
    login->token->KOF_string_copy_from(reply.get());
    panel_connection->get_KOT_token()->KOF_string_copy_from(reply.get());
    login->logged_in = 1;
  }
  // A graph document read from a fresh copy of the sample book, with a
  // transfer record and a connection of its own to the server.
  ZQ_Ref<HK_Graphic_Document> open_sample(const char *name) {
    const std::string book = root.file(name);
    ZQ_Ref<KOF_String> book_path(KOF_new_string(book));
    EXPECT_EQ(HK_write_sample_book(book_path.get()), 1);
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    // The cast gives null both when decoding fails and when the book holds another kind of
    // document. The empty reference is returned to the test, which must check it before use.
    ZQ_Ref<HK_Graphic_Document> document(
        dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
    if (!document) return document;
    ZQ_Ref<KOT_Server_Transfer> transfer((new KOT_Server_Transfer)->KOF_init());
    document->set_KOTN_server_transfer(transfer.get());
    KOT_Page_View_Server_Connection *own = connection();  // the document's from now on
    document->set_KOTN_server_connection(own);
    // The document's folder does its file work through the same connection as the document,
    // separate from the one the panel uses.
    document->get_KOTN_document_folder()->set_KOF_file_service(own);
    return document;
  }
  // Document and transfer have to be switched together, otherwise the panel would record the
  // result for one document in the transfer of another.
  void attach(HK_Graphic_Document *document) {
    panel->set_HKE_document(document);
    panel->set_HKE_transfer(dynamic_cast<KOT_Server_Transfer *>(document->get_KOTN_server_transfer()));
  }
  void type_remote(const char *name) {
    ZQ_Ref<KOF_String> text(KOF_new_string(name));
    remote_field->KOI_update_to_string_value(text.get());
  }
};

TEST_F(Cloud_Books, ABookSavedToTheCloudIsWrittenWholeAndOpensIntoAnotherDocument) {
  Quiet_Log quiet;
  ZQ_Ref<HK_Graphic_Document> saved = open_sample("Sample.zqibook");
  ASSERT_NE(saved.get(), nullptr);
  attach(saved.get());
  HKE_Document_Save_Operation *save = panel->get_HKE_save_operation();

  // Logged out the cloud save is refused before anything is sent.
  type_remote("Quarterly");
  // The refusal raises an alert, and the answer has to be queued beforehand because nobody is
  // there to press a button.
  ZQP_alert_queue_answer(1);
  save->HKE_remote_save_pressed(nullptr);
  EXPECT_EQ(cloud_text(save->get_HKE_last_alert_title()), "Remote Document Check");
  EXPECT_FALSE(fs::exists(account / "Quarterly.zqibook"));

  log_in();
  type_remote("Quarterly");
  // Marked as changed so that the later check for 0 shows that the save cleared the flag.
  saved->KOTN_mark_changed();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  save->set_HKE_pressed_button(2);
  const uint8_t done = save->HKE_perform_save(nullptr);
  std::string console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(done, 1) << console;
  // Read straight from the account folder on disk, so the result does not depend on what the
  // client believes it sent.
  EXPECT_EQ(cloud_root_class(account / "Quarterly.zqibook"), "HK_Graphic_Document");
  EXPECT_EQ(saved->get_KOTN_is_changed(), 0);
  auto *transfer = dynamic_cast<KOT_Server_Transfer *>(saved->get_KOTN_server_transfer());
  EXPECT_EQ(cloud_text(transfer->get_KOT_document_name()), "Quarterly");
  EXPECT_EQ(transfer->get_KOT_on_server(), 1);
  // The cloud list was read again and holds the new book.
  ZQ_Ref<KOF_Widestring> listed(panel->HKE_new_filtered_remote_name_at(0));
  ASSERT_NE(listed.get(), nullptr);
  EXPECT_EQ(listed->KOF_utf8_value(), "Quarterly");

  // Another document opens the cloud book: retrieved from the account and
  // copied into the local store under its name.
  fs::remove_all(store / "Quarterly.zqibook");
  ZQ_Ref<HK_Graphic_Document> opened = open_sample("Other.zqibook");
  ASSERT_NE(opened.get(), nullptr);
  attach(opened.get());
  // The list is read again before a row is chosen. Row 0 is Quarterly, as the check after the save
  // has shown.
  panel->HKE_reload_remote_names();
  panel->HKE_select_remote_row(0);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  panel->get_HKE_open_operation()->HKE_open_remote_document(nullptr);
  // Appended to the output of the save, so the search for secrets at the end covers both
  // operations.
  console += ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(panel->get_HKE_open_operation()->get_HKE_state(), uint32_t(HKE_OPERATION_IDLE)) << console;
  auto *opened_transfer = dynamic_cast<KOT_Server_Transfer *>(opened->get_KOTN_server_transfer());
  EXPECT_EQ(cloud_text(opened_transfer->get_KOT_document_name()), "Quarterly");
  EXPECT_EQ(opened_transfer->get_KOT_on_server(), 1);
  EXPECT_EQ(cloud_root_class(store / "Quarterly.zqibook"), "HK_Graphic_Document");
  EXPECT_EQ(console.find("Need to revert"), std::string::npos) << console;

  // Nothing of the login was printed.
  for (const std::string &secret : {std::string(k_password), cloud_text(login->password), cloud_text(login->token)})
    EXPECT_EQ(console.find(secret), std::string::npos);
}

TEST_F(Cloud_Books, ABookTheServerDoesNotHoldIsNotOpenedAndTheTransferKeepsItsName) {
  Quiet_Log quiet;
  ZQ_Ref<HK_Graphic_Document> document = open_sample("Sample.zqibook");
  ASSERT_NE(document.get(), nullptr);
  attach(document.get());
  HKE_Document_Open_Operation *open = panel->get_HKE_open_operation();
  // Logged out: the login page instead, nothing retrieved.
  open->HKE_open_remote_document(nullptr);
  // This transfer was created fresh in open_sample, so its empty name and 0 are the starting
  // values that the failed attempts must leave alone.
  auto *transfer = dynamic_cast<KOT_Server_Transfer *>(document->get_KOTN_server_transfer());
  EXPECT_EQ(transfer->get_KOT_on_server(), 0);

  log_in();
  // A folder without a graph document is listed but does not verify.
  fs::create_directories(account / "Empty.zqibook");
  // Only the format marker is written, with no document definition beside it. The temporary stream
  // closes at the end of the statement, so the file is complete before the list is reloaded.
  std::ofstream(account / "Empty.zqibook" / "format", std::ios::binary).write(KOT_book_format_text, KOT_BOOK_FORMAT_LENGTH);
  panel->HKE_reload_remote_names();
  panel->HKE_select_remote_row(0);
  // Confirms that the incomplete book really is listed and selected; otherwise the refusal below
  // could come merely from having no selection.
  ASSERT_NE(open->get_HKE_selected_remote_name(), nullptr);
  ZQP_alert_queue_answer(1);
  ::testing::internal::CaptureStderr();
  open->HKE_open_remote_document(nullptr);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(cloud_text(panel->get_HKE_save_operation()->get_HKE_last_alert_title()), "Document Verification");
  EXPECT_EQ(cloud_text(transfer->get_KOT_document_name()), "");
  EXPECT_EQ(transfer->get_KOT_on_server(), 0);
  EXPECT_FALSE(fs::exists(store / "Empty.zqibook"));
}

TEST_F(Cloud_Books, ASaveTheServerNeverTakesLeavesTheDocumentUnsaved) {
  Quiet_Log quiet;
  ZQ_Ref<HK_Graphic_Document> document = open_sample("Sample.zqibook");
  ASSERT_NE(document.get(), nullptr);
  attach(document.get());
  log_in();
  // The server goes away before the save.
  running->NEV_stop();
  // The save must not start while the server could still accept it, so the test waits for the
  // server thread to end. The login was done earlier because it needs the server running.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!running->get_NEV_has_ended() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  type_remote("Quarterly");
  document->KOTN_mark_changed();
  HKE_Document_Save_Operation *save = panel->get_HKE_save_operation();
  save->set_HKE_pressed_button(2);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(save->HKE_perform_save(nullptr), 0);
  const std::string console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  // The flag must survive the failure, so the user's changes still count as unsaved.
  EXPECT_EQ(document->get_KOTN_is_changed(), 1) << console;
  EXPECT_NE(save->get_HKE_state(), uint32_t(HKE_OPERATION_IDLE));
  // Searching backwards from position 0 can match only at the start, so this compares the
  // beginning of the message and leaves the rest free to vary.
  EXPECT_EQ(cloud_text(save->get_HKE_last_alert_message()).rfind("An error occurred while saving the document", 0), 0u)
      << cloud_text(save->get_HKE_last_alert_message());
  EXPECT_FALSE(fs::exists(account / "Quarterly.zqibook"));
}

}  // namespace cloud_books_test
