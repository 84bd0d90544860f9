// Plane and 3-D geometry of the point, curve-segment and 3-D point families,
// and the plain 3-D geometry functions.
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "arrays/geometry/kog_space_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// The caller owns the array and must release it. An empty list gives an array to which nothing was
// ever appended, which the tests use as the case without storage.
KOG_Point_Array *points(std::vector<KOG_Point> list) {
  auto *a = (new KOG_Point_Array)->KOF_init();
  for (const KOG_Point &p : list) a->KOG_append_point(p);
  return a;
}

// Compares exactly, which suits boxes whose edges are copied from the input or come from small
// whole numbers. The first corner is the minimum and the second the maximum.
void expect_rect(const KOG_Rect &r, double x1, double y1, double x2, double y2) {
  EXPECT_EQ(r.first.x, x1);
  EXPECT_EQ(r.first.y, y1);
  EXPECT_EQ(r.second.x, x2);
  EXPECT_EQ(r.second.y, y2);
}

// Allows 1e-12 because rotations go through sine and cosine of rounded angles: the cosine of M_PI
// / 2 is about 6e-17 and not 0.
void expect_near(KOG_Point3D p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
  EXPECT_NEAR(p.z, z, 1e-12);
}

}  // namespace

TEST(PlaneGeometry, BoxCornersGrowAnOwnedArrayAndRefuseAShortLink) {
  auto *a = points({{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}});
  // Six points become four, so the old contents are replaced and the count shrinks. The corners
  // run (x1, y1), (x2, y1), (x2, y2), (x1, y2).
  a->KOG_set_to_box_corners(KOG_Rect{{0, 0}, {2, 1}});
  ASSERT_EQ(a->count, 4u);
  const double expected[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a->elements[i].x, expected[i][0]);
    EXPECT_EQ(a->elements[i].y, expected[i][1]);
  }
  // The box is not put in order first: the walk starts at its first corner as given, so x runs 2,
  // 0 and not 0, 2.
  a->KOG_set_to_box_corners(KOG_Rect{{2, 1}, {0, 0}});
  EXPECT_EQ(a->elements[0].x, 2);
  EXPECT_EQ(a->elements[1].x, 0);
  a->KOF_release();

  auto *empty = points({});  // no storage: grows rather than writes past it
  empty->KOG_set_to_box_corners(KOG_Rect{{0, 0}, {1, 1}});
  EXPECT_EQ(empty->count, 4u);
  EXPECT_GE(empty->capacity, 4u);
  empty->KOF_release();

  // The link works on three borrowed points and cannot grow, so four corners do not fit. The call
  // must report this and leave the count at 3, since a fourth point would land beyond the borrowed
  // memory.
  KOG_Point borrowed[3] = {};
  auto *link = (new KOG_Point_Array)->KOG_init_linked_to_points_count(borrowed, 3);
  testing::internal::CaptureStderr();
  link->KOG_set_to_box_corners(KOG_Rect{{0, 0}, {1, 1}});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("KOG_set_to_box_corners:"), std::string::npos);
  EXPECT_EQ(link->count, 3u);
  link->KOF_release();

  auto *segments = (new KOG_Bezier_Segment_Array)->KOF_init();
  // The curve form makes one segment a side. In the third, first.x is 2 and third.y is 1, which
  // fits the side from (2, 1) to (0, 1).
  segments->KOG_set_to_box_corners(KOG_Rect{{0, 0}, {2, 1}});
  ASSERT_EQ(segments->count, 4u);
  EXPECT_EQ(segments->elements[2].first.x, 2);
  EXPECT_EQ(segments->elements[2].third.y, 1);
  segments->KOF_release();
}

