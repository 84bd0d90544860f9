/*
 * Runs the inspector of a strip chart: it shows an acquisition's latest values and state, and
 * turns clicks and field edits into calls on the acquisition controller, the data controller and
 * the row store. Framework calls go to the base inspector and on to two owned sub-editors, one for
 * date ticks and one for the channel table. With caution warnings on, recording, acquiring and
 * deleting first raise an alert, and the matching confirmed method does the work. An attach resets
 * the shown page, and acquisition updates then refresh just the page on view.
 */
#include "daq_editors/inspectors/acqr_strip_chart_inspector.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq/strip/zqpublic_strip_charts.h"
#include "daq_editors/checks/acqr_checks.h"
#include "daq_editors/inspectors/acqr_axis_editors.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "daq_editors/inspectors/acqr_preferences_editors.h"
#include "editors/framework/hke_editor_information.h"
#include "editors/framework/hke_control_bindings.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

ZQ_DEFINE_CLASS(ACQR_Strip_Chart_Inspector, ACQR_Graphic_Inspector, {}, {})

const char *const ACQR_MISSING_UNIT_MESSAGE =
    "Before starting acquisition you must assign a Device Unit. Select the Device sub editor to assign a device.\n";

namespace {

// Turns true on the first setup call with mode 1 and stays so.
std::atomic<bool> acqr_strip_chart_ready{false};

// Positions have to match the ACQR_SLOT_ constants that the show methods pass, so an entry cannot
// be moved alone. If the slot count grew without a new name, the spare slot would be null, which
// ACQR_show_editor_at_sender treats as having no editor.
const char *const k_acqr_sci_editor_names[ACQR_STRIP_CHART_SLOT_COUNT] = {
    "ACQR_Strip_Chart_Inspector",     "HKE_Overview_Editor",
    "ACQR_Acquisition_Control_Editor", "ACQR_Unit_Device_Preferences_Editor",
    "ACQR_Channel_Derivation_Editor", "ACQR_Graph_Preferences_Editor",
    "ACQR_Output_Preferences_Editor", "ACQR_Spectrum_Inspector",
};

// Starts with a blank because it is joined directly to the end of a sentence.
constexpr const char *k_acqr_sci_caution_tail =
    " (To eliminate this prompt deselect \"Use Caution Warnings\" in the Main sub editor)";


// An answer that confirms: the first button, or no answer record at all.
bool acqr_sci_confirmed(ZQ_Root *answer) { return !answer || ZDAQ_alert_answer(answer) == 1; }

// A caution message: the text, then the caution tail, built in one string.
std::string acqr_sci_caution(const char *text) {
  // Returned by value. Callers hand c_str() of the result to the alert, so they keep the string in
  // a local until the alert has been made.
  std::string message(text);
  message.append(k_acqr_sci_caution_tail);
  return message;
}

std::string acqr_sci_date_text(double seconds) {
  // NaN and infinity have no calendar date, and converting them to time_t would be undefined, so
  // they end here.
  if (!std::isfinite(seconds)) return "None";
  // Rounds down, so a time before the epoch also falls into the second that contains it: 1.9 gives
  // 1 and -0.5 gives -1, where a plain cast would give 0.
  const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
  std::tm parts{};
  // Fills the local struct, so no static buffer is shared between threads. The text is in the
  // local time zone.
  localtime_r(&t, &parts);
  char buffer[64];
  // strftime returns the number of characters written, 19 for a four-digit year, and the string
  // takes exactly that many.
  return std::string(buffer, std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts));
}

}  // namespace

// An index equal to count is already refused: with a count of 8, 7 is the last one that yields a
// name.
const char *ACQR_editor_name_at(const char *const *names, uint32_t count, uint32_t index) {
  return names && index < count ? names[index] : nullptr;
}

// Gives one curve the same colour in the signal and the spectrum preferences. Existing entries are
// changed in place; a list that is too short is left alone while the other is still handled. With
// 4 signal colours and 2 spectrum colours, index 3 changes the signal list only. Opening the
// change and noting it in the archive are left to the caller.
void ACQR_copy_curve_color(ZQ_Root *archive_object, uint32_t index, ZQ_Root *color) {
  auto *archive = dynamic_cast<ZDAQ_DAQ_Preferences_Archive *>(archive_object);
  auto *value = dynamic_cast<KOT_Color_Value *>(color);
  if (!archive || !value) return;
  // The casts give both elements one type, which a braced list in a range-based for needs.
  for (ZDAQ_DAQ_Graph_Output_Preferences *record :
       {static_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(archive->get_ZDAQ_signal_output_preferences()),
        static_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(archive->get_ZDAQ_spectrum_output_preferences())}) {
    KOF_Object_Array *colors = record ? record->get_ZDAQ_curve_colors() : nullptr;
    auto *entry = colors && index < colors->length ? dynamic_cast<KOT_Color_Value *>(colors->elements[index]) : nullptr;
    if (entry) entry->color = value->color;
  }
}

