// The real program under floods of large pages: Zentrac started once in a
// run root of the suite's own, its servers on a free loopback port, two
// render workers, a queue of 32, a peer share of 16 places and a render
// wait of one second. Peers are loopback addresses 127.x.y.z, each
// connection bound to the one it stands for; some clients vanish (reset)
// as soon as they asked, some in the middle of their reply, some give up
// waiting (an orderly close). Every request that is not left gets a reply,
// its page or 503; a fresh peer is answered while the floods go on and at
// once after them, and no connection stays half-closed.
#include "zentrac_test_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zentrac_flood_test {

namespace fs = std::filesystem;

constexpr int flood_workers = 2;
constexpr int flood_queue = 32;
constexpr int flood_share = 16;

// How a client of a flood behaves.
enum Flood_Client { FLOOD_READS, FLOOD_VANISHES_AT_ONCE, FLOOD_VANISHES_MID_REPLY, FLOOD_GIVES_UP };

// What a client got: the reply's status (0 for none), or -1 when it left.
struct Flood_Reply {
  int status = 0;
  std::string head;
};

// Closes with a reset, as a client that vanishes does.
void flood_vanish(int fd) {
  linger at_once = {1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
  close(fd);
}

// One direct request from the peer address; the reply's head read whole
// (at most a minute), or the client leaves as told.
Flood_Reply flood_request(uint16_t port, const std::string &peer, const std::string &query, Flood_Client how,
                          std::atomic<int> *sent = nullptr) {
  Flood_Reply reply;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, peer.c_str(), &local.sin_addr);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::string request = "GET /direct?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
    if (fd >= 0) close(fd);
    return reply;
  }
  if (sent) ++*sent;
  if (how == FLOOD_VANISHES_AT_ONCE) {
    flood_vanish(fd);
    reply.status = -1;
    return reply;
  }
  if (how == FLOOD_GIVES_UP) {
    // A tenth of a second without a reply is too long for this one: it
    // closes in order (the program sees the end of its input).
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 100) == 0) {
      close(fd);
      reply.status = -1;
      return reply;
    }
  }
  std::string got;
  char buffer[65536];
  pollfd wait{fd, POLLIN, 0};
  while (poll(&wait, 1, 60000) > 0) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, size_t(n));
    // Gone once the reply has begun (a page's head and some of its body).
    if (how == FLOOD_VANISHES_MID_REPLY && got.size() > 2000) {
      flood_vanish(fd);
      reply.status = -1;
      return reply;
    }
  }
  close(fd);
  reply.head = got.substr(0, got.find("\r\n\r\n"));
  if (got.rfind("HTTP/1.1 ", 0) == 0) reply.status = std::atoi(got.c_str() + 9);
  return reply;
}

// The connections of the program's port in CLOSE-WAIT (the peer closed,
// the program not), from the kernel's tables.
int flood_close_wait_count(uint16_t port) {
  int count = 0;
  for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the titles
    while (std::getline(in, line)) {
      char local[128] = {}, remote[128] = {};
      unsigned state = 0;
      if (std::sscanf(line.c_str(), " %*d: %127s %127s %x", local, remote, &state) != 3) continue;
      const char *colon = std::strrchr(local, ':');
      if (colon && std::strtoul(colon + 1, nullptr, 16) == port && state == 0x08) ++count;
    }
  }
  return count;
}

