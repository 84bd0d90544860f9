// The magnification of a whole page view, owned by its page layer with the
// view master as owner. A page view is magnified by enlarging the graphic
// view's frame (the page rectangle) while its bounds keep the unmagnified
// view rectangle, so that all drawing is scaled; the enclosing scroll view
// then scrolls over the enlarged view.
#pragma once

#include "engine/canvas/hk_magnification.h"

class KOT_Coordinate_Layer;
class KOT_Page_Layer;
class KOT_View_Master;
class KOT_Widget_Host_View;

class HK_Magnification_Layer : public HK_Magnification {
  ZQ_DECLARE_CLASS(HK_Magnification_Layer)

  // A page view magnifies by scaling (type 1).
  HK_Magnification_Layer *init_HK_with_owner(ZQ_Root *owner_object) override;
  // The coordinate layer's view rectangle (zero without one).
  void HK_save_unmagnified_rect() override;
  // The view rectangle with both corners multiplied by the factor.
  KOT_Rectangle HK_magnified_rect(double magnification) override;
  // A factor not above 0 is refused with a report and changes nothing;
  // otherwise the factor is stored (and remembered when asked), the page
  // rectangle grows from its minimum corner by factor × the view
  // rectangle's size, the host view takes page rectangle as frame and view
  // rectangle as bounds, and the page cache is set up again.
  void HK_set_magnification_remember(double magnification, uint8_t remember) override;
  // The factor that makes the target fill the visible rectangle, per axis
  // the one closer to 1, within the zoom limits; applied, then the page is
  // centred on the target.
  virtual void HK_magnify_visible_rect_to_rect_remember(KOT_Rectangle visible, KOT_Rectangle target,
                                                        uint8_t remember);
  // The host view's visible rectangle in page units as the visible one.
  void HK_magnify_to_rect_remember(KOT_Rectangle target, uint8_t remember) override;

  // One key that is not written; nothing beyond the base is archived.
  static KOF_String_List *get_KOF_key_table();
  // Initialised with the coder's owner (the view master), then decoded.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // The owner's layers and the page layer's host view (nil when absent).
  KOT_View_Master *HK_view_master() const;
  KOT_Coordinate_Layer *HK_coordinate_layer() const;
  KOT_Page_Layer *HK_page_layer() const;
  KOT_Widget_Host_View *HK_host_view() const;
};
