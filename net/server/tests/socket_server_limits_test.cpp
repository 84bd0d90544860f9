// The socket server against clients that misbehave, on real loopback
// sockets: idle and half-closed connections, a client that never reads its
// replies, clients that send more than the server keeps, requests sent
// before the previous reply, and the process's descriptor limit. Time
// bounds are generous: they tell a loop that waits on one client (tens of
// seconds) from one that does not.
#include "server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

namespace socket_server_limits_test {

const std::string k_echo_abc = "HTTP/1.1 200 OK\nContent-Length: 8\n\necho:abc";

uint32_t some_port() {
  std::random_device seed;
  return 20000 + seed() % 30000;
}

// A blocking IPv4 loopback connection to a port; -1 on failure.
int connect_loopback(uint32_t port) {
  int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return -1;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(uint16_t(port));
  if (connect(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(descriptor);
    return -1;
  }
  timeval five = {5, 0};
  setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &five, sizeof five);
  setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &five, sizeof five);
  return descriptor;
}

std::string header(uint32_t type, uint32_t length) {
  uint8_t bytes[QC_PACKET_HEADER_SIZE];
  const uint64_t magic = QC_PACKET_MAGIC;
  const uint32_t one = 1;
  memcpy(bytes, &magic, 8);
  memcpy(bytes + 8, &type, 4);
  memcpy(bytes + 12, &one, 4);
  memcpy(bytes + 16, &length, 4);
  return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
}

std::string packet(const std::string &payload) {
  return header(QC_PACKET_REQUEST_KEEP_OPEN, uint32_t(payload.size())) + payload;
}

bool send_all(int descriptor, const std::string &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t sent = send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += size_t(sent);
  }
  return true;
}

// Sends every byte to a server that reads slowly (a loaded machine): a send
// that times out is tried again until the deadline; false when the peer
// closed or the deadline passed.
bool send_all_patiently(int descriptor, const std::string &bytes, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t sent = send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent > 0) {
      done += size_t(sent);
      continue;
    }
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) &&
        std::chrono::steady_clock::now() < deadline)
      continue;
    return false;
  }
  return true;
}

