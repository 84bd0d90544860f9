// The socket server over real sockets: Unix-domain files in a temporary
// folder and TCP on the loopback address, with the echo test delegate.
#include "server_fixture.h"

#include "net/server/nev_server_application.h"
#include "net/server/nev_server_service.h"
#include "platform/ui/zqp_native_event.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

namespace {

const std::string k_echo_abc = "HTTP/1.1 200 OK\nContent-Length: 8\n\necho:abc";

// A base port for TCP tests, different in every run.
uint32_t random_port() {
  std::random_device seed;
  return 20000 + seed() % 30000;
}

}  // namespace

TEST_F(Server_Test, OneShotRequestIsAnsweredThenClosed) {
  for (uint32_t maximum : {0u, 4u}) {
    SCOPED_TRACE(maximum);
    server = make_server(QC_CONNECTION_UNIX_PATH, 9877, maximum);
    ASSERT_TRUE(start(server));
    QC_Connection connection = connect_to(server);
    ASSERT_GE(connection.socket, 0);
    EXPECT_EQ(exchange(&connection, QC_PACKET_ONE_SHOT, "abc"), k_echo_abc);
    EXPECT_TRUE(closed_by_peer(connection.socket, 5.0));
    QC_close_connection(&connection);
    TearDown();
    server = nullptr;
    SetUp();
  }
}

TEST_F(Server_Test, PersistentConnectionServesRequestsUntilAnEmptyOne) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 2);
  ASSERT_TRUE(start(server));
  // The socket file is private to the user.
  struct stat info;
  std::string path = std::string(server->get_NEV_unix_prefix()) + ".9877_" + std::to_string(getuid()) + ".socket";
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  QC_Connection connection = connect_to(server);
  ASSERT_GE(connection.socket, 0);
  EXPECT_EQ(exchange(&connection, QC_PACKET_REQUEST_KEEP_OPEN, "abc"), k_echo_abc);
  EXPECT_EQ(exchange(&connection, QC_PACKET_REQUEST, "abc"), k_echo_abc);
  // One delegate served both requests of the connection.
  EXPECT_EQ(test_counters().processed.load(), 2);
  EXPECT_EQ(server->get_NEV_maximum_peak(), 1u);
  // An empty type 2 is a close.
  connection.packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
  connection.payload = nullptr;
  connection.length = 0;
  QC_write_packet(&connection);
  EXPECT_TRUE(closed_by_peer(connection.socket, 5.0));
  QC_close_connection(&connection);
  // Stopping removes the server's socket file.
  server->NEV_stop();
  EXPECT_NE(lstat(path.c_str(), &info), 0);
}

TEST_F(Server_Test, RequestArrivingInPiecesWaitsForItsRestWithoutBlockingOthers) {
  server = make_server(QC_CONNECTION_UNIX_LOCAL, 9877, 2);
  ASSERT_TRUE(start(server));
  QC_Connection slow = connect_to(server), quick = connect_to(server);
  ASSERT_GE(slow.socket, 0);
  ASSERT_GE(quick.socket, 0);
  // The slow client sends half a header and stops.
  uint8_t header[20] = {};
  uint64_t magic = QC_PACKET_MAGIC;
  uint32_t type = 2, one = 1, length = 3;
  memcpy(header, &magic, 8);
  memcpy(header + 8, &type, 4);
  memcpy(header + 12, &one, 4);
  memcpy(header + 16, &length, 4);
  ASSERT_EQ(send(slow.socket, header, 10, 0), 10);
  EXPECT_EQ(exchange(&quick, QC_PACKET_REQUEST_KEEP_OPEN, "abc"), k_echo_abc);
  // The rest arrives: the request is complete and answered.
  ASSERT_EQ(send(slow.socket, header + 10, 10, 0), 10);
  slow.payload = reinterpret_cast<uint8_t *>(const_cast<char *>("abc"));
  ASSERT_EQ(send(slow.socket, "abc", 3, 0), 3);
  slow.payload = nullptr;
  slow.length = 0;
  QC_read_packet(&slow);
  ASSERT_EQ(slow.length, 3 + int32_t(k_echo_abc.size()) - 3);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(slow.payload), size_t(slow.length)), k_echo_abc);
  free(slow.payload);
  slow.payload = nullptr;
  QC_close_connection(&slow);
  QC_close_connection(&quick);
}

