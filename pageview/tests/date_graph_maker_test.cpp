// The date graph maker on its installed books: the period keys (fixed
// seconds, sunrise and sunset words), one period graphic per day of the
// axis behind the series, daylight at a polar place (whole days in June,
// none in December), no periods past the day limit, the two-axis book and
// the start date label.
#include "dru_test_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "chart_books_support.h"

#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_shape.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_date.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_date_graph_maker.h"
#include "pageview/charts/dru_sun_times.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace date_graph_maker_test {

// TZ pinned for the test, the process's value put back after it.
struct Date_Zone_Scope {
  // Stays empty when TZ was not set at all, which differs from TZ set to an empty text: the
  // destructor unsets the variable in the first case and writes it back in the second.
  std::optional<std::string> previous;
  explicit Date_Zone_Scope(const char *zone) {
    // The text is copied before setenv, which may invalidate the pointer that getenv returned.
    if (const char *old = std::getenv("TZ")) previous = old;
    setenv("TZ", zone, 1);
    // Changing the variable is not enough: tzset makes the C library take the new zone into use,
    // here and again after the old value is put back.
    tzset();
  }
  ~Date_Zone_Scope() {
    if (previous) setenv("TZ", previous->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
};

// The books a maker opens make the shared user facility; it goes with
// each test.
struct Date_Shared_Facility {
  // Read when the fixture is built, before a book is opened. If a facility already existed, the
  // test did not make it and the destructor leaves it alone.
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Date_Shared_Facility() {
    if (had) return;
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    // The shared pointer is forgotten first and the object released last, so that no one can fetch
    // the facility while it goes away. The earlier font cover is put back in between.
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

double seconds_of(int32_t year, int32_t month, int32_t day) {
  ZQ_Ref<KOF_Date> date(static_cast<KOF_Date *>(
      (new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{year, month, day}, KOF_Time_Value{0, 0})));
  return date->get_KOF_seconds_since_1970();
}

struct Date_Graph_Test : ::testing::Test {
  // "EST5" is five hours behind UTC with no daylight saving rule, so every local day has 86400
  // seconds and the day arithmetic below holds. It is declared first, so the zone is set before
  // the other members are built and restored after they are gone. The facility scope likewise
  // outlives the request and the maker.
  Date_Zone_Scope zone{"EST5"};
  Date_Shared_Facility facility_scope;
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Date_Graph_Image_Maker> maker;

  void SetUp() override {
    const std::string shared = dru_test_chart_books_configuration();
    // An empty path means the books could not be written; the assertion returns from SetUp with
    // the maker still null.
    ASSERT_FALSE(shared.empty());
    maker.reset(static_cast<DRU_Date_Graph_Image_Maker *>(
        (new DRU_Date_Graph_Image_Maker)->init_DRU_with_request(request.get())));
    ZQ_Ref<KOF_String> folder(KOF_new_string(shared));
    maker->set_DRU_configuration_folder(folder.get());
    maker->set_DRU_image_width_height(640, 480);
  }
  void TearDown() override {
    // gtest runs TearDown even when SetUp failed, so the maker may be null here.
    if (maker) maker->DRU_end_request();
  }
  // The maker's default attributes also hold the place used for the sun times; the cast gives null
  // if they are of another kind.
  DRU_Sun_Times *place() { return dynamic_cast<DRU_Sun_Times *>(maker->get_DRU_default_attributes()); }
  // One request read and rendered; the console it printed.
  std::string serve(const std::string &keys) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Reading comes before rendering, and the request is left open so that a test can look at the
    // graph. A test that serves twice ends the first request itself in between.
    maker->DRU_read_request();
    maker->DRU_render();
    return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  }
  // Series points a day apart from the first day for `days` days.
  static std::string daily_series(int32_t year, int32_t month, int32_t day, int days) {
    const double first = seconds_of(year, month, day);
    std::string text = "data_1=";
    // The end is included, so days = 6 gives seven points spanning six whole days. The values run
    // 1 to 5 and start again: i = 4 gives 5 and i = 5 gives 1.
    for (int i = 0; i <= days; ++i)
      text += (i ? "%20" : "") + std::to_string(int64_t(first + 86400.0 * i)) + "%20" + std::to_string(i % 5 + 1);
    return text;
  }
  // The period graphics' frames (the boxes in the data foreground layer).
  std::vector<KOT_Rectangle> periods() {
    std::vector<KOT_Rectangle> out;
    auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
    KOT_Graphic_Master *layer = graph ? graph->get_HK_data_foreground_layer() : nullptr;
    HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr;
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
      // The layer holds the series as well as the periods, so a graphic counts when it is a
      // rectangle with a shape source. A missing graph, layer or list gives an empty result, not a
      // failure.
      auto *shape = dynamic_cast<HK_Rectangle *>(graphic) ? dynamic_cast<HK_Shape_Source *>(graphic->source_part)
                                                          : nullptr;
      if (shape) out.push_back(shape->get_HK_shape_rect());
    }
    return out;
  }
};

TEST_F(Date_Graph_Test, PeriodKeysReadSecondsOrTheirOwnWordOnly) {
  struct Case {
    const char *keys;
    double start, end;
    uint32_t start_kind, end_kind;
  } cases[] = {
      {"", 28800, 61200, DRU_PERIOD_FIXED, DRU_PERIOD_FIXED},
      {"start_period_seconds=3600&end_period_seconds=7200", 3600, 7200, DRU_PERIOD_FIXED, DRU_PERIOD_FIXED},
      {"start_period_seconds=sunrise&end_period_seconds=sunset", 28800, 61200, DRU_PERIOD_SUNRISE, DRU_PERIOD_SUNSET},
      // Only the end's own word is recognised; a text that is no number
      // leaves the default.
      {"end_period_seconds=sunrise", 28800, 61200, DRU_PERIOD_FIXED, DRU_PERIOD_FIXED},
      {"start_period_seconds=sunset", 28800, 61200, DRU_PERIOD_FIXED, DRU_PERIOD_FIXED},
      {"start_period_seconds=sunrises", 28800, 61200, DRU_PERIOD_FIXED, DRU_PERIOD_FIXED},
  };
  // One maker serves all rows, so they also show that reading starts from the defaults: after 3600
  // and 7200 in the second row, the third is back at 28800 (8 × 3600) and 61200 (17 × 3600). The
  // sun words change the kind and leave the seconds alone, because nothing is rendered and no
  // day's sun times are computed.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    ZQ_Ref<KOF_Bytes> bytes(test_payload(c.keys));
    request->NEV_read_input(bytes.get());
    maker->DRU_read_request();
    EXPECT_EQ(maker->get_DRU_start_period_seconds(), c.start);
    EXPECT_EQ(maker->get_DRU_end_period_seconds(), c.end);
    EXPECT_EQ(maker->get_DRU_start_period_kind(), c.start_kind);
    EXPECT_EQ(maker->get_DRU_end_period_kind(), c.end_kind);
  }
}

TEST_F(Date_Graph_Test, EveryDayOfTheAxisGetsItsWorkingHoursBehindTheSeries) {
  const std::string lines = serve(daily_series(2024, 3, 4, 6));
  EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), "DRUT_Date_Graph");
  EXPECT_NE(lines.find("uses_sunrise_sunset: 0"), std::string::npos) << lines;
  std::vector<KOT_Rectangle> boxes = periods();
  // A lower bound, because the axis may reach past the data's six days and each further day gets
  // its box too.
  ASSERT_GE(boxes.size(), 6u) << lines;
  for (const KOT_Rectangle &box : boxes) {
    // Rounds the box's start down to a whole multiple of 86400. A start of 5 × 86400 + 28800 gives
    // 5 × 86400, leaving 28800 for the start and 61200 for the end.
    const double midnight = std::floor(box.minimum.x / 86400) * 86400;
    EXPECT_EQ(box.minimum.x - midnight, 28800);
    EXPECT_EQ(box.maximum.x - midnight, 61200);
  }
  // The boxes lead the layer's list: drawn behind the series.
  auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
  HK_Graphic_List *list = HK_graphic_list_of(graph->get_HK_data_foreground_layer());
  // A layer draws its list from the front, so boxes in the first places end up under the series,
  // which comes last.
  for (uint32_t i = 0; i < boxes.size(); ++i) EXPECT_NE(dynamic_cast<HK_Rectangle *>(list->HK_graphic_at_index(i)), nullptr);
  EXPECT_EQ(list->get_HK_graphic_count(), boxes.size() + 1);  // and the series
  EXPECT_NE(maker->get_DRU_start_date_label(), nullptr);
}