TEST(PlaneGeometry, AffineTransforms) {
  struct Case {
    KOG_Affine_Transform t;
    KOG_Point in, out;
  };
  // The case that swaps x and y also guards the order of work inside the transform. Were x stored
  // as 2 before y is computed, y would come out as 1 * 2 = 2 and not 1; both must be computed from
  // the old point.
  for (const Case &c : {Case{{1, 0, 0, 1, 5, -3}, {1, 2}, {6, -1}}, Case{{0, 1, 1, 0, 0, 0}, {1, 2}, {2, 1}},
                        Case{{2, 0, 0, 2, 0, 0}, {1, 2}, {2, 4}}}) {
    auto *a = points({c.in, {0, 0}});
    a->KOG_apply_affine_transform(c.t);
    EXPECT_EQ(a->elements[0].x, c.out.x);
    EXPECT_EQ(a->elements[0].y, c.out.y);
    // The single-point function works in place and must agree with the array method for each
    // transform.
    KOG_Point single = c.in;
    KOG_apply_affine_transform_to_point(&single, c.t);
    EXPECT_EQ(single.x, c.out.x);
    EXPECT_EQ(single.y, c.out.y);
    a->KOF_release();
  }
  auto *a = points({{NAN, 1}, {3, 4}});
  // Even the identity is computed in full: y = 0 * NaN + 1 * 1 is NaN, so one NaN component spoils
  // both. The neighbouring point is untouched.
  a->KOG_apply_affine_transform({1, 0, 0, 1, 0, 0});
  EXPECT_TRUE(std::isnan(a->elements[0].x) && std::isnan(a->elements[0].y));
  EXPECT_EQ(a->elements[1].x, 3);
  a->KOF_release();

  // The float form computes in double and stores the nearest float.
  auto *f = (new KOG_Float_Point_Array)->KOF_init();
  f->KOG_append_float_point({1, 1});
  f->KOG_apply_affine_transform_in_float({0.1, 0, 0, 1.0 / 3, 0, 0});
  EXPECT_EQ(f->elements[0].x, float(0.1));
  EXPECT_EQ(f->elements[0].y, float(1.0 / 3));
  f->KOF_release();
}

// The answer tells how far the box can be relied on: 1 when every point was finite, 3 when some
// were left out, and 2 when there was nothing to bound, in which case the box is not written.
TEST(PlaneGeometry, BoundingBoxCodes) {
  KOG_Rect r{{7, 7}, {7, 7}};
  auto *a = points({{1, 5}, {3, -2}, {-4, 0}});
  EXPECT_EQ(a->KOG_bounding_box(&r), 1u);
  expect_rect(r, -4, -2, 3, 5);
  a->KOF_release();

  // A point with one bad component is dropped whole. The 3 of (3, inf) does not widen x and the 1
  // of (NaN, 1) does not lower y, so (2, 2) and (-1, 4) alone give (-1, 2) to (2, 4).
  a = points({{NAN, 1}, {2, 2}, {3, inf}, {-1, 4}});
  EXPECT_EQ(a->KOG_bounding_box(&r), 3u);
  expect_rect(r, -1, 2, 2, 4);
  a->KOF_release();

  a = points({{1, 1}, {-inf, 0}});
  EXPECT_EQ(a->KOG_bounding_box(&r), 3u);
  expect_rect(r, 1, 1, 1, 1);
  a->KOF_release();

  for (auto list : {std::vector<KOG_Point>{}, std::vector<KOG_Point>{{NAN, 0}, {0, inf}}}) {
    // The sevens are reset on each round so that a write to the box shows up, both for no points
    // and for points that are all non-finite.
    r = KOG_Rect{{7, 7}, {7, 7}};
    a = points(list);
    EXPECT_EQ(a->KOG_bounding_box(&r), 2u);
    expect_rect(r, 7, 7, 7, 7);
    a->KOF_release();
  }

  auto *f = (new KOG_Float_Point_Array)->KOF_init();
  for (KOG_Float_Point p : {KOG_Float_Point{1, 5}, {3, -2}, {-4, 0}}) f->KOG_append_float_point(p);
  // The float array fills a box of doubles and uses the same answer codes.
  EXPECT_EQ(f->KOG_bounding_box_in_float(&r), 1u);
  expect_rect(r, -4, -2, 3, 5);
  f->KOF_release();
}

