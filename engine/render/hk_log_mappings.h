// The logarithmic mappings: x-log, y-log, log-log and date-versus-log
// graphs. Each axis keeps a scale record that warps a data value into the
// plain coordinates the affine maps work on: a linear scale (m * v + b) or
// a logarithmic one (a * log_b(v^p / r)). Values without a logarithm go to
// the threshold minimum -20, twenty powers of the base below 1.
#pragma once

#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_warped_mapping.h"

// One axis's logarithmic scale.
struct HK_Log_Axis_Scale {
  double b;  // base
  double a;  // amplitude
  double r;  // reference (the value is divided by it)
  double p;  // power (the value is raised to it)
  int8_t threshold_minimum_type;  // 1: negative values are used as absolute values
};

// Where a value without a logarithm is placed.
constexpr double HK_LOG_THRESHOLD_MINIMUM = -20.0;
constexpr HK_Log_Axis_Scale HK_DEFAULT_LOG_AXIS_SCALE = {10, 1, 1, 1, 1};

// Refuses a scale whose warp could only give infinities or one constant: a
// base not above 0 or of 1, an amplitude of 0, a reference or power not
// above 0, or any field not finite. Reports on behalf of `object`; NO then.
bool HK_log_axis_scale_usable(const HK_Log_Axis_Scale &scale, ZQ_Root *object, ZQ_Selector selector);

// One value through the whole scale, and back (the threshold minimum comes
// back as a small positive value; no sign is restored).
double HK_log_warp_value(const HK_Log_Axis_Scale &scale, double value);
double HK_log_unwarp_value(const HK_Log_Axis_Scale &scale, double value);
// An axis limit in plain logarithms to the base (amplitude, reference and
// power not applied), with the scale's threshold.
double HK_log_limit_value(const HK_Log_Axis_Scale &scale, double value);

// The scale records another mapping holds on one axis (x when `x_axis`):
// NO when it holds none of that kind there.
bool HK_log_scale_of(HK_Coordinate_Mapping *other, bool x_axis, HK_Log_Axis_Scale *scale);
bool HK_linear_scale_of(HK_Coordinate_Mapping *other, bool x_axis, HK_Axis_Scale *scale);

class HK_Y_Log_Mapping : public HK_Warped_Mapping<HK_Y_Log_Mapping> {
  ZQ_DECLARE_CLASS(HK_Y_Log_Mapping)

  HK_Axis_Scale x_scale = {1, 0, 0};
  HK_Log_Axis_Scale y_scale = HK_DEFAULT_LOG_AXIS_SCALE;

  HK_Y_Log_Mapping *KOF_init() override;
  static uint32_t HK_x_scale_type() { return HK_SCALE_LINEAR; }
  static uint32_t HK_y_scale_type() { return HK_SCALE_LOGARITHMIC; }

  HK_Axis_Scale get_HK_x_axis_scale() const { return x_scale; }
  // Unusable records are refused with a report (see the usable checks).
  void set_HK_x_axis_scale(HK_Axis_Scale scale);
  // The inspector's name of the x direction's linear map (m, b, threshold).
  HK_Axis_Scale get_HK_x_linear_map() const { return get_HK_x_axis_scale(); }
  void set_HK_x_linear_map(HK_Axis_Scale scale) { set_HK_x_axis_scale(scale); }
  HK_Log_Axis_Scale get_HK_y_log_scale() const { return y_scale; }
  void set_HK_y_log_scale(HK_Log_Axis_Scale scale);
  // The inspector's spelling of the y-direction record.
  HK_Log_Axis_Scale get_HK_y_log_map() const { return get_HK_y_log_scale(); }
  void set_HK_y_log_map(HK_Log_Axis_Scale scale) { set_HK_y_log_scale(scale); }

