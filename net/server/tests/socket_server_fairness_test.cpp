// The socket server's worker pool between peers: a free worker goes to a
// peer that waits before the next request of a peer just served; every
// request taken in gets a reply (its own, or 503 when no worker took it in
// time or its work went stale); a peer that resets its connection frees
// its place, its share and its worker at once; a lone peer may take every
// worker, and one that comes during its flood takes the next one freed; a
// light request goes ahead of its peer's others; a long request leaves its
// peer's last free worker to other peers. Peers are loopback addresses
// 127.0.0.x, each connection bound to the one it stands for.
#include "server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace socket_server_fairness_test {

const std::string k_busy = "HTTP/1.1 503 Service Unavailable\r\n";

uint32_t some_port() {
  std::random_device seed;
  return 20000 + seed() % 30000;
}

// A connection from the local address to the IPv4 loopback port; -1 when
// it could not be made.
int connect_from(const char *local, uint32_t port) {
  int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return -1;
  sockaddr_in from = {};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, local, &from.sin_addr);
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(uint16_t(port));
  if (bind(descriptor, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0 ||
      connect(descriptor, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
    close(descriptor);
    return -1;
  }
  timeval ten = {10, 0};
  setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &ten, sizeof ten);
  return descriptor;
}

bool send_request(int descriptor, const std::string &payload) {
  uint8_t header[QC_PACKET_HEADER_SIZE];
  const uint64_t magic = QC_PACKET_MAGIC;
  const uint32_t type = QC_PACKET_REQUEST_KEEP_OPEN, one = 1, length = uint32_t(payload.size());
  memcpy(header, &magic, 8);
  memcpy(header + 8, &type, 4);
  memcpy(header + 12, &one, 4);
  memcpy(header + 16, &length, 4);
  const std::string bytes = std::string(reinterpret_cast<char *>(header), sizeof header) + payload;
  return send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

// One reply packet's payload ("<none>" when none came).
std::string read_reply(int descriptor) {
  QC_Connection connection;
  QC_connection_init(&connection, QC_KIND_TIMED);
  connection.socket = descriptor;
  connection.receive_timeout_seconds = 10;
  QC_read_packet(&connection);
  std::string reply = "<none>";
  if (connection.payload && connection.length > 0)
    reply.assign(reinterpret_cast<const char *>(connection.payload), size_t(connection.length));
  if (connection.payload_owned) free(connection.payload);
  return reply;
}

// Closes with a reset, as a client that vanishes does.
void reset(int descriptor) {
  linger at_once = {1, 0};
  setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
  close(descriptor);
}

std::vector<std::string> started() {
  std::lock_guard<std::mutex> hold(test_counters().order_lock);
  return test_counters().started;
}

struct Fairness : Server_Test {
  uint32_t port = 0;
  // Without spare workers unless asked: the order among the requests
  // that wait shows only while every worker is busy.
  void start_pool(uint32_t workers, uint32_t share, uint32_t spare = 0, uint32_t queue = 50) {
    server = make_server(QC_CONNECTION_IPV4, some_port(), 64);
    server->set_NEV_keeps_delegates_with_clients(0);
    server->set_NEV_worker_limit(workers);
    server->set_NEV_queue_limit(queue);
    server->set_NEV_peer_share(share);
    server->set_NEV_spare_workers(spare);
    ASSERT_TRUE(start(server));
    port = server->get_NEV_base_port() + server->get_NEV_channel();
  }
};

TEST_F(Fairness, AFreeWorkerGoesToAWaitingPeerBeforeTheNextRequestOfAPeerJustServed) {
  start_pool(2, 50);
  // A second peer holds one worker the whole time (it works a second
  // longer than the flood's first request, so that one worker frees alone:
  // two freed in one pass would start the third peer's request and the
  // flood's next at once, in either order).
  const int second = connect_from("127.0.0.3", port), third = connect_from("127.0.0.4", port);
  ASSERT_GE(second, 0);
  ASSERT_GE(third, 0);
  ASSERT_TRUE(send_request(second, "sleep:2500 b"));
  ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 1; }, 5.0));
  // One peer's four requests: the first takes the other worker, the rest
  // wait.
  std::vector<int> flood;
  for (int i = 0; i < 4; ++i) {
    flood.push_back(connect_from("127.0.0.2", port));
    ASSERT_GE(flood.back(), 0);
    ASSERT_TRUE(send_request(flood.back(), (i == 0 ? "sleep:1500 a" : "sleep:300 a") + std::to_string(i)));
    if (i == 0) {
      ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 2; }, 5.0));
    }
  }
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 3; }, 5.0));
  // A third peer's request waits with the flood's before a worker frees.
  ASSERT_TRUE(send_request(third, "c"));
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 4; }, 5.0));
  ASSERT_EQ(test_counters().processing.load(), 2);
  EXPECT_EQ(read_reply(third), "HTTP/1.1 200 OK\nContent-Length: 6\n\necho:c");
  for (int descriptor : flood) EXPECT_NE(read_reply(descriptor).find("echo:sleep:"), std::string::npos);
  EXPECT_NE(read_reply(second).find("echo:sleep:2500 b"), std::string::npos);
  // The waiting peer went before the flooding peer's second request.
  const std::vector<std::string> order = started();
  const auto c = std::find(order.begin(), order.end(), "c");
  const auto a1 = std::find(order.begin(), order.end(), "sleep:300 a1");
  ASSERT_NE(c, order.end());
  ASSERT_NE(a1, order.end());
  EXPECT_LT(c - order.begin(), a1 - order.begin()) << testing::PrintToString(order);
  for (int descriptor : flood) close(descriptor);
  close(second);
  close(third);
}

