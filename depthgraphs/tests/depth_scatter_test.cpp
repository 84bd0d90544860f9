// The 3-D scatter: its point text, the new scatter with its example
// sphere, the projection, depth order and marker colours and sizes, the
// hit test, decoding only under the perspective mapping, and stacking
// points on the neighbouring graphics.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_table_listing.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_sample_book.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include "depthgraphs/tests/depth_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the 3-D scatter from its text form to its drawing, hit test, archive and stacking. Points
// live in the source part; HK_update_geometry works out bounds and stacked values there, and
// HK_pull_source_data then carries them to the draw part as path points in data order and view
// points in drawing order. Tests that write points directly must make those two calls in that
// order before they draw. A recording context stands in for the screen, and a listing that counts
// its updates shows how often a source was recomputed. Stacking tests need their graphics next to
// each other in the data layer's list.
ZQ_Ref<KOF_String> s3_bytes(const std::string &text) {
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init());
  s->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  return s;
}

// Uses the stored length, so bytes after a zero would be kept. A null character pointer is read as
// empty text, which relies on a length of 0.
std::string s3_text_of(KOF_String *s) { return std::string(s->characters ? s->characters : "", s->length); }

ZQ_Ref<KOG_Point3D_Array> s3_points_of(std::vector<KOG_Point3D> v) {
  ZQ_Ref<KOG_Point3D_Array> a((new KOG_Point3D_Array)->KOF_init());
  for (const KOG_Point3D &p : v) a->KOG_append_point3d(p);
  return a;
}

// A perspective graph on a page of 600 by 800 points, framed and laid out,
// in the run mode with edit parts; scatters are made in its data layer.
struct Scatter_Scene : depth_test::Scene {
  Scatter_Scene() : Scene(depth_test::SCENE_FONTS | depth_test::SCENE_FRAMED) {}
  // A graphic put at the end of the data layer's list (the layer holds it).
  KOT_Graphic_Master *add(KOT_Graphic_Master *g) const {
    // Null goes through unchanged, so a scatter that could not be made reaches the ASSERT_NE of
    // the test instead of the list.
    if (!g) return nullptr;
    HK_graphic_list_of(layer())->HK_add_graphic(g);
    // The layer keeps part lists besides its graphic list. They are rebuilt after an addition so
    // that the new graphic is in both.
    static_cast<HK_Layer *>(layer())->HK_rebuild_part_lists_recompute(0);
    return g;
  }
  // A new scatter, pulled, at the end of the data layer.
  KOT_Graphic_Master *new_scatter() const {
    auto *g = static_cast<KOT_Graphic_Master *>(RP_Scatter3D_Edit::HK_new_graphic_of_kind_variant_parent(
        RP_Scatter3D::KOF_class_record(), 0, layer()));
    // Pulled before it is added, so the path and view points are already filled when a test
    // receives the scatter. The hit test, for one, reads the path points without a further pull.
    if (g) g->draw_part->HK_pull_source_data();
    return add(g);
  }
};

// The casts here and in the next helper are unchecked; the graphic must be a 3-D scatter.
RP_Scatter3D_Source *s3_source_of(KOT_Graphic_Master *g) { return static_cast<RP_Scatter3D_Source *>(g->source_part); }
RP_Scatter3D_Draw *s3_draw_of(KOT_Graphic_Master *g) { return static_cast<RP_Scatter3D_Draw *>(g->draw_part); }

// Replaces the points in place, so pointers to the array stay good. The geometry comes first
// because it sets the bounds, and the pull then hands the result to the draw part. The stacking
// tests call this before they attach an operation, since an operation takes its unstacked values
// from the points present at the time.
void s3_set_points(KOT_Graphic_Master *g, std::vector<KOG_Point3D> v) {
  KOG_Point3D_Array *p = s3_source_of(g)->points;
  p->KOF_resize_to_length(0);
  for (const KOG_Point3D &q : v) p->KOG_append_point3d(q);
  g->source_part->HK_update_geometry();
  g->draw_part->HK_pull_source_data();
}

// Records what the scatter strokes and, at every fill, the fill colour and
// the marker's frame.
class Scatter_Recorder : public HK_Recording_Context {
 public:
  struct Fill {
    KOT_Color_Record color;
    KOT_Rectangle frame;
  };
  KOT_Graphic_Master *marker = nullptr;
  // The colour set last, remembered because a fill call does not carry one. A null colour leaves
  // it as it was.
  KOT_Color_Record current{};
  std::vector<Fill> fills;
  std::vector<std::string> paths;
  void HK_set_fill_color(KOT_Color_Value *color) override {
    if (color) current = color->color;
    HK_Recording_Context::HK_set_fill_color(color);
  }
  void HK_fill_path() override {
    // The frame is read at the moment of the fill. The marker graphic is resized for a scaled
    // point and put back afterwards, so reading it later would give its ordinary size.
    fills.push_back({current, marker && marker->bounds_part ? marker->bounds_part->bounds.reference : KOT_Rectangle{}});
  }
  // The two path methods note the number of points and which call was used: one for a path without
  // breaks, the other for a path that must leave gaps.
  void HK_add_polyline(KOG_Float_Point_Array *p) override { paths.push_back("polyline " + std::to_string(p->count)); }
  void HK_add_polyline_with_gaps_mode(KOG_Float_Point_Array *p, uint8_t mode) override {
    paths.push_back("gaps " + std::to_string(p->count) + " mode " + std::to_string(mode));
  }
};

std::vector<Scatter_Recorder::Fill> s3_draw_markers(KOT_Graphic_Master *g, std::vector<std::string> *paths = nullptr) {
  ZQ_Ref<Scatter_Recorder> c(static_cast<Scatter_Recorder *>((new Scatter_Recorder)->KOF_init()));
  // Culling and image caches are turned off so that the number of fills depends on the points and
  // not on what the context may leave out or reuse.
  c->culling = 0;
  c->builds_image_caches = 0;
  c->marker = s3_draw_of(g)->point_tags ? s3_draw_of(g)->point_tags->marker_graphic : nullptr;
  // Makes the draw part do the drawing itself instead of handing it to the edit part.
  g->edit_part->set_KOT_does_draw_through_edit_part(0);
  g->draw_part->HK_draw_in_context(c.get());
  // The caller's list is replaced, not extended, so a drawing without a path leaves it empty even
  // if it held entries before.
  if (paths) *paths = c->paths;
  return c->fills;
}

}  // namespace

