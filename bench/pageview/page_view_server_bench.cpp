// Pages per second of a rendered page through a real page-view server on
// a loopback port, at 1, 16, 64 and 256 concurrent chart-code clients,
// beside rendering and encoding the same page in-process (delegates driven
// directly on as many kept threads as the server has render workers, at
// most one per client: the same cores), measured in the same run. Only
// pages served count (a 200 reply holding a PNG): a request the server
// refuses (503, its queue or the peer's share of it full) is counted beside
// them, and so is one that failed. The clients of a level are spread over
// up to 16 loopback addresses (127.0.0.1 to 127.0.0.16), since one peer
// address may hold only its share of the render queue, so that the figure
// is a render rate; the last rows send 16, 64 and 256 clients from one
// address (a site behind one reverse proxy), which may use every worker
// and the whole queue while no other address waits, then 256 from one
// address against a queue of 64 places, so that most of its requests are
// refused (503) and sent again at once: the refusals must cost little
// beside the renders; a row after them has a second address ask for small
// pages while 64 clients flood from one address (goal: each answered
// within 2 s).
// Goals: the server costs at most 10% of the in-process rate (every row,
// the refusing one too), at 64 clients the 99th percentile latency is at
// most twice the median, and the resident memory once the render pool has
// been idle is within 10% of what it was before the load. Pages per second
// per core are printed beside, and the resident memory before the load, at
// its peak (sampled while the levels run) and after the pool has been idle
// 2 s and 30 s.
//
//   Quorvel_page_view_server_bench [sample|error] [requests per level] [idle seconds] [apart]
//
// "sample" (the default) serves page 1 of the sample book (612 x 792 PNG)
// from a deployment folder made for the run; "error" the error maker's
// 400 x 300 page. The last figure of memory waits the idle seconds (30).
// "apart" runs this program's own clients on the second half of the
// processors it may use and everything else (the server, its workers, the
// in-process threads) on the first half, as clients on other machines
// would: the served figure then holds no client's processor time, only
// what the server spends on a page beyond its render.
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/books/dru_document_book_maker.h"
#include "pageview/server/dru_page_view_server.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <sched.h>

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

