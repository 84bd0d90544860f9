// The members of HK_Warped_Mapping, and the per-axis linear warp the linear
// and logarithmic mappings share. Included by the .cpp of each mapping,
// which then makes its class's copy: `template class
// HK_Warped_Mapping<Its_Mapping>;` (its header says `extern template`).
#pragma once

#include "engine/render/hk_log_mappings.h"
#include "engine/render/hk_warped_mapping.h"
#include "engine/render/hk_warp_loops.h"

#include <algorithm>
#include <cmath>

namespace hk_warp {

// One axis through a log scale, with its constants worked out once, and back.
struct Log_Forward {
  double k, c;  // w = log10(v) * k - c
  bool absolute;
  double operator()(double v) const {
    if (v > 0) return std::log10(v) * k - c;
    if (v < 0 && absolute) return std::log10(-v) * k - c;
    return HK_LOG_THRESHOLD_MINIMUM;
  }
};
struct Log_Inverse {
  double base, ap, offset;  // v = base ^ (w / ap + offset)
  double operator()(double w) const { return std::pow(base, w / ap + offset); }
};

inline Log_Forward forward(const HK_Log_Axis_Scale &s) {
  const double lb = std::log10(s.b);
  return {s.p * s.a / lb, s.a * std::log10(s.r) / lb, s.threshold_minimum_type == 1};
}
inline Log_Inverse inverse(const HK_Log_Axis_Scale &s) {
  return {s.b, s.a * s.p, std::log10(s.r) / (std::log10(s.b) * s.p)};
}

// One axis through a linear scale, m * v + b (v made absolute first when
// the scale's flag is 1), and back.
struct Linear_Forward {
  double m, b;
  bool absolute;
  double operator()(double v) const { return m * (absolute ? std::fabs(v) : v) + b; }
};
struct Linear_Inverse {
  double m, b;
  double operator()(double w) const { return (w - b) / m; }
};

inline Linear_Forward forward(const HK_Axis_Scale &s) { return {s.m, s.b, s.threshold_minimum_type == 1}; }
inline Linear_Inverse inverse(const HK_Axis_Scale &s) { return {s.m, s.b}; }

// An axis limit of a data rectangle as the affine maps see it: made
// absolute with the values on a linear axis, plain logarithms to the base
// on a log axis.
inline double limit(const HK_Axis_Scale &s, double c) { return s.threshold_minimum_type == 1 ? std::fabs(c) : c; }
inline double limit(const HK_Log_Axis_Scale &s, double c) { return HK_log_limit_value(s, c); }

// A data rectangle's corners through each axis's limit.
template <class SX, class SY>
KOG_Rect limits(const SX &x_scale, const SY &y_scale, KOG_Rect r) {
  r.first.x = limit(x_scale, r.first.x);
  r.second.x = limit(x_scale, r.second.x);
  r.first.y = limit(y_scale, r.first.y);
  r.second.y = limit(y_scale, r.second.y);
  return r;
}

// A point warp made of one warp per axis.
template <class FX, class FY>
auto per_axis(FX fx, FY fy) {
  return [fx, fy](KOG_Point &p) {
    p.x = fx(p.x);
    p.y = fy(p.y);
  };
}

}  // namespace hk_warp

template <class D>
auto HK_Warped_Mapping<D>::warp_forward() const {
  return hk_warp::per_axis(hk_warp::forward(self().x_scale), hk_warp::forward(self().y_scale));
}

template <class D>
auto HK_Warped_Mapping<D>::warp_inverse() const {
  return hk_warp::per_axis(hk_warp::inverse(self().x_scale), hk_warp::inverse(self().y_scale));
}

template <class D>
void HK_Warped_Mapping<D>::HK_set_data_rect(KOG_Rect r) {
  HK_Coordinate_Mapping::HK_set_data_rect(hk_warp::limits(self().x_scale, self().y_scale, r));
}

