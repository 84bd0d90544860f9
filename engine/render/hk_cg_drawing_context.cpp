/*
 * Draws through a cairo context: path calls add to cairo's current path, and paint calls load a
 * colour, check the device bounds and consume that path. Line settings, colours and the transform
 * are held twice, in the fields of this object and on the device side, so that setters can skip
 * unchanged values and the state survives without a device. The fill and stroke colours sent to
 * the device wait in device_state until a paint needs them. path_element_count decides whether the
 * path paints and clips have anything to work on. Saves run on two stacks, one for the device and
 * one of the base class, and an error in cairo is answered with a new context on the same surface.
 */
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_cg_device_bounds.h"

#include "engine/render/hk_device_helper.h"
#include "engine/render/hk_cg_gradients.h"
#include "engine/render/internal/hk_cg_device_state.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

// ---- Matrices -------------------------------------------------------------------

void HK_cairo_matrix_of_affine(const KOT_Affine &a, cairo_matrix_t *m) {
  // cairo_matrix_init takes its values column by column (xx, yx, xy, yy), so a21 comes before a12
  // here. HK_affine_of_cairo_matrix reads them back in row order; the two must stay each other's
  // inverse.
  cairo_matrix_init(m, a.a11, a.a21, a.a12, a.a22, a.tx, a.ty);
}

KOT_Affine HK_affine_of_cairo_matrix(const cairo_matrix_t &m) { return KOT_Affine{m.xx, m.xy, m.yx, m.yy, m.x0, m.y0}; }

bool HK_affine_is_sendable(const KOT_Affine &a) {
  const double v[] = {a.a11, a.a12, a.a21, a.a22, a.tx, a.ty};
  for (double x : v)
    if (!std::isfinite(x)) return false;
  // Scales that cairo takes but cannot draw with: one that maps a unit
  // beyond a billion device units, or below a billionth of one (its
  // inverse then turns every tolerance and dash into billions of pieces
  // and runs cairo out of memory), and offsets beyond any page.
  constexpr double k_largest_scale = 1e9, k_smallest_scale = 1e-9, k_largest_offset = 1e12;
  // The smallest scale of a matrix is its area divided by its largest scale, and the largest scale
  // is at most twice the largest entry. So area / (2 * largest) is a lower estimate of it: scales
  // 2 and 0.5 give 1 / 4 = 0.25, below the true 0.5.
  const double largest = std::max({std::fabs(a.a11), std::fabs(a.a12), std::fabs(a.a21), std::fabs(a.a22)});
  const double area = std::fabs(a.a11 * a.a22 - a.a12 * a.a21);
  // The second test is written as a negated comparison because a matrix of zeros gives 0 / 0, a
  // NaN, which must be refused too.
  if (largest > k_largest_scale || !(area / (2 * largest) >= k_smallest_scale)) return false;
  if (std::fabs(a.tx) > k_largest_offset || std::fabs(a.ty) > k_largest_offset) return false;
  // The inversion runs on a local matrix, since cairo_matrix_invert overwrites what it is given; a
  // stays as it came.
  cairo_matrix_t m;
  HK_cairo_matrix_of_affine(a, &m);
  return cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS;
}

bool HK_device_transform(cairo_t *device, const KOT_Affine &a) {
  // Both the new transform and its product with the device's matrix are tested before the device
  // is touched. Two scales of 1e6 each pass alone, but their product of 1e12 is refused. On false
  // the device keeps the matrix it had, and the caller makes the report.
  if (!HK_affine_is_sendable(a)) return false;
  cairo_matrix_t m, current, result;
  HK_cairo_matrix_of_affine(a, &m);
  cairo_get_matrix(device, &current);
  cairo_matrix_multiply(&result, &m, &current);
  if (!HK_affine_is_sendable(HK_affine_of_cairo_matrix(result))) return false;
  cairo_transform(device, &m);
  return true;
}

void HK_report_unsendable_transform(ZQ_Root *context, const char *operation) {
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
      KOF_selector_from_name(operation), context,
      KOF_note("The transform is not finite or not invertible; the device keeps its own."));
}

// ---- Colours --------------------------------------------------------------------

bool HK_device_color_for_record(const KOT_Color_Record &record, HK_Device_Color *out) {
  // The conversions work in place, so they get a copy and the caller's record stays as it is. For
  // an unknown model the answer is false and *out is not written, which leaves the previously sent
  // colour in force for the two send methods.
  KOT_Color_Record r = record;
  switch (r.type) {
    case KOT_COLOR_MODEL_RGB:
    case KOT_COLOR_MODEL_CALIBRATED_RGB:
      break;
    case KOT_COLOR_MODEL_CMYK:
    case KOT_COLOR_MODEL_CMYK_2:
      KOT_cmyk_to_rgb(&r);
      break;
    case KOT_COLOR_MODEL_GRAY:
    case KOT_COLOR_MODEL_GRAY_2:
      KOT_gray_to_rgb(&r);
      break;
    case KOT_COLOR_MODEL_HSB:
    case KOT_COLOR_MODEL_HSB_2:
      KOT_hsb_to_rgb(&r);
      break;
    default:
      return false;
  }
  *out = HK_Device_Color{r.component_1, r.component_2, r.component_3, r.component_4};
  return true;
}

