// Hot paths of the foundation and the value arrays: single appends, the
// number writers and parsers, sending an operation by name.
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_root.h"
#include "foundation/base/kof_number_text.h"

#include <benchmark/benchmark.h>

#include <cstring>

// Every iteration starts with a new array, so its creation, its growth from empty and its release
// are timed along with the 65536 appends. The values wrap after 255.
static void Append_Bytes_Fast(benchmark::State &state) {
  for (auto _ : state) {
    KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init();
    for (int i = 0; i < state.range(0); ++i) KOF_bytes_append(bytes, uint8_t(i));
    benchmark::DoNotOptimize(bytes->elements);
    bytes->KOF_release();
  }
  // Counting each append as one item makes the report give a rate per append, not per array.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Append_Bytes_Fast)->Arg(1 << 16);

// Appends through the array's member function, where the byte and point benchmarks call free
// functions.
static void Append_Doubles_Virtual(benchmark::State &state) {
  for (auto _ : state) {
    KOF_Double_Array *values = (new KOF_Double_Array)->KOF_init();
    for (int i = 0; i < state.range(0); ++i) values->KOF_double_array_append_element(i * 0.5);
    benchmark::DoNotOptimize(values->elements);
    values->KOF_release();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Append_Doubles_Virtual)->Arg(1 << 16);

static void Append_Points_Fast(benchmark::State &state) {
  for (auto _ : state) {
    KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init();
    for (int i = 0; i < state.range(0); ++i) KOG_point_array_append(points, KOG_Point{double(i), -double(i)});
    // Reading the length into DoNotOptimize keeps the compiler from treating the appended result
    // as unused.
    benchmark::DoNotOptimize(points->get_KOF_length());
    points->KOF_release();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Append_Points_Fast)->Arg(1 << 16);

static void Number_Pretty_Format(benchmark::State &state) {
  char buffer[32];
  double x = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QC_pretty_format_double(buffer, x));
    // The value changes on every pass, 0.1 then 0.40001 and so on, so the writer meets varied
    // digits and magnitudes. Past 1e9 it starts over at 0.1.
    x = x * 1.0001 + 0.3;
    if (x > 1e9) x = 0.1;
  }
}
BENCHMARK(Number_Pretty_Format);

static void Number_Parse_Double(benchmark::State &state) {
  // The text has leading blanks, a sign, a fraction, an exponent and a trailing word, so the
  // number, -12.345678, is neither at the start nor at the end.
  const char *text = "  -12345.678e-3 rest";
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(KOF_double_from_text(text, uint32_t(std::strlen(text)), &value));
  }
}
BENCHMARK(Number_Parse_Double);

static void Perform_By_Name(benchmark::State &state) {
  KOF_String *text = (new KOF_String)->KOF_init();
  // The name is turned into a selector once, before the loop, so the loop times only the sending.
  // The string is never given characters, which leaves the called method little to do.
  ZQ_Selector selector = KOF_selector_from_name("KOF_remove_all_elements");
  for (auto _ : state) text->KOF_perform_selector(selector);
  text->KOF_release();
}
BENCHMARK(Perform_By_Name);
