/*
 * Runs the stepper panel that edits a control's number, and its variant for dates with a pop-up of
 * units. Beginning with a control loads the template if needed, copies the control's limits,
 * increment, formatter and value into the panel, and presents it. Buttons, the slider, the text
 * field and the settings menu then lead to one commit step, which stores the new value, hands it
 * to the control, performs its action and redraws the panel. The control stays the source of the
 * settings: they are read again at each label update. The link to it lasts until the panel closes,
 * which also ends the control's panel session.
 */
#include "engine/panels/hk_number_selectors.h"
#include "toolkit/kit/koi_control.h"

#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <cmath>
#include <cstring>

ZQ_DEFINE_CLASS(HK_Number_Selector, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Selector, HK_Number_Selector, {}, {})

extern "C" void HK_number_selectors_class_setup(int32_t phase) {
  // Registers only in phase 1; other phases leave the table of implementations as it is. From then
  // on the two interface classes are tied to the concrete classes here.
  if (phase != 1) return;
  KOT_selector_panel_set_implementation_of(HK_Number_Selector_Interface::KOF_class_record(),
                                           HK_Number_Selector::KOF_class_record());
  KOT_selector_panel_set_implementation_of(HK_Date_Selector_Interface::KOF_class_record(),
                                           HK_Date_Selector::KOF_class_record());
}

namespace {

constexpr uint32_t k_date_time_kind = 4;
constexpr uint32_t k_date_day_unit = 11;
constexpr uint32_t k_date_month_unit = 13;
// The codes have a gap between 6 and 11, so a code can't serve as a menu index and both directions
// go through this table: code 11 sits at index 6, beside the title "Days". A unit added here needs
// a title at the same index and new counts in the loops that use 11.
constexpr uint32_t k_date_units[11] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15};
// The unit pop-up's items, in the order of k_date_units.
constexpr const char *k_date_unit_titles[11] = {"Nanoseconds", "Microseconds", "Milliseconds", "Seconds",
                                                "Minutes",     "Hours",        "Days",         "Weeks",
                                                "Months",      "Quarters",     "Years"};

std::string stepper_text_by_kind(uint32_t kind, double value) {
  char text[64] = {};
  KOF_value_to_text_by_kind(text, kind, value);
  return text;
}

// Prefers the units of the panel's user facility and falls back on one shared set, made on first
// use and kept for the life of the program. The caller gets a borrowed pointer in both cases and
// must not release it.
const KOF_Units *stepper_units_of(KOT_Selector_Panel *panel) {
  if (auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(panel)))
    if (KOF_Units *units = facility->get_KOT_units()) return units;
  static KOF_Units *shared = (new KOF_Units)->KOF_init();
  return shared;
}

std::string stepper_unit_symbol(KOT_Selector_Panel *panel, KOF_Unit unit) {
  // A unit with a zero kind or code counts as no unit and gives an empty text, so callers can
  // append the result without a test.
  if (!unit.kind || !unit.code) return {};
  ZQ_Ref<KOF_Widestring> symbol(HK_new_widestring(""));
  stepper_units_of(panel)->KOF_append_unit_symbol_unit(symbol.get(), unit);
  return HK_widestring_utf8(symbol.get());
}

}  // namespace

// ---- The number selector ----

HK_Number_Selector *HK_Number_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                             uint32_t code) {
  HK_Value_Panel_Interface::KOT_init_with_selector_manager_variant(manager, code);
  increment = 1.0;
  value_control = nullptr;
  rounding_preference = 0;
  number_kind = 0;
  increment_shown = 0;
  // The strings are made once here and refilled in place later. The empty first title also tells
  // KOT_update_labels that the buttons have no titles yet.
  for (KOF_Widestring *&title : step_titles) title = HK_new_widestring("");
  increment_note = HK_new_widestring("");
  number_text = HK_new_widestring("");
  return this;
}

HK_Number_Selector *HK_Number_Selector::KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager,
                                                                                 uint32_t code) {
  return KOT_init_with_selector_manager_variant(manager, code);
}

HK_Number_Selector::~HK_Number_Selector() {
  for (KOF_Widestring *&title : step_titles) ZQ_RELEASE(title);
  ZQ_RELEASE(increment_note);
  ZQ_RELEASE(number_text);
}