namespace {

// The process-wide device colour spaces: their component counts, made once
// by the class set-up (cairo paints every one of them through RGB).
uint32_t g_space_components[3] = {0, 0, 0};
std::once_flag g_spaces_once;

void make_device_spaces() {
  // The counts include the alpha: four values for RGB, five for CMYK, two for gray.
  // HK_device_color_in_space reads as many from its array.
  std::call_once(g_spaces_once, [] {
    g_space_components[HK_DEVICE_SPACE_RGB] = 4;
    g_space_components[HK_DEVICE_SPACE_CMYK] = 5;
    g_space_components[HK_DEVICE_SPACE_GRAY] = 2;
  });
}

// The values 0 to 2 match cairo's own numbering of caps (butt, round, square), so a cast is
// enough; larger values fall back to butt.
cairo_line_cap_t cap_for(uint32_t cap) { return static_cast<cairo_line_cap_t>(cap > 2 ? 0 : cap); }
// As for caps: 0 to 2 are cairo's miter, round and bevel, and anything larger becomes miter.
cairo_line_join_t join_for(uint32_t join) { return static_cast<cairo_line_join_t>(join > 2 ? 0 : join); }
// Just the value 1 turns smoothing on; every other flag value means none.
cairo_antialias_t antialias_for(uint8_t flag) { return flag == 1 ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE; }

bool same_lengths(const KOF_Float_Array *a, const KOF_Float_Array *b) {
  if (a->length != b->length) return false;
  for (uint32_t i = 0; i < a->length; ++i)
    if (!(a->elements[i] == b->elements[i])) return false;  // a NaN equals nothing
  return true;
}

// Keeps the device's current path across an operation that would consume
// it (cairo clips, fills and strokes through the one path it has).
struct Kept_Path {
  // The path is copied before it is cleared, so members must stay in this order. The copy is in
  // user coordinates, so the device must have the same matrix again when the destructor appends
  // it. cairo_save and cairo_restore do not cover the path, which is why they cannot do this job.
  cairo_t *cr;
  cairo_path_t *path;
  explicit Kept_Path(cairo_t *device) : cr(device), path(cairo_copy_path(device)) { cairo_new_path(cr); }
  ~Kept_Path() {
    cairo_new_path(cr);
    // cairo answers a failed copy with a path object in an error state; appending that would put
    // the device in error as well. It is still destroyed like a good one.
    if (path->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr, path);
    cairo_path_destroy(path);
  }
};

void add_box(cairo_t *cr, const KOT_Float_Box &b) {
  // The corners are floats; widening before the subtraction keeps the width from being rounded to
  // float, so that minimum plus width meets the maximum.
  HK_device_rectangle(cr, b.minimum.x, b.minimum.y, static_cast<double>(b.maximum.x) - b.minimum.x,
                     static_cast<double>(b.maximum.y) - b.minimum.y);
}

// Cairo approximates an arc by more segments the larger it is on the
// device; an arc beyond this radius in device pixels (far larger than any
// surface) is drawn as its chord instead, so that its cost stays bounded.
constexpr double k_largest_device_radius = 1e6;

// cairo_arc (or cairo_arc_negative) with that bound.
void add_bounded_arc(cairo_t *cr, double x, double y, double r, double a1, double a2, bool negative) {
  // The radius is measured along both user axes, because an uneven scale stretches them
  // differently; the larger one counts. With r = 100 and a scale of 20000 on one axis it is
  // 2,000,000, so the chord is drawn.
  double ux = r, uy = 0, vx = 0, vy = r;
  cairo_user_to_device_distance(cr, &ux, &uy);
  cairo_user_to_device_distance(cr, &vx, &vy);
  const double device_radius = std::fmax(std::hypot(ux, uy), std::hypot(vx, vy));
  // The negated comparison sends a NaN radius down the chord branch too.
  if (!(device_radius <= k_largest_device_radius)) {
    const double sx = x + r * std::cos(a1), sy = y + r * std::sin(a1);
    // cairo_arc joins the current point to the start of the arc with a line, or starts there when
    // there is none. The chord does the same, so the path stays connected in the same way.
    if (cairo_has_current_point(cr))
      HK_device_line_to(cr, sx, sy);
    else
      HK_device_move_to(cr, sx, sy);
    HK_device_line_to(cr, x + r * std::cos(a2), y + r * std::sin(a2));
    return;
  }
  HK_device_arc(cr, x, y, r, a1, a2, negative);
}

// The tangent arc of radius r from the current point through the corner
// towards `to`: a line to the first tangent point, then the arc. Without
// a current point the path starts at the corner; a radius that is not
// positive, or points in a line, give a line to the corner.
void add_arc_to(cairo_t *cr, double x1, double y1, double x2, double y2, double r) {
  if (!cairo_has_current_point(cr)) {
    HK_device_move_to(cr, x1, y1);
    return;
  }
  double x0, y0;
  cairo_get_current_point(cr, &x0, &y0);
  // u and v run from the corner to the current point and to the target. For a path from (0, 0) by
  // the corner (10, 0) to (10, 10) with r = 2 they are (-10, 0) and (0, 10), the cross product is
  // -100 and the angle between them a right one.
  const double ux = x0 - x1, uy = y0 - y1, vx = x2 - x1, vy = y2 - y1;
  const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  const double cross = ux * vy - uy * vx;
  // The cross product over both lengths is the sine of the angle, so the test for points in a line
  // does not depend on their distance. It must come before the arithmetic below: a straight run
  // would give a bisector of length 0, a fold back a tangent of 0.
  if (!(r > 0) || !(lu > 0) || !(lv > 0) || !std::isfinite(r) || std::fabs(cross) <= 1e-12 * lu * lv) {
    HK_device_line_to(cr, x1, y1);
    return;
  }
  // Rounding can push the quotient just past 1 or -1, where acos gives a NaN; the clamp prevents
  // that.
  const double cos_angle = std::fmax(-1.0, std::fmin(1.0, (ux * vx + uy * vy) / (lu * lv)));
  const double half = std::acos(cos_angle) / 2;
  // The tangent points lie r / tan(half) from the corner along both sides. In the example above
  // half is 45 degrees, so along is 2 and the points are (8, 0) and (10, 2).
  const double along = r / std::tan(half);
  const double t1x = x1 + ux / lu * along, t1y = y1 + uy / lu * along;
  const double t2x = x1 + vx / lv * along, t2y = y1 + vy / lv * along;
  double bx = ux / lu + vx / lv, by = uy / lu + vy / lv;
  const double lb = std::hypot(bx, by);
  bx /= lb;
  by /= lb;
  // The centre lies on the bisector, r / sin(half) from the corner: (8, 2) in the example. Seen
  // from there the arc runs from -90 degrees to 0.
  const double cx = x1 + bx * r / std::sin(half), cy = y1 + by * r / std::sin(half);
  const double a1 = std::atan2(t1y - cy, t1x - cx), a2 = std::atan2(t2y - cy, t2x - cx);
  // Numbers too large to place the arc: the corner is drawn sharp.
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(a1) || !std::isfinite(a2)) {
    HK_device_line_to(cr, x1, y1);
    return;
  }
  // The turn from the incoming to the outgoing direction decides the way round.
  const double turn = (x1 - x0) * (y2 - y1) - (y1 - y0) * (x2 - x1);
  // A positive turn goes towards larger angles, which is cairo_arc's direction. The example gives
  // 10 * 10 - 0 = 100, so the arc is not negative and sweeps the quarter from -90 to 0 degrees
  // rather than the other three quarters.
  add_bounded_arc(cr, cx, cy, r, a1, a2, !(turn > 0));
}

// An arc around a centre; clockwise runs towards smaller angles. The arc
// is handed to cairo in small numbers: the start angle within a turn, and
// the sweep as cairo itself would take it (a backward sweep as the rest of
// a turn, a sweep of many turns cut to less than two, which draws the same
// circle) so that cairo never walks huge angles turn by turn or loses the
// angles' difference to rounding. Angles or a radius that are not finite
// add nothing.
void add_arc(cairo_t *cr, double x, double y, double r, double start, double end, bool clockwise) {
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(r)) return;
  constexpr double turn = 2 * 3.141592653589793;
  // The sweep is measured in the direction of travel, so it is positive for an arc that runs the
  // way the flag says.
  double sweep = clockwise ? start - end : end - start;
  // A sweep of 5.25 turns becomes 1.25 turns: one full circle and the same end point.
  if (sweep > 2 * turn) {
    sweep = turn + std::fmod(sweep, turn);
  } else if (sweep < 0) {
    // From 0 to -90 degrees without the clockwise flag the sweep is -90; fmod leaves it, and
    // adding a turn makes it 270 degrees. fmod comes first so that one addition is enough for
    // backward sweeps of many turns.
    sweep = std::fmod(sweep, turn);
    if (sweep < 0) sweep += turn;
  }
  // Reduced after the sweep has been taken from the original angles; the end is then rebuilt from
  // the reduced start, so both move by the same whole turns.
  start = std::fmod(start, turn);
  add_bounded_arc(cr, x, y, r, start, clockwise ? start - sweep : start + sweep, clockwise);
}

}  // namespace

