/*
 * Stores, outlines, paints and hit-tests a rectangle with square or rounded corners. The source
 * part holds and archives the corner settings. On its pull the draw part copies the corner kind
 * and turns the radius into 30 path values, which it later paints from; square corners use the
 * outline inherited from the shape instead. A pull has to come before drawing, since the painting
 * code reads the prepared points and does not go back to the source. The edit part finds hits by
 * painting.
 */
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_depth_effect.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The order of the names matters: encoding and decoding reach them as elements 0, 1 and 2, so a
// new key belongs at the end.
KOF_String_List *rectangle_source_keys() {
  return hk_kinds::kept([] {
    return hk_kinds::make_key_table({"corner_kind", "corner_radius", "radius_is_normalized"});
  });
}

// The draw part asks for table 0, the edit part for 1 and the master for 2. Another class would
// need a higher template count as well as a new index.
KOF_String_List *rectangle_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<3>(); })[which];
}

// Move, four times arc-to then line-to, close.
KOF_Unsigned_Array *rectangle_corner_codes() {
  // One code list is shared by all rounded rectangles, so it must not change once built; call_once
  // keeps two threads from building it twice. The codes use up the corner points in turn: 2 values
  // for the move, 5 for each arc-to, 2 for each line-to and none for the close. That makes 2 + 4 *
  // (5 + 2) = 30, the value of HK_RECTANGLE_CORNER_VALUES.
  static std::once_flag once;
  static KOF_Unsigned_Array *codes = nullptr;
  std::call_once(once, [] {
    codes = (new KOF_Unsigned_Array)->KOF_init_with_capacity(10);
    for (uint32_t code : {1u, 5u, 2u, 5u, 2u, 5u, 2u, 5u, 2u, 7u}) codes->KOF_unsigned_array_append_element(code);
  });
  return codes;
}

HK_Kind_Descriptor *rectangle_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Rectangle_Edit", finish); });
}

HK_Class_Information *rectangle_record() {
  // Entries go by position, so the null ones hold places and must stay. The number beside a name
  // is its length, 12 for HK_Rectangle, and has to change with the name.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Rectangle", 12},         {"HK_Rectangle_Source", 19}, {"HK_Rectangle_Draw", 17},
      {nullptr, 0},                 {nullptr, 0},                {nullptr, 0},
      {"HK_Rectangle_Script_Part", 24}, {"HK_Rectangle_Edit", 17}, HK_UNDEFINED_CLASS(HK_Rectangle_Control),
      {nullptr, 0},                 {"ZQPUBLIC_Rectangle", 18}};
  return HK_engine_class_information_for_run_mode(table);
}

// The style record when it is one (kind 2); a plain record has no
// gradient, depth effect or extrusion.
HK_Graphic_Style_Attributes *rectangle_style(HK_Graphic_Attributes *a) {
  // A null record casts to null, so callers can pass the attributes unchecked and test the result
  // alone.
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a);
  return style && style->attributes_type == 2 ? style : nullptr;
}

// A gradient fills the body when the record fills with a gradient kind
// (kinds 0, 1 and 7 fill plainly, as the circle does).
bool rectangle_has_gradient(HK_Graphic_Style_Attributes *style, HK_Graphic_Attributes *p) {
  // A null style answers false before p is read. This is how a plain record, or a drawing with
  // effects off, ends up with the plain fill.
  return style && p->fill_mode != 0 && style->gradient_type != 0 && style->gradient_type != 1 &&
         style->gradient_type != 7;
}

}  // namespace

// ---- Source ----

HK_Rectangle_Source *HK_Rectangle_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Shape_Source::KOT_init_with_master(master_object)) return nullptr;
  corner_kind = HK_CORNERS_SQUARE;
  corner_radius = 0;
  radius_is_normalized = 0;
  return this;
}