// Ties the names used in the template to the fields and to the actions they send, so a name
// changed here must change in the template too. The position of a button in its array is the slot
// that step() passes to HK_step_multiplier_slot, so the order 1, 5, 10 matters. Without a registry
// nothing is tied.
void HK_Number_Selector::KOT_register_outlets() {
  HK_Value_Panel_Interface::KOT_register_outlets();
  KOT_Component_Registry *registry = KOT_panel_registry(this);
  if (!registry) return;
  HK_register_panel_outlet(registry, "background_graphic", &background_graphic, nullptr);
  HK_register_panel_outlet(registry, "up_1_increment_button", &up_buttons[0], "HK_step_up:");
  HK_register_panel_outlet(registry, "up_5_increment_button", &up_buttons[1], "HK_step_up:");
  HK_register_panel_outlet(registry, "up_10_increment_button", &up_buttons[2], "HK_step_up:");
  HK_register_panel_outlet(registry, "down_1_increment_button", &down_buttons[0], "HK_step_down:");
  HK_register_panel_outlet(registry, "down_5_increment_button", &down_buttons[1], "HK_step_down:");
  HK_register_panel_outlet(registry, "down_10_increment_button", &down_buttons[2], "HK_step_down:");
  HK_register_panel_outlet(registry, "integerize_button", &integerize_button, "HK_take_rounding:");
  HK_register_panel_outlet(registry, "revert_button", &revert_button, "HK_revert_entry:");
  HK_register_panel_outlet(registry, "settings_pub", &settings_popup, "HK_take_setting:");
  HK_register_panel_outlet(registry, "number_slider", &slider, "HK_take_number_text:");
  HK_register_panel_outlet(registry, "number_text_field", &number_field, "HK_take_number_text:");
  HK_register_panel_outlet(registry, "number_label", &number_label, nullptr);
  HK_register_panel_outlet(registry, "increment_label", &increment_label, nullptr);
  HK_register_panel_outlet(registry, "minimum_label", &minimum_label, nullptr);
  HK_register_panel_outlet(registry, "maximum_label", &maximum_label, nullptr);
}

const char *HK_Number_Selector::HK_template_name() { return "HKF_Number_Selector"; }

uint8_t HK_Number_Selector::KOT_load_interface(KOF_String *template_name) {
  if (!HK_load_panel_template(this, template_name, "Number selector editor tabloid not found.",
                              KOT_PANEL_BACKGROUND_FRAMED, &background_graphic))
    return 0;
  // The settings pop-up pulls down under its title item (the gear), which
  // its choices do not count.
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(settings_popup)) {
    // As the pop-up's delegate the panel learns that the menu opens, and
    // HK_control_did_begin_panel then refills it.
    popup->set_HK_delegate(this);
    popup->set_HK_popup_mode(HK_POPUP_PULL_DOWN);
  }
  // It shows its title item until it opens (and is filled again then).
  HK_update_settings_menu();
  return 1;
}

uint8_t HK_Number_Selector::HK_present_for_stepper(ZQ_Root *behaviour) { return HK_begin_with_value_control(behaviour); }

// How many increments a button moves, by its slot. Slot 0 is one increment for every kind; kinds
// 5, 6 and 7 go by 8 and 16, and the default is 5 and 10. With an increment of 0.5 and the default
// kind, the third button moves the value by 0.5 × 10 = 5.
double HK_Number_Selector::HK_step_multiplier_slot(uint32_t kind, uint32_t slot) {
  if (slot == 0) return 1;
  const bool ten = slot == 2;
  switch (kind) {
    case 1: return ten ? 0.1 : 0.05;
    case 5: case 6: case 7: return ten ? 16 : 8;
    default: return ten ? 10 : 5;
  }
}