HK_Device_Space HK_device_space_for_model(int32_t type) {
  switch (type) {
    case KOT_COLOR_MODEL_CMYK:
    case KOT_COLOR_MODEL_CMYK_2:
      return HK_DEVICE_SPACE_CMYK;
    case KOT_COLOR_MODEL_GRAY:
    case KOT_COLOR_MODEL_GRAY_2:
      return HK_DEVICE_SPACE_GRAY;
    default:
      return HK_DEVICE_SPACE_RGB;
  }
}

uint32_t HK_device_space_component_count(HK_Device_Space space) {
  // Called again here so that the counts are filled even before the class set-up has run;
  // call_once makes the repeat harmless, from several threads too.
  make_device_spaces();
  return g_space_components[space];
}

HK_Device_Color HK_device_color_in_space(HK_Device_Space space, const double *c) {
  // c must hold as many values as HK_device_space_component_count answers for the space, alpha
  // last. Only CMYK needs the record and its conversion; gray repeats its one value and RGB passes
  // straight through, keeping double precision.
  KOT_Color_Record r{KOT_COLOR_MODEL_RGB, 0, 0, 0, 0, 0, 0, -1};
  switch (space) {
    case HK_DEVICE_SPACE_CMYK:
      r = {KOT_COLOR_MODEL_CMYK, float(c[0]), float(c[1]), float(c[2]), float(c[3]), float(c[4]), 0, -1};
      break;
    case HK_DEVICE_SPACE_GRAY:
      return HK_Device_Color{c[0], c[0], c[0], c[1]};
    default:
      return HK_Device_Color{c[0], c[1], c[2], c[3]};
  }
  HK_Device_Color out{0, 0, 0, 0};
  HK_device_color_for_record(r, &out);
  return out;
}

// ---- Set-up, binding and teardown -------------------------------------------------

HK_CG_Drawing_Context *HK_CG_Drawing_Context::KOF_init() {
  HK_Drawing_Context::KOF_init();
  make_device_spaces();
  pdf_read_position = 0;
  pdf_source = nullptr;
  // An existing state is kept when the object is initialised again. The colour methods use
  // device_state without testing it, so KOF_init must run before them.
  if (!device_state) device_state = new HK_CG_Device_State;
  return this;
}

HK_CG_Drawing_Context *HK_CG_Drawing_Context::HK_init_with_surface_width_height(cairo_surface_t *surface,
                                                                                double width, double height) {
  // The device is bound before the reset, because the reset also sends the defaults to it. Without
  // a surface the context still keeps its settings, just with no device. The size comes from the
  // arguments and is not compared with the surface.
  KOF_init();
  if (surface) set_HK_cg_context(cairo_create(surface));
  bounds = {{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
  HK_reset_graphics_state();
  return this;
}

HK_CG_Drawing_Context::~HK_CG_Drawing_Context() {
  // The surface reference is reached through device_state, so it must be given back before the
  // delete. The device holds a reference of its own to the surface until it is destroyed.
  if (device_state && device_state->target) cairo_surface_destroy(device_state->target);
  delete device_state;
  if (device) cairo_destroy(device);
}

uint8_t HK_CG_Drawing_Context::HK_recover_device() {
  // Answers 1 only when a new context has been put in place, and 0 both for a device in order and
  // for one that cannot be replaced.
  if (!device || cairo_status(device) == CAIRO_STATUS_SUCCESS) return 0;
  // cairo keeps an error for good: the drawing goes on with a new context
  // on the same surface, in its first state.
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
      KOF_selector_from_name("HK_recover_device"), this,
      KOF_note(cairo_status_to_string(cairo_status(device))));
  // The surface must come from device_state: a cairo context in error no longer hands out its real
  // target.
  if (!device_state || !device_state->target) return 0;
  cairo_t *fresh = cairo_create(device_state->target);
  // Hands over the new context and destroys the failed one. The device saves are dropped with it,
  // and the reset that follows drops the base's saves, so the two stacks stay in step.
  set_HK_cg_context(fresh);
  HK_reset_graphics_state();
  return 1;
}

// Takes over the caller's reference to the context and destroys the one held before. Passing the
// context already held changes nothing and takes no reference, so a caller that adds one must
// compare first, as HK_copy_settings_from does.
void HK_CG_Drawing_Context::set_HK_cg_context(cairo_t *context) {
  if (context == device) return;
  if (device) cairo_destroy(device);
  device = context;
  // A new device has no saves of ours to restore.
  if (device_state) {
    device_state->saved.clear();
    cairo_surface_t *target = device && cairo_status(device) == CAIRO_STATUS_SUCCESS ? cairo_get_target(device) : nullptr;
    // The new reference is taken before the old one is released, because both contexts may draw on
    // the same surface and its last reference could go in between.
    if (target) cairo_surface_reference(target);
    if (device_state->target) cairo_surface_destroy(device_state->target);
    device_state->target = target;
  }
}

// The surface still belongs to the device; a caller that keeps it must take its own reference.
cairo_surface_t *HK_CG_Drawing_Context::get_HK_surface() const {
  return device ? cairo_get_target(device) : nullptr;
}

HK_Device_Color HK_CG_Drawing_Context::get_HK_device_stroke_color() const { return device_state->stroke; }
HK_Device_Color HK_CG_Drawing_Context::get_HK_device_fill_color() const { return device_state->fill; }

// ---- Device colours ---------------------------------------------------------------

// Cairo paints every model in its one RGB space, so the component setter
// (same type as recorded) and the type-selecting setter agree; the type of
// the recorded colour is not needed.
void HK_CG_Drawing_Context::HK_send_stroke_record(uint32_t, const KOT_Color_Record &record) {
  if (!HK_device_color_for_record(record, &device_state->stroke)) {
    std::fputs("Cannot convert color space (ZQ_set_stroke_color:)\n", stdout);
    std::fflush(stdout);
  }
}

void HK_CG_Drawing_Context::HK_send_fill_record(uint32_t, const KOT_Color_Record &record) {
  if (!HK_device_color_for_record(record, &device_state->fill)) {
    std::fputs("Cannot convert color space (ZQ_set_fill_color:)\n", stdout);
    std::fflush(stdout);
  }
}

// cairo has one source for fills and strokes alike, so each paint loads its colour right before it
// draws. A paint that skips this step would use whichever colour was loaded last.
void HK_CG_Drawing_Context::HK_use_stroke_source() {
  const HK_Device_Color &c = device_state->stroke;
  cairo_set_source_rgba(device, c.red, c.green, c.blue, c.alpha);
}

void HK_CG_Drawing_Context::HK_use_fill_source() {
  const HK_Device_Color &c = device_state->fill;
  cairo_set_source_rgba(device, c.red, c.green, c.blue, c.alpha);
}

void HK_CG_Drawing_Context::HK_device_save() {
  if (!device) return;
  cairo_save(device);
  // cairo_save covers cairo's source but not the two colours kept here, so they are stacked beside
  // it. Both stacks must grow and shrink together.
  device_state->saved.push_back({device_state->stroke, device_state->fill});
}

void HK_CG_Drawing_Context::HK_device_restore() {
  // A cairo_restore without a matching save puts the context in error for good, so a surplus
  // restore is ignored here.
  if (!device || device_state->saved.empty()) return;
  cairo_restore(device);
  device_state->stroke = device_state->saved.back().stroke;
  device_state->fill = device_state->saved.back().fill;
  device_state->saved.pop_back();
}

KOT_Color_Record HK_CG_Drawing_Context::HK_depth_color_for(const KOT_Color_Record &request) const {
  float a = HK_color_record_alpha(&request);
  if (a == -1 && !(request.type == 0 || request.type == 3 || request.type == 10 || request.type == 13 ||
                   request.type == 1 || request.type == 11 || request.type == 2 || request.type == 12))
    a = 1;  // a colour of no known model counts as opaque
  const float o = depth_opacity, n = depth_pass_count;
  // Alpha decides how far the grey leaves white: at a = 0 g is 1, at a = 1 it is the depth
  // opacity. Later passes are lighter. With o = 0.5, a = 1, n = 4 and pass 2, g is first 0.5, then
  // 0.5 + 0.5 * 0.5 = 0.75.
  float g = 1 - (1 - o) * a;
  if (n != 0) g = g + (static_cast<float>(depth_pass) / n) * (1 - g) * a;
  // The result is opaque, since the request's alpha has already gone into the grey; its index
  // fields are carried over.
  return KOT_Color_Record{KOT_COLOR_MODEL_RGB, g, g, g, 1.0f, 0, request.index_type, request.index};
}

// ---- Device state and pages ---------------------------------------------------------

void HK_CG_Drawing_Context::HK_send_line_state() {
  if (!device) return;
  // Sends the fields whether or not they changed, unlike the setters, so it suits a device whose
  // state is unknown or new.
  cairo_set_line_width(device, line_width);
  cairo_set_line_cap(device, cap_for(line_cap));
  cairo_set_line_join(device, join_for(line_join));
  cairo_set_miter_limit(device, miter_limit);
}

void HK_CG_Drawing_Context::HK_apply_state_to_device() {
  HK_send_fill_record(HK_color_record(fill_color).type, HK_color_record(fill_color));
  HK_send_stroke_record(HK_color_record(stroke_color).type, HK_color_record(stroke_color));
  HK_send_line_state();
}

void HK_CG_Drawing_Context::HK_apply_stroke_color_to_device() {
  HK_send_stroke_record(HK_color_record(stroke_color).type, HK_color_record(stroke_color));
}

void HK_CG_Drawing_Context::HK_copy_settings_from(HK_Drawing_Context *other) {
  if (!other) return;
  HK_Drawing_Context::HK_copy_settings_from(other);
  draws_from_image_caches = other->draws_from_image_caches;
  shows_edit_marks = other->shows_edit_marks;
  if (other->KOF_is_kind_of_class(HK_CG_Drawing_Context::KOF_class_record())) {
    auto *cg = static_cast<HK_CG_Drawing_Context *>(other);
    // Both contexts draw into one device; each holds a reference of its own.
    if (cg->device != device) set_HK_cg_context(cg->device ? cairo_reference(cg->device) : nullptr);
    // The sent colours live outside cairo's context, so sharing the device does not bring them
    // along. They are copied last, after the base has copied its settings.
    device_state->stroke = cg->device_state->stroke;
    device_state->fill = cg->device_state->fill;
  }
}

void HK_CG_Drawing_Context::HK_copy_colors_from(HK_Drawing_Context *other) {
  HK_Drawing_Context::HK_copy_colors_from(other);
}

void HK_CG_Drawing_Context::HK_begin_page() {
  if (!device) return;
  cairo_surface_t *surface = cairo_get_target(device);
  const double width = static_cast<double>(bounds.maximum.x) - bounds.minimum.x;
  const double height = static_cast<double>(bounds.maximum.y) - bounds.minimum.y;
  // A PDF page can change size only before something is drawn on it, so this must come before the
  // first paint of the page. Other surface types, and bounds with no area, keep the size they
  // have.
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF && width > 0 && height > 0)
    cairo_pdf_surface_set_size(surface, width, height);
}

