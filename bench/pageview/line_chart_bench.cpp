// Four 50,000-point series sent as one chart request ("chart_type=line",
// title and axis titles, 640 x 480) to the running program over loopback
// and answered as a PNG, beside gnuplot's pngcairo terminal plotting the
// same data from a file with the same colours, titles and size, measured in
// the same run (best of 3 each, the request timed from connect to the last
// reply byte; goal: at most 1.0 times gnuplot).
//   build-bench/bench/Quorvel_line_chart_bench
// The program runs in a run root of the bench's own on a free port, its
// direct body limit raised for the 2 MB request. gnuplot comes from
// Debian's gnuplot-nox (scripts/install-bench-deps.sh).
#include "program_chart_bench.h"

#include <cmath>
#include <fstream>
#include <string>

namespace {

constexpr int k_series = 4;
constexpr int k_points = 50000;
// The chart makers' first four built-in colours, as gnuplot takes them.
const char *const k_colors[k_series] = {"#f80004", "#0026ff", "#00d004", "#e68b00"};

int chart_value(int series, int i) {
  const double t = 2 * 3.14159265358979323846 * i / k_points;
  return int(std::lround(500 + 300 * std::sin(t * (series + 1)) + 100 * series));
}

}  // namespace

int main() {
  const std::string root = program_chart_bench::make_run_root("/tmp/zq_line_chart_bench_XXXXXX");
  if (root.empty()) return 1;

  // The request body and gnuplot's data file and script.
  std::string body = "1&d&chart&1&640,480&chart_type=line&string_encoding_type=1&title=Four+series"
                     "&x_title=Sample&y_title=Value";
  std::ofstream data(root + "/series.dat");
  for (int s = 0; s < k_series; ++s) {
    body += "&data_" + std::to_string(s + 1) + "=";
    for (int i = 0; i < k_points; ++i) {
      if (i) body += '+';
      body += std::to_string(i) + '+' + std::to_string(chart_value(s, i));
    }
  }
  for (int i = 0; i < k_points; ++i) {
    data << i;
    for (int s = 0; s < k_series; ++s) data << ' ' << chart_value(s, i);
    data << '\n';
  }
  data.close();
  body += '\n';
  const std::string request = program_chart_bench::direct_request(body);
  std::ofstream script(root + "/series.gp");
  script << "set terminal pngcairo size 640,480\nset output '" << root << "/gnuplot.png'\n"
         << "set title 'Four series'\nset xlabel 'Sample'\nset ylabel 'Value'\nset grid\nunset key\n"
         << "plot ";
  for (int s = 0; s < k_series; ++s)
    script << (s ? ", " : "") << "'" << root << "/series.dat' using 1:" << s + 2 << " with lines lc rgb '"
           << k_colors[s] << "'";
  script << "\n";
  script.close();

  printf("four %d-point series as a 640x480 PNG chart (request %zu bytes)\n", k_points, request.size());
  return program_chart_bench::run(root, request, root + "/series.gp", "chart");
}
