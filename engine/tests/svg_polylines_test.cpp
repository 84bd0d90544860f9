// The SVG writer's point sequences, segment sets and per-segment colours:
// pending path text, segment elements, gaps, bisection of sorted series,
// culling, one colour per segment and the checks of counts and repeats.
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/tests/support/hk_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Writer = HK_Web_Representation_Device;
// Marks a gap in a series. NaN is unequal even to itself, so it can be found only by a test for
// finite values.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// No page is begun, so the document starts empty and holds only the elements that the calls under
// test write. Text still waiting for a stroke is in path_data, which is read separately.
struct Poly_Page {
  ZQ_Ref<Writer> w{(new Writer)->KOF_init()};
  Poly_Page() {
    w->bounds = {{0, 0}, {100, 100}};
    w->HK_reset_graphics_state();
    w->line_width = 1;
  }
  std::string path() const { return KOF_text(w->path_data); }
  std::string doc() const { return KOF_text(w->document_text); }
};

KOG_Float_Point_Array *poly_points(std::vector<KOG_Float_Point> points) {
  // One more than the number of points, so that an empty list still asks for some storage.
  auto *a = (new KOG_Float_Point_Array)->KOF_init_with_capacity(uint32_t(points.size()) + 1);
  a->count = 0;
  for (const auto &p : points) KOG_float_point_array_append(a, p);
  return a;
}

// The order inside a node is incoming control, anchor, outgoing control. A curve between two nodes
// takes the anchor and the third point of the first, then the first point and the anchor of the
// second.
KOG_Float_Bezier_Segment_Array *poly_nodes(std::vector<KOG_Float_Bezier_Segment> nodes) {
  auto *a = (new KOG_Float_Bezier_Segment_Array)->KOF_init_with_capacity(uint32_t(nodes.size()) + 1);
  a->count = 0;
  for (const auto &n : nodes) KOG_float_bezier_segment_array_append(a, n);
  return a;
}

KOG_Hepta_Array *poly_colors(std::vector<KOG_Color_Record> colors) {
  auto *a = (new KOG_Hepta_Array)->KOF_init_with_capacity(uint32_t(colors.size()) + 1);
  a->count = 0;
  for (const auto &c : colors) KOG_hepta_array_append(a, c);
  return a;
}

// Red, green, blue and alpha fill the record's second to fifth fields, so component_1 is red and
// component_2 is green in the checks below.
KOG_Color_Record poly_rgb(double r, double g, double b, double a) { return {0, r, g, b, a, 0, 0}; }

size_t poly_occurrences(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SvgPointSequences, PendingPathText) {
  struct Case {
    const char *name;
    std::vector<KOG_Float_Point> points;
    int op;  // 0 polyline, 1 gaps break, 2 gaps bridge, 3 line segments
    const char *path;
    uint32_t count;
  };
  // The count is of segments, not points: a polyline of three points adds 2. Breaking at the NaN
  // gives 1 + 1 segments with a second move; bridging joins 1 1 to 3 3 and gives 3. A point with
  // no finite neighbour can leave a move, or a move and a bare L, with a count of 0.
  const Case cases[] = {
      {"two points", {{0, 0}, {1, 2}}, 0, "M0 0 L1 2 ", 1},
      {"one point", {{0, 0}}, 0, "", 0},
      {"three points", {{0, 0}, {10, 0}, {20, 5.5f}}, 0, "M0 0 L10 0 20 5.5 ", 2},
      {"break", {{0, 0}, {1, 1}, {kNaN, 2}, {3, 3}, {4, 4}}, 1, "M0 0 L1 1 M3 3 L4 4 ", 2},
      {"bridge", {{0, 0}, {1, 1}, {kNaN, 2}, {3, 3}, {4, 4}}, 2, "M0 0 L1 1 3 3 4 4 ", 3},
      {"bridge none finite", {{kNaN, 0}, {INFINITY, 1}}, 2, "", 0},
      {"bridge first only", {{1, 1}, {kNaN, 2}, {kNaN, 3}}, 2, "M1 1 L", 0},
      {"break lone last point", {{0, 0}, {kNaN, 0}, {5, 5}}, 1, "M5 5 ", 0},
      {"line segments", {{1, 2}, {3, 4}}, 3, "L1 2 L3 4 ", 2},
  };
  for (const Case &c : cases) {
    Poly_Page page;
    ZQ_Ref<KOG_Float_Point_Array> a(poly_points(c.points));
    switch (c.op) {
      case 0: page.w->HK_add_polyline(a.get()); break;
      case 1: page.w->HK_add_polyline_with_gaps_mode(a.get(), 1); break;
      // The mode argument is 1 to break at a gap and 0 to bridge it.
      case 2: page.w->HK_add_polyline_with_gaps_mode(a.get(), 0); break;
      default: page.w->HK_add_line_segments(a.get()); break;
    }
    EXPECT_EQ(page.path(), c.path) << c.name;
    EXPECT_EQ(page.w->path_element_count, c.count) << c.name;
    // These calls only gather path text; no element is written before a stroke.
    EXPECT_EQ(page.doc(), "") << c.name;
  }
}

