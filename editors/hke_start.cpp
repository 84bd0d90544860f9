#include "editors/hke_start.h"

#include "editors/data/hke_colors_table.h"
#include "editors/data/hke_coordinates_table.h"
#include "editors/data/hke_data_points_table.h"
#include "editors/data/hke_point_tag_tables.h"
#include "editors/data/hke_text_tables.h"
#include "editors/data/hke_value_tables.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_graphic_geometry_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_overview_editor.h"
#include "editors/framework/hke_table_sources.h"
#include "editors/framework/hke_basic_graphic_editor.h"
#include "editors/framework/hke_geometry_surrogate.h"
#include "editors/framework/hke_selection_attributes.h"
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"
#include "editors/online/hke_application_mail_editor.h"
#include "editors/online/hke_application_server_editor.h"
#include "editors/online/hke_application_start_editor.h"
#include "editors/online/hke_document_account.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_axis_title_editor_surrogate.h"
#include "editors/graphs/hke_date_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_graph_legend_editor_surrogate.h"
#include "editors/graphs/hke_label_map_editors.h"
#include "editors/graphs/hke_log_axis_main_editor_surrogate.h"
#include "editors/shapes/hke_circle_editor.h"
#include "editors/shapes/hke_image_editor.h"
#include "editors/shapes/hke_layer_editor.h"
#include "editors/shapes/hke_outside_content_editors.h"
#include "editors/shapes/hke_group_editors.h"
#include "editors/shapes/hke_layer_tables.h"
#include "editors/shapes/hke_corner_editors.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/shapes/hke_point_editors.h"
#include "editors/shapes/hke_subgraphic_editors.h"
#include "editors/shapes/hke_effects_editor.h"
#include "editors/shapes/hke_expert_editor.h"
#include "editors/shapes/hke_dictionary_editor.h"
#include "editors/shapes/hke_parser_editor.h"
#include "editors/shapes/hke_history_editors.h"
#include "editors/shapes/hke_network_editor.h"
#include "editors/shapes/hke_fetch_editors.h"
#include "editors/view/hke_application_console_editor.h"
#include "editors/view/hke_application_editor.h"
#include "editors/datagraphics/hke_arranger_editors.h"
#include "editors/view/hke_application_copy_service_editor.h"
#include "editors/view/hke_magnifier_editor.h"
#include "editors/view/hke_view_fetch_editor.h"
#include "editors/view/hke_view_metadata_editor.h"
#include "editors/view/hke_view_print_editor.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/datagraphics/hke_data_kind_editors.h"
#include "editors/datagraphics/hke_derived_surrogates.h"
#include "editors/datagraphics/hke_point_map_editors.h"
#include "editors/datagraphics/hke_table_editor.h"
#include "editors/graphs/hke_single_coordinate_graph_editor.h"
#include "editors/graphs/hke_graph_auto_scaler_editors.h"
#include "editors/graphs/hke_graph_tab_editors.h"
#include "editors/graphs/hke_multiple_coordinate_graph_editor.h"
#include "editors/graphs/hke_multiple_graph_tab_editors.h"
#include "editors/graphs/hke_mixed_multiple_coordinate_graph_editor.h"
#include "editors/datagraphics/hke_point_tags_editor.h"
#include "editors/datagraphics/hke_statistics_surrogates.h"
#include "editors/view/hke_graphic_view_editor.h"
#include "editors/view/hke_pages_table.h"

