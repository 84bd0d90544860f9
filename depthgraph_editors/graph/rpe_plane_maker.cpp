/*
 * Connects two pop-ups and a pair of plane kinds to one perspective graph. Initialisation leaves
 * both kinds unset, so they have to be given before the graph is attached; attaching then looks up
 * the two planes and reads the axis unit from the graph's data mapping. A choice in either pop-up
 * changes axis_unit, writes it back to that mapping and, while synch_flag is set, passes it on to
 * the planes that show the axis. A newly made plane takes its units from the mapping instead.
 */
#include "depthgraph_editors/graph/rpe_plane_maker.h"

#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <string>

ZQ_DEFINE_CLASS(RPE_Plane_Maker, HKE_Editor_Surrogate, {}, {})

namespace {

// Answers nil for a missing plane or one whose draw part is of another class, so callers can pass
// the result of a plane lookup unchecked.
HK_Coordinate_Mapping *rpe_planes_mapping_of(KOT_Graphic_Master *plane) {
  auto *draw = plane ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(plane->draw_part) : nullptr;
  return draw ? draw->get_HK_data_coordinate() : nullptr;
}

// The facility's own units win. Without them one shared table is built on first use and kept for
// the life of the process, so callers must not release the result.
KOF_Units *rpe_planes_units(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  if (KOF_Units *units = facility ? facility->get_KOT_units() : nullptr) return units;
  static KOF_Units *shared = [] {
    KOF_units_class_setup(1);
    auto *made = static_cast<KOF_Units *>((new KOF_Units)->KOF_init());
    made->KOF_load_unit_names(1);
    return made;
  }();
  return shared;
}

}  // namespace

// The all-ones kinds mean "not set" and fail the range tests in the methods below. The same value
// in unit_popup_kind matches no real kind, so the first update fills the unit pop-up even for kind
// 0. The assembler is released first so that a second initialisation does not leak it.
RPE_Plane_Maker *RPE_Plane_Maker::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  minimum_kind = maximum_kind = 0xFFFFFFFFu;
  unit_popup_kind = 0xFFFFFFFFu;
  synch_flag = 1;
  ZQ_RELEASE(planes_assembler);
  planes_assembler = (new RP_Perspective_Planes)->KOF_init();
  return this;
}

RPE_Plane_Maker::~RPE_Plane_Maker() { ZQ_RELEASE(planes_assembler); }

void RPE_Plane_Maker::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  if (!control_registry) return;
  control_registry->KOI_register_component_length_outlet_action("dimension_pub", 13, &dimension_popup,
                                                                ZQ_SEL("RPE_dimension_action:"));
  control_registry->KOI_register_component_length_outlet_action("unit_pub", 8, &unit_popup,
                                                                ZQ_SEL("RPE_unit_action:"));
}

// The graph, mapping and planes are borrowed pointers, so attach again, with nil if need be, when
// the graph changes or goes away. With a nil graph they all become nil.
void RPE_Plane_Maker::RPE_attach_to_graph_host(RP_Perspective_Graph *value, ZQ_Root *host) {
  set_HKE_host_editor(dynamic_cast<HKE_Editor *>(host));
  host_inspector = host;
  graph = value;
  auto *draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  data_mapping = draw ? dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_data_coordinate()) : nullptr;
  owner_graphic = graph ? graph->get_KOT_owner_graphic() : nullptr;
  minimum_plane = maximum_plane = nullptr;
  // Unset kinds fail this test, which keeps the all-ones value out of the plane lookup. The axis
  // read here is the one missing from the pair's name: a Y-Z maker reads the x unit.
  if (graph && minimum_kind <= RP_PLANE_XY_MINIMUM) {
    minimum_plane = graph->RP_plane_of_kind(minimum_kind);
    maximum_plane = graph->RP_plane_of_kind(maximum_kind);
    if (data_mapping)
      axis_unit = minimum_kind == RP_PLANE_YZ_MINIMUM   ? data_mapping->get_RP_x_unit()
                  : minimum_kind == RP_PLANE_XZ_MINIMUM ? data_mapping->get_RP_y_unit()
                                                        : data_mapping->get_RP_z_unit();
  }
  // Forces the unit pop-up to be rebuilt at the next update, even if the new graph's axis has the
  // same kind as the old one.
  unit_popup_kind = 0xFFFFFFFFu;
}

// Change brackets are passed to the host inspector; with a host that is not a graphic editor they
// do nothing.
void RPE_Plane_Maker::HKE_begin_change() {
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_begin_change();
}

void RPE_Plane_Maker::HKE_end_change() {
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_end_change();
}

void RPE_Plane_Maker::KOT_update_controls() {
  RPE_update_dimension_popup();
  RPE_update_unit_popup();
}

KOT_Graphic_Master *RPE_Plane_Maker::RPE_make_minimum_plane(uint8_t state) { return make_plane(minimum_kind, state); }
KOT_Graphic_Master *RPE_Plane_Maker::RPE_make_maximum_plane(uint8_t state) { return make_plane(maximum_kind, state); }

