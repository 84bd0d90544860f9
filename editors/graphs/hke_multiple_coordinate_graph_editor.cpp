/*
 * Drives the inspector of a graph that has several x and y axes, with one shared class for
 * behaviour and a table of kinds for what differs between variants. Before each refresh the chosen
 * axis indices are checked, then the axis, grid and legend sub-inspectors (surrogates) are pointed
 * at the matching parts of the graph, and only then do controls read their values. Actions go the
 * other way: they read a control, name the history entry, and change the graph between a begin and
 * an end call. The surrogate pointers and the chosen indices are the state that nearly all methods
 * share.
 */
#include "editors/graphs/hke_multiple_coordinate_graph_editor.h"

#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_date_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_graph_auto_scaler_editors.h"
#include "editors/graphs/hke_graph_legend_editor_surrogate.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <atomic>
#include <cstring>
#include <utility>

ZQ_DEFINE_CLASS(HKE_Multiple_Coordinate_Graph_Editor, HKE_Basic_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Linear_Multiple_Coordinate_Graph_Editor, HKE_Multiple_Coordinate_Graph_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Date_Multiple_Coordinate_Graph_Editor, HKE_Multiple_Coordinate_Graph_Editor, {}, {})

namespace {

// Set by the first class set-up or by the first inspector made, whichever comes first; after that
// the set-up entry point returns at once.
std::atomic<bool> hke_mcg_class_ready{false};

using HKE_MCG = HKE_Multiple_Coordinate_Graph_Editor;

constexpr int32_t k_hke_mcg_history = HKE_HISTORY_GRAPH;
// The scale kind handed to the graph template when choosing an empty y position creates an axis.
constexpr uint32_t k_hke_mcg_linear_scale = 1;

// An empty list is not the same as nil here: tab building still adds the "Typical" and "Help"
// pages for an empty list, but adds neither for nil.
const char *const k_hke_mcg_no_pages[] = {nullptr};
// The leading underscore is part of the layout name's suffix; the page title is the same text from
// its second character on, so this gives "Animated".
const char *const k_hke_mcg_animated[] = {"_Animated", nullptr};

// Row order is fixed: the general kind is 0, linear 1 and date 2, and both the editor information
// and the kind answers pick rows by these numbers. The general row names no surrogate classes and
// has nil for its extra pages.
const HKE_Multiple_Coordinate_Graph_Kind k_hke_mcg_kinds[] = {
    {"HKE_Multiple_Coordinate_Graph_Editor", "N-Y Axis Graph", "HKA_Multiple_Coordinate_Graph_Overview",
     "HKAE_Multiple_Coordinate_Graph_Editor", nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0,
     "HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_Linear_Multiple_Coordinate_Graph_Editor", "N-Y Axis Graph", "HKA_Linear_Multiple_Coordinate_Graph_Overview",
     "HKAE_Linear_Multiple_Coordinate_Graph_Editor", k_hke_mcg_animated, "HKE_Linear_Axis_Main_Editor_Surrogate",
     "HKE_Linear_Axis_Grid_Editor_Surrogate", 0, "HKE_Linear_Axis_Main_Editor_Surrogate",
     "HKE_Linear_Axis_Grid_Editor_Surrogate", 1, "HKE_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Editor"},
    {"HKE_Date_Multiple_Coordinate_Graph_Editor", "Date N-Y Axis Graph", "HKA_Date_Multiple_Coordinate_Graph_Overview",
     "HKAE_Date_Multiple_Coordinate_Graph_Editor", k_hke_mcg_no_pages, "HKE_Date_Axis_Main_Editor_Surrogate",
     "HKE_Date_Axis_Grid_Editor_Surrogate", 0, "HKE_Linear_Axis_Main_Editor_Surrogate",
     "HKE_Linear_Axis_Grid_Editor_Surrogate", 0, "HKE_Date_Multiple_Coordinate_Graph_Auto_Scaler_Editor"},
};


KOT_Editor_Information *hke_mcg_make_information(const HKE_Multiple_Coordinate_Graph_Kind &kind) {
  return HKE_new_graph_editor_information(kind.editor_class, "Multiple", kind.auto_scaler_class);
}

// Each N has its own static record, built on the first call and returned unchanged by later ones,
// so all inspectors of one kind share a record.
template <size_t N>
KOT_Editor_Information *hke_mcg_information_of() {
  static KOT_Editor_Information *record = hke_mcg_make_information(k_hke_mcg_kinds[N]);
  return record;
}

// Answers nil alike for a missing list, an index past the end and an empty position. Callers rely
// on this to ask "is there an axis here?" without checking the list first: in a list of length 2,
// index 2 gives nil, not a read past the end.
ZQ_Root *hke_mcg_entry(KOF_Object_Array *list, uint32_t index) {
  return list && index < list->length ? list->elements[index] : nullptr;
}

// Writes both the displayed and the stored state, so the two cannot disagree after a refresh. An
// outlet that yields no button is skipped.
void hke_mcg_show_state(ZQ_Root *control, bool on) {
  if (HK_Button_Behavior *button = HKE_graph_button(control)) {
    button->HK_update_state(on ? 1 : 0);
    button->set_HK_stored_state(on ? 1 : 0);
  }
}

// The order matters: binding pairs each name with the outlet and the action at the same position.
// The closing nil ends the loop there.
const char *const k_hke_mcg_registration_names[] = {
    "autoscale_graph_button", "does_draw_grids_button", "does_draw_frame_button", "does_clip_data_to_frame_button",
    "x_axis_index_pub",       "y_axis_index_pub",       "x_axis_focus_index_pub", "y_axis_focus_index_pub",
    nullptr};

}  // namespace