namespace {

struct HKE_Start_Entry {
  const char *class_name;
  void (*setup)(int32_t mode);
};

// The library's class initialisers in start-up order; the inspectors of
// later parts of the library join at their places.
const HKE_Start_Entry k_hke_start_entries[] = {
    {"HKE_Editor_Control_Registry", HKE_editor_control_registry_class_setup},
    {"HKE_Inspector_Tab_Host", HKE_inspector_tab_host_class_setup},
    {"HKE_Editor_Surrogate", HKE_editor_surrogate_class_setup},
    {"HKE_Editor", HKE_editor_class_setup},
    {"HKE_Error_Editor", HKE_error_editor_class_setup},
    {"HKE_Editor_Action_Proxy", HKE_editor_action_proxy_class_setup},
    {"HKE_Graphic_Editor", HKE_graphic_editor_class_setup},
    {"HKE_Editor_Table_Source", HKE_editor_table_source_class_setup},
    {"HKE_Strings_Table_Source", HKE_strings_table_source_class_setup},
    {"HKE_Editor_Surrogate_Stub", HKE_editor_surrogate_stub_class_setup},
    {"HKE_Editor_Surrogate_Stub_B", HKE_editor_surrogate_stub_b_class_setup},
    {"HKE_Overview_Editor", HKE_overview_editor_class_setup},
    {"HKE_Edit_Menu_Editor", HKE_edit_menu_editor_class_setup},
    {"HKE_Graphic_Edit_Menu", HKE_graphic_edit_menu_class_setup},
    {"HKE_Layer_Edit_Menu", HKE_layer_edit_menu_class_setup},
    {"ZQPUBLIC_GraphicEditor", ZQPUBLIC_graphic_editor_class_setup},
    {"HKE_Graphic_Geometry_Editor", HKE_graphic_geometry_editor_class_setup},
    {"HKE_Basic_Graphic_Editor", HKE_basic_graphic_editor_class_setup},
    {"HKE_Graphic_Geometry_Editor_Surrogate", HKE_graphic_geometry_editor_surrogate_class_setup},
    {"HKE_Selection_Attributes_Editor_Surrogate", HKE_selection_attributes_editor_surrogate_class_setup},
    {"HKE_Data_Points_Table", HKE_data_points_table_class_setup},
    {"HKE_Coordinates_Table", HKE_coordinates_table_class_setup},
    {"HKE_Scalars_Table", HKE_scalars_table_class_setup},
    {"HKE_Amplitudes_Angles_Table", HKE_amplitudes_angles_table_class_setup},
    {"HKE_Colors_Table", HKE_colors_table_class_setup},
    {"HKE_Colors_Table_Variant_A", HKE_colors_table_variant_a_class_setup},
    {"HKE_Colors_Table_Variant_B", HKE_colors_table_variant_b_class_setup},
    {"HKE_Colors_Table_Variant_C", HKE_colors_table_variant_c_class_setup},
    {"HKE_Strings_Table", HKE_strings_table_class_setup},
    {"HKE_Descriptions_Table", HKE_descriptions_table_class_setup},
    {"HKE_Marker_Diameters_Table", HKE_marker_diameters_table_class_setup},
    {"HKE_Label_Strings_Table", HKE_label_strings_table_class_setup},
    {"HKE_Axis_Settings_Holder_A", HKE_axis_settings_holder_class_setup},
    {"HKE_Axis_Main_Editor_Surrogate", HKE_axis_main_editor_surrogate_class_setup},
    {"HKE_Linear_Axis_Main_Editor_Surrogate", HKE_linear_axis_main_editor_surrogate_class_setup},
    {"HKE_Axis_Grid_Editor_Surrogate", HKE_axis_grid_editor_surrogate_class_setup},
    {"HKE_Linear_Axis_Grid_Editor_Surrogate", HKE_linear_axis_grid_editor_surrogate_class_setup},
    {"HKE_Log_Axis_Grid_Editor_Surrogate", HKE_log_axis_grid_editor_surrogate_class_setup},
    {"HKE_Date_Axis_Grid_Editor_Surrogate", HKE_date_axis_grid_editor_surrogate_class_setup},
    {"HKE_Axis_Auto_Scaler_Editor_Surrogate", HKE_axis_auto_scaler_editor_surrogate_class_setup},
    {"HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate", HKE_linear_axis_auto_scaler_editor_surrogate_class_setup},
    {"HKE_Log_Axis_Auto_Scaler_Editor_Surrogate", HKE_log_axis_auto_scaler_editor_surrogate_class_setup},
    {"HKE_Log_Axis_Main_Editor_Surrogate", HKE_log_axis_main_editor_surrogate_class_setup},
    {"HKE_Circle_Editor", HKE_circle_editor_class_setup},
    {"HKE_Rectangle_Editor", HKE_rectangle_editor_class_setup},
    {"HKE_Curve_Editor", HKE_curve_editor_class_setup},
    {"HKE_Line_Editor", HKE_line_editor_class_setup},
    {"HKE_Cubic_Bezier_Editor", HKE_cubic_bezier_editor_class_setup},
    {"HKE_Polygon_Editor", HKE_polygon_editor_class_setup},
    {"HKE_Label_Editor", HKE_label_editor_class_setup},
    {"HKE_Text_Lines_Table", HKE_text_lines_table_class_setup},
    {"HKE_Subgraphic_Editor", HKE_subgraphic_editor_class_setup},
    {"HKE_Caps_Editor", HKE_caps_editor_class_setup},
    {"HKE_Graphic_View_Account_Editor", HKE_document_account_class_setup},
    {"HKE_Application_Mail_Editor", HKE_application_mail_editor_class_setup},
    {"HKE_Application_Server_Editor", HKE_application_server_editor_class_setup},
    {"HKE_Application_Start_Editor", HKE_application_start_editor_class_setup},
    {"HKE_Date_Axis_Main_Editor_Surrogate", HKE_date_axis_main_editor_surrogate_class_setup},
    {"HKE_Date_Axis_Auto_Scaler_Editor_Surrogate", HKE_date_axis_auto_scaler_editor_surrogate_class_setup},
    {"HKE_Axis_Title_Editor_Surrogate", HKE_axis_title_editor_surrogate_class_setup},
    {"HKE_Graph_Legend_Editor_Surrogate", HKE_graph_legend_editor_surrogate_class_setup},
    {"HKE_Axis_Label_Map_Editor_Surrogate", HKE_axis_label_map_editor_surrogate_class_setup},
    {"HKE_Graph_Label_Map_Editor", HKE_graph_label_map_editor_class_setup},
    {"HKE_Effects_Editor", HKE_effects_editor_class_setup},
    {"HKE_Expert_Editor", HKE_expert_editor_class_setup},
    {"HKE_Dictionary_Editor", HKE_dictionary_editor_class_setup},
    {"HKE_Graphic_History_Table", HKE_graphic_history_table_class_setup},
    {"HKE_Layer_History_Table", HKE_layer_history_table_class_setup},
    {"HKE_History_Editor", HKE_history_editor_class_setup},
    {"HKE_Graphic_History_Editor", HKE_graphic_history_editor_class_setup},
    {"HKE_Layer_History_Editor", HKE_layer_history_editor_class_setup},
    {"HKE_Graphic_Network_Editor", HKE_graphic_network_editor_class_setup},
    {"HKE_Fetch_Editor", HKE_fetch_editor_class_setup},
    {"HKE_Graphic_Fetch_Editor", HKE_graphic_fetch_editor_class_setup},
    {"HKE_Graph_Fetch_Editor", HKE_graph_fetch_editor_class_setup},
    {"HKE_Data_Graphic_Editor", HKE_data_graphic_editor_class_setup},
    {"HKE_Data_Statistics_Editor_Surrogate", HKE_data_statistics_editor_surrogate_class_setup},
    {"HKE_Point_Statistics_Editor_Surrogate", HKE_point_statistics_editor_surrogate_class_setup},
    {"HKE_Data_Statistics_Editor_Surrogate_Variant", HKE_data_statistics_editor_surrogate_variant_class_setup},
    {"HKE_Derived_Data_Editor_Surrogate", HKE_derived_data_editor_surrogate_class_setup},
    {"HKE_Derived_Data_Editor_Surrogate_Variant", HKE_derived_data_editor_surrogate_variant_class_setup},
    {"HKE_Function_Editor", HKE_function_editor_class_setup},
    {"HKE_Scatter_Editor", HKE_scatter_editor_class_setup},
    {"HKE_Trajectory_Editor", HKE_trajectory_editor_class_setup},
    {"HKE_Path_Editor", HKE_path_editor_class_setup},
    {"HKE_Point_Tags_Editor", HKE_point_tags_editor_class_setup},
    {"HKE_Color_Map_Editor_Surrogate", HKE_color_map_editor_surrogate_class_setup},
    {"HKE_Point_Map_Editor", HKE_point_map_editor_class_setup},
    {"HKE_Single_Coordinate_Graph_Editor", HKE_single_coordinate_graph_editor_class_setup},
    {"HKE_Single_Coordinate_Graph_Graphic_Editor", HKE_single_coordinate_graph_graphic_editor_class_setup},
    {"HKE_Single_Coordinate_Graph_Label_Editor", HKE_single_coordinate_graph_label_editor_class_setup},
    {"HKE_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_graph_auto_scaler_editor_class_setup},
    {"HKE_Multiple_Coordinate_Graph_Editor", HKE_multiple_coordinate_graph_editor_class_setup},
    {"HKE_Multiple_Coordinate_Graph_Graphic_Editor", HKE_multiple_graph_tab_editors_class_setup},
    {"HKE_Mixed_Multiple_Coordinate_Graph_Editor", HKE_mixed_multiple_coordinate_graph_editor_class_setup},
    {"HKE_Table_Editor", HKE_table_editor_class_setup},
    {"HKE_Group_Editor", HKE_group_editor_class_setup},
    {"HKE_Layer_Editor", HKE_layer_editor_class_setup},
    {"HKE_Image_Editor", HKE_image_editor_class_setup},
    {"HKE_Dynamic_Editor", HKE_dynamic_editor_class_setup},
    {"HKE_Adapter_Editor", HKE_adapter_editor_class_setup},
    {"EX_Palette_Editor", EX_palette_editor_class_setup},
    {"HKE_Alignment_Editor", HKE_alignment_editor_class_setup},
    {"HKE_Bounds_Table", HKE_layer_tables_class_setup},
    {"HKE_Pages_Table", HKE_pages_table_class_setup},
    {"HKE_Graphic_View_Editor", HKE_graphic_view_editor_class_setup},
    {"HKE_Graphic_View_Panel_Editor", HKE_graphic_view_panel_editor_class_setup},
    {"HKE_Graphic_View_Print_Editor", HKE_graphic_view_print_editor_class_setup},
    {"HKE_Magnifier_Editor", HKE_magnifier_editor_class_setup},
    {"HKE_Graphic_View_Fetch_Editor", HKE_graphic_view_fetch_editor_class_setup},
    {"HKE_Graphic_View_Metadata_Editor", HKE_graphic_view_metadata_editor_class_setup},
    {"HKE_Application_Copy_Service_Editor", HKE_application_copy_service_editor_class_setup},
    {"HKE_Application_Console_Editor", HKE_application_console_editor_class_setup},
    {"HKE_Application_Editor", HKE_application_editor_class_setup},
    {"HKE_Arranger_Editor", HKE_arranger_editor_class_setup},
    {"HKE_Parser_Editor", HKE_parser_editor_class_setup},
};

}  // namespace

extern "C" void HKE_start_up(int32_t mode) {
  for (const HKE_Start_Entry &entry : k_hke_start_entries) entry.setup(mode);
}

extern "C" uint32_t HKE_start_up_initializer_count(void) {
  return sizeof k_hke_start_entries / sizeof k_hke_start_entries[0];
}

extern "C" const char *HKE_start_up_initializer_class_at(uint32_t index) {
  return index < HKE_start_up_initializer_count() ? k_hke_start_entries[index].class_name : nullptr;
}
