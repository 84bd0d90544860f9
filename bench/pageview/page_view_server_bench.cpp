// Requests per second of a rendered page through a real page-view server
// on a loopback port, at 1, 16 and 64 concurrent chart-code clients, beside
// rendering and encoding the same page in-process (the delegate driven
// directly), measured in the same run. Goals: the server costs at most 10%
// over the in-process rate, and at 64 clients the 99th percentile latency
// is at most twice the median.
#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_ref.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_client_state.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/server/dru_page_view_server.h"

#include <fcntl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char *k_page = "1&d&error&1&400,300";
constexpr int k_requests_per_client = 200;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

QC_Client_State *bench_client(uint32_t port, uint32_t channel) {
  QC_Client_State *state = (new QC_Client_State)->KOF_init();
  state->set_QC_seconds_to_timeout(30);
  QC_Connection record;
  QC_connection_init(&record, QC_KIND_TIMED);
  record.receive_timeout_seconds = 30;
  record.send_timeout_seconds = 30;
  record.ip_version = 1;
  snprintf(record.host, sizeof record.host, "127.0.0.1");
  record.base_port = port;
  QC_connect_channels(&record, int32_t(channel), int32_t(channel));
  if (record.socket < 0) {
    state->KOF_release();
    return nullptr;
  }
  fcntl(record.socket, F_SETFL, fcntl(record.socket, F_GETFL, 0) & ~O_NONBLOCK);
  state->QC_connection = static_cast<QC_Connection *>(malloc(sizeof(QC_Connection)));
  *state->QC_connection = record;
  return state;
}

bool bench_ask(QC_Client_State *state) {
  state->QC_update_using_input_string_type(k_page, QC_INPUT_QUERY_AS_IS);
  state->QC_form_query_data();
  KOF_Bytes *body = state->QC_output_data_from_query_data(state->get_QC_query_data());
  const bool ok = body && body->length > 8;
  if (body) body->KOF_release();
  return ok;
}

}  // namespace

int main() {
  // In process: the delegate renders and encodes without the socket.
  double in_process_rate = 0;
  {
    ZQ_Ref<DRU_Page_View_Server> server((new DRU_Page_View_Server)->KOF_init());
    server->set_NEV_report_level(0);
    server->set_DRU_allows_graph_requests(1);
    ZQ_Ref<DRU_Page_View_Delegate> delegate((new DRU_Page_View_Delegate)->NEV_init_with_server(server.get()));
    ZQ_Ref<NEV_Server_Client_Record> record((new NEV_Server_Client_Record)->KOF_init());
    std::string payload(128, '\0');
    payload[0] = payload[1] = '1';
    payload[2] = 2;
    payload += k_page;
    const int rounds = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
      record->NEV_take_input_bytes_count_order(reinterpret_cast<const uint8_t *>(payload.data()),
                                               uint32_t(payload.size()), 1);
      delegate->NEV_process_client(record.get());
      record->NEV_drop_output();
    }
    in_process_rate = rounds / seconds_since(start);
    printf("in process: %.0f requests/s (one thread)\n", in_process_rate);
  }

  QC_report_level = 0;
  DRU_Page_View_Server *server = (new DRU_Page_View_Server)->KOF_init();
  server->set_NEV_server_type(QC_CONNECTION_IPV4_LOCALHOST);
  std::random_device seed;
  server->set_NEV_base_port(20000 + seed() % 30000);
  server->set_NEV_channel_count(3);
  server->set_NEV_report_level(0);
  server->set_NEV_maximum_delegates(64);
  server->set_NEV_delegate_class(DRU_Page_View_Delegate::KOF_class_record());
  server->set_DRU_allows_graph_requests(1);
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), server, nullptr);
  const auto wait_start = Clock::now();
  while (server->get_NEV_listening_socket() < 0 && !server->get_NEV_has_ended() && seconds_since(wait_start) < 10)
    std::this_thread::yield();
  if (server->get_NEV_listening_socket() < 0) {
    printf("no loopback port\n");
    return 1;
  }
  const uint32_t hardware = std::max(1u, std::thread::hardware_concurrency());
  for (int clients : {1, 16, 64}) {
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    int failures = 0;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&, c] {
        ZQ_Ref<QC_Client_State> state(bench_client(server->get_NEV_base_port(), server->get_NEV_channel()));
        if (!state.get()) {
          __atomic_add_fetch(&failures, k_requests_per_client, __ATOMIC_RELAXED);
          return;
        }
        for (int i = 0; i < k_requests_per_client; ++i) {
          const auto asked = Clock::now();
          if (!bench_ask(state.get())) __atomic_add_fetch(&failures, 1, __ATOMIC_RELAXED);
          latencies[size_t(c)].push_back(seconds_since(asked));
        }
      });
    for (std::thread &t : threads) t.join();
    const double rate = clients * k_requests_per_client / seconds_since(start);
    std::vector<double> all;
    for (auto &l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    const double median = all.empty() ? 0 : all[all.size() / 2];
    const double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    // Against the in-process rate on as many threads as the clients can use.
    const double reference = in_process_rate * std::min<double>(clients, hardware);
    printf("%2d clients: %.0f requests/s (%.1f%% of in-process x%u), median %.2f ms, p99 %.2f ms (%.2fx), %d failed\n",
           clients, rate, 100 * rate / reference, std::min<uint32_t>(uint32_t(clients), hardware), median * 1e3,
           p99 * 1e3, median > 0 ? p99 / median : 0, failures);
  }
  server->NEV_stop();
  const auto stop_start = Clock::now();
  while (!server->get_NEV_has_ended() && seconds_since(stop_start) < 10) std::this_thread::yield();
  server->KOF_release();
  return 0;
}
