// The socket server under load: a bounded pool of workers with a bounded
// queue (requests beyond it are answered busy at once), connections that
// never send a whole request, and a server let go while a delegate works.
#include "server_fixture.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace socket_server_load_test {

using Load = Server_Test;

// Writes one packet without waiting for the reply.
void send_request(QC_Connection *connection, const std::string &payload) {
  connection->packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
  connection->payload = reinterpret_cast<uint8_t *>(const_cast<char *>(payload.data()));
  connection->length = int32_t(payload.size());
  QC_write_packet(connection);
  connection->payload = nullptr;
  connection->length = 0;
}

std::string read_reply(QC_Connection *connection) {
  connection->payload = nullptr;
  connection->payload_owned = 0;
  QC_read_packet(connection);
  std::string reply = "<none>";
  if (connection->payload && connection->length > 0)
    reply.assign(reinterpret_cast<const char *>(connection->payload), size_t(connection->length));
  if (connection->payload_owned) free(connection->payload);
  connection->payload = nullptr;
  connection->payload_owned = 0;
  return reply;
}

TEST_F(Load, WorkersAreBoundedAndRequestsBeyondTheQueueAreAnsweredBusy) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 32);
  server->set_NEV_keeps_delegates_with_clients(0);
  server->set_NEV_worker_limit(2);
  server->set_NEV_queue_limit(2);
  server->set_NEV_busy_retry_seconds(3);
  ASSERT_TRUE(start(server));
  std::vector<QC_Connection> connections;
  for (int i = 0; i < 6; ++i) {
    connections.push_back(connect_to(server));
    ASSERT_GE(connections.back().socket, 0);
  }
  ASSERT_TRUE(wait_until([this] { return server->NEV_client_count() == 6; }, 5.0));
  // Two at work, two waiting, two refused.
  for (auto &connection : connections) {
    send_request(&connection, "sleep:400");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  int echoed = 0, busy = 0;
  for (auto &connection : connections) {
    const std::string reply = read_reply(&connection);
    if (reply.find("echo:sleep:400") != std::string::npos) {
      ++echoed;
    } else {
      ++busy;
      EXPECT_EQ(reply.rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u) << reply;
      EXPECT_NE(reply.find("\r\nRetry-After: 3\r\n"), std::string::npos) << reply;
      EXPECT_NE(reply.find("\r\nConnection: close\r\n"), std::string::npos) << reply;
      EXPECT_NE(reply.find("\r\nContent-Type: text/plain\r\n"), std::string::npos) << reply;
      EXPECT_EQ(reply.find("Expires"), std::string::npos) << reply;
    }
  }
  EXPECT_EQ(echoed, 4);
  EXPECT_EQ(busy, 2);
  EXPECT_EQ(server->get_NEV_busy_replies(), 2u);
  EXPECT_LE(test_counters().most_at_once.load(), 2);
  // Threads do not grow with the clients: the pool's two, and no more.
  EXPECT_LE(server->NEV_idle_delegate_count() + server->NEV_running_delegate_count(), 2u);
  // The queue drained; a request now is served.
  EXPECT_EQ(server->NEV_queued_request_count(), 0u);
  EXPECT_EQ(exchange(&connections.front(), QC_PACKET_REQUEST_KEEP_OPEN, "abc"),
            "HTTP/1.1 200 OK\nContent-Length: 8\n\necho:abc");
  for (auto &connection : connections) QC_close_connection(&connection);
}

// The loop waits only on what is ready: a request among many idle
// connections is answered, and connections that come after others closed
// (taking the closed ones' descriptor numbers) are watched afresh.
TEST_F(Load, ConnectionsAreServedAmongIdleOnesAndAfterOthersClosed) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 256);
  server->set_NEV_keeps_delegates_with_clients(0);
  server->set_NEV_worker_limit(2);
  ASSERT_TRUE(start(server));
  for (int round = 0; round < 3; ++round) {
    std::vector<QC_Connection> connections;
    for (int i = 0; i < 120; ++i) {
      connections.push_back(connect_to(server));
      ASSERT_GE(connections.back().socket, 0);
    }
    ASSERT_TRUE(wait_until([this] { return server->NEV_client_count() == 120; }, 5.0)) << "round " << round;
    // One among the idle ones, then every one.
    EXPECT_EQ(exchange(&connections[77], QC_PACKET_REQUEST_KEEP_OPEN, "one"),
              "HTTP/1.1 200 OK\nContent-Length: 8\n\necho:one");
    for (size_t i = 0; i < connections.size(); i += 7) {
      const std::string request = "r" + std::to_string(round) + "-" + std::to_string(i);
      EXPECT_EQ(exchange(&connections[i], QC_PACKET_REQUEST_KEEP_OPEN, request),
                "HTTP/1.1 200 OK\nContent-Length: " + std::to_string(5 + request.size()) + "\n\necho:" + request)
          << "round " << round << ", connection " << i;
    }
    for (auto &connection : connections) QC_close_connection(&connection);
    ASSERT_TRUE(wait_until([this] { return server->NEV_client_count() == 0; }, 5.0)) << "round " << round;
  }
}