// The processor time of the whole process (every thread: the server's
// loop, its workers and the clients), seconds.
double process_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The request as the chart-code client sends it: the 128-byte head (format
// "1", version "1", kind 2) and the page's query.
std::string bench_payload(const char *page) {
  std::string payload(128, '\0');
  payload[0] = payload[1] = '1';
  payload[2] = 2;
  return payload + page;
}

// What became of one request.
enum class Bench_Outcome { served, refused, failed };

// A reply's outcome: served when its head says 200 and its body is a PNG,
// refused when it says 503, failed otherwise (nothing, or anything else).
Bench_Outcome bench_outcome(const uint8_t *reply, size_t length) {
  static const char png[] = "\x89PNG\r\n\x1a\n";
  const std::string_view text(reinterpret_cast<const char *>(reply), reply ? length : 0);
  if (text.rfind("HTTP/1.", 0) != 0 || text.size() < 12) return Bench_Outcome::failed;
  const std::string_view status = text.substr(9, 3);
  if (status == "503") return Bench_Outcome::refused;
  size_t body = text.find("\r\n\r\n");
  body = body == std::string_view::npos ? text.find("\n\n") : body;
  if (status != "200" || body == std::string_view::npos) return Bench_Outcome::failed;
  body += text[body] == '\r' ? 4 : 2;
  return text.compare(body, sizeof png - 1, png) == 0 ? Bench_Outcome::served : Bench_Outcome::failed;
}

// One client's connection to the server's channel from its own loopback
// address (the server tells peers apart by it).
struct Bench_Client {
  QC_Connection record{};
  std::string address;

  Bench_Client(const std::string &from) : address(from) {
    QC_connection_init(&record, QC_KIND_TIMED);
    record.socket = -1;
  }
  ~Bench_Client() { close(); }
  void close() {
    if (record.socket >= 0) QC_close_connection(&record);
    record.socket = -1;
  }
  bool connect_to(uint32_t port) {
    close();
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return false;
    sockaddr_in local{}, server{};
    local.sin_family = server.sin_family = AF_INET;
    server.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    const timeval wait{60, 0};
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (bind(descriptor, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
        connect(descriptor, reinterpret_cast<sockaddr *>(&server), sizeof server) != 0) {
      ::close(descriptor);
      return false;
    }
    QC_connection_init(&record, QC_KIND_TIMED);
    record.ip_version = 1;
    record.base_port = port;
    record.socket = descriptor;
    return true;
  }
  // One request and its reply over the connection; a refused or failed
  // request leaves the connection closed (the server closes it after a
  // refusal), so the next one connects again.
  Bench_Outcome ask(uint32_t port, const std::string &payload, uint32_t *reply_bytes) {
    if (record.socket < 0 && !connect_to(port)) return Bench_Outcome::failed;
    QC_Connection exchange = record;
    exchange.packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
    exchange.payload = reinterpret_cast<uint8_t *>(const_cast<char *>(payload.data()));
    exchange.length = int32_t(payload.size());
    exchange.payload_capacity = 0;
    QC_write_packet(&exchange);
    exchange.payload = nullptr;
    exchange.payload_owned = 0;
    exchange.length = 0;
    QC_read_packet(&exchange);
    // What the read took beyond this reply stays with the connection.
    record.read_ahead_start = 0;
    record.read_ahead_end = exchange.read_ahead_end - exchange.read_ahead_start;
    std::memcpy(record.read_ahead, exchange.read_ahead + exchange.read_ahead_start, record.read_ahead_end);
    const size_t length = exchange.payload && exchange.length > 0 ? size_t(exchange.length) : 0;
    const Bench_Outcome outcome = bench_outcome(exchange.payload, length);
    if (reply_bytes) *reply_bytes = uint32_t(length);
    if (exchange.payload_owned) free(exchange.payload);
    if (outcome != Bench_Outcome::served) close();
    return outcome;
  }
};

struct Bench_Figures {
  double rate = 0;  // pages served per second
  uint32_t reply_bytes = 0;  // the last reply's
  double median = 0, p99 = 0;
  int served = 0, refused = 0, failed = 0;
  double processor = 0;  // processor seconds of the process over the run
};

// Latencies (seconds) into the figures.
void bench_summarise(std::vector<std::vector<double>> &latencies, double elapsed, Bench_Figures *figures) {
  std::vector<double> all;
  for (auto &l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  figures->rate = elapsed > 0 ? double(all.size()) / elapsed : 0;  // 0: no rate asked (served only)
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
  const std::string payload = bench_payload(page);
  std::vector<std::vector<double>> latencies(static_cast<size_t>(threads));
  std::atomic<int> served{0}, refused{0}, failed{0};
  uint32_t last_reply = 0;
  const auto start = Clock::now();
  const double processor_start = process_seconds();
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
      const Bench_Outcome outcome = bench_outcome(reply ? reply->elements : nullptr, reply ? reply->length : 0);
      if (outcome == Bench_Outcome::served) {
        ++served;
        latencies[size_t(t)].push_back(seconds_since(asked));
        if (t == 0) last_reply = reply->length;
      } else {
        ++(outcome == Bench_Outcome::refused ? refused : failed);
      }
      record->NEV_drop_output();
    }
  });
  Bench_Figures figures;
  figures.processor = process_seconds() - processor_start;
  bench_summarise(latencies, seconds_since(start), &figures);
  figures.served = served;
  figures.refused = refused;
  figures.failed = failed;
  figures.reply_bytes = last_reply;
  if (pool) pool->insert(pool->end(), latencies.begin(), latencies.end());
  return figures;
}

// The processors this program's clients run on when they are kept apart
// from the server's (empty: wherever the scheduler puts them).
cpu_set_t g_client_processors;
bool g_clients_apart = false;

// Splits the processors this program may use: the first half stays the
// program's (the server sizes its pool from it), the second half is the
// clients'. False when there are fewer than two.
bool bench_keep_clients_apart() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) return false;
  const int half = CPU_COUNT(&allowed) / 2;
  cpu_set_t own;
  CPU_ZERO(&own);
  CPU_ZERO(&g_client_processors);
  for (int c = 0, seen = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) CPU_SET(c, seen++ < half ? &own : &g_client_processors);
  if (sched_setaffinity(0, sizeof own, &own) != 0) return false;
  g_clients_apart = true;
  return true;
}

