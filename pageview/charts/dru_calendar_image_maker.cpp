/*
 * Turns a year, a month and a list of days into a filled-in template view. The size setter picks
 * the small or large sheet, and the request reader then settles the date and the selected days.
 * Rendering counts the week rows first, because the template choice depends on them. If no view
 * exists it loads the template and looks up its graphics, and in both cases it lays out the month.
 * The label and box lists run parallel to the cells, so one index (weekday of the 1st plus day
 * minus 1) reaches a day's label and box. Ending the request drops the pointers into the view.
 */
#include "pageview/charts/dru_calendar_image_maker.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char *dru_calendar_month_names[12] = {"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};
// Start values of the keys, and their limits.
constexpr int32_t dru_calendar_default_year = 2002;
constexpr int32_t dru_calendar_default_month = 1;
constexpr int32_t dru_calendar_largest_year = 4000;
// A piece of the selected-days text is read up to this many characters.
constexpr size_t dru_calendar_longest_day_piece = 127;
// Both the starting capacity of the day list and the cap on how many numbers are stored from one
// request.
constexpr uint32_t dru_calendar_most_selected_days = 31;

// Null means the system clock. It is atomic because it is shared by all makers and can be replaced
// while another thread reads it.
std::atomic<time_t (*)()> dru_calendar_clock{nullptr};

time_t dru_calendar_now() {
  if (auto clock = dru_calendar_clock.load()) return clock();
  return std::time(nullptr);
}

// Mode 0 is used for lists that only point at the view's graphics, mode 2 for the cell names,
// which the list has to keep alive.
KOF_Object_Array *dru_calendar_new_list(uint32_t mode) {
  auto *list = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(DRU_CALENDAR_CELL_COUNT));
  list->set_KOF_ownership_mode(mode);
  return list;
}

// The caller owns the result: it is either kept in a field that is released later or wrapped in a
// ZQ_Ref.
KOF_Widestring *dru_calendar_new_name(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }

// A null list, an index past the end, an empty entry and an entry of another type all give null.
// The drawing and filling helpers ignore null, so layout code can pass the result straight on.
KOT_Graphic_Master *dru_calendar_element(KOF_Object_Array *list, uint32_t index) {
  return list && index < list->length ? dynamic_cast<KOT_Graphic_Master *>(list->elements[index]) : nullptr;
}

void dru_calendar_set_drawn(KOT_Graphic_Master *graphic, uint8_t drawn) {
  if (graphic && graphic->draw_part) graphic->draw_part->set_KOT_does_draw(drawn);
}

void dru_calendar_fill(KOT_Graphic_Master *box, uint32_t packed) {
  auto *draw = box ? dynamic_cast<HK_Graphic_Draw *>(box->draw_part) : nullptr;
  HK_Graphic_Attributes *attributes = draw ? draw->attributes : nullptr;
  if (!attributes) return;
  // A box without a colour object gets its own before the value is written.
  if (!attributes->fill_color) attributes->fill_color = (new KOT_Color_Value)->KOF_init();
  attributes->fill_color->KOT_set_packed_rgba(packed);
  // With no fill mode the new colour would not show, so winding fill is switched on. A mode the
  // template already set is kept.
  if (attributes->fill_mode == HK_FILL_NONE) attributes->fill_mode = HK_FILL_WINDING;
}

// The graphic of the name among the graphic's own children (a cell's).
KOT_Graphic_Master *dru_calendar_child_named(KOT_Graphic_Master *parent, KOF_Widestring *name) {
  // Every cell uses the same two child names, so the search has to stay inside one cell instead of
  // covering the whole view.
  HK_Graphic_List *children = parent ? HK_graphic_list_of(parent->source_part) : nullptr;
  return children && name ? children->HK_find_graphic_named(name) : nullptr;
}

// 2004 and 2000 are leap years, 1900 is not.
bool dru_calendar_is_leap(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days since 1 March of year 0 of the proleptic Gregorian calendar, shifted
// so that 1970-01-01 is 0.
int64_t dru_calendar_days_from_civil(int64_t y, int64_t m, int64_t d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps the month offsets below fixed.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: January of
  // year 0 becomes y = -1 and era -1, leaving yoe = 399 and not a negative value.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March: March gives 0, April (153 + 2) / 5 = 31, January 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. For 1970-01-01, era 4 gives 584388 and doe is 135080; their sum
  // 719468 is the offset, so the result is 0.
  return era * 146097 + doe - 719468;
}

}  // namespace

