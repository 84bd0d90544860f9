// The marker painter over a stand-in polygon kind: squares placed on whole
// device pixels, the styles' colours, handles by flag and the frame.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One log for the whole process: a polygon source appends each frame it is given, so the order of
// entries is the order in which squares were placed. It outlives a test, so a scene or a test step
// has to clear it before it counts entries.
std::vector<KOT_Rectangle> &frames_set() {
  static std::vector<KOT_Rectangle> frames;
  return frames;
}

// A polygon source holding its points; a frame puts them on its corners.
class ZQT_Polygon_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(ZQT_Polygon_Source)
 public:
  KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init_with_capacity(4);
  ZQ_Root *get_HK_points() { return points; }
  // The base class is not called. The points are rewritten here, and a draw part shows the new
  // corners only after its next HK_pull_source_data.
  void HK_set_frame(KOT_Rectangle frame) override {
    frames_set().push_back(frame);
    points->KOG_set_to_box_corners(KOG_Rect{{frame.minimum.x, frame.minimum.y}, {frame.maximum.x, frame.maximum.y}});
  }

 protected:
  // Gives back the reference that the field's initialiser took with new.
  ~ZQT_Polygon_Source() override { points->KOF_release(); }
};
// Enters the getter under its name in the class record, so it can be found by that string without
// knowing the C++ type.
const ZQ_Method_Entry k_polygon_source_methods[] = {
    ZQ_METHOD("get_HK_points", &ZQT_Polygon_Source::get_HK_points),
};
ZQ_DEFINE_CLASS(ZQT_Polygon_Source, HK_Graphic_Source, k_polygon_source_methods, {})

// Its draw part: the points as float view points.
class ZQT_Polygon_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(ZQT_Polygon_Draw)
 public:
  KOG_Float_Point_Array *view_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(4);
  ZQ_Root *get_HK_view_points() { return view_points; }
  // Copies the source's points, narrowed from double to float. The count goes back to 0 first, so
  // a second pull replaces the four points and does not grow to eight. The casts are unchecked:
  // the master must have a ZQT_Polygon_Source as its source part.
  void HK_pull_source_data() override {
    auto *s = static_cast<ZQT_Polygon_Source *>(static_cast<KOT_Graphic_Master *>(master)->source_part);
    view_points->count = 0;
    for (uint32_t i = 0; i < s->points->count; ++i)
      KOG_float_point_array_append(view_points, KOG_Float_Point{float(s->points->elements[i].x),
                                                                 float(s->points->elements[i].y)});
  }

 protected:
  ~ZQT_Polygon_Draw() override { view_points->KOF_release(); }
};
const ZQ_Method_Entry k_polygon_draw_methods[] = {
    ZQ_METHOD("get_HK_view_points", &ZQT_Polygon_Draw::get_HK_view_points),
};
ZQ_DEFINE_CLASS(ZQT_Polygon_Draw, HK_Graphic_Draw, k_polygon_draw_methods, {})

class ZQT_Polygon : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(ZQT_Polygon)
 public:
  // Built once, on the first call, and kept for the process. That first call also leaves the run
  // mode at 1.
  static HK_Class_Information *HK_class_information() {
    static HK_Class_Information *information = [] {
      // The position of an entry decides which part it names, so unused places stay as null
      // entries. The number is the length of the name without its terminator: "ZQT_Polygon" has 11
      // characters.
      static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
          {"ZQT_Polygon", 11}, {"ZQT_Polygon_Source", 18}, {"ZQT_Polygon_Draw", 16}, {nullptr, 0},
          {nullptr, 0},        {nullptr, 0},               {nullptr, 0},             {"HK_Graphic_Edit", 15},
          {nullptr, 0},        {nullptr, 0},               {nullptr, 0}};
      KOT_set_run_mode(1);
      return HK_new_engine_class_information(table);
    }();
    return information;
  }
};
const ZQ_Method_Entry k_polygon_class_methods[] = {
    ZQ_METHOD("HK_class_information", &ZQT_Polygon::HK_class_information),
};
ZQ_DEFINE_CLASS(ZQT_Polygon, HK_Graphic_Master, {}, k_polygon_class_methods)

struct Painter_Scene {
  ZQ_Ref<HK_Recording_Context> c{(new HK_Recording_Context)->KOF_init()};
  Painter_Scene() {
    HK_Marker_Painter::HK_set_marker_kind(ZQT_Polygon::KOF_class_record());
    frames_set().clear();
  }
  ~Painter_Scene() { HK_Marker_Painter::HK_set_marker_kind(nullptr); }
  // The caller owns the result, and the tests put it straight into a ZQ_Ref. It is bound to the
  // scene's context but to no graphic.
  HK_Marker_Painter *painter(uint32_t style) {
    auto *p = (new HK_Marker_Painter)->HK_init_with_marker_style(style);
    p->HK_bind_to_context(nullptr, c.get());
    return p;
  }
  std::string calls() const { return KOF_text(c->get_HK_recorded_calls()); }
};

// Moves on by one character after a hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
size_t occurrences(const std::string &text, const char *word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

void expect_frame(const KOT_Rectangle &r, double x0, double y0, double x1, double y1) {
  EXPECT_DOUBLE_EQ(r.minimum.x, x0);
  EXPECT_DOUBLE_EQ(r.minimum.y, y0);
  EXPECT_DOUBLE_EQ(r.maximum.x, x1);
  EXPECT_DOUBLE_EQ(r.maximum.y, y1);
}

}  // namespace