// A point needs three numbers. "1 2 3 4\n5" gives one point and drops the 4 and 5, and the x in "1
// 2 3 x 5 6" spoils the second triple but not the first. Line ends count as blanks. Commas
// separate numbers in mode 3 but not in mode 1.
TEST(Scatter3DText, NumbersAreReadInTriples) {
  const struct {
    const char *text;
    uint32_t mode;
    uint32_t points;
  } cases[] = {
      {"1 2 3\n4 5 6", 1, 2}, {"1 2 3 4\n5", 1, 1}, {"1,2,3", 1, 0}, {"1,2,3", 3, 1},
      {"", 1, 0},             {" \t\r\n", 1, 0},    {"1 2 3 x 5 6", 1, 1}, {"1e2 -2.5 .5\n\n", 1, 1},
  };
  for (const auto &c : cases) {
    ZQ_Ref<KOG_Point3D_Array> p((new KOG_Point3D_Array)->KOF_init());
    // An old point is put in first, so the counts also show that reading replaces the contents:
    // empty text must give 0 and not 1.
    p->KOG_append_point3d({9, 9, 9});
    RP_Scatter3D_Data::RP_read_points_from_text_into_mode(s3_bytes(c.text).get(), p.get(), c.mode);
    EXPECT_EQ(p->count, c.points) << "\"" << c.text << "\" mode " << c.mode;
  }
  ZQ_Ref<KOG_Point3D_Array> p((new KOG_Point3D_Array)->KOF_init());
  RP_Scatter3D_Data::RP_read_points_from_text_into_mode(s3_bytes("1e2 -2.5 .5").get(), p.get(), 1);
  ASSERT_EQ(p->count, 1u);
  EXPECT_EQ(p->elements[0].x, 100);
  EXPECT_EQ(p->elements[0].y, -2.5);
  EXPECT_EQ(p->elements[0].z, 0.5);
  // A token longer than 255 characters is cut and read on as the next one.
  ZQ_Ref<KOG_Point3D_Array> q((new KOG_Point3D_Array)->KOF_init());
  // The 300 digits are read as 255 and then 45, which makes two numbers, one short of a point.
  RP_Scatter3D_Data::RP_read_points_from_text_into_mode(s3_bytes(std::string(300, '1')).get(), q.get(), 1);
  EXPECT_EQ(q->count, 0u);
}

// The separators stand between items only: two points give "1 2 3\n4 5 6" without a line feed at
// the end, and so the text can be read back without a remainder.
TEST(Scatter3DText, PointsAreWrittenWithBlanksAndLineFeedsBetween) {
  ZQ_Ref<KOF_String> out = s3_bytes("");
  RP_Scatter3D_Data::RP_write_points_to_text_mode(s3_points_of({{1, 2.5, -3}}).get(), out.get(), 1);
  EXPECT_EQ(s3_text_of(out.get()), "1 2.5 -3");
  ZQ_Ref<KOF_String> two = s3_bytes("");
  RP_Scatter3D_Data::RP_write_points_to_text_mode(s3_points_of({{1, 2, 3}, {4, 5, 6}}).get(), two.get(), 1);
  EXPECT_EQ(s3_text_of(two.get()), "1 2 3\n4 5 6");
  // Writing replaces the text even when there are no points, so "kept" does not survive.
  ZQ_Ref<KOF_String> none = s3_bytes("kept");
  RP_Scatter3D_Data::RP_write_points_to_text_mode(s3_points_of({}).get(), none.get(), 1);
  EXPECT_EQ(s3_text_of(none.get()), "");
  // Read back, the text gives the same points.
  ZQ_Ref<KOG_Point3D_Array> back((new KOG_Point3D_Array)->KOF_init());
  RP_Scatter3D_Data::RP_read_points_from_text_into_mode(two.get(), back.get(), 1);
  ASSERT_EQ(back->count, 2u);
  EXPECT_EQ(back->elements[1].z, 6);
}

TEST(Scatter3DSource, ReversingAndBoundsStatus) {
  // Odd and even counts are both tried. With 3 points the x values 0, 1, 2 become 2, 1, 0 and the
  // middle point stays; with 1 point nothing moves. The source works here without a master
  // graphic.
  for (uint32_t n = 1; n <= 4; ++n) {
    ZQ_Ref<RP_Scatter3D_Source> s(static_cast<RP_Scatter3D_Source *>((new RP_Scatter3D_Source)->KOT_init_with_master(nullptr)));
    for (uint32_t i = 0; i < n; ++i) s->points->KOG_append_point3d({double(i), double(10 * i), double(100 * i)});
    s->KOT_reverse_path_direction();
    for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(s->points->elements[i].x, double(n - 1 - i)) << n << " points";
  }
  ZQ_Ref<RP_Scatter3D_Source> s(static_cast<RP_Scatter3D_Source *>((new RP_Scatter3D_Source)->KOT_init_with_master(nullptr)));
  // No points and points without a finite one give the same status, so code that needs bounds has
  // one case to test for.
  s->HK_update_geometry();
  EXPECT_EQ(s->bounds_status, RP_BOUNDS_NONE_FINITE);
  s->points->KOG_append_point3d({NAN, 1, 1});
  s->HK_update_geometry();
  EXPECT_EQ(s->bounds_status, RP_BOUNDS_NONE_FINITE);
  s->points->KOG_append_point3d({1, 2, 3});
  s->points->KOG_append_point3d({-1, 5, 4});
  s->HK_update_geometry();
  // One point has a NaN and two are finite. The bounds are taken from the finite ones, component
  // by component: x runs from -1 to 1, y up to 5 and z up to 4.
  EXPECT_EQ(s->bounds_status, RP_BOUNDS_SOME_FINITE);
  EXPECT_EQ(s->point_bounds.first.x, -1);
  EXPECT_EQ(s->point_bounds.second.y, 5);
  EXPECT_EQ(s->point_bounds.second.z, 4);
}

