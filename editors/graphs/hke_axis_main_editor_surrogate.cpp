/*
 * Runs the inspector controls for one graph axis and the grid that may go with it: range, ticks,
 * labels, placement and unit, plus a linear variant for the slope and intercept of the coordinate
 * map. The range fields and steppers just keep each other in step; their values reach the axis
 * when HKE_apply_axis_metrics has checked them together. Other actions check their own value and
 * write it at once, inside a change of the graph editor. A host must set the orientation before
 * attaching, since attaching reads the axis name and unit by it.
 */
#include "editors/graphs/hke_axis_main_editor_surrogate.h"

#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(HKE_Axis_Settings_Holder_A, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HKE_Axis_Settings_Holder_B, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HKE_Axis_Settings_Holder_C, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HKE_Axis_Main_Editor_Surrogate, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Linear_Axis_Main_Editor_Surrogate, HKE_Axis_Main_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_axis_main_class_ready{false};
std::atomic<bool> hke_linear_axis_main_class_ready{false};
std::atomic<bool> hke_axis_holder_class_ready{false};

using HKE_Axis_Outlet = ZQ_Root *HKE_Axis_Main_Editor_Surrogate::*;

// One registration: the control's name, its outlet and its action.
struct HKE_Axis_Control_Entry {
  const char *name;
  HKE_Axis_Outlet outlet;
  const char *action;  // nil: the control sends nothing
};

using HKE_AMS = HKE_Axis_Main_Editor_Surrogate;

// The registrations in binding order (the location buttons and the two
// unit pop-ups follow them).
const HKE_Axis_Control_Entry k_hke_axis_controls[] = {
    {"label_format_pub", &HKE_AMS::label_format_popup, "HKE_label_format_changed:"},
    {"does_draw_first_label_button", &HKE_AMS::first_label_button, "HKE_label_flag_changed:"},
    {"does_draw_intervening_labels_button", &HKE_AMS::intervening_labels_button, "HKE_label_flag_changed:"},
    {"does_draw_last_label_button", &HKE_AMS::last_label_button, "HKE_label_flag_changed:"},
    {"does_draw_subticks_button", &HKE_AMS::subticks_button, "HKE_tick_flag_changed:"},
    {"does_draw_ticks_button", &HKE_AMS::ticks_button, "HKE_tick_flag_changed:"},
    {"does_draw_tickbase_button", &HKE_AMS::tickbase_button, "HKE_tick_flag_changed:"},
    {"does_update_labels_button", &HKE_AMS::update_labels_button, "HKE_label_flag_changed:"},
    {"does_label_transform_button", &HKE_AMS::label_transform_button, "HKE_label_transform_changed:"},
    {"minimum_text_field", &HKE_AMS::minimum_field, "HKE_axis_minimum_changed:"},
    {"minimum_stepper", &HKE_AMS::minimum_stepper, "HKE_axis_minimum_changed:"},
    {"maximum_text_field", &HKE_AMS::maximum_field, "HKE_axis_maximum_changed:"},
    {"maximum_stepper", &HKE_AMS::maximum_stepper, "HKE_axis_maximum_changed:"},
    {"tick_minimum_text_field", &HKE_AMS::tick_minimum_field, "HKE_tick_minimum_changed:"},
    {"tick_minimum_stepper", &HKE_AMS::tick_minimum_stepper, "HKE_tick_minimum_changed:"},
    {"tick_maximum_text_field", &HKE_AMS::tick_maximum_field, "HKE_tick_maximum_changed:"},
    {"tick_maximum_stepper", &HKE_AMS::tick_maximum_stepper, "HKE_tick_maximum_changed:"},
    {"tick_increment_text_field", &HKE_AMS::tick_increment_field, "HKE_tick_increment_changed:"},
    {"tick_increment_stepper", &HKE_AMS::tick_increment_stepper, "HKE_tick_increment_changed:"},
    {"apply_all_metrics_button", &HKE_AMS::apply_button, "HKE_apply_axis_metrics:"},
    {"numeric_accuracy_text_field", &HKE_AMS::numeric_accuracy_field, "HKE_numeric_accuracy_changed:"},
    {"subtick_count_text_field", &HKE_AMS::subtick_count_field, "HKE_subtick_count_changed:"},
    {"tick_count_text_field", &HKE_AMS::tick_count_field, "HKE_tick_count_changed:"},
    {"tick_color_well", &HKE_AMS::tick_color_well, "HKE_tick_color_changed:"},
    {"tickbase_color_well", &HKE_AMS::tickbase_color_well, "HKE_tick_color_changed:"},
    {"subtick_color_well", &HKE_AMS::subtick_color_well, "HKE_tick_color_changed:"},
    {"tick_width_text_field", &HKE_AMS::tick_width_field, "HKE_tick_measure_changed:"},
    {"tickbase_width_text_field", &HKE_AMS::tickbase_width_field, "HKE_tick_measure_changed:"},
    {"tickbase_offset_text_field", &HKE_AMS::tickbase_offset_field, "HKE_tick_measure_changed:"},
    {"subtick_width_text_field", &HKE_AMS::subtick_width_field, "HKE_tick_measure_changed:"},
    {"tick_length_text_field", &HKE_AMS::tick_length_field, "HKE_tick_measure_changed:"},
    {"subtick_length_text_field", &HKE_AMS::subtick_length_field, "HKE_tick_measure_changed:"},
    {"does_draw_tick_crosshair_button", &HKE_AMS::tick_crosshair_button, nullptr},
    {"tick_crosshair_color_well", &HKE_AMS::tick_crosshair_color_well, nullptr},
};

const char *const k_hke_axis_location_names[6] = {
    "axis_location_1_button", "axis_location_2_button", "axis_location_3_button",
    "axis_location_4_button", "axis_location_5_button", "axis_location_6_button",
};

const char *const k_hke_axis_mapping_names[3] = {
    "linear_map_m_text_field", "linear_map_b_text_field", "linear_map_absolute_button"};

// Placement and tick side of each location button, by tag.
struct HKE_Axis_Location {
  uint32_t placement;
  uint32_t tick_side;
};
// Tags 0 to 5 index this table. The six pairs combine three placements with two tick sides and
// none occurs twice, so one placement and side match exactly one button. The third placement lists
// side 1 first, unlike the other two, so the side cannot be worked out from an odd or even tag.
const HKE_Axis_Location k_hke_axis_locations[6] = {{1, 2}, {1, 1}, {2, 2}, {2, 1}, {3, 1}, {3, 2}};

// The names in binding order for the layout generator, made once.
struct HKE_Axis_Name_Lists {
  // The sizes follow the control table: its 34 rows, 6 location buttons and 2 unit pop-ups make 42
  // names, plus one zeroed slot that stays nil as the end mark. The linear list adds 3 mapping
  // names, which makes 45 and a nil of its own.
  const char *base[sizeof k_hke_axis_controls / sizeof k_hke_axis_controls[0] + 6 + 2 + 1] = {};
  const char *linear[sizeof k_hke_axis_controls / sizeof k_hke_axis_controls[0] + 6 + 2 + 3 + 1] = {};
  HKE_Axis_Name_Lists() {
    size_t n = 0;
    for (const HKE_Axis_Control_Entry &entry : k_hke_axis_controls) base[n++] = entry.name;
    for (const char *name : k_hke_axis_location_names) base[n++] = name;
    base[n++] = "dimension_pub";
    base[n++] = "unit_pub";
    // n is 42 here. The shared names are copied first, and n then runs on to 45 in the linear list
    // alone, so the mapping names stand last, in the order in which the linear variant binds them.
    for (size_t i = 0; i < n; ++i) linear[i] = base[i];
    for (const char *name : k_hke_axis_mapping_names) linear[n++] = name;
  }
};

const HKE_Axis_Name_Lists &hke_axis_name_lists() {
  static const HKE_Axis_Name_Lists lists;
  return lists;
}

void hke_axis_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet,
                       const char *action) {
  // The nil test matters to the linear variant, whose HKE_bind_controls passes the registry on
  // without a test of its own.
  if (!registry) return;
  registry->KOI_register_component_length_outlet_action(name, static_cast<uint32_t>(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}

bool hke_finite(double value) { return std::isfinite(value); }

// The application's shared formatters and the inspector font.
struct HKE_Axis_Formatting {
  KOT_Font *font = nullptr;
  ZQ_Root *number = nullptr;
  ZQ_Root *integer = nullptr;
};

// Walks from the user facility through the application's companion to its edit object. A missing
// step leaves the formatters nil, and the fields then keep what they have. The font is found
// separately, so it can be present when the formatters are not.
HKE_Axis_Formatting hke_axis_formatting(ZQ_Root *user_facility) {
  HKE_Axis_Formatting out;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  if (!facility) return out;
  if (KOT_Font_Cover *cover = facility->get_KOT_font_cover()) out.font = cover->get_KOT_default_font();
  auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion());
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  if (edit) {
    out.number = edit->get_KOT_number_formatter();
    out.integer = edit->get_KOT_integer_formatter();
  }
  return out;
}

void hke_axis_format_field(ZQ_Root *outlet, const HKE_Axis_Formatting &formatting, ZQ_Root *formatter) {
  // Without the application's formatters a field keeps the one it has.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
    field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, formatting.font,
                                                    formatter ? formatter : field->get_KOI_formatter());
}

