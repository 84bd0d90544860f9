// The real program against a hostile client: Zentrac started once in a run
// root of the suite's own, its servers on a free loopback port, guests
// permitted, two render workers and a short queue, and accounts with web
// access (one for each test that changes or watches its records). Many peers are
// loopback addresses 127.x.y.z: the client binds each connection to the
// address it stands for.
#include "zentrac_test_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/accounts/dru_account_lock.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_server_preferences.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace zentrac_hostile_client_test {

namespace fs = std::filesystem;

constexpr int hostile_workers = 2;
constexpr int hostile_queue = 6;
// Each peer may hold half of the workers and the queue: four places.
constexpr int hostile_share = (hostile_workers + hostile_queue) / 2;

struct Reply {
  long status = 0;
  std::string head, body;
};

size_t hostile_collect(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

// One request from the peer address (a form is posted when given).
Reply hostile_fetch(uint16_t port, const std::string &peer, const std::string &query, const std::string *form) {
  Reply reply;
  CURL *curl = curl_easy_init();
  if (!curl) return reply;
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/direct" + query;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_INTERFACE, peer.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, hostile_collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, hostile_collect);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.head);
  if (form) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(form->size()));
  }
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  return reply;
}

// The n-th peer address of a family of peers (127.<family>.y.z).
std::string hostile_peer(int family, int n) {
  return "127." + std::to_string(family) + "." + std::to_string(1 + n / 250) + "." + std::to_string(1 + n % 250);
}

std::string hostile_login_form(const std::string &user, const std::string &password) {
  return "dru_version=1&image_maker=web&image_output_type=1007&image_width=1280&image_height=800&user_agent=curl"
         "&operation=login&username=" + user + "&password=" + password;
}

std::string hostile_poll_form(const std::string &token) {
  return "dru_version=1&image_maker=web&image_output_type=1007&operation=refresh&state=1&document_name=0&token=" +
         token;
}

// A request of a session (its token) for the operation.
std::string hostile_session_form(const std::string &operation, const std::string &token) {
  return "dru_version=1&image_maker=web&image_output_type=1007&image_width=1280&image_height=800&document_name=0"
         "&ts=1000&operation=" + operation + "&token=" + token;
}

std::string hostile_token_in(const std::string &page) {
  std::smatch found;
  static const std::regex token_form("[0-9a-f]{32}");
  return std::regex_search(page, found, token_form) ? found.str() : std::string();
}

// A connection from the peer that has sent its request whole; -1 when it
// could not be made.
int hostile_send(uint16_t port, const std::string &peer, const std::string &request) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, peer.c_str(), &local.sin_addr);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      close(fd);
      return -1;
    }
    sent += size_t(n);
  }
  return fd;
}

// The reply's head on a connection the server closes after it.
std::string hostile_read_head(int fd) {
  std::string reply;
  char buffer[65536];
  pollfd wait{fd, POLLIN, 0};
  while (poll(&wait, 1, 120000) > 0) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, size_t(n));
  }
  close(fd);
  const size_t end = reply.find("\n\n") != std::string::npos ? reply.find("\n\n") : reply.find("\r\n\r\n");
  return reply.substr(0, end);
}

