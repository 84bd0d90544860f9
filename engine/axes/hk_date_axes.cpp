/*
 * Puts calendar dates on axes and grids: it steps from a first to a last date, stores each date
 * with its place in the range, writes tick labels and chooses ranges, units and increments from
 * data. An autoscale works out start, end and tick dates in the autoscaler, and
 * HK_apply_date_range copies them into the axis source and, if wanted, the grid source, which then
 * rebuild their runs. The label formatter reads the finished tick dates and unit from the axis
 * source, so the run must be computed before labels are written. Dates are copied between objects,
 * not shared.
 */
#include "engine/axes/hk_date_axes.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_date_text_converter.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Midnight at the start of the given day. The caller owns the new date.
KOF_Date *date_axes_new_date(int32_t year, int32_t month, int32_t day) {
  return (new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{year, month, day}, KOF_Time_Value{0, 0});
}

// The words of the run's report: ticks for the axis, grids for the grid.
struct Date_Axes_Run_Words {
  const char *plural;
  const char *name;
};

// The dates from `first` to `last` by `increment` units into `dates`
// (re-using its dates), cut after HK_DATE_TICK_RUN_LIMIT + 1 with a report,
// and their places between `start` and `end` into `positions`.
void date_axes_compute_run(KOF_Date *first, KOF_Date *last, uint32_t unit, uint32_t increment, KOF_Date *start,
                           KOF_Date *end, KOF_Object_Array *dates, KOF_Double_Array *positions,
                           const Date_Axes_Run_Words &words) {
  // The tick dates and output arrays are required, while a missing start or end date just puts
  // every position at 0. When first is later than last the loop does not run and both arrays end
  // up empty.
  if (!first || !last || !dates || !positions) return;
  // Steps a private copy, because adding units changes the date in place and first belongs to the
  // caller.
  ZQ_Ref<KOF_Date> work((new KOF_Date)->KOF_init_with_date_of(first));
  uint32_t count = 0;
  while (work->KOF_is_earlier_or_equal_to(last)) {
    // Date objects left from an earlier run are overwritten, so repeated computing allocates only
    // when the run grows. A pointer taken from the array therefore shows another date after the
    // next run.
    if (count < dates->length) {
      static_cast<KOF_Date *>(dates->elements[count])->KOF_assign_date(work.get());
    } else {
      // The local reference ends with this block; the array's own reference keeps the copy alive.
      ZQ_Ref<KOF_Date> copy((new KOF_Date)->KOF_init_with_date_of(work.get()));
      KOF_object_array_append(dates, copy.get());
    }
    ++count;
    // The test follows the counting, so a cut run holds one date more than the limit. It also ends
    // the loop when the increment is 0 and the date does not advance.
    if (count > HK_DATE_TICK_RUN_LIMIT) {
      char first_text[1024], last_text[1024];
      first->KOF_write_text(first_text, false);
      last->KOF_write_text(last_text, false);
      KOF_console_printf("Number of %s exceeded in date axis. Will truncate %s.\n", words.plural, words.plural);
      KOF_console_printf("Minimum %s date: %s\n", words.name, first_text);
      KOF_console_printf("Maximum %s date: %s\n", words.name, last_text);
      break;
    }
    work->KOF_add_units(unit, increment);
  }
  // Dates past the run let go of their references (resizing would only
  // shorten the array).
  dates->KOF_truncate_to_length(count);
  // Positions are parallel to dates: entry i belongs to date i. If the array could not take the
  // new length, filling it is skipped.
  positions->KOF_resize_to_length(count);
  if (positions->length != count) return;
  for (uint32_t i = 0; i < count; ++i)
    positions->elements[i] =
        start && end ? static_cast<KOF_Date *>(dates->elements[i])->KOF_fraction_between_and(start, end) : 0;
}

// The first four entries index both the key table and Date_Axes_Fields::dates, so the dates must
// stay in front and in this order.
enum Date_Axes_Key : uint32_t {
  DATE_AXES_START,
  DATE_AXES_END,
  DATE_AXES_FIRST,
  DATE_AXES_LAST,
  DATE_AXES_UNIT,
  DATE_AXES_INCREMENT,
  DATE_AXES_KEY_COUNT,
};

// Index 0 gives the axis names and 1 the grid names. The first call builds both tables, whichever
// index it asks for. The names are archive keys and must follow Date_Axes_Key.
KOF_String_List *date_axes_keys(int grid) {
  static std::once_flag once;
  static KOF_String_List *tables[2] = {nullptr, nullptr};
  std::call_once(once, [] {
    static const char *const axis_names[] = {"start_date",     "end_date",  "first_tick_date",
                                             "last_tick_date", "date_unit", "date_increment"};
    static const char *const grid_names[] = {"start_date",     "end_date",       "first_grid_date",
                                             "last_grid_date", "grid_date_unit", "grid_date_increment"};
    tables[0] = hk_parts::make_key_table(axis_names, DATE_AXES_KEY_COUNT);
    tables[1] = hk_parts::make_key_table(grid_names, DATE_AXES_KEY_COUNT);
  });
  return tables[grid];
}

// Lets axis and grid share the coding functions. The date pointers are copies, so decoding has to
// fill the date objects already held; the unit and increment are reached through pointers to the
// members themselves.
struct Date_Axes_Fields {
  KOF_Date *dates[4];
  uint32_t *unit;
  uint32_t *increment;
};

// A null date is left out of the archive. The derived values, such as positions and the range in
// seconds, are not written, because HK_update_geometry works them out again.
void date_axes_encode(KOF_Keyed_Coder *coder, int grid, const Date_Axes_Fields &f) {
  KOF_String **k = date_axes_keys(grid)->elements;
  for (int i = 0; i < 4; ++i)
    if (f.dates[i]) coder->KOF_encode_object_for_key(f.dates[i], k[i]);
  coder->KOF_encode_unsigned_int_for_key_default(*f.unit, k[DATE_AXES_UNIT], 13);
  coder->KOF_encode_unsigned_for_key_default(*f.increment, k[DATE_AXES_INCREMENT], 1);
}

// Dates are read into the ones held; an absent key keeps the current value.
void date_axes_decode(KOF_Keyed_Coder *coder, int grid, const Date_Axes_Fields &f) {
  // This changes the stored dates, unit and increment but not the tick or grid run, which stays as
  // it was until the source's geometry is updated.
  KOF_String **k = date_axes_keys(grid)->elements;
  uint32_t status = 0;
  for (int i = 0; i < 4; ++i)
    hk_parts::decode_in_place(coder, f.dates[i], k[i], &status);
  *f.unit = coder->KOF_decode_unsigned_int_for_key_status(*f.unit, k[DATE_AXES_UNIT], &status);
  *f.increment = coder->KOF_decode_unsigned_for_key_status(*f.increment, k[DATE_AXES_INCREMENT], &status);
}

}  // namespace

// ---- HK_Date_Axis_Source ----

