/*
 * Moves device settings in a loop: the archive's record is copied into a working record, the
 * controls show that copy, validation reads the controls back into it, and Apply writes it to the
 * archive. The unit page adds a second path, on which a device name leads to a unit, the unit to
 * an editor kind, and the kind to an embedded editor bound to that unit's configuration in the
 * working record. The name field, the pop-up index and the flag for a missing unit describe one
 * selection and are brought into agreement by ACQR_switch_unit_editor. The device enumerator has
 * to be fetched before a name can be resolved, and the missing flag settled before the pop-up is
 * rebuilt.
 */
#include "daq_editors/inspectors/acqr_device_preferences_editors.h"

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq/strip/zdaq_user_facilities.h"
#include "daq_editors/inspectors/acqr_attribute_editors.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "daq_editors/inspectors/acqr_unit_editors.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_graph_auto_scaler_editors.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(ACQR_Device_Preferences_Editor, ACQR_Preferences_Editor, {}, {})
ZQ_DEFINE_CLASS(ACQR_Unit_Device_Preferences_Editor, ACQR_Device_Preferences_Editor, {}, {})

const char *const ACQR_DEVICE_NOTICE = "Notice: Make sure to select Apply to set the device.";
const char *const ACQR_SWITCH_DEVICE_TITLE = "Switching Devices";
const char *const ACQR_NO_UNIT_TITLE = "None";

namespace {

std::atomic<bool> acqr_device_editors_ready{false};

// One row per editor kind. There are two class slots because a kind can cover two unit classes, as
// the UE9 row does with its USB and network units; an unused slot is null and is skipped by the
// search.
struct ACQR_Unit_Editor_Entry {
  const char *unit_classes[2];
  const char *editor_class;
  const char *template_name;
};

// By ACQR_Unit_Editor_Kind; the kinds from U12 on are tested in order.
const ACQR_Unit_Editor_Entry k_acqr_unit_editor_entries[ACQR_UNIT_EDITOR_KINDS] = {
    {{nullptr, nullptr}, "ACQR_No_Unit_Editor", "ACQR_No_Unit_Editor_Surrogate"},
    {{nullptr, nullptr}, "ACQR_Nonenumerated_Unit_Editor", "ACQR_Nonenumerated_Unit_Editor_Surrogate"},
    {{"ZDAQ_DAQ_USB_U12_Unit", nullptr}, "ACQR_U12_Unit_Editor", "ACQR_LJ_U12_Unit_Editor_Surrogate"},
    {{"ZDAQ_DAQ_USB_UE9_Unit", "ZDAQ_DAQ_Network_UE9_Unit"}, "ACQR_Network_Unit_Editor",
     "ACQR_LJ_UE9_Unit_Editor_Surrogate"},
    {{"ZDAQSP_Unit", nullptr}, "ACQR_Serial_Unit_Editor", "ACQR_Serial_Port_Unit_Editor_Surrogate"},
    {{"ZDAQCA_Unit", nullptr}, "ACQR_Audio_Unit_Editor", "ACQR_Core_Audio_Unit_Editor_Surrogate"},
    {{"ZDAQ_DAQ_Unit_V", nullptr}, "ACQR_Simulation_Unit_Editor", "ACQR_Simulation_Unit_Editor_Surrogate"},
    {{"ZDAQ_DAQ_URL_Unit", nullptr}, "ACQR_URL_Unit_Editor", "ACQR_URL_Unit_Editor_Surrogate"},
};

// A null action registers the control without a selector. Such controls send nothing to the page
// and are read when the page validates.
void acqr_dpe_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet, const char *action) {
  if (!registry) return;
  registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}

// An index past the end or a nil list gives an empty string, which the name field and
// ACQR_switch_unit_editor take as no unit.
std::string acqr_dpe_name_at(KOF_String_List *names, uint32_t i) {
  return names && i < names->length ? KOF_text(names->elements[i]) : std::string();
}

std::string acqr_dpe_configuration_name(ZDAQ_DAQ_Device_Configuration *configuration) {
  return configuration && configuration->get_ZDAQ_unit_name() ? KOF_text(configuration->get_ZDAQ_unit_name())
                                                              : std::string();
}

// The new item is addressed as the last one, count minus one, so its enabled state has to be set
// before another item is added.
void acqr_dpe_add_item(HK_Popup_Button_Qualifier *popup, const std::string &title, bool enabled) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title.c_str()));
  popup->HK_add_item_with_title(text.get());
  ACQR_enable_popup_item(popup, popup->get_HK_item_count() - 1, enabled);
}

}  // namespace

