// The date axis's range and tick dates: seconds since 1970 as the
// foundation's date gives them, ticks on calendar boundaries (whole
// minutes, hours, days, months, years) a fixed number of date units apart.
// The grid source holds the same for the date grid's lines. Also the
// choice of a date unit and increment for a span, which the date
// autoscaler makes.
#pragma once

#include "engine/axes/hk_axis_scalers.h"
#include "engine/parts/hk_graphic_parts.h"

class KOF_Date;
class KOF_Double_Array;
class KOF_Object_Array;
class KOF_String_List;
class KOF_Widestring_List;

// A tick run stops after this many dates plus one, with a report.
inline constexpr uint32_t HK_DATE_TICK_RUN_LIMIT = 300;

// The range and tick dates of a date axis.
class HK_Date_Axis_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Date_Axis_Source)

  KOF_Date *start_date = nullptr;       // owned
  KOF_Date *end_date = nullptr;         // owned
  KOF_Date *first_tick_date = nullptr;  // owned
  KOF_Date *last_tick_date = nullptr;   // owned
  uint32_t date_unit = 13;              // month
  uint32_t date_increment = 1;
  KOF_Object_Array *tick_dates = nullptr;        // owned with its dates
  KOF_Double_Array *tick_positions = nullptr;    // owned
  double axis_minimum = 0;
  double axis_maximum = 0;

  // 2001-09-01 to 2001-12-01 by one month, ticks computed.
  HK_Date_Axis_Source *KOT_init_with_master(ZQ_Root *master) override;
  // Axis minimum and maximum from the start and end dates, then the ticks.
  void HK_update_geometry() override;
  // One date per increment from the first tick date to the last (at most
  // 301, with a report beyond), and each one's place between the start (0)
  // and the end (1).
  void HK_compute_date_ticks();
  uint32_t get_HK_tick_count() const;
  // 0 past the end.
  double HK_tick_seconds_at(uint32_t index) const;

  KOF_Date *get_HK_start_date() const { return start_date; }
  void set_HK_start_date(KOF_Date *value) { start_date = value; }
  KOF_Date *get_HK_end_date() const { return end_date; }
  void set_HK_end_date(KOF_Date *value) { end_date = value; }
  KOF_Date *get_HK_first_tick_date() const { return first_tick_date; }
  void set_HK_first_tick_date(KOF_Date *value) { first_tick_date = value; }
  KOF_Date *get_HK_last_tick_date() const { return last_tick_date; }
  void set_HK_last_tick_date(KOF_Date *value) { last_tick_date = value; }
  uint32_t get_HK_date_unit() const { return date_unit; }
  void set_HK_date_unit(uint32_t value) { date_unit = value; }
  uint32_t get_HK_date_increment() const { return date_increment; }
  void set_HK_date_increment(uint32_t value) { date_increment = value; }
  KOF_Object_Array *get_HK_tick_dates() const { return tick_dates; }
  void set_HK_tick_dates(KOF_Object_Array *value) { tick_dates = value; }
  KOF_Double_Array *get_HK_tick_positions() const { return tick_positions; }
  void set_HK_tick_positions(KOF_Double_Array *value) { tick_positions = value; }
  double get_HK_axis_minimum() const { return axis_minimum; }
  void set_HK_axis_minimum(double value) { axis_minimum = value; }
  double get_HK_axis_maximum() const { return axis_maximum; }
  void set_HK_axis_maximum(double value) { axis_maximum = value; }
  // The names the date-metrics inspector uses: the range dates, the unit
  // code and the whole number of units between ticks, and the tick pass.
  KOF_Date *get_HK_minimum_date() const { return start_date; }
  KOF_Date *get_HK_maximum_date() const { return end_date; }
  uint32_t get_HK_increment_unit() const { return date_unit; }
  void set_HK_increment_unit(uint32_t value) { date_unit = value; }
  uint32_t get_HK_date_tick_increment() const { return date_increment; }
  void set_HK_date_tick_increment(uint32_t value) { date_increment = value; }
  void HK_compute_tick_dates() { HK_compute_date_ticks(); }

  // start_date, end_date, first_tick_date, last_tick_date, date_unit,
  // date_increment.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Date_Axis_Source() override;
};

