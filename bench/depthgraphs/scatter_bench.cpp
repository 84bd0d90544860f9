// A 3-D scatter of 100,000 points in a perspective graph: the points
// projected and depth-ordered, the line through them stroked and a marker
// drawn at every point, the page rendered into an 800 x 600 PNG; beside
// gnuplot's pngcairo terminal drawing the same binary data with
// "splot ... with linespoints" at that size, measured in the same run
// (gnuplot's time includes reading the data file and starting the
// process). Times are processor time, the best of the runs.
//   build-bench/bench/depthgraphs/Quorvel_scatter3d_bench [points [runs]]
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
#include "depthgraphs/graph/rp_depth_scatter.h"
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

constexpr int k_width = 800, k_height = 600;

std::vector<KOG_Point3D> make_cloud(uint32_t count) {
  std::vector<KOG_Point3D> points(count);
  for (uint32_t i = 0; i < count; i++) {
    const double t = double(i) / count;
    points[i] = {5 + 4 * std::cos(t * 300) * std::sin(t * 7), 5 + 4 * std::sin(t * 300) * std::sin(t * 7), 10 * t};
  }
  return points;
}

double through_scatter(const std::vector<KOG_Point3D> &cloud, const std::string &png) {
  auto *page = (new HK_Page_Point_Mapping)->KOF_init();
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
  auto *scatter = static_cast<KOT_Graphic_Master *>(RP_Scatter3D_Edit::RP_new_graphic_of_kind_variant_in_graph(
      RP_Scatter3D::KOF_class_record(), 0, graph->data_foreground_layer));
  auto *source = static_cast<RP_Scatter3D_Source *>(scatter->source_part);
  auto *draw = static_cast<RP_Scatter3D_Draw *>(scatter->draw_part);
  draw->attributes->stroke_mode = 2;
  scatter->edit_part->set_KOT_does_draw_through_edit_part(0);
  const double start = cpu_seconds();
  source->points->KOG_set_point3ds_count_capacity(cloud.data(), uint32_t(cloud.size()), uint32_t(cloud.size()));
  source->HK_update_geometry();
  draw->HK_pull_source_data();
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
  auto *context = (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, k_width, k_height);
  context->builds_image_caches = 0;
  draw->HK_draw_in_context(context);
  context->KOF_release();
  cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  const double elapsed = cpu_seconds() - start;
  scatter->KOF_release();
  graph->KOF_release();
  root->KOF_release();
  view->KOF_release();
  page->KOF_release();
  return elapsed;
}

double gnuplot(const std::string &program, const std::string &data, const std::string &png) {
  const std::string script = "set terminal pngcairo size " + std::to_string(k_width) + "," +
                             std::to_string(k_height) + "; set output '" + png +
                             "'; unset key; set view 65,30; splot '" + data +
                             "' binary format='%float64%float64%float64' with linespoints lw 0.1 pt 7 ps 0.3";
  return engine_bench::run_gnuplot(program, script);
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  if (count < 2) return 1;
  KOT_set_run_mode(1);
  HK_prepare_drawing();
  RP_start_library(1, 1);
  char folder[] = "/tmp/quorvel_scatter3d_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string base = folder;
  const std::vector<KOG_Point3D> cloud = make_cloud(count);
  const std::string program = engine_bench::find_gnuplot();
  const std::string data = base + "/cloud.bin";
  if (FILE *f = fopen(data.c_str(), "wb")) {
    fwrite(cloud.data(), sizeof(KOG_Point3D), cloud.size(), f);
    fclose(f);
  }
  double scatter = 1e30, plot = 1e30;
  for (int i = 0; i < runs; i++) {
    scatter = std::min(scatter, through_scatter(cloud, base + "/scatter.png"));
    if (!program.empty()) {
      const double t = gnuplot(program, data, base + "/gnuplot.png");
      if (t >= 0) plot = std::min(plot, t);
    }
  }
  printf("3-D scatter of %u points (line and markers) rendered to a %dx%d PNG (processor time, best of %d)\n", count,
         k_width, k_height, runs);
  printf("  3-D scatter        %8.1f ms\n", scatter * 1e3);
  if (plot < 1e30)
    printf("  gnuplot pngcairo   %8.1f ms  ratio scatter/gnuplot %.3f (goal <= 1.0)\n", plot * 1e3, scatter / plot);
  else
    printf("  gnuplot pngcairo: not installed or did not run (Debian gnuplot-nox)\n");
  for (const char *name : {"/scatter.png", "/gnuplot.png", "/cloud.bin"}) remove((base + name).c_str());
  rmdir(folder);
  return 0;
}
