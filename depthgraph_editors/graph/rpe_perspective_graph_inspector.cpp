/*
 * Connects the controls of the perspective graph inspector to the graph's draw, source, edit and
 * template parts, and to the six bounding planes through three plane makers, one per plane pair.
 * The update methods read the graph and write the controls. The actions read a control, check it,
 * change the graph between a begin and an end of change, and most then show the stored result
 * again. Planes are addressed throughout by a kind from 0 to 5: the minimum planes come first, the
 * maximum planes follow in the same order. The makers must exist before the tabs are built, and
 * they are attached after the base has its graphic and detached before it lets go.
 */
#include "depthgraph_editors/graph/rpe_perspective_graph_inspector.h"

#include "depthgraph_editors/graph/rpe_plane_maker.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "editors/framework/hke_editor_information.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/axes/hk_axis.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/documents/kot_user_facility.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(RPE_Perspective_Graph_Inspector, HKE_Single_Coordinate_Graph_Editor, {}, {})

namespace {

// The same bundle name goes into the editor record and to the loader the tab host takes its
// layouts from, so both look in one place.
constexpr const char *k_rpe_bundle = "Quorvel_RPE";
// A full turn in radians, the upper end of the angle steppers' range.
constexpr double k_rpe_two_pi = 6.283185307179586;
// One degree in radians, used both as the stepper increment and to convert the text fields: 90
// typed in a field becomes 90 * 0.0174533 = 1.570796 radians.
constexpr double k_rpe_degree = 0.017453292519943295;
// The angle quantity and its degree unit the angle steppers show.
constexpr uint32_t k_rpe_angle_quantity = 201;
constexpr uint32_t k_rpe_degree_unit = 8;

// An angle in radians as the degrees a field shows, to a millionth of a
// degree so that a whole degree reads as one.
double rpe_pgi_degrees(double radians) { return std::round(radians / k_rpe_degree * 1e6) / 1e6; }

// The control event kind that ends a drag. drag_step compares against it to know when the
// selection may be shown again.
constexpr uint32_t k_rpe_last_drag_event = 6;

// Builds the record naming this inspector first and then the editors listed with it. The array
// size and the count passed on below are both written as 13, so a name added or removed means
// changing both.
KOT_Editor_Information *rpe_pgi_make_information() {
  const char *const names[13] = {"RPE_Perspective_Graph_Inspector",
                                 "HKE_Overview_Editor",
                                 "HKE_Graph_Fetch_Editor",
                                 "HKE_Graphic_Network_Editor",
                                 "HKE_Expert_Editor",
                                 "HKE_Parser_Editor",
                                 "HKE_Graphic_History_Editor",
                                 "HKE_Dictionary_Editor",
                                 "HKE_Effects_Editor",
                                 "HKE_Single_Coordinate_Graph_Graphic_Editor",
                                 "HKE_Single_Coordinate_Graph_Label_Editor",
                                 "HKE_Single_Coordinate_Graph_Label_Map_Editor",
                                 "HKE_Single_Coordinate_Graph_Auto_Scaler_Editor"};
  return HKE_new_editor_information(names, 13, k_rpe_bundle, KOT_EDITOR_LAYOUT_GRAPH);
}

// The tick increment of one axis of a plane graph (0 without the plane).
double rpe_pgi_increment(KOT_Graphic_Master *plane, bool vertical) {
  // A vertical request takes the plane's y axis, any other its x axis. A plane that is not a
  // single coordinate graph, an axis that is missing or an axis without a source gives 0, so
  // callers can show the result without checks of their own.
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(plane);
  KOT_Graphic_Master *axis = graph ? (vertical ? graph->get_HK_y_axis() : graph->get_HK_x_axis()) : nullptr;
  HK_Axis_Source *source = axis ? HK_axis_source_of(axis) : nullptr;
  return source ? source->get_HK_tick_increment() : 0;
}

// Answers 1 only for a plane that exists, has a draw part and is set to draw. A missing plane and
// a hidden one therefore look the same to the buttons and the focus pop-up.
uint8_t rpe_pgi_plane_draws(KOT_Graphic_Master *plane) {
  return plane && plane->draw_part && plane->draw_part->get_KOT_does_draw() ? 1 : 0;
}

}  // namespace

// ---- Class answers ----

KOT_Editor_Information *RPE_Perspective_Graph_Inspector::get_KOT_class_editor_information() {
  // Made on the first call and kept for the life of the program, so later calls return the same
  // record. Class setup in mode 1 makes that first call early.
  static KOT_Editor_Information *record = rpe_pgi_make_information();
  return record;
}

// Releases the facility's editors of this class for the graph and then the plane editors opened
// from the plane tabs. Those are editors of the plane graphics, not of the graph, so the first
// call alone does not ask for them by plane.
void RPE_Perspective_Graph_Inspector::KOT_release_editors_of_facility(ZQ_Root *graphic, ZQ_Root *facility) {
  KOT_release_editors_of_editor_record(KOF_class_record(), graphic, facility);
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(graphic);
  auto *users = dynamic_cast<KOT_User_Facility *>(facility);
  // The second argument is the length of the name, 41 characters. It has to change together with
  // the string.
  ZQ_Class *plane_editor = KOT_editor_class_named("HKE_Linear_Single_Coordinate_Graph_Editor", 41);
  if (!graph || !users || !plane_editor) return;
  static const uint32_t k_release_order[RP_PLANE_COUNT] = {RP_PLANE_XY_MINIMUM, RP_PLANE_XZ_MINIMUM,
                                                           RP_PLANE_YZ_MINIMUM, RP_PLANE_XY_MAXIMUM,
                                                           RP_PLANE_XZ_MAXIMUM, RP_PLANE_YZ_MAXIMUM};
  // A plane that was never made has no editor to release and is skipped.
  for (uint32_t kind : k_release_order)
    if (KOT_Graphic_Master *plane = graph->RP_plane_of_kind(kind))
      users->KOT_release_editors_of_class_graphic(plane_editor, plane);
}

ZQ_Class *RPE_Perspective_Graph_Inspector::get_KOT_edited_class() { return RP_Perspective_Graph::KOF_class_record(); }

// The name string is created once and shared by every inspector. Callers get the same object each
// time, so it must not be released by them.
KOF_String *RPE_Perspective_Graph_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPA_Linear_Single_Coordinate_Graph_Overview");
  return name;
}

// ---- Set-up and lifecycle ----

RPE_Perspective_Graph_Inspector *RPE_Perspective_Graph_Inspector::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                                    uint32_t index) {
  get_KOT_class_editor_information();
  HKE_Single_Coordinate_Graph_Editor::KOT_init_with_user_facility_index(facility, index);
  // Synchronising starts switched on. The flag lives here, and the makers hold copies of it that
  // have to be kept equal to it.
  synch_flag = 1;
  return this;
}

