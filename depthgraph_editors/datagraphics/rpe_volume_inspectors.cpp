/*
 * Drives the inspectors for the 3-D point map and the 3-D volume, and holds helpers that the
 * scatter inspector shares. The volume inspector builds on the point map's and supplies its own
 * versions of the colour mode, palette and label steps, since its colours live in an inner
 * polygons graphic. Grid edits are read from nine text fields, checked against the number of
 * stored values and then written to the source as one change. For the volume, a change raises a
 * sync flag on its data companion, and HKE_end_change syncs the polygons before the base finishes.
 */
#include "depthgraph_editors/datagraphics/rpe_volume_inspectors.h"

#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_polygons.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "editors/data/hke_colors_table.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <cmath>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(RPE_Point_Map3D_Inspector, HKE_Point_Map_Editor, {}, {})
ZQ_DEFINE_CLASS(RPE_Volume3D_Inspector, RPE_Point_Map3D_Inspector, {}, {})

namespace {


// Builds the editor record from nine fixed names, starting with the inspector's own, plus an
// optional null-ended list. The arrays hold eleven entries, so the list may have at most two
// names. The point map passes two and fills all eleven; the volume passes null and uses nine.
KOT_Editor_Information *rpe_vol_information(const char *own, const char *const *extra, uint32_t layout) {
  const char *names[11] = {own,
                           "HKE_Overview_Editor",
                           "HKE_Graphic_Fetch_Editor",
                           "HKE_Graphic_Network_Editor",
                           "HKE_Expert_Editor",
                           "HKE_Parser_Editor",
                           "HKE_Graphic_History_Editor",
                           "HKE_Dictionary_Editor",
                           "HKE_Effects_Editor"};
  uint32_t count = 9;
  // Tests the list pointer on every pass, so a null list adds nothing and the count stays at nine.
  for (uint32_t i = 0; extra && extra[i]; ++i) names[count++] = extra[i];
  KOF_C_String strings[11];
  for (uint32_t i = 0; i < count; ++i) strings[i] = KOF_note(names[i]);
  return (new KOT_Editor_Information)
      ->KOT_init_with_count_class_names_bundle_name_layout(count, strings, KOF_note("Quorvel_RPE"), layout);
}

KOI_Text_Field *rpe_vol_field(ZQ_Root *field) { return dynamic_cast<KOI_Text_Field *>(field); }

// Answers 0xFFFFFFFF when the outlet is null or not a text field. HKE_validate_grid_fields treats
// that same value as an unusable length, so a missing field fails validation there.
uint32_t rpe_vol_unsigned(ZQ_Root *field) {
  KOI_Text_Field *text = rpe_vol_field(field);
  return text ? text->KOI_unsigned_value() : 0xFFFFFFFFu;
}

void rpe_vol_show_unsigned(ZQ_Root *field, uint32_t value) {
  if (KOI_Text_Field *text = rpe_vol_field(field)) text->KOI_update_to_unsigned_value(value);
}

}  // namespace

// Checks a grid before it is applied and answers null when it is acceptable, otherwise a static
// message that the caller must not free. The axis is written only on a refusal, and may be null if
// the caller does not need it. Lengths 4, 5 and 6 need 120 values, so 100 values refuse them,
// while 4, 5 and 4 need 80 and pass. A grid that uses fewer values than are stored is accepted.
const char *RPE_volume_grid_refusal(const int32_t lengths[3], uint32_t value_count, uint32_t *axis,
                                    bool one_line_for_lengths) {
  static const char *const k_zero[3] = {
      "Grid x-dimensions is non-positive. Please set all grid lengths to greater than zero values.\n",
      "Grid y-dimensions is non-positive. Please set all grid lengths to greater than zero values.\n",
      "Grid z-dimensions is non-positive. Please set all grid lengths to greater than zero values.\n"};
  // Runs before the sizes are multiplied, so only positive lengths reach the unsigned casts below;
  // a negative one would turn into a huge number. The first bad axis wins: lengths 3, 0 and -1
  // report axis 1.
  for (uint32_t i = 0; i < 3; ++i)
    if (lengths[i] <= 0) {
      if (axis) *axis = i;
      return one_line_for_lengths
                 ? "Grid dimensions is non-positive. Please set all grid lengths to greater than zero values.\n"
                 : k_zero[i];
    }
  // Each length is below 2^31, so the product of three fits in 96 bits:
  // compared step by step against the count, it never wraps.
  const uint64_t plane = uint64_t(lengths[0]) * uint64_t(lengths[1]);
  // The first test matters for the second: once the plane is no larger than a 32-bit count,
  // multiplying it by a length below 2^31 stays under 2^63. The plane itself stays under 2^62.
  if (plane > value_count || plane * uint64_t(lengths[2]) > value_count) {
    // A mismatch belongs to the three lengths together, so the z axis is picked to give the caller
    // one field to point at.
    if (axis) *axis = 2;
    return "Grid dimensions do not match the data length.\n";
  }
  return nullptr;
}