// Builds each title as sign, count, unit symbol and, when the increment is not shown as 1, a
// trailing δ for "increments". A default kind without a unit reads "+1", "+5", "+10" for an
// increment of 1, and "+δ", "+5δ", "+10δ" for 0.5. The counts must agree with
// HK_step_multiplier_slot.
void HK_Number_Selector::title_step_buttons() {
  static const char *const plain[3] = {"1", "5", "10"};
  static const char *const hundredths[3] = {"1/100", "1/20", "1/10"};
  // These counts are written in hexadecimal: "x10" stands for the 16 increments of the third
  // button.
  static const char *const hex[3] = {"x1", "x8", "x10"};
  static const char *const bytes[3] = {"1", "8", "16"};
  const char *const *labels = plain;
  KOF_Unit unit = value_type;
  switch (number_kind) {
    case 1: labels = hundredths; break;
    // Some kinds put a fixed unit on the buttons in place of the control's own. Only the local
    // copy changes, so value_type still holds what the control gave.
    case 4: case 10: unit = {1001, 7}; break;
    case 5: case 6: labels = hex; break;
    case 7: labels = bytes; break;
    case 8: unit = {201, 8}; break;
    default: break;
  }
  const std::string symbol = stepper_unit_symbol(this, unit);
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t slot = i % 3;
    std::string title = i < 3 ? "+" : "\u2212";
    // A lone δ already means one increment, so the "1" is left out before it. Kind 1 keeps its
    // fraction.
    if (!(slot == 0 && increment_shown == 1 && number_kind != 1)) title += labels[slot];
    title += symbol;
    if (increment_shown == 1) title += "\u03B4";
    HK_widestring_set(step_titles[i], title);
    HK_outlet_set_title(i < 3 ? up_buttons[slot] : down_buttons[slot], step_titles[i]);
  }
}

// Copies the control's settings into the panel, starts the value afresh and redraws. When the
// value control is not a stepper, the formatter is cleared and the value becomes 0, while limits
// and increment keep what they held.
void HK_Number_Selector::KOT_update_labels() {
  const uint32_t old_kind = number_kind;
  const KOF_Unit old_type = value_type;
  const uint8_t old_shown = increment_shown;
  auto *control = dynamic_cast<HK_Stepper_Behavior *>(value_control);
  ZQ_Root *formatter = nullptr;
  uint8_t forces_rounding = 0;
  double control_value = 0;
  if (control) {
    formatter = control->get_HK_formatter();
    minimum = control->get_HK_control_minimum();
    maximum = control->get_HK_control_maximum();
    increment = control->get_HK_increment();
    wraps = control->get_HK_value_wraps();
    relative = control->get_HK_is_relative();
    reversed = control->get_HK_is_reversed();
    value_type = control->get_HK_value_type();
    forces_rounding = control->get_HK_is_integer();
    control_value = control->get_HK_control_value();
  }
  // The field needs its formatter before the refresh below, which asks the field for it to decide
  // whether the slider's range can be worked out.
  if (auto *field = dynamic_cast<KOI_Control *>(number_field)) field->set_KOI_formatter(formatter);
  // A relative control is edited as a change, so the panel starts at 0 instead of at the control's
  // value. The starting value set next is what Revert returns to, so each label update also moves
  // the point of return.
  value = relative ? 0 : control_value;
  starting_value = value;
  number_kind = HK_formatter_number_kind(formatter);
  // These kinds always round, as do controls that ask for integers, and the rounding button is
  // then disabled. Otherwise the user's last choice applies; it is kept apart in
  // rounding_preference so that a forced control does not overwrite it.
  if (number_kind == 3 || number_kind == 5 || number_kind == 6 || number_kind == 7) {
    rounds = 1;
    integerize_enabled = 0;
  } else if (forces_rounding) {
    rounds = 1;
    integerize_enabled = 0;
  } else {
    rounds = rounding_preference;
    integerize_enabled = 1;
  }
  HK_outlet_set_enabled(integerize_button, integerize_enabled);
  HK_outlet_set_state(integerize_button, rounds);
  HK_refresh_after(nullptr);
  // The titles depend only on the kind, the unit and whether δ is shown, so they are kept when
  // none of these changed. The test has to follow HK_refresh_after, which sets increment_shown.
  if (number_kind == old_kind && value_type.kind == old_type.kind && value_type.code == old_type.code &&
      increment_shown == old_shown && step_titles[0]->length)
    return;
  title_step_buttons();
}

