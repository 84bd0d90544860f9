// The "file" maker and the "execute" maker behind the server's delegate:
// accounts in a temporary users folder, requests in the text form, replies
// inflated from the service path (or read from the HTTP reply of the image
// path). Passwords are hashed at the cheapest cost; the clock is virtual.
#include "dru_test_support.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_file_service.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/accounts/dru_execute_image_maker.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/server/dru_page_view_server.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/ui/zqp_clock.h"
#include "script/core/kom_script_protection.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_mail_client.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/tests/support/kot_fake_mail_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace accounts_test {

namespace fs = std::filesystem;

std::string accounts_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string accounts_encoded(ZQ_Root *record) {
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
      record, text.get(), nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION));
  return KOF_text(text.get());
}

using Fields = Test_Fields;

struct Account_Test : ::testing::Test {
  ZQ_Temporary_Folder root{"dru_accounts"};
  fs::path users;
  ZQ_Ref<DRU_Page_View_Server> server{(new DRU_Page_View_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Delegate> delegate{(new DRU_Page_View_Delegate)->NEV_init_with_server(server.get())};
  ZQ_Ref<NEV_Server_Client_Record> record{(new NEV_Server_Client_Record)->KOF_init()};
  ZQ_Ref<KOT_Server_Preferences> preferences{(new KOT_Server_Preferences)->KOF_init()};
  std::string console;
  std::string head;
  // The last reply's bytes as they would go out.
  std::string raw;

  void SetUp() override {
    ZQP_clock_use_virtual_time(1.0e9);
    // Failures of other tests are not this one's.
    DRU_Login_Throttle::DRU_shared_throttle().DRU_reset();
    ZQP_set_password_hash_cost(1, 8192);
    users = fs::path(root.path()) / "Users";
    fs::create_directories(users);
    DRU_File_Image_Maker::set_DRU_users_folder(users.c_str());
    DRU_File_Image_Maker::set_DRU_shared_server_preferences(preferences.get());
    server->set_NEV_report_level(0);
    server->set_DRU_allows_file_requests(1);
  }
  void TearDown() override {
    DRU_File_Image_Maker::set_DRU_shared_server_preferences(nullptr);
    ZQP_clock_use_real_time();
  }

  // An account with a hashed password (clear when asked), active features
  // and the flags given.
  fs::path make_account(const std::string &name, const std::string &password, bool admin = false,
                        bool read_only = false, bool clear = false) {
    fs::path folder = users / name;
    fs::create_directories(folder);
    ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
    ZQ_Ref<KOF_String> plain(KOF_new_string(password));
    if (clear) login->password->KOF_copy_c_string(KOF_C_String{password.data(), uint32_t(password.size())});
    else login->KOT_store_password(plain.get());
    login->user_name->KOF_copy_c_string(KOF_C_String{name.data(), uint32_t(name.size())});
    login->set_KOT_access_type(read_only ? KOT_ACCESS_READ_ONLY : KOT_ACCESS_READ_WRITE);
    test_write_record(login.get(), folder / KOT_account_login_file_name);
    ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
    features->set_KOT_is_active(1);
    features->set_KOT_is_admin(admin);
    test_write_record(features.get(), folder / KOT_account_features_file_name);
    return folder;
  }

  // Serves one request; the service path's reply inflated, or the image
  // path's body with its head kept in `head`.
  std::string serve(const Fields &fields, const std::string &maker = "file") {
    std::string text = "dru_version=1&image_maker=" + maker;
    for (const auto &field : fields) text += "&" + field.first + "=" + test_form_escape(field.second);
    ZQ_Ref<KOF_Bytes> payload(test_payload(text));
    record->set_NEV_input_bytes(payload.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    delegate->NEV_process_client(record.get());
    console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    head.clear();
    std::string reply;
    if (KOF_Bytes *out = record->output_bytes)
      reply.assign(reinterpret_cast<const char *>(out->elements), out->length);
    record->NEV_drop_output();
    raw = reply;
    if (reply.rfind("HTTP/", 0) == 0) {
      const size_t end = reply.find("\r\n\r\n");
      head = reply.substr(0, end);
      return end == std::string::npos ? "" : reply.substr(end + 4);
    }
    if (reply.empty()) return "";
    ZQ_Ref<KOF_Bytes> packed((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
        reinterpret_cast<const uint8_t *>(reply.data()), uint32_t(reply.size())));
    ZQ_Ref<KOF_Bytes> inflated((new KOF_Bytes)->KOF_init());
    EXPECT_GE(KOF_decompress_bytes_to_bytes(packed.get(), inflated.get()), 0);
    return std::string(reinterpret_cast<const char *>(inflated->elements), inflated->length);
  }

  Fields credentials(const std::string &name, const std::string &password, const std::string &token = "") {
    Fields fields{{"username", test_scrambled(name, true)}, {"password", test_scrambled(password, false)}};
    if (!token.empty()) fields.push_back({"token", token});
    return fields;
  }
  Fields with(Fields fields, const Fields &more) {
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
  }
  std::string login(const std::string &name, const std::string &password, const std::string &token = "") {
    return serve(with(credentials(name, password, token), {{"operation", "login"}}));
  }
};

bool accounts_is_token(const std::string &text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(Account_Test, LoginGivesTokensOfWhichFiveStayValidAndLogoutEndsOne) {
  make_account("alice", "Secret-12");
  EXPECT_EQ(serve({{"operation", "test"}}), "Pass");
  std::vector<std::string> tokens;
  for (int i = 0; i < 6; ++i) {
    ZQP_clock_advance(10);
    tokens.push_back(login("alice", "Secret-12"));
    ASSERT_TRUE(accounts_is_token(tokens.back())) << tokens.back();
  }
  auto validate = [&](const std::string &token) {
    return serve(with(credentials("alice", "Secret-12", token), {{"operation", "validate"}}));
  };
  // The sixth pushed the first out.
  EXPECT_EQ(validate(tokens[0]), "Fail");
  EXPECT_EQ(validate(tokens[1]), "Pass");
  // A valid token logs in as itself, counting nothing.
  EXPECT_EQ(login("alice", "Secret-12", tokens[5]), tokens[5]);
  EXPECT_EQ(serve(with(credentials("alice", "Secret-12", tokens[5]), {{"operation", "logout"}})), tokens[5]);
  EXPECT_EQ(validate(tokens[5]), "Fail");
  EXPECT_NE(console.find("Token for account \"alice\" is invalid."), std::string::npos) << console;
  // No credentials or an unknown account: no login, nothing made.
  EXPECT_EQ(login("nobody", "Secret-12"), "Account Invalid");
  EXPECT_FALSE(fs::exists(users / "nobody"));
  // The reply never carries a password.
  const std::string context = serve(with(credentials("alice", "Secret-12", tokens[4]), {{"operation", "object"}, {"command", "context"}}));
  ZQ_Ref<KOT_Account_Login> read(test_decoded<KOT_Account_Login>(context));
  ASSERT_NE(read.get(), nullptr);
  EXPECT_EQ(read->password->length, 0u);
  ASSERT_EQ(read->session_tokens->length, 1u);
  EXPECT_EQ(KOF_text(read->session_tokens->elements[0]), tokens[4]);
}

// A client whose token a sixth login pushed out, still sending it with the
// right password, is told its token fails but is no failed login: however
// many such requests come at once, nothing is locked and the right
// password logs in at once, from that peer too. A wrong password still
// counts.
TEST_F(Account_Test, AStaleTokenWithTheRightPasswordLocksNothing) {
  make_account("erin", "Secret-12");
  snprintf(record->peer_address, sizeof record->peer_address, "192.0.2.21");
  std::vector<std::string> tokens;
  for (int i = 0; i < 6; ++i) {
    ZQP_clock_advance(10);
    tokens.push_back(login("erin", "Secret-12"));
    ASSERT_TRUE(accounts_is_token(tokens.back())) << tokens.back();
  }
  ZQP_clock_advance(10);
  // (A refused list answers nothing, a refused validate "Fail".)
  const std::pair<const char *, const char *> stale[] = {{"list", ""},     {"validate", "Fail"}, {"list", ""},
                                                         {"list", ""},     {"validate", "Fail"}, {"list", ""}};
  for (const auto &[operation, reply] : stale) {
    ZQP_clock_advance(0.1);
    EXPECT_EQ(serve(with(credentials("erin", "Secret-12", tokens[0]), {{"operation", operation}})), reply) << operation;
  }
  DRU_Login_Throttle &throttle = DRU_Login_Throttle::DRU_shared_throttle();
  EXPECT_FALSE(throttle.DRU_is_locked("erin", "192.0.2.21"));
  EXPECT_EQ(throttle.DRU_lockouts_of("account:erin") + throttle.DRU_lockouts_of("peer:192.0.2.21"), 0u);
  const std::string again = login("erin", "Secret-12");
  EXPECT_TRUE(accounts_is_token(again)) << again;
  EXPECT_EQ(serve(with(credentials("erin", "Secret-12", again), {{"operation", "validate"}})), "Pass");
  // Four wrong passwords within five seconds still lock.
  for (int i = 0; i < 4; ++i) {
    ZQP_clock_advance(0.5);
    login("erin", "wrong-" + std::to_string(i), again);
  }
  EXPECT_EQ(login("erin", "Secret-12"), "Too Many Attempts");
}

TEST_F(Account_Test, TheFourthAttemptWithinFiveSecondsLocksUntilSixtySecondsPass) {
  make_account("bob", "Secret-12");
  struct Attempt {
    double at;  // seconds after the first
    const char *password;
    const char *token;
    bool gets_token;
    const char *reply;  // when no token
  };
  const Attempt attempts[] = {
      {0, "Secret-12", "bad", true, ""},  {1, "Secret-12", "bad", true, ""},
      {2, "wrong-pass", "", false, "Account Invalid"},  // a wrong password counts too
      {3, "Secret-12", "bad", false, "Too Many Attempts"},
      {30, "Secret-12", "", false, "Too Many Attempts"},  // still locked, a new burst
      {91, "Secret-12", "", true, ""},
  };
  double start = ZQP_clock_now();
  for (const Attempt &a : attempts) {
    SCOPED_TRACE(a.at);
    ZQP_clock_use_virtual_time(start + a.at);
    const std::string reply = login("bob", a.password, a.token);
    if (a.gets_token) EXPECT_TRUE(accounts_is_token(reply)) << reply;
    else EXPECT_EQ(reply, a.reply);
  }
  ZQ_Ref<KOT_Account_Login> stored(
      test_decoded<KOT_Account_Login>(accounts_file(users / "bob" / KOT_account_login_file_name)));
  ASSERT_NE(stored.get(), nullptr);
  EXPECT_EQ(stored->get_KOT_login_enabled(), 1u);
}

TEST_F(Account_Test, WhileLockedOutTheRightAndAWrongPasswordGetTheSameBytesAndLocksGrow) {
  make_account("carol", "Secret-12");
  snprintf(record->peer_address, sizeof record->peer_address, "192.0.2.7");
  const double start = ZQP_clock_now();
  auto at = [&](double seconds) { ZQP_clock_use_virtual_time(start + seconds); };
  // Four wrong passwords within five seconds lock the account.
  for (int i = 0; i < 4; ++i) {
    at(i);
    EXPECT_EQ(login("carol", "wrong-" + std::to_string(i)), "Account Invalid");
  }
  at(4);
  EXPECT_EQ(login("carol", "Secret-12"), "Too Many Attempts");
  const std::string right = raw;
  at(4.5);
  EXPECT_EQ(login("carol", "not-it"), "Too Many Attempts");
  EXPECT_EQ(raw, right) << "the password is not checked while locked";
  // Every operation gets the same answer, from any peer.
  snprintf(record->peer_address, sizeof record->peer_address, "198.51.100.9");
  EXPECT_EQ(serve(with(credentials("carol", "Secret-12", "0123"), {{"operation", "list"}})), "Too Many Attempts");
  // Sixty seconds after the lock the right password logs in again.
  at(3 + 61);
  EXPECT_TRUE(accounts_is_token(login("carol", "Secret-12"))) << raw;
  // A second lock-out lasts twice as long.
  for (int i = 0; i < 4; ++i) {
    at(70 + i);
    login("carol", "wrong-again");
  }
  at(73 + 61);
  EXPECT_EQ(login("carol", "Secret-12"), "Too Many Attempts");
  at(73 + 121);
  EXPECT_TRUE(accounts_is_token(login("carol", "Secret-12"))) << raw;
  EXPECT_EQ(DRU_Login_Throttle::DRU_shared_throttle().DRU_lockouts_of("account:carol"), 2u);
}

TEST_F(Account_Test, GuessesFromOnePeerAreCountedWhateverTheAccountAndASecondPeerApart) {
  make_account("dave", "Secret-12");
  const double start = ZQP_clock_now();
  auto from = [&](const char *peer) { snprintf(record->peer_address, sizeof record->peer_address, "%s", peer); };
  // Three guesses every five seconds, each at another name: no account
  // is guessed twice, the peer is locked all the same.
  from("203.0.113.5");
  int guesses = 0;
  std::string reply;
  for (; guesses < 12; ++guesses) {
    ZQP_clock_use_virtual_time(start + guesses * 5.0 / 3.0);
    reply = login("guess" + std::to_string(guesses), "pass-" + std::to_string(guesses));
    if (reply == "Too Many Attempts") break;
    EXPECT_EQ(reply, "Account Invalid") << guesses;
  }
  EXPECT_EQ(reply, "Too Many Attempts");
  EXPECT_LE(guesses, 6) << "a steady three in five seconds locks";
  EXPECT_EQ(login("dave", "Secret-12"), "Too Many Attempts") << "the locked peer is not let in";
  // Another peer is counted apart: its guess is a guess, its login a login.
  from("203.0.113.6");
  EXPECT_EQ(login("dave", "wrong"), "Account Invalid");
  EXPECT_TRUE(accounts_is_token(login("dave", "Secret-12"))) << raw;
  // Three guesses every 5.2 seconds lock too (they never did within one
  // fixed window).
  DRU_Login_Throttle::DRU_shared_throttle().DRU_reset();
  from("203.0.113.7");
  reply.clear();
  for (int burst = 0; burst < 4 && reply != "Too Many Attempts"; ++burst)
    for (int i = 0; i < 3 && reply != "Too Many Attempts"; ++i) {
      ZQP_clock_use_virtual_time(start + 100 + burst * 5.2 + i * 0.1);
      reply = login("x" + std::to_string(burst * 3 + i), "y");
    }
  EXPECT_EQ(reply, "Too Many Attempts");
}

TEST_F(Account_Test, ConnectionTestsPassWhateverTheyCarryAndNeverLockTheirPeer) {
  make_account("frank", "Secret-12");
  snprintf(record->peer_address, sizeof record->peer_address, "%s", "203.0.113.9");
  // Ten probes within a second, without credentials and with a wrong
  // password: each passes, and none is a failed login of the peer.
  for (int i = 0; i < 10; ++i) {
    ZQP_clock_advance(0.1);
    EXPECT_EQ(serve(i % 2 ? with(credentials("frank", "wrong"), {{"operation", "test"}}) : Fields{{"operation", "test"}}),
              "Pass")
        << i;
  }
  EXPECT_FALSE(DRU_Login_Throttle::DRU_shared_throttle().DRU_is_locked("frank", "203.0.113.9"));
  EXPECT_TRUE(accounts_is_token(login("frank", "Secret-12"))) << raw;
}

TEST_F(Account_Test, PasswordsAreKeptHashedAndClearOnesAreRewrittenAtTheirFirstLogin) {
  make_account("carol", "Clear-pass1", false, false, true);
  fs::path primed = users / "dave";
  fs::create_directories(primed);
  { std::ofstream(primed / "password.txt") << "Primed-pass1"; }
  {
    // The template is in the text format, as an administrator writes it.
    ZQ_Ref<KOT_Account_Features> initial((new KOT_Account_Features)->KOF_init());
    initial->set_KOT_is_active(1);
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
        initial.get(), text.get(), nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION));
    std::ofstream(primed / "account_features_initial.zqidefinition") << KOF_text(text.get());
  }
  fs::path empty = users / "erin";
  fs::create_directories(empty);
  { std::ofstream(empty / "password.txt"); }

  EXPECT_TRUE(accounts_is_token(login("carol", "Clear-pass1")));
  EXPECT_TRUE(accounts_is_token(login("dave", "Primed-pass1"))) << console;
  EXPECT_NE(console.find("password.txt"), std::string::npos) << console;
  for (const char *name : {"carol", "dave"}) {
    const std::string bytes = accounts_file(users / name / KOT_account_login_file_name);
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos) << name;
    EXPECT_EQ(bytes.find(std::string(name) == "carol" ? "Clear-pass1" : "Primed-pass1"), std::string::npos) << name;
  }
  // Hashed now, the same password still logs in, a wrong one does not.
  EXPECT_TRUE(accounts_is_token(login("carol", "Clear-pass1")));
  EXPECT_EQ(login("carol", "Clear-pass2"), "Account Invalid");
  // An empty password file, or an empty password, accepts nothing.
  for (const char *password : {"", "x", "Primed-pass1"}) EXPECT_EQ(login("erin", password), "Account Invalid");
  EXPECT_FALSE(fs::exists(empty / KOT_account_login_file_name));
}

TEST_F(Account_Test, NamesAndPathsLeadingOutOfTheirFolderAreRefusedTouchingNothing) {
  fs::path alice = make_account("alice", "Secret-12");
  const std::string token = login("alice", "Secret-12");
  ASSERT_TRUE(accounts_is_token(token));
  fs::create_directories(fs::path(root.path()) / "outside");
  { std::ofstream(fs::path(root.path()) / "outside" / "secret") << "secret"; }
  fs::create_directory_symlink(fs::path(root.path()) / "outside", alice / "link");
  fs::create_directory_symlink(fs::path(root.path()) / "outside", users / "linked");
  const Fields me = credentials("alice", "Secret-12", token);
  fs::create_directory_symlink(fs::path(root.path()) / "outside", alice / "Evil.zqibook");
  EXPECT_EQ(serve(with(me, {{"operation", "read"}, {"document_name", "Evil"}, {"path", "secret"}})), "");
  EXPECT_EQ(serve(with(me, {{"operation", "write"}, {"document_name", "Evil"}, {"path", "planted"}, {"bytes", "x"}})),
            "Fail: The file's name is refused.");
  EXPECT_FALSE(fs::exists(fs::path(root.path()) / "outside" / "planted"));
  const std::string bad[] = {"../x", "/etc/passwd", "a/../../x", "~root", std::string("a\0b", 3), "link/secret",
                             "../../outside/secret"};
  for (const std::string &path : bad) {
    SCOPED_TRACE(path);
    EXPECT_EQ(serve(with(me, {{"operation", "write"}, {"path", path}, {"bytes", "hi"}})), "Fail: The file's name is refused.");
    EXPECT_EQ(serve(with(me, {{"operation", "read"}, {"path", path}})), "");
    EXPECT_EQ(serve(with(me, {{"operation", "file"}, {"command", "copy"}, {"path", "x"}, {"to_path", path}})), "Fail");
    EXPECT_EQ(serve(with(me, {{"operation", "file"}, {"command", "remove"}, {"path", path}})), "Fail");
    EXPECT_EQ(serve(with(me, {{"operation", "read"}, {"document_name", path}, {"path", "secret"}})), "");
    EXPECT_EQ(serve(with(me, {{"operation", "delete"}, {"document_name", path}})), "Fail");
    EXPECT_EQ(login(path, "Secret-12"), "Account Invalid");
  }
  EXPECT_EQ(login("linked", "Secret-12"), "Account Invalid");
  EXPECT_EQ(accounts_file(fs::path(root.path()) / "outside" / "secret"), "secret");
  EXPECT_FALSE(fs::exists(fs::path(root.path()) / "x"));
  EXPECT_FALSE(fs::exists(users / "x"));
}

// The names and paths a refused document operation reports reach the log
// escaped: no forged line, no terminal sequence.
TEST_F(Account_Test, RefusedDocumentNamesAndPathsReachTheLogEscaped) {
  make_account("alice", "Secret-12");
  const Fields me = credentials("alice", "Secret-12", login("alice", "Secret-12"));
  const std::string forged = "x\nLogin for account \"root\" succeeded.\n\x1b[2J\r";
  const std::string escaped = "x\\nLogin for account \\\"root\\\" succeeded.\\n\\x1B[2J\\r";
  const Fields cases[] = {
      {{"operation", "read"}, {"path", forged}},
      {{"operation", "delete"}, {"document_name", forged}},
      {{"operation", "rename"}, {"document_name", "One"}, {"new_document_name", forged}},
      {{"operation", "rename"}, {"document_name", forged}, {"new_document_name", "Two"}},
  };
  for (const Fields &c : cases) {
    serve(with(me, c));
    SCOPED_TRACE(console);
    EXPECT_EQ(console.find("\nLogin for account \"root\""), std::string::npos);
    EXPECT_EQ(console.find('\x1b'), std::string::npos);
    EXPECT_EQ(console.find('\r'), std::string::npos);
    EXPECT_NE(console.find(escaped), std::string::npos);
  }
}

// A write into a book whose folder does not exist yet makes the folders
// above the file, inside the account folder and nowhere else.
TEST_F(Account_Test, AWriteMakesTheMissingFoldersOfItsBook) {
  fs::path alice = make_account("alice", "Secret-12");
  const Fields me = credentials("alice", "Secret-12", login("alice", "Secret-12"));
  const struct {
    const char *book, *path;
    bool written;
  } cases[] = {
      {"Fresh", "pages/one.txt", true}, {"Other", "top.txt", true},    {"Fresh", "../escape.txt", false},
      {"Third", "a/../../x.txt", false}, {"..", "x.txt", false},        {"a/b", "x.txt", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.book) + " " + c.path);
    EXPECT_EQ(serve(with(me, {{"operation", "write"}, {"document_name", c.book}, {"path", c.path}, {"bytes", "hi"}})),
              c.written ? "Pass" : "Fail: The file's name is refused.");
    const fs::path written = alice / (std::string(c.book) + ".zqibook") / c.path;
    EXPECT_EQ(fs::exists(written), c.written);
    if (c.written) {
      EXPECT_EQ(accounts_file(written), "hi");
    }
  }
  EXPECT_FALSE(fs::exists(alice / "escape.txt"));
  EXPECT_FALSE(fs::exists(alice / "x.txt"));
  EXPECT_FALSE(fs::exists(fs::path(root.path()) / "x.txt"));
}

