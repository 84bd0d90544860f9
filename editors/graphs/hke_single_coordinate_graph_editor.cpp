/*
 * Runs the Metrics and Legend tabs of the XY graph inspector for nine kinds that share one
 * implementation and differ by a row of a constant table. Creation reads the row to build the
 * axis, grid and legend surrogates, and tab building reads it for titles and layout names.
 * Attaching hands the graph's axes, grids and data mapping to those surrogates, and later
 * lifecycle calls are forwarded to them through graph_surrogates(). The other graph tabs belong to
 * separate editors, found through the kind's information record. Button handlers write to the
 * graph between HKE_begin_change and HKE_end_change, with the history title set beforehand.
 */
#include "editors/graphs/hke_single_coordinate_graph_editor.h"

#include "editors/framework/hke_editor_information.h"

#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_date_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_log_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_graph_legend_editor_surrogate.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/axes/hk_grid.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <atomic>
#include <cstring>
#include <string>
#include <utility>

ZQ_DEFINE_CLASS(HKE_Single_Coordinate_Graph_Editor, HKE_Basic_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Linear_Single_Coordinate_Graph_Editor, HKE_Single_Coordinate_Graph_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Date_Single_Coordinate_Graph_Editor, HKE_Single_Coordinate_Graph_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Polar_Single_Coordinate_Graph_Editor, HKE_Single_Coordinate_Graph_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_R_Log_Single_Coordinate_Graph_Editor, HKE_Single_Coordinate_Graph_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor, HKE_Single_Coordinate_Graph_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_X_Log_Single_Coordinate_Graph_Editor, HKE_Single_Coordinate_Graph_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_XY_Log_Single_Coordinate_Graph_Editor, HKE_Single_Coordinate_Graph_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Y_Log_Single_Coordinate_Graph_Editor, HKE_Single_Coordinate_Graph_Editor, {}, {})

