/*
 * Carries the preferences records of an acquisition into the signal and spectrum strip charts.
 * Both presenters own a channel mapper; configuring finds the preferences archive through the
 * graph and hands the mapper its records, or clears them when there is no archive, after which the
 * mapper's steps return early. An axis rebuild configures, copies the plot settings, runs the base
 * class's axis update and then applies titles, ranges and scales, in that order. A channel rebuild
 * makes the curve graphics before styling them, while a plain redraw restyles the curves already
 * there. Engine parts are reached by type tests or by operation name, so a part of an unexpected
 * kind is skipped.
 */
#include "daq/strip/zdaq_graph_presenters.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_axis_preferences.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <algorithm>
#include <type_traits>

namespace {

// ---- Reaching the graph's parts ----

bool zdaq_mapper_answers(ZQ_Root *receiver, const char *name) {
  // A null receiver counts as not answering, so the two senders below can be given an optional
  // part without a check of their own.
  return receiver && receiver->KOF_responds_to_selector(KOF_selector_from_name(name));
}

// Sends a one-number operation the engine part may or may not take.
void zdaq_mapper_send_unsigned(ZQ_Root *receiver, const char *name, uint32_t value) {
  // A part without the operation is passed over silently, so a misspelt name shows up only as a
  // setting that has no effect.
  if (!zdaq_mapper_answers(receiver, name)) return;
  // The argument list holds addresses, not values; value lives until this function returns, which
  // covers the call.
  void *args[] = {&value};
  receiver->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "vI", args, nullptr);
}

void zdaq_mapper_send_plain(ZQ_Root *receiver, const char *name) {
  if (zdaq_mapper_answers(receiver, name)) receiver->KOF_perform_selector(KOF_selector_from_name(name));
}

// A null list, an index past the end and an element of another type all give null, so callers need
// a single test for a missing graphic.
KOT_Graphic_Master *zdaq_mapper_element(KOF_Object_Array *list, uint32_t index) {
  if (!list || index >= list->length) return nullptr;
  return dynamic_cast<KOT_Graphic_Master *>(list->elements[index]);
}

// A multiple-coordinate graph may hold several x axes, but only the first is used here, matching
// the single x record the mapper reads.
KOT_Graphic_Master *zdaq_mapper_x_axis(KOT_Graphic_Master *graph) {
  if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(graph)) return single->get_HK_x_axis();
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph))
    return zdaq_mapper_element(multiple->get_HK_x_axes(), 0);
  return nullptr;
}

// A single-coordinate graph has a y axis at index 0 only; a higher index gives null instead of
// falling back to that axis.
KOT_Graphic_Master *zdaq_mapper_y_axis(KOT_Graphic_Master *graph, uint32_t index) {
  if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(graph)) return index == 0 ? single->get_HK_y_axis() : nullptr;
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph))
    return zdaq_mapper_element(multiple->get_HK_y_axes(), index);
  return nullptr;
}

// This is a count of slots, not of axes: a single-coordinate graph reports 1 even if its axis is
// null, and a slot of the list may hold something else. Callers still test each axis they fetch.
uint32_t zdaq_mapper_y_axis_slots(KOT_Graphic_Master *graph) {
  if (dynamic_cast<HK_Single_Coordinate_Graph *>(graph)) return 1;
  auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph);
  return multiple && multiple->get_HK_y_axes() ? multiple->get_HK_y_axes()->length : 0;
}

// There is one grid per direction even when a graph has several y axes, so only one of those axes
// can set its lines.
KOT_Graphic_Master *zdaq_mapper_grid(KOT_Graphic_Master *graph, bool y) {
  if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(graph))
    return y ? single->get_HK_y_grid() : single->get_HK_x_grid();
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph))
    return y ? multiple->get_HK_y_grid() : multiple->get_HK_x_grid();
  return nullptr;
}

HK_Axis_Draw *zdaq_mapper_axis_draw(KOT_Graphic_Master *axis) {
  return axis ? dynamic_cast<HK_Axis_Draw *>(axis->draw_part) : nullptr;
}

// The same bounds and type test as for graphics, applied to the preference records; null means
// that the axis keeps its present settings.
ZDAQ_DAQ_Axis_Preferences *zdaq_mapper_axis_record(KOF_Object_Array *list, uint32_t index) {
  if (!list || index >= list->length) return nullptr;
  return dynamic_cast<ZDAQ_DAQ_Axis_Preferences *>(list->elements[index]);
}

