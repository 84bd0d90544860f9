/*
 * Maps graph axes by the linear warp m * v + b and guards the two scale records against factors
 * that could not be undone. Setters, decoding and copying from another mapping store a new scale
 * only once HK_axis_scale_usable accepts it; a refused one is reported and the present scale
 * stays. Drawing folds the scale of each axis into data_to_view, so points go to the view in one
 * step. The six archive keys sit in one table made on first use, and their helpers take an axis
 * number so that a single axis can be coded alone.
 */
#include "engine/render/hk_linear_mapping.h"

#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/internal/hk_archive_support.h"
#include "engine/render/internal/hk_warped_mapping_loops.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_units.h"
#include "foundation/core/zq_method.h"

#include <cmath>

// A factor of 0 would send the whole axis to one value, which no inverse can undo. The isfinite
// test on m is needed beside the comparison because NaN != 0 is true. The threshold type is not
// judged here.
bool HK_axis_scale_usable(const HK_Axis_Scale &scale, ZQ_Root *object, ZQ_Selector selector) {
  if (scale.m != 0 && std::isfinite(scale.m) && std::isfinite(scale.b)) return true;
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
      selector, object, KOF_note("Zero or non-finite axis scale refused."));
  return false;
}

namespace hk_axis_scale_archive {

namespace {
std::once_flag once;
KOF_String_List *table = nullptr;
}  // namespace

KOF_String_List *keys() {
  std::call_once(once, [] {
    // The order is fixed by encode_axis and decode_axis, which find a key by position: factor,
    // offset, type, first for x and then for y. The strings are the archive's keys, so renaming
    // one cuts off values stored under it.
    static const char *const names[] = {"x_m", "x_b", "x_threshold_minimum_type",
                                        "y_m", "y_b", "y_threshold_minimum_type"};
    table = hk_archive::make_key_table(names, 6);
  });
  return table;
}

void encode_axis(KOF_Keyed_Coder *coder, const HK_Axis_Scale &s, int axis, const HK_Axis_Scale &d) {
  // Axis 0 starts at element 0 and axis 1 at element 3, so k[2] for axis 1 is element 5,
  // y_threshold_minimum_type. Another axis number would point outside the six keys.
  KOF_String **k = keys()->elements + 3 * axis;
  coder->KOF_encode_double_for_key_default(s.m, k[0], d.m);
  coder->KOF_encode_double_for_key_default(s.b, k[1], d.b);
  // The signed 8-bit type travels as unsigned: -1 would be coded as 4294967295, and the cast in
  // decode_axis turns that back into -1.
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(s.threshold_minimum_type), k[2],
                                             static_cast<uint32_t>(d.threshold_minimum_type));
}

// A decoded record that could not be warped with is refused: the current
// record stays (its threshold type is still taken).
void decode_axis(KOF_Keyed_Coder *coder, HK_Axis_Scale &s, int axis, ZQ_Root *object) {
  KOF_String **k = keys()->elements + 3 * axis;
  uint32_t status = 0;
  // The values are gathered in a copy so that factor and offset are judged together; a refused
  // pair leaves neither half in the live scale.
  HK_Axis_Scale read = s;
  read.m = coder->KOF_decode_double_for_key_status(s.m, k[0], &status);
  read.b = coder->KOF_decode_double_for_key_status(s.b, k[1], &status);
  read.threshold_minimum_type = static_cast<int8_t>(coder->KOF_decode_unsigned_for_key_status(
      static_cast<uint32_t>(s.threshold_minimum_type), k[2], &status));
  if (HK_axis_scale_usable(read, object, ZQ_SEL("KOF_decode_values_from_coder:")))
    s = read;
  else
    s.threshold_minimum_type = read.threshold_minimum_type;
}

void encode(KOF_Keyed_Coder *coder, const HK_Axis_Scale &x, const HK_Axis_Scale &y, const HK_Axis_Scale &xd,
            const HK_Axis_Scale &yd) {
  encode_axis(coder, x, 0, xd);
  encode_axis(coder, y, 1, yd);
}

void decode(KOF_Keyed_Coder *coder, HK_Axis_Scale &x, HK_Axis_Scale &y, ZQ_Root *object) {
  decode_axis(coder, x, 0, object);
  decode_axis(coder, y, 1, object);
}

}  // namespace hk_axis_scale_archive

HK_Linear_Mapping *HK_Linear_Mapping::KOF_init() {
  HK_Coordinate_Mapping::KOF_init();
  hk_axis_scale_archive::keys();
  // The identity warp. KOF_encode_with_coder passes the same numbers as its defaults, so the two
  // places must change together.
  x_scale = y_scale = HK_Axis_Scale{1, 0, 0};
  warp_kind = HK_WARP_DATA_POINTS;
  return this;
}

void HK_Linear_Mapping::set_HK_x_axis_scale(HK_Axis_Scale scale) {
  if (HK_axis_scale_usable(scale, this, ZQ_SEL("set_HK_x_axis_scale:"))) x_scale = scale;
}
void HK_Linear_Mapping::set_HK_y_axis_scale(HK_Axis_Scale scale) {
  if (HK_axis_scale_usable(scale, this, ZQ_SEL("set_HK_y_axis_scale:"))) y_scale = scale;
}

void HK_Linear_Mapping::HK_warp(KOG_Point &p) const { warp_forward()(p); }
void HK_Linear_Mapping::HK_unwarp(KOG_Point &p) const { warp_inverse()(p); }

void HK_Linear_Mapping::HK_copy_x_mapping(HK_Coordinate_Mapping *other) {
  HK_copy_axis_of(other, true, &x_scale, &x_unit, this, ZQ_SEL("HK_copy_x_mapping:"));
}