TEST(Scatter3DKind, NewScatterIsTheExampleSphereWithARedMarker) {
  Scatter_Scene s;
  KOT_Graphic_Master *g = s.new_scatter();
  ASSERT_NE(g, nullptr);
  ASSERT_NE(dynamic_cast<RP_Scatter3D *>(g), nullptr);
  KOG_Point3D_Array *p = s3_source_of(g)->points;
  ASSERT_EQ(p->count, 192u);
  // The first 24 points coincide at the lowest point of the sphere, (5, 5, 0). They are separate
  // entries all the same, so a count of distinct positions would be smaller than 192.
  for (uint32_t j = 0; j < 24; ++j) {
    EXPECT_NEAR(p->elements[j].x, 5, 1e-9);
    EXPECT_NEAR(p->elements[j].y, 5, 1e-9);
    EXPECT_NEAR(p->elements[j].z, 0, 1e-9);
  }
  for (uint32_t i = 0; i < 192; ++i) {
    const KOG_Point3D q = p->elements[i];
    // The sphere has its centre at (5, 5, 5) and a radius of 5, so its points span 0 to 10 on an
    // axis at most.
    EXPECT_NEAR(std::hypot(q.x - 5, q.y - 5, q.z - 5), 5, 1e-9);
  }
  EXPECT_EQ(s3_source_of(g)->bounds_status, RP_BOUNDS_ALL_FINITE);
  HK_Graphic_Attributes *a = s3_draw_of(g)->attributes;
  // Stroke and fill are off for the scatter itself, so a new one shows its markers and no
  // connecting path.
  EXPECT_EQ(a->stroke_mode, 0u);
  EXPECT_EQ(a->fill_mode, 0u);
  EXPECT_EQ(a->line_width, 0.1f);
  RP_Scatter3D_Point_Tags *tags = s3_draw_of(g)->point_tags;
  ASSERT_NE(tags, nullptr);
  // A comparison of pointers: the tags share the view points array of the draw part. A pull that
  // fills this array in place reaches the tags with no copying, and replacing the array on one
  // side would part them.
  EXPECT_EQ(tags->tag_points, s3_draw_of(g)->view_points);
  ASSERT_NE(dynamic_cast<HK_Circle *>(tags->marker_graphic), nullptr);
  auto *md = static_cast<HK_Graphic_Draw *>(tags->marker_graphic->draw_part);
  EXPECT_EQ(md->attributes->fill_mode, 1u);
  EXPECT_EQ(md->attributes->stroke_mode, 0u);
  const KOT_Color_Record red = md->attributes->fill_color->color;
  EXPECT_FLOAT_EQ(red.component_1, 1);
  EXPECT_FLOAT_EQ(red.component_2, 0);
  EXPECT_FLOAT_EQ(red.component_3, 0);
  EXPECT_FLOAT_EQ(red.component_4, 100 / 255.0f);
  const KOT_Rectangle r = tags->marker_graphic->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(r.maximum.x - r.minimum.x, 3);
  EXPECT_DOUBLE_EQ(r.maximum.y - r.minimum.y, 3);
  EXPECT_EQ(s3_draw_of(g)->color_table->count, 256u);
  // Direct edits are refused, and say how.
  auto *edit = static_cast<RP_Scatter3D_Edit *>(g->edit_part);
  ZQ_Ref<KOF_Widestring> why((new KOF_Widestring)->KOF_init());
  ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
  const struct {
    uint32_t category;
    const char *text;
  } refusals[] = {{1, "3D graphics do not have mouse edit capability."},
                  {2, "3D graphics do not have touch edit capability."},
                  {7, "3D graphics do not have direct edit capability."}};
  // Categories 1 and 2 have texts of their own, and another one, here 7, gets the general text. A
  // null event also gets the general text, and a null string is accepted with nothing written.
  for (const auto &c : refusals) {
    event->category = c.category;
    EXPECT_EQ(edit->KOT_describe_missing_edit_capability_event(why.get(), event.get()), 0);
    EXPECT_EQ(why->KOF_utf8_value(), c.text);
  }
  EXPECT_EQ(edit->KOT_describe_missing_edit_capability_event(why.get(), nullptr), 0);
  EXPECT_EQ(why->KOF_utf8_value(), "3D graphics do not have direct edit capability.");
  EXPECT_EQ(edit->KOT_describe_missing_edit_capability_event(nullptr, event.get()), 0);
  EXPECT_EQ(RP_Scatter3D_Edit::KOT_layer_edit_capabilities(g), 0u);
}

