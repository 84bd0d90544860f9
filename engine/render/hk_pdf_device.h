// The drawing devices on cairo contexts that come from elsewhere than an
// image: the PDF device writes a PDF document into a string of bytes; the
// current-context devices draw into the thread's current drawing device
// of the platform layer (its stack of current devices), the Quartz variant
// with a clip on whole device pixels, the view variant without culling or
// selection marks; the off-screen graphics context routes save, restore
// and flush requests to an engine drawing context while it is current.
#pragma once

#include "engine/render/hk_cg_drawing_context.h"

struct ZQP_Graphics_Device;
class KOI_View;

// What the view drawing device reads of an adapter graphic, a graphic
// that places a live interface view on the page: a plain interface that
// the adapter kind's master takes on beside its graphic master base; the
// device finds it by dynamic_cast.
class HK_Adapter_View_Protocol {
 public:
  virtual ~HK_Adapter_View_Protocol() = default;
  // The minimum corner of the graphic's rectangle in its bounds part.
  virtual KOT_Point get_HK_adapter_origin() = 0;
  // The live view of its draw part (nil: none).
  virtual KOI_View *get_HK_adapter_value() = 0;
};

class HK_PDF_Device : public HK_CG_Drawing_Context {
  ZQ_DECLARE_CLASS(HK_PDF_Device)

  // Fields in their fixed order.
  ZQ_Root *focused_view = nullptr;  // not used by the device
  KOF_String *pdf_data = nullptr;
  uint8_t owns_pdf_data = 1;

  // A new string receives the PDF bytes.
  HK_PDF_Device *KOF_init() override;
  // The PDF bytes are appended to the caller's string (kept alive while
  // the device lives, never emptied).
  virtual HK_PDF_Device *HK_init_with_output_data(KOF_String *data);

  // Makes the PDF context (nothing when one exists or the bounds have no
  // area): each page's media box has its origin at the bounds' minimum
  // corner and the bounds' size, the content at its own coordinates (y up).
  // A bounds corner below 0 on an axis puts the box's origin at 0 there,
  // the content moved with it (the surface underneath starts at 0).
  virtual void HK_bind_current_context();
  void HK_begin_page() override;
  void HK_end_page() override;
  // Completes the document and lets go of the PDF context.
  virtual void HK_close_device();
  // Lets go of the PDF context (the document is completed with it).
  virtual void HK_apply_page_scaling();
  KOF_String *get_HK_representation() const { return pdf_data; }
  ZQ_Root *get_HK_focused_view() const { return focused_view; }
  void set_HK_focused_view(ZQ_Root *view) { focused_view = view; }

 protected:
  ~HK_PDF_Device() override;

 private:
  // Where this document starts in pdf_data, and the media box origin its
  // pages get once the document is complete.
  uint32_t document_start = 0;
  double media_origin_x = 0, media_origin_y = 0;
  uint8_t media_box_pending = 0;
  // Lets go of the PDF context, then gives the finished document's pages
  // their media box origin.
  void finish_document();
};

class HK_Current_Context_Device : public HK_CG_Drawing_Context {
  ZQ_DECLARE_CLASS(HK_Current_Context_Device)

  HK_Current_Context_Device *KOF_init() override;
  // Draws into the thread's current platform device (none: no device).
  virtual void HK_bind_current_context();
  void HK_reset_graphics_state() override;
  // Lets go of the context.
  virtual void HK_apply_page_scaling();
};

class HK_Quartz_Context_Device : public HK_Current_Context_Device {
  ZQ_DECLARE_CLASS(HK_Quartz_Context_Device)
  HK_Quartz_Context_Device *KOF_init() override;
  // Clips to the bounds grown to whole device pixels; afterwards the
  // bounds are one pixel larger on every side than the clipped area.
  void HK_clip_to_bounds() override;
};

class HK_View_Drawing_Device : public HK_Current_Context_Device {
  ZQ_DECLARE_CLASS(HK_View_Drawing_Device)
  HK_View_Drawing_Device *KOF_init() override;
  // Paints the live view of an adapter graphic (HK_Adapter_View_Protocol)
  // at its frame's origin snapped to whole units relative to the graphic;
  // without a view only the translation is made and undone.
  virtual void HK_paint_for_hit_test(ZQ_Root *graphic);
};

// Routes the drawing-state requests of whoever draws into the current
// platform device to an engine drawing context while it is current.
class HK_Offscreen_Graphics_Context : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Offscreen_Graphics_Context)

  // Fields in their fixed order.
  HK_Drawing_Context *drawing_context = nullptr;  // not retained
  ZQP_Graphics_Device *previous_context = nullptr;  // not retained
  uint8_t drawing_to_screen = 0;
  ZQ_Root *focused_view = nullptr;  // not retained
  uint8_t is_current = 0;

  virtual HK_Offscreen_Graphics_Context *HK_init_with_drawing_context(HK_Drawing_Context *context);
  // Makes the drawing context's cairo context the thread's current device,
  // keeping the one before (nothing without a cairo context).
  virtual void HK_make_current();
  // Makes the device that was current before HK_make_current current again.
  virtual void HK_restore_previous_context();
  cairo_t *get_HK_drawing_port() const;
  virtual void HK_flush_graphics();
  virtual void HK_save_graphics_state();
  virtual void HK_restore_graphics_state();
  HK_Drawing_Context *get_HK_drawing_context() const { return drawing_context; }
  void set_HK_drawing_context(HK_Drawing_Context *context) { drawing_context = context; }
  ZQP_Graphics_Device *get_HK_previous_context() const { return previous_context; }
  // A plain store (not retained).
  void set_HK_previous_context(ZQP_Graphics_Device *context) { previous_context = context; }
  uint8_t get_HK_drawing_to_screen() const { return drawing_to_screen; }
  void set_HK_drawing_to_screen(uint8_t flag) { drawing_to_screen = flag; }
  ZQ_Root *get_HK_focused_view() const { return focused_view; }
  void set_HK_focused_view(ZQ_Root *view) { focused_view = view; }

 protected:
  ~HK_Offscreen_Graphics_Context() override;
};

extern "C" void HK_pdf_device_class_setup(int32_t phase);
