// A "Whole Table" ascending sort through the spreadsheet table inspector:
// a number column of 100,000 rows sorted with four other columns moving
// along, beside GNU sort (sort -g -k1,1) ordering the same tab-separated
// file, in the same run. Prints both times (best of the runs) and their
// ratio; the goal is at most 1.0x.
//   build-bench/bench/editors/Quorvel_table_sort_bench [rows] [runs]
#include "editors/datagraphics/hke_table_editor.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The benchmark builds five text columns, loads them into a table store and times an ascending
// sort of the first column through the table editor, then times GNU sort on the same rows in a
// file. The store is refilled before each run, outside the clock, while the layer, table and
// editor are made once and reused. Both sides use wall time through this helper; the GNU sort
// figure also covers starting a shell and reading and writing files.
double table_bench_seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Copies the prepared text into the store cell by cell, with the outer index as the table column.
// It replaces whatever order an earlier sort left.
void table_bench_fill(HK_Table_Edit *store, const std::vector<std::vector<std::string>> &columns) {
  for (uint32_t c = 0; c < columns.size(); ++c) {
    store->HK_ensure_column_at_index(c);
    auto *cells = dynamic_cast<KOF_Widestring_List *>(store->HK_column_array_at_index(c));
    // The list is brought to its full length first because the loop writes into existing elements
    // by index.
    cells->KOF_resize_to_length(uint32_t(columns[c].size()));
    for (uint32_t r = 0; r < columns[c].size(); ++r) cells->elements[r]->KOF_set_from_utf8(columns[c][r]);
  }
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t rows = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  KOT_set_run_mode(0);
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  std::vector<std::vector<std::string>> columns(5, std::vector<std::string>(rows));
  for (uint32_t r = 0; r < rows; ++r) {
    char text[64];
    // The longest text here is "-1000000.000000", 15 characters, well within the buffer. The key
    // is kept as text, so both sorts have to read numbers out of it.
    std::snprintf(text, sizeof text, "%.6f", value(random));
    columns[0][r] = text;
    // Each companion cell names its starting place, so row 12, column 3 holds "r12c3" and a moved
    // row can still be traced.
    for (uint32_t c = 1; c < 5; ++c) columns[c][r] = "r" + std::to_string(r) + "c" + std::to_string(c);
  }
  auto *layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *store = static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init());
  KOT_Graphic_Master *table = HK_sample_data_table_for(layer, store, 4, 3, {{10, 10}, {200, 120}});
  auto *editor = static_cast<HKE_Table_Editor *>((new HKE_Table_Editor)->KOT_init_with_user_facility_index(nullptr, 0));
  editor->KOT_attach_to_graphic(table);
  double best = 1e30;
  std::string first, last;
  for (int run = 0; run < runs; ++run) {
    // Without this refill, runs after the first would sort rows already in order and measure a
    // different job.
    table_bench_fill(store, columns);
    // The column and the operation are set before the clock starts, so that only the sort call
    // itself is timed.
    editor->set_HKE_current_column(0);
    editor->set_HKE_pending_column_operation(HKE_TABLE_SORT_ASCENDING);
    const auto start = std::chrono::steady_clock::now();
    editor->HKE_sort_column_values();
    best = std::min(best, table_bench_seconds_since(start));
    auto *sorted = dynamic_cast<KOF_Widestring_List *>(store->HK_column_array_at_index(0));
    // The two end cells are copied out as plain strings, since the next run refills the list.
    // After an ascending sort they show the smallest and largest key.
    first = sorted->elements[0]->KOF_utf8_value();
    last = sorted->elements[sorted->length - 1]->KOF_utf8_value();
  }
  std::printf("%u rows x 5 columns: first %s, last %s\n", rows, first.c_str(), last.c_str());

  char folder[] = "/tmp/hke_table_sort_bench_XXXXXX";
  const bool have_folder = mkdtemp(folder) != nullptr;
  const std::string data = std::string(folder) + "/table.tsv";
  double peer = -1;
  if (have_folder && access("/usr/bin/sort", X_OK) == 0) {
    if (FILE *out = std::fopen(data.c_str(), "w")) {
      for (uint32_t r = 0; r < rows; ++r)
        std::fprintf(out, "%s\t%s\t%s\t%s\t%s\n", columns[0][r].c_str(), columns[1][r].c_str(), columns[2][r].c_str(),
                     columns[3][r].c_str(), columns[4][r].c_str());
      std::fclose(out);
      // The C++ escape puts a real tab between the shell's quotes. -k1,1 confines the key to the
      // first field, -g compares it as a number, and -s keeps equal keys in file order instead of
      // comparing whole lines; the C locale fixes the decimal point and plain byte handling.
      const std::string command = "LC_ALL=C /usr/bin/sort -s -t '\t' -g -k1,1 " + data + " > " + std::string(folder) + "/sorted.tsv";
      peer = 1e30;
      // One failing command sets peer to -1, which stops the loop and makes the report leave out
      // the ratio.
      for (int run = 0; run < runs && peer > 0; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) peer = -1;
        else peer = std::min(peer, table_bench_seconds_since(start));
      }
    }
  }
  if (peer > 0)
    std::printf("  %-30s %8.4f s   %-34s %8.4f s   ratio %5.2fx  (goal <= 1.0x)\n", "Whole Table sort", best,
                "sort -g -k1,1", peer, best / peer);
  else
    std::printf("  %-30s %8.4f s   (sort not run: /usr/bin/sort missing)\n", "Whole Table sort", best);
  if (have_folder) {
    std::remove(data.c_str());
    std::remove((std::string(folder) + "/sorted.tsv").c_str());
    rmdir(folder);
  }
  editor->KOT_release_edit_part();
  editor->KOF_release();
  layer->KOF_release();
  return 0;
}