void HK_CG_Drawing_Context::HK_end_page() {
  if (device) cairo_show_page(device);
}

void HK_CG_Drawing_Context::HK_set_antialiasing(uint8_t flag) {
  if (flag == antialiasing) return;
  antialiasing = flag;
  if (device) cairo_set_antialias(device, antialias_for(flag));
}

void HK_CG_Drawing_Context::HK_set_line_cap(uint32_t cap) {
  // A depth_pass of -1 means that no depth pass is running. During one, caps are forced to round,
  // and the forced value is also what the field keeps.
  if (depth_pass != -1) cap = 1;
  if (cap == line_cap) return;
  line_cap = cap;
  if (device) cairo_set_line_cap(device, cap_for(cap));
}

void HK_CG_Drawing_Context::HK_set_line_join(uint32_t join) {
  // Joins are forced to round during a depth pass, in the same way as the caps.
  if (depth_pass != -1) join = 1;
  if (join == line_join) return;
  line_join = join;
  if (device) cairo_set_line_join(device, join_for(join));
}

void HK_CG_Drawing_Context::HK_set_line_width(float width) {
  // Each depth pass draws wider than the one before: a width of 2 becomes 3 in pass 0 and 6 in
  // pass 3. The widened value is stored in line_width, so a caller must pass the plain width here
  // and not the field.
  if (depth_pass != -1) width = width + static_cast<float>(depth_pass + 1);
  line_width = width;
  if (device) cairo_set_line_width(device, width);
}

void HK_CG_Drawing_Context::HK_set_miter_limit(float limit) {
  if (limit == miter_limit) return;  // a NaN on either side counts as a change
  miter_limit = limit;
  if (device) cairo_set_miter_limit(device, limit);
}

void HK_CG_Drawing_Context::HK_set_stroke_color(KOT_Color_Value *color) {
  if (!color) return;
  // In a depth pass the requested colour is replaced by its grey in both the record and the device
  // colour. The grey is already RGB, so it is written to the device state directly, with no
  // conversion. It is worked out anew on each call because it depends on the pass.
  if (depth_pass != -1) {
    const KOT_Color_Record grey = HK_depth_color_for(HK_color_record(color));
    HK_set_color_record(stroke_color, grey);
    device_state->stroke = {grey.component_1, grey.component_1, grey.component_1, 1};
    return;
  }
  if (stroke_color->KOT_is_equal_to_color(color)) return;
  HK_send_stroke_record(HK_color_record(stroke_color).type, HK_color_record(color));
  HK_set_color_record(stroke_color, HK_color_record(color));
}

