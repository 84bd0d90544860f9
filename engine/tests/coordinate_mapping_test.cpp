// The mapping base: the seven maps and their refusals, conversions,
// snapping, the point filter, path values and the page-point root.
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The returned object belongs to the caller; each test hands it straight to a ZQ_Ref, which
// releases it at the end of the test.
HK_Coordinate_Mapping *new_mapping() { return (new HK_Coordinate_Mapping)->KOF_init(); }

KOG_Point_Array *points_of(const std::vector<KOG_Point> &points) {
  auto *a = (new KOG_Point_Array)->KOF_init_with_capacity(16);
  for (const KOG_Point &p : points) KOG_point_array_append(a, p);
  return a;
}

// Both arrays live only for this call; the result is copied out as doubles. The filter writes
// float points, so a value such as 1.8 comes back about 5e-8 off and has to be compared with a
// margin, not with ==.
std::vector<KOG_Point> filtered(HK_Coordinate_Mapping *m, const std::vector<KOG_Point> &in, double t) {
  ZQ_Ref<KOG_Point_Array> points(points_of(in));
  ZQ_Ref<KOG_Float_Point_Array> out((new KOG_Float_Point_Array)->KOF_init());
  m->HK_map_points_filtered_into_tolerance(points.get(), out.get(), t);
  std::vector<KOG_Point> result;
  for (uint32_t i = 0; i < out->count; ++i) result.push_back({out->elements[i].x, out->elements[i].y});
  return result;
}

// The sizes are compared first, so the loop never indexes past the shorter list. The 1e-6 margin
// absorbs the float rounding of filtered().
bool same(const std::vector<KOG_Point> &a, const std::vector<KOG_Point> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].x - b[i].x) > 1e-6 || std::fabs(a[i].y - b[i].y) > 1e-6) return false;
  return true;
}

TEST(CoordinateMapping, FreshMappingIsTheIdentity) {
  ZQ_Ref<HK_Coordinate_Mapping> m(new_mapping());
  // Neither a rectangle nor a device mapping has been set here, so the update has to succeed on
  // the starting state alone.
  m->HK_update_maps();
  KOG_Point p{3, -4};
  m->HK_point_to_view(&p);
  m->HK_point_to_device(&p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, -4);
  EXPECT_EQ(m->pixel_width, 1);
  EXPECT_EQ(m->pixel_height, 1);
}

TEST(CoordinateMapping, EnclosingPointsMapIntoTheDataRectangle) {
  ZQ_Ref<HK_Coordinate_Mapping> m(new_mapping());
  m->HK_set_data_rect({{0, 0}, {10, 10}});
  m->HK_set_view_rect({{100, 200}, {300, 400}});
  m->HK_update_maps();
  // The middle of the view: (200 - 100) / 200 * 10 = 5 across and (300 - 200) / 200 * 10 = 5 up.
  KOG_Point p{200, 300};
  m->HK_point_from_enclosing(&p);
  EXPECT_DOUBLE_EQ(p.x, 5);
  EXPECT_DOUBLE_EQ(p.y, 5);
  // No device or page-point mapping is attached, so these two maps stay at the identity although
  // both rectangles are set. If the rectangles entered here, a11 would be 200 / 10 = 20.
  EXPECT_EQ(m->data_to_device.a11, 1);
  EXPECT_EQ(m->data_to_view.tx, 0);

  // Reversed corners give a negative width that mirrors the axis.
  m->HK_set_data_rect({{10, 0}, {0, 10}});
  // The rectangle goes in as two corners but is held with a signed width: 0 - 10 = -10. The
  // corners are not sorted, as that would lose the mirroring.
  EXPECT_EQ(m->data_rect.sx, -10);
  m->HK_update_maps();
  // x = 100 is the left edge of the view, so it has to land on the first data corner, now 10
  // instead of 0.
  p = {100, 200};
  m->HK_point_from_enclosing(&p);
  EXPECT_DOUBLE_EQ(p.x, 10);
}

