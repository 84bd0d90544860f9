// A view that shows one object: an image, a cell, or a drawing
// representation of the graphics engine ("HK_draw_pdf_data:"), optionally
// over a background colour.
#pragma once

#include "toolkit/kit/koi_view.h"

class KOT_Color_Value;

enum KOT_Shown_Object_Kind : int32_t {
  KOT_SHOWN_NONE = 0,
  KOT_SHOWN_IMAGE = 1,
  KOT_SHOWN_CELL = 2,
  KOT_SHOWN_OTHER = 3,
};

class KOT_Image_Drawing_View : public KOI_View {
  ZQ_DECLARE_CLASS(KOT_Image_Drawing_View)

  ZQ_Root *shown_object = nullptr;  // not retained
  int32_t shown_kind = KOT_SHOWN_NONE;
  KOT_Color_Value *background_color = nullptr;  // owned
  uint8_t does_draw_background = 0;
  // Set: the view draws by sending its drawing source HK_draw_pdf_data:
  // with itself, whatever object it shows.
  uint8_t does_draw_from_source = 0;
  ZQ_Root *drawing_source = nullptr;  // not retained

  // A view of frame (0,0)-(1,1).
  KOT_Image_Drawing_View *KOF_init() override;
  KOT_Image_Drawing_View *KOI_init_with_frame(KOT_Rectangle frame) override;

  // Stores the object and classifies it (image, cell, anything else).
  virtual void KOT_show_object(ZQ_Root *object);
  // An image's size or a cell's size becomes the frame size; others: nothing.
  virtual void KOT_size_to_fit();
  // Clears the needs-display flag only; the view draws through a device.
  void KOI_draw_in_rect(KOT_Rectangle dirty) override;
  // The background (when asked for), then the object by its kind: an image
  // at the bounds (source over), a cell in the bounds, any other object
  // through "HK_draw_pdf_data:" with the view.
  void KOI_draw_using_context(KOT_Drawing_Device_Interface *context) override;

  ZQ_Root *get_KOT_shown_object() { return shown_object; }
  void set_KOT_shown_object(ZQ_Root *value) { shown_object = value; }
  int32_t get_KOT_shown_kind() { return shown_kind; }
  void set_KOT_shown_kind(int32_t value) { shown_kind = value; }
  KOT_Color_Value *get_KOT_background_color() { return background_color; }
  void set_KOT_background_color(KOT_Color_Value *value);
  uint8_t get_KOT_does_draw_background() { return does_draw_background; }
  void set_KOT_does_draw_background(uint8_t value) { does_draw_background = value; }
  uint8_t get_KOT_does_draw_from_source() { return does_draw_from_source; }
  void set_KOT_does_draw_from_source(uint8_t value) { does_draw_from_source = value; }
  ZQ_Root *get_KOT_drawing_source() { return drawing_source; }
  void set_KOT_drawing_source(ZQ_Root *value) { drawing_source = value; }

 protected:
  ~KOT_Image_Drawing_View() override;
};
