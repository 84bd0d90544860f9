// The cairo drawing context: state kept in step with the device (and not
// re-sent when unchanged), the depth rule, colour models, dashes,
// transforms, saved states, paths and paints, seen on the cairo context
// and in the pixels it paints.
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_cg_device_bounds.h"
#include "foundation/base/zq_scope_guard.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

uint8_t red_of(uint32_t rgba) { return rgba >> 24; }
uint8_t green_of(uint32_t rgba) { return (rgba >> 16) & 0xFF; }
uint8_t alpha_of(uint32_t rgba) { return rgba & 0xFF; }

// A horizontal stroke across the surface at y = 5.5.
void stroke_line(HK_CG_Drawing_Context *c) {
  c->HK_begin_path();
  c->HK_move_to({0, 5.5f});
  c->HK_line_to({20, 5.5f});
  c->HK_stroke_path();
}

TEST(CGDrawingContext, DepthPassStrokesGreyAndWider) {
  Pixel_Context p(20, 12);
  HK_CG_Drawing_Context *c = p.c.get();
  c->set_HK_depth_pass(1);
  c->set_HK_depth_pass_count(4);
  c->set_HK_depth_opacity(0.6f);
  ZQ_Ref<KOT_Color_Value> red(rgb_color(1, 0, 0));
  c->HK_set_stroke_color(red.get());
  // g = 1 - 0.4 * 1 = 0.6, then 0.6 + (1 / 4) * 0.4 = 0.7.
  const KOT_Color_Record &s = HK_color_record(c->stroke_color);
  EXPECT_EQ(s.type, 0);
  EXPECT_NEAR(s.component_1, 0.7f, 1e-6);
  EXPECT_EQ(s.component_2, s.component_1);
  EXPECT_EQ(s.component_4, 1.0f);
  EXPECT_NEAR(c->get_HK_device_stroke_color().red, 0.7, 1e-6);
  c->HK_set_line_width(2);
  EXPECT_EQ(c->line_width, 4.0f);
  EXPECT_EQ(cairo_get_line_width(p.device()), 4.0);
  // Round caps and joins while the depth effect runs, whatever is asked.
  c->HK_set_line_cap(0);
  c->HK_set_line_join(2);
  EXPECT_EQ(cairo_get_line_cap(p.device()), CAIRO_LINE_CAP_ROUND);
  EXPECT_EQ(cairo_get_line_join(p.device()), CAIRO_LINE_JOIN_ROUND);
  stroke_line(c);
  const uint32_t painted = p.rgba(10, 5);
  EXPECT_NEAR(red_of(painted), 0.7 * 255, 1.0);
  EXPECT_EQ(red_of(painted), green_of(painted));
  EXPECT_EQ(alpha_of(painted), 255);
  // Pass 0 of no counted passes: g = 1 - (1 - o) a, with a the request's alpha.
  c->set_HK_depth_pass(0);
  c->set_HK_depth_pass_count(0);
  ZQ_Ref<KOT_Color_Value> half(rgb_color(0, 0, 1, 0.5f));
  c->HK_set_fill_color(half.get());
  EXPECT_NEAR(HK_color_record(c->fill_color).component_1, 1 - 0.4f * 0.5f, 1e-6);
  EXPECT_NEAR(c->get_HK_device_fill_color().blue, 0.8, 1e-6);
}

TEST(CGDrawingContext, CapsAndJoinsAboveTwoAreSentAsZero) {
  Pixel_Context p(4, 4);
  p.c->HK_set_line_cap(1);
  p.c->HK_set_line_cap(7);
  EXPECT_EQ(p.c->line_cap, 7u);
  EXPECT_EQ(cairo_get_line_cap(p.device()), CAIRO_LINE_CAP_BUTT);
  p.c->HK_set_line_join(9);
  EXPECT_EQ(p.c->line_join, 9u);
  EXPECT_EQ(cairo_get_line_join(p.device()), CAIRO_LINE_JOIN_MITER);
}

