// The real program: Zentrac started in a run root of the test's own whose
// server preferences (seeded before the launch) permit file requests, with
// one account in its users folder. The toolkit's client logs in over TCP
// loopback through the packet layer and reads a file of the account back.
// The program's page-view port is fixed, so the test waits until no other
// run holds it and tries again when another run took it meanwhile.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/random/zqp_password_hash.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_server_request.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace zentrac_accounts_test {

namespace fs = std::filesystem;

constexpr uint16_t zentrac_port = 9877;

bool zentrac_port_answers() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(zentrac_port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool answered = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

bool zentrac_wait(const std::function<bool()> &condition, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

void zentrac_write(ZQ_Root *record, const fs::path &file, bool text) {
  ZQ_Ref<KOF_String> path(KOF_new_string(file.string()));
  ASSERT_TRUE(KOT_encode_root_object_to_file(
      text ? KOT_Text_Dictionary_Coder::KOF_class_record() : KOT_Binary_Dictionary_Coder::KOF_class_record(), record,
      path.get(), nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
}

std::string zentrac_scrambled(const char *plain, bool user) {
  ZQ_Ref<KOF_String> in(KOF_new_string(plain)), out((new KOF_String)->KOF_init());
  if (user) KOT_scramble_user_name(out.get(), in.get(), KOT_SCRAMBLE_PRINTABLE);
  else KOT_scramble_password(out.get(), in.get(), KOT_SCRAMBLE_PRINTABLE);
  return KOF_text(out.get());
}

// One request over the packet layer; the reply text ("" when none came).
std::string zentrac_ask(KOT_Page_View_Server_Connection *connection, const char *operation, const char *path) {
  connection->KOT_begin_session();
  KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY);
  request->KOT_add_field_value(KOF_C_String{"operation", 9}, KOF_C_String{operation, uint32_t(strlen(operation))});
  if (path) request->KOT_add_field_value(KOF_C_String{"path", 4}, KOF_C_String{path, uint32_t(strlen(path))});
  request->KOT_end_body();
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  if (connection->KOT_send_request()) connection->KOT_copy_reply_to_string(reply.get());
  connection->KOT_end_session();
  return KOF_text(reply.get());
}

TEST(Zentrac_Accounts, ALoginAndAReadOverLoopbackFromTheRealProgram) {
  ZQ_Temporary_Folder home{"zentrac_accounts"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path preferences = data / "Quorvel" / "Server" / "Preferences";
  const fs::path account = data / "Quorvel" / "Server" / "Users" / "reader";
  fs::create_directories(preferences);
  fs::create_directories(account);
  // Server on (loopback), images and file requests permitted.
  ZQ_Ref<KOT_Server_Preferences> seeded((new KOT_Server_Preferences)->KOF_init());
  seeded->set_KOT_server_type(2);
  seeded->set_KOT_graph_requests(1);
  seeded->set_KOT_file_requests(1);
  zentrac_write(seeded.get(), preferences / "server.zqidefinition", true);
  ZQP_set_password_hash_cost(1, 8192);
  ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
  ZQ_Ref<KOF_String> password(KOF_new_string("Reader-pass1"));
  login->KOT_store_password(password.get());
  zentrac_write(login.get(), account / KOT_account_login_file_name, false);
  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  features->set_KOT_is_active(1);
  zentrac_write(features.get(), account / KOT_account_features_file_name, false);
  { std::ofstream(account / "note.txt") << "kept on the server"; }

  std::string token, read, output;
  for (int attempt = 0; attempt < 5 && read.empty(); ++attempt) {
    // Another run of the program may hold the port: wait for it to go.
    ASSERT_TRUE(zentrac_wait([] { return !zentrac_port_answers(); }, 120)) << "port " << zentrac_port << " stays taken";
    const std::string log = home.path() + "/out.txt";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setenv("HOME", home.path().c_str(), 1);
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
      execl(ZQ_ZENTRAC_PROGRAM, ZQ_ZENTRAC_PROGRAM, static_cast<char *>(nullptr));
      _exit(127);
    }
    if (zentrac_wait(zentrac_port_answers, 60)) {
      ZQ_Ref<KOT_Page_View_Server_Connection> connection(
          static_cast<KOT_Page_View_Server_Connection *>((new KOT_Page_View_Server_Connection)->KOF_init()));
      connection->set_KOT_connection_type(KOT_CONNECTION_SOCKET_LOCAL);
      connection->socket_address->KOF_copy_c_string(KOF_C_String{"127.0.0.1", 9});
      connection->socket_record.ip_version = 1;
      connection->socket_record.base_port = zentrac_port;
      const std::string user = zentrac_scrambled("reader", true), secret = zentrac_scrambled("Reader-pass1", false);
      connection->user_name->KOF_copy_c_string(KOF_C_String{user.data(), uint32_t(user.size())});
      connection->password->KOF_copy_c_string(KOF_C_String{secret.data(), uint32_t(secret.size())});
      connection->KOT_open_connection();
      token = zentrac_ask(connection.get(), "login", nullptr);
      connection->token->KOF_copy_c_string(KOF_C_String{token.data(), uint32_t(token.size())});
      read = zentrac_ask(connection.get(), "read", "note.txt");
    }
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  }
  EXPECT_EQ(token.size(), 32u) << token << "\n" << output;
  EXPECT_EQ(read, "kept on the server") << output;
  // The login left the login context hashed and holding the token.
  std::ifstream stored(account / KOT_account_login_file_name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find(token), std::string::npos);
  EXPECT_EQ(bytes.find("Reader-pass1"), std::string::npos);
}

}  // namespace zentrac_accounts_test
