/*
 * Lets the user assign data channels to y axes, pick curve colours and set the ticks and visible
 * window of a date axis, applying each choice at once to the graph preference record. The handlers
 * take that record from the presenter's channel mapper or else from the host inspector's archive,
 * write to it, and have the host rebuild the graphs. Date tick handlers also push the values into
 * the time axis's date autoscaler, which holds the window's unit, span, lead count and mode. The
 * window controls are then refreshed from the autoscaler and from the time range of the host's row
 * store.
 */
#include "daq_editors/inspectors/acqr_axis_editors.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq/strip/zdaq_graph_presenters.h"
#include "daq_editors/checks/acqr_checks.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "daq_editors/inspectors/acqr_graphic_inspector.h"
#include "editors/framework/hke_control_bindings.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/controls/hk_slider_behavior.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>

ZQ_DEFINE_CLASS(ACQR_Amplitude_Axis_Editor, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(ACQR_Date_Tick_Editor, ACQR_Amplitude_Axis_Editor, {}, {})
ZQ_DEFINE_CLASS(ACQR_Spectrum_Axis_Editor, ACQR_Amplitude_Axis_Editor, {}, {})

namespace {

std::atomic<bool> acqr_amplitude_axis_ready{false};
std::atomic<bool> acqr_date_tick_ready{false};
std::atomic<bool> acqr_spectrum_axis_ready{false};

// Tries the signal presenter, then the spectrum presenter. Null comes back for another kind and
// for a null presenter, which dynamic_cast passes through, and the callers then turn to the
// archive.
ZDAQ_DAQ_Graph_Channel_Mapper *acqr_axis_mapper(HK_Data_Graph_Presenter *presenter) {
  if (auto *signal = dynamic_cast<ZDAQ_DAQ_Signal_Graph_Presenter *>(presenter)) return signal->get_ZDAQ_channel_mapper();
  if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Graph_Presenter *>(presenter))
    return spectrum->get_ZDAQ_channel_mapper();
  return nullptr;
}

// Passes one channel's axis and visibility on to the live presenter; the callers have already
// stored the same values in the record. With another kind of presenter nothing happens here and
// the record alone carries the choice.
void acqr_axis_tell_presenter(HK_Data_Graph_Presenter *presenter, uint32_t channel, uint32_t axis, uint32_t shown) {
  if (auto *signal = dynamic_cast<ZDAQ_DAQ_Signal_Graph_Presenter *>(presenter))
    signal->ZDAQ_set_curve_axis_enabled(channel, axis, shown);
  else if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Graph_Presenter *>(presenter))
    spectrum->ZDAQ_set_curve_axis_enabled(channel, axis, shown);
}

ZDAQ_DAQ_Preferences_Archive *acqr_axis_archive(ACQR_Graphic_Inspector *host) {
  return host ? host->get_ACQR_preferences_archive() : nullptr;
}

// The edit handlers call this after writing a record, so that the archive learns of the change.
// Without a host or archive it does nothing.
void acqr_axis_note_change(ACQR_Graphic_Inspector *host) {
  if (ZDAQ_DAQ_Preferences_Archive *archive = acqr_axis_archive(host)) archive->ZDAQ_note_change();
}

// A write beyond the end is dropped, because the channel count comes from the mapping record while
// these arrays belong to the graph record, and nothing here ties the two lengths together.
void acqr_axis_set_unsigned(KOF_Unsigned_Array *array, uint32_t index, uint32_t value) {
  if (array && index < array->length) array->elements[index] = value;
}

// A missing entry reads as 0, which the callers take as a hidden curve in the state array and as
// the first axis in the axis index array.
uint32_t acqr_axis_unsigned(KOF_Unsigned_Array *array, uint32_t index) {
  return array && index < array->length ? array->elements[index] : 0;
}

// Formats seconds since 1970 in the local time zone. An infinite or NaN time gives an empty
// string, since it has no calendar date to convert.
std::string acqr_axis_date_text(double seconds) {
  if (!std::isfinite(seconds)) return std::string();
  // Rounding goes down rather than towards zero, so -0.5 becomes second -1 and times before 1970
  // fall in the right second.
  const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
  std::tm parts{};
  localtime_r(&t, &parts);
  char buffer[64];
  const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
  return std::string(buffer, n);
}

}  // namespace

// Converts an item of the date unit popup to the unit index that the autoscaler takes. Item 3
// gives 6, for example. Item 0 gives 0, and a number above 5 gives 5, the same as item 2. Records
// store the item, not this index, so the two must not be mixed.
uint32_t ACQR_date_unit_index_for_item(uint32_t item) {
  switch (item) {
    case 1: return 4;
    case 2: return 5;
    case 3: return 6;
    case 4: return 11;
    case 5: return 13;
    default: return item == 0 ? 0 : 5;
  }
}

