// Chart-task text reading and histogram binning, each printed beside a peer
// measured in the same run: reading "x y" rows with the 2-D points reader
// against a plain strtod loop, and binning against a std::vector count loop.
#include "foundation/collections/kof_string.h"
#include "tasks/data/ex_histogram_data.h"
#include "tasks/data/ex_points_data.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Gives the mean time of one round, not the best one, so a slow first round (memory still growing)
// counts in the figure. `rounds` must be above 0.
template <class F>
double seconds(int rounds, F f) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}
// Times come in as seconds and are printed as microseconds. A ratio below 1 means ours took less
// time than the peer: 500 us against 1000 us prints 0.50.
void show(const char *what, double ours, double peer) {
  std::printf("%-28s ours %10.1f us   peer %10.1f us   ratio %.2f\n", what, ours * 1e6, peer * 1e6, ours / peer);
}
}  // namespace

int main() {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += std::to_string(i) + " " + std::to_string(i * 0.5) + "\n";
  auto *points = (new EX_2D_Points_Data)->KOF_init();
  double ours = seconds(10, [&] { points->EX_update_from_c_string_length(text.data(), uint32_t(text.size())); });
  std::vector<double> peer_values;
  double peer = seconds(10, [&] {
    peer_values.clear();
    const char *p = text.c_str();
    char *end;
    // strtod skips blanks and line ends alike, so x and y land in one flat list. When no number is
    // left it sets `end` to `p`, which ends the loop.
    for (;;) {
      double v = std::strtod(p, &end);
      if (end == p) break;
      peer_values.push_back(v);
      p = end;
    }
  });
  show("2-D text, 100k rows", ours, peer);

  std::vector<double> values(1000000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = std::sin(double(i)) * 100;
  auto *h = (new EX_Histogram_Data)->KOF_init();
  h->EX_set_values(values.data(), uint32_t(values.size()));
  ours = seconds(10, [&] { h->EX_update_from_dependent_variables(); });
  std::vector<uint32_t> counts;
  peer = seconds(10, [&] {
    // Zeroed in each round, or the counts would add up over the ten rounds. Bins are 20 wide from
    // -100: a value of 35 gives floor(135 / 20) = 6.
    counts.assign(11, 0);
    for (double v : values) {
      double i = std::floor((v + 100) / 20);
      if (i >= 0 && i < 11) ++counts[size_t(i)];
    }
  });
  show("histogram, 1M values", ours, peer);
  points->KOF_release();
  h->KOF_release();
  return 0;
}
