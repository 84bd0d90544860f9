// The projecting cairo context: plane points through the transform and the
// eye, paths and polylines seen in the pixels, bounds and culling, copies
// of the settings, images' bounds and the text placed on projected frames.
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "depthgraphs/contexts/rp_depth_drawing_context.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/kit/kot_color_value.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The nine matrix values stand row by row, followed by tx, ty and tz. After the transform, x is
// the depth and (y, z) is the page point, so this matrix turns the plane edge-on: (3, 4) becomes
// (3, 4, 0), which is depth 3 and page (4, 0).
const KOG_Affine3D k_identity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// Parallel along x with the plane lying flat on the page: (x, y, 0) -> depth
// 0, page (x, y).
const KOG_Affine3D k_flat = {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0};

// A pixel surface with a projecting context drawing on it. The surface is declared before the
// context because members are initialised in declaration order and the context's initialiser needs
// the surface.
struct Projecting_Pixels {
  cairo_surface_t *surface;
  ZQ_Ref<RP_Perspective_Drawing_Context> c;
  Projecting_Pixels(uint32_t width, uint32_t height)
      : surface(ZQP_pixel_surface_create(width, height)),
        c(static_cast<RP_Perspective_Drawing_Context *>(
            (new RP_Perspective_Drawing_Context)->HK_init_with_surface_width_height(surface, width, height))) {}
  ~Projecting_Pixels() { ZQP_surface_destroy(surface); }
  uint8_t alpha(uint32_t x, uint32_t y) const {
    // cairo may hold drawing back; the flush brings it into the pixels before they are read
    // directly.
    cairo_surface_flush(surface);
    ZQP_Bitmap bitmap;
    ZQP_pixel_surface_read(surface, &bitmap);
    // Four bytes make a pixel and the fourth is its alpha. The position is not checked, so x and y
    // have to lie on the surface.
    return bitmap.pixels.data()[y * bitmap.bytes_per_row() + x * 4 + 3];
  }
  uint32_t painted() const {
    cairo_surface_flush(surface);
    ZQP_Bitmap bitmap;
    ZQP_pixel_surface_read(surface, &bitmap);
    uint32_t n = 0;
    // Starts at the first alpha byte and steps one pixel at a time, so even a faintly covered edge
    // pixel counts.
    for (size_t i = 3; i < bitmap.pixels.size(); i += 4) n += bitmap.pixels[i] != 0;
    return n;
  }
};

// The caller owns the new array; the tests put it in a ZQ_Ref at once. The 8 is just the starting
// capacity.
KOG_Float_Point_Array *points_of(const std::vector<KOG_Float_Point> &points) {
  auto *a = (new KOG_Float_Point_Array)->KOF_init_with_capacity(8);
  for (const KOG_Float_Point &p : points) KOG_float_point_array_append(a, p);
  return a;
}

}  // namespace

TEST(PerspectiveContext, PlanePointsThroughTransformAndEye) {
  ZQ_Ref<RP_Perspective_Drawing_Context> c((new RP_Perspective_Drawing_Context)->KOF_init());
  EXPECT_EQ(c->get_RP_projection_distance(), 1000.0);
  EXPECT_EQ(c->get_KOT_builds_image_caches(), 0);
  c->set_RP_transform(k_identity);
  // Distance 0 means parallel projection: the depth is dropped and nothing is divided.
  c->set_RP_projection_distance(0);
  ZQ_Ref<KOG_Float_Point_Array> in(points_of({{3, 4}, {-1, 7}}));
  ZQ_Ref<KOG_Float_Point_Array> out((new KOG_Float_Point_Array)->KOF_init_with_capacity(2));
  c->RP_project_plane_points_into(in.get(), out.get());
  ASSERT_EQ(out->count, 2u);
  EXPECT_EQ(out->elements[0].x, 4);  // the plane x axis is the depth axis
  EXPECT_EQ(out->elements[0].y, 0);
  EXPECT_EQ(out->elements[1].x, 7);

  c->set_RP_projection_distance(1000);
  ZQ_Ref<KOG_Float_Point_Array> one(points_of({{0, 4}}));
  c->RP_project_plane_points_into(one.get(), out.get());
  // At depth 0 with the eye at x = 2000 the factor is 1000 / (0 - 2000) = -0.5, so page x 4
  // becomes -2. The negative factor mirrors the point.
  EXPECT_FLOAT_EQ(out->elements[0].x, -2);
  EXPECT_FLOAT_EQ(out->elements[0].y, 0);

  ZQ_Ref<KOG_Float_Bezier_Segment_Array> segments((new KOG_Float_Bezier_Segment_Array)->KOF_init_with_capacity(1));
  // The three points of a segment are projected one by one with the same factor of -0.5: 4, 2 and
  // -4 become -2, -1 and 2.
  KOG_float_bezier_segment_array_append(segments.get(), KOG_Float_Bezier_Segment{{0, 4}, {0, 2}, {0, -4}});
  ZQ_Ref<KOG_Float_Bezier_Segment_Array> projected((new KOG_Float_Bezier_Segment_Array)->KOF_init_with_capacity(1));
  c->RP_project_plane_segments_into(segments.get(), projected.get());
  ASSERT_EQ(projected->count, 1u);
  EXPECT_FLOAT_EQ(projected->elements[0].first.x, -2);
  EXPECT_FLOAT_EQ(projected->elements[0].second.x, -1);
  EXPECT_FLOAT_EQ(projected->elements[0].third.x, 2);
}

