// A function curve of a million points drawn to a 1000 x 700 PNG: through
// the function kind (its source's geometry, its draw part mapping the
// points through a linear mapping, pixel-filtered from 32768 points on,
// and stroking them through the engine's cairo context), beside a direct
// cairo program that maps and strokes every point of the same data with
// the same line, measured in the same run; gnuplot's pngcairo terminal
// plotting the same data is a second reference when gnuplot is installed
// (Debian gnuplot-nox; its time includes reading the data file and
// starting the process). Times are processor time, the best of the runs.
//   build-bench/bench/engine/Quorvel_function_bench [points [runs [noise]]]
// (defaults 1000000, 4 and a noise of 0.02 of the value range)
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "bench/engine/engine_bench_support.h"
#include "engine/kinds/hk_function.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

namespace {

using engine_bench::cpu_seconds;

constexpr int k_width = 1000, k_height = 700;
constexpr double k_x_max = 100, k_y_min = -1.5, k_y_max = 1.5;

// A noisy wave: y = sin(x) plus noise of the given share of the range.
std::vector<KOG_Point> make_points(uint32_t count, double noise) {
  std::vector<KOG_Point> points(count);
  uint32_t seed = 12345;
  for (uint32_t i = 0; i < count; i++) {
    seed = seed * 1664525u + 1013904223u;
    const double x = k_x_max * i / (count - 1);
    const double n = double(seed >> 8) / double(1u << 24) - 0.5;
    points[i] = {x, std::sin(x * 0.4) + n * noise * (k_y_max - k_y_min)};
  }
  return points;
}

// The view point of a data point, as the linear mapping puts it (y up,
// the surface flipped).
KOG_Float_Point view_of(const KOG_Point &p) {
  return {float(p.x * k_width / k_x_max), float((p.y - k_y_min) * k_height / (k_y_max - k_y_min))};
}

void white_page(cairo_t *cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_matrix_t flip;
  cairo_matrix_init(&flip, 1, 0, 0, -1, 0, k_height);
  cairo_set_matrix(cr, &flip);
}

double direct_cairo(const std::vector<KOG_Point> &points, const std::string &png) {
  const double start = cpu_seconds();
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
  cairo_t *cr = cairo_create(surface);
  white_page(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 20);
  cairo_set_source_rgb(cr, 0, 0, 0.8);
  cairo_set_line_width(cr, 1);
  const KOG_Float_Point first = view_of(points[0]);
  cairo_move_to(cr, first.x, first.y);
  for (size_t i = 1; i < points.size(); i++) {
    const KOG_Float_Point p = view_of(points[i]);
    cairo_line_to(cr, p.x, p.y);
  }
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  return cpu_seconds() - start;
}

// The function graphic is made once, as a document holds it; each run
// updates its geometry, pulls its view points and draws it.
struct Function_Page {
  // The page: one page point a device pixel.
  HK_Page_Point_Mapping *page = static_cast<HK_Page_Point_Mapping *>((new HK_Page_Point_Mapping)->KOF_init());
  HK_Linear_Mapping *mapping = static_cast<HK_Linear_Mapping *>((new HK_Linear_Mapping)->KOF_init());
  KOT_Graphic_Master *graphic = nullptr;

  explicit Function_Page(const std::vector<KOG_Point> &points) {
    page->HK_set_data_rect({{0, 0}, {double(k_width), double(k_height)}});
    page->HK_set_view_rect({{0, 0}, {double(k_width), double(k_height)}});
    page->HK_update_maps();
    mapping->set_HK_device_mapping(page);
    mapping->set_HK_page_point_mapping(page);
    mapping->HK_set_data_rect({{0, k_y_min}, {k_x_max, k_y_max}});
    mapping->HK_set_view_rect({{0, 0}, {double(k_width), double(k_height)}});
    mapping->HK_update_maps();
    graphic = HK_Function::HK_class_information()->HK_new_graphic_with_widget(nullptr);
    auto *draw = static_cast<HK_Function_Draw *>(graphic->draw_part);
    draw->coordinate_mapping = mapping;
    if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
    KOT_Color_Value *blue = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0.8f, 1);
    if (draw->attributes) {
      draw->attributes->line_width = 1;
      if (draw->attributes->stroke_color) draw->attributes->stroke_color->KOF_release();
      draw->attributes->stroke_color = blue;
    } else {
      blue->KOF_release();
    }
    auto *source = static_cast<HK_Function_Source *>(graphic->source_part);
    source->points->KOG_set_points_count(points.data(), uint32_t(points.size()));
  }
  ~Function_Page() {
    graphic->KOF_release();
    mapping->KOF_release();
    page->KOF_release();
  }

