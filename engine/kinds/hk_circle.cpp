/*
 * Draws, archives and hit-tests a circle, wedge or open arc. The source holds the closure, angles
 * and wedge inset; the draw part copies the closure, turns the rest into a flat list of floats and
 * replays it against a shared list of element codes for clips, fills, strokes and extrusions.
 * Codes and values are built apart but must agree in order and length. The path is rebuilt when
 * source data is pulled, so a changed source shows only after HK_pull_source_data. Hit testing
 * runs the same drawing method on a hit-test context, so the two cannot drift apart.
 */
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_depth_effect.h"
#include "engine/kinds/hk_bounds_outline_overlay.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>
#include <mutex>

namespace {

// A full sweep in radians; it is also the archive default of end_angle, so the encoder and the
// initial value share this one constant.
constexpr double k_circle_two_pi = 6.283185307179586;

// Indexes into the table made by circle_source_keys, so the order here must stay that of the names
// there.
enum Circle_Key : uint32_t { k_circle_arc_closure, k_circle_start_angle, k_circle_end_angle, k_circle_wedge_inset };

KOF_String_List *circle_source_keys() {
  return hk_kinds::kept([] {
    return hk_kinds::make_key_table({"arc_closure", "start_angle", "end_angle", "wedge_inset"});
  });
}

KOF_String_List *circle_draw_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"geometry_mode"}); });
}

// Two tables made together: the edit part takes number 0 and the master number 1.
KOF_String_List *circle_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<2>(); })[which];
}

// The element code lists: full, wedge, arc (by closure), and the band of
// an extruded wedge's outside face.
struct Circle_Codes {
  // Indexed directly by arc_closure, which is why add_circle_path checks the range before it looks
  // here.
  KOF_Unsigned_Array *by_closure[3];
  KOF_Unsigned_Array *band;
};

KOF_Unsigned_Array *circle_code_list(std::initializer_list<uint32_t> codes) {
  auto *a = (new KOF_Unsigned_Array)->KOF_init_with_capacity(static_cast<uint32_t>(codes.size()));
  for (uint32_t c : codes) a->KOF_unsigned_array_append_element(c);
  return a;
}

// Built once under call_once and kept for the life of the process. All circles share these lists,
// so nobody may change or release them. Each list must match the order of values written in
// HK_build_circle_path, or in draw_extrusion for the band.
const Circle_Codes &circle_codes() {
  static std::once_flag once;
  static Circle_Codes codes{};
  std::call_once(once, [] {
    codes.by_closure[HK_ARC_FULL] = circle_code_list({6, 1, 9, 7});
    codes.by_closure[HK_ARC_WEDGE] = circle_code_list({6, 1, 2, 9, 2, 7});
    codes.by_closure[HK_ARC_OPEN] = circle_code_list({6, 1, 9});
    codes.band = circle_code_list({6, 1, 2, 8, 2, 9, 7});
  });
  return codes;
}

HK_Kind_Descriptor *circle_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Circle_Edit", finish); });
}

// The number beside each name is its length without the closing null (HK_Circle is 9), so renaming
// a class means changing both. Position in the table decides the role, hence the empty entries
// that hold places.
HK_Class_Information *circle_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Circle", 9},         {"HK_Circle_Source", 16}, {"HK_Circle_Draw", 14},    {nullptr, 0},
      {nullptr, 0},             {nullptr, 0},             {"HK_Circle_Script", 16},  {"HK_Circle_Edit", 14},
      HK_UNDEFINED_CLASS(HK_Circle_Control), {nullptr, 0},            {"ZQPUBLIC_Circle", 15}};
  return HK_engine_class_information_for_run_mode(table);
}

// Replaces the whole content, reusing the array. The geometry is computed in double and narrowed
// to float only here.
void circle_set_values(KOF_Float_Array *values, std::initializer_list<double> list) {
  values->set_KOF_length(0);
  for (double v : list) values->KOF_float_array_append_element(static_cast<float>(v));
}

