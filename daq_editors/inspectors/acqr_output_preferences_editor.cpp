/*
 * Edits the export and output settings in a graph's preferences archive, in two ways. Output
 * settings live in a working copy that is filled on attach and handed to the archive by
 * ACQR_apply, while image output settings are written directly into the archive's record.
 * ACQR_apply validates first, then reads the remaining controls, and applies everything between
 * the begin and end of one change. Switching on recording or console output can raise an alert
 * first, whose answer comes back to a method here. Channel values are exported separately, through
 * a save panel that reports back when it ends.
 */
#include "daq_editors/inspectors/acqr_output_preferences_editor.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq_editors/inspectors/acqr_attribute_editors.h"
#include "daq_editors/inspectors/acqr_channel_value_export.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/documents/kot_file_panels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

ZQ_DEFINE_CLASS(ACQR_Output_Preferences_Editor, ACQR_Preferences_Editor, {}, {})

const char *const ACQR_EXPORT_FIELD_MESSAGE = "Export field must be corrected.\n";
const char *const ACQR_STDOUT_WARNING_TITLE = "Voluminous Console Output";

namespace {

std::atomic<bool> acqr_output_editor_ready{false};

// An answer of 1 confirms, and so does a missing answer object; any other answer counts as a
// refusal.
bool acqr_ope_confirmed(ZQ_Root *answer) { return !answer || ZDAQ_alert_answer(answer) == 1; }

// Limits a record's channel count to the button slots, so channels beyond the last slot are
// neither shown nor changed here.
uint32_t acqr_ope_channels(uint32_t count) { return std::min(count, ACQR_OUTPUT_CHANNEL_SLOTS); }

// Stops at the smallest of the channel count, the slot count and the length of the state array,
// and does nothing for a null array. With a count of 4 and an array of 3, at most buttons 0 to 2
// are set. Any state other than 0 shows as on.
void acqr_ope_show_states(KOF_Object_Array *buttons, KOF_Unsigned_Array *states, uint32_t count) {
  for (uint32_t i = 0; i < acqr_ope_channels(count) && states && i < states->length; ++i)
    ACQR_set_button_state(ACQR_slot(buttons, i), states->elements[i] ? 1 : 0);
}

// The reverse of acqr_ope_show_states, with the same limits. The states are written into the
// record's own array, and a channel without a button keeps its stored state instead of being
// turned off.
void acqr_ope_read_states(KOF_Object_Array *buttons, KOF_Unsigned_Array *states, uint32_t count) {
  for (uint32_t i = 0; i < acqr_ope_channels(count) && states && i < states->length; ++i)
    if (ZQ_Root *button = ACQR_slot(buttons, i)) states->elements[i] = ACQR_button_state(button);
}

}  // namespace

// Item 0 of the pop-up stands for no channel, so channels are shifted by one: item 1 is channel 0
// and item 3 is channel 2.
uint32_t ACQR_recording_channel_for_item(uint32_t item) { return item == 0 ? ZDAQ_NO_CHANNEL : item - 1; }
// The inverse of the function above: channel 2 gives item 3. The no-channel value is tested before
// adding 1 because it is a marker and not an index.
uint32_t ACQR_recording_channel_item(uint32_t index) { return index == ZDAQ_NO_CHANNEL ? 0 : index + 1; }

ACQR_Output_Preferences_Editor *ACQR_Output_Preferences_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                                 uint32_t index) {
  ACQR_Preferences_Editor::KOT_init_with_user_facility_index(facility, index);
  // The copy has no owner, so it is no archive's record; attaching fills it. The null tests here
  // and below keep the existing objects if init runs again.
  if (!output_working_copy) output_working_copy = (new ZDAQ_DAQ_Output_Preferences)->ZDAQ_init_with_owner(nullptr);
  // Both console warnings appear at most once after each init; nothing else resets these flags.
  console_warning_shown = 0;
  standard_output_warning_shown = 0;
  if (!channel_export_buttons) channel_export_buttons = ACQR_new_control_slots(ACQR_OUTPUT_CHANNEL_SLOTS);
  if (!channel_output_buttons) channel_output_buttons = ACQR_new_control_slots(ACQR_OUTPUT_CHANNEL_SLOTS);
  return this;
}

