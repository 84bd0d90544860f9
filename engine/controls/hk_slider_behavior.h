// Sliders: an engine graphic whose first child is the track and whose
// second is the knob keeps a value between a minimum and a maximum, places
// the knob for it and turns presses, drags, arrow keys and the scroll wheel
// into new values, shown in the read-out panel and sent as its action.
#pragma once

#include "engine/controls/hk_control_qualifier.h"

// Number kinds of a formatter that the value controls treat specially.
enum HK_Value_Number_Kind : uint32_t {
  HK_NUMBER_KIND_PERCENT = 4,
  HK_NUMBER_KIND_INTEGER = 5,
  HK_NUMBER_KIND_BYTE_HEX = 6,
  HK_NUMBER_KIND_BYTE = 7,
  HK_NUMBER_KIND_DEGREES = 8,  // a value in radians shown in whole degrees
  HK_NUMBER_KIND_PERCENT_SHORT = 10,
};

// The gradient type the plain control type gives a track or face.
inline constexpr uint32_t HK_CONTROL_TRACK_GRADIENT = 8;
// The theme whose tracks keep their colours when pressed.
inline constexpr uint32_t HK_CONTROL_FLAT_THEME = 4;
// The handled flag of a press or of a hover over the control.
inline constexpr uint32_t HK_EVENT_HANDLED_BY_CONTROL = 2;

// Whole-unit snapping of a value by number kind (the increment for any
// other kind; an increment that is not positive leaves the value alone).
double HK_snap_control_value(double value, uint32_t number_kind, double increment);
// The key step of a number kind; 0 for a kind without one.
double HK_key_step_of_kind(uint32_t number_kind);

class HK_Slider_Behavior : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(HK_Slider_Behavior)

  double minimum = 0;
  double maximum = 1;
  double increment = 1;
  uint8_t insets_knob = 1;
  uint8_t is_reversed = 0;
  uint8_t rounds_values = 0;
  double value = 0;
  KOT_Graphic_Master *track = nullptr;
  KOT_Graphic_Master *knob = nullptr;
  uint8_t is_vertical = 0;
  uint8_t is_highlighted = 0;
  double last_value = 0;
  // The pressed look exchanged the track's colours (given back at its end).
  uint8_t colors_exchanged = 0;

  HK_Slider_Behavior *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  // Snaps (when rounding), stores, places the knob and redisplays; sends nothing.
  virtual void set_HK_control_value(double v);
  double get_HK_control_value() const { return value; }
  void set_HK_stored_control_value(double v) { value = v; }
  double get_HK_control_minimum() const { return minimum; }
  void set_HK_control_minimum(double v) { minimum = v; }
  double get_HK_control_maximum() const { return maximum; }
  void set_HK_control_maximum(double v) { maximum = v; }
  double get_HK_increment() const { return increment; }
  void set_HK_increment(double v) { increment = v; }
  uint8_t get_HK_insets_knob() const { return insets_knob; }
  void set_HK_insets_knob(uint8_t v) { insets_knob = v; }
  uint8_t get_HK_is_reversed() const { return is_reversed; }
  void set_HK_is_reversed(uint8_t v) { is_reversed = v; }
  uint8_t get_HK_rounds_values() const { return rounds_values; }
  void set_HK_rounds_values(uint8_t v) { rounds_values = v; }
  KOT_Graphic_Master *get_HK_track() const { return track; }
  KOT_Graphic_Master *get_HK_knob() const { return knob; }
  uint8_t get_HK_is_vertical() const { return is_vertical; }
  uint8_t get_HK_is_highlighted() const { return is_highlighted; }
  double get_HK_last_value() const { return last_value; }

  // The value under a point of the owner's data coordinates, clamped.
  virtual double HK_value_at_point(KOT_Point point);
  virtual double HK_value_for_event(KOT_Event_Record *event);
  void set_HK_control_enabled(uint8_t value) override;
  void set_HK_modifier_mode(uint32_t type) override;
  virtual void HK_toggle_pressed_look();
  virtual void HK_redisplay_track();

  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_mouse_down(KOT_Event_Record *event) override;
  void HK_mouse_moved(KOT_Event_Record *event) override;
  void HK_mouse_dragged(KOT_Event_Record *event) override;
  void HK_mouse_entered(KOT_Event_Record *event) override;
  void HK_mouse_up(KOT_Event_Record *event) override;
  void HK_cursor_update(KOT_Event_Record *event) override;
  void HK_key_down(KOT_Event_Record *event) override;
  void HK_key_up(KOT_Event_Record *event) override;
  virtual void HK_scroll_wheel(KOT_Event_Record *event);
  void HK_release_to_owner(KOT_Event_Record *event) override;
  // The track follows the container; 2 when it did not resize, 3 when the
  // control took the track's new rectangle.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

 private:
  // Start and length of the knob centre's travel along the slider's axis.
  void knob_travel(double *start, double *length) const;
  ZQ_Root *resize_cursor() const;
  // The read-out of the value into the message buffer, shown by the panel
  // in the given way (0 pointer, 1 cursor, 2 selection).
  void show_readout(KOT_Cursor_Selector *panel, KOT_Event_Record *event, double v, int how);
};

// The read-out text of a value: percent for kinds 4 and 10, degrees for 8,
// else the value with the unit of its type.
extern "C" void HK_describe_value(KOF_String *text, uint32_t number_kind, KOF_Unit value_type, KOF_Units *units,
                                  double value);
// Whole degrees with the degree sign.
extern "C" void HK_describe_angle(KOF_String *text, double radians);