KOG_Float_Point circle_point(double x, double y) { return KOG_Float_Point{static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

// ---- Source ----

HK_Circle_Source *HK_Circle_Source::KOT_init_with_master(ZQ_Root *master_object) {
  circle_source_keys();
  if (!HK_Shape_Source::KOT_init_with_master(master_object)) return nullptr;
  geometry_kind = HK_GEOMETRY_AFFINE;
  arc_closure = HK_ARC_FULL;
  start_angle = 0;
  end_angle = k_circle_two_pi;
  wedge_inset = 0;
  return this;
}

// Deliberately leaves the angles alone: the sweep keeps running from start_angle to end_angle.
void HK_Circle_Source::KOT_reverse_path_direction() {}

KOF_String_List *HK_Circle_Source::get_KOF_key_table() { return circle_source_keys(); }

// The defaults for the angles and the inset equal what KOT_init_with_master sets. Keep the two in
// step, so that a default means the same in an archive and in a fresh source.
void HK_Circle_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_encode_with_coder(coder);
  KOF_String_List *keys = circle_source_keys();
  coder->KOF_encode_unsigned_int_for_key_default(arc_closure, keys->elements[k_circle_arc_closure], 0);
  coder->KOF_encode_double_for_key_default(start_angle, keys->elements[k_circle_start_angle], 0);
  coder->KOF_encode_double_for_key_default(end_angle, keys->elements[k_circle_end_angle], k_circle_two_pi);
  coder->KOF_encode_double_for_key_default(wedge_inset, keys->elements[k_circle_wedge_inset], 0);
}

void HK_Circle_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = circle_source_keys();
  uint32_t status = 0;
  arc_closure = coder->KOF_decode_unsigned_int_for_key_status(arc_closure, keys->elements[k_circle_arc_closure], &status);
  start_angle = coder->KOF_decode_double_for_key_status(start_angle, keys->elements[k_circle_start_angle], &status);
  end_angle = coder->KOF_decode_double_for_key_status(end_angle, keys->elements[k_circle_end_angle], &status);
  wedge_inset = coder->KOF_decode_double_for_key_status(wedge_inset, keys->elements[k_circle_wedge_inset], &status);
}

// ---- Draw ----

HK_Circle_Draw *HK_Circle_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  circle_codes();
  if (!HK_Shape_Draw::KOT_init_with_master(master_object)) return nullptr;
  circle_geometry_mode = HK_CIRCLE_LOCAL;
  arc_closure = HK_ARC_FULL;
  // Created only when absent, so a repeated init keeps the array already owned. The longest list
  // written to it, the wedge, has 11 values, well within the capacity.
  if (!path_values) path_values = (new KOF_Float_Array)->KOF_init_with_capacity(30);
  return this;
}

HK_Circle_Draw::~HK_Circle_Draw() { ZQ_RELEASE(path_values); }

void HK_Circle_Draw::HK_apply_default_frame() {
  HK_Shape_Draw::HK_apply_default_frame();
  circle_geometry_mode = HK_CIRCLE_LOCAL;
}

// The order matters: the closure is copied first because the path builder switches on the draw
// part's own copy, and the view frame is updated once the new path is in place. Without a circle
// source the closure falls back to the full circle.
void HK_Circle_Draw::HK_pull_source_data() {
  HK_Shape_Draw::HK_pull_source_data();
  auto *source = dynamic_cast<HK_Circle_Source *>(shape_source());
  arc_closure = source ? source->arc_closure : HK_ARC_FULL;
  HK_build_circle_path();
  HK_update_view_frame();
}

