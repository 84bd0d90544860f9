// The real program's web accounts, from the account command to the exit:
// accounts made with "Zentrac --run-root R --add-account NAME" (the
// password from a file or standard input) and a primed account folder log
// in over HTTP under the default preferences; the page's multipart text
// commit arrives with its fields intact; a download link of the old form,
// naming the session's token in its address, is refused; the "file"
// maker's
// refused login answers instead of closing; and after SIGTERM the run
// root's temporary folder holds no session book.
#include "zentrac_test_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "toolkit/online/kot_account_records.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zentrac_web_account_test {

namespace fs = std::filesystem;

struct Reply {
  long status = 0;
  std::string content_type, body;
};

size_t collect(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

// A GET (no body) or a POST of the body with its content type.
Reply fetch(const std::string &url, const std::string *body = nullptr, const std::string &type = "") {
  Reply reply;
  CURL *curl = curl_easy_init();
  if (!curl) return reply;
  curl_slist *headers = nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  if (body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body->size()));
    if (!type.empty()) {
      headers = curl_slist_append(headers, ("Content-Type: " + type).c_str());
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
  }
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    char *content = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &content);
    if (content) reply.content_type = content;
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

// Runs the program with the words, the text on its standard input and its
// output in the log; waits for it unless `background`, and answers the
// exit status (or the child's id in the background).
int run_program(const std::string &home, const std::vector<std::string> &words, const std::string &input,
                const std::string &log, bool background = false) {
  int feed[2];
  if (pipe(feed) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(feed[0], 0);
    close(feed[0]);
    close(feed[1]);
    setenv("HOME", home.c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
    std::vector<char *> argv{const_cast<char *>(ZQ_ZENTRAC_PROGRAM)};
    for (const std::string &word : words) argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    execv(ZQ_ZENTRAC_PROGRAM, argv.data());
    _exit(127);
  }
  close(feed[0]);
  if (!input.empty() && write(feed[1], input.data(), input.size()) != ssize_t(input.size())) input.size();
  close(feed[1]);
  if (background) return pid;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The books under a folder (folders whose names end in ".zqibook").
std::vector<std::string> books_under(const fs::path &folder) {
  std::vector<std::string> books;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_directory() && it->path().extension() == ".zqibook") books.push_back(it->path().string());
  return books;
}

std::string login_form(const std::string &user, const std::string &password) {
  return "dru_version=1&image_maker=web&string_encoding_type=1&image_output_type=1007&image_width=1280&"
         "image_height=800&user_agent=curl&operation=login&username=" + user + "&password=" + password;
}

std::string multipart_commit(const std::string &token, const std::string &text) {
  const std::string boundary = "ZQI_Ud8tXFaO3m4Po";
  const std::pair<std::string, std::string> fields[] = {
      {"dru_version", "1"},          {"image_maker", "web"},
      {"token", token},              {"operation", "committext"},
      {"controller_name", "no_such_controller"}, {"registration_name", "typed_field"},
      {"text_value", text},          {"enter_type", "1"},
      {"document_name", "0"}};
  std::string body;
  for (const auto &[name, value] : fields)
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
            "\"\r\nContent-Type:text/plain\r\n\r\n" + value + "\r\n";
  return body + "--" + boundary + "--\r\n";
}

TEST(Zentrac_Web_Accounts, TheAccountCommandLogsInOverHttpAndTheExitLeavesNoSessionBook) {
  ZQ_Temporary_Folder home{"zentrac_web_accounts"};
  const fs::path root = fs::path(home.path()) / "root";
  const std::string log = home.path() + "/command.txt";
  const fs::path users = root / "Quorvel" / "Server" / "Users";
  const std::string password_file = home.path() + "/password";
  std::ofstream(password_file) << "Web-user-pass1\n";

  // ---- The account command
  EXPECT_EQ(run_program(home.path(), {"--run-root", root.string(), "--add-account", "webuser", "--password-file",
                                      password_file}, "", log), 0)
      << read_text(log);
  EXPECT_NE(read_text(log).find("Account webuser made"), std::string::npos) << read_text(log);
  EXPECT_EQ(run_program(home.path(), {"--run-root", root.string(), "--add-account", "piped"}, "Piped-pass1\n", log), 0)
      << read_text(log);
  struct Refused {
    std::vector<std::string> words;
    std::string input;
  } refused[] = {
      {{"--add-account", "../outside"}, "Some-pass1\n"},
      {{"--add-account", "empty"}, "\n"},
      {{"--add-account", "nofile", "--password-file", home.path() + "/missing"}, ""},
      {{"--remove-account", "nobody"}, ""},
  };
  for (const Refused &r : refused) {
    std::vector<std::string> words{"--run-root", root.string()};
    words.insert(words.end(), r.words.begin(), r.words.end());
    EXPECT_EQ(run_program(home.path(), words, r.input, log), 1) << r.words[1] << ": " << read_text(log);
  }
  EXPECT_FALSE(fs::exists(root / "Quorvel" / "Server" / "outside"));
  for (const char *name : {"empty", "nofile"}) EXPECT_FALSE(fs::exists(users / name)) << name;
  // The account keeps an Argon2id hash, never the password, and web access.
  for (const auto &[name, password] : {std::pair<std::string, std::string>{"webuser", "Web-user-pass1"},
                                       {"piped", "Piped-pass1"}}) {
    const std::string context = read_text((users / name / KOT_account_login_file_name).string());
    EXPECT_EQ(context.find(password), std::string::npos) << name;
    ZQ_Ref<KOT_Account_Login> login(test_read_login(users / name / KOT_account_login_file_name));
    ASSERT_NE(login.get(), nullptr) << name;
    EXPECT_TRUE(login->KOT_password_is_hashed()) << name;
    EXPECT_EQ(KOF_text(login->user_name), name);
    std::ifstream in(users / name / KOT_account_features_file_name, std::ios::binary);
    ZQ_Ref<KOT_Account_Features> features(test_decoded<KOT_Account_Features>(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())));
    ASSERT_NE(features.get(), nullptr) << name;
    EXPECT_EQ(features->get_KOT_is_active(), 1) << name;
    EXPECT_EQ(features->get_KOT_client_access(), uint32_t(DRU_CLIENT_ACCESS_WEB | DRU_CLIENT_ACCESS_DESKTOP)) << name;
  }
  // A primed folder as an administrator leaves it.
  const fs::path primed = users / "primed";
  fs::create_directories(primed);
  std::ofstream(primed / DRU_PRIMED_PASSWORD_FILE_NAME, std::ios::binary) << "Primed-pass1";
  ZQ_Ref<KOT_Account_Features> initial((new KOT_Account_Features)->KOF_init());
  initial->set_KOT_is_active(1);
  initial->set_KOT_client_access(DRU_CLIENT_ACCESS_WEB);
  test_write_record(initial.get(), primed / DRU_INITIAL_FEATURES_FILE_NAME, true);

  // ---- The program, with its default preferences
  Reply webuser_page, piped_page, primed_page, commit, download, file_login;
  std::vector<std::string> books_while_running;
  std::string output;
  int status = -1;
  for (int attempt = 0; attempt < 3 && webuser_page.status == 0; ++attempt) {
    const uint16_t base_port = zentrac_free_base_port();
    ASSERT_NE(base_port, 0);
    const std::string run_log = home.path() + "/run.txt";
    const pid_t pid = run_program(home.path(), {"--run-root", root.string(), "--port", std::to_string(base_port)},
                                  "", run_log, true);
    ASSERT_GT(pid, 0);
    if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
      const std::string base = "http://127.0.0.1:" + std::to_string(port);
      std::string form = login_form("webuser", "Web-user-pass1");
      webuser_page = fetch(base + "/direct", &form);
      form = login_form("piped", "Piped-pass1");
      piped_page = fetch(base + "/direct", &form);
      form = login_form("primed", "Primed-pass1");
      primed_page = fetch(base + "/direct", &form);
      ZQ_Ref<KOT_Account_Login> login(test_read_login(users / "webuser" / KOT_account_login_file_name));
      const std::string token = login.get() && login->session_tokens->length
                                    ? KOF_text(login->session_tokens->elements[0])
                                    : std::string();
      // The page's own text commit, a multipart body posted to the endpoint.
      const std::string body = multipart_commit(token, "Typed & arrived = 100%");
      commit = fetch(base + "/zentrac.dru", &body, "multipart/form-data; boundary=ZQI_Ud8tXFaO3m4Po");
      // A download link of the old form, the session's token in the
      // address.
      download = fetch(base + "/zentrac.dru?dru_version=1&image_maker=web&token=" + token +
                       "&operation=string&image_output_type=1004");
      // The "file" maker, which the default preferences do not permit.
      file_login = fetch(base + "/direct?dru_version=1&image_maker=file&operation=login&username=a&password=b");
      books_while_running = books_under(root / "Temporary");
    }
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    output = read_text(run_log);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  for (const Reply *page : {&webuser_page, &piped_page, &primed_page}) {
    EXPECT_EQ(page->status, 200) << output;
    EXPECT_EQ(page->body.rfind("<!DOCTYPE html>\n", 0), 0u) << page->body.substr(0, 400);
    EXPECT_NE(page->body.find("var dru_login_form = true;"), std::string::npos) << page->body.substr(0, 400);
  }
  // The primed password is kept hashed from the first login on.
  ZQ_Ref<KOT_Account_Login> primed_login(test_read_login(primed / KOT_account_login_file_name));
  ASSERT_NE(primed_login.get(), nullptr);
  EXPECT_TRUE(primed_login->KOT_password_is_hashed());
  EXPECT_EQ(primed_login->session_tokens->length, 1u);
  // The commit's fields arrived, the text with its blanks, "&", "=" and "%".
  EXPECT_NE(commit.status, 400) << output;
  EXPECT_EQ(output.find("Input string not valid"), std::string::npos) << output;
  EXPECT_NE(output.find("registration name: \"typed_field\" entry value: \"Typed & arrived = 100%\""),
            std::string::npos)
      << output;
  // A token in an address acts for nobody, a download's included (the
  // export page's link names a key of its own).
  EXPECT_EQ(download.status, 403) << output;
  EXPECT_EQ(download.body.find("Nothing has been exported"), std::string::npos) << download.body.substr(0, 300);
  // A refused request is told so.
  EXPECT_EQ(file_login.status, 403);
  EXPECT_NE(file_login.body.find("preferences do not permit"), std::string::npos) << file_login.body;
  // Each session had its untitled book; none is left after the exit.
  EXPECT_FALSE(books_while_running.empty()) << output;
  EXPECT_TRUE(books_under(root / "Temporary").empty()) << output;
  for (const char *password : {"Web-user-pass1", "Piped-pass1", "Primed-pass1"})
    EXPECT_EQ(output.find(password), std::string::npos) << password;

  // ---- Disabling, enabling and removing
  const std::string features = (users / "webuser" / KOT_account_features_file_name).string();
  auto active = [&]() {
    std::ifstream in(features, std::ios::binary);
    ZQ_Ref<KOT_Account_Features> read(test_decoded<KOT_Account_Features>(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())));
    return read.get() ? int(read->get_KOT_is_active()) : -1;
  };
  EXPECT_EQ(run_program(home.path(), {"--run-root", root.string(), "--disable-account", "webuser"}, "", log), 0);
  EXPECT_EQ(active(), 0);
  EXPECT_EQ(run_program(home.path(), {"--run-root", root.string(), "--enable-account", "webuser"}, "", log), 0);
  EXPECT_EQ(active(), 1);
  EXPECT_EQ(run_program(home.path(), {"--run-root", root.string(), "--remove-account", "webuser"}, "", log), 0);
  EXPECT_FALSE(fs::exists(users / "webuser"));
  EXPECT_TRUE(fs::exists(users / "piped"));
}

