/*
 * Extends the shared unit editor for serial, URL, network and simulated units. The serial, URL and
 * simulation editors run the base step first when binding, showing and validating, then handle the
 * extra controls through a cast of the same configuration, which gives null for another kind. The
 * network editor instead shows settings held by the connected unit, and writes them to its flash
 * memory after a question. Simulation changes are applied at once through the owner rather than
 * left pending. Rejected input is reported at its control and makes validation return 0 for serial
 * and URL units.
 */
#include "daq_editors/inspectors/acqr_unit_kind_editors.h"

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaqlj_ue9_network_unit.h"
#include "daq/devices/zdaqlj_ue9_protocol.h"
#include "daq/devices/zdaqlj_ue9_usb_unit.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_serial_configurations.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_user_facilities.h"
#include "daq_editors/inspectors/acqr_preferences_editors.h"
#include "foundation/files/kof_preferences.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "daq_editors/checks/acqr_unit_checks.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/controls/hk_control_qualifier.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(ACQR_Serial_Unit_Editor, ACQR_Unit_Attributes_Editor, {}, {})
ZQ_DEFINE_CLASS(ACQR_URL_Unit_Editor, ACQR_Unit_Attributes_Editor, {}, {})
ZQ_DEFINE_CLASS(ACQR_Network_Unit_Editor, ACQR_Unit_Attributes_Editor, {}, {})
ZQ_DEFINE_CLASS(ACQR_Simulation_Unit_Editor, ACQR_Unit_Attributes_Editor, {}, {})

const char *const ACQR_URL_REFUSED_MESSAGE = "Channel URL must be an http or https address.\n";

namespace {

std::atomic<bool> acqr_unit_kind_editors_ready{false};

// A null list, an index past its end and a missing string all give empty text, so callers can fill
// a row without checking. The stored length is used, not a terminator.
std::string acqr_uke_text(KOF_String_List *list, uint32_t i) {
  KOF_String *s = list && i < list->get_KOF_length() ? list->KOF_string_list_element_at_index(i) : nullptr;
  return s && s->get_KOF_characters() ? std::string(s->get_KOF_characters(), s->get_KOF_length()) : std::string();
}

// Replaces an existing entry and doesn't lengthen the list: with 4 entries, text for index 4 is
// dropped.
void acqr_uke_store(KOF_String_List *list, uint32_t i, const std::string &text) {
  if (!list || i >= list->get_KOF_length()) return;
  ZQ_Ref<KOF_String> copy(KOF_new_string(text));
  list->KOF_string_list_replace_element_at_index_with(i, copy.get());
}

// Registers a control with no action. Its edits send nothing to this editor, and the value is
// picked up when the controls are validated.
void acqr_uke_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet) {
  registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet, nullptr);
}

}  // namespace

// Items 0, 1 and 2 pair with types 1, 2 and 3, and the two functions undo each other for these.
// Another type, such as 0, is shown as item 2 and so reads back as 3.
uint32_t ACQR_service_device_type_for_item(uint32_t item) { return item == 0 ? 1 : item == 1 ? 2 : 3; }
uint32_t ACQR_service_device_type_item(uint32_t type) { return type == 1 ? 0 : type == 2 ? 1 : 2; }

// ---- Serial ----

HKE_Editor_Surrogate *ACQR_Serial_Unit_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  ACQR_Unit_Attributes_Editor::HKE_init_with_editor_index(host, index);
  // Set after the base initialiser, which resets the limit to 0.
  total_rate_limit = ACQR_NO_RATE_LIMIT;
  for (KOF_Object_Array **list : {&initialization_fields, &read_instruction_fields, &read_format_fields})
    if (!*list) *list = ACQR_new_control_slots(ACQR_SERIAL_ROW_SLOTS);
  return this;
}

// Releases the three row lists added here; the base destructor then runs and releases the shared
// ones.
ACQR_Serial_Unit_Editor::~ACQR_Serial_Unit_Editor() {
  ZQ_RELEASE(initialization_fields);
  ZQ_RELEASE(read_instruction_fields);
  ZQ_RELEASE(read_format_fields);
}

ZDAQ_DAQ_Serial_Configuration *ACQR_Serial_Unit_Editor::ACQR_serial_configuration() {
  return dynamic_cast<ZDAQ_DAQ_Serial_Configuration *>(unit_configuration);
}

