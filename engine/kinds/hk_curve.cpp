/*
 * Draws a line with one optional rounded corner, or a straight diagonal, across a graphic's box,
 * with an optional cap graphic at each end. The source part holds the path mode, orientation and
 * radius; the draw part copies them in HK_pull_source_data, picks the points, rebuilds the path
 * values, places the caps and then widens the bounds. Drawing reads only those prepared values, so
 * a changed source shows after the next pull. The edit part passes highlight and emphasis on to
 * the caps, which the draw part owns.
 */
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_depth_effect.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_attachment.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Indices into the table of curve_draw_keys. The order here and the order of the names there must
// stay the same, or coding would read one value under another's key.
enum Curve_Draw_Key : uint32_t {
  k_curve_start_cap_position,
  k_curve_end_cap_position,
  k_curve_start_cap_angle,
  k_curve_end_cap_angle,
  k_curve_start_cap,
  k_curve_end_cap,
};

// The coding methods take these keys by position, 0 to 3, so a new key belongs at the end of the
// list.
KOF_String_List *curve_source_keys() {
  return hk_kinds::kept([] {
    return hk_kinds::make_key_table({"curve_path_mode", "curve_orientation_type", "curve_corner_radius",
                                     "curve_corner_radius_is_normalized"});
  });
}

KOF_String_List *curve_draw_keys() {
  return hk_kinds::kept([] {
    return hk_kinds::make_key_table({"curve_start_cap_position", "curve_end_cap_position", "curve_start_cap_angle",
                                     "curve_end_cap_angle", "curve_start_cap", "curve_end_cap"});
  });
}

// Both placeholder tables are built together and `which` only picks one: 0 serves the edit part, 1
// the master.
KOF_String_List *curve_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<2>(); })[which];
}

// The two code lists: move, line, arc to (4 or 5), line.
KOF_Unsigned_Array *curve_codes(uint32_t arc_code) {
  // The lists are built once, even with several threads asking, and live as long as the program.
  // List 0 holds 1, 2, 4, 2 and list 1 holds 1, 2, 5, 2. Draw parts share them, so nobody may
  // change or release a list.
  static std::once_flag once;
  static KOF_Unsigned_Array *lists[2] = {};
  std::call_once(once, [] {
    for (uint32_t i = 0; i < 2; ++i) {
      lists[i] = (new KOF_Unsigned_Array)->KOF_init_with_capacity(4);
      for (uint32_t code : {1u, 2u, 4u + i, 2u}) lists[i]->KOF_unsigned_array_append_element(code);
    }
  });
  // Any code other than 5 gets the list with 4.
  return lists[arc_code == 5 ? 1 : 0];
}

// Class setup passes 1 for `finish`, HK_kind_descriptor passes 0.
HK_Kind_Descriptor *curve_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Curve_Edit", finish); });
}

HK_Class_Information *curve_record() {
  // A slot's position decides its role, so empty slots must stay in place. The number beside each
  // name is its length in characters, as with 8 for "HK_Curve", and has to change with the name.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Curve", 8},         {"HK_Curve_Source", 15}, {"HK_Curve_Draw", 13},
      {nullptr, 0},            {nullptr, 0},            {nullptr, 0},
      {"HK_Curve_Script", 15}, {"HK_Curve_Edit", 13},   HK_UNDEFINED_CLASS(HK_Curve_Control),
      {nullptr, 0},            {"ZQPUBLIC_Curve", 14}};
  return HK_engine_class_information_for_run_mode(table);
}

// Start, corner and end of an orientation (1 to 4) on a box given by its
// low and high corners; diagonals (5, 6) give start and end in [0] and [2].
bool curve_corner_points(uint32_t orientation, KOT_Point lo, KOT_Point hi, KOT_Point out[3]) {
  // With lo (0, 0) and hi (100, 40), orientation 1 gives (0, 0), (0, 40), (100, 40) and
  // orientation 2 gives (0, 0), (100, 0), (100, 40). Types 3 and 4 start at (0, 40) and end at
  // (100, 0).
  switch (orientation) {
    case 1: out[0] = lo; out[1] = {lo.x, hi.y}; out[2] = hi; return true;
    case 2: out[0] = lo; out[1] = {hi.x, lo.y}; out[2] = hi; return true;
    case 3: out[0] = {lo.x, hi.y}; out[1] = lo; out[2] = {hi.x, lo.y}; return true;
    case 4: out[0] = {lo.x, hi.y}; out[1] = hi; out[2] = {hi.x, lo.y}; return true;
    // Nothing is written to `out` here, so the caller has to stop on false.
    default: return false;
  }
}