TEST_F(Fairness, ALonePeerTakesEveryWorkerAndAPeerComingDuringItsFloodGoesAheadOfItsNextRequest) {
  start_pool(2, 50);
  // Alone, one peer's first two requests take both workers; the two ends
  // are apart, so each frees its worker in a pass of its own.
  std::vector<int> flood;
  const char *texts[] = {"sleep:1500 a0", "sleep:2500 a1", "sleep:100 a2", "sleep:100 a3"};
  for (const char *text : texts) {
    flood.push_back(connect_from("127.0.0.2", port));
    ASSERT_GE(flood.back(), 0);
    ASSERT_TRUE(send_request(flood.back(), text));
    if (flood.size() <= 2) {
      ASSERT_TRUE(wait_until([&] { return test_counters().processing.load() == int(flood.size()); }, 5.0));
    }
  }
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 2; }, 5.0));
  // Another peer comes while every worker is the flood's: it waits, and
  // takes the first worker freed.
  const int second = connect_from("127.0.0.3", port);
  ASSERT_GE(second, 0);
  ASSERT_TRUE(send_request(second, "b"));
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 3; }, 5.0));
  EXPECT_EQ(test_counters().processing.load(), 2);
  EXPECT_EQ(read_reply(second), "HTTP/1.1 200 OK\nContent-Length: 6\n\necho:b");
  for (int descriptor : flood) EXPECT_NE(read_reply(descriptor).find("echo:sleep:"), std::string::npos);
  EXPECT_EQ(started(), (std::vector<std::string>{"sleep:1500 a0", "sleep:2500 a1", "b", "sleep:100 a2", "sleep:100 a3"}));
  for (int descriptor : flood) close(descriptor);
  close(second);
}

// Requests held at work until the test lets them go (at the end of the
// test at the latest).
struct Held_Fairness : Fairness {
  std::vector<int> peer;
  int ask(const char *from, const std::string &text) {
    peer.push_back(connect_from(from, port));
    if (peer.back() >= 0 && !send_request(peer.back(), text)) return -1;
    return peer.back();
  }
  void SetUp() override {
    Fairness::SetUp();
    test_counters().hold_requests = true;
  }
  void TearDown() override {
    test_counters().hold_requests = false;
    for (int descriptor : peer) close(descriptor);
    Fairness::TearDown();
  }
};

TEST_F(Held_Fairness, AnAddressWithNothingAtWorkStartsOnASpareWorkerWhileOneAddressHoldsEveryWorker) {
  start_pool(2, 50, 1, 4);
  // One address holds both workers for as long as the test says, with
  // more of its requests filling the queue.
  std::vector<int> flood;
  for (int i = 0; i < 6; ++i) {
    flood.push_back(ask("127.0.0.2", "hold a" + std::to_string(i)));
    ASSERT_GE(flood.back(), 0);
  }
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 4; }, 5.0));
  ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 2; }, 5.0));
  // A newcomer's requests, one after another, are each answered while
  // the flood still holds both workers: the spare worker is its (it needs
  // no place in the full queue), and the flood's waiting requests never
  // take it.
  for (const char *text : {"b1", "b2"}) {
    const int fresh = ask("127.0.0.3", text);
    ASSERT_GE(fresh, 0);
    EXPECT_EQ(read_reply(fresh), std::string("HTTP/1.1 200 OK\nContent-Length: 7\n\necho:") + text);
    // Its reply is out before its worker is counted free again: the next
    // request comes once it is (on a busy machine that takes a while).
    ASSERT_TRUE(wait_until([this] { return server->NEV_running_delegate_count() == 2; }, 5.0));
  }
  EXPECT_EQ(server->NEV_queued_request_count(), 4u);
  EXPECT_EQ(server->get_NEV_spare_worker_starts(), 2u);
  EXPECT_EQ(server->get_NEV_displaced_requests(), 0u);
  EXPECT_EQ(server->get_NEV_busy_replies(), 0u);
  test_counters().hold_requests = false;
  for (int descriptor : flood) EXPECT_NE(read_reply(descriptor).find("echo:hold a"), std::string::npos);
  // Only two of the flood were ever at work at once (with a newcomer's
  // request beside them at most).
  EXPECT_LE(test_counters().most_at_once.load(), 3);
}

