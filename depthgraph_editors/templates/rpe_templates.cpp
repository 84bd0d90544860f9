/*
 * Pairs the library's inspector layouts with the registration names of the controls on them, and
 * writes each pair out as a template book. Null-terminated name lists are joined by Rpe_Template
 * into one list for a layout, and the results stand in a table that is built on first use and not
 * changed afterwards. The lookup functions read this table by index, while RPE_write_templates
 * walks through all of it. Some layouts borrow their names from the data inspectors' templates, so
 * those must be available when the table is first asked for.
 */
#include "depthgraph_editors/templates/rpe_templates.h"

#include "editors/datagraphics/hke_data_templates.h"
#include "editors/framework/hke_framework_templates.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The null at the end of this and the following lists is required: the constructor of Rpe_Template
// reads up to it and has no other count.
const char *const k_rpe_tpl_overview[] = {"overview_webview", nullptr};
// Holds the terminator alone, for pages without registered controls and for a layout name that is
// not found.
const char *const k_rpe_tpl_none[] = {nullptr};
const char *const k_rpe_tpl_metrics[] = {
    "perspective_slider", "perspective_text_field", "x_minimum_text_field", "y_minimum_text_field",
    "z_minimum_text_field", "x_maximum_text_field", "y_maximum_text_field", "z_maximum_text_field",
    "x_increment_text_field", "y_increment_text_field", "z_increment_text_field", "apply_all_metrics_button",
    "does_synch_subplane_quantity_type_button", "yaw_angle_dial", "yaw_angle_stepper", "yaw_angle_text_field",
    "pitch_angle_dial", "pitch_angle_stepper", "pitch_angle_text_field", "roll_angle_dial", "roll_angle_stepper",
    "roll_angle_text_field", "autoscale_graph_button", nullptr};
const char *const k_rpe_tpl_planes[] = {
    "focus_component_index_pub", "xy1_graph_state_button", "xz1_graph_state_button", "yz1_graph_state_button",
    "xy2_graph_state_button", "xz2_graph_state_button", "yz2_graph_state_button", "projection_graph_state_button",
    "text_normalize_type_button", nullptr};
// The minimum and maximum names also occur in the metrics list. They do not clash, as the two
// lists go to different layouts.
const char *const k_rpe_tpl_statistics[] = {
    "number_of_data_values_text_field", "x_count_text_field", "y_count_text_field", "z_count_text_field",
    "x_minimum_text_field", "y_minimum_text_field", "z_minimum_text_field", "x_maximum_text_field",
    "y_maximum_text_field", "z_maximum_text_field", "x_mean_text_field", "y_mean_text_field", "z_mean_text_field",
    "x_median_text_field", "y_median_text_field", "z_median_text_field", "x_standard_deviation_text_field",
    "y_standard_deviation_text_field", "z_standard_deviation_text_field", "x_range_text_field", "y_range_text_field",
    "z_range_text_field", "xy_m_coef_text_field", "xy_b_coef_text_field", "xy_r_coef_text_field",
    "xz_m_coef_text_field", "xz_b_coef_text_field", "xz_r_coef_text_field", "yz_m_coef_text_field",
    "yz_b_coef_text_field", "yz_r_coef_text_field", nullptr};
// Shared by the data pages of the point map, the volume and the scatter, so a name added here
// appears on all three.
const char *const k_rpe_tpl_data_table[] = {
    "data_table", "data_table_vertical_slider", "data_table_vertical_text_field", "data_table_vertical_stepper",
    "data_table_horizontal_slider", "data_table_horizontal_text_field", "data_table_horizontal_stepper",
    "data_table_edit_menu_pub", nullptr};
// Joined to the data table on the point map and volume pages; the scatter's data page has no grid.
const char *const k_rpe_tpl_grid[] = {"grid_x_length_text_field", "grid_x_minimum_text_field", "grid_x_maximum_text_field",
                                      "grid_y_length_text_field", "grid_y_minimum_text_field", "grid_y_maximum_text_field",
                                      "update_grid_button", nullptr};
