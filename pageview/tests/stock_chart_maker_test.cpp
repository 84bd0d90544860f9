// The stock chart maker on its installed book: the days of the date range
// (either order, bounded by the setting with a report), the rising values,
// lines, point tags and the plain or stepped band by day count, the ticker
// symbol as title, and the fixed expiration schedule.
#include "dru_test_support.h"
#include "chart_books_support.h"

#include "arrays/families/kog_point_array.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_date.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_stock_chart_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace stock_chart_maker_test {

// Sets TZ for its lifetime and then puts the old state back. An empty optional means TZ was not
// set at all, which is kept apart from TZ set to an empty text.
struct Stock_Zone_Scope {
  std::optional<std::string> previous;
  explicit Stock_Zone_Scope(const char *zone) {
    // Copied into a string at once, because the setenv below may invalidate the pointer that
    // getenv returned.
    if (const char *old = std::getenv("TZ")) previous = old;
    setenv("TZ", zone, 1);
    // The C library takes up the changed TZ here; the destructor needs the same call after its
    // change.
    tzset();
  }
  ~Stock_Zone_Scope() {
    if (previous) setenv("TZ", previous->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
};

// Notes at construction whether a shared facility exists and which font cover is the default. On
// the way out it removes a facility made in the meantime and leaves one that was there before
// alone.
struct Stock_Shared_Facility {
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Stock_Shared_Facility() {
    if (had) return;
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    // The shared reference is forgotten and the old font cover put back before the release, so
    // neither still leads to the facility when it is let go.
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

// Midnight of the day as KOF_Date reckons it, in seconds since 1970, to compare with the x of the
// points.
double stock_seconds(int32_t year, int32_t month, int32_t day) {
  ZQ_Ref<KOF_Date> date(static_cast<KOF_Date *>(
      (new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{year, month, day}, KOF_Time_Value{0, 0})));
  return date->get_KOF_seconds_since_1970();
}

// Writes the dates in the order given, without sorting them, so a test can ask for a range that
// runs backwards.
std::string stock_range(int y0, int m0, int d0, int y1, int m1, int d1) {
  return "start_year=" + std::to_string(y0) + "&start_month=" + std::to_string(m0) +
         "&start_day_of_month=" + std::to_string(d0) + "&end_year=" + std::to_string(y1) +
         "&end_month=" + std::to_string(m1) + "&end_day_of_month=" + std::to_string(d1);
}

// Member order matters: the zone is set before the others are made and, as destruction runs
// backwards, put back last. The facility scope likewise opens before the maker and closes after
// it.
struct Stock_Chart_Test : ::testing::Test {
  // A zone without daylight saving, so that each day is 86400 seconds long, as the check of the x
  // values requires.
  Stock_Zone_Scope zone{"EST5"};
  Stock_Shared_Facility facility_scope;
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Stock_Chart_Image_Maker> maker;

  void SetUp() override {
    const std::string shared = dru_test_chart_books_configuration();
    ASSERT_FALSE(shared.empty());
    maker.reset(static_cast<DRU_Stock_Chart_Image_Maker *>(
        (new DRU_Stock_Chart_Image_Maker)->init_DRU_with_request(request.get())));
    ZQ_Ref<KOF_String> folder(KOF_new_string(shared));
    maker->set_DRU_configuration_folder(folder.get());
    maker->set_DRU_image_width_height(640, 480);
  }
  void TearDown() override {
    // The maker is still null when SetUp stopped at its assertion on the books folder.
    if (maker) maker->DRU_end_request();
  }
  // Only reads the request, which is enough to fill the point arrays; no graph is built. Gives
  // back what was printed on the way.
  std::string read(const std::string &keys) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    maker->DRU_read_request();
    return ::testing::internal::GetCapturedStdout();
  }
  // Reads and renders, and returns all that was printed, for use as the message of a failing
  // check. The request stays open, so the caller ends it.
  std::string serve(const std::string &keys) {
    std::string lines = read(keys);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->DRU_render();
    lines += ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    return lines;
  }
  // 99 stands for "no stroke found" and differs from both modes the test expects, 0 and 2.
  static uint32_t stroke_of(KOT_Graphic_Master *graphic) {
    auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
    return draw && draw->attributes ? draw->attributes->stroke_mode : 99;
  }
  // -1 says there is no point tag at all, as distinct from 0, a tag that draws no markers.
  static int tags_of(KOT_Graphic_Master *graphic) {
    auto *draw = graphic ? dynamic_cast<HK_Function_Draw *>(graphic->draw_part) : nullptr;
    HK_Point_List_Tag *tag = draw ? draw->get_HK_point_tag() : nullptr;
    return tag ? tag->get_HK_draws_markers() : -1;
  }
  static uint32_t points_of(KOT_Graphic_Master *graphic) {
    auto *source = graphic ? dynamic_cast<HK_Polygon_Source *>(graphic->source_part) : nullptr;
    return source && source->get_HK_points() ? source->get_HK_points()->count : 0;
  }
};

// The cases sit on both sides of each limit: lines replace markers between 94 and 95 days, and the
// band turns from stepped to plain between 202 and 203. As a count, 1 January to 5 April 2001 is
// 31 + 28 + 31 + 5 = 95 days, both ends included.
TEST_F(Stock_Chart_Test, DayCountDecidesLinesTagsAndBand) {
  struct Case {
    const char *name;
    std::string keys;
    uint32_t days;
    bool lines, stepped;
  } cases[] = {
      {"no date keys", "", 366, true, false},
      {"one day", stock_range(2001, 3, 4, 2001, 3, 4), 1, false, true},
      {"95 days", stock_range(2001, 1, 1, 2001, 4, 5), 95, true, true},
      {"94 days", stock_range(2001, 1, 1, 2001, 4, 4), 94, false, true},
      {"202 days", stock_range(2001, 1, 1, 2001, 7, 21), 202, true, true},
      {"203 days", stock_range(2001, 1, 1, 2001, 7, 22), 203, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lines = serve(c.keys + "&ticker_symbol=QRV");
    ASSERT_NE(maker->get_DRU_graph(), nullptr) << lines;
    KOT_Graphic_Master *close = maker->get_DRU_close_function();
    ASSERT_NE(close, nullptr) << lines;
    EXPECT_EQ(points_of(close), c.days);
    EXPECT_EQ(points_of(maker->get_DRU_volume_function()), c.days);
    EXPECT_EQ(stroke_of(close), c.lines ? 2u : 0u);
    EXPECT_EQ(stroke_of(maker->get_DRU_volume_function()), c.lines ? 2u : 0u);
    EXPECT_EQ(tags_of(close), c.lines ? 0 : 1);
    const uint32_t band = points_of(maker->get_DRU_spread_polygon());
    // A plain band has two points a day, so 203 days give 406. For a stepped band only the
    // difference from that number is checked.
    if (c.stepped) EXPECT_NE(band, 2 * c.days);
    else EXPECT_EQ(band, 2 * c.days);
    auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
    KOT_Graphic_Master *title = graph->get_HK_graph_template()->get_HK_title_graphic();
    auto *label = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
    ASSERT_TRUE(label && label->get_HK_text());
    EXPECT_EQ(label->get_HK_text()->KOF_utf8_value(), "QRV");
    // The same maker serves all the cases, so each request is ended before the next begins.
    maker->DRU_end_request();
  }
}

TEST_F(Stock_Chart_Test, ValuesRiseByDayAndEitherOrderGivesTheSameDays) {
  read(stock_range(2001, 3, 4, 2001, 3, 4));
  // Fetched once and used again after the second read, so the test also relies on the maker
  // refilling this array and not replacing it.
  KOG_Point_Array *close = maker->get_DRU_close_points();
  ASSERT_EQ(close->count, 1u);
  EXPECT_EQ(close->KOG_point_element_at_index(0).x, stock_seconds(2001, 3, 4));
  EXPECT_EQ(close->KOG_point_element_at_index(0).y, 5);

  // Start and end are swapped; 1 to 10 March with both ends gives 10 days, still in rising order.
  read(stock_range(2001, 3, 10, 2001, 3, 1));
  ASSERT_EQ(close->count, 10u);
  for (uint32_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const double x = stock_seconds(2001, 3, 1) + 86400.0 * i;
    EXPECT_EQ(close->KOG_point_element_at_index(i).x, x);
    // On the last day, i = 9, this makes close 6.8, low 1.8, high 9.8 and volume 254.
    EXPECT_DOUBLE_EQ(close->KOG_point_element_at_index(i).y, 5 + 0.2 * i);
    EXPECT_DOUBLE_EQ(maker->get_DRU_low_points()->KOG_point_element_at_index(i).y, 0.2 * i);
    EXPECT_DOUBLE_EQ(maker->get_DRU_high_points()->KOG_point_element_at_index(i).y, 8 + 0.2 * i);
    EXPECT_DOUBLE_EQ(maker->get_DRU_volume_points()->KOG_point_element_at_index(i).y, 200 + 6.0 * i);
  }
}

TEST_F(Stock_Chart_Test, ALongRangeIsCappedByTheSettingWithAReport) {
  EXPECT_EQ(maker->get_DRU_maximum_days(), DRU_STOCK_CHART_DEFAULT_MAXIMUM_DAYS);
  auto shown = [this] {
    KOF_Widestring *text = maker->get_DRU_error_page()->DRU_shown_text();
    return text ? text->KOF_utf8_value() : std::string();
  };
  // 200 years of 365 days and 49 leap days make 73049 days, and counting both ends gives the 73050
  // in the report.
  read(stock_range(1900, 1, 1, 2100, 1, 1));
  EXPECT_EQ(maker->get_DRU_close_points()->count, DRU_STOCK_CHART_DEFAULT_MAXIMUM_DAYS);
  EXPECT_NE(shown().find("spans 73050 days; it is drawn for the first 36600."), std::string::npos) << shown();
  maker->DRU_end_request();
  // Years far outside the calendar are taken at its ends, never used as they come.
  maker->set_DRU_maximum_days(500);
  // Years and a month far out of range must neither overflow nor loop for long; the limit of 500
  // set just before still decides the count.
  const std::string lines = serve(stock_range(-2000000000, 1, 1, 2000000000, 99999999, 1));
  EXPECT_EQ(maker->get_DRU_close_points()->count, 500u);
  EXPECT_EQ(points_of(maker->get_DRU_close_function()), 500u) << lines;
  EXPECT_NE(shown().find("drawn for the first 500."), std::string::npos) << shown();
  EXPECT_EQ(maker->get_DRU_error_page()->get_DRU_report_status(), uint32_t(DRU_REPORT_ERROR));
}

TEST(Stock_Chart_Expiration, FollowsTheFixedSchedule) {
  Stock_Zone_Scope zone("EST5EDT");
  struct Case {
    uint32_t schedule;
    int32_t day;  // December 2024: 17 a Tuesday, 20 a Friday, 21 a Saturday
    uint64_t seconds_of_day;
    // Seconds from the given time to the next expiry. Under schedule 1, Tuesday 10:00 gives 21600,
    // which is 16:00 that day, and Friday 17:00 gives 169200, 47 hours, which is Sunday 16:00.
    // Under schedule 2, Tuesday 8:00 gives 3600, which is 9:00, and noon gives 600.
    uint32_t expected;
  } cases[] = {
      {1, 17, 10 * 3600, 21600},  {1, 20, 17 * 3600, 169200}, {1, 21, 10 * 3600, 108000},
      {1, 20, 55800, 174600},     {1, 17, 17 * 3600, 82800},  {2, 17, 8 * 3600, 3600},
      {2, 17, 12 * 3600, 600},    {2, 20, 16 * 3600, 147600}, {2, 21, 8 * 3600, 90000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.schedule) + " " + std::to_string(c.day) + " " + std::to_string(c.seconds_of_day));
    ZQ_Ref<KOF_Date> now(static_cast<KOF_Date *>((new KOF_Date)->KOF_init_with_date_time(
        KOF_Gregorian_Date{2024, 12, c.day}, KOF_Time_Value{c.seconds_of_day, 0})));
    EXPECT_EQ(DRU_stock_chart_expiration(c.schedule, now.get()), c.expected);
  }
  // The maker takes its own schedule, whatever it is asked.
  ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->KOF_init());
  ZQ_Ref<DRU_Stock_Chart_Image_Maker> maker(static_cast<DRU_Stock_Chart_Image_Maker *>(
      (new DRU_Stock_Chart_Image_Maker)->init_DRU_with_request(request.get())));
  maker->set_DRU_image_expiration(5);
  EXPECT_NE(maker->get_DRU_reply_expiration(), 5u);
  // The value depends on when the test runs, so only an upper bound of 662400 seconds, 184 hours,
  // can be checked.
  EXPECT_LE(maker->get_DRU_reply_expiration(), 662400u);
}

}  // namespace stock_chart_maker_test
