/*
 * Holds a grid of values with optional angles and draws it as coloured cells, adding vectors where
 * there are angles. The source turns the values into packed cell corners, vector starts and vector
 * tips, and the draw part maps these lists into view coordinates. Cells that are not drawable have
 * no corners, so drawing must repeat the source's drawable test to stay in step with the corner
 * list. A cell's colour comes from the per-cell list, else from a colour map that the edit part
 * fills from its gradient, else from a grey scale. The edit part also finds the cell under a
 * point, and the data text part moves the values to and from text.
 */
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_depth_effect.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/internal/hk_data_kinds_support.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/kot_event_record.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double k_nan = std::numeric_limits<double>::quiet_NaN();

// The coder methods pick these keys by position, from k[1] for "values" to k[14] for
// "clip_maximum". Inserting or moving a key here shifts every index after it in both the encoder
// and the decoder.
KOF_String_List *point_map_source_keys() {
  return hk_kinds::kept([] {
    return hk_kinds::make_key_table({"points", "values", "angles", "map_x_length", "map_x_minimum", "map_x_maximum",
                                     "map_y_length", "map_y_minimum", "map_y_maximum", "amplitude_units",
                                     "angle_units", "data_operation", "clips_values", "clip_minimum",
                                     "clip_maximum"});
  });
}

// Also read by position: k[0] is the point tag, k[1] the cell colours, k[2] the representation and
// k[3] the seam switch.
KOF_String_List *point_map_draw_keys() {
  return hk_kinds::kept(
      [] { return hk_kinds::make_key_table({"point_tag", "cell_colors", "representation", "closes_seams"}); });
}

KOF_String_List *point_map_edit_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

HK_Kind_Descriptor *point_map_edit_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Point_Map_Edit", finish); });
}

KOF_String_List *point_map_master_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

HK_Class_Information *point_map_record() {
  // The number beside each name is its length in characters and must be changed together with the
  // name. Entries are told apart by their position, so the empty ones have to stay.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Point_Map", 12},         {"HK_Point_Map_Source", 19}, {"HK_Point_Map_Draw", 17},
      {nullptr, 0},                 {nullptr, 0},                {nullptr, 0},
      {"HK_Point_Map_Script_Part", 24}, {"HK_Point_Map_Edit", 17}, HK_UNDEFINED_CLASS(HK_Point_Map_Control),
      {nullptr, 0},                 {"ZQPUBLIC_PointMap", 17}};
  return HK_engine_class_information_for_run_mode(table);
}

// The mapping belongs to the draw part, so the source reaches it through the master. The answer is
// null when the object is no graphic master, or has no fitting draw part or no mapping.
HK_Coordinate_Mapping *point_map_mapping(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  return draw ? draw->coordinate_mapping : nullptr;
}

// A null mapping counts as not warping, so callers may use the mapping without another check once
// this is true.
bool point_map_warps(HK_Coordinate_Mapping *mapping) {
  return mapping && mapping->get_HK_warp_kind() == HK_WARP_DATA_POINTS;
}

HK_Point_Map_Source *point_map_source_of(ZQ_Root *master) { return hk_kinds::source_of<HK_Point_Map_Source>(master); }

HK_Point_Map_Draw *point_map_draw_of(ZQ_Root *master) { return hk_kinds::draw_of<HK_Point_Map_Draw>(master); }

// The cell index of a position on one axis: the nearest centre (a half
// step rounds up); 0 for a single cell.
uint32_t point_map_nearest(double v, uint32_t n, double minimum, double maximum) {
  if (n <= 1) return 0;
  // Centres lie on both ends of the range, hence n - 1 gaps. For five cells from 0 to 8 the step
  // is 2, so 2.9 falls in cell 1 and 3 in cell 2. A range that runs backward has a negative step
  // and works the same way.
  const double d = (maximum - minimum) / (n - 1);
  // Guards the division below: a range without extent would divide by zero, and NaN or infinite
  // limits fail the second test.
  if (!(d != 0) || !std::isfinite(d)) return 0;
  const double i = std::floor((v - minimum + d / 2) / d);
  // Written as a negation so that NaN ends here too, and not only positions before the first cell.
  if (!(i >= 0)) return 0;
  // Limited while still a double, because converting a number too large for uint32_t would be
  // undefined.
  return i >= n - 1 ? n - 1 : static_cast<uint32_t>(i);
}

// The units of measure as the coder's {dimension, unit} pair.
KOF_Dimension_Unit point_map_pair(HK_Dimension_Unit u) { return KOF_Dimension_Unit{u.dimension, u.unit}; }
HK_Dimension_Unit point_map_units(KOF_Dimension_Unit p) { return HK_Dimension_Unit{p.kind, p.code}; }

KOG_Point_Array *new_points() { return static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()); }
KOG_Float_Point_Array *new_float_points() {
  return static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init_with_capacity(0));
}
KOG_Hepta_Array *new_colors() { return static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init()); }

KOT_Rectangle box_of(KOG_Point_Array *points, uint32_t *status) {
  KOG_Rect box{};
  const uint32_t s = points ? points->KOG_bounding_box(&box) : 2;
  if (status) *status = s;
  return hk_data_kinds::to_kot(box);
}

bool finite_point(const KOG_Float_Point &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// ---- Source ----

HK_Point_Map_Source *HK_Point_Map_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Shape_Source::KOT_init_with_master(master_object)) return nullptr;
  // The geometry methods use the rectangle, point and tip arrays without null checks, so these
  // must exist from here on.
  if (!values) values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  if (!angles) angles = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  if (!cell_rectangles) cell_rectangles = new_points();
  if (!points) points = new_points();
  if (!vector_tips) vector_tips = new_points();
  return this;
}

HK_Point_Map_Source::~HK_Point_Map_Source() {
  ZQ_RELEASE(values);
  ZQ_RELEASE(angles);
  ZQ_RELEASE(data_operation);
  ZQ_RELEASE(cell_rectangles);
  ZQ_RELEASE(points);
  ZQ_RELEASE(vector_tips);
}

void HK_Point_Map_Source::set_HK_data_operation(ZQ_Root *value) { hk_data_kinds::replace_owned(data_operation, value); }

