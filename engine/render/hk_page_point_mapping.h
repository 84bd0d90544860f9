// The root of a mapping chain: its data coordinates are the page points of
// a view and also the view coordinates of every mapping that names it; its
// view rectangle is given in device coordinates.
#pragma once

#include "engine/render/hk_coordinate_mapping.h"

class HK_Page_Point_Mapping : public HK_Coordinate_Mapping {
  ZQ_DECLARE_CLASS(HK_Page_Point_Mapping)

  HK_Page_Point_Mapping *KOF_init() override;

  void HK_update_maps() override;
  void HK_point_to_view(KOG_Point *point) override;
  void HK_scale_size_to_view(KOG_Point *size) override;
  void HK_rect_to_view(KOG_Rect *rect) override;
  void HK_point_from_view(KOG_Point *point) override;
  void HK_scale_size_from_view(KOG_Point *size) override;
  void HK_rect_from_view(KOG_Rect *rect) override;
  void HK_map_points_to_view_into(KOG_Point_Array *points, KOG_Float_Point_Array *output) override;
  void HK_map_points_from_view_into(KOG_Float_Point_Array *points, KOG_Point_Array *output) override;
  void HK_map_segments_to_view_into(KOG_Bezier_Segment_Array *segments,
                                    KOG_Float_Bezier_Segment_Array *output) override;
  // Every value copied, rounded to float; the codes are not read.
  void HK_map_path_values_to_view_codes_into(KOF_Double_Array *values, KOF_Unsigned_Array *codes,
                                             KOF_Float_Array *output) override;

 protected:
  HK_Coordinate_Value_Writer *HK_make_value_writer() override;
};

extern "C" void HK_page_point_mapping_class_setup(int32_t phase);