// Autoscaling on, or off with the record's explicit range and ticks (and
// the same range for the grid, when one is given).
void zdaq_mapper_apply_range(KOT_Graphic_Master *axis, KOT_Graphic_Master *grid, ZDAQ_DAQ_Axis_Preferences *record) {
  // The record must not be null. The axis, the grid and the autoscaler may each be missing, and
  // the parts that are present are still set.
  HK_Axis_Draw *draw = zdaq_mapper_axis_draw(axis);
  HK_Axis_Autoscaler *scaler = draw ? draw->get_HK_axis_autoscaler() : nullptr;
  // With autoscaling on, the record's range is deliberately not written, so the axis and grid keep
  // their values until the scaler works out new ones.
  if (record->get_ZDAQ_axis_does_autoscale()) {
    if (scaler) scaler->set_HK_autoscale_mode(ZDAQ_AXIS_AUTOSCALE_ON);
    return;
  }
  // Autoscaling is switched off before the explicit numbers go in, so that the scaler is no longer
  // in charge of the range they set.
  if (scaler) scaler->set_HK_autoscale_mode(ZDAQ_AXIS_AUTOSCALE_OFF);
  const double minimum = record->get_ZDAQ_axis_minimum(), maximum = record->get_ZDAQ_axis_maximum();
  const double increment = record->get_ZDAQ_axis_tick_increment();
  if (auto *source = axis ? dynamic_cast<HK_Axis_Source *>(axis->source_part) : nullptr) {
    source->set_HK_axis_minimum(minimum);
    source->set_HK_axis_maximum(maximum);
    // The ticks span exactly the axis range. A record of minimum 0, maximum 10 and increment 2
    // gives a first tick of 0, a last tick of 10 and a step of 2.
    source->set_HK_first_tick(minimum);
    source->set_HK_last_tick(maximum);
    source->set_HK_tick_increment(increment);
  }
  // The grid gets the same three numbers as the ticks, which keeps its lines on the tick marks.
  if (auto *lines = grid ? dynamic_cast<HK_Grid_Source *>(grid->source_part) : nullptr) {
    lines->set_HK_first_grid_line(minimum);
    lines->set_HK_last_grid_line(maximum);
    lines->set_HK_grid_line_increment(increment);
  }
}

// The numeric tick labels show value × scale + origin.
void zdaq_mapper_apply_label_scale(KOT_Graphic_Master *axis, ZDAQ_DAQ_Axis_Preferences *record) {
  // Only the label text is changed; the range and ticks stay in unscaled values. With scale 0.5
  // and origin 10, a tick at 4 is labelled 4 × 0.5 + 10 = 12.
  HK_Axis_Draw *draw = zdaq_mapper_axis_draw(axis);
  auto *formatter = draw ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter()) : nullptr;
  // An axis whose labels are not numeric, or which has no draw part, is left as it is.
  if (!formatter) return;
  formatter->label_scale = record->get_ZDAQ_axis_scale();
  formatter->label_addend = record->get_ZDAQ_axis_origin();
  // The scale and addend are stored together with the map type that selects a scaled value for the
  // labels.
  formatter->label_map_type = HK_LABEL_MAP_SCALED_VALUE;
}

// The title and colour of an axis through the graph's template: by index
// for the multiple-coordinate template, the single-axis setters otherwise.
void zdaq_mapper_apply_title(HK_Graph_Template *graph_template, bool y, uint32_t index,
                             ZDAQ_DAQ_Axis_Preferences *record) {
  // The title is passed on even when it is null, but a missing colour is not, so the template
  // keeps the colour it had. A null template fails both type tests below and nothing happens.
  KOF_Widestring *title = record->get_ZDAQ_axis_title();
  KOT_Color_Value *color = record->get_ZDAQ_axis_color();
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph_template)) {
    if (y) {
      multiple->HK_set_y_axis_title_at(title, index);
      if (color) multiple->HK_set_y_axis_title_color_at(color, index);
    } else {
      multiple->HK_set_x_axis_title_at(title, index);
      if (color) multiple->HK_set_x_axis_title_color_at(color, index);
    }
    return;
  }
  if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph_template)) {
    // The single-axis setters take no index, so a record for a second axis is dropped here;
    // otherwise it would overwrite the title of the first.
    if (index != 0) return;
    if (y) {
      single->set_HK_y_axis_title(title);
      if (color) single->set_HK_y_axis_title_color(color);
    } else {
      single->set_HK_x_axis_title(title);
      if (color) single->set_HK_x_axis_title_color(color);
    }
  }
}

// The channel a curve graphic shows (none for a graphic of another kind).
uint32_t zdaq_mapper_curve_channel(KOT_Graphic_Master *curve) {
  // The three source kinds are tested one by one for their y channel. A null curve takes the same
  // way out as an unknown kind, with HK_SLOT_NONE.
  ZQ_Root *source = curve ? curve->source_part : nullptr;
  if (auto *s = dynamic_cast<HK_Acquired_Data_Curve_Source *>(source)) return s->get_HK_y_channel();
  if (auto *s = dynamic_cast<HK_Acquired_Data_Scatter_Source *>(source)) return s->get_HK_y_channel();
  if (auto *s = dynamic_cast<HK_Spectrum_Source *>(source)) return s->get_HK_y_channel();
  return HK_SLOT_NONE;
}

