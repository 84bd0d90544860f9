/*
 * Runs the work of each set-up through the caller's once flag and counts the runs in one
 * process-wide atomic counter.
 */
#include "script/core/kom_class_setup.h"

#include <atomic>

namespace {
std::atomic<uint32_t> g_setups{0};
}

void KOM_class_setup_once(uint32_t mode, std::once_flag &flag, void (*work)()) {
  if (mode != 1) return;
  std::call_once(flag, [work]() {
    // Counted even when there is no work to run, as with the mark-only set-ups that pass null.
    g_setups.fetch_add(1, std::memory_order_relaxed);
    if (work) work();
  });
}

uint32_t KOM_class_setups_performed() { return g_setups.load(std::memory_order_relaxed); }
