// The 100,000-row, 4-column CSV of the table CSV bench read into a table
// edit owned by a data table on a page, its window drawn to a PNG, End
// pressed through the table event qualifier (the window moves to the last
// rows and the cells refill) and drawn again, beside ssconvert (Debian
// gnumeric) converting the same CSV to CSV, in the same run. Prints the
// project's time, ssconvert's and their ratio; times are the best of the
// runs; the goal is at most 1.0x.
//   build-bench/bench/engine/Quorvel_data_table_bench [rows [runs]]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/engine/engine_bench_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/hk_library.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/hk_table_group_cells.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

namespace {

using engine_bench::wall_seconds;

// The benchmark makes a CSV in memory, then in each run builds a table page, decodes the CSV into
// it, draws it, sends an End key press through the event qualifier and draws again; afterwards
// ssconvert is timed on the same text from a file. This controller is how the qualifier reaches
// the table: it hands out the graphic and refreshes it on request. A change to the table shows in
// a drawing only after the source part updates its geometry and the draw part pulls from it, in
// that order. Times are wall time, the best of the runs.
class BN_Table_Controller : public ZQ_Root, public HK_Table_Controller_Interface {
 public:
  HK_Data_Table *graphic = nullptr;
  HK_Data_Table *get_HK_table_graphic() override { return graphic; }
  // A table view's update: cells refilled, header texts rewritten.
  void HK_update_table() override {
    graphic->source_part->HK_update_geometry();
    graphic->draw_part->HK_pull_source_data();
    // Header cells are optional; their texts are rewritten only after the pull has brought the
    // draw part up to date.
    if (HK_Table_Group_Cells *cells = static_cast<HK_Data_Table_Draw *>(graphic->draw_part)->get_HK_header_cells())
      cells->HK_refresh_header_texts();
  }
  // Nothing needs showing on a screen; main draws the table itself after the key press.
  void HK_display_table() override {}
};

// Walks the graphic and all its descendants, giving each suitable draw part the same mapping. A
// draw part of another type is passed over, but its children are still visited; a null graphic or
// one without a list ends the branch.
void data_table_bench_map(KOT_Graphic_Master *g, HK_Coordinate_Mapping *mapping) {
  if (!g) return;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part)) draw->coordinate_mapping = mapping;
  if (HK_Graphic_List *children = HK_graphic_list_of(g->source_part))
    for (uint32_t i = 0; i < children->get_HK_graphic_count(); ++i)
      data_table_bench_map(children->HK_graphic_at_index(i), mapping);
}

