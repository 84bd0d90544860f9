// The line kind: its direction through frames and transforms, its archive,
// its drawing with the stroke attributes and its hit test by painting.
#include "engine/kinds/hk_line.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace line_kind_test {

struct Line_Scene {
  // Declared before the graphic, so it is released after it; the graphic's draw part is pointed at
  // this mapping in the constructor.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  Line_Scene() {
    // Data and view rectangles are equal, so one page unit is one view unit and the tests can use
    // the same numbers on both sides. The maps are updated after both rectangles are set because
    // they depend on both.
    mapping->HK_set_data_rect({{0, 0}, {200, 200}});
    mapping->HK_set_view_rect({{0, 0}, {200, 200}});
    mapping->HK_update_maps();
    KOT_set_run_mode(1);
    g.reset(HK_Line::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    draw()->coordinate_mapping = mapping.get();
    g->edit_part->does_draw_through_edit_part = 0;
  }
  // This cast and the next are unchecked. They hold because the graphic is made from HK_Line's own
  // class information.
  HK_Line_Source *source() const { return static_cast<HK_Line_Source *>(g->source_part); }
  HK_Line_Draw *draw() const { return static_cast<HK_Line_Draw *>(g->draw_part); }
  KOT_Rectangle reference() const { return g->bounds_part->bounds.reference; }
  // The frame goes to the source part first and is then pulled into the draw part; without the
  // pull, drawing would not follow the new frame. The corners are passed on unsorted.
  void place(double x0, double y0, double x1, double y1) {
    source()->HK_set_frame(KOT_Rectangle{{x0, y0}, {x1, y1}});
    draw()->HK_pull_source_data();
  }
};

}  // namespace line_kind_test

using namespace line_kind_test;

TEST(LineKind, TheDirectionFollowsMirrorsAndRotations) {
  struct Case {
    const char *name;
    // The first four numbers are read row by row: x' = a*x + b*y + tx and y' = c*x + d*y + ty. For
    // "quarter", (10, 20) goes to (-20 + 60, 10 + 20) = (40, 30) and (30, 60) goes to (0, 50). The
    // line now runs up to the left, so it falls, inside the box from (0, 30) to (40, 50).
    KOT_Transform map;
    uint8_t rising;
    KOT_Rectangle rect;
  } cases[] = {
      // Mirrored about x = 20: falls, same rectangle.
      {"mirror", {-1, 0, 0, 1, 40, 0}, 0, {{10, 20}, {30, 60}}},
      // 90 degrees about the centre (20, 40): falls, the box turns.
      {"quarter", {0, -1, 1, 0, 60, 20}, 0, {{0, 30}, {40, 50}}},
      {"half", {-1, 0, 0, -1, 40, 80}, 1, {{10, 20}, {30, 60}}},
      {"shift", {1, 0, 0, 1, 5, 5}, 1, {{15, 25}, {35, 65}}},
  };
  for (const Case &k : cases) {
    // A new scene for each case, since a mapping changes both frame and direction and would carry
    // over into the next one.
    Line_Scene s;
    EXPECT_EQ(s.source()->get_HK_line_rising(), 1) << k.name;  // a new line rises
    s.place(10, 20, 30, 60);
    s.source()->KOT_compute_linear_mapping(k.map);
    EXPECT_EQ(s.source()->get_HK_line_rising(), k.rising) << k.name;
    const KOT_Rectangle r = s.reference();
    EXPECT_DOUBLE_EQ(r.minimum.x, k.rect.minimum.x) << k.name;
    EXPECT_DOUBLE_EQ(r.minimum.y, k.rect.minimum.y) << k.name;
    EXPECT_DOUBLE_EQ(r.maximum.x, k.rect.maximum.x) << k.name;
    EXPECT_DOUBLE_EQ(r.maximum.y, k.rect.maximum.y) << k.name;
  }
  // A frame is stored as given; reversing the path only reports.
  Line_Scene s;
  s.place(30, 0, 10, 5);
  // The minimum x of 30 is larger than the maximum of 10 and stays so; code that reads a line's
  // frame cannot count on ordered corners.
  EXPECT_DOUBLE_EQ(s.reference().minimum.x, 30);
  Console_Reports reports;
  s.source()->KOT_reverse_path_direction();
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(s.source()->get_HK_line_rising(), 1);
}

// A resize drag that flips the frame along one axis turns the slope over;
// flipping both axes (a half turn) keeps it.
TEST(LineKind, AFlipAlongOneAxisTurnsTheSlopeOver) {
  struct Case {
    // Each line starts out rising, so the expected value is 1 with one change for each flipped
    // axis: {1, 0} gives 0, and {1, 1} gives 1 again.
    uint8_t x_flipped, y_flipped, rising;
  } cases[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0, 0, 1}};
  for (const Case &k : cases) {
    Line_Scene s;
    s.place(10, 20, 30, 60);
    static_cast<HK_Graphic_Edit *>(s.g->edit_part)->HK_did_flip_vertically(k.x_flipped, k.y_flipped);
    EXPECT_EQ(s.source()->get_HK_line_rising(), k.rising) << int(k.x_flipped) << int(k.y_flipped);
  }
}

