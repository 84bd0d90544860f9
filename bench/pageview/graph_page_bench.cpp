// The sample graph page with a curve of a million points rendered as a
// 612 x 792 PNG through the page-view server's image path (a direct
// "document" request handled by a page-view delegate, the book read from
// the deployment folder), beside gnuplot's pngcairo terminal drawing the
// same binary data (x, y doubles) with axes, grid, axis titles and a title
// at that size, measured in the same run (best of 3 each; goal: at most
// 1.0 times gnuplot).
//   build-bench/bench/Quorvel_graph_page_bench
// gnuplot comes from Debian's gnuplot-nox (scripts/install-bench-deps.sh).
#include "engine/documents/hk_sample_graph_book.h"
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

constexpr uint32_t k_graph_page_points = 1000000;

}  // namespace

int main() {
  char folder[] = "/tmp/quorvel_graph_page_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string root = folder;
  HK_initialize_library(1, 1);
  ZQ_Ref<KOF_String> deployment(KOF_new_string(root));
  DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(deployment.get());
  ZQ_Ref<KOF_String> book(KOF_new_string(root + "/bench_graph.zqibook"));
  if (!HK_write_sample_graph_book_with_points(book.get(), k_graph_page_points)) return 1;

  // The same data for gnuplot, as binary doubles.
  const std::string data = root + "/curve.bin", peer_png = root + "/peer.png", script = root + "/plot.gp";
  {
    std::ofstream out(data, std::ios::binary);
    for (uint32_t i = 0; i < k_graph_page_points; ++i) {
      double xy[2];
      HK_sample_graph_curve_point(i, k_graph_page_points, &xy[0], &xy[1]);
      out.write(reinterpret_cast<const char *>(xy), sizeof xy);
    }
    std::ofstream gp(script);
    gp << "set terminal pngcairo size 612,792\nset output '" << peer_png << "'\n"
       << "set title 'Sample Graph'\nset xlabel 'Time (s)'\nset ylabel 'Amplitude'\nset grid\n"
       << "plot '" << data << "' binary format='%float64%float64' using 1:2 with lines lc rgb '#cc1a1a' notitle\n";
  }

  const page_bench::Figures figures = page_bench::run("1&d&document&1&612,792&bench_graph", script);
  printf("graph page, %u points, 612 x 792 PNG (reply %zu bytes)\n", k_graph_page_points, figures.reply_size);
  page_bench::print(figures);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