uint32_t DRU_calendar_days_in_month(int32_t year, int32_t month) {
  static const uint8_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The range check has to come before the table lookup, which uses month - 1 as its index.
  if (month < 1 || month > 12) return 0;
  return month == 2 && dru_calendar_is_leap(year) ? 29 : days[month - 1];
}

uint32_t DRU_calendar_first_weekday(int32_t year, int32_t month) {
  // 1970-01-01 was a Thursday (4).
  const int64_t days = dru_calendar_days_from_civil(year, month, 1);
  // The remainder is negative for dates before 1970, so 7 is added and the remainder taken again.
  // 1969-12-01 is day -31: -27 % 7 is -6, which becomes 1, a Monday.
  return uint32_t(((days + 4) % 7 + 7) % 7);
}

std::string DRU_calendar_title_text(int32_t year, int32_t month, uint8_t with_time, int32_t hour, int32_t minute) {
  std::string text = month >= 1 && month <= 12 ? dru_calendar_month_names[month - 1] : "";
  text += " " + std::to_string(year);
  if (!with_time) return text;
  // The 12-hour form: midnight and noon are 12.
  const int32_t shown = hour % 12 == 0 ? 12 : hour % 12;
  char clock[32];
  // Hour 0 with minute 5 gives " 12:05AM"; hour 15 with minute 7 gives "  3:07PM", with one space
  // as separator and one as padding.
  std::snprintf(clock, sizeof clock, " %2d:%02d%s", int(shown), int(minute), hour >= 12 ? "PM" : "AM");
  return text + clock;
}

ZQ_DEFINE_CLASS(DRU_Calendar_Image_Maker, DRU_Image_Maker, {}, {})

void DRU_Calendar_Image_Maker::set_DRU_calendar_clock(time_t (*clock)()) { dru_calendar_clock.store(clock); }

// The title graphic and the three request keys are not released here, since they belong to the
// view and the key reader.
DRU_Calendar_Image_Maker::~DRU_Calendar_Image_Maker() {
  ZQ_RELEASE(cells);
  ZQ_RELEASE(date_labels);
  ZQ_RELEASE(date_boxes);
  ZQ_RELEASE(selected_days);
  ZQ_RELEASE(title_name);
  ZQ_RELEASE(box_name);
  ZQ_RELEASE(label_name);
  ZQ_RELEASE(cell_names);
}

DRU_Calendar_Image_Maker *DRU_Calendar_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Image_Maker::init_DRU_with_request(owner);
  title_graphic = nullptr;
  week_rows = 5;
  is_small = uses_current_date = today = 0;
  // Lists are created only where missing, so a repeated init reuses them and does not leak the
  // earlier ones.
  if (!cell_names) cell_names = dru_calendar_new_list(2);
  if (!cells) cells = dru_calendar_new_list(0);
  if (!date_labels) date_labels = dru_calendar_new_list(0);
  if (!date_boxes) date_boxes = dru_calendar_new_list(0);
  if (!selected_days)
    selected_days =
        static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_capacity(dru_calendar_most_selected_days));
  // The keys are looked up before the reader is told that the key set is finished. The number
  // beside each name is its length in characters.
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    selected_days_key = reader->DRU_key_named(KOF_C_String{"selected_days_of_month", 22});
    start_month_key = reader->DRU_key_named(KOF_C_String{"start_month", 11});
    start_year_key = reader->DRU_key_named(KOF_C_String{"start_year", 10});
    reader->DRU_finish_keys();
  }
  ZQ_RELEASE(title_name);
  ZQ_RELEASE(box_name);
  ZQ_RELEASE(label_name);
  // The five-row sheet is only the starting value, matching week_rows = 5; rendering chooses again
  // once the month is known.
  default_template_name->KOF_copy_characters_length(DRU_CALENDAR_FIVE_ROW_TEMPLATE,
                                                    uint32_t(std::strlen(DRU_CALENDAR_FIVE_ROW_TEMPLATE)));
  template_name->KOF_copy_characters_length(DRU_CALENDAR_FIVE_ROW_TEMPLATE,
                                            uint32_t(std::strlen(DRU_CALENDAR_FIVE_ROW_TEMPLATE)));
  attributes_file_name->KOF_copy_characters_length(DRU_CALENDAR_ATTRIBUTES, uint32_t(std::strlen(DRU_CALENDAR_ATTRIBUTES)));
  return this;
}