namespace {

// Set by the first set-up call with mode 1, so that later calls, one from every editor's init,
// return at once.
std::atomic<bool> hke_scg_class_ready{false};

// The angle unit of the polar kinds' x axis: degrees.
constexpr uint32_t k_hke_scg_angle_kind = 201;
constexpr uint32_t k_hke_scg_degrees = 8;


// A kind without extra pages still needs this list holding just the terminator: HKE_build_tabs
// reads extra_pages[0] without testing the pointer itself.
const char *const k_hke_scg_no_pages[] = {nullptr};
// Each suffix serves twice in HKE_build_tabs: whole, it completes the layout name, and without its
// leading underscore it is the page title, so "_More" gives a page titled "More".
const char *const k_hke_scg_more_examples[] = {"_More", "_Examples", nullptr};
const char *const k_hke_scg_examples[] = {"_Examples", nullptr};
const char *const k_hke_scg_animated[] = {"_Animated", nullptr};
const char *const k_hke_scg_bases[] = {"_Bases", nullptr};

// Each of these macros expands to two strings, an axis class and its grid class, and so fills two
// adjacent fields of a row. A row using them therefore shows fewer items than the struct has
// fields.
#define HKE_SCG_LIN "HKE_Linear_Axis_Main_Editor_Surrogate", "HKE_Linear_Axis_Grid_Editor_Surrogate"
#define HKE_SCG_LOG "HKE_Log_Axis_Main_Editor_Surrogate", "HKE_Log_Axis_Grid_Editor_Surrogate"
#define HKE_SCG_DATE "HKE_Date_Axis_Main_Editor_Surrogate", "HKE_Date_Axis_Grid_Editor_Surrogate"

// The position of a row is its identity: the getters' template arguments, the HKE_graph_kind
// overrides and the overview name cache all use it, so a row moved here must be moved there too.
// The y index is 1 where both axes name the same classes (linear, polar, log-log) and 0 where the
// classes differ, while the x index is 0 throughout. The base row names no axis or grid classes.
const HKE_Single_Coordinate_Graph_Kind k_hke_scg_kinds[] = {
    {"HKE_Single_Coordinate_Graph_Editor", "Graph", "HKA_Single_Coordinate_Graph_Overview",
     "HKAE_Single_Coordinate_Graph_Editor", k_hke_scg_no_pages, nullptr, nullptr, 0, nullptr, nullptr, 0, 0,
     "HKE_Single_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_Linear_Single_Coordinate_Graph_Editor", "Graph", "HKA_Linear_Single_Coordinate_Graph_Overview",
     "HKAE_Linear_Single_Coordinate_Graph_Editor", k_hke_scg_more_examples, HKE_SCG_LIN, 0, HKE_SCG_LIN, 1, 0,
     "HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_Date_Single_Coordinate_Graph_Editor", "Date Graph", "HKA_Date_Single_Coordinate_Graph_Overview",
     "HKAE_Date_Single_Coordinate_Graph_Editor", k_hke_scg_examples, HKE_SCG_DATE, 0, HKE_SCG_LIN, 0, 0,
     "HKE_Date_Single_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_Polar_Single_Coordinate_Graph_Editor", "Polar Graph", "HKA_Polar_Single_Coordinate_Graph_Overview",
     "HKAE_Polar_Single_Coordinate_Graph_Editor", k_hke_scg_animated, HKE_SCG_LIN, 0, HKE_SCG_LIN, 1, 1,
     "HKE_Polar_Single_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_R_Log_Single_Coordinate_Graph_Editor", "Log-R Graph", "HKA_R_Log_Single_Coordinate_Graph_Overview",
     "HKAE_R_Log_Single_Coordinate_Graph_Editor", k_hke_scg_animated, HKE_SCG_LIN, 0, HKE_SCG_LOG, 0, 1,
     "HKE_R_Log_Single_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor", "Date Log Graph",
     "HKA_X_Date_Y_Log_Single_Coordinate_Graph_Overview", "HKAE_X_Date_Y_Log_Single_Coordinate_Graph_Editor",
     k_hke_scg_no_pages, HKE_SCG_DATE, 0, HKE_SCG_LOG, 0, 0, "HKE_X_Date_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_X_Log_Single_Coordinate_Graph_Editor", "X Log Graph", "HKA_X_Log_Single_Coordinate_Graph_Overview",
     "HKAE_X_Log_Single_Coordinate_Graph_Editor", k_hke_scg_bases, HKE_SCG_LOG, 0, HKE_SCG_LIN, 0, 0,
     "HKE_X_Log_Single_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_XY_Log_Single_Coordinate_Graph_Editor", "Log Log Graph", "HKA_XY_Log_Single_Coordinate_Graph_Overview",
     "HKAE_XY_Log_Single_Coordinate_Graph_Editor", k_hke_scg_bases, HKE_SCG_LOG, 0, HKE_SCG_LOG, 1, 0,
     "HKE_XY_Log_Single_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_Y_Log_Single_Coordinate_Graph_Editor", "Semi Log Graph", "HKA_Y_Log_Single_Coordinate_Graph_Overview",
     "HKAE_Y_Log_Single_Coordinate_Graph_Editor", k_hke_scg_bases, HKE_SCG_LIN, 0, HKE_SCG_LOG, 0, 0,
     "HKE_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor"},
};

// HKE_single_coordinate_graph_kind_at checks its argument against the header's count, not the
// table's size, so a row added without raising the count must stop the build.
static_assert(sizeof k_hke_scg_kinds / sizeof k_hke_scg_kinds[0] == HKE_SINGLE_COORDINATE_GRAPH_KIND_COUNT);

#undef HKE_SCG_LIN
#undef HKE_SCG_LOG
#undef HKE_SCG_DATE

// The 13-slot record of one kind.
KOT_Editor_Information *hke_scg_make_information(const HKE_Single_Coordinate_Graph_Kind &kind) {
  // The family "Single" selects the three graph tab editors shared by all XY kinds; the inspector
  // itself and its auto-scaler are what vary from row to row.
  return HKE_new_graph_editor_information(kind.editor_class, "Single", kind.auto_scaler_class);
}

// Each N instantiates its own function and so its own static record. A record is built on the
// first request for that kind, and every later request gets the same pointer.
template <size_t N>
KOT_Editor_Information *hke_scg_information_of() {
  static KOT_Editor_Information *record = hke_scg_make_information(k_hke_scg_kinds[N]);
  return record;
}

// Gives null both for a missing surrogate and for one of another class, so callers need a single
// test.
HKE_Axis_Grid_Editor_Surrogate *hke_scg_grid(HKE_Editor_Surrogate *surrogate) {
  return dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(surrogate);
}

// Writes the shown and the stored state together so that the two agree. A control for which
// HKE_graph_button finds no button is left alone.
void hke_scg_show_state(ZQ_Root *control, bool on) {
  if (HK_Button_Behavior *button = HKE_graph_button(control)) {
    button->HK_update_state(on ? 1 : 0);
    button->set_HK_stored_state(on ? 1 : 0);
  }
}

// Does nothing when the control has no behavior object to carry the enabled flag.
void hke_scg_enable(ZQ_Root *control, bool enabled) {
  if (HK_Control_Qualifier *behaviour = HKE_graph_behavior(control)) behaviour->set_HK_control_enabled(enabled ? 1 : 0);
}

}  // namespace

