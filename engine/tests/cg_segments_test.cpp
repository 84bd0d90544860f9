// The polyline and segment geometry of the cairo context, on a real cairo
// context: what reaches the device path, what is stroked or filled at
// once, the element counts, culling, snapping, colours and the checks of
// counts that do not fit.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/hk_cg_segment_geometry.h"

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

// The path of the device as text: "M x y", "L x y", "C ...", "Z".
std::string path_text(cairo_t *cr) {
  cairo_path_t *path = cairo_copy_path(cr);
  std::string out;
  char buffer[96];
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t *d = &path->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO: snprintf(buffer, sizeof buffer, "M%g,%g ", d[1].point.x, d[1].point.y); break;
      case CAIRO_PATH_LINE_TO: snprintf(buffer, sizeof buffer, "L%g,%g ", d[1].point.x, d[1].point.y); break;
      case CAIRO_PATH_CURVE_TO:
        snprintf(buffer, sizeof buffer, "C%g,%g,%g,%g,%g,%g ", d[1].point.x, d[1].point.y, d[2].point.x,
                 d[2].point.y, d[3].point.x, d[3].point.y);
        break;
      case CAIRO_PATH_CLOSE_PATH: snprintf(buffer, sizeof buffer, "Z "); break;
    }
    out += buffer;
  }
  cairo_path_destroy(path);
  if (!out.empty()) out.pop_back();
  return out;
}

// A target on a small image surface that records each stroke and fill made
// at once (with the path painted), the colours sent and the reports.
struct Fixture {
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
  cairo_t *cr = cairo_create(surface);
  HK_Segment_Target t;
  std::vector<std::string> strokes, fills, reports;
  std::vector<KOT_Color_Record> colors;

  Fixture() {
    t.device = cr;
    t.info = this;
    t.stroke_now = [](void *info) {
      auto *f = static_cast<Fixture *>(info);
      f->strokes.push_back(path_text(f->cr));
      cairo_new_path(f->cr);
    };
    t.fill_now = [](void *info) {
      auto *f = static_cast<Fixture *>(info);
      f->fills.push_back(path_text(f->cr));
      cairo_new_path(f->cr);
    };
    t.send_stroke_color = [](void *info, const KOT_Color_Record &r) {
      static_cast<Fixture *>(info)->colors.push_back(r);
    };
    t.report = [](void *info, const char *note) { static_cast<Fixture *>(info)->reports.push_back(note); };
    t.bounds = KOT_Float_Box{{0, 0}, {10, 10}};
    t.line_width = 2;
    t.stroke_color = KOT_Color_Record{0, 0, 0, 0, 1, 0, 0, -1};
  }
  ~Fixture() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::string path() { return path_text(cr); }
};

TEST(CgSegments, GapPolylineBreaksOrSkipsAtNonFinitePoints) {
  // Not on one line: cairo merges collinear lines.
  const KOG_Float_Point p[] = {{0, 0}, {1, 2}, {NaN, 2}, {3, 1}, {4, 4}};
  {
    Fixture f;
    HK_segments_add_polyline_with_gaps(f.t, p, 5, HK_GAP_BREAK);
    EXPECT_EQ(f.t.element_count, 2u);
    EXPECT_EQ(f.path(), "M0,0 L1,2 M3,1 L4,4");
  }
  {
    Fixture f;
    HK_segments_add_polyline_with_gaps(f.t, p, 5, HK_GAP_SKIP);
    EXPECT_EQ(f.t.element_count, 3u);
    EXPECT_EQ(f.path(), "M0,0 L1,2 L3,1 L4,4");
  }
  {
    Fixture f;
    f.t.segmentwise = true;
    HK_segments_add_polyline_with_gaps(f.t, p, 5, HK_GAP_BREAK);
    ASSERT_EQ(f.strokes.size(), 1u);  // one device call for all segments
    EXPECT_EQ(f.strokes[0], "M0,0 L1,2 M3,1 L4,4");
    EXPECT_EQ(f.t.element_count, 0u);
  }
  {
    // A last finite point after a gap is moved to.
    const KOG_Float_Point q[] = {{0, 0}, {1, 2}, {NaN, 2}, {3, 1}};
    Fixture f;
    HK_segments_add_polyline_with_gaps(f.t, q, 4, HK_GAP_BREAK);
    EXPECT_EQ(f.path(), "M0,0 L1,2 M3,1");
    EXPECT_EQ(f.t.element_count, 1u);
  }
}