// One record serves all inspectors of this class. The class setup function at the end calls this
// so that the record is built during setup.
KOT_Editor_Information *ACQR_Strip_Chart_Inspector::get_KOT_class_editor_information() {
  static KOT_Editor_Information *record = [] {
    return HKE_new_editor_information(k_acqr_sci_editor_names, ACQR_STRIP_CHART_SLOT_COUNT, ACQR_BUNDLE_NAME, KOT_EDITOR_LAYOUT_LISTS_ONLY);
  }();
  return record;
}

const char *ACQR_Strip_Chart_Inspector::ACQR_editor_class_name_at(uint32_t index) {
  return ACQR_editor_name_at(k_acqr_sci_editor_names, ACQR_STRIP_CHART_SLOT_COUNT, index);
}

ACQR_Strip_Chart_Inspector *ACQR_Strip_Chart_Inspector::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                         uint32_t index) {
  // Releasing first keeps a repeated init from leaking the earlier array. The slots are in place
  // before the base initialiser runs, so whatever reaches amplitude_value_fields from there finds
  // them.
  ZQ_RELEASE(amplitude_value_fields);
  amplitude_value_fields = ACQR_new_control_slots(ACQR_VALUE_SLOTS);
  ACQR_Graphic_Inspector::KOT_init_with_user_facility_index(facility, index);
  shown_page = ACQR_PAGE_NONE;
  return this;
}

// Gives up what this class owns: the slot array from init and the two sub-editors from
// HKE_create_surrogates. The controllers, row store and archive are not released here.
ACQR_Strip_Chart_Inspector::~ACQR_Strip_Chart_Inspector() {
  ZQ_RELEASE(amplitude_value_fields);
  ZQ_RELEASE(signal_plot);
  ZQ_RELEASE(channel_values);
}

KOF_String *ACQR_Strip_Chart_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("ACQR_Strip_Chart_Overview");
  return name;
}

// Both sub-editors are dropped before new ones are made, so a second call does not leak them.
// channel_values is set only when a class of that name is found and derives from
// HKE_Editor_Surrogate, so each use of it has to test for null.
void ACQR_Strip_Chart_Inspector::HKE_create_surrogates() {
  ZQ_RELEASE(signal_plot);
  ZQ_RELEASE(channel_values);
  signal_plot = static_cast<ACQR_Date_Tick_Editor *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(ACQR_Date_Tick_Editor::KOF_class_record(), this, 0));
  // The channel values editor joins when its class is loaded.
  if (ZQ_Class *table = KOF_class_from_name("ACQR_Channel_Table_Editor"))
    if (table->KOF_is_subclass_of_class(HKE_Editor_Surrogate::KOF_class_record()))
      channel_values = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(table, this, 0);
}

void ACQR_Strip_Chart_Inspector::HKE_bind_controls() {
  ACQR_Graphic_Inspector::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // Each row ties a component name to the member that receives the control and to the action it
  // sends. A null action marks a read-out that sends nothing.
  const HKE_Control_Binding bindings[] = {
      {"last_date_text_field", &last_date_field, nullptr},
      {"last_sample_index_text_field", &last_sample_index_field, nullptr},
      {"sample_time_interval_text_field", &sample_interval_field, "ACQR_sample_interval_changed:"},
      {"time_transformation_pub", &time_base_popup, "ACQR_time_base_changed:"},
      {"record_button", &record_button, "ACQR_record_clicked:"},
      {"delete_button", &delete_button, "ACQR_delete_clicked:"},
      {"acquire_button", &acquire_button, "ACQR_acquire_clicked:"},
      {"is_active_button", &is_active_button, "ACQR_active_clicked:"},
  };
  HKE_register_control_bindings(registry, bindings);
  // The slot number is part of the component name, so one call covers the whole array. The array
  // must exist by now, which init sees to.
  registry->KOI_register_components_in_array_format_action(amplitude_value_fields, "amplitude_value_%u_text_field",
                                                           nullptr);
}

// Runs one call on each sub-editor that exists, signal_plot first. The expansion ends in its own
// semicolon, so uses are written without one. The cast brings signal_plot to the type of
// channel_values for the braced list.
#define ACQR_SCI_EACH_SUB(CALL)                                                        \
  for (HKE_Editor_Surrogate *sub : {static_cast<HKE_Editor_Surrogate *>(signal_plot), channel_values}) \
    if (sub) sub->CALL;

void ACQR_Strip_Chart_Inspector::HKE_configure_controls() {
  ACQR_Graphic_Inspector::HKE_configure_controls();
  ACQR_SCI_EACH_SUB(HKE_configure_controls())
  ACQR_clear_control_slots(amplitude_value_fields);
}

void ACQR_Strip_Chart_Inspector::HKE_update_controls() {
  ACQR_Graphic_Inspector::HKE_update_controls();
  // Values, last date and last index are only written by the inspector, so they take no typing.
  // The sample interval is the one field here that does, and its edits arrive in
  // ACQR_sample_interval_changed.
  for (uint32_t i = 0; i < ACQR_VALUE_SLOTS; ++i) ACQR_set_field_editable(ACQR_slot(amplitude_value_fields, i), false);
  ACQR_set_field_editable(last_date_field, false);
  ACQR_set_field_editable(last_sample_index_field, false);
  ACQR_set_field_editable(sample_interval_field, true);
  ACQR_SCI_EACH_SUB(HKE_update_controls())
}

