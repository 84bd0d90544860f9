#include "depthgraph_editors/datagraphics/rpe_scatter_inspectors.h"

#include "depthgraph_editors/datagraphics/rpe_volume_inspectors.h"
#include "depthgraph_editors/statistics/rpe_data_grid_inspector.h"
#include "depthgraph_editors/tables/rpe_data3d_column_editor.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "editors/framework/hke_editor_information.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/shapes/hke_shape_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(RPE_Scatter3D_Inspector, HKE_Scatter_Editor, {}, {})
ZQ_DEFINE_CLASS(RPE_Point_Tags3D_Inspector, HKE_Point_Tags_Editor, {}, {})

namespace {


KOT_Editor_Information *rpe_sct_make_information() {
  const char *const names[11] = {"RPE_Scatter3D_Inspector",    "HKE_Overview_Editor",
                                 "HKE_Graphic_Fetch_Editor",   "HKE_Graphic_Network_Editor",
                                 "HKE_Expert_Editor",          "HKE_Parser_Editor",
                                 "HKE_Graphic_History_Editor", "HKE_Dictionary_Editor",
                                 "HKE_Effects_Editor",         "RPE_Point_Tags3D_Inspector",
                                 "RPE_Scatter3D_Arranger_Editor"};
  return HKE_new_editor_information(names, 11, "Quorvel_RPE", 4);
}

}  // namespace

KOT_Editor_Information *RPE_Scatter3D_Inspector::get_KOT_class_editor_information() {
  static KOT_Editor_Information *record = rpe_sct_make_information();
  return record;
}

ZQ_Class *RPE_Scatter3D_Inspector::get_KOT_edited_class() { return RP_Scatter3D::KOF_class_record(); }

KOF_String *RPE_Scatter3D_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPD_Scatter_Overview");
  return name;
}

uint8_t RPE_Scatter3D_Inspector::KOT_can_attach_to(ZQ_Root *object) {
  if (object && object->KOF_is_kind_of_class(RP_Scatter3D::KOF_class_record())) return 1;
  const std::string line = std::string("The object of class ") + (object ? object->get_KOF_class()->name : "nil") +
                           " cannot be inspected here. The instance must be of type 3D Scatter class.\n";
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.c_str(), uint32_t(line.size())});
  return 0;
}

RPE_Scatter3D_Inspector *RPE_Scatter3D_Inspector::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Scatter_Editor::KOT_init_with_user_facility_index(facility, index);
  editor_information = get_KOT_class_editor_information();
  return this;
}

void RPE_Scatter3D_Inspector::HKE_create_surrogates() {
  HKE_Data_Graphic_Editor::HKE_create_surrogates();
  ZQ_RELEASE(statistics_surrogate);
  statistics_surrogate = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      RPE_Data_Grid_Inspector_Detail::KOF_class_record(), this, 0);
}

void RPE_Scatter3D_Inspector::HKE_bind_controls() {
  HKE_Scatter_Editor::HKE_bind_controls();
  if (!control_registry) return;
  control_registry->KOI_register_component_length_outlet_action("intensity_type_pub", 18, &intensity_popup,
                                                                ZQ_SEL("RPE_intensity_action:"));
  control_registry->KOI_register_component_length_outlet_action("marker_colors_table", 19, &marker_colors_table,
                                                                nullptr);
}

void RPE_Scatter3D_Inspector::HKE_build_tabs() {
  // The 3-D point table source takes the base's data table slot.
  if (!data_points_table) {
    auto *cells = (new RPE_Data3D_Column_Editor)->KOF_init();
    cells->set_HKE_editor(this);
    data_points_table = cells;
  }
  HKE_Scatter_Editor::HKE_build_tabs();
  editor_information = get_KOT_class_editor_information();
}

void RPE_Scatter3D_Inspector::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Scatter_Editor::KOT_attach_to_graphic(object);
  auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(draw_part);
  point_tags = draw ? static_cast<ZQ_Root *>(draw->get_HK_point_tags()) : nullptr;
  if (auto *cells = dynamic_cast<RPE_Data3D_Column_Editor *>(data_points_table)) cells->HKE_attach_source(source_part);
  if (auto *statistics = dynamic_cast<RPE_Data_Grid_Inspector *>(statistics_surrogate))
    statistics->HKE_attach_to_graphic_inspector(object, this);
}

void RPE_Scatter3D_Inspector::RPE_update_intensity_popup() {
  auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(draw_part);
  HKE_shape_show_popup_index(intensity_popup, RPE_scatter_intensity_item(draw ? draw->get_RP_color_mode() : 0));
}

void RPE_Scatter3D_Inspector::RPE_intensity_action(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(sender ? sender : intensity_popup);
  HKE_shape_set_undo_title(this, "Intensity Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(draw_part)) {
    draw->set_RP_color_mode(RPE_scatter_intensity_mode(item));
    draw->HK_pull_source_data();
  }
  HKE_end_change();
}

void RPE_Scatter3D_Inspector::HKE_update_fill_colors_page() { RPE_refresh_table_control(marker_colors_table); }

void RPE_Scatter3D_Inspector::HKE_update_statistics_page() {
  if (statistics_surrogate) statistics_surrogate->KOT_update_controls();
}

ZQ_Class *RPE_Point_Tags3D_Inspector::get_KOT_edited_class() { return RP_Scatter3D::KOF_class_record(); }

KOF_String *RPE_Point_Tags3D_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPD_Polygon_Point_Tags_Overview");
  return name;
}

extern "C" void RPE_scatter3d_inspector_class_setup(int32_t mode) {
  if (mode == 1) RPE_Scatter3D_Inspector::get_KOT_class_editor_information();
}

extern "C" void RPE_point_tags3d_inspector_class_setup(int32_t) {}
