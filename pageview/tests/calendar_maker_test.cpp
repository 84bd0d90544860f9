// The calendar maker on its installed books: the month by its keys (clamped,
// or the current local month with the time in the title), the book by size
// and week rows, the hidden leading and trailing cells, the numbered days,
// the yellow boxes of the selected days and today's light blue box on the
// small calendar.
#include "dru_test_support.h"
#include "chart_books_support.h"

#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "pageview/charts/dru_calendar_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace calendar_maker_test {

// 15 June 2024 at 12:05 and at 00:05, in the zone the test pins (UTC).
time_t calendar_test_noon() { return 1718453100; }
// 43200 seconds, or twelve hours, before the noon value: the date stays the same and only the time
// of day changes.
time_t calendar_test_midnight() { return 1718409900; }

// Undoes the toolkit set-up a test causes. When no shared facility existed beforehand, the one
// found at the end is forgotten, the saved font cover is restored and the facility is released;
// otherwise nothing is touched.
struct Calendar_Shared_Facility {
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Calendar_Shared_Facility() {
    if (had) return;
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

// Pins the time zone for each test and puts it back afterwards, since the current month, the day
// and the time in the title depend on local time. The helpers address the calendar by cell,
// counted from 0 at the first cell of the first week, with Sunday as the first column.
struct Calendar_Maker_Test : ::testing::Test {
  Calendar_Shared_Facility facility_scope;
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Calendar_Image_Maker> maker;
  std::string saved_zone;
  // Kept apart from the saved text so that a zone that was set but empty is not confused with one
  // that was not set.
  bool had_zone = false;

  void SetUp() override {
    // The value is copied into a string at once, because the pointer from getenv may stop being
    // valid after the setenv below.
    if (const char *zone = std::getenv("TZ")) {
      had_zone = true;
      saved_zone = zone;
    }
    setenv("TZ", "UTC0", 1);
    // Makes the C library take over the new zone for later local-time conversions.
    tzset();
    const std::string shared = dru_test_chart_books_configuration();
    ASSERT_FALSE(shared.empty());
    maker.reset(static_cast<DRU_Calendar_Image_Maker *>(
        (new DRU_Calendar_Image_Maker)->init_DRU_with_request(request.get())));
    ZQ_Ref<KOF_String> folder(KOF_new_string(shared));
    maker->set_DRU_configuration_folder(folder.get());
  }
  void TearDown() override {
    if (maker) maker->DRU_end_request();
    // The clock belongs to the class and not to this maker, so a test's clock would otherwise stay
    // in place for the tests that follow.
    DRU_Calendar_Image_Maker::set_DRU_calendar_clock(nullptr);
    if (had_zone)
      setenv("TZ", saved_zone.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Serves one request, ending the previous one first, so a test may call it repeatedly. The
  // default size gives the large calendar. The size is set before reading and rendering because it
  // decides between the large and small calendar.
  std::string serve(const std::string &keys, float width = 792, float height = 612) {
    maker->DRU_end_request();
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->set_DRU_image_width_height(width, height);
    maker->DRU_read_request();
    maker->DRU_render();
    return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  }
  std::string book() const { return std::string(KOF_view(maker->get_DRU_template_name())); }
  KOT_Graphic_Master *label_at(uint32_t index) const {
    KOF_Object_Array *labels = maker->get_DRU_date_labels();
    return index < labels->length ? static_cast<KOT_Graphic_Master *>(labels->elements[index]) : nullptr;
  }
  // Reads the draw flag and not the text, as a label can exist and yet be hidden. An index past
  // the end also counts as not drawn.
  bool label_drawn(uint32_t index) const {
    KOT_Graphic_Master *label = label_at(index);
    return label && label->draw_part && label->draw_part->get_KOT_does_draw();
  }
  // An empty string stands for a missing label, a source of another kind or a label without text.
  std::string label_text(uint32_t index) const {
    KOT_Graphic_Master *label = label_at(index);
    auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
    return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string();
  }
  std::string title() const {
    KOT_Graphic_Master *label = maker->get_DRU_title_graphic();
    auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
    return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string();
  }
  // The packed fill colour of a cell's box, or 0 when there is no box or fill; 0 differs from the
  // opaque white that the tests expect of a plain cell.
  uint32_t box_fill(uint32_t index) const {
    KOF_Object_Array *boxes = maker->get_DRU_date_boxes();
    auto *box = index < boxes->length ? static_cast<KOT_Graphic_Master *>(boxes->elements[index]) : nullptr;
    auto *draw = box ? dynamic_cast<HK_Graphic_Draw *>(box->draw_part) : nullptr;
    return draw && draw->attributes && draw->attributes->fill_color ? draw->attributes->fill_color->KOT_RGB() : 0;
  }
};

// Tuesday is column 2, so day d sits in cell d + 1: the 1st in cell 2 and the 31st in cell 32. Two
// blank cells and 31 days take 33 cells, hence five rows, 35 cells and two blanks at the end.
TEST_F(Calendar_Maker_Test, WithoutKeysJanuary2002StartsOnTuesday) {
  const std::string lines = serve("");
  // The output must hold no complaint about something that does not exist.
  EXPECT_EQ(lines.find("does not exist"), std::string::npos) << lines;
  EXPECT_EQ(book(), DRU_CALENDAR_FIVE_ROW_TEMPLATE);
  EXPECT_EQ(maker->get_DRU_year(), 2002);
  EXPECT_EQ(maker->get_DRU_month(), 1);
  EXPECT_EQ(maker->get_DRU_week_rows(), 5);
  EXPECT_EQ(maker->get_DRU_cells()->length, 35u);
  EXPECT_EQ(title(), "January 2002");
  EXPECT_FALSE(label_drawn(0));
  EXPECT_FALSE(label_drawn(1));
  EXPECT_TRUE(label_drawn(2));
  EXPECT_EQ(label_text(2), "1");
  EXPECT_EQ(label_text(32), "31");
  EXPECT_TRUE(label_drawn(32));
  EXPECT_FALSE(label_drawn(33));
  EXPECT_FALSE(label_drawn(34));
}

TEST_F(Calendar_Maker_Test, TheMonthChoosesRowsAndBook) {
  // Months are held to 1 to 12 (13 gives 12, -4 gives 1), year 9999 comes down to 4000, and a year
  // that is not a number falls back to 2002. Rows follow from the first cell plus the days: March
  // 2025 needs 6 + 31 = 37 cells, more than 35, so six rows; July 2002 needs 1 + 31 = 32, so five.
  // Four rows still use the five-row book.
  struct Case {
    const char *keys;
    int32_t year, month, rows;
    const char *book;
    uint32_t first_cell;
  } cases[] = {
      {"start_year=2015&start_month=2", 2015, 2, 4, DRU_CALENDAR_FIVE_ROW_TEMPLATE, 0},
      {"start_year=2025&start_month=3", 2025, 3, 6, DRU_CALENDAR_SIX_ROW_TEMPLATE, 6},
      {"start_year=2002&start_month=13", 2002, 12, 5, DRU_CALENDAR_FIVE_ROW_TEMPLATE, 0},
      {"start_year=9999&start_month=-4", 4000, 1, 6, DRU_CALENDAR_SIX_ROW_TEMPLATE, 6},
      {"start_year=abc&start_month=7", 2002, 7, 5, DRU_CALENDAR_FIVE_ROW_TEMPLATE, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string lines = serve(c.keys);
    EXPECT_EQ(maker->get_DRU_year(), c.year);
    EXPECT_EQ(maker->get_DRU_month(), c.month);
    EXPECT_EQ(maker->get_DRU_week_rows(), c.rows);
    EXPECT_EQ(book(), c.book) << lines;
    // The weekday function counts from 0 for Sunday, which makes its result the cell of day 1 as
    // well.
    EXPECT_EQ(DRU_calendar_first_weekday(c.year, c.month), c.first_cell);
    EXPECT_EQ(label_text(c.first_cell), "1");
    // The index is unsigned: for a month that starts in cell 0, subtracting 1 would wrap round to
    // a huge number.
    if (c.first_cell) {
      EXPECT_FALSE(label_drawn(c.first_cell - 1));
    }
  }
  // February 2015 fills exactly four rows: from cell 29 on nothing shows.
  serve("start_year=2015&start_month=2");
  EXPECT_TRUE(label_drawn(27));
  // Runs to the end of the label list and not of the month's cells, as the five-row book has
  // labels beyond the four rows in use.
  for (uint32_t i = 28; i < maker->get_DRU_date_labels()->length; ++i) EXPECT_FALSE(label_drawn(i)) << i;
  // March 2025 shows its 31st day in the sixth row.
  serve("start_year=2025&start_month=3");
  EXPECT_EQ(maker->get_DRU_cells()->length, 42u);
  // Day 31 lies in cell 6 + 31 - 1 = 36, the second cell of the sixth row.
  EXPECT_EQ(label_text(36), "31");
}

TEST_F(Calendar_Maker_Test, SelectedDaysAreYellowAndOthersAreIgnored) {
  // Mixes the awkward forms: days out of order, an encoded space before 10, and 40 and 0, which
  // are no days of the month.
  serve("start_year=2002&start_month=1&selected_days_of_month=17,3,%2010,40,0");
  KOF_Unsigned_Array *days = maker->get_DRU_selected_days();
  ASSERT_EQ(days->length, 5u);
  // The list is sorted and keeps the two impossible numbers: 0, 3, 10, 17, 40. They are passed
  // over only when the boxes are coloured.
  EXPECT_EQ(days->elements[0], 0u);
  EXPECT_EQ(days->elements[4], 40u);
  const uint32_t white = 0xffffffffu;
  for (uint32_t day = 1; day <= 31; ++day) {
    const bool chosen = day == 3 || day == 10 || day == 17;
    // Day 1 is in cell 2, so day 17 colours cell 18.
    EXPECT_EQ(box_fill(2 + day - 1), chosen ? DRU_CALENDAR_SELECTED_COLOR : white) << day;
  }
  // The blank cells before and after the month stay white, whatever the 0 and 40 in the list.
  EXPECT_EQ(box_fill(0), white);
  EXPECT_EQ(box_fill(34), white);
  // Reading stops at the first piece without a number.
  serve("selected_days_of_month=5,x,9");
  // The 5 is kept and the 9 after the unreadable piece is not.
  EXPECT_EQ(maker->get_DRU_selected_days()->length, 1u);
}

TEST_F(Calendar_Maker_Test, TheWidthChoosesTheCalendar) {
  // The width alone decides: up to 250 gives the small calendar and from 251 the large one, even
  // at a height of 100. The requested size is then replaced by the fixed size of the chosen
  // calendar, 140 by 150 or 792 by 612.
  struct Case {
    float width, height;
    float image_width, image_height;
    int32_t small;
  } cases[] = {{251, 100, 792, 612, 0}, {800, 900, 792, 612, 0}, {250, 400, 140, 150, 1}, {120, 120, 140, 150, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    maker->set_DRU_image_width_height(c.width, c.height);
    EXPECT_EQ(maker->get_DRU_image_width(), c.image_width);
    EXPECT_EQ(maker->get_DRU_image_height(), c.image_height);
    EXPECT_EQ(maker->get_DRU_is_small(), c.small);
  }
  // No size keeps the calendar the last size chose.
  maker->set_DRU_image_width_height(0, 0);
  // Depends on the last case of the loop, width 120, having left the maker on the small calendar;
  // reordering the cases would change this result.
  EXPECT_EQ(maker->get_DRU_is_small(), 1);
  EXPECT_EQ(maker->get_DRU_image_width(), 140);
  EXPECT_TRUE(maker->get_DRU_is_default_size());
}

TEST_F(Calendar_Maker_Test, TheCurrentMonthShowsTheTimeAndTodayOnTheSmallCalendar) {
  // The clock must be in place before serving, as the month, the day and the title's time are
  // taken from it.
  DRU_Calendar_Image_Maker::set_DRU_calendar_clock(calendar_test_noon);
  // A month of 0 asks for the current month, unlike -4, which is moved up to January. The width of
  // 200 selects the small calendar.
  std::string lines = serve("start_month=0", 200, 200);
  EXPECT_EQ(book(), DRU_CALENDAR_SMALL_TEMPLATE) << lines;
  EXPECT_EQ(maker->get_DRU_image_width(), 140);
  EXPECT_EQ(maker->get_DRU_uses_current_date(), 1);
  EXPECT_EQ(maker->get_DRU_today(), 15);
  EXPECT_EQ(title(), "June 2024 12:05PM");
  // 1 June 2024 is a Saturday: today's box is cell 6 + 15 - 1.
  EXPECT_EQ(box_fill(20), DRU_CALENDAR_TODAY_COLOR);
  // The day before today, to show that the light blue is limited to one box.
  EXPECT_EQ(box_fill(19), 0xffffffffu);
  // June 2024 ends in the sixth row: no box is hidden; the last label is 30.
  EXPECT_EQ(label_text(35), "30");
  DRU_Calendar_Image_Maker::set_DRU_calendar_clock(calendar_test_midnight);
  // A year of 0 asks for the current month too, this time on the large calendar.
  serve("start_year=0", 792, 612);
  EXPECT_EQ(title(), "June 2024 12:05AM");
  // The large calendar marks no today.
  EXPECT_EQ(box_fill(20), 0xffffffffu);
}

TEST(Calendar_Title, TwelveHourFormWritesMidnightAndNoonAsTwelve) {
  // Hours below ten in the twelve-hour form are padded with a space, so 9:05 and 1:30 follow two
  // spaces. Hour 0 is written as 12 AM and hour 12 as 12 PM.
  struct Case {
    int32_t hour, minute;
    const char *text;
  } cases[] = {{0, 0, "March 2025 12:00AM"},  {9, 5, "March 2025  9:05AM"}, {12, 5, "March 2025 12:05PM"},
               {13, 30, "March 2025  1:30PM"}, {23, 59, "March 2025 11:59PM"}};
  for (const Case &c : cases) EXPECT_EQ(DRU_calendar_title_text(2025, 3, 1, c.hour, c.minute), c.text);
  // The third argument switches the time on; with 0 the hour and minute are ignored.
  EXPECT_EQ(DRU_calendar_title_text(2025, 3, 0, 12, 5), "March 2025");
  // The four calls walk through the leap-year rule: 2024 divides by 4, 1900 is a century not
  // divisible by 400, and 2000 is divisible by 400. A month outside 1 to 12, such as 13, has 0
  // days.
  EXPECT_EQ(DRU_calendar_days_in_month(2024, 2), 29u);
  EXPECT_EQ(DRU_calendar_days_in_month(1900, 2), 28u);
  EXPECT_EQ(DRU_calendar_days_in_month(2000, 2), 29u);
  EXPECT_EQ(DRU_calendar_days_in_month(2002, 13), 0u);
}

}  // namespace calendar_maker_test
