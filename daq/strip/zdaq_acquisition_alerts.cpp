/*
 * Puts acquisition alerts on a panel of the graph's page and turns the chosen button into a stop,
 * a restart, an enumeration or nothing. A show method first checks that no alert is up, then fills
 * the panel and names the did_end method that the answer goes to; these names are strings, so
 * renaming such a method means changing its string too. Stops and restarts go through
 * ZDAQ_restart_acquisition, whose flag decides whether acquisition starts again. The controller,
 * owner and graph are borrowed pointers and may be null, so the paths through them test each link.
 */
#include "daq/strip/zdaq_acquisition_alerts.h"

#include "daq/devices/zdaq_acquisition_source.h"
#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaq_service.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>

using hk_acquisition::Lock_Hold;

namespace {

constexpr const char *k_alerts_enumeration_message =
    "A DAQ device was added or taken away. Click Enumerate to account for the change. Click Ignore to continue "
    "without accounting for the device change. Click Stop Acquisition to stop data acquisition so you can figure "
    "out what to do. You can also select the Enumerate button in the Device sub editor to perform the enumeration "
    "at any time.";
constexpr const char *k_alerts_incorrect_message =
    "Data acquisition hardware is not configured correctly. This usually occurs the first time and the Apply "
    "button in the Device inspector has not been clicked or hardware is not plugged into the computer. Make sure "
    "appropriate DAQ hardware is plugged in, configure it, click Apply and then turn acquisition on to start "
    "acquisition.";
constexpr const char *k_alerts_not_found_message =
    "Data acquisition hardware has not been found. This usually occurs when hardware is configured but not "
    "plugged into the computer. Make sure your DAQ hardware is plugged in, configure it, click Apply and then "
    "select the Is Acquiring button on the Strip Chart editor to start acquisition.";
constexpr const char *k_alerts_critical_message =
    "An error was detected with your acquisition. This may be because your DAQ device is not setup, "
    "malfunctioned or is not plugged in. The best thing to do is to Stop Acquisition and then look at the Console "
    "messages for further information. You may also choose to Continue, but if the error persists then this panel "
    "will pop up again. You may also Reset Acquisition, which will stop the current acquisition and then start it "
    "again thus resetting all the initial device states. Resetting an acquisition will not delete any collected "
    "data.";

// The answers of the alerts, by button.
enum Zdaq_Alerts_Button : uint32_t {
  // Also stands for a null answer in the two handlers that read buttons. They test for null
  // themselves, because ZDAQ_alert_answer would turn it into the first button.
  ZDAQ_ALERTS_NONE = 0,
  ZDAQ_ALERTS_FIRST = 1,
  ZDAQ_ALERTS_SECOND = 2,
  ZDAQ_ALERTS_THIRD = 3,
};

// Creates the string on first use and writes an empty one for null text. That matters when a panel
// is used again: the hardware alert passes null for its second and third buttons, which clears
// titles such as Stop Acquisition left by an earlier critical alert.
void zdaq_alerts_set_text(KOF_Widestring **slot, const char *text) {
  if (!*slot) *slot = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  (*slot)->KOF_set_from_utf8(text ? text : "");
}

ZDAQ_DAQ_Main_Preferences *zdaq_alerts_main(ZQ_Root *owner) {
  auto *archive = dynamic_cast<ZDAQ_DAQ_Preferences_Archive *>(owner);
  return archive ? archive->get_ZDAQ_main_preferences() : nullptr;
}

// Reaches the enumerator by selector name through the controller's user facility, so this code
// needs no facility type that declares it. The result is null without a controller or facility,
// when the facility does not answer the selector, or when the object returned is of another class;
// callers must test it.
ZDAQ_DAQ_Service_Enumerator *zdaq_alerts_enumerator(HK_Data_Controller *controller) {
  ZQ_Root *facility = controller ? static_cast<ZQ_Root *>(controller->get_HK_user_facility()) : nullptr;
  ZQ_Selector selector = KOF_selector_from_name("ZDAQ_service_enumerator");
  if (!facility || !facility->KOF_responds_to_selector(selector)) return nullptr;
  ZQ_Root *answer = nullptr;
  facility->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer);
  return dynamic_cast<ZDAQ_DAQ_Service_Enumerator *>(answer);
}

}  // namespace

