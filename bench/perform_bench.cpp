// Sending an operation by name beside calling it directly, in the same run:
// the date's seconds since 1970 and a string's length, each by direct call,
// by perform with a selector interned once, and by perform looking the name
// up on every send. Also counts heap allocations made during the sends
// (goal: none) and prints the ratio to the direct call (goal: at most 10x).
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_root.h"
#include "foundation/text/kof_date.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

static std::atomic<uint64_t> g_allocations{0};

void *operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

template <class F>
double nanoseconds_per_call(F call, uint64_t &allocations) {
  constexpr int k_rounds = 5;
  constexpr uint64_t k_calls = 2'000'000;
  double best = 1e30;
  uint64_t before = g_allocations.load();
  for (int round = 0; round < k_rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < k_calls; ++i) call();
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    if (took.count() / k_calls < best) best = took.count() / k_calls;
  }
  allocations = g_allocations.load() - before;
  return best;
}

template <class T>
void keep(const T &value) { asm volatile("" : : "g"(&value) : "memory"); }

void row(const char *name, double direct, double by_selector, uint64_t alloc_selector, double by_name,
         uint64_t alloc_name) {
  std::printf("%-30s direct %7.2f ns | perform %7.2f ns (%5.1fx, %llu allocations) | by name %7.2f ns (%5.1fx, %llu allocations)\n",
              name, direct, by_selector, by_selector / direct, (unsigned long long)alloc_selector, by_name,
              by_name / direct, (unsigned long long)alloc_name);
}

}  // namespace

int main() {
  KOF_Date *date = (new KOF_Date)->KOF_init_with_current_time();
  KOF_Date *volatile date_slot = date;  // no folding of the direct call across iterations
  uint64_t allocations = 0, alloc_selector = 0, alloc_name = 0;
  {
    double direct = nanoseconds_per_call([&] { keep(date_slot->get_KOF_seconds_since_1970()); }, allocations);
    ZQ_Selector selector = KOF_selector_from_name("get_KOF_seconds_since_1970");
    date->KOF_responds_to_selector(selector);  // the class's table is built on first use
    double by_selector = nanoseconds_per_call([&] {
      double seconds;
      date_slot->KOF_perform_selector_with_arguments(selector, "d", nullptr, &seconds);
      keep(seconds);
    }, alloc_selector);
    double by_name = nanoseconds_per_call([&] {
      double seconds;
      date_slot->KOF_perform_selector_with_arguments(KOF_selector_from_name("get_KOF_seconds_since_1970"), "d",
                                                     nullptr, &seconds);
      keep(seconds);
    }, alloc_name);
    row("KOF_Date seconds since 1970", direct, by_selector, alloc_selector, by_name, alloc_name);
  }
  KOF_String *text = (new KOF_String)->KOF_init();
  text->KOF_append_characters_length("seven", 5);
  KOF_String *volatile text_slot = text;
  {
    double direct = nanoseconds_per_call([&] { keep(text_slot->get_KOF_length()); }, allocations);
    ZQ_Selector selector = KOF_selector_from_name("get_KOF_length");
    text->KOF_responds_to_selector(selector);
    double by_selector = nanoseconds_per_call([&] {
      uint32_t length;
      text_slot->KOF_perform_selector_with_arguments(selector, "I", nullptr, &length);
      keep(length);
    }, alloc_selector);
    double by_name = nanoseconds_per_call([&] {
      uint32_t length;
      text_slot->KOF_perform_selector_with_arguments(KOF_selector_from_name("get_KOF_length"), "I", nullptr, &length);
      keep(length);
    }, alloc_name);
    row("KOF_String length (a getter)", direct, by_selector, alloc_selector, by_name, alloc_name);
  }
  text->KOF_release();
  date->KOF_release();
  return 0;
}
