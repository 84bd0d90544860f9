// Shared pieces of the engine's timed programs: the clocks, the best of
// several runs, an ARGB surface with the engine's cairo context on it, and
// gnuplot as an outside reference.
#pragma once

#include "engine/render/hk_cg_drawing_context.h"

#include <cairo.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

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

// The gnuplot program on the PATH, or "".
inline std::string find_gnuplot() {
  const char *path = getenv("PATH");
  std::string paths = path ? path : "/usr/bin";
  size_t at = 0;
  while (at <= paths.size()) {
    size_t end = paths.find(':', at);
    if (end == std::string::npos) end = paths.size();
    std::string candidate = paths.substr(at, end - at) + "/gnuplot";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return "";
}

// Runs gnuplot with the script; its processor time (user and system), or
// -1 when it did not run or failed.
inline double run_gnuplot(const std::string &program, const std::string &script) {
  std::vector<char *> argv = {const_cast<char *>(program.c_str()), const_cast<char *>("-e"),
                              const_cast<char *>(script.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace engine_bench