HK_Date_Axis_Source *HK_Date_Axis_Source::KOT_init_with_master(ZQ_Root *master) {
  // Starts with a usable range instead of null dates: monthly ticks from 1 September to 1 December
  // 2001 give four ticks. The dates and both arrays must exist before the run is computed at the
  // end.
  HK_Graphic_Source::KOT_init_with_master(master);
  date_axes_keys(0);
  start_date = date_axes_new_date(2001, 9, 1);
  end_date = date_axes_new_date(2001, 12, 1);
  first_tick_date = date_axes_new_date(2001, 9, 1);
  last_tick_date = date_axes_new_date(2001, 12, 1);
  date_unit = KOF_TIME_UNIT_MONTH;
  date_increment = 1;
  tick_dates = (new KOF_Object_Array)->KOF_init_with_capacity(128);
  tick_positions = (new KOF_Double_Array)->KOF_init_with_capacity(128);
  axis_minimum = start_date->get_KOF_seconds_since_1970();
  axis_maximum = end_date->get_KOF_seconds_since_1970();
  HK_compute_date_ticks();
  return this;
}

// The source owns its four dates and both arrays; the dates inside tick_dates are held by that
// array.
HK_Date_Axis_Source::~HK_Date_Axis_Source() {
  for (ZQ_Root *owned : {static_cast<ZQ_Root *>(start_date), static_cast<ZQ_Root *>(end_date),
                         static_cast<ZQ_Root *>(first_tick_date), static_cast<ZQ_Root *>(last_tick_date),
                         static_cast<ZQ_Root *>(tick_dates), static_cast<ZQ_Root *>(tick_positions)})
    if (owned) owned->KOF_release();
}

// Brings the range in seconds and the tick run in line with the dates, for example after decoding
// or after a date was changed directly. The dates are the leading values: an axis_minimum or
// axis_maximum set by hand is overwritten here.
void HK_Date_Axis_Source::HK_update_geometry() {
  HK_Graphic_Source::HK_update_geometry();
  if (start_date) axis_minimum = start_date->get_KOF_seconds_since_1970();
  if (end_date) axis_maximum = end_date->get_KOF_seconds_since_1970();
  HK_compute_date_ticks();
}

// Must run after any change to the dates, unit or increment, since the count, the labels and the
// positions are read from its result.
void HK_Date_Axis_Source::HK_compute_date_ticks() {
  date_axes_compute_run(first_tick_date, last_tick_date, date_unit, date_increment, start_date, end_date,
                        tick_dates, tick_positions, Date_Axes_Run_Words{"ticks", "tick"});
}

// Counts the run as last computed, not what the present first and last dates would give.
uint32_t HK_Date_Axis_Source::get_HK_tick_count() const { return tick_dates ? tick_dates->length : 0; }

// An index past the run answers 0, which is also the value of the start of 1970, so callers should
// check the index against the count.
double HK_Date_Axis_Source::HK_tick_seconds_at(uint32_t index) const {
  if (!tick_dates || index >= tick_dates->length) return 0;
  return static_cast<KOF_Date *>(tick_dates->elements[index])->get_KOF_seconds_since_1970();
}

KOF_String_List *HK_Date_Axis_Source::get_KOF_key_table() { return date_axes_keys(0); }

void HK_Date_Axis_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  date_axes_encode(coder, 0, {{start_date, end_date, first_tick_date, last_tick_date}, &date_unit, &date_increment});
}

void HK_Date_Axis_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  date_axes_decode(coder, 0, {{start_date, end_date, first_tick_date, last_tick_date}, &date_unit, &date_increment});
}

// ---- HK_Date_Grid_Source ----

HK_Date_Grid_Source *HK_Date_Grid_Source::KOT_init_with_master(ZQ_Root *master) {
  // Starts with the same dates, unit and increment as a new date axis, so a new axis and a new
  // grid line up.
  HK_Graphic_Source::KOT_init_with_master(master);
  date_axes_keys(1);
  start_date = date_axes_new_date(2001, 9, 1);
  end_date = date_axes_new_date(2001, 12, 1);
  first_grid_date = date_axes_new_date(2001, 9, 1);
  last_grid_date = date_axes_new_date(2001, 12, 1);
  grid_date_unit = KOF_TIME_UNIT_MONTH;
  grid_date_increment = 1;
  grid_dates = (new KOF_Object_Array)->KOF_init_with_capacity(128);
  grid_positions = (new KOF_Double_Array)->KOF_init_with_capacity(128);
  axis_minimum = start_date->get_KOF_seconds_since_1970();
  axis_maximum = end_date->get_KOF_seconds_since_1970();
  HK_compute_date_grid();
  return this;
}

HK_Date_Grid_Source::~HK_Date_Grid_Source() {
  for (ZQ_Root *owned : {static_cast<ZQ_Root *>(start_date), static_cast<ZQ_Root *>(end_date),
                         static_cast<ZQ_Root *>(first_grid_date), static_cast<ZQ_Root *>(last_grid_date),
                         static_cast<ZQ_Root *>(grid_dates), static_cast<ZQ_Root *>(grid_positions)})
    if (owned) owned->KOF_release();
}

// The same refresh as for the date axis, with the grid's own first and last dates.
void HK_Date_Grid_Source::HK_update_geometry() {
  HK_Graphic_Source::HK_update_geometry();
  if (start_date) axis_minimum = start_date->get_KOF_seconds_since_1970();
  if (end_date) axis_maximum = end_date->get_KOF_seconds_since_1970();
  HK_compute_date_grid();
}

// Uses the same run function as the axis, so equal dates, unit and increment give grid lines at
// exactly the tick positions.
void HK_Date_Grid_Source::HK_compute_date_grid() {
  date_axes_compute_run(first_grid_date, last_grid_date, grid_date_unit, grid_date_increment, start_date,
                        end_date, grid_dates, grid_positions, Date_Axes_Run_Words{"grids", "grid"});
}

KOF_String_List *HK_Date_Grid_Source::get_KOF_key_table() { return date_axes_keys(1); }

void HK_Date_Grid_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  date_axes_encode(coder, 1,
                   {{start_date, end_date, first_grid_date, last_grid_date}, &grid_date_unit, &grid_date_increment});
}

void HK_Date_Grid_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  date_axes_decode(coder, 1,
                   {{start_date, end_date, first_grid_date, last_grid_date}, &grid_date_unit, &grid_date_increment});
}

// ---- Unit and increment for a span ----

uint32_t HK_nice_date_increment(double g, double f) {
  // Finds a whole step of 1, 2 or 5 times a power of ten for the range from g to f. The comparison
  // is written so that NaN fails it too; an empty, reversed or infinite range gives 1.
  if (!(f > g) || !std::isfinite(f - g)) return 1;
  // Pulls both ends in by a tiny part of the span, so that ends lying on a round number do not tip
  // the results below. From 0 to 100 the power of ten becomes 10 and the step 10; without this it
  // would be 100 and the step 20.
  const double c = (f - g) * 1e-10;
  double d = std::pow(10.0, std::floor(std::log10((f - c) - (g + c))));
  // Counts the steps of size d from the multiple of d at or below the start. From 95 to 125, d is
  // 10, g0 is 90 and n is 4.
  const double g0 = std::floor((g + c) / d) * d;
  const auto n = static_cast<int64_t>(std::ceil((f - c - g0) / d));
  // Few steps are split further: 0 to 15 gives n = 2 and a step of 2, 0 to 25 gives n = 3 and a
  // step of 5, and 0 to 50 gives n = 5 and keeps 10.
  if (n < 3)
    d /= 5;
  else if (n <= 4)
    d /= 2;
  // Date increments are whole numbers of units, so a fraction becomes 1 and a huge value is capped
  // before the conversion.
  if (d < 1) return 1;
  return d >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(std::floor(d));
}

