// Colour wells: an engine graphic with four children (two backdrop
// triangles shown for translucent colours, the swatch and the border)
// shows a colour, opens the colour panel on a click, names the colour's
// palette entry in the read-out and may show the entry's number in a small
// label.
#pragma once

#include "engine/controls/hk_control_qualifier.h"
#include "toolkit/kit/kot_color_value.h"

class KOT_Color_Table;

// Variants of the colour panel a well opens.
enum HK_Color_Panel_Variant : uint32_t {
  HK_COLOR_PANEL_PLAIN = 1,
  HK_COLOR_PANEL_SECOND = 11,  // for a well of button type 1
};

class HK_Color_Well_Behavior : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(HK_Color_Well_Behavior)

  KOT_Color_Record color = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
  uint8_t state = 0;
  uint8_t opens_color_panel = 1;
  uint8_t hides_index_label = 0;
  KOF_Widestring *palette_name = nullptr;  // owned
  KOT_Graphic_Master *backdrop_low = nullptr;
  KOT_Graphic_Master *backdrop_high = nullptr;
  KOT_Graphic_Master *swatch = nullptr;
  KOT_Graphic_Master *border = nullptr;
  KOT_Graphic_Master *index_label = nullptr;  // made on first need; one reference of the well's
  uint8_t is_highlighted = 0;
  uint8_t holds_index_label = 0;  // the well holds the label's reference
  // Set on the colour panel's palette wells: the colour's palette code and
  // index survive the panel's edits.
  uint8_t keeps_affiliation = 0;

  HK_Color_Well_Behavior *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  void set_HK_color(KOT_Color_Value *value);
  virtual void set_HK_color_record(KOT_Color_Record record);
  void HK_get_color(KOT_Color_Value *value) const;
  KOT_Color_Record get_HK_color() const { return color; }
  void set_HK_stored_color_record(KOT_Color_Record record) { color = record; }
  uint8_t get_HK_state() const { return state; }
  void set_HK_stored_state(uint8_t value) { state = value; }
  virtual void HK_update_state(uint8_t value);
  uint8_t get_HK_opens_color_panel() const { return opens_color_panel; }
  void set_HK_opens_color_panel(uint8_t value) { opens_color_panel = value; }
  uint8_t get_HK_hides_index_label() const { return hides_index_label; }
  void set_HK_hides_index_label(uint8_t value) { hides_index_label = value; }
  KOF_Widestring *get_HK_palette_name() const { return palette_name; }
  // The name of the colour's palette entry (the same string).
  KOF_Widestring *get_HK_color_name() const { return palette_name; }
  uint8_t get_HK_keeps_affiliation() const { return keeps_affiliation; }
  void set_HK_keeps_affiliation(uint8_t value) { keeps_affiliation = value; }
  KOT_Graphic_Master *get_HK_index_label() const { return index_label; }
  KOT_Graphic_Master *get_HK_swatch() const { return swatch; }
  KOT_Graphic_Master *get_HK_border() const { return border; }
  KOT_Graphic_Master *get_HK_backdrop_low() const { return backdrop_low; }
  KOT_Graphic_Master *get_HK_backdrop_high() const { return backdrop_high; }

  // Any type but 0 lays the parts out.
  void set_HK_modifier_mode(uint32_t type) override;
  void set_HK_control_enabled(uint8_t value) override;
  virtual void HK_update_index_label();
  virtual void HK_update_palette_name();
  void HK_show_message_phase(KOT_Event_Record *event, uint32_t phase) override;
  // Opens the colour panel (held while a panel session is open).
  void HK_send_action() override;
  // The panel's session ends. Only a panel closed by a press on the well's
  // page leaves the press's own action to be skipped (the click that closed
  // the panel does not open it again); one closed otherwise (Escape, the
  // browser session's end, a press elsewhere) leaves nothing to skip.
  void HK_end_panel_session() override;
  void HK_perform_action() override;
  virtual void HK_toggle_pressed_look() {}

  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_mouse_down(KOT_Event_Record *event) override;
  void HK_mouse_moved(KOT_Event_Record *event) override;
  void HK_mouse_dragged(KOT_Event_Record *) override {}
  void HK_mouse_up(KOT_Event_Record *event) override;
  void HK_cursor_update(KOT_Event_Record *event) override;
  void HK_release_to_owner(KOT_Event_Record *event) override;

 protected:
  ~HK_Color_Well_Behavior() override;

 private:
  bool is_actionable() const;
  float border_width() const;
  KOT_Color_Table *color_table() const;
};

// The colour as text by model ("rgba:(", "gray:(", "hsva:(", "cmkya:("),
// its components written by number kind.
extern "C" void HK_describe_color_record(KOF_String *text, uint32_t number_kind, KOT_Color_Record record);
