// Account records under one lock, and symbolic links in the users folder:
// the program's account command (the real program, "--run-root R
// --add-account NAME") remakes an account again and again while another
// thread logs in to it through the "file" maker of this process, which
// shares the run root's users folder; a command that cannot take the
// account's lock in time changes nothing and fails; an entry of the users
// folder that is a symbolic link is no account for the command, the "file"
// maker's login or the web login, and nothing outside an account's own
// folder is touched. The clock of this process is virtual (the attempt
// limits never interfere); passwords are hashed at the cheapest cost.
#include "dru_test_support.h"
#include "web_session_support.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/tests/support/zq_test_support.h"
#include "zentrac_test_support.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/accounts/dru_account_lock.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/server/dru_page_view_server.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_server_preferences.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace account_lock_test {

namespace fs = std::filesystem;

std::string read_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool is_token(const std::string &text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Every file under a folder with its bytes (links as where they lead).
std::map<std::string, std::string> contents_under(const fs::path &folder) {
  std::map<std::string, std::string> files;
  for (const auto &entry : fs::recursive_directory_iterator(folder))
    if (fs::is_symlink(entry.symlink_status())) files[entry.path().string()] = "-> " + fs::read_symlink(entry).string();
    else if (entry.is_regular_file()) files[entry.path().string()] = read_text(entry.path());
  return files;
}

// One "file" maker login of this process, as the server's delegate serves
// it; the reply text (a session token on success). Each thread has its
// own delegate and record.
struct File_Logins {
  DRU_Page_View_Server *server;
  ZQ_Ref<DRU_Page_View_Delegate> delegate;
  ZQ_Ref<NEV_Server_Client_Record> record{(new NEV_Server_Client_Record)->KOF_init()};

  explicit File_Logins(DRU_Page_View_Server *owner)
      : server(owner), delegate((new DRU_Page_View_Delegate)->NEV_init_with_server(owner)) {
    std::snprintf(record->peer_address, sizeof record->peer_address, "%s", "127.0.0.2");
  }
  std::string login(const std::string &name, const std::string &password) { return ask(name, password, "operation=login"); }
  // One request of the account, its credentials and `fields` (a form).
  std::string ask(const std::string &name, const std::string &password, const std::string &fields) {
    const std::string text = "dru_version=1&image_maker=file&" + fields + "&username=" +
                             test_form_escape(test_scrambled(name, true)) +
                             "&password=" + test_form_escape(test_scrambled(password, false));
    ZQ_Ref<KOF_Bytes> payload(test_payload(text));
    record->set_NEV_input_bytes(payload.get());
    delegate->NEV_process_client(record.get());
    std::string reply;
    if (KOF_Bytes *out = record->output_bytes) {
      ZQ_Ref<KOF_Bytes> inflated((new KOF_Bytes)->KOF_init());
      if (KOF_decompress_bytes_to_bytes(out, inflated.get()) >= 0)
        reply.assign(reinterpret_cast<const char *>(inflated->elements), inflated->length);
    }
    record->NEV_drop_output();
    return reply;
  }
};

struct Account_Lock : ::testing::Test {
  ZQ_Temporary_Folder home{"dru_account_lock"};
  fs::path root, users;
  ZQ_Ref<DRU_Page_View_Server> server{(new DRU_Page_View_Server)->KOF_init()};
  ZQ_Ref<KOT_Server_Preferences> preferences{(new KOT_Server_Preferences)->KOF_init()};

  void SetUp() override {
    // Virtual, and later than the real time the command's records carry.
    ZQP_clock_use_virtual_time(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() + 1000);
    DRU_Login_Throttle::DRU_shared_throttle().DRU_reset();
    ZQP_set_password_hash_cost(1, 8192);
    root = fs::path(home.path()) / "root";
    users = root / "Quorvel" / "Server" / "Users";
    fs::create_directories(users);
    // The command hashes at the cheapest cost too, and waits half a
    // second at most for an account's lock.
    fs::create_directories(root / "Configuration" / "Quorvel");
    set_command_lock_wait(0.5);
    DRU_File_Image_Maker::set_DRU_users_folder(users.c_str());
    DRU_File_Image_Maker::set_DRU_shared_server_preferences(preferences.get());
    server->set_NEV_report_level(0);
    server->set_DRU_allows_file_requests(1);
  }
  void TearDown() override {
    DRU_File_Image_Maker::set_DRU_shared_server_preferences(nullptr);
    ZQP_clock_use_real_time();
  }

  // The real program with the account words on the run root; its exit
  // status (its output in `output`). Spawned, not forked: another thread
  // of this process may be at work meanwhile.
  int command(const std::vector<std::string> &words, std::string *output = nullptr) {
    const std::string log = home.path() + "/command.txt";
    std::vector<std::string> all{ZQ_ZENTRAC_PROGRAM, "--run-root", root.string()};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char *> argv;
    for (std::string &word : all) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings{"HOME=" + home.path(), "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<char *> envp;
    for (char **at = environ; *at; ++at)
      if (std::string(*at).rfind("HOME=", 0) != 0 && std::string(*at).rfind("ASAN_OPTIONS=", 0) != 0) envp.push_back(*at);
    for (std::string &setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, ZQ_ZENTRAC_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) *output = read_text(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The same command started, not waited for: its process id (-1 when it
  // could not start); its output goes to "command.txt".
  pid_t start_command(const std::vector<std::string> &words) {
    const std::string log = home.path() + "/command.txt";
    std::vector<std::string> all{ZQ_ZENTRAC_PROGRAM, "--run-root", root.string()};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char *> argv;
    for (std::string &word : all) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, ZQ_ZENTRAC_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
  }
  // Lets the account command wait at most `seconds` for an account's lock.
  void set_command_lock_wait(double seconds) {
    std::ofstream(root / "Configuration" / "Quorvel" / "Zentrac.defaults")
        << "# Quorvel defaults 1\n"
        << "i " << DRU_PASSWORD_HASH_PASSES_KEY << " 1\n"
        << "i " << DRU_PASSWORD_HASH_MEMORY_KEY << " 8192\n"
        << "r " << DRU_ACCOUNT_LOCK_SECONDS_KEY << " " << seconds << "\n";
  }
  int add_account(const std::string &name, const std::string &password, std::string *output = nullptr) {
    const std::string file = home.path() + "/password";
    std::ofstream(file) << password << "\n";
    return command({"--add-account", name, "--password-file", file}, output);
  }
  // The same command on a disk that takes no more bytes: files may be
  // made but nothing written into them (a shell sets the limit and
  // ignores the signal a write past it would send).
  int add_account_on_full_disk(const std::string &name, std::string *output) {
    const std::string file = home.path() + "/password";
    std::ofstream(file) << "Full-pass1\n";
    const std::string line = "ulimit -f 0; trap '' XFSZ; exec '" + std::string(ZQ_ZENTRAC_PROGRAM) + "' --run-root '" +
                             root.string() + "' --add-account '" + name + "' --password-file '" + file + "'";
    return command_through_shell(line, output);
  }
  int command_through_shell(const std::string &line, std::string *output);
};

int Account_Lock::command_through_shell(const std::string &line, std::string *output) {
  // The output comes through a pipe: a file would take none of it either.
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  std::vector<std::string> all{"/bin/sh", "-c", line};
  std::vector<char *> argv;
  for (std::string &word : all) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  output->clear();
  char buffer[4096];
  ssize_t got;
  while (spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0) output->append(buffer, size_t(got));
  close(out[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Account_Lock, AnAccountTheCommandCouldNotWriteLeavesNoFolderBehind) {
  std::string output;
  EXPECT_EQ(add_account_on_full_disk("full", &output), 1) << output;
  EXPECT_NE(output.find("Account full: the account files in"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(users / "full"));
  // An account that was there before stays as it was.
  ASSERT_EQ(add_account("kept", "Kept-pass1", &output), 0) << output;
  const std::map<std::string, std::string> before = contents_under(users);
  EXPECT_EQ(add_account_on_full_disk("kept", &output), 1) << output;
  EXPECT_EQ(contents_under(users), before);
  File_Logins logins(server.get());
  EXPECT_TRUE(is_token(logins.login("kept", "Kept-pass1")));
}

TEST_F(Account_Lock, RemakingAnAccountWhileItLogsInLeavesTheNewPasswordEveryTime) {
  std::string output;
  ASSERT_EQ(add_account("alice", "Pass-0", &output), 0) << output;
  File_Logins main_logins(server.get()), thread_logins(server.get());
  int right = 0;
  for (int round = 1; round <= 20; ++round) {
    const std::string before = "Pass-" + std::to_string(round - 1), after = "Pass-" + std::to_string(round);
    // The last round's attempts are long over.
    ZQP_clock_advance(100);
    std::atomic<bool> done{false};
    std::atomic<int> logins{0}, taken{0};
    std::thread logging([&] {
      // Logins with the password of before, each read, changed (a new
      // token) and written, until the command has run; one refused login
      // (the account was remade) ends them.
      while (!done.load()) {
        ZQP_clock_advance(6);  // each attempt a burst of its own
        const std::string reply = thread_logins.login("alice", before);
        ++logins;
        if (!is_token(reply)) break;
        ++taken;
      }
    });
    while (logins.load() == 0) std::this_thread::yield();
    const int status = add_account("alice", after, &output);
    done = true;
    logging.join();
    EXPECT_EQ(status, 0) << output;
    EXPECT_GT(taken.load(), 0) << "round " << round;
    ZQP_clock_advance(6);
    const std::string reply = main_logins.login("alice", after);
    if (is_token(reply)) ++right;
    else ADD_FAILURE() << "round " << round << ": the new password got \"" << reply << "\" after " << logins.load()
                       << " logins meanwhile";
  }
  EXPECT_EQ(right, 20);
  // The account is whole: enabled, its password the last one.
  ZQ_Ref<KOT_Account_Login> login(test_read_login(users / "alice" / KOT_account_login_file_name));
  ASSERT_NE(login.get(), nullptr);
  EXPECT_EQ(login->get_KOT_login_enabled(), 1u);
  ZQ_Ref<KOF_String> last(KOF_new_string("Pass-20"));
  EXPECT_TRUE(login->KOT_password_matches(last.get()));
}

TEST_F(Account_Lock, ACommandThatCannotTakeTheLockInTimeChangesNothingAndFails) {
  std::string output;
  ASSERT_EQ(add_account("bob", "Bob-pass1", &output), 0) << output;
  const std::map<std::string, std::string> before = contents_under(users);
  {
    // A server request holds bob's records (this process, another
    // descriptor: the command, another process, waits for it).
    DRU_Account_Lock held;
    ASSERT_EQ(held.DRU_lock(users.string(), "bob", 1), uint32_t(DRU_ACCOUNT_LOCKED));
    EXPECT_EQ(add_account("bob", "Bob-pass2", &output), 1) << output;
    EXPECT_NE(output.find("Account bob: the account is in use: its lock was not free within 0.5 s"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("made"), std::string::npos) << output;
    for (const char *option : {"--remove-account", "--disable-account", "--enable-account"}) {
      EXPECT_EQ(command({option, "bob"}, &output), 1) << option << ": " << output;
      EXPECT_NE(output.find("in use"), std::string::npos) << output;
    }
    EXPECT_EQ(contents_under(users), before);
  }
  // Free again: the command goes through.
  EXPECT_EQ(add_account("bob", "Bob-pass2", &output), 0) << output;
  File_Logins logins(server.get());
  EXPECT_TRUE(is_token(logins.login("bob", "Bob-pass2")));
}

// A refused name is shown as the log shows outside text (a terminal's
// escape sequence cannot act) with what is wrong with it.
TEST_F(Account_Lock, TheCommandNamesWhatIsWrongWithARefusedNameAndShowsItEscaped) {
  struct Case {
    std::string name, shown, reason;
  } cases[] = {
      {"a\x1b[2Jb", "a\\x1B[2Jb", "holds control characters"},
      {"line\nbreak", "line\\nbreak", "holds control characters"},
      {"a/b", "a/b", "must be a single name, without \"/\" or \"\\\""},
      {"..", "..", "is not a name"},
  };
  for (const Case &c : cases) {
    std::string output;
    EXPECT_EQ(add_account(c.name, "Some-pass1", &output), 1) << c.shown;
    EXPECT_NE(output.find("Account " + c.shown + ": the account name \"" + c.shown + "\" " + c.reason),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
  }
  EXPECT_TRUE(fs::is_empty(users));
}

// A server request meets an account whose lock another holder keeps (here
// a thread of its own): it waits at most the setting, then is told to try
// again (the "file" maker "Fail", the web login 503 with Retry-After), and
// nothing is counted against the account or the peer.
TEST_F(Account_Lock, ALoginWhileTheAccountIsBeingChangedIsToldToTryAgain) {
  std::string output;
  ASSERT_EQ(add_account("dave", "Dave-pass1", &output), 0) << output;
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_ACCOUNT_LOCK_SECONDS_KEY));
  KOF_User_Defaults::get_KOF_standard_defaults()->KOF_set_double_for_key(0.2, key.get());
  std::atomic<int> stage{0};
  std::thread holder([&] {
    DRU_Account_Lock held;
    if (held.DRU_lock(users.string(), "dave", 1) == DRU_ACCOUNT_LOCKED) stage = 1;
    else stage = -1;
    while (stage.load() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (stage.load() == 0) std::this_thread::yield();
  ASSERT_EQ(stage.load(), 1);
  File_Logins logins(server.get());
  EXPECT_EQ(logins.login("dave", "Dave-pass1"), "Fail");
  // The steps of a Save are told why, as every other refused Save is.
  for (const char *save : {"operation=file&command=beginsave&path=Book.zqibook&token=0123",
                           "operation=file&command=commitsave&path=Book.zqibook&token=0123",
                           "operation=write&path=Book.zqibook/page&bytes=x&token=0123"})
    EXPECT_EQ(logins.ask("dave", "Dave-pass1", save),
              "Fail: The account is busy: another request is changing it. Please try again in a moment.")
        << save;
  ZQ_Ref<DRU_Page_View_Delegate> web((new DRU_Page_View_Delegate)->NEV_init_with_server(server.get()));
  ZQ_Ref<NEV_Server_Client_Record> record((new NEV_Server_Client_Record)->KOF_init());
  test_ready_web_server(server.get(), record.get(), users);
  std::string console, head;
  const Web_Session_Fields login{{"operation", "login"}, {"username", "dave"}, {"password", "Dave-pass1"},
                                 {"image_width", "1024"}, {"image_height", "768"}};
  std::string page = test_serve_web_fields(web.get(), record.get(), login, &console, &head);
  EXPECT_EQ(head.rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("\r\nRetry-After: "), std::string::npos) << head;
  EXPECT_NE(page.find("Your account is being changed right now. Please try again in a moment."), std::string::npos)
      << page;
  stage = 2;
  holder.join();
  KOF_User_Defaults::get_KOF_standard_defaults()->KOF_remove_object_for_key(key.get());
  // Nothing was counted: the same peer logs in at once.
  EXPECT_EQ(DRU_Login_Throttle::DRU_shared_throttle().DRU_lockouts_of("account:dave"), 0u);
  page = test_serve_web_fields(web.get(), record.get(), login, &console, &head);
  EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << head;
  ZQP_clock_advance(10);
  EXPECT_TRUE(is_token(logins.login("dave", "Dave-pass1")));
}

// Whether the process holds the file open (one of its descriptors leads there).
bool process_holds_open(pid_t pid, const fs::path &file) {
  std::error_code error;
  for (const auto &entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unread;
    if (fs::read_symlink(entry.path(), unread) == file) return true;
  }
  return false;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The account command waits for one account whose lock a request holds:
// meanwhile another account logs in at once (the "file" maker and the web
// login alike), and a request for the busy account is told to try again
// after the short request wait, not the command's long one. The bounds
// are generous; the command waits eight seconds.
TEST_F(Account_Lock, WhileTheCommandWaitsForOneAccountAnotherLogsInAtOnce) {
  std::string output;
  ASSERT_EQ(add_account("busy", "Busy-pass1", &output), 0) << output;
  ASSERT_EQ(add_account("free", "Free-pass1", &output), 0) << output;
  set_command_lock_wait(8);
  std::atomic<int> stage{0};
  std::thread holder([&] {
    DRU_Account_Lock held;
    stage = held.DRU_lock(users.string(), "busy", 1) == DRU_ACCOUNT_LOCKED ? 1 : -1;
    while (stage.load() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (stage.load() == 0) std::this_thread::yield();
  ASSERT_EQ(stage.load(), 1);
  const pid_t waiting = start_command({"--disable-account", "busy"});
  ASSERT_GT(waiting, 0);
  // The command waits with the busy account's lock file open.
  const fs::path busy_lock = fs::path(DRU_account_locks_folder(users.string())) / "busy";
  EXPECT_TRUE(zentrac_wait([&] { return process_holds_open(waiting, busy_lock); }, 60)) << read_text(home.path() + "/command.txt");

  File_Logins logins(server.get());
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(is_token(logins.login("free", "Free-pass1")));
  EXPECT_LT(seconds_since(start), 2.5);
  ZQ_Ref<DRU_Page_View_Delegate> web((new DRU_Page_View_Delegate)->NEV_init_with_server(server.get()));
  ZQ_Ref<NEV_Server_Client_Record> record((new NEV_Server_Client_Record)->KOF_init());
  test_ready_web_server(server.get(), record.get(), users);
  std::string console, head;
  start = std::chrono::steady_clock::now();
  const std::string page = test_serve_web_fields(
      web.get(), record.get(),
      {{"operation", "login"}, {"username", "free"}, {"password", "Free-pass1"}, {"image_width", "1024"},
       {"image_height", "768"}, {"user_agent", "Mozilla/5.0 (X11; Linux x86_64)"}},
      &console, &head);
  EXPECT_LT(seconds_since(start), 2.5);
  EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << head;
  // The busy account's login is told to try again, its worker soon free.
  ZQP_clock_advance(10);
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(logins.login("busy", "Busy-pass1"), "Fail");
  EXPECT_LT(seconds_since(start), 5.0);
  // All the while the command waited.
  int status = 0;
  EXPECT_EQ(waitpid(waiting, &status, WNOHANG), 0);
  stage = 2;
  holder.join();
  ASSERT_EQ(waitpid(waiting, &status, 0), waiting);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(home.path() + "/command.txt");
  EXPECT_NE(read_text(home.path() + "/command.txt").find("Account busy disabled"), std::string::npos);
}

// The lock files are the program's own, beside the users folder: made
// 0700 and 0600, tightened when found looser, never through a link. The
// users folder and the account folders (the locks of an earlier release)
// are tightened too, and a lock another holder keeps on them gates
// nothing.
TEST_F(Account_Lock, TheLockFilesAreTheProgramsOwnAndTheFoldersGateNothing) {
  std::string output;
  ASSERT_EQ(add_account("carl", "Carl-pass1", &output), 0) << output;
  // As an earlier release left them, open to everyone, with a holder of
  // their old locks.
  fs::permissions(users, fs::perms(0755));
  fs::permissions(users / "carl", fs::perms(0755));
  const int users_held = open(users.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int account_held = open((users / "carl").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(users_held, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(flock(account_held, LOCK_EX | LOCK_NB), 0);
  File_Logins logins(server.get());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(is_token(logins.login("carl", "Carl-pass1")));
  EXPECT_LT(seconds_since(start), 2.5);
  auto mode_of = [](const fs::path &path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 07777u;
  };
  const fs::path locks = DRU_account_locks_folder(users.string());
  EXPECT_EQ(locks, fs::path(users.string() + ".locks"));
  EXPECT_EQ(mode_of(users), 0700u);
  EXPECT_EQ(mode_of(users / "carl"), 0700u);
  EXPECT_EQ(mode_of(locks), 0700u);
  EXPECT_EQ(mode_of(locks / "carl"), 0600u);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(locks / "carl")));
  // Found looser, tightened again at the next lock.
  fs::permissions(locks, fs::perms(0777));
  fs::permissions(locks / "carl", fs::perms(0666));
  ZQP_clock_advance(10);
  EXPECT_TRUE(is_token(logins.login("carl", "Carl-pass1")));
  EXPECT_EQ(mode_of(locks), 0700u);
  EXPECT_EQ(mode_of(locks / "carl"), 0600u);
  close(users_held);
  close(account_held);
  // A name that is no account gets no lock file.
  ZQP_clock_advance(10);
  EXPECT_EQ(logins.login("nobody-here", "Some-pass1"), "Account Invalid");
  EXPECT_FALSE(fs::exists(locks / "nobody-here"));
  // A link in the lock folder's place is not followed: the request is told
  // to try again and nothing is made where the link leads.
  const fs::path elsewhere = fs::path(home.path()) / "elsewhere";
  fs::create_directories(elsewhere);
  fs::remove_all(locks);
  fs::create_directory_symlink(elsewhere, locks);
  ZQP_clock_advance(10);
  EXPECT_EQ(logins.login("carl", "Carl-pass1"), "Fail");
  EXPECT_TRUE(fs::is_empty(elsewhere));
  fs::remove(locks);
  // Removing the account takes its lock file with it.
  ZQP_clock_advance(10);
  EXPECT_TRUE(is_token(logins.login("carl", "Carl-pass1")));
  ASSERT_TRUE(fs::exists(locks / "carl"));
  EXPECT_EQ(command({"--remove-account", "carl"}, &output), 0) << output;
  EXPECT_FALSE(fs::exists(users / "carl"));
  EXPECT_FALSE(fs::exists(locks / "carl"));
}

TEST_F(Account_Lock, ASymbolicLinkInTheUsersFolderIsNoAccount) {
  std::string output;
  ASSERT_EQ(add_account("alice", "Alice-pass1", &output), 0) << output;
  // A link to another account, a link to a folder outside the users
  // folder, and an account whose login record is a link to alice's.
  fs::create_directory_symlink(users / "alice", users / "lnkin");
  const fs::path outside = fs::path(home.path()) / "outside";
  fs::create_directories(outside);
  test_write_account(outside, "lnkout", "Outside-pass1");
  fs::create_directory_symlink(outside, users / "lnkout");
  fs::create_directories(users / "carol");
  fs::create_symlink(users / "alice" / KOT_account_login_file_name, users / "carol" / KOT_account_login_file_name);
  std::map<std::string, std::string> before = contents_under(users);
  const std::map<std::string, std::string> outside_before = contents_under(outside);

  // The account command.
  struct Refused {
    std::vector<std::string> words;
    const char *said;
  } refused[] = {
      {{"--remove-account", "lnkin"}, "is a symbolic link, not an account"},
      {{"--disable-account", "lnkin"}, "is a symbolic link, not an account"},
      {{"--enable-account", "lnkout"}, "is a symbolic link, not an account"},
      {{"--remove-account", "lnkout"}, "is a symbolic link, not an account"},
  };
  for (const Refused &r : refused) {
    EXPECT_EQ(command(r.words, &output), 1) << r.words[1] << ": " << output;
    EXPECT_NE(output.find(r.said), std::string::npos) << output;
  }
  for (const char *name : {"lnkin", "lnkout"}) {
    EXPECT_EQ(add_account(name, "Taken-pass1", &output), 1) << name << ": " << output;
    EXPECT_NE(output.find("is a symbolic link, not an account"), std::string::npos) << output;
    EXPECT_EQ(output.find("made"), std::string::npos) << output;
  }
  EXPECT_EQ(contents_under(users), before);
  EXPECT_EQ(contents_under(outside), outside_before);

  // The "file" maker's login: no account by a link, nor a record read
  // through one.
  File_Logins logins(server.get());
  EXPECT_EQ(logins.login("lnkin", "Alice-pass1"), "Account Invalid");
  EXPECT_EQ(logins.login("lnkout", "Outside-pass1"), "Account Invalid");
  EXPECT_FALSE(is_token(logins.login("carol", "Alice-pass1")));
  // The web login alike.
  ZQ_Ref<DRU_Page_View_Delegate> web((new DRU_Page_View_Delegate)->NEV_init_with_server(server.get()));
  ZQ_Ref<NEV_Server_Client_Record> record((new NEV_Server_Client_Record)->KOF_init());
  test_ready_web_server(server.get(), record.get(), users);
  std::string console;
  for (const auto &[name, password] : {std::pair<std::string, std::string>{"lnkin", "Alice-pass1"},
                                       {"lnkout", "Outside-pass1"},
                                       {"carol", "Alice-pass1"}}) {
    ZQP_clock_advance(10);
    const std::string page = test_serve_web_fields(
        web.get(), record.get(),
        {{"operation", "login"}, {"username", name}, {"password", password}, {"image_width", "1024"},
         {"image_height", "768"}, {"user_agent", "Mozilla/5.0 (X11; Linux x86_64)"}},
        &console);
    EXPECT_NE(page.find("Login Failed. Please use a valid account."), std::string::npos) << name << page.substr(0, 300);
  }
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  EXPECT_EQ(contents_under(users), before);
  EXPECT_EQ(contents_under(outside), outside_before);
  // Alice herself still logs in.
  ZQP_clock_advance(100);
  DRU_Login_Throttle::DRU_shared_throttle().DRU_reset();
  EXPECT_TRUE(is_token(logins.login("alice", "Alice-pass1")));
}

}  // namespace account_lock_test