HK_Date_Step HK_date_step_for_range(double a, double b) {
  const double s = b - a;
  // Spans in calendar units: ceil(s / unit seconds) / 20 + 1, whole numbers.
  auto coarse = [s](double unit_seconds) -> uint32_t {
    // This case is reached by NaN, which fails every comparison below and so falls through to
    // years.
    if (!(s > 0)) return 1;
    const double units = std::ceil(s / unit_seconds);
    // Caps the count before the conversion, since a larger double does not fit in uint32_t.
    if (units >= 4294967295.0) return 4294967295u / 20 + 1;
    // The integer division adds one unit to the step for every 20 units of span: 48 hours give 48
    // / 20 + 1 = 3.
    return static_cast<uint32_t>(units) / 20 + 1;
  };
  // The bounds are 3 seconds, 3 minutes, 5 hours, 3 days, 90 days and 730 days, tested in rising
  // order. Short spans get a decimal step in their own unit, so 0 to 1800 s becomes 0 to 30
  // minutes with a step of 5. A reversed range also lands here and gets 1 millisecond.
  if (s < 3) return {KOF_TIME_UNIT_MILLISECOND, HK_nice_date_increment(a * 1000, b * 1000)};
  if (s < 180) return {KOF_TIME_UNIT_SECOND, HK_nice_date_increment(a, b)};
  if (s < 18000) return {KOF_TIME_UNIT_MINUTE, HK_nice_date_increment(a / 60, b / 60)};
  // From here on the step depends on the length of the span alone, not on where it starts. Sixty
  // days give 60 / 20 + 1 = 4 days; months count as 30 days and years as 365 for this estimate.
  if (s < 259200) return {KOF_TIME_UNIT_HOUR, coarse(3600)};
  if (s < 7776000) return {KOF_TIME_UNIT_DAY, coarse(86400)};
  if (s < 63072000) return {KOF_TIME_UNIT_MONTH, coarse(2592000)};
  return {KOF_TIME_UNIT_YEAR, coarse(31536000)};
}

// ---- HK_Date_Tick_Label_Formatter ----

namespace {

// Positions in the table of date_label_keys, whose names must keep this order.
enum Date_Label_Key : uint32_t {
  DATE_LABEL_STYLE,
  DATE_LABEL_FORMAT_KIND,
  DATE_LABEL_UNIT_FORMATS,
  DATE_LABEL_PREFIX,
  DATE_LABEL_SUFFIX,
  DATE_LABEL_TICK_TEXTS,
  DATE_LABEL_KEY_COUNT,
};

KOF_String_List *date_label_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"label_style",  "label_format_kind", "label_unit_formats",
                                        "label_prefix", "label_suffix",      "label_tick_texts"};
    table = hk_parts::make_key_table(names, DATE_LABEL_KEY_COUNT);
  });
  return table;
}

// One format for each unit code from 0 to 15; the formatter checks a code against the list's
// length before using it.
constexpr uint32_t date_label_unit_format_count = 16;

// A fresh list of the default formats, one per unit code.
KOF_String_List *date_label_default_formats() {
  // The unit code is the index, so the order of the texts must not change. The caller owns the
  // list, which lets each formatter edit and archive its own formats.
  static const char *const texts[date_label_unit_format_count] = {
      "INVALID", "",      "",      "",      "%S",       "%M:%S",    "%H:%M:%S", "BLANK",
      "BLANK",   "BLANK", "BLANK", "%d %H:%M", "%m/%d/%Y", "%m/%d/%Y", "%m/%d/%Y", "%m/%d/%Y"};
  return hk_parts::make_key_table(texts, date_label_unit_format_count);
}

KOF_Widestring *date_label_new_wide() { return (new KOF_Widestring)->KOF_init_with_capacity(16); }

KOF_Widestring_List *date_label_new_texts() {
  return static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(4));
}

void date_label_append(KOF_Widestring *text, const char *characters) {
  text->KOF_append_characters_length(characters, static_cast<uint32_t>(std::strlen(characters)));
}

// Writes the numbers without leading zeros, so 1 September 2001 reads 9/1/2001.
void date_label_append_month_day_year(KOF_Widestring *text, KOF_Date *date) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%d", date->get_KOF_month(), date->get_KOF_day(), date->get_KOF_year());
  date_label_append(text, buffer);
}

template <typename T>
T *date_label_decode(KOT_Dictionary_Coder *c, T *current, KOF_String *key, uint32_t *status) {
  // The answer replaces the caller's pointer, as the decoder may have released the old object. It
  // can be null, and the formatter fills such gaps with defaults after decoding.
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(current, T::KOF_class_record(), key, status);
  return read ? static_cast<T *>(read) : nullptr;
}

}  // namespace

HK_Date_Tick_Label_Formatter *HK_Date_Tick_Label_Formatter::init_HK_with_axis(KOT_Graphic_Master *axis) {
  // The base sets colours, font, axis and text buffer first. Lists and affixes already held are
  // kept with their contents, while the style, format kind and relative-seconds settings are
  // reset.
  if (!HK_Tick_Label_Formatter::init_HK_with_axis(axis)) return nullptr;
  date_label_keys();
  label_style = 0;
  label_format_kind = HK_DATE_LABEL_AUTOMATIC;
  relative_seconds = 0;
  reference_seconds = 0;
  if (!label_prefix) label_prefix = date_label_new_wide();
  if (!label_suffix) label_suffix = date_label_new_wide();
  if (!unit_formats) unit_formats = date_label_default_formats();
  if (!tick_label_texts) tick_label_texts = date_label_new_texts();
  if (!text_buffer) text_buffer = (new KOF_Widestring)->KOF_init_with_capacity(64);
  return this;
}

// Releases what this class adds; the base destructor releases the colours and the text buffer.
HK_Date_Tick_Label_Formatter::~HK_Date_Tick_Label_Formatter() {
  ZQ_RELEASE(label_prefix);
  ZQ_RELEASE(label_suffix);
  ZQ_RELEASE(unit_formats);
  ZQ_RELEASE(tick_label_texts);
}

// Asks the axis source each time, so the label form follows a unit chosen by autoscaling. Without
// a date axis source the unit is taken as months.
uint32_t HK_Date_Tick_Label_Formatter::get_HK_axis_date_unit() const {
  auto *source = served_axis ? dynamic_cast<HK_Date_Axis_Source *>(served_axis->source_part) : nullptr;
  return source ? source->date_unit : static_cast<uint32_t>(KOF_TIME_UNIT_MONTH);
}

