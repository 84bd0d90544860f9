#include "editors/shapes/hke_shape_templates.h"

#include "editors/framework/hke_framework_templates.h"

namespace {

const char *const k_hke_shape_circle_names[] = {
    "start_angle_text_field", "start_angle_stepper", "start_angle_dial", "end_angle_text_field",
    "end_angle_stepper",      "end_angle_dial",      "normal_form_button", nullptr};
const char *const k_hke_shape_rectangle_names[] = {
    "corner_radius_text_field",           "corner_radius_stepper",            "corner_radius_slider",
    "normal_form_button",                 "corner_radius_is_normalized_button", "does_maintain_normal_form_button",
    nullptr};
const char *const k_hke_shape_curve_names[] = {"orientation_type_pub",
                                               "corner_radius_text_field",
                                               "corner_radius_stepper",
                                               "corner_radius_slider",
                                               "normal_form_button",
                                               "corner_radius_is_normalized_button",
                                               "does_maintain_normal_form_button",
                                               nullptr};
const char *const k_hke_shape_line_names[] = {"is_slope_positive_button", nullptr};
const char *const k_hke_shape_bezier_data_names[] = {
    "data_table",           "data_table_vertical_slider",       "data_table_vertical_text_field",
    "data_table_vertical_stepper", "data_table_horizontal_slider", "data_table_horizontal_text_field",
    "data_table_horizontal_stepper", "data_table_edit_menu_pub",   nullptr};
const char *const k_hke_shape_bezier_graphics_names[] = {"is_closed_button", nullptr};
const char *const k_hke_shape_polygon_data_names[] = {"data_table", "data_table_vertical_slider",
                                                      "data_table_vertical_text_field", "data_table_vertical_stepper",
                                                      "data_table_edit_menu_pub", nullptr};
const char *const k_hke_shape_polygon_graphics_names[] = {"graphic_title_label", nullptr};
const char *const k_hke_shape_label_names[] = {
    "label_widestring_text_field",   "label_formatter_button",       "does_size_to_fit_button",
    "text_x_inset_text_field",       "text_y_inset_text_field",      "font_selection_button",
    "font_name_label",               "text_color_well",              "top_left_alignment_button",
    "top_center_alignment_button",   "top_right_alignment_button",   "center_left_alignment_button",
    "center_center_alignment_button", "center_right_alignment_button", "bottom_left_alignment_button",
    "bottom_center_alignment_button", "bottom_right_alignment_button", "line_break_type_pub",
    "character_set_type_pub",        nullptr};

const struct {
  const char *name;
  const char *const *registration_names;
} k_hke_shape_templates[HKE_SHAPE_TEMPLATE_COUNT] = {
    {"HKBE_Circle_Editor", k_hke_shape_circle_names},
    {"HKBE_Rectangle_Editor", k_hke_shape_rectangle_names},
    {"HKBE_Curve_Editor", k_hke_shape_curve_names},
    {"HKBE_Line_Editor", k_hke_shape_line_names},
    {"HKBE_Cubic_Bezier_Editor_Data", k_hke_shape_bezier_data_names},
    {"HKBE_Cubic_Bezier_Editor_Graphics", k_hke_shape_bezier_graphics_names},
    {"HKBE_Polygon_Editor_Data", k_hke_shape_polygon_data_names},
    {"HKBE_Polygon_Editor_Graphics", k_hke_shape_polygon_graphics_names},
    {"HKBE_Label_Editor", k_hke_shape_label_names},
};

constexpr double k_hke_shape_template_width = 320;

}  // namespace

const char *HKE_shape_template_name_at(uint32_t index) {
  return index < HKE_SHAPE_TEMPLATE_COUNT ? k_hke_shape_templates[index].name : nullptr;
}

const char *const *HKE_shape_template_names_of(uint32_t index) {
  return index < HKE_SHAPE_TEMPLATE_COUNT ? k_hke_shape_templates[index].registration_names : nullptr;
}

uint8_t HKE_write_shape_templates(KOF_String *folder) {
  uint8_t written = 1;
  for (const auto &entry : k_hke_shape_templates)
    if (!HKE_write_template_book(folder, entry.name, k_hke_shape_template_width, entry.registration_names)) written = 0;
  return written;
}
