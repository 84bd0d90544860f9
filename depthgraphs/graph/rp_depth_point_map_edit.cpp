/*
 * Finds which facet of a 3D map surface lies under a pointer position, creates new example
 * surfaces and moves their grid values to and from text. A hit test fills a set of hit fields in
 * the edit part, and the frame center later reads the facet index from them. The edit part keeps
 * no geometry of its own: it reaches the source part (grid and corner points) and the draw part
 * (projected points, attributes, colors) through the master at the time of each call. Changes to
 * the grid values are followed by HK_update_geometry on the source. One key table and one kind
 * descriptor are shared by all instances and set up once.
 */
#include "depthgraphs/graph/internal/rp_depth_kind_support.h"
#include "engine/kinds/hk_depth_effect.h"
#include "depthgraphs/graph/rp_depth_point_map.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr const char *k_point_map_edit_bundle = "Quorvel_RP";
constexpr const char *k_point_map_title = "3D Point Map";
constexpr const char *k_point_map_identifier = "RPD_Point_Map";
constexpr const char *k_point_map_help_page = "Data3DGraphics/PointMap/index.html";
constexpr const char *k_point_map_inspector = "RPE_Point_Map3D_Inspector";
constexpr uint32_t k_point_map_editor_run_mode = 2;
// Marks "no facet" or "no value". Zero cannot serve, because it is the index of the first facet
// and of the first value.
constexpr uint32_t k_point_map_no_index = 0xFFFFFFFFu;
// The example grid: 64 x 64 nodes over 0 ... 10.
constexpr uint32_t k_point_map_example_nodes = 64;
constexpr double k_point_map_example_extent = 10;
// How close, in triangle weights, a point counts as on an edge.
constexpr double k_point_map_edge_weight = 0.01;

KOF_String_List *point_map_edit_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  // The once flag makes the first caller build the table, even when several threads arrive
  // together; later callers get the same pointer.
  std::call_once(once, [] { keys = hk_parts::make_key_table({"reserved"}); });
  return keys;
}

// Shared by the class setup, which fills it through rp_depth_finish_kind, and by
// HK_kind_descriptor, which can be asked from another thread; hence the atomic.
std::atomic<HK_Kind_Descriptor *> point_map_descriptor{nullptr};
const RP_Depth_Kind_Texts k_point_map_texts = {k_point_map_edit_bundle, k_point_map_title, k_point_map_identifier, k_point_map_help_page, k_point_map_inspector, k_point_map_editor_run_mode};
std::once_flag point_map_setup_once;

RP_Point_Map3D_Source *point_map_edit_source(ZQ_Root *master) {
  return rp_depth_source_of<RP_Point_Map3D_Source>(master);
}

RP_Point_Map3D_Draw *point_map_edit_draw(ZQ_Root *master) { return rp_depth_draw_of<RP_Point_Map3D_Draw>(master); }

// The weights of `p` in the triangle (p0, p1, p2): a of p2, b of p1.
bool point_map_weights(KOG_Float_Point p0, KOG_Float_Point p1, KOG_Float_Point p2, KOG_Point p, double *a, double *b) {
  // Writes p - p0 as b * e1 + a * e2 and solves for both weights from dot products. With p0 (0,0),
  // p1 (4,0), p2 (0,2) and p (1,1): d11 = 16, d12 = 0, d22 = 4, d1 = 4, d2 = 2, det = 64, so a =
  // 0.5 and b = 0.25.
  const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e2x = p2.x - p0.x, e2y = p2.y - p0.y;
  const float wx = float(p.x) - p0.x, wy = float(p.y) - p0.y;
  const double d11 = e1x * e1x + e1y * e1y, d12 = e1x * e2x + e1y * e2y, d22 = e2x * e2x + e2y * e2y;
  const double d1 = wx * e1x + wy * e1y, d2 = wx * e2x + wy * e2y;
  const double det = d11 * d22 - d12 * d12;
  // A triangle seen edge-on or shrunk to a point has det 0 and no weights. NaN passes the first
  // test, since NaN != 0 is true, and is caught by isfinite. The outputs are left untouched on
  // this path.
  if (!(det != 0) || !std::isfinite(det)) return false;
  *a = (d11 * d2 - d12 * d1) / det;
  *b = (d22 * d1 - d12 * d2) / det;
  return std::isfinite(*a) && std::isfinite(*b);
}

