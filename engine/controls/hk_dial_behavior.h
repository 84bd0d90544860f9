// Dials: an engine graphic with three circle children (face, indicator
// arc, centre cap) keeps an angle in radians, shows it as a short arc of
// the indicator and turns presses and drags around the centre, arrow keys,
// modifier keys and the scroll wheel into angle changes.
#pragma once

#include "engine/controls/hk_slider_behavior.h"

class HK_Dial_Behavior : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(HK_Dial_Behavior)

  double angle = 0;
  KOT_Graphic_Master *face = nullptr;
  KOT_Graphic_Master *indicator = nullptr;
  KOT_Graphic_Master *cap = nullptr;
  double arc_half_width = 0.0349065850398866;  // 2°
  double angle_step = 0.0174532925199433;      // 1°
  uint8_t is_highlighted = 0;
  double last_angle = 0;
  uint8_t colors_exchanged = 0;
  // The circles HK_build_dial_parts made for a list that does not own its
  // graphics: the dial holds them and lets them go at its end.
  KOT_Graphic_Master *built_parts[3] = {};

  HK_Dial_Behavior *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  // Shows the angle (radians) as the indicator's arc; nothing when the arc
  // would start where it starts already.
  virtual void HK_update_angle(double radians);
  double get_HK_angle() const { return angle; }
  double get_HK_dial_angle() const { return get_HK_angle(); }
  void set_HK_stored_angle(double radians) { angle = radians; }
  double get_HK_arc_half_width() const { return arc_half_width; }
  double get_HK_angle_step() const { return angle_step; }
  double get_HK_last_angle() const { return last_angle; }
  KOT_Graphic_Master *get_HK_face() const { return face; }
  KOT_Graphic_Master *get_HK_indicator() const { return indicator; }
  KOT_Graphic_Master *get_HK_cap() const { return cap; }
  uint8_t get_HK_is_highlighted() const { return is_highlighted; }

  // The snapped angle of a point around the centre, in [0, 2π); the
  // current angle for a point level with or straight above the centre.
  virtual double HK_angle_at_point(KOT_Point point);
  // Arc width and step from the modifier keys, then the angle under the event.
  virtual double HK_value_for_event(KOT_Event_Record *event);
  // Replaces the children by the face, indicator and cap circles.
  virtual void HK_build_dial_parts();
  void set_HK_modifier_mode(uint32_t type) override;
  void set_HK_control_enabled(uint8_t value) override;
  virtual void HK_toggle_pressed_look();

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
  virtual void HK_flags_changed(KOT_Event_Record *event);
  void HK_release_to_owner(KOT_Event_Record *event) override;

 protected:
  ~HK_Dial_Behavior() override;

 private:
  ZQ_Root *octant_cursor(double radians) const;
  void show_angle_readout(KOT_Cursor_Selector *panel, KOT_Event_Record *event, double radians, int how);
};
