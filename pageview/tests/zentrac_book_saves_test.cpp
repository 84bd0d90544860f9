// Saves of a book through the real program's file requests, as two
// clients, a rename and a file-size limit meet them: two saves of one book
// at once leave the book wholly one of them, and a save answered "Pass" is
// the book on disk; a save replaces only the folder it read the book from;
// a write past the file-size limit fails the save and the program serves
// on; a staging folder a killed program left is gone after the restart.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_request.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace zentrac_book_saves_test {

namespace fs = std::filesystem;
using zentrac_browser::graphics_on_first_page;
using zentrac_browser::text_of;

using Fields = Test_Fields;

constexpr const char *k_user = "saver";
constexpr const char *k_password = "Saver-pass1";

// The files of a folder by relative path, with their bytes.
std::map<std::string, std::string> files_of(const fs::path &folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file()) files[it->path().lexically_relative(folder).string()] = text_of(it->path());
  return files;
}

std::vector<std::string> stagings_in(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".saving_") != std::string::npos)
      names.push_back(entry.path().filename().string());
  return names;
}

// The program on a run root of the test's own; `file_size_limit` (when
// not 0) is its limit on the size of a file it writes, with SIGXFSZ at its
// default, as a shell's `prlimit --fsize` starts it.
struct Save_Program {
  ZQ_Temporary_Folder home{"zentrac_book_saves"};
  fs::path data = fs::path(home.path()) / "data";
  fs::path account = zentrac_account_folder(data, k_user);
  std::string log;
  pid_t pid = -1;
  uint16_t port = 0;

  Save_Program() { zentrac_seed_run_root(data, {.user = k_user, .password = k_password, .file_requests = true}); }
  ~Save_Program() { stop(); }

  bool start(rlim_t file_size_limit = 0) {
    static int starts = 0;
    log = home.path() + "/out_" + std::to_string(++starts) + ".txt";
    const uint16_t base = zentrac_free_base_port();
    if (!base) return false;
    const std::string port_text = std::to_string(base), config = home.path() + "/config";
    std::vector<const char *> arguments{ZQ_ZENTRAC_PROGRAM, "--port", port_text.c_str(), nullptr};
    pid = fork();
    if (pid == 0) {
      setenv("HOME", home.path().c_str(), 1);
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      signal(SIGXFSZ, SIG_DFL);
      if (file_size_limit) {
        rlimit limit{file_size_limit, file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      }
      if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
      execv(ZQ_ZENTRAC_PROGRAM, const_cast<char *const *>(arguments.data()));
      _exit(127);
    }
    port = pid > 0 ? zentrac_wait_serving(pid, log) : 0;
    return port != 0;
  }

  // Whether the program still runs (not ended by a signal or otherwise).
  bool running() const {
    siginfo_t info{};
    return pid > 0 && waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }

  void kill_now() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  void stop() {
    if (pid > 0) zentrac_stop(pid, log);
    pid = -1;
  }

  std::string output() const { return text_of(log); }
};

// One client of the account: its own connection and session token.
struct Client {
  ZQ_Ref<KOT_Page_View_Server_Connection> connection{
      static_cast<KOT_Page_View_Server_Connection *>((new KOT_Page_View_Server_Connection)->KOF_init())};

  // One request of the fields; the reply text ("" when none came).
  std::string ask(const Fields &fields) {
    return test_ask(connection.get(), fields);
  }

  // Logs in to the program; whether a token came.
  bool log_in(uint16_t port) {
    connection->set_KOT_connection_type(KOT_CONNECTION_SOCKET_IPV4);
    connection->socket_address->KOF_copy_c_string(KOF_C_String{"127.0.0.1", 9});
    connection->socket_record.base_port = port;
    const std::string user = test_scrambled(k_user, true), secret = test_scrambled(k_password, false);
    connection->user_name->KOF_copy_c_string(KOF_C_String{user.data(), uint32_t(user.size())});
    connection->password->KOF_copy_c_string(KOF_C_String{secret.data(), uint32_t(secret.size())});
    connection->KOT_open_connection();
    const std::string token = ask({{"operation", "login"}});
    connection->token->KOF_copy_c_string(KOF_C_String{token.data(), uint32_t(token.size())});
    return token.size() == 32;
  }

