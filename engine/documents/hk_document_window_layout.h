// The document window of a graphic document, built for its document type:
// the short-lived layout that makes the controls holder of the window
// (HKFN_Graphic_Document_UI), the window (HKFN_Graphic_Document_Window)
// and the page view hosting the graphic view (HKFN_NSView), in code for
// the single-view, plain and full windows. The full window places the
// status bar along the bottom, the navigator column on the left, the
// selector strip and the page scroll view in the centre and the inspector
// area on the right, collapsing navigator and inspector on narrow
// windows; the selector strip sits in a column of the centre's height that
// keeps the strip's top in sight on short windows. The selector, navigator and status bar panels are made by
// name (they sit above this folder); without their template books their
// places stay plain views with the frames the panels take.
#pragma once

#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_canvas_view.h"
#include "engine/documents/hk_document_window_controller.h"
#include "toolkit/kit/koi_window.h"

class KOI_View;

// Content widths below which the full window collapses its columns.
constexpr double HK_FULL_WINDOW_NAVIGATOR_WIDTH = 520;
constexpr double HK_FULL_WINDOW_INSPECTOR_WIDTH = 420;

// The document window: a window of the window layer that remembers how it
// was made.
class HKFN_Graphic_Document_Window : public KOT_Platform_Window {
  ZQ_DECLARE_CLASS(HKFN_Graphic_Document_Window)

  uint32_t style_mask = 0;
  uint32_t backing_type = 0;
  uint8_t is_zoom_enabled = 1;  // the title bar's zoom button

  KOI_Window *KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle rectangle, uint32_t mask, uint32_t backing, uint8_t is_defer) override;
  uint32_t get_HKFN_style_mask() const { return style_mask; }
  uint32_t get_HKFN_backing_type() const { return backing_type; }
  uint8_t get_HKFN_is_zoom_enabled() const { return is_zoom_enabled; }
  void set_HKFN_is_zoom_enabled(uint8_t flag) { is_zoom_enabled = flag ? 1 : 0; }
};

// The full window's column for the selector strip, as high as the centre:
// it holds the strip at its bottom while the strip fits and at its top when
// the window is shorter than the strip, so its first tools stay in sight.
class HKFN_Selector_Column : public KOI_View {
  ZQ_DECLARE_CLASS(HKFN_Selector_Column)

  // The column's frame, then its strip placed in it.
  void KOI_update_to_frame_bounds(KOT_Rectangle frame, KOT_Rectangle bounds) override;
  // Each subview keeps its x and is moved to the column's bottom, or up to
  // its top when it is taller than the column.
  virtual void HKFN_place_strip();
};

class HK_Document_Window_Layout : public HK_Window_Layout_Interface {
  ZQ_DECLARE_CLASS(HK_Document_Window_Layout)

  ZQ_Root *document = nullptr;  // not retained
  KOT_Rectangle window_frame = {};
  KOT_Rectangle page_frame = {};
  HKFN_Graphic_Document_UI *controls = nullptr;  // owned until the document takes it

  HK_Document_Window_Layout *KOT_init_with_document(ZQ_Root *owner_document) override;
  void set_KOTN_window_frame(KOT_Rectangle frame) override { window_frame = frame; }
  void set_KOTN_page_frame(KOT_Rectangle frame) override { page_frame = frame; }
  KOT_Rectangle get_KOTN_window_frame() const { return window_frame; }
  // 1001/1002 single view; 1003 single view 1002 for a web user, else
  // plain; 2001 single view; a web user's other types the full window; a
  // local user's 1004..1007 and 500 their templates, 1008 and 1 the full
  // window; other types nothing.
  void KOTN_build_window_for_type(uint32_t type) override;
  ZQ_Root *get_KOTN_window_controller() override { return controls; }

  // The interface templates "HKF_Graphic_Document_type_4" to "_7" of the
  // engine's bundle, loaded with the new controls holder as owner (their
  // outlets KOTN_window, KOTN_page_view and, for 7, the selector's place
  // HKFN_graphic_selector); 4, 5 and 7 disable the zoom button; the window
  // takes the stored window frame, widened to its minimum size. A template
  // that fails to load leaves the controls without window and page view.
  virtual void HK_load_window_template_4();
  virtual void HK_load_window_template_5();
  virtual void HK_load_window_template_6();
  virtual void HK_load_window_template_7();
  // A new window (the window keeps itself until closed).
  virtual HKFN_Graphic_Document_Window *HK_make_window_for_type(uint32_t type);
  virtual void HK_build_single_view_window(uint32_t type);
  virtual void HK_build_plain_window(uint32_t type);
  virtual void HK_build_full_window();

  // 1 when the document's user facility is local.
  uint8_t HK_is_local_user();

 protected:
  ~HK_Document_Window_Layout() override;
  HKFN_Graphic_Document_UI *new_controls();
  void load_window_template(uint32_t number);
  void forget_template_window(HKFN_Graphic_Document_UI *ui);
};
