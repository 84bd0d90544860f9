/*
 * Connects the acquisition page's controls to the main preferences record, the acquisition
 * controller and the row store. A change handler reads its control, writes the record and notes
 * the change in the archive, while the update methods carry stored values back to the controls.
 * Clearing data and changing the backup type first raise an alert, and the work is done in the
 * handler that receives the answer. The load display runs separately: figures copied from the
 * monitor become two indicator values, which together decide the overload label.
 */
#include "daq_editors/inspectors/acqr_acquisition_control_editor.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "editors/framework/hke_control_bindings.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "foundation/collections/kof_object_array.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>

ZQ_DEFINE_CLASS(ACQR_Acquisition_Control_Editor, ACQR_Preferences_Editor, {}, {})

const char *const ACQR_CIRCULAR_BUFFER_PROTECTION =
    "PROTECTION: circular buffer maximum length protected, must be less than 100,000,000";

namespace {

std::atomic<bool> acqr_control_editor_ready{false};

constexpr uint32_t k_acqr_highest_device_type = 4;

// A null answer counts as consent, so calling an answer handler with nullptr goes ahead without a
// dialog; otherwise only answer 1 does.
bool acqr_ace_confirmed(ZQ_Root *answer) { return !answer || ZDAQ_alert_answer(answer) == 1; }

}  // namespace

// Items 1 to 4 are their own device types and everything else becomes 0, so item 4 gives 4 while
// 0, 5 or a negative item gives 0. The signed 64-bit parameter lets any 32-bit pop-up index arrive
// without wrapping.
uint32_t ACQR_device_type_for_item(int64_t item) {
  return item >= 1 && item <= k_acqr_highest_device_type ? uint32_t(item) : 0;
}

uint32_t ACQR_device_type_item(uint32_t device_type) {
  return device_type >= 1 && device_type <= k_acqr_highest_device_type ? device_type : 0;
}

// Item 0 and any item past 2, including a cleared selection, fall through to ZDAQ_BACKUP_ALWAYS.
// ACQR_backup_type_item is the inverse for items 0 to 2, so the two must be changed together.
uint32_t ACQR_backup_type_for_item(uint32_t item) {
  if (item == 2) return ZDAQ_BACKUP_NONE;
  if (item == 1) return ZDAQ_BACKUP_ASK;
  return ZDAQ_BACKUP_ALWAYS;
}

uint32_t ACQR_backup_type_item(uint32_t backup_type) {
  if (backup_type == ZDAQ_BACKUP_NONE) return 2;
  if (backup_type == ZDAQ_BACKUP_ASK) return 1;
  return 0;
}

// Maps 10 to 1000 passes per second onto 0 to 1: 100000 us is 10 passes and gives 0, 1000 us is
// 1000 passes and gives 1. The result is not clamped, so longer intervals go negative and shorter
// ones exceed 1.
double ACQR_buffer_rate_for(uint32_t interval_us) {
  const double passes = interval_us ? 1000000.0 / double(interval_us) : std::numeric_limits<double>::infinity();
  return (passes - 10.0) / 990.0;
}

// Same scale for rows: 10 rows give 0, 1000 give 1, and 0 rows give about -0.01. The 0.8 overload
// level lies at 802 rows, so 803 is the first count above it.
double ACQR_buffer_length_for(uint32_t rows) { return (double(rows) - 10.0) / 990.0; }

ACQR_Acquisition_Control_Editor *ACQR_Acquisition_Control_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                                   uint32_t index) {
  ACQR_Preferences_Editor::KOT_init_with_user_facility_index(facility, index);
  peak_rows_per_flush = 0;
  shortest_flush_interval = ACQR_START_FLUSH_INTERVAL_US;
  // The unknown marker equals neither 0 nor 1, so the first indicator update is sure to write the
  // label.
  overload_shown = ACQR_OVERLOAD_UNKNOWN;
  return this;
}

// Looked up again on each call instead of being cached, so the result follows the current archive.
// Null without an archive; callers must check.
ZDAQ_DAQ_Main_Preferences *ACQR_Acquisition_Control_Editor::ACQR_main_record() {
  return preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
}