void HK_Rectangle_Source::HK_set_frame(KOT_Rectangle frame) {
  if (maintains_normal_form != 1) {
    HK_Shape_Source::HK_set_frame(frame);
    return;
  }
  // The new frame replaces any shear or rotation. Both transforms go back to identity together, so
  // they stay each other's inverse. A graphic of corner kind 2 becomes kind 3 if it has a radius,
  // because without a transform its outline can come straight from the reference rectangle: a
  // radius of 8 gives kind 3, a radius of 0 gives kind 0.
  shape_rect = frame;
  corner_kind = corner_radius != 0 ? HK_CORNERS_ROUNDED_REFERENCE : HK_CORNERS_SQUARE;
  geometry_kind = HK_GEOMETRY_UNTRANSFORMED;
  shape_transform = inverse_shape_transform = KOT_identity_affine();
  set_corners(false);
  set_reference(frame);
}

KOF_String_List *HK_Rectangle_Source::get_KOF_key_table() { return rectangle_source_keys(); }

void HK_Rectangle_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_encode_with_coder(coder);
  KOF_String_List *keys = rectangle_source_keys();
  // The defaults passed here equal the values a new source starts with, and decoding passes 0 for
  // the same three fields. Keep the three places in step.
  coder->KOF_encode_unsigned_int_for_key_default(corner_kind, keys->elements[0], 0);
  coder->KOF_encode_double_for_key_default(corner_radius, keys->elements[1], 0);
  coder->KOF_encode_bool_for_key_default(radius_is_normalized, keys->elements[2], 0);
}

void HK_Rectangle_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = rectangle_source_keys();
  uint32_t s = 0;
  // The corner kind is taken as stored, not worked out again from the radius as HK_set_frame does.
  // The draw part picks up the new values at its next pull.
  corner_kind = coder->KOF_decode_unsigned_int_for_key_status(0, keys->elements[0], &s);
  corner_radius = coder->KOF_decode_double_for_key_status(0, keys->elements[1], &s);
  radius_is_normalized = coder->KOF_decode_bool_for_key_status(0, keys->elements[2], &s);
}

// ---- Draw ----

HK_Rectangle_Draw *HK_Rectangle_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  rectangle_corner_codes();
  if (!HK_Shape_Draw::KOT_init_with_master(master_object)) return nullptr;
  corner_kind = HK_CORNERS_SQUARE;
  // An array left from an earlier initialisation is reused. The 30 zeros give the path codes a
  // full set of values even before an outline has been built.
  if (!corner_points) corner_points = (new KOF_Float_Array)->KOF_init_with_capacity(HK_RECTANGLE_CORNER_VALUES);
  corner_points->set_KOF_length(0);
  for (uint32_t i = 0; i < HK_RECTANGLE_CORNER_VALUES; ++i) corner_points->KOF_float_array_append_element(0);
  return this;
}

HK_Rectangle_Draw::~HK_Rectangle_Draw() { ZQ_RELEASE(corner_points); }

void HK_Rectangle_Draw::set_HK_corner_points(KOF_Float_Array *value) {
  if (value == corner_points) return;
  // Retaining the new array before releasing the old one keeps it alive if the old one held the
  // last reference to it. Null is accepted, and HK_build_rounded_outline then does nothing.
  if (value) value->KOF_retain();
  ZQ_RELEASE(corner_points);
  corner_points = value;
}

void HK_Rectangle_Draw::HK_pull_source_data() {
  HK_Shape_Draw::HK_pull_source_data();
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Rectangle_Source *>(m->source_part) : nullptr;
  // The corner kind has to be copied before the outline is built, because HK_build_rounded_outline
  // picks its rectangle by it. Without a rectangle source the part falls back to square corners.
  corner_kind = source ? source->corner_kind : HK_CORNERS_SQUARE;
  HK_build_rounded_outline();
  HK_update_view_frame();
}

double HK_Rectangle_Draw::HK_drawn_corner_radius_height(double w, double h) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Rectangle_Source *>(m->source_part) : nullptr;
  if (!source) return 0;
  // Half the smaller side is both the unit of a normalised radius and the upper limit. For 100 by
  // 40 it is 20: a normalised 0.5 gives 10, and a plain radius of 30 is cut to 20.
  const double half = 0.5 * std::fabs(h <= w ? h : w);
  double r = source->corner_radius;
  if (source->radius_is_normalized) r *= half;
  // Arcs of neighbouring corners would overlap beyond half the smaller
  // side, and a negative or unreadable radius draws square corners.
  if (!(r > 0)) return 0;
  return std::min(r, half);
}