TEST(SvgPointSequences, SegmentwiseElements) {
  Poly_Page page;
  page.w->segmentwise_stroking = 1;
  ZQ_Ref<KOG_Float_Point_Array> a(poly_points({{0, 0}, {1, 1}, {kNaN, 2}, {3, 3}}));
  page.w->HK_add_polyline_with_gaps_mode(a.get(), 1);
  // The point after the gap has no partner, so it gives no element and leaves nothing pending.
  EXPECT_EQ(page.doc(), "<path d=\"M0 0 L1 1\" stroke=\"#000\" class=\"nss\"/>\n");
  EXPECT_EQ(page.path(), "");

  // Line segments: one move for one point, a group for more.
  Poly_Page lines;
  lines.w->segmentwise_stroking = 1;
  ZQ_Ref<KOG_Float_Point_Array> one(poly_points({{2, 3}}));
  lines.w->HK_add_line_segments(one.get());
  EXPECT_EQ(lines.path(), "M2 3 ");
  EXPECT_EQ(lines.doc(), "");
  lines.w->HK_translate({5, 0});
  ZQ_Ref<KOG_Float_Point_Array> three(poly_points({{0, 0}, {1, 0}, {1, 1}}));
  lines.w->HK_add_line_segments(three.get());
  // The group carries the stroke and the transform once for both segments, and the coordinates
  // inside stay as they were given.
  EXPECT_EQ(lines.doc(),
            "<g  stroke=\"#000\" transform=\"matrix(1 0 0 1 5 0)\" class=\"nss\">\n"
            "<path d=\"M0 0 L1 0\"/><path d=\"M1 0 L1 1\"/></g>\n");
}

TEST(SvgPointSequences, SegmentPairsBisection) {
  struct Case {
    const char *name;
    std::vector<KOG_Float_Point> points;
    const char *path;
  };
  // The series must be sorted by x. From -20, -10, 50, 110, 120 the last point before 0 and the
  // first past 100 are kept, so the line still crosses both edges. A point exactly at 0 is itself
  // the start, and -10 is dropped. Pairs that follow a move without a letter are lines in SVG.
  const Case cases[] = {
      {"all left", {{-5, 0}, {-3, 1}}, ""},
      {"beyond both ends", {{-20, 0}, {-10, 1}, {50, 2}, {110, 3}, {120, 4}}, "M-10 1 L50 2 110 3 "},
      {"exactly at min", {{-10, 0}, {0, 1}, {50, 2}}, "M0 1 50 2 "},
      {"inside", {{10, 0}, {20, 1}, {30, 2}}, "M10 0 L20 1 30 2 "},
  };
  for (const Case &c : cases) {
    Poly_Page page;
    ZQ_Ref<KOG_Float_Point_Array> a(poly_points(c.points));
    page.w->HK_add_segment_pairs(a.get());
    EXPECT_EQ(page.path(), c.path) << c.name;
  }
}

