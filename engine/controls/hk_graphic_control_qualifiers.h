// Two small behaviours that give ordinary graphics a control role: the
// colour-map picker, which fills a point map with a spectrum of colours and
// picks the colour under the pointer, and the graphic action, which makes
// any graphic of a loaded template act as a button (toggling when filled).
#pragma once

#include "engine/controls/hk_control_qualifier.h"
#include "toolkit/kit/kot_color_value.h"

// The spectrum's cells along each axis and its entry count.
inline constexpr uint32_t HK_COLOR_MAP_SIDE = 128;
inline constexpr uint32_t HK_COLOR_MAP_ENTRIES = HK_COLOR_MAP_SIDE * HK_COLOR_MAP_SIDE;

// The spectrum colour of row i and column j (hue down the rows, white
// through the hue to black across a row), as an opaque RGB record.
KOT_Color_Record HK_color_map_entry(uint32_t row, uint32_t column);

class HK_Color_Map_Behavior : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(HK_Color_Map_Behavior)

  KOT_Color_Record map_color = {KOT_COLOR_MODEL_RGB, 0, 0, 0, 0, 0, KOT_COLOR_PALETTE_NONE, -1};
  KOT_Color_Record picked_color = {KOT_COLOR_MODEL_RGB, 0, 0, 0, 0, 0, KOT_COLOR_PALETTE_NONE, -1};

  HK_Color_Map_Behavior *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  // The control graphic is drawn from its cached image.
  void HK_use_image_cache();
  virtual void HK_build_color_map();
  void set_HK_map_color(KOT_Color_Record record) { map_color = picked_color = record; }
  KOT_Color_Record get_HK_map_color() const { return map_color; }
  void set_HK_stored_map_color(KOT_Color_Record record) { map_color = record; }
  KOT_Color_Record get_HK_picked_color() const { return picked_color; }
  // As a colour panel's spectrum: the colour shown, and the colour picked.
  void set_HK_spectrum_color(KOT_Color_Record record) { set_HK_map_color(record); }
  KOT_Color_Record get_HK_spectrum_color() const { return picked_color; }
  // YES when the colour under the event differs from the picked one (which
  // then takes it).
  virtual uint8_t HK_pick_color_at_event(KOT_Event_Record *event);
  void HK_show_message_phase(KOT_Event_Record *event, uint32_t phase) override;

  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_mouse_down(KOT_Event_Record *event) override;
  void HK_mouse_moved(KOT_Event_Record *event) override;
  void HK_mouse_dragged(KOT_Event_Record *event) override;
  void HK_mouse_entered(KOT_Event_Record *event) override;
  void HK_mouse_up(KOT_Event_Record *event) override;
  void HK_cursor_update(KOT_Event_Record *event) override;
  void HK_key_down(KOT_Event_Record *event) override;
  void HK_release_to_owner(KOT_Event_Record *event) override;

 private:
  ZQ_Root *cross_hair() const;
};

// The colour-map behaviour under the name the engine's start-up sets it up
// by (between the pop-up button and the group control behaviours).
class HK_Control_Qualifier_A : public HK_Color_Map_Behavior {
  ZQ_DECLARE_CLASS(HK_Control_Qualifier_A)
};

class HK_Graphic_Action_Behavior : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(HK_Graphic_Action_Behavior)

  uint8_t state = 0;

  HK_Graphic_Action_Behavior *HK_init_with_public_graphic(ZQ_Root *public_object) override;
  uint8_t get_HK_state() const { return state; }
  void set_HK_stored_state(uint8_t value) { state = value; }
  // On change: the on or normal look and a redisplay.
  virtual void HK_update_state(uint8_t value);

  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_mouse_down(KOT_Event_Record *event) override;
  void HK_mouse_moved(KOT_Event_Record *event) override;
  void HK_mouse_up(KOT_Event_Record *event) override;
  void HK_cursor_update(KOT_Event_Record *event) override;
  void HK_release_to_owner(KOT_Event_Record *event) override;
};

// Registers the value controls' classes (sliders, dials, colour wells,
// control groups, colour maps and graphic actions).
extern "C" void HK_value_controls_class_setup(int32_t phase);