// The first matching row wins, and a subclass matches its base class too, so the row order of the
// table matters. A network UE9 unit, for instance, matches the second name of its row and gives
// ACQR_UNIT_EDITOR_UE9. The flag for a missing unit counts only after every row has failed: a nil
// unit gives the non-enumerated editor with the flag set and the no-unit editor without it.
uint32_t ACQR_unit_editor_kind_for(ZQ_Root *unit, bool missing) {
  for (uint32_t kind = ACQR_UNIT_EDITOR_U12; unit && kind < ACQR_UNIT_EDITOR_KINDS; ++kind)
    for (const char *name : k_acqr_unit_editor_entries[kind].unit_classes) {
      // Classes are looked up by name at run time, so a unit class that is not registered is
      // passed over and its row simply does not match.
      ZQ_Class *cls = name ? KOF_class_from_name(name) : nullptr;
      if (cls && unit->KOF_is_kind_of_class(cls)) return kind;
    }
  return missing ? ACQR_UNIT_EDITOR_NONENUMERATED : ACQR_UNIT_EDITOR_NONE;
}

// Null for a kind outside the table; the same holds for the template name below.
const char *ACQR_unit_editor_class_name(uint32_t kind) {
  return kind < ACQR_UNIT_EDITOR_KINDS ? k_acqr_unit_editor_entries[kind].editor_class : nullptr;
}

const char *ACQR_unit_editor_template_name(uint32_t kind) {
  return kind < ACQR_UNIT_EDITOR_KINDS ? k_acqr_unit_editor_entries[kind].template_name : nullptr;
}

// ---- The base ----

ACQR_Device_Preferences_Editor::~ACQR_Device_Preferences_Editor() { ZQ_RELEASE(working_record); }

// The new record is retained before the old one is released, and setting the same record again
// changes nothing. Nil is accepted and leaves the page without a working copy, which the other
// methods check for.
void ACQR_Device_Preferences_Editor::set_ACQR_working_record(ZDAQ_DAQ_Preference_Record *record) {
  if (record == working_record) return;
  if (record) record->KOF_retain();
  ZQ_RELEASE(working_record);
  working_record = record;
}

// The string is made on the first call and shared by all pages from then on.
KOF_String *ACQR_Device_Preferences_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("ACQR_Device_Preferences_Overview");
  return name;
}

// The name pop-up and the name field share one action, so ACQR_device_name_changed has to tell
// them apart by the sender. The buttons and the report pop-up have no action: a change in them
// reaches the working record only through ACQR_validate_controls.
void ACQR_Device_Preferences_Editor::HKE_bind_controls() {
  ACQR_Preferences_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  acqr_dpe_register(registry, "device_name_pub", &device_name_popup, "ACQR_device_name_changed:");
  acqr_dpe_register(registry, "device_name_text_field", &device_name_field, "ACQR_device_name_changed:");
  acqr_dpe_register(registry, "does_segment_analog_input_voltages_button", &segment_button, nullptr);
  acqr_dpe_register(registry, "is_active_button", &active_button, nullptr);
  acqr_dpe_register(registry, "report_type_pub", &report_type_popup, nullptr);
}

void ACQR_Device_Preferences_Editor::HKE_update_controls() {
  ACQR_Preferences_Editor::HKE_update_controls();
  // The pop-up tells this page when it opens, so its items are rebuilt
  // from the units listed then.
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(device_name_popup)) {
    popup->set_HK_popup_option(0);
    popup->set_HK_delegate(this);
  }
  // The name field only shows the chosen unit.
  ACQR_set_field_editable(device_name_field, false);
}

void ACQR_Device_Preferences_Editor::HKE_build_tabs() {
  ACQR_use_bundle_layouts(this);
  ACQR_add_tab_template(this, "ACQR_Device_Preferences_Editor", HKE_TAB_GROUP_MAIN, nullptr, "ACQR_update_main_page");
  if (HKE_Inspector_Tab_Host *host = get_HKE_tab_host()) host->HKE_install_tabs();
}

// Overwrites the working copy with the archive's record before any control is updated, so settings
// that were not applied are dropped. Each control is updated only if the loaded template bound it.
void ACQR_Device_Preferences_Editor::KOT_update_controls() {
  ACQR_Preferences_Editor::KOT_update_controls();
  if (working_record && preference_record) working_record->ZDAQ_copy_from(preference_record);
  if (segment_button) ACQR_update_segment_button();
  if (active_button) ACQR_update_active_button();
  if (report_type_popup) ACQR_update_report_type_popup();
}

void ACQR_Device_Preferences_Editor::ACQR_update_segment_button() {
  if (auto *record = dynamic_cast<ZDAQ_DAQ_Generic_Device_Attributes *>(working_record))
    ACQR_set_button_state(segment_button, record->get_ZDAQ_does_use_hardware_clock());
}

// The cast doubles as a test: with no working record, or one of another class, the button keeps
// the state it has.
void ACQR_Device_Preferences_Editor::ACQR_update_active_button() {
  if (auto *record = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(working_record))
    ACQR_set_button_state(active_button, record->get_ZDAQ_is_active());
}

