// The 3-D volume: grid values in 0 ... 1 become cubes in the inner
// polygons, the example ball and its synchronised colours, degenerate
// grids, and decoding with the inner graphic.
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_polygons.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include "depthgraphs/tests/depth_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A framed test scene that can place a volume graphic on its layer.
struct Volume_Scene : depth_test::Scene {
  Volume_Scene() : Scene(depth_test::SCENE_FRAMED) {}
  // Creates the volume through its edit class, puts it in the layer's graphic list and pulls its
  // source data, so tests can read the inner polygons straight away. Returns null if creation
  // fails or yields another class.
  RP_Volume3D *new_volume() const {
    auto *g = static_cast<KOT_Graphic_Master *>(
        RP_Volume3D_Edit::HK_new_graphic_of_kind_variant_parent(RP_Volume3D::KOF_class_record(), 0, layer()));
    if (!g) return nullptr;
    HK_graphic_list_of(layer())->HK_add_graphic(g);
    g->draw_part->HK_pull_source_data();
    return dynamic_cast<RP_Volume3D *>(g);
  }
};

RP_Volume3D_Source *vol_source(KOT_Graphic_Master *g) { return static_cast<RP_Volume3D_Source *>(g->source_part); }
RP_Polygons3D_Source *vol_inner_source(RP_Volume3D *v) {
  return static_cast<RP_Polygons3D_Source *>(v->polygons_graphic->source_part);
}
RP_Polygons3D_Draw *vol_inner_draw(RP_Volume3D *v) { return static_cast<RP_Polygons3D_Draw *>(v->polygons_graphic->draw_part); }

// Replaces the grid, sets every axis to 0 ... 1 and rebuilds the geometry. The number of values
// need not equal nx * ny * nz; the short-grid test relies on that. Colours are not synchronised
// here, so a test that reads them calls RP_sync_polygons itself.
void vol_set_grid(RP_Volume3D *v, uint32_t nx, uint32_t ny, uint32_t nz, std::vector<double> values) {
  RP_Volume3D_Source *s = vol_source(v);
  s->values->KOF_resize_to_length(0);
  for (double x : values) s->values->KOF_double_array_append_element(x);
  s->x_length = nx;
  s->y_length = ny;
  s->z_length = nz;
  s->x_minimum = s->y_minimum = s->z_minimum = 0;
  s->x_maximum = s->y_maximum = s->z_maximum = 1;
  s->HK_update_geometry();
}

}  // namespace

TEST(Volume3D, GridValuesBecomeCubesOfOneStep) {
  Volume_Scene scene;
  RP_Volume3D *v = scene.new_volume();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->polygons_graphic, nullptr);
  // All eight values lie in 0 ... 1, so all eight cells show: 8 cubes * 6 faces = 48 polygons, and
  // 48 * 4 corners = 192 points.
  vol_set_grid(v, 2, 2, 2, {0, 0.5, 1, 0.25, 0.5, 0.5, 0.5, 0.75});
  RP_Polygons3D_Source *inner = vol_inner_source(v);
  ASSERT_EQ(inner->vertex_counts->length, 48u);
  ASSERT_EQ(inner->points->count, 192u);
  // The first cube sits on (0, 0, 0) with side 1.
  EXPECT_EQ(inner->points->elements[0].x, -0.5);
  EXPECT_EQ(inner->points->elements[2].y, 0.5);
  // Two samples over 0 ... 1 are one step of 1 apart, and a cube reaches half a step beyond its
  // sample: the lowest face is at 0 - 0.5 and the highest at 1 + 0.5.
  EXPECT_EQ(vol_source(v)->point_bounds.first.z, -0.5);
  EXPECT_EQ(vol_source(v)->point_bounds.second.x, 1.5);

  // Values outside 0 ... 1 leave their cells empty.
  vol_set_grid(v, 2, 2, 2, {-0.1, 1.1, 0, 1, -1, 2, 3, 0.5});
  // Both ends of the range count as inside, so 0, 1 and 0.5 remain: 3 cells * 6 faces = 18. The
  // inner source fetched earlier is refilled in place, which keeps the pointer usable.
  EXPECT_EQ(inner->vertex_counts->length, 18u);
  // After a sync in colour mode 3 the inner colour values hold six per
  // shown cell, in cell order.
  static_cast<RP_Volume3D_Draw *>(v->draw_part)->color_mode = 3;
  static_cast<RP_Volume3D_Edit *>(v->edit_part)->RP_sync_polygons();
  KOF_Double_Array *values = vol_inner_draw(v)->color_values;
  ASSERT_EQ(values->length, 18u);
  // Entries 0 to 5 belong to the cell with 0, 6 to 11 to the cell with 1 and 12 to 17 to the cell
  // with 0.5; empty cells take up no entries.
  EXPECT_EQ(values->elements[0], 0);
  EXPECT_EQ(values->elements[6], 1);
  EXPECT_EQ(values->elements[17], 0.5);
}

