// A layer of lines and rounded rectangles drawn to a PNG file: through the
// layer's draw part (each child through its own draw part) into the
// engine's cairo drawing context, beside a direct cairo program drawing the
// same outlines and paints, measured in the same run. The graphics are made
// and registered before the clock starts. Times are processor time, the
// best of the runs; the goal is within 1.3 times the direct program.
//   build-bench/bench/engine/Quorvel_kinds_bench [count [runs]]
#include <cairo.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/engine/engine_bench_support.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/core/kof_console.h"
#include "toolkit/model/parts/kot_run_mode.h"

namespace {

using engine_bench::cpu_seconds;

// Page size in pixels. The scene maps a data rectangle of this size onto a view rectangle of the
// same size, so item coordinates are used unscaled on both sides.
constexpr int k_width = 1600, k_height = 1200;

// One outline in page units. A line runs from (x, y) to (x + w, y + h), so w and h give its slope
// as well as its extent; a rectangle takes the same two corners.
struct Item {
  bool line;
  double x, y, w, h;
  float r, g, b;
};

// The seed is fixed, so repeated runs with the same count get the same items and their times can
// be compared.
std::vector<Item> make_items(uint32_t count) {
  std::vector<Item> items(count);
  uint32_t seed = 61;
  // A linear congruential step that relies on unsigned wrap-around. The low eight bits are dropped
  // and the remaining 24 divided by 2^24, so the result is at least 0 and always below 1.
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24);
  };
  for (uint32_t i = 0; i < count; ++i) {
    Item &it = items[i];
    // Even indices are lines: five items give three lines and two rectangles.
    it.line = i % 2 == 0;
    // Sizes must be drawn before positions, because the range of x and y depends on them.
    // Reordering these calls also changes the whole scene, as they share one sequence.
    it.w = 10 + next() * 60;
    it.h = 10 + next() * 60;
    // Scaling by the room left over keeps the item on the page: with w = 40 and a draw of 0.5, x
    // is 780 and the right edge 820.
    it.x = next() * (k_width - it.w);
    it.y = next() * (k_height - it.h);
    it.r = float(next());
    it.g = float(next());
    it.b = float(next());
  }
  return items;
}

