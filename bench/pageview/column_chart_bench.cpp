// A column chart of 10,000 values sent as one chart request
// ("chart_type=4", title and axis titles, 800 x 600) to the running program
// over loopback and answered as a PNG, beside gnuplot's pngcairo terminal
// drawing the same values "with boxes" with axes and title, measured in the
// same run (best of 3 each, the request timed from connect to the last
// reply byte; goal: at most 1.0 times gnuplot).
//   build-bench/bench/Quorvel_column_chart_bench
// The program runs in a run root of the bench's own on a free port, its
// direct body limit raised for the request. gnuplot comes from Debian's
// gnuplot-nox (scripts/install-bench-deps.sh).
#include "program_chart_bench.h"

#include <cmath>
#include <fstream>
#include <string>

namespace {

constexpr int k_values = 10000;

int column_value(int i) {
  const double t = 2 * 3.14159265358979323846 * i / k_values;
  return int(std::lround(500 + 300 * std::sin(3 * t) + 100 * std::cos(17 * t)));
}

}  // namespace

int main() {
  const std::string root = program_chart_bench::make_run_root("/tmp/zq_column_chart_bench_XXXXXX");
  if (root.empty()) return 1;

  // The request body and gnuplot's data file and script.
  std::string body = "1&d&chart&1&800,600&chart_type=4&string_encoding_type=1&title=Ten+thousand+values"
                     "&x_title=Sample&y_title=Value&data_values=";
  std::ofstream data(root + "/values.dat");
  for (int i = 0; i < k_values; ++i) {
    if (i) body += '+';
    body += std::to_string(column_value(i));
    data << i + 1 << ' ' << column_value(i) << '\n';
  }
  data.close();
  body += '\n';
  const std::string request = program_chart_bench::direct_request(body);
  std::ofstream script(root + "/values.gp");
  script << "set terminal pngcairo size 800,600\nset output '" << root << "/gnuplot.png'\n"
         << "set title 'Ten thousand values'\nset xlabel 'Sample'\nset ylabel 'Value'\nset grid\nunset key\n"
         << "set style fill solid\nset boxwidth 0.5\n"
         << "plot '" << root << "/values.dat' using 1:2 with boxes lc rgb '#f80004'\n";
  script.close();

  printf("a column chart of %d values as an 800x600 PNG (request %zu bytes)\n", k_values, request.size());
  return program_chart_bench::run(root, request, root + "/values.gp", "column chart");
}
