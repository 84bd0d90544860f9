/*
 * Runs two inspector tabs for a graph with a single coordinate system, one for frame, clipping and
 * crosshair, the other for the main title. Static tables name the controls that each editor
 * registers, and life-cycle calls are passed on to sub-inspectors for the x and y axes, grids or
 * axis titles. Showing a tab copies the graph's state into the controls; an action method goes the
 * other way, reading a control and writing the graph between HKE_begin_change and HKE_end_change.
 * The crosshair is written without that bracket. On detach and release the sub-inspectors go
 * before the base editor.
 */
#include "editors/graphs/hke_graph_tab_editors.h"

#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_axis_title_editor_surrogate.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_axis.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

ZQ_DEFINE_CLASS(HKE_Single_Coordinate_Graph_Graphic_Editor, HKE_Basic_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Single_Coordinate_Graph_Label_Editor, HKE_Graphic_Editor, {}, {})

namespace {

// Both flags only ever go from false to true, either by class setup in mode 1 or by the first
// editor initialised, so the order of the two does not matter.
std::atomic<bool> hke_graph_graphic_tab_ready{false};
std::atomic<bool> hke_graph_label_tab_ready{false};

// Refresh mode of the Graphics tab's axis and grid sub-inspectors.
constexpr uint32_t k_hke_gtab_refresh_mode = 3;
// Written when the frame button is turned on. Reading is wider: a stroke mode other than 0 shows
// the button as on.
constexpr uint32_t k_hke_gtab_frame_stroke_mode = 2;
// History type that the Titles & Labels editor takes as both its default and its current type when
// it is initialised.
constexpr int32_t k_hke_gtab_title_history = 31;
// The two event kinds at which a title colour change sets its undo text; at other kinds the text
// set earlier stays.
constexpr uint32_t k_hke_gtab_event_mouse_down = 1;
constexpr uint32_t k_hke_gtab_event_key_up = 112;
// Title position of each position button (tags 0, 1, 2).
constexpr uint32_t k_hke_gtab_positions[3] = {HK_TITLE_AT_START, HK_TITLE_CENTERED, HK_TITLE_AT_END};

using HKE_SCGG = HKE_Single_Coordinate_Graph_Graphic_Editor;
using HKE_SCGL = HKE_Single_Coordinate_Graph_Label_Editor;

// One row per control: its registered name, the editor member that holds it and the action it
// sends. The member is a pointer to member, so one static table serves every editor instance and
// `this->*entry.outlet` picks the slot in a given one.
struct HKE_Gtab_Graphic_Control {
  const char *name;
  ZQ_Root *HKE_SCGG::*outlet;
  const char *action;
};
// HKE_Gtab_Name_Lists takes its names from this table, so a row added here is both bound and
// listed. The crosshair buttons share one action because the crosshair type depends on all three
// states together.
const HKE_Gtab_Graphic_Control k_hke_gtab_graphic_controls[] = {
    {"does_draw_frame_button", &HKE_SCGG::does_draw_frame_button, "HKE_draw_frame_changed:"},
    {"does_clip_data_to_frame_button", &HKE_SCGG::does_clip_data_to_frame_button, "HKE_clip_data_changed:"},
    {"crosshair_type_1_button", &HKE_SCGG::crosshair_type_1_button, "HKE_crosshair_changed:"},
    {"crosshair_type_2_button", &HKE_SCGG::crosshair_type_2_button, "HKE_crosshair_changed:"},
    {"crosshair_type_3_button", &HKE_SCGG::crosshair_type_3_button, "HKE_crosshair_changed:"},
};

// The same layout as the graphic table, with members of the label editor. A separate type is
// needed because a pointer to member is tied to its class.
struct HKE_Gtab_Label_Control {
  const char *name;
  ZQ_Root *HKE_SCGL::*outlet;
  const char *action;
};
// The two colour wells share an action, which tells them apart by sender. The position buttons are
// not here because they live in an array member, and HKE_bind_controls registers them in a loop of
// their own.
const HKE_Gtab_Label_Control k_hke_gtab_label_controls[] = {
    {"main_title_text_field", &HKE_SCGL::main_title_text_field, "HKE_main_title_text_changed:"},
    {"main_title_font_name_label", &HKE_SCGL::main_title_font_name_label, "HKE_main_title_font_clicked:"},
    {"does_draw_main_title_button", &HKE_SCGL::does_draw_main_title_button, "HKE_draw_main_title_changed:"},
    {"main_title_text_color_well", &HKE_SCGL::main_title_text_color_well, "HKE_main_title_color_changed:"},
    {"main_title_background_color_well", &HKE_SCGL::main_title_background_color_well,
     "HKE_main_title_color_changed:"},
    {"does_draw_main_title_background_button", &HKE_SCGL::does_draw_main_title_background_button,
     "HKE_draw_main_title_background_changed:"},
};
// The index is the button's tag. It must keep the order of k_hke_gtab_positions and of
// main_title_position_buttons: index 2 is the third button and stands for HK_TITLE_AT_END.
const char *const k_hke_gtab_position_names[3] = {"main_title_position_1_button", "main_title_position_2_button",
                                                  "main_title_position_3_button"};

// Null-terminated name lists built from the control tables. The sizes follow the tables plus one
// slot that is never filled: 5 + 1 = 6 for the graphic tab, and 6 + 3 + 1 = 10 for the label tab.
// Another source of names needs its count added to the size as well, or the filling loops would
// run over the terminator.
struct HKE_Gtab_Name_Lists {
  const char *graphic[sizeof k_hke_gtab_graphic_controls / sizeof k_hke_gtab_graphic_controls[0] + 1] = {};
  const char *label[sizeof k_hke_gtab_label_controls / sizeof k_hke_gtab_label_controls[0] + 3 + 1] = {};
  HKE_Gtab_Name_Lists() {
    size_t n = 0;
    for (const auto &entry : k_hke_gtab_graphic_controls) graphic[n++] = entry.name;
    n = 0;
    for (const auto &entry : k_hke_gtab_label_controls) label[n++] = entry.name;
    for (const char *name : k_hke_gtab_position_names) label[n++] = name;
  }
};
// Built at the first call, which the language makes thread-safe for a function static. The object
// is never deleted, so the arrays handed out stay valid until the process ends.
const HKE_Gtab_Name_Lists &hke_gtab_names() {
  static const HKE_Gtab_Name_Lists *lists = new HKE_Gtab_Name_Lists;
  return *lists;
}

// The registry gets the address of the outlet member, not its present value. A null action name
// registers a control with no selector.
void hke_gtab_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet, const char *action) {
  registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}