TEST(LineKind, ArchiveWritesTheFrameAndOnlyAFallingDirection) {
  for (uint8_t rising : {1, 0}) {
    Line_Scene s;
    s.place(1, 2, 3, 4);
    s.source()->set_HK_line_rising(rising);
    KOT_Encoding_Options_Record o = {};
    o.does_decode_class = 1;
    o.security_type = 2;
    ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.g.get(), o)));
    w->KOT_encode_root_object(s.source());
    const std::string text = KOF_text(w->get_KOT_encoding());
    EXPECT_NE(text.find("frame"), std::string::npos) << text;
    // Rising is the default and is left out of the archive, so the key's presence alone marks a
    // falling line.
    EXPECT_EQ(text.find("rising") != std::string::npos, rising == 0) << text;
    // The reading scene starts with a new, rising line. In the falling case the decoder must
    // therefore change the value, and in the rising case it must leave it alone.
    Line_Scene t;
    ZQ_Ref<KOT_Dictionary_Coder> r(static_cast<KOT_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, t.g.get(), o)));
    r->KOT_decode_root_object_from_string(t.source(), w->get_KOT_encoding());
    EXPECT_EQ(t.source()->get_HK_line_rising(), rising);
    EXPECT_DOUBLE_EQ(t.reference().maximum.y, 4);
  }
}

TEST(LineKind, DrawsItsDiagonalAndIsHitOnlyNearIt) {
  Line_Scene s;
  s.place(10, 10, 90, 50);
  s.source()->set_HK_line_rising(0);
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  c->culling = 0;
  s.draw()->HK_draw_in_context(c.get());
  const std::string calls = KOF_text(c->get_HK_recorded_calls());
  // A falling line joins the upper left corner of the frame to the lower right one: (10, 50) to
  // (90, 10). A rising one would start at (10, 10).
  EXPECT_NE(calls.find("move_to 10 50\nline_to 90 10\nstroke"), std::string::npos) << calls;
  // Culled against bounds it does not meet: nothing drawn, nothing reported.
  {
    Console_Reports reports;
    ZQ_Ref<HK_Recording_Context> far((new HK_Recording_Context)->KOF_init());
    far->culling = 1;
    far->bounds = {{150, 150}, {190, 190}};
    s.draw()->HK_draw_in_context(far.get());
    EXPECT_EQ(KOF_text(far->get_HK_recorded_calls()), "");
    // These bounds overlap the frame from (10, 10) to (20, 20), but the falling line is still at y
    // = 45 when x is 20. It is drawn all the same, so culling goes by the frame and not by the
    // stroke.
    far->bounds = {{0, 0}, {20, 20}};
    s.draw()->HK_draw_in_context(far.get());
    EXPECT_NE(KOF_text(far->get_HK_recorded_calls()).find("line_to"), std::string::npos);
    EXPECT_EQ(reports.count(), 0u);
  }
  // The hit test paints the falling diagonal into the 11 x 11 context
  // (the tested pixel's centre lies half a unit below the point).
  s.draw()->attributes->line_width = 2;
  // Set to 1 beforehand so that the check after the loop can tell a restored value from one that
  // was merely cleared.
  s.g->edit_part->is_tracking = 1;
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  // The line follows y = 50 - (x - 10) / 2. At x = 50.5 that is 29.75, close to the tested point,
  // while at x = 50 it is 30, far from 45. The point (10, 10) is a corner of the frame that only a
  // rising line would touch, so it must miss.
  struct Case {
    double x, y;
    uint8_t hit;
  } cases[] = {{50.5, 30.5, 1}, {30.5, 40.5, 1}, {50, 45, 0}, {10, 10, 0}, {95, 60, 0}};
  for (const Case &k : cases) {
    // One context serves all the cases and has to be aimed at the new point before each test.
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    EXPECT_EQ(static_cast<HK_Line_Edit *>(s.g->edit_part)->KOT_hit_test(h.get()), k.hit) << k.x << "," << k.y;
    // The flag follows each result, so it must also go back to 0 on a miss that comes after a hit.
    EXPECT_EQ(s.g->edit_part->hit_flag_two, k.hit);
  }
  EXPECT_EQ(s.g->edit_part->is_tracking, 1);  // restored after painting
  // A line that does not draw is never hit.
  s.draw()->does_draw = 0;
  // The point (50, 30) lies exactly on the line, so only does_draw can cause the miss.
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{50, 30});
  EXPECT_EQ(static_cast<HK_Line_Edit *>(s.g->edit_part)->KOT_hit_test(h.get()), 0);
}

TEST(LineKind, TheInspectorIsNamedOnlyInRunModeTwo) {
  Quiet_Log quiet;
  Console_Reports reports;
  for (uint32_t mode : {1u, 2u}) {
    // The mode is passed in directly, so both descriptions can be made in one process whatever run
    // mode is set there.
    ZQ_Ref<HK_Kind_Descriptor> d(HK_describe_kind("HK_Line_Edit", 1, mode));
    ASSERT_NE(d.get(), nullptr);
    // The list has a first entry in either mode; in mode 1 that entry is an empty string, not a
    // missing one.
    EXPECT_EQ(KOF_text(d->get_HK_editor_class_names()->elements[0]), mode == 2 ? "HKE_Line_Editor" : "") << mode;
  }
  EXPECT_NE(HK_Line_Edit::HK_kind_descriptor(), nullptr);
}