template <class D>
void HK_Warped_Mapping<D>::HK_warp_point_mode(KOG_Point *p, uint32_t mode) {
  if (mode == 1)
    self().warp_inverse()(*p);
  else
    self().warp_forward()(*p);
}

template <class D>
void HK_Warped_Mapping<D>::HK_unwarp_rect(KOG_Rect *r) {
  auto f = self().warp_inverse();
  f(r->first);
  f(r->second);
}

template <class D>
void HK_Warped_Mapping<D>::HK_point_from_device_mode(KOG_Point *p, uint32_t mode) {
  HK_point_from_device(p);
  if (mode == 1) self().warp_inverse()(*p);
}

template <class D>
void HK_Warped_Mapping<D>::HK_point_from_view_mode(KOG_Point *p, uint32_t mode) {
  HK_point_from_view(p);
  if (mode == 1) self().warp_inverse()(*p);
}

template <class D>
void HK_Warped_Mapping<D>::HK_warp_data_points_into(KOG_Point_Array *in, KOG_Point_Array *out) {
  hk_warp::points(in, out, self().warp_forward());
}

template <class D>
void HK_Warped_Mapping<D>::HK_unwarp_data_points_into(KOG_Point_Array *in, KOG_Point_Array *out) {
  hk_warp::points(in, out, self().warp_inverse());
}

template <class D>
void HK_Warped_Mapping<D>::HK_warp_segments_into(KOG_Bezier_Segment_Array *in, KOG_Bezier_Segment_Array *out) {
  hk_warp::segments(in, out, self().warp_forward());
}

template <class D>
void HK_Warped_Mapping<D>::HK_unwarp_segments_into(KOG_Bezier_Segment_Array *in, KOG_Bezier_Segment_Array *out) {
  hk_warp::segments(in, out, self().warp_inverse());
}

template <class D>
void HK_Warped_Mapping<D>::HK_map_points_to_view_into(KOG_Point_Array *in, KOG_Float_Point_Array *out) {
  hk_warp::points_to_view(data_to_view, in, out, self().warp_forward());
}

template <class D>
void HK_Warped_Mapping<D>::HK_map_segments_to_view_into(KOG_Bezier_Segment_Array *in,
                                                         KOG_Float_Bezier_Segment_Array *out) {
  hk_warp::segments_to_view(data_to_view, in, out, self().warp_forward());
}

template <class D>
void HK_Warped_Mapping<D>::HK_map_points_from_view_into(KOG_Float_Point_Array *in, KOG_Point_Array *out) {
  hk_warp::points_from_view(view_to_data, in, out, self().warp_inverse());
}

template <class D>
void HK_Warped_Mapping<D>::HK_map_points_filtered_into_tolerance(KOG_Point_Array *in, KOG_Float_Point_Array *out,
                                                                  double) {
  HK_map_points_to_view_into(in, out);
}

template <class D>
void HK_Warped_Mapping<D>::map_points_thinned(KOG_Point_Array *in, KOG_Float_Point_Array *out, double tolerance) {
  if (!out) return;
  if (!(tolerance > 0) || !in || in->count < 4) {
    HK_map_points_to_view_into(in, out);
    return;
  }
  const auto warp = self().warp_forward();
  using Warp = decltype(warp);
  HK_filter_points_to_view(
      in, out, tolerance, [](const void *context, KOG_Point &p) { (*static_cast<const Warp *>(context))(p); },
      &warp);
}

template <class D>
void HK_Warped_Mapping<D>::unwarp_polar_rect(KOG_Rect *r, double smallest_radius) {
  const KOG_Point corners[4] = {r->first, {r->second.x, r->first.y}, r->second, {r->first.x, r->second.y}};
  const auto f = self().warp_inverse();
  double largest = 0;
  for (int i = 0; i < 4; ++i) {
    KOG_Point p = corners[i];
    f(p);
    largest = i == 0 ? p.y : std::max(largest, p.y);
  }
  *r = KOG_Rect{{0, smallest_radius}, {360, largest}};
}