// Items count from 0 and titles from 1. Item 2 reads "Y Axis #3" when it has an axis and "Y Axis
// #3…" when it is empty, the ellipsis telling the user that choosing it makes one.
std::string HKE_y_axis_item_title(uint32_t item, bool has_axis) {
  return "Y Axis #" + std::to_string(item + 1) + (has_axis ? "" : "\u2026");
}

const char *const *HKE_multiple_coordinate_graph_registration_names() { return k_hke_mcg_registration_names; }

const HKE_Multiple_Coordinate_Graph_Kind *HKE_multiple_coordinate_graph_kind_at(uint32_t index) {
  // Breaks the build if a row is added without raising the count, since the range check below
  // trusts the count and not the table.
  static_assert(sizeof k_hke_mcg_kinds / sizeof k_hke_mcg_kinds[0] == HKE_MULTIPLE_COORDINATE_GRAPH_KIND_COUNT);
  return index < HKE_MULTIPLE_COORDINATE_GRAPH_KIND_COUNT ? &k_hke_mcg_kinds[index] : nullptr;
}

// ---- Class answers ----

KOT_Editor_Information *HKE_MCG::get_KOT_class_editor_information() { return hke_mcg_information_of<0>(); }
KOT_Editor_Information *HKE_Linear_Multiple_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_mcg_information_of<1>();
}
KOT_Editor_Information *HKE_Date_Multiple_Coordinate_Graph_Editor::get_KOT_class_editor_information() {
  return hke_mcg_information_of<2>();
}
const HKE_Multiple_Coordinate_Graph_Kind &HKE_MCG::HKE_graph_kind() { return k_hke_mcg_kinds[0]; }
const HKE_Multiple_Coordinate_Graph_Kind &HKE_Linear_Multiple_Coordinate_Graph_Editor::HKE_graph_kind() {
  return k_hke_mcg_kinds[1];
}
const HKE_Multiple_Coordinate_Graph_Kind &HKE_Date_Multiple_Coordinate_Graph_Editor::HKE_graph_kind() {
  return k_hke_mcg_kinds[2];
}
// The class answer is static and so is not overridden. A subclass with a record of its own must
// override this virtual method too, as the mixed inspector does, or its instances get the general
// record.
KOT_Editor_Information *HKE_MCG::HKE_kind_editor_information() { return get_KOT_class_editor_information(); }

ZQ_Class *HKE_MCG::get_KOT_edited_class() { return HK_Multiple_Coordinate_Graph::KOF_class_record(); }

KOF_String *HKE_MCG::HKE_overview_template_name() {
  static KOF_String *names[sizeof k_hke_mcg_kinds / sizeof k_hke_mcg_kinds[0]] = {};
  const HKE_Multiple_Coordinate_Graph_Kind &kind = HKE_graph_kind();
  const size_t index = size_t(&kind - k_hke_mcg_kinds);
  if (!names[index]) names[index] = KOF_new_string(kind.overview_template);
  return names[index];
}

// ---- Set-up and lifecycle ----

