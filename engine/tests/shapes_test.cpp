// The affine shape and the circle: frames and geometry kinds, linear maps,
// the outline through the mapping, hit tests in the real 11 x 11 context,
// circle paths (modes, closures, wedge insets), the paint sequences, the
// archive, and a drawing of shapes compared with a reference image.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_shape.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_float_array.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Both the drawing helper, which can write this image, and the comparison test, which reads it,
// use this one path, so they cannot drift apart.
const std::string k_shapes_reference = std::string(ZQ_TEST_DATA_DIR) + "/shapes_reference.png";

// An identity page mapping (data = view = device).
HK_Page_Point_Mapping *identity_mapping(double size = 200) {
  // Equal data and view rectangles make the scale 1 and the offset 0, and the maps are derived
  // only after both are set. The caller owns the new object, and the tests put it straight into a
  // ZQ_Ref.
  auto *m = (new HK_Page_Point_Mapping)->KOF_init();
  m->HK_set_data_rect({{0, 0}, {size, size}});
  m->HK_set_view_rect({{0, 0}, {size, size}});
  m->HK_update_maps();
  return m;
}

// A new graphic of the kind with edit parts, drawn through the mapping.
template <class Master>
KOT_Graphic_Master *new_graphic(HK_Coordinate_Mapping *mapping) {
  // The run mode is set before the graphic is made, and nothing here sets it back, so it stays in
  // force after the call. The mapping is handed over by plain assignment. Tests declare its
  // reference before the graphic's, and as C++ destroys locals in reverse order, the mapping
  // outlives the graphic that points to it. Null is passed where a test needs only the source
  // geometry.
  KOT_set_run_mode(1);
  KOT_Graphic_Master *g = Master::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  static_cast<HK_Graphic_Draw *>(g->draw_part)->coordinate_mapping = mapping;
  return g;
}

// The cast is unchecked. It serves circles as well as shapes, since the tests below treat a
// circle's source and draw parts as shape parts too.
HK_Shape_Source *source_of(KOT_Graphic_Master *g) { return static_cast<HK_Shape_Source *>(g->source_part); }
HK_Shape_Draw *draw_of(KOT_Graphic_Master *g) { return static_cast<HK_Shape_Draw *>(g->draw_part); }

// The arguments are two corners, not an origin and a size: rect(10, 10, 50, 30) is 40 wide and 20
// high.
KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// These expectations do not end the test, so one wrong rectangle reports each of its wrong sides.
void expect_rect(const KOT_Rectangle &r, double x0, double y0, double x1, double y1) {
  EXPECT_DOUBLE_EQ(r.minimum.x, x0);
  EXPECT_DOUBLE_EQ(r.minimum.y, y0);
  EXPECT_DOUBLE_EQ(r.maximum.x, x1);
  EXPECT_DOUBLE_EQ(r.maximum.y, y1);
}

// Pulls the data and derives the view rectangles, as a layer's pass does.
void pull(KOT_Graphic_Master *g) {
  // Drawing and hit testing read what these two steps derive, so a test calls this again after
  // changing the source and before it paints. The view frame comes second because it follows from
  // the data just pulled.
  draw_of(g)->HK_pull_source_data();
  draw_of(g)->HK_update_view_frame();
}

}  // namespace