// Edges of a triangle in weights: bit 0 the edge p0-p1 (a = 0), bit 1 the
// edge p0-p2 (b = 0), bit 2 the edge p1-p2 (a + b = 1).
bool point_map_on_outline(double a, double b, uint32_t edges) {
  const double t = k_point_map_edge_weight;
  // Keeps the point within a thin band around the triangle first; without this, a point far away
  // on the extension of an edge would also have a weight near 0 and count as a hit.
  if (!(a > -t && b > -t && a + b < 1 + t)) return false;
  // The tolerance is a share of the triangle, not a distance, so the band grows with the facet.
  // For a = -0.005 and b = 0.4 the point lies just outside p0-p1 and hits only if bit 0 is set.
  return ((edges & 1) && std::fabs(a) < t) || ((edges & 2) && std::fabs(b) < t) || ((edges & 4) && std::fabs(a + b - 1) < t);
}

}  // namespace

void RP_fill_example_point_map(RP_Point_Map3D_Source *source) {
  if (!source || !source->values) return;
  const uint32_t n = k_point_map_example_nodes;
  // The lengths must agree with the number of values, here 64 * 64 = 4096, since value indices are
  // computed as row * x_length + column.
  source->x_length = source->y_length = n;
  source->x_minimum = source->y_minimum = 0;
  source->x_maximum = source->y_maximum = k_point_map_example_extent;
  source->values->KOF_resize_to_length(n * n);
  // The height depends on the column alone and repeats every 32 columns, giving two waves across
  // the grid. Column 0 gives 10, column 8 gives 5 and column 16 gives 0.
  for (uint32_t r = 0; r < n; ++r)
    for (uint32_t c = 0; c < n; ++c)
      source->values->elements[r * n + c] = (std::cos(c * M_PI * 0.0625) + 1) * 0.5 * k_point_map_example_extent;
}

extern "C" void RP_point_map3d_class_setup(int32_t phase, uint32_t run_mode) {
  if (phase != 1) return;
  // Only the run mode of the first call takes effect; later calls with phase 1 do nothing.
  std::call_once(point_map_setup_once, [run_mode] {
    RP_Point_Map3D::get_KOF_key_table();
    RP_Point_Map3D::HK_class_information();
    RP_Point_Map3D_Source::get_KOF_key_table();
    RP_Point_Map3D_Draw::get_KOF_key_table();
    point_map_edit_keys();
    rp_depth_finish_kind(point_map_descriptor, k_point_map_texts, run_mode);
  });
}

RP_Point_Map3D_Edit *RP_Point_Map3D_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  point_map_edit_keys();
  if (!HK_Polygon_Edit::KOT_init_with_master(master_object)) return nullptr;
  // These settings replace what the base initializer chose, so they have to follow it.
  handle_mask = 0;
  is_closed = 0;
  hits_vertices_always = 1;
  hits_segments = 1;
  hits_fill = 0;
  can_move = can_remove = can_insert = 0;
  hit_point3d = {0, 0, 0};
  // center_facet_index is kept apart from hit_facet_index: each hit test clears the latter, while
  // the former remembers the last facet hit for KOT_frame_center.
  hit_facet_index = hit_value_index = center_facet_index = k_point_map_no_index;
  return this;
}

HK_Kind_Descriptor *RP_Point_Map3D_Edit::HK_kind_descriptor() {
  return rp_depth_kind_descriptor(point_map_descriptor, k_point_map_texts);
}

ZQ_Root *RP_Point_Map3D_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  return rp_depth_new_graphic(kind, variant, parent, RP_new_graphic_of_kind_variant_in_graph,
                              RP_new_graph_with_graphic_of_kind_variant_parent);
}