TEST(CGDrawingContext, UnchangedValuesAreNotSentAgain) {
  Pixel_Context p(4, 4);
  HK_CG_Drawing_Context *c = p.c.get();
  // Changed behind the context's back: the same value again sends nothing.
  c->HK_set_line_cap(1);
  cairo_set_line_cap(p.device(), CAIRO_LINE_CAP_SQUARE);
  c->HK_set_line_cap(1);
  EXPECT_EQ(cairo_get_line_cap(p.device()), CAIRO_LINE_CAP_SQUARE);
  c->HK_set_miter_limit(20);
  cairo_set_miter_limit(p.device(), 3);
  c->HK_set_miter_limit(20);
  EXPECT_EQ(cairo_get_miter_limit(p.device()), 3.0);
  c->HK_set_miter_limit(NAN);  // a NaN is always a change
  EXPECT_TRUE(std::isnan(cairo_get_miter_limit(p.device())));
  ZQ_Ref<KOF_Float_Array> pattern(floats_of({4, 2}));
  c->HK_set_line_dash_phase(pattern.get(), 1);
  ASSERT_EQ(cairo_get_dash_count(p.device()), 2);
  cairo_set_dash(p.device(), nullptr, 0, 0);
  c->HK_set_line_dash_phase(pattern.get(), 1);
  EXPECT_EQ(cairo_get_dash_count(p.device()), 0);
  c->HK_set_line_dash_phase(pattern.get(), 2);  // another phase is a change
  double lengths[2], offset = 0;
  ASSERT_EQ(cairo_get_dash_count(p.device()), 2);
  cairo_get_dash(p.device(), lengths, &offset);
  EXPECT_EQ(lengths[0], 4.0);
  EXPECT_EQ(lengths[1], 2.0);
  EXPECT_EQ(offset, 2.0);
  // The line width goes to the device every time.
  c->HK_set_line_width(3);
  cairo_set_line_width(p.device(), 1);
  c->HK_set_line_width(3);
  EXPECT_EQ(cairo_get_line_width(p.device()), 3.0);
}

TEST(CGDrawingContext, ColourModelsAndUnknownTypes) {
  Pixel_Context p(4, 4);
  HK_CG_Drawing_Context *c = p.c.get();
  struct Case {
    KOT_Color_Record record;
    HK_Device_Color expected;
  } cases[] = {
      {{1, 0, 1, 1, 0, 0.5f, 0, -1}, {1, 0, 0, 0.5}},     // CMYK by the kit's rule, alpha component 5
      {{11, 0, 0, 0, 1, 1, 0, -1}, {0, 0, 0, 1}},         // full black
      {{2, 0.25f, 1, 0, 0, 0, 0, -1}, {0.25, 0.25, 0.25, 1}},
      {{3, 0, 1, 1, 0.75f, 0, 0, -1}, {1, 0, 0, 0.75}},   // hue 0 through RGB
      {{10, 0.1f, 0.2f, 0.3f, 0.4f, 0, 0, -1}, {0.1, 0.2, 0.3, 0.4}},
  };
  for (const Case &k : cases) {
    ZQ_Ref<KOT_Color_Value> color(color_of(k.record));
    c->HK_set_fill_color(color.get());
    const HK_Device_Color d = c->get_HK_device_fill_color();
    EXPECT_NEAR(d.red, k.expected.red, 1e-6) << k.record.type;
    EXPECT_NEAR(d.green, k.expected.green, 1e-6) << k.record.type;
    EXPECT_NEAR(d.blue, k.expected.blue, 1e-6) << k.record.type;
    EXPECT_NEAR(d.alpha, k.expected.alpha, 1e-6) << k.record.type;
  }
  // A model the device does not know: the line on standard output, the
  // device colour unchanged, the record still kept.
  const HK_Device_Color before = c->get_HK_device_fill_color();
  ZQ_Ref<KOT_Color_Value> odd(color_of({5, 1, 1, 1, 1, 1, 0, -1}));
  testing::internal::CaptureStdout();
  c->HK_set_fill_color(odd.get());
  c->HK_set_fill_color(odd.get());  // equal to the recorded one: not sent again
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot convert color space (ZQ_set_fill_color:)\n");
  EXPECT_EQ(HK_color_record(c->fill_color).type, 5);
  EXPECT_EQ(c->get_HK_device_fill_color().red, before.red);
  testing::internal::CaptureStdout();
  c->HK_set_stroke_color_value(&HK_color_record(odd.get()));
  c->HK_set_stroke_color_value(&HK_color_record(odd.get()));  // the value setter always sends
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Cannot convert color space (ZQ_set_stroke_color:)\nCannot convert color space (ZQ_set_stroke_color:)\n");
}