// Gives up the three makers that HKE_create_surrogates stored. The axis and grid surrogates made
// there are not released here.
RPE_Perspective_Graph_Inspector::~RPE_Perspective_Graph_Inspector() {
  ZQ_RELEASE(xy_plane_maker);
  ZQ_RELEASE(xz_plane_maker);
  ZQ_RELEASE(yz_plane_maker);
}

// Nil when nothing is being edited or when the edited object is some other kind of graphic. Every
// caller has to allow for nil.
RP_Perspective_Graph *RPE_Perspective_Graph_Inspector::perspective_graph() {
  return dynamic_cast<RP_Perspective_Graph *>(get_KOT_edited_object());
}

// A minimum plane and the maximum plane facing it differ by 3 in kind and share one maker. Kind 4,
// the X-Z maximum plane, gives 4 % 3 = 1, the kind of the X-Z minimum plane, and so the X-Z maker.
RPE_Plane_Maker *RPE_Perspective_Graph_Inspector::maker_of_kind(uint32_t kind) {
  switch (kind % 3) {
    case RP_PLANE_YZ_MINIMUM: return yz_plane_maker;
    case RP_PLANE_XZ_MINIMUM: return xz_plane_maker;
    default: return xy_plane_maker;
  }
}

// Makes the three plane makers and the surrogates for the x and y axes and their grids. Each slot
// is released before it is filled, so a second run replaces the old surrogates instead of leaking
// them.
void RPE_Perspective_Graph_Inspector::HKE_create_surrogates() {
  // This names HKE_Basic_Graphic_Editor and not the direct base, so the direct base's own override
  // is bypassed, and the axis and grid surrogates have to be made here.
  HKE_Basic_Graphic_Editor::HKE_create_surrogates();
  RPE_Plane_Maker **slots[3] = {&xy_plane_maker, &xz_plane_maker, &yz_plane_maker};
  // Rows follow the order of the slots above, with the minimum kind first and the maximum kind
  // second. Swapping a row or a column would make a maker build the wrong plane.
  const uint32_t kinds[3][2] = {{RP_PLANE_XY_MINIMUM, RP_PLANE_XY_MAXIMUM},
                                {RP_PLANE_XZ_MINIMUM, RP_PLANE_XZ_MAXIMUM},
                                {RP_PLANE_YZ_MINIMUM, RP_PLANE_YZ_MAXIMUM}};
  for (int i = 0; i < 3; ++i) {
    ZQ_RELEASE(*slots[i]);
    *slots[i] = static_cast<RPE_Plane_Maker *>(
        HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(RPE_Plane_Maker::KOF_class_record(), this, 0));
    (*slots[i])->RPE_set_minimum_kind(kinds[i][0]);
    (*slots[i])->RPE_set_maximum_kind(kinds[i][1]);
    (*slots[i])->RPE_set_synch_flag(synch_flag);
  }
  // Fills one slot and tells the new surrogate which axis it serves. A surrogate is either an axis
  // or a grid editor, so at most one of the two casts is expected to match, and the axis index is
  // set through that type.
  auto make = [&](HKE_Editor_Surrogate **slot, ZQ_Class *cls, uint32_t index, uint32_t axis_index) {
    ZQ_RELEASE(*slot);
    *slot = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(cls, this, index);
    if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(*slot)) axis->set_HKE_axis_index(axis_index);
    if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(*slot)) grid->set_HKE_axis_index(axis_index);
  };
  // The surrogate index, 0 or 1, separates the x and y instances of the same class. The axis index
  // then says which axis each of them edits.
  make(&x_axis_surrogate, HKE_Linear_Axis_Main_Editor_Surrogate::KOF_class_record(), 0, HKE_AXIS_X);
  make(&y_axis_surrogate, HKE_Linear_Axis_Main_Editor_Surrogate::KOF_class_record(), 1, HKE_AXIS_Y);
  make(&x_grid_surrogate, HKE_Linear_Axis_Grid_Editor_Surrogate::KOF_class_record(), 0, HKE_AXIS_X);
  make(&y_grid_surrogate, HKE_Linear_Axis_Grid_Editor_Surrogate::KOF_class_record(), 1, HKE_AXIS_Y);
}

// Registers each outlet under the name its control has in the layouts, together with the action it
// sends. The base registers its own controls first. Without a registry nothing more can be bound.
void RPE_Perspective_Graph_Inspector::HKE_bind_controls() {
  HKE_Single_Coordinate_Graph_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // A kind of -1 means that the control carries no plane kind. The other values are plane kinds,
  // which are 0 or more, so the sign alone tells the two sorts apart.
  struct Binding {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
    int32_t kind;
  };
  // The nine metrics fields and the apply button share one action, because the limits and
  // increments are checked and applied as one set. The dial, stepper and field of an angle
  // likewise share an action, which finds out from the sender which of them was used.
  const Binding bindings[] = {
      {"perspective_slider", &perspective_slider, "RPE_perspective_action:", -1},
      {"perspective_text_field", &perspective_text_field, "RPE_perspective_action:", -1},
      {"x_minimum_text_field", &x_minimum_text_field, "RPE_metrics_action:", -1},
      {"y_minimum_text_field", &y_minimum_text_field, "RPE_metrics_action:", -1},
      {"z_minimum_text_field", &z_minimum_text_field, "RPE_metrics_action:", -1},
      {"x_maximum_text_field", &x_maximum_text_field, "RPE_metrics_action:", -1},
      {"y_maximum_text_field", &y_maximum_text_field, "RPE_metrics_action:", -1},
      {"z_maximum_text_field", &z_maximum_text_field, "RPE_metrics_action:", -1},
      {"x_increment_text_field", &x_increment_text_field, "RPE_metrics_action:", -1},
      {"y_increment_text_field", &y_increment_text_field, "RPE_metrics_action:", -1},
      {"z_increment_text_field", &z_increment_text_field, "RPE_metrics_action:", -1},
      {"apply_all_metrics_button", &apply_all_metrics_button, "RPE_metrics_action:", -1},
      {"does_synch_subplane_quantity_type_button", &synch_quantity_type_button, "RPE_synch_quantity_type_action:", -1},
      {"yaw_angle_dial", &yaw_dial, "RPE_yaw_action:", -1},
      {"yaw_angle_stepper", &yaw_stepper, "RPE_yaw_action:", -1},
      {"yaw_angle_text_field", &yaw_text_field, "RPE_yaw_action:", -1},
      {"pitch_angle_dial", &pitch_dial, "RPE_pitch_action:", -1},
      {"pitch_angle_stepper", &pitch_stepper, "RPE_pitch_action:", -1},
      {"pitch_angle_text_field", &pitch_text_field, "RPE_pitch_action:", -1},
      {"roll_angle_dial", &roll_dial, "RPE_roll_action:", -1},
      {"roll_angle_stepper", &roll_stepper, "RPE_roll_action:", -1},
      {"roll_angle_text_field", &roll_text_field, "RPE_roll_action:", -1},
      {"focus_component_index_pub", &focus_component_popup, "RPE_focus_component_action:", -1},
      {"xy1_graph_state_button", &xy_minimum_button, "RPE_plane_state_action:", RP_PLANE_XY_MINIMUM},
      {"xz1_graph_state_button", &xz_minimum_button, "RPE_plane_state_action:", RP_PLANE_XZ_MINIMUM},
      {"yz1_graph_state_button", &yz_minimum_button, "RPE_plane_state_action:", RP_PLANE_YZ_MINIMUM},
      {"xy2_graph_state_button", &xy_maximum_button, "RPE_plane_state_action:", RP_PLANE_XY_MAXIMUM},
      {"xz2_graph_state_button", &xz_maximum_button, "RPE_plane_state_action:", RP_PLANE_XZ_MAXIMUM},
      {"yz2_graph_state_button", &yz_maximum_button, "RPE_plane_state_action:", RP_PLANE_YZ_MAXIMUM},
      {"projection_graph_state_button", &projection_graph_button, "RPE_projection_state_action:", -1},
      {"text_normalize_type_button", &text_normalize_button, "RPE_text_normalize_action:", -1},
  };
  for (const Binding &b : bindings) {
    const uint32_t length = uint32_t(std::strlen(b.name));
    // The six plane buttons share a single action, so they are registered with their plane kind.
    // RPE_plane_state_action later reads the button's tag as that kind to choose the plane.
    if (b.kind < 0)
      control_registry->KOI_register_component_length_outlet_action(b.name, length, b.outlet,
                                                                    KOF_selector_from_name(b.action));
    else
      control_registry->KOI_register_component_length_outlet_action_kind(b.name, length, b.outlet,
                                                                         KOF_selector_from_name(b.action), b.kind);
  }
}

