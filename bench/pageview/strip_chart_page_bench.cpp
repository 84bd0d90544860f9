// The sample strip-chart page with two curves of 500,000 points each on
// two Y axes (a date X axis over one hour) rendered as a 612 x 792 PNG
// through the page-view server's image path (a direct "document" request
// handled by a page-view delegate, the book read from the deployment
// folder), beside gnuplot's pngcairo terminal plotting the same binary data
// (time, temperature, pressure as doubles) with the second curve on a
// second y axis (axes x1y2), time labels, grid, axis titles and a title, at
// that size, measured in the same run (best of 3 each; goal: at most 1.0
// times gnuplot).
//   build-bench/bench/Quorvel_strip_chart_page_bench
// gnuplot comes from Debian's gnuplot-nox (scripts/install-bench-deps.sh).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/books/dru_document_book_maker.h"
#include "pageview/server/dru_page_view_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char **environ;

namespace {

constexpr uint32_t k_strip_chart_points = 500000;

double strip_chart_seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs gnuplot on the script without a shell; -1 when it is not installed
// or fails.
double strip_chart_run_gnuplot(const std::string &script) {
  const char *argv[] = {"gnuplot", script.c_str(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "gnuplot", nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return strip_chart_seconds_since(start);
}

}  // namespace

int main() {
  // The date labels are local time; both sides draw them in UTC.
  setenv("TZ", "UTC", 1);
  char folder[] = "/tmp/quorvel_strip_chart_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string root = folder;
  HK_initialize_library(1, 1);
  ZQ_Ref<KOF_String> deployment(KOF_new_string(root));
  DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(deployment.get());
  ZQ_Ref<KOF_String> book(KOF_new_string(root + "/bench_strip_chart.zqibook"));
  if (!HK_write_sample_strip_chart_book(book.get(), k_strip_chart_points)) return 1;

  // The same data for gnuplot, as binary doubles.
  const std::string data = root + "/curves.bin", peer_png = root + "/peer.png", script = root + "/plot.gp";
  {
    std::ofstream out(data, std::ios::binary);
    for (uint32_t i = 0; i < k_strip_chart_points; ++i) {
      double row[3];
      HK_sample_strip_chart_point(i, k_strip_chart_points, &row[0], &row[1], &row[2]);
      out.write(reinterpret_cast<const char *>(row), sizeof row);
    }
    std::ofstream gp(script);
    gp << "set terminal pngcairo size 612,792\nset output '" << peer_png << "'\n"
       << "set title 'Sample Strip Chart'\nset xlabel 'Time'\nset ylabel 'Temperature (C)'\n"
       << "set y2label 'Pressure (hPa)'\nset ytics nomirror\nset y2tics\nset grid\n"
       << "set xdata time\nset timefmt '%s'\nset format x '%H:%M:%S'\nset xtics rotate by 45 right\n"
       << "plot '" << data << "' binary format='%float64%float64%float64' using 1:2 axes x1y1 with lines "
       << "lc rgb '#cc1a1a' notitle, '' binary format='%float64%float64%float64' using 1:3 axes x1y2 with lines "
       << "lc rgb '#1a4dcc' notitle\n";
  }

  ZQ_Ref<DRU_Page_View_Server> server((new DRU_Page_View_Server)->KOF_init());
  server->set_NEV_report_level(0);
  server->set_DRU_allows_graph_requests(1);
  ZQ_Ref<DRU_Page_View_Delegate> delegate((new DRU_Page_View_Delegate)->NEV_init_with_server(server.get()));
  ZQ_Ref<NEV_Server_Client_Record> record((new NEV_Server_Client_Record)->KOF_init());
  // The request input as the page-view delegate takes it from a client.
  std::string request(128, '\0');
  request[0] = request[1] = '1';
  request[2] = 2;
  request += "1&d&document&1&612,792&bench_strip_chart";
  double ours = 1e30, peer = 1e30;
  size_t reply_size = 0;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    record->NEV_take_input_bytes_count_order(reinterpret_cast<const uint8_t *>(request.data()),
                                             uint32_t(request.size()), 1);
    delegate->NEV_process_client(record.get());
    ours = std::min(ours, strip_chart_seconds_since(start));
    reply_size = record->get_NEV_output_bytes() ? record->get_NEV_output_bytes()->length : 0;
    record->NEV_drop_output();
    const double gnuplot = strip_chart_run_gnuplot(script);
    if (gnuplot >= 0) peer = std::min(peer, gnuplot);
  }
  printf("strip chart page, 2 x %u points on two Y axes, 612 x 792 PNG (reply %zu bytes)\n", k_strip_chart_points,
         reply_size);
  if (peer >= 1e30) {
    printf("  page-view image path %.3f s   gnuplot pngcairo not run\n", ours);
  } else {
    printf("  page-view image path %.3f s   gnuplot pngcairo %.3f s   ratio %.2f (goal <= 1.0)\n", ours, peer,
           ours / peer);
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
