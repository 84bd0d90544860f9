/*
 * Carries a unit's settings between the controls of a page and the unit's configuration.
 * Initialising makes the slot lists, binding registers the outlets by name, KOT_update_controls
 * copies the configuration into the controls and ACQR_validate_controls copies them back. In
 * between, a change goes to the owner as pending, so the configuration keeps its old values until
 * validation. The number of channels on and the clock rate are also checked together against a
 * total rate limit, which warns but doesn't refuse.
 */
#include "daq_editors/inspectors/acqr_unit_editors.h"

#include "toolkit/kit/koi_text_field.h"
#include "foundation/core/zq_ref.h"

#include "daq/records/zdaq_device_configurations.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "daq_editors/inspectors/acqr_preferences_editors.h"
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(ACQR_Unit_Attributes_Editor, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(ACQR_No_Unit_Editor, ACQR_Unit_Attributes_Editor, {}, {})
ZQ_DEFINE_CLASS(ACQR_Nonenumerated_Unit_Editor, ACQR_Unit_Attributes_Editor, {}, {})
ZQ_DEFINE_CLASS(ACQR_Audio_Unit_Editor, ACQR_Unit_Attributes_Editor, {}, {})
ZQ_DEFINE_CLASS(ACQR_U12_Unit_Editor, ACQR_Unit_Attributes_Editor, {}, {})

const char *const ACQR_RATE_LIMIT_TITLE = "Hardware Limit Exceeded";

namespace {

std::atomic<bool> acqr_unit_editors_ready{false};

// Indexed by the pop-up's item number, so the order has to match the items in the layout. The
// rates run from 1 sample per second at item 0, through 100 at item 8, to 50000 at item 13.
const uint32_t k_acqr_clock_nanoseconds[ACQR_CLOCK_RATE_ITEMS] = {
    1000000000, 500000000, 250000000, 200000000, 100000000, 50000000, 40000000,
    20000000,   10000000,  1000000,   100000,    50000,     25000,    20000};

uint32_t acqr_ue_count(KOF_Object_Array *slots) { return slots ? slots->get_KOF_length() : 0; }

// Shows min(n, c) slots from the list and disables and clears the rest.
template <class Show, class Clear>
void acqr_ue_show_slots(KOF_Object_Array *slots, uint32_t entries, Show show, Clear clear) {
  // The walk covers the slots, not the entries: with 16 slots and 4 entries, slots 0 to 3 are
  // shown and 4 to 15 are disabled and cleared. With no entries show isn't called, so its lambda
  // may hold a null array.
  for (uint32_t i = 0; i < acqr_ue_count(slots); ++i) {
    ZQ_Root *control = ACQR_slot(slots, i);
    if (!control) continue;
    ACQR_enable_control(control, i < entries);
    if (i < entries) show(control, i);
    else clear(control);
  }
}

// The way back from acqr_ue_show_slots. It stops at the shorter of slots and entries, and an entry
// whose slot has no control keeps its stored value.
template <class Read>
void acqr_ue_read_slots(KOF_Object_Array *slots, uint32_t entries, Read read) {
  for (uint32_t i = 0; i < std::min(acqr_ue_count(slots), entries); ++i)
    if (ZQ_Root *control = ACQR_slot(slots, i)) read(control, i);
}

uint32_t acqr_ue_length(KOF_Unsigned_Array *a) { return a ? a->length : 0; }
uint32_t acqr_ue_length(KOF_Double_Array *a) { return a ? a->length : 0; }

}  // namespace

uint32_t ACQR_clock_nanoseconds_for_item(uint32_t item) {
  return k_acqr_clock_nanoseconds[item < ACQR_CLOCK_RATE_ITEMS ? item : 0];
}

// The match is exact, with no rounding to the nearest rate: 100000 gives item 10, but 99999 gives
// item 0.
uint32_t ACQR_clock_item_for_nanoseconds(uint32_t nanoseconds) {
  for (uint32_t i = 0; i < ACQR_CLOCK_RATE_ITEMS; ++i)
    if (k_acqr_clock_nanoseconds[i] == nanoseconds) return i;
  return 0;
}

uint32_t ACQR_resolution_for_item(uint32_t item) { return item == 1 ? 12 : 16; }
uint32_t ACQR_resolution_item(uint32_t bits) { return bits == 12 ? 1 : 0; }

// At 10000000 ns a channel takes 100 samples per second, so under a limit of 1200 twelve channels
// (1200) pass and thirteen (1300) exceed it.
bool ACQR_total_rate_exceeds(uint32_t limit, uint32_t interval_ns, uint32_t channels) {
  // Zero can't be divided by, so it counts as an endless rate: one channel is enough to exceed,
  // unless there is no limit.
  if (interval_ns == 0) return channels != 0 && limit != ACQR_NO_RATE_LIMIT;
  // The product needs 64 bits: 16 channels at 1 ns would give 16000000000.
  const uint64_t total = uint64_t(1000000000u / interval_ns) * channels;
  return uint64_t(limit) < total;
}

// Subclasses call this first and set their own limit afterwards, since it resets the limit to 0.
HKE_Editor_Surrogate *ACQR_Unit_Attributes_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  unit_configuration = nullptr;
  gains_follow_differential = 0;
  channels_on = 0;
  total_rate_limit = 0;
  // A list is made only while its pointer is null, so initialising again keeps the lists already
  // there.
  for (KOF_Object_Array **list : {&channel_state_buttons, &threshold_fields, &output_low_fields, &output_high_fields,
                                  &gain_popups, &output_channel_popups})
    if (!*list) *list = ACQR_new_control_slots(ACQR_UNIT_CHANNEL_SLOTS);
  if (!digital_output_buttons) digital_output_buttons = ACQR_new_control_slots(ACQR_UNIT_DIGITAL_SLOTS);
  return this;
}