// Releases the objects this class creates itself. The outlets, output_record and preference_record
// are not released here.
ACQR_Output_Preferences_Editor::~ACQR_Output_Preferences_Editor() {
  ZQ_RELEASE(output_working_copy);
  ZQ_RELEASE(channel_export_buttons);
  ZQ_RELEASE(channel_output_buttons);
  ZQ_RELEASE(export_panel);
}

// Fetched from the current archive on every call, so the result follows a new attach and is null
// when there is no archive. Callers have to test it.
ZDAQ_DAQ_Graph_Image_Output_Preferences *ACQR_Output_Preferences_Editor::ACQR_image_record() {
  return preferences_archive ? preferences_archive->get_ZDAQ_image_output_preferences() : nullptr;
}

void ACQR_Output_Preferences_Editor::HKE_bind_controls() {
  ACQR_Preferences_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // Controls with this action have no handler of their own in this class; their values are read
  // from the controls when ACQR_apply runs.
  const char *pending = "ACQR_note_pending_change:";
  const struct {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } bindings[] = {
      {"second_export_format_type_pub", &time_export_format_popup, pending},
      {"index_export_state_button", &index_export_button, pending},
      {"second_export_state_button", &time_export_button, pending},
      {"save_channel_values_button", &save_channel_values_button, "ACQR_export_channel_values:"},
      {"index_stdout_state_button", &index_output_button, pending},
      {"second_stdout_state_button", &time_output_button, pending},
      {"does_output_to_data_repository_button", &data_repository_button, "ACQR_data_repository_changed:"},
      {"does_output_to_stdout_button", &standard_output_button, "ACQR_standard_output_changed:"},
      {"command_type_pub", &command_type_popup, pending},
      {"does_log_to_system_console_button", &system_console_button, "ACQR_system_console_changed:"},
      {"recording_state_channel_index_pub", &recording_channel_popup, pending},
      {"periodic_output_type_pub", &periodic_type_popup, pending},
      {"periodic_output_seconds_text_field", &periodic_seconds_field, "ACQR_periodic_seconds_changed:"},
      {"periodic_output_path_text_field", &periodic_path_field, pending},
  };
  // The length is computed from the name, so a new row in the table needs no count of its own.
  for (const auto &b : bindings)
    registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::strlen(b.name)), b.outlet,
                                                          KOF_selector_from_name(b.action));
  // One name pattern covers a whole slot array, which is why the channel buttons have no rows in
  // the table above.
  registry->KOI_register_components_in_array_format_action(channel_export_buttons, "channel_export_state_%u_button",
                                                           KOF_selector_from_name(pending));
  registry->KOI_register_components_in_array_format_action(channel_output_buttons, "channel_stdout_state_%u_button",
                                                           KOF_selector_from_name(pending));
}

// Only the slots are emptied; the arrays themselves last from init to the destructor.
void ACQR_Output_Preferences_Editor::HKE_configure_controls() {
  ACQR_Preferences_Editor::HKE_configure_controls();
  ACQR_clear_control_slots(channel_export_buttons);
  ACQR_clear_control_slots(channel_output_buttons);
}

// Adds the two text fields after those of the base, the seconds before the path. A field that the
// layout lacks has a null outlet and is left out.
void ACQR_Output_Preferences_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Preferences_Editor::HKE_collect_key_views(list);
  if (!list) return;
  if (periodic_seconds_field) list->KOF_object_array_append_element(periodic_seconds_field);
  if (periodic_path_field) list->KOF_object_array_append_element(periodic_path_field);
}

// The bundle is chosen before the template is added, and the tabs are installed last, once their
// template is known. The update method is passed by name, so renaming ACQR_update_main_page means
// changing this string too.
void ACQR_Output_Preferences_Editor::HKE_build_tabs() {
  ACQR_use_bundle_layouts(this);
  ACQR_add_tab_template(this, "ACQR_Export_Preferences_Editor", HKE_TAB_GROUP_MAIN, nullptr, "ACQR_update_main_page");
  if (HKE_Inspector_Tab_Host *host = get_HKE_tab_host()) host->HKE_install_tabs();
}