// Index 8, the semi-log row, is the last valid one; 9 and above give null. The pointer refers to
// the constant table, so the caller must not free it.
const HKE_Single_Coordinate_Graph_Kind *HKE_single_coordinate_graph_kind_at(uint32_t index) {
  return index < HKE_SINGLE_COORDINATE_GRAPH_KIND_COUNT ? &k_hke_scg_kinds[index] : nullptr;
}

// HKE_bind_controls pairs these names with outlets and actions by position, so a change of order
// here would wire buttons to the wrong handlers.
const char *const *HKE_single_coordinate_graph_registration_names() {
  static const char *const names[] = {"autoscale_graph_button", "does_draw_grids_button", "does_draw_frame_button",
                                      "does_clip_data_to_frame_button", nullptr};
  return names;
}

// ---- Class answers ----

KOT_Editor_Information *HKE_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  // These getters are static, so a call through a base pointer would give the base record whatever
  // the object's class. Code holding an instance goes through the virtual
  // HKE_kind_editor_information instead.
  return hke_scg_information_of<0>();
}
// The template argument must be the same row number that this class's HKE_graph_kind returns;
// otherwise the inspector would show one kind's layouts and open another kind's auto-scaler.
KOT_Editor_Information *HKE_Linear_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_scg_information_of<1>();
}
KOT_Editor_Information *HKE_Date_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_scg_information_of<2>();
}
KOT_Editor_Information *HKE_Polar_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_scg_information_of<3>();
}
KOT_Editor_Information *HKE_R_Log_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_scg_information_of<4>();
}
KOT_Editor_Information *HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_scg_information_of<5>();
}
KOT_Editor_Information *HKE_X_Log_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_scg_information_of<6>();
}
KOT_Editor_Information *HKE_XY_Log_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_scg_information_of<7>();
}
KOT_Editor_Information *HKE_Y_Log_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_scg_information_of<8>();
}

// Every override must return a reference into k_hke_scg_kinds itself, not to a copy, because
// HKE_overview_template_name derives the row number from the address.
const HKE_Single_Coordinate_Graph_Kind &HKE_Single_Coordinate_Graph_Editor::HKE_graph_kind() { return k_hke_scg_kinds[0]; }
const HKE_Single_Coordinate_Graph_Kind &HKE_Linear_Single_Coordinate_Graph_Editor::HKE_graph_kind() { return k_hke_scg_kinds[1]; }
const HKE_Single_Coordinate_Graph_Kind &HKE_Date_Single_Coordinate_Graph_Editor::HKE_graph_kind() { return k_hke_scg_kinds[2]; }
const HKE_Single_Coordinate_Graph_Kind &HKE_Polar_Single_Coordinate_Graph_Editor::HKE_graph_kind() { return k_hke_scg_kinds[3]; }
const HKE_Single_Coordinate_Graph_Kind &HKE_R_Log_Single_Coordinate_Graph_Editor::HKE_graph_kind() { return k_hke_scg_kinds[4]; }
const HKE_Single_Coordinate_Graph_Kind &HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor::HKE_graph_kind() { return k_hke_scg_kinds[5]; }
const HKE_Single_Coordinate_Graph_Kind &HKE_X_Log_Single_Coordinate_Graph_Editor::HKE_graph_kind() { return k_hke_scg_kinds[6]; }
const HKE_Single_Coordinate_Graph_Kind &HKE_XY_Log_Single_Coordinate_Graph_Editor::HKE_graph_kind() { return k_hke_scg_kinds[7]; }
const HKE_Single_Coordinate_Graph_Kind &HKE_Y_Log_Single_Coordinate_Graph_Editor::HKE_graph_kind() { return k_hke_scg_kinds[8]; }

// The unqualified call binds to the base class's static getter, which is why each kind class
// overrides this method even though the overrides read the same.
KOT_Editor_Information *HKE_Single_Coordinate_Graph_Editor::HKE_kind_editor_information() {
  return get_KOT_class_editor_information();
}

// The kind classes do not override this: all of them edit the same graph class, and the coordinate
// kind does not show in the answer.
ZQ_Class *HKE_Single_Coordinate_Graph_Editor::get_KOT_edited_class() {
  return HK_Single_Coordinate_Graph::KOF_class_record();
}