// Redraws everything that depends on the value. The sender is the control that caused the change,
// or null when the change came from elsewhere.
void HK_Number_Selector::HK_refresh_after(ZQ_Root *sender) {
  const double v = value;
  // A change made with the slider leaves its range alone; working it out again would shift the
  // scale while the user moves along it.
  if (!sender || sender != slider) {
    const double none = HK_Control_Qualifier::HK_no_value();
    // A limit equal to the "no value" number, negative for the minimum, means that side is open.
    const bool low = minimum != -none, high = maximum != none;
    double lower, upper;
    // An open side gets a span of ten increments. With a minimum of 0, no maximum and an increment
    // of 2 the range is 0 to 20; with both sides open, a value of 50 and an increment of 1 it is
    // 40 to 60.
    if (wraps || (low && high)) {
      lower = minimum;
      upper = maximum;
    } else if (low) {
      lower = minimum;
      upper = minimum + 10 * increment;
    } else if (high) {
      lower = maximum - 10 * increment;
      upper = maximum;
    } else {
      lower = v - 10 * increment;
      upper = v + 10 * increment;
    }
    auto *field = dynamic_cast<KOI_Control *>(number_field);
    if (HK_formatter_result_status(field ? field->get_KOI_formatter() : nullptr) == 0) {
      // The range is widened to take in the value itself: a value of 35 turns a range of 0 to 20
      // into 0 to 35.
      slider_minimum = std::min(v, lower);
      slider_maximum = std::max(v, upper);
      ZQ_Ref<KOF_Widestring> low_text(HK_new_widestring(stepper_text_by_kind(number_kind, slider_minimum)));
      ZQ_Ref<KOF_Widestring> high_text(HK_new_widestring(stepper_text_by_kind(number_kind, slider_maximum)));
      // For a reversed control the two ends trade labels, so the lower number goes to the maximum
      // label.
      HK_outlet_show_text(reversed ? maximum_label : minimum_label, low_text.get());
      HK_outlet_show_text(reversed ? minimum_label : maximum_label, high_text.get());
    }
  }
  // At a limit the buttons leading past it are disabled, unless the control wraps and can go on
  // from the other end.
  down_enabled = minimum < v || wraps ? 1 : 0;
  up_enabled = v < maximum || wraps ? 1 : 0;
  for (ZQ_Root *b : down_buttons) HK_outlet_set_enabled(b, down_enabled);
  for (ZQ_Root *b : up_buttons) HK_outlet_set_enabled(b, up_enabled);
  HK_outlet_show_double(slider, v);
  HK_display_value();
  const std::string step_text = stepper_text_by_kind(number_kind, increment);
  // Compared as text in the control's own number kind, so what counts is how the increment is
  // written for the user. The note is written only for an increment other than 1.
  if (step_text == "1") {
    increment_shown = 0;
  } else {
    increment_shown = 1;
    ZQ_Ref<KOF_Widestring> note(HK_new_widestring("\u03B4 = " + step_text));
    HK_show_increment_note(note.get());
  }
}

void HK_Number_Selector::HK_show_increment_note(KOF_Widestring *text) {
  HK_widestring_set(increment_note, text ? HK_widestring_utf8(text) : std::string());
  HK_outlet_show_text(increment_label, increment_note);
}

// Adds to number_text instead of replacing it, so a caller must first set the prefix or clear it.
// The symbol follows after a space, and a unit without a written symbol leaves no trailing space.
void HK_Number_Selector::HK_append_value_of_kind_unit_units_value(uint32_t kind, KOF_Unit unit, KOF_Units *units,
                                                                  double value) {
  if (!number_text) return;
  std::string text = HK_widestring_utf8(number_text) + stepper_text_by_kind(kind, value);
  if (units && unit.kind && unit.code) {
    ZQ_Ref<KOF_Widestring> symbol(HK_new_widestring(""));
    units->KOF_append_unit_symbol_unit(symbol.get(), unit);
    const std::string written = HK_widestring_utf8(symbol.get());
    if (!written.empty()) text += " " + written;
  }
  HK_widestring_set(number_text, text);
}

