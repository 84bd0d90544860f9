// Quorvel_HK_sample_book <path> [<graph book path> [<strip chart book path>
// [<splines book path> [<table book path> [<charts book path> [<web book path>]]]]]]:
// writes the sample book (one page of rectangles, lines, a circle, labels, a
// curve and an image) at the path, the sample graph book (a linear, a
// log-log and a polar graph) at the second path and the sample strip-chart
// book (two Y axes, two curves) at the third and the sample splines book (a
// spline missing a node, a titled group, a legend) at the fourth and the
// sample table book (a data table owning a three-column table edit) at the
// fifth and the sample chart book (a table, a column, a bar and a pie
// chart) at the sixth and the sample web book (a label, a shape and a
// toggle button) at the seventh when given.
// The build runs it to make build/engine/sample/Sample.zqibook,
// sample_graph.zqibook, sample_strip_chart.zqibook, sample_splines.zqibook and
// sample_table.zqibook, sample_charts.zqibook and sample_web.zqibook.
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_charts_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/documents/hk_sample_splines_book.h"
#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/public/hk_sample_web_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

int main(int argc, char **argv) {
  if (argc < 2 || argc > 8) {
    std::fprintf(stderr, "usage: %s <book path> [<graph book path> [<strip chart book path> [<splines book path> [<table book path> [<charts book path> [<web book path>]]]]]]\n",
                 argc > 0 ? argv[0] : "Quorvel_HK_sample_book");
    return 2;
  }
  KOT_set_run_mode(1);
  // The class registry's notes are not the build's business: the build
  // prints its progress only.
  KOT_set_decodable_class_log_handler([](const char *) {});
  HK_prepare_drawing();
  ZQ_Ref<KOF_String> path(KOF_new_string(argv[1]));
  if (!HK_write_sample_book(path.get())) return 1;
  if (argc >= 3) {
    ZQ_Ref<KOF_String> graph_path(KOF_new_string(argv[2]));
    if (!HK_write_sample_graph_book(graph_path.get())) return 1;
  }
  if (argc >= 4) {
    ZQ_Ref<KOF_String> strip_chart_path(KOF_new_string(argv[3]));
    if (!HK_write_sample_strip_chart_book(strip_chart_path.get())) return 1;
  }
  if (argc >= 5) {
    ZQ_Ref<KOF_String> splines_path(KOF_new_string(argv[4]));
    if (!HK_write_sample_splines_book(splines_path.get())) return 1;
  }
  if (argc >= 6) {
    ZQ_Ref<KOF_String> table_path(KOF_new_string(argv[5]));
    if (!HK_write_sample_table_book(table_path.get())) return 1;
  }
  if (argc >= 7) {
    ZQ_Ref<KOF_String> charts_path(KOF_new_string(argv[6]));
    if (!HK_write_sample_charts_book(charts_path.get())) return 1;
  }
  if (argc == 8) {
    ZQ_Ref<KOF_String> web_path(KOF_new_string(argv[7]));
    if (!HK_write_sample_web_book(web_path.get())) return 1;
  }
  return 0;
}