// The clip limits replace the measured range completely. The drawable test and the colour scale
// both use this answer, so the ends of the colour scale are also the limits of what is drawn.
void HK_Point_Map_Source::value_range(double *lo, double *hi) const {
  *lo = clips_values ? clip_minimum : value_minimum;
  *hi = clips_values ? clip_maximum : value_maximum;
}

// Both limits are included: with clipping from 0 to 10, a value of 10 is drawn and 12 is not.
// Without clipping the answer depends on value_minimum and value_maximum, which HK_update_geometry
// must have set first.
uint8_t HK_Point_Map_Source::HK_value_is_drawable(double value) const {
  double lo = 0, hi = 0;
  value_range(&lo, &hi);
  return std::isfinite(value) && lo <= value && value <= hi;
}

// An index past the end gives NaN, which the drawable test rejects, so a value list shorter than
// the grid simply leaves cells out.
double HK_Point_Map_Source::HK_value_at_index(uint32_t index) const {
  return values && index < values->length ? values->elements[index] : k_nan;
}

// Cells reach halfway to their neighbours, but the outer ones are cut off at the range. Five cells
// from 0 to 8 have centres 0, 2, 4, 6, 8; the first covers 0 to 1, the second 1 to 3 and the last
// 7 to 8. point_map_nearest uses the same spacing and has to change along with this.
void HK_Point_Map_Source::cell_span(uint32_t i, uint32_t n, double minimum, double maximum, double *low,
                                       double *high, double *center) {
  if (n <= 1) {
    *low = minimum;
    *high = maximum;
    *center = (minimum + maximum) / 2;
    return;
  }
  // Safe from division by zero only because a single cell, which fills the whole range, has
  // returned above.
  const double d = (maximum - minimum) / (n - 1);
  *center = minimum + i * d;
  *low = i == 0 ? minimum : *center - d / 2;
  *high = i == n - 1 ? maximum : *center + d / 2;
}

void HK_Point_Map_Source::set_reference(KOT_Rectangle r) {
  // The reference rectangle lives in the master's bounds part, where HK_update_view_frame of the
  // draw part picks it up. Without a bounds part nothing is stored.
  if (auto *m = dynamic_cast<KOT_Graphic_Master *>(master); m && m->bounds_part) m->bounds_part->bounds.reference = r;
}

// Resets only what is derived. The values, angles, grid size and clip limits stay, so a later
// update can build the map again.
void HK_Point_Map_Source::clear_geometry() {
  points_status = warped_points_status = HK_POINTS_STATUS_NO_FINITE;
  value_minimum = value_maximum = 0;
  data_bounds = warped_bounds = KOT_Rectangle{};
  set_reference(KOT_Rectangle{});
  cell_rectangles->count = 0;
  points->count = 0;
  vector_tips->count = 0;
}

void HK_Point_Map_Source::HK_update_geometry() {
  // Comes before the values are measured, so that whatever the operation changes in them is
  // counted below.
  if (auto *op = hk_data_kinds::operation_of(data_operation)) op->HK_recompute_from_neighbours();
  hk_data_kinds::update_arranger_listing(this);
  // Multiplied in 64 bits: 65536 columns by 65536 rows would wrap to 0 in 32 bits and look like an
  // empty grid.
  const uint64_t cells = uint64_t(map_x_length) * map_y_length;
  uint32_t finite = 0;
  double lo = 0, hi = 0;
  for (uint32_t i = 0; values && i < values->length; ++i) {
    const double v = values->elements[i];
    if (!std::isfinite(v)) continue;
    // The first finite value starts the range. Starting at 0 would make values from 5 to 9 appear
    // to begin at 0.
    if (finite == 0) lo = hi = v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ++finite;
  }
  if (cells == 0 || !values || values->length == 0 || finite == 0) {
    clear_geometry();
    return;
  }
  // Must be stored before the cell loop, because HK_value_is_drawable reads these fields when
  // clipping is off.
  value_minimum = lo;
  value_maximum = hi;
  // Finite values beyond the grid are not cells of it.
  uint64_t finite_cells = 0;
  // Both limits are needed, as the list may be longer or shorter than the grid. Three finite
  // values for a grid of two by two count 3 of 4 cells, so the status becomes
  // HK_POINTS_STATUS_SOME_SKIPPED.
  for (uint64_t i = 0; i < cells && i < values->length; ++i)
    if (std::isfinite(values->elements[i])) ++finite_cells;
  points_status = finite_cells == cells ? HK_POINTS_STATUS_ALL_FINITE : HK_POINTS_STATUS_SOME_SKIPPED;
  const bool has_angles = angles && angles->length > 0;
  if (has_angles) {
    // A list of another length than the grid already counts as incomplete, and no angle is looked
    // at then.
    bool all_finite = angles->length == cells;
    for (uint32_t i = 0; all_finite && i < angles->length; ++i) all_finite = std::isfinite(angles->elements[i]);
    if (!all_finite) points_status = HK_POINTS_STATUS_SOME_SKIPPED;
  }
  // When a clip limit lies inside the measured range, at least the smallest or the largest value
  // falls outside it, so the map cannot be reported as complete.
  if (clips_values && (clip_minimum > value_minimum || value_maximum > clip_maximum))
    points_status = HK_POINTS_STATUS_SOME_SKIPPED;

  cell_rectangles->count = 0;
  points->count = 0;
  vector_tips->count = 0;
  for (uint32_t row = 0; row < map_y_length; ++row) {
    double y0 = 0, y1 = 0, cy = 0;
    cell_span(row, map_y_length, map_y_minimum, map_y_maximum, &y0, &y1, &cy);
    for (uint32_t column = 0; column < map_x_length; ++column) {
      double x0 = 0, x1 = 0, cx = 0;
      cell_span(column, map_x_length, map_x_minimum, map_x_maximum, &x0, &x1, &cx);
      // Values are stored row by row. With four columns, row 2 and column 1 are at index 9.
      const uint64_t index = uint64_t(row) * map_x_length + column;
      const double v = index < values->length ? values->elements[index] : k_nan;
      const bool drawable = HK_value_is_drawable(v);
      // Corners run around the cell and are packed, four for each drawable cell and none for the
      // others. The drawing loop relies on both the order and the missing entries.
      if (drawable) {
        KOG_point_array_append(cell_rectangles, KOG_Point{x0, y0});
        KOG_point_array_append(cell_rectangles, KOG_Point{x1, y0});
        KOG_point_array_append(cell_rectangles, KOG_Point{x1, y1});
        KOG_point_array_append(cell_rectangles, KOG_Point{x0, y1});
      }
      // Without angles the point and tip lists stay empty, and the draw part then strokes no
      // vectors.
      if (!has_angles) continue;
      const double a = index < angles->length ? angles->elements[index] : k_nan;
      // The value is the vector's length and the angle is in radians, as std::cos takes it: centre
      // (3, 4), value 2 and angle 0 put the tip at (5, 4).
      if (drawable && std::isfinite(a)) {
        KOG_point_array_append(points, KOG_Point{cx, cy});
        KOG_point_array_append(vector_tips, KOG_Point{cx + std::cos(a) * v, cy + std::sin(a) * v});
      } else {
        // Unlike the corners, these two lists keep one entry for each cell. The NaN pair marks a
        // cell without a vector and keeps starts and tips at matching indexes.
        KOG_point_array_append(points, KOG_Point{k_nan, k_nan});
        KOG_point_array_append(vector_tips, KOG_Point{k_nan, k_nan});
      }
    }
  }
  // Taken from the ranges rather than the corners, so the map keeps its full extent when cells at
  // its edge are skipped.
  data_bounds = KOT_Rectangle{{map_x_minimum, map_y_minimum}, {map_x_maximum, map_y_maximum}};
  HK_Coordinate_Mapping *mapping = point_map_mapping(master);
  if (point_map_warps(mapping)) {
    // Warped into a temporary array, so that cell_rectangles stays in data coordinates. ZQ_Ref
    // releases it at the end of the block.
    ZQ_Ref<KOG_Point_Array> warped(new_points());
    mapping->HK_warp_data_points_into(cell_rectangles, warped.get());
    // Here the status comes from the warped corners themselves, since a finite data point need not
    // stay finite when warped.
    warped_bounds = box_of(warped.get(), &warped_points_status);
  } else {
    warped_bounds = data_bounds;
    warped_points_status = points_status;
  }
  set_reference(warped_bounds);
}