// ---- Amplitude axes ----

ACQR_Amplitude_Axis_Editor *ACQR_Amplitude_Axis_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Arrays from an earlier initialisation are released before new ones replace them, so
  // initialising twice does not leak the first pair.
  ZQ_RELEASE(y_axis_popups);
  ZQ_RELEASE(curve_color_wells);
  y_axis_popups = ACQR_new_control_slots(ACQR_AXIS_SLOTS);
  curve_color_wells = ACQR_new_control_slots(ACQR_AXIS_SLOTS);
  return this;
}

ACQR_Amplitude_Axis_Editor::~ACQR_Amplitude_Axis_Editor() {
  ZQ_RELEASE(y_axis_popups);
  ZQ_RELEASE(curve_color_wells);
}

// The host inspector serves both as the framework's host editor and as the source of the archive,
// row store and rebuilds. Neither pointer is retained here or released in the destructor, so both
// objects must outlive their use by this editor.
void ACQR_Amplitude_Axis_Editor::ACQR_bind_presenter_host(HK_Data_Graph_Presenter *graph_presenter,
                                                         ACQR_Graphic_Inspector *host) {
  set_HKE_host_editor(host);
  presenter = graph_presenter;
  host_inspector = host;
}

void ACQR_Amplitude_Axis_Editor::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The 28 is the length of the component name and has to change along with it.
  registry->KOI_register_component_length_outlet_action("amplitude_y_axis_presets_pub", 28, &presets_popup,
                                                        KOF_selector_from_name("ACQR_axis_preset_chosen:"));
  registry->KOI_register_components_in_array_format_action(y_axis_popups, "amplitude_y_axis_index_%u_pub",
                                                           KOF_selector_from_name("ACQR_channel_axis_chosen:"));
  registry->KOI_register_components_in_array_format_action(curve_color_wells, "curve_%u_color_well",
                                                           KOF_selector_from_name("ACQR_curve_color_chosen:"));
}

void ACQR_Amplitude_Axis_Editor::HKE_configure_controls() {
  HKE_Editor_Surrogate::HKE_configure_controls();
  ACQR_clear_control_slots(y_axis_popups);
  ACQR_clear_control_slots(curve_color_wells);
}

void ACQR_Amplitude_Axis_Editor::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  // The colour wells are enabled whatever the channel count, unlike the axis popups, which
  // ACQR_show_axis_assignment switches one by one.
  for (uint32_t i = 0; i < ACQR_AXIS_SLOTS; ++i) ACQR_enable_control(ACQR_slot(curve_color_wells, i), true);
}

// Opens a change on the host. Each call in these editors is matched by ACQR_end_change after the
// graphs are rebuilt, so a new early return must not slip in between the two.
void ACQR_Amplitude_Axis_Editor::ACQR_begin_change() {
  if (host_inspector) host_inspector->ACQR_begin_change();
}

void ACQR_Amplitude_Axis_Editor::ACQR_end_change() {
  if (host_inspector) host_inspector->ACQR_end_change();
}

// The edit handlers run this before they ask for the record, because ACQR_graph_record prefers the
// one held by the presenter's mapper.
void ACQR_Amplitude_Axis_Editor::ACQR_configure_graph() {
  if (auto *signal = dynamic_cast<ZDAQ_DAQ_Signal_Graph_Presenter *>(presenter)) signal->ZDAQ_configure_graph();
  else if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Graph_Presenter *>(presenter))
    spectrum->ZDAQ_configure_graph();
}

// Finds the record to show and edit: first the one the mapper holds, so that edits reach what the
// graph is drawn from, then the archive's. The result is null when neither exists, and callers
// must check it.
ZDAQ_DAQ_Graph_Output_Preferences *ACQR_Amplitude_Axis_Editor::ACQR_graph_record() {
  if (ZDAQ_DAQ_Graph_Channel_Mapper *mapper = acqr_axis_mapper(presenter))
    if (mapper->get_ZDAQ_graph_output_preferences()) return mapper->get_ZDAQ_graph_output_preferences();
  // Without a configured mapper the archive's record of the presenter's kind.
  ZDAQ_DAQ_Preferences_Archive *archive = acqr_axis_archive(host_inspector);
  if (!archive) return nullptr;
  // The test on this object itself lets a spectrum axis editor get the spectrum record even while
  // it has no presenter. Everything else falls through to the signal record.
  if (dynamic_cast<ZDAQ_DAQ_Spectrum_Graph_Presenter *>(presenter) || dynamic_cast<ACQR_Spectrum_Axis_Editor *>(this))
    return archive->get_ZDAQ_spectrum_output_preferences();
  return archive->get_ZDAQ_signal_output_preferences();
}