TEST_F(Server_Test, InputThatIsNoPacketClosesTheClient) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 0);
  ASSERT_TRUE(start(server));
  QC_Connection connection = connect_to(server);
  ASSERT_GE(connection.socket, 0);
  const char request[] = "GET / HTTP/1.1\r\n\r\n";
  ASSERT_GT(send(connection.socket, request, sizeof request - 1, 0), 0);
  EXPECT_TRUE(closed_by_peer(connection.socket, 5.0));
  QC_close_connection(&connection);
}

// The four ports this test holds are its own from the pick on; the fifth
// must stay free until the server binds it, which another program may
// prevent: the server then rightly moves past it, and the test tries again
// on a new pick.
TEST_F(Server_Test, BusyChannelsMoveTheServerToTheNextFreeOne) {
  std::vector<int> taken;
  auto let_go = [&taken] {
    for (int d : taken) close(d);
    taken.clear();
  };
  bool on_the_fifth = false;
  for (int attempt = 0; attempt < 5 && !on_the_fifth; ++attempt) {
    let_go();
    if (server) {
      server->NEV_stop();
      EXPECT_TRUE(wait_until([this] { return server->get_NEV_has_ended() != 0; }, 5.0));
      server->KOF_release();
      server = nullptr;
    }
    const uint32_t base = random_port();
    bool held = true;
    for (uint32_t k = 0; k < 4 && held; ++k) {
      int descriptor = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address = {};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_ANY);
      address.sin_port = htons(uint16_t(base + k));
      held = bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && listen(descriptor, 4) == 0;
      if (held) taken.push_back(descriptor);
      else close(descriptor);
    }
    // The fifth channel must be free on both loopback families, or the
    // server rightly moves on past it.
    for (int family : {AF_INET, AF_INET6}) {
      if (!held) break;
      int probe = socket(family, SOCK_STREAM, 0);
      if (probe < 0) continue;  // no such family here
      sockaddr_storage storage = {};
      socklen_t size = 0;
      if (family == AF_INET) {
        auto *v4 = reinterpret_cast<sockaddr_in *>(&storage);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        v4->sin_port = htons(uint16_t(base + 4));
        size = sizeof *v4;
      } else {
        auto *v6 = reinterpret_cast<sockaddr_in6 *>(&storage);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_loopback;
        v6->sin6_port = htons(uint16_t(base + 4));
        size = sizeof *v6;
      }
      const bool free_port = bind(probe, reinterpret_cast<sockaddr *>(&storage), size) == 0;
      const int failure = errno;
      close(probe);
      if (!free_port && (family == AF_INET || failure != EADDRNOTAVAIL)) held = false;
    }
    if (!held) continue;
    server = make_server(3, base, 2);
    server->set_NEV_channel_count(5);
    ASSERT_TRUE(start(server));
    on_the_fifth = server->get_NEV_channel() == 4u;
  }
  ASSERT_TRUE(on_the_fifth) << "five picks of ports were all taken by other programs";
  char prefix[128];
  server->NEV_report_prefix_into(prefix, sizeof prefix);
  EXPECT_STREQ(prefix, "NEV Server 5: ");
  QC_Connection connection = connect_to(server);
  ASSERT_GE(connection.socket, 0);
  EXPECT_EQ(exchange(&connection, QC_PACKET_REQUEST_KEEP_OPEN, "peer"),
            "HTTP/1.1 200 OK\nContent-Length: 22\n\nsame_user=0 loopback=1");
  QC_close_connection(&connection);
  for (int d : taken) close(d);
}

TEST_F(Server_Test, UnixPeerOfTheSameUserIsNoted) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 1);
  ASSERT_TRUE(start(server));
  QC_Connection connection = connect_to(server);
  ASSERT_GE(connection.socket, 0);
  EXPECT_EQ(exchange(&connection, QC_PACKET_REQUEST_KEEP_OPEN, "peer"),
            "HTTP/1.1 200 OK\nContent-Length: 22\n\nsame_user=1 loopback=0");
  QC_close_connection(&connection);
}

