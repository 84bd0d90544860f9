// The shape base family: a graphic whose geometry is a rectangle in its own
// local coordinates (the shape rectangle), carried onto its layer's data
// coordinates by an affine transform. The four classes are the bases of
// every shape kind and together the kind "Affine", which draws its
// transformed rectangle.
#pragma once

#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "toolkit/model/image/kot_geometry_records.h"

class HK_Class_Information;
class HK_Drawing_Context;
class KOG_Float_Point_Array;
class KOG_Point_Array;

// How the shape transform carries the shape rectangle onto the frame.
enum HK_Geometry_Kind : uint32_t {
  HK_GEOMETRY_UNTRANSFORMED = 0,  // the shape rectangle is the frame
  HK_GEOMETRY_AFFINE = 4,
  HK_GEOMETRY_DEGENERATE = 6,  // a collapsed frame: identity, rectangle = frame
};

// Sizes not above this count as collapsed (slightly above 2^-128).
inline constexpr double HK_SHAPE_EPSILON = 2.938736052218037e-39;

// The inverse of an affine map; the identity when the determinant is 0 or
// not a number.
KOT_Affine HK_shape_inverse(const KOT_Affine &m);
// A after B: the map p -> A(B(p)).
KOT_Affine HK_shape_compose(const KOT_Affine &a, const KOT_Affine &b);

class HK_Shape_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Shape_Source)

  KOT_Affine shape_transform = KOT_identity_affine();
  KOT_Affine inverse_shape_transform = KOT_identity_affine();
  uint32_t geometry_kind = HK_GEOMETRY_UNTRANSFORMED;
  KOT_Rectangle shape_rect = {{0, 0}, {100, 100}};
  KOT_Point shape_scale = {1, 1};
  KOG_Point_Array *box_corners = nullptr;  // owned, 4 points
  uint8_t maintains_normal_form = 0;

  HK_Shape_Source *KOT_init_with_master(ZQ_Root *master) override;

  void HK_set_frame(KOT_Rectangle frame) override;
  void HK_update_geometry() override;
  void HK_reset_shape_geometry() override;
  virtual void HK_reset_to_shape_rect(KOT_Rectangle box);
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Affine get_HK_shape_transform() const { return shape_transform; }
  void set_HK_shape_transform(KOT_Affine value) { shape_transform = value; }
  KOT_Affine get_HK_inverse_shape_transform() const { return inverse_shape_transform; }
  void set_HK_inverse_shape_transform(KOT_Affine value) { inverse_shape_transform = value; }
  uint32_t get_HK_geometry_kind() const { return geometry_kind; }
  void set_HK_geometry_kind(uint32_t value) { geometry_kind = value; }
  KOT_Rectangle get_HK_shape_rect() const { return shape_rect; }
  void set_HK_shape_rect(KOT_Rectangle value) { shape_rect = value; }
  // The rectangle as the shape's own and its frame (a data graphic such
  // as a chart's bar is its rectangle).
  void HK_set_shape_rect(KOT_Rectangle value) {
    shape_rect = value;
    HK_set_frame(value);
  }
  KOT_Point get_HK_shape_scale() const { return shape_scale; }
  void set_HK_shape_scale(KOT_Point value) { shape_scale = value; }
  KOG_Point_Array *get_HK_box_corners() const { return box_corners; }
  // Stores the array as given: the source releases it at its end.
  void set_HK_box_corners(KOG_Point_Array *value) { box_corners = value; }
  uint8_t get_HK_maintains_normal_form() const { return maintains_normal_form; }
  void set_HK_maintains_normal_form(uint8_t value) { maintains_normal_form = value; }
  // The inspectors' names: the flag, and the shape box reset (geometry
  // kind 0, identity transforms, the box as the frame).
  uint8_t get_HK_does_maintain_normal_form() const { return get_HK_maintains_normal_form(); }
  void set_HK_does_maintain_normal_form(uint8_t value) { set_HK_maintains_normal_form(value); }
  void HK_set_shape_box(KOT_Rectangle box) { HK_reset_to_shape_rect(box); }

 protected:
  ~HK_Shape_Source() override;
  // Corner points := the shape rectangle's corners, transformed unless
  // the kind is 0.
  void set_corners(bool transformed);
  void set_reference(const KOT_Rectangle &r);
  KOT_Rectangle corners_box() const;
};

class HK_Shape_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Shape_Draw)

  KOG_Float_Point_Array *outline_points = nullptr;  // owned, 5 points
  KOT_Affine draw_transform = KOT_identity_affine();
  KOT_Affine inverse_draw_transform = KOT_identity_affine();
  uint32_t geometry_kind = HK_GEOMETRY_UNTRANSFORMED;

  HK_Shape_Draw *KOT_init_with_master(ZQ_Root *master) override;

  void HK_apply_default_frame() override;
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;

  static KOF_String_List *get_KOF_key_table();

  KOG_Float_Point_Array *get_HK_outline_points() const { return outline_points; }
  void set_HK_outline_points(KOG_Float_Point_Array *value) { outline_points = value; }
  KOT_Affine get_HK_shape_transform() const { return draw_transform; }
  void set_HK_shape_transform(KOT_Affine value) { draw_transform = value; }
  KOT_Affine get_HK_inverse_shape_transform() const { return inverse_draw_transform; }
  void set_HK_inverse_shape_transform(KOT_Affine value) { inverse_draw_transform = value; }
  uint32_t get_HK_geometry_kind() const { return geometry_kind; }
  void set_HK_geometry_kind(uint32_t value) { geometry_kind = value; }

 protected:
  ~HK_Shape_Draw() override;
  HK_Shape_Source *shape_source() const;
  // False when nothing is to be drawn into the context (does not draw,
  // not printed, not visible) or the edit part drew instead.
  bool should_draw_itself(HK_Drawing_Context *context);
  // Begin, the outline as a polyline, close.
  void add_outline(HK_Drawing_Context *context);
};

class HK_Shape_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Shape_Edit)

  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The pre-check, then the point mapped into the shape rectangle.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  static KOF_String_List *get_KOF_key_table();

 protected:
  // The widened graphic-rectangle test; false when the point is outside.
  bool passes_bounds_precheck(HK_Hit_Test_Context *context);
};

class HK_Shape : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Shape)

  static HK_Class_Information *HK_class_information();
  HK_Shape *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_shape_class_setup(int32_t phase);
