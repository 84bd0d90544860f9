// A 256 x 256 point map filling a 256 x 256 page rendered as a PNG through
// the page-view server's image path (a direct "document" request handled
// by a page-view delegate, the book read from the deployment folder),
// beside gnuplot's pngcairo terminal drawing the same matrix `with image`
// at that size, measured in the same run (best of 3 each; goal: at most
// 1.0 times gnuplot).
//   build-bench/bench/Quorvel_point_map_page_bench
// gnuplot comes from Debian's gnuplot-nox (scripts/install-bench-deps.sh).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/books/dru_document_book_maker.h"
#include "pageview/server/dru_page_view_server.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr uint32_t k_point_map_side = 256;

double point_map_seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double point_map_value(uint32_t column, uint32_t row) {
  return std::cos(column * M_PI / 32) * std::cos(row * M_PI / 32);
}

// Runs gnuplot on the script without a shell; -1 when it is not installed
// or fails.
double point_map_run_gnuplot(const std::string &script) {
  const char *argv[] = {"gnuplot", script.c_str(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "gnuplot", nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return point_map_seconds_since(start);
}

// A one-page book of the size of the map with the map filling the page.
bool point_map_write_book(const std::string &path) {
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(k_point_map_side, k_point_map_side));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return false;
  auto *map = static_cast<KOT_Graphic_Master *>(
      HK_Point_Map_Edit::HK_new_graphic_of_kind_variant_parent(HK_Point_Map::KOF_class_record(), 0, layer));
  auto *source = dynamic_cast<HK_Point_Map_Source *>(map->source_part);
  if (!source) return false;
  const uint32_t n = k_point_map_side;
  std::vector<double> values(n * n);
  for (uint32_t row = 0; row < n; ++row)
    for (uint32_t column = 0; column < n; ++column) values[row * n + column] = point_map_value(column, row);
  source->set_HK_map_x_length(n);
  source->set_HK_map_y_length(n);
  source->set_HK_map_x_maximum(n);
  source->set_HK_map_y_maximum(n);
  source->get_HK_values()->KOF_double_array_copy_elements_count(values.data(), n * n);
  source->HK_update_geometry();
  source->HK_set_frame({{0, 0}, {double(n), double(n)}});
  map->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(map);  // the layer keeps the reference
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> target(KOF_new_string(path));
  return document->KOTN_write_document_to(target.get()) != 0;
}

}  // namespace

int main() {
  char folder[] = "/tmp/quorvel_point_map_page_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string root = folder;
  HK_initialize_library(1, 1);
  ZQ_Ref<KOF_String> deployment(KOF_new_string(root));
  DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(deployment.get());
  if (!point_map_write_book(root + "/bench_point_map.zqibook")) return 1;

  // The same matrix for gnuplot, as text rows.
  const std::string data = root + "/matrix.txt", peer_png = root + "/peer.png", script = root + "/plot.gp";
  {
    std::ofstream out(data);
    for (uint32_t row = 0; row < k_point_map_side; ++row) {
      for (uint32_t column = 0; column < k_point_map_side; ++column)
        out << point_map_value(column, row) << (column + 1 < k_point_map_side ? ' ' : '\n');
    }
    std::ofstream gp(script);
    gp << "set terminal pngcairo size " << k_point_map_side << "," << k_point_map_side << "\nset output '" << peer_png
       << "'\nunset key\nunset tics\nunset colorbox\nset margins 0,0,0,0\n"
       << "plot '" << data << "' matrix with image\n";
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
  request += "1&d&document&1&256,256&bench_point_map";
  double ours = 1e30, peer = 1e30;
  size_t reply_size = 0;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    record->NEV_take_input_bytes_count_order(reinterpret_cast<const uint8_t *>(request.data()),
                                             uint32_t(request.size()), 1);
    delegate->NEV_process_client(record.get());
    ours = std::min(ours, point_map_seconds_since(start));
    reply_size = record->get_NEV_output_bytes() ? record->get_NEV_output_bytes()->length : 0;
    // ZQ_POINT_MAP_BENCH_REPLY=<file> keeps the reply to look at.
    if (const char *keep = std::getenv("ZQ_POINT_MAP_BENCH_REPLY"); keep && reply_size && round == 0) {
      std::ofstream reply(keep, std::ios::binary);
      reply.write(reinterpret_cast<const char *>(record->get_NEV_output_bytes()->elements), std::streamsize(reply_size));
    }
    record->NEV_drop_output();
    const double gnuplot = point_map_run_gnuplot(script);
    if (gnuplot >= 0) peer = std::min(peer, gnuplot);
  }
  printf("point map page, %u x %u cells, %u x %u PNG (reply %zu bytes)\n", k_point_map_side, k_point_map_side,
         k_point_map_side, k_point_map_side, reply_size);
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