// The path points keep data order, so path index 30 belongs to source point 30. Index 30 lies past
// the first 24 points, which coincide and would give segments without length.
TEST(Scatter3DKind, ASegmentHitAnswersThe3DPointBetween) {
  Scatter_Scene s;
  KOT_Graphic_Master *g = s.new_scatter();
  KOG_Float_Point_Array *path = s3_draw_of(g)->path_points;
  ASSERT_EQ(path->count, 192u);
  const uint32_t i = 30;
  const KOG_Float_Point a = path->elements[i], b = path->elements[i + 1];
  ZQ_Ref<HK_Hit_Test_Context> c((new HK_Hit_Test_Context)->KOF_init());
  c->hit_tolerance = 0.25;
  // The middle of the segment on the page is expected to answer the middle of the two data points.
  // The sum is made in double, but the path points are floats, hence the allowance of 1e-3 below.
  c->hit_point = {(double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2};
  auto *edit = static_cast<RP_Scatter3D_Edit *>(g->edit_part);
  ASSERT_EQ(edit->KOT_hit_test(c.get()), 1);
  const KOG_Point3D d0 = s3_source_of(g)->points->elements[i], d1 = s3_source_of(g)->points->elements[i + 1];
  const KOG_Point3D h = edit->get_RP_hit_point();
  EXPECT_NEAR(h.x, (d0.x + d1.x) / 2, 1e-3);
  EXPECT_NEAR(h.y, (d0.y + d1.y) / 2, 1e-3);
  EXPECT_NEAR(h.z, (d0.z + d1.z) / 2, 1e-3);
  // A vertex answers its own data point; far away nothing is hit.
  c->hit_point = {a.x, a.y};
  ASSERT_EQ(edit->KOT_hit_test(c.get()), 1);
  // On the vertex itself the stored data point is answered without interpolation, so the
  // comparison can be exact.
  EXPECT_EQ(edit->get_RP_hit_point().z, d0.z);
  c->hit_point = {-1000, -1000};
  EXPECT_EQ(edit->KOT_hit_test(c.get()), 0);
}

TEST(Scatter3DDraw, NearnessColoursAndDepthOrder) {
  Scatter_Scene s;
  KOT_Graphic_Master *g = s.new_scatter();
  RP_Scatter3D_Draw *d = s3_draw_of(g);
  d->set_RP_color_mode(RP_COLOR_NEARNESS);
  d->HK_pull_source_data();
  ASSERT_EQ(d->color_values->length, 192u);
  // Both start outside the range 0 to 1, so the first value replaces them. The ends must be
  // reached exactly, which shows that nearness is scaled to the nearest and farthest point
  // present.
  double lo = 2, hi = -1;
  for (uint32_t i = 0; i < 192; ++i) lo = std::min(lo, d->color_values->elements[i]), hi = std::max(hi, d->color_values->elements[i]);
  EXPECT_DOUBLE_EQ(lo, 0);
  EXPECT_DOUBLE_EQ(hi, 1);
  KOF_Double_Array *tags = d->point_tags->tag_values;
  ASSERT_EQ(tags->length, 192u);
  // The tag values are in data order like the colour values, not in drawing order. The marker
  // range is set to 0 to 1 along with them, so no marker falls out of range.
  for (uint32_t i = 0; i < 192; ++i) EXPECT_EQ(tags->elements[i], d->color_values->elements[i]);
  EXPECT_EQ(d->point_tags->marker_value_minimum, 0);
  EXPECT_EQ(d->point_tags->marker_value_maximum, 1);
  // Farthest first: the drawing order ends nearer than it starts, and the
  // view points are the path points in that order.
  KOF_Unsigned_Array *order = d->depth_order;
  ASSERT_EQ(order->length, 192u);
  EXPECT_GT(d->color_values->elements[order->elements[191]], d->color_values->elements[order->elements[0]]);
  for (uint32_t i = 0; i < 192; ++i) EXPECT_EQ(d->view_points->elements[i].x, d->path_points->elements[order->elements[i]].x);
}

TEST(Scatter3DDraw, HeightColoursPickTheTableEnds) {
  Scatter_Scene s;
  KOT_Graphic_Master *g = s.new_scatter();
  RP_Scatter3D_Draw *d = s3_draw_of(g);
  d->set_RP_color_mode(RP_COLOR_HEIGHT);
  d->HK_pull_source_data();
  const std::vector<Scatter_Recorder::Fill> fills = s3_draw_markers(g);
  ASSERT_EQ(fills.size(), 192u);
  const KOG_Color_Record first = d->color_table->elements[0], last = d->color_table->elements[255];
  for (uint32_t i = 0; i < 192; ++i) {
    // Fill i belongs to the point drawn at place i, so the data index comes from depth_order.
    // Indexing the source with i itself would compare colours of different points.
    const uint32_t data = d->depth_order->elements[i];
    const double z = s3_source_of(g)->points->elements[data].z;
    // Only the lowest and highest points have a certain colour, table entries 0 and 255. Heights
    // between them give null and are skipped.
    const KOG_Color_Record *want = z == s3_source_of(g)->point_bounds.first.z    ? &first
                                   : z == s3_source_of(g)->point_bounds.second.z ? &last
                                                                             : nullptr;
    if (!want) continue;
    EXPECT_FLOAT_EQ(fills[i].color.component_1, float(want->c0)) << "point " << data;
    EXPECT_FLOAT_EQ(fills[i].color.component_3, float(want->c2)) << "point " << data;
  }
  // Without a colour table every marker is opaque white; the marker keeps
  // its own colour afterwards.
  d->color_table->KOF_resize_to_length(0);
  for (const auto &f : s3_draw_markers(g)) {
    EXPECT_FLOAT_EQ(f.color.component_1, 1);
    EXPECT_FLOAT_EQ(f.color.component_2, 1);
    EXPECT_FLOAT_EQ(f.color.component_4, 1);
  }
  // Drawing lends the marker other colours for a while. Red and white agree in the first
  // component, so the second, 0 for red, is the one that shows that the marker's own colour came
  // back.
  auto *md = static_cast<HK_Graphic_Draw *>(d->point_tags->marker_graphic->draw_part);
  EXPECT_FLOAT_EQ(md->attributes->fill_color->color.component_1, 1);
  EXPECT_FLOAT_EQ(md->attributes->fill_color->color.component_2, 0);
  // A mode without colour values is refused.
  d->set_RP_color_mode(9);
  EXPECT_EQ(d->color_mode, RP_COLOR_HEIGHT);
}

// A marker's width is its own 3 times (factor times value plus base). With factor 3 and base 1,
// value 1 gives 3 * (3 * 1 + 1) = 12 and value 0 gives 3 * (0 + 1) = 3.
TEST(Scatter3DDraw, MarkersScaleWithTagValuesAndSkipNonFinitePoints) {
  Scatter_Scene s;
  KOT_Graphic_Master *g = s.new_scatter();
  s3_set_points(g, {{2, 2, 2}, {5, 5, 5}, {8, 8, 8}});
  RP_Scatter3D_Point_Tags *tags = s3_draw_of(g)->point_tags;
  auto *values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  for (double v : {1.0, 2.0, 0.0}) values->KOF_double_array_append_element(v);
  tags->set_HK_tag_values(values);  // taken over
  tags->marker_size_factor = 3;
  tags->marker_size_base = 1;
  tags->marker_value_minimum = 0;
  tags->marker_value_maximum = 1;
  const std::vector<Scatter_Recorder::Fill> fills = s3_draw_markers(g);
  ASSERT_EQ(fills.size(), 2u);  // the value 2 is past the range
  std::vector<double> widths;
  for (const auto &f : fills) widths.push_back(f.frame.maximum.x - f.frame.minimum.x);
  // The fills arrive in depth order, which need not be the order of the values, so the widths are
  // sorted before they are compared.
  std::sort(widths.begin(), widths.end());
  EXPECT_NEAR(widths[0], 3, 1e-9);
  EXPECT_NEAR(widths[1], 12, 1e-9);
  // The marker is back to its own size after the scaled ones.
  const KOT_Rectangle r = tags->marker_graphic->bounds_part->bounds.reference;
  EXPECT_NEAR(r.maximum.x - r.minimum.x, 3, 1e-9);

  tags->marker_size_factor = 1;
  // Turns the connecting path on, which was off for a new scatter, so the drawings below record a
  // path besides the markers.
  s3_draw_of(g)->attributes->stroke_mode = 2;
  std::vector<std::string> paths;
  s3_set_points(g, {{2, 2, 2}, {NAN, 5, 5}, {8, 8, 8}, {9, 9, 9}});
  EXPECT_EQ(s3_source_of(g)->bounds_status, RP_BOUNDS_SOME_FINITE);
  // Three of the four points are finite and get a marker. The path still receives 4 points, the
  // NaN among them, through the call that leaves gaps, so the line breaks there instead of joining
  // its neighbours.
  EXPECT_EQ(s3_draw_markers(g, &paths).size(), 3u);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], "gaps 4 mode 1");
  // One coordinate that is NaN or infinite rules out the whole point. With no finite point left,
  // neither markers nor a path are drawn.
  s3_set_points(g, {{NAN, 5, 5}, {1, INFINITY, 1}});
  EXPECT_EQ(s3_source_of(g)->bounds_status, RP_BOUNDS_NONE_FINITE);
  EXPECT_EQ(s3_draw_markers(g, &paths).size(), 0u);
  EXPECT_TRUE(paths.empty());
  // With finite points alone the plain polyline call is used, so the gap handling is kept for data
  // that need it.
  s3_set_points(g, {{1, 1, 1}, {2, 2, 2}});
  s3_draw_markers(g, &paths);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], "polyline 2");
}