// A float box's corners in the order the projecting contexts lift them,
// and the finite bounds of float points (the non-finite left out; none
// finite leaves the box as it was and answers 0).
TEST(PlaneGeometry, FloatRectCornersAndFiniteBounds) {
  auto *f = (new KOG_Float_Point_Array)->KOF_init();
  f->KOG_set_to_rect_corners(KOG_Float_Box{{1, 2}, {5, 7}});
  ASSERT_EQ(f->count, 4u);
  const KOG_Float_Point expected[4] = {{1, 2}, {5, 2}, {5, 7}, {1, 7}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(f->elements[i].x, expected[i].x) << i;
    EXPECT_EQ(f->elements[i].y, expected[i].y) << i;
  }
  const float inf_f = std::numeric_limits<float>::infinity();
  // KOG_finite_bounds answers only whether a box was found. The second case leaves out two points
  // and still answers 1, where KOG_bounding_box would answer 3.
  struct Case {
    std::vector<KOG_Float_Point> points;
    uint32_t answer;
    KOG_Float_Box box;
  };
  const Case cases[] = {
      {{{1, 5}, {3, -2}, {-4, 0}}, 1, {{-4, -2}, {3, 5}}},
      {{{NAN, 1}, {2, 2}, {3, inf_f}, {-1, 4}}, 1, {{-1, 2}, {2, 4}}},
      {{{NAN, 0}, {0, -inf_f}}, 0, {{9, 9}, {9, 9}}},
      {{}, 0, {{9, 9}, {9, 9}}},
  };
  for (const Case &c : cases) {
    // One array serves all the cases, so it is emptied first; points left from an earlier case
    // would widen the next box.
    f->KOF_truncate_to_length(0);
    for (KOG_Float_Point p : c.points) f->KOG_append_float_point(p);
    // Nines mark the box as unwritten, and the cases that answer 0 expect to find them again.
    KOG_Float_Box box{{9, 9}, {9, 9}};
    EXPECT_EQ(f->KOG_finite_bounds(&box), c.answer) << c.points.size();
    EXPECT_EQ(box.first.x, c.box.first.x);
    EXPECT_EQ(box.first.y, c.box.first.y);
    EXPECT_EQ(box.second.x, c.box.second.x);
    EXPECT_EQ(box.second.y, c.box.second.y);
  }
  f->KOF_release();
}

TEST(PlaneGeometry, SegmentBoundingBoxFollowsTheSecondPoint) {
  KOG_Rect r{};
  auto *s = (new KOG_Bezier_Segment_Array)->KOF_init();
  // The second point is finite, so the segment counts, but its infinite first and third points are
  // left out. The box shrinks to (1, 1) alone and the code is 3.
  s->KOG_append_bezier_segment({{-inf, 0}, {1, 1}, {0, inf}});
  EXPECT_EQ(s->KOG_bounding_box(&r), 3u);
  expect_rect(r, 1, 1, 1, 1);
  // Here the second point is NaN, which discards the whole segment: the finite (-5, -5) and (5, 5)
  // must not widen the box.
  s->KOG_append_bezier_segment({{-5, -5}, {NAN, 0}, {5, 5}});  // contributes nothing
  s->KOG_append_bezier_segment({{0, 2}, {2, 2}, {3, 0}});
  // The union of (1, 1) with (0, 2), (2, 2) and (3, 0) is (0, 0) to (3, 2). The box encloses the
  // stored points themselves, not the tighter extent of the curve.
  EXPECT_EQ(s->KOG_bounding_box(&r), 3u);
  expect_rect(r, 0, 0, 3, 2);
  // Both ends of the range are included, so segments 0 and 1 go and only the fully finite one
  // stays. The code therefore turns from 3 to 1.
  s->KOF_remove_range(KOF_make_range(0, 1));
  EXPECT_EQ(s->KOG_bounding_box(&r), 1u);
  // All three points of a segment are moved, so the box (0, 0) to (3, 2) moves by (1, 1) as a
  // whole.
  s->KOG_apply_affine_transform({1, 0, 0, 1, 1, 1});
  EXPECT_EQ(s->KOG_bounding_box(&r), 1u);
  expect_rect(r, 1, 1, 4, 3);
  s->KOF_release();

  auto *f = (new KOG_Float_Bezier_Segment_Array)->KOF_init();
  f->KOG_append_float_bezier_segment({{0, 0}, {1, 1}, {2, 2}});
  // The NaN in the second point also drops the finite (9, 9), so the float form follows the same
  // rule and the box ends at (2, 2).
  f->KOG_append_float_bezier_segment({{0, 0}, {float(NAN), 1}, {9, 9}});
  EXPECT_EQ(f->KOG_bounding_box_in_float(&r), 3u);
  expect_rect(r, 0, 0, 2, 2);
  f->KOF_release();
}

