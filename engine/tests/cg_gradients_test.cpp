// Gradient fills: the colour functions of the kinds, the fills' clip and
// element count, and what is refused.
#include "engine/render/hk_cg_gradients.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/core/zq_ref.h"

namespace {

// The colour function of a kind at t, RGB components.
std::vector<double> rgb_at(uint32_t kind, double t, float period, KOT_Color_Record c0, KOT_Color_Record c1,
                           uint32_t space = HK_DEVICE_SPACE_RGB) {
  HK_Gradient_Info info{c0, c1, period};
  std::vector<double> out(5, -1);
  HK_gradient_function(space, kind)(&info, &t, out.data());
  return out;
}

const KOT_Color_Record k_red = {0, 1, 0, 0, 1, 0, 0, -1};
const KOT_Color_Record k_blue = {0, 0, 0, 1, 0.5f, 0, 0, -1};

TEST(CGGradients, ColourFunctionsOfTheKinds) {
  // Quadratic at t = 0.5: s = 0.25, so 0.75 c0 + 0.25 c1, alpha included.
  auto q = rgb_at(3, 0.5, 0, k_red, k_blue);
  EXPECT_DOUBLE_EQ(q[0], 0.75);
  EXPECT_DOUBLE_EQ(q[2], 0.25);
  EXPECT_DOUBLE_EQ(q[3], 0.75 + 0.25 * 0.5);
  // Periodic ramp with period 0.25 at t = 0.3: s = 0.05 / 0.25 = 0.2.
  EXPECT_NEAR(HK_gradient_blend(4, 0.3, 0.25f), 0.2, 1e-12);
  auto r = rgb_at(4, 0.3, 0.25f, k_red, k_blue);
  EXPECT_NEAR(r[0], 0.8, 1e-12);
  // Cosine: the end colour at 0, the start colour after one period, and
  // back at the end colour after two.
  EXPECT_DOUBLE_EQ(rgb_at(5, 0, 1, k_red, k_blue)[2], 1);
  EXPECT_NEAR(rgb_at(5, 1, 1, k_red, k_blue)[0], 1, 1e-12);
  EXPECT_NEAR(rgb_at(5, 1, 0.5f, k_red, k_blue)[2], 1, 1e-12);
  // Constant kinds: the start colour everywhere; linear halfway.
  EXPECT_EQ(rgb_at(1, 0.9, 0, k_red, k_blue)[0], 1);
  EXPECT_EQ(rgb_at(0, 0.9, 0, k_red, k_blue)[2], 0);
  EXPECT_DOUBLE_EQ(rgb_at(2, 0.5, 0, k_red, k_blue)[0], 0.5);
  // A gray start reads the end record's first two components as gray and alpha.
  const KOT_Color_Record gray = {2, 0.2f, 1, 0, 0, 0, 0, -1};
  auto g = rgb_at(2, 0.5, 0, gray, KOT_Color_Record{0, 0.6f, 0.4f, 0, 1, 0, 0, -1}, HK_DEVICE_SPACE_GRAY);
  EXPECT_NEAR(g[0], 0.4, 1e-6);
  EXPECT_NEAR(g[1], 0.7, 1e-6);
  EXPECT_EQ(g[2], -1);  // two components only
  EXPECT_EQ(HK_gradient_function(0, 6), nullptr);
  EXPECT_EQ(HK_gradient_function(3, 2), nullptr);
}

struct Square {
  Pixel_Context p{40, 40};
  // A path over the left half of the surface.
  void path() {
    p.c->HK_begin_path();
    p.c->HK_move_to({0, 0});
    p.c->HK_line_to({20, 0});
    p.c->HK_line_to({20, 40});
    p.c->HK_line_to({0, 40});
    p.c->HK_close_path();
  }
};

TEST(CGGradients, LinearFillClipsToThePathAndKeepsTheCount) {
  Square s;
  ZQ_Ref<KOT_Color_Value> red(color_of(k_red)), blue(rgb_color(0, 0, 1));
  s.path();
  s.p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 2, {0, 0}, {40, 0}, 0);
  EXPECT_EQ(s.p.c->path_element_count, 3u);
  const uint32_t left = s.p.rgba(0, 20), middle = s.p.rgba(19, 20);
  EXPECT_GT(left >> 24, 240u);
  EXPECT_NEAR(double(middle >> 24), 255 * (1 - 19.5 / 40), 3);
  EXPECT_NEAR(double((middle >> 8) & 0xFF), 255 * 19.5 / 40, 3);
  EXPECT_EQ(s.p.rgba(30, 20) & 0xFF, 0u);  // outside the path: untouched
}

