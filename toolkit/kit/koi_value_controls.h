// The value controls: sliders, steppers, segmented controls, tab views and
// progress indicators. Each facade object only keeps its settings; its
// native form (KOT_Native_Slider, KOT_Stepper_View, ...) keeps the window
// system's state (platform/ui/controls) and converts the kit's codes:
// segment styles 1-7 to the window system's 0-6 (any other code sets the
// automatic style, an unknown style reads as 1), indexes 0xFFFFFFFF for
// none.
#pragma once

#include "platform/ui/controls/zqp_value_controls.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_view.h"

// Declared without their headers because they are used here only through pointers.
class KOF_Object_Array;
class KOF_Widestring;

// The window system's segment style of a kit code, and back.
int32_t KOI_platform_segment_style_of_code(uint32_t code);
uint32_t KOI_segment_style_code_of_platform(int32_t style);

// The facade of a slider. Its tick mark count is the one setting it stores itself; the range and
// the value are left to the native subclass.
class KOI_Slider : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Slider)

  uint32_t KOI_tick_mark_count = 0;

  KOI_Slider *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // The facade answers 0 and ignores updates; the native slider works.
  virtual double KOI_minimum_value() { return 0.0; }
  // The parameter is unnamed because the facade drops it; a later read still answers 0.
  virtual void KOI_update_to_minimum_value(double) {}
  virtual double KOI_maximum_value() { return 0.0; }
  virtual void KOI_update_to_maximum_value(double) {}
  double KOI_double_value() override { return 0.0; }
  void KOI_update_to_double_value(double) override {}
  // Virtual so that the native slider can answer from its own state instead of this field.
  virtual uint32_t get_KOI_tick_mark_count() { return KOI_tick_mark_count; }
  virtual void set_KOI_tick_mark_count(uint32_t value) { KOI_tick_mark_count = value; }
};

// The working slider. Its overrides go to native, so the inherited KOI_tick_mark_count field keeps
// the 0 set by KOF_init whatever count is set here.
class KOT_Native_Slider : public KOI_Slider {
  ZQ_DECLARE_CLASS(KOT_Native_Slider)
 public:
  ZQP_Value_Control_State native;
  KOT_Native_Slider *KOF_init() override;
  double KOI_minimum_value() override { return native.minimum; }
  // A new limit is stored as it is, without passing the current value through
  // ZQP_set_control_value; the same holds for the maximum.
  void KOI_update_to_minimum_value(double value) override { native.minimum = value; }
  double KOI_maximum_value() override { return native.maximum; }
  void KOI_update_to_maximum_value(double value) override { native.maximum = value; }
  double KOI_double_value() override { return native.value; }
  void KOI_update_to_double_value(double value) override { ZQP_set_control_value(native, value); }
  // Narrowing to float can lose digits; KOI_double_value gives the value as stored.
  float KOI_float_value() override { return static_cast<float>(native.value); }
  void KOI_update_to_float_value(float value) override { ZQP_set_control_value(native, value); }
  uint32_t get_KOI_tick_mark_count() override { return static_cast<uint32_t>(native.tick_mark_count); }
  // The state counts in int32_t, so the count is cast on the way in and cast back by the getter.
  void set_KOI_tick_mark_count(uint32_t value) override { native.tick_mark_count = static_cast<int32_t>(value); }
};