// The x channel of a curve's source; whether it had one to read.
bool zdaq_mapper_curve_x_channel(KOT_Graphic_Master *curve, uint32_t **field) {
  // Gives the address of the field instead of its value, so that the caller can compare and
  // overwrite it in one go. When the result is false the field pointer is left untouched and must
  // not be used.
  ZQ_Root *source = curve ? curve->source_part : nullptr;
  if (auto *s = dynamic_cast<HK_Acquired_Data_Curve_Source *>(source)) *field = &s->x_channel;
  else if (auto *s = dynamic_cast<HK_Acquired_Data_Scatter_Source *>(source)) *field = &s->x_channel;
  else if (auto *s = dynamic_cast<HK_Spectrum_Source *>(source)) *field = &s->x_channel;
  else return false;
  return true;
}

void zdaq_mapper_set_table(KOF_Unsigned_Array *table, uint32_t index, uint32_t value) {
  // A presenter may have no table, in which case the setting is dropped.
  if (!table) return;
  // The table grows just far enough to hold the index, and the gap is filled with HK_SLOT_NONE so
  // that skipped slots read as unset. For length 2 and index 4, slots 2, 3 and 4 are appended and
  // then slot 4 gets the value.
  if (table->length <= index) {
    while (table->length <= index) KOF_unsigned_array_append(table, HK_SLOT_NONE);
  }
  table->elements[index] = value;
}

}  // namespace

// Translates the preference record's unit number into the number the date autoscaler takes. Unit 2
// and any number outside the listed cases give minutes; the x axis step handles unit 0 itself and
// does not ask for it.
uint32_t ZDAQ_time_style_for_date_unit(uint32_t date_unit) {
  switch (date_unit) {
    case 1: return 4;   // seconds
    case 3: return 6;   // hours
    case 4: return 11;  // days
    case 5: return 13;  // months
    default: return 5;  // minutes
  }
}

// ===========================================================================
// ZDAQ_DAQ_Graph_Channel_Mapper

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Graph_Channel_Mapper, ZQ_Root, {}, {})

void ZDAQ_DAQ_Graph_Channel_Mapper::ZDAQ_map_channels() {
  // With a record or table missing, the existing mapping stays whole: both tables are emptied only
  // after these checks have passed.
  if (!graph || !graph_output_preferences || !mapping_preferences) return;
  KOF_Unsigned_Array *axes = graph->get_HK_slot_y_axes(), *sources = graph->get_HK_slot_channels();
  if (!axes || !sources) return;
  KOF_Unsigned_Array *states = graph_output_preferences->get_ZDAQ_curve_states();
  KOF_Unsigned_Array *indices = graph_output_preferences->get_ZDAQ_curve_y_axis_indices();
  // The channel count is capped at the number of curve colours, so a larger count in the record
  // maps only the leading channels.
  const uint32_t channels = std::min<uint32_t>(mapping_preferences->channel_count, ZDAQ_CURVE_COLOR_COUNT);
  axes->KOF_resize_to_length(0);
  sources->KOF_resize_to_length(0);
  for (uint32_t i = 0; i < channels; ++i) {
    // A list that is missing or too short gives axis 0 and state 0, which means that a channel
    // without a stored state is switched off.
    const uint32_t axis = indices && i < indices->length ? indices->elements[i] : 0;
    const uint32_t state = states && i < states->length ? states->elements[i] : 0;
    KOF_unsigned_array_append(axes, axis);
    // A channel that is off keeps its slot, so slot numbers stay equal to channel numbers in both
    // tables. States 1, 0, 1 with axis indices 0, 1, 1 give axes 0, 1, 1 and sources 0,
    // HK_SLOT_NONE, 2.
    KOF_unsigned_array_append(sources, state ? i : HK_SLOT_NONE);
  }
}