void ACQR_Strip_Chart_Inspector::HKE_clear_host_view() {
  ACQR_Graphic_Inspector::HKE_clear_host_view();
  ACQR_SCI_EACH_SUB(HKE_clear_host_view())
}

// Base and sub-editors are handed the list even when it is null; only the loop over the value
// fields tests it. Empty slots are skipped, so this loop adds no null elements.
void ACQR_Strip_Chart_Inspector::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Graphic_Inspector::HKE_collect_key_views(list);
  ACQR_SCI_EACH_SUB(HKE_collect_key_views(list))
  for (uint32_t i = 0; list && i < ACQR_VALUE_SLOTS; ++i)
    if (ZQ_Root *field = ACQR_slot(amplitude_value_fields, i)) list->KOF_object_array_append_element(field);
}

// The sub-editors are detached after the base and kept for the next attach.
void ACQR_Strip_Chart_Inspector::KOT_detach_from_graphic() {
  ACQR_Graphic_Inspector::KOT_detach_from_graphic();
  ACQR_SCI_EACH_SUB(KOT_detach_from_graphic())
}

void ACQR_Strip_Chart_Inspector::KOT_release_edit_part() {
  ACQR_Graphic_Inspector::KOT_release_edit_part();
  ACQR_SCI_EACH_SUB(KOT_release_edit_part())
}

// Asks the base, then signal_plot, then channel_values, and returns the first match. The loop is
// written out instead of using ACQR_SCI_EACH_SUB because each result has to be examined.
ZQ_Root *ACQR_Strip_Chart_Inspector::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = ACQR_Graphic_Inspector::KOT_editor_for_registration_name(name)) return found;
  for (HKE_Editor_Surrogate *sub : {static_cast<HKE_Editor_Surrogate *>(signal_plot), channel_values})
    if (sub)
      if (ZQ_Root *found = sub->KOT_editor_for_registration_name(name)) return found;
  return nullptr;
}

void ACQR_Strip_Chart_Inspector::HKE_build_tabs() {
  keeps_layout = 1;
  editor_information = get_KOT_class_editor_information();
  ACQR_use_bundle_layouts(this);
  // The "Main" entry leads to the acquisition control editor, not to the template of the same
  // title added below, which is this inspector's own main page.
  const char *const entries[][2] = {
      {"Strip Chart", "KOT_show_main_tab:"},    {"Device", "ACQR_show_device_editor:"},
      {"Channels", "ACQR_show_channels_editor:"}, {"Graph", "ACQR_show_graph_editor:"},
      {"Export", "ACQR_show_export_editor:"},   {"Spectrum", "ACQR_show_spectrum_editor:"},
      {"Main", "ACQR_show_main_editor:"},
  };
  for (const auto &entry : entries) ACQR_add_tab_entry(this, entry[0], entry[1]);
  ACQR_add_tab_template(this, "ACQR_Strip_Chart_Editor_Main", HKE_TAB_GROUP_MAIN, "Main", "ACQR_update_main_page");
  ACQR_add_tab_template(this, "ACQR_Strip_Chart_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data",
                        "ACQR_update_data_page");
  ACQR_add_page_template(this, "ACQR_Strip_Chart_Editor_Prototypes", HKE_TAB_GROUP_TYPICAL, "Typical",
                         "ACQR_update_prototypes_page");
  ACQR_add_page_template(this, "ACQR_Strip_Chart_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated",
                         "ACQR_update_prototypes_page");
  ACQR_add_page_template(this, "ACQR_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "ACQR_update_help_page");
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (host) host->HKE_install_tabs();
  // The sub-editors are installed once the host has its tabs, each under its own class name. A
  // missing host is passed on as null.
  if (signal_plot) {
    ZQ_Ref<KOF_String> name(KOF_new_string("ACQR_Date_Tick_Editor"));
    signal_plot->HKE_install_in_editor_view(host, name.get());
  }
  if (channel_values) {
    ZQ_Ref<KOF_String> name(KOF_new_string("ACQR_Channel_Table_Editor"));
    channel_values->HKE_install_in_editor_view(host, name.get());
  }
}

void ACQR_Strip_Chart_Inspector::KOT_attach_to_graphic(ZQ_Root *object) {
  // The base attach runs first, since data_controller is read after it. ACQR_PAGE_NONE makes the
  // next page update refresh for the new graphic even if the same page was on view before.
  ACQR_Graphic_Inspector::KOT_attach_to_graphic(object);
  shown_page = ACQR_PAGE_NONE;
  if (signal_plot) signal_plot->ACQR_bind_presenter_host(data_controller ? data_controller->get_HK_signal_presenter() : nullptr, this);
  // channel_values is known here only as a surrogate, so the bind goes by selector, and only if
  // the object answers to it. The argument array holds pointers to the values, hence the address
  // of the local host; "v@" describes no result and one object argument.
  if (channel_values && channel_values->KOF_responds_to_selector(ZQ_SEL("ACQR_bind_host:"))) {
    ZQ_Root *host = this;
    void *args[] = {&host};
    channel_values->KOF_perform_selector_with_arguments(ZQ_SEL("ACQR_bind_host:"), "v@", args, nullptr);
  }
}

// ---- Pages ----

uint8_t ACQR_Strip_Chart_Inspector::ACQR_show_editor_at_sender(uint32_t index, ZQ_Root *sender) {
  // Returns 1 once the editor has been asked to show the edited object, and 0 without a message
  // when the name, class, facility or editor is missing. An index out of range gives a null name,
  // skips the class lookup and so ends in 0 as well.
  const char *name = ACQR_editor_class_name_at(index);
  ZQ_Ref<KOF_String> text(name ? KOF_new_string(name) : nullptr);
  ZQ_Class *cls = text ? KOT_editor_class_for_name(text.get()) : nullptr;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *editor = cls && facility ? dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, get_KOT_owner()))
                                 : nullptr;
  if (!editor) return 0;
  editor->KOT_show_for_object_sender(get_KOT_edited_object(), sender);
  return 1;
}