  // From another mapping holding the same kinds of records; without one, or
  // with another kind, the record is kept and a report is written.
  void HK_copy_x_mapping(HK_Coordinate_Mapping *other) override;
  void HK_copy_y_mapping(HK_Coordinate_Mapping *other) override;
  // The point filter, its choices made on the values as passed in; each
  // kept point is warped before the view map.
  void HK_map_points_filtered_into_tolerance(KOG_Point_Array *points, KOG_Float_Point_Array *output,
                                             double tolerance) override;

  // x_m, x_b, x_threshold_minimum_type, y_log_b, y_log_a, y_log_r, y_log_p,
  // y_log_threshold_minimum_type.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern template class HK_Warped_Mapping<HK_Y_Log_Mapping>;

class HK_X_Log_Mapping : public HK_Warped_Mapping<HK_X_Log_Mapping> {
  ZQ_DECLARE_CLASS(HK_X_Log_Mapping)

  HK_Log_Axis_Scale x_scale = HK_DEFAULT_LOG_AXIS_SCALE;
  HK_Axis_Scale y_scale = {1, 0, 0};

  HK_X_Log_Mapping *KOF_init() override;
  static uint32_t HK_x_scale_type() { return HK_SCALE_LOGARITHMIC; }
  static uint32_t HK_y_scale_type() { return HK_SCALE_LINEAR; }

  HK_Log_Axis_Scale get_HK_x_log_scale() const { return x_scale; }
  void set_HK_x_log_scale(HK_Log_Axis_Scale scale);
  // The inspector's spelling of the x-direction record.
  HK_Log_Axis_Scale get_HK_x_log_map() const { return get_HK_x_log_scale(); }
  void set_HK_x_log_map(HK_Log_Axis_Scale scale) { set_HK_x_log_scale(scale); }
  HK_Axis_Scale get_HK_y_axis_scale() const { return y_scale; }
  void set_HK_y_axis_scale(HK_Axis_Scale scale);
  // The inspector's name of the y direction's linear map (m, b, threshold).
  HK_Axis_Scale get_HK_y_linear_map() const { return get_HK_y_axis_scale(); }
  void set_HK_y_linear_map(HK_Axis_Scale scale) { set_HK_y_axis_scale(scale); }

  void HK_copy_x_mapping(HK_Coordinate_Mapping *other) override;
  void HK_copy_y_mapping(HK_Coordinate_Mapping *other) override;

  // x_log_b, x_log_a, x_log_r, x_log_p, x_log_threshold_minimum_type, y_m,
  // y_b, y_threshold_minimum_type.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern template class HK_Warped_Mapping<HK_X_Log_Mapping>;

class HK_Log_Log_Mapping : public HK_Warped_Mapping<HK_Log_Log_Mapping> {
  ZQ_DECLARE_CLASS(HK_Log_Log_Mapping)

  HK_Log_Axis_Scale x_scale = HK_DEFAULT_LOG_AXIS_SCALE;
  HK_Log_Axis_Scale y_scale = HK_DEFAULT_LOG_AXIS_SCALE;

  HK_Log_Log_Mapping *KOF_init() override;
  static uint32_t HK_x_scale_type() { return HK_SCALE_LOGARITHMIC; }
  static uint32_t HK_y_scale_type() { return HK_SCALE_LOGARITHMIC; }

  HK_Log_Axis_Scale get_HK_x_log_scale() const { return x_scale; }
  void set_HK_x_log_scale(HK_Log_Axis_Scale scale);
  // The inspector's spelling of the x-direction record.
  HK_Log_Axis_Scale get_HK_x_log_map() const { return get_HK_x_log_scale(); }
  void set_HK_x_log_map(HK_Log_Axis_Scale scale) { set_HK_x_log_scale(scale); }
  HK_Log_Axis_Scale get_HK_y_log_scale() const { return y_scale; }
  void set_HK_y_log_scale(HK_Log_Axis_Scale scale);
  // The inspector's spelling of the y-direction record.
  HK_Log_Axis_Scale get_HK_y_log_map() const { return get_HK_y_log_scale(); }
  void set_HK_y_log_map(HK_Log_Axis_Scale scale) { set_HK_y_log_scale(scale); }