// The facade of a stepper: it remembers its settings but has no value of its own, so the integer
// readings are 0.
class KOI_Stepper : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Stepper)

  double KOI_minimum_value = 0.0;
  // The limits, the increment and the two flags after it are read through virtual getters.
  // KOT_Stepper_View overrides those and leaves these fields unused, so use the getters rather
  // than the fields.
  double KOI_maximum_value = 0.0;
  double KOI_increment_value = 0.0;
  uint8_t KOI_does_wrap_value = 0;
  uint8_t KOI_does_autorepeat_value = 0;
  // The exception: KOT_Stepper_View does not override this pair of accessors, so the field is used
  // there too.
  uint8_t KOI_is_differential = 0;

  KOI_Stepper *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  int32_t KOI_integer_value() override { return 0; }
  uint32_t KOI_unsigned_value() override { return 0; }
  virtual double get_KOI_minimum_value() { return KOI_minimum_value; }
  virtual void set_KOI_minimum_value(double value) { KOI_minimum_value = value; }
  virtual double get_KOI_maximum_value() { return KOI_maximum_value; }
  virtual void set_KOI_maximum_value(double value) { KOI_maximum_value = value; }
  virtual double get_KOI_increment_value() { return KOI_increment_value; }
  virtual void set_KOI_increment_value(double value) { KOI_increment_value = value; }
  virtual uint8_t get_KOI_does_wrap_value() { return KOI_does_wrap_value; }
  // Keeps the byte as given, so 5 reads back as 5 here, whereas the native stepper reads back 1.
  virtual void set_KOI_does_wrap_value(uint8_t value) { KOI_does_wrap_value = value; }
  virtual uint8_t get_KOI_does_autorepeat_value() { return KOI_does_autorepeat_value; }
  virtual void set_KOI_does_autorepeat_value(uint8_t value) { KOI_does_autorepeat_value = value; }
  virtual uint8_t get_KOI_is_differential() { return KOI_is_differential; }
  virtual void set_KOI_is_differential(uint8_t value) { KOI_is_differential = value; }
};

// The stepper of the window system; while a shared number selector is
// active (the class operation get_KOT_shared_instance of the class named
// "KOT_Number_Selector"), presses are ignored and a release is handed to
// the selector (KOT_run_for_stepper:).
class KOT_Stepper_View : public KOI_Stepper {
  ZQ_DECLARE_CLASS(KOT_Stepper_View)
 public:
  // Holds the range, increment, value and flags; set up by KOF_init with a maximum of 59 and no
  // wrapping.
  ZQP_Value_Control_State native;
  // A press on the upper (1) or lower (0) arrow, and its release.
  uint8_t pressed_up = 1;
  // Set to 1 by an accepted press and to 0 by a release, including the release after an ignored
  // press.
  uint8_t is_pressed = 0;

  KOT_Stepper_View *KOF_init() override;
  double get_KOI_minimum_value() override { return native.minimum; }
  // Stores the limit alone; the current value is not adjusted in this call.
  void set_KOI_minimum_value(double value) override { native.minimum = value; }
  double get_KOI_maximum_value() override { return native.maximum; }
  void set_KOI_maximum_value(double value) override { native.maximum = value; }
  double get_KOI_increment_value() override { return native.increment; }
  void set_KOI_increment_value(double value) override { native.increment = value; }
  uint8_t get_KOI_does_wrap_value() override { return native.value_wraps; }
  // Any nonzero byte turns wrapping on, because the state keeps a plain yes or no.
  void set_KOI_does_wrap_value(uint8_t value) override { native.value_wraps = value != 0; }
  uint8_t get_KOI_does_autorepeat_value() override { return native.autorepeat; }
  void set_KOI_does_autorepeat_value(uint8_t value) override { native.autorepeat = value != 0; }
  // The value rounded toward zero; the unsigned reading of a negative
  // value is 0xFFFFFFFF.
  int32_t KOI_integer_value() override;
  // A value above the 32-bit signed range reads as 2147483647, since the number goes through
  // int32_t first.
  uint32_t KOI_unsigned_value() override;
  void KOI_update_to_integer_value(int32_t value) override;
  void KOI_update_to_unsigned_value(uint32_t value) override;
  float KOI_float_value() override { return static_cast<float>(native.value); }
  // Widening a float to double is exact, so float and double updates take the same path.
  void KOI_update_to_float_value(float value) override { ZQP_set_control_value(native, value); }
  double KOI_double_value() override { return native.value; }
  void KOI_update_to_double_value(double value) override { ZQP_set_control_value(native, value); }
  // Mouse handling: a press steps the value and sends the action unless a
  // shared number selector is active.
  virtual void KOT_mouse_down_up(uint8_t up);
  // Call it after each KOT_mouse_down_up, ignored presses included: the release is what starts an
  // active number selector.
  virtual void KOT_mouse_up();
  // The active shared number selector, nil when none.
  static ZQ_Root *KOT_active_number_selector();
};