void ACQR_Output_Preferences_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  ACQR_Preferences_Editor::KOT_attach_to_graphic(object);
  // The base attach must have run, because the archive that both records come from is looked up
  // there.
  preference_record = ACQR_image_record();
  output_record = preferences_archive ? preferences_archive->get_ZDAQ_output_preferences() : nullptr;
  // Starts the copy over from the archive's record, so output edits that were not applied are lost
  // on attach.
  if (output_record && output_working_copy) output_working_copy->ZDAQ_copy_from(output_record);
}

// Shows the output controls from the working copy and the image controls from the archive's
// record. Without an image record the output half is still refreshed.
void ACQR_Output_Preferences_Editor::ACQR_update_main_page() {
  if (ZDAQ_DAQ_Output_Preferences *copy = output_working_copy) {
    ACQR_set_button_state(index_output_button, copy->get_ZDAQ_index_stdout_state());
    ACQR_set_button_state(time_output_button, copy->get_ZDAQ_second_stdout_state());
    acqr_ope_show_states(channel_output_buttons, copy->get_ZDAQ_channel_stdout_states(), copy->get_ZDAQ_channel_count());
    ACQR_set_button_state(data_repository_button, copy->get_ZDAQ_does_output_to_data_repository());
    ACQR_set_button_state(standard_output_button, copy->get_ZDAQ_does_output_to_stdout());
    // The stored channel index is turned into an item number: channel 0 selects item 1, and no
    // channel selects item 0.
    ACQR_select_popup_item(recording_channel_popup,
                           ACQR_recording_channel_item(copy->get_ZDAQ_recording_state_channel_index()));
  }
  ZDAQ_DAQ_Graph_Image_Output_Preferences *image = ACQR_image_record();
  if (!image) return;
  ACQR_set_button_state(index_export_button, image->get_ZDAQ_index_export_state());
  ACQR_set_button_state(time_export_button, image->get_ZDAQ_second_export_state());
  acqr_ope_show_states(channel_export_buttons, image->get_ZDAQ_channel_export_states(), image->get_ZDAQ_channel_count());
  ACQR_set_button_state(system_console_button, image->get_ZDAQ_does_log_to_system_console());
  const uint32_t format = image->get_ZDAQ_second_export_format_type();
  // The record counts formats from 1 and the pop-up from 0: format 3 selects item 2. A stored 0
  // also selects item 0, as subtracting 1 from it would wrap around. ACQR_validate_controls adds
  // the 1 back.
  ACQR_select_popup_item(time_export_format_popup, format ? format - 1 : 0);
  ACQR_select_popup_item(command_type_popup, image->get_ZDAQ_command_type());
  ACQR_update_periodic_controls();
}

void ACQR_Output_Preferences_Editor::ACQR_update_periodic_controls() {
  ZDAQ_DAQ_Graph_Image_Output_Preferences *image = ACQR_image_record();
  if (!image) return;
  ACQR_select_popup_item(periodic_type_popup, image->get_ZDAQ_periodic_output_type());
  ACQR_set_field_number(periodic_seconds_field, image->get_ZDAQ_periodic_output_seconds());
  KOF_Widestring *path = image->get_ZDAQ_periodic_output_path();
  // A record without a path shows an empty field.
  ACQR_set_field_text(periodic_path_field, path ? path->KOF_utf8_value() : std::string());
}