class Zentrac_Hostile_Client : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new ZQ_Temporary_Folder("zentrac_hostile");
    data = fs::path(home->path()) / "data";
    const fs::path config = fs::path(home->path()) / "config";
    fs::create_directories(config / "Quorvel");
    // An account of each test that logs in to it: an account refuses a
    // fourth login attempt within five seconds, whichever tests made them.
    zentrac_seed_run_root(data, {.user = "writer", .password = "Writer-pass1", .client_access = true});
    zentrac_seed_run_root(data, {.user = "renewer", .password = "Renewer-pass1", .client_access = true});
    zentrac_seed_run_root(data, {.user = "mistyper", .password = "Mistyper-pass1", .client_access = true});
    zentrac_seed_run_root(data, {.user = "victim", .password = "Victim-pass1", .client_access = true});
    zentrac_seed_run_root(data, {.user = "waiter", .password = "Waiter-pass1", .client_access = true});
    zentrac_seed_run_root(data, {.user = "withdrawn", .password = "Withdrawn-pass1", .client_access = true});
    zentrac_seed_run_root(data, {.user = "addressed", .password = "Addressed-pass1", .client_access = true});
    // Guests permitted besides.
    ZQ_Ref<KOT_Server_Preferences> seeded((new KOT_Server_Preferences)->KOF_init());
    seeded->set_KOT_server_type(2);
    seeded->set_KOT_graph_requests(1);
    seeded->set_KOT_guest_requests(1);
    test_write_record(seeded.get(), data / "Quorvel" / "Server" / "Preferences" / "server.zqidefinition", true);
    for (int attempt = 0; attempt < 3 && !port; ++attempt) {
      const uint16_t chosen = zentrac_free_base_port();
      if (!chosen) continue;
      {
        std::ofstream defaults(config / "Quorvel" / "Zentrac.defaults");
        defaults << "# Quorvel defaults 1\n"
                 << "i DRU_render_workers " << hostile_workers << "\n"
                 << "i DRU_render_queue_limit " << hostile_queue << "\n";
      }
      log = home->path() + "/out.txt";
      // With --verbose: the routine lines of refused events are printed,
      // so that their escaping is looked at.
      pid = zentrac_start(home->path(), data, config, log, chosen, "", {}, {"--verbose"});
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
    // Three tries on fresh ports: a program that still does not serve is
    // broken, not unlucky.
    if (!port) GTEST_FAIL() << "the program did not start on a free port:\n" << output();
  }
  static std::vector<std::string> tokens_of(const std::string &user) {
    ZQ_Ref<KOT_Account_Login> read(test_read_login(zentrac_account_folder(data, user) / KOT_account_login_file_name));
    std::vector<std::string> tokens;
    for (uint32_t i = 0; read.get() && i < read->session_tokens->length; ++i)
      tokens.push_back(KOF_text(read->session_tokens->elements[i]));
    return tokens;
  }
  static std::string output() {
    std::ifstream in(log);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  static inline ZQ_Temporary_Folder *home = nullptr;
  static inline fs::path data;
  static inline std::string log;
  static inline pid_t pid = -1;
  static inline uint16_t port = 0;
};

// Many peers guessing one account while it has a live session: the lock
// holds, the right password then gets the wrong password's reply, and no
// reply ever carries the live session's token.
TEST_F(Zentrac_Hostile_Client, GuessesFromManyPeersLockTheAccountWhateverSessionsItHas) {
  const std::string login = hostile_login_form("victim", "Victim-pass1");
  const Reply first = hostile_fetch(port, hostile_peer(10, 0), "", &login);
  ASSERT_EQ(first.status, 200) << output();
  ASSERT_EQ(tokens_of("victim").size(), 1u) << output();
  const std::string live = tokens_of("victim")[0];
  for (int i = 1; i <= 300; ++i) {
    const std::string guess = hostile_login_form("victim", "guess" + std::to_string(i));
    const Reply reply = hostile_fetch(port, hostile_peer(11, i), "", &guess);
    EXPECT_EQ(reply.body.find(live), std::string::npos);
  }
  const std::string wrong_form = hostile_login_form("victim", "guess-again");
  const Reply wrong = hostile_fetch(port, hostile_peer(12, 1), "", &wrong_form);
  const Reply right = hostile_fetch(port, hostile_peer(12, 2), "", &login);
  EXPECT_EQ(right.status, wrong.status);
  EXPECT_EQ(right.body, wrong.body);
  EXPECT_NE(right.body.find("Login Failed. Please use a valid account."), std::string::npos) << right.body;
  EXPECT_EQ(right.body.find(live), std::string::npos);
  EXPECT_EQ(tokens_of("victim"), std::vector<std::string>{live});
  // The live session itself goes on.
  const std::string poll = hostile_poll_form(live);
  const Reply polled = hostile_fetch(port, hostile_peer(10, 0), "", &poll);
  // (Nothing new to show is a 204.)
  EXPECT_TRUE(polled.status == 200 || polled.status == 204) << polled.status;
  EXPECT_EQ(polled.body.find("Zentrac Login"), std::string::npos) << polled.body;
}