ACQR_Unit_Attributes_Editor::~ACQR_Unit_Attributes_Editor() {
  ZQ_RELEASE(channel_state_buttons);
  ZQ_RELEASE(threshold_fields);
  ZQ_RELEASE(output_low_fields);
  ZQ_RELEASE(output_high_fields);
  ZQ_RELEASE(gain_popups);
  ZQ_RELEASE(output_channel_popups);
  ZQ_RELEASE(digital_output_buttons);
}

ZDAQ_DAQ_Device_Configuration *ACQR_Unit_Attributes_Editor::ACQR_device_configuration() {
  return dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(unit_configuration);
}

// Ties the registration names to outlets or slot lists and to the actions their controls send. The
// slot lists must exist by now, which the initialiser sees to.
void ACQR_Unit_Attributes_Editor::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  const char *pending = "ACQR_note_pending_change:";
  // The clock rate pop-up shares its action with the channel state buttons below, since either one
  // changes the total rate.
  const struct {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } bindings[] = {
      {"is_differential_analog_input_button", &differential_button, "ACQR_differential_input_changed:"},
      {"does_use_hardware_clock_button", &hardware_clock_button, "ACQR_hardware_clock_changed:"},
      {"clock_samples_per_second_pub", &clock_rate_popup, "ACQR_channel_rate_changed:"},
      {"feedback_type_button", &feedback_type_button, pending},
      {"analog_input_voltage_resolution_type_pub", &resolution_popup, pending},
      {"does_update_digital_output_button", &update_digital_output_button, pending},
  };
  for (const auto &b : bindings)
    registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::strlen(b.name)), b.outlet,
                                                          KOF_selector_from_name(b.action));
  const struct {
    KOF_Object_Array *slots;
    const char *pattern;
    const char *action;
  } lists[] = {
      {channel_state_buttons, "analog_input_voltage_channel_state_%u_button", "ACQR_channel_rate_changed:"},
      {threshold_fields, "analog_input_threshold_voltage_%u_text_field", pending},
      {output_low_fields, "analog_output_low_voltage_%u_text_field", pending},
      {output_high_fields, "analog_output_high_voltage_%u_text_field", pending},
      {gain_popups, "analog_input_gain_%u_pub", pending},
      {output_channel_popups, "analog_output_channel_index_%u_pub", pending},
      {digital_output_buttons, "digital_output_value_%u_button", pending},
  };
  for (const auto &l : lists)
    registry->KOI_register_components_pattern_action(l.slots, l.pattern, KOF_selector_from_name(l.action));
}

void ACQR_Unit_Attributes_Editor::HKE_configure_controls() {
  HKE_Editor_Surrogate::HKE_configure_controls();
  // A slot list added to the initialiser belongs here and in the destructor too.
  for (KOF_Object_Array *list : {channel_state_buttons, threshold_fields, output_low_fields, output_high_fields,
                                 gain_popups, output_channel_popups, digital_output_buttons})
    ACQR_clear_control_slots(list);
}

