/*
 * Provides the graph mappings with at least one logarithmic axis: log y, log x, both, log y with a
 * date x, and a polar form with a logarithmic radius. Each mapping holds one scale record per
 * axis, linear or logarithmic, and changes it through a check that refuses values the warp could
 * not use. Copying looks for a record of the same kind on the same axis of the other mapping. The
 * archive code shares one list of sixteen keys, from which each mapping uses the part that fits
 * its axes. The polar mapping also keeps a warped inner radius, set by HK_set_data_rect, which
 * both its warp and unwarp rely on.
 */
#include "engine/render/hk_log_mappings.h"

#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/internal/hk_archive_support.h"
#include "engine/render/internal/hk_warped_mapping_loops.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/text/kof_units.h"
#include "foundation/core/zq_method.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <type_traits>

// Each limit keeps the warp computable and reversible: a base of 1 has logarithm 0, by which
// HK_log_limit_value would divide, a base of 0 or less has no finite logarithm, and an amplitude
// of 0 would flatten the axis. The finite test comes first because infinity would pass the
// comparisons with 0, and a NaN amplitude would pass s.a != 0.
bool HK_log_axis_scale_usable(const HK_Log_Axis_Scale &s, ZQ_Root *object, ZQ_Selector selector) {
  const bool finite = std::isfinite(s.b) && std::isfinite(s.a) && std::isfinite(s.r) && std::isfinite(s.p);
  if (finite && s.b > 0 && s.b != 1 && s.a != 0 && s.r > 0 && s.p > 0) return true;
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
      selector, object, KOF_note("Log axis scale with a base, reference or power not above 0, a base of 1 or an "
                                 "amplitude of 0 refused."));
  return false;
}

namespace {

// Copies one axis's record of the same kind from another mapping, with
// its unit; a missing mapping or one of another kind keeps the record.
template <class S>
void log_map_copy_axis(HK_Coordinate_Mapping *other, bool x_axis, S *scale, KOF_Unit *unit, ZQ_Root *object,
                       ZQ_Selector selector) {
  // Read into a local record first, so that the caller's scale changes only after the usability
  // check.
  S read{};
  bool found;
  // The branch is chosen at compile time from the record type. A plain if would not compile, since
  // each lookup takes a pointer to its own kind of record.
  if constexpr (std::is_same_v<S, HK_Log_Axis_Scale>)
    found = HK_log_scale_of(other, x_axis, &read);
  else
    found = HK_linear_scale_of(other, x_axis, &read);
  // This also covers a null mapping, because the casts in both lookups fail on null; past this
  // point other can be dereferenced for its unit.
  if (!found) {
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        selector, object, KOF_note("No mapping with that kind of axis scale to copy from; scale kept."));
    return;
  }
  // The check repeats the one in the setters because the other mapping's record is read directly
  // from its field. When it refuses, it has already written its own report.
  bool usable;
  if constexpr (std::is_same_v<S, HK_Log_Axis_Scale>)
    usable = HK_log_axis_scale_usable(read, object, selector);
  else
    usable = HK_axis_scale_usable(read, object, selector);
  if (usable) *scale = read;
  *unit = x_axis ? other->x_unit : other->y_unit;
}

// ---- Archive ----

enum Log_Map_Key : uint32_t {
  // These values index log_map_key_names, so both lists must keep the same order. The linear
  // records take three slots each and come first.
  LOG_MAP_X_M,
  LOG_MAP_X_B,
  LOG_MAP_X_TYPE,
  LOG_MAP_Y_M,
  LOG_MAP_Y_B,
  LOG_MAP_Y_TYPE,
  LOG_MAP_X_LOG_B,
  // A log record has five slots, four numbers and the type, addressed as first + 0 to first + 4.
  // The x record therefore fills 6 to 10, the y record 11 to 15, and the count is 16.
  LOG_MAP_Y_LOG_B = LOG_MAP_X_LOG_B + 5,
  LOG_MAP_KEY_COUNT = LOG_MAP_Y_LOG_B + 5,
};

