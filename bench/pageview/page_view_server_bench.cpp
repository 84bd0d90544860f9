// Requests per second of a rendered page through a real page-view server
// on a loopback port, at 1, 16, 64 and 256 concurrent chart-code clients,
// beside rendering and encoding the same page in-process (delegates driven
// directly on as many kept threads as the server has render workers, at
// most one per client: the same cores), measured in the same run. Goals:
// the server costs at most 10% of the in-process rate, at 64 clients the
// 99th percentile latency is at most twice the median, and the resident
// memory after the run is within 20% of what it was before. Pages per
// second per core are printed beside.
//
//   Quorvel_page_view_server_bench [sample|error] [requests per level]
//
// "sample" (the default) serves page 1 of the sample book (612 x 792 PNG)
// from a deployment folder made for the run; "error" the error maker's
// 400 x 300 page.
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_client_state.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/books/dru_document_book_maker.h"
#include "pageview/server/dru_page_view_server.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

QC_Client_State *bench_client(uint32_t port, uint32_t channel) {
  QC_Client_State *state = (new QC_Client_State)->KOF_init();
  state->set_QC_seconds_to_timeout(60);
  QC_Connection record;
  QC_connection_init(&record, QC_KIND_TIMED);
  record.receive_timeout_seconds = 60;
  record.send_timeout_seconds = 60;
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

// One request over the client; the reply's length (0 without one).
uint32_t bench_ask(QC_Client_State *state, const char *page) {
  state->QC_update_using_input_string_type(page, QC_INPUT_QUERY_AS_IS);
  state->QC_form_query_data();
  KOF_Bytes *body = state->QC_output_data_from_query_data(state->get_QC_query_data());
  const uint32_t length = body ? body->length : 0;
  if (body) body->KOF_release();
  return length;
}

struct Bench_Figures {
  double rate = 0;  // requests per second
  uint32_t reply_bytes = 0;  // the last reply's
  double median = 0, p99 = 0;
  int failures = 0;
};

// Latencies (seconds) into the figures.
void bench_summarise(std::vector<std::vector<double>> &latencies, double elapsed, Bench_Figures *figures) {
  std::vector<double> all;
  for (auto &l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  figures->rate = elapsed > 0 ? double(all.size()) / elapsed : 0;  // 0: no rate asked
  figures->median = all.empty() ? 0 : all[all.size() / 2];
  figures->p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
}

// Threads kept for the whole run, as the server keeps its delegate threads
// (and their memory).
class Bench_Workers {
 public:
  explicit Bench_Workers(int count) {
    for (int t = 0; t < count; ++t)
      threads.emplace_back([this, t] {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
          changed.wait(hold, [&] { return ending || generation != seen; });
          if (ending) return;
          seen = generation;
          if (t >= active) continue;
          const std::function<void(int)> work = job;
          hold.unlock();
          work(t);
          hold.lock();
          if (--remaining == 0) finished.notify_all();
        }
      });
  }
  ~Bench_Workers() {
    {
      std::lock_guard<std::mutex> hold(lock);
      ending = true;
    }
    changed.notify_all();
    for (std::thread &thread : threads) thread.join();
  }
  // Runs the job on the first `count` threads (job(index)) and waits.
  void run(int count, std::function<void(int)> work) {
    std::unique_lock<std::mutex> hold(lock);
    job = std::move(work);
    active = remaining = count;
    ++generation;
    changed.notify_all();
    finished.wait(hold, [&] { return remaining == 0; });
  }

 private:
  std::mutex lock;
  std::condition_variable changed, finished;
  std::function<void(int)> job;
  int active = 0, remaining = 0;
  uint64_t generation = 0;
  bool ending = false;
  std::vector<std::thread> threads;
};

// Delegates driven directly, each with its client record, kept across
// levels as the server keeps its delegates.
struct Bench_Local_Delegate {
  ZQ_Ref<DRU_Page_View_Delegate> delegate;
  ZQ_Ref<NEV_Server_Client_Record> record;
};

// The page rendered and encoded by the first `threads` delegates on the
// workers, one each, `per_thread` requests each.
Bench_Figures bench_in_process(Bench_Workers &workers, std::vector<Bench_Local_Delegate> &delegates, const char *page,
                               int threads, int per_thread, std::vector<std::vector<double>> *pool = nullptr) {
  std::string payload(128, '\0');
  payload[0] = payload[1] = '1';
  payload[2] = 2;
  payload += page;
  std::vector<std::vector<double>> latencies(static_cast<size_t>(threads));
  std::atomic<int> failures{0};
  uint32_t last_reply = 0;
  const auto start = Clock::now();
  workers.run(threads, [&](int t) {
    DRU_Page_View_Delegate *delegate = delegates[size_t(t)].delegate.get();
    NEV_Server_Client_Record *record = delegates[size_t(t)].record.get();
    for (int i = 0; i < per_thread; ++i) {
      // Each request in a scope of its own, as a delegate thread serves it.
      ZQ_Autorelease_Scope scope;
      const auto asked = Clock::now();
      record->NEV_take_input_bytes_count_order(reinterpret_cast<const uint8_t *>(payload.data()),
                                               uint32_t(payload.size()), 1);
      delegate->NEV_process_client(record);
      KOF_Bytes *reply = record->get_NEV_output_bytes();
      if (!reply || reply->length <= 64) failures++;
      else if (t == 0) last_reply = reply->length;
      record->NEV_drop_output();
      latencies[size_t(t)].push_back(seconds_since(asked));
    }
  });
  Bench_Figures figures;
  bench_summarise(latencies, seconds_since(start), &figures);
  figures.failures = failures;
  figures.reply_bytes = last_reply;
  if (pool) pool->insert(pool->end(), latencies.begin(), latencies.end());
  return figures;
}

// The page over loopback: `clients` chart-code clients, `per_client`
// requests each.
Bench_Figures bench_over_server(DRU_Page_View_Server *server, const char *page, int clients, int per_client,
                                std::vector<std::vector<double>> *pool = nullptr) {
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::atomic<int> failures{0};
  uint32_t last_reply = 0;
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      ZQ_Ref<QC_Client_State> state(bench_client(server->get_NEV_base_port(), server->get_NEV_channel()));
      if (!state.get()) {
        failures += per_client;
        return;
      }
      for (int i = 0; i < per_client; ++i) {
        const auto asked = Clock::now();
        const uint32_t length = bench_ask(state.get(), page);
        if (length <= 64) failures++;
        else if (c == 0) last_reply = length;
        latencies[size_t(c)].push_back(seconds_since(asked));
      }
    });
  for (std::thread &t : threads) t.join();
  Bench_Figures figures;
  bench_summarise(latencies, seconds_since(start), &figures);
  figures.failures = failures;
  figures.reply_bytes = last_reply;
  if (pool) pool->insert(pool->end(), latencies.begin(), latencies.end());
  return figures;
}