TEST(SpaceGeometry, PointArrayCornersTransformAndBox) {
  auto *a = (new KOG_Point3D_Array)->KOF_init();
  // Twenty points leave more room than eight corners need, so the call below has to lower the
  // count and keep the capacity.
  for (int i = 0; i < 20; ++i) a->KOG_append_point3d({double(i), 0, 0});
  uint32_t capacity = a->capacity;
  a->KOG_set_to_box3d_corners({{0, 0, 0}, {1, 2, 3}});
  EXPECT_EQ(a->count, 8u);
  EXPECT_EQ(a->capacity, capacity);
  // The first four corners go round the box at the lower z, and the next four repeat that round at
  // the upper z.
  const double expected[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0},
                                 {0, 0, 3}, {1, 0, 3}, {1, 2, 3}, {0, 2, 3}};
  for (int i = 0; i < 8; ++i) expect_near(a->elements[i], expected[i][0], expected[i][1], expected[i][2]);
  // The scale comes before the shift: corner 6 is (1, 2, 3), doubled to (2, 4, 6) and then moved
  // by 1 to (3, 5, 7).
  a->KOG_apply_affine_transform3d({2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 1, 1});
  expect_near(a->elements[6], 3, 5, 7);
  a->KOF_release();

  KOG_Box3D box{{7, 7, 7}, {7, 7, 7}};
  auto *b = (new KOG_Point3D_Array)->KOF_init();
  // An empty array and one with only non-finite points both answer 2 and leave the sevens in the
  // box.
  EXPECT_EQ(b->KOG_bounding_box3d(&box), 2u);
  b->KOG_append_point3d({inf, 0, 0});
  EXPECT_EQ(b->KOG_bounding_box3d(&box), 2u);
  EXPECT_EQ(box.first.x, 7);
  b->KOF_remove_all_elements();
  for (KOG_Point3D p : {KOG_Point3D{1, 2, 3}, {NAN, 0, 0}, {-1, 5, 0}}) b->KOG_append_point3d(p);
  // The NaN point is dropped whole, so its y of 0 does not count and the lowest y is 2. The lowest
  // z, 0, comes from (-1, 5, 0).
  EXPECT_EQ(b->KOG_bounding_box3d(&box), 3u);
  expect_near(box.first, -1, 2, 0);
  expect_near(box.second, 1, 5, 3);
  b->KOF_release();
}

