// The six layers of a view master, each taking one concern of the page
// view: coordinates, display, page swapping, animation, page editing and
// run-time controls. Here they are the bases the view master makes and
// archives; what each layer does is added to its class, and operations the
// toolkit already sends report that they need to be overloaded.
#pragma once

#include "toolkit/model/view/kot_view_layer.h"

// Page rectangle and view rectangle.
class KOT_Coordinate_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Coordinate_Layer)
  KOT_Coordinate_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
};

// Drawing the root graphic, opacity, redisplay requests.
class KOT_Display_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Display_Layer)
  KOT_Display_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
};

// View size tracking, scrolling, auto-resize flags.
class KOT_Page_Swapping_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Page_Swapping_Layer)
  KOT_Page_Swapping_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
};

// The view's program and the animation timer.
class KOT_Animation_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Animation_Layer)
  KOT_Animation_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
};

// Editing events, selector panels, page-image cache, redisplay counting.
class KOT_Page_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Page_Layer)
  KOT_Page_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // The document shown in the view, nil when none.
  virtual ZQ_Root *get_KOT_document();
};

// Run-time events to the root graphic's control part.
class KOT_Control_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Control_Layer)
  KOT_Control_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
};
