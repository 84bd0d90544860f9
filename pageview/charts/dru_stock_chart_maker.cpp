/*
 * Draws a stock chart for a requested date range from generated values, kept as one point a day in
 * four parallel arrays, into graphics found by name in a template. Reading the request sizes and
 * fills the arrays; rendering then loads the template if there is no view yet, hands the arrays to
 * the graphics, autoscales and fits the graph into the image. The number of close points decides
 * between the short and the long look. The graphics are borrowed from the view and dropped when
 * the request ends, while the arrays stay with the maker and are only emptied.
 */
#include "pageview/charts/dru_stock_chart_maker.h"

#include "arrays/families/kog_point_array.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/text/kof_date.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/core/dru_server_view_host.h"
#include "pageview/charts/internal/dru_maker_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double DRU_STOCK_SECONDS_PER_DAY = 86400;
// Stroke modes of the chart's graphics: none, or a line whose width is in
// view points.
constexpr uint32_t DRU_STOCK_NO_LINE = 0;
constexpr uint32_t DRU_STOCK_LINE = 2;
// Years outside this range are taken as its nearest end, months and days
// as far as the calendar arithmetic stays within its integers.
constexpr int32_t DRU_STOCK_FIRST_YEAR = 1;
constexpr int32_t DRU_STOCK_LAST_YEAR = 9999;
constexpr int32_t DRU_STOCK_COMPONENT_LIMIT = 100000;

// Null comes back for a null graphic and for one whose draw part is of another kind, so callers
// test the result before setting the stroke.
HK_Graphic_Attributes *dru_stock_attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

// KOF_init returns a base type, hence the cast. The caller takes over the reference.
KOG_Point_Array *dru_stock_new_points() { return static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()); }

