// The 3-D point map: facets of the three meshes over a value grid,
// scatter-point grids and given facets, the value range, the bounds and
// their projection, short or degenerate grids, decoding only under the
// perspective mapping; the facet walk and fill colours; creation, the
// facet hit test and frame centre, refusals and the value text; the
// declared seams.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_table_listing.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include "depthgraphs/tests/depth_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// A perspective graph on a page of 600 by 800 points, laid out; point maps
// are made in its data foreground layer.
struct Point_Map_Scene : depth_test::Scene {
  Point_Map_Scene() : Scene(depth_test::SCENE_FRAMED) {}
  // A new point map held by the data layer.
  KOT_Graphic_Master *new_map() const {
    // The class information makes the map for the layer as parent, and the next step puts it in
    // that layer's graphic list. Callers get a plain pointer and do not release it. A failed
    // creation gives null, which the tests do not check before calling pm_source_of.
    KOT_Graphic_Master *g = RP_Point_Map3D::HK_class_information()->HK_new_graphic_with_parent(layer());
    if (!g) return nullptr;
    HK_graphic_list_of(layer())->HK_add_graphic(g);
    return g;
  }
};

// The cast is unchecked, so the argument must be a non-null point map.
RP_Point_Map3D_Source *pm_source_of(KOT_Graphic_Master *g) { return static_cast<RP_Point_Map3D_Source *>(g->source_part); }

// Fills the source with an nx by ny value grid, x running fastest, and rebuilds its facets, bounds
// and value range. With nx = ny = 2, {1, 2, 3, 4} puts 1 at (0, 0), 2 at (1, 0), 3 at (0, 1) and 4
// at (1, 1). The mesh and data types are left alone, so a test sets them first. The draw part is
// not told: a test that draws calls HK_pull_source_data afterwards.
void pm_set_grid(RP_Point_Map3D_Source *s, uint32_t nx, uint32_t ny, std::vector<double> z, double x0 = 0,
                 double x1 = 1, double y0 = 0, double y1 = 1) {
  // Emptying the array first makes the loop below replace an earlier grid; without it a second
  // call would append to the old values and shift none of them out.
  s->values->KOF_resize_to_length(0);
  for (double v : z) s->values->KOF_double_array_append_element(v);
  s->x_length = nx;
  s->y_length = ny;
  s->x_minimum = x0;
  s->x_maximum = x1;
  s->y_minimum = y0;
  s->y_maximum = y1;
  // Comes last because the facets are computed from the values, lengths and ranges set above.
  s->HK_update_geometry();
}

// Copies the corners out, so the result stays valid when a later geometry update resizes the
// source's own array. Corners lie flat: triangle f starts at 3 * f, tile f at 4 * f.
std::vector<KOG_Point3D> pm_facets(RP_Point_Map3D_Source *s) {
  return std::vector<KOG_Point3D>(s->points->elements, s->points->elements + s->points->count);
}

// Allows a few units in the last place per coordinate. NaN compares unequal even to itself, so a
// corner carrying NaN has to be checked with std::isnan instead.
void pm_expect_point(KOG_Point3D got, KOG_Point3D want) {
  EXPECT_DOUBLE_EQ(got.x, want.x);
  EXPECT_DOUBLE_EQ(got.y, want.y);
  EXPECT_DOUBLE_EQ(got.z, want.z);
}

void pm_expect_box(KOG_Box3D got, KOG_Box3D want) {
  pm_expect_point(got.first, want.first);
  pm_expect_point(got.second, want.second);
}

}  // namespace