void RPE_Perspective_Graph_Inspector::HKE_configure_controls() {
  HKE_Single_Coordinate_Graph_Editor::HKE_configure_controls();
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (maker) maker->HKE_configure_controls();
}

// Fills the tab host in a fixed order: the template bundle, then the tabs, then the tab and page
// layouts, and only then the installation. Without a tab host only the editor record is set.
void RPE_Perspective_Graph_Inspector::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(k_rpe_bundle));
  // The bundle is set before any layout is named, since the layout names added below are looked up
  // by name. Without a user facility the host gets a nil loader.
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  const char *const tabs[][2] = {
      {"3D Perspective Graph", "KOT_show_main_tab:"},
      {"X-Y Minimum Plane", "RPE_show_xy_minimum_plane_tab:"},
      {"X-Z Minimum Plane", "RPE_show_xz_minimum_plane_tab:"},
      {"Y-Z Minimum Plane", "RPE_show_yz_minimum_plane_tab:"},
      {"X-Y Maximum Plane", "RPE_show_xy_maximum_plane_tab:"},
      {"X-Z Maximum Plane", "RPE_show_xz_maximum_plane_tab:"},
      {"Y-Z Maximum Plane", "RPE_show_yz_maximum_plane_tab:"},
      {"Titles & Labels", "HKE_show_titles_and_labels_tab:"},
      {"Label Map", "HKE_show_label_map_tab:"},
      {"Graphics", "HKE_show_graphics_tab:"},
      {"Program", "HKE_show_program_tab:"},
      {"Effects", "HKE_show_effects_tab:"},
      {"Network", "HKE_show_network_tab:"},
      {"Expert", "HKE_show_expert_tab:"},
      {"Parser", "HKE_show_parser_tab:"},
      {"History", "HKE_show_history_tab:"},
      {"Dictionary", "HKE_show_dictionary_tab:"},
  };
  // Each title is held by a counted reference for one pass of the loop only, so it is given up as
  // soon as the tab has been added. The order of the table is the order in which tabs are added.
  for (const auto &tab : tabs) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(tab[0]));
    tab_host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab[1]));
  }
  const struct {
    const char *layout;
    uint32_t group;
    const char *title;
    const char *selector;
    // Chooses the call made for the entry: true adds a page template, false a tab template. The
    // two \"Main\" group entries are tabs, and the prototypes and help are pages.
    bool page;
  } pages[] = {
      {"RPAE_Linear_Single_Coordinate_Graph_Editor", HKE_TAB_GROUP_MAIN, "Metrics", "HKE_update_main_page", false},
      {"RPAE_Linear_Single_Coordinate_Graph_Editor_Planes", HKE_TAB_GROUP_MAIN, "Planes", "RPE_update_planes_page",
       false},
      {"RPAE_Linear_Single_Coordinate_Graph_Editor_Prototypes", HKE_TAB_GROUP_TYPICAL, "Typical",
       "HKE_show_prototypes_tab", true},
      {"RPAE_Linear_Single_Coordinate_Graph_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated",
       "HKE_show_prototypes_tab", true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  for (const auto &p : pages) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(p.layout));
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(p.title));
    if (p.page)
      tab_host->HKE_add_page_template_group_title_selector(layout.get(), p.group, text.get(),
                                                           KOF_selector_from_name(p.selector));
    else
      tab_host->HKE_add_tab_template_group_title_selector(layout.get(), p.group, text.get(),
                                                          KOF_selector_from_name(p.selector));
  }
  tab_host->HKE_install_tabs();
  // The makers are cast to the common surrogate type because a braced list in a range loop needs
  // all its elements to have one type. This step relies on HKE_create_surrogates having run.
  // Surrogates that do not exist are skipped.
  for (HKE_Editor_Surrogate *surrogate : {static_cast<HKE_Editor_Surrogate *>(xy_plane_maker),
                                          static_cast<HKE_Editor_Surrogate *>(xz_plane_maker),
                                          static_cast<HKE_Editor_Surrogate *>(yz_plane_maker), x_axis_surrogate,
                                          y_axis_surrogate, x_grid_surrogate, y_grid_surrogate})
    if (surrogate) surrogate->set_HKE_tab_host(tab_host);
}