TEST_F(Account_Test, FilesAndBooksOfTheAccountFolder) {
  fs::path alice = make_account("alice", "Secret-12");
  const Fields me = credentials("alice", "Secret-12", login("alice", "Secret-12"));
  auto op = [&](const Fields &more) { return serve(with(me, more)); };
  const std::string bytes(300, 'b');
  EXPECT_EQ(op({{"path", "a/b/c.txt"}, {"bytes", bytes}}), "Pass");  // a write without "operation"
  EXPECT_EQ(accounts_file(alice / "a" / "b" / "c.txt"), bytes);
  EXPECT_EQ(op({{"path", "a/b/c.txt"}}), bytes);  // a read without either
  const std::pair<Fields, std::string> cases[] = {
      {{{"operation", "file"}, {"command", "updatefromfilesystem"}, {"path", "a/b/c.txt"}}, "1112c"},
      {{{"operation", "file"}, {"command", "updatefromfilesystem"}, {"path", "missing"}}, "000"},
      {{{"operation", "file"}, {"command", "makedirectory"}, {"path", "a"}}, "2"},
      {{{"operation", "file"}, {"command", "makedirectory"}, {"path", "d"}}, "1"},
      {{{"operation", "file"}, {"command", "copy"}, {"path", "a/b/c.txt"}, {"to_path", "d/c.txt"}}, "Pass"},
      {{{"operation", "file"}, {"command", "move"}, {"path", "d/c.txt"}, {"to_path", "e.txt"}}, "Pass"},
      {{{"operation", "file"}, {"command", "remove"}, {"path", "e.txt"}}, "Pass"},
      {{{"operation", "file"}, {"command", "remove"}, {"path", "e.txt"}}, "Fail"},
      {{{"operation", "file"}}, ""},
  };
  for (const auto &c : cases) EXPECT_EQ(op(c.first), c.second) << c.first.back().second;
  struct stat info {};
  ASSERT_EQ(stat((alice / "a").c_str(), &info), 0);
  char expected[32];
  std::snprintf(expected, sizeof expected, "13%llx", (unsigned long long)info.st_size);
  EXPECT_EQ(op({{"operation", "file"}, {"command", "updatefromfilesystem"}, {"path", "a"}}), expected);

  // Books: folders with a format file; "list" names them without extension.
  for (const char *book : {"One", "Two"}) {
    fs::create_directories(alice / (std::string(book) + ".zqibook"));
    std::ofstream(alice / (std::string(book) + ".zqibook") / "format") << "format";
  }
  fs::create_directories(alice / "Plain.zqibook");
  EXPECT_EQ(op({{"operation", "file"}, {"command", "makedeepdirectoryroot"}, {"document_name", "One"}, {"path", "p/q/r"}}), "1");
  EXPECT_TRUE(fs::is_directory(alice / "One.zqibook" / "p" / "q"));
  EXPECT_FALSE(fs::exists(alice / "One.zqibook" / "p" / "q" / "r"));
  ZQ_Ref<KOF_String_List> list(test_decoded<KOF_String_List>(op({{"operation", "list"}})));
  ASSERT_NE(list.get(), nullptr);
  ASSERT_EQ(list->length, 2u);
  EXPECT_EQ(KOF_text(list->elements[0]), "One");
  EXPECT_EQ(KOF_text(list->elements[1]), "Two");
  EXPECT_EQ(op({{"operation", "rename"}, {"document_name", "One"}, {"new_document_name", "Two"}}), "Fail");
  EXPECT_EQ(op({{"operation", "rename"}, {"document_name", "One"}, {"new_document_name", "Three"}}), "Pass");
  EXPECT_TRUE(fs::is_directory(alice / "Three.zqibook" / "p"));
  EXPECT_EQ(op({{"operation", "delete"}, {"document_name", "Three"}}), "Pass");
  EXPECT_FALSE(fs::exists(alice / "Three.zqibook"));
}