TEST(PointMap3DSource, FacetsOfTheThreeMeshesOverAValueGrid) {
  Point_Map_Scene scene;
  RP_Point_Map3D_Source *s = pm_source_of(scene.new_map());
  ASSERT_NE(s, nullptr);

  s->mesh_type = RP_MAP_MESH_TRIANGLES;
  pm_set_grid(s, 2, 2, {1, 2, 3, 4});
  // A cell is cut along the diagonal from its low corner to its high corner. Numbering the nodes 0
  // to 3 with x fastest, the first triangle is 0, 3, 2 and the second 0, 1, 3.
  const std::vector<KOG_Point3D> triangles = {{0, 0, 1}, {1, 1, 4}, {0, 1, 3}, {0, 0, 1}, {1, 0, 2}, {1, 1, 4}};
  std::vector<KOG_Point3D> got = pm_facets(s);
  // Stops the test on a wrong count, since the loop indexes both vectors by the size of one.
  ASSERT_EQ(got.size(), triangles.size());
  for (size_t i = 0; i < got.size(); ++i) pm_expect_point(got[i], triangles[i]);
  pm_expect_box(s->point_bounds, {{0, 0, 1}, {1, 1, 4}});
  EXPECT_EQ(s->value_minimum, 1);
  EXPECT_EQ(s->value_maximum, 4);

  struct Tile_Case {
    uint32_t mesh;
    std::vector<KOG_Point3D> first_tile;
    KOG_Box3D bounds;
  };
  // Node spacing is 1 here, so a centred tile reaches 0.5 to each side of its node and the mesh
  // bounds grow to -0.5 and 1.5. Clipped tiles are the same squares cut at the grid range, which
  // turns the first one into 0 to 0.5 and keeps the bounds at 0 to 1. Tiles are flat: the four
  // corners share the node's height.
  const Tile_Case cases[] = {
      {RP_MAP_MESH_CENTRED_TILES, {{-0.5, -0.5, 1}, {0.5, -0.5, 1}, {0.5, 0.5, 1}, {-0.5, 0.5, 1}}, {{-0.5, -0.5, 1}, {1.5, 1.5, 4}}},
      {RP_MAP_MESH_CLIPPED_TILES, {{0, 0, 1}, {0.5, 0, 1}, {0.5, 0.5, 1}, {0, 0.5, 1}}, {{0, 0, 1}, {1, 1, 4}}},
  };
  for (const Tile_Case &c : cases) {
    SCOPED_TRACE(c.mesh);
    s->mesh_type = c.mesh;
    s->HK_update_geometry();
    got = pm_facets(s);
    // Four nodes with four corners each; the triangle mesh of the same grid has 6 corners.
    ASSERT_EQ(got.size(), 16u);
    for (size_t i = 0; i < 4; ++i) pm_expect_point(got[i], c.first_tile[i]);
    // The last tile belongs to the node (1, 1) at height 4.
    EXPECT_EQ(got[15].z, 4);
    pm_expect_box(s->point_bounds, c.bounds);
  }
  // Clipped tiles of the last column end at the last node.
  EXPECT_DOUBLE_EQ(got[13].x, 1);
  // After the loop, got still holds the clipped mesh, so the clipped case has to stay last in the
  // table. Corner 14 is 3 * 4 + 2, the third corner of the tile of node (1, 1), where both x and y
  // are at their maximum.
  EXPECT_DOUBLE_EQ(got[14].y, 1);
}

TEST(PointMap3DSource, ValueRangeIgnoresNonFiniteValuesAndBoundsAreProjected) {
  Point_Map_Scene scene;
  KOT_Graphic_Master *g = scene.new_map();
  RP_Point_Map3D_Source *s = pm_source_of(g);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Of the six values, NaN and the infinite HUGE_VAL are left out, so 5, -2, 7 and 1 give the
  // range -2 to 7. The same range becomes the z extent of the bounds, while x and y come from the
  // grid limits 0 to 4 and 10 to 12.
  pm_set_grid(s, 3, 2, {nan, 5, -2, 7, HUGE_VAL, 1}, 0, 4, 10, 12);
  EXPECT_EQ(s->value_minimum, -2);
  EXPECT_EQ(s->value_maximum, 7);
  pm_expect_box(s->point_bounds, {{0, 10, -2}, {4, 12, 7}});
  // Two cells of two triangles with three corners each. Facets touching a non-finite value are
  // still made here; the draw part leaves them out when it orders the facets.
  EXPECT_EQ(s->points->count, 12u);
  EXPECT_TRUE(std::isnan(s->points->elements[0].z));  // carried into the corners unchanged

  // The reference rectangle is the projection of the bounds by the graph's
  // mapping.
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part);
  ASSERT_NE(draw, nullptr);
  auto *mapping = dynamic_cast<RP_Perspective_Mapping *>(draw->coordinate_mapping);
  // The projection below needs the perspective mapping held by the draw part; the cast gives null
  // for another kind of mapping.
  ASSERT_NE(mapping, nullptr);
  KOG_Rect want = {{0, 0}, {0, 0}};
  mapping->RP_project_box_into_rect(s->point_bounds, &want);
  const KOT_Rectangle got = g->bounds_part->bounds.reference;
  // Compares the minimum corner of the two rectangles; the size of the reference rectangle is not
  // covered.
  EXPECT_DOUBLE_EQ(got.minimum.x, want.first.x);
  EXPECT_DOUBLE_EQ(got.minimum.y, want.first.y);
}

