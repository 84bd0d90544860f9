/*
 * Both rectangles are stored exactly as given, without checking or ordering them, and replace the
 * previous pair together; initialisation adds nothing to the base class.
 */
#include "engine/documents/hk_coordinate_update_layer.h"

ZQ_DEFINE_CLASS(HK_Coordinate_Update_Layer, KOT_Coordinate_Layer, {}, {})

HK_Coordinate_Update_Layer *HK_Coordinate_Update_Layer::KOT_init_with_view_master(ZQ_Root *view_master) {
  if (!KOT_Coordinate_Layer::KOT_init_with_view_master(view_master)) return nullptr;
  return this;
}

void HK_Coordinate_Update_Layer::KOT_update_coordinate_mapping_to(KOT_Rectangle view, KOT_Rectangle page) {
  view_rectangle = view;
  page_rectangle = page;
}