// The result is ignored in these show methods, so a tab whose editor cannot be found simply does
// nothing.
void ACQR_Strip_Chart_Inspector::ACQR_show_device_editor(ZQ_Root *sender) { ACQR_show_editor_at_sender(ACQR_SLOT_DEVICE, sender); }
void ACQR_Strip_Chart_Inspector::ACQR_show_channels_editor(ZQ_Root *sender) { ACQR_show_editor_at_sender(ACQR_SLOT_CHANNELS, sender); }
void ACQR_Strip_Chart_Inspector::ACQR_show_graph_editor(ZQ_Root *sender) { ACQR_show_editor_at_sender(ACQR_SLOT_GRAPH, sender); }
void ACQR_Strip_Chart_Inspector::ACQR_show_export_editor(ZQ_Root *sender) { ACQR_show_editor_at_sender(ACQR_SLOT_EXPORT, sender); }
void ACQR_Strip_Chart_Inspector::ACQR_show_spectrum_editor(ZQ_Root *sender) { ACQR_show_editor_at_sender(ACQR_SLOT_SPECTRUM, sender); }
void ACQR_Strip_Chart_Inspector::ACQR_show_main_editor(ZQ_Root *sender) {
  ACQR_show_editor_at_sender(ACQR_SLOT_ACQUISITION_CONTROL, sender);
}

void ACQR_Strip_Chart_Inspector::ACQR_update_main_page() {
  // A page is filled when it comes into view. Going from Main to Data and back fills it again,
  // because shown_page then differs; staying on Main leaves further refreshes to
  // ACQR_acquisition_did_update.
  if (shown_page == ACQR_PAGE_MAIN) return;
  shown_page = ACQR_PAGE_MAIN;
  ACQR_Graphic_Inspector::ACQR_update_main_page();
  ACQR_show_latest_values();
  ACQR_show_sample_interval();
  ACQR_show_time_base();
  ACQR_sync_acquire_button();
  ACQR_show_record_button();
  ACQR_show_active_button();
  if (signal_plot) signal_plot->KOT_update_controls();
}

void ACQR_Strip_Chart_Inspector::ACQR_update_data_page() {
  if (shown_page == ACQR_PAGE_DATA) return;
  shown_page = ACQR_PAGE_DATA;
  if (channel_values) channel_values->KOT_update_controls();
}

// Refreshes what is on view and leaves the other page to its own update method. With
// ACQR_PAGE_NONE, as after an attach, nothing is done.
void ACQR_Strip_Chart_Inspector::ACQR_acquisition_did_update() {
  if (shown_page == ACQR_PAGE_DATA) {
    if (channel_values && channel_values->KOF_responds_to_selector(ZQ_SEL("ACQR_acquisition_did_update")))
      channel_values->KOF_perform_selector(ZQ_SEL("ACQR_acquisition_did_update"));
  } else if (shown_page == ACQR_PAGE_MAIN) {
    ACQR_show_latest_values();
    // Compares the stored flag with the run state, in case acquisition started or stopped by
    // another route than this button. Comparing with 0 first makes any nonzero flag count as
    // acquiring. On a difference ACQR_sync_acquire_button settles both the button and the flag, so
    // the next update has nothing to do.
    ZDAQ_DAQ_Main_Preferences *main = preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
    const bool acquiring = data_controller && data_controller->get_HK_run_state() == ACQR_ACQUIRING_STATE;
    if (main && (main->get_ZDAQ_is_acquiring() != 0) != acquiring) ACQR_sync_acquire_button();
    if (signal_plot) signal_plot->ACQR_update_date_window_controls();
  }
}

// ---- Read-outs ----

void ACQR_Strip_Chart_Inspector::ACQR_clear_values() {
  // Puts the read-outs into their state for no sample, both before the first one arrives and after
  // the data has been deleted.
  for (uint32_t i = 0; i < ACQR_VALUE_SLOTS; ++i)
    if (ZQ_Root *field = ACQR_slot(amplitude_value_fields, i)) {
      ACQR_set_field_text(field, "None");
      ACQR_enable_control(field, false);
    }
  ACQR_set_field_text(last_date_field, "None");
  ACQR_enable_control(last_date_field, false);
  ACQR_set_field_text(last_sample_index_field, "0");
  ACQR_enable_control(last_sample_index_field, false);
}

