// The real program answers chart requests: Zentrac started on a free
// loopback port in a run root of the test's own; libcurl sends line chart
// requests to the direct endpoint and reads PNG images of the asked size
// whose pixels depend on the data. The line chart drawn from the installed
// template book matches the reference image within tolerance, and the
// chart without its series does not.
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"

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

uint16_t free_port() {
  int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  uint16_t port = 0;
  if (bind(probe, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr *>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  close(probe);
  return port;
}

bool port_answers(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool answered = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

struct Reply {
  long status = 0;
  std::string content_type, body;
};

size_t collect(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

Reply fetch(const std::string &url) {
  Reply reply;
  CURL *curl = curl_easy_init();
  if (!curl) return reply;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    char *type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    if (type) reply.content_type = type;
  }
  curl_easy_cleanup(curl);
  return reply;
}

uint32_t big_endian(const std::string &bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
         uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// Pixels where either image is painted and a channel differs by more
// than 64; -1 when an image does not decode or the sizes differ.
long differing_pixels(const std::string &png, const std::string &reference_png) {
  ZQP_Bitmap got, reference;
  if (!ZQP_image_read(reinterpret_cast<const uint8_t *>(png.data()), png.size(), ZQP_IMAGE_PNG, &got) ||
      !ZQP_image_read(reinterpret_cast<const uint8_t *>(reference_png.data()), reference_png.size(), ZQP_IMAGE_PNG,
                      &reference) ||
      got.width != reference.width || got.height != reference.height || got.pixels.size() != reference.pixels.size())
    return -1;
  long bad = 0;
  for (size_t i = 0; i + 3 < got.pixels.size(); i += 4) {
    if (got.pixels[i + 3] <= 128 && reference.pixels[i + 3] <= 128) continue;
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(got.pixels[i + k]) - int(reference.pixels[i + k])) > 64) {
        ++bad;
        break;
      }
  }
  return bad;
}

TEST(Zentrac_Chart, LineChartRequestsAnswerPngImagesOfTheirData) {
  ZQ_Temporary_Folder run_root{"zentrac_chart_run"};
  const uint16_t port = free_port();
  ASSERT_NE(port, 0);
  const std::string log = run_root.path() + "/out.txt";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
    const std::string port_text = std::to_string(port);
    execl(ZQ_ZENTRAC_PROGRAM, ZQ_ZENTRAC_PROGRAM, "--port", port_text.c_str(), "--run-root", run_root.path().c_str(),
          static_cast<char *>(nullptr));
    _exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!port_answers(port) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/direct?1&d&chart&1&640,480&chart_type=line";
  const Reply rising = fetch(base + "&title=Sales&data_1=0%201%201%204%202%209");
  const Reply falling = fetch(base + "&title=Sales&data_1=0%209%201%204%202%201");
  const Reply empty = fetch(base + "&title=Sales");
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);

  ASSERT_EQ(rising.status, 200);
  EXPECT_EQ(rising.content_type, "image/png");
  ASSERT_GT(rising.body.size(), 24u);
  EXPECT_EQ(rising.body.substr(1, 3), "PNG");
  EXPECT_EQ(big_endian(rising.body, 16), 640u);
  EXPECT_EQ(big_endian(rising.body, 20), 480u);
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
  const long same = differing_pixels(rising.body, reference);
  ASSERT_GE(same, 0);
  EXPECT_LT(same, allowed);
  EXPECT_GT(differing_pixels(falling.body, reference), allowed);
  EXPECT_GT(differing_pixels(empty.body, reference), allowed);
  printf("line chart: %ld pixels differ from the reference, other data %ld, no series %ld (fewer than %ld allowed)\n",
         same, differing_pixels(falling.body, reference), differing_pixels(empty.body, reference), allowed);
}

}  // namespace zentrac_chart_test
