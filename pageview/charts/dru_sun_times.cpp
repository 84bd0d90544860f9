/*
 * Computes sunrise and sunset for a place and a day, in seconds after local midnight, and keeps
 * and archives the place's settings. The sun's position is worked out for the start of the local
 * day and for one day later, then interpolated hour by hour; an hour in which the altitude changes
 * sign is refined with a parabola. Defaults stand in when no place is given. One key table, built
 * once and shared by all instances, names the archived fields.
 */
#include "pageview/charts/dru_sun_times.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"

#include <cmath>
#include <ctime>
#include <mutex>

namespace {

KOF_String_List *dru_sun_times_keys = nullptr;
std::once_flag dru_sun_times_once;

constexpr double DRU_SUN_TWO_PI = 6.283185307179586;
constexpr double DRU_SUN_RADIANS_PER_DEGREE = 0.017453292519943295;
// Minus the cosine of the zenith distance 90.833 degrees (refraction and
// the sun's radius).
constexpr double DRU_SUN_HORIZON_ALTITUDE = 0.014538080502496963;
// 15 degrees per hour times the sidereal rate, in radians.
constexpr double DRU_SUN_HOUR_ANGLE_STEP = 0.26251616834300473;
// The Julian day number epoch of the formulas (1 January 2000, noon).
constexpr double DRU_SUN_EPOCH_JULIAN_DAY = 2451545.0;
constexpr double DRU_SUN_DAYS_PER_CENTURY = 36525.0;
constexpr int DRU_SUN_HOURS_PER_DAY = 24;

// Floor keeps the result from 0 up to 1 for negative values too, as needed for days before the
// epoch: -0.25 gives 0.75.
double dru_sun_fraction(double value) { return value - std::floor(value); }

// The result is the sine of the altitude, not an angle, shifted so that zero marks rising or
// setting; positive means the sun is up. Angles are in radians.
double dru_sun_altitude(double sin_latitude, double cos_latitude, double hour_angle, double declination) {
  return sin_latitude * std::sin(declination) + cos_latitude * std::cos(declination) * std::cos(hour_angle) +
         DRU_SUN_HORIZON_ALTITUDE;
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Sun_Times, DRU_Maker_Attributes, {}, {})

KOF_String_List *DRU_Sun_Times::get_KOF_key_table() {
  // Built on first use, and once only even with several threads. The coder methods pick names by
  // position (1 is latitude, 4 the daylight saving flag), so the order must stay in step with
  // them.
  std::call_once(dru_sun_times_once, [] {
    const KOF_C_String names[] = {{"color_table_is_circular", 23},
                                  {"latitude", 8},
                                  {"longitude", 9},
                                  {"time_zone", 9},
                                  {"does_observe_daylight_savings_time", 34}};
    dru_sun_times_keys = KOF_string_list_from_records(names, 5);
  });
  return dru_sun_times_keys;
}

DRU_Sun_Times *DRU_Sun_Times::KOF_init() {
  DRU_Maker_Attributes::KOF_init();
  get_KOF_key_table();
  latitude = DRU_SUN_TIMES_DEFAULT_LATITUDE;
  longitude = DRU_SUN_TIMES_DEFAULT_LONGITUDE;
  // A new object starts with the machine's zone, not with the fixed default used when no place is
  // given.
  time_zone = DRU_system_time_zone_hours_west();
  observes_daylight_saving_time = 1;
  return this;
}

void DRU_Sun_Times::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  DRU_Maker_Attributes::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_double_for_key_default(latitude, keys[1], DRU_SUN_TIMES_DEFAULT_LATITUDE);
  coder->KOF_encode_double_for_key_default(longitude, keys[2], DRU_SUN_TIMES_DEFAULT_LONGITUDE);
  coder->KOF_encode_int_for_key_default(time_zone, keys[3], DRU_SUN_TIMES_DEFAULT_TIME_ZONE);
  coder->KOF_encode_bool_for_key_default(observes_daylight_saving_time, keys[4], 1);
}

