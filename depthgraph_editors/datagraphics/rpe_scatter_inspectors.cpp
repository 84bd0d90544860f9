/*
 * Drives the inspectors for a 3-D scatter graphic and for its point tags. The scatter inspector
 * first lets its base class do each step, then extends it to a colour map surrogate, a marker
 * colours table and an intensity pop-up. Building the tabs creates the table sources, binding
 * connects them to loaded controls, and attaching reads the draw, source and edit parts that the
 * page updates use. Pop-up items and colour modes are translated by the mapping functions shared
 * with the volume inspectors. Detaching ends any cell edit before the base lets go of the graphic.
 */
#include "depthgraph_editors/datagraphics/rpe_scatter_inspectors.h"

#include "depthgraph_editors/datagraphics/rpe_volume_inspectors.h"
#include "depthgraph_editors/statistics/rpe_data_grid_inspector.h"
#include "arrays/families/kog_hepta_array.h"
#include "depthgraph_editors/tables/rpe_data3d_column_editor.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "editors/data/hke_colors_table.h"
#include "editors/datagraphics/hke_point_map_editors.h"
#include "editors/framework/hke_editor_information.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/documents/kot_user_facility.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(RPE_Scatter3D_Inspector, HKE_Scatter_Editor, {}, {})
ZQ_DEFINE_CLASS(RPE_Point_Tags3D_Inspector, HKE_Point_Tags_Editor, {}, {})

namespace {


// The inspector's own class name comes first, followed by the editors it can bring up. The count
// passed below must equal the array size. The order here is not the tab order: the point tags
// inspector is tenth here but second among the titles in HKE_build_tabs.
KOT_Editor_Information *rpe_sct_make_information() {
  const char *const names[11] = {"RPE_Scatter3D_Inspector",    "HKE_Overview_Editor",
                                 "HKE_Graphic_Fetch_Editor",   "HKE_Graphic_Network_Editor",
                                 "HKE_Expert_Editor",          "HKE_Parser_Editor",
                                 "HKE_Graphic_History_Editor", "HKE_Dictionary_Editor",
                                 "HKE_Effects_Editor",         "RPE_Point_Tags3D_Inspector",
                                 "RPE_Scatter3D_Arranger_Editor"};
  return HKE_new_editor_information(names, 11, "Quorvel_RPE", 4);
}

}  // namespace

// The record is made on the first call and shared by every instance from then on, so it must not
// be changed for one inspector alone.
KOT_Editor_Information *RPE_Scatter3D_Inspector::get_KOT_class_editor_information() {
  static KOT_Editor_Information *record = rpe_sct_make_information();
  return record;
}

ZQ_Class *RPE_Scatter3D_Inspector::get_KOT_edited_class() { return RP_Scatter3D::KOF_class_record(); }

KOF_String *RPE_Scatter3D_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPD_Scatter_Overview");
  return name;
}

// Accepts a 3-D scatter or an instance of a subclass. A null object is refused like a wrong class,
// and the console line then names its class as "nil".
uint8_t RPE_Scatter3D_Inspector::KOT_can_attach_to(ZQ_Root *object) {
  if (object && object->KOF_is_kind_of_class(RP_Scatter3D::KOF_class_record())) return 1;
  const std::string line = std::string("The object of class ") + (object ? object->get_KOF_class()->name : "nil") +
                           " cannot be inspected here. The instance must be of type 3D Scatter class.\n";
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.c_str(), uint32_t(line.size())});
  return 0;
}

RPE_Scatter3D_Inspector *RPE_Scatter3D_Inspector::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Scatter_Editor::KOT_init_with_user_facility_index(facility, index);
  // Set after the base initialiser so that this class's record is the one that stays in place.
  editor_information = get_KOT_class_editor_information();
  return this;
}

RPE_Scatter3D_Inspector::~RPE_Scatter3D_Inspector() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  // Only the two slots declared by this class are released here. The statistics surrogate and the
  // point table source sit in inherited slots.
  ZQ_RELEASE(color_map_surrogate);
  ZQ_RELEASE(marker_colors_source);
}

// Names HKE_Data_Graphic_Editor rather than the direct base class, then fills both surrogate slots
// itself. Each slot is released before it is refilled, so a repeated call does not leak the
// earlier surrogate.
void RPE_Scatter3D_Inspector::HKE_create_surrogates() {
  HKE_Data_Graphic_Editor::HKE_create_surrogates();
  ZQ_RELEASE(color_map_surrogate);
  color_map_surrogate = static_cast<HKE_Color_Map_Editor_Surrogate *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      HKE_Color_Map_Editor_Surrogate::KOF_class_record(), this, 0));
  ZQ_RELEASE(statistics_surrogate);
  // Puts the 3-D statistics inspector in the inherited slot, where KOT_attach_to_graphic and the
  // "Stats" page pick it up.
  statistics_surrogate = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      RPE_Data_Grid_Inspector_Detail::KOF_class_record(), this, 0);
}