// Entries with a null action are display-only. Each action string has to match a handler's name
// plus a colon, and without a registry nothing is bound.
void ACQR_Acquisition_Control_Editor::HKE_bind_controls() {
  ACQR_Preferences_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  const HKE_Control_Binding bindings[] = {
      {"overload_warning_label", &overload_warning_label, nullptr},
      {"buffer_rate_progress_indicator", &buffer_rate_indicator, nullptr},
      {"buffer_length_progress_indicator", &buffer_length_indicator, nullptr},
      {"device_type_pub", &device_type_popup, "ACQR_device_type_changed:"},
      {"start_data_acquisition_button", &start_button, "ACQR_start_data_acquisition:"},
      {"clear_data_repository_button", &clear_repository_button, "ACQR_clear_data_repository:"},
      {"backup_type_pub", &backup_type_popup, "ACQR_backup_type_changed:"},
      {"circular_buffer_maximum_length_text_field", &circular_buffer_field, "ACQR_circular_buffer_maximum_changed:"},
      {"quit_type_pub", &quit_type_popup, "ACQR_quit_type_changed:"},
      {"does_use_caution_warnings_button", &caution_warnings_button, "ACQR_caution_warnings_changed:"},
  };
  HKE_register_control_bindings(registry, bindings);
}

void ACQR_Acquisition_Control_Editor::HKE_update_controls() {
  ACQR_Preferences_Editor::HKE_update_controls();
  ACQR_set_field_editable(circular_buffer_field, true);
  ACQR_set_value_range(buffer_rate_indicator, 0.0, 1.0);
  ACQR_set_value_range(buffer_length_indicator, 0.0, 1.0);
}

void ACQR_Acquisition_Control_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Preferences_Editor::HKE_collect_key_views(list);
  if (list && circular_buffer_field) list->KOF_object_array_append_element(circular_buffer_field);
}

void ACQR_Acquisition_Control_Editor::HKE_build_tabs() {
  ACQR_use_bundle_layouts(this);
  // The last argument names the method that refills the page, so renaming ACQR_update_main_page
  // means changing this string too. The template is added before the host installs its tabs.
  ACQR_add_tab_template(this, "ACQR_Main_Preferences_Editor", HKE_TAB_GROUP_MAIN, nullptr, "ACQR_update_main_page");
  if (HKE_Inspector_Tab_Host *host = get_HKE_tab_host()) host->HKE_install_tabs();
}

void ACQR_Acquisition_Control_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  ACQR_Preferences_Editor::KOT_attach_to_graphic(object);
  // Taken after the base class has attached, so the record comes from the archive in place at that
  // point.
  preference_record = ACQR_main_record();
}

// The load indicators are refreshed even without a main record, since they depend only on the
// cached figures; the other controls then keep what they show.
void ACQR_Acquisition_Control_Editor::ACQR_update_main_page() {
  ACQR_update_load_indicators();
  ACQR_update_device_type_popup();
  ACQR_update_backup_type_popup();
  ACQR_update_quit_type_popup();
  ACQR_update_caution_button();
  if (ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record())
    ACQR_set_field_text(circular_buffer_field, std::to_string(main->get_ZDAQ_circular_buffer_maximum_length()));
}

void ACQR_Acquisition_Control_Editor::ACQR_acquisition_did_update() {
  ZDAQ_DAQ_Acquisition_Alerts *monitor = acquisition_controller ? acquisition_controller->get_ZDAQ_monitor() : nullptr;
  // Without a monitor the last figures stay and are simply drawn again.
  if (monitor) {
    peak_rows_per_flush = monitor->get_ZDAQ_peak_rows_per_flush();
    shortest_flush_interval = monitor->get_ZDAQ_shortest_flush_interval();
  }
  ACQR_update_load_indicators();
}