void HK_CG_Drawing_Context::HK_set_stroke_color_value(const KOT_Color_Record *record) {
  if (!record) return;
  // Unlike HK_set_stroke_color, this takes the record as it is: no depth grey and no comparison
  // with the current colour.
  HK_send_stroke_record(HK_color_record(stroke_color).type, *record);
  HK_set_color_record(stroke_color, *record);
}

void HK_CG_Drawing_Context::HK_set_fill_color(KOT_Color_Value *color) {
  if (!color) return;
  // Same course as for the stroke colour: the grey of the depth pass goes to the record and to the
  // device colour.
  if (depth_pass != -1) {
    const KOT_Color_Record grey = HK_depth_color_for(HK_color_record(color));
    HK_set_color_record(fill_color, grey);
    device_state->fill = {grey.component_1, grey.component_1, grey.component_1, 1};
    return;
  }
  if (fill_color->KOT_is_equal_to_color(color)) return;
  HK_send_fill_record(HK_color_record(fill_color).type, HK_color_record(color));
  HK_set_color_record(fill_color, HK_color_record(color));
}

void HK_CG_Drawing_Context::HK_set_fill_color_value(const KOT_Color_Record *record) {
  if (!record) return;
  HK_send_fill_record(HK_color_record(fill_color).type, *record);
  HK_set_color_record(fill_color, *record);
}

void HK_CG_Drawing_Context::HK_set_text_color(KOT_Color_Value *color) {
  if (!color || text_color->KOT_is_equal_to_color(color)) return;
  HK_set_color_record(text_color, HK_color_record(color));
  // Reached only when the colour differs, so setting the same text colour again keeps the prepared
  // attributes. The device is not told anything here.
  HK_drop_text_attributes();
}

void HK_CG_Drawing_Context::HK_send_dash(KOF_Float_Array *pattern, float phase) {
  if (!device) return;
  // An empty or null pattern means a solid line. A pattern goes through the checking helper,
  // because cairo stops drawing for good on a dash it does not accept. The fields dash and
  // dash_phase are not changed here.
  if (pattern && pattern->length)
    ZQHARDWARE_64_context_set_line_dash(device, pattern->elements, pattern->length, phase);
  else
    cairo_set_dash(device, nullptr, 0, 0);
}

void HK_CG_Drawing_Context::HK_set_line_dash_phase(KOF_Float_Array *pattern, float phase) {
  if (pattern) {
    // A NaN among the lengths or as the phase makes this comparison fail, so such a dash is taken
    // as new on every call.
    if (same_lengths(pattern, dash) && phase == dash_phase) return;
    // The lengths are copied into the context's own array, and that copy is what gets sent; the
    // caller's pattern is not kept.
    dash->KOF_float_array_copy_from(pattern);
    dash_phase = phase;
    HK_send_dash(dash, phase);
    return;
  }
  // Without a pattern the phase is still recorded, but the device gets a solid line with phase 0.
  dash_phase = phase;
  dash->length = 0;
  HK_send_dash(nullptr, 0);
}

void HK_CG_Drawing_Context::HK_reset_graphics_state() {
  // The fields are set first, because the send methods further down read them. This part runs
  // without a device as well.
  antialiasing = default_antialiasing;
  line_width = default_line_width;
  miter_limit = default_miter_limit;
  line_cap = default_line_cap;
  line_join = default_line_join;
  dash->KOF_float_array_copy_from(default_dash);
  dash_phase = default_dash_phase;
  HK_set_color_record(stroke_color, HK_color_record(default_stroke_color));
  HK_set_color_record(fill_color, HK_color_record(default_fill_color));
  HK_set_color_record(text_color, HK_color_record(default_text_color));
  path_element_count = 0;
  // The base forgets the font, the text attributes and the saved states
  // and makes the transform copy the identity.
  HK_Drawing_Context::HK_reset_graphics_state();
  if (!device) return;
  cairo_set_antialias(device, antialias_for(default_antialiasing));
  HK_send_line_state();
  HK_send_dash(default_dash, default_dash_phase);
  HK_send_stroke_record(HK_color_record(stroke_color).type, HK_color_record(stroke_color));
  HK_send_fill_record(HK_color_record(fill_color).type, HK_color_record(fill_color));
  // The device keeps its matrix through a reset. The copy, made the identity by the base a moment
  // ago, is therefore read back from the device, which must happen after the base's reset and
  // before the inverse is worked out.
  cairo_matrix_t m;
  cairo_get_matrix(device, &m);
  transform = HK_affine_of_cairo_matrix(m);
  HK_update_inverse_transform();
}

void HK_CG_Drawing_Context::HK_flush() {
  if (device) cairo_surface_flush(cairo_get_target(device));
}

void HK_CG_Drawing_Context::HK_synchronize() {
  if (device) cairo_surface_flush(cairo_get_target(device));
}

void HK_CG_Drawing_Context::HK_clear_bounds() {
  if (!device) return;
  // Declared before the save, so its destructor runs after cairo_restore and the caller's path
  // comes back under the unchanged matrix.
  Kept_Path kept(device);
  cairo_save(device);
  // The clear operator removes what is there instead of painting a colour, so no source is loaded.
  // A plain cairo_save is enough around it, since the two kept colours are not touched.
  cairo_set_operator(device, CAIRO_OPERATOR_CLEAR);
  add_box(device, bounds);
  HK_device_check_before_paint(device, this, "HK_fill_path", false);
  cairo_fill(device);
  cairo_restore(device);
}

void HK_CG_Drawing_Context::HK_save_device_state_with_defaults() {
  if (!device) return;
  // Pairs with HK_device_restore. Only the device goes to its default smoothing and dash; the
  // fields of the context keep their values, and the base's stack gets no entry.
  HK_device_save();
  cairo_set_antialias(device, antialias_for(default_antialiasing));
  HK_send_dash(default_dash, default_dash_phase);
}

void HK_CG_Drawing_Context::HK_save_graphics_state() {
  // The base stacks its own record before the device is saved. Without a device just the base's
  // stack grows, which is why the restore treats the two separately.
  HK_Drawing_Context::HK_save_graphics_state();
  if (!device) return;
  HK_device_save();
  cairo_set_antialias(device, antialias_for(default_antialiasing));
}

void HK_CG_Drawing_Context::HK_restore_graphics_state() {
  // If this replaces a broken device, both stacks are empty afterwards, and the restore below
  // finds nothing to take back.
  HK_recover_device();
  HK_Device_Recovery recovery{this};
  HK_device_restore();
  if (saved_states->length == 0) return;
  auto *saved = static_cast<HK_Device_Helper *>(saved_states->elements[saved_states->length - 1]);
  // The field alone is set: cairo's own smoothing came back with HK_device_restore.
  antialiasing = saved->antialiasing;
  // The colours are compared first, so one that has not changed since the save is neither
  // converted nor written again.
  if (!HK_color_records_equal(&saved->stroke_color, &HK_color_record(stroke_color))) {
    HK_send_stroke_record(HK_color_record(stroke_color).type, saved->stroke_color);
    HK_set_color_record(stroke_color, saved->stroke_color);
  }
  if (!HK_color_records_equal(&saved->fill_color, &HK_color_record(fill_color))) {
    HK_send_fill_record(HK_color_record(fill_color).type, saved->fill_color);
    HK_set_color_record(fill_color, saved->fill_color);
  }
  if (!HK_color_records_equal(&saved->text_color, &HK_color_record(text_color))) {
    HK_set_color_record(text_color, saved->text_color);
    HK_drop_text_attributes();
  }
  // The array is shortened by hand, so the reference it held to the entry is released here. That
  // must come last, after the colours have been read from the entry.
  saved_states->length -= 1;
  saved->KOF_release();
}