const char *bench_verdict(bool met) { return met ? "met" : "MISSED"; }

// Resident bytes of this process.
double bench_resident_bytes() {
  FILE *status = fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  double bytes = 0;
  while (fgets(line, sizeof line, status))
    if (strncmp(line, "VmRSS:", 6) == 0) bytes = atof(line + 6) * 1024;
  fclose(status);
  return bytes;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string which = argc > 1 ? argv[1] : "sample";
  const int per_level = argc > 2 ? std::max(64, atoi(argv[2])) : 512;
  if (which != "sample" && which != "error") {
    fprintf(stderr, "usage: %s [sample|error] [requests per level]\n", argv[0]);
    return 2;
  }
  // The allocator settings are the server's own (made when it is made):
  // both paths run under them.
  // A home of its own, so no user setting names another deployment folder.
  char pattern[] = "/tmp/zq_page_view_bench_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string home = pattern;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  HK_initialize_library(1, 1);
  const char *page = "1&d&error&1&400,300";
  if (which == "sample") {
    page = "1&d&document&1&612,792&sample";
    const std::string deployment = home + "/deployment";
    std::filesystem::create_directories(deployment);
    ZQ_Ref<KOF_String> book(KOF_new_string(deployment + "/sample.zqibook"));
    ZQ_Ref<KOF_String> folder(KOF_new_string(deployment));
    if (!HK_write_sample_book(book.get())) return 1;
    DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(folder.get());
  }
  KOT_set_run_mode(2);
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
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const int pool = int(std::max<uint32_t>(1, server->get_NEV_worker_limit()));
  printf("page %s, %d requests per level, %u processors, %d render workers\n", page, per_level, cores, pool);
  printf("clients | server req/s | in-process req/s | server/in-process (goal >= 0.90) | pages/s per core | "
         "median ms server / in-process | p99 ms | p99/median (goal <= 2.0 at 64)\n");
  Bench_Workers workers(pool);
  std::vector<Bench_Local_Delegate> local(static_cast<size_t>(pool));
  for (Bench_Local_Delegate &slot : local) {
    slot.delegate.reset((new DRU_Page_View_Delegate)->NEV_init_with_server(server));
    slot.record.reset((new NEV_Server_Client_Record)->KOF_init());
  }
  // The machine is shared and its load drifts: each level runs paired
  // rounds, both paths back to back (which goes first alternates), and the
  // share is the median of the rounds' own shares; the rates are each
  // path's median, the latencies the server's over all rounds.
  constexpr int rounds = 7;
  int missed = 0;
  // Memory before: after one page on every worker of both paths.
  bench_in_process(workers, local, page, pool, 1);
  bench_over_server(server, page, pool, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double resident_before = bench_resident_bytes();
  for (int clients : {1, 16, 64, 256}) {
    const int each = std::max(2, per_level / clients / rounds);
    // The in-process path: the same requests on the pool's threads.
    const int threads = std::min(clients, pool);
    const int local_each = std::max(1, each * clients / threads);
    // Warm both paths (fonts, class records, every delegate's first book).
    const uint32_t local_bytes = bench_in_process(workers, local, page, threads, 1).reply_bytes;
    const uint32_t served_bytes = bench_over_server(server, page, clients, 1).reply_bytes;
    if (clients == 1) printf("reply: %u bytes in process, %u bytes over the server\n", local_bytes, served_bytes);
    std::vector<double> local_rates, served_rates, shares;
    std::vector<std::vector<double>> served_latencies, local_latencies;
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
      Bench_Figures in_process, served;
      if (round % 2 == 0) in_process = bench_in_process(workers, local, page, threads, local_each, &local_latencies);
      served = bench_over_server(server, page, clients, each, &served_latencies);
      if (round % 2 == 1) in_process = bench_in_process(workers, local, page, threads, local_each, &local_latencies);
      local_rates.push_back(in_process.rate);
      served_rates.push_back(served.rate);
      shares.push_back(in_process.rate > 0 ? served.rate / in_process.rate : 0);
      failures += in_process.failures + served.failures;
    }
    for (auto *list : {&local_rates, &served_rates, &shares}) std::sort(list->begin(), list->end());
    Bench_Figures latency, local_latency;
    bench_summarise(served_latencies, 0, &latency);
    bench_summarise(local_latencies, 0, &local_latency);
    const double local_rate = local_rates[rounds / 2], served_rate = served_rates[rounds / 2];
    const double share = shares[rounds / 2];
    const double spread = latency.median > 0 ? latency.p99 / latency.median : 0;
    const bool spread_counts = clients == 64;
    printf("%7d | %12.1f | %16.1f | %.3f %-6s | %16.1f | %8.2f / %6.2f | %6.2f | %.2f %-6s | %d failed\n", clients,
           served_rate, local_rate, share, bench_verdict(share >= 0.90), served_rate / cores, latency.median * 1e3,
           local_latency.median * 1e3, latency.p99 * 1e3, spread, spread_counts ? bench_verdict(spread <= 2.0) : "",
           failures);
    missed += (share < 0.90) + (spread_counts && spread > 2.0);
  }
  printf("deferred writes: %u, longest wait %.4f, busy replies %u\n", server->get_NEV_deferred_writes(),
         server->get_NEV_longest_pending_output_wait(), server->get_NEV_busy_replies());
  // Memory after: once the pool has been idle long enough to give back.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const double resident_after = bench_resident_bytes();
  const bool memory_back = resident_after <= resident_before * 1.2;
  printf("resident: %.1f MiB before, %.1f MiB after (goal: within 20%%) %s\n", resident_before / 1048576,
         resident_after / 1048576, bench_verdict(memory_back));
  missed += !memory_back;
  server->NEV_stop();
  const auto stop_start = Clock::now();
  while (!server->get_NEV_has_ended() && seconds_since(stop_start) < 10) std::this_thread::yield();
  server->KOF_release();
  std::filesystem::remove_all(home);
  printf("%d goal(s) missed\n", missed);
  return 0;
}
