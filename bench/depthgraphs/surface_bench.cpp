// A 256 x 256 surface in a perspective graph: a point map of the grid
// (triangles coloured by height through a table of 256 colours) projected,
// coloured and painted in the order of the view direction, the page
// rendered into an 800 x 600 PNG; beside gnuplot's pngcairo terminal
// drawing the same grid with "splot ... with pm3d" at that size, measured
// in the same run (gnuplot's time includes reading the data file and
// starting the process). Times are processor time, the best of the runs.
//   build-bench/bench/depthgraphs/Quorvel_surface3d_bench [nodes [runs]]
// Goal: at most 1.0 times gnuplot.
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "arrays/families/kog_point3d_array.h"
#include "bench/engine/engine_bench_support.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "arrays/families/kog_hepta_array.h"
#include "foundation/collections/kof_double_array.h"
#include "depthgraphs/rp_start.h"
#include "engine/hk_library.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {

using engine_bench::cpu_seconds;

// The benchmark computes one height grid, writes it as a binary file for gnuplot, then in each run
// times the surface drawing followed by gnuplot's, keeping the lowest time of each.
// through_surface builds a fresh page, view, graph and point map per call but counts only the work
// from loading the heights to writing the PNG. Both sides take their picture size from these two
// constants and their heights from the same grid, so the ratio compares like with like. The
// library start-up calls in main come before the first graphic is made.
constexpr int k_width = 800, k_height = 600;

// Heights are stored row by row, with both axes running from 0 to 10 inclusive. The step divides
// by n - 1, so n must be at least 2, which main checks.
std::vector<double> make_grid(uint32_t n) {
  std::vector<double> z(size_t(n) * n);
  for (uint32_t r = 0; r < n; r++)
    for (uint32_t c = 0; c < n; c++) {
      const double x = 10.0 * c / (n - 1), y = 10.0 * r / (n - 1);
      // Sine times cosine stays within -1 to 1, so heights stay within 3 to 7. With n = 256, row
      // 1, column 2 lands at index 258.
      z[size_t(r) * n + c] = 5 + 2 * std::sin(x) * std::cos(y);
    }
  return z;
}

double through_surface(const std::vector<double> &grid, uint32_t n, const std::string &png) {
  auto *page = (new HK_Page_Point_Mapping)->KOF_init();
  // Data and view rectangles are the same, so a page unit maps to one pixel of the 800 x 600
  // image.
  page->HK_set_data_rect({{0, 0}, {double(k_width), double(k_height)}});
  page->HK_set_view_rect({{0, 0}, {double(k_width), double(k_height)}});
  page->HK_update_maps();
  auto *view = (new KOT_View_Master)->KOF_init();
  KOT_Graphic_Master *root = HK_Layer::HK_class_information()->HK_new_graphic_with_widget(view);
  static_cast<HK_Graphic_Draw *>(root->draw_part)->set_HK_coordinate_mapping(page);
  if (auto *d = dynamic_cast<HK_Layer_Draw_Interface *>(root->draw_part)) d->HK_add_subcoordinate(page);
  auto *planes = (new RP_Perspective_Planes)->KOF_init();
  planes->set_HK_shows_title(0);
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(planes->RP_make_perspective_graph(root));
  planes->KOF_release();
  graph->source_part->HK_set_frame({{150, 100}, {650, 500}});
  graph->draw_part->HK_pull_source_data();
  auto *map = static_cast<KOT_Graphic_Master *>(RP_Point_Map3D_Edit::RP_new_graphic_of_kind_variant_in_graph(
      RP_Point_Map3D::KOF_class_record(), 0, graph->data_foreground_layer));
  auto *source = static_cast<RP_Point_Map3D_Source *>(map->source_part);
  auto *draw = static_cast<RP_Point_Map3D_Draw *>(map->draw_part);
  draw->color_mode = RP_MAP_COLOR_HEIGHT;
  map->edit_part->set_KOT_does_draw_through_edit_part(0);
  // The clock starts only after the objects exist, and stops before they are released;
  // construction and teardown are not part of the result.
  const double start = cpu_seconds();
  // Emptying the array first makes the append leave exactly n * n values.
  source->values->KOF_resize_to_length(0);
  source->values->KOF_double_array_append_elements_count(grid.data(), uint32_t(grid.size()));
  // Both side lengths must agree with the n * n values just loaded.
  source->x_length = source->y_length = n;
  // The source part works out its geometry before the draw part pulls from it; the reverse order
  // would pull data from before the new heights.
  source->HK_update_geometry();
  draw->HK_pull_source_data();
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
  auto *context = (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, k_width, k_height);
  context->builds_image_caches = 0;
  draw->HK_draw_in_context(context);
  // The context can go before the PNG is written because this function holds its own reference to
  // the surface until cairo_surface_destroy.
  context->KOF_release();
  cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  const double elapsed = cpu_seconds() - start;
  map->KOF_release();
  graph->KOF_release();
  root->KOF_release();
  view->KOF_release();
  page->KOF_release();
  return elapsed;
}

