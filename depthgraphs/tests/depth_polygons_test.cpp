// The 3-D polygons: the sample cube, the depth comparison and order, the
// colour index rule, refusal of counts that do not describe the vertices,
// and decoding only under the perspective mapping.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_polygons.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include "depthgraphs/tests/depth_test_scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Polygons_Scene : depth_test::Scene {
  Polygons_Scene() : Scene(depth_test::SCENE_FRAMED) {}
  // Goes through the edit part's factory, which supplies the sample cube, then adds the graphic to
  // the data layer. The pull at the end fills the draw part's view points, order and colour
  // values, so tests can read them at once.
  KOT_Graphic_Master *new_polygons() const {
    auto *g = static_cast<KOT_Graphic_Master *>(
        RP_Polygons3D_Edit::HK_new_graphic_of_kind_variant_parent(RP_Polygons3D::KOF_class_record(), 0, layer()));
    if (!g) return nullptr;
    HK_graphic_list_of(layer())->HK_add_graphic(g);
    g->draw_part->HK_pull_source_data();
    return g;
  }
};

// Neither cast is checked, so these two take nothing but polygon graphics.
RP_Polygons3D_Source *pg_source(KOT_Graphic_Master *g) { return static_cast<RP_Polygons3D_Source *>(g->source_part); }
RP_Polygons3D_Draw *pg_draw(KOT_Graphic_Master *g) { return static_cast<RP_Polygons3D_Draw *>(g->draw_part); }

class Polygons_Recorder : public HK_Recording_Context {
 public:
  KOT_Color_Record current{};
  std::vector<KOT_Color_Record> fills;
  // Strokes are counted without their colour, separately from fills, because a face turned away
  // can be stroked without being filled.
  uint32_t strokes = 0;
  void HK_set_fill_color_value(const KOT_Color_Record *record) override {
    if (record) current = *record;
  }
  void HK_fill_path() override { fills.push_back(current); }
  void HK_stroke_path() override { ++strokes; }
};

// Paints from what the draw part already holds. After a change to the source or the colours, call
// HK_pull_source_data first.
ZQ_Ref<Polygons_Recorder> pg_paint(KOT_Graphic_Master *g) {
  ZQ_Ref<Polygons_Recorder> c(static_cast<Polygons_Recorder *>((new Polygons_Recorder)->KOF_init()));
  c->culling = 0;
  c->builds_image_caches = 0;
  if (g->edit_part) g->edit_part->set_KOT_does_draw_through_edit_part(0);
  g->draw_part->HK_draw_in_context(c.get());
  return c;
}

// A palette entry that differs from the others in its second field, which reaches the recorder as
// component_1.
KOG_Color_Record pg_entry(double red) { return KOG_Color_Record{0, red, 0, 0, 1, 0, 0}; }

}  // namespace

TEST(Polygons3D, NewGraphicHoldsTheSampleCube) {
  Polygons_Scene scene;
  KOT_Graphic_Master *g = scene.new_polygons();
  ASSERT_NE(dynamic_cast<RP_Polygons3D *>(g), nullptr);
  RP_Polygons3D_Source *s = pg_source(g);
  // Six faces of four corners: faces do not share vertices, so the cube has 24 points and not 8.
  ASSERT_EQ(s->points->count, 24u);
  ASSERT_EQ(s->vertex_counts->length, 6u);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(s->vertex_counts->elements[i], 4u);
  ASSERT_EQ(pg_draw(g)->color_values->length, 6u);
  const KOG_Box3D b = s->point_bounds;
  EXPECT_EQ(b.first.x, 1);
  EXPECT_EQ(b.first.z, 1);
  EXPECT_EQ(b.second.y, 2);
  EXPECT_EQ(b.second.z, 2);
  // Face 2 (y = l) starts at (l, l, u).
  EXPECT_EQ(s->points->elements[4].z, 2);
  // Element 4 is the first vertex of the second face. With l = 1 and u = 2 it is (1, 1, 2).
  EXPECT_EQ(s->points->elements[4].y, 1);
  // Drawing order is a permutation of the six faces; some faces lean to
  // the eye and are filled, the others not.
  EXPECT_EQ(pg_draw(g)->order->length, 6u);
  const size_t filled = pg_paint(g)->fills.size();
  EXPECT_GT(filled, 0u);
  EXPECT_LT(filled, 6u);
  // Clearing has to be followed by the geometry update and then the pull, in that order, so that
  // the draw part takes over the emptied source.
  static_cast<RP_Polygons3D_Edit *>(g->edit_part)->RP_clear_polygons();
  g->source_part->HK_update_geometry();
  g->draw_part->HK_pull_source_data();
  EXPECT_TRUE(pg_paint(g)->fills.empty());
}

