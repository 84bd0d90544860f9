// A 100,000-row, 4-column CSV (numbers and words, about 3.3 MB) read into a
// table edit through the table text coder's row reader and written back
// with its row writer, beside sqlite3 (Debian sqlite3) importing the same
// file into an in-memory table with ".import --csv" and writing it out in
// CSV mode, in the same run. Each row prints the project's time, sqlite3's
// and their ratio (project / sqlite3); times are the best of the runs; the
// goal is at most 1.5x.
//   build-bench/bench/engine/Quorvel_table_csv_bench [rows [runs]]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/engine/engine_bench_support.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_string.h"

namespace {
using engine_bench::wall_seconds;
}  // namespace

int main(int argc, char **argv) {
  const uint32_t rows = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  static const char *const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
  std::string csv;
  uint32_t seed = 11;
  for (uint32_t i = 0; i < rows; ++i) {
    seed = seed * 1664525u + 1013904223u;
    char line[128];
    std::snprintf(line, sizeof line, "%u,%.6f,%s,%s\n", i, (seed >> 8) * 1e-4, words[seed % 8],
                  words[(seed >> 4) % 8]);
    csv += line;
  }
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(16);
  text->KOF_copy_characters_length(csv.data(), static_cast<uint32_t>(csv.size()));
  KOF_String *out = (new KOF_String)->KOF_init_with_capacity(16);
  double best_read = 1e30, best_write = 1e30;
  uint32_t read_rows = 0;
  for (int r = 0; r < runs; ++r) {
    HK_Table_Edit *table = (new HK_Table_Edit)->KOF_init();
    HK_Table_Data_Text *coder = (new HK_Table_Data_Text)->HK_init_with_table(table);
    coder->set_HK_contiguous_delimiter(HK_TABLE_DELIMITER_COMMA);
    coder->set_HK_noncontiguous_delimiter(HK_TABLE_DELIMITER_NEWLINE);
    double t0 = wall_seconds();
    coder->HK_decode_rows_from(text);
    double t1 = wall_seconds();
    out->KOF_copy_characters_length("", 0);
    coder->HK_encode_rows_into(out);
    double t2 = wall_seconds();
    best_read = std::min(best_read, t1 - t0);
    best_write = std::min(best_write, t2 - t1);
    read_rows = static_cast<uint32_t>(table->get_HK_minimum_table_length());
    coder->KOF_release();
    table->KOF_release();
  }
  const bool same = out->length == csv.size() && std::string(out->characters, out->length) == csv;

  char path[] = "/tmp/zq_table_csv_benchXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 1;
  FILE *f = fdopen(fd, "wb");
  std::fwrite(csv.data(), 1, csv.size(), f);
  std::fclose(f);
  const std::string out_path = std::string(path) + ".out";
  double sqlite_read = 1e30, sqlite_write = 1e30;
  bool sqlite_ran = access("/usr/bin/sqlite3", X_OK) == 0;
  for (int r = 0; sqlite_ran && r < runs; ++r) {
    // Import alone, then import and export: the export's time is the difference.
    const std::string import_only = "/usr/bin/sqlite3 :memory: \"create table t(a,b,c,d);\" \".import --csv " +
                                    std::string(path) + " t\"";
    const std::string import_export = "/usr/bin/sqlite3 :memory: \"create table t(a,b,c,d);\" \".import --csv " +
                                      std::string(path) + " t\" \".mode csv\" \".output " + out_path +
                                      "\" \"select * from t;\"";
    double t0 = wall_seconds();
    if (std::system(import_only.c_str()) != 0) sqlite_ran = false;
    double t1 = wall_seconds();
    if (std::system(import_export.c_str()) != 0) sqlite_ran = false;
    double t2 = wall_seconds();
    sqlite_read = std::min(sqlite_read, t1 - t0);
    sqlite_write = std::min(sqlite_write, std::max(0.0, (t2 - t1) - (t1 - t0)));
  }
  unlink(path);
  unlink(out_path.c_str());
  std::printf("table CSV, %u rows x 4 columns (%zu bytes, %u rows read, written back %s), best of %d runs:\n", rows,
              csv.size(), read_rows, same ? "identical" : "DIFFERENT", runs);
  auto row = [&](const char *work, double project, const char *peer, double other) {
    if (sqlite_ran)
      std::printf("  %-26s %8.3f s   %-22s %8.3f s   ratio %5.2fx  (goal <= 1.5x)\n", work, project, peer, other,
                  other > 0 ? project / other : 0.0);
    else
      std::printf("  %-26s %8.3f s   %-22s (not run: sqlite3 missing)\n", work, project, peer);
  };
  row("read rows (table edit)", best_read, "sqlite3 .import --csv", sqlite_read);
  row("write rows", best_write, "sqlite3 csv output", sqlite_write);
  out->KOF_release();
  text->KOF_release();
  return same ? 0 : 1;
}