// The rounded outline the rectangle kind builds: radius a quarter of the
// smaller side (normalised 0.5).
void rounded_path(cairo_t *cr, const Item &it) {
  const double x1 = it.x, y1 = it.y, x2 = it.x + it.w, y2 = it.y + it.h;
  // A 60 by 20 item gets radius 5. Sides are at least 10, so two radii take up half of the shorter
  // side and the corner arcs never meet.
  const double r = 0.25 * std::min(it.w, it.h);
  cairo_new_path(cr);
  // The outline starts where the top right corner begins and runs with increasing angles. Each arc
  // starts at the current point, so no extra joining segment appears, and closing the path
  // supplies the top edge.
  cairo_move_to(cr, x2 - r, y1);
  cairo_arc(cr, x2 - r, y1 + r, r, -M_PI / 2, 0);
  cairo_line_to(cr, x2, y2 - r);
  cairo_arc(cr, x2 - r, y2 - r, r, 0, M_PI / 2);
  cairo_line_to(cr, x1 + r, y2);
  cairo_arc(cr, x1 + r, y2 - r, r, M_PI / 2, M_PI);
  cairo_line_to(cr, x1, y1 + r);
  cairo_arc(cr, x1 + r, y1 + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// The time covers creating the surface, drawing, encoding the PNG and freeing everything, to match
// what engine() counts. Both totals contain the PNG work, so the ratio compares whole jobs and not
// drawing alone.
double direct_cairo(const std::vector<Item> &items, const char *png) {
  const double start = cpu_seconds();
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
  cairo_t *cr = cairo_create(surface);
  cairo_set_line_width(cr, 1);
  for (const Item &it : items) {
    if (it.line) {
      cairo_new_path(cr);
      cairo_move_to(cr, it.x, it.y);
      cairo_line_to(cr, it.x + it.w, it.y + it.h);
      cairo_set_source_rgba(cr, it.r, it.g, it.b, 1);
      cairo_stroke(cr);
      continue;
    }
    rounded_path(cr, it);
    cairo_set_source_rgba(cr, it.r, it.g, it.b, 1);
    // Keeps the path for the stroke that follows; a plain fill would clear it and no outline would
    // be drawn. Stroking second leaves the inner half of the line on top of the fill.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_stroke(cr);
  }
  cairo_surface_write_to_png(surface, png);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return cpu_seconds() - start;
}

// Owns the mapping, the layer and the content index for the length of the program. One scene
// serves all the runs, so building it is never part of a measured time.
struct Layer_Scene {
  HK_Page_Point_Mapping *mapping = (new HK_Page_Point_Mapping)->KOF_init();
  HK_Layer *layer = nullptr;
  HK_Layer_Content_Index *index = nullptr;

  explicit Layer_Scene(const std::vector<Item> &items) {
    mapping->HK_set_data_rect({{0, 0}, {double(k_width), double(k_height)}});
    mapping->HK_set_view_rect({{0, 0}, {double(k_width), double(k_height)}});
    // Called once both rectangles are in place, since the maps are derived from them.
    mapping->HK_update_maps();
    KOT_set_run_mode(0);  // drawn as a page renderer would: no edit parts
    layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    static_cast<HK_Layer_Draw *>(layer->draw_part)->HK_add_subcoordinate(mapping);
    index = (new HK_Layer_Content_Index)->init_HK_with_graphic(layer);
    for (const Item &it : items) {
      // The class record picks the kind to make; the unchecked casts below depend on this same
      // test of it.line.
      HK_Class_Information *record = it.line ? HK_Line::HK_class_information() : HK_Rectangle::HK_class_information();
      KOT_Graphic_Master *g = record->HK_new_graphic_with_parent(layer);
      auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
      // Children share the scene's single mapping, the one the layer was given as well.
      draw->coordinate_mapping = mapping;
      if (it.line) {
        g->source_part->HK_set_frame(KOT_Rectangle{{it.x, it.y}, {it.x + it.w, it.y + it.h}});
        draw->attributes->stroke_color->color = KOT_Color_Record{0, it.r, it.g, it.b, 1, 0, 0, -1};
      } else {
        auto *source = static_cast<HK_Rectangle_Source *>(g->source_part);
        source->maintains_normal_form = 1;
        // Half of the largest possible radius, which is half the smaller side: for 60 by 20 that
        // is 0.5 * 10 = 5, the value rounded_path computes.
        source->corner_radius = 0.5;
        source->radius_is_normalized = 1;
        source->HK_set_frame(KOT_Rectangle{{it.x, it.y}, {it.x + it.w, it.y + it.h}});
        draw->attributes->fill_mode = HK_FILL_WINDING;
        draw->attributes->fill_color->color = KOT_Color_Record{0, it.r, it.g, it.b, 1, 0, 0, -1};
      }
      // Comes after the frame, radius and colours are set, so the draw part picks up their final
      // values. engine() does not pull the children itself.
      g->draw_part->HK_pull_source_data();
      index->HK_register_graphic(g);  // the layer's list takes the reference over
    }
  }
  // The index was initialised with the layer, so it goes first, and the mapping that the draw
  // parts point at goes last. Children are not released here because their references were handed
  // over at registration.
  ~Layer_Scene() {
    index->KOF_release();
    layer->KOF_release();
    mapping->KOF_release();
  }
};

double engine(Layer_Scene &scene, const char *png) {
  const double start = cpu_seconds();
  {
    // The inner block ends the surface's life before the clock is read, so its teardown is counted
    // as it is in direct_cairo.
    engine_bench::Drawing_Surface drawing(k_width, k_height);
    drawing.context()->culling = 0;
    scene.layer->draw_part->HK_draw_in_context(drawing.context());
    drawing.write_png(png);
  }
  return cpu_seconds() - start;
}

}  // namespace

int main(int argc, char **argv) {
  // Text that is not a number parses as 0; both programs then still create a surface and write an
  // empty picture.
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
  // At least one run, so the starting values of 1e30 are always replaced.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  const std::vector<Item> items = make_items(count);
  Layer_Scene scene(items);
  double best_direct = 1e30, best_engine = 1e30;
  for (int run = 0; run < runs; ++run) {
    // The two programs alternate within each run, so a slow spell of the machine tends to touch
    // both and not just one.
    best_direct = std::min(best_direct, direct_cairo(items, "kinds_direct.png"));
    best_engine = std::min(best_engine, engine(scene, "kinds_engine.png"));
  }
  std::printf("%u lines and rounded rectangles in a layer, best of %d runs (processor time)\n", count, runs);
  std::printf("  direct cairo       %8.3f s\n", best_direct);
  // Below 1 means the engine was faster; 1.2 s against 1.0 s prints 1.20 x.
  std::printf("  layer draw part    %8.3f s  (%.2f x, goal 1.3 x)\n", best_engine, best_engine / best_direct);
  return 0;
}