// The range and line dates of a date grid.
class HK_Date_Grid_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Date_Grid_Source)

  KOF_Date *start_date = nullptr;       // owned
  KOF_Date *end_date = nullptr;         // owned
  KOF_Date *first_grid_date = nullptr;  // owned
  KOF_Date *last_grid_date = nullptr;   // owned
  uint32_t grid_date_unit = 13;
  uint32_t grid_date_increment = 1;
  KOF_Object_Array *grid_dates = nullptr;      // owned with its dates
  KOF_Double_Array *grid_positions = nullptr;  // owned
  double axis_minimum = 0;
  double axis_maximum = 0;

  HK_Date_Grid_Source *KOT_init_with_master(ZQ_Root *master) override;
  void HK_update_geometry() override;
  void HK_compute_date_grid();

  KOF_Date *get_HK_start_date() const { return start_date; }
  void set_HK_start_date(KOF_Date *value) { start_date = value; }
  KOF_Date *get_HK_end_date() const { return end_date; }
  void set_HK_end_date(KOF_Date *value) { end_date = value; }
  KOF_Date *get_HK_first_grid_date() const { return first_grid_date; }
  void set_HK_first_grid_date(KOF_Date *value) { first_grid_date = value; }
  KOF_Date *get_HK_last_grid_date() const { return last_grid_date; }
  void set_HK_last_grid_date(KOF_Date *value) { last_grid_date = value; }
  uint32_t get_HK_grid_date_unit() const { return grid_date_unit; }
  void set_HK_grid_date_unit(uint32_t value) { grid_date_unit = value; }
  uint32_t get_HK_grid_date_increment() const { return grid_date_increment; }
  void set_HK_grid_date_increment(uint32_t value) { grid_date_increment = value; }
  // The names the date-metrics inspector uses.
  KOF_Date *get_HK_minimum_date() const { return start_date; }
  KOF_Date *get_HK_maximum_date() const { return end_date; }
  void set_HK_grid_increment_unit(uint32_t value) { grid_date_unit = value; }
  void HK_compute_grid_dates() { HK_compute_date_grid(); }
  KOF_Object_Array *get_HK_grid_dates() const { return grid_dates; }
  void set_HK_grid_dates(KOF_Object_Array *value) { grid_dates = value; }
  KOF_Double_Array *get_HK_grid_positions() const { return grid_positions; }
  KOF_Double_Array *get_HK_grid_line_positions() const { return get_HK_grid_positions(); }
  void set_HK_grid_positions(KOF_Double_Array *value) { grid_positions = value; }
  double get_HK_axis_minimum() const { return axis_minimum; }
  void set_HK_axis_minimum(double value) { axis_minimum = value; }
  double get_HK_axis_maximum() const { return axis_maximum; }
  void set_HK_axis_maximum(double value) { axis_maximum = value; }

  // start_date, end_date, first_grid_date, last_grid_date, grid_date_unit,
  // grid_date_increment.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Date_Grid_Source() override;
};

// A date unit and increment for ticks over the span from `minimum` to
// `maximum` seconds: below 5 hours milliseconds, seconds or minutes by a
// nice step; above, hours, days, months or years by about a twentieth of
// the span. An empty or reversed span takes increment 1 of its unit.
struct HK_Date_Step {
  uint32_t unit;
  uint32_t increment;
};
HK_Date_Step HK_date_step_for_range(double minimum, double maximum);
// A nice increment between two values in one unit, at least 1.
uint32_t HK_nice_date_increment(double first, double last);

// How a date label gets its text.
enum HK_Date_Label_Kind : uint32_t {
  HK_DATE_LABEL_AUTOMATIC = 0,     // by the axis's unit, no prefix or suffix
  HK_DATE_LABEL_UNIT_FORMAT = 1,   // prefix, the unit's strftime format, suffix
  HK_DATE_LABEL_AFFIXES_ONLY = 2,  // prefix and suffix
  HK_DATE_LABEL_SECONDS = 3,       // prefix, seconds since 1970, suffix
  HK_DATE_LABEL_TEXT_LIST = 4,     // the tick label text of the index
};

// What a label gets from the text made for it.
enum HK_Date_Label_Outcome : uint32_t {
  HK_DATE_LABEL_UNCHANGED = 0,  // a format kind without texts
  HK_DATE_LABEL_SHOWN = 1,      // the text buffer is its text
  HK_DATE_LABEL_HIDDEN = 2,     // not drawn, its text " "
};

// The texts of a date axis's tick labels, from each tick's date and the
// unit of the served axis's date source.
class HK_Date_Tick_Label_Formatter : public HK_Tick_Label_Formatter {
  ZQ_DECLARE_CLASS(HK_Date_Tick_Label_Formatter)

  uint32_t label_style = 0;  // kept for the archive only
  uint32_t label_format_kind = HK_DATE_LABEL_AUTOMATIC;
  uint32_t relative_seconds = 0;
  double reference_seconds = 0;
  KOF_Widestring *label_prefix = nullptr;           // owned
  KOF_Widestring *label_suffix = nullptr;           // owned
  KOF_String_List *unit_formats = nullptr;          // owned, one per unit code 0..15
  KOF_Widestring_List *tick_label_texts = nullptr;  // owned

  HK_Date_Tick_Label_Formatter *init_HK_with_axis(KOT_Graphic_Master *axis) override;