void hke_axis_set_dirty_type(ZQ_Root *outlet, uint32_t type) {
  if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet)) field->set_KOI_dirty_type(type);
}

// The fallback is what a missing field means to the caller: HKE_apply_axis_metrics passes the
// stored value, so that value stays as it is, while hke_range_pair_action passes NAN, which it
// then refuses.
double hke_field_double(ZQ_Root *outlet, double fallback) {
  KOI_Control *field = HKE_graph_field(outlet);
  return field ? field->KOI_double_value() : fallback;
}

// The well writes into the color object the style already holds, so a style without a stroke color
// is left alone. hke_show_stroke_color is the same step in the other direction.
void hke_stroke_color_into(HK_Color_Well_Behavior *well, HK_Graphic_Attributes *attributes) {
  if (well && attributes && attributes->get_HK_stroke_color()) well->HK_get_color(attributes->get_HK_stroke_color());
}

void hke_show_stroke_color(ZQ_Root *outlet, HK_Graphic_Attributes *attributes) {
  HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet);
  if (well && attributes && attributes->get_HK_stroke_color()) well->set_HK_color(attributes->get_HK_stroke_color());
}

void hke_show_state(ZQ_Root *outlet, uint8_t state) {
  if (HK_Button_Behavior *button = HKE_graph_button(outlet)) button->HK_update_state(state ? 1 : 0);
}

void hke_end_panel(ZQ_Root *outlet) {
  if (HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet)) well->HK_end_panel_session();
}

// Sends an operation that answers an object by name (nil when the
// receiver does not answer it).
ZQ_Root *hke_axis_send_get(ZQ_Root *receiver, const char *selector) {
  if (!receiver) return nullptr;
  ZQ_Selector sel = KOF_selector_from_name(selector);
  if (!receiver->KOF_responds_to_selector(sel)) return nullptr;
  // The "@" asks for an object result. The answer is handed on only when the call reports success,
  // and nil stands for failure, so callers need a single test.
  ZQ_Root *answer = nullptr;
  return receiver->KOF_perform_selector_with_arguments(sel, "@", nullptr, &answer) ? answer : nullptr;
}

}  // namespace

// ---- Linear map records of the mappings ----

bool HKE_axis_linear_map_of(HK_Coordinate_Mapping *mapping, uint32_t orientation, HK_Linear_Map *map) {
  // Finds the linear map of one direction, if that direction has one. Linear and angular mappings
  // have it for both; with a logarithmic y it exists for x, with a logarithmic x for y, and the
  // log angular mapping has it for x. Otherwise the answer is false and *map keeps its contents,
  // which the linear variant uses to supply a default.
  if (!mapping || !map) return false;
  const bool x = orientation == HKE_AXIS_X;
  if (orientation != HKE_AXIS_X && orientation != HKE_AXIS_Y) return false;
  if (auto *linear = dynamic_cast<HK_Linear_Mapping *>(mapping)) {
    *map = x ? linear->get_HK_x_linear_map() : linear->get_HK_y_linear_map();
    return true;
  }
  if (auto *angular = dynamic_cast<HK_Angular_Mapping *>(mapping)) {
    *map = x ? angular->get_HK_x_linear_map() : angular->get_HK_y_linear_map();
    return true;
  }
  if (auto *y_log = dynamic_cast<HK_Y_Log_Mapping *>(mapping); y_log && x) {
    *map = y_log->get_HK_x_linear_map();
    return true;
  }
  if (auto *x_log = dynamic_cast<HK_X_Log_Mapping *>(mapping); x_log && !x) {
    *map = x_log->get_HK_y_linear_map();
    return true;
  }
  if (auto *log_angular = dynamic_cast<HK_Log_Angular_Mapping *>(mapping); log_angular && x) {
    *map = log_angular->get_HK_x_linear_map();
    return true;
  }
  return false;
}

bool HKE_set_axis_linear_map_of(HK_Coordinate_Mapping *mapping, uint32_t orientation, HK_Linear_Map map) {
  // Mirrors the lookup above, type for type. The two must be changed together: a mapping known to
  // the lookup alone would show a map that cannot be stored. False means that nothing was written.
  if (!mapping) return false;
  const bool x = orientation == HKE_AXIS_X;
  if (orientation != HKE_AXIS_X && orientation != HKE_AXIS_Y) return false;
  if (auto *linear = dynamic_cast<HK_Linear_Mapping *>(mapping)) {
    x ? linear->set_HK_x_linear_map(map) : linear->set_HK_y_linear_map(map);
    return true;
  }
  if (auto *angular = dynamic_cast<HK_Angular_Mapping *>(mapping)) {
    x ? angular->set_HK_x_linear_map(map) : angular->set_HK_y_linear_map(map);
    return true;
  }
  if (auto *y_log = dynamic_cast<HK_Y_Log_Mapping *>(mapping); y_log && x) {
    y_log->set_HK_x_linear_map(map);
    return true;
  }
  if (auto *x_log = dynamic_cast<HK_X_Log_Mapping *>(mapping); x_log && !x) {
    x_log->set_HK_y_linear_map(map);
    return true;
  }
  if (auto *log_angular = dynamic_cast<HK_Log_Angular_Mapping *>(mapping); log_angular && x) {
    log_angular->set_HK_x_linear_map(map);
    return true;
  }
  return false;
}

const char *const *HKE_axis_main_registration_names() { return hke_axis_name_lists().base; }
const char *const *HKE_linear_axis_main_registration_names() { return hke_axis_name_lists().linear; }

// ---- Life ----

HKE_Axis_Main_Editor_Surrogate *HKE_Axis_Main_Editor_Surrogate::HKE_init_with_editor_index(HKE_Editor *host,
                                                                                         uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // An axis starts as one with a grid, so Apply and the subtick count also write to the grid until
  // is_grid_axis is cleared. A listed_kind of -1 means that no kind is listed yet, which makes the
  // first unit refresh fill the pop-up. The name is made once, since the destructor releases just
  // one.
  is_grid_axis = 1;
  axis_orientation = 0;
  refresh_mode = HKE_AXIS_REFRESH_RANGE;
  display_unit = {0, 0};
  axis_unit = {0, 0};
  listed_kind = -1;
  if (!axis_name) axis_name = (new KOF_Widestring)->KOF_init_from_utf8("");
  return this;
}

HKE_Axis_Main_Editor_Surrogate::~HKE_Axis_Main_Editor_Surrogate() { ZQ_RELEASE(axis_name); }

void HKE_Axis_Main_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  for (const HKE_Axis_Control_Entry &entry : k_hke_axis_controls)
    hke_axis_register(registry, entry.name, &(this->*entry.outlet), entry.action);
  ZQ_Selector location_action = KOF_selector_from_name("HKE_axis_location_changed:");
  // The six buttons share one action, so each is registered with its index as well, and
  // HKE_axis_location_changed tells them apart by a tag. The order of the names must therefore
  // match the rows of k_hke_axis_locations.
  for (uint32_t i = 0; i < 6; ++i)
    registry->KOI_register_component_length_outlet_action_kind(
        k_hke_axis_location_names[i], static_cast<uint32_t>(std::strlen(k_hke_axis_location_names[i])),
        &location_buttons[i], location_action, i);
  hke_axis_register(registry, "dimension_pub", &dimension_popup, "HKE_dimension_changed:");
  hke_axis_register(registry, "unit_pub", &unit_popup, "HKE_unit_changed:");
}

void HKE_Axis_Main_Editor_Surrogate::HKE_configure_controls() {
  HKE_Editor_Surrogate::HKE_configure_controls();
  for (ZQ_Root *&button : location_buttons) button = nullptr;
}

void HKE_Axis_Main_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  const HKE_Axis_Formatting formatting = hke_axis_formatting(get_KOT_user_facility());
  for (ZQ_Root *field : {minimum_field, maximum_field, tick_minimum_field, tick_maximum_field, tick_increment_field,
                         tick_width_field, subtick_width_field, tick_length_field, subtick_length_field,
                         tickbase_width_field, tickbase_offset_field})
    hke_axis_format_field(field, formatting, formatting.number);
  for (ZQ_Root *field : {numeric_accuracy_field, subtick_count_field, tick_count_field})
    hke_axis_format_field(field, formatting, formatting.integer);
  // What stands in these five fields has not reached the axis until Apply, so they get a dirty
  // type of their own. HKE_show_axis_range swaps it while it writes stored values and then puts it
  // back.
  for (ZQ_Root *field : {minimum_field, maximum_field, tick_minimum_field, tick_maximum_field, tick_increment_field})
    hke_axis_set_dirty_type(field, KOI_DIRTY_EMPHASIS);
  // The same value with both signs gives the bounds and tick limits a range symmetric about zero.
  // The increment's stepper starts at 0 instead, as a negative increment would be refused on
  // Apply, and it takes the integer formatter because it moves in steps of 1.
  const double open = HK_Control_Qualifier::HK_no_value();
  for (ZQ_Root *outlet : {minimum_stepper, maximum_stepper, tick_minimum_stepper, tick_maximum_stepper}) {
    HK_Stepper_Behavior *stepper = HKE_graph_stepper(outlet);
    if (!stepper) continue;
    stepper->set_HK_formatter(formatting.number);
    stepper->set_HK_control_minimum(-open);
    stepper->set_HK_control_maximum(open);
  }
  if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(tick_increment_stepper)) {
    stepper->set_HK_formatter(formatting.integer);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(open);
  }
}

