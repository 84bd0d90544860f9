/*
 * Treats data and view coordinates as one space, so the point, rectangle and array conversions
 * leave values unchanged apart from the step between double and float. What remains to compute is
 * the scaling between that space and the device, which HK_update_maps derives from data_rect and
 * view_rect; the maps hold until it runs again. The array converters share one pattern: a null
 * output is ignored, a null input gives an empty output, and nothing is written unless the output
 * reached the wanted length.
 */
#include "engine/render/hk_page_point_mapping.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_units.h"
#include "foundation/core/zq_method.h"

HK_Page_Point_Mapping *HK_Page_Point_Mapping::KOF_init() {
  HK_Coordinate_Mapping::KOF_init();
  x_unit = y_unit = KOF_Unit{1, 101};
  // Being the root, it has no device mapping and names itself as the page point mapping; following
  // page_point_mapping from here arrives back at the same object.
  device_mapping = nullptr;
  page_point_mapping = this;
  return this;
}

void HK_Page_Point_Mapping::HK_update_maps() {
  // Each rectangle's size is a divisor in one of the two maps below, so this test has to come
  // first.
  if (!HK_sizes_usable(data_rect, view_rect, "Zero-size page or device rectangle; maps left as they were."))
    return;
  KOT_Affine to_data = KOT_identity_affine();
  // With data from 0 to 612 and a view 1224 wide starting at 100, a11 is 0.5 and tx is -50: device
  // 100 gives 0 and device 1324 gives 612. The opposite map below has a11 2 and tx 100.
  to_data.a11 = data_rect.sx / view_rect.sx;
  to_data.a22 = data_rect.sy / view_rect.sy;
  to_data.tx = data_rect.tx - to_data.a11 * view_rect.tx;
  to_data.ty = data_rect.ty - to_data.a22 * view_rect.ty;
  KOT_Affine to_device = KOT_identity_affine();
  to_device.a11 = view_rect.sx / data_rect.sx;
  to_device.a22 = view_rect.sy / data_rect.sy;
  to_device.tx = view_rect.tx - to_device.a11 * data_rect.tx;
  to_device.ty = view_rect.ty - to_device.a22 * data_rect.ty;
  // The enclosing space is the device itself here, hence the shared map and the identities between
  // the two.
  enclosing_to_data = device_to_data = to_data;
  data_to_device = to_device;
  enclosing_to_device = device_to_enclosing = KOT_identity_affine();
  // The size of one device unit in page points, 0.5 in the example above.
  pixel_width = device_to_data.a11;
  pixel_height = device_to_data.a22;
}

// These six have nothing to convert and never read their argument; the scaling to the device lives
// only in the affine maps.
void HK_Page_Point_Mapping::HK_point_to_view(KOG_Point *) {}
void HK_Page_Point_Mapping::HK_scale_size_to_view(KOG_Point *) {}
void HK_Page_Point_Mapping::HK_rect_to_view(KOG_Rect *) {}
void HK_Page_Point_Mapping::HK_point_from_view(KOG_Point *) {}
void HK_Page_Point_Mapping::HK_scale_size_from_view(KOG_Point *) {}
void HK_Page_Point_Mapping::HK_rect_from_view(KOG_Rect *) {}

void HK_Page_Point_Mapping::HK_map_points_to_view_into(KOG_Point_Array *points, KOG_Float_Point_Array *output) {
  if (!output) return;
  const uint32_t n = points ? points->count : 0;
  output->KOF_resize_to_length(n);
  // The resize may fall short, and writing n elements would then run past the end of the array.
  if (output->count != n) return;
  // Float keeps 24 significant bits, so large coordinates are rounded: 16777217 becomes 16777216.
  for (uint32_t i = 0; i < n; ++i)
    output->elements[i] = KOG_Float_Point{static_cast<float>(points->elements[i].x),
                                          static_cast<float>(points->elements[i].y)};
}

void HK_Page_Point_Mapping::HK_map_points_from_view_into(KOG_Float_Point_Array *points, KOG_Point_Array *output) {
  if (!output) return;
  const uint32_t n = points ? points->count : 0;
  output->KOF_resize_to_length(n);
  if (output->count != n) return;
  for (uint32_t i = 0; i < n; ++i) output->elements[i] = KOG_Point{points->elements[i].x, points->elements[i].y};
}

void HK_Page_Point_Mapping::HK_map_segments_to_view_into(KOG_Bezier_Segment_Array *segments,
                                                         KOG_Float_Bezier_Segment_Array *output) {
  if (!output) return;
  const uint32_t n = segments ? segments->count : 0;
  output->KOF_resize_to_length(n);
  if (output->count != n) return;
  auto f = [](const KOG_Point &p) { return KOG_Float_Point{static_cast<float>(p.x), static_cast<float>(p.y)}; };
  for (uint32_t i = 0; i < n; ++i) {
    const KOG_Bezier_Segment &s = segments->elements[i];
    output->elements[i] = KOG_Float_Bezier_Segment{f(s.first), f(s.second), f(s.third)};
  }
}

void HK_Page_Point_Mapping::HK_map_path_values_to_view_codes_into(KOF_Double_Array *values, KOF_Unsigned_Array *,
                                                                  KOF_Float_Array *output) {
  if (!output) return;
  const uint32_t n = values ? values->length : 0;
  output->KOF_resize_to_length(n);
  if (output->length != n) return;
  for (uint32_t i = 0; i < n; ++i) output->elements[i] = static_cast<float>(values->elements[i]);
}

HK_Coordinate_Value_Writer *HK_Page_Point_Mapping::HK_make_value_writer() {
  HK_Coordinate_Value_Writer *writer = (new HK_Coordinate_Value_Writer)->KOF_init();
  // The last two cells of each name are a UTF-16 surrogate pair forming one character, so the
  // count is 3 although two characters are shown.
  const uint32_t x[3] = {0x50, 0xD835, 0xDC65}, y[3] = {0x50, 0xD835, 0xDC66};
  HK_set_widestring_cells(writer->x_axis_name, x, 3);
  HK_set_widestring_cells(writer->y_axis_name, y, 3);
  return writer;
}

extern "C" void HK_page_point_mapping_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Page_Point_Mapping, HK_Coordinate_Mapping, {}, {})
