// The polygon kind: statuses and bounds of its points, frames, transforms
// and reversal, its archive, its painting (broken at missing points) in the
// cairo context and its hit test in the 11 x 11 context.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace polygon_kind_test {

// Drives a polygon graphic from its source points to its drawing, archive and hit test, within a
// 40 x 40 page. A Polygon_Scene holds the graphic and its mapping; its set() stores points,
// updates the source geometry and then refreshes the draw part, in that order. The tests then look
// at the source's status and bounds, at the text of recorded calls, at pixels of a cairo surface
// or at hit results. A NaN coordinate stands for a missing point.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The data and view rectangles are equal, so one data unit is one view unit. The draw part is
// given a bare pointer to the mapping; g is declared after mapping and is therefore released
// first, while the scene still holds its reference to the mapping.
struct Polygon_Scene {
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  Polygon_Scene() {
    mapping->HK_set_data_rect({{0, 0}, {40, 40}});
    mapping->HK_set_view_rect({{0, 0}, {40, 40}});
    mapping->HK_update_maps();
    KOT_set_run_mode(1);
    // The graphic must exist before the next lines, since draw() and edit_part are reached through
    // g, which is null until here.
    g.reset(HK_Polygon::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    draw()->coordinate_mapping = mapping.get();
    g->edit_part->does_draw_through_edit_part = 0;
  }
  HK_Polygon_Source *source() const { return static_cast<HK_Polygon_Source *>(g->source_part); }
  HK_Polygon_Draw *draw() const { return static_cast<HK_Polygon_Draw *>(g->draw_part); }
  // Replaces all points and brings the parts up to date. The draw part comes last so that it takes
  // the geometry computed from the new points, not from the previous ones. An empty vector is
  // allowed and leaves a count of 0.
  void set(std::vector<KOG_Point> points) {
    source()->get_HK_points()->KOG_set_points_count(points.data(), static_cast<uint32_t>(points.size()));
    source()->HK_update_geometry();
    draw()->HK_pull_source_data();
  }
  // Returns a copy, which stays valid after the next set() but does not follow it; fetch it again
  // after a frame, transform or reversal.
  std::vector<KOG_Point> points() const {
    KOG_Point_Array *a = source()->get_HK_points();
    return std::vector<KOG_Point>(a->elements, a->elements + a->count);
  }
};

// Uses a new context for each call, so the text holds the calls of one drawing only, and an empty
// string means that nothing was drawn.
std::string recorded(Polygon_Scene &s) {
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  c->culling = 0;
  s.draw()->HK_draw_in_context(c.get());
  return KOF_text(c->get_HK_recorded_calls());
}

// The polygon painted red into a 40 x 40 pixel surface, y growing upwards.
ZQP_Bitmap painted(Polygon_Scene &s) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(40, 40);
  {
    // The inner scope releases the context before the surface is read and destroyed.
    ZQ_Ref<HK_CG_Drawing_Context> image(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, 40, 40));
    cairo_matrix_t flip;
    // Maps y to 40 - y and leaves x alone: the point (12, 5) lands at (12, 35) from the top.
    // alpha_at turns its row round in the same way, with 39 - y.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, 40);
    cairo_set_matrix(image->get_HK_cg_context(), &flip);
    image->HK_reset_graphics_state();
    image->culling = 0;
    s.draw()->HK_draw_in_context(image.get());
    image->HK_flush();
  }
  ZQP_Bitmap bitmap;
  // A failed read is reported without leaving the function, so the surface is still destroyed.
  EXPECT_TRUE(ZQP_pixel_surface_read(surface, &bitmap));
  ZQP_surface_destroy(surface);
  return bitmap;
}

// The alpha of the pixel whose centre is (x + 0.5, y + 0.5), y upwards.
int alpha_at(const ZQP_Bitmap &b, int x, int y) { return b.pixels[((39 - y) * b.width + x) * 4 + 3]; }

}  // namespace polygon_kind_test

using namespace polygon_kind_test;

TEST(PolygonKind, StatusAndBoundsFollowTheFinitePoints) {
  struct Case {
    const char *name;
    std::vector<KOG_Point> points;
    // 1 when all points are finite, 2 when none is, 3 when some are skipped. A point counts as
    // finite only if both coordinates are: {kNaN, 1} is missing in spite of its y.
    uint32_t status;
    // Not compared for status 2, where no finite point gives an extent. In the first case the
    // minimum (1, -1) takes its x from the first point and its y from the second.
    KOT_Rectangle bounds;
  } cases[] = {
      {"finite", {{1, 2}, {5, -1}, {3, 7}}, 1, {{1, -1}, {5, 7}}},
      {"none finite", {{kNaN, 1}, {INFINITY, kNaN}}, 2, {}},
      {"skipped", {{1, 1}, {kNaN, 3}, {4, 9}}, 3, {{1, 1}, {4, 9}}},
  };
  for (const Case &k : cases) {
    // A new scene for each case, because the status is 0 only until the first update.
    Polygon_Scene s;
    EXPECT_EQ(s.source()->get_HK_points_status(), 0u) << k.name;  // before the first update
    s.set(k.points);
    EXPECT_EQ(s.source()->get_HK_points_status(), k.status) << k.name;
    EXPECT_EQ(s.source()->get_HK_warped_points_status(), k.status) << k.name;
    if (k.status == 2) continue;
    const KOT_Rectangle r = s.g->bounds_part->bounds.reference;
    EXPECT_DOUBLE_EQ(r.minimum.x, k.bounds.minimum.x) << k.name;
    EXPECT_DOUBLE_EQ(r.minimum.y, k.bounds.minimum.y) << k.name;
    EXPECT_DOUBLE_EQ(r.maximum.x, k.bounds.maximum.x) << k.name;
    EXPECT_DOUBLE_EQ(r.maximum.y, k.bounds.maximum.y) << k.name;
  }
}