// Fills path_values and records the centre, radius and final angles that draw_extrusion reads
// later. In outline mode it returns early, since painting then uses add_outline and the old values
// go unused.
void HK_Circle_Draw::HK_build_circle_path() {
  if (circle_geometry_mode == HK_CIRCLE_OUTLINE || !path_values) return;
  auto *source = dynamic_cast<HK_Circle_Source *>(shape_source());
  double r, cx, cy;
  if (circle_geometry_mode == HK_CIRCLE_LOCAL) {
    // Local space: the radius is half the shorter side and the centre is (r, r), whatever the
    // origin of the rectangle. A 100 by 60 shape gives r = 30 and centre (30, 30); draw_transform
    // places it when painting.
    const KOT_Rectangle s = source ? source->shape_rect : KOT_Rectangle{};
    r = std::fmin((s.maximum.x - s.minimum.x) / 2, (s.maximum.y - s.minimum.y) / 2);
    cx = cy = r;
  } else {
    auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
    // Here the circle is centred in the reference bounds, with no transform to follow. Bounds from
    // (10, 20) to (110, 80) give r = 30 and centre (60, 50). Without bounds everything collapses
    // to zero.
    const KOT_Rectangle s = m && m->bounds_part ? m->bounds_part->bounds.reference : KOT_Rectangle{};
    r = std::fmin((s.maximum.x - s.minimum.x) / 2, (s.maximum.y - s.minimum.y) / 2);
    cx = (s.minimum.x + s.maximum.x) / 2;
    cy = (s.minimum.y + s.maximum.y) / 2;
  }
  const double a0 = source ? source->start_angle : 0, a1 = source ? source->end_angle : k_circle_two_pi;
  center_x = cx;
  center_y = cy;
  radius = r;
  switch (arc_closure) {
    case HK_ARC_FULL:
      // A full circle ignores the source's start and end angles.
      arc_start = 0;
      arc_end = k_circle_two_pi;
      circle_set_values(path_values, {cx + r, cy, cx, cy, r, 0, k_circle_two_pi});
      break;
    case HK_ARC_OPEN:
      arc_start = a0;
      arc_end = a1;
      circle_set_values(path_values, {cx + r * std::cos(a0), cy + r * std::sin(a0), cx, cy, r, a0, a1});
      break;
    case HK_ARC_WEDGE: {
      const double g = source ? source->wedge_inset : 0;
      double ax = cx, ay = cy, s0 = a0, s1 = a1;
      // Pulls the wedge in from its straight sides. The tip moves g·√2 along the middle of the
      // sweep and each arc end moves in by atan(g / r). With r = 100, g = 10 and a sweep from 0 to
      // π/2, the tip moves by (10, 10) and the arc runs from about 0.0997 to 1.471.
      if (g > 0) {
        const double a = std::atan(g / r);
        const double mid = (a0 + a1) / 2;
        ax = cx + std::cos(mid) * (g * 1.4142135623730951);
        ay = cy + std::sin(mid) * (g * 1.4142135623730951);
        const double sweep = a1 - a0;
        // A narrow wedge would have its arc ends cross, so each gives up a quarter of the sweep
        // instead and half of it remains. A sweep of 0.1 with a = 0.0997 trims 0.025 at each end.
        const double inset = sweep < 2 * a ? 0.25 * sweep : a;
        s0 = a0 + inset;
        s1 = a1 - inset;
      }
      // The trimmed angles are stored, not the source's, so that the extrusion meets the arc as
      // drawn.
      arc_start = s0;
      arc_end = s1;
      // The tip comes first and again last, with the arc's start point in values 2 and 3;
      // draw_extrusion reads both from those places.
      circle_set_values(path_values,
                        {ax, ay, cx + r * std::cos(s0), cy + r * std::sin(s0), cx, cy, r, s0, s1, ax, ay});
      break;
    }
    default:
      // An unknown closure leaves no values, and add_circle_path adds nothing for it.
      path_values->set_KOF_length(0);
      break;
  }
}

void HK_Circle_Draw::add_circle_path(HK_Drawing_Context *c) {
  if (arc_closure > HK_ARC_OPEN) return;
  c->HK_add_path_elements_points(circle_codes().by_closure[arc_closure], path_values);
}