// A request's status, head and body, with the cookie header given (none
// when empty); redirects are not followed.
struct Headed_Reply {
  long status = 0;
  std::string head, body;
  // The value of the head's line of that name ("" without one).
  std::string line(const std::string &name) const {
    const std::string wanted = "\r\n" + name + ": ";
    const size_t at = head.find(wanted);
    if (at == std::string::npos) return "";
    const size_t end = head.find("\r\n", at + wanted.size());
    return head.substr(at + wanted.size(), end - at - wanted.size());
  }
};

Headed_Reply fetch_headed(const std::string &url, const std::string *body, const std::string &cookie) {
  Headed_Reply reply;
  CURL *curl = curl_easy_init();
  if (!curl) return reply;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.head);
  if (!cookie.empty()) curl_easy_setopt(curl, CURLOPT_COOKIE, cookie.c_str());
  if (body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body->size()));
  }
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  return reply;
}

// The login form's login ("login_redirect" 1) is answered with a redirect
// to the session page and the session's token in a cookie of the port;
// that page is a GET the cookie opens as often as it is fetched (a
// reload), nothing else does, and the logout sends the cookie away. A
// login without the field (a program's) still gets the main page at once.
TEST(Zentrac_Web_Accounts, TheLoginFormsLoginAnswersASeeOtherToAPageTheCookieOpens) {
  ZQ_Temporary_Folder home{"zentrac_web_redirect"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  zentrac_seed_run_root(data, {.user = "redirected", .password = "Redirect-pass1", .client_access = true});
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.path() + "/out.txt";
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port);
  ASSERT_GE(pid, 0);
  Headed_Reply login, page, again, without, wrong, logout, scripted;
  std::string cookie_name;
  if (const uint16_t port = zentrac_wait_serving(pid, log)) {
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    cookie_name = "zentrac_session_" + std::to_string(port);
    const std::string form =
        "dru_version=1&image_maker=web&string_encoding_type=1&image_output_type=1007&image_width=1280&"
        "image_height=800&user_agent=curl&operation=login&login_redirect=1&username=redirected&password=Redirect-pass1";
    login = fetch_headed(base + "/direct", &form, "");
    const std::string cookie = login.line("Set-Cookie").substr(0, login.line("Set-Cookie").find(';'));
    const std::string target = base + login.line("Location");
    page = fetch_headed(target, nullptr, cookie);
    again = fetch_headed(target, nullptr, cookie);
    without = fetch_headed(target, nullptr, "");
    wrong = fetch_headed(target, nullptr, cookie_name + "=0123456789abcdef0123456789abcdef");
    // The page's own token logs it out.
    const size_t at = page.body.find("var dru_token = encodeURIComponent(\"");
    const std::string token = at == std::string::npos ? "" : page.body.substr(at + 36, 32);
    const std::string out = "dru_version=1&image_maker=web&image_output_type=1007&operation=logout&document_name=0&token=" + token;
    logout = fetch_headed(base + "/direct", &out, "");
    const std::string plain =
        "dru_version=1&image_maker=web&string_encoding_type=1&image_output_type=1007&image_width=1280&"
        "image_height=800&user_agent=curl&operation=login&username=redirected&password=Redirect-pass1";
    scripted = fetch_headed(base + "/direct", &plain, "");
  }
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  EXPECT_TRUE(stopped.clean()) << stopped.output;
  EXPECT_EQ(login.status, 303) << login.head << stopped.output;
  EXPECT_TRUE(login.body.empty());
  EXPECT_EQ(login.line("Location").rfind("/direct?", 0), 0u) << login.head;
  EXPECT_NE(login.line("Location").find("&operation=session&image_width=1280&image_height=800"), std::string::npos);
  EXPECT_EQ(login.line("Location").find("password"), std::string::npos);
  const std::string set_cookie = login.line("Set-Cookie");
  EXPECT_EQ(set_cookie.rfind(cookie_name + "=", 0), 0u) << set_cookie;
  EXPECT_EQ(set_cookie.size(), cookie_name.size() + 1 + 32 + std::string("; Path=/direct; HttpOnly; SameSite=Strict").size())
      << set_cookie;
  EXPECT_NE(set_cookie.find("; Path=/direct; HttpOnly; SameSite=Strict"), std::string::npos) << set_cookie;
  for (const Headed_Reply *shown : {&page, &again}) {
    EXPECT_EQ(shown->status, 200);
    EXPECT_NE(shown->body.find("var dru_login_form = true;"), std::string::npos) << shown->body.substr(0, 300);
    EXPECT_EQ(shown->body.find("<title>Zentrac Login</title>"), std::string::npos);
  }
  for (const Headed_Reply *refused : {&without, &wrong})
    EXPECT_NE(refused->body.find("<title>Zentrac Login</title>"), std::string::npos) << refused->body.substr(0, 300);
  EXPECT_NE(logout.line("Set-Cookie").find(cookie_name + "=; Path=/direct; Max-Age=0"), std::string::npos) << logout.head;
  EXPECT_EQ(scripted.status, 200);
  EXPECT_TRUE(scripted.line("Location").empty());
  EXPECT_NE(scripted.body.find("var dru_login_form = true;"), std::string::npos);
}

}  // namespace zentrac_web_account_test
