/*
 * Carries a rectangle in local coordinates through an affine transform, draws the result as a
 * closed outline and tests points against it. The source part holds the rectangle, the transform
 * and the geometry kind, and derives from them the inverse, the corner points and the reference
 * box in the master's bounds part. The draw part copies that state in HK_pull_source_data and adds
 * the coordinate mapping, and the edit part maps a hit point back with the draw part's inverse.
 * After a geometry change the pull must therefore run again before drawing or hit testing.
 * Decoding fills in the stored values alone, and HK_update_geometry rebuilds the derived ones.
 */
#include "engine/kinds/hk_shape.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>

namespace {

// The enumerators index the list built in shape_source_keys, so both must keep the same order:
// k_shape_rect is 2 and picks "shape_rect".
enum Shape_Key : uint32_t {
  k_shape_transform,
  k_shape_geometry_kind,
  k_shape_rect,
  k_shape_scale,
  k_shape_maintains_normal_form,
};

KOF_String_List *shape_source_keys() {
  return hk_kinds::kept([] {
    return hk_kinds::make_key_table({"shape_transform", "geometry_kind", "shape_rect", "shape_scale",
                                     "maintains_normal_form"});
  });
}

// Each class of the family that archives nothing has its own placeholder
// table.
KOF_String_List *shape_placeholder_keys(int which) {
  // Index 0 serves the draw part, 1 the edit part and 2 the master.
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<3>(); })[which];
}

const KOT_Rectangle k_shape_square = {{0, 0}, {100, 100}};

// Class setup passes 1 for finish, HK_kind_descriptor passes 0.
HK_Kind_Descriptor *shape_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Shape_Edit", finish); });
}

HK_Class_Information *shape_record() {
  // The position in the table tells which class an entry names, so unused positions stay as null
  // entries. The number beside each name is its length without the terminator and must change with
  // the name.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Shape", 8},       {"HK_Shape_Source", 15}, {"HK_Shape_Draw", 13}, {nullptr, 0},
      {nullptr, 0},          {nullptr, 0},            {nullptr, 0},          {"HK_Shape_Edit", 13},
      HK_UNDEFINED_CLASS(HK_Shape_Control), {nullptr, 0},         {nullptr, 0}};
  return HK_engine_class_information_for_run_mode(table);
}

// The translation is added after the linear part, so this maps positions; sizes would need the
// translation left out.
KOT_Point shape_apply(const KOT_Affine &t, double x, double y) {
  return KOT_Point{t.a11 * x + t.a12 * y + t.tx, t.a21 * x + t.a22 * y + t.ty};
}

KOG_Rect shape_kog(const KOT_Rectangle &r) { return KOG_Rect{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}}; }

}  // namespace

KOT_Affine HK_shape_inverse(const KOT_Affine &m) {
  // For a scale of 2 with offset 10 in both axes the determinant is 4, the inverse scale 0.5 and
  // the inverse offset -(0.5 * 10) = -5, so 3 goes to 16 and 16 comes back to 3.
  const double det = m.a11 * m.a22 - m.a21 * m.a12;
  // A NaN compares unequal to 0, so it needs its own test. The identity keeps infinities and NaNs
  // out of the stored inverse.
  if (det == 0 || std::isnan(det)) return KOT_identity_affine();
  KOT_Affine b;
  b.a11 = m.a22 / det;
  b.a12 = -m.a12 / det;
  b.a21 = -m.a21 / det;
  b.a22 = m.a11 / det;
  b.tx = -(b.a11 * m.tx + b.a12 * m.ty);
  b.ty = -(b.a21 * m.tx + b.a22 * m.ty);
  return b;
}

// The order of the arguments matters. With a scaling by 2 and b shifting by 3 the combined shift
// is 6; with the two swapped it is 3.
KOT_Affine HK_shape_compose(const KOT_Affine &a, const KOT_Affine &b) {
  return KOT_Affine{a.a11 * b.a11 + a.a12 * b.a21, a.a11 * b.a12 + a.a12 * b.a22,
                    a.a21 * b.a11 + a.a22 * b.a21, a.a21 * b.a12 + a.a22 * b.a22,
                    a.a11 * b.tx + a.a12 * b.ty + a.tx, a.a21 * b.tx + a.a22 * b.ty + a.ty};
}

// ---- Source ----