// The strings are the archive's keys and must stay as they are for stored mappings to be read. The
// array is sized by the enum, so an added key without a name here would leave a null pointer at
// the end.
const char *const log_map_key_names[LOG_MAP_KEY_COUNT] = {
    "x_m",     "x_b",     "x_threshold_minimum_type", "y_m",     "y_b",     "y_threshold_minimum_type",
    "x_log_b", "x_log_a", "x_log_r",                  "x_log_p", "x_log_threshold_minimum_type",
    "y_log_b", "y_log_a", "y_log_r",                  "y_log_p", "y_log_threshold_minimum_type"};

// The full list serves lookup by index; the other three are what the mappings answer as their own
// key tables.
struct Log_Map_Tables {
  KOF_String_List *all = nullptr;
  // Linear x with log y: used by HK_Y_Log_Mapping and also by HK_Log_Angular_Mapping, whose angle
  // is linear.
  KOF_String_List *y_log = nullptr;
  KOF_String_List *x_log = nullptr;
  KOF_String_List *log_log = nullptr;
};

// The tables are built once, under call_once, by whichever caller comes first. Reach them through
// this function, since the pointers are null before that.
const Log_Map_Tables &log_map_tables() {
  static std::once_flag once;
  static Log_Map_Tables tables;
  std::call_once(once, [] {
    const char *const *k = log_map_key_names;
    tables.all = hk_archive::make_key_table(k, LOG_MAP_KEY_COUNT);
    // Elements 0 to 2 are the linear x keys and 11 to 15 the log y keys. The literal positions
    // follow Log_Map_Key and must be changed with it.
    const char *y_log[] = {k[0], k[1], k[2], k[11], k[12], k[13], k[14], k[15]};
    // The mirror case: the log x keys 6 to 10, then the linear y keys 3 to 5.
    const char *x_log[] = {k[6], k[7], k[8], k[9], k[10], k[3], k[4], k[5]};
    tables.y_log = hk_archive::make_key_table(y_log, 8);
    tables.x_log = hk_archive::make_key_table(x_log, 8);
    // The two log records lie next to each other at the end, so elements 6 to 15 can be taken as
    // one run.
    tables.log_log = hk_archive::make_key_table(k + LOG_MAP_X_LOG_B, 10);
  });
  return tables;
}

// The index is not checked; it must be below LOG_MAP_KEY_COUNT.
KOF_String *log_map_key(uint32_t index) { return log_map_tables().all->elements[index]; }

// The argument first is the slot of the record's base, LOG_MAP_X_LOG_B or LOG_MAP_Y_LOG_B. With
// the latter, 11, the power goes under slot 14, y_log_p. The order of fields must match
// log_map_decode.
void log_map_encode(KOF_Keyed_Coder *coder, const HK_Log_Axis_Scale &s, uint32_t first) {
  const HK_Log_Axis_Scale &d = HK_DEFAULT_LOG_AXIS_SCALE;
  coder->KOF_encode_double_for_key_default(s.b, log_map_key(first), d.b);
  coder->KOF_encode_double_for_key_default(s.a, log_map_key(first + 1), d.a);
  coder->KOF_encode_double_for_key_default(s.r, log_map_key(first + 2), d.r);
  coder->KOF_encode_double_for_key_default(s.p, log_map_key(first + 3), d.p);
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(s.threshold_minimum_type),
                                             log_map_key(first + 4),
                                             static_cast<uint32_t>(d.threshold_minimum_type));
}

