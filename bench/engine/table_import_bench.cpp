// A 1,000,000-row, 4-column CSV file (numbers, about 30 MB) imported
// through the table importer (file read, comma-separated preset, Convert)
// into a table of four number columns, beside sqlite3 (Debian sqlite3)
// importing the same file into an in-memory table with ".import --csv", in
// the same run. Prints the project's time, sqlite3's and their ratio
// (project / sqlite3); times are the best of the runs; the goal is at most
// 1.0x.
//   build-bench/bench/engine/Quorvel_table_import_bench [rows [runs]]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/engine/engine_bench_support.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"

namespace {

using engine_bench::wall_seconds;

// The table view the importer serves: a table and its text coder.
class ZQB_Import_View : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQB_Import_View)
 public:
  HK_Table_Data_Source *table = nullptr;
  HK_Table_Data_Text *helper = nullptr;
  HK_Data_Table *get_HK_table_graphic() override { return nullptr; }
  HK_Table_Data_Source *get_HK_table_data() override { return table; }
  HK_Table_Data_Text *get_HK_table_helper() override { return helper; }
  ZQ_Root *get_HK_control_behavior() override { return nullptr; }
  void HK_update_table() override {}
  void HK_display_table() override {}
};

}  // namespace

ZQ_DEFINE_CLASS(ZQB_Import_View, ZQ_Root, {}, {})

int main(int argc, char **argv) {
  const uint32_t rows = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  std::string csv;
  csv.reserve(size_t(rows) * 32);
  uint32_t seed = 7;
  for (uint32_t i = 0; i < rows; ++i) {
    seed = seed * 1664525u + 1013904223u;
    char line[128];
    std::snprintf(line, sizeof line, "%u,%.4f,%u,%.2f\n", i, (seed >> 8) * 1e-4, seed % 1000, (seed >> 16) * 0.25);
    csv += line;
  }
  char path[] = "/tmp/zq_table_import_benchXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 1;
  FILE *f = fdopen(fd, "wb");
  std::fwrite(csv.data(), 1, csv.size(), f);
  std::fclose(f);

  double best = 1e30;
  uint64_t size = 0;
  for (int r = 0; r < runs; ++r) {
    ZQ_Ref<HK_Table_Data_Decoder> table(static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init()));
    for (uint32_t c = 0; c < 4; ++c) table->HK_modify_column_to_type_with(c, HK_COLUMN_TYPE_NUMBER, 0);
    ZQ_Ref<HK_Table_Data_Text> helper((new HK_Table_Data_Text)->HK_init_with_table(table.get()));
    ZQ_Ref<ZQB_Import_View> view(static_cast<ZQB_Import_View *>((new ZQB_Import_View)->KOF_init()));
    view->table = table.get();
    view->helper = helper.get();
    ZQ_Ref<HK_Table_Importer> importer(
        static_cast<HK_Table_Importer *>((new HK_Table_Importer)->KOT_init_with_selector_manager_variant(nullptr, 1)));
    importer->interface_loaded = 1;  // no panel page: the conversion alone is timed
    importer->set_HK_table_interface(view.get());
    importer->set_HK_preset_type(HK_TABLE_PRESET_COMMA_SEPARATED);
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(path);
    const double t0 = wall_seconds();
    importer->HK_convert_file(file.get());
    importer->HK_convert(nullptr);
    const double t1 = wall_seconds();
    best = std::min(best, t1 - t0);
    size = table->get_HK_minimum_table_length();
  }

  double sqlite_best = 1e30;
  bool sqlite_ran = access("/usr/bin/sqlite3", X_OK) == 0;
  for (int r = 0; sqlite_ran && r < runs; ++r) {
    const std::string command =
        "/usr/bin/sqlite3 :memory: \"create table t(a,b,c,d);\" \".import --csv " + std::string(path) + " t\"";
    const double t0 = wall_seconds();
    if (std::system(command.c_str()) != 0) sqlite_ran = false;
    sqlite_best = std::min(sqlite_best, wall_seconds() - t0);
  }
  unlink(path);
  const uint32_t read_rows = HK_table_index_row(size), read_columns = HK_table_index_column(size);
  std::printf("table import, %u rows x 4 columns (%zu bytes; %u x %u read), best of %d runs:\n", rows, csv.size(),
              read_rows, read_columns, runs);
  if (sqlite_ran)
    std::printf("  %-30s %8.3f s   %-22s %8.3f s   ratio %5.2fx  (goal <= 1.0x)\n", "importer, comma preset", best,
                "sqlite3 .import --csv", sqlite_best, sqlite_best > 0 ? best / sqlite_best : 0.0);
  else
    std::printf("  %-30s %8.3f s   sqlite3 .import --csv (not run: sqlite3 missing)\n", "importer, comma preset", best);
  return read_rows == rows && read_columns == 4 ? 0 : 1;
}