void ACQR_Serial_Unit_Editor::HKE_bind_controls() {
  ACQR_Unit_Attributes_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  acqr_uke_register(registry, "does_clear_on_initialization_button", &clear_on_initialization_button);
  acqr_uke_register(registry, "termination_string_text_field", &termination_field);
  acqr_uke_register(registry, "service_device_type_pub", &service_device_type_popup);
  acqr_uke_register(registry, "input_speed_pub", &input_speed_popup);
  acqr_uke_register(registry, "output_speed_pub", &output_speed_popup);
  acqr_uke_register(registry, "parity_odd_pub", &parity_odd_popup);
  acqr_uke_register(registry, "full_byte_pub", &full_byte_popup);
  acqr_uke_register(registry, "parity_enabled_pub", &parity_enabled_popup);
  // The row lists are handed over as slot lists, so they must have been made by the initialiser.
  // Like the single controls above, the rows send no action.
  registry->KOI_register_components_pattern_action(initialization_fields, "initialization_%u_text_field", nullptr);
  registry->KOI_register_components_pattern_action(read_instruction_fields, "read_instruction_%u_text_field",
                                                           nullptr);
  registry->KOI_register_components_pattern_action(read_format_fields, "read_format_%u_text_field", nullptr);
}

void ACQR_Serial_Unit_Editor::HKE_configure_controls() {
  ACQR_Unit_Attributes_Editor::HKE_configure_controls();
  for (KOF_Object_Array *list : {initialization_fields, read_instruction_fields, read_format_fields})
    ACQR_clear_control_slots(list);
}

// The base fields come first and the serial rows after them, one column at a time. The base's
// HKE_end_editing calls this override, so typing in the rows is finished as well.
void ACQR_Serial_Unit_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Unit_Attributes_Editor::HKE_collect_key_views(list);
  if (!list) return;
  for (KOF_Object_Array *fields : {initialization_fields, read_instruction_fields, read_format_fields})
    for (uint32_t i = 0; i < ACQR_SERIAL_ROW_SLOTS; ++i)
      if (ZQ_Root *field = ACQR_slot(fields, i)) list->KOF_object_array_append_element(field);
}

// Points the base's channel buttons at the index states. Showing, validation and the count of
// channels on then use this list without being overridden themselves.
KOF_Unsigned_Array *ACQR_Serial_Unit_Editor::ACQR_channel_states() {
  ZDAQ_DAQ_Serial_Configuration *c = ACQR_serial_configuration();
  return c ? c->get_ZDAQ_index_states() : nullptr;
}

void ACQR_Serial_Unit_Editor::KOT_update_controls() {
  ACQR_Unit_Attributes_Editor::KOT_update_controls();
  ACQR_update_serial_controls();
}

// The serial controls are read only once the base has accepted its own.
uint8_t ACQR_Serial_Unit_Editor::ACQR_validate_controls() {
  if (!ACQR_Unit_Attributes_Editor::ACQR_validate_controls()) return 0;
  return ACQR_read_serial_controls();
}

void ACQR_Serial_Unit_Editor::ACQR_update_serial_controls() {
  ZDAQ_DAQ_Serial_Configuration *c = ACQR_serial_configuration();
  if (!c) return;
  ACQR_set_button_state(clear_on_initialization_button, c->get_ZDAQ_does_clear_on_initialization());
  // Shows the same rows that ACQR_read_serial_controls reads back, so the two loops must keep the
  // same bound. A row past the end of a stored list shows as empty.
  for (uint32_t i = 0; i < ACQR_SERIAL_ROWS_USED; ++i) {
    ACQR_set_field_text(ACQR_slot(initialization_fields, i), acqr_uke_text(c->get_ZDAQ_initialization_instructions(), i));
    ACQR_set_field_text(ACQR_slot(read_instruction_fields, i), acqr_uke_text(c->get_ZDAQ_read_instructions(), i));
    ACQR_set_field_text(ACQR_slot(read_format_fields, i), acqr_uke_text(c->get_ZDAQ_read_formats(), i));
  }
  KOF_String *termination = c->get_ZDAQSP_termination_string();
  ACQR_set_field_text(termination_field, termination && termination->get_KOF_characters()
                                             ? std::string(termination->get_KOF_characters(), termination->get_KOF_length())
                                             : std::string());
  ACQR_select_popup_item(service_device_type_popup, ACQR_service_device_type_item(c->get_ZDAQSP_service_device_type()));
  // The speeds are 64 bits wide and the lookup takes 32, so larger values are capped rather than
  // cut. Cutting 4294976896 would leave 9600 and select a speed that isn't the stored one.
  const uint64_t in = c->get_ZDAQSP_input_speed(), out = c->get_ZDAQSP_output_speed();
  ACQR_select_popup_item(input_speed_popup, ACQR_serial_speed_item(in > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(in)));
  ACQR_select_popup_item(output_speed_popup, ACQR_serial_speed_item(out > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(out)));
  // In these three pop-ups item 0 means yes and item 1 means no, the reverse of the flag's own
  // value. Reading back compares with 0 for the same reason.
  ACQR_select_popup_item(parity_odd_popup, c->get_ZDAQSP_is_parity_odd() ? 0 : 1);
  ACQR_select_popup_item(full_byte_popup, c->get_ZDAQSP_is_full_byte() ? 0 : 1);
  ACQR_select_popup_item(parity_enabled_popup, c->get_ZDAQSP_is_parity_enabled() ? 0 : 1);
}