KOF_String *HKE_Single_Coordinate_Graph_Editor::HKE_overview_template_name() {
  // One cache serves all kinds, as this method is not overridden by the kind classes. The strings
  // are created on first use and kept from then on, so callers share them.
  static KOF_String *names[sizeof k_hke_scg_kinds / sizeof k_hke_scg_kinds[0]] = {};
  const HKE_Single_Coordinate_Graph_Kind &kind = HKE_graph_kind();
  // Pointer subtraction turns the row's address into its number: the polar row lies three entries
  // from the start, so its name is cached in names[3].
  const size_t index = size_t(&kind - k_hke_scg_kinds);
  if (!names[index]) names[index] = KOF_new_string(kind.overview_template);
  return names[index];
}

// ---- Set-up and lifecycle ----

HKE_Single_Coordinate_Graph_Editor *HKE_Single_Coordinate_Graph_Editor::KOT_init_with_user_facility_index(
    ZQ_Root *facility, uint32_t index) {
  // Set-up comes first so that the base record exists before any editor is initialised.
  HKE_single_coordinate_graph_editor_class_setup(1);
  HKE_Basic_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  // Runs after the base init so that the kind's record is the one that stays. The call is virtual
  // and is made after construction, so it reaches the kind class's override.
  editor_information = HKE_kind_editor_information();
  // The default and the current history type start out equal; the button handlers below pass the
  // current one to set_history.
  set_HKE_default_history_type(HKE_HISTORY_GRAPH);
  set_HKE_history_type(HKE_HISTORY_GRAPH);
  set_HKE_redisplay_mode(HKE_REDISPLAY_VIEW_FRAME);
  return this;
}

HKE_Single_Coordinate_Graph_Editor::~HKE_Single_Coordinate_Graph_Editor() {
  // Passes the addresses of the members rather than their values, so the helper works on the
  // members themselves. The edit menu is not in the list, as it belongs to the base class.
  HKE_release_surrogates({&x_axis_surrogate, &y_axis_surrogate, &x_grid_surrogate, &y_grid_surrogate, &legend_surrogate});
}

void HKE_Single_Coordinate_Graph_Editor::HKE_create_surrogates() {
  HKE_Basic_Graphic_Editor::HKE_create_surrogates();  // the edit menu
  const HKE_Single_Coordinate_Graph_Kind &kind = HKE_graph_kind();
  // The destinations alternate axis and grid for x and then y, as the class names do in the kind
  // row. graph_surrogates() uses another order, both axes before both grids, so the two lists must
  // not be exchanged.
  if (!HKE_create_graph_surrogates(
          this, kind, {&x_axis_surrogate, &x_grid_surrogate, &y_axis_surrogate, &y_grid_surrogate, &legend_surrogate}))
    return;
  // Only the polar and Log-R rows set this flag. It has to wait until the surrogates exist, and
  // the cast skips an x surrogate that is not an axis editor.
  if (kind.x_in_degrees)
    if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(x_axis_surrogate))
      axis->set_HKE_display_unit(KOF_make_unit(k_hke_scg_angle_kind, k_hke_scg_degrees));
}

void HKE_Single_Coordinate_Graph_Editor::HKE_bind_controls() {
  HKE_Basic_Graphic_Editor::HKE_bind_controls();
  // Without a registry the outlets stay null, a case the button update methods test for.
  if (!control_registry) return;
  struct Binding {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  };
  const char *const *names = HKE_single_coordinate_graph_registration_names();
  // The registry gets the address of each outlet member, so the editor must outlive any use the
  // registry makes of it. The colon ending each action marks a handler that takes the sender.
  const Binding bindings[] = {
      {names[0], &autoscale_graph_button, "HKE_autoscale_graph:"},
      {names[1], &does_draw_grids_button, "HKE_draw_grids_changed:"},
      {names[2], &does_draw_frame_button, "HKE_draw_frame_changed:"},
      {names[3], &does_clip_data_to_frame_button, "HKE_clip_data_changed:"},
  };
  for (const Binding &b : bindings)
    control_registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::strlen(b.name)), b.outlet,
                                                                  KOF_selector_from_name(b.action));
}

void HKE_Single_Coordinate_Graph_Editor::HKE_configure_controls() {
  HKE_Basic_Graphic_Editor::HKE_configure_controls();
  // The base class goes first in the set-up and refresh steps, and the surrogates follow in the
  // order of graph_surrogates().
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_configure_controls);
}

void HKE_Single_Coordinate_Graph_Editor::HKE_update_controls() {
  HKE_Basic_Graphic_Editor::HKE_update_controls();
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_update_controls);
}

