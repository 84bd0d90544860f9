// The program's command line as the main reads it: options with their
// values in both spellings, books and plain words kept in order, "--"
// ending the options, and the usage faults that make the program exit 2.
#include "app/ex_command_line.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace command_line_test {

// The words are taken by value, so putting the program's name in front changes a copy and leaves
// the caller's table as it was. The array handed to the parser ends without the null pointer that
// closes main's own argv, so the count is its one bound.
EX_Command_Line read_line(std::vector<const char *> words) {
  words.insert(words.begin(), "/opt/q/bin/Zentrac");
  return EX_parse_command_line(int(words.size()), words.data());
}

TEST(CommandLine, OptionsBooksAndFaults) {
  struct Case {
    std::vector<const char *> words;
    // A port of 0 means that none was given. It cannot be mistaken for a given port, because the
    // row with "--port", "0" expects a fault.
    uint32_t port;
    std::string run_root;
    bool help, version, verbose;
    std::vector<std::string> rest;  // after the program's name
    std::string error;
  } cases[] = {
      {{}, 0, "", false, false, false, {}, ""},
      {{"--help"}, 0, "", true, false, false, {}, ""},
      {{"-h"}, 0, "", true, false, false, {}, ""},
      {{"--version"}, 0, "", false, true, false, {}, ""},
      {{"--verbose", "a.zqibook"}, 0, "", false, false, true, {"a.zqibook"}, ""},
      {{"--port", "9900", "b"}, 9900, "", false, false, false, {"b"}, ""},
      {{"--port=65535"}, 65535, "", false, false, false, {}, ""},
      {{"--run-root", "/tmp/r", "ZQ_agent_type"}, 0, "/tmp/r", false, false, false, {"ZQ_agent_type"}, ""},
      {{"--run-root=rel"}, 0, "rel", false, false, false, {}, ""},
      {{"x", "--", "--port", "-"}, 0, "", false, false, false, {"x", "--port", "-"}, ""},
      {{"--bogus"}, 0, "", false, false, false, {}, "unknown option: --bogus"},
      {{"-x"}, 0, "", false, false, false, {}, "unknown option: -x"},
      {{"--port"}, 0, "", false, false, false, {}, "the option --port needs a value"},
      {{"--port", "0"}, 0, "", false, false, false, {}, "the port must be a number from 1 to 65535: 0"},
      {{"--port", "65536"}, 0, "", false, false, false, {}, "the port must be a number from 1 to 65535: 65536"},
      {{"--port", "12a"}, 0, "", false, false, false, {}, "the port must be a number from 1 to 65535: 12a"},
      {{"--port", "-1"}, 0, "", false, false, false, {}, "the port must be a number from 1 to 65535: -1"},
      {{"--run-root="}, 0, "", false, false, false, {}, "the run root must name a folder"},
      {{"--help=yes"}, 0, "", false, false, false, {}, "the option --help takes no value"},
  };
  for (const Case &c : cases) {
    const EX_Command_Line line = read_line(c.words);
    const std::string said = c.words.empty() ? "(none)" : c.words[0];
    EXPECT_EQ(line.error, c.error) << said;
    // After a fault the message is the whole result, so the zeros and empty strings in the fault
    // rows are fillers that are not compared.
    if (!c.error.empty()) continue;
    EXPECT_EQ(line.port, c.port) << said;
    EXPECT_EQ(line.run_root, c.run_root) << said;
    EXPECT_EQ(line.help, c.help) << said;
    EXPECT_EQ(line.version, c.version) << said;
    EXPECT_EQ(line.verbose, c.verbose) << said;
    // This must be an ASSERT: on an empty list both arguments[0] and begin() + 1 below would be
    // out of range.
    ASSERT_FALSE(line.arguments.empty());
    EXPECT_EQ(line.arguments[0], "/opt/q/bin/Zentrac");
    // The program's name is skipped and what is left must match in order. For "x", "--", "--port",
    // "-" that is "x", "--port", "-": the "--" itself is dropped, and the words after it stay
    // plain even when they look like options.
    EXPECT_EQ(std::vector<std::string>(line.arguments.begin() + 1, line.arguments.end()), c.rest) << said;
  }
}

TEST(CommandLine, AccountOptions) {
  struct Case {
    std::vector<const char *> words;
    // One of the EX_ACCOUNT_ values in rows that succeed; the 0 in the fault rows is not compared.
    uint32_t action;
    std::string name, password_file, error;
  } cases[] = {
      {{"--add-account", "ada"}, EX_ACCOUNT_ADD, "ada", "", ""},
      {{"--add-account=ada", "--password-file", "/p"}, EX_ACCOUNT_ADD, "ada", "/p", ""},
      {{"--password-file=/p", "--add-account", "ada"}, EX_ACCOUNT_ADD, "ada", "/p", ""},
      {{"--remove-account", "ada"}, EX_ACCOUNT_REMOVE, "ada", "", ""},
      {{"--disable-account", "ada"}, EX_ACCOUNT_DISABLE, "ada", "", ""},
      {{"--enable-account", "ada"}, EX_ACCOUNT_ENABLE, "ada", "", ""},
      {{"--add-account"}, 0, "", "", "the option --add-account needs a value"},
      {{"--add-account="}, 0, "", "", "the option --add-account needs an account name"},
      {{"--add-account", "a", "--remove-account", "b"}, 0, "", "", "only one account option at a time"},
      {{"--remove-account", "a", "--password-file", "/p"}, 0, "", "", "--password-file goes with --add-account"},
      {{"--password-file", "/p"}, 0, "", "", "--password-file goes with --add-account"},
      // The password itself has no option: it never stands on a command line.
      {{"--add-account", "a", "--password", "secret"}, 0, "", "", "unknown option: --password"},
  };
  for (const Case &c : cases) {
    const EX_Command_Line line = read_line(c.words);
    EXPECT_EQ(line.error, c.error) << c.words[0];
    // What the parser leaves in the account fields after a fault is not fixed by this test, so new
    // fault rows may leave them blank.
    if (!c.error.empty()) continue;
    EXPECT_EQ(line.account_action, c.action) << c.words[0];
    EXPECT_EQ(line.account_name, c.name) << c.words[0];
    EXPECT_EQ(line.password_file, c.password_file) << c.words[0];
  }
}

