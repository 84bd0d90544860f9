// A 500-graphic page redrawn frame after frame while one of its graphics
// is dragged, the page's image cache caching around the dragged graphic
// (focus caching: everything else is drawn from images), beside a direct
// cairo program drawing the same 500 paths each frame, measured in the
// same run. Times are wall-clock per frame, the best of the runs; the goal
// is at most 0.2 times the direct program.
//   build-bench/bench/engine/Quorvel_page_drag_bench [count [frames [runs]]]
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/engine/engine_bench_support.h"
#include "engine/documents/hk_cached_page_renderer.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/core/kof_console.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"

namespace {

using engine_bench::wall_seconds;

// Times two ways of redrawing one scene and prints their ratio. main makes a single item list,
// hands it to direct_frame and to one Drag_Page, and in each run times all the direct frames, then
// all the page frames. Item 0 is the dragged one on both sides, and frame f shifts it by f units,
// so both draw the same positions. The Drag_Page is built once, before any clock starts, and lives
// through all the runs, so its state carries over while the surfaces are made anew.
constexpr int k_width = 612, k_height = 792;

struct Drag_Item {
  double x, y, w, h;
  float r, g, b;
};

// The fixed seed gives the same scene on every start, so results of separate runs can be compared.
// Adding, removing or reordering calls to next() changes every later rectangle.
std::vector<Drag_Item> make_drag_items(uint32_t count) {
  std::vector<Drag_Item> items(count);
  uint32_t seed = 81;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // The unsigned product wraps modulo 2^32; the upper 24 bits over 2^24 give a value in [0, 1).
    // The first call gives seed 1148730748, then 4487229 / 16777216 = 0.267, so the first width is
    // about 26.05.
    return double(seed >> 8) / double(1u << 24);
  };
  for (Drag_Item &it : items) {
    it.w = 10 + next() * 60;
    it.h = 10 + next() * 60;
    // Width and height are drawn first because they limit the position: with w = 26.05, x stays
    // below 585.95 and the undragged rectangle lies within the page.
    it.x = next() * (k_width - it.w);
    it.y = next() * (k_height - it.h);
    it.r = float(next()), it.g = float(next()), it.b = float(next());
  }
  return items;
}

void direct_frame(cairo_t *cr, const std::vector<Drag_Item> &items, double dx) {
  // The context is reused for all frames, so the white paint must come first to erase the last
  // one; otherwise the dragged rectangle would leave a trail.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_width(cr, 1);
  for (size_t i = 0; i < items.size(); ++i) {
    const Drag_Item &it = items[i];
    cairo_new_path(cr);
    cairo_rectangle(cr, it.x + (i == 0 ? dx : 0), it.y, it.w, it.h);
    cairo_set_source_rgba(cr, it.r, it.g, it.b, 1);
    // Keeps the path so that the stroke below can outline the same rectangle; cairo_stroke then
    // clears it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_stroke(cr);
  }
}