HKE_MCG *HKE_MCG::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  hke_mcg_class_ready = true;
  HKE_Basic_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  // Asked through the virtual method and after the base has initialised, so a subclass's record is
  // the one that stays.
  editor_information = HKE_kind_editor_information();
  set_HKE_default_history_type(k_hke_mcg_history);
  set_HKE_history_type(k_hke_mcg_history);
  set_HKE_redisplay_mode(HKE_REDISPLAY_VIEW_FRAME);
  // All indices start at the first axis. The two grid indices tell which axis counts as the grid's
  // own; the chosen indices are compared with them whenever an axis surrogate is attached.
  x_axis_index = y_axis_index = x_grid_axis_index = y_grid_axis_index = 0;
  return this;
}

HKE_MCG::~HKE_Multiple_Coordinate_Graph_Editor() {
  // The surrogates belong to this inspector. They are passed by address, in contrast to the calls
  // that merely send them messages.
  HKE_release_surrogates({&x_axis_surrogate, &y_axis_surrogate, &x_grid_surrogate, &y_grid_surrogate, &legend_surrogate});
}

void HKE_MCG::HKE_create_surrogates() {
  HKE_Basic_Graphic_Editor::HKE_create_surrogates();  // the edit menu
  // The kind supplies the surrogate class names and layouts, so this method serves every variant
  // that fills the same five pointers. It runs after the base call, which makes the edit menu.
  HKE_create_graph_surrogates(this, HKE_graph_kind(),
                              {&x_axis_surrogate, &x_grid_surrogate, &y_axis_surrogate, &y_grid_surrogate,
                               &legend_surrogate});
}

void HKE_MCG::HKE_bind_controls() {
  HKE_Basic_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // This list, the actions below and the registration names run in parallel and need the same
  // length and order. Position 3, for example, joins "does_clip_data_to_frame_button", its outlet
  // and "HKE_clip_data_changed:". A new control needs an entry at the same place in all three.
  ZQ_Root **outlets[] = {&autoscale_graph_button,  &does_draw_grids_button, &does_draw_frame_button,
                         &does_clip_data_to_frame_button, &x_axis_index_pub, &y_axis_index_pub,
                         &x_axis_focus_index_pub, &y_axis_focus_index_pub};
  const char *const actions[] = {"HKE_autoscale_graph:",     "HKE_draw_grids_changed:",   "HKE_draw_frame_changed:",
                                 "HKE_clip_data_changed:",   "HKE_x_axis_index_changed:", "HKE_y_axis_index_changed:",
                                 "HKE_x_axis_focus_changed:", "HKE_y_axis_focus_changed:"};
  // The loop is bounded by the nil that ends the names, not by the size of the outlet or action
  // lists.
  for (uint32_t i = 0; k_hke_mcg_registration_names[i]; ++i)
    control_registry->KOI_register_component_length_outlet_action(
        k_hke_mcg_registration_names[i], uint32_t(std::strlen(k_hke_mcg_registration_names[i])), outlets[i],
        KOF_selector_from_name(actions[i]));
}

void HKE_MCG::HKE_configure_controls() {
  HKE_Basic_Graphic_Editor::HKE_configure_controls();
  // Surrogates follow the base here and in the two methods below; detaching and releasing go in
  // the reverse order.
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_configure_controls);
}

void HKE_MCG::HKE_clear_host_view() {
  HKE_Basic_Graphic_Editor::HKE_clear_host_view();
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_clear_host_view);
}

void HKE_MCG::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Basic_Graphic_Editor::HKE_collect_key_views(list);
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::HKE_collect_key_views, list);
}

void HKE_MCG::KOT_detach_from_graphic() {
  // Surrogates let go first, while the base still holds the graphic and its parts; the base drops
  // its own hold last.
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::KOT_detach_from_graphic);
  HKE_Basic_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_MCG::KOT_release_edit_part() {
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::KOT_release_edit_part);
  HKE_Basic_Graphic_Editor::KOT_release_edit_part();
}