// Under a warp the map applies to warped coordinates, so each array is warped, transformed and
// then brought back. Transforming the data coordinates directly would give another shape, because
// a warp need not be linear.
void HK_Point_Map_Source::transform_arrays(KOT_Transform map) {
  const KOG_Affine_Transform t{map.a11, map.a12, map.a21, map.a22, map.tx, map.ty};
  HK_Coordinate_Mapping *mapping = point_map_mapping(master);
  const bool warp = point_map_warps(mapping);
  for (KOG_Point_Array *array : {cell_rectangles, points, vector_tips}) {
    if (!array) continue;
    if (warp) mapping->HK_warp_data_points_into(array, array);
    array->KOG_apply_affine_transform(t);
    if (warp && array != cell_rectangles) mapping->HK_unwarp_data_points_into(array, array);
  }
  // The cell rectangles are left warped for their bounds.
  if (warp) {
    warped_bounds = box_of(cell_rectangles, nullptr);
    mapping->HK_unwarp_data_points_into(cell_rectangles, cell_rectangles);
    data_bounds = box_of(cell_rectangles, nullptr);
  } else {
    data_bounds = box_of(cell_rectangles, nullptr);
    warped_bounds = data_bounds;
  }
}

void HK_Point_Map_Source::HK_set_frame(KOT_Rectangle frame) {
  // The old warped bounds must be read here, before transform_arrays replaces them: they are the
  // rectangle that is mapped onto the new frame.
  transform_arrays(hk_kinds::frame_transform(warped_bounds, frame));
  // Without a warp the data bounds are the frame itself. The box from transform_arrays covers
  // drawn cells only and would be too small if cells at the edge are skipped. Under a warp that
  // box is kept, since the frame is not in data coordinates.
  if (!point_map_warps(point_map_mapping(master))) data_bounds = frame;
  warped_bounds = frame;
  set_reference(frame);
  // The ranges follow the new bounds, so the next HK_update_geometry builds the cells at the new
  // place instead of the old one.
  map_x_minimum = data_bounds.minimum.x;
  map_x_maximum = data_bounds.maximum.x;
  map_y_minimum = data_bounds.minimum.y;
  map_y_maximum = data_bounds.maximum.y;
}

void HK_Point_Map_Source::KOT_compute_linear_mapping(KOT_Transform map) {
  transform_arrays(map);
  set_reference(warped_bounds);
}

void HK_Point_Map_Source::KOT_reverse_path_direction() {
  for (KOG_Point_Array *array : {cell_rectangles, points, vector_tips}) {
    if (!array) continue;
    std::reverse(array->elements, array->elements + array->count);
  }
}

// Starts a refill: the lists are emptied with room for `count` entries, and
// HK_append_map_color_value then adds to them. The cells themselves do not change until
// HK_update_geometry runs.
void HK_Point_Map_Source::HK_reset_map_with_capacity(uint32_t count) {
  for (KOF_Double_Array *list : {values, angles})
    if (list) list->KOF_double_array_replace_storage_with_elements_count_capacity(nullptr, 0, count);
  HK_Point_Map_Draw *draw = point_map_draw_of(master);
  if (!draw) return;
  // Made on demand here and in the append method, so that neither depends on the other having run.
  if (!draw->cell_colors) draw->cell_colors = new_colors();
  draw->cell_colors->KOG_set_heptas_count_capacity(nullptr, 0, count);
}

// The frame's edges become the centres of the outer cells. Only the grid is described here; the
// corner lists still show the old one until the geometry is updated.
void HK_Point_Map_Source::HK_set_map_columns_rows_frame(uint32_t columns, uint32_t rows, KOT_Rectangle frame) {
  map_x_length = columns;
  map_x_minimum = frame.minimum.x;
  map_x_maximum = frame.maximum.x;
  map_y_length = rows;
  map_y_minimum = frame.minimum.y;
  map_y_maximum = frame.maximum.y;
}

