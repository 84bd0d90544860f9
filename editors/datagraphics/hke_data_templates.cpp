/*
 * Pairs every data inspector page template with the names of the controls registered for it, and
 * either serves the pairs by index or writes them out as template books. The table is built once,
 * on the first call that needs it, by joining the null-terminated name arrays below; pages with
 * the same controls share an array. After that it does not change, so indexes and returned
 * pointers hold for the rest of the process. Callers read the count, then ask for the name and the
 * control list at each index below it. Writing goes through the same table, so the books and the
 * lookups cannot disagree.
 */
#include "editors/datagraphics/hke_data_templates.h"

#include "editors/datagraphics/hke_table_editor.h"
#include "editors/framework/hke_framework_templates.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A list of registration names, joined from parts, kept for the process.
struct HKE_Data_Template_Names {
  // Owns copies of the names, so the pointers below do not depend on the arrays they were built
  // from.
  std::vector<std::string> texts;
  // The same names as a null-terminated C array. The entries point into this object's own texts,
  // so a copied object would still point at the source's strings. Moving is fine, because a moved
  // vector hands over its storage and the strings keep their addresses. Keep the type movable, and
  // do not change texts after construction.
  std::vector<const char *> pointers;
  // Parts are joined in the order given and extra comes last. Duplicates are kept. Two parts of 8
  // and 4 names with one extra give 13 texts and 14 pointers, counting the final null.
  HKE_Data_Template_Names(std::initializer_list<const char *const *> parts,
                          std::initializer_list<const char *> extra = {}) {
    // A null part is skipped, and a part ends at its first null entry. Every array passed here
    // therefore needs its closing nullptr, or the loop reads past its end.
    for (const char *const *part : parts)
      for (const char *const *name = part; name && *name; ++name) texts.emplace_back(*name);
    for (const char *name : extra) texts.emplace_back(name);
    // Runs only once texts is complete. Growing the vector can move the strings, and a short
    // string may hold its characters inside the object itself, so a pointer taken earlier could
    // dangle.
    for (const std::string &text : texts) pointers.push_back(text.c_str());
    // The terminator is added even when there are no names, so data() on this vector always gives
    // a readable first entry.
    pointers.push_back(nullptr);
  }
};

// Shared by five Data pages: the general data graphic, function, scatter, trajectory and point
// map. A name changed here changes all of them.
const char *const k_hke_data_page_table_names[] = {
    "data_table",           "data_table_vertical_slider",       "data_table_vertical_text_field",
    "data_table_vertical_stepper", "data_table_horizontal_slider", "data_table_horizontal_text_field",
    "data_table_horizontal_stepper", "data_table_edit_menu_pub",   nullptr};
// Joined to the table names on four of those five pages. The point map takes its grid controls
// instead.
const char *const k_hke_data_page_names[] = {"x_point_type_pub", "y_point_type_pub", "data_title_label",
                                             "data_operations_pub", nullptr};
// One list serves the Segments pages of all four kinds, so a control that only one kind has should
// go in as an extra on that entry, not here.
const char *const k_hke_data_segment_names[] = {"segment_colors_table",
                                           "segment_colors_table_vertical_slider",
                                           "segment_colors_table_vertical_text_field",
                                           "segment_colors_table_vertical_stepper",
                                           "segment_colors_table_horizontal_slider",
                                           "segment_colors_table_horizontal_text_field",
                                           "segment_colors_table_horizontal_stepper",
                                           "segment_colors_table_edit_menu_pub",
                                           nullptr};
// Registered once, under a page name that carries no graphic kind, as is the derived data list
// below.
const char *const k_hke_data_statistics_names[] = {
    "number_of_data_values_text_field", "x_count_text_field",  "y_count_text_field",  "x_minimum_text_field",
    "y_minimum_text_field",             "x_maximum_text_field", "y_maximum_text_field", "x_mean_text_field",
    "y_mean_text_field",                "x_median_text_field", "y_median_text_field", "x_standard_deviation_text_field",
    "y_standard_deviation_text_field",  "x_range_text_field",  "y_range_text_field",  "m_coef_text_field",
    "b_coef_text_field",                "r_coef_text_field",   "append_trend_button", "x_edf_graph",
    "y_edf_graph",                      nullptr};