void HK_Number_Selector::HK_display_value() {
  HK_outlet_show_double(slider, value);
  HK_outlet_show_double(number_field, value);
  // Resets the text on each call, since the append below would otherwise add to the value before.
  // A relative value is led by "Δ = ".
  HK_widestring_set(number_text, relative ? "\u0394 = " : "");
  HK_append_value_of_kind_unit_units_value(number_kind, value_type, const_cast<KOF_Units *>(stepper_units_of(this)),
                                           value);
  HK_outlet_show_text(number_label, number_text);
}

// Returns 0 for a control of the wrong class or a template that fails to load, before the panel is
// tied to the control.
uint8_t HK_Number_Selector::HK_begin_with_value_control(ZQ_Root *control) {
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(control);
  if (!behaviour) return 0;
  // The background outlet tells whether the template is loaded, so a panel used again for another
  // control skips the loading.
  if (!HK_panel_background(this)) {
    ZQ_Ref<KOF_String> name(KOF_new_string(HK_template_name()));
    if (!KOT_load_interface(name.get())) return 0;
  }
  // Must be set before KOT_update_labels, which reads the settings from it.
  value_control = control;
  // Clears the note left by the control before, because HK_refresh_after writes none when the
  // increment is 1.
  if (increment_label) {
    ZQ_Ref<KOF_Widestring> empty(HK_new_widestring(""));
    HK_show_increment_note(empty.get());
  }
  KOT_update_labels();
  const uint8_t presented = HK_present_value_panel(this, control, number_field);
  // The control's session starts only once the panel is really presented; KOT_close_panel ends it.
  if (presented == 1) behaviour->HK_begin_panel_session();
  return presented;
}

uint8_t HK_Number_Selector::KOT_finish_panel() { return HK_finish_value_panel(this); }

void HK_Number_Selector::KOT_close_panel() {
  // Holds a reference until the method returns, so that closing can't destroy the panel while it
  // is still in use here.
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  auto *control = dynamic_cast<HK_Control_Qualifier *>(value_control);
  // Cleared before the control is told, so if the control answers with
  // HK_dismiss_for_value_control, the call finds no match and does nothing.
  value_control = nullptr;
  if (control) control->HK_end_panel_session();
  HK_close_value_panel(this);
}

void HK_Number_Selector::HK_dismiss_for_value_control(ZQ_Root *control) {
  // Only the control being edited may dismiss the panel; a late call from an earlier one is
  // ignored.
  if (!control || control != value_control) return;
  if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
}

// Rounds first and applies the limits last, so a number that rounding carries past a limit is
// still brought back.
double HK_Number_Selector::HK_constrain_value(double x) {
  if (rounds == 1) x = HK_round_by_kind(number_kind, x, increment);
  return HK_wrap_or_clamp(x, minimum, maximum, wraps);
}

// The one way by which a new value reaches the control. The event kind and the value are stored
// before the action is performed, since the action is what makes them count. The value must
// already be constrained.
void HK_Number_Selector::commit(double new_value, uint32_t event_kind, ZQ_Root *sender) {
  const double previous = value;
  value = new_value;
  if (auto *control = dynamic_cast<HK_Stepper_Behavior *>(value_control)) {
    control->set_HK_event_kind(event_kind);
    // A relative control gets only the change since the last commit. Two steps of 5 from 0 store 5
    // and 5 while the panel shows 5, then 10; Revert then stores 0 − 10 = −10, which undoes both.
    control->set_HK_stored_control_value(relative ? new_value - previous : new_value);
    control->HK_perform_action();
  }
  HK_refresh_after(sender);
}