// Only the width decides, and the requested size is replaced by the fixed size of the chosen
// sheet: 250 gives 140 by 150, 251 gives 792 by 612. With both values 0, is_small keeps its
// earlier value.
void DRU_Calendar_Image_Maker::set_DRU_image_width_height(float width, float height) {
  if (width == 0 && height == 0) {
    // The default size: the calendar the last sized request chose.
    is_default_size = 1;
  } else {
    is_default_size = 0;
    is_small = width <= DRU_CALENDAR_SMALL_WIDTH_LIMIT;
  }
  image_width = is_small ? DRU_CALENDAR_SMALL_WIDTH : DRU_CALENDAR_LARGE_WIDTH;
  image_height = is_small ? DRU_CALENDAR_SMALL_HEIGHT : DRU_CALENDAR_LARGE_HEIGHT;
}

// "3, 15,7" gives 3, 7, 15, while "5,,9" gives only 5 because the empty piece ends the reading.
// Duplicates are kept, and days outside the month are stored here and skipped during layout.
void DRU_Calendar_Image_Maker::DRU_read_selected_days(KOF_String *text) {
  selected_days->set_KOF_length(0);
  if (!text || !text->length) return;
  const std::string all = KOF_text(text);
  size_t at = 0;
  // The position may equal the text size after a trailing comma; the piece is then empty and the
  // loop breaks. After the last piece it is one past the size, which ends the loop.
  while (at <= all.size()) {
    size_t comma = all.find(',', at);
    if (comma == std::string::npos) comma = all.size();
    std::string piece = all.substr(at, std::min(comma - at, dru_calendar_longest_day_piece));
    const size_t first = piece.find_first_not_of(" \t");
    // Requiring a digit also rejects a leading sign, which strtoul would accept.
    if (first == std::string::npos || !(piece[first] >= '0' && piece[first] <= '9')) break;
    char *end = nullptr;
    const unsigned long day = std::strtoul(piece.c_str() + first, &end, 10);
    // Oversized numbers are capped, not cut to 32 bits, since 4294967297 would otherwise wrap to
    // day 1. Numbers beyond the cap on the list are read but not stored.
    if (selected_days->length < dru_calendar_most_selected_days)
      KOF_unsigned_array_append(selected_days, day > 0xFFFFFFFFul ? 0xFFFFFFFFu : uint32_t(day));
    at = comma + 1;
  }
  selected_days->KOF_sort_ascending();
}

uint32_t DRU_Calendar_Image_Maker::DRU_read_request() {
  // The defaults are restored first, so a request that omits a key does not inherit the previous
  // request's date.
  year = dru_calendar_default_year;
  month = dru_calendar_default_month;
  DRU_apply_template_keys();
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  int32_t value = 0;
  if (reader && start_year_key && reader->DRU_read_int_for_key(&value, start_year_key)) year = value;
  if (reader && start_month_key && reader->DRU_read_int_for_key(&value, start_month_key)) month = value;
  DRU_read_selected_days(reader && selected_days_key ? reader->DRU_value_for_key(selected_days_key) : nullptr);
  // A zero in either value selects the current date, even if the other one was given. Otherwise
  // out-of-range values are pulled to the nearest limit: month 15 becomes 12, year 9999 becomes
  // 4000.
  if (month != 0 && year != 0) {
    uses_current_date = 0;
    month = std::clamp(month, 1, 12);
    year = std::clamp(year, 0, dru_calendar_largest_year);
  } else {
    uses_current_date = 1;
    const time_t now = dru_calendar_now();
    struct tm local {};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    // The day and time fields are set only in this branch, so they are meaningful only while
    // uses_current_date is 1.
    today = local.tm_mday;
    current_hour = local.tm_hour;
    current_minute = local.tm_min;
  }
  return 2;
}

void DRU_Calendar_Image_Maker::DRU_choose_template() {
  // A requested primary template wins, and the names already set are left alone.
  if (primary_template_name && primary_template_name->length) return;
  // Small size takes precedence over the row count. A month of four rows uses the five-row sheet.
  const char *name = is_small         ? DRU_CALENDAR_SMALL_TEMPLATE
                     : week_rows > 5 ? DRU_CALENDAR_SIX_ROW_TEMPLATE
                                     : DRU_CALENDAR_FIVE_ROW_TEMPLATE;
  default_template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
}