// Items and modes have the same numbers from 0 to 4. A larger mode falls back to item 2, in line
// with the point map's label, which reads "Radiance" for mode 2 and for unknown modes.
uint32_t RPE_point_map_intensity_item(uint32_t mode) { return mode <= 4 ? mode : 2; }
uint32_t RPE_point_map_intensity_mode(uint32_t item) { return item <= 4 ? item : 2; }

// The scatter's pop-up has four items but its modes skip 2, so the numbers differ from item 2 on:
// mode 3 is item 2 and mode 4 is item 3. Mode 2 and unknown modes show item 0.
uint32_t RPE_scatter_intensity_item(uint32_t mode) {
  switch (mode) {
    case 1: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
  }
}

// The inverse of RPE_scatter_intensity_item for modes 0, 1, 3 and 4. Both switches have to change
// together, or the pop-up would show another item than the one just chosen.
uint32_t RPE_scatter_intensity_mode(uint32_t item) {
  switch (item) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    default: return 0;
  }
}

// ---- The 3-D point map ----

KOT_Editor_Information *RPE_Point_Map3D_Inspector::get_KOT_class_editor_information() {
  // The closing null ends the loop in rpe_vol_information. Two names are the most its arrays can
  // take.
  static const char *const extra[] = {"HKE_Point_Tags_Editor", "RPE_Point_Map3D_Arranger_Editor", nullptr};
  static KOT_Editor_Information *record = rpe_vol_information("RPE_Point_Map3D_Inspector", extra, 4);
  return record;
}

ZQ_Class *RPE_Point_Map3D_Inspector::get_KOT_edited_class() { return RP_Point_Map3D::KOF_class_record(); }

KOF_String *RPE_Point_Map3D_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPD_Point_Map_Overview");
  return name;
}

RPE_Point_Map3D_Inspector *RPE_Point_Map3D_Inspector::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                        uint32_t index) {
  HKE_Point_Map_Editor::KOT_init_with_user_facility_index(facility, index);
  // Set after the base initialiser so that this class's record stays. The volume's initialiser
  // replaces it again with its own in the same way.
  editor_information = get_KOT_class_editor_information();
  return this;
}

// Registers seven names made from the prefix and each suffix, without outlet or action. The prefix
// must end with an underscore: "color_map_table_" and "edit_menu_pub" make
// "color_map_table_edit_menu_pub", the name HKE_bind_table_controls asks for.
void RPE_register_table_companions(KOT_Component_Registry *registry, const char *prefix) {
  // Known by name only, so that binding the table can find them once loaded.
  static const char *const k_suffixes[] = {"vertical_slider",   "vertical_text_field",   "vertical_stepper",
                                           "horizontal_slider", "horizontal_text_field", "horizontal_stepper",
                                           "edit_menu_pub"};
  if (!registry) return;
  for (const char *suffix : k_suffixes) {
    const std::string name = std::string(prefix) + suffix;
    registry->KOI_register_component_length_outlet_action(name.c_str(), uint32_t(name.size()), nullptr, nullptr);
  }
}

// Redraws a table whether the control itself offers the table interface or only its behaviour
// does. A null control, or one with neither, is ignored, so page updates may call this before the
// table is bound.
void RPE_refresh_table_control(ZQ_Root *control) {
  auto *table = dynamic_cast<HK_Table_Controller_Interface *>(control);
  if (!table && control) table = dynamic_cast<HK_Table_Controller_Interface *>(HKE_shape_behavior_of(control));
  if (table) {
    // The table takes in its data first and is displayed afterwards; the other way round it would
    // draw the old contents.
    table->HK_update_table();
    table->HK_display_table();
  }
}

// The "Fill" rows of both page lists name this method as a string, so its name has to match them.
void RPE_Point_Map3D_Inspector::RPE_update_fill_page() { RPE_refresh_table_control(color_map_table); }

RPE_Point_Map3D_Inspector::~RPE_Point_Map3D_Inspector() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  // Released after the registry has made the tables drop their data; in the other order a table
  // could still refer to the freed colours.
  ZQ_RELEASE(palette_colors_table);
}

// The part of tab building that the point map and the volume share. The layout bundle is set
// before the builder runs, and the tab host is passed on after it, once the tabs exist. The
// palette table is made only once, so a rebuild keeps the object that controls may already be
// bound to.
void RPE_Point_Map3D_Inspector::build_depth_tabs(const Tab_Plan &plan) {
  layout_bundle = "Quorvel_RPE";
  build_tabs_with(plan);
  if (color_map_surrogate) color_map_surrogate->set_HKE_tab_host(tab_host);
  if (!palette_colors_table) {
    palette_colors_table = static_cast<HKE_Colors_Table *>((new HKE_Colors_Table_Variant_B)->KOF_init());
    palette_colors_table->set_HKE_editor(this);
  }
}

