// The strip chart's periodic picture: eight channels of 172,800 rows each
// (a day at one row a second) in the row store, drawn by the acquisition
// data controller's signal presenter on the sample strip-chart graph, laid
// out at 800 x 600, and written as a PNG file through
// ZDAQ_write_graph_image:; beside gnuplot's pngcairo terminal plotting the
// same rows from a binary file as eight lines with axes and grid at that
// size, in the same run (best of 3 each; goal: at most 1.0 times gnuplot).
//   build-bench/bench/Quorvel_strip_chart_image_bench
// gnuplot comes from Debian's gnuplot-nox (scripts/install-bench-deps.sh).
#include "daq/devices/zdaq_device.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq/strip/zdaq_graph_presenters.h"
#include "daq/zdaq_start.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/hk_library.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr uint32_t k_rows = 172800;
constexpr uint32_t k_channels = 8;
constexpr uint32_t k_width = 800, k_height = 600;
constexpr double k_start = 1700000000;

double bench_value_at(uint32_t channel, uint32_t row) {
  const double t = row;
  return 10 * channel + 4 * std::sin(t * 2 * M_PI / (3600 * (channel + 1))) + 0.00001 * t;
}

// The picture is due at every call: the clock moves a period each time.
std::atomic<double> bench_clock{1000.0};
double bench_read_clock() { return bench_clock.load(); }

double bench_seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  setenv("TZ", "UTC", 1);
  char folder[] = "/tmp/quorvel_strip_image_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string root = folder;
  HK_initialize_library(1, 1);
  ZDAQ_start_library(1, 1);
  ZDAQ_set_device_clock(&bench_read_clock);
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
  // The graph laid out at the picture's size.
  static_cast<HK_Graph *>(graph)->get_HK_graph_template()->HK_fit_plot_area_to_rect(
      {{0, 0}, {double(k_width), double(k_height)}});

  // The archive: eight curves on one y axis, the picture every period.
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive(ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive());
  ZDAQ_DAQ_Signal_Output_Preferences *signal = archive->get_ZDAQ_signal_output_preferences();
  for (uint32_t i = 0; i < signal->get_ZDAQ_curve_states()->length; ++i)
    signal->get_ZDAQ_curve_states()->elements[i] = i < k_channels ? 1 : 0;
  // A time window of two days (two ticks a day apart): every row is drawn.
  signal->set_ZDAQ_tick_increment_date_unit(4);
  signal->set_ZDAQ_number_of_tick_intervals(2);
  signal->set_ZDAQ_tick_interval_length(1);
  ZDAQ_DAQ_Graph_Image_Output_Preferences *image = archive->get_ZDAQ_image_output_preferences();
  image->set_ZDAQ_periodic_output_type(1);
  image->set_ZDAQ_periodic_output_seconds(1);
  const std::string ours_png = root + "/ours.png";
  image->get_ZDAQ_periodic_output_path()->KOF_set_from_utf8(ours_png);
  // The document controller owns the archive; its own acquisition is not
  // set up (the bench drives a data controller of its own).
  ZDAQ_DAQ_Acquisition_Document_Controller *arranger = (new ZDAQ_DAQ_Acquisition_Document_Controller)->KOF_init();
  arranger->set_ZDAQ_owner(archive.get());
  arranger->set_KOT_master(graph);
  graph->get_KOT_source_part()->set_KOT_arranger(arranger);

  // The store, filled as the acquisition source fills it.
  ZQ_Ref<HK_Backstore_Row_Store> store((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(16));
  store->set_HK_channel_count(k_channels);
  ZQ_Ref<HK_Data_Source> source((new HK_Data_Source)->HK_init_with_data_repository_threaded(store.get(), 0));
  source->set_HK_channel_count(k_channels);
  for (uint32_t row = 0; row < k_rows; ++row) {
    source->sample_time = k_start + row;
    source->row_state = HK_ROW_ORDINARY;
    for (uint32_t c = 0; c < k_channels; ++c) source->sample_values[c] = bench_value_at(c, row);
    store->HK_add_row_from_source(source.get());
    if (row % 8192 == 8191) store->HK_flush_under_lock();
  }
  store->HK_flush_under_lock();

  ZQ_Ref<ZDAQ_DAQ_Data_Controller> controller((new ZDAQ_DAQ_Data_Controller)->HK_init_with_user_facility(nullptr));
  controller->set_HK_data_repository(store.get());
  controller->HK_make_signal_presenter_for(graph);
  controller->set_HK_signal_presenter_active(1);
  controller->HK_update_presenters();  // builds the graph and the channel curves once

  double ours = 1e30;
  for (int run = 0; run < 3; ++run) {
    bench_clock = bench_clock + 2;
    const auto start = std::chrono::steady_clock::now();
    controller->get_HK_signal_presenter()->set_HK_window_start(0);  // a moved window: every row reloaded
    controller->HK_update_presenters();
    controller->ZDAQ_write_graph_image(image);
    ours = std::min(ours, bench_seconds_since(start));
  }
  std::error_code error;
  const auto png_size = std::filesystem::file_size(ours_png, error);

  // The same rows for gnuplot, as binary doubles (time first).
  const std::string data = root + "/rows.bin", peer_png = root + "/peer.png", script = root + "/plot.gp";
  {
    std::ofstream out(data, std::ios::binary);
    for (uint32_t row = 0; row < k_rows; ++row) {
      double record[1 + k_channels] = {k_start + row};
      for (uint32_t c = 0; c < k_channels; ++c) record[1 + c] = bench_value_at(c, row);
      out.write(reinterpret_cast<const char *>(record), sizeof record);
    }
    std::string format = "binary format='";
    for (uint32_t c = 0; c <= k_channels; ++c) format += "%float64";
    format += "'";
    std::ofstream gp(script);
    gp << "set terminal pngcairo size " << k_width << "," << k_height << "\nset output '" << peer_png << "'\n"
       << "set title 'Sampliq Graph Output'\nset grid\nset xdata time\nset timefmt '%s'\nset format x '%H:%M'\n"
       << "plot ";
    for (uint32_t c = 0; c < k_channels; ++c)
      gp << (c ? ", " : "") << "'" << data << "' " << format << " using 1:" << c + 2 << " with lines notitle";
    gp << "\n";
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
      peer = std::min(peer, bench_seconds_since(start));
    }
  }
  printf("strip-chart picture, %u channels x %u rows, %u x %u PNG file (%llu bytes)\n", k_channels, k_rows, k_width,
         k_height, static_cast<unsigned long long>(error ? 0 : png_size));
  if (peer < 0)
    printf("  ZDAQ_write_graph_image: %.3f s   gnuplot pngcairo not run\n", ours);
  else
    printf("  ZDAQ_write_graph_image: %.3f s   gnuplot pngcairo %.3f s   ratio %.2f (goal <= 1.0)\n", ours, peer,
           ours / peer);
  ZDAQ_set_device_clock(nullptr);
  std::filesystem::remove_all(root, error);
  return 0;
}
