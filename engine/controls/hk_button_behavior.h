// Buttons: an engine graphic whose faces, frame (bezel) and label are
// found among its children tracks the mouse and the Return key, switches
// its on/off state and its looks (pressed, hover, disabled) and sends its
// action.
#pragma once

#include "engine/controls/hk_control_qualifier.h"

class HK_Graphic_List;
class KOF_Object_Array;
class KOF_Widestring;
class KOG_Point_Array;

// How the button's children were recognised.
enum HK_Button_Appearance : uint32_t {
  HK_BUTTON_PLAIN = 0,       // no faces: tracks, switches and sends only
  HK_BUTTON_GROUP_FACES = 1,  // two groups: first and second face
  HK_BUTTON_TWO_FACES = 2,   // two plain children shown in turn
  HK_BUTTON_BEZEL = 3,       // a polygon bezel and a label
};

// Button types (the base's button_type).
enum HK_Button_Type : uint32_t {
  HK_BUTTON_TOGGLE = 0,
  HK_BUTTON_RADIO = 1,
  HK_BUTTON_RADIO_ALTERNATE = 2,
  HK_BUTTON_TOGGLE_HIGHLIGHTED = 3,
  HK_BUTTON_ON_ONLY = 11,
  HK_BUTTON_ON_ONLY_ALTERNATE = 12,
};

// What the frame graphic is.
enum HK_Button_Frame_Kind : uint32_t {
  HK_FRAME_NONE = 0,
  HK_FRAME_GRAPHIC = 1,
  HK_FRAME_POLYGON = 2,  // its points are rewritten as a bezel outline
};

// The edit part's emphasis codes the looks use.
enum HK_Control_Emphasis : uint32_t {
  HK_EMPHASIS_NORMAL = 2,
  HK_EMPHASIS_HOVER = 3,
  HK_EMPHASIS_HOVER_FRAME = 4,
  HK_EMPHASIS_ON = 5,
  HK_EMPHASIS_ON_ALTERNATE = 6,
  HK_EMPHASIS_ON_HIGHLIGHTED = 7,
  HK_EMPHASIS_DISABLED = 8,
};

// The Return key's character.
inline constexpr uint32_t HK_RETURN_KEY = 13;
// The event category of touch input.
inline constexpr uint32_t HK_TOUCH_INPUT = 2;

