// The scroll view facade: a view holding one content view (the visible
// part) which holds one document view (the content). Scrolling moves only
// the content view's bounds; the document view stays at (0, 0) with the
// document's size. The notifying scroll view follows live scrolling for
// graphic views that place input selectors; the scroller facade keeps its
// arrow and hit-part codes.
#pragma once

#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_view.h"

class KOT_Color_Value;

// Elasticity codes of the kit.
enum KOI_Scroll_Elasticity : uint32_t {
  KOI_ELASTICITY_NONE = 0,
  KOI_ELASTICITY_AUTOMATIC = 1,
  KOI_ELASTICITY_ALLOWED = 2,
};

class KOI_Scroll_View : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Scroll_View)

  uint32_t KOI_border_type = 0;
  uint8_t KOI_does_draw_background = 1;
  uint8_t KOI_does_auto_hide_scrollers = 0;
  uint8_t KOI_does_use_horizontal_scroller = 0;
  uint8_t KOI_does_use_vertical_scroller = 0;
  uint8_t KOI_is_scroll_enabled = 1;
  uint8_t KOI_does_bounce = 0;
  uint32_t KOI_horizontal_elasticity_type = 0;
  uint32_t KOI_vertical_elasticity_type = 0;
  ZQ_Root *KOI_delegate = nullptr;                  // not owned
  KOT_Color_Value *KOI_background_color = nullptr;  // owned

  KOI_Scroll_View *KOF_init() override;
  KOI_Scroll_View *KOI_init_with_frame(KOT_Rectangle frame) override;
  static ZQ_Class *KOI_exposed_class();
  // The scroll view class used when it hosts controls.
  static ZQ_Class *KOI_control_exposed_class();

  virtual KOI_View *KOI_content_view();
  // Nil is refused with a report.
  virtual void KOI_update_to_content_view(KOI_View *view);
  virtual KOI_View *KOI_document_view();
  virtual void KOI_update_to_document_view(KOI_View *view);
  virtual void KOI_update_document_size(double width, double height);
  // Scrolls so the point (rectangle) of the view becomes visible.
  virtual void KOI_scroll_so_view_shows_the_point(KOI_View *view, double x, double y);
  // The forms the system sends these in: the size or the point as one record.
  void sent_update_document_size(KOT_Point size) { KOI_update_document_size(size.x, size.y); }
  void sent_scroll_so_view_shows_the_point(KOI_View *view, KOT_Point point) {
    KOI_scroll_so_view_shows_the_point(view, point.x, point.y);
  }
  virtual void KOI_scroll_so_view_shows_the_rectangle(KOI_View *view, KOT_Rectangle rectangle);
  virtual void KOI_reflect_scrolled_clip_view(KOI_View *) {}
  virtual void KOI_flash_scrollers() {}
  void KOI_update_to_frame_bounds(KOT_Rectangle frame, KOT_Rectangle bounds) override;
  // Copies the colour's record (a KOT_Color_Value).
  void KOI_update_background_color(ZQ_Root *color) override;
  ZQ_Root *get_KOI_background_color() override;
  void KOI_draw_using_context(KOT_Drawing_Device_Interface *context) override;

  uint32_t get_KOI_border_type() { return KOI_border_type; }
  void set_KOI_border_type(uint32_t v) { KOI_border_type = v; }
  uint8_t get_KOI_does_draw_background() { return KOI_does_draw_background; }
  void set_KOI_does_draw_background(uint8_t v) { KOI_does_draw_background = v; }
  uint8_t get_KOI_does_auto_hide_scrollers() { return KOI_does_auto_hide_scrollers; }
  void set_KOI_does_auto_hide_scrollers(uint8_t v) { KOI_does_auto_hide_scrollers = v; }
  uint8_t get_KOI_does_use_horizontal_scroller() { return KOI_does_use_horizontal_scroller; }
  void set_KOI_does_use_horizontal_scroller(uint8_t v) { KOI_does_use_horizontal_scroller = v; }
  uint8_t get_KOI_does_use_vertical_scroller() { return KOI_does_use_vertical_scroller; }
  void set_KOI_does_use_vertical_scroller(uint8_t v) { KOI_does_use_vertical_scroller = v; }
  uint8_t get_KOI_is_scroll_enabled() { return KOI_is_scroll_enabled; }
  void set_KOI_is_scroll_enabled(uint8_t v) { KOI_is_scroll_enabled = v; }
  uint8_t get_KOI_does_bounce() { return KOI_does_bounce; }
  void set_KOI_does_bounce(uint8_t v) { KOI_does_bounce = v; }
  uint32_t get_KOI_horizontal_elasticity_type() { return KOI_horizontal_elasticity_type; }
  void set_KOI_horizontal_elasticity_type(uint32_t v) { KOI_horizontal_elasticity_type = v; }
  uint32_t get_KOI_vertical_elasticity_type() { return KOI_vertical_elasticity_type; }
  void set_KOI_vertical_elasticity_type(uint32_t v) { KOI_vertical_elasticity_type = v; }
  ZQ_Root *get_KOI_delegate() { return KOI_delegate; }
  void set_KOI_delegate(ZQ_Root *v) { KOI_delegate = v; }

 protected:
  ~KOI_Scroll_View() override;

 private:
  void scroll_by_overshoot(KOT_Rectangle target, bool is_point);
};

// The scroll view around graphic views that place controls: at every live
// scroll it has its document view re-place its input selector
// ("KOT_update_input_selector_placement").
class KOT_Notifying_Scroll_View : public KOI_Scroll_View {
  ZQ_DECLARE_CLASS(KOT_Notifying_Scroll_View)

  KOT_Notifying_Scroll_View *KOI_init_with_frame(KOT_Rectangle frame) override;
  // The notification's observer operation.
  virtual void KOT_scroll_view_did_live_scroll(ZQ_Root *notification);
  // Posts the live-scroll notification of this view (what user scrolling does).
  virtual void KOT_post_live_scroll();

 protected:
  ~KOT_Notifying_Scroll_View() override;

 private:
  bool registered_ = false;
};

class KOI_Scroller : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Scroller)

  uint32_t KOI_arrow_position_type = 0;
  uint32_t KOI_hit_part_type = 0;

  KOI_Scroller *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  uint32_t get_KOI_arrow_position_type() { return KOI_arrow_position_type; }
  void set_KOI_arrow_position_type(uint32_t v) { KOI_arrow_position_type = v; }
  // Parts 1 to 6; anything else reads as 0.
  uint32_t get_KOI_hit_part_type() { return KOI_hit_part_type >= 1 && KOI_hit_part_type <= 6 ? KOI_hit_part_type : 0; }
  void set_KOI_hit_part_type(uint32_t v) { KOI_hit_part_type = v; }
  // The knob's value and proportion (the facade keeps nothing of them).
  virtual void KOI_update_to_float_value_knob_percentage(float, float) {}
};

extern "C" {
// The live-scroll notification's name.
KOF_String *KOT_scroll_view_did_live_scroll_name(void);
void KOI_scroll_view_class_setup(int32_t command);
}
