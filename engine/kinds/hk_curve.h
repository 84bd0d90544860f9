// The curve kind: a connector on the shape classes. An elbow of two legs
// meeting at one corner of the box (optionally rounded by a circular arc)
// or a ray along one diagonal, with an optional cap graphic at each end
// that turns to follow its leg.
#pragma once

#include "engine/kinds/hk_shape.h"

class KOF_Float_Array;
class KOF_Unsigned_Array;
class KOG_Float_Point_Array;

// How the legs are drawn.
enum HK_Curve_Path_Mode : uint32_t {
  HK_CURVE_STRAIGHT = 0,       // the view points as a polyline
  HK_CURVE_ROUNDED_VIEW = 1,   // rounded, computed on the view points
  HK_CURVE_ROUNDED_SHAPE = 2,  // rounded in the shape's own box, drawn through the transform
};

// Which corner (1 to 4) or diagonal (5 rising, 6 falling) the legs take.
enum HK_Curve_Orientation : uint32_t {
  HK_CURVE_UP_THEN_ALONG_HIGH_Y = 1,
  HK_CURVE_ALONG_LOW_Y_THEN_UP = 2,
  HK_CURVE_DOWN_THEN_ALONG_LOW_Y = 3,
  HK_CURVE_ALONG_HIGH_Y_THEN_DOWN = 4,
  HK_CURVE_RISING_DIAGONAL = 5,
  HK_CURVE_FALLING_DIAGONAL = 6,
};

// Values of the rounded path: start, end of the first leg, corner, end of
// the arc, radius, end.
inline constexpr uint32_t HK_CURVE_PATH_VALUES = 11;

class HK_Curve_Source : public HK_Shape_Source {
  ZQ_DECLARE_CLASS(HK_Curve_Source)

  uint32_t path_mode = HK_CURVE_STRAIGHT;
  uint32_t orientation_type = HK_CURVE_UP_THEN_ALONG_HIGH_Y;
  double corner_radius = 0;
  uint8_t corner_radius_is_normalized = 0;

  HK_Curve_Source *KOT_init_with_master(ZQ_Root *master) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_path_mode() const { return path_mode; }
  void set_HK_path_mode(uint32_t value) { path_mode = value; }
  // The inspectors' name of the path mode (0 square, 2 rounded corner).
  void set_HK_curve_corner_mode(uint32_t value) { set_HK_path_mode(value); }
  uint32_t get_HK_orientation_type() const { return orientation_type; }
  void set_HK_orientation_type(uint32_t value) { orientation_type = value; }
  double get_HK_corner_radius() const { return corner_radius; }
  void set_HK_corner_radius(double value) { corner_radius = value; }
  uint8_t get_HK_corner_radius_is_normalized() const { return corner_radius_is_normalized; }
  void set_HK_corner_radius_is_normalized(uint8_t value) { corner_radius_is_normalized = value; }
};

class HK_Curve_Draw : public HK_Shape_Draw {
  ZQ_DECLARE_CLASS(HK_Curve_Draw)

  uint32_t path_mode = HK_CURVE_STRAIGHT;
  KOT_Point start_cap_position = {0, 0};
  KOT_Point end_cap_position = {0, 0};
  double start_cap_angle = 0;
  double end_cap_angle = 0;
  KOT_Graphic_Master *start_cap = nullptr;  // owned
  KOT_Graphic_Master *end_cap = nullptr;    // owned
  KOG_Float_Point_Array *view_points = nullptr;  // owned, 2 or 3 points
  uint32_t view_point_offset = 0;
  KOF_Float_Array *path_values = nullptr;    // owned, 11 values
  KOF_Unsigned_Array *element_codes = nullptr;  // shared, not owned

  HK_Curve_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  // The rounded path's values and codes; nothing in path mode 0.
  virtual void HK_build_circle_path();
  void HK_update_view_frame() override;
  void HK_draw_in_context(ZQ_Root *context) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOG_Float_Point_Array *get_HK_view_points() const { return view_points; }
  uint32_t get_HK_view_point_offset() const { return view_point_offset; }
  uint32_t get_HK_path_mode() const { return path_mode; }
  KOF_Float_Array *get_HK_path_values() const { return path_values; }
  KOF_Unsigned_Array *get_HK_element_codes() const { return element_codes; }
  KOT_Point get_HK_start_cap_position() const { return start_cap_position; }
  KOT_Point get_HK_end_cap_position() const { return end_cap_position; }
  double get_HK_start_cap_angle() const { return start_cap_angle; }
  double get_HK_end_cap_angle() const { return end_cap_angle; }
  // Where and at which angle a cap sits until the next pull places it on
  // its leg again.
  void set_HK_start_cap_anchor(KOT_Point point) { start_cap_position = point; }
  void set_HK_end_cap_anchor(KOT_Point point) { end_cap_position = point; }
  void set_HK_start_cap_angle(double radians) { start_cap_angle = radians; }
  void set_HK_end_cap_angle(double radians) { end_cap_angle = radians; }
  KOT_Graphic_Master *get_HK_start_cap() const { return start_cap; }
  KOT_Graphic_Master *get_HK_end_cap() const { return end_cap; }
  // The graphics drawn at the curve's start and end (its caps).
  KOT_Graphic_Master *get_HK_start_arrow_graphic() const { return get_HK_start_cap(); }
  KOT_Graphic_Master *get_HK_end_arrow_graphic() const { return get_HK_end_cap(); }
  // Takes over the caller's reference. A cap already there is released
  // (it would otherwise be lost).
  void set_HK_start_cap(KOT_Graphic_Master *cap);
  void set_HK_end_cap(KOT_Graphic_Master *cap);

 protected:
  ~HK_Curve_Draw() override;

 private:
  HK_Curve_Source *curve_source() const;
  void place_cap(KOT_Graphic_Master *cap, KOT_Point from, KOT_Point to, KOT_Point *position, double *angle);
};

class HK_Curve_Edit : public HK_Shape_Edit {
  ZQ_DECLARE_CLASS(HK_Curve_Edit)

  static HK_Kind_Descriptor *HK_kind_descriptor();
  uint8_t HK_set_highlight(uint32_t mode) override;
  uint8_t HK_set_emphasis(uint32_t mode) override;
  // The edit base's widened pre-check, then the curve painted into the
  // hit-test context.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Curve : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Curve)

  static HK_Class_Information *HK_class_information();
  HK_Curve *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_curve_class_setup(int32_t phase);
