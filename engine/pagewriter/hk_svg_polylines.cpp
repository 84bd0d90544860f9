// Point sequences, segment sets and per-segment colours of the SVG writer.
// With segment-wise stroking off the point operations append to the
// pending path text; with it on they write one element per segment or
// curve at once. The coloured strokes always write a group of elements.
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/pagewriter/hk_decimal_text.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/pagewriter/internal/hk_svg_cursor.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

#include <cmath>
#include <limits>

namespace {

using HK_SVG_Writer = HK_Web_Representation_Device;

// The comparison is false for NaN as well as for both infinities, so this one test covers each
// kind of value that is not finite.
bool svgpl_finite(float v) { return std::fabs(v) < std::numeric_limits<float>::infinity(); }
bool svgpl_finite_point(KOG_Float_Point p) { return svgpl_finite(p.x) && svgpl_finite(p.y); }

void svgpl_report(HK_SVG_Writer *w, const char *selector, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(KOF_selector_from_name(selector), w,
                                                                                  KOF_note(note));
}

// The elements and count of an array, checked against its storage: nil is
// empty; a count its storage does not hold is reported and refused.
template <typename Array, typename Element>
bool svgpl_elements(HK_SVG_Writer *w, const char *selector, Array *array, const Element **elements,
                    uint32_t *count) {
  *elements = nullptr;
  *count = 0;
  // Nil succeeds with a count of 0, so callers must still test the count before they read an
  // element. A false answer is kept for a refused array.
  if (!array) return true;
  // A count of 0 passes even without storage. A count of 5 over a capacity of 4 is refused as a
  // whole, not cut to 4, so no caller reads past the elements.
  if (array->count > 0 && (!array->elements || array->count > array->get_KOF_capacity())) {
    svgpl_report(w, selector, "The array's count passes its storage: nothing is drawn.");
    return false;
  }
  *elements = array->elements;
  *count = array->count;
  return true;
}

// x " " y, each number by the writer's coordinate writer.
char *svgpl_pair(const HK_SVG_Writer *w, char *p, KOG_Float_Point q) {
  // The coordinate writer answers the position just past the number it wrote. The text helpers
  // hand that pointer on, so a caller must store the result back before it writes more.
  p = w->coordinate_writer(p, w->number_parameter, q.x);
  *p++ = ' ';
  return w->coordinate_writer(p, w->number_parameter, q.y);
}

// x " " y " " into the pending path text.
char *svgpl_path_pair(const HK_SVG_Writer *w, char *p, KOG_Float_Point q) {
  // The closing blank lets another pair follow without a command letter, since SVG path data reads
  // further pairs after an L as further lines.
  p = svgpl_pair(w, p, q);
  *p++ = ' ';
  return p;
}

// The control point with each coordinate that is not finite replaced by
// its anchor's.
KOG_Float_Point svgpl_control(KOG_Float_Point control, KOG_Float_Point anchor) {
  // The coordinates are replaced one by one: a control point (NaN, 3) with the anchor (1, 2)
  // becomes (1, 3). The anchor itself must be finite for the result to be.
  return {svgpl_finite(control.x) ? control.x : anchor.x, svgpl_finite(control.y) ? control.y : anchor.y};
}

// The six numbers of the curve from node a to node b, each followed by a
// blank when `trailing` (path text), else separated by blanks.
char *svgpl_curve_numbers(const HK_SVG_Writer *w, char *p, const KOG_Float_Bezier_Segment &a,
                          const KOG_Float_Bezier_Segment &b, bool substitute, bool trailing) {
  // A node holds its anchor in second, the control point of the curve arriving at it in first and
  // that of the curve leaving it in third. The start anchor a.second is not written, because the
  // pen already stands there. The end anchor is never replaced, so callers that allow gaps must
  // test it first.
  const KOG_Float_Point points[3] = {substitute ? svgpl_control(a.third, a.second) : a.third,
                                     substitute ? svgpl_control(b.first, b.second) : b.first, b.second};
  for (int i = 0; i < 3; ++i) {
    if (i && !trailing) *p++ = ' ';
    p = svgpl_pair(w, p, points[i]);
    if (trailing) *p++ = ' ';
  }
  return p;
}

// The device position of a point rounded to the centre of its pixel.
KOG_Float_Point svgpl_pixel_centre(const KOT_Affine &t, KOG_Float_Point p) {
  // The position is rounded to the nearest whole number, halves upward, and then moved on by a
  // half: a device x of 3.2 gives 3.5, and 3.6 gives 4.5. The result is in device units, so the
  // transform must not be applied to it again.
  const double x = t.a11 * p.x + t.a12 * p.y + t.tx, y = t.a21 * p.x + t.a22 * p.y + t.ty;
  return {static_cast<float>(std::floor(x + 0.5) + 0.5), static_cast<float>(std::floor(y + 0.5) + 0.5)};
}

// The bounds widened by half the line width.
struct SVGPL_Cull_Box {
  float left, right, bottom, top;
};

SVGPL_Cull_Box svgpl_cull_box(const HK_SVG_Writer *w) {
  // A stroke reaches half its width to either side of its line, so a line just outside the bounds
  // can still paint inside them. Bounds from 0 to 10 with a line width of 4 give a box from -2 to
  // 12.
  const float hw = w->line_width * 0.5f;
  return {w->bounds.minimum.x - hw, w->bounds.maximum.x + hw, w->bounds.minimum.y - hw,
          w->bounds.maximum.y + hw};
}

// Whether the segment stays: rejected when both ends lie beyond one side;
// with `accept`, kept only when it reaches inside the widened box.
bool svgpl_survives(const SVGPL_Cull_Box &b, KOG_Float_Point p, KOG_Float_Point q, bool accept) {
  // This is a coarse test on whole sides, not a clipping. With a box from 0 to 10 both ways, a
  // segment from (-6, 5) to (5, 16) passes the upper left corner outside but is kept, as its ends
  // do not lie beyond the same side.
  if ((p.x > b.right && q.x > b.right) || (p.x < b.left && q.x < b.left) || (p.y > b.top && q.y > b.top) ||
      (p.y < b.bottom && q.y < b.bottom))
    return false;
  if (!accept) return true;
  // The comparisons are strict and either direction is enough. What they still drop is a segment
  // that merely touches the border in both directions, such as (10, 10) to (12, 12) with a box
  // from 0 to 10, and one whose coordinates are all NaN.
  return (b.left < p.x && q.x < b.right) || (b.left < q.x && p.x < b.right) || (b.bottom < p.y && q.y < b.top) ||
         (b.bottom < q.y && p.y < b.top);
}

// The clamped single-precision colour of a per-segment colour element.
KOT_Color_Record svgpl_element_color(const KOG_Color_Record &e) {
  // A NaN fails both comparisons and becomes 0, like a negative component.
  auto clamp = [](double v) { return static_cast<float>(v > 1 ? 1.0 : (v > 0 ? v : 0.0)); };
  return KOT_Color_Record{static_cast<int32_t>(e.type), clamp(e.c0), clamp(e.c1), clamp(e.c2), clamp(e.c3),
                          clamp(e.c4), 0, -1};
}

// The alpha of a colour element by its model (models other than 0, 1 and
// 2 answer -1: not drawn).
double svgpl_element_alpha(const KOG_Color_Record &e) {
  // The value is returned unclamped. The walk draws only above 0, so an unknown model, a NaN alpha
  // and full transparency all leave the segment out.
  switch (e.type) {
    case 0: return e.c3;
    case 1: return e.c4;
    case 2: return e.c1;
    default: return -1;
  }
}

// Opaque black in effect: the fill SVG uses when none is written.
bool svgpl_opaque_black(const KOT_Color_Record &record, KOF_String_List *names) {
  char text[64];
  // The written text is compared rather than the components, so a colour of any model counts once
  // it comes out as this short form. The length is tested first, which keeps a longer text such as
  // #000080 from matching on its first four characters.
  char *end = HK_write_svg_color(text, record, names);
  return end - text == 4 && std::memcmp(text, "#000", 4) == 0;
}

}  // namespace

