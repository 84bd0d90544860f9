/*
 * Builds the inspector template books and the gallery books of premade graphics, and answers their
 * names by index. Static tables give each template its control names; on first use they are
 * expanded once into nil-terminated lists, with shared panel names appended for some templates.
 * The template writer walks the table and hands each name, a common width and its expanded list to
 * the framework's book writer. The gallery writer instead draws a document per book, switching the
 * global run mode for the duration and putting it back afterwards. Both writers carry on past a
 * failing book and report failure at the end.
 */
#include "editors/shapes/hke_shape_templates.h"

#include "editors/framework/hke_framework_templates.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each of these arrays must end in nullptr, because the list builder walks them until it meets one
// and knows no length. They hold only a template's own controls; panels shared with other
// inspectors are appended later, so they don't belong here.
const char *const k_hke_shape_circle_names[] = {
    "start_angle_text_field", "start_angle_stepper", "start_angle_dial", "end_angle_text_field",
    "end_angle_stepper",      "end_angle_dial",      "normal_form_button", nullptr};
const char *const k_hke_shape_rectangle_names[] = {
    "corner_radius_text_field",           "corner_radius_stepper",            "corner_radius_slider",
    "normal_form_button",                 "corner_radius_is_normalized_button", "does_maintain_normal_form_button",
    nullptr};
// The rectangle's six controls with the orientation pop-up in front. The arrays are separate, so a
// renamed corner control has to be changed in the rectangle, curve and adapter lists alike.
const char *const k_hke_shape_curve_names[] = {"orientation_type_pub",
                                               "corner_radius_text_field",
                                               "corner_radius_stepper",
                                               "corner_radius_slider",
                                               "normal_form_button",
                                               "corner_radius_is_normalized_button",
                                               "does_maintain_normal_form_button",
                                               nullptr};
const char *const k_hke_shape_line_names[] = {"is_slope_positive_button", nullptr};
// The only data table here besides the layer's bounds table that scrolls both ways, hence two sets
// of slider, text field and stepper; the polygon's table has the vertical set alone.
const char *const k_hke_shape_bezier_data_names[] = {
    "data_table",           "data_table_vertical_slider",       "data_table_vertical_text_field",
    "data_table_vertical_stepper", "data_table_horizontal_slider", "data_table_horizontal_text_field",
    "data_table_horizontal_stepper", "data_table_edit_menu_pub",   nullptr};
// Short because the Graphics half of the two-tab inspectors also receives the basic panel, while
// the Data half stays with its table controls.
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

// The general tabs: Effects (fill, gradient, clip, shadow, extrusion and
// the advanced flags), Expert, Dictionary and the two History tabs.
const char *const k_hke_shape_effects_names[] = {
    "fill_type_pub", "fill_color_well", "fill_2_color_well", "clip_type_pub", "gradient_type_pub",
    "gradient_period_slider", "gradient_period_text_field", "gradient_angle_dial", "gradient_angle_stepper",
    "does_use_effects_button", "shadow_type_button", "shadow_color_well", "shadow_offset_text_field",
    "shadow_offset_slider", "shadow_diffusion_text_field", "shadow_diffusion_slider", "shadow_angle_dial",
    "shadow_angle_stepper", "does_draw_extrusion_button", "does_draw_extrusion_background_button",
    "does_draw_extrusion_outside_button", "does_draw_extrusion_inside_button", "does_draw_extrusion_edge_button",
    "does_draw_front_with_extrusion_button", "extrusion_length_text_field", "extrusion_intensity_text_field",
    "extrusion_stroke_color_well", "extrusion_fill_color_well", "extrusion_angle_text_field", "extrusion_angle_dial",
    "extrusion_angle_stepper", "is_stroke_antialiased_button", "is_fill_antialiased_button",
    "is_clip_antialiased_button", "does_segmentation_stroke_button", "does_print_button", nullptr};