void DRU_Sun_Times::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  // Base fields come first and the own fields follow in the order in which they were encoded.
  DRU_Maker_Attributes::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  latitude = coder->KOF_decode_double_for_key_status(latitude, keys[1], &status);
  longitude = coder->KOF_decode_double_for_key_status(longitude, keys[2], &status);
  time_zone = coder->KOF_decode_int_for_key_status(time_zone, keys[3], &status);
  observes_daylight_saving_time =
      coder->KOF_decode_bool_for_key_status(observes_daylight_saving_time, keys[4], &status);
}

int32_t DRU_system_time_zone_hours_west() {
  tzset();
  // `timezone` is the standard offset in seconds west of universal time.
  long east_seconds = -timezone;
  // The two minus signs cancel, so west is positive. Hours are cut toward zero: 18000 seconds west
  // gives 5, 19800 seconds east gives -5.
  return static_cast<int32_t>(east_seconds / -3600);
}

void DRU_sun_position(double day, double centuries, uint32_t index, double *right_ascensions,
                      double *declinations) {
  // The caller's arrays must reach to index; only that element is written, in radians.
  if (!right_ascensions || !declinations) return;
  // Both angles make one turn in about 365 days, and only the fraction of a turn is kept, so l
  // falls back to 0 once a year.
  const double l = dru_sun_fraction(0.779072 + 0.00273790931 * day) * DRU_SUN_TWO_PI;
  const double g = dru_sun_fraction(0.993126 + 0.0027377785 * day) * DRU_SUN_TWO_PI;
  const double v = 0.39785 * std::sin(l) - 0.01 * std::sin(l - g) + 0.00333 * std::sin(l + g) -
                   0.00021 * centuries * std::sin(l);
  const double u = 1 - 0.03349 * std::cos(g) - 0.00014 * std::cos(2 * l) + 0.00008 * std::cos(l);
  const double w = -0.0001 - 0.04129 * std::sin(2 * l) + 0.03211 * std::sin(g) + 0.00104 * std::sin(2 * l - g) -
                   0.00035 * std::sin(2 * l + g) - 0.00008 * centuries * std::sin(g);
  double s = w / std::sqrt(u - v * v);
  // atan(s / sqrt(1 - s * s)) is the arcsine of s for s between -1 and 1; an s of 0.39785 gives
  // about 23.4 degrees.
  right_ascensions[index] = l + std::atan(s / std::sqrt(1 - s * s));
  s = v / std::sqrt(u);
  declinations[index] = std::atan(s / std::sqrt(1 - s * s));
}