// A decoded record that could not be warped with is refused: the current
// record stays (its threshold type is still taken).
void log_map_decode(KOF_Keyed_Coder *coder, HK_Log_Axis_Scale &s, uint32_t first, ZQ_Root *object) {
  uint32_t status = 0;
  // Decoding into a copy lets the five fields be judged as a whole. Taking them one by one could
  // pair a new base with an old amplitude when the record is refused.
  HK_Log_Axis_Scale read = s;
  read.b = coder->KOF_decode_double_for_key_status(s.b, log_map_key(first), &status);
  read.a = coder->KOF_decode_double_for_key_status(s.a, log_map_key(first + 1), &status);
  read.r = coder->KOF_decode_double_for_key_status(s.r, log_map_key(first + 2), &status);
  read.p = coder->KOF_decode_double_for_key_status(s.p, log_map_key(first + 3), &status);
  read.threshold_minimum_type = static_cast<int8_t>(coder->KOF_decode_unsigned_for_key_status(
      static_cast<uint32_t>(s.threshold_minimum_type), log_map_key(first + 4), &status));
  if (HK_log_axis_scale_usable(read, object, ZQ_SEL("KOF_decode_values_from_coder:")))
    s = read;
  else
    s.threshold_minimum_type = read.threshold_minimum_type;
}

// Serves both as the starting value of the linear axes and as the default given to the coder,
// which keeps the two in step.
constexpr HK_Axis_Scale log_map_linear_default = {1, 0, 0};

}  // namespace

double HK_log_warp_value(const HK_Log_Axis_Scale &scale, double value) { return hk_warp::forward(scale)(value); }
double HK_log_unwarp_value(const HK_Log_Axis_Scale &scale, double value) {
  return hk_warp::inverse(scale)(value);
}
// Gives the plain logarithm of an axis limit to the scale's base, without amplitude, reference or
// power: 1000 with base 10 gives 3. A negative limit counts by its size when the type is 1, so
// -100 gives 2. Zero, NaN and other negative limits have no logarithm to use and give
// HK_LOG_THRESHOLD_MINIMUM.
double HK_log_limit_value(const HK_Log_Axis_Scale &s, double c) {
  if (c > 0) return std::log10(c) / std::log10(s.b);
  if (c < 0 && s.threshold_minimum_type == 1) return std::log10(-c) / std::log10(s.b);
  return HK_LOG_THRESHOLD_MINIMUM;
}

// Finds a logarithmic record on the requested axis. The log-log mapping can answer for either
// axis, the x-log mapping for x alone, and the y-log and polar mappings for y alone. On false,
// which includes a null mapping, the caller's scale is untouched.
bool HK_log_scale_of(HK_Coordinate_Mapping *other, bool x_axis, HK_Log_Axis_Scale *scale) {
  if (auto *log_log = dynamic_cast<HK_Log_Log_Mapping *>(other)) {
    *scale = x_axis ? log_log->x_scale : log_log->y_scale;
    return true;
  }
  if (x_axis) {
    if (auto *x_log = dynamic_cast<HK_X_Log_Mapping *>(other)) {
      *scale = x_log->x_scale;
      return true;
    }
    return false;
  }
  // A date mapping is found here as well, since it derives from HK_Y_Log_Mapping.
  if (auto *y_log = dynamic_cast<HK_Y_Log_Mapping *>(other)) {
    *scale = y_log->y_scale;
    return true;
  }
  if (auto *polar = dynamic_cast<HK_Log_Angular_Mapping *>(other)) {
    *scale = polar->y_scale;
    return true;
  }
  return false;
}

// The counterpart for linear records. Linear and angular mappings have one on both axes; of the
// mappings here, y-log and polar have one on x and x-log has one on y. A log-log mapping has none
// and gives false.
bool HK_linear_scale_of(HK_Coordinate_Mapping *other, bool x_axis, HK_Axis_Scale *scale) {
  HK_Axis_Scale x, y;
  if (HK_copy_axis_scales_of(other, &x, &y)) {
    *scale = x_axis ? x : y;
    return true;
  }
  if (x_axis) {
    if (auto *y_log = dynamic_cast<HK_Y_Log_Mapping *>(other)) {
      *scale = y_log->x_scale;
      return true;
    }
    if (auto *polar = dynamic_cast<HK_Log_Angular_Mapping *>(other)) {
      *scale = polar->x_scale;
      return true;
    }
    return false;
  }
  if (auto *x_log = dynamic_cast<HK_X_Log_Mapping *>(other)) {
    *scale = x_log->y_scale;
    return true;
  }
  return false;
}