const char *const k_hke_shape_expert_names[] = {
    "does_auto_resize_left_margin_button", "does_auto_resize_horizontally_button",
    "does_auto_resize_right_margin_button", "does_auto_resize_bottom_margin_button",
    "does_auto_resize_vertically_button", "does_auto_resize_top_margin_button", "left_margin_inset_text_field",
    "right_margin_inset_text_field", "bottom_margin_inset_text_field", "top_margin_inset_text_field",
    "maintain_aspect_type_pub", "drag_type_pub", "interface_theme_type_pub", "interface_theme_behavior_type_pub",
    "widget_description_text_field", "widget_name_text_field", "standard_class_name_text_field",
    "preferred_class_name_text_field", nullptr};
const char *const k_hke_shape_dictionary_names[] = {
    "surrogate_type_pub", "apply_dictionary_button", "dictionary_table", "dictionary_table_vertical_slider",
    "dictionary_table_vertical_stepper", "dictionary_table_edit_menu_pub", nullptr};
const char *const k_hke_shape_history_main_names[] = {"history_table", "history_table_vertical_slider",
                                                      "history_table_vertical_stepper", "history_table_edit_menu_pub",
                                                      nullptr};
const char *const k_hke_shape_history_tools_names[] = {"operation_pub", "record_history_button", nullptr};
// These nine names come back in the same order at the end of the caps list, after that tab's own
// two, so a change to the gallery or its buttons concerns both arrays.
const char *const k_hke_shape_network_connection_names[] = {
    "edit_control_view", "template_scroll_view", "apply_subgraphic_button", "forward_inspector_button",
    "premade_subgraphics_1_button", "premade_subgraphics_2_button", "premade_subgraphics_3_button",
    "premade_subgraphics_4_button", "premade_subgraphics_5_button", nullptr};
// The curve's Caps tab: which cap, whether it draws, then the subgraphic
// inspector's edit view, gallery and buttons.
const char *const k_hke_shape_caps_names[] = {
    "cap_type_pub", "does_display_cap_button", "edit_control_view", "template_scroll_view",
    "apply_subgraphic_button", "forward_inspector_button", "premade_subgraphics_1_button",
    "premade_subgraphics_2_button", "premade_subgraphics_3_button", "premade_subgraphics_4_button",
    "premade_subgraphics_5_button", nullptr};
// The group's main tab: its title, member order, count, auto-resize and
// ungroup; then the members' stroke and fill (the selection-attributes
// sub-inspector's controls) and the group's geometry.
const char *const k_hke_shape_group_names[] = {"main_title_text_field", "number_of_graphics_label", "sort_pub",
                                               "does_auto_resize_graphics_button", "ungroup_button", nullptr};
// Prefix put before the group's stroke and fill names, joined by a slash: a panel name "x" is
// listed as "HKE_Selection_Attributes_Editor_Surrogate/x". The geometry names of the same template
// stay without a prefix.
const char *const k_hke_group_attributes_owner = "HKE_Selection_Attributes_Editor_Surrogate";
const char *const k_hke_shape_network_states_names[] = {
    "connection_type_pub", "does_draw_when_networked_button", "does_exclude_from_network_button",
    "does_draw_link_button", "does_draw_label_button", "label_string_text_field", "label_text_color_well",
    "label_background_color_well", "does_draw_label_background_button", "label_text_font_name_label", nullptr};

// The Program tab: the Execute page (source table, fetch period, run) and
// the Output page (the two fault tables); graphs add the autoscale box.
const char *const k_hke_shape_fetch_program_names[] = {
    "fetch_seconds_text_field", "does_fetch_button", "apply_button", "fetch_button", "fetch_count_label",
    "example_script_pub", "source_code_table", "source_code_table_vertical_slider", "source_code_table_vertical_stepper",
    "source_code_table_edit_menu_pub", nullptr};
// A full copy of the ten fetch names with one more after the example pop-up, not an extension of
// that array; controls common to both must be edited in both.
const char *const k_hke_shape_graph_fetch_program_names[] = {
    "fetch_seconds_text_field", "does_fetch_button", "apply_button", "fetch_button", "fetch_count_label",
    "example_script_pub", "does_autoscale_after_fetch_button", "source_code_table", "source_code_table_vertical_slider", "source_code_table_vertical_stepper",
    "source_code_table_edit_menu_pub", nullptr};
