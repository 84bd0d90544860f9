// The split view of a graphic document window and its delegate. The split
// view (`HK_Split_View`) lays out its panes through the platform's
// headless split view, with a view object per pane; it asks its delegate
// the window system's delegate questions by name, so any object answering
// them can steer it. The document window's delegate
// (`HKFN_Document_SplitView_Delegate`) keeps three panes in shape: the
// navigator (pane 0) and the inspector (pane 2) may collapse, the canvas
// (pane 1) never; an inspector pane of at most 340 points keeps its width
// when the window grows; after each resize the navigator follows its pane
// and a collapsed inspector pane closes the document's selectors.
#pragma once

#include "foundation/core/zq_root.h"

class ZQP_Split_View;
struct HK_Split_View_Relay;

// Where the document window's dividers may go, from the split view's width.
constexpr double HKFN_SPLIT_NAVIGATOR_MIN = 100.0;
constexpr double HKFN_SPLIT_CANVAS_MIN = 400.0;
constexpr double HKFN_SPLIT_INSPECTOR_MIN = 340.0;
constexpr double HKFN_SPLIT_NAVIGATOR_TRAIL = 440.0;
constexpr double HKFN_SPLIT_OTHER_LIMIT = 300.0;

class HK_Split_View : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Split_View)

  // Panes of equal width across the view, no views yet.
  virtual HK_Split_View *HK_init_with_pane_count_width_height(uint32_t count, double width, double height);
  // The delegate is not retained; the pane views are.
  virtual ZQ_Root *get_HK_delegate() { return delegate; }
  virtual void set_HK_delegate(ZQ_Root *value) { delegate = value; }
  virtual void HK_set_view_of_pane(ZQ_Root *view, uint32_t pane);
  virtual ZQ_Root *HK_view_of_pane(uint32_t pane);
  // The pane holding the view; all 32 bits set when none.
  virtual uint32_t HK_index_of_view(ZQ_Root *view);
  virtual uint32_t get_HK_pane_count();
  virtual double get_HK_width();
  virtual double HK_width_of_pane(uint32_t pane);
  virtual double HK_position_of_divider(uint32_t divider);
  virtual uint8_t isSubviewCollapsed(ZQ_Root *view);
  virtual void HK_set_pane_widths_second_third(double first, double second, double third);
  virtual uint8_t HK_set_position_of_divider(double position, uint32_t divider);
  virtual uint8_t HK_set_pane_collapsed(uint32_t pane, uint8_t collapsed);
  virtual void HK_resize_to_width_height(double width, double height);
  ZQP_Split_View *get_HK_layout() { return layout; }

 protected:
  ~HK_Split_View() override;

 private:
  ZQ_Root *delegate = nullptr;
  ZQP_Split_View *layout = nullptr;       // owned
  HK_Split_View_Relay *relay = nullptr;  // owned
};

class HKFN_Document_SplitView_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKFN_Document_SplitView_Delegate)

  // The window's graphic document; not retained.
  ZQ_Root *document = nullptr;

  HKFN_Document_SplitView_Delegate *KOF_init() override;
  // Panes 0 and 2; never the canvas or a view outside the split view.
  virtual uint8_t splitViewCanCollapseSubview(ZQ_Root *split_view, ZQ_Root *subview);
  // Panes 0 and 1; pane 2 only while it is wider than 340 points.
  virtual uint8_t splitViewShouldAdjustSizeOfSubview(ZQ_Root *split_view, ZQ_Root *subview);
  virtual double splitViewConstrainMinCoordinateOfSubviewAt(ZQ_Root *split_view, double proposed, int64_t index);
  virtual double splitViewConstrainMaxCoordinateOfSubviewAt(ZQ_Root *split_view, double proposed, int64_t index);
  // The notification's object (or the split view itself when sent one).
  virtual void splitViewDidResizeSubviews(ZQ_Root *notification);
  virtual ZQ_Root *get_HK_document() { return document; }
  virtual void set_HK_document(ZQ_Root *value) { document = value; }
};

extern "C" void HK_split_view_delegate_class_setup(int32_t phase);