// An existing plane just has its drawing switched by state. A missing one is built for a non-zero
// state and entered in the graph before the layers are refreshed, since the refresh can only find
// planes the graph knows. Unset kinds are stopped by the range test.
KOT_Graphic_Master *RPE_Plane_Maker::make_plane(uint32_t kind, uint8_t state) {
  if (!graph || kind >= RP_PLANE_COUNT) return nullptr;
  auto *draw = dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part);
  KOT_Graphic_Master *plane = graph->RP_plane_of_kind(kind);
  if (plane) {
    if (plane->draw_part) plane->draw_part->set_KOT_does_draw(state);
    if (draw) draw->RP_refresh_plane_layers();
    return plane;
  }
  if (state == 0) return nullptr;
  plane = planes_assembler ? planes_assembler->RP_make_plane_graph_graph_kind(owner_graphic, graph, kind) : nullptr;
  if (!plane) return nullptr;
  graph->RP_set_plane_of_kind_plane(kind, plane);
  // The two public callers pass either minimum_kind or maximum_kind, so whatever is not the
  // minimum belongs in the maximum slot.
  if (kind == minimum_kind) minimum_plane = plane;
  else maximum_plane = plane;
  plane->set_KOT_owning_graph(graph);
  if (draw) draw->RP_refresh_plane_layers();
  // The frame is set again to the unchanged bounds and the source data pulled once the plane
  // belongs to the graph, so both steps run with the plane in place.
  if (graph->source_part && graph->get_KOT_bounds_part())
    graph->source_part->HK_set_frame(graph->get_KOT_bounds_part()->bounds.reference);
  if (draw) draw->HK_pull_source_data();
  if (synch_flag && data_mapping)
    if (HK_Coordinate_Mapping *mapping = rpe_planes_mapping_of(plane)) {
      // Horizontal and vertical data axes of each kind of plane.
      const uint32_t pair = kind % 3;
      const KOF_Unit x = data_mapping->get_RP_x_unit(), y = data_mapping->get_RP_y_unit(),
                     z = data_mapping->get_RP_z_unit();
      // The remainder puts a maximum plane in the same case as its minimum partner. A Y-Z plane
      // gets y across and z up, an X-Z plane z across and x up, an X-Y plane y across and x up.
      // RPE_synchronise_planes relies on the same layout, so change the two together.
      if (pair == RP_PLANE_YZ_MINIMUM) mapping->set_HK_x_unit(y), mapping->set_HK_y_unit(z);
      else if (pair == RP_PLANE_XZ_MINIMUM) mapping->set_HK_x_unit(z), mapping->set_HK_y_unit(x);
      else mapping->set_HK_x_unit(y), mapping->set_HK_y_unit(x);
    }
  return plane;
}

void RPE_Plane_Maker::RPE_synchronise_planes() {
  if (!graph || minimum_kind > RP_PLANE_XY_MINIMUM) return;
  auto give = [&](uint32_t kind, bool on_x) {
    // Planes that have not been made yet have no mapping and are skipped; they pick up the unit
    // later in make_plane.
    if (HK_Coordinate_Mapping *mapping = rpe_planes_mapping_of(graph->RP_plane_of_kind(kind))) {
      if (on_x) mapping->set_HK_x_unit(axis_unit);
      else mapping->set_HK_y_unit(axis_unit);
    }
  };
  // The x axis runs vertically in both the X-Y and X-Z planes, so its unit goes to their y side.
  if (minimum_kind == RP_PLANE_YZ_MINIMUM) {
    for (uint32_t kind : {RP_PLANE_XY_MINIMUM, RP_PLANE_XY_MAXIMUM, RP_PLANE_XZ_MINIMUM, RP_PLANE_XZ_MAXIMUM})
      give(kind, false);
  } else if (minimum_kind == RP_PLANE_XZ_MINIMUM) {
    for (uint32_t kind : {RP_PLANE_XY_MINIMUM, RP_PLANE_XY_MAXIMUM, RP_PLANE_YZ_MINIMUM, RP_PLANE_YZ_MAXIMUM})
      give(kind, true);
  } else {
    // The z axis lies across the X-Z planes but up the Y-Z planes, hence the two different sides.
    for (uint32_t kind : {RP_PLANE_XZ_MINIMUM, RP_PLANE_XZ_MAXIMUM}) give(kind, true);
    for (uint32_t kind : {RP_PLANE_YZ_MINIMUM, RP_PLANE_YZ_MAXIMUM}) give(kind, false);
  }
}

// The last case is tested explicitly, so a maker with unset kinds writes nothing.
void RPE_Plane_Maker::store_axis_unit() {
  if (!data_mapping) return;
  if (minimum_kind == RP_PLANE_YZ_MINIMUM) data_mapping->set_RP_x_unit(axis_unit);
  else if (minimum_kind == RP_PLANE_XZ_MINIMUM) data_mapping->set_RP_y_unit(axis_unit);
  else if (minimum_kind == RP_PLANE_XY_MINIMUM) data_mapping->set_RP_z_unit(axis_unit);
}

