// The operations every warping mapping does alike: one point through the
// warp or back, points read back from view or device coordinates, and the
// array loops (data points, Bézier segments, to and from the view). A
// mapping class derives from HK_Warped_Mapping<itself>, which reads its
// `x_scale` and `y_scale` records (linear or logarithmic) and warps each
// axis through its own. A polar mapping hides `warp_forward()` and
// `warp_inverse()` with its own: each answers a function object on a
// KOG_Point& with the scale constants worked out once, which the loops call
// inline, point by point, without a virtual call.
//
// This template adds no class record: the class records (and so archives
// and look-ups by name) still lead from each mapping straight to
// HK_Coordinate_Mapping. Its members are written once in
// internal/hk_warped_mapping_loops.h and made in the .cpp of each mapping.
#pragma once

#include "engine/render/hk_coordinate_mapping.h"

template <class Derived>
class HK_Warped_Mapping : public HK_Coordinate_Mapping {
 public:
  // The corners' limits on each axis: made absolute on a linear axis whose
  // flag is 1, plain logarithms to the base on a log axis (the polar
  // mappings place their own square).
  void HK_set_data_rect(KOG_Rect rect) override;
  void HK_warp_point_mode(KOG_Point *point, uint32_t mode) override;
  // The two corners unwarped (the polar mappings take their own box).
  void HK_unwarp_rect(KOG_Rect *rect) override;
  void HK_point_from_device_mode(KOG_Point *point, uint32_t mode) override;
  void HK_point_from_view_mode(KOG_Point *point, uint32_t mode) override;
  void HK_warp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output) override;
  void HK_unwarp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output) override;
  void HK_warp_segments_into(KOG_Bezier_Segment_Array *segments, KOG_Bezier_Segment_Array *output) override;
  void HK_unwarp_segments_into(KOG_Bezier_Segment_Array *segments, KOG_Bezier_Segment_Array *output) override;
  void HK_map_points_to_view_into(KOG_Point_Array *points, KOG_Float_Point_Array *output) override;
  void HK_map_segments_to_view_into(KOG_Bezier_Segment_Array *segments,
                                    KOG_Float_Bezier_Segment_Array *output) override;
  void HK_map_points_from_view_into(KOG_Float_Point_Array *points, KOG_Point_Array *output) override;
  // No thinning: the same as HK_map_points_to_view:into:, tolerance ignored.
  void HK_map_points_filtered_into_tolerance(KOG_Point_Array *points, KOG_Float_Point_Array *output,
                                             double tolerance) override;

 protected:
  // Each axis through its own scale, and back.
  auto warp_forward() const;
  auto warp_inverse() const;
  // The base's point filter with this mapping's warp applied to each kept
  // point (the choices are made on the points as passed in).
  void map_points_thinned(KOG_Point_Array *points, KOG_Float_Point_Array *output, double tolerance);
  // The polar mappings' unwarped box: angle 0 to 360, radius from
  // `smallest_radius` to the largest radius of the four corners.
  void unwarp_polar_rect(KOG_Rect *rect, double smallest_radius);

 private:
  const Derived &self() const { return static_cast<const Derived &>(*this); }
};
