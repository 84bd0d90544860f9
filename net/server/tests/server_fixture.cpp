/*
 * Runs a socket server inside the test process and talks to it over a blocking connection. A test
 * makes a server, starts it on a detached thread and exchanges packets with it, while the echo
 * delegate answers on the server's side. Both sides share one process-wide set of counters: the
 * delegate records its work there, and the test uses it to hold or release requests. Set-up clears
 * the counters and points HOME and XDG_RUNTIME_DIR at the test's folder; tear-down waits for the
 * servers to end before it puts the variables back.
 */
#include "server_fixture.h"

#include "platform/images/zqp_images.h"

#include <malloc.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

// The socket server runs in programs that keep every thread in one heap
// (the page-view program sets this first thing, before any thread starts),
// which is the heap malloc_trim gives back; the tests run it so too, set
// before the test program's first thread.
#if defined(__GLIBC__)
[[maybe_unused]] static const int g_one_heap = mallopt(M_ARENA_MAX, 1);
#endif


ZQ_DEFINE_CLASS(Test_Echo_Delegate, NEV_Client_State_Delegate, {}, {})

Test_Counters &test_counters() {
  // Built once, on the first call, even when several threads make that call together. It outlives
  // each test, which is why SetUp has to reset it.
  static Test_Counters counters;
  return counters;
}

void Test_Echo_Delegate::NEV_process_client(NEV_Server_Client_Record *client) {
  Test_Counters &counters = test_counters();
  // Each way out of this method must lower this count again, or tests that wait on it would time
  // out.
  int now = ++counters.processing;
  int most = counters.most_at_once.load();
  // A failed exchange reloads most with the value another thread stored: with now = 2 and a stored
  // 3, the loop ends and the 3 stays.
  while (now > most && !counters.most_at_once.compare_exchange_weak(most, now)) {
  }
  std::string request;
  if (client->input_bytes)
    request.assign(reinterpret_cast<const char *>(client->input_bytes->elements), client->input_bytes->length);
  {
    // The inner block drops the lock before the waits below; held longer, it would stall the other
    // delegates and a test reading the order.
    std::lock_guard<std::mutex> hold(counters.order_lock);
    counters.started.push_back(request);
  }
  std::string body = "echo:" + request;
  // A chart-code client's request: canned replies by query text.
  if (request.size() >= 128 && request[0] == '1' && request[1] == '1' && request[2] == 2) {
    // The size check keeps substr in range; a request of exactly 128 bytes has an empty query and
    // gets an empty body.
    std::string query = request.substr(128);
    for (int waited = 0; counters.hold_chart_replies && waited < 5000; waited += 2)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::string reply;
    // Two replies that break the format: the first has no blank line before its body, the second
    // announces 10 bytes and carries 3.
    if (query == "nodelim") reply = "HTTP/1.1 200 OK\nContent-Length: 3\nabc";
    else if (query == "beyond") reply = "HTTP/1.1 200 OK\nContent-Length: 10\n\nabc";
    else {
      if (query == "plain") body = "abc";
      else if (query == "png") body = test_png();
      else body = query;
      reply = "HTTP/1.1 200 OK\nContent-Length: " + std::to_string(body.size()) + "\n\n" + body;
    }
    client->set_NEV_output_bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
        reinterpret_cast<const uint8_t *>(reply.data()), uint32_t(reply.size())));
    // Raised before processing falls, so a test that sees processing back at 0 finds this request
    // already counted.
    ++counters.processed;
    --counters.processing;
    return;
  }
  if (request.rfind("hold", 0) == 0) {
    for (int waited = 0; counters.hold_requests && !cancelled && waited < 20000; waited += 2)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } else if (request.rfind("sleep:", 0) == 0) {
    // atoi stops at the first character that is no digit, so "sleep:1500 a0" sleeps 1500 ms and
    // the rest only tells requests apart.
    int ms = atoi(request.c_str() + 6);
    for (int waited = 0; waited < ms && !cancelled; waited += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (cancelled) ++counters.finished_after_cancel;
  } else if (request.rfind("big:", 0) == 0) {
    // Replaces the echo rather than adding to it: "big:3" answers just "xxx".
    body.assign(size_t(atol(request.c_str() + 4)), 'x');
  } else if (request == "close") {
    client->state = NEV_CLIENT_ONE_SHOT;
  } else if (request == "peer") {
    body = "same_user=" + std::to_string(client->is_same_user_peer) +
           " loopback=" + std::to_string(client->is_loopback_peer);
  }
  std::string reply = "HTTP/1.1 200 OK\nContent-Length: " + std::to_string(body.size()) + "\n\n" + body;
  client->set_NEV_output_bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(reply.data()), uint32_t(reply.size())));
  ++counters.processed;
  --counters.processing;
}

std::string test_png() {
  ZQP_Bitmap bitmap;
  bitmap.width = 140;
  bitmap.height = 150;
  bitmap.pixels.assign(size_t(140) * 150 * 4, 0xFF);
  std::vector<uint8_t> bytes;
  ZQP_image_write(bitmap, ZQP_IMAGE_PNG, ZQP_Image_Write_Options(), &bytes);
  return std::string(bytes.begin(), bytes.end());
}

