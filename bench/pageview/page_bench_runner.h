// The runner the page benches share: a direct "document" request through a
// page-view delegate (the book read from the deployment folder) timed
// beside gnuplot drawing the same data from a script, best of 3 each, and
// the figures printed with the ratio (goal: at most 1.0 times gnuplot).
// gnuplot comes from Debian's gnuplot-nox (scripts/install-bench-deps.sh).
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_ref.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/server/dru_page_view_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

extern char **environ;

namespace page_bench {

struct Figures {
  double ours = 1e30;  // best page-view image path time
  double peer = 1e30;  // best gnuplot time; stays 1e30 when gnuplot did not run
  size_t reply_size = 0;
};

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs gnuplot on the script without a shell; -1 when it is not installed
// or fails.
inline double run_gnuplot(const std::string &script) {
  const char *argv[] = {"gnuplot", script.c_str(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "gnuplot", nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return seconds_since(start);
}

// Sends the request fields (after the 128-byte header) through a page-view
// delegate and runs gnuplot on the script, 3 rounds each, keeping the best
// times. on_reply(record, round) sees each reply before it is dropped.
template <typename On_Reply>
Figures run(const std::string &request_fields, const std::string &script, On_Reply on_reply) {
  ZQ_Ref<DRU_Page_View_Server> server((new DRU_Page_View_Server)->KOF_init());
  server->set_NEV_report_level(0);
  server->set_DRU_allows_graph_requests(1);
  ZQ_Ref<DRU_Page_View_Delegate> delegate((new DRU_Page_View_Delegate)->NEV_init_with_server(server.get()));
  ZQ_Ref<NEV_Server_Client_Record> record((new NEV_Server_Client_Record)->KOF_init());
  // The request input as the page-view delegate takes it from a client.
  std::string request(128, '\0');
  request[0] = request[1] = '1';
  request[2] = 2;
  request += request_fields;
  Figures figures;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    record->NEV_take_input_bytes_count_order(reinterpret_cast<const uint8_t *>(request.data()),
                                             uint32_t(request.size()), 1);
    delegate->NEV_process_client(record.get());
    figures.ours = std::min(figures.ours, seconds_since(start));
    figures.reply_size = record->get_NEV_output_bytes() ? record->get_NEV_output_bytes()->length : 0;
    on_reply(record.get(), round);
    record->NEV_drop_output();
    const double gnuplot = run_gnuplot(script);
    if (gnuplot >= 0) figures.peer = std::min(figures.peer, gnuplot);
  }
  return figures;
}

inline Figures run(const std::string &request_fields, const std::string &script) {
  return run(request_fields, script, [](NEV_Server_Client_Record *, int) {});
}

// The two timings and their ratio, under the caller's heading line.
inline void print(const Figures &figures) {
  if (figures.peer >= 1e30) {
    printf("  page-view image path %.3f s   gnuplot pngcairo not run\n", figures.ours);
  } else {
    printf("  page-view image path %.3f s   gnuplot pngcairo %.3f s   ratio %.2f (goal <= 1.0)\n", figures.ours,
           figures.peer, figures.ours / figures.peer);
  }
}

}  // namespace page_bench