  std::string save_command(const std::string &book, const char *command) {
    return ask({{"operation", "file"}, {"command", command}, {"document_name", book}});
  }

  // Writes every file of `from` into the book (inside a save: into its
  // staging); the replies, one per file.
  std::vector<std::string> write_book(const std::string &book, const fs::path &from) {
    std::vector<std::string> replies;
    for (const auto &[path, bytes] : files_of(from))
      replies.push_back(ask({{"operation", "write"}, {"document_name", book}, {"path", path}, {"bytes", bytes}}));
    return replies;
  }
};

bool all_pass(const std::vector<std::string> &replies) {
  for (const std::string &reply : replies)
    if (reply != "Pass") return false;
  return !replies.empty();
}

TEST(Zentrac_Book_Saves, TwoSavesOfOneBookAtOnceLeaveItWhollyOneOfThemAndEveryPassIsTrue) {
  Save_Program program;
  const fs::path book = program.account / "Sample.zqibook";
  const fs::path variant_a = fs::path(program.home.path()) / "a.zqibook", variant_b = fs::path(program.home.path()) / "b.zqibook";
  ASSERT_TRUE(test_write_sample_book(book));
  ASSERT_TRUE(test_write_book_with_text_field(fs::path(program.home.path()) / "scratch.zqibook", variant_a));
  ASSERT_TRUE(test_write_sample_book(variant_b));
  { std::ofstream(variant_b / "only_in_b.txt") << "b"; }
  const size_t graphics_a = graphics_on_first_page(variant_a);
  ASSERT_NE(graphics_a, graphics_on_first_page(book));
  ASSERT_TRUE(program.start()) << program.output();
  Client a, b;
  ASSERT_TRUE(a.log_in(program.port)) << program.output();
  ASSERT_TRUE(b.log_in(program.port)) << program.output();

  // The two saves' requests interleaved: each begins, each writes its
  // book, each commits.
  const std::string a_begin = a.save_command("Sample", "beginsave");
  const std::string b_begin = b.save_command("Sample", "beginsave");
  const std::vector<std::string> a_writes = a.write_book("Sample", variant_a);
  const std::vector<std::string> b_writes = b.write_book("Sample", variant_b);
  const std::string a_commit = a.save_command("Sample", "commitsave");
  const std::string b_commit = b.save_command("Sample", "commitsave");
  const std::string said = "A: " + a_begin + " / " + a_commit + "; B: " + b_begin + " / " + b_commit;

  EXPECT_EQ(a_begin, "Pass");
  EXPECT_EQ(b_begin, "Fail: Another save of the book is under way.");
  EXPECT_TRUE(all_pass(a_writes)) << said;
  for (const std::string &reply : b_writes) EXPECT_NE(reply, "Pass") << said;
  // Every "Pass" is the book on disk: A's book whole, none of B's.
  EXPECT_EQ(a_commit, "Pass") << said;
  EXPECT_NE(b_commit, "Pass") << said;
  for (const auto &[path, bytes] : files_of(variant_a)) EXPECT_EQ(text_of(book / path), bytes) << path;
  EXPECT_FALSE(fs::exists(book / "only_in_b.txt"));
  EXPECT_EQ(graphics_on_first_page(book), graphics_a);
  EXPECT_EQ(stagings_in(program.account), std::vector<std::string>{});
  // The book is free again: B's next save writes it.
  EXPECT_EQ(b.save_command("Sample", "beginsave"), "Pass");
  EXPECT_TRUE(all_pass(b.write_book("Sample", variant_b)));
  EXPECT_EQ(b.save_command("Sample", "commitsave"), "Pass");
  EXPECT_EQ(text_of(book / "only_in_b.txt"), "b");
  EXPECT_TRUE(program.running());
}

// A book put at the name while a save runs is never replaced by it: the
// save fails saying why, and the book there is whole.
TEST(Zentrac_Book_Saves, ABookRenamedOntoTheNameDuringASaveStaysAndTheSaveIsRefused) {
  struct Case {
    const char *label;
    bool book_there;  // the saved book exists when its save begins
    const char *reason;
  };
  const Case cases[] = {
      {"the book moved away and another renamed onto its name", true, "was replaced while it was being saved"},
      {"a new book's name taken by a rename", false, "was made while it was being saved"},
  };
  Save_Program program;
  const fs::path saved = fs::path(program.home.path()) / "saved.zqibook";
  ASSERT_TRUE(test_write_book_with_text_field(fs::path(program.home.path()) / "scratch.zqibook", saved));
  ASSERT_TRUE(program.start()) << program.output();
  Client saver, other;
  ASSERT_TRUE(saver.log_in(program.port)) << program.output();
  ASSERT_TRUE(other.log_in(program.port)) << program.output();
  int round = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = "Book" + std::to_string(++round), other_name = "Other" + std::to_string(round);
    const fs::path book = program.account / (name + ".zqibook"), other_book = program.account / (other_name + ".zqibook");
    if (c.book_there) {
      ASSERT_TRUE(test_write_sample_book(book));
    }
    ASSERT_TRUE(test_write_sample_book(other_book));
    { std::ofstream(other_book / "other.txt") << "the other book"; }
    const auto other_files = files_of(other_book);
    const auto first_files = files_of(book);

    EXPECT_EQ(saver.save_command(name, "beginsave"), "Pass");
    if (c.book_there) {
      EXPECT_EQ(other.ask({{"operation", "rename"}, {"document_name", name}, {"new_document_name", "Moved" + name}}),
                "Pass");
    }
    EXPECT_EQ(other.ask({{"operation", "rename"}, {"document_name", other_name}, {"new_document_name", name}}), "Pass");
    EXPECT_TRUE(all_pass(saver.write_book(name, saved)));
    const std::string commit = saver.save_command(name, "commitsave");
    EXPECT_EQ(commit.rfind("Fail: ", 0), 0u) << commit;
    EXPECT_NE(commit.find(c.reason), std::string::npos) << commit;
    EXPECT_EQ(files_of(book), other_files);
    if (c.book_there) {
      EXPECT_EQ(files_of(program.account / ("Moved" + name + ".zqibook")), first_files);
    }
    EXPECT_EQ(stagings_in(program.account), std::vector<std::string>{});
  }
}