double flood_seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Zentrac_Flood : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new ZQ_Temporary_Folder("zentrac_flood");
    const fs::path data = fs::path(home->path()) / "data";
    const fs::path config = fs::path(home->path()) / "config";
    fs::create_directories(config / "Quorvel");
    zentrac_seed_run_root(data, {.user = "nobody", .password = "Nobody-pass1"});
    for (int attempt = 0; attempt < 3 && !port; ++attempt) {
      const uint16_t chosen = zentrac_free_base_port();
      if (!chosen) continue;
      {
        std::ofstream defaults(config / "Quorvel" / "Zentrac.defaults");
        defaults << "# Quorvel defaults 1\n"
                 << "i DRU_render_workers " << flood_workers << "\n"
                 << "i DRU_render_queue_limit " << flood_queue << "\n"
                 << "i DRU_render_peer_share " << flood_share << "\n"
                 << "r DRU_render_wait_seconds 1\n";
      }
      log = home->path() + "/out.txt";
      pid = zentrac_start(home->path(), data, config, log, chosen);
      if (pid < 0) continue;
      port = zentrac_wait_serving(pid, log);
      if (!port) {
        zentrac_stop(pid, log);
        pid = -1;
      }
    }
  }
  static void TearDownTestSuite() {
    if (pid > 0) zentrac_stop(pid, log);
    pid = -1;
    port = 0;
    delete home;
    home = nullptr;
  }
  void SetUp() override {
    if (!port) GTEST_FAIL() << "the program did not start on a free port:\n" << output();
  }
  static std::string output() {
    std::ifstream in(log);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // A flood of `count` large pages from the peer: of every `vanishing`
  // clients one leaves at once, one in the middle of its reply and, when
  // `giving_up`, one gives up waiting; the replies of the clients that
  // stay, counted by status.
  struct Counted {
    std::atomic<int> sent{0};
    int pages = 0, busy = 0, other = 0, left = 0;
    std::vector<std::string> busy_heads;
  };
  static std::vector<std::thread> flood(const std::string &peer, int count, int vanishing, Counted *counted,
                                        std::mutex *lock, bool giving_up = false) {
    std::vector<std::thread> clients;
    for (int i = 0; i < count; ++i)
      clients.emplace_back([=] {
        const Flood_Client how = vanishing && i % vanishing == 0   ? FLOOD_VANISHES_AT_ONCE
                                 : vanishing && i % vanishing == 1 ? FLOOD_VANISHES_MID_REPLY
                                 : giving_up && i % vanishing == 2 ? FLOOD_GIVES_UP
                                                                   : FLOOD_READS;
        const Flood_Reply reply = flood_request(port, peer, "1&d&error&1&4096,4096", how, &counted->sent);
        std::lock_guard<std::mutex> hold(*lock);
        if (reply.status == -1) ++counted->left;
        else if (reply.status == 200) ++counted->pages;
        else if (reply.status == 503) ++counted->busy, counted->busy_heads.push_back(reply.head);
        else ++counted->other;
      });
    return clients;
  }

  static inline ZQ_Temporary_Folder *home = nullptr;
  static inline std::string log;
  static inline pid_t pid = -1;
  static inline uint16_t port = 0;
};

TEST_F(Zentrac_Flood, FloodsFromTwoAddressesLeaveEveryoneAnsweredAndNoConnectionHalfClosed) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string family = "127.60." + std::to_string(round) + ".";
    Counted from_first, from_second;
    std::mutex lock;
    // (Those that give up are of the first peer only: a page drawn for one
    // of them is not in the fresh client's way after the floods.)
    std::vector<std::thread> clients = flood(family + "2", 40, 5, &from_first, &lock, true);
    std::vector<std::thread> more = flood(family + "3", 24, 5, &from_second, &lock);
    // While both flood, a fresh peer is answered (its page, or 503 once
    // no worker took it within the render wait), not left behind them.
    ASSERT_TRUE(zentrac_wait([&] { return from_first.sent.load() == 40 && from_second.sent.load() == 24; }, 30));
    auto start = std::chrono::steady_clock::now();
    const Flood_Reply during = flood_request(port, family + "8", "1&d&error&1&100,100", FLOOD_READS);
    double seconds = flood_seconds_since(start);
    EXPECT_TRUE(during.status == 200 || during.status == 503) << during.head;
    EXPECT_LT(seconds, 2.0);
    for (auto &client : clients) client.join();
    for (auto &client : more) client.join();
    // Every client that stayed got a reply: its page or 503 (with when
    // to come again).
    for (const Counted *counted : {&from_first, &from_second}) {
      EXPECT_EQ(counted->other, 0);
      EXPECT_EQ(counted->pages + counted->busy + counted->left, counted == &from_first ? 40 : 24);
      EXPECT_GT(counted->busy, 0);
      for (const std::string &head : counted->busy_heads) EXPECT_NE(head.find("\r\nRetry-After: "), std::string::npos) << head;
    }
    // A fresh client is answered at once.
    start = std::chrono::steady_clock::now();
    const Flood_Reply fresh = flood_request(port, family + "9", "1&d&error&1&100,100", FLOOD_READS);
    seconds = flood_seconds_since(start);
    EXPECT_EQ(fresh.status, 200) << fresh.head;
    EXPECT_LT(seconds, 1.0);
    // The program closed every connection whose client went: the ones that
    // gave up were answered busy within the render wait.
    EXPECT_TRUE(zentrac_wait([] { return flood_close_wait_count(port) == 0; }, 2))
        << flood_close_wait_count(port) << " connections in CLOSE-WAIT";
  }
  EXPECT_EQ(output().find("Encountered stale client"), std::string::npos) << output();
}