ZQ_Root *RP_Point_Map3D_Edit::RP_new_graphic_of_kind_variant_in_graph(ZQ_Class *, uint32_t, ZQ_Root *layer_object) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_object);
  KOT_Graphic_Master *graphic = RP_Point_Map3D::HK_class_information()->HK_new_graphic_with_parent(layer);
  RP_Point_Map3D_Source *source = point_map_edit_source(graphic);
  RP_Point_Map3D_Draw *draw = point_map_edit_draw(graphic);
  // A graphic without its source or draw part is handed back as it is, without example data.
  if (!source || !draw) return graphic;
  auto *edit = dynamic_cast<RP_Point_Map3D_Edit *>(graphic->edit_part);
  rp_depth_mark_new_edit(edit);
  // The draw part strokes by segment from its start.
  rp_depth_set_new_solid_attributes(draw->attributes);
  RP_fill_example_point_map(source);
  if (edit) edit->fill_color_table();
  // Comes after the grid is filled, so that the geometry is derived from the example values and
  // limits.
  source->HK_update_geometry();
  return graphic;
}

ZQ_Root *RP_Point_Map3D_Edit::RP_new_graph_with_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant,
                                                                              ZQ_Root *parent) {
  return rp_depth_new_graph_holding(kind, variant, parent, RP_new_graphic_of_kind_variant_in_graph);
}

// Reports no capability bits, whatever layer is asked about.
uint32_t RP_Point_Map3D_Edit::KOT_layer_edit_capabilities(ZQ_Root *) { return 0; }

void RP_Point_Map3D_Edit::fill_color_table() {
  rp_depth_fill_color_table(fill_gradient, point_map_edit_draw(hk_master()));
}

KOT_Point RP_Point_Map3D_Edit::KOT_frame_center(ZQ_Root *object) {
  // A hit replaces the remembered facet; a miss leaves the earlier one in force.
  if (hit_facet_index != k_point_map_no_index) center_facet_index = hit_facet_index;
  RP_Point_Map3D_Draw *draw = point_map_edit_draw(hk_master());
  RP_Point_Map3D_Source *source = point_map_edit_source(hk_master());
  if (center_facet_index != k_point_map_no_index && draw && source && draw->view_points) {
    const uint32_t k = source->mesh_type == RP_MAP_MESH_TRIANGLES ? RP_MAP_TRIANGLE_CORNERS : RP_MAP_TILE_CORNERS;
    // The corners of facet f are stored together from f * k on. The product is taken in 64 bits
    // because it could wrap in 32.
    const uint64_t first = uint64_t(center_facet_index) * k;
    // The remembered index may be older than the current mesh. If its corners no longer fit in the
    // view points, the base class supplies the center instead.
    if (first + 3 <= draw->view_points->count) {
      const KOG_Float_Point *p = draw->view_points->elements + first;
      // Averages the first three corners for both mesh types. For a unit tile with corners (0,0),
      // (1,0), (1,1), (0,1) this gives about (0.667, 0.333), a point inside the tile rather than
      // its exact middle.
      const float x = p[0].x + p[1].x + p[2].x, y = p[0].y + p[1].y + p[2].y;
      return KOT_Point{double(x) / 3, double(y) / 3};
    }
  }
  return HK_Polygon_Edit::KOT_frame_center(object);
}

