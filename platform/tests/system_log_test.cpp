#include "platform/log/zqp_system_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> captured;
void capture(const char *line) { captured.emplace_back(line); }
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