// The page over loopback: `clients` chart-code clients spread over
// `addresses` loopback addresses, `per_client` requests each.
Bench_Figures bench_over_server(DRU_Page_View_Server *server, const char *page, int clients, int addresses,
                                int per_client, std::vector<std::vector<double>> *pool = nullptr) {
  const std::string payload = bench_payload(page);
  const uint32_t port = server->get_NEV_base_port() + server->get_NEV_channel();
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::atomic<int> served{0}, refused{0}, failed{0};
  uint32_t last_reply = 0;
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  const double processor_start = process_seconds();
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      if (g_clients_apart) sched_setaffinity(0, sizeof g_client_processors, &g_client_processors);
      Bench_Client client("127.0.0." + std::to_string(1 + c % std::max(1, addresses)));
      for (int i = 0; i < per_client; ++i) {
        const auto asked = Clock::now();
        uint32_t length = 0;
        const Bench_Outcome outcome = client.ask(port, payload, &length);
        if (outcome == Bench_Outcome::served) {
          ++served;
          latencies[size_t(c)].push_back(seconds_since(asked));
          if (c == 0) last_reply = length;
        } else {
          ++(outcome == Bench_Outcome::refused ? refused : failed);
        }
      }
    });
  for (std::thread &t : threads) t.join();
  Bench_Figures figures;
  figures.processor = process_seconds() - processor_start;
  bench_summarise(latencies, seconds_since(start), &figures);
  figures.served = served;
  figures.refused = refused;
  figures.failed = failed;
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

// The highest resident size seen while it runs, sampled every 20 ms.
class Bench_Resident_Peak {
 public:
  Bench_Resident_Peak() : sampler([this] {
    std::unique_lock<std::mutex> hold(lock);
    while (!ending) {
      peak = std::max(peak, bench_resident_bytes());
      stop.wait_for(hold, std::chrono::milliseconds(20));
    }
  }) {}
  ~Bench_Resident_Peak() { finish(); }
  double finish() {
    {
      std::lock_guard<std::mutex> hold(lock);
      ending = true;
    }
    stop.notify_all();
    if (sampler.joinable()) sampler.join();
    return peak;
  }

 private:
  std::mutex lock;
  std::condition_variable stop;
  bool ending = false;
  double peak = 0;
  std::thread sampler;
};

}  // namespace