void HK_Rectangle_Draw::HK_build_rounded_outline() {
  // Square corners leave the old points in place, since draw_square does not read them.
  if (corner_kind == HK_CORNERS_SQUARE || !corner_points) return;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Rectangle_Source *>(m->source_part) : nullptr;
  KOT_Rectangle box{};
  // Kind 2 takes the shape's own rectangle, which draw_rounded puts through the draw transform;
  // kind 3 takes the reference bounds and gets no transform. The choice here and the transform
  // there must agree. If the source or bounds part is missing, the box stays at zero.
  if (corner_kind == HK_CORNERS_ROUNDED_SHAPE) box = source ? source->shape_rect : KOT_Rectangle{};
  else if (m && m->bounds_part) box = m->bounds_part->bounds.reference;
  const double x1 = box.minimum.x, y1 = box.minimum.y, x2 = box.maximum.x, y2 = box.maximum.y;
  const double r = HK_drawn_corner_radius_height(x2 - x1, y2 - y1);
  // The order must match rectangle_corner_codes. For a box from (0, 0) to (100, 40) with r = 10
  // the path moves to (90, 0), rounds the corner (100, 0) to reach (100, 10), runs down to (100,
  // 30) and so on until it is back at (90, 0). With r = 20 the straight parts of the short sides
  // shrink to nothing.
  const double values[HK_RECTANGLE_CORNER_VALUES] = {
      x2 - r, y1,                             // move
      x2, y1, x2, y1 + r, r, x2, y2 - r,      // arc-to, line-to
      x2, y2, x2 - r, y2, r, x1 + r, y2,      //
      x1, y2, x1, y2 - r, r, x1, y1 + r,      //
      x1, y1, x1 + r, y1, r, x2 - r, y1};     // then close
  corner_points->set_KOF_length(0);
  for (double v : values) corner_points->KOF_float_array_append_element(static_cast<float>(v));
}

void HK_Rectangle_Draw::add_rounded(HK_Drawing_Context *c) {
  // Starting a new path on each call lets draw_rounded add the outline again for the clip, the
  // fill and the stroke.
  c->HK_begin_path();
  c->HK_add_path_elements_points(rectangle_corner_codes(), corner_points);
}

void HK_Rectangle_Draw::draw_extrusion(HK_Drawing_Context *c) {
  auto *style = rectangle_style(attributes);
  if (!style || !outline_points) return;
  // The extrusion is a copy of the outline shifted by the length along an angle in radians: length
  // 10 at angle 0 shifts it by (10, 0). The original points are left alone because the band and
  // the joining edges need both outlines.
  const double dx = style->extrusion_length * std::cos(style->extrusion_angle);
  const double dy = style->extrusion_length * std::sin(style->extrusion_angle);
  ZQ_Ref<KOG_Float_Point_Array> moved((new KOG_Float_Point_Array)->KOF_init_with_capacity(12));
  moved->KOG_set_float_points_count(outline_points->get_KOG_float_point_storage(), outline_points->get_KOF_length());
  moved->KOG_apply_affine_transform_in_float(KOG_Affine_Transform{1, 0, 0, 1, dx, dy});
  if (style->get_HK_draws_depth_face()) {
    style->HK_apply_depth_face_to(c);
    c->HK_begin_path();
    c->HK_add_polyline(moved.get());
    c->HK_close_path();
    c->HK_fill_path();
  }
  if (style->get_HK_draws_depth_band()) {
    style->HK_apply_depth_band_to(c);
    c->HK_begin_path();
    c->HK_add_band_between_and_mode(outline_points, moved.get(), 1);
  }
  if (style->get_HK_draws_depth_stroke()) {
    // Two strokes with different attributes: the shifted outline takes the graphic's own stroke,
    // then the segments joining the two outlines take the depth stroke.
    attributes->HK_apply_stroke_attributes_to(c);
    c->HK_begin_path();
    c->HK_add_polyline(moved.get());
    c->HK_close_path();
    c->HK_stroke_path();
    style->HK_apply_depth_stroke_to(c);
    c->HK_begin_path();
    c->HK_add_segments_between_and(outline_points, moved.get());
    c->HK_stroke_path();
  }
}