void RPE_Scatter3D_Inspector::HKE_configure_controls() {
  HKE_Scatter_Editor::HKE_configure_controls();
  if (color_map_surrogate) color_map_surrogate->HKE_configure_controls();
}

void RPE_Scatter3D_Inspector::HKE_update_controls() {
  HKE_Scatter_Editor::HKE_update_controls();
  // Connects the surrogate's pages before its controls are updated, so the update works on
  // connected controls.
  HKE_connect_surrogate_pages(this, color_map_surrogate);
  if (color_map_surrogate) color_map_surrogate->HKE_update_controls();
  // The selection kinds are set again on each update, but only while the data table is in the tab
  // host.
  if (data_table && tab_host && tab_host->HKE_is_view_in_host(data_table))
    if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(data_table))
      if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
        behaviour->set_HK_selection_kinds(2);
}

void RPE_Scatter3D_Inspector::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Scatter_Editor::HKE_collect_key_views(list);
  if (color_map_surrogate) color_map_surrogate->HKE_collect_key_views(list);
}

// The base's answer wins. The colour map surrogate is asked only when the base finds nothing, so a
// name known to both resolves to the base's editor.
ZQ_Root *RPE_Scatter3D_Inspector::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Scatter_Editor::KOT_editor_for_registration_name(name)) return found;
  return color_map_surrogate ? color_map_surrogate->KOT_editor_for_registration_name(name) : nullptr;
}

// Connects the marker colours table to its companions and its data once the "Fill" page's controls
// are known to the registry. While the table is not there yet the method leaves early, and each
// companion may be absent on its own.
void RPE_Scatter3D_Inspector::HKE_bind_table_controls() {
  HKE_Scatter_Editor::HKE_bind_table_controls();
  if (!control_registry) return;
  auto *table =
      dynamic_cast<ZQPUBLIC_DataTable *>(control_registry->KOI_component_named(KOF_note("marker_colors_table")));
  if (!table) return;
  auto named = [&](const char *name) { return control_registry->KOI_component_named(KOF_note(name)); };
  // The names looked up here are the prefix and suffixes registered in HKE_bind_controls:
  // "marker_colors_table_" plus "vertical_slider" gives this one. Changing either side alone
  // leaves the slider unconnected without any message.
  if (ZQ_Root *slider = named("marker_colors_table_vertical_slider")) table->set_HK_row_offset_slider(slider);
  if (ZQ_Root *stepper = named("marker_colors_table_vertical_stepper")) table->set_HK_row_offset_stepper(stepper);
  if (ZQ_Root *menu = named("marker_colors_table_edit_menu_pub")) table->set_HK_edit_menu(menu);
  // The table receives whatever marker_colors_source holds at this moment, so HKE_build_tabs has
  // to have created the source before this runs.
  table->set_HK_table_data(marker_colors_source);
  if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
    behaviour->set_HK_selection_kinds(2);
}

void RPE_Scatter3D_Inspector::HKE_bind_controls() {
  HKE_Scatter_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // The number is the length of the name, here 18 characters, and must change along with the
  // string. The registry fills the outlet and sends the pop-up's action to RPE_intensity_action.
  control_registry->KOI_register_component_length_outlet_action("intensity_type_pub", 18, &intensity_popup,
                                                                ZQ_SEL("RPE_intensity_action:"));
  control_registry->KOI_register_component_length_outlet_action("marker_colors_table", 19, &marker_colors_table,
                                                                nullptr);
  RPE_register_table_companions(control_registry, "marker_colors_table_");
}