TEST(Polygons3D, PointTagsAreMadeOnceAndDrawnAtTheViewPoints) {
  Polygons_Scene scene;
  KOT_Graphic_Master *g = scene.new_polygons();
  ASSERT_EQ(pg_draw(g)->point_tags, nullptr);
  const ZQ_Selector ensure = KOF_selector_from_name("HK_ensure_point_tags");
  ASSERT_TRUE(g->edit_part->KOF_responds_to_selector(ensure));
  // The method is reached by its selector name, so renaming it would break this call at run time
  // and not at compile time.
  g->edit_part->KOF_perform_selector_with_arguments(ensure, "v", nullptr, nullptr);
  auto *tags = dynamic_cast<HK_Point_Tag_Variant_2 *>(pg_draw(g)->point_tags);
  ASSERT_NE(tags, nullptr);
  // Compares pointers: the tags use the draw part's own view point array and not a copy, so both
  // see the same positions.
  EXPECT_EQ(tags->get_HK_view_point_list(), pg_draw(g)->view_points);
  g->edit_part->KOF_perform_selector_with_arguments(ensure, "v", nullptr, nullptr);
  EXPECT_EQ(pg_draw(g)->point_tags, tags);
}

// The result is 1 for equal, 2 when the first range is greater and 3 when it is less. The first
// members decide; the second ones count when the first are equal within the tolerance.
TEST(Polygons3D, DepthRangesCompareWithinTheirTolerance) {
  EXPECT_EQ(RP_compare_depth_ranges({2, 3}, {1, 3}), 2);
  EXPECT_EQ(RP_compare_depth_ranges({1, 3}, {2, 3}), 3);
  EXPECT_EQ(RP_compare_depth_ranges({1, 3}, {1 + 1e-13, 2}), 2);  // x equal within tolerance: y decides
  EXPECT_EQ(RP_compare_depth_ranges({1, 2}, {1, 2}), 1);
  // Negative depths: the tolerance is negative, equal pairs compare greater
  // both ways.
  EXPECT_EQ(RP_compare_depth_ranges({-1, -1}, {-1, -1}), 2);
}

TEST(Polygons3D, ColourIndexRuleAndPalette) {
  Polygons_Scene scene;
  KOT_Graphic_Master *g = scene.new_polygons();
  RP_Polygons3D_Draw *d = pg_draw(g);
  d->color_mode = RP_POLY_COLOR_VALUE;
  d->attributes->stroke_mode = 1;  // stroked polygons show even the unfilled faces
  d->color_table->KOF_resize_to_length(0);
  // Entry i has red i / 255, so the red of a painted face tells which entry was chosen.
  for (int i = 0; i < 256; ++i) d->color_table->KOG_append_hepta(pg_entry(i / 255.0));
  // Mode 3 keeps the values its owner wrote (the radiance pull replaced
  // the cube's).
  for (uint32_t i = 0; i < 6; ++i) d->color_values->elements[i] = 1.0;
  g->draw_part->HK_pull_source_data();
  ZQ_Ref<Polygons_Recorder> painted = pg_paint(g);
  ASSERT_FALSE(painted->fills.empty());
  for (const KOT_Color_Record &c : painted->fills) EXPECT_FLOAT_EQ(c.component_1, 1.0f);  // value 1.0: entry 255
  // All six faces are stroked, including those left unfilled, so strokes can outnumber fills.
  EXPECT_EQ(painted->strokes, 6u);
  // A value below 0 has no palette entry, and its polygon is skipped altogether.
  for (uint32_t i = 0; i < 6; ++i) d->color_values->elements[i] = -0.01;
  g->draw_part->HK_pull_source_data();
  painted = pg_paint(g);
  EXPECT_TRUE(painted->fills.empty());
  EXPECT_EQ(painted->strokes, 0u);  // skipped polygons are not stroked either

  // Distance colours of equal distances are 0, not a division by nothing.
  d->color_mode = RP_POLY_COLOR_DISTANCE;
  g->draw_part->HK_pull_source_data();
  // Both comparisons are false for NaN, so a zero divided by zero would fail here.
  for (uint32_t i = 0; i < 6; ++i) EXPECT_TRUE(d->color_values->elements[i] >= 0 && d->color_values->elements[i] <= 1);
}

