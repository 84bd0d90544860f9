/*
 * Lets inspector pages read and set their controls through untyped outlets. Each helper resolves
 * the outlet to the field, behavior, popup, button or color well it needs, then forwards the call.
 * When nothing suitable is found, setters do nothing and getters answer a fallback such as empty
 * text, NaN, 0, -1 or false, so pages need not test their outlets first. The number readers share
 * one trimming step and accept a text only if all of it is a number.
 */
#include "daq_editors/inspectors/acqr_controls.h"

#include "editors/framework/hke_attribute_controls.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Removes spaces, tabs and newlines at both ends, then one leading plus, which std::from_chars
// does not accept. "+5" becomes "5", while "++5" becomes "+5" and fails to parse later.
std::string acqr_controls_trimmed(const std::string &text) {
  size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t' || text[first] == '\n')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\n')) --last;
  std::string out = text.substr(first, last - first);
  if (!out.empty() && out[0] == '+') out.erase(0, 1);
  return out;
}

// An outlet that is itself a control is used directly; otherwise the graph support looks for its
// field.
KOI_Control *acqr_controls_field(ZQ_Root *outlet) {
  if (auto *control = dynamic_cast<KOI_Control *>(outlet)) return control;
  return HKE_graph_field(outlet);
}

}  // namespace

std::string ACQR_field_text(ZQ_Root *outlet) {
  KOI_Control *field = acqr_controls_field(outlet);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  return text ? text->KOF_utf8_value() : std::string();
}

double ACQR_field_number(ZQ_Root *outlet) {
  const std::string text = acqr_controls_trimmed(ACQR_field_text(outlet));
  double value = std::numeric_limits<double>::quiet_NaN();
  if (text.empty()) return value;
  const char *end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // Text left over after the number makes the result NaN: "1e3" gives 1000, "12 V" gives NaN.
  // std::from_chars also reads "inf", so a result that is not NaN may still be infinite.
  if (result.ec != std::errc() || result.ptr != end) return std::numeric_limits<double>::quiet_NaN();
  return value;
}

uint32_t ACQR_field_unsigned(ZQ_Root *outlet) {
  const std::string text = acqr_controls_trimmed(ACQR_field_text(outlet));
  // Parsed in 64 bits so that 4294967296 is seen as too large and does not wrap to 0.
  uint64_t value = 0;
  const char *end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // 0xFFFFFFFF is the answer for failure, so it is refused as a value and 4294967294 is the
  // largest accepted. A minus sign fails too, because the target is unsigned.
  if (text.empty() || result.ec != std::errc() || result.ptr != end || value >= 0xFFFFFFFFull) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(value);
}

void ACQR_set_field_number(ZQ_Root *outlet, double value) {
  if (KOI_Control *field = acqr_controls_field(outlet)) field->KOI_update_to_double_value(value);
}

void ACQR_set_field_text(ZQ_Root *outlet, const std::string &utf8) {
  KOI_Control *field = acqr_controls_field(outlet);
  if (!field) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8.c_str()));
  field->KOI_update_to_widestring_value(text.get());
}

void ACQR_enable_control(ZQ_Root *outlet, bool enabled) {
  // A field takes precedence; the behavior is tried only when there is none. ACQR_control_enabled
  // uses the same order, so it asks the object that was set here.
  if (KOI_Control *field = acqr_controls_field(outlet)) {
    field->set_KOI_is_enabled(enabled ? 1 : 0);
    return;
  }
  if (HK_Control_Qualifier *behavior = HKE_graph_behavior(outlet)) behavior->set_HK_control_enabled(enabled ? 1 : 0);
}

bool ACQR_control_enabled(ZQ_Root *outlet) {
  if (KOI_Control *field = acqr_controls_field(outlet)) return field->get_KOI_is_enabled() != 0;
  if (HK_Control_Qualifier *behavior = HKE_graph_behavior(outlet)) return behavior->get_HK_is_enabled() != 0;
  return false;
}

void ACQR_set_field_editable(ZQ_Root *outlet, bool editable) {
  // Controls that are not text fields are skipped, as is a missing one, since dynamic_cast of null
  // gives null.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(acqr_controls_field(outlet))) field->set_KOI_is_editable(editable ? 1 : 0);
}

uint32_t ACQR_popup_item(ZQ_Root *outlet) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet);
  // A missing popup gives the same 0 as a popup whose selected index is 0.
  return popup ? popup->get_HK_selected_index() : 0;
}