// A save left without a request past the idle limit is given up when
// another session's save begins: the new one writes the book, and the
// given-up one's writes and commit are refused.
TEST_F(Account_Test, ASaveLeftIdleIsGivenUpForAnotherSessionsAndWritesNothingAfterwards) {
  fs::path alice = make_account("alice", "Secret-12");
  fs::create_directories(alice / "Book.zqibook");
  const Fields first = credentials("alice", "Secret-12", login("alice", "Secret-12"));
  const Fields second = credentials("alice", "Secret-12", login("alice", "Secret-12"));
  auto in_book = [&](const Fields &session, const Fields &more) {
    return serve(with(with(session, {{"document_name", "Book"}}), more));
  };
  const Fields begin{{"operation", "file"}, {"command", "beginsave"}};
  const Fields commit{{"operation", "file"}, {"command", "commitsave"}};
  EXPECT_EQ(in_book(first, begin), "Pass");
  EXPECT_EQ(in_book(second, begin), "Fail: Another save of the book is under way.");
  DRU_set_book_save_idle_limit(0);
  EXPECT_EQ(in_book(second, begin), "Pass");
  DRU_set_book_save_idle_limit(DRU_BOOK_SAVE_IDLE_LIMIT);
  EXPECT_EQ(in_book(first, {{"path", "given_up.txt"}, {"bytes", "lost"}}),
            "Fail: Another save of the book is under way.");
  EXPECT_EQ(in_book(first, commit), "Fail: No save of the book is under way.");
  EXPECT_EQ(in_book(second, {{"path", "taken_over.txt"}, {"bytes", "kept"}}), "Pass");
  EXPECT_EQ(in_book(second, commit), "Pass");
  EXPECT_EQ(accounts_file(alice / "Book.zqibook" / "taken_over.txt"), "kept");
  EXPECT_FALSE(fs::exists(alice / "Book.zqibook" / "given_up.txt"));
  for (const auto &entry : fs::directory_iterator(alice))
    EXPECT_EQ(entry.path().filename().string().find(".saving_"), std::string::npos) << entry.path();
}