// The graph and the output record must be set; ZDAQ_apply_axis_attributes checks both before
// calling this and the x axis step.
void ZDAQ_DAQ_Graph_Channel_Mapper::zdaq_apply_y_axes(KOT_Graphic_Master *graphic) {
  auto *built = dynamic_cast<HK_Graph *>(graphic);
  HK_Graph_Template *graph_template = built ? built->get_HK_graph_template() : nullptr;
  KOF_Object_Array *records = graph_output_preferences->get_ZDAQ_y_axes();
  // Outside the multiple layout there is one y axis, so only the first record counts and further
  // records are ignored.
  if (graph->get_HK_coordinate_layout() != HK_LAYOUT_MULTIPLE) {
    ZDAQ_DAQ_Axis_Preferences *record = zdaq_mapper_axis_record(records, 0);
    if (!record) return;
    // The title goes through the template and not through the axis, so it is set before the test
    // for an axis and reaches the template even if there is none.
    zdaq_mapper_apply_title(graph_template, true, 0, record);
    KOT_Graphic_Master *axis = zdaq_mapper_y_axis(graphic, 0);
    if (!axis) return;
    zdaq_mapper_apply_range(axis, zdaq_mapper_grid(graphic, true), record);
    zdaq_mapper_send_unsigned(axis->draw_part, "set_HK_layout_value:", ZDAQ_Y_AXIS_LAYOUT);
    zdaq_mapper_apply_label_scale(axis, record);
    return;
  }
  const uint32_t slots = zdaq_mapper_y_axis_slots(graphic);
  for (uint32_t i = 0; i < slots; ++i) {
    KOT_Graphic_Master *axis = zdaq_mapper_y_axis(graphic, i);
    ZDAQ_DAQ_Axis_Preferences *record = zdaq_mapper_axis_record(records, i);
    // A slot lacking its axis or its record is skipped, and the later slots are still handled.
    if (!axis || !record) continue;
    zdaq_mapper_apply_title(graph_template, true, i, record);
    // All y axes share one grid, so only axis 0 passes it on; otherwise each axis with a fixed
    // range would overwrite the lines of the one before.
    zdaq_mapper_apply_range(axis, i == 0 ? zdaq_mapper_grid(graphic, true) : nullptr, record);
    zdaq_mapper_apply_label_scale(axis, record);
  }
}

void ZDAQ_DAQ_Graph_Channel_Mapper::zdaq_apply_x_axis(KOT_Graphic_Master *graphic) {
  ZDAQ_DAQ_Axis_Preferences *record = zdaq_mapper_axis_record(graph_output_preferences->get_ZDAQ_x_axes(), 0);
  KOT_Graphic_Master *axis = zdaq_mapper_x_axis(graphic);
  if (!record || !axis) return;
  HK_Axis_Draw *draw = zdaq_mapper_axis_draw(axis);
  // A time axis takes its settings from the date fields of the output record. It returns before
  // the title, fixed range and label scale, which apply to the other x kinds only.
  if (graph->get_HK_x_kind() == HK_X_KIND_TIME) {
    auto *scaler = draw ? dynamic_cast<HK_Date_Axis_Autoscaler *>(draw->get_HK_axis_autoscaler()) : nullptr;
    if (scaler) {
      const uint32_t unit = graph_output_preferences->get_ZDAQ_tick_increment_date_unit();
      // Unit 0 stands for no chosen interval and leaves the increment automatic. Otherwise the
      // interval is fixed: unit 3 with 6 intervals of length 2 sets date unit 6, a span count of 6
      // and an increment of 2, with the automatic increment off.
      if (unit == 0) {
        scaler->set_HK_autoscale_mode(ZDAQ_TIME_AUTOSCALE_PLAIN);
        scaler->set_HK_automatic_increment(1);
      } else {
        scaler->set_HK_autoscale_mode(ZDAQ_TIME_AUTOSCALE_WINDOW);
        scaler->set_HK_date_unit(ZDAQ_time_style_for_date_unit(unit));
        scaler->set_HK_automatic_increment(0);
        scaler->set_HK_span_count(graph_output_preferences->get_ZDAQ_number_of_tick_intervals());
        scaler->set_HK_date_increment(graph_output_preferences->get_ZDAQ_tick_interval_length());
      }
      // The label option is sent in both modes, by name, since the scaler may not take it.
      zdaq_mapper_send_unsigned(scaler, "set_HK_label_option:", record->get_ZDAQ_axis_time_label_option());
    }
    if (draw) {
      zdaq_mapper_send_unsigned(draw, "set_HK_label_setting:", 0);
      zdaq_mapper_send_unsigned(draw, "set_HK_layout_value:", ZDAQ_TIME_AXIS_LAYOUT);
    }
    return;
  }
  auto *built = dynamic_cast<HK_Graph *>(graphic);
  zdaq_mapper_apply_title(built ? built->get_HK_graph_template() : nullptr, false, 0, record);
  zdaq_mapper_apply_range(axis, zdaq_mapper_grid(graphic, false), record);
  zdaq_mapper_apply_label_scale(axis, record);
}

// Fills the graph's template and axes from the output record. It depends on ZDAQ_configure_graph
// having given the mapper its record, and does nothing for a graphic that is not an engine graph.
void ZDAQ_DAQ_Graph_Channel_Mapper::ZDAQ_apply_axis_attributes() {
  if (!graph || !graph_output_preferences) return;
  KOT_Graphic_Master *graphic = graph->get_HK_graph();
  auto *built = dynamic_cast<HK_Graph *>(graphic);
  if (!built) return;
  // The draw part takes in its source's data before anything is changed, so the settings below are
  // laid over current values.
  zdaq_mapper_send_plain(graphic->draw_part, "HK_pull_source_data");
  HK_Graph_Template *graph_template = built->get_HK_graph_template();
  // A record without a main title leaves the title of the template alone.
  if (graph_template && graph_output_preferences->get_ZDAQ_main_title())
    graph_template->set_HK_graph_title(graph_output_preferences->get_ZDAQ_main_title());
  zdaq_apply_y_axes(graphic);
  zdaq_apply_x_axis(graphic);
  // The template is applied last because the main title and the axis titles and colours have so
  // far only been stored in it. A null template is ignored by the sender.
  zdaq_mapper_send_plain(graph_template, "HK_apply_template");
}