TEST(PointMap3DSource, EmptyShortAndSingleNodeGridsStayInsideTheirArrays) {
  Point_Map_Scene scene;
  RP_Point_Map3D_Source *s = pm_source_of(scene.new_map());
  // Defaults: nothing to compute, zero bounds.
  s->HK_update_geometry();
  pm_expect_box(s->point_bounds, {{0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(s->data_type, RP_MAP_DATA_VALUE_GRID);
  EXPECT_EQ(s->mesh_type, RP_MAP_MESH_TRIANGLES);

  // A value array shorter than the grid counts as no data.
  pm_set_grid(s, 4, 4, {1, 2, 3});
  // A 4 by 4 grid needs 16 values and three are given.
  EXPECT_EQ(s->points->count, 0u);
  pm_expect_box(s->point_bounds, {{0, 0, 0}, {0, 0, 0}});

  // One node along x: no triangles; tiles one per node.
  s->mesh_type = RP_MAP_MESH_TRIANGLES;
  // Triangles need two nodes along both axes: (1 - 1) * (3 - 1) gives no cells. The mesh type is
  // set beforehand because pm_set_grid rebuilds the facets at once.
  pm_set_grid(s, 1, 3, {1, 2, 3}, 0, 2, 0, 2);
  EXPECT_EQ(s->points->count, 0u);
  s->mesh_type = RP_MAP_MESH_CLIPPED_TILES;
  s->HK_update_geometry();
  // Three nodes with four corners each, although the grid has no cells. The assertion also guards
  // the element reads below.
  ASSERT_EQ(s->points->count, 12u);
  // A single column's clipped tile spans the x range.
  EXPECT_DOUBLE_EQ(s->points->elements[0].x, 0);
  // With a single column there is no spacing to take half of, so the tile runs over the whole
  // range from 0 to 2.
  EXPECT_DOUBLE_EQ(s->points->elements[1].x, 2);
  s->mesh_type = RP_MAP_MESH_CENTRED_TILES;
  s->HK_update_geometry();
  EXPECT_EQ(s->points->count, 12u);
  // The mesh type is still centred tiles, so one node gives one tile of four corners.
  pm_set_grid(s, 1, 1, {5});
  EXPECT_EQ(s->points->count, 4u);
}

TEST(PointMap3DSource, ScatterGridsAndGivenFacets) {
  Point_Map_Scene scene;
  RP_Point_Map3D_Source *s = pm_source_of(scene.new_map());
  s->data_type = RP_MAP_DATA_SCATTER_POINTS;
  // Scatter points bring their own x and y but are read as a grid with x fastest, so their order
  // decides which nodes are joined.
  const std::vector<KOG_Point3D> grid = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 9}};
  for (const KOG_Point3D &p : grid) s->scatter_points->KOG_append_point3d(p);
  s->values->KOF_double_array_append_element(0);  // the values must not be empty, whatever the data type
  s->x_length = s->y_length = 2;
  s->HK_update_geometry();
  // The cell is cut along the same diagonal as in a value grid, but the two triangles come in the
  // opposite order: nodes 0, 1, 3 first and then 0, 3, 2. Code that indexes facets must not assume
  // one order for both data types.
  const std::vector<KOG_Point3D> want = {grid[0], grid[1], grid[3], grid[0], grid[3], grid[2]};
  std::vector<KOG_Point3D> got = pm_facets(s);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) pm_expect_point(got[i], want[i]);
  EXPECT_EQ(s->bounds_status, 1u);
  EXPECT_EQ(s->value_minimum, 1);
  EXPECT_EQ(s->value_maximum, 9);

  // Fewer scatter points than nodes: the facets are sized but not read
  // from past the points.
  s->x_length = 3;
  s->HK_update_geometry();
  // A 3 by 2 grid has two cells, so 2 * 2 * 3 corners, while its six nodes are backed by just four
  // points.
  EXPECT_EQ(s->points->count, 12u);

  // In this mode the points array is the input and not the result: the test fills it directly and
  // the update derives the bounds and the value range from it. Taking each axis separately gives x
  // from -1 to 4, y from -5 to 2 and z from 3 to 6.
  s->data_type = RP_MAP_DATA_FACET_POINTS;
  s->points->KOF_resize_to_length(0);
  s->points->KOG_append_point3d({-1, 2, 3});
  s->points->KOG_append_point3d({4, -5, 6});
  s->HK_update_geometry();
  pm_expect_box(s->point_bounds, {{-1, -5, 3}, {4, 2, 6}});
  EXPECT_EQ(s->value_maximum, 6);
  // A zero grid length counts as no data even when facets are given, so the bounds fall back to
  // zero.
  s->x_length = 0;
  s->HK_update_geometry();
  pm_expect_box(s->point_bounds, {{0, 0, 0}, {0, 0, 0}});
}