TEST_F(Account_Test, AReadOnlyAccountChangesNothing) {
  fs::path reader = make_account("reader", "Secret-12", false, true);
  { std::ofstream(reader / "kept.txt") << "kept"; }
  const Fields me = credentials("reader", "Secret-12", login("reader", "Secret-12"));
  const Fields changes[] = {
      {{"operation", "write"}, {"path", "new.txt"}, {"bytes", "x"}},
      {{"operation", "file"}, {"command", "copy"}, {"path", "kept.txt"}, {"to_path", "copy.txt"}},
      {{"operation", "file"}, {"command", "move"}, {"path", "kept.txt"}, {"to_path", "moved.txt"}},
      {{"operation", "file"}, {"command", "remove"}, {"path", "kept.txt"}},
      {{"operation", "file"}, {"command", "makedirectory"}, {"path", "dir"}},
      {{"operation", "file"}, {"command", "makedeepdirectoryroot"}, {"path", "deep/er/x"}},
  };
  for (const Fields &change : changes) {
    // A write says it was refused; the other changes answer nothing.
    EXPECT_EQ(serve(with(me, change)), change[0].second == "write" ? "Fail: The account is read-only." : "")
        << change[1].second;
    EXPECT_NE(console.find("is denied because it is readonly."), std::string::npos) << console;
  }
  EXPECT_EQ(serve(with(me, {{"operation", "read"}, {"path", "kept.txt"}})), "kept");
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(reader)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names.size(), 3u);  // kept.txt and the two records
}