// Titles and actions are paired by position and each list ends with a null, so a new tab needs an
// entry at the same place in both. The page rows have no end mark; their number, 7, is passed in
// the plan.
void RPE_Point_Map3D_Inspector::HKE_build_tabs() {
  static const char *const titles[] = {"Point Map", "Arranger", "Program", "Effects", "Network",
                                       "Expert",    "Parser",   "History", "Dictionary", nullptr};
  static const char *const actions[] = {"KOT_show_main_tab:",    "HKE_show_arranger_tab:", "HKE_show_program_tab:",
                                        "HKE_show_effects_tab:", "HKE_show_network_tab:",  "HKE_show_expert_tab:",
                                        "HKE_show_parser_tab:",  "HKE_show_history_tab:",  "HKE_show_dictionary_tab:",
                                        nullptr};
  static const Page_Plan pages[] = {
      {"RPDE_Point_Map_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_update_data_page", false},
      {"RPDE_Point_Map_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_update_main_page", false},
      {"RPDE_Point_Map_Editor_Fill", HKE_TAB_GROUP_SELF_SIZED, "Fill", "RPE_update_fill_page", false},
      {"RPDE_Point_Map_Editor_Segments", HKE_TAB_GROUP_SELF_SIZED, "Segments", "HKE_update_segments_page", false},
      {"RPDE_Point_Map_Editor_Prototypes", HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab", true},
      {"RPDE_Point_Map_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated", "HKE_show_prototypes_tab",
       true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  build_depth_tabs(Tab_Plan{get_KOT_class_editor_information(), titles, actions, pages, 7,
                            "HKE_Colors_Table_Variant_C", "HKE_Scalars_Table"});
  // The inherited slot is emptied before the 3-D coder is stored, so building the tabs again does
  // not leak the previous one.
  ZQ_RELEASE(text_coder);
  text_coder = (new RP_Point_Map3D_Data)->KOF_init();
}

// Connects the colour map table to its slider, stepper, menu and palette data. It returns quietly
// while the registry or the table is missing, and a companion that is not found is simply skipped.
void RPE_Point_Map3D_Inspector::HKE_bind_table_controls() {
  HKE_Point_Map_Editor::HKE_bind_table_controls();
  if (!control_registry) return;
  auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(control_registry->KOI_component_named(KOF_note("color_map_table")));
  if (!table) return;
  auto named = [&](const char *name) { return control_registry->KOI_component_named(KOF_note(name)); };
  if (ZQ_Root *slider = named("color_map_table_vertical_slider")) table->set_HK_row_offset_slider(slider);
  if (ZQ_Root *stepper = named("color_map_table_vertical_stepper")) table->set_HK_row_offset_stepper(stepper);
  if (ZQ_Root *menu = named("color_map_table_edit_menu_pub")) table->set_HK_edit_menu(menu);
  // Hands over the palette source made in build_depth_tabs. If this ran before the tabs were
  // built, the table would be given null.
  table->set_HK_table_data(palette_colors_table);
  if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
    behaviour->set_HK_selection_kinds(2);
}

// Answers null when no 3-D point map draw part is attached, and callers pass that null on as "no
// palette".
KOG_Hepta_Array *RPE_Point_Map3D_Inspector::palette_colors() {
  auto *draw = dynamic_cast<RP_Point_Map3D_Draw *>(draw_part);
  return draw ? draw->get_HK_palette_color_table() : nullptr;
}

// The palette is read after the base has attached, because palette_colors depends on the current
// draw part. Before the tabs are built there is no palette table, and the step is skipped.
void RPE_Point_Map3D_Inspector::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Point_Map_Editor::KOT_attach_to_graphic(object);
  if (palette_colors_table) palette_colors_table->set_HKE_colors(palette_colors());
}

namespace {

// Accepts an unbound outlet: the cast of a null pointer gives null and nothing happens.
void rpe_vol_end_cell_editing(ZQ_Root *control) {
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(control)) table->HK_end_cell_editing();
}

}  // namespace

// Ends an open cell edit while the graphic is still attached, then lets the base detach.
// KOT_release_edit_part keeps the same order for the edit part.
void RPE_Point_Map3D_Inspector::KOT_detach_from_graphic() {
  rpe_vol_end_cell_editing(color_map_table);
  HKE_Point_Map_Editor::KOT_detach_from_graphic();
}

void RPE_Point_Map3D_Inspector::KOT_release_edit_part() {
  rpe_vol_end_cell_editing(color_map_table);
  HKE_Point_Map_Editor::KOT_release_edit_part();
}

// The labels come after the pop-up, and both read the same colour mode, so the item shown and the
// map's title describe one state.
void RPE_Point_Map3D_Inspector::HKE_update_main_page() {
  HKE_show_graphics_tab();
  RPE_update_intensity_popup();
  HKE_update_color_map_labels();
}

void RPE_Point_Map3D_Inspector::HKE_bind_controls() {
  HKE_Point_Map_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // The 15 is the length of the name and must follow any change of the string. The outlet filled
  // here is the one that the "Fill" page refresh and the end of cell editing use.
  control_registry->KOI_register_component_length_outlet_action("color_map_table", 15, &color_map_table, nullptr);
  RPE_register_table_companions(control_registry, "color_map_table_");
  control_registry->KOI_register_component_length_outlet_action("intensity_type_pub", 18, &intensity_popup,
                                                                ZQ_SEL("RPE_intensity_action:"));
}

// Mode 0 also stands for "no draw part", so callers need no separate test.
uint32_t RPE_Point_Map3D_Inspector::color_mode() {
  auto *draw = dynamic_cast<RP_Point_Map3D_Draw *>(draw_part);
  return draw ? draw->get_RP_color_mode() : 0;
}

// The source data is pulled only after the new mode is stored, so the pull works with that mode.
// Without a point map draw part nothing changes.
void RPE_Point_Map3D_Inspector::set_color_mode(uint32_t mode) {
  if (auto *draw = dynamic_cast<RP_Point_Map3D_Draw *>(draw_part)) {
    draw->set_RP_color_mode(mode);
    draw->HK_pull_source_data();
  }
}

void RPE_Point_Map3D_Inspector::RPE_update_intensity_popup() {
  HKE_shape_show_popup_index(intensity_popup, RPE_point_map_intensity_item(color_mode()));
}

// Turns the chosen item into a mode and applies it between the begin and the end of one change,
// under the title given just before. Item 3 becomes mode 3 and item 9 would become mode 2. With a
// null sender the bound pop-up is read.
void RPE_Point_Map3D_Inspector::RPE_intensity_action(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(sender ? sender : intensity_popup);
  HKE_shape_set_undo_title(this, "Intensity Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  set_color_mode(RPE_point_map_intensity_mode(item));
  HKE_end_change();
  // Comes after the change has ended, so the labels are computed from the new mode.
  HKE_update_color_map_labels();
}

// Chooses the colour map's title and range for a mode. With data from 2 to 9 and no value range in
// use, mode 3 gives "Z Value" with 2 and 9, while mode 4 gives "Distance" with 0 and 1. All three
// pointers are written without a test, so none may be null.
void RPE_Point_Map3D_Inspector::color_map_label(uint32_t mode, const char **label, double *minimum, double *maximum) {
  auto *source = dynamic_cast<RP_Point_Map3D_Source *>(source_part);
  // These defaults remain when no point map source is attached, so the range is then 0 to 1 in
  // every mode.
  double low = 0, high = 1;
  if (source) {
    // An explicit value range takes precedence over the smallest and largest values of the data,
    // for both ends alike.
    low = source->get_HK_uses_value_range() ? source->get_HK_value_range_minimum() : source->get_HK_value_minimum();
    high = source->get_HK_uses_value_range() ? source->get_HK_value_range_maximum() : source->get_HK_value_maximum();
  }
  // Modes 0, 1 and 3 show the data's range. The others, including unknown modes, show 0 to 1.
  const bool value_range = mode == 0 || mode == 1 || mode == 3;
  *label = mode == 0 ? "None" : mode == 1 ? "False" : mode == 3 ? "Z Value" : mode == 4 ? "Distance" : "Radiance";
  *minimum = value_range ? low : 0;
  *maximum = value_range ? high : 1;
}

// Works out title and range first, then passes the colour map, the range and the title to the
// surrogate. Its controls are updated last so that they show all of them at once. Without a
// surrogate there is nothing to label.
void RPE_Point_Map3D_Inspector::HKE_update_color_map_labels() {
  if (!color_map_surrogate) return;
  const char *label = "";
  double minimum = 0, maximum = 1;
  color_map_label(color_mode(), &label, &minimum, &maximum);
  give_color_map();
  color_map_surrogate->set_HKE_data_minimum(minimum);
  color_map_surrogate->set_HKE_data_maximum(maximum);
  if (KOF_Widestring *title = color_map_surrogate->get_HKE_map_title()) title->KOF_set_from_utf8(label);
  color_map_surrogate->KOT_update_controls();
}

// Answers -1 when no 3-D point map edit part is attached, so callers must test for a negative
// index before using it.
int32_t RPE_Point_Map3D_Inspector::HKE_hit_value_index() {
  auto *edit = dynamic_cast<RP_Point_Map3D_Edit *>(edit_part);
  return edit ? int32_t(edit->get_RP_hit_value_index()) : -1;
}

// ---- The volume ----

KOT_Editor_Information *RPE_Volume3D_Inspector::get_KOT_class_editor_information() {
  // Passing null for the extra names leaves the record with the nine fixed ones; the volume has no
  // point tags or arranger tab either.
  static KOT_Editor_Information *record = rpe_vol_information("RPE_Volume3D_Inspector", nullptr, 1);
  return record;
}

ZQ_Class *RPE_Volume3D_Inspector::get_KOT_edited_class() { return RP_Volume3D::KOF_class_record(); }

KOF_String *RPE_Volume3D_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPD_Volume_Overview");
  return name;
}

RPE_Volume3D_Inspector *RPE_Volume3D_Inspector::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                  uint32_t index) {
  // The point map initialiser stores its own record, so the volume's record has to be assigned
  // after this call.
  RPE_Point_Map3D_Inspector::KOT_init_with_user_facility_index(facility, index);
  editor_information = get_KOT_class_editor_information();
  // The volume's cells are recomputed from its source at every end of change.
  redisplay_mode = HKE_REDISPLAY_PULL_SOURCE_DATA;
  return this;
}

