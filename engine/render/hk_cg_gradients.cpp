// Gradient fills of the cairo drawing context: clip to the path, then paint
// a cairo linear or radial gradient whose stops come from the colour
// function of the kind.
#include "engine/render/hk_cg_gradients.h"

#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/internal/hk_cg_device_state.h"
#include "foundation/core/kof_console.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double k_pi = 3.141592653589793;

// The components of a record in a space of N components: RGB 1 to 4, CMYK
// 1 to 5, gray 1 and 2.
template <int N>
void components_of(const KOT_Color_Record &r, double *out) {
  const float all[5] = {r.component_1, r.component_2, r.component_3, r.component_4, r.component_5};
  for (int i = 0; i < N; ++i) out[i] = all[i];
}

template <int N>
void constant_function(const HK_Gradient_Info *info, const double *, double *out) {
  components_of<N>(info->start, out);
}

template <int N, uint32_t Kind>
void blended_function(const HK_Gradient_Info *info, const double *in, double *out) {
  double c0[5], c1[5];
  components_of<N>(info->start, c0);
  components_of<N>(info->end, c1);
  const double s = HK_gradient_blend(Kind, in[0], info->period);
  for (int i = 0; i < N; ++i) out[i] = (1 - s) * c0[i] + s * c1[i];
}

// One table per space, indexed by kind: constant, constant, linear,
// quadratic, periodic ramp, cosine.
template <int N>
constexpr HK_Gradient_Function k_table[HK_GRADIENT_KIND_COUNT] = {
    constant_function<N>,
    constant_function<N>,
    blended_function<N, HK_GRADIENT_LINEAR>,
    blended_function<N, HK_GRADIENT_QUADRATIC>,
    blended_function<N, HK_GRADIENT_PERIODIC_RAMP>,
    blended_function<N, HK_GRADIENT_COSINE>,
};

// A colour component cairo can take (a value that is not finite as 0).
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0; }

void add_stop(cairo_pattern_t *pattern, double offset, HK_Device_Space space, const double *components) {
  const HK_Device_Color c = HK_device_color_in_space(space, components);
  cairo_pattern_add_color_stop_rgba(pattern, offset, finite_or_zero(c.red), finite_or_zero(c.green),
                                    finite_or_zero(c.blue), finite_or_zero(c.alpha));
}

// Most stops a sampled gradient gets.
constexpr uint32_t k_most_samples = 4096;

// The stops of a kind: two for the constant and linear kinds; the exact
// ramps of a periodic ramp (a stop at each period's start and end) while
// there are not too many; otherwise samples of the colour function, more
// for shorter periods.
void add_stops(cairo_pattern_t *pattern, uint32_t kind, HK_Device_Space space, const HK_Gradient_Info &info) {
  const HK_Gradient_Function f = HK_gradient_function(space, kind);
  double out[5];
  auto stop_at = [&](double offset, double t) {
    f(&info, &t, out);
    add_stop(pattern, offset, space, out);
  };
  if (kind <= HK_GRADIENT_LINEAR) {
    stop_at(0, 0);
    stop_at(1, 1);
    return;
  }
  const double period = info.period;
  if (kind == HK_GRADIENT_PERIODIC_RAMP && period > 0 && 1 / period <= k_most_samples / 2) {
    double c0[5], c1[5];
    components_of<5>(info.start, c0);
    components_of<5>(info.end, c1);
    for (double begin = 0; begin < 1; begin += period) {
      const double end = std::min(1.0, begin + period);
      add_stop(pattern, begin, space, c0);
      if (end < begin + period) {
        stop_at(end, end);  // the last period ends part way
      } else {
        add_stop(pattern, end, space, c1);  // the value just before the ramp starts again
      }
    }
    return;
  }
  uint32_t samples = 64;
  if (kind != HK_GRADIENT_QUADRATIC && std::fabs(period) > 0) {
    const double wanted = std::ceil(32 / std::fabs(period));
    samples = static_cast<uint32_t>(std::clamp(wanted, 64.0, double(k_most_samples)));
  }
  for (uint32_t i = 0; i <= samples; ++i) {
    const double t = static_cast<double>(i) / samples;
    stop_at(t, t);
  }
}