TEST(CoordinateMapping, ZeroSizeRectanglesAreRefusedAndMapsKept) {
  ZQ_Ref<HK_Page_Point_Mapping> root((new HK_Page_Point_Mapping)->KOF_init());
  root->HK_set_data_rect({{0, 0}, {100, 100}});
  root->HK_set_view_rect({{0, 0}, {200, 200}});
  root->HK_update_maps();
  ZQ_Ref<HK_Coordinate_Mapping> m(new_mapping());
  m->set_HK_device_mapping(root.get());
  m->set_HK_page_point_mapping(root.get());
  m->HK_set_data_rect({{0, 0}, {10, 10}});
  m->HK_set_view_rect({{0, 0}, {50, 50}});
  m->HK_update_maps();
  // A copy by value, so later updates of m cannot change it. Its a11 is 50 / 10 = 5 view units per
  // data unit, times the root's 200 / 100 = 2, which gives 10.
  const KOT_Affine good = m->data_to_device;
  EXPECT_DOUBLE_EQ(good.a11, 10);

  // Each case pairs one unusable rectangle with a usable one, so a refusal can be traced to a
  // single cause.
  struct Case {
    KOG_Rect data, view;
  } cases[] = {
      {{{0, 0}, {0, 10}}, {{0, 0}, {50, 50}}},      // zero data width
      {{{0, 0}, {10, 10}}, {{0, 0}, {50, 0}}},      // zero view height
      {{{0, 0}, {10, NAN}}, {{0, 0}, {50, 50}}},    // not finite
  };
  for (const Case &k : cases) {
    // Created anew on each pass, so the count covers one case. It spans both setters and the
    // update, which together may report only once.
    Console_Reports reports;
    m->HK_set_data_rect(k.data);
    m->HK_set_view_rect(k.view);
    m->HK_update_maps();
    EXPECT_EQ(reports.count(), 1u);
    // The maps of the last good update must still be in force: a11 remains 10 and the pixel width
    // 1 / 10 = 0.1, whatever rectangles were passed in since.
    EXPECT_EQ(m->data_to_device.a11, good.a11);
    EXPECT_TRUE(std::isfinite(m->data_to_view.a11));
    EXPECT_EQ(m->pixel_width, 0.1);
  }

  // A device mapping that squeezes the view to nothing is refused too.
  root->HK_set_data_rect({{0, 0}, {100, 100}});
  root->HK_set_view_rect({{0, 0}, {200, 200}});
  // Written straight into the root's map. The root is not updated afterwards, because that would
  // compute the scale anew as 200 / 100 = 2 and the view would no longer collapse.
  root->data_to_device.a11 = 0;
  // The last case left a NAN rectangle behind. With both rectangles usable again, the one report
  // can only come from the root's zero scale.
  m->HK_set_data_rect({{0, 0}, {10, 10}});
  m->HK_set_view_rect({{0, 0}, {50, 50}});
  Console_Reports reports;
  m->HK_update_maps();
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(m->data_to_device.a11, good.a11);
}

TEST(CoordinateMapping, ChainEndsInPagePoints) {
  // Page of 612 x 792 points drawn at twice the size.
  ZQ_Ref<HK_Page_Point_Mapping> root((new HK_Page_Point_Mapping)->KOF_init());
  root->HK_set_data_rect({{0, 0}, {612, 792}});
  root->HK_set_view_rect({{0, 0}, {1224, 1584}});
  root->HK_update_maps();
  // 1224 / 612 = 2 and 1584 / 792 = 2, so one device pixel covers 1 / 2 = 0.5 page points.
  EXPECT_EQ(root->data_to_device.a11, 2);
  EXPECT_EQ(root->pixel_width, 0.5);
  KOG_Point p{100, 100};
  // The root's view space is the page itself, so this step leaves the point alone; the factor of
  // two appears only on the way to the device.
  root->HK_point_to_view(&p);
  EXPECT_EQ(p.x, 100);

  // A graph frame at (100, 100)-(300, 200) page points showing 0..10 x 0..5.
  ZQ_Ref<HK_Coordinate_Mapping> m(new_mapping());
  m->set_HK_device_mapping(root.get());
  m->set_HK_page_point_mapping(root.get());
  m->HK_set_view_rect({{100, 100}, {300, 200}});
  m->HK_set_data_rect({{0, 0}, {10, 5}});
  m->HK_update_maps();
  // The far data corner: 100 + 10 * 20 = 300 and 100 + 5 * 20 = 200, the far corner of the frame.
  p = {10, 5};
  m->HK_point_to_view(&p);
  EXPECT_DOUBLE_EQ(p.x, 300);
  EXPECT_DOUBLE_EQ(p.y, 200);
  // The point goes through both mappings: 100 + 5 * 20 = 200 page points, then times 2 = 400
  // device pixels.
  p = {5, 0};
  m->HK_point_to_device(&p);
  EXPECT_DOUBLE_EQ(p.x, 400);
  // Ten data units span 200 page points, which are 400 device pixels, so a pixel is 0.025 data
  // units wide.
  EXPECT_DOUBLE_EQ(m->pixel_width, 10.0 / 400);

  // Between mappings: data of one to data of the other and back.
  p = {5, 2.5};
  // The root's data are page points, so the middle of the graph arrives as (200, 150), the middle
  // of its frame. The return call must undo this exactly.
  m->HK_point_to_mapping_point(root.get(), &p);
  EXPECT_DOUBLE_EQ(p.x, 200);
  EXPECT_DOUBLE_EQ(p.y, 150);
  m->HK_point_from_mapping_point(root.get(), &p);
  EXPECT_DOUBLE_EQ(p.x, 5);
  EXPECT_DOUBLE_EQ(p.y, 2.5);
}