// Searches in the same order as ACQR_graph_record: mapper first, archive second, null when both
// fail.
ZDAQ_DAQ_Channel_Mapping_Preferences *ACQR_Amplitude_Axis_Editor::ACQR_mapping_record() {
  if (ZDAQ_DAQ_Graph_Channel_Mapper *mapper = acqr_axis_mapper(presenter))
    if (mapper->get_ZDAQ_mapping_preferences()) return mapper->get_ZDAQ_mapping_preferences();
  ZDAQ_DAQ_Preferences_Archive *archive = acqr_axis_archive(host_inspector);
  return archive ? archive->get_ZDAQ_mapping_preferences() : nullptr;
}

// A count of 0 stands for a missing mapping record too; the axis popups are then all disabled and
// the channel loops do nothing.
uint32_t ACQR_Amplitude_Axis_Editor::ACQR_channel_count() {
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping = ACQR_mapping_record();
  return mapping ? mapping->get_ZDAQ_channel_count() : 0;
}

// A graph with several x axes is represented by its first one, so the date controls act on that
// axis alone. No presenter, no graph or an empty axis list gives null.
KOT_Graphic_Master *ACQR_Amplitude_Axis_Editor::ACQR_time_axis() {
  KOT_Graphic_Master *graph = presenter ? presenter->get_HK_graph() : nullptr;
  if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(graph)) return single->get_HK_x_axis();
  auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph);
  KOF_Object_Array *axes = multiple ? multiple->get_HK_x_axes() : nullptr;
  return axes && axes->length ? dynamic_cast<KOT_Graphic_Master *>(axes->elements[0]) : nullptr;
}

// Walks from the time axis to its draw part and on to its autoscaler. A missing link, or an
// autoscaler that is not a date one, ends in null, so the handlers test the result before using
// it.
HK_Date_Axis_Autoscaler *ACQR_Amplitude_Axis_Editor::ACQR_date_autoscaler() {
  KOT_Graphic_Master *axis = ACQR_time_axis();
  auto *draw = axis ? dynamic_cast<HK_Axis_Draw *>(axis->draw_part) : nullptr;
  return draw ? dynamic_cast<HK_Date_Axis_Autoscaler *>(draw->get_HK_axis_autoscaler()) : nullptr;
}

int32_t ACQR_Amplitude_Axis_Editor::ACQR_axis_kind() { return presenter ? presenter->get_HK_x_kind() : 0; }

// The graph is configured first because both display methods read their record through the
// presenter's mapper.
void ACQR_Amplitude_Axis_Editor::KOT_update_controls() {
  ACQR_configure_graph();
  ACQR_show_axis_assignment();
  ACQR_show_colors();
}

// Popup item 0 means hidden and item n + 1 means axis n. A curve with state 1 and axis index 2
// therefore shows item 3, and one with state 0 shows item 0 whatever its axis index. Slots beyond
// the channel count, or without a record, show item 0 and are disabled.
void ACQR_Amplitude_Axis_Editor::ACQR_show_axis_assignment() {
  ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record();
  const uint32_t shown_count = std::min(ACQR_AXIS_SLOTS, ACQR_channel_count());
  for (uint32_t i = 0; i < ACQR_AXIS_SLOTS; ++i) {
    ZQ_Root *popup = ACQR_slot(y_axis_popups, i);
    // A layout may leave out some popups; their slots are empty and skipped.
    if (!popup) continue;
    if (i < shown_count && record) {
      const bool shown = acqr_axis_unsigned(record->get_ZDAQ_curve_states(), i) != 0;
      ACQR_select_popup_item(popup, shown ? acqr_axis_unsigned(record->get_ZDAQ_curve_y_axis_indices(), i) + 1 : 0);
      ACQR_enable_control(popup, true);
    } else {
      ACQR_select_popup_item(popup, 0);
      ACQR_enable_control(popup, false);
    }
  }
}

void ACQR_Amplitude_Axis_Editor::ACQR_show_colors() {
  ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record();
  KOF_Object_Array *colors = record ? record->get_ZDAQ_curve_colors() : nullptr;
  const uint32_t count = std::min(ACQR_AXIS_SLOTS, ACQR_channel_count());
  // The loop stops at the shortest of slots, channels and stored colours, so wells beyond that
  // keep the colour they had.
  for (uint32_t i = 0; i < count && colors && i < colors->length; ++i)
    if (auto *color = dynamic_cast<KOT_Color_Value *>(colors->elements[i]))
      ACQR_set_well_color(ACQR_slot(curve_color_wells, i), color->color);
}

