// The view drawing context: the cairo drawing context of a printed page,
// drawn into the thread's current platform device. It prints (editing
// marks hidden, every graphic drawn afresh, no image caches) and, when the
// print settings ask for the page to be scaled onto paper of another size,
// maps each printed page or tile of the view onto the printable area of
// the paper. The graphic view makes one per printed page.
#pragma once

#include "engine/render/hk_cg_drawing_context.h"

class KOT_Print_Info;

class HK_View_Drawing_Context : public HK_CG_Drawing_Context {
  ZQ_DECLARE_CLASS(HK_View_Drawing_Context)

  KOT_Print_Info *print_info = nullptr;  // not owned
  uint8_t does_scale_page = 0;
  // Where a page lands on the paper, paper coordinates.
  KOT_Rectangle page_box = {};
  // The page transform the last clip applied.
  KOT_Affine page_transform = KOT_identity_affine();

  // The cairo context's; then printing, no edit marks, no image caches.
  HK_View_Drawing_Context *KOF_init() override;

  // Stores the print info (or none) and computes the page scaling flag and
  // the page box.
  virtual void HK_set_print_info(ZQ_Root *info);
  // The device becomes the current platform device's cairo context.
  virtual void HK_bind_current_context();
  // Binds the current device, then the cairo context's reset.
  void HK_reset_graphics_state() override;
  // Clips to the bounds; with page scaling, also to the page box moved to
  // the tile and applies the page transform.
  void HK_clip_to_bounds() override;
  // Ends a page: the inverse page transform (with page scaling), then the
  // device is let go.
  virtual void HK_apply_page_scaling();

  uint8_t get_HK_does_scale_page() const { return does_scale_page; }
  KOT_Rectangle get_HK_page_box() const { return page_box; }
  KOT_Affine get_HK_page_transform() const { return page_transform; }
};

extern "C" void HK_view_drawing_context_class_setup(int32_t mode);