TEST(Volume3D, ExampleBallAndItsColourEntry) {
  Volume_Scene scene;
  RP_Volume3D *v = scene.new_volume();
  ASSERT_NE(v, nullptr);
  RP_Volume3D_Source *s = vol_source(v);
  // The example grid has 16 samples along each axis: 16 * 16 * 16 = 4096.
  EXPECT_EQ(s->values->length, 4096u);
  // Index 187 is position 11 on the two faster axes in the first layer of the slowest one.
  EXPECT_EQ(s->values->elements[11 + 16 * 11], 0.52);
  uint32_t shown = 0;
  // Uses the same closed range as the volume, adding 1 for each value that would get a cube.
  for (uint32_t i = 0; i < 4096; ++i) shown += s->values->elements[i] >= 0 && s->values->elements[i] <= 1;
  EXPECT_EQ(vol_inner_source(v)->vertex_counts->length, 6 * shown);
  RP_Polygons3D_Draw *d = vol_inner_draw(v);
  EXPECT_EQ(d->color_mode, 3u);
  ASSERT_EQ(d->color_table->count, 256u);
  EXPECT_EQ(d->color_values->length, 6 * shown);
  // 0.52 of 256 colours is entry floor(0.52 * 255 + 0.5) = 133.
  EXPECT_EQ(std::floor(0.52 * (d->color_table->count - 1) + 0.5), 133);
  EXPECT_EQ(static_cast<RP_Volume3D_Draw *>(v->draw_part)->color_table->count, 256u);
  // The polygon drawing order must already be filled after creation, with no extra update by the
  // test.
  EXPECT_GT(d->order->length, 0u);
}

TEST(Volume3D, EmptyShortAndSingleLayerGrids) {
  Volume_Scene scene;
  RP_Volume3D *v = scene.new_volume();
  RP_Volume3D_Source *s = vol_source(v);
  // A zero length on one axis means no cells at all, even though four values are present.
  vol_set_grid(v, 0, 2, 2, {0.5, 0.5, 0.5, 0.5});
  EXPECT_EQ(vol_inner_source(v)->vertex_counts->length, 0u);
  // With no cells the value range is expected to be 0 to 1, not the 0.5 that the unused values
  // hold.
  EXPECT_EQ(s->value_minimum, 0);
  EXPECT_EQ(s->value_maximum, 1);
  // Shorter than the grid: no cells, nothing read past the values.
  vol_set_grid(v, 4, 4, 4, {0.5, 0.5});
  EXPECT_EQ(vol_inner_source(v)->vertex_counts->length, 0u);
  // One layer along z fills the axis range.
  vol_set_grid(v, 2, 1, 1, {0.5, 0.5});
  // Two cells along x give 2 * 6 = 12 faces.
  ASSERT_EQ(vol_inner_source(v)->vertex_counts->length, 12u);
  const KOG_Box3D b = s->point_bounds;
  EXPECT_EQ(b.first.z, 0);
  EXPECT_EQ(b.second.z, 1);
  // A single sample leaves no distance to divide the axis range by, so a step computed as range /
  // (length - 1) would make these bounds infinite or undefined.
  EXPECT_TRUE(std::isfinite(b.first.y) && std::isfinite(b.second.x));
  // The single-layer grid must also get through the drawing side; there is no check after this
  // beyond its finishing.
  v->draw_part->HK_pull_source_data();
}

TEST(Volume3D, DecodedWithItsInnerPolygonsUnderThePerspectiveMapping) {
  Volume_Scene scene;
  RP_Volume3D *v = scene.new_volume();
  ZQ_Ref<KOF_String> bytes = depth_test::encode(v);
  // The same bytes decode to nothing under the scene's root but to a volume under the layer, so
  // the parent decides whether decoding succeeds.
  EXPECT_EQ(depth_test::decode(bytes.get(), scene.root.get()), nullptr);
  ZQ_Ref<ZQ_Root> back(depth_test::decode(bytes.get(), scene.layer()));
  auto *copy = dynamic_cast<RP_Volume3D *>(back.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->polygons_graphic, nullptr);
  EXPECT_EQ(vol_source(copy)->x_length, 16u);
  EXPECT_EQ(vol_source(copy)->values->length, 4096u);
  // Rebuilds the copy's polygons from its decoded grid, so that the face counts compared next come
  // from the same computation.
  copy->source_part->HK_update_geometry();
  EXPECT_EQ(vol_inner_source(copy)->vertex_counts->length, vol_inner_source(v)->vertex_counts->length);
}