// Adds one value and one colour per call, in row order, so that both have the same index as their
// cell. With no draw part the value is still stored and the colour is dropped.
void HK_Point_Map_Source::HK_append_map_color_value(KOT_Color_Record color, double value) {
  if (values) values->KOF_double_array_append_element(value);
  HK_Point_Map_Draw *draw = point_map_draw_of(master);
  if (!draw) return;
  if (!draw->cell_colors) draw->cell_colors = new_colors();
  draw->cell_colors->KOG_append_hepta(KOG_Color_Record{uint32_t(color.type), color.component_1, color.component_2,
                                                       color.component_3, color.component_4, color.component_5,
                                                       uint32_t(color.index)});
}

// Zero also stands for a missing draw part or colour list.
uint32_t HK_Point_Map_Source::get_HK_map_color_count() {
  HK_Point_Map_Draw *draw = point_map_draw_of(master);
  return draw && draw->cell_colors ? draw->cell_colors->count : 0;
}

KOF_String_List *HK_Point_Map_Source::get_KOF_key_table() { return point_map_source_keys(); }

void HK_Point_Map_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_encode_with_coder(coder);
  KOF_String **k = point_map_source_keys()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // This method writes the inputs of the map only. The cell rectangles and vector tips are left
  // out, as HK_update_geometry derives them from the values, angles and ranges.
  if (values) coder->KOF_encode_object_for_key(values, k[1]);
  if (angles) coder->KOF_encode_object_for_key(angles, k[2]);
  coder->KOF_encode_unsigned_for_key_default(map_x_length, k[3], 0);
  coder->KOF_encode_double_for_key_default(map_x_minimum, k[4], 0);
  coder->KOF_encode_double_for_key_default(map_x_maximum, k[5], 0);
  coder->KOF_encode_unsigned_for_key_default(map_y_length, k[6], 0);
  coder->KOF_encode_double_for_key_default(map_y_minimum, k[7], 0);
  coder->KOF_encode_double_for_key_default(map_y_maximum, k[8], 0);
  // Unit pairs need a method of the dictionary coder, so with any other coder the units are not
  // written. The defaults here must match those in the decoder.
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder)) {
    c->KOT_encode_dimension_unit_for_key_default(point_map_pair(amplitude_units), k[9], KOF_Dimension_Unit{0, 0});
    c->KOT_encode_dimension_unit_for_key_default(point_map_pair(angle_units), k[10],
                                                 point_map_pair(HK_POINT_MAP_ANGLE_UNITS));
  }
  if (data_operation) coder->KOF_encode_object_for_key(data_operation, k[11]);
  coder->KOF_encode_bool_for_key_default(clips_values, k[12], 0);
  coder->KOF_encode_double_for_key_default(clip_minimum, k[13], 0);
  coder->KOF_encode_double_for_key_default(clip_maximum, k[14], 0);
}

void HK_Point_Map_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = point_map_source_keys()->elements;
  c->KOF_prepare_nested_coder_for(master);
  uint32_t s = 0;
  for (auto [field, key] : {std::pair{&values, k[1]}, std::pair{&angles, k[2]}}) {
    ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(*field, KOF_Double_Array::KOF_class_record(), key, &s);
    // The decoder is handed the present list and may answer the same one, in which case the field
    // is left alone. A null answer is replaced by an empty list below, so both fields are set
    // after decoding.
    if (read != *field) *field = static_cast<KOF_Double_Array *>(read);
    if (!*field) *field = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  }
  map_x_length = c->KOF_decode_unsigned_for_key_status(0, k[3], &s);
  map_x_minimum = c->KOF_decode_double_for_key_status(0, k[4], &s);
  map_x_maximum = c->KOF_decode_double_for_key_status(0, k[5], &s);
  map_y_length = c->KOF_decode_unsigned_for_key_status(0, k[6], &s);
  map_y_minimum = c->KOF_decode_double_for_key_status(0, k[7], &s);
  map_y_maximum = c->KOF_decode_double_for_key_status(0, k[8], &s);
  amplitude_units = point_map_units(c->KOT_decode_dimension_unit_for_key_status(KOF_Dimension_Unit{0, 0}, k[9], &s));
  angle_units =
      point_map_units(c->KOT_decode_dimension_unit_for_key_status(point_map_pair(HK_POINT_MAP_ANGLE_UNITS), k[10], &s));
  data_operation = c->KOF_decode_object_for_key_status(data_operation, k[11], &s);
  clips_values = c->KOF_decode_bool_for_key_status(0, k[12], &s);
  clip_minimum = c->KOF_decode_double_for_key_status(0, k[13], &s);
  clip_maximum = c->KOF_decode_double_for_key_status(0, k[14], &s);
}

// ---- Draw ----

HK_Point_Map_Draw *HK_Point_Map_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Shape_Draw::KOT_init_with_master(master_object)) return nullptr;
  // The view lists are made before any tag is attached, since a point tag is handed view_points
  // and shares it.
  if (!view_cell_rectangles) view_cell_rectangles = new_float_points();
  if (!view_points) view_points = new_float_points();
  if (!view_vector_tips) view_vector_tips = new_float_points();
  if (!cell_colors) cell_colors = new_colors();
  if (!color_map) color_map = new_colors();
  if (attributes) attributes->does_segmentation_stroke = 0;
  return this;
}

HK_Point_Map_Draw::~HK_Point_Map_Draw() {
  ZQ_RELEASE(point_tag);
  ZQ_RELEASE(view_cell_rectangles);
  ZQ_RELEASE(view_points);
  ZQ_RELEASE(view_vector_tips);
  ZQ_RELEASE(cell_colors);
  ZQ_RELEASE(color_map);
}

void HK_Point_Map_Draw::set_HK_point_tag(HK_Point_List_Tag *tag) {
  hk_data_kinds::replace_owned(point_tag, tag);
  // The tag works on the view copy of the source's points, which are the cell centres and exist
  // only when the map has angles. It must be linked again whenever the tag object changes.
  if (point_tag) point_tag->set_HK_view_point_list(view_points);
}

