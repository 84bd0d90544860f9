// The cubic Bezier kind and its text: bounds and their status, frames on a
// flat spline, reversing, the paint of a spline with a missing node (one
// fill across the gap, two stroked pieces), nothing drawn without two
// finite nodes, the archive of the nodes, the text form read and written,
// and smoothing by the handle rule.
#include "arrays/families/kog_bezier_segment_array.h"
#include "engine/kinds/hk_bezier_data_text.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace cubic_bezier_test {

// Stands for a missing coordinate. NaN is unequal even to itself, so the tests judge nodes that
// hold it by bounds status, drawn calls or std::isfinite, not by comparing values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a curve that is ready to inspect: the nodes go into the source part, the source updates
// its geometry, and then the draw part pulls from it. A test that changes the source afterwards
// reads the nodes and bounds back through the same object.
struct Bezier_Scene {
  ZQ_Ref<HK_Cubic_Bezier> g;
  explicit Bezier_Scene(std::vector<KOG_Bezier_Segment> nodes) {
    // Run mode 0 holds just while the graphic is made; the caller's mode is back before the nodes
    // are loaded.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(0);
    g.reset(static_cast<HK_Cubic_Bezier *>(HK_Cubic_Bezier::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    KOT_set_run_mode(mode);
    // An empty vector passes a count of 0 and a data pointer that may be null, which is how the
    // test of the empty bounds starts.
    source()->get_HK_bezier_nodes()->KOG_set_bezier_segments_count(nodes.data(), uint32_t(nodes.size()));
    // The source must be up to date before the draw part pulls from it, so these two calls can't
    // be swapped.
    source()->HK_update_geometry();
    draw()->HK_pull_source_data();
  }
  HK_Cubic_Bezier_Source *source() const { return static_cast<HK_Cubic_Bezier_Source *>(g->source_part); }
  HK_Cubic_Bezier_Draw *draw() const { return static_cast<HK_Cubic_Bezier_Draw *>(g->draw_part); }
  // Hands out a copy of the node as it is now, so call it again after a change. The index isn't
  // checked here and must be below the node count.
  KOG_Bezier_Segment node(uint32_t i) const { return source()->get_HK_bezier_nodes()->elements[i]; }
  // Records into a new context each time, so the text holds the calls of this one draw and two
  // results can be compared or counted separately.
  std::string drawn() const {
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    c->culling = 0;
    draw()->HK_draw_in_context(c.get());
    return KOF_text(c->get_HK_recorded_calls());
  }
};

// A node whose handles lie on its point.
KOG_Bezier_Segment at(double x, double y) { return {{x, y}, {x, y}, {x, y}}; }

// Counts matches that may overlap, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa". Words that begin with a newline match at the start of a line only, so
// "\nstroke_path" does not count the tail of "fill_and_stroke_path".
size_t count_of(const std::string &text, const std::string &word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

}  // namespace cubic_bezier_test

using namespace cubic_bezier_test;

TEST(CubicBezier, BoundsAndStatusOfTheNodes) {
  // The extremes sit on a handle, not on a point: the two points reach x 3 and y 0 at most and at
  // least, while the last handle at (9, -1) gives maximum x 9 and minimum y -1. Bounds taken from
  // the points alone would fail here.
  Bezier_Scene s({at(0, 0), {{1, 2}, {3, 4}, {9, -1}}});
  EXPECT_EQ(s.source()->get_HK_data_bounds_status(), uint32_t(HK_BEZIER_BOUNDS_FINITE));
  EXPECT_DOUBLE_EQ(s.source()->get_HK_data_bounds().maximum.x, 9);
  EXPECT_DOUBLE_EQ(s.source()->get_HK_data_bounds().minimum.y, -1);
  EXPECT_DOUBLE_EQ(s.g->bounds_part->bounds.reference.maximum.x, 9);
  EXPECT_EQ(s.g->get_KOF_class(), KOF_class_from_name("HK_Cubic_Bezier"));
  // The second list has a node with a finite y of 1 and a NaN x. One bad coordinate is enough to
  // make the node missing, so both lists must end with the empty status and a rectangle of zeros,
  // not of NaN.
  for (auto nodes : {std::vector<KOG_Bezier_Segment>{}, std::vector<KOG_Bezier_Segment>{at(kNaN, kNaN), at(kNaN, 1)}}) {
    Bezier_Scene empty(nodes);
    EXPECT_EQ(empty.source()->get_HK_data_bounds_status(), uint32_t(HK_BEZIER_BOUNDS_EMPTY));
    const KOT_Rectangle r = empty.g->bounds_part->bounds.reference;
    EXPECT_EQ(r.minimum.x, 0);
    EXPECT_EQ(r.maximum.y, 0);
    EXPECT_EQ(empty.drawn(), "");
  }
  // A single node draws nothing.
  Bezier_Scene one({at(1, 1)});
  EXPECT_EQ(one.drawn(), "");
}

TEST(CubicBezier, FrameOfAVerticalSplineMovesXAndScalesY) {
  // Each x is 5, so the data is 0 wide and a width ratio would divide by zero. The handle at y 6
  // is there to show that handles are carried along with their points.
  Bezier_Scene s({at(5, 0), {{5, 2}, {5, 4}, {5, 6}}, at(5, 10)});
  // In y the data runs from 0 to 10 and the frame from 0 to 20, a factor of 2, so the handle at 6
  // lands on 12. In x there is only a shift, from 5 to the frame's left edge at 20; the frame's
  // right edge at 40 is not reached.
  s.source()->HK_set_frame({{20, 0}, {40, 20}});
  EXPECT_DOUBLE_EQ(s.node(0).second.x, 20);
  EXPECT_DOUBLE_EQ(s.node(1).third.x, 20);
  EXPECT_DOUBLE_EQ(s.node(1).third.y, 12);
  EXPECT_DOUBLE_EQ(s.node(2).second.y, 20);
  EXPECT_DOUBLE_EQ(s.g->bounds_part->bounds.reference.maximum.y, 20);
}

// Node i starts with x equal to i, so after the reversal it must read 3 - i. The y values 1, 2 and
// 3 mark the three fields of a node: that first still has 1 and third still has 3 shows that the
// nodes change order while their two handles are not exchanged.
TEST(CubicBezier, ReversingKeepsEachNodesHandles) {
  std::vector<KOG_Bezier_Segment> nodes;
  for (int i = 0; i < 4; ++i) nodes.push_back({{double(i), 1}, {double(i), 2}, {double(i), 3}});
  Bezier_Scene s(nodes);
  s.source()->KOT_reverse_path_direction();
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(s.node(i).first.x, 3.0 - i);
    EXPECT_DOUBLE_EQ(s.node(i).first.y, 1);
    EXPECT_DOUBLE_EQ(s.node(i).third.y, 3);
  }
}

TEST(CubicBezier, AMissingNodeFillsAcrossAndStrokesTwoPieces) {
  // The gap leaves nodes 0 and 1 on one side and 3 and 4 on the other. Each side keeps two finite
  // nodes, the fewest that draw anything, so each can give a stroked piece.
  Bezier_Scene s({at(0, 0), at(10, 0), at(kNaN, kNaN), at(20, 10), at(30, 0)});
  ASSERT_EQ(s.source()->get_HK_data_bounds_status(), uint32_t(HK_BEZIER_BOUNDS_GAPS));
  HK_Graphic_Attributes *a = s.draw()->attributes;
  a->fill_mode = HK_FILL_WINDING;
  a->stroke_mode = 1;
  const std::string calls = s.drawn();
  // The fill's path is one piece across the gap; the stroke's two.
  EXPECT_EQ(count_of(calls, "\nfill_path"), 1u) << calls;
  // In the recorded line the first number tells the fill's path (0) from the stroke's (1), and the
  // second is the number of pieces. The newline at the end of the word keeps a 1 from also
  // matching 10 or 12.
  EXPECT_EQ(count_of(calls, "\nstroke_path"), 1u) << calls;
  EXPECT_EQ(count_of(calls, "add_bezier_nodes_with_gaps 0 1\n"), 1u) << calls;
  EXPECT_EQ(count_of(calls, "add_bezier_nodes_with_gaps 1 2\n"), 1u) << calls;
  // The path of the fill has to be painted before the path of the stroke is added. A text that
  // isn't found gives npos, the largest size_t, and could pass as "later", so these comparisons
  // mean something only together with the counts above.
  EXPECT_LT(calls.find("add_bezier_nodes_with_gaps 0"), calls.find("fill_path"));
  EXPECT_LT(calls.find("fill_path"), calls.find("add_bezier_nodes_with_gaps 1"));
  // Every node finite: one paint fills and strokes.
  Bezier_Scene whole({at(0, 0), at(10, 0), at(20, 10)});
  whole.draw()->attributes->fill_mode = HK_FILL_WINDING;
  whole.draw()->attributes->stroke_mode = 1;
  // The second drawn() runs only when the check fails, as gtest evaluates the streamed message
  // just then.
  EXPECT_EQ(count_of(whole.drawn(), "\nfill_and_stroke_path"), 1u) << whole.drawn();
}

TEST(CubicBezier, TheNodesGoThroughTheArchive) {
  // The first node has six different numbers, so a handle read back into the wrong field would
  // show.
  Bezier_Scene s({{{1, 2}, {3, 4}, {5, 6}}, at(7, 8)});
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(s.g.get());
  // Reading goes through a coder of its own, so the encoded string is all that passes from the
  // writing side to the reading side.
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, coder->get_KOT_encoding()));
  // The cast gives null both for a failed decode and for an object of another kind; the assertion
  // after it stops the test before the pointer is used.
  auto *g = dynamic_cast<HK_Cubic_Bezier *>(back.get());
  ASSERT_NE(g, nullptr);
  KOG_Bezier_Segment_Array *nodes = static_cast<HK_Cubic_Bezier_Source *>(g->source_part)->get_HK_bezier_nodes();
  ASSERT_EQ(nodes->count, 2u);
  EXPECT_DOUBLE_EQ(nodes->elements[0].third.x, 5);
  EXPECT_DOUBLE_EQ(nodes->elements[1].second.y, 8);
}