TEST(PointMap3DArchive, DecodedOnlyUnderThePerspectiveMappingWithItsGrid) {
  Point_Map_Scene scene;
  KOT_Graphic_Master *g = scene.new_map();
  RP_Point_Map3D_Source *s = pm_source_of(g);
  s->mesh_type = RP_MAP_MESH_CENTRED_TILES;
  pm_set_grid(s, 2, 2, {1, 2, 3, 4}, -1, 1, 2, 3);

  ZQ_Ref<KOF_String> bytes = depth_test::encode(g);
  // The same bytes are decoded under two parents. The scene root gives null; the data layer, which
  // belongs to the perspective graph, gives the map.
  EXPECT_EQ(depth_test::decode(bytes.get(), scene.root.get()), nullptr);
  ZQ_Ref<ZQ_Root> back(depth_test::decode(bytes.get(), scene.layer()));
  auto *copy = dynamic_cast<RP_Point_Map3D *>(back.get());
  ASSERT_NE(copy, nullptr);
  RP_Point_Map3D_Source *t = pm_source_of(copy);
  EXPECT_EQ(t->mesh_type, RP_MAP_MESH_CENTRED_TILES);
  EXPECT_EQ(t->x_length, 2u);
  EXPECT_EQ(t->y_maximum, 3);
  EXPECT_EQ(t->x_minimum, -1);
  ASSERT_EQ(t->values->length, 4u);
  EXPECT_EQ(t->values->elements[3], 4);
  // Rebuilds the facets from the decoded fields, so the 16 corners, four tiles of four, show that
  // grid, values and mesh type work together after reading.
  t->HK_update_geometry();
  EXPECT_EQ(t->points->count, 16u);
}

// ---- Drawing ----

namespace {

// Records the fill colours and the polylines the point map paints.
class Point_Map_Recorder : public HK_Recording_Context {
 public:
  // Holds the colour set last. Each fill appends it to fills, so that vector has one entry per
  // fill in painting order.
  KOT_Color_Record current{};
  std::vector<KOT_Color_Record> fills;
  std::vector<uint32_t> polylines;
  void HK_set_fill_color_value(const KOT_Color_Record *record) override {
    // A null record leaves the current colour as it was.
    if (record) current = *record;
  }
  void HK_fill_path() override { fills.push_back(current); }
  // Keeps the number of points alone, which tells a triangle (3) from a tile (4).
  void HK_add_polyline(KOG_Float_Point_Array *p) override { polylines.push_back(p->count); }
};

// Paints the map into a fresh recorder. Culling, image caches and drawing through the edit part
// are switched off first, so the calls come from the draw part itself. Source data is not pulled
// here: callers do that after changing the grid, and one test skips it on purpose.
ZQ_Ref<Point_Map_Recorder> pm_draw(KOT_Graphic_Master *g) {
  ZQ_Ref<Point_Map_Recorder> c(static_cast<Point_Map_Recorder *>((new Point_Map_Recorder)->KOF_init()));
  c->culling = 0;
  c->builds_image_caches = 0;
  if (g->edit_part) g->edit_part->set_KOT_does_draw_through_edit_part(0);
  g->draw_part->HK_draw_in_context(c.get());
  return c;
}

RP_Point_Map3D_Draw *pm_draw_of(KOT_Graphic_Master *g) { return static_cast<RP_Point_Map3D_Draw *>(g->draw_part); }

}  // namespace