void ACQR_Device_Preferences_Editor::ACQR_update_report_type_popup() {
  if (auto *record = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(working_record))
    ACQR_select_popup_item(report_type_popup, record->get_ZDAQ_report_level());
}

void ACQR_Device_Preferences_Editor::ACQR_read_segment_button() {
  auto *record = dynamic_cast<ZDAQ_DAQ_Generic_Device_Attributes *>(working_record);
  if (record && segment_button) record->set_ZDAQ_does_use_hardware_clock(ACQR_button_state(segment_button));
}

// Without a bound button the record keeps its value. The check matters because ACQR_button_state
// gives 0 for a missing button, which would otherwise be stored as inactive.
void ACQR_Device_Preferences_Editor::ACQR_read_active_button() {
  auto *record = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(working_record);
  if (record && active_button) record->set_ZDAQ_is_active(ACQR_button_state(active_button));
}

// As with the active button, the outlet is checked first, since a missing pop-up reads as item 0
// and would overwrite the stored report level.
void ACQR_Device_Preferences_Editor::ACQR_read_report_type_popup() {
  auto *record = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(working_record);
  if (record && report_type_popup) record->set_ZDAQ_report_level(ACQR_popup_item(report_type_popup));
}

// Besides answering, this fills the working record from the controls, so it has to run before the
// record is committed. Button states and pop-up items are taken as they are, hence the constant 1;
// the unit page adds an editor that can refuse its input.
uint8_t ACQR_Device_Preferences_Editor::ACQR_validate_controls() {
  ACQR_read_segment_button();
  ACQR_read_active_button();
  ACQR_read_report_type_popup();
  return 1;
}

// The base only reports that a subclass has to supply the enumerator, then returns whatever the
// field holds, which is nil unless it was set elsewhere.
ZDAQ_DAQ_Service_Enumerator *ACQR_Device_Preferences_Editor::ACQR_device_enumerator() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("ACQR_device_enumerator"), this, KOF_note("Preferences device enumerator creator needs to be overloaded."));
  return device_enumerator;
}

void ACQR_Device_Preferences_Editor::ACQR_device_name_changed(ZQ_Root *) {
  std::fputs("OBSOLETE\n", stdout);
  std::fflush(stdout);
}

// The opening control can be the outlet itself or the control behind it, so both are compared.
// Rebuilding at this moment means the items match the selection state that
// ACQR_device_name_changed uses to decode the pick.
void ACQR_Device_Preferences_Editor::HK_control_did_begin_panel(ZQ_Root *control) {
  if (control && device_name_popup && (control == device_name_popup || ACQR_is_sender(control, device_name_popup))) {
    ACQR_rebuild_device_popup();
    return;
  }
  ACQR_Preferences_Editor::HK_control_did_begin_panel(control);
}

uint8_t ACQR_Device_Preferences_Editor::HK_prepare_menu_item_item_index_context(ZQ_Root *, ZQ_Root *, uint32_t,
                                                                                ZQ_Root *) {
  return 1;
}

// Validation comes first because it is what carries the controls into the working record. If it
// fails, the archive and pending_change stay as they were and only the notice appears. Derived
// values are recomputed before the copy, so the archive receives them along with the settings they
// come from.
void ACQR_Device_Preferences_Editor::ACQR_apply(ZQ_Root *) {
  if (!ACQR_validate_controls()) {
    ACQR_show_apply_message_length(ACQR_INVALID_INPUT_NOTICE, uint32_t(std::strlen(ACQR_INVALID_INPUT_NOTICE)));
    return;
  }
  if (working_record) working_record->ZDAQ_update_derived_values();
  if (preferences_archive) {
    if (preference_record && working_record)
      preferences_archive->ZDAQ_apply_device_record_from(preference_record, working_record);
    preferences_archive->ZDAQ_note_change();
  }
  pending_change = 0;
}

// The defaults are written to the archive's record, not the working copy. They have to be set
// before KOT_update_controls, which copies that record over the working one and then shows it.
void ACQR_Device_Preferences_Editor::ACQR_set_defaults(ZQ_Root *) {
  if (preference_record) {
    preference_record->ZDAQ_set_defaults();
    preference_record->ZDAQ_update_derived_values();
  }
  KOT_update_controls();
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
}

// ---- The unit page ----

ACQR_Unit_Device_Preferences_Editor *ACQR_Unit_Device_Preferences_Editor::KOT_init_with_user_facility_index(
    ZQ_Root *facility, uint32_t index) {
  ACQR_Device_Preferences_Editor::KOT_init_with_user_facility_index(facility, index);
  selected_unit = nullptr;
  selected_configuration = nullptr;
  current_unit_editor = nullptr;
  selected_unit_index = -1;
  recorded_unit_missing = 0;
  return this;
}