HK_Shape_Source *HK_Shape_Source::KOT_init_with_master(ZQ_Root *master_object) {
  shape_source_keys();
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  geometry_kind = HK_GEOMETRY_UNTRANSFORMED;
  maintains_normal_form = 0;
  // The array is made only when there is none, so running the initializer again does not leak the
  // first one. It has to exist before set_corners, which does nothing without it.
  if (!box_corners) box_corners = (new KOG_Point_Array)->KOF_init_with_capacity(4);
  shape_transform = inverse_shape_transform = KOT_identity_affine();
  shape_rect = k_shape_square;
  shape_scale = KOT_Point{1, 1};
  set_corners(false);
  set_reference(shape_rect);
  return this;
}

HK_Shape_Source::~HK_Shape_Source() { ZQ_RELEASE(box_corners); }

// Starts from shape_rect on each call and then transforms the points in place, so repeated calls
// do not pile up the transform.
void HK_Shape_Source::set_corners(bool transformed) {
  if (!box_corners) return;
  box_corners->KOG_set_to_box_corners(shape_kog(shape_rect));
  if (!transformed) return;
  const KOT_Affine &t = shape_transform;
  box_corners->KOG_apply_affine_transform(KOG_Affine_Transform{t.a11, t.a12, t.a21, t.a22, t.tx, t.ty});
}

// The reference box is the frame that HK_set_frame later scales from. Without a master or bounds
// part nothing is stored, and readers fall back to shape_rect.
void HK_Shape_Source::set_reference(const KOT_Rectangle &r) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (m && m->bounds_part) m->bounds_part->bounds.reference = r;
}

// The axis-parallel box around the corners as they now stand, so set_corners must have run first.
// A result of 2 from the array means its box is not used and shape_rect stands in.
KOT_Rectangle HK_Shape_Source::corners_box() const {
  KOG_Rect box{};
  if (!box_corners || box_corners->KOG_bounding_box(&box) == 2) return shape_rect;
  return KOT_Rectangle{{box.first.x, box.first.y}, {box.second.x, box.second.y}};
}

// Makes the box both the local rectangle and the frame, dropping any earlier transform.
void HK_Shape_Source::HK_reset_to_shape_rect(KOT_Rectangle box) {
  shape_rect = box;
  shape_scale = KOT_Point{1, 1};
  geometry_kind = HK_GEOMETRY_UNTRANSFORMED;
  shape_transform = inverse_shape_transform = KOT_identity_affine();
  set_corners(false);
  set_reference(box);
}

// Keeps shape_rect and drops only what the transform made of it: a 100 by 100 square stretched to
// 200 by 100 gets its 100 by 100 frame back.
void HK_Shape_Source::HK_reset_shape_geometry() {
  geometry_kind = HK_GEOMETRY_UNTRANSFORMED;
  shape_transform = inverse_shape_transform = KOT_identity_affine();
  shape_scale = KOT_Point{1, 1};
  set_corners(false);
  set_reference(shape_rect);
}

// Rebuilds inverse, corners and reference from the stored transform, kind and rectangle. The
// corners come before the reference, because corners_box reads them.
void HK_Shape_Source::HK_update_geometry() {
  inverse_shape_transform = HK_shape_inverse(shape_transform);
  if (geometry_kind != HK_GEOMETRY_UNTRANSFORMED) {
    set_corners(true);
    set_reference(corners_box());
  } else {
    set_corners(false);
    set_reference(shape_rect);
  }
}

