/*
 * Edits channel derivation and channel mapping settings on two tab pages through a working copy of
 * each of two archive records. Attaching to a graphic fills the copies from the records, and the
 * page updates fill the controls from the copies. A valid number typed in a field only raises a
 * notice; applying reads the controls back into the copies, recomputes derived values and writes
 * one copy to its record between ACQR_begin_change and ACQR_end_change. The sample interval is the
 * exception, written to its record as soon as its field changes. Each page has its own pending
 * flag and message, and current_tab decides which of them a typed value affects.
 */
#include "daq_editors/inspectors/acqr_channel_derivation_editor.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq_editors/checks/acqr_channel_checks.h"
#include "daq_editors/checks/acqr_checks.h"
#include "daq_editors/inspectors/acqr_attribute_editors.h"
#include "daq_editors/inspectors/acqr_channel_values_table.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "foundation/core/kof_console.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "arrays/families/kog_point_array.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(ACQR_Channel_Derivation_Editor, ACQR_Preferences_Editor, {}, {})

const char *const ACQR_DERIVED_FIELD_MESSAGE = "Data must be a valid decimal number.\n";
const char *const ACQR_MAPPING_FIELD_MESSAGE = "Channel field must be corrected.\n";

namespace {

std::atomic<bool> acqr_channel_derivation_ready{false};

// Where a typed decimal field goes: its control family and the array of
// the working copy that holds its stored values.
enum Acqr_Cde_Family { ACQR_CDE_LOW, ACQR_CDE_HIGH, ACQR_CDE_CONSTANT_1, ACQR_CDE_CONSTANT_2 };

// The fallback covers both a missing array and one shorter than the rows shown: with 4 elements,
// asking for index 4 gives the fallback instead of reading past the end.
uint32_t acqr_cde_unsigned_at(KOF_Unsigned_Array *array, uint32_t i, uint32_t fallback) {
  return array && i < array->length ? array->elements[i] : fallback;
}
// A write past the end is dropped and the array does not grow, so its length stays whatever the
// record gave it.
void acqr_cde_set_unsigned(KOF_Unsigned_Array *array, uint32_t i, uint32_t value) {
  if (array && i < array->length) array->elements[i] = value;
}
double acqr_cde_double_at(KOF_Double_Array *array, uint32_t i, double fallback) {
  return array && i < array->length ? array->elements[i] : fallback;
}
void acqr_cde_set_double(KOF_Double_Array *array, uint32_t i, double value) {
  if (array && i < array->length) array->elements[i] = value;
}

// Shows each bound field of the family from the array, rows below `rows`.
void acqr_cde_show_doubles(KOF_Object_Array *fields, KOF_Double_Array *values, uint32_t rows) {
  // A slot without a bound control is skipped, while a bound field whose row has no stored value
  // shows 0.
  for (uint32_t i = 0; i < rows; ++i)
    if (ZQ_Root *field = ACQR_slot(fields, i)) ACQR_set_field_number(field, acqr_cde_double_at(values, i, 0.0));
}

// Reads each bound field of the family into the array; the first value
// that is not finite becomes the invalid control.
bool acqr_cde_read_doubles(KOF_Object_Array *fields, KOF_Double_Array *values, uint32_t rows, ZQ_Root **invalid) {
  // Values are stored as they are read, so a failure leaves the array partly updated: if row 3 is
  // bad, rows 0 to 2 already hold the typed numbers and later rows keep the old ones. That is
  // acceptable only because the array belongs to a working copy and not to the record.
  for (uint32_t i = 0; i < rows; ++i) {
    ZQ_Root *field = ACQR_slot(fields, i);
    if (!field) continue;
    const double value = ACQR_field_number(field);
    // The test refuses infinities as well as NaN, so neither can reach the stored arrays by this
    // path.
    if (!std::isfinite(value)) {
      *invalid = field;
      return false;
    }
    acqr_cde_set_double(values, i, value);
  }
  return true;
}

// Finds the slot whose control sent the action. The result is -1 when no slot matches, and callers
// must test for it before using the row as an unsigned index.
int32_t acqr_cde_row_of(KOF_Object_Array *fields, ZQ_Root *sender) {
  for (uint32_t i = 0; i < ACQR_DERIVATION_SLOTS; ++i)
    if (ACQR_is_sender(sender, ACQR_slot(fields, i))) return int32_t(i);
  return -1;
}

// Sends a message by name, and only if the target responds to it, so an unbound control or one of
// another class is passed over silently.
void acqr_cde_perform(ZQ_Root *target, const char *selector, ZQ_Root *argument) {
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  if (!target || !target->KOF_responds_to_selector(sel)) return;
  // The colon in the name decides whether the argument is passed: "set_HK_table_data:" receives
  // it, while "HK_update_table" is sent alone and the argument is ignored.
  if (std::strchr(selector, ':'))
    target->KOF_perform_selector_with_object(sel, argument);
  else
    target->KOF_perform_selector(sel);
}

// Accepts text that is one finite decimal number, with spaces or tabs around it. Parsing does not
// depend on the locale, so the decimal separator is a point, and a leading plus sign is refused.
bool acqr_cde_finite_text(const std::string &text) {
  size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  if (a == b) return false;
  double value = 0;
  auto result = std::from_chars(text.data() + a, text.data() + b, value);
  // The whole text must be used up: "1.5x" parses as 1.5 but stops before the x and fails. "1e999"
  // fails as out of range, and "inf" parses but is turned away by the finite test.
  return result.ec == std::errc() && result.ptr == text.data() + b && std::isfinite(value);
}

}  // namespace

