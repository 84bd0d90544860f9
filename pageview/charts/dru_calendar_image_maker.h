#pragma once

// The calendar maker ("calendar"): one month as a calendar sheet from a
// template book holding a title label "DRU_calendar_title" and day cells
// "a1" … "a42" (six weeks of seven days, Sunday first), each a group with a
// label "date_label" and a filled box "date_box". The month's name and year
// go into the title, the cells of the month's days are numbered, the cells
// before the first and after the last day are hidden, and the boxes of the
// selected days (and, on the small calendar, of today) are coloured.
//
// Keys: "start_year" (2002, 0..4000), "start_month" (1, 1..12) and
// "selected_days_of_month" (day numbers separated by commas). A year or a
// month of 0 shows the current local month with the time in the title.

#include "pageview/core/dru_image_maker.h"

#include <ctime>
#include <string>

class KOF_Object_Array;
class KOF_Unsigned_Array;
class KOF_Widestring;

// The three calendar templates and the attributes file.
constexpr const char *DRU_CALENDAR_SMALL_TEMPLATE = "DRUT_Calendar_small";
constexpr const char *DRU_CALENDAR_SIX_ROW_TEMPLATE = "DRUT_Calendar_6";
constexpr const char *DRU_CALENDAR_FIVE_ROW_TEMPLATE = "DRUT_Calendar_5";
constexpr const char *DRU_CALENDAR_ATTRIBUTES = "DRUT_Calendar_attributes";
// Cells of a sheet (six weeks), and the image sizes of the two calendars.
constexpr uint32_t DRU_CALENDAR_CELL_COUNT = 42;
constexpr uint32_t DRU_CALENDAR_DAYS_PER_WEEK = 7;
constexpr float DRU_CALENDAR_LARGE_WIDTH = 792;
constexpr float DRU_CALENDAR_LARGE_HEIGHT = 612;
constexpr float DRU_CALENDAR_SMALL_WIDTH = 140;
constexpr float DRU_CALENDAR_SMALL_HEIGHT = 150;
// Widths up to this one ask for the small calendar.
constexpr float DRU_CALENDAR_SMALL_WIDTH_LIMIT = 250;
// Box fills, packed red, green, blue, alpha from the lowest byte up.
constexpr uint32_t DRU_CALENDAR_TODAY_COLOR = 0xFFFFD1B6u;     // 182, 209, 255
constexpr uint32_t DRU_CALENDAR_SELECTED_COLOR = 0xFF00FFFFu;  // 255, 255, 0

// The title text of a month: "<Month> <year>", in current-date mode
// followed by " hh:mmAM" / " hh:mmPM" (12-hour form, midnight and noon
// written 12, the hour blank-padded and the minutes zero-padded to two
// characters). Months outside 1..12 give an empty month name.
std::string DRU_calendar_title_text(int32_t year, int32_t month, uint8_t with_time, int32_t hour, int32_t minute);
// Days of the month (28 to 31; 0 for a month outside 1..12).
uint32_t DRU_calendar_days_in_month(int32_t year, int32_t month);
// Weekday of the month's first day, 0 Sunday to 6 Saturday.
uint32_t DRU_calendar_first_weekday(int32_t year, int32_t month);

class DRU_Calendar_Image_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Calendar_Image_Maker)

  KOT_Graphic_Master *title_graphic = nullptr;  // in the view, not retained
  KOF_Object_Array *cells = nullptr;            // owned, not owning (the view's)
  KOF_Object_Array *date_labels = nullptr;      // owned, not owning; nil where a cell has none
  KOF_Object_Array *date_boxes = nullptr;       // owned, not owning; nil where a cell has none
  int32_t year = 2002;
  int32_t month = 1;
  KOF_Unsigned_Array *selected_days = nullptr;  // owned, ascending
  int32_t week_rows = 5;
  int32_t is_small = 0;
  int32_t uses_current_date = 0;
  int32_t today = 0;
  // Hour and minute of the current date (current-date mode).
  int32_t current_hour = 0;
  int32_t current_minute = 0;
  KOF_String *start_year_key = nullptr;       // the key reader's
  KOF_String *start_month_key = nullptr;      // the key reader's
  KOF_String *selected_days_key = nullptr;    // the key reader's
  KOF_Widestring *title_name = nullptr;       // owned; nil without a view
  KOF_Widestring *box_name = nullptr;         // owned; nil without a view
  KOF_Widestring *label_name = nullptr;       // owned; nil without a view
  KOF_Object_Array *cell_names = nullptr;     // owned, retaining: "a1" … "a42"

  DRU_Calendar_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_load_template_named(KOF_String *name) override;
  // The template by size and rows, unless a primary template was asked.
  virtual void DRU_choose_template();
  // Only chooses the calendar: wider than 250 the large one at 792 by 612,
  // else the small one at 140 by 150.
  void set_DRU_image_width_height(float width, float height) override;
  uint32_t DRU_read_request() override;
  void DRU_render() override;
  void DRU_end_request() override;

  // The day numbers of the text (commas between them), ascending; reading
  // stops at the first piece without a number. Nil empties the days.
  void DRU_read_selected_days(KOF_String *text);
  // The title, the cells and their labels and boxes of the template.
  void DRU_find_calendar_graphics();
  void DRU_lay_out_month();
  // The week rows the month needs (4, 5 or 6), kept and answered.
  int32_t DRU_count_week_rows();

  // The clock the current-date mode reads (tests pin it); nil: the system's.
  static void set_DRU_calendar_clock(time_t (*clock)());

  KOT_Graphic_Master *get_DRU_title_graphic() const { return title_graphic; }
  void set_DRU_title_graphic(KOT_Graphic_Master *graphic) { title_graphic = graphic; }
  KOF_Object_Array *get_DRU_cells() const { return cells; }
  void set_DRU_cells(KOF_Object_Array *list);
  KOF_Object_Array *get_DRU_date_labels() const { return date_labels; }
  void set_DRU_date_labels(KOF_Object_Array *list);
  KOF_Object_Array *get_DRU_date_boxes() const { return date_boxes; }
  void set_DRU_date_boxes(KOF_Object_Array *list);
  int32_t get_DRU_year() const { return year; }
  void set_DRU_year(int32_t value) { year = value; }
  int32_t get_DRU_month() const { return month; }
  void set_DRU_month(int32_t value) { month = value; }
  KOF_Unsigned_Array *get_DRU_selected_days() const { return selected_days; }
  void set_DRU_selected_days(KOF_Unsigned_Array *list);
  int32_t get_DRU_week_rows() const { return week_rows; }
  void set_DRU_week_rows(int32_t value) { week_rows = value; }
  int32_t get_DRU_is_small() const { return is_small; }
  void set_DRU_is_small(int32_t value) { is_small = value; }
  int32_t get_DRU_uses_current_date() const { return uses_current_date; }
  void set_DRU_uses_current_date(int32_t value) { uses_current_date = value; }
  int32_t get_DRU_today() const { return today; }
  void set_DRU_today(int32_t value) { today = value; }

 protected:
  ~DRU_Calendar_Image_Maker() override;
};