void HK_Point_Map_Draw::HK_pull_source_data() {
  // Each source list has its own view list, and all three are mapped in one pass so that corners,
  // starts and tips belong to the same state. Without a source the view lists stay as they are,
  // but the frame is still updated.
  if (HK_Point_Map_Source *source = point_map_source_of(master)) {
    hk_data_kinds::map_points(coordinate_mapping, source->cell_rectangles, view_cell_rectangles);
    hk_data_kinds::map_points(coordinate_mapping, source->points, view_points);
    hk_data_kinds::map_points(coordinate_mapping, source->vector_tips, view_vector_tips);
  }
  HK_update_view_frame();
}

void HK_Point_Map_Draw::HK_update_view_frame() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!m || !m->bounds_part) return;
  // Starts from the reference rectangle that the source stored, so the source geometry has to be
  // up to date before this runs.
  KOG_Rect r = hk_data_kinds::to_kog(m->bounds_part->bounds.reference);
  if (coordinate_mapping) coordinate_mapping->HK_rect_to_view(&r);
  // A vector can reach past the grid, so the frame is widened to its tip: a right edge at 100
  // moves to 120 for a tip at x = 120. Cells without a vector have NaN tips and are passed over.
  for (uint32_t i = 0; view_vector_tips && i < view_vector_tips->count; ++i) {
    const KOG_Float_Point p = view_vector_tips->elements[i];
    if (!finite_point(p)) continue;
    r.first.x = std::min<double>(r.first.x, p.x);
    r.first.y = std::min<double>(r.first.y, p.y);
    r.second.x = std::max<double>(r.second.x, p.x);
    r.second.y = std::max<double>(r.second.y, p.y);
  }
  hk_data_kinds::finish_view_frame(this, hk_data_kinds::to_kot(r), point_tag);
}

void HK_Point_Map_Draw::HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) {
  HK_Point_Map_Source *source = point_map_source_of(master);
  // Without a source an empty rectangle is handed on.
  hk_data_kinds::union_bounds(rect, started, source ? source->data_bounds : KOT_Rectangle{});
}

KOG_Color_Record HK_Point_Map_Draw::HK_color_for_cell_value(uint32_t index, double value) {
  // A per-cell colour wins over the value. When the list is shorter than the grid, the remaining
  // cells repeat its last colour.
  if (cell_colors && cell_colors->count > 0)
    return cell_colors->elements[std::min(index, cell_colors->count - 1)];
  HK_Point_Map_Source *source = point_map_source_of(master);
  double lo = 0, hi = 0;
  if (source) source->value_range(&lo, &hi);
  // An empty range puts every value at its bottom.
  const double fraction = hi > lo ? std::clamp((value - lo) / (hi - lo), 0.0, 1.0) : 0.0;
  if (color_map && color_map->count > 0) {
    const double n = color_map->count;
    // Rounds to the nearest record: with five colours a fraction of 0.4 gives floor(0.4 * 4 + 0.5)
    // = 2, the middle one. The first and last records thus belong exactly to the ends of the
    // range.
    const auto record = static_cast<uint32_t>(std::floor(fraction * (n - 1) + 0.5));
    return color_map->elements[std::min(record, color_map->count - 1)];
  }
  // With neither colours nor a map, the value becomes an opaque grey from black at the bottom of
  // the range to white at the top.
  return KOG_Color_Record{0, fraction, fraction, fraction, 1.0, 0, 0};
}

void HK_Point_Map_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Point_Map_Source *source = point_map_source_of(master);
  // An empty corner list ends the drawing here, so a map without drawable cells shows no tags and
  // no vectors either.
  if (!c || !m || !source || !does_draw || !view_cell_rectangles || view_cell_rectangles->count == 0) return;
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache)) return;
  HK_Graphic_Attributes *a = attributes;
  if (!a) return;
  // Any other representation treats the packed corners as one ordinary path with the shape's own
  // clip, fill and stroke. Cell colours and vectors play no part in it.
  if (representation != HK_POINT_MAP_CELL_COLORS) {
    hk_data_kinds::draw_shadow(a, m, c);
    // Set before the fill and the stroke, because a clip affects only what is drawn after it.
    if (a->clip_mode != 0) {
      a->HK_apply_clip_attributes_to(c);
      c->HK_begin_path();
      c->HK_add_polyline(view_cell_rectangles);
      c->HK_close_path();
      c->HK_clip_to_path();
    }
    if (a->fill_mode != 0) {
      a->HK_apply_fill_attributes_to(c);
      c->HK_begin_path();
      c->HK_add_polyline(view_cell_rectangles);
      c->HK_fill_path();
    }
    if (a->stroke_mode != 0) {
      a->HK_apply_stroke_attributes_to(c);
      c->HK_begin_path();
      c->HK_add_segment_pairs(view_cell_rectangles);
      c->HK_stroke_path();
    }
    if (point_tag) point_tag->HK_draw_tags_in_context(c);
    return;
  }
  if (source->map_x_length != 0 && source->map_y_length != 0 && a->fill_mode != 0) {
    a->HK_apply_fill_attributes_to(c);
    // Antialiased neighbours let the background shine through along their shared edge. On screen
    // each cell is therefore also stroked in its own colour, about one device pixel wide and
    // without antialiasing. When printing, cells are only filled.
    const bool seams = closes_seams && !c->is_printing;
    if (seams) {
      c->HK_set_antialiasing(0);
      c->HK_set_line_cap(0);
      c->HK_set_line_join(0);
      const float pixel =
          coordinate_mapping ? coordinate_mapping->HK_stroke_outset_for_unit_width(HK_STROKE_DEVICE_PIXELS, 0).x : 1.0f;
      // The mapping's answer is used only if it is positive; otherwise a width of 1 keeps the
      // stroke visible.
      c->HK_set_line_width(pixel > 0 ? pixel : 1.0f);
      c->HK_set_miter_limit(2.0f);
      c->HK_set_line_dash_phase(nullptr, 0);
    }
    const uint64_t cells = uint64_t(source->map_x_length) * source->map_y_length;
    // `corner` counts in the packed corner list and `index` in the grid. They drift apart at each
    // skipped cell: for the values 1, NaN, 3 the third cell uses corners 4 to 7.
    uint32_t corner = 0;
    // The second condition ends the loop when the corner list is shorter than the present values
    // call for, as after values were added without a geometry update.
    for (uint64_t index = 0; index < cells && corner + 4 <= view_cell_rectangles->count; ++index) {
      const double v = source->HK_value_at_index(static_cast<uint32_t>(std::min<uint64_t>(index, UINT32_MAX)));
      // Has to be the same test that HK_update_geometry used when it wrote the corners. With
      // another test every later cell would be drawn at the place of a different one.
      if (!source->HK_value_is_drawable(v)) continue;
      KOG_Float_Point *p = view_cell_rectangles->elements + corner;
      // Moved on before the colour is looked at, because a fully transparent cell has corners in
      // the list as well and must use them up.
      corner += 4;
      const KOG_Color_Record r = HK_color_for_cell_value(static_cast<uint32_t>(index), v);
      if (r.c3 == 0) continue;
      const KOT_Color_Record color{0, float(r.c0), float(r.c1), float(r.c2), float(r.c3), 0, 0, -1};
      c->HK_set_fill_color_value(&color);
      if (seams) c->HK_set_stroke_color_value(&color);
      if (seams) {
        c->HK_fill_and_stroke_quad(p);
        continue;
      }
      c->HK_begin_path();
      c->HK_move_to(p[0]);
      c->HK_line_to(p[1]);
      c->HK_line_to(p[2]);
      c->HK_line_to(p[3]);
      c->HK_close_path();
      c->HK_fill_path();
    }
    // Put back before the tags and vectors are drawn, which would otherwise come out with jagged
    // edges.
    if (seams) c->HK_set_antialiasing(c->default_antialiasing);
  }
  if (point_tag) point_tag->HK_draw_tags_in_context(c);
  if (view_vector_tips && view_vector_tips->count > 0 && view_points && a->stroke_mode != 0) {
    a->HK_apply_stroke_attributes_to(c);
    c->HK_begin_path();
    // The complete status promises a finite start and tip for each cell, so the pairs can be added
    // as they are. Otherwise the lists may hold NaN pairs, and the culling call is used.
    if (source->points_status == HK_POINTS_STATUS_ALL_FINITE)
      c->HK_add_segments_between_and(view_points, view_vector_tips);
    else
      c->HK_add_segments_between_culled_and(view_points, view_vector_tips);
    c->HK_stroke_path();
  }
}