void ZDAQ_DAQ_Graph_Channel_Mapper::ZDAQ_apply_curve_attributes() {
  if (!graph || !graph_output_preferences) return;
  KOF_Object_Array *curves = graph->get_HK_data_graphics();
  KOF_Object_Array *colors = graph_output_preferences->get_ZDAQ_curve_colors();
  for (uint32_t i = 0; curves && i < curves->length; ++i) {
    KOT_Graphic_Master *curve = zdaq_mapper_element(curves, i);
    auto *draw = curve ? dynamic_cast<HK_Graphic_Draw *>(curve->draw_part) : nullptr;
    if (!draw) continue;
    // The colour is picked by the channel shown, not by the curve's place in the list. If the
    // curves show channels 0 and 2, the second one gets colour 2.
    const uint32_t channel = zdaq_mapper_curve_channel(curve);
    if (HK_Graphic_Attributes *attributes = draw->attributes) {
      attributes->set_HK_line_width(graph_output_preferences->get_ZDAQ_curve_width());
      // The channel is tested against both the stored list and the colour count, so a channel
      // beyond either keeps its present stroke colour while still getting the line width.
      auto *color = colors && channel < colors->length && channel < ZDAQ_CURVE_COLOR_COUNT
                        ? dynamic_cast<KOT_Color_Value *>(colors->elements[channel])
                        : nullptr;
      // The record's colour is copied into the curve's own colour object, or into a new one made
      // from its RGB value, so the curve does not share an object with the preferences.
      if (color && attributes->get_HK_stroke_color()) attributes->get_HK_stroke_color()->KOT_copy_from_color(color);
      else if (color) attributes->set_HK_stroke_color((new KOT_Color_Value)->KOT_init_with_RGB(color->KOT_RGB()));
    }
    // The tolerance is set even when the draw part has no attributes. Only the curve and spectrum
    // draw kinds take one; others are passed over.
    const double resolution = graph_output_preferences->get_ZDAQ_curve_base_resolution();
    if (auto *d = dynamic_cast<HK_Acquired_Data_Curve_Draw *>(draw)) d->set_HK_filter_tolerance(resolution);
    else if (auto *d = dynamic_cast<HK_Acquired_Data_Spectrum_Draw *>(draw)) d->set_HK_filter_tolerance(resolution);
  }
}

void ZDAQ_DAQ_Graph_Channel_Mapper::ZDAQ_refresh_curves() {
  if (!graph) return;
  KOF_Object_Array *curves = graph->get_HK_data_graphics();
  const int32_t x_kind = graph->get_HK_x_kind();
  // Only linear and logarithmic x axes can follow a chosen channel, so for other kinds the x
  // channels are left alone and just the attributes are applied.
  if (x_kind == HK_X_KIND_LINEAR || x_kind == HK_X_KIND_LOG) {
    const uint32_t choice = graph->get_HK_x_channel_index();
    for (uint32_t i = 0; curves && i < curves->length; ++i) {
      KOT_Graphic_Master *curve = zdaq_mapper_element(curves, i);
      uint32_t *x_channel = nullptr;
      // A null curve, a source without an x channel and an unchanged channel all stop here. That
      // makes the use of curve below valid and spares unchanged curves a new pull of their data.
      if (!zdaq_mapper_curve_x_channel(curve, &x_channel) || *x_channel == choice) continue;
      *x_channel = choice;
      // The field was written directly, so the draw part has to be told to read its source again.
      if (curve->draw_part) curve->draw_part->HK_pull_source_data();
    }
  }
  // The curves are redisplayed by the presenter's redraw that follows.
  ZDAQ_apply_curve_attributes();
}

// ===========================================================================
// The presenters' shared steps

