/*
 * Works through a fixed table of start-up entries, each at most once per process, and lets callers
 * query the table and the progress through it. HK_start_library and HK_prepare_drawing both go
 * through HK_initialize_library, which takes a recursive mutex, installs the requested run mode in
 * the toolkit for the length of the pass and walks the table from first entry to last.
 * run_start_entry claims an entry through its once-flag, counts it and calls the set-ups listed
 * there. The table index ties the parts together: flags, run counts and query functions all use
 * it. After a completed pass a further call returns at once, so asking again with another run mode
 * changes nothing.
 */
#include "engine/hk_library.h"

#include "engine/documents/hk_sample_book.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_backstore_file_set.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_cpu_data_source.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_date_axis_kinds.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/axes/hk_log_axis_kinds.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/axes/hk_polar_axis_kinds.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_bounds_outline_overlay.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_depth_effect.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_image.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_dynamic.h"
#include "engine/kinds/ex_palette.h"
#include "engine/kinds/hk_line_attributes.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_shape.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/graphs/hk_graph.h"
#include "engine/public/hk_script_parts.h"
#include "engine/public/zqpublic_data.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/public/zqpublic_graphs.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_graph_attachment.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_edit.h"
#include "engine/graphs/hk_single_coordinate_graph_magnifier.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/graphs/hk_multiple_coordinate_graph_edit.h"
#include "engine/graphs/hk_multiple_coordinate_graph_magnifier.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/documents/hk_graph_template_loader.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_bezier_data_text.h"
#include "engine/kinds/hk_cubic_bezier_edit.h"
#include "engine/documents/hk_graph_templates.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_spreadsheet_maker_interface.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/documents/hk_graphic_document_manager.h"
#include "engine/panels/hk_graphic_selector.h"
#include "engine/documents/hk_split_view_delegate.h"
#include "engine/kinds/hk_group_container.h"
#include "engine/documents/hk_offscreen_layer.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/documents/hk_last_state.h"
#include "engine/documents/hk_magnifier_tool.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_stacking_data_operation.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/canvas/hk_vertex_index_helper.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/pagewriter/hk_html_text_escaper.h"
#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "engine/pagewriter/hk_web_form_representation_device.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_cg_text_attributes.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/hk_device_helper.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_log_mappings.h"
#include "engine/render/hk_pdf_device.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "engine/render/hk_view_drawing_context.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_group_cells.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/hk_string_column_table_data.h"
#include "engine/tables/hk_client_table_data.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/panels/hk_table_file_transfer.h"
#include "engine/panels/hk_table_column_formula.h"
#include "engine/panels/hkdn_table_ui.h"
#include "engine/tables/listings/hk_data_listing.h"
#include "engine/tables/listings/hk_legend.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/charts/hk_data_kind_listings.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/panels/hk_spreadsheet_selector.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/panels/hk_table_cell_edit_panels.h"
#include "engine/kinds/hk_path_data_text.h"
#include "engine/kinds/hk_path.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_calculator_panels.h"
#include "engine/panels/hk_color_selector.h"
#include "engine/panels/hkfn_font_selector.h"
#include "engine/panels/hk_formatter_selectors.h"
#include "engine/panels/hk_number_selectors.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/hkf_menu_selector_items.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "engine/controls/hk_graphic_control_qualifiers.h"
#include "engine/documents/hk_event_action_relay.h"
#include "engine/documents/hk_canvas_view.h"
#include "engine/documents/hk_document_window_controller.h"
#include "engine/panels/hk_cursor_selector.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/panels/hk_shortcuts_menu.h"
#include "engine/panels/hk_tools_menu.h"
#include "engine/panels/hkfn_document_status_bar.h"
#include "engine/panels/hk_graphic_inspector_window.h"
#include "engine/documents/hk_graphic_bundle_loader.h"
#include "engine/documents/hk_navigator_base.h"
#include "engine/canvas/hk_drag_and_drop.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/panels/hkfn_graphic_selector_cell.h"
#include "engine/controls/hk_scroller_qualifier.h"
#include "engine/kinds/hk_adapter.h"

#include <atomic>
#include <mutex>

