// A helix of a million points projected at the perspective mapping's
// default angles and stroked through the projecting cairo context into an
// 800 x 600 PNG, beside gnuplot's pngcairo terminal drawing the same binary
// data with "splot ... with lines", measured in the same run (gnuplot's
// time includes reading the data file and starting the process). Times are
// processor time, the best of the runs.
//   build-bench/bench/depthgraphs/Quorvel_helix_bench [points [runs]]
// Goal: at most 1.0 times gnuplot.
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "bench/engine/engine_bench_support.h"
#include "depthgraphs/contexts/rp_depth_drawing_context.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "toolkit/kit/kot_color_value.h"

namespace {

using engine_bench::cpu_seconds;

constexpr int k_width = 800, k_height = 600;

std::vector<KOG_Point3D> make_helix(uint32_t count) {
  std::vector<KOG_Point3D> points(count);
  for (uint32_t i = 0; i < count; i++) {
    const double t = double(i) / count;
    points[i] = {std::cos(t * 200), std::sin(t * 200), t};
  }
  return points;
}

double through_context(const std::vector<KOG_Point3D> &helix, const std::string &png) {
  // The data array belongs to the caller in real use.
  auto *data = (new KOG_Point3D_Array)->KOF_init_with_capacity(uint32_t(helix.size()));
  for (const KOG_Point3D &p : helix) KOG_point3d_array_append(data, p);
  const double start = cpu_seconds();
  auto *mapping = (new RP_Perspective_Mapping)->KOF_init();
  mapping->set_RP_data_box(KOG_Box3D{{-1, -1, 0}, {1, 1, 1}});
  mapping->set_RP_model_box(KOG_Box3D{{-300, -300, -300}, {300, 300, 300}});
  mapping->RP_apply_angles(mapping->get_RP_angles());
  auto *plane = (new KOG_Float_Point_Array)->KOF_init_with_capacity(uint32_t(helix.size()));
  mapping->RP_project_points_into(data, plane);
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
  auto *context = static_cast<RP_Perspective_Drawing_Context *>(
      (new RP_Perspective_Drawing_Context)->HK_init_with_surface_width_height(surface, k_width, k_height));
  // The plane lies flat on the page, centred, y upwards.
  context->set_RP_transform(KOG_Affine3D{0, 0, 1, 1, 0, 0, 0, -1, 0, 0, k_width / 2.0, k_height / 2.0});
  context->set_RP_projection_distance(0);
  KOT_Color_Value *blue = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0.8f, 1);
  context->HK_set_stroke_color(blue);
  context->HK_set_line_width(1);
  context->HK_begin_path();
  context->HK_add_polyline(plane);
  context->HK_stroke_path();
  context->KOF_release();
  cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  plane->KOF_release();
  mapping->KOF_release();
  const double elapsed = cpu_seconds() - start;
  blue->KOF_release();
  data->KOF_release();
  return elapsed;
}

double gnuplot(const std::string &program, const std::string &data, const std::string &png) {
  const std::string script = "set terminal pngcairo size " + std::to_string(k_width) + "," +
                             std::to_string(k_height) + "; set output '" + png +
                             "'; unset key; set view 65,30; splot '" + data +
                             "' binary format='%float64%float64%float64' with lines lc rgb '#0000cc' lw 1";
  return engine_bench::run_gnuplot(program, script);
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  if (count < 2) return 1;
  char folder[] = "/tmp/quorvel_helix_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string base = folder;
  const std::vector<KOG_Point3D> helix = make_helix(count);
  const std::string program = engine_bench::find_gnuplot();
  const std::string data = base + "/helix.bin";
  if (FILE *f = fopen(data.c_str(), "wb")) {
    fwrite(helix.data(), sizeof(KOG_Point3D), helix.size(), f);
    fclose(f);
  }
  double context = 1e30, plot = 1e30;
  for (int i = 0; i < runs; i++) {
    context = std::min(context, through_context(helix, base + "/context.png"));
    if (!program.empty()) {
      const double t = gnuplot(program, data, base + "/gnuplot.png");
      if (t >= 0) plot = std::min(plot, t);
    }
  }
  printf("helix of %u points projected and stroked to a %dx%d PNG (processor time, best of %d)\n", count, k_width,
         k_height, runs);
  printf("  projecting context %8.1f ms\n", context * 1e3);
  if (plot < 1e30)
    printf("  gnuplot pngcairo   %8.1f ms  ratio context/gnuplot %.3f (goal <= 1.0)\n", plot * 1e3, context / plot);
  else
    printf("  gnuplot pngcairo: not installed or did not run (Debian gnuplot-nox)\n");
  for (const char *name : {"/context.png", "/gnuplot.png", "/helix.bin"}) remove((base + name).c_str());
  rmdir(folder);
  return 0;
}
