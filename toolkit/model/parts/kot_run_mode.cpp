/*
 * Keeps two independent process-wide settings in atomics, stored as given without a range check;
 * relaxed ordering means that setting one does not publish other memory to the threads that read
 * it.
 */
#include "toolkit/model/parts/kot_run_mode.h"

#include <atomic>

namespace {
std::atomic<int32_t> run_mode{0};
std::atomic<int32_t> control_parts_enabled{0};
}  // namespace

extern "C" {
void KOT_set_run_mode(int32_t mode) { run_mode.store(mode, std::memory_order_relaxed); }
int32_t KOT_run_mode(void) { return run_mode.load(std::memory_order_relaxed); }
void KOT_set_control_parts_enabled(int32_t enabled) {
  control_parts_enabled.store(enabled, std::memory_order_relaxed);
}
int32_t KOT_control_parts_enabled(void) {
  return control_parts_enabled.load(std::memory_order_relaxed);
}
int32_t KOT_control_part_mode(void) { return KOT_control_parts_enabled(); }
}
