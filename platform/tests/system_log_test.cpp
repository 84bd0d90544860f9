#include "platform/log/zqp_system_log.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::vector<std::string> captured;
void capture(const char *line) { captured.emplace_back(line); }

// What one line written to the system log puts on standard error.
std::string standard_error_of(const char *line) {
  testing::internal::CaptureStderr();
  ZQP_system_log(line);
  return testing::internal::GetCapturedStderr();
}
}  // namespace

TEST(SystemLog, LinesGoToTheInstalledSinkUntilItIsRemoved) {
  captured.clear();
  ZQP_set_system_log_sink(capture);
  ZQP_system_log("first line");
  ZQP_system_log("second line");
  ZQP_set_system_log_sink(nullptr);
  ZQP_system_log("to syslog, not captured");
  EXPECT_EQ(captured, (std::vector<std::string>{"first line", "second line"}));
}

// Without a system log socket the lines go to standard error, one line
// each, with the program's name and control characters escaped; with one,
// nothing goes there; a sink takes them before either.
TEST(SystemLog, WithoutASystemLogSocketLinesGoToStandardError) {
  ZQ_Temporary_Folder folder("zqp_system_log");
  const std::string program = program_invocation_short_name;
  ZQP_set_system_log_socket(folder.file("no-log").c_str());
  EXPECT_EQ(ZQP_system_log_is_present(), 0);
  struct Case {
    const char *line, *written;
  } cases[] = {
      {"plain words", "plain words"},
      {"two\nlines\r", "two\\nlines\\r"},
      {"\x1b[31mred\x7f\tand a \\", "\\x1b[31mred\\x7f\\tand a \\\\"},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(standard_error_of(c.line), program + ": " + c.written + "\n") << c.line;

  captured.clear();
  ZQP_set_system_log_sink(capture);
  EXPECT_EQ(standard_error_of("to the sink"), "");
  ZQP_set_system_log_sink(nullptr);
  EXPECT_EQ(captured, (std::vector<std::string>{"to the sink"}));

  // A plain file where the socket goes is no system log either.
  const std::string plain = folder.file("plain");
  FILE *file = std::fopen(plain.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  ZQP_set_system_log_socket(plain.c_str());
  EXPECT_EQ(standard_error_of("still here"), program + ": still here\n");

  // A socket there: the line goes to the system log, not to standard error.
  const std::string socket_path = folder.file("log");
  const int listener = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0) << std::strerror(errno);
  ZQP_set_system_log_socket(socket_path.c_str());
  EXPECT_EQ(ZQP_system_log_is_present(), 1);
  EXPECT_EQ(standard_error_of("to the system log"), "");
  close(listener);
  ZQP_set_system_log_socket(nullptr);
}