namespace {

// Called from both initialisers of a presenter. The test for an existing mapper makes a second
// call harmless, should one initialiser lead to the other.
template <class Presenter>
void zdaq_presenter_start(Presenter *presenter) {
  if (presenter->channel_mapper) return;
  auto *mapper = static_cast<ZDAQ_DAQ_Graph_Channel_Mapper *>((new ZDAQ_DAQ_Graph_Channel_Mapper)->KOF_init());
  mapper->set_ZDAQ_graph(presenter);
  // The reference from creation passes to the presenter, whose destructor releases it.
  presenter->channel_mapper = mapper;
}

// The archive is looked up afresh on every call, so a graph that has since been linked to another
// controller gets that controller's records.
template <class Presenter>
void zdaq_presenter_configure(Presenter *presenter, bool spectrum) {
  ZDAQ_DAQ_Graph_Channel_Mapper *mapper = presenter->channel_mapper;
  if (!mapper) return;
  ZDAQ_DAQ_Preferences_Archive *archive = ZDAQ_archive_of_graph(presenter->get_HK_graph());
  // The results are stored even when null, so that a broken link clears the earlier records
  // instead of leaving the mapper working with them.
  mapper->set_ZDAQ_owner(archive);
  ZDAQ_DAQ_Graph_Output_Preferences *output = nullptr;
  if (archive)
    output = spectrum ? static_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(archive->get_ZDAQ_spectrum_output_preferences())
                      : static_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(archive->get_ZDAQ_signal_output_preferences());
  mapper->set_ZDAQ_graph_output_preferences(output);
  mapper->set_ZDAQ_mapping_preferences(archive ? archive->get_ZDAQ_mapping_preferences() : nullptr);
}

// The plot settings of the graph output record (plot type P, subtype Q,
// the first x axis record's mapping type m).
template <class Presenter>
void zdaq_presenter_plot_settings(Presenter *presenter, bool spectrum) {
  // Reads the record that zdaq_presenter_configure stored in the mapper, so configuring has to
  // come first. Without a record the presenter keeps its present settings.
  ZDAQ_DAQ_Graph_Output_Preferences *record =
      presenter->channel_mapper ? presenter->channel_mapper->get_ZDAQ_graph_output_preferences() : nullptr;
  if (!record) return;
  ZDAQ_DAQ_Axis_Preferences *x = zdaq_mapper_axis_record(record->get_ZDAQ_x_axes(), 0);
  const int32_t m = x ? int32_t(x->get_ZDAQ_axis_mapping_type()) : HK_X_KIND_LINEAR;
  const uint32_t plot = record->get_ZDAQ_plot_type();
  uint32_t display_mode = ZDAQ_SPECTRUM_DISPLAY_CHANNEL_X;
  // Type 0 is a plot over time for signals, while a spectrum uses the mapping type with a time
  // window. Type 1 uses the mapping type without an x channel. Any other type takes the subtype as
  // x channel, so type 2 with subtype 3 plots against channel 3.
  if (plot == 0) {
    if (spectrum) {
      presenter->set_HK_x_kind(m);
      display_mode = ZDAQ_SPECTRUM_DISPLAY_TIME_WINDOW;
    } else {
      presenter->set_HK_x_kind(HK_X_KIND_TIME);
      presenter->set_HK_x_channel_index(HK_SLOT_NONE);
    }
  } else if (plot == 1) {
    presenter->set_HK_x_kind(m);
    presenter->set_HK_x_channel_index(HK_SLOT_NONE);
    display_mode = ZDAQ_SPECTRUM_DISPLAY_WHOLE;
  } else {
    presenter->set_HK_x_kind(m);
    presenter->set_HK_x_channel_index(record->get_ZDAQ_plot_subtype());
  }
  // The test is made at compile time, so the member need not exist in the signal presenter, which
  // instantiates this template too.
  if constexpr (std::is_same_v<Presenter, ZDAQ_DAQ_Spectrum_Graph_Presenter>) presenter->spectrum_display_mode = display_mode;
  KOF_Object_Array *y_records = record->get_ZDAQ_y_axes();
  KOF_Unsigned_Array *kinds = presenter->get_HK_y_axis_kinds();
  // The loop stops at the shorter list: the kinds table is not extended, and kinds without a
  // record keep their value.
  for (uint32_t i = 0; kinds && y_records && i < y_records->length && i < kinds->length; ++i)
    if (ZDAQ_DAQ_Axis_Preferences *y = zdaq_mapper_axis_record(y_records, i)) kinds->elements[i] = y->get_ZDAQ_axis_mapping_type();
}

template <class Presenter>
void zdaq_presenter_set_curve(Presenter *presenter, uint32_t curve, uint32_t axis, uint32_t enabled) {
  // The axis is stored even for a disabled curve. Curve 2 on axis 1 with enabled 0 leaves axis 1
  // and HK_SLOT_NONE in slot 2 of the two tables.
  zdaq_mapper_set_table(presenter->get_HK_slot_y_axes(), curve, axis);
  zdaq_mapper_set_table(presenter->get_HK_slot_channels(), curve, enabled ? curve : HK_SLOT_NONE);
}

}  // namespace

// ===========================================================================
// ZDAQ_DAQ_Signal_Graph_Presenter

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Signal_Graph_Presenter, HK_Data_Graph_Presenter_A, {}, {})

ZDAQ_DAQ_Signal_Graph_Presenter *ZDAQ_DAQ_Signal_Graph_Presenter::HK_init_with_graph(ZQ_Root *graph_object) {
  // The base class is initialised first, since the mapper is given this presenter as its graph.
  HK_Data_Graph_Presenter_A::HK_init_with_graph(graph_object);
  zdaq_presenter_start(this);
  return this;
}