TEST(SpaceGeometry, PointArrayInsertAndCopyUnderTheDataGraphicsNames) {
  // Insert before an index of {0, 1, 2}: the x values after the insert of 9;
  // an index past the count is refused and leaves the array as it was.
  const struct {
    uint32_t index;
    std::vector<double> xs;
  } cases[] = {{0, {9, 0, 1, 2}}, {1, {0, 9, 1, 2}}, {3, {0, 1, 2, 9}}, {4, {0, 1, 2}}};
  for (const auto &c : cases) {
    auto *a = (new KOG_Point3D_Array)->KOF_init();
    for (int i = 0; i < 3; ++i) a->KOG_append_point3d({double(i), 1, 2});
    // Index 3 equals the count and is still valid, acting as an append; 4 is the first index
    // refused.
    a->KOG_point3d_array_insert_at(c.index, {9, 8, 7});
    ASSERT_EQ(a->count, c.xs.size()) << c.index;
    for (uint32_t i = 0; i < a->count; ++i) EXPECT_EQ(a->elements[i].x, c.xs[i]) << c.index << " " << i;
    a->KOF_release();
  }
  // Many inserts at the front grow the storage and keep the order.
  auto *grown = (new KOG_Point3D_Array)->KOF_init();
  for (int i = 0; i < 40; ++i) grown->KOG_point3d_array_insert_at(0, {double(i), 0, 0});
  ASSERT_EQ(grown->count, 40u);
  // Each insert pushes the earlier points back by one, so the last value, 39, stands first and the
  // first value, 0, stands last.
  EXPECT_EQ(grown->elements[0].x, 39);
  EXPECT_EQ(grown->elements[39].x, 0);

  // A copy follows the other array's count and points, and is its own.
  auto *copy = (new KOG_Point3D_Array)->KOF_init();
  // The copy starts with a point of its own to show that copying replaces the contents and does
  // not append to them.
  copy->KOG_append_point3d({5, 5, 5});
  copy->KOG_point3d_array_copy_from(grown);
  ASSERT_EQ(copy->count, 40u);
  // Separate storage is what allows the copy to be emptied and released below while grown is still
  // in use.
  EXPECT_NE(copy->elements, grown->elements);
  EXPECT_EQ(copy->elements[1].x, 38);
  KOG_Box3D box{{7, 7, 7}, {7, 7, 7}};
  EXPECT_EQ(copy->KOG_finite_bounds3d(&box), 1u);
  expect_near(box.second, 39, 0, 0);
  copy->KOF_remove_all_elements();
  // An empty array answers 2 and leaves the box from the previous call in place, so the code must
  // be looked at before the box is used.
  EXPECT_EQ(copy->KOG_finite_bounds3d(&box), 2u);
  expect_near(box.second, 39, 0, 0);
  copy->KOF_release();

  // Range fills and array inserts on {0, 1, 2, 3} (x values after each):
  // a fill is cut at the count, a reversed range changes nothing, and an
  // insert past the count appends.
  const struct {
    // With insert set, first is the index to insert before and last plays no part; otherwise both
    // bound the fill, ends included.
    bool insert;
    uint32_t first, last;
    std::vector<double> xs;
  } edits[] = {{false, 1, 2, {0, 9, 9, 3}}, {false, 2, 9, {0, 1, 9, 9}}, {false, 3, 1, {0, 1, 2, 3}},
               {true, 1, 0, {0, 7, 8, 1, 2, 3}}, {true, 9, 0, {0, 1, 2, 3, 7, 8}}};
  auto *block = (new KOG_Point3D_Array)->KOF_init();
  block->KOG_append_point3d({7, 0, 0});
  block->KOG_append_point3d({8, 0, 0});
  for (const auto &e : edits) {
    auto *a = (new KOG_Point3D_Array)->KOF_init();
    for (int i = 0; i < 4; ++i) a->KOG_append_point3d({double(i), 1, 2});
    if (e.insert) a->KOG_point3d_array_insert_array_at(block, e.first);
    else a->KOG_point3d_array_fill_range_with(KOF_make_range(e.first, e.last), {9, 9, 9});
    ASSERT_EQ(a->count, e.xs.size()) << e.first;
    for (uint32_t i = 0; i < a->count; ++i) EXPECT_EQ(a->elements[i].x, e.xs[i]) << e.first << " " << i;
    a->KOF_release();
  }
  block->KOF_release();
  grown->KOF_release();
}