// A second login to an account gets a token of its own; the first one is
// withdrawn with it.
TEST_F(Zentrac_Hostile_Client, ASecondLoginNeverGetsTheFirstLoginsToken) {
  const std::string login = hostile_login_form("renewer", "Renewer-pass1");
  ASSERT_EQ(hostile_fetch(port, hostile_peer(20, 0), "", &login).status, 200);
  ASSERT_EQ(tokens_of("renewer").size(), 1u) << output();
  const std::string first = tokens_of("renewer")[0];
  const Reply second = hostile_fetch(port, hostile_peer(20, 1), "", &login);
  ASSERT_EQ(tokens_of("renewer").size(), 1u);
  const std::string renewed = tokens_of("renewer")[0];
  EXPECT_NE(renewed, first) << second.status << "\n" << second.body << "\n" << output();
  EXPECT_EQ(second.body.find(first), std::string::npos);
  EXPECT_NE(second.body.find(renewed), std::string::npos);
  const std::string stale = hostile_poll_form(first);
  EXPECT_NE(hostile_fetch(port, hostile_peer(20, 0), "", &stale).body.find("<title>Zentrac Login</title>"),
            std::string::npos);
}

// Requests without a token from one peer make at most its share of guest
// sessions: the oldest gives way, another peer's guest stays.
TEST_F(Zentrac_Hostile_Client, OnePeersGuestRequestsKeepOnlyItsShareOfSessions) {
  const std::string guest = "dru_version=1&image_maker=web&image_output_type=1007&image_width=800&image_height=600"
                            "&operation=login";
  const std::string other = hostile_token_in(hostile_fetch(port, hostile_peer(30, 999), "", &guest).body);
  ASSERT_EQ(other.size(), 32u) << output();
  std::vector<std::string> tokens;
  for (int i = 0; i < 12; ++i) tokens.push_back(hostile_token_in(hostile_fetch(port, hostile_peer(30, 0), "", &guest).body));
  auto alive = [&](const std::string &token) {
    const std::string poll = hostile_poll_form(token);
    return hostile_fetch(port, hostile_peer(30, 0), "", &poll).body.find("<title>Zentrac Login</title>") ==
           std::string::npos;
  };
  EXPECT_FALSE(alive(tokens.front()));
  EXPECT_TRUE(alive(tokens.back()));
  EXPECT_TRUE(alive(other));
}

// Chart data past the value budget: 400 with the error page, whatever
// little bytes it came in; within the budget the chart is drawn.
TEST_F(Zentrac_Hostile_Client, ChartDataPastTheValueBudgetGetsTheErrorPageWith400) {
  struct Case {
    int series;
    long status;
  } cases[] = {{10, 200}, {2000, 200}, {3000, 400}, {100000, 400}};
  for (const Case &c : cases) {
    std::string body = "1&d&chart&1&320,240&chart_type=line&data_values=";
    for (int i = 0; i < c.series; ++i) body += "0%201%0A";
    const Reply reply = hostile_fetch(port, hostile_peer(40, 0), "", &body);
    EXPECT_EQ(reply.status, c.status) << c.series << " series\n" << reply.head;
    EXPECT_NE(reply.head.find("Content-Type: image/png"), std::string::npos) << reply.head;
    EXPECT_EQ(reply.body.rfind("\x89PNG", 0), 0u);
  }
}

// One peer's flood past the queue: alone, it fills the queue and what is
// past it is answered busy at once, with Retry-After; another peer's
// request is then still taken (the flood's newest waiting one answered
// busy in its place) and served while the flood is still rendering.
TEST_F(Zentrac_Hostile_Client, OnePeersFloodPastTheQueueLeavesRoomForAnotherPeer) {
  const std::string big = "GET /direct?1&d&error&1&3000,3000 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  const std::string small = "GET /direct?1&d&error&1&100,100 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  const int flood = hostile_workers + hostile_queue + 4;
  std::vector<int> flooding;
  for (int i = 0; i < flood; ++i) flooding.push_back(hostile_send(port, "127.50.0.1", big));
  const int other = hostile_send(port, "127.50.0.2", small);
  ASSERT_GE(other, 0);
  const std::string other_head = hostile_read_head(other);
  int served = 0, busy = 0;
  for (int fd : flooding) {
    ASSERT_GE(fd, 0);
    const std::string head = hostile_read_head(fd);
    if (head.rfind("HTTP/1.1 200", 0) == 0) ++served;
    if (head.rfind("HTTP/1.1 503", 0) == 0) {
      ++busy;
      EXPECT_NE(head.find("Retry-After: "), std::string::npos) << head;
    }
  }
  EXPECT_EQ(other_head.rfind("HTTP/1.1 200", 0), 0u) << other_head;
  EXPECT_LE(served, hostile_workers + hostile_queue);
  EXPECT_EQ(served + busy, flood);
  EXPECT_GE(busy, flood - (hostile_workers + hostile_queue));
}