// One source object runs through all the cases, and each result depends on the state the previous
// call left behind. Moving or removing a HK_set_frame call changes what the later ones should
// give.
TEST(AffineShape, DefaultFrameAndFrameChangesFollowTheGeometryKinds) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping());
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Shape>(mapping.get()));
  ASSERT_NE(g->edit_part, nullptr);
  EXPECT_EQ(g->edit_part->get_KOF_class(), HK_Shape_Edit::KOF_class_record());
  HK_Shape_Source *s = source_of(g.get());
  // A new shape placed in a 40 by 20 frame at (10, 10).
  g->bounds_part->bounds.reference = rect(10, 10, 50, 30);
  draw_of(g.get())->HK_apply_default_frame();
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_AFFINE);
  expect_rect(s->shape_rect, 0, 0, 100, 100);
  // The 100 by 100 shape square is mapped onto the frame: 40 / 100 = 0.4 across, 20 / 100 = 0.2
  // down, and the offset is the frame's minimum corner.
  EXPECT_DOUBLE_EQ(s->shape_transform.a11, 0.4);
  EXPECT_DOUBLE_EQ(s->shape_transform.a22, 0.2);
  EXPECT_DOUBLE_EQ(s->shape_transform.tx, 10);
  EXPECT_DOUBLE_EQ(s->shape_transform.ty, 10);
  expect_rect(g->bounds_part->bounds.reference, 10, 10, 50, 30);
  // The corners are kept in mapped coordinates, not in those of the shape square: 100 * 0.4 + 10 =
  // 50.
  EXPECT_DOUBLE_EQ(s->box_corners->elements[2].x, 50);
  // A zero-width frame collapses the shape; a proper frame finds the
  // collapsed reference and stays collapsed; the next one is affine again.
  s->HK_set_frame(rect(20, 20, 20, 40));
  // With a width of 0 there is no scale to invert, so the frame itself becomes the shape rectangle
  // and the scale goes back to 1.
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_DEGENERATE);
  EXPECT_DOUBLE_EQ(s->shape_transform.a11, 1);
  expect_rect(s->shape_rect, 20, 20, 20, 40);
  s->HK_set_frame(rect(0, 0, 50, 50));
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_DEGENERATE);
  expect_rect(s->shape_rect, 0, 0, 50, 50);
  // The same frame gives another answer the second time. The call before left a reference of 50 by
  // 50, which can be scaled again, so the shape returns to the 100 square with 50 / 100 = 0.5.
  s->HK_set_frame(rect(0, 0, 50, 50));
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_AFFINE);
  expect_rect(s->shape_rect, 0, 0, 100, 100);
  EXPECT_DOUBLE_EQ(s->shape_transform.a11, 0.5);
  EXPECT_DOUBLE_EQ(s->shape_transform.a22, 0.5);
  // The smallest sizes: exactly epsilon counts as collapsed, NaN does not.
  s->HK_set_frame(rect(0, 0, HK_SHAPE_EPSILON, 5));
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_DEGENERATE);
  // The reset and the kind set by hand give the next call a proper shape to start from. Without
  // them the collapsed reference of the line above would decide the result, not the width of two
  // epsilon under test.
  s->HK_reset_to_shape_rect(rect(0, 0, 10, 10));
  s->geometry_kind = HK_GEOMETRY_AFFINE;
  s->HK_set_frame(rect(0, 0, 2 * HK_SHAPE_EPSILON, 5));
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_AFFINE);
}

