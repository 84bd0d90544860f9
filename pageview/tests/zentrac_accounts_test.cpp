// The real program: Zentrac started in a run root of the test's own whose
// server preferences (seeded before the launch) permit file requests, with
// one account in its users folder. The toolkit's client logs in over TCP
// loopback through the packet layer and reads a file of the account back.
// The program's page-view port is fixed, so the test waits until no other
// run holds it and tries again when another run took it meanwhile.
#include "zentrac_test_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zentrac_accounts_test {

namespace fs = std::filesystem;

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
  const fs::path account = zentrac_account_folder(data, "reader");
  // Server on (loopback), images and file requests permitted.
  zentrac_seed_run_root(data, {.user = "reader", .password = "Reader-pass1", .file_requests = true});
  { std::ofstream(account / "note.txt") << "kept on the server"; }

  std::string token, read, output;
  for (int attempt = 0; attempt < 5 && read.empty(); ++attempt) {
    // A base port free now, not the program's default one, which other
    // tests' servers may hold while this one runs.
    const uint16_t zentrac_port = zentrac_free_base_port();
    ASSERT_NE(zentrac_port, 0) << "no free base port";
    const std::string log = home.path() + "/out.txt";
    const pid_t pid = zentrac_start(home.path(), data, home.path() + "/config", log, zentrac_port);
    ASSERT_GE(pid, 0);
    // The port the program says it serves on: another program may take the
    // picked one first, and the program then serves on its next channel.
    if (const uint16_t serving = zentrac_wait_serving(pid, log)) {
      ZQ_Ref<KOT_Page_View_Server_Connection> connection(
          static_cast<KOT_Page_View_Server_Connection *>((new KOT_Page_View_Server_Connection)->KOF_init()));
      connection->set_KOT_connection_type(KOT_CONNECTION_SOCKET_LOCAL);
      connection->socket_address->KOF_copy_c_string(KOF_C_String{"127.0.0.1", 9});
      connection->socket_record.ip_version = 1;
      connection->socket_record.base_port = serving;
      const std::string user = test_scrambled("reader", true), secret = test_scrambled("Reader-pass1", false);
      connection->user_name->KOF_copy_c_string(KOF_C_String{user.data(), uint32_t(user.size())});
      connection->password->KOF_copy_c_string(KOF_C_String{secret.data(), uint32_t(secret.size())});
      connection->KOT_open_connection();
      token = zentrac_ask(connection.get(), "login", nullptr);
      connection->token->KOF_copy_c_string(KOF_C_String{token.data(), uint32_t(token.size())});
      read = zentrac_ask(connection.get(), "read", "note.txt");
    }
    const Zentrac_Stopped stopped = zentrac_stop(pid, log);
    output = stopped.output;
    EXPECT_TRUE(stopped.clean()) << output;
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
