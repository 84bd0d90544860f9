/*
 * Turns the data of a 3-D point map into a flat list of facet corners with its bounds, and writes
 * and reads that data. HK_update_geometry is the centre: it lets the data operation and the table
 * listing run, picks a filling by data_type, and passes the bounds to the perspective mapping. The
 * results stay in points, point_bounds, value_minimum and value_maximum. For facet data, points is
 * the input itself; for the grids it is derived, is not saved, and has to be rebuilt by a geometry
 * update after decoding.
 */
#include "depthgraphs/graph/internal/rp_depth_kind_support.h"
#include "depthgraphs/graph/rp_depth_point_map.h"

#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

namespace {

// Facet corners are counted in 32 bits: larger grids hold no facets.
constexpr uint64_t k_point_map_corner_limit = std::numeric_limits<uint32_t>::max();

// The values index the source's key table in point_map_keys, so both must keep the same order:
// PM_KEY_X_LENGTH is 4, and entry 4 there is "x_length".
enum Point_Map_Source_Key : uint32_t {
  PM_KEY_DATA_TYPE,
  PM_KEY_MESH_TYPE,
  PM_KEY_SCATTER_POINTS,
  PM_KEY_VALUES,
  PM_KEY_X_LENGTH,
  PM_KEY_X_MINIMUM,
  PM_KEY_X_MAXIMUM,
  PM_KEY_Y_LENGTH,
  PM_KEY_Y_MINIMUM,
  PM_KEY_Y_MAXIMUM,
  PM_KEY_POINTS,
};

// Table 0 serves the master and table 1 the source; `which` is not checked. Both are built
// together on the first call, under call_once so that threads cannot build them twice, and are
// kept for the process.
KOF_String_List *point_map_keys(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[2] = {};
  std::call_once(once, [] {
    tables[0] = hk_parts::make_key_table({"reserved"});
    tables[1] = hk_parts::make_key_table({"data_type", "mesh_type", "scatter_points", "values", "x_length", "x_minimum",
                                          "x_maximum", "y_length", "y_minimum", "y_maximum", "points"});
  });
  return tables[which];
}

// The position of an entry decides which part it names, so an unused place keeps its null entry.
// The number is the length of the name (RP_Point_Map3D has 14 characters) and has to follow a
// renaming.
HK_Class_Information *point_map_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"RP_Point_Map3D", 14},
      {"RP_Point_Map3D_Source", 21},
      {"RP_Point_Map3D_Draw", 19},
      {nullptr, 0},
      {nullptr, 0},
      {nullptr, 0},
      {"RP_Point_Map3D_Script_Part", 26},
      {"RP_Point_Map3D_Edit", 19},
      HK_UNDEFINED_CLASS(RP_Point_Map3D_Control),
      {nullptr, 0},
      {"ZQPUBLIC_PerspectiveSurface", 27}};
  static RP_Depth_Class_Records records;
  return rp_depth_class_record(records, table);
}

// The number of facet corners of a grid, 0 when it does not fit.
uint32_t point_map_corner_count(uint64_t per_facet, uint64_t facets) {
  // Multiplied in 64 bits so that a result too large for 32 is seen instead of cut off. With six
  // corners per cell, 715827882 cells give 4294967292 and fit; one cell more gives 4294967298 and
  // answers 0.
  const uint64_t n = per_facet * facets;
  return n > k_point_map_corner_limit ? 0 : static_cast<uint32_t>(n);
}