// Paints the body behind the front face: the shifted far face, the inner sides, the outer band,
// then the edges. The front face is painted afterwards by paint_circle and so covers what it
// overlaps.
void HK_Circle_Draw::draw_extrusion(HK_Drawing_Context *c) {
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  if (!style) return;
  const double ox = style->extrusion_length * std::cos(style->extrusion_angle);
  const double oy = style->extrusion_length * std::sin(style->extrusion_angle);
  if (style->does_draw_extrusion_background) {
    // Moves the far face by the extrusion offset. The shift is taken back further down under the
    // same condition, and must be before the sides are drawn, because their points already include
    // the offset.
    c->HK_concat_transform(KOT_Affine{1, 0, 0, 1, ox, oy});
    style->HK_apply_extrusion_front_fill_attributes_to(c);
    add_circle_path(c);
    c->HK_fill_path();
  }
  const double cx = center_x, cy = center_y, r = radius;
  ZQ_Ref<KOG_Float_Point_Array> near_points((new KOG_Float_Point_Array)->KOF_init_with_capacity(3));
  ZQ_Ref<KOG_Float_Point_Array> far_points((new KOG_Float_Point_Array)->KOF_init_with_capacity(3));
  KOG_Float_Point b[3];
  uint32_t n = 0;
  // Picks the corners that get edges. A full circle has two, its top and bottom, so n = 2 also
  // skips the sides and the band. Wedge and arc have three, in the order tip or centre, arc start,
  // arc end, on which the quads and the band below rely.
  if (arc_closure == HK_ARC_FULL) {
    b[0] = circle_point(cx, cy + r);
    b[1] = circle_point(cx, cy - r);
    n = 2;
  } else if (arc_closure == HK_ARC_WEDGE && path_values->length >= 11) {
    b[0] = KOG_Float_Point{path_values->elements[0], path_values->elements[1]};
    b[1] = KOG_Float_Point{path_values->elements[2], path_values->elements[3]};
    b[2] = circle_point(cx + r * std::cos(arc_end), cy + r * std::sin(arc_end));
    n = 3;
  } else if (arc_closure == HK_ARC_OPEN) {
    b[0] = circle_point(cx, cy);
    b[1] = circle_point(cx + r * std::cos(arc_start), cy + r * std::sin(arc_start));
    b[2] = circle_point(cx + r * std::cos(arc_end), cy + r * std::sin(arc_end));
    n = 3;
  }
  KOG_Float_Point far[3];
  for (uint32_t i = 0; i < n; ++i) far[i] = circle_point(b[i].x + ox, b[i].y + oy);
  // Near and far points pair up by index, each edge joining a corner to its shifted copy.
  near_points->KOG_set_float_points_count(b, n);
  far_points->KOG_set_float_points_count(far, n);
  if (style->does_draw_extrusion_background) c->HK_concat_transform(KOT_Affine{1, 0, 0, 1, -ox, -oy});
  style->HK_apply_extrusion_fill_attributes_to(c);
  if (n == 3) {
    if (style->does_draw_extrusion_inside) {
      // One quad for each straight side, from the tip to the arc end and from the tip to the arc
      // start.
      const KOG_Float_Point quads[2][4] = {{b[0], far[0], far[2], b[2]}, {b[0], far[0], far[1], b[1]}};
      for (const auto &quad : quads) {
        ZQ_Ref<KOG_Float_Point_Array> q((new KOG_Float_Point_Array)->KOF_init_with_capacity(4));
        q->KOG_set_float_points_count(quad, 4);
        c->HK_begin_path();
        c->HK_add_polyline(q.get());
        c->HK_close_path();
        c->HK_fill_path();
      }
    }
    if (style->does_draw_extrusion_outside) {
      ZQ_Ref<KOF_Float_Array> band((new KOF_Float_Array)->KOF_init_with_capacity(16));
      // Sixteen values in the order the band's code list needs. The near arc runs from end to
      // start and the far arc from start to end, so together they go round the strip between them.
      circle_set_values(band.get(), {b[2].x, b[2].y, far[2].x, far[2].y, cx, cy, r, arc_end, arc_start, b[1].x,
                                     b[1].y, cx + ox, cy + oy, r, arc_start, arc_end});
      c->HK_add_path_elements_points(circle_codes().band, band.get());
      c->HK_fill_path();
    }
  }
  if (style->does_draw_extrusion_edge) {
    style->HK_apply_extrusion_stroke_attributes_to(c);
    c->HK_begin_path();
    c->HK_add_segments_between_and(near_points.get(), far_points.get());
    c->HK_close_path();
    c->HK_stroke_path();
  }
}