// Checks and stores in one pass: a result of 1 means that the image record already holds the
// values of the controls, and 0 that invalid_control names the field to report. A missing image
// record counts as valid, so ACQR_apply can still go on with the output settings.
uint8_t ACQR_Output_Preferences_Editor::ACQR_validate_controls() {
  ZDAQ_DAQ_Graph_Image_Output_Preferences *image = ACQR_image_record();
  if (!image) return 1;
  // A refused interval writes nothing into the record: the periodic image
  // keeps the interval it was last given.
  if (periodic_seconds_field) {
    const double seconds = ACQR_field_number(periodic_seconds_field);
    // The finite test is needed besides the limit, because comparing a NaN with the limit gives
    // false and would let it through.
    if (!std::isfinite(seconds) || seconds < ACQR_PERIODIC_SECONDS_LEAST) {
      invalid_control = periodic_seconds_field;
      return 0;
    }
    image->set_ZDAQ_periodic_output_seconds(seconds);
  }
  // Here and below, a control that the layout lacks leaves its value in the record unchanged.
  if (periodic_type_popup) image->set_ZDAQ_periodic_output_type(ACQR_popup_item(periodic_type_popup));
  if (periodic_path_field) {
    ZQ_Ref<KOF_Widestring> path((new KOF_Widestring)->KOF_init_from_utf8(ACQR_field_text(periodic_path_field)));
    image->set_ZDAQ_periodic_output_path(path.get());
  }
  if (index_export_button) image->set_ZDAQ_index_export_state(ACQR_button_state(index_export_button));
  if (time_export_button) image->set_ZDAQ_second_export_state(ACQR_button_state(time_export_button));
  acqr_ope_read_states(channel_export_buttons, image->get_ZDAQ_channel_export_states(), image->get_ZDAQ_channel_count());
  if (system_console_button) image->set_ZDAQ_does_log_to_system_console(ACQR_button_state(system_console_button));
  // Pop-up item 0 is stored as format 1, so an applied format is never 0.
  if (time_export_format_popup) image->set_ZDAQ_second_export_format_type(ACQR_popup_item(time_export_format_popup) + 1);
  if (command_type_popup) image->set_ZDAQ_command_type(ACQR_popup_item(command_type_popup));
  return 1;
}

void ACQR_Output_Preferences_Editor::ACQR_read_output_controls() {
  ZDAQ_DAQ_Output_Preferences *copy = output_working_copy;
  if (!copy) return;
  if (index_output_button) copy->set_ZDAQ_index_stdout_state(ACQR_button_state(index_output_button));
  if (time_output_button) copy->set_ZDAQ_second_stdout_state(ACQR_button_state(time_output_button));
  acqr_ope_read_states(channel_output_buttons, copy->get_ZDAQ_channel_stdout_states(), copy->get_ZDAQ_channel_count());
  if (data_repository_button) copy->set_ZDAQ_does_output_to_data_repository(ACQR_button_state(data_repository_button));
  if (standard_output_button) copy->set_ZDAQ_does_output_to_stdout(ACQR_button_state(standard_output_button));
  if (recording_channel_popup)
    copy->set_ZDAQ_recording_state_channel_index(ACQR_recording_channel_for_item(ACQR_popup_item(recording_channel_popup)));
}

void ACQR_Output_Preferences_Editor::ACQR_apply(ZQ_Root *) {
  // Cleared first, so that a field refused by an earlier Apply is not reported again.
  invalid_control = nullptr;
  // A refusal ends here: the output controls are not read, no change is opened and pending_change
  // keeps its value.
  if (!ACQR_validate_controls()) {
    if (invalid_control) ACQR_report(get_KOT_user_facility(), ACQR_EXPORT_FIELD_MESSAGE, invalid_control);
    ACQR_show_apply_message_length(ACQR_INVALID_INPUT_NOTICE, uint32_t(std::strlen(ACQR_INVALID_INPUT_NOTICE)));
    return;
  }
  ACQR_read_output_controls();
  // Derived values are computed after all controls have been read and before the change opens, so
  // the copy is complete when it is applied.
  if (preference_record) preference_record->ZDAQ_update_derived_values();
  if (output_working_copy) output_working_copy->ZDAQ_update_derived_values();
  // The label must be set before ACQR_begin_change, which records it in the history and empties
  // it.
  ACQR_set_change_label("Export Settings");
  ACQR_begin_change();
  if (preferences_archive) {
    // Only the output settings need handing over, since validation has already written the image
    // settings into their record. ZDAQ_note_change follows in either case, so a change to the
    // image settings alone is noted too.
    if (output_record && output_working_copy) preferences_archive->ZDAQ_apply_record_from(output_record, output_working_copy);
    preferences_archive->ZDAQ_note_change();
  }
  ACQR_end_change();
  ACQR_show_apply_message_length(nullptr, 0);
  // Cleared before the controls are refreshed, so the refresh runs with no change pending.
  pending_change = 0;
  KOT_update_controls();
}

