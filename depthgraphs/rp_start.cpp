#include "depthgraphs/rp_start.h"

#include <atomic>

namespace {
std::atomic<uint32_t> rp_library_starts{0};
}

extern "C" void RP_start_library(uint32_t code, uint32_t) {
  if (code == 1) rp_library_starts++;
}

extern "C" uint32_t RP_start_library_count(void) { return rp_library_starts; }