TEST_F(Date_Graph_Test, APolarDayIsShadedWholeAndAPolarNightNotAtAll) {
  // At latitude 80 the sun does not set in late June and does not rise in late December. Daylight
  // saving is switched off so that no hour's shift enters the result.
  place()->set_DRU_latitude(80);
  place()->set_DRU_observes_daylight_saving_time(0);
  ZQ_Ref<KOF_Date> june(static_cast<KOF_Date *>(
      (new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{2024, 6, 21}, KOF_Time_Value{0, 0})));
  maker->set_DRU_start_period_kind(DRU_PERIOD_SUNRISE);
  maker->set_DRU_end_period_kind(DRU_PERIOD_SUNSET);
  // Called directly, without a request, so the kinds are set by hand above. With no sunrise or
  // sunset on that day the period becomes the whole day, 0 to 86400.
  maker->DRU_compute_sun_times(june.get());
  EXPECT_EQ(maker->get_DRU_start_period_seconds(), 0);
  EXPECT_EQ(maker->get_DRU_end_period_seconds(), 86400);

  // The kinds set by hand do not last, as reading a request puts them back to fixed; the keys have
  // to ask for the sun times again.
  const std::string sun = "&start_period_seconds=sunrise&end_period_seconds=sunset";
  std::string lines = serve(daily_series(2024, 6, 18, 5) + sun);
  EXPECT_NE(lines.find("uses_sunrise_sunset: 1"), std::string::npos) << lines;
  std::vector<KOT_Rectangle> boxes = periods();
  ASSERT_GE(boxes.size(), 5u) << lines;
  for (const KOT_Rectangle &box : boxes) EXPECT_EQ(box.maximum.x - box.minimum.x, 86400);

  maker->DRU_end_request();
  lines = serve(daily_series(2024, 12, 18, 5) + sun);
  // The flag shows that sun times were in use, so the empty list below comes from the polar night
  // and not from the sun keys being missed. The latitude set at the start still applies to this
  // second request.
  EXPECT_NE(lines.find("uses_sunrise_sunset: 1"), std::string::npos) << lines;
  EXPECT_TRUE(periods().empty());
}