// The sender is ignored: the popups of the shown channels are read again and written back
// together. This reverses the mapping of ACQR_show_axis_assignment, so item 3 stores state 1 and
// axis 2.
void ACQR_Amplitude_Axis_Editor::ACQR_channel_axis_chosen(ZQ_Root *) {
  ACQR_configure_graph();
  ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record();
  if (host_inspector) host_inspector->ACQR_set_change_label("Y Amplitude");
  ACQR_begin_change();
  const uint32_t count = std::min(ACQR_AXIS_SLOTS, ACQR_channel_count());
  for (uint32_t i = 0; i < count && record; ++i) {
    ZQ_Root *popup = ACQR_slot(y_axis_popups, i);
    if (!popup) continue;
    const uint32_t k = ACQR_popup_item(popup);
    // A hidden curve is stored with axis 0, as k - 1 would wrap around for item 0. Its former axis
    // is thus forgotten once it is hidden.
    const uint32_t axis = k ? k - 1 : 0;
    acqr_axis_set_unsigned(record->get_ZDAQ_curve_states(), i, k != 0);
    acqr_axis_set_unsigned(record->get_ZDAQ_curve_y_axis_indices(), i, axis);
    acqr_axis_tell_presenter(presenter, i, axis, k != 0);
  }
  // The rebuild stays between begin and end, after the record and presenter hold the new values,
  // so that it draws from them.
  if (host_inspector) host_inspector->ACQR_rebuild_graphs(0);
  ACQR_end_change();
  acqr_axis_note_change(host_inspector);
}

// Handles the hide, show and colour reset presets; other items are ignored. A null sender falls
// back to the presets popup.
void ACQR_Amplitude_Axis_Editor::ACQR_axis_preset_chosen(ZQ_Root *sender) {
  const uint32_t item = ACQR_popup_item(sender ? sender : presets_popup);
  if (item == ACQR_PRESET_HIDE_ALL || item == ACQR_PRESET_SHOW_ALL) {
    ACQR_configure_graph();
    ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record();
    if (host_inspector) host_inspector->ACQR_set_change_label("Y Amplitude");
    ACQR_begin_change();
    // Counts the full set of channels, not just those with a popup, so channels beyond the last
    // slot are hidden or shown as well.
    const uint32_t count = ACQR_channel_count();
    for (uint32_t i = 0; i < count && record; ++i) {
      // The item number itself is stored as the curve state. This relies on the hide item being 0
      // and the show item nonzero, so renumbering the popup would break it.
      acqr_axis_set_unsigned(record->get_ZDAQ_curve_states(), i, item);
      acqr_axis_set_unsigned(record->get_ZDAQ_curve_y_axis_indices(), i, 0);
      acqr_axis_tell_presenter(presenter, i, 0, item);
    }
    if (host_inspector) host_inspector->ACQR_rebuild_graphs(0);
    ACQR_end_change();
    acqr_axis_note_change(host_inspector);
    // The popups did not cause this change, so they must be brought in line with the record.
    ACQR_show_axis_assignment();
  } else if (item == ACQR_PRESET_RESET_COLORS) {
    ZDAQ_DAQ_Preferences_Archive *archive = acqr_axis_archive(host_inspector);
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    KOT_Color_Table *table = facility ? facility->get_KOT_color_table() : nullptr;
    KOT_Color_Record *first = table ? table->KOT_simple_record(0) : nullptr;
    // The reset colour is the first simple colour of the user facility's table, or the built-in
    // first constant when the facility, table or entry is missing.
    KOT_Color_Record color = first ? *first : KOT_simple_color_record_constants[0];
    if (host_inspector) host_inspector->ACQR_set_change_label("Curve Color");
    ACQR_begin_change();
    // Both the signal and the spectrum record of the archive are reset, whichever graph this
    // editor belongs to. Entries are recoloured in place, so the arrays keep their length.
    if (archive)
      for (ZDAQ_DAQ_Graph_Output_Preferences *record :
           {static_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(archive->get_ZDAQ_signal_output_preferences()),
            static_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(archive->get_ZDAQ_spectrum_output_preferences())}) {
        KOF_Object_Array *colors = record ? record->get_ZDAQ_curve_colors() : nullptr;
        for (uint32_t i = 0; colors && i < colors->length; ++i)
          if (auto *entry = dynamic_cast<KOT_Color_Value *>(colors->elements[i])) entry->color = color;
      }
    if (host_inspector) host_inspector->ACQR_rebuild_graphs(1);
    ACQR_end_change();
    acqr_axis_note_change(host_inspector);
    ACQR_show_colors();
  }
}