KOF_String_List *HK_Point_Map_Draw::get_KOF_key_table() { return point_map_draw_keys(); }

void HK_Point_Map_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_encode_with_coder(coder);
  KOF_String **k = point_map_draw_keys()->elements;
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The two defaults here, cell colours and closed seams, are repeated in the decoder and have to
  // stay equal to those there.
  coder->KOF_encode_unsigned_for_key_default(representation, k[2], HK_POINT_MAP_CELL_COLORS);
  coder->KOF_encode_bool_for_key_default(closes_seams, k[3], 1);
  // Point tags stay out of draw-part history entries.
  if (point_tag && !(c && c->get_KOT_coder_history_type() == HK_HISTORY_TYPE_DRAW_PART))
    coder->KOF_encode_object_for_key(point_tag, k[0]);
  if (cell_colors) coder->KOF_encode_object_for_key(cell_colors, k[1]);
}

void HK_Point_Map_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = point_map_draw_keys()->elements;
  c->KOF_prepare_nested_coder_for(master);
  uint32_t s = 0;
  representation = c->KOF_decode_unsigned_for_key_status(HK_POINT_MAP_CELL_COLORS, k[2], &s);
  closes_seams = c->KOF_decode_bool_for_key_status(1, k[3], &s);
  hk_data_kinds::decode_object(c, point_tag, k[0], &s);
  // Decoding may have brought in another tag object, which does not know the view list yet.
  if (point_tag) point_tag->set_HK_view_point_list(view_points);
  hk_data_kinds::decode_colors(c, cell_colors, k[1], &s);
}

// ---- Master ----

HK_Class_Information *HK_Point_Map::HK_class_information() { return point_map_record(); }

HK_Point_Map *HK_Point_Map::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  point_map_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Point_Map::get_KOF_key_table() { return point_map_master_keys(); }

// ---- Edit part ----

HK_Point_Map_Edit *HK_Point_Map_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Polygon_Edit::KOT_init_with_master(master_object)) return nullptr;
  is_closed = 0;
  hits_fill = 1;
  // With no cell hit so far, KOT_frame_center falls back to the polygon's answer until a hit test
  // finds one.
  hit_column = hit_row = center_column = center_row = HK_POINT_MAP_NO_CELL;
  return this;
}

HK_Kind_Descriptor *HK_Point_Map_Edit::HK_kind_descriptor() { return point_map_edit_descriptor(0); }

ZQ_Root *HK_Point_Map_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  KOT_Graphic_Master *graphic = HK_new_edited_graphic_of_kind(kind, parent);
  HK_Point_Map_Source *source = point_map_source_of(graphic);
  HK_Point_Map_Draw *draw = point_map_draw_of(graphic);
  // A kind without these source and draw parts is returned as it was created, without the sample
  // data below.
  if (!source || !draw) return graphic;
  if (draw->attributes) {
    draw->attributes->fill_mode = HK_FILL_WINDING;
    draw->attributes->stroke_mode = 0;
    draw->attributes->line_width = 0.1f;
  }
  constexpr uint32_t n = 64;
  source->map_x_length = source->map_y_length = n;
  source->map_x_minimum = source->map_y_minimum = 0;
  source->map_x_maximum = source->map_y_maximum = n;
  std::vector<double> values(n * n);
  // The step is pi / 16, so the cosine repeats after 32 cells and the 64 by 64 sample shows two
  // full waves along each axis.
  const double step = M_PI * 0.0625;
  for (uint32_t row = 0; row < n; ++row)
    for (uint32_t column = 0; column < n; ++column)
      values[row * n + column] = std::cos(column * step) * std::cos(row * step);
  source->values->KOF_double_array_copy_elements_count(values.data(), n * n);
  if (auto *edit = dynamic_cast<HK_Point_Map_Edit *>(graphic->edit_part); edit && edit->fill_gradient) {
    edit->fill_gradient->HK_fill_color_records(draw->color_map);
    // Seams are closed only for opaque gradients. With translucent colours the strokes would
    // overlap the neighbouring cells and show up as a grid of lines.
    draw->closes_seams = edit->fill_gradient->get_HK_is_opaque();
  }
  // Comes last, since it builds the cells from the grid, the ranges and the values set above.
  source->HK_update_geometry();
  return graphic;
}

