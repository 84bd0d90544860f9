/*
 * Implements the value controls in pairs: a facade class that holds plain settings, and a native
 * subclass that holds one ZQP_Value_Control_State named native. Kit calls reach the native
 * overrides, which convert indexes, styles and numbers at the boundary and then read or write
 * native directly or through the ZQP_ functions. Each native KOF_init runs its facade's KOF_init
 * first, then replaces native with a default state, so range defaults have to be set after that.
 * The stepper also takes mouse presses, steps its value and sends the control's action.
 */
#include "toolkit/kit/koi_value_controls.h"

#include <cmath>
#include <limits>

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"

namespace {


// A segment index of the kit as the window system's (-1 for none or one
// too large to be a segment).
int32_t value_controls_segment(uint32_t index) {
  // 0xFFFFFFFF, the kit's "none", lies above 2147483647 and so becomes -1 by the same test as an
  // oversized index.
  return index > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? -1 : static_cast<int32_t>(index);
}

// Guards the methods that index native.segments directly; with three segments, indexes 0 to 2
// pass.
bool value_controls_has_segment(const ZQP_Value_Control_State &state, uint32_t index) {
  return index != 0xFFFFFFFFu && index < state.segments.size();
}

// The value rounded toward zero, within the 32-bit range.
int32_t value_controls_int(double value) {
  // NaN has to be caught first: it fails both comparisons below, and converting it to an integer
  // is undefined in C++.
  if (std::isnan(value)) return 0;
  // The limits are compared as doubles before the cast, because casting an out-of-range double is
  // undefined. 3e9 gives 2147483647, while 59.9 simply gives 59.
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

// Codes 2 to 7 map to 1 to 6; code 1 and anything outside the range, such as 0 or 9, fall back to
// the automatic style.
int32_t KOI_platform_segment_style_of_code(uint32_t code) {
  return code >= 2 && code <= 7 ? static_cast<int32_t>(code) - 1 : ZQP_SEGMENT_AUTOMATIC;
}

// The inverse of the mapping above, except that codes it did not recognise are lost: 9 is stored
// as automatic and reads back as 1.
uint32_t KOI_segment_style_code_of_platform(int32_t style) {
  return style >= 1 && style <= 6 ? static_cast<uint32_t>(style) + 1 : 1;
}

// ---------------------------------------------------------------------------
// Slider

ZQ_DEFINE_CLASS(KOI_Slider, KOI_Control, {}, {})

KOI_Slider *KOI_Slider::KOF_init() {
  KOI_Control::KOF_init();
  KOI_tick_mark_count = 0;
  return this;
}

ZQ_Class *KOI_Slider::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOT_Native_Slider, KOI_Slider, {}, {})

KOT_Native_Slider *KOT_Native_Slider::KOF_init() {
  KOI_Slider::KOF_init();
  native = ZQP_Value_Control_State{};
  // Written straight into the state, after the reset that would otherwise discard it.
  native.maximum = 1.0;
  return this;
}

// ---------------------------------------------------------------------------
// Stepper

ZQ_DEFINE_CLASS(KOI_Stepper, KOI_Control, {}, {})

KOI_Stepper *KOI_Stepper::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

// Unlike the other facades here, which expose their own class record, the stepper exposes its
// native subclass.
ZQ_Class *KOI_Stepper::KOI_exposed_class() { return KOT_Stepper_View::KOF_class_record(); }

ZQ_DEFINE_CLASS(KOT_Stepper_View, KOI_Stepper, {}, {})

KOT_Stepper_View *KOT_Stepper_View::KOF_init() {
  KOI_Stepper::KOF_init();
  native = ZQP_Value_Control_State{};
  native.maximum = 59.0;
  native.value_wraps = false;
  // This setting has no counterpart in native, so the inherited field is the one in use.
  KOI_is_differential = 0;
  return this;
}

int32_t KOT_Stepper_View::KOI_integer_value() { return value_controls_int(native.value); }

uint32_t KOT_Stepper_View::KOI_unsigned_value() {
  // Rounding comes before the sign test: -0.5 becomes 0 and reads as 0, while -1.0 reads as
  // 0xFFFFFFFF.
  const int32_t value = value_controls_int(native.value);
  return value < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

void KOT_Stepper_View::KOI_update_to_integer_value(int32_t value) { ZQP_set_control_value(native, value); }
void KOT_Stepper_View::KOI_update_to_unsigned_value(uint32_t value) {
  // The value passes through int32_t, so 0xFFFFFFFF arrives as -1 rather than as 4294967295.
  ZQP_set_control_value(native, static_cast<int32_t>(value));
}

// The selector class is found by name at run time, so this code needs no declaration of it. A
// missing class, a class without the operation and a failed call all count as "no selector".
// Nothing is cached: each press and release asks again.
ZQ_Root *KOT_Stepper_View::KOT_active_number_selector() {
  ZQ_Class *selector_class = KOF_class_from_name("KOT_Number_Selector");
  ZQ_Selector shared = ZQ_SEL("get_KOT_shared_instance");
  if (!selector_class || !selector_class->KOF_responds_to_selector(shared)) return nullptr;
  ZQ_Root *instance = nullptr;
  if (!selector_class->KOF_perform_selector_with_arguments(shared, "@", nullptr, &instance)) return nullptr;
  return instance;
}

void KOT_Stepper_View::KOT_mouse_down_up(uint8_t up) {
  // An ignored press leaves pressed_up and is_pressed as they were and sends no action.
  if (KOT_active_number_selector()) return;
  pressed_up = up;
  is_pressed = 1;
  // The step comes before the action, so a target that reads the control while handling the action
  // sees the new value and the pressed arrow.
  ZQP_step_value(native, up != 0);
  if (KOI_target && KOI_action) KOI_target->KOF_perform_selector_with_object(KOI_action, this);
}

void KOT_Stepper_View::KOT_mouse_up() {
  // Cleared before the selector is asked for, so KOT_run_for_stepper: finds the stepper already
  // released.
  is_pressed = 0;
  if (ZQ_Root *selector = KOT_active_number_selector())
    selector->KOF_perform_selector_with_object(ZQ_SEL("KOT_run_for_stepper:"), this);
}

// ---------------------------------------------------------------------------
// Segmented control

ZQ_DEFINE_CLASS(KOI_Segmented_Control, KOI_Control, {}, {})

KOI_Segmented_Control *KOI_Segmented_Control::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Segmented_Control::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOT_Native_Segmented_Control, KOI_Segmented_Control, {}, {})

KOT_Native_Segmented_Control *KOT_Native_Segmented_Control::KOF_init() {
  KOI_Segmented_Control::KOF_init();
  native = ZQP_Value_Control_State{};
  return this;
}

void KOT_Native_Segmented_Control::set_KOI_number_of_segments(uint32_t value) {
  // 5000 gives 4096 segments. The cap also keeps the cast to int32_t in range.
  ZQP_set_segment_count(native, value > 4096 ? 4096 : static_cast<int32_t>(value));
}

uint32_t KOT_Native_Segmented_Control::get_KOI_segment_style_type() {
  return KOI_segment_style_code_of_platform(native.segment_style);
}

void KOT_Native_Segmented_Control::set_KOI_segment_style_type(uint32_t value) {
  native.segment_style = KOI_platform_segment_style_of_code(value);
}

uint32_t KOT_Native_Segmented_Control::get_KOI_selected_index() {
  // A negative answer means no selection and becomes the kit's 0xFFFFFFFF.
  const int32_t selected = ZQP_selected_segment(native);
  return selected < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(selected);
}

void KOT_Native_Segmented_Control::set_KOI_selected_index(uint32_t value) {
  // Selecting "none" clears the one segment reported as selected; KOI_deselect_all_segments clears
  // each of them.
  if (value == 0xFFFFFFFFu) {
    const int32_t selected = ZQP_selected_segment(native);
    if (selected >= 0) ZQP_set_segment_selected(native, selected, false);
    return;
  }
  ZQP_select_segment(native, value_controls_segment(value));
}

void KOT_Native_Segmented_Control::KOI_deselect_all_segments() {
  for (size_t i = 0; i < native.segments.size(); ++i) ZQP_set_segment_selected(native, static_cast<int32_t>(i), false);
}

void KOT_Native_Segmented_Control::KOI_update_segment_index_to_is_selected(uint32_t index, uint8_t flag) {
  // For "none" the flag is ignored and the current selection is cleared, even when the flag is 1.
  if (index == 0xFFFFFFFFu) {
    set_KOI_selected_index(index);
    return;
  }
  ZQP_set_segment_selected(native, value_controls_segment(index), flag != 0);
}

void KOT_Native_Segmented_Control::KOI_update_segment_index_to_is_enabled(uint32_t index, uint8_t flag) {
  if (value_controls_has_segment(native, index)) native.segments[index].enabled = flag != 0;
}

uint8_t KOT_Native_Segmented_Control::KOI_is_enabled_segment_index(uint32_t index) {
  return value_controls_has_segment(native, index) && native.segments[index].enabled ? 1 : 0;
}

void KOT_Native_Segmented_Control::KOI_update_segment_index_to_widestring(uint32_t index, KOF_Widestring *text) {
  if (!value_controls_has_segment(native, index)) return;
  // A null text empties the label.
  native.segments[index].label = text ? text->KOF_utf16_value() : std::u16string();
}

KOF_Widestring *KOT_Native_Segmented_Control::KOI_widestring_for_segment_index(uint32_t index) {
  // An index out of range gives nullptr, whereas a segment with an empty label gives a new, empty
  // string.
  if (!value_controls_has_segment(native, index)) return nullptr;
  const std::u16string &label = native.segments[index].label;
  return (new KOF_Widestring)->KOF_init_from_utf16_units_count(label.data(), static_cast<uint32_t>(label.size()));
}

void KOT_Native_Segmented_Control::KOI_update_segment_index_to_width(uint32_t index, float width) {
  if (value_controls_has_segment(native, index)) native.segments[index].width = width;
}

// ---------------------------------------------------------------------------
// Tab view

ZQ_DEFINE_CLASS(KOI_Tab_View, KOI_View, {}, {})

KOI_Tab_View *KOI_Tab_View::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Tab_View::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOT_Native_Tab_View, KOI_Tab_View, {}, {})