TEST(CGGradients, RadialFillEmptiesTheCountAndSampledKindsPaint) {
  Square s;
  ZQ_Ref<KOT_Color_Value> red(color_of(k_red)), blue(rgb_color(0, 0, 1));
  s.path();
  // Kind 1: the start colour over the whole clip (where the circle reaches).
  s.p.c->HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(red.get(), blue.get(), 2, 1, {10, 20},
                                                                                     {10, 20}, 30, 0);
  EXPECT_EQ(s.p.c->path_element_count, 0u);
  EXPECT_EQ(s.p.rgba(2, 2), 0xFF0000FFu);
  // Kind 4 along x with period 0.25 of a 40-pixel run: the ramp starts
  // again every 10 pixels.
  Square t;
  t.path();
  t.p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 4, {0, 0}, {40, 0}, 0.25f);
  EXPECT_GT(t.p.rgba(0, 5) >> 24, 240u);
  EXPECT_LT(t.p.rgba(9, 5) >> 24, 40u);
  EXPECT_GT(t.p.rgba(10, 5) >> 24, 240u);
}

TEST(CGGradients, NothingToFillOrRefusedKindsAndPeriods) {
  ZQ_Ref<KOT_Color_Value> red(color_of(k_red)), blue(rgb_color(0, 0, 1));
  // No elements: nothing drawn, no clip.
  Square s;
  s.p.c->HK_begin_path();
  s.p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 2, {0, 0}, {40, 0}, 0);
  s.p.c->HK_move_to({0, 0});
  s.p.c->HK_line_to({40, 0});
  s.p.c->HK_line_to({40, 40});
  s.p.c->HK_fill_path();
  EXPECT_NE(s.p.rgba(35, 30) & 0xFF, 0u);  // the fill reaches past where a clip would be
  // Kind 9 and period 0 are refused with a report; nothing is painted and
  // the path stays for the caller.
  Console_Reports reports;
  Square t;
  t.path();
  t.p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 9, {0, 0}, {40, 0}, 1);
  t.p.c->HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(red.get(), blue.get(), 0, 4, {0, 0},
                                                                                     {0, 0}, 9, 0);
  t.p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 5, {0, 0}, {40, 0}, 0);
  EXPECT_EQ(reports.count(), 3u);
  EXPECT_EQ(t.p.c->path_element_count, 3u);
  EXPECT_EQ(t.p.rgba(5, 5) & 0xFF, 0u);
  // Points that are not finite are refused too; the device draws on.
  t.p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 3, {NAN, 0}, {40, 0}, 1);
  t.p.c->HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(red.get(), blue.get(), 0, 2,
                                                                                     {0, 0}, {9, 9}, INFINITY, 1);
  EXPECT_EQ(reports.count(), 5u);
  EXPECT_EQ(cairo_status(t.p.device()), CAIRO_STATUS_SUCCESS);
}

// Curves that reach far outside the surface cost what their visible part
// costs: the pieces beyond the surface reach cairo as straight chords (the
// fill inside the surface is the same), so a gradient over many of them
// neither flattens millions of segments nor runs the surface out of memory.
TEST(CGGradients, CurvesFarOutsideTheSurfaceAreCulledBeforeCairo) {
  ZQ_Ref<KOT_Color_Value> red(color_of(k_red)), blue(rgb_color(0, 0, 1));
  Pixel_Context p{40, 40};
  p.c->HK_begin_path();
  p.c->HK_move_to({0, 0});
  p.c->HK_line_to({20, 0});
  // Out to the right and back: with the square's left half it encloses
  // the whole surface.
  p.c->HK_curve_to_control1_control2({4e5f, -4e5f}, {4e5f, 4e5f}, {20, 40});
  p.c->HK_line_to({0, 40});
  p.c->HK_close_path();
  // Loops entirely beyond the surface, on every side.
  for (int i = 0; i < 400; ++i) {
    const float far = 2e5f + 1000.0f * float(i % 7), sign = i % 2 ? 1.0f : -1.0f;
    p.c->HK_move_to({sign * far, 20});
    p.c->HK_curve_to_control1_control2({sign * 2 * far, -far}, {sign * 2 * far, far}, {sign * far, 20});
    p.c->HK_move_to({20, sign * far});
    p.c->HK_curve_to_control1_control2({-far, sign * 2 * far}, {far, sign * 2 * far}, {20, sign * far});
  }
  cairo_path_t *flat = cairo_copy_path_flat(p.device());
  EXPECT_LT(flat->num_data, 20000) << "far curves reached cairo whole";
  cairo_path_destroy(flat);
  p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 2, {0, 0}, {40, 0}, 0);
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_surface_status(p.surface), CAIRO_STATUS_SUCCESS);
  // The visible part is filled as the curves lie: left red, right blue.
  EXPECT_GT(p.rgba(1, 20) >> 24, 240u);
  EXPECT_GT(p.rgba(39, 20) & 0xFF, 240u);
  EXPECT_GT((p.rgba(39, 20) >> 8) & 0xFF, 240u);
}