class HK_Button_Behavior : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(HK_Button_Behavior)

  uint8_t state = 0;
  KOT_Graphic_Master *first_face = nullptr;
  KOT_Graphic_Master *second_face = nullptr;
  uint32_t appearance_kind = HK_BUTTON_PLAIN;
  KOT_Graphic_Master *label = nullptr;
  KOT_Graphic_Master *frame_graphic = nullptr;
  uint32_t frame_kind = HK_FRAME_NONE;
  uint8_t pressed = 0;
  KOT_Graphic_Master *shown_face = nullptr;
  // The pressed look exchanged the frame's two colours (given back at its end).
  uint8_t colors_exchanged = 0;
  // The style code of the menu item the button shows (menu panels).
  uint32_t item_style = 0;

  HK_Button_Behavior *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  void HK_take_appearance_from(HK_Control_Qualifier *other) override;
  void HK_take_enabled_from(HK_Control_Qualifier *other) override;
  virtual void HK_update_state(uint8_t value);
  uint32_t get_HK_item_style() const { return item_style; }
  void set_HK_item_style(uint32_t value) { item_style = value; }
  uint8_t get_HK_state() const { return state; }
  void set_HK_stored_state(uint8_t value) { state = value; }

  // Kind 3: the label takes the text; kind 1: the second face's label, then
  // the first's; each only when its text differs. Kinds 0 and 2: nothing.
  virtual void set_HK_title(KOF_Widestring *text);
  // The same for one face (kind 3: the single label); the label's text,
  // nil for kinds 0 and 2 or without a label.
  KOF_Widestring *HK_primary_title(KOF_Widestring *text);
  KOF_Widestring *HK_alternate_title(KOF_Widestring *text);
  // A two-state button's titles: off on the first face, on on the second.
  void set_HK_off_title(KOF_Widestring *text) { HK_primary_title(text); }
  void set_HK_on_title(KOF_Widestring *text) { HK_alternate_title(text); }
  // The acquisition panels' name of the on-state title.
  void set_HK_on_state_title(KOF_Widestring *text) { set_HK_on_title(text); }
  // Kind 3 with the second or fifth auto-resize flag: the button takes the
  // new bounds itself and answers 2; else 0 (the container resizes).
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;
  void set_HK_control_enabled(uint8_t value) override;
  void set_HK_modifier_mode(uint32_t type) override;
  void HK_set_frame(KOT_Rectangle frame) override;
  // Kind 3: the label (unrotated for a cut bezel) sizes itself and the
  // control takes its rectangle; kind 1: both faces' labels, the control
  // taking the rectangle they share. Other kinds: nothing.
  void HK_fit_to_contents() override;
  // Components 0 whole control, 1 first face, 2 second, 3 both; 4 to 6 as
  // 1 to 3 with the bezel; a polygon bezel is left out for 0 to 3.
  void HK_set_theme_behavior_component(uint32_t style, uint32_t component) override;
  virtual void HK_toggle_pressed_look();
  void HK_take_frame_from_list(KOF_Object_Array *list);
  void HK_take_frame_from_group(KOT_Graphic_Master *group);

  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_mouse_down(KOT_Event_Record *event) override;
  void HK_mouse_dragged(KOT_Event_Record *event) override;
  void HK_mouse_up(KOT_Event_Record *event) override;
  void HK_mouse_moved(KOT_Event_Record *event) override;
  void HK_cursor_update(KOT_Event_Record *event) override;
  void HK_key_down(KOT_Event_Record *event) override;
  void HK_key_up(KOT_Event_Record *event) override;
  void HK_install_in_edit_part() override;
  void HK_release_to_owner(KOT_Event_Record *event) override;

  uint32_t get_HK_appearance_kind() const { return appearance_kind; }
  KOT_Graphic_Master *get_HK_first_face() const { return first_face; }
  KOT_Graphic_Master *get_HK_second_face() const { return second_face; }
  KOT_Graphic_Master *get_HK_shown_face() const { return shown_face; }
  KOT_Graphic_Master *get_HK_label() const { return label; }
  KOT_Graphic_Master *get_HK_frame_graphic() const { return frame_graphic; }
  uint32_t get_HK_frame_kind() const { return frame_kind; }
  uint8_t get_HK_is_pressed() const { return pressed; }

 protected:
  // The state a click or Return gives; the same state for an on radio button.
  uint8_t clicked_state() const;
  bool takes_reselect() const;
  bool is_on_radio() const;
  bool shows_pressed_look() const;
  void apply_hover_highlights(bool entering);
  void show_cursor(bool hovering);
  void exchange_frame_colors();
  KOT_Graphic_Master *hit_graphic(KOT_Event_Record *event, bool reset);
};

// The children of a graphic (those of its source's or draw part's graphic
// list), nil when it holds none.
HK_Graphic_List *HK_children_of(KOT_Graphic_Master *graphic);
// The graphic's second child when that is a label, else nil.
KOT_Graphic_Master *HK_label_of_face(KOT_Graphic_Master *graphic);
// Writes a closed outline of the rectangle with corners cut by 3 units:
// shape 0 all four, 1 those at x1, 2 none, 3 those at x2.
void HK_build_bezel_outline(KOG_Point_Array *points, uint32_t shape, KOT_Rectangle rectangle);
// The label (second child) takes the first child's reference rectangle,
// its maximum x limited by the children from the third on, and a text
// margin of at most 5.
void HK_fit_label_frame(HK_Graphic_List *children);
// Every child of the graphic (from the second when the first is skipped)
// takes the highlight style.
void HK_apply_highlight_style(KOT_Graphic_Master *graphic, uint8_t skip_first, uint32_t style);
// floor(v + 0.1) + 0.5 for every coordinate.
KOT_Rectangle HK_pixel_aligned(KOT_Rectangle rectangle);