TEST_F(Account_Test, ServerPreferencesAreMaskedAndChangedOnlyByAnAdministrator) {
  auto set = [](KOF_String *field, const char *text) { field->KOF_copy_c_string(KOF_C_String{text, uint32_t(strlen(text))}); };
  set(preferences->service_name, "Service");
  set(preferences->mail_server_address, "127.0.0.1");
  set(preferences->mail_account_password, "mail-secret");
  preferences->set_KOT_file_requests(1);
  preferences->set_KOT_file_admin_requests(1);
  const std::string open = serve({{"operation", "object"}, {"command", "serverpreferences"}});
  ZQ_Ref<KOT_Server_Preferences> masked(test_decoded<KOT_Server_Preferences>(open));
  ASSERT_NE(masked.get(), nullptr);
  EXPECT_EQ(KOF_text(masked->service_name), "Service");
  for (KOF_String *field : {masked->mail_server_address, masked->mail_server_domain, masked->mail_account_full_name,
                            masked->mail_account_user_name, masked->mail_account_password})
    EXPECT_EQ(KOF_text(field), "<Admin Only>");
  EXPECT_EQ(open.find("mail-secret"), std::string::npos);

  make_account("user", "Secret-12");
  make_account("root", "Secret-12", true);
  ZQ_Ref<KOT_Server_Preferences> posted((new KOT_Server_Preferences)->KOF_init());
  set(posted->service_name, "Changed");
  posted->set_KOT_execute_requests(1);
  const std::string bytes = accounts_encoded(posted.get());
  EXPECT_EQ(serve(with(credentials("user", "Secret-12", login("user", "Secret-12")), {{"operation", "object"}, {"bytes", bytes}})),
            "Fail");
  EXPECT_EQ(KOF_text(preferences->service_name), "Service");
  EXPECT_EQ(serve(with(credentials("root", "Secret-12", login("root", "Secret-12")), {{"operation", "object"}, {"bytes", bytes}})),
            "Pass");
  EXPECT_EQ(KOF_text(preferences->service_name), "Changed");
  EXPECT_EQ(preferences->get_KOT_execute_requests(), 1);
  // The file permissions cannot be changed this way.
  EXPECT_EQ(preferences->get_KOT_file_requests(), 1);
  EXPECT_EQ(preferences->get_KOT_file_admin_requests(), 1);
}