// Only the slots own editors. current_unit_editor points at one of them and is not released
// separately; the working record is released by the base destructor, which runs afterwards.
ACQR_Unit_Device_Preferences_Editor::~ACQR_Unit_Device_Preferences_Editor() {
  for (ACQR_Unit_Attributes_Editor *&editor : unit_editors) ZQ_RELEASE(editor);
}

KOF_String *ACQR_Unit_Device_Preferences_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("ACQR_Unit_Device_Preferences_Overview");
  return name;
}

// The current editor is one of the slots released here, so its pointer is cleared with them.
// Nothing is made in their place: unit_editor_of_kind creates an editor when its kind is next
// needed.
void ACQR_Unit_Device_Preferences_Editor::HKE_create_surrogates() {
  for (ACQR_Unit_Attributes_Editor *&editor : unit_editors) ZQ_RELEASE(editor);
  current_unit_editor = nullptr;
  enumerate_button = nullptr;
}

void ACQR_Unit_Device_Preferences_Editor::HKE_bind_controls() {
  ACQR_Device_Preferences_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  acqr_dpe_register(registry, "unit_content_view", &unit_content_view, nullptr);
  acqr_dpe_register(registry, "enumerate_button", &enumerate_button, "ACQR_enumerate_devices:");
}

// This and the overrides down to KOT_release_edit_part run the base step first and then pass the
// same call to the embedded editor. Only the current editor gets it; editors made earlier for
// other kinds do not.
void ACQR_Unit_Device_Preferences_Editor::HKE_configure_controls() {
  ACQR_Device_Preferences_Editor::HKE_configure_controls();
  if (current_unit_editor) current_unit_editor->HKE_configure_controls();
}
void ACQR_Unit_Device_Preferences_Editor::HKE_update_controls() {
  ACQR_Device_Preferences_Editor::HKE_update_controls();
  if (current_unit_editor) current_unit_editor->HKE_update_controls();
}
void ACQR_Unit_Device_Preferences_Editor::HKE_clear_host_view() {
  ACQR_Device_Preferences_Editor::HKE_clear_host_view();
  if (current_unit_editor) current_unit_editor->HKE_clear_host_view();
}
void ACQR_Unit_Device_Preferences_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Device_Preferences_Editor::HKE_collect_key_views(list);
  if (current_unit_editor) current_unit_editor->HKE_collect_key_views(list);
}
void ACQR_Unit_Device_Preferences_Editor::KOT_detach_from_graphic() {
  ACQR_Device_Preferences_Editor::KOT_detach_from_graphic();
  if (current_unit_editor) current_unit_editor->KOT_detach_from_graphic();
}
void ACQR_Unit_Device_Preferences_Editor::KOT_release_edit_part() {
  ACQR_Device_Preferences_Editor::KOT_release_edit_part();
  if (current_unit_editor) current_unit_editor->KOT_release_edit_part();
}

// The page's own names take precedence; the embedded editor is asked only when the base finds
// nothing.
ZQ_Root *ACQR_Unit_Device_Preferences_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = ACQR_Device_Preferences_Editor::KOT_editor_for_registration_name(name)) return found;
  return current_unit_editor ? current_unit_editor->KOT_editor_for_registration_name(name) : nullptr;
}

void ACQR_Unit_Device_Preferences_Editor::HKE_build_tabs() {
  ACQR_use_bundle_layouts(this);
  ACQR_add_tab_template(this, "ACQR_Unit_Device_Preferences_Editor", HKE_TAB_GROUP_MAIN, nullptr,
                        "ACQR_update_main_page");
  if (HKE_Inspector_Tab_Host *host = get_HKE_tab_host()) host->HKE_install_tabs();
  // The local reference gives up its hold when the method ends, and the setter has retained the
  // record by then. If no record could be made, the setter receives nil and the page has no
  // working copy.
  ZQ_Ref<ZDAQ_DAQ_Preference_Record> made(
      ZDAQ_make_record_of_class(ZDAQ_DAQ_Unit_Device_Attributes::KOF_class_record(), nullptr));
  if (made) made->ZDAQ_set_defaults();
  set_ACQR_working_record(made.get());
}

// The base runs first, since the archive is read right after it. The record pointer is fetched
// anew on each attach and is not retained here; without an archive it becomes nil.
void ACQR_Unit_Device_Preferences_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  ACQR_Device_Preferences_Editor::KOT_attach_to_graphic(object);
  preference_record = preferences_archive ? preferences_archive->get_ZDAQ_unit_device_attributes() : nullptr;
}

// Nil when the working record is absent or of another class, so callers test the result.
// ACQR_unit_edited_record is its counterpart for the archive's record, which changes only when
// something is committed.
ZDAQ_DAQ_Unit_Device_Attributes *ACQR_Unit_Device_Preferences_Editor::ACQR_unit_working_record() {
  return dynamic_cast<ZDAQ_DAQ_Unit_Device_Attributes *>(working_record);
}