void HKE_Single_Coordinate_Graph_Editor::HKE_clear_host_view() {
  HKE_Basic_Graphic_Editor::HKE_clear_host_view();
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_clear_host_view);
}

// Appends to the caller's list, the base class's views first and then those of the x axis, y axis,
// x grid, y grid and legend, so the order of these calls decides the order of the list.
void HKE_Single_Coordinate_Graph_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Basic_Graphic_Editor::HKE_collect_key_views(list);
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_collect_key_views, list);
}

void HKE_Single_Coordinate_Graph_Editor::KOT_detach_from_graphic() {
  // Here and in KOT_release_edit_part the order is the reverse of attaching: the surrogates were
  // given this editor and parts of its graph, so they let go while the base class still holds its
  // own references.
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::KOT_detach_from_graphic);
  HKE_Basic_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Single_Coordinate_Graph_Editor::KOT_release_edit_part() {
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::KOT_release_edit_part);
  HKE_Basic_Graphic_Editor::KOT_release_edit_part();
}

ZQ_Root *HKE_Single_Coordinate_Graph_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  // The editor's own names win: a surrogate is asked only when the base lookup finds nothing, so a
  // surrogate's control with a duplicate name cannot be reached this way.
  if (ZQ_Root *found = HKE_Basic_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  return HKE_surrogate_editor_for_registration_name(graph_surrogates(), name);
}

void HKE_Single_Coordinate_Graph_Editor::HKE_build_tabs() {
  const HKE_Single_Coordinate_Graph_Kind &kind = HKE_graph_kind();
  // Assigned before the tab host is tested, so the record is right even for an editor that has no
  // host and gets no tabs.
  editor_information = HKE_kind_editor_information();
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // The loader is null when the facility is of another class; the tabs are still added in that
  // case.
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  const struct {
    const char *title;
    const char *action;
  } tabs[] = {
      {kind.main_title, "KOT_show_main_tab:"},
      {"Titles & Labels", "HKE_show_titles_and_labels_tab:"},
      {"Label Map", "HKE_show_label_map_tab:"},
      {"Auto Scaler", "HKE_show_auto_scaler_tab:"},
      {"Graphics", "HKE_show_graphics_tab:"},
      {"Program", "HKE_show_program_tab:"},
      {"Effects", "HKE_show_effects_tab:"},
      {"Network", "HKE_show_network_tab:"},
      {"Expert", "HKE_show_expert_tab:"},
      {"Parser", "HKE_show_parser_tab:"},
      {"History", "HKE_show_history_tab:"},
      {"Dictionary", "HKE_show_dictionary_tab:"},
  };
  // The order of the list is the order of the tabs. The kind's main tab must stay first because
  // KOT_handle_kind_change selects it as index 0. Actions are looked up by name, so renaming a
  // handler means changing its string too.
  for (const auto &tab : tabs) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(tab.title));
    tab_host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab.action));
  }
  // Adds a layout to the main group. The refresh selectors have no colon because these methods
  // take no sender, unlike the tab actions above.
  auto add_tab = [&](const std::string &layout_name, const char *title, const char *refresh) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(layout_name.c_str()));
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    tab_host->HKE_add_tab_template_group_title_selector(layout.get(), HKE_TAB_GROUP_MAIN, text.get(),
                                                        KOF_selector_from_name(refresh));
  };
  // Differs from add_tab in taking the group from the caller and in adding a page rather than a
  // tab.
  auto add_page = [&](const std::string &layout_name, uint32_t group, const char *title, const char *refresh) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(layout_name.c_str()));
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    tab_host->HKE_add_page_template_group_title_selector(layout.get(), group, text.get(),
                                                         KOF_selector_from_name(refresh));
  };
  add_tab(kind.metrics_template, "Metrics", "HKE_show_main_template_tab");
  add_tab("HKAE_Graph_Editor_Legend", "Legend", "HKE_show_legend_tab");
  const std::string prototypes = std::string(kind.metrics_template) + "_Prototypes";
  add_page(prototypes, HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab");
  // For the linear kind this adds HKAE_Linear_Single_Coordinate_Graph_Editor_Prototypes_More,
  // titled "More", and then the same name ending in _Examples, titled "Examples". For the two
  // polar kinds the "_Animated" suffix sends the page to the animated group instead of the typical
  // one.
  for (uint32_t i = 0; kind.extra_pages[i]; ++i) {
    const char *suffix = kind.extra_pages[i];
    const bool animated = !std::strcmp(suffix, "_Animated");
    add_page(prototypes + suffix, animated ? HKE_TAB_GROUP_ANIMATED : HKE_TAB_GROUP_TYPICAL, suffix + 1,
             "HKE_show_prototypes_tab");
  }
  add_page("HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab");
  // Installing comes after all tabs and pages have been added, and the edit menu and surrogates
  // receive the host only once it is filled.
  tab_host->HKE_install_tabs();
  if (edit_menu) edit_menu->set_HKE_tab_host(tab_host);
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::set_HKE_tab_host, tab_host);
}

