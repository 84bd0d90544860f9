// The real program under load: Zentrac started in a run root of the
// test's own, its page-view server on a port of the test's choosing (the
// "DRU_server_base_port" setting in the run's defaults) with two render
// workers. A client holding more connections than the server keeps does
// not lock another client out; a burst of large pages stays within the
// pool's memory budget, which goes back after the burst; a size over the
// pixel budget gets the error page with 400.
#include "foundation/core/zq_ref.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/online/kot_server_preferences.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zentrac_load_test {

// The IPv4 port the program started as `pid` says it serves on, read from
// its line in the log; 0 when it ended (left for the caller to reap) or
// did not serve within two minutes.
uint16_t load_serving_port(pid_t pid, const std::string &log) {
  static const std::string serving = "Serving Zentrac on http://127.0.0.1:";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = output.find(serving);
    if (at != std::string::npos && output.find('\n', at) != std::string::npos)
      return uint16_t(std::strtoul(output.c_str() + at + serving.size(), nullptr, 10));
    siginfo_t info{};
    if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// Under a sanitizer the allocator is the sanitizer's (it keeps freed
// memory on purpose): resident sizes say nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool load_measures_memory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool load_measures_memory = false;
#else
constexpr bool load_measures_memory = true;
#endif
#else
constexpr bool load_measures_memory = true;
#endif

namespace fs = std::filesystem;

// Render workers of the program under test; the memory budget is stated
// in them.
constexpr int load_workers = 2;
// Requests that may wait for a worker: the rest of a burst is answered
// busy at once (and the test stays short).
constexpr int load_queue = 8;
// One 3000 x 3000 render: its pixel surface and the pixels read back
// (4 bytes each), and as much again for encoding.
constexpr double load_render_bytes = 3000.0 * 3000.0 * 4 * 3;
// What the program holds beyond its renders (threads' stacks, buffers).
constexpr double load_constant_bytes = 96.0 * 1024 * 1024;

bool load_wait(const std::function<bool()> &condition, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int load_connect(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A direct request and everything that came back until the server closed
// (at most `seconds`).
std::string load_fetch(uint16_t port, const std::string &query, double seconds = 60) {
  const int fd = load_connect(port);
  if (fd < 0) return std::string();
  timeval wait{time_t(seconds), 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  const std::string request = "GET /direct?" + query + " HTTP/1.1\r\nHost: x\r\n\r\n";
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
    close(fd);
    return std::string();
  }
  std::string got;
  char buffer[65536];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, size_t(n));
  }
  close(fd);
  return got;
}

// Resident bytes of a process.
double load_resident_bytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024;
  return 0;
}