// The points of a function graphic, its stroke and its tags; then its
// geometry and drawing follow.
void dru_stock_fill_function(KOT_Graphic_Master *graphic, KOG_Point_Array *points, bool long_chart) {
  // Each part is reached by its own checked cast, so a graphic that lacks one part skips that step
  // and still gets the others.
  if (auto *source = graphic ? dynamic_cast<HK_Polygon_Source *>(graphic->source_part) : nullptr)
    if (source->get_HK_points()) source->get_HK_points()->KOG_assign_point_array(points);
  if (HK_Graphic_Attributes *attributes = dru_stock_attributes_of(graphic))
    attributes->stroke_mode = long_chart ? DRU_STOCK_LINE : DRU_STOCK_NO_LINE;
  // Tags are the reverse of the stroke: 94 days give tags without a line, 95 days a line without
  // tags.
  if (auto *draw = graphic ? dynamic_cast<HK_Function_Draw *>(graphic->draw_part) : nullptr)
    if (HK_Point_List_Tag *tag = draw->get_HK_point_tag()) tag->set_HK_draws_tags(long_chart ? 0 : 1);
  // The source updates from the new points before the draw part pulls from it; the other way round
  // the drawing would take up the previous geometry.
  if (graphic && graphic->source_part) graphic->source_part->HK_update_geometry();
  if (graphic && graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

// Expects low <= high. As a year, 0 becomes 1 and 12000 becomes 9999.
int32_t dru_stock_clamped(int32_t value, int32_t low, int32_t high) { return std::min(std::max(value, low), high); }

}  // namespace

// Each branch states its target hour as seconds from today's midnight and subtracts s, the seconds
// already gone. A null date gives 0.
uint32_t DRU_stock_chart_expiration(uint32_t schedule, KOF_Date *now) {
  if (!now) return 0;
  const int64_t s = int64_t(now->get_KOF_time_of_day().second % 86400);
  const int64_t hour = s / 3600;
  // w numbers the weekday from 0 to 6; the constants below take 0 to 4 as working days and pass
  // over 5 and 6.
  const int64_t w = (int64_t(now->get_KOF_julian_day()) + 1) % 7;
  int64_t seconds = 0;
  if (schedule == 1) {
    // 57600 is 16:00, and 662400 is 7 * 86400 + 57600, that is 16:00 on the next day with w 0
    // counted from the last one. At 10:00 with w = 5 this gives 662400 - 432000 - 36000 = 194400
    // seconds, or 54 hours, which ends at 16:00 two days later.
    if (hour <= 15) seconds = w <= 4 ? 57600 - s : 662400 - 86400 * w - s;
    else seconds = w == 5 ? 230400 - s : 144000 - s;
  } else if (hour <= 8) {
    // The same scheme for 9:00, with 637200 = 7 * 86400 + 32400. At 8:00 with w = 6: 637200 -
    // 518400 - 28800 = 90000 seconds, 25 hours.
    seconds = w <= 4 ? 32400 - s : 637200 - 86400 * w - s;
  } else if (hour <= 15 && w <= 4) {
    seconds = 600;
  } else {
    // 118800 is 9:00 tomorrow and 205200 is 9:00 two days on, which from w 5 passes over w 6. At
    // 17:00 with w = 2: 118800 - 61200 = 57600 seconds, 16 hours.
    seconds = w == 5 ? 205200 - s : 118800 - s;
  }
  // Held at zero before the conversion, because a negative count would become a huge unsigned
  // lifetime.
  return uint32_t(std::max<int64_t>(seconds, 0));
}

ZQ_DEFINE_CLASS(DRU_Stock_Chart_Image_Maker, DRU_Data_Graph_Image_Maker, {}, {})

DRU_Stock_Chart_Image_Maker::~DRU_Stock_Chart_Image_Maker() {
  // Only owned objects are released. The graphics belong to the view and the keys to the request's
  // index, so this class holds no reference to give up for them.
  for (KOG_Point_Array **slot : {&close_points, &low_points, &high_points, &volume_points}) ZQ_RELEASE(*slot);
  for (KOF_Widestring **slot : {&graph_name, &close_name, &spread_name, &volume_name, &start_date_label_name})
    ZQ_RELEASE(*slot);
}

DRU_Stock_Chart_Image_Maker *DRU_Stock_Chart_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Data_Graph_Image_Maker::init_DRU_with_request(owner);
  // The base initialiser may already have filled these inherited slots, so the old string is
  // released before the new one replaces it.
  auto set = [](KOF_String *&slot, const char *text) {
    ZQ_RELEASE(slot);
    slot = KOF_new_string(text);
  };
  set(default_template_name, "DRUT_Stock_Chart");
  set(attributes_file_name, "DRUT_Stock_Chart_attributes");
  expiration_schedule = 1;
  maximum_days = DRU_STOCK_CHART_DEFAULT_MAXIMUM_DAYS;
  // The setting counts only when positive; 0 or a negative number leaves the default in place, so
  // the limit can neither be zero nor wrap to a huge unsigned value.
  if (KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults()) {
    ZQ_Ref<KOF_String> key(KOF_new_string(DRU_STOCK_CHART_MAXIMUM_DAYS_KEY));
    const int32_t days = defaults->KOF_integer_for_key(key.get());
    if (days > 0) maximum_days = uint32_t(days);
  }
  // DRU_read_request fills these arrays without testing for null, so they have to exist before a
  // request is read.
  for (KOG_Point_Array **slot : {&close_points, &low_points, &high_points, &volume_points})
    if (!*slot) *slot = dru_stock_new_points();
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    // The number beside each name is its length without the terminator and must change with the
    // text. All names are asked for before DRU_finish_keys is called.
    end_day_of_month_key = reader->DRU_key_named(KOF_C_String{"end_day_of_month", 16});
    end_month_key = reader->DRU_key_named(KOF_C_String{"end_month", 9});
    end_year_key = reader->DRU_key_named(KOF_C_String{"end_year", 8});
    start_day_of_month_key = reader->DRU_key_named(KOF_C_String{"start_day_of_month", 18});
    start_month_key = reader->DRU_key_named(KOF_C_String{"start_month", 11});
    start_year_key = reader->DRU_key_named(KOF_C_String{"start_year", 10});
    ticker_symbol_key = reader->DRU_key_named(KOF_C_String{"ticker_symbol", 13});
    reader->DRU_finish_keys();
  }
  return this;
}

void DRU_Stock_Chart_Image_Maker::DRU_load_template_named(KOF_String *name) {
  // The base load goes first, because the names below are made only if it leaves a view.
  DRU_Data_Graph_Image_Maker::DRU_load_template_named(name);
  for (KOF_Widestring **slot : {&graph_name, &close_name, &spread_name, &volume_name, &start_date_label_name})
    ZQ_RELEASE(*slot);
  if (!view) return;
  // These must agree with the names of the graphics in the template, since
  // DRU_find_template_graphics finds them by name alone.
  graph_name = DRU_new_wide("DRU_graph");
  close_name = DRU_new_wide("DRU_close");
  spread_name = DRU_new_wide("DRU_spread");
  volume_name = DRU_new_wide("DRU_volume");
  start_date_label_name = DRU_new_wide("DRU_start_date_label");
}