TEST(AffineShape, LinearMapsReversalAndUntransformedFrames) {
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Shape>(nullptr));
  HK_Shape_Source *s = source_of(g.get());
  // Kind 0: the frame is the shape rectangle itself.
  s->HK_set_frame(rect(5, 5, 15, 25));
  // A new shape starts untransformed, so the frame is stored as it is and nothing is scaled. The
  // circle differs: it starts affine, as its own test checks.
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_UNTRANSFORMED);
  expect_rect(s->shape_rect, 5, 5, 15, 25);
  // A rotation by 90 degrees: affine, the reference is the corners' box.
  s->KOT_compute_linear_mapping(KOT_Transform{0, -1, 1, 0, 0, 0});
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_AFFINE);
  // The map sends x to -y and y to x. Thus y from 5 to 25 gives x from -25 to -5, and x from 5 to
  // 15 gives y from 5 to 15. The inverse takes the new y back to x, hence its a12 of 1.
  expect_rect(g->bounds_part->bounds.reference, -25, 5, -5, 15);
  EXPECT_DOUBLE_EQ(s->inverse_shape_transform.a12, 1);
  // A map of determinant 0 collapses; then no map changes anything.
  s->KOT_compute_linear_mapping(KOT_Transform{1, 1, 1, 1, 0, 0});
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_DEGENERATE);
  // The determinant is 1 * 1 - 1 * 1 = 0. Collapsing through a map puts the 100 square in the
  // shape rectangle, whereas collapsing through a frame keeps the frame there.
  expect_rect(s->shape_rect, 0, 0, 100, 100);
  const KOT_Affine before = s->shape_transform;
  // This map has determinant 4 and would be usable by itself, so only the collapsed state can be
  // the reason that nothing changes. The byte comparison covers all the transform's fields at
  // once.
  s->KOT_compute_linear_mapping(KOT_Transform{2, 0, 0, 2, 7, 7});
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_DEGENERATE);
  EXPECT_EQ(std::memcmp(&before, &s->shape_transform, sizeof before), 0);
  // Reversal: A B C D -> D C B A.
  s->HK_reset_to_shape_rect(rect(0, 0, 1, 2));
  // Both points are copied by value, because the reversal changes the corners and a reference
  // would then compare the new state with itself.
  const KOG_Point a = s->box_corners->elements[0], d = s->box_corners->elements[3];
  s->KOT_reverse_path_direction();
  EXPECT_EQ(s->box_corners->elements[0].y, d.y);
  EXPECT_EQ(s->box_corners->elements[3].x, a.x);
  EXPECT_EQ(s->box_corners->elements[3].y, a.y);
  // The inverse of a NaN map is the identity.
  const KOT_Affine inverse = HK_shape_inverse(KOT_Affine{NAN, 0, 0, 1, 0, 0});
  // NaN makes every ordered comparison false, so a check such as "determinant smaller than a
  // limit" lets it pass. This case pins the fallback for it.
  EXPECT_EQ(inverse.a11, 1);
}

TEST(AffineShape, OutlineThroughTheMappingWithPixelAlignment) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping());
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Shape>(mapping.get()));
  HK_Shape_Source *s = source_of(g.get());
  s->HK_reset_to_shape_rect(rect(10.2, 3.7, 20, 30));
  // The alignment has to be set before the pull, since the pull is what builds the outline points.
  draw_of(g.get())->pixel_alignment = HK_PIXEL_ALIGNMENT_CENTERS;
  draw_of(g.get())->HK_pull_source_data();
  KOG_Float_Point_Array *outline = draw_of(g.get())->outline_points;
  // Four corners and the first one again, so that the outline closes on itself.
  ASSERT_EQ(outline->count, 5u);
  // Each coordinate goes to the nearest whole number and then half a pixel on: 10.2 gives 10 and
  // 10.5, 3.7 gives 4 and 4.5. Rounding down would give 3.5 for the second.
  EXPECT_FLOAT_EQ(outline->elements[0].x, 10.5f);
  EXPECT_FLOAT_EQ(outline->elements[0].y, 4.5f);
  EXPECT_EQ(outline->elements[4].x, outline->elements[0].x);
}

TEST(AffineShape, FillsThenStrokesTheClosedOutline) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping());
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Shape>(mapping.get()));
  source_of(g.get())->HK_reset_to_shape_rect(rect(0, 0, 10, 10));
  pull(g.get());
  draw_of(g.get())->attributes->fill_mode = HK_FILL_WINDING;
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  // Culling is switched off so that the recording depends on the paint settings and not on where
  // the shape lies.
  c->culling = 0;
  draw_of(g.get())->HK_draw_in_context(c.get());
  const std::string calls = KOF_text(c->get_HK_recorded_calls());
  const size_t fill = calls.find("fill_path"), stroke = calls.find("stroke_path");
  ASSERT_NE(fill, std::string::npos) << calls;
  ASSERT_NE(stroke, std::string::npos) << calls;
  // Later paint covers earlier paint. A fill that came second would hide the inner half of the
  // line.
  EXPECT_LT(fill, stroke);
  // A draw part that does not draw paints nothing.
  c->HK_clear_recorded_calls();
  draw_of(g.get())->does_draw = 0;
  draw_of(g.get())->HK_draw_in_context(c.get());
  // The bare word "path" matches fills and strokes alike. The recording was cleared first, as the
  // calls of the earlier drawing would match too.
  EXPECT_EQ(KOF_text(c->get_HK_recorded_calls()).find("path"), std::string::npos);
}