ACQR_Channel_Derivation_Editor *ACQR_Channel_Derivation_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                                 uint32_t index) {
  ACQR_Preferences_Editor::KOT_init_with_user_facility_index(facility, index);
  // The working copies start from defaults, so the pages have something to show before a graphic
  // is attached. The null tests here and below let a repeated init keep the objects it already
  // has.
  if (!derivation_working_copy) {
    derivation_working_copy = static_cast<ZDAQ_DAQ_Channel_Derivation_Preferences *>(
        ZDAQ_make_record_of_class(ZDAQ_DAQ_Channel_Derivation_Preferences::KOF_class_record(), nullptr));
    derivation_working_copy->ZDAQ_set_defaults();
  }
  if (!mapping_working_copy) {
    mapping_working_copy = static_cast<ZDAQ_DAQ_Channel_Mapping_Preferences *>(
        ZDAQ_make_record_of_class(ZDAQ_DAQ_Channel_Mapping_Preferences::KOF_class_record(), nullptr));
    mapping_working_copy->ZDAQ_set_defaults();
  }
  // The slot arrays must exist before HKE_bind_controls runs, because it passes the array pointers
  // themselves to the registry and a later allocation would not be seen there.
  for (KOF_Object_Array **list :
       {&derived_type_popups, &channel_index_popups, &average_type_popups, &low_trigger_fields, &high_trigger_fields,
        &average_length_fields, &constant_1_fields, &constant_2_fields, &data_offset_fields, &data_scale_fields})
    if (!*list) *list = ACQR_new_control_slots(ACQR_DERIVATION_SLOTS);
  data_map_index = 0;
  mapping_pending_change = 0;
  current_tab = ACQR_DERIVATION_TAB_NONE;
  return this;
}

ACQR_Channel_Derivation_Editor::~ACQR_Channel_Derivation_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  for (KOF_Object_Array *list :
       {derived_type_popups, channel_index_popups, average_type_popups, low_trigger_fields, high_trigger_fields,
        average_length_fields, constant_1_fields, constant_2_fields, data_offset_fields, data_scale_fields})
    if (list) list->KOF_release();
  ZQ_RELEASE(derivation_working_copy);
  ZQ_RELEASE(mapping_working_copy);
  // The table is reference counted and may outlive this editor, so its pointer back to the editor
  // is cleared before the reference is dropped.
  if (values_table) values_table->set_ACQR_owner_editor(nullptr);
  ZQ_RELEASE(values_table);
}

// Connects control names to slots, outlets and actions. The pop-up families share one action that
// only notes a change, while each text field family has its own action, so that a bad entry can be
// checked against the right array and reported with its own message.
void ACQR_Channel_Derivation_Editor::HKE_bind_controls() {
  ACQR_Preferences_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  const char *pending = "ACQR_note_pending_change:";
  const struct {
    KOF_Object_Array *slots;
    const char *format;
    const char *action;
  } families[] = {
      {derived_type_popups, "derived_type_%u_pub", pending},
      {channel_index_popups, "channel_index_%u_pub", pending},
      {average_type_popups, "average_type_%u_pub", pending},
      {low_trigger_fields, "low_trigger_value_%u_text_field", "ACQR_low_trigger_changed:"},
      {high_trigger_fields, "high_trigger_value_%u_text_field", "ACQR_high_trigger_changed:"},
      {average_length_fields, "average_length_%u_text_field", "ACQR_average_length_changed:"},
      {constant_1_fields, "constant_1_%u_text_field", "ACQR_constant_1_changed:"},
      {constant_2_fields, "constant_2_%u_text_field", "ACQR_constant_2_changed:"},
  };
  for (const auto &f : families)
    registry->KOI_register_components_pattern_action(f.slots, f.format, KOF_selector_from_name(f.action));
  const struct {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } bindings[] = {
      {"data_map_apply_button", &data_map_apply_button, "ACQR_apply_data_map:"},
      {"data_map_defaults_button", &data_map_defaults_button, "ACQR_set_data_map_defaults:"},
      {"data_map_revert_button", &data_map_revert_button, "ACQR_revert_data_map:"},
  };
  for (const auto &b : bindings)
    registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::strlen(b.name)), b.outlet,
                                                          KOF_selector_from_name(b.action));
  registry->KOI_register_components_pattern_action(data_offset_fields, "data_offset_%u_text_field",
                                                           KOF_selector_from_name("ACQR_data_offset_changed:"));
  registry->KOI_register_components_pattern_action(data_scale_fields, "data_scale_%u_text_field",
                                                           KOF_selector_from_name("ACQR_data_scale_changed:"));
  // Entries without an outlet are registered by name alone. HKE_bind_table_controls later looks up
  // the vertical slider, the vertical stepper and the edit menu by these names, so the two lists
  // must agree.
  const struct {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } more[] = {
      {"data_map_index_pub", &data_map_index_popup, "ACQR_data_map_index_changed:"},
      {"sample_time_interval_text_field", &sample_interval_field, "ACQR_sample_interval_changed:"},
      {"data_mapping_apply_warning_label", &data_mapping_warning_label, nullptr},
      {"data_map_table", &data_map_table, nullptr},
      {"data_map_table_vertical_slider", nullptr, nullptr},
      {"data_map_table_vertical_text_field", nullptr, nullptr},
      {"data_map_table_vertical_stepper", nullptr, nullptr},
      {"data_map_table_horizontal_slider", nullptr, nullptr},
      {"data_map_table_horizontal_text_field", nullptr, nullptr},
      {"data_map_table_horizontal_stepper", nullptr, nullptr},
      {"data_map_table_edit_menu_pub", nullptr, nullptr},
  };
  for (const auto &b : more)
    registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::strlen(b.name)), b.outlet,
                                                          b.action ? KOF_selector_from_name(b.action) : nullptr);
}