namespace {

// A missing list gives null, as does a list without a scatter. The elements are cast to the root
// class first, because dynamic_cast needs a polymorphic type to start from. The graph keeps
// ownership of the result.
KOT_Graphic_Master *s3_first_scatter(RP_Perspective_Graph *graph) {
  HK_Graphic_List *list = HK_graphic_list_of(graph->data_foreground_layer);
  KOF_Object_Array *all = list ? list->get_HK_graphic_array() : nullptr;
  for (uint32_t i = 0; all && i < all->length; ++i)
    if (auto *g = dynamic_cast<RP_Scatter3D *>(static_cast<ZQ_Root *>(all->elements[i]))) return g;
  return nullptr;
}

}  // namespace

TEST(Scatter3DArchive, DecodedOnlyUnderThePerspectiveMapping) {
  Scatter_Scene s;
  KOT_Graphic_Master *g = s.new_scatter();
  // Written to the field, since the setter would refuse 9. Decoding has to turn the unknown mode
  // into RP_COLOR_MARKER, so a bad value does not get through to drawing.
  s3_draw_of(g)->color_mode = 9;  // as a damaged archive may hold it
  s3_draw_of(g)->point_tags->label_type = RP_LABEL_XYZ;
  ZQ_Ref<KOF_String> whole = depth_test::encode(s.graph);
  ZQ_Ref<ZQ_Root> graph(depth_test::decode(whole.get(), s.root.get()));
  auto *copy = dynamic_cast<RP_Perspective_Graph *>(graph.get());
  ASSERT_NE(copy, nullptr);
  KOT_Graphic_Master *back = s3_first_scatter(copy);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(s3_source_of(back)->points->count, 192u);
  EXPECT_EQ(s3_draw_of(back)->color_mode, RP_COLOR_MARKER);
  ASSERT_NE(s3_draw_of(back)->point_tags, nullptr);
  // The sharing of the view points array must be set up again in the copy, and with the copy's own
  // array. Otherwise its tags would not follow its points.
  EXPECT_EQ(s3_draw_of(back)->point_tags->tag_points, s3_draw_of(back)->view_points);
  EXPECT_EQ(s3_draw_of(back)->color_table->count, 256u);
  // The decoded points are taken through the same two steps as edited ones, geometry and then
  // pull, before the drawing is counted.
  back->source_part->HK_update_geometry();
  back->draw_part->HK_pull_source_data();
  EXPECT_EQ(s3_draw_markers(back).size(), 192u);

  // The scatter alone under a parent that draws through the page mapping
  // (kind other than 4) is dropped.
  ZQ_Ref<KOF_String> alone = depth_test::encode(g);
  // The same bytes are decoded twice and the parent alone decides: under the root the scatter is
  // refused, under the data layer it is kept.
  EXPECT_EQ(depth_test::decode(alone.get(), s.root.get()), nullptr);
  ZQ_Ref<ZQ_Root> kept(depth_test::decode(alone.get(), s.layer()));
  EXPECT_NE(dynamic_cast<RP_Scatter3D *>(kept.get()), nullptr);
}