// ---- One segment element -------------------------------------------------------

namespace {

// "<path d=\"M" x0 " " y0 " L" x1 " " y1 "\"" then the stroke attributes.
void svgpl_segment_start(HK_SVG_Writer *w, KOG_Float_Point a, KOG_Float_Point b) {
  {
    // The inner block ends the cursor before the attribute calls append to the document, so the
    // two do not write to it at the same time. The other element writers here keep the same order.
    HK_SVG_Cursor c(w->document_text, 512);
    c.literal("<path d=\"M");
    c.p = svgpl_pair(w, c.p, a);
    c.literal(" L");
    c.p = svgpl_pair(w, c.p, b);
    *c.p++ = '"';
  }
  w->HK_write_stroke_attributes();
}

// A segment element of the polylines and the between operations.
void svgpl_segment(HK_SVG_Writer *w, KOG_Float_Point a, KOG_Float_Point b) {
  svgpl_segment_start(w, a, b);
  w->HK_append_text(" class=\"nss\"/>\n", 15);
}

// A curve element from node a to node b.
void svgpl_curve(HK_SVG_Writer *w, const KOG_Float_Bezier_Segment &a, const KOG_Float_Bezier_Segment &b,
                 bool substitute) {
  {
    HK_SVG_Cursor c(w->document_text, 1024);
    c.literal("<path d=\"M");
    c.p = svgpl_pair(w, c.p, a.second);
    c.literal(" C");
    c.p = svgpl_curve_numbers(w, c.p, a, b, substitute, false);
    *c.p++ = '"';
  }
  w->HK_write_stroke_attributes();
  w->HK_append_text(" class=\"nss\"/>", 14);
}

// One segment of a pair or between operation: into the pending path, or
// as an element at once.
void svgpl_pair_segment(HK_SVG_Writer *w, KOG_Float_Point a, KOG_Float_Point b, bool aligned_form,
                        bool pixel_aligned) {
  // Each segment opens with its own M, because it need not start where the one before ended. The
  // pending text grows by a piece like "M0 0 L5 5 ", which counts as one path element although it
  // holds two commands.
  if (!w->segmentwise_stroking) {
    HK_SVG_Cursor c(w->path_data, 1024);
    *c.p++ = 'M';
    c.p = svgpl_pair(w, c.p, a);
    c.literal(" L");
    c.p = svgpl_path_pair(w, c.p, b);
    ++w->path_element_count;
    return;
  }
  // The plain form writes no transform attribute on the element. Only the aligned form below
  // carries one, and only for points that were not snapped.
  if (!aligned_form) {
    svgpl_segment(w, a, b);
    return;
  }
  svgpl_segment_start(w, a, b);
  w->HK_append_text(" class=\"nss\"", 12);
  // Snapped points already stand in page units: no transform for them.
  if (!pixel_aligned) w->HK_write_transform_attribute(w->path_transform);
  w->HK_append_text("/>", 2);
}

}  // namespace