TEST_F(Held_Fairness, ALoneAddressIsHeldToItsShareOnlyOnceAnotherAddressHoldsAPlace) {
  start_pool(1, 2);
  // Alone, the address's requests past its share of two wait in the queue.
  std::vector<int> lone;
  for (int i = 0; i < 4; ++i) {
    lone.push_back(ask("127.0.0.2", "hold a" + std::to_string(i)));
    ASSERT_GE(lone.back(), 0);
  }
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 3; }, 5.0));
  EXPECT_EQ(server->get_NEV_busy_replies(), 0u);
  // Another address comes: it waits beside them, and from now on the
  // first address's next request is over its share.
  const int other = ask("127.0.0.3", "b");
  ASSERT_GE(other, 0);
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 4; }, 5.0));
  const int over = ask("127.0.0.2", "hold a4");
  ASSERT_GE(over, 0);
  EXPECT_EQ(read_reply(over).rfind(k_busy, 0), 0u);
  EXPECT_EQ(server->get_NEV_peer_share_replies(), 1u);
  test_counters().hold_requests = false;
  for (int descriptor : lone) EXPECT_NE(read_reply(descriptor).find("echo:hold a"), std::string::npos);
  EXPECT_EQ(read_reply(other), "HTTP/1.1 200 OK\nContent-Length: 6\n\necho:b");
}

TEST_F(Held_Fairness, WithTheQueueFullAnAddressHoldingNothingGoesInBeforeTheNewestRequestOfOneHoldingMore) {
  // One worker and eight queue places: nine in all.
  start_pool(1, 50, 0, 8);
  // Four addresses fill them, each far below its share of 50; the first
  // holds three, the others two.
  const char *flooders[] = {"127.0.0.2", "127.0.0.2", "127.0.0.2", "127.0.0.3", "127.0.0.3",
                            "127.0.0.4", "127.0.0.4", "127.0.0.5", "127.0.0.5"};
  std::vector<int> flood;
  for (uint32_t i = 0; i < 9; ++i) {
    flood.push_back(ask(flooders[i], "hold " + std::to_string(i)));
    ASSERT_GE(flood.back(), 0);
    ASSERT_TRUE(wait_until([&] { return server->NEV_queued_request_count() == i; }, 5.0));
  }
  // A flooder's next request finds the queue full: refused.
  const int more = ask("127.0.0.3", "hold more");
  ASSERT_GE(more, 0);
  EXPECT_EQ(read_reply(more).rfind(k_busy, 0), 0u);
  // A newcomer goes in: the newest request of the address holding the
  // most is answered busy in its place.
  const int fresh = ask("127.0.0.9", "b");
  ASSERT_GE(fresh, 0);
  EXPECT_EQ(read_reply(flood[2]).rfind(k_busy, 0), 0u);
  EXPECT_EQ(server->get_NEV_displaced_requests(), 1u);
  EXPECT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 8; }, 5.0));
  test_counters().hold_requests = false;
  EXPECT_EQ(read_reply(fresh), "HTTP/1.1 200 OK\nContent-Length: 6\n\necho:b");
  for (size_t i = 0; i < flood.size(); ++i) {
    if (i == 2) continue;
    EXPECT_EQ(read_reply(flood[i]), "HTTP/1.1 200 OK\nContent-Length: 11\n\necho:hold " + std::to_string(i)) << i;
  }
  const std::vector<std::string> order = started();
  EXPECT_EQ(std::count(order.begin(), order.end(), "hold 2"), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), "b"), 1);
}

