// What the projecting cairo context and the projecting SVG page writer do
// alike, over their like-named fields (projection, the three work arrays,
// text mode): the reset to the defaults, the retaining work-array setters,
// the projection of a point or a point array, the copy of another
// context's projection, the culling of rectangles and graphics, and the
// independent segment pairs. Each function takes the context and, where it
// goes on to the context's base, the base's operation.
#pragma once

#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "depthgraphs/mapping/rp_plane_projection.h"
#include "engine/render/hk_drawing_context.h"

#include <cmath>

namespace rp_projecting {

inline constexpr uint32_t k_work_capacity = 1024;

inline bool finite(KOG_Float_Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

inline KOG_Float_Point project(const RP_Projection_Values &v, KOG_Float_Point p) {
  const KOG_Point q = RP_project_plane_point(v, KOG_Point{p.x, p.y});
  return KOG_Float_Point{static_cast<float>(q.x), static_cast<float>(q.y)};
}

// The default projection, empty work arrays (made on the first reset), text
// mode 0; graphics drop their cached page images instead of keeping them.
template <class Context>
void reset(Context *c) {
  c->projection = RP_default_projection_values();
  if (!c->source_points) c->source_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(k_work_capacity);
  if (!c->projected_points) c->projected_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(k_work_capacity);
  if (!c->projected_segments)
    c->projected_segments = (new KOG_Float_Bezier_Segment_Array)->KOF_init_with_capacity(k_work_capacity);
  c->source_points->KOF_resize_to_length(0);
  c->projected_points->KOF_resize_to_length(0);
  c->projected_segments->KOF_resize_to_length(0);
  c->text_mode = 0;
  c->builds_image_caches = 0;
}

template <class Context>
void release_work_arrays(Context *c) {
  ZQ_RELEASE(c->source_points);
  ZQ_RELEASE(c->projected_points);
  ZQ_RELEASE(c->projected_segments);
}

// A work-array setter: the new array retained, the old one released.
template <class Array>
void replace_retained(Array *&field, Array *value) {
  if (value == field) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(field);
  field = value;
}

// The points projected into the work array, which is answered (nil
// without arrays or when the work array could not take them all).
inline KOG_Float_Point_Array *projected(const RP_Projection_Values &v, KOG_Float_Point_Array *points,
                                        KOG_Float_Point_Array *work) {
  if (!points || !work) return nullptr;
  RP_project_plane_point_array(v, points, work);
  return work->count == points->count ? work : nullptr;
}

// The drawing settings of the other context, then (from a projecting one
// of the same class) its projection values and text mode.
template <class Context>
void copy_settings(Context *c, HK_Drawing_Context *other) {
  if (!other) return;
  c->HK_copy_settings_from(other);
  auto *projecting = dynamic_cast<Context *>(other);
  if (!projecting) return;
  c->projection = projecting->projection;
  c->text_mode = projecting->text_mode;
}

// Culling off: yes without projecting. Otherwise whether the bounds of the
// rectangle's projected corners meet the visible bounds (touching counts);
// no corner finite: no.
template <class Context>
bool rect_is_visible(const Context *c, KOT_Float_Box rect) {
  if (c->culling != 1) return true;
  const RP_Projection_Values &v = c->projection;
  const KOG_Float_Point corners[4] = {
      project(v, {rect.minimum.x, rect.minimum.y}), project(v, {rect.maximum.x, rect.minimum.y}),
      project(v, {rect.maximum.x, rect.maximum.y}), project(v, {rect.minimum.x, rect.maximum.y})};
  KOT_Float_Box b;
  if (!RP_finite_bounds(corners, 4, &b)) return false;
  const KOT_Float_Box &s = c->bounds;
  return std::fmax(s.minimum.x, b.minimum.x) <= std::fmin(s.maximum.x, b.maximum.x) &&
         std::fmax(s.minimum.y, b.minimum.y) <= std::fmin(s.maximum.y, b.maximum.y);
}

// Culling off, or a graphic without a rectangle: visible; otherwise its
// rectangle's culling.
template <class Context>
uint8_t graphic_is_visible(Context *c, ZQ_Root *graphic) {
  if (c->culling != 1) return 1;
  KOT_Float_Box box;
  if (!c->KOT_graphic_rect_of(graphic, &box)) return 1;
  return c->KOT_rect_is_visible(box);
}

// Consecutive pairs as independent segments: projected, the pairs with a
// non-finite end left out, the rest to `add_pairs` (the base's culled
// pairs, each pair its own segment: the base's segment pairs join
// consecutive points of an x-ordered run instead).
template <class Context, class AddPairs>
void add_segment_pairs_culled(Context *c, KOG_Float_Point_Array *points, AddPairs add_pairs) {
  KOG_Float_Point_Array *p = projected(c->projection, points, c->source_points);
  if (!p) return;
  uint32_t kept = 0;
  for (uint32_t i = 0; i + 1 < p->count; i += 2) {
    if (!finite(p->elements[i]) || !finite(p->elements[i + 1])) continue;
    p->elements[kept++] = p->elements[i];
    p->elements[kept++] = p->elements[i + 1];
  }
  p->KOF_resize_to_length(kept);
  add_pairs(p);
}

// The nodes projected into the segment work array, which is answered (nil
// when they could not all be projected).
template <class Context>
KOG_Float_Bezier_Segment_Array *projected_nodes(Context *c, KOG_Float_Bezier_Segment_Array *nodes) {
  if (!nodes || !c->projected_segments) return nullptr;
  RP_project_plane_segment_array(c->projection, nodes, c->projected_segments);
  return c->projected_segments->count == nodes->count ? c->projected_segments : nullptr;
}

}  // namespace rp_projecting