void HK_Point_Map_Edit::HK_ensure_point_tag() {
  hk_data_kinds::ensure_point_tag<HK_Point_List_Tag>(point_map_draw_of(hk_master()), hk_master());
}

ZQ_Root *HK_Point_Map_Edit::HK_vertex_index_helper_font() { return hk_data_kinds::point_tag_font(point_map_draw_of(hk_master())); }

void HK_Point_Map_Edit::HK_set_vertex_index_helper_font(ZQ_Root *font) {
  hk_data_kinds::set_point_tag_font(point_map_draw_of(hk_master()), font);
}

void HK_Point_Map_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  HK_Polygon_Edit::HK_did_edit(resolver);
  hk_data_kinds::point_tag_did_edit(point_map_draw_of(hk_master()), resolver);
}

void HK_Point_Map_Edit::KOT_clear_cached_image(ZQ_Root *object) {
  HK_Polygon_Edit::KOT_clear_cached_image(object);
  hk_data_kinds::clear_point_tag_image(point_map_draw_of(hk_master()), object);
}

uint8_t HK_Point_Map_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) {
  if (!message) return 0;
  // Stays 0 when the record is not an event, which leads to the general message. The return value
  // is 0 in every case; the message is the only result.
  uint32_t input_kind = 0;
  if (auto *event = dynamic_cast<KOT_Event_Record *>(record)) input_kind = event->category;
  const char *text = input_kind == 2   ? "Point Map does not have touch edit capability."
                     : input_kind == 1 ? "Point Map does not have mouse edit capability."
                                       : "Point Map does not have direct edit capability.";
  message->KOF_set_from_utf8(text);
  return 0;
}

// A cell is visible when it lies in the grid, has a stored value that passes the drawable test and
// is not fully transparent. These are the conditions under which the draw part paints it, so
// clicks pass through gaps in the map.
uint8_t HK_Point_Map_Edit::HK_cell_is_visible_row(uint32_t column, uint32_t row) {
  KOT_Graphic_Master *m = hk_master();
  HK_Point_Map_Source *source = point_map_source_of(m);
  HK_Point_Map_Draw *draw = point_map_draw_of(m);
  if (!source || !draw || source->map_x_length == 0 || source->map_y_length == 0) return 0;
  if (column >= source->map_x_length || row >= source->map_y_length) return 0;
  const uint64_t index = uint64_t(row) * source->map_x_length + column;
  if (!source->values || index >= source->values->length) return 0;
  const double v = source->values->elements[index];
  if (!source->HK_value_is_drawable(v)) return 0;
  // The colour is asked for only when there is a colour list. The grey used otherwise is always
  // opaque, so the cell is visible.
  if ((draw->cell_colors && draw->cell_colors->count > 0) || (draw->color_map && draw->color_map->count > 0))
    return draw->HK_color_for_cell_value(static_cast<uint32_t>(index), v).c3 > 0 ? 1 : 0;
  return 1;
}

uint8_t HK_Point_Map_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Everything from the last test is cleared first, so an early return leaves a plain miss. The
  // remembered centre cell is kept on purpose of KOT_frame_center, which goes on using it.
  was_hit = hit_flag_one = hit_flag_two = 0;
  point_was_hit = fill_was_hit = 0;
  hit_segment = hit_point = -1;
  hit_column = hit_row = HK_POINT_MAP_NO_CELL;
  KOT_Graphic_Master *m = hk_master();
  HK_Point_Map_Source *source = point_map_source_of(m);
  HK_Point_Map_Draw *draw = point_map_draw_of(m);
  if (!context || !source || !draw || !draw->does_draw) return 0;
  KOG_Point p = context->hit_point;
  if (draw->coordinate_mapping) draw->coordinate_mapping->HK_point_from_view_mode(&p, 1);
  // A range may run backward, so its ends are sorted for the bounds test. The unsorted ends go to
  // point_map_nearest, which needs the direction to count cells from the right side.
  const double x0 = std::min(source->map_x_minimum, source->map_x_maximum);
  const double x1 = std::max(source->map_x_minimum, source->map_x_maximum);
  const double y0 = std::min(source->map_y_minimum, source->map_y_maximum);
  const double y1 = std::max(source->map_y_minimum, source->map_y_maximum);
  // Written as a negation so that a NaN coordinate is a miss too.
  if (!(p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1)) return 0;
  const uint32_t column = point_map_nearest(p.x, source->map_x_length, source->map_x_minimum, source->map_x_maximum);
  const uint32_t row = point_map_nearest(p.y, source->map_y_length, source->map_y_minimum, source->map_y_maximum);
  if (!HK_cell_is_visible_row(column, row)) return 0;
  was_hit = hit_flag_one = hit_flag_two = fill_was_hit = 1;
  hit_column = column;
  hit_row = row;
  return 1;
}