TEST(AffineShape, HitTestsInTheRealContextMapIntoTheShape) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping());
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Shape>(mapping.get()));
  source_of(g.get())->HK_reset_to_shape_rect(rect(0, 0, 100, 100));
  // The reset alone does not make the shape affine. With the untransformed kind, the next line
  // would replace the shape rectangle instead of mapping the 100 square into the frame.
  source_of(g.get())->geometry_kind = HK_GEOMETRY_AFFINE;
  source_of(g.get())->HK_set_frame(rect(10, 10, 50, 30));
  pull(g.get());
  auto *edit = static_cast<HK_Shape_Edit *>(g->edit_part);
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  struct Case {
    double x, y;
    uint8_t hit;
  } cases[] = {{30, 20, 1}, {50, 30, 1} /* exactly on the border */, {10, 10, 1}, {51, 20, 0}, {30, 31, 0},
               {200, 200, 0} /* outside the pre-check */};
  // Points are taken back into the 100 square. (30, 20) becomes (20 / 0.4, 10 / 0.2) = (50, 50), a
  // hit; (51, 20) becomes x = 102.5 and (30, 31) becomes y = 105, both just outside. The border
  // itself counts as inside.
  for (const Case &k : cases) {
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    EXPECT_EQ(edit->KOT_hit_test(h.get()), k.hit) << k.x << "," << k.y;
    // The edit part also stores the result. The misses follow three hits, so these two checks show
    // that a miss clears the flags and does not leave the last hit standing.
    EXPECT_EQ(edit->was_hit, k.hit);
    EXPECT_EQ(edit->hit_flag_two, k.hit);
  }
}

