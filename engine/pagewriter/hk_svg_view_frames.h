// View frames of the SVG writer: what it reads of a graphic view, and the
// foreign-object frame functions that place an XHTML block in SVG content.
// The frame operations themselves are members of the writer
// (hk_web_representation_device.h, written in hk_svg_view_frames.cpp).
#pragma once

#include "toolkit/kit/koi_view.h"

class KOF_String;

// A view that shows a page of graphics (the graphic view of the graphic
// documents, a later class, overrides these). Until then every operation
// reports that it needs overloading and answers 0/nil.
class HK_Graphic_View_Interface : public KOI_View {
  ZQ_DECLARE_CLASS(HK_Graphic_View_Interface)
  // The registration name of the view's page layer (nil: none).
  virtual KOF_String *get_HK_page_registration_name();
  // Whether the view's page-swapping layer scrolls.
  virtual uint8_t get_HK_does_scroll();
  // The animation layer: animating, its timing mode, its step in seconds.
  virtual uint8_t get_HK_is_animating();
  virtual uint32_t get_HK_animation_timing();
  virtual double get_HK_step_interval();
};

extern "C" {
// Opens a group and a foreignObject sized to the view, laid out top-down
// from its superview's top edge; `scale` 0 counts as 1.
void HK_write_foreign_object_start(KOF_String *text, ZQ_Root *view, uint32_t scale, int32_t class_flag, float inset);
// Closes them: "</foreignObject></g>".
void HK_write_foreign_object_end(KOF_String *text);
void HK_view_frames_class_setup(int32_t phase);
}