TEST_F(Zentrac_Flood, AFloodFromOneAddressIsAnsweredWholeAndItsOwnSmallRequestWithinTwoSeconds) {
  const std::string peer = "127.61.0.2";
  Counted counted;
  std::mutex lock;
  // Large pages first, within the peer's share: they wait for the worker
  // the peer may hold.
  std::vector<std::thread> clients = flood(peer, 10, 0, &counted, &lock);
  ASSERT_TRUE(zentrac_wait([&] { return counted.sent.load() == 10; }, 30));
  // Then a small request of the same peer, and the rest of the flood.
  std::atomic<int> small_status{0};
  std::atomic<double> small_seconds{0};
  std::thread small([&] {
    const auto start = std::chrono::steady_clock::now();
    small_status = flood_request(port, peer, "1&d&error&1&100,100", FLOOD_READS).status;
    small_seconds = flood_seconds_since(start);
  });
  std::vector<std::thread> more = flood(peer, 70, 0, &counted, &lock);
  small.join();
  for (auto &client : clients) client.join();
  for (auto &client : more) client.join();
  // Its reply or 503, within two seconds: not behind its own large pages.
  EXPECT_TRUE(small_status.load() == 200 || small_status.load() == 503) << small_status.load();
  EXPECT_LT(small_seconds.load(), 2.0);
  // Every request got a reply: rendered and refused make all that were sent.
  EXPECT_EQ(counted.pages + counted.busy, 80);
  EXPECT_GE(counted.pages, 1);
  EXPECT_GE(counted.busy, 80 - flood_share);
  for (const std::string &head : counted.busy_heads) EXPECT_NE(head.find("\r\nRetry-After: "), std::string::npos) << head;
}

// The program with its standard render wait (5 s), queue and peer share
// (129 places), and two render workers: one address floods 120 pages of
// 4096 x 4096 (within its share, so they all wait their turn), and its own
// small page is answered (its page, or 503) within two seconds, not behind
// the large pages it sent first (which wait up to the render wait).
class Zentrac_Long_Wait_Flood : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new ZQ_Temporary_Folder("zentrac_long_flood");
    const fs::path data = fs::path(home->path()) / "data";
    const fs::path config = fs::path(home->path()) / "config";
    fs::create_directories(config / "Quorvel");
    zentrac_seed_run_root(data, {.user = "nobody", .password = "Nobody-pass1"});
    for (int attempt = 0; attempt < 3 && !port; ++attempt) {
      const uint16_t chosen = zentrac_free_base_port();
      if (!chosen) continue;
      std::ofstream(config / "Quorvel" / "Zentrac.defaults") << "# Quorvel defaults 1\n"
                                                             << "i DRU_render_workers " << flood_workers << "\n";
      log = home->path() + "/out.txt";
      pid = zentrac_start(home->path(), data, config, log, chosen);
      if (pid < 0) continue;
      port = zentrac_wait_serving(pid, log);
      if (!port) {
        zentrac_stop(pid, log);
        pid = -1;
      }
    }
  }
  static void TearDownTestSuite() {
    if (pid > 0) zentrac_stop(pid, log);
    pid = -1;
    port = 0;
    delete home;
    home = nullptr;
  }
  void SetUp() override {
    if (!port) GTEST_FAIL() << "the program did not start on a free port";
  }
  static inline ZQ_Temporary_Folder *home = nullptr;
  static inline std::string log;
  static inline pid_t pid = -1;
  static inline uint16_t port = 0;
};

TEST_F(Zentrac_Long_Wait_Flood, TheFloodingAddressesOwnSmallPageGoesAheadOfItsLargeOnes) {
  const std::string peer = "127.62.0.2";
  constexpr int large = 120;
  std::atomic<int> sent{0}, answered{0}, other{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < large; ++i)
    clients.emplace_back([&] {
      const Flood_Reply reply = flood_request(port, peer, "1&d&error&1&4096,4096", FLOOD_READS, &sent);
      if (reply.status == 200 || reply.status == 503) ++answered;
      else ++other;
    });
  // Every large page asked before the small one does.
  ASSERT_TRUE(zentrac_wait([&] { return sent.load() == large; }, 60));
  ASSERT_LT(answered.load(), large / 2) << "the flood was over before the small page asked";
  const auto start = std::chrono::steady_clock::now();
  const Flood_Reply small = flood_request(port, peer, "1&d&error&1&100,100", FLOOD_READS);
  const double seconds = flood_seconds_since(start);
  for (auto &client : clients) client.join();
  EXPECT_TRUE(small.status == 200 || small.status == 503) << small.head;
  EXPECT_LT(seconds, 2.0) << "status " << small.status;
  // Every large page was answered too (its page or 503).
  EXPECT_EQ(answered.load(), large);
  EXPECT_EQ(other.load(), 0);
}

}  // namespace zentrac_flood_test