// ---- Point sequences ---------------------------------------------------------------

void HK_Web_Representation_Device::HK_add_line_segments(KOG_Float_Point_Array *points) {
  const KOG_Float_Point *p;
  uint32_t n;
  if (!svgpl_elements(this, "HK_add_line_segments:", points, &p, &n) || n < 1) return;
  // Every point gets a line, the first one included, so the run goes on from wherever the pen
  // already stands. Three points add three lines here, while the branch for segment-wise stroking
  // below draws only the two between them.
  if (!segmentwise_stroking) {
    for (uint32_t i = 0; i < n; ++i) {
      HK_SVG_Cursor c(path_data, 512);
      *c.p++ = 'L';
      c.p = svgpl_path_pair(this, c.p, p[i]);
      ++path_element_count;
    }
    return;
  }
  // A single point has no segment to draw, so it only moves the pen and no empty group is written.
  if (n == 1) {
    HK_move_to(p[0]);
    return;
  }
  // The stroke attributes, the transform and the class stand once on the group, which is why the
  // segments inside are bare paths.
  HK_append_text("<g ", 3);
  HK_write_stroke_attributes();
  HK_write_transform_attribute(transform);
  HK_append_text(" class=\"nss\">\n", 14);
  for (uint32_t i = 1; i < n; ++i) {
    HK_SVG_Cursor c(document_text, 512);
    c.literal("<path d=\"M");
    c.p = svgpl_pair(this, c.p, p[i - 1]);
    c.literal(" L");
    c.p = svgpl_pair(this, c.p, p[i]);
    c.literal("\"/>");
  }
  HK_append_text("</g>\n", 5);
}

void HK_Web_Representation_Device::HK_add_polyline(KOG_Float_Point_Array *points) {
  const KOG_Float_Point *p;
  uint32_t n;
  if (!svgpl_elements(this, "HK_add_polyline:", points, &p, &n) || n < 2) return;
  if (segmentwise_stroking) {
    for (uint32_t i = 1; i < n; ++i) svgpl_segment(this, p[i - 1], p[i]);
    return;
  }
  {
    // The L is written once and the loop adds only pairs: (0,0), (1,1), (2,2) become "M0 0 L1 1 2
    // 2 ". The element count grows by two, one for each line, and the move is not counted.
    HK_SVG_Cursor c(path_data, 128);
    *c.p++ = 'M';
    c.p = svgpl_pair(this, c.p, p[0]);
    c.literal(" L");
  }
  for (uint32_t i = 1; i < n; ++i) {
    HK_SVG_Cursor c(path_data, 128);
    c.p = svgpl_path_pair(this, c.p, p[i]);
    ++path_element_count;
  }
}