// HKE_end_editing works from this same list, so a text field left out here wouldn't have its
// typing finished there.
void ACQR_Unit_Attributes_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  if (!list) return;
  for (KOF_Object_Array *fields : {threshold_fields, output_low_fields, output_high_fields})
    for (uint32_t i = 0; i < acqr_ue_count(fields); ++i)
      if (ZQ_Root *field = ACQR_slot(fields, i)) list->KOF_object_array_append_element(field);
}

// Host and owner come from one cast, so an owner_editor of another kind leaves both null and later
// changes aren't passed on. The configuration is held without a reference and must stay alive
// while bound.
void ACQR_Unit_Attributes_Editor::ACQR_bind_unit_editor_configuration(ZQ_Root *owner_editor, ZQ_Root *configuration) {
  auto *editor = dynamic_cast<ACQR_Preferences_Editor *>(owner_editor);
  set_HKE_host_editor(editor);
  owner = editor;
  unit_configuration = configuration;
}

// Showing, reading and counting the channel buttons go through this virtual method, so an override
// moves them to another list together.
KOF_Unsigned_Array *ACQR_Unit_Attributes_Editor::ACQR_channel_states() {
  ZDAQ_DAQ_Device_Configuration *c = ACQR_device_configuration();
  return c ? c->get_ZDAQ_analog_input_channel_states() : nullptr;
}

void ACQR_Unit_Attributes_Editor::KOT_update_controls() {
  ZDAQ_DAQ_Device_Configuration *c = ACQR_device_configuration();
  if (!c) return;
  ACQR_set_button_state(differential_button, c->get_ZDAQ_is_differential_analog_input());
  KOF_Unsigned_Array *states = ACQR_channel_states();
  acqr_ue_show_slots(
      channel_state_buttons, acqr_ue_length(states),
      [&](ZQ_Root *b, uint32_t i) { ACQR_set_button_state(b, uint8_t(states->elements[i] & 0xFF)); },
      [](ZQ_Root *b) { ACQR_set_button_state(b, 0); });
  ACQR_set_button_state(update_digital_output_button, c->get_ZDAQ_does_update_digital_output() ? 1 : 0);
  KOF_Unsigned_Array *digital = c->get_ZDAQ_digital_output_values();
  // The shorter of the unit's output count and the value array decides: 3 outputs with 20 stored
  // values show 3 buttons and disable the other slots.
  acqr_ue_show_slots(
      digital_output_buttons, std::min(c->get_ZDAQ_number_of_digital_outputs(), acqr_ue_length(digital)),
      [&](ZQ_Root *b, uint32_t i) { ACQR_set_button_state(b, uint8_t(digital->elements[i] & 0xFF)); },
      [](ZQ_Root *b) { ACQR_set_button_state(b, 0); });
  ACQR_select_popup_item(resolution_popup, ACQR_resolution_item(c->get_ZDAQ_analog_input_voltage_resolution()));
  ACQR_set_button_state(hardware_clock_button, c->get_ZDAQ_does_use_hardware_clock());
  // Only the nanosecond part is looked up, which fits how validation stores the interval, with its
  // seconds at 0.
  ACQR_select_popup_item(clock_rate_popup, ACQR_clock_item_for_nanoseconds(uint32_t(c->get_ZDAQ_clock_interval().nanosecond)));
  ACQR_enable_control(clock_rate_popup, c->get_ZDAQ_does_use_hardware_clock() != 0);
  KOF_Unsigned_Array *gains = c->get_ZDAQ_analog_input_gains();
  acqr_ue_show_slots(
      gain_popups, acqr_ue_length(gains), [&](ZQ_Root *p, uint32_t i) { ACQR_select_popup_item(p, gains->elements[i]); },
      [](ZQ_Root *p) { ACQR_select_popup_item(p, 0); });
  ACQR_set_button_state(feedback_type_button, c->get_ZDAQ_feedback_type() ? 1 : 0);
  // The item is the channel index plus 1, so index 2 selects item 3. Item 0 is left for the value
  // that validation stores as 0 - 1.
  KOF_Unsigned_Array *outputs = c->get_ZDAQ_analog_output_channel_indices();
  acqr_ue_show_slots(
      output_channel_popups, acqr_ue_length(outputs),
      [&](ZQ_Root *p, uint32_t i) { ACQR_select_popup_item(p, outputs->elements[i] + 1); },
      [](ZQ_Root *p) { ACQR_select_popup_item(p, 0); });
  const struct {
    KOF_Object_Array *fields;
    KOF_Double_Array *values;
  } numbers[] = {{threshold_fields, c->get_ZDAQ_analog_input_threshold_voltages()},
                 {output_low_fields, c->get_ZDAQ_analog_output_low_voltages()},
                 {output_high_fields, c->get_ZDAQ_analog_output_high_voltages()}};
  for (const auto &n : numbers)
    acqr_ue_show_slots(
        n.fields, acqr_ue_length(n.values), [&](ZQ_Root *f, uint32_t i) { ACQR_set_field_number(f, n.values->elements[i]); },
        [](ZQ_Root *f) { ACQR_set_field_text(f, ""); });
  // This has to follow the gain pass above, which enables the pop-ups in use. They are switched
  // off again here unless the inputs are differential.
  if (gains_follow_differential) {
    const bool on = c->get_ZDAQ_is_differential_analog_input() == 1;
    for (uint32_t i = 0; i < std::min(acqr_ue_count(gain_popups), acqr_ue_length(gains)); ++i)
      if (ZQ_Root *p = ACQR_slot(gain_popups, i)) ACQR_enable_control(p, on);
  }
}