// Hands the table its scroll controls, menu and data source. It can run repeatedly, since
// HKE_update_controls calls it each time, and it does nothing until the table's outlet is bound.
void ACQR_Channel_Derivation_Editor::HKE_bind_table_controls() {
  if (!data_map_table) return;
  if (HKE_Editor_Control_Registry *registry = get_HKE_control_registry()) {
    const struct {
      const char *setter;
      const char *name;
    } parts[] = {
        {"set_HK_row_offset_slider:", "data_map_table_vertical_slider"},
        {"set_HK_row_offset_stepper:", "data_map_table_vertical_stepper"},
        {"set_HK_edit_menu:", "data_map_table_edit_menu_pub"},
    };
    for (const auto &p : parts)
      if (ZQ_Root *control = registry->KOI_component_named(KOF_note(p.name)))
        acqr_cde_perform(data_map_table, p.setter, control);
  }
  // The data source is created in HKE_build_tabs, so before that the table is left without one.
  if (values_table) acqr_cde_perform(data_map_table, "set_HK_table_data:", values_table);
}

// The slots are emptied but the arrays are kept: the members go on pointing at the same arrays,
// which the destructor releases.
void ACQR_Channel_Derivation_Editor::HKE_configure_controls() {
  ACQR_Preferences_Editor::HKE_configure_controls();
  for (KOF_Object_Array *list :
       {derived_type_popups, channel_index_popups, average_type_popups, low_trigger_fields, high_trigger_fields,
        average_length_fields, constant_1_fields, constant_2_fields, data_offset_fields, data_scale_fields})
    ACQR_clear_control_slots(list);
}

void ACQR_Channel_Derivation_Editor::HKE_update_controls() {
  // The wiring comes first so that the table already has its data source when the base class's
  // update runs.
  HKE_bind_table_controls();
  ACQR_Preferences_Editor::HKE_update_controls();
}

// Adds the text fields family by family, not row by row: the low triggers of all rows come first,
// then all high triggers, and so on down to the data scales. Unbound slots are skipped, and the
// pop-ups and the sample interval field are not added here.
void ACQR_Channel_Derivation_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Preferences_Editor::HKE_collect_key_views(list);
  if (!list) return;
  for (KOF_Object_Array *family : {low_trigger_fields, high_trigger_fields, average_length_fields, constant_1_fields,
                                   constant_2_fields, data_offset_fields, data_scale_fields})
    for (uint32_t i = 0; i < ACQR_DERIVATION_SLOTS; ++i)
      if (ZQ_Root *field = ACQR_slot(family, i)) list->KOF_object_array_append_element(field);
}

void ACQR_Channel_Derivation_Editor::HKE_build_tabs() {
  ACQR_use_bundle_layouts(this);
  ACQR_add_tab_template(this, "ACQR_Channel_Preferences_Editor_Mapping", HKE_TAB_GROUP_MAIN, "Mapping",
                        "ACQR_update_mapping_page");
  ACQR_add_tab_template(this, "ACQR_Channel_Preferences_Editor_Derived", HKE_TAB_GROUP_MAIN, "Derived",
                        "ACQR_update_derived_page");
  // The tabs are installed only after both templates are added. Each template names the update
  // method for its page, and those methods also record which page is current.
  if (HKE_Inspector_Tab_Host *host = get_HKE_tab_host()) host->HKE_install_tabs();
  if (!values_table) {
    values_table = static_cast<ACQR_Channel_Values_Table *>((new ACQR_Channel_Values_Table)->KOF_init());
    values_table->set_ACQR_owner_editor(this);
  }
}

