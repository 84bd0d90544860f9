#include "editors/view/hke_view_templates.h"

#include "editors/framework/hke_framework_templates.h"

namespace {

const char *const k_hke_view_graphics_names[] = {
    "page_size_pub", "page_orientation_pub", "page_width_text_field", "page_height_text_field",
    "page_width_stepper", "page_height_stepper", "auto_resize_button", "fill_color_well", "fill_2_color_well",
    "fill_type_button", "gradient_type_pub", "gradient_angle_pub", "does_print_background_button",
    "grid_axes_color_well", "report_unit_type_pub", "does_draw_margins_button", "does_draw_grid_axes_button",
    "does_draw_subgrid_button", "is_grid_enabled_button", "does_print_grid_button", "grid_x_increment_text_field",
    "grid_y_increment_text_field", "grid_x_subticks_count_text_field", "grid_y_subticks_count_text_field",
    "margin_left_offset_text_field", "margin_right_offset_text_field", "margin_bottom_offset_text_field",
    "margin_top_offset_text_field", "page_width_label", "page_height_label", "grid_x_increment_label",
    "grid_y_increment_label", "margin_left_offset_label", "margin_right_offset_label", "margin_bottom_offset_label",
    "margin_top_offset_label", "active_overlay_1_button", "active_overlay_2_button", "active_overlay_3_button",
    "active_overlay_4_button", "active_overlay_5_button", "active_overlay_6_button", "active_overlay_7_button",
    "active_overlay_8_button", "active_overlay_9_button", "active_overlay_10_button", "active_overlay_11_button",
    "active_overlay_12_button", "active_overlay_13_button", "active_overlay_14_button", "active_overlay_15_button",
    "active_overlay_16_button", "status_table", "status_table_vertical_slider", "status_table_vertical_stepper",
    "status_table_edit_menu_pub", nullptr};
const char *const k_hke_view_tools_names[] = {
    "number_of_whole_graphics_label", "interface_theme_type_pub", "append_legend_button", "append_trends_button",
    "activate_all_graphics_button", "clear_all_history_button", "auto_save_button", "record_history_button",
    "does_use_caution_notice_button", "document_type_pub", "image_caching_duration_type_pub", "interaction_pub",
    "export_pub", "crosshair_type_1_button", "crosshair_type_2_button", "crosshair_type_3_button",
    "page_increment_button", "page_decrement_button", "page_index_text_field", "page_index_maximum_label",
    "document_name_text_field", "path_pub", nullptr};
const char *const k_hke_view_pages_names[] = {"pages_table", "pages_table_vertical_slider",
                                              "pages_table_vertical_stepper", "pages_table_edit_menu_pub",
                                              "pages_table_type_pub", "page_operations_pub", nullptr};
const char *const k_hke_view_overview_names[] = {nullptr};

const struct {
  const char *name;
  const char *const *registration_names;
} k_hke_view_templates[HKE_VIEW_TEMPLATE_COUNT] = {
    {"HKFE_Graphic_View_Editor_Graphics", k_hke_view_graphics_names},
    {"HKFE_Graphic_View_Editor_Tools", k_hke_view_tools_names},
    {"HKFE_Graphic_View_Editor_Pages", k_hke_view_pages_names},
    {"HKF_Graphic_View_Overview", k_hke_view_overview_names},
};

constexpr double k_hke_view_template_width = 320;

}  // namespace

const char *HKE_view_template_name_at(uint32_t index) {
  return index < HKE_VIEW_TEMPLATE_COUNT ? k_hke_view_templates[index].name : nullptr;
}

const char *const *HKE_view_template_names_of(uint32_t index) {
  return index < HKE_VIEW_TEMPLATE_COUNT ? k_hke_view_templates[index].registration_names : nullptr;
}

uint8_t HKE_write_view_templates(KOF_String *folder) {
  uint8_t all = 1;
  for (const auto &entry : k_hke_view_templates)
    all = HKE_write_template_book(folder, entry.name, k_hke_view_template_width, entry.registration_names) && all;
  return all;
}