TEST(SvgPointSequences, BezierNodes) {
  Poly_Page page;
  ZQ_Ref<KOG_Float_Bezier_Segment_Array> nodes(
      poly_nodes({{{0, 0}, {0, 0}, {1, 0}}, {{2, 1}, {3, 1}, {4, 1}}, {{5, 2}, {6, 2}, {7, 2}}}));
  page.w->HK_add_bezier_nodes(nodes.get());
  // Three nodes make two curves. The first runs from anchor 0 0 with controls 1 0 and 2 1 to
  // anchor 3 1, and the second goes on from there without repeating the C.
  EXPECT_EQ(page.path(), "M0 0 C1 0 2 1 3 1 4 1 5 2 6 2 ");
  EXPECT_EQ(page.w->path_element_count, 2u);

  // A NaN outgoing control x takes its anchor's x; segment-wise elements
  // each start with their own move and carry no line break.
  Poly_Page gaps;
  gaps.w->segmentwise_stroking = 1;
  ZQ_Ref<KOG_Float_Bezier_Segment_Array> odd(
      poly_nodes({{{0, 0}, {8, 0}, {kNaN, 9}}, {{2, 1}, {3, 1}, {4, 1}}, {{0, 0}, {kNaN, 5}, {0, 0}},
                  {{5, 2}, {6, 2}, {7, 2}}}));
  gaps.w->HK_add_bezier_nodes_with_gaps_mode(odd.get(), 1);
  // The first node's outgoing control (NaN, 9) becomes 8 9, with the x of its anchor. The third
  // node has a NaN anchor and is a gap, which leaves the fourth node alone and unwritten.
  EXPECT_EQ(gaps.doc(), "<path d=\"M8 0 C8 9 2 1 3 1\" stroke=\"#000\" class=\"nss\"/>");

  Poly_Page bridge;
  bridge.w->HK_add_bezier_nodes_with_gaps_mode(odd.get(), 0);
  // Bridging leaves the third node out and joins the second to the fourth, with the outgoing
  // control 4 1 and the incoming control 5 2.
  EXPECT_EQ(bridge.path(), "M8 0 C8 9 2 1 3 1 4 1 5 2 6 2 ");
  Poly_Page broken;
  broken.w->HK_add_bezier_nodes_with_gaps_mode(odd.get(), 1);
  // A lone node after the gap writes nothing, not even a move, unlike the lone last point of a
  // polyline.
  EXPECT_EQ(broken.path(), "M8 0 C8 9 2 1 3 1 ");
}

TEST(SvgSegmentSets, CullingAtTheWidenedBounds) {
  // Bounds 0..100, width 2: L = B = -1, R = T = 101.
  struct Case {
    KOG_Float_Point a, b;
    // The two methods differ in the last case only. That segment touches the widened bounds just
    // at the corner (-1, 101): the culled polyline drops it and the aligned segments keep it.
    bool culled_written, aligned_written;
  };
  const Case cases[] = {
      {{-5, 5}, {-2, 5}, false, false},
      {{-5, 5}, {-1, 5}, true, true},
      {{-5, 5}, {-0.5f, 5}, true, true},
      {{-4, 104}, {-1, 101}, false, true},
  };
  for (const Case &c : cases) {
    Poly_Page culled, aligned;
    // Half the line width widens the bounds on each side, so a segment ending at x = -1 is written
    // and one ending at x = -2 is not.
    culled.w->line_width = aligned.w->line_width = 2;
    ZQ_Ref<KOG_Float_Point_Array> a(poly_points({c.a, c.b}));
    culled.w->HK_add_polyline_culled(a.get());
    aligned.w->HK_add_aligned_segments(a.get());
    EXPECT_EQ(!culled.path().empty(), c.culled_written) << c.a.x << "," << c.a.y;
    EXPECT_EQ(!aligned.path().empty(), c.aligned_written) << c.a.x << "," << c.a.y;
  }
  // Culling off writes everything; three points make one pair.
  Poly_Page off;
  off.w->culling = 0;
  ZQ_Ref<KOG_Float_Point_Array> far(poly_points({{-500, -500}, {-400, -500}, {7, 7}}));
  off.w->HK_add_aligned_segments(far.get());
  // Points are taken in separate pairs, so the third point has no partner and is left out.
  EXPECT_EQ(off.path(), "M-500 -500 L-400 -500 ");
  EXPECT_EQ(off.w->path_element_count, 1u);
}

TEST(SvgSegmentSets, PixelAlignedSegmentsStandOnPixelCentres) {
  Poly_Page page;
  page.w->segmentwise_stroking = 1;
  page.w->pixel_alignment = 1;
  page.w->HK_translate({0.3, 0});
  page.w->HK_begin_path();  // the path transform is the translation
  ZQ_Ref<KOG_Float_Point_Array> a(poly_points({{0, 0}, {10.4f, 2.6f}}));
  page.w->HK_add_aligned_segments(a.get());
  // Already in page units: no transform, nothing left open.
  EXPECT_EQ(page.doc(), "<path d=\"M.5 .5 L11.5 3.5\" stroke=\"#000\" class=\"nss\"/>");
}