void report_refused(ZQ_Root *context, const char *operation, const char *why) {
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(KOF_selector_from_name(operation),
                                                                                 context, KOF_note(why));
}

// Refuses what cannot be filled, with a report: a kind outside 0 to 5, or
// a periodic or cosine kind whose period is 0 (or not finite).
bool gradient_is_fillable(ZQ_Root *context, const char *operation, uint32_t kind, float period) {
  if (kind >= HK_GRADIENT_KIND_COUNT) {
    report_refused(context, operation, "A gradient kind must be 0 to 5; nothing is filled.");
    return false;
  }
  if ((kind == HK_GRADIENT_PERIODIC_RAMP || kind == HK_GRADIENT_COSINE) && !(std::isfinite(period) && period != 0)) {
    report_refused(context, operation, "A gradient period must not be 0; nothing is filled.");
    return false;
  }
  return true;
}

// The pixel compositor takes a pattern's device-to-pattern transform in
// 16.16 fixed point. A transform that squeezes a direction by more than
// this (the inverse stretches it beyond the fixed range) cannot be painted
// through: cairo can put the surface itself in its out-of-memory error for
// good. What such a transform draws is squeezed to a 32768th of a device
// pixel per user unit in some direction, so the fill is refused with a
// report.
constexpr double k_gradient_largest_inverse = 32767;

bool gradient_space_is_paintable(ZQ_Root *context, const char *operation, cairo_t *device) {
  cairo_matrix_t inverse;
  cairo_get_matrix(device, &inverse);
  if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS &&
      std::max({std::fabs(inverse.xx), std::fabs(inverse.xy), std::fabs(inverse.yx), std::fabs(inverse.yy)}) <=
          k_gradient_largest_inverse)
    return true;
  report_refused(context, operation,
                 "The transform squeezes the gradient beyond what the device can paint; nothing is filled.");
  return false;
}

// Both colours with hue-saturation-brightness made RGB.
HK_Gradient_Info info_of(KOT_Color_Value *start, KOT_Color_Value *end, float period) {
  HK_Gradient_Info info{HK_color_record(start), HK_color_record(end), period};
  for (KOT_Color_Record *r : {&info.start, &info.end})
    if (r->type == KOT_COLOR_MODEL_HSB || r->type == KOT_COLOR_MODEL_HSB_2) {
      KOT_hsb_to_rgb(r);
      r->type = KOT_COLOR_MODEL_RGB;
    }
  return info;
}

void clip_to_path(cairo_t *device, uint32_t rule) {
  if (rule == HK_GRADIENT_RULE_EVEN_ODD) cairo_set_fill_rule(device, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(device);
  cairo_set_fill_rule(device, CAIRO_FILL_RULE_WINDING);
}

// The gradient's geometry (points and radii) in user units, kept until
// painting so that it can be laid out in a pattern space of its own.
struct Gradient_Geometry {
  bool radial;
  double x0, y0, r0, x1, y1, r1;
};

// Refuses geometry that is not finite, with a report: cairo takes such
// points without complaint and paints whatever its fixed point makes of them.
bool gradient_geometry_is_finite(ZQ_Root *context, const char *operation, const Gradient_Geometry &g) {
  for (double v : {g.x0, g.y0, g.r0, g.x1, g.y1, g.r1})
    if (!std::isfinite(v)) {
      report_refused(context, operation, "A gradient's points and radius must be finite; nothing is filled.");
      return false;
    }
  return true;
}

// The pixel compositor takes the device-to-pattern transform, offsets
// included, in 16.16 fixed point. Far from the user origin (a view whose
// user coordinates at the device run to millions) the offsets alone pass
// that range and cairo puts the surface in its out-of-memory error for
// good. The pattern therefore gets a space of its own whose origin is the
// user point at the centre of the clip: the same colours everywhere, with
// offsets no larger than the clip.
cairo_pattern_t *gradient_pattern_near_clip(cairo_t *device, const Gradient_Geometry &g) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(device, &x1, &y1, &x2, &y2);
  double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  if (!std::isfinite(cx) || !std::isfinite(cy)) cx = cy = 0;
  cairo_pattern_t *pattern =
      g.radial ? cairo_pattern_create_radial(g.x0 - cx, g.y0 - cy, g.r0, g.x1 - cx, g.y1 - cy, g.r1)
               : cairo_pattern_create_linear(g.x0 - cx, g.y0 - cy, g.x1 - cx, g.y1 - cy);
  cairo_matrix_t to_pattern;
  cairo_matrix_init_translate(&to_pattern, -cx, -cy);
  cairo_pattern_set_matrix(pattern, &to_pattern);
  return pattern;
}