void HK_Web_Representation_Device::HK_add_polyline_with_gaps_mode(KOG_Float_Point_Array *points, uint8_t mode) {
  const KOG_Float_Point *p;
  uint32_t n;
  if (!svgpl_elements(this, "HK_add_polyline_with_gaps:mode:", points, &p, &n) || n < 2) return;
  // The mode is not consulted here: a segment needs both neighbouring points finite, so a gap
  // stays open whatever the mode asks.
  if (segmentwise_stroking) {
    for (uint32_t i = 1; i < n; ++i)
      if (svgpl_finite_point(p[i - 1]) && svgpl_finite_point(p[i])) svgpl_segment(this, p[i - 1], p[i]);
    return;
  }
  // Mode 1 breaks the line at a gap. For finite A, B, a gap, then C, D the path becomes "MA LB MC
  // LD " with two elements counted.
  if (mode == 1) {
    bool previous_finite = svgpl_finite_point(p[0]);
    bool run_open = false;
    for (uint32_t i = 1; i < n; ++i) {
      if (!svgpl_finite_point(p[i])) {
        previous_finite = run_open = false;
        continue;
      }
      // A run is opened only once a second finite point follows, so the M goes back to the point
      // before. A finite point between two gaps therefore writes nothing.
      if (previous_finite) {
        HK_SVG_Cursor c(path_data, 256);
        if (!run_open) {
          *c.p++ = 'M';
          c.p = svgpl_pair(this, c.p, p[i - 1]);
          c.literal(" L");
          run_open = true;
        }
        c.p = svgpl_path_pair(this, c.p, p[i]);
        ++path_element_count;
      }
      previous_finite = true;
    }
    // A last point that starts a run of its own still places the pen.
    if (svgpl_finite_point(p[n - 1]) && !run_open) {
      HK_SVG_Cursor c(path_data, 128);
      *c.p++ = 'M';
      c.p = svgpl_path_pair(this, c.p, p[n - 1]);
    }
    return;
  }
  // The other modes bridge the gaps. For A, B, a gap, then C, D the path is "MA LB C D ", with a
  // straight line from B to C.
  uint32_t first = 0;
  while (first < n && !svgpl_finite_point(p[first])) ++first;
  if (first == n) return;
  {
    HK_SVG_Cursor c(path_data, 128);
    *c.p++ = 'M';
    c.p = svgpl_path_pair(this, c.p, p[first]);
    if (first + 1 < n) *c.p++ = 'L';
  }
  for (uint32_t i = first + 1; i < n; ++i) {
    if (!svgpl_finite_point(p[i])) continue;
    HK_SVG_Cursor c(path_data, 128);
    c.p = svgpl_path_pair(this, c.p, p[i]);
    ++path_element_count;
  }
}

namespace {

// The bisection of the sorted series over lo..hi for the value v.
uint32_t svgpl_bisect(const KOG_Float_Point *p, uint32_t lo, uint32_t hi, float v) {
  // The range must not be empty and x must ascend. An exact hit is returned at once; otherwise the
  // result is a neighbour of v on either side. With x of 0, 1, 2, 3 the value 1.5 answers index 1,
  // below it, but 2.5 answers index 3, above it. Callers must correct for the side.
  for (;;) {
    // The middle is rounded up, so m equals lo only when a single element is left. This keeps m -
    // 1 from falling below lo, and below 0 in an unsigned index.
    const uint32_t m = lo + (hi - lo + 1) / 2;
    if (v < p[m].x) {
      if (m == lo) return lo;
      hi = m - 1;
    } else if (v == p[m].x) {
      return m;
    } else {
      if (m == hi) return hi;
      lo = m + 1;
    }
  }
}

}  // namespace