// ---- HK_Y_Log_Mapping ----

HK_Y_Log_Mapping *HK_Y_Log_Mapping::KOF_init() {
  log_map_tables();
  // The base set-up runs before the fields are assigned, so the warp kind and scales given here
  // are the ones that stand.
  HK_Coordinate_Mapping::KOF_init();
  warp_kind = HK_WARP_DATA_POINTS;
  x_scale = log_map_linear_default;
  y_scale = HK_DEFAULT_LOG_AXIS_SCALE;
  return this;
}

void HK_Y_Log_Mapping::set_HK_x_axis_scale(HK_Axis_Scale scale) {
  if (HK_axis_scale_usable(scale, this, ZQ_SEL("set_HK_x_axis_scale:"))) x_scale = scale;
}
void HK_Y_Log_Mapping::set_HK_y_log_scale(HK_Log_Axis_Scale scale) {
  if (HK_log_axis_scale_usable(scale, this, ZQ_SEL("set_HK_y_log_scale:"))) y_scale = scale;
}


void HK_Y_Log_Mapping::HK_copy_x_mapping(HK_Coordinate_Mapping *other) {
  log_map_copy_axis(other, true, &x_scale, &x_unit, this, ZQ_SEL("HK_copy_x_mapping:"));
}
void HK_Y_Log_Mapping::HK_copy_y_mapping(HK_Coordinate_Mapping *other) {
  log_map_copy_axis(other, false, &y_scale, &y_unit, this, ZQ_SEL("HK_copy_y_mapping:"));
}
void HK_Y_Log_Mapping::HK_map_points_filtered_into_tolerance(KOG_Point_Array *in, KOG_Float_Point_Array *out,
                                                             double tolerance) {
  // Uses the thinning of the warped template, where HK_Linear_Mapping goes to the base's filter
  // instead.
  map_points_thinned(in, out, tolerance);
}

KOF_String_List *HK_Y_Log_Mapping::get_KOF_key_table() { return log_map_tables().y_log; }

void HK_Y_Log_Mapping::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_encode_with_coder(coder);
  // The two halves use different helpers but the same key names as the full table: axis 0 stands
  // for x_m, x_b and the x type.
  hk_axis_scale_archive::encode_axis(coder, x_scale, 0, log_map_linear_default);
  log_map_encode(coder, y_scale, LOG_MAP_Y_LOG_B);
}

void HK_Y_Log_Mapping::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // The base goes first. After it, each axis is accepted or refused by itself, so a bad log record
  // does not hold back a good linear one.
  HK_Coordinate_Mapping::KOF_decode_values_from_coder(coder);
  hk_axis_scale_archive::decode_axis(coder, x_scale, 0, this);
  log_map_decode(coder, y_scale, LOG_MAP_Y_LOG_B, this);
}

// ---- HK_X_Log_Mapping ----

HK_X_Log_Mapping *HK_X_Log_Mapping::KOF_init() {
  log_map_tables();
  HK_Coordinate_Mapping::KOF_init();
  warp_kind = HK_WARP_DATA_POINTS;
  x_scale = HK_DEFAULT_LOG_AXIS_SCALE;
  y_scale = log_map_linear_default;
  return this;
}

void HK_X_Log_Mapping::set_HK_x_log_scale(HK_Log_Axis_Scale scale) {
  if (HK_log_axis_scale_usable(scale, this, ZQ_SEL("set_HK_x_log_scale:"))) x_scale = scale;
}
void HK_X_Log_Mapping::set_HK_y_axis_scale(HK_Axis_Scale scale) {
  if (HK_axis_scale_usable(scale, this, ZQ_SEL("set_HK_y_axis_scale:"))) y_scale = scale;
}