KOT_Point curve_point(const KOG_Float_Point &p) { return KOT_Point{p.x, p.y}; }

}  // namespace

// ---- Source ----

HK_Curve_Source *HK_Curve_Source::KOT_init_with_master(ZQ_Root *master_object) {
  curve_source_keys();
  if (!HK_Shape_Source::KOT_init_with_master(master_object)) return nullptr;
  path_mode = HK_CURVE_STRAIGHT;
  orientation_type = HK_CURVE_UP_THEN_ALONG_HIGH_Y;
  corner_radius = 0;
  corner_radius_is_normalized = 0;
  return this;
}

KOF_String_List *HK_Curve_Source::get_KOF_key_table() { return curve_source_keys(); }

void HK_Curve_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_encode_with_coder(coder);
  KOF_String_List *keys = curve_source_keys();
  // The last argument is the default the value is written against: 0 for the mode, 1 for the
  // orientation, 0 for the radius.
  coder->KOF_encode_unsigned_int_for_key_default(path_mode, keys->elements[0], 0);
  coder->KOF_encode_unsigned_int_for_key_default(orientation_type, keys->elements[1], 1);
  coder->KOF_encode_double_for_key_default(corner_radius, keys->elements[2], 0);
  // Written against YES: a new curve's NO is always written.
  coder->KOF_encode_bool_for_key_default(corner_radius_is_normalized, keys->elements[3], 1);
}

void HK_Curve_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = curve_source_keys();
  uint32_t s = 0;
  // Each member's present value goes in with its key, and the status in `s` is not looked at, so a
  // key that cannot be read is not reported.
  path_mode = coder->KOF_decode_unsigned_int_for_key_status(path_mode, keys->elements[0], &s);
  orientation_type = coder->KOF_decode_unsigned_int_for_key_status(orientation_type, keys->elements[1], &s);
  corner_radius = coder->KOF_decode_double_for_key_status(corner_radius, keys->elements[2], &s);
  corner_radius_is_normalized =
      coder->KOF_decode_bool_for_key_status(corner_radius_is_normalized, keys->elements[3], &s);
}

// ---- Draw ----

HK_Curve_Draw *HK_Curve_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  curve_draw_keys();
  curve_codes(4);
  if (!HK_Shape_Draw::KOT_init_with_master(master_object)) return nullptr;
  path_mode = HK_CURVE_STRAIGHT;
  start_cap_position = end_cap_position = KOT_Point{0, 0};
  start_cap_angle = end_cap_angle = 0;
  view_point_offset = 0;
  // The arrays are made only when absent, so a repeated init does not leak the earlier ones.
  if (!view_points) view_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(3);
  if (!path_values) {
    path_values = (new KOF_Float_Array)->KOF_init_with_capacity(HK_CURVE_PATH_VALUES);
    // Filled with zeros so that the array has its full length before the first path is built.
    for (uint32_t i = 0; i < HK_CURVE_PATH_VALUES; ++i) path_values->KOF_float_array_append_element(0);
  }
  // Null means that no rounded path exists yet; HK_draw_in_context then leaves out the line in the
  // rounded modes.
  element_codes = nullptr;
  return this;
}

// element_codes is not released, because it points to one of the shared lists of curve_codes.
HK_Curve_Draw::~HK_Curve_Draw() {
  ZQ_RELEASE(start_cap);
  ZQ_RELEASE(end_cap);
  ZQ_RELEASE(view_points);
  ZQ_RELEASE(path_values);
}

// Takes over the caller's reference, since nothing is retained here; a caller that wants to keep
// its own must retain the cap first. Null removes the cap, and passing the present cap changes
// nothing.
void HK_Curve_Draw::set_HK_start_cap(KOT_Graphic_Master *cap) {
  if (cap == start_cap) return;
  ZQ_RELEASE(start_cap);
  start_cap = cap;
}