ZDAQ_DAQ_Signal_Graph_Presenter *ZDAQ_DAQ_Signal_Graph_Presenter::KOF_init() {
  HK_Data_Graph_Presenter_A::KOF_init();
  zdaq_presenter_start(this);
  return this;
}

ZDAQ_DAQ_Signal_Graph_Presenter::~ZDAQ_DAQ_Signal_Graph_Presenter() { ZQ_RELEASE(channel_mapper); }

// Null is accepted and leaves the presenter without a mapper, which is why the other methods test
// for one.
void ZDAQ_DAQ_Signal_Graph_Presenter::set_ZDAQ_channel_mapper(ZDAQ_DAQ_Graph_Channel_Mapper *mapper) {
  if (mapper == channel_mapper) return;
  if (mapper) {
    // The new mapper is retained before the old one is released, and it is pointed at this
    // presenter so that it no longer works on another graph.
    mapper->KOF_retain();
    mapper->set_ZDAQ_graph(this);
  }
  ZQ_RELEASE(channel_mapper);
  channel_mapper = mapper;
}

void ZDAQ_DAQ_Signal_Graph_Presenter::ZDAQ_configure_graph() { zdaq_presenter_configure(this, false); }

void ZDAQ_DAQ_Signal_Graph_Presenter::ZDAQ_set_curve_axis_enabled(uint32_t curve, uint32_t axis, uint32_t enabled) {
  zdaq_presenter_set_curve(this, curve, axis, enabled);
}

// The plot settings need the configured record, and the base update needs the axis kinds those
// settings store. The attributes come last, to land on the axes that the update leaves in place.
void ZDAQ_DAQ_Signal_Graph_Presenter::HK_build_graphs() {
  ZDAQ_configure_graph();
  zdaq_presenter_plot_settings(this, false);
  // The base version is named explicitly: this class's own HK_update_axis_kinds calls
  // HK_build_graphs, so an unqualified call would recurse without end.
  HK_Data_Graph_Presenter_A::HK_update_axis_kinds();
  if (channel_mapper) channel_mapper->ZDAQ_apply_axis_attributes();
}

void ZDAQ_DAQ_Signal_Graph_Presenter::HK_refresh_graphs() {
  ZDAQ_configure_graph();
  // The curve graphics are made before styling, because the colours and widths are written to the
  // draw parts of those graphics.
  HK_build_channel_graphics();
  if (channel_mapper) channel_mapper->ZDAQ_apply_curve_attributes();
}

void ZDAQ_DAQ_Signal_Graph_Presenter::HK_update_graphs() {
  // Existing curve graphics are kept and only the records are looked up again; an empty or missing
  // list leads to a full channel rebuild.
  if (data_graphics && data_graphics->length) ZDAQ_configure_graph();
  else HK_refresh_graphs();
  if (channel_mapper) channel_mapper->ZDAQ_refresh_curves();
}

// A change of axes goes through the whole build, so the preferences are read again before the base
// class updates the axes.
void ZDAQ_DAQ_Signal_Graph_Presenter::HK_update_axis_kinds() { HK_build_graphs(); }
void ZDAQ_DAQ_Signal_Graph_Presenter::HK_channels_did_change() { HK_refresh_graphs(); }

void ZDAQ_DAQ_Signal_Graph_Presenter::HK_redraw() {
  // While an axis or channel change is pending, the light update is skipped and the base class
  // redraws with the flags still set.
  if (!axes_changed && !channels_changed) HK_update_graphs();
  HK_Data_Graph_Presenter_A::HK_redraw();
}

// ===========================================================================
// ZDAQ_DAQ_Spectrum_Graph_Presenter

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Spectrum_Graph_Presenter, HK_Data_Graph_Presenter_B, {}, {})

ZDAQ_DAQ_Spectrum_Graph_Presenter *ZDAQ_DAQ_Spectrum_Graph_Presenter::HK_init_with_graph(ZQ_Root *graph_object) {
  HK_Data_Graph_Presenter_B::HK_init_with_graph(graph_object);
  zdaq_presenter_start(this);
  return this;
}

ZDAQ_DAQ_Spectrum_Graph_Presenter *ZDAQ_DAQ_Spectrum_Graph_Presenter::KOF_init() {
  HK_Data_Graph_Presenter_B::KOF_init();
  zdaq_presenter_start(this);
  return this;
}

ZDAQ_DAQ_Spectrum_Graph_Presenter::~ZDAQ_DAQ_Spectrum_Graph_Presenter() { ZQ_RELEASE(channel_mapper); }