TEST_F(Account_Test, ExecuteRunsOnlyForAnAdministratorWithinItsBudget) {
  make_account("user", "Secret-12");
  make_account("root", "Secret-12", true);
  const Fields user = credentials("user", "Secret-12", login("user", "Secret-12"));
  const Fields admin = credentials("root", "Secret-12", login("root", "Secret-12"));
  const Fields program = {{"code", "{ id data; data = [Bytes stored]; [data appendCString:\"made by the program\"]; }"}};
  // Without the permission nothing runs, whoever asks.
  EXPECT_EQ(serve(with(admin, program), "execute"), "");
  server->set_DRU_allows_execute_requests(1);
  EXPECT_EQ(serve(with(user, program), "execute"), "");
  EXPECT_NE(console.find("Execute request refused"), std::string::npos) << console;
  EXPECT_EQ(serve(program, "execute"), "");
  EXPECT_EQ(serve(with(admin, program), "execute"), "made by the program") << console;
  // Posted bytes are the program's to work on; the reply stays empty.
  EXPECT_EQ(serve(with(admin, with(program, {{"bytes", "given"}})), "execute"), "");
  // An endless loop stops at its step budget, leaving what it wrote.
  KOM_set_script_node_budget(10000);
  EXPECT_EQ(serve(with(admin, {{"code", "{ id data; int i; data = [Bytes stored]; [data appendCString:\"before\"]; "
                                        "for (i = 0; i >= 0; i = i + 1) { } [data appendCString:\"after\"]; }"}}),
                  "execute"),
            "before");
  KOM_set_script_node_budget(0);
  EXPECT_EQ(serve(with(admin, program), "execute"), "made by the program");
}

// A program's reply is capped by the setting: a program that builds a
// longer one gets the refusal, whether it gets there by many appends or
// by one.
TEST_F(Account_Test, APostedProgramsReplyIsCappedAndARefusedReplyGivesItsMemoryBack) {
  make_account("root", "Secret-12", true);
  const Fields admin = credentials("root", "Secret-12", login("root", "Secret-12"));
  server->set_DRU_allows_execute_requests(1);
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_EXECUTE_REPLY_LIMIT_KEY));
  KOF_User_Defaults::get_KOF_standard_defaults()->KOF_set_double_for_key(64, key.get());
  struct Case {
    const char *code;
    std::string reply;
  } cases[] = {
      // Within the cap: the reply as built.
      {"{ id data; data = [Bytes stored]; [data appendCString:\"0123456789\"]; }", "0123456789"},
      // Exactly the cap.
      {"{ id data; int i; data = [Bytes stored]; for (i = 0; i < 8; i = i + 1) { [data appendCString:\"abcdefgh\"]; } }",
       "abcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefgh"},
      // Past the cap by many appends, and by one long one.
      {"{ id data; int i; data = [Bytes stored]; for (i = 0; i < 100; i = i + 1) { [data appendCString:\"abcdefgh\"]; } }",
       "Reply Too Large"},
      {"{ id data; data = [Bytes stored]; [data appendCString:\"0123456789012345678901234567890123456789012345678901234567890123456789\"]; }",
       "Reply Too Large"},
  };
  for (const Case &c : cases) {
    const std::string reply = serve(with(admin, {{"code", c.code}}), "execute");
    EXPECT_EQ(reply, c.reply) << c.code << console;
    const bool refused = c.reply == "Reply Too Large";
    EXPECT_EQ(console.find("Posted program reply refused: longer than 64 bytes.") != std::string::npos, refused)
        << console;
  }
  KOF_User_Defaults::get_KOF_standard_defaults()->KOF_remove_object_for_key(key.get());
}

TEST_F(Account_Test, FileBytesAreServedAsBytesOrPlainTextNeverAsAPage) {
  make_account("alice", "Secret-12");
  const Fields me = credentials("alice", "Secret-12", login("alice", "Secret-12"));
  const std::string page = "<html><script>alert(1)</script></html>";
  EXPECT_EQ(serve(with(me, {{"operation", "write"}, {"path", "x.html"}, {"bytes", page}})), "Pass");
  for (const char *type : {"1010", "1004"}) {
    const std::string body = serve(with(me, {{"operation", "read"}, {"path", "x.html"}, {"image_output_type", type}}));
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    EXPECT_EQ(head.find("text/html"), std::string::npos) << head;
    EXPECT_NE(head.find(std::string(type) == "1010" ? "application/octet-stream" : "text/plain"), std::string::npos)
        << head;
    if (std::string(type) == "1010") { EXPECT_EQ(body, page); }
  }
}

