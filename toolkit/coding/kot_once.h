// One-time set-up flags of the toolkit's classes. Each class set-up owns
// one named flag shared by its set-up entry and its lazy path; the work
// runs once under the flag's lock, and the count of runs can be read by
// name (for the start-up's checks).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

struct KOT_Once {
  explicit KOT_Once(const char *setup_name) : name(setup_name) { registry().push_back(this); }
  const char *name;
  std::once_flag flag;
  std::atomic<uint32_t> runs{0};

  // Every flag made so far (flags live for the process).
  static std::vector<KOT_Once *> &registry() {
    static std::vector<KOT_Once *> *all = new std::vector<KOT_Once *>;
    return *all;
  }
  static KOT_Once *named(const char *wanted) {
    for (KOT_Once *once : registry())
      if (std::strcmp(once->name, wanted) == 0) return once;
    return nullptr;
  }
};

// Runs `work` the first time only.
template <class F>
void KOT_run_once(KOT_Once &once, F &&work) {
  std::call_once(once.flag, [&] {
    once.runs.fetch_add(1);
    work();
  });
}
