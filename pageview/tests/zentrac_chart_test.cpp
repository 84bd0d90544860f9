// The real program answers chart requests: Zentrac started on a free
// loopback port in a run root of the test's own; libcurl sends line chart
// requests to the direct endpoint and reads PNG images of the asked size
// whose pixels depend on the data. The line chart drawn from the installed
// template book matches the reference image within tolerance, and the
// chart without its series does not.
#include "foundation/tests/support/zq_test_support.h"
#include "zentrac_chart_fetch.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace zentrac_chart_test {

TEST(Zentrac_Chart, LineChartRequestsAnswerPngImagesOfTheirData) {
  ZQ_Temporary_Folder run_root{"zentrac_chart_run"};
  const std::string log = run_root.path() + "/out.txt";
  pid_t pid = -1;
  uint16_t port = 0;
  ASSERT_TRUE(zentrac_chart_fetch::start_serving(run_root.path(), log, &pid, &port));
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/direct?1&d&chart&1&640,480&chart_type=line";
  using zentrac_chart_fetch::fetch;
  const zentrac_chart_fetch::Reply rising = fetch(base + "&title=Sales&data_1=0%201%201%204%202%209");
  const zentrac_chart_fetch::Reply falling = fetch(base + "&title=Sales&data_1=0%209%201%204%202%201");
  const zentrac_chart_fetch::Reply empty = fetch(base + "&title=Sales");
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);

  ASSERT_EQ(rising.status, 200);
  EXPECT_EQ(rising.content_type, "image/png");
  ASSERT_GT(rising.body.size(), 24u);
  EXPECT_EQ(rising.body.substr(1, 3), "PNG");
  EXPECT_EQ(zentrac_chart_fetch::big_endian(rising.body, 16), 640u);
  EXPECT_EQ(zentrac_chart_fetch::big_endian(rising.body, 20), 480u);
  // The series is drawn: other data, or none, gives another image.
  ASSERT_EQ(falling.status, 200);
  ASSERT_EQ(empty.status, 200);
  EXPECT_NE(rising.body, falling.body);
  EXPECT_NE(rising.body, empty.body);
  // Against the reference: the chart within 1 in 500 pixels; the chart of
  // other data, and the one without the series, well beyond it.
  std::ifstream in(ZQ_LINE_CHART_REFERENCE, std::ios::binary);
  const std::string reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long allowed = 640 * 480 / 500;
  const long same = zentrac_chart_fetch::differing_pixels(rising.body, reference);
  ASSERT_GE(same, 0);
  EXPECT_LT(same, allowed);
  const long other_data = zentrac_chart_fetch::differing_pixels(falling.body, reference);
  const long no_series = zentrac_chart_fetch::differing_pixels(empty.body, reference);
  EXPECT_GT(other_data, allowed);
  EXPECT_GT(no_series, allowed);
  printf("line chart: %ld pixels differ from the reference, other data %ld, no series %ld (fewer than %ld allowed)\n",
         same, other_data, no_series, allowed);
}

}  // namespace zentrac_chart_test