void HK_Shape_Source::HK_set_frame(KOT_Rectangle frame) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  // An untransformed shape takes the frame as its rectangle directly; the transform stays the
  // identity and is not touched.
  if (geometry_kind == HK_GEOMETRY_UNTRANSFORMED) {
    shape_rect = frame;
    set_corners(false);
    set_reference(frame);
    return;
  }
  // The old frame must be read before set_reference overwrites it, since the new scale is measured
  // against it.
  KOT_Rectangle r = m && m->bounds_part ? m->bounds_part->bounds.reference : shape_rect;
  const double fw = frame.maximum.x - frame.minimum.x, fh = frame.maximum.y - frame.minimum.y;
  double ow = r.maximum.x - r.minimum.x, oh = r.maximum.y - r.minimum.y;
  // NaN sizes do not count as small.
  auto small = [](double v) { return v <= HK_SHAPE_EPSILON; };
  // The old sizes are tested along with the new ones because they are the divisors below. A
  // collapsed shape keeps its frame in shape_rect with identity transforms, so no singular matrix
  // is stored.
  if ((geometry_kind == HK_GEOMETRY_AFFINE || geometry_kind == HK_GEOMETRY_DEGENERATE) &&
      (small(fw) || small(fh) || small(ow) || small(oh))) {
    geometry_kind = HK_GEOMETRY_DEGENERATE;
    shape_transform = inverse_shape_transform = KOT_identity_affine();
    shape_rect = frame;
    set_corners(false);
    set_reference(frame);
    return;
  }
  // A collapsed shape given a usable frame starts again from the 100 by 100 square, and r, ow and
  // oh must follow so that the scale below is taken from that square.
  if (geometry_kind == HK_GEOMETRY_DEGENERATE) {
    shape_transform = inverse_shape_transform = KOT_identity_affine();
    shape_rect = k_shape_square;
    set_corners(false);
    set_reference(k_shape_square);
    r = k_shape_square;
    ow = oh = 100;
  }
  geometry_kind = HK_GEOMETRY_AFFINE;
  const double vx = fw / ow, vy = fh / oh;
  // Scales about the old minimum and moves it to the new one. From the square (0,0)-(100,100) to
  // the frame (10,20)-(60,220) this gives vx = 0.5, vy = 2 and the offset (10,20), so (100,100)
  // lands on (60,220).
  const KOT_Affine s{vx, 0, 0, vy, frame.minimum.x - r.minimum.x * vx, frame.minimum.y - r.minimum.y * vy};
  // Composed after the existing transform, so a rotation or shear already there is kept and its
  // bounding box is stretched to the frame. shape_rect itself does not change.
  shape_transform = HK_shape_compose(s, shape_transform);
  inverse_shape_transform = HK_shape_inverse(shape_transform);
  set_corners(true);
  set_reference(frame);
}

// Applies the map on top of the current transform and takes the frame from the moved corners. A
// quarter turn of the square (0,0)-(100,100) that sends (x,y) to (-y,x) gives the frame
// (-100,0)-(0,100). A collapsed shape ignores the map; HK_set_frame or a reset brings it back.
void HK_Shape_Source::KOT_compute_linear_mapping(KOT_Transform map) {
  if (geometry_kind == HK_GEOMETRY_DEGENERATE) return;
  const KOT_Affine a{map.a11, map.a12, map.a21, map.a22, map.tx, map.ty};
  shape_transform = HK_shape_compose(a, shape_transform);
  const KOT_Affine &t = shape_transform;
  const double det = t.a11 * t.a22 - t.a21 * t.a12;
  // A NaN determinant is not treated as a collapse: the shape stays affine and gets the identity
  // as its inverse.
  if (det != 0 || std::isnan(det)) {
    geometry_kind = HK_GEOMETRY_AFFINE;
    inverse_shape_transform = HK_shape_inverse(t);
    set_corners(true);
  } else {
    auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
    const KOT_Rectangle reference = m && m->bounds_part ? m->bounds_part->bounds.reference : shape_rect;
    shape_transform = inverse_shape_transform = KOT_identity_affine();
    shape_rect = k_shape_square;
    // The corners take the frame from before the map while shape_rect goes back to the square, so
    // corners_box below returns that frame and the reference stays as it was.
    if (box_corners) box_corners->KOG_set_to_box_corners(shape_kog(reference));
    geometry_kind = HK_GEOMETRY_DEGENERATE;
  }
  set_reference(corners_box());
}

// Only the order of the stored corners changes. set_corners writes them afresh, and the draw part
// builds its outline from shape_rect, not from this array.
void HK_Shape_Source::KOT_reverse_path_direction() {
  if (box_corners) box_corners->KOF_reverse();
}

KOF_String_List *HK_Shape_Source::get_KOF_key_table() { return shape_source_keys(); }

// Inverse and corners are not written, as they follow from the transform, kind and rectangle. A
// coder that is not a dictionary coder gets the base class's values only.
void HK_Shape_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String_List *keys = shape_source_keys();
  const KOT_Transform t{shape_transform.a11, shape_transform.a12, shape_transform.a21,
                        shape_transform.a22, shape_transform.tx,  shape_transform.ty};
  c->KOT_encode_transform_for_key(&t, keys->elements[k_shape_transform]);
  c->KOF_encode_unsigned_int_for_key_default(geometry_kind, keys->elements[k_shape_geometry_kind], 0);
  c->KOT_encode_box_for_key(&shape_rect, keys->elements[k_shape_rect]);
  c->KOT_encode_point_for_key(&shape_scale, keys->elements[k_shape_scale]);
  c->KOF_encode_bool_for_key_default(maintains_normal_form, keys->elements[k_shape_maintains_normal_form], 0);
}

