/*
 * Projects flat content, taken as the z = 0 plane of the model, with a plain set of projection
 * values instead of a mapping object. Points, curve segments and bounds all go through
 * RP_project_plane_point, which uses the rotation and projection functions of the perspective
 * mapping, so both give the same picture for the same values. The text functions project a few
 * points and fit a flat affine map to them. Since the stored transform is what gets applied, new
 * angles or a new centre require it to be recomputed first.
 */
#include "depthgraphs/mapping/rp_plane_projection.h"

#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/render/hk_angular_mapping.h"

#include <cmath>

RP_Projection_Values RP_default_projection_values() {
  RP_Projection_Values v;
  v.rotation_center = v.reference_point = KOG_Point3D{0, 0, 0};
  v.angles = KOG_Angles3D{45 * HK_DEGREE_FACTOR, 45 * HK_DEGREE_FACTOR, 0};
  // Depends on the centre and angles assigned above, and the inverse depends on this matrix. The
  // default angles here are 45 and 45 degrees, not the 30 and 25 of the mapping class.
  v.transform = RP_rotation_transform(v.rotation_center, v.angles);
  v.inverse_transform = RP_invert_affine3d(v.transform);
  v.eye_point = KOG_Point3D{2000, 0, 0};
  v.projection_distance = RP_DEFAULT_PROJECTION_DISTANCE;
  return v;
}

KOG_Point RP_project_plane_point(const RP_Projection_Values &v, KOG_Point p) {
  return RP_project_model_point(RP_apply_affine3d(v.transform, KOG_Point3D{p.x, p.y, 0}), v.eye_point,
                                v.projection_distance);
}

namespace {
// The calculation runs in double and is narrowed once at the end, so rounding does not build up
// between rotation and projection.
KOG_Float_Point project_float(const RP_Projection_Values &v, KOG_Float_Point p) {
  const KOG_Point q = RP_project_plane_point(v, KOG_Point{p.x, p.y});
  return KOG_Float_Point{static_cast<float>(q.x), static_cast<float>(q.y)};
}
}  // namespace

void RP_project_plane_point_array(const RP_Projection_Values &v, KOG_Float_Point_Array *source,
                                  KOG_Float_Point_Array *output) {
  if (!output) return;
  const uint32_t n = source ? source->count : 0;
  // Source and output may be the same array. It then already has the right length, and each
  // element is read before it is overwritten.
  if (source != output) {
    output->KOF_resize_to_length(n);
    if (output->count != n) return;
  }
  for (uint32_t i = 0; i < n; ++i) output->elements[i] = project_float(v, source->elements[i]);
}

void RP_project_plane_segment_array(const RP_Projection_Values &v, KOG_Float_Bezier_Segment_Array *source,
                                    KOG_Float_Bezier_Segment_Array *output) {
  if (!output) return;
  const uint32_t n = source ? source->count : 0;
  if (source != output) {
    output->KOF_resize_to_length(n);
    if (output->count != n) return;
  }
  for (uint32_t i = 0; i < n; ++i) {
    // The copy keeps all three points intact while the element is replaced, which matters when
    // source and output are the same. Projecting the control points is exact for the parallel
    // case; under central projection a curve with varying depth is approximated.
    const KOG_Float_Bezier_Segment s = source->elements[i];
    output->elements[i] =
        KOG_Float_Bezier_Segment{project_float(v, s.first), project_float(v, s.second), project_float(v, s.third)};
  }
}

// The first finite point seeds the box, because starting from zero would pull the origin into the
// bounds. For (5, 5), (NaN, 1) and (7, 3) the result is (5, 3) to (7, 5). Without a finite point
// it returns false and leaves the caller's box as it was.
bool RP_finite_bounds(const KOG_Float_Point *points, uint32_t count, KOT_Float_Box *box) {
  bool any = false;
  KOT_Float_Box b = {{0, 0}, {0, 0}};
  for (uint32_t i = 0; i < count; ++i) {
    const KOG_Float_Point p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!any) {
      b = KOT_Float_Box{{p.x, p.y}, {p.x, p.y}};
      any = true;
      continue;
    }
    b.minimum.x = std::fmin(b.minimum.x, p.x);
    b.minimum.y = std::fmin(b.minimum.y, p.y);
    b.maximum.x = std::fmax(b.maximum.x, p.x);
    b.maximum.y = std::fmax(b.maximum.y, p.y);
  }
  if (any && box) *box = b;
  return any;
}