uint8_t HKE_Single_Coordinate_Graph_Editor::KOT_handle_kind_change(ZQ_Root *sender) {
  // Page 101 opens the main tab as page 1 does.
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part);
  // The flag stops a repeat: selecting tab 0 may lead back here, and with the flag at 1 the
  // request goes on to the base class. Returning 1 tells the caller that the request was dealt
  // with, so HKE_show_graph_tab_sender opens nothing.
  if (edit && edit->get_KOT_inspector_page() == HKE_GRAPH_MAIN_PAGE_ALTERNATE && kind_change_in_progress != 1) {
    kind_change_in_progress = 1;
    KOT_select_tab_at_index(0);
    return 1;
  }
  return HKE_Basic_Graphic_Editor::KOT_handle_kind_change(sender);
}

void HKE_Single_Coordinate_Graph_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  // The base class must attach first, since the edited object read next comes from it. An object
  // that is not a single-coordinate graph leaves the surrogates unattached.
  HKE_Basic_Graphic_Editor::KOT_attach_to_graphic(object);
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(get_KOT_edited_object());
  if (!graph) return;
  auto *draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part);
  ZQ_Root *mapping = draw ? draw->get_HK_data_coordinate() : nullptr;
  // The casts yield null for missing surrogates, so the base kind passes through without attaching
  // any axis or grid. Each axis editor also gets the grid of its own coordinate, which the
  // separate grid editor receives again below; all four share one mapping, null if the draw part
  // is of another class.
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(x_axis_surrogate))
    axis->HKE_attach_axis_grid_coordinate_editor(graph->get_HK_x_axis(), graph->get_HK_x_grid(), mapping, this);
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(y_axis_surrogate))
    axis->HKE_attach_axis_grid_coordinate_editor(graph->get_HK_y_axis(), graph->get_HK_y_grid(), mapping, this);
  if (HKE_Axis_Grid_Editor_Surrogate *grid = hke_scg_grid(x_grid_surrogate))
    grid->HKE_attach_grid_coordinate_editor(graph->get_HK_x_grid(), mapping, this);
  if (HKE_Axis_Grid_Editor_Surrogate *grid = hke_scg_grid(y_grid_surrogate))
    grid->HKE_attach_grid_coordinate_editor(graph->get_HK_y_grid(), mapping, this);
  if (auto *legend = dynamic_cast<HKE_Graph_Legend_Editor_Surrogate *>(legend_surrogate))
    legend->HKE_attach_graph_editor(graph, this);
}

// ---- Tabs ----

void HKE_Single_Coordinate_Graph_Editor::HKE_show_main_template_tab() {
  // Serves as the refresh method of the Metrics tab. The legend surrogate is left out here and is
  // refreshed by HKE_show_legend_tab when its own tab is shown.
  HKE_show_graphic_tab();
  HKE_update_autoscale_button();
  HKE_update_frame_button();
  HKE_update_clip_button();
  // Sent by selector and only if the object answers to it, so a class without this method simply
  // skips the step.
  if (KOF_responds_to_selector(ZQ_SEL("HKE_clear_coordinate_index"))) KOF_perform_selector(ZQ_SEL("HKE_clear_coordinate_index"));
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate, x_grid_surrogate, y_grid_surrogate})
    if (surrogate) surrogate->KOT_update_controls();
  // The page is reset last, after the controls are up to date; KOT_handle_kind_change reads the
  // same page to decide whether to return to the main tab.
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) edit->KOT_reset_inspector_page();
}

void HKE_Single_Coordinate_Graph_Editor::HKE_show_legend_tab() {
  if (legend_surrogate) legend_surrogate->KOT_update_controls();
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) edit->KOT_reset_inspector_page();
}

