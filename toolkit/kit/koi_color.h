// The colour facades: KOI_Color (a window-system colour made from a colour
// record and read back), the colour well exposed as the toolkit's own
// KOT_Color_Swatch_View (a small view that paints a colour record and,
// when clicked, asks the shared colour selector to begin a selection for
// it), and the colour panel.
#pragma once

#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_object.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_color_value.h"

class KOT_Event_Record;

class KOI_Color : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Color)

  KOT_Color_Record KOI_color_value = {KOT_COLOR_MODEL_RGB, 0, 0, 0, 0, 0, KOT_COLOR_PALETTE_NONE, 0};

  KOI_Color *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // Window-system colours (autoreleased, like the window system's).
  static KOI_Color *KOI_color_with_red_green_blue_alpha(float red, float green, float blue, float alpha);
  // RGB (models 0, 10) and CMYK (1, 11) records make a colour; gray, HSB
  // and unknown models make none (nil).
  static KOI_Color *KOI_color_with_color_value(KOT_Color_Value *value);
  static KOI_Color *KOI_red_color();
  static KOI_Color *KOI_green_color();
  static KOI_Color *KOI_blue_color();
  static KOI_Color *KOI_cyan_color();
  static KOI_Color *KOI_magenta_color();
  static KOI_Color *KOI_yellow_color();
  static KOI_Color *KOI_white_color();
  static KOI_Color *KOI_light_gray_color();
  static KOI_Color *KOI_gray_color();
  static KOI_Color *KOI_dark_gray_color();
  static KOI_Color *KOI_black_color();
  static KOI_Color *KOI_clear_color();
  static KOI_Color *KOI_control_color();
  virtual KOI_Color *KOI_init_with_color_value(KOT_Color_Record record);
  // The other's record; nil gives an all-zero record.
  virtual void KOI_copy_from_color(KOI_Color *other);
  KOT_Color_Record get_KOI_color_value() { return KOI_color_value; }
  // Writes the colour's record: gray as model 2 (gray, alpha), RGB as
  // model 0, CMYK as model 1 (alpha in c5), no palette; any other model
  // leaves the target untouched.
  virtual void KOI_update_color_value(KOT_Color_Record *record);
  virtual void KOI_retrieve_to_color(KOT_Color_Value *value);
  // Makes it the current drawing colour (nothing to do headless).
  virtual void KOI_set() {}
};

// The colour well: its facade keeps flags and an owned colour value; the
// class it exposes is KOT_Color_Swatch_View.
class KOI_Color_Well : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Color_Well)

  uint8_t KOI_is_active = 1;
  uint8_t KOI_is_bordered = 1;
  uint8_t KOI_is_continuous = 1;
  KOT_Color_Value *KOI_color = nullptr;  // owned

  KOI_Color_Well *KOF_init() override;
  KOI_View *KOI_init_with_frame(KOT_Rectangle frame) override;
  static ZQ_Class *KOI_exposed_class();
  virtual void KOI_retrieve_to_color(KOT_Color_Value *value);
  virtual void KOI_update_to_color(KOT_Color_Value *value);
  virtual void KOI_deactivate() { KOI_is_active = 0; }
  virtual void KOI_activate() { KOI_is_active = 1; }
  virtual void KOI_exclusively_activate() { KOI_is_active = 1; }
  virtual uint8_t get_KOI_is_active() { return KOI_is_active; }
  virtual void set_KOI_is_active(uint8_t value) { KOI_is_active = value; }
  virtual uint8_t get_KOI_is_bordered() { return KOI_is_bordered; }
  virtual void set_KOI_is_bordered(uint8_t value) { KOI_is_bordered = value; }
  virtual uint8_t get_KOI_is_continuous() { return KOI_is_continuous; }
  virtual void set_KOI_is_continuous(uint8_t value) { KOI_is_continuous = value; }

 protected:
  ~KOI_Color_Well() override;
};

// What a swatch draws, in device terms: the fill colour (RGB, CMYK turned
// into RGB), whether the black and white triangles go under it, and the
// border's gray level.
struct KOT_Swatch_Paint {
  double red = 0, green = 0, blue = 0, alpha = 0;
  bool draws_triangles = false;
  bool draws_fill = false;
  double border_gray = 0;
};

class KOT_Color_Swatch_View : public KOI_View {
  ZQ_DECLARE_CLASS(KOT_Color_Swatch_View)

  ZQ_Root *KOI_target = nullptr;  // not owned
  ZQ_Selector KOI_action = nullptr;
  uint8_t KOI_is_active = 1;
  uint8_t KOI_is_bordered = 1;
  uint8_t KOI_is_continuous = 1;
  uint8_t KOI_is_enabled = 1;
  int32_t control_record_type = 0;  // the type of the last mouse-up event
  KOT_Color_Value *color_object = nullptr;  // owned; opaque black at first

  KOT_Color_Swatch_View *KOF_init() override;
  KOT_Color_Swatch_View *KOI_init_with_frame(KOT_Rectangle frame) override;
  virtual void KOI_retrieve_to_color(KOT_Color_Value *value);
  // Copies the record and marks the view for display.
  virtual void KOI_update_to_color(KOT_Color_Value *value);
  KOT_Color_Value *get_KOT_color_object() { return color_object; }
  // Takes the new value (retained) and gives up the old one.
  void set_KOT_color_object(KOT_Color_Value *value);
  virtual void KOI_append_target_action_type(ZQ_Root *target, ZQ_Selector action, uint32_t type);
  ZQ_Root *get_KOI_target() { return KOI_target; }
  void set_KOI_target(ZQ_Root *value) { KOI_target = value; }
  ZQ_Selector get_KOI_action() { return KOI_action; }
  void set_KOI_action(ZQ_Selector value) { KOI_action = value; }
  uint8_t get_KOI_is_active() { return KOI_is_active; }
  void set_KOI_is_active(uint8_t value) { KOI_is_active = value; }
  uint8_t get_KOI_is_bordered() { return KOI_is_bordered; }
  void set_KOI_is_bordered(uint8_t value) { KOI_is_bordered = value; }
  uint8_t get_KOI_is_continuous() { return KOI_is_continuous; }
  void set_KOI_is_continuous(uint8_t value) { KOI_is_continuous = value; }
  uint8_t get_KOI_is_enabled() { return KOI_is_enabled; }
  // Also marks the view for display.
  void set_KOI_is_enabled(uint8_t value);
  int32_t KOI_control_record_type() { return control_record_type; }
  // Keeps the record's type; an enabled swatch asks the shared colour
  // selector to begin a selection for it.
  uint8_t KOI_mouse_up_using_record(KOT_Event_Record *record) override;
  // The shared colour selector ends the selection for the swatch.
  virtual void KOI_deactivate();
  virtual void KOI_activate() {}
  virtual void KOI_exclusively_activate() {}
  // What the swatch paints for its colour and state.
  KOT_Swatch_Paint KOT_swatch_paint();
  void KOI_draw_using_context(KOT_Drawing_Device_Interface *context) override;
  // The shared colour selector (class "KOT_Color_Selector"), nil when none.
  static ZQ_Root *KOT_shared_color_selector();

 protected:
  ~KOT_Color_Swatch_View() override;
};