// Carries on after a refused entry, so one bad row or speed doesn't keep the other controls from
// being stored. The result is 0 if a format or a speed was refused, and 1 when there is no serial
// configuration to fill.
uint8_t ACQR_Serial_Unit_Editor::ACQR_read_serial_controls() {
  ZDAQ_DAQ_Serial_Configuration *c = ACQR_serial_configuration();
  if (!c) return 1;
  uint8_t valid = 1;
  if (clear_on_initialization_button)
    c->set_ZDAQ_does_clear_on_initialization(ACQR_button_state(clear_on_initialization_button));
  for (uint32_t i = 0; i < ACQR_SERIAL_ROWS_USED; ++i) {
    if (ZQ_Root *f = ACQR_slot(initialization_fields, i))
      acqr_uke_store(c->get_ZDAQ_initialization_instructions(), i, ACQR_field_text(f));
    if (ZQ_Root *f = ACQR_slot(read_instruction_fields, i))
      acqr_uke_store(c->get_ZDAQ_read_instructions(), i, ACQR_field_text(f));
    if (ZQ_Root *f = ACQR_slot(read_format_fields, i)) {
      // A format must scan exactly one number; an empty row reads nothing.
      const std::string text = ACQR_field_text(f);
      // An empty row is stored directly, because the format check below would want a number in it.
      if (text.empty()) {
        acqr_uke_store(c->get_ZDAQ_read_formats(), i, text);
      } else {
        ZQ_Ref<KOF_String> format(KOF_new_string(text));
        // The configuration itself judges the format. A refusal is remembered in the result, and
        // the loop goes on to the next row.
        if (!c->ZDAQ_set_read_format_at(format.get(), i)) valid = 0;
      }
    }
  }
  if (termination_field) {
    ZQ_Ref<KOF_String> termination(KOF_new_string(ACQR_field_text(termination_field)));
    c->set_ZDAQSP_termination_string(termination.get());
  }
  if (service_device_type_popup)
    c->set_ZDAQSP_service_device_type(ACQR_service_device_type_for_item(ACQR_popup_item(service_device_type_popup)));
  // The member pointers let input and output speed share one check and one report.
  const struct {
    ZQ_Root *popup;
    void (ZDAQ_DAQ_Serial_Configuration::*set)(uint64_t);
  } speeds[] = {{input_speed_popup, &ZDAQ_DAQ_Serial_Configuration::set_ZDAQSP_input_speed},
                {output_speed_popup, &ZDAQ_DAQ_Serial_Configuration::set_ZDAQSP_output_speed}};
  for (const auto &s : speeds) {
    if (!s.popup) continue;
    const uint32_t speed = ACQR_serial_speed_for_item(ACQR_popup_item(s.popup));
    // A speed that isn't available is reported at its own pop-up, and the setter is skipped, so
    // the configuration keeps its former speed. The other speed is still handled.
    if (!ACQR_serial_speed_available(speed)) {
      ACQR_report(get_KOT_user_facility(), ACQR_serial_speed_message(speed).c_str(), s.popup);
      valid = 0;
      continue;
    }
    (c->*s.set)(speed);
  }
  if (parity_odd_popup) c->set_ZDAQSP_is_parity_odd(ACQR_popup_item(parity_odd_popup) == 0);
  if (full_byte_popup) c->set_ZDAQSP_is_full_byte(ACQR_popup_item(full_byte_popup) == 0);
  if (parity_enabled_popup) c->set_ZDAQSP_is_parity_enabled(ACQR_popup_item(parity_enabled_popup) == 0);
  return valid;
}

// ---- URL ----

HKE_Editor_Surrogate *ACQR_URL_Unit_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  ACQR_Unit_Attributes_Editor::HKE_init_with_editor_index(host, index);
  total_rate_limit = ACQR_NO_RATE_LIMIT;
  if (!url_fields) url_fields = ACQR_new_control_slots(ACQR_URL_SLOTS);
  return this;
}

ACQR_URL_Unit_Editor::~ACQR_URL_Unit_Editor() { ZQ_RELEASE(url_fields); }

ZDAQ_DAQ_URL_Configuration *ACQR_URL_Unit_Editor::ACQR_url_configuration() {
  return dynamic_cast<ZDAQ_DAQ_URL_Configuration *>(unit_configuration);
}

void ACQR_URL_Unit_Editor::HKE_bind_controls() {
  ACQR_Unit_Attributes_Editor::HKE_bind_controls();
  // Unlike the serial fields, the URL fields send the pending change action, which the base passes
  // to the owner.
  if (HKE_Editor_Control_Registry *registry = get_HKE_control_registry())
    registry->KOI_register_components_pattern_action(url_fields, "url_%u_text_field",
                                                             KOF_selector_from_name("ACQR_note_pending_change:"));
}

void ACQR_URL_Unit_Editor::HKE_configure_controls() {
  ACQR_Unit_Attributes_Editor::HKE_configure_controls();
  ACQR_clear_control_slots(url_fields);
}

