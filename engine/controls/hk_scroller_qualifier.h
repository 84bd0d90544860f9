// The scroller: the behaviour of an engine-drawn level control, a group
// graphic whose first child is the track and whose second is the bar that
// fills the track from its start up to the value. The value maps to the
// bar's length along the control's longer side; when enabled, pressing,
// dragging and the arrow keys set it, the read-out shows it, the track
// looks pressed while the pointer is down on it, and the action goes to
// the target.
#pragma once

#include "engine/controls/hk_control_qualifier.h"

class HK_Scroller_Qualifier : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(HK_Scroller_Qualifier)

  // Fields in their fixed order.
  double minimum = 0;
  double maximum = 1.0;
  uint8_t is_reversed = 0;         // the bar grows from the value towards the start
  uint8_t rounds_to_integer = 0;   // set values and pointer values become whole numbers
  double value = 0;
  KOT_Graphic_Master *track = nullptr;  // first child of the control graphic; not owned
  KOT_Graphic_Master *bar = nullptr;    // second child; not owned
  uint8_t pressed_look = 0;
  double pending_value = 0;        // the last value read from the pointer or the keys
  // The pressed look exchanged the track's fill and gradient colours (they
  // are given back when the look ends).
  uint8_t colors_exchanged = 0;

  // The base's set-up, disabled, the defaults; the track and the bar from
  // the control graphic's children; the bar never highlights; the bar
  // placed for 0.
  HK_Scroller_Qualifier *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  // Rounded when asked, stored, the bar placed along the longer side and
  // the control redisplayed. A value that is not a number (or not finite)
  // is refused: nothing changes.
  virtual void set_HK_control_value(double v);
  // Stores without moving the bar.
  void set_HK_stored_control_value(double v) { value = v; }
  double get_HK_control_value() const { return value; }
  double get_HK_control_minimum() const { return minimum; }
  void set_HK_control_minimum(double v) { minimum = v; }
  double get_HK_control_maximum() const { return maximum; }
  void set_HK_control_maximum(double v) { maximum = v; }
  uint8_t get_HK_is_reversed() const { return is_reversed; }
  void set_HK_is_reversed(uint8_t v) { is_reversed = v; }
  uint8_t get_HK_rounds_to_integer() const { return rounds_to_integer; }
  void set_HK_rounds_to_integer(uint8_t v) { rounds_to_integer = v; }
  KOT_Graphic_Master *get_HK_track() const { return track; }
  KOT_Graphic_Master *get_HK_bar() const { return bar; }
  uint8_t get_HK_pressed_look() const { return pressed_look; }
  double get_HK_pending_value() const { return pending_value; }

  // The value under a point of the control's reference coordinates,
  // limited to the range. A control without width or height, or a range
  // whose maximum is not above its minimum, gives the minimum.
  virtual double HK_value_at_x_y(double x, double y);
  // The event's point in data coordinates (kept as the last hit point)
  // and the value under it.
  virtual double HK_value_for_event(KOT_Event_Record *event);

  // On a change: stored; the control draws while enabled when the disabled
  // look is 1, always otherwise.
  void set_HK_control_enabled(uint8_t value) override;
  // Mode 1 turns the track's gradient kinds 3 to 5 into 2 and 9 to 11 into 8.
  void set_HK_modifier_mode(uint32_t type) override;
  virtual void HK_redisplay_track();
  virtual void HK_toggle_pressed_look();

  // Disabled: 1 and nothing happens. Enabled: the event table (pointer
  // moves, presses, drags, releases and keys), 0 except for the read-out
  // kind 101.
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  virtual void HK_pointer_down(KOT_Event_Record *event);
  virtual void HK_pointer_dragged(KOT_Event_Record *event);
  virtual void HK_pointer_up(KOT_Event_Record *event);
  virtual void HK_pointer_moved(KOT_Event_Record *event);
  // Nil: the pointer left without an event.
  virtual void HK_pointer_exited(KOT_Event_Record *event);
  // The four arrow keys: one step of (maximum − minimum) / 100 left and
  // right, five up and down; Option doubles, Shift multiplies by five.
  void HK_key_down(KOT_Event_Record *event) override;

 private:
  // Shows the value in the read-out panel: how 0 at the pointer, 1 at the
  // cursor, 2 at the selection.
  void show_value(KOT_Cursor_Selector *panel, KOT_Event_Record *event, double v, int how);
  // The owner edit part's message selector when it is in use, else nil.
  KOT_Cursor_Selector *message_panel_in_use() const;
  double rounded(double v) const;
};

extern "C" void HK_scroller_qualifier_class_setup(int32_t phase);
