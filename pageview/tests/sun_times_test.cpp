// The date graph's sun times: sunrise and sunset at a place by the hourly
// horizon search, polar days and nights, the zone taken from the system
// (truncated toward zero) and the record's archive.
#include "foundation/collections/kof_string.h"
#include "foundation/text/kof_date.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/dru_sun_times.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Sets TZ for the scope and puts the process's value back after it.
class Sun_Times_Zone_Scope {
 public:
  explicit Sun_Times_Zone_Scope(const char *zone) {
    if (const char *old = std::getenv("TZ")) previous = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~Sun_Times_Zone_Scope() {
    if (previous)
      setenv("TZ", previous->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> previous;
};

ZQ_Ref<DRU_Sun_Times> sun_times_record() {
  return ZQ_Ref<DRU_Sun_Times>(static_cast<DRU_Sun_Times *>((new DRU_Sun_Times)->KOF_init()));
}

int32_t sun_times_day(int32_t year, int32_t month, int32_t day) {
  return QC_map_gregorian_date_to_julian_day(KOF_Gregorian_Date{year, month, day});
}

}  // namespace

// At the default place in standard time, the rise and set fall on the
// minute the published almanac gives.
TEST(Sun_Times, RiseAndSetAtTheDefaultPlace) {
  ZQ_Ref<DRU_Sun_Times> place = sun_times_record();
  place->set_DRU_time_zone(5);
  struct Case {
    int32_t month, day;
    double sunrise, sunset;
  } cases[] = {{3, 20, 22440, 66240}, {6, 21, 16800, 71220}, {12, 21, 27120, 60420}};
  for (const Case &c : cases) {
    double rise = -1, set = -1;
    DRU_sun_times_for_julian_day(place.get(), sun_times_day(2024, c.month, c.day), &rise, &set);
    EXPECT_EQ(rise, c.sunrise) << c.month << "/" << c.day;
    EXPECT_EQ(set, c.sunset) << c.month << "/" << c.day;
  }
}

// Far north the June sun never sets (the whole day) and the December sun
// never rises (an empty period).
TEST(Sun_Times, PolarDayAndNight) {
  ZQ_Ref<DRU_Sun_Times> place = sun_times_record();
  place->set_DRU_latitude(80);
  place->set_DRU_time_zone(5);
  double rise = -1, set = -1;
  DRU_sun_times_for_julian_day(place.get(), sun_times_day(2024, 6, 21), &rise, &set);
  EXPECT_EQ(rise, 0);
  EXPECT_EQ(set, 86400);
  DRU_sun_times_for_julian_day(place.get(), sun_times_day(2024, 12, 21), &rise, &set);
  EXPECT_EQ(rise, 0);
  EXPECT_EQ(set, 0);
}

// The record's zone is the system's standard offset in whole hours west of
// universal time, truncated toward zero.
TEST(Sun_Times, ZoneComesFromTheSystemTruncatedTowardZero) {
  struct Case {
    const char *zone;
    int32_t hours_west;
  } cases[] = {{"IST-5:30", -5}, {"EST5EDT", 5}, {"UTC0", 0}, {"NST3:30", 3}};
  for (const Case &c : cases) {
    Sun_Times_Zone_Scope zone(c.zone);
    EXPECT_EQ(DRU_system_time_zone_hours_west(), c.hours_west) << c.zone;
    EXPECT_EQ(sun_times_record()->get_DRU_time_zone(), c.hours_west) << c.zone;
  }
}

// Only values off the archive defaults are written; all four read back.
TEST(Sun_Times, ArchivesThePlace) {
  Sun_Times_Zone_Scope zone("EST5EDT");
  auto coder = [] {
    KOT_Encoding_Options_Record options = {};
    options.encoding_type = 0;
    options.does_decode_class = 1;
    options.security_type = 0;
    return ZQ_Ref<KOT_Text_Dictionary_Coder>(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options));
  };
  auto encode = [&](ZQ_Root *record) {
    ZQ_Ref<KOT_Text_Dictionary_Coder> c = coder();
    c->KOT_encode_root_object(record);
    return std::string(c->encoding->characters, c->encoding->length);
  };
  ZQ_Ref<DRU_Sun_Times> plain = sun_times_record();
  const std::string plain_text = encode(plain.get());
  for (const char *key : {"latitude", "longitude", "time_zone", "does_observe_daylight_savings_time"})
    EXPECT_EQ(plain_text.find(key), std::string::npos) << key << " in " << plain_text;

  ZQ_Ref<DRU_Sun_Times> set = sun_times_record();
  set->set_DRU_latitude(51.5);
  set->set_DRU_longitude(-0.12);
  set->set_DRU_time_zone(0);
  set->set_DRU_observes_daylight_saving_time(0);
  const std::string text = encode(set.get());
  ZQ_Ref<KOF_String> bytes(KOF_new_string(text));
  ZQ_Ref<ZQ_Root> read(coder()->KOT_decode_root_object_from_string(nullptr, bytes.get()));
  auto *record = dynamic_cast<DRU_Sun_Times *>(read.get());
  ASSERT_NE(record, nullptr) << text;
  EXPECT_EQ(record->get_DRU_latitude(), 51.5);
  EXPECT_EQ(record->get_DRU_longitude(), -0.12);
  EXPECT_EQ(record->get_DRU_time_zone(), 0);
  EXPECT_FALSE(record->get_DRU_observes_daylight_saving_time());
}