// Describes the tabs and pages as data and hands them to the shared builder. Titles and actions
// are paired by position and both end with a null: the third title, "Arranger", goes with
// "HKE_show_arranger_tab:". An insertion in one list needs the same insertion in the other.
void RPE_Scatter3D_Inspector::HKE_build_tabs() {
  static const char *const titles[] = {"Scatter", "Point Tags", "Arranger", "Program", "Effects", "Network",
                                       "Expert",  "Parser",     "History",  "Dictionary", nullptr};
  static const char *const actions[] = {
      "KOT_show_main_tab:",    "HKE_show_point_tags_tab:", "HKE_show_arranger_tab:", "HKE_show_program_tab:",
      "HKE_show_effects_tab:", "HKE_show_network_tab:",    "HKE_show_expert_tab:",   "HKE_show_parser_tab:",
      "HKE_show_history_tab:", "HKE_show_dictionary_tab:", nullptr};
  // Each row names a method as a string, so renaming a page method means changing its row too. The
  // plan below passes the row count, 8, by hand.
  static const Page_Plan pages[] = {
      {"RPDE_Scatter_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_update_data_page", false},
      {"RPDE_Scatter_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_update_main_page", false},
      {"RPDE_Scatter_Editor_Fill", HKE_TAB_GROUP_SELF_SIZED, "Fill", "HKE_update_fill_colors_page", false},
      {"RPDE_Scatter_Editor_Segments", HKE_TAB_GROUP_SELF_SIZED, "Segments", "HKE_update_segments_page", false},
      {"RPDE_Scatter_Editor_Statistics", HKE_TAB_GROUP_MAIN, "Stats", "HKE_update_statistics_page", false},
      {"RPDE_Scatter_Editor_Prototypes", HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab", true},
      {"RPDE_Scatter_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated", "HKE_show_prototypes_tab", true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  // The 3-D point table source takes the base's data table slot.
  if (!data_points_table) {
    auto *cells = (new RPE_Data3D_Column_Editor)->KOF_init();
    cells->set_HKE_editor(this);
    data_points_table = cells;
  }
  layout_bundle = "Quorvel_RPE";
  build_tabs_with(Tab_Plan{get_KOT_class_editor_information(), titles, actions, pages, 8,
                           "HKE_Colors_Table_Variant_C", nullptr});
  // Read after build_tabs_with, so the surrogate shares the host of the tabs just built.
  if (color_map_surrogate) color_map_surrogate->set_HKE_tab_host(tab_host);
  ZQ_RELEASE(text_coder);
  text_coder = (new RP_Scatter3D_Data)->KOF_init();
  // Created once and kept across rebuilds, because bound tables may still be showing it. The
  // destructor releases it.
  if (!marker_colors_source) {
    marker_colors_source = static_cast<HKE_Colors_Table *>((new HKE_Colors_Table_Variant_A)->KOF_init());
    marker_colors_source->set_HKE_editor(this);
  }
}

// The base attaches first, since the parts read below must belong to the new graphic. A part of
// another class counts as absent: the point tags become null and the colour map surrogate is given
// null for the gradient or colour table.
void RPE_Scatter3D_Inspector::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Scatter_Editor::KOT_attach_to_graphic(object);
  auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(draw_part);
  point_tags = draw ? static_cast<ZQ_Root *>(draw->get_HK_point_tags()) : nullptr;
  if (auto *cells = dynamic_cast<RPE_Data3D_Column_Editor *>(data_points_table)) cells->HKE_attach_source(source_part);
  if (auto *statistics = dynamic_cast<RPE_Data_Grid_Inspector *>(statistics_surrogate))
    statistics->HKE_attach_to_graphic_inspector(object, this);
  auto *edit = dynamic_cast<HK_Polygon_Edit *>(edit_part);
  if (color_map_surrogate)
    color_map_surrogate->HKE_attach_gradient_color_table_editor(edit ? edit->get_HK_fill_gradient() : nullptr,
                                                                draw ? draw->get_HK_color_table() : nullptr, this);
}

namespace {

// Does nothing for a null control or one that is not a data table, so callers can pass an outlet
// that was never bound.
void rpe_sct_end_cell_editing(ZQ_Root *control) {
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(control)) table->HK_end_cell_editing();
}

}  // namespace

// The surrogate and the open cell edit are dealt with first, while the graphic is still attached.
// Calling the base first would leave the edit to end with no graphic behind it.
void RPE_Scatter3D_Inspector::KOT_detach_from_graphic() {
  if (color_map_surrogate) color_map_surrogate->KOT_detach_from_graphic();
  rpe_sct_end_cell_editing(marker_colors_table);
  HKE_Scatter_Editor::KOT_detach_from_graphic();
}

void RPE_Scatter3D_Inspector::KOT_release_edit_part() {
  if (color_map_surrogate) color_map_surrogate->KOT_release_edit_part();
  rpe_sct_end_cell_editing(marker_colors_table);
  HKE_Scatter_Editor::KOT_release_edit_part();
}

// Sets the colour map's title and range from the colour mode. Points with z from -2 to 5 in mode 3
// give "Z Value" with -2 and 5, while mode 4 gives "Distance" with 0 and 1. Modes without a name
// here, such as 2, show "None".
void RPE_Scatter3D_Inspector::HKE_update_color_map_labels() {
  if (!color_map_surrogate) return;
  auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(draw_part);
  const uint32_t mode = draw ? draw->get_RP_color_mode() : 0;
  double minimum = 0, maximum = 1;
  const char *label = mode == 1 ? "False" : mode == 3 ? "Z Value" : mode == 4 ? "Distance" : "None";
  if (mode == 3) {
    auto *source = dynamic_cast<RP_Scatter3D_Source *>(source_part);
    const KOG_Box3D bounds = source ? source->get_RP_point_bounds() : KOG_Box3D{};
    // Without a 3-D source, mode 3 shows 0 to 0, not the 0 to 1 of the other modes.
    minimum = source ? bounds.first.z : 0;
    maximum = source ? bounds.second.z : 0;
  }
  color_map_surrogate->set_HKE_data_minimum(minimum);
  color_map_surrogate->set_HKE_data_maximum(maximum);
  if (KOF_Widestring *title = color_map_surrogate->get_HKE_map_title()) title->KOF_set_from_utf8(label);
  color_map_surrogate->KOT_update_controls();
}

void RPE_Scatter3D_Inspector::HKE_update_main_page() {
  HKE_show_graphics_tab();
  RPE_update_intensity_popup();
  HKE_update_color_map_labels();
}

// Without a draw part the mode counts as 0, which selects the first item.
void RPE_Scatter3D_Inspector::RPE_update_intensity_popup() {
  auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(draw_part);
  HKE_shape_show_popup_index(intensity_popup, RPE_scatter_intensity_item(draw ? draw->get_RP_color_mode() : 0));
}

// Applies the chosen item to the draw part as one undoable change. Item 2 becomes mode 3, so the
// colour map then reads "Z Value". A null sender makes the method read the bound pop-up instead.
void RPE_Scatter3D_Inspector::RPE_intensity_action(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(sender ? sender : intensity_popup);
  HKE_shape_set_undo_title(this, "Intensity Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(draw_part)) {
    draw->set_RP_color_mode(RPE_scatter_intensity_mode(item));
    auto *edit = dynamic_cast<HK_Polygon_Edit *>(edit_part);
    // Refills the colour table from the gradient before the source data is pulled, so the new
    // colours are in place by then. It needs both a gradient and an existing table, and creates
    // neither.
    if (HK_Fill_Gradient *gradient = edit ? edit->get_HK_fill_gradient() : nullptr)
      if (draw->get_HK_color_table()) gradient->HK_fill_color_records(draw->get_HK_color_table());
    draw->HK_pull_source_data();
  }
  HKE_end_change();
  // The pages are refreshed after the change has ended, so they show the finished state.
  HKE_update_fill_colors_page();
  HKE_update_color_map_labels();
}

// The outlet is null until the page's table is bound, and the shared refresh function then does
// nothing.
void RPE_Scatter3D_Inspector::HKE_update_fill_colors_page() { RPE_refresh_table_control(marker_colors_table); }

void RPE_Scatter3D_Inspector::HKE_update_statistics_page() {
  if (statistics_surrogate) statistics_surrogate->KOT_update_controls();
}

ZQ_Class *RPE_Point_Tags3D_Inspector::get_KOT_edited_class() { return RP_Scatter3D::KOF_class_record(); }

KOF_String *RPE_Point_Tags3D_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPD_Polygon_Point_Tags_Overview");
  return name;
}

// The array has exactly four rows, and the third string in each names a method of this class that
// forwards to the matching tab.
void RPE_Point_Tags3D_Inspector::HKE_build_tabs() {
  static const Tags_Page pages[4] = {{"RPDE_Point_Tags_Editor_Markers", "Markers", "HKE_update_first_page"},
                                     {"RPDE_Point_Tags_Editor_Labels", "Labels", "HKE_update_labels_page"},
                                     {"RPDE_Point_Tags_Editor_Values", "Values", "HKE_update_values_page"},
                                     {"RPDE_Point_Tags_Editor_Colors", "Colors", "HKE_update_colors_page"}};
  build_tags_tabs("Quorvel_RPE", pages);
}

// Mode 1 builds the shared record ahead of the first inspector. Other modes do nothing, and the
// record is then made on first use.
extern "C" void RPE_scatter3d_inspector_class_setup(int32_t mode) {
  if (mode == 1) RPE_Scatter3D_Inspector::get_KOT_class_editor_information();
}

extern "C" void RPE_point_tags3d_inspector_class_setup(int32_t) {}