// Follows the same rules as the signal presenter's setter: retain first, point the mapper here,
// then release the old one.
void ZDAQ_DAQ_Spectrum_Graph_Presenter::set_ZDAQ_channel_mapper(ZDAQ_DAQ_Graph_Channel_Mapper *mapper) {
  if (mapper == channel_mapper) return;
  if (mapper) {
    mapper->KOF_retain();
    mapper->set_ZDAQ_graph(this);
  }
  ZQ_RELEASE(channel_mapper);
  channel_mapper = mapper;
}

void ZDAQ_DAQ_Spectrum_Graph_Presenter::ZDAQ_configure_graph() { zdaq_presenter_configure(this, true); }

void ZDAQ_DAQ_Spectrum_Graph_Presenter::ZDAQ_set_curve_axis_enabled(uint32_t curve, uint32_t axis, uint32_t enabled) {
  zdaq_presenter_set_curve(this, curve, axis, enabled);
}

void ZDAQ_DAQ_Spectrum_Graph_Presenter::HK_build_graphs() {
  ZDAQ_configure_graph();
  zdaq_presenter_plot_settings(this, true);
  // Named explicitly for the same reason as in the signal presenter, to avoid endless recursion
  // through the override below.
  HK_Data_Graph_Presenter_B::HK_update_axis_kinds();
  if (channel_mapper) channel_mapper->ZDAQ_apply_axis_attributes();
}

void ZDAQ_DAQ_Spectrum_Graph_Presenter::HK_refresh_graphs() {
  ZDAQ_configure_graph();
  HK_build_channel_graphics();
  if (channel_mapper) channel_mapper->ZDAQ_apply_curve_attributes();
  // The transform settings live in the sources of the curves, so they can only be written once the
  // graphics have been built.
  ZDAQ_apply_spectrum_settings();
}

void ZDAQ_DAQ_Spectrum_Graph_Presenter::HK_update_graphs() {
  if (data_graphics && data_graphics->length) ZDAQ_configure_graph();
  else HK_refresh_graphs();
  if (channel_mapper) channel_mapper->ZDAQ_refresh_curves();
  // Repeated on every light update, so a changed transform length, transform type or sampling
  // interval reaches curves that are not rebuilt.
  ZDAQ_apply_spectrum_settings();
}

// Each group of settings stands alone: without a spectrum record the transform settings stay as
// they are, and without a data source the sample interval does, but the display mode is still
// sent.
void ZDAQ_DAQ_Spectrum_Graph_Presenter::ZDAQ_apply_spectrum_settings() {
  auto *record = channel_mapper ? dynamic_cast<ZDAQ_DAQ_Spectrum_Output_Preferences *>(
                                      channel_mapper->get_ZDAQ_graph_output_preferences())
                                : nullptr;
  auto *data_controller = dynamic_cast<HK_Data_Controller *>(controller);
  HK_Data_Source *source = data_controller ? data_controller->get_HK_data_source() : nullptr;
  for (uint32_t i = 0; data_graphics && i < data_graphics->length; ++i) {
    auto *curve = dynamic_cast<KOT_Graphic_Master *>(data_graphics->elements[i]);
    auto *spectrum = curve ? dynamic_cast<HK_Spectrum_Source *>(curve->source_part) : nullptr;
    if (!spectrum) continue;
    if (record) {
      spectrum->set_HK_fft_order(record->get_ZDAQ_fft_length());
      spectrum->set_HK_spectrum_mode(int32_t(record->get_ZDAQ_spectrum_transform_type()));
    }
    if (source) {
      const KOF_Time_Value interval = source->get_HK_acquisition_interval();
      // The two fields are joined into seconds as a floating number: 0 seconds and 500000
      // nanoseconds give 0.0005.
      spectrum->set_HK_sample_interval(double(interval.second) + double(interval.nanosecond) * 1e-9);
    }
    // The mode was chosen from the plot type in HK_build_graphs; this passes it to the curves,
    // including those made since.
    zdaq_mapper_send_unsigned(spectrum, "set_HK_display_mode:", spectrum_display_mode);
  }
}

void ZDAQ_DAQ_Spectrum_Graph_Presenter::HK_update_axis_kinds() { HK_build_graphs(); }
void ZDAQ_DAQ_Spectrum_Graph_Presenter::HK_channels_did_change() { HK_refresh_graphs(); }

void ZDAQ_DAQ_Spectrum_Graph_Presenter::HK_redraw() {
  if (!axes_changed && !channels_changed) HK_update_graphs();
  HK_Data_Graph_Presenter_B::HK_redraw();
}

void ZDAQ_graph_presenters_class_setup(int32_t mode) {
  // The class records are touched in mode 1 only; calls with any other mode do nothing.
  if (mode != 1) return;
  ZDAQ_DAQ_Graph_Channel_Mapper::KOF_class_record();
  ZDAQ_DAQ_Signal_Graph_Presenter::KOF_class_record();
  ZDAQ_DAQ_Spectrum_Graph_Presenter::KOF_class_record();
}