ZDAQ_DAQ_Unit_Device_Attributes *ACQR_Unit_Device_Preferences_Editor::ACQR_unit_edited_record() {
  return dynamic_cast<ZDAQ_DAQ_Unit_Device_Attributes *>(preference_record);
}

// Searches for devices only when the enumerator is first obtained; later calls return the same one
// with its existing list. A new search takes ACQR_enumerate_devices or a finished enumeration
// reported to ACQR_acquisition_did_update.
ZDAQ_DAQ_Service_Enumerator *ACQR_Unit_Device_Preferences_Editor::ACQR_device_enumerator() {
  if (device_enumerator) return device_enumerator;
  auto *facility = dynamic_cast<ZDAQ_DAQ_User_Facilities *>(get_KOT_user_facility());
  device_enumerator = facility ? facility->KOT_acquisition_service_enumerator() : nullptr;
  if (device_enumerator) device_enumerator->ZDAQ_enumerate();
  return device_enumerator;
}

// The order matters: the enumerator has to exist before the recorded name can be looked up, and
// the working record has to be refreshed before the button, the report pop-up and the device
// selection are taken from it.
void ACQR_Unit_Device_Preferences_Editor::ACQR_update_main_page() {
  ACQR_device_enumerator();
  if (working_record && preference_record) working_record->ZDAQ_copy_from(preference_record);
  ACQR_update_active_button();
  ACQR_update_report_type_popup();
  ACQR_select_record_device();
  if (current_unit_editor) current_unit_editor->KOT_update_controls();
}

// Both results are computed before they are combined, so the embedded editor reads its controls
// whatever the page's own check returned. With no embedded editor the unit part counts as valid.
uint8_t ACQR_Unit_Device_Preferences_Editor::ACQR_validate_controls() {
  const uint8_t own = ACQR_Device_Preferences_Editor::ACQR_validate_controls();
  const uint8_t unit = current_unit_editor ? current_unit_editor->ACQR_validate_controls() : 1;
  return own && unit ? 1 : 0;
}

// Unlike ACQR_device_enumerator, this searches again even when the enumerator is already known.
// The pop-up is not touched here; it picks up the new list when it is next opened.
void ACQR_Unit_Device_Preferences_Editor::ACQR_enumerate_devices(ZQ_Root *) {
  if (!device_enumerator) {
    auto *facility = dynamic_cast<ZDAQ_DAQ_User_Facilities *>(get_KOT_user_facility());
    device_enumerator = facility ? facility->KOT_acquisition_service_enumerator() : nullptr;
  }
  if (device_enumerator) device_enumerator->ZDAQ_enumerate();
}

// Item 0 is the entry for no unit. If the recorded unit was not found, item 1 shows its name
// disabled, and the found units follow. ACQR_device_name_changed relies on exactly this layout to
// turn an item back into a unit index, so the two have to change together.
void ACQR_Unit_Device_Preferences_Editor::ACQR_rebuild_device_popup() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(device_name_popup);
  if (!popup) return;
  // The field is read directly instead of calling ACQR_device_enumerator, so opening the pop-up
  // never starts a search.
  ZDAQ_DAQ_Service_Enumerator *enumerator = device_enumerator;
  KOF_Object_Array *units = enumerator ? enumerator->get_ZDAQ_units() : nullptr;
  KOF_String_List *names = enumerator ? enumerator->get_ZDAQ_device_names() : nullptr;
  const uint32_t n = units ? units->length : 0;
  popup->HK_remove_all_items();
  acqr_dpe_add_item(popup, ACQR_NO_UNIT_TITLE, true);
  ZDAQ_DAQ_Unit_Device_Attributes *working = ACQR_unit_working_record();
  if (recorded_unit_missing)
    acqr_dpe_add_item(popup, acqr_dpe_configuration_name(working ? working->get_ZDAQ_selected_configuration() : nullptr),
                      false);
  for (uint32_t i = 0; i < n; ++i) {
    // Units and names are matched by index. A unit with a non-zero error code stays visible but
    // cannot be picked: one named "Bench" with code 5 appears as "Bench (5)", disabled. The suffix
    // is for display only, since a pick takes its name from the enumerator's list and not from the
    // item title.
    auto *unit = dynamic_cast<ZDAQ_DAQ_Unit *>(units->elements[i]);
    const uint32_t status = unit ? unit->get_ZDAQ_error_code() : 0;
    std::string title = acqr_dpe_name_at(names, i);
    if (status != 0) title += " (" + std::to_string(status) + ")";
    acqr_dpe_add_item(popup, title, status == 0);
  }
  // The leading items shift the unit index: unit 2 is item 3 normally and item 4 when the missing
  // unit is listed. With no unit selected, the missing unit's item is shown if there is one,
  // otherwise item 0.
  if (selected_unit_index != -1)
    popup->HK_select_item_at_index(uint32_t(selected_unit_index) + (recorded_unit_missing ? 2 : 1));
  else
    popup->HK_select_item_at_index(recorded_unit_missing ? 1 : 0);
}