// Sets the shown and the stored state to the same value, reduced to 0 or 1, so that the two cannot
// disagree after a refresh. An outlet with no button behind it is passed over.
void hke_gtab_show_state(ZQ_Root *control, uint8_t on) {
  if (HK_Button_Behavior *button = HKE_graph_button(control)) {
    button->HK_update_state(on ? 1 : 0);
    button->set_HK_stored_state(on ? 1 : 0);
  }
}

// Tries both kinds of control, since an outlet may lead to an engine control or to a plain text
// field. A kind that is not found is passed over, so callers need not know which one the layout
// holds.
void hke_gtab_enable(ZQ_Root *control, uint8_t enabled) {
  if (HK_Control_Qualifier *behaviour = HKE_graph_behavior(control)) behaviour->set_HK_control_enabled(enabled ? 1 : 0);
  if (KOI_Control *field = HKE_graph_field(control)) field->set_KOI_is_enabled(enabled ? 1 : 0);
}

// A null text empties the field instead of leaving the old words there, which is what a graph
// without a title needs.
void hke_gtab_show_text(ZQ_Root *outlet, KOF_Widestring *text) {
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init_from_utf8(""));
  if (KOI_Control *field = HKE_graph_field(outlet)) field->KOI_update_to_widestring_value(text ? text : empty.get());
}

// A label control's text: a text field, or the label graphic behind an
// engine control (re-measured, pulled and redisplayed).
void hke_gtab_show_label(ZQ_Root *outlet, const std::string &utf8) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  if (KOI_Control *field = HKE_graph_field(outlet)) {
    field->KOI_update_to_widestring_value(text.get());
    return;
  }
  // The label is reached through the control's graphic, and a missing link ends the method with
  // nothing changed. The steps build on each other: the text is set, its bounds are measured
  // again, the draw part pulls the new source data, and only then is the control redisplayed.
  HK_Control_Qualifier *trap = HKE_graph_behavior(outlet);
  KOT_Graphic_Master *graphic = trap ? trap->get_HK_control_graphic() : nullptr;
  auto *label = graphic ? dynamic_cast<HK_Label_Source *>(graphic->source_part) : nullptr;
  if (!label) return;
  label->HK_set_text(text.get());
  label->HK_update_text_bounds(0);
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  trap->HK_redisplay_control();
}

// Titles segments 1 and 2 of the editor's template control with the axis
// names of the mapping ("X" and "Y" without one).
void hke_gtab_title_segments(HK_Group_Control_Qualifier *segments, HK_Coordinate_Mapping *mapping) {
  if (!segments) return;
  HK_Coordinate_Value_Writer *writer = mapping ? mapping->get_HK_coordinate_value_writer() : nullptr;
  for (uint32_t item = 1; item <= 2; ++item) {
    // The fallback is chosen for each axis by itself: a writer with an x name but no y name gives
    // that x name and "Y". Item 0 is not touched, as the loop runs from 1 to 2.
    KOF_Widestring *name = writer ? (item == 1 ? writer->get_HK_x_axis_name() : writer->get_HK_y_axis_name()) : nullptr;
    ZQ_Ref<KOF_Widestring> fallback((new KOF_Widestring)->KOF_init_from_utf8(item == 1 ? "X" : "Y"));
    segments->HK_set_member_title_at_title(item, name ? name : fallback.get());
  }
}

// Null when the object is null, is another kind of graph, or has no draw part of the expected
// class. The callers accept a null mapping: the segment titles fall back, and the sub-inspectors
// are attached with null.
HK_Coordinate_Mapping *hke_gtab_data_mapping(ZQ_Root *graph) {
  auto *scg = dynamic_cast<HK_Single_Coordinate_Graph *>(graph);
  auto *draw = scg ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(scg->draw_part) : nullptr;
  return draw ? draw->get_HK_data_coordinate() : nullptr;
}

}  // namespace

// Reduces three button states to a type from 0 to 4. The third button outranks the first: (1,0,1)
// gives 3 just as (0,0,1) does, and (0,1,1) gives 4. Without the third button the first is
// required, so (1,1,0) gives 2 while (0,1,0) gives 0.
uint32_t HKE_crosshair_type_of_buttons(uint8_t first, uint8_t second, uint8_t third) {
  if (!first && !second && !third) return 0;
  if (third) return second ? 4 : 3;
  if (!first) return 0;
  return second ? 2 : 1;
}

// Inverse of HKE_crosshair_type_of_buttons for types 0 to 4: type 4 gives (0,1,1), which reads
// back as 4. A change to either function needs the matching change in the other, or a refresh
// would show buttons that stand for a different type.
void HKE_crosshair_buttons_of_type(uint32_t type, uint8_t states[3]) {
  // Type 2 shows what makes it: the first two buttons on, the third off.
  static const uint8_t shown[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 1, 1}};
  // A type beyond the table turns all three buttons off, so a stored value of 5 or more cannot
  // index past the five rows.
  for (uint32_t i = 0; i < 3; ++i) states[i] = type < 5 ? shown[type][i] : 0;
}