class Zentrac_Load : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The test holds more connections than the server keeps, and the
    // program inherits the limit.
    rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < 4096 && limit.rlim_max >= 4096) {
      limit.rlim_cur = 4096;
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    home = new ZQ_Temporary_Folder("zentrac_load");
    const fs::path data = fs::path(home->path()) / "data";
    const fs::path preferences = data / "Quorvel" / "Server" / "Preferences";
    const fs::path config = fs::path(home->path()) / "config" / "Quorvel";
    fs::create_directories(preferences);
    fs::create_directories(config);
    ZQ_Ref<KOT_Server_Preferences> seeded((new KOT_Server_Preferences)->KOF_init());
    seeded->set_KOT_server_type(2);
    seeded->set_KOT_graph_requests(1);
    ZQ_Ref<KOF_String> path(KOF_new_string((preferences / "server.zqidefinition").string()));
    ASSERT_TRUE(KOT_encode_root_object_to_file(KOT_Text_Dictionary_Coder::KOF_class_record(), seeded.get(),
                                               path.get(), nullptr,
                                               KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
    std::random_device seed;
    for (int attempt = 0; attempt < 5 && !port; ++attempt) {
      const uint16_t chosen = uint16_t(20000 + seed() % 30000);
      {
        std::ofstream defaults(config / "Zentrac.defaults");
        defaults << "# Quorvel defaults 1\n"
                 << "i DRU_server_base_port " << chosen << "\n"
                 << "i DRU_render_workers " << load_workers << "\n"
                 << "i DRU_render_queue_limit " << load_queue << "\n"
                 // The burst comes from one peer: it may take the whole queue,
                 // and every request taken in waits for its page.
                 << "i DRU_render_peer_share " << load_workers + load_queue << "\n"
                 << "i DRU_render_wait_seconds 600\n";
      }
      const std::string log = home->path() + "/out.txt";
      pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        setenv("HOME", home->path().c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home->path() + "/config").c_str(), 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
        execl(ZQ_ZENTRAC_PROGRAM, ZQ_ZENTRAC_PROGRAM, static_cast<char *>(nullptr));
        _exit(127);
      }
      // The port the program says it serves on: another program may take
      // the chosen one first, and the program then serves on its next
      // channel. The page answers there once the server listens.
      const uint16_t serving = load_serving_port(pid, log);
      if (serving &&
          load_wait([&] { return load_fetch(serving, "1&d&error&1&100,100", 5).rfind("HTTP/1.1 200", 0) == 0; }, 60)) {
        port = serving;
      } else {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
      }
    }
  }
  static void TearDownTestSuite() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      if (!load_wait([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    pid = -1;
    port = 0;
    delete home;
    home = nullptr;
  }
  void SetUp() override {
    // Three tries on fresh ports: a program that still does not serve is
    // broken, not unlucky.
    if (!port) GTEST_FAIL() << "the program did not start on a free port:\n" << log();
  }
  static std::string log() {
    std::ifstream in(home->path() + "/out.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  static inline ZQ_Temporary_Folder *home = nullptr;
  static inline pid_t pid = -1;
  static inline uint16_t port = 0;
};

TEST_F(Zentrac_Load, AClientHoldingMoreIdleConnectionsThanTheServerKeepsLocksNobodyOut) {
  rlimit limit;
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < 1200) GTEST_SKIP() << "too few descriptors allowed";
  std::vector<int> idle;
  for (int i = 0; i < 1100; ++i) {
    const int fd = load_connect(port);
    if (fd >= 0) idle.push_back(fd);
  }
  EXPECT_EQ(idle.size(), 1100u);
  const auto start = std::chrono::steady_clock::now();
  const std::string reply = load_fetch(port, "1&d&error&1&200,100", 10);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply.substr(0, 200);
  EXPECT_LT(seconds, 2.0);
  for (int fd : idle) close(fd);
  EXPECT_EQ(log().find("Too many clients"), std::string::npos);
}

TEST_F(Zentrac_Load, ABurstOfLargePagesStaysWithinThePoolsBudgetAndGivesItsMemoryBack) {
  // A size over the pixel budget: the error page with 400, never drawn at
  // that size.
  const std::string over = load_fetch(port, "1&d&error&1&8192,8192");
  EXPECT_EQ(over.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << over.substr(0, 200);
  EXPECT_NE(over.find("\r\nContent-Type: image/png\r\n"), std::string::npos);
  EXPECT_EQ(over.find("\nExpires:"), std::string::npos);
  EXPECT_NE(over.find("\r\n\r\n\x89PNG"), std::string::npos);

  // One large page on each worker first: what a worker keeps for its next
  // request (its allocator arena, its renderer's buffers) is part of the
  // level the memory returns to.
  {
    std::vector<std::thread> warm;
    for (int i = 0; i < load_workers; ++i)
      warm.emplace_back([] { EXPECT_EQ(load_fetch(port, "1&d&error&1&3000,3000").rfind("HTTP/1.1 200", 0), 0u); });
    for (auto &thread : warm) thread.join();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double before = load_resident_bytes(pid);
  ASSERT_GT(before, 0);

  std::atomic<int> answered{0}, busy{0};
  std::atomic<bool> done{false};
  double peak = before;
  std::thread sampler([&] {
    while (!done.load()) {
      peak = std::max(peak, load_resident_bytes(pid));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::vector<std::thread> clients;
  for (int i = 0; i < 80; ++i)
    clients.emplace_back([&] {
      const std::string reply = load_fetch(port, "1&d&error&1&3000,3000", 120);
      if (reply.rfind("HTTP/1.1 200 OK\r\n", 0) == 0) ++answered;
      else if (reply.rfind("HTTP/1.1 503 Service Unavailable\r\n", 0) == 0 &&
               reply.find("\r\nRetry-After: 1\r\n") != std::string::npos)
        ++busy;
    });
  for (auto &client : clients) client.join();
  done = true;
  sampler.join();
  EXPECT_EQ(answered.load() + busy.load(), 80);
  EXPECT_GE(answered.load(), load_workers + load_queue);
  EXPECT_GT(busy.load(), 0);
  if (!load_measures_memory) return;
  const double budget = load_workers * load_render_bytes + load_constant_bytes;
  EXPECT_LT(peak - before, budget) << "peak " << peak / 1048576 << " MiB, before " << before / 1048576 << " MiB";
  // The memory goes back once the burst is over.
  double after = 0;
  EXPECT_TRUE(load_wait(
      [&] {
        after = load_resident_bytes(pid);
        return after <= before * 1.2;
      },
      5))
      << "after " << after / 1048576 << " MiB, before " << before / 1048576 << " MiB";
  printf("Resident: before %.0f MiB, peak %.0f MiB, after %.0f MiB (%d answered, %d busy)\n", before / 1048576,
         peak / 1048576, after / 1048576, answered.load(), busy.load());
}

}  // namespace zentrac_load_test
