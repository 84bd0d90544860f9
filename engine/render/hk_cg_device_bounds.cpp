#include "engine/render/hk_cg_device_bounds.h"

#include <cairo.h>

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace {

std::atomic<double> g_bounds_coordinate_limit{1.0e6};
std::atomic<double> g_bounds_dash_limit{1.0e7};
// Whether a point was held at the bound since the last paint (per thread:
// a context is used by one thread at a time).
thread_local bool t_bounds_held = false;

double bounds_clamp(double v, double limit) {
  if (!(v == v)) return 0;  // NaN
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return v;
}

// The user point held within the limit in device space.
void bounds_hold(cairo_t *device, double *x, double *y) {
  const double limit = g_bounds_coordinate_limit.load(std::memory_order_relaxed);
  // Only the device point counts: user coordinates far beyond the limit
  // are fine where the transform brings them onto the device.
  double dx = *x, dy = *y;
  cairo_user_to_device(device, &dx, &dy);
  if (std::isfinite(dx) && std::isfinite(dy) && std::fabs(dx) <= limit && std::fabs(dy) <= limit) return;
  dx = bounds_clamp(dx, limit);
  dy = bounds_clamp(dy, limit);
  cairo_device_to_user(device, &dx, &dy);
  *x = dx;
  *y = dy;
  t_bounds_held = true;
}

// ---- Curves far outside the surface
//
// Cairo flattens a curve into segments as fine as its tolerance over the
// curve's whole length, wherever it lies: curves reaching far beyond a
// pixel surface cost millions of segments (and a gradient fill over them
// can run the surface itself out of memory). A curve is therefore split
// until each piece either lies near the surface (it goes to cairo as a
// curve) or lies wholly outside it: such a piece goes as the straight chord
// between its ends. The chord stays within the piece's control points, so
// every pixel of the surface is covered, filled and clipped exactly as by
// the curve; strokes too, as long as the surface is widened by the stroke's
// reach.

struct Bounds_Box {
  double x0, y0, x1, y1;
};

// The target's pixels in device space, widened by the reach of a stroke
// with the device's line width and miter limit; false for targets that are
// not pixel surfaces (vector surfaces keep curves as curves).
bool bounds_pixel_region(cairo_t *device, Bounds_Box *region) {
  cairo_surface_t *target = cairo_get_target(device);
  if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
    return false;
  double offset_x = 0, offset_y = 0, scale_x = 1, scale_y = 1;
  cairo_surface_get_device_offset(target, &offset_x, &offset_y);
  cairo_surface_get_device_scale(target, &scale_x, &scale_y);
  if (!(scale_x > 0) || !(scale_y > 0)) return false;
  const double width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  double wx = cairo_get_line_width(device), wy = 0, hx = 0, hy = wx;
  cairo_user_to_device_distance(device, &wx, &wy);
  cairo_user_to_device_distance(device, &hx, &hy);
  const double reach = std::max(std::hypot(wx, wy), std::hypot(hx, hy)) * std::max(1.0, cairo_get_miter_limit(device)) / 2 + 2;
  if (!std::isfinite(reach)) return false;
  region->x0 = (0 - offset_x) / scale_x - reach;
  region->y0 = (0 - offset_y) / scale_y - reach;
  region->x1 = (width - offset_x) / scale_x + reach;
  region->y1 = (height - offset_y) / scale_y + reach;
  return true;
}

// Pieces smaller than this many times the region go to cairo whole.
constexpr double k_bounds_piece_ratio = 4;
constexpr int k_bounds_deepest_split = 40;

struct Bounds_Curve_Sink {
  cairo_t *device;
  Bounds_Box region;
  double largest_piece;
  void point_to_user(double *x, double *y) const { cairo_device_to_user(device, x, y); }
  void line(double x, double y) const {
    point_to_user(&x, &y);
    cairo_line_to(device, x, y);
  }
  void curve(const double *p) const {
    double x1 = p[2], y1 = p[3], x2 = p[4], y2 = p[5], x3 = p[6], y3 = p[7];
    point_to_user(&x1, &y1);
    point_to_user(&x2, &y2);
    point_to_user(&x3, &y3);
    cairo_curve_to(device, x1, y1, x2, y2, x3, y3);
  }
  // p: the four device points (x, y) of one piece.
  void piece(const double *p, int depth) const {
    const double box_x0 = std::min({p[0], p[2], p[4], p[6]}), box_x1 = std::max({p[0], p[2], p[4], p[6]});
    const double box_y0 = std::min({p[1], p[3], p[5], p[7]}), box_y1 = std::max({p[1], p[3], p[5], p[7]});
    if (box_x1 < region.x0 || box_x0 > region.x1 || box_y1 < region.y0 || box_y0 > region.y1) {
      line(p[6], p[7]);
      return;
    }
    if (depth >= k_bounds_deepest_split || std::max(box_x1 - box_x0, box_y1 - box_y0) <= largest_piece) {
      curve(p);
      return;
    }
    // De Casteljau at one half.
    double left[8], right[8];
    const double ax = (p[0] + p[2]) / 2, ay = (p[1] + p[3]) / 2, bx = (p[2] + p[4]) / 2, by = (p[3] + p[5]) / 2;
    const double cx = (p[4] + p[6]) / 2, cy = (p[5] + p[7]) / 2;
    const double dx = (ax + bx) / 2, dy = (ay + by) / 2, ex = (bx + cx) / 2, ey = (by + cy) / 2;
    const double mx = (dx + ex) / 2, my = (dy + ey) / 2;
    const double l[8] = {p[0], p[1], ax, ay, dx, dy, mx, my};
    const double r[8] = {mx, my, ex, ey, cx, cy, p[6], p[7]};
    std::copy(l, l + 8, left);
    std::copy(r, r + 8, right);
    piece(left, depth + 1);
    piece(right, depth + 1);
  }
};

// Sends the curve from the current point; false when cairo should take it
// as it is (no current point, a vector target, or a curve near the surface).
bool bounds_send_far_curve(cairo_t *device, double x1, double y1, double x2, double y2, double x3, double y3) {
  if (!cairo_has_current_point(device)) return false;
  Bounds_Box region;
  if (!bounds_pixel_region(device, &region)) return false;
  double p[8];
  cairo_get_current_point(device, &p[0], &p[1]);
  p[2] = x1, p[3] = y1, p[4] = x2, p[5] = y2, p[6] = x3, p[7] = y3;
  for (int i = 0; i < 8; i += 2) cairo_user_to_device(device, &p[i], &p[i + 1]);
  for (double v : p)
    if (!std::isfinite(v)) return false;
  const double size = std::max(region.x1 - region.x0, region.y1 - region.y0);
  const double box = std::max(std::max({p[0], p[2], p[4], p[6]}) - std::min({p[0], p[2], p[4], p[6]}),
                              std::max({p[1], p[3], p[5], p[7]}) - std::min({p[1], p[3], p[5], p[7]}));
  if (box <= k_bounds_piece_ratio * size) return false;  // the usual case: cairo takes it whole
  Bounds_Curve_Sink sink{device, region, k_bounds_piece_ratio * size};
  sink.piece(p, 0);
  return true;
}

// Most vertices a stroke's pen may have: a round pen as wide as eight
// times the coordinate bound needs about 28,000 at cairo's default
// tolerance.
constexpr double k_bounds_most_pen_vertices = 65536;

// The vertices cairo gives a pen whose widest device radius is `radius`
// (as cairo counts them: enough that no chord strays more than the
// tolerance from the ellipse).
double bounds_pen_vertices(cairo_t *device, double radius) {
  if (!(radius > 0)) return 0;
  if (!std::isfinite(radius)) return HUGE_VAL;
  const double tolerance = cairo_get_tolerance(device);
  if (tolerance >= radius) return 4;
  const double divisor = std::acos(1 - tolerance / radius);
  return divisor > 0 ? std::ceil(2 * M_PI / divisor) : HUGE_VAL;
}

}  // namespace