// Gathers the fields through the virtual HKE_collect_key_views, so those a subclass adds are
// finished too.
void ACQR_Unit_Attributes_Editor::HKE_end_editing() {
  ZQ_Ref<KOF_Object_Array> fields((new KOF_Object_Array)->KOF_init_with_capacity(8));
  HKE_collect_key_views(fields.get());
  for (uint32_t i = 0; i < fields->length; ++i)
    if (auto *field = dynamic_cast<KOT_Formatted_Text_Field *>(fields->elements[i])) field->KOT_text_did_end_editing(0);
}

// This base version returns 1 on both paths; refusals come from subclasses. The null checks on the
// outlets matter, since a layout without a control must leave its stored value untouched.
uint8_t ACQR_Unit_Attributes_Editor::ACQR_validate_controls() {
  ZDAQ_DAQ_Device_Configuration *c = ACQR_device_configuration();
  if (!c) return 1;
  if (differential_button) c->set_ZDAQ_is_differential_analog_input(ACQR_button_state(differential_button));
  KOF_Unsigned_Array *states = ACQR_channel_states();
  acqr_ue_read_slots(channel_state_buttons, acqr_ue_length(states),
                     [&](ZQ_Root *b, uint32_t i) { states->elements[i] = ACQR_button_state(b); });
  if (update_digital_output_button)
    c->set_ZDAQ_does_update_digital_output(ACQR_button_state(update_digital_output_button) ? 1 : 0);
  KOF_Unsigned_Array *digital = c->get_ZDAQ_digital_output_values();
  acqr_ue_read_slots(digital_output_buttons, std::min(c->get_ZDAQ_number_of_digital_outputs(), acqr_ue_length(digital)),
                     [&](ZQ_Root *b, uint32_t i) { digital->elements[i] = ACQR_button_state(b); });
  if (resolution_popup) c->set_ZDAQ_analog_input_voltage_resolution(ACQR_resolution_for_item(ACQR_popup_item(resolution_popup)));
  if (hardware_clock_button) c->set_ZDAQ_does_use_hardware_clock(ACQR_button_state(hardware_clock_button));
  if (clock_rate_popup) {
    // The pop-up sets the whole interval through the nanosecond part, so old seconds are cleared
    // and can't add to it. Item 0 is stored as 0 s and 1000000000 ns, which the lookup on showing
    // finds again.
    KOF_Time_Value interval = c->get_ZDAQ_clock_interval();
    interval.second = 0;
    interval.nanosecond = ACQR_clock_nanoseconds_for_item(ACQR_popup_item(clock_rate_popup));
    c->set_ZDAQ_clock_interval(interval);
  }
  KOF_Unsigned_Array *gains = c->get_ZDAQ_analog_input_gains();
  acqr_ue_read_slots(gain_popups, acqr_ue_length(gains),
                     [&](ZQ_Root *p, uint32_t i) { gains->elements[i] = ACQR_popup_item(p); });
  if (feedback_type_button) c->set_ZDAQ_feedback_type(ACQR_button_state(feedback_type_button) ? 1 : 0);
  // Reverses the offset used on showing: item 3 is stored as index 2, and item 0 wraps to
  // 0xFFFFFFFF.
  KOF_Unsigned_Array *outputs = c->get_ZDAQ_analog_output_channel_indices();
  acqr_ue_read_slots(output_channel_popups, acqr_ue_length(outputs),
                     [&](ZQ_Root *p, uint32_t i) { outputs->elements[i] = ACQR_popup_item(p) - 1; });
  const struct {
    KOF_Object_Array *fields;
    KOF_Double_Array *values;
  } numbers[] = {{threshold_fields, c->get_ZDAQ_analog_input_threshold_voltages()},
                 {output_low_fields, c->get_ZDAQ_analog_output_low_voltages()},
                 {output_high_fields, c->get_ZDAQ_analog_output_high_voltages()}};
  for (const auto &n : numbers)
    acqr_ue_read_slots(n.fields, acqr_ue_length(n.values),
                       [&](ZQ_Root *f, uint32_t i) { n.values->elements[i] = ACQR_field_number(f); });
  return 1;
}