// The well's tag is its channel number. This method writes no record itself; it hands channel and
// colour to the host inspector.
void ACQR_Amplitude_Axis_Editor::ACQR_curve_color_chosen(ZQ_Root *sender) {
  const int32_t tag = ACQR_control_tag(sender);
  KOT_Color_Record color;
  // Leaves before anything is created if the tag lies outside the slots, the sender yields no
  // colour or there is no host. The signed comparison keeps a negative tag from becoming a huge
  // channel number.
  if (tag < 0 || tag >= int32_t(ACQR_AXIS_SLOTS) || !ACQR_well_color(sender, &color) || !host_inspector) return;
  ZQ_Ref<KOT_Color_Value> value((new KOT_Color_Value)->KOT_init_with_color_record(color));
  uint32_t channel = static_cast<uint32_t>(tag);
  ZQ_Root *colour = value.get();
  // The argument array holds the addresses of the locals, which must therefore live until the call
  // returns and match the "vI@" signature: an unsigned int, then an object pointer.
  void *args[] = {&channel, &colour};
  ZQ_Selector selector = KOF_selector_from_name("ACQR_curve_color_changed:color:");
  if (host_inspector->KOF_responds_to_selector(selector))
    host_inspector->KOF_perform_selector_with_arguments(selector, "vI@", args, nullptr);
}

// Sets the force flag on the time axis's autoscaler and then rebuilds the graphs, so a handler
// must have put its new settings into the autoscaler before calling this. The rebuild also runs
// when no autoscaler was found.
void ACQR_Amplitude_Axis_Editor::ACQR_force_autoscale() {
  KOT_Graphic_Master *axis = ACQR_time_axis();
  auto *draw = axis ? dynamic_cast<HK_Axis_Draw *>(axis->draw_part) : nullptr;
  HK_Axis_Autoscaler *scaler = draw ? draw->get_HK_axis_autoscaler() : nullptr;
  if (auto *date = dynamic_cast<HK_Date_Axis_Autoscaler *>(scaler)) date->set_HK_force_autoscale(1);
  else if (scaler && scaler->KOF_responds_to_selector(ZQ_SEL("set_HK_force_autoscale:"))) {
    // The "C" in the signature stands for an unsigned char, so the flag has to be exactly one byte
    // wide.
    uint8_t flag = 1;
    void *args[] = {&flag};
    scaler->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_force_autoscale:"), "vC", args, nullptr);
  }
  ACQR_begin_change();
  if (host_inspector) host_inspector->ACQR_rebuild_graphs(0);
  ACQR_end_change();
}

// ---- Date ticks ----

ACQR_Date_Tick_Editor *ACQR_Date_Tick_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  ACQR_Amplitude_Axis_Editor::HKE_init_with_editor_index(host, index);
  // Starting as enabled makes the first update of a graph without a time axis take the branch that
  // disables the slider and stepper.
  date_controls_enabled = 1;
  // Ten intervals of length one hold until the first update with a record replaces them.
  tick_interval_count = 10;
  tick_interval_length = 1;
  ZQ_RELEASE(work_date);
  work_date = static_cast<KOF_Date *>((new KOF_Date)->KOF_init());
  return this;
}

ACQR_Date_Tick_Editor::~ACQR_Date_Tick_Editor() { ZQ_RELEASE(work_date); }

void ACQR_Date_Tick_Editor::HKE_bind_controls() {
  ACQR_Amplitude_Axis_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The slider and stepper share one action, whose handler therefore looks at the sender. The two
  // labels have no action because they just display text.
  const HKE_Control_Binding bindings[] = {
      {"tick_slider", &tick_slider, "ACQR_date_window_moved:"},
      {"tick_stepper", &tick_stepper, "ACQR_date_window_moved:"},
      {"tick_increment_date_unit_pub", &date_unit_popup, "ACQR_date_unit_chosen:"},
      {"number_of_tick_intervals_text_field", &tick_count_field, "ACQR_tick_interval_count_changed:"},
      {"tick_interval_length_text_field", &tick_length_field, "ACQR_tick_interval_length_changed:"},
      {"start_date_for_data_label", &start_date_for_data_label, nullptr},
      {"start_date_for_graph_label", &start_date_for_graph_label, nullptr},
  };
  HKE_register_control_bindings(registry, bindings);
}

