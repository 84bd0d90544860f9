// The mapping of polar graphs: data points are (angle, radius) pairs that
// the warp turns into plane coordinates around the origin, the radius
// origin drawn at the centre.
#pragma once

#include "engine/render/hk_linear_mapping.h"

// The angle factor: one degree in radians as the suite writes it.
constexpr double HK_DEGREE_FACTOR = 0.0174532925199433;

class HK_Angular_Mapping : public HK_Warped_Mapping<HK_Angular_Mapping> {
  ZQ_DECLARE_CLASS(HK_Angular_Mapping)

  HK_Axis_Scale x_scale = {HK_DEGREE_FACTOR, 0, 0};
  HK_Axis_Scale y_scale = {1, 0, 1};
  double radius_origin = 0;

  HK_Angular_Mapping *KOF_init() override;
  static uint32_t HK_x_scale_type() { return HK_SCALE_LINEAR; }
  static uint32_t HK_y_scale_type() { return HK_SCALE_LINEAR; }

  HK_Axis_Scale get_HK_x_axis_scale() const { return x_scale; }
  void set_HK_x_axis_scale(HK_Axis_Scale scale);
  // The inspector's name of the x direction's linear map (m, b, threshold).
  HK_Axis_Scale get_HK_x_linear_map() const { return get_HK_x_axis_scale(); }
  void set_HK_x_linear_map(HK_Axis_Scale scale) { set_HK_x_axis_scale(scale); }
  HK_Axis_Scale get_HK_y_axis_scale() const { return y_scale; }
  void set_HK_y_axis_scale(HK_Axis_Scale scale);
  // The inspector's name of the y direction's linear map (m, b, threshold).
  HK_Axis_Scale get_HK_y_linear_map() const { return get_HK_y_axis_scale(); }
  void set_HK_y_linear_map(HK_Axis_Scale scale) { set_HK_y_axis_scale(scale); }
  double get_HK_radius_origin() const { return radius_origin; }
  // The data radius drawn at the pole.
  double get_HK_pole_radius() const { return get_HK_radius_origin(); }
  void set_HK_radius_origin(double origin) { radius_origin = origin; }

  // (first angle, smallest radius, last angle, largest radius): the data
  // rectangle becomes the square of twice the radius span around 0.
  void HK_set_data_rect(KOG_Rect rect) override;
  void HK_copy_x_mapping(HK_Coordinate_Mapping *other) override;
  void HK_copy_y_mapping(HK_Coordinate_Mapping *other) override;
  // Angle 0 to 360, radius 0 to the largest radius of the four corners.
  void HK_unwarp_rect(KOG_Rect *rect) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // (angle, radius) -> plane, and back. The unwarp is the warp's inverse
  // for every radius scale.
  void HK_warp(KOG_Point &p) const;
  void HK_unwarp(KOG_Point &p) const;

 protected:
  HK_Coordinate_Value_Writer *HK_make_value_writer() override;

 private:
  friend class HK_Warped_Mapping<HK_Angular_Mapping>;
  auto warp_forward() const;
  auto warp_inverse() const;
};

extern template class HK_Warped_Mapping<HK_Angular_Mapping>;

extern "C" void HK_angular_mapping_class_setup(int32_t phase);
