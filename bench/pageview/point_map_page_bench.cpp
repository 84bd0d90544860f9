// A 256 x 256 point map filling a 256 x 256 page rendered as a PNG through
// the page-view server's image path (a direct "document" request handled
// by a page-view delegate, the book read from the deployment folder),
// beside gnuplot's pngcairo terminal drawing the same matrix `with image`
// at that size, measured in the same run (best of 3 each; goal: at most
// 1.0 times gnuplot).
//   build-bench/bench/Quorvel_point_map_page_bench
// gnuplot comes from Debian's gnuplot-nox (scripts/install-bench-deps.sh).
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
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include "page_bench_runner.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t k_point_map_side = 256;

double point_map_value(uint32_t column, uint32_t row) {
  return std::cos(column * M_PI / 32) * std::cos(row * M_PI / 32);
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

  // ZQ_POINT_MAP_BENCH_REPLY=<file> keeps the first reply to look at.
  const auto keep_first_reply = [](NEV_Server_Client_Record *record, int round) {
    const KOF_Bytes *bytes = record->get_NEV_output_bytes();
    if (const char *keep = std::getenv("ZQ_POINT_MAP_BENCH_REPLY"); keep && bytes && bytes->length && round == 0) {
      std::ofstream reply(keep, std::ios::binary);
      reply.write(reinterpret_cast<const char *>(bytes->elements), std::streamsize(bytes->length));
    }
  };
  const page_bench::Figures figures =
      page_bench::run("1&d&document&1&256,256&bench_point_map", script, keep_first_reply);
  printf("point map page, %u x %u cells, %u x %u PNG (reply %zu bytes)\n", k_point_map_side, k_point_map_side,
         k_point_map_side, k_point_map_side, figures.reply_size);
  page_bench::print(figures);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
