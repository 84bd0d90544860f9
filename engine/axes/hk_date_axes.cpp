#include "engine/axes/hk_date_axes.h"

#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"

#include <cmath>
#include <mutex>

namespace {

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
  if (!first || !last || !dates || !positions) return;
  ZQ_Ref<KOF_Date> work((new KOF_Date)->KOF_init_with_date_of(first));
  uint32_t count = 0;
  while (work->KOF_is_earlier_or_equal_to(last)) {
    if (count < dates->length) {
      static_cast<KOF_Date *>(dates->elements[count])->KOF_assign_date(work.get());
    } else {
      ZQ_Ref<KOF_Date> copy((new KOF_Date)->KOF_init_with_date_of(work.get()));
      KOF_object_array_append(dates, copy.get());
    }
    ++count;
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
  dates->KOF_resize_to_length(count);
  positions->KOF_resize_to_length(count);
  if (positions->length != count) return;
  for (uint32_t i = 0; i < count; ++i)
    positions->elements[i] =
        start && end ? static_cast<KOF_Date *>(dates->elements[i])->KOF_fraction_between_and(start, end) : 0;
}

enum Date_Axes_Key : uint32_t {
  DATE_AXES_START,
  DATE_AXES_END,
  DATE_AXES_FIRST,
  DATE_AXES_LAST,
  DATE_AXES_UNIT,
  DATE_AXES_INCREMENT,
  DATE_AXES_KEY_COUNT,
};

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

struct Date_Axes_Fields {
  KOF_Date *dates[4];
  uint32_t *unit;
  uint32_t *increment;
};

void date_axes_encode(KOF_Keyed_Coder *coder, int grid, const Date_Axes_Fields &f) {
  KOF_String **k = date_axes_keys(grid)->elements;
  for (int i = 0; i < 4; ++i)
    if (f.dates[i]) coder->KOF_encode_object_for_key(f.dates[i], k[i]);
  coder->KOF_encode_unsigned_int_for_key_default(*f.unit, k[DATE_AXES_UNIT], 13);
  coder->KOF_encode_unsigned_for_key_default(*f.increment, k[DATE_AXES_INCREMENT], 1);
}

// Dates are read into the ones held; an absent key keeps the current value.
void date_axes_decode(KOF_Keyed_Coder *coder, int grid, const Date_Axes_Fields &f) {
  KOF_String **k = date_axes_keys(grid)->elements;
  uint32_t status = 0;
  for (int i = 0; i < 4; ++i)
    if (f.dates[i]) coder->KOF_decode_object_for_key_status(f.dates[i], k[i], &status);
  *f.unit = coder->KOF_decode_unsigned_int_for_key_status(*f.unit, k[DATE_AXES_UNIT], &status);
  *f.increment = coder->KOF_decode_unsigned_for_key_status(*f.increment, k[DATE_AXES_INCREMENT], &status);
}

}  // namespace

// ---- HK_Date_Axis_Source ----

HK_Date_Axis_Source *HK_Date_Axis_Source::KOT_init_with_master(ZQ_Root *master) {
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

HK_Date_Axis_Source::~HK_Date_Axis_Source() {
  for (ZQ_Root *owned : {static_cast<ZQ_Root *>(start_date), static_cast<ZQ_Root *>(end_date),
                         static_cast<ZQ_Root *>(first_tick_date), static_cast<ZQ_Root *>(last_tick_date),
                         static_cast<ZQ_Root *>(tick_dates), static_cast<ZQ_Root *>(tick_positions)})
    if (owned) owned->KOF_release();
}

void HK_Date_Axis_Source::HK_update_geometry() {
  HK_Graphic_Source::HK_update_geometry();
  if (start_date) axis_minimum = start_date->get_KOF_seconds_since_1970();
  if (end_date) axis_maximum = end_date->get_KOF_seconds_since_1970();
  HK_compute_date_ticks();
}

void HK_Date_Axis_Source::HK_compute_date_ticks() {
  date_axes_compute_run(first_tick_date, last_tick_date, date_unit, date_increment, start_date, end_date,
                        tick_dates, tick_positions, Date_Axes_Run_Words{"ticks", "tick"});
}

uint32_t HK_Date_Axis_Source::get_HK_tick_count() const { return tick_dates ? tick_dates->length : 0; }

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

void HK_Date_Grid_Source::HK_update_geometry() {
  HK_Graphic_Source::HK_update_geometry();
  if (start_date) axis_minimum = start_date->get_KOF_seconds_since_1970();
  if (end_date) axis_maximum = end_date->get_KOF_seconds_since_1970();
  HK_compute_date_grid();
}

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
  if (!(f > g) || !std::isfinite(f - g)) return 1;
  const double c = (f - g) * 1e-10;
  double d = std::pow(10.0, std::floor(std::log10((f - c) - (g + c))));
  const double g0 = std::floor((g + c) / d) * d;
  const auto n = static_cast<int64_t>(std::ceil((f - c - g0) / d));
  if (n < 3)
    d /= 5;
  else if (n <= 4)
    d /= 2;
  if (d < 1) return 1;
  return d >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(std::floor(d));
}

HK_Date_Step HK_date_step_for_range(double a, double b) {
  const double s = b - a;
  // Spans in calendar units: ceil(s / unit seconds) / 20 + 1, whole numbers.
  auto coarse = [s](double unit_seconds) -> uint32_t {
    if (!(s > 0)) return 1;
    const double units = std::ceil(s / unit_seconds);
    if (units >= 4294967295.0) return 4294967295u / 20 + 1;
    return static_cast<uint32_t>(units) / 20 + 1;
  };
  if (s < 3) return {KOF_TIME_UNIT_MILLISECOND, HK_nice_date_increment(a * 1000, b * 1000)};
  if (s < 180) return {KOF_TIME_UNIT_SECOND, HK_nice_date_increment(a, b)};
  if (s < 18000) return {KOF_TIME_UNIT_MINUTE, HK_nice_date_increment(a / 60, b / 60)};
  if (s < 259200) return {KOF_TIME_UNIT_HOUR, coarse(3600)};
  if (s < 7776000) return {KOF_TIME_UNIT_DAY, coarse(86400)};
  if (s < 63072000) return {KOF_TIME_UNIT_MONTH, coarse(2592000)};
  return {KOF_TIME_UNIT_YEAR, coarse(31536000)};
}

extern "C" void HK_date_axes_class_setup(int32_t phase) {
  if (phase == 1) {
    date_axes_keys(0);
  }
}

ZQ_DEFINE_CLASS(HK_Date_Axis_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Grid_Source, HK_Graphic_Source, {}, {})
