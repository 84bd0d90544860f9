// The curve kind: the legs of each orientation, the rounded corner built in
// the shape's box or on the view points, caps that follow their legs
// without piling up rotations, and the line width kept out of the shape
// transform.
#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace curve_kind_test {

// Holds a curve with a mapping whose data and view rectangles are equal, so a point has the same
// numbers in both spaces and the expected values can be read straight from the box passed to
// place().
struct Curve_Scene {
  // Declared before the curve and so destroyed after it: the curve's draw part is given this
  // mapping and must not outlive it.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  Curve_Scene() {
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    // The maps are worked out from both rectangles, so this comes after the two setters.
    mapping->HK_update_maps();
    // Set before the graphic is made, because in this mode it gets the edit part that the last
    // line of the constructor uses.
    KOT_set_run_mode(1);
    g.reset(HK_Curve::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    draw()->coordinate_mapping = mapping.get();
    g->edit_part->does_draw_through_edit_part = 0;
  }
  HK_Curve_Source *source() const { return static_cast<HK_Curve_Source *>(g->source_part); }
  HK_Curve_Draw *draw() const { return static_cast<HK_Curve_Draw *>(g->draw_part); }
  // The fields are written directly and that alone recomputes nothing. Setting the frame and then
  // pulling turns them into the path, so the fields must come first; values() and codes() are
  // meaningful after this call.
  void place(uint32_t orientation, uint32_t mode, double radius, uint8_t normalized, KOT_Rectangle box) {
    source()->orientation_type = orientation;
    source()->path_mode = mode;
    source()->corner_radius = radius;
    source()->corner_radius_is_normalized = normalized;
    source()->HK_set_frame(box);
    draw()->HK_pull_source_data();
  }
  std::vector<float> values() const {
    std::vector<float> v;
    for (uint32_t i = 0; i < draw()->path_values->length; ++i) v.push_back(draw()->path_values->elements[i]);
    return v;
  }
  // A curve without element codes may have no array at all; that reads as an empty list, which the
  // test of the diagonals relies on.
  std::vector<uint32_t> codes() const {
    std::vector<uint32_t> v;
    KOF_Unsigned_Array *c = draw()->element_codes;
    for (uint32_t i = 0; c && i < c->length; ++i) v.push_back(c->elements[i]);
    return v;
  }
  std::string drawn() {
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    c->culling = 0;
    draw()->HK_draw_in_context(c.get());
    return KOF_text(c->get_HK_recorded_calls());
  }
};

}  // namespace curve_kind_test

using namespace curve_kind_test;

TEST(CurveKind, RoundedCornerInTheShapeBox) {
  // Codes 1 and 2 take one point each; 4 and 5 take two points and a radius, so each row has 2 + 2
  // + 5 + 2 = 11 values. For orientation 1 the legs meet at (0, 50): with radius 10 the first
  // stops at (0, 40) and the corner ends at (10, 50). Normalised 0.5 gives 0.5 * 50 / 2 = 12.5, so
  // the leg stops at 37.5. Codes 4 and 5 differ by the side to which the path turns.
  struct Case {
    uint32_t orientation;
    double radius;
    uint8_t normalized;
    std::vector<uint32_t> codes;
    std::vector<float> values;
  } cases[] = {
      {1, 10, 0, {1, 2, 4, 2}, {0, 0, 0, 40, 0, 50, 10, 50, 10, 100, 50}},
      {1, 0.5, 1, {1, 2, 4, 2}, {0, 0, 0, 37.5f, 0, 50, 12.5f, 50, 12.5f, 100, 50}},
      {2, 10, 0, {1, 2, 5, 2}, {0, 0, 90, 0, 100, 0, 100, 10, 10, 100, 50}},
      {3, 10, 0, {1, 2, 5, 2}, {0, 50, 0, 10, 0, 0, 10, 0, 10, 100, 0}},
      {4, 10, 0, {1, 2, 4, 2}, {0, 50, 90, 50, 100, 50, 100, 40, 10, 100, 0}},
  };
  for (const Case &k : cases) {
    // A new scene for each case, so no path or codes of an earlier orientation can be left over.
    Curve_Scene s;
    s.place(k.orientation, HK_CURVE_ROUNDED_SHAPE, k.radius, k.normalized, KOT_Rectangle{{0, 0}, {100, 50}});
    EXPECT_EQ(s.codes(), k.codes) << k.orientation;
    EXPECT_EQ(s.values(), k.values) << k.orientation;
  }
  // On the view points, a normalised radius is a fraction of half the shorter leg.
  Curve_Scene view;
  view.place(1, HK_CURVE_ROUNDED_VIEW, 0.5, 1, KOT_Rectangle{{0, 0}, {100, 50}});
  // Index 8 is the radius: it follows two points of two values each and the corner's two points.
  EXPECT_FLOAT_EQ(view.values()[8], 12.5f);
}