ZQ_Root *HKE_MCG::KOT_editor_for_registration_name(KOF_String *name) {
  // The inspector's own names win over those of its surrogates, which are searched only when the
  // base finds nothing.
  if (ZQ_Root *found = HKE_Basic_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  return HKE_surrogate_editor_for_registration_name(graph_surrogates(), name);
}

void HKE_MCG::HKE_update_controls() {
  HKE_Basic_Graphic_Editor::HKE_update_controls();
  // The y focus pop-up stands for the whole metrics page: if it is not in the tab host, that page
  // is not showing and its axis and grid surrogates are left alone. The legend is refreshed
  // outside this test because it sits on another tab.
  if (tab_host && y_axis_focus_index_pub && tab_host->HKE_is_control_in_host(y_axis_focus_index_pub)) {
    for (ZQ_Root *outlet : {x_axis_focus_index_pub, y_axis_focus_index_pub})
      if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet)) popup->set_HK_popup_option(0);
    for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate, x_grid_surrogate, y_grid_surrogate})
      if (surrogate) surrogate->HKE_update_controls();
  }
  if (legend_surrogate) legend_surrogate->HKE_update_controls();
}

void HKE_MCG::HKE_build_tabs() {
  const HKE_Multiple_Coordinate_Graph_Kind &kind = HKE_graph_kind();
  editor_information = HKE_kind_editor_information();
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // Without a user facility the host is given a nil loader, and the tabs are still declared.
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
  for (const auto &tab : tabs) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(tab.title));
    tab_host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab.action));
  }
  // Adds one template, either as a page or as a tab. The layout name and title are held only for
  // the length of the call, so each use makes and releases its own strings.
  auto add = [&](bool page, const std::string &layout_name, uint32_t group, const char *title, const char *fill) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(layout_name.c_str()));
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    if (page)
      tab_host->HKE_add_page_template_group_title_selector(layout.get(), group, text.get(), KOF_selector_from_name(fill));
    else
      tab_host->HKE_add_tab_template_group_title_selector(layout.get(), group, text.get(), KOF_selector_from_name(fill));
  };
  add(false, kind.metrics_template, HKE_TAB_GROUP_MAIN, "Metrics", "HKE_show_main_template_tab");
  add(false, "HKAE_Graph_Editor_Legend", HKE_TAB_GROUP_MAIN, "Legend", "HKE_show_legend_tab");
  // Only kinds with a list, even an empty one, get the prototype and help pages; the general kind
  // stops after "Metrics" and "Legend".
  if (kind.extra_pages) {
    const std::string prototypes = std::string(kind.metrics_template) + "_Prototypes";
    add(true, prototypes, HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab");
    // Each suffix is appended to the prototypes name. For the linear kind, "_Animated" gives a
    // layout ending in "_Prototypes_Animated", titled "Animated" and placed in the animated group;
    // any other suffix would go to the typical group.
    for (uint32_t i = 0; kind.extra_pages[i]; ++i)
      add(true, prototypes + kind.extra_pages[i],
          std::strcmp(kind.extra_pages[i], "_Animated") ? HKE_TAB_GROUP_TYPICAL : HKE_TAB_GROUP_ANIMATED,
          kind.extra_pages[i] + 1, "HKE_show_prototypes_tab");
    add(true, "HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab");
  }
  // Comes after all tabs and templates have been added. The edit menu and the surrogates are then
  // given the same host, so they work with the finished tabs.
  tab_host->HKE_install_tabs();
  if (edit_menu) edit_menu->set_HKE_tab_host(tab_host);
  HKE_send_to_surrogates(graph_surrogates(), &HKE_Editor_Surrogate::set_HKE_tab_host, tab_host);
}

uint8_t HKE_MCG::KOT_handle_kind_change(ZQ_Root *sender) {
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part);
  // The flag lets this branch run once per kind change. Selecting tab 0 may lead back here, and
  // the second pass then goes to the base instead of selecting again. It is cleared once a graph
  // tab has opened its editor.
  if (edit && edit->get_KOT_inspector_page() == HKE_GRAPH_MAIN_PAGE_ALTERNATE && kind_change_in_progress != 1) {
    kind_change_in_progress = 1;
    KOT_select_tab_at_index(0);
    return 1;
  }
  return HKE_Basic_Graphic_Editor::KOT_handle_kind_change(sender);
}

void HKE_MCG::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Basic_Graphic_Editor::KOT_attach_to_graphic(object);
  // The legend surrogate works on the whole graph, not on a chosen axis, so it is attached once
  // per graphic here, while the axis and grid surrogates are attached again before every refresh.
  if (auto *legend = dynamic_cast<HKE_Graph_Legend_Editor_Surrogate *>(legend_surrogate))
    if (auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object())) legend->HKE_attach_graph_editor(graph, this);
}