// The volume's z grid is kept apart from x and y because it goes on the "Graphics" page, not on
// the data page.
const char *const k_rpe_tpl_grid_z[] = {"grid_z_length_text_field", "grid_z_minimum_text_field",
                                        "grid_z_maximum_text_field", nullptr};
const char *const k_rpe_tpl_intensity[] = {"intensity_type_pub", nullptr};
// The colour map sub-inspector's controls, on the "Graphics" pages.
const char *const k_rpe_tpl_color_map[] = {
    "color_map_1_type_pub", "color_map_11_color_well", "color_map_12_color_well", "color_map_1_length_text_field",
    "color_map_1_length_stepper", "color_map_2_type_pub", "color_map_21_color_well", "color_map_22_color_well",
    "color_map_2_length_text_field", "color_map_2_length_stepper", "color_component_graph",
    "vertical_color_map_graph", "horizontal_color_map_graph", "does_use_clip_data_button", "data_minimum_text_field",
    "data_maximum_text_field", "clip_data_minimum_text_field", "clip_data_minimum_stepper",
    "clip_data_maximum_text_field", "clip_data_maximum_stepper", nullptr};
const char *const k_rpe_tpl_color_map_table[] = {
    "color_map_table", "color_map_table_vertical_slider", "color_map_table_vertical_text_field",
    "color_map_table_vertical_stepper", "color_map_table_horizontal_slider", "color_map_table_horizontal_text_field",
    "color_map_table_horizontal_stepper", "color_map_table_edit_menu_pub", nullptr};
// Takes the place of the colour map table on the scatter's fill page.
const char *const k_rpe_tpl_marker_table[] = {
    "marker_colors_table", "marker_colors_table_vertical_slider", "marker_colors_table_vertical_text_field",
    "marker_colors_table_vertical_stepper", "marker_colors_table_horizontal_slider",
    "marker_colors_table_horizontal_text_field", "marker_colors_table_horizontal_stepper",
    "marker_colors_table_edit_menu_pub", nullptr};

// These names are how an inspector finds its controls. "z_column_index_pub", for one, is the
// outlet that RPE_Table3D_Inspector binds, and a different spelling here would leave that pop-up
// unbound.
const char *const k_rpe_tpl_table_spreadsheet[] = {
    "is_active_button", "table_data_type_pub", "preconfigured_type_pub", "minimum_table_length_label",
    "column_index_text_field", "column_index_stepper", "column_header_text_field", "column_operation_pub",
    "formula_formatter", "does_formatting_button", "can_edit_button", "column_dimension_pub", "column_unit_pub",
    "current_column_info_label", "current_column_value_label", "current_column_formatting_label",
    "ordinal_operation_label", "column_format_type_pub", "column_formatter_button", "formatter_operation_pub",
    "x_column_index_pub", "y_column_index_pub", "z_column_index_pub", "label_column_index_pub",
    "representation_operation_pub", "cell_information_label", "cell_value_text_field", "enter_button",
    "revert_button", "insert_button", "delete_button", "next_row_button", "previous_row_button",
    "next_column_button", "previous_column_button", "column_offset_slider", "column_offset_text_field",
    "column_offset_stepper", "row_offset_slider", "row_offset_text_field", "row_offset_stepper", "edit_menu_pub",
    nullptr};
// Uses the same column pop-up names as the spreadsheet page; all three arranger layouts share this
// list.
const char *const k_rpe_tpl_arranger[] = {"x_column_index_pub", "y_column_index_pub", "z_column_index_pub",
                                          "color_index_type_pub", nullptr};
const char *const k_rpe_tpl_table_graphics[] = {"main_title_text_field", nullptr};

// The registration names of one of the data inspectors' own layouts (the
// 3-D pages that hold the same controls).
const char *const *rpe_tpl_data_names(const char *layout) {
  for (uint32_t i = 0; i < HKE_data_template_count(); ++i)
    if (!std::strcmp(HKE_data_template_name_at(i), layout)) return HKE_data_template_names_of(i);
  // An unknown layout gives an empty list, not null, so its page is still made, only without
  // control names.
  return k_rpe_tpl_none;
}

