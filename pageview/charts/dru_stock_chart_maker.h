#pragma once

// The stock chart maker: the layout of a stock chart over a date axis (a
// closing-value line, the band between the day's low and high, a volume
// line, the ticker symbol as title) for the request's date range, drawn
// from values that rise by a fixed step a day. Its replies expire on a
// fixed daily schedule.

#include "pageview/charts/dru_graph_image_maker.h"

class KOF_Date;
class KOF_String;
class KOF_Widestring;
class KOG_Point_Array;
class KOT_Graphic_Master;

// Days a request may span unless the setting names another bound.
constexpr uint32_t DRU_STOCK_CHART_DEFAULT_MAXIMUM_DAYS = 36600;
constexpr const char *DRU_STOCK_CHART_MAXIMUM_DAYS_KEY = "DRU_stock_chart_maximum_days";
// Above this many days the chart is long: lines without point tags.
constexpr uint32_t DRU_STOCK_CHART_SHORT_DAYS = 94;
// Below this many days the band steps from day to day.
constexpr uint32_t DRU_STOCK_CHART_STEPPED_BAND_DAYS = 203;

// Seconds until the schedule's next expiration from the local date and
// time `now` (schedule 1: 16:00 on working days; any other: 9:00, with
// ten minutes during the working day).
uint32_t DRU_stock_chart_expiration(uint32_t schedule, KOF_Date *now);

class DRU_Stock_Chart_Image_Maker : public DRU_Data_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Stock_Chart_Image_Maker)

  uint32_t expiration_schedule = 1;
  uint32_t maximum_days = DRU_STOCK_CHART_DEFAULT_MAXIMUM_DAYS;
  KOG_Point_Array *close_points = nullptr;  // the four owned
  KOG_Point_Array *low_points = nullptr;
  KOG_Point_Array *high_points = nullptr;
  KOG_Point_Array *volume_points = nullptr;
  // The request's index owns the keys.
  KOF_String *end_day_of_month_key = nullptr;
  KOF_String *end_month_key = nullptr;
  KOF_String *end_year_key = nullptr;
  KOF_String *start_day_of_month_key = nullptr;
  KOF_String *start_month_key = nullptr;
  KOF_String *start_year_key = nullptr;
  KOF_String *ticker_symbol_key = nullptr;
  // Owned; nil without a template view.
  KOF_Widestring *graph_name = nullptr;
  KOF_Widestring *close_name = nullptr;
  KOF_Widestring *spread_name = nullptr;
  KOF_Widestring *volume_name = nullptr;
  KOF_Widestring *start_date_label_name = nullptr;
  // Inside the view; none retained.
  KOT_Graphic_Master *close_function = nullptr;
  KOT_Graphic_Master *spread_polygon = nullptr;
  KOT_Graphic_Master *volume_function = nullptr;
  KOT_Graphic_Master *start_date_label = nullptr;

  DRU_Stock_Chart_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_load_template_named(KOF_String *name) override;
  // The given seconds are ignored: the schedule decides.
  void set_DRU_image_expiration(uint32_t seconds) override;
  uint32_t DRU_read_request() override;
  void DRU_find_template_graphics() override;
  void DRU_fill_data() override;
  void DRU_autoscale_stock_chart();
  // The graph's frame drawn in from each side of the image that its drawn
  // box (tick labels of both y axes, slanted date labels, title) passes,
  // and autoscaled again.
  void DRU_keep_graph_inside_image() override;
  void DRU_render() override;
  void DRU_end_request() override;

  uint32_t get_DRU_expiration_schedule() const { return expiration_schedule; }
  void set_DRU_expiration_schedule(uint32_t schedule) { expiration_schedule = schedule; }
  uint32_t get_DRU_maximum_days() const { return maximum_days; }
  void set_DRU_maximum_days(uint32_t days) { maximum_days = days ? days : DRU_STOCK_CHART_DEFAULT_MAXIMUM_DAYS; }
  KOG_Point_Array *get_DRU_close_points() const { return close_points; }
  void set_DRU_close_points(KOG_Point_Array *points);
  KOG_Point_Array *get_DRU_low_points() const { return low_points; }
  void set_DRU_low_points(KOG_Point_Array *points);
  KOG_Point_Array *get_DRU_high_points() const { return high_points; }
  void set_DRU_high_points(KOG_Point_Array *points);
  KOG_Point_Array *get_DRU_volume_points() const { return volume_points; }
  void set_DRU_volume_points(KOG_Point_Array *points);
  KOT_Graphic_Master *get_DRU_close_function() const { return close_function; }
  void set_DRU_close_function(KOT_Graphic_Master *graphic) { close_function = graphic; }
  KOT_Graphic_Master *get_DRU_spread_polygon() const { return spread_polygon; }
  void set_DRU_spread_polygon(KOT_Graphic_Master *graphic) { spread_polygon = graphic; }
  KOT_Graphic_Master *get_DRU_volume_function() const { return volume_function; }
  void set_DRU_volume_function(KOT_Graphic_Master *graphic) { volume_function = graphic; }
  KOT_Graphic_Master *get_DRU_start_date_label() const { return start_date_label; }
  void set_DRU_start_date_label(KOT_Graphic_Master *label) { start_date_label = label; }

 protected:
  ~DRU_Stock_Chart_Image_Maker() override;
};
