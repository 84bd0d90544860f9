/*
 * Edits the range, ticks and log mapping of a logarithmic axis, on top of the inherited axis page.
 * Typed or stepped range values only keep a field and its stepper in agreement;
 * HKE_apply_axis_metrics later reads the fields together, checks them and writes them to the axis.
 * That step also picks full cycle or sub cycle, which decides whether tick increments and steppers
 * count in mapped or in plain units. HKE_mapped_value and HKE_plain_value convert between the two
 * with the parameters held by axis_draw. The mapping fields take a separate path through
 * HKE_apply_axis_mapping, which writes one parameter record to the coordinate mapping, the ticks,
 * the label formatter and the grid.
 */
#include "editors/graphs/hke_log_axis_main_editor_surrogate.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_log_ticks.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_label.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/render/hk_log_mappings.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <string>

ZQ_DEFINE_CLASS(HKE_Log_Axis_Main_Editor_Surrogate, HKE_Axis_Main_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_log_axis_main_class_ready{false};

// The value kind that reads "e" and pi, and the flags that refuse
// negative numbers, "nan" and "infinity" while the user types.
constexpr uint32_t k_hke_log_base_value_kind = 11;
constexpr uint32_t k_hke_log_base_acceptance = 4;
constexpr double k_hke_log_count_slack = 0.00001;

// Gives null for a null part and for one without the log interface, so callers test the result and
// either skip the write or use a default.
HK_Log_Ticks_Interface *hke_log_ticks(ZQ_Root *part) { return dynamic_cast<HK_Log_Ticks_Interface *>(part); }

}  // namespace

// ---- Log map records of the mappings ----

bool HKE_axis_log_map_of(HK_Coordinate_Mapping *mapping, uint32_t orientation, HK_Log_Map *map) {
  // The orientation is tested here because the call below only gets "x or not x", which would turn
  // any other value into y.
  if (!mapping || !map || (orientation != HKE_AXIS_X && orientation != HKE_AXIS_Y)) return false;
  return HK_log_scale_of(mapping, orientation == HKE_AXIS_X, map);
}

// Replaces the log record for one direction and returns whether the mapping had one to replace. A
// mapping that is not logarithmic in that direction is left alone and gives false. The log-log
// mapping keeps separate x and y records, so it appears under both orientations; the angular
// mapping is accepted for y only.
bool HKE_set_axis_log_map_of(HK_Coordinate_Mapping *mapping, uint32_t orientation, HK_Log_Map map) {
  if (!mapping) return false;
  if (orientation == HKE_AXIS_X) {
    if (auto *x_log = dynamic_cast<HK_X_Log_Mapping *>(mapping)) return x_log->set_HK_x_log_map(map), true;
    if (auto *log_log = dynamic_cast<HK_Log_Log_Mapping *>(mapping)) return log_log->set_HK_x_log_map(map), true;
    return false;
  }
  if (orientation == HKE_AXIS_Y) {
    if (auto *y_log = dynamic_cast<HK_Y_Log_Mapping *>(mapping)) return y_log->set_HK_y_log_map(map), true;
    if (auto *log_log = dynamic_cast<HK_Log_Log_Mapping *>(mapping)) return log_log->set_HK_y_log_map(map), true;
    if (auto *angular = dynamic_cast<HK_Log_Angular_Mapping *>(mapping)) return angular->set_HK_y_log_scale(map), true;
  }
  return false;
}

// Counts the ticks or lines that fit in a span, both ends included: a span of 3 with increment 1
// gives 4. A zero or non-finite increment, a negative or non-finite count, and one too big for 32
// bits all give 0, so the cast below stays within the range of uint32_t.
uint32_t HKE_log_run_count(double span, double increment) {
  if (increment == 0 || !std::isfinite(increment)) return 0;
  const double count = std::floor(span / increment + 1.0 + k_hke_log_count_slack);
  if (!std::isfinite(count) || count < 0 || count > 4294967295.0) return 0;
  return static_cast<uint32_t>(count);
}

// ---- Life ----