void ACQR_Date_Tick_Editor::HKE_update_controls() {
  ACQR_Amplitude_Axis_Editor::HKE_update_controls();
  // A provisional range from 0 to 1, until ACQR_update_date_window_controls knows how far the
  // window can move.
  ACQR_set_value_range(tick_slider, 0, 1);
  // Slider positions count whole steps of the window, so the slider is told to round.
  if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(HKE_graph_behavior(tick_slider))) slider->set_HK_rounds_values(1);
  ACQR_set_value_range(tick_stepper, 0, 1);
}

void ACQR_Date_Tick_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Amplitude_Axis_Editor::HKE_collect_key_views(list);
  if (!list) return;
  for (ZQ_Root *view : {tick_count_field, tick_length_field})
    if (view) list->KOF_object_array_append_element(view);
}

void ACQR_Date_Tick_Editor::KOT_update_controls() {
  ACQR_Amplitude_Axis_Editor::KOT_update_controls();
  ACQR_show_tick_count();
  ACQR_show_tick_length();
  if (ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record())
    ACQR_select_popup_item(date_unit_popup, record->get_ZDAQ_tick_increment_date_unit());
  // With a time axis the window controls follow the data. Otherwise they are disabled once, and
  // date_controls_enabled stays 0 so that later updates do not repeat the work.
  if (ACQR_axis_kind() == ACQR_TIME_AXIS_KIND) {
    ACQR_update_date_window_controls();
  } else if (date_controls_enabled) {
    date_controls_enabled = 0;
    ACQR_enable_control(tick_stepper, false);
    ACQR_enable_control(tick_slider, false);
    data_start_text = "Date Controls Disabled.";
    ACQR_show_label(start_date_for_data_label, data_start_text);
  }
}

void ACQR_Date_Tick_Editor::ACQR_show_tick_count() {
  ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record();
  if (!record) return;
  tick_interval_count = record->get_ZDAQ_number_of_tick_intervals();
  ACQR_set_field_number(tick_count_field, tick_interval_count);
  // The count can be edited on a time axis with a chosen unit; unit item 0 leaves the increment to
  // the autoscaler.
  const bool enabled = record->get_ZDAQ_tick_increment_date_unit() != 0 && ACQR_axis_kind() == ACQR_TIME_AXIS_KIND;
  ACQR_enable_control(tick_count_field, enabled);
}

// Copies the length from the record to the member and the field. The member matters beyond
// display: it is checked against a new count and becomes the increment when a unit is chosen.
void ACQR_Date_Tick_Editor::ACQR_show_tick_length() {
  ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record();
  if (!record) return;
  tick_interval_length = record->get_ZDAQ_tick_interval_length();
  ACQR_set_field_number(tick_length_field, tick_interval_length);
  const bool enabled = record->get_ZDAQ_tick_increment_date_unit() != 0 && ACQR_axis_kind() == ACQR_TIME_AXIS_KIND;
  ACQR_enable_control(tick_count_field, enabled);
  ACQR_enable_control(tick_length_field, enabled);
}

// Stores the chosen popup item, sets the autoscaler to match, then redraws and refreshes the
// controls. Without a time axis the choice is dropped before the record is touched.
void ACQR_Date_Tick_Editor::ACQR_date_unit_chosen(ZQ_Root *sender) {
  if (ACQR_axis_kind() != ACQR_TIME_AXIS_KIND) return;
  ACQR_configure_graph();
  ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record();
  const uint32_t item = ACQR_popup_item(sender ? sender : date_unit_popup);
  if (record) record->set_ZDAQ_tick_increment_date_unit(item);
  acqr_axis_note_change(host_inspector);
  if (HK_Date_Axis_Autoscaler *scaler = ACQR_date_autoscaler()) {
    // A real unit turns automatic increments off and makes the window follow the newest data. Item
    // 3, for example, sets unit index 6 with the current interval length as increment. Item 0
    // hands the increment back to the autoscaler.
    if (item != 0) {
      scaler->set_HK_autoscale_mode(ACQR_AUTOSCALE_FOLLOW_NEWEST);
      scaler->set_HK_date_unit(ACQR_date_unit_index_for_item(item));
      scaler->set_HK_automatic_increment(0);
      scaler->set_HK_date_increment(tick_interval_length);
    } else {
      scaler->set_HK_autoscale_mode(ACQR_AUTOSCALE_AUTOMATIC);
      scaler->set_HK_automatic_increment(1);
    }
    // A lead count of 0 puts the window back at the newest end, because an offset counted in the
    // former unit would mean a different time now.
    scaler->set_HK_lead_count(0);
  }
  ACQR_force_autoscale();
  ACQR_show_tick_count();
  ACQR_show_tick_length();
  ACQR_update_date_window_controls();
}