TEST(CGDrawingContext, StrokeColourByComponentsAndTextColour) {
  Pixel_Context p(4, 4);
  p.c->HK_set_stroke_color_components({2, 0.5, 1, 0, 0, 0, 7, 9});
  const KOT_Color_Record &s = HK_color_record(p.c->stroke_color);
  EXPECT_EQ(s.type, 2);
  EXPECT_EQ(s.index_type, 0);
  EXPECT_EQ(s.index, 9);
  EXPECT_EQ(p.c->get_HK_device_stroke_color().green, 0.5);
  // Sent by name: the components travel as one record.
  HK_Color_Components components{0, 0, 0, 1, 1, 0, 0, 3};
  void *args[] = {&components};
  ASSERT_TRUE(p.c->KOF_perform_selector_with_arguments(ZQ_SEL("HK_set_stroke_color_components:"), "v{", args,
                                                       nullptr));
  EXPECT_EQ(p.c->get_HK_device_stroke_color().blue, 1.0);
  ZQ_Ref<KOT_Color_Value> blue(rgb_color(0, 0, 1));
  p.c->HK_set_text_color(blue.get());
  EXPECT_EQ(HK_color_record(p.c->text_color).component_3, 1.0f);
}

TEST(CGDrawingContext, DashesCairoWouldRefuseDrawSolid) {
  Pixel_Context p(20, 12);
  Console_Reports reports;
  for (auto lengths : {std::initializer_list<float>{-1, 2}, {0, 0}, {NAN, 3}}) {
    ZQ_Ref<KOF_Float_Array> pattern(floats_of(lengths));
    p.c->HK_set_line_dash_phase(pattern.get(), 0);
    EXPECT_EQ(cairo_get_dash_count(p.device()), 0);
  }
  EXPECT_EQ(reports.count(), 3u);
  ZQ_Ref<KOF_Float_Array> pattern(floats_of({-1, 2}));
  ZQHARDWARE_64_context_set_line_dash(p.device(), pattern->elements, 2, 0);
  EXPECT_EQ(reports.count(), 4u);
  // The device still draws.
  p.c->HK_set_line_width(2);
  stroke_line(p.c.get());
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(alpha_of(p.rgba(10, 5)), 255);
}

// Cairo lays dashes in user units: under a transform that squeezes the
// path a thousandfold, a path 100 pixels long carries 100,000 one-unit
// dashes, and the dash limit counts them so.
TEST(CGDrawingContext, DashLimitCountsDashesInUserUnits) {
  const double before = HK_set_device_dash_limit(1000);
  ZQ_Scope_Guard restore([&] { HK_set_device_dash_limit(before); });
  Pixel_Context p(20, 120);
  Console_Reports reports;
  ZQ_Ref<KOF_Float_Array> pattern(floats_of({0.5f, 0.5f}));
  p.c->HK_set_line_dash_phase(pattern.get(), 0);
  p.c->HK_set_line_width(4);
  p.c->HK_scale({1, 1e-3f});
  p.c->HK_begin_path();
  p.c->HK_move_to({5, 0});
  p.c->HK_line_to({5, 1e5f});
  p.c->HK_stroke_path();
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(alpha_of(p.rgba(5, 50)), 0);
  // A thousand dashes are within the limit and drawn.
  p.c->HK_begin_path();
  p.c->HK_move_to({15, 0});
  p.c->HK_line_to({15, 500});
  p.c->HK_stroke_path();
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_NE(alpha_of(p.rgba(15, 0)), 0);
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
}

