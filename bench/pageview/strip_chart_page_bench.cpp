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
#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "pageview/books/dru_document_book_maker.h"

#include "page_bench_runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr uint32_t k_strip_chart_points = 500000;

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

  const page_bench::Figures figures = page_bench::run("1&d&document&1&612,792&bench_strip_chart", script);
  printf("strip chart page, 2 x %u points on two Y axes, 612 x 792 PNG (reply %zu bytes)\n", k_strip_chart_points,
         figures.reply_size);
  page_bench::print(figures);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