TEST(SvgSegmentSets, BetweenArrays) {
  Poly_Page page;
  ZQ_Ref<KOG_Float_Point_Array> a(poly_points({{1, 1}, {kNaN, 2}, {3, 3}}));
  ZQ_Ref<KOG_Float_Point_Array> b(poly_points({{1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}}));
  page.w->HK_add_finite_segments_between_and(a.get(), b.get());
  // The arrays hold 3 and 5 points, and pairs stop at the shorter one. The pair with the NaN is
  // left out.
  EXPECT_EQ(page.path(), "M1 1 L1 9 M3 3 L3 9 ");
  // Empties the pending text so that the next check sees one call's output. Culling is turned off
  // so that the pair with the NaN reaches the writer.
  page.w->path_data->length = 0;
  page.w->culling = 0;
  page.w->HK_add_segments_between_and(a.get(), b.get());
  // Without the finite check the pair stays and its NaN is written as 0, because NaN is no number
  // in path data.
  EXPECT_EQ(page.path(), "M1 1 L1 9 M0 2 L2 9 M3 3 L3 9 ");

  page.w->segmentwise_stroking = 1;
  page.w->HK_add_segments_between_and(a.get(), b.get());
  EXPECT_EQ(poly_occurrences(page.doc(), " class=\"nss\"/>\n"), 3u);
}

TEST(SvgSegmentSets, BandsAreFilledQuadrilaterals) {
  Poly_Page page;
  ZQ_Ref<KOG_Float_Point_Array> a(poly_points({{0, 0}, {1, 0}, {2, 0}}));
  ZQ_Ref<KOG_Float_Point_Array> b(poly_points({{0, 1}, {1, 1}, {2, 1}}));
  page.w->HK_add_band_between_and_mode(a.get(), b.get(), 1);
  // Each band goes from a point to its partner, on to the next partner and back to the next point.
  // Three points give three bands, as the last one wraps round from index 2 to index 0.
  EXPECT_EQ(page.doc(),
            "<path d=\"M0 0 L0 1 1 1 1 0 Z\"/>\n<path d=\"M1 0 L1 1 2 1 2 0 Z\"/>\n"
            "<path d=\"M2 0 L2 1 0 1 0 0 Z\"/>\n");
}