KOT_Page_Layer *ZDAQ_page_layer_of_graphic(KOT_Graphic_Master *graphic) {
  if (!graphic) return nullptr;
  // A graph that belongs to another graphic is looked up through that owner's widget first. Its
  // own widget is the fallback when the owner has none.
  ZQ_Root *widget = graphic->owner_graphic ? graphic->owner_graphic->widget : graphic->widget;
  if (!widget) widget = graphic->widget;
  auto *view = dynamic_cast<KOT_View_Master *>(widget);
  return view ? view->get_KOT_page_layer() : nullptr;
}

uint32_t ZDAQ_alert_answer(ZQ_Root *answer) {
  if (!answer) return ZDAQ_ALERTS_FIRST;
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  return callback ? callback->get_KOT_result_code() : ZDAQ_ALERTS_FIRST;
}

void ZDAQ_send_if_answered(ZQ_Root *receiver, const char *selector_name) {
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(selector_name);
  if (receiver->KOF_responds_to_selector(selector)) receiver->KOF_perform_selector(selector);
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Acquisition_Alerts, ZQ_Root, {}, {})

ZDAQ_DAQ_Acquisition_Alerts *ZDAQ_DAQ_Acquisition_Alerts::KOF_init() {
  ZQ_Root::KOF_init();
  data_controller = nullptr;
  owner = nullptr;
  graphic = nullptr;
  enumeration_done = 0;
  needs_display_update = 0;
  peak_rows_per_flush = 0;
  shortest_flush_interval = ZDAQ_MONITOR_SHORTEST_FLUSH_START;
  if (!latest_values) latest_values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_capacity(16));
  latest_time = 0;
  // The highest 32-bit value marks that no scan has been stored yet, which a count of 0 could not
  // do.
  latest_count = 0xFFFFFFFFu;
  return this;
}

// Only the array is released; the controller, owner and graph belong to others.
ZDAQ_DAQ_Acquisition_Alerts::~ZDAQ_DAQ_Acquisition_Alerts() { ZQ_RELEASE(latest_values); }

void ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_set_latest_values_count_time(KOF_Double_Array *values, uint32_t count,
                                                                     double time) {
  // Null values leave the time and count alone too, so the three fields keep describing the same
  // scan.
  if (!values) return;
  if (!latest_values) latest_values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_capacity(16));
  latest_values->KOF_double_array_copy_from(values);
  latest_time = time;
  latest_count = count;
}

// Flag 0 means stop and stay stopped, despite the name; other values start again. In both cases
// pending rows are flushed, recording is switched back on, the settings are marked as changed and
// the flush statistics return to their starting values. Callers pass 0 for Stop Acquisition and
// the device type for Reset Acquisition. Without a controller nothing happens, not even the reset
// of the statistics.
void ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_restart_acquisition(uint32_t flag) {
  if (!data_controller) return;
  data_controller->HK_stop_acquisition();
  if (HK_Backstore_Row_Store *store = data_controller->get_HK_data_repository()) {
    {
      // The flush runs under the store's flush lock, and the inner braces release that lock before
      // recording is switched on.
      Lock_Hold hold(store->get_HK_flush_lock());
      store->HK_flush_pending_rows();
    }
    store->set_HK_is_recording(1);
  }
  data_controller->set_HK_settings_changed(1);
  peak_rows_per_flush = 0;
  shortest_flush_interval = ZDAQ_MONITOR_SHORTEST_FLUSH_START;
  if (flag == 0) return;
  {
    HK_Data_Source *source = data_controller->get_HK_data_source();
    // The source lock covers only the push of the settings. The block ends before
    // HK_start_acquisition, so the start does not run with this hold in place.
    Lock_Hold hold(source ? source->get_HK_source_lock() : nullptr);
    data_controller->HK_push_settings_to_source();
  }
  data_controller->HK_start_acquisition();
}

