#include "foundation/base/kof_memory_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace memory_pages_test {

// Four fresh pages, and which of them are resident.
struct Fresh_Pages {
  size_t page = size_t(sysconf(_SC_PAGESIZE));
  char *base = static_cast<char *>(
      mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ~Fresh_Pages() { munmap(base, 4 * page); }
  std::vector<bool> resident() const {
    unsigned char v[4] = {};
    mincore(base, 4 * page, v);
    return {bool(v[0] & 1), bool(v[1] & 1), bool(v[2] & 1), bool(v[3] & 1)};
  }
};

// Only the whole pages inside the range are made ready, with their bytes
// (here zero) as they were; pages the range only partly covers stay out.
TEST(MemoryPages, MakesReadyOnlyTheWholePagesInsideTheRange) {
  struct Case {
    int start_pages, start_bytes, length_pages, length_bytes;
    std::vector<bool> resident;
  } cases[] = {
      {0, 0, 0, 0, {false, false, false, false}},
      {0, 0, 0, 4, {false, false, false, false}},
      {0, 0, 1, -1, {false, false, false, false}},
      {0, 1, 3, -2, {false, true, false, false}},
      {0, 0, 4, 0, {true, true, true, true}},
      {2, 0, 2, 0, {false, false, true, true}},
      {1, 5, 3, -5, {false, false, true, true}},
  };
  {
    // A kernel older than the bulk advice (Linux 5.14) leaves every page
    // to its first write: nothing to see here.
    Fresh_Pages probe;
    if (madvise(probe.base, probe.page, 23 /* MADV_POPULATE_WRITE */) != 0)
      GTEST_SKIP() << "no bulk page population on this kernel";
  }
  for (const Case &c : cases) {
    Fresh_Pages fresh;
    ASSERT_NE(fresh.base, MAP_FAILED);
    size_t start = c.start_pages * fresh.page + c.start_bytes;
    size_t length = c.length_pages * fresh.page + c.length_bytes;
    KOF_prefault_for_writing(fresh.base + start, length);
    EXPECT_EQ(fresh.resident(), c.resident) << "start " << start << " length " << length;
    for (size_t i = 0; i < 4 * fresh.page; i += 512) ASSERT_EQ(fresh.base[i], 0);
  }
}

// Bytes already written keep their values.
TEST(MemoryPages, KeepsWhatIsWritten) {
  std::vector<char> block(5 * size_t(sysconf(_SC_PAGESIZE)));
  for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 7);
  KOF_prefault_for_writing(block.data() + 3, block.size() - 3);
  KOF_prefault_for_writing(nullptr, 100);
  for (size_t i = 0; i < block.size(); ++i) ASSERT_EQ(block[i], char(i * 7)) << i;
}

}  // namespace memory_pages_test