namespace {

// One set-up of a module: one that takes the phase only, or one that also
// takes the run mode.
struct HK_Start_Call {
  // Filled when the set-up takes the phase alone. The constructors fill at most one of the two
  // pointers, and run_start_entry tests both for null before calling, so a call with neither
  // filled is an unused slot and is passed over.
  void (*phase_only)(int32_t) = nullptr;
  // Filled when the set-up also wants the run mode. Which value it receives as its second argument
  // is decided by the entry that holds the call, through takes_run_mode, and not by this struct.
  void (*with_run_mode)(int32_t, uint32_t) = nullptr;
  // Leaves both pointers null. It fills the slots an entry does not name: HK_Layer lists one
  // set-up, so its calls[0] holds that function and calls[1] to calls[3] come from here. Because
  // the constructors are constexpr, the table can be built by constant initialisation, before
  // dynamic initialisers run.
  constexpr HK_Start_Call() = default;
  // Not explicit, because the table lists bare function names and each one has to convert to an
  // HK_Start_Call inside the entry's braces. With explicit here the entries that name such a
  // function would stop compiling.
  constexpr HK_Start_Call(void (*call)(int32_t)) : phase_only(call) {}
  // Overload resolution picks this constructor or the one above from the declared parameters of
  // the function, so the table never states which form a set-up has. If a set-up changes from one
  // form to the other, its table lines stay as they are and a rebuild selects the other pointer. A
  // function with other parameter types matches neither constructor and is rejected at compile
  // time.
  constexpr HK_Start_Call(void (*call)(int32_t, uint32_t)) : with_run_mode(call) {}
};

// One initialiser of the start-up: the class it sets up and the module
// set-ups that prepare it (none for a class with nothing to prepare, and
// for a module's second initialiser).
struct HK_Start_Entry {
  // A string literal, so it lives as long as the program and can be handed out by pointer. It is
  // not a unique key: HK_Plain_Script_Part, for one, stands in several entries. Code that needs to
  // identify an entry has to use its index.
  const char *class_name;
  // Either 0 or 1. It selects where the second argument of a with_run_mode set-up comes from: 1
  // passes on the run mode given to the start-up, 0 passes the toolkit's current mode. It has no
  // effect on phase-only set-ups, even when they stand in an entry marked 1.
  uint8_t takes_run_mode;
  // Either 0 or 1, and reported by HK_library_initializer_is_second; running an entry does not
  // look at it. It is 1 just for entries made with HK_START_SECOND. A class name repeated through
  // HK_START_CLASS keeps 0, so the field does not mark every repeated name.
  uint8_t second;
  // Called in array order, so where an entry names two set-ups the first listed finishes before
  // the second begins. Four is the limit: a fifth name in an entry fails to compile until this
  // bound is raised. Unnamed slots are null calls, and the loop in run_start_entry visits them
  // without effect.
  HK_Start_Call calls[4];
};

// The names after the class become the initialisers of calls. With none, as for HK_Name_Registry,
// the inner braces are empty and all four slots are null; the entry still gets a flag and a run
// count like the others. The same set-up may stand in several entries, and it is then called once
// for each of them.
#define HK_START_CLASS(name, ...) HK_Start_Entry{name, 0, 0, {__VA_ARGS__}}
// Differs from HK_START_CLASS just in setting takes_run_mode to 1. One set-up may be listed under
// both macros, as HK_line_class_setup is for HK_Line_Source and for HK_Line_Edit; the choice
// belongs to the entry, not to the function.
#define HK_START_RUN_MODE(name, ...) HK_Start_Entry{name, 1, 0, {__VA_ARGS__}}
// Takes no set-ups, so running such an entry claims its flag and raises its count and does nothing
// more. The entry still holds a place in the table, which means that removing one shifts the index
// of the entries after it for callers of the query functions.
#define HK_START_SECOND(name) HK_Start_Entry{name, 0, 1, {}}

// The engine's initialisers in the library's start-up order.
const HK_Start_Entry k_start_entries[] = {
    HK_START_CLASS("HK_Animation_Clock", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Name_Registry"),
    HK_START_CLASS("HK_Attribute_Qualifier", HK_legend_class_setup),
    HK_START_CLASS("HK_Table_Data_Source", HK_table_data_source_class_setup),
    HK_START_CLASS("HK_Table_Data_Decoder", HK_table_data_decoder_class_setup),
    HK_START_CLASS("HK_Table_Data", HK_table_data_class_setup),
    HK_START_CLASS("HK_String_Column_Table_Data", HK_string_column_table_data_class_setup),
    HK_START_CLASS("QuorvelCodeTableData", HK_client_table_data_class_setup),
    HK_START_CLASS("HK_Formula"),
    HK_START_CLASS("HK_Table_Column_Formula", HK_table_column_formula_class_setup),
    HK_START_CLASS("HK_Table_Formula"),
    HK_START_CLASS("HK_HTML_Text_Escaper", HK_html_text_escaper_class_setup, HK_markup_text_escaper_class_setup),
    HK_START_CLASS("HK_Device_Helper", HK_device_helper_class_setup),
    HK_START_CLASS("HK_Drawing_Context", HK_drawing_context_class_setup),
    HK_START_CLASS("HK_Coordinate_Value_Writer", HK_coordinate_value_writer_class_setup, HK_date_coordinate_value_writer_class_setup),
    HK_START_CLASS("HK_Date_Coordinate_Value_Writer", HK_coordinate_value_writer_class_setup, HK_date_coordinate_value_writer_class_setup),
    HK_START_CLASS("HK_Coordinate_Mapping", HK_coordinate_mapping_class_setup),
    HK_START_CLASS("HK_Linear_Mapping", HK_linear_mapping_class_setup, HK_coordinate_mapping_variant_class_setup),
    HK_START_CLASS("HK_Page_Point_Mapping", HK_page_point_mapping_class_setup),
    HK_START_CLASS("HK_Coordinate_Mapping_Variant", HK_linear_mapping_class_setup, HK_coordinate_mapping_variant_class_setup),
    HK_START_CLASS("HK_Y_Log_Mapping", HK_log_mappings_class_setup),
    HK_START_CLASS("HK_X_Log_Mapping", HK_log_mappings_class_setup),
    HK_START_CLASS("HK_Log_Log_Mapping", HK_log_mappings_class_setup),
    HK_START_CLASS("HK_Angular_Mapping", HK_angular_mapping_class_setup),
    HK_START_CLASS("HK_Log_Angular_Mapping", HK_log_mappings_class_setup),
    HK_START_CLASS("HK_Date_Y_Log_Mapping", HK_log_mappings_class_setup),
    HK_START_CLASS("HK_Position_Readout", HK_position_readout_class_setup),
    HK_START_CLASS("HK_CG_Drawing_Context", HK_cg_drawing_context_class_setup, HK_cg_text_attributes_class_setup),
    HK_START_CLASS("HK_Quartz_Context_Device", HK_pdf_device_class_setup),
    HK_START_CLASS("HK_View_Drawing_Context", HK_view_drawing_context_class_setup),
    HK_START_CLASS("HK_Hit_Test_Context", HK_hit_test_context_class_setup),
    HK_START_CLASS("HK_Offscreen_Layer", HK_offscreen_layer_class_setup),
    HK_START_CLASS("HK_Cached_Page_Renderer"),
    HK_START_CLASS("HK_View_Drawing_Device", HK_pdf_device_class_setup),
    HK_START_CLASS("HK_Class_Information", HK_class_information_class_setup),
    HK_START_CLASS("HK_Kind_Descriptor", HK_kind_descriptor_class_setup),
    HK_START_CLASS("HK_Event_Action_Relay", HK_event_action_relay_class_setup),
    HK_START_CLASS("HK_Graphic_Bounds_Part", HK_graphic_parts_class_setup),
    HK_START_CLASS("HK_Graphic_Attributes", HK_graphic_attributes_class_setup, HK_line_attributes_class_setup),
    HK_START_CLASS("HK_Graphic_Style_Attributes", HK_graphic_attributes_class_setup),
    HK_START_CLASS("HK_Image_Bounds_Attributes", HK_image_bounds_attributes_class_setup),
    HK_START_CLASS("HK_Frame_Outline_Painter", HK_bounds_outline_overlay_class_setup),
    HK_START_CLASS("HK_Graphic_Reference"),
    HK_START_CLASS("HK_Graphic_Source", HK_graphic_parts_class_setup),
    HK_START_CLASS("HK_Graphic_Draw", HK_graphic_draw_class_setup),
    HK_START_CLASS("HK_Widget_Controller"),
    HK_START_CLASS("HK_Graphic_Name_Part", HK_graphic_parts_class_setup),
    HK_START_CLASS("HK_Graphic_Container", HK_graphic_parts_class_setup),
    HK_START_CLASS("HK_Graphic_Master", HK_graphic_master_class_setup),
    HK_START_CLASS("HK_Fill_Gradient", HK_fill_gradient_class_setup),
    HK_START_CLASS("HK_Depth_Effect", HK_depth_effect_class_setup),
    HK_START_CLASS("HK_Data_Text"),
    HK_START_CLASS("HK_Frame_Geometry_Adapter"),
    HK_START_CLASS("HK_PDF_Device", HK_pdf_device_class_setup),
    HK_START_CLASS("HK_Web_Representation_Device", HK_web_representation_device_class_setup, HK_xhtml_views_class_setup),
    HK_START_CLASS("HK_Image_Representation"),
    HK_START_CLASS("HK_Graphic_List", HK_graphic_list_class_setup),
    HK_START_CLASS("HK_PDF_Representation"),
    HK_START_CLASS("HK_Graph_Attachment", HK_graph_attachment_class_setup),
    HK_START_CLASS("HK_Layer_Source", HK_layer_class_setup),
    HK_START_CLASS("HK_Layer_Draw", HK_layer_draw_class_setup),
    HK_START_CLASS("HK_Layer_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Layer_Name_Registry", HK_layer_class_setup),
    HK_START_CLASS("HK_Layer_Container", HK_layer_class_setup),
    HK_START_CLASS("HK_Layer", HK_layer_class_setup),
    HK_START_CLASS("HK_Layer_Content_Index", HK_layer_content_index_class_setup),
    HK_START_CLASS("HK_Simple_Content_Index"),
    HK_START_CLASS("HK_Graph_Template_Loader", HK_graph_template_loader_class_setup),
    HK_START_CLASS("HK_Dynamic_Source", HK_dynamic_class_setup),
    HK_START_CLASS("HK_Dynamic_Draw", HK_dynamic_class_setup),
    HK_START_CLASS("HK_Dynamic_Script", HK_dynamic_class_setup),
    HK_START_CLASS("HK_Dynamic", HK_dynamic_class_setup),
    HK_START_CLASS("EX_Palette_Source", EX_palette_class_setup),
    HK_START_CLASS("EX_Palette_Draw", EX_palette_class_setup),
    HK_START_CLASS("EX_Palette", EX_palette_class_setup),
    HK_START_CLASS("HK_Line_Source", HK_line_class_setup),
    HK_START_CLASS("HK_Line_Draw", HK_line_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Line", HK_line_class_setup),
    HK_START_CLASS("HK_Shape_Source", HK_shape_class_setup),
    HK_START_CLASS("HK_Shape_Draw", HK_shape_class_setup),
    HK_START_CLASS("HK_Shape", HK_shape_class_setup),
    HK_START_CLASS("HK_Rectangle_Source", HK_rectangle_class_setup),
    HK_START_CLASS("HK_Rectangle_Draw", HK_rectangle_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Rectangle", HK_rectangle_class_setup),
    HK_START_CLASS("HK_Circle_Source", HK_circle_class_setup),
    HK_START_CLASS("HK_Circle_Draw", HK_circle_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Circle", HK_circle_class_setup),
    HK_START_CLASS("HK_Label_Source", HK_label_class_setup),
    HK_START_CLASS("HK_Label_Draw", HK_label_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Label", HK_label_class_setup),
    HK_START_CLASS("HK_Label_Text_Coder"),
    HK_START_CLASS("HK_Curve_Source", HK_curve_class_setup),
    HK_START_CLASS("HK_Curve_Draw", HK_curve_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Curve", HK_curve_class_setup),
    HK_START_CLASS("HK_Cell_Grid", HK_cell_grid_class_setup),
    HK_START_CLASS("HK_Group_Source", HK_group_class_setup),
    HK_START_CLASS("HK_Group_Draw", HK_group_class_setup),
    HK_START_CLASS("HK_Group_Container", HK_group_container_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Group", HK_group_class_setup),
    HK_START_CLASS("HK_Table_Group_Source", HK_table_group_class_setup),
    HK_START_CLASS("HK_Table_Group_Draw", HK_table_group_class_setup),
    HK_START_CLASS("HK_Table_Group", HK_table_group_class_setup),
    HK_START_CLASS("HK_Data_Table_Source", HK_data_table_class_setup),
    HK_START_CLASS("HK_Table_Group_Cells", HK_table_group_cells_class_setup),
    HK_START_CLASS("HK_Data_Table_Draw", HK_data_table_class_setup),
    HK_START_CLASS("HK_Data_Table", HK_data_table_class_setup),
    HK_START_CLASS("HK_Image_Source", HK_image_class_setup),
    HK_START_CLASS("HK_Image_Draw", HK_image_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Image", HK_image_class_setup),
    HK_START_CLASS("HK_Control_Item", HK_controls_class_setup),
    HK_START_RUN_MODE("HK_Magnifier_Tool", HK_magnifier_tool_class_setup),
    HK_START_CLASS("HK_Magnification"),
    HK_START_CLASS("HK_Axis_Source", HK_axis_class_setup),
    HK_START_CLASS("HK_Axis_Draw", HK_axis_class_setup),
    HK_START_CLASS("HK_Axis", HK_axis_class_setup),
    HK_START_CLASS("HK_Grid_Source", HK_grid_class_setup),
    HK_START_CLASS("HK_Grid_Draw", HK_grid_class_setup),
    HK_START_CLASS("HK_Grid", HK_grid_class_setup),
    HK_START_CLASS("HK_Graph_Source", HK_graph_class_setup),
    HK_START_CLASS("HK_Graph_Container", HK_graph_class_setup),
    HK_START_CLASS("HK_Graph_Draw", HK_graph_draw_class_setup),
    HK_START_CLASS("HK_Graph_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Graph", HK_graph_class_setup),
    HK_START_CLASS("HK_Tick_Label_Formatter", HK_axis_scalers_class_setup),
    HK_START_CLASS("HK_Number_Tick_Label_Formatter", HK_number_formatter_class_setup),
    HK_START_CLASS("HK_Axis_Autoscaler", HK_axis_scalers_class_setup),
    HK_START_CLASS("HK_X_Axis_Draw_Base", HK_axis_draw_bases_class_setup),
    HK_START_CLASS("HK_X_Axis_Source", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_X_Axis_Draw", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_X_Axis", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Y_Axis_Draw_Base", HK_axis_draw_bases_class_setup),
    HK_START_CLASS("HK_Y_Axis_Source", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Y_Axis_Draw", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Y_Axis", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Linear_Axis_Autoscaler", HK_linear_autoscaler_class_setup),
    HK_START_CLASS("HK_X_Grid_Draw_Base", HK_axis_draw_bases_class_setup),
    HK_START_CLASS("HK_X_Grid_Source", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_X_Grid_Draw", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_X_Grid", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Y_Grid_Draw_Base", HK_axis_draw_bases_class_setup),
    HK_START_CLASS("HK_Y_Grid_Source", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Y_Grid_Draw", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Y_Grid", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Polygon_Source", HK_polygon_class_setup),
    HK_START_CLASS("HK_Polygon_Draw", HK_polygon_class_setup),
    HK_START_CLASS("HK_Polygon_Script_Part", HK_polygon_class_setup),
    HK_START_CLASS("HK_Polygon", HK_polygon_class_setup),
    HK_START_CLASS("HK_Point_Data_Text", HK_point_data_text_class_setup),
    HK_START_CLASS("HK_Cubic_Bezier_Source", HK_cubic_bezier_class_setup),
    HK_START_CLASS("HK_Cubic_Bezier_Draw", HK_cubic_bezier_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Cubic_Bezier", HK_cubic_bezier_class_setup),
    HK_START_CLASS("HK_Bezier_Data_Text", HK_bezier_data_text_class_setup),
    HK_START_CLASS("HK_Path_Source", HK_path_class_setup),
    HK_START_CLASS("HK_Path_Draw", HK_path_class_setup),
    HK_START_CLASS("HK_Path_Script_Part", HK_path_class_setup),
    HK_START_CLASS("HK_Path", HK_path_class_setup),
    HK_START_CLASS("HK_Path_Data_Text", HK_path_data_text_class_setup),
    HK_START_CLASS("HK_Stacking_Data_Operation", HK_stacking_data_operation_class_setup),
    HK_START_CLASS("HK_Point_Tag", HK_point_tag_class_setup),
    HK_START_CLASS("HK_Point_Tag_Variant_2", HK_point_tag_class_setup),
    HK_START_CLASS("HK_Point_Tag_Variant_1", HK_point_tag_class_setup),
    HK_START_CLASS("HK_Function_Source", HK_function_class_setup),
    HK_START_CLASS("HK_Function_Draw", HK_function_class_setup),
    HK_START_CLASS("HK_Function_Script_Part", HK_function_class_setup),
    HK_START_CLASS("HK_Function", HK_function_class_setup),
    HK_START_CLASS("HK_Function_Data_Text", HK_function_class_setup),
    HK_START_CLASS("HK_Trajectory_Source", HK_trajectory_class_setup),
    HK_START_CLASS("HK_Trajectory_Draw", HK_trajectory_class_setup),
    HK_START_CLASS("HK_Trajectory_Script_Part", HK_trajectory_class_setup),
    HK_START_CLASS("HK_Trajectory", HK_trajectory_class_setup),
    HK_START_CLASS("HK_Trajectory_Data_Text", HK_trajectory_class_setup),
    HK_START_CLASS("HK_Scatter_Source", HK_scatter_class_setup),
    HK_START_CLASS("HK_Scatter_Draw", HK_scatter_class_setup),
    HK_START_CLASS("HK_Scatter_Script_Part", HK_scatter_class_setup),
    HK_START_CLASS("HK_Scatter", HK_scatter_class_setup),
    HK_START_CLASS("HK_Scatter_Data_Text", HK_scatter_class_setup),
    HK_START_CLASS("HK_Trend_Builder"),
    HK_START_CLASS("HK_Table_Data_Text", HK_table_data_text_class_setup),
    HK_START_CLASS("HK_Date_Axis_Source", HK_date_axes_class_setup),
    HK_START_CLASS("HK_Date_Grid_Source", HK_date_axes_class_setup),
    HK_START_CLASS("HK_Date_Grid_Draw", HK_date_axis_kinds_class_setup),
    HK_START_CLASS("HK_Date_Grid", HK_date_axis_kinds_class_setup),
    HK_START_CLASS("HK_Date_Tick_Label_Formatter", HK_date_axes_class_setup),
    HK_START_CLASS("HK_Date_Axis_Autoscaler", HK_date_axes_class_setup),
    HK_START_CLASS("HK_Date_Axis_Draw", HK_date_axis_kinds_class_setup),
    HK_START_CLASS("HK_Date_Axis", HK_date_axis_kinds_class_setup),
    HK_START_CLASS("HK_Single_Coordinate_Graph_Source", HK_single_coordinate_graph_class_setup),
    HK_START_CLASS("HK_Single_Coordinate_Graph_Draw", HK_single_coordinate_graph_draw_class_setup),
    HK_START_CLASS("HK_Single_Coordinate_Graph_Container", HK_single_coordinate_graph_class_setup),
    HK_START_CLASS("HK_Single_Coordinate_Graph", HK_single_coordinate_graph_class_setup),
    HK_START_CLASS("HK_Multiple_Coordinate_Graph_Source", HK_multiple_coordinate_graph_class_setup),
    HK_START_CLASS("HK_Multiple_Coordinate_Graph_Draw", HK_multiple_coordinate_graph_draw_class_setup),
    HK_START_CLASS("HK_Multiple_Coordinate_Graph", HK_multiple_coordinate_graph_class_setup),
    HK_START_CLASS("HK_Single_Coordinate_Graph_Magnifier", HK_single_coordinate_graph_magnifier_class_setup),
    HK_START_CLASS("HK_Multiple_Coordinate_Graph_Magnifier", HK_multiple_coordinate_graph_magnifier_class_setup),
    HK_START_CLASS("HK_Graph_Template", HK_graph_template_class_setup),
    HK_START_CLASS("HK_Single_Coordinate_Graph_Template", HK_single_coordinate_graph_template_class_setup),
    HK_START_CLASS("HK_Multiple_Coordinate_Graph_Template", HK_multiple_coordinate_graph_template_class_setup),
    HK_START_CLASS("HK_Graph_Assembler", HK_graph_template_class_setup),
    HK_START_CLASS("HK_Single_Coordinate_Graph_Assembler", HK_single_coordinate_graph_assembler_class_setup),
    HK_START_CLASS("HK_Multiple_Coordinate_Graph_Assembler", HK_multiple_coordinate_graph_assembler_class_setup),
    HK_START_CLASS("HK_Coordinate_Update_Layer"),
    HK_START_CLASS("HK_Display_Layer", HK_display_layer_class_setup),
    HK_START_CLASS("HK_Root_Layer_View", HK_root_layer_view_class_setup),
    HK_START_CLASS("HK_Page_View_Layer"),
    HK_START_CLASS("HK_Points_Scale", HK_graphic_view_master_class_setup),
    HK_START_CLASS("HK_Magnification_Layer"),
    HK_START_CLASS("HK_Animation_Layer", HK_script_parts_class_setup),
    HK_START_RUN_MODE("HK_Page_Layer", HK_page_layer_class_setup),
    HK_START_RUN_MODE("HK_Graphic_View_Widget", HK_graphic_view_master_class_setup),
    HK_START_CLASS("HK_Graphic_View_Master", HK_graphic_view_master_class_setup),
    HK_START_CLASS("HK_Legend_Base", HK_legend_class_setup),
    HK_START_CLASS("HK_Legend", HK_legend_class_setup),
    HK_START_CLASS("HK_Data_Listing", HK_data_listing_class_setup),
    HK_START_CLASS("HK_Curve_Data_Listing", HK_data_kind_listings_class_setup),
    HK_START_CLASS("HK_Bar_Chart_Listing", HK_bar_chart_listing_class_setup),
    HK_START_CLASS("HK_Pie_Chart_Listing", HK_pie_chart_listing_class_setup),
    HK_START_CLASS("HK_Point_Map_Listing", HK_data_kind_listings_class_setup),
    HK_START_CLASS("HK_Column_Listing", HK_table_column_listings_class_setup),
    HK_START_CLASS("HK_Table_Listing", HK_table_column_listings_class_setup),
    HK_START_CLASS("HK_Graphic_View", HK_graphic_view_class_setup),
    HK_START_CLASS("HK_Vertex_Index_Helper", HK_vertex_index_helper_class_setup),
    HK_START_CLASS("HK_Reverse_Vertex_Index", HK_vertex_index_helper_class_setup),
    HK_START_CLASS("HK_Marker_Painter", HK_marker_painter_class_setup),
    HK_START_RUN_MODE("HK_Graphic_Edit", HK_graphic_edit_class_setup, HK_graphic_edit_history_class_setup),
    HK_START_RUN_MODE("HK_Dynamic_Edit", HK_dynamic_class_setup),
    HK_START_RUN_MODE("EX_Palette_Edit", EX_palette_edit_class_setup),
    HK_START_CLASS("HK_Control_Qualifier"),
    HK_START_CLASS("HK_Graphic_Trap_Qualifier"),
    HK_START_CLASS("HK_Trap_Qualifier"),
    HK_START_CLASS("HK_Graphic_Selector_Base"),
    HK_START_CLASS("HK_Graphic_Bundle_Loader", HK_graphic_bundle_loader_class_setup),
    HK_START_CLASS("HKFN_Graphic_Selector", HK_graphic_selector_class_setup),
    HK_START_CLASS("HK_Navigator_Base", HK_navigator_base_class_setup),
    HK_START_CLASS("HKFN_Graphic_Navigator", HKFN_graphic_navigator_class_setup),
    HK_START_CLASS("HK_Last_State", HK_last_state_class_setup),
    HK_START_CLASS("HK_Edit_Commands", HK_edit_commands_class_setup),
    HK_START_CLASS("HK_Layer_Commands", HK_layer_commands_class_setup),
    HK_START_CLASS("HK_Drag_Source", HK_drag_and_drop_class_setup),
    HK_START_CLASS("HK_Drag_Destination", HK_drag_and_drop_class_setup),
    HK_START_RUN_MODE("HK_Layer_Edit", HK_layer_edit_class_setup),
    HK_START_RUN_MODE("HK_Graph_Edit", HK_graph_edit_class_setup),
    HK_START_CLASS("HK_Owned_Qualifier"),
    HK_START_CLASS("HK_Undo_Manager", HK_undo_manager_class_setup),
    HK_START_CLASS("HKFN_NSView", HK_canvas_view_class_setup),
    HK_START_CLASS("HK_Layer_Manager", HK_layer_manager_class_setup),
    HK_START_CLASS("HK_Print_Helper", HK_print_export_panel_class_setup),
    HK_START_CLASS("HK_Print_Export_Panel", HK_print_export_panel_class_setup),
    HK_START_CLASS("HK_Tools_Menu", HK_tools_menu_class_setup),
    HK_START_CLASS("HK_Shortcuts_Menu", HK_shortcuts_menu_class_setup),
    HK_START_CLASS("HK_Status_Bar_Base", HKFN_document_status_bar_class_setup),
    HK_START_CLASS("HKFN_Document_Status_Bar", HKFN_document_status_bar_class_setup),
    HK_START_CLASS("HK_Graphic_Document", HK_graphic_document_class_setup, HK_document_interfaces_class_setup),
    HK_START_CLASS("HKFN_Graphic_Document_UI", HK_document_window_controller_class_setup),
    HK_START_SECOND("HK_View_Drawing_Device"),
    HK_START_CLASS("HKFN_Document_SplitView_Delegate", HK_split_view_delegate_class_setup),
    HK_START_CLASS("HK_Graphic_Document_Manager", HK_graphic_document_manager_class_setup, HK_graphic_document_manager_ui_class_setup),
    HK_START_CLASS("HKFN_Graphic_Document_Manager_UI", HK_graphic_document_manager_class_setup, HK_graphic_document_manager_ui_class_setup),
    HK_START_RUN_MODE("HK_Group_Edit", HK_group_class_setup),
    HK_START_RUN_MODE("HK_Table_Group_Edit", HK_table_group_class_setup),
    HK_START_RUN_MODE("HK_Data_Table_Edit", HK_data_table_class_setup),
    HK_START_RUN_MODE("HK_Line_Edit", HK_line_class_setup),
    HK_START_RUN_MODE("HK_Shape_Edit", HK_shape_class_setup),
    HK_START_RUN_MODE("HK_Circle_Edit", HK_circle_class_setup),
    HK_START_RUN_MODE("HK_Rectangle_Edit", HK_rectangle_class_setup),
    HK_START_RUN_MODE("HK_Label_Edit", HK_label_class_setup),
    HK_START_RUN_MODE("HK_Curve_Edit", HK_curve_class_setup),
    HK_START_RUN_MODE("HK_Image_Edit", HK_image_class_setup),
    HK_START_RUN_MODE("HK_Polygon_Edit", HK_polygon_edit_class_setup),
    HK_START_RUN_MODE("HK_Cubic_Bezier_Edit", HK_cubic_bezier_edit_class_setup),
    HK_START_RUN_MODE("HK_Path_Edit", HK_path_class_setup),
    HK_START_RUN_MODE("HK_Trajectory_Edit", HK_trajectory_class_setup),
    HK_START_RUN_MODE("HK_Scatter_Edit", HK_scatter_class_setup),
    HK_START_RUN_MODE("HK_Function_Edit", HK_function_class_setup),
    HK_START_RUN_MODE("HK_Axis_Edit", HK_axis_edit_class_setup),
    HK_START_RUN_MODE("HK_Linear_Axis_Edit", HK_axis_edit_class_setup),
    HK_START_RUN_MODE("HK_Date_Axis_Edit", HK_axis_edit_class_setup),
    HK_START_RUN_MODE("HK_Grid_Edit", HK_grid_class_setup),
    HK_START_RUN_MODE("HK_Linear_Grid_Edit", HK_linear_axes_class_setup),
    HK_START_RUN_MODE("HK_Date_Grid_Edit", HK_linear_axes_class_setup),
    HK_START_RUN_MODE("HK_Single_Coordinate_Graph_Edit", HK_single_coordinate_graph_edit_class_setup),
    HK_START_RUN_MODE("HK_Multiple_Coordinate_Graph_Edit", HK_multiple_coordinate_graph_edit_class_setup),
    HK_START_CLASS("HKWN_Control_View", HK_canvas_view_class_setup),
    HK_START_CLASS("HK_Log_Tick_Label_Formatter", HK_log_axes_class_setup),
    HK_START_CLASS("HK_Y_Log_Grid_Source", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_Y_Log_Grid_Draw", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_Y_Log_Grid", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_Y_Log_Axis", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_Y_Log_Axis_Source", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_Y_Log_Axis_Draw", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_X_Log_Grid_Source", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_X_Log_Grid_Draw", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_X_Log_Grid", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_X_Log_Axis", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_X_Log_Axis_Source", HK_log_axis_kinds_class_setup),
    HK_START_CLASS("HK_X_Log_Axis_Draw", HK_log_axis_kinds_class_setup),
    HK_START_SECOND("HK_Log_Tick_Label_Formatter"),
    HK_START_CLASS("HK_Log_Axis_Autoscaler", HK_log_axes_class_setup),
    HK_START_RUN_MODE("HK_Log_Axis_Edit", HK_axis_edit_class_setup),
    HK_START_RUN_MODE("HK_Log_Grid_Edit", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Angle_Grid_Source", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Angle_Grid_Draw", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Angle_Grid", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Angle_Axis_Source", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Angle_Axis_Draw", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Angle_Axis", HK_polar_axis_kinds_class_setup),
    HK_START_RUN_MODE("HK_Angle_Axis_Edit", HK_polar_axis_kinds_class_setup),
    HK_START_RUN_MODE("HK_Angle_Grid_Edit", HK_linear_axes_class_setup),
    HK_START_CLASS("HK_Radius_Grid_Source", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Radius_Grid_Draw", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Radius_Grid", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Radius_Axis_Source", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Radius_Axis_Draw", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Radius_Axis", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Log_Radius_Grid_Source", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Log_Radius_Grid_Draw", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Log_Radius_Grid", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Log_Radius_Axis_Source", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Log_Radius_Axis_Draw", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Log_Radius_Axis", HK_polar_axis_kinds_class_setup),
    HK_START_CLASS("HK_Point_Map_Source", HK_point_map_class_setup),
    HK_START_CLASS("HK_Point_Map_Draw", HK_point_map_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Point_Map", HK_point_map_class_setup),
    HK_START_CLASS("HK_Point_Map_Data_Text", HK_point_map_class_setup),
    HK_START_RUN_MODE("HK_Point_Map_Edit", HK_point_map_class_setup),
    HK_START_CLASS("HK_Current_Context_Device", HK_pdf_device_class_setup),
    HK_START_CLASS("HK_Data_Source", HK_data_source_class_setup),
    HK_START_CLASS("HK_Backstore_File_Set", HK_backstore_file_set_class_setup),
    HK_START_CLASS("HK_Backstore_Row_Store", HK_backstore_row_store_class_setup),
    HK_START_CLASS("HK_Acquired_Data_Curve_Source", HK_acquired_data_kinds_class_setup),
    HK_START_CLASS("HK_Acquired_Data_Curve_Draw", HK_acquired_data_kinds_class_setup),
    HK_START_CLASS("HK_Acquired_Data_Curve", HK_acquired_data_kinds_class_setup),
    HK_START_CLASS("HK_Spectrum_Source", HK_acquired_data_kinds_class_setup),
    HK_START_CLASS("HK_Acquired_Data_Spectrum_Draw", HK_acquired_data_kinds_class_setup),
    HK_START_CLASS("HK_Acquired_Data_Spectrum", HK_acquired_data_kinds_class_setup),
    HK_START_CLASS("HK_Acquired_Data_Scatter_Source", HK_acquired_data_kinds_class_setup),
    HK_START_CLASS("HK_Acquired_Data_Scatter_Draw", HK_acquired_data_kinds_class_setup),
    HK_START_CLASS("HK_Acquired_Data_Scatter", HK_acquired_data_kinds_class_setup),
    HK_START_CLASS("HK_Graph_Templates", HK_graph_templates_class_setup),
    HK_START_CLASS("HK_Data_Graph_Presenter", HK_data_graph_presenter_class_setup),
    HK_START_CLASS("HK_Data_Graph_Presenter_A", HK_data_graph_presenter_class_setup),
    HK_START_CLASS("HK_Data_Graph_Presenter_B", HK_data_graph_presenter_class_setup),
    HK_START_CLASS("HK_Data_Controller", HK_data_source_class_setup),
    HK_START_CLASS("HK_CPU_Data_Source", HK_cpu_data_source_class_setup),
    HK_START_CLASS("ZQPUBLIC_GraphicView", ZQPUBLIC_graphs_class_setup),
    HK_START_CLASS("ZQPUBLIC_GraphicDocument", ZQPUBLIC_graphic_document_class_setup),
    HK_START_CLASS("ZQPUBLIC_GraphicContainerView", ZQPUBLIC_graphic_document_class_setup),
    HK_START_CLASS("ZQPUBLIC_Layer", ZQPUBLIC_graphic_class_setup),
    HK_START_CLASS("ZQPUBLIC_Graphic", ZQPUBLIC_graphic_class_setup),
    HK_START_CLASS("ZQPUBLIC_Line", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_Rectangle", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_Circle", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_Curve", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_Group", ZQPUBLIC_graphs_class_setup),
    HK_START_CLASS("ZQPUBLIC_Image", ZQPUBLIC_graphs_class_setup),
    HK_START_CLASS("ZQPUBLIC_Label", ZQPUBLIC_graphs_class_setup),
    HK_START_CLASS("ZQPUBLIC_Path", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_Polygon", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_CubicBezier", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_Function", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_Scatter", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_Trajectory", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_PointMap", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_Graph", ZQPUBLIC_graphs_class_setup),
    HK_START_CLASS("ZQPUBLIC_SingleCoordinateGraph", ZQPUBLIC_graphs_class_setup),
    HK_START_CLASS("ZQPUBLIC_MultipleCoordinateGraph", ZQPUBLIC_graphs_class_setup),
    HK_START_CLASS("HKFN_Graphic_Selector_Cell_State", HKFN_graphic_selector_cell_class_setup),
    HK_START_CLASS("HKFN_Graphic_Navigator_Cell_State", HKFN_graphic_navigator_class_setup),
    HK_START_CLASS("HK_Default_Control_Behavior", HK_template_outlet_binder_class_setup, HK_value_controls_class_setup),
    HK_START_CLASS("HK_Scroller_Qualifier", HK_scroller_qualifier_class_setup),
    HK_START_CLASS("HK_Dial_Behavior"),
    HK_START_CLASS("HK_Slider_Behavior"),
    HK_START_CLASS("HK_Button_Behavior"),
    HK_START_CLASS("HK_Stepper_Behavior"),
    HK_START_CLASS("HK_Formatter_Behavior"),
    HK_START_CLASS("HK_Color_Well_Behavior"),
    HK_START_CLASS("HK_Popup_Button_Qualifier", HK_controls_class_setup),
    HK_START_CLASS("HK_Control_Qualifier_A", HK_value_controls_class_setup),
    HK_START_CLASS("HK_Group_Control_Qualifier"),
    HK_START_CLASS("ZQPUBLIC_Control", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_ProgressIndicator", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_Dial", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_Slider", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_Button", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_Stepper", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_Formatter", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_ColorWell", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_Menu", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_ColorPointMap", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("ZQPUBLIC_GroupControl", ZQPUBLIC_controls_class_setup),
    HK_START_CLASS("HK_Template_Outlet_Binder", HK_template_outlet_binder_class_setup),
    HK_START_CLASS("HK_Web_Form_Representation_Device", HK_web_form_representation_device_class_setup),
    HK_START_CLASS("HKF_Selector_Inspector_Background", HKF_selector_inspector_background_class_setup),
    HK_START_CLASS("HK_Table_Edit", HK_table_edit_class_setup),
    HK_START_CLASS("HK_Table_File_Transfer", HK_table_file_transfer_class_setup),
    HK_START_CLASS("HKDN_Table_Cell_Edit_UI", HK_table_cell_edit_panels_class_setup),
    HK_START_CLASS("HKDN_Table_Data_Cell_Edit_UI", HK_table_cell_edit_panels_class_setup),
    HK_START_CLASS("HKDN_Table_Header_Cell_Edit_UI", HK_table_cell_edit_panels_class_setup),
    HK_START_CLASS("HKDN_Table_Cell_Edit_Text_Field", HK_table_cell_edit_panels_class_setup),
    HK_START_CLASS("HKDN_Table_Cell_Edit_Window", HK_table_cell_edit_panels_class_setup),
    HK_START_CLASS("HK_Table_Event_Qualifier", HK_table_event_qualifier_class_setup),
    HK_START_CLASS("HKDN_Table_UI", HKDN_table_ui_class_setup),
    HK_START_SECOND("HK_Angle_Grid_Edit"),
    HK_START_CLASS("HK_Spreadsheet_Selector", HK_spreadsheet_selector_class_setup),
    HK_START_CLASS("QuorvelCodeTableController", HKDN_table_ui_class_setup),
    HK_START_CLASS("ZQPUBLIC_Table", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("ZQPUBLIC_TableData", HK_client_table_data_class_setup),
    HK_START_CLASS("ZQPUBLIC_DataTable", ZQPUBLIC_data_table_class_setup),
    HK_START_CLASS("HK_Plain_Script_Part", HK_script_parts_class_setup),
    HK_START_CLASS("HK_Adapter_Source", HK_adapter_class_setup),
    HK_START_CLASS("HK_Adapter_Draw", HK_adapter_class_setup),
    HK_START_CLASS("HK_Adapter_Script_Part", HK_adapter_class_setup),
    HK_START_CLASS("HK_Adapter_Graphic", HK_adapter_class_setup),
    HK_START_RUN_MODE("HK_Adapter_Edit", HK_adapter_class_setup),
    HK_START_CLASS("ZQPUBLIC_GraphicAdapter", ZQPUBLIC_data_class_setup),
    HK_START_CLASS("HK_Graphics_User_Facility", HK_graphics_user_facility_class_setup, HK_screen_user_facility_class_setup),
    HK_START_CLASS("HK_Screen_User_Facility", HK_graphics_user_facility_class_setup, HK_screen_user_facility_class_setup),
    HK_START_CLASS("HK_Cursor_Selector", HK_cursor_selector_class_setup),
    HK_START_CLASS("HK_Information_Selector_Panel", HK_engine_selector_panels_class_setup),
    HK_START_CLASS("HK_Data_Selector_Editor", HK_engine_selector_panels_class_setup),
    HK_START_CLASS("HK_Table_Converter_Selector", HK_table_converter_selector_class_setup),
    HK_START_CLASS("HK_Table_Importer", HK_table_converter_selector_class_setup),
    HK_START_CLASS("HKD_Table_Exporter", HK_table_converter_selector_class_setup),
    HK_START_CLASS("HK_Color_Selector", HK_color_selector_class_setup),
    HK_START_CLASS("HK_Calculator_Panel", HK_calculator_panels_class_setup),
    HK_START_CLASS("HK_Scientific_Calculator_Panel", HK_calculator_panels_class_setup),
    HK_START_CLASS("HK_Number_Selector", HK_number_selectors_class_setup),
    HK_START_CLASS("HK_Date_Selector", HK_number_selectors_class_setup),
    HK_START_CLASS("HK_Formatter_Selector", HK_formatter_selectors_class_setup),
    HK_START_CLASS("HK_Widestring_Formatter_Selector", HK_formatter_selectors_class_setup),
    HK_START_CLASS("HKF_Unit_Formatter_Selector", HK_formatter_selectors_class_setup),
    HK_START_CLASS("HK_Number_Formatter_Selector", HK_formatter_selectors_class_setup),
    HK_START_CLASS("HKF_Date_Formatter_Selector", HK_formatter_selectors_class_setup),
    HK_START_CLASS("HK_Formula_Formatter_Selector"),
    HK_START_CLASS("HKFN_Font_Selector", HKFN_font_selector_class_setup),
    HK_START_CLASS("HKF_Menu_Selector_Items", HKF_menu_selector_items_class_setup),
    HK_START_CLASS("HK_Graphic_Inspector_Window", HK_graphic_inspector_window_class_setup),
    HK_START_CLASS("HK_Document_Window_Layout"),
    HK_START_RUN_MODE("HK_Engine_Preferences", HK_engine_preferences_class_setup),
    HK_START_CLASS("HK_Engine_Edit_Companion", HK_engine_edit_companion_class_setup),
};

#undef HK_START_CLASS
#undef HK_START_RUN_MODE
#undef HK_START_SECOND

// Derived from the array, so adding or removing a table line resizes the flags and counters below
// without further edits. As an example, where pointers take 8 bytes an entry takes 80, and a table
// of 400 bytes would give 5. It has to be a constant expression because it is used as an array
// bound.
constexpr uint32_t k_start_count = uint32_t(sizeof k_start_entries / sizeof k_start_entries[0]);

// Each initialiser's once-flag, and how often it acted (for the start-up's
// readers).
std::atomic<uint8_t> start_flags[k_start_count];
// Parallel to start_flags and to the table: the same index means the same entry in all three.
// Static storage starts the counters at 0. They are atomic because HK_library_initializer_runs
// reads them without taking the mutex, possibly while another thread is in the middle of the pass.
std::atomic<uint32_t> start_runs[k_start_count];

// The toolkit's run mode as the start-up was asked for, while it runs (the
// kinds' descriptors and the preferences read it), then as it was.
struct HK_Start_Run_Mode {
  // Read by the member initialiser, which runs before the constructor body sets the new mode. That
  // order is what makes restoring possible: if the toolkit is at 2 and the start-up is asked for
  // 5, saved becomes 2 here, the body then sets 5, and the destructor puts 2 back.
  int32_t saved = KOT_run_mode();
  // Changes state that the whole toolkit shares, not a private copy, so code that reads
  // KOT_run_mode during the pass sees this value, on other threads too. The object should
  // therefore live no longer than the table walk needs it.
  explicit HK_Start_Run_Mode(uint32_t run_mode) { KOT_set_run_mode(int32_t(run_mode)); }
  // Runs on each way out of the enclosing block, including when an exception passes through it, so
  // the toolkit is not left in the start-up's mode. It writes back the saved value without looking
  // at the current one, and so also undoes a mode change that a set-up made during the pass.
  ~HK_Start_Run_Mode() { KOT_set_run_mode(saved); }
  // A copy would hold the same saved value and restore it a second time when destroyed, possibly
  // after someone else had set another mode. Deleting both copy operations limits each saved mode
  // to one restore.
  HK_Start_Run_Mode(const HK_Start_Run_Mode &) = delete;
  HK_Start_Run_Mode &operator=(const HK_Start_Run_Mode &) = delete;
};

// Runs one table entry if it has not been claimed before. The index must be below k_start_count,
// because it is used on three arrays without a check; the one caller keeps to that through its
// loop bound. The function reports nothing back: whether an entry acted is visible in start_flags
// and start_runs.
void run_start_entry(uint32_t index, uint32_t phase, uint32_t run_mode) {
  // The test comes before the flag is touched, so a call with another phase would not use up the
  // entry's single run. It also means that the phase handed to the set-ups further down has the
  // value 1.
  if (phase != 1) return;
  // The value the flag must still hold for the claim to succeed. compare_exchange_strong takes it
  // by reference and overwrites it with the flag's real value on failure, which is why it is a
  // local variable and not a constant.
  uint8_t clear = 0;
  // Test and set happen in one atomic step, so of two callers one wins and the other returns. The
  // flag goes up before the set-ups run, not after. If a set-up calls back into
  // HK_initialize_library, the nested pass finds this entry claimed and moves on; setting the flag
  // at the end instead would let such a set-up start itself again without end.
  if (!start_flags[index].compare_exchange_strong(clear, 1)) return;
  // Reached just by the caller that won the claim. Nothing in this file clears a flag again, and
  // both arrays are local to it, so a counter goes from 0 to 1 and stays there.
  start_runs[index].fetch_add(1);
  // The once-flag guards the entry, not the functions it names. HK_layer_class_setup, for example,
  // stands in four entries, from HK_Layer_Source to HK_Layer, and a full pass calls it four times.
  // A set-up listed more than once therefore has to cope with repeated calls.
  const HK_Start_Entry &entry = k_start_entries[index];
  // Visits all four slots, whatever the entry names. For HK_HTML_Text_Escaper the first two rounds
  // call its HTML and markup set-ups in that order and the last two find null pointers. For an
  // entry without set-ups all four rounds do nothing.
  for (const HK_Start_Call &call : entry.calls) {
    // Two separate tests are enough, with no else between them, because a call built by the
    // constructors has at most one pointer filled. A phase-only set-up that depends on the run
    // mode can still read it through KOT_run_mode, since the pass has installed it there.
    if (call.phase_only) call.phase_only(int32_t(phase));
    // In a pass begun with run mode 5, a set-up of an entry marked with takes_run_mode is given 5
    // directly. One in an unmarked entry is given whatever the toolkit holds at that moment.
    // HK_Start_Run_Mode has already set the toolkit from the same argument, so the two part just
    // where the toolkit's mode no longer holds that value. The cast is there because the toolkit's
    // mode is handled as a signed number and the set-ups take an unsigned one.
    if (call.with_run_mode) call.with_run_mode(int32_t(phase), entry.takes_run_mode ? run_mode : uint32_t(KOT_run_mode()));
  }
}

// Recursive so that a set-up may call HK_initialize_library on the thread that is already running
// the pass; a plain std::mutex must not be locked twice by one thread. It serialises whole passes,
// and with them the change and restoring of the toolkit's run mode. The query functions do not
// take it.
std::recursive_mutex start_mutex;

}  // namespace

// Entry point of the start-up, meant to be callable repeatedly and from several threads. The first
// call with phase 1 does the work; threads that arrive meanwhile wait at the mutex and then leave
// through the second all_done test. The mode passed by the call that runs the pass is the one the
// set-ups get, so whoever cares about the run mode has to come first.
extern "C" void HK_initialize_library(uint32_t phase, uint32_t run_mode) {
  // Another phase leaves everything as it was: no lock is taken, no flag is claimed and the
  // toolkit's mode stays. A call with phase 0 followed by one with phase 1 therefore still
  // performs the full start-up.
  if (phase != 1) return;
  // Once every initialiser acted, a call touches nothing (not even the run
  // mode other threads read).
  static std::atomic<bool> all_done{false};
  // The cheap path for the common case after start-up: one atomic load and no lock. It also lets
  // functions such as HK_prepare_drawing call in here each time without having to remember whether
  // they did so before.
  if (all_done.load()) return;
  // Held until the function returns, so it outlasts the inner block below. The toolkit's run mode
  // is thus put back, and all_done updated, before another thread can enter and save a mode of its
  // own. Releasing it earlier could let that thread save the temporary mode as if it were the real
  // one.
  std::lock_guard<std::recursive_mutex> lock(start_mutex);
  // Asked again because the answer may have changed while waiting. If threads A and B both read
  // false above and A gets the lock, B wakes after A has finished; without this test B would swap
  // the toolkit's run mode back and forth around a walk in which no entry is left to run.
  if (all_done.load()) return;
  {
    // The braces around this object set how long the requested mode lasts: from here to the end of
    // the loop. It must be built before the loop, since set-ups may read the mode from the toolkit
    // instead of taking it as an argument. A nested call makes its own object, which saves and
    // later restores the mode of the outer pass.
    HK_Start_Run_Mode mode(run_mode);
    // Ascending order is part of the contract, because the table is written in start-up order:
    // HK_table_data_class_setup, for example, has run before the entry for
    // HK_String_Column_Table_Data begins. In a nested call the entries claimed so far are skipped
    // and the remaining ones run, and the outer loop then skips those in turn.
    for (uint32_t i = 0; i < k_start_count; ++i) run_start_entry(i, phase, run_mode);
  }
  // Starts as true and is lowered by the first clear flag. The check reads the flags themselves
  // and does not assume that reaching this line means that all entries were claimed.
  bool done = true;
  // Having done in the condition ends the scan at the first clear flag. With flags 1, 1, 0, 1 it
  // stops after index 2 and leaves false, which keeps the quick return closed so that a later call
  // walks the table again.
  for (uint32_t i = 0; i < k_start_count && done; ++i) done = start_flags[i].load() != 0;
  // Published last, after the run mode is back in place. A thread that reads true here skips the
  // mutex altogether, so it must not see true while this call still has the temporary mode
  // installed.
  all_done.store(done);
}

// Adds no behaviour of its own: phase check, locking and the once-only rule all sit in the
// function it forwards to. Calling both names, in either order, still runs the table once.
extern "C" void HK_start_library(uint32_t phase, uint32_t run_mode) {
  HK_initialize_library(phase, run_mode);
}

// The number of table entries, fixed at compile time and independent of progress. Valid indices
// for the functions below run from 0 to this value minus 1. Entries are counted, not distinct
// classes, so repeated names add to it.
extern "C" uint32_t HK_library_initializer_count(void) { return k_start_count; }

// Reads just the constant table, so it gives the same answer before, during and after the start-up
// and needs no lock. The returned text is a literal owned by the program; the caller must not free
// it or write to it.
extern "C" const char *HK_library_initializer_class_at(uint32_t index) {
  // The comparison is unsigned, so an index made from -1 becomes a very large number and fails it
  // like any other value that is too big. With 5 entries, 4 would be the last index to give a name
  // and 5 would give null.
  return index < k_start_count ? k_start_entries[index].class_name : nullptr;
}

// Reports the mark of the entry, not the signature of its set-ups. An entry that answers 0 may
// still name a set-up with a run-mode parameter; that one is given the toolkit's current mode.
extern "C" uint8_t HK_library_initializer_takes_run_mode(uint32_t index) {
  // An index past the end gives 0, which is also a valid answer for an entry. A caller that has to
  // tell the two apart should compare the index with HK_library_initializer_count first.
  return index < k_start_count ? k_start_entries[index].takes_run_mode : 0;
}

// An answer of 1 means that the entry has no set-ups of its own and that its class name also
// stands in an earlier entry, as with HK_View_Drawing_Device. To find the earlier one, a caller
// has to compare names, since no link between the two is stored.
extern "C" uint8_t HK_library_initializer_is_second(uint32_t index) {
  // Here too 0 stands both for an ordinary entry and for an index past the end.
  return index < k_start_count ? k_start_entries[index].second : 0;
}

// Counts claimed entries by reading the flags one after another without the mutex. During a pass
// on another thread the result is a momentary value that may be out of date on return. Flags are
// never cleared, so the number does not shrink from one call to the next on a thread, and it
// equals HK_library_initializer_count once the pass is over.
extern "C" uint32_t HK_library_initializers_done(void) {
  uint32_t done = 0;
  // A flag goes up before its entry's set-ups are called, so the entry at work is already
  // included. When asked from within a set-up of the entry at index 4 in a first pass, this gives
  // 5: the four entries before it and the running one.
  for (uint32_t i = 0; i < k_start_count; ++i) done += start_flags[i].load() ? 1 : 0;
  return done;
}

// Tells how often an entry acted, which is 0 or 1 because the count is raised behind the
// once-flag. It does not tell how often a set-up function was called, as one function can stand in
// several entries.
extern "C" uint32_t HK_library_initializer_runs(uint32_t index) {
  // Loaded without the mutex, which the atomic counter allows. An index past the end also gives 0
  // and so looks the same as an entry that has not run yet.
  return index < k_start_count ? start_runs[index].load() : 0;
}

// Makes sure that the start-up has run before it asks for the font pool. It can be called before
// each piece of drawing: after the first pass the start-up part costs a single atomic load.
extern "C" void HK_prepare_drawing(void) {
  // Passes the mode the toolkit already has, so the swap inside the start-up leaves the same value
  // in place. If this is the first call to reach the start-up, that mode is what the set-ups are
  // given, and a later HK_start_library with a different mode no longer reaches them. A program
  // that needs a particular mode has to start the library before it draws.
  HK_initialize_library(1, uint32_t(KOT_run_mode()));
  // Placed after the start-up so that the set-ups have been run by then. It is outside the
  // once-only logic of this file and is called each time HK_prepare_drawing is.
  HK_ensure_font_pool();
}