TEST_F(Account_Test, RegistrationAndAdministrationKeepPasswordsHashedAndOutOfReplies) {
  fs::path alice = make_account("alice", "Secret-12");
  const Fields me = credentials("alice", "Secret-12", login("alice", "Secret-12"));
  // A new password by registration (mail off: "Email Fail", saved all the same).
  ZQ_Ref<KOT_Login_Registration> posted((new KOT_Login_Registration)->KOF_init());
  const std::string scrambled = test_scrambled("Changed-34", false);
  posted->password->KOF_copy_c_string(KOF_C_String{scrambled.data(), uint32_t(scrambled.size())});
  posted->email_address->KOF_copy_c_string(KOF_C_String{"alice@example.org", 17});
  EXPECT_EQ(serve(with(me, {{"operation", "register"}, {"bytes", accounts_encoded(posted.get())}})), "Email Fail");
  const std::string registration = accounts_file(alice / KOT_login_registration_file_name);
  EXPECT_NE(registration.find("alice@example.org"), std::string::npos);
  EXPECT_EQ(registration.find("Changed-34"), std::string::npos);
  EXPECT_EQ(accounts_file(alice / KOT_account_login_file_name).find("Changed-34"), std::string::npos);
  const std::string alice_token = login("alice", "Changed-34");
  EXPECT_TRUE(accounts_is_token(alice_token));
  EXPECT_EQ(login("alice", "Secret-12"), "Account Invalid");

  // Administration: only with the file-admin permission of the preferences
  // (an administrator's request hands the server the preferences' permissions).
  preferences->set_KOT_file_requests(1);
  make_account("root", "Secret-12", true);
  { std::ofstream(users / "stray.txt") << "not an account"; }
  const Fields admin = credentials("root", "Secret-12", login("root", "Secret-12"));
  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  features->set_KOT_is_active(1);
  const Fields create = with(admin, {{"operation", "admin"}, {"command", "create"},
                                     {"new_user_name", test_scrambled("newbie", true)},
                                     {"new_user_password", test_scrambled("Newbie-pass1", false)},
                                     {"bytes", accounts_encoded(features.get())}});
  EXPECT_EQ(serve(create), "");
  EXPECT_FALSE(fs::exists(users / "newbie"));
  preferences->set_KOT_file_admin_requests(1);
  EXPECT_EQ(serve(create), "Pass");
  EXPECT_NE(accounts_file(users / "newbie" / KOT_account_login_file_name).find("$argon2id$"), std::string::npos);
  EXPECT_TRUE(accounts_is_token(login("newbie", "Newbie-pass1")));
  ZQ_Ref<KOF_String_List> roster(
      test_decoded<KOF_String_List>(serve(with(admin, {{"operation", "admin"}, {"command", "roster"}}))));
  ASSERT_NE(roster.get(), nullptr);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < roster->length; ++i) names.push_back(KOF_text(roster->elements[i]));
  EXPECT_EQ(names, (std::vector<std::string>{"alice", "newbie", "root"}));
  ZQ_Ref<KOT_Account_Login> context(test_decoded<KOT_Account_Login>(
      serve(with(admin, {{"operation", "admin"}, {"command", "login_context"},
                         {"new_user_name", test_scrambled("newbie", true)}}))));
  ASSERT_NE(context.get(), nullptr);
  EXPECT_EQ(context->password->length, 0u);
  EXPECT_EQ(context->session_tokens->length, 0u);
  // A non-administrator's "delete" deactivates its own account and no other.
  EXPECT_EQ(serve(with(credentials("alice", "Changed-34", alice_token),
                       {{"operation", "admin"}, {"command", "delete"}, {"new_user_name", test_scrambled("newbie", true)}})),
            "Pass");
  EXPECT_TRUE(fs::exists(users / "newbie"));
  EXPECT_EQ(login("alice", "Changed-34"), "Deactive");
  EXPECT_EQ(serve(with(admin, {{"operation", "admin"}, {"command", "delete"},
                               {"new_user_name", test_scrambled("../alice", true)}})),
            "");
  EXPECT_TRUE(fs::exists(alice));
  EXPECT_EQ(serve(with(admin, {{"operation", "admin"}, {"command", "delete"},
                               {"new_user_name", test_scrambled("newbie", true)}})),
            "Pass");
  EXPECT_FALSE(fs::exists(users / "newbie"));
}

// Answers a mail client the way a willing server does.
Fake_Mail_Server::Script accounts_mail_script() {
  auto credentials_seen = std::make_shared<int>(0);
  return [credentials_seen](const std::string &word, int) -> std::string {
    if (word == "EHLO") return "250-fake.test\r\n250 AUTH LOGIN\r\n";
    if (word == "AUTH") return "334 VXNlcm5hbWU6\r\n";
    if (word == "DATA") return "354 go ahead\r\n";
    if (word == "QUIT") return "221 bye\r\n";
    if (word == "MAIL" || word == "RCPT" || word == ".") return "250 ok\r\n";
    return (*credentials_seen)++ == 0 ? "334 UGFzc3dvcmQ6\r\n" : "235 accepted\r\n";
  };
}

TEST_F(Account_Test, TwoFactorLoginGivesATokenOnlyForTheMailedSecurityToken) {
  auto set = [](KOF_String *field, const char *text) { field->KOF_copy_c_string(KOF_C_String{text, uint32_t(strlen(text))}); };
  set(preferences->service_name, "Quorvel Cloud");
  set(preferences->mail_server_address, "127.0.0.1");
  set(preferences->mail_server_domain, "example.com");
  set(preferences->mail_account_full_name, "Quorvel");
  set(preferences->mail_account_user_name, "robot@example.com");
  set(preferences->mail_account_password, "robot-secret");
  server->set_DRU_allows_mail_requests(1);
  fs::path folder = make_account("frank", "Secret-12");
  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  features->set_KOT_is_active(1);
  features->set_KOT_login_security_type(2);
  test_write_record(features.get(), folder / KOT_account_features_file_name);
  ZQ_Ref<KOT_Login_Registration> registration((new KOT_Login_Registration)->KOF_init());
  set(registration->email_address, "frank@example.org");
  test_write_record(registration.get(), folder / KOT_login_registration_file_name);
  auto login_context = [&] {
    return ZQ_Ref<KOT_Account_Login>(
        test_decoded<KOT_Account_Login>(accounts_file(folder / KOT_account_login_file_name)));
  };
  // Each round with its own mail server; the maker's client is pointed at it.
  auto first_round = [&]() -> std::string {
    Fake_Mail_Server mail(accounts_mail_script());
    KOT_set_mail_server_port(mail.port());
    ZQ_Ref<KOF_String> name(KOF_new_string("file"));
    auto *maker = dynamic_cast<DRU_File_Image_Maker *>(delegate->get_DRU_request()
                                                            ? delegate->get_DRU_request()->DRU_maker_named(name.get())
                                                            : nullptr);
    if (maker && maker->mail_client) maker->mail_client->set_KOT_server_port(mail.port());
    EXPECT_EQ(login("frank", "Secret-12"), "Two Factor");
    mail.finish();
    const std::string data = mail.data();
    const size_t at = data.find("Security Token: ");
    EXPECT_NE(at, std::string::npos) << data;
    EXPECT_NE(mail.count_of("RCPT TO:<frank@example.org>"), 0);
    return at == std::string::npos ? "" : data.substr(at + 16, data.find("\r\n", at) - at - 16);
  };
  const std::string mailed = first_round();
  ASSERT_GE(mailed.size(), 8u);
  // A wrong token fails, clears the pending one and stores no session.
  EXPECT_EQ(serve(with(credentials("frank", "Secret-12"), {{"operation", "login"}, {"bytes", "WRONG123"}})), "Fail");
  EXPECT_EQ(login_context()->session_tokens->length, 0u);
  const std::string again = first_round();
  ASSERT_GE(again.size(), 8u);
  const std::string token =
      serve(with(credentials("frank", "Secret-12"), {{"operation", "login"}, {"bytes", again}}));
  EXPECT_TRUE(accounts_is_token(token)) << token;
  ASSERT_EQ(login_context()->session_tokens->length, 1u);
  EXPECT_EQ(KOF_text(login_context()->session_tokens->elements[0]), token);
  // Used once: the same security token does not serve again.
  EXPECT_EQ(serve(with(credentials("frank", "Secret-12"), {{"operation", "login"}, {"bytes", again}})), "Two Factor");
  KOT_set_mail_server_port(KOT_MAIL_DEFAULT_PORT);
}

