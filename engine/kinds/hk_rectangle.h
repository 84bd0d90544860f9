// The rectangle kind: square or rounded corners on the shape classes. With
// a normalised radius of 1 the short sides become half circles (the tool's
// oval); through the shape transform the same graphic becomes a sheared or
// rotated quadrilateral. The draw part paints the outline with clip,
// gradient, depth effect and (square corners) extrusion.
#pragma once

#include "engine/kinds/hk_shape.h"

class KOF_Float_Array;

// Corner kinds of the source and the draw part.
enum HK_Corner_Kind : uint32_t {
  HK_CORNERS_SQUARE = 0,
  HK_CORNERS_ROUNDED_SHAPE = 2,      // built on the shape rectangle, drawn through the transform
  HK_CORNERS_ROUNDED_REFERENCE = 3,  // built on the reference rectangle, no transform
};

// The rounded outline: move, then four arc-to and line-to pairs, close;
// 30 values.
inline constexpr uint32_t HK_RECTANGLE_CORNER_VALUES = 30;

class HK_Rectangle_Source : public HK_Shape_Source {
  ZQ_DECLARE_CLASS(HK_Rectangle_Source)

  uint32_t corner_kind = HK_CORNERS_SQUARE;
  double corner_radius = 0;
  uint8_t radius_is_normalized = 0;

  HK_Rectangle_Source *KOT_init_with_master(ZQ_Root *master) override;
  // In normal form the frame is an upright rectangle: identity transforms,
  // corner kind 3 with a radius, else 0. Otherwise the shape's rule.
  void HK_set_frame(KOT_Rectangle frame) override;

  // corner_kind, corner_radius, radius_is_normalized after the shape's.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_corner_kind() const { return corner_kind; }
  void set_HK_corner_kind(uint32_t value) { corner_kind = value; }
  double get_HK_corner_radius() const { return corner_radius; }
  void set_HK_corner_radius(double value) { corner_radius = value; }
  uint8_t get_HK_radius_is_normalized() const { return radius_is_normalized; }
  void set_HK_radius_is_normalized(uint8_t value) { radius_is_normalized = value; }
  // The inspectors' names of the corner kind and the normalized flag.
  void set_HK_rectangle_corner_mode(uint32_t value) { set_HK_corner_kind(value); }
  uint8_t get_HK_corner_radius_is_normalized() const { return get_HK_radius_is_normalized(); }
  void set_HK_corner_radius_is_normalized(uint8_t value) { set_HK_radius_is_normalized(value); }
};

class HK_Rectangle_Draw : public HK_Shape_Draw {
  ZQ_DECLARE_CLASS(HK_Rectangle_Draw)

  uint32_t corner_kind = HK_CORNERS_SQUARE;
  KOF_Float_Array *corner_points = nullptr;  // owned, 30 values

  HK_Rectangle_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // The shape's pull, the source's corner kind, the rounded outline, the
  // view frame.
  void HK_pull_source_data() override;
  // Fills the corner points; nothing for square corners. The radius drawn
  // is at most half the smaller side (the stored radius stays).
  virtual void HK_build_rounded_outline();
  // The radius the outline is built with for a rectangle of w by h.
  double HK_drawn_corner_radius_height(double width, double height);
  void HK_draw_in_context(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();

  uint32_t get_HK_corner_kind() const { return corner_kind; }
  void set_HK_corner_kind(uint32_t value) { corner_kind = value; }
  KOF_Float_Array *get_HK_corner_points() const { return corner_points; }
  // Replaces (and releases) the owned array.
  void set_HK_corner_points(KOF_Float_Array *value);

 protected:
  ~HK_Rectangle_Draw() override;

 private:
  void add_rounded(HK_Drawing_Context *c);
  void draw_extrusion(HK_Drawing_Context *c);
  void draw_square(HK_Drawing_Context *c, bool style_effects);
  void draw_rounded(HK_Drawing_Context *c, bool style_effects);
};

class HK_Rectangle_Edit : public HK_Shape_Edit {
  ZQ_DECLARE_CLASS(HK_Rectangle_Edit)

  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The pre-check, then the rectangle painted into the hit-test context.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Rectangle : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Rectangle)

  static HK_Class_Information *HK_class_information();
  HK_Rectangle *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_rectangle_class_setup(int32_t phase);