// Appends to text_buffer without clearing it; HK_make_date_label_text_for_tick_date empties the
// buffer beforehand. A null date adds nothing.
void HK_Date_Tick_Label_Formatter::HK_append_automatic_date_text(KOF_Date *date) {
  if (!date || !text_buffer) return;
  const KOF_Time_Value time = date->get_KOF_time_of_day();
  char buffer[96];
  uint32_t unit = get_HK_axis_date_unit();
  // Relative labels apply to the unit of seconds alone and show the distance from
  // reference_seconds, rounded to hundredths: 1.234 becomes floor(123.9) / 100 = 1.23.
  if (unit == KOF_TIME_UNIT_SECOND && relative_seconds == 1) {
    const double x = date->get_KOF_seconds_since_1970() - reference_seconds;
    QC_pretty_format_double(buffer, std::floor(x * 100 + 0.5) / 100);
    date_label_append(text_buffer, buffer);
    return;
  }
  switch (unit) {
    case KOF_TIME_UNIT_NANOSECOND:
      std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(time.nanosecond));
      break;
    case KOF_TIME_UNIT_MICROSECOND:
      std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(time.nanosecond / 1000));
      break;
    case KOF_TIME_UNIT_MILLISECOND:
      // Three digits: 5 ms reads .005, never .5.
      std::snprintf(buffer, sizeof buffer, "%llu.%03llu", static_cast<unsigned long long>(time.second),
                    static_cast<unsigned long long>(time.nanosecond / 1000000 % 1000));
      break;
    case KOF_TIME_UNIT_SECOND:
    case KOF_TIME_UNIT_MINUTE:
    case KOF_TIME_UNIT_HOUR: {
      // time.second counts from midnight, so 3725 reads 01:02:05. Hour 0 is shown as 24, which
      // makes midnight 24:00:00.
      const uint64_t hour = time.second / 3600 % 24;
      std::snprintf(buffer, sizeof buffer, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(hour ? hour : 24),
                    static_cast<unsigned long long>(time.second / 60 % 60),
                    static_cast<unsigned long long>(time.second % 60));
      break;
    }
    case KOF_TIME_UNIT_DAY:
    case KOF_TIME_UNIT_WEEK:
    case KOF_TIME_UNIT_MONTH:
    case KOF_TIME_UNIT_QUARTER:
    case KOF_TIME_UNIT_YEAR:
      // This form goes straight into text_buffer, so it returns past the shared append at the end,
      // where buffer would hold nothing.
      date_label_append_month_day_year(text_buffer, date);
      return;
    default:
      // An unknown unit is reported but still gets a date, so the label is not left empty.
      KOF_console_printf("Unaccounted for date unit\n");
      date_label_append_month_day_year(text_buffer, date);
      return;
  }
  date_label_append(text_buffer, buffer);
}

// Takes the date from the axis's computed run. An index past that run, or an axis without a date
// source, leaves the label's text as it was.
void HK_Date_Tick_Label_Formatter::HK_set_label_text_for_tick(KOT_Graphic_Master *label, uint32_t index) {
  auto *source = served_axis ? dynamic_cast<HK_Date_Axis_Source *>(served_axis->source_part) : nullptr;
  KOF_Object_Array *dates = source ? source->tick_dates : nullptr;
  if (!dates || index >= dates->length) return;
  HK_set_date_label_text_for_tick_date(label, index, dynamic_cast<KOF_Date *>(dates->elements[index]));
}

// Separate from the method above so that a caller can label a date of its own choice; the index is
// then used just for the text list.
void HK_Date_Tick_Label_Formatter::HK_set_date_label_text_for_tick_date(KOT_Graphic_Master *label, uint32_t index,
                                                                        KOF_Date *date) {
  auto *text = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!text) return;
  const uint32_t outcome = HK_make_date_label_text_for_tick_date(index, date);
  if (outcome == HK_DATE_LABEL_UNCHANGED) return;
  // Hiding switches off the label's drawing and still sets the text, which is a single space in
  // that case.
  if (outcome == HK_DATE_LABEL_HIDDEN && label->draw_part) label->draw_part->does_draw = 0;
  text->HK_set_text(text_buffer);
}

// Builds the text in the shared text_buffer and tells the caller what to do with it. The buffer is
// emptied first, so each format kind starts clean; on UNCHANGED the caller must not use it,
// because the label is meant to keep its old text.
uint32_t HK_Date_Tick_Label_Formatter::HK_make_date_label_text_for_tick_date(uint32_t index, KOF_Date *date) {
  if (!text_buffer) return HK_DATE_LABEL_UNCHANGED;
  text_buffer->length = 0;
  switch (label_format_kind) {
    case HK_DATE_LABEL_AUTOMATIC:
      HK_append_automatic_date_text(date);
      return HK_DATE_LABEL_SHOWN;
    case HK_DATE_LABEL_UNIT_FORMAT: {
      // Prefix, date and suffix are appended in that order. When the date or the format is
      // missing, or formatting fails, the affixes still make up the label.
      if (label_prefix) text_buffer->KOF_widestring_append_array(label_prefix);
      const uint32_t unit = get_HK_axis_date_unit();
      // A unit code past the table has no format: the affixes only.
      KOF_String *format = unit_formats && unit < unit_formats->length ? unit_formats->elements[unit] : nullptr;
      if (format && format->length && date) {
        // The format's length + 512 bytes of room, as a NUL-terminated copy.
        char small[1024];
        std::string large;
        // One block holds both parts: room bytes for the result, then the pattern with its closing
        // NUL. A format of 8 characters needs 520 + 9 = 529 bytes. Formats of up to 255 characters
        // fit the stack array (1023 bytes), and longer ones use the string.
        const uint32_t room = format->length + 512;
        char *out = small;
        if (room + format->length + 1 > sizeof small) {
          large.assign(room + format->length + 1, '\0');
          out = large.data();
        }
        // The pattern lies behind the output area, so writing the result within room bytes cannot
        // overwrite it.
        char *pattern = out + room;
        std::memcpy(pattern, format->characters, format->length);
        pattern[format->length] = 0;
        // The length written decides what is appended; 0 counts as a failure and is reported.
        const uint32_t written = date->KOF_write_with_format(out, room, pattern);
        if (written)
          text_buffer->KOF_append_characters_length(out, written);
        else
          KOF_console_printf("Date system formatting error occurred.\n");
      }
      if (label_suffix) text_buffer->KOF_widestring_append_array(label_suffix);
      return HK_DATE_LABEL_SHOWN;
    }
    case HK_DATE_LABEL_AFFIXES_ONLY:
      if (label_prefix) text_buffer->KOF_widestring_append_array(label_prefix);
      if (label_suffix) text_buffer->KOF_widestring_append_array(label_suffix);
      return HK_DATE_LABEL_SHOWN;
    case HK_DATE_LABEL_SECONDS: {
      if (label_prefix) text_buffer->KOF_widestring_append_array(label_prefix);
      char buffer[64];
      // Shows the raw seconds since 1970, with 0 standing in for a missing date.
      QC_pretty_format_double(buffer, date ? date->get_KOF_seconds_since_1970() : 0);
      date_label_append(text_buffer, buffer);
      if (label_suffix) text_buffer->KOF_widestring_append_array(label_suffix);
      return HK_DATE_LABEL_SHOWN;
    }
    case HK_DATE_LABEL_TEXT_LIST:
      // Takes the text by tick index and does not look at the date. With three texts and five
      // ticks, the labels at index 3 and 4 are hidden.
      if (tick_label_texts && index < tick_label_texts->length && tick_label_texts->elements[index]) {
        text_buffer->KOF_widestring_copy_from(tick_label_texts->elements[index]);
        return HK_DATE_LABEL_SHOWN;
      }
      date_label_append(text_buffer, " ");
      return HK_DATE_LABEL_HIDDEN;
    default:
      // An unknown format kind leaves the label alone.
      return HK_DATE_LABEL_UNCHANGED;
  }
}