void HK_Rectangle_Draw::draw_square(HK_Drawing_Context *c, bool effects) {
  HK_Graphic_Attributes *p = attributes;
  // With effects off the style stays null, which turns off extrusion and gradient together, while
  // clip, fill and stroke still apply.
  HK_Graphic_Style_Attributes *style = effects ? rectangle_style(p) : nullptr;
  uint32_t fill = p->fill_mode;
  if (style && style->get_HK_has_depth()) {
    // Only the local copy is cleared, so an opaque extrusion drops the plain fill while the
    // gradient test below still sees the real fill mode.
    if (!style->get_HK_depth_is_translucent()) fill = 0;
    draw_extrusion(c);
  }
  const bool gradient = rectangle_has_gradient(style, p);
  const KOT_Rectangle graphic_rect = dynamic_cast<KOT_Graphic_Master *>(master) &&
                                             static_cast<KOT_Graphic_Master *>(master)->bounds_part
                                         ? static_cast<KOT_Graphic_Master *>(master)->bounds_part->bounds.graphic
                                         : KOT_Rectangle{};
  // The clip is set after the extrusion and before the body, so it limits the fill, gradient and
  // stroke but not the extrusion.
  if (p->clip_mode != 0) {
    p->HK_apply_clip_attributes_to(c);
    add_outline(c);
    c->HK_clip_to_path();
  }
  if (gradient) {
    if (fill != 0) {
      p->HK_apply_fill_attributes_to(c);
      add_outline(c);
      c->HK_fill_path();
    }
    style->HK_begin_gradient_fill(c);
    add_outline(c);
    style->HK_end_gradient_fill_in_rect(c, graphic_rect);
    if (p->stroke_mode != 0) {
      p->HK_apply_stroke_attributes_to(c);
      add_outline(c);
      c->HK_stroke_path();
    }
    return;
  }
  // Fill and stroke share one path call only without a segmentation stroke. Otherwise the blocks
  // below paint them in turn, with the stroke on top.
  if (fill != 0 && p->stroke_mode != 0 && p->does_segmentation_stroke == 0) {
    p->HK_apply_fill_attributes_to(c);
    p->HK_apply_stroke_attributes_to(c);
    add_outline(c);
    c->HK_fill_and_stroke_path();
    return;
  }
  if (fill != 0) {
    p->HK_apply_fill_attributes_to(c);
    add_outline(c);
    c->HK_fill_path();
  }
  if (p->stroke_mode != 0) {
    p->HK_apply_stroke_attributes_to(c);
    add_outline(c);
    c->HK_stroke_path();
  }
}

void HK_Rectangle_Draw::draw_rounded(HK_Drawing_Context *c, bool effects) {
  HK_Graphic_Attributes *p = attributes;
  HK_Graphic_Style_Attributes *style = effects ? rectangle_style(p) : nullptr;
  // Only kind 2 has points in the shape's own coordinates, so only it puts the draw transform on
  // the path. Each way out of this function then passes the inverse to HK_set_path_undo_transform
  // before its last path call, and a new return has to do the same.
  const bool local = corner_kind == HK_CORNERS_ROUNDED_SHAPE;
  const bool gradient = rectangle_has_gradient(style, p);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  const KOT_Rectangle graphic_rect = m && m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{};
  if (local) c->HK_concat_path_transform(draw_transform);
  if (p->clip_mode != 0) {
    p->HK_apply_clip_attributes_to(c);
    add_rounded(c);
    c->HK_clip_to_path();
  }
  if (gradient) {
    if (local) {
      // The gradient calls take the transforms as arguments, so the inverse is concatenated before
      // them and the draw transform again after them, ready for the stroke.
      c->HK_concat_transform(inverse_draw_transform);
      style->HK_begin_gradient_fill_transform(c, draw_transform);
      add_rounded(c);
      style->HK_end_gradient_fill_in_rect_transform(c, graphic_rect, inverse_draw_transform);
      c->HK_concat_path_transform(draw_transform);
    } else {
      style->HK_begin_gradient_fill(c);
      add_rounded(c);
      style->HK_end_gradient_fill_in_rect(c, graphic_rect);
    }
    if (p->stroke_mode == 0) {
      if (local) c->HK_set_path_undo_transform(inverse_draw_transform);
      c->HK_reset_path_count();
      return;
    }
    p->HK_apply_stroke_attributes_to(c);
    add_rounded(c);
    // This comes after add_rounded, whose points still need the draw transform, and before the
    // stroke.
    if (local) c->HK_set_path_undo_transform(inverse_draw_transform);
    c->HK_stroke_path();
    return;
  }
  // Kind 2 joins fill and stroke only in paint pass mode 2; in other modes it goes on to the
  // separate steps below.
  if (p->fill_mode != 0 && p->stroke_mode != 0 && (!local || c->paint_pass_mode == 2)) {
    p->HK_apply_fill_attributes_to(c);
    p->HK_apply_stroke_attributes_to(c);
    add_rounded(c);
    if (local) c->HK_set_path_undo_transform(inverse_draw_transform);
    c->HK_fill_and_stroke_path();
    return;
  }
  // No undo is set here, because the stroke or the reset that follows still has to set it.
  if (p->fill_mode != 0) {
    p->HK_apply_fill_attributes_to(c);
    add_rounded(c);
    c->HK_fill_path();
  }
  if (p->stroke_mode != 0) {
    p->HK_apply_stroke_attributes_to(c);
    add_rounded(c);
    if (local) c->HK_set_path_undo_transform(inverse_draw_transform);
    c->HK_stroke_path();
  } else {
    if (local) c->HK_set_path_undo_transform(inverse_draw_transform);
    c->HK_reset_path_count();
  }
}