TEST(PerspectiveContext, PathsAndPolylinesArePaintedWhereTheyProject) {
  Projecting_Pixels p(20, 20);
  RP_Perspective_Drawing_Context *c = p.c.get();
  c->set_RP_projection_distance(0);
  KOG_Affine3D shifted = k_flat;
  shifted.ty = 10;  // page x + 10
  c->set_RP_transform(shifted);
  ZQ_Ref<KOT_Color_Value> black((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1));
  c->HK_set_stroke_color(black.get());
  c->HK_set_line_width(1);
  c->HK_begin_path();
  c->HK_move_to({-5, 2.5f});
  c->HK_line_to({5, 2.5f});
  c->HK_stroke_path();
  EXPECT_GT(p.alpha(12, 2), 0);  // (2, 2.5) lands at (12, 2.5)
  // Without the projection the line would run from x = -5 to 5 and cover this pixel. Projected, it
  // runs from 5 to 15.
  EXPECT_EQ(p.alpha(2, 2), 0);

  // A polyline of one point draws nothing.
  ZQ_Ref<KOG_Float_Point_Array> single(points_of({{0, 15.5f}}));
  const uint32_t before = p.painted();
  c->HK_begin_path();
  c->HK_add_polyline(single.get());
  c->HK_stroke_path();
  EXPECT_EQ(p.painted(), before);
  // Lands on x = 2 to 18, so pixel 15 is covered and pixel 1 is not; unprojected it would be the
  // other way round.
  ZQ_Ref<KOG_Float_Point_Array> two(points_of({{-8, 15.5f}, {8, 15.5f}}));
  c->HK_begin_path();
  c->HK_add_polyline(two.get());
  c->HK_stroke_path();
  EXPECT_GT(p.alpha(15, 15), 0);
  EXPECT_EQ(p.alpha(1, 15), 0);
}

TEST(PerspectiveContext, PairsThatDoNotProjectAreLeftOut) {
  Projecting_Pixels p(20, 20);
  RP_Perspective_Drawing_Context *c = p.c.get();
  // The eye on the plane: every point sits at the eye's depth.
  c->set_RP_transform(k_flat);
  // Plane and eye both have depth 0, so the perspective division is by zero and no point gets
  // finite page coordinates.
  c->set_RP_eye_point(KOG_Point3D{0, 0, 0});
  ZQ_Ref<KOG_Float_Point_Array> pairs(points_of({{1, 1}, {10, 10}}));
  c->HK_begin_path();
  c->HK_add_aligned_segments(pairs.get());
  c->HK_stroke_path();
  EXPECT_EQ(p.painted(), 0u);
  // A cairo context keeps its first error and ignores later drawing, so an empty surface alone
  // could hide a failure. The status shows that the bad points never put it into that state.
  EXPECT_EQ(cairo_status(c->get_HK_cg_context()), CAIRO_STATUS_SUCCESS);
}

