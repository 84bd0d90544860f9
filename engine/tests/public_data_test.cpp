// The public data graphics: appends and emptying straight into the
// kinds' arrays, the circle's wedge angles, the path's bounds and
// examples, and the point hit parameters with their message.
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_path.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/public/zqpublic_data.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace public_data_test {

// Drives the public data objects and reads the outcome from the engine graphic beneath them, in
// its source, draw, edit and bounds parts. Public_Data builds the pair in order: run mode, engine
// graphic, then the public object over that graphic. Tests that count elements call emptyData()
// first, so the lengths reflect their own appends. The last cases cover objects with no graphic
// and the cubic curve.
constexpr double k_pi = 3.141592653589793;

// A public object of the class over a new engine graphic of its kind.
template <class Public>
struct Public_Data {
  // Declared first, so it covers the creation of the graphic and the object and outlives both.
  Console_Reports quiet;
  // Declared before the object, so on teardown the public object goes first, while its graphic is
  // still held.
  ZQ_Ref<KOT_Graphic_Master> graphic;
  ZQ_Ref<Public> object;
  Public_Data() {
    KOT_set_run_mode(1);
    graphic.reset(static_cast<KOT_Graphic_Master *>(Public::HK_new_engine_graphic_in(nullptr)));
    object.reset(static_cast<Public *>((new Public)->init_HK_with_master(graphic.get())));
  }
};

TEST(PublicData, WedgeAnglesNormaliseAndOnlyAStartAtZeroMakesAFullCircle) {
  Public_Data<ZQPUBLIC_Circle> c;
  auto *source = static_cast<HK_Circle_Source *>(c.graphic->get_KOT_source_part());
  struct Case {
    double start, end;
    uint32_t closure;
    double start_after, end_after;
  };
  const double two_pi = 2 * k_pi;
  // A negative start gains a full turn and an end above a full turn loses one: -pi/2 becomes
  // 3pi/2, and 7 becomes about 0.717. A start of -2pi comes out as 2pi, not 0, so that full sweep
  // is kept as a wedge from 2pi to 0. Equal angles of 0 make a full circle with its end moved to
  // 2pi.
  const Case cases[] = {
      {0, two_pi, HK_ARC_FULL, 0, two_pi},          {0, 0, HK_ARC_FULL, 0, two_pi},
      {-two_pi, 0, HK_ARC_WEDGE, two_pi, 0},        {-k_pi / 2, k_pi / 2, HK_ARC_WEDGE, 3 * k_pi / 2, k_pi / 2},
      {1, 7, HK_ARC_WEDGE, 1, 7 - two_pi},
  };
  for (const Case &k : cases) {
    c.object->setWedgeStartAngleEndAngle(k.start, k.end);
    EXPECT_EQ(source->get_HK_arc_closure(), k.closure) << k.start << " " << k.end;
    // Between 4 and 8 neighbouring doubles lie about 8.9e-16 apart, so this tolerance leaves room
    // for a single rounding step there.
    EXPECT_NEAR(source->get_HK_start_angle(), k.start_after, 1e-15) << k.start;
    EXPECT_NEAR(source->get_HK_end_angle(), k.end_after, 1e-15) << k.end;
  }
}

TEST(PublicData, TrajectoryEmptiedThenAppendedHoldsOneSegmentOfEqualPoints) {
  Public_Data<ZQPUBLIC_Trajectory> t;
  // Fetched before the emptying and read after it, so the test also relies on emptyData() clearing
  // this array in place.
  auto *segments = static_cast<HK_Trajectory_Source *>(t.graphic->get_KOT_source_part())->get_HK_bezier_segments();
  ASSERT_NE(segments, nullptr);
  t.object->emptyData();
  EXPECT_EQ(segments->get_KOF_length(), 0u);
  t.object->appendXValueYValue(2, 3);
  ASSERT_EQ(segments->get_KOF_length(), 1u);
  for (const KOG_Point &p : {segments->elements[0].first, segments->elements[0].second, segments->elements[0].third}) {
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 3);
  }
}