double HK_set_device_coordinate_limit(double limit) {
  const double before = g_bounds_coordinate_limit.load();
  if (limit > 0 && std::isfinite(limit)) g_bounds_coordinate_limit.store(limit);
  return before;
}
double HK_get_device_coordinate_limit() { return g_bounds_coordinate_limit.load(); }
double HK_set_device_dash_limit(double limit) {
  const double before = g_bounds_dash_limit.load();
  if (limit > 0 && std::isfinite(limit)) g_bounds_dash_limit.store(limit);
  return before;
}

void HK_device_new_path(cairo_t *device) {
  t_bounds_held = false;
  if (device) cairo_new_path(device);
}

void HK_device_move_to(cairo_t *device, double x, double y) {
  bounds_hold(device, &x, &y);
  cairo_move_to(device, x, y);
}
void HK_device_line_to(cairo_t *device, double x, double y) {
  bounds_hold(device, &x, &y);
  cairo_line_to(device, x, y);
}
bool HK_device_box_within_bound(cairo_t *device, double x0, double y0, double x1, double y1) {
  if (!device || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
  // An affine map takes the box to the parallelogram of its corners, so no
  // point inside reaches further than a corner. The margin (half the
  // bound) covers the rounding of each point's own transform, which the
  // size of the terms bounds: within 10^12 it stays below a thousandth.
  const double limit = g_bounds_coordinate_limit.load(std::memory_order_relaxed) / 2;
  cairo_matrix_t m;
  cairo_get_matrix(device, &m);
  const double largest_x = std::max(std::fabs(x0), std::fabs(x1)), largest_y = std::max(std::fabs(y0), std::fabs(y1));
  const double terms = std::fabs(m.xx) * largest_x + std::fabs(m.xy) * largest_y + std::fabs(m.x0) +
                       std::fabs(m.yx) * largest_x + std::fabs(m.yy) * largest_y + std::fabs(m.y0);
  if (!(terms <= 1e12)) return false;
  const double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  for (const auto &corner : corners) {
    double dx = corner[0], dy = corner[1];
    cairo_user_to_device(device, &dx, &dy);
    if (!(std::fabs(dx) <= limit && std::fabs(dy) <= limit)) return false;
  }
  return true;
}

void HK_device_curve_to(cairo_t *device, double x1, double y1, double x2, double y2, double x3, double y3) {
  bounds_hold(device, &x1, &y1);
  bounds_hold(device, &x2, &y2);
  bounds_hold(device, &x3, &y3);
  if (bounds_send_far_curve(device, x1, y1, x2, y2, x3, y3)) return;
  cairo_curve_to(device, x1, y1, x2, y2, x3, y3);
}
void HK_device_arc(cairo_t *device, double x, double y, double radius, double a1, double a2, bool negative) {
  bounds_hold(device, &x, &y);
  // The radius in device units, held as the centre is.
  double rx = radius, ry = 0;
  cairo_user_to_device_distance(device, &rx, &ry);
  const double limit = g_bounds_coordinate_limit.load(std::memory_order_relaxed);
  const double device_radius = std::hypot(rx, ry);
  if (!(device_radius <= limit)) {
    radius = std::isfinite(device_radius) && device_radius > 0 ? radius * (limit / device_radius) : 0;
    t_bounds_held = true;
  }
  if (!std::isfinite(a1) || !std::isfinite(a2)) {
    t_bounds_held = true;
    return;
  }
  if (negative)
    cairo_arc_negative(device, x, y, radius, a1, a2);
  else
    cairo_arc(device, x, y, radius, a1, a2);
}
void HK_device_rectangle(cairo_t *device, double x, double y, double width, double height) {
  double x1 = x + width, y1 = y + height;
  bounds_hold(device, &x, &y);
  bounds_hold(device, &x1, &y1);
  cairo_rectangle(device, x, y, x1 - x, y1 - y);
}

bool HK_device_check_before_paint(cairo_t *device, ZQ_Root *context, const char *operation, bool stroke) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  if (t_bounds_held) {
    t_bounds_held = false;
    console->KOF_report_algorithm_warning_object_note(
        KOF_selector_from_name(operation), context,
        KOF_note("A coordinate passes the device's bound: it is drawn at the bound."));
  }
  if (!stroke || !device) return true;
  const int count = cairo_get_dash_count(device);
  if (count <= 0) return true;
  std::vector<double> dashes(static_cast<size_t>(count));
  double offset = 0;
  cairo_get_dash(device, dashes.data(), &offset);
  double period = 0;
  for (double d : dashes) period += d;
  // Cairo lays dashes along the path in user units, whatever the transform
  // makes of them on the device: the path's length is measured there too.
  cairo_path_t *path = cairo_copy_path_flat(device);
  double length = 0, cx = 0, cy = 0, sx = 0, sy = 0;
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t *d = &path->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO: sx = cx = d[1].point.x, sy = cy = d[1].point.y; break;
      case CAIRO_PATH_LINE_TO:
        length += std::hypot(d[1].point.x - cx, d[1].point.y - cy);
        cx = d[1].point.x, cy = d[1].point.y;
        break;
      case CAIRO_PATH_CLOSE_PATH:
        length += std::hypot(sx - cx, sy - cy);
        cx = sx, cy = sy;
        break;
      default: break;
    }
  }
  cairo_path_destroy(path);
  const double limit = g_bounds_dash_limit.load(std::memory_order_relaxed);
  if (!(period > 0) || !(length / period * count <= limit)) {
    cairo_new_path(device);
    console->KOF_report_algorithm_warning_object_note(
        KOF_selector_from_name(operation), context,
        KOF_note("The dash would lay too many dashes on this stroke: the stroke is not drawn."));
    return false;
  }
  return true;
}