uint8_t RP_Point_Map3D_Edit::RP_hit_test_facets(HK_Hit_Test_Context *context) {
  KOT_Graphic_Master *m = hk_master();
  RP_Point_Map3D_Draw *draw = point_map_edit_draw(m);
  RP_Point_Map3D_Source *source = point_map_edit_source(m);
  // Only the facet style can be hit here; with another draw style the method reports a miss.
  if (!context || !draw || !source || !draw->attributes || draw->draw_style != RP_MAP_DRAW_FACETS) return 0;
  const uint32_t nx = source->x_length, ny = source->y_length;
  if (nx == 0 || ny == 0) return 0;
  const bool fills = draw->attributes->fill_mode != 0, strokes = draw->attributes->stroke_mode != 0;
  if (!fills && !strokes) return 0;
  std::vector<uint32_t> order;
  draw->RP_facet_order(&order);
  const bool tiles = source->mesh_type != RP_MAP_MESH_TRIANGLES;
  const uint32_t k = tiles ? RP_MAP_TILE_CORNERS : RP_MAP_TRIANGLE_CORNERS;
  // Facets per grid row: one per node column for tiles, and two per cell for triangles, so nx = 5
  // gives 5 tiles or 8 triangles.
  const uint32_t columns = tiles ? nx : 2 * (nx - 1);
  const KOG_Point at = context->hit_point;
  const KOG_Float_Point *view = draw->view_points->elements;
  const KOG_Point3D *corners = source->points->elements;
  // Walks the facet order backward and stops at the first hit, so where facets overlap on screen
  // the one listed last wins.
  for (auto i = order.rbegin(); i != order.rend(); ++i) {
    const uint32_t f = *i;
    const KOG_Float_Point *p = view + size_t(f) * k;
    const KOG_Point3D *q = corners + size_t(f) * k;
    // A tile is tested as two triangles, its diagonal not part of its
    // outline.
    struct Half {
      uint32_t i0, i1, i2, edges;
    };
    // The edge bits leave out the shared diagonal 0-2. The first half tests 0-1 and 1-2 (1 + 4 =
    // 5), the second 0-3 and 2-3 (2 + 4 = 6). A lone triangle tests all three edges (7).
    const Half halves[2] = {{0, 1, 2, tiles ? 5u : 7u}, {0, 2, 3, 6u}};
    KOT_Color_Record color;
    // A facet that gets no fill color cannot be hit in its interior, though its outline still can.
    const bool filled = fills && draw->color_mode != RP_MAP_COLOR_NONE && draw->RP_fill_color_of_facet_into(f, &color);
    for (uint32_t h = 0; h < (tiles ? 2u : 1u); ++h) {
      const Half &half = halves[h];
      double a = 0, b = 0;
      if (!point_map_weights(p[half.i0], p[half.i1], p[half.i2], at, &a, &b)) continue;
      const bool fill_hit = filled && a > 0 && b > 0 && a + b < 1;
      // The interior goes first, so at most one of the two flags is set. An outline hit therefore
      // comes from an unfilled facet or from the band just outside a filled one.
      const bool outline_hit = !fill_hit && strokes && point_map_on_outline(a, b, half.edges);
      if (!fill_hit && !outline_hit) continue;
      was_hit = 1;
      hit_flag_one = fill_hit;
      hit_flag_two = outline_hit;
      hit_facet_index = f;
      const KOG_Point3D q0 = q[half.i0], q1 = q[half.i1], q2 = q[half.i2];
      // Applies the weights found in the view to the facet's 3D corners. With z values 0, 4 and 8
      // at q0, q1 and q2, a = 0.5 and b = 0.25 give z = 4 + 1 = 5.
      hit_point3d = {q0.x + a * (q2.x - q0.x) + b * (q1.x - q0.x), q0.y + a * (q2.y - q0.y) + b * (q1.y - q0.y),
                     q0.z + a * (q2.z - q0.z) + b * (q1.z - q0.z)};
      const uint32_t r = f / columns, t = f % columns;
      // Two neighboring triangles share one cell, hence t / 2. With nx = 5 and 8 triangles per
      // row, facet 13 is row 1, t = 5, cell column 2, so the value index is 7.
      hit_value_index = r * nx + (tiles ? t : t / 2);
      if (fill_hit && source->data_type == RP_MAP_DATA_VALUE_GRID) {
        // For a value grid, a fill hit is refined to the nearest node. With 64 nodes over 0 to 10,
        // x = 3.3 gives 3.3 * 63 / 10 + 0.5 = 21.29, so column 21.
        const double gi = std::floor((hit_point3d.x - source->x_minimum) * (nx - 1) / (source->x_maximum - source->x_minimum) + 0.5);
        const double gj = std::floor((hit_point3d.y - source->y_minimum) * (ny - 1) / (source->y_maximum - source->y_minimum) + 0.5);
        // The test is made on doubles, before any conversion to unsigned. It rejects negative
        // results as well as the infinity or NaN that an empty x or y range produces; the index
        // derived from the facet then stands.
        if (gi >= 0 && gi < nx && gj >= 0 && gj < ny && gj * nx + gi < source->values->length)
          hit_value_index = uint32_t(gj) * nx + uint32_t(gi);
      }
      return 1;
    }
  }
  return 0;
}

