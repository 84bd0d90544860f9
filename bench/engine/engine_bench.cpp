// Timed comparisons for the engine, printed with their ratios:
//  1. A linear mapping maps, and filters, one million data points into view
//     floats. The mapping's peer is a hand-written affine loop over the same
//     array; the filter's peer is a hand-written filtering loop that maps
//     each point and keeps, per column of the tolerance's width, the first,
//     lowest, highest and last point. Target: each within twice its peer.
//  2. The SVG writer strokes and fills a path of one million segments; the
//     peer is cairo's SVG surface writing the same path into memory.
//     Target: at least twice cairo's throughput.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "bench/engine/engine_bench_support.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_string.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t k_points = 1000000;

using engine_bench::best_seconds;

void mapping_bench() {
  HK_Page_Point_Mapping *root = (new HK_Page_Point_Mapping)->KOF_init();
  root->HK_set_data_rect({{0, 0}, {800, 600}});
  root->HK_set_view_rect({{0, 0}, {1600, 1200}});
  root->HK_update_maps();
  HK_Linear_Mapping *m = (new HK_Linear_Mapping)->KOF_init();
  m->set_HK_device_mapping(root);
  m->set_HK_page_point_mapping(root);
  m->HK_set_view_rect({{50, 50}, {750, 550}});
  m->HK_set_data_rect({{0, -1}, {1000, 1}});
  m->HK_update_maps();

  KOG_Point_Array *data = (new KOG_Point_Array)->KOF_init_with_capacity(k_points);
  for (uint32_t i = 0; i < k_points; ++i)
    KOG_point_array_append(data, KOG_Point{i * 0.001, std::sin(i * 0.01) + 0.1 * std::sin(i * 1.7)});
  KOG_Float_Point_Array *view = (new KOG_Float_Point_Array)->KOF_init_with_capacity(k_points);
  std::vector<KOG_Float_Point> hand(k_points);

  const KOT_Affine t = m->data_to_view;
  double loop = best_seconds(5, [&] {
    const KOG_Point *in = data->elements;
    for (uint32_t i = 0; i < k_points; ++i)
      hand[i] = KOG_Float_Point{static_cast<float>(t.a11 * in[i].x + t.tx), static_cast<float>(t.a22 * in[i].y + t.ty)};
  });
  double mapped = best_seconds(5, [&] { m->HK_map_points_to_view_into(data, view); });
  // The filter's peer: one pass, each point mapped, a column of one pixel
  // at a time reduced to its first, lowest, highest and last point.
  std::vector<KOG_Float_Point> hand_kept(k_points);
  uint32_t hand_count = 0;
  double hand_filter = best_seconds(5, [&] {
    const KOG_Point *in = data->elements;
    KOG_Float_Point *out = hand_kept.data();
    uint32_t n = 0;
    KOG_Float_Point first{}, low{}, high{}, last{};
    float column = 0;
    bool open = false;
    auto close_column = [&] {
      out[n++] = first;
      if (low.x < high.x) {
        if (low.x != first.x) out[n++] = low;
        if (high.x != last.x) out[n++] = high;
      } else {
        if (high.x != first.x) out[n++] = high;
        if (low.x != last.x) out[n++] = low;
      }
      if (last.x != first.x) out[n++] = last;
    };
    for (uint32_t i = 0; i < k_points; ++i) {
      const KOG_Float_Point p{static_cast<float>(t.a11 * in[i].x + t.tx), static_cast<float>(t.a22 * in[i].y + t.ty)};
      const float at = std::floor(p.x);
      if (!open || at != column) {
        if (open) close_column();
        column = at;
        first = low = high = last = p;
        open = true;
        continue;
      }
      if (p.y < low.y) low = p;
      if (p.y > high.y) high = p;
      last = p;
    }
    if (open) close_column();
    hand_count = n;
  });
  uint32_t kept = 0;
  double filtered = best_seconds(5, [&] {
    m->HK_map_points_filtered_into_tolerance(data, view, 1);
    kept = view->count;
  });
  std::printf("map 1M points:       Quorvel %8.2f ms   hand affine loop %8.2f ms   ratio %.2f (target <= 2)\n",
              mapped * 1e3, loop * 1e3, mapped / loop);
  std::printf("filter 1M points:    Quorvel %8.2f ms   hand filter loop %8.2f ms   ratio %.2f (target <= 2; kept %u, "
              "hand loop kept %u points)\n",
              filtered * 1e3, hand_filter * 1e3, filtered / hand_filter, kept, hand_count);
  view->KOF_release();
  data->KOF_release();
  m->KOF_release();
  root->KOF_release();
}

cairo_status_t to_string(void *closure, const unsigned char *data, unsigned int length) {
  static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void svg_bench() {
  std::vector<KOG_Float_Point> path(k_points + 1);
  for (uint32_t i = 0; i <= k_points; ++i)
    path[i] = KOG_Float_Point{static_cast<float>(i % 1000) * 0.8f, static_cast<float>(i / 1000) * 0.6f +
                                                                        static_cast<float>(std::sin(i * 0.1))};
  size_t ours_bytes = 0, cairo_bytes = 0;
  double ours = best_seconds(3, [&] {
    HK_Web_Representation_Device *w = (new HK_Web_Representation_Device)->KOF_init();
    w->bounds = {{0, 0}, {800, 600}};
    w->HK_reset_graphics_state();
    w->HK_begin_page();
    w->HK_begin_path();
    w->HK_move_to(path[0]);
    for (uint32_t i = 1; i <= k_points; ++i) w->HK_line_to(path[i]);
    w->HK_fill_and_stroke_path();
    w->HK_end_page();
    ours_bytes = w->get_HK_representation()->length;
    w->KOF_release();
  });
  double peer = best_seconds(3, [&] {
    std::string out;
    cairo_surface_t *surface = cairo_svg_surface_create_for_stream(to_string, &out, 800, 600);
    cairo_t *cr = cairo_create(surface);
    cairo_move_to(cr, path[0].x, path[0].y);
    for (uint32_t i = 1; i <= k_points; ++i) cairo_line_to(cr, path[i].x, path[i].y);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    cairo_bytes = out.size();
  });
  std::printf("SVG 1M segments:     Quorvel %8.2f ms (%zu bytes)   cairo SVG surface %8.2f ms (%zu bytes)\n",
              ours * 1e3, ours_bytes, peer * 1e3, cairo_bytes);
  std::printf("                     throughput ratio (segments/s) %.2f (target >= 2)\n", peer / ours);
}

}  // namespace

int main() {
  mapping_bench();
  svg_bench();
  return 0;
}