// Draws one connected line through points sorted by ascending x and leaves out those far outside
// the bounds. The visible range is widened to one point beyond each edge, so the lines that cross
// the edges are still drawn.
void HK_Web_Representation_Device::HK_add_segment_pairs(KOG_Float_Point_Array *points) {
  const KOG_Float_Point *p;
  uint32_t n;
  if (!svgpl_elements(this, "HK_add_segment_pairs:", points, &p, &n) || n < 2) return;
  const float min_x = bounds.minimum.x, max_x = bounds.maximum.x;
  if (p[0].x > max_x || p[n - 1].x < min_x) return;
  uint32_t s = 0;
  if (!(p[0].x >= min_x)) {
    const uint32_t k = svgpl_bisect(p, 0, n - 1, min_x);
    // If the search landed right of the edge, the start steps back by one. With x of 0, 1, 2, 3
    // and a lower bound of 2.5, the search gives 3 and the start becomes 2, which keeps the line
    // from 2 to 3.
    s = (k > 0 && p[k].x > min_x) ? k - 1 : k;
  }
  uint32_t e = n - 1;
  // The second condition keeps the searched range from being empty when the start is already the
  // last point.
  if (!(p[n - 1].x <= max_x) && s + 1 <= n - 1) {
    const uint32_t k = svgpl_bisect(p, s + 1, n - 1, max_x);
    // This mirrors the start: with x of 0, 1, 2, 3, a start of 0 and an upper bound of 1.5, the
    // search gives 1 and the end becomes 2.
    e = (k < n - 1 && p[k].x < max_x) ? k + 1 : k;
  }
  // A start that meets the end leaves one point and no line, for instance when only the last point
  // touches the lower bound.
  if (s >= e) return;
  if (segmentwise_stroking) {
    for (uint32_t i = s + 1; i <= e; ++i) svgpl_segment(this, p[i - 1], p[i]);
    return;
  }
  {
    HK_SVG_Cursor c(path_data, 256);
    *c.p++ = 'M';
    c.p = svgpl_path_pair(this, c.p, p[s]);
    if (e > s + 1) *c.p++ = 'L';
  }
  for (uint32_t i = s + 1; i <= e; ++i) {
    HK_SVG_Cursor c(path_data, 256);
    c.p = svgpl_path_pair(this, c.p, p[i]);
    ++path_element_count;
  }
}

void HK_Web_Representation_Device::HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) {
  const KOG_Float_Bezier_Segment *b;
  uint32_t n;
  if (!svgpl_elements(this, "HK_add_bezier_nodes:", nodes, &b, &n) || n < 2) return;
  if (segmentwise_stroking) {
    for (uint32_t i = 1; i < n; ++i) svgpl_curve(this, b[i - 1], b[i], false);
    return;
  }
  {
    // As with the polyline, one C serves the whole run: each further group of six numbers is read
    // as another curve that starts at the end of the last. So n nodes give n - 1 counted elements.
    HK_SVG_Cursor c(path_data, 1024);
    *c.p++ = 'M';
    c.p = svgpl_pair(this, c.p, b[0].second);
    c.literal(" C");
  }
  for (uint32_t i = 1; i < n; ++i) {
    HK_SVG_Cursor c(path_data, 1024);
    c.p = svgpl_curve_numbers(this, c.p, b[i - 1], b[i], false, true);
    ++path_element_count;
  }
}

void HK_Web_Representation_Device::HK_add_bezier_nodes_with_gaps_mode(KOG_Float_Bezier_Segment_Array *nodes,
                                                                      uint8_t mode) {
  const KOG_Float_Bezier_Segment *b;
  uint32_t n;
  if (!svgpl_elements(this, "HK_add_bezier_nodes_with_gaps:mode:", nodes, &b, &n) || n < 2) return;
  // Only the anchor decides on a gap. A control point that is not finite is replaced by its
  // anchor's coordinates instead, so the curve is still drawn.
  auto gap = [&](uint32_t i) { return !svgpl_finite_point(b[i].second); };
  if (segmentwise_stroking) {
    for (uint32_t i = 1; i < n; ++i)
      if (!gap(i - 1) && !gap(i)) svgpl_curve(this, b[i - 1], b[i], true);
    return;
  }
  if (mode == 1) {
    bool run_open = false;
    for (uint32_t i = 1; i < n; ++i) {
      if (gap(i)) {
        run_open = false;
        continue;
      }
      // The node after a gap only becomes the possible start of a new run. Unlike the polyline, a
      // last node that stands alone does not place the pen.
      if (gap(i - 1)) continue;
      HK_SVG_Cursor c(path_data, 1024);
      if (!run_open) {
        *c.p++ = 'M';
        c.p = svgpl_pair(this, c.p, b[i - 1].second);
        c.literal(" C");
        run_open = true;
      }
      c.p = svgpl_curve_numbers(this, c.p, b[i - 1], b[i], true, true);
      ++path_element_count;
    }
    return;
  }
  uint32_t previous = 0;
  while (previous < n && gap(previous)) ++previous;
  if (previous == n) return;
  {
    HK_SVG_Cursor c(path_data, 128);
    *c.p++ = 'M';
    c.p = svgpl_path_pair(this, c.p, b[previous].second);
    *c.p++ = 'C';
  }
  for (uint32_t i = previous + 1; i < n; ++i) {
    if (gap(i)) continue;
    HK_SVG_Cursor c(path_data, 1024);
    // The curve starts from the last finite node, not from b[i - 1], so it spans the gap with that
    // node's leaving control point and the arriving one of node i.
    c.p = svgpl_curve_numbers(this, c.p, b[previous], b[i], true, true);
    ++path_element_count;
    previous = i;
  }
}