// Answers true only when the circle was painted here; the caller adds the bounds outline on that
// answer.
bool HK_Circle_Draw::paint_circle(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !m || !does_draw || !attributes) return false;
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw)) return false;
  HK_Graphic_Attributes *p = attributes;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(p);
  const uint32_t fill = p->fill_mode, stroke = p->stroke_mode;
  // Zero means no gradient pass. That covers a missing style, a fill mode of 0, and gradient types
  // 1 and 7, which go through the plain fill instead.
  const uint32_t gradient =
      style && fill != 0 && style->gradient_type != 1 && style->gradient_type != 7 ? style->gradient_type : 0;
  const KOT_Rectangle graphic_rect = m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{};
  // The depth copies are drawn before the circle itself, so they lie beneath it.
  if (style && style->shadow_type != 0) {
    ZQ_Ref<HK_Depth_Effect> effect((new HK_Depth_Effect)->HK_init_with_graphic_master(m));
    effect->HK_draw_depth_copies_in_context_selector(c, ZQ_SEL("HK_draw_in_context:"));
  }
  // These cases use the inherited outline instead of path_values, and leave before the path
  // transform and the extrusion. The outline is added anew for each clip, fill and stroke.
  if (circle_geometry_mode == HK_CIRCLE_OUTLINE || geometry_kind == HK_GEOMETRY_DEGENERATE) {
    if (p->clip_mode != 0) {
      p->HK_apply_clip_attributes_to(c);
      add_outline(c);
      c->HK_clip_to_path();
    }
    if (gradient == 0 && fill != 0) {
      p->HK_apply_fill_attributes_to(c);
      add_outline(c);
      c->HK_fill_path();
    } else if (gradient != 0) {
      style->HK_begin_gradient_fill(c);
      add_outline(c);
      style->HK_end_gradient_fill_in_rect(c, graphic_rect);
    }
    if (stroke != 0) {
      p->HK_apply_stroke_attributes_to(c);
      add_outline(c);
      c->HK_stroke_path();
    }
    return true;
  }
  const bool local = circle_geometry_mode == HK_CIRCLE_LOCAL;
  // Must come before any path is added, the extrusion's included, because local values are
  // relative to the circle's own corner.
  if (local) c->HK_concat_path_transform(draw_transform);
  if (style && style->does_draw_extrusion) draw_extrusion(c);
  if (p->clip_mode != 0) {
    p->HK_apply_clip_attributes_to(c);
    add_circle_path(c);
    c->HK_clip_to_path();
  }
  // The last paint is held back until the undo transform is set at the end. If a plain or gradient
  // fill is all there is, it has been painted by then and this code stays as it is.
  uint32_t final_paint = HK_PAINT_RESET_COUNT;
  if (gradient != 0) {
    if (local) {
      // The transforms have to balance: the inverse cancels the one set above, the gradient calls
      // are given draw_transform and then its inverse, and draw_transform is set again afterwards
      // for the stroke and the final undo.
      c->HK_concat_transform(inverse_draw_transform);
      style->HK_begin_gradient_fill_transform(c, draw_transform);
    } else {
      style->HK_begin_gradient_fill(c);
    }
    add_circle_path(c);
    if (local) {
      style->HK_end_gradient_fill_in_rect_transform(c, graphic_rect, inverse_draw_transform);
      c->HK_concat_path_transform(draw_transform);
    } else {
      style->HK_end_gradient_fill_in_rect(c, graphic_rect);
    }
    if (stroke != 0) {
      p->HK_apply_stroke_attributes_to(c);
      add_circle_path(c);
      final_paint = HK_PAINT_STROKE;
    }
  } else if (fill != 0 && stroke != 0 && c->paint_pass_mode == 2) {
    p->HK_apply_fill_attributes_to(c);
    p->HK_apply_stroke_attributes_to(c);
    add_circle_path(c);
    final_paint = HK_PAINT_FILL_AND_STROKE;
  } else {
    if (fill != 0) {
      p->HK_apply_fill_attributes_to(c);
      add_circle_path(c);
      c->HK_fill_path();
    }
    if (stroke != 0) {
      p->HK_apply_stroke_attributes_to(c);
      add_circle_path(c);
      final_paint = HK_PAINT_STROKE;
    }
  }
  if (local) c->HK_set_path_undo_transform(inverse_draw_transform);
  c->HK_perform_paint_code(final_paint);
  return true;
}

void HK_Circle_Draw::HK_draw_in_context(ZQ_Root *context) {
  // The static_cast holds because paint_circle answers true only after its own dynamic_cast to the
  // same type succeeded.
  if (paint_circle(context) && HK_show_bounds_outlines != 0)
    HK_Bounds_Outline_Overlay::HK_shared_bounds_outline_overlay()->HK_draw_bounds_outline_of_in_context(
        this, static_cast<HK_Drawing_Context *>(context));
}