void ACQR_Acquisition_Control_Editor::ACQR_update_load_indicators() {
  shown_rate = ACQR_buffer_rate_for(shortest_flush_interval);
  shown_length = ACQR_buffer_length_for(peak_rows_per_flush);
  ACQR_set_control_value(buffer_rate_indicator, shown_rate);
  ACQR_set_control_value(buffer_length_indicator, shown_length);
  // Both values must exceed 0.8. 1000 rows every 1000 us gives 1 and 1 and raises the warning; the
  // same 1000 rows every 100000 us gives a rate of 0 and does not.
  const uint32_t overloaded = shown_rate > ACQR_OVERLOAD_LEVEL && shown_length > ACQR_OVERLOAD_LEVEL ? 1 : 0;
  // This runs on every acquisition update, so the label is written only when the state flips;
  // overload_label_writes counts those writes.
  if (overloaded == overload_shown) return;
  overload_shown = overloaded;
  ++overload_label_writes;
  ACQR_show_label(overload_warning_label, overloaded ? ACQR_OVERLOAD_TEXT : "");
}

void ACQR_Acquisition_Control_Editor::ACQR_update_device_type_popup() {
  if (ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record())
    ACQR_select_popup_item(device_type_popup, ACQR_device_type_item(main->get_ZDAQ_device_type()));
}

void ACQR_Acquisition_Control_Editor::ACQR_update_backup_type_popup() {
  if (ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record())
    ACQR_select_popup_item(backup_type_popup, ACQR_backup_type_item(main->get_ZDAQ_backup_type()));
}

void ACQR_Acquisition_Control_Editor::ACQR_update_quit_type_popup() {
  if (ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record())
    ACQR_select_popup_item(quit_type_popup, main->get_ZDAQ_quit_type() == 1 ? 1 : 0);
}

void ACQR_Acquisition_Control_Editor::ACQR_update_caution_button() {
  if (ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record())
    ACQR_set_button_state(caution_warnings_button, main->get_ZDAQ_does_use_caution_warnings());
}

void ACQR_Acquisition_Control_Editor::ACQR_device_type_changed(ZQ_Root *sender) {
  ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record();
  if (!main) return;
  // A cleared pop-up (no selection) reads as past the last item.
  main->set_ZDAQ_device_type(ACQR_device_type_for_item(ACQR_popup_item(sender ? sender : device_type_popup)));
  // Derived values are recomputed after the new type is stored and before the archive is told, so
  // the noted change covers a consistent record.
  main->ZDAQ_update_derived_values();
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
}

// A missing record and a stored type of 0 are treated alike: the restart is still requested, with
// type 0.
void ACQR_Acquisition_Control_Editor::ACQR_start_data_acquisition(ZQ_Root *) {
  ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record();
  const uint32_t type = main ? main->get_ZDAQ_device_type() : 0;
  // The document's controller restarts only while the acquiring flag is
  // set, so the flag and the running acquisition stay in step.
  if (acquisition_controller) acquisition_controller->ZDAQ_restart_acquisition(type);
  // With no device type selected, the signal presenter is asked to present again here.
  if (type == 0 && data_controller) ACQR_present_again(data_controller->get_HK_signal_presenter());
}

// Only raises the alert; nothing is deleted until ACQR_clear_data_repository_answered, named here
// by its selector, gets a confirming answer.
void ACQR_Acquisition_Control_Editor::ACQR_clear_data_repository(ZQ_Root *sender) {
  ZQ_Root *alert = ACQR_alert_action_title_message_first_second(
      "ACQR_clear_data_repository_answered:", "Loss Of Data Warning",
      "You are about to delete all previously acquired data, including any backup files.", "Delete Data",
      "Keep Data");
  if (alert) ACQR_run_alert_for(alert, sender);
}

void ACQR_Acquisition_Control_Editor::ACQR_clear_data_repository_answered(ZQ_Root *answer) {
  if (!acqr_ace_confirmed(answer)) return;
  if (data_controller) {
    // The data is cleared before the presenter is refreshed, so the display is redrawn from the
    // emptied store.
    data_controller->HK_clear_data();
    ACQR_present_again(data_controller->get_HK_signal_presenter());
  }
  if (!acquisition_controller) return;
  // Backup is switched off in the controller whatever the preference says, and the record keeps
  // its own type. The next step reads that type to decide whether a backup starts afresh.
  acquisition_controller->ZDAQ_apply_backup_type(ZDAQ_BACKUP_NONE);
  ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record();
  if (main && main->get_ZDAQ_backup_type() != ZDAQ_BACKUP_NONE && row_store)
    if (HK_Backstore_File_Set *files = acquisition_controller->ZDAQ_backup_file_set())
      row_store->HK_start_backup_with_file_set(files);
}

