#include "foundation/base/kof_memory_pages.h"

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Older kernels name neither the advice nor know it; they answer EINVAL,
// after which no more calls are made.
#ifndef MADV_POPULATE_WRITE
constexpr int k_memory_pages_populate_write = 23;
#else
constexpr int k_memory_pages_populate_write = MADV_POPULATE_WRITE;
#endif

std::atomic<bool> memory_pages_unsupported{false};

}  // namespace

extern "C" void KOF_prefault_for_writing(void *start, size_t length) {
  if (!start || length == 0 || memory_pages_unsupported.load(std::memory_order_relaxed)) return;
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
  uintptr_t begin = uintptr_t(start);
  if (length > UINTPTR_MAX - begin) return;
  uintptr_t first = (begin + page - 1) & ~(page - 1);
  uintptr_t end = (begin + length) & ~(page - 1);
  if (end <= first) return;
  if (madvise(reinterpret_cast<void *>(first), end - first, k_memory_pages_populate_write) != 0 &&
      errno == EINVAL)
    memory_pages_unsupported.store(true, std::memory_order_relaxed);
}