// A server that deems a request light when its text says "light", and
// long when it says "long".
class Test_Light_Server : public NEV_Socket_Server {
  ZQ_DECLARE_CLASS(Test_Light_Server)
  static bool says(NEV_Server_Client_Record *record, std::string_view word) {
    KOF_Bytes *bytes = record ? record->get_NEV_input_bytes() : nullptr;
    return bytes &&
           std::string_view(reinterpret_cast<const char *>(bytes->elements), bytes->length).find(word) != std::string_view::npos;
  }
  uint8_t NEV_request_is_light(NEV_Server_Client_Record *record) override { return says(record, "light"); }
  uint8_t NEV_request_is_long(NEV_Server_Client_Record *record) override { return says(record, "long"); }
};
ZQ_DEFINE_CLASS(Test_Light_Server, NEV_Socket_Server, {}, {})

struct Light_Fairness : Fairness {
  std::vector<int> peer;
  void start_light_pool() {
    server = (new Test_Light_Server)->KOF_init();
    server->set_NEV_server_type(QC_CONNECTION_IPV4);
    server->set_NEV_base_port(some_port());
    server->set_NEV_report_level(0);
    server->set_NEV_channel_count(3);
    server->set_NEV_maximum_delegates(32);
    server->set_NEV_delegate_class(Test_Echo_Delegate::KOF_class_record());
    server->set_NEV_keeps_delegates_with_clients(0);
    server->set_NEV_worker_limit(2);
    server->set_NEV_queue_limit(50);
    server->set_NEV_peer_share(50);
    ASSERT_TRUE(start(server));
    port = server->get_NEV_base_port() + server->get_NEV_channel();
  }
  bool ask(const char *from, const std::string &text) {
    peer.push_back(connect_from(from, port));
    return peer.back() >= 0 && send_request(peer.back(), text);
  }
  void TearDown() override {
    for (int descriptor : peer) close(descriptor);
    Fairness::TearDown();
  }
};

TEST_F(Light_Fairness, APeersLightRequestsGoAheadOfItsOthers) {
  start_light_pool();
  // Alone, the peer holds both workers; its next requests wait.
  ASSERT_TRUE(ask("127.0.0.2", "sleep:1500 a0"));
  ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 1; }, 5.0));
  ASSERT_TRUE(ask("127.0.0.2", "sleep:2000 a1"));
  ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 2; }, 5.0));
  ASSERT_TRUE(ask("127.0.0.2", "sleep:300 a2"));
  ASSERT_TRUE(ask("127.0.0.2", "light x"));
  ASSERT_TRUE(ask("127.0.0.2", "light y"));
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 3; }, 5.0));
  // Its light ones take the workers freed first, oldest first.
  for (int descriptor : peer) EXPECT_NE(read_reply(descriptor).find("echo:"), std::string::npos);
  EXPECT_EQ(started(), (std::vector<std::string>{"sleep:1500 a0", "sleep:2000 a1", "light x", "light y", "sleep:300 a2"}));
}

TEST_F(Light_Fairness, ALongRequestLeavesItsPeersLastFreeWorkerToAnotherPeer) {
  start_light_pool();
  // Alone, the peer's second long request still leaves the last worker.
  ASSERT_TRUE(ask("127.0.0.2", "sleep:1500 long a0"));
  ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 1; }, 5.0));
  ASSERT_TRUE(ask("127.0.0.2", "sleep:300 long a1"));
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 1; }, 5.0));
  EXPECT_EQ(test_counters().processing.load(), 1);
  // Another peer's request takes it at once, while a0 is still at work.
  ASSERT_TRUE(ask("127.0.0.3", "b"));
  EXPECT_EQ(read_reply(peer.back()), "HTTP/1.1 200 OK\nContent-Length: 6\n\necho:b");
  EXPECT_EQ(test_counters().processing.load(), 1);
  for (int at : {0, 1}) EXPECT_NE(read_reply(peer[size_t(at)]).find("echo:sleep:"), std::string::npos);
  EXPECT_EQ(started(), (std::vector<std::string>{"sleep:1500 long a0", "b", "sleep:300 long a1"}));
}