// Sends one key event carrying a single character, then drops its own reference to the event. A
// full key press takes two calls, one for down and one for up.
void data_table_bench_key(HK_Table_Event_Qualifier *q, uint32_t kind, uint32_t character) {
  KOT_Event_Record *e = (new KOT_Event_Record)->KOF_init();
  // The string is made only when initialising the event left none, so an existing one is not
  // replaced.
  if (!e->characters) e->characters = (new KOF_Widestring)->KOF_init();
  e->characters->KOF_widestring_append_element(character);
  q->HK_handle_event_edit_event(kind, nullptr, e);
  e->KOF_release();
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t rows = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  KOT_set_run_mode(1);
  HK_prepare_drawing();
  HK_ensure_font_pool();
  static const char *const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
  std::string csv;
  uint32_t seed = 11;
  for (uint32_t i = 0; i < rows; ++i) {
    // Unsigned arithmetic wraps at 32 bits, and the fixed start makes the CSV the same every time.
    // The first step gives 11 * 1664525 + 1013904223 = 1032213998, so the first line is
    // "0,403.208500,golf,golf".
    seed = seed * 1664525u + 1013904223u;
    char line[128];
    std::snprintf(line, sizeof line, "%u,%.6f,%s,%s\n", i, (seed >> 8) * 1e-4, words[seed % 8],
                  words[(seed >> 4) % 8]);
    csv += line;
  }
  // The CSV text is copied once and decoded anew in each run, so generating it is not timed.
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(16);
  text->KOF_copy_characters_length(csv.data(), static_cast<uint32_t>(csv.size()));
  HK_Page_Point_Mapping *mapping = (new HK_Page_Point_Mapping)->KOF_init();
  mapping->HK_set_data_rect({{0, 0}, {612, 792}});
  mapping->HK_set_view_rect({{0, 0}, {612, 792}});
  mapping->HK_update_maps();
  const std::string png_first = "/tmp/zq_data_table_bench_first.png", png_end = "/tmp/zq_data_table_bench_end.png";
  double best = 1e30;
  uint32_t last_row = 0;
  for (int r = 0; r < runs; ++r) {
    // The clock covers the whole cycle, from making the layer to releasing it, including both PNG
    // writes.
    const double t0 = wall_seconds();
    auto *layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    auto *table = static_cast<HK_Data_Table *>(HK_fill_sample_table_page(layer));
    auto *source = static_cast<HK_Data_Table_Source *>(table->source_part);
    HK_Table_Edit *edit = (new HK_Table_Edit)->KOF_init();
    HK_Table_Data_Text *coder = (new HK_Table_Data_Text)->HK_init_with_table(edit);
    coder->set_HK_contiguous_delimiter(HK_TABLE_DELIMITER_COMMA);
    coder->set_HK_noncontiguous_delimiter(HK_TABLE_DELIMITER_NEWLINE);
    coder->HK_decode_rows_from(text);
    coder->KOF_release();
    // The old data's reference is released here because the setter below is given the new edit's
    // reference, which this function does not release itself.
    if (HK_Table_Data_Source *old = source->get_HK_table_data()) old->KOF_release();
    source->set_HK_table_data_reference(edit);
    // The mapping must reach every part of the finished table before geometry is computed and
    // anything is drawn.
    data_table_bench_map(table, mapping);
    source->HK_update_geometry();
    table->draw_part->HK_pull_source_data();
    {
      // The inner block ends the surface's life before the key press, so the second drawing starts
      // on a fresh one.
      engine_bench::Drawing_Surface surface(612, 792);
      table->draw_part->HK_draw_in_context(surface.context());
      surface.write_png(png_first.c_str());
    }
    // The controller lives on the stack and the qualifier is given its address, so the qualifier
    // is released before the loop body ends.
    BN_Table_Controller controller;
    controller.graphic = table;
    HK_Table_Event_Qualifier *q = (new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(&controller);
    data_table_bench_key(q, HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_END);
    data_table_bench_key(q, HK_QUALIFIER_KEY_UP, HK_TABLE_KEY_END);
    // Read while the table still exists, since the layer is released below. The report prints it
    // as evidence that End moved the window.
    last_row = source->get_HK_first_shown_row();
    {
      engine_bench::Drawing_Surface surface(612, 792);
      table->draw_part->HK_draw_in_context(surface.context());
      surface.write_png(png_end.c_str());
    }
    q->KOF_release();
    layer->KOF_release();
    best = std::min(best, wall_seconds() - t0);
  }
  // mkstemp needs the X's at the end of the name, so the .csv ending is added by renaming the file
  // once it is written.
  char path[] = "/tmp/zq_data_table_benchXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 1;
  FILE *f = fdopen(fd, "wb");
  std::fwrite(csv.data(), 1, csv.size(), f);
  // Closing flushes the text, so ssconvert finds the complete file; it also closes the descriptor
  // from mkstemp.
  std::fclose(f);
  const std::string csv_path = std::string(path) + ".csv", out_path = std::string(path) + ".out.csv";
  if (std::rename(path, csv_path.c_str()) != 0) return 1;
  double peer = 1e30;
  bool peer_ran = access("/usr/bin/ssconvert", X_OK) == 0;
  for (int r = 0; peer_ran && r < runs; ++r) {
    const std::string command = "/usr/bin/ssconvert --export-type=Gnumeric_stf:stf_csv " + csv_path + " " + out_path +
                                " >/dev/null 2>&1";
    const double t0 = wall_seconds();
    // A failed command clears peer_ran, which ends the loop and keeps the time recorded just below
    // out of the report.
    if (std::system(command.c_str()) != 0) peer_ran = false;
    peer = std::min(peer, wall_seconds() - t0);
  }
  unlink(csv_path.c_str());
  unlink(out_path.c_str());
  std::printf("data table, %u-row CSV loaded, window drawn, End pressed (first shown row %u), drawn again; "
              "best of %d runs:\n",
              rows, last_row, runs);
  if (peer_ran)
    std::printf("  %-34s %8.3f s   %-26s %8.3f s   ratio %5.2fx  (goal <= 1.0x)\n", "load, draw, End, draw", best,
                "ssconvert CSV to CSV", peer, peer > 0 ? best / peer : 0.0);
  else
    std::printf("  %-34s %8.3f s   %-26s (not run: ssconvert missing)\n", "load, draw, End, draw", best,
                "ssconvert CSV to CSV");
  // Both page images are left on disk for viewing, under fixed names that the next start
  // overwrites.
  std::printf("  pages: %s, %s\n", png_first.c_str(), png_end.c_str());
  mapping->KOF_release();
  text->KOF_release();
  return 0;
}