  double draw(const std::string &png) {
    const double start = cpu_seconds();
    engine_bench::Drawing_Surface page(k_width, k_height);
    white_page(page.context()->get_HK_cg_context());
    page.context()->HK_reset_graphics_state();
    page.context()->culling = 0;
    graphic->source_part->HK_update_geometry();
    graphic->draw_part->HK_pull_source_data();
    graphic->draw_part->HK_draw_in_context(page.context());
    page.write_png(png.c_str());
    return cpu_seconds() - start;
  }
};

double gnuplot(const std::string &program, const std::string &data, const std::string &png) {
  const std::string script = "set terminal pngcairo size " + std::to_string(k_width) + "," +
                             std::to_string(k_height) + "; set output '" + png +
                             "'; unset key; unset border; unset tics; set margins 0,0,0,0; "
                             "set xrange [0:" + std::to_string(k_x_max) + "]; set yrange [" +
                             std::to_string(k_y_min) + ":" + std::to_string(k_y_max) + "]; plot '" + data +
                             "' binary format='%float64%float64' with lines lc rgb '#0000cc' lw 1";
  return engine_bench::run_gnuplot(program, script);
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
  if (count < 2) return 1;
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 4;
  const double noise = argc > 3 ? std::atof(argv[3]) : 0.02;
  char folder[] = "/tmp/quorvel_function_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string base = folder;
  KOT_set_run_mode(1);
  const std::vector<KOG_Point> points = make_points(count, noise);
  Function_Page page(points);

  // Interleaved, each going first every other run.
  double direct = 1e30, function = 1e30;
  for (int i = 0; i < runs; i++) {
    if (i % 2 == 0) function = std::min(function, page.draw(base + "/function.png"));
    direct = std::min(direct, direct_cairo(points, base + "/cairo.png"));
    if (i % 2 == 1) function = std::min(function, page.draw(base + "/function.png"));
  }
  const uint32_t drawn = static_cast<HK_Function_Draw *>(page.graphic->draw_part)->view_points->count;
  printf("function curve of %u points (%u drawn after filtering) to a %dx%d PNG (processor time, best of %d)\n",
         count, drawn, k_width, k_height, runs);
  printf("  function kind   %8.1f ms\n", function * 1e3);
  printf("  direct cairo    %8.1f ms\n", direct * 1e3);
  printf("  ratio function/cairo %.3f (goal <= 0.5)\n", function / direct);

  const std::string program = engine_bench::find_gnuplot();
  if (program.empty()) {
    printf("  gnuplot pngcairo: not installed (Debian gnuplot-nox), no second reference\n");
  } else {
    const std::string data = base + "/points.bin";
    if (FILE *f = fopen(data.c_str(), "wb")) {
      fwrite(points.data(), sizeof(KOG_Point), points.size(), f);
      fclose(f);
      const double plot = gnuplot(program, data, base + "/gnuplot.png");
      if (plot >= 0)
        printf("  gnuplot pngcairo %8.1f ms  ratio function/gnuplot %.3f\n", plot * 1e3, function / plot);
      else
        printf("  gnuplot pngcairo: did not run\n");
      remove(data.c_str());
    }
  }
  for (const char *name : {"/function.png", "/cairo.png", "/gnuplot.png"}) remove((base + name).c_str());
  rmdir(folder);
  return 0;
}
