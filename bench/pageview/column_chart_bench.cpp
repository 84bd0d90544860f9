// A column chart of 10,000 values sent as one chart request
// ("chart_type=4", title and axis titles, 800 x 600) to the running program
// over loopback and answered as a PNG, beside gnuplot's pngcairo terminal
// drawing the same values "with boxes" with axes and title, measured in the
// same run (best of 3 each, the request timed from connect to the last
// reply byte; goal: at most 1.0 times gnuplot).
//   build-bench/bench/Quorvel_column_chart_bench
// The program runs in a run root of the bench's own on a free port, its
// direct body limit raised for the request. gnuplot comes from Debian's
// gnuplot-nox (scripts/install-bench-deps.sh).
#include "page_bench_runner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int k_values = 10000;

int column_value(int i) {
  const double t = 2 * 3.14159265358979323846 * i / k_values;
  return int(std::lround(500 + 300 * std::sin(3 * t) + 100 * std::cos(17 * t)));
}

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

int connect_to(uint16_t port) {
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
std::string exchange(uint16_t port, const std::string &request) {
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

}  // namespace

int main() {
  char pattern[] = "/tmp/zq_column_chart_bench_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string root = pattern;
  // The program's user defaults: a direct body of up to 16 MB.
  std::filesystem::create_directories(root + "/Configuration/Quorvel");
  std::ofstream(root + "/Configuration/Quorvel/Zentrac.defaults")
      << "# Quorvel defaults: one key a line, each value in GVariant text form\n\n[Defaults]\n"
      << "DRU_direct_body_limit=16777216\n";

  // The request body and gnuplot's data file and script.
  std::string body = "1&d&chart&1&800,600&chart_type=4&string_encoding_type=1&title=Ten+thousand+values"
                     "&x_title=Sample&y_title=Value&data_values=";
  std::ofstream data(root + "/values.dat");
  for (int i = 0; i < k_values; ++i) {
    if (i) body += '+';
    body += std::to_string(column_value(i));
    data << i + 1 << ' ' << column_value(i) << '\n';
  }
  data.close();
  body += '\n';
  const std::string request = "POST /direct HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  std::ofstream script(root + "/values.gp");
  script << "set terminal pngcairo size 800,600\nset output '" << root << "/gnuplot.png'\n"
         << "set title 'Ten thousand values'\nset xlabel 'Sample'\nset ylabel 'Value'\nset grid\nunset key\n"
         << "set style fill solid\nset boxwidth 0.5\n"
         << "plot '" << root << "/values.dat' using 1:2 with boxes lc rgb '#f80004'\n";
  script.close();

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

  printf("a column chart of %d values as an 800x600 PNG (request %zu bytes)\n", k_values, request.size());
  page_bench::Figures figures;
  std::string reply;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    reply = exchange(port, request);
    figures.ours = std::min(figures.ours, page_bench::seconds_since(start));
    const double gnuplot = page_bench::run_gnuplot(root + "/values.gp");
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
    printf("  Zentrac column chart request %.3f s   gnuplot pngcairo not run\n", figures.ours);
  else
    printf("  Zentrac column chart request %.3f s   gnuplot pngcairo %.3f s   ratio %.2f (goal <= 1.0)\n",
           figures.ours, figures.peer, figures.ours / figures.peer);
  return 0;
}