KOT_Alert_Selector *ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_alert_panel() {
  KOT_Page_Layer *page = ZDAQ_page_layer_of_graphic(graphic);
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager() : nullptr;
  ZQ_Class *panel_class = KOT_Alert_Selector::get_KOT_implementation_class();
  if (!manager || !panel_class) return nullptr;
  // ZDAQ_alert_is_showing looks up the same class and variant. The two must stay alike, or the
  // check for an alert already on screen would ask about a different panel.
  return dynamic_cast<KOT_Alert_Selector *>(manager->KOT_selector_of_class_variant(panel_class, ZDAQ_ALERT_PANEL_VARIANT));
}

uint8_t ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_alert_is_showing() {
  KOT_Page_Layer *page = ZDAQ_page_layer_of_graphic(graphic);
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  ZQ_Class *panel_class = KOT_Alert_Selector::get_KOT_implementation_class();
  if (!manager || !panel_class) return 0;
  KOT_Selector_Panel *panel = manager->KOT_selector_of_class_variant(panel_class, ZDAQ_ALERT_PANEL_VARIANT);
  return panel && panel->KOT_is_presented() ? 1 : 0;
}

namespace {

// Prepares the panel with the monitor and the answer, the title, the
// buttons and the message, and shows it at the graph.
void zdaq_alerts_present(KOT_Alert_Selector *panel, ZQ_Root *target, const char *action, KOT_Graphic_Master *graph,
                         const char *title, const char *first, const char *second, const char *third,
                         const char *message) {
  // The target and action are set before the panel is shown, so an answer has somewhere to go. The
  // labels are updated after all five strings are in place and before presenting, so the panel
  // does not appear with the texts of an earlier alert.
  panel->KOT_prepare_alert_with_target_action(target, KOF_selector_from_name(action));
  zdaq_alerts_set_text(&panel->title_string, title);
  zdaq_alerts_set_text(&panel->first_button_title, first);
  zdaq_alerts_set_text(&panel->second_button_title, second);
  zdaq_alerts_set_text(&panel->third_button_title, third);
  zdaq_alerts_set_text(&panel->message_string, message);
  panel->KOT_update_labels();
  KOT_Page_Layer *page = ZDAQ_page_layer_of_graphic(graph);
  panel->KOT_present_at_graphic_in_view(graph, page ? page->get_KOT_host_view() : nullptr);
}

}  // namespace

void ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_show_device_change_alert() {
  if (ZDAQ_alert_is_showing()) return;
  KOT_Alert_Selector *panel = ZDAQ_alert_panel();
  if (!panel) {
    // With no panel to ask on, for instance when the graph is on no page, the null answer takes
    // the default branch of the handler and the devices are enumerated at once.
    ZDAQ_enumeration_alert_did_end(nullptr);
    return;
  }
  // Button numbers have meaning only within one alert: the third is Ignore here but Reset
  // Acquisition in the critical alert. The order of titles must match the cases in
  // ZDAQ_enumeration_alert_did_end.
  zdaq_alerts_present(panel, this, "ZDAQ_enumeration_alert_did_end:", graphic, "Enumeration Suggested", "Enumerate",
                      "Stop Acquisition", "Ignore", k_alerts_enumeration_message);
}

void ZDAQ_DAQ_Acquisition_Alerts::zdaq_clear_device_changes() {
  if (ZDAQ_DAQ_Service_Enumerator *enumerator = zdaq_alerts_enumerator(data_controller))
    enumerator->ZDAQ_clear_devices_changed();
}

void ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_enumeration_alert_did_end(ZQ_Root *answer) {
  // A missing record is no answer at all here: enumerate.
  const uint32_t button = answer ? ZDAQ_alert_answer(answer) : ZDAQ_ALERTS_NONE;
  // Codes 0 and 1 and a null answer all reach the default branch, so dismissing the panel
  // enumerates just as the first button does. Ignore and Stop Acquisition clear the enumerator's
  // record of changes instead and leave enumeration_done as it was.
  switch (button) {
    case ZDAQ_ALERTS_THIRD:  // Ignore
      zdaq_clear_device_changes();
      break;
    case ZDAQ_ALERTS_SECOND:  // Stop Acquisition
      ZDAQ_restart_acquisition(0);
      zdaq_clear_device_changes();
      break;
    default:  // Enumerate, or no answer
      if (ZDAQ_DAQ_Service_Enumerator *enumerator = zdaq_alerts_enumerator(data_controller))
        enumerator->ZDAQ_enumerate();
      // Set even when no enumerator was found, so it says that the answer was carried out, not
      // that devices were listed.
      enumeration_done = 1;
      break;
  }
}

// Takes one of two paths by device type. For the unit type it stops acquisition first and then
// explains the hardware problem with a single OK button. For other types, including 0 when there
// are no preferences, acquisition goes on while the critical alert waits for a choice.
uint8_t ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_show_error_alert() {
  if (ZDAQ_alert_is_showing()) return 0;
  ZDAQ_DAQ_Main_Preferences *main = zdaq_alerts_main(owner);
  const uint32_t device_type = main ? main->get_ZDAQ_device_type() : 0;
  if (device_type == ZDAQ_DEVICE_TYPE_UNIT) {
    auto *source = dynamic_cast<ZDAQ_DAQ_Acquisition_Source *>(data_controller ? data_controller->get_HK_data_source()
                                                                               : nullptr);
    ZDAQ_DAQ_Device *device = source ? source->get_ZDAQ_device() : nullptr;
    // Only a device that exists and has read status 0 counts as normal. A missing controller,
    // source or device leaves the pointer null and goes on to the Hardware Not Found text, while a
    // device with another status gets Hardware Incorrectly Configured.
    if (device && device->get_ZDAQ_read_status() == 0) return 0;
    ZDAQ_restart_acquisition(0);
    KOT_Alert_Selector *panel = ZDAQ_alert_panel();
    // Acquisition is already stopped at this point, so the problem counts as dealt with even if it
    // cannot be shown. Returning 0 would make the display step ask again.
    if (!panel) return 1;
    zdaq_alerts_present(panel, this, "ZDAQ_hardware_alert_did_end:", graphic,
                        device ? "Hardware Incorrectly Configured" : "Hardware Not Found", "OK", nullptr, nullptr,
                        device ? k_alerts_incorrect_message : k_alerts_not_found_message);
    return 1;
  }
  KOT_Alert_Selector *panel = ZDAQ_alert_panel();
  if (!panel) return 1;
  zdaq_alerts_present(panel, this, "ZDAQ_error_alert_did_end:", graphic, "Critical Message", "Continue",
                      "Stop Acquisition", "Reset Acquisition", k_alerts_critical_message);
  return 1;
}

// Tells the attached editor about the update only if the graph's edit part has editor variant 2
// and the editor answers the selector; otherwise it does nothing.
void ZDAQ_DAQ_Acquisition_Alerts::zdaq_notify_inspector() {
  KOT_Graphic_Edit *edit = graphic ? dynamic_cast<KOT_Graphic_Edit *>(graphic->edit_part) : nullptr;
  if (!edit || edit->get_KOT_editor_variant() != 2) return;
  ZDAQ_send_if_answered(edit->get_KOT_attached_editor(), "ACQR_acquisition_did_update");
}

// The button does not matter, since ZDAQ_show_error_alert stopped acquisition before showing the
// panel. What remains is to let the inspector catch up with the stop.
void ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_hardware_alert_did_end(ZQ_Root *) { zdaq_notify_inspector(); }