void ACQR_Strip_Chart_Inspector::ACQR_show_latest_values() {
  ZDAQ_DAQ_Acquisition_Alerts *monitor = acquisition_controller ? acquisition_controller->get_ZDAQ_monitor() : nullptr;
  KOF_Double_Array *values = monitor ? monitor->get_ZDAQ_latest_values() : nullptr;
  const uint32_t n = values ? values->length : 0;
  // The marker also stands in for a missing monitor, so no monitor, an empty value array and a
  // count not yet set all meet in the one test below.
  const uint32_t index = monitor ? monitor->get_ZDAQ_latest_count() : ACQR_NO_SAMPLE_INDEX;
  if (n == 0 || index == ACQR_NO_SAMPLE_INDEX) {
    ACQR_clear_values();
    return;
  }
  // Values beyond the number of fields are dropped, and spare fields are blanked and disabled.
  // With 2 values and 4 fields, fields 0 and 1 show numbers while 2 and 3 go empty, which sets
  // them apart from the "None" of having no data.
  const uint32_t shown = std::min(n, ACQR_VALUE_SLOTS);
  for (uint32_t i = 0; i < ACQR_VALUE_SLOTS; ++i) {
    ZQ_Root *field = ACQR_slot(amplitude_value_fields, i);
    if (!field) continue;
    if (i < shown) {
      ACQR_set_field_number(field, values->elements[i]);
      ACQR_enable_control(field, true);
    } else {
      ACQR_set_field_text(field, "");
      ACQR_enable_control(field, false);
    }
  }
  ACQR_set_field_text(last_date_field, acqr_sci_date_text(monitor->get_ZDAQ_latest_time()));
  ACQR_enable_control(last_date_field, true);
  // The index counts from zero but is shown from one: index 0 reads "1", so "0" is left to mean no
  // sample. Widening to 64 bits before adding keeps 4294967295 from wrapping to 0.
  ACQR_set_field_text(last_sample_index_field, std::to_string(uint64_t(index) + 1));
  ACQR_enable_control(last_sample_index_field, true);
}

void ACQR_Strip_Chart_Inspector::ACQR_show_sample_interval() {
  // Reads the stored interval, which is why a refused entry can be replaced by calling this.
  // Without mapping preferences the field keeps its text.
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping =
      preferences_archive ? preferences_archive->get_ZDAQ_mapping_preferences() : nullptr;
  if (mapping) ACQR_set_field_number(sample_interval_field, ACQR_seconds_of(mapping->get_ZDAQ_sample_interval()));
}

void ACQR_Strip_Chart_Inspector::ACQR_show_time_base() {
  // Item 1 stands for the derived time base and item 0 for any other mode; ACQR_time_base_changed
  // maps back the same way. Without a row store the popup is left as it is.
  if (row_store) ACQR_select_popup_item(time_base_popup, row_store->get_HK_time_axis_mode() == ACQR_TIME_BASE_DERIVED ? 1 : 0);
}

// The data controller's run state decides: the button follows it and the stored flag is brought
// into line. No data controller counts as not acquiring. The flag is written only when it differs,
// so a plain refresh leaves the preferences alone.
void ACQR_Strip_Chart_Inspector::ACQR_sync_acquire_button() {
  const bool acquiring = data_controller && data_controller->get_HK_run_state() == ACQR_ACQUIRING_STATE;
  ACQR_set_button_state(acquire_button, acquiring);
  ZDAQ_DAQ_Main_Preferences *main = preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
  if (main && (main->get_ZDAQ_is_acquiring() != 0) != acquiring) main->set_ZDAQ_is_acquiring(acquiring ? 1 : 0);
}

// A missing row store reads as not recording.
void ACQR_Strip_Chart_Inspector::ACQR_show_record_button() {
  ACQR_set_button_state(record_button, row_store && row_store->get_HK_is_recording() == ACQR_RECORDING);
}

void ACQR_Strip_Chart_Inspector::ACQR_show_active_button() {
  ACQR_enable_control(is_active_button, true);
  // On while the graph's layer hands its mouse events to a qualifier.
  auto *owner = dynamic_cast<KOT_Graphic_Master *>(owner_graphic);
  // The state is read from the owner's edit part and not kept in this inspector. With no owner, or
  // one whose edit part is not a layer's, the button shows off.
  auto *edit = owner ? dynamic_cast<HK_Layer_Edit *>(owner->get_KOT_edit_part()) : nullptr;
  ACQR_set_button_state(is_active_button, edit && edit->get_HK_event_qualifier());
}

// ---- Actions ----