TEST(Circle, PathValuesByModeClosureAndInset) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping());
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Circle>(mapping.get()));
  auto *s = static_cast<HK_Circle_Source *>(g->source_part);
  auto *d = static_cast<HK_Circle_Draw *>(g->draw_part);
  EXPECT_EQ(s->geometry_kind, HK_GEOMETRY_AFFINE);
  EXPECT_EQ(d->circle_geometry_mode, HK_CIRCLE_LOCAL);
  // Mode 1 in (0, 0)-(100, 60): radius 30, centre (30, 30).
  s->shape_rect = rect(0, 0, 100, 60);
  s->shape_transform = KOT_identity_affine();
  d->HK_pull_source_data();
  // The array is fetched once and read after every later pull, so the draw part must refill this
  // same object. A replacement would leave the test reading old values.
  KOF_Float_Array *v = d->path_values;
  // The radius is half the shorter side, 60 / 2 = 30, and the circle sits against the minimum
  // corner, not in the middle of the 100 wide rectangle. The path starts at angle 0, so its first
  // x is 30 + 30 = 60, and the last value is a full turn.
  ASSERT_EQ(v->length, 7u);
  EXPECT_FLOAT_EQ(v->elements[0], 60);
  EXPECT_FLOAT_EQ(v->elements[2], 30);
  EXPECT_FLOAT_EQ(v->elements[3], 30);
  EXPECT_FLOAT_EQ(v->elements[4], 30);
  EXPECT_FLOAT_EQ(v->elements[6], 6.2831855f);
  // A wedge 0..pi/2 with inset 10 and radius 50.
  s->shape_rect = rect(0, 0, 100, 100);
  s->arc_closure = HK_ARC_WEDGE;
  s->start_angle = 0;
  s->end_angle = M_PI / 2;
  s->wedge_inset = 10;
  d->HK_pull_source_data();
  ASSERT_EQ(v->length, 11u);
  // Moving a straight side inwards by 10 on a radius of 50 trims the arc at each end by about
  // atan(10 / 50) = 0.197, so the quarter turn runs from 0.197 to 1.373.
  const double a = std::atan(0.2);
  EXPECT_NEAR(v->elements[7], a, 1e-6);
  EXPECT_NEAR(v->elements[8], M_PI / 2 - a, 1e-6);
  // The apex moves out along the wedge's middle line by inset / sin(half the sweep): 10 / sin(45
  // degrees) = 14.142.
  EXPECT_NEAR(std::hypot(v->elements[0] - 50, v->elements[1] - 50), 14.142, 1e-3);
  EXPECT_FLOAT_EQ(v->elements[0], v->elements[9]);
  // A sweep below 2A keeps the middle half of the arc.
  s->end_angle = 0.2;
  d->HK_pull_source_data();
  // The sweep of 0.2 is less than twice 0.197, so trimming both ends would make them cross. A
  // quarter is cut from each end instead, leaving 0.05 to 0.15.
  EXPECT_NEAR(v->elements[7], 0.05, 1e-6);
  EXPECT_NEAR(v->elements[8], 0.15, 1e-6);
  // No inset: the apex is the centre.
  s->wedge_inset = 0;
  d->HK_pull_source_data();
  EXPECT_FLOAT_EQ(v->elements[0], 50);
  EXPECT_FLOAT_EQ(v->elements[7], 0);
  // Data form: inscribed in the reference rectangle.
  d->circle_geometry_mode = HK_CIRCLE_DATA;
  // The closure is written to the source and the draw part because the path is built directly
  // below, with no pull to carry it over. In this form the circle is centred in its rectangle,
  // unlike the local form above.
  s->arc_closure = d->arc_closure = HK_ARC_OPEN;
  s->start_angle = 0;
  g->bounds_part->bounds.reference = rect(10, 20, 50, 40);
  d->HK_build_circle_path();
  EXPECT_FLOAT_EQ(v->elements[0], 40);  // centre (30, 30), radius 10
  EXPECT_FLOAT_EQ(v->elements[2], 30);
  EXPECT_FLOAT_EQ(v->elements[4], 10);
}

TEST(Circle, PaintSequencesForEachForm) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping());
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Circle>(mapping.get()));
  g->edit_part->does_draw_through_edit_part = 0;
  auto *s = static_cast<HK_Circle_Source *>(g->source_part);
  auto *d = static_cast<HK_Circle_Draw *>(g->draw_part);
  d->attributes->fill_mode = HK_FILL_WINDING;
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  c->culling = 0;
  // Everything is captured by reference, so a change to the source or the context counts from the
  // next call on. Clearing first keeps each text to one drawing.
  auto calls = [&] {
    c->HK_clear_recorded_calls();
    pull(g.get());
    d->HK_draw_in_context(c.get());
    return KOF_text(c->get_HK_recorded_calls());
  };
  // This counts substrings, so "stroke_path" is also found inside "fill_and_stroke_path", while
  // "fill_path" is not. The page writer's case relies on that.
  auto count = [](const std::string &text, const char *word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  std::string text = calls();
  EXPECT_EQ(count(text, "fill_path"), 1u) << text;
  EXPECT_EQ(count(text, "stroke_path"), 1u) << text;
  EXPECT_EQ(count(text, "arc"), 2u) << text;  // one path for each paint
  // The page writer's pass: one path filled and stroked.
  c->paint_pass_mode = 2;
  text = calls();
  EXPECT_EQ(count(text, "fill_and_stroke_path"), 1u) << text;
  EXPECT_EQ(count(text, "stroke_path"), 1u) << text;  // the same call
  // The context is shared by the remaining cases, so the combined pass must not stay on.
  c->paint_pass_mode = 1;
  // A closure of 3 adds no path elements.
  s->arc_closure = 3;
  text = calls();
  EXPECT_EQ(count(text, "arc"), 0u) << text;
  // A collapsed shape paints its outline rectangle.
  s->arc_closure = HK_ARC_FULL;
  // The full closure is restored before the collapse. Otherwise the closure of 3 would already
  // explain the missing arcs.
  s->HK_set_frame(rect(0, 0, 0, 10));
  ASSERT_EQ(s->geometry_kind, HK_GEOMETRY_DEGENERATE);
  text = calls();
  EXPECT_EQ(count(text, "arc"), 0u) << text;
  EXPECT_NE(text.find("polyline"), std::string::npos) << text;
}