// Gives text such as "Helvetica ; 12 pt". The size is cut, not rounded, so 12.7 also shows as 12,
// and a size that is not finite shows as 0 because casting it to an integer would be undefined. A
// null font gives an empty string, and a font without a name still shows its size.
std::string HKE_main_title_font_text(KOT_Font *font) {
  if (!font) return std::string();
  KOF_Widestring *name = font->get_KOT_font_name();
  const double size = font->get_KOT_font_size();
  const long long whole = std::isfinite(size) ? static_cast<long long>(std::trunc(size)) : 0;
  return (name ? name->KOF_utf8_value() : std::string()) + " ; " + std::to_string(whole) + " pt";
}

const char *const *HKE_graph_graphic_tab_registration_names() { return hke_gtab_names().graphic; }
const char *const *HKE_graph_label_tab_registration_names() { return hke_gtab_names().label; }

// ---- Graphics tab ----

HKE_SCGG *HKE_SCGG::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  hke_graph_graphic_tab_ready = true;
  HKE_Basic_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

HKE_SCGG::~HKE_Single_Coordinate_Graph_Graphic_Editor() {
  // The addresses of the slots are passed, not the pointers in them, so the helper works on the
  // members themselves.
  HKE_release_surrogates({&x_axis_surrogate, &y_axis_surrogate, &x_grid_surrogate, &y_grid_surrogate});
}

ZQ_Class *HKE_SCGG::get_KOT_edited_class() { return HK_Single_Coordinate_Graph::KOF_class_record(); }

KOF_String *HKE_SCGG::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKA_Single_Coordinate_Graph_Graphic_Overview");
  return name;
}

// The base call comes first because it makes the edit menu that HKE_build_tabs uses. Index 0 is x
// and 1 is y for both kinds of sub-inspector. Orientation and refresh mode are set after all four
// exist; the casts skip a slot that was left empty.
void HKE_SCGG::HKE_create_surrogates() {
  HKE_Basic_Graphic_Editor::HKE_create_surrogates();  // the edit menu
  HKE_replace_surrogate(&x_axis_surrogate, HKE_Axis_Main_Editor_Surrogate::KOF_class_record(), this, 0);
  HKE_replace_surrogate(&y_axis_surrogate, HKE_Axis_Main_Editor_Surrogate::KOF_class_record(), this, 1);
  HKE_replace_surrogate(&x_grid_surrogate, HKE_Axis_Grid_Editor_Surrogate::KOF_class_record(), this, 0);
  HKE_replace_surrogate(&y_grid_surrogate, HKE_Axis_Grid_Editor_Surrogate::KOF_class_record(), this, 1);
  HKE_orient_axis_grid_surrogates(x_axis_surrogate, y_axis_surrogate, x_grid_surrogate, y_grid_surrogate);
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate})
    if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(surrogate))
      axis->set_HKE_axis_refresh_mode(k_hke_gtab_refresh_mode);
  for (HKE_Editor_Surrogate *surrogate : {x_grid_surrogate, y_grid_surrogate})
    if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(surrogate))
      grid->set_HKE_grid_refresh_mode(k_hke_gtab_refresh_mode);
}

// Without a control registry nothing is bound, and the outlets keep the values they had.
void HKE_SCGG::HKE_bind_controls() {
  HKE_Basic_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  for (const auto &entry : k_hke_gtab_graphic_controls)
    hke_gtab_register(control_registry, entry.name, &(this->*entry.outlet), entry.action);
}

const char *HKE_SCGG::HKE_tab_layout_name() { return "HKAE_Single_Coordinate_Graph_Graphic_Editor"; }

// Adds one tab, whose selector names HKE_show_main_template_tab, the method that fills the
// controls. The template bundle is set before the tab that names a layout is added, and it is null
// when the user facility is of another kind. The edit menu and the sub-inspectors get the host
// last, once its tabs are installed.
void HKE_SCGG::HKE_build_tabs() {
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> layout(KOF_new_string(HKE_tab_layout_name()));
  tab_host->HKE_add_tab_template_group_title_selector(layout.get(), HKE_TAB_GROUP_MAIN, nullptr,
                                                      ZQ_SEL("HKE_show_main_template_tab"));
  tab_host->HKE_install_tabs();
  if (edit_menu) edit_menu->set_HKE_tab_host(tab_host);
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::set_HKE_tab_host, tab_host);
}

void HKE_SCGG::HKE_configure_controls() {
  HKE_Basic_Graphic_Editor::HKE_configure_controls();
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_configure_controls);
}

void HKE_SCGG::HKE_update_controls() {
  HKE_Basic_Graphic_Editor::HKE_update_controls();
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_update_controls);
}

void HKE_SCGG::HKE_clear_host_view() {
  HKE_Basic_Graphic_Editor::HKE_clear_host_view();
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_clear_host_view);
}

void HKE_SCGG::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Basic_Graphic_Editor::HKE_collect_key_views(list);
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_collect_key_views, list);
}

// Runs in the reverse order of the other forwarded calls: the sub-inspectors let go of their axes
// and grids while this editor still has its graphic, and the base detaches afterwards.
// KOT_release_edit_part keeps the same order.
void HKE_SCGG::KOT_detach_from_graphic() {
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::KOT_detach_from_graphic);
  HKE_Basic_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_SCGG::KOT_release_edit_part() {
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::KOT_release_edit_part);
  HKE_Basic_Graphic_Editor::KOT_release_edit_part();
}

// The base editor answers first, so a name known to both is resolved there and the sub-inspectors
// are asked only when it finds nothing.
ZQ_Root *HKE_SCGG::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Basic_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  return HKE_surrogate_editor_for_registration_name(graph_surrogates(), name);
}