// Sets up formats, ranges and delegates of controls and writes no graph values; those are shown by
// the RPE_update methods. The companion and its edit object may be missing, in which case the
// formatters are nil or left alone.
void RPE_Perspective_Graph_Inspector::HKE_update_controls() {
  HKE_Single_Coordinate_Graph_Editor::HKE_update_controls();
  auto *user = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *companion =
      dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object() : nullptr);
  // The perspective field stands for its whole page: the nine metrics fields are only formatted
  // while that field is in the host's view.
  if (tab_host && tab_host->HKE_is_view_in_host(perspective_text_field)) {
    // The perspective and the metrics are read and shown as decimal numbers.
    ZQ_Root *numbers = edit ? edit->get_KOT_number_formatter() : nullptr;
    for (ZQ_Root *field : {perspective_text_field, x_minimum_text_field, y_minimum_text_field, z_minimum_text_field,
                           x_maximum_text_field, y_maximum_text_field, z_maximum_text_field, x_increment_text_field,
                           y_increment_text_field, z_increment_text_field}) {
      auto *text = dynamic_cast<KOI_Text_Field *>(field);
      if (!text) continue;
      text->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, nullptr, numbers);
      // The metrics fields are given dirty type 2, the perspective field is not.
      // RPE_update_metrics_fields leaves the type for a moment while it writes and then returns to
      // 2, so the two places must agree.
      if (field != perspective_text_field) text->set_KOI_dirty_type(2);
    }
  }
  // The angle steppers step by one degree and show degrees; they hold
  // radians and go round past a full turn.
  for (ZQ_Root *outlet : {yaw_stepper, pitch_stepper, roll_stepper}) {
    // The outlet is only the control's shape. The stepper settings belong to the behaviour behind
    // it, which is nil while the control is not bound.
    auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(outlet));
    if (!stepper) continue;
    if (edit) stepper->set_HK_formatter(edit->get_KOT_number_formatter_kind_8());
    stepper->set_HK_value_type(KOF_make_unit(k_rpe_angle_quantity, k_rpe_degree_unit));
    stepper->set_HK_value_wraps(1);
    stepper->set_HK_increment(k_rpe_degree);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(k_rpe_two_pi);
  }
  if (auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(focus_component_popup))) {
    popup->set_HK_popup_option(0);
    // Being the delegate is what brings HK_control_did_begin_panel here when the pop-up opens, and
    // that call brings its items up to date.
    popup->set_HK_delegate(this);
  }
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (maker) maker->HKE_update_controls();
}

void RPE_Perspective_Graph_Inspector::HKE_clear_host_view() {
  HKE_Single_Coordinate_Graph_Editor::HKE_clear_host_view();
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (maker) maker->HKE_clear_host_view();
}

// The order of this list is the order in which the fields are appended: the perspective, all
// minimums, all maximums, all increments, then the makers' own fields. The base's fields stay in
// front.
void RPE_Perspective_Graph_Inspector::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Single_Coordinate_Graph_Editor::HKE_collect_key_views(list);
  for (ZQ_Root *field : {perspective_text_field, x_minimum_text_field, y_minimum_text_field, z_minimum_text_field,
                         x_maximum_text_field, y_maximum_text_field, z_maximum_text_field, x_increment_text_field,
                         y_increment_text_field, z_increment_text_field})
    HKE_append_key_view(list, field);
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (maker) maker->HKE_collect_key_views(list);
}

// The base is asked first, so its editor wins if a maker knows the same name. The makers follow in
// the order xy, xz, yz, and the first one to answer ends the search.
ZQ_Root *RPE_Perspective_Graph_Inspector::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Single_Coordinate_Graph_Editor::KOT_editor_for_registration_name(name)) return found;
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (ZQ_Root *found = maker ? maker->KOT_editor_for_registration_name(name) : nullptr) return found;
  return nullptr;
}

// The base has to go first, because perspective_graph() reads the edited object that attaching
// sets up. Attached earlier, the makers would be handed the previous graph or nil.
void RPE_Perspective_Graph_Inspector::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Single_Coordinate_Graph_Editor::KOT_attach_to_graphic(object);
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (maker) maker->RPE_attach_to_graph_host(perspective_graph(), this);
}

// The reverse of attaching: the makers let go of the graph while the base still has it, and the
// base comes last.
void RPE_Perspective_Graph_Inspector::KOT_detach_from_graphic() {
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (maker) maker->KOT_detach_from_graphic();
  HKE_Single_Coordinate_Graph_Editor::KOT_detach_from_graphic();
}

// Uses the same order as detaching, with the makers ahead of the base.
void RPE_Perspective_Graph_Inspector::KOT_release_edit_part() {
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (maker) maker->KOT_release_edit_part();
  HKE_Single_Coordinate_Graph_Editor::KOT_release_edit_part();
}

// Opens a change that the caller must close with HKE_end_change. The Undo title is set only
// outside a drag, so the first event of a drag names the step and the events that follow leave the
// name alone. A nil title also leaves it alone.
void RPE_Perspective_Graph_Inspector::begin_titled_change(const char *title) {
  if (title && !is_dragging) HKE_shape_set_undo_title(this, title, HKE_HISTORY_NONE);
  HKE_begin_change();
}

void RPE_Perspective_Graph_Inspector::HKE_autoscale_graph(ZQ_Root *) {
  RP_Perspective_Graph *graph = perspective_graph();
  begin_titled_change("Auto Scale");
  // Scaling is done by the graph's template. If there is no graph or the template is of another
  // kind, the change is opened and closed with nothing in it.
  if (auto *templ = graph ? dynamic_cast<RP_Perspective_Graph_Template *>(graph->get_HK_graph_template()) : nullptr)
    templ->RP_auto_scale();
  HKE_end_change();
  KOT_update_controls();
}

// ---- Display ----

void RPE_Perspective_Graph_Inspector::HKE_update_main_page() {
  // The template tab is shown first and the controls are filled afterwards. The makers refresh
  // last, each showing its own part of the page.
  HKE_show_main_template_tab();
  RPE_update_perspective_controls();
  RPE_update_angle_controls();
  RPE_update_metrics_fields();
  RPE_update_synch_button();
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (maker) maker->KOT_update_controls();
}

// The perspective is not stored as such; it is the screen distance divided by the eye distance. A
// screen distance of 2 and an eye distance of 8 show as 0.25. An eye distance of 0 stands for no
// perspective and shows as 0, which also keeps the division from being done by zero.
void RPE_Perspective_Graph_Inspector::RPE_update_perspective_controls() {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  double p = 0;
  if (draw && draw->get_RP_eye_distance() != 0) p = draw->get_RP_screen_distance() / draw->get_RP_eye_distance();
  HKE_shape_show_field_double(perspective_text_field, p);
  HKE_shape_show_control_value(perspective_slider, p);
}

void RPE_Perspective_Graph_Inspector::RPE_update_angle_controls() {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  auto *mapping = draw ? dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_data_coordinate()) : nullptr;
  // Without a perspective mapping all three angles show as 0.
  const KOG_Angles3D angles = mapping ? mapping->get_RP_angles() : KOG_Angles3D{0, 0, 0};
  // The order phi, theta, psi matches yaw, pitch, roll in the three arrays below, and it is the
  // same order as the component numbers 0, 1 and 2 that angle_action takes.
  const double values[3] = {angles.phi, angles.theta, angles.psi};
  ZQ_Root *const dials[3] = {yaw_dial, pitch_dial, roll_dial};
  ZQ_Root *const steppers[3] = {yaw_stepper, pitch_stepper, roll_stepper};
  ZQ_Root *const fields[3] = {yaw_text_field, pitch_text_field, roll_text_field};
  for (int i = 0; i < 3; ++i) {
    // The dial and the stepper are given radians. Only the text field gets degrees, so pi / 2
    // shows as 90 there.
    HKE_shape_show_control_value(dials[i], values[i]);
    HKE_shape_show_control_value(steppers[i], values[i]);
    HKE_shape_show_field_double(fields[i], rpe_pgi_degrees(values[i]));
  }
}