TEST(Circle, HitTestPaintsIntoTheContextAndKeepsTheAnchor) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping());
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Circle>(mapping.get()));
  g->edit_part->does_draw_through_edit_part = 0;
  auto *s = static_cast<HK_Circle_Source *>(g->source_part);
  s->HK_set_frame(rect(0, 0, 100, 100));
  static_cast<HK_Circle_Draw *>(g->draw_part)->attributes->fill_mode = HK_FILL_WINDING;
  pull(g.get());
  auto *edit = static_cast<HK_Circle_Edit *>(g->edit_part);
  // Set to 1 beforehand so that the check after the loop can tell a restored flag from one that
  // was cleared and left.
  edit->is_tracking = 1;
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  struct Case {
    double x, y;
    uint8_t hit;
  } cases[] = {{50, 50, 1}, {5, 5, 0} /* inside the box, outside the circle */, {99, 50, 1}};
  // The radius is 50 about (50, 50). (5, 5) lies 63.6 away and misses although it is in the box;
  // (99, 50) lies 49 away and hits.
  for (const Case &k : cases) {
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    EXPECT_EQ(edit->KOT_hit_test(h.get()), k.hit) << k.x << "," << k.y;
  }
  EXPECT_EQ(edit->is_tracking, 1);  // restored after painting
  // The anchor keeps its relative place after a resize.
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{75, 50});
  ASSERT_EQ(edit->KOT_hit_test(h.get()), 1);
  // This is a reference into the live bounds, so assigning to it below resizes the graphic. The
  // relative place must therefore be worked out before that assignment.
  KOT_Rectangle &gr = g->bounds_part->bounds.graphic;
  EXPECT_NEAR(edit->KOT_frame_center(nullptr).x, 75, 1e-9);
  // The share is measured from the actual graphic bounds, which need not be exactly 0 to 100. If
  // they were, it would be 0.75 and the anchor would move to 150.
  const double relative = (75 - gr.minimum.x) / (gr.maximum.x - gr.minimum.x);
  edit->hit_flag_one = 0;
  gr = rect(0, 0, 200, 100);
  EXPECT_NEAR(edit->KOT_frame_center(nullptr).x, relative * 200, 1e-9);
}

TEST(Circle, ArchiveKeepsTheArcAndConvertsUntransformedCircles) {
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Circle>(nullptr));
  auto *s = static_cast<HK_Circle_Source *>(g->source_part);
  s->arc_closure = HK_ARC_WEDGE;
  s->end_angle = 1.5;
  s->wedge_inset = 4;
  s->geometry_kind = HK_GEOMETRY_UNTRANSFORMED;
  s->shape_rect = rect(3, 3, 9, 9);
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(g.get());
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  // The bytes are copied into a string of the test's own, so reading does not depend on the
  // writer's buffer.
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  ZQ_Ref<KOT_Graphic_Master> back(new_graphic<HK_Circle>(nullptr));
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  // Decoding fills and answers this same object, and the answer is released below. The extra
  // retain balances that release, leaving the reference held by the ZQ_Ref intact.
  back->KOF_retain();
  ZQ_Root *decoded = reader->KOT_decode_root_object_from_string(back.get(), archive.get());
  ASSERT_EQ(decoded, back.get());
  decoded->KOF_release();
  auto *t = static_cast<HK_Circle_Source *>(back->source_part);
  EXPECT_EQ(t->arc_closure, HK_ARC_WEDGE);
  EXPECT_DOUBLE_EQ(t->end_angle, 1.5);
  EXPECT_DOUBLE_EQ(t->wedge_inset, 4);
  // Read back untransformed in mode 1: the 100 by 100 square, affine.
  EXPECT_EQ(t->geometry_kind, HK_GEOMETRY_AFFINE);
  // The 6 by 6 rectangle at (3, 3) is not kept: the conversion replaces it, while the arc values
  // above survive.
  expect_rect(t->shape_rect, 0, 0, 100, 100);
}