void HKE_Axis_Main_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  for (ZQ_Root *field : {minimum_field, maximum_field, tick_minimum_field, tick_maximum_field, tick_increment_field,
                         numeric_accuracy_field, subtick_count_field, tick_count_field, tick_width_field,
                         subtick_width_field, tick_length_field, subtick_length_field, tickbase_width_field,
                         tickbase_offset_field})
    HKE_append_key_view(list, field);
}

void HKE_Axis_Main_Editor_Surrogate::KOT_update_controls() {
  // The mode picks one group of controls, so after changing it a host has to refresh again before
  // the new group shows the axis. Range mode is the one set at init. An unknown mode refreshes
  // nothing here, though the linear variant still shows its mapping afterwards.
  switch (refresh_mode) {
    case HKE_AXIS_REFRESH_RANGE:
      HKE_show_axis_range();
      // The tick count field stands in the range group: it shows the
      // axis's count here too, not only on the ticks page.
      HKE_show_tick_count();
      HKE_update_dimension_popup();
      HKE_update_unit_popup();
      break;
    case HKE_AXIS_REFRESH_LABELS:
      HKE_update_label_controls();
      break;
    case HKE_AXIS_REFRESH_TICKS:
      HKE_update_tick_controls();
      HKE_show_tick_count();
      break;
    default:
      break;
  }
}

