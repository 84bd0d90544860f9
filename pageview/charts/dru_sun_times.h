#pragma once

// The date graph maker's attributes record: the place and zone whose
// sunrise and sunset bound the shaded period of every day, and the solar
// computation behind them (low-precision solar formulas searched hour by
// hour for the sun crossing the horizon).

#include "pageview/core/dru_maker_attributes.h"

#include <cstdint>

// Archive defaults of the record (a record equal to them writes no key).
constexpr double DRU_SUN_TIMES_DEFAULT_LATITUDE = 40.79;
constexpr double DRU_SUN_TIMES_DEFAULT_LONGITUDE = -77.86;
constexpr int32_t DRU_SUN_TIMES_DEFAULT_TIME_ZONE = 5;
// A day's length in seconds: the sunset of a day whose sun never sets.
constexpr double DRU_SECONDS_PER_DAY = 86400.0;

class DRU_Sun_Times : public DRU_Maker_Attributes {
  ZQ_DECLARE_CLASS(DRU_Sun_Times)

  double latitude = DRU_SUN_TIMES_DEFAULT_LATITUDE;    // degrees, north positive
  double longitude = DRU_SUN_TIMES_DEFAULT_LONGITUDE;  // degrees, east positive
  int32_t time_zone = DRU_SUN_TIMES_DEFAULT_TIME_ZONE;  // hours west of universal time
  uint8_t observes_daylight_saving_time = 1;

  // The base's keys followed by "latitude", "longitude", "time_zone" and
  // "does_observe_daylight_savings_time".
  static KOF_String_List *get_KOF_key_table();
  // The zone starts as the system's standard offset in hours west of
  // universal time, truncated toward zero.
  DRU_Sun_Times *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  double get_DRU_latitude() const { return latitude; }
  void set_DRU_latitude(double degrees) { latitude = degrees; }
  double get_DRU_longitude() const { return longitude; }
  void set_DRU_longitude(double degrees) { longitude = degrees; }
  int32_t get_DRU_time_zone() const { return time_zone; }
  void set_DRU_time_zone(int32_t hours_west) { time_zone = hours_west; }
  uint8_t get_DRU_observes_daylight_saving_time() const { return observes_daylight_saving_time; }
  void set_DRU_observes_daylight_saving_time(uint8_t flag) { observes_daylight_saving_time = flag; }
};

// The system zone's standard offset as hours west of universal time,
// truncated toward zero (+5:30 gives -5).
int32_t DRU_system_time_zone_hours_west();

// Stores the sun's right ascension and declination (radians) for day
// number `day` and century count `centuries` at position `index` of the
// two lists.
void DRU_sun_position(double day, double centuries, uint32_t index, double *right_ascensions, double *declinations);

// Sunrise and sunset of the day with Julian day number `julian_day` at the
// record's place, in seconds after local standard-time midnight. No
// sunrise gives 0, no sunset 86400; a day with neither is all daylight
// (0, 86400) or all night (0, 0).
void DRU_sun_times_for_julian_day(const DRU_Sun_Times *place, int32_t julian_day, double *sunrise, double *sunset);

// Builds the record's key table (once); part of the library's set-up.
void DRU_set_up_sun_times(int32_t mode);
