/*
 * Turns arrays of points, Bézier nodes and colour records into cairo paths, working only through
 * the HK_Segment_Target it is handed. Operations run in one of two ways: segment-wise they paint
 * through the target's callbacks as they go, otherwise they leave the path pending and raise
 * element_count for a later stroke. Bands and coloured lines paint piece by piece in both cases.
 * Coordinates mostly go through the bounded device calls, with a direct route for point lists
 * checked as a whole. The caller must supply a live device and copy the count and stroke colour
 * back afterwards.
 */
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_cg_device_bounds.h"

#include <cairo.h>

#include <cmath>

#include "engine/render/hk_color.h"
#include "engine/render/internal/hk_cg_device_state.h"

namespace {

inline bool finite(const KOG_Float_Point &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void report(HK_Segment_Target &t, const char *note) {
  // A target without a report callback just loses the note; the painting callbacks have no such
  // test and must be set.
  if (t.report) t.report(t.info, note);
}

// Concatenates an affine transform onto the device unless cairo would take
// it as invalid (singular or not finite), which would end the device.
void concat(cairo_t *device, const KOT_Affine &m) {
  // An unsendable matrix is skipped without a report, and the device keeps the matrix it had.
  if (!HK_affine_is_sendable(m)) return;
  cairo_matrix_t matrix;
  HK_cairo_matrix_of_affine(m, &matrix);
  cairo_transform(device, &matrix);
}

inline void move(cairo_t *d, const KOG_Float_Point &p) { HK_device_move_to(d, p.x, p.y); }
inline void line(cairo_t *d, const KOG_Float_Point &p) { HK_device_line_to(d, p.x, p.y); }
inline void curve(cairo_t *d, const KOG_Float_Point &c1, const KOG_Float_Point &c2, const KOG_Float_Point &p) {
  HK_device_curve_to(d, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
}

// Whether all n points reach the device within its bound (every one
// finite), decided once from their extent: each may then go to cairo as it
// is, without the per-point check of HK_device_move_to / _line_to.
bool within_bound(cairo_t *d, const KOG_Float_Point *p, uint32_t n) {
  // The extent starts from p[0], which an empty list does not have.
  if (n == 0) return false;
  float min_x = p[0].x, max_x = p[0].x, min_y = p[0].y, max_y = p[0].y;
  // x - x is 0 for a finite x and NaN otherwise: the sum tells whether
  // any coordinate is not finite (comparisons alone would pass NaN by).
  float finite_sum = 0;
  // Starts at 0 although p[0] already seeds the extent, because p[0] must enter finite_sum too.
  for (uint32_t i = 0; i < n; i++) {
    const float x = p[i].x, y = p[i].y;
    min_x = x < min_x ? x : min_x;
    max_x = x > max_x ? x : max_x;
    min_y = y < min_y ? y : min_y;
    max_y = y > max_y ? y : max_y;
    finite_sum += (x - x) + (y - y);
  }
  // One NaN term makes the whole sum NaN, and NaN == 0 is false. This relies on strict
  // floating-point rules: an option that lets the compiler fold x - x to 0 would let non-finite
  // points through.
  return finite_sum == 0 && HK_device_box_within_bound(d, min_x, min_y, max_x, max_y);
}

// One segment drawn: stroked at once when segment-wise, else counted.
void finish_segment(HK_Segment_Target &t) {
  // A stroke empties the path, so only segments still waiting in it are counted.
  if (t.segmentwise)
    t.stroke_now(t.info);
  else
    t.element_count++;
}

// The bounds grown by half the line width on every side.
KOT_Float_Box widened(const HK_Segment_Target &t) {
  // With a line width of 4, bounds from 0 to 100 become -2 to 102, so a line just outside whose
  // edge still shows is kept.
  const float h = t.line_width / 2;
  return KOT_Float_Box{{t.bounds.minimum.x - h, t.bounds.minimum.y - h},
                       {t.bounds.maximum.x + h, t.bounds.maximum.y + h}};
}

bool beyond(const KOT_Float_Box &w, const KOG_Float_Point &a, const KOG_Float_Point &b) {
  // Both ends must lie strictly past the same side. A segment with one end to the left and the
  // other above is kept, even if it misses the box, and NaN coordinates fail every comparison, so
  // they are not culled here.
  return (a.x > w.maximum.x && b.x > w.maximum.x) || (a.x < w.minimum.x && b.x < w.minimum.x) ||
         (a.y > w.maximum.y && b.y > w.maximum.y) || (a.y < w.minimum.y && b.y < w.minimum.y);
}

bool overlaps(const KOT_Float_Box &w, const KOG_Float_Point &a, const KOG_Float_Point &b) {
  // The two axes are joined by "or", so a segment level with the box but far to its right passes.
  // The test is therefore used only together with beyond. A segment whose coordinates are all NaN
  // fails it.
  return (w.minimum.x < a.x && b.x < w.maximum.x) || (w.minimum.x < b.x && a.x < w.maximum.x) ||
         (w.minimum.y < a.y && b.y < w.maximum.y) || (w.minimum.y < b.y && a.y < w.maximum.y);
}

// The centre of the device pixel the point falls in.
KOG_Float_Point snapped(const KOT_Affine &m, const KOG_Float_Point &p) {
  // The transform is applied in double, then each coordinate is rounded to the nearest whole
  // number and moved by half a unit: 10.2 gives 10.5 and 10.7 gives 11.5. The result is in device
  // space, no longer in the space of p.
  const double x = m.a11 * p.x + m.a12 * p.y + m.tx;
  const double y = m.a21 * p.x + m.a22 * p.y + m.ty;
  return KOG_Float_Point{float(std::floor(x + 0.5) + 0.5), float(std::floor(y + 0.5) + 0.5)};
}

// The segments between consecutive points, stroked in one go.
void stroke_consecutive(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) {
  // Discards any pending path, which the stroke below would otherwise paint as well.
  cairo_new_path(t.device);
  for (uint32_t i = 1; i < n; i++) {
    // A move before every line makes each segment its own subpath, with caps instead of joins. The
    // single stroke at the end keeps overlapping ends of a translucent line from being painted
    // twice.
    move(t.device, p[i - 1]);
    line(t.device, p[i]);
  }
  t.stroke_now(t.info);
}

// A handle with its non-finite coordinates replaced by its node's point.
KOG_Float_Point handle(const KOG_Float_Point &h, const KOG_Float_Point &point) {
  // Each coordinate is judged alone: the handle (NaN, 7) on a node at (3, 4) becomes (3, 7).
  return KOG_Float_Point{std::isfinite(h.x) ? h.x : point.x, std::isfinite(h.y) ? h.y : point.y};
}

// The curve from node a to node b, handles replaced where not finite.
void curve_between(cairo_t *d, const KOG_Float_Bezier_Segment &a, const KOG_Float_Bezier_Segment &b) {
  // In a node, second is the point, first the handle of the arriving curve and third that of the
  // leaving one. If both handles fall back to their points, the curve is a straight line.
  curve(d, handle(a.third, a.second), handle(b.first, b.second), b.second);
}

void pair_segments(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n, bool culled) {
  if (n < 2) return;
  if (n % 2) {
    report(t, "An odd number of points: the last point has no partner and is left out.");
    n--;
  }
  const bool device_space = t.pixel_alignment && t.segmentwise;
  // The snapped points are already device coordinates, so the inverse is concatenated to cancel
  // the transform while they are added. The concat after the loop puts the transform back, so the
  // loop must not return early.
  if (device_space) concat(t.device, t.inverse);
  const KOT_Float_Box w = widened(t);
  for (uint32_t i = 0; i + 1 < n; i += 2) {
    const KOG_Float_Point &a = p[i], &b = p[i + 1];
    if (culled && !(finite(a) && finite(b))) continue;
    // Culling compares the points as given, before snapping, because the bounds are not in snapped
    // coordinates.
    if (t.culling && beyond(w, a, b)) continue;
    if (culled && t.culling && !overlaps(w, a, b)) continue;
    if (t.pixel_alignment) {
      move(t.device, snapped(t.transform, a));
      line(t.device, snapped(t.transform, b));
    } else {
      move(t.device, a);
      line(t.device, b);
    }
    finish_segment(t);
  }
  if (device_space) concat(t.device, t.transform);
}

}  // namespace

double HK_segment_color_alpha(const KOG_Color_Record &r) {
  // A result of 0 makes the coloured walk skip the segment, so a record of another type paints
  // nothing but still uses up its turn.
  switch (r.type) {
    case 0: return r.c3;
    case 1: return r.c4;
    case 2: return r.c1;
    default: return 0;
  }
}

KOT_Color_Record HK_segment_color_record(const KOG_Color_Record &r) {
  return KOT_Color_Record{int32_t(r.type), float(r.c0), float(r.c1), float(r.c2), float(r.c3), float(r.c4), 0,
                          int32_t(r.index)};
}

void HK_segments_add_line_segments(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) {
  if (!t.segmentwise) {
    if (n == 0) return;
    // All or nothing: a single point outside the bound sends the whole list through the checked
    // calls below.
    if (n > 1 && within_bound(t.device, p, n)) {
      // The same points cairo would be sent through the bound.
      cairo_move_to(t.device, p[0].x, p[0].y);
      for (uint32_t i = 1; i < n; i++) cairo_line_to(t.device, p[i].x, p[i].y);
    } else {
      move(t.device, p[0]);
      for (uint32_t i = 1; i < n; i++) line(t.device, p[i]);
    }
    // Counts points, the starting move included: 5 points add 5, whereas the gap variants count
    // only the lines.
    t.element_count += n;
    return;
  }
  if (n == 0) return;
  if (n == 1) {
    // Only sets the current point; nothing is stroked or counted.
    move(t.device, p[0]);
    return;
  }
  stroke_consecutive(t, p, n);
}

void HK_segments_add_polyline(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) {
  if (n < 2) return;
  HK_segments_add_line_segments(t, p, n);
}

void HK_segments_add_polyline_with_gaps(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n,
                                        uint8_t mode) {
  if (n < 2) return;
  cairo_t *d = t.device;
  // Segment-wise, the mode plays no part: a segment with a non-finite end is simply left out.
  if (t.segmentwise) {
    bool any = false;
    for (uint32_t i = 1; i < n; i++) {
      if (!finite(p[i - 1]) || !finite(p[i])) continue;
      // The path is cleared only once there is something to draw, so a list without a drawable
      // segment leaves a pending path alone.
      if (!any) cairo_new_path(d);
      any = true;
      move(d, p[i - 1]);
      line(d, p[i]);
    }
    if (any) t.stroke_now(t.info);
    return;
  }
  // For points 0, 1, NaN, 3, 4 this moves to 0, draws to 1, moves to 3 and draws to 4, adding 2
  // elements. A finite point between two bad ones emits nothing.
  if (mode == HK_GAP_BREAK) {
    bool in_run = false;
    for (uint32_t i = 1; i < n; i++) {
      if (!finite(p[i])) {
        in_run = false;
        continue;
      }
      if (!finite(p[i - 1])) continue;
      if (!in_run) move(d, p[i - 1]);
      in_run = true;
      line(d, p[i]);
      t.element_count++;
    }
    // A lone finite last point gets no line, but the current point is still left on it.
    if (finite(p[n - 1]) && !finite(p[n - 2])) move(d, p[n - 1]);
    return;
  }
  // Joins across the gaps: points 0, 1, NaN, 3, 4 give one line through 0, 1, 3 and 4, adding 3
  // elements.
  bool started = false;
  for (uint32_t i = 0; i < n; i++) {
    if (!finite(p[i])) continue;
    if (!started) {
      move(d, p[i]);
      started = true;
    } else {
      line(d, p[i]);
      t.element_count++;
    }
  }
}

void HK_segments_add_segment_pairs(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) {
  if (n < 2) return;
  const float min_x = t.bounds.minimum.x, max_x = t.bounds.maximum.x;
  // With x ascending, the list lies wholly right or wholly left of the bounds here. Below, one
  // point outside each side is kept so that the line runs to the edge: x values 0, 10, 20, 30, 40
  // with bounds 12 to 27 give first = 1 and last = 3, and the points 10, 20, 30 are drawn.
  if (p[0].x > max_x || p[n - 1].x < min_x) return;
  // The last point at or left of the minimum x (the first point when none is).
  uint32_t first = 0;
  if (!(p[0].x >= min_x)) {
    uint32_t lo = 0, hi = n - 1;  // p[lo].x <= min_x holds
    while (lo < hi) {
      // Rounds up because the loop may set lo to mid: with hi = lo + 1, rounding down would give
      // mid = lo and never end.
      const uint32_t mid = lo + (hi - lo + 1) / 2;
      if (p[mid].x <= min_x)
        lo = mid;
      else
        hi = mid - 1;
    }
    first = lo;
  }
  // The first point from `first` on at or right of the maximum x (the last
  // point when none is).
  uint32_t last = n - 1;
  if (!(p[n - 1].x <= max_x)) {
    uint32_t lo = first, hi = n - 1;  // p[hi].x >= max_x holds
    while (lo < hi) {
      // Rounds down, the mirror of the search above, because here hi may be set to mid.
      const uint32_t mid = lo + (hi - lo) / 2;
      if (p[mid].x >= max_x)
        hi = mid;
      else
        lo = mid + 1;
    }
    last = hi;
  }
  if (first >= last) return;
  HK_segments_add_line_segments(t, p + first, last - first + 1);
}

void HK_segments_add_aligned_segments(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) {
  pair_segments(t, p, n, false);
}

void HK_segments_add_polyline_culled(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) {
  pair_segments(t, p, n, true);
}

void HK_segments_add_segments_between(HK_Segment_Target &t, const KOG_Float_Point *first, uint32_t a,
                                      const KOG_Float_Point *second, uint32_t b, bool finite_only) {
  if (a < 1 || b < 1) return;
  // Points of the longer list without a partner are ignored, with no report.
  const uint32_t m = a < b ? a : b;
  const KOT_Float_Box w = widened(t);
  for (uint32_t i = 0; i < m; i++) {
    const KOG_Float_Point &p = first[i], &q = second[i];
    // Coinciding ends give no segment. NaN is unequal to itself, so NaN points pass this line and
    // are left to the tests below.
    if (p.x == q.x && p.y == q.y) continue;
    if (finite_only && !(finite(p) && finite(q))) continue;
    if (t.culling && (beyond(w, p, q) || !overlaps(w, p, q))) continue;
    move(t.device, p);
    line(t.device, q);
    finish_segment(t);
  }
}

void HK_segments_add_band(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t a, const KOG_Float_Point *q,
                          uint32_t b, uint8_t mode) {
  if (a < 2) return;
  uint32_t m = a;
  // Only a short second list is reported; surplus points of a longer one are ignored.
  if (b < a) {
    report(t, "The second polyline is shorter than the first: the band stops at its end.");
    m = b;
  }
  cairo_t *d = t.device;
  // Each quadrilateral is filled on its own, along p[i], q[i], q[j], p[j] and back to p[i].
  auto quad = [&](uint32_t i, uint32_t j) {
    move(d, p[i]);
    line(d, q[i]);
    line(d, q[j]);
    line(d, p[j]);
    cairo_close_path(d);
    t.fill_now(t.info);
  };
  for (uint32_t i = 1; i < m; i++) quad(i - 1, i);
  // The ring closes only over the whole band.
  if (mode == HK_BAND_RING && m == a) quad(a - 1, 0);
}

void HK_segments_add_bezier_nodes(HK_Segment_Target &t, const KOG_Float_Bezier_Segment *nodes, uint32_t n) {
  if (n < 2) return;
  cairo_t *d = t.device;
  if (t.segmentwise) {
    // Each curve is stroked separately, so n nodes give n - 1 strokes. Handles are passed on as
    // they are, without the replacement curve_between makes.
    for (uint32_t i = 1; i < n; i++) {
      move(d, nodes[i - 1].second);
      curve(d, nodes[i - 1].third, nodes[i].first, nodes[i].second);
      t.stroke_now(t.info);
    }
    return;
  }
  move(d, nodes[0].second);
  for (uint32_t i = 1; i < n; i++) {
    curve(d, nodes[i - 1].third, nodes[i].first, nodes[i].second);
    t.element_count++;
  }
}

void HK_segments_add_bezier_nodes_with_gaps(HK_Segment_Target &t, const KOG_Float_Bezier_Segment *nodes,
                                            uint32_t n, uint8_t mode) {
  if (n < 2) return;
  cairo_t *d = t.device;
  // Only the node's point decides whether there is a gap; bad handles are mended in curve_between.
  auto node_finite = [&](uint32_t i) { return finite(nodes[i].second); };
  if (t.segmentwise) {
    for (uint32_t i = 1; i < n; i++) {
      if (!node_finite(i - 1) || !node_finite(i)) continue;
      move(d, nodes[i - 1].second);
      curve_between(d, nodes[i - 1], nodes[i]);
      t.stroke_now(t.info);
    }
    return;
  }
  if (mode == HK_GAP_BREAK) {
    bool in_run = false;
    for (uint32_t i = 1; i < n; i++) {
      if (!node_finite(i)) {
        in_run = false;
        continue;
      }
      if (!node_finite(i - 1)) continue;
      if (!in_run) move(d, nodes[i - 1].second);
      in_run = true;
      curve_between(d, nodes[i - 1], nodes[i]);
      t.element_count++;
    }
    return;
  }
  bool started = false;
  // The last finite node, from which a curve can bridge a gap: if node 1 is bad, the curve runs
  // from node 0 with its third handle to node 2 with its first.
  uint32_t previous = 0;
  for (uint32_t i = 0; i < n; i++) {
    if (!node_finite(i)) continue;
    if (!started) {
      move(d, nodes[i].second);
      started = true;
    } else {
      curve_between(d, nodes[previous], nodes[i]);
      t.element_count++;
    }
    previous = i;
  }
}

namespace {

// The coloured-segment walk shared by polylines and curves: `draw(i)` puts
// segment i into the path (both ends are finite when it is called).
template <typename Finite, typename Draw>
void colored_segments(HK_Segment_Target &t, uint32_t segments, const KOG_Color_Record *colors, uint32_t c,
                      uint32_t step, uint32_t stride, Finite ends_finite, Draw draw) {
  uint32_t k = 0;
  bool applied = false, used_up = false;
  KOT_Color_Record last = t.stroke_color;
  const float current_alpha = HK_color_record_alpha(&t.stroke_color);
  for (uint32_t i = 0; i < segments; i++) {
    // Step 1 draws segments 0, 2, 4 and so on. An unwanted segment still moves the colour index on
    // below, so colours stay tied to segment positions.
    const bool wanted = (step == 0 || i % (step + 1) == 0) && ends_finite(i);
    if (k < c) {
      const KOG_Color_Record &r = colors[k];
      if (wanted && HK_segment_color_alpha(r) > 0) {
        last = HK_segment_color_record(r);
        t.send_stroke_color(t.info, last);
        applied = true;
        draw(i);
        t.stroke_now(t.info);
      }
    } else {
      // On the first segment past the records the device may still hold the last record's colour,
      // so the context's own is sent, once.
      if (!used_up) {
        used_up = true;
        t.send_stroke_color(t.info, t.stroke_color);
      }
      if (wanted && current_alpha > 0) {
        draw(i);
        t.stroke_now(t.info);
      }
    }
    // With stride 2, segments 0 and 1 take record 0, and segments 2 and 3 take record 1. The
    // stride must not be 0, which the callers ensure.
    if (stride == 1 || (i + 1) % stride == 0) k++;
  }
  // Records left over (not every one was reached): the last applied one
  // stays the context's stroke colour.
  if (k < c && applied) t.stroke_color = last;
}

}  // namespace

void HK_segments_add_colored_polyline(HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n,
                                      const KOG_Color_Record *colors, uint32_t c, uint32_t step,
                                      uint32_t stride) {
  if (n < 2) return;
  // Refused before the walk, which takes a remainder by the stride.
  if (stride == 0) {
    report(t, "A colour stride of 0 serves no segment: nothing is drawn.");
    return;
  }
  // With c at 0 the walk never reads the array, and the segments are drawn in the current stroke
  // colour.
  if (!colors) c = 0;
  cairo_t *d = t.device;
  // Passes n - 1 segments, so p[i + 1] never goes past the last point.
  colored_segments(
      t, n - 1, colors, c, step, stride, [&](uint32_t i) { return finite(p[i]) && finite(p[i + 1]); },
      [&](uint32_t i) {
        move(d, p[i]);
        line(d, p[i + 1]);
      });
}

void HK_segments_add_colored_bezier_nodes(HK_Segment_Target &t, const KOG_Float_Bezier_Segment *nodes,
                                          uint32_t n, const KOG_Color_Record *colors, uint32_t c) {
  if (n < 2) return;
  if (!colors) c = 0;
  cairo_t *d = t.device;
  // Step 0 and stride 1 give every curve its own record.
  colored_segments(
      t, n - 1, colors, c, 0, 1,
      [&](uint32_t i) { return finite(nodes[i].second) && finite(nodes[i + 1].second); },
      [&](uint32_t i) {
        move(d, nodes[i].second);
        curve_between(d, nodes[i], nodes[i + 1]);
      });
}