// Two tables with parallel control sets, told apart by their node_ and execution_ prefixes. Both
// Output templates point at this one array, so an edit changes the two books together.
const char *const k_hke_shape_fetch_output_names[] = {
    "node_table", "node_table_vertical_slider", "node_table_vertical_stepper",
    "node_table_edit_menu_pub",
    "execution_table", "execution_table_vertical_slider", "execution_table_vertical_stepper",
    "execution_table_edit_menu_pub", nullptr};
const char *const k_hke_shape_parser_names[] = {"build_view", "parse_type_pub", "apply_button", nullptr};

// The layer inspector's two templates, the image, adapter and dynamic
// inspectors' main templates, and the dynamic inspector's galleries (a
// titled page each, filled with the gallery's prototypes).
const char *const k_hke_shape_layer_graphics_names[] = {"number_of_graphics_label", "sort_pub", "array_type_pub",
                                                        "group_selection_button", "identification_text_field",
                                                        nullptr};
const char *const k_hke_shape_layer_bounds_names[] = {
    "bounds_table",                    "bounds_table_vertical_slider",   "bounds_table_vertical_text_field",
    "bounds_table_vertical_stepper",   "bounds_table_horizontal_slider", "bounds_table_horizontal_text_field",
    "bounds_table_horizontal_stepper", "bounds_table_edit_menu_pub",     nullptr};
const char *const k_hke_shape_image_names[] = {
    "link_path_text_field",    "open_button",     "path_type_pub",    "data_type_pub",
    "composite_type_pub",      "normal_form_button", "normal_form_width_label", "normal_form_height_label",
    "info_label",              "alpha_text_field", "alpha_stepper",   nullptr};
// The rectangle's six names in the same order, followed by the class name field.
const char *const k_hke_shape_adapter_names[] = {"corner_radius_text_field",
                                                 "corner_radius_stepper",
                                                 "corner_radius_slider",
                                                 "normal_form_button",
                                                 "corner_radius_is_normalized_button",
                                                 "does_maintain_normal_form_button",
                                                 "class_name_text_field",
                                                 nullptr};
const char *const k_hke_shape_dynamic_names[] = {"load_button", "is_permanent_button", nullptr};
// Shared by all thirteen gallery pages, which differ in template name only.
const char *const k_hke_shape_gallery_names[] = {"gallery_title_label", nullptr};
// The alignment tool: the grid's kind, size, padding and gaps, the fill-in
// and the button that lays the members out.
const char *const k_hke_shape_alignment_names[] = {
    "alignment_type_pub",                     "number_of_rows_text_field",
    "number_of_columns_text_field",           "x_inner_cell_padding_length_text_field",
    "y_inner_cell_padding_length_text_field", "x_inter_cell_gap_length_text_field",
    "y_inter_cell_gap_length_text_field",     "fillin_type_pub",
    "align_button",                           nullptr};

