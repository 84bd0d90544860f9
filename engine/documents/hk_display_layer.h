// The display layer of a page view: draws the page (underlay, root layer,
// overlay) into any drawing context and owns the page's root coordinate
// mapping, the display mapping every part of the view reads.
#pragma once

#include "toolkit/model/view/kot_coordinate_layer.h"

class HK_Page_Point_Mapping;

// What the display layer asks of the page layer of its view (it holds the
// toolkit's page layer, which draws no underlay): the engine's page layer
// takes it on; the base operations send the need-to-overload report.
class HK_Page_Underlay_Interface {
 public:
  virtual void HK_draw_page_underlay(ZQ_Root *context);
  virtual void HK_draw_page_overlay(ZQ_Root *context);

 protected:
  virtual ~HK_Page_Underlay_Interface() = default;
};

class HK_Display_Layer : public KOT_Display_Layer {
  ZQ_DECLARE_CLASS(HK_Display_Layer)

  // Owned: made at initialisation, released at the end.
  HK_Page_Point_Mapping *display_mapping = nullptr;

  // The base's initialisation, then a new display mapping.
  HK_Display_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // Clips to the context's bounds, then the page layer's underlay, the
  // root layer's graphics and the page layer's overlay, in that order.
  void HK_draw_in_context(ZQ_Root *context) override;
  // The same page with the root layer rendered once as one image through
  // the page layer's cache at backing scale 1 (a page served as an
  // image); the root layer draws live when there is no cache, no image,
  // or the image was limited in size. YES when the image was drawn.
  virtual uint8_t HK_draw_in_context_through_cache(ZQ_Root *context);
  // Draws into the host view when it can draw now (and the context holds a
  // platform graphics context); otherwise marks the host view for display.
  void KOT_draw_with_focus_lock(ZQ_Root *context) override;

  HK_Page_Point_Mapping *get_HK_display_mapping() const { return display_mapping; }
  // The same mapping under the name the graphics ask their view's display
  // layer for it (the selection markers and the graphs' page points).
  HK_Page_Point_Mapping *get_HK_page_point_mapping() const { return get_HK_display_mapping(); }
  // A plain store: neither retains the new mapping nor releases the old.
  void set_HK_display_mapping(HK_Page_Point_Mapping *value) { display_mapping = value; }

 protected:
  ~HK_Display_Layer() override;
};

extern "C" void HK_display_layer_class_setup(int32_t mode);