// Attaches the sub-inspectors again at each control update, so they follow the graph's present
// axes, grids and mapping. The Titles & Labels editor does this from KOT_attach_to_graphic
// instead.
void HKE_SCGG::KOT_will_update_controls() {
  HKE_Basic_Graphic_Editor::KOT_will_update_controls();
  HKE_attach_surrogates();
}

// The axis sub-inspectors get both the axis and its grid, while the grid ones get the grid alone;
// all four share one mapping, which may be null. When the edited object is not a single-coordinate
// graph the method returns early, and the sub-inspectors keep their earlier attachment.
void HKE_SCGG::HKE_attach_surrogates() {
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(get_KOT_edited_object());
  if (!graph) return;
  HK_Coordinate_Mapping *mapping = hke_gtab_data_mapping(graph);
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(x_axis_surrogate))
    axis->HKE_attach_axis_grid_coordinate_editor(graph->get_HK_x_axis(), graph->get_HK_x_grid(), mapping, this);
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(y_axis_surrogate))
    axis->HKE_attach_axis_grid_coordinate_editor(graph->get_HK_y_axis(), graph->get_HK_y_grid(), mapping, this);
  if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(x_grid_surrogate))
    grid->HKE_attach_grid_coordinate_editor(graph->get_HK_x_grid(), mapping, this);
  if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(y_grid_surrogate))
    grid->HKE_attach_grid_coordinate_editor(graph->get_HK_y_grid(), mapping, this);
}

// Selector of the tab. The tab is shown first, then this editor's own controls are filled from the
// graph, and last each sub-inspector is told to update its own.
void HKE_SCGG::HKE_show_main_template_tab() {
  HKE_show_graphic_tab();
  HKE_update_axis_segment_titles();
  HKE_update_frame_button();
  HKE_update_clip_button();
  HKE_update_crosshair_buttons();
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::KOT_update_controls);
}

void HKE_SCGG::HKE_update_axis_segment_titles() {
  hke_gtab_title_segments(tab_menu_control, hke_gtab_data_mapping(get_KOT_edited_object()));
}

void HKE_SCGG::HKE_update_frame_button() {
  if (does_draw_frame_button && attributes) hke_gtab_show_state(does_draw_frame_button, attributes->get_HK_stroke_mode() != 0);
}

// Two separate flags stand behind this one button, and it is on only when both are set. A graph
// that clips its background but not its foreground therefore shows as off, and the next click
// writes the same value to both.
void HKE_SCGG::HKE_update_clip_button() {
  auto *draw = dynamic_cast<HK_Graph_Draw *>(draw_part);
  if (!does_clip_data_to_frame_button || !draw) return;
  hke_gtab_show_state(does_clip_data_to_frame_button,
                      draw->get_HK_clips_data_background() && draw->get_HK_clips_data_foreground());
}

void HKE_SCGG::HKE_update_crosshair_buttons() {
  auto *edit = dynamic_cast<HK_Graph_Edit *>(edit_part);
  if (!crosshair_type_1_button || !edit) return;
  uint8_t states[3];
  HKE_crosshair_buttons_of_type(edit->get_HK_crosshair_type(), states);
  const ZQ_Root *buttons[3] = {crosshair_type_1_button, crosshair_type_2_button, crosshair_type_3_button};
  for (uint32_t i = 0; i < 3; ++i) hke_gtab_show_state(const_cast<ZQ_Root *>(buttons[i]), states[i]);
}

// Turning the frame off writes 0 and keeps no record of the earlier mode, so a graph with some
// other non-zero stroke mode comes back with mode 2 when the frame is turned on again. A null
// sender means the editor's own button is read.
void HKE_SCGG::HKE_draw_frame_changed(ZQ_Root *sender) {
  if (!attributes) return;
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_draw_frame_button);
  set_history(history_type, "Does Draw Frame");
  HKE_begin_change();
  attributes->set_HK_stroke_mode(state ? k_hke_gtab_frame_stroke_mode : 0);
  HKE_end_change();
}

// Both flags are written inside one begin and end pair, so they belong to a single change.
void HKE_SCGG::HKE_clip_data_changed(ZQ_Root *sender) {
  auto *draw = dynamic_cast<HK_Graph_Draw *>(draw_part);
  if (!draw) return;
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_clip_data_to_frame_button);
  set_history(history_type, "Does Clip Data To Frame");
  HKE_begin_change();
  draw->set_HK_clips_data_background(state);
  draw->set_HK_clips_data_foreground(state);
  HKE_end_change();
}

// The sender is ignored because the type comes from all three buttons: with the first already on,
// clicking the second gives (1,1,0) and so type 2.
void HKE_SCGG::HKE_crosshair_changed(ZQ_Root *) {
  auto *edit = dynamic_cast<HK_Graph_Edit *>(edit_part);
  if (!edit) return;
  const uint32_t type =
      HKE_crosshair_type_of_buttons(HKE_graph_button_state(crosshair_type_1_button),
                                    HKE_graph_button_state(crosshair_type_2_button),
                                    HKE_graph_button_state(crosshair_type_3_button));
  const uint32_t before = edit->get_HK_crosshair_type();
  edit->set_HK_crosshair_type(type);
  // Not undoable, but the document is marked changed: the crosshair is
  // stored with the graph and would otherwise be lost on close.
  if (type == before) return;
  // The document is either a known holder, called directly, or some other object that is asked
  // first whether it knows the selector. One that does not is left alone.
  if (auto *document = dynamic_cast<KOT_Controls_Holder *>(edited_document)) document->KOTN_mark_changed();
  else if (edited_document && edited_document->KOF_responds_to_selector(ZQ_SEL("KOTN_mark_changed")))
    edited_document->KOF_perform_selector(ZQ_SEL("KOTN_mark_changed"));
}

