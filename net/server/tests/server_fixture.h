// Shared pieces of the socket server tests: a temporary folder the Unix
// sockets live in, a test delegate that answers canned HTTP replies, a
// server started on its own thread, and a small blocking packet client.
// Every wait has a time-out.
#pragma once

#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "foundation/tests/support/zq_test_support.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_client_state_delegate.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_socket_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Answers "HTTP/1.1 200 OK\nContent-Length: n\n\n<body>" where the body is
// "echo:<request>"; a request "sleep:<ms>" sleeps first (in 10 ms steps,
// stopping when cancelled); "hold..." waits while the counters say so;
// "close" asks for the connection to close after
// the reply; "peer" answers the peer facts; "big:<n>" answers a body of n
// bytes. A chart-code client's request gets canned replies by its query
// text.
class Test_Echo_Delegate : public NEV_Client_State_Delegate {
  ZQ_DECLARE_CLASS(Test_Echo_Delegate)
  void NEV_process_client(NEV_Server_Client_Record *client) override;
};

struct Test_Counters {
  std::atomic<int> processing{0};
  std::atomic<int> most_at_once{0};
  std::atomic<int> processed{0};
  std::atomic<int> finished_after_cancel{0};
  // While set, chart-code replies wait (at most five seconds) before they
  // are formed, so a test can look at the client before its answer arrives.
  std::atomic<bool> hold_chart_replies{false};
  // While set, a request "hold<anything>" waits (at most 20 s, or until
  // cancelled) before its echo: a worker so stays busy until the test
  // lets it go.
  std::atomic<bool> hold_requests{false};
  // The requests in the order their processing began.
  std::mutex order_lock;
  std::vector<std::string> started;
};
Test_Counters &test_counters();
// A white 140 x 150 PNG image.
std::string test_png();

// Waits until the condition holds, at most `seconds`.
bool wait_until(const std::function<bool()> &condition, double seconds);

// Sets an environment variable (or removes it, for nil) and puts the old
// value back when it goes.
class Environment_Setting {
 public:
  Environment_Setting(const char *name, const char *value);
  ~Environment_Setting();
  Environment_Setting(const Environment_Setting &) = delete;
  Environment_Setting &operator=(const Environment_Setting &) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

// Every test runs with HOME and XDG_RUNTIME_DIR in its own temporary
// folder; both are put back as they were when it ends.
class Server_Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A server of the type on the base port, set up with the delegate class
  // (or inline with a test processor when maximum delegates is 0).
  NEV_Socket_Server *make_server(uint32_t type, uint32_t base_port, uint32_t maximum_delegates);
  // Runs the server on its own thread and waits until it listens.
  bool start(NEV_Socket_Server *server);
  // A connection to the server (kind 2, 5 s time-outs); -1 socket on failure.
  QC_Connection connect_to(NEV_Socket_Server *server);
  // Sends a packet and reads the reply's payload ("<none>" when none came).
  static std::string exchange(QC_Connection *connection, uint32_t type, const std::string &payload);
  // True when the peer closes the connection within `seconds`.
  static bool closed_by_peer(int descriptor, double seconds);

  ZQ_Temporary_Folder temporary_folder{"nev-server"};
  std::string folder;
  NEV_Socket_Server *server = nullptr;
  NEV_Socket_Server *second = nullptr;

 private:
  std::unique_ptr<Environment_Setting> keep_runtime_, keep_home_;
};