void DRU_sun_times_for_julian_day(const DRU_Sun_Times *place, int32_t julian_day, double *sunrise,
                                  double *sunset) {
  const double zone = (place ? place->get_DRU_time_zone() : DRU_SUN_TIMES_DEFAULT_TIME_ZONE) / 24.0;
  const double longitude = place ? place->get_DRU_longitude() : DRU_SUN_TIMES_DEFAULT_LONGITUDE;
  const double latitude = place ? place->get_DRU_latitude() : DRU_SUN_TIMES_DEFAULT_LATITUDE;

  // Days from the epoch to the midnight that begins the day: 2451545 gives -0.5, half a day before
  // the epoch's noon.
  double day = (julian_day - 1.0) - DRU_SUN_EPOCH_JULIAN_DAY + 0.5;
  const double centuries = day / DRU_SUN_DAYS_PER_CENTURY;
  // The position series counts centuries from one century before the epoch, the sidereal formula
  // from the epoch itself.
  const double century_count = centuries + 1;
  const double sidereal =
      (24110.5 + 8640184.813 * centuries + 86636.6 * zone + DRU_SECONDS_PER_DAY * longitude / 360.0) /
      DRU_SECONDS_PER_DAY;
  const double theta0 = dru_sun_fraction(sidereal) * 360.0 * DRU_SUN_RADIANS_PER_DEGREE;

  // The shift to local midnight comes after centuries is taken, because the sidereal formula
  // already adds the zone in its own term.
  day += zone;
  double ascensions[2] = {0, 0};
  double declinations[2] = {0, 0};
  DRU_sun_position(day, century_count, 0, ascensions, declinations);
  DRU_sun_position(day + 1, century_count, 1, ascensions, declinations);
  // On the day l wraps, the ascension drops by nearly a full turn. From 6.28 to 0.01 the step
  // would be -6.27; adding a turn makes it about 0.013.
  if (ascensions[1] < ascensions[0]) ascensions[1] += DRU_SUN_TWO_PI;
  const double a1 = ascensions[0];
  const double d1 = declinations[0];
  const double delta_a = ascensions[1] - a1;
  const double delta_d = declinations[1] - d1;

  const double sin_latitude = std::sin(latitude * DRU_SUN_RADIANS_PER_DEGREE);
  const double cos_latitude = std::cos(latitude * DRU_SUN_RADIANS_PER_DEGREE);

  double a0 = a1;
  double d0 = d1;
  double v0 = dru_sun_altitude(sin_latitude, cos_latitude, theta0 - a1, d1);
  double v2 = v0;
  bool found_rise = false;
  bool found_set = false;
  // The starting values describe a day with the sun up throughout. If only one crossing is found,
  // the other time keeps its end of the day.
  double rise = 0;
  double set = DRU_SECONDS_PER_DAY;
  for (int hour = 0; hour < DRU_SUN_HOURS_PER_DAY; ++hour) {
    const double part = (hour + 1) / 24.0;
    const double a2 = a1 + part * delta_a;
    const double d2 = d1 + part * delta_d;
    const double l0 = theta0 + hour * DRU_SUN_HOUR_ANGLE_STEP;
    const double l2 = l0 + DRU_SUN_HOUR_ANGLE_STEP;
    const double h0 = l0 - a0;
    const double h2 = l2 - a2;
    v2 = dru_sun_altitude(sin_latitude, cos_latitude, h2, d2);
    if ((v0 < 0) != (v2 < 0)) {
      const double h1 = (h0 + h2) / 2;
      const double d_mid = (d0 + d2) / 2;
      const double v1 = dru_sun_altitude(sin_latitude, cos_latitude, h1, d_mid);
      // Parabola through the altitudes at the hour's start, middle and end, with e from 0 to 1.
      // For v0 = -0.1, v1 = 0.02 and v2 = 0.1, a is -0.08, b is 0.28 and e comes to about 0.404.
      const double a = 2 * v2 - 4 * v1 + 2 * v0;
      const double b = 4 * v1 - 3 * v0 - v2;
      const double discriminant = b * b - 4 * a * v0;
      if (discriminant >= 0) {
        double e = (-b + std::sqrt(discriminant)) / (2 * a);
        // The first root lies outside this hour, so the other one is taken.
        if (e > 1 || e < 0) e = (-b - std::sqrt(discriminant)) / (2 * a);
        // 1/120 hour is 30 seconds, so cutting to whole minutes below rounds to the nearest. With
        // hour 6 and e = 0.404, t is about 6.412, giving 6:24 or 23040 seconds.
        const double t = hour + e + 1.0 / 120.0;
        const double whole = std::floor(t);
        const double seconds = whole * 3600 + std::floor((t - whole) * 60) * 60;
        if (v0 < 0 && v2 > 0) {
          rise = seconds;
          found_rise = true;
        }
        if (v0 > 0 && v2 < 0) {
          set = seconds;
          found_set = true;
        }
      }
    }
    // The end of this hour is the start of the next, so each altitude is computed once.
    a0 = a2;
    d0 = d2;
    v0 = v2;
  }
  // Without a crossing, the last altitude tells the two cases apart: below zero both times become
  // 0, otherwise the full-day values stay.
  if (!found_rise && !found_set && v2 < 0) {
    rise = 0;
    set = 0;  // the sun stays down all day
  }
  if (sunrise) *sunrise = rise;
  if (sunset) *sunset = set;
}

void DRU_set_up_sun_times(int32_t mode) {
  // Mode 1 builds the key table ahead of first use; other modes do nothing.
  if (mode != 1) return;
  DRU_Sun_Times::get_KOF_key_table();
}
