#include "engine/render/hk_cg_device_bounds.h"

#include <cairo.h>

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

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
  double dx = *x, dy = *y;
  if (std::isfinite(dx) && std::isfinite(dy) && std::fabs(dx) <= limit && std::fabs(dy) <= limit) {
    cairo_user_to_device(device, &dx, &dy);
    if (std::isfinite(dx) && std::isfinite(dy) && std::fabs(dx) <= limit && std::fabs(dy) <= limit) return;
  } else {
    cairo_user_to_device(device, &dx, &dy);
  }
  dx = bounds_clamp(dx, limit);
  dy = bounds_clamp(dy, limit);
  cairo_device_to_user(device, &dx, &dy);
  *x = dx;
  *y = dy;
  t_bounds_held = true;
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

void HK_device_move_to(cairo_t *device, double x, double y) {
  bounds_hold(device, &x, &y);
  cairo_move_to(device, x, y);
}
void HK_device_line_to(cairo_t *device, double x, double y) {
  bounds_hold(device, &x, &y);
  cairo_line_to(device, x, y);
}
void HK_device_curve_to(cairo_t *device, double x1, double y1, double x2, double y2, double x3, double y3) {
  bounds_hold(device, &x1, &y1);
  bounds_hold(device, &x2, &y2);
  bounds_hold(device, &x3, &y3);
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
  double px = period, py = 0;
  cairo_user_to_device_distance(device, &px, &py);
  const double device_period = std::hypot(px, py);
  // The path's length in device units, flattened.
  cairo_path_t *path = cairo_copy_path_flat(device);
  double length = 0, cx = 0, cy = 0, sx = 0, sy = 0;
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t *d = &path->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO: sx = cx = d[1].point.x, sy = cy = d[1].point.y; break;
      case CAIRO_PATH_LINE_TO: {
        double dx = d[1].point.x - cx, dy = d[1].point.y - cy;
        cairo_user_to_device_distance(device, &dx, &dy);
        length += std::hypot(dx, dy);
        cx = d[1].point.x, cy = d[1].point.y;
        break;
      }
      case CAIRO_PATH_CLOSE_PATH: {
        double dx = sx - cx, dy = sy - cy;
        cairo_user_to_device_distance(device, &dx, &dy);
        length += std::hypot(dx, dy);
        cx = sx, cy = sy;
        break;
      }
      default: break;
    }
  }
  cairo_path_destroy(path);
  const double limit = g_bounds_dash_limit.load(std::memory_order_relaxed);
  if (!(device_period > 0) || !(length / device_period * count <= limit)) {
    cairo_new_path(device);
    console->KOF_report_algorithm_warning_object_note(
        KOF_selector_from_name(operation), context,
        KOF_note("The dash would lay too many dashes on this stroke: the stroke is not drawn."));
    return false;
  }
  return true;
}