void HK_CG_Drawing_Context::HK_set_stroke_color_components(HK_Color_Components components) {
  const KOT_Color_Record record = HK_color_record_of_components(components);
  HK_send_stroke_record(HK_color_record(stroke_color).type, record);
  HK_set_color_record(stroke_color, record);
}

// ---- Transforms ----------------------------------------------------------------------

void HK_CG_Drawing_Context::HK_translate(KOG_Point d) {
  transform.tx += d.x;
  transform.ty += d.y;
  HK_update_inverse_transform();
  if (!device) return;
  if (!HK_device_transform(device, {1, 0, 0, 1, d.x, d.y})) HK_report_unsendable_transform(this, "HK_translate:");
}

void HK_CG_Drawing_Context::HK_scale(KOG_Point f) {
  transform.a11 *= f.x;
  transform.a12 *= f.x;
  transform.tx *= f.x;
  transform.a21 *= f.y;
  transform.a22 *= f.y;
  transform.ty *= f.y;
  HK_update_inverse_transform();
  if (!device) return;
  if (!HK_device_transform(device, {f.x, 0, 0, f.y, 0, 0})) HK_report_unsendable_transform(this, "HK_scale:");
}

void HK_CG_Drawing_Context::HK_scale_about(KOT_Scale_Translate st) {
  // With sx = 2 and tx = 3 the matrix has the offset 6, so x = 1 goes to 2 * 1 + 6 = 8, the same
  // as 2 * (1 + 3).
  if (!device) return;
  // A scale, then a translation in the scaled coordinates: points are
  // translated first.
  if (!HK_device_transform(device, {st.sx, 0, 0, st.sy, st.sx * st.tx, st.sy * st.ty}))
    HK_report_unsendable_transform(this, "HK_scale_about:");
}

void HK_CG_Drawing_Context::HK_concat_transform(KOT_Affine g) {
  HK_compose_affine(g, transform);
  HK_update_inverse_transform();
  if (!device) return;
  if (!HK_device_transform(device, g)) HK_report_unsendable_transform(this, "HK_concat_transform:");
}

// The qualified name calls this class's method directly, so an override of HK_concat_transform in
// a subclass is not used. The next method does the same.
void HK_CG_Drawing_Context::HK_concat_path_transform(KOT_Affine g) { HK_CG_Drawing_Context::HK_concat_transform(g); }
void HK_CG_Drawing_Context::HK_set_path_undo_transform(KOT_Affine g) {
  HK_CG_Drawing_Context::HK_concat_transform(g);
}

void HK_CG_Drawing_Context::HK_clip_to_bounds() {
  HK_Device_Recovery recovery{this};
  if (!device) return;
  // cairo_clip uses up the current path, so the caller's is put aside first. A clip can only get
  // smaller; going back takes a restore of a save made before it.
  Kept_Path kept(device);
  add_box(device, bounds);
  cairo_clip(device);
}

void HK_CG_Drawing_Context::KOT_begin_embedded_view_name_clip_from_to(ZQ_Root *, KOF_String *, uint8_t clip,
                                                                     KOG_Float_Point from, KOG_Float_Point to) {
  if (!device) return;
  // Saved before the clip flag is looked at, because KOT_end_embedded_view_name restores without
  // knowing whether there was a clip.
  HK_device_save();
  if (clip != 1) return;
  Kept_Path kept(device);
  add_box(device, KOT_Float_Box{{from.x, from.y}, {to.x, to.y}});
  cairo_clip(device);
}

void HK_CG_Drawing_Context::KOT_end_embedded_view_name(ZQ_Root *, KOF_String *) { HK_device_restore(); }

void HK_CG_Drawing_Context::HK_stroke_rect(KOT_Float_Box box) {
  if (!device) return;
  // The rectangle is stroked on its own: the caller's path is put back on return and
  // path_element_count stays as it was.
  Kept_Path kept(device);
  add_box(device, box);
  HK_use_stroke_source();
  HK_device_stroke(device, this, "HK_stroke_path");
}

// ---- Paths and paints -------------------------------------------------------------------

void HK_CG_Drawing_Context::HK_move_to(KOG_Float_Point p) {
  // A move is not counted, so a path made of moves alone has path_element_count 0 and is not
  // painted.
  if (device) HK_device_move_to(device, p.x, p.y);
}

void HK_CG_Drawing_Context::HK_line_to(KOG_Float_Point p) {
  if (device) HK_device_line_to(device, p.x, p.y);
  // Counted even without a device, so that the count does not depend on one being there.
  path_element_count += 1;
}