// The larger of the two direction components picks the outer loop and the signs pick the ends to
// start from: a negative component ascends, a positive one descends. Triangle numbers are 2 * (row
// * (nx - 1) + column), plus 1 for the second triangle of the cell.
TEST(PointMap3DDraw, FacetWalkFollowsTheViewDirection) {
  std::vector<uint32_t> order;
  // 3 x 3 nodes: 2 x 2 cells, 4 facet columns, 8 triangles.
  RP_point_map_facet_order(-1, -0.5, 3, 3, false, &order);
  ASSERT_EQ(order.size(), 8u);
  // The first component is larger, so facet columns are outside. Column 0 holds the first
  // triangles of cells (0, 0) and (0, 1), numbers 0 and 4; column 1 then begins with triangle 1.
  EXPECT_EQ((std::vector<uint32_t>(order.begin(), order.begin() + 3)), (std::vector<uint32_t>{0, 4, 1}));
  RP_point_map_facet_order(0.5, 1, 3, 3, false, &order);
  // The first triangle of the last cell of the last row, then its second.
  EXPECT_EQ(order[0], 2u * ((3 - 2) * (3 - 1) + 3 - 2));
  // With 3 by 3 nodes the walk starts at 2 * (1 * 2 + 1) = 6 and goes on to 7. Rows are outside
  // because 1 exceeds 0.5.
  EXPECT_EQ(order[1], order[0] + 1);
  // A tie walks rows outside: ascending rows, ascending columns, second
  // triangle first.
  RP_point_map_facet_order(-1, -1, 3, 3, false, &order);
  EXPECT_EQ((std::vector<uint32_t>(order.begin(), order.begin() + 4)), (std::vector<uint32_t>{1, 0, 3, 2}));
  RP_point_map_facet_order(1, -0.5, 3, 3, false, &order);
  // Facet columns run downwards from the last, number 3, while the negative second component keeps
  // rows ascending: triangle 3 of row 0, then 3 + 4 = 7 of row 1.
  EXPECT_EQ((std::vector<uint32_t>(order.begin(), order.begin() + 2)), (std::vector<uint32_t>{3, 7}));
  // Tiles: one per node.
  RP_point_map_facet_order(1, 2, 2, 3, true, &order);
  EXPECT_EQ(order, (std::vector<uint32_t>{5, 4, 3, 2, 1, 0}));
  // Grids without cells walk nothing.
  RP_point_map_facet_order(1, 2, 1, 3, false, &order);
  // The vector still held six tiles from the call before, so this also shows that a walk replaces
  // the old contents.
  EXPECT_TRUE(order.empty());
}

