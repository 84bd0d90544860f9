// The offscreen layer: draws a graphic outside any window, into the cairo
// context a layer backstore prepared for it (whose transform already maps
// the pixel box onto the bitmap) or into the thread's current drawing
// device, where it maps its view rectangle, rounded outward to whole units,
// onto the pixel size itself.
#pragma once

#include "toolkit/model/view/kot_layer_backstore.h"

class HK_Drawing_Context;

class HK_Offscreen_Layer : public KOT_Layer_Backstore {
  ZQ_DECLARE_CLASS(HK_Offscreen_Layer)

  HK_Offscreen_Layer *KOT_init_with_drawing_context(KOT_Image_Data *context) override;
  // The edited graphic into the prepared cairo context, with the layer's
  // own drawing context when it is a cairo one, else a new one.
  void KOT_draw_into_cg_context(cairo_t *context) override;
  // The edited graphic into the current drawing device, its view
  // rectangle (the graphic box) onto the pixel size.
  void KOT_draw_into_image_rep(ZQ_Root *representation) override;
  // The older name of the operation above.
  void KOT_draw_into_image_representation() { KOT_draw_into_image_rep(nullptr); }
  // Draws the edited graphic into the context with the transform of the
  // view rectangle onto the pixel size, then takes the transform back off.
  virtual void HK_draw_into_context(HK_Drawing_Context *context);
  // Sets the rectangle of the graphic shown and the size of the image.
  void set_HK_view_rectangle(KOT_Rectangle rectangle) { graphic_box = rectangle; }
  void set_HK_pixel_size(KOT_Point size) { pixel_size = size; }
};

extern "C" {
// The transform of the view rectangle, rounded outward to whole units,
// onto an image of the pixel size (y upward): [sx 0 0 sy -x0·sx -y0·sy].
KOT_Affine HK_offscreen_transform(KOT_Rectangle view_rectangle, KOT_Point pixel_size);
void HK_offscreen_layer_class_setup(int32_t phase);
}