bool wait_until(const std::function<bool()> &condition, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock, so one that already holds succeeds even with a limit
  // of 0 seconds.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

Environment_Setting::Environment_Setting(const char *name, const char *value) : name_(name) {
  // The old value is copied because setenv may invalidate the pointer from getenv. had_ tells a
  // variable that was set but empty from one that was absent.
  if (const char *old = getenv(name)) had_ = true, old_ = old;
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

Environment_Setting::~Environment_Setting() {
  if (had_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

void Server_Test::SetUp() {
  folder = temporary_folder.path();
  keep_runtime_ = std::make_unique<Environment_Setting>("XDG_RUNTIME_DIR", folder.c_str());
  keep_home_ = std::make_unique<Environment_Setting>("HOME", folder.c_str());
  QC_report_level = 0;
  Test_Counters &c = test_counters();
  // No delegate may still be at work here: one that finished after this reset would take the count
  // to -1.
  c.processing = 0;
  c.most_at_once = 0;
  c.processed = 0;
  c.finished_after_cancel = 0;
  c.hold_chart_replies = false;
  c.hold_requests = false;
  std::lock_guard<std::mutex> hold(c.order_lock);
  c.started.clear();
}

void Server_Test::TearDown() {
  for (NEV_Socket_Server *s : {server, second}) {
    if (!s) continue;
    s->NEV_stop();
    // The server's thread is detached and cannot be joined, so its end is awaited before the
    // release. A time-out is only an EXPECT, so the second server is still stopped and the
    // environment still restored.
    EXPECT_TRUE(wait_until([s] { return s->get_NEV_has_ended() != 0; }, 5.0));
    s->KOF_release();
  }
  server = second = nullptr;
  keep_home_.reset();
  keep_runtime_.reset();
}

// The caller owns the result; storing it in server or second is what lets TearDown stop and
// release it.
NEV_Socket_Server *Server_Test::make_server(uint32_t type, uint32_t base_port, uint32_t maximum_delegates) {
  auto *made = (new NEV_Socket_Server)->KOF_init();
  made->set_NEV_server_type(type);
  made->set_NEV_base_port(base_port);
  made->set_NEV_report_level(0);
  made->set_NEV_channel_count(3);
  made->set_NEV_maximum_delegates(maximum_delegates);
  made->set_NEV_delegate_class(Test_Echo_Delegate::KOF_class_record());
  if (maximum_delegates == 0) {
    auto *processor = (new Test_Echo_Delegate)->NEV_init_with_server(made);
    made->set_NEV_processor(processor);
    processor->KOF_release();
  }
  return made;
}

bool Server_Test::start(NEV_Socket_Server *s) {
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), s, nullptr);
  // Waiting for either outcome lets a failed start return early; the second look at the socket
  // tells the two apart.
  return wait_until([s] { return s->get_NEV_listening_socket() >= 0 || s->get_NEV_has_ended(); }, 5.0) &&
         s->get_NEV_listening_socket() >= 0;
}

QC_Connection Server_Test::connect_to(NEV_Socket_Server *s) {
  QC_Connection connection;
  QC_connection_init(&connection, QC_KIND_TIMED);
  connection.receive_timeout_seconds = 5;
  connection.send_timeout_seconds = 5;
  const char *host = "::1";
  // The Unix types are tested first: the path type is 1, which the <= 4 test further down would
  // take for IPv4.
  if (s->get_NEV_server_type() == QC_CONNECTION_UNIX_PATH) host = s->get_NEV_unix_prefix();
  else if (s->get_NEV_server_type() == QC_CONNECTION_UNIX_LOCAL) host = "local";
  else if (s->get_NEV_server_type() <= 4) {
    host = "127.0.0.1";
    connection.ip_version = 1;
  }
  snprintf(connection.host, sizeof connection.host, "%s", host);
  connection.base_port = s->get_NEV_base_port();
  QC_connect_channels(&connection, int32_t(s->get_NEV_channel()), int32_t(s->get_NEV_channel()));
  return connection;
}

std::string Server_Test::exchange(QC_Connection *connection, uint32_t type, const std::string &payload) {
  connection->packet_type = type;
  connection->payload = reinterpret_cast<uint8_t *>(const_cast<char *>(payload.data()));
  connection->length = int32_t(payload.size());
  QC_write_packet(connection);
  // The payload still points into the caller's string. Clearing it before the read keeps a failed
  // read from returning the request as its own reply, or from freeing memory the string owns.
  connection->payload = nullptr;
  connection->payload_owned = 0;
  connection->length = 0;
  QC_read_packet(connection);
  std::string reply = "<none>";
  if (connection->payload && connection->length > 0)
    reply.assign(reinterpret_cast<const char *>(connection->payload), size_t(connection->length));
  if (connection->payload_owned) free(connection->payload);
  connection->payload = nullptr;
  connection->payload_owned = 0;
  return reply;
}

bool Server_Test::closed_by_peer(int descriptor, double seconds) {
  pollfd wait = {descriptor, POLLIN, 0};
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (poll(&wait, 1, 50) > 0) {
      char byte;
      // Takes unread bytes one at a time until the end shows: 0 means an orderly close, and an
      // error other than "nothing to read yet", such as a reset, counts as closed too.
      ssize_t got = recv(descriptor, &byte, 1, MSG_DONTWAIT);
      if (got == 0) return true;
      if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return true;
    }
  }
  return false;
}