void HK_X_Log_Mapping::HK_copy_x_mapping(HK_Coordinate_Mapping *other) {
  log_map_copy_axis(other, true, &x_scale, &x_unit, this, ZQ_SEL("HK_copy_x_mapping:"));
}
void HK_X_Log_Mapping::HK_copy_y_mapping(HK_Coordinate_Mapping *other) {
  log_map_copy_axis(other, false, &y_scale, &y_unit, this, ZQ_SEL("HK_copy_y_mapping:"));
}
KOF_String_List *HK_X_Log_Mapping::get_KOF_key_table() { return log_map_tables().x_log; }

void HK_X_Log_Mapping::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_encode_with_coder(coder);
  log_map_encode(coder, x_scale, LOG_MAP_X_LOG_B);
  // Axis 1 selects the y keys of the linear helper; 0 would store this scale under the x names.
  hk_axis_scale_archive::encode_axis(coder, y_scale, 1, log_map_linear_default);
}

void HK_X_Log_Mapping::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_decode_values_from_coder(coder);
  log_map_decode(coder, x_scale, LOG_MAP_X_LOG_B, this);
  hk_axis_scale_archive::decode_axis(coder, y_scale, 1, this);
}

// ---- HK_Log_Log_Mapping ----

HK_Log_Log_Mapping *HK_Log_Log_Mapping::KOF_init() {
  log_map_tables();
  HK_Coordinate_Mapping::KOF_init();
  warp_kind = HK_WARP_DATA_POINTS;
  x_scale = y_scale = HK_DEFAULT_LOG_AXIS_SCALE;
  return this;
}

void HK_Log_Log_Mapping::set_HK_x_log_scale(HK_Log_Axis_Scale scale) {
  if (HK_log_axis_scale_usable(scale, this, ZQ_SEL("set_HK_x_log_scale:"))) x_scale = scale;
}
void HK_Log_Log_Mapping::set_HK_y_log_scale(HK_Log_Axis_Scale scale) {
  if (HK_log_axis_scale_usable(scale, this, ZQ_SEL("set_HK_y_log_scale:"))) y_scale = scale;
}


void HK_Log_Log_Mapping::HK_copy_x_mapping(HK_Coordinate_Mapping *other) {
  log_map_copy_axis(other, true, &x_scale, &x_unit, this, ZQ_SEL("HK_copy_x_mapping:"));
}
void HK_Log_Log_Mapping::HK_copy_y_mapping(HK_Coordinate_Mapping *other) {
  log_map_copy_axis(other, false, &y_scale, &y_unit, this, ZQ_SEL("HK_copy_y_mapping:"));
}
KOF_String_List *HK_Log_Log_Mapping::get_KOF_key_table() { return log_map_tables().log_log; }

void HK_Log_Log_Mapping::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_encode_with_coder(coder);
  log_map_encode(coder, x_scale, LOG_MAP_X_LOG_B);
  log_map_encode(coder, y_scale, LOG_MAP_Y_LOG_B);
}

void HK_Log_Log_Mapping::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_decode_values_from_coder(coder);
  log_map_decode(coder, x_scale, LOG_MAP_X_LOG_B, this);
  log_map_decode(coder, y_scale, LOG_MAP_Y_LOG_B, this);
}

// ---- HK_Date_Y_Log_Mapping ----

HK_Date_Y_Log_Mapping *HK_Date_Y_Log_Mapping::KOF_init() {
  // The scales remain those of the y-log set-up; only the x unit is replaced, and
  // HK_make_value_writer supplies the date writer to go with it.
  HK_Y_Log_Mapping::KOF_init();
  x_unit = KOF_Unit{4, 4};
  return this;
}

HK_Coordinate_Value_Writer *HK_Date_Y_Log_Mapping::HK_make_value_writer() {
  return (new HK_Date_Coordinate_Value_Writer)->KOF_init();
}

// ---- HK_Log_Angular_Mapping ----