// ---- Segment sets ----------------------------------------------------------------------

void HK_Web_Representation_Device::HK_add_aligned_segments(KOG_Float_Point_Array *points) {
  const KOG_Float_Point *p;
  uint32_t n;
  if (!svgpl_elements(this, "HK_add_aligned_segments:", points, &p, &n) || n < 2) return;
  const SVGPL_Cull_Box box = svgpl_cull_box(this);
  const bool cull = culling == 1, snap = pixel_alignment != 0;
  for (uint32_t i = 0; i + 1 < n; i += 2) {
    KOG_Float_Point a = p[i], b = p[i + 1];
    // Culling comes before snapping, because the box is built from the bounds and does not fit
    // points that were already moved to device positions.
    if (cull && !svgpl_survives(box, a, b, false)) continue;
    if (snap) {
      a = svgpl_pixel_centre(transform, a);
      b = svgpl_pixel_centre(transform, b);
    }
    svgpl_pair_segment(this, a, b, true, snap);
  }
}

void HK_Web_Representation_Device::HK_add_polyline_culled(KOG_Float_Point_Array *points) {
  const KOG_Float_Point *p;
  uint32_t n;
  if (!svgpl_elements(this, "HK_add_polyline_culled:", points, &p, &n) || n < 2) return;
  const SVGPL_Cull_Box box = svgpl_cull_box(this);
  const bool cull = culling == 1, snap = pixel_alignment != 0;
  // Despite the connected line the name suggests, the points again form separate pairs. A point
  // that is not finite drops its own pair and leaves the others in step.
  for (uint32_t i = 0; i + 1 < n; i += 2) {
    KOG_Float_Point a = p[i], b = p[i + 1];
    if (!svgpl_finite_point(a) || !svgpl_finite_point(b)) continue;
    if (cull && !svgpl_survives(box, a, b, true)) continue;
    if (snap) {
      a = svgpl_pixel_centre(transform, a);
      b = svgpl_pixel_centre(transform, b);
    }
    svgpl_pair_segment(this, a, b, false, snap);
  }
}

namespace {

void svgpl_between(HK_SVG_Writer *w, const char *selector, KOG_Float_Point_Array *first,
                   KOG_Float_Point_Array *second, bool finite_only) {
  const KOG_Float_Point *p, *q;
  uint32_t a, b;
  if (!svgpl_elements(w, selector, first, &p, &a) || !svgpl_elements(w, selector, second, &q, &b)) return;
  // Point i of one array is joined to point i of the other. The longer array's surplus is ignored
  // without a report.
  const uint32_t n = a < b ? a : b;
  const SVGPL_Cull_Box box = svgpl_cull_box(w);
  const bool cull = w->culling == 1;
  for (uint32_t i = 0; i < n; ++i) {
    if (finite_only && (!svgpl_finite_point(p[i]) || !svgpl_finite_point(q[i]))) continue;
    if (cull && !svgpl_survives(box, p[i], q[i], true)) continue;
    svgpl_pair_segment(w, p[i], q[i], false, false);
  }
}

}  // namespace

void HK_Web_Representation_Device::HK_add_segments_between_and(KOG_Float_Point_Array *first,
                                                               KOG_Float_Point_Array *second) {
  svgpl_between(this, "HK_add_segments_between:and:", first, second, false);
}