TEST(SvgColoredStrokes, OneColourPerSegment) {
  Poly_Page page;
  ZQ_Ref<KOG_Float_Point_Array> three(poly_points({{0, 0}, {1, 0}, {2, 0}}));
  // The second colour is out of range: 1.5 is cut to 1 and -0.2 to 0, so it comes out as the same
  // red.
  ZQ_Ref<KOG_Hepta_Array> red(poly_colors({poly_rgb(1, 0, 0, 1), poly_rgb(1.5, -0.2, 0, 1)}));
  page.w->HK_add_colored_polyline_colors(three.get(), red.get());
  EXPECT_EQ(page.doc(),
            "<g >\n<path d=\"M0 0 L1 0\" stroke=\"#f00\" class=\"nss\"/>"
            "<path d=\"M1 0 L2 0\" stroke=\"#f00\" class=\"nss\"/></g>\n");

  // A transparent element leaves its segment out but uses its position;
  // when the colours run out the stroke colour is used and kept.
  Poly_Page mixed;
  mixed.w->line_width = 2;
  ZQ_Ref<KOG_Float_Point_Array> five(poly_points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  // Four segments meet two colours. The first is transparent and leaves segment 0 out, the second
  // paints segment 1 blue, and segments 2 and 3 take the black stroke colour: three paths, one
  // blue and two black.
  ZQ_Ref<KOG_Hepta_Array> two(poly_colors({poly_rgb(0, 1, 0, 0), poly_rgb(0, 0, 1, 1)}));
  mixed.w->HK_add_colored_polyline_colors(five.get(), two.get());
  const std::string d = mixed.doc();
  // A line width of 2 is written on the group, while the width of 1 in the first page is not.
  EXPECT_EQ(d.substr(0, 26), "<g  stroke-width=\"2\">\n<pat");
  EXPECT_EQ(poly_occurrences(d, "<path"), 3u);
  EXPECT_EQ(poly_occurrences(d, "#00f"), 1u);
  EXPECT_EQ(poly_occurrences(d, "#000"), 2u);
  EXPECT_EQ(HK_color_record(mixed.w->stroke_color).component_1, 0.0f);

  // Colours left over: the stroke colour becomes the last one taken.
  Poly_Page left;
  ZQ_Ref<KOG_Hepta_Array> many(poly_colors({poly_rgb(1, 0, 0, 1), poly_rgb(0, 1, 0, 1), poly_rgb(0, 0, 1, 1),
                                          poly_rgb(0, 0, 1, 1), poly_rgb(0, 0, 1, 1)}));
  left.w->HK_add_colored_polyline_colors(three.get(), many.get());
  // Two segments take red and green out of the five colours. Green is the last one taken, so the
  // stroke colour has component_2 at 1 and component_1 at 0, and the blues are never reached.
  EXPECT_EQ(HK_color_record(left.w->stroke_color).component_2, 1.0f);
  EXPECT_EQ(HK_color_record(left.w->stroke_color).component_1, 0.0f);
}

TEST(SvgColoredStrokes, SkipRepeatAndReports) {
  Poly_Page page;
  ZQ_Ref<KOG_Float_Point_Array> six(poly_points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
  ZQ_Ref<KOG_Hepta_Array> colors(poly_colors({poly_rgb(1, 0, 0, 1), poly_rgb(0, 1, 0, 1), poly_rgb(0, 0, 1, 1)}));
  // A segment ends 1 point after its start and the next one starts 2 points on, giving 0-1, 2-3
  // and 4-5. The colours still advance by one for each segment.
  page.w->HK_add_polyline_colors_skip_repeat(six.get(), colors.get(), 1, 2);  // the other name of the skip form
  EXPECT_EQ(page.doc(),
            "<g >\n<path d=\"M0 0 L1 0\" stroke=\"#f00\" class=\"nss\"/>\n"
            "<path d=\"M2 0 L3 0\" stroke=\"#0f0\" class=\"nss\"/>\n"
            "<path d=\"M4 0 L5 0\" stroke=\"#00f\" class=\"nss\"/>\n</g>\n");

  Console_Reports reports;
  Poly_Page zero;
  // With both numbers 0 a segment would have no length and the walk would never move on, so the
  // call is refused with one report.
  zero.w->HK_add_colored_polyline_colors_step_stride(six.get(), colors.get(), 0, 0);
  EXPECT_EQ(zero.doc(), "");
  EXPECT_EQ(reports.count(), 1u);

  // A count that passes the storage is refused.
  ZQ_Ref<KOG_Float_Point_Array> lying(poly_points({{0, 0}, {1, 1}}));
  // A count above the capacity would lead the writer past the end of the storage. The true count
  // is put back right after the call, before the array is used or destroyed again.
  lying->count = lying->get_KOF_capacity() + 100;
  zero.w->HK_add_polyline(lying.get());
  lying->count = 2;
  EXPECT_EQ(zero.path(), "");
  // The reports add up over the scope: one for the zero step and one for the count.
  EXPECT_EQ(reports.count(), 2u);
}

TEST(SvgColoredStrokes, BezierCurvesInTheirColours) {
  Poly_Page page;
  ZQ_Ref<KOG_Float_Bezier_Segment_Array> nodes(
      poly_nodes({{{0, 0}, {0, 0}, {1, 0}}, {{kNaN, kNaN}, {3, 1}, {4, 1}}}));
  ZQ_Ref<KOG_Hepta_Array> red(poly_colors({poly_rgb(1, 0, 0, 1)}));
  page.w->HK_add_colored_bezier_nodes_colors(nodes.get(), red.get());
  // The second node's incoming control is NaN in both coordinates and takes its anchor, so 3 1
  // appears twice. Two nodes make one curve and use one colour.
  EXPECT_EQ(page.doc(), "<g >\n<path d=\"M0 0 C1 0 3 1 3 1\" stroke=\"#f00\" class=\"nss\"/>\n</g>\n");
}

}  // namespace
