/*
 * Draws a line graph over dates and marks one stretch of each day in its range with a copy of a
 * graphic taken from the template. Loading a template makes the names by which the next step finds
 * the start-date label and the period graphic; reading the request settles the start, the end and
 * their kinds; rendering adds the copies after the line maker's own work. The period graphic must
 * therefore be found before rendering, and the kinds must be read before sun times replace the
 * seconds. The seconds members are shared state: a sunrise or sunset kind overwrites them day by
 * day, so they are put back to the defaults at the next reading. Ending a request drops the
 * graphics and forgets the template choice.
 */
#include "pageview/charts/dru_date_graph_maker.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "pageview/charts/dru_sun_times.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/charts/internal/dru_maker_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

// DRU_choose_template picks by position: 0 is the plain graph and 1 the graph with two y axes, so
// the order matters.
const char *const DRU_DATE_TEMPLATE_NAMES[DRU_DATE_TEMPLATE_COUNT] = {"DRUT_Date_Graph", "DRUT_2Y_Date_Graph"};

namespace {

// Shared by the makers and read-only once made; the request's texts are compared with them.
KOF_String *dru_date_sunrise_text = nullptr;
KOF_String *dru_date_sunset_text = nullptr;
std::once_flag dru_date_texts_once;

// Both the class set-up and each reading of a request call this; the once flag lets the first call
// make the texts and turns later calls into no-ops, also across threads.
void dru_date_make_texts() {
  std::call_once(dru_date_texts_once, [] {
    dru_date_sunrise_text = KOF_new_string("sunrise");
    dru_date_sunset_text = KOF_new_string("sunset");
  });
}

// The value of a period key: the kind word (same length, same bytes) sets
// `word_kind`; any other text is read as seconds (a text that is no number
// leaves the seconds as they were) with the fixed kind.
void dru_date_read_period_key(DRU_Request_Key_Reader *reader, KOF_String *key, KOF_String *word, uint32_t word_kind,
                              double *seconds, uint32_t *kind) {
  // Without a reader or a key there is no text, so the kind becomes fixed and the caller's seconds
  // stand.
  KOF_String *text = reader && key ? reader->DRU_value_for_key(key) : nullptr;
  if (text && word && KOF_view(text) == KOF_view(word)) {
    *kind = word_kind;
    return;
  }
  *kind = DRU_PERIOD_FIXED;
  // The caller must have stored a default first, since an unreadable text leaves whatever is
  // there.
  if (text) reader->DRU_read_double_for_key(seconds, key);
}

// The x axis's date autoscaler, nil on any other axis.
HK_Date_Axis_Autoscaler *dru_date_autoscaler_of(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  return draw ? dynamic_cast<HK_Date_Axis_Autoscaler *>(draw->get_HK_axis_autoscaler()) : nullptr;
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Date_Graph_Image_Maker, DRU_Line_Graph_Maker, {}, {})

void DRU_Date_Graph_Image_Maker::DRU_set_up_class() {
  dru_date_make_texts();
  DRU_set_up_sun_times(1);
}

// The start-date label is not released here because the maker holds no reference to it.
DRU_Date_Graph_Image_Maker::~DRU_Date_Graph_Image_Maker() {
  ZQ_RELEASE(period_graphic);
  ZQ_RELEASE(start_date_label_name);
  ZQ_RELEASE(period_graphic_name);
}

// DRU_compute_sun_times casts the default attributes back to this type to learn the place; with
// attributes of another type it works without one.
DRU_Maker_Attributes *DRU_Date_Graph_Image_Maker::DRU_make_default_attributes() {
  return static_cast<DRU_Maker_Attributes *>((new DRU_Sun_Times)->KOF_init());
}

DRU_Date_Graph_Image_Maker *DRU_Date_Graph_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Line_Graph_Maker::init_DRU_with_request(owner);
  DRU_set_up_class();
  set_template_names("DRUT_date_color_table", "DRUT_Date_Graph", "DRUT_Date_Graph_attributes");
  period_unit = KOF_TIME_UNIT_DAY;
  start_period_seconds = DRU_DEFAULT_START_PERIOD_SECONDS;
  end_period_seconds = DRU_DEFAULT_END_PERIOD_SECONDS;
  start_period_kind = DRU_PERIOD_FIXED;
  end_period_kind = DRU_PERIOD_FIXED;
  // Without a reader both keys stay null, and reading a request then yields the default hours. The
  // number beside each key name is its length in characters.
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    end_period_seconds_key = reader->DRU_key_named(KOF_C_String{"end_period_seconds", 18});
    start_period_seconds_key = reader->DRU_key_named(KOF_C_String{"start_period_seconds", 20});
    reader->DRU_finish_keys();
  }
  ZQ_RELEASE(start_date_label_name);
  ZQ_RELEASE(period_graphic_name);
  return this;
}