HKE_Log_Axis_Main_Editor_Surrogate *HKE_Log_Axis_Main_Editor_Surrogate::HKE_init_with_editor_index(HKE_Editor *host,
                                                                                                 uint32_t index) {
  HKE_Axis_Main_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Drops a validator left by an earlier init before a new one is made, so that repeating the init
  // does not leak it. The destructor releases the last one.
  ZQ_RELEASE(base_validator);
  base_validator = (new KOT_Number_Validator)->KOF_init_with_value_kind(k_hke_log_base_value_kind);
  if (base_validator) base_validator->set_KOT_input_flags(k_hke_log_base_acceptance);
  return this;
}

HKE_Log_Axis_Main_Editor_Surrogate::~HKE_Log_Axis_Main_Editor_Surrogate() { ZQ_RELEASE(base_validator); }

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_bind_controls() {
  HKE_Axis_Main_Editor_Surrogate::HKE_bind_controls();
  // Without a registry the log outlets are not bound here, which is why the methods below test
  // each control before using it.
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The four parameter fields and the threshold pop-up share one action, since any edit applies
  // the whole mapping record. The number after each name is its length in characters, 20 for
  // "log_map_b_text_field", and must change with the name. The cycle label takes no action.
  ZQ_Selector mapping = KOF_selector_from_name("HKE_apply_axis_mapping:");
  registry->KOI_register_component_length_outlet_action("log_format_type_label", 21, &log_format_label, nullptr);
  registry->KOI_register_component_length_outlet_action("log_map_b_text_field", 20, &map_base_field, mapping);
  registry->KOI_register_component_length_outlet_action("log_map_a_text_field", 20, &map_amplitude_field, mapping);
  registry->KOI_register_component_length_outlet_action("log_map_r_text_field", 20, &map_reference_field, mapping);
  registry->KOI_register_component_length_outlet_action("log_map_p_text_field", 20, &map_power_field, mapping);
  registry->KOI_register_component_length_outlet_action("log_map_threshold_minimum_type_pub", 34,
                                                        &map_threshold_popup, mapping);
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_update_controls() {
  HKE_Axis_Main_Editor_Surrogate::HKE_update_controls();
  // The font and the number formatter are each reached through a chain in which any link may be
  // missing; the result is then null, and the field updates below still run.
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font *font = facility && facility->get_KOT_font_cover() ? facility->get_KOT_font_cover()->get_KOT_default_font()
                                                              : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  ZQ_Root *number = edit ? edit->get_KOT_number_formatter() : nullptr;
  // The base field gets this object's own validator, so that "e" can be typed as a base. The other
  // three parameters use the application's number formatter, or keep the one they have when there
  // is none.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(map_base_field))
    field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, font, base_validator);
  for (ZQ_Root *outlet : {map_amplitude_field, map_reference_field, map_power_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, font,
                                                      number ? number : field->get_KOI_formatter());
  for (ZQ_Root *outlet : {minimum_stepper, maximum_stepper, tick_minimum_stepper, tick_maximum_stepper})
    if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(outlet)) stepper->set_HK_control_minimum(0);
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Axis_Main_Editor_Surrogate::HKE_collect_key_views(list);
  // Key views are added in the order base, amplitude, reference, power, after the inherited ones.
  for (ZQ_Root *field : {map_base_field, map_amplitude_field, map_reference_field, map_power_field})
    HKE_append_key_view(list, field);
}

void HKE_Log_Axis_Main_Editor_Surrogate::KOT_update_controls() {
  HKE_Axis_Main_Editor_Surrogate::KOT_update_controls();
  HKE_show_log_cycle_label();
  HKE_show_axis_mapping();
}

// ---- The map ----

HK_Log_Map HKE_Log_Axis_Main_Editor_Surrogate::get_HKE_axis_log_map() {
  // Reads the ticks' own copy of the parameters, not the coordinate mapping's. Without log ticks
  // the default is base 10 with amplitude, reference and power 1, which makes the mapped value a
  // plain log10.
  HK_Log_Ticks_Interface *ticks = hke_log_ticks(axis_draw);
  return ticks ? ticks->get_HK_log_parameters() : HK_Log_Map{10, 1, 1, 1, 0};
}

uint32_t HKE_Log_Axis_Main_Editor_Surrogate::get_HKE_log_cycle_type() {
  HK_Log_Ticks_Interface *ticks = hke_log_ticks(axis_draw);
  return ticks ? ticks->get_HK_log_tick_mode() : HKE_LOG_FULL_CYCLE;
}