// A file-size limit below a book's size fails the save's copy with the
// file system's reason, and the program serves on; a staging folder a
// killed program left is removed when it starts again.
TEST(Zentrac_Book_Saves, AFileSizeLimitFailsTheSaveAndAKilledSavesStagingGoesAtTheNextStart) {
  Save_Program program;
  const fs::path big = program.account / "Big.zqibook", small = program.account / "Small.zqibook";
  ASSERT_TRUE(test_write_sample_book(big));
  ASSERT_TRUE(test_write_sample_book(small));
  { std::ofstream(big / "recording.bin", std::ios::binary) << std::string(1200000, 'r'); }
  const auto big_files = files_of(big);
  ASSERT_TRUE(program.start(1000000)) << program.output();
  Client client;
  ASSERT_TRUE(client.log_in(program.port)) << program.output();
  const std::string refused = client.save_command("Big", "beginsave");
  EXPECT_EQ(refused.rfind("Fail: ", 0), 0u) << refused;
  EXPECT_NE(refused.find("File too large"), std::string::npos) << refused;
  EXPECT_TRUE(program.running()) << program.output();
  EXPECT_EQ(files_of(big), big_files);
  EXPECT_EQ(stagings_in(program.account), std::vector<std::string>{});
  // The program serves on, and the next save of a book that fits writes.
  EXPECT_EQ(client.save_command("Small", "beginsave"), "Pass");
  EXPECT_EQ(client.ask({{"operation", "write"}, {"document_name", "Small"}, {"path", "note.txt"}, {"bytes", "n"}}),
            "Pass");
  EXPECT_EQ(client.save_command("Small", "commitsave"), "Pass");
  EXPECT_EQ(text_of(small / "note.txt"), "n");

  // A save killed between its start and its commit.
  EXPECT_EQ(client.save_command("Small", "beginsave"), "Pass");
  EXPECT_EQ(stagings_in(program.account).size(), 1u);
  program.kill_now();
  ASSERT_TRUE(program.start()) << program.output();
  EXPECT_EQ(stagings_in(program.account), std::vector<std::string>{}) << program.output();
  EXPECT_EQ(text_of(small / "note.txt"), "n");
}

}  // namespace zentrac_book_saves_test