// ---- Titles & Labels tab ----

HKE_SCGL *HKE_SCGL::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  hke_graph_label_tab_ready = true;
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  // Set after the base initialiser has run, so these values stand whatever it chose. The title
  // actions then change only the history text and rely on this type.
  set_HKE_default_history_type(k_hke_gtab_title_history);
  set_HKE_history_type(k_hke_gtab_title_history);
  return this;
}

HKE_SCGL::~HKE_Single_Coordinate_Graph_Label_Editor() {
  HKE_release_surrogates({&x_title_surrogate, &y_title_surrogate});
}

ZQ_Class *HKE_SCGL::get_KOT_edited_class() { return HK_Single_Coordinate_Graph::KOF_class_record(); }

KOF_String *HKE_SCGL::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKA_Single_Coordinate_Graph_Label_Overview");
  return name;
}

// One class serves both axes, so the two sub-inspectors differ only in index and orientation. The
// casts also cover a slot that HKE_replace_surrogate left empty.
void HKE_SCGL::HKE_create_surrogates() {
  HKE_Graphic_Editor::HKE_create_surrogates();
  ZQ_Class *cls = HKE_Axis_Title_Editor_Surrogate::KOF_class_record();
  HKE_replace_surrogate(&x_title_surrogate, cls, this, 0);
  HKE_replace_surrogate(&y_title_surrogate, cls, this, 1);
  if (auto *x = dynamic_cast<HKE_Axis_Title_Editor_Surrogate *>(x_title_surrogate)) x->set_HKE_axis_orientation(HKE_AXIS_X);
  if (auto *y = dynamic_cast<HKE_Axis_Title_Editor_Surrogate *>(y_title_surrogate)) y->set_HKE_axis_orientation(HKE_AXIS_Y);
}

void HKE_SCGL::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  for (const auto &entry : k_hke_gtab_label_controls)
    hke_gtab_register(control_registry, entry.name, &(this->*entry.outlet), entry.action);
  // The address of each array element is registered, so the loop index ties a button name to its
  // slot, and HKE_main_title_position_changed later finds the tag by searching the same array.
  for (uint32_t i = 0; i < 3; ++i)
    hke_gtab_register(control_registry, k_hke_gtab_position_names[i], &main_title_position_buttons[i],
                      "HKE_main_title_position_changed:");
}

const char *HKE_SCGL::HKE_tab_layout_name() { return "HKAE_Single_Coordinate_Graph_Label_Editor"; }

void HKE_SCGL::HKE_build_tabs() {
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> layout(KOF_new_string(HKE_tab_layout_name()));
  tab_host->HKE_add_tab_template_group_title_selector(layout.get(), HKE_TAB_GROUP_MAIN, nullptr,
                                                      ZQ_SEL("HKE_show_main_template_tab"));
  tab_host->HKE_install_tabs();
  for (HKE_Editor_Surrogate *surrogate : {x_title_surrogate, y_title_surrogate})
    if (surrogate) surrogate->set_HKE_tab_host(tab_host);
}

void HKE_SCGL::HKE_configure_controls() {
  HKE_Graphic_Editor::HKE_configure_controls();
  // Filled again when the layout is connected.
  for (ZQ_Root *&button : main_title_position_buttons) button = nullptr;
  for (HKE_Editor_Surrogate *surrogate : {x_title_surrogate, y_title_surrogate})
    if (surrogate) surrogate->HKE_configure_controls();
}

// Goes on only while the main title field is in the tab host's view; otherwise the field and both
// title sub-inspectors are left as they are.
void HKE_SCGL::HKE_update_controls() {
  HKE_Graphic_Editor::HKE_update_controls();
  if (!tab_host || !main_title_text_field || !tab_host->HKE_is_view_in_host(main_title_text_field)) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font *font = facility && facility->get_KOT_font_cover() ? facility->get_KOT_font_cover()->get_KOT_default_font()
                                                              : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  // The field takes the application's text formatter when the chain from facility to companion to
  // edit object yields one, and otherwise gets back the formatter it already has. The font may be
  // null here, when there is no facility or no font cover.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(main_title_text_field))
    field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_TEXT, font,
                                                    edit && edit->get_KOT_text_formatter() ? edit->get_KOT_text_formatter()
                                                                                           : field->get_KOI_formatter());
  for (HKE_Editor_Surrogate *surrogate : {x_title_surrogate, y_title_surrogate})
    if (surrogate) surrogate->HKE_update_controls();
}

void HKE_SCGL::HKE_clear_host_view() {
  HKE_Graphic_Editor::HKE_clear_host_view();
  for (HKE_Editor_Surrogate *surrogate : {x_title_surrogate, y_title_surrogate})
    if (surrogate) surrogate->HKE_clear_host_view();
}

// The order of the list matters to its reader: the base editor's views come first, then those of
// the x and y title sub-inspectors, and the main title field is last.
void HKE_SCGL::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Editor::HKE_collect_key_views(list);
  for (HKE_Editor_Surrogate *surrogate : {x_title_surrogate, y_title_surrogate})
    if (surrogate) surrogate->HKE_collect_key_views(list);
  if (list && main_title_text_field) KOF_object_array_append(list, main_title_text_field);
}

void HKE_SCGL::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  HKE_attach_title_surrogates();
}

// Hands over the axes as they are now, so it has to run again when the editor is attached to
// another graph. A different kind of object returns early and leaves the earlier attachment in
// place.
void HKE_SCGL::HKE_attach_title_surrogates() {
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(get_KOT_edited_object());
  if (!graph) return;
  HK_Coordinate_Mapping *mapping = hke_gtab_data_mapping(graph);
  if (auto *x = dynamic_cast<HKE_Axis_Title_Editor_Surrogate *>(x_title_surrogate))
    x->HKE_attach_axis_coordinate_editor(graph->get_HK_x_axis(), mapping, this);
  if (auto *y = dynamic_cast<HKE_Axis_Title_Editor_Surrogate *>(y_title_surrogate))
    y->HKE_attach_axis_coordinate_editor(graph->get_HK_y_axis(), mapping, this);
}