void HK_Shape_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String_List *keys = shape_source_keys();
  uint32_t status = 0;
  // The coder works on KOT_Transform, so the current transform is copied in first and the result
  // copied back field by field.
  KOT_Transform t{shape_transform.a11, shape_transform.a12, shape_transform.a21,
                  shape_transform.a22, shape_transform.tx,  shape_transform.ty};
  c->KOT_decode_transform_for_key_status(&t, keys->elements[k_shape_transform], &status);
  shape_transform = KOT_Affine{t.a11, t.a12, t.a21, t.a22, t.tx, t.ty};
  geometry_kind = c->KOF_decode_unsigned_int_for_key_status(geometry_kind, keys->elements[k_shape_geometry_kind], &status);
  c->KOT_decode_box_for_key_status(&shape_rect, keys->elements[k_shape_rect], &status);
  c->KOT_decode_point_for_key_status(&shape_scale, keys->elements[k_shape_scale], &status);
  maintains_normal_form =
      c->KOF_decode_bool_for_key_status(maintains_normal_form, keys->elements[k_shape_maintains_normal_form], &status);
}

// ---- Draw ----

HK_Shape_Draw *HK_Shape_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  if (!outline_points) outline_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(5);
  draw_transform = inverse_draw_transform = KOT_identity_affine();
  geometry_kind = HK_GEOMETRY_UNTRANSFORMED;
  return this;
}

HK_Shape_Draw::~HK_Shape_Draw() { ZQ_RELEASE(outline_points); }

HK_Shape_Source *HK_Shape_Draw::shape_source() const {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<HK_Shape_Source *>(m->source_part) : nullptr;
}

// Turns an untransformed shape into an affine one with the same frame: the square becomes the
// local rectangle and the transform carries it onto the old frame. Shapes of another kind are left
// alone.
void HK_Shape_Draw::HK_apply_default_frame() {
  HK_Shape_Source *source = shape_source();
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!source || !m || !m->bounds_part || source->geometry_kind != HK_GEOMETRY_UNTRANSFORMED) return;
  // Read first, because HK_reset_to_shape_rect sets the reference to the square.
  const KOT_Rectangle r = m->bounds_part->bounds.reference;
  source->HK_reset_to_shape_rect(k_shape_square);
  // Set before HK_set_frame, which would otherwise take its untransformed branch and store the
  // frame as shape_rect. A frame without width or height ends up degenerate there.
  source->geometry_kind = HK_GEOMETRY_AFFINE;
  source->HK_set_frame(r);
}

// Joins the shape transform with the mapping to the view and keeps both directions, the inverse
// being what hit testing uses. Without a source the rectangle is empty and the five points
// coincide.
void HK_Shape_Draw::HK_pull_source_data() {
  HK_Shape_Source *source = shape_source();
  const KOT_Rectangle s = source ? source->shape_rect : KOT_Rectangle{};
  geometry_kind = source ? source->geometry_kind : HK_GEOMETRY_UNTRANSFORMED;
  KOT_Affine t = geometry_kind != HK_GEOMETRY_UNTRANSFORMED && source ? source->shape_transform
                                                                       : KOT_identity_affine();
  if (coordinate_mapping) coordinate_mapping->HK_concat_data_to_view(&t);
  draw_transform = t;
  inverse_draw_transform = HK_shape_inverse(t);
  // The fifth point repeats the first, so the polyline is closed by its own points.
  const double xs[] = {s.minimum.x, s.maximum.x, s.maximum.x, s.minimum.x, s.minimum.x};
  const double ys[] = {s.minimum.y, s.minimum.y, s.maximum.y, s.maximum.y, s.minimum.y};
  KOG_Float_Point points[5];
  for (int i = 0; i < 5; ++i) {
    KOT_Point p = shape_apply(t, xs[i], ys[i]);
    if (pixel_alignment == HK_PIXEL_ALIGNMENT_CENTERS) {
      // Rounds to the nearest whole number and adds a half: 3.2 becomes 3.5 and 3.6 becomes 4.5.
      // Only the outline points are moved; draw_transform and its inverse stay exact.
      p.x = std::floor(p.x + 0.5) + 0.5;
      p.y = std::floor(p.y + 0.5) + 0.5;
    }
    points[i] = KOG_Float_Point{static_cast<float>(p.x), static_cast<float>(p.y)};
  }
  if (outline_points) outline_points->KOG_set_float_points_count(points, 5);
}