uint8_t HKE_Single_Coordinate_Graph_Editor::HKE_show_graph_tab_sender(uint32_t slot, ZQ_Root *sender) {
  // A pending kind change takes precedence over the tab asked for. The result is 1 only when an
  // editor was really shown; every earlier exit gives 0.
  if (KOT_handle_kind_change(sender)) return 0;
  if (!editor_information) return 0;
  ZQ_Class *cls = nullptr;
  // The class comes from this kind's record, so the same slot can open different editors: slot 12
  // gives the linear auto-scaler for a linear graph and the polar one for a polar graph. Slots
  // below 9 or above 12 are refused.
  switch (slot) {
    case HKE_GRAPH_SLOT_GRAPHICS: cls = editor_information->get_KOT_graph_graphic_editor_class(); break;
    case HKE_GRAPH_SLOT_TITLES: cls = editor_information->get_KOT_graph_label_editor_class(); break;
    case HKE_GRAPH_SLOT_LABEL_MAP: cls = editor_information->get_KOT_graph_label_map_editor_class(); break;
    case HKE_GRAPH_SLOT_AUTO_SCALER: cls = editor_information->get_KOT_auto_scaler_editor_class(); break;
    default: return 0;
  }
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *editor = cls && facility ? dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, owner))
                                 : nullptr;
  if (!editor) return 0;  // not loaded: the tab stays as it is
  // The editor is shown in the current tab, which is passed in place of the original sender.
  // Clearing the flag afterwards lets a later kind change be handled again.
  editor->KOT_show_for_object_sender(edited_object, current_tab);
  kind_change_in_progress = 0;
  return 1;
}

// This and the next three are the tab actions named in HKE_build_tabs. They drop the result, so a
// tab whose editor cannot be obtained stays as it was without notice.
void HKE_Single_Coordinate_Graph_Editor::HKE_show_titles_and_labels_tab(ZQ_Root *sender) {
  HKE_show_graph_tab_sender(HKE_GRAPH_SLOT_TITLES, sender);
}
void HKE_Single_Coordinate_Graph_Editor::HKE_show_label_map_tab(ZQ_Root *sender) {
  HKE_show_graph_tab_sender(HKE_GRAPH_SLOT_LABEL_MAP, sender);
}
void HKE_Single_Coordinate_Graph_Editor::HKE_show_auto_scaler_tab(ZQ_Root *sender) {
  HKE_show_graph_tab_sender(HKE_GRAPH_SLOT_AUTO_SCALER, sender);
}
void HKE_Single_Coordinate_Graph_Editor::HKE_show_graphics_tab(ZQ_Root *sender) {
  HKE_show_graph_tab_sender(HKE_GRAPH_SLOT_GRAPHICS, sender);
}

// ---- Buttons ----

void HKE_Single_Coordinate_Graph_Editor::HKE_update_autoscale_button() {
  if (!autoscale_graph_button) return;
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  // The button is enabled only if the graph has a template and that template reports data bounds;
  // with no graph it is disabled rather than left as it was.
  hke_scg_enable(autoscale_graph_button, graph_template && graph_template->HK_has_data_bounds());
}

void HKE_Single_Coordinate_Graph_Editor::HKE_update_frame_button() {
  if (!does_draw_frame_button || !attributes) return;
  // Any nonzero stroke mode counts as a drawn frame, not just the value the button itself sets, so
  // a width of 5 also shows as on.
  hke_scg_show_state(does_draw_frame_button, attributes->get_HK_stroke_mode() != 0);
}

void HKE_Single_Coordinate_Graph_Editor::HKE_update_clip_button() {
  auto *draw = dynamic_cast<HK_Graph_Draw *>(draw_part);
  if (!does_clip_data_to_frame_button || !draw) return;
  // A mixed state shows as off: with the background clipped and the foreground not, the button is
  // off, and switching it on sets both.
  hke_scg_show_state(does_clip_data_to_frame_button,
                              draw->get_HK_clips_data_background() && draw->get_HK_clips_data_foreground());
}

void HKE_Single_Coordinate_Graph_Editor::HKE_autoscale_graph(ZQ_Root *) {
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  // Tested before the change is opened, so a graph without a template leaves no history entry.
  if (!graph_template) return;
  set_history(history_type, "Autoscale");
  HKE_begin_change();
  graph_template->HK_autoscale();
  HKE_end_change();
  // Autoscaling can alter values shown by the axis and grid editors, so the whole inspector is
  // refreshed, not only the button.
  KOT_update_controls();
}