TEST(PointMap3DDraw, NonFiniteValuesEqualHeightsAndShortValuesPaintNothing) {
  Point_Map_Scene scene;
  KOT_Graphic_Master *g = scene.new_map();
  RP_Point_Map3D_Source *s = pm_source_of(g);
  RP_Point_Map3D_Draw *d = pm_draw_of(g);
  // Filling without stroking makes each painted facet show up as one entry in fills.
  d->attributes->fill_mode = 1;
  d->attributes->stroke_mode = 0;
  d->color_mode = RP_MAP_COLOR_HEIGHT;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  pm_set_grid(s, 3, 3, {nan, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 10, 0, 10);
  d->HK_pull_source_data();
  std::vector<uint32_t> order;
  d->RP_facet_order(&order);
  // A 3 by 3 grid has 8 triangles. The NaN sits at node (0, 0), where the diagonal of the first
  // cell starts, so both triangles of that cell use it and no other cell does.
  ASSERT_EQ(order.size(), 6u);
  for (uint32_t f : order) EXPECT_GT(f, 1u);  // both triangles of cell (0, 0) removed
  // An empty colour table paints grey levels of the mean height.
  ZQ_Ref<Point_Map_Recorder> painted = pm_draw(g);
  ASSERT_EQ(painted->fills.size(), 6u);
  for (const KOT_Color_Record &c : painted->fills) {
    EXPECT_EQ(c.component_1, c.component_2);
    EXPECT_EQ(c.component_4, 1.0f);
  }
  EXPECT_EQ(painted->polylines, std::vector<uint32_t>(6, 3));

  // Nine equal heights leave a value range of zero width, and the map then paints nothing at all.
  pm_set_grid(s, 3, 3, std::vector<double>(9, 2.5), 0, 10, 0, 10);
  d->HK_pull_source_data();
  EXPECT_TRUE(pm_draw(g)->fills.empty());

  // A value array cut short after the facets were made: nothing is read
  // past it and nothing is painted.
  pm_set_grid(s, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 10, 0, 10);
  d->HK_pull_source_data();
  EXPECT_EQ(pm_draw(g)->fills.size(), 8u);
  // Neither the geometry update nor the pull is run again, so the draw part keeps its 8 facets
  // over nine nodes while four values remain. The check has to happen while painting.
  s->values->KOF_resize_to_length(4);
  EXPECT_TRUE(pm_draw(g)->fills.empty());
}

TEST(PointMap3DDraw, TileMeshesPaintTheirOwnTiles) {
  Point_Map_Scene scene;
  KOT_Graphic_Master *g = scene.new_map();
  RP_Point_Map3D_Source *s = pm_source_of(g);
  RP_Point_Map3D_Draw *d = pm_draw_of(g);
  d->attributes->fill_mode = 1;
  d->attributes->stroke_mode = 0;
  d->color_mode = RP_MAP_COLOR_HEIGHT;
  for (uint32_t mesh : {RP_MAP_MESH_CENTRED_TILES, RP_MAP_MESH_CLIPPED_TILES}) {
    SCOPED_TRACE(mesh);
    s->mesh_type = mesh;
    // Must follow the mesh type, because it rebuilds the facets; the pull after it hands them to
    // the draw part.
    pm_set_grid(s, 2, 3, {1, 2, 3, 4, 5, 6}, 0, 10, 0, 10);
    d->HK_pull_source_data();
    // One colour value per tile, scaled over the value range: (1 - 1) / 5 gives 0 for the first
    // node and (6 - 1) / 5 gives 1 for the last.
    ASSERT_EQ(d->color_values->length, 6u);
    EXPECT_DOUBLE_EQ(d->color_values->elements[0], 0);
    EXPECT_DOUBLE_EQ(d->color_values->elements[5], 1);
    ZQ_Ref<Point_Map_Recorder> painted = pm_draw(g);
    EXPECT_EQ(painted->fills.size(), 6u);
    EXPECT_EQ(painted->polylines, std::vector<uint32_t>(6, 4));
  }
}

// ---- Editing and the data companion ----

TEST(PointMap3DKind, NewPointMapsInAndOutsideAGraph) {
  Point_Map_Scene scene;
  // With the data layer as parent, the call answers the map itself. It is not added to the layer's
  // list here, and the reference releases it at the end of the test.
  ZQ_Ref<KOT_Graphic_Master> inside(static_cast<KOT_Graphic_Master *>(RP_Point_Map3D_Edit::HK_new_graphic_of_kind_variant_parent(
      RP_Point_Map3D::KOF_class_record(), 0, scene.layer())));
  auto *map = dynamic_cast<RP_Point_Map3D *>(inside.get());
  ASSERT_NE(map, nullptr);
  RP_Point_Map3D_Source *s = pm_source_of(map);
  EXPECT_EQ(s->x_length, 64u);
  EXPECT_EQ(s->y_length, 64u);
  EXPECT_EQ(s->x_maximum, 10);
  EXPECT_EQ(s->y_maximum, 10);
  ASSERT_EQ(s->values->length, 4096u);
  const double row0[3] = {10, 9.903926402016152, 9.619397662556434};
  for (uint32_t c = 0; c < 3; ++c) {
    EXPECT_DOUBLE_EQ(s->values->elements[c], row0[c]);
    // Index 63 * 64 is the start of the last row, whose first three samples repeat those of row 0.
    EXPECT_EQ(s->values->elements[63 * 64 + c], s->values->elements[c]);
  }
  // 63 * 63 cells of two triangles, three corners each: 23814 corners.
  EXPECT_EQ(s->points->count, 6u * 63 * 63);
  EXPECT_TRUE(map->edit_part->is_selected);
  EXPECT_EQ(pm_draw_of(map)->attributes->fill_mode, static_cast<uint32_t>(HK_FILL_WINDING));
  EXPECT_EQ(pm_draw_of(map)->attributes->stroke_mode, 0u);

  // Outside a perspective graph the call answers a new graph holding the
  // map in its data foreground layer, not selected.
  ZQ_Ref<ZQ_Root> made(RP_Point_Map3D_Edit::HK_new_graphic_of_kind_variant_parent(RP_Point_Map3D::KOF_class_record(), 0,
                                                                                    scene.root.get()));
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(made.get());
  ASSERT_NE(graph, nullptr);
  KOF_Object_Array *all = HK_graphic_list_of(graph->data_foreground_layer)->get_HK_graphic_array();
  RP_Point_Map3D *found = nullptr;
  // The graphic array may be null, hence the test in the loop condition. Other graphics in the
  // layer fail the cast and are passed over.
  for (uint32_t i = 0; all && i < all->length; ++i)
    if (auto *g = dynamic_cast<RP_Point_Map3D *>(static_cast<ZQ_Root *>(all->elements[i]))) found = g;
  ASSERT_NE(found, nullptr);
  EXPECT_FALSE(found->edit_part->is_selected);
  EXPECT_FALSE(found->edit_part->is_being_edited);
  // The view points are there without a pull by the test, so creating the graph has already
  // prepared the map for drawing.
  EXPECT_EQ(pm_draw_of(found)->view_points->count, 6u * 63 * 63);
}

TEST(PointMap3DKind, HitsTheLastPaintedFacetAndCentresOnIt) {
  Point_Map_Scene scene;
  KOT_Graphic_Master *g = scene.new_map();
  RP_Point_Map3D_Source *s = pm_source_of(g);
  RP_Point_Map3D_Draw *d = pm_draw_of(g);
  d->attributes->fill_mode = 1;
  d->attributes->stroke_mode = 0;
  d->color_mode = RP_MAP_COLOR_HEIGHT;
  pm_set_grid(s, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 10, 0, 10);
  d->HK_pull_source_data();
  auto *edit = dynamic_cast<RP_Point_Map3D_Edit *>(g->edit_part);
  ASSERT_NE(edit, nullptr);
  // Taken before any hit, to show later that a hit moves the centre.
  const KOT_Point base_centre = edit->KOT_frame_center(g);

  std::vector<uint32_t> order;
  d->RP_facet_order(&order);
  ASSERT_EQ(order.size(), 8u);
  // Facets later in the order are painted over earlier ones, so the last has nothing on top of it
  // and must win the hit test.
  const uint32_t last = order.back();
  const KOG_Float_Point *p = d->view_points->elements + 3 * last;
  ZQ_Ref<HK_Hit_Test_Context> c((new HK_Hit_Test_Context)->KOF_init());
  // The mean of three corners lies inside the triangle, whatever its shape on the page. The view
  // points run parallel to the source points, three per facet, which is why the same 3 * last
  // offset is used for both arrays.
  c->hit_point = {(double(p[0].x) + p[1].x + p[2].x) / 3, (double(p[0].y) + p[1].y + p[2].y) / 3};
  ASSERT_EQ(edit->KOT_hit_test(c.get()), 1);
  EXPECT_EQ(edit->get_RP_hit_facet_index(), last);
  // The hit point is the facet's 3-D centroid.
  const KOG_Point3D *q = s->points->elements + 3 * last;
  EXPECT_NEAR(edit->get_RP_hit_point().z, (q[0].z + q[1].z + q[2].z) / 3, 1e-3);
  EXPECT_LT(edit->get_RP_hit_value_index(), 9u);
  const KOT_Point centre = edit->KOT_frame_center(g);
  EXPECT_NEAR(centre.x, c->hit_point.x, 1e-3);
  EXPECT_NEAR(centre.y, c->hit_point.y, 1e-3);

  // A miss keeps the centre; draw style 0 never hits.
  c->hit_point = {-1000, -1000};
  EXPECT_EQ(edit->KOT_hit_test(c.get()), 0);
  EXPECT_EQ(edit->get_RP_hit_facet_index(), 0xFFFFFFFFu);
  // The miss resets the facet index to all ones but the centre stays where the earlier hit put it,
  // and does not fall back to the one before any hit.
  EXPECT_NEAR(edit->KOT_frame_center(g).x, centre.x, 1e-9);
  EXPECT_NE(edit->KOT_frame_center(g).x, base_centre.x);
  d->draw_style = 0;
  // This spot was hit a moment ago, so the refusal can be put down to the draw style and not to
  // the place.
  c->hit_point = {centre.x, centre.y};
  EXPECT_EQ(edit->KOT_hit_test(c.get()), 0);
}

TEST(PointMap3DKind, RefusalsDescriptorAndValueText) {
  Point_Map_Scene scene;
  KOT_Graphic_Master *g = scene.new_map();
  auto *edit = dynamic_cast<RP_Point_Map3D_Edit *>(g->edit_part);
  ASSERT_NE(edit, nullptr);
  ZQ_Ref<KOF_Widestring> why((new KOF_Widestring)->KOF_init());
  EXPECT_EQ(edit->KOT_describe_missing_edit_capability_event(why.get(), nullptr), 0);
  EXPECT_EQ(why->KOF_utf8_value(), "3D graphics do not have direct edit capability.");
  EXPECT_EQ(RP_Point_Map3D_Edit::KOT_layer_edit_capabilities(g), 0u);
  HK_Kind_Descriptor *d = RP_Point_Map3D_Edit::HK_kind_descriptor();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->titles->elements[0]->KOF_utf8_value(), "3D Point Map");
  EXPECT_EQ(d->identifiers->elements[0]->KOF_utf8_value(), "RPD_Point_Map");

  RP_Point_Map3D_Source *s = pm_source_of(g);
  pm_set_grid(s, 3, 1, {7, 8, 9});
  ZQ_Ref<RP_Point_Map3D_Data> data(static_cast<RP_Point_Map3D_Data *>((new RP_Point_Map3D_Data)->KOF_init()));
  // Binding comes first: reading and writing text both act on the values of the bound graphic.
  data->HK_bind_to_graphic(g);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  data->HK_write_data_text(text.get());
  // Checks the first character alone, so separators and number formatting are left open.
  EXPECT_EQ(std::string(text->characters, text->length).substr(0, 1), "7");
  const char *in = "1 2 3";
  ZQ_Ref<KOF_String> read((new KOF_String)->KOF_init());
  // The length 5 covers the three digits and two spaces without the terminating zero.
  read->KOF_append_characters_length(in, 5);
  data->HK_read_data_text(read.get());
  ASSERT_EQ(s->values->length, 3u);
  EXPECT_EQ(s->values->elements[2], 3);
  // The maximum was 9 before, so reading text also recomputes the geometry and does not just
  // replace the values.
  EXPECT_EQ(s->value_maximum, 3);
}