// A real page-view server on a loopback channel, file requests permitted,
// and the toolkit's client of it over the socket layer.
struct Account_Server : Account_Test {
  DRU_Page_View_Server *running = nullptr;
  uint16_t port = 0;

  void SetUp() override {
    Account_Test::SetUp();
    running = (new DRU_Page_View_Server)->KOF_init();
    running->set_NEV_server_type(QC_CONNECTION_IPV4_LOCALHOST);
    std::random_device seed;
    running->set_NEV_base_port(20000 + seed() % 30000);
    running->set_NEV_channel_count(3);
    running->set_NEV_report_level(0);
    running->set_NEV_maximum_delegates(2);
    running->set_NEV_delegate_class(DRU_Page_View_Delegate::KOF_class_record());
    running->set_DRU_allows_file_requests(1);
    KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), running, nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (running->get_NEV_listening_socket() < 0 && !running->get_NEV_has_ended() &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
    if (running->get_NEV_listening_socket() < 0) GTEST_SKIP() << "no free loopback port";
    port = uint16_t(running->get_NEV_base_port() + running->get_NEV_channel());
  }
  void TearDown() override {
    if (running) {
      running->NEV_stop();
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!running->get_NEV_has_ended() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
      EXPECT_TRUE(running->get_NEV_has_ended());
      running->KOF_release();
    }
    Account_Test::TearDown();
  }

  KOT_Page_View_Server_Connection *client(const std::string &name, const std::string &password) {
    auto *made = static_cast<KOT_Page_View_Server_Connection *>((new KOT_Page_View_Server_Connection)->KOF_init());
    made->set_KOT_connection_type(KOT_CONNECTION_SOCKET_IPV4);
    made->socket_address->KOF_copy_c_string(KOF_C_String{"127.0.0.1", 9});
    made->socket_record.base_port = port;
    const std::string user = test_scrambled(name, true), secret = test_scrambled(password, false);
    made->user_name->KOF_copy_c_string(KOF_C_String{user.data(), uint32_t(user.size())});
    made->password->KOF_copy_c_string(KOF_C_String{secret.data(), uint32_t(secret.size())});
    made->KOT_open_connection();
    return made;
  }
  // One request of the given fields; the reply text.
  std::string ask(KOT_Page_View_Server_Connection *connection, const Fields &fields) {
    return test_ask(connection, fields);
  }
};

TEST_F(Account_Server, TheToolkitClientLogsInWritesListsAndReadsABook) {
  fs::path alice = make_account("alice", "Secret-12");
  fs::create_directories(alice / "Notes.zqibook");
  { std::ofstream(alice / "Notes.zqibook" / "format") << "format"; }
  ZQ_Ref<KOT_Page_View_Server_Connection> connection(client("alice", "Secret-12"));
  EXPECT_EQ(ask(connection.get(), {{"operation", "test"}}), "Pass");
  const std::string token = ask(connection.get(), {{"operation", "login"}});
  ASSERT_TRUE(accounts_is_token(token)) << token;
  connection->token->KOF_copy_c_string(KOF_C_String{token.data(), uint32_t(token.size())});
  connection->document_name->KOF_copy_c_string(KOF_C_String{"Notes", 5});

  // A file of the book written and read back through a file object.
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text("/remote/pages/page1.txt");
  connection->set_KOT_root_length(uint32_t(strlen("/remote")));
  connection->set_KOF_kind(KOF_FORWARD_SERVICE_ONLY);
  file->set_KOF_file_service(connection.get());
  const std::string page = "page one\n";
  connection->KOT_begin_session();
  EXPECT_EQ(file->KOF_write_contents_length(page.data(), uint32_t(page.size())), 1);
  connection->KOT_end_session();
  EXPECT_EQ(accounts_file(alice / "Notes.zqibook" / "pages" / "page1.txt"), page);
  connection->KOT_begin_session();
  ZQ_Ref<KOF_Bytes> back((new KOF_Bytes)->KOF_init());
  file->KOF_read_contents_into_bytes(back.get());
  connection->KOT_end_session();
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(back->elements), back->length), page);
  file->set_KOF_file_service(nullptr);

  ZQ_Ref<KOF_Bytes> listed((new KOF_Bytes)->KOF_init());
  connection->KOT_begin_session();
  KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY);
  request->KOT_add_field_value(KOF_C_String{"operation", 9}, KOF_C_String{"list", 4});
  request->KOT_end_body();
  ASSERT_TRUE(connection->KOT_send_request());
  connection->KOT_copy_reply_to_bytes(listed.get());
  connection->KOT_end_session();
  ZQ_Ref<KOF_String_List> list(test_decoded<KOF_String_List>(
      std::string(reinterpret_cast<const char *>(listed->elements), listed->length)));
  ASSERT_NE(list.get(), nullptr);
  ASSERT_EQ(list->length, 1u);
  EXPECT_EQ(KOF_text(list->elements[0]), "Notes");
}

}  // namespace accounts_test