// Serves the text field and the slider. A null sender counts as the field. An entry from the field
// is committed even when it equals the present value; one from another sender is dropped if
// nothing changed, unless its event kind is 6 or 112.
void HK_Number_Selector::HK_take_number_text(ZQ_Root *sender) {
  double x = 0;
  uint32_t status = 0;
  uint32_t event_kind = 112;
  bool always = true;
  auto *control = dynamic_cast<HK_Control_Qualifier *>(value_control);
  if (sender && sender != number_field) {
    auto *other = dynamic_cast<HK_Stepper_Behavior *>(sender);
    x = other ? other->get_HK_control_value() : HK_outlet_double(sender);
    event_kind = other ? other->get_HK_event_kind() : 0;
    always = false;
  } else {
    x = HK_outlet_double(number_field);
    status = HK_formatter_result_status(control ? control->get_HK_formatter() : nullptr);
  }
  // Infinite or undefined numbers and entries the formatter refuses stop here: the message is
  // reported at the field and the last good value is shown again, with the control untouched.
  if (!std::isfinite(x) || (status != 0 && status != 101)) {
    last_message = HK_number_kind_message(number_kind);
    HK_panel_report_message(this, last_message, number_field);
    HK_display_value();
    return;
  }
  x = HK_constrain_value(x);
  if (!always && event_kind != 6 && event_kind != 112 && x == value) return;
  if (control) control->set_HK_change_kind(status);
  commit(x, event_kind, sender);
}

// Slot 3 means that no step button sent this; a null sender counts as the first button. A stepper
// as sender brings its own value and the sign is not used. Stepping up from 3 with the third
// button, an increment of 0.5 and the default kind gives 3 + 0.5 × 10 = 8.
void HK_Number_Selector::step(ZQ_Root *sender, double sign) {
  double x = value;
  ZQ_Root *const *buttons = sign > 0 ? up_buttons : down_buttons;
  uint32_t slot = 3;
  for (uint32_t i = 0; i < 3; ++i)
    if (sender && sender == buttons[i]) slot = i;
  if (!sender) slot = 0;
  if (slot < 3) {
    x = value + sign * increment * HK_step_multiplier_slot(number_kind, slot);
  } else if (auto *other = dynamic_cast<HK_Stepper_Behavior *>(sender)) {
    x = other->get_HK_control_value();
  }
  x = HK_constrain_value(x);
  // At a limit the constrained result equals the present value, and the control's action is not
  // performed.
  if (x == value) return;
  commit(x, 6, nullptr);
}

void HK_Number_Selector::HK_step_up(ZQ_Root *sender) { step(sender, 1); }
void HK_Number_Selector::HK_step_down(ZQ_Root *sender) { step(sender, -1); }

void HK_Number_Selector::HK_take_rounding(ZQ_Root *sender) {
  // The choice is also kept as the preference for later controls. Turning rounding on rounds the
  // present value at once; turning it off leaves the value as it is.
  rounds = rounding_preference = HK_outlet_state(sender ? sender : integerize_button);
  if (!rounds) return;
  const double x = HK_constrain_value(value);
  if (x != value) commit(x, 6, nullptr);
}

void HK_Number_Selector::HK_revert_entry(ZQ_Root *) {
  if (starting_value != value) commit(starting_value, 6, nullptr);
}

void HK_Number_Selector::HK_take_setting(ZQ_Root *sender) {
  // The title item has no index, so Revert is 0, Stepper 1 and the calculators 2 and 3. Stepper is
  // this very panel, so choosing it does nothing.
  const uint32_t index = HK_outlet_selected_index(sender ? sender : settings_popup);
  if (index == 0) {
    HK_revert_entry(nullptr);
    return;
  }
  if (index != 2 && index != 3) return;
  // Fetched before the dismissal, because closing the panel clears value_control.
  auto *control = dynamic_cast<HK_Control_Qualifier *>(value_control);
  if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
  if (!control) return;
  control->set_HK_modifier_mode(1);
  if (KOT_Application_Edit_Object *application = HK_panel_application_edit(this))
    application->set_KOT_number_entry_kind(index);
  control->HK_send_action();
  control->HK_send_action();
}

// The first of the five entries is the pull-down's title. Revert's flag is worked out from the
// present value, so the menu has to be filled again each time it opens.
void HK_Number_Selector::HK_update_settings_menu() {
  const HK_Popup_Entry entries[] = {
      {"\u2699", 1, 0},
      {"Revert", uint8_t(value != starting_value ? 1 : 0), 0},
      {"Stepper", 1, 1},
      {"Basic Calculator", 1, 0},
      {"Scientific Calculator", 1, 0},
  };
  HK_outlet_fill_popup(settings_popup, entries, 5);
}