// Reads one reply packet's payload ("<none>" when none came).
std::string read_reply(int descriptor) {
  QC_Connection connection;
  QC_connection_init(&connection, QC_KIND_TIMED);
  connection.socket = descriptor;
  QC_read_packet(&connection);
  std::string reply = "<none>";
  if (connection.payload && connection.length > 0)
    reply.assign(reinterpret_cast<const char *>(connection.payload), size_t(connection.length));
  if (connection.payload_owned) free(connection.payload);
  return reply;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Limits : Server_Test {
  uint32_t port = 0;
  // A TCP server on IPv4 loopback; its port is `port`.
  void start_tcp(uint32_t maximum_delegates) {
    server = make_server(QC_CONNECTION_IPV4, some_port(), maximum_delegates);
    ASSERT_TRUE(start(server));
    port = server->get_NEV_base_port() + server->get_NEV_channel();
  }
};

TEST_F(Limits, IdleClientsAreDroppedInDelegateModeAsInline) {
  for (uint32_t maximum : {0u, 4u}) {
    SCOPED_TRACE(maximum);
    start_tcp(maximum);
    server->set_NEV_stale_seconds(0.3);
    int client = connect_loopback(port);
    ASSERT_GE(client, 0);
    ASSERT_TRUE(send_all(client, packet("abc")));
    EXPECT_EQ(read_reply(client), k_echo_abc);
    // Then nothing more: the server lets the connection go.
    EXPECT_TRUE(closed_by_peer(client, 5.0));
    close(client);
    TearDown();
    server = nullptr;
    SetUp();
  }
}

TEST_F(Limits, HalfClosedClientStillGetsItsReply) {
  for (uint32_t maximum : {0u, 4u}) {
    SCOPED_TRACE(maximum);
    start_tcp(maximum);
    for (const char *request : {"abc", "sleep:100"}) {
      int client = connect_loopback(port);
      ASSERT_GE(client, 0);
      ASSERT_TRUE(send_all(client, packet(request)));
      shutdown(client, SHUT_WR);  // nothing more to say
      EXPECT_EQ(read_reply(client).rfind("HTTP/1.1 200 OK", 0), 0u) << request;
      EXPECT_TRUE(closed_by_peer(client, 5.0)) << request;
      close(client);
    }
    TearDown();
    server = nullptr;
    SetUp();
  }
}

TEST_F(Limits, ClientThatNeverReadsHoldsOnlyItsOwnSlot) {
  for (uint32_t maximum : {0u, 4u}) {
    SCOPED_TRACE(maximum);
    start_tcp(maximum);
    int silent = connect_loopback(port);
    ASSERT_GE(silent, 0);
    int small = 4096;
    setsockopt(silent, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // A reply far larger than the socket buffers, never read.
    ASSERT_TRUE(send_all(silent, packet("big:16777216")));
    ASSERT_TRUE(wait_until([] { return test_counters().processed.load() >= 1; }, 5.0));
    // The reply waits in the server for a reader that never comes.
    EXPECT_TRUE(wait_until([this] { return server->NEV_held_byte_count() > (4u << 20); }, 5.0));
    // Its write met a full socket and was left for later, not waited on.
    EXPECT_TRUE(wait_until([this] { return server->get_NEV_deferred_writes() >= 1; }, 5.0));
    int other = connect_loopback(port);
    ASSERT_GE(other, 0);
    for (int round = 0; round < 3; ++round) {
      ASSERT_TRUE(send_all(other, packet("abc")));
      EXPECT_EQ(read_reply(other), k_echo_abc);
      // Answered while the silent client's reply still waits, unsent.
      EXPECT_GT(server->NEV_held_byte_count(), (4u << 20));
    }
    // Any wait the loop chose meanwhile was short: with a reply pending it
    // looks again within 50 ms (input from the other client wakes it
    // sooner), so the silent client cannot hold the other's reply back by
    // more than 100 ms.
    EXPECT_GT(server->get_NEV_longest_pending_output_wait(), 0.0);
    EXPECT_LE(server->get_NEV_longest_pending_output_wait(), 0.05);
    close(other);
    close(silent);
    // Its unsent reply goes with it.
    EXPECT_TRUE(wait_until([this] { return server->NEV_held_byte_count() == 0; }, 5.0))
        << server->NEV_held_byte_count();
    TearDown();
    server = nullptr;
    SetUp();
  }
}

TEST_F(Limits, ClientsPastTheByteCapsAreRefusedAndTheirMemoryReturned) {
  start_tcp(4);
  server->set_NEV_connection_byte_cap(2u << 20);
  server->set_NEV_total_byte_cap(6u << 20);
  // Eight clients each announce 250 MB and send what they can.
  std::vector<int> clients;
  for (int i = 0; i < 8; ++i) {
    int client = connect_loopback(port);
    ASSERT_GE(client, 0);
    ASSERT_TRUE(send_all(client, header(QC_PACKET_REQUEST_KEEP_OPEN, 250000000u)));
    clients.push_back(client);
  }
  const std::string chunk(256 * 1024, 'z');
  std::vector<bool> refused(clients.size(), false);
  for (int round = 0; round < 64; ++round) {  // 16 MB each at most
    for (size_t i = 0; i < clients.size(); ++i)
      if (!refused[i] && !send_all(clients[i], chunk)) refused[i] = true;
  }
  for (size_t i = 0; i < clients.size(); ++i) {
    EXPECT_TRUE(refused[i] || closed_by_peer(clients[i], 5.0)) << i;
    close(clients[i]);
  }
  EXPECT_EQ(server->get_NEV_capped_clients(), 8u);
  EXPECT_TRUE(wait_until([this] { return server->NEV_held_byte_count() == 0; }, 5.0))
      << server->NEV_held_byte_count();
  // The server goes on serving.
  int fresh = connect_loopback(port);
  ASSERT_GE(fresh, 0);
  ASSERT_TRUE(send_all(fresh, packet("abc")));
  EXPECT_EQ(read_reply(fresh), k_echo_abc);
  close(fresh);
}

// GCC marks an AddressSanitizer build with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool under_address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool under_address_sanitizer = true;
#else
constexpr bool under_address_sanitizer = false;
#endif
#else
constexpr bool under_address_sanitizer = false;
#endif

// Resident memory of this process, from /proc/self/statm.
uint64_t resident_bytes() {
  FILE *statm = fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long size = 0, resident = 0;
  const int read = fscanf(statm, "%lu %lu", &size, &resident);
  fclose(statm);
  return read == 2 ? uint64_t(resident) * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

// Hostile clients that fill the server up to its caps cost memory only
// while they are connected: when they have gone, the bytes the server held
// are given back to the system, not only to the allocator.
TEST_F(Limits, MemoryOfHostileClientsFallsBackAfterTheyClose) {
  // The sanitizer's allocator keeps freed memory in quarantine and hands
  // none of it back to the system, so resident memory says nothing there.
  if (under_address_sanitizer) GTEST_SKIP() << "resident memory is not the allocator's under AddressSanitizer";
  start_tcp(4);
  // The total cap counts the storage the server holds, which grows ahead
  // of the bytes in it (up to twice them): room enough that no client is
  // refused for it, so every byte sent is held when the test looks.
  server->set_NEV_connection_byte_cap(40u << 20);
  server->set_NEV_total_byte_cap(512u << 20);
  // The clients take their time on purpose (and more on a loaded machine):
  // the server must not close them for a request unfinished after its
  // usual few seconds, or it would hold nothing when the test looks.
  server->set_NEV_header_seconds(0);
  const uint64_t before = resident_bytes();
  ASSERT_GT(before, 0u);
  std::vector<int> clients;
  for (int i = 0; i < 8; ++i) {
    int client = connect_loopback(port);
    ASSERT_GE(client, 0);
    ASSERT_TRUE(send_all(client, header(QC_PACKET_REQUEST_KEEP_OPEN, 250000000u)));
    clients.push_back(client);
  }
  const std::string chunk(1 << 20, 'z');
  for (int round = 0; round < 24; ++round)  // 24 MB each, 192 MB in all
    for (int client : clients) ASSERT_TRUE(send_all_patiently(client, chunk, 120.0)) << round;
  // The server holds what it was sent.
  ASSERT_TRUE(wait_until([this] { return server->NEV_held_byte_count() >= (120u << 20); }, 60.0))
      << server->NEV_held_byte_count() << " held; " << server->get_NEV_header_timeouts() << " closed unfinished, "
      << server->get_NEV_capped_clients() << " capped";
  const uint64_t peak = resident_bytes();
  EXPECT_GT(peak, before + (100u << 20)) << before << " " << peak;
  for (int client : clients) close(client);
  // Generous: on a loaded machine the loop may take a while to see every
  // close; the wait ends as soon as it has.
  ASSERT_TRUE(wait_until([this] { return server->NEV_held_byte_count() == 0; }, 60.0))
      << server->NEV_held_byte_count();
  const uint64_t after = resident_bytes();
  EXPECT_LT(after, before + (32u << 20)) << before << " " << peak << " " << after;
}

TEST_F(Limits, RequestsBeforeTheReplyAreCountedNotLogged) {
  start_tcp(4);
  server->set_NEV_report_level(1);
  int client = connect_loopback(port);
  ASSERT_GE(client, 0);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(send_all(client, packet("sleep:200") + packet("abc") + packet("abc") + packet("abc")));
  EXPECT_EQ(read_reply(client).rfind("HTTP/1.1 200 OK", 0), 0u);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(server->get_NEV_ignored_packets(), 3u);
  EXPECT_EQ(errors.find("ignored"), std::string::npos) << errors;
  close(client);
}

// The server runs in a child process whose descriptor limit is 1,024, so
// that the test's own 1,100 connections do not count against it.
TEST_F(Limits, DescriptorLimitLeavesNewClientsServed) {
  rlimit limit;
  getrlimit(RLIMIT_NOFILE, &limit);
  const rlim_t wanted = 1400;
  if (limit.rlim_max < wanted) GTEST_SKIP() << "too few descriptors allowed";
  // One request served here first, by a server of the same kind, stopped
  // before the fork: the undefined-behaviour checker reads an object's type
  // the first time through a pipe of its own, which a child with every
  // descriptor taken cannot open (it then reports the object as invalid).
  {
    NEV_Socket_Server *warm = make_server(QC_CONNECTION_IPV4, some_port(), 0);
    ASSERT_TRUE(start(warm));
    const int client = connect_loopback(warm->get_NEV_base_port() + warm->get_NEV_channel());
    ASSERT_GE(client, 0);
    ASSERT_TRUE(send_all(client, packet("abc")));
    EXPECT_EQ(read_reply(client), k_echo_abc);
    close(client);
    warm->NEV_stop();
    EXPECT_TRUE(wait_until([warm] { return warm->get_NEV_has_ended() != 0; }, 5.0));
    warm->KOF_release();
  }
  const uint32_t base = some_port();
  int channel_pipe[2];
  ASSERT_EQ(pipe(channel_pipe), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel_pipe[0]);
    rlimit lowered = limit;
    lowered.rlim_cur = 1024;
    setrlimit(RLIMIT_NOFILE, &lowered);
    NEV_Socket_Server *s = make_server(QC_CONNECTION_IPV4, base, 0);
    s->set_NEV_exits_on_failure(0);
    uint32_t bound = s->NEV_open_listening_socket() ? s->get_NEV_channel() : 0xFFFFFFFFu;
    if (write(channel_pipe[1], &bound, sizeof bound) != sizeof bound) _exit(1);
    close(channel_pipe[1]);
    if (bound != 0xFFFFFFFFu) s->NEV_run();
    _exit(0);
  }
  close(channel_pipe[1]);
  // The child server ends with the test, whichever way the test ends.
  struct Child_End {
    pid_t pid;
    ~Child_End() {
      int ended = 0;
      kill(pid, SIGKILL);
      waitpid(pid, &ended, 0);
    }
  } child_end{child};
  uint32_t bound = 0xFFFFFFFFu;
  ASSERT_EQ(read(channel_pipe[0], &bound, sizeof bound), ssize_t(sizeof bound));
  close(channel_pipe[0]);
  ASSERT_NE(bound, 0xFFFFFFFFu);
  const uint32_t server_port = base + bound;
  rlimit raised = limit;
  raised.rlim_cur = std::max(limit.rlim_cur, wanted);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0);
  std::vector<int> idle;
  for (int i = 0; i < 1100; ++i) {
    int client = connect_loopback(server_port);
    if (client >= 0) idle.push_back(client);
  }
  EXPECT_EQ(idle.size(), 1100u);
  // A newcomer is served at once, however many idle connections there are.
  auto start = std::chrono::steady_clock::now();
  int fresh = connect_loopback(server_port);
  ASSERT_GE(fresh, 0);
  ASSERT_TRUE(send_all(fresh, packet("abc")));
  EXPECT_EQ(read_reply(fresh), k_echo_abc);
  // A server that only made room by dropping idle clients answers late, if
  // at all; a sanitizer build on a loaded machine is slow enough to overrun
  // the bound while serving rightly, so it keeps only the answer's check.
  if (!under_address_sanitizer) {
    EXPECT_LT(seconds_since(start), 2.0);
  }
  // The server's loop is still running.
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);
  close(fresh);
  for (int client : idle) close(client);
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace socket_server_limits_test
