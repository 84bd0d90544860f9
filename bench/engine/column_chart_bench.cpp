// A 10,000-row table arranged into a column chart in a graph (the listing
// reloads the amplitude column, makes or reuses one bar per row, the graph
// autoscales) and the page rendered as an 800 x 600 PNG, beside gnuplot's
// pngcairo terminal drawing the same values "with boxes", with axes and a
// title, measured in the same run (gnuplot's time includes starting the
// process and reading the data file). Times are processor time, the best of
// the runs; the goal is at most 1.0 times gnuplot.
//   build-bench/bench/engine/Quorvel_column_chart_bench [rows [runs [page.png]]]
// gnuplot comes from Debian's gnuplot-nox (scripts/install-bench-deps.sh).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/engine/engine_bench_support.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_layer.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {

using engine_bench::cpu_seconds;

// The benchmark builds one page holding a table, a graph and a bar listing, then repeatedly
// rearranges the bars, autoscales and renders the page to a PNG in memory, while gnuplot draws the
// same values from a text file. Column_Page is constructed once, outside the timing, and its run
// method is the measured part. Table and file are both filled from column_value, so the two sides
// chart the same numbers. main swaps which side goes first from run to run and keeps the lowest
// time of each.
constexpr uint32_t k_column_width = 800, k_column_height = 600;

// Values stay between 10 and 96: a slow wave of 40 either side of 50, plus a sawtooth of 0 to 6.
// For example, i = 0 gives 50 and i = 8 gives about 54.2.
double column_value(uint32_t i) { return 50 + 40 * std::sin(i * 0.01) + (i % 7); }

// Holds what must stay alive between runs. Members are destroyed in reverse order, so the listing
// goes before its table, and the document with the page goes last.
struct Column_Page {
  ZQ_Ref<HK_Graphic_Document> document;
  ZQ_Ref<HK_Table_Edit> table{(new HK_Table_Edit)->KOF_init()};
  ZQ_Ref<HK_Bar_Chart_Listing> listing{static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init())};
  // Not counted as a reference here, because the layer owns the graph. It stays null when assembly
  // fails, and main must check that before calling run.
  HK_Single_Coordinate_Graph *graph = nullptr;

  explicit Column_Page(uint32_t rows) {
    HK_ensure_font_pool();
    document.reset(HK_new_white_page_document(k_column_width, k_column_height));
    auto *master = static_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_page_layer()->get_KOT_active_layer());
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    char number[32];
    for (uint32_t i = 0; i < rows; ++i) {
      std::snprintf(number, sizeof number, "%u", i + 1);
      text->KOF_set_from_utf8(number);
      table->HK_replace_element_at_with_edit_string(HK_table_index(0, i), text.get());
      // Six significant digits, the same format main uses for gnuplot's file, so rounding is equal
      // on both sides. Row 0 carries x = 1 in both.
      std::snprintf(number, sizeof number, "%.6g", column_value(i));
      text->KOF_set_from_utf8(number);
      table->HK_replace_element_at_with_edit_string(HK_table_index(1, i), text.get());
    }
    table->HK_set_edit_type_of_column(0, HK_TABLE_EDIT_COLUMN_NUMBER);
    table->HK_set_edit_type_of_column(1, HK_TABLE_EDIT_COLUMN_NUMBER);
    text->KOF_set_from_utf8("Column Chart");
    table->set_HK_table_name(text.get());
    ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
    assembler->set_HK_shows_title(1);
    graph = dynamic_cast<HK_Single_Coordinate_Graph *>(assembler->HK_assemble_graph_of_kind_parent(0, layer));
    // Leaves the listing without a layer or table, so a page in this state cannot be run.
    if (!graph) return;
    if (graph->edit_part) graph->edit_part->does_draw_through_edit_part = 0;
    graph->source_part->HK_set_frame({{60, 50}, {770, 550}});
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    index->HK_register_graphic(graph);  // the layer owns it now
    listing->set_HK_bar_orientation(HK_BAR_VERTICAL);
    listing->set_HK_x_column(0);
    listing->set_HK_amplitude_column(1);
    // A half width of 0.45 makes bars 0.9 wide, leaving a gap of 0.1 between rows one unit apart.
    // It corresponds to the boxwidth 0.9 in gnuplot's script; change both together.
    listing->set_HK_bar_half_width(0.45);
    listing->HK_build_in_layer_values_colors(graph->data_foreground_layer, nullptr, nullptr);
    // The table is handed over last, once orientation, columns and target layer are set.
    listing->set_HK_listed_table(table.get());
  }

  // The best of each phase is kept separately, so the two may come from different runs and need
  // not add up to the best total.
  double arranging = 1e30, rendering = 1e30;
  // Arranges from the table, autoscales, renders.
  double run(KOF_String *png) {
    const double start = cpu_seconds();
    // The table does not change between runs, so the listing is marked by hand to have it arranged
    // again each time.
    listing->set_KOT_needs_arranging(1);
    listing->HK_arrange();
    // Scaling follows arranging because the axes have to fit the bars just placed, and the pull
    // below comes after both so that the draw part sees the new scales.
    if (auto *graph_template = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template))
      graph_template->HK_autoscale();
    graph->draw_part->HK_pull_source_data();
    const double arranged = cpu_seconds();
    // The page goes into the caller's string, not to a file, so no disk write is in this time.
    HK_render_document_page(document.get(), 1, HK_PAGE_OUTPUT_PNG, k_column_width, k_column_height, png);
    const double end = cpu_seconds();
    arranging = std::min(arranging, arranged - start);
    rendering = std::min(rendering, end - arranged);
    return end - start;
  }
};

