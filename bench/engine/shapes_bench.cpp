// Ten thousand shapes, circles and wedges drawn to a PNG file: through
// their draw parts into the engine's cairo drawing context, beside a
// direct cairo program drawing the same paths (same surface, colours and
// line width), measured in the same run. The graphics are made before the
// clock starts; the engine's time includes pulling their data. Times are
// processor time, the best of the runs; the goal is within 1.3 times the
// direct program.
//   build-bench/bench/engine/Quorvel_shapes_bench [count [runs]]
#include <cairo.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/engine/engine_bench_support.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_shape.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

namespace {

using engine_bench::cpu_seconds;

constexpr int k_width = 1600, k_height = 1200;

// The position and size give the bounding box in pixels with x, y as its least corner. The angles
// are in radians and only wedges use them, though every item gets a pair.
struct Item {
  int kind;  // 0 shape, 1 circle, 2 wedge
  double x, y, w, h, start, end;
  float r, g, b;
};

// The fixed seed gives the same items for the same count, and both programs draw from this one
// list. Each next() call stands in its own statement, so reordering or adding one changes every
// later value.
std::vector<Item> make_items(uint32_t count) {
  std::vector<Item> items(count);
  uint32_t seed = 2024;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 0 to 2^24 - 1, so the result is at least 0 and always below
    // 1.
    return double(seed >> 8) / double(1u << 24);
  };
  for (uint32_t i = 0; i < count; ++i) {
    Item &it = items[i];
    it.kind = int(i % 3);
    it.w = 10 + next() * 60;
    it.h = 10 + next() * 60;
    // The size must be drawn before the position, which is limited by it: with w = 60, x stays
    // below 1540 and the right edge below 1600.
    it.x = next() * (k_width - it.w);
    it.y = next() * (k_height - it.h);
    it.start = next() * 3;
    it.end = it.start + 0.5 + next() * 2.5;
    it.r = float(next());
    it.g = float(next());
    it.b = float(next());
  }
  return items;
}

// The clock covers creating the surface, drawing, writing the PNG and freeing everything, the same
// span that engine() measures.
double direct_cairo(const std::vector<Item> &items, const char *png) {
  const double start = cpu_seconds();
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
  cairo_t *cr = cairo_create(surface);
  cairo_set_line_width(cr, 1);
  for (const Item &it : items) {
    if (it.kind == 0) {
      cairo_rectangle(cr, it.x, it.y, it.w, it.h);
    } else {
      cairo_save(cr);
      cairo_translate(cr, it.x, it.y);
      cairo_scale(cr, it.w / 100, it.h / 100);
      if (it.kind == 1) {
        // This is where the arc begins at angle 0, so no extra line leads into the circle.
        cairo_move_to(cr, 100, 50);
        cairo_arc(cr, 50, 50, 50, 0, 2 * M_PI);
      } else {
        // Starting at the centre makes cairo_arc add a straight line out to the arc's start, and
        // closing the path adds the line back, which gives the wedge its two straight sides.
        cairo_move_to(cr, 50, 50);
        cairo_arc(cr, 50, 50, 50, it.start, it.end);
      }
      cairo_close_path(cr);
      cairo_restore(cr);
    }
    cairo_set_source_rgba(cr, it.r, it.g, it.b, 1);
    // The path is kept for the outline. The stroke then clears it, so the next item starts with an
    // empty path.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_stroke(cr);
  }
  cairo_surface_write_to_png(surface, png);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return cpu_seconds() - start;
}

// Holds a reference to each graphic and to the mapping that all their draw parts point at. The
// destructor releases the graphics first, while the mapping is still there. Pass a scene by
// reference, since a copy would release the same objects again.
struct Engine_Scene {
  HK_Page_Point_Mapping *mapping = (new HK_Page_Point_Mapping)->KOF_init();
  std::vector<KOT_Graphic_Master *> graphics;
  explicit Engine_Scene(const std::vector<Item> &items) {
    // The data and view rectangles are equal, so item coordinates correspond to pixels without
    // scaling. Both are set before the maps are updated from them.
    mapping->HK_set_data_rect({{0, 0}, {double(k_width), double(k_height)}});
    mapping->HK_set_view_rect({{0, 0}, {double(k_width), double(k_height)}});
    mapping->HK_update_maps();
    KOT_set_run_mode(0);  // drawn as a page renderer would: no edit parts
    for (const Item &it : items) {
      // Circles and wedges share one class; a wedge differs only in the closure and angles set
      // further down.
      HK_Class_Information *record =
          it.kind == 0 ? HK_Shape::HK_class_information() : HK_Circle::HK_class_information();
      KOT_Graphic_Master *g = record->HK_new_graphic_with_widget(nullptr);
      auto *source = static_cast<HK_Shape_Source *>(g->source_part);
      auto *draw = static_cast<HK_Shape_Draw *>(g->draw_part);
      draw->coordinate_mapping = mapping;
      source->geometry_kind = HK_GEOMETRY_AFFINE;
      // The frame is given as two opposite corners, not as a corner and a size.
      source->HK_set_frame(KOT_Rectangle{{it.x, it.y}, {it.x + it.w, it.y + it.h}});
      if (it.kind == 2) {
        // This unchecked cast holds because kind 2 was created from the circle's class record
        // above.
        auto *circle = static_cast<HK_Circle_Source *>(source);
        circle->arc_closure = HK_ARC_WEDGE;
        circle->start_angle = it.start;
        circle->end_angle = it.end;
      }
      draw->attributes->fill_mode = HK_FILL_WINDING;
      draw->attributes->fill_color->color = KOT_Color_Record{0, it.r, it.g, it.b, 1, 0, 0, -1};
      graphics.push_back(g);
    }
  }
  ~Engine_Scene() {
    for (KOT_Graphic_Master *g : graphics) g->KOF_release();
    mapping->KOF_release();
  }
};

double engine(Engine_Scene &scene, const char *png) {
  // The inner block destroys the drawing surface before the clock is read again, so its teardown
  // is counted, as it is in direct_cairo.
  const double start = cpu_seconds();
  {
    engine_bench::Drawing_Surface drawing(k_width, k_height);
    for (KOT_Graphic_Master *g : scene.graphics) {
      // Data is pulled first, then the view frame is updated, then the part draws. This is
      // repeated for every graphic in each run, and following the item order makes overlaps stack
      // as in the direct program.
      g->draw_part->HK_pull_source_data();
      static_cast<HK_Graphic_Draw *>(g->draw_part)->HK_update_view_frame();
      g->draw_part->HK_draw_in_context(drawing.context());
    }
    drawing.write_png(png);
  }
  return cpu_seconds() - start;
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 10000;
  // At least one run is made, even when the argument is 0 or not a number, so the best times never
  // stay at 1e30.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
  const std::vector<Item> items = make_items(count);
  Engine_Scene scene(items);
  double best_direct = 1e30, best_engine = 1e30;
  // The two programs alternate, so a change in machine load during the benchmark tends to touch
  // both. Each run overwrites the same two PNG files in the current directory.
  for (int run = 0; run < runs; ++run) {
    best_direct = std::min(best_direct, direct_cairo(items, "shapes_direct.png"));
    best_engine = std::min(best_engine, engine(scene, "shapes_engine.png"));
  }
  std::printf("%u shapes, circles and wedges, best of %d runs (processor time)\n", count, runs);
  std::printf("  direct cairo   %8.3f s\n", best_direct);
  std::printf("  draw parts     %8.3f s  (%.2f x, goal 1.3 x)\n", best_engine, best_engine / best_direct);
  return 0;
}