void ACQR_Channel_Derivation_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  ACQR_Preferences_Editor::KOT_attach_to_graphic(object);
  // Both records are borrowed from the archive and not retained here, so the pointers are only
  // good while the archive keeps them.
  preference_record = preferences_archive ? preferences_archive->get_ZDAQ_derivation_preferences() : nullptr;
  mapping_record = preferences_archive ? preferences_archive->get_ZDAQ_mapping_preferences() : nullptr;
  // Copying keeps later edits away from the records until they are applied. If a record is
  // missing, its working copy keeps the contents it had.
  if (mapping_record && mapping_working_copy) mapping_working_copy->ZDAQ_copy_from(mapping_record);
  if (preference_record && derivation_working_copy) derivation_working_copy->ZDAQ_copy_from(preference_record);
  ACQR_show_data_map_message_length(nullptr, 0);
  mapping_pending_change = 0;
}

void ACQR_Channel_Derivation_Editor::KOT_detach_from_graphic() {
  // A cell edit still open is ended before the base class detaches, so that anything the edit does
  // on closing happens while the editor is still attached. KOT_release_edit_part keeps the same
  // order.
  acqr_cde_perform(data_map_table, "HK_end_cell_editing", nullptr);
  ACQR_Preferences_Editor::KOT_detach_from_graphic();
}

void ACQR_Channel_Derivation_Editor::KOT_release_edit_part() {
  acqr_cde_perform(data_map_table, "HK_end_cell_editing", nullptr);
  ACQR_Preferences_Editor::KOT_release_edit_part();
}

// Gives the selected map of the working copy, not of the record. The result is null when there is
// no copy or list, when the index is past the list, or when the element is not a point array, so
// callers must test it.
KOG_Point_Array *ACQR_Channel_Derivation_Editor::ACQR_current_data_map() {
  KOF_Object_Array *maps = mapping_working_copy ? mapping_working_copy->get_ZDAQ_data_maps() : nullptr;
  if (!maps || data_map_index >= maps->length) return nullptr;
  return dynamic_cast<KOG_Point_Array *>(maps->elements[data_map_index]);
}

void ACQR_Channel_Derivation_Editor::ACQR_note_data_map_change(ZQ_Root *) {
  ACQR_show_data_map_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
}

// Returns 1 for missing text or text that is not a finite number, and 0 for accepted text.
// Accepted text raises the notice of the page filled last; with no page filled yet, no notice is
// shown.
uint32_t ACQR_Channel_Derivation_Editor::KOT_validate_text_value_context(KOF_Widestring *input, ZQ_Root *) {
  if (!input || !acqr_cde_finite_text(input->KOF_utf8_value())) return 1;
  if (current_tab == ACQR_DERIVATION_TAB_DERIVED)
    show_derived_notice();
  else if (current_tab == ACQR_DERIVATION_TAB_MAPPING)
    show_mapping_notice();
  return 0;
}

// The length alone drives the buttons: zero clears the message and disables apply and revert,
// anything else enables both. An invalid input notice therefore leaves them usable, so the user
// can correct the field and apply again, or revert.
void ACQR_Channel_Derivation_Editor::ACQR_show_data_map_message_length(const char *text, uint32_t length) {
  data_map_message = text && length ? std::string(text, length) : std::string();
  if (data_mapping_warning_label) ACQR_show_label(data_mapping_warning_label, data_map_message);
  ACQR_enable_control(data_map_apply_button, length != 0);
  ACQR_enable_control(data_map_revert_button, length != 0);
}

// Limits the rows to the channel count of the derivation copy and to the number of slots. With 4
// channels only rows 0 to 3 are shown and read, even if more controls are bound.
uint32_t ACQR_Channel_Derivation_Editor::rows_shown() const {
  const uint32_t count = derivation_working_copy ? derivation_working_copy->get_ZDAQ_channel_count() : 0;
  return count < ACQR_DERIVATION_SLOTS ? count : ACQR_DERIVATION_SLOTS;
}

// Page updates clear a notice whose pending flag is not set, so callers must settle the flags
// before calling this, or show their notice afterwards.
void ACQR_Channel_Derivation_Editor::refresh_pages() {
  if (get_KOT_current_tab_view()) {
    KOT_update_controls();
    return;
  }
  // Without a shown tab both pages are filled from the working copies;
  // the tab that routes the notice stays the one filled last before.
  const int32_t tab = current_tab;
  ACQR_update_mapping_page();
  ACQR_update_derived_page();
  current_tab = tab;
}

// The flag marks the notice as already shown, so repeated typing does not show it again. It stays
// set until an apply succeeds, and while it is set this method leaves the message alone.
void ACQR_Channel_Derivation_Editor::show_derived_notice() {
  if (pending_change) return;
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
  pending_change = 1;
}

void ACQR_Channel_Derivation_Editor::show_mapping_notice() {
  if (mapping_pending_change) return;
  ACQR_show_data_map_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
  mapping_pending_change = 1;
}