// One layout with its control names. The strings in texts own the characters and pointers refers
// into them, so texts must not be changed once pointers has been filled. The name is kept as a
// bare pointer and has to outlive the entry; the string literals used below do.
struct Rpe_Template {
  const char *name;
  std::vector<std::string> texts;
  std::vector<const char *> pointers;
  Rpe_Template(const char *template_name, std::initializer_list<const char *const *> parts) : name(template_name) {
    // The parts are appended in the order given, and a name that stands in two of them would be
    // kept twice.
    for (const char *const *part : parts)
      for (const char *const *entry = part; entry && *entry; ++entry) texts.emplace_back(*entry);
    // The pointers are taken in a second pass, after the last string is in. Taken during the
    // first, they could be left dangling when the growing vector moves its strings.
    for (const std::string &text : texts) pointers.push_back(text.c_str());
    // The closing null makes the array a list of the same form as those above. A page without
    // controls has this one element, so its list is empty but never a null pointer.
    pointers.push_back(nullptr);
  }
  // A member-by-member copy would leave the new entry pointing into the strings of the old one.
  // The pointers are therefore rebuilt from the entry's own copies; the vector depends on this
  // when it grows.
  Rpe_Template(const Rpe_Template &other) : name(other.name), texts(other.texts) {
    for (const std::string &text : texts) pointers.push_back(text.c_str());
    pointers.push_back(nullptr);
  }
};