// The edges of the tile of node `i` of `n` along one axis. Centred tiles
// reach half a step either side; clipped tiles start at the minimum in the
// first column and end at the last node in the last one. With a single
// node a clipped tile spans the whole axis range.
void point_map_tile_edges(uint32_t i, uint32_t n, double minimum, double maximum, double step, bool clipped,
                          double *low, double *high) {
  // Three nodes from 0 to 2 with step 1 give centred tiles -0.5 to 0.5, 0.5 to 1.5 and 1.5 to 2.5.
  // Clipped, the first starts at 0 and the last ends at 2, with the inner edges unchanged.
  const double centre = i * step + minimum, half = step * 0.5;
  *low = centre - half;
  *high = centre + half;
  if (!clipped) return;
  // The step of a single node is 0, so its tile would otherwise have no width.
  if (n < 2) {
    *low = minimum;
    *high = maximum;
    return;
  }
  if (i == 0) *low = minimum;
  if (i + 1 == n) *high = (n - 1) * step + minimum;
}

}  // namespace

// ---- Master ----

HK_Class_Information *RP_Point_Map3D::HK_class_information() { return point_map_record(); }

RP_Point_Map3D *RP_Point_Map3D::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  point_map_keys(0);
  point_map_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

// The coder is asked first, so nothing is allocated when the decoding is refused.
ZQ_Root *RP_Point_Map3D::KOT_decoded_instance_with(KOF_Keyed_Coder *coder) {
  if (!rp_depth_decodes_under_perspective(coder)) return nullptr;
  return (new RP_Point_Map3D)->KOF_init_and_decode_with_coder(coder);
}

KOF_String_List *RP_Point_Map3D::get_KOF_key_table() { return point_map_keys(0); }

// ---- Source ----

RP_Point_Map3D_Source *RP_Point_Map3D_Source::KOT_init_with_master(ZQ_Root *master_object) {
  point_map_keys(1);
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  data_type = RP_MAP_DATA_VALUE_GRID;
  mesh_type = RP_MAP_MESH_TRIANGLES;
  // Arrays already held are kept and missing ones start empty, so the geometry update finds arrays
  // to fill. With both lengths at 0 a new source counts as having no data.
  if (!scatter_points)
    scatter_points = static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init_with_capacity(0));
  if (!values) values = (new KOF_Double_Array)->KOF_init_with_capacity(0);
  if (!points) points = static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init_with_capacity(0));
  x_length = y_length = 0;
  x_minimum = x_maximum = y_minimum = y_maximum = 0;
  uses_value_range = 0;
  value_range_minimum = value_range_maximum = 0;
  value_minimum = value_maximum = 0;
  bounds_status = 0;
  point_bounds = {{0, 0, 0}, {0, 0, 0}};
  data_operation = nullptr;
  return this;
}

RP_Point_Map3D_Source::~RP_Point_Map3D_Source() {
  ZQ_RELEASE(values);
  ZQ_RELEASE(scatter_points);
  ZQ_RELEASE(points);
  ZQ_RELEASE(data_operation);
}