TEST(MarkerPainter, SquaresSitOnWholeDevicePixels) {
  Painter_Scene s;
  ZQ_Ref<HK_Marker_Painter> p(s.painter(0));
  ASSERT_NE(p->marker, nullptr);
  EXPECT_EQ(p->marker->edit_part->is_locked, 1);
  EXPECT_EQ(p->marker->edit_part->size_state, uint32_t(KOT_SIZE_STATE_FIXED));
  KOG_Point_Array *corners = static_cast<ZQT_Polygon_Source *>(p->marker->source_part)->points;
  ASSERT_EQ(corners->count, 4u);
  // Before any drawing the marker is a square of 7 units, from 0.5 to 7.5.
  EXPECT_EQ(corners->elements[0].x, 0.5);
  EXPECT_EQ(corners->elements[2].y, 7.5);
  p->HK_draw_marker_at_device_point(KOG_Float_Point{10.4f, 20.6f});
  ASSERT_FALSE(frames_set().empty());
  // The point is rounded to whole pixels and the square reaches 3.5 to either side: 10.4 becomes
  // 10 and gives 6.5 to 13.5, 20.6 becomes 21 and gives 17.5 to 24.5.
  expect_frame(frames_set().back(), 6.5, 17.5, 13.5, 24.5);
  EXPECT_NE(s.calls().find("add_polyline 4"), std::string::npos) << s.calls();
  EXPECT_EQ(occurrences(s.calls(), "fill_path"), 1u);
  // Bound to no graphic: no mapping, so entering device space does nothing.
  s.c->HK_clear_recorded_calls();
  p->HK_enter_device_space();
  p->HK_leave_device_space();
  EXPECT_EQ(s.calls(), "");
}

TEST(MarkerPainter, StylesGiveTheirColoursAndPaints) {
  Painter_Scene s;
  struct Case {
    uint32_t style;
    const char *color;
    const char *paint;
  } cases[] = {{9, "set_fill_color 0 0 0 0 1", "fill_path"},
               {3, "set_stroke_color 0 1 0 0 0.5", "stroke_path"},
               {4, "set_stroke_color 0 1 0 0 0.5", "stroke_path"},
               {2, "set_stroke_color 0 0 0 1 0.5", "stroke_path"},
               {5, "set_stroke_color 0 0 0 1 0.5", "stroke_path"},
               {7, "set_fill_color 0 0 0 1 0.25", "fill_path"}};
  for (const Case &k : cases) {
    ZQ_Ref<HK_Marker_Painter> p(s.painter(k.style));
    // Drops whatever making and binding the painter recorded, so the counts below cover the one
    // marker.
    s.c->HK_clear_recorded_calls();
    p->HK_draw_marker_at_device_point(KOG_Float_Point{5, 5});
    const std::string calls = s.calls();
    EXPECT_NE(calls.find(k.color), std::string::npos) << k.style << "\n" << calls;
    // The two counts add up to one, so together with the next check the expected paint is there
    // and the other kind is not.
    EXPECT_EQ(occurrences(calls, "fill_path") + occurrences(calls, "stroke_path"), 1u) << k.style;
    EXPECT_NE(calls.find(k.paint), std::string::npos) << k.style;
  }
}

TEST(MarkerPainter, HandlesByFlagAndTheFrame) {
  Painter_Scene s;
  ZQ_Ref<HK_Marker_Painter> p(s.painter(0));
  ZQ_Ref<KOT_Graphic_Master> g(ZQT_Polygon::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  // Written straight into the bounds, not through HK_set_frame, so it adds nothing to the frame
  // log.
  g->bounds_part->bounds.frame = KOT_Rectangle{{0, 0}, {20, 10}};
  struct Case {
    // 0x1E0 sets bits 5 to 8, the four corners; 0x1E sets bits 1 to 4, the middles of the edges.
    // The centres are listed in drawing order, which the test checks as well: for the 20 by 10
    // frame the first edge handle is at (0, 5).
    uint32_t flags;
    std::vector<std::pair<double, double>> centres;
  } cases[] = {{0x1E0, {{0, 0}, {0, 10}, {20, 10}, {20, 0}}}, {0x1E, {{0, 5}, {10, 10}, {20, 5}, {10, 0}}}};
  for (const Case &k : cases) {
    g->edit_part->handle_mask = k.flags;
    frames_set().clear();
    p->HK_draw_handles_of(g.get());
    ASSERT_EQ(frames_set().size(), 4u) << k.flags;
    for (size_t i = 0; i < 4; ++i)
      expect_frame(frames_set()[i], k.centres[i].first - 3.5, k.centres[i].second - 3.5, k.centres[i].first + 3.5,
                   k.centres[i].second + 3.5);
  }
  // The frame is rounded to whole pixels.
  g->bounds_part->bounds.frame = KOT_Rectangle{{0.3, 0.3}, {9.6, 4.4}};
  frames_set().clear();
  p->HK_draw_frame_of(g.get());
  ASSERT_EQ(frames_set().size(), 1u);
  // Each edge is rounded by itself: 0.3 goes to 0, 9.6 to 10 and 4.4 to 4. The width of 9.3 thus
  // becomes 10, not 9.
  expect_frame(frames_set()[0], 0, 0, 10, 4);
}