TEST(BezierDataText, WritesSixNumbersALine) {
  ZQ_Ref<KOG_Bezier_Segment_Array> nodes(static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init()));
  const KOG_Bezier_Segment two[] = {{{0, 0}, {0, 0}, {0, 0}}, {{1.5, -2}, {3, 4}, {5, 6}}};
  nodes->KOG_set_bezier_segments_count(two, 2);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  // A node is written in the order first, second, third, x before y. The newline stands between
  // nodes and not after the last one, and whole numbers have no decimal point.
  HK_Bezier_Data_Text::HK_write_nodes_to_text_mode(nodes.get(), text.get(), 1);
  EXPECT_EQ(KOF_text(text.get()), "0 0 0 0 0 0\n1.5 -2 3 4 5 6");
  nodes->KOG_set_bezier_segments_count(nullptr, 0);
  // The text still holds the two lines of the first write. An empty result shows that writing
  // replaces the text instead of adding to it, even with no nodes.
  HK_Bezier_Data_Text::HK_write_nodes_to_text_mode(nodes.get(), text.get(), 1);
  EXPECT_EQ(KOF_text(text.get()), "");
}

// Six numbers make a node, and a node begun but not finished is dropped: in the first case 7 and 8
// are lost at the x, in the last one 13 is left over after two nodes. Newlines and tabs separate
// numbers just as spaces do, so a node may run over a line end.
TEST(BezierDataText, ReadingStopsAtTheFirstBadToken) {
  ZQ_Ref<KOG_Bezier_Segment_Array> nodes(static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init()));
  const struct {
    const char *text;
    uint32_t count;
  } cases[] = {{"1 2 3 4 5 6 7 8 x", 1}, {"", 0}, {"x 1 2 3 4 5 6", 0}, {"1 2 3 4 5\n6\t7 8 9 10 11 12 13", 2}};
  // The cases share one node array, so a count of 0 right after a count of 1 also shows that
  // reading clears what was there.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    text->KOF_append_characters_length(c.text, uint32_t(std::strlen(c.text)));
    HK_Bezier_Data_Text::HK_read_nodes_from_text_into_mode(text.get(), nodes.get(), 1);
    EXPECT_EQ(nodes->count, c.count);
  }
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  // The length is counted by hand, 17 characters here, and must be changed together with the text.
  text->KOF_append_characters_length("1 2 3 4 5 6 7 8 x", 17);
  HK_Bezier_Data_Text::HK_read_nodes_from_text_into_mode(text.get(), nodes.get(), 1);
  ASSERT_EQ(nodes->count, 1u);
  const KOG_Bezier_Segment n = nodes->elements[0];
  // The text begins with 1 2, yet the first node's incoming handle reads 3 4: it is placed on the
  // node's point, as nothing comes before that node. The outgoing handle keeps its 5 6.
  EXPECT_DOUBLE_EQ(n.first.x, 3);
  EXPECT_DOUBLE_EQ(n.first.y, 4);
  EXPECT_DOUBLE_EQ(n.second.x, 3);
  EXPECT_DOUBLE_EQ(n.third.x, 5);
  EXPECT_DOUBLE_EQ(n.third.y, 6);
}