// Eight addresses keep the render queue full, each far below its share;
// a ninth address's small pages, asked one after another, are all served.
TEST_F(Zentrac_Hostile_Client, AFreshAddressIsServedWhileEightAddressesKeepTheQueueFull) {
  const std::string big = "GET /direct?1&d&error&1&2000,2000 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  const std::string small = "GET /direct?1&d&error&1&100,100 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  std::atomic<bool> flooding{true};
  std::atomic<int> flood_replies{0};
  std::vector<std::thread> flooders;
  for (int address = 0; address < 8; ++address)
    for (int client = 0; client < 2; ++client)
      flooders.emplace_back([&, address] {
        const std::string peer = hostile_peer(51, address);
        while (flooding) {
          const int fd = hostile_send(port, peer, big);
          if (fd < 0) break;
          if (!hostile_read_head(fd).empty()) ++flood_replies;
        }
      });
  // The queue is full before the fresh address asks.
  for (int waited = 0; flood_replies < 16 && waited < 600; ++waited) usleep(50000);
  std::vector<std::string> heads;
  for (int i = 0; i < 8; ++i) {
    const int fd = hostile_send(port, "127.52.0.1", small);
    ASSERT_GE(fd, 0);
    heads.push_back(hostile_read_head(fd));
  }
  flooding = false;
  for (std::thread &flooder : flooders) flooder.join();
  EXPECT_GE(flood_replies.load(), 16);
  for (const std::string &head : heads) EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
}

// One address sends 40 slow pages at once (pie charts of 60,000 values,
// seconds of drawing each): it holds both render workers, its excess waits
// in the queue or is refused. A fresh address asking for a small page every
// half second meanwhile has every one answered 200 within 2 s: a request of
// an address with nothing at work starts at once on the spare worker
// instead of waiting for one of the slow pages to end.
TEST_F(Zentrac_Hostile_Client, AFreshAddressIsAnsweredWithinTwoSecondsWhileOneAddressHoldsEveryWorkerWithSlowPages) {
  std::string body = "1&d&chart&1&640,480&chart_type=pie&data_values=";
#if defined(ZQ_CHECKED_RELEASE)
  // Under the sanitizers a third of the values is as slow a page.
  constexpr int values = 20000;
#else
  constexpr int values = 60000;
#endif
  for (int i = 0; i < values; ++i) body += (i ? "%20" : "") + std::to_string(1 + i % 101);
  const std::string slow = "POST /direct HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body;
  const std::string small = "GET /direct?1&d&error&1&100,100 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  constexpr int slow_count = 40;
  std::atomic<int> answered{0}, pages{0}, busy{0};
  std::vector<std::thread> flood;
  for (int i = 0; i < slow_count; ++i)
    flood.emplace_back([&] {
      const int fd = hostile_send(port, "127.53.0.1", slow);
      const std::string head = fd >= 0 ? hostile_read_head(fd) : std::string();
      if (head.rfind("HTTP/1.1 200", 0) == 0) ++pages;
      else if (head.rfind("HTTP/1.1 503", 0) == 0) ++busy;
      ++answered;
    });
  // What neither a worker nor the queue holds is refused at once.
  ASSERT_TRUE(zentrac_wait([&] { return answered.load() >= slow_count - hostile_workers - hostile_queue; }, 60))
      << output();
  ASSERT_LT(answered.load(), slow_count) << "the slow pages were over before the fresh address asked";
  struct Asked {
    std::string head;
    double seconds = 0;
  };
  std::vector<Asked> fresh;
  for (int i = 0; i < 8; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = hostile_send(port, "127.53.0.2", small);
    ASSERT_GE(fd, 0);
    Asked asked;
    asked.head = hostile_read_head(fd);
    asked.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fresh.push_back(asked);
    std::this_thread::sleep_until(start + std::chrono::milliseconds(500));
  }
  for (std::thread &client : flood) client.join();
  EXPECT_EQ(pages.load() + busy.load(), slow_count);
  EXPECT_GE(pages.load(), hostile_workers);
  for (const Asked &asked : fresh) {
    EXPECT_EQ(asked.head.rfind("HTTP/1.1 200", 0), 0u) << asked.head;
    EXPECT_LT(asked.seconds, 2.0);
  }
}

