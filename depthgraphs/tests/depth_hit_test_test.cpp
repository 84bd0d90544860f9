// The perspective hit-test context: the pixel square the tolerance gives,
// transparent paint, the event's tolerance and the projection of what is
// painted.
#include "arrays/families/kog_float_point_array.h"
#include "depthgraphs/contexts/rp_depth_hit_test_context.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"

#include <gtest/gtest.h>

namespace {

// Parallel along x with the plane flat on the page.
const KOG_Affine3D k_page_plane = {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0};

struct Hit_Test : ::testing::Test {
  ZQ_Ref<RP_Perspective_Hit_Test_Context> c{(new RP_Perspective_Hit_Test_Context)->KOF_init()};
  Hit_Test() {
    c->set_RP_transform(k_page_plane);
    c->set_RP_projection_distance(0);
  }
  // A one-pixel horizontal line at plane y, tested at (50, 50).
  bool hit_by_line_at(double y, double tolerance, float alpha = 1) {
    c->set_HK_hit_tolerance(tolerance);
    c->HK_reset_graphics_state();
    c->HK_begin_hit_test_in_at(nullptr, KOG_Point{50, 50});
    c->HK_clear_bounds();
    ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, alpha));
    c->HK_set_stroke_color(color.get());
    c->HK_set_line_width(1);
    c->HK_begin_path();
    c->HK_move_to({40, static_cast<float>(y)});
    c->HK_line_to({60, static_cast<float>(y)});
    c->HK_stroke_path();
    return c->HK_was_hit() != 0;
  }
};

}  // namespace

TEST_F(Hit_Test, Defaults) {
  EXPECT_EQ(c->get_HK_bounds_precheck(), 0);
  EXPECT_EQ(c->get_HK_hit_tolerance(), 3.0);
  EXPECT_EQ(c->get_KOT_culling(), 0);
  EXPECT_EQ(c->get_HK_render_purpose(), 2u);
}

TEST_F(Hit_Test, TheToleranceDecidesTheSquare) {
  // The tested point sits on pixel (5, 5) (pixel centre 5.5): the line at
  // 49.5 paints row 5, the one at 50.5 row 6, one pixel away.
  EXPECT_TRUE(hit_by_line_at(49.5, 3.0));
  EXPECT_TRUE(hit_by_line_at(50.5, 4.5));
  EXPECT_FALSE(hit_by_line_at(50.5, 3.0));
  EXPECT_FALSE(hit_by_line_at(50.5, 0.5));
  EXPECT_TRUE(hit_by_line_at(49.5, 0.5));
  // Row 9 (four away) from b/4 = 4; row 10, the edge, only with the
  // whole bitmap (from 20.5 on).
  EXPECT_FALSE(hit_by_line_at(53.5, 12.5));
  EXPECT_TRUE(hit_by_line_at(53.5, 16.5));
  EXPECT_FALSE(hit_by_line_at(54.5, 16.5));
  EXPECT_TRUE(hit_by_line_at(54.5, 20.5));
  EXPECT_TRUE(hit_by_line_at(54.5, 1000));
}

TEST_F(Hit_Test, TransparentPaintNeverHits) { EXPECT_FALSE(hit_by_line_at(49.5, 30, 0)); }

TEST_F(Hit_Test, TheEventGivesTheTolerance) {
  c->set_HK_hit_tolerance(7);
  c->HK_begin_hit_test_in_at(nullptr, KOG_Point{0, 0});
  EXPECT_EQ(c->get_HK_hit_tolerance(), 7.0);
  ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
  event->hit_tolerance = 4.5;
  c->HK_begin_hit_test_in_at(event.get(), KOG_Point{1, 2});
  EXPECT_EQ(c->get_HK_hit_tolerance(), 4.5);
  EXPECT_EQ(c->get_HK_hit_point().y, 2.0);
}

TEST_F(Hit_Test, PaintIsProjected) {
  // Shift the plane by 100 on the page: a line at plane y 49.5 drawn
  // around x 40..60 lands at page x 140..160 and misses (50, 50).
  KOG_Affine3D shifted = k_page_plane;
  shifted.ty = 100;
  c->set_RP_transform(shifted);
  EXPECT_FALSE(hit_by_line_at(49.5, 3.0));
}
