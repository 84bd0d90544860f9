// What the tests that send chart requests to the real program share: the
// program started on a free loopback port and the port it serves on, a GET
// through libcurl with its status, content type and body, and a per-pixel
// comparison of two PNG images.
#pragma once

#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace zentrac_chart_fetch {

inline uint16_t free_port() {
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

// Starts the program with the run root (its output, both streams, in
// `log`) on a port that was free when picked, and answers the IPv4 port it
// serves on, read from the line it prints once it listens: another program
// may take the picked port before the program binds it, and the program
// then serves on its next channel and says so there. 0 when it ended or did
// not serve within the wait; `pid` is set either way (-1 when no process
// was made).
inline uint16_t start_program(const std::string &run_root, const std::string &log, pid_t *pid, int seconds = 120) {
  *pid = -1;
  const uint16_t port = free_port();
  if (!port) return 0;
  *pid = fork();
  if (*pid < 0) return 0;
  if (*pid == 0) {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
    const std::string port_text = std::to_string(port);
    execl(ZQ_ZENTRAC_PROGRAM, ZQ_ZENTRAC_PROGRAM, "--port", port_text.c_str(), "--run-root", run_root.c_str(),
          static_cast<char *>(nullptr));
    _exit(127);
  }
  static const std::string serving = "Serving Zentrac on http://127.0.0.1:";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = output.find(serving);
    if (at != std::string::npos && output.find('\n', at) != std::string::npos)
      return uint16_t(std::strtoul(output.c_str() + at + serving.size(), nullptr, 10));
    siginfo_t info{};
    if (waitid(P_PID, id_t(*pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == *pid) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// Ends a program start_program made (nothing for no process).
inline void stop_program(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The program started as start_program starts it, and stopped again when
// it does not serve: a failure that says so, or the port it serves on.
inline ::testing::AssertionResult start_serving(const std::string &run_root, const std::string &log, pid_t *pid,
                                                uint16_t *port) {
  *port = start_program(run_root, log, pid);
  if (*port) return ::testing::AssertionSuccess();
  stop_program(*pid);
  return ::testing::AssertionFailure() << "the program does not serve";
}

struct Reply {
  long status = 0;
  std::string content_type, body;
};

inline size_t collect(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

inline Reply fetch(const std::string &url, long timeout_seconds = 20) {
  Reply reply;
  CURL *curl = curl_easy_init();
  if (!curl) return reply;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout_seconds);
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

inline uint32_t big_endian(const std::string &bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
         uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// Pixels where either image is painted and a channel differs by more
// than 64; -1 when an image does not decode or the sizes differ.
inline long differing_pixels(const std::string &png, const std::string &reference_png) {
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

}  // namespace zentrac_chart_fetch