// Brings the page back to the unit in the working record. The name field has to be set before the
// switch, because ACQR_switch_unit_editor reads the unit's name from it, and the pop-up is rebuilt
// last because the switch settles the index and the missing flag it shows.
void ACQR_Unit_Device_Preferences_Editor::ACQR_select_record_device() {
  ZDAQ_DAQ_Unit_Device_Attributes *working = ACQR_unit_working_record();
  ZDAQ_DAQ_Device_Configuration *current = working ? working->get_ZDAQ_selected_configuration() : nullptr;
  KOF_String *name = current ? current->get_ZDAQ_unit_name() : nullptr;
  // This index decides the unit only when the template has no name field; with a field, the switch
  // works it out again from the text.
  selected_unit_index = name && device_enumerator ? device_enumerator->ZDAQ_index_of_device_name(name) : -1;
  if (device_name_field) ACQR_set_field_text(device_name_field, name ? KOF_text(name) : std::string());
  ACQR_switch_unit_editor(1);
  if (device_name_popup) ACQR_rebuild_device_popup();
}

// A pick in the pop-up is first turned into a name in the field. For any other sender the field's
// text stands as it is, and in both cases the switch then resolves it. The choice stays out of the
// archive until Apply, which is what the notice says.
void ACQR_Unit_Device_Preferences_Editor::ACQR_device_name_changed(ZQ_Root *sender) {
  if (device_name_popup && ACQR_is_sender(sender, device_name_popup)) {
    uint32_t leading = 1;
    // The flag still describes the items the pick was made from, so the offset is taken from it
    // before the switch sets it again. With the missing unit listed, item 3 is unit 1 and item 1
    // is no unit; without it, item 3 is unit 2.
    if (recorded_unit_missing) {
      recorded_unit_missing = 0;
      leading = 2;
    }
    const uint32_t item = ACQR_popup_item(device_name_popup);
    // The value with all bits set has to be caught before the subtraction. Taking 1 from it and
    // converting would give -2, which the tests against -1 would treat as a selected unit.
    selected_unit_index = item == 0xFFFFFFFFu || item < leading ? -1 : int32_t(item - leading);
    std::string name;
    if (selected_unit_index >= 0 && device_enumerator)
      name = acqr_dpe_name_at(device_enumerator->get_ZDAQ_device_names(), uint32_t(selected_unit_index));
    // For the no-unit item the name is empty, and clearing the field is what makes the switch
    // below select nothing.
    if (device_name_field) ACQR_set_field_text(device_name_field, name);
  }
  ACQR_switch_unit_editor(0);
  ACQR_show_apply_message_length(ACQR_DEVICE_NOTICE, uint32_t(std::strlen(ACQR_DEVICE_NOTICE)));
}

// Returns the editor of a kind, making it on the first request. When the class is unknown or is
// not a unit editor the result is nil and the slot stays empty, so the next request tries again.
ACQR_Unit_Attributes_Editor *ACQR_Unit_Device_Preferences_Editor::unit_editor_of_kind(uint32_t kind) {
  if (kind >= ACQR_UNIT_EDITOR_KINDS) return nullptr;
  if (unit_editors[kind]) return unit_editors[kind];
  ZQ_Class *cls = KOF_class_from_name(ACQR_unit_editor_class_name(kind));
  if (!cls) return nullptr;
  auto *made = dynamic_cast<ACQR_Unit_Attributes_Editor *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(cls, this, 0));
  if (!made) return nullptr;
  // Stored before the set-up calls, so a request for the same kind made during them returns this
  // editor instead of creating a second one.
  unit_editors[kind] = made;
  made->HKE_configure_controls();
  if (HKE_Inspector_Tab_Host *host = get_HKE_tab_host()) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(ACQR_unit_editor_template_name(kind)));
    made->HKE_install_in_editor_view(host, layout.get());
  }
  made->HKE_update_controls();
  made->HKE_clear_host_view();
  return made;
}