// The facade of a segmented control. It remembers a count, a style and a selected index but has no
// segments, so per-segment updates do nothing and per-segment questions answer 0 or nil.
class KOI_Segmented_Control : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Segmented_Control)

  uint32_t KOI_selected_index = 0;
  // Independent of KOI_selected_index on the facade: neither setter checks the other.
  uint32_t KOI_number_of_segments = 0;
  // The kit's code, stored unchanged: 9 reads back as 9 here but as 1 from the native control.
  uint32_t KOI_segment_style_type = 0;

  KOI_Segmented_Control *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  virtual uint32_t get_KOI_number_of_segments() { return KOI_number_of_segments; }
  virtual void set_KOI_number_of_segments(uint32_t value) { KOI_number_of_segments = value; }
  virtual uint32_t get_KOI_segment_style_type() { return KOI_segment_style_type; }
  virtual void set_KOI_segment_style_type(uint32_t value) { KOI_segment_style_type = value; }
  virtual uint32_t get_KOI_selected_index() { return KOI_selected_index; }
  // Accepts any index, 0xFFFFFFFF included, without checking it against the count.
  virtual void set_KOI_selected_index(uint32_t value) { KOI_selected_index = value; }
  virtual void KOI_deselect_all_segments() {}
  virtual void KOI_update_segment_index_to_is_selected(uint32_t, uint8_t) {}
  virtual void KOI_update_segment_index_to_is_enabled(uint32_t, uint8_t) {}
  // Answers "not enabled" for each index, as there are no segments to ask.
  virtual uint8_t KOI_is_enabled_segment_index(uint32_t) { return 0; }
  virtual void KOI_update_segment_index_to_widestring(uint32_t, KOF_Widestring *) {}
  // A new wide string the caller owns (nil on the facade).
  virtual KOF_Widestring *KOI_widestring_for_segment_index(uint32_t) { return nullptr; }
  virtual void KOI_update_segment_index_to_width(uint32_t, float) {}
};

// The working segmented control. The segments vector in native is the one source for the count,
// labels, widths and enabled flags; the three facade fields are not used by these overrides.
class KOT_Native_Segmented_Control : public KOI_Segmented_Control {
  ZQ_DECLARE_CLASS(KOT_Native_Segmented_Control)
 public:
  ZQP_Value_Control_State native;
  KOT_Native_Segmented_Control *KOF_init() override;
  // Read from the vector, so after a request for 5000 segments it reports the capped number.
  uint32_t get_KOI_number_of_segments() override { return static_cast<uint32_t>(native.segments.size()); }
  void set_KOI_number_of_segments(uint32_t value) override;
  uint32_t get_KOI_segment_style_type() override;
  void set_KOI_segment_style_type(uint32_t value) override;
  uint32_t get_KOI_selected_index() override;
  // 0xFFFFFFFF clears the selection instead of setting it.
  void set_KOI_selected_index(uint32_t value) override;
  void KOI_deselect_all_segments() override;
  void KOI_update_segment_index_to_is_selected(uint32_t index, uint8_t flag) override;
  void KOI_update_segment_index_to_is_enabled(uint32_t index, uint8_t flag) override;
  // An index out of range counts as not enabled.
  uint8_t KOI_is_enabled_segment_index(uint32_t index) override;
  void KOI_update_segment_index_to_widestring(uint32_t index, KOF_Widestring *text) override;
  // Each call builds another string, which the caller has to release.
  KOF_Widestring *KOI_widestring_for_segment_index(uint32_t index) override;
  void KOI_update_segment_index_to_width(uint32_t index, float width) override;
};

// The facade of a tab view. It keeps no items and ignores selection.
class KOI_Tab_View : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Tab_View)
  KOI_Tab_View *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // Answers 0 for any item, so on the facade a 0 does not show that the item was found.
  virtual uint32_t KOI_index_of_tab_view_item(ZQ_Root *) { return 0; }
  virtual void KOI_select_tab_view_item_at_index(uint32_t) {}
};