void paint_gradient(cairo_t *device, const Gradient_Geometry &geometry, uint32_t kind, const HK_Gradient_Info &info) {
  cairo_pattern_t *pattern = gradient_pattern_near_clip(device, geometry);
  // A pattern cairo could not make paints nothing; handed to the context
  // it would stop all its drawing.
  if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS) {
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    add_stops(pattern, kind, HK_device_space_for_model(info.start.type), info);
  }
  if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS) {
    cairo_set_source(device, pattern);
    cairo_paint(device);
  }
  cairo_pattern_destroy(pattern);
}

}  // namespace

extern "C" HK_Gradient_Function HK_gradient_function(uint32_t space, uint32_t kind) {
  if (kind >= HK_GRADIENT_KIND_COUNT) return nullptr;
  switch (space) {
    case HK_DEVICE_SPACE_RGB: return k_table<4>[kind];
    case HK_DEVICE_SPACE_CMYK: return k_table<5>[kind];
    case HK_DEVICE_SPACE_GRAY: return k_table<2>[kind];
    default: return nullptr;
  }
}

extern "C" double HK_gradient_blend(uint32_t kind, double t, float period) {
  switch (kind) {
    case HK_GRADIENT_LINEAR: return t;
    case HK_GRADIENT_QUADRATIC: return t * t;
    case HK_GRADIENT_PERIODIC_RAMP: return std::fmod(t, static_cast<double>(period)) / period;
    case HK_GRADIENT_COSINE: return (std::cos(t * k_pi / period) + 1) / 2;
    default: return 0;
  }
}

void HK_CG_Drawing_Context::HK_fill_linear_gradient_end_color_rule_kind_start_end_period(
    KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule, uint32_t kind, KOG_Float_Point start,
    KOG_Float_Point end, float period) {
  HK_Device_Recovery recovery{this};
  if (path_element_count == 0 || !start_color || !end_color) return;
  if (!gradient_is_fillable(this, "HK_fill_linear_gradient:end_color:rule:kind:start:end:period:", kind, period))
    return;
  if (!device) return;
  static const char operation[] = "HK_fill_linear_gradient:end_color:rule:kind:start:end:period:";
  const Gradient_Geometry geometry{false, start.x, start.y, 0, end.x, end.y, 0};
  if (!gradient_geometry_is_finite(this, operation, geometry)) return;
  if (!gradient_space_is_paintable(this, operation, device)) return;
  clip_to_path(device, rule);
  // The element count stays as it was (the path itself is used up).
  paint_gradient(device, geometry, kind, info_of(start_color, end_color, period));
}

void HK_CG_Drawing_Context::HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
    KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule, uint32_t kind, KOG_Float_Point center,
    KOG_Float_Point end_center, float radius, float period) {
  HK_Device_Recovery recovery{this};
  if (path_element_count == 0 || !start_color || !end_color) return;
  if (!gradient_is_fillable(this, "HK_fill_radial_gradient:end_color:rule:kind:center:end_center:radius:period:",
                            kind, period))
    return;
  if (!device) {
    path_element_count = 0;
    return;
  }
  static const char operation[] = "HK_fill_radial_gradient:end_color:rule:kind:center:end_center:radius:period:";
  const Gradient_Geometry geometry{true, center.x, center.y, 0, end_center.x, end_center.y, std::fabs(radius)};
  if (!gradient_geometry_is_finite(this, operation, geometry)) return;
  if (!gradient_space_is_paintable(this, operation, device)) return;
  clip_to_path(device, rule);
  path_element_count = 0;
  paint_gradient(device, geometry, kind, info_of(start_color, end_color, period));
}