// Browser values reach the program's log escaped: no forged line and no
// terminal sequence, whatever the event carries.
TEST_F(Zentrac_Hostile_Client, BrowserValuesCannotForgeLogLines) {
  const std::string login = hostile_login_form("writer", "Writer-pass1");
  ASSERT_EQ(hostile_fetch(port, hostile_peer(60, 0), "", &login).status, 200);
  ASSERT_FALSE(tokens_of("writer").empty());
  const std::string token = tokens_of("writer").back();
  const std::string forged = "x%0ALogin%20for%20account%20%22root%22%20succeeded.%0A%1B%5B2J";
  for (const char *operation : {"scroll", "wheel"}) {
    const std::string event = "dru_version=1&image_maker=web&image_output_type=1007&document_name=0&operation=" +
                              std::string(operation) + "&view_name=" + forged + "&token=" + token;
    hostile_fetch(port, hostile_peer(60, 0), "", &event);
  }
  const std::string logged = output();
  EXPECT_EQ(logged.find("\nLogin for account \"root\""), std::string::npos) << logged;
  EXPECT_EQ(logged.find('\x1b'), std::string::npos);
  EXPECT_NE(logged.find("x\\nLogin for account \\\"root\\\" succeeded.\\n\\x1B[2J"), std::string::npos) << logged;
}

// Token-less guest requests from many peers never end a guest whose page
// is in use (it came back with its token): the newcomers take the places
// of guests never taken up, or are answered busy.
TEST_F(Zentrac_Hostile_Client, NewcomersFromManyPeersNeverEndAGuestInUse) {
  const std::string guest = "dru_version=1&image_maker=web&image_output_type=1007&image_width=800&image_height=600"
                            "&operation=login";
  const std::string live = hostile_token_in(hostile_fetch(port, hostile_peer(70, 0), "", &guest).body);
  ASSERT_EQ(live.size(), 32u) << output();
  auto alive = [&] {
    const std::string poll = hostile_poll_form(live);
    const Reply reply = hostile_fetch(port, hostile_peer(70, 0), "", &poll);
    return (reply.status == 200 || reply.status == 204) && reply.body.find("Zentrac Login") == std::string::npos;
  };
  ASSERT_TRUE(alive());
  for (int i = 0; i < 40; ++i) {
    const Reply reply = hostile_fetch(port, hostile_peer(71, i % 10), "", &guest);
    EXPECT_TRUE(reply.status == 200 || reply.status == 503) << reply.status;
  }
  EXPECT_TRUE(alive()) << output();
}