KOT_Native_Tab_View *KOT_Native_Tab_View::KOF_init() {
  KOI_Tab_View::KOF_init();
  native = ZQP_Value_Control_State{};
  // The array is made only if there is none yet, so a repeated init does not leak it.
  if (!items) items = (new KOF_Object_Array)->KOF_init();
  return this;
}

KOT_Native_Tab_View::~KOT_Native_Tab_View() { ZQ_RELEASE(items); }

void KOT_Native_Tab_View::KOT_append_tab_view_item(ZQ_Root *item) {
  if (!item) return;
  items->KOF_object_array_append_element(item);
  // Taken from the array after the append, so the count follows the items.
  native.tab_count = static_cast<int32_t>(items->length);
  // With nothing selected, appending makes the first tab the selected one.
  if (native.selected_tab < 0) native.selected_tab = 0;
}

uint32_t KOT_Native_Tab_View::KOI_index_of_tab_view_item(ZQ_Root *item) {
  // Compares by identity and answers the first match, so an item appended twice is found at its
  // lower index. A null item ends the loop at once.
  for (uint32_t i = 0; item && i < items->length; ++i)
    if (items->elements[i] == item) return i;
  return 0xFFFFFFFFu;
}

void KOT_Native_Tab_View::KOI_select_tab_view_item_at_index(uint32_t index) {
  // An index out of range leaves the current selection in place.
  if (index < items->length) native.selected_tab = static_cast<int32_t>(index);
}

uint32_t KOT_Native_Tab_View::get_KOT_selected_tab_index() {
  return native.selected_tab < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(native.selected_tab);
}

// ---------------------------------------------------------------------------
// Progress indicator

ZQ_DEFINE_CLASS(KOI_Progress_Indicator, KOI_View, {}, {})

KOI_Progress_Indicator *KOI_Progress_Indicator::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Progress_Indicator::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOT_Native_Progress_Indicator, KOI_Progress_Indicator, {}, {})

KOT_Native_Progress_Indicator *KOT_Native_Progress_Indicator::KOF_init() {
  KOI_Progress_Indicator::KOF_init();
  native = ZQP_Value_Control_State{};
  native.maximum = 100.0;
  return this;
}