TEST(PerspectiveContext, BoundsAndCulling) {
  ZQ_Ref<RP_Perspective_Drawing_Context> c((new RP_Perspective_Drawing_Context)->KOF_init());
  c->set_RP_transform(k_flat);
  c->set_RP_projection_distance(0);
  c->set_KOT_bounds(KOT_Float_Box{{0, 0}, {10, 10}});
  // Flat plane and parallel projection leave coordinates unchanged, so the rectangle comes back as
  // it went in.
  const KOT_Float_Box b = c->KOT_device_bounds_of_rect(KOT_Float_Box{{1, 2}, {3, 4}});
  EXPECT_EQ(b.minimum.x, 1);
  EXPECT_EQ(b.maximum.y, 4);
  c->set_KOT_culling(1);
  EXPECT_EQ(c->KOT_rect_is_visible(KOT_Float_Box{{10, 10}, {12, 12}}), 1);  // touching
  // Starts one unit past the right edge at 10, while the rectangle before it shares the corner
  // (10, 10) and still counts as visible.
  EXPECT_EQ(c->KOT_rect_is_visible(KOT_Float_Box{{11, 0}, {12, 2}}), 0);
  // Nothing projects: not visible, but with culling off the answer is yes
  // without projecting.
  c->set_RP_projection_distance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(c->KOT_rect_is_visible(KOT_Float_Box{{1, 1}, {2, 2}}), 0);
  // With no finite corner the bounds fall back to an empty box at the origin.
  const KOT_Float_Box none = c->KOT_device_bounds_of_rect(KOT_Float_Box{{1, 1}, {2, 2}});
  EXPECT_EQ(none.minimum.x, 0);
  EXPECT_EQ(none.maximum.x, 0);
  c->set_KOT_culling(0);
  EXPECT_EQ(c->KOT_rect_is_visible(KOT_Float_Box{{1, 1}, {2, 2}}), 1);
}

TEST(PerspectiveContext, CopiesProjectionValuesFromAnotherProjectingContext) {
  ZQ_Ref<RP_Perspective_Drawing_Context> a((new RP_Perspective_Drawing_Context)->KOF_init());
  ZQ_Ref<RP_Perspective_Drawing_Context> b((new RP_Perspective_Drawing_Context)->KOF_init());
  a->set_RP_transform(k_flat);
  a->set_RP_eye_point(KOG_Point3D{1, 2, 3});
  a->set_RP_projection_distance(7);
  a->set_RP_angles(KOG_Angles3D{0.1, 0.2, 0.3});
  // The text mode is not part of RP_Projection_Values, yet the copy has to carry it as well.
  a->set_RP_text_mode(RP_TEXT_MODE_READ_FORWARDS);
  b->KOT_copy_device_settings_from(a.get());
  EXPECT_EQ(b->get_RP_transform().m13, 1.0);
  EXPECT_EQ(b->get_RP_eye_point().z, 3.0);
  EXPECT_EQ(b->get_RP_projection_distance(), 7.0);
  EXPECT_EQ(b->get_RP_angles().psi, 0.3);
  EXPECT_EQ(b->get_RP_text_mode(), RP_TEXT_MODE_READ_FORWARDS);
}

TEST(PerspectiveContext, TextModeTwoTurnsMirroredFrames) {
  // A mirror of the flat plane: page x = -x, so the corners turn clockwise.
  RP_Projection_Values v = RP_default_projection_values();
  // The second row gives page x = -x, so the corners land at (0, 0), (-10, 0), (-10, 5) and (0,
  // 5).
  v.transform = KOG_Affine3D{0, 0, 1, -1, 0, 0, 0, 1, 0, 0, 0, 0};
  v.projection_distance = 0;
  const KOG_Float_Point corners[4] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
  const KOG_Rect frame = {{0, 0}, {10, 5}};
  const RP_Text_Placement plain = RP_place_text(v, corners, 4, frame, KOG_Point{0, 0}, 0);
  EXPECT_EQ(plain.origin.x, 0);  // the projected lower-left corner
  // From the lower-left to the lower-right corner is -10 over a frame width of 10, so the text
  // would run leftwards.
  EXPECT_EQ(plain.a.x, -1);
  const RP_Text_Placement turned = RP_place_text(v, corners, 4, frame, KOG_Point{0, 0}, 2);
  EXPECT_EQ(turned.origin.x, -10);  // the projected lower-right corner
  EXPECT_EQ(turned.origin.y, 0);
  // Measured from the lower-right corner back to the lower-left: (0 - (-10)) / 10 = 1, so the text
  // runs rightwards again.
  EXPECT_EQ(turned.a.x, 1);
  EXPECT_EQ(turned.c.y, 1);
  // Counter-clockwise corners keep the lower-left start in mode 2 as well.
  v.transform = k_flat;
  EXPECT_EQ(RP_place_text(v, corners, 4, frame, KOG_Point{0, 0}, 2).origin.x, 0);
}