TEST(CommandLine, AccountPasswordFromAFileOrStandardInput) {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/command_line_password_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/password";
  struct Case {
    const char *what;
    std::string contents;
    bool from_file;
    // The expected return value. It also decides whether an error text is expected, since a read
    // that fails must say why and one that succeeds must leave the text empty.
    bool read;
    std::string password;
  } cases[] = {
      {"a file with a line end", "s3cret pass\n", true, true, "s3cret pass"},
      {"a file with CR LF", "s3cret\r\n", true, true, "s3cret"},
      {"a file without a line end", "s3cret", true, true, "s3cret"},
      {"only the last line end goes", "a\n\n", true, true, "a\n"},
      {"an empty file", "", true, false, ""},
      {"a file of one line end", "\n", true, false, ""},
      {"a file past the limit", std::string(2000, 'p'), true, false, ""},
      {"the first line of the input", "from input\nsecond\n", false, true, "from input"},
      {"an empty input", "", false, false, ""},
  };
  for (const Case &c : cases) {
    // The password starts out filled so that the failing rows, which expect "", show that a
    // refused read empties it instead of leaving an earlier value behind.
    std::string password = "left over", error;
    // The file rows get an input too, but an empty one, so reading it in place of the file would
    // give no password and fail the rows that expect one.
    FILE *input = tmpfile();
    ASSERT_NE(input, nullptr);
    if (c.from_file) {
      // Opening with "wb" cuts the file to nothing first, so the text of the row before cannot
      // show through a shorter one.
      FILE *out = fopen(file.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      fwrite(c.contents.data(), 1, c.contents.size(), out);
      fclose(out);
    } else {
      fwrite(c.contents.data(), 1, c.contents.size(), input);
      // After the write the position is at the end of the data; without going back to the start
      // the read would find nothing.
      rewind(input);
    }
    // An empty path selects the input stream. Of "from input\nsecond\n" just the first line is the
    // password, while the file row "a\n\n" loses one line end and keeps "a\n".
    EXPECT_EQ(EX_read_account_password(c.from_file ? file : "", input, "ada", &password, &error), c.read) << c.what;
    EXPECT_EQ(password, c.password) << c.what;
    EXPECT_EQ(error.empty(), c.read) << c.what << ": " << error;
    fclose(input);
  }
  std::string password, error;
  // On Linux a folder can be opened for reading and it is the read that fails, so a check of the
  // open alone would not catch this case.
  EXPECT_FALSE(EX_read_account_password(folder, nullptr, "ada", &password, &error)) << "a folder is no password file";
  // The file has to go first, because rmdir removes only an empty folder.
  unlink(file.c_str());
  rmdir(folder);
}

TEST(CommandLine, UsageAndVersionTexts) {
  const std::string usage = EX_usage_text("Zentrac");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(usage.rfind("Usage: Zentrac [options] [book ...]\n", 0), 0u);
  for (const char *option : {"--port N", "--run-root DIR", "--verbose", "--help", "--version", "SIGHUP",
                             "--add-account NAME", "--password-file FILE", "--remove-account NAME",
                             "--disable-account NAME", "--enable-account NAME"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  // Just the name and the space are fixed, so a new version number does not break the test.
  EXPECT_EQ(EX_version_text().rfind("Zentrac ", 0), 0u);
}

// One program per run root: the lock of the application's folder is taken
// once; a second taker (another open of the file, as another process makes)
// is refused with the holder's process number, and the lock is free again
// once the holder's descriptor is closed.
TEST(CommandLine, RunRootLock) {
  ZQ_Temporary_Folder root("zq_run_root_lock");
  const std::string folder = root.file("Quorvel");
  std::string error;
  const int held = EX_lock_run_root(folder, &error);
  ASSERT_GE(held, 0) << error;
  std::string holder;
  std::getline(std::ifstream(folder + "/" + EX_RUN_ROOT_LOCK_FILE), holder);
  EXPECT_EQ(holder, std::to_string(getpid()));
  error.clear();
  // The second attempt comes from the same process and must still be refused, so the lock has to
  // belong to the open file. A POSIX record lock taken with fcntl belongs to the process and would
  // be granted again here.
  EXPECT_EQ(EX_lock_run_root(folder, &error), EX_RUN_ROOT_IN_USE);
  EXPECT_NE(error.find("is in use by another Zentrac (process " + std::to_string(getpid()) + ")"), std::string::npos)
      << error;
  close(held);
  error.clear();
  const int again = EX_lock_run_root(folder, &error);
  EXPECT_GE(again, 0) << error;
  if (again >= 0) close(again);
  // A folder that cannot be made is no lock, and says why.
  std::ofstream(root.file("plain")) << "x";
  error.clear();
  // "plain" is an ordinary file, so no folder can be made beneath it. The result differs from the
  // one for a lock that is held, which lets a caller tell the two apart.
  EXPECT_EQ(EX_lock_run_root(root.file("plain") + "/Quorvel", &error), EX_RUN_ROOT_NOT_LOCKED);
  EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
}

}  // namespace command_line_test