// A row's position is its public index: the name lookup, the expanded lists and the writer all
// rely on it. The declared count must match the rows. A row too many doesn't compile, while a row
// too few leaves a trailing entry of null pointers that the list builder would dereference.
const struct {
  // Serves as the book's name and also as the key by which the list builder finds the group and
  // the basic-panel templates. Renaming a row without its counterpart there silently drops the
  // appended panel.
  const char *name;
  // Borrowed pointer to one of the arrays above; several rows may share an array, since the
  // builder copies the pointers into a list of its own for each row.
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
    {"HKBE_Effects_Editor", k_hke_shape_effects_names},
    {"HKBE_Expert_Editor", k_hke_shape_expert_names},
    {"HKBE_Dictionary_Editor", k_hke_shape_dictionary_names},
    {"HKBE_History_Editor_Main", k_hke_shape_history_main_names},
    {"HKBE_History_Editor_Tools", k_hke_shape_history_tools_names},
    {"HKBE_Graphic_Network_Editor_Connection", k_hke_shape_network_connection_names},
    {"HKBE_Graphic_Network_Editor_States", k_hke_shape_network_states_names},
    {"HKBE_Fetch_Editor_Program", k_hke_shape_fetch_program_names},
    {"HKBE_Fetch_Editor_Output", k_hke_shape_fetch_output_names},
    {"HKBE_Graphic_Fetch_Editor_Program", k_hke_shape_fetch_program_names},
    {"HKBE_Graphic_Fetch_Editor_Output", k_hke_shape_fetch_output_names},
    {"HKAE_Graph_Fetch_Editor_Program", k_hke_shape_graph_fetch_program_names},
    {"HKBE_Layer_Editor_Graphics", k_hke_shape_layer_graphics_names},
    {"HKBE_Layer_Editor_Bounds", k_hke_shape_layer_bounds_names},
    {"HKBE_Image_Editor", k_hke_shape_image_names},
    {"HKBE_Adapter_Editor", k_hke_shape_adapter_names},
    {"HKBE_Dynamic_Editor", k_hke_shape_dynamic_names},
    {"HKBE_Dynamic_Editor_Gallery1", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery2", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery3", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery4", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery5", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery6", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery7", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery8", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery9", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery10", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery11", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery12", k_hke_shape_gallery_names},
    {"HKBE_Dynamic_Editor_Gallery13", k_hke_shape_gallery_names},
    {"HKBE_Parser_Editor", k_hke_shape_parser_names},
    {"HKBE_Alignment_Editor", k_hke_shape_alignment_names},
    {"HKBE_Caps_Editor", k_hke_shape_caps_names},
    {"HKBE_Group_Editor", k_hke_shape_group_names},
};

// Common to all the templates; only the width is fixed here, and no height is passed to the book
// writer.
constexpr double k_hke_shape_template_width = 320;

// The main tabs of the stroked and filled shapes' inspectors (all on the
// basic graphic inspector) carry the basic panel beside their own
// controls.
const char *const k_hke_shape_basic_tabs[] = {
    "HKBE_Circle_Editor", "HKBE_Rectangle_Editor", "HKBE_Curve_Editor", "HKBE_Line_Editor",
    "HKBE_Cubic_Bezier_Editor_Graphics", "HKBE_Polygon_Editor_Graphics", "HKBE_Label_Editor", "HKBE_Image_Editor",
    "HKBE_Adapter_Editor"};

// Every template's names, nil-terminated, made once for the life of the
// process.
struct HKE_Shape_Template_Lists {
  // Runs parallel to the template table: entry i belongs to row i. Nothing is added after
  // construction, so the data pointers handed out stay valid.
  std::vector<std::vector<const char *>> names;
  // Owns the text of the prefixed group names, whose c_str pointers sit in the lists. A deque is
  // needed because appending to it never moves existing elements; in a vector, growth could
  // relocate the strings and leave earlier pointers dangling.
  std::deque<std::string> routed;
  // Copies each row's own names first, then appends panel names, then the terminator, so a
  // template's own controls come first in its list.
  HKE_Shape_Template_Lists() {
    for (const auto &entry : k_hke_shape_templates) {
      std::vector<const char *> list;
      for (const char *const *name = entry.registration_names; *name; ++name) list.push_back(*name);
      // The group isn't among the basic tabs; it gets the attribute panel under the
      // sub-inspector's prefix and then the plain geometry panel, after its own five names.
      if (std::strcmp(entry.name, "HKBE_Group_Editor") == 0) {
        // Each joined name is stored in the deque first and its pointer taken from there, since
        // the temporary string is gone at the end of the statement.
        for (const char *const *name = HKE_attribute_panel_names(); *name; ++name)
          list.push_back(routed.emplace_back(std::string(k_hke_group_attributes_owner).append("/").append(*name)).c_str());
        for (const char *const *name = HKE_geometry_panel_names(); *name; ++name) list.push_back(*name);
      }
      // Compares whole names, so "HKBE_Cubic_Bezier_Editor_Data" gets nothing while its Graphics
      // sibling does. The scan doesn't stop at a match: a name entered twice among the basic tabs
      // would append the panel twice.
      for (const char *tab : k_hke_shape_basic_tabs)
        if (std::strcmp(tab, entry.name) == 0)
          for (const char *const *name = HKE_basic_panel_names(); *name; ++name) list.push_back(*name);
      // The source arrays' terminators were not copied, so the one terminator goes in here, after
      // the last panel; any name pushed later would be invisible to readers of the list.
      list.push_back(nullptr);
      // One push for every row, without exception, keeps the index in step with the table.
      names.push_back(std::move(list));
    }
  }
};

// Builds the lists on the first call; the language makes initialisation of the local static happen
// once even when threads race. The object is never deleted, so pointers into it hold even while
// other statics are being destroyed at exit.
const HKE_Shape_Template_Lists &hke_shape_template_lists() {
  static const HKE_Shape_Template_Lists *lists = new HKE_Shape_Template_Lists;
  return *lists;
}

// Order matters in two ways: the position shifts which shape a page starts with, and the last
// entry is taken as the edit view. New galleries therefore go before "subgraphic_edit", with the
// count raised to match.
const char *const k_hke_subgraphic_books[HKE_SUBGRAPHIC_BOOK_COUNT] = {
    "default_subgraphics_0", "default_subgraphics_1", "default_subgraphics_2", "default_subgraphics_3",
    "default_subgraphics_4", "default_caps_0",        "default_caps_1",        "default_caps_2",
    "default_caps_3",        "default_caps_4",        "default_links_0",       "default_links_1",
    "default_links_2",       "default_links_3",       "default_links_4",       "default_markers_0",
    "default_markers_1",     "default_markers_2",     "default_markers_3",     "default_markers_4",
    "subgraphic_edit",
};

// The gallery page: a row of premade graphics, 24 points each, their kind
// turning with the page so that each page offers other shapes.
uint8_t hke_subgraphic_book_write(const std::string &root, const char *name, uint32_t index) {
  // Recognised by position, not by name: the last book gets the smaller 160 by 120 page and no
  // premade graphics.
  const bool edit_view = index + 1 == HKE_SUBGRAPHIC_BOOK_COUNT;
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(edit_view ? 160 : 320, edit_view ? 120 : 190));
  // Walks from the document to its active layer, each step passing null on, so a single test of
  // the layer covers a failed document, view, page or cast. Nothing has been written at that
  // point.
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return 0;
  // Made on the layer before any graphic exists; each graphic is then registered with it as it is
  // finished. The edit view gets an index too, with nothing registered.
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // The network galleries offer links: lines; the marker galleries
  // circles and squares of growing sizes.
  const bool links = std::string(name).rfind("default_links_", 0) == 0;
  // A match at position 0 only, so the prefix in the book's name decides the contents.
  // "default_caps_2" matches neither prefix and takes the general mix of circles, rectangles and
  // polygons.
  const bool markers = std::string(name).rfind("default_markers_", 0) == 0;
  // For links all three slots hold the line, so the rotation below has no effect on them. Markers
  // use the first two slots only, which leaves out the polygon.
  HK_Class_Information *kinds[] = {links ? HK_Line::HK_class_information() : HK_Circle::HK_class_information(),
                                   links ? HK_Line::HK_class_information() : HK_Rectangle::HK_class_information(),
                                   links ? HK_Line::HK_class_information() : HK_Polygon::HK_class_information()};
  // Six cells fill the row: they start at x = 16, 64, 112, 160, 208 and 256, and the last ends at
  // 280 on the 320 wide page.
  const uint32_t count = edit_view ? 0 : 6;
  for (uint32_t i = 0; i < count; ++i) {
    // The index counts through the whole book list, not within a family. "default_subgraphics_1"
    // (index 1) starts with a rectangle, then polygon, then circle; "default_markers_0" (index 15)
    // starts with 15 % 2 = 1, a rectangle.
    HK_Class_Information *information = markers ? kinds[(i + index) % 2] : kinds[(i + index) % 3];
    KOT_Graphic_Master *graphic = information ? information->HK_new_graphic_with_parent(layer) : nullptr;
    // Gives up on the whole book: writing is the last step, so a page with missing cells is never
    // saved.
    if (!graphic || !graphic->source_part) return 0;
    // With y = 83 the 24 point cell is centred on 95, half of the page's height of 190.
    const double x = 16 + 48.0 * i, y = 83;
    // Markers grow from cell to cell; a link is steep or shallow in turn
    // and each a little wider than the one before, so that the cells tell
    // the links apart.
    const double side = markers ? 8 + 3.0 * double(i) : 24;
    // Half the height of the frame: even cells and all non-links span 83 to 107, odd links only 89
    // to 101. For non-link graphics this gives a 24 by 24 square.
    const double rise = links && i % 2 ? 6 : 12;
    // Markers grow about the cell's centre. Cell 0 has centre (28, 95) and side 8, giving a frame
    // from (24, 91) to (32, 99); cell 5 with side 23 runs from 256.5 to 279.5 across.
    if (markers)
      graphic->source_part->HK_set_frame({{x + 12 - side / 2, y + 12 - side / 2}, {x + 12 + side / 2, y + 12 + side / 2}});
    else
      graphic->source_part->HK_set_frame({{x, y + 12 - rise}, {x + 24, y + 12 + rise}});
    // Only links get a width of their own, 1 to 6 across the row; other graphics, or a draw part
    // of another class, keep the width they were created with.
    if (auto *draw = links ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr)
      if (HK_Graphic_Attributes *attributes = draw->get_HK_attributes()) attributes->set_HK_line_width(float(1 + i));
    // Comes after the frame is set, so that the draw part pulls the final geometry from the source
    // and not that of the new graphic.
    if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
    content->HK_register_graphic(graphic);
  }
  // Both marks follow the last registration and precede the write, so they are made on the
  // finished page.
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  // The folder and name are joined with a slash: "out" and "default_links_0" give
  // "out/default_links_0.zqibook".
  ZQ_Ref<KOF_String> path(KOF_new_string(root + "/" + name + ".zqibook"));
  return document->KOTN_write_document_to(path.get()) ? 1 : 0;
}

}  // namespace

