#include "foundation/base/kof_memory_pages.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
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

// Given back: only the whole pages inside the range leave memory (and read
// as zero after); a page the range only partly covers keeps its bytes.
TEST(MemoryPages, GivesBackOnlyTheWholePagesInsideTheRange) {
  struct Case {
    int start_pages, start_bytes, length_pages, length_bytes;
    std::vector<bool> resident;
  } cases[] = {
      {0, 0, 0, 0, {true, true, true, true}},
      {0, 0, 1, -1, {true, true, true, true}},
      {0, 1, 3, -2, {true, false, true, true}},
      {0, 0, 4, 0, {false, false, false, false}},
      {1, 5, 3, -5, {true, true, false, false}},
  };
  for (const Case &c : cases) {
    Fresh_Pages fresh;
    ASSERT_NE(fresh.base, MAP_FAILED);
    for (size_t i = 0; i < 4 * fresh.page; ++i) fresh.base[i] = char(i % 251 + 1);
    size_t start = c.start_pages * fresh.page + c.start_bytes;
    size_t length = c.length_pages * fresh.page + c.length_bytes;
    KOF_release_pages(fresh.base + start, length);
    EXPECT_EQ(fresh.resident(), c.resident) << "start " << start << " length " << length;
    for (size_t i = 0; i < 4 * fresh.page; ++i) {
      char expected = c.resident[i / fresh.page] ? char(i % 251 + 1) : 0;
      ASSERT_EQ(fresh.base[i], expected) << "start " << start << " length " << length << " byte " << i;
    }
  }
  KOF_release_pages(nullptr, 100);
}

}  // namespace memory_pages_test

namespace memory_pages_blocks_test {

// The huge page size when the system gives huge pages to memory that asks
// for them, else 0.
size_t huge_page_size() {
  std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string mode;
  std::getline(enabled, mode);
  if (mode.find("[always]") == std::string::npos && mode.find("[madvise]") == std::string::npos) return 0;
  std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
  size_t bytes = 0;
  size >> bytes;
  return bytes == (size_t(2) << 20) ? bytes : 0;
}

// The mapping that holds `address`: its end, whether it is advised for
// huge pages, and the huge pages in it.
struct Mapping {
  uintptr_t end = 0;
  bool huge = false;
  long huge_kib = 0;
};

Mapping mapping_of(const void *address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  uintptr_t a = reinterpret_cast<uintptr_t>(address);
  bool inside = false;
  Mapping found;
  while (std::getline(smaps, line)) {
    unsigned long low, high;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &low, &high) == 2 && line.find(' ') < 40 &&
        line.find(':') > line.find(' ')) {
      inside = a >= low && a < high;
      if (inside) found.end = high;
    } else if (inside && line.rfind("AnonHugePages:", 0) == 0) {
      found.huge_kib = std::atol(line.c_str() + 14);
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      found.huge = (line + " ").find(" hg ") != std::string::npos;
    }
  }
  return found;
}

// Blocks of every size keep what is written into them through a growth,
// and the memory around them keeps its bytes (a block that reached past
// its end would have wiped them, or the allocator's records).
TEST(MemoryPagesBlocks, BlocksHoldTheirBytesAndLeaveTheirNeighboursAlone) {
  const size_t huge = size_t(2) << 20;
  for (size_t length : {size_t(0), size_t(1), size_t(3 * 4096 + 5), huge - 1, huge, 2 * huge + 100}) {
    std::vector<char *> neighbours;
    for (int i = 0; i < 64; ++i) {
      neighbours.push_back(static_cast<char *>(std::malloc(4000)));
      std::memset(neighbours.back(), 'a' + i % 26, 4000);
    }
    char *block = static_cast<char *>(KOF_allocate_for_writing(length));
    ASSERT_NE(block, nullptr) << length;
    for (size_t i = 0; i < length; ++i) block[i] = char(i * 13);
    char *after = static_cast<char *>(std::malloc(4000));
    std::memset(after, 'z', 4000);
    block = static_cast<char *>(std::realloc(block, length + 5000));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < length; ++i) ASSERT_EQ(block[i], char(i * 13)) << length << " at " << i;
    KOF_finish_writing(block, length + 5000);  // any block may be handed in
    std::free(block);
    for (int i = 0; i < 64; ++i) {
      for (int j = 0; j < 4000; j += 97) ASSERT_EQ(neighbours[i][j], 'a' + i % 26) << length;
      std::free(neighbours[i]);
    }
    for (int j = 0; j < 4000; ++j) ASSERT_EQ(after[j], 'z');
    std::free(after);
  }
}

// A block of huge pages starts on one, and its whole huge pages lie in a
// single mapping advised for them, however the memory was used before (a
// huge page needs one mapping over its whole span).
TEST(MemoryPagesBlocks, LargeBlocksLieInOneMappingAdvisedForHugePages) {
  size_t huge = huge_page_size();
  if (!huge) GTEST_SKIP() << "no huge pages on request here";
  // What the allocator holds from earlier large blocks of this process
  // changes what the kernel has given: a process of its own.
  ZQ_run_in_fresh_process([&] {
    for (size_t length : {huge, 3 * huge + 4096}) {
      for (int round = 0; round < 3; ++round) {  // the second and third reuse the memory of the first
        char *block = static_cast<char *>(KOF_allocate_for_writing(length));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % huge, 0u) << length;
        // The huge pages' mapping ends where they do: the rest of the block
        // is not advised, and nothing past the block is touched.
        Mapping m = mapping_of(block);
        uintptr_t end = reinterpret_cast<uintptr_t>(block) + (length & ~(huge - 1));
        if (length % huge)
          EXPECT_EQ(m.end, end) << length << " " << round;
        else
          EXPECT_GE(m.end, end) << length << " " << round;
        EXPECT_TRUE(m.huge) << length << " " << round;
        std::memset(block, 1, length);
        // Once written, the huge pages it got stay and no more are asked for
        // there (the allocator hands the memory out again after the free).
        long got = mapping_of(block).huge_kib;
        KOF_finish_writing(block, length);
        Mapping finished = mapping_of(block);
        EXPECT_FALSE(finished.huge) << length << " " << round;
        EXPECT_EQ(finished.huge_kib, got) << length << " " << round;
        std::free(block);
      }
    }
  });
}

}  // namespace memory_pages_blocks_test