void ACQR_Channel_Derivation_Editor::ACQR_update_mapping_page() {
  current_tab = ACQR_DERIVATION_TAB_MAPPING;
  if (ZDAQ_DAQ_Channel_Mapping_Preferences *copy = mapping_working_copy) {
    const uint32_t count = copy->get_ZDAQ_channel_count();
    // The rows come from the mapping copy's own channel count and not from rows_shown, which
    // counts the channels of the derivation copy; the two records need not agree.
    const uint32_t rows = count < ACQR_DERIVATION_SLOTS ? count : ACQR_DERIVATION_SLOTS;
    acqr_cde_show_doubles(data_offset_fields, copy->get_ZDAQ_data_offsets(), rows);
    acqr_cde_show_doubles(data_scale_fields, copy->get_ZDAQ_data_scales(), rows);
    ACQR_select_popup_item(data_map_index_popup, data_map_index);
    acqr_cde_perform(data_map_table, "HK_update_table", nullptr);
    acqr_cde_perform(data_map_table, "HK_display_table", nullptr);
    ACQR_set_field_number(sample_interval_field, ACQR_seconds_of(copy->get_ZDAQ_sample_interval()));
  }
  // A pending notice survives the update, so switching pages or refilling them does not hide that
  // something still has to be applied.
  if (!mapping_pending_change) ACQR_show_data_map_message_length(nullptr, 0);
}

void ACQR_Channel_Derivation_Editor::ACQR_update_derived_page() {
  current_tab = ACQR_DERIVATION_TAB_DERIVED;
  if (ZDAQ_DAQ_Channel_Derivation_Preferences *copy = derivation_working_copy) {
    const uint32_t rows = rows_shown();
    // Type codes are translated to pop-up items, and ACQR_validate_controls translates them back,
    // so both directions must change together. The channel index is used directly as the item
    // number. A row without a stored index falls back to its own number: row 3 then selects item
    // 3.
    for (uint32_t i = 0; i < rows; ++i) {
      ACQR_select_popup_item(ACQR_slot(derived_type_popups, i),
                             ACQR_derived_item_for_code(acqr_cde_unsigned_at(copy->get_ZDAQ_derived_types(), i, 1)));
      ACQR_select_popup_item(ACQR_slot(channel_index_popups, i),
                             acqr_cde_unsigned_at(copy->get_ZDAQ_channel_indices(), i, i));
      ACQR_select_popup_item(ACQR_slot(average_type_popups, i),
                             ACQR_average_item_for_code(acqr_cde_unsigned_at(copy->get_ZDAQ_average_types(), i, 0)));
      if (ZQ_Root *field = ACQR_slot(average_length_fields, i))
        ACQR_set_field_number(field, acqr_cde_unsigned_at(copy->get_ZDAQ_average_lengths(), i, 0));
    }
    acqr_cde_show_doubles(low_trigger_fields, copy->get_ZDAQ_low_trigger_values(), rows);
    acqr_cde_show_doubles(high_trigger_fields, copy->get_ZDAQ_high_trigger_values(), rows);
    acqr_cde_show_doubles(constant_1_fields, copy->get_ZDAQ_constants_1(), rows);
    acqr_cde_show_doubles(constant_2_fields, copy->get_ZDAQ_constants_2(), rows);
  }
  if (!pending_change) ACQR_show_apply_message_length(nullptr, 0);
}

// Returns 1 when the interval was accepted or when there is no field to read, so a page that was
// never bound does not block an apply. On failure the working copy keeps its old interval, which
// ACQR_sample_interval_changed relies on to restore the field.
uint8_t ACQR_Channel_Derivation_Editor::ACQR_read_sample_interval() {
  if (!sample_interval_field) return 1;
  KOF_Time_Value interval{};
  if (!ACQR_sample_interval_for_seconds(ACQR_field_number(sample_interval_field), &interval)) {
    invalid_control = sample_interval_field;
    return 0;
  }
  // The field is rewritten from the converted interval, so the user sees the value that is kept
  // even where the conversion changed what was typed.
  ACQR_set_field_number(sample_interval_field, ACQR_seconds_of(interval));
  if (mapping_working_copy) mapping_working_copy->set_ZDAQ_sample_interval(interval);
  return 1;
}