TEST(CgSegments, PolylinesAddEveryPointOrStrokeTheirSegmentsTogether) {
  const KOG_Float_Point p[] = {{0, 0}, {1, 0}, {1, 1}};
  Fixture f;
  HK_segments_add_polyline(f.t, p, 1);  // too short
  EXPECT_EQ(f.path(), "");
  HK_segments_add_line_segments(f.t, p, 3);
  EXPECT_EQ(f.path(), "M0,0 L1,0 L1,1");
  EXPECT_EQ(f.t.element_count, 3u);
  cairo_new_path(f.cr);
  f.t.segmentwise = true;
  HK_segments_add_polyline(f.t, p, 3);
  EXPECT_EQ(f.strokes, std::vector<std::string>{"M0,0 L1,0 M1,0 L1,1"});
  HK_segments_add_line_segments(f.t, p, 1);
  EXPECT_EQ(f.path(), "M0,0");
}

TEST(CgSegments, PolylinePointsReachTheDeviceWithinItsBound) {
  // A polyline wholly within the bound goes to cairo as it stands; one
  // point past it (or not finite) has that point held at the bound (the
  // default 1,000,000 device units; a point with a NaN at the origin) and
  // the rest unchanged, whatever the transform brings onto the device.
  const float far = 4e6f;
  struct Case {
    const char *name;
    std::vector<KOG_Float_Point> points;
    double scale;
    const char *path;
  };
  const Case cases[] = {
      {"within", {{0, 0}, {1, 2}, {3, 1}}, 1, "M0,0 L1,2 L3,1"},
      {"past the bound", {{0, 0}, {1, 2}, {far, 1}}, 1, "M0,0 L1,2 L1e+06,1"},
      {"not finite", {{0, 0}, {1, 2}, {NaN, 1}}, 1, "M0,0 L1,2 L0,0"},
      {"scaled past it", {{0, 0}, {1, 2}, {3e5f, 1}}, 10, "M0,0 L1,2 L100000,1"},
      {"scaled within", {{0, 0}, {1, 2}, {3e4f, 1}}, 10, "M0,0 L1,2 L30000,1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    cairo_scale(f.cr, c.scale, c.scale);
    HK_segments_add_polyline(f.t, c.points.data(), uint32_t(c.points.size()));
    EXPECT_EQ(f.path(), c.path);
    EXPECT_EQ(f.t.element_count, 3u);
  }
}

TEST(CgSegments, SegmentPairsAreCutToTheBoundsXRange) {
  const KOG_Float_Point p[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
  struct Case {
    float min_x, max_x;
    const char *path;
  } cases[] = {
      {1.5f, 2.5f, "M1,1 L2,0 L3,1"},
      {-5, 10, "M0,0 L1,1 L2,0 L3,1 L4,0"},
      {2, 2, ""},  // first and last meet: nothing
      {5, 9, ""},
      {-9, -1, ""},
  };
  for (const Case &c : cases) {
    Fixture f;
    f.t.bounds = KOT_Float_Box{{c.min_x, 0}, {c.max_x, 10}};
    HK_segments_add_segment_pairs(f.t, p, 5);
    EXPECT_EQ(f.path(), c.path) << c.min_x << " " << c.max_x;
  }
}

TEST(CgSegments, AlignedSegmentsAreCulledAndSnapped) {
  // Left of the widened bounds (x < -1), crossing them, and one odd point.
  const KOG_Float_Point p[] = {{-5, 1}, {-2, 3}, {-5, 5}, {5, 5}, {7, 7}};
  Fixture f;
  HK_segments_add_aligned_segments(f.t, p, 5);
  EXPECT_EQ(f.path(), "M-5,5 L5,5");
  EXPECT_EQ(f.t.element_count, 1u);
  ASSERT_EQ(f.reports.size(), 1u);  // the unpaired point

  Fixture g;
  g.t.culling = false;
  g.t.pixel_alignment = true;
  g.t.transform = KOT_Affine{2, 0, 0, 2, 0.3, 0};
  const KOG_Float_Point q[] = {{1.1f, 1.2f}, {3, 4}};
  HK_segments_add_aligned_segments(g.t, q, 2);
  EXPECT_EQ(g.path(), "M3.5,2.5 L6.5,8.5");

  // Segment-wise with alignment: stroked in device space, then back.
  Fixture h;
  h.t.culling = false;
  h.t.pixel_alignment = h.t.segmentwise = true;
  h.t.transform = KOT_Affine{2, 0, 0, 2, 0, 0};
  h.t.inverse = KOT_Affine{0.5, 0, 0, 0.5, 0, 0};
  cairo_scale(h.cr, 2, 2);
  HK_segments_add_aligned_segments(h.t, q, 2);
  ASSERT_EQ(h.strokes.size(), 1u);
  EXPECT_EQ(h.strokes[0], "M2.5,2.5 L6.5,8.5");  // copied back in user space of the identity
  cairo_matrix_t m;
  cairo_get_matrix(h.cr, &m);
  EXPECT_DOUBLE_EQ(m.xx, 2);
}

TEST(CgSegments, CulledPolylineDropsNonFiniteAndOutlyingPairs) {
  const KOG_Float_Point p[] = {{1, 1},   {NaN, 2}, {2, 2},   {3, 3},  {-9, -9},
                               {20, 20}, {-1, -1}, {-1, -5}, {20, 5}, {30, 5}};
  Fixture f;
  HK_segments_add_polyline_culled(f.t, p, 10);
  // The NaN pair is left out; (-1,-1)-(-1,-5) touches the widened bounds'
  // edge without overlapping; (20,5)-(30,5) lies beyond.
  EXPECT_EQ(f.path(), "M2,2 L3,3 M-9,-9 L20,20");
  EXPECT_EQ(f.t.element_count, 2u);
  Fixture g;  // the aligned variant keeps the edge pair and the NaN pair
  HK_segments_add_aligned_segments(g.t, p, 10);
  EXPECT_EQ(g.t.element_count, 4u);
}

TEST(CgSegments, SegmentsBetweenTwoArrays) {
  const KOG_Float_Point a[] = {{1, 1}, {2, 2}, {NaN, 3}, {15, 15}};
  const KOG_Float_Point b[] = {{1, 5}, {2, 2}, {3, 5}, {20, 20}, {9, 9}};
  Fixture f;  // 4 pairs at most; the equal pair and the one beyond are left out
  HK_segments_add_segments_between(f.t, a, 4, b, 5, false);
  EXPECT_EQ(f.t.element_count, 2u);
  Fixture g;
  g.t.culling = false;
  HK_segments_add_segments_between(g.t, a, 4, b, 5, false);
  EXPECT_EQ(g.t.element_count, 3u);
  Fixture h;
  h.t.culling = false;
  h.t.segmentwise = true;
  HK_segments_add_segments_between(h.t, a, 4, b, 5, true);
  EXPECT_EQ(h.strokes, (std::vector<std::string>{"M1,1 L1,5", "M15,15 L20,20"}));
}

TEST(CgSegments, BandsFillOneQuadrilateralPerStep) {
  const KOG_Float_Point p[] = {{0, 0}, {1, 0}, {2, 0}};
  const KOG_Float_Point q[] = {{0, 1}, {1, 1}, {2, 1}};
  Fixture f;
  HK_segments_add_band(f.t, p, 3, q, 3, HK_BAND_OPEN);
  ASSERT_EQ(f.fills.size(), 2u);
  EXPECT_EQ(f.fills[0], "M0,0 L0,1 L1,1 L1,0 Z M0,0");
  HK_segments_add_band(f.t, p, 3, q, 3, HK_BAND_RING);
  EXPECT_EQ(f.fills.size(), 5u);
  EXPECT_EQ(f.fills.back(), "M2,0 L2,1 L0,1 L0,0 Z M2,0");
  EXPECT_TRUE(f.reports.empty());
  // A second polyline shorter than the first is reported and the band
  // stops at its end (no ring).
  HK_segments_add_band(f.t, p, 3, q, 2, HK_BAND_RING);
  EXPECT_EQ(f.fills.size(), 6u);
  EXPECT_EQ(f.reports.size(), 1u);
}

TEST(CgSegments, BezierNodesWithGapsReplaceBadHandles) {
  // in handle, point, out handle
  const KOG_Float_Bezier_Segment n[] = {
      {{0, 0}, {0, 0}, {1, NaN}},
      {{2, 2}, {3, 3}, {4, 4}},
      {{0, 0}, {NaN, 0}, {0, 0}},
      {{NaN, 6}, {7, 7}, {8, 8}},
      {{8, 9}, {9, 9}, {0, 0}},
  };
  Fixture f;
  HK_segments_add_bezier_nodes_with_gaps(f.t, n, 5, HK_GAP_BREAK);
  EXPECT_EQ(f.path(), "M0,0 C1,0,2,2,3,3 M7,7 C8,8,8,9,9,9");
  EXPECT_EQ(f.t.element_count, 2u);
  Fixture g;
  HK_segments_add_bezier_nodes_with_gaps(g.t, n, 5, HK_GAP_SKIP);
  EXPECT_EQ(g.path(), "M0,0 C1,0,2,2,3,3 C4,4,7,6,7,7 C8,8,8,9,9,9");
  EXPECT_EQ(g.t.element_count, 3u);
  Fixture h;
  HK_segments_add_bezier_nodes(h.t, n, 2);
  EXPECT_EQ(h.t.element_count, 1u);
}

KOG_Color_Record rgba(double r, double g, double b, double a) {
  return KOG_Color_Record{0, r, g, b, a, 0, 0xFFFFFFFFu};
}

TEST(CgSegments, ColoredPolylineStrokesEachSegmentInItsColour) {
  const KOG_Float_Point p[] = {{0, 0}, {1, 0}, {2, 0}, {NaN, 0}, {4, 0}, {5, 0}};
  const KOG_Color_Record colors[] = {rgba(1, 0, 0, 1), rgba(0, 1, 0, 0), rgba(0, 0, 1, 1), rgba(1, 1, 0, 1)};
  Fixture f;
  HK_segments_add_colored_polyline(f.t, p, 6, colors, 4, 0, 1);
  // Segment 1 is transparent, 2 and 3 touch the NaN point, 4 comes after
  // the records: drawn in the context's colour, sent again first.
  EXPECT_EQ(f.strokes, (std::vector<std::string>{"M0,0 L1,0", "M4,0 L5,0"}));
  ASSERT_EQ(f.colors.size(), 2u);
  EXPECT_EQ(f.colors[0].component_1, 1.0f);
  EXPECT_EQ(f.colors[1].component_4, 1.0f);  // the current stroke colour again
  EXPECT_EQ(f.t.stroke_color.component_1, 0.0f);  // records used up: unchanged
  EXPECT_EQ(f.t.element_count, 0u);

  // Only records left over make the last applied one the context's colour;
  // records used up to the last segment, or past it, leave it as it was.
  struct Left_Over_Case {
    uint32_t points;
    float red;
  } left_over[] = {{3, 1.0f}, {4, 1.0f}, {5, 0.0f}, {6, 0.0f}};
  for (const Left_Over_Case &c : left_over) {
    Fixture g;
    HK_segments_add_colored_polyline(g.t, p, c.points, colors, 4, 0, 1);
    EXPECT_EQ(g.t.stroke_color.component_1, c.red) << c.points << " points";
  }

  // Step 1, stride 2: segments 0, 2, 4 drawn; colours advance every two.
  const KOG_Float_Point line[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
  const KOG_Color_Record three[] = {rgba(1, 0, 0, 1), rgba(0, 0, 1, 1), rgba(0, 1, 0, 1)};
  Fixture h;
  HK_segments_add_colored_polyline(h.t, line, 6, three, 3, 1, 2);
  EXPECT_EQ(h.strokes.size(), 3u);
  ASSERT_EQ(h.colors.size(), 3u);
  EXPECT_EQ(h.colors[1].component_3, 1.0f);  // segment 2: second colour

  // A stride of 0 is refused with a report.
  Fixture z;
  HK_segments_add_colored_polyline(z.t, line, 6, three, 3, 0, 0);
  EXPECT_TRUE(z.strokes.empty());
  EXPECT_EQ(z.reports.size(), 1u);
}

TEST(CgSegments, ColoredBezierNodesUseTheGapHandleRule) {
  const KOG_Float_Bezier_Segment n[] = {{{0, 0}, {0, 0}, {NaN, 1}}, {{2, 2}, {3, 3}, {4, 4}}};
  const KOG_Color_Record c[] = {KOG_Color_Record{2, 0.5, 1, 0, 0, 0, 0}};
  Fixture f;
  HK_segments_add_colored_bezier_nodes(f.t, n, 2, c, 1);
  EXPECT_EQ(f.strokes, std::vector<std::string>{"M0,0 C0,1,2,2,3,3"});
  ASSERT_EQ(f.colors.size(), 1u);
  EXPECT_EQ(f.colors[0].type, 2);
}

}  // namespace
