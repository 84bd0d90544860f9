#include "depthgraphs/rp_start.h"

#include "depthgraphs/contexts/rp_depth_drawing_context.h"
#include "depthgraphs/contexts/rp_depth_hit_test_context.h"
#include "depthgraphs/contexts/rp_depth_vector_output.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<uint32_t> rp_library_starts{0};
std::once_flag rp_setup_once;
}  // namespace

extern "C" void RP_start_library(uint32_t code, uint32_t) {
  if (code != 1) return;
  rp_library_starts++;
  std::call_once(rp_setup_once, [] {
    RP_perspective_mapping_class_setup(1);
    RP_perspective_drawing_context_class_setup(1);
    RP_perspective_hit_test_context_class_setup(1);
    RP_perspective_vector_output_class_setup(1);
  });
}

extern "C" uint32_t RP_start_library_count(void) { return rp_library_starts; }