// Shows the limits from the graph's source and the increments from the axes of two minimum planes.
// A missing graph, source or plane leaves zeros in the fields concerned.
void RPE_Perspective_Graph_Inspector::RPE_update_metrics_fields() {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *source = graph ? dynamic_cast<RP_Perspective_Graph_Source *>(graph->source_part) : nullptr;
  const KOG_Box3D limits = source ? source->get_RP_axis_limits() : KOG_Box3D{{0, 0, 0}, {0, 0, 0}};
  KOT_Graphic_Master *xy = graph ? graph->get_RP_xy_minimum_plane() : nullptr;
  KOT_Graphic_Master *yz = graph ? graph->get_RP_yz_minimum_plane() : nullptr;
  ZQ_Root *const fields[9] = {x_minimum_text_field, y_minimum_text_field, z_minimum_text_field,
                              x_maximum_text_field, y_maximum_text_field, z_maximum_text_field,
                              x_increment_text_field, y_increment_text_field, z_increment_text_field};
  // The increments come from the planes: x from the vertical axis of the X-Y minimum plane, y from
  // its horizontal axis, and z from the vertical axis of the Y-Z minimum plane. RPE_metrics_action
  // builds the same list, so a change to this mapping has to be made in both.
  const double values[9] = {limits.first.x, limits.first.y, limits.first.z, limits.second.x,
                            limits.second.y, limits.second.z, rpe_pgi_increment(xy, true),
                            rpe_pgi_increment(xy, false), rpe_pgi_increment(yz, true)};
  // All fields are switched to dirty type 1 before the first value is written and back to 2 after
  // the last one. The values written here are thus set under a different type from the one in
  // force while the user edits.
  for (ZQ_Root *field : fields)
    if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) text->set_KOI_dirty_type(1);
  for (int i = 0; i < 9; ++i) HKE_shape_show_field_double(fields[i], values[i]);
  for (ZQ_Root *field : fields)
    if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) text->set_KOI_dirty_type(2);
}

void RPE_Perspective_Graph_Inspector::RPE_update_synch_button() {
  HKE_shape_show_button_state(synch_quantity_type_button, synch_flag);
}

// Shows for each kind whether its plane is drawn, and disables the button of the plane that has
// the focus, so that this plane cannot be switched off from here while it is focused.
void RPE_Perspective_Graph_Inspector::RPE_update_plane_buttons() {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *edit = graph ? dynamic_cast<RP_Perspective_Graph_Edit *>(graph->edit_part) : nullptr;
  const uint32_t focus = edit ? edit->get_RP_focus_component_index() : 0;
  // Indexed by plane kind, so the entries must stay in the order of the kinds: yz, xz, xy for the
  // minimum planes, then the same for the maximum planes.
  ZQ_Root *const buttons[RP_PLANE_COUNT] = {yz_minimum_button, xz_minimum_button, xy_minimum_button,
                                            yz_maximum_button, xz_maximum_button, xy_maximum_button};
  for (uint32_t kind = 0; kind < RP_PLANE_COUNT; ++kind) {
    HKE_shape_show_button_state(buttons[kind], rpe_pgi_plane_draws(graph ? graph->RP_plane_of_kind(kind) : nullptr));
    // Focus indices 2 to 7 stand for plane kinds 0 to 5. With a focus of 4 the plane is 4 - 2 = 2,
    // so only the X-Y minimum button is disabled. A focus of 0 or 1 leaves all six enabled.
    if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(buttons[kind])))
      behaviour->set_HK_control_enabled(focus >= 2 && focus <= 7 && focus - 2 == kind ? 0 : 1);
  }
}

void RPE_Perspective_Graph_Inspector::RPE_update_projection_button() {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  HKE_shape_show_button_state(projection_graph_button, draw ? draw->get_RP_projection_graph_state() : 0);
}

void RPE_Perspective_Graph_Inspector::RPE_update_text_normalize_button() {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  // The button is on for type 2 alone; any other type shows as off.
  HKE_shape_show_button_state(text_normalize_button, draw && draw->get_RP_text_normalize_type() == 2 ? 1 : 0);
}

void RPE_Perspective_Graph_Inspector::RPE_update_focus_popup() {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *edit = graph ? dynamic_cast<RP_Perspective_Graph_Edit *>(graph->edit_part) : nullptr;
  HKE_shape_show_popup_index(focus_component_popup, edit ? edit->get_RP_focus_component_index() : 0);
}

// Allows the focus to be chosen only for planes that are drawn. This is the other half of the rule
// in RPE_update_plane_buttons: a hidden plane cannot get the focus here, and a focused plane
// cannot be hidden there.
void RPE_Perspective_Graph_Inspector::RPE_update_focus_popup_items() {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(focus_component_popup));
  RP_Perspective_Graph *graph = perspective_graph();
  if (!popup) return;
  const uint32_t count = popup->get_HK_item_count();
  for (uint32_t i = 0; i < count; ++i) {
    // The first two items are not planes and stay enabled. From item 2 on, the plane kind is the
    // item index less 2, so item 5 follows the Y-Z maximum plane, kind 3. The test for i < 2 also
    // keeps the unsigned subtraction from wrapping.
    const uint8_t enabled = i < 2 ? 1 : rpe_pgi_plane_draws(graph ? graph->RP_plane_of_kind(i - 2) : nullptr);
    if (HK_Control_Item *item = popup->HK_item_at_index(i)) item->enabled = enabled;
  }
}

void RPE_Perspective_Graph_Inspector::RPE_update_planes_page() {
  RPE_update_text_normalize_button();
  RPE_update_focus_popup();
  RPE_update_plane_buttons();
  RPE_update_projection_button();
}

void RPE_Perspective_Graph_Inspector::HK_control_did_begin_panel(ZQ_Root *behaviour) {
  // The nil test matters: while the pop-up is not bound its behaviour is nil, and a nil argument
  // would otherwise compare equal to it. The items are refreshed on opening because planes may
  // have been shown or hidden since the last time. Other controls go on to the base.
  if (behaviour && behaviour == HKE_shape_behavior_of(focus_component_popup)) {
    RPE_update_focus_popup_items();
    return;
  }
  HKE_Single_Coordinate_Graph_Editor::HK_control_did_begin_panel(behaviour);
}

// ---- Actions ----

void RPE_Perspective_Graph_Inspector::drag_step(uint32_t event_kind) {
  RP_Perspective_Graph *graph = perspective_graph();
  KOT_Graphic_Edit *edit = graph ? graph->get_KOT_edit_part() : nullptr;
  if (!is_dragging) {
    if (edit) edit->set_KOT_does_show_selection(0);
    is_dragging = 1;
  } else if (event_kind == k_rpe_last_drag_event) {
    is_dragging = 0;
    if (edit) edit->set_KOT_does_show_selection(1);
  }
}