// Needs both lengths to be at least 1 and one value per node: `nx - 1` is unsigned and would wrap
// at 0, and the reads have no bounds check. HK_update_geometry tests both before calling. The
// value range covers the whole array, including values beyond the last node.
void RP_Point_Map3D_Source::fill_value_grid_facets() {
  const uint32_t nx = x_length, ny = y_length;
  const KOF_Min_Max<double> range = values->KOF_double_array_minimum_and_maximum();
  value_minimum = range.minimum;
  value_maximum = range.maximum;
  // A grid one node long has no step along that side.
  const double dx = nx > 1 ? (x_maximum - x_minimum) / (static_cast<double>(nx) - 1) : 0.0;
  // A side of n nodes has n - 1 steps: five nodes from 0 to 10 lie 2.5 apart.
  const double dy = ny > 1 ? (y_maximum - y_minimum) / (static_cast<double>(ny) - 1) : 0.0;
  const double hx = dx * 0.5, hy = dy * 0.5;
  const double *z = values->elements;
  KOG_Point3D low = {x_minimum, y_minimum, value_minimum}, high = {x_maximum, y_maximum, value_maximum};
  if (mesh_type == RP_MAP_MESH_TRIANGLES) {
    // Each cell between four nodes gives two triangles, six corners in all: a grid of 4 by 3 nodes
    // has 3 * 2 cells and 36 corners. A single row or column has no cell, so the facets are
    // emptied while the bounds are still set.
    const uint32_t n = point_map_corner_count(2 * RP_MAP_TRIANGLE_CORNERS, uint64_t(nx - 1) * (ny - 1));
    points->KOF_resize_to_length(n);
    KOG_Point3D *out = points->elements;
    // `n` is tested as well because a grid that is too large got a count of 0; the loop would then
    // write into an empty array.
    for (uint32_t r = 0; n && r + 1 < ny; ++r) {
      const double y = r * dy + y_minimum;
      for (uint32_t c = 0; c + 1 < nx; ++c) {
        const double x = c * dx + x_minimum;
        // Values lie row by row, and the offset is formed in size_t because r * nx can exceed 32
        // bits. With nx 4, row 1 and column 2 give at 6 and above 10. Both triangles share the
        // diagonal from `at` to `above + 1` and run in the same sense.
        const size_t at = size_t(r) * nx + c, above = at + nx;
        *out++ = {x, y, z[at]};
        *out++ = {x + dx, y + dy, z[above + 1]};
        *out++ = {x, y + dy, z[above]};
        *out++ = {x, y, z[at]};
        *out++ = {x + dx, y, z[at + 1]};
        *out++ = {x + dx, y + dy, z[above + 1]};
      }
    }
  } else {
    // Any mesh type that is neither triangles nor centred tiles is drawn with clipped tiles.
    const bool clipped = mesh_type != RP_MAP_MESH_CENTRED_TILES;
    // Tiles belong to nodes, not to the cells between them: 4 by 3 nodes give 12 tiles and 48
    // corners, the four of a tile at one height.
    const uint32_t n = point_map_corner_count(RP_MAP_TILE_CORNERS, uint64_t(nx) * ny);
    points->KOF_resize_to_length(n);
    KOG_Point3D *out = points->elements;
    for (uint32_t r = 0; n && r < ny; ++r) {
      double y0, y1;
      point_map_tile_edges(r, ny, y_minimum, y_maximum, dy, clipped, &y0, &y1);
      for (uint32_t c = 0; c < nx; ++c) {
        double x0, x1;
        point_map_tile_edges(c, nx, x_minimum, x_maximum, dx, clipped, &x0, &x1);
        const double h = z[size_t(r) * nx + c];
        *out++ = {x0, y0, h};
        *out++ = {x1, y0, h};
        *out++ = {x1, y1, h};
        *out++ = {x0, y1, h};
      }
    }
    // Centred tiles reach half a step past the outer nodes, so the bounds grow with them: 0 to 10
    // with step 2.5 becomes -1.25 to 11.25. Clipped tiles stay within the range.
    if (!clipped) {
      low.x -= hx;
      low.y -= hy;
      high.x += hx;
      high.y += hy;
    }
  }
  point_bounds = {low, high};
}

// Bounds and value range come from the scatter points, not from the x and y limits, which this
// filling does not read. The lengths say just how the points are laid out in rows. As in the value
// grid, both must be at least 1.
void RP_Point_Map3D_Source::fill_scatter_grid_facets() {
  const uint32_t nx = x_length, ny = y_length;
  KOG_Box3D box = point_bounds;
  bounds_status = scatter_points->KOG_finite_bounds3d(&box);
  point_bounds = box;
  value_minimum = box.first.z;
  value_maximum = box.second.z;
  const uint32_t n = point_map_corner_count(2 * RP_MAP_TRIANGLE_CORNERS, uint64_t(nx - 1) * (ny - 1));
  points->KOF_resize_to_length(n);
  // A grid with fewer scatter points than nodes leaves the facets unwritten.
  if (mesh_type != RP_MAP_MESH_TRIANGLES || uint64_t(scatter_points->count) < uint64_t(nx) * ny) return;
  const KOG_Point3D *p = scatter_points->elements;
  KOG_Point3D *out = points->elements;
  for (uint32_t r = 0; n && r + 1 < ny; ++r)
    for (uint32_t c = 0; c + 1 < nx; ++c) {
      // Corners are the scatter points themselves, so the grid may be uneven in x and y. The cell
      // is split along the same diagonal as in the value grid.
      const size_t at = size_t(r) * nx + c, above = at + nx;
      *out++ = p[at];
      *out++ = p[at + 1];
      *out++ = p[above + 1];
      *out++ = p[at];
      *out++ = p[above + 1];
      *out++ = p[above];
    }
}

