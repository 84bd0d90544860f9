/*
 * Runs the set-up of the library's classes from one fixed table and remembers which entries have
 * run. RP_start_library walks k_rp_start_entries from index 0 and hands each index to
 * rp_start_initialize, which flips that entry's done flag, calls its function with the run mode
 * and then tells the observer. The small functions at the top give differing set-up calls one
 * signature, so one table can hold them. The count, class and done queries read the same table and
 * flags. An observer has to be set before the first phase 1 call, since an entry that has run is
 * not reported again.
 */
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
#include "depthgraphs/graph/rp_depth_public.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/graph/rp_depth_table_listing.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"

#include <atomic>
#include <iterator>

namespace {

// The one start-up phase that sets classes up.
constexpr uint32_t k_rp_start_phase = 1;

// What one class's initialiser does at phase 1 (the run mode is used by
// the edit parts only). Classes whose set-up another entry already does,
// or that have nothing to build, only mark themselves done.
void rp_start_marks_only(uint32_t) {}
void rp_start_mapping(uint32_t) { RP_perspective_mapping_class_setup(1); }
void rp_start_drawing_context(uint32_t) { RP_perspective_drawing_context_class_setup(1); }
void rp_start_hit_test_context(uint32_t) { RP_perspective_hit_test_context_class_setup(1); }
void rp_start_vector_output(uint32_t) { RP_perspective_vector_output_class_setup(1); }
// Three table rows use this function (source, container and graph), and the done flags guard rows,
// not functions. One start-up therefore reaches the class set-up behind it three times, and that
// set-up has to bear repeated calls.
void rp_start_graph(uint32_t) { RP_perspective_graph_class_setup(1); }
void rp_start_graph_draw(uint32_t) { RP_perspective_graph_draw_class_setup(1); }
void rp_start_graph_template(uint32_t) { RP_perspective_graph_template_class_setup(1); }
void rp_start_planes(uint32_t) { RP_perspective_planes_class_setup(1); }
void rp_start_graph_edit(uint32_t run_mode) { RP_setup_graph_edit_class(1, run_mode); }
void rp_start_polygons_edit(uint32_t run_mode) { RP_polygons3d_class_setup(1, run_mode); }
void rp_start_point_map_edit(uint32_t run_mode) { RP_point_map3d_class_setup(1, run_mode); }
void rp_start_scatter_edit(uint32_t run_mode) { RP_scatter3d_class_setup(1, run_mode); }
void rp_start_volume_edit(uint32_t run_mode) { RP_volume3d_class_setup(1, run_mode); }
void rp_start_scatter_draw(uint32_t) { RP_scatter3d_draw_class_setup(1); }
void rp_start_data_operation(uint32_t) { RP_data_operation3d_class_setup(1); }
void rp_start_scatter_table(uint32_t) { RP_scatter3d_table_class_setup(1); }
void rp_start_surface_table(uint32_t) { RP_surface3d_table_class_setup(1); }
void rp_start_public(uint32_t) { RP_perspective_public_class_setup(1); }
void rp_start_script_parts(uint32_t) { RP_perspective_script_parts_class_setup(1); }

// One row of the start-up table; its index is also its index in rp_start_done.
struct RP_Start_Entry {
  // Points to a string literal, so the pointer handed to the observer and returned by the class
  // query stays valid for the whole run.
  const char *class_name;
  // Called without a null check, so a row needs a function even when its class has nothing to
  // build.
  void (*initialize)(uint32_t run_mode);
};

// The library's classes in their start-up order.
constexpr RP_Start_Entry k_rp_start_entries[] = {
    {"RP_Perspective_Mapping", rp_start_mapping},
    {"RP_Perspective_Drawing_Context", rp_start_drawing_context},
    {"RP_Perspective_View_Drawing_Context", rp_start_marks_only},
    {"RP_Perspective_Hit_Test_Context", rp_start_hit_test_context},
    {"RP_Perspective_Vector_Output", rp_start_vector_output},
    {"RP_Perspective_Graph_Source", rp_start_graph},
    {"RP_Perspective_Graph_Draw", rp_start_graph_draw},
    {"RP_Perspective_Graph_Container", rp_start_graph},
    {"RP_Perspective_Graph_Magnifier", rp_start_graph_template},
    {"RP_Perspective_Graph", rp_start_graph},
    {"RP_Perspective_Graph_Template", rp_start_graph_template},
    {"RP_Perspective_Planes", rp_start_planes},
    {"RP_Perspective_Graph_Edit", rp_start_graph_edit},
    {"RP_Polygons3D_Source", rp_start_marks_only},
    {"RP_Polygons3D_Draw", rp_start_marks_only},
    {"RP_Polygons3D", rp_start_marks_only},
    {"RP_Polygons3D_Data", rp_start_marks_only},
    {"RP_Point_Map3D_Source", rp_start_marks_only},
    {"RP_Point_Map3D_Draw", rp_start_marks_only},
    {"RP_Point_Map3D", rp_start_marks_only},
    {"RP_Point_Map3D_Data", rp_start_marks_only},
    {"RP_Scatter3D_Source", rp_start_marks_only},
    {"RP_Scatter3D_Draw", rp_start_scatter_draw},
    {"RP_Scatter3D", rp_start_marks_only},
    {"RP_Scatter3D_Data", rp_start_marks_only},
    {"RP_Data_Operation3D", rp_start_data_operation},
    {"RP_Scatter3D_Table", rp_start_scatter_table},
    {"RP_Surface3D_Table", rp_start_surface_table},
    {"RP_Scatter3D_Point_Tags", rp_start_scatter_draw},
    {"RP_Polygons3D_Edit", rp_start_polygons_edit},
    {"RP_Volume3D_Source", rp_start_marks_only},
    {"RP_Volume3D_Draw", rp_start_marks_only},
    {"RP_Volume3D", rp_start_marks_only},
    {"RP_Volume3D_Data", rp_start_marks_only},
    {"RP_Point_Map3D_Edit", rp_start_point_map_edit},
    {"RP_Scatter3D_Edit", rp_start_scatter_edit},
    {"RP_Volume3D_Edit", rp_start_volume_edit},
    {"RP_Table3D_Columns", rp_start_marks_only},
    {"ZQPUBLIC_PerspectiveScatter", rp_start_public},
    {"RP_Scatter3D_Script_Part", rp_start_script_parts},
    {"ZQPUBLIC_PerspectiveSurface", rp_start_public},
    {"RP_Point_Map3D_Script_Part", rp_start_script_parts},
    {"ZQPUBLIC_PerspectivePolygons", rp_start_public},
    {"RP_Extra_Script_Part", rp_start_script_parts},
    {"ZQPUBLIC_PerspectiveVolume", rp_start_public},
    {"RP_Data3D_Script_Part", rp_start_data_operation},
    {"ZQPUBLIC_PerspectiveGraph", rp_start_public},
    {"RP_Perspective_Graph_Script_Part", rp_start_script_parts},
};
// Taken from the table, so the flag array and the loop grow with it when a row is added.
constexpr uint32_t k_rp_start_count = uint32_t(std::size(k_rp_start_entries));

// Static storage starts these flags at false.
std::atomic<bool> rp_start_done[k_rp_start_count];
std::atomic<RP_Start_Observer> rp_start_observer{nullptr};

// One class's initialiser: its work once, at phase 1 only.
void rp_start_initialize(uint32_t index, uint32_t phase, uint32_t run_mode) {
  // The phase is tested first: a call with phase 2 leaves the flag false, and a later phase 1 call
  // still does the work. exchange returns the old value, so of several callers just one sees false
  // and goes on. The flag is already true while the initialiser runs, so a nested start-up call
  // skips this row instead of recursing.
  if (phase != k_rp_start_phase || rp_start_done[index].exchange(true)) return;
  k_rp_start_entries[index].initialize(run_mode);
  // The pointer is loaded once into a local, so clearing the observer from another thread cannot
  // turn it null between the test and the call. Rows that only mark themselves done are reported
  // too.
  if (RP_Start_Observer observer = rp_start_observer.load()) observer(k_rp_start_entries[index].class_name);
}

}  // namespace

extern "C" void RP_start_library_hook(void) {}

extern "C" void RP_start_library(uint32_t phase, uint32_t run_mode) {
  RP_start_library_hook();
  for (uint32_t i = 0; i < k_rp_start_count; ++i) rp_start_initialize(i, phase, run_mode);
}

extern "C" uint32_t RP_start_library_initializer_count(void) { return k_rp_start_count; }

extern "C" const char *RP_start_library_initializer_class(uint32_t index) {
  // An index at or past the count gives null, so the classes can also be walked until null.
  return index < k_rp_start_count ? k_rp_start_entries[index].class_name : nullptr;
}

extern "C" uint8_t RP_start_library_initializer_done(uint32_t index) {
  // The range test comes first and keeps a large index from reading past the flags; such an index
  // answers 0, like a row that has not run.
  return index < k_rp_start_count && rp_start_done[index].load() ? 1 : 0;
}

void RP_set_start_library_observer(RP_Start_Observer observer) { rp_start_observer.store(observer); }