  // The label of tick `index` of the served axis's date source, from that
  // tick's date; nothing past the source's dates.
  void HK_set_label_text_for_tick(KOT_Graphic_Master *label, uint32_t index) override;
  // Sets the text of `label`, the label of tick `index` at `date`, by the
  // label format kind.
  void HK_set_date_label_text_for_tick_date(KOT_Graphic_Master *label, uint32_t index, KOF_Date *date);
  // The date axis draw part's name for the same step.
  void HK_format_label_index_date(KOT_Graphic_Master *label, uint32_t index, KOF_Date *date) {
    HK_set_date_label_text_for_tick_date(label, index, date);
  }
  // Writes that text into the text buffer and answers what becomes of the
  // label (HK_Date_Label_Outcome).
  uint32_t HK_make_date_label_text_for_tick_date(uint32_t index, KOF_Date *date);
  // Appends the automatic text of the date to the text buffer: nanoseconds,
  // microseconds, seconds of the day and three digits of milliseconds,
  // hh:mm:ss (hour 0 written 24), or month/day/year, by the unit.
  void HK_append_automatic_date_text(KOF_Date *date);
  // The unit of the served axis's date source (month without one).
  uint32_t get_HK_axis_date_unit() const;

  // Copies; none empties.
  void set_HK_label_prefix(KOF_Widestring *text);
  void set_HK_label_suffix(KOF_Widestring *text);
  void set_HK_tick_label_texts(KOF_Widestring_List *texts);
  KOF_Widestring *get_HK_label_prefix() const { return label_prefix; }
  KOF_Widestring *get_HK_label_suffix() const { return label_suffix; }
  KOF_String_List *get_HK_unit_formats() const { return unit_formats; }
  KOF_Widestring_List *get_HK_tick_label_texts() const { return tick_label_texts; }
  uint32_t get_HK_label_style() const { return label_style; }
  void set_HK_label_style(uint32_t value) { label_style = value; }
  uint32_t get_HK_label_format_kind() const { return label_format_kind; }
  void set_HK_label_format_kind(uint32_t value) { label_format_kind = value; }
  uint32_t get_HK_relative_seconds() const { return relative_seconds; }
  void set_HK_relative_seconds(uint32_t value) { relative_seconds = value; }
  double get_HK_reference_seconds() const { return reference_seconds; }
  void set_HK_reference_seconds(double value) { reference_seconds = value; }

  // label_style, label_format_kind, label_unit_formats, label_prefix,
  // label_suffix, label_tick_texts.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Date_Tick_Label_Formatter() override;
};

// Date autoscale modes (0 is off; any other value widens to the data).
enum HK_Date_Autoscale_Mode : uint32_t {
  HK_DATE_AUTOSCALE_TO_DATA = 1,
  HK_DATE_AUTOSCALE_INSIDE_DATA = 2,
  HK_DATE_AUTOSCALE_TO_NOW = 3,
  HK_DATE_AUTOSCALE_TO_REFERENCE = 4,
  HK_DATE_AUTOSCALE_TO_DATA_MAXIMUM = 5,
};

// The clock the "up to now" mode reads: sets the date to the current time.
// Tests put a fixed clock in; nil puts the system clock back.
using HK_Date_Clock = void (*)(KOF_Date *now);
void HK_set_date_autoscale_clock(HK_Date_Clock clock);

// Chooses a date axis's range, unit, increment and tick dates from the
// data range or from the clock, and writes them onto the served axis's date
// source (and the autoscaled grid's, when kept in step).
class HK_Date_Axis_Autoscaler : public HK_Axis_Autoscaler {
  ZQ_DECLARE_CLASS(HK_Date_Axis_Autoscaler)

  uint8_t uses_data_minimum = 1;
  uint8_t uses_data_maximum = 1;
  uint32_t minimum_rounding = 1;  // 0 keep, 3 round the start up, others truncate it
  uint32_t maximum_rounding = 1;  // 0 keep, 3 truncate the end, others round it up
  uint8_t sets_ticks = 1;
  uint8_t keeps_grid = 1;
  uint8_t sets_minor_ticks = 1;
  uint8_t resets_label_format = 1;
  uint32_t automatic_increment = 1;
  uint32_t date_unit = 5;  // minute
  uint32_t date_increment = 1;
  uint32_t lead_count = 0;
  uint32_t span_count = 10;
  KOF_Date *reference_date = nullptr;  // owned
  double minimum_margin = 0;
  double maximum_margin = 0;
  double fixed_minimum = 0;  // 2001-01-01
  double fixed_maximum = 0;  // 2002-01-01
  KOF_Widestring *start_date_text = nullptr;  // owned
  uint8_t force_autoscale = 0;
  KOF_Date *start_date = nullptr;       // owned, working range
  KOF_Date *end_date = nullptr;         // owned
  KOF_Date *first_tick_date = nullptr;  // owned
  KOF_Date *last_tick_date = nullptr;   // owned
  uint32_t margin_mode = 0;  // 1 narrows, 2 widens by a thousandth of the unit

