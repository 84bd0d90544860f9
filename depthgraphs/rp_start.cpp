#include "depthgraphs/rp_start.h"

#include "depthgraphs/contexts/rp_depth_drawing_context.h"
#include "depthgraphs/contexts/rp_depth_hit_test_context.h"
#include "depthgraphs/contexts/rp_depth_vector_output.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_polygons.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<uint32_t> rp_library_starts{0};
std::once_flag rp_setup_once;
}  // namespace

extern "C" void RP_start_library(uint32_t code, uint32_t run_mode) {
  if (code != 1) return;
  rp_library_starts++;
  std::call_once(rp_setup_once, [run_mode] {
    RP_perspective_mapping_class_setup(1);
    RP_perspective_drawing_context_class_setup(1);
    RP_perspective_hit_test_context_class_setup(1);
    RP_perspective_vector_output_class_setup(1);
    RP_perspective_graph_class_setup(1);
    RP_perspective_graph_draw_class_setup(1);
    RP_perspective_planes_class_setup(1);
    RP_perspective_graph_template_class_setup(1);
    RP_setup_graph_edit_class(1, run_mode);
    RP_data_operation3d_class_setup(1);
    RP_scatter3d_class_setup(1, run_mode);
    RP_scatter3d_draw_class_setup(1);
    RP_point_map3d_class_setup(1, run_mode);
    RP_polygons3d_class_setup(1, run_mode);
    RP_volume3d_class_setup(1, run_mode);
  });
}

extern "C" uint32_t RP_start_library_count(void) { return rp_library_starts; }
