// The mapping of linear graph axes: each axis warps its values by
// m * v + b (v first made absolute when the axis's flag is 1) before the
// affine maps. The variant has a date x axis.
#pragma once

#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_warped_mapping.h"

class HK_Coordinate_Mapping;

// One axis's linear scale.
struct HK_Axis_Scale {
  double m;
  double b;
  int8_t threshold_minimum_type;  // 1: values are used as absolute values
};

// Refuses a scale whose factor is 0 or not finite (a warp could not be
// undone); reports on behalf of `object` and answers NO.
bool HK_axis_scale_usable(const HK_Axis_Scale &scale, ZQ_Root *object, ZQ_Selector selector);

// The two scale records of a linear or angular mapping; NO for others.
bool HK_copy_axis_scales_of(HK_Coordinate_Mapping *other, HK_Axis_Scale *x, HK_Axis_Scale *y);

// Copies one axis (x when `x_axis`) of another linear or angular mapping
// into `scale` and `unit`: a mapping of another kind, or an unusable
// scale, is refused with a report on behalf of `object` (the unit of a
// usable mapping is still taken).
void HK_copy_axis_of(HK_Coordinate_Mapping *other, bool x_axis, HK_Axis_Scale *scale, KOF_Unit *unit,
                     ZQ_Root *object, ZQ_Selector selector);

class HK_Linear_Mapping : public HK_Warped_Mapping<HK_Linear_Mapping> {
  ZQ_DECLARE_CLASS(HK_Linear_Mapping)

  HK_Axis_Scale x_scale = {1, 0, 0};
  HK_Axis_Scale y_scale = {1, 0, 0};

  HK_Linear_Mapping *KOF_init() override;
  static uint32_t HK_x_scale_type() { return HK_SCALE_LINEAR; }
  static uint32_t HK_y_scale_type() { return HK_SCALE_LINEAR; }

  HK_Axis_Scale get_HK_x_axis_scale() const { return x_scale; }
  // A zero (or not finite) factor is refused with a report.
  void set_HK_x_axis_scale(HK_Axis_Scale scale);
  // The inspector's name of the x direction's linear map (m, b, threshold).
  HK_Axis_Scale get_HK_x_linear_map() const { return get_HK_x_axis_scale(); }
  void set_HK_x_linear_map(HK_Axis_Scale scale) { set_HK_x_axis_scale(scale); }
  HK_Axis_Scale get_HK_y_axis_scale() const { return y_scale; }
  void set_HK_y_axis_scale(HK_Axis_Scale scale);
  // The inspector's name of the y direction's linear map (m, b, threshold).
  HK_Axis_Scale get_HK_y_linear_map() const { return get_HK_y_axis_scale(); }
  void set_HK_y_linear_map(HK_Axis_Scale scale) { set_HK_y_axis_scale(scale); }

  // From another linear or angular mapping; without one the scale is kept
  // (a zero scale is never taken) and a report is written.
  void HK_copy_x_mapping(HK_Coordinate_Mapping *other) override;
  void HK_copy_y_mapping(HK_Coordinate_Mapping *other) override;
  // The warp folded into the view map, one loop per absolute-value case.
  void HK_map_points_to_view_into(KOG_Point_Array *points, KOG_Float_Point_Array *output) override;
  // The base's point filter, on the plain coordinates without the scale.
  void HK_map_points_filtered_into_tolerance(KOG_Point_Array *points, KOG_Float_Point_Array *output,
                                             double tolerance) override;

  // x_m, x_b, x_threshold_minimum_type, y_m, y_b, y_threshold_minimum_type.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  void HK_warp(KOG_Point &p) const;
  void HK_unwarp(KOG_Point &p) const;
};

extern template class HK_Warped_Mapping<HK_Linear_Mapping>;

class HK_Coordinate_Mapping_Variant : public HK_Linear_Mapping {
  ZQ_DECLARE_CLASS(HK_Coordinate_Mapping_Variant)

  HK_Coordinate_Mapping_Variant *KOF_init() override;
  static uint32_t HK_x_scale_type() { return HK_SCALE_DATE; }
  static uint32_t HK_y_scale_type() { return HK_SCALE_LINEAR; }

 protected:
  HK_Coordinate_Value_Writer *HK_make_value_writer() override;
};

// Shared with the angular mapping: the six scale keys and their coding.
namespace hk_axis_scale_archive {
KOF_String_List *keys();
void encode(KOF_Keyed_Coder *coder, const HK_Axis_Scale &x, const HK_Axis_Scale &y, const HK_Axis_Scale &x_default,
            const HK_Axis_Scale &y_default);
// Decoded factors of 0 (or not finite) are refused, keeping the current.
void decode(KOF_Keyed_Coder *coder, HK_Axis_Scale &x, HK_Axis_Scale &y, ZQ_Root *object);
// One axis (0 x, 1 y) under its three keys; the log mappings code their
// linear axis through these.
void encode_axis(KOF_Keyed_Coder *coder, const HK_Axis_Scale &scale, int axis, const HK_Axis_Scale &scale_default);
void decode_axis(KOF_Keyed_Coder *coder, HK_Axis_Scale &scale, int axis, ZQ_Root *object);
}  // namespace hk_axis_scale_archive

extern "C" void HK_linear_mapping_class_setup(int32_t phase);
extern "C" void HK_coordinate_mapping_variant_class_setup(int32_t phase);