TEST(PublicData, FunctionAppendsMarkersOnlyWithATagAndSortsByX) {
  Public_Data<ZQPUBLIC_Function> f;
  auto *draw = static_cast<HK_Function_Draw *>(f.graphic->draw_part);
  HK_Point_List_Tag *tag = draw->get_HK_point_tag();
  ASSERT_NE(tag, nullptr);
  f.object->emptyData();
  auto *points = static_cast<HK_Polygon_Source *>(f.graphic->get_KOT_source_part())->get_HK_points();
  EXPECT_EQ(points->get_KOF_length(), 0u);
  // Emptying must leave the edited mark at 0; the marker append below is what sets it to 1.
  EXPECT_EQ(tag->get_HK_tags_edited(), 0);
  f.object->appendMarkerRedGreenBlueAlpha(1, 0, 0, 1);
  ASSERT_NE(tag->get_HK_marker_colors(), nullptr);
  EXPECT_EQ(tag->get_HK_marker_colors()->get_KOF_length(), 1u);
  // An appended marker carries the all-ones index, not its position 0 in the array.
  EXPECT_EQ(tag->get_HK_marker_colors()->elements[0].index, 0xFFFFFFFFu);
  EXPECT_EQ(tag->get_HK_tags_edited(), 1);
  f.object->appendBubbleValue(4);
  EXPECT_EQ(tag->get_HK_tag_values()->length, 1u);
  // Segment colors are kept by the draw part itself, while markers and bubble values live in its
  // tag.
  f.object->appendSegmentRedGreenBlueAlpha(0, 1, 0, 1);
  EXPECT_EQ(draw->get_HK_segment_colors()->get_KOF_length(), 1u);
  // Without a tag nothing changes.
  HK_Point_List_Tag *kept = draw->point_tag;
  // The tag is taken away for two appends and put back before it is read, so its lengths must
  // still be 1.
  draw->point_tag = nullptr;
  f.object->appendMarkerRedGreenBlueAlpha(1, 0, 0, 1);
  f.object->appendBubbleValue(5);
  draw->point_tag = kept;
  EXPECT_EQ(tag->get_HK_marker_colors()->get_KOF_length(), 1u);
  EXPECT_EQ(tag->get_HK_tag_values()->length, 1u);
  // Appended out of order as (3, 30), (1, 10), (2, 20). After sorting, the last y is 30, which
  // shows that y moves along with its x.
  for (double x : {3.0, 1.0, 2.0}) f.object->appendXValueYValue(x, x * 10);
  f.object->sort();
  ASSERT_EQ(points->get_KOF_length(), 3u);
  EXPECT_EQ(points->elements[0].x, 1);
  EXPECT_EQ(points->elements[2].y, 30);
}