void HK_Curve_Draw::set_HK_end_cap(KOT_Graphic_Master *cap) {
  if (cap == end_cap) return;
  ZQ_RELEASE(end_cap);
  end_cap = cap;
}

// Looked up afresh on each call. The answer is null when the master is no graphic or its source
// part is of another class, so callers must check it.
HK_Curve_Source *HK_Curve_Draw::curve_source() const {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<HK_Curve_Source *>(m->source_part) : nullptr;
}

// Moves a cap to the end `to`, turned along the direction from `from`. `position` and `angle` are
// read as the last placement and then overwritten with the new one, so they must belong to this
// cap and must not be changed elsewhere.
void HK_Curve_Draw::place_cap(KOT_Graphic_Master *cap, KOT_Point from, KOT_Point to, KOT_Point *position,
                              double *angle) {
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  adapter->HK_bind_to_graphic(cap);
  // The angle is in radians: from (0, 0) to (0, 10) gives pi/2. Two equal points give 0.
  const double a = std::atan2(to.y - from.y, to.x - from.x);
  // Undo the last placement first, so rotations never pile up.
  adapter->HK_adapter_rotate_about_by(*position, -*angle);
  // Centring comes before the turn, so that the cap rotates about its new centre and stays on the
  // end point.
  adapter->HK_adapter_center_frame_on(to);
  adapter->HK_adapter_rotate_about_by(to, a);
  *angle = a;
  *position = to;
  auto *cap_draw = dynamic_cast<HK_Graphic_Draw *>(cap->draw_part);
  auto *style = cap_draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(cap_draw->attributes) : nullptr;
  // The cap's gradient takes the same angle, so it follows the cap's direction.
  if (style && style->attributes_type == 2) style->gradient_angle = a;
  adapter->HK_adapter_pull_graphic();
}

// The steps build on each other: path_mode and view_points must be set before the path is built,
// the caps need the new end points, and the bounds need the placed caps.
void HK_Curve_Draw::HK_pull_source_data() {
  HK_Shape_Draw::HK_pull_source_data();
  HK_Curve_Source *source = curve_source();
  if (!source || !outline_points || outline_points->get_KOF_length() < 4) return;
  path_mode = source->path_mode;
  const KOG_Float_Point *o = outline_points->get_KOG_float_point_storage();
  // Outline corners: (lo, lo), (hi, lo), (hi, hi), (lo, hi) of the box, in view.
  const KOT_Point ll = curve_point(o[0]), hl = curve_point(o[1]), hh = curve_point(o[2]), lh = curve_point(o[3]);
  const uint32_t t = source->orientation_type;
  // One row per orientation, as start, corner, end. The diagonals 5 and 6 have a null corner,
  // which the copy loop skips, so they give two points instead of three.
  const KOT_Point *picks[6][3] = {{&ll, &lh, &hh}, {&ll, &hl, &hh}, {&lh, &ll, &hl},
                                  {&lh, &hh, &hl}, {&ll, nullptr, &hh}, {&lh, nullptr, &hl}};
  // An orientation outside 1 to 6 leaves the earlier view points standing.
  if (t >= 1 && t <= 6) {
    const KOT_Point *const *row = picks[t - 1];
    KOG_Float_Point points[3];
    uint32_t n = 0;
    for (int i = 0; i < 3; ++i)
      if (row[i]) points[n++] = KOG_Float_Point{static_cast<float>(row[i]->x), static_cast<float>(row[i]->y)};
    view_points->KOG_set_float_points_count(points, n);
    if (t <= 4) HK_build_circle_path();
  }
  const uint32_t n = view_points->get_KOF_length();
  if (n >= 2 && (start_cap || end_cap)) {
    const KOG_Float_Point *v = view_points->get_KOG_float_point_storage();
    const KOT_Point first = curve_point(v[0]), last = curve_point(v[n - 1]);
    // Each cap points away from its neighbouring point. With three points both neighbours are the
    // corner; with two, each end is the other's neighbour, so the caps face opposite ways.
    const KOT_Point start_neighbour = curve_point(v[1]), end_neighbour = curve_point(v[n - 2]);
    if (start_cap) place_cap(start_cap, start_neighbour, first, &start_cap_position, &start_cap_angle);
    if (end_cap) place_cap(end_cap, end_neighbour, last, &end_cap_position, &end_cap_angle);
  }
  HK_update_view_frame();
}