TEST(CoordinateMapping, PixelOperations) {
  ZQ_Ref<HK_Page_Point_Mapping> root((new HK_Page_Point_Mapping)->KOF_init());
  root->HK_set_data_rect({{0, 0}, {100, 100}});
  root->HK_set_view_rect({{0, 0}, {200, 200}});
  root->HK_update_maps();
  // Already on whole device pixels: one more pixel on each side.
  KOG_Rect r{{10, 10}, {20, 20}};
  // A device pixel is 100 / 200 = 0.5 units here, so the edges move from 10 to 9.5 and from 20 to
  // 20.5.
  root->HK_snap_rect_to_pixels(&r);
  EXPECT_DOUBLE_EQ(r.first.x, 9.5);
  EXPECT_DOUBLE_EQ(r.second.y, 20.5);
  // The rectangle is changed in place, so it is set afresh before the next operation.
  r = {{10, 10}, {20, 20}};
  // Two pixels are 2 * 0.5 = 1 unit, added on each side.
  root->HK_outset_rect_by_pixels(&r, 2);
  EXPECT_DOUBLE_EQ(r.first.x, 9);
  EXPECT_DOUBLE_EQ(r.second.x, 21);

  // With the 0.5 pixel, the last two results equal 4 / 2 * 0.5 + 0.5 = 1.5 and 4 / 2 + 0.5 = 2.5.
  // The first two come down to the single pixel.
  struct Case {
    int32_t unit;
    float width;
    float dx;
  } cases[] = {{7, 0, 0.5f}, {0, 4, 0.5f}, {1, 4, 1.5f}, {2, 4, 2.5f}};
  for (const Case &k : cases) {
    KOG_Float_Point o = root->HK_stroke_outset_for_unit_width(k.unit, k.width);
    EXPECT_FLOAT_EQ(o.x, k.dx) << k.unit;
  }
}

TEST(CoordinateMapping, FilterKeepsTheOutlineOfDenseRuns) {
  // No rectangles are set and no update is run; the expected points equal their inputs, so the
  // test relies on the starting maps being the identity.
  ZQ_Ref<HK_Coordinate_Mapping> m(new_mapping());
  // Few points or no tolerance: every point.
  EXPECT_TRUE(same(filtered(m.get(), {{0, 0}, {1, 1}, {2, 0}}, 1), {{0, 0}, {1, 1}, {2, 0}}));
  // Four points are enough to be thinned when the tolerance is 1, as a later case shows, so here
  // it is the zero tolerance that keeps them all.
  EXPECT_TRUE(same(filtered(m.get(), {{0, 0}, {1, 1}, {2, 0}, {3, 3}}, 0), {{0, 0}, {1, 1}, {2, 0}, {3, 3}}));
  // A horizontal line: first, second and last.
  std::vector<KOG_Point> line;
  for (int x = 0; x < 10; ++x) line.push_back({double(x), 0});
  EXPECT_TRUE(same(filtered(m.get(), line, 1), {{0, 0}, {1, 0}, {9, 0}}));
  // The second point stays only when the last lies more than a pixel right of it.
  EXPECT_TRUE(same(filtered(m.get(), {{0, 0}, {1, 0}, {2, 0}, {1.8, 0}}, 1), {{0, 0}, {1.8, 0}}));
  // A run within one column keeps its extremes in x order.
  EXPECT_TRUE(same(filtered(m.get(), {{0, 0}, {0.1, 1}, {0.2, 5}, {0.3, -5}, {0.4, 2}, {10, 0}}, 1),
                   {{0, 0}, {0.2, 5}, {0.3, -5}, {10, 0}}));
}