// The 800,600 here is literal text and does not follow k_column_width and k_column_height; they
// have to be changed together.
double column_gnuplot(const std::string &program, const std::string &data, const std::string &png) {
  const std::string script = "set terminal pngcairo size 800,600; set output '" + png +
                             "'; set title 'Column Chart'; unset key; set style fill solid; set boxwidth 0.9;"
                             " set xlabel 'x'; set ylabel 'Amount'; plot '" + data +
                             "' using 1:2 with boxes lc rgb '#47abff'";
  return engine_bench::run_gnuplot(program, script);
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t rows = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 10000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  // A row argument that is not a number parses as 0 and ends the program here.
  if (rows < 1) return 1;
  char folder[] = "/tmp/quorvel_column_chart_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string base = folder;
  KOT_set_run_mode(1);
  Column_Page page(rows);
  if (!page.graph) return 1;
  const std::string data = base + "/values.txt";
  if (FILE *f = std::fopen(data.c_str(), "w")) {
    for (uint32_t i = 0; i < rows; ++i) std::fprintf(f, "%u %.6g\n", i + 1, column_value(i));
    std::fclose(f);
  }
  const std::string program = engine_bench::find_gnuplot();
  // One string serves all runs; afterwards it holds what the last render left, which supplies the
  // byte count and the optional saved page.
  ZQ_Ref<KOF_String> png((new KOF_String)->KOF_init());
  double ours = 1e30, peer = 1e30;
  for (int i = 0; i < runs; ++i) {
    // Even runs measure the listing first and odd runs gnuplot first, so neither side always
    // profits from its place in the order. With 5 runs the listing leads in runs 0, 2 and 4.
    if (i % 2 == 0) ours = std::min(ours, page.run(png.get()));
    if (!program.empty())
      if (const double t = column_gnuplot(program, data, base + "/gnuplot.png"); t >= 0) peer = std::min(peer, t);
    if (i % 2 == 1) ours = std::min(ours, page.run(png.get()));
  }
  std::printf("column chart of %u table rows in a graph to an 800x600 PNG (processor time, best of %d)\n", rows, runs);
  std::printf("  Quorvel listing + page PNG %8.1f ms (%u bytes; arranging %.1f ms, rendering %.1f ms)\n", ours * 1e3,
              png->length, page.arranging * 1e3, page.rendering * 1e3);
  if (peer < 1e30) {
    std::printf("  gnuplot pngcairo boxes     %8.1f ms\n", peer * 1e3);
    std::printf("  ratio Quorvel/gnuplot %.2f (goal <= 1.0)\n", ours / peer);
  } else {
    std::printf("  gnuplot pngcairo: not installed (Debian gnuplot-nox), no peer figure\n");
  }
  // The optional third argument saves the page for viewing, after all timing is done.
  if (argc > 3)
    if (FILE *out = std::fopen(argv[3], "wb")) {
      std::fwrite(png->characters, 1, png->length, out);
      std::fclose(out);
    }
  remove(data.c_str());
  remove((base + "/gnuplot.png").c_str());
  rmdir(folder);
  return 0;
}
