// The circle kind: a full circle, a pie wedge or an open arc. In its usual
// form the circle lives in the shape's local coordinates (a circle in the
// 100 by 100 shape square) and becomes an ellipse through the shape
// transform; data graphics (pie charts, markers) inscribe it directly in
// the graphic's reference rectangle (geometry mode 2).
#pragma once

#include "engine/kinds/hk_shape.h"

class KOF_Float_Array;
class KOF_Unsigned_Array;

// What the arc closes into.
enum HK_Arc_Closure : uint32_t {
  HK_ARC_FULL = 0,
  HK_ARC_WEDGE = 1,
  HK_ARC_OPEN = 2,
};

// Where the circle is built.
enum HK_Circle_Geometry_Mode : uint32_t {
  HK_CIRCLE_OUTLINE = 0,  // the shape outline is painted instead
  HK_CIRCLE_LOCAL = 1,    // in the shape rectangle, through the draw transform
  HK_CIRCLE_DATA = 2,     // inscribed in the reference rectangle
};

class HK_Circle_Source : public HK_Shape_Source {
  ZQ_DECLARE_CLASS(HK_Circle_Source)

  uint32_t arc_closure = HK_ARC_FULL;
  double start_angle = 0;
  double end_angle = 6.283185307179586;
  double wedge_inset = 0;

  HK_Circle_Source *KOT_init_with_master(ZQ_Root *master) override;
  // A circle has no direction to reverse.
  void KOT_reverse_path_direction() override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_arc_closure() const { return arc_closure; }
  void set_HK_arc_closure(uint32_t value) { arc_closure = value; }
  double get_HK_start_angle() const { return start_angle; }
  double get_HK_circle_start_angle() const { return get_HK_start_angle(); }
  void set_HK_start_angle(double value) { start_angle = value; }
  double get_HK_end_angle() const { return end_angle; }
  void set_HK_end_angle(double value) { end_angle = value; }
  double get_HK_wedge_inset() const { return wedge_inset; }
  void set_HK_wedge_inset(double value) { wedge_inset = value; }
  // The gap a pie chart leaves between its wedges is the wedge inset.
  void set_HK_wedge_gap(double value) { wedge_inset = value; }
};

class HK_Circle_Draw : public HK_Shape_Draw {
  ZQ_DECLARE_CLASS(HK_Circle_Draw)

  uint32_t circle_geometry_mode = HK_CIRCLE_LOCAL;
  uint32_t arc_closure = HK_ARC_FULL;
  KOF_Float_Array *path_values = nullptr;  // owned, room for 30

  HK_Circle_Draw *KOT_init_with_master(ZQ_Root *master) override;

  // Fills the path values from the source and the mode.
  virtual void HK_build_circle_path();
  void HK_apply_default_frame() override;
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_circle_geometry_mode() const { return circle_geometry_mode; }
  void set_HK_circle_geometry_mode(uint32_t value) { circle_geometry_mode = value; }
  // The fit mode: 1 from the shape rectangle, 2 fitted into the bounds.
  void set_HK_circle_fit_mode(uint32_t value) { set_HK_circle_geometry_mode(value); }
  void set_HK_circle_mode(uint32_t value) { set_HK_circle_geometry_mode(value); }
  uint32_t get_HK_arc_closure() const { return arc_closure; }
  void set_HK_arc_closure(uint32_t value) { arc_closure = value; }
  KOF_Float_Array *get_HK_path_values() const { return path_values; }
  // Stores the array as given: the draw part releases it at its end.
  void set_HK_path_values(KOF_Float_Array *value) { path_values = value; }

 protected:
  ~HK_Circle_Draw() override;

 private:
  // The centre and radius the path was built with, and the arc angles.
  double center_x = 0, center_y = 0, radius = 0, arc_start = 0, arc_end = 0;
  void add_circle_path(HK_Drawing_Context *context);
  // The drawing itself; false when nothing was painted here.
  bool paint_circle(ZQ_Root *context);
  void draw_extrusion(HK_Drawing_Context *context);
};

class HK_Circle_Edit : public HK_Shape_Edit {
  ZQ_DECLARE_CLASS(HK_Circle_Edit)

  KOT_Point relative_hit_point = {0, 0};
  KOT_Point anchor = {0, 0};

  HK_Circle_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // Paints the circle into the hit-test context.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // The anchor kept at its relative place in the graphic rectangle.
  KOT_Point KOT_frame_center(ZQ_Root *object) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Circle : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Circle)

  static HK_Class_Information *HK_class_information();
  HK_Circle *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_circle_class_setup(int32_t phase);
