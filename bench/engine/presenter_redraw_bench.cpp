// A signal presenter redraw of four channels of 172,800 rows each (a full
// day at one row a second, the row store's default ring) on the sample
// strip-chart graph's two Y axes, rendered as an 800 x 600 PNG: the
// presenter reloads every row into its curves, thins them to the pixel
// grid, rescales the axes and the page is drawn; beside gnuplot's pngcairo
// terminal plotting the same four columns with lines at that size, in the
// same run (best of 3 each; goal: at most 0.5 times gnuplot).
//   build-bench/bench/engine/Quorvel_presenter_redraw_bench
// gnuplot comes from Debian's gnuplot-nox (scripts/install-bench-deps.sh).
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/graphs/hk_graph.h"
#include "engine/hk_library.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr uint32_t k_rows = 172800;
constexpr uint32_t k_channels = 4;
constexpr uint32_t k_width = 800, k_height = 600;
constexpr double k_start = 1700000000;

double value_at(uint32_t channel, uint32_t row) {
  const double t = row;
  switch (channel) {
    case 0: return 20 + 5 * std::sin(t * 2 * M_PI / 3600);
    case 1: return 18 + 3 * std::cos(t * 2 * M_PI / 7200);
    case 2: return 1000 + 0.0001 * t;
    default: return 1010 + 5 * std::sin(t * 2 * M_PI / 86400);
  }
}

// The channel hook of the acquisition library: rebuild the channel graphics.
class Bench_Presenter : public HK_Data_Graph_Presenter_A {
  ZQ_DECLARE_CLASS(Bench_Presenter)
 public:
  void HK_channels_did_change() override { HK_build_channel_graphics(); }
};
ZQ_DEFINE_CLASS(Bench_Presenter, HK_Data_Graph_Presenter_A, {}, {})

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  setenv("TZ", "UTC", 1);
  char folder[] = "/tmp/quorvel_presenter_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string root = folder;
  HK_initialize_library(1, 1);
  // The labels' fonts come from a local facility's font cover.
  KOT_User_Facility *facility = (new KOT_User_Facility)->KOT_init_with_kind(1);
  facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
  KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
  const std::string book = root + "/strip_chart.zqibook";
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  if (!HK_write_sample_strip_chart_book(path.get())) return 1;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Ref<HK_Graphic_Document> document(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  auto *overlay = view ? dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer()) : nullptr;
  KOT_Graphic_Master *graph = overlay ? overlay->get_HK_graphic_list()->HK_graphic_at_index(0) : nullptr;
  if (!graph) return 1;

  // The store, filled as a source would fill it.
  ZQ_Ref<HK_Backstore_Row_Store> store((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(k_channels));
  store->set_HK_channel_count(k_channels);
  ZQ_Ref<HK_Data_Source> source((new HK_Data_Source)->HK_init_with_data_repository_threaded(store.get(), 0));
  source->set_HK_channel_count(k_channels);
  for (uint32_t row = 0; row < k_rows; ++row) {
    source->sample_time = k_start + row;
    source->row_state = HK_ROW_ORDINARY;
    for (uint32_t c = 0; c < k_channels; ++c) source->sample_values[c] = value_at(c, row);
    store->HK_add_row_from_source(source.get());
    if (row % 8192 == 8191) store->HK_flush_under_lock();
  }
  store->HK_flush_under_lock();

  ZQ_Ref<HK_Data_Graph_Presenter> presenter((new Bench_Presenter)->HK_init_with_graph(graph));
  presenter->set_HK_data_repository(store.get());
  ZQ_Ref<KOF_Unsigned_Array> y_axes(static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_capacity(8)));
  ZQ_Ref<KOF_Unsigned_Array> channels(static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_capacity(8)));
  for (uint32_t c = 0; c < k_channels; ++c) {
    KOF_unsigned_array_append(y_axes.get(), c < 2 ? 0 : 1);
    KOF_unsigned_array_append(channels.get(), c);
  }
  presenter->set_HK_slot_y_axes(y_axes.get());
  presenter->set_HK_slot_channels(channels.get());
  presenter->HK_redraw();  // builds the channel graphics once

  double ours = 1e30;
  size_t png_size = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    presenter->set_HK_window_start(0);  // a moved window: every row reloaded
    presenter->HK_redraw();
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
    if (!HK_render_document_page(document.get(), 1, HK_PAGE_OUTPUT_PNG, k_width, k_height, out.get())) return 1;
    ours = std::min(ours, seconds_since(start));
    png_size = out->get_KOF_length();
  }

  // The same four columns for gnuplot, as binary doubles (time first).
  const std::string data = root + "/rows.bin", peer_png = root + "/peer.png", script = root + "/plot.gp";
  {
    std::ofstream out(data, std::ios::binary);
    for (uint32_t row = 0; row < k_rows; ++row) {
      double record[1 + k_channels] = {k_start + row};
      for (uint32_t c = 0; c < k_channels; ++c) record[1 + c] = value_at(c, row);
      out.write(reinterpret_cast<const char *>(record), sizeof record);
    }
    std::ofstream gp(script);
    const char *format = "binary format='%float64%float64%float64%float64%float64'";
    gp << "set terminal pngcairo size " << k_width << "," << k_height << "\nset output '" << peer_png << "'\n"
       << "set title 'Sample Strip Chart'\nset xlabel 'Time'\nset ytics nomirror\nset y2tics\nset grid\n"
       << "set xdata time\nset timefmt '%s'\nset format x '%H:%M:%S'\n"
       << "plot '" << data << "' " << format << " using 1:2 axes x1y1 with lines notitle, '' " << format
       << " using 1:3 axes x1y1 with lines notitle, '' " << format << " using 1:4 axes x1y2 with lines notitle, '' "
       << format << " using 1:5 axes x1y2 with lines notitle\n";
  }
  double peer = -1;
  if (std::system("command -v gnuplot > /dev/null 2>&1") == 0) {
    peer = 1e30;
    const std::string command = "gnuplot '" + script + "'";
    for (int run = 0; run < 3; ++run) {
      const auto start = std::chrono::steady_clock::now();
      if (std::system(command.c_str()) != 0) {
        peer = -1;
        break;
      }
      peer = std::min(peer, seconds_since(start));
    }
  }
  printf("presenter redraw, %u channels x %u rows on two Y axes, %u x %u PNG (%zu bytes)\n", k_channels, k_rows,
         k_width, k_height, png_size);
  if (peer < 0)
    printf("  presenter redraw + PNG %.3f s   gnuplot pngcairo not run\n", ours);
  else
    printf("  presenter redraw + PNG %.3f s   gnuplot pngcairo %.3f s   ratio %.2f (goal <= 0.5)\n", ours, peer,
           ours / peer);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