void HK_CG_Drawing_Context::HK_curve_to_control1_control2(KOG_Float_Point c1, KOG_Float_Point c2,
                                                          KOG_Float_Point end) {
  if (!device) {
    if (!segmentwise_stroking) path_element_count += 1;
    return;
  }
  HK_device_curve_to(device, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
  // With segmentwise stroking the curve is painted at once. The stroke uses up cairo's path, so
  // the curve is not counted and a later HK_stroke_path does not take it for something left to
  // draw.
  if (segmentwise_stroking) {
    HK_use_stroke_source();
    HK_device_stroke(device, this, "HK_stroke_path");
  } else {
    path_element_count += 1;
  }
}

void HK_CG_Drawing_Context::HK_arc_to_corner_to_radius(KOG_Float_Point corner, KOG_Float_Point to, float radius) {
  if (device) add_arc_to(device, corner.x, corner.y, to.x, to.y, radius);
  path_element_count += 1;
}

void HK_CG_Drawing_Context::HK_arc_center_radius_start_end_clockwise(KOG_Float_Point center, float radius,
                                                                     float start, float end, uint8_t clockwise) {
  if (device) add_arc(device, center.x, center.y, radius, start, end, clockwise != 0);
  path_element_count += 1;
}

void HK_CG_Drawing_Context::HK_begin_path() {
  // Also forgets that a point of the earlier path was held at the bound, so the next paint does
  // not report it. The helper accepts a null device.
  HK_device_new_path(device);
  path_element_count = 0;
}

void HK_CG_Drawing_Context::HK_close_path() {
  if (device && path_element_count) cairo_close_path(device);
}

void HK_CG_Drawing_Context::HK_stroke_path() {
  // When this replaces the device, the reset behind it sets path_element_count to 0, so the method
  // returns below without painting: the new context has no path. It must come before the count is
  // tested.
  HK_recover_device();
  HK_Device_Recovery recovery{this};
  if (path_element_count == 0) return;
  // Cleared before the device is tested, so the path counts as used up with or without one.
  path_element_count = 0;
  if (!device) return;
  HK_use_stroke_source();
  if (stroke_in_device_space) {
    // The line width and dash are then in device pixels.
    cairo_matrix_t user;
    // cairo keeps the path in device coordinates, so changing the matrix now leaves its shape
    // alone and affects just the pen and the dash. Under a scale of 3, a width of 1 draws one
    // pixel wide instead of three.
    cairo_get_matrix(device, &user);
    cairo_identity_matrix(device);
    HK_device_stroke(device, this, "HK_stroke_path");
    cairo_set_matrix(device, &user);
    // The request holds for one stroke and must be made again for the next.
    stroke_in_device_space = 0;
  } else {
    HK_device_stroke(device, this, "HK_stroke_path");
  }
}

void HK_CG_Drawing_Context::HK_fill_path() {
  HK_recover_device();
  HK_Device_Recovery recovery{this};
  if (path_element_count == 0) return;
  path_element_count = 0;
  if (!device) return;
  HK_use_fill_source();
  // For a fill the check can only report a point held at the bound; it answers true, so its result
  // is not needed.
  HK_device_check_before_paint(device, this, "HK_fill_path", false);
  cairo_fill(device);
}

void HK_CG_Drawing_Context::HK_eo_fill_path() {
  if (path_element_count == 0) return;
  path_element_count = 0;
  if (!device) return;
  HK_use_fill_source();
  cairo_set_fill_rule(device, CAIRO_FILL_RULE_EVEN_ODD);
  HK_device_check_before_paint(device, this, "HK_fill_path", false);
  cairo_fill(device);
  // The other fills and clips do not set a rule and count on winding, so it must be put back after
  // every even-odd operation.
  cairo_set_fill_rule(device, CAIRO_FILL_RULE_WINDING);
}

void HK_CG_Drawing_Context::HK_fill_and_stroke_path() {
  if (path_element_count == 0) return;
  path_element_count = 0;
  if (!device) return;
  HK_use_fill_source();
  HK_device_check_before_paint(device, this, "HK_fill_path", false);
  // The preserving fill leaves the path for the stroke that follows. The check before it has
  // already cleared the mark of a held point, so the stroke does not report the same path twice.
  cairo_fill_preserve(device);
  HK_use_stroke_source();
  HK_device_stroke(device, this, "HK_stroke_path");
}

namespace {

// The box of four corners whose sides run along the axes (either way
// round), with width and height; false for any other quadrilateral.
bool cg_context_upright_box(const KOG_Float_Point *p, double *x0, double *y0, double *x1, double *y1) {
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return false;
  // The corners may start along either axis and run either way. (0, 0), (4, 0), (4, 3), (0, 3)
  // goes across first and gives the box from (0, 0) to (4, 3). The sides are compared exactly, so
  // a slightly tilted one does not pass.
  const bool across_first = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  const bool up_first = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!across_first && !up_first) return false;
  *x0 = std::min(p[0].x, p[2].x);
  *x1 = std::max(p[0].x, p[2].x);
  *y0 = std::min(p[0].y, p[2].y);
  *y1 = std::max(p[0].y, p[2].y);
  // A box without width or height is turned down, although the outputs have been written by then;
  // callers must look at the answer first.
  return *x1 > *x0 && *y1 > *y0;
}

}  // namespace

void HK_CG_Drawing_Context::HK_fill_and_stroke_quad(const KOG_Float_Point *corners) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // This method draws fill and outline as one filled rectangle where that gives the same pixels,
  // and leaves every other case to the base. A stroke in device space is left out because its
  // width is not in user units.
  if (!corners || !device || cairo_status(device) != CAIRO_STATUS_SUCCESS || stroke_in_device_space ||
      !cg_context_upright_box(corners, &x0, &y0, &x1, &y1)) {
    HK_Drawing_Context::HK_fill_and_stroke_quad(corners);
    return;
  }
  const HK_Device_Color &f = device_state->fill, &s = device_state->stroke;
  cairo_matrix_t m;
  cairo_get_matrix(device, &m);
  // The group target is asked for, because drawing may be redirected into a group whose surface
  // differs from the device's own.
  cairo_surface_t *target = cairo_get_group_target(device);
  const cairo_operator_t op = cairo_get_operator(device);
  const double half = cairo_get_line_width(device) / 2;
  // Without smoothing a pixel is either painted or not, so the fill and the outline together cover
  // the same pixels as one larger box. Partly covered edge pixels would blend twice and come out
  // differently.
  const bool whole_pixels = target && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                            cairo_get_antialias(device) == CAIRO_ANTIALIAS_NONE &&
                            cairo_get_fill_rule(device) == CAIRO_FILL_RULE_WINDING &&
                            (op == CAIRO_OPERATOR_OVER || op == CAIRO_OPERATOR_SOURCE);
  // At a right angle the miter is 1 / sin(45 degrees) times the line width, the square root of 2.
  // A lower limit would cut the corners off, and the outline would no longer be a rectangle; a
  // dash would leave gaps.
  const bool mitred_solid = cairo_get_line_join(device) == CAIRO_LINE_JOIN_MITER &&
                            cairo_get_miter_limit(device) >= M_SQRT2 && cairo_get_dash_count(device) == 0 &&
                            std::isfinite(half) && half >= 0;
  // The inner half of the outline lies over the fill. Painting that strip twice makes no
  // difference only when both colours are equal and opaque.
  const bool one_opaque_colour =
      f.alpha == 1.0 && s.alpha == 1.0 && f.red == s.red && f.green == s.green && f.blue == s.blue;
  // The grown box must stay where the device draws it as given.
  const double limit = HK_get_device_coordinate_limit();
  double dx[2] = {x0 - half, x1 + half}, dy[2] = {y0 - half, y1 + half};
  bool near = true;
  for (double &x : dx)
    for (double &y : dy) {
      double ux = x, uy = y;
      cairo_user_to_device(device, &ux, &uy);
      near = near && std::isfinite(ux) && std::isfinite(uy) && std::fabs(ux) <= limit && std::fabs(uy) <= limit;
    }
  // The entries m.xy and m.yx must be 0 so that the box stays upright on the device. The corners
  // must lie within the limit because the rectangle below goes to cairo without being held at the
  // bound.
  if (!whole_pixels || !mitred_solid || !one_opaque_colour || m.xy != 0 || m.yx != 0 || !near) {
    HK_Drawing_Context::HK_fill_and_stroke_quad(corners);
    return;
  }
  HK_device_new_path(device);
  // Grown by half the line width on every side: a box from 0 to 10 with a line width of 2 becomes
  // -1 to 11, 12 wide.
  cairo_rectangle(device, x0 - half, y0 - half, (x1 - x0) + 2 * half, (y1 - y0) + 2 * half);
  path_element_count = 0;
  HK_use_fill_source();
  HK_device_check_before_paint(device, this, "HK_fill_path", false);
  cairo_fill(device);
}