// A transform that squeezes one direction to almost nothing leaves the
// gradient's pattern space beyond what the pixel compositor can take:
// painting it would put the surface itself in cairo's out-of-memory error
// for good. Such a fill is refused with a report; the surface draws on.
TEST(CGGradients, GradientUnderASqueezingTransformIsRefusedAndTheSurfaceDrawsOn) {
  ZQ_Ref<KOT_Color_Value> red(color_of(k_red)), blue(rgb_color(0, 0, 1));
  Pixel_Context p{32, 32};
  Console_Reports reports;
  p.c->HK_save_graphics_state();
  p.c->HK_concat_transform({9.128e6f, 1.26e7f, 8.03e-7f, 7.377e-9f, 0, 29});
  p.c->HK_begin_path();
  p.c->HK_move_to({0, 0});
  p.c->HK_line_to({20, 0});
  p.c->HK_curve_to_control1_control2({-3, -0.003f}, {21, -52}, {-8640, 50});
  p.c->HK_close_path();
  p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 0, {2, 0}, {1, 4}, 2);
  EXPECT_EQ(cairo_surface_status(p.surface), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
  EXPECT_GE(reports.count(), 1u);
  p.c->HK_restore_graphics_state();
  p.c->HK_begin_path();
  p.c->HK_move_to({0, 0});
  p.c->HK_line_to({32, 0});
  p.c->HK_line_to({32, 32});
  p.c->HK_line_to({0, 32});
  p.c->HK_close_path();
  p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 2, {0, 0}, {32, 0}, 0);
  EXPECT_GT(p.rgba(1, 16) >> 24, 240u);
}

// A refused gradient never reaches the paint's bound check: the point it
// held at the bound is forgotten with the next path, not reported against
// a later, plain stroke.
TEST(CGGradients, RefusedGradientLeavesNoBoundReportForTheNextPath) {
  ZQ_Ref<KOT_Color_Value> red(color_of(k_red)), blue(rgb_color(0, 0, 1));
  Pixel_Context p{32, 32};
  p.c->HK_save_graphics_state();
  p.c->HK_concat_transform({9.128e6f, 1.26e7f, 8.03e-7f, 7.377e-9f, 0, 29});
  p.c->HK_begin_path();
  p.c->HK_move_to({0, 0});
  p.c->HK_line_to({20, 0});
  p.c->HK_curve_to_control1_control2({-3, -0.003f}, {21, -52}, {-8640, 50});
  p.c->HK_close_path();
  {
    Console_Reports refused;
    p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 0, {2, 0}, {1, 4}, 2);
    EXPECT_GE(refused.count(), 1u);
  }
  p.c->HK_restore_graphics_state();
  Console_Reports reports;
  p.c->HK_begin_path();
  p.c->HK_move_to({2, 2});
  p.c->HK_line_to({30, 30});
  p.c->HK_stroke_path();
  EXPECT_EQ(reports.count(), 0u);
}