// Concatenating (a, b) means b acts first and a second, as the step-by-step route shows. The
// swapped product must land elsewhere, since with matrices that commute the test could not tell
// the two orders apart.
TEST(SpaceGeometry, TransformAlgebra) {
  KOG_Affine3D a{1, 2, 0, 0, 1, 3, 4, 0, 1, 1, -2, 5};
  KOG_Affine3D b{0, -1, 0, 1, 0, 0, 0, 0, 2, 3, 0, -1};
  KOG_Point3D p{0.5, -2, 7};
  KOG_Point3D both = KOG_affine3d_apply(p, KOG_affine3d_concatenate(a, b));
  KOG_Point3D stepwise = KOG_affine3d_apply(KOG_affine3d_apply(p, b), a);
  expect_near(both, stepwise.x, stepwise.y, stepwise.z);
  KOG_Point3D swapped = KOG_affine3d_apply(p, KOG_affine3d_concatenate(b, a));
  EXPECT_GT(std::fabs(swapped.x - both.x) + std::fabs(swapped.y - both.y) + std::fabs(swapped.z - both.z), 1e-6);

  // a has determinant 25, so a true inverse exists and brings the point back to within rounding.
  KOG_Point3D back = KOG_affine3d_apply(KOG_affine3d_apply(p, a), KOG_affine3d_invert(a));
  expect_near(back, p.x, p.y, p.z);

  KOG_Affine3D zero{};
  zero.tx = 4;
  KOG_Affine3D identity;
  KOG_affine3d_set_identity(&identity);
  // A determinant of 0 or NaN gives the plain identity, and the translation is dropped too: tx = 4
  // comes back as 0. The memcmp also demands plain zeros, since -0.0 has other bits.
  for (KOG_Affine3D singular : {zero, KOG_Affine3D{NAN, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}}) {
    KOG_Affine3D inverse = KOG_affine3d_invert(singular);
    EXPECT_EQ(std::memcmp(&inverse, &identity, sizeof identity), 0);
  }
  KOG_Affine3D shift = KOG_affine3d_add_translation(identity, {1, 2, 3});
  KOG_Affine3D unshift = KOG_affine3d_invert(shift);
  expect_near({unshift.tx, unshift.ty, unshift.tz}, -1, -2, -3);
  KOG_Affine3D restored = KOG_affine3d_subtract_translation(shift, {1, 2, 3});
  expect_near({restored.tx, restored.ty, restored.tz}, 0, 0, 0);

  // The adjugate is the inverse times the determinant, so nothing is divided. With a scale of 2
  // the determinant is 8, each diagonal entry is 8 / 2 = 4, and the translation is -4 * (1, 2, 3).
  KOG_Affine3D doubled{2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 2, 3};
  EXPECT_EQ(KOG_affine3d_determinant(doubled), 8);
  KOG_Affine3D adj = KOG_affine3d_adjugate(doubled);
  EXPECT_EQ(adj.m11, 4);
  EXPECT_EQ(adj.m22, 4);
  EXPECT_EQ(adj.m33, 4);
  EXPECT_EQ(adj.m12, 0);
  expect_near({adj.tx, adj.ty, adj.tz}, -4, -8, -12);
}