// A transform 30,000 times wider one way than a thousandth the other
// turns a wide line into a hair across the surface whose pen would still
// need some 130,000 vertices: the stroke is refused with a report. The
// same line under a plain transform is drawn.
TEST(CGDrawingContext, PenStretchedBeyondTheDeviceIsRefused) {
  Pixel_Context p(20, 12);
  Console_Reports reports;
  p.c->HK_set_line_width(6000);
  p.c->HK_save_graphics_state();
  p.c->HK_scale({3e4f, 1e-4f});
  p.c->HK_begin_path();
  p.c->HK_move_to({0, 5e4f});
  p.c->HK_line_to({1e-3f, 5e4f});
  p.c->HK_stroke_path();
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(alpha_of(p.rgba(10, 5)), 0);
  p.c->HK_restore_graphics_state();
  p.c->HK_set_line_width(2);
  stroke_line(p.c.get());
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(alpha_of(p.rgba(10, 5)), 255);
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
}

TEST(CGDrawingContext, AddLinesMovesThenLines) {
  Pixel_Context p(4, 4);
  const float points[] = {0, 0, 1, 2, 3, 4};
  ZQHARDWARE_64_context_add_lines(p.device(), points, 3);
  cairo_path_t *path = cairo_copy_path(p.device());
  ASSERT_EQ(path->num_data, 6);  // three elements of header and one point
  EXPECT_EQ(path->data[0].header.type, CAIRO_PATH_MOVE_TO);
  EXPECT_EQ(path->data[2].header.type, CAIRO_PATH_LINE_TO);
  EXPECT_EQ(path->data[5].point.x, 3.0);
  EXPECT_EQ(path->data[5].point.y, 4.0);
  cairo_path_destroy(path);
  ZQHARDWARE_64_context_add_lines(p.device(), points, 0);
  ZQHARDWARE_64_context_add_lines(nullptr, points, 3);
}

TEST(CGDrawingContext, TransformsKeepCopyAndDeviceTogether) {
  Pixel_Context p(4, 4);
  HK_CG_Drawing_Context *c = p.c.get();
  c->HK_translate({5, 0});
  c->HK_scale({2, 3});
  cairo_matrix_t m;
  cairo_get_matrix(p.device(), &m);
  // The copy: a11, a12 and tx times sx; a21, a22 and ty times sy.
  EXPECT_EQ(c->transform.a11, 2);
  EXPECT_EQ(c->transform.tx, 10);
  EXPECT_EQ(m.xx, 2);
  EXPECT_EQ(m.yy, 3);
  EXPECT_EQ(m.x0, 5);
  EXPECT_EQ(c->inverse_transform.a22, 1.0 / 3);
  // A transform cairo cannot take is reported and kept from the device
  // (cairo would stop drawing for good); the copy still composes it.
  Console_Reports reports;
  c->HK_concat_transform({0, 0, 0, 0, 0, 0});
  c->HK_scale({0, 1});
  c->HK_translate({NAN, 0});
  EXPECT_EQ(reports.count(), 3u);
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
  // Scales and offsets cairo takes but cannot draw with (a billion times,
  // a billionth, offsets past any page) are refused the same way.
  cairo_matrix_t before;
  cairo_get_matrix(p.device(), &before);
  for (const KOT_Affine &huge : {KOT_Affine{1e10, 0, 0, 1e10, 0, 0}, KOT_Affine{1e-10, 0, 0, 1e-10, 0, 0},
                                 KOT_Affine{1e5, 0, 0, 1e-14, 0, 0}, KOT_Affine{1, 0, 0, 1, 1e13, 0}}) {
    c->HK_concat_transform(huge);
    cairo_matrix_t after;
    cairo_get_matrix(p.device(), &after);
    EXPECT_EQ(after.xx, before.xx);
    EXPECT_EQ(after.x0, before.x0);
  }
  EXPECT_EQ(reports.count(), 7u);
  c->HK_arc_center_radius_start_end_clockwise({1, 1}, 1, 0, 6, 0);
  c->HK_stroke_path();
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(c->inverse_transform.a11, 1);  // singular: the identity
  // Scale about a point: the device only, sent by name as one record.
  Pixel_Context q(4, 4);
  KOT_Scale_Translate st{2, 2, 1, 1};
  void *args[] = {&st};
  ASSERT_TRUE(q.c->KOF_perform_selector_with_arguments(ZQ_SEL("HK_scale_about:"), "v{", args, nullptr));
  cairo_get_matrix(q.device(), &m);
  EXPECT_EQ(m.xx, 2);
  EXPECT_EQ(m.x0, 2);
  EXPECT_EQ(q.c->transform.a11, 1);
  // A reset reads the device's transform back into the copy.
  cairo_identity_matrix(q.device());
  cairo_translate(q.device(), 7, 8);
  q.c->HK_reset_graphics_state();
  EXPECT_EQ(q.c->transform.tx, 7);
  EXPECT_EQ(q.c->inverse_transform.ty, -8);
}