void RPE_Perspective_Graph_Inspector::RPE_perspective_action(ZQ_Root *sender) {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  // Only the slider reports an event kind and can drag. Any other sender is read as a text field
  // and handled with event kind 0.
  const bool from_slider = sender && sender == perspective_slider;
  const double value = from_slider ? HKE_shape_control_value(sender) : HKE_shape_field_double(sender);
  const uint32_t event_kind = from_slider ? HKE_shape_control_event_kind(sender) : 0;
  // Text that is not a number reaches this point as a value that is not finite. The controls go
  // back to the graph's perspective and nothing is changed.
  if (!std::isfinite(value)) {
    RPE_update_perspective_controls();
    HKE_shape_report(this, "Perspective must be a valid decimal number.\n", perspective_text_field);
    return;
  }
  if (!draw) return;
  const double screen = draw->get_RP_screen_distance();
  // Solves the ratio for the eye distance and keeps the screen distance. With a screen distance of
  // 2, a value of 0.5 gives 2 / 0.5 = 4. Values below 0.01, negative ones included, give 0, which
  // is the setting for no perspective, and so a tiny value cannot produce a huge distance.
  const double eye = value < 0.01 ? 0 : screen / value;
  begin_titled_change("Perspective");
  if (from_slider) drag_step(event_kind);
  draw->set_RP_eye_distance(eye);
  draw->set_RP_screen_distance(screen);
  // Both distances are stored before the source data is pulled and the view frame updated, so
  // these two steps work from the new pair.
  draw->HK_pull_source_data();
  draw->HK_update_view_frame();
  HKE_end_change();
  // Reads the ratio back instead of repeating the input, so that the slider and the field agree.
  // An entry of 0.005 comes back as 0.
  RPE_update_perspective_controls();
}

// Checks all nine values as a set, whichever control sent the action. Every check adds its line to
// one message, and the limits and increments are applied only if no check failed. Either all nine
// are taken over or none.
void RPE_Perspective_Graph_Inspector::RPE_metrics_action(ZQ_Root *sender) {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *source = graph ? dynamic_cast<RP_Perspective_Graph_Source *>(graph->source_part) : nullptr;
  // The apply button first ends a field edit in progress, so that its text counts.
  if (sender && sender == apply_all_metrics_button)
    if (auto *view = dynamic_cast<KOI_View *>(x_minimum_text_field))
      if (auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window())) window->KOI_update_to_first_responder(nullptr);
  // The layout of the nine slots carries the rest of the method: for axis a, from 0 to 2, the
  // minimum is at a, the maximum at a + 3 and the increment at a + 6.
  ZQ_Root *const fields[9] = {x_minimum_text_field, y_minimum_text_field, z_minimum_text_field,
                              x_maximum_text_field, y_maximum_text_field, z_maximum_text_field,
                              x_increment_text_field, y_increment_text_field, z_increment_text_field};
  double v[9];
  for (int i = 0; i < 9; ++i) v[i] = HKE_shape_field_double(fields[i]);
  // The graph's present values in the same nine slots, used to put back a field whose text is not
  // a number.
  const KOG_Box3D limits = source ? source->get_RP_axis_limits() : KOG_Box3D{{0, 0, 0}, {0, 0, 0}};
  KOT_Graphic_Master *xy = graph ? graph->get_RP_xy_minimum_plane() : nullptr;
  KOT_Graphic_Master *yz = graph ? graph->get_RP_yz_minimum_plane() : nullptr;
  const double current[9] = {limits.first.x, limits.first.y, limits.first.z, limits.second.x,
                             limits.second.y, limits.second.z, rpe_pgi_increment(xy, true),
                             rpe_pgi_increment(xy, false), rpe_pgi_increment(yz, true)};
  std::string messages;
  ZQ_Root *last_failed = nullptr;
  bool sender_failed = false;
  // Collects the message lines and remembers which field to point at. The last failed field is the
  // fallback; sender_failed records whether the field the user just edited is among the failures.
  auto fail = [&](ZQ_Root *field, const std::string &line) {
    messages += line;
    last_failed = field;
    sender_failed |= sender && field == sender;
  };
  static const char *const k_not_number[3] = {"Minimum must be a valid decimal number.\n",
                                              "Maximum must be a valid decimal number.\n",
                                              "Increment must be a valid decimal number.\n"};
  for (int i = 0; i < 9; ++i)
    if (!std::isfinite(v[i])) {
      // i / 3 selects the kind of value: slot 7, the y increment, gives 7 / 3 = 2 and so the
      // increment message.
      fail(fields[i], k_not_number[i / 3]);
      HKE_shape_show_field_double(fields[i], current[i]);
    }
  static const char *const k_axis[3] = {"x", "y", "z"};
  // Equal limits are refused too, so 5 and 5 fail just as 6 and 5 do. The pair is compared only if
  // both values are finite; otherwise the user would get a second message for text that has
  // already been reported.
  for (int a = 0; a < 3; ++a)
    if (!(v[a + 3] > v[a]) && std::isfinite(v[a]) && std::isfinite(v[a + 3]))
      fail(fields[a + 3], std::string("The axis ") + k_axis[a] + "-minimum must be strictly less than the axis " +
                              k_axis[a] + "-maximum.\n");
  for (int a = 0; a < 3; ++a) {
    // The span divided by the increment may be at most 100. From 0 to 10, an increment of 0.1
    // gives 100 and passes, while 0.05 gives 200 and is refused. The first test keeps the division
    // from being done by zero. An increment that is not a number fails neither comparison and so
    // is reported just once, above.
    const double increment = v[a + 6];
    if (increment <= 0) fail(fields[a + 6], std::string("The axis ") + k_axis[a] + " increment must be greater than 0.\n");
    else if ((v[a + 3] - v[a]) / increment > 100)
      fail(fields[a + 6], std::string("The axis ") + k_axis[a] +
                              " increment must produce a count of less than or equal to 100.\n");
  }
  // The data box of the first 3-D point map or scatter in the data layer.
  auto *layer = graph ? dynamic_cast<HK_Layer *>(graph->get_HK_data_foreground_layer()) : nullptr;
  // Any missing link, from the graph to its data layer to the list, leaves the list nil, and the
  // loop below then ends at once without checking against data.
  HK_Graphic_List *list = layer ? layer->get_HK_graphic_list() : nullptr;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    ZQ_Class *cls = graphic ? graphic->get_KOF_class() : nullptr;
    // The class records are compared for identity, so a graphic of a class derived from either of
    // these two does not count.
    if (cls != RP_Point_Map3D::KOF_class_record() && cls != RP_Scatter3D::KOF_class_record()) continue;
    auto *bounds = dynamic_cast<RP_Point_Bounds_Source *>(graphic->source_part);
    const KOG_Box3D d = bounds ? bounds->get_RP_point_bounds() : KOG_Box3D{{0, 0, 0}, {0, 0, 0}};
    const double data_minimum[3] = {d.first.x, d.first.y, d.first.z};
    const double data_maximum[3] = {d.second.x, d.second.y, d.second.z};
    // The limits may touch the data but not cut into it. With data from 0 to 8, a minimum of 0
    // passes and a minimum of 1 is refused. A value that is not a number fails neither comparison,
    // so it adds no line here.
    for (int a = 0; a < 3; ++a)
      if (v[a] > data_minimum[a])
        fail(fields[a], std::string("The graph ") + k_axis[a] + " minimum must bound the data " + k_axis[a] + " minimum.\n");
    for (int a = 0; a < 3; ++a)
      if (data_maximum[a] > v[a + 3])
        fail(fields[a + 3], std::string("The graph ") + k_axis[a] + " maximum must bound the data " + k_axis[a] +
                                " maximum.\n");
    // Only the first matching graphic sets the bounds; further point maps or scatters in the layer
    // are not looked at.
    break;
  }
  if (!messages.empty()) {
    // All lines go out in one report. It points at the field the user was editing if that one
    // failed, and otherwise at the last field that did.
    HKE_shape_report(this, messages.c_str(), sender_failed ? sender : last_failed);
  } else if (graph) {
    // The template receives the limits as a minimum and a maximum corner and the increments as one
    // point, in a single call, so the whole change is one Undo step.
    begin_titled_change("Metrics");
    if (auto *templ = dynamic_cast<RP_Perspective_Graph_Template *>(graph->get_HK_graph_template()))
      templ->RP_apply_limits_increments(KOG_Box3D{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}}, KOG_Point3D{v[6], v[7], v[8]});
    HKE_end_change();
  }
  // Runs after success and after failure. Refused entries are replaced by the graph's values, and
  // accepted ones are shown as the graph now holds them.
  RPE_update_metrics_fields();
}