TEST(PolygonKind, FramesTransformsAndReversal) {
  Polygon_Scene s;
  // Points sharing one x keep their x extent (none) and move to the left edge.
  s.set({{3, 0}, {3, 10}});
  // y is stretched from 0..10 to 5..25, so 10 becomes 5 + 10 * 20 / 10 = 25. With an x extent of 0
  // there is nothing to stretch, and both points get x = 20 rather than 30.
  s.source()->HK_set_frame(KOT_Rectangle{{20, 5}, {30, 25}});
  std::vector<KOG_Point> p = s.points();
  EXPECT_DOUBLE_EQ(p[0].x, 20);
  EXPECT_DOUBLE_EQ(p[1].x, 20);
  EXPECT_DOUBLE_EQ(p[0].y, 5);
  EXPECT_DOUBLE_EQ(p[1].y, 25);
  EXPECT_DOUBLE_EQ(s.g->bounds_part->bounds.reference.maximum.y, 25);
  // A transform applies to every point and the bounds follow.
  s.set({{0, 0}, {10, 5}});
  // Here x becomes 2x + 1 and y becomes y - 1: (10, 5) goes to (21, 4), and (0, 0) to x = 1, the
  // new left bound.
  s.source()->KOT_compute_linear_mapping(KOT_Transform{2, 0, 0, 1, 1, -1});
  p = s.points();
  EXPECT_DOUBLE_EQ(p[1].x, 21);
  EXPECT_DOUBLE_EQ(p[1].y, 4);
  EXPECT_DOUBLE_EQ(s.source()->get_HK_data_bounds().minimum.x, 1);
  // Reversal of four, two and no points.
  s.set({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  s.source()->KOT_reverse_path_direction();
  p = s.points();
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(p[i].x, 4 - i);
  s.set({{1, 5}, {2, 6}});
  s.source()->KOT_reverse_path_direction();
  EXPECT_DOUBLE_EQ(s.points()[0].y, 6);
  s.set({});
  s.source()->KOT_reverse_path_direction();
  EXPECT_TRUE(s.points().empty());
}

TEST(PolygonKind, ArchiveKeepsThePoints) {
  Polygon_Scene s;
  s.set({{1, 2}, {3.5, -4}, {kNaN, 7}});
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.g.get(), o)));
  w->KOT_encode_root_object(s.source());
  // A second scene with no points set, so whatever it holds after decoding came from the archive.
  Polygon_Scene t;
  ZQ_Ref<KOT_Dictionary_Coder> r(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, t.g.get(), o)));
  r->KOT_decode_root_object_from_string(t.source(), w->get_KOT_encoding());
  const std::vector<KOG_Point> p = t.points();
  // Stops the test on a wrong count, since p[1] and p[2] are read below; the message shows the
  // archive text.
  ASSERT_EQ(p.size(), 3u) << KOF_text(w->get_KOT_encoding());
  EXPECT_DOUBLE_EQ(p[1].x, 3.5);
  EXPECT_DOUBLE_EQ(p[1].y, -4);
  // NaN is unequal to itself, so a comparison by value could not show that the missing point was
  // kept.
  EXPECT_TRUE(std::isnan(p[2].x));
}