uint8_t RP_Point_Map3D_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) {
  return rp_depth_describe_missing_edit_capability(message, record);
}

uint8_t RP_Point_Map3D_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Clears all results of the previous test first, so a miss never leaves an old facet or value
  // behind. center_facet_index is deliberately absent from this list, as KOT_frame_center still
  // needs it.
  was_hit = hit_flag_one = hit_flag_two = 0;
  hit_segment = hit_point = -1;
  hit_point3d = {0, 0, 0};
  hit_facet_index = hit_value_index = k_point_map_no_index;
  RP_Point_Map3D_Draw *draw = point_map_edit_draw(hk_master());
  // A graphic that does not draw cannot be hit. The result travels through was_hit, not through
  // the return value of RP_hit_test_facets.
  if (draw && draw->does_draw) RP_hit_test_facets(context);
  return was_hit;
}

void RP_Point_Map3D_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  RP_Point_Map3D_Draw *draw = point_map_edit_draw(m);
  if (!c || !m || !draw || !draw->view_points) return;
  rp_depth_draw_edit_polyline(this, c, m, draw->attributes, draw->view_points, draw->point_tags);
}

void RP_Point_Map3D_Edit::KOT_clear_cached_image(ZQ_Root *object) {
  HK_Polygon_Edit::KOT_clear_cached_image(object);
  RP_Point_Map3D_Draw *draw = point_map_edit_draw(hk_master());
  // The tags are held by the draw part, so the base class call above does not stand in for
  // clearing theirs.
  if (draw && draw->point_tags) draw->point_tags->KOT_clear_cached_image(object);
}

KOF_String_List *RP_Point_Map3D_Edit::get_KOF_key_table() { return point_map_edit_keys(); }

void RP_Point_Map3D_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}

void RP_Point_Map3D_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_decode_values_from_coder(coder);
  // Overrides whatever the base class decoded, so a decoded edit part starts with the same mask as
  // a new one.
  handle_mask = 0;
  coder->KOF_prepare_nested_coder_for(this);
  RP_Point_Map3D_Draw *draw = point_map_edit_draw(hk_master());
  // An empty color table is rebuilt from fill_gradient; a table that already has entries is kept.
  // This runs after the base class has decoded its values.
  if (draw && draw->color_table && draw->color_table->count == 0) fill_color_table();
}

// ---- Data companion ----

void RP_Point_Map3D_Data::HK_write_data_text(KOF_String *text) {
  RP_Point_Map3D_Source *source = point_map_edit_source(graphic);
  if (source) HK_write_values_to_text_mode(source->values, text, text_mode);
}

void RP_Point_Map3D_Data::HK_read_data_text(KOF_String *text) {
  RP_Point_Map3D_Source *source = point_map_edit_source(graphic);
  if (!source || !source->values) return;
  HK_read_values_from_text_into_mode(text, source->values, text_mode);
  // New values change the surface, so the geometry is derived again as soon as they are read.
  source->HK_update_geometry();
}

ZQ_DEFINE_CLASS(RP_Point_Map3D_Edit, HK_Polygon_Edit, {}, {})
ZQ_DEFINE_CLASS(RP_Point_Map3D_Data, HK_Point_Data_Text, {}, {})