// The working tab view: the array owns the items, while native holds the matching tab count and
// the selected index. Append through KOT_append_tab_view_item so that both stay in step.
class KOT_Native_Tab_View : public KOI_Tab_View {
  ZQ_DECLARE_CLASS(KOT_Native_Tab_View)
 public:
  // tab_count follows items->length, and a negative selected_tab means that no tab is selected.
  ZQP_Value_Control_State native;
  KOF_Object_Array *items = nullptr;  // the tab items, retained
  KOT_Native_Tab_View *KOF_init() override;
  virtual void KOT_append_tab_view_item(ZQ_Root *item);
  // The item's index, 0xFFFFFFFF when it is not one of the view's.
  uint32_t KOI_index_of_tab_view_item(ZQ_Root *item) override;
  // An index past the items selects nothing new.
  void KOI_select_tab_view_item_at_index(uint32_t index) override;
  // 0xFFFFFFFF while no tab is selected.
  uint32_t get_KOT_selected_tab_index();

 protected:
  // Protected, so outside code cannot delete the view directly; it goes through reference
  // counting. Releases the items array.
  ~KOT_Native_Tab_View() override;
};

// The facade of a progress indicator: it stores its range, current value and mode, but increments
// and animation calls have no effect.
class KOI_Progress_Indicator : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Progress_Indicator)

  uint8_t KOI_is_indeterminate = 0;
  double KOI_minimum_progress_value = 0.0;
  double KOI_maximum_progress_value = 0.0;
  double KOI_current_progress_value = 0.0;

  KOI_Progress_Indicator *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // Leaves KOI_current_progress_value unchanged; the native indicator does add the amount.
  virtual void KOI_increment_progress_value(double) {}
  virtual void KOI_start_animation() {}
  virtual void KOI_stop_animation() {}
  virtual uint8_t get_KOI_is_indeterminate() { return KOI_is_indeterminate; }
  virtual void set_KOI_is_indeterminate(uint8_t value) { KOI_is_indeterminate = value; }
  virtual double get_KOI_current_progress_value() { return KOI_current_progress_value; }
  virtual void set_KOI_current_progress_value(double value) { KOI_current_progress_value = value; }
  virtual double get_KOI_minimum_progress_value() { return KOI_minimum_progress_value; }
  virtual void set_KOI_minimum_progress_value(double value) { KOI_minimum_progress_value = value; }
  virtual double get_KOI_maximum_progress_value() { return KOI_maximum_progress_value; }
  virtual void set_KOI_maximum_progress_value(double value) { KOI_maximum_progress_value = value; }
};

// The working progress indicator, with a maximum of 100 after KOF_init. The value, range and flags
// live in native, not in the inherited fields.
class KOT_Native_Progress_Indicator : public KOI_Progress_Indicator {
  ZQ_DECLARE_CLASS(KOT_Native_Progress_Indicator)
 public:
  ZQP_Value_Control_State native;
  KOT_Native_Progress_Indicator *KOF_init() override;
  // Takes the same path as setting the value outright: at 40, a delta of 25 sets 65. A negative
  // delta moves it back.
  void KOI_increment_progress_value(double delta) override { ZQP_set_control_value(native, native.value + delta); }
  // Sets a flag in the state and can be repeated freely, as starts and stops are not counted.
  void KOI_start_animation() override { native.animating = true; }
  void KOI_stop_animation() override { native.animating = false; }
  uint8_t get_KOI_is_indeterminate() override { return native.indeterminate; }
  void set_KOI_is_indeterminate(uint8_t value) override { native.indeterminate = value != 0; }
  double get_KOI_current_progress_value() override { return native.value; }
  // The value goes through ZQP_set_control_value, while the limits below are plain assignments.
  void set_KOI_current_progress_value(double value) override { ZQP_set_control_value(native, value); }
  double get_KOI_minimum_progress_value() override { return native.minimum; }
  void set_KOI_minimum_progress_value(double value) override { native.minimum = value; }
  double get_KOI_maximum_progress_value() override { return native.maximum; }
  void set_KOI_maximum_progress_value(double value) override { native.maximum = value; }
  // Not part of the facade, so a caller needs the native type to ask.
  uint8_t get_KOT_is_animating() { return native.animating; }
};