TEST_F(Server_Test, FailedBindIsReportedAndTheProcessLivesOn) {
  // The port this test holds is its own from the pick on; a pick another
  // program holds already is dropped for a new one.
  uint32_t base = 0;
  int descriptor = -1;
  for (int attempt = 0; attempt < 5 && descriptor < 0; ++attempt) {
    base = random_port();
    descriptor = socket(AF_INET6, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(descriptor, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_in6 address = {};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_any;
    address.sin6_port = htons(uint16_t(base));
    if (bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(descriptor, 4) != 0) {
      close(descriptor);
      descriptor = -1;
    }
  }
  ASSERT_GE(descriptor, 0) << "five picks of a port were all taken by other programs";
  server = make_server(5, base, 2);
  server->set_NEV_channel_count(1);
  server->set_NEV_report_level(1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(start(server));
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(server->get_NEV_has_ended());
  EXPECT_NE(errors.find("binding with channel maximum: 1. Most likely you already have servers running"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Consult port #" + std::to_string(base)), std::string::npos) << errors;
  close(descriptor);
}

TEST_F(Server_Test, TwoDelegatesAPassAndAThirdRequestWaits) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 2);
  ASSERT_TRUE(start(server));
  std::vector<QC_Connection> connections;
  for (int i = 0; i < 3; ++i) {
    connections.push_back(connect_to(server));
    ASSERT_GE(connections.back().socket, 0);
  }
  ASSERT_TRUE(wait_until([this] { return server->NEV_client_count() == 3; }, 5.0));
  // The three requests reach the server together.
  for (auto &connection : connections) {
    connection.packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
    connection.payload = reinterpret_cast<uint8_t *>(const_cast<char *>("sleep:200"));
    connection.length = 9;
    QC_write_packet(&connection);
  }
  for (auto &connection : connections) {
    connection.payload = nullptr;
    connection.length = 0;
    QC_read_packet(&connection);
    EXPECT_EQ(connection.length, int32_t(std::string("HTTP/1.1 200 OK\nContent-Length: 14\n\necho:sleep:200").size()));
    free(connection.payload);
    connection.payload = nullptr;
  }
  EXPECT_EQ(test_counters().processed.load(), 3);
  // Three threads served the three connections (each keeps its delegate),
  // yet no pass started more than two: the third request waited a pass.
  EXPECT_EQ(server->NEV_running_delegate_count(), 3u);
  EXPECT_LE(server->get_NEV_maximum_peak(), 2u);
  EXPECT_GE(server->get_NEV_maximum_peak(), 1u);
  for (auto &connection : connections) QC_close_connection(&connection);
}

TEST_F(Server_Test, StaleRequestIsClosedAndItsThreadEnds) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 2);
  server->set_NEV_stale_seconds(0.2);
  server->set_NEV_report_level(1);
  ASSERT_TRUE(start(server));
  QC_Connection connection = connect_to(server);
  ASSERT_GE(connection.socket, 0);
  ::testing::internal::CaptureStderr();
  connection.packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
  connection.payload = reinterpret_cast<uint8_t *>(const_cast<char *>("sleep:3000"));
  connection.length = 10;
  QC_write_packet(&connection);
  // Closed without a reply, long before the processing would have ended.
  EXPECT_TRUE(closed_by_peer(connection.socket, 2.0));
  QC_close_connection(&connection);
  // The delegate saw the cancel, stopped, and its thread ended.
  EXPECT_TRUE(wait_until([] { return test_counters().finished_after_cancel.load() == 1; }, 3.0));
  EXPECT_TRUE(wait_until([this] { return server->NEV_running_delegate_count() == 0; }, 3.0));
  EXPECT_EQ(server->NEV_idle_delegate_count(), 0u);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("NOTICE: Encountered stale client, setting to dead client."), std::string::npos) << errors;
}

TEST_F(Server_Test, ClientBeyondTheLimitTakesThePlaceOfTheLongestIdle) {
  rlimit limit;
  getrlimit(RLIMIT_NOFILE, &limit);
  rlim_t wanted = 2 * NEV_MAXIMUM_CLIENTS + 64;
  if (limit.rlim_cur < wanted) {
    if (limit.rlim_max < wanted) GTEST_SKIP() << "too few descriptors allowed";
    limit.rlim_cur = wanted;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  }
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 0);
  server->set_NEV_report_level(1);
  ASSERT_TRUE(start(server));
  std::vector<QC_Connection> connections;
  for (uint32_t i = 0; i < NEV_MAXIMUM_CLIENTS; ++i) {
    connections.push_back(connect_to(server));
    ASSERT_GE(connections.back().socket, 0) << i;
  }
  ASSERT_TRUE(wait_until([this] { return server->NEV_client_count() == NEV_MAXIMUM_CLIENTS; }, 10.0));
  // The last connection has just been answered: it is not idle the longest.
  EXPECT_EQ(exchange(&connections.back(), QC_PACKET_REQUEST_KEEP_OPEN, "abc"), k_echo_abc);
  ::testing::internal::CaptureStderr();
  QC_Connection newcomer = connect_to(server);
  ASSERT_GE(newcomer.socket, 0);
  // The newcomer is served; the connection idle the longest made room.
  EXPECT_EQ(exchange(&newcomer, QC_PACKET_REQUEST_KEEP_OPEN, "abc"), k_echo_abc);
  EXPECT_TRUE(closed_by_peer(connections.front().socket, 5.0));
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("Too many clients."), std::string::npos) << errors;
  EXPECT_EQ(server->get_NEV_evicted_clients(), 1u);
  EXPECT_EQ(server->NEV_client_count(), NEV_MAXIMUM_CLIENTS);
  QC_close_connection(&newcomer);
  // The others inside are still served.
  EXPECT_EQ(exchange(&connections.back(), QC_PACKET_REQUEST_KEEP_OPEN, "abc"), k_echo_abc);
  for (auto &connection : connections) QC_close_connection(&connection);
}