namespace {

// Shapes and circles of each form on a 120 x 80 surface.
ZQP_Bitmap render_shapes() {
  // The surface is 120 by 80 and the mapping has scale 1, so the frames below can be read as pixel
  // positions.
  Pixel_Context p(120, 80);
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping(120));
  auto draw = [&](KOT_Graphic_Master *g, KOT_Rectangle frame, float r, float gr, float b) {
    g->edit_part->does_draw_through_edit_part = 0;
    auto *d = static_cast<HK_Graphic_Draw *>(g->draw_part);
    // The order matters: the reset puts the 100 square in place, the kind makes it affine, and
    // only then does HK_set_frame scale it into the frame. The pull follows all settings, as it
    // derives what is painted.
    g->bounds_part->bounds.reference = frame;
    static_cast<HK_Shape_Source *>(g->source_part)->HK_reset_to_shape_rect(rect(0, 0, 100, 100));
    static_cast<HK_Shape_Source *>(g->source_part)->geometry_kind = HK_GEOMETRY_AFFINE;
    static_cast<HK_Shape_Source *>(g->source_part)->HK_set_frame(frame);
    d->attributes->fill_mode = HK_FILL_WINDING;
    HK_set_color_record(d->attributes->fill_color, KOT_Color_Record{0, r, gr, b, 1, 0, 0, -1});
    d->attributes->line_width = 2;
    pull(g);
    d->HK_draw_in_context(p.c.get());
  };
  ZQ_Ref<KOT_Graphic_Master> shape(new_graphic<HK_Shape>(mapping.get()));
  draw(shape.get(), rect(5, 5, 45, 35), 0.2f, 0.4f, 0.9f);
  ZQ_Ref<KOT_Graphic_Master> circle(new_graphic<HK_Circle>(mapping.get()));
  draw(circle.get(), rect(55, 5, 115, 35), 0.9f, 0.3f, 0.1f);
  ZQ_Ref<KOT_Graphic_Master> wedge(new_graphic<HK_Circle>(mapping.get()));
  auto *ws = static_cast<HK_Circle_Source *>(wedge->source_part);
  // The arc settings come before the draw call because the pull inside it reads them.
  ws->arc_closure = HK_ARC_WEDGE;
  ws->start_angle = 0.3;
  ws->end_angle = 4.0;
  ws->wedge_inset = 8;
  draw(wedge.get(), rect(10, 40, 50, 78), 0.1f, 0.7f, 0.2f);
  ZQ_Ref<KOT_Graphic_Master> arc(new_graphic<HK_Circle>(mapping.get()));
  static_cast<HK_Circle_Source *>(arc->source_part)->arc_closure = HK_ARC_OPEN;
  static_cast<HK_Circle_Source *>(arc->source_part)->end_angle = 3.5;
  draw(arc.get(), rect(65, 42, 105, 78), 0.6f, 0.2f, 0.7f);
  // Pending drawing has to reach the surface before its pixels are read.
  p.c->HK_flush();
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_pixel_surface_read(p.surface, &bitmap));
  // The bitmap goes through PNG and back so that it is compared in the same form as the stored
  // reference, and the writer and reader are exercised too.
  std::vector<uint8_t> png;
  EXPECT_TRUE(ZQP_image_write(bitmap, ZQP_IMAGE_PNG, {}, &png));
  ZQP_Bitmap back;
  EXPECT_TRUE(ZQP_image_read(png.data(), png.size(), ZQP_IMAGE_PNG, &back));
  // With this variable set, the run replaces the reference before the test opens it, so the
  // comparison then sees its own output. Set it only to accept a new drawing on purpose.
  if (std::getenv("ZQ_WRITE_SHAPES_REFERENCE"))
    std::ofstream(k_shapes_reference, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  return back;
}

}  // namespace