// Copies the text into the formatter's own string, so the caller keeps its object. Null empties
// the prefix but keeps the string allocated.
void HK_Date_Tick_Label_Formatter::set_HK_label_prefix(KOF_Widestring *text) {
  if (!label_prefix) label_prefix = date_label_new_wide();
  if (text)
    label_prefix->KOF_widestring_copy_from(text);
  else
    label_prefix->length = 0;
}

void HK_Date_Tick_Label_Formatter::set_HK_label_suffix(KOF_Widestring *text) {
  if (!label_suffix) label_suffix = date_label_new_wide();
  if (text)
    label_suffix->KOF_widestring_copy_from(text);
  else
    label_suffix->length = 0;
}

// Copies the contents into the formatter's own list; null clears it, after which the text-list
// format hides its labels.
void HK_Date_Tick_Label_Formatter::set_HK_tick_label_texts(KOF_Widestring_List *texts) {
  if (!tick_label_texts) tick_label_texts = date_label_new_texts();
  if (texts)
    tick_label_texts->KOF_copy_contents_of(texts);
  else
    tick_label_texts->KOF_remove_all_elements();
}

KOF_String_List *HK_Date_Tick_Label_Formatter::get_KOF_key_table() { return date_label_keys(); }

// The base writes the colours, font and background first. relative_seconds and reference_seconds
// are not archived.
void HK_Date_Tick_Label_Formatter::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Tick_Label_Formatter::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = date_label_keys()->elements;
  c->KOF_prepare_nested_coder_for(nullptr);
  c->KOF_encode_unsigned_int_for_key_default(label_style, k[DATE_LABEL_STYLE], 0);
  c->KOF_encode_unsigned_int_for_key_default(label_format_kind, k[DATE_LABEL_FORMAT_KIND], 0);
  if (unit_formats) c->KOF_encode_object_for_key(unit_formats, k[DATE_LABEL_UNIT_FORMATS]);
  if (label_prefix) c->KOF_encode_object_for_key(label_prefix, k[DATE_LABEL_PREFIX]);
  if (label_suffix) c->KOF_encode_object_for_key(label_suffix, k[DATE_LABEL_SUFFIX]);
  if (tick_label_texts) c->KOF_encode_object_for_key(tick_label_texts, k[DATE_LABEL_TICK_TEXTS]);
}

void HK_Date_Tick_Label_Formatter::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Tick_Label_Formatter::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = date_label_keys()->elements;
  uint32_t s = 0;
  // Passes this formatter to the nested coder before the lists and strings are read.
  c->KOF_prepare_nested_coder_for(this);
  label_style = c->KOF_decode_unsigned_int_for_key_status(label_style, k[DATE_LABEL_STYLE], &s);
  label_format_kind = c->KOF_decode_unsigned_int_for_key_status(label_format_kind, k[DATE_LABEL_FORMAT_KIND], &s);
  unit_formats = date_label_decode(c, unit_formats, k[DATE_LABEL_UNIT_FORMATS], &s);
  label_prefix = date_label_decode(c, label_prefix, k[DATE_LABEL_PREFIX], &s);
  label_suffix = date_label_decode(c, label_suffix, k[DATE_LABEL_SUFFIX], &s);
  tick_label_texts = date_label_decode(c, tick_label_texts, k[DATE_LABEL_TICK_TEXTS], &s);
  // Decoding can leave null where an object was of the wrong class, so each gap is filled with a
  // fresh default.
  if (!unit_formats) unit_formats = date_label_default_formats();
  if (!label_prefix) label_prefix = date_label_new_wide();
  if (!label_suffix) label_suffix = date_label_new_wide();
  if (!tick_label_texts) tick_label_texts = date_label_new_texts();
}

// ---- HK_Date_Axis_Autoscaler ----

namespace {

void date_scaler_system_clock(KOF_Date *now) { now->KOF_set_to_current_time(); }

// Atomic, because the clock can be exchanged while another thread reads it. It starts as the
// system clock and is shared by every date autoscaler.
std::atomic<HK_Date_Clock> date_scaler_clock{&date_scaler_system_clock};

// Positions in the table of date_scaler_keys; a new entry needs its name at the same place there.
enum Date_Scaler_Key : uint32_t {
  DATE_SCALER_USES_MINIMUM,
  DATE_SCALER_USES_MAXIMUM,
  DATE_SCALER_MINIMUM_ROUNDING,
  DATE_SCALER_MAXIMUM_ROUNDING,
  DATE_SCALER_SETS_TICKS,
  DATE_SCALER_KEEPS_GRID,
  DATE_SCALER_SETS_MINOR_TICKS,
  DATE_SCALER_RESETS_LABELS,
  DATE_SCALER_AUTOMATIC_INCREMENT,
  DATE_SCALER_UNIT,
  DATE_SCALER_INCREMENT,
  DATE_SCALER_LEAD_COUNT,
  DATE_SCALER_SPAN_COUNT,
  DATE_SCALER_MINIMUM_MARGIN,
  DATE_SCALER_MAXIMUM_MARGIN,
  DATE_SCALER_FIXED_MINIMUM,
  DATE_SCALER_FIXED_MAXIMUM,
  DATE_SCALER_KEY_COUNT,
};

// date_unit and date_increment have the same spelling as the date axis source's keys, but they are
// written by a different object.
KOF_String_List *date_scaler_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {
        "autoscale_uses_data_minimum", "autoscale_uses_data_maximum",   "autoscale_minimum_rounding",
        "autoscale_maximum_rounding",  "autoscale_sets_ticks",          "autoscale_keeps_grid",
        "autoscale_sets_minor_ticks",  "autoscale_resets_label_format", "autoscale_automatic_increment",
        "date_unit",                   "date_increment",                "autoscale_lead_count",
        "autoscale_span_count",        "autoscale_minimum_margin",      "autoscale_maximum_margin",
        "autoscale_fixed_minimum",     "autoscale_fixed_maximum"};
    table = hk_parts::make_key_table(names, DATE_SCALER_KEY_COUNT);
  });
  return table;
}

