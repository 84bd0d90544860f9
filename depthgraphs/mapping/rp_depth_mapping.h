// The coordinate mapping of the perspective graph. A data point (x, y, z)
// is scaled from the data box onto the model box, turned about the
// rotation centre by yaw, pitch and roll, and projected from the eye point
// onto the projection plane (centrally with the projection distance as
// focal length, or in parallel along x when the distance is 0). Plane
// coordinates are what the base mapping calls data coordinates, so its
// whole two-dimensional machinery runs on them unchanged; the x and y
// warps of the linear mappings act on plane coordinates as well.
//
// Angle triples travel as KOG_Point3D: x is yaw (phi), y pitch (theta),
// z roll (psi), in radians.
#pragma once

#include "arrays/core/kog_types.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_linear_mapping.h"

class KOG_Point3D_Array;

// The linear scale of one plane axis: v -> m v + b.
using HK_Axis_Warp = HK_Axis_Scale;

// The base's mapping (warp) kind that names this class: the base sets 1,
// the linear mappings 3.
constexpr uint32_t RP_PERSPECTIVE_MAPPING_KIND = 4;
// The default projection distance (not archived when unchanged).
constexpr double RP_DEFAULT_PROJECTION_DISTANCE = 1000;

class RP_Perspective_Mapping : public HK_Coordinate_Mapping {
  ZQ_DECLARE_CLASS(RP_Perspective_Mapping)

  // Fields in their fixed order (see KOF_init for the defaults).
  KOG_Box3D data_box = {{0, 0, 0}, {1, 1, 1}};
  KOG_Box3D model_box = {{0, 0, 0}, {1, 1, 1}};
  KOG_Affine3D transform = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  KOG_Affine3D inverse_transform = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  KOG_Point3D rotation_center = {0, 0, 0};
  KOG_Point3D reference_point = {0, 0, 0};  // carried along; no projection reads it
  KOG_Angles3D angles = {0, 0, 0};
  KOG_Point3D eye_point = {2000, 0, 0};
  double projection_distance = RP_DEFAULT_PROJECTION_DISTANCE;
  KOG_Point3D view_direction = {0, 1, 0};
  KOF_Unit rp_x_unit = {0, 0};
  KOF_Unit rp_y_unit = {0, 0};
  KOF_Unit rp_z_unit = {0, 0};
  HK_Axis_Warp x_warp = {1, 0, 0};
  HK_Axis_Warp y_warp = {1, 0, 0};

  RP_Perspective_Mapping *KOF_init() override;

  // ---- Own operations ----
  // Stores the angles and recomputes the transform, its inverse and the
  // view direction from them and the rotation centre.
  void RP_apply_angles(KOG_Angles3D new_angles);
  // The page-view makers' name: the observer angles phi, theta and psi.
  void RP_set_observer_angles(KOG_Angles3D new_angles) { RP_apply_angles(new_angles); }
  // Data box onto model box, then the transform; in place, no projection.
  void RP_transform_points(KOG_Point3D_Array *points);
  // Full mapping and projection of every point; the output is resized.
  void RP_project_points_into(KOG_Point3D_Array *points, KOG_Float_Point_Array *output);
  // Projected bounds of the box (finite corners only), converted from
  // view; without a finite corner the rectangle is empty at the origin.
  void RP_project_box_into_rect(KOG_Box3D box, KOG_Box *rect);
  // Plane points of the z = 0 model plane, transformed and projected.
  void HK_project_view_points(KOG_Float_Point_Array *points) override;

  KOG_Box3D get_RP_data_box() const { return data_box; }
  void set_RP_data_box(KOG_Box3D box) { data_box = box; }
  KOG_Box3D get_RP_model_box() const { return model_box; }
  void set_RP_model_box(KOG_Box3D box) { model_box = box; }
  KOG_Affine3D get_RP_transform() const { return transform; }
  void set_RP_transform(KOG_Affine3D t) { transform = t; }
  KOG_Affine3D get_RP_inverse_transform() const { return inverse_transform; }
  void set_RP_inverse_transform(KOG_Affine3D t) { inverse_transform = t; }
  KOG_Point3D get_RP_rotation_center() const { return rotation_center; }
  void set_RP_rotation_center(KOG_Point3D p) { rotation_center = p; }
  KOG_Point3D get_RP_reference_point() const { return reference_point; }
  void set_RP_reference_point(KOG_Point3D p) { reference_point = p; }
  KOG_Angles3D get_RP_angles() const { return angles; }
  // Only stores: the transform follows at the next RP_apply_angles: or
  // HK_set_view_rect:.
  void set_RP_angles(KOG_Angles3D a) { angles = a; }
  KOG_Point3D get_RP_eye_point() const { return eye_point; }
  void set_RP_eye_point(KOG_Point3D p) { eye_point = p; }
  double get_RP_projection_distance() const { return projection_distance; }
  void set_RP_projection_distance(double d) { projection_distance = d; }
  KOG_Point3D get_RP_view_direction() const { return view_direction; }
  void set_RP_view_direction(KOG_Point3D d) { view_direction = d; }
  KOF_Unit get_RP_x_unit() const { return rp_x_unit; }
  void set_RP_x_unit(KOF_Unit u) { rp_x_unit = u; }
  KOF_Unit get_RP_y_unit() const { return rp_y_unit; }
  void set_RP_y_unit(KOF_Unit u) { rp_y_unit = u; }
  KOF_Unit get_RP_z_unit() const { return rp_z_unit; }
  void set_RP_z_unit(KOF_Unit u) { rp_z_unit = u; }
  HK_Axis_Warp get_HK_x_warp() const { return x_warp; }
  void set_HK_x_warp(HK_Axis_Warp w) { x_warp = w; }
  HK_Axis_Warp get_HK_y_warp() const { return y_warp; }
  void set_HK_y_warp(HK_Axis_Warp w) { y_warp = w; }

