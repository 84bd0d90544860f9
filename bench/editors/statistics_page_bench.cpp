// The "Stats" page of the function inspector refreshed on a function of
// 1,000,000 points (counts, extremes, mean, median, deviation, m, b, r and
// the bins) beside datamash (Debian package) computing count, mean,
// median, sstdev and ppearson of the same two columns from a file, in the
// same run. Prints both times (best of the runs) and their ratio; the goal
// is at most 1.0x.
//   build-bench/bench/editors/Quorvel_statistics_page_bench [points] [runs]
#include "arrays/families/kog_point_array.h"
#include "editors/datagraphics/hke_statistics_surrogates.h"
#include "engine/kinds/hk_function.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The benchmark fills a function graphic with a noisy straight line, attaches a statistics page to
// it and times repeated control refreshes, then has datamash work on the same points from a file.
// Both sides are measured in wall time through this helper, and the lowest of the runs counts. The
// datamash figure includes starting a shell and reading the text file, while the page works on
// points already in memory.
double bench_seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> function(HK_Function::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *points = static_cast<HK_Function_Source *>(function->source_part)->get_HK_points();
  // The fixed seed gives the same points each time the same build is run, so times can be compared
  // between runs of the program.
  std::mt19937_64 random(7);
  std::normal_distribution<double> noise(0, 3);
  std::vector<KOG_Point> values(count);
  // The points follow y = 0.5 x plus noise of deviation 3, with x going from 0 to 999.999 for
  // 1,000,000 points. The printed slope should therefore be close to 0.5.
  for (uint32_t i = 0; i < count; ++i) values[i] = {double(i) * 0.001, 0.5 * double(i) * 0.001 + noise(random)};
  points->KOG_set_points_count(values.data(), count);

  auto *page = static_cast<HKE_Data_Statistics_Editor_Surrogate *>(
      (new HKE_Point_Statistics_Editor_Surrogate)->KOF_init());
  page->HKE_configure_controls();
  page->HKE_attach_to_graphic_inspector(function.get(), nullptr);
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    page->KOT_update_controls();
    best = std::min(best, bench_seconds_since(start));
  }
  // These getters are read after the timed refreshes, so the line shows what the page computed and
  // lets it be checked against the known line.
  std::printf("%u points: n %u, x mean %.6g, y median %.6g, y sd %.6g, m %.6g, b %.6g, r %.6g\n", count,
              page->get_HKE_number_of_data_values(), page->get_HKE_x_mean(), page->get_HKE_y_median(),
              page->get_HKE_y_standard_deviation(), page->get_HKE_trend_slope(), page->get_HKE_trend_intercept(),
              page->get_HKE_trend_r());

  char folder[] = "/tmp/hke_statistics_bench_XXXXXX";
  const bool have_folder = mkdtemp(folder) != nullptr;
  const std::string data = std::string(folder) + "/points.tsv";
  // A negative peer means there is no datamash time. It becomes 1e30 only once the data file is
  // written, and a failing command sets it back to -1, which also ends the loop.
  double peer = -1;
  if (have_folder && access("/usr/bin/datamash", X_OK) == 0) {
    if (FILE *out = std::fopen(data.c_str(), "w")) {
      // Seventeen significant digits bring a double back exactly, so datamash reads the same
      // values the page holds.
      for (const KOG_Point &p : values) std::fprintf(out, "%.17g\t%.17g\n", p.x, p.y);
      std::fclose(out);
      const std::string command = "/usr/bin/datamash count 1 mean 1 median 1 sstdev 1 mean 2 median 2 sstdev 2 "
                                  "ppearson 1:2 < " + data + " > " + std::string(folder) + "/result.txt";
      peer = 1e30;
      for (int run = 0; run < runs && peer > 0; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) peer = -1;
        else peer = std::min(peer, bench_seconds_since(start));
      }
    }
  }
  if (peer > 0)
    std::printf("  %-30s %8.4f s   %-34s %8.4f s   ratio %5.2fx  (goal <= 1.0x)\n", "Stats page refresh", best,
                "datamash count/mean/median/sstdev/ppearson", peer, best / peer);
  else
    std::printf("  %-30s %8.4f s   (datamash not run: /usr/bin/datamash missing)\n", "Stats page refresh", best);
  if (have_folder) {
    std::remove(data.c_str());
    std::remove((std::string(folder) + "/result.txt").c_str());
    rmdir(folder);
  }
  page->KOF_release();
  return 0;
}