namespace {
constexpr double log_polar_two_pi = 6.283185307179586;
constexpr double log_polar_pi = 3.141592653589793;
// The factor leads to radians, since HK_warp passes the scaled angle to cos and sin. KOF_init and
// the encoder share this default.
constexpr HK_Axis_Scale log_polar_angle_default = {HK_DEGREE_FACTOR, 0, 0};
}  // namespace

HK_Log_Angular_Mapping *HK_Log_Angular_Mapping::KOF_init() {
  log_map_tables();
  HK_Coordinate_Mapping::KOF_init();
  warp_kind = HK_WARP_DATA_POINTS;
  x_unit = KOF_Unit{201, 8};
  x_scale = log_polar_angle_default;
  y_scale = HK_DEFAULT_LOG_AXIS_SCALE;
  // With a warped origin of 0 nothing is taken off the radius until HK_set_data_rect gives the
  // inner one.
  radius_origin = warped_radius_origin = 0;
  return this;
}

void HK_Log_Angular_Mapping::set_HK_x_axis_scale(HK_Axis_Scale scale) {
  if (HK_axis_scale_usable(scale, this, ZQ_SEL("set_HK_x_axis_scale:"))) x_scale = scale;
}
void HK_Log_Angular_Mapping::set_HK_y_log_scale(HK_Log_Axis_Scale scale) {
  if (HK_log_axis_scale_usable(scale, this, ZQ_SEL("set_HK_y_log_scale:"))) y_scale = scale;
}

// Turns an angle in p.x and a radius in p.y into a point in the plane. The scaled angle is reduced
// to one turn, and above pi a turn is taken off: with m = 1 and b = 0, x = 4 becomes about -2.283.
// A radius without a logarithm, such as 0, gets the threshold minimum in place of a warped value.
void HK_Log_Angular_Mapping::HK_warp(KOG_Point &p) const {
  double phi = std::fmod(x_scale.m * p.x + x_scale.b, log_polar_two_pi);
  if (phi > log_polar_pi) phi -= log_polar_two_pi;
  const double rho = p.y;
  const bool has_log = rho > 0 || (rho < 0 && y_scale.threshold_minimum_type == 1);
  // The threshold minimum is a radius of its own: the centre's is not taken off.
  const double radius = has_log ? HK_log_warp_value(y_scale, rho) - warped_radius_origin : HK_LOG_THRESHOLD_MINIMUM;
  // Adding 0.0 turns a negative zero into a positive one and changes no other value.
  p.x = radius * std::cos(phi) + 0.0;
  p.y = radius * std::sin(phi) + 0.0;
}

// The angle from atan2 is moved into 0 to 2 pi, so the point (0, -2) gives about 4.712 rather than
// -1.571. Full turns removed by HK_warp cannot be recovered: with m = 1 and b = 0, x = 7 comes
// back as about 0.717. The warped origin is added again before the radius is unwarped.
void HK_Log_Angular_Mapping::HK_unwarp(KOG_Point &p) const {
  double alpha = std::atan2(p.y, p.x);
  if (alpha < 0) alpha += log_polar_two_pi;
  const double distance = std::sqrt(p.x * p.x + p.y * p.y);
  p.x = (alpha - x_scale.b) / x_scale.m;
  p.y = HK_log_unwarp_value(y_scale, distance + warped_radius_origin);
}

// Takes the radius range from the y values of the rectangle; the angles are not used. The base
// receives a square around the centre that holds the full circle: if y_scale warps 10 to 1 and
// 1000 to 3, then g is 2 and the square runs from -2 to 2 both ways. The warped origin comes from
// y_scale as it stands at this call.
void HK_Log_Angular_Mapping::HK_set_data_rect(KOG_Rect r) {
  radius_origin = r.first.y;
  warped_radius_origin = HK_log_warp_value(y_scale, r.first.y);
  const double g = HK_log_warp_value(y_scale, r.second.y) - warped_radius_origin;
  HK_Coordinate_Mapping::HK_set_data_rect(KOG_Rect{{-g, -g}, {g, g}});
}

