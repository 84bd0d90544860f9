// Box outlines, affine transforms and bounding boxes of the point and
// curve-segment families.
#include "arrays/core/kog_report.h"
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"

#include <cmath>

namespace {

// Row form: m0, m1 and m4 give x, while m2, m3 and m5 give y. With m = (0, -1, 1, 0, 5, 0) the
// point (2, 3) becomes (-3 + 5, 2 + 0) = (2, 2).
inline KOG_Point transformed(KOG_Point p, const KOG_Affine_Transform &t) {
  double x = t.m0 * p.x + t.m1 * p.y;
  double y = t.m2 * p.x + t.m3 * p.y;
  return KOG_Point{x + t.m4, y + t.m5};
}

// The arithmetic runs in double and each coordinate is narrowed to float once, at the end.
inline KOG_Float_Point transformed(KOG_Float_Point p, const KOG_Affine_Transform &t) {
  KOG_Point d = transformed(KOG_Point{p.x, p.y}, t);
  return KOG_Float_Point{float(d.x), float(d.y)};
}

inline bool finite(const KOG_Point &p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool finite(const KOG_Float_Point &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A running box in the precision of the points.
template <class P>
struct Box {
  decltype(P::x) min_x, min_y, max_x, max_y;
  // The seed must be finite: a NaN stored here would make each later comparison false and stay in
  // the result.
  explicit Box(const P &p) : min_x(p.x), min_y(p.y), max_x(p.x), max_y(p.y) {}
  void add(const P &p) {
    // The else is enough because min never exceeds max: a value below the minimum cannot also be
    // above the maximum.
    if (p.x < min_x) min_x = p.x;
    else if (p.x > max_x) max_x = p.x;
    if (p.y < min_y) min_y = p.y;
    else if (p.y > max_y) max_y = p.y;
  }
  void write(KOG_Rect *rect) const {
    *rect = KOG_Rect{{double(min_x), double(min_y)}, {double(max_x), double(max_y)}};
  }
};

// Answers 1 when every point is finite, 3 when some were skipped and 2 when none is finite, which
// includes an empty run; on 2 the rectangle is not written. For {(NaN, 0), (1, 2), (4, 0)} first
// is 1, so the code is 3 and the box runs from (1, 0) to (4, 2).
template <class P>
uint32_t point_bounding_box(const P *elements, uint32_t count, KOG_Rect *rect) {
  uint32_t first = 0;
  while (first < count && !finite(elements[first])) ++first;
  if (first == count) return 2;
  uint32_t code = first == 0 ? 1 : 3;
  Box<P> box(elements[first]);
  for (uint32_t i = first + 1; i < count; ++i) {
    if (!finite(elements[i])) code = 3;
    else box.add(elements[i]);
  }
  box.write(rect);
  return code;
}

// Segments take part only when their second point is finite; their other
// points are added when finite.
template <class S, class P>
uint32_t segment_bounding_box(const S *elements, uint32_t count, KOG_Rect *rect) {
  uint32_t first = 0;
  while (first < count && !finite(elements[first].second)) ++first;
  if (first == count) return 2;
  uint32_t code = first == 0 ? 1 : 3;
  Box<P> box(elements[first].second);
  // Starts at first itself, not one past it: the box was seeded with that segment's second point
  // only, and its other two points still have to be looked at.
  for (uint32_t i = first; i < count; ++i) {
    const S &s = elements[i];
    // A segment without a finite second point is dropped whole, even if its other points are
    // finite.
    if (!finite(s.second)) {
      code = 3;
      continue;
    }
    if (i != first) box.add(s.second);
    for (const P *p : {&s.first, &s.third}) {
      if (finite(*p)) box.add(*p);
      else code = 3;
    }
  }
  box.write(rect);
  return code;
}

// Walks round the outline from a. For a = (0, 0) and b = (2, 1) it gives (0, 0), (2, 0), (2, 1),
// (0, 1). The corners are not sorted, so swapping a and b starts the walk at the opposite corner.
template <class P>
void corners(P *out, P a, P b) {
  out[0] = a;
  out[1] = P{b.x, a.y};
  out[2] = b;
  out[3] = P{a.x, b.y};
}

}  // namespace

// ---- Points ---------------------------------------------------------------

void KOG_Point_Array_Algorithms::KOG_set_to_box_corners(KOG_Rect box) {
  // Four is the total length wanted, not an addition to the present count. Without room, neither
  // the elements nor the count is written here.
  if (!KOG_make_room_for(4, "KOG_set_to_box_corners:")) return;
  corners(elements, box.first, box.second);
  count = 4;
}

void KOG_Point_Array_Algorithms::KOG_apply_affine_transform(KOG_Affine_Transform t) {
  for (uint32_t i = 0; i < count; ++i) elements[i] = transformed(elements[i], t);
}

uint32_t KOG_Point_Array_Algorithms::KOG_bounding_box(KOG_Rect *box) {
  return point_bounding_box(elements, count, box);
}

void KOG_Float_Point_Array_Algorithms::KOG_set_to_box_corners_in_float(KOG_Float_Point_Pair box) {
  if (!KOG_make_room_for(4, "KOG_set_to_box_corners_in_float:")) return;
  corners(elements, box.first, box.second);
  count = 4;
}

void KOG_Float_Point_Array_Algorithms::KOG_apply_affine_transform_in_float(KOG_Affine_Transform t) {
  for (uint32_t i = 0; i < count; ++i) elements[i] = transformed(elements[i], t);
}

uint32_t KOG_Float_Point_Array_Algorithms::KOG_bounding_box_in_float(KOG_Rect *box) {
  return point_bounding_box(elements, count, box);
}

void KOG_Float_Point_Array_Algorithms::KOG_set_to_rect_corners(KOG_Float_Box box) {
  KOG_set_to_box_corners_in_float(box);
}

// Reduces the three codes to a yes or no: 1 and 3 become 1, and 2 becomes 0 with the box
// untouched. The bounds go to a local first, so a null box is accepted when only the answer
// matters.
uint32_t KOG_Float_Point_Array_Algorithms::KOG_finite_bounds(KOG_Float_Box *box) {
  KOG_Rect bounds = {{0, 0}, {0, 0}};
  const uint32_t code = point_bounding_box(elements, count, &bounds);
  if (code == 2) return 0;
  if (box)
    *box = KOG_Float_Box{{static_cast<float>(bounds.first.x), static_cast<float>(bounds.first.y)},
                         {static_cast<float>(bounds.second.x), static_cast<float>(bounds.second.y)}};
  return 1;
}

// ---- Curve segments -----------------------------------------------------------

void KOG_Bezier_Segment_Array_Algorithms::KOG_set_to_box_corners(KOG_Rect box) {
  if (!KOG_make_room_for(4, "KOG_set_to_box_corners:")) return;
  KOG_Point c[4];
  corners(c, box.first, box.second);
  // Each corner becomes a segment whose three points coincide, so the bounding box of the result
  // is that of the corners alone.
  for (int i = 0; i < 4; ++i) elements[i] = KOG_Bezier_Segment{c[i], c[i], c[i]};
  count = 4;
}

void KOG_Bezier_Segment_Array_Algorithms::KOG_apply_affine_transform(KOG_Affine_Transform t) {
  for (uint32_t i = 0; i < count; ++i) {
    KOG_Bezier_Segment &s = elements[i];
    // The new segment is complete before it is assigned, so each transform reads the old points.
    s = KOG_Bezier_Segment{transformed(s.first, t), transformed(s.second, t), transformed(s.third, t)};
  }
}

uint32_t KOG_Bezier_Segment_Array_Algorithms::KOG_bounding_box(KOG_Rect *box) {
  return segment_bounding_box<KOG_Bezier_Segment, KOG_Point>(elements, count, box);
}

void KOG_Float_Bezier_Segment_Array_Algorithms::KOG_set_to_box_corners_in_float(KOG_Float_Point_Pair box) {
  if (!KOG_make_room_for(4, "KOG_set_to_box_corners_in_float:")) return;
  KOG_Float_Point c[4];
  corners(c, box.first, box.second);
  for (int i = 0; i < 4; ++i) elements[i] = KOG_Float_Bezier_Segment{c[i], c[i], c[i]};
  count = 4;
}

void KOG_Float_Bezier_Segment_Array_Algorithms::KOG_apply_affine_transform_in_float(KOG_Affine_Transform t) {
  for (uint32_t i = 0; i < count; ++i) {
    KOG_Float_Bezier_Segment &s = elements[i];
    s = KOG_Float_Bezier_Segment{transformed(s.first, t), transformed(s.second, t), transformed(s.third, t)};
  }
}

uint32_t KOG_Float_Bezier_Segment_Array_Algorithms::KOG_bounding_box_in_float(KOG_Rect *box) {
  return segment_bounding_box<KOG_Float_Bezier_Segment, KOG_Float_Point>(elements, count, box);
}