// A thousandth of the unit, in seconds.
double date_scaler_unit_margin(uint32_t unit) {
  // For example 86400 s per day gives 86.4. Months count as 30 days and years as 365; units not
  // listed get no margin.
  switch (unit) {
    case KOF_TIME_UNIT_MILLISECOND: return 1e-6;
    case KOF_TIME_UNIT_SECOND: return 0.001;
    case KOF_TIME_UNIT_MINUTE: return 0.06;
    case KOF_TIME_UNIT_HOUR: return 3.6;
    case KOF_TIME_UNIT_DAY: return 86.4;
    case KOF_TIME_UNIT_MONTH: return 2592;
    case KOF_TIME_UNIT_YEAR: return 31536;
    default: return 0;
  }
}

// The date exists just for the conversion and is released when the local reference goes out of
// scope.
double date_scaler_seconds_of(int32_t year, int32_t month, int32_t day) {
  ZQ_Ref<KOF_Date> date(date_axes_new_date(year, month, day));
  return date->get_KOF_seconds_since_1970();
}

}  // namespace

// A given clock has to write its time into the date it receives. Null brings back the system
// clock, so the stored pointer is never null.
void HK_set_date_autoscale_clock(HK_Date_Clock clock) {
  date_scaler_clock.store(clock ? clock : &date_scaler_system_clock);
}

HK_Date_Axis_Autoscaler *HK_Date_Axis_Autoscaler::init_HK_with_axis(KOT_Graphic_Master *axis) {
  // The base turns autoscaling off, so the mode must be set after this call.
  if (!HK_Axis_Autoscaler::init_HK_with_axis(axis)) return nullptr;
  date_scaler_keys();
  autoscale_mode = HK_DATE_AUTOSCALE_TO_DATA;
  uses_data_minimum = uses_data_maximum = 1;
  minimum_rounding = maximum_rounding = 1;
  sets_ticks = keeps_grid = sets_minor_ticks = resets_label_format = 1;
  automatic_increment = 1;
  date_unit = KOF_TIME_UNIT_MINUTE;
  date_increment = 1;
  lead_count = 0;
  span_count = 10;
  minimum_margin = maximum_margin = 0;
  fixed_minimum = date_scaler_seconds_of(2001, 1, 1);
  fixed_maximum = date_scaler_seconds_of(2002, 1, 1);
  force_autoscale = 0;
  margin_mode = 0;
  // These objects are made once. A second init keeps them with their present dates, unlike the
  // plain settings above, which are reset.
  if (!reference_date) reference_date = (new KOF_Date)->KOF_init_with_current_time();
  if (!start_date_text) start_date_text = (new KOF_Widestring)->KOF_init_with_capacity(256);
  if (!start_date) start_date = date_axes_new_date(2001, 1, 1);
  if (!end_date) end_date = date_axes_new_date(2002, 1, 1);
  if (!first_tick_date) first_tick_date = date_axes_new_date(2001, 1, 1);
  if (!last_tick_date) last_tick_date = date_axes_new_date(2002, 1, 1);
  return this;
}

HK_Date_Axis_Autoscaler::~HK_Date_Axis_Autoscaler() {
  ZQ_RELEASE(reference_date);
  ZQ_RELEASE(start_date_text);
  ZQ_RELEASE(start_date);
  ZQ_RELEASE(end_date);
  ZQ_RELEASE(first_tick_date);
  ZQ_RELEASE(last_tick_date);
}

// Copies the value into the date held, so the caller keeps its own. Null is ignored and the old
// reference date stays.
void HK_Date_Axis_Autoscaler::set_HK_reference_date(KOF_Date *value) {
  if (value && reference_date) reference_date->KOF_assign_date(value);
}

// Any mode without a case of its own, including an unknown one from an archive, scales to the
// data. The answer is 1 when a range was applied and 0 when nothing changed.
uint8_t HK_Date_Axis_Autoscaler::HK_perform_autoscale() {
  switch (autoscale_mode) {
    case HK_AUTOSCALE_OFF: return 0;
    case HK_DATE_AUTOSCALE_INSIDE_DATA: return HK_autoscale_dates_inside_data();
    case HK_DATE_AUTOSCALE_TO_NOW: return HK_autoscale_dates_to_now();
    case HK_DATE_AUTOSCALE_TO_REFERENCE: return HK_autoscale_dates_to_reference();
    case HK_DATE_AUTOSCALE_TO_DATA_MAXIMUM: return HK_autoscale_dates_to_data_maximum();
    default: return HK_autoscale_dates_to_data();
  }
}

void HK_Date_Axis_Autoscaler::HK_compute_date_range() {
  // Each end is taken on its own from the data or from the fixed value; the margins, in seconds,
  // apply to data ends only.
  double a = uses_data_minimum ? data_minimum - minimum_margin : fixed_minimum;
  double b = uses_data_maximum ? data_maximum + maximum_margin : fixed_maximum;
  // The choice overwrites date_unit and date_increment, so the modes that do not come through here
  // use the unit left by the last choice or set by hand.
  if (automatic_increment) {
    const HK_Date_Step step = HK_date_step_for_range(a, b);
    date_unit = step.unit;
    date_increment = step.increment;
  }
  // Depends on the unit, so it has to follow the choice above.
  const double e = date_scaler_unit_margin(date_unit);
  // Widening moves an end that lies exactly on a unit boundary just past it, so rounding outwards
  // adds one more unit. With minutes the margin is 0.06 s: a start at 12:00:00 becomes 11:59:59.94
  // and truncates to 11:59.
  if (margin_mode == 2) {
    a -= e;
    b += e;
  } else if (margin_mode == 1) {
    // Narrowing does the opposite: a start at 12:00:00.06 truncates back to 12:00, so data ending
    // on a boundary gets no extra unit.
    a += e;
    b -= e;
  }
  end_date->set_KOF_seconds_since_1970(b);
  start_date->set_KOF_seconds_since_1970(a);
}

uint8_t HK_Date_Axis_Autoscaler::HK_autoscale_dates_to_data() {
  // Has to be set before HK_compute_date_range, which reads it.
  margin_mode = 2;
  HK_compute_date_range();
  // Copied before the rounding below, so the reference is the end of the data with its margins,
  // not the end of the axis.
  reference_date->KOF_assign_date(end_date);
  // Rounding 3 leaves the axis start at the data and puts the first tick on the next unit boundary
  // inside it. Other non-zero values move the start itself out to a boundary, with the first tick
  // on it. Zero changes neither date.
  if (minimum_rounding == 3) {
    first_tick_date->KOF_assign_date(start_date);
    first_tick_date->KOF_round_up_to_unit(date_unit);
  } else if (minimum_rounding != 0) {
    start_date->KOF_truncate_to_unit(date_unit);
    first_tick_date->KOF_assign_date(start_date);
  }
  // The mirror image for the end: 3 puts the last tick on the boundary before the end, and other
  // non-zero values extend the axis to the next boundary.
  if (maximum_rounding == 3) {
    last_tick_date->KOF_assign_date(end_date);
    last_tick_date->KOF_truncate_to_unit(date_unit);
  } else if (maximum_rounding != 0) {
    end_date->KOF_round_up_to_unit(date_unit);
    last_tick_date->KOF_assign_date(end_date);
  }
  // With inner ticks on both sides a short range may hold no boundary. From 10:10 to 10:40 in
  // hours, the first tick would be 11:00 and the last 10:00; the ticks then go to the two ends of
  // the range.
  if (!first_tick_date->KOF_is_earlier_or_equal_to(last_tick_date)) {
    first_tick_date->KOF_assign_date(start_date);
    last_tick_date->KOF_assign_date(end_date);
  }
  return HK_apply_date_range();
}

