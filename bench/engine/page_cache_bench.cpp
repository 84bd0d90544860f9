// 500 graphics rendered into cached images through the page-image cache
// on four workers (each a backstore drawing filled and stroked shapes with
// the engine's cairo drawing context), beside a direct cairo program
// rendering the same drawings into image surfaces on four threads,
// measured in the same run. Times are wall-clock, the best of the runs;
// the goal is within 1.2 times the direct program.
//   build-bench/bench/engine/Quorvel_page_cache_bench [count [runs]]
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/render/hk_cg_drawing_context.h"
#include "foundation/core/zq_ref.h"
#include "platform/dispatch/zqp_dispatch.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_layer_backstore.h"
#include "toolkit/model/view/kot_page_image_cache.h"

namespace {

// Used by both drawing routines, so the two programs always paint the same number of shapes.
constexpr int k_rings = 40;  // shapes per drawing

// One drawing: concentric filled and stroked rectangles over the box.
void bench_draw_direct(cairo_t *c, double x0, double y0, double w, double h) {
  for (int i = 0; i < k_rings; ++i) {
    // With 40 shapes the divisor is 100, so each ring moves in by one hundredth of the smaller
    // side. In a 120 by 90 box the last ring has an inset of 35.1 and still measures 49.8 by 19.8.
    const double inset = i * std::min(w, h) / (2.5 * k_rings);
    cairo_rectangle(c, x0 + inset, y0 + inset, w - 2 * inset, h - 2 * inset);
    // Red cycles through three values and green through five, so a colour pair comes back after 15
    // rings.
    cairo_set_source_rgba(c, (i % 3) / 2.0, (i % 5) / 4.0, 0.5, 1);
    // The path is kept for the black outline that follows.
    cairo_fill_preserve(c);
    cairo_set_source_rgba(c, 0, 0, 0, 1);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  }
}

// Draws the same rings as bench_draw_direct, but through the engine's context. Capturing copies
// the box out of the graphic, and drawing then reads only that copy.
class Bench_Backstore : public KOT_Layer_Backstore {
  ZQ_DECLARE_CLASS(Bench_Backstore)
 public:
  KOT_Rectangle box = {};
  void KOT_capture_graphic() override {
    // Falls back to an empty box at the origin when the edited object is no graphic or has no
    // bounds part.
    auto *m = dynamic_cast<KOT_Graphic_Master *>(edited_object);
    box = m && m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{};
  }
  void KOT_draw_into_cg_context(cairo_t *context) override {
    // Without a cairo drawing context as the prototype there is nothing to draw through, and the
    // image is left untouched.
    auto *c = dynamic_cast<HK_CG_Drawing_Context *>(drawing_context_prototype);
    if (!c) return;
    cairo_matrix_t m;
    // Remembers the transform the context arrives with. It is put back after the state reset, so
    // the rings are placed by it whatever the reset does to the matrix.
    cairo_get_matrix(context, &m);
    // Hands over an additional reference, leaving the caller's own in place.
    c->set_HK_cg_context(cairo_reference(context));
    c->HK_reset_graphics_state();
    cairo_set_matrix(context, &m);
    const double w = box.maximum.x - box.minimum.x, h = box.maximum.y - box.minimum.y;
    const KOT_Color_Record black = {10, 0, 0, 0, 1, 0, 0, -1};
    c->HK_set_stroke_color_value(&black);
    c->HK_set_line_width(1);
    for (int i = 0; i < k_rings; ++i) {
      // The same formula as in bench_draw_direct; the two must change together or the programs no
      // longer draw the same shapes.
      const double inset = i * std::min(w, h) / (2.5 * k_rings);
      const float x0 = float(box.minimum.x + inset), y0 = float(box.minimum.y + inset);
      const float x1 = float(box.maximum.x - inset), y1 = float(box.maximum.y - inset);
      const KOT_Color_Record fill = {10, float((i % 3) / 2.0), float((i % 5) / 4.0), 0.5f, 1, 0, 0, -1};
      c->HK_set_fill_color_value(&fill);
      c->HK_begin_path();
      c->HK_move_to({x0, y0});
      c->HK_line_to({x1, y0});
      c->HK_line_to({x1, y1});
      c->HK_line_to({x0, y1});
      c->HK_close_path();
      // Fills and outlines in one call where the direct program makes two.
      c->HK_fill_and_stroke_path();
    }
    // Detaches the drawing context from a cairo context that belongs to the caller and may not
    // outlive this call.
    c->set_HK_cg_context(nullptr);
  }
};
ZQ_DEFINE_CLASS(Bench_Backstore, KOT_Layer_Backstore, {}, {})

class Bench_Cache : public KOT_Page_Image_Cache {
  ZQ_DECLARE_CLASS(Bench_Cache)
 public:
  // The only thing the subclass changes: it names the backstore class the cache is to use for its
  // graphics.
  ZQ_Class *KOT_backstore_class() override { return Bench_Backstore::KOF_class_record(); }
};
ZQ_DEFINE_CLASS(Bench_Cache, KOT_Page_Image_Cache, {}, {})

double bench_now() {
  // A steady wall clock, because the work is spread over threads; processor time would add the
  // workers together and hide the gain.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The box depends on the index alone, so both programs get the same one without sharing data. For
// i = 23 the size is 160 by 150 and the box runs from (9, 20) to (169, 170).
KOT_Rectangle bench_box(int i) {
  const double w = 120 + (i % 7) * 20, h = 90 + (i % 5) * 20;
  return {{double(i % 10) * 3, double(i % 13) * 2}, {double(i % 10) * 3 + w, double(i % 13) * 2 + h}};
}

}  // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  // Four workers against four direct threads. The pool is declared before the cache and therefore
  // destroyed after it.
  ZQP_Worker_Pool pool(4);
  std::vector<KOT_Graphic_Master *> graphics;
  for (int i = 0; i < count; ++i) {
    auto *m = (new KOT_Graphic_Master)->KOF_init();
    m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m));
    m->bounds_part->bounds.graphic = bench_box(i);
    graphics.push_back(m);
  }
  ZQ_Ref<Bench_Cache> cache(static_cast<Bench_Cache *>((new Bench_Cache)->KOF_init()));
  cache->KOT_use_worker_pool(&pool);
  // One pixel per unit, the resolution at which the direct surfaces are made.
  cache->set_KOT_pixel_density(1);
  ZQ_Ref<HK_CG_Drawing_Context> prototype((new HK_CG_Drawing_Context)->KOF_init());
  cache->set_KOT_drawing_context_prototype(prototype.get());

  double best_cache = 1e30, best_direct = 1e30;
  for (int run = 0; run < runs; ++run) {
    // Drops the images of the run before, outside the measured time, so each run renders anew.
    // After the last run they stay for the count of valid ones.
    for (auto *g : graphics) g->bounds_part->KOT_clear_image_cache();
    double t = bench_now();
    for (auto *g : graphics) cache->KOT_cache_graphic_async(g);
    // The requests above return without waiting for the images, so the time is only complete after
    // this.
    cache->KOT_wait_for_caching();
    best_cache = std::min(best_cache, bench_now() - t);

    t = bench_now();
    // Hands out the drawings: each thread takes the next free index, so none is rendered twice and
    // a quick thread simply takes more. A thread ends when its index reaches count.
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
      threads.emplace_back([&] {
        for (int i = next++; i < count; i = next++) {
          const KOT_Rectangle b = bench_box(i);
          // Rounds outwards to whole pixels so that a fractional box would not be cut; the present
          // boxes are whole numbers and keep their size.
          const double x0 = std::floor(b.minimum.x), y0 = std::floor(b.minimum.y);
          const int w = int(std::ceil(b.maximum.x) - x0), h = int(std::ceil(b.maximum.y) - y0);
          cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
          cairo_t *c = cairo_create(s);
          // Together with the scale, this moves the box to the image's corner and turns y upwards.
          // With x0 = 9, y0 = 20 and h = 150, the point (9, 20) lands at (0, 150) and (9, 170) at
          // (0, 0).
          cairo_translate(c, -x0, y0 + h);
          cairo_scale(c, 1, -1);
          bench_draw_direct(c, b.minimum.x, b.minimum.y, b.maximum.x - b.minimum.x, b.maximum.y - b.minimum.y);
          cairo_destroy(c);
          cairo_surface_flush(s);
          cairo_surface_destroy(s);
        }
      });
    // Joining belongs to the measured time and also keeps the counter alive while the threads
    // still refer to it.
    for (auto &th : threads) th.join();
    best_direct = std::min(best_direct, bench_now() - t);
  }
  int valid = 0;
  // Adds one for each graphic whose image is valid after the last run; a number below the count
  // shows that some were not cached.
  for (auto *g : graphics) valid += g->bounds_part->image_cache_state == KOT_IMAGE_CACHE_VALID;
  std::printf("%d graphics, 4 workers, best of %d runs\n", count, runs);
  std::printf("page-image cache : %8.2f ms (%d valid)\n", best_cache * 1e3, valid);
  std::printf("direct cairo     : %8.2f ms\n", best_direct * 1e3);
  std::printf("ratio            : %8.2f (goal <= 1.2)\n", best_cache / best_direct);
  for (auto *g : graphics) g->KOF_release();
  return 0;
}
