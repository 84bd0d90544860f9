// Hit-testing points in a layer of rectangles and circles: through the
// layer's edit part (front-most child first, an exact pass then one with
// the tolerance, each child painted into the 11 x 11 hit context after its
// bounds pre-check), beside a direct cairo program asking cairo_in_fill and
// cairo_in_stroke of the same paths, front-most first, measured in the same
// run. Both answer which child is hit; the counts of hits are printed. Times
// are processor time, the best of the runs; the goal is within 2 times the
// direct program.
//   build/bench/engine/Quorvel_layer_hit_bench [children [points [runs]]]
#include <cairo.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/core/kof_console.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

namespace {

// Area over which both the shapes and the test points are scattered, in page units.
constexpr int k_width = 1600, k_height = 1200;

// Processor time of the whole process, summed over its threads and without time spent waiting.
// Only the difference of two readings means anything.
double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// x and y are the corner of the bounding box for circles too, not the centre; a circle has h equal
// to w.
struct Item {
  bool circle;
  double x, y, w, h;
};

// Shared by the shapes and the points: the points continue the sequence where make_items stopped,
// so another number of children also gives other points.
uint32_t bench_seed = 65;
// Steps the generator with unsigned wrap-around and returns the upper 24 bits as a fraction from 0
// up to but not including 1.
double next_random() {
  bench_seed = bench_seed * 1664525u + 1013904223u;
  return double(bench_seed >> 8) / double(1u << 24);
}

std::vector<Item> make_items(uint32_t count) {
  std::vector<Item> items(count);
  for (uint32_t i = 0; i < count; ++i) {
    Item &it = items[i];
    it.circle = i % 2 == 1;
    it.w = 6 + next_random() * 30;
    // A circle copies its width and so uses three random numbers, a rectangle four.
    it.h = it.circle ? it.w : 6 + next_random() * 30;
    // Sizes lie between 6 and 36, and the position is scaled by the room left, so shapes stay
    // inside the area.
    it.x = next_random() * (k_width - it.w);
    it.y = next_random() * (k_height - it.h);
  }
  return items;
}

// The direct program: each child's path asked front-most first.
double direct_cairo(const std::vector<Item> &items, const std::vector<std::pair<double, double>> &points,
                    uint32_t *hits) {
  const double start = cpu_seconds();
  // One pixel is enough: nothing is painted, and cairo's fill and stroke queries ignore the
  // surface's size.
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t *cr = cairo_create(surface);
  // A line of width 1 reaches half a unit beyond the outline, so points that close outside a shape
  // still count as hits.
  cairo_set_line_width(cr, 1);
  *hits = 0;
  for (auto [px, py] : points) {
    // Counts down on an unsigned index: three items are visited as 2, 1, 0, and an empty list
    // skips the loop. The last item is taken as the front-most.
    for (size_t k = items.size(); k-- > 0;) {
      const Item &it = items[k];
      // The queries leave the path in place, so without this the shapes already tried would pile
      // up and be tested again.
      cairo_new_path(cr);
      // Turns the box into centre and radius: x = 10 with w = 20 gives a centre at 20 and a radius
      // of 10.
      if (it.circle) cairo_arc(cr, it.x + it.w / 2, it.y + it.h / 2, it.w / 2, 0, 2 * M_PI);
      else cairo_rectangle(cr, it.x, it.y, it.w, it.h);
      // The stroke is asked only when the fill misses, which spares the dearer test for points
      // inside.
      if (cairo_in_fill(cr, px, py) || cairo_in_stroke(cr, px, py)) {
        ++*hits;
        // The front-most hit decides, so a point under several shapes counts once.
        break;
      }
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return cpu_seconds() - start;
}

// Builds the edited layer once and answers any number of runs from it. A null edit after
// construction means the scene cannot be used for hit-testing.
struct Hit_Scene {
  HK_Page_Point_Mapping *mapping = (new HK_Page_Point_Mapping)->KOF_init();
  HK_Layer *layer = nullptr;
  HK_Layer_Edit *edit = nullptr;

  explicit Hit_Scene(const std::vector<Item> &items) {
    mapping->HK_set_data_rect({{0, 0}, {double(k_width), double(k_height)}});
    mapping->HK_set_view_rect({{0, 0}, {double(k_width), double(k_height)}});
    mapping->HK_update_maps();
    // Has to precede the creation of the layer, whose edit part is read just below.
    KOT_set_run_mode(1);  // edited: every graphic has its edit part
    layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    static_cast<HK_Layer_Draw *>(layer->draw_part)->HK_add_subcoordinate(mapping);
    // Null when the layer has no edit part or one of another type. The constructor then stops
    // early, and the destructor can still release the layer and the mapping.
    edit = dynamic_cast<HK_Layer_Edit *>(layer->edit_part);
    if (!edit) return;
    edit->HK_ensure_edit_helpers();
    // Borrowed from the edit part, hence not released by the scene. The helpers are ensured on the
    // line above before it is asked for.
    auto *index = static_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index());
    for (const Item &it : items) {
      HK_Class_Information *record =
          it.circle ? HK_Circle::HK_class_information() : HK_Rectangle::HK_class_information();
      KOT_Graphic_Master *g = record->HK_new_graphic_with_parent(layer);
      auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
      draw->coordinate_mapping = mapping;
      draw->attributes->fill_mode = HK_FILL_WINDING;
      // The flag is cleared only where an edit part exists.
      if (g->edit_part) g->edit_part->does_draw_through_edit_part = 0;
      g->source_part->HK_set_frame(KOT_Rectangle{{it.x, it.y}, {it.x + it.w, it.y + it.h}});
      // Frame and fill mode are set by now, so the draw part takes over final values.
      draw->HK_pull_source_data();
      // Registered in item order, the same order the direct program reads from the back to find
      // the front-most shape.
      index->HK_register_graphic(g);
    }
    // Done once after the last child instead of after each registration.
    index->HK_rebuild_part_lists();
  }
  ~Hit_Scene() {
    layer->KOF_release();
    mapping->KOF_release();
  }
  // The context is made before the clock starts and released after it is read, so only the tests
  // themselves are timed.
  double run(const std::vector<std::pair<double, double>> &points, uint32_t *hits) {
    HK_Hit_Test_Context *context = (new HK_Hit_Test_Context)->KOF_init();
    const double start = cpu_seconds();
    *hits = 0;
    for (auto [px, py] : points) {
      // One context serves all the points: each begins a new test at its place and then sets the
      // tolerance again, before the layer is asked.
      context->HK_begin_hit_test_in_at(nullptr, KOG_Point{px, py});
      context->set_HK_hit_tolerance(1);
      if (edit->KOT_hit_test(context)) ++*hits;
    }
    const double elapsed = cpu_seconds() - start;
    context->KOF_release();
    return elapsed;
  }
};

}  // namespace

int main(int argc, char **argv) {
  const uint32_t children = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 10000;
  const uint32_t count = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  // Must come before the points are drawn, as both take numbers from the same generator.
  const std::vector<Item> items = make_items(children);
  std::vector<std::pair<double, double>> points(count);
  for (auto &p : points) p = {next_random() * k_width, next_random() * k_height};
  Hit_Scene scene(items);
  // Checked before any run, because run() uses the edit part without a test of its own.
  if (!scene.edit) {
    std::fprintf(stderr, "the layer has no edit part\n");
    return 1;
  }
  double engine = 1e30, direct = 1e30;
  uint32_t engine_hits = 0, direct_hits = 0;
  for (int r = 0; r < runs; ++r) {
    // Each call starts its hit count from zero, so the printed count is that of the last run and
    // not a sum.
    engine = std::min(engine, scene.run(points, &engine_hits));
    direct = std::min(direct, direct_cairo(items, points, &direct_hits));
  }
  std::printf("%u points in %u rectangles and circles\n", count, children);
  std::printf("layer edit part: %.3f s (%u hits)\n", engine, engine_hits);
  // The counts need not agree exactly: the layer is asked with a tolerance of 1, while cairo's
  // margin here is half the line width.
  std::printf("direct cairo:    %.3f s (%u hits)\n", direct, direct_hits);
  std::printf("ratio: %.2f (goal at most 2)\n", engine / direct);
  return 0;
}
