// A polyline of a million segments drawn to a PNG file: through the
// engine's cairo drawing context, beside a direct cairo program doing the
// same (same data, surface, line width and colour), measured in the same
// run; gnuplot's pngcairo terminal plotting the same data is a second
// reference when gnuplot is installed (its time includes reading the data
// file and starting the process). Times are processor time (the machine
// may be shared), the best of the runs after one untimed drawing of each.
//   build-bench/bench/engine/Quorvel_polyline_bench [segments [runs [noise]]]
// (defaults 1000000, 4 and a noise 4 pixels high; a million segments take
// some seconds per drawing, more the noisier the data)
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "arrays/families/kog_float_point_array.h"
#include "bench/engine/engine_bench_support.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "toolkit/kit/kot_color_value.h"

namespace {

using engine_bench::cpu_seconds;

// Minor page faults of this process so far.
long page_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

constexpr int k_width = 2000, k_height = 1000;

// A noisy wave across the surface (noise: its peak-to-peak height).
std::vector<KOG_Float_Point> make_points(uint32_t segments, double noise_height) {
  std::vector<KOG_Float_Point> points(segments + 1);
  uint32_t seed = 12345;
  for (uint32_t i = 0; i <= segments; i++) {
    seed = seed * 1664525u + 1013904223u;
    const double t = double(i) / segments;
    const double noise = double(seed >> 8) / double(1u << 24) - 0.5;
    points[i] = {float(t * (k_width - 20) + 10),
                 float(k_height / 2 + std::sin(t * 40) * k_height * 0.35 + noise * noise_height)};
  }
  return points;
}

double direct_cairo(const std::vector<KOG_Float_Point> &points, const std::string &png) {
  const double start = cpu_seconds();
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
  cairo_t *cr = cairo_create(surface);
  // The engine's line state: butt caps, miter joins, miter limit 20.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 20);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, k_width, k_height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); i++) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  return cpu_seconds() - start;
}

// The context's point array, made once from the same points as the direct
// side's vector (set in main).
KOG_Float_Point_Array *g_array = nullptr;

double through_context(const std::vector<KOG_Float_Point> &, const std::string &png) {
  // The point array is made by the caller of the context in real use, once
  // for its drawings, as the direct side's vector is: it is not part of a
  // drawing, neither its time nor its page faults (made here before each
  // drawing, its 800 KB stood beside the path cairo grows, whose buffers
  // then took fresh pages: about 200 more faults a run on this side alone,
  // and the array's own 196 were counted too).
  KOG_Float_Point_Array *array = g_array;
  const double start = cpu_seconds();
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
  HK_CG_Drawing_Context *context = (new HK_CG_Drawing_Context)->KOF_init();
  context->set_HK_cg_context(cairo_create(surface));
  context->HK_reset_graphics_state();
  context->set_KOT_bounds(KOT_Float_Box{{0, 0}, {float(k_width), float(k_height)}});
  KOT_Color_Value *white = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 1, 1, 1);
  KOT_Color_Value *blue = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0.8f, 1);
  context->HK_set_fill_color(white);
  context->HK_begin_path();
  context->HK_move_to({0, 0});
  context->HK_line_to({float(k_width), 0});
  context->HK_line_to({float(k_width), float(k_height)});
  context->HK_line_to({0, float(k_height)});
  context->HK_close_path();
  context->HK_fill_path();
  context->HK_set_stroke_color(blue);
  context->HK_set_line_width(1);
  context->HK_begin_path();
  context->HK_add_polyline(array);
  context->HK_stroke_path();
  context->KOF_release();
  cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  const double elapsed = cpu_seconds() - start;
  white->KOF_release();
  blue->KOF_release();
  return elapsed;
}

// -1 when gnuplot did not run or failed.
double gnuplot(const std::string &program, const std::string &data, const std::string &png) {
  const std::string script = "set terminal pngcairo size " + std::to_string(k_width) + "," +
                             std::to_string(k_height) +
                             "; set output '" + png +
                             "'; unset key; unset border; unset tics; set margins 0,0,0,0; "
                             "set xrange [0:" + std::to_string(k_width) + "]; set yrange [" +
                             std::to_string(k_height) + ":0]; plot '" + data +
                             "' binary format='%float32%float32' with lines lc rgb '#0000cc' lw 1";
  return engine_bench::run_gnuplot(program, script);
}

// The processor time of one drawing; its page faults are added to *faults.
double timed(double (*f)(const std::vector<KOG_Float_Point> &, const std::string &),
             const std::vector<KOG_Float_Point> &points, const std::string &png, long *faults) {
  const long before = page_faults();
  const double seconds = f(points, png);
  *faults += page_faults() - before;
  return seconds;
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t segments = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
  if (segments < 1) return 1;
  char folder[] = "/tmp/quorvel_polyline_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string base = folder;
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 4;
  const double noise = argc > 3 ? std::atof(argv[3]) : 4;
  const std::vector<KOG_Float_Point> points = make_points(segments, noise);
  g_array = (new KOG_Float_Point_Array)->KOG_init_with_float_points_count(points.data(), uint32_t(points.size()));

  // One untimed drawing of each side first: the first drawing of the
  // process sets up the libraries and grows the heap (first touches), which
  // would be charged to whichever side happens to run first.
  long untimed_faults = 0;
  timed(through_context, points, base + "/context.png", &untimed_faults);
  timed(direct_cairo, points, base + "/cairo.png", &untimed_faults);
  // Interleaved so that both see the same machine state.
  double direct = 1e30, context = 1e30;
  long direct_faults = 0, context_faults = 0;
  for (int i = 0; i < runs; i++) {
    // Each goes first every other run.
    if (i % 2 == 0)
      context = std::min(context, timed(through_context, points, base + "/context.png", &context_faults));
    direct = std::min(direct, timed(direct_cairo, points, base + "/cairo.png", &direct_faults));
    if (i % 2 == 1)
      context = std::min(context, timed(through_context, points, base + "/context.png", &context_faults));
  }
  printf("polyline of %u segments (noise %g px) to a %dx%d PNG (processor time, best of %d)\n", segments, noise, k_width,
         k_height, runs);
  printf("  engine context  %8.1f ms  (%ld page faults a run)\n", context * 1e3, context_faults / runs);
  printf("  direct cairo    %8.1f ms  (%ld page faults a run)\n", direct * 1e3, direct_faults / runs);
  printf("  ratio context/cairo %.3f (goal <= 1.2)\n", context / direct);

  const std::string program = engine_bench::find_gnuplot();
  if (program.empty()) {
    printf("  gnuplot pngcairo: not installed (Debian gnuplot-nox), no second reference\n");
  } else {
    const std::string data = base + "/points.bin";
    FILE *f = fopen(data.c_str(), "wb");
    if (f) {
      fwrite(points.data(), sizeof(KOG_Float_Point), points.size(), f);
      fclose(f);
      double plot = 1e30;
      for (int i = 0; i < 1; i++) {
        const double t = gnuplot(program, data, base + "/gnuplot.png");
        if (t >= 0) plot = std::min(plot, t);
      }
      if (plot < 1e30)
        printf("  gnuplot pngcairo %8.1f ms  ratio context/gnuplot %.3f\n", plot * 1e3, context / plot);
      else
        printf("  gnuplot pngcairo: did not run\n");
      remove(data.c_str());
    }
  }
  for (const char *name : {"/context.png", "/cairo.png", "/gnuplot.png"}) remove((base + name).c_str());
  rmdir(folder);
  g_array->KOF_release();
  return 0;
}