// Ends the panel session of both title colour wells. Detach and release call it first, while the
// editor still has the graphic whose title those wells change.
void HKE_SCGL::close_color_panels() {
  for (ZQ_Root *outlet : {main_title_text_color_well, main_title_background_color_well})
    if (HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet)) well->HK_end_panel_session();
}

void HKE_SCGL::KOT_detach_from_graphic() {
  close_color_panels();
  for (HKE_Editor_Surrogate *surrogate : {x_title_surrogate, y_title_surrogate})
    if (surrogate) surrogate->KOT_detach_from_graphic();
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_SCGL::KOT_release_edit_part() {
  close_color_panels();
  for (HKE_Editor_Surrogate *surrogate : {x_title_surrogate, y_title_surrogate})
    if (surrogate) surrogate->KOT_release_edit_part();
  HKE_Graphic_Editor::KOT_release_edit_part();
}

// Asks the base editor, then the x and then the y title sub-inspector, and returns the first match
// or null.
ZQ_Root *HKE_SCGL::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  for (HKE_Editor_Surrogate *surrogate : {x_title_surrogate, y_title_surrogate})
    if (surrogate)
      if (ZQ_Root *found = surrogate->KOT_editor_for_registration_name(name)) return found;
  return nullptr;
}

// The order of two refreshes counts: the text field one and the draw button one both set whether
// the draw button is enabled, and the later call decides. The title sub-inspectors are updated
// after this editor's own controls.
void HKE_SCGL::HKE_show_main_template_tab() {
  HKE_show_graphic_tab();
  HKE_update_axis_segment_titles();
  HKE_update_main_title_text_field();
  HKE_update_main_title_font_label();
  HKE_update_draw_main_title_button();
  HKE_update_main_title_position_buttons();
  HKE_update_main_title_text_color_well();
  HKE_update_main_title_background_controls();
  for (HKE_Editor_Surrogate *surrogate : {x_title_surrogate, y_title_surrogate})
    if (surrogate) surrogate->KOT_update_controls();
}

void HKE_SCGL::HKE_update_axis_segment_titles() {
  hke_gtab_title_segments(tab_menu_control, hke_gtab_data_mapping(get_KOT_edited_object()));
}

// Walks from graph to template to title and gives null at the first missing link. Callers look the
// title up each time instead of keeping it, since it can appear during an edit.
KOT_Graphic_Master *HKE_SCGL::HKE_main_title() {
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  return graph_template ? graph_template->get_HK_title_graphic() : nullptr;
}

// Returns the present title or has the template make one. The result is still null when the graph
// has no template, so callers must check it. The actions call this after HKE_begin_change, which
// puts the making of the title inside the same change.
KOT_Graphic_Master *HKE_SCGL::HKE_make_main_title() {
  if (KOT_Graphic_Master *title = HKE_main_title()) return title;
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  return graph_template ? graph_template->HK_show_title() : nullptr;
}

// Without a graph draw part the answer is centred, so the middle position button shows as on.
uint32_t HKE_SCGL::HKE_title_position() {
  auto *draw = dynamic_cast<HK_Graph_Draw *>(draw_part);
  return draw ? draw->get_HK_title_alignment() : HK_TITLE_CENTERED;
}

// Stores the alignment only. The caller follows it with HKE_place_title to have the title laid
// out.
void HKE_SCGL::HKE_set_title_position(uint32_t position) {
  if (auto *draw = dynamic_cast<HK_Graph_Draw *>(draw_part)) draw->set_HK_title_alignment(position);
}

void HKE_SCGL::HKE_place_title() {
  if (auto *draw = dynamic_cast<HK_Graph_Draw *>(draw_part)) draw->HK_place_title();
}

// The buffer is made at first use and then rewritten in place, so later edits reuse the same
// string object.
void HKE_SCGL::set_history_text(const char *text) {
  if (!history_label) history_label = (new KOF_Widestring)->KOF_init_from_utf8("");
  history_label->KOF_set_from_utf8(text);
}

// ---- Refreshes ----

void HKE_SCGL::HKE_update_main_title_text_field() {
  KOT_Graphic_Master *title = HKE_main_title();
  auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
  KOF_Widestring *text = source ? source->get_HK_text() : nullptr;
  hke_gtab_show_text(main_title_text_field, text);
  // An absent title and one with empty text both disable the draw button here.
  hke_gtab_enable(does_draw_main_title_button, text && text->length > 0);
}

void HKE_SCGL::HKE_update_main_title_font_label() {
  if (!main_title_font_name_label) return;
  KOT_Graphic_Master *title = HKE_main_title();
  auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
  // A missing title is reported in words. A title without a font gives an empty label instead,
  // because HKE_main_title_font_text returns an empty string for null.
  hke_gtab_show_label(main_title_font_name_label,
                      source ? HKE_main_title_font_text(source->get_HK_font()) : std::string("No title present"));
}

// With no title the button is disabled and its on or off state is left as it was, as there is
// nothing to read it from.
void HKE_SCGL::HKE_update_draw_main_title_button() {
  KOT_Graphic_Master *title = HKE_main_title();
  hke_gtab_enable(does_draw_main_title_button, title != nullptr);
  if (title && title->draw_part) hke_gtab_show_state(does_draw_main_title_button, title->draw_part->get_KOT_does_draw());
}

