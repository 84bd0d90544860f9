#include "foundation/base/kof_memory_pages.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// How the system hands out huge pages: their size (0 when it hands out
// none: not configured, or turned off) and whether memory must ask for
// them (else all memory gets them where they fit).
struct Memory_Pages_Huge {
  size_t size = 0;
  bool on_request = false;
};

const Memory_Pages_Huge &memory_pages_huge() {
  static const Memory_Pages_Huge huge = [] {
    Memory_Pages_Huge h;
    char mode[128] = {};
    if (FILE *f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r")) {
      if (!std::fgets(mode, sizeof mode, f)) mode[0] = 0;
      std::fclose(f);
    }
    h.on_request = std::strstr(mode, "[madvise]") != nullptr;
    if (!h.on_request && !std::strstr(mode, "[always]")) return h;
    unsigned long bytes = 0;
    if (FILE *f = std::fopen("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", "r")) {
      if (std::fscanf(f, "%lu", &bytes) != 1) bytes = 0;
      std::fclose(f);
    }
    // A power of two no larger than a block worth the trouble (systems
    // with 64 KiB base pages have 512 MiB ones).
    if (bytes >= 2 * size_t(sysconf(_SC_PAGESIZE)) && bytes <= (size_t(32) << 20) && !(bytes & (bytes - 1)))
      h.size = size_t(bytes);
    return h;
  }();
  return huge;
}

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

extern "C" void *KOF_allocate_for_writing(size_t length) {
  const Memory_Pages_Huge &huge = memory_pages_huge();
  if (!huge.size || length < huge.size) return std::malloc(length ? length : 1);
  void *block = nullptr;
  if (posix_memalign(&block, huge.size, length) != 0) return nullptr;
  // The whole huge pages of the block get a mapping of their own, advised
  // for huge pages. Memory the allocator used before is no use for that:
  // some of its pages may still be in place, and the mappings it lies in
  // may have been cut where the heap once ended (a huge page needs one
  // mapping over its whole span, with no small pages in it). The block's
  // bytes are undefined anyway, and the allocator keeps nothing inside it
  // while it is in use. The last part of a block whose length is not a
  // multiple keeps small pages.
  size_t whole = length & ~(huge.size - 1);
  void *fresh = mmap(block, whole, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  if (fresh == MAP_FAILED) {
    // An older system may have taken the old pages away before it failed:
    // the block is left alone for good (the allocator would write into it
    // on its release) and an ordinary one answered.
    return std::malloc(length);
  }
  if (huge.on_request) madvise(block, whole, MADV_HUGEPAGE);
  return block;
}

extern "C" void KOF_finish_writing(void *block, size_t length) {
  const Memory_Pages_Huge &huge = memory_pages_huge();
  if (!block || !huge.size || !huge.on_request || reinterpret_cast<uintptr_t>(block) % huge.size ||
      length < huge.size)
    return;
  // Pages in place stay as they are; memory of the block that is touched
  // from now on (by the block, or by whatever the allocator hands it to
  // once it is freed) takes ordinary pages, as if it had never asked.
  madvise(block, length & ~(huge.size - 1), MADV_NOHUGEPAGE);
}

extern "C" void KOF_release_pages(void *start, size_t length) {
  if (!start || length == 0) return;
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
  uintptr_t begin = uintptr_t(start);
  if (length > UINTPTR_MAX - begin) return;
  uintptr_t first = (begin + page - 1) & ~(page - 1);
  uintptr_t end = (begin + length) & ~(page - 1);
  if (end <= first) return;
  madvise(reinterpret_cast<void *>(first), end - first, MADV_DONTNEED);
}
