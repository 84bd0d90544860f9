/*
 * Runs the class set-up functions of the library from one fixed table, passing each the caller's
 * mode. The two query functions read the same table, so the count and names they report cannot
 * drift from what is run.
 */
#include "depthgraph_editors/rpe_start.h"

#include "depthgraph_editors/arrangers/rpe_arranger_editors.h"
#include "depthgraph_editors/datagraphics/rpe_scatter_inspectors.h"
#include "depthgraph_editors/datagraphics/rpe_volume_inspectors.h"
#include "depthgraph_editors/graph/rpe_perspective_graph_inspector.h"
#include "depthgraph_editors/graph/rpe_plane_maker.h"
#include "depthgraph_editors/statistics/rpe_data_grid_inspector.h"
#include "depthgraph_editors/tables/rpe_data3d_column_editor.h"
#include "depthgraph_editors/tables/rpe_table3d_inspector.h"

namespace {

// Pairs a class name, used only for reporting, with the function that is called.
struct Rpe_Start_Entry {
  const char *class_name;
  void (*setup)(int32_t mode);
};

// The order the classes are set up in.
const Rpe_Start_Entry k_rpe_start_entries[] = {
    {"RPE_Data3D_Column_Editor", RPE_data3d_column_editor_class_setup},
    {"RPE_Point_Tags3D_Inspector", RPE_point_tags3d_inspector_class_setup},
    {"RPE_Data_Grid_Inspector", RPE_data_grid_inspector_class_setup},
    {"RPE_Data_Grid_Inspector_Detail", RPE_data_grid_inspector_detail_class_setup},
    {"RPE_Point_Map3D_Inspector", RPE_point_map3d_inspector_class_setup},
    {"RPE_Scatter3D_Inspector", RPE_scatter3d_inspector_class_setup},
    {"RPE_Volume3D_Inspector", RPE_volume3d_inspector_class_setup},
    {"RPE_Plane_Maker", RPE_plane_maker_class_setup},
    {"RPE_Perspective_Graph_Inspector", RPE_perspective_graph_inspector_class_setup},
    {"RPE_Arranger_Editor", RPE_arranger_editor_class_setup},
    {"RPE_Scatter3D_Arranger_Editor", RPE_scatter3d_arranger_editor_class_setup},
    {"RPE_Point_Map3D_Arranger_Editor", RPE_point_map3d_arranger_editor_class_setup},
    {"RPE_Table3D_Inspector", RPE_table3d_inspector_class_setup},
};

// Derived from the table, so a new entry is counted without further edits.
constexpr uint32_t k_rpe_start_count = sizeof k_rpe_start_entries / sizeof k_rpe_start_entries[0];

}  // namespace

// Does nothing itself; RPE_start_library calls it before the first set-up.
extern "C" void RPE_library_loaded(void) {}

// Each set-up acts for mode 1 only and once per class, whether the start-up
// or the class's first instance comes first.
extern "C" void RPE_start_library(int32_t mode) {
  RPE_library_loaded();
  // The mode is not tested here, so every function in the table is called whatever its value.
  for (const Rpe_Start_Entry &entry : k_rpe_start_entries) entry.setup(mode);
}

extern "C" uint32_t RPE_start_library_initializer_count(void) { return k_rpe_start_count; }

// With the 13 entries above, index 12 answers the last name and index 13 nil. The names are string
// literals and must not be freed.
extern "C" const char *RPE_start_library_initializer_class_at(uint32_t index) {
  return index < k_rpe_start_count ? k_rpe_start_entries[index].class_name : nullptr;
}