// Adds the URL fields after the base's, so they also have their typing finished by
// HKE_end_editing.
void ACQR_URL_Unit_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Unit_Attributes_Editor::HKE_collect_key_views(list);
  if (!list) return;
  for (uint32_t i = 0; i < ACQR_URL_SLOTS; ++i)
    if (ZQ_Root *field = ACQR_slot(url_fields, i)) list->KOF_object_array_append_element(field);
}

void ACQR_URL_Unit_Editor::KOT_update_controls() {
  ACQR_Unit_Attributes_Editor::KOT_update_controls();
  ACQR_update_url_fields();
}

uint8_t ACQR_URL_Unit_Editor::ACQR_validate_controls() {
  const uint8_t base = ACQR_Unit_Attributes_Editor::ACQR_validate_controls();
  // The URL fields are named first because && stops at a zero. In the other order, a refusal by
  // the base would leave them unread and unreported.
  return ACQR_read_url_fields() && base;
}

void ACQR_URL_Unit_Editor::ACQR_update_url_fields() {
  ZDAQ_DAQ_URL_Configuration *c = ACQR_url_configuration();
  KOF_String_List *urls = c ? c->get_ZDAQ_channel_value_urls() : nullptr;
  // Neither the stored list nor the slots may be overrun, so the shorter one counts; a missing
  // list counts as empty.
  const uint32_t count = std::min(urls ? urls->get_KOF_length() : 0u, ACQR_URL_SLOTS);
  // The loop covers the full set of slots, not just the count. With 3 stored URLs, fields 0 to 2
  // get their text and the rest are blanked, so text from a unit shown earlier doesn't stay
  // behind.
  for (uint32_t i = 0; i < ACQR_URL_SLOTS; ++i)
    ACQR_set_field_text(ACQR_slot(url_fields, i), i < count ? acqr_uke_text(urls, i) : std::string());
}

uint8_t ACQR_URL_Unit_Editor::ACQR_read_url_fields() {
  ZDAQ_DAQ_URL_Configuration *c = ACQR_url_configuration();
  KOF_String_List *urls = c ? c->get_ZDAQ_channel_value_urls() : nullptr;
  const uint32_t count = std::min(urls ? urls->get_KOF_length() : 0u, ACQR_URL_SLOTS);
  uint8_t valid = 1;
  // Fields past the stored list aren't read, since there is no entry to put their text in.
  for (uint32_t i = 0; i < count; ++i) {
    ZQ_Root *field = ACQR_slot(url_fields, i);
    if (!field) continue;
    const std::string text = ACQR_field_text(field);
    // Only web addresses are fetched; an empty entry fetches nothing.
    if (!text.empty() && !ACQR_url_is_allowed(text)) {
      // The refused text stays out of the list, which keeps its former entry. The loop goes on, so
      // a second bad field gets its own report.
      ACQR_report(get_KOT_user_facility(), ACQR_URL_REFUSED_MESSAGE, field);
      valid = 0;
      continue;
    }
    acqr_uke_store(urls, i, text);
  }
  return valid;
}

// ---- Network ----

HKE_Editor_Surrogate *ACQR_Network_Unit_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  ACQR_Unit_Attributes_Editor::HKE_init_with_editor_index(host, index);
  gains_follow_differential = 0;
  // One channel at 50000 samples per second just fits, because reaching the limit is allowed. Two
  // channels at that rate make 100000 and bring up the base's warning.
  total_rate_limit = 50000;
  return this;
}

// Finds the connected unit by the name in the configuration, through the enumerator of the user
// facility. The result is null as soon as one link is missing. It is looked up again on each call
// and not kept, so callers must be ready for it to be gone later.
ZDAQ_DAQ_Unit *ACQR_Network_Unit_Editor::ACQR_network_unit() {
  auto *facility = dynamic_cast<ZDAQ_DAQ_User_Facilities *>(get_KOT_user_facility());
  auto *configuration = dynamic_cast<ZDAQ_DAQ_Device_Configuration_Base *>(unit_configuration);
  ZDAQ_DAQ_Service_Enumerator *enumerator = facility ? facility->KOT_acquisition_service_enumerator() : nullptr;
  if (!enumerator || !configuration || !configuration->get_ZDAQ_unit_name()) return nullptr;
  return enumerator->ZDAQ_unit_with_id(configuration->get_ZDAQ_unit_name());
}