// Makes the three buttons act as one choice: exactly one index matches. Start gives 0, end gives
// 2, and any other value falls to 1, so an unknown alignment shows as centred.
void HKE_SCGL::HKE_update_main_title_position_buttons() {
  const uint32_t position = HKE_title_position();
  const uint32_t on = position == HK_TITLE_AT_START ? 0 : position == HK_TITLE_AT_END ? 2 : 1;
  for (uint32_t i = 0; i < 3; ++i) hke_gtab_show_state(main_title_position_buttons[i], i == on);
}

// The well is enabled for any label draw part, but takes a colour only when the title has one;
// otherwise it keeps the colour it last showed.
void HKE_SCGL::HKE_update_main_title_text_color_well() {
  KOT_Graphic_Master *title = HKE_main_title();
  auto *draw = title ? dynamic_cast<HK_Label_Draw *>(title->draw_part) : nullptr;
  hke_gtab_enable(main_title_text_color_well, draw != nullptr);
  HK_Color_Well_Behavior *well = HKE_graph_color_well(main_title_text_color_well);
  if (well && draw && draw->get_HK_text_color()) well->set_HK_color(draw->get_HK_text_color());
}

// Colour well and button are enabled or disabled together, since both edit the title's attributes.
// Without attributes the method stops after disabling them, and they keep their last colour and
// state.
void HKE_SCGL::HKE_update_main_title_background_controls() {
  KOT_Graphic_Master *title = HKE_main_title();
  auto *draw = title ? dynamic_cast<HK_Graphic_Draw *>(title->draw_part) : nullptr;
  HK_Graphic_Attributes *attributes = draw ? draw->get_HK_attributes() : nullptr;
  hke_gtab_enable(main_title_background_color_well, attributes != nullptr);
  hke_gtab_enable(does_draw_main_title_background_button, attributes != nullptr);
  if (!attributes) return;
  if (HK_Color_Well_Behavior *well = HKE_graph_color_well(main_title_background_color_well))
    if (attributes->get_HK_fill_color()) well->set_HK_color(attributes->get_HK_fill_color());
  hke_gtab_show_state(does_draw_main_title_background_button, attributes->get_HK_fill_mode() != 0);
}

// ---- Actions ----

void HKE_SCGL::refuse_empty_title() {
  // Puts the title's present text back before the alert is looked up, so the field is restored
  // even when no alert can be had.
  HKE_update_main_title_text_field();
  auto *alert = dynamic_cast<KOT_Alert_Selector *>(HKE_alert_selector_variant_for_control(1, main_title_text_field));
  if (!alert) return;
  // Null target and action: the alert only informs, and nothing is called back when it is
  // dismissed.
  alert->KOT_prepare_alert_with_target_action(nullptr, nullptr);
  // Each alert string slot owns one reference. The old string is released before the new one,
  // already owned from its creation, is stored; leaving out the release would leak a string each
  // time the alert is shown.
  auto set = [](KOF_Widestring **slot, const char *text) {
    ZQ_RELEASE(*slot);
    *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
  };
  set(&alert->title_string, "Main Title Text");
  set(&alert->message_string,
      "Empty text is not permitted. If you wish to remove the main title text then deselect the Draw button "
      "instead.");
  set(&alert->first_button_title, "Reverted");
  auto *view = dynamic_cast<KOI_View *>(main_title_text_field);
  alert->KOT_present_at_view_in_view(main_title_text_field, view ? view->get_KOI_superview() : nullptr);
}

// Text first, then the title: empty input is refused before any change begins, so it leaves no
// undo step. A title is made if the graph has none, and is then placed again because the new text
// can alter its size.
void HKE_SCGL::HKE_main_title_text_changed(ZQ_Root *) {
  KOI_Control *field = HKE_graph_field(main_title_text_field);
  KOF_Widestring *typed = field ? field->KOI_widestring_value() : nullptr;
  if (!typed || typed->length == 0) {
    refuse_empty_title();
    return;
  }
  // The title gets a string built from the typed characters, not the field's own object, and the
  // reference keeps it alive until the method ends.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(typed->KOF_utf8_value()));
  hke_gtab_enable(does_draw_main_title_button, 1);
  // Must be read before HKE_make_main_title, after which the title exists either way.
  const bool was_absent = HKE_main_title() == nullptr;
  set_history_text("Main Title");
  HKE_begin_change();
  KOT_Graphic_Master *title = HKE_make_main_title();
  if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr) {
    source->HK_set_text(text.get());
    if (title->draw_part) title->draw_part->HK_pull_source_data();
    HKE_place_title();
  }
  HKE_end_change();
  // A title that was just made needs the other controls refreshed, as they still show the state
  // for no title: disabled wells and the "No title present" label. When the title already existed,
  // editing its text does not touch them.
  if (was_absent && title) {
    HKE_update_main_title_font_label();
    HKE_update_draw_main_title_button();
    HKE_update_main_title_position_buttons();
    HKE_update_main_title_text_color_well();
    HKE_update_main_title_background_controls();
  }
  HKE_graph_refresh_navigator(this, HKFN_NAVIGATOR_REFRESH);
}

void HKE_SCGL::HKE_main_title_font_clicked(ZQ_Root *) {
  // The font comes back through HKE_main_title_font_chosen; the panel
  // itself belongs to the document window.
  (void)HKE_main_title();
}

// Works on an existing title only and makes none. A null font means the title's present font is
// set again with the refit flag, and if there is no font at all the method returns before a change
// is begun.
void HKE_SCGL::HKE_main_title_font_chosen(KOT_Font *font) {
  KOT_Graphic_Master *title = HKE_main_title();
  auto *edit = title ? dynamic_cast<HK_Label_Edit *>(title->get_KOT_edit_part()) : nullptr;
  auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
  if (!edit) return;
  KOT_Font *chosen = font ? font : source ? source->get_HK_font() : nullptr;
  if (!chosen) return;
  set_history_text("Main Title Font");
  HKE_begin_change();
  edit->HK_set_label_font_refit(chosen, 1);
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
  HKE_update_main_title_font_label();
}