void HK_Log_Angular_Mapping::HK_copy_x_mapping(HK_Coordinate_Mapping *other) {
  log_map_copy_axis(other, true, &x_scale, &x_unit, this, ZQ_SEL("HK_copy_x_mapping:"));
}
void HK_Log_Angular_Mapping::HK_copy_y_mapping(HK_Coordinate_Mapping *other) {
  log_map_copy_axis(other, false, &y_scale, &y_unit, this, ZQ_SEL("HK_copy_y_mapping:"));
}

// The return type is deduced from the lambda, so this body must come before any use, including the
// explicit instantiation further down. The lambda holds this and must not outlive the mapping.
auto HK_Log_Angular_Mapping::warp_forward() const {
  return [this](KOG_Point &p) { HK_warp(p); };
}
auto HK_Log_Angular_Mapping::warp_inverse() const {
  return [this](KOG_Point &p) { HK_unwarp(p); };
}

void HK_Log_Angular_Mapping::HK_unwarp_rect(KOG_Rect *r) { unwarp_polar_rect(r, 1e-05); }

KOF_String_List *HK_Log_Angular_Mapping::get_KOF_key_table() { return log_map_tables().y_log; }

void HK_Log_Angular_Mapping::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_encode_with_coder(coder);
  hk_axis_scale_archive::encode_axis(coder, x_scale, 0, log_polar_angle_default);
  log_map_encode(coder, y_scale, LOG_MAP_Y_LOG_B);
}

void HK_Log_Angular_Mapping::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_decode_values_from_coder(coder);
  hk_axis_scale_archive::decode_axis(coder, x_scale, 0, this);
  log_map_decode(coder, y_scale, LOG_MAP_Y_LOG_B, this);
  // With the unit that KOF_init sets, the factor and offset are put back to their defaults
  // whatever was decoded; any other unit keeps the decoded ones. This has to follow decode_axis,
  // which would overwrite them, and it leaves the threshold type alone.
  if (x_unit.kind == 201 && x_unit.code == 8) {
    x_scale.m = HK_DEGREE_FACTOR;
    x_scale.b = 0;
  }
}

HK_Coordinate_Value_Writer *HK_Log_Angular_Mapping::HK_make_value_writer() {
  HK_Coordinate_Value_Writer *writer = (new HK_Coordinate_Value_Writer)->KOF_init();
  // Each name is a single character cell: the Greek small letter theta for the angle and R for the
  // radius.
  const uint32_t theta = 0x03B8, r = 'R';
  HK_set_widestring_cells(writer->x_axis_name, &theta, 1);
  HK_set_widestring_cells(writer->y_axis_name, &r, 1);
  return writer;
}

extern "C" void HK_log_mappings_class_setup(int32_t phase) {
  // Prepares the tables ahead of the first mapping; later calls return the same ones.
  if (phase == 1) log_map_tables();
}

// One instance for each class that brings its own warp. HK_Date_Y_Log_Mapping needs none, as it
// inherits the y-log one.
template class HK_Warped_Mapping<HK_Y_Log_Mapping>;
template class HK_Warped_Mapping<HK_X_Log_Mapping>;
template class HK_Warped_Mapping<HK_Log_Log_Mapping>;
template class HK_Warped_Mapping<HK_Log_Angular_Mapping>;

// The parents named here leave out the template between each mapping and HK_Coordinate_Mapping;
// only the date mapping names another mapping of this group.
ZQ_DEFINE_CLASS(HK_Y_Log_Mapping, HK_Coordinate_Mapping, {}, {})
ZQ_DEFINE_CLASS(HK_X_Log_Mapping, HK_Coordinate_Mapping, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Log_Mapping, HK_Coordinate_Mapping, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Y_Log_Mapping, HK_Y_Log_Mapping, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Angular_Mapping, HK_Coordinate_Mapping, {}, {})