void HK_CG_Drawing_Context::HK_eo_fill_and_stroke_path() {
  if (path_element_count == 0) return;
  path_element_count = 0;
  if (!device) return;
  HK_use_fill_source();
  cairo_set_fill_rule(device, CAIRO_FILL_RULE_EVEN_ODD);
  HK_device_check_before_paint(device, this, "HK_fill_path", false);
  // The path is kept for the stroke, and the rule goes back to winding right after the fill has
  // used it.
  cairo_fill_preserve(device);
  cairo_set_fill_rule(device, CAIRO_FILL_RULE_WINDING);
  HK_use_stroke_source();
  HK_device_stroke(device, this, "HK_stroke_path");
}

void HK_CG_Drawing_Context::HK_clip_to_path() {
  if (path_element_count == 0) return;
  // cairo_clip uses up the path, so the count goes to 0 as it does after a paint.
  path_element_count = 0;
  if (device) cairo_clip(device);
}

void HK_CG_Drawing_Context::HK_eo_clip_to_path() {
  if (path_element_count == 0) return;
  path_element_count = 0;
  if (!device) return;
  // cairo_clip follows the fill rule, which is why the rule is switched around a clip as well.
  cairo_set_fill_rule(device, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(device);
  cairo_set_fill_rule(device, CAIRO_FILL_RULE_WINDING);
}

void HK_CG_Drawing_Context::HK_add_path_elements_points(KOF_Unsigned_Array *codes, KOF_Float_Array *values) {
  if (!codes || codes->length == 0) return;
  if (!device) {
    HK_Drawing_Context::HK_add_path_elements_points(codes, values);
    return;
  }
  const float *v = values ? values->elements : nullptr;
  const uint32_t available = values ? values->length : 0;
  uint32_t at = 0;
  for (uint32_t i = 0; i < codes->length; ++i) {
    const uint32_t code = codes->elements[i];
    // at does not pass available, because need is tested before it is added; the unsigned
    // subtraction therefore cannot wrap. A code that needs 6 values with 4 left ends the list, and
    // what came before it has already been added or painted.
    const uint32_t need = HK_path_code_value_count(code);
    // A list that promises more values than it holds stops here.
    if (need > available - at) return;
    // Without a values array p is null, but then available is 0 and every code that needs values
    // has already been turned away.
    const float *p = v ? v + at : nullptr;
    at += need;
    switch (code) {
      case HK_PATH_MOVE: HK_device_move_to(device, p[0], p[1]); break;
      case HK_PATH_LINE: HK_device_line_to(device, p[0], p[1]); path_element_count += 1; break;
      case HK_PATH_CURVE:
        HK_device_curve_to(device, p[0], p[1], p[2], p[3], p[4], p[5]);
        path_element_count += 1;
        break;
      case HK_PATH_ARC_TO:
      case HK_PATH_ARC_TO_VARIANT:
        add_arc_to(device, p[0], p[1], p[2], p[3], p[4]);
        path_element_count += 1;
        break;
      case HK_PATH_BEGIN: cairo_new_path(device); path_element_count = 0; break;
      case HK_PATH_CLOSE: if (path_element_count) cairo_close_path(device); break;
      case HK_PATH_ARC_CLOCKWISE:
      case HK_PATH_ARC_COUNTER_CLOCKWISE:
        add_arc(device, p[0], p[1], p[2], p[3], p[4], code == HK_PATH_ARC_CLOCKWISE);
        path_element_count += 1;
        break;
      case HK_PAINT_STROKE:
        // Paint codes follow the rule of the paint methods: with no counted element they are
        // skipped, and after painting the count is 0.
        if (path_element_count) {
          HK_use_stroke_source();
          HK_device_stroke(device, this, "HK_stroke_path");
          path_element_count = 0;
        }
        break;
      case HK_PAINT_FILL:
        if (path_element_count) {
          HK_use_fill_source();
          HK_device_check_before_paint(device, this, "HK_fill_path", false);
  cairo_fill(device);
          path_element_count = 0;
        }
        break;
      case HK_PAINT_EO_FILL:
        if (path_element_count) {
          HK_use_fill_source();
          cairo_set_fill_rule(device, CAIRO_FILL_RULE_EVEN_ODD);
          HK_device_check_before_paint(device, this, "HK_fill_path", false);
  cairo_fill(device);
          cairo_set_fill_rule(device, CAIRO_FILL_RULE_WINDING);
          path_element_count = 0;
        }
        break;
      // An unknown code adds nothing, but the values it is said to take have been stepped over, so
      // the next code still finds its own.
      default: break;
    }
  }
}

// ---- Text state ------------------------------------------------------------------------

void HK_CG_Drawing_Context::HK_set_font(HK_Font_Interface *new_font) { HK_Drawing_Context::HK_set_font(new_font); }
void HK_CG_Drawing_Context::HK_set_text_position(KOG_Float_Point position) { text_position = position; }

// ---- Exported device helpers --------------------------------------------------------------

extern "C" void ZQHARDWARE_64_context_set_line_dash(cairo_t *device, const float *lengths, uint32_t count,
                                                   float phase) {
  if (!device) return;
  if (!lengths || count == 0) {
    cairo_set_dash(device, nullptr, 0, 0);
    return;
  }
  // cairo takes doubles, so the float lengths are widened into an array that lasts until cairo has
  // copied them.
  std::vector<double> copy(lengths, lengths + count);
  bool usable = std::isfinite(phase);
  bool any_positive = false;
  // Zero lengths are allowed beside a positive one: {3, 0} passes, while {0, 0} does not. One
  // negative, infinite or NaN length, or such a phase where it is not finite, refuses the whole
  // dash.
  for (double d : copy) {
    if (!std::isfinite(d) || d < 0) usable = false;
    if (d > 0) any_positive = true;
  }
  if (!usable || !any_positive) {
    // Cairo would refuse such a dash and stop drawing for good.
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("HK_set_line_dash:phase:"), nullptr,
        KOF_note("Dash lengths must be finite, not negative and not all 0; the line is drawn solid."));
    cairo_set_dash(device, nullptr, 0, 0);
    return;
  }
  cairo_set_dash(device, copy.data(), static_cast<int>(count), phase);
}

extern "C" void ZQHARDWARE_64_context_add_lines(cairo_t *device, const float *points, uint32_t count) {
  // count is in points, so 2 * count floats are read. One point gives just a move. The function
  // knows only the device, so path_element_count of a drawing context is not raised by these
  // lines.
  if (!device || !points || count == 0) return;
  HK_device_move_to(device, points[0], points[1]);
  for (uint32_t i = 1; i < count; ++i) HK_device_line_to(device, points[2 * i], points[2 * i + 1]);
}

extern "C" void HK_cg_drawing_context_class_setup(int32_t phase) {
  // Phases other than 1 do nothing; the component counts are also made on demand by
  // HK_device_space_component_count.
  if (phase == 1) make_device_spaces();
}

ZQ_DEFINE_CLASS(HK_CG_Drawing_Context, HK_Drawing_Context, {}, {})