void HK_Web_Representation_Device::HK_add_finite_segments_between_and(KOG_Float_Point_Array *first,
                                                                      KOG_Float_Point_Array *second) {
  svgpl_between(this, "HK_add_finite_segments_between:and:", first, second, true);
}

void HK_Web_Representation_Device::HK_add_band_between_and_mode(KOG_Float_Point_Array *first,
                                                                KOG_Float_Point_Array *second, uint8_t mode) {
  const char *selector = "HK_add_band_between:and:mode:";
  const KOG_Float_Point *p, *q;
  uint32_t a, b;
  if (!svgpl_elements(this, selector, first, &p, &a) || !svgpl_elements(this, selector, second, &q, &b)) return;
  if (a < 2) return;
  uint32_t m = a;
  if (b < a) {
    svgpl_report(this, selector, "The second polyline is shorter than the first: the band stops at its end.");
    // From here m bounds the pairs, so the second array is never read past its end. With five and
    // three points two quads are drawn; with fewer than two in the second array, none.
    m = b;
  }
  const KOT_Color_Record fill = HK_color_record(fill_color);
  // The fill is the same for every quad, so its text is tested once and the attribute is left out
  // when it would say what SVG assumes anyway.
  const bool black = svgpl_opaque_black(fill, color_names);
  auto quad = [&](uint32_t i, uint32_t j) {
    // The corners go out along one polyline's end, across to the other and back. Taking p[j]
    // before q[j] would cross the outline into a bow tie. One corner that is not finite drops this
    // quad only.
    const KOG_Float_Point corners[4] = {p[i], q[i], q[j], p[j]};
    for (const KOG_Float_Point &corner : corners)
      if (!svgpl_finite_point(corner)) return;
    {
      HK_SVG_Cursor c(document_text, 1024);
      c.literal("<path d=\"M");
      for (int k = 0; k < 4; ++k) {
        // The first corner follows the M directly, the second gets the L and the others just a
        // blank, which gives "Mx y Lx y x y x y Z".
        if (k == 1) c.literal(" L");
        else if (k) *c.p++ = ' ';
        c.p = svgpl_pair(this, c.p, corners[k]);
      }
      c.literal(" Z\"");
    }
    if (!black) {
      HK_append_text(" fill=\"", 7);
      HK_write_color(fill);
      HK_append_text("\"", 1);
    }
    HK_write_transform_attribute(transform);
    HK_append_text("/>\n", 3);
  };
  for (uint32_t i = 1; i < m; ++i) quad(i - 1, i);
  // The ring closes only over the whole band.
  if (mode == 1 && m == a) quad(a - 1, 0);
}

// ---- One colour per segment ---------------------------------------------------------------

namespace {

// Walks the segments of a coloured stroke: `skip` 0 looks at every
// segment, else at every (skip + 1)-th; the colour position moves on after
// every segment (repeat 1) or after every repeat-th. `draw(i, colour)`
// writes segment i when its ends are finite.
template <typename Finite, typename Draw>
void svgpl_colored_walk(HK_SVG_Writer *w, uint32_t n, const KOG_Color_Record *colors, uint32_t m, bool skip_form,
                        uint32_t skip, uint32_t repeat, Finite finite_ends, Draw draw) {
  w->HK_append_text("<g ", 3);
  w->HK_write_stroke_line_attributes();
  w->HK_append_text(">\n", 2);
  // The writer's stroke colour is read once before the walk and serves each segment past the end
  // of the colour array.
  const KOT_Color_Record stroke = HK_color_record(w->stroke_color);
  bool fallback_decided = false, fallback_draws = false, taken = false;
  KOT_Color_Record last_taken{};
  uint32_t c = 0;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const bool looked = !skip_form || skip == 0 || i % (skip + 1) == 0;
    if (looked && finite_ends(i)) {
      if (c < m) {
        const double alpha = svgpl_element_alpha(colors[c]);
        // A transparent element leaves its segment out and does not fall back to the writer's
        // stroke colour. It also does not count as the last taken colour.
        if (alpha > 0) {
          last_taken = svgpl_element_color(colors[c]);
          taken = true;
          draw(i, last_taken);
        }
      } else {
        if (!fallback_decided) {
          fallback_decided = true;
          fallback_draws = HK_color_record_alpha(&stroke) > 0;
        }
        if (fallback_draws) draw(i, stroke);
      }
    }
    // The colour moves on even when the segment was skipped, transparent or not finite, so the
    // colours stay tied to segment numbers. With a gap at point 2 of five points, segments 1 and 2
    // are not drawn and segment 3 still takes colour 3.
    if (!skip_form) {
      if (c < m) ++c;
    } else if (c < m && (repeat == 1 || (i + 1) % repeat == 0)) {
      ++c;
    }
  }
  w->HK_append_text("</g>\n", 5);
  // The stroke colour is replaced only if colours are left over and one was drawn. In the plain
  // form four points with three colours use them all up and leave it as it was; with four colours
  // it becomes the last one drawn.
  if (c < m && taken) HK_set_color_record(w->stroke_color, last_taken);
}