void HKE_MCG::KOT_will_update_controls() {
  HKE_Basic_Graphic_Editor::KOT_will_update_controls();
  // Must precede attaching, which uses the indices to look up axes and coordinates. The graph may
  // have changed since the last refresh, so an index that was good then may now be stale.
  HKE_validate_axis_indices();
  HKE_attach_surrogates();
}

KOF_Object_Array *HKE_MCG::HKE_x_axes() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  return graph ? graph->get_HK_x_axes() : nullptr;
}

KOF_Object_Array *HKE_MCG::HKE_y_axes() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  return graph ? graph->get_HK_y_axes() : nullptr;
}

ZQ_Root *HKE_MCG::HKE_subcoordinate_at(uint32_t index) {
  // Coordinates belong to the drawing part, not to the graph object, but are looked up with the
  // same index as the axes.
  auto *draw = dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(draw_part);
  return hke_mcg_entry(draw ? draw->get_HK_subcoordinates() : nullptr, index);
}

void HKE_MCG::HKE_validate_axis_indices() {
  x_axis_index = HKE_validated_axis_index(HKE_x_axes(), x_axis_index);
  y_axis_index = HKE_validated_axis_index(HKE_y_axes(), y_axis_index);
}

void HKE_MCG::HKE_attach_surrogates() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  if (!graph) return;
  // Treats x and y alike by listing both sides first. There is one grid per direction however many
  // axes there are, so the axis varies with the chosen index and the grid does not.
  const struct {
    HKE_Editor_Surrogate *axis_surrogate, *grid_surrogate;
    ZQ_Root *axis;
    KOT_Graphic_Master *grid;
    uint32_t index, grid_index;
  } sides[] = {
      {x_axis_surrogate, x_grid_surrogate, hke_mcg_entry(HKE_x_axes(), x_axis_index), graph->get_HK_x_grid(),
       x_axis_index, x_grid_axis_index},
      {y_axis_surrogate, y_grid_surrogate, hke_mcg_entry(HKE_y_axes(), y_axis_index), graph->get_HK_y_grid(),
       y_axis_index, y_grid_axis_index},
  };
  for (const auto &side : sides) {
    ZQ_Root *coordinate = HKE_subcoordinate_at(side.index);
    if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(side.axis_surrogate)) {
      // With chosen index 1 and grid index 0 the axis is marked as not the grid's own; with both 0
      // it is. The mark is set before attaching, so the surrogate already has it when it receives
      // the grid.
      axis->set_HKE_is_grid_axis(side.index == side.grid_index);
      axis->HKE_attach_axis_grid_coordinate_editor(side.axis, side.grid, coordinate, this);
    }
    if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(side.grid_surrogate))
      grid->HKE_attach_grid_coordinate_editor(side.grid, coordinate, this);
  }
}

// ---- Tabs ----

void HKE_MCG::HKE_show_main_template_tab() {
  HKE_show_graphic_tab();
  HKE_update_autoscale_button();
  HKE_update_frame_button();
  HKE_update_clip_button();
  HKE_update_x_axis_index_popup();
  HKE_update_y_axis_index_popup();
  HKE_update_x_axis_focus_popup();
  HKE_update_y_axis_focus_popup();
  // Runs after the pop-ups, and uses the attachments made before the refresh. The general kind
  // names no surrogate classes, hence the nil test.
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate, x_grid_surrogate, y_grid_surrogate})
    if (surrogate) surrogate->KOT_update_controls();
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) edit->KOT_reset_inspector_page();
}

void HKE_MCG::HKE_show_legend_tab() {
  if (legend_surrogate) legend_surrogate->KOT_update_controls();
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) edit->KOT_reset_inspector_page();
}

uint8_t HKE_MCG::HKE_show_graph_tab_sender(uint32_t slot, ZQ_Root *sender) {
  // A handled kind change has already moved to the first tab, so opening the requested editor as
  // well would undo that move.
  if (KOT_handle_kind_change(sender)) return 0;
  if (!editor_information) return 0;
  ZQ_Class *cls = nullptr;
  // The editor class comes from the kind's information record, which is how linear, date and mixed
  // graphs open different auto scaler editors from the same tab.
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
  if (!editor) return 0;
  editor->KOT_show_for_object_sender(edited_object, current_tab);
  // Reached only when an editor was really shown; the early returns leave the flag as it was.
  kind_change_in_progress = 0;
  return 1;
}

