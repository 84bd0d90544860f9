// The real program: Zentrac started in a run root of the test's own whose
// server preferences (seeded before the launch) permit file requests, with
// one account in its users folder. The toolkit's client logs in over TCP
// loopback through the packet layer and reads a file of the account back.
// The program's page-view port is fixed, so the test waits until no other
// run holds it and tries again when another run took it meanwhile. Another
// local user ("nobody") opens and locks whatever of the program's data it
// can while the program serves: it can open none of it, and every login
// and page is answered at once.
#include "zentrac_test_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_request.h"

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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
      connection->set_KOT_connection_type(KOT_CONNECTION_SOCKET_IPV4);
      connection->socket_address->KOF_copy_c_string(KOF_C_String{"127.0.0.1", 9});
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

// ---- Another local user

struct Web_Reply {
  long status = 0;
  std::string body;
  double seconds = 0;
};

size_t collect_reply(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

// A form posted to the program's direct address from a loopback peer.
Web_Reply post_form(uint16_t port, const std::string &peer, const std::string &form) {
  Web_Reply reply;
  CURL *curl = curl_easy_init();
  if (!curl) return reply;
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/direct";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_INTERFACE, peer.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect_reply);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(form.size()));
  const auto start = std::chrono::steady_clock::now();
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  reply.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  curl_easy_cleanup(curl);
  return reply;
}

std::string login_form(const std::string &user, const std::string &password) {
  return "dru_version=1&image_maker=web&image_output_type=1007&image_width=1280&image_height=800&user_agent=curl"
         "&operation=login&username=" + user + "&password=" + password;
}

std::string refresh_form(const std::string &token) {
  return "dru_version=1&image_maker=web&image_output_type=1007&operation=refresh&state=1&document_name=0&token=" +
         token;
}

// The account's one session token ("" when it has none).
std::string token_of(const fs::path &data, const std::string &user) {
  ZQ_Ref<KOT_Account_Login> read(test_read_login(zentrac_account_folder(data, user) / KOT_account_login_file_name));
  return read.get() && read->session_tokens->length == 1 ? KOF_text(read->session_tokens->elements[0]) : "";
}

// Six logins of one account through the "file" maker (an account keeps
// five tokens, so the sixth drops the first client's), then the first
// client's requests with its old token and the right password, as many as
// it likes: none is a failed login, nothing is locked, and the account's
// right password logs in at once, on the web page and through the "file"
// maker. (The account's own rule of at most three logins within five
// seconds is kept apart by a pause after the third.)
TEST(Zentrac_Accounts, AStaleTokenAfterASixthLoginLocksNothingInTheRealProgram) {
  ZQ_Temporary_Folder home{"zentrac_stale_token"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path account = zentrac_account_folder(data, "sixfold");
  zentrac_seed_run_root(data, {.user = "sixfold", .password = "Sixfold-pass1", .file_requests = true, .client_access = true});
  { std::ofstream(account / "note.txt") << "kept on the server"; }
  std::vector<std::string> tokens, stale_reads;
  std::string web_page, output;
  uint16_t serving = 0;
  for (int attempt = 0; attempt < 3 && !serving; ++attempt) {
    const uint16_t base_port = zentrac_free_base_port();
    ASSERT_NE(base_port, 0) << "no free base port";
    const std::string log = home.path() + "/out.txt";
    const pid_t pid = zentrac_start(home.path(), data, home.path() + "/config", log, base_port);
    ASSERT_GE(pid, 0);
    serving = zentrac_wait_serving(pid, log);
    if (serving) {
      auto client = [&] {
        ZQ_Ref<KOT_Page_View_Server_Connection> connection(
            static_cast<KOT_Page_View_Server_Connection *>((new KOT_Page_View_Server_Connection)->KOF_init()));
        connection->set_KOT_connection_type(KOT_CONNECTION_SOCKET_IPV4);
        connection->socket_address->KOF_copy_c_string(KOF_C_String{"127.0.0.1", 9});
        connection->socket_record.base_port = serving;
        const std::string user = test_scrambled("sixfold", true), secret = test_scrambled("Sixfold-pass1", false);
        connection->user_name->KOF_copy_c_string(KOF_C_String{user.data(), uint32_t(user.size())});
        connection->password->KOF_copy_c_string(KOF_C_String{secret.data(), uint32_t(secret.size())});
        connection->KOT_open_connection();
        return connection;
      };
      std::vector<ZQ_Ref<KOT_Page_View_Server_Connection>> clients;
      for (int i = 0; i < 6; ++i) {
        if (i == 3) std::this_thread::sleep_for(std::chrono::milliseconds(5200));
        clients.push_back(client());
        tokens.push_back(zentrac_ask(clients.back().get(), "login", nullptr));
        clients.back()->token->KOF_copy_c_string(KOF_C_String{tokens.back().data(), uint32_t(tokens.back().size())});
      }
      // The first client goes on with its token, at once.
      for (int i = 0; i < 6; ++i) stale_reads.push_back(zentrac_ask(clients[0].get(), "read", "note.txt"));
      web_page = post_form(serving, "127.0.0.1", login_form("sixfold", "Sixfold-pass1")).body;
    }
    output = zentrac_stop(pid, log).output;
  }
  ASSERT_NE(serving, 0) << output;
  ASSERT_EQ(tokens.size(), 6u);
  for (const std::string &token : tokens) EXPECT_EQ(token.size(), 32u) << token << "\n" << output;
  // The stale token reads nothing.
  for (const std::string &read : stale_reads) EXPECT_NE(read, "kept on the server");
  // The web login with the right password opens the session's page, not
  // the login page.
  EXPECT_EQ(web_page.find("<title>Zentrac Login</title>"), std::string::npos) << web_page.substr(0, 600);
  EXPECT_NE(web_page.find("dru_poll"), std::string::npos) << web_page.substr(0, 600);
  ZQ_Ref<KOT_Account_Login> stored(test_read_login(account / KOT_account_login_file_name));
  ASSERT_NE(stored.get(), nullptr);
  EXPECT_EQ(stored->get_KOT_login_enabled(), 1u);
  EXPECT_EQ(stored->session_tokens->length, 5u);
}

constexpr uid_t other_user = 65534;  // nobody

// A child acting as the other user: it opens every path it can (for
// reading, and for writing where it may) and holds an exclusive lock on
// each (flock, and a lock of the file's first bytes), tells what it opened
// on `out` ("opened <path>" lines, then "ready"), and keeps them until
// `in` ends (the parent's ends of both pipes, `keeps`, it closes). Only
// system calls after the fork: the paths are made before.
pid_t hold_what_another_user_can(const std::vector<std::string> &paths, int out, int in, const int (&keeps)[2]) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  close(keeps[0]);
  close(keeps[1]);
  auto say = [&](const char *text) { (void)!write(out, text, strlen(text)); };
  if (setgroups(0, nullptr) != 0 || setgid(other_user) != 0 || setuid(other_user) != 0) {
    say("no-setuid\n");
    _exit(1);
  }
  for (const std::string &path : paths) {
    int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    flock(fd, LOCK_EX | LOCK_NB);
    struct flock bytes {};
    bytes.l_type = F_WRLCK;
    bytes.l_whence = SEEK_SET;
    bytes.l_len = 2;
    fcntl(fd, F_OFD_SETLK, &bytes);
    say("opened ");
    say(path.c_str());
    say("\n");
  }
  say("ready\n");
  char byte;
  while (read(in, &byte, 1) > 0) {
  }
  _exit(0);
}

bool path_is_inside(const std::string &path, const fs::path &folder) {
  const std::string root = folder.string();
  return path == root || path.rfind(root + "/", 0) == 0;
}

// The run root as an earlier release left it (every folder 0755, every
// file 0644), two accounts with web access: while another local user holds
// a lock on everything of it that it can open, it has opened nothing of the
// program's own folders, and both accounts log in and are served a page at
// once (the bound is generous for a loaded machine, and far below the
// ten-second wait of a lock that gates).
TEST(Zentrac_Accounts, AnotherLocalUsersLocksGateNoLoginAndNoPage) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user takes root";
  ZQ_Temporary_Folder home{"zentrac_other_user"};
  const fs::path data = fs::path(home.path()) / "data", config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  zentrac_seed_run_root(data, {.user = "alice", .password = "Alice-pass1", .client_access = true});
  zentrac_seed_run_root(data, {.user = "bob", .password = "Bob-pass1", .client_access = true});
  fs::permissions(home.path(), fs::perms(0755));
  for (const auto &entry : fs::recursive_directory_iterator(home.path()))
    fs::permissions(entry.path(), fs::is_directory(entry.symlink_status()) ? fs::perms(0755) : fs::perms(0644));
  const std::string log = home.path() + "/out.txt";
  pid_t pid = -1;
  uint16_t port = 0;
  for (int attempt = 0; attempt < 3 && !port; ++attempt) {
    const uint16_t chosen = zentrac_free_base_port();
    ASSERT_NE(chosen, 0) << "no free base port";
    pid = zentrac_start(home.path(), data, config, log, chosen);
    ASSERT_GE(pid, 0);
    port = zentrac_wait_serving(pid, log);
    if (!port) zentrac_stop(pid, log);
  }
  ASSERT_NE(port, 0) << "the program did not serve";
  // Each account logs in once, so its lock file is there to be taken.
  for (const auto &[user, password] : {std::pair{"alice", "Alice-pass1"}, std::pair{"bob", "Bob-pass1"}})
    EXPECT_EQ(post_form(port, "127.70.0.1", login_form(user, password)).status, 200);

  std::vector<std::string> paths{home.path()};
  for (const auto &entry : fs::recursive_directory_iterator(home.path())) paths.push_back(entry.path().string());
  int out[2], in[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  const int parents[2] = {out[0], in[1]};
  const pid_t other = hold_what_another_user_can(paths, out[1], in[0], parents);
  ASSERT_GT(other, 0);
  close(out[1]);
  close(in[0]);
  // However the test ends, the other user lets go and the program stops.
  struct Ending {
    int release;
    pid_t other, program;
    std::string log;
    ~Ending() {
      if (release >= 0) close(release);
      int status = 0;
      if (other > 0) waitpid(other, &status, 0);
      if (program > 0) zentrac_stop(program, log);
    }
  } ending{in[1], other, pid, log};
  std::string said;
  char buffer[4096];
  ssize_t got;
  while (said.find("ready\n") == std::string::npos && said.find("no-setuid") == std::string::npos &&
         (got = read(out[0], buffer, sizeof buffer)) > 0)
    said.append(buffer, size_t(got));
  ASSERT_NE(said.find("ready\n"), std::string::npos) << said;
  // It reached the test's own folder, so it did try the rest.
  EXPECT_NE(said.find("opened " + home.path() + "\n"), std::string::npos) << said;
  std::vector<std::string> opened;
  for (size_t at = said.find("opened "); at != std::string::npos; at = said.find("opened ", at + 1))
    opened.push_back(said.substr(at + 7, said.find('\n', at) - at - 7));
  for (const std::string &path : opened) {
    EXPECT_FALSE(path_is_inside(path, data / "Quorvel")) << path << " is open to another user";
    EXPECT_FALSE(path_is_inside(path, config / "Quorvel")) << path << " is open to another user";
  }

  // Meanwhile both accounts log in and are served their pages at once.
  int peer = 2;
  for (const auto &[user, password] : {std::pair{"alice", "Alice-pass1"}, std::pair{"bob", "Bob-pass1"}}) {
    SCOPED_TRACE(user);
    const Web_Reply login = post_form(port, "127.70.0." + std::to_string(peer++), login_form(user, password));
    EXPECT_EQ(login.status, 200);
    EXPECT_LT(login.seconds, 5.0);
    const std::string token = token_of(data, user);
    ASSERT_EQ(token.size(), 32u);
    EXPECT_NE(login.body.find(token), std::string::npos);
    const Web_Reply page = post_form(port, "127.70.0." + std::to_string(peer++), refresh_form(token));
    EXPECT_TRUE(page.status == 200 || page.status == 204) << page.status;
    EXPECT_LT(page.seconds, 5.0);
    EXPECT_EQ(page.body.find("Zentrac Login"), std::string::npos) << page.body.substr(0, 400);
  }
  close(in[1]);
  ending.release = -1;
  int status = 0;
  waitpid(other, &status, 0);
  ending.other = -1;
  close(out[0]);
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  ending.program = -1;
  EXPECT_TRUE(stopped.clean()) << stopped.output;
  EXPECT_EQ(stopped.output.find("is being changed"), std::string::npos) << stopped.output;
}

}  // namespace zentrac_accounts_test
