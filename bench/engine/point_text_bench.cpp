// A million points written as point text and read back through the point
// data text's conversions, beside numpy's savetxt (format "%g") and loadtxt
// on the same points, in the same run (numpy in a python3 child process
// timing itself and handing its times back; Debian python3-numpy). Each row
// prints the project's time, numpy's and their ratio (project / numpy);
// times are the best of the runs; the goal is to be at least as fast as
// numpy.
//   build-bench/bench/engine/Quorvel_point_text_bench [count [runs]]
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "arrays/families/kog_point_array.h"
#include "bench/engine/engine_bench_support.h"
#include "engine/kinds/hk_point_data_text.h"
#include "foundation/collections/kof_string.h"

namespace {

using engine_bench::wall_seconds;

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init_with_capacity(count);
  uint32_t seed = 7;
  for (uint32_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    points->KOG_append_point(KOG_Point{i * 0.001, std::sin(i * 0.01) * 1000 + double(seed >> 20) * 1e-3});
  }
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(16);
  KOG_Point_Array *back = (new KOG_Point_Array)->KOF_init();
  double best_write = 1e30, best_read = 1e30;
  for (int r = 0; r < runs; ++r) {
    double t0 = wall_seconds();
    HK_Point_Data_Text::HK_write_points_to_text_mode(points, text, HK_POINT_TEXT_MODE_PLAIN);
    double t1 = wall_seconds();
    HK_Point_Data_Text::HK_read_text_into_points_mode(text, back, HK_POINT_TEXT_MODE_PLAIN);
    double t2 = wall_seconds();
    best_write = std::min(best_write, t1 - t0);
    best_read = std::min(best_read, t2 - t1);
  }

  // The same points for numpy, as a binary file of doubles.
  char path[] = "/tmp/zq_point_text_benchXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 1;
  FILE *f = fdopen(fd, "wb");
  std::fwrite(points->elements, sizeof(KOG_Point), count, f);
  std::fclose(f);
  const std::string script =
      "import sys, time, io\n"
      "try:\n import numpy as np\nexcept ImportError:\n print('numpy: not installed (python3-numpy)'); sys.exit(0)\n"
      "a = np.fromfile(sys.argv[1], dtype=np.float64).reshape(-1, 2)\n"
      "bw = br = 1e30\n"
      "for _ in range(int(sys.argv[2])):\n"
      " s = io.StringIO(); t0 = time.perf_counter(); np.savetxt(s, a, fmt='%g'); t1 = time.perf_counter()\n"
      " s.seek(0); b = np.loadtxt(s); t2 = time.perf_counter()\n"
      " bw = min(bw, t1 - t0); br = min(br, t2 - t1)\n"
      "print('%.6f %.6f' % (bw, br))\n";
  // Debian's interpreter, where python3-numpy installs.
  const char *python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  const std::string command = std::string(python) + " -c \"$ZQ_SCRIPT\" " + std::string(path) + " " + std::to_string(runs);
  setenv("ZQ_SCRIPT", script.c_str(), 1);
  double numpy_write = 0, numpy_read = 0;
  bool numpy_ran = false;
  int status = 1;
  if (FILE *child = popen(command.c_str(), "r")) {
    char line[256] = {};
    if (std::fgets(line, sizeof line, child)) {
      numpy_ran = std::sscanf(line, "%lf %lf", &numpy_write, &numpy_read) == 2;
      if (!numpy_ran) std::printf("%s", line);  // numpy's own word (not installed)
    }
    status = pclose(child) == 0 ? 0 : 1;
  }
  unlink(path);
  std::printf("point text, %u points (%u read back), best of %d runs:\n", count, back->count, runs);
  auto row = [&](const char *work, double project, const char *peer, double other) {
    if (numpy_ran)
      std::printf("  %-26s %8.3f s   %-16s %8.3f s   ratio %5.2fx  (goal <= 1.0x)\n", work, project, peer, other,
                  other > 0 ? project / other : 0.0);
    else
      std::printf("  %-26s %8.3f s   %-16s (not run)\n", work, project, peer);
  };
  row("write point text", best_write, "numpy savetxt", numpy_write);
  row("read point text", best_read, "numpy loadtxt", numpy_read);
  back->KOF_release();
  text->KOF_release();
  points->KOF_release();
  return status == 0 ? 0 : 1;
}