TEST_F(Load, WorkersALoadStartedEndOnceThePoolIsIdleAndTheNextLoadStartsThemAgain) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 32);
  server->set_NEV_keeps_delegates_with_clients(0);
  server->set_NEV_worker_limit(3);
  EXPECT_EQ(server->get_NEV_idle_worker_end_seconds(), 10.0);
  server->set_NEV_idle_worker_end_seconds(0.3);
  ASSERT_TRUE(start(server));
  std::vector<QC_Connection> connections;
  for (int i = 0; i < 3; ++i) {
    connections.push_back(connect_to(server));
    ASSERT_GE(connections.back().socket, 0);
  }
  ASSERT_TRUE(wait_until([this] { return server->NEV_client_count() == 3; }, 5.0));
  for (int load = 0; load < 2; ++load) {
    // Three at once: three workers (the second time with two of them
    // started again).
    test_counters().most_at_once = 0;
    for (auto &connection : connections) send_request(&connection, "sleep:200");
    for (auto &connection : connections) EXPECT_NE(read_reply(&connection).find("echo:sleep:200"), std::string::npos);
    EXPECT_EQ(test_counters().most_at_once.load(), 3) << "load " << load;
    // Idle: all but one end.
    EXPECT_TRUE(wait_until([this] { return server->NEV_idle_delegate_count() == 1; }, 5.0)) << "load " << load;
    EXPECT_EQ(server->NEV_running_delegate_count(), 0u);
  }
  // The kept one serves at once; settings of 0 keep every worker.
  EXPECT_EQ(exchange(&connections.front(), QC_PACKET_REQUEST_KEEP_OPEN, "abc"),
            "HTTP/1.1 200 OK\nContent-Length: 8\n\necho:abc");
  server->set_NEV_idle_worker_end_seconds(0);
  for (auto &connection : connections) send_request(&connection, "sleep:200");
  for (auto &connection : connections) EXPECT_NE(read_reply(&connection).find("echo:sleep:200"), std::string::npos);
  EXPECT_TRUE(wait_until([this] { return server->NEV_idle_delegate_count() == 3; }, 5.0));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(server->NEV_idle_delegate_count(), 3u);
  for (auto &connection : connections) QC_close_connection(&connection);
}

TEST_F(Load, ConnectionsThatSendNoWholeRequestInTimeAreClosed) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 4);
  server->set_NEV_header_seconds(0.3);
  ASSERT_TRUE(start(server));
  QC_Connection silent = connect_to(server), partial = connect_to(server), served = connect_to(server);
  ASSERT_GE(silent.socket, 0);
  ASSERT_GE(partial.socket, 0);
  ASSERT_GE(served.socket, 0);
  // Half a packet header (its magic and two bytes more), then nothing.
  uint8_t half[10] = {};
  const uint64_t magic = QC_PACKET_MAGIC;
  memcpy(half, &magic, sizeof magic);
  ASSERT_EQ(send(partial.socket, half, sizeof half, MSG_NOSIGNAL), ssize_t(sizeof half));
  EXPECT_EQ(exchange(&served, QC_PACKET_REQUEST_KEEP_OPEN, "abc"), "HTTP/1.1 200 OK\nContent-Length: 8\n\necho:abc");
  EXPECT_TRUE(closed_by_peer(silent.socket, 3.0));
  EXPECT_TRUE(closed_by_peer(partial.socket, 3.0));
  EXPECT_GE(server->get_NEV_header_timeouts(), 2u);
  // A connection between requests is not waiting for a header: it stays.
  EXPECT_EQ(exchange(&served, QC_PACKET_REQUEST_KEEP_OPEN, "abc"), "HTTP/1.1 200 OK\nContent-Length: 8\n\necho:abc");
  for (QC_Connection *connection : {&silent, &partial, &served}) QC_close_connection(connection);
}

TEST_F(Load, ADelegateLetsGoOfItsServerOnlyOnceItsWorkIsDone) {
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 4);
  ASSERT_TRUE(start(server));
  QC_Connection connection = connect_to(server);
  ASSERT_GE(connection.socket, 0);
  send_request(&connection, "sleep:300");
  ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 1; }, 5.0));
  NEV_Server_Client_Record *record = server->NEV_client_at_slot(0);
  ASSERT_NE(record, nullptr);
  NEV_Client_State_Delegate *delegate = record->delegate;
  ASSERT_NE(delegate, nullptr);
  delegate->KOF_retain();
  // The server letting go waits for the request in hand; then the thread
  // never reaches the server again (its reply goes nowhere).
  delegate->NEV_detach_from_server();
  EXPECT_EQ(test_counters().processing.load(), 0);
  EXPECT_EQ(test_counters().processed.load(), 1);
  EXPECT_EQ(delegate->get_NEV_server(), nullptr);
  // Its thread ends without touching the server.
  delegate->NEV_end_thread();
  EXPECT_TRUE(wait_until([delegate] { return delegate->get_NEV_running() == 0; }, 5.0));
  delegate->KOF_release();
  QC_close_connection(&connection);
}

TEST_F(Load, AServerReleasedWhileADelegateWorksGoesOnlyAfterIt) {
  NEV_Socket_Server *made = make_server(QC_CONNECTION_UNIX_PATH, 9877, 4);
  ASSERT_TRUE(start(made));
  QC_Connection connection = connect_to(made);
  ASSERT_GE(connection.socket, 0);
  send_request(&connection, "sleep:300");
  ASSERT_TRUE(wait_until([] { return test_counters().processing.load() == 1; }, 5.0));
  made->NEV_stop();
  ASSERT_TRUE(wait_until([made] { return made->get_NEV_has_ended() != 0; }, 5.0));
  made->KOF_release();
  // The work in hand ends normally; nothing is left running on the server.
  EXPECT_TRUE(wait_until([] { return test_counters().processing.load() == 0; }, 5.0));
  EXPECT_EQ(test_counters().processed.load(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  QC_close_connection(&connection);
}

}  // namespace socket_server_load_test