TEST(PerspectiveContext, TextMatrixIsUndoneAfterTheRun) {
  Projecting_Pixels p(40, 20);
  RP_Perspective_Drawing_Context *c = p.c.get();
  c->set_RP_transform(k_flat);
  c->set_RP_projection_distance(0);
  // The corners span 20 by 10, the same as the frame below, so both text axes get length 1 and
  // only the shift by (2, 2) remains.
  ZQ_Ref<KOG_Float_Point_Array> corners(points_of({{2, 2}, {22, 2}, {22, 12}, {2, 12}}));
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(4));
  text->KOF_append_characters_length("Ab", 2);
  c->HK_draw_text_frame_position_bounds_offset_transform_corners_flags(
      text.get(), KOG_Rect{{0, 0}, {20, 10}}, KOG_Point{0, 0}, KOG_Rect{{0, 0}, {0, 0}}, KOG_Point{0, 0},
      KOT_identity_affine(), corners.get(), 0);
  // a = (1, 0), c = (0, 1), origin (2, 2): the inverse is a translation back.
  const KOT_Affine m = c->get_HK_text_matrix();
  EXPECT_EQ(m.a11, 1);
  EXPECT_EQ(m.a22, 1);
  EXPECT_EQ(m.tx, -2);
  EXPECT_EQ(m.ty, -2);
  EXPECT_EQ(c->get_HK_draws_glyph_runs(), 0);
  // A frame without width: nothing drawn, the matrix stays as it was.
  c->set_HK_text_matrix(KOT_identity_affine());
  c->HK_draw_text_frame_position_bounds_offset_transform_corners_flags(
      text.get(), KOG_Rect{{0, 0}, {0, 10}}, KOG_Point{0, 0}, KOG_Rect{{0, 0}, {0, 0}}, KOG_Point{0, 0},
      KOT_identity_affine(), corners.get(), 0);
  EXPECT_EQ(c->get_HK_text_matrix().tx, 0);
}

TEST(PerspectiveContext, ScaleAboutRoundsToFloats) {
  Projecting_Pixels p(10, 10);
  RP_Perspective_Drawing_Context *c = p.c.get();
  cairo_matrix_t before;
  cairo_get_matrix(c->get_HK_cg_context(), &before);
  // 0.1 and 0.3 have no exact binary form, so their float and double values differ and the exact
  // comparisons below notice a missing rounding.
  c->HK_scale_about(KOT_Scale_Translate{0.1, 2, 0.3, 0});
  cairo_matrix_t after;
  cairo_get_matrix(c->get_HK_cg_context(), &after);
  EXPECT_EQ(after.xx, before.xx * static_cast<double>(0.1f));
  // The shift is applied after the scale and is therefore scaled itself: it adds about 0.1 * 0.3 =
  // 0.03 units, not 0.3.
  EXPECT_EQ(after.x0, before.x0 + before.xx * static_cast<double>(0.1f) * static_cast<double>(0.3f));
}

TEST(PerspectiveContext, GraphicsTestVisibilityWhereTheyAreProjected) {
  // Drawing code holds the context as a plain drawing context: the test it
  // asks for is still the projected one, so a plane rectangle at negative
  // plane coordinates that lands inside the bounds is drawn.
  ZQ_Ref<RP_Perspective_Drawing_Context> c((new RP_Perspective_Drawing_Context)->KOF_init());
  KOG_Affine3D shifted = k_flat;
  shifted.ty = 50;
  // tz moves page y as ty moves page x, so the box from -20 to -10 lands on 30 to 40 in both
  // directions, inside the bounds of 0 to 100.
  shifted.tz = 50;
  c->set_RP_transform(shifted);
  c->set_RP_projection_distance(0);
  c->set_KOT_bounds(KOT_Float_Box{{0, 0}, {100, 100}});
  c->set_KOT_culling(1);
  // Calling through the base type checks that the visibility test is dispatched to the projecting
  // class. The unprojected test would find the box outside the bounds and cull it.
  HK_Drawing_Context *plain = c.get();
  const KOT_Float_Box plane_box = {{-20, -20}, {-10, -10}};
  EXPECT_NE(c->KOT_device_bounds_of_rect(plane_box).maximum.x, -10);
  EXPECT_TRUE(plain->KOT_rect_is_visible(plane_box));
}