// The names are dropped before the view is checked, so a load that gives no view leaves none
// behind and the later lookups have nothing to search for.
void DRU_Date_Graph_Image_Maker::DRU_load_template_named(KOF_String *name) {
  DRU_Line_Graph_Maker::DRU_load_template_named(name);
  ZQ_RELEASE(start_date_label_name);
  ZQ_RELEASE(period_graphic_name);
  if (!view) return;
  start_date_label_name = DRU_new_wide("DRU_start_date_label");
  period_graphic_name = DRU_new_wide("DRU_period_graphic");
}

void DRU_Date_Graph_Image_Maker::DRU_find_template_graphics() {
  DRU_Line_Graph_Maker::DRU_find_template_graphics();
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  if (!shown) return;
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  // The label is looked up from the root layer, while the period graphic is looked up in the data
  // foreground layer, where its copies will also go.
  start_date_label = DRU_graphic_named_in(root, start_date_label_name);
  KOT_Graphic_Master *foreground = shown->get_HK_data_foreground_layer();
  // A graphic kept from an earlier template is let go even when this template has none, so no old
  // copy source survives a change of template.
  ZQ_RELEASE(period_graphic);
  if (KOT_Graphic_Master *found = DRU_graphic_named_in(foreground, period_graphic_name)) {
    HK_Graphic_List *list = HK_graphic_list_of(foreground);
    // The list holds its graphics without counting them: taken out, its
    // reference is the maker's.
    if (list && list->HK_remove_graphic(found)) {
      period_graphic = found;
      // Unnamed, its copies go with the next fill's series graphics.
      if (found->get_KOT_name_part()) found->get_KOT_name_part()->KOT_remove_widget_name();
      // The layer's part lists still reflect the graphic just removed, so they are rebuilt from
      // the shortened list.
      ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
      index->HK_rebuild_part_lists();
    }
  }
  KOT_Graphic_Master *axis = label_axis();
  if (HK_Axis_Draw *draw = HK_axis_draw_of(axis))
    if (HK_Axis_Autoscaler *autoscaler = draw->get_HK_axis_autoscaler()) autoscaler->set_HK_autoscale_mode(2);
  if (HK_Date_Axis_Autoscaler *dates = dru_date_autoscaler_of(axis)) dates->set_HK_picks_date_unit(1);
}

// A primary template name wins outright: the method returns before touching the remembered index
// or the changed flag. Otherwise the title mode decides, and the flag is raised just when the
// index differs from the last one.
void DRU_Date_Graph_Image_Maker::DRU_choose_template() {
  if (primary_template_name && primary_template_name->length) return;
  const int32_t index = get_DRU_title_mode() == DRU_TITLE_MODE_TWO_Y ? 1 : 0;
  if (index == last_date_template_index) {
    template_changed = 0;
    return;
  }
  // The index starts at -1 and returns to it when a request ends, so the next choice always counts
  // as a change.
  last_date_template_index = index;
  const char *name = DRU_DATE_TEMPLATE_NAMES[index];
  default_template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_changed = 1;
}

// The defaults are restored before the keys are read because an absent or unreadable key keeps the
// seconds as they are; otherwise the last request's hours or its last sunrise would leak into this
// one. The kinds need no reset, as reading a key sets its kind in either case.
uint32_t DRU_Date_Graph_Image_Maker::DRU_read_request() {
  const uint32_t result = DRU_Line_Graph_Maker::DRU_read_request();
  period_unit = KOF_TIME_UNIT_DAY;
  start_period_seconds = DRU_DEFAULT_START_PERIOD_SECONDS;
  end_period_seconds = DRU_DEFAULT_END_PERIOD_SECONDS;
  dru_date_make_texts();
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  // The start is compared with "sunrise" and the end with "sunset". The word "sunset" given as a
  // start is thus treated as a number that cannot be read, and the start stays at 28800, fixed.
  dru_date_read_period_key(reader, start_period_seconds_key, dru_date_sunrise_text, DRU_PERIOD_SUNRISE,
                           &start_period_seconds, &start_period_kind);
  dru_date_read_period_key(reader, end_period_seconds_key, dru_date_sunset_text, DRU_PERIOD_SUNSET,
                           &end_period_seconds, &end_period_kind);
  return result;
}