// Both senders run before any length or value is read, so that changes they make to the source
// count in this same update.
void RP_Point_Map3D_Source::HK_update_geometry() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  RP_Perspective_Mapping *mapping = rp_depth_mapping_of(m);
  if (auto *operation = dynamic_cast<RP_Data_Operation3D *>(data_operation)) operation->RP_apply_operation();
  if (arranger && list_index != 0xFFFFFFFFu)
    rp_depth_send_plain(dynamic_cast<ZQ_Root *>(arranger), "HK_update_listing");
  // Counted in 64 bits: 70000 by 70000 nodes would wrap to 605032704 in 32 bits, and a value array
  // that is too short could pass the test below.
  const uint64_t nodes = uint64_t(x_length) * y_length;
  // A value grid shorter than its lengths counts as no data: nothing is
  // read past the values.
  const bool short_grid = data_type == RP_MAP_DATA_VALUE_GRID && values && values->length < nodes;
  if (x_length == 0 || y_length == 0 || !values || values->length == 0 || short_grid) {
    value_minimum = value_maximum = 0;
    point_bounds = {{0, 0, 0}, {0, 0, 0}};
    if (short_grid && points) points->KOF_resize_to_length(0);
  } else if (data_type == RP_MAP_DATA_VALUE_GRID && points) {
    fill_value_grid_facets();
  } else if (data_type == RP_MAP_DATA_SCATTER_POINTS && points && scatter_points) {
    fill_scatter_grid_facets();
  } else if (data_type == RP_MAP_DATA_FACET_POINTS && points) {
    // Facet points are the input, so they are measured and left as they are.
    KOG_Box3D box = point_bounds;
    bounds_status = points->KOG_finite_bounds3d(&box);
    point_bounds = box;
    value_minimum = box.first.z;
    value_maximum = box.second.z;
  }
  // Runs in every case; without data the mapping is given the zero bounds set above.
  rp_depth_set_reference(mapping, m, point_bounds);
}

// Empty, like the two methods below: the shape follows from the data arrays, so frames, transforms
// and path direction do not change it.
void RP_Point_Map3D_Source::HK_set_frame(KOT_Rectangle) {}

void RP_Point_Map3D_Source::KOT_compute_linear_mapping(KOT_Transform) {}

void RP_Point_Map3D_Source::KOT_reverse_path_direction() {}

KOF_String_List *RP_Point_Map3D_Source::get_KOF_key_table() { return point_map_keys(1); }