const std::vector<Rpe_Template> &rpe_templates() {
  // Allocated once and not freed, so the names and lists handed out stay valid until the program
  // ends.
  static const std::vector<Rpe_Template> *templates = [] {
    auto *list = new std::vector<Rpe_Template>;
    // A starting size, not a limit: 43 entries are added below. If the list has to grow on the
    // way, the earlier entries are copied by the constructor above.
    list->reserve(32);
    for (const char *overview : {"RPA_Linear_Single_Coordinate_Graph_Overview", "RPD_Point_Map_Overview",
                                 "RPD_Scatter_Overview", "RPD_Volume_Overview", "RPD_Polygon_Point_Tags_Overview",
                                 "RPD_Table_Overview", "RPDE_Arranger_Overview", "RPDE_Scatter_Arranger_Overview",
                                 "RPDE_Point_Map_Arranger_Overview"})
      list->emplace_back(overview, std::initializer_list<const char *const *>{k_rpe_tpl_overview});
    list->emplace_back("RPAE_Linear_Single_Coordinate_Graph_Editor", std::initializer_list<const char *const *>{k_rpe_tpl_metrics});
    list->emplace_back("RPAE_Linear_Single_Coordinate_Graph_Editor_Planes",
                       std::initializer_list<const char *const *>{k_rpe_tpl_planes});
    list->emplace_back("RPDE_Scatter_Editor_Statistics", std::initializer_list<const char *const *>{k_rpe_tpl_statistics});
    // Two parts become one list: 8 names of the data table and 7 of the grid give 15 names,
    // followed by the null.
    list->emplace_back("RPDE_Point_Map_Editor_Data", std::initializer_list<const char *const *>{k_rpe_tpl_data_table, k_rpe_tpl_grid});
    list->emplace_back("RPDE_Volume_Editor_Data", std::initializer_list<const char *const *>{k_rpe_tpl_data_table, k_rpe_tpl_grid});
    list->emplace_back("RPDE_Scatter_Editor_Data", std::initializer_list<const char *const *>{k_rpe_tpl_data_table});
    list->emplace_back("RPDE_Point_Map_Editor_Graphics",
                       std::initializer_list<const char *const *>{k_rpe_tpl_intensity, k_rpe_tpl_color_map});
    list->emplace_back("RPDE_Volume_Editor_Graphics", std::initializer_list<const char *const *>{
                                                          k_rpe_tpl_grid_z, k_rpe_tpl_intensity, k_rpe_tpl_color_map});
    list->emplace_back("RPDE_Scatter_Editor_Graphics",
                       std::initializer_list<const char *const *>{k_rpe_tpl_intensity, k_rpe_tpl_color_map});
    list->emplace_back("RPDE_Point_Map_Editor_Fill", std::initializer_list<const char *const *>{k_rpe_tpl_color_map_table});
    list->emplace_back("RPDE_Volume_Editor_Fill", std::initializer_list<const char *const *>{k_rpe_tpl_color_map_table});
    list->emplace_back("RPDE_Scatter_Editor_Fill", std::initializer_list<const char *const *>{k_rpe_tpl_marker_table});
    for (const char *segments : {"RPDE_Point_Map_Editor_Segments", "RPDE_Scatter_Editor_Segments"})
      list->emplace_back(segments, std::initializer_list<const char *const *>{
                                       // The point map's and the scatter's segment pages both use
                                       // the names of the data inspectors' scatter layout, so a
                                       // change there reaches both.
                                       rpe_tpl_data_names("HKDE_Scatter_Editor_Segments")});
    // Pairs each tag page with the data inspectors' layout whose controls it repeats; only the
    // prefix of the name differs.
    const struct {
      const char *name, *layout;
    } tag_pages[] = {{"RPDE_Point_Tags_Editor_Markers", "HKDE_Point_Tags_Editor_Markers"},
                     {"RPDE_Point_Tags_Editor_Labels", "HKDE_Point_Tags_Editor_Labels"},
                     {"RPDE_Point_Tags_Editor_Values", "HKDE_Point_Tags_Editor_Values"},
                     {"RPDE_Point_Tags_Editor_Colors", "HKDE_Point_Tags_Editor_Colors"}};
    for (const auto &page : tag_pages)
      list->emplace_back(page.name, std::initializer_list<const char *const *>{rpe_tpl_data_names(page.layout)});
    // The galleries have no registered controls but still need an entry, because
    // RPE_write_templates writes only the layouts in this list.
    for (const char *gallery :
         {"RPAE_Linear_Single_Coordinate_Graph_Editor_Prototypes",
          "RPAE_Linear_Single_Coordinate_Graph_Editor_Prototypes_Animated", "RPDE_Point_Map_Editor_Prototypes",
          "RPDE_Point_Map_Editor_Prototypes_Animated", "RPDE_Scatter_Editor_Prototypes",
          "RPDE_Scatter_Editor_Prototypes_Animated", "RPDE_Volume_Editor_Prototypes",
          "RPDE_Volume_Editor_Prototypes_Animated"})
      list->emplace_back(gallery, std::initializer_list<const char *const *>{k_rpe_tpl_none});
    for (const char *arranger : {"RPDE_Arranger_Editor", "RPDE_Scatter_Arranger_Editor", "RPDE_Point_Map_Arranger_Editor"})
      list->emplace_back(arranger, std::initializer_list<const char *const *>{k_rpe_tpl_arranger});
    list->emplace_back("RPDE_Table_Editor_Spreadsheet",
                       std::initializer_list<const char *const *>{k_rpe_tpl_table_spreadsheet});
    list->emplace_back("RPDE_Table_Editor_Graphics", std::initializer_list<const char *const *>{k_rpe_tpl_table_graphics});
    for (const char *gallery : {"RPDE_Table_Editor_Prototypes_Spreadsheet", "RPDE_Table_Editor_Prototypes_Financials",
                                "RPDE_Table_Editor_Prototypes_Table"})
      list->emplace_back(gallery, std::initializer_list<const char *const *>{k_rpe_tpl_none});
    return list;
  }();
  return *templates;
}

}  // namespace

uint32_t RPE_template_count() { return uint32_t(rpe_templates().size()); }

// Null past the last entry. The first call to any of these functions builds the table.
const char *RPE_template_name_at(uint32_t index) {
  return index < RPE_template_count() ? rpe_templates()[index].name : nullptr;
}

// Null here means that the index is out of range; a layout without controls gives a valid list
// whose first element is null. Callers have to tell the two apart.
const char *const *RPE_template_names_of(uint32_t index) {
  return index < RPE_template_count() ? rpe_templates()[index].pointers.data() : nullptr;
}

uint8_t RPE_write_templates(KOF_String *folder) {
  uint8_t written = 1;
  for (const Rpe_Template &entry : rpe_templates())
    if (!HKE_write_template_book(folder, entry.name, 320, entry.pointers.data())) written = 0;
  return written;
}