// The nodes lie 10 apart on the x axis. At smoothness 1 the handles of the middle node reach half
// of the way to its neighbours, 10 - 5 and 10 + 5; at smoothness 0 they fall back onto the point
// at 10.
TEST(BezierDataText, SmoothingByTheHandleRule) {
  const struct {
    double smoothness;
    double in_x, out_x;
  } cases[] = {{1, 5, 15}, {0, 10, 10}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.smoothness);
    Bezier_Scene s({at(0, 0), at(10, 0), at(20, 0)});
    ZQ_Ref<HK_Bezier_Data_Text> coder((new HK_Bezier_Data_Text)->HK_init_with_graphic(s.g.get()));
    // An open spline gives each end node one neighbour only. This has to be set before smoothing,
    // since the checks on the outer handles depend on it.
    coder->set_HK_is_closed(0);
    coder->HK_smooth_nodes(c.smoothness);
    EXPECT_DOUBLE_EQ(s.node(1).first.x, c.in_x);
    EXPECT_DOUBLE_EQ(s.node(1).third.x, c.out_x);
    // Compared with an absolute tolerance, because a check in units of the last place would accept
    // hardly anything but 0 itself.
    EXPECT_NEAR(s.node(1).first.y, 0, 1e-12);
    // The ends: outer handles on their points, inner ones toward the middle.
    EXPECT_DOUBLE_EQ(s.node(0).first.x, 0);
    EXPECT_DOUBLE_EQ(s.node(0).third.x, 5 * c.smoothness);
    EXPECT_DOUBLE_EQ(s.node(2).third.x, 20);
    EXPECT_DOUBLE_EQ(s.node(2).first.x, 20 - 5 * c.smoothness);
  }
  // A NaN neighbour never counts as equal; a neighbour square to the
  // direction gives a handle on the point, not one at infinity.
  Bezier_Scene square({at(0, 0), at(1, 1), at(1, 0), at(3, 0)});
  ZQ_Ref<HK_Bezier_Data_Text> coder((new HK_Bezier_Data_Text)->HK_init_with_graphic(square.g.get()));
  coder->set_HK_is_closed(0);
  // Node 1 at (1, 1) is the hard case: its neighbours (0, 0) and (1, 0) lie along x, while the
  // step from it to (1, 0) is (0, -1), square to that line.
  coder->HK_smooth_nodes(1);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(std::isfinite(square.node(i).first.x)) << i;
    EXPECT_TRUE(std::isfinite(square.node(i).third.y)) << i;
  }
  // The text of the bound graphic, read back through the coder.
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  text->KOF_append_characters_length("0 0 0 0 1 1\n2 2 4 4 6 6", 23);
  // The coder works on the graphic it was made with, so the four nodes of that graphic become two
  // and its bounds follow without a further call. The bounds end at x 4, the last node's point,
  // although the text gives its outer handle as 6 6.
  coder->HK_read_data_text(text.get());
  EXPECT_EQ(square.source()->get_HK_bezier_nodes()->count, 2u);
  EXPECT_DOUBLE_EQ(square.g->bounds_part->bounds.reference.maximum.x, 4);
}