// The page as a document window shows it: a graphic view over a view
// master with edit parts (run mode 1), its page caching around the first
// rectangle as a drag does.
struct Drag_Page {
  KOT_User_Facility *facility =
      static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(3));
  HK_Graphic_View_Master *master = (new HK_Graphic_View_Master)->KOF_init();
  HK_Graphic_View *view =
      static_cast<HK_Graphic_View *>((new HK_Graphic_View)->KOI_init_with_frame({{0, 0}, {k_width, k_height}}));
  // In the order of the items, so graphics[0] belongs to items[0], the one that frame() moves.
  std::vector<KOT_Graphic_Master *> graphics;

  explicit Drag_Page(const std::vector<Drag_Item> &items) {
    KOT_set_run_mode(1);
    master->KOT_make_layers();
    master->KOF_retain();  // the view adopts the master it hosts
    view->set_KOT_hosted_layer(master);
    auto *root = static_cast<HK_Layer *>(master->get_KOT_root_layer());
    HK_Page_Point_Mapping *mapping =
        static_cast<HK_Display_Layer *>(master->get_KOT_display_layer())->get_HK_display_mapping();
    for (const Drag_Item &it : items) {
      KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(root);
      auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
      draw->coordinate_mapping = mapping;
      auto *source = static_cast<HK_Rectangle_Source *>(g->source_part);
      source->maintains_normal_form = 1;
      // The frame takes two corners, not an origin and a size: x = 100 and w = 30 become 100 and
      // 130.
      source->HK_set_frame(KOT_Rectangle{{it.x, it.y}, {it.x + it.w, it.y + it.h}});
      draw->attributes->fill_mode = HK_FILL_WINDING;
      draw->attributes->fill_color->color = KOT_Color_Record{0, it.r, it.g, it.b, 1, 0, 0, -1};
      // Comes after the frame and fill are set. frame() repeats this call after each move, since
      // it changes only the source part.
      g->draw_part->HK_pull_source_data();
      root->get_HK_graphic_list()->HK_add_graphic(g);
      graphics.push_back(g);
    }
    root->HK_rebuild_part_lists_recompute(1);
    KOT_Page_Layer *page = master->get_KOT_page_layer();
    // A null cache or one of another class fails the cast and skips this step without an error.
    if (auto *cache = dynamic_cast<HK_Cached_Page_Renderer *>(page->get_KOT_page_image_cache()))
      cache->KOT_setup_cache_bounds_with_backing_scale(1.0);
    page->set_KOT_page_cache_mode(2);
    // Must name the same graphic that frame() moves, and needs the list filled above.
    page->KOT_cache_graphic_with_data(graphics[0], graphics[0]);
  }
  // The view goes first, while the master still has the reference from KOF_init; the constructor's
  // extra retain was the one the view adopted.
  ~Drag_Page() {
    view->KOF_release();
    master->KOF_release();
  }
  // Each comparison adds 0 or 1. main prints the count after the last run; a count of 0 would mean
  // that the page time was not measured with valid images.
  uint32_t cached() const {
    uint32_t n = 0;
    for (KOT_Graphic_Master *g : graphics) n += g->bounds_part->image_cache_state == KOT_IMAGE_CACHE_VALID;
    return n;
  }
  // The offset counts from the item's original place, not from the last frame, so nothing
  // accumulates and each run repeats the same drag.
  void frame(engine_bench::Drawing_Surface &drawing, const Drag_Item &first, double dx) {
    graphics[0]->source_part->HK_set_frame(
        KOT_Rectangle{{first.x + dx, first.y}, {first.x + dx + first.w, first.y + first.h}});
    graphics[0]->draw_part->HK_pull_source_data();
    view->HK_draw_using_device(drawing.context());
  }
};

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 500;
  // At least one frame, because the averages below divide by this number.
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  const std::vector<Drag_Item> items = make_drag_items(count);
  Drag_Page page(items);
  double best_direct = 1e30, best_page = 1e30;
  for (int run = 0; run < runs; ++run) {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
    cairo_t *cr = cairo_create(surface);
    double t = wall_seconds();
    for (int f = 0; f < frames; ++f) direct_frame(cr, items, f);
    best_direct = std::min(best_direct, (wall_seconds() - t) / frames);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    engine_bench::Drawing_Surface drawing(k_width, k_height);
    // The clock starts after the surface is made, as on the direct side, so neither time includes
    // creating its target.
    t = wall_seconds();
    for (int f = 0; f < frames; ++f) page.frame(drawing, items[0], f);
    best_page = std::min(best_page, (wall_seconds() - t) / frames);
  }
  std::printf("%u graphics, one dragged, %d frames, best of %d runs (%u cached images)\n", count, frames, runs,
              page.cached());
  std::printf("page with focus caching : %8.3f ms per frame\n", best_page * 1e3);
  std::printf("direct cairo            : %8.3f ms per frame\n", best_direct * 1e3);
  // A ratio of times, so lower is better: 0.4 ms against 4 ms prints 0.10.
  std::printf("ratio                   : %8.2f (goal <= 0.2)\n", best_page / best_direct);
  return 0;
}