KOT_Float_Box RP_projected_bounds_of_box(const RP_Projection_Values &v, KOT_Float_Box box) {
  const KOG_Float_Point corners[4] = {project_float(v, {box.minimum.x, box.minimum.y}),
                                      project_float(v, {box.maximum.x, box.minimum.y}),
                                      project_float(v, {box.maximum.x, box.maximum.y}),
                                      project_float(v, {box.minimum.x, box.maximum.y})};
  KOT_Float_Box bounds = {{0, 0}, {0, 0}};
  // The return value can be ignored because bounds already holds the zero box that stands for no
  // finite corner.
  RP_finite_bounds(corners, 4, &bounds);
  return bounds;
}

// Fits an affine map to three projected corners: from o to x runs the frame's width, from x to y
// its height. Fewer than three corners give the identity axes at the given position. The frame
// supplies just its extents, which are divisors and must not be zero.
RP_Text_Placement RP_place_text(const RP_Projection_Values &v, const KOG_Float_Point *corners, uint32_t count,
                                KOG_Rect frame, KOG_Point position, uint32_t text_mode) {
  RP_Text_Placement t = {{1, 0}, {0, 1}, {position.x, position.y}};
  if (!corners || count < 3) return t;
  auto lift = [&](uint32_t i) { return RP_project_plane_point(v, KOG_Point{corners[i].x, corners[i].y}); };
  const KOG_Point s0 = lift(0), s1 = lift(1), s2 = lift(2);
  KOG_Point o = s0, x = s1, y = s2;
  // Cross product of the two edges from corner 0; its sign tells which way round the projected
  // corners run.
  const double turn = (s1.x - s0.x) * (s2.y - s0.y) - (s2.x - s0.x) * (s1.y - s0.y);
  // Starting from corner 1 and walking to 0 and 3 reverses the width direction, so the text is not
  // mirrored. With corners (20, 0), (0, 0), (0, 10), (20, 10), turn is -200; a 10 by 5 frame then
  // gets a = (2, 0) and c = (0, 2) instead of a = (-2, 0).
  if (text_mode == 2 && turn < 0 && count >= 4) {
    o = s1;
    x = s0;
    y = lift(3);
  }
  const double w = frame.second.x - frame.first.x, h = frame.second.y - frame.first.y;
  t.a = KOG_Point{(x.x - o.x) / w, (x.y - o.y) / w};
  t.c = KOG_Point{(y.x - x.x) / h, (y.y - x.y) / h};
  t.origin = KOG_Point{o.x + position.x * t.a.x + position.y * t.c.x, o.y + position.x * t.a.y + position.y * t.c.y};
  return t;
}

bool RP_project_text_transform(const RP_Projection_Values &v, const KOT_Affine &m, KOG_Point origin, KOG_Rect bounds,
                               KOT_Affine *out) {
  // The text space point s lands on the plane at m.linear s + m(origin).
  const double ox = m.a11 * origin.x + m.a12 * origin.y + m.tx;
  const double oy = m.a21 * origin.x + m.a22 * origin.y + m.ty;
  // The steps span the text's own size, so the fitted map matches the projection at its far ends.
  // The lower limit of 1 keeps the divisions below valid for empty or very thin bounds: a width of
  // 0.5 uses 1, a width of 200 uses 200.
  const double w = std::fabs(bounds.second.x - bounds.first.x) > 1 ? std::fabs(bounds.second.x - bounds.first.x) : 1;
  const double h = std::fabs(bounds.second.y - bounds.first.y) > 1 ? std::fabs(bounds.second.y - bounds.first.y) : 1;
  const KOG_Point o = RP_project_plane_point(v, KOG_Point{ox, oy});
  const KOG_Point x = RP_project_plane_point(v, KOG_Point{ox + m.a11 * w, oy + m.a21 * w});
  const KOG_Point y = RP_project_plane_point(v, KOG_Point{ox + m.a12 * h, oy + m.a22 * h});
  // Dividing by the same steps turns the projected differences back into change per text unit. The
  // translation is the projected origin, so the text point (0, 0) lands there.
  const KOT_Affine d = {(x.x - o.x) / w, (y.x - o.x) / h, (x.y - o.y) / w, (y.y - o.y) / h, o.x, o.y};
  // All six values are checked before anything is stored, so a false return leaves *out unchanged.
  for (double value : {d.a11, d.a12, d.a21, d.a22, d.tx, d.ty})
    if (!std::isfinite(value)) return false;
  *out = d;
  return true;
}