TEST(CGDrawingContext, SavedStatesBringColoursBack) {
  Pixel_Context p(4, 4);
  HK_CG_Drawing_Context *c = p.c.get();
  c->set_HK_default_antialiasing(0);
  ZQ_Ref<KOT_Color_Value> red(rgb_color(1, 0, 0)), blue(rgb_color(0, 0, 1));
  c->HK_set_stroke_color(red.get());
  c->HK_save_graphics_state();
  EXPECT_EQ(cairo_get_antialias(p.device()), CAIRO_ANTIALIAS_NONE);
  c->HK_set_stroke_color(blue.get());
  c->HK_set_fill_color(blue.get());
  c->HK_set_line_width(6);
  c->HK_restore_graphics_state();
  EXPECT_EQ(HK_color_record(c->stroke_color).component_1, 1.0f);
  EXPECT_EQ(c->get_HK_device_stroke_color().red, 1.0);
  EXPECT_EQ(c->get_HK_device_fill_color().blue, 0.0);
  EXPECT_EQ(cairo_get_line_width(p.device()), 0.0);  // the device's own state is back
  EXPECT_EQ(cairo_get_antialias(p.device()), CAIRO_ANTIALIAS_DEFAULT);
  // More restores than saves: cairo is never asked to restore what it
  // has not saved (it would stop drawing for good).
  c->HK_restore_graphics_state();
  c->HK_restore_graphics_state();
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(c->get_HK_saved_state_count(), 0u);
}

TEST(CGDrawingContext, StrokeInDeviceSpaceOnceThenUserSpace) {
  Pixel_Context p(40, 40);
  HK_CG_Drawing_Context *c = p.c.get();
  ZQ_Ref<KOT_Color_Value> black(rgb_color(0, 0, 0));
  c->HK_set_antialiasing(0);
  c->HK_scale({4, 4});
  c->HK_set_line_width(1);
  c->set_HK_stroke_in_device_space(1);
  auto horizontal = [&](float y) {
    c->HK_begin_path();
    c->HK_move_to({0, y});
    c->HK_line_to({10, y});
    c->HK_stroke_path();
  };
  horizontal(2.625f);  // device y 10.5: one device pixel wide
  EXPECT_EQ(c->get_HK_stroke_in_device_space(), 0);
  horizontal(7.5f);  // device y 30: four pixels wide
  int first = 0, second = 0;
  for (uint32_t y = 0; y < 40; ++y) {
    if (alpha_of(p.rgba(20, y)) && y < 20) ++first;
    if (alpha_of(p.rgba(20, y)) && y >= 20) ++second;
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 4);
}