void DRU_Date_Graph_Image_Maker::DRU_apply_axis_limits() {
  // A date axis takes no label ticks.
  const uint8_t labelled = get_DRU_has_labels();
  set_DRU_has_labels(0);
  DRU_Line_Graph_Maker::DRU_apply_axis_limits();
  set_DRU_has_labels(labelled);
  if (!start_date_label) return;
  // The text is fetched after the line maker has applied the limits, so that it belongs to the
  // range now shown. On an axis that is not a date axis the label keeps the template's text.
  HK_Date_Axis_Autoscaler *dates = dru_date_autoscaler_of(label_axis());
  KOF_Widestring *text = dates ? dates->get_HK_start_date_text() : nullptr;
  if (!text) return;
  ZQ_Ref<HK_Label_Text_Coder> coder((new HK_Label_Text_Coder)->HK_init_with_graphic(start_date_label));
  coder->HK_set_text_wide(text);
}

void DRU_Date_Graph_Image_Maker::DRU_render() {
  DRU_Line_Graph_Maker::DRU_render();
  DRU_add_period_graphics();
}

// Replaces the start, the end or both, as the kinds ask; a sunrise start with a fixed end keeps
// that end. The date serves as scratch space, so its time of day is changed on the way.
void DRU_Date_Graph_Image_Maker::DRU_compute_sun_times(KOF_Date *date) {
  if (!date) return;
  auto *place = dynamic_cast<DRU_Sun_Times *>(get_DRU_default_attributes());
  double sunrise = 0, sunset = DRU_SECONDS_PER_DAY;
  DRU_sun_times_for_julian_day(place, date->get_KOF_julian_day(), &sunrise, &sunset);
  const bool corrects = !place || place->get_DRU_observes_daylight_saving_time();
  // An event time inside daylight saving time is lowered by one.
  auto corrected = [date, corrects](double seconds) {
    if (!corrects) return seconds;
    // The time is unsigned, so a negative event time is looked up as midnight; converting it
    // directly would be undefined.
    date->set_KOF_time_of_day(KOF_Time_Value{uint64_t(seconds > 0 ? seconds : 0), 0});
    return date->KOF_is_daylight_saving_time() ? seconds - 1 : seconds;
  };
  if (start_period_kind == DRU_PERIOD_SUNRISE) start_period_seconds = corrected(sunrise);
  if (end_period_kind == DRU_PERIOD_SUNSET) end_period_seconds = corrected(sunset);
  // Back to midnight, because the caller steps this same date by a day and reads it as the next
  // midnight. Left at sunset, it would shift the following periods by those hours.
  date->set_KOF_time_of_day(KOF_Time_Value{0, 0});
}

KOT_Graphic_Master *DRU_Date_Graph_Image_Maker::value_axis() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  HK_Graph_Template *graph_template = shown ? shown->get_HK_graph_template() : nullptr;
  return graph_template ? graph_template->HK_y_axis_at(0) : nullptr;
}