// Resolves the selection, shows the matching editor and binds it to the unit's configuration. With
// a name field the text decides and the index is derived from it; without one the index decides. A
// non-zero end_editing closes editing in the old editor, but only if a different editor replaces
// it.
void ACQR_Unit_Device_Preferences_Editor::ACQR_switch_unit_editor(uint8_t end_editing) {
  ZDAQ_DAQ_Service_Enumerator *enumerator = device_enumerator;
  if (device_name_field) {
    const std::string text = ACQR_field_text(device_name_field);
    if (!text.empty()) {
      ZQ_Ref<KOF_String> name(KOF_new_string(text));
      selected_unit = enumerator ? enumerator->ZDAQ_unit_with_id(name.get()) : nullptr;
      selected_unit_index = enumerator ? enumerator->ZDAQ_index_of_device_name(name.get()) : -1;
      // An index without a unit is not kept, so a name the enumerator cannot resolve gives a nil
      // unit, index -1 and a set missing flag, and the non-enumerated editor is chosen. An empty
      // field takes the other branch and leads to the no-unit editor.
      if (!selected_unit) selected_unit_index = -1;
      recorded_unit_missing = selected_unit_index == -1 ? 1 : 0;
    } else {
      selected_unit = nullptr;
      selected_unit_index = -1;
      recorded_unit_missing = 0;
    }
  } else {
    KOF_Object_Array *units = enumerator ? enumerator->get_ZDAQ_units() : nullptr;
    // The index can be -1 or stem from a longer, earlier list, so both ends are checked before the
    // array is read.
    selected_unit = units && selected_unit_index >= 0 && uint32_t(selected_unit_index) < units->length
                        ? units->elements[selected_unit_index]
                        : nullptr;
    recorded_unit_missing = 0;
  }
  ACQR_Unit_Attributes_Editor *editor =
      unit_editor_of_kind(ACQR_unit_editor_kind_for(selected_unit, recorded_unit_missing != 0));
  if (editor && editor != current_unit_editor) {
    if (current_unit_editor && end_editing) current_unit_editor->HKE_end_editing();
    // The switch call takes the address of a base class pointer, so a local one stands in for the
    // member, which is then set explicitly to the new editor.
    HKE_Editor_Surrogate *installed = current_unit_editor;
    HKE_install_switch_view(editor, &installed, unit_content_view, 0);
    current_unit_editor = editor;
    pending_change = 0;
  } else if (editor) {
    // The unit can change while the kind stays the same, as between two U12 units. The editor then
    // remains installed and is only refreshed before it is bound to the other configuration.
    editor->HKE_refresh();
  }
  ZDAQ_DAQ_Unit_Device_Attributes *working = ACQR_unit_working_record();
  // The configuration belongs to the working record, so edits made in the embedded editor stay in
  // the working copy until a commit. Without a unit there is none, and set-defaults and revert
  // then do nothing.
  selected_configuration = working && selected_unit ? working->ZDAQ_configuration_for_unit(selected_unit) : nullptr;
  if (current_unit_editor) {
    // Binding comes before the update, so that the controls are filled from the new unit's
    // configuration and not the previous one's.
    current_unit_editor->ACQR_bind_unit_editor_configuration(this, selected_configuration);
    current_unit_editor->KOT_update_controls();
  }
}

// Does the same work as the base Apply, but as one labelled change. The invalid case returns
// before ACQR_begin_change, which keeps begin and end paired. A nil message at the end takes the
// notice away.
void ACQR_Unit_Device_Preferences_Editor::commit_working_record() {
  ACQR_set_change_label("Device Unit ID");
  if (!ACQR_validate_controls()) {
    ACQR_show_apply_message_length(ACQR_INVALID_INPUT_NOTICE, uint32_t(std::strlen(ACQR_INVALID_INPUT_NOTICE)));
    return;
  }
  ACQR_begin_change();
  if (working_record) working_record->ZDAQ_update_derived_values();
  if (preferences_archive) {
    if (preference_record && working_record)
      preferences_archive->ZDAQ_apply_device_record_from(preference_record, working_record);
    preferences_archive->ZDAQ_note_change();
  }
  ACQR_end_change();
  ACQR_show_apply_message_length(nullptr, 0);
  pending_change = 0;
}

// Comparing the two configuration pointers shows whether another unit was chosen since the last
// commit. If so, and an acquisition is running on a unit, nothing is committed here and
// ACQR_switch_device_answered finishes the job. In all other cases the choice goes into the
// working record first, so that the commit carries it.
void ACQR_Unit_Device_Preferences_Editor::ACQR_apply(ZQ_Root *sender) {
  ZDAQ_DAQ_Unit_Device_Attributes *working = ACQR_unit_working_record();
  if (working && working->get_ZDAQ_selected_configuration() != selected_configuration) {
    ZDAQ_DAQ_Main_Preferences *main = preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
    const bool running = data_controller && data_controller->get_HK_run_state() == ACQR_ACQUIRING_STATE;
    if (main && main->get_ZDAQ_device_type() == ZDAQ_DEVICE_TYPE_UNIT && running) {
      // Without an alert panel nobody can confirm, and nothing happens.
      if (ZQ_Root *alert = ACQR_alert_action_title_message_first_second(
              "ACQR_switch_device_answered:", ACQR_SWITCH_DEVICE_TITLE,
              "You changed device descriptions which means the current data acquisition must update for the new "
              "device. Update stops the current acquisition and starts a new one using the different device "
              "selected. Previously collected data is not altered, just appended to using the new device output.",
              "Switch Device", "Cancel"))
        ACQR_run_alert_for(alert, sender ? sender : apply_button);
      return;
    }
    working->set_ZDAQ_selected_configuration(selected_configuration);
  }
  commit_working_record();
}