void HKE_MCG::HKE_show_titles_and_labels_tab(ZQ_Root *sender) { HKE_show_graph_tab_sender(HKE_GRAPH_SLOT_TITLES, sender); }
void HKE_MCG::HKE_show_label_map_tab(ZQ_Root *sender) { HKE_show_graph_tab_sender(HKE_GRAPH_SLOT_LABEL_MAP, sender); }
void HKE_MCG::HKE_show_auto_scaler_tab(ZQ_Root *sender) {
  HKE_show_graph_tab_sender(HKE_GRAPH_SLOT_AUTO_SCALER, sender);
}
void HKE_MCG::HKE_show_graphics_tab(ZQ_Root *sender) { HKE_show_graph_tab_sender(HKE_GRAPH_SLOT_GRAPHICS, sender); }

// ---- Refreshes ----

void HKE_MCG::HKE_update_autoscale_button() {
  HK_Control_Qualifier *button = HKE_graph_behavior(autoscale_graph_button);
  if (!button) return;
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  // Autoscaling needs data to measure, so the button is off when there is no template or no data
  // bounds.
  button->set_HK_control_enabled(graph_template && graph_template->HK_has_data_bounds() ? 1 : 0);
}

void HKE_MCG::HKE_update_frame_button() {
  // Any stroke mode other than 0 counts as a drawn frame.
  if (does_draw_frame_button && attributes) hke_mcg_show_state(does_draw_frame_button, attributes->get_HK_stroke_mode() != 0);
}

void HKE_MCG::HKE_update_clip_button() {
  auto *draw = dynamic_cast<HK_Graph_Draw *>(draw_part);
  if (does_clip_data_to_frame_button && draw)
    hke_mcg_show_state(does_clip_data_to_frame_button,
                       draw->get_HK_clips_data_background() && draw->get_HK_clips_data_foreground());
}

void HKE_MCG::HKE_update_x_axis_index_popup() {
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(x_axis_index_pub)) popup->HK_select_item_at_index(x_axis_index);
}

void HKE_MCG::HKE_update_y_axis_index_popup() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(y_axis_index_pub);
  if (!popup) return;
  KOF_Object_Array *axes = HKE_y_axes();
  // The pop-up does not tell its item count here; the first nil item ends the loop.
  for (uint32_t item = 0;; ++item) {
    HK_Control_Item *entry = popup->HK_item_at_index(item);
    if (!entry) break;
    // Empty positions stay enabled, unlike in the focus pop-ups, because choosing one is how a y
    // axis is made.
    entry->set_HK_qualifier_enabled(1);
    // An item without a title gets an empty one first, since the text is set in place on the
    // existing string.
    if (!entry->title) entry->title = (new KOF_Widestring)->KOF_init_from_utf8("");
    entry->title->KOF_set_from_utf8(HKE_y_axis_item_title(item, hke_mcg_entry(axes, item) != nullptr));
  }
  popup->HK_select_item_at_index(y_axis_index);
}

namespace {

void hke_mcg_update_focus_popup(ZQ_Root *outlet, KOF_Object_Array *axes, uint32_t selected) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet);
  if (!popup) return;
  for (uint32_t item = 0;; ++item) {
    HK_Control_Item *entry = popup->HK_item_at_index(item);
    if (!entry) break;
    // Only positions that hold an axis can take the focus, so items for empty positions are
    // disabled.
    entry->set_HK_qualifier_enabled(hke_mcg_entry(axes, item) ? 1 : 0);
  }
  popup->HK_select_item_at_index(selected);
}

// The focus is the coordinate index of the data foreground layer, or 0 when there is no such
// layer. One index serves both directions: after focusing y axis 2, a refresh selects item 2 in
// the x focus pop-up as well.
uint32_t hke_mcg_focus_index(ZQ_Root *graph_object) {
  auto *graph = dynamic_cast<HK_Graph *>(graph_object);
  KOT_Graphic_Master *layer = graph ? graph->get_HK_data_foreground_layer() : nullptr;
  auto *draw = layer ? dynamic_cast<HK_Layer_Draw *>(layer->draw_part) : nullptr;
  return draw ? uint32_t(draw->get_HK_current_subcoordinate_index()) : 0;
}

}  // namespace