// Runs before the point map's destructor, which then clears the tables and releases the palette.
RPE_Volume3D_Inspector::~RPE_Volume3D_Inspector() { ZQ_RELEASE(volume_data); }

// Adds the three z fields ahead of the point map's own controls. All three send
// HKE_grid_field_changed: when edited. The lengths come from strlen, so a renamed field needs no
// number changed.
void RPE_Volume3D_Inspector::HKE_bind_controls() {
  if (control_registry) {
    const struct {
      const char *name;
      ZQ_Root **outlet;
    } fields[] = {{"grid_z_length_text_field", &grid_z_length_text_field},
                  {"grid_z_minimum_text_field", &grid_z_minimum_text_field},
                  {"grid_z_maximum_text_field", &grid_z_maximum_text_field}};
    for (const auto &f : fields)
      control_registry->KOI_register_component_length_outlet_action(f.name, uint32_t(std::strlen(f.name)), f.outlet,
                                                                    ZQ_SEL("HKE_grid_field_changed:"));
  }
  RPE_Point_Map3D_Inspector::HKE_bind_controls();
}

// The volume has eight tabs and six pages, with no "Segments" page. As in the point map, titles
// and actions are paired by position and the page count in the plan is kept by hand.
void RPE_Volume3D_Inspector::HKE_build_tabs() {
  static const char *const titles[] = {"Volume", "Program", "Effects", "Network", "Expert",
                                       "Parser", "History", "Dictionary", nullptr};
  static const char *const actions[] = {"KOT_show_main_tab:",   "HKE_show_program_tab:", "HKE_show_effects_tab:",
                                        "HKE_show_network_tab:", "HKE_show_expert_tab:",  "HKE_show_parser_tab:",
                                        "HKE_show_history_tab:", "HKE_show_dictionary_tab:", nullptr};
  static const Page_Plan pages[] = {
      {"RPDE_Volume_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_update_data_page", false},
      {"RPDE_Volume_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_update_main_page", false},
      {"RPDE_Volume_Editor_Fill", HKE_TAB_GROUP_SELF_SIZED, "Fill", "RPE_update_fill_page", false},
      {"RPDE_Volume_Editor_Prototypes", HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab", true},
      {"RPDE_Volume_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated", "HKE_show_prototypes_tab", true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  // The volume's data companion is made when it attaches.
  build_depth_tabs(Tab_Plan{get_KOT_class_editor_information(), titles, actions, pages, 6, nullptr,
                            "HKE_Scalars_Table"});
}

// Follows the edited volume to its polygons graphic and on to that graphic's draw part, since the
// palette belongs there. A missing link anywhere on the way gives null.
KOG_Hepta_Array *RPE_Volume3D_Inspector::palette_colors() {
  auto *volume = dynamic_cast<RP_Volume3D *>(get_KOT_edited_object());
  KOT_Graphic_Master *polygons = volume ? volume->get_RP_polygons_graphic() : nullptr;
  auto *draw = polygons ? dynamic_cast<RP_Polygons3D_Draw *>(polygons->draw_part) : nullptr;
  return draw ? draw->get_HK_palette_color_table() : nullptr;
}

void RPE_Volume3D_Inspector::give_color_map() {
  // The volume's colours are those of its polygons graphic.
  if (color_map_surrogate) color_map_surrogate->set_HKE_color_map(palette_colors());
}

// Gives the z fields their formatters, and does so only while the z length field is in the tab
// host. The early return also skips the selection setting of the data table at the end.
void RPE_Volume3D_Inspector::HKE_update_controls() {
  RPE_Point_Map3D_Inspector::HKE_update_controls();
  if (!grid_z_length_text_field || !tab_host || !tab_host->HKE_is_view_in_host(grid_z_length_text_field)) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  // Each step of this chain may come out null. The fields are then still set up as numbers, but
  // with a null formatter.
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *application =
      companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
  // The z length is a whole number like the x and y lengths.
  const struct {
    ZQ_Root *field;
    ZQ_Root *formatter;
  } fields[] = {{grid_z_length_text_field, application ? application->get_KOT_integer_formatter() : nullptr},
                {grid_z_minimum_text_field, application ? application->get_KOT_number_formatter() : nullptr},
                {grid_z_maximum_text_field, application ? application->get_KOT_number_formatter() : nullptr}};
  for (const auto &f : fields)
    if (KOI_Text_Field *text = rpe_vol_field(f.field)) {
      text->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, nullptr, f.formatter);
      // The same dirty type that HKE_update_grid_fields leaves on the fields when it has finished
      // writing.
      text->set_KOI_dirty_type(2);
    }
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(data_table))
    if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
      behaviour->set_HK_selection_kinds(3);
}

// The z fields are appended after the base's views, in the order length, minimum, maximum, so the
// list keeps the reading order of the page.
void RPE_Volume3D_Inspector::HKE_collect_key_views(KOF_Object_Array *list) {
  RPE_Point_Map3D_Inspector::HKE_collect_key_views(list);
  for (ZQ_Root *field : {grid_z_length_text_field, grid_z_minimum_text_field, grid_z_maximum_text_field})
    HKE_append_key_view(list, field);
}

// Makes a fresh data companion for each attached volume and drops the previous one first. If the
// edited object is not a volume none is made, and the later tests of volume_data then rely on
// ZQ_RELEASE leaving the pointer null.
void RPE_Volume3D_Inspector::KOT_attach_to_graphic(ZQ_Root *object) {
  RPE_Point_Map3D_Inspector::KOT_attach_to_graphic(object);
  ZQ_RELEASE(volume_data);
  if (auto *volume = dynamic_cast<RP_Volume3D *>(get_KOT_edited_object()))
    volume_data = static_cast<RP_Volume3D_Data *>((new RP_Volume3D_Data)->HK_init_with_graphic(volume));
}

// The polygons are synced before the base ends the change, because the base's redisplay should
// find them up to date. Code that raises the sync flag therefore has to do so before calling this.
void RPE_Volume3D_Inspector::HKE_end_change() {
  if (volume_data) volume_data->RP_sync_polygons();
  RPE_Point_Map3D_Inspector::HKE_end_change();
}

uint32_t RPE_Volume3D_Inspector::color_mode() {
  auto *draw = dynamic_cast<RP_Volume3D_Draw *>(draw_part);
  return draw ? draw->get_RP_color_mode() : 0;
}

// Stores the mode and raises the sync flag without pulling any data here, unlike the point map's
// version. The polygons follow when HKE_end_change runs, so the call belongs inside a change.
void RPE_Volume3D_Inspector::set_color_mode(uint32_t mode) {
  if (auto *draw = dynamic_cast<RP_Volume3D_Draw *>(draw_part)) draw->set_RP_color_mode(mode);
  if (volume_data) volume_data->set_RP_sync_flag(1);
}

// Shows the source's grid in all nine fields. Every field is set to dirty type 1 before the first
// write and back to type 2 after the last one, so the writes happen as one bracketed group. Fields
// that are not bound are skipped, and without a volume source nothing is touched.
void RPE_Volume3D_Inspector::HKE_update_grid_fields() {
  auto *source = dynamic_cast<RP_Volume3D_Source *>(source_part);
  if (!source) return;
  ZQ_Root *const fields[9] = {grid_x_length_text_field, grid_x_minimum_text_field, grid_x_maximum_text_field,
                              grid_y_length_text_field, grid_y_minimum_text_field, grid_y_maximum_text_field,
                              grid_z_length_text_field, grid_z_minimum_text_field, grid_z_maximum_text_field};
  for (ZQ_Root *field : fields)
    if (KOI_Text_Field *text = rpe_vol_field(field)) text->set_KOI_dirty_type(1);
  rpe_vol_show_unsigned(grid_x_length_text_field, source->get_HK_map_x_length());
  rpe_vol_show_unsigned(grid_y_length_text_field, source->get_HK_map_y_length());
  rpe_vol_show_unsigned(grid_z_length_text_field, source->get_RP_map_z_length());
  HKE_shape_show_field_double(grid_x_minimum_text_field, source->get_HK_map_x_minimum());
  HKE_shape_show_field_double(grid_x_maximum_text_field, source->get_HK_map_x_maximum());
  HKE_shape_show_field_double(grid_y_minimum_text_field, source->get_HK_map_y_minimum());
  HKE_shape_show_field_double(grid_y_maximum_text_field, source->get_HK_map_y_maximum());
  HKE_shape_show_field_double(grid_z_minimum_text_field, source->get_RP_map_z_minimum());
  HKE_shape_show_field_double(grid_z_maximum_text_field, source->get_RP_map_z_maximum());
  for (ZQ_Root *field : fields)
    if (KOI_Text_Field *text = rpe_vol_field(field)) text->set_KOI_dirty_type(2);
}

// The numbering differs from the point map's: mode 2 is "Radiance", 3 is "Density" and 4 is
// "Distance". The bound on the index keeps unknown modes out of the array and labels them "None".
// The range is 0 to 1 in every mode.
void RPE_Volume3D_Inspector::color_map_label(uint32_t mode, const char **label, double *minimum, double *maximum) {
  static const char *const k_labels[5] = {"None", "False", "Radiance", "Density", "Distance"};
  *label = mode < 5 ? k_labels[mode] : "None";
  *minimum = 0;
  *maximum = 1;
}

// Checks all nine fields, puts the stored value back into each bad one and reports the failures in
// a single message. If only the y maximum cannot be read, that field returns to the source's
// value, the rest keep what was typed and the answer is 0. Without a volume source the answer is 0
// with no report.
uint8_t RPE_Volume3D_Inspector::HKE_validate_grid_fields(ZQ_Root *sender) {
  auto *source = dynamic_cast<RP_Volume3D_Source *>(source_part);
  if (!source) return 0;
  std::string messages;
  ZQ_Root *last_failed = nullptr;
  bool sender_failed = false;
  const struct {
    ZQ_Root *field;
    bool is_length;
    // Holds lengths and limits alike. A double represents every 32-bit length exactly, so casting
    // a length back below loses nothing.
    double stored;
    const char *message;
  } checks[] = {
      {grid_x_length_text_field, true, double(source->get_HK_map_x_length()),
       "X Grid length must be a valid decimal whole number greater than 0.\n"},
      {grid_x_minimum_text_field, false, source->get_HK_map_x_minimum(), "X grid minimum must be a valid decimal number.\n"},
      {grid_x_maximum_text_field, false, source->get_HK_map_x_maximum(), "X grid maximum must be a valid decimal number.\n"},
      {grid_y_length_text_field, true, double(source->get_HK_map_y_length()),
       "Y Grid length must be a valid decimal whole number greater than 0.\n"},
      {grid_y_minimum_text_field, false, source->get_HK_map_y_minimum(), "Y grid minimum must be a valid decimal number.\n"},
      {grid_y_maximum_text_field, false, source->get_HK_map_y_maximum(), "Y grid maximum must be a valid decimal number.\n"},
      {grid_z_length_text_field, true, double(source->get_RP_map_z_length()),
       "Z grid length must be a valid decimal whole number greater than 0.\n"},
      {grid_z_minimum_text_field, false, source->get_RP_map_z_minimum(), "Z grid minimum must be a valid decimal number.\n"},
      {grid_z_maximum_text_field, false, source->get_RP_map_z_maximum(), "Z grid maximum must be a valid decimal number.\n"},
  };
  for (const auto &check : checks) {
    // A length fails here only on the value 0xFFFFFFFF. A typed zero gets past this test and is
    // refused later by RPE_volume_grid_refusal. Limits must be finite numbers.
    const bool bad = check.is_length ? rpe_vol_unsigned(check.field) == 0xFFFFFFFFu
                                     : !std::isfinite(HKE_shape_field_double(check.field));
    if (!bad) continue;
    messages += check.message;
    last_failed = check.field;
    // Remembers whether the field being edited is among the bad ones, since the report prefers it.
    // With a null sender this stays false.
    sender_failed |= sender && check.field == sender;
    if (check.is_length) rpe_vol_show_unsigned(check.field, uint32_t(check.stored));
    else HKE_shape_show_field_double(check.field, check.stored);
  }
  if (messages.empty()) return 1;
  // The report points at the sender if it failed, otherwise at the last bad field in table order.
  HKE_shape_report(this, messages.c_str(), sender_failed ? sender : last_failed);
  return 0;
}

// Writes a checked grid to the source as one undoable change. The limits come in pairs of minimum
// and maximum for x, y and z, so limits[4] is the z minimum. Nothing is checked here: callers must
// first get a null answer from rpe_vol_read_grid.
void RPE_Volume3D_Inspector::apply_grid_values(const uint32_t lengths[3], const double limits[6]) {
  auto *source = dynamic_cast<RP_Volume3D_Source *>(source_part);
  if (!source) return;
  HKE_shape_set_undo_title(this, "Grid Metrics", HKE_HISTORY_NONE);
  HKE_begin_change();
  source->set_HK_map_x_length(lengths[0]);
  source->set_HK_map_y_length(lengths[1]);
  source->set_RP_map_z_length(lengths[2]);
  source->set_HK_map_x_minimum(limits[0]);
  source->set_HK_map_x_maximum(limits[1]);
  source->set_HK_map_y_minimum(limits[2]);
  source->set_HK_map_y_maximum(limits[3]);
  source->set_RP_map_z_minimum(limits[4]);
  source->set_RP_map_z_maximum(limits[5]);
  // Called once all nine values are stored, so the geometry is never worked out from a mix of old
  // and new lengths.
  source->HK_update_geometry();
  // Raised before HKE_end_change, which runs the sync; set afterwards, it would wait for the next
  // change.
  if (volume_data) volume_data->set_RP_sync_flag(1);
  HKE_end_change();
}

namespace {

// Reads the nine fields; answers the message of the first refusal (nil
// when the grid may be applied) and the field it belongs to.
const char *rpe_vol_read_grid(ZQ_Root *const length_fields[3], ZQ_Root *const limit_fields[6],
                              RP_Volume3D_Source *source, uint32_t lengths[3], double limits[6], ZQ_Root **at,
                              bool one_message_for_zero) {
  // Keeps the signed numbers for the check while the caller gets unsigned ones. A typed -3 stays
  // -3 here and is refused, and its entry in lengths becomes 0 instead of wrapping. A missing
  // field counts as 0 and is refused too.
  int32_t typed[3];
  for (int i = 0; i < 3; ++i) {
    auto *text = dynamic_cast<KOI_Text_Field *>(length_fields[i]);
    typed[i] = text ? text->KOI_integer_value() : 0;
    lengths[i] = typed[i] > 0 ? uint32_t(typed[i]) : 0;
  }
  for (int i = 0; i < 6; ++i) limits[i] = HKE_shape_field_double(limit_fields[i]);
  KOF_Double_Array *values = source ? source->get_HK_values() : nullptr;
  uint32_t axis = 0;
  // Without a source or values the count is 0, so any positive grid is refused as a mismatch. A
  // null answer therefore means that the source exists and holds enough values.
  const char *refusal = RPE_volume_grid_refusal(typed, values ? values->length : 0, &axis, one_message_for_zero);
  // Set only on a refusal, so callers may read it only then. The test on the axis keeps the index
  // inside the three fields.
  if (refusal) *at = length_fields[axis < 3 ? axis : 2];
  return refusal;
}

}  // namespace

// Validates the text, then checks the grid against the data, and changes the source only if both
// succeed. Either failure is reported to the user and leaves the source as it was.
void RPE_Volume3D_Inspector::HKE_apply_grid(ZQ_Root *) {
  if (!HKE_validate_grid_fields(nullptr)) return;
  ZQ_Root *const length_fields[3] = {grid_x_length_text_field, grid_y_length_text_field, grid_z_length_text_field};
  ZQ_Root *const limit_fields[6] = {grid_x_minimum_text_field, grid_x_maximum_text_field, grid_y_minimum_text_field,
                                    grid_y_maximum_text_field, grid_z_minimum_text_field, grid_z_maximum_text_field};
  uint32_t lengths[3];
  double limits[6];
  ZQ_Root *at = nullptr;
  if (const char *refusal = rpe_vol_read_grid(length_fields, limit_fields, dynamic_cast<RP_Volume3D_Source *>(source_part),
                                              lengths, limits, &at, false)) {
    HKE_shape_report(this, refusal, at);
    return;
  }
  apply_grid_values(lengths, limits);
  // Shows the values as the source now holds them, which may differ from the typed text in form.
  // The refresh that follows tells others to clear their coordinate index, as it was based on the
  // old grid.
  HKE_update_grid_fields();
  HKE_shape_send_refresh(this, "HKE_clear_coordinate_index");
}

// Applies the same nine fields, but prints a refusal to the console instead of showing a report.
// It asks for the one shared wording for non-positive lengths, so the message does not name the
// axis.
void RPE_Volume3D_Inspector::HKE_apply_data(ZQ_Root *) {
  ZQ_Root *const length_fields[3] = {grid_x_length_text_field, grid_y_length_text_field, grid_z_length_text_field};
  ZQ_Root *const limit_fields[6] = {grid_x_minimum_text_field, grid_x_maximum_text_field, grid_y_minimum_text_field,
                                    grid_y_maximum_text_field, grid_z_minimum_text_field, grid_z_maximum_text_field};
  uint32_t lengths[3];
  double limits[6];
  ZQ_Root *at = nullptr;
  if (const char *refusal = rpe_vol_read_grid(length_fields, limit_fields, dynamic_cast<RP_Volume3D_Source *>(source_part),
                                              lengths, limits, &at, true)) {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{refusal, uint32_t(std::strlen(refusal))});
    return;
  }
  apply_grid_values(lengths, limits);
}

// Mode 1 makes the shared record early. With any other mode it is made when the first inspector
// asks for it.
extern "C" void RPE_point_map3d_inspector_class_setup(int32_t mode) {
  if (mode == 1) RPE_Point_Map3D_Inspector::get_KOT_class_editor_information();
}

extern "C" void RPE_volume3d_inspector_class_setup(int32_t mode) {
  if (mode == 1) RPE_Volume3D_Inspector::get_KOT_class_editor_information();
}
