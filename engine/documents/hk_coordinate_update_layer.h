// The engine's coordinate layer of a page view: it keeps the view and page
// rectangles the graphic view sets, and takes no part in the host view's
// moves between windows.
#pragma once

#include "toolkit/model/view/kot_coordinate_layer.h"

class HK_Coordinate_Update_Layer : public KOT_Coordinate_Layer {
  ZQ_DECLARE_CLASS(HK_Coordinate_Update_Layer)

  HK_Coordinate_Update_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // Stores both rectangles as the layer's view and page rectangles.
  void KOT_update_coordinate_mapping_to(KOT_Rectangle view, KOT_Rectangle page) override;
};
