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
  KOF_Object_Array *get_HK_grid_dates() const { return grid_dates; }
  void set_HK_grid_dates(KOF_Object_Array *value) { grid_dates = value; }
  KOF_Double_Array *get_HK_grid_positions() const { return grid_positions; }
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

  // Sets the text of `label`, the label of tick `index` at `date`, by the
  // label format kind.
  void HK_set_date_label_text_for_tick_date(KOT_Graphic_Master *label, uint32_t index, KOF_Date *date);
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

extern "C" void HK_date_axes_class_setup(int32_t phase);