const char *const k_hke_data_derived_names[] = {"segment_length_text_field",    "segment_length_stepper",
                                           "segment_increment_text_field", "segment_increment_stepper",
                                           "average_graph",                "range_limits_graph",
                                           nullptr};
// The table here has no horizontal controls and no vertical text field, unlike data_table. The
// names path_table and update_data_button must match the ones HKE_Path_Editor quotes for its
// fields.
const char *const k_hke_data_path_names[] = {"path_table",          "path_table_vertical_slider",
                                             "path_table_vertical_stepper", "path_table_edit_menu_pub",
                                             "update_data_button",  nullptr};
const char *const k_hke_data_tag_label_names[] = {
    "label_offset_text_field", "label_offset_slider", "label_offset_stepper", "label_angle_dial",
    "label_angle_stepper", "label_rotation_angle_dial", "label_rotation_angle_stepper", "label_color_well",
    "label_font_name_label", "label_type_pub", "label_prefix_text_field", "label_suffix_text_field",
    "custom_label_strings_table", "custom_label_strings_table_vertical_slider",
    "custom_label_strings_table_vertical_text_field", "custom_label_strings_table_vertical_stepper",
    "custom_label_strings_table_edit_menu_pub", nullptr};
// This page mixes marker and label controls: the marker scale, offset and value limits are
// registered here, not in the marker list further down.
const char *const k_hke_data_tag_value_names[] = {
    "marker_scale_factor_text_field", "marker_offset_factor_text_field", "marker_values_minimum_text_field",
    "marker_values_maximum_text_field", "auto_compute_marker_values_limits_button", "label_values_table",
    "label_values_table_vertical_slider", "label_values_table_vertical_text_field", "label_values_table_vertical_stepper",
    "label_values_table_edit_menu_pub", nullptr};
const char *const k_hke_data_tag_color_names[] = {
    "marker_colors_table", "marker_colors_table_vertical_slider", "marker_colors_table_vertical_text_field",
    "marker_colors_table_vertical_stepper", "marker_colors_table_edit_menu_pub", nullptr};
const char *const k_hke_data_tag_marker_names[] = {
    "edit_control_view", "template_scroll_view", "apply_subgraphic_button", "forward_inspector_button",
    "forward_graphic_selector_button", "premade_subgraphics_1_button", "premade_subgraphics_2_button",
    "premade_subgraphics_3_button", "premade_subgraphics_4_button", "premade_subgraphics_5_button", nullptr};
const char *const k_hke_data_point_map_data_names[] = {
    "grid_x_length_text_field", "grid_x_minimum_text_field", "grid_x_maximum_text_field", "grid_y_length_text_field",
    "grid_y_minimum_text_field", "grid_y_maximum_text_field", "update_grid_button", nullptr};
// The colour wells are listed with their map: 11 and 12 beside map 1, 21 and 22 beside map 2.
const char *const k_hke_data_point_map_map_names[] = {
    "amplitude_dimension_pub", "amplitude_unit_pub", "angle_dimension_pub", "angle_unit_pub",
    "color_map_1_type_pub", "color_map_11_color_well", "color_map_12_color_well", "color_map_1_length_text_field",
    "color_map_1_length_stepper", "color_map_2_type_pub", "color_map_21_color_well", "color_map_22_color_well",
    "color_map_2_length_text_field", "color_map_2_length_stepper", "color_component_graph",
    "vertical_color_map_graph", "horizontal_color_map_graph", "does_use_clip_data_button",
    "data_minimum_text_field", "data_maximum_text_field", "clip_data_minimum_text_field",
    "clip_data_minimum_stepper", "clip_data_maximum_text_field", "clip_data_maximum_stepper", nullptr};
// The arranger inspectors' pages: the table and its columns, the colour
// index; the pie's own controls; the Legend page (the legend
// sub-inspector's controls: its preview, symbols, order and labels).
const char *const k_hke_data_arranger_names[] = {"table_name_label",       "table_name_pub",
                                                 "x_column_index_pub",     "y_column_index_pub",
                                                 "label_column_index_pub", "reverse_key_column_index_pub",
                                                 "color_index_type_pub",   nullptr};