  HK_Date_Axis_Autoscaler *init_HK_with_axis(KOT_Graphic_Master *axis) override;
  // Mode 0 answers NO; the others run their method and answer whether a
  // new range was written.
  uint8_t HK_perform_autoscale() override;
  uint8_t HK_autoscale_dates_to_data();
  uint8_t HK_autoscale_dates_inside_data();
  uint8_t HK_autoscale_dates_to_now();
  uint8_t HK_autoscale_dates_to_reference();
  uint8_t HK_autoscale_dates_to_data_maximum();
  // The working start and end dates (and, with automatic increment, the
  // unit and increment) from the data or fixed limits and the margins.
  void HK_compute_date_range();
  // Writes the working range onto the axis (and grid); NO when it equals
  // the axis's current range and no forced autoscale is pending.
  uint8_t HK_apply_date_range();

  // uses/fixed/margins/rounding/flags, unit, increment, lead and span counts.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint8_t get_HK_uses_data_minimum() const { return uses_data_minimum; }
  void set_HK_uses_data_minimum(uint8_t value) { uses_data_minimum = value; }
  uint8_t get_HK_uses_data_maximum() const { return uses_data_maximum; }
  void set_HK_uses_data_maximum(uint8_t value) { uses_data_maximum = value; }
  uint32_t get_HK_minimum_rounding() const { return minimum_rounding; }
  void set_HK_minimum_rounding(uint32_t value) { minimum_rounding = value; }
  uint32_t get_HK_maximum_rounding() const { return maximum_rounding; }
  void set_HK_maximum_rounding(uint32_t value) { maximum_rounding = value; }
  uint8_t get_HK_sets_ticks() const { return sets_ticks; }
  void set_HK_sets_ticks(uint8_t value) { sets_ticks = value; }
  uint8_t get_HK_keeps_grid() const { return keeps_grid; }
  void set_HK_keeps_grid(uint8_t value) { keeps_grid = value; }
  uint8_t get_HK_sets_minor_ticks() const { return sets_minor_ticks; }
  void set_HK_sets_minor_ticks(uint8_t value) { sets_minor_ticks = value; }
  uint8_t get_HK_resets_label_format() const { return resets_label_format; }
  void set_HK_resets_label_format(uint8_t value) { resets_label_format = value; }
  uint32_t get_HK_automatic_increment() const { return automatic_increment; }
  void set_HK_automatic_increment(uint32_t value) { automatic_increment = value; }
  // The autoscaler picks the date unit and increment from the span (1).
  void set_HK_picks_date_unit(uint32_t value) { automatic_increment = value; }
  uint32_t get_HK_date_unit() const { return date_unit; }
  void set_HK_date_unit(uint32_t value) { date_unit = value; }
  uint32_t get_HK_date_increment() const { return date_increment; }
  void set_HK_date_increment(uint32_t value) { date_increment = value; }
  uint32_t get_HK_lead_count() const { return lead_count; }
  void set_HK_lead_count(uint32_t value) { lead_count = value; }
  uint32_t get_HK_span_count() const { return span_count; }
  void set_HK_span_count(uint32_t value) { span_count = value; }
  KOF_Date *get_HK_reference_date() const { return reference_date; }
  // Copies the date into the reference date.
  void set_HK_reference_date(KOF_Date *value);
  double get_HK_minimum_margin() const { return minimum_margin; }
  void set_HK_minimum_margin(double value) { minimum_margin = value; }
  double get_HK_maximum_margin() const { return maximum_margin; }
  void set_HK_maximum_margin(double value) { maximum_margin = value; }
  double get_HK_fixed_minimum() const { return fixed_minimum; }
  void set_HK_fixed_minimum(double value) { fixed_minimum = value; }
  double get_HK_fixed_maximum() const { return fixed_maximum; }
  void set_HK_fixed_maximum(double value) { fixed_maximum = value; }
  KOF_Widestring *get_HK_start_date_text() const { return start_date_text; }
  uint8_t get_HK_force_autoscale() const { return force_autoscale; }
  void set_HK_force_autoscale(uint8_t value) { force_autoscale = value; }

 protected:
  ~HK_Date_Axis_Autoscaler() override;
};

// The value range of an axis of any kind: the axis source's minimum and
// maximum for number axes and for date axes (seconds since 1970). NO when
// the graphic is no axis.
bool HK_axis_value_range_of(ZQ_Root *axis, double *minimum, double *maximum);

extern "C" void HK_date_axes_class_setup(int32_t phase);