void ACQR_Output_Preferences_Editor::ACQR_set_defaults(ZQ_Root *) {
  if (preference_record) preference_record->ZDAQ_set_defaults();
  if (output_record) output_record->ZDAQ_set_defaults();
  KOT_update_controls();
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
}

void ACQR_Output_Preferences_Editor::ACQR_periodic_seconds_changed(ZQ_Root *sender) {
  // Prefers the bound field and falls back to the sender if the outlet is not set.
  ZQ_Root *field = periodic_seconds_field ? periodic_seconds_field : sender;
  const double seconds = ACQR_field_number(field);
  if (!std::isfinite(seconds)) {
    ACQR_report(get_KOT_user_facility(), "Periodic output must be a valid decimal number.\n", field);
    // Text that is not a number is replaced by the interval last stored in the record.
    if (ZDAQ_DAQ_Graph_Image_Output_Preferences *image = ACQR_image_record())
      ACQR_set_field_number(field, image->get_ZDAQ_periodic_output_seconds());
    return;
  }
  // A number that is too small stays in the field for correction. It is not noted as pending, and
  // ACQR_apply would refuse it by the same limit.
  if (seconds < ACQR_PERIODIC_SECONDS_LEAST) {
    ACQR_report(get_KOT_user_facility(), "Periodic output must be 1 second or greater.\n", field);
    return;
  }
  // The interval is not stored here; ACQR_validate_controls writes it when the settings are
  // applied.
  ACQR_note_pending_change(sender);
}

// The button has already changed when this runs, so its new state picks the wording: on asks about
// starting to record, off about stopping. Both alerts answer to ACQR_data_repository_answered, and
// the working copy is not touched here.
void ACQR_Output_Preferences_Editor::ACQR_data_repository_changed(ZQ_Root *sender) {
  const bool on = ACQR_button_state(data_repository_button ? data_repository_button : sender) != 0;
  ZQ_Root *alert =
      on ? ACQR_alert_action_title_message_first_second(
               "ACQR_data_repository_answered:", "Will Start Recording Again",
               "You are about to start recording data. Previous recording, if any, will be retained and appended to "
               "by new recording once you start again. This option only takes effect after you click Apply.",
               "Start Recording", "Keep Recording Off")
         : ACQR_alert_action_title_message_first_second(
               "ACQR_data_repository_answered:", "Loss Of Data Warning",
               "You are about to stop the recording of data. This is a setting for the DAQ Command and is not "
               "normally used for this interface. If you do not want to record data then use the corresponding "
               "option on the Strip Chart editor. This option only takes effect after you click Apply.",
               "Stop Recording", "Keep Recording");
  if (alert) ACQR_run_alert_for(alert, sender);
}

void ACQR_Output_Preferences_Editor::ACQR_data_repository_answered(ZQ_Root *answer) {
  // A refusal puts the button back to the working copy's value, which the click has not changed.
  // With 0 in the copy, switching on and then choosing "Keep Recording Off" shows the button off
  // again.
  if (!acqr_ope_confirmed(answer)) {
    if (output_working_copy)
      ACQR_set_button_state(data_repository_button, output_working_copy->get_ZDAQ_does_output_to_data_repository());
    return;
  }
  // A confirmation stores nothing yet; it shows the apply notice and marks the change pending, and
  // the button is read at Apply.
  ACQR_show_apply_notice(answer);
}

// Serves as the action of both console alerts as well. Those offer a single "OK", so the answer is
// not examined.
void ACQR_Output_Preferences_Editor::ACQR_show_apply_notice(ZQ_Root *) {
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
  pending_change = 1;
}