// Each arranger list stands alone and repeats the common names, so a control added to every
// arranger must be added to each list. The pie has no x column, while the bar chart below has both
// x and y columns.
const char *const k_hke_data_pie_arranger_names[] = {
    "table_name_label",           "table_name_pub",         "y_column_index_pub",
    "label_column_index_pub",     "reverse_key_column_index_pub", "color_index_type_pub",
    "does_offset_maximum_button", "maximum_offset_text_field", "label_type_pub",
    "fill_color_well",            "is_clockwise_button",    "start_angle_text_field",
    "start_angle_stepper",        "editor_restriction_type_pub", nullptr};
const char *const k_hke_data_bar_arranger_names[] = {
    "table_name_label",       "table_name_pub",         "x_column_index_pub",   "y_column_index_pub",
    "label_column_index_pub", "reverse_key_column_index_pub", "color_index_type_pub", "bar_chart_type_pub",
    "does_stack_bars_button", "bar_width_text_field",   "bar_width_stepper",    "bar_offset_text_field",
    "bar_offset_stepper",     "label_type_pub",         "fill_color_well",      "editor_restriction_type_pub",
    nullptr};
// The curve arranger of a function or scatter: its table, x and y columns
// and colour index; the point map's: its table, amplitude and angle
// columns (no colour index, which its arranger does not have).
const char *const k_hke_data_polygon_arranger_names[] = {"table_name_label",   "table_name_pub",
                                                         "x_column_index_pub", "y_column_index_pub",
                                                         "color_index_type_pub", nullptr};
const char *const k_hke_data_point_map_arranger_names[] = {"table_name_label", "table_name_pub", "y_column_index_pub",
                                                           "angle_column_index_pub", nullptr};
// The legend's own Arranger page: the table it lists and its label column,
// then its symbols, corner, entry order and the entries attribute edits
// reach.
const char *const k_hke_data_primary_legend_arranger_names[] = {
    "table_name_label",  "table_name_pub",  "label_column_index_pub",      "legend_type_pub",
    "position_type_pub", "does_reverse_entries_button", "editor_restriction_type_pub", nullptr};
// The part before the slash is stored as written and nothing here splits it. It keeps these
// entries distinct from the plain label_column_index_pub and legend_type_pub of the other arranger
// lists.
const char *const k_hke_data_arranger_legend_names[] = {
    "HKE_Arranger_Legend_Editor_Surrogate/legend_type_pub",
    "HKE_Arranger_Legend_Editor_Surrogate/does_reverse_entries_button",
    "HKE_Arranger_Legend_Editor_Surrogate/label_column_index_pub",
    "HKE_Arranger_Legend_Editor_Surrogate/legend_group", nullptr};
const char *const k_hke_data_overview_names[] = {"overview_webview", nullptr};
// A valid list with no entries, used for pages without registered controls and as the fallback
// below. It lets callers loop without a null check.
const char *const k_hke_data_no_names[] = {nullptr};

// Finds the basic graphic controls in the framework's own table by template name, not by a fixed
// index, so reordering that table does not affect the Graphics pages here.
const char *const *hke_data_basic_names() {
  for (uint32_t i = 0; i < HKE_FRAMEWORK_TEMPLATE_COUNT; ++i)
    if (!std::strcmp(HKE_framework_template_name_at(i), "HKBE_Basic_Graphic_Editor"))
      return HKE_framework_template_names_of(i);
  // If the name is not found, the Graphics pages are still listed but lose the basic controls. The
  // function's page would then hold only function_representation_type_pub.
  return k_hke_data_no_names;
}

// The name is borrowed, not copied. The entries use string literals, which last as long as the
// process.
struct HKE_Data_Template {
  const char *name;
  HKE_Data_Template_Names names;
};