TEST(Scatter3DStacking, CodesStackOnTheNeighboursPoints) {
  Scatter_Scene s;
  KOT_Graphic_Master *below = s.new_scatter();
  KOT_Graphic_Master *above = s.new_scatter();
  // Neighbours are found by list position, so the two scatters must have indexes that follow each
  // other.
  ASSERT_EQ(above->source_part->get_KOT_list_index(), below->source_part->get_KOT_list_index() + 1);
  s3_set_points(below, {{1, 1, 1}});
  s3_set_points(above, {{3, 4, 5}});
  auto *op = (new RP_Data_Operation3D)->HK_init_with_graphic(above);
  s3_source_of(above)->set_HK_data_operation(op);
  // Looks up the graphics before and after this one. The setter below needs the previous one to
  // work out the unstacked values.
  op->RP_find_neighbours();
  EXPECT_EQ(op->get_RP_previous_graphic(), below);
  EXPECT_EQ(op->get_RP_next_graphic(), nullptr);
  // The setter keeps the drawn value and derives the unstacked one: x is drawn at 3 over a
  // neighbour at 1, so 3 - 1 = 2 is stored. y has no operation and stays 4.
  op->set_RP_x_operation(RP_STACK_ON_PREVIOUS);
  EXPECT_EQ(op->unstacked_points->elements[0].x, 2);
  EXPECT_EQ(op->unstacked_points->elements[0].y, 4);
  // Stacking gives the neighbour an operation as well, though it had none, which lets the two take
  // part in each other's changes.
  EXPECT_NE(s3_source_of(below)->data_operation, nullptr);
  // Recomputing adds the neighbour again, 2 + 1 = 3, so turning stacking on does not move the
  // graphic.
  above->source_part->HK_update_geometry();
  EXPECT_EQ(s3_source_of(above)->points->elements[0].x, 3);
  // Moving the one below moves the stacked one.
  s3_source_of(below)->points->elements[0].x = 10;
  above->source_part->HK_update_geometry();
  EXPECT_EQ(s3_source_of(above)->points->elements[0].x, 12);
  EXPECT_EQ(s3_source_of(above)->points->elements[0].y, 4);
  // A change is bracketed only while something depends on it.
  EXPECT_TRUE(op->RP_begin_change());
  EXPECT_EQ(op->reference_state, uint32_t(HK_REFERENCE_REFRESH_PENDING));
  op->RP_end_change();
  EXPECT_EQ(op->reference_state, uint32_t(HK_REFERENCE_REFRESHED));
  auto *below_op = static_cast<RP_Data_Operation3D *>(s3_source_of(below)->data_operation);
  below_op->RP_find_neighbours();
  below_op->reference_state = 0;
  EXPECT_TRUE(below_op->RP_is_inactive() == false);  // the one above stacks on it
  // The raw setter changes the code without converting the unstacked values. With nothing stacked
  // on it, the lower operation counts as inactive, and RP_begin_change answers false and leaves
  // the state at 0.
  op->raw_set_RP_x_operation(0);
  EXPECT_TRUE(below_op->RP_is_inactive());
  EXPECT_FALSE(below_op->RP_begin_change());
  EXPECT_EQ(below_op->reference_state, 0u);
}

TEST(Scatter3DStacking, MissingOrShortNeighboursLimitTheStack) {
  Scatter_Scene s;
  KOT_Graphic_Master *first = s.new_scatter();
  KOT_Graphic_Master *second = s.new_scatter();
  std::vector<KOG_Point3D> eight, five;
  for (int i = 0; i < 8; ++i) eight.push_back({double(i), 0, 0});
  // The five points share x = 100, so a sum shows at a glance which unstacked value went into it.
  for (int i = 0; i < 5; ++i) five.push_back({100, 0, 0});
  s3_set_points(first, eight);
  s3_set_points(second, five);
  auto *op = (new RP_Data_Operation3D)->HK_init_with_graphic(first);
  s3_source_of(first)->set_HK_data_operation(op);
  // First in its list: code 1 draws the unstacked values.
  op->raw_set_RP_x_operation(RP_STACK_ON_PREVIOUS);
  first->source_part->HK_update_geometry();
  EXPECT_EQ(s3_source_of(first)->points->count, 8u);
  EXPECT_EQ(s3_source_of(first)->points->elements[7].x, 7);
  // Code 2 against a next graphic of 5 points: 5 points drawn.
  op->raw_set_RP_x_operation(RP_STACK_ON_NEXT);
  first->source_part->HK_update_geometry();
  ASSERT_EQ(s3_source_of(first)->points->count, 5u);
  EXPECT_EQ(s3_source_of(first)->points->elements[4].x, 104);

  // A previous graphic without 3-D points counts as missing.
  KOT_Graphic_Master *circle = s.add(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(s.layer()));
  ASSERT_NE(circle, nullptr);
  KOT_Graphic_Master *third = s.new_scatter();
  s3_set_points(third, {{1, 2, 3}});
  auto *op3 = (new RP_Data_Operation3D)->HK_init_with_graphic(third);
  s3_source_of(third)->set_HK_data_operation(op3);
  op3->raw_set_RP_y_operation(RP_STACK_ON_PREVIOUS);
  third->source_part->HK_update_geometry();
  EXPECT_EQ(op3->get_RP_previous_graphic(), nullptr);
  EXPECT_EQ(s3_source_of(third)->points->elements[0].y, 2);
}

TEST(Scatter3DStacking, AChainOfStackedGraphicsEnds) {
  Scatter_Scene s;
  KOT_Graphic_Master *g[3];
  RP_Data_Operation3D *op[3];
  for (int i = 0; i < 3; ++i) {
    g[i] = s.new_scatter();
    s3_set_points(g[i], {{1, 1, 1}});
  }
  // Operations are attached in a second loop, when the three graphics are in the list, so the
  // neighbour search finds both sides.
  for (int i = 0; i < 3; ++i) {
    op[i] = (new RP_Data_Operation3D)->HK_init_with_graphic(g[i]);
    s3_source_of(g[i])->set_HK_data_operation(op[i]);
    op[i]->RP_find_neighbours();
  }
  // With z at 1 throughout, the second and third graphics store 1 - 1 = 0 as their unstacked z.
  // Whatever z the first one has is then drawn by the other two.
  op[1]->set_RP_z_operation(RP_STACK_ON_PREVIOUS);
  op[2]->set_RP_z_operation(RP_STACK_ON_PREVIOUS);
  // The middle one changes: both neighbours are recomputed, come back to
  // it and stop there.
  s3_source_of(g[0])->points->elements[0].z = 5;
  // The update starts in the middle and reaches both ways. The second becomes 0 + 5 = 5, and the
  // third, stacked on the second, becomes 5 as well.
  g[1]->source_part->HK_update_geometry();
  EXPECT_EQ(s3_source_of(g[1])->points->elements[0].z, 5);
  EXPECT_EQ(s3_source_of(g[2])->points->elements[0].z, 5);
  for (RP_Data_Operation3D *o : op) {
    EXPECT_EQ(o->reference_state, uint32_t(HK_REFERENCE_REFRESHED));
    // The guard that ends the round trip between neighbours must be back at 0, ready for the next
    // update.
    EXPECT_EQ(o->neighbour_guard, 0);
  }
}