void HKE_Single_Coordinate_Graph_Editor::HKE_draw_grids_changed(ZQ_Root *sender) {
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(get_KOT_edited_object());
  if (!graph) return;
  // The sender's state is used if there is one, otherwise that of the editor's own button, so the
  // method can also be called with null.
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_draw_grids_button);
  set_history(history_type, "Does Draw Grids");
  HKE_begin_change();
  // Suppression covers both the writes to the grids and the refresh of their editors, and is
  // lifted before HKE_end_change, so the whole click forms one change. No path may return in
  // between, or suppression would stay on.
  set_HKE_changes_suppressed(1);
  for (KOT_Graphic_Master *grid : {graph->get_HK_x_grid(), graph->get_HK_y_grid()})
    if (auto *lines = grid ? dynamic_cast<HK_Grid_Draw *>(grid->draw_part) : nullptr) {
      // Major and minor lines get the same state, so an earlier mix is lost: a grid showing major
      // lines only has both after the button is switched on. A missing grid, or one with another
      // draw class, is skipped and the other is still changed.
      lines->set_HK_draws_major_lines(state);
      lines->set_HK_draws_minor_lines(state);
    }
  // The grid editors show these same flags, so their line controls are refreshed here to keep them
  // in step with the button.
  for (HKE_Editor_Surrogate *surrogate : {x_grid_surrogate, y_grid_surrogate})
    if (HKE_Axis_Grid_Editor_Surrogate *grid = hke_scg_grid(surrogate)) {
      grid->HKE_update_grid_lines_controls();
      grid->HKE_update_subgrid_lines_controls();
    }
  set_HKE_changes_suppressed(0);
  HKE_end_change();
}

void HKE_Single_Coordinate_Graph_Editor::HKE_draw_frame_changed(ZQ_Root *sender) {
  if (!attributes) return;
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_draw_frame_button);
  set_history(history_type, "Does Draw Frame");
  HKE_begin_change();
  // Switching on sets width 2 whatever the frame had before: a frame of width 5 switched off and
  // on again comes back as 2.
  attributes->set_HK_stroke_mode(state ? HKE_GRAPH_FRAME_STROKE_MODE : 0);
  HKE_end_change();
}

void HKE_Single_Coordinate_Graph_Editor::HKE_clip_data_changed(ZQ_Root *sender) {
  auto *draw = dynamic_cast<HK_Graph_Draw *>(draw_part);
  if (!draw) return;
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_clip_data_to_frame_button);
  set_history(history_type, "Does Clip Data To Frame");
  HKE_begin_change();
  // One button drives both flags, which keeps them equal afterwards and agrees with
  // HKE_update_clip_button, where both must be set to show as on.
  draw->set_HK_clips_data_background(state);
  draw->set_HK_clips_data_foreground(state);
  HKE_end_change();
}

extern "C" void HKE_single_coordinate_graph_editor_class_setup(int32_t mode) {
  // The exchange returns the old value, so only the first call with mode 1 goes on, while other
  // modes leave the flag untouched. The flag is raised before the record is built, but a thread
  // that needs the record waits in the getter's static initialisation.
  if (mode != 1 || hke_scg_class_ready.exchange(true)) return;
  // Builds the base record only; those of the eight kinds wait for their first use.
  HKE_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information();
}

KOT_Editor_Information *HKE_new_graph_editor_information(const char *editor_class, const char *family,
                                                         const char *auto_scaler_class) {
  // For "Single" the composed names begin with HKE_Single_Coordinate_Graph_, giving for example
  // HKE_Single_Coordinate_Graph_Label_Editor. The family must match the class names exactly, as
  // the classes are given by name.
  const std::string prefix = std::string("HKE_") + family + "_Coordinate_Graph_";
  const std::string graphic = prefix + "Graphic_Editor", label = prefix + "Label_Editor",
                    label_map = prefix + "Label_Map_Editor";
  // Positions are the slot numbers, so the composed names must stay at 9, 10 and 11 and the
  // auto-scaler at 12, as in HKE_Graph_Editor_Slot. The array size is fixed by the count, so a
  // name left out would still compile, shifting the later ones and leaving null at the end. The
  // composed names point into local strings and are valid only until this function returns.
  const char *const names[HKE_GRAPH_SLOT_COUNT] = {editor_class,
                                                   "HKE_Overview_Editor",
                                                   "HKE_Graph_Fetch_Editor",
                                                   "HKE_Graphic_Network_Editor",
                                                   "HKE_Expert_Editor",
                                                   "HKE_Parser_Editor",
                                                   "HKE_Graphic_History_Editor",
                                                   "HKE_Dictionary_Editor",
                                                   "HKE_Effects_Editor",
                                                   graphic.c_str(),
                                                   label.c_str(),
                                                   label_map.c_str(),
                                                   auto_scaler_class};
  return HKE_new_editor_information(names, HKE_GRAPH_SLOT_COUNT, HKE_BUNDLE_NAME, KOT_EDITOR_LAYOUT_GRAPH);
}