void RPE_Perspective_Graph_Inspector::RPE_synch_quantity_type_action(ZQ_Root *sender) {
  // The flag is reduced to 0 or 1 and handed to all makers before any of them synchronises, so
  // that none works with the old setting. Switching it off only stores the flag and leaves the
  // planes as they are.
  synch_flag = HKE_shape_button_state(sender) ? 1 : 0;
  for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
    if (maker) maker->RPE_set_synch_flag(synch_flag);
  if (synch_flag)
    for (RPE_Plane_Maker *maker : {xy_plane_maker, xz_plane_maker, yz_plane_maker})
      if (maker) maker->RPE_synchronise_planes();
}

// Shared body of the yaw, pitch and roll actions, with component 0, 1 and 2 in that order. It
// replaces one angle, keeps the other two, and brings the two controls that did not send the
// action into line with the one that did.
void RPE_Perspective_Graph_Inspector::angle_action(ZQ_Root *sender, int component) {
  static const char *const k_messages[3] = {"Yaw angle must be a valid decimal number.\n",
                                            "Pitch angle must be a valid decimal number.\n",
                                            "Roll angle must be a valid decimal number.\n"};
  static const char *const k_titles[3] = {"Yaw Angle", "Pitch Angle", "Roll Angle"};
  ZQ_Root *const dials[3] = {yaw_dial, pitch_dial, roll_dial};
  ZQ_Root *const steppers[3] = {yaw_stepper, pitch_stepper, roll_stepper};
  ZQ_Root *const fields[3] = {yaw_text_field, pitch_text_field, roll_text_field};
  ZQ_Root *dial = dials[component], *stepper = steppers[component], *field = fields[component];
  // Senders other than this component's own three controls are ignored. The nil test comes first
  // because an unbound outlet is nil as well and would match a nil sender.
  if (!sender || (sender != dial && sender != stepper && sender != field)) return;
  // The field takes degrees; the dial and the stepper work in radians.
  const double value = sender == field ? HKE_shape_field_double(field) * k_rpe_degree : HKE_shape_control_value(sender);
  // Nothing has been changed at this point, so it is enough to show the mapping's angles again.
  if (!std::isfinite(value)) {
    HKE_shape_report(this, k_messages[component], stepper);
    RPE_update_angle_controls();
    return;
  }
  RP_Perspective_Graph *graph = perspective_graph();
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  begin_titled_change(k_titles[component]);
  // Only the dial drags. The title has been set by the line above, before the drag flag goes up.
  if (sender == dial) drag_step(HKE_shape_control_event_kind(dial));
  auto *mapping = draw ? dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_data_coordinate()) : nullptr;
  // Starts from the mapping's present angles, because the setter takes all three at once. Starting
  // from zeros would reset the two angles that are not being edited.
  KOG_Angles3D angles = mapping ? mapping->get_RP_angles() : KOG_Angles3D{0, 0, 0};
  (component == 0 ? angles.phi : component == 1 ? angles.theta : angles.psi) = value;
  if (mapping) mapping->set_RP_angles(angles);
  // The view mapping keeps angles of its own and is given the same set as the data mapping. If
  // only one were updated, the two would describe different rotations.
  if (RP_Perspective_Mapping *view = draw ? draw->get_RP_view_mapping() : nullptr) view->set_RP_angles(angles);
  if (draw) draw->HK_pull_source_data();
  HKE_end_change();
  // The sender already shows its value and is left alone, which matters for a dial still being
  // dragged. The field is written every time, so a typed angle is also shown rounded.
  if (sender != dial) HKE_shape_show_control_value(dial, value);
  if (sender != stepper) HKE_shape_show_control_value(stepper, value);
  HKE_shape_show_field_double(field, rpe_pgi_degrees(value));
}

void RPE_Perspective_Graph_Inspector::RPE_yaw_action(ZQ_Root *sender) { angle_action(sender, 0); }
void RPE_Perspective_Graph_Inspector::RPE_pitch_action(ZQ_Root *sender) { angle_action(sender, 1); }
void RPE_Perspective_Graph_Inspector::RPE_roll_action(ZQ_Root *sender) { angle_action(sender, 2); }

// The switches of the "Planes" page name their steps, so each is an Undo
// step of its own titled with what it did.
void RPE_Perspective_Graph_Inspector::RPE_plane_state_action(ZQ_Root *sender) {
  // Both title tables are indexed by plane kind and must keep the order of the kinds.
  static const char *const k_shown[RP_PLANE_COUNT] = {"Show Y-Z Minimum Plane", "Show X-Z Minimum Plane",
                                                      "Show X-Y Minimum Plane", "Show Y-Z Maximum Plane",
                                                      "Show X-Z Maximum Plane", "Show X-Y Maximum Plane"};
  static const char *const k_hidden[RP_PLANE_COUNT] = {"Hide Y-Z Minimum Plane", "Hide X-Z Minimum Plane",
                                                       "Hide X-Y Minimum Plane", "Hide Y-Z Maximum Plane",
                                                       "Hide X-Z Maximum Plane", "Hide X-Y Maximum Plane"};
  const uint8_t state = HKE_shape_button_state(sender);
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(sender));
  // The tag is the plane kind. Without a behaviour it becomes the largest unsigned value, which
  // fails the range tests below, so no title is set and no plane is touched.
  const uint32_t tag = behaviour ? behaviour->get_HK_tag() : 0xFFFFFFFFu;
  begin_titled_change(tag < RP_PLANE_COUNT ? (state ? k_shown[tag] : k_hidden[tag]) : nullptr);
  if (tag < RP_PLANE_COUNT)
    if (RPE_Plane_Maker *maker = maker_of_kind(tag)) {
      // The maker was chosen by the plane pair; this test picks the side. Kinds 0 to 2 are the
      // minimum planes and 3 to 5 the maximum planes. The button state is passed on, so the same
      // call shows or hides the plane.
      if (tag < 3) maker->RPE_make_minimum_plane(state);
      else maker->RPE_make_maximum_plane(state);
    }
  HKE_end_change();
  // An open graphic navigator lists the planes shown anew.
  auto *document = dynamic_cast<HK_Graphic_Document *>(get_HKE_edited_document());
  auto *navigator = dynamic_cast<HKFN_Graphic_Navigator *>(document ? document->get_HK_graphic_navigator() : nullptr);
  // A navigator that does not exist or is not shown is left alone. This comes after the end of the
  // change, so the list is made from the planes as they now are.
  if (navigator && navigator->get_HKFN_is_shown()) {
    navigator->set_HKFN_display_state(HKFN_NAVIGATOR_REFRESH);
    navigator->HK_clear_bounds();
  }
}