// The null test comes before the shared check, so callers may pass the result of a failed cast and
// use the context once this returns true.
bool HK_Shape_Draw::should_draw_itself(HK_Drawing_Context *c) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !does_draw) return false;
  return hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::draw);
}

void HK_Shape_Draw::add_outline(HK_Drawing_Context *c) {
  c->HK_begin_path();
  c->HK_add_polyline(outline_points);
  c->HK_close_path();
}

void HK_Shape_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!should_draw_itself(c) || !attributes) return;
  // Fill goes before stroke so that the stroke lies on top, and each pass sets its attributes and
  // builds the outline anew.
  if (attributes->fill_mode != 0) {
    attributes->HK_apply_fill_attributes_to(c);
    add_outline(c);
    c->HK_fill_path();
  }
  if (attributes->stroke_mode != 0) {
    attributes->HK_apply_stroke_attributes_to(c);
    add_outline(c);
    c->HK_stroke_path();
  }
}

KOF_String_List *HK_Shape_Draw::get_KOF_key_table() { return shape_placeholder_keys(0); }

// ---- Edit ----

HK_Kind_Descriptor *HK_Shape_Edit::HK_kind_descriptor() { return shape_descriptor(0); }

bool HK_Shape_Edit::passes_bounds_precheck(HK_Hit_Test_Context *context) {
  if (!context->bounds_precheck) return true;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  if (!draw || !draw->coordinate_mapping || !m->bounds_part) return false;
  KOG_Point t{context->hit_tolerance, context->hit_tolerance};
  draw->coordinate_mapping->HK_scale_view_size_from_device(&t);
  // The mapping can flip an axis and make the scaled tolerance negative, which would shrink the
  // box instead of widening it.
  t.x = std::fabs(t.x);
  t.y = std::fabs(t.y);
  const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
  const KOG_Point p = context->hit_point;
  return !(p.x < g.minimum.x - t.x || p.y < g.minimum.y - t.y || p.x > g.maximum.x + t.x || p.y > g.maximum.y + t.y);
}

// Clears the flags first, so a miss on any path leaves none from an earlier test. The tolerance
// counts in the pre-check only: the final test is exact, edges included, and covers the whole
// rectangle whether or not the shape is filled.
uint8_t HK_Shape_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  was_hit = hit_flag_one = hit_flag_two = 0;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Shape_Draw *>(m->draw_part) : nullptr;
  if (!context || !draw || !draw->does_draw || !passes_bounds_precheck(context)) return 0;
  auto *source = dynamic_cast<HK_Shape_Source *>(m->source_part);
  if (!source) return 0;
  const KOT_Point p = shape_apply(draw->inverse_draw_transform, context->hit_point.x, context->hit_point.y);
  const KOT_Rectangle &s = source->shape_rect;
  if (p.x < s.minimum.x || p.y < s.minimum.y || p.x > s.maximum.x || p.y > s.maximum.y) return 0;
  was_hit = hit_flag_one = hit_flag_two = 1;
  return 1;
}

KOF_String_List *HK_Shape_Edit::get_KOF_key_table() { return shape_placeholder_keys(1); }

// ---- Master ----

HK_Class_Information *HK_Shape::HK_class_information() { return shape_record(); }

HK_Shape *HK_Shape::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  shape_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Shape::get_KOF_key_table() { return shape_placeholder_keys(2); }

// Acts in phase 1 alone and asks for the key tables and the descriptor ahead of their first use.
extern "C" void HK_shape_class_setup(int32_t phase) {
  if (phase != 1) return;
  shape_source_keys();
  shape_placeholder_keys(0);
  shape_descriptor(1);
  // The record is built at first use, in the run mode of that moment.
}

ZQ_DEFINE_CLASS(HK_Shape_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Shape_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Shape_Edit, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Shape, HK_Graphic_Master, {}, {})