TEST(Scatter3DStacking, UnstackedPointsRoundTripAndFollowEdits) {
  Scatter_Scene s;
  KOT_Graphic_Master *below = s.new_scatter();
  KOT_Graphic_Master *above = s.new_scatter();
  s3_set_points(below, {{1, 1, 1}, {2, 2, 2}});
  s3_set_points(above, {{5, 5, 5}, {6, 6, 6}});
  ZQ_Ref<RP_Data_Operation3D> op((new RP_Data_Operation3D)->HK_init_with_graphic(above));
  op->RP_find_neighbours();
  // The drawn y values 5 and 6 over 1 and 2 below both give an unstacked 4.
  op->set_RP_y_operation(RP_STACK_ON_PREVIOUS);
  // Callers pass drawn points, and the operation converts them. At index 1 the neighbour's y is 2,
  // so 10 is stored as 8, while x has no operation and is stored as 10.
  op->RP_set_unstacked_at_point(1, {10, 10, 10});
  EXPECT_EQ(op->unstacked_points->elements[1].x, 10);
  EXPECT_EQ(op->unstacked_points->elements[1].y, 8);
  // An inserted point is measured against the neighbour's point at the same index: 3 - 1 = 2. The
  // later points move up by one until the removal below brings them back.
  op->RP_insert_unstacked_at_point(0, {3, 3, 3});
  ASSERT_EQ(op->unstacked_points->count, 3u);
  EXPECT_EQ(op->unstacked_points->elements[0].y, 2);
  op->RP_remove_unstacked_at(0);
  op->RP_set_unstacked_at_point(99, {0, 0, 0});  // past the end: nothing
  ASSERT_EQ(op->unstacked_points->count, 2u);
  ZQ_Ref<KOF_String> saved = depth_test::encode(op.get());
  // An operation can be decoded without a parent. The codes and the unstacked points, not the
  // drawn ones, are what must come back, since the drawn ones can be worked out again.
  ZQ_Ref<ZQ_Root> back(depth_test::decode(saved.get(), nullptr));
  auto *copy = dynamic_cast<RP_Data_Operation3D *>(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->y_operation, uint32_t(RP_STACK_ON_PREVIOUS));
  EXPECT_EQ(copy->x_operation, 0u);
  ASSERT_EQ(copy->unstacked_points->count, 2u);
  EXPECT_EQ(copy->unstacked_points->elements[1].y, 8);
}

namespace {

// A listing that counts the refreshes a listed scatter asks for.
class Counting_Listing : public RP_Scatter3D_Table {
 public:
  int updates = 0;
  // The base method is not called, so the listing is counted but not rebuilt.
  void HK_update_listing() override { ++updates; }
};

}  // namespace

TEST(Scatter3DListing, AListedScatterRefreshesItsListing) {
  Scatter_Scene s;
  KOT_Graphic_Master *g = s.new_scatter();
  ZQ_Ref<Counting_Listing> listing(static_cast<Counting_Listing *>((new Counting_Listing)->KOF_init()));
  // The source reports to its arranger when its geometry is updated, so one update must give one
  // refresh.
  g->source_part->set_KOT_arranger(listing.get());
  g->source_part->HK_update_geometry();
  EXPECT_EQ(listing->updates, 1);
  // Out of every list, the listing is left alone.
  const uint32_t index = g->source_part->get_KOT_list_index();
  g->source_part->set_KOT_list_index(0xFFFFFFFFu);
  g->source_part->HK_update_geometry();
  EXPECT_EQ(listing->updates, 1);
  // The index is put back and the arranger cleared before the test ends. The listing is declared
  // after the scene and so is destroyed before it, and the scatter must not name it while the
  // scene closes.
  g->source_part->set_KOT_list_index(index);
  g->source_part->set_KOT_arranger(nullptr);
}

TEST(Scatter3DKind, TheDescriptorAndRecordNameTheKind) {
  HK_Kind_Descriptor *d = RP_Scatter3D_Edit::HK_kind_descriptor();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->HK_title_at(0)->KOF_utf8_value(), "3D Scatter");
  EXPECT_EQ(d->HK_identifier_at(0)->KOF_utf8_value(), "RPD_Scatter");
  EXPECT_EQ(KOF_text(d->get_HK_help_page_path()), "Data3DGraphics/Scatter/index.html");
  // The same pointer comes back on a second call, so the descriptor is made once and shared. The
  // class record below behaves the same way.
  EXPECT_EQ(RP_Scatter3D_Edit::HK_kind_descriptor(), d);
  HK_Class_Information *record = RP_Scatter3D::HK_class_information();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record, RP_Scatter3D::HK_class_information());
}