// Uses the narrowed range and rounds it outwards whatever the rounding settings are, with ticks at
// both ends. Here the reference date is the rounded end, unlike in HK_autoscale_dates_to_data.
uint8_t HK_Date_Axis_Autoscaler::HK_autoscale_dates_inside_data() {
  margin_mode = 1;
  HK_compute_date_range();
  end_date->KOF_round_up_to_unit(date_unit);
  last_tick_date->KOF_assign_date(end_date);
  start_date->KOF_truncate_to_unit(date_unit);
  first_tick_date->KOF_assign_date(start_date);
  reference_date->KOF_assign_date(end_date);
  return HK_apply_date_range();
}

namespace {
// The span counted back from the end date that the caller has set.
void date_scaler_span_back(HK_Date_Axis_Autoscaler *s) {
  // The lead moves the end back first and the span is counted from there. With hours, an end at
  // 20:00, a lead of 2 and a span of 10, the axis runs from 08:00 to 18:00.
  if (s->lead_count) s->end_date->KOF_subtract_units(s->date_unit, s->lead_count);
  s->last_tick_date->KOF_assign_date(s->end_date);
  s->start_date->KOF_assign_date(s->end_date);
  s->start_date->KOF_subtract_units(s->date_unit, s->span_count);
  s->first_tick_date->KOF_assign_date(s->start_date);
}
}  // namespace

// Uses the stored unit without choosing a new one. As the time is rounded up to that unit,
// repeated calls within one unit find the same range, and HK_apply_date_range answers 0.
uint8_t HK_Date_Axis_Autoscaler::HK_autoscale_dates_to_now() {
  date_scaler_clock.load()(end_date);
  end_date->KOF_round_up_to_unit(date_unit);
  reference_date->KOF_assign_date(end_date);
  date_scaler_span_back(this);
  return HK_apply_date_range();
}

uint8_t HK_Date_Axis_Autoscaler::HK_autoscale_dates_to_reference() {
  // Works on a copy: the lead is taken from end_date and reference_date stays as set, so repeated
  // calls do not drift back in time.
  end_date->KOF_assign_date(reference_date);
  date_scaler_span_back(this);
  return HK_apply_date_range();
}

// Ends the axis at the data maximum or the fixed one, rounded up. The data minimum plays no part,
// as the start comes from span_count.
uint8_t HK_Date_Axis_Autoscaler::HK_autoscale_dates_to_data_maximum() {
  end_date->set_KOF_seconds_since_1970(uses_data_maximum ? data_maximum + maximum_margin : fixed_maximum);
  end_date->KOF_round_up_to_unit(date_unit);
  reference_date->KOF_assign_date(end_date);
  date_scaler_span_back(this);
  return HK_apply_date_range();
}

// The last step of every mode: compares the new range with the axis, then hands dates, unit and
// increment to the axis and the grid. The four date members must be set before it is called.
uint8_t HK_Date_Axis_Autoscaler::HK_apply_date_range() {
  const double low = start_date->get_KOF_seconds_since_1970();
  const double high = end_date->get_KOF_seconds_since_1970();
  auto *source = served_axis ? dynamic_cast<HK_Date_Axis_Source *>(served_axis->source_part) : nullptr;
  // The flag works once and is cleared here. Without it two equal ends stop the update, so a new
  // unit or increment over the same range needs the flag to take effect.
  if (force_autoscale)
    force_autoscale = 0;
  else if (source && low == source->axis_minimum && high == source->axis_maximum)
    return 0;
  HK_Axis_Draw *draw = HK_axis_draw_of(served_axis);
  // Sets date labels back to the automatic, absolute form, so that they follow the new unit.
  // Formatters of another class are left alone.
  if (resets_label_format && draw) {
    if (auto *formatter = dynamic_cast<HK_Date_Tick_Label_Formatter *>(draw->tick_label_formatter)) {
      formatter->label_format_kind = HK_DATE_LABEL_AUTOMATIC;
      formatter->relative_seconds = 0;
    }
  }
  // A step of 2 to 4 units gets minor ticks at the single units: every 3 days means 2 minor ticks.
  // Other yearly steps get 3, which divides the step into four, and the rest get none.
  uint32_t minor = 0;
  if (date_increment >= 2 && date_increment <= 4)
    minor = date_increment - 1;
  else if (date_unit == KOF_TIME_UNIT_YEAR)
    minor = 3;
  if (sets_minor_ticks && draw) draw->minor_tick_count = minor;
  if (source) {
    // The seconds and the dates are set together, because the equality test above reads the
    // seconds while the run and the labels use the dates.
    source->axis_minimum = low;
    source->axis_maximum = high;
    source->start_date->KOF_assign_date(start_date);
    source->end_date->KOF_assign_date(end_date);
    source->first_tick_date->KOF_assign_date(first_tick_date);
    source->last_tick_date->KOF_assign_date(last_tick_date);
    source->date_unit = date_unit;
    source->date_increment = date_increment;
    // Rebuilds the run now, as the tick count and labels are read from it.
    source->HK_compute_date_ticks();
  }
  auto *grid = keeps_grid && autoscaled_grid ? dynamic_cast<HK_Date_Grid_Source *>(autoscaled_grid->source_part)
                                             : nullptr;
  // The grid receives the same values as the axis, so its lines fall on the ticks. This happens
  // when keeps_grid is set and the grid has a date grid source.
  if (grid) {
    grid->axis_minimum = low;
    grid->axis_maximum = high;
    grid->start_date->KOF_assign_date(start_date);
    grid->end_date->KOF_assign_date(end_date);
    grid->first_grid_date->KOF_assign_date(first_tick_date);
    grid->last_grid_date->KOF_assign_date(last_tick_date);
    grid->grid_date_unit = date_unit;
    grid->grid_date_increment = date_increment;
    if (sets_minor_ticks)
      if (auto *grid_draw = dynamic_cast<HK_Grid_Draw *>(autoscaled_grid->draw_part)) grid_draw->minor_line_count = minor;
    grid->HK_compute_date_grid();
  }
  // The start date's text goes through the date-text converter: an empty
  // format (years) gives its built-in month/day/year form.
  const char *format = date_unit == KOF_TIME_UNIT_DAY || date_unit == KOF_TIME_UNIT_MONTH ? "%m/%d/%Y"
                       : date_unit == KOF_TIME_UNIT_YEAR                                   ? ""
                                                                                           : "%m/%d/%Y %H:%M:%S";
  // The converter gets the date, the target text and the format before the update call, which uses
  // all three. It is released at the end of the method.
  ZQ_Ref<KOF_Date_Text_Converter> converter((new KOF_Date_Text_Converter)->KOF_init());
  converter->set_KOF_date(start_date);
  converter->set_KOF_text(start_date_text);
  KOF_String *pattern = converter->get_KOF_format();
  // Empties the converter's existing format before appending, so the new format does not end up
  // behind the old one.
  pattern->set_KOF_length(0);
  pattern->KOF_append_characters_length(format, static_cast<uint32_t>(std::strlen(format)));
  converter->KOF_update_text_from_date();
  return 1;
}