int main(int argc, char **argv) {
  // As the program does, before any thread starts: both paths run under
  // the server's allocator settings.
  DRU_apply_allocator_settings();
  const std::string which = argc > 1 ? argv[1] : "sample";
  const int per_level = argc > 2 ? std::max(64, atoi(argv[2])) : 512;
  const int idle_seconds = argc > 3 ? std::max(2, atoi(argv[3])) : 30;
  const bool apart = argc > 4 && strcmp(argv[4], "apart") == 0;
  if ((which != "sample" && which != "error") || (argc > 4 && !apart)) {
    fprintf(stderr, "usage: %s [sample|error] [requests per level] [idle seconds] [apart]\n", argv[0]);
    return 2;
  }
  // Before any thread starts, so that every thread of the server inherits
  // the first half.
  if (apart && !bench_keep_clients_apart()) {
    fprintf(stderr, "apart: needs at least two processors\n");
    return 2;
  }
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
  printf("page %s, %d requests per level, %u processors, %d render workers%s\n", page, per_level, cores, pool,
         apart ? ", the clients on processors of their own" : "");
  printf("peer share: %u places of the render queue (%u queued at most beside the workers)\n",
         server->get_NEV_peer_share(), server->get_NEV_queue_limit());
  printf("clients from addresses | pages/s server | pages/s in-process | server/in-process (goal >= 0.90) | "
         "pages/s per core | median ms server / in-process | p99 ms | p99/median (goal <= 2.0 at 64) | "
         "served, refused (503), failed over the server | processor ms a page server / in-process (ratio) | "
         "busy replies a second\n");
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
  constexpr int most_addresses = 16;
  int missed = 0;
  // Memory before: after one page on every worker of both paths.
  bench_in_process(workers, local, page, pool, 1);
  bench_over_server(server, page, pool, most_addresses, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  const double resident_before = bench_resident_bytes();
  Bench_Resident_Peak peak;
  struct Level {
    int clients, addresses;
    uint32_t queue = 0;  // the render queue's places for the level (0: the server's)
  };
  // The last levels: every client from one address (a site behind one
  // reverse proxy), which may use every worker and the queue while no
  // other address waits; then 256 from one address against 64 places,
  // most of its requests refused and sent again at once.
  constexpr uint32_t refusing_queue = 64;
  const Level levels[] = {{1, 1},  {16, 16}, {64, 16}, {256, 16}, {16, 1},
                          {64, 1}, {256, 1}, {256, 1, refusing_queue}};
  const uint32_t server_queue = server->get_NEV_queue_limit();
  // ZQ_BENCH_LEVEL=<clients>/<addresses>[/<queue>] runs that level alone
  // (for profiling it), and no flood row.
  const char *only_level = getenv("ZQ_BENCH_LEVEL");
  for (const Level &level : levels) {
    std::string name = std::to_string(level.clients) + "/" + std::to_string(level.addresses);
    if (level.queue) name += "/" + std::to_string(level.queue);
    if (only_level && name != only_level) continue;
    server->set_NEV_queue_limit(level.queue ? level.queue : server_queue);
    const uint32_t busy_before = server->get_NEV_busy_replies();
    double served_seconds = 0;
    const int clients = level.clients;
    const int each = std::max(2, per_level / clients / rounds);
    // The in-process path: the same requests on the pool's threads.
    const int threads = std::min(clients, pool);
    const int local_each = std::max(1, each * clients / threads);
    // Warm both paths (fonts, class records, every delegate's first book).
    const uint32_t local_bytes = bench_in_process(workers, local, page, threads, 1).reply_bytes;
    const uint32_t served_bytes = bench_over_server(server, page, clients, level.addresses, 1).reply_bytes;
    if (clients == 1) printf("reply: %u bytes in process, %u bytes over the server\n", local_bytes, served_bytes);
    std::vector<double> local_rates, served_rates, shares;
    std::vector<std::vector<double>> served_latencies, local_latencies;
    Bench_Figures totals;
    int local_missing = 0;
    // Processor time a page, both paths: the served one holds the loop,
    // the workers and this program's own clients, the in-process one the
    // render alone; their difference is what a page costs beyond it.
    double served_processor = 0, local_processor = 0;
    int local_pages = 0;
    for (int round = 0; round < rounds; ++round) {
      Bench_Figures in_process, served;
      if (round % 2 == 0) in_process = bench_in_process(workers, local, page, threads, local_each, &local_latencies);
      const auto served_start = Clock::now();
      served = bench_over_server(server, page, clients, level.addresses, each, &served_latencies);
      served_seconds += seconds_since(served_start);
      if (round % 2 == 1) in_process = bench_in_process(workers, local, page, threads, local_each, &local_latencies);
      local_rates.push_back(in_process.rate);
      served_rates.push_back(served.rate);
      shares.push_back(in_process.rate > 0 ? served.rate / in_process.rate : 0);
      totals.served += served.served;
      totals.refused += served.refused;
      totals.failed += served.failed;
      local_missing += in_process.refused + in_process.failed;
      served_processor += served.processor;
      local_processor += in_process.processor;
      local_pages += in_process.served;
    }
    for (auto *list : {&local_rates, &served_rates, &shares}) std::sort(list->begin(), list->end());
    Bench_Figures latency, local_latency;
    bench_summarise(served_latencies, 0, &latency);
    bench_summarise(local_latencies, 0, &local_latency);
    const double local_rate = local_rates[rounds / 2], served_rate = served_rates[rounds / 2];
    const double share = shares[rounds / 2];
    const double spread = latency.median > 0 ? latency.p99 / latency.median : 0;
    const bool spread_counts = clients == 64;
    char who[48];
    if (level.queue)
      snprintf(who, sizeof who, "%d from %d, queue %u", clients, level.addresses, level.queue);
    else
      snprintf(who, sizeof who, "%d from %d", clients, level.addresses);
    const uint32_t busy = server->get_NEV_busy_replies() - busy_before;
    const double served_page_ms = totals.served ? 1e3 * served_processor / totals.served : 0;
    const double local_page_ms = local_pages ? 1e3 * local_processor / local_pages : 0;
    printf("%22s | %14.1f | %18.1f | %.3f %-6s | %16.1f | %8.2f / %6.2f | %6.2f | %.2f %-6s | %d, %d, %d | "
           "%.2f / %.2f (%.3f) | %.0f%s\n",
           who,
           served_rate, local_rate, share, bench_verdict(share >= 0.90), served_rate / cores,
           latency.median * 1e3, local_latency.median * 1e3, latency.p99 * 1e3, spread,
           spread_counts ? bench_verdict(spread <= 2.0) : "", totals.served, totals.refused, totals.failed,
           served_page_ms, local_page_ms, local_page_ms > 0 ? served_page_ms / local_page_ms : 0.0,
           served_seconds > 0 ? busy / served_seconds : 0.0, local_missing ? " (in-process pages missing!)" : "");
    missed += (share < 0.90) + (spread_counts && spread > 2.0);
  }
  server->set_NEV_queue_limit(server_queue);
  // A second address during a one-address flood: 64 clients of the page
  // from 127.0.0.1, and one client from 127.0.0.2 asking for a small page
  // (the error maker's 200 x 200) one after another while the flood runs.
  if (!only_level) {
    std::atomic<bool> flooding{true};
    Bench_Figures flood;
    std::thread flooder([&] {
      flood = bench_over_server(server, page, 64, 1, std::max(4, per_level / 64));
      flooding = false;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string small = bench_payload("1&d&error&1&200,200");
    const uint32_t port = server->get_NEV_base_port() + server->get_NEV_channel();
    Bench_Client second("127.0.0.2");
    std::vector<double> waits;
    int second_refused = 0, second_failed = 0;
    while (flooding) {
      const auto asked = Clock::now();
      uint32_t length = 0;
      const Bench_Outcome outcome = second.ask(port, small, &length);
      if (outcome == Bench_Outcome::served)
        waits.push_back(seconds_since(asked));
      else
        ++(outcome == Bench_Outcome::refused ? second_refused : second_failed);
    }
    flooder.join();
    std::sort(waits.begin(), waits.end());
    const double longest = waits.empty() ? 0 : waits.back();
    const double p99 = waits.empty() ? 0 : waits[std::min(waits.size() - 1, waits.size() * 99 / 100)];
    const bool answered = !waits.empty() && second_refused == 0 && second_failed == 0 && longest <= 2.0;
    printf("second address during a 64-client flood from one address: %zu small pages served, %d refused, %d failed; "
           "median %.2f ms, p99 %.2f ms, longest %.2f ms (goal: every one served, within 2 s) %s; the flood %d served, "
           "%d refused, %d failed, %.1f pages/s\n",
           waits.size(), second_refused, second_failed, waits.empty() ? 0.0 : 1e3 * waits[waits.size() / 2], 1e3 * p99,
           1e3 * longest, bench_verdict(answered), flood.served, flood.refused, flood.failed, flood.rate);
    missed += !answered;
  }
  const double resident_peak = peak.finish();
  printf("deferred writes: %u, longest wait %.4f, busy replies %u (over the peer's share %u)\n",
         server->get_NEV_deferred_writes(), server->get_NEV_longest_pending_output_wait(),
         server->get_NEV_busy_replies(), server->get_NEV_peer_share_replies());
  // Memory after: once the pool has been idle long enough to give back,
  // and again later.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double resident_idle = bench_resident_bytes();
  std::this_thread::sleep_for(std::chrono::seconds(idle_seconds - 2));
  const double resident_after = bench_resident_bytes();
  const bool memory_back = resident_after <= resident_before * 1.1;
  printf("resident MiB: %.1f before, %.1f at the peak, %.1f after 2 s idle, %.1f after %d s idle "
         "(goal: within 10%% of before) %s\n",
         resident_before / 1048576, resident_peak / 1048576, resident_idle / 1048576, resident_after / 1048576,
         idle_seconds, bench_verdict(memory_back));
  missed += !memory_back;
  server->NEV_stop();
  const auto stop_start = Clock::now();
  while (!server->get_NEV_has_ended() && seconds_since(stop_start) < 10) std::this_thread::yield();
  server->KOF_release();
  std::filesystem::remove_all(home);
  printf("%d goal(s) missed\n", missed);
  return 0;
}