TEST(Polygons3D, CountsThatDoNotDescribeTheVerticesAreRefused) {
  Polygons_Scene scene;
  KOT_Graphic_Master *g = scene.new_polygons();
  RP_Polygons3D_Source *s = pg_source(g);
  KOF_Unsigned_Array *kept = s->vertex_counts;
  struct Case {
    std::vector<uint32_t> counts;
    bool fits;
  };
  // The cube has 24 points. Five fours make 20 and are refused; {2, 22} adds up but contains a
  // polygon of two vertices; {24} is one large polygon. An empty list fits although points are
  // present.
  const Case cases[] = {{{4, 4, 4, 4, 4, 4}, true}, {{4, 4, 4, 4, 4}, false}, {{2, 22}, false}, {{24}, true}, {{}, true}};
  for (const Case &c : cases) {
    auto *counts = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init());
    for (uint32_t n : c.counts) counts->KOF_unsigned_array_append_element(n);
    EXPECT_EQ(RP_polygon_counts_fit(s->points, counts), c.fits);
    counts->KOF_release();
  }
  // A 129-vertex polygon.
  ZQ_Ref<KOG_Point3D_Array> many(static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init()));
  for (int i = 0; i < 129; ++i) many->KOG_append_point3d({double(i), 0, 0});
  ZQ_Ref<KOF_Unsigned_Array> one(static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init()));
  one->KOF_unsigned_array_append_element(129);
  // The count matches the 129 points, so the refusal comes from the size of the polygon and not
  // from the sum.
  EXPECT_FALSE(RP_polygon_counts_fit(many.get(), one.get()));

  auto *wrong = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init());
  wrong->KOF_unsigned_array_append_element(5);
  // The setter takes over the caller's reference, so the test must not release the array itself.
  // Five vertices do not describe 24 points, and the old array stays in place.
  s->set_RP_vertex_counts(wrong);  // refused and released
  EXPECT_EQ(s->vertex_counts, kept);
  // Counts changed in place behind the source's back draw nothing.
  s->vertex_counts->elements[0] = 100;
  g->draw_part->HK_pull_source_data();
  EXPECT_EQ(pg_draw(g)->order->length, 0u);
  EXPECT_TRUE(pg_paint(g)->fills.empty());
}

TEST(Polygons3D, DecodedOnlyUnderThePerspectiveMapping) {
  Polygons_Scene scene;
  KOT_Graphic_Master *g = scene.new_polygons();
  ZQ_Ref<KOF_String> bytes = depth_test::encode(g);
  EXPECT_EQ(depth_test::decode(bytes.get(), scene.root.get()), nullptr);
  ZQ_Ref<ZQ_Root> back(depth_test::decode(bytes.get(), scene.layer()));
  auto *copy = dynamic_cast<RP_Polygons3D *>(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(pg_source(copy)->points->count, 24u);
  EXPECT_EQ(pg_source(copy)->vertex_counts->length, 6u);

  // An archive whose counts do not add up is read without its polygons.
  pg_source(g)->vertex_counts->elements[5] = 9;
  ZQ_Ref<KOF_String> broken = depth_test::encode(g);
  ZQ_Ref<ZQ_Root> dropped(depth_test::decode(broken.get(), scene.layer()));
  ASSERT_NE(dynamic_cast<RP_Polygons3D *>(dropped.get()), nullptr);
  // The graphic itself still decodes; its points are dropped along with the counts that failed to
  // match.
  EXPECT_EQ(pg_source(static_cast<KOT_Graphic_Master *>(dropped.get()))->points->count, 0u);
}