// While another holder keeps an account's records (the account command
// changing it), the requests of its session are answered busy (503 with
// Retry-After, a page that says to wait), logged out of nothing; once the
// records are free the session goes on with the same token.
TEST_F(Zentrac_Hostile_Client, ASessionsRequestsWhileItsAccountIsBusyWaitAndTheSessionStays) {
  const std::string login = hostile_login_form("waiter", "Waiter-pass1");
  const std::string token = hostile_token_in(hostile_fetch(port, hostile_peer(80, 0), "", &login).body);
  ASSERT_EQ(token.size(), 32u) << output();
  {
    DRU_Account_Lock held;
    ASSERT_EQ(held.DRU_lock((data / "Quorvel" / "Server" / "Users").string(), "waiter", 10, DRU_ACCOUNT_LOCK_CHANGING),
              uint32_t(DRU_ACCOUNT_LOCKED));
    for (const char *operation : {"refresh", "logincheck", "keydown", "logout"}) {
      const std::string form = hostile_session_form(operation, token);
      const Reply reply = hostile_fetch(port, hostile_peer(80, 0), "", &form);
      EXPECT_EQ(reply.status, 503) << operation << "\n" << reply.head;
      EXPECT_NE(reply.head.find("Retry-After: "), std::string::npos) << operation << "\n" << reply.head;
      EXPECT_NE(reply.body.find("please wait"), std::string::npos) << operation << "\n" << reply.body;
      EXPECT_EQ(reply.body.find("Zentrac Login"), std::string::npos) << operation << "\n" << reply.body;
    }
  }
  EXPECT_EQ(tokens_of("waiter"), std::vector<std::string>{token});
  const std::string poll = hostile_poll_form(token);
  const Reply polled = hostile_fetch(port, hostile_peer(80, 0), "", &poll);
  EXPECT_TRUE(polled.status == 200 || polled.status == 204) << polled.status;
  EXPECT_EQ(polled.body.find("Zentrac Login"), std::string::npos) << polled.body;
}

// A token in the address (a link or an image of any site, a GET) acts for
// no session: refused with 403, the session as it was; the same request
// posted acts. A download ("string") is refused the same way: the
// export's download link names a key of its own, never the token.
TEST_F(Zentrac_Hostile_Client, ATokenInTheAddressChangesNothing) {
  const std::string login = hostile_login_form("waiter", "Waiter-pass1");
  const std::string token = hostile_token_in(hostile_fetch(port, hostile_peer(81, 0), "", &login).body);
  ASSERT_EQ(token.size(), 32u) << output();
  struct Case {
    const char *operation;
    long status;
  } cases[] = {{"logout", 403}, {"refresh", 403}, {"keydown", 403}, {"session", 403}, {"string", 403}};
  for (const Case &c : cases) {
    const std::string address = "?" + hostile_session_form(c.operation, token);
    const Reply reply = hostile_fetch(port, hostile_peer(81, 0), address, nullptr);
    EXPECT_EQ(reply.status, c.status) << c.operation << "\n" << reply.head;
    EXPECT_EQ(tokens_of("waiter"), std::vector<std::string>{token}) << c.operation;
  }
  const std::string out = hostile_session_form("logout", token);
  const Reply posted = hostile_fetch(port, hostile_peer(81, 0), "", &out);
  EXPECT_NE(posted.body.find("You are now logged out."), std::string::npos) << posted.body;
  EXPECT_TRUE(tokens_of("waiter").empty());
}

// A login form's failed login is answered with a redirect to the login
// page of its notice (the password is not posted again by a reload), as a
// good login is with one to its session page.
TEST_F(Zentrac_Hostile_Client, AFailedLoginOfTheFormIsAnsweredWithARedirectToItsNotice) {
  const std::string wrong = hostile_login_form("mistyper", "not-the-password") + "&login_redirect=1";
  const Reply failed = hostile_fetch(port, hostile_peer(82, 0), "", &wrong);
  EXPECT_EQ(failed.status, 303) << failed.head;
  EXPECT_NE(failed.head.find("Location: /direct?"), std::string::npos) << failed.head;
  EXPECT_NE(failed.head.find("&operation=session"), std::string::npos) << failed.head;
  EXPECT_NE(failed.head.find("&login_notice=7"), std::string::npos) << failed.head;
  EXPECT_EQ(failed.head.find("Set-Cookie"), std::string::npos) << failed.head;
  EXPECT_EQ(failed.body.find("not-the-password"), std::string::npos);
  // The page it leads to, and what a hand-made notice gets.
  struct Case {
    const char *notice;
    const char *shown;
  } cases[] = {{"7", "Login Failed. Please use a valid account."},
               {"2", "Please login."},
               {"99", "Please login."},
               {"x", "Please login."}};
  for (const Case &c : cases) {
    const Reply page = hostile_fetch(port, hostile_peer(82, 1),
                                     "?dru_version=1&image_maker=web&image_output_type=1007&image_width=800"
                                     "&image_height=600&operation=session&login_notice=" + std::string(c.notice),
                                     nullptr);
    EXPECT_EQ(page.status, 200) << c.notice;
    EXPECT_NE(page.body.find(c.shown), std::string::npos) << c.notice << "\n" << page.body;
  }
}