void ACQR_select_popup_item(ZQ_Root *outlet, uint32_t item) {
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet)) popup->HK_select_item_at_index(item);
}

void ACQR_enable_popup_item(ZQ_Root *outlet, uint32_t item, bool enabled) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet);
  if (HK_Control_Item *entry = popup ? popup->HK_item_at_index(item) : nullptr) entry->set_HK_qualifier_enabled(enabled);
}

bool ACQR_popup_item_enabled(ZQ_Root *outlet, uint32_t item) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet);
  HK_Control_Item *entry = popup ? popup->HK_item_at_index(item) : nullptr;
  // An item that does not exist reads as disabled.
  return entry && entry->get_HK_is_enabled();
}

uint8_t ACQR_button_state(ZQ_Root *outlet) { return HKE_graph_button_state(outlet); }

void ACQR_set_button_state(ZQ_Root *outlet, uint8_t state) {
  // Any nonzero state is sent as 1, so 2 also turns the button on.
  if (HK_Button_Behavior *button = HKE_graph_button(outlet)) button->HK_update_state(state ? 1 : 0);
}

bool ACQR_well_color(ZQ_Root *outlet, KOT_Color_Record *color) {
  HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet);
  // On false the caller's color is left untouched.
  if (!well || !color) return false;
  *color = well->get_HK_color();
  return true;
}

void ACQR_set_well_color(ZQ_Root *outlet, const KOT_Color_Record &color) {
  if (HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet)) well->set_HK_color_record(color);
}

int32_t ACQR_control_tag(ZQ_Root *outlet) {
  HK_Control_Qualifier *behavior = HKE_graph_behavior(outlet);
  // -1 stands for "no behavior", so a control whose own tag is -1 cannot be told apart from a
  // missing one.
  return behavior ? static_cast<int32_t>(behavior->get_HK_tag()) : -1;
}

void ACQR_set_value_range(ZQ_Root *outlet, double minimum, double maximum) {
  HK_Control_Qualifier *behavior = HKE_graph_behavior(outlet);
  // Sliders and steppers are tested one by one, here and in the two value functions below; other
  // behaviors are ignored.
  if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(behavior)) {
    slider->set_HK_control_minimum(minimum);
    slider->set_HK_control_maximum(maximum);
  } else if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(behavior)) {
    stepper->set_HK_control_minimum(minimum);
    stepper->set_HK_control_maximum(maximum);
  }
}

void ACQR_set_control_value(ZQ_Root *outlet, double value) {
  HK_Control_Qualifier *behavior = HKE_graph_behavior(outlet);
  if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(behavior)) slider->set_HK_control_value(value);
  else if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(behavior)) stepper->set_HK_control_value(value);
}

double ACQR_control_value(ZQ_Root *outlet) {
  HK_Control_Qualifier *behavior = HKE_graph_behavior(outlet);
  if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(behavior)) return slider->get_HK_control_value();
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(behavior)) return stepper->get_HK_control_value();
  return 0;
}

bool ACQR_is_sender(ZQ_Root *sender, ZQ_Root *outlet) {
  // Null never matches, not even a null sender with a null outlet.
  return sender && outlet && (sender == outlet || HKE_graph_is_sender(sender, outlet));
}

void ACQR_show_label(ZQ_Root *outlet, const std::string &utf8) { HKE_show_label_text(outlet, utf8, 3); }

KOF_Object_Array *ACQR_new_control_slots(uint32_t count) {
  auto *slots = (new KOF_Object_Array)->KOF_init_with_capacity(count);
  slots->set_KOF_ownership_mode(0);
  // Capacity alone gives no elements. The nulls bring the length up to count, so each slot can be
  // indexed from the start.
  for (uint32_t i = 0; i < count; ++i) slots->KOF_object_array_append_element(nullptr);
  return slots;
}

void ACQR_clear_control_slots(KOF_Object_Array *slots) {
  if (!slots) return;
  // The pointers are overwritten with no release call, and the length stays, so the slots can be
  // filled again by index.
  for (uint32_t i = 0; i < slots->length; ++i) slots->elements[i] = nullptr;
}

ZQ_Root *ACQR_slot(KOF_Object_Array *slots, uint32_t index) {
  // A null array or an index past the end answers nullptr, the same as an unfilled slot.
  return slots && index < slots->length ? slots->elements[index] : nullptr;
}

void ACQR_report(ZQ_Root *facility, const char *message, ZQ_Root *view) { HKE_report_message(facility, message, view); }