// Rebuilds path_values and element_codes for the rounded modes. HK_CURVE_ROUNDED_SHAPE works in
// the coordinates of the source's shape_rect, the other mode in view coordinates, and drawing has
// to match. Every early return leaves the earlier path in place.
void HK_Curve_Draw::HK_build_circle_path() {
  HK_Curve_Source *source = curve_source();
  if (!source || path_mode == HK_CURVE_STRAIGHT || !path_values) return;
  const uint32_t t = source->orientation_type;
  double r = source->corner_radius;
  KOT_Point p[3];
  if (path_mode == HK_CURVE_ROUNDED_SHAPE) {
    const KOT_Rectangle &b = source->shape_rect;
    if (!curve_corner_points(t, b.minimum, b.maximum, p)) return;
    // A normalized radius is a share of half the shorter side: 0.5 on a box of 100 by 40 gives 0.5
    // * 40 * 0.5 = 10.
    if (source->corner_radius_is_normalized)
      r *= std::min(b.maximum.x - b.minimum.x, b.maximum.y - b.minimum.y) * 0.5;
  } else {
    if (t < 1 || t > 4 || view_points->get_KOF_length() < 3) return;
    const KOG_Float_Point *v = view_points->get_KOG_float_point_storage();
    for (int i = 0; i < 3; ++i) p[i] = curve_point(v[i]);
    if (source->corner_radius_is_normalized) {
      // In view space the lengths of the two legs stand in for the box sides, measured as
      // distances because the view may have scaled or turned them.
      const double a = std::hypot(p[0].x - p[1].x, p[0].y - p[1].y);
      const double b = std::hypot(p[2].x - p[1].x, p[2].y - p[1].y);
      r *= std::min(a, b) * 0.5;
    }
  }
  const KOT_Point c = p[1];
  KOT_Point leg{}, arc{};
  // `leg` is where the first line stops, r before the corner; `arc` is where the second begins, r
  // after it. For orientation 1 on (0, 0) to (100, 40) with r = 10, leg is (0, 30), the corner (0,
  // 40) and arc (10, 40).
  switch (t) {
    case 1: leg = {c.x, c.y - r}; arc = {c.x + r, c.y}; break;
    case 2: leg = {c.x - r, c.y}; arc = {c.x, c.y + r}; break;
    case 3: leg = {c.x, c.y + r}; arc = {c.x + r, c.y}; break;
    default: leg = {c.x - r, c.y}; arc = {c.x, c.y - r}; break;
  }
  // The order follows the element codes: two values for the move, two for the line, five for the
  // arc (corner, arc end, radius) and two for the last line, 11 in all.
  const double values[HK_CURVE_PATH_VALUES] = {p[0].x, p[0].y, leg.x, leg.y, c.x, c.y, arc.x, arc.y, r, p[2].x, p[2].y};
  path_values->set_KOF_length(0);
  for (double v : values) path_values->KOF_float_array_append_element(static_cast<float>(v));
  // Orientations 1 and 4 bend one way and 2 and 3 the other, so they need different arc codes.
  element_codes = curve_codes(t == 1 || t == 4 ? 4 : 5);
}

// The caps reach past the curve's own box, so the graphic, indicator and hit bounds must all take
// them in.
void HK_Curve_Draw::HK_update_view_frame() {
  HK_Shape_Draw::HK_update_view_frame();
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!m || !m->bounds_part) return;
  KOT_Bounds_Record &bounds = m->bounds_part->bounds;
  // Grows `r` to the union of both rectangles and never shrinks it: x from 0 to 100 widened by 95
  // to 108 becomes 0 to 108.
  auto widen = [](KOT_Rectangle &r, const KOT_Rectangle &by) {
    r.minimum.x = std::min(r.minimum.x, by.minimum.x);
    r.minimum.y = std::min(r.minimum.y, by.minimum.y);
    r.maximum.x = std::max(r.maximum.x, by.maximum.x);
    r.maximum.y = std::max(r.maximum.y, by.maximum.y);
  };
  for (KOT_Graphic_Master *cap : {start_cap, end_cap}) {
    if (!cap || !cap->bounds_part) continue;
    // The cap's own frame is brought up to date first, because its graphic bounds are read right
    // after.
    if (auto *cap_draw = dynamic_cast<HK_Graphic_Draw *>(cap->draw_part)) cap_draw->HK_update_view_frame();
    const KOT_Rectangle g = cap->bounds_part->bounds.graphic;
    widen(bounds.graphic, g);
    widen(bounds.indicator, g);
    widen(bounds.hit, g);
  }
}