// " stroke=\"colour\"" and the element's ending.
void svgpl_colored_end(HK_SVG_Writer *w, const KOT_Color_Record &color, bool line_break) {
  w->HK_append_text(" stroke=\"", 9);
  w->HK_write_color(color);
  if (line_break)
    w->HK_append_text("\" class=\"nss\"/>\n", 16);
  else
    w->HK_append_text("\" class=\"nss\"/>", 15);
}

void svgpl_colored_polyline(HK_SVG_Writer *w, const char *selector, KOG_Float_Point_Array *points,
                            KOG_Hepta_Array *colors, bool skip_form, uint32_t skip, uint32_t repeat) {
  const KOG_Float_Point *p;
  const KOG_Color_Record *k;
  uint32_t n, m;
  if (!svgpl_elements(w, selector, points, &p, &n) || !svgpl_elements(w, selector, colors, &k, &m)) return;
  if (skip_form && repeat == 0) {
    svgpl_report(w, selector, "A colour repeat of 0 draws nothing.");
    return;
  }
  // The walk writes its group tags in any case, so this return keeps an empty group out of the
  // document.
  if (n < 2) return;
  svgpl_colored_walk(
      w, n, k, m, skip_form, skip, repeat,
      [&](uint32_t i) { return svgpl_finite_point(p[i]) && svgpl_finite_point(p[i + 1]); },
      [&](uint32_t i, const KOT_Color_Record &color) {
        {
          HK_SVG_Cursor c(w->document_text, 1024);
          c.literal("<path d=\"M");
          c.p = svgpl_pair(w, c.p, p[i]);
          c.literal(" L");
          c.p = svgpl_pair(w, c.p, p[i + 1]);
          *c.p++ = '"';
        }
        svgpl_colored_end(w, color, skip_form);
      });
}

}  // namespace

void HK_Web_Representation_Device::HK_add_colored_polyline_colors(KOG_Float_Point_Array *points,
                                                                  KOG_Hepta_Array *colors) {
  svgpl_colored_polyline(this, "HK_add_colored_polyline:colors:", points, colors, false, 0, 1);
}

void HK_Web_Representation_Device::HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *points,
                                                                             KOG_Hepta_Array *colors,
                                                                             uint32_t step, uint32_t stride) {
  // The step is the number of segments passed over between two drawn ones, and the stride is the
  // colour repeat. A step of 1 and a stride of 2 draw segments 0, 2 and 4 with colours 0, 1 and 2.
  svgpl_colored_polyline(this, "HK_add_colored_polyline:colors:step:stride:", points, colors, true, step, stride);
}

void HK_Web_Representation_Device::HK_add_colored_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *nodes,
                                                                      KOG_Hepta_Array *colors) {
  const char *selector = "HK_add_colored_bezier_nodes:colors:";
  const KOG_Float_Bezier_Segment *b;
  const KOG_Color_Record *k;
  uint32_t n, m;
  if (!svgpl_elements(this, selector, nodes, &b, &n) || !svgpl_elements(this, selector, colors, &k, &m) || n < 2)
    return;
  // With n nodes the walk calls for curves 0 to n - 2, so node i + 1 always exists. Only the
  // anchors are tested for being finite, and the control points are replaced where needed while
  // the numbers are written.
  svgpl_colored_walk(
      this, n, k, m, false, 0, 1,
      [&](uint32_t i) { return svgpl_finite_point(b[i].second) && svgpl_finite_point(b[i + 1].second); },
      [&](uint32_t i, const KOT_Color_Record &color) {
        {
          HK_SVG_Cursor c(document_text, 1024);
          c.literal("<path d=\"M");
          c.p = svgpl_pair(this, c.p, b[i].second);
          c.literal(" C");
          c.p = svgpl_curve_numbers(this, c.p, b[i], b[i + 1], true, false);
          *c.p++ = '"';
        }
        svgpl_colored_end(this, color, true);
      });
}