void ACQR_Output_Preferences_Editor::ACQR_standard_output_changed(ZQ_Root *sender) {
  // Switching off needs no warning, and switching on warns once. The setting itself is read from
  // the button by ACQR_read_output_controls.
  if (!ACQR_button_state(standard_output_button ? standard_output_button : sender) || standard_output_warning_shown)
    return;
  ZQ_Root *alert = ACQR_alert_action_title_message_first_second(
      "ACQR_show_apply_notice:", ACQR_STDOUT_WARNING_TITLE,
      "Output to \"stdout\" will go to the System Console. If you are not aware of this then the System Console "
      "file can grow to immense size, especially if your sample rate is high, thus causing you to reboot your "
      "computer. This option is primarily used with the DAQ Command where stdout is sampled but not written to disk "
      "by default. See the User Manual for further information.",
      "OK", nullptr);
  // Set even if no panel could be prepared, so the warning is not tried again on the next click.
  standard_output_warning_shown = 1;
  if (alert) ACQR_run_alert_for(alert, sender);
}

// Unlike the other console setting, this one does not wait for Apply: it goes into the image
// record at once and the archive is told at the end, for off as well as on.
void ACQR_Output_Preferences_Editor::ACQR_system_console_changed(ZQ_Root *sender) {
  const uint8_t on = ACQR_button_state(system_console_button ? system_console_button : sender);
  if (ZDAQ_DAQ_Graph_Image_Output_Preferences *image = ACQR_image_record()) image->set_ZDAQ_does_log_to_system_console(on);
  // The alert informs and offers no refusal; the setting is already stored when it appears.
  if (on && !console_warning_shown) {
    ZQ_Root *alert = ACQR_alert_action_title_message_first_second(
        "ACQR_show_apply_notice:", "About System Console",
        "Log messages, such as reports and error messages, will go to the System Console of your computer. The "
        "System Console does not empty when you quit this application. That means that if you produce an error in "
        "this application during high-speed acquisition it will madly write the error message to the Console and "
        "perhaps fill up your disk. Use this option if there is a crash and you want to retain Console information. "
        "Otherwise use the Application Console (See the Application Console sub editor) which is not retained after "
        "this application quits. See the User Manual for further information. Under normal operations you should "
        "not have to use this feature.",
        "OK", nullptr);
    console_warning_shown = 1;
    if (alert) ACQR_run_alert_for(alert, sender);
  }
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
}

void ACQR_Output_Preferences_Editor::ACQR_export_channel_values(ZQ_Root *) {
  // The panel is configured on the first export and kept for later ones until the destructor
  // releases it.
  if (!export_panel) {
    export_panel = (new KOT_Save_Panel)->KOF_init();
    ZQ_Ref<KOF_String> type(KOF_new_string("txt"));
    if (KOF_Widestring *title = export_panel->get_KOT_title_string()) title->KOF_set_from_utf8("Export Channel Values");
    export_panel->set_KOT_accessory_view(nullptr);
    export_panel->set_KOT_allowed_file_type(type.get());
    // Running the panel writes no file. The panel reports to ACQR_export_panel_ended, and the
    // writing is done there.
    export_panel->set_KOT_completion_target(this);
    export_panel->set_KOT_completion_action(KOF_selector_from_name("ACQR_export_panel_ended:"));
  }
  export_panel->KOT_run_save_panel_for_holder(document);
}

// The leading :: calls the free function of the same name. Without it the name would resolve to
// this one-argument member and the call would not compile.
void ACQR_Output_Preferences_Editor::ACQR_make_channel_value_text(KOF_String *text) {
  ::ACQR_make_channel_value_text(ACQR_image_record(), row_store, text);
}

void ACQR_Output_Preferences_Editor::ACQR_export_panel_ended(ZQ_Root *panel) {
  auto *save = dynamic_cast<KOT_Save_Panel *>(panel ? panel : export_panel);
  // A file is written only for result code 1 with a chosen path; any other ending leaves the disk
  // untouched. A null panel argument falls back to the kept export panel.
  if (!save || save->get_KOT_result_code() != 1 || !save->get_KOT_chosen_path()) return;
  // The image record and the row store are the ones current when the panel ends, not when it was
  // opened.
  ACQR_write_channel_value_file(ACQR_image_record(), row_store, save->get_KOT_chosen_path());
}

extern "C" void ACQR_output_preferences_editor_class_setup(int32_t mode) {
  // Only mode 1 sets the flag; other modes change nothing, and no mode clears it.
  if (mode == 1) acqr_output_editor_ready = true;
}