// The angles turn the axes and not the point, so a yaw of a quarter turn makes the point on x
// appear at y = -1. The two point functions and the matrix must share this sign.
TEST(SpaceGeometry, RotationsTurnTheFrame) {
  const KOG_Point3D origin{0, 0, 0}, x_axis{1, 0, 0};
  expect_near(KOG_rotate_point3d_yaw_pitch_roll(x_axis, origin, {M_PI / 2, 0, 0}), 0, -1, 0);
  expect_near(KOG_rotate_point3d_euler(x_axis, origin, {M_PI / 2, 0, 0}), 0, -1, 0);
  expect_near(KOG_affine3d_apply(x_axis, KOG_affine3d_rotation({M_PI / 2, 0, 0})), 0, -1, 0);
  // Pitch turns the frame about y: z is seen along -x afterwards.
  expect_near(KOG_rotate_point3d_yaw_pitch_roll({0, 0, 1}, origin, {0, M_PI / 2, 0}), -1, 0, 0);

  // Three unequal, non-zero angles make the order of the turns matter, so the direct function and
  // the matrix agree only if both use the same order. The centre itself must stay where it is.
  const KOG_Point3D centre{1, -2, 3}, angles{0.3, -1.1, 2.5};
  KOG_Affine3D about = KOG_affine3d_rotation_about(centre, angles);
  expect_near(KOG_affine3d_apply(centre, about), 1, -2, 3);
  KOG_Point3D p{4, 5, 6};
  KOG_Point3D q = KOG_rotate_point3d_yaw_pitch_roll(p, centre, angles);
  KOG_Point3D r = KOG_affine3d_apply(p, about);
  expect_near(q, r.x, r.y, r.z);
  // A rotation keeps volume and handedness, hence a determinant of 1, wherever its centre lies.
  EXPECT_NEAR(KOG_affine3d_determinant(about), 1, 1e-12);
}

TEST(SpaceGeometry, TrianglesAndEdges) {
  KOG_Point3D o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
  expect_near(KOG_triangle_normal_tip(o, x, y), 0, 0, 1);
  EXPECT_EQ(KOG_triangle_corner_cosine(o, x, y), 0);
  EXPECT_EQ(KOG_triangle_corner_cosine(o, x, x), 1);
  // An edge of length zero has no direction, and the cosine comes out as NaN rather than as some
  // number, so callers with coinciding corners must expect it.
  EXPECT_TRUE(std::isnan(KOG_triangle_corner_cosine(o, o, x)));
  // The first point is the corner: the edges are (2, 0, 0) and (1, 3, 0), and their dot product is
  // 2.
  EXPECT_EQ(KOG_triangle_corner_dot({1, 1, 1}, {3, 1, 1}, {2, 4, 1}), 2);
  KOG_Float3 fo{0, 0, 0}, fx{1, 0, 0}, fy{0, 1, 0};
  KOG_Float3 tip = KOG_triangle_normal_tip_float(fo, fx, fy);
  EXPECT_EQ(tip.z, 1.0f);
  EXPECT_EQ(KOG_triangle_corner_cosine_float(fo, fx, {1, 1, 0}), float(1 / std::sqrt(2.0)));
  EXPECT_EQ(KOG_triangle_corner_dot_float({1, 1, 1}, {3, 1, 1}, {2, 4, 1}), 2.0f);

  KOG_YZ e = KOG_edge_yz_at(1, {4, 10, 20}, {99, 99, 99}, {2, 2, 4});  // halfway from p2 to p0
  // The unused corner is filled with 99 so that any share of it would show. Halfway gives y = (10
  // + 2) / 2 = 6 and z = (20 + 4) / 2 = 12.
  EXPECT_EQ(e.y, 6);
  EXPECT_EQ(e.z, 12);
  KOG_YZ v = KOG_vertex_yz(1, {4, 10, 20}, {99, 99, 99}, {2, 2, 4});
  EXPECT_EQ(v.y, 10);
  EXPECT_EQ(v.z, 20);

  EXPECT_EQ(KOG_affine_transform_is_identity({1, 0, 0, 1, 0, 0}), 1);
  // The test is by value, so negative zeros still count as the identity, while a NaN in the
  // translation does not.
  EXPECT_EQ(KOG_affine_transform_is_identity({1, -0.0, -0.0, 1, -0.0, 0}), 1);
  EXPECT_EQ(KOG_affine_transform_is_identity({1, 0, 0, 1, NAN, 0}), 0);
  EXPECT_EQ(KOG_affine_transform_is_identity({1, 0, 0, 2, 0, 0}), 0);
}