void ACQR_Strip_Chart_Inspector::ACQR_sample_interval_changed(ZQ_Root *sender) {
  // The bound field wins over the sender, which serves only when the layout has no such field.
  ZQ_Root *field = sample_interval_field ? sample_interval_field : sender;
  KOF_Time_Value interval{0, 0};
  // A refused entry is reported and the field goes back to the stored interval. The return comes
  // before any controller or preference is touched.
  if (!ACQR_sample_interval_for_seconds(ACQR_field_number(field), &interval)) {
    ACQR_report(get_KOT_user_facility(), ACQR_SAMPLE_INTERVAL_MESSAGE, field);
    ACQR_show_sample_interval();
    return;
  }
  // Writes back the interval as converted, so the field shows what will be used and not the text
  // as typed.
  ACQR_set_field_number(field, ACQR_seconds_of(interval));
  if (data_controller) {
    data_controller->HK_set_acquisition_interval_nanoseconds(interval.second, interval.nanosecond);
    // The refresh interval is derived from the sample interval, so it is worked out again on each
    // change. The timer restarts last, once both new values are set.
    const KOF_Time_Value refresh = ACQR_refresh_interval_for(interval);
    data_controller->HK_set_refresh_interval_nanoseconds(refresh.second, refresh.nanosecond);
    data_controller->HK_restart_refresh_timer();
  }
  ACQR_set_change_label("Sample Interval");
  ACQR_begin_change();
  // The data controller took the interval above; this stores it in the preferences, where
  // ACQR_show_sample_interval reads it.
  if (ZDAQ_DAQ_Channel_Mapping_Preferences *mapping =
          preferences_archive ? preferences_archive->get_ZDAQ_mapping_preferences() : nullptr)
    mapping->set_ZDAQ_sample_interval(interval);
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
  ACQR_end_change();
}

void ACQR_Strip_Chart_Inspector::ACQR_time_base_changed(ZQ_Root *sender) {
  const uint32_t item = ACQR_popup_item(sender ? sender : time_base_popup);
  ACQR_set_change_label("Time Base");
  ACQR_begin_change();
  if (row_store) row_store->set_HK_time_axis_mode(item == 1 ? ACQR_TIME_BASE_DERIVED : ACQR_TIME_BASE_CLOCK);
  // The old axis range may not fit another time base, so autoscale is forced once the mode is set,
  // and the date window controls are refreshed after that.
  if (signal_plot) {
    signal_plot->ACQR_force_autoscale();
    signal_plot->ACQR_update_date_window_controls();
  }
  ACQR_end_change();
}

void ACQR_Strip_Chart_Inspector::ACQR_set_recording_state(int32_t state) {
  // Any state but ACQR_RECORDING is taken as a pause. Pausing sets the flag and then flushes the
  // row store; starting flushes nothing but forces the signal graph to autoscale.
  if (!row_store) return;
  if (state == ACQR_RECORDING) {
    row_store->set_HK_is_recording(ACQR_RECORDING);
    if (signal_plot) signal_plot->ACQR_force_autoscale();
  } else {
    row_store->set_HK_is_recording(ACQR_RECORDING_PAUSED);
    row_store->HK_flush_and_set_last_row_state(1);
  }
}

void ACQR_Strip_Chart_Inspector::ACQR_record_clicked(ZQ_Root *sender) {
  // The click has already toggled the button, so its state is the one being asked for: on means
  // start.
  const bool on = ACQR_button_state(sender ? sender : record_button) != 0;
  if (ACQR_uses_caution_warnings()) {
    // Only the prompt is prepared here. The change waits in ACQR_record_confirmed, which works
    // from the row store instead of the button.
    const std::string message =
        on ? acqr_sci_caution("You are about to start recording data. Previous recording, if any, will be retained and "
                         "appended by new data once you start recording again.")
           : acqr_sci_caution("You are about to stop the recording of data. All previous data is kept, however you will "
                         "loose any future data while recording is off. While not recording, data is still being "
                         "acquired and you will be able to view current data values in the current values text "
                         "fields, but not on the graph.");
    ZQ_Root *alert = ACQR_alert_action_title_message_first_second(
        "ACQR_record_confirmed:", on ? "Start Recording Data" : "Stop Recording Data", message.c_str(),
        on ? "Start Recording" : "Stop Recording", "Cancel");
    if (alert) ACQR_run_alert_for(alert, sender);
    else ACQR_show_record_button();  // nobody can answer: nothing changes
    return;
  }
  ACQR_set_change_label(on ? "Start Recording" : "Stop Recording");
  ACQR_begin_change();
  ACQR_set_recording_state(on ? ACQR_RECORDING : ACQR_RECORDING_PAUSED);
  ACQR_end_change();
}

void ACQR_Strip_Chart_Inspector::ACQR_record_confirmed(ZQ_Root *answer) {
  // After a cancel the button still shows the clicked state, so it is set back from the row store.
  if (!acqr_sci_confirmed(answer)) {
    ACQR_show_record_button();
    return;
  }
  // The direction comes from the row store when the answer arrives: if it is recording, the change
  // is labelled "Stop Recording" and the store is paused, otherwise the reverse.
  const bool recording = row_store && row_store->get_HK_is_recording() == ACQR_RECORDING;
  ACQR_set_change_label(recording ? "Stop Recording" : "Start Recording");
  ACQR_begin_change();
  ACQR_set_recording_state(recording ? ACQR_RECORDING_PAUSED : ACQR_RECORDING);
  ACQR_end_change();
  // Reading the button back from the store also covers a missing row store, where nothing was
  // changed.
  ACQR_show_record_button();
}