namespace {

// A listing that counts the refreshes a listed point map asks for.
class Surface_Counting_Listing : public RP_Surface3D_Table {
 public:
  int updates = 0;
  // Counts the call and does not pass it on to the base listing.
  void HK_update_listing() override { ++updates; }
};

}  // namespace

TEST(PointMap3DListing, AListedPointMapRefreshesItsListing) {
  Point_Map_Scene scene;
  KOT_Graphic_Master *g = scene.new_map();
  ZQ_Ref<Surface_Counting_Listing> listing(static_cast<Surface_Counting_Listing *>((new Surface_Counting_Listing)->KOF_init()));
  g->source_part->set_KOT_arranger(listing.get());
  g->source_part->set_KOT_list_index(0);
  g->source_part->HK_update_geometry();
  EXPECT_EQ(listing->updates, 1);
  // All ones stands for not being listed. The arranger is still set, yet the update leaves it
  // alone, so both a listing and a real index are needed.
  g->source_part->set_KOT_list_index(0xFFFFFFFFu);
  g->source_part->HK_update_geometry();
  EXPECT_EQ(listing->updates, 1);
  // Locals are destroyed in reverse order, so the listing goes before the scene. Detaching it
  // first keeps the source from pointing at it during teardown.
  g->source_part->set_KOT_arranger(nullptr);
}