void HK_Linear_Mapping::HK_copy_y_mapping(HK_Coordinate_Mapping *other) {
  HK_copy_axis_of(other, false, &y_scale, &y_unit, this, ZQ_SEL("HK_copy_y_mapping:"));
}

void HK_Linear_Mapping::HK_map_points_to_view_into(KOG_Point_Array *in, KOG_Float_Point_Array *out) {
  if (!out) return;
  const uint32_t n = in ? in->count : 0;
  out->KOF_resize_to_length(n);
  // Without input points the output ends up empty. A count other than n means the resize did not
  // take effect, and writing n points would then overrun the elements.
  if (out->count != n || n == 0) return;
  // The warp folded into the view map: a11 (m x + b) + tx = (a11 m) x + (a11 b + tx).
  const KOT_Affine &t = data_to_view;
  // With a11 = 2, tx = 5, m = 3 and b = 1 this gives ax = 6 and bx = 7, so x = 4 lands on 31, the
  // same as 2 * 13 + 5 by way of the warp. Only the diagonal and the translation of data_to_view
  // enter the fold.
  const double ax = t.a11 * x_scale.m, bx = t.a11 * x_scale.b + t.tx;
  const double ay = t.a22 * y_scale.m, by = t.a22 * y_scale.b + t.ty;
  const bool abs_x = x_scale.threshold_minimum_type == 1, abs_y = y_scale.threshold_minimum_type == 1;
  // The absolute value cannot be folded into ax and bx, so it picks the loop instead, once per
  // call rather than per point.
  if (abs_x && abs_y)
    hk_warp::folded_to_view<true, true>(in->elements, n, out->elements, ax, bx, ay, by);
  else if (abs_x)
    hk_warp::folded_to_view<true, false>(in->elements, n, out->elements, ax, bx, ay, by);
  else if (abs_y)
    hk_warp::folded_to_view<false, true>(in->elements, n, out->elements, ax, bx, ay, by);
  else
    hk_warp::folded_to_view<false, false>(in->elements, n, out->elements, ax, bx, ay, by);
}
void HK_Linear_Mapping::HK_map_points_filtered_into_tolerance(KOG_Point_Array *in, KOG_Float_Point_Array *out,
                                                              double tolerance) {
  // The qualified name calls the base's filter directly, whatever the warped template in between
  // provides.
  HK_Coordinate_Mapping::HK_map_points_filtered_into_tolerance(in, out, tolerance);
}

KOF_String_List *HK_Linear_Mapping::get_KOF_key_table() { return hk_axis_scale_archive::keys(); }

void HK_Linear_Mapping::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_encode_with_coder(coder);
  hk_axis_scale_archive::encode(coder, x_scale, y_scale, HK_Axis_Scale{1, 0, 0}, HK_Axis_Scale{1, 0, 0});
}

void HK_Linear_Mapping::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_decode_values_from_coder(coder);
  hk_axis_scale_archive::decode(coder, x_scale, y_scale, this);
}

HK_Coordinate_Mapping_Variant *HK_Coordinate_Mapping_Variant::KOF_init() {
  // The scales stay at the linear set-up's identity; this class differs in its x unit and its
  // value writer.
  HK_Linear_Mapping::KOF_init();
  x_unit = KOF_Unit{4, 4};
  return this;
}

HK_Coordinate_Value_Writer *HK_Coordinate_Mapping_Variant::HK_make_value_writer() {
  return (new HK_Date_Coordinate_Value_Writer)->KOF_init();
}

extern "C" void HK_linear_mapping_class_setup(int32_t phase) {
  // Builds the key table early; keys() would otherwise build it on first use, and call_once makes
  // a second request harmless.
  if (phase == 1) hk_axis_scale_archive::keys();
}
extern "C" void HK_coordinate_mapping_variant_class_setup(int32_t) {}

// The header declares this instance extern, so its code has to be emitted here, after the loops
// header has been included.
template class HK_Warped_Mapping<HK_Linear_Mapping>;

// The registered parent is HK_Coordinate_Mapping, although the direct C++ base is the
// HK_Warped_Mapping template, which is not named as a class of its own.
ZQ_DEFINE_CLASS(HK_Linear_Mapping, HK_Coordinate_Mapping, {}, {})
ZQ_DEFINE_CLASS(HK_Coordinate_Mapping_Variant, HK_Linear_Mapping, {}, {})

bool HK_copy_axis_scales_of(HK_Coordinate_Mapping *other, HK_Axis_Scale *x, HK_Axis_Scale *y) {
  // A null mapping fails both casts and ends in false with x and y untouched. Derived classes pass
  // too, so a date mapping counts as linear.
  if (auto *linear = dynamic_cast<HK_Linear_Mapping *>(other)) {
    *x = linear->x_scale;
    *y = linear->y_scale;
    return true;
  }
  if (auto *angular = dynamic_cast<HK_Angular_Mapping *>(other)) {
    *x = angular->x_scale;
    *y = angular->y_scale;
    return true;
  }
  return false;
}

void HK_copy_axis_of(HK_Coordinate_Mapping *other, bool x_axis, HK_Axis_Scale *scale, KOF_Unit *unit,
                     ZQ_Root *object, ZQ_Selector selector) {
  HK_Axis_Scale x, y;
  if (!HK_copy_axis_scales_of(other, &x, &y)) {
    // The zero scale is passed on purpose: it is bound to be refused, which writes the report in
    // the name of the caller's object and selector.
    HK_axis_scale_usable(HK_Axis_Scale{0, 0, 0}, object, selector);
    return;
  }
  // From here on other is not null, since one of the casts succeeded.
  if (HK_axis_scale_usable(x_axis ? x : y, object, selector)) *scale = x_axis ? x : y;
  *unit = x_axis ? other->x_unit : other->y_unit;
}