void HK_Number_Selector::HK_control_did_begin_panel(ZQ_Root *behaviour) {
  // The sender may be the outlet itself or the pop-up behind it, so both are compared. Other
  // pop-ups, such as the date units, are left alone.
  if (behaviour && (behaviour == settings_popup || behaviour == static_cast<ZQ_Root *>(HK_outlet_popup(settings_popup))))
    HK_update_settings_menu();
}

uint8_t HK_Number_Selector::HK_control_will_show_item_at_index_option(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) {
  return 1;
}

void HK_Number_Selector::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

// ---- The date selector ----

HK_Date_Selector *HK_Date_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                         uint32_t code) {
  HK_Number_Selector::KOT_init_with_selector_manager_variant(manager, code);
  unit_popup = nullptr;
  // Dates round by default. Both fields are set because KOT_update_labels takes rounds from the
  // preference again when the control forces nothing.
  rounds = rounding_preference = 1;
  value_type = {k_date_time_kind, k_date_day_unit};
  return this;
}

void HK_Date_Selector::KOT_register_outlets() {
  HK_Number_Selector::KOT_register_outlets();
  if (KOT_Component_Registry *registry = KOT_panel_registry(this))
    HK_register_panel_outlet(registry, "unit_type_pub", &unit_popup, "HK_take_date_unit:");
}

uint8_t HK_Date_Selector::KOT_load_interface(KOF_String *template_name) {
  if (!HK_Number_Selector::KOT_load_interface(template_name)) return 0;
  HK_Popup_Entry units[11];
  for (uint32_t i = 0; i < 11; ++i) units[i] = {k_date_unit_titles[i], 1, 0};
  HK_outlet_fill_popup(unit_popup, units, 11);
  return 1;
}

const char *HK_Date_Selector::HK_template_name() { return "HKF_Date_Selector"; }

uint8_t HK_Date_Selector::HK_begin_with_value_control(ZQ_Root *control) {
  return HK_Number_Selector::HK_begin_with_value_control(control);
}

// An index past the table gives the month unit, code 13, so the caller still gets a code the table
// holds.
uint32_t HK_Date_Selector::HK_date_unit_at_index(uint32_t index) {
  return index < 11 ? k_date_units[index] : k_date_month_unit;
}

uint32_t HK_Date_Selector::HK_index_of_date_unit(uint32_t unit) {
  for (uint32_t i = 0; i < 11; ++i)
    if (k_date_units[i] == unit) return i;
  return HK_NO_INDEX;
}

void HK_Date_Selector::KOT_update_labels() {
  // The base goes first because it copies the control's unit into value_type. Only then can a
  // missing unit be seen and replaced by days, and the menu item chosen to match.
  HK_Number_Selector::KOT_update_labels();
  if (!value_type.kind || !value_type.code) value_type = {k_date_time_kind, k_date_day_unit};
  HK_select_date_unit_item();
}

void HK_Date_Selector::HK_select_date_unit_item() {
  uint32_t index = HK_index_of_date_unit(value_type.code);
  // A code missing from the table is reported and the first item, "Nanoseconds", is selected.
  // value_type keeps the unknown code, so the menu and the value differ in this case.
  if (index == HK_NO_INDEX) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_select_date_unit_item"), this, KOF_note("Unaccounted for date unit.\n"));
    index = 0;
  }
  HK_outlet_select_index(unit_popup, index);
}

void HK_Date_Selector::HK_take_date_unit(ZQ_Root *sender) {
  const uint32_t index = HK_outlet_selected_index(sender ? sender : unit_popup);
  // No selection leaves the unit as it was. A larger index outside the table is reported and goes
  // on as months.
  if (index == HK_NO_INDEX) return;
  if (index > 10)
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_take_date_unit:"), this, KOF_note("Unaccounted for date unit.\n"));
  value_type.code = HK_date_unit_at_index(index);
  value_type.kind = k_date_time_kind;
  // The control must have the new unit before the update below, which reads value_type back from
  // it; otherwise the old unit would return. The same update makes the control's present value the
  // new point for Revert.
  if (auto *control = dynamic_cast<HK_Control_Qualifier *>(value_control)) control->set_HK_value_type(value_type);
  KOT_update_labels();
}