// Both outcomes are handled as labelled changes, but they store different things: cancelling saves
// only the chosen unit's settings, while agreeing stores the whole working record and restarts the
// acquisition.
void ACQR_Unit_Device_Preferences_Editor::ACQR_switch_device_answered(ZQ_Root *answer) {
  ZDAQ_DAQ_Unit_Device_Attributes *working = ACQR_unit_working_record();
  ZDAQ_DAQ_Unit_Device_Attributes *edited = ACQR_unit_edited_record();
  if (answer) ACQR_show_apply_message_length(nullptr, 0);
  // Only a given answer other than 1 cancels. A nil answer goes on to the switch, so calling this
  // method with nil switches without asking.
  if (answer && ZDAQ_alert_answer(answer) != 1) {
    // Cancel: the chosen unit's settings are kept for later, the running
    // acquisition keeps its unit.
    ACQR_set_change_label("Device Unit ID");
    ACQR_begin_change();
    // The copy goes into the archive record's own configuration for that unit, and the record's
    // selected configuration is not set here. With no unit at hand, the configuration itself
    // serves as the key for the lookup.
    if (edited && selected_configuration)
      if (ZDAQ_DAQ_Device_Configuration *kept =
              edited->ZDAQ_configuration_for_unit(selected_unit ? selected_unit : selected_configuration))
        kept->ZDAQ_copy_configuration_from(selected_configuration);
    if (preferences_archive) preferences_archive->ZDAQ_note_change();
    ACQR_end_change();
    return;
  }
  // The device type follows the choice: with no configuration the chart is set to no device,
  // otherwise to a unit.
  if (ZDAQ_DAQ_Main_Preferences *main = preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr)
    main->set_ZDAQ_device_type(selected_configuration ? ZDAQ_DEVICE_TYPE_UNIT : ZDAQ_DEVICE_TYPE_NONE);
  if (working) working->set_ZDAQ_selected_configuration(selected_configuration);
  ACQR_set_change_label("Device Unit ID");
  ACQR_begin_change();
  if (edited && working) {
    // The copy only carries the selected configuration; the others the
    // user looked at are kept by name as well.
    edited->ZDAQ_copy_from(working);
  }
  // The restart comes after the copy, so the archive's record already holds the new configuration
  // when the acquisition starts again.
  if (acquisition_controller) acquisition_controller->ZDAQ_restart_acquisition(1);
  ACQR_end_change();
  ACQR_rebuild_device_popup();
}

// Replaces the base behaviour: only the selected unit's configuration in the working record is
// reset, and the archive keeps its values until Apply. Derived values are recomputed before the
// editor shows them.
void ACQR_Unit_Device_Preferences_Editor::ACQR_set_defaults(ZQ_Root *) {
  if (!selected_configuration) return;
  selected_configuration->ZDAQ_set_defaults();
  selected_configuration->ZDAQ_update_derived_values();
  if (current_unit_editor) current_unit_editor->KOT_update_controls();
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
}

// Asks the embedded editor to show its bound configuration again and removes the notice. The
// archive's record is not copied into the working one here.
void ACQR_Unit_Device_Preferences_Editor::ACQR_revert(ZQ_Root *) {
  if (!selected_configuration) return;
  if (current_unit_editor) current_unit_editor->KOT_update_controls();
  ACQR_show_apply_message_length(nullptr, 0);
}

void ACQR_Unit_Device_Preferences_Editor::ACQR_acquisition_did_update() {
  ZDAQ_DAQ_Acquisition_Alerts *monitor = acquisition_controller ? acquisition_controller->get_ZDAQ_monitor() : nullptr;
  if (monitor && monitor->get_ZDAQ_enumeration_done()) {
    // The flag is cleared before the work starts, so one finished enumeration is handled once and
    // not again at the next update.
    monitor->set_ZDAQ_enumeration_done(0);
    if (auto *facility = dynamic_cast<ZDAQ_DAQ_User_Facilities *>(get_KOT_user_facility()))
      device_enumerator = facility->KOT_acquisition_service_enumerator();
    if (device_enumerator) device_enumerator->ZDAQ_enumerate();
    // Selects the unit of the working record, so a unit picked in the pop-up but not yet applied
    // is given up after a new enumeration.
    ACQR_select_record_device();
    return;
  }
  ZDAQ_DAQ_Main_Preferences *main = preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
  // The enumerator is asked about changed devices only when the monitor and main preferences exist
  // and the chart's device type is not a unit; otherwise the update ends without an alert.
  if (monitor && main && main->get_ZDAQ_device_type() != ZDAQ_DEVICE_TYPE_UNIT && device_enumerator &&
      device_enumerator->ZDAQ_devices_changed())
    monitor->ZDAQ_show_device_change_alert();
}

extern "C" void ACQR_device_preferences_editors_class_setup(int32_t mode) {
  if (mode == 1) acqr_device_editors_ready = true;
}