void ACQR_Strip_Chart_Inspector::ACQR_delete_clicked(ZQ_Root *sender) {
  if (ACQR_uses_caution_warnings()) {
    const std::string message =
        acqr_sci_caution("You are about to delete all previous data including the real-time backup if on. Do you really "
                    "want to delete?");
    ZQ_Root *alert = ACQR_alert_action_title_message_first_second("ACQR_delete_confirmed:", "Delete All Data",
                                                                  message.c_str(), "Delete", "Cancel");
    // Without an alert nobody can answer, and the data is kept.
    if (alert) ACQR_run_alert_for(alert, sender);
    return;
  }
  // With warnings off the deletion goes straight through the confirmed method, whose null answer
  // counts as consent.
  ACQR_delete_confirmed(nullptr);
}

void ACQR_Strip_Chart_Inspector::ACQR_delete_confirmed(ZQ_Root *answer) {
  if (!acqr_sci_confirmed(answer)) return;
  ACQR_set_change_label("Delete Data Repository");
  ACQR_begin_change();
  // The data goes first, so the read-outs and graphs refreshed below already reflect the empty
  // store. Flag 1 asks for the signal graph as well as the spectrum.
  if (data_controller) data_controller->HK_clear_data();
  ACQR_clear_values();
  ACQR_rebuild_graphs(1);
  if (acquisition_controller) {
    // Backup is set to none before it can start again, so the earlier one does not simply run on
    // past the deletion. It restarts only if the preferences name a type other than none and both
    // a row store and a file set are at hand.
    acquisition_controller->ZDAQ_apply_backup_type(ZDAQ_BACKUP_NONE);
    ZDAQ_DAQ_Main_Preferences *main = preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
    if (main && main->get_ZDAQ_backup_type() != ZDAQ_BACKUP_NONE && row_store)
      if (HK_Backstore_File_Set *files = acquisition_controller->ZDAQ_backup_file_set())
        row_store->HK_start_backup_with_file_set(files);
  }
  ACQR_end_change();
}

void ACQR_Strip_Chart_Inspector::ACQR_acquire_clicked(ZQ_Root *sender) {
  ZDAQ_DAQ_Unit_Device_Attributes *unit =
      preferences_archive ? preferences_archive->get_ZDAQ_unit_device_attributes() : nullptr;
  // Nothing goes ahead without a selected device configuration. The click has already toggled the
  // button, so it is set back before the message is reported.
  if (!unit || !unit->get_ZDAQ_selected_configuration()) {
    ACQR_sync_acquire_button();
    ACQR_report(get_KOT_user_facility(), ACQR_MISSING_UNIT_MESSAGE, sender ? sender : acquire_button);
    return;
  }
  if (ACQR_uses_caution_warnings()) {
    // The wording follows the run state, not the button: while data is being acquired, the click
    // is a request to stop.
    const bool acquiring = data_controller && data_controller->get_HK_run_state() == ACQR_ACQUIRING_STATE;
    const std::string message =
        acquiring ? acqr_sci_caution("You are about to stop acquiring data so that no data will be collected. Do you "
                                "really want to stop?")
                  : acqr_sci_caution("You are about to start the data acquisition which means new data will be appended "
                                "to the existing data. Do you really want to start?");
    ZQ_Root *alert = ACQR_alert_action_title_message_first_second(
        "ACQR_acquire_confirmed:", acquiring ? "Stop Acquiring Data" : "Start Acquiring Data", message.c_str(),
        acquiring ? "Stop" : "Start", "Cancel");
    if (alert) ACQR_run_alert_for(alert, sender);
    else ACQR_sync_acquire_button();
    return;
  }
  // Without a prompt the same method does the work, with null standing for a yes.
  ACQR_acquire_confirmed(nullptr);
}

void ACQR_Strip_Chart_Inspector::ACQR_acquire_confirmed(ZQ_Root *answer) {
  // Read before anything changes, because it decides the label, the new flag and whether to stop
  // or start.
  const bool acquiring = data_controller && data_controller->get_HK_run_state() == ACQR_ACQUIRING_STATE;
  if (!acqr_sci_confirmed(answer)) {
    // A cancel leaves acquisition alone, so only the button is turned back to the real run state.
    ACQR_set_button_state(acquire_button, acquiring);
    return;
  }
  ZDAQ_DAQ_Main_Preferences *main = preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
  ACQR_set_change_label(acquiring ? "Stop Acquisition" : "Start Acquisition");
  ACQR_begin_change();
  // The flag records the intended state before the controller is called. Should the run state turn
  // out otherwise, the next ACQR_sync_acquire_button brings the flag back in line with it.
  if (main) main->set_ZDAQ_is_acquiring(acquiring ? 0 : 1);
  if (acquisition_controller) {
    if (acquiring) acquisition_controller->ZDAQ_stop_acquisition();
    else acquisition_controller->ZDAQ_start_acquisition();
  }
  ACQR_end_change();
}