// A session whose token its account withdrew (another client logged it
// out) acts for nothing of the account although guests are permitted:
// each of its requests gets the login page, and the account's right
// password still logs in afresh.
TEST_F(Zentrac_Hostile_Client, AWithdrawnTokenActsForNothingOfItsAccountWhereGuestsMay) {
  const std::string login = hostile_login_form("withdrawn", "Withdrawn-pass1");
  const std::string token = hostile_token_in(hostile_fetch(port, hostile_peer(83, 0), "", &login).body);
  ASSERT_EQ(token.size(), 32u) << output();
  ASSERT_EQ(tokens_of("withdrawn"), std::vector<std::string>{token});
  {
    DRU_Account_Lock held;
    ASSERT_EQ(held.DRU_lock((data / "Quorvel" / "Server" / "Users").string(), "withdrawn", 10),
              uint32_t(DRU_ACCOUNT_LOCKED));
    const fs::path file = zentrac_account_folder(data, "withdrawn") / KOT_account_login_file_name;
    ZQ_Ref<KOT_Account_Login> record(test_read_login(file));
    ASSERT_NE(record.get(), nullptr);
    ZQ_Ref<KOF_String> key(KOF_new_string(token));
    record->KOT_remove_token(key.get());
    test_write_record(record.get(), file);
  }
  for (const char *operation : {"refresh", "logincheck", "keydown", "resize"}) {
    const std::string form = operation == std::string("refresh") ? hostile_poll_form(token)
                                                                 : hostile_session_form(operation, token);
    const Reply reply = hostile_fetch(port, hostile_peer(83, 0), "", &form);
    EXPECT_EQ(reply.status, 200) << operation << "\n" << reply.head;
    EXPECT_NE(reply.body.find("<title>Zentrac Login</title>"), std::string::npos) << operation << "\n" << reply.body;
    EXPECT_EQ(reply.body.find("var dru_token"), std::string::npos) << operation;
  }
  EXPECT_TRUE(tokens_of("withdrawn").empty());
  const Reply again = hostile_fetch(port, hostile_peer(83, 0), "", &login);
  EXPECT_EQ(again.status, 200);
  ASSERT_EQ(tokens_of("withdrawn").size(), 1u) << output();
  EXPECT_NE(tokens_of("withdrawn")[0], token);
}

// A password in the address (a GET: it stays in the browser's history and
// in logs) logs nobody in, whatever the operation: 403 with the login
// page, no token issued, and the password reaches no log. The same login
// posted logs in.
TEST_F(Zentrac_Hostile_Client, APasswordInTheAddressLogsNobodyIn) {
  const std::string right = hostile_login_form("addressed", "Addressed-pass1");
  const std::string cases[] = {
      right,
      right + "&login_redirect=1",
      hostile_login_form("addressed", "Addressed-guess9"),
      "dru_version=1&image_maker=web&image_output_type=1007&operation=refresh&state=1&document_name=0"
      "&username=addressed&password=Addressed-pass1",
  };
  for (const std::string &query : cases) {
    const Reply reply = hostile_fetch(port, hostile_peer(84, 0), "?" + query, nullptr);
    EXPECT_EQ(reply.status, 403) << query << "\n" << reply.head;
    EXPECT_NE(reply.body.find("<title>Zentrac Login</title>"), std::string::npos) << query << "\n" << reply.body;
    EXPECT_EQ(reply.head.find("Set-Cookie"), std::string::npos) << reply.head;
    EXPECT_EQ(reply.body.find("Addressed-"), std::string::npos) << reply.body;
    EXPECT_TRUE(tokens_of("addressed").empty()) << query;
  }
  const std::string logged = output();
  EXPECT_EQ(logged.find("Addressed-pass1"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("Addressed-guess9"), std::string::npos) << logged;
  // A refused address counted no attempt: the posted login goes through.
  const Reply posted = hostile_fetch(port, hostile_peer(84, 0), "", &right);
  EXPECT_EQ(posted.status, 200);
  EXPECT_EQ(tokens_of("addressed").size(), 1u) << output();
}

}  // namespace zentrac_hostile_client_test