// Hides or shows the title without removing it, so its text, font and colours survive being turned
// off. Without a title there is no change and no undo step.
void HKE_SCGL::HKE_draw_main_title_changed(ZQ_Root *sender) {
  KOT_Graphic_Master *title = HKE_main_title();
  if (!title || !title->draw_part) return;
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_draw_main_title_button);
  set_history_text("Does Draw Main Title");
  HKE_begin_change();
  title->draw_part->set_KOT_does_draw(state);
  HKE_place_title();
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  // The template's background index is brought up to date after the title is placed, with the part
  // lists rebuilt before the bounds so that these are computed from the current lists. It stays
  // inside the change bracket.
  if (HK_Simple_Content_Index *index = graph_template ? graph_template->get_HK_background_content_index() : nullptr) {
    index->HK_rebuild_part_lists();
    index->HK_recompute_all_bounds();
  }
  HKE_end_change();
  // Kind 0 asks for no refresh beforehand; the navigator just redraws its rows.
  HKE_graph_refresh_navigator(this, 0);
}

// Serves both wells and tells them apart by sender; a sender that is neither of them returns
// before anything is changed or a title made.
void HKE_SCGL::HKE_main_title_color_changed(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = HKE_graph_color_well(sender);
  if (!well) return;
  const bool text_well = HKE_graph_is_sender(sender, main_title_text_color_well);
  if (!text_well && !HKE_graph_is_sender(sender, main_title_background_color_well)) return;
  // A colour drag sends a run of events. Setting the undo text only at mouse down or key up lets
  // the events between go on under the text already set.
  const uint32_t kind = well->get_HK_event_kind();
  if (kind == k_hke_gtab_event_mouse_down || kind == k_hke_gtab_event_key_up)
    set_history_text(text_well ? "Main Title Text Color" : "Main Title Background Color");
  HKE_begin_change();
  KOT_Graphic_Master *title = HKE_make_main_title();
  auto *draw = title ? dynamic_cast<HK_Label_Draw *>(title->draw_part) : nullptr;
  HK_Graphic_Attributes *attributes = draw ? draw->get_HK_attributes() : nullptr;
  // The text colour lives in the label's draw part and the background colour in its attributes.
  // The well writes into the colour object found there, so nothing is replaced, and a missing
  // colour object leaves the title's colour as it is.
  KOT_Color_Value *target = text_well ? (draw ? draw->get_HK_text_color() : nullptr)
                                      : (attributes ? attributes->get_HK_fill_color() : nullptr);
  if (target) well->HK_get_color(target);
  if (draw) draw->HK_pull_source_data();
  HKE_end_change();
}

// Makes a title when there is none, unlike HKE_draw_main_title_changed, which returns. Fill modes
// are written as 1 or 0, although the refresh counts every non-zero mode as on.
void HKE_SCGL::HKE_draw_main_title_background_changed(ZQ_Root *sender) {
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_draw_main_title_background_button);
  set_history_text("Does Draw Main Title Background");
  HKE_begin_change();
  KOT_Graphic_Master *title = HKE_make_main_title();
  auto *draw = title ? dynamic_cast<HK_Graphic_Draw *>(title->draw_part) : nullptr;
  if (HK_Graphic_Attributes *attributes = draw ? draw->get_HK_attributes() : nullptr)
    attributes->set_HK_fill_mode(state ? 1 : 0);
  if (draw) draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_SCGL::HKE_main_title_position_changed(ZQ_Root *sender) {
  KOT_Graphic_Master *title = HKE_main_title();
  // 3 means that no button matched, one past the last valid tag, and the test below turns it away
  // before it can index k_hke_gtab_positions.
  uint32_t tag = 3;
  for (uint32_t i = 0; i < 3; ++i)
    if (HKE_graph_is_sender(sender, main_title_position_buttons[i])) tag = i;
  // A click that turns a lit button off changes nothing. With the end position set, clicking its
  // button gives tag 2 and state 0, so the block is skipped and the final refresh lights the
  // button again.
  if (title && tag < 3 && HKE_graph_button_state(sender)) {
    // The title takes the field's text first; an emptied field is refused
    // as the text action refuses it, so a click never blanks the title.
    KOI_Control *field = HKE_graph_field(main_title_text_field);
    KOF_Widestring *typed = field ? field->KOI_widestring_value() : nullptr;
    // A missing field is not the same as an emptied one: without a field the title keeps its text
    // and only the position is changed.
    if (field && (!typed || typed->length == 0)) {
      refuse_empty_title();
    } else {
      // Text, alignment and placement form one undo step. Placing comes last because it has to
      // work with the new text and the new alignment.
      set_history_text("Main Title Position");
      HKE_begin_change();
      if (auto *source = typed ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr) {
        ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(typed->KOF_utf8_value()));
        source->HK_set_text(text.get());
        if (title->draw_part) title->draw_part->HK_pull_source_data();
      }
      HKE_set_title_position(k_hke_gtab_positions[tag]);
      HKE_place_title();
      HKE_end_change();
    }
  }
  // Runs on every path. After a refused text the alignment is unchanged, so the clicked button
  // goes off and the former one comes back on; after a successful change the two other buttons go
  // off.
  HKE_update_main_title_position_buttons();
}

// Modes other than 1 do nothing, and repeated calls have no further effect.
extern "C" void HKE_single_coordinate_graph_graphic_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_graph_graphic_tab_ready = true;
}

extern "C" void HKE_single_coordinate_graph_label_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_graph_label_tab_ready = true;
}