namespace {

// The USB and network units are separate classes that each give out a protocol, so both are tried.
// A null unit fails both casts and gives null, which saves callers a check.
ZDAQ_DAQ_UE9_Stream_Protocol *acqr_uke_protocol(ZDAQ_DAQ_Unit *unit) {
  if (auto *usb = dynamic_cast<ZDAQ_DAQ_USB_UE9_Unit *>(unit)) return usb->ZDAQLJ_protocol();
  if (auto *network = dynamic_cast<ZDAQ_DAQ_Network_UE9_Unit *>(unit)) return network->ZDAQLJ_protocol();
  return nullptr;
}

// The top 8 bits give the first number and the lowest 8 the last, so the address is expected with
// its first part in the high byte.
std::string acqr_uke_dotted(uint32_t address) {
  return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Flushed at once so that the START line is out before the write to the unit begins, even when the
// output is buffered.
void acqr_uke_line(const char *text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace

void ACQR_Network_Unit_Editor::KOT_update_controls() {
  ACQR_Unit_Attributes_Editor::KOT_update_controls();
  ACQR_update_network_settings();
}

void ACQR_Network_Unit_Editor::ACQR_update_network_settings() {
  // The address field stands for the whole group: without it, no unit is looked up and no line is
  // printed.
  if (!ip_address_field) return;
  ZDAQ_DAQ_Unit *unit = ACQR_network_unit();
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = acqr_uke_protocol(unit);
  // With no matching unit the fields keep the text they had.
  if (!protocol) {
    acqr_uke_line("No unit available with proper id.\n");
    return;
  }
  // These values come from the unit's protocol object, not from the configuration, and the base's
  // validation doesn't store them there.
  ACQR_set_field_text(ip_address_field, acqr_uke_dotted(protocol->get_ZDAQLJ_local_ip_address()));
  ACQR_set_field_text(gateway_field, acqr_uke_dotted(protocol->get_ZDAQLJ_gateway()));
  ACQR_set_field_text(subnet_mask_field, acqr_uke_dotted(protocol->get_ZDAQLJ_subnet_mask()));
  ACQR_set_field_text(port_a_field, std::to_string(protocol->get_ZDAQLJ_port_a()));
  ACQR_set_field_text(port_b_field, std::to_string(protocol->get_ZDAQLJ_port_b()));
}

// Finds the first entry that can't be used, in the order address, gateway, mask, port A, port B.
// Null means that all five can be used. The caller may pass null for the message if it doesn't
// need one.
ZQ_Root *ACQR_Network_Unit_Editor::ACQR_invalid_network_entry(const char **message) {
  const struct {
    ZQ_Root *field;
    const char *message;
    bool is_port;
  } entries[] = {{ip_address_field, ACQR_IP_ADDRESS_MESSAGE, false},
                 {gateway_field, ACQR_IP_GATEWAY_MESSAGE, false},
                 {subnet_mask_field, ACQR_IP_MASK_MESSAGE, false},
                 {port_a_field, ACQR_IP_PORT_A_MESSAGE, true},
                 {port_b_field, ACQR_IP_PORT_B_MESSAGE, true}};
  for (const auto &e : entries) {
    const std::string text = ACQR_field_text(e.field);
    uint16_t port = 0;
    // An address that converts to 0 is treated as unusable, so an address made up of zeros is
    // refused as well. Ports have a separate success result, so their value isn't tested here.
    const bool valid = e.is_port ? ACQR_port_of(text, &port) : ACQR_ipv4_address_of(text) != 0;
    if (valid) continue;
    if (message) *message = e.message;
    // Null would mean success, so a bad entry without a bound field returns the editor itself.
    return e.field ? e.field : this;
  }
  if (message) *message = nullptr;
  return nullptr;
}

// Makes the checks that need no question first: a unit, a USB connection, then usable entries.
// Nothing is written here. The alert's callback continues in ACQR_flash_unit_answered once the
// user has chosen.
void ACQR_Network_Unit_Editor::ACQR_flash_unit(ZQ_Root *sender) {
  ZDAQ_DAQ_Unit *unit = ACQR_network_unit();
  if (!unit) {
    acqr_uke_line("No unit available\n");
    return;
  }
  // Flash memory is written over USB only; a unit reached over the
  // network has no such command.
  if (!dynamic_cast<ZDAQ_DAQ_USB_UE9_Unit *>(unit)) {
    ACQR_report(get_KOT_user_facility(), "The unit can only be flashed while it is connected by USB.\n",
                flash_button ? flash_button : sender);
    return;
  }
  const char *message = nullptr;
  if (ZQ_Root *field = ACQR_invalid_network_entry(&message)) {
    ACQR_report(get_KOT_user_facility(), message, field);
    return;
  }
  // The question is shown through the owner, so without one the flash doesn't go ahead.
  if (!owner) return;
  ZQ_Root *alert = owner->ACQR_alert_action_title_message_first_second(
      nullptr, "Flash Unit",
      "You are about to flash the unit with permanent settings. Flash memory can only be written to a limited amount "
      "of times (about 20,000 times) and you should make sure that you want to perform the flash. After flashing you "
      "should quit this application, unpower the device (to reset it) and then launch this application so the "
      "changes can take effect.",
      "Flash Now", "Cancel");
  auto *panel = dynamic_cast<KOT_Alert_Selector *>(alert);
  if (!panel) return;
  // The panel's earlier callback is released before its pointer is overwritten. The new object is
  // handed to the panel with the reference it was created with.
  ZQ_RELEASE(panel->alert_callback);
  panel->alert_callback =
      (new KOT_Answer_Callback)->KOT_init_with_target_action(this, KOF_selector_from_name("ACQR_flash_unit_answered:"));
  owner->ACQR_run_alert_for(alert, sender);
}

void ACQR_Network_Unit_Editor::ACQR_flash_unit_answered(ZQ_Root *answer) {
  // A given answer other than 1 ends the flash with nothing changed.
  if (answer && ZDAQ_alert_answer(answer) != 1) return;
  // The entries were checked before the question; a change since is
  // checked again rather than written.
  const char *message = nullptr;
  if (ACQR_invalid_network_entry(&message)) return;
  // The unit is looked up again because the question may have been open for some time. If it is
  // gone or no longer on USB, the cast gives null and no write is made.
  auto *unit = dynamic_cast<ZDAQ_DAQ_USB_UE9_Unit *>(ACQR_network_unit());
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = unit ? unit->ZDAQLJ_protocol() : nullptr;
  uint16_t port_a = 0, port_b = 0;
  // The results needn't be tested, since ACQR_invalid_network_entry has just accepted both ports.
  ACQR_port_of(ACQR_field_text(port_a_field), &port_a);
  ACQR_port_of(ACQR_field_text(port_b_field), &port_b);
  const std::string address = ACQR_field_text(ip_address_field);
  // The order matters: the settings go into the protocol, the write command is built from them,
  // and the unit then performs it below. A setting changed after the build would need another
  // build.
  if (protocol) {
    protocol->set_ZDAQLJ_local_ip_address(ACQR_ipv4_address_of(address));
    protocol->set_ZDAQLJ_gateway(ACQR_ipv4_address_of(ACQR_field_text(gateway_field)));
    protocol->set_ZDAQLJ_subnet_mask(ACQR_ipv4_address_of(ACQR_field_text(subnet_mask_field)));
    protocol->set_ZDAQLJ_port_a(port_a);
    protocol->set_ZDAQLJ_port_b(port_b);
    protocol->ZDAQLJ_build_write_configuration();
  }
  acqr_uke_line("START Flash Unit.\n");
  if (unit && protocol) unit->ZDAQ_perform_write_configuration();
  acqr_uke_line("END Flash Unit.\n");
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  if (!defaults) return;
  // The new address and both ports are also kept in the preferences, together with the flag that
  // turns the network interface on. The gateway and the mask go to the unit alone.
  ZQ_Ref<KOF_String> use_key(KOF_new_string("ZDAQN_does_use_network_interface"));
  ZQ_Ref<KOF_String> address_key(KOF_new_string("ZDAQN_unit_ip_address_string"));
  ZQ_Ref<KOF_String> port_a_key(KOF_new_string("ZDAQN_unit_port_a_index"));
  ZQ_Ref<KOF_String> port_b_key(KOF_new_string("ZDAQN_unit_port_b_index"));
  ZQ_Ref<KOF_String> address_text(KOF_new_string(address));
  defaults->KOF_set_bool_for_key(1, use_key.get());
  defaults->KOF_set_string_for_key(address_text.get(), address_key.get());
  defaults->KOF_set_integer_for_key(port_a, port_a_key.get());
  defaults->KOF_set_integer_for_key(port_b, port_b_key.get());
}

// ---- Simulation ----

namespace {

// Ties together what one simulated signal parameter needs: the names of its slider and stepper,
// its upper bound and the field it sets. The lower bound is 0 throughout.
struct ACQR_Simulation_Parameter {
  const char *slider;
  const char *stepper;
  double maximum;
  double ZDAQ_Signal_Parameters::*value;
};

// A row's position is the parameter's number everywhere else: in the outlet arrays, in the
// behavior slots and in the control tags. Amplitudes run to 10, while periods and their channel
// index amplitudes run to 1. The array size must match the rows, since an unfilled row would pass
// a null name to strlen when binding.
const ACQR_Simulation_Parameter k_acqr_simulation_parameters[ACQR_SIMULATION_PARAMETERS] = {
    {"noise_amplitude_slider", "noise_amplitude_stepper", 10.0, &ZDAQ_Signal_Parameters::noise_amplitude},
    {"sine_amplitude_slider", "sine_amplitude_stepper", 10.0, &ZDAQ_Signal_Parameters::sine_amplitude},
    {"sine_period_slider", "sine_period_stepper", 1.0, &ZDAQ_Signal_Parameters::sine_period},
    {"sine_period_channel_index_amplitude_slider", "sine_period_channel_index_amplitude_stepper", 1.0,
     &ZDAQ_Signal_Parameters::sine_period_channel_index_amplitude},
    {"harmonic_amplitude_slider", "harmonic_amplitude_stepper", 10.0, &ZDAQ_Signal_Parameters::harmonic_amplitude},
    {"harmonic_period_slider", "harmonic_period_stepper", 1.0, &ZDAQ_Signal_Parameters::harmonic_period},
    {"harmonic_period_channel_index_amplitude_slider", "harmonic_period_channel_index_amplitude_stepper", 1.0,
     &ZDAQ_Signal_Parameters::harmonic_period_channel_index_amplitude},
    {"step_amplitude_slider", "step_amplitude_stepper", 10.0, &ZDAQ_Signal_Parameters::step_amplitude},
    {"step_period_slider", "step_period_stepper", 1.0, &ZDAQ_Signal_Parameters::step_period},
    {"step_period_channel_index_amplitude_slider", "step_period_channel_index_amplitude_stepper", 1.0,
     &ZDAQ_Signal_Parameters::step_period_channel_index_amplitude},
    {"channel_index_amplitude_slider", "channel_index_amplitude_stepper", 10.0,
     &ZDAQ_Signal_Parameters::channel_index_amplitude},
    {"seconds_amplitude_slider", "seconds_amplitude_stepper", 10.0, &ZDAQ_Signal_Parameters::seconds_amplitude},
    {"user_amplitude_slider", "user_amplitude_stepper", 10.0, &ZDAQ_Signal_Parameters::user_amplitude},
};

std::string acqr_uke_number(double value) {
  char buffer[32];
  QC_pretty_format_double(buffer, value);
  return buffer;
}

}  // namespace

// An index past the table gives 0 instead of reading outside it.
double ACQR_simulation_parameter_maximum(uint32_t index) {
  return index < ACQR_SIMULATION_PARAMETERS ? k_acqr_simulation_parameters[index].maximum : 0.0;
}

HKE_Editor_Surrogate *ACQR_Simulation_Unit_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  ACQR_Unit_Attributes_Editor::HKE_init_with_editor_index(host, index);
  total_rate_limit = ACQR_NO_RATE_LIMIT;
  if (!slider_behaviors) slider_behaviors = ACQR_new_control_slots(ACQR_SIMULATION_SLOTS);
  if (!stepper_behaviors) stepper_behaviors = ACQR_new_control_slots(ACQR_SIMULATION_SLOTS);
  return this;
}

ACQR_Simulation_Unit_Editor::~ACQR_Simulation_Unit_Editor() {
  ZQ_RELEASE(slider_behaviors);
  ZQ_RELEASE(stepper_behaviors);
}

void ACQR_Simulation_Unit_Editor::HKE_bind_controls() {
  ACQR_Unit_Attributes_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  acqr_uke_register(registry, "simulation_type_pub", &simulation_type_popup);
  // Unlike the simulation type, the input count has its own action, which applies the change at
  // once.
  const char *count = "number_of_analog_input_voltages_pub";
  registry->KOI_register_component_length_outlet_action(count, uint32_t(std::strlen(count)), &input_count_popup,
                                                        KOF_selector_from_name("ACQR_input_count_changed:"));
  // Sliders and steppers share one action. ACQR_parameter_changed works out from the tag which
  // parameter was moved, and from the slot lists which of the two controls moved it.
  ZQ_Selector changed = KOF_selector_from_name("ACQR_parameter_changed:");
  for (uint32_t i = 0; i < ACQR_SIMULATION_PARAMETERS; ++i) {
    const ACQR_Simulation_Parameter &p = k_acqr_simulation_parameters[i];
    registry->KOI_register_component_length_outlet_action(p.slider, uint32_t(std::strlen(p.slider)), &parameter_sliders[i], changed);
    registry->KOI_register_component_length_outlet_action(p.stepper, uint32_t(std::strlen(p.stepper)), &parameter_steppers[i], changed);
  }
}

void ACQR_Simulation_Unit_Editor::HKE_configure_controls() {
  ACQR_Unit_Attributes_Editor::HKE_configure_controls();
  ACQR_clear_control_slots(slider_behaviors);
  ACQR_clear_control_slots(stepper_behaviors);
}

// Prepares the controls for ACQR_parameter_changed, which ignores a control until its behavior has
// been tagged and put in its slot here.
void ACQR_Simulation_Unit_Editor::HKE_update_controls() {
  ACQR_Unit_Attributes_Editor::HKE_update_controls();
  for (uint32_t i = 0; i < ACQR_SIMULATION_PARAMETERS; ++i) {
    const struct {
      KOF_Object_Array *slots;
      ZQ_Root *outlet;
    } pairs[] = {{slider_behaviors, parameter_sliders[i]}, {stepper_behaviors, parameter_steppers[i]}};
    for (const auto &pair : pairs) {
      HK_Control_Qualifier *behavior = HKE_graph_behavior(pair.outlet);
      // Stored even when null, so a slot doesn't go on pointing at the behavior of an earlier
      // control.
      if (pair.slots) pair.slots->elements[i] = behavior;
      if (!behavior) continue;
      // The range and the tag both come from the row number, so a noise slider gets 0 to 10 and
      // tag 0, and a sine period stepper gets 0 to 1 and tag 2.
      ACQR_set_value_range(behavior, 0.0, k_acqr_simulation_parameters[i].maximum);
      behavior->set_HK_tag(i);
    }
  }
}

void ACQR_Simulation_Unit_Editor::KOT_update_controls() {
  ACQR_Unit_Attributes_Editor::KOT_update_controls();
  auto *c = dynamic_cast<ZDAQ_DAQ_Simulation_Configuration *>(unit_configuration);
  if (!c) return;
  if (simulation_type_popup) ACQR_select_popup_item(simulation_type_popup, c->get_ZDAQ_simulation_type());
  // No input on selects no item.
  if (input_count_popup) ACQR_select_popup_item(input_count_popup, c->get_ZDAQ_number_of_active_analog_inputs() - 1);
  for (uint32_t i = 0; i < ACQR_SIMULATION_PARAMETERS; ++i)
    if (parameter_sliders[i]) ACQR_set_control_value(parameter_sliders[i], c->signal.*k_acqr_simulation_parameters[i].value);
}

uint8_t ACQR_Simulation_Unit_Editor::ACQR_validate_controls() {
  // The base result is returned in the end, as the simulation controls add no refusal of their
  // own. The base must also run first, because the input count below overwrites the channel states
  // it has just read from the buttons.
  const uint8_t base = ACQR_Unit_Attributes_Editor::ACQR_validate_controls();
  auto *c = dynamic_cast<ZDAQ_DAQ_Simulation_Configuration *>(unit_configuration);
  if (!c) return base;
  if (simulation_type_popup) c->set_ZDAQ_simulation_type(ACQR_popup_item(simulation_type_popup));
  if (input_count_popup) {
    KOF_Unsigned_Array *states = c->get_ZDAQ_analog_input_channel_states();
    const uint32_t n = std::min(c->get_ZDAQ_number_of_analog_inputs(), states ? states->length : 0u);
    // Item numbers start at 0, so item 3 means 4 inputs: with 8 available, states 0 to 3 become 1
    // and states 4 to 7 become 0. The limit n keeps a larger choice from running past the array.
    const uint32_t k = std::min(ACQR_popup_item(input_count_popup) + 1, n);
    for (uint32_t i = 0; i < n; ++i) states->elements[i] = i < k ? 1 : 0;
  }
  for (uint32_t i = 0; i < ACQR_SIMULATION_PARAMETERS; ++i)
    if (parameter_sliders[i]) c->signal.*k_acqr_simulation_parameters[i].value = ACQR_control_value(parameter_sliders[i]);
  return base;
}

// Applies at once, where the base would have noted a pending change. Without an owner nothing
// happens.
void ACQR_Simulation_Unit_Editor::ACQR_input_count_changed(ZQ_Root *) {
  if (owner) owner->ACQR_apply(nullptr);
}

void ACQR_Simulation_Unit_Editor::ACQR_parameter_changed(ZQ_Root *sender) {
  HK_Control_Qualifier *behavior = HKE_graph_behavior(sender);
  if (!behavior) return;
  // The tag alone isn't trusted as an index: it must be in range, and the behavior must be the one
  // stored in that slot. A control that fails either test is ignored.
  const uint32_t i = behavior->get_HK_tag();
  if (i >= ACQR_SIMULATION_PARAMETERS) return;
  const bool is_slider = ACQR_slot(slider_behaviors, i) == behavior;
  const bool is_stepper = ACQR_slot(stepper_behaviors, i) == behavior;
  if (!is_slider && !is_stepper) return;
  const double value = ACQR_control_value(behavior);
  const double maximum = k_acqr_simulation_parameters[i].maximum;
  // Both ends are allowed. A value that isn't a number fails both comparisons and so takes the
  // refusal path.
  if (value >= 0.0 && value <= maximum) {
    // The partner control is brought into line before applying. This matters most for a stepper,
    // because ACQR_validate_controls reads the slider and would otherwise store the old value.
    ACQR_set_control_value(is_slider ? ACQR_slot(stepper_behaviors, i) : ACQR_slot(slider_behaviors, i), value);
    if (owner) owner->ACQR_apply(nullptr);
    return;
  }
  // A noise amplitude of 10.5, for example, is reported with the bounds 0 and 10. The partner
  // control isn't moved and the owner isn't asked to apply.
  const std::string message = "The parameter (" + acqr_uke_number(value) + ") must be between " +
                              acqr_uke_number(0.0) + " and " + acqr_uke_number(maximum) + " inclusive.\n";
  ACQR_report(get_KOT_user_facility(), message.c_str(), sender);
  ACQR_validate_controls();
}

extern "C" void ACQR_unit_kind_editors_class_setup(int32_t mode) {
  if (mode == 1) acqr_unit_kind_editors_ready = true;
}