KOF_String_List *HK_Circle_Draw::get_KOF_key_table() { return circle_draw_keys(); }

void HK_Circle_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_encode_with_coder(coder);
  coder->KOF_encode_unsigned_int_for_key_default(circle_geometry_mode, circle_draw_keys()->elements[0], 1);
}

void HK_Circle_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  circle_geometry_mode =
      coder->KOF_decode_unsigned_int_for_key_status(circle_geometry_mode, circle_draw_keys()->elements[0], &status);
  HK_Shape_Source *source = shape_source();
  // Adjusts the source, not this part: a source without a transform gets a 100 by 100 box and
  // becomes affine, as the modes other than data mode need. In local mode that gives r = 50 and
  // centre (50, 50).
  if (circle_geometry_mode != HK_CIRCLE_DATA && source && source->geometry_kind == HK_GEOMETRY_UNTRANSFORMED) {
    source->shape_rect = KOT_Rectangle{{0, 0}, {100, 100}};
    source->geometry_kind = HK_GEOMETRY_AFFINE;
  }
}

// ---- Edit ----

HK_Circle_Edit *HK_Circle_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Shape_Edit::KOT_init_with_master(master_object)) return nullptr;
  relative_hit_point = anchor = KOT_Point{0, 0};
  return this;
}

HK_Kind_Descriptor *HK_Circle_Edit::HK_kind_descriptor() { return circle_descriptor(0); }

// Draws into the hit-test context and asks whether the point was touched. The flags are cleared
// first, so an early return leaves no stale hit, and is_tracking is off only while drawing.
uint8_t HK_Circle_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  was_hit = hit_flag_one = hit_flag_two = 0;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  KOT_Graphic_Draw *draw = m ? m->draw_part : nullptr;
  if (!context || !draw || !draw->does_draw || !passes_bounds_precheck(context)) return 0;
  const uint8_t tracking = is_tracking;
  is_tracking = 0;
  context->HK_clear_bounds();
  draw->HK_draw_in_context(context);
  const uint8_t hit = context->HK_was_hit() ? 1 : 0;
  is_tracking = tracking;
  was_hit = hit_flag_one = hit_flag_two = hit;
  if (m->bounds_part) {
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    // Kept as a fraction of the graphic bounds, on a miss too: x = 50 in bounds from 0 to 200
    // gives 0.25.
    relative_hit_point = KOT_Point{(context->hit_point.x - g.minimum.x) / (g.maximum.x - g.minimum.x),
                                   (context->hit_point.y - g.minimum.y) / (g.maximum.y - g.minimum.y)};
  }
  return hit;
}

KOT_Point HK_Circle_Edit::KOT_frame_center(ZQ_Root *) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  // The anchor follows the hit point only if the last test was a hit; otherwise the earlier one
  // stays, at first the minimum corner. Anchor (0.25, 0.5) in bounds from (100, 100) to (300, 200)
  // gives (150, 150).
  if (hit_flag_one) anchor = relative_hit_point;
  if (!m || !m->bounds_part) return KOT_Point{0, 0};
  const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
  return KOT_Point{g.minimum.x + anchor.x * (g.maximum.x - g.minimum.x),
                   g.minimum.y + anchor.y * (g.maximum.y - g.minimum.y)};
}

KOF_String_List *HK_Circle_Edit::get_KOF_key_table() { return circle_placeholder_keys(0); }

// ---- Master ----

HK_Class_Information *HK_Circle::HK_class_information() { return circle_record(); }

HK_Circle *HK_Circle::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // Makes sure the class record exists before the base initialiser runs.
  circle_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Circle::get_KOF_key_table() { return circle_placeholder_keys(1); }

// Builds the shared tables ahead of the first circle; phases other than 1 do nothing.
extern "C" void HK_circle_class_setup(int32_t phase) {
  if (phase != 1) return;
  circle_source_keys();
  circle_draw_keys();
  circle_codes();
  circle_descriptor(1);
  // The record is built at first use, in the run mode of that moment.
}

// The second name in each line must be the base class whose methods the class calls above.
ZQ_DEFINE_CLASS(HK_Circle_Source, HK_Shape_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Circle_Draw, HK_Shape_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Circle_Edit, HK_Shape_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Circle, HK_Graphic_Master, {}, {})
