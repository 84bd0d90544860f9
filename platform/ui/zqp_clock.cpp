/*
 * Reads the system clock or a stored virtual time, chosen by an atomic flag.
 */
#include "platform/ui/zqp_clock.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<bool> is_virtual{false};
std::atomic<double> virtual_now{0.0};
}  // namespace

extern "C" {
double ZQP_clock_now(void) {
  if (is_virtual.load()) return virtual_now.load();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void ZQP_clock_use_virtual_time(double seconds) {
  // Stored before the flag, so a reader that sees virtual time on also sees this value.
  virtual_now.store(seconds);
  is_virtual.store(true);
}

void ZQP_clock_advance(double seconds) {
  double now = virtual_now.load();
  // A failed exchange reloads now, so no concurrent advance is lost.
  while (!virtual_now.compare_exchange_weak(now, now + seconds)) {
  }
}

void ZQP_clock_use_real_time(void) { is_virtual.store(false); }

int ZQP_clock_is_virtual(void) { return is_virtual.load() ? 1 : 0; }
}
