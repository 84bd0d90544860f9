// A drawing device on a platform drawing surface (platform/graphics): views
// draw their embedded views, images and text into pixels or a PDF page.
// Model coordinates grow upwards; the surface's downwards, so the device
// turns them over using the surface height.
#pragma once

#include "toolkit/kit/kot_drawing_device.h"

struct ZQP_Graphics_Device;

class KOT_Surface_Drawing_Device : public KOT_Drawing_Device {
  ZQ_DECLARE_CLASS(KOT_Surface_Drawing_Device)

  ZQP_Graphics_Device *device = nullptr;  // one reference
  double surface_height = 0;

  KOT_Surface_Drawing_Device *KOF_init() override;
  // Draws through `device` (retained) on a surface `height` points high.
  virtual KOT_Surface_Drawing_Device *KOT_init_with_device_height(ZQP_Graphics_Device *device, double height);
  uint8_t KOT_has_context() override { return device != nullptr; }

  void KOT_begin_embedded_view_name_flags_frame_bounds(ZQ_Root *view, KOF_String *name, uint32_t flags,
                                                      KOT_Rectangle frame, KOT_Rectangle bounds) override;
  void KOT_end_embedded_view(ZQ_Root *view) override;
  void KOT_begin_embedded_view_kind_color_frame_bounds(ZQ_Root *view, uint32_t kind, ZQ_Root *color,
                                                      KOT_Rectangle frame, KOT_Rectangle bounds) override;
  void KOT_end_embedded_view_kind(ZQ_Root *view, uint32_t kind) override;
  // Composite codes 1 to 10 as the image facade has them; others draw over.
  void KOT_draw_cg_image_data_type_composite_type_size_in_rectangle(ZQP_Image *image, int32_t type,
                                                                    int32_t composite, KOT_Point size,
                                                                    KOT_Rectangle rectangle) override;
  // The text of a label or text facade, in its font, colour and alignment.
  void KOT_draw_view_content(ZQ_Root *view) override;

 protected:
  ~KOT_Surface_Drawing_Device() override;
  // The mappings of the open embedded views (child to surface), innermost last.
  static constexpr int k_depth = 64;
  KOT_Mapping mappings[k_depth];
  int depth = 0;
  int skipped = 0;  // views opened beyond k_depth
  KOT_Mapping current() const;
  // A rectangle of the current view in surface coordinates (x, y, width, height).
  void surface_rectangle(KOT_Rectangle r, double *x, double *y, double *width, double *height) const;
};
