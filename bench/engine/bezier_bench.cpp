// A closed spline of 100,000 cubic Bezier nodes, filled and stroked into a
// 1000x1000 PNG through the spline kind's draw part and the engine's cairo
// drawing context, beside rsvg-convert (Debian librsvg2-bin) rendering an
// SVG path of the same segments to a PNG of the same size, measured in the
// same run. Times are processor time (the machine may be shared; the
// peer's is its child process's user and system time and includes reading
// the SVG), the best of the runs.
//   build-bench/bench/engine/Quorvel_bezier_bench [nodes [runs]]
#include <cairo.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "arrays/families/kog_bezier_segment_array.h"
#include "bench/engine/engine_bench_support.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

namespace {

using engine_bench::cpu_seconds;

constexpr int k_size = 1000;

// A wavy closed outline around the centre; the last node repeats the first.
std::vector<KOG_Bezier_Segment> make_nodes(uint32_t count) {
  std::vector<KOG_Bezier_Segment> nodes(count);
  const double c = k_size / 2.0;
  for (uint32_t i = 0; i < count; ++i) {
    const double t = 2 * M_PI * i / (count - 1);
    const double r = k_size * (0.35 + 0.05 * std::sin(t * 60));
    const KOG_Point p{c + r * std::cos(t), c + r * std::sin(t)};
    const double step = 2 * M_PI * r / (count - 1) / 3;
    const KOG_Point d{-std::sin(t) * step, std::cos(t) * step};
    nodes[i] = {{p.x - d.x, p.y - d.y}, p, {p.x + d.x, p.y + d.y}};
  }
  nodes.back() = nodes.front();
  return nodes;
}

double through_engine(HK_Cubic_Bezier *spline, const std::string &png) {
  const double start = cpu_seconds();
  engine_bench::Drawing_Surface surface(k_size, k_size);
  spline->draw_part->HK_draw_in_context(surface.context());
  surface.write_png(png.c_str());
  return cpu_seconds() - start;
}

std::string svg_of(const std::vector<KOG_Bezier_Segment> &nodes) {
  std::string path = "M" + std::to_string(nodes[0].second.x) + " " + std::to_string(nodes[0].second.y);
  for (size_t i = 1; i < nodes.size(); ++i) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "C%.3f %.3f %.3f %.3f %.3f %.3f", nodes[i - 1].third.x, nodes[i - 1].third.y,
                  nodes[i].first.x, nodes[i].first.y, nodes[i].second.x, nodes[i].second.y);
    path += buffer;
  }
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(k_size) + "' height='" +
         std::to_string(k_size) + "'><rect width='100%' height='100%' fill='white'/><path d='" + path +
         "Z' fill='#8cbff2' stroke='#1a1a4d' stroke-width='1' stroke-miterlimit='20'/></svg>";
}

// The child's processor time, or -1 when it did not run or failed.
double run_child(const std::vector<std::string> &arguments) {
  std::vector<char *> argv;
  for (const std::string &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? std::max(3u, uint32_t(std::strtoul(argv[1], nullptr, 10))) : 100000;
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  char folder[] = "/tmp/quorvel_bezier_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string base = folder;
  const std::vector<KOG_Bezier_Segment> nodes = make_nodes(count);

  KOT_set_run_mode(0);
  ZQ_Ref<HK_Cubic_Bezier> spline(
      static_cast<HK_Cubic_Bezier *>(HK_Cubic_Bezier::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
  auto *source = static_cast<HK_Cubic_Bezier_Source *>(spline->source_part);
  source->get_HK_bezier_nodes()->KOG_set_bezier_segments_count(nodes.data(), count);
  source->HK_update_geometry();
  auto *draw = static_cast<HK_Cubic_Bezier_Draw *>(spline->draw_part);
  HK_Graphic_Attributes *a = draw->attributes;
  a->fill_mode = HK_FILL_WINDING;
  a->stroke_mode = 1;
  a->line_width = 1;
  a->fill_color->color = KOT_Color_Record{0, 0.55f, 0.75f, 0.95f, 1, 0, 0, -1};
  a->stroke_color->color = KOT_Color_Record{0, 0.1f, 0.1f, 0.3f, 1, 0, 0, -1};
  draw->HK_pull_source_data();

  const std::string svg = base + "/spline.svg";
  if (FILE *f = fopen(svg.c_str(), "w")) {
    const std::string text = svg_of(nodes);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  double engine = 1e30, peer = 1e30;
  bool peer_ran = false;
  for (int i = 0; i < runs; ++i) {
    engine = std::min(engine, through_engine(spline.get(), base + "/engine.png"));
    const double t = run_child({"rsvg-convert", "-w", std::to_string(k_size), "-h", std::to_string(k_size), "-o",
                                base + "/rsvg.png", svg});
    if (t >= 0) peer = std::min(peer, t), peer_ran = true;
  }
  printf("closed spline of %u nodes, filled and stroked, to a %dx%d PNG (processor time, best of %d)\n", count, k_size,
         k_size, runs);
  printf("  engine spline   %8.1f ms\n", engine * 1e3);
  if (peer_ran) {
    printf("  rsvg-convert    %8.1f ms\n", peer * 1e3);
    printf("  ratio engine/rsvg-convert %.3f (goal <= 1.0)\n", engine / peer);
  } else {
    printf("  rsvg-convert: not installed (Debian librsvg2-bin) or failed, no reference\n");
  }
  for (const char *name : {"/engine.png", "/rsvg.png", "/spline.svg"}) remove((base + name).c_str());
  rmdir(folder);
  return 0;
}