TEST(PublicData, HitParametersNameThePointAndAPastEndIndexGivesTheOrigin) {
  Public_Data<ZQPUBLIC_Scatter> s;
  s.object->emptyData();
  s.object->appendXValueYValue(5, 6);
  auto *edit = static_cast<HK_Polygon_Edit *>(s.graphic->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  struct Case {
    int32_t vertex, segment;
    const char *message;
  };
  // Points and segments are numbered from one in the text, the graphic from zero. A segment hit or
  // no hit reports 0, 0; index 7 with one point stored still names point 8 but reads no
  // coordinates.
  const Case cases[] = {
      {0, -1, "Graphic # 0\nPoint # 1\nx = 5,y = 6"},
      {-1, 2, "Graphic # 0\nSegment # 3\nx = 0,y = 0"},
      {-1, -1, "Graphic # 0\nx = 0,y = 0"},
      {7, -1, "Graphic # 0\nPoint # 8\nx = 0,y = 0"},  // emptied since the hit test
  };
  for (const Case &c : cases) {
    // Written straight into the edit part in place of a real hit test, with -1 for no hit.
    edit->hit_point = c.vertex;
    edit->hit_segment = c.segment;
    // The message is made from the retrieved values, so retrieving has to come before encoding.
    s.object->retrieveHitParameters();
    s.object->encodeHitMessage();
    EXPECT_EQ(KOF_text(s.object->hitMessage), c.message);
    EXPECT_EQ(KOF_text(s.object->hitTitle), "Scatter");
  }
  s.object->resetHitParameters();
  // The signed -1 for no hit reads as all ones in this unsigned field.
  EXPECT_EQ(s.object->hitVertexIndex, 0xFFFFFFFFu);
  EXPECT_EQ(s.object->hitDataXValue, 0);
}

TEST(PublicData, PathBoundsGrowFromTheFirstPointAndExamplesKeepTheRectangle) {
  Public_Data<ZQPUBLIC_Path> p;
  auto *source = static_cast<HK_Path_Source *>(p.graphic->get_KOT_source_part());
  p.object->emptyData();
  // The first point alone sets the bounds. Growing them from the origin instead would leave a
  // minimum x of 0, not 4.
  p.object->moveToXValueYValue(4, 5);
  KOT_Rectangle b = source->get_HK_path_frame();
  EXPECT_EQ(b.minimum.x, 4);
  EXPECT_EQ(b.maximum.y, 5);
  p.object->lineToXValueYValue(-1, 9);
  p.object->closePath();
  b = source->get_HK_path_frame();
  EXPECT_EQ(b.minimum.x, -1);
  EXPECT_EQ(b.maximum.x, 4);
  EXPECT_EQ(b.maximum.y, 9);
  EXPECT_EQ(p.graphic->bounds_part->bounds.reference.minimum.x, -1);
  // Move, line and close are three codes, but closing adds no coordinates, so two points make four
  // values.
  EXPECT_EQ(source->get_HK_path_codes()->length, 3u);
  EXPECT_EQ(source->get_HK_path_values()->length, 4u);
  p.graphic->bounds_part->bounds.reference = KOT_Rectangle{{0, 0}, {10, 10}};
  // Type 2 leaves the path as it was, still with three codes.
  p.object->applyExampleType(2);
  EXPECT_EQ(source->get_HK_path_codes()->length, 3u);
  p.object->applyExampleType(0);
  // An octagon inside the 10 by 10 rectangle, with 3 units cut from each end of a side. Its ninth
  // point repeats the first, (3, 0), so the outline ends where it began: 9 points, 18 values, 9
  // codes.
  const double expected[] = {3, 0, 7, 0, 10, 3, 10, 7, 7, 10, 3, 10, 0, 7, 0, 3, 3, 0};
  ASSERT_EQ(source->get_HK_path_values()->length, 18u);
  for (uint32_t i = 0; i < 18; ++i) EXPECT_NEAR(source->get_HK_path_values()->elements[i], expected[i], 1e-12) << i;
  ASSERT_EQ(source->get_HK_path_codes()->length, 9u);
  EXPECT_EQ(source->get_HK_path_codes()->elements[0], 1u);
  for (uint32_t i = 1; i < 9; ++i) EXPECT_EQ(source->get_HK_path_codes()->elements[i], 2u);
}

TEST(PublicData, WithoutAGraphicTheAppendsAskNothing) {
  Console_Reports reports;
  // KOF_init() attaches no graphic, unlike the init with a master in Public_Data, so an append has
  // nowhere to write and must return without a report.
  ZQ_Ref<ZQPUBLIC_PointMap> map(static_cast<ZQPUBLIC_PointMap *>((new ZQPUBLIC_PointMap)->KOF_init()));
  map->appendAmplitudeAngle(1, 2);
  ZQ_Ref<ZQPUBLIC_CubicBezier> curve(static_cast<ZQPUBLIC_CubicBezier *>((new ZQPUBLIC_CubicBezier)->KOF_init()));
  curve->appendXValueYValue(1, 2);
  EXPECT_EQ(reports.count(), 0u);
  EXPECT_EQ(KOF_text(curve->hitTitle), "Cubic Bezier");
}

// The public cubic curve writes into the engine curve's nodes: emptying
// keeps the storage, an append is one segment of three equal points.
TEST(PublicData, CubicBezierEmptiedThenAppendedHoldsSegmentsOfEqualPoints) {
  Public_Data<ZQPUBLIC_CubicBezier> b;
  auto *source = dynamic_cast<HK_Cubic_Bezier_Source *>(b.graphic->get_KOT_source_part());
  ASSERT_NE(source, nullptr);
  KOG_Bezier_Segment_Array *nodes = source->get_HK_curve_segments();
  ASSERT_NE(nodes, nullptr);
  b.object->emptyData();
  EXPECT_EQ(nodes->get_KOF_length(), 0u);
  b.object->appendXValueYValue(2, 3);
  b.object->appendXValueYValue(4, 5);
  // Two appends must give two segments; the second is the one inspected, which shows that it was
  // added after the first and did not overwrite it.
  ASSERT_EQ(nodes->get_KOF_length(), 2u);
  for (const KOG_Point &p : {nodes->elements[1].first, nodes->elements[1].second, nodes->elements[1].third}) {
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 5);
  }
}

}  // namespace public_data_test