KOT_Point HK_Point_Map_Edit::KOT_frame_center(ZQ_Root *object) {
  // The last cell hit is remembered, so a later miss, which resets hit_column and hit_row, does
  // not move the centre.
  if (hit_column != HK_POINT_MAP_NO_CELL && hit_row != HK_POINT_MAP_NO_CELL) {
    center_column = hit_column;
    center_row = hit_row;
  }
  KOT_Graphic_Master *m = hk_master();
  HK_Point_Map_Source *source = point_map_source_of(m);
  HK_Point_Map_Draw *draw = point_map_draw_of(m);
  if (!source || !draw || center_column == HK_POINT_MAP_NO_CELL || center_row == HK_POINT_MAP_NO_CELL)
    return HK_Polygon_Edit::KOT_frame_center(object);
  // One column (row): the middle of the range on that axis.
  double low = 0, high = 0;
  KOG_Point p{};
  // Uses the same spacing as the geometry, so the answer is the centre from which the cell was
  // built, even for the cut-off cells at the edge. The low and high results are not needed.
  HK_Point_Map_Source::cell_span(center_column, source->map_x_length, source->map_x_minimum, source->map_x_maximum,
                                 &low, &high, &p.x);
  HK_Point_Map_Source::cell_span(center_row, source->map_y_length, source->map_y_minimum, source->map_y_maximum,
                                 &low, &high, &p.y);
  if (HK_Coordinate_Mapping *mapping = draw->coordinate_mapping) {
    if (point_map_warps(mapping)) mapping->HK_convert_warped_point_inverse(&p, 0);
    mapping->HK_point_to_view(&p);
  }
  return KOT_Point{p.x, p.y};
}

void HK_Point_Map_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  HK_Point_Map_Draw *draw = point_map_draw_of(m);
  if (!c || !draw || !draw->view_cell_rectangles) return;
  HK_Graphic_Attributes *a = draw->attributes;
  KOG_Float_Point_Array *corners = draw->view_cell_rectangles;
  const uint32_t count = corners->count;
  // The edit view draws the corners as one polyline in the shape's own attributes, not cell by
  // cell in the map's colours. A single corner would give no line.
  if (count > 1 && a) {
    // Shadow and clip are left out while tracking, and so are the tags further down.
    if (!is_tracking) {
      hk_data_kinds::draw_shadow(a, m, c);
      if (a->clip_mode != 0) {
        a->HK_apply_clip_attributes_to(c);
        c->HK_begin_path();
        c->HK_add_polyline(corners);
        c->HK_close_path();
        c->HK_clip_to_path();
      }
    }
    if (a->fill_mode != 0) {
      a->HK_apply_fill_attributes_to(c);
      c->HK_begin_path();
      c->HK_add_polyline(corners);
      c->HK_close_path();
      c->HK_fill_path();
    }
    if (a->stroke_mode != 0) {
      a->HK_apply_stroke_attributes_to(c);
      c->HK_begin_path();
      c->HK_add_polyline(corners);
      c->HK_stroke_path();
    }
  }
  if (!is_tracking && draw->point_tag && count > 0) draw->point_tag->HK_draw_tags_in_context(c);
  // The vectors it adds are stroked, so that they show while editing.
  if (a && draw->view_vector_tips && draw->view_vector_tips->count > 0 && draw->view_points) {
    a->HK_apply_stroke_attributes_to(c);
    c->HK_begin_path();
    // Takes only finite segments, because cells without a vector are stored as NaN pairs.
    c->HK_add_finite_segments_between_and(draw->view_points, draw->view_vector_tips);
    c->HK_stroke_path();
  }
  if (!hk_data_kinds::shows_edit_marks(c)) return;
  // Markers appear at the cell corners only while tracking, and only in a context that shows edit
  // marks.
  if (is_tracking && count > 0) hk_data_kinds::draw_vertex_markers(m, c, corners, count);
  hk_data_kinds::draw_edit_highlight(this, m, c);
}

KOF_String_List *HK_Point_Map_Edit::get_KOF_key_table() { return point_map_edit_keys(); }

void HK_Point_Map_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) { HK_Polygon_Edit::KOF_encode_with_coder(coder); }

void HK_Point_Map_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_decode_values_from_coder(coder);
  // The colour list is not archived: it follows the decoded gradient, also
  // when a history step brings an earlier gradient back.
  HK_Point_Map_Draw *draw = point_map_draw_of(hk_master());
  if (draw && draw->color_map && fill_gradient) fill_gradient->HK_fill_color_records(draw->color_map);
}

// ---- Data text ----

void HK_Point_Map_Data_Text::HK_write_data_text(KOF_String *text) {
  HK_Point_Map_Source *source = point_map_source_of(graphic);
  // With no source the writer receives null and leaves the text empty.
  HK_write_values_to_text_mode(source ? source->values : nullptr, text, text_mode);
}

void HK_Point_Map_Data_Text::HK_read_data_text(KOF_String *text) {
  HK_Point_Map_Source *source = point_map_source_of(graphic);
  if (!source || !source->values) return;
  // Replaces the values but neither the grid size nor the angles. If the text holds fewer numbers
  // than the grid has cells, the remaining cells count as missing in the update that follows.
  HK_read_text_into_values_mode(text, source->values, text_mode);
  source->HK_update_geometry();
}

void HK_Point_Map_Data_Text::HK_parse_point_map_text_into_mode(KOF_String *text, ZQ_Root *data, uint32_t mode) {
  if (!text || !data) return;
  // `data` may be the value list itself, a map source or a whole graphic, tried in that order. The
  // geometry is not rebuilt here, so for a source or graphic the caller has to update it
  // afterwards.
  KOF_Double_Array *values = dynamic_cast<KOF_Double_Array *>(data);
  HK_Point_Map_Source *source = dynamic_cast<HK_Point_Map_Source *>(data);
  if (!values && !source) source = point_map_source_of(dynamic_cast<KOT_Graphic_Master *>(data));
  if (!values && source) values = source->values;
  if (!values) return;
  HK_read_text_into_values_mode(text, values, mode);
}

extern "C" void HK_point_map_class_setup(int32_t phase) {
  // Builds the key tables and the edit descriptor in phase 1, ahead of their first use by the
  // coder methods; other phases do nothing.
  if (phase != 1) return;
  point_map_edit_keys();
  point_map_edit_descriptor(1);
  point_map_source_keys();
  point_map_draw_keys();
  point_map_master_keys();
}

ZQ_DEFINE_CLASS(HK_Point_Map_Source, HK_Shape_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Point_Map_Draw, HK_Shape_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Point_Map, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Point_Map_Edit, HK_Polygon_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Point_Map_Data_Text, HK_Point_Data_Text, {}, {})
