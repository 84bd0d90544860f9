// Shared pieces of the engine's timed programs: the clocks, the best of
// several runs, and an ARGB surface with the engine's cairo context on it.
#pragma once

#include "engine/render/hk_cg_drawing_context.h"

#include <cairo.h>
#include <time.h>

#include <chrono>

namespace engine_bench {

// Processor time of this process: the machine may be shared, and both
// drawings of a pair run on this thread.
inline double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double wall_seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The shortest wall-clock time of `runs` runs of `block`, in seconds.
template <class F>
double best_seconds(int runs, F block) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    block();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s < best) best = s;
  }
  return best;
}

// An ARGB surface of the given size with the engine's cairo drawing context
// on it; write_png flushes the context and writes the surface. Both go when
// the object does.
class Drawing_Surface {
 public:
  Drawing_Surface(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        context_((new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface_, width, height)) {}
  ~Drawing_Surface() {
    if (context_) context_->KOF_release();
    cairo_surface_destroy(surface_);
  }
  Drawing_Surface(const Drawing_Surface &) = delete;
  Drawing_Surface &operator=(const Drawing_Surface &) = delete;

  HK_CG_Drawing_Context *context() const { return context_; }
  void write_png(const char *png) {
    context_->HK_flush();
    cairo_surface_write_to_png(surface_, png);
  }

 private:
  cairo_surface_t *surface_;
  HK_CG_Drawing_Context *context_;
};

}  // namespace engine_bench
