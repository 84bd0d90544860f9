// What the benches that send one chart request to the running program share:
// a run root whose defaults raise the direct body limit, the program started
// on a free loopback port, the request timed from connect to the last reply
// byte beside gnuplot running its script (best of 3 each), and the reply
// checked for a PNG and saved beside gnuplot's image.
#pragma once

#include "page_bench_runner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace program_chart_bench {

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

inline int connect_to(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

// The whole reply to the request (the connection closes after one).
inline std::string exchange(uint16_t port, const std::string &request) {
  const int fd = connect_to(port);
  if (fd < 0) return {};
  for (size_t sent = 0; sent < request.size();) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += size_t(n);
  }
  std::string reply;
  char buffer[65536];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, size_t(n));
  close(fd);
  return reply;
}

// A fresh run root (from a mkdtemp pattern such as
// "/tmp/zq_line_chart_bench_XXXXXX") whose user defaults take a direct body
// of up to 16 MB; empty when it cannot be made.
inline std::string make_run_root(std::string pattern) {
  if (!mkdtemp(pattern.data())) return {};
  std::filesystem::create_directories(pattern + "/Configuration/Quorvel");
  std::ofstream(pattern + "/Configuration/Quorvel/Zentrac.defaults")
      << "# Quorvel defaults: one key a line, each value in GVariant text form\n\n[Defaults]\n"
      << "DRU_direct_body_limit=16777216\n";
  return pattern;
}

// The direct request of the body (its fields, newline-ended).
inline std::string direct_request(const std::string &body) {
  return "POST /direct HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// Starts the program in the run root, sends the request three times beside
// gnuplot's script, stops the program, saves the PNG as zentrac.png and
// prints the figures under the name; 0 when the replies were PNG images.
inline int run(const std::string &root, const std::string &request, const std::string &script,
               const char *name) {
  const uint16_t port = free_port();
  const std::string log = root + "/out.txt";
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
    const std::string port_text = std::to_string(port);
    execl(ZQ_BENCH_ZENTRAC, ZQ_BENCH_ZENTRAC, "--port", port_text.c_str(), "--run-root", root.c_str(),
          static_cast<char *>(nullptr));
    _exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int fd; (fd = connect_to(port)) < 0 && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  page_bench::Figures figures;
  std::string reply;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    reply = exchange(port, request);
    figures.ours = std::min(figures.ours, page_bench::seconds_since(start));
    const double gnuplot = page_bench::run_gnuplot(script);
    if (gnuplot >= 0) figures.peer = std::min(figures.peer, gnuplot);
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  // The body follows the head's blank line.
  size_t body_at = reply.find("\r\n\r\n");
  if (body_at != std::string::npos) body_at += 4;
  else if ((body_at = reply.find("\n\n")) != std::string::npos) body_at += 2;
  const bool png = body_at != std::string::npos && reply.rfind("HTTP/1.1 200", 0) == 0 &&
                   reply.find("image/png") < body_at && reply.compare(body_at + 1, 3, "PNG") == 0;
  std::ofstream(root + "/zentrac.png", std::ios::binary)
      << (body_at == std::string::npos ? std::string() : reply.substr(body_at));
  if (!png) {
    printf("  no PNG reply (%zu bytes: %.40s); see %s\n", reply.size(), reply.c_str(), log.c_str());
    return 1;
  }
  printf("  reply %zu bytes; images in %s\n", reply.size() - body_at, root.c_str());
  if (figures.peer >= 1e30)
    printf("  Zentrac %s request %.3f s   gnuplot pngcairo not run\n", name, figures.ours);
  else
    printf("  Zentrac %s request %.3f s   gnuplot pngcairo %.3f s   ratio %.2f (goal <= 1.0)\n", name,
           figures.ours, figures.peer, figures.ours / figures.peer);
  return 0;
}

}  // namespace program_chart_bench