void DRU_Calendar_Image_Maker::DRU_load_template_named(KOF_String *name) {
  DRU_Image_Maker::DRU_load_template_named(name);
  // The old names go before new ones are added, so loading again cannot leave more than one set of
  // cell names.
  cell_names->KOF_remove_all_elements();
  ZQ_RELEASE(title_name);
  ZQ_RELEASE(box_name);
  ZQ_RELEASE(label_name);
  if (!view) return;
  title_name = dru_calendar_new_name("DRU_calendar_title");
  for (uint32_t i = 1; i <= DRU_CALENDAR_CELL_COUNT; ++i) {
    // The local reference ends with each pass; the list retains the name.
    ZQ_Ref<KOF_Widestring> cell(dru_calendar_new_name(("a" + std::to_string(i)).c_str()));
    KOF_object_array_append(cell_names, cell.get());
  }
  box_name = dru_calendar_new_name("date_box");
  label_name = dru_calendar_new_name("date_label");
}

int32_t DRU_Calendar_Image_Maker::DRU_count_week_rows() {
  const uint32_t first = DRU_calendar_first_weekday(year, month);
  const uint32_t last = DRU_calendar_days_in_month(year, month);
  // Adding 6 rounds up to whole weeks. January 2002 starts on a Tuesday: (2 + 31 + 6) / 7 = 5. A
  // 28-day February starting on a Sunday gives 4, and March 2002, starting on a Friday, gives 6.
  week_rows = std::min<int32_t>(int32_t((first + last + 6) / DRU_CALENDAR_DAYS_PER_WEEK), 6);
  return week_rows;
}

void DRU_Calendar_Image_Maker::DRU_find_calendar_graphics() {
  // A title already found marks the lookup as done, so title_graphic must be cleared before
  // another template is searched.
  if (title_graphic || !view) return;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  KOT_Graphic_Name_Part *names = root ? root->get_KOT_name_part() : nullptr;
  if (!names) return;
  title_graphic = title_name ? dynamic_cast<KOT_Graphic_Master *>(names->HK_graphic_named(title_name)) : nullptr;
  cells->KOF_remove_all_elements();
  date_labels->KOF_remove_all_elements();
  date_boxes->KOF_remove_all_elements();
  for (uint32_t i = 0; i < cell_names->length; ++i) {
    auto *cell = dynamic_cast<KOT_Graphic_Master *>(names->HK_graphic_named(static_cast<KOF_Widestring *>(cell_names->elements[i])));
    // Stopping at the first missing cell keeps index i tied to cell "a" plus i + 1; skipping a gap
    // would shift all later days.
    if (!cell) break;
    KOF_object_array_append(cells, cell);
    // A part a cell lacks stays empty, so that every list keeps one entry
    // per cell.
    KOF_object_array_append(date_labels, dru_calendar_child_named(cell, label_name));
    KOF_object_array_append(date_boxes, dru_calendar_child_named(cell, box_name));
  }
}

void DRU_Calendar_Image_Maker::DRU_render() {
  // Saved first, because counting overwrites week_rows.
  const int32_t previous = week_rows;
  DRU_count_week_rows();
  if (previous != week_rows && view) {
    std::fputs("didn't destroy previous view. This is a mis-design.\n", stdout);
    std::fflush(stdout);
  }
  if (view) {
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    // The order matters: the choice needs the row count, loading creates the names, and the lookup
    // needs both the names and the view.
    DRU_choose_template();
    DRU_load_template_named(template_name);
    if (!title_graphic) DRU_find_calendar_graphics();
  }
  DRU_lay_out_month();
}