TEST_F(Date_Graph_Test, AnAxisOfMoreThanThreeHundredDaysDrawsNoPeriods) {
  // 330 days is past the limit of 300. The console line about the sun times is missing as well, so
  // the maker gives up on periods before it gets that far.
  std::string lines = serve(daily_series(2024, 1, 1, 330));
  EXPECT_TRUE(periods().empty());
  EXPECT_EQ(lines.find("uses_sunrise_sunset"), std::string::npos) << lines;
  maker->DRU_end_request();
  // The same maker draws periods again for 100 days, so going past the limit once leaves nothing
  // behind.
  lines = serve(daily_series(2024, 1, 1, 100));
  EXPECT_FALSE(periods().empty()) << lines;
}

TEST_F(Date_Graph_Test, TwoAxisSeriesLoadTheTwoAxisBook) {
  const double first = seconds_of(2024, 5, 6);
  // Both series share the same two moments, three days apart, written as whole seconds.
  const std::string x0 = std::to_string(int64_t(first)), x1 = std::to_string(int64_t(first + 3 * 86400));
  const std::string lines =
      serve("y1_data_1=" + x0 + "%201%20" + x1 + "%202&y2_data_1=" + x0 + "%2050%20" + x1 + "%2070");
  // No key names the book: having y1 and y2 series is what selects it. The periods must appear in
  // this book too.
  EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), "DRUT_2Y_Date_Graph");
  EXPECT_EQ(lines.find("does not exist"), std::string::npos) << lines;
  EXPECT_FALSE(periods().empty()) << lines;
}

}  // namespace date_graph_maker_test