// A view whose user coordinates at the device run to tens of millions:
// the gradient is painted where it lies (the compositor's fixed-point
// offsets would otherwise overflow and leave the surface out of memory).
TEST(CGGradients, GradientFarFromTheUserOriginIsPainted) {
  ZQ_Ref<KOT_Color_Value> red(color_of(k_red)), blue(rgb_color(0, 0, 1));
  Pixel_Context p{32, 32};
  Console_Reports reports;
  p.c->HK_scale({2, 2});
  p.c->HK_translate({-3e7f, -3e7f});
  const float o = 3e7f;
  p.c->HK_begin_path();
  p.c->HK_move_to({o, o});
  p.c->HK_line_to({o + 16, o});
  p.c->HK_line_to({o + 16, o + 16});
  p.c->HK_line_to({o, o + 16});
  p.c->HK_close_path();
  p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 2, {o, o}, {o + 16, o}, 0);
  EXPECT_EQ(cairo_surface_status(p.surface), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(reports.count(), 0u);
  EXPECT_GT(p.rgba(1, 16) >> 24, 240u);
  EXPECT_GT(p.rgba(30, 16) & 0xFF, 0u);
  EXPECT_GT((p.rgba(30, 16) >> 8) & 0xFF, 240u);
}

}  // namespace

namespace {

// Transforms that mix scales near 10^4 and 10^-8 (one direction stretched,
// the other squeezed, alone or turned): a gradient fill and a stroke under
// them leave the surface and the device as they were, each refused with a
// report where it cannot be painted, and the surface draws on afterwards.
TEST(CGGradients, MixedHugeAndTinyScalesNeverLeaveTheDeviceInError) {
  ZQ_Ref<KOT_Color_Value> red(color_of(k_red)), blue(rgb_color(0, 0, 1));
  const KOT_Affine transforms[] = {
      {1e4, 0, 0, 1e-8, 0, 16},    {1e-8, 0, 0, 1e4, 16, 0},     {1e4, 1e-8, 1e-8, 1e4, 0, 0},
      {1e4, 1e4, 1e-8, 1e-8, 0, 0}, {9e3, 0, 0, -1e-8, 5, 20}, {1e-8, 1e4, -1e4, 1e-8, 16, 16},
  };
  for (const KOT_Affine &t : transforms) {
    for (int paint = 0; paint < 9; ++paint) {
      Pixel_Context p{32, 32};
      Console_Reports reports;
      p.c->HK_set_line_width(paint == 2 ? 9000 : 1);
      ZQ_Ref<KOF_Float_Array> dashes(floats_of({3.0f, 2.0f}));
      if (paint == 5) p.c->HK_set_line_dash_phase(dashes.get(), 0);
      p.c->HK_save_graphics_state();
      p.c->HK_concat_transform(t);
      p.c->HK_begin_path();
      p.c->HK_move_to({0, 0});
      p.c->HK_line_to({20, 0});
      p.c->HK_line_to({20, 20});
      p.c->HK_line_to({0, 20});
      p.c->HK_close_path();
      switch (paint) {
        case 0:
          p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 0, {0, 0}, {20, 20}, 2);
          break;
        case 3:
          p.c->HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
              red.get(), blue.get(), 0, 0, {10, 10}, {12, 12}, 8, 2);
          break;
        case 4: p.c->HK_fill_and_stroke_path(); break;
        case 6: p.c->HK_stroke_rect(KOT_Float_Box{{0, 0}, {20, 20}}); break;
        case 7:
          p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 1, 2, {0, 0}, {20, 0}, 0);
          break;
        case 8:
          p.c->HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
              red.get(), blue.get(), 0, 2, {10, 10}, {10, 10}, 1e-6f, 0);
          break;
        default: p.c->HK_stroke_path(); break;
      }
      EXPECT_EQ(cairo_surface_status(p.surface), CAIRO_STATUS_SUCCESS) << t.a11 << " " << t.a12 << " " << t.a21 << " " << t.a22 << " " << paint;
      EXPECT_EQ(cairo_status(p.device()), CAIRO_STATUS_SUCCESS) << t.a11 << " " << t.a12 << " " << t.a21 << " " << t.a22 << " " << paint;
      p.c->HK_restore_graphics_state();
      p.c->HK_begin_path();
      p.c->HK_move_to({0, 0});
      p.c->HK_line_to({32, 0});
      p.c->HK_line_to({32, 32});
      p.c->HK_line_to({0, 32});
      p.c->HK_close_path();
      p.c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), blue.get(), 0, 2, {0, 0}, {32, 0}, 0);
      EXPECT_GT(p.rgba(1, 16) >> 24, 240u) << t.a11 << " " << t.a12 << " " << t.a21 << " " << t.a22 << " " << paint;
    }
  }
}

}  // namespace