TEST(CGDrawingContext, PaintsNeedElementsAndLeaveAMoveInThePath) {
  Pixel_Context p(10, 10);
  HK_CG_Drawing_Context *c = p.c.get();
  c->HK_begin_path();
  c->HK_move_to({1, 1});
  c->HK_fill_path();
  EXPECT_TRUE(cairo_has_current_point(p.device()));
  // Element codes through the device: a closed square, filled.
  ZQ_Ref<KOF_Unsigned_Array> codes(codes_of({6, 1, 2, 2, 2, 7, 1002}));
  ZQ_Ref<KOF_Float_Array> values(floats_of({2, 2, 8, 2, 8, 8, 2, 8}));
  c->HK_add_path_elements_points(codes.get(), values.get());
  EXPECT_EQ(c->path_element_count, 0u);
  EXPECT_EQ(alpha_of(p.rgba(5, 5)), 255);
  EXPECT_EQ(alpha_of(p.rgba(9, 9)), 0);
  // Arcs: a full counter-clockwise circle filled, then a tangent corner.
  Pixel_Context q(20, 20);
  ZQ_Ref<KOF_Unsigned_Array> circle(codes_of({6, 9, 1002}));
  ZQ_Ref<KOF_Float_Array> circle_values(floats_of({10, 10, 5, 0, 6.2832f}));
  q.c->HK_add_path_elements_points(circle.get(), circle_values.get());
  EXPECT_EQ(alpha_of(q.rgba(10, 10)), 255);
  EXPECT_EQ(alpha_of(q.rgba(10, 3)), 0);
  // Sweeps of very many turns draw the circle once (cairo would walk every
  // turn); angles that are not finite add nothing.
  Pixel_Context r(20, 20);
  for (uint8_t clockwise : {0, 1}) {
    r.c->HK_begin_path();
    r.c->HK_arc_center_radius_start_end_clockwise({10, 10}, 5, 0, clockwise ? -1e30f : 1e30f, clockwise);
    r.c->HK_fill_path();
    EXPECT_EQ(alpha_of(r.rgba(10, 10)), 255);
  }
  r.c->HK_begin_path();
  r.c->HK_arc_center_radius_start_end_clockwise({10, 10}, 5, NAN, 1, 0);
  EXPECT_FALSE(cairo_has_current_point(r.device()));
  q.c->HK_begin_path();
  q.c->HK_move_to({0, 2});
  q.c->HK_arc_to_corner_to_radius({18, 2}, {18, 18}, 4);
  EXPECT_EQ(q.c->path_element_count, 1u);
  double x, y;
  cairo_get_current_point(q.device(), &x, &y);
  EXPECT_NEAR(x, 18, 1e-6);  // ends on the tangent point of the second line
  EXPECT_NEAR(y, 6, 1e-6);
}

TEST(CGDrawingContext, FillAndStrokeUseTheirOwnColours) {
  Pixel_Context p(20, 20);
  HK_CG_Drawing_Context *c = p.c.get();
  ZQ_Ref<KOT_Color_Value> red(rgb_color(1, 0, 0)), blue(rgb_color(0, 0, 1));
  c->HK_set_fill_color(red.get());
  c->HK_set_stroke_color(blue.get());
  c->HK_set_line_width(4);
  c->HK_begin_path();
  c->HK_move_to({4, 4});
  c->HK_line_to({16, 4});
  c->HK_line_to({16, 16});
  c->HK_line_to({4, 16});
  c->HK_close_path();
  c->HK_fill_and_stroke_path();
  EXPECT_EQ(p.rgba(10, 10), 0xFF0000FFu);
  EXPECT_EQ(p.rgba(10, 4), 0x0000FFFFu);
  // Clearing the bounds keeps the path the context is building.
  c->HK_begin_path();
  c->HK_move_to({1, 1});
  c->HK_line_to({2, 2});
  c->HK_clear_bounds();
  EXPECT_EQ(alpha_of(p.rgba(10, 10)), 0);
  EXPECT_TRUE(cairo_has_current_point(p.device()));
}

TEST(CGDrawingContext, WithoutDeviceOnlyStateChanges) {
  ZQ_Ref<HK_CG_Drawing_Context> c((new HK_CG_Drawing_Context)->KOF_init());
  EXPECT_FALSE(c->KOT_has_device());
  ZQ_Ref<KOT_Color_Value> red(rgb_color(1, 0, 0));
  c->HK_set_stroke_color(red.get());
  c->HK_set_line_cap(2);
  c->HK_line_to({1, 1});
  c->HK_stroke_path();
  c->HK_save_graphics_state();
  c->HK_restore_graphics_state();
  c->HK_translate({1, 1});
  c->HK_reset_graphics_state();
  EXPECT_EQ(c->line_cap, 0u);
  EXPECT_EQ(c->transform.tx, 0);
  EXPECT_EQ(HK_color_record(c->stroke_color).component_1, 0.0f);
}

TEST(CGDrawingContext, SharedDeviceIsHeldByBoth) {
  Pixel_Context p(4, 4);
  {
    ZQ_Ref<HK_CG_Drawing_Context> other((new HK_CG_Drawing_Context)->KOF_init());
    p.c->set_HK_shows_edit_marks(0);
    other->HK_copy_settings_from(p.c.get());
    EXPECT_EQ(other->get_HK_cg_context(), p.device());
    EXPECT_EQ(other->get_HK_shows_edit_marks(), 0);
  }
  // The other context has let go of its own reference only.
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_get_reference_count(p.device()), 1u);
}

}  // namespace