// Reads the controls of both pages into both working copies, whichever apply button was pressed,
// so a bad field on one page also stops an apply from the other. Reading stops at the first bad
// control, which becomes invalid_control. Values read before it stay in the copies, but the
// records are untouched.
uint8_t ACQR_Channel_Derivation_Editor::ACQR_validate_controls() {
  ZDAQ_DAQ_Channel_Derivation_Preferences *copy = derivation_working_copy;
  const uint32_t rows = rows_shown();
  if (copy) {
    for (uint32_t i = 0; i < rows; ++i) {
      if (ZQ_Root *popup = ACQR_slot(derived_type_popups, i))
        acqr_cde_set_unsigned(copy->get_ZDAQ_derived_types(), i, ACQR_derived_code_for_item(ACQR_popup_item(popup)));
      if (ZQ_Root *popup = ACQR_slot(channel_index_popups, i))
        acqr_cde_set_unsigned(copy->get_ZDAQ_channel_indices(), i, ACQR_popup_item(popup));
    }
    for (uint32_t i = 0; i < rows; ++i) {
      if (ZQ_Root *popup = ACQR_slot(average_type_popups, i))
        acqr_cde_set_unsigned(copy->get_ZDAQ_average_types(), i, ACQR_average_code_for_item(ACQR_popup_item(popup)));
      ZQ_Root *field = ACQR_slot(average_length_fields, i);
      if (!field) continue;
      const uint32_t typed = ACQR_field_unsigned(field);
      // The marker for text that is not a whole number must be caught before the length is
      // adjusted, or it would be treated as a typed length.
      if (typed == ACQR_NOT_A_WHOLE_NUMBER) {
        invalid_control = field;
        return 0;
      }
      // The permitted length depends on the average type, which is read back from the working
      // copy. The pop-up above must therefore be stored first, or the length would be judged by
      // the row's previous type. A length that gets adjusted is also written back to the field.
      const uint32_t kept =
          ACQR_average_length_for(acqr_cde_unsigned_at(copy->get_ZDAQ_average_types(), i, 0), typed);
      if (kept != typed) ACQR_set_field_number(field, kept);
      acqr_cde_set_unsigned(copy->get_ZDAQ_average_lengths(), i, kept);
    }
    // The chain stops at the first family that fails, so invalid_control names the first bad field
    // in this order and later families are not read.
    if (!acqr_cde_read_doubles(low_trigger_fields, copy->get_ZDAQ_low_trigger_values(), rows, &invalid_control) ||
        !acqr_cde_read_doubles(high_trigger_fields, copy->get_ZDAQ_high_trigger_values(), rows, &invalid_control) ||
        !acqr_cde_read_doubles(constant_1_fields, copy->get_ZDAQ_constants_1(), rows, &invalid_control) ||
        !acqr_cde_read_doubles(constant_2_fields, copy->get_ZDAQ_constants_2(), rows, &invalid_control))
      return 0;
  }
  if (ZDAQ_DAQ_Channel_Mapping_Preferences *mapping = mapping_working_copy) {
    const uint32_t count = mapping->get_ZDAQ_channel_count();
    const uint32_t mapped = count < ACQR_DERIVATION_SLOTS ? count : ACQR_DERIVATION_SLOTS;
    if (!acqr_cde_read_doubles(data_offset_fields, mapping->get_ZDAQ_data_offsets(), mapped, &invalid_control) ||
        !acqr_cde_read_doubles(data_scale_fields, mapping->get_ZDAQ_data_scales(), mapped, &invalid_control))
      return 0;
  }
  return ACQR_read_sample_interval();
}

// Writes only the derivation record. The record is touched only after every control has been read
// successfully, so a bad field leaves it as it was.
void ACQR_Channel_Derivation_Editor::ACQR_apply(ZQ_Root *) {
  invalid_control = nullptr;
  if (!ACQR_validate_controls()) {
    ACQR_show_apply_message_length(ACQR_INVALID_INPUT_NOTICE, uint32_t(std::strlen(ACQR_INVALID_INPUT_NOTICE)));
    if (invalid_control) ACQR_report(get_KOT_user_facility(), ACQR_DERIVED_FIELD_MESSAGE, invalid_control);
    return;
  }
  // Derived values are recomputed on the copy first, so the record receives them together with the
  // settings they come from.
  if (derivation_working_copy) derivation_working_copy->ZDAQ_update_derived_values();
  ACQR_set_change_label("Channel Derived Settings");
  ACQR_begin_change();
  if (preferences_archive) {
    if (preference_record && derivation_working_copy)
      preferences_archive->ZDAQ_apply_record_from(preference_record, derivation_working_copy);
    preferences_archive->ZDAQ_note_change();
  }
  ACQR_end_change();
  ACQR_show_apply_message_length(nullptr, 0);
  ACQR_show_data_map_message_length(nullptr, 0);
  // The flags are cleared before the refresh, because the page updates keep any notice whose flag
  // is still set.
  pending_change = 0;
  mapping_pending_change = 0;
  refresh_pages();
}

