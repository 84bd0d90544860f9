// The hit-test context: its set-up, the transform and bounds of one
// click, the tested pixel box by tolerance, and clearing between graphics.
#include "engine/render/hk_hit_test_context.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "toolkit/kit/kot_event_record.h"

#include <gtest/gtest.h>

namespace {

struct Hit {
  ZQ_Ref<HK_Hit_Test_Context> c{(new HK_Hit_Test_Context)->KOF_init()};
  Hit() { c->HK_begin_hit_test_in_at(nullptr, {100, 50}); }
  // Paints bitmap pixel (column, row) alone: with the click at (100, 50)
  // pixel (5, 5) covers the view square from (99, 49) to (100, 50).
  void paint(int column, int row) {
    c->HK_begin_path();
    const float x = 94 + column, y = 44 + row;
    c->HK_move_to({x + 0.2f, y + 0.2f});
    c->HK_line_to({x + 0.8f, y + 0.2f});
    c->HK_line_to({x + 0.8f, y + 0.8f});
    c->HK_line_to({x + 0.2f, y + 0.8f});
    c->HK_close_path();
    // Fill: any painted pixel counts, not only opaque ones.
    c->HK_fill_path();
  }
  bool hit_alone(int column, int row, double tolerance) {
    c->HK_clear_bounds();
    paint(column, row);
    c->set_HK_hit_tolerance(tolerance);
    return c->HK_was_hit();
  }
};

TEST(HitTestContext, FreshContextDrawsForHitTesting) {
  Hit h;
  EXPECT_EQ(h.c->get_HK_render_purpose(), 2u);
  EXPECT_EQ(h.c->get_HK_shows_edit_marks(), 0);
  EXPECT_EQ(h.c->draws_from_image_caches, 1);
  EXPECT_EQ(h.c->builds_image_caches, 1);
  EXPECT_EQ(h.c->row_bytes, 44);
  EXPECT_EQ(h.c->get_HK_bounds_precheck(), 1);
  EXPECT_TRUE(h.c->KOT_has_device());
  EXPECT_EQ(cairo_get_antialias(h.c->get_HK_cg_context()), CAIRO_ANTIALIAS_NONE);
  EXPECT_EQ(h.c->antialiasing, 1);
}

TEST(HitTestContext, BeginPutsThePointOnTheCentreCorner) {
  Hit h;
  const KOT_Affine t = h.c->get_HK_transform();
  EXPECT_EQ(t.a11, 1);
  EXPECT_EQ(t.a12, 0);
  EXPECT_EQ(t.a21, 0);
  EXPECT_EQ(t.a22, 1);
  EXPECT_EQ(t.tx, -94);
  EXPECT_EQ(t.ty, -44);
  EXPECT_EQ(h.c->culling, 0);
  EXPECT_EQ(h.c->get_HK_hit_point().x, 100);
  // The bounds are the bitmap in the coordinates the graphics draw in.
  EXPECT_EQ(h.c->bounds.minimum.x, 94);
  EXPECT_EQ(h.c->bounds.minimum.y, 44);
  EXPECT_EQ(h.c->bounds.maximum.x, 105);
  EXPECT_EQ(h.c->bounds.maximum.y, 55);
  // A second click starts again from the identity, whatever came before;
  // the event's tolerance is taken.
  ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
  event->hit_tolerance = 8.5;
  h.c->HK_begin_hit_test_in_at(event.get(), {10, 20});
  EXPECT_EQ(h.c->get_HK_transform().tx, -4);
  EXPECT_EQ(h.c->get_HK_transform().ty, -14);
  EXPECT_EQ(h.c->get_HK_hit_tolerance(), 8.5);
  cairo_matrix_t m;
  cairo_get_matrix(h.c->get_HK_cg_context(), &m);
  EXPECT_EQ(m.x0, -4);
  EXPECT_EQ(m.y0, -14);
}

TEST(HitTestContext, ToleranceDecidesTheTestedBox) {
  Hit h;
  struct Case {
    int column, row;
    double tolerance;
    bool hit;
  } cases[] = {
      {5, 5, 0.5, true},  {4, 5, 0.5, false},
      // 3.0: pixel (5, 5) alone, which has the point at a corner.
      {5, 5, 3.0, true},  {4, 4, 3.0, false}, {6, 6, 3.0, false},
      // 4.5: the 3 x 3 box.
      {4, 4, 4.5, true},  {6, 6, 4.5, true},  {3, 5, 4.5, false},
      {3, 3, 8.5, true},  {2, 5, 8.5, false}, {1, 9, 16.5, true},
      {0, 0, 16.5, false}, {0, 0, 20.5, true}, {0, 10, 30, true}, {10, 0, 24.5, true},
  };
  for (const Case &k : cases)
    EXPECT_EQ(h.hit_alone(k.column, k.row, k.tolerance), k.hit)
        << k.column << "," << k.row << " at " << k.tolerance;
}

TEST(HitTestContext, ClearingBetweenGraphicsForgetsThePrevious) {
  Hit h;
  ZQ_Ref<KOT_Color_Value> red(rgb_color(1, 0, 0));
  h.c->HK_set_line_width(3);
  h.c->HK_set_stroke_color(red.get());
  h.c->HK_begin_path();
  h.c->HK_move_to({90, 49.5f});
  h.c->HK_line_to({110, 49.5f});
  h.c->HK_stroke_path();
  EXPECT_TRUE(h.c->HK_was_hit());
  EXPECT_EQ(h.c->HK_alpha_at_column_row(5, 5), 255);
  h.c->HK_clear_bounds();
  EXPECT_FALSE(h.c->HK_was_hit());
  EXPECT_EQ(h.c->HK_alpha_at_column_row(11, 0), 0);
  // Painting still works after clearing.
  h.paint(5, 5);
  EXPECT_TRUE(h.c->HK_was_hit());
}

}  // namespace