// Computes a * log_b(value^p / r), split into a factor and an offset. With b 10, a 10, r 4 and p
// 2, the value 20 gives 10 * log10(400 / 4) = 20. The value must be greater than zero to have a
// finite result.
double HKE_Log_Axis_Main_Editor_Surrogate::HKE_mapped_value(double value) {
  const HK_Log_Map map = get_HKE_axis_log_map();
  const double log_base = std::log10(map.b);
  const double factor = map.a * map.p / log_base;
  const double offset = map.a * std::log10(map.r) / log_base;
  return std::log10(value) * factor - offset;
}

// The inverse of HKE_mapped_value, so a change to one formula needs the matching change in the
// other. With b 10, a 10, r 4 and p 2, a mapped 20 gives the exponent 20 / 20 + 0.301 / 2 * 2 =
// 1.301, which is the plain value 20.
double HKE_Log_Axis_Main_Editor_Surrogate::HKE_plain_value(double mapped) {
  const HK_Log_Map map = get_HKE_axis_log_map();
  return std::pow(map.b, mapped / (map.a * map.p) + std::log10(map.r) / (map.p * std::log10(map.b)));
}

// A stepper holds the plain number in sub cycle and the mapped one otherwise, so that equal steps
// are equal distances on the axis in full cycle. With the default map an axis end of 1000 is held
// as 3 in full cycle and as 1000 in sub cycle.
double HKE_Log_Axis_Main_Editor_Surrogate::stepper_value_of(double plain) {
  return get_HKE_log_cycle_type() == HKE_LOG_SUB_CYCLE ? plain : HKE_mapped_value(plain);
}

// ---- Range ----

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_show_axis_minimum() {
  HK_Axis_Source *source = range_source();
  if (!source) return;
  // The field shows the plain value in both cycle modes; only the stepper's value goes through
  // stepper_value_of. The other three show methods work the same way.
  if (KOI_Control *field = HKE_graph_field(minimum_field)) field->KOI_update_to_double_value(source->get_HK_axis_minimum());
  if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(minimum_stepper))
    stepper->set_HK_control_value(stepper_value_of(source->get_HK_axis_minimum()));
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_show_axis_maximum() {
  HK_Axis_Source *source = range_source();
  if (!source) return;
  if (KOI_Control *field = HKE_graph_field(maximum_field)) field->KOI_update_to_double_value(source->get_HK_axis_maximum());
  if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(maximum_stepper))
    stepper->set_HK_control_value(stepper_value_of(source->get_HK_axis_maximum()));
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_show_tick_minimum() {
  HK_Axis_Source *source = range_source();
  if (!source) return;
  if (KOI_Control *field = HKE_graph_field(tick_minimum_field)) field->KOI_update_to_double_value(source->get_HK_first_tick());
  if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(tick_minimum_stepper))
    stepper->set_HK_control_value(stepper_value_of(source->get_HK_first_tick()));
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_show_tick_maximum() {
  HK_Axis_Source *source = range_source();
  if (!source) return;
  if (KOI_Control *field = HKE_graph_field(tick_maximum_field)) field->KOI_update_to_double_value(source->get_HK_last_tick());
  if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(tick_maximum_stepper))
    stepper->set_HK_control_value(stepper_value_of(source->get_HK_last_tick()));
}

