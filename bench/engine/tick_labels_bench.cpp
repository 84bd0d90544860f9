// Tick-label texts for a million tick values (first tick + i × increment)
// written the way the number tick-label formatter writes them (the
// foundation's number formatter in its general conversion, its text copied
// into a working wide string), beside snprintf with "%g" on the same values
// into a byte buffer, measured in the same run. Times are the best of the
// runs; the goal is within 1.5 times snprintf.
//   build-bench/bench/engine/Quorvel_tick_labels_bench [count [runs]]
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_number_formatter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

template <class F>
double tick_labels_best(int runs, F block) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    block();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s < best) best = s;
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const double first = -250.0, increment = 0.25;
  ZQ_Ref<KOF_Number_Formatter> formatter((new KOF_Number_Formatter)->KOF_init_with_value_kind(2));
  formatter->zero_threshold = increment;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_with_capacity(64));
  size_t engine_characters = 0, printf_characters = 0;
  const double engine = tick_labels_best(runs, [&] {
    engine_characters = 0;
    for (long i = 0; i < count; ++i) {
      formatter->KOF_format_value(first + i * increment);
      text->length = 0;
      text->KOF_widestring_append_array(formatter->get_KOF_result_text());
      engine_characters += text->length;
    }
  });
  char buffer[64];
  const double peer = tick_labels_best(runs, [&] {
    printf_characters = 0;
    for (long i = 0; i < count; ++i)
      printf_characters += static_cast<size_t>(std::snprintf(buffer, sizeof buffer, "%g", first + i * increment));
  });
  std::printf("tick labels: %ld values, formatter %.3f s (%zu characters), snprintf %%g %.3f s (%zu characters), "
              "ratio %.2f (goal 1.5)\n",
              count, engine, engine_characters, peer, printf_characters, engine / peer);
  return 0;
}