// A pen whose narrowest device extent passes eight times the coordinate
// bound covers every point held within the bound whichever way it lies, so
// it is drawn that wide: the same pixels, without cairo building a pen of
// millions of vertices for it.
void HK_device_stroke(cairo_t *device, ZQ_Root *context, const char *operation) {
  if (!HK_device_check_before_paint(device, context, operation, true)) return;
  const double width = cairo_get_line_width(device);
  cairo_matrix_t m;
  cairo_get_matrix(device, &m);
  const double frobenius = m.xx * m.xx + m.xy * m.xy + m.yx * m.yx + m.yy * m.yy;
  const double determinant = std::fabs(m.xx * m.yy - m.xy * m.yx);
  const double spread = std::sqrt(std::max(0.0, frobenius * frobenius - 4 * determinant * determinant));
  const double largest_scale = std::sqrt((frobenius + spread) / 2);
  const double narrowest = largest_scale > 0 ? width * (determinant / largest_scale) : 0;
  const double widest_needed = 8 * g_bounds_coordinate_limit.load(std::memory_order_relaxed);
  const double drawn_width =
      narrowest > widest_needed && std::isfinite(narrowest) ? width * (widest_needed / narrowest) : width;
  if (bounds_pen_vertices(device, drawn_width / 2 * largest_scale) > k_bounds_most_pen_vertices) {
    // Narrow one way and vast the other: cairo would build a pen of
    // millions of vertices for a line the transform squeezes to a hair.
    cairo_new_path(device);
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        KOF_selector_from_name(operation), context,
        KOF_note("The transform stretches the pen beyond what the device can draw: the stroke is not drawn."));
    return;
  }
  if (drawn_width == width) {
    cairo_stroke(device);
    return;
  }
  cairo_set_line_width(device, drawn_width);
  cairo_stroke(device);
  cairo_set_line_width(device, width);
}
