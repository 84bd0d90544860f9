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
#include "editors/datagraphics/hke_arranger_legend_editors.h"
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
  HKE_Start_Kind kind;
  void (*setup)(int32_t mode);       // nil: the class is not part of this build
  void (*also_setup)(int32_t mode);  // a helper class set up with it, or nil
};

// The library's class initialisers in start-up order.
const HKE_Start_Entry k_hke_start_entries[] = {
    {"HKE_Editor_Control_Registry", HKE_START_FLAG_ONLY, HKE_editor_control_registry_class_setup, nullptr},
    {"HKE_Inspector_Tab_Host", HKE_START_FLAG_ONLY, HKE_inspector_tab_host_class_setup, nullptr},
    {"HKE_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_editor_surrogate_class_setup, nullptr},
    {"HKE_Editor", HKE_START_FLAG_ONLY, HKE_editor_class_setup, HKE_overview_editor_class_setup},
    {"HKE_Error_Editor", HKE_START_EDITOR_INFORMATION, HKE_error_editor_class_setup, nullptr},
    {"HKE_Editor_Action_Proxy", HKE_START_FLAG_ONLY, HKE_editor_action_proxy_class_setup, nullptr},
    {"HKE_Graphic_Editor", HKE_START_FLAG_ONLY, HKE_graphic_editor_class_setup, nullptr},
    {"HKE_Edit_Menu_Editor", HKE_START_FLAG_ONLY, HKE_edit_menu_editor_class_setup, nullptr},
    {"HKE_Graphic_Edit_Menu", HKE_START_FLAG_ONLY, HKE_graphic_edit_menu_class_setup, nullptr},
    {"HKE_Layer_Edit_Menu", HKE_START_FLAG_ONLY, HKE_layer_edit_menu_class_setup, nullptr},
    {"HKE_Relink_Operation", HKE_START_FLAG_ONLY, HKE_image_editor_class_setup, nullptr},
    {"HKE_Subgraphic_Editor", HKE_START_FLAG_ONLY, HKE_subgraphic_editor_class_setup, nullptr},
    {"HKE_Caps_Editor", HKE_START_FLAG_ONLY, HKE_caps_editor_class_setup, nullptr},
    {"HKE_Editor_Table_Source", HKE_START_FLAG_ONLY, HKE_editor_table_source_class_setup, nullptr},
    {"HKE_Graphic_History_Table", HKE_START_SHARED_TEXTS, HKE_graphic_history_table_class_setup, nullptr},
    {"HKE_Layer_History_Table", HKE_START_SHARED_TEXTS, HKE_layer_history_table_class_setup, nullptr},
    {"HKE_Strings_Table", HKE_START_SHARED_TEXTS, HKE_strings_table_class_setup, nullptr},
    {"HKE_Strings_Table_Source", HKE_START_SHARED_TEXTS, HKE_strings_table_source_class_setup, nullptr},
    {"HKE_Scalars_Table", HKE_START_SHARED_TEXTS, HKE_scalars_table_class_setup, nullptr},
    {"HKE_Data_Points_Table", HKE_START_SHARED_TEXTS, HKE_data_points_table_class_setup, nullptr},
    {"HKE_Coordinates_Table", HKE_START_SHARED_TEXTS, HKE_coordinates_table_class_setup, nullptr},
    {"HKE_Colors_Table", HKE_START_SHARED_TEXTS, HKE_colors_table_class_setup, nullptr},
    {"HKE_Colors_Table_Variant_C", HKE_START_FLAG_ONLY, HKE_colors_table_variant_c_class_setup, nullptr},
    {"HKE_Colors_Table_Variant_B", HKE_START_FLAG_ONLY, HKE_colors_table_variant_b_class_setup, nullptr},
    {"HKE_Colors_Table_Variant_A", HKE_START_FLAG_ONLY, HKE_colors_table_variant_a_class_setup, nullptr},
    {"HKE_Marker_Diameters_Table", HKE_START_SHARED_TEXTS, HKE_marker_diameters_table_class_setup, nullptr},
    {"HKE_Label_Strings_Table", HKE_START_SHARED_TEXTS, HKE_label_strings_table_class_setup, nullptr},
    {"HKE_Amplitudes_Angles_Table", HKE_START_SHARED_TEXTS, HKE_amplitudes_angles_table_class_setup, nullptr},
    {"HKE_Bounds_Table", HKE_START_SHARED_TEXTS, HKE_layer_tables_class_setup, nullptr},
    {"HKE_Descriptions_Table", HKE_START_SHARED_TEXTS, HKE_descriptions_table_class_setup, nullptr},
    {"HKE_Text_Lines_Table", HKE_START_SHARED_TEXTS, HKE_text_lines_table_class_setup, nullptr},
    {"HKE_Saved_Document_Files_Table", HKE_START_SHARED_TEXTS, HKE_document_account_class_setup, nullptr},
    {"HKE_Pages_Table", HKE_START_SHARED_TEXTS, HKE_pages_table_class_setup, nullptr},
    {"HKE_Layer_Graphics_Table", HKE_START_SHARED_TEXTS, HKE_layer_tables_class_setup, nullptr},
    {"HKE_Graphic_Geometry_Editor", HKE_START_EDITOR_INFORMATION, HKE_graphic_geometry_editor_class_setup, nullptr},
    {"HKE_Dynamic_Editor", HKE_START_EDITOR_INFORMATION, HKE_dynamic_editor_class_setup, nullptr},
    {"EX_Palette_Editor", HKE_START_EDITOR_INFORMATION, EX_palette_editor_class_setup, nullptr},
    {"HKE_Basic_Graphic_Editor", HKE_START_EDITOR_INFORMATION, HKE_basic_graphic_editor_class_setup, nullptr},
    {"HKE_Line_Editor", HKE_START_EDITOR_INFORMATION, HKE_line_editor_class_setup, nullptr},
    {"HKE_Curve_Editor", HKE_START_EDITOR_INFORMATION, HKE_curve_editor_class_setup, nullptr},
    {"HKE_Circle_Editor", HKE_START_EDITOR_INFORMATION, HKE_circle_editor_class_setup, nullptr},
    {"HKE_Rectangle_Editor", HKE_START_EDITOR_INFORMATION, HKE_rectangle_editor_class_setup, nullptr},
    {"HKE_Label_Editor", HKE_START_EDITOR_INFORMATION, HKE_label_editor_class_setup, nullptr},
    {"HKE_Image_Editor", HKE_START_EDITOR_INFORMATION, HKE_image_editor_class_setup, nullptr},
    {"HKE_Polygon_Editor", HKE_START_EDITOR_INFORMATION, HKE_polygon_editor_class_setup, nullptr},
    {"HKE_Cubic_Bezier_Editor", HKE_START_EDITOR_INFORMATION, HKE_cubic_bezier_editor_class_setup, nullptr},
    {"HKE_Graphic_Network_Editor", HKE_START_SHARED_TEXTS, HKE_graphic_network_editor_class_setup, nullptr},
    {"HKE_Point_Tags_Editor", HKE_START_FLAG_ONLY, HKE_point_tags_editor_class_setup, nullptr},
    {"HKE_Data_Statistics_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_data_statistics_editor_surrogate_class_setup, nullptr},
    {"HKE_Point_Statistics_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_point_statistics_editor_surrogate_class_setup, nullptr},
    {"HKE_Data_Statistics_Editor_Surrogate_Variant", HKE_START_FLAG_ONLY, HKE_data_statistics_editor_surrogate_variant_class_setup, nullptr},
    {"HKE_Derived_Data_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_derived_data_editor_surrogate_class_setup, nullptr},
    {"HKE_Derived_Data_Editor_Surrogate_Variant", HKE_START_FLAG_ONLY, HKE_derived_data_editor_surrogate_variant_class_setup, nullptr},
    {"HKE_Data_Graphic_Editor", HKE_START_EDITOR_INFORMATION, HKE_data_graphic_editor_class_setup, nullptr},
    {"HKE_Path_Editor", HKE_START_EDITOR_INFORMATION, HKE_path_editor_class_setup, nullptr},
    {"HKE_Trajectory_Editor", HKE_START_EDITOR_INFORMATION, HKE_trajectory_editor_class_setup, nullptr},
    {"HKE_Scatter_Editor", HKE_START_EDITOR_INFORMATION, HKE_scatter_editor_class_setup, nullptr},
    {"HKE_Function_Editor", HKE_START_EDITOR_INFORMATION, HKE_function_editor_class_setup, nullptr},
    {"HKE_Axis_Main_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_axis_main_editor_surrogate_class_setup, HKE_axis_settings_holder_class_setup},
    {"HKE_Axis_Grid_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_axis_grid_editor_surrogate_class_setup, nullptr},
    {"HKE_Editor_Surrogate_Stub_B", HKE_START_FLAG_ONLY, HKE_editor_surrogate_stub_b_class_setup, nullptr},
    {"HKE_Linear_Axis_Main_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_linear_axis_main_editor_surrogate_class_setup, nullptr},
    {"HKE_Linear_Axis_Grid_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_linear_axis_grid_editor_surrogate_class_setup, nullptr},
    {"HKE_Log_Axis_Main_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_log_axis_main_editor_surrogate_class_setup, nullptr},
    {"HKE_Log_Axis_Grid_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_log_axis_grid_editor_surrogate_class_setup, nullptr},
    {"HKE_Date_Axis_Main_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_date_axis_main_editor_surrogate_class_setup, nullptr},
    {"HKE_Date_Axis_Grid_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_date_axis_grid_editor_surrogate_class_setup, nullptr},
    {"HKE_Graph_Legend_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_graph_legend_editor_surrogate_class_setup, nullptr},
    {"HKE_Single_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_single_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Linear_Single_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_single_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Axis_Title_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_axis_title_editor_surrogate_class_setup, nullptr},
    {"HKE_Single_Coordinate_Graph_Label_Editor", HKE_START_FLAG_ONLY, HKE_single_coordinate_graph_label_editor_class_setup, nullptr},
    {"HKE_Single_Coordinate_Graph_Graphic_Editor", HKE_START_FLAG_ONLY, HKE_single_coordinate_graph_graphic_editor_class_setup, nullptr},
    {"HKE_Axis_Auto_Scaler_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_axis_auto_scaler_editor_surrogate_class_setup, nullptr},
    {"HKE_Editor_Surrogate_Stub", HKE_START_FLAG_ONLY, HKE_editor_surrogate_stub_class_setup, nullptr},
    {"HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_linear_axis_auto_scaler_editor_surrogate_class_setup, nullptr},
    {"HKE_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_Axis_Label_Map_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_axis_label_map_editor_surrogate_class_setup, nullptr},
    {"HKE_Unknown_Axis_Label_Map_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_axis_label_map_editor_surrogate_class_setup, nullptr},
    {"HKE_Linear_Axis_Label_Map_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_axis_label_map_editor_surrogate_class_setup, nullptr},
    {"HKE_Log_Axis_Label_Map_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_axis_label_map_editor_surrogate_class_setup, nullptr},
    {"HKE_Date_Axis_Label_Map_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_axis_label_map_editor_surrogate_class_setup, nullptr},
    {"HKE_Graph_Label_Map_Editor", HKE_START_FLAG_ONLY, HKE_graph_label_map_editor_class_setup, nullptr},
    {"HKE_Single_Coordinate_Graph_Label_Map_Editor", HKE_START_FLAG_ONLY, HKE_graph_label_map_editor_class_setup, nullptr},
    {"HKE_Log_Axis_Auto_Scaler_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_log_axis_auto_scaler_editor_surrogate_class_setup, nullptr},
    {"HKE_X_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_XY_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_Polar_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_R_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_Date_Axis_Auto_Scaler_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_date_axis_auto_scaler_editor_surrogate_class_setup, nullptr},
    {"HKE_Date_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_X_Date_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_X_Log_Single_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_single_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Y_Log_Single_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_single_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_XY_Log_Single_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_single_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Multiple_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_multiple_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Linear_Multiple_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_multiple_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Mixed_Multiple_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_mixed_multiple_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Multiple_Coordinate_Graph_Label_Editor", HKE_START_FLAG_ONLY, HKE_multiple_graph_tab_editors_class_setup, nullptr},
    {"HKE_Multiple_Coordinate_Graph_Graphic_Editor", HKE_START_FLAG_ONLY, HKE_multiple_graph_tab_editors_class_setup, nullptr},
    {"HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_Date_Multiple_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor", HKE_START_FLAG_ONLY, HKE_graph_auto_scaler_editor_class_setup, nullptr},
    {"HKE_Multiple_Coordinate_Graph_Label_Map_Editor", HKE_START_FLAG_ONLY, HKE_graph_label_map_editor_class_setup, nullptr},
    {"HKE_Date_Single_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_single_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Date_Multiple_Coordinate_Graph_Editor", HKE_START_FLAG_ONLY, HKE_multiple_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_single_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Polar_Single_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_single_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_R_Log_Single_Coordinate_Graph_Editor", HKE_START_EDITOR_INFORMATION, HKE_single_coordinate_graph_editor_class_setup, nullptr},
    {"HKE_Effects_Editor", HKE_START_FLAG_ONLY, HKE_effects_editor_class_setup, nullptr},
    {"HKE_Expert_Editor", HKE_START_FLAG_ONLY, HKE_expert_editor_class_setup, nullptr},
    {"HKE_Dictionary_Editor", HKE_START_FLAG_ONLY, HKE_dictionary_editor_class_setup, nullptr},
    {"HKE_Parser_Editor", HKE_START_FLAG_ONLY, HKE_parser_editor_class_setup, nullptr},
    {"HKE_Alignment_Editor", HKE_START_FLAG_ONLY, HKE_alignment_editor_class_setup, nullptr},
    {"HKE_Arranger_Legend_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_arranger_legend_editors_class_setup, nullptr},
    {"HKE_Arranger_Editor", HKE_START_FLAG_ONLY, HKE_arranger_editor_class_setup, nullptr},
    {"HKE_Bar_Chart_Arranger_Editor", HKE_START_FLAG_ONLY, HKE_arranger_editor_class_setup, nullptr},
    {"HKE_Pie_Chart_Arranger_Editor", HKE_START_FLAG_ONLY, HKE_arranger_editor_class_setup, nullptr},
    {"HKE_Polygon_Arranger_Editor", HKE_START_FLAG_ONLY, HKE_arranger_editor_class_setup, nullptr},
    {"HKE_Point_Map_Arranger_Editor", HKE_START_FLAG_ONLY, HKE_arranger_editor_class_setup, nullptr},
    {"HKE_Primary_Legend_Arranger_Editor", HKE_START_FLAG_ONLY, HKE_arranger_legend_editors_class_setup, nullptr},
    {"HKE_Graphic_Geometry_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_graphic_geometry_editor_surrogate_class_setup, nullptr},
    {"HKE_Selection_Attributes_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_selection_attributes_editor_surrogate_class_setup, nullptr},
    {"HKE_Layer_Editor", HKE_START_EDITOR_INFORMATION, HKE_layer_editor_class_setup, nullptr},
    {"HKE_Group_Editor", HKE_START_EDITOR_INFORMATION, HKE_group_editor_class_setup, nullptr},
    {"HKE_Table_Editor", HKE_START_EDITOR_INFORMATION, HKE_table_editor_class_setup, nullptr},
    {"HKE_Graphic_View_Editor", HKE_START_EDITOR_INFORMATION, HKE_graphic_view_editor_class_setup, nullptr},
    {"HKE_Document_Operation", HKE_START_FLAG_ONLY, HKE_document_account_class_setup, nullptr},
    {"HKE_Document_Open_Operation", HKE_START_FLAG_ONLY, HKE_document_account_class_setup, nullptr},
    {"HKE_Document_Save_Operation", HKE_START_FLAG_ONLY, HKE_document_account_class_setup, nullptr},
    {"HKE_Document_Delete_Operation", HKE_START_FLAG_ONLY, HKE_document_account_class_setup, nullptr},
    {"HKE_Document_Rename_Operation", HKE_START_FLAG_ONLY, HKE_document_account_class_setup, nullptr},
    {"HKE_Graphic_View_Account_Editor", HKE_START_FLAG_ONLY, HKE_document_account_class_setup, nullptr},
    {"HKE_Graphic_View_Metadata_Editor", HKE_START_FLAG_ONLY, HKE_graphic_view_metadata_editor_class_setup, nullptr},
    {"HKE_Graphic_View_Print_Editor", HKE_START_FLAG_ONLY, HKE_graphic_view_print_editor_class_setup, HKE_graphic_view_panel_editor_class_setup},
    {"HKE_Graphic_View_Fetch_Editor", HKE_START_FLAG_ONLY, HKE_graphic_view_fetch_editor_class_setup, nullptr},
    {"HKE_Color_Map_Editor_Surrogate", HKE_START_FLAG_ONLY, HKE_color_map_editor_surrogate_class_setup, nullptr},
    {"HKE_Point_Map_Editor", HKE_START_EDITOR_INFORMATION, HKE_point_map_editor_class_setup, nullptr},
    {"HKE_Magnifier_Editor", HKE_START_FLAG_ONLY, HKE_magnifier_editor_class_setup, nullptr},
    {"HKE_History_Editor", HKE_START_FLAG_ONLY, HKE_history_editor_class_setup, nullptr},
    {"HKE_Graphic_History_Editor", HKE_START_FLAG_ONLY, HKE_graphic_history_editor_class_setup, nullptr},
    {"HKE_Layer_History_Editor", HKE_START_FLAG_ONLY, HKE_layer_history_editor_class_setup, nullptr},
    {"HKE_Fetch_Editor", HKE_START_FLAG_ONLY, HKE_fetch_editor_class_setup, nullptr},
    {"HKE_Graphic_Fetch_Editor", HKE_START_FLAG_ONLY, HKE_graphic_fetch_editor_class_setup, nullptr},
    {"HKE_Graph_Fetch_Editor", HKE_START_FLAG_ONLY, HKE_graph_fetch_editor_class_setup, nullptr},
    {"HKE_Adapter_Editor", HKE_START_EDITOR_INFORMATION, HKE_adapter_editor_class_setup, nullptr},
    {"ZQPUBLIC_GraphicEditor", HKE_START_FLAG_ONLY, ZQPUBLIC_graphic_editor_class_setup, nullptr},
    {"HKE_Application_Copy_Service_Editor", HKE_START_FLAG_ONLY, HKE_application_copy_service_editor_class_setup, nullptr},
    {"HKE_Application_Console_Editor", HKE_START_FLAG_ONLY, HKE_application_console_editor_class_setup, nullptr},
    {"HKE_Application_Start_Editor", HKE_START_FLAG_ONLY, HKE_application_start_editor_class_setup, nullptr},
    {"HKE_Application_Mail_Editor", HKE_START_FLAG_ONLY, HKE_application_mail_editor_class_setup, nullptr},
    {"HKE_Application_Server_Editor", HKE_START_FLAG_ONLY, HKE_application_server_editor_class_setup, nullptr},
    {"HKE_Application_Editor", HKE_START_EDITOR_INFORMATION, HKE_application_editor_class_setup, nullptr},
};

constexpr uint32_t k_hke_start_count = sizeof k_hke_start_entries / sizeof k_hke_start_entries[0];

// One flag per entry: set the first time mode 1 reaches it.
uint8_t hke_start_done[k_hke_start_count] = {};
uint32_t hke_start_runs = 0;

}  // namespace

extern "C" void HKE_start_up(int32_t mode) {
  if (mode != 1) return;
  for (uint32_t i = 0; i < k_hke_start_count; ++i) {
    if (hke_start_done[i]) continue;
    hke_start_done[i] = 1;
    ++hke_start_runs;
    const HKE_Start_Entry &entry = k_hke_start_entries[i];
    if (entry.setup) entry.setup(mode);
    if (entry.also_setup) entry.also_setup(mode);
  }
}

extern "C" uint32_t HKE_start_up_initializer_count(void) { return k_hke_start_count; }

extern "C" const char *HKE_start_up_initializer_class_at(uint32_t index) {
  return index < k_hke_start_count ? k_hke_start_entries[index].class_name : nullptr;
}

extern "C" uint32_t HKE_start_up_initializer_kind_at(uint32_t index) {
  return index < k_hke_start_count ? static_cast<uint32_t>(k_hke_start_entries[index].kind) : 0u;
}

extern "C" uint8_t HKE_start_up_initializer_is_built(uint32_t index) {
  return index < k_hke_start_count && k_hke_start_entries[index].setup ? 1 : 0;
}

extern "C" uint32_t HKE_start_up_initializers_run(void) { return hke_start_runs; }