// For January 2002 (first = 2, 31 days) labels 0 and 1 are hidden, labels 2 to 32 show 1 to 31,
// and labels 33 to 41 are hidden.
void DRU_Calendar_Image_Maker::DRU_lay_out_month() {
  const uint32_t n = date_labels->length;
  const uint32_t first = DRU_calendar_first_weekday(year, month);
  if (title_graphic) {
    const std::string text = DRU_calendar_title_text(year, month, uses_current_date, current_hour, current_minute);
    ZQ_Ref<KOF_Widestring> wide(dru_calendar_new_name(text.c_str()));
    ZQ_Ref<HK_Label_Text_Coder> coder((new HK_Label_Text_Coder)->HK_init_with_graphic(title_graphic));
    coder->HK_set_text_wide(wide.get());
  }
  for (uint32_t i = 0; i < first && i < n; ++i) dru_calendar_set_drawn(dru_calendar_element(date_labels, i), 0);
  const uint32_t days = DRU_calendar_days_in_month(year, month);
  uint32_t last = 0;
  for (uint32_t d = 1; d <= days && first + d - 1 < n; ++d) {
    KOT_Graphic_Master *label = dru_calendar_element(date_labels, first + d - 1);
    // Counted before the null check, so a day whose cell has no label still counts as placed and
    // its box can be coloured.
    last = d;
    if (!label) continue;
    // The label may have been hidden by an earlier layout of the same view, so drawing is switched
    // on again.
    dru_calendar_set_drawn(label, 1);
    ZQ_Ref<HK_Label_Text_Coder> coder((new HK_Label_Text_Coder)->HK_init_with_graphic(label));
    coder->HK_set_unsigned_text(d);
  }
  for (uint32_t i = first + last; i < n; ++i) dru_calendar_set_drawn(dru_calendar_element(date_labels, i), 0);
  // The test of last also protects the unsigned subtraction below, which would wrap if both first
  // and last were 0.
  if (is_small && last) {
    // Index of the first cell after the last used row: for first = 2 and last = 31, (32 / 7 + 1) *
    // 7 = 35. Boxes beside the last day in its own row stay visible.
    const uint32_t after_last_row = ((first + last - 1) / DRU_CALENDAR_DAYS_PER_WEEK + 1) * DRU_CALENDAR_DAYS_PER_WEEK;
    for (uint32_t i = after_last_row; i < date_boxes->length; ++i)
      dru_calendar_set_drawn(dru_calendar_element(date_boxes, i), 0);
  }
  // Today is filled before the selected days, so a selected today ends up in the selection colour.
  if (uses_current_date && is_small && today >= 1 && uint32_t(today) <= last)
    dru_calendar_fill(dru_calendar_element(date_boxes, first + uint32_t(today) - 1), DRU_CALENDAR_TODAY_COLOR);
  for (uint32_t i = 0; i < selected_days->length; ++i) {
    const uint32_t d = selected_days->elements[i];
    // Day 31 is skipped in a 30-day month, and so is 0, which would point at the cell before the
    // 1st.
    if (d >= 1 && d <= last) dru_calendar_fill(dru_calendar_element(date_boxes, first + d - 1), DRU_CALENDAR_SELECTED_COLOR);
  }
}

void DRU_Calendar_Image_Maker::DRU_end_request() {
  // These pointers do not keep the graphics alive, so they are dropped before the base class ends
  // the request. Clearing the title also lets the next lookup run.
  title_graphic = nullptr;
  cell_names->KOF_remove_all_elements();
  cells->KOF_remove_all_elements();
  date_labels->KOF_remove_all_elements();
  date_boxes->KOF_remove_all_elements();
  selected_days->set_KOF_length(0);
  DRU_Image_Maker::DRU_end_request();
}

// A nil list is taken as an empty one: the maker always has its lists.
void DRU_Calendar_Image_Maker::set_DRU_cells(KOF_Object_Array *list) {
  // The temporary empty list exists only for a null argument. The field takes its own reference,
  // and the local one is given up on return.
  ZQ_Ref<KOF_Object_Array> empty(list ? nullptr : dru_calendar_new_list(0));
  ZQ_assign_retained(cells, list ? list : empty.get());
}
void DRU_Calendar_Image_Maker::set_DRU_date_labels(KOF_Object_Array *list) {
  ZQ_Ref<KOF_Object_Array> empty(list ? nullptr : dru_calendar_new_list(0));
  ZQ_assign_retained(date_labels, list ? list : empty.get());
}
void DRU_Calendar_Image_Maker::set_DRU_date_boxes(KOF_Object_Array *list) {
  ZQ_Ref<KOF_Object_Array> empty(list ? nullptr : dru_calendar_new_list(0));
  ZQ_assign_retained(date_boxes, list ? list : empty.get());
}
void DRU_Calendar_Image_Maker::set_DRU_selected_days(KOF_Unsigned_Array *list) {
  // A given list is taken in the order it has; sorting happens only when the days are read from
  // text.
  ZQ_Ref<KOF_Unsigned_Array> empty(
      list ? nullptr
           : static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_capacity(dru_calendar_most_selected_days)));
  ZQ_assign_retained(selected_days, list ? list : empty.get());
}