// The function-local static is filled by the lambda on first use, and the language guarantees that
// this happens once even with several threads. The order of the push_back calls sets the public
// indexes: 56 entries, with the overviews at 0 to 5. Inserting an entry in the middle shifts every
// later index.
const std::vector<HKE_Data_Template> &hke_data_templates() {
  static const std::vector<HKE_Data_Template> templates = [] {
    // Looked up once and reused by the seven Graphics pages.
    const char *const *basic = hke_data_basic_names();
    std::vector<HKE_Data_Template> list;
    for (const char *overview : {"HKD_Data_Graphic_Overview", "HKD_Function_Overview", "HKD_Scatter_Overview",
                                 "HKD_Trajectory_Overview", "HKB_Path_Overview", "HKD_Table_Overview"})
      list.push_back({overview, HKE_Data_Template_Names({k_hke_data_overview_names})});
    list.push_back({"HKDE_Data_Graphic_Editor_Data", HKE_Data_Template_Names({k_hke_data_page_table_names, k_hke_data_page_names})});
    list.push_back({"HKDE_Function_Editor_Data", HKE_Data_Template_Names({k_hke_data_page_table_names, k_hke_data_page_names})});
    // Eight table names, four page names and the centre point pop-up: 13 names, where the
    // function's Data page has 12.
    list.push_back({"HKDE_Scatter_Editor_Data", HKE_Data_Template_Names({k_hke_data_page_table_names, k_hke_data_page_names},
                                                                        {"center_point_type_pub"})});
    list.push_back({"HKDE_Trajectory_Editor_Data", HKE_Data_Template_Names({k_hke_data_page_table_names, k_hke_data_page_names})});
    list.push_back({"HKDE_Data_Graphic_Editor_Graphics", HKE_Data_Template_Names({basic})});
    // The extra follows the basic names, so the shared part keeps the same positions as on the
    // other Graphics pages.
    list.push_back({"HKDE_Function_Editor_Graphics", HKE_Data_Template_Names({basic}, {"function_representation_type_pub"})});
    list.push_back({"HKDE_Scatter_Editor_Graphics", HKE_Data_Template_Names({basic})});
    list.push_back({"HKDE_Trajectory_Editor_Graphics", HKE_Data_Template_Names({basic})});
    for (const char *segments : {"HKDE_Data_Graphic_Editor_Segments", "HKDE_Function_Editor_Segments",
                                 "HKDE_Scatter_Editor_Segments", "HKDE_Trajectory_Editor_Segments"})
      list.push_back({segments, HKE_Data_Template_Names({k_hke_data_segment_names})});
    // The spreadsheet table inspector's pages.
    list.push_back({"HKDE_Table_Editor_Spreadsheet", HKE_Data_Template_Names({HKE_table_editor_registration_names()})});
    list.push_back({"HKDE_Table_Editor_Graphics", HKE_Data_Template_Names({basic})});
    list.push_back({"HKDE_Data_Editor_Statistics", HKE_Data_Template_Names({k_hke_data_statistics_names})});
    list.push_back({"HKDE_Data_Editor_Derived", HKE_Data_Template_Names({k_hke_data_derived_names})});
    list.push_back({"HKBE_Path_Editor_Data", HKE_Data_Template_Names({k_hke_data_path_names})});
    list.push_back({"HKBE_Path_Editor_Graphics", HKE_Data_Template_Names({basic})});
    list.push_back({"HKD_Point_Map_Overview", HKE_Data_Template_Names({k_hke_data_overview_names})});
    // The 8 shared table names and 7 grid names make 15. The point type pop-ups and the data
    // operations are not on this page.
    list.push_back({"HKDE_Point_Map_Editor_Data",
                    HKE_Data_Template_Names({k_hke_data_page_table_names, k_hke_data_point_map_data_names})});
    list.push_back({"HKDE_Point_Map_Editor_Map", HKE_Data_Template_Names({k_hke_data_point_map_map_names})});
    list.push_back({"HKDE_Point_Map_Editor_Graphics", HKE_Data_Template_Names({basic})});
    list.push_back({"HKD_Point_Tags_Overview", HKE_Data_Template_Names({k_hke_data_overview_names})});
    list.push_back({"HKDE_Point_Tags_Editor_Markers", HKE_Data_Template_Names({k_hke_data_tag_marker_names})});
    list.push_back({"HKDE_Point_Tags_Editor_Labels", HKE_Data_Template_Names({k_hke_data_tag_label_names})});
    list.push_back({"HKDE_Point_Tags_Editor_Values", HKE_Data_Template_Names({k_hke_data_tag_value_names})});
    list.push_back({"HKDE_Point_Tags_Editor_Colors", HKE_Data_Template_Names({k_hke_data_tag_color_names})});
    list.push_back({"HKDE_Arranger_Editor", HKE_Data_Template_Names({k_hke_data_arranger_names})});
    list.push_back({"HKDE_Pie_Chart_Arranger_Editor", HKE_Data_Template_Names({k_hke_data_pie_arranger_names})});
    list.push_back({"HKDE_Bar_Chart_Arranger_Editor", HKE_Data_Template_Names({k_hke_data_bar_arranger_names})});
    list.push_back({"HKDE_Polygon_Arranger_Editor", HKE_Data_Template_Names({k_hke_data_polygon_arranger_names})});
    list.push_back(
        {"HKDE_Point_Map_Arranger_Editor", HKE_Data_Template_Names({k_hke_data_point_map_arranger_names})});
    // The legend controls form a separate page with prefixed names. The entry after it is the
    // legend's own arranger page and uses the plain names.
    list.push_back({"HKDE_Arranger_Editor_Legend", HKE_Data_Template_Names({k_hke_data_arranger_legend_names})});
    list.push_back({"HKDE_Primary_Legend_Arranger_Editor",
                    HKE_Data_Template_Names({k_hke_data_primary_legend_arranger_names})});
    // Gallery pages have no registered controls but still need entries, so that they are counted,
    // can be looked up and get a book written. They take indexes 40 to 55, each with a list
    // holding only the terminator.
    for (const char *gallery :
         {"HKDE_Function_Editor_Prototypes_Typical", "HKDE_Function_Editor_Prototypes_Animated",
          "HKDE_Function_Editor_Prototypes_Missing", "HKDE_Scatter_Editor_Prototypes",
          "HKDE_Scatter_Editor_Prototypes_Animated", "HKDE_Scatter_Editor_Prototypes_Examples",
          "HKDE_Trajectory_Editor_Prototypes_Typical", "HKDE_Trajectory_Editor_Prototypes_Missing",
          "HKDE_Trajectory_Editor_Prototypes_Animated", "HKBE_Path_Editor_Prototypes",
          "HKDE_Point_Map_Editor_Prototypes_Typical", "HKDE_Point_Map_Editor_Prototypes_Guide",
          "HKDE_Point_Map_Editor_Prototypes_Animated", "HKDE_Table_Editor_Prototypes_Spreadsheet",
          "HKDE_Table_Editor_Prototypes_Financials", "HKDE_Table_Editor_Prototypes_Table"})
      list.push_back({gallery, HKE_Data_Template_Names({k_hke_data_no_names})});
    // Returning the local vector moves it or builds it in place. Either way no entry is copied, so
    // the pointers inside each one stay correct.
    return list;
  }();
  return templates;
}

}  // namespace

// The first call to this or to any other function below builds the table.
uint32_t HKE_data_template_count() { return uint32_t(hke_data_templates().size()); }

// An index at or past the count gives null: 55 is the last valid one and 56 returns null. The text
// belongs to the table and must not be freed.
const char *HKE_data_template_name_at(uint32_t index) {
  return index < HKE_data_template_count() ? hke_data_templates()[index].name : nullptr;
}

// Null means the index is out of range. A page without controls returns a real array whose first
// entry is null, so test the pointer before reading the entries.
const char *const *HKE_data_template_names_of(uint32_t index) {
  return index < HKE_data_template_count() ? hke_data_templates()[index].names.pointers.data() : nullptr;
}

// Returns 1 only if every book was written, otherwise 0. The result does not tell which book
// failed.
uint8_t HKE_write_data_templates(KOF_String *folder) {
  uint8_t written = 1;
  // A failed book does not stop the loop. The remaining ones are still attempted, so the folder
  // can hold part of the set when the result is 0.
  for (const HKE_Data_Template &entry : hke_data_templates())
    if (!HKE_write_template_book(folder, entry.name, 320, entry.names.pointers.data())) written = 0;
  return written;
}