KOF_String_List *HK_Date_Axis_Autoscaler::get_KOF_key_table() { return date_scaler_keys(); }

// The reference date, margin mode, force flag and computed dates are not archived; a decoded
// autoscaler has the values of its init for them until it runs or they are set.
void HK_Date_Axis_Autoscaler::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Axis_Autoscaler::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = date_scaler_keys()->elements;
  // The written defaults are those stored files were made with, some apart
  // from the initial values.
  c->KOF_encode_bool_for_key_default(uses_data_minimum, k[DATE_SCALER_USES_MINIMUM], 1);
  c->KOF_encode_bool_for_key_default(uses_data_maximum, k[DATE_SCALER_USES_MAXIMUM], 1);
  c->KOF_encode_unsigned_int_for_key_default(minimum_rounding, k[DATE_SCALER_MINIMUM_ROUNDING], 1);
  c->KOF_encode_unsigned_int_for_key_default(maximum_rounding, k[DATE_SCALER_MAXIMUM_ROUNDING], 1);
  c->KOF_encode_bool_for_key_default(sets_ticks, k[DATE_SCALER_SETS_TICKS], 1);
  c->KOF_encode_bool_for_key_default(keeps_grid, k[DATE_SCALER_KEEPS_GRID], 1);
  c->KOF_encode_bool_for_key_default(sets_minor_ticks, k[DATE_SCALER_SETS_MINOR_TICKS], 1);
  c->KOF_encode_bool_for_key_default(resets_label_format, k[DATE_SCALER_RESETS_LABELS], 1);
  c->KOF_encode_unsigned_int_for_key_default(automatic_increment, k[DATE_SCALER_AUTOMATIC_INCREMENT], 0);
  c->KOF_encode_unsigned_int_for_key_default(date_unit, k[DATE_SCALER_UNIT], 5);
  c->KOF_encode_unsigned_for_key_default(date_increment, k[DATE_SCALER_INCREMENT], 1);
  c->KOF_encode_unsigned_for_key_default(lead_count, k[DATE_SCALER_LEAD_COUNT], 0);
  c->KOF_encode_unsigned_for_key_default(span_count, k[DATE_SCALER_SPAN_COUNT], 0);
  c->KOF_encode_double_for_key_default(minimum_margin, k[DATE_SCALER_MINIMUM_MARGIN], 0);
  c->KOF_encode_double_for_key_default(maximum_margin, k[DATE_SCALER_MAXIMUM_MARGIN], 0);
  c->KOF_encode_double_for_key_default(fixed_minimum, k[DATE_SCALER_FIXED_MINIMUM], 0);
  c->KOF_encode_double_for_key_default(fixed_maximum, k[DATE_SCALER_FIXED_MAXIMUM], 0);
}

// Reads the settings alone and does not scale; the axis changes at the next HK_perform_autoscale.
void HK_Date_Axis_Autoscaler::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Axis_Autoscaler::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = date_scaler_keys()->elements;
  uint32_t s = 0;
  uses_data_minimum = c->KOF_decode_bool_for_key_status(uses_data_minimum, k[DATE_SCALER_USES_MINIMUM], &s);
  uses_data_maximum = c->KOF_decode_bool_for_key_status(uses_data_maximum, k[DATE_SCALER_USES_MAXIMUM], &s);
  minimum_rounding = c->KOF_decode_unsigned_int_for_key_status(minimum_rounding, k[DATE_SCALER_MINIMUM_ROUNDING], &s);
  maximum_rounding = c->KOF_decode_unsigned_int_for_key_status(maximum_rounding, k[DATE_SCALER_MAXIMUM_ROUNDING], &s);
  sets_ticks = c->KOF_decode_bool_for_key_status(sets_ticks, k[DATE_SCALER_SETS_TICKS], &s);
  keeps_grid = c->KOF_decode_bool_for_key_status(keeps_grid, k[DATE_SCALER_KEEPS_GRID], &s);
  sets_minor_ticks = c->KOF_decode_bool_for_key_status(sets_minor_ticks, k[DATE_SCALER_SETS_MINOR_TICKS], &s);
  resets_label_format = c->KOF_decode_bool_for_key_status(resets_label_format, k[DATE_SCALER_RESETS_LABELS], &s);
  automatic_increment =
      c->KOF_decode_unsigned_int_for_key_status(automatic_increment, k[DATE_SCALER_AUTOMATIC_INCREMENT], &s);
  date_unit = c->KOF_decode_unsigned_int_for_key_status(date_unit, k[DATE_SCALER_UNIT], &s);
  date_increment = c->KOF_decode_unsigned_for_key_status(date_increment, k[DATE_SCALER_INCREMENT], &s);
  lead_count = c->KOF_decode_unsigned_for_key_status(lead_count, k[DATE_SCALER_LEAD_COUNT], &s);
  span_count = c->KOF_decode_unsigned_for_key_status(span_count, k[DATE_SCALER_SPAN_COUNT], &s);
  minimum_margin = c->KOF_decode_double_for_key_status(minimum_margin, k[DATE_SCALER_MINIMUM_MARGIN], &s);
  maximum_margin = c->KOF_decode_double_for_key_status(maximum_margin, k[DATE_SCALER_MAXIMUM_MARGIN], &s);
  fixed_minimum = c->KOF_decode_double_for_key_status(fixed_minimum, k[DATE_SCALER_FIXED_MINIMUM], &s);
  fixed_maximum = c->KOF_decode_double_for_key_status(fixed_maximum, k[DATE_SCALER_FIXED_MAXIMUM], &s);
}

// Asking for the axis keys also builds the grid keys, so this covers the tables of the four
// classes defined below.
extern "C" void HK_date_axes_class_setup(int32_t phase) {
  if (phase == 1) {
    date_axes_keys(0);
    date_label_keys();
    date_scaler_keys();
  }
}

ZQ_DEFINE_CLASS(HK_Date_Axis_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Grid_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Tick_Label_Formatter, HK_Tick_Label_Formatter, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Axis_Autoscaler, HK_Axis_Autoscaler, {}, {})

bool HK_axis_value_range_of(ZQ_Root *axis, double *minimum, double *maximum) {
  // Tries the numeric axis source first and then the date source, whose range is in seconds since
  // 1970. On false both outputs are left untouched, so the caller must check the answer before
  // using them.
  auto *m = dynamic_cast<KOT_Graphic_Master *>(axis);
  if (HK_Axis_Source *source = HK_axis_source_of(axis)) {
    *minimum = source->get_HK_axis_minimum();
    *maximum = source->get_HK_axis_maximum();
    return true;
  }
  if (auto *dates = m ? dynamic_cast<HK_Date_Axis_Source *>(m->source_part) : nullptr) {
    *minimum = dates->get_HK_axis_minimum();
    *maximum = dates->get_HK_axis_maximum();
    return true;
  }
  return false;
}