void ACQR_Date_Tick_Editor::ACQR_tick_interval_count_changed(ZQ_Root *sender) {
  const uint32_t a = ACQR_field_unsigned(tick_count_field ? tick_count_field : sender);
  // The count is judged together with the current length. A refused count is reported, and the
  // field returns to the record's value before anything has been changed.
  if (const char *problem = ACQR_tick_count_message(a, tick_interval_length)) {
    ACQR_report(get_KOT_user_facility(), problem, tick_count_field ? tick_count_field : sender);
    ACQR_show_tick_count();
    return;
  }
  ACQR_configure_graph();
  tick_interval_count = a;
  if (ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record()) record->set_ZDAQ_number_of_tick_intervals(a);
  acqr_axis_note_change(host_inspector);
  // Without a time axis the number is still kept in the record, but there is no date window to
  // adjust.
  if (ACQR_axis_kind() != ACQR_TIME_AXIS_KIND) return;
  if (HK_Date_Axis_Autoscaler *scaler = ACQR_date_autoscaler()) scaler->set_HK_span_count(a);
  // The window is checked before the redraw, as a larger span may no longer fit the data and would
  // leave a stale lead count.
  ACQR_check_window();
  ACQR_force_autoscale();
  ACQR_update_date_window_controls();
}

// Mirrors ACQR_tick_interval_count_changed: the new length is judged with the current count, and
// once accepted it becomes the autoscaler's date increment.
void ACQR_Date_Tick_Editor::ACQR_tick_interval_length_changed(ZQ_Root *sender) {
  const uint32_t a = ACQR_field_unsigned(tick_length_field ? tick_length_field : sender);
  if (const char *problem = ACQR_tick_length_message(a, tick_interval_count)) {
    ACQR_report(get_KOT_user_facility(), problem, tick_length_field ? tick_length_field : sender);
    ACQR_show_tick_length();
    return;
  }
  ACQR_configure_graph();
  tick_interval_length = a;
  if (ZDAQ_DAQ_Graph_Output_Preferences *record = ACQR_graph_record()) record->set_ZDAQ_tick_interval_length(a);
  acqr_axis_note_change(host_inspector);
  if (ACQR_axis_kind() != ACQR_TIME_AXIS_KIND) return;
  if (HK_Date_Axis_Autoscaler *scaler = ACQR_date_autoscaler()) scaler->set_HK_date_increment(a);
  ACQR_check_window();
  ACQR_force_autoscale();
  ACQR_update_date_window_controls();
}

// Drops the lead count when it can no longer apply: in automatic mode, or when the data spans
// fewer units than the window. With a data span of 6 and a span count of 10 there is nothing to
// scroll, so the lead becomes 0.
void ACQR_Date_Tick_Editor::ACQR_check_window() {
  HK_Date_Axis_Autoscaler *scaler = ACQR_date_autoscaler();
  HK_Backstore_Row_Store *store = host_inspector ? host_inspector->get_ACQR_row_store() : nullptr;
  if (!scaler || !store) return;
  const double unit = ACQR_seconds_of_date_unit(scaler->get_HK_date_unit());
  const HK_Time_Range range = store->get_HK_time_range();
  const ACQR_Date_Window window =
      ACQR_date_window_for(range.first, range.last, unit, scaler->get_HK_span_count(), ACQR_AUTOSCALE_FOLLOW_NEWEST);
  if (scaler->get_HK_autoscale_mode() == ACQR_AUTOSCALE_AUTOMATIC || window.span < scaler->get_HK_span_count())
    scaler->set_HK_lead_count(0);
}

void ACQR_Date_Tick_Editor::ACQR_update_date_window_controls() {
  if (ACQR_axis_kind() != ACQR_TIME_AXIS_KIND) return;
  // While the user drags the slider, its range and value are left alone, since resetting them
  // would pull the thumb away from the pointer.
  if (HK_Control_Qualifier *slider = HKE_graph_behavior(tick_slider))
    if (slider->get_HK_event_kind() == ACQR_SLIDER_DRAG_EVENT_KIND) return;
  HK_Date_Axis_Autoscaler *scaler = ACQR_date_autoscaler();
  HK_Backstore_Row_Store *store = host_inspector ? host_inspector->get_ACQR_row_store() : nullptr;
  if (!scaler || !store) return;
  const double unit = ACQR_seconds_of_date_unit(scaler->get_HK_date_unit());
  const HK_Time_Range range = store->get_HK_time_range();
  // The start of the stored data is kept here for ACQR_show_start_dates, which reads it after a
  // drag as well.
  if (work_date) work_date->set_KOF_seconds_since_1970(range.first);
  const uint32_t w = scaler->get_HK_span_count();
  const ACQR_Date_Window window =
      ACQR_date_window_for(range.first, range.last, unit, w, scaler->get_HK_autoscale_mode());
  if (window.enabled) {
    date_controls_enabled = 1;
    ACQR_enable_control(tick_slider, true);
    ACQR_enable_control(tick_stepper, true);
    ACQR_set_value_range(tick_slider, 0, double(window.slider_maximum));
    ACQR_set_value_range(tick_stepper, 0, double(window.slider_maximum));
    // The slider runs opposite to the lead count: its right end is the newest data. With a maximum
    // of 5, a lead of 2 gives position 3. A lead of 8 is cut to 5 and gives 0, where the unsigned
    // subtraction would otherwise wrap around.
    const uint64_t offset = std::min<uint64_t>(scaler->get_HK_lead_count(), window.slider_maximum);
    const double value = double(window.slider_maximum - offset);
    ACQR_set_control_value(tick_slider, value);
    ACQR_set_control_value(tick_stepper, value);
  } else if (date_controls_enabled) {
    date_controls_enabled = 0;
    ACQR_enable_control(tick_slider, false);
    ACQR_enable_control(tick_stepper, false);
  }
  ACQR_show_start_dates();
}