void RPE_Plane_Maker::RPE_update_dimension_popup() {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(dimension_popup));
  if (!popup) return;
  KOT_Graphic_Edit *edit = graph ? graph->get_KOT_edit_part() : nullptr;
  popup->set_HK_control_enabled(edit && edit->get_KOT_is_geometry_editable() ? 1 : 0);
  // The kind names do not depend on the axis, so they are loaded once. Their order has to match
  // the unit kind indexes, because RPE_dimension_action turns the chosen row straight into a kind
  // code.
  if (popup->get_HK_item_count() == 0)
    if (KOF_Units *units = rpe_planes_units(get_KOT_user_facility()))
      if (KOF_Widestring_List *names = units->get_KOF_kind_names())
        for (uint32_t i = 0; i < names->length; ++i) {
          KOF_Widestring *name = names->KOF_widestring_list_element_at_index(i);
          ZQ_Ref<KOF_Widestring> copy((new KOF_Widestring)->KOF_init_from_utf8(name ? name->KOF_utf8_value() : std::string()));
          popup->HK_add_item_with_title(copy.get());
        }
  const int32_t index = KOF_unit_kind_index_for_code(axis_unit.kind);
  // A kind code without an index falls back to the first row.
  popup->HK_select_item_at_index(index < 0 ? 0 : uint32_t(index));
}

void RPE_Plane_Maker::RPE_update_unit_popup() {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(unit_popup));
  if (!popup) return;
  // The rows depend on the kind, so they are rebuilt only when it differs from the kind they were
  // last built for. Row 0 is "No Unit" and unit i sits at row i + 1.
  if (unit_popup_kind != axis_unit.kind) {
    unit_popup_kind = axis_unit.kind;
    popup->HK_remove_all_items();
    ZQ_Ref<KOF_Widestring> none((new KOF_Widestring)->KOF_init_from_utf8("No Unit"));
    popup->HK_add_item_with_title(none.get());
    KOF_Units *units = rpe_planes_units(get_KOT_user_facility());
    if (units && axis_unit.kind != 0)
      if (KOF_Widestring_List *names = units->KOF_unit_names_of_kind(axis_unit.kind))
        for (uint32_t i = 0; i < names->length; ++i) {
          KOF_Widestring *name = names->KOF_widestring_list_element_at_index(i);
          ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(name ? name->KOF_utf8_value() : std::string()));
          ZQ_Ref<KOF_Widestring> symbol((new KOF_Widestring)->KOF_init_from_utf8(""));
          units->KOF_append_unit_symbol_unit(symbol.get(), KOF_make_unit(axis_unit.kind, KOF_unit_code_at_index(axis_unit.kind, i)));
          // A unit with a symbol reads "name (symbol)"; one without shows its name alone.
          if (symbol->length) title->KOF_set_from_utf8(title->KOF_utf8_value() + " (" + symbol->KOF_utf8_value() + ")");
          popup->HK_add_item_with_title(title.get());
        }
  }
  // Without a kind there are no units to choose, so the pop-up stays on "No Unit" and disabled.
  if (axis_unit.kind == 0) {
    popup->HK_select_item_at_index(0);
    popup->set_HK_control_enabled(0);
    return;
  }
  const int32_t row = KOF_unit_index_in_kind(axis_unit);
  // Shifts past the "No Unit" row: the unit at index 2 selects row 3, while code 0 or an unknown
  // unit selects row 0.
  popup->HK_select_item_at_index(axis_unit.code == 0 || row < 0 ? 0 : uint32_t(row) + 1);
  KOT_Graphic_Edit *edit = graph ? graph->get_KOT_edit_part() : nullptr;
  popup->set_HK_control_enabled(edit && edit->get_KOT_is_geometry_editable() ? 1 : 0);
}

void RPE_Plane_Maker::RPE_dimension_action(ZQ_Root *) {
  const uint32_t index = HKE_shape_popup_index(dimension_popup);
  if (index == 0xFFFFFFFFu) return;
  // The unit code is reset to 0 because a code has meaning only within its kind. The unit pop-up
  // is refilled at the end to offer the new kind's units.
  axis_unit = KOF_make_unit(KOF_unit_kind_code_at_index(index), 0);
  store_axis_unit();
  if (synch_flag) RPE_synchronise_planes();
  RPE_update_unit_popup();
}

void RPE_Plane_Maker::RPE_unit_action(ZQ_Root *) {
  const uint32_t index = HKE_shape_popup_index(unit_popup);
  if (index == 0xFFFFFFFFu) return;
  // Undoes the row shift of RPE_update_unit_popup: row 3 gives the unit at index 2. The kind used
  // is the one the rows were built from.
  axis_unit.code = index == 0 ? 0 : KOF_unit_code_at_index(unit_popup_kind, index - 1);
  store_axis_unit();
  if (synch_flag) RPE_synchronise_planes();
}

// Nothing to prepare for this class; the start-up table still needs the function.
extern "C" void RPE_plane_maker_class_setup(int32_t) {}