// Writes just what the present data type needs. Saving a scatter map, for example, drops the x and
// y limits and any value array it still holds. The branches have to match those of
// KOF_decode_values_from_coder.
void RP_Point_Map3D_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  KOF_String **k = point_map_keys(1)->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_int_for_key_default(data_type, k[PM_KEY_DATA_TYPE], 1);
  coder->KOF_encode_unsigned_int_for_key_default(mesh_type, k[PM_KEY_MESH_TYPE], 1);
  if (data_type == RP_MAP_DATA_SCATTER_POINTS) {
    if (scatter_points) coder->KOF_encode_object_for_key(scatter_points, k[PM_KEY_SCATTER_POINTS]);
    coder->KOF_encode_unsigned_for_key_default(x_length, k[PM_KEY_X_LENGTH], 0);
    coder->KOF_encode_unsigned_for_key_default(y_length, k[PM_KEY_Y_LENGTH], 0);
  } else if (data_type == RP_MAP_DATA_FACET_POINTS) {
    if (points) coder->KOF_encode_object_for_key(points, k[PM_KEY_POINTS]);
  } else {
    // Takes in value grids and any unknown data type; the decoder's last branch does the same, so
    // the two agree.
    if (values) coder->KOF_encode_object_for_key(values, k[PM_KEY_VALUES]);
    coder->KOF_encode_unsigned_for_key_default(x_length, k[PM_KEY_X_LENGTH], 0);
    coder->KOF_encode_double_for_key_default(x_minimum, k[PM_KEY_X_MINIMUM], 0);
    coder->KOF_encode_double_for_key_default(x_maximum, k[PM_KEY_X_MAXIMUM], 0);
    coder->KOF_encode_unsigned_for_key_default(y_length, k[PM_KEY_Y_LENGTH], 0);
    coder->KOF_encode_double_for_key_default(y_minimum, k[PM_KEY_Y_MINIMUM], 0);
    coder->KOF_encode_double_for_key_default(y_maximum, k[PM_KEY_Y_MAXIMUM], 0);
  }
}

namespace {

// Decodes an owned array into the held one; the held array is replaced when
// the coder answers another object, and an empty one stands for nothing.
template <typename Array>
void point_map_decode_array(KOT_Dictionary_Coder *c, Array *&held, KOF_String *key) {
  uint32_t s = 0;
  // The held array is offered to the coder, which may answer that same object; then there is
  // nothing to swap. The class asked for is the one the cast below relies on.
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(held, Array::KOF_class_record(), key, &s);
  if (read == held) return;
  if (read) held = static_cast<Array *>(read);
  else if (!held) held = static_cast<Array *>((new Array)->KOF_init_with_capacity(0));
}

}  // namespace

void RP_Point_Map3D_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With another kind of coder just the base class's values are read, and the fields here keep
  // what they had.
  if (!c) return;
  KOF_String **k = point_map_keys(1)->elements;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  // Read before the arrays because it decides which keys are looked for.
  data_type = c->KOF_decode_unsigned_int_for_key_status(data_type, k[PM_KEY_DATA_TYPE], &s);
  mesh_type = c->KOF_decode_unsigned_int_for_key_status(mesh_type, k[PM_KEY_MESH_TYPE], &s);
  if (data_type == RP_MAP_DATA_SCATTER_POINTS) {
    point_map_decode_array(c, scatter_points, k[PM_KEY_SCATTER_POINTS]);
    x_length = c->KOF_decode_unsigned_for_key_status(x_length, k[PM_KEY_X_LENGTH], &s);
    y_length = c->KOF_decode_unsigned_for_key_status(y_length, k[PM_KEY_Y_LENGTH], &s);
  } else if (data_type == RP_MAP_DATA_FACET_POINTS) {
    point_map_decode_array(c, points, k[PM_KEY_POINTS]);
  } else {
    point_map_decode_array(c, values, k[PM_KEY_VALUES]);
    x_length = c->KOF_decode_unsigned_for_key_status(x_length, k[PM_KEY_X_LENGTH], &s);
    x_minimum = c->KOF_decode_double_for_key_status(x_minimum, k[PM_KEY_X_MINIMUM], &s);
    x_maximum = c->KOF_decode_double_for_key_status(x_maximum, k[PM_KEY_X_MAXIMUM], &s);
    y_length = c->KOF_decode_unsigned_for_key_status(y_length, k[PM_KEY_Y_LENGTH], &s);
    y_minimum = c->KOF_decode_double_for_key_status(y_minimum, k[PM_KEY_Y_MINIMUM], &s);
    y_maximum = c->KOF_decode_double_for_key_status(y_maximum, k[PM_KEY_Y_MAXIMUM], &s);
  }
}

ZQ_DEFINE_CLASS(RP_Point_Map3D, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(RP_Point_Map3D_Source, HK_Graphic_Source, {}, {})