// A device cairo has put in its error state is replaced before the next
// paint: drawing goes on.
TEST(CGDrawingContext, DeviceInErrorStateIsReplacedBeforeThePaint) {
  Pixel_Context p(8, 8);
  cairo_restore(p.device());  // a restore without a save: cairo's lasting error
  ASSERT_NE(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
  Console_Reports reports;
  stroke_line(p.c.get());
  EXPECT_EQ(cairo_status(p.c->get_HK_cg_context()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(p.c->HK_recover_device(), 0);
}

// An upright cell filled and stroked in one opaque colour without
// antialiasing is painted as its box grown by half the line width: the
// same pixels as filling and stroking its path, on fractional, thin and
// flipped boxes, under a scaled and flipped transform too; a translucent
// colour, antialiasing or a slanted cell take the path way.
TEST(CGDrawingContext, UprightCellsPaintTheirFillAndStrokePixels) {
  const struct {
    KOG_Float_Point corners[4];
    float width;
    bool flipped;
  } cases[] = {
      {{{2, 3}, {9, 3}, {9, 8}, {2, 8}}, 1, false},
      {{{1.25f, 2.5f}, {1.25f, 7.75f}, {6.6f, 7.75f}, {6.6f, 2.5f}}, 1, false},
      {{{3.5f, 3.5f}, {3.9f, 3.5f}, {3.9f, 9.1f}, {3.5f, 9.1f}}, 1, false},
      {{{10.3f, 4.1f}, {4.2f, 4.1f}, {4.2f, 12.5f}, {10.3f, 12.5f}}, 2.5f, false},
      {{{2.02f, 2.98f}, {7.51f, 2.98f}, {7.51f, 5.49f}, {2.02f, 5.49f}}, 0.7f, true},
      {{{0.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 3.5f}, {0.5f, 3.5f}}, 1, true},
  };
  auto paint = [](const KOG_Float_Point *corners, float width, bool flipped, bool shortcut, float alpha,
                  uint8_t antialias) {
    auto p = std::make_unique<Pixel_Context>(32, 32);
    if (flipped) {
      p->c->HK_translate({0, 30});
      p->c->HK_scale({1.5, -1.25});
    }
    p->c->HK_set_antialiasing(antialias);
    p->c->HK_set_line_join(0);
    p->c->HK_set_miter_limit(2.0f);
    p->c->HK_set_line_width(width);
    const KOT_Color_Record color{0, 0.2f, 0.6f, 0.4f, alpha, 0, 0, -1};
    p->c->HK_set_fill_color_value(&color);
    p->c->HK_set_stroke_color_value(&color);
    if (shortcut)
      p->c->HK_fill_and_stroke_quad(corners);
    else
      p->c->HK_Drawing_Context::HK_fill_and_stroke_quad(corners);
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 32; ++y)
      for (uint32_t x = 0; x < 32; ++x) pixels.push_back(p->rgba(x, y));
    return pixels;
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.corners[0].x);
    const std::vector<uint32_t> path = paint(c.corners, c.width, c.flipped, false, 1, 0);
    EXPECT_EQ(paint(c.corners, c.width, c.flipped, true, 1, 0), path);
    EXPECT_GT(std::count_if(path.begin(), path.end(), [](uint32_t v) { return v != 0; }), 0);
    EXPECT_EQ(paint(c.corners, c.width, c.flipped, true, 0.5f, 0),
              paint(c.corners, c.width, c.flipped, false, 0.5f, 0));
    EXPECT_EQ(paint(c.corners, c.width, c.flipped, true, 1, 1), paint(c.corners, c.width, c.flipped, false, 1, 1));
  }
  const KOG_Float_Point slanted[4] = {{2, 2}, {9, 3}, {9, 8}, {2, 8}};
  EXPECT_EQ(paint(slanted, 1, false, true, 1, 0), paint(slanted, 1, false, false, 1, 0));
}