TEST(PolygonKind, DrawsOnlyWithTwoFinitePointsAndClosesTheStrokeByTheFlag) {
  Polygon_Scene s;
  // No finite point here and a single one below: neither makes a line, and nothing at all is
  // recorded.
  s.set({{kNaN, kNaN}, {kNaN, 1}});
  EXPECT_EQ(recorded(s), "");
  s.set({{5, 5}});
  EXPECT_EQ(recorded(s), "");
  s.set({{5, 5}, {30, 5}, {30, 30}});
  HK_Graphic_Attributes *a = s.draw()->attributes;
  a->fill_mode = HK_FILL_NONE;
  a->stroke_mode = 2;
  for (uint8_t closed : {0, 1}) {
    // Set on the attributes without another set(); the next drawing reads the flag as it then
    // stands.
    a->is_closed = closed;
    const std::string calls = recorded(s);
    // The line break ends the count, so that 30 or more points could not match as 3.
    EXPECT_NE(calls.find("add_polyline 3\n"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("close_path") != std::string::npos, closed == 1) << calls;
    EXPECT_NE(calls.find("stroke_path"), std::string::npos) << calls;
  }
  // An open polyline is still filled as a closed region: the even-odd
  // fill and the stroke in one operation.
  a->is_closed = 0;
  a->fill_mode = HK_FILL_EVEN_ODD;
  const std::string calls = recorded(s);
  EXPECT_NE(calls.find("eo_fill_and_stroke_path"), std::string::npos) << calls;
}

TEST(PolygonKind, FillBreaksAtAMissingPoint) {
  Polygon_Scene s;
  HK_Graphic_Attributes *a = s.draw()->attributes;
  a->fill_mode = HK_FILL_WINDING;
  a->stroke_mode = 0;
  HK_set_color_record(a->fill_color, KOT_Color_Record{KOT_COLOR_MODEL_RGB, 1, 0, 0, 1, 0, 0, -1});
  // Two triangles with a missing point between them: joined, the outline
  // would also cover the band between x = 15 and x = 25.
  s.set({{2, 2}, {15, 2}, {15, 38}, {kNaN, kNaN}, {25, 38}, {38, 38}, {38, 2}});
  // Makes sure the NaN point was counted as missing before the pixels are judged.
  ASSERT_EQ(s.source()->get_HK_points_status(), 3u);
  ZQP_Bitmap b = painted(s);
  // At x = 12.5 the first triangle reaches from y = 2 up to about 31, so this pixel lies well
  // inside it. At x = 30.5 the second one covers about 23 to 38, which holds the next pixel.
  EXPECT_GT(alpha_at(b, 12, 5), 200);
  EXPECT_GT(alpha_at(b, 30, 35), 200);
  EXPECT_EQ(alpha_at(b, 20, 20), 0);
  // Without the missing point the same fill joins them.
  s.set({{2, 2}, {15, 2}, {15, 38}, {25, 38}, {38, 38}, {38, 2}});
  b = painted(s);
  // The same pixel that was empty above: the single outline now spans y = 2 to 38 at x = 20.5.
  EXPECT_GT(alpha_at(b, 20, 20), 200);
}

TEST(PolygonKind, HitOnlyWhereItPaints) {
  Polygon_Scene s;
  HK_Graphic_Attributes *a = s.draw()->attributes;
  a->fill_mode = HK_FILL_WINDING;
  s.set({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
  auto *edit = static_cast<HK_Polygon_Edit *>(s.g->edit_part);
  // One context serves all the points; HK_begin_hit_test_in_at has to come before each test to
  // place it at the new point.
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  struct Case {
    double x, y;
    uint8_t hit;
  } cases[] = {{20, 20, 1}, {11, 29, 1}, {35, 20, 0}, {2, 2, 0}};
  for (const Case &k : cases) {
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    EXPECT_EQ(edit->KOT_hit_test(h.get()), k.hit) << k.x << "," << k.y;
  }
  // With no finite point even (20, 20), a hit on the square above, hits nothing.
  s.set({{kNaN, 10}, {kNaN, 30}});
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{20, 20});
  EXPECT_EQ(edit->KOT_hit_test(h.get()), 0);
}

TEST(PolygonKind, TheCreationToolMakesAClosedOctagon) {
  // The scene's own graphic is not examined here; its constructor sets the run mode before the
  // tool makes a graphic.
  Polygon_Scene s;
  ZQ_Ref<KOT_Graphic_Master> g(static_cast<KOT_Graphic_Master *>(HK_Polygon_Edit::HK_new_graphic_of_kind_variant_parent(
      HK_Polygon::KOF_class_record(), 0, nullptr)));
  ASSERT_NE(g.get(), nullptr);
  auto *source = static_cast<HK_Polygon_Source *>(g->source_part);
  // Nine points give the eight segments of the octagon along the polyline itself; the closing flag
  // is checked separately below.
  EXPECT_EQ(source->get_HK_points()->count, 9u);
  EXPECT_EQ(source->get_HK_points_status(), 1u);
  EXPECT_DOUBLE_EQ(g->bounds_part->bounds.reference.maximum.x, 100);
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes->is_closed, 1);
  // Its script part is the kind's own, as is the path's.
  ASSERT_NE(g->script_part, nullptr);
  EXPECT_EQ(g->script_part->get_KOF_class(), HK_Polygon_Script_Part::KOF_class_record());
  ZQ_Class *path_script = KOF_class_from_name("HK_Path_Script_Part");
  // The class is looked up by its name, so a failed lookup has to end the test before the pointer
  // is used.
  ASSERT_NE(path_script, nullptr);
  EXPECT_TRUE(path_script->KOF_is_subclass_of_class(HK_Widget_Controller::KOF_class_record()));
}