TEST(CoordinateMapping, FilterThatGrowsReportsAndKeepsEveryPoint) {
  // The x values of the input jump back and forth, so points cannot be gathered into columns and
  // the filter saves nothing.
  ZQ_Ref<HK_Coordinate_Mapping> m(new_mapping());
  std::vector<KOG_Point> out;
  // The lambda assigns to out by reference, so the points are still at hand once the printed text
  // has been captured.
  std::string printed = stdout_of([&] {
    out = filtered(m.get(), {{0, 5}, {3, -1}, {4, 2}, {0, 0}, {4, 1}, {2, -5}, {1, -2}}, 1);
  });
  // (1, -2) appears twice: once before (2, -5), in x order, and once more as the last point. All
  // eight must be delivered, not cut back to seven.
  EXPECT_TRUE(same(out, {{0, 5}, {3, -1}, {4, 2}, {0, 0}, {4, 1}, {1, -2}, {2, -5}, {1, -2}}));
  EXPECT_EQ(printed, "ALGORITHM ERROR: filtered from 7 to 8 number of points.\n");
}

TEST(CoordinateMapping, PathValuesMapPointsAndCopyTheRest) {
  ZQ_Ref<HK_Coordinate_Mapping> m(new_mapping());
  // Set directly, with no update after it. A point (x, y) becomes (2x + 1, 3y + 1), so (1, 1)
  // gives (3, 4) and (2, 2) gives (5, 7).
  m->data_to_view = {2, 0, 0, 3, 1, 1};
  ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init());
  for (double v : {1., 1., 1., 1., 2., 2., 7., 5., 5., 1., 2., 3.}) KOF_double_array_append(values.get(), v);
  ZQ_Ref<KOF_Unsigned_Array> codes(codes_of({6, 1, 4, 8, 1001}));
  ZQ_Ref<KOF_Float_Array> out((new KOF_Float_Array)->KOF_init());
  m->HK_map_path_values_to_view_codes_into(values.get(), codes.get(), out.get());
  // The first six values come out as three mapped points; the other six are the input unchanged.
  const float expected[] = {3, 4, 3, 4, 5, 7, 7, 5, 5, 1, 2, 3};
  // Stops the test on a wrong length, because the loop below reads twelve elements.
  ASSERT_EQ(out->length, 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out->elements[i], expected[i]) << i;

  // A list whose codes need more values than there are stops; the places
  // it did not reach are zero, never stale floats.
  ZQ_Ref<KOF_Unsigned_Array> greedy(codes_of({1, 3}));
  ZQ_Ref<KOF_Double_Array> few((new KOF_Double_Array)->KOF_init());
  for (double v : {1., 1., 9., 9.}) KOF_double_array_append(few.get(), v);
  // The output array is reused, and 42 marks a place that the next call does not reach, so a
  // leftover would show.
  out->elements[2] = 42;
  m->HK_map_path_values_to_view_codes_into(few.get(), greedy.get(), out.get());
  // The length follows the four input values, even though the codes stop after the first pair.
  // Place 2 must hold 0: neither the planted 42 nor the unmapped 9.
  ASSERT_EQ(out->length, 4u);
  EXPECT_EQ(out->elements[0], 3);
  EXPECT_EQ(out->elements[2], 0);

  // The page-point mapping copies every value.
  ZQ_Ref<HK_Page_Point_Mapping> root((new HK_Page_Point_Mapping)->KOF_init());
  root->HK_map_path_values_to_view_codes_into(values.get(), codes.get(), out.get());
  EXPECT_EQ(out->elements[6], 7);
  EXPECT_EQ(out->elements[0], 1);
}

TEST(CoordinateMapping, IdentityWarpsCopyOrLeaveAlone) {
  ZQ_Ref<HK_Coordinate_Mapping> m(new_mapping());
  ZQ_Ref<KOG_Point_Array> a(points_of({{1, 2}, {3, 4}}));
  ZQ_Ref<KOG_Point_Array> b((new KOG_Point_Array)->KOF_init());
  // Source and target are the same array here. Appending it to itself would give four points and
  // clearing the target first would give none; it has to stay at two.
  m->HK_warp_data_points_into(a.get(), a.get());
  EXPECT_EQ(a->count, 2u);
  m->HK_warp_data_points_into(a.get(), b.get());
  ASSERT_EQ(b->count, 2u);
  EXPECT_EQ(b->elements[1].y, 4);
}

TEST(CoordinateMapping, UnitsSurviveTheArchive) {
  ZQ_Ref<HK_Coordinate_Mapping> m(new_mapping());
  // The counter has to exist before the call whose report it counts. The call passes null, and the
  // base must answer with that one report.
  Console_Reports reports;
  m->HK_copy_x_mapping(nullptr);  // the base asks to be overloaded
  EXPECT_EQ(reports.count(), 1u);
}

}  // namespace