// Continue, a dismissal and a null answer all change nothing, unlike the enumeration handler,
// where they enumerate. Reset Acquisition passes the device type as the restart flag, so a type of
// 0 or missing preferences leave acquisition stopped.
void ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_error_alert_did_end(ZQ_Root *answer) {
  const uint32_t button = answer ? ZDAQ_alert_answer(answer) : ZDAQ_ALERTS_NONE;
  if (button == ZDAQ_ALERTS_SECOND) {
    ZDAQ_restart_acquisition(0);
  } else if (button == ZDAQ_ALERTS_THIRD) {
    ZDAQ_DAQ_Main_Preferences *main = zdaq_alerts_main(owner);
    ZDAQ_restart_acquisition(main ? main->get_ZDAQ_device_type() : 0);
  }
}

void ZDAQ_DAQ_Acquisition_Alerts::ZDAQ_show_message(KOF_Widestring *text) {
  if (!text) return;
  auto *archive = dynamic_cast<ZDAQ_DAQ_Preferences_Archive *>(owner);
  ZDAQ_DAQ_Graph_Image_Output_Preferences *image = archive ? archive->get_ZDAQ_image_output_preferences() : nullptr;
  // The preference governs the system log alone. The application companion further down is given
  // the message either way.
  if (image && image->get_ZDAQ_does_log_to_system_console()) ZQP_system_log(text->KOF_utf8_value().c_str());
  KOT_Page_Layer *page = ZDAQ_page_layer_of_graphic(graphic);
  auto *document = page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  // The document's facility comes first; the controller's is used when the graph is on no page or
  // its document supplies none.
  if (!facility && data_controller) facility = data_controller->get_HK_user_facility();
  auto *companion =
      dynamic_cast<KOT_Application_Companion_Interface *>(facility ? facility->get_KOT_application_companion() : nullptr);
  if (companion) companion->KOT_report_widestring_at_view(text, graphic);
}

void ZDAQ_DAQ_Acquisition_Alerts::ACQR_acquisition_did_update() {
  // The request is copied and cleared before any update runs. A request raised by the presenters
  // during this call therefore survives for the next one instead of being wiped at the end.
  bool refresh = needs_display_update != 0;
  needs_display_update = 0;
  if (data_controller) data_controller->HK_update_presenters();
  KOT_Graphic_Source *source = graphic ? graphic->get_KOT_source_part() : nullptr;
  auto *arranger =
      dynamic_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(source ? source->get_KOT_arranger() : nullptr);
  KOF_Object_Array *linked = arranger ? arranger->get_ZDAQ_linked_controllers() : nullptr;
  // Linked charts force the outline refresh even if nobody asked for it. A non-null list also
  // proves that arranger is non-null, so it can be used here without a test.
  if (linked && linked->length > 0) {
    arranger->KOT_clear_first_use_flag();
    refresh = true;
  }
  zdaq_notify_inspector();
  KOT_Page_Layer *page = ZDAQ_page_layer_of_graphic(graphic);
  auto *document = page ? dynamic_cast<KOT_Document *>(page->get_KOT_document()) : nullptr;
  if (!document) return;
  // A read-only document is not marked as changed, but its outline can still be refreshed below.
  if (!document->get_KOTN_is_read_only()) document->KOTN_mark_changed_quietly();
  if (!refresh) return;
  // The document's graphic navigator (when the engine's document has one)
  // redraws the page's outline.
  ZQ_Selector navigator_selector = KOF_selector_from_name("get_HK_graphic_navigator");
  if (!document->KOF_responds_to_selector(navigator_selector)) return;
  ZQ_Root *navigator = nullptr;
  document->KOF_perform_selector_with_arguments(navigator_selector, "@", nullptr, &navigator);
  ZDAQ_send_if_answered(navigator, "HK_clear_bounds");
}

void ZDAQ_acquisition_alerts_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Acquisition_Alerts::KOF_class_record();
}