  void HK_copy_x_mapping(HK_Coordinate_Mapping *other) override;
  void HK_copy_y_mapping(HK_Coordinate_Mapping *other) override;

  // The five x log scale keys, then the five y log scale keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern template class HK_Warped_Mapping<HK_Log_Log_Mapping>;

// A y-log mapping whose x values are dates (seconds).
class HK_Date_Y_Log_Mapping : public HK_Y_Log_Mapping {
  ZQ_DECLARE_CLASS(HK_Date_Y_Log_Mapping)

  HK_Date_Y_Log_Mapping *KOF_init() override;
  static uint32_t HK_x_scale_type() { return HK_SCALE_DATE; }
  static uint32_t HK_y_scale_type() { return HK_SCALE_LOGARITHMIC; }

 protected:
  HK_Coordinate_Value_Writer *HK_make_value_writer() override;
};

// The polar mapping with a logarithmic radius: data points are (angle,
// radius) pairs; the angle goes through a linear scale into radians, the
// radius through a log scale, and the point is placed at that angle at the
// warped radius less the warped radius of the centre.
class HK_Log_Angular_Mapping : public HK_Warped_Mapping<HK_Log_Angular_Mapping> {
  ZQ_DECLARE_CLASS(HK_Log_Angular_Mapping)

  HK_Axis_Scale x_scale = {HK_DEGREE_FACTOR, 0, 0};
  HK_Log_Axis_Scale y_scale = HK_DEFAULT_LOG_AXIS_SCALE;
  double radius_origin = 0;         // data radius at the pole
  double warped_radius_origin = 0;  // subtracted from every warped radius

  HK_Log_Angular_Mapping *KOF_init() override;
  static uint32_t HK_x_scale_type() { return HK_SCALE_LINEAR; }
  static uint32_t HK_y_scale_type() { return HK_SCALE_LOGARITHMIC; }

  HK_Axis_Scale get_HK_x_axis_scale() const { return x_scale; }
  void set_HK_x_axis_scale(HK_Axis_Scale scale);
  // The inspector's name of the x direction's linear map (m, b, threshold).
  HK_Axis_Scale get_HK_x_linear_map() const { return get_HK_x_axis_scale(); }
  void set_HK_x_linear_map(HK_Axis_Scale scale) { set_HK_x_axis_scale(scale); }
  HK_Log_Axis_Scale get_HK_y_log_scale() const { return y_scale; }
  void set_HK_y_log_scale(HK_Log_Axis_Scale scale);
  double get_HK_radius_origin() const { return radius_origin; }
  double get_HK_pole_radius() const { return get_HK_radius_origin(); }
  void set_HK_radius_origin(double origin) { radius_origin = origin; }
  double get_HK_warped_radius_origin() const { return warped_radius_origin; }
  void set_HK_warped_radius_origin(double origin) { warped_radius_origin = origin; }

  // (first angle, smallest radius, last angle, largest radius): the square
  // of twice the warped radius span around the pole. A radius limit at or
  // below 0 takes the threshold minimum, so the square stays finite.
  void HK_set_data_rect(KOG_Rect rect) override;
  void HK_copy_x_mapping(HK_Coordinate_Mapping *other) override;
  void HK_copy_y_mapping(HK_Coordinate_Mapping *other) override;
  // Angle 0 to 360, radius 1e-05 to the largest radius of the four corners.
  void HK_unwarp_rect(KOG_Rect *rect) override;

  // The x linear keys and the y log keys; a degree x unit restores the
  // degree factor after decoding.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  void HK_warp(KOG_Point &p) const;
  void HK_unwarp(KOG_Point &p) const;

 protected:
  HK_Coordinate_Value_Writer *HK_make_value_writer() override;

 private:
  friend class HK_Warped_Mapping<HK_Log_Angular_Mapping>;
  auto warp_forward() const;
  auto warp_inverse() const;
};

extern template class HK_Warped_Mapping<HK_Log_Angular_Mapping>;

extern "C" void HK_log_mappings_class_setup(int32_t phase);