// By now the pop-up already shows the new choice while the record holds the old one. The two are
// reconciled in ACQR_backup_type_answered.
void ACQR_Acquisition_Control_Editor::ACQR_backup_type_changed(ZQ_Root *sender) {
  ZQ_Root *alert = ACQR_alert_action_title_message_first_second(
      "ACQR_backup_type_answered:", "Loss Of Data Warning",
      "When the backup is turned off then that backup data is permanently lost. If it is turned on again then newly "
      "collected data is first deleted (in order to keep the backup consistent with the data). It is recommended "
      "that you set the desired backup type before first acquiring data and then do not change the type again.",
      "Change Backup", "Cancel");
  if (alert) ACQR_run_alert_for(alert, sender);
}

void ACQR_Acquisition_Control_Editor::ACQR_backup_type_answered(ZQ_Root *answer) {
  if (!acqr_ace_confirmed(answer)) {
    // On refusal the pop-up is set back from the unchanged record.
    ACQR_update_backup_type_popup();
    return;
  }
  ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record();
  if (!main) return;
  // The argument here is the alert's answer, not the pop-up, so the choice is read from the
  // outlet.
  const uint32_t type = ACQR_backup_type_for_item(ACQR_popup_item(backup_type_popup));
  main->set_ZDAQ_backup_type(type);
  main->ZDAQ_update_derived_values();
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
  if (!acquisition_controller) return;
  // The controller takes the new type before its file set is requested. Both the ask and always
  // types then start a backup, provided there is a row store and a file set.
  acquisition_controller->ZDAQ_apply_backup_type(type);
  if (type != ZDAQ_BACKUP_NONE && row_store)
    if (HK_Backstore_File_Set *files = acquisition_controller->ZDAQ_backup_file_set())
      row_store->HK_start_backup_with_file_set(files);
}

void ACQR_Acquisition_Control_Editor::ACQR_circular_buffer_maximum_changed(ZQ_Root *sender) {
  const uint32_t value = ACQR_field_unsigned(circular_buffer_field ? circular_buffer_field : sender);
  // The limit itself is refused: 99999999 is stored, 100000000 is not. Returning here leaves the
  // record and the archive untouched.
  if (value >= ACQR_CIRCULAR_BUFFER_LIMIT) {
    std::printf("%s\n", ACQR_CIRCULAR_BUFFER_PROTECTION);
    // Flushed so that the line appears at once even when standard output is buffered.
    std::fflush(stdout);
    return;
  }
  ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record();
  if (!main) return;
  main->set_ZDAQ_circular_buffer_maximum_length(value);
  main->ZDAQ_update_derived_values();
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
}

void ACQR_Acquisition_Control_Editor::ACQR_quit_type_changed(ZQ_Root *sender) {
  ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record();
  if (!main) return;
  // Only item 1 stores 1; a cleared pop-up or any other item stores 0.
  main->set_ZDAQ_quit_type(ACQR_popup_item(sender ? sender : quit_type_popup) == 1 ? 1 : 0);
  main->ZDAQ_update_derived_values();
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
}

void ACQR_Acquisition_Control_Editor::ACQR_caution_warnings_changed(ZQ_Root *sender) {
  ZDAQ_DAQ_Main_Preferences *main = ACQR_main_record();
  if (!main) return;
  // The flag goes straight into the record, with no recomputation of derived values.
  main->set_ZDAQ_does_use_caution_warnings(ACQR_button_state(sender ? sender : caution_warnings_button));
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
}

extern "C" void ACQR_acquisition_control_editor_class_setup(int32_t mode) {
  // Only mode 1 raises the flag; repeated calls change nothing further.
  if (mode == 1) acqr_control_editor_ready = true;
}