// Writes only the mapping record, including the sample interval. Derivation values read during
// validation stay in their working copy, and pending_change is left alone, so a notice on the
// derived page remains.
void ACQR_Channel_Derivation_Editor::ACQR_apply_data_map(ZQ_Root *) {
  ACQR_set_change_label("Data Mapping Settings");
  invalid_control = nullptr;
  if (!ACQR_validate_controls()) {
    ACQR_show_data_map_message_length(ACQR_INVALID_INPUT_NOTICE, uint32_t(std::strlen(ACQR_INVALID_INPUT_NOTICE)));
    if (invalid_control) ACQR_report(get_KOT_user_facility(), ACQR_MAPPING_FIELD_MESSAGE, invalid_control);
    return;
  }
  if (mapping_working_copy) mapping_working_copy->ZDAQ_update_derived_values();
  ACQR_set_change_label("Channel Mappings");
  ACQR_begin_change();
  if (preferences_archive) {
    if (mapping_record && mapping_working_copy)
      preferences_archive->ZDAQ_apply_record_from(mapping_record, mapping_working_copy);
    preferences_archive->ZDAQ_note_change();
  }
  ACQR_end_change();
  ACQR_show_data_map_message_length(nullptr, 0);
  mapping_pending_change = 0;
  // The offsets and scales are shown again from the copy after its derived values were updated, so
  // the fields match what was applied.
  if (ZDAQ_DAQ_Channel_Mapping_Preferences *copy = mapping_working_copy) {
    const uint32_t count = copy->get_ZDAQ_channel_count();
    const uint32_t rows = count < ACQR_DERIVATION_SLOTS ? count : ACQR_DERIVATION_SLOTS;
    acqr_cde_show_doubles(data_offset_fields, copy->get_ZDAQ_data_offsets(), rows);
    acqr_cde_show_doubles(data_scale_fields, copy->get_ZDAQ_data_scales(), rows);
  }
}

// Puts the defaults into the working copy only; the record receives them with the next apply.
void ACQR_Channel_Derivation_Editor::ACQR_set_data_map_defaults(ZQ_Root *) {
  if (mapping_working_copy) {
    mapping_working_copy->ZDAQ_set_defaults();
    mapping_working_copy->ZDAQ_update_derived_values();
  }
  // The fields have to show the defaults before an apply, because ACQR_validate_controls reads
  // them back over the working copy and would otherwise restore the old offsets and scales.
  refresh_pages();
  // The notice is shown after the refresh, since with mapping_pending_change still 0 the mapping
  // page's update would clear it.
  ACQR_show_data_map_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
  mapping_pending_change = 1;
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
}

// Restores both working copies from their records, not just the mapping one, so derivation values
// read earlier but not applied are dropped too.
void ACQR_Channel_Derivation_Editor::ACQR_revert_data_map(ZQ_Root *) {
  if (mapping_record && mapping_working_copy) mapping_working_copy->ZDAQ_copy_from(mapping_record);
  if (preference_record && derivation_working_copy) derivation_working_copy->ZDAQ_copy_from(preference_record);
  mapping_pending_change = 0;
  refresh_pages();
  ACQR_show_data_map_message_length(nullptr, 0);
}

// Checks a field when it changes but does not store its value; a good number only raises the
// notice and is read when the user applies. A bad one is replaced by the stored value of its row:
// in slot 2 the field goes back to element 2, or to 0 if there is no such element. The mapping
// argument chooses which page's notice is raised.
void ACQR_Channel_Derivation_Editor::check_decimal_field(ZQ_Root *sender, KOF_Object_Array *fields,
                                                         KOF_Double_Array *stored, bool mapping,
                                                         const char *message) {
  const int32_t row = acqr_cde_row_of(fields, sender);
  // When the sender is not in the slots it is checked itself, but there is no row to restore from,
  // so its text stays and only the message is given.
  ZQ_Root *field = row >= 0 ? ACQR_slot(fields, uint32_t(row)) : sender;
  if (std::isfinite(ACQR_field_number(field))) {
    if (mapping)
      show_mapping_notice();
    else
      show_derived_notice();
    return;
  }
  if (row >= 0) ACQR_set_field_number(field, acqr_cde_double_at(stored, uint32_t(row), 0.0));
  ACQR_report(get_KOT_user_facility(), message, field);
}

// The array passed comes from the working copy, so a bad entry returns to the value last read from
// the controls, which may differ from the record's. The handlers below work the same way, with
// offsets and scales taken from the mapping copy.
void ACQR_Channel_Derivation_Editor::ACQR_low_trigger_changed(ZQ_Root *sender) {
  check_decimal_field(sender, low_trigger_fields,
                      derivation_working_copy ? derivation_working_copy->get_ZDAQ_low_trigger_values() : nullptr,
                      false, "Low trigger must be a valid decimal number.\n");
}

void ACQR_Channel_Derivation_Editor::ACQR_high_trigger_changed(ZQ_Root *sender) {
  check_decimal_field(sender, high_trigger_fields,
                      derivation_working_copy ? derivation_working_copy->get_ZDAQ_high_trigger_values() : nullptr,
                      false, "High trigger must be a valid decimal number.\n");
}

void ACQR_Channel_Derivation_Editor::ACQR_constant_1_changed(ZQ_Root *sender) {
  check_decimal_field(sender, constant_1_fields,
                      derivation_working_copy ? derivation_working_copy->get_ZDAQ_constants_1() : nullptr, false,
                      "Constant 1 must be a valid decimal number.\n");
}

void ACQR_Channel_Derivation_Editor::ACQR_constant_2_changed(ZQ_Root *sender) {
  check_decimal_field(sender, constant_2_fields,
                      derivation_working_copy ? derivation_working_copy->get_ZDAQ_constants_2() : nullptr, false,
                      "Constant 2 must be a valid decimal number.\n");
}