// The record size and the three float64 columns must match the x, y, z triples main writes; for n
// = 256 that is 65,536 records of 24 bytes, 1,572,864 bytes. A negative result means there is no
// time to use.
double gnuplot(const std::string &program, const std::string &data, uint32_t n, const std::string &png) {
  const std::string script = "set terminal pngcairo size " + std::to_string(k_width) + "," + std::to_string(k_height) +
                             "; set output '" + png + "'; unset key; set view 65,30; set palette maxcolors 256; splot '" +
                             data + "' binary record=(" + std::to_string(n) + "," + std::to_string(n) +
                             ") format='%float64%float64%float64' using 1:2:3 with pm3d";
  return engine_bench::run_gnuplot(program, script);
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t n = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 256;
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  // Text that is not a number parses as 0 and is refused here too. The upper bound keeps the grid
  // to 16,777,216 doubles, or 128 MiB, and its length within 32 bits.
  if (n < 2 || n > 4096) return 1;
  KOT_set_run_mode(1);
  HK_prepare_drawing();
  RP_start_library(1, 1);
  // mkdtemp writes the final name into this array, so it has to be writable and not a string
  // literal.
  char folder[] = "/tmp/quorvel_surface3d_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string base = folder;
  const std::vector<double> grid = make_grid(n);
  const std::string program = engine_bench::find_gnuplot();
  const std::string data = base + "/grid.bin";
  if (FILE *f = fopen(data.c_str(), "wb")) {
    for (uint32_t r = 0; r < n; r++)
      for (uint32_t c = 0; c < n; c++) {
        const double xyz[3] = {10.0 * c / (n - 1), 10.0 * r / (n - 1), grid[size_t(r) * n + c]};
        fwrite(xyz, sizeof(double), 3, f);
      }
    fclose(f);
  }
  // 1e30 stands for "no time yet"; plot still holding it after the loop is how the report knows
  // gnuplot gave nothing.
  double surface = 1e30, plot = 1e30;
  for (int i = 0; i < runs; i++) {
    surface = std::min(surface, through_surface(grid, n, base + "/surface.png"));
    if (!program.empty()) {
      const double t = gnuplot(program, data, n, base + "/gnuplot.png");
      if (t >= 0) plot = std::min(plot, t);
    }
  }
  printf("%u x %u surface (colour mode 3, 256 colours) rendered to a %dx%d PNG (processor time, best of %d)\n", n, n,
         k_width, k_height, runs);
  printf("  3-D point map      %8.1f ms\n", surface * 1e3);
  if (plot < 1e30)
    printf("  gnuplot pngcairo   %8.1f ms  ratio point map/gnuplot %.3f (goal <= 1.0)\n", plot * 1e3, surface / plot);
  else
    printf("  gnuplot pngcairo: not installed or did not run (Debian gnuplot-nox)\n");
  // rmdir removes only an empty directory, so the files go first. A file that was never made just
  // makes remove fail, which is ignored.
  for (const char *name : {"/surface.png", "/gnuplot.png", "/grid.bin"}) remove((base + name).c_str());
  rmdir(folder);
  return 0;
}