void HK_Rectangle_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !m || !attributes || !does_draw) return;
  // On screen a cached image stands in first; only without one does the
  // edit part take the drawing over.
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw)) return;
  HK_Graphic_Style_Attributes *style = rectangle_style(attributes);
  // The shadow copies are drawn before the body so that the body lies over them.
  if (style && style->shadow_type != 0) {
    ZQ_Ref<HK_Depth_Effect> effect((new HK_Depth_Effect)->HK_init_with_graphic_master(m));
    effect->HK_draw_depth_copies_in_context_selector(c, ZQ_SEL("HK_draw_in_context:"));
  }
  // Both rounded kinds are named, so a stored value such as 1 draws square corners.
  if (corner_kind == HK_CORNERS_ROUNDED_SHAPE || corner_kind == HK_CORNERS_ROUNDED_REFERENCE) {
    draw_rounded(c, true);
  } else {
    draw_square(c, true);
  }
}

KOF_String_List *HK_Rectangle_Draw::get_KOF_key_table() { return rectangle_placeholder_keys(0); }

// ---- Edit ----

HK_Kind_Descriptor *HK_Rectangle_Edit::HK_kind_descriptor() { return rectangle_descriptor(0); }

uint8_t HK_Rectangle_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Clearing the flags before the first return keeps an earlier hit from surviving a miss. A
  // graphic that does not draw cannot be hit, and the bounds check spares the painting for points
  // that fail it.
  was_hit = hit_flag_one = hit_flag_two = 0;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  KOT_Graphic_Draw *draw = m ? m->draw_part : nullptr;
  if (!context || !draw || !draw->does_draw || !passes_bounds_precheck(context)) return 0;
  return HK_hit_test_by_painting(this, context);
}

KOF_String_List *HK_Rectangle_Edit::get_KOF_key_table() { return rectangle_placeholder_keys(1); }

// ---- Master ----

HK_Class_Information *HK_Rectangle::HK_class_information() { return rectangle_record(); }

HK_Rectangle *HK_Rectangle::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  rectangle_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Rectangle::get_KOF_key_table() { return rectangle_placeholder_keys(2); }

extern "C" void HK_rectangle_class_setup(int32_t phase) {
  // Only phase 1 builds the tables. Index 0 is enough for the placeholder keys, as the three
  // tables are made as one object.
  if (phase != 1) return;
  rectangle_source_keys();
  rectangle_placeholder_keys(0);
  rectangle_corner_codes();
  rectangle_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Rectangle_Source, HK_Shape_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Rectangle_Draw, HK_Shape_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Rectangle_Edit, HK_Shape_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Rectangle, HK_Graphic_Master, {}, {})