void ACQR_Unit_Attributes_Editor::ACQR_note_pending_change(ZQ_Root *sender) {
  if (owner) owner->ACQR_note_pending_change(sender);
}

// Reads the button rather than the configuration, which holds the old setting until validation.
// The sender stands in when no differential button is bound.
void ACQR_Unit_Attributes_Editor::ACQR_differential_input_changed(ZQ_Root *sender) {
  if (gains_follow_differential) {
    const bool on = ACQR_button_state(differential_button ? differential_button : sender) != 0;
    for (uint32_t i = 0; i < acqr_ue_count(gain_popups); ++i)
      if (ZQ_Root *p = ACQR_slot(gain_popups, i)) ACQR_enable_control(p, on);
  }
  ACQR_note_pending_change(sender);
}

// Validation still stores the chosen rate while the pop-up is disabled.
void ACQR_Unit_Attributes_Editor::ACQR_hardware_clock_changed(ZQ_Root *sender) {
  ACQR_enable_control(clock_rate_popup, ACQR_button_state(hardware_clock_button ? hardware_clock_button : sender) != 0);
  ACQR_note_pending_change(sender);
}

// Warns when the channels on and the chosen rate exceed the limit together. Nothing is undone: the
// new setting still goes to the owner as pending.
void ACQR_Unit_Attributes_Editor::ACQR_channel_rate_changed(ZQ_Root *sender) {
  const uint32_t interval = ACQR_clock_nanoseconds_for_item(ACQR_popup_item(clock_rate_popup));
  ZDAQ_DAQ_Device_Configuration *c = ACQR_device_configuration();
  // Without a multi-channel configuration there is no stored length to go by, so all 16 slots are
  // counted.
  const uint32_t entries = c ? acqr_ue_length(ACQR_channel_states()) : ACQR_UNIT_CHANNEL_SLOTS;
  channels_on = 0;
  acqr_ue_read_slots(channel_state_buttons, std::min(ACQR_UNIT_CHANNEL_SLOTS, entries),
                     [&](ZQ_Root *b, uint32_t) { channels_on += ACQR_button_state(b) ? 1 : 0; });
  if (ACQR_total_rate_exceeds(total_rate_limit, interval, channels_on) && owner) {
    const std::string message =
        "The total samples per second (number of channels on times samples per second per channel) must not exceed " +
        std::to_string(total_rate_limit) +
        ". You should either reduce the number of channels on or reduce the samples per second per channel. The exact "
        "limit depends on your hardware, such as USB bus type, number of devices connected and the speed of your "
        "computer. See the user manual for additional detail.";
    if (ZQ_Root *alert = owner->ACQR_alert_action_title_message_first_second(nullptr, ACQR_RATE_LIMIT_TITLE,
                                                                             message.c_str(), "OK", nullptr))
      owner->ACQR_run_alert_for(alert, clock_rate_popup ? clock_rate_popup : sender);
  }
  ACQR_note_pending_change(sender);
}

HKE_Editor_Surrogate *ACQR_Audio_Unit_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  ACQR_Unit_Attributes_Editor::HKE_init_with_editor_index(host, index);
  // At the table's rates 16 channels reach at most 800000 samples per second, far below this
  // value, so the warning doesn't appear.
  total_rate_limit = ACQR_NO_RATE_LIMIT;
  return this;
}

HKE_Editor_Surrogate *ACQR_U12_Unit_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  ACQR_Unit_Attributes_Editor::HKE_init_with_editor_index(host, index);
  // At 1000 samples per second one channel stays within 1200, but two make 2000 and bring up the
  // warning.
  total_rate_limit = ACQR_U12_RATE_LIMIT;
  gains_follow_differential = 1;
  return this;
}

extern "C" void ACQR_unit_attributes_editor_class_setup(int32_t mode) {
  if (mode == 1) acqr_unit_editors_ready = true;
}