// An index past the end answers nullptr, so a caller can count upwards until it gets one. The text
// is static and not to be freed.
const char *HKE_shape_template_name_at(uint32_t index) {
  return index < HKE_SHAPE_TEMPLATE_COUNT ? k_hke_shape_templates[index].name : nullptr;
}

// The first valid call expands the lists of all templates at once. The array belongs to the
// process-wide lists and is neither freed nor changed by the caller; it ends in nullptr, while an
// index out of range gives a null array.
const char *const *HKE_shape_template_names_of(uint32_t index) {
  if (index >= HKE_SHAPE_TEMPLATE_COUNT) return nullptr;
  return hke_shape_template_lists().names[index].data();
}

// Returns 1 only when every book was written. A failure clears the result but doesn't end the
// loop, so the remaining templates are still attempted; the folder is passed on unchecked.
uint8_t HKE_write_shape_templates(KOF_String *folder) {
  uint8_t written = 1;
  for (uint32_t i = 0; i < HKE_SHAPE_TEMPLATE_COUNT; ++i)
    if (!HKE_write_template_book(folder, k_hke_shape_templates[i].name, k_hke_shape_template_width,
                                 HKE_shape_template_names_of(i)))
      written = 0;
  return written;
}

// Like the template lookup, answers nullptr past the end; the last valid index names the edit
// view, not a gallery.
const char *HKE_subgraphic_book_name_at(uint32_t index) {
  return index < HKE_SUBGRAPHIC_BOOK_COUNT ? k_hke_subgraphic_books[index] : nullptr;
}

// Refuses a null or empty folder before touching anything: an empty root would turn the joined
// path into "/default_subgraphics_0.zqibook", at the top of the file system.
uint8_t HKE_write_subgraphic_books(KOF_String *folder) {
  if (!folder || folder->length == 0) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  // The error_code form reports a failure without throwing, and a folder that already exists is no
  // error. The result of this function rests on the book writes alone.
  std::filesystem::create_directories(root, error);
  // The run mode is global, so the caller's value is kept and set again after the loop. The loop
  // must not return early, or the rest of the process would go on in mode 1.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  uint8_t written = 1;
  for (uint32_t i = 0; i < HKE_SUBGRAPHIC_BOOK_COUNT; ++i) {
    // The index goes along with the name because it chooses the starting shape and marks the edit
    // view. A failed book is reported on the console and the next one is tried.
    if (hke_subgraphic_book_write(root, k_hke_subgraphic_books[i], i)) continue;
    KOF_console_printf("Gallery book %s could not be written in: %s\n", k_hke_subgraphic_books[i], root.c_str());
    written = 0;
  }
  KOT_set_run_mode(saved_mode);
  return written;
}