TEST(Scatter3DDraw, LabelTextsByKind) {
  Scatter_Scene s;
  KOT_Graphic_Master *g = s.new_scatter();
  s3_set_points(g, {{1, 2.5, -3}, {4, 5, 6}});
  RP_Scatter3D_Point_Tags *tags = s3_draw_of(g)->point_tags;
  ASSERT_NE(tags->label_graphic, nullptr);
  auto *label = static_cast<HK_Label_Source *>(tags->label_graphic->source_part);
  auto *values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  // The single value is NaN and belongs to index 0. Index 1 lies past the end, which gives two
  // different cases for the value label.
  values->KOF_double_array_append_element(NAN);
  tags->set_HK_tag_values(values);  // taken over
  tags->set_HK_tag_label_prefix(KOF_new_string("<"));
  tags->set_HK_tag_label_suffix(KOF_new_string(">"));
  // The number label counts from 1, so index 1 reads 2. A NaN value leaves the prefix and suffix
  // with nothing between them, while a missing value or text gives one blank without them.
  const struct {
    uint32_t kind, index;
    const char *text;
  } cases[] = {{RP_LABEL_NUMBER, 1, "<2>"}, {RP_LABEL_X, 0, "<1>"},        {RP_LABEL_Y, 0, "<2.5>"},
               {RP_LABEL_Z, 0, "<-3>"},     {RP_LABEL_XYZ, 0, "<1, 2.5, -3>"}, {RP_LABEL_AFFIXES, 0, "<>"},
               {RP_LABEL_VALUE, 0, "<>"},   {RP_LABEL_VALUE, 1, " "},       {RP_LABEL_TEXT, 0, " "}};
  for (const auto &c : cases) {
    tags->label_type = c.kind;
    EXPECT_TRUE(tags->RP_build_label_text(c.index));
    EXPECT_EQ(label->get_HK_text()->KOF_utf8_value(), c.text) << "kind " << c.kind;
  }
  tags->label_type = 42;
  // An unknown kind answers false and leaves the label as the last case set it.
  EXPECT_FALSE(tags->RP_build_label_text(0));
  EXPECT_EQ(label->get_HK_text()->KOF_utf8_value(), " ");
  // Labels are measured; none are drawn in a depth-effect pass.
  tags->label_type = RP_LABEL_XYZ;
  tags->HK_update_label_size();
  EXPECT_GT(tags->label_size.x, 0);
  ZQ_Ref<Scatter_Recorder> c(static_cast<Scatter_Recorder *>((new Scatter_Recorder)->KOF_init()));
  c->culling = 0;
  c->builds_image_caches = 0;
  // With the markers off, the recorded calls can come from the labels alone. A depth pass of 0
  // records nothing, and -1, outside such a pass, records them.
  tags->draws_markers = 0;
  c->depth_pass = 0;
  tags->HK_draw_tags_in_context(c.get());
  EXPECT_EQ(c->get_HK_recorded_calls()->length, 0u);
  c->depth_pass = -1;
  tags->HK_draw_tags_in_context(c.get());
  EXPECT_GT(c->get_HK_recorded_calls()->length, 0u);
}

TEST(Scatter3DKind, TheSamplePageHoldsAScatter) {
  Scatter_Scene s;
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(RP_fill_sample_perspective_page(s.root.get()));
  ASSERT_NE(graph, nullptr);
  KOT_Graphic_Master *scatter = s3_first_scatter(graph);
  ASSERT_NE(scatter, nullptr);
  EXPECT_EQ(s3_source_of(scatter)->points->count, 192u);
  // The sample scatter differs from a new one in that its path is stroked as well, and it takes
  // its marker colours from the height.
  EXPECT_EQ(s3_draw_of(scatter)->color_mode, RP_COLOR_HEIGHT);
  EXPECT_NE(s3_draw_of(scatter)->attributes->stroke_mode, 0u);
}

TEST(Scatter3DStacking, EachNeighbourIsRecomputedOnce) {
  Scatter_Scene s;
  KOT_Graphic_Master *g[3];
  RP_Data_Operation3D *op[3];
  for (int i = 0; i < 3; ++i) {
    g[i] = s.new_scatter();
    s3_set_points(g[i], {{1, 1, 1}});
  }
  for (int i = 0; i < 3; ++i) {
    op[i] = (new RP_Data_Operation3D)->HK_init_with_graphic(g[i]);
    s3_source_of(g[i])->set_HK_data_operation(op[i]);
    op[i]->RP_find_neighbours();
  }
  // The middle graphic has a neighbour on either side, one it stacks on and one stacked on it, so
  // an update there has two ways to spread.
  op[1]->set_RP_y_operation(RP_STACK_ON_PREVIOUS);
  op[2]->set_RP_y_operation(RP_STACK_ON_PREVIOUS);
  ZQ_Ref<Counting_Listing> first(static_cast<Counting_Listing *>((new Counting_Listing)->KOF_init()));
  ZQ_Ref<Counting_Listing> last(static_cast<Counting_Listing *>((new Counting_Listing)->KOF_init()));
  // The listings serve as counters: a source that updates its geometry asks its listing for one
  // refresh. A count of 2 would mean that the update came back to a neighbour it had already
  // recomputed.
  g[0]->source_part->set_KOT_arranger(first.get());
  g[2]->source_part->set_KOT_arranger(last.get());
  g[1]->source_part->HK_update_geometry();
  EXPECT_EQ(first->updates, 1);
  EXPECT_EQ(last->updates, 1);
  // Cleared while the listings still exist, because they are destroyed before the scene is.
  g[0]->source_part->set_KOT_arranger(nullptr);
  g[2]->source_part->set_KOT_arranger(nullptr);
}

TEST(Scatter3DKind, ThePaintColourFollowsWhatIsDrawn) {
  Scatter_Scene s;
  KOT_Graphic_Master *g = s.new_scatter();
  auto *edit = static_cast<RP_Scatter3D_Edit *>(g->edit_part);
  RP_Scatter3D_Draw *d = s3_draw_of(g);
  auto *marker_draw = static_cast<HK_Graphic_Draw *>(d->point_tags->marker_graphic->draw_part);
  // The paint colour is chosen in order: the stroke if the path is drawn, else the marker's fill,
  // else the label colour, else null. The pointers are compared, so an edit of the answered colour
  // acts on the one in use.
  EXPECT_EQ(edit->HK_paint_color(), marker_draw->attributes->fill_color);
  d->attributes->stroke_mode = 2;
  EXPECT_EQ(edit->HK_paint_color(), d->attributes->stroke_color);
  d->attributes->stroke_mode = 0;
  d->point_tags->draws_markers = 0;
  EXPECT_EQ(edit->HK_paint_color(), d->point_tags->label_color);
  d->point_tags->draws_labels = 0;
  EXPECT_EQ(edit->HK_paint_color(), nullptr);
  // The edit points are the path points, which are in data order. The view points would give
  // indexes in drawing order, and these change with the depth.
  EXPECT_EQ(edit->get_HK_edit_points(), d->path_points);
}