void ACQR_Strip_Chart_Inspector::ACQR_active_clicked(ZQ_Root *sender) {
  const bool on = ACQR_button_state(sender ? sender : is_active_button) != 0;
  auto *script = dynamic_cast<KOT_Graphic_Script *>(script_part);
  // The public object is made only if the script part has none, so repeated clicks reuse the first
  // one.
  if (script && !script->get_KOT_public_object()) {
    auto *made = static_cast<ZQPUBLIC_StripChart *>((new ZQPUBLIC_StripChart)->init_HK_with_master(get_KOT_edited_object()));
    script->set_KOT_public_object(made);
    made->HK_ensure_event_qualifier();
  }
  auto *owner = dynamic_cast<KOT_Graphic_Master *>(owner_graphic);
  auto *owner_script = owner ? owner->get_KOT_script_part() : nullptr;
  // A layer without a public object gets one of its kind first.
  if (owner_script && !owner_script->get_KOT_public_object())
    if (HK_Class_Information *info = HK_class_information_of(owner->get_KOF_class()))
      info->HK_attach_public_object(owner);
  // Looked up again, since the step above may just have attached one.
  ZQ_Root *owner_public = owner_script ? owner_script->get_KOT_public_object() : nullptr;
  const char *send = on ? "enableEventQualifier" : "disableEventQualifier";
  // The owner's public object is driven by selector name, so one that does not answer to it is
  // passed over without an error.
  if (owner_public && owner_public->KOF_responds_to_selector(KOF_selector_from_name(send)))
    owner_public->KOF_perform_selector(KOF_selector_from_name(send));
  // The public spectra and the page layer's use of qualifiers follow the same button, so they
  // switch together with the owner's qualifier.
  if (acquisition_controller) {
    if (on) acquisition_controller->ZDAQ_attach_public_spectra();
    else acquisition_controller->ZDAQ_detach_public_spectra();
  }
  if (auto *page = dynamic_cast<KOT_Page_Layer *>(page_layer)) page->set_KOT_does_use_event_qualifiers(on ? 1 : 0);
}

// The graphs are rebuilt inside the change, after the copy, with flag 1 because the colour went
// into both the signal and the spectrum list. The archive is told once the change is closed.
void ACQR_Strip_Chart_Inspector::ACQR_curve_color_changed_color(uint32_t index, ZQ_Root *color) {
  ACQR_set_change_label("Curve Color");
  ACQR_begin_change();
  ACQR_copy_curve_color(preferences_archive, index, color);
  ACQR_rebuild_graphs(1);
  ACQR_end_change();
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
}

void ACQR_Strip_Chart_Inspector::ACQR_subtype_changed(ZQ_Root *sender) {
  const uint32_t item = ACQR_popup_item(sender ? sender : subtype_popup);
  uint32_t variant = 0;
  // An item with no variant is the request to delete the specialisation, so it becomes a prompt,
  // and without an alert the popup goes back. For other items only the editor variant changes;
  // data and controllers stay.
  if (!ACQR_variant_for_subtype_item(item, &variant)) {
    ZQ_Root *alert = ACQR_alert_action_title_message_first_second(
        "ACQR_delete_specialization_confirmed:", "Delete Specialization",
        "Deleting Specialization removes all data and data acquisition attributes and restores the graph to its "
        "universal form. Do you wish to Delete?",
        "Delete", "Cancel");
    if (alert) ACQR_run_alert_for(alert, sender);
    else ACQR_update_subtype_popup();
    return;
  }
  ACQR_set_change_label("Subtype");
  ACQR_begin_change();
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) edit->set_KOT_editor_variant(variant);
  ACQR_end_change();
  ACQR_show_in_inspector();
}

void ACQR_Strip_Chart_Inspector::ACQR_delete_specialization_confirmed(ZQ_Root *answer) {
  // After a cancel the popup still shows the item that was picked, so it is set back to the
  // subtype in force.
  if (!acqr_sci_confirmed(answer)) {
    ACQR_update_subtype_popup();
    return;
  }
  ACQR_set_change_label("Delete Specialization");
  ACQR_begin_change();
  auto *source = dynamic_cast<KOT_Graphic_Source *>(source_part);
  // The release gives up the source part's reference, so it is made only if that part really holds
  // this controller. The null test at the end keeps two null pointers from passing as a match.
  if (source && source->get_KOT_arranger() == acquisition_controller && acquisition_controller) {
    // The source part owned the controller: it goes with the specialisation.
    source->set_KOT_arranger(nullptr);
    acquisition_controller->KOF_release();
  }
  // Cleared after the release, so nothing in this inspector reaches a freed controller. The others
  // are only forgotten, not released, and later calls take their null paths.
  acquisition_controller = nullptr;
  data_controller = nullptr;
  row_store = nullptr;
  preferences_archive = nullptr;
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) edit->set_KOT_editor_variant(ACQR_VARIANT_UNIVERSAL);
  ACQR_end_change();
  ACQR_show_in_inspector();
}

#undef ACQR_SCI_EACH_SUB

extern "C" void ACQR_strip_chart_inspector_class_setup(int32_t mode) {
  // With another mode the exchange is not reached and the flag stays free for the real setup call.
  // Later mode 1 calls find it true and return.
  if (mode != 1 || acqr_strip_chart_ready.exchange(true)) return;
  ACQR_Strip_Chart_Inspector::get_KOT_class_editor_information();
}