void DRU_Stock_Chart_Image_Maker::set_DRU_image_expiration(uint32_t) {
  // The time is taken afresh at each call, so the lifetime shrinks as the target hour nears:
  // schedule 1 at 15:00 on a working day gives 57600 - 54000 = 3600 seconds.
  ZQ_Ref<KOF_Date> now(static_cast<KOF_Date *>((new KOF_Date)->KOF_init_with_current_time()));
  set_DRU_reply_expiration(DRU_stock_chart_expiration(expiration_schedule, now.get()));
}

uint32_t DRU_Stock_Chart_Image_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  // These starting values span 1 January 2001 to 1 January 2002, 366 days with both ends counted.
  // A part that the reader does not write keeps its value from here.
  int32_t start_year = 2001, start_month = 1, start_day = 1;
  int32_t end_year = 2002, end_month = 1, end_day = 1;
  if (reader) {
    reader->DRU_read_int_for_key(&start_year, start_year_key);
    reader->DRU_read_int_for_key(&start_month, start_month_key);
    reader->DRU_read_int_for_key(&start_day, start_day_of_month_key);
    reader->DRU_read_int_for_key(&end_year, end_year_key);
    reader->DRU_read_int_for_key(&end_month, end_month_key);
    reader->DRU_read_int_for_key(&end_day, end_day_of_month_key);
  }
  auto seconds_of = [](int32_t year, int32_t month, int32_t day) {
    const KOF_Gregorian_Date date = {dru_stock_clamped(year, DRU_STOCK_FIRST_YEAR, DRU_STOCK_LAST_YEAR),
                                     dru_stock_clamped(month, -DRU_STOCK_COMPONENT_LIMIT, DRU_STOCK_COMPONENT_LIMIT),
                                     dru_stock_clamped(day, -DRU_STOCK_COMPONENT_LIMIT, DRU_STOCK_COMPONENT_LIMIT)};
    ZQ_Ref<KOF_Date> made(static_cast<KOF_Date *>((new KOF_Date)->KOF_init_with_date_time(date, KOF_Time_Value{0, 0})));
    made->KOF_set_date_time(date, KOF_Time_Value{0, 0});
    return made->get_KOF_seconds_since_1970();
  };
  const double start = seconds_of(start_year, start_month, start_day);
  const double end = seconds_of(end_year, end_month, end_day);
  // The dates may come in either order; the earlier one becomes the first day.
  const double first = std::min(start, end);
  // Both end days count, hence the + 1: 1 to 3 January is 172800 / 86400 + 1 = 3 days, and two
  // equal dates give 1.
  const double span_days = std::floor((std::max(start, end) - first) / DRU_STOCK_SECONDS_PER_DAY) + 1;
  uint32_t days = uint32_t(std::min(span_days, double(maximum_days)));
  // A range that is too long is cut, not refused: the first maximum_days days are drawn and the
  // note goes to the console and the error report.
  if (span_days > double(maximum_days)) {
    const std::string note = "The stock chart spans " + std::to_string(int64_t(span_days)) +
                             " days; it is drawn for the first " + std::to_string(maximum_days) + ".";
    KOF_console_printf("%s\n", note.c_str());
    DRU_report_maker_error(this, note.c_str(), DRU_REPORT_ERROR);
  }
  // The loop below appends, so points of an earlier request would otherwise stay in front of the
  // new ones.
  for (KOG_Point_Array *points : {close_points, low_points, high_points, volume_points})
    points->KOF_remove_all_elements();
  for (uint32_t i = 0; i < days; ++i) {
    // All four arrays get the same x values and the same length, which lets DRU_fill_data take the
    // day count from close_points alone. For i = 10 the values are close 7, low 2, high 10 and
    // volume 260.
    const double x = first + DRU_STOCK_SECONDS_PER_DAY * i;
    KOG_point_array_append(close_points, KOG_Point{x, 5 + 0.2 * i});
    KOG_point_array_append(low_points, KOG_Point{x, 0.2 * i});
    KOG_point_array_append(high_points, KOG_Point{x, 8 + 0.2 * i});
    KOG_point_array_append(volume_points, KOG_Point{x, 200 + 6.0 * i});
  }
  return 2;
}