// Shared by the four range actions: it takes the value from whichever control sent the action and
// copies it to the other one. The axis itself is not changed here; that waits for
// HKE_apply_axis_metrics, which reads the fields. In full cycle with the default map, a stepper at
// 3 puts 1000 in the field.
void HKE_Log_Axis_Main_Editor_Surrogate::log_pair_action(ZQ_Root *field, ZQ_Root *stepper,
                                                         void (HKE_Axis_Main_Editor_Surrogate::*show)(),
                                                         const char *invalid, ZQ_Root *sender) {
  // The stepper is tested first and wins if the sender matches both. A sender that is neither
  // control is ignored.
  const bool from_stepper = HKE_graph_is_sender(sender, stepper);
  const bool from_field = !from_stepper && HKE_graph_is_sender(sender, field);
  if (!from_stepper && !from_field) return;
  const bool plain = get_HKE_log_cycle_type() == HKE_LOG_SUB_CYCLE;
  // Stays NaN when the sending control turns out to have no usable behaviour, so that case ends in
  // the same report as unreadable input.
  double value = NAN;
  if (from_stepper) {
    HK_Stepper_Behavior *behaviour = HKE_graph_stepper(stepper);
    const double stepped = behaviour ? behaviour->get_HK_control_value() : NAN;
    value = plain ? stepped : HKE_plain_value(stepped);
  } else if (KOI_Control *control = HKE_graph_field(field)) {
    value = control->KOI_double_value();
  }
  // Restores the pair from the axis before reporting. Only finiteness is tested here; sign and
  // order are checked when the metrics are applied.
  if (!std::isfinite(value)) {
    (this->*show)();
    report(invalid, field);
    return;
  }
  if (from_stepper) {
    if (KOI_Control *control = HKE_graph_field(field)) control->KOI_update_to_double_value(value);
  } else if (HK_Stepper_Behavior *behaviour = HKE_graph_stepper(stepper)) {
    behaviour->set_HK_control_value(plain ? value : HKE_mapped_value(value));
  }
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_axis_minimum_changed(ZQ_Root *sender) {
  log_pair_action(minimum_field, minimum_stepper, &HKE_Axis_Main_Editor_Surrogate::HKE_show_axis_minimum,
                  "Minimum must be a valid decimal number.\n", sender);
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_axis_maximum_changed(ZQ_Root *sender) {
  log_pair_action(maximum_field, maximum_stepper, &HKE_Axis_Main_Editor_Surrogate::HKE_show_axis_maximum,
                  "Maximum must be a valid decimal number.\n", sender);
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_tick_minimum_changed(ZQ_Root *sender) {
  log_pair_action(tick_minimum_field, tick_minimum_stepper, &HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_minimum,
                  "Tick minimum must be a valid decimal number.\n", sender);
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_tick_maximum_changed(ZQ_Root *sender) {
  log_pair_action(tick_maximum_field, tick_maximum_stepper, &HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_maximum,
                  "Tick maximum must be a valid decimal number.\n", sender);
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_show_tick_count() {
  KOI_Control *field = HKE_graph_field(tick_count_field);
  HK_Axis_Source *source = range_source();
  if (!field || !source) return;
  // The tick increment is in mapped units in full cycle and in plain units otherwise, so the span
  // has to be measured to match. Ticks from 1 to 1000 with increment 1 give 4 in full cycle under
  // the default map; ticks from 1 to 5 with increment 1 give 5 in sub cycle.
  const double first = source->get_HK_first_tick(), last = source->get_HK_last_tick();
  const double span =
      get_HKE_log_cycle_type() == HKE_LOG_FULL_CYCLE ? HKE_mapped_value(last) - HKE_mapped_value(first) : last - first;
  field->KOI_update_to_unsigned_value(HKE_log_run_count(span, source->get_HK_tick_increment()));
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_apply_axis_metrics(ZQ_Root *sender) {
  HK_Axis_Source *source = range_source();
  if (!source) return;
  // The window's first responder is cleared before any field is read, so this has to stay ahead of
  // the reads below.
  if (HKE_graph_is_sender(sender, apply_button)) {
    auto *view = dynamic_cast<KOI_View *>(minimum_field);
    if (auto *window = view ? dynamic_cast<KOI_Window *>(view->get_KOI_window()) : nullptr)
      window->KOI_update_to_first_responder(nullptr);
  }
  // A control that is missing from the layout yields the axis's present value, so applying leaves
  // that setting as it was.
  auto read = [](ZQ_Root *outlet, double fallback) {
    KOI_Control *field = HKE_graph_field(outlet);
    return field ? field->KOI_double_value() : fallback;
  };
  const double minimum = read(minimum_field, source->get_HK_axis_minimum());
  const double maximum = read(maximum_field, source->get_HK_axis_maximum());
  const double tick_minimum = read(tick_minimum_field, source->get_HK_first_tick());
  const double tick_maximum = read(tick_maximum_field, source->get_HK_last_tick());
  const double increment = read(tick_increment_field, source->get_HK_tick_increment());

  std::string message;
  ZQ_Root *last_failing = nullptr;
  ZQ_Root *sender_failing = nullptr;
  // Collects the messages so that one report names each failed check. The report is attached to
  // the sender's field if that one failed, otherwise to the field that failed last.
  auto fail = [&](const char *text, ZQ_Root *field) {
    message += text;
    last_failing = field;
    if (field && HKE_graph_is_sender(sender, field)) sender_failing = field;
  };
  // The show calls put the axis's values back into the controls, but the numbers being checked
  // were copied above, so later checks still judge what was entered.
  if (!std::isfinite(minimum)) fail("Minimum must be a valid decimal number.\n", minimum_field), HKE_show_axis_minimum();
  if (!std::isfinite(maximum)) fail("Maximum must be a valid decimal number.\n", maximum_field), HKE_show_axis_maximum();
  if (!std::isfinite(tick_minimum))
    fail("Tick minimum must be a valid decimal number.\n", tick_minimum_field), HKE_show_tick_minimum();
  if (!std::isfinite(tick_maximum))
    fail("Tick maximum must be a valid decimal number.\n", tick_maximum_field), HKE_show_tick_maximum();
  if (!std::isfinite(increment))
    fail("Tick increment must be a valid decimal number.\n", tick_increment_field), HKE_show_tick_increment();
  // A NaN compares false in this and the following range checks, so it draws only its "valid
  // decimal number" message and not a second one about sign or order.
  if (minimum <= 0) {
    fail("Minimum must be strictly greater than zero.\n", minimum_field);
    HKE_show_axis_minimum();
    HKE_show_axis_maximum();
  }
  // A wrong order is charged to the maximum field, though both ends are restored because either
  // could be the mistaken one.
  if (minimum == maximum || minimum > maximum) {
    fail(minimum == maximum ? "The axis minimum must be strictly less than (not equal to) the axis maximum.\n"
                            : "The axis minimum must be strictly less than the axis maximum.\n",
         maximum_field);
    HKE_show_axis_minimum();
    HKE_show_axis_maximum();
  }
  if (tick_minimum <= 0) {
    fail("The tick minimum must be strictly greater than zero.\n", tick_minimum_field);
    HKE_show_tick_minimum();
    HKE_show_tick_maximum();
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
  bool sub_cycle = false;
  // The cycle mode and the tick count are worked out only for values that passed the checks above,
  // since the mapped values need positive input.
  if (message.empty()) {
    const uint32_t cycle = get_HKE_log_cycle_type();
    // The mode is chosen from the ranges, not by the user. The spans are taken in the units of the
    // mode in force before this change, and one span above the threshold, axis or ticks, is enough
    // for full cycle.
    double threshold, span, tick_span;
    if (cycle == HKE_LOG_FULL_CYCLE) {
      threshold = HKE_mapped_value(HKE_LOG_SUB_CYCLE_VALUE);
      span = HKE_mapped_value(maximum) - HKE_mapped_value(minimum);
      tick_span = HKE_mapped_value(tick_maximum) - HKE_mapped_value(tick_minimum);
    } else {
      threshold = HKE_plain_value(HKE_LOG_SUB_CYCLE_VALUE);
      span = maximum - minimum;
      tick_span = tick_maximum - tick_minimum;
    }
    // A comparison with NaN counts as not less.
    sub_cycle = !(threshold < span) && !(threshold < tick_span);
    // From here the newly chosen mode counts, because the increment will be read in its units.
    // Ticks from 1 to 1000 with increment 1 count as 4 in full cycle under the default map, while
    // increment 0.03 gives 101 and is refused.
    const double counted_span =
        sub_cycle ? tick_maximum - tick_minimum : HKE_mapped_value(tick_maximum) - HKE_mapped_value(tick_minimum);
    const double count = std::floor(counted_span / increment + 1.0 + k_hke_log_count_slack);
    // Written as a negated range so that a NaN count is refused too.
    if (!(count >= 0 && count <= 99)) {
      fail("The tick increment must produce a tick count less than 100.\n", tick_increment_field);
      HKE_show_tick_minimum();
      HKE_show_tick_maximum();
      HKE_show_tick_increment();
    }
  }
  if (!message.empty()) {
    report(message.c_str(), sender_failing ? sender_failing : last_failing);
    return;
  }
  // Nothing has been written to the axis up to this point, so a refused entry leaves the model
  // untouched. The writes that follow lie between HKE_begin_change and HKE_end_change.
  const uint32_t cycle = sub_cycle ? HKE_LOG_SUB_CYCLE : HKE_LOG_FULL_CYCLE;
  HKE_graph_compose_title(undo_title, axis_name, " Axis Metrics");
  HKE_begin_change();
  // The label formatter, the axis ticks and the grid each hold their own cycle mode and must be
  // given the same one. get_HKE_log_cycle_type reads back only the copy in axis_draw.
  if (HK_Log_Ticks_Interface *formatter = hke_log_ticks(label_formatter)) formatter->set_HK_log_tick_mode(cycle);
  if (HK_Log_Ticks_Interface *ticks = hke_log_ticks(axis_draw)) ticks->set_HK_log_tick_mode(cycle);
  source->set_HK_axis_minimum(minimum);
  source->set_HK_axis_maximum(maximum);
  source->set_HK_first_tick(tick_minimum);
  source->set_HK_last_tick(tick_maximum);
  source->set_HK_tick_increment(increment);
  // A grid tied to this axis repeats its range, with grid lines at the tick positions. Its drawing
  // part pulls the data after the source is filled, and the snap grid is updated last.
  if (is_grid_axis) {
    if (HK_Log_Ticks_Interface *grid_ticks = hke_log_ticks(grid_draw)) grid_ticks->set_HK_log_tick_mode(cycle);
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
  // The drawing parts pull only now that the source holds the complete new range; pulling earlier
  // would pick up a mixture of old and new ends.
  if (axis_draw) axis_draw->HK_pull_source_data();
  if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  HKE_end_change();
  // These follow the writes because the count and the cycle label depend on the mode just stored
  // in axis_draw.
  HKE_show_tick_count();
  HKE_show_log_cycle_label();
  HKE_show_grid_count();
  HKE_show_axis_range();
}

// ---- Cycle label and map ----

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_show_log_cycle_label() {
  const uint32_t cycle = get_HKE_log_cycle_type();
  // An unknown mode leaves the label's present text in place.
  if ((cycle != HKE_LOG_FULL_CYCLE && cycle != HKE_LOG_SUB_CYCLE) || !log_format_label) return;
  ZQ_Ref<KOF_Widestring> text(
      (new KOF_Widestring)->KOF_init_from_utf8(cycle == HKE_LOG_FULL_CYCLE ? "Full Cycle" : "Sub Cycle"));
  // The outlet may be a text control or a label graphic. A control takes the string directly; the
  // graphic path below sets the text, then its bounds, then lets the drawing part pull both before
  // the redisplay.
  if (KOI_Control *field = HKE_graph_field(log_format_label)) {
    field->KOI_update_to_widestring_value(text.get());
    return;
  }
  auto *label = dynamic_cast<ZQPUBLIC_Graphic *>(log_format_label);
  KOT_Graphic_Master *graphic = label ? label->get_KOT_graphic_master() : nullptr;
  auto *text_source = graphic ? dynamic_cast<HK_Label_Source *>(graphic->source_part) : nullptr;
  if (!text_source) return;
  text_source->HK_set_text(text.get());
  text_source->HK_update_text_bounds(3);
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  if (HK_Control_Qualifier *behaviour = HKE_graph_behavior(log_format_label)) behaviour->HK_redisplay_control();
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_show_axis_mapping() {
  ZQ_Root *const fields[] = {map_base_field, map_amplitude_field, map_reference_field, map_power_field};
  // With no coordinate mapping there is nothing to edit: the parameter fields are disabled with
  // their old text, and the pop-up is not touched.
  if (!data_coordinate) {
    for (ZQ_Root *outlet : fields)
      if (KOI_Control *field = HKE_graph_field(outlet)) field->set_KOI_is_enabled(0);
    return;
  }
  HK_Log_Map map = {0, 0, 0, 0, 0};
  // Cleared again on failure, so that an axis without a log scale shows zeros whatever the call
  // left in the record. Those zeros cannot be applied as they stand, since a base of 0 is refused.
  if (!HKE_axis_log_map_of(data_coordinate, axis_orientation, &map)) map = {0, 0, 0, 0, 0};
  const double values[] = {map.b, map.a, map.r, map.p};
  // The order of values must match that of fields: base, amplitude, reference, power.
  for (size_t i = 0; i < 4; ++i)
    if (KOI_Control *field = HKE_graph_field(fields[i])) {
      field->set_KOI_is_enabled(1);
      field->KOI_update_to_double_value(values[i]);
    }
  // The item index equals the threshold type for 1 and 2; any other type shows as item 0.
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(map_threshold_popup))
    popup->HK_select_item_at_index(map.threshold_minimum_type == 2 ? 2 : map.threshold_minimum_type == 1 ? 1 : 0);
}

void HKE_Log_Axis_Main_Editor_Surrogate::HKE_apply_axis_mapping(ZQ_Root *sender) {
  (void)sender;
  struct Entry {
    ZQ_Root *field;
    double fallback;
    const char *invalid;
  };
  // The fallbacks are the default log10 mapping, used for a field that the layout lacks. They are
  // fixed numbers, not the axis's present parameters.
  const Entry entries[] = {
      {map_base_field, 10, "Mapping base must be a valid decimal number.\n"},
      {map_amplitude_field, 1, "Mapping amplitude must be a valid decimal number.\n"},
      {map_reference_field, 1, "Mapping reference must be a valid decimal number.\n"},
      {map_power_field, 1, "Mapping power must be a valid decimal number.\n"},
  };
  double values[4] = {};
  for (size_t i = 0; i < 4; ++i) {
    KOI_Control *field = HKE_graph_field(entries[i].field);
    values[i] = field ? field->KOI_double_value() : entries[i].fallback;
    // Stops at the first unreadable field and restores the whole set from the mapping. The range
    // checks further down also report one problem at a time, but leave the typed numbers in place.
    if (!std::isfinite(values[i])) {
      report(entries[i].invalid, entries[i].field);
      HKE_show_axis_mapping();
      return;
    }
  }
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(map_threshold_popup);
  // Without a pop-up the threshold type is 1. An item other than 1 or 2 becomes type 0.
  const uint32_t item = popup ? popup->get_HK_selected_index() : 1;
  const int8_t threshold = item == 2 ? 2 : item == 1 ? 1 : 0;
  // Base and reference pass through log10 in the conversions, and HKE_plain_value divides by
  // amplitude and power. A negative amplitude is allowed and reverses the direction of the mapped
  // values.
  const char *refused = values[0] <= 0   ? "The base value must be greater than 0.\n"
                        : values[1] == 0 ? "The amplitude value must not equal 0.\n"
                        : values[2] <= 0 ? "The reference value must be greater than 0.\n"
                        : values[3] <= 0 ? "The power value must be greater than 0.\n"
                                         : nullptr;
  if (refused) {
    // Repeats the order of the tests above to find the field that belongs to the message, so the
    // two chains must be changed together.
    const size_t at = values[0] <= 0 ? 0 : values[1] == 0 ? 1 : values[2] <= 0 ? 2 : 3;
    report(refused, entries[at].field);
    return;
  }
  const HK_Log_Map map = {values[0], values[1], values[2], values[3], threshold};
  HKE_graph_compose_title(undo_title, axis_name, " Axis Mapping");
  HKE_begin_change();
  // HKE_show_axis_mapping reads the coordinate mapping, while the conversions read the copy in
  // axis_draw. The same record goes to both, and to the formatter and the grid, or the fields,
  // steppers, labels and lines would follow different scales.
  HKE_set_axis_log_map_of(data_coordinate, axis_orientation, map);
  if (HK_Log_Ticks_Interface *ticks = hke_log_ticks(axis_draw)) ticks->set_HK_log_parameters(map);
  if (HK_Log_Ticks_Interface *formatter = hke_log_ticks(label_formatter)) formatter->set_HK_log_parameters(map);
  if (is_grid_axis)
    if (HK_Log_Ticks_Interface *grid_ticks = hke_log_ticks(grid_draw)) grid_ticks->set_HK_log_parameters(map);
  if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  HKE_end_change();
}

// Only mode 1 has an effect; a repeated call just stores true again.
extern "C" void HKE_log_axis_main_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_log_axis_main_class_ready = true;
}