void RPE_Perspective_Graph_Inspector::RPE_projection_state_action(ZQ_Root *sender) {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  begin_titled_change("Projection Graph");
  if (draw) draw->set_RP_projection_graph_state(HKE_shape_button_state(sender));
  HKE_end_change();
}

void RPE_Perspective_Graph_Inspector::RPE_text_normalize_action(ZQ_Root *sender) {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  begin_titled_change("Normalize Text");
  // The button has two states, but the property is a type: on writes 2 and off writes 0, which
  // matches the test in RPE_update_text_normalize_button.
  if (draw) draw->set_RP_text_normalize_type(HKE_shape_button_state(sender) == 1 ? 2 : 0);
  HKE_end_change();
}

void RPE_Perspective_Graph_Inspector::RPE_focus_component_action(ZQ_Root *sender) {
  RP_Perspective_Graph *graph = perspective_graph();
  auto *edit = graph ? dynamic_cast<RP_Perspective_Graph_Edit *>(graph->edit_part) : nullptr;
  const uint32_t index = HKE_shape_popup_index(sender);
  // The largest unsigned value means that the pop-up has no selected item, and the focus then
  // stays as it was.
  if (edit && index != 0xFFFFFFFFu) edit->set_RP_focus_component_index(index);
  // The focus decides which plane button is disabled, so the buttons have to follow at once: the
  // newly focused plane is locked and the one focused before is released.
  RPE_update_plane_buttons();
}

// ---- Plane tabs ----

KOT_Graphic_Master *RPE_Perspective_Graph_Inspector::RPE_plane_for_tab(uint32_t kind) {
  // Returns the plane a tab is to show and makes it first if the graph has none. Opening a tab can
  // therefore change the document, and that is why making the plane is a titled change of its own.
  // A plane that exists is returned as it is, even if it is hidden.
  static const char *const k_make_titles[RP_PLANE_COUNT] = {
      "Make Y-Z Minimum Plane", "Make X-Z Minimum Plane", "Make X-Y Minimum Plane",
      "Make Y-Z Maximum Plane", "Make X-Z Maximum Plane", "Make X-Y Maximum Plane"};
  RP_Perspective_Graph *graph = perspective_graph();
  // The kind is checked before it is used as an index into the titles. A nil result is passed on
  // to RPE_show_plane_graph, which accepts it.
  if (!graph || kind >= RP_PLANE_COUNT) return nullptr;
  if (KOT_Graphic_Master *plane = graph->RP_plane_of_kind(kind)) return plane;
  RPE_Plane_Maker *maker = maker_of_kind(kind);
  if (!maker) return nullptr;
  begin_titled_change(k_make_titles[kind]);
  KOT_Graphic_Master *plane = kind < 3 ? maker->RPE_make_minimum_plane(1) : maker->RPE_make_maximum_plane(1);
  HKE_end_change();
  return plane;
}

// Opens the plane's own editor inside this inspector's window as a child of this inspector. A nil
// plane, a plane without an edit part or an editor of another type ends the call with nothing
// shown.
void RPE_Perspective_Graph_Inspector::RPE_show_plane_graph(KOT_Graphic_Master *plane) {
  KOT_Graphic_Edit *edit = plane ? plane->get_KOT_edit_part() : nullptr;
  ZQ_Root *owner = get_KOT_owner();
  ZQ_Root *editor = edit ? edit->KOT_editor_for_inspector(owner) : nullptr;
  auto *child = dynamic_cast<KOT_Editor *>(editor);
  if (!child) return;
  // The child is told its role and its parent before the window shows it, so that it is already
  // linked to this inspector when it appears.
  child->set_KOT_is_child_editor(1);
  child->set_KOT_parent_editor(this);
  // An HKE_Editor has its target kind set through its own setter, any other editor through the
  // general one. Both get 0.
  if (auto *inspector = dynamic_cast<HKE_Editor *>(child)) inspector->set_HKE_target_kind(0);
  else child->set_KOT_target_kind(0);
  if (auto *window = dynamic_cast<KOT_Inspector_Controller *>(owner)) window->KOT_show_object_editor(plane, child);
}

void RPE_Perspective_Graph_Inspector::RPE_show_xy_minimum_plane_tab(ZQ_Root *) {
  RPE_show_plane_graph(RPE_plane_for_tab(RP_PLANE_XY_MINIMUM));
}
void RPE_Perspective_Graph_Inspector::RPE_show_xz_minimum_plane_tab(ZQ_Root *) {
  RPE_show_plane_graph(RPE_plane_for_tab(RP_PLANE_XZ_MINIMUM));
}
void RPE_Perspective_Graph_Inspector::RPE_show_yz_minimum_plane_tab(ZQ_Root *) {
  RPE_show_plane_graph(RPE_plane_for_tab(RP_PLANE_YZ_MINIMUM));
}
void RPE_Perspective_Graph_Inspector::RPE_show_xy_maximum_plane_tab(ZQ_Root *) {
  RPE_show_plane_graph(RPE_plane_for_tab(RP_PLANE_XY_MAXIMUM));
}
void RPE_Perspective_Graph_Inspector::RPE_show_xz_maximum_plane_tab(ZQ_Root *) {
  RPE_show_plane_graph(RPE_plane_for_tab(RP_PLANE_XZ_MAXIMUM));
}
void RPE_Perspective_Graph_Inspector::RPE_show_yz_maximum_plane_tab(ZQ_Root *) {
  RPE_show_plane_graph(RPE_plane_for_tab(RP_PLANE_YZ_MAXIMUM));
}

extern "C" void RPE_perspective_graph_inspector_class_setup(int32_t mode) {
  // Mode 1 makes the shared editor record ahead of its first use; other modes do nothing here.
  if (mode == 1) RPE_Perspective_Graph_Inspector::get_KOT_class_editor_information();
}