TEST_F(Fairness, ARequestNoWorkerTookInTimeIsAnsweredBusy) {
  start_pool(1, 50);
  server->set_NEV_queue_wait_seconds(0.3);
  server->set_NEV_busy_retry_seconds(2);
  const int working = connect_from("127.0.0.2", port), waiting = connect_from("127.0.0.3", port);
  ASSERT_GE(working, 0);
  ASSERT_GE(waiting, 0);
  ASSERT_TRUE(send_request(working, "sleep:1500"));
  ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 1; }, 5.0));
  ASSERT_TRUE(send_request(waiting, "abc"));
  const std::string late = read_reply(waiting);
  EXPECT_EQ(late.rfind(k_busy, 0), 0u) << late;
  EXPECT_NE(late.find("\r\nRetry-After: 2\r\n"), std::string::npos) << late;
  // Answered while the worker was still at its work, not after it.
  EXPECT_EQ(test_counters().processing.load(), 1);
  EXPECT_EQ(server->get_NEV_late_replies(), 1u);
  EXPECT_EQ(read_reply(working), "HTTP/1.1 200 OK\nContent-Length: 15\n\necho:sleep:1500");
  EXPECT_EQ(started(), std::vector<std::string>{"sleep:1500"});
  close(working);
  close(waiting);
}

TEST_F(Fairness, APeerThatResetsItsConnectionsFreesItsPlacesShareAndWorkerAtOnce) {
  start_pool(1, 2);
  const int working = connect_from("127.0.0.2", port), queued = connect_from("127.0.0.2", port);
  ASSERT_GE(working, 0);
  ASSERT_GE(queued, 0);
  ASSERT_TRUE(send_request(working, "sleep:20000 a"));
  ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 1; }, 5.0));
  // Another address waits too, so that the peer's share holds.
  const int other = connect_from("127.0.0.3", port);
  ASSERT_GE(other, 0);
  ASSERT_TRUE(send_request(other, "sleep:100 o"));
  ASSERT_TRUE(send_request(queued, "sleep:100 q"));
  ASSERT_TRUE(wait_until([this] { return server->NEV_queued_request_count() == 2; }, 5.0));
  // The peer holds its share of two: a third request is refused at once.
  const int over = connect_from("127.0.0.2", port);
  ASSERT_GE(over, 0);
  ASSERT_TRUE(send_request(over, "abc"));
  EXPECT_EQ(read_reply(over).rfind(k_busy, 0), 0u);
  close(over);
  // The waiting one vanishes: out of the queue at once, never worked on.
  reset(queued);
  EXPECT_TRUE(wait_until([this] { return server->get_NEV_abandoned_requests() == 1; }, 5.0));
  EXPECT_EQ(server->NEV_queued_request_count(), 1u);
  // The one at work vanishes: its worker is told to stop and its thread
  // ends, so the pool's only worker is free again long before its 20 s.
  reset(working);
  EXPECT_TRUE(wait_until([this] { return server->get_NEV_abandoned_requests() == 2; }, 5.0));
  EXPECT_TRUE(wait_until([] { return test_counters().finished_after_cancel.load() == 1; }, 5.0));
  EXPECT_EQ(read_reply(other), "HTTP/1.1 200 OK\nContent-Length: 16\n\necho:sleep:100 o");
  close(other);
  EXPECT_TRUE(wait_until([this] { return server->NEV_running_delegate_count() == 0; }, 5.0));
  // Its share is free: the peer is served again.
  const int again = connect_from("127.0.0.2", port);
  ASSERT_GE(again, 0);
  ASSERT_TRUE(send_request(again, "abc"));
  EXPECT_EQ(read_reply(again), "HTTP/1.1 200 OK\nContent-Length: 8\n\necho:abc");
  const std::vector<std::string> order = started();
  EXPECT_EQ(std::count(order.begin(), order.end(), "sleep:100 q"), 0);
  EXPECT_TRUE(wait_until([this] { return server->NEV_client_count() == 1; }, 5.0));
  close(again);
}

TEST_F(Fairness, AStaleRequestIsAnsweredBusyAndItsWorkerToldToStop) {
  server = make_server(QC_CONNECTION_IPV4, some_port(), 4);
  server->set_NEV_stale_seconds(0.3);
  ASSERT_TRUE(start(server));
  port = server->get_NEV_base_port() + server->get_NEV_channel();
  const int client = connect_from("127.0.0.2", port);
  ASSERT_GE(client, 0);
  ASSERT_TRUE(send_request(client, "sleep:20000"));
  // Told, not left with a closed connection.
  EXPECT_EQ(read_reply(client).rfind(k_busy, 0), 0u);
  EXPECT_TRUE(closed_by_peer(client, 5.0));
  EXPECT_TRUE(wait_until([] { return test_counters().finished_after_cancel.load() == 1; }, 5.0));
  EXPECT_TRUE(wait_until([this] { return server->NEV_running_delegate_count() == 0; }, 5.0));
  close(client);
}

}  // namespace socket_server_fairness_test