void ACQR_Channel_Derivation_Editor::ACQR_data_offset_changed(ZQ_Root *sender) {
  check_decimal_field(sender, data_offset_fields,
                      mapping_working_copy ? mapping_working_copy->get_ZDAQ_data_offsets() : nullptr, true,
                      "Data offset must be a valid decimal number.\n");
}

void ACQR_Channel_Derivation_Editor::ACQR_data_scale_changed(ZQ_Root *sender) {
  check_decimal_field(sender, data_scale_fields,
                      mapping_working_copy ? mapping_working_copy->get_ZDAQ_data_scales() : nullptr, true,
                      "Data scale must be a valid decimal number.\n");
}

// Follows check_decimal_field but requires a whole number. The limit set by the average type is
// not applied here; ACQR_validate_controls does that on apply, when the type pop-up has been read
// as well.
void ACQR_Channel_Derivation_Editor::ACQR_average_length_changed(ZQ_Root *sender) {
  const int32_t row = acqr_cde_row_of(average_length_fields, sender);
  ZQ_Root *field = row >= 0 ? ACQR_slot(average_length_fields, uint32_t(row)) : sender;
  if (ACQR_field_unsigned(field) != ACQR_NOT_A_WHOLE_NUMBER) {
    show_derived_notice();
    return;
  }
  if (row >= 0 && derivation_working_copy)
    ACQR_set_field_number(field, acqr_cde_unsigned_at(derivation_working_copy->get_ZDAQ_average_lengths(),
                                                      uint32_t(row), 0));
  ACQR_report(get_KOT_user_facility(), "Average length must be a valid decimal positive whole number.\n", field);
}

void ACQR_Channel_Derivation_Editor::ACQR_data_map_index_changed(ZQ_Root *sender) {
  // Choosing a map changes only which one is shown and edited, so no notice is raised. The bound
  // pop-up is preferred to the sender as the source of the item. With 4 maps, items 0 to 3 are
  // accepted and item 4 is put back.
  const uint32_t item = ACQR_popup_item(data_map_index_popup ? data_map_index_popup : sender);
  KOF_Object_Array *maps = mapping_working_copy ? mapping_working_copy->get_ZDAQ_data_maps() : nullptr;
  // An item past the list of maps (or none) keeps the map shown and puts
  // its item back.
  if (maps && item < maps->length)
    data_map_index = item;
  else
    ACQR_select_popup_item(data_map_index_popup, data_map_index);
  acqr_cde_perform(data_map_table, "HK_update_table", nullptr);
  acqr_cde_perform(data_map_table, "HK_display_table", nullptr);
}

// Applies the interval at once, without waiting for an apply button. A refused value is replaced
// by the working copy's interval, which the failed read has not changed.
void ACQR_Channel_Derivation_Editor::ACQR_sample_interval_changed(ZQ_Root *sender) {
  (void)sender;
  if (!sample_interval_field) return;
  invalid_control = nullptr;
  if (!ACQR_read_sample_interval()) {
    if (mapping_working_copy)
      ACQR_set_field_number(sample_interval_field, ACQR_seconds_of(mapping_working_copy->get_ZDAQ_sample_interval()));
    ACQR_report(get_KOT_user_facility(), ACQR_SAMPLE_INTERVAL_MESSAGE, sample_interval_field);
    return;
  }
  ACQR_set_change_label("Sample Interval");
  ACQR_begin_change();
  // Only the interval changes, but through a copy applied under the data
  // source's lock like any record the running acquisition reads.
  if (mapping_record && mapping_working_copy) {
    ZQ_Ref<ZDAQ_DAQ_Channel_Mapping_Preferences> staged(static_cast<ZDAQ_DAQ_Channel_Mapping_Preferences *>(
        ZDAQ_make_record_of_class(ZDAQ_DAQ_Channel_Mapping_Preferences::KOF_class_record(), nullptr)));
    // The staged copy starts from the record and not from the working copy, so other mapping edits
    // that still wait for an apply are not carried along. A new offset of 2.5 that has not been
    // applied, for example, stays out of the record when only the interval changes.
    staged->ZDAQ_copy_from(mapping_record);
    staged->set_ZDAQ_sample_interval(mapping_working_copy->get_ZDAQ_sample_interval());
    // Without an archive to apply the change through, the staged values are copied straight into
    // the record.
    if (preferences_archive)
      preferences_archive->ZDAQ_apply_record_from(mapping_record, staged.get());
    else
      mapping_record->ZDAQ_copy_from(staged.get());
  }
  ACQR_end_change();
}

extern "C" void ACQR_channel_derivation_editor_class_setup(int32_t mode) {
  // Only mode 1 marks the class as ready; other modes change nothing. The flag is atomic, so setup
  // may run on a different thread from a reader.
  if (mode == 1) acqr_channel_derivation_ready = true;
}