  // ---- Base operations ----
  // Applies the stored angles first, then stores the view rectangle.
  void HK_set_view_rect(KOG_Rect rect) override;

  // ---- Warps of the plane coordinates (mode 1: v -> m v + b) ----
  void HK_unwarp_rect(KOG_Rect *rect) override;
  void HK_point_from_device_mode(KOG_Point *point, uint32_t mode) override;
  void HK_point_from_view_mode(KOG_Point *point, uint32_t mode) override;
  void HK_warp_point_mode(KOG_Point *point, uint32_t mode) override;
  void HK_warp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output) override;
  void HK_unwarp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output) override;
  void HK_warp_segments_into(KOG_Bezier_Segment_Array *segments, KOG_Bezier_Segment_Array *output) override;
  void HK_unwarp_segments_into(KOG_Bezier_Segment_Array *segments, KOG_Bezier_Segment_Array *output) override;
  // The same two under the names of the bezier-segment family.
  void HK_warp_bezier_segments_into(KOG_Bezier_Segment_Array *segments, KOG_Bezier_Segment_Array *output) {
    HK_warp_segments_into(segments, output);
  }
  void HK_unwarp_bezier_segments_into(KOG_Bezier_Segment_Array *segments, KOG_Bezier_Segment_Array *output) {
    HK_unwarp_segments_into(segments, output);
  }
  void HK_map_points_to_view_into(KOG_Point_Array *points, KOG_Float_Point_Array *output) override;
  void HK_map_segments_to_view_into(KOG_Bezier_Segment_Array *segments,
                                    KOG_Float_Bezier_Segment_Array *output) override;
  void HK_map_bezier_segments_to_view_into(KOG_Bezier_Segment_Array *segments,
                                           KOG_Float_Bezier_Segment_Array *output) {
    HK_map_segments_to_view_into(segments, output);
  }
  void HK_map_points_from_view_into(KOG_Float_Point_Array *points, KOG_Point_Array *output) override;
  // The base's path walk (no warp), under the shorter name.
  void HK_map_path_to_view_codes_into(KOF_Double_Array *values, KOF_Unsigned_Array *codes, KOF_Float_Array *output) {
    HK_map_path_values_to_view_codes_into(values, codes, output);
  }

  // Plane coordinates (the data rectangle) into the view rectangle, the
  // enclosing mapping's coordinates: the inverse of the enclosing-to-data
  // map. Sizes take the scale only; rectangles keep minimum below maximum.
  void HK_point_to_view_rect(KOG_Point *point);
  void HK_rect_to_view_rect(KOG_Rect *rect);
  void HK_scale_size_to_view_rect(KOG_Point *size);
  // The base's size conversions through another mapping, under the
  // names the perspective graph uses.
  void HK_scale_size_to_mapping_size(HK_Coordinate_Mapping *other, KOG_Point *size) {
    HK_size_to_mapping_size(other, size);
  }
  void HK_scale_size_from_mapping_size(HK_Coordinate_Mapping *other, KOG_Point *size) {
    HK_size_from_mapping_size(other, size);
  }

  // ---- Archive (16 keys; the base's fields are not archived) ----
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  // The base's writer with the plane axis names P-acute x and P-acute y.
  HK_Coordinate_Value_Writer *HK_make_value_writer() override;

 private:
  void warp(KOG_Point &p) const;    // v -> (v - b) / m
  void unwarp(KOG_Point &p) const;  // v -> m v + b
};

// The transformed model point r projected from the eye with the focal
// length `distance` (a NaN counts as not 0); in parallel along x at 0.
KOG_Point RP_project_model_point(KOG_Point3D r, KOG_Point3D eye, double distance);
// The affine transform of yaw, pitch and roll
// about `center`: p -> R (p - c) + c.
KOG_Affine3D RP_rotation_transform(KOG_Point3D center, KOG_Angles3D angles);
// p -> t p.
KOG_Point3D RP_apply_affine3d(const KOG_Affine3D &t, KOG_Point3D p);
// The affine inverse; the identity when the linear part is singular.
KOG_Affine3D RP_invert_affine3d(const KOG_Affine3D &t);

extern "C" void RP_perspective_mapping_class_setup(int32_t phase);
