#pragma once

// The date graph maker: line graphs over a date axis (x values are seconds
// since 1970) with one period of every day of the axis range marked by a
// copy of the template's period graphic: fixed hours of the day (8:00 to
// 17:00 unless the request names others), or the daylight from sunrise to
// sunset at the place of the maker's sun-times record.

#include "pageview/charts/dru_line_graph_maker.h"

class KOF_Date;
class KOF_String;
class KOF_Widestring;
class KOT_Graphic_Master;

// Period kinds: fixed seconds after local midnight, or the day's sunrise
// (start) and sunset (end).
enum DRU_Period_Kind : uint32_t {
  DRU_PERIOD_FIXED = 1,
  DRU_PERIOD_SUNRISE = 2,
  DRU_PERIOD_SUNSET = 3,
};
constexpr double DRU_DEFAULT_START_PERIOD_SECONDS = 28800;  // 8:00
constexpr double DRU_DEFAULT_END_PERIOD_SECONDS = 61200;    // 17:00
// An axis spanning more days than this after the first period start draws
// no periods at all.
constexpr uint32_t DRU_PERIOD_DAY_LIMIT = 300;

constexpr uint32_t DRU_DATE_TEMPLATE_COUNT = 2;
extern const char *const DRU_DATE_TEMPLATE_NAMES[DRU_DATE_TEMPLATE_COUNT];

class DRU_Date_Graph_Image_Maker : public DRU_Line_Graph_Maker {
  ZQ_DECLARE_CLASS(DRU_Date_Graph_Image_Maker)

  KOT_Graphic_Master *start_date_label = nullptr;  // not retained: inside the view
  KOT_Graphic_Master *period_graphic = nullptr;    // taken out of its layer; retained
  KOF_Widestring *start_date_label_name = nullptr;  // owned; nil without a view
  KOF_Widestring *period_graphic_name = nullptr;
  uint32_t period_unit = 11;  // a day
  double start_period_seconds = DRU_DEFAULT_START_PERIOD_SECONDS;
  double end_period_seconds = DRU_DEFAULT_END_PERIOD_SECONDS;
  uint32_t start_period_kind = DRU_PERIOD_FIXED;
  uint32_t end_period_kind = DRU_PERIOD_FIXED;
  KOF_String *end_period_seconds_key = nullptr;  // the request's index owns the keys
  KOF_String *start_period_seconds_key = nullptr;
  int32_t last_date_template_index = -1;

  // The line maker's set-up, the "sunrise" and "sunset" texts, then the
  // sun-times record's key table.
  static void DRU_set_up_class();
  DRU_Maker_Attributes *DRU_make_default_attributes() override;
  DRU_Date_Graph_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_load_template_named(KOF_String *name) override;
  void DRU_find_template_graphics() override;
  void DRU_choose_template() override;
  uint32_t DRU_read_request() override;
  void DRU_apply_axis_limits() override;
  void DRU_render() override;
  // Sunrise and sunset of the date's day (its time of day 0) become the
  // period's start and end where the kinds ask for them.
  void DRU_compute_sun_times(KOF_Date *date);
  // One copy of the period graphic per day of the x axis range, behind the
  // data.
  void DRU_add_period_graphics();
  void DRU_end_request() override;

  KOT_Graphic_Master *get_DRU_start_date_label() const { return start_date_label; }
  void set_DRU_start_date_label(KOT_Graphic_Master *label) { start_date_label = label; }
  KOT_Graphic_Master *get_DRU_period_graphic() const { return period_graphic; }
  void set_DRU_period_graphic(KOT_Graphic_Master *graphic);
  uint32_t get_DRU_period_unit() const { return period_unit; }
  void set_DRU_period_unit(uint32_t unit) { period_unit = unit; }
  double get_DRU_start_period_seconds() const { return start_period_seconds; }
  void set_DRU_start_period_seconds(double seconds) { start_period_seconds = seconds; }
  double get_DRU_end_period_seconds() const { return end_period_seconds; }
  void set_DRU_end_period_seconds(double seconds) { end_period_seconds = seconds; }
  uint32_t get_DRU_start_period_kind() const { return start_period_kind; }
  void set_DRU_start_period_kind(uint32_t kind) { start_period_kind = kind; }
  uint32_t get_DRU_end_period_kind() const { return end_period_kind; }
  void set_DRU_end_period_kind(uint32_t kind) { end_period_kind = kind; }

 protected:
  ~DRU_Date_Graph_Image_Maker() override;
  // The first y axis in two-axis mode, else the y axis.
  KOT_Graphic_Master *value_axis();
};