TEST(CurveKind, DiagonalsAreTwoPointLines) {
  // Orientation 5 runs from the box's minimum corner to its maximum one, orientation 6 from
  // minimum x and maximum y to the opposite corner. The radius of 10 passed below must have no
  // effect, as a single line has no corner.
  struct Case {
    uint32_t orientation;
    float x0, y0, x1, y1;
  } cases[] = {{5, 10, 20, 110, 70}, {6, 10, 70, 110, 20}};
  for (const Case &k : cases) {
    Curve_Scene s;
    s.place(k.orientation, HK_CURVE_STRAIGHT, 10, 0, KOT_Rectangle{{10, 20}, {110, 70}});
    // Stops the test if there are not exactly two points, since the raw storage is indexed right
    // after.
    ASSERT_EQ(s.draw()->view_points->get_KOF_length(), 2u);
    const KOG_Float_Point *p = s.draw()->view_points->get_KOG_float_point_storage();
    EXPECT_FLOAT_EQ(p[0].x, k.x0);
    EXPECT_FLOAT_EQ(p[0].y, k.y0);
    EXPECT_FLOAT_EQ(p[1].x, k.x1);
    EXPECT_FLOAT_EQ(p[1].y, k.y1);
    EXPECT_EQ(s.codes(), std::vector<uint32_t>{});
    // The stroke has to be switched on before drawing, or the search for a stroke call would have
    // nothing to find.
    s.draw()->attributes->stroke_mode = 1;
    const std::string calls = s.drawn();
    EXPECT_NE(calls.find("stroke"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("arc"), std::string::npos) << calls;
  }
}

TEST(CurveKind, ShapeTransformDoesNotScaleTheLineWidth) {
  Curve_Scene s;
  s.place(1, HK_CURVE_ROUNDED_SHAPE, 10, 0, KOT_Rectangle{{0, 0}, {100, 50}});
  // Stretch the curve through its shape transform.
  s.source()->geometry_kind = HK_GEOMETRY_AFFINE;
  // The path was built for a box of 100 by 50, so this frame asks for a factor of 3 both ways. The
  // geometry kind is set first, so that this frame is taken up by the transform.
  s.source()->HK_set_frame(KOT_Rectangle{{0, 0}, {300, 150}});
  s.draw()->HK_pull_source_data();
  s.draw()->attributes->stroke_mode = 1;
  // The context is made here and not through drawn(), because its transform is read after the draw
  // and drawn() gives back only the text.
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  c->culling = 0;
  s.draw()->HK_draw_in_context(c.get());
  const std::string calls = KOF_text(c->get_HK_recorded_calls());
  EXPECT_NE(calls.find("stroke"), std::string::npos) << calls;
  // Back to the identity before the stroke: the width stays in view units.
  const KOT_Affine t = c->get_HK_transform();
  EXPECT_NEAR(t.a11, 1, 1e-12);
  EXPECT_NEAR(t.a22, 1, 1e-12);
  EXPECT_NEAR(t.tx, 0, 1e-9);
}

TEST(CurveKind, CapsFollowTheirLegsAndNeverPileUp) {
  Curve_Scene s;
  ZQ_Ref<KOT_Graphic_Master> cap(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  cap->KOF_retain();
  // The cap is attached before place(), whose closing pull works out the cap's angle and position.
  // Attached later, it would need another pull before the checks.
  s.draw()->set_HK_end_cap(cap.get());
  s.place(2, HK_CURVE_STRAIGHT, 0, 0, KOT_Rectangle{{0, 0}, {100, 50}});
  // The last leg runs from (100, 0) up to (100, 50).
  EXPECT_NEAR(s.draw()->end_cap_angle, M_PI / 2, 1e-12);
  EXPECT_DOUBLE_EQ(s.draw()->end_cap_position.x, 100);
  EXPECT_DOUBLE_EQ(s.draw()->end_cap_position.y, 50);
  const KOT_Rectangle first = cap->bounds_part->bounds.reference;
  // Nothing has changed since the last pull, so the cap must come out in the same box. This holds
  // only if a pull sets the cap's turn and place anew instead of adding them to the earlier ones.
  s.draw()->HK_pull_source_data();
  const KOT_Rectangle again = cap->bounds_part->bounds.reference;
  EXPECT_NEAR(again.minimum.x, first.minimum.x, 1e-9);
  EXPECT_NEAR(again.maximum.y, first.maximum.y, 1e-9);
  // The cap is centred on the end point.
  EXPECT_NEAR((again.minimum.x + again.maximum.x) / 2, 100, 1e-9);
  EXPECT_NEAR((again.minimum.y + again.maximum.y) / 2, 50, 1e-9);
  // The curve's graphic rectangle takes in the cap.
  EXPECT_GE(s.g->bounds_part->bounds.graphic.maximum.y, again.maximum.y);
}

TEST(CurveKind, ArchiveKeepsOrientationRadiusAndCaps) {
  Curve_Scene s;
  ZQ_Ref<KOT_Graphic_Master> cap(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  cap->KOF_retain();
  s.draw()->set_HK_start_cap(cap.get());
  // A radius of 0.25 is exact in binary, so it can be compared without loss after the round trip,
  // and it differs from the radii used elsewhere.
  s.place(3, HK_CURVE_ROUNDED_SHAPE, 0.25, 0, KOT_Rectangle{{5, 5}, {50, 40}});
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(s.g.get());
  // The reader gets a copy of the encoded text, so it doesn't depend on the string held by the
  // writing coder.
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  Curve_Scene back;
  // Set to the opposite of what the archive holds. If the value 0 were left out when writing, the
  // 1 would survive the decode and the check below would fail.
  back.source()->corner_radius_is_normalized = 1;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  // The curve's view: the caps decode into it.
  ZQ_Ref<ZQ_Root> widget((new ZQ_Root)->KOF_init());
  // Must be in place before decoding, since the start cap takes its view from the curve it is
  // decoded into.
  back.g->widget = widget.get();
  // Pairs with the release after decoding: the decoder returns the same object that was passed in,
  // and that result counts as a reference to give back.
  back.g->KOF_retain();
  ZQ_Root *decoded = reader->KOT_decode_root_object_from_string(back.g.get(), archive.get());
  ASSERT_EQ(decoded, back.g.get());
  decoded->KOF_release();
  EXPECT_EQ(back.source()->orientation_type, 3u);
  EXPECT_EQ(back.source()->path_mode, 2u);
  EXPECT_DOUBLE_EQ(back.source()->corner_radius, 0.25);
  EXPECT_EQ(back.source()->corner_radius_is_normalized, 0);  // a NO is always written
  ASSERT_NE(back.draw()->start_cap, nullptr);
  EXPECT_EQ(back.draw()->start_cap->widget, widget.get());
  EXPECT_EQ(back.draw()->end_cap, nullptr);
  // The test calls no pull on the decoded curve, so the angle must already be right when decoding
  // ends.
  EXPECT_DOUBLE_EQ(back.draw()->start_cap_angle, s.draw()->start_cap_angle);
}