// Works in two passes over the days: the first counts them and gives up on long ranges, the second
// makes the copies. The copies are collected in an array first and put into the layer together at
// the end.
void DRU_Date_Graph_Image_Maker::DRU_add_period_graphics() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Graphic_Master *foreground = shown ? shown->get_HK_data_foreground_layer() : nullptr;
  HK_Graphic_List *list = foreground ? HK_graphic_list_of(foreground) : nullptr;
  KOT_Graphic_Master *axis = label_axis();
  auto *source = axis ? dynamic_cast<HK_Date_Axis_Source *>(axis->source_part) : nullptr;
  if (!period_graphic || !list || !source || !source->get_HK_start_date()) return;
  const double minimum = source->get_HK_axis_minimum();
  const double maximum = source->get_HK_axis_maximum();

  ZQ_Ref<KOF_Date> day(static_cast<KOF_Date *>((new KOF_Date)->KOF_init()));
  // A separate date is used because it is truncated and stepped below, while the axis keeps its
  // own start date.
  day->KOF_assign_date(source->get_HK_start_date());
  day->KOF_truncate_to_unit(period_unit);
  uint32_t days = 0;
  // Counts the period starts below the maximum. For an axis from one midnight to the midnight
  // three days later and a start of 28800, 8:00 on three days lies below it and the fourth does
  // not, so the count is 3.
  for (double h = day->get_KOF_seconds_since_1970() + start_period_seconds; maximum > h;
       h = day->get_KOF_seconds_since_1970() + start_period_seconds) {
    // Checked before counting on, so 300 starts are still drawn and a 301st leaves the graph
    // without periods.
    if (days == DRU_PERIOD_DAY_LIMIT) return;
    day->KOF_add_units(period_unit, 1);
    ++days;
  }
  const bool sun = start_period_kind == DRU_PERIOD_SUNRISE || end_period_kind == DRU_PERIOD_SUNSET;
  std::printf("uses_sunrise_sunset: %d\n", sun ? 1 : 0);

  ZQ_Ref<KOT_Encoding_Options> options((new KOT_Encoding_Options)->KOF_init());
  // The period graphic is encoded once, and each day's copy is decoded from that one encoding.
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder(
      options->KOT_new_coder_holding_object_document_owner(period_graphic, nullptr, foreground));
  ZQ_Class *kind = period_graphic->get_KOF_class();
  if (!coder.get()) return;
  double y0 = 0, y1 = 0;
  HK_axis_value_range_of(value_axis(), &y0, &y1);

  day->KOF_assign_date(source->get_HK_start_date());
  day->KOF_truncate_to_unit(period_unit);
  double midnight = day->get_KOF_seconds_since_1970();
  if (sun) DRU_compute_sun_times(day.get());
  // Skips a first day whose period is already over. With an axis that starts at 18:00 and an end
  // of 61200, the minimum lies 64800 after midnight, so the periods begin with the next day, whose
  // sun times are then needed.
  if (minimum >= midnight + end_period_seconds) {
    day->KOF_add_units(period_unit, 1);
    midnight = day->get_KOF_seconds_since_1970();
    if (sun) DRU_compute_sun_times(day.get());
  }
  ZQ_Ref<KOF_Object_Array> made((new KOF_Object_Array)->KOF_init_with_capacity(days + 1));
  auto *layer_draw = dynamic_cast<HK_Graphic_Draw *>(foreground->draw_part);
  // One more day than counted at most: the first period may start a day late.
  for (uint32_t step = 0; step <= days + 1 && midnight + start_period_seconds < maximum; ++step) {
    const double start = midnight + start_period_seconds;
    const double end = midnight + end_period_seconds;
    // A period that ends at or before its start gets no copy, but the day is still stepped so that
    // the loop goes on.
    if (end > start) {
      // Decoding moves the cursor, so it goes back to the beginning for each copy.
      coder->set_KOT_read_cursor(0);
      ZQ_Root *decoded = ZQ_Root::KOT_decoded_instance_with(kind, coder.get());
      KOT_Graphic_Master *copy = HK_graphic_master_of(decoded);
      // An object that yields no graphic would otherwise keep the reference that decoding gave it.
      if (!copy && decoded) decoded->KOF_release();
      if (copy) {
        // The copy shares the layer's mapping, because its frame is given in axis units: seconds
        // since 1970 across and the first y axis's range upwards.
        if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(copy->draw_part); draw && layer_draw)
          draw->coordinate_mapping = layer_draw->coordinate_mapping;
        if (copy->source_part) {
          copy->source_part->HK_set_frame(KOT_Rectangle{{start, y0}, {end, y1}});
          copy->source_part->HK_update_geometry();
        }
        if (copy->draw_part) copy->draw_part->HK_pull_source_data();
        KOF_object_array_append(made.get(), copy);
        copy->KOF_release();  // the array holds it now
      }
    }
    day->KOF_add_units(period_unit, 1);
    midnight = day->get_KOF_seconds_since_1970();
    if (sun) DRU_compute_sun_times(day.get());
  }
  if (!made->length) return;
  // Behind the data: the first period first in the list. The list takes a
  // reference of its own to each.
  for (uint32_t i = made->length; i-- > 0;) {
    ZQ_Root *graphic = made->elements[i];
    graphic->KOF_retain();
    list->HK_insert_graphic_at_start(graphic);
  }
  // The part lists are rebuilt before the bounds are recomputed, so that the bounds take in the
  // new copies.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  index->HK_rebuild_part_lists();
  index->HK_recompute_all_bounds();
}

// The view's label is forgotten and the period graphic released before the line maker ends the
// request.
void DRU_Date_Graph_Image_Maker::DRU_end_request() {
  ZQ_RELEASE(period_graphic);
  start_date_label = nullptr;
  last_date_template_index = -1;
  DRU_Line_Graph_Maker::DRU_end_request();
}

void DRU_Date_Graph_Image_Maker::set_DRU_period_graphic(KOT_Graphic_Master *graphic) {
  // Retained before the old one is released, so that setting the same graphic again cannot destroy
  // it in between.
  if (graphic) graphic->KOF_retain();
  ZQ_RELEASE(period_graphic);
  period_graphic = graphic;
}