TEST(ServerService, IsDueAtMostOncePerInterval) {
  auto *service = (new NEV_Server_Service)->KOF_init();
  service->set_NEV_interval(0.2);
  int due = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) due += service->NEV_is_due();
  EXPECT_GE(due, 1);
  EXPECT_LE(due, 2);
  service->KOF_release();
}

TEST(ServerApplication, WakeEventsAreNeverDispatched) {
  auto *application = (new NEV_Server_Application)->KOF_init();
  ZQP_Event_Queue::shared().clear();
  ZQP_Native_Event waiting;
  waiting.type = ZQP_EVENT_KEY_DOWN;
  ZQP_Event_Queue::shared().post(waiting);
  application->NEV_post_wake_event();
  // The wake-up goes ahead of what already waits.
  ZQP_Native_Event event;
  ASSERT_TRUE(ZQP_Event_Queue::shared().next_matching(ZQP_EVENT_MASK_ANY, true, &event));
  EXPECT_EQ(event.type, uint32_t(ZQP_EVENT_MOUSE_MOVED));
  ZQP_Event_Queue::shared().clear();
  EXPECT_EQ(application->NEV_send_event(&event), 0);
  event.event_number = 7;  // an ordinary mouse move is passed on
  EXPECT_EQ(application->NEV_send_event(&event), 1);
  ZQP_Native_Event current;
  ASSERT_TRUE(ZQP_Event_Queue::shared().current_event(&current));
  EXPECT_EQ(current.event_number, 7);
  ZQP_Event_Queue::shared().set_current_event(nullptr);
  application->KOF_release();
}

TEST(ClientStateDelegate, BaseReportsThatProcessingMustBeOverloaded) {
  auto *delegate = (new NEV_Client_State_Delegate)->NEV_init_with_server(nullptr);
  auto *record = (new NEV_Server_Client_Record)->NEV_init_with_index(0);
  ::testing::internal::CaptureStderr();
  delegate->NEV_process_client(record);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Finished processing client state."), std::string::npos);
  EXPECT_EQ(record->output_bytes, nullptr);
  record->KOF_release();
  delegate->KOF_release();
}

TEST_F(Server_Test, RepliesInQuickSuccessionArriveWholeInOrderAndAreEachCounted) {
  // The client asks again as soon as a reply is in, often before the loop
  // has looked at the finished request; replies larger than the socket
  // takes at once are finished by the loop. Both with delegates kept with
  // their clients and given back after each request.
  constexpr uint32_t k_requests = 120;
  const std::string big = "HTTP/1.1 200 OK\nContent-Length: 600000\n\n" + std::string(600000, 'x');
  for (uint32_t keeps : {1u, 0u}) {
    SCOPED_TRACE(keeps);
    server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 4);
    server->set_NEV_keeps_delegates_with_clients(keeps);
    ASSERT_TRUE(start(server));
    QC_Connection connection = connect_to(server);
    ASSERT_GE(connection.socket, 0);
    for (uint32_t i = 0; i < k_requests; ++i) {
      if (i % 10 == 9) ASSERT_EQ(exchange(&connection, QC_PACKET_REQUEST_KEEP_OPEN, "big:600000"), big) << i;
      else ASSERT_EQ(exchange(&connection, QC_PACKET_REQUEST_KEEP_OPEN, "abc"), k_echo_abc) << i;
    }
    // A reply that closes the connection still arrives first.
    EXPECT_EQ(exchange(&connection, QC_PACKET_REQUEST_KEEP_OPEN, "close"),
              "HTTP/1.1 200 OK\nContent-Length: 10\n\necho:close");
    EXPECT_TRUE(closed_by_peer(connection.socket, 5.0));
    EXPECT_TRUE(wait_until([this] { return server->get_NEV_total_requests() == k_requests + 1; }, 5.0))
        << server->get_NEV_total_requests();
    EXPECT_EQ(server->get_NEV_ignored_packets(), 0u);
    QC_close_connection(&connection);
    TearDown();
    server = nullptr;
    SetUp();
  }
}
