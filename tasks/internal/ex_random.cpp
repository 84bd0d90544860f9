/*
 * Hands out one fixed-seed pseudo-random sequence, shared by all threads under a mutex.
 */
#include "tasks/internal/ex_random.h"

#include <mutex>
#include <random>

uint32_t ex_random() {
  static std::mutex mutex;
  static std::minstd_rand engine(20240101u);
  std::lock_guard<std::mutex> lock(mutex);
  return uint32_t(engine() & 0x7FFFFFFFu);
}
