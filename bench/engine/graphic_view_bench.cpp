// A page of rectangles and polylines drawn by the graphic view (its display
// layer, the root layer's draw part and each graphic's own) into a
// 2000 x 2000 ARGB surface, beside a direct cairo program drawing the same
// fills and outlines, measured in the same run. The page is made before the
// clock starts. Times are processor time, the best of the runs; the goal is
// within 1.3 times the direct program.
//   build-bench/bench/engine/Quorvel_graphic_view_bench [count [runs]]
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/engine/engine_bench_support.h"
#include "arrays/families/kog_point_array.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/core/kof_console.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_run_mode.h"

namespace {

using engine_bench::cpu_seconds;

constexpr int k_side = 2000;
constexpr uint32_t k_polyline_points = 8;

struct View_Item {
  bool polyline;
  double x, y, w, h;
  float r, g, b;
};

std::vector<View_Item> make_view_items(uint32_t count) {
  std::vector<View_Item> items(count);
  uint32_t seed = 66;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24);
  };
  for (uint32_t i = 0; i < count; ++i) {
    View_Item &it = items[i];
    it.polyline = i % 2 == 1;
    it.w = 10 + next() * 80;
    it.h = 10 + next() * 80;
    it.x = next() * (k_side - it.w);
    it.y = next() * (k_side - it.h);
    it.r = float(next());
    it.g = float(next());
    it.b = float(next());
  }
  return items;
}

// The polyline's points: a zigzag across the item's box.
std::vector<KOG_Point> zigzag(const View_Item &it) {
  std::vector<KOG_Point> points(k_polyline_points);
  for (uint32_t k = 0; k < k_polyline_points; ++k)
    points[k] = KOG_Point{it.x + it.w * k / (k_polyline_points - 1), it.y + (k % 2 ? it.h : 0)};
  return points;
}

double direct_cairo(const std::vector<View_Item> &items, const char *png) {
  const double start = cpu_seconds();
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_side, k_side);
  cairo_t *cr = cairo_create(surface);
  cairo_set_line_width(cr, 1);
  for (const View_Item &it : items) {
    cairo_new_path(cr);
    if (it.polyline) {
      const std::vector<KOG_Point> points = zigzag(it);
      cairo_move_to(cr, points[0].x, points[0].y);
      for (uint32_t k = 1; k < points.size(); ++k) cairo_line_to(cr, points[k].x, points[k].y);
      cairo_set_source_rgba(cr, it.r, it.g, it.b, 1);
      cairo_stroke(cr);
      continue;
    }
    cairo_rectangle(cr, it.x, it.y, it.w, it.h);
    cairo_set_source_rgba(cr, it.r, it.g, it.b, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_stroke(cr);
  }
  cairo_surface_write_to_png(surface, png);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return cpu_seconds() - start;
}

// A graphic view over a view master made as a page renderer makes it: a
// server facility of kind 3, no window, no edit parts.
struct View_Scene {
  KOT_User_Facility *facility =
      static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(3));
  HK_Graphic_View_Master *master = (new HK_Graphic_View_Master)->KOF_init();
  HK_Graphic_View *view =
      static_cast<HK_Graphic_View *>((new HK_Graphic_View)->KOI_init_with_frame({{0, 0}, {k_side, k_side}}));

  explicit View_Scene(const std::vector<View_Item> &items) {
    KOT_set_run_mode(0);
    master->KOT_make_layers();
    view->set_KOT_hosted_layer(master);
    auto *root = static_cast<HK_Layer *>(master->get_KOT_root_layer());
    HK_Page_Point_Mapping *mapping =
        static_cast<HK_Display_Layer *>(master->get_KOT_display_layer())->get_HK_display_mapping();
    for (const View_Item &it : items) {
      HK_Class_Information *record =
          it.polyline ? HK_Polygon::HK_class_information() : HK_Rectangle::HK_class_information();
      KOT_Graphic_Master *g = record->HK_new_graphic_with_parent(root);
      auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
      draw->coordinate_mapping = mapping;
      if (it.polyline) {
        auto *source = static_cast<HK_Polygon_Source *>(g->source_part);
        std::vector<KOG_Point> points = zigzag(it);
        source->get_HK_points()->KOG_set_points_count(points.data(), uint32_t(points.size()));
        source->HK_update_geometry();
        draw->attributes->stroke_color->color = KOT_Color_Record{0, it.r, it.g, it.b, 1, 0, 0, -1};
      } else {
        auto *source = static_cast<HK_Rectangle_Source *>(g->source_part);
        source->maintains_normal_form = 1;
        source->HK_set_frame(KOT_Rectangle{{it.x, it.y}, {it.x + it.w, it.y + it.h}});
        draw->attributes->fill_mode = HK_FILL_WINDING;
        draw->attributes->fill_color->color = KOT_Color_Record{0, it.r, it.g, it.b, 1, 0, 0, -1};
      }
      g->draw_part->HK_pull_source_data();
      root->get_HK_graphic_list()->HK_add_graphic(g);  // the list takes the reference over
    }
    root->HK_rebuild_part_lists_recompute(1);
  }
  // The facility stands for the process until it ends.
  ~View_Scene() {
    view->KOF_release();  // the view adopts the master it hosts and releases it
  }
};

double graphic_view(View_Scene &scene, const char *png) {
  const double start = cpu_seconds();
  {
    engine_bench::Drawing_Surface drawing(k_side, k_side);
    drawing.context()->culling = 0;
    scene.view->HK_draw_using_device(drawing.context());
    drawing.write_png(png);
  }
  return cpu_seconds() - start;
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 10000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  const std::vector<View_Item> items = make_view_items(count);
  View_Scene scene(items);
  double best_direct = 1e30, best_view = 1e30;
  for (int run = 0; run < runs; ++run) {
    best_direct = std::min(best_direct, direct_cairo(items, "graphic_view_direct.png"));
    best_view = std::min(best_view, graphic_view(scene, "graphic_view_engine.png"));
  }
  std::printf("%u rectangles and polylines on a %d x %d page, best of %d runs (processor time)\n", count, k_side,
              k_side, runs);
  std::printf("  direct cairo       %8.3f s\n", best_direct);
  std::printf("  graphic view       %8.3f s  (%.2f x, goal 1.3 x)\n", best_view, best_view / best_direct);
  return 0;
}
