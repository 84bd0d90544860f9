// Request-reply round trips per second through the socket server, a
// delegate thread and the chart-code client over a Unix socket, beside a
// bare blocking echo pair over the same kind of socket, measured in the
// same run. The goal is at least half the bare rate.
#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_client_exchange.h"
#include "net/server/nev_client_state_delegate.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_socket_server.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Answers the query text as the body of an HTTP reply.
class Bench_Echo_Delegate : public NEV_Client_State_Delegate {
  ZQ_DECLARE_CLASS(Bench_Echo_Delegate)
  void NEV_process_client(NEV_Server_Client_Record *client) override {
    KOF_Bytes *input = client->input_bytes;
    std::string query;
    if (input && input->length > 128) query.assign(reinterpret_cast<char *>(input->elements) + 128, input->length - 128);
    std::string reply = "HTTP/1.1 200 OK\nContent-Length: " + std::to_string(query.size()) + "\n\n" + query;
    client->set_NEV_output_bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
        reinterpret_cast<const uint8_t *>(reply.data()), uint32_t(reply.size())));
  }
};

}  // namespace

ZQ_DEFINE_CLASS(Bench_Echo_Delegate, NEV_Client_State_Delegate, {}, {})

namespace {

constexpr int k_rounds = 10000;
const std::string k_query = "1&d&chart&4&300.000000,200.000000&title=Bench&data_1=1 20.0 2 40.0 3 35.4";

double server_rate(const std::string &folder) {
  auto *server = (new NEV_Socket_Server)->KOF_init();
  server->set_NEV_server_type(1);
  server->set_NEV_unix_prefix((folder + "/bench").c_str());
  server->set_NEV_report_level(0);
  server->set_NEV_delegate_class(Bench_Echo_Delegate::KOF_class_record());
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), server, nullptr);
  for (int i = 0; i < 500 && server->get_NEV_listening_socket() < 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  QC_Connection *connection = nullptr;
  QC_make_new_connection(&connection, (folder + "/bench").c_str(), 5);
  double rate = 0;
  if (connection) {
    auto start = Clock::now();
    for (int i = 0; i < k_rounds; ++i) {
      uint8_t *body = nullptr;
      uint32_t length = 0;
      EX_get_image_data(reinterpret_cast<const uint8_t *>(k_query.data()), uint32_t(k_query.size()), 0, &body, &length,
                        &connection);
      if (length != k_query.size()) std::fprintf(stderr, "wrong reply at round %d\n", i);
      free(body);
    }
    rate = k_rounds / std::chrono::duration<double>(Clock::now() - start).count();
    EX_terminate_connection(connection);
  }
  server->NEV_stop();
  for (int i = 0; i < 500 && !server->get_NEV_has_ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  server->KOF_release();
  return rate;
}

bool read_all(int descriptor, char *buffer, size_t count) {
  while (count) {
    ssize_t n = read(descriptor, buffer, count);
    if (n <= 0) return false;
    buffer += n;
    count -= size_t(n);
  }
  return true;
}

// A bare echo server thread and a blocking client, messages of the same
// size as the chart client's request and reply.
double bare_rate(const std::string &folder) {
  std::string path = folder + "/bare.socket";
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(listener, 1) != 0) return 0;
  size_t request = 20 + 128 + k_query.size(), reply = 20 + 36 + k_query.size();
  std::thread echo([&] {
    int peer = accept(listener, nullptr, nullptr);
    std::string in(request, 0), out(reply, 'x');
    while (read_all(peer, in.data(), request))
      if (write(peer, out.data(), reply) != ssize_t(reply)) break;
    close(peer);
  });
  int client = socket(AF_UNIX, SOCK_STREAM, 0);
  double rate = 0;
  if (connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
    std::string out(request, 'q'), in(reply, 0);
    auto start = Clock::now();
    for (int i = 0; i < k_rounds; ++i) {
      if (write(client, out.data(), request) != ssize_t(request) || !read_all(client, in.data(), reply)) break;
    }
    rate = k_rounds / std::chrono::duration<double>(Clock::now() - start).count();
  }
  close(client);
  echo.join();
  close(listener);
  unlink(path.c_str());
  return rate;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/nev-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string folder = pattern;
  // Interleaved trials: each pairs a bare run with a served run a moment
  // apart, so the machine's load moves both; the ratio row is the median
  // of the trials' ratios, beside the best of each side.
  constexpr int k_trials = 7;
  double bare = 0, served = 0;
  std::vector<double> ratios;
  for (int trial = 0; trial < k_trials; ++trial) {
    double b = bare_rate(folder), s = server_rate(folder);
    bare = std::max(bare, b);
    served = std::max(served, s);
    ratios.push_back(b > 0 ? s / b : 0.0);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("request-reply round trips over a Unix socket (%d interleaved trials x %d rounds)\n", k_trials, k_rounds);
  std::printf("  server + delegate + client: %10.0f per second (best)\n", served);
  std::printf("  bare blocking echo pair:    %10.0f per second (best)\n", bare);
  std::printf("  ratio: %.2f median of the trials (%.2f to %.2f; goal at least 0.50)\n", ratios[k_trials / 2],
              ratios.front(), ratios.back());
  rmdir(pattern);
  return 0;
}