void HKE_Axis_Main_Editor_Surrogate::KOT_detach_from_graphic() {
  // Sessions of the color panel are ended before the base class lets the graphic go.
  // KOT_release_edit_part has the same list, so a further well belongs in both.
  for (ZQ_Root *well : {tick_color_well, tickbase_color_well, subtick_color_well, tick_crosshair_color_well})
    hke_end_panel(well);
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Axis_Main_Editor_Surrogate::KOT_release_edit_part() {
  for (ZQ_Root *well : {tick_color_well, tickbase_color_well, subtick_color_well, tick_crosshair_color_well})
    hke_end_panel(well);
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_attach_axis_grid_coordinate_editor(ZQ_Root *axis_graphic,
                                                                           ZQ_Root *grid_graphic, ZQ_Root *mapping,
                                                                           HKE_Editor *host) {
  // The parts are looked up once and kept as borrowed pointers. That includes the label formatter,
  // so an axis that is given another formatter, source or draw part has to be attached again
  // before the label controls act on the new one.
  set_HKE_host_editor(host);
  graph_editor = dynamic_cast<HKE_Graphic_Editor *>(host);
  graph = host ? dynamic_cast<KOT_Graphic_Master *>(host->get_KOT_edited_object()) : nullptr;
  axis = dynamic_cast<KOT_Graphic_Master *>(axis_graphic);
  axis_source = axis ? axis->source_part : nullptr;
  axis_draw = axis ? dynamic_cast<HK_Axis_Draw *>(axis->draw_part) : nullptr;
  label_formatter = axis_draw ? axis_draw->get_HK_tick_label_formatter() : nullptr;
  grid = dynamic_cast<KOT_Graphic_Master *>(grid_graphic);
  grid_source = grid ? grid->source_part : nullptr;
  grid_draw = grid ? dynamic_cast<HK_Grid_Draw *>(grid->draw_part) : nullptr;
  data_coordinate = dynamic_cast<HK_Coordinate_Mapping *>(mapping);
  undo_title = graph_editor ? graph_editor->get_HKE_history_label() : nullptr;
  // The unit has to be read before HKE_update_stepper_units passes it on. Resetting listed_kind
  // makes the unit pop-up build its list afresh, even when the new axis measures the same kind as
  // the last one.
  read_axis_name_and_unit();
  listed_kind = -1;
  HKE_update_stepper_units();
}

void HKE_Axis_Main_Editor_Surrogate::set_HKE_data_coordinate(ZQ_Root *mapping) {
  data_coordinate = dynamic_cast<HK_Coordinate_Mapping *>(mapping);
  read_axis_name_and_unit();
}

void HKE_Axis_Main_Editor_Surrogate::read_axis_name_and_unit() {
  // Without an orientation or a mapping the present name and unit stand. A mapping that has no
  // value writer keeps the old name but still supplies its unit. The name's text is copied,
  // because axis_name is owned here.
  if (axis_orientation != HKE_AXIS_X && axis_orientation != HKE_AXIS_Y) return;
  if (!data_coordinate) return;
  const bool x = axis_orientation == HKE_AXIS_X;
  if (HK_Coordinate_Value_Writer *writer = data_coordinate->get_HK_coordinate_value_writer()) {
    KOF_Widestring *name = x ? writer->get_HK_x_axis_name() : writer->get_HK_y_axis_name();
    if (name && axis_name) axis_name->KOF_widestring_copy_from(name);
  }
  axis_unit = x ? data_coordinate->get_HK_x_unit() : data_coordinate->get_HK_y_unit();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_begin_change() {
  if (graph_editor) graph_editor->HKE_begin_change();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_end_change() {
  if (graph_editor) graph_editor->HKE_end_change();
}

KOT_Graphic_Edit *HKE_Axis_Main_Editor_Surrogate::get_HKE_graph_edit_part() const {
  return graph_editor ? graph_editor->get_HKE_edit_part() : nullptr;
}

void HKE_Axis_Main_Editor_Surrogate::report(const char *message, ZQ_Root *view) {
  HKE_graph_report(get_KOT_user_facility(), message, view);
}

HK_Axis_Source *HKE_Axis_Main_Editor_Surrogate::range_source() const {
  return dynamic_cast<HK_Axis_Source *>(axis_source);
}

// ---- Units, grid and snapping ----

uint8_t HKE_Axis_Main_Editor_Surrogate::HKE_set_axis_unit(KOF_Unit unit) {
  // The unit is kept here for the pop-ups and steppers, and stored in the mapping for this axis
  // alone. The answer tells whether the linear map was rewritten too: 0 in this class, and 1 in
  // the linear variant when it sets the map for degrees.
  axis_unit = unit;
  if (data_coordinate && axis_orientation == HKE_AXIS_X) data_coordinate->set_HK_x_unit(unit);
  if (data_coordinate && axis_orientation == HKE_AXIS_Y) data_coordinate->set_HK_y_unit(unit);
  return 0;
}

void HKE_Axis_Main_Editor_Surrogate::HKE_update_snap_grid() {
  auto *source = dynamic_cast<HK_Grid_Source *>(grid_source);
  auto *edit = dynamic_cast<HK_Graph_Edit *>(get_HKE_graph_edit_part());
  HK_Position_Readout *scale = edit ? edit->get_HK_unit_scale() : nullptr;
  if (!source || !grid_draw || !scale) return;
  // The values come from the grid and not from the axis, so callers have to store the grid's first
  // line, increment and minor line count before they call this.
  const double first = source->get_HK_first_grid_line();
  const double increment = source->get_HK_grid_line_increment();
  // A grid that cannot be counted keeps the snapping it has.
  if (increment == 0 || !hke_finite(increment) || !hke_finite(first)) return;
  // There is one more part than there are minor lines: an increment of 5 with 3 lines gives 5 / 4
  // = 1.25. The sum is made in double, so the divisor is at least 1.
  const double step = increment / (static_cast<double>(grid_draw->get_HK_minor_line_count()) + 1.0);
  if (axis_orientation == HKE_AXIS_X) {
    scale->set_HK_x_grid_origin(first);
    scale->set_HK_x_major_step(increment);
    scale->set_HK_x_snap_step(step);
  } else if (axis_orientation == HKE_AXIS_Y) {
    scale->set_HK_y_grid_origin(first);
    scale->set_HK_y_major_step(increment);
    scale->set_HK_y_snap_step(step);
  }
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_grid_count() {
  if (!is_grid_axis) return;
  const char *getter = axis_orientation == HKE_AXIS_X   ? "get_HKE_x_grid_surrogate"
                       : axis_orientation == HKE_AXIS_Y ? "get_HKE_y_grid_surrogate"
                                                        : nullptr;
  // The grid count field belongs to another surrogate of the same host, so it is reached by name:
  // the host is asked for the grid surrogate of this direction, and that one is told to show its
  // count. Where the host lacks the getter or the surrogate lacks the operation, nothing is
  // refreshed.
  ZQ_Root *surrogate = getter ? hke_axis_send_get(get_HKE_host_editor(), getter) : nullptr;
  ZQ_Selector show = KOF_selector_from_name("HKE_show_grid_count");
  if (surrogate && surrogate->KOF_responds_to_selector(show)) surrogate->KOF_perform_selector(show);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_subgrid_count() {
  if (!is_grid_axis) return;
  const char *getter = axis_orientation == HKE_AXIS_X   ? "get_HKE_x_grid_surrogate"
                       : axis_orientation == HKE_AXIS_Y ? "get_HKE_y_grid_surrogate"
                                                        : nullptr;
  // Takes the same route as HKE_show_grid_count, for the minor line count.
  // HKE_subtick_count_changed needs it because it writes that count into the grid behind the grid
  // surrogate's back.
  ZQ_Root *surrogate = getter ? hke_axis_send_get(get_HKE_host_editor(), getter) : nullptr;
  ZQ_Selector show = KOF_selector_from_name("HKE_show_subgrid_count");
  if (surrogate && surrogate->KOF_responds_to_selector(show)) surrogate->KOF_perform_selector(show);
}

// ---- Range and Apply ----

void HKE_Axis_Main_Editor_Surrogate::show_pair(ZQ_Root *field, ZQ_Root *stepper, double value) {
  // A panel may have just one of the two controls; each is looked up on its own, so the one that
  // exists is still written.
  if (KOI_Control *control = HKE_graph_field(field)) control->KOI_update_to_double_value(value);
  if (HK_Stepper_Behavior *behaviour = HKE_graph_stepper(stepper)) behaviour->set_HK_control_value(value);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_axis_minimum() {
  if (HK_Axis_Source *source = range_source()) show_pair(minimum_field, minimum_stepper, source->get_HK_axis_minimum());
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_axis_maximum() {
  if (HK_Axis_Source *source = range_source()) show_pair(maximum_field, maximum_stepper, source->get_HK_axis_maximum());
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_minimum() {
  if (HK_Axis_Source *source = range_source())
    show_pair(tick_minimum_field, tick_minimum_stepper, source->get_HK_first_tick());
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_maximum() {
  if (HK_Axis_Source *source = range_source())
    show_pair(tick_maximum_field, tick_maximum_stepper, source->get_HK_last_tick());
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_increment() {
  HK_Axis_Source *source = range_source();
  if (!source) return;
  // The increment's stepper moves by 1, while the bounds and tick limits move by the tick
  // increment: with 2.5, one step up takes a minimum of 0 to 2.5. These step sizes follow the
  // stored increment, not one that was typed but not yet applied.
  const double increment = source->get_HK_tick_increment();
  show_pair(tick_increment_field, tick_increment_stepper, increment);
  if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(tick_increment_stepper)) stepper->set_HK_increment(1.0);
  for (ZQ_Root *outlet : {minimum_stepper, maximum_stepper, tick_minimum_stepper, tick_maximum_stepper})
    if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(outlet)) stepper->set_HK_increment(increment);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_axis_range() {
  ZQ_Root *const fields[] = {minimum_field, maximum_field, tick_minimum_field, tick_maximum_field,
                             tick_increment_field};
  // The dirty type is changed before the five writes and put back after them, so a return added in
  // between would leave the fields in the wrong type.
  for (ZQ_Root *field : fields) hke_axis_set_dirty_type(field, KOI_DIRTY_HIGHLIGHT_ALWAYS);
  HKE_show_axis_minimum();
  HKE_show_axis_maximum();
  HKE_show_tick_minimum();
  HKE_show_tick_maximum();
  HKE_show_tick_increment();
  for (ZQ_Root *field : fields) hke_axis_set_dirty_type(field, KOI_DIRTY_EMPHASIS);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_count() {
  // The tick count is derived from the first tick, the last tick and the increment, so it has to
  // be shown again after one of them is stored. A source of another type leaves the field
  // untouched.
  KOI_Control *field = HKE_graph_field(tick_count_field);
  HK_Axis_Source *source = range_source();
  if (!field || !source) return;
  field->KOI_update_to_unsigned_value(
      HKE_graph_run_count(source->get_HK_first_tick(), source->get_HK_last_tick(), source->get_HK_tick_increment()));
}

namespace {

// One value of the range group: its controls, its show step and messages.
struct HKE_Range_Row {
  ZQ_Root *field;
  ZQ_Root *stepper;
  void (HKE_Axis_Main_Editor_Surrogate::*show)();
  const char *invalid;
  bool keeps_stepper;  // the increment's stepper does not follow its field
};

}  // namespace

// Carries a value from one control of a pair to the other and stops there: the axis is not written
// and no change is opened, so the value waits for Apply. The sender tells which control leads.
// Typing 3 in the minimum field sets its stepper to 3, and a step writes the new number into the
// field.
static void hke_range_pair_action(HKE_Axis_Main_Editor_Surrogate *surrogate, const HKE_Range_Row &row,
                                  ZQ_Root *sender) {
  const bool from_stepper = HKE_graph_is_sender(sender, row.stepper);
  const bool from_field = !from_stepper && HKE_graph_is_sender(sender, row.field);
  if (!from_stepper && !from_field) return;
  double value = 0;
  if (from_stepper) {
    HK_Stepper_Behavior *stepper = HKE_graph_stepper(row.stepper);
    // NAN stands for a stepper or field that cannot be read, so it takes the same path as
    // unreadable text: the stored value is shown again and the row's message is reported beside
    // the field.
    value = stepper ? stepper->get_HK_control_value() : NAN;
  } else {
    value = hke_field_double(row.field, NAN);
  }
  if (!hke_finite(value)) {
    (surrogate->*row.show)();
    HKE_graph_report(surrogate->get_KOT_user_facility(), row.invalid, row.field);
    return;
  }
  if (from_stepper) {
    if (KOI_Control *field = HKE_graph_field(row.field)) field->KOI_update_to_double_value(value);
  } else if (!row.keeps_stepper) {
    if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(row.stepper)) stepper->set_HK_control_value(value);
  }
}

void HKE_Axis_Main_Editor_Surrogate::HKE_axis_minimum_changed(ZQ_Root *sender) {
  hke_range_pair_action(this,
                        {minimum_field, minimum_stepper, &HKE_AMS::HKE_show_axis_minimum,
                         "Minimum must be a valid decimal number.\n", false},
                        sender);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_axis_maximum_changed(ZQ_Root *sender) {
  hke_range_pair_action(this,
                        {maximum_field, maximum_stepper, &HKE_AMS::HKE_show_axis_maximum,
                         "Maximum must be a valid decimal number.\n", false},
                        sender);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_tick_minimum_changed(ZQ_Root *sender) {
  hke_range_pair_action(this,
                        {tick_minimum_field, tick_minimum_stepper, &HKE_AMS::HKE_show_tick_minimum,
                         "Tick minimum must be a valid decimal number.\n", false},
                        sender);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_tick_maximum_changed(ZQ_Root *sender) {
  hke_range_pair_action(this,
                        {tick_maximum_field, tick_maximum_stepper, &HKE_AMS::HKE_show_tick_maximum,
                         "Tick maximum must be a valid decimal number.\n", false},
                        sender);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_tick_increment_changed(ZQ_Root *sender) {
  hke_range_pair_action(this,
                        {tick_increment_field, tick_increment_stepper, &HKE_AMS::HKE_show_tick_increment,
                         "Tick increment must be a valid decimal number.\n", true},
                        sender);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_apply_axis_metrics(ZQ_Root *sender) {
  HK_Axis_Source *source = range_source();
  if (!source) return;
  // For the Apply button the window's first responder is cleared before the fields are read below,
  // so whatever a field does on losing the focus comes ahead of the reads. The window is found
  // through the minimum field; without one this step is skipped.
  if (HKE_graph_is_sender(sender, apply_button)) {
    auto *view = dynamic_cast<KOI_View *>(minimum_field);
    if (auto *window = view ? dynamic_cast<KOI_Window *>(view->get_KOI_window()) : nullptr)
      window->KOI_update_to_first_responder(nullptr);
  }
  // A missing field falls back to the stored value, so a panel that shows part of the range can
  // still apply it and leaves the rest unchanged.
  const double minimum = hke_field_double(minimum_field, source->get_HK_axis_minimum());
  const double maximum = hke_field_double(maximum_field, source->get_HK_axis_maximum());
  const double tick_minimum = hke_field_double(tick_minimum_field, source->get_HK_first_tick());
  const double tick_maximum = hke_field_double(tick_maximum_field, source->get_HK_last_tick());
  const double increment = hke_field_double(tick_increment_field, source->get_HK_tick_increment());

  // Failures are gathered so that one message can name several of them. The five finiteness checks
  // and the three comparisons can add at most eight entries, which is the size of the array; the
  // interval check runs only when there were none.
  std::string message;
  ZQ_Root *failing[8] = {};
  uint32_t failures = 0;
  auto fail = [&](const char *text, ZQ_Root *field) {
    message += text;
    if (failures < 8) failing[failures] = field;
    ++failures;
  };
  // A failing field goes back to its stored value at once, but the local copy keeps what was
  // entered, so the comparisons further down still judge the user's numbers.
  if (!hke_finite(minimum)) {
    fail("Minimum must be a valid decimal number.\n", minimum_field);
    HKE_show_axis_minimum();
  }
  if (!hke_finite(maximum)) {
    fail("Maximum must be a valid decimal number.\n", maximum_field);
    HKE_show_axis_maximum();
  }
  if (!hke_finite(tick_minimum)) {
    fail("Tick minimum must be a valid decimal number.\n", tick_minimum_field);
    HKE_show_tick_minimum();
  }
  if (!hke_finite(tick_maximum)) {
    fail("Tick maximum must be a valid decimal number.\n", tick_maximum_field);
    HKE_show_tick_maximum();
  }
  if (!hke_finite(increment)) {
    fail("Tick increment must be a valid decimal number.\n", tick_increment_field);
    HKE_show_tick_increment();
  }
  // Both tests are false for a NaN, so a NaN bound gets no second message here. Equality picks the
  // wording: 5 and 5 get the "not equal to" text, 6 and 5 the shorter one. Both fields are
  // restored, since either may be the wrong one.
  if (minimum == maximum || minimum > maximum) {
    fail(minimum == maximum ? "The axis minimum must be strictly less than (not equal to) the axis maximum.\n"
                            : "The axis minimum must be strictly less than the axis maximum.\n",
         maximum_field);
    HKE_show_axis_minimum();
    HKE_show_axis_maximum();
  }
  if (tick_minimum == tick_maximum || tick_minimum > tick_maximum) {
    fail(tick_minimum == tick_maximum
             ? "The tick minimum must be strictly less than (not equal to) the tick maximum.\n"
             : "The tick minimum must be strictly less than the tick maximum.\n",
         tick_maximum_field);
    HKE_show_tick_minimum();
    HKE_show_tick_maximum();
  }
  if (increment <= 0) {
    fail("The tick increment must be greater than zero.\n", tick_increment_field);
    HKE_show_tick_increment();
  }
  // The quotient has a meaning only for finite, ordered ticks and a positive increment, so it is
  // not formed after a failure.
  if (failures == 0) {
    // The quotient is compared as a double, so a huge or negative one can
    // never wrap into an accepted count.
    const double intervals = std::floor((tick_maximum - tick_minimum) / increment);
    // Ticks from 0 to 10 by 2.5 give 4 intervals and pass; an increment of 20 gives 0 and is
    // refused. A span too large for a double becomes infinite and fails the upper limit. Writing
    // the test as a negated range would refuse a NaN as well.
    if (!(intervals >= 1 && intervals <= HKE_AXIS_MAXIMUM_INTERVALS)) {
      fail("The tick increment must produce a tick count less than 100.\n", tick_increment_field);
      HKE_show_tick_minimum();
      HKE_show_tick_maximum();
      HKE_show_tick_increment();
    }
  }
  if (failures) {
    // The message goes beside the last field that failed, unless the sender is itself among those
    // that failed; then it goes beside the sender.
    ZQ_Root *beside = failing[failures <= 8 ? failures - 1 : 7];
    for (uint32_t i = 0; i < failures && i < 8; ++i)
      if (failing[i] && HKE_graph_is_sender(sender, failing[i])) beside = failing[i];
    report(message.c_str(), beside);
    return;
  }
  // Nothing has been stored up to this point, so a refusal leaves neither a half-applied range nor
  // an undo title behind.
  HKE_graph_compose_title(undo_title, axis_name, " Axis Metrics");
  HKE_begin_change();
  source->set_HK_axis_minimum(minimum);
  source->set_HK_axis_maximum(maximum);
  source->set_HK_first_tick(tick_minimum);
  source->set_HK_last_tick(tick_maximum);
  source->set_HK_tick_increment(increment);
  // On a grid axis the lines stand on the ticks: the first and last line and the line increment
  // take the tick values. HKE_update_snap_grid reads them back from the grid source, so it has to
  // follow these writes.
  if (is_grid_axis) {
    if (auto *lines = dynamic_cast<HK_Grid_Source *>(grid_source)) {
      lines->set_HK_axis_minimum(minimum);
      lines->set_HK_axis_maximum(maximum);
      lines->set_HK_first_grid_line(tick_minimum);
      lines->set_HK_last_grid_line(tick_maximum);
      lines->set_HK_grid_line_increment(increment);
    }
    if (grid_draw) grid_draw->HK_pull_source_data();
    HKE_update_snap_grid();
  }
  // The draw parts pull once the five values are stored, so none of them picks up a half-written
  // range, and they do so inside the change.
  if (axis_draw) axis_draw->HK_pull_source_data();
  if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  HKE_end_change();
  finish_apply();
}

void HKE_Axis_Main_Editor_Surrogate::finish_apply() {
  // The tick count is shown in the two modes whose group has its field and the grid count in ticks
  // mode, while the range is shown in any mode. The linear variant replaces these conditions with
  // plain calls.
  if (refresh_mode == HKE_AXIS_REFRESH_TICKS || refresh_mode == HKE_AXIS_REFRESH_RANGE) HKE_show_tick_count();
  if (refresh_mode == HKE_AXIS_REFRESH_TICKS) HKE_show_grid_count();
  HKE_show_axis_range();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_tick_count_changed(ZQ_Root *sender) {
  (void)sender;
  HK_Axis_Source *source = range_source();
  KOI_Control *field = HKE_graph_field(tick_count_field);
  if (!source || !field) return;
  const int32_t count = field->KOI_integer_value();
  // -1 is taken as text that is not a whole number, so it is tested before the general lower
  // limit, which would catch it too. Two is the least count accepted, which keeps the divisor
  // count - 1 below at 1 or more.
  const char *refused = count == -1                           ? "The tick count must be a whole number between 1 and 100 inclusive.\n"
                        : count < 2                           ? "The tick count must be greater than one.\n"
                        : count > HKE_AXIS_MAXIMUM_TICK_COUNT ? "The tick count must be less than or equal to 100.\n"
                                                              : nullptr;
  if (refused) {
    report(refused, tick_count_field);
    HKE_show_tick_count();
    return;
  }
  // The limits come from the fields, so limits that were typed but not yet applied are the ones
  // used. That is why they go through the same finiteness and order checks as on Apply.
  const double tick_minimum = hke_field_double(tick_minimum_field, source->get_HK_first_tick());
  if (!hke_finite(tick_minimum)) {
    report("Tick minimum must be a valid decimal number.\n", tick_minimum_field);
    HKE_show_tick_minimum();
    return;
  }
  const double tick_maximum = hke_field_double(tick_maximum_field, source->get_HK_last_tick());
  if (!hke_finite(tick_maximum)) {
    report("Tick maximum must be a valid decimal number.\n", tick_maximum_field);
    HKE_show_tick_maximum();
    return;
  }
  if (tick_minimum == tick_maximum || tick_minimum > tick_maximum) {
    report(tick_minimum == tick_maximum
               ? "The tick minimum must be strictly less than (not equal to) the tick maximum.\n"
               : "The tick minimum must be strictly less than the tick maximum.\n",
           tick_maximum_field);
    HKE_show_tick_minimum();
    HKE_show_tick_maximum();
    return;
  }
  HKE_graph_compose_title(undo_title, axis_name, " Axis Tick Count");
  HKE_begin_change();
  source->set_HK_axis_minimum(tick_minimum);
  source->set_HK_axis_maximum(tick_maximum);
  // A run of count ticks has count - 1 gaps: 0 to 10 with 6 ticks gives 10 / 5 = 2.
  source->set_HK_tick_increment((tick_maximum - tick_minimum) / static_cast<double>(count - 1));
  if (axis_draw) axis_draw->HK_pull_source_data();
  HKE_end_change();
  HKE_show_tick_increment();
}

// ---- Labels ----

void HKE_Axis_Main_Editor_Surrogate::HKE_update_label_controls() {
  if (!axis_draw) return;
  hke_show_state(first_label_button, axis_draw->get_HK_shows_first_label());
  hke_show_state(intervening_labels_button, axis_draw->get_HK_shows_middle_labels());
  hke_show_state(last_label_button, axis_draw->get_HK_shows_last_label());
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(label_format_popup)) {
    auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
    // Items 0, 1 and 2 stand for styles 1, 2 and 3. Another style, or a formatter that is not the
    // number formatter, shows item 0. HKE_label_format_changed uses the same pairs the other way
    // round, so a new style has to be added in both.
    const uint32_t style = numbers ? numbers->get_HK_label_style() : 1;
    popup->HK_select_item_at_index(style == 3 ? 2 : style == 2 ? 1 : 0);
  }
  HKE_show_numeric_accuracy();
  hke_show_state(update_labels_button, axis_draw->get_HK_spare_flag_one());
}

void HKE_Axis_Main_Editor_Surrogate::HKE_show_numeric_accuracy() {
  KOI_Control *field = HKE_graph_field(numeric_accuracy_field);
  // Only a number formatter has an accuracy; with another kind the field keeps the text it had.
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  if (field && numbers) field->KOI_update_to_unsigned_value(numbers->get_HK_numeric_accuracy());
}

void HKE_Axis_Main_Editor_Surrogate::HKE_label_flag_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  const uint8_t state = HKE_graph_button_state(sender);
  const char *title = nullptr;
  // The sender picks a title and a setter, and the single change below applies them, so the four
  // buttons share one path. An unknown sender leaves before a title is written or a change is
  // begun.
  void (HK_Axis_Draw::*set)(uint8_t) = nullptr;
  if (HKE_graph_is_sender(sender, first_label_button)) {
    title = " Axis Does Draw First Label";
    set = &HK_Axis_Draw::set_HK_shows_first_label;
  } else if (HKE_graph_is_sender(sender, intervening_labels_button)) {
    title = " Axis Does Draw Intervening Labels";
    set = &HK_Axis_Draw::set_HK_shows_middle_labels;
  } else if (HKE_graph_is_sender(sender, last_label_button)) {
    title = " Axis Does Draw Last Label";
    set = &HK_Axis_Draw::set_HK_shows_last_label;
  } else if (HKE_graph_is_sender(sender, update_labels_button)) {
    title = " Axis Does Update Labels";
    set = &HK_Axis_Draw::set_HK_spare_flag_one;
  } else {
    return;
  }
  HKE_graph_compose_title(undo_title, axis_name, title);
  HKE_begin_change();
  (axis_draw->*set)(state);
  axis_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_label_transform_changed(ZQ_Root *sender) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("HKE_label_transform_changed:"), this, KOF_note("this needs updating\n"));
  if (!axis_draw) return;
  HKE_graph_compose_title(undo_title, axis_name, " Axis Does Label Transform");
  HKE_begin_change();
  axis_draw->set_HK_spare_flag_two(HKE_graph_button_state(sender));
  HKE_show_axis_range();
  axis_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_label_format_changed(ZQ_Root *sender) {
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  if (!numbers || !axis_draw) return;
  // UINT32_MAX stands for a sender without a pop-up. It falls to style 1, as does an index other
  // than 1 or 2.
  const uint32_t index = popup ? popup->get_HK_selected_index() : UINT32_MAX;
  HKE_graph_compose_title(undo_title, axis_name, " Axis Label Format");
  HKE_begin_change();
  numbers->set_HK_label_style(index == 2 ? 3 : index == 1 ? 2 : 1);
  axis_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_numeric_accuracy_changed(ZQ_Root *sender) {
  (void)sender;
  KOI_Control *field = HKE_graph_field(numeric_accuracy_field);
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  if (!field || !numbers || !axis_draw) return;
  const int32_t accuracy = field->KOI_integer_value();
  // The cast folds both limits into one test: -5 becomes 4294967291 and fails as too large. -1 is
  // singled out first because it is taken as text that is not a whole number and has its own
  // message.
  const char *refused =
      accuracy == -1 ? "Numeric accuracy must be a whole number greater than or equal to zero and less than 14.\n"
      : static_cast<uint32_t>(accuracy) >= HKE_AXIS_ACCURACY_LIMIT
          ? "Numeric accuracy must be greater than or equal to zero and less than 14.\n"
          : nullptr;
  if (refused) {
    report(refused, numeric_accuracy_field);
    HKE_show_numeric_accuracy();
    return;
  }
  HKE_graph_compose_title(undo_title, axis_name, " Axis Numeric Accuracy");
  HKE_begin_change();
  numbers->set_HK_numeric_accuracy(static_cast<uint32_t>(accuracy));
  axis_draw->HK_pull_source_data();
  HKE_end_change();
}

// ---- Ticks ----

void HKE_Axis_Main_Editor_Surrogate::HKE_show_subtick_count() {
  if (KOI_Control *field = HKE_graph_field(subtick_count_field); field && axis_draw)
    field->KOI_update_to_unsigned_value(axis_draw->get_HK_minor_tick_count());
}

void HKE_Axis_Main_Editor_Surrogate::HKE_update_location_buttons() {
  if (!axis_draw) return;
  const uint32_t stored_placement = axis_draw->get_HK_axis_placement();
  // A stored placement other than 2 or 3 counts as 1, and a direction other than 2 as side 1, so
  // one of the six buttons is lit whatever the axis holds. Placement 3 with direction 2 lights the
  // button at index 5.
  const uint32_t placement = stored_placement == 2 || stored_placement == 3 ? stored_placement : 1;
  const uint32_t side = axis_draw->get_HK_tick_direction() == 2 ? 2 : 1;
  for (uint32_t i = 0; i < 6; ++i)
    hke_show_state(location_buttons[i],
                   k_hke_axis_locations[i].placement == placement && k_hke_axis_locations[i].tick_side == side);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_update_tick_controls() {
  if (!axis_draw) return;
  hke_show_state(subticks_button, axis_draw->get_HK_draws_minor_ticks());
  hke_show_state(ticks_button, axis_draw->get_HK_draws_major_ticks());
  hke_show_state(tickbase_button, axis_draw->get_HK_draws_axis_line());
  HKE_show_subtick_count();
  HKE_update_location_buttons();
  // The widths and colors come from three styles: one for the major ticks, one for the minor
  // ticks, and the axis's own attributes for the tickbase. The lengths and the offset are stored
  // in the draw part itself.
  HK_Graphic_Attributes *ticks = axis_draw->get_HK_major_tick_style();
  HK_Graphic_Attributes *subticks = axis_draw->get_HK_minor_tick_style();
  HK_Graphic_Attributes *tickbase = axis_draw->get_HK_attributes();
  // The present flag keeps a missing style from being shown as a width of 0: the field then keeps
  // its old text.
  auto show_float = [](ZQ_Root *outlet, bool present, float value) {
    if (KOI_Control *field = HKE_graph_field(outlet); field && present) field->KOI_update_to_float_value(value);
  };
  show_float(tick_width_field, ticks, ticks ? ticks->get_HK_line_width() : 0);
  show_float(tickbase_width_field, tickbase, tickbase ? tickbase->get_HK_line_width() : 0);
  show_float(tickbase_offset_field, true, axis_draw->get_HK_axis_offset());
  show_float(subtick_width_field, subticks, subticks ? subticks->get_HK_line_width() : 0);
  show_float(tick_length_field, true, axis_draw->get_HK_major_tick_length());
  show_float(subtick_length_field, true, axis_draw->get_HK_minor_tick_length());
  hke_show_stroke_color(tick_color_well, ticks);
  hke_show_stroke_color(tickbase_color_well, tickbase);
  hke_show_stroke_color(subtick_color_well, subticks);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_tick_flag_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  const char *title = nullptr;
  // The chosen setter is carried by a member pointer to the one write below. The button's state is
  // read from the sender only after it is known to be one of the three buttons.
  void (HK_Axis_Draw::*set)(uint8_t) = nullptr;
  if (HKE_graph_is_sender(sender, ticks_button)) {
    title = " Axis Does Draw Ticks";
    set = &HK_Axis_Draw::set_HK_draws_major_ticks;
  } else if (HKE_graph_is_sender(sender, subticks_button)) {
    title = " Axis Does Draw Subticks";
    set = &HK_Axis_Draw::set_HK_draws_minor_ticks;
  } else if (HKE_graph_is_sender(sender, tickbase_button)) {
    title = " Axis Does Draw Tickbase";
    set = &HK_Axis_Draw::set_HK_draws_axis_line;
  } else {
    return;
  }
  HKE_graph_compose_title(undo_title, axis_name, title);
  HKE_begin_change();
  (axis_draw->*set)(HKE_graph_button_state(sender));
  HKE_end_change();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_subtick_count_changed(ZQ_Root *sender) {
  (void)sender;
  KOI_Control *field = HKE_graph_field(subtick_count_field);
  if (!field || !axis_draw) return;
  const int32_t count = field->KOI_integer_value();
  // -1 is taken as text that is not a whole number and gets its own message ahead of other
  // negatives: -3 fails the second test and 21 the third, while 0 and 20 are stored. The cast to
  // unsigned below is reached only by counts that are not negative.
  const char *refused = count == -1                          ? "Subtick count must be a whole number between 0 and 20 inclusive.\n"
                        : count < 0                          ? "Subtick count must be greater than or equal to zero.\n"
                        : count > HKE_AXIS_MAXIMUM_SUBTICKS ? "Subtick count must be less than or equal to 20.\n"
                                                             : nullptr;
  if (refused) {
    report(refused, subtick_count_field);
    HKE_show_subtick_count();
    return;
  }
  HKE_graph_compose_title(undo_title, axis_name, " Axis Subtick Count");
  HKE_begin_change();
  axis_draw->set_HK_minor_tick_count(static_cast<uint32_t>(count));
  // On a grid axis the minor lines follow the minor ticks. The count has to be in grid_draw before
  // HKE_update_snap_grid divides by it: an increment of 10 with 4 subticks gives a snap step of 10
  // / 5 = 2.
  if (is_grid_axis && grid_draw) {
    grid_draw->set_HK_minor_line_count(static_cast<uint32_t>(count));
    HKE_update_snap_grid();
    grid_draw->HK_pull_source_data();
  }
  axis_draw->HK_pull_source_data();
  HKE_end_change();
  HKE_show_subgrid_count();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_tick_measure_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  enum class Target { tick_width, subtick_width, tickbase_width, tickbase_offset, tick_length, subtick_length };
  struct Measure {
    ZQ_Root *field;
    Target target;
    const char *title;
    const char *invalid;
    const char *not_positive;  // nil: any finite value
    // Set for the two lengths, after which the axis pulls its source data again; the widths and
    // the offset are stored without that step.
    bool pulls;
  };
  // One row for each measure field, built on each call because the outlets are members of this
  // object. A row holds what differs between the measures, so a new one needs a row, a target and
  // a case in the switch below.
  const Measure measures[] = {
      {tick_width_field, Target::tick_width, " Axis Tick Width", "Tick width must be a valid decimal number.\n",
       "Tick width must be greater than 0.\n", false},
      {subtick_width_field, Target::subtick_width, " Axis Subtick Width",
       "Subtick width must be a valid decimal number.\n", "subtick width must be greater than 0.\n", false},
      {tickbase_width_field, Target::tickbase_width, " Axis Tickbase Width",
       "Tick base width must be a valid decimal number.\n", "Tick base width must be greater than 0.\n", false},
      {tickbase_offset_field, Target::tickbase_offset, " Axis Tickbase Offset",
       "Tick base offset must be a valid decimal number.\n", nullptr, false},
      {tick_length_field, Target::tick_length, " Axis Tick Length", "Tick length must be a valid decimal number.\n",
       nullptr, true},
      {subtick_length_field, Target::subtick_length, " Axis Subtick Length",
       "Subtick length must be a valid decimal number.\n", nullptr, true},
  };
  const Measure *measure = nullptr;
  for (const Measure &candidate : measures)
    if (HKE_graph_is_sender(sender, candidate.field)) measure = &candidate;
  KOI_Control *field = measure ? HKE_graph_field(measure->field) : nullptr;
  if (!field) return;
  const float value = field->KOI_float_value();
  // A non-finite value is refused for any measure. Zero and negative values are refused for the
  // three widths; the offset and the lengths have no second message in their rows, so -2 is stored
  // for them.
  const char *refused = !std::isfinite(value)                        ? measure->invalid
                        : measure->not_positive && value <= 0.0f ? measure->not_positive
                                                                     : nullptr;
  if (refused) {
    report(refused, measure->field);
    HKE_update_tick_controls();
    return;
  }
  // Stays nil for the offset and the lengths, whose cases write to the draw part directly. For a
  // width, nil means that the axis has no such style, and the change then closes with nothing
  // stored.
  HK_Graphic_Attributes *attributes = measure->target == Target::tick_width      ? axis_draw->get_HK_major_tick_style()
                                      : measure->target == Target::subtick_width ? axis_draw->get_HK_minor_tick_style()
                                      : measure->target == Target::tickbase_width ? axis_draw->get_HK_attributes()
                                                                                  : nullptr;
  HKE_graph_compose_title(undo_title, axis_name, measure->title);
  HKE_begin_change();
  switch (measure->target) {
    case Target::tick_width:
    case Target::subtick_width:
    case Target::tickbase_width:
      if (attributes) attributes->set_HK_line_width(value);
      break;
    case Target::tickbase_offset: axis_draw->set_HK_axis_offset(value); break;
    case Target::tick_length: axis_draw->set_HK_major_tick_length(value); break;
    case Target::subtick_length: axis_draw->set_HK_minor_tick_length(value); break;
  }
  if (measure->pulls) axis_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_tick_color_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  const char *title = nullptr;
  HK_Graphic_Attributes *attributes = nullptr;
  ZQ_Root *outlet = nullptr;
  // The sender decides which style's stroke color is written, and the tickbase takes the axis's
  // own attributes. The outlet is noted along with it, so the color is read from the well that
  // belongs to that style.
  if (HKE_graph_is_sender(sender, tick_color_well)) {
    title = " Axis Tick Color";
    attributes = axis_draw->get_HK_major_tick_style();
    outlet = tick_color_well;
  } else if (HKE_graph_is_sender(sender, tickbase_color_well)) {
    title = " Axis Tickbase Color";
    attributes = axis_draw->get_HK_attributes();
    outlet = tickbase_color_well;
  } else if (HKE_graph_is_sender(sender, subtick_color_well)) {
    title = " Axis Subtick Color";
    attributes = axis_draw->get_HK_minor_tick_style();
    outlet = subtick_color_well;
  } else {
    return;
  }
  HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet);
  if (!well) return;
  // Only the first event of a gesture titles it: the rest of a drag joins
  // that one undo entry.
  const uint32_t kind = well->get_HK_event_kind();
  if (kind == HKE_EVENT_MOUSE_DOWN || kind == HKE_EVENT_KEY_UP) HKE_graph_compose_title(undo_title, axis_name, title);
  HKE_begin_change();
  hke_stroke_color_into(well, attributes);
  HKE_end_change();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_axis_location_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  HK_Control_Qualifier *behaviour = HKE_graph_behavior(sender);
  // A button that was switched off stores nothing. The refresh at the end lights it again from the
  // axis, so clicking the lit button cannot leave the six without a choice.
  if (HKE_graph_button_state(sender)) {
    uint32_t tag = behaviour ? behaviour->get_HK_tag() : 0;
    // A tag past the table falls back to row 0, which keeps the two lookups below inside its six
    // rows.
    if (tag > 5) tag = 0;
    HKE_graph_compose_title(undo_title, axis_name, " Axis Locations");
    HKE_begin_change();
    axis_draw->set_HK_axis_placement(k_hke_axis_locations[tag].placement);
    axis_draw->set_HK_tick_direction(k_hke_axis_locations[tag].tick_side);
    if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
    HKE_end_change();
  }
  HKE_update_location_buttons();
}

// ---- Quantity kind and unit ----

void HKE_Axis_Main_Editor_Surrogate::HKE_update_stepper_units() {
  // The steppers take the axis's unit as their value type, so this has to run again after each
  // change of axis_unit; attaching and both unit actions do so.
  for (ZQ_Root *outlet :
       {minimum_stepper, maximum_stepper, tick_minimum_stepper, tick_maximum_stepper, tick_increment_stepper})
    if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(outlet)) stepper->set_HK_value_type(axis_unit);
}

void HKE_Axis_Main_Editor_Surrogate::HKE_update_dimension_popup() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(dimension_popup);
  if (!popup) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
  // The kinds are listed once, while the pop-up is still empty, and later refreshes just select.
  // Without the units service it stays empty, and a later refresh tries again.
  if (popup->get_HK_item_count() == 0 && units && units->get_KOF_kind_names()) {
    popup->HK_remove_all_items();
    KOF_Widestring_List *names = units->get_KOF_kind_names();
    for (uint32_t i = 0; i < names->length; ++i)
      popup->HK_add_item_with_title(names->KOF_widestring_list_element_at_index(i));
  }
  popup->HK_select_item_at_index(static_cast<uint32_t>(KOF_unit_kind_index_for_code(axis_unit.kind)));
  // The pop-up is enabled only while there is an edit part that reports its geometry as editable;
  // without an edit part it is disabled.
  KOT_Graphic_Edit *edit = get_HKE_graph_edit_part();
  popup->set_HK_control_enabled(edit && edit->get_KOT_is_geometry_editable());
}

void HKE_Axis_Main_Editor_Surrogate::HKE_update_unit_popup() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(unit_popup);
  if (!popup) return;
  // The list is rebuilt only when the axis's kind differs from the one listed, so choosing another
  // unit of the same kind merely moves the selection.
  if (static_cast<int64_t>(axis_unit.kind) != listed_kind) {
    listed_kind = static_cast<int32_t>(axis_unit.kind);
    popup->HK_remove_all_items();
    ZQ_Ref<KOF_Widestring> none((new KOF_Widestring)->KOF_init_from_utf8("No Unit"));
    popup->HK_add_item_with_title(none.get());
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
    KOF_Widestring_List *names = units ? units->KOF_unit_names_of_kind(axis_unit.kind) : nullptr;
    const int32_t kind_index = KOF_unit_kind_index_for_code(axis_unit.kind);
    // Item 0 is "No Unit", so unit i stands at item i + 1, and HKE_unit_changed subtracts that 1
    // again. Each title is a fresh copy, because the symbol is appended to it and the shared name
    // list must not change.
    for (uint32_t i = 0; names && i < names->length; ++i) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(""));
      if (KOF_Widestring *name = names->KOF_widestring_list_element_at_index(i)) title->KOF_widestring_copy_from(name);
      if (kind_index >= 0)
        units->KOF_append_unit_symbol_suffix_kind_index_unit_index(title.get(), static_cast<uint32_t>(kind_index) + 1, i);
      popup->HK_add_item_with_title(title.get());
    }
  }
  // Kind 0 leaves "No Unit" selected and the pop-up disabled, whatever the edit part allows.
  if (axis_unit.kind == 0) {
    popup->HK_select_item_at_index(0);
    popup->set_HK_control_enabled(0);
    return;
  }
  // The unit's index within its kind moves up by one to pass "No Unit": index 2 selects item 3.
  popup->HK_select_item_at_index(static_cast<uint32_t>(KOF_unit_index_in_kind(axis_unit) + 1));
  KOT_Graphic_Edit *edit = get_HKE_graph_edit_part();
  popup->set_HK_control_enabled(edit && edit->get_KOT_is_geometry_editable());
}

void HKE_Axis_Main_Editor_Surrogate::HKE_dimension_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  const uint32_t index = popup ? popup->get_HK_selected_index() : UINT32_MAX;
  if (index == UINT32_MAX) return;
  const uint32_t code = KOF_unit_kind_code_at_index(index);
  HKE_graph_compose_title(undo_title, axis_name, " Axis Dimension");
  HKE_begin_change();
  // A new kind starts with unit code 0. The unit is set first in the condition, so it is stored
  // whatever the other tests give; the graph pulls its data again only when the linear map was
  // rewritten as well.
  if (HKE_set_axis_unit(KOF_make_unit(code, 0)) && graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  HKE_end_change();
  // The unit pop-up has to follow, because its list still belongs to the old kind; it finds the
  // new kind in axis_unit and rebuilds itself.
  HKE_update_unit_popup();
  HKE_update_stepper_units();
}

void HKE_Axis_Main_Editor_Surrogate::HKE_unit_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  const uint32_t index = popup ? popup->get_HK_selected_index() : UINT32_MAX;
  if (index == UINT32_MAX) return;
  // The index refers to the list as it was built, so the code is looked up in the listed kind.
  // Item 0 gives code 0, and item 3 the unit at index 2. A listed_kind of -1 is turned into 0
  // ahead of the unsigned cast.
  const uint32_t code =
      index == 0 ? 0 : KOF_unit_code_at_index(static_cast<uint32_t>(listed_kind < 0 ? 0 : listed_kind), index - 1);
  HKE_graph_compose_title(undo_title, axis_name, " Axis Unit");
  HKE_begin_change();
  HKE_set_axis_unit(KOF_make_unit(axis_unit.kind, code));
  HKE_end_change();
  HKE_update_stepper_units();
}

// ---- The linear variant ----

void HKE_Linear_Axis_Main_Editor_Surrogate::HKE_bind_controls() {
  HKE_Axis_Main_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  // The three mapping controls share one action, which reads them together, so it does not matter
  // which of them sent it.
  hke_axis_register(registry, k_hke_axis_mapping_names[0], &map_slope_field, "HKE_apply_axis_mapping:");
  hke_axis_register(registry, k_hke_axis_mapping_names[1], &map_intercept_field, "HKE_apply_axis_mapping:");
  hke_axis_register(registry, k_hke_axis_mapping_names[2], &map_absolute_button, "HKE_apply_axis_mapping:");
}

void HKE_Linear_Axis_Main_Editor_Surrogate::HKE_update_controls() {
  HKE_Axis_Main_Editor_Surrogate::HKE_update_controls();
  const HKE_Axis_Formatting formatting = hke_axis_formatting(get_KOT_user_facility());
  // Both fields accept decimals, so they take the number formatter; the base method has already
  // handled the fields it knows.
  hke_axis_format_field(map_slope_field, formatting, formatting.number);
  hke_axis_format_field(map_intercept_field, formatting, formatting.number);
}

void HKE_Linear_Axis_Main_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Axis_Main_Editor_Surrogate::HKE_collect_key_views(list);
  HKE_append_key_view(list, map_slope_field);
  HKE_append_key_view(list, map_intercept_field);
}

void HKE_Linear_Axis_Main_Editor_Surrogate::KOT_update_controls() {
  HKE_Axis_Main_Editor_Surrogate::KOT_update_controls();
  // The mapping is shown in any refresh mode, unlike the groups of the base class, which wait for
  // their own mode.
  HKE_show_axis_mapping();
}

void HKE_Linear_Axis_Main_Editor_Surrogate::HKE_show_axis_mapping() {
  KOI_Control *slope = HKE_graph_field(map_slope_field);
  KOI_Control *intercept = HKE_graph_field(map_intercept_field);
  HK_Control_Qualifier *absolute = HKE_graph_behavior(map_absolute_button);
  // Without a mapping there is nothing to store a slope in, so the controls are disabled and keep
  // their text. They are enabled again on the next refresh that finds a mapping.
  if (!data_coordinate) {
    if (slope) slope->set_KOI_is_enabled(0);
    if (intercept) intercept->set_KOI_is_enabled(0);
    if (absolute) absolute->set_HK_control_enabled(0);
    return;
  }
  // A mapping without a linear map in this direction shows zeros. The map is set again after a
  // failed lookup, so the display does not depend on what the lookup left in it.
  HK_Linear_Map map = {0, 0, 0};
  if (!HKE_axis_linear_map_of(data_coordinate, axis_orientation, &map)) map = {0, 0, 0};
  if (slope) {
    slope->set_KOI_is_enabled(1);
    slope->KOI_update_to_double_value(map.m);
  }
  if (intercept) {
    intercept->set_KOI_is_enabled(1);
    intercept->KOI_update_to_double_value(map.b);
  }
  if (absolute) absolute->set_HK_control_enabled(1);
  hke_show_state(map_absolute_button, map.threshold_minimum_type);
}

void HKE_Linear_Axis_Main_Editor_Surrogate::HKE_apply_axis_mapping(ZQ_Root *sender) {
  (void)sender;
  // A panel without a slope field applies a slope of 1 and one without an intercept field an
  // intercept of 0, which together leave values unchanged. A field that is there but cannot be
  // read gives NAN and is refused.
  const double slope = map_slope_field ? hke_field_double(map_slope_field, NAN) : 1.0;
  if (!hke_finite(slope)) {
    report("Mapping slope must be a valid decimal number.\n", map_slope_field);
    HKE_show_axis_mapping();
    return;
  }
  const double intercept = map_intercept_field ? hke_field_double(map_intercept_field, NAN) : 0.0;
  if (!hke_finite(intercept)) {
    report("Mapping y-intercept must be a valid decimal number.\n", map_intercept_field);
    HKE_show_axis_mapping();
    return;
  }
  const uint8_t threshold = HKE_graph_button_state(map_absolute_button);
  // The map has to be invertible: with a slope of 0 each value would land on the intercept and
  // there would be no way back. Negative slopes pass. This comes after both finiteness checks, and
  // a refusal shows the stored map again.
  if (slope == 0) {
    report("The slope value must not equal 0 (an inverse is required).\n", map_slope_field);
    HKE_show_axis_mapping();
    return;
  }
  const HK_Linear_Map map = {slope, intercept, static_cast<int8_t>(threshold)};
  HKE_graph_compose_title(undo_title, axis_name, " Axis Mapping");
  HKE_begin_change();
  // The same map goes to the data mapping and to the axis's draw part, since each holds its own.
  // Storing it in one alone would let the axis and the data disagree. The graph pulls its data
  // after both are written.
  HKE_set_axis_linear_map_of(data_coordinate, axis_orientation, map);
  HK_set_linear_map_of_draw(axis_draw, map);
  if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  HKE_end_change();
}

uint8_t HKE_Linear_Axis_Main_Editor_Surrogate::HKE_set_axis_unit(KOF_Unit unit) {
  HKE_Axis_Main_Editor_Surrogate::HKE_set_axis_unit(unit);
  // The map is rewritten only when the display unit and the new unit are both degrees. In other
  // cases the unit is already stored by the base method, the map stays as it is, and 0 is
  // answered.
  const bool degrees_shown = display_unit.kind == HKE_ANGLE_KIND && display_unit.code == HKE_DEGREES_UNIT;
  const bool degrees_chosen = unit.kind == HKE_ANGLE_KIND && unit.code == HKE_DEGREES_UNIT;
  if (!degrees_shown || !degrees_chosen) return 0;
  // These values serve when the mapping has no linear map for this axis. When it has one, its
  // threshold_minimum_type survives, because just the slope and the intercept are overwritten
  // before the map goes back to the mapping and the draw part.
  HK_Linear_Map map = {1, 0, 0};
  HKE_axis_linear_map_of(data_coordinate, axis_orientation, &map);
  map.m = HK_DEGREE_FACTOR;
  map.b = 0;
  HKE_set_axis_linear_map_of(data_coordinate, axis_orientation, map);
  HK_set_linear_map_of_draw(axis_draw, map);
  return 1;
}

void HKE_Linear_Axis_Main_Editor_Surrogate::HKE_show_numeric_accuracy() {
  if (!numeric_accuracy_field || !label_formatter) return;
  // The formatter is asked by selector first, so one without a numeric accuracy leaves the field
  // alone.
  if (!label_formatter->KOF_responds_to_selector(KOF_selector_from_name("get_HK_numeric_accuracy"))) return;
  HKE_Axis_Main_Editor_Surrogate::HKE_show_numeric_accuracy();
}

void HKE_Linear_Axis_Main_Editor_Surrogate::HKE_show_tick_count() {
  // An axis source without a first tick is turned away here, before the base method tries to work
  // out a run from it.
  if (!axis_source || !axis_source->KOF_responds_to_selector(KOF_selector_from_name("get_HK_first_tick"))) return;
  HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_count();
}

void HKE_Linear_Axis_Main_Editor_Surrogate::HKE_update_snap_grid() {
  // A grid source that does not answer for its first line keeps the snapping unchanged.
  if (!grid_source || !grid_source->KOF_responds_to_selector(KOF_selector_from_name("get_HK_first_grid_line")))
    return;
  HKE_Axis_Main_Editor_Surrogate::HKE_update_snap_grid();
}

void HKE_Linear_Axis_Main_Editor_Surrogate::HKE_apply_axis_metrics(ZQ_Root *sender) {
  HKE_Axis_Main_Editor_Surrogate::HKE_apply_axis_metrics(sender);
}

void HKE_Linear_Axis_Main_Editor_Surrogate::finish_apply() {
  // Called by the base Apply once the change is closed. Tick count, grid count and range are shown
  // in any refresh mode; the grid count goes through the host to the grid surrogate.
  HKE_show_tick_count();
  HKE_show_grid_count();
  HKE_show_axis_range();
}

extern "C" void HKE_axis_main_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_axis_main_class_ready = true;
}

extern "C" void HKE_linear_axis_main_editor_surrogate_class_setup(int32_t mode) {
  // Mode 1 also builds the name lists, both the shared one and the linear one, ahead of their
  // first reader.
  if (mode == 1) {
    hke_linear_axis_main_class_ready = true;
    (void)hke_axis_name_lists();
  }
}

extern "C" void HKE_axis_settings_holder_class_setup(int32_t mode) {
  if (mode == 1) hke_axis_holder_class_ready = true;
}