void DRU_Stock_Chart_Image_Maker::DRU_find_template_graphics() {
  if (get_DRU_graph() || !view) return;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  // Cleared before the search, so that a failure below leaves null and not a graphic found
  // earlier; DRU_fill_data draws nothing while one of the three is null.
  close_function = spread_polygon = volume_function = nullptr;
  KOT_Graphic_Master *found = DRU_graphic_named_in(root, graph_name);
  if (!found) {
    DRU_report_maker_error(this, "DRU_graph is not in the template.", DRU_REPORT_SEVERE_ERROR);
    return;
  }
  // The graph is set only after both casts and the kind test succeed. Otherwise it stays null, and
  // filling and autoscaling return early.
  auto *kinds = dynamic_cast<HK_Graphic_Master *>(found);
  auto *shown = dynamic_cast<HK_Graph *>(found);
  if (!kinds || kinds->get_HK_container_kind() != 2 || !shown) {
    DRU_report_maker_error(this, "DRU_graph not a graph group type.", DRU_REPORT_SEVERE_ERROR);
    return;
  }
  set_DRU_graph(found);
  KOT_Graphic_Master *foreground = shown->get_HK_data_foreground_layer();
  DRU_share_graph_coordinates(shown, foreground);
  // The lookups are chained: the first missing graphic is reported, and those after it are not
  // searched for and stay null.
  close_function = DRU_graphic_named_in(foreground, close_name);
  if (!close_function) {
    DRU_report_maker_error(this, "DRU_close_function is not in the template.", DRU_REPORT_SEVERE_ERROR);
  } else if (!(spread_polygon = DRU_graphic_named_in(foreground, spread_name))) {
    DRU_report_maker_error(this, "DRU_spread_polygon is not in the template.", DRU_REPORT_SEVERE_ERROR);
  } else if (!(volume_function = DRU_graphic_named_in(foreground, volume_name))) {
    DRU_report_maker_error(this, "DRU_volume_function is not in the template.", DRU_REPORT_SEVERE_ERROR);
  } else {
    // The volume follows the second y axis where the graph has one.
    auto *layer_draw = foreground ? dynamic_cast<HK_Layer_Draw *>(foreground->draw_part) : nullptr;
    auto *volume_draw = dynamic_cast<HK_Graphic_Draw *>(volume_function->draw_part);
    // Index 1 needs at least two sets of coordinates; with fewer, the volume keeps the mapping it
    // had.
    if (layer_draw && volume_draw && layer_draw->subcoordinates && layer_draw->subcoordinates->length > 1)
      volume_draw->coordinate_mapping = layer_draw->HK_subcoordinate_at_index(1);
    // The search starts at the root, not at the foreground layer. A missing label is reported at
    // the lower level and the chart is still drawn.
    start_date_label = DRU_graphic_named_in(root, start_date_label_name);
    if (!start_date_label) DRU_report_maker_error(this, "The start date is not available.", DRU_REPORT_ERROR);
  }
  // This part runs even when a graphic above was missing, as title and axis depend on the graph
  // alone.
  HK_Graph_Template *graph_template = shown->get_HK_graph_template();
  if (graph_template) {
    // The title is set with or without a ticker symbol, so that the template's own title does not
    // stay.
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
    if (DRU_Request_Key_Reader *reader = get_DRU_key_reader())
      if (KOF_String *symbol = reader->DRU_value_for_key(ticker_symbol_key)) title->KOF_set_from_utf8(KOF_view(symbol));
    graph_template->set_HK_graph_title(title.get());
  }
  KOT_Graphic_Master *axis = graph_template ? graph_template->HK_x_axis_at(0) : nullptr;
  if (HK_Axis_Draw *draw = HK_axis_draw_of(axis)) {
    if (HK_Axis_Autoscaler *autoscaler = draw->get_HK_axis_autoscaler()) autoscaler->set_HK_autoscale_mode(2);
    // The cast gives null for a missing autoscaler as well as for one that does not handle dates.
    if (auto *dates = dynamic_cast<HK_Date_Axis_Autoscaler *>(draw->get_HK_axis_autoscaler()))
      dates->set_HK_picks_date_unit(1);
  }
}