void HKE_MCG::HKE_update_x_axis_focus_popup() {
  hke_mcg_update_focus_popup(x_axis_focus_index_pub, HKE_x_axes(), hke_mcg_focus_index(get_KOT_edited_object()));
}

void HKE_MCG::HKE_update_y_axis_focus_popup() {
  hke_mcg_update_focus_popup(y_axis_focus_index_pub, HKE_y_axes(), hke_mcg_focus_index(get_KOT_edited_object()));
}

// ---- Actions ----

void HKE_MCG::HKE_autoscale_graph(ZQ_Root *) {
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  if (!graph_template) return;
  // The history entry is named before the change begins, and only once a template is known to
  // exist, so an action that cannot run leaves no entry.
  set_history(history_type, "Autoscale");
  HKE_begin_change();
  graph_template->HK_autoscale();
  HKE_end_change();
  // Autoscaling can alter the axes shown on this page, so everything is read again once the change
  // is closed.
  KOT_update_controls();
}

void HKE_MCG::HKE_draw_grids_changed(ZQ_Root *sender) {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  if (!graph) return;
  // With no sender the action reads its own button, so code can call it directly as well as the
  // control.
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_draw_grids_button);
  set_history(history_type, "Does Draw Grid");
  HKE_begin_change();
  // Held while the grids are written and their controls refreshed, so that control updates are not
  // taken for further edits. The two calls must stay paired, with no return between them.
  set_HKE_changes_suppressed(1);
  for (KOT_Graphic_Master *grid : {graph->get_HK_x_grid(), graph->get_HK_y_grid()})
    if (auto *lines = grid ? dynamic_cast<HK_Grid_Draw *>(grid->draw_part) : nullptr) {
      // One button governs both major and minor lines of both grids; a direction without a grid is
      // skipped.
      lines->set_HK_draws_major_lines(state);
      lines->set_HK_draws_minor_lines(state);
    }
  for (HKE_Editor_Surrogate *surrogate : {x_grid_surrogate, y_grid_surrogate})
    if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(surrogate)) {
      grid->HKE_update_grid_lines_controls();
      grid->HKE_update_subgrid_lines_controls();
    }
  set_HKE_changes_suppressed(0);
  HKE_end_change();
}

void HKE_MCG::HKE_draw_frame_changed(ZQ_Root *sender) {
  if (!attributes) return;
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_draw_frame_button);
  set_history(history_type, "Does Draw Frame");
  HKE_begin_change();
  // Off writes 0 and on writes one fixed mode; the mode the frame had before is not remembered.
  attributes->set_HK_stroke_mode(state ? HKE_GRAPH_FRAME_STROKE_MODE : 0);
  HKE_end_change();
}

void HKE_MCG::HKE_clip_data_changed(ZQ_Root *sender) {
  auto *draw = dynamic_cast<HK_Graph_Draw *>(draw_part);
  if (!draw) return;
  const uint8_t state = HKE_graph_button_state(sender ? sender : does_clip_data_to_frame_button);
  set_history(history_type, "Does Clip Data To Frame");
  HKE_begin_change();
  // Both layers get the same state, which keeps the button's "both clip" test in step with what
  // was just chosen.
  draw->set_HK_clips_data_background(state);
  draw->set_HK_clips_data_foreground(state);
  HKE_end_change();
}

void HKE_MCG::HKE_x_axis_index_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : x_axis_index_pub);
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  if (!popup || !graph) return;
  // Unlike on the y side, choosing an x position never makes an axis; an empty position simply
  // attaches the surrogate to nil.
  x_axis_index = popup->get_HK_selected_index();
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(x_axis_surrogate)) {
    axis->set_HKE_is_grid_axis(x_axis_index == x_grid_axis_index);
    axis->HKE_attach_axis_grid_coordinate_editor(hke_mcg_entry(HKE_x_axes(), x_axis_index), graph->get_HK_x_grid(),
                                                 HKE_subcoordinate_at(x_axis_index), this);
    axis->KOT_update_controls();
  }
}