// Turns a slider or stepper position back into a lead count, sets the mode that goes with it and
// redraws.
void ACQR_Date_Tick_Editor::ACQR_date_window_moved(ZQ_Root *sender) {
  if (ACQR_axis_kind() != ACQR_TIME_AXIS_KIND) return;
  HK_Date_Axis_Autoscaler *scaler = ACQR_date_autoscaler();
  HK_Backstore_Row_Store *store = host_inspector ? host_inspector->get_ACQR_row_store() : nullptr;
  if (!scaler || !store) return;
  const double unit = ACQR_seconds_of_date_unit(scaler->get_HK_date_unit());
  const HK_Time_Range range = store->get_HK_time_range();
  const uint32_t w = scaler->get_HK_span_count();
  const ACQR_Date_Window window = ACQR_date_window_for(range.first, range.last, unit, w, ACQR_AUTOSCALE_FOLLOW_NEWEST);
  const uint64_t offset = ACQR_date_offset_for_slider(window.span, w, ACQR_control_value(sender));
  // A move that ends on the same offset stops here, which spares a rebuild for small movements
  // within one step.
  if (offset == scaler->get_HK_lead_count() && offset <= UINT32_MAX) return;
  // The offset is computed in 64 bits but the lead count holds 32, so a larger value is capped
  // instead of losing its high bits.
  scaler->set_HK_lead_count(static_cast<uint32_t>(std::min<uint64_t>(offset, UINT32_MAX)));
  scaler->set_HK_autoscale_mode(ACQR_autoscale_mode_for_offset(offset));
  ACQR_force_autoscale();
  if (host_inspector)
    if (ZDAQ_DAQ_Acquisition_Document_Controller *controller = host_inspector->get_ACQR_acquisition_controller())
      controller->KOT_clear_first_use_flag();
  // The stepper takes the slider with it here, since this method does not go through
  // ACQR_update_date_window_controls.
  if (ACQR_is_sender(sender, tick_stepper)) ACQR_set_control_value(tick_slider, ACQR_control_value(sender));
  ACQR_show_start_dates();
}

// Shows two starts: that of the stored data, from work_date, and that of the visible graph, from
// the axis's date source. The second is blank when the axis has no such source or start date.
void ACQR_Date_Tick_Editor::ACQR_show_start_dates() {
  data_start_text = acqr_axis_date_text(work_date ? work_date->get_KOF_seconds_since_1970() : 0);
  ACQR_show_label(start_date_for_data_label, data_start_text);
  KOT_Graphic_Master *axis = ACQR_time_axis();
  auto *source = axis ? dynamic_cast<HK_Date_Axis_Source *>(axis->source_part) : nullptr;
  KOF_Date *start = source ? source->get_HK_start_date() : nullptr;
  graph_start_text = start ? acqr_axis_date_text(start->get_KOF_seconds_since_1970()) : std::string();
  ACQR_show_label(start_date_for_graph_label, graph_start_text);
}

extern "C" {
// The setup functions act on mode 1 and ignore other modes; calling one again just sets its flag
// again.
void ACQR_amplitude_axis_editor_class_setup(int32_t mode) {
  if (mode == 1) acqr_amplitude_axis_ready = true;
}
void ACQR_date_tick_editor_class_setup(int32_t mode) {
  if (mode == 1) acqr_date_tick_ready = true;
}
void ACQR_spectrum_axis_editor_class_setup(int32_t mode) {
  if (mode == 1) acqr_spectrum_axis_ready = true;
}
}