void DRU_Stock_Chart_Image_Maker::DRU_fill_data() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  if (!shown || !close_function || !spread_polygon || !volume_function) return;
  const uint32_t n = close_points->count;
  const bool long_chart = n > DRU_STOCK_CHART_SHORT_DAYS;
  dru_stock_fill_function(close_function, close_points, long_chart);
  ZQ_Ref<HK_Point_Data_Text> band((new HK_Point_Data_Text)->HK_init_with_graphic(spread_polygon));
  // The band is not passed to dru_stock_fill_function because its shape comes from two arrays, so
  // its stroke is set here.
  if (HK_Graphic_Attributes *attributes = dru_stock_attributes_of(spread_polygon))
    attributes->stroke_mode = long_chart ? DRU_STOCK_LINE : DRU_STOCK_NO_LINE;
  // With 150 days the chart has lines and a stepped band, with 203 lines and a plain band.
  if (long_chart && n >= DRU_STOCK_CHART_STEPPED_BAND_DAYS)
    band->HK_set_band_from_to(high_points, low_points);
  else
    band->HK_set_step_band_from_to_fraction(high_points, low_points, 0.5);
  band->HK_bind_to_graphic(nullptr);
  dru_stock_fill_function(volume_function, volume_points, long_chart);
  if (KOT_Graphic_Master *foreground = shown->get_HK_data_foreground_layer()) {
    // Bounds are recomputed once all three graphics have their new points; any earlier, they would
    // miss the later changes.
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
    index->HK_recompute_all_bounds();
  }
}

void DRU_Stock_Chart_Image_Maker::DRU_autoscale_stock_chart() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  HK_Graph_Template *graph_template = shown ? shown->get_HK_graph_template() : nullptr;
  if (!graph_template) return;
  // Autoscaling precedes the label, whose text is read from the x axis's autoscaler and has to
  // match the scale just chosen.
  graph_template->HK_autoscale();
  if (!start_date_label) return;
  HK_Axis_Draw *draw = HK_axis_draw_of(graph_template->HK_x_axis_at(0));
  auto *dates = draw ? dynamic_cast<HK_Date_Axis_Autoscaler *>(draw->get_HK_axis_autoscaler()) : nullptr;
  if (!dates || !dates->get_HK_start_date_text()) return;
  ZQ_Ref<HK_Label_Text_Coder> coder((new HK_Label_Text_Coder)->HK_init_with_graphic(start_date_label));
  coder->HK_set_text_wide(dates->get_HK_start_date_text());
}

// A changed frame changes the scales and with them the labels that make up the drawn box, so the
// helper is given the autoscaling step to run again.
void DRU_Stock_Chart_Image_Maker::DRU_keep_graph_inside_image() {
  // The drawn box reaches a little past the ink of its labels: it may
  // touch the image's sides.
  DRU_keep_graph_inside_view(dynamic_cast<HK_Graph *>(get_DRU_graph()), view, 0,
                             [this] { DRU_autoscale_stock_chart(); });
}

void DRU_Stock_Chart_Image_Maker::DRU_render() {
  DRU_Error_Report_Page *page = get_DRU_error_page();
  // An existing view is only shown at the request's size. Without one, choosing, loading and
  // searching the template follow in this order, each using the result of the step before.
  if (view) {
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    DRU_Data_Graph_Image_Maker::DRU_choose_template();
    DRU_load_template_named(template_name);
    if (!get_DRU_graph()) DRU_find_template_graphics();
  }
  // The order matters: scales are computed from the filled data, and the fit needs the labels that
  // scaling produces.
  DRU_fill_data();
  DRU_autoscale_stock_chart();
  DRU_keep_graph_inside_image();
  // Drawn last, so that the error text lies over the finished chart.
  if (page && page->DRU_shown_text()) page->DRU_draw_on_view();
}

void DRU_Stock_Chart_Image_Maker::DRU_end_request() {
  // A setter may have stored null, hence the test.
  for (KOG_Point_Array *points : {close_points, low_points, high_points, volume_points})
    if (points) points->KOF_remove_all_elements();
  // Dropped before the base class ends the request, so that no pointer into the view outlasts what
  // the base does with it.
  close_function = spread_polygon = volume_function = start_date_label = nullptr;
  DRU_Data_Graph_Image_Maker::DRU_end_request();
}

// DRU_read_request empties and refills whichever array is set, so points given through these
// setters reach the chart only if set after the request is read.
void DRU_Stock_Chart_Image_Maker::set_DRU_close_points(KOG_Point_Array *points) { ZQ_assign_retained(close_points, points); }
void DRU_Stock_Chart_Image_Maker::set_DRU_low_points(KOG_Point_Array *points) { ZQ_assign_retained(low_points, points); }
void DRU_Stock_Chart_Image_Maker::set_DRU_high_points(KOG_Point_Array *points) { ZQ_assign_retained(high_points, points); }
void DRU_Stock_Chart_Image_Maker::set_DRU_volume_points(KOG_Point_Array *points) {
  ZQ_assign_retained(volume_points, points);
}