TEST(ShapeDrawing, PngMatchesTheReference) {
  const ZQP_Bitmap png = render_shapes();
  std::ifstream file(k_shapes_reference, std::ios::binary);
  ASSERT_TRUE(file.good()) << k_shapes_reference;
  // The extra parentheses around the first iterator are needed: without them C++ reads this line
  // as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ZQP_Bitmap reference;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &reference));
  // Equal sizes are required first, since the loop below indexes both images by the length of one.
  ASSERT_EQ(png.width, reference.width);
  ASSERT_EQ(png.height, reference.height);
  double total = 0;
  // The mean is taken over all bytes, 120 * 80 * 4 = 38400. A limit of 1 forgives small edge
  // differences, but a small patch of wrong pixels could also stay under it, which is why single
  // pixels are probed next.
  for (size_t i = 0; i < png.pixels.size(); ++i) total += std::abs(int(png.pixels[i]) - int(reference.pixels[i]));
  EXPECT_LT(total / png.pixels.size(), 1.0);
  // The shapes are where they belong: the circle's centre is filled, the
  // corner of its box is not; the wedge's apex side leaves its centre gap.
  auto at = [&](uint32_t x, uint32_t y) { return &png.pixels[(size_t(y) * png.width + x) * 4]; };
  // Byte 3 of a pixel is its alpha. (25, 20) and (85, 20) are the centres of the first two frames,
  // (56, 6) is in the circle's box but outside its curve, and (2, 2) is outside every frame.
  EXPECT_EQ(at(25, 20)[3], 255);
  EXPECT_EQ(at(85, 20)[3], 255);
  EXPECT_EQ(at(56, 6)[3], 0);
  EXPECT_EQ(at(2, 2)[3], 0);
}

TEST(Circle, ExtrudedWedgePaintsBackgroundSidesBandAndEdges) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping());
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic<HK_Circle>(mapping.get()));
  g->edit_part->does_draw_through_edit_part = 0;
  auto *s = static_cast<HK_Circle_Source *>(g->source_part);
  s->arc_closure = HK_ARC_WEDGE;
  s->end_angle = 2;
  auto *style = static_cast<HK_Graphic_Style_Attributes *>(draw_of(g.get())->attributes);
  style->fill_mode = HK_FILL_WINDING;
  style->does_draw_extrusion = style->does_draw_extrusion_background = 1;
  style->does_draw_extrusion_inside = style->does_draw_extrusion_outside = style->does_draw_extrusion_edge = 1;
  // Angle 0 and length 10 give a shift of (10, 0), which is the pair looked for in the recorded
  // transforms below.
  style->extrusion_angle = 0;
  style->extrusion_length = 10;
  pull(g.get());
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  c->culling = 0;
  draw_of(g.get())->HK_draw_in_context(c.get());
  const std::string text = KOF_text(c->get_HK_recorded_calls());
  auto count = [&](const char *word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  // Background, two inside faces, the outside band, the wedge itself.
  EXPECT_EQ(count("fill_path"), 5u) << text;
  // The edges' stroke state, then the wedge's outline (the recording
  // context keeps no segment pairs, so only the outline's paint shows).
  EXPECT_EQ(count("set_stroke_color"), 2u) << text;
  EXPECT_EQ(count("stroke_path"), 1u) << text;
  EXPECT_NE(text.find("concat 1 0 0 1 10 0"), std::string::npos) << text;
  // The opposite shift undoes the first one. Negating a zero gives "-0" in the printed text, so
  // the expected string has to carry that sign. These searches prove that both calls occur, not
  // their order.
  EXPECT_NE(text.find("concat 1 0 0 1 -10 -0"), std::string::npos) << text;
  // The band runs clockwise along the near arc and back along the far one.
  EXPECT_NE(text.find(" cw"), std::string::npos) << text;
}