void HKE_MCG::HKE_y_axis_index_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : y_axis_index_pub);
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  if (!popup || !graph) return;
  y_axis_index = popup->get_HK_selected_index();
  ZQ_Root *axis = hke_mcg_entry(HKE_y_axes(), y_axis_index);
  // Noted before the template runs, because the axis pointer is looked up again afterwards and
  // would no longer show that the position was empty.
  const bool creates = axis == nullptr;
  if (creates) {
    auto *graph_template = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->get_HK_graph_template());
    if (!graph_template) return;
    set_history(history_type, "Y Axis Creation");
    HKE_begin_change();
    // With two y axes, choosing the fourth item gives index 3, which has no entry, so a linear
    // axis with number labels and a linear autoscaler is set up at position 3. No grid class is
    // passed.
    graph_template->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
        y_axis_index, HK_Y_Axis::KOF_class_record(), nullptr, HK_Number_Tick_Label_Formatter::KOF_class_record(),
        HK_Linear_Axis_Autoscaler::KOF_class_record(), k_hke_mcg_linear_scale);
    // The axis is read back from the graph's list only after the template is applied; the
    // surrogate needs this new object, not the nil found earlier.
    graph_template->HK_apply_template();
    axis = hke_mcg_entry(HKE_y_axes(), y_axis_index);
  }
  if (auto *axis_surrogate = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(y_axis_surrogate)) {
    axis_surrogate->set_HKE_is_grid_axis(y_axis_index == y_grid_axis_index);
    axis_surrogate->HKE_attach_axis_grid_coordinate_editor(axis, graph->get_HK_y_grid(),
                                                           HKE_subcoordinate_at(y_axis_index), this);
    axis_surrogate->KOT_update_controls();
  }
  if (creates) {
    // The change stays open until the surrogate has been attached to the new axis. The pop-ups
    // follow, since the position now counts as filled: its title loses the ellipsis and its focus
    // item becomes selectable.
    HKE_end_change();
    HKE_update_y_axis_focus_popup();
    HKE_update_y_axis_index_popup();
  }
}

void HKE_MCG::focus_changed(ZQ_Root *sender, bool x_axis) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  auto *edit = dynamic_cast<HK_Graph_Edit *>(edit_part);
  if (!popup || !graph) return;
  // A focused data layer stays focused: its focus is dropped while the
  // coordinate changes and given back afterwards (focus mode 3, the data
  // foreground), so the axes of the new coordinate show it.
  const bool focused = edit && edit->get_HK_focused_layer();
  const uint32_t index = popup->get_HK_selected_index();
  set_history(history_type, x_axis ? "X Axis Focus" : "Y Axis Focus");
  HKE_begin_change();
  if (focused) edit->set_HK_focus_mode(0);
  // Nil when the drawing part has no coordinate at this index; the layers and the readout then
  // receive nil too.
  auto *coordinate = dynamic_cast<HK_Coordinate_Mapping *>(HKE_subcoordinate_at(index));
  // Foreground and background move together, so that data in both layers is mapped through the
  // same coordinate. The index stored on the foreground is the one the focus pop-ups read back.
  for (KOT_Graphic_Master *layer : {graph->get_HK_data_foreground_layer(), graph->get_HK_data_background_layer()})
    if (auto *draw = layer ? dynamic_cast<HK_Layer_Draw *>(layer->draw_part) : nullptr) {
      draw->set_HK_current_subcoordinate_index(index);
      draw->set_HK_coordinate_mapping(coordinate);
    }
  if (focused) edit->set_HK_focus_mode(3);
  // The position readout must follow the same mapping, or it would report positions in the
  // previous coordinate's units. Without an edit part there is no readout to set.
  if (HK_Position_Readout *readout = edit ? edit->get_HK_unit_scale() : nullptr) readout->set_HK_readout_mapping(coordinate);
  // Only the surrogate of the direction that was used has its snap grid refreshed.
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(x_axis ? x_axis_surrogate : y_axis_surrogate))
    axis->HKE_update_snap_grid();
  HKE_end_change();
}

void HKE_MCG::HKE_x_axis_focus_changed(ZQ_Root *sender) { focus_changed(sender ? sender : x_axis_focus_index_pub, true); }
void HKE_MCG::HKE_y_axis_focus_changed(ZQ_Root *sender) {
  focus_changed(sender ? sender : y_axis_focus_index_pub, false);
}

extern "C" void HKE_multiple_coordinate_graph_editor_class_setup(int32_t mode) {
  // The mode is tested first, so a call with another mode does not use up the one-time flag.
  if (mode != 1 || hke_mcg_class_ready.exchange(true)) return;
  // Called for its effect alone: the first call builds the general kind's shared record. The
  // linear and date records are still made when first asked for.
  HKE_Multiple_Coordinate_Graph_Editor::get_KOT_class_editor_information();
}