void HK_Curve_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !m || !attributes || !does_draw) return;
  // On screen a cached image stands in first; only without one does an
  // edit part that draws through itself take the drawing.
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw)) return;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  if (style && style->attributes_type == 2 && style->shadow_type != 0) {
    ZQ_Ref<HK_Depth_Effect> effect((new HK_Depth_Effect)->HK_init_with_graphic_master(m));
    effect->HK_draw_depth_effect_in_selector(c, ZQ_SEL("HK_draw_in_context:"));
  }
  if (path_mode == HK_CURVE_STRAIGHT) {
    // With stroke mode 0 the line is left out, but the caps below are still drawn.
    if (attributes->stroke_mode != 0) {
      attributes->HK_apply_stroke_attributes_to(c);
      c->HK_begin_path();
      c->HK_add_polyline(view_points);
      c->HK_stroke_path();
    }
  } else if (element_codes) {
    // Only this mode keeps its path in shape coordinates, so only it needs the draw transform; the
    // other rounded path is already in view space.
    const bool local = path_mode == HK_CURVE_ROUNDED_SHAPE;
    if (local) c->HK_concat_transform(draw_transform);
    if (attributes->stroke_mode != 0) {
      attributes->HK_apply_stroke_attributes_to(c);
      c->HK_begin_path();
      c->HK_add_path_elements_points(element_codes, path_values);
      // Back to view space before stroking: the line width is not scaled.
      if (local) c->HK_concat_transform(inverse_draw_transform);
      c->HK_stroke_path();
    } else if (local) {
      // Without a stroke the transform still has to be undone, or the caps would be drawn through
      // it.
      c->HK_concat_transform(inverse_draw_transform);
    }
  }
  // The caps come last, so they lie over the ends of the line.
  for (KOT_Graphic_Master *cap : {start_cap, end_cap})
    if (cap && cap->draw_part) cap->draw_part->HK_draw_in_context(c);
}

KOF_String_List *HK_Curve_Draw::get_KOF_key_table() { return curve_draw_keys(); }

void HK_Curve_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_encode_with_coder(coder);
  // Points need the dictionary coder; with any other coder only the base's values are written.
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String_List *keys = curve_draw_keys();
  // Position and angle are stored along with the caps because place_cap needs them to undo the
  // last rotation after loading.
  c->KOT_encode_point_for_key(&start_cap_position, keys->elements[k_curve_start_cap_position]);
  c->KOT_encode_point_for_key(&end_cap_position, keys->elements[k_curve_end_cap_position]);
  c->KOF_encode_double_for_key_default(start_cap_angle, keys->elements[k_curve_start_cap_angle], 0);
  c->KOF_encode_double_for_key_default(end_cap_angle, keys->elements[k_curve_end_cap_angle], 0);
  // A missing cap writes no key.
  if (start_cap) c->KOF_encode_object_for_key(start_cap, keys->elements[k_curve_start_cap]);
  if (end_cap) c->KOF_encode_object_for_key(end_cap, keys->elements[k_curve_end_cap]);
}

