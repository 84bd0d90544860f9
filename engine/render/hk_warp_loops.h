// The array loops the warping mappings share: every point (or every point
// of every segment) through one warp function, in place or into a resized
// output, and warped points mapped to view floats.
#pragma once

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "toolkit/model/image/kot_geometry_records.h"

#include <cmath>

namespace hk_warp {

template <class F>
void points(KOG_Point_Array *in, KOG_Point_Array *out, F f) {
  if (!in || !out) return;
  const uint32_t n = in->count;
  if (in != out) {
    out->KOF_resize_to_length(n);
    if (out->count != n) return;
  }
  for (uint32_t i = 0; i < n; ++i) {
    KOG_Point p = in->elements[i];
    f(p);
    out->elements[i] = p;
  }
}

template <class F>
void segments(KOG_Bezier_Segment_Array *in, KOG_Bezier_Segment_Array *out, F f) {
  if (!in || !out) return;
  const uint32_t n = in->count;
  if (in != out) {
    out->KOF_resize_to_length(n);
    if (out->count != n) return;
  }
  for (uint32_t i = 0; i < n; ++i) {
    KOG_Bezier_Segment s = in->elements[i];
    f(s.first);
    f(s.second);
    f(s.third);
    out->elements[i] = s;
  }
}

template <class F>
inline KOG_Float_Point to_view(const KOT_Affine &m, KOG_Point p, F f) {
  f(p);
  return KOG_Float_Point{static_cast<float>(m.a11 * p.x + m.tx), static_cast<float>(m.a22 * p.y + m.ty)};
}

template <class F>
void points_to_view(const KOT_Affine &m, KOG_Point_Array *in, KOG_Float_Point_Array *out, F f) {
  if (!out) return;
  const uint32_t n = in ? in->count : 0;
  out->KOF_resize_to_length(n);
  if (out->count != n) return;
  for (uint32_t i = 0; i < n; ++i) out->elements[i] = to_view(m, in->elements[i], f);
}

template <class F>
void segments_to_view(const KOT_Affine &m, KOG_Bezier_Segment_Array *in, KOG_Float_Bezier_Segment_Array *out,
                      F f) {
  if (!out) return;
  const uint32_t n = in ? in->count : 0;
  out->KOF_resize_to_length(n);
  if (out->count != n) return;
  for (uint32_t i = 0; i < n; ++i) {
    const KOG_Bezier_Segment &s = in->elements[i];
    out->elements[i] = KOG_Float_Bezier_Segment{to_view(m, s.first, f), to_view(m, s.second, f),
                                                to_view(m, s.third, f)};
  }
}

template <class F>
void points_from_view(const KOT_Affine &m, KOG_Float_Point_Array *in, KOG_Point_Array *out, F unwarp) {
  if (!out) return;
  const uint32_t n = in ? in->count : 0;
  out->KOF_resize_to_length(n);
  if (out->count != n) return;
  for (uint32_t i = 0; i < n; ++i) {
    KOG_Point p{m.a11 * in->elements[i].x + m.tx, m.a22 * in->elements[i].y + m.ty};
    unwarp(p);
    out->elements[i] = p;
  }
}

// x' = ax * x + bx (x made absolute first when AbsX), the same for y: a
// linear warp folded into the view map, one loop without dispatch.
template <bool AbsX, bool AbsY>
void folded_to_view(const KOG_Point *in, uint32_t n, KOG_Float_Point *out, double ax, double bx, double ay,
                    double by) {
  for (uint32_t i = 0; i < n; ++i) {
    const double x = AbsX ? std::fabs(in[i].x) : in[i].x;
    const double y = AbsY ? std::fabs(in[i].y) : in[i].y;
    out[i] = KOG_Float_Point{static_cast<float>(ax * x + bx), static_cast<float>(ay * y + by)};
  }
}

}  // namespace hk_warp
