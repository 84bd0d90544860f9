#include "engine/hk_library.h"

#include "engine/documents/hk_sample_book.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_backstore_file_set.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_cpu_data_source.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/axes/hk_axes_later.h"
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
#include "engine/kinds/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_bounds_outline_overlay.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_depth_effect.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_later_kinds.h"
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
#include "engine/graphs/hk_graphs_later.h"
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
#include "engine/documents/hk_document_panel_seams.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/documents/hk_graphic_document_manager.h"
#include "engine/documents/hk_graphic_selector.h"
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
#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "engine/pagewriter/hk_svg_view_frames.h"
#include "engine/pagewriter/hk_web_form_representation_device.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_edit_seams.h"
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
#include "engine/render/hk_device_seams.h"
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
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/panels/hk_table_cell_edit_panels.h"
#include "engine/kinds/hk_path_data_text.h"
#include "engine/kinds/hk_path.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_calculator_panels.h"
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
#include "engine/panels/hk_online_help_seams.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/panels/hk_shortcuts_menu.h"
#include "engine/panels/hk_tools_menu.h"
#include "engine/panels/hkfn_document_status_bar.h"

#include <mutex>

namespace {

// A set-up entry: one that takes the phase only, or one that also takes
// the run mode.
struct Setup {
  void (*phase_only)(int32_t) = nullptr;
  void (*with_run_mode)(int32_t, uint32_t) = nullptr;
};

// The engine's classes in their start-up order; each engine part adds its
// own at its place.
const Setup k_setups[] = {
    {HK_markup_text_escaper_class_setup},
    {HK_device_helper_class_setup},
    {HK_drawing_context_class_setup},
    {HK_cg_drawing_context_class_setup},
    {HK_cg_text_attributes_class_setup},
    {HK_hit_test_context_class_setup},
    {HK_offscreen_layer_class_setup},
    {HK_device_seams_class_setup},
    {HK_pdf_device_class_setup},
    {HK_coordinate_value_writer_class_setup},
    {HK_date_coordinate_value_writer_class_setup},
    {HK_coordinate_mapping_class_setup},
    {HK_linear_mapping_class_setup},
    {HK_page_point_mapping_class_setup},
    {HK_coordinate_mapping_variant_class_setup},
    {HK_angular_mapping_class_setup},
    {HK_log_mappings_class_setup},
    {HK_position_readout_class_setup},
    {HK_web_representation_device_class_setup},
    {HK_xhtml_views_class_setup},
    {HK_web_form_representation_device_class_setup},
    {HK_view_frames_class_setup},
    {HK_class_information_class_setup},
    {HK_graphic_parts_class_setup},
    {HK_graphic_attributes_class_setup},
    {HK_graphic_draw_class_setup},
    {HK_kind_descriptor_class_setup},
    {nullptr, HK_graphic_edit_class_setup},
    {HK_graphic_master_class_setup},
    {HK_edit_seams_class_setup},
    {HK_graphic_edit_history_class_setup},
    {HK_shape_class_setup},
    {HK_circle_class_setup},
    {HK_marker_painter_class_setup},
    {HK_line_attributes_class_setup},
    {HK_depth_effect_class_setup},
    {HK_fill_gradient_class_setup},
    {HK_line_class_setup},
    {HK_rectangle_class_setup},
    {HK_bounds_outline_overlay_class_setup},
    {HK_graphic_list_class_setup},
    {HK_layer_class_setup},
    {HK_layer_draw_class_setup},
    {HK_layer_content_index_class_setup},
    {HK_layer_edit_class_setup},
    {HK_vertex_index_helper_class_setup},
    {HK_polygon_class_setup},
    {HK_polygon_edit_class_setup},
    {HK_point_data_text_class_setup},
    {HK_table_data_source_class_setup},
    {HK_table_data_class_setup},
    {HK_table_data_text_class_setup},
    {HK_table_edit_class_setup},
    {HK_path_data_text_class_setup},
    {HK_path_class_setup},
    {HK_label_class_setup},
    {HK_curve_class_setup},
    {HK_image_class_setup},
    {HK_later_kinds_class_setup},
    {HK_image_bounds_attributes_class_setup},
    {HK_axis_scalers_class_setup},
    {HK_axis_class_setup},
    {HK_axis_edit_class_setup},
    {HK_grid_class_setup},
    {HK_axes_later_class_setup},
    {HK_number_formatter_class_setup},
    {HK_axis_draw_bases_class_setup},
    {HK_linear_axes_class_setup},
    {HK_linear_autoscaler_class_setup},
    {HK_date_axes_class_setup},
    {HK_log_axes_class_setup},
    {HK_date_axis_kinds_class_setup},
    {HK_log_axis_kinds_class_setup},
    {HK_polar_axis_kinds_class_setup},
    {HK_graphs_later_class_setup},
    {HK_graph_class_setup},
    {HK_graph_draw_class_setup},
    {HK_graph_edit_class_setup},
    {HK_graph_template_class_setup},
    {HK_graph_attachment_class_setup},
    {HK_single_coordinate_graph_class_setup},
    {HK_single_coordinate_graph_draw_class_setup},
    {HK_single_coordinate_graph_template_class_setup},
    {HK_single_coordinate_graph_assembler_class_setup},
    {HK_single_coordinate_graph_edit_class_setup},
    {HK_single_coordinate_graph_magnifier_class_setup},
    {HK_multiple_coordinate_graph_class_setup},
    {HK_multiple_coordinate_graph_draw_class_setup},
    {HK_multiple_coordinate_graph_template_class_setup},
    {HK_multiple_coordinate_graph_assembler_class_setup},
    {HK_multiple_coordinate_graph_edit_class_setup},
    {HK_multiple_coordinate_graph_magnifier_class_setup},
    {HK_graph_templates_class_setup},
    {HK_graph_template_loader_class_setup},
    {HK_point_map_class_setup},
    {HK_table_group_class_setup},
    {HK_cell_grid_class_setup},
    {HK_table_group_cells_class_setup},
    {HK_data_table_class_setup},
    {HK_table_event_qualifier_class_setup},
    {HK_string_column_table_data_class_setup},
    {HK_table_cell_edit_panels_class_setup},
    {HK_client_table_data_class_setup},
    {HK_table_data_decoder_class_setup},
    {HK_table_converter_selector_class_setup},
    {HK_table_file_transfer_class_setup},
    {HK_table_column_formula_class_setup},
    {HKDN_table_ui_class_setup},
    {HK_group_class_setup},
    {HK_cubic_bezier_class_setup},
    {HK_bezier_data_text_class_setup},
    {HK_cubic_bezier_edit_class_setup},
    {HK_display_layer_class_setup},
    {HK_graphic_view_master_class_setup},
    {HK_graphic_view_class_setup},
    {HK_root_layer_view_class_setup},
    {HK_layer_manager_class_setup},
    {HK_stacking_data_operation_class_setup},
    {HK_last_state_class_setup},
    {HK_point_tag_class_setup},
    {HK_function_class_setup},
    {HK_scatter_class_setup},
    {HK_trajectory_class_setup},
    {HK_document_interfaces_class_setup},
    {HK_page_layer_class_setup},
    {HK_graphic_document_class_setup},
    {HK_view_drawing_context_class_setup},
    {HK_document_panel_seams_class_setup},
    {HK_graphic_document_manager_class_setup},
    {HK_graphic_document_manager_ui_class_setup},
    {HK_graphics_user_facility_class_setup},
    {HK_screen_user_facility_class_setup},
    {nullptr, HK_engine_preferences_class_setup},
    {HK_engine_edit_companion_class_setup},
    {HK_layer_commands_class_setup},
    {HK_undo_manager_class_setup},
    {HK_edit_commands_class_setup},
    {HK_controls_class_setup},
    {HK_value_controls_class_setup},
    {HK_script_parts_class_setup},
    {ZQPUBLIC_graphic_class_setup},
    {ZQPUBLIC_data_class_setup},
    {ZQPUBLIC_graphs_class_setup},
    {ZQPUBLIC_controls_class_setup},
    {ZQPUBLIC_data_table_class_setup},
    {nullptr, HK_magnifier_tool_class_setup},
    {HK_template_outlet_binder_class_setup},
    {ZQPUBLIC_graphic_document_class_setup},
    {HKF_selector_inspector_background_class_setup},
    {HK_engine_selector_panels_class_setup},
    {HKF_menu_selector_items_class_setup},
    {HK_calculator_panels_class_setup},
    {HK_number_selectors_class_setup},
    {HK_formatter_selectors_class_setup},
    {HK_dynamic_class_setup},
    {EX_palette_class_setup},
    {nullptr, EX_palette_edit_class_setup},
    {HK_event_action_relay_class_setup},
    {HK_canvas_view_class_setup},
    {HK_document_window_controller_class_setup},
    {HK_data_source_class_setup},
    {HK_backstore_row_store_class_setup},
    {HK_backstore_file_set_class_setup},
    {HK_cpu_data_source_class_setup},
    {HK_acquired_data_kinds_class_setup},
    {HK_data_graph_presenter_class_setup},
    {HK_online_help_seams_class_setup},
    {HK_tools_menu_class_setup},
    {HK_shortcuts_menu_class_setup},
    {HK_print_export_panel_class_setup},
    {HK_cursor_selector_class_setup},
    {HKFN_document_status_bar_class_setup},
    {HK_data_listing_class_setup},
    {HK_graphic_selector_class_setup},
    {HK_split_view_delegate_class_setup},
    {HK_group_container_class_setup},
};

}  // namespace

extern "C" void HK_initialize_library(uint32_t phase, uint32_t run_mode) {
  if (phase != 1) return;
  static std::once_flag once;
  std::call_once(once, [run_mode] {
    for (const Setup &setup : k_setups) {
      if (setup.phase_only) setup.phase_only(1);
      if (setup.with_run_mode) setup.with_run_mode(1, run_mode);
    }
  });
}

extern "C" void HK_start_library(uint32_t phase, uint32_t run_mode) {
  HK_initialize_library(phase, run_mode);
}

extern "C" void HK_prepare_drawing(void) {
  HK_initialize_library(1, uint32_t(KOT_run_mode()));
  HK_ensure_font_pool();
}