void HK_Curve_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String_List *keys = curve_draw_keys();
  uint32_t s = 0;
  c->KOT_decode_point_for_key_status(&start_cap_position, keys->elements[k_curve_start_cap_position], &s);
  c->KOT_decode_point_for_key_status(&end_cap_position, keys->elements[k_curve_end_cap_position], &s);
  start_cap_angle = c->KOF_decode_double_for_key_status(start_cap_angle, keys->elements[k_curve_start_cap_angle], &s);
  end_cap_angle = c->KOF_decode_double_for_key_status(end_cap_angle, keys->elements[k_curve_end_cap_angle], &s);
  // The caps are read below a coder without an owner; a graphic
  // attachment carrying the curve's widget stands in the coder meanwhile,
  // so that each cap decodes into the view the curve is shown in.
  KOT_Dictionary_Coder *nested = c->KOF_prepare_nested_coder_for(nullptr);
  ZQ_Ref<KOT_Graphic_Attachment> attachment((new KOT_Graphic_Attachment)->KOF_init());
  auto *curve = dynamic_cast<KOT_Graphic_Master *>(master);
  attachment->set_KOT_page_widget(curve ? curve->widget : nullptr);
  // The coder's own context is kept and put back once both caps are read, before the attachment is
  // let go at the end of this method; otherwise the coder would be left with the temporary one.
  ZQ_Root *saved_context = nested->get_KOT_context();
  nested->set_KOT_context(attachment.get());
  // A cap is a graphic or nothing: anything else decoded is dropped.
  auto decode_cap = [&](uint32_t key) -> KOT_Graphic_Master * {
    ZQ_Root *decoded = c->KOF_decode_object_for_key_status(nullptr, keys->elements[key], &s);
    auto *cap = dynamic_cast<KOT_Graphic_Master *>(decoded);
    if (decoded && !cap) decoded->KOF_release();
    return cap;
  };
  KOT_Graphic_Master *start = decode_cap(k_curve_start_cap);
  KOT_Graphic_Master *end = decode_cap(k_curve_end_cap);
  nested->set_KOT_context(saved_context);
  // The setters take over the decoded references. A cap that was not decoded arrives as null and
  // clears the one held before.
  set_HK_start_cap(start);
  set_HK_end_cap(end);
}

// ---- Edit ----

HK_Kind_Descriptor *HK_Curve_Edit::HK_kind_descriptor() { return curve_descriptor(0); }

// With the highlight style off, neither the base nor the caps are told and the answer is 0.
// Otherwise the answer is 1 if either cap answers 1, and the base's answer if not.
uint8_t HK_Curve_Edit::HK_set_highlight(uint32_t mode) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  const uint8_t base = HK_Shape_Edit::HK_set_highlight(mode);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Curve_Draw *>(m->draw_part) : nullptr;
  uint8_t any = 0;
  // The loop does not stop at the first 1, so both caps get the mode.
  for (KOT_Graphic_Master *cap : {draw ? draw->start_cap : nullptr, draw ? draw->end_cap : nullptr})
    if (cap && cap->edit_part && cap->edit_part->HK_set_highlight(mode) == 1) any = 1;
  return any ? 1 : base;
}

// Passes the mode to the base and both caps as HK_set_highlight does, but without asking the
// highlight style first.
uint8_t HK_Curve_Edit::HK_set_emphasis(uint32_t mode) {
  const uint8_t base = HK_Shape_Edit::HK_set_emphasis(mode);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Curve_Draw *>(m->draw_part) : nullptr;
  uint8_t any = 0;
  for (KOT_Graphic_Master *cap : {draw ? draw->start_cap : nullptr, draw ? draw->end_cap : nullptr})
    if (cap && cap->edit_part && cap->edit_part->HK_set_emphasis(mode) == 1) any = 1;
  return any ? 1 : base;
}

uint8_t HK_Curve_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Calls HK_Graphic_Edit directly, passing over the nearer base HK_Shape_Edit, so that painting
  // alone decides once this test is passed.
  if (!HK_Graphic_Edit::KOT_hit_test(context)) return 0;  // the pre-check
  return HK_hit_test_by_painting(this, context);
}

KOF_String_List *HK_Curve_Edit::get_KOF_key_table() { return curve_placeholder_keys(0); }

// ---- Master ----

HK_Class_Information *HK_Curve::HK_class_information() { return curve_record(); }

HK_Curve *HK_Curve::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  curve_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Curve::get_KOF_key_table() { return curve_placeholder_keys(1); }

// Acts in phase 1 only and builds the shared tables ahead of their first use. The inits of the
// source and draw parts ask for their tables again, so they do not depend on this call.
extern "C" void HK_curve_class_setup(int32_t phase) {
  if (phase != 1) return;
  curve_source_keys();
  curve_draw_keys();
  curve_placeholder_keys(0);
  curve_codes(4);
  curve_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Curve_Source, HK_Shape_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Curve_Draw, HK_Shape_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Curve_Edit, HK_Shape_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Curve, HK_Graphic_Master, {}, {})
