/*
 * Holds the settings of each kind of acquisition device and turns a settings record into a live
 * device. A base record supplies index, active flag and report level; the generic record adds
 * inputs, clocking and outputs; unit, meta, server and signal generator records extend that.
 * Defaults, copying and archiving run from base to subclass, each level calling its parent and
 * then handling its own fields. The key tables grow the same way, so positions are fixed: base 0
 * to 2, generic 3 to 11, subclasses from 12. Device classes are looked up by name at run time,
 * which keeps the records independent of the device library.
 */
#include "daq/records/zdaq_device_attributes.h"

#include "daq/records/internal/zdaq_record_fields.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"

#include <string>
#include <vector>

namespace {

// Ten million nanoseconds, which is 10 ms or 100 ticks per second. It serves as the reset value,
// as the encoder's default and as the interval of a unit record with nothing selected.
constexpr KOF_Time_Value zdaq_attr_default_interval = {0, 10000000};
// The input count is archived against this default.
constexpr uint32_t zdaq_attr_archived_input_default = 4;

// The device classes the records name, made by the device library.
constexpr const char *zdaq_attr_device_base_class = "ZDAQ_DAQ_Device";

// The order of the vector becomes the key positions, so names may be added at the end but not
// moved.
KOF_String_List *zdaq_attr_keys(std::vector<KOF_C_String> names) {
  return KOF_string_list_from_records(names.data(), static_cast<uint32_t>(names.size()));
}
// Lets a subclass begin its own table with its parent's names in their order. That is what allows
// the parent's encoder and a subclass's encoder to use the same positions for the same fields.
std::vector<KOF_C_String> zdaq_attr_names_of(KOF_String_List *list) {
  std::vector<KOF_C_String> names;
  for (uint32_t i = 0; i < list->length; ++i) names.push_back(list->elements[i]->KOF_c_string());
  return names;
}

// A missing name matches nothing, not even another missing name. Lengths are compared first, so
// the character comparison stays inside both texts and "Unit 1" does not match "Unit 10".
bool zdaq_attr_same_name(KOF_String *a, KOF_String *b) {
  if (!a || !b) return false;
  return a->length == b->length && std::char_traits<char>::compare(a->characters, b->characters, a->length) == 0;
}

// The named device class, or the base's report and the device base class.
ZQ_Class *zdaq_attr_device_class_named(const char *name, const ZQ_Root *record) {
  // A null name skips the lookup and goes straight to the fallback; the base record uses this to
  // say that it has no device class of its own.
  if (name) {
    if (ZQ_Class *cls = KOF_class_from_name(name)) return cls;
  }
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(ZQ_SEL("ZDAQ_device_class"), record,
                                                                                 ZDAQ_NO_DEVICE_ASSOCIATION_NOTE);
  // This lookup can also come back empty when the device library has not registered its base
  // class, so callers have to test the result.
  return KOF_class_from_name(zdaq_attr_device_base_class);
}

// Shared by the records whose ZDAQ_new_record_like ignores its model. The defaults come first
// because the derived values are computed from them. The record has no owner object, and the
// caller receives the reference and must release it.
template <class T>
T *zdaq_attr_new_like() {
  T *record = static_cast<T *>(ZDAQ_make_record_of_class(T::KOF_class_record(), nullptr));
  record->ZDAQ_set_defaults();
  record->ZDAQ_update_derived_values();
  return record;
}

}  // namespace

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Device_Attribute_Preferences, ZDAQ_DAQ_Preference_Record, {}, {})

KOF_String_List *ZDAQ_DAQ_Device_Attribute_Preferences::get_KOF_key_table() {
  // These three names take positions 0 to 2 in the tables of all subclasses. Another key added
  // here would shift every later position, including the fixed offsets 3, 12 and 13 used further
  // down.
  static KOF_String_List *keys =
      zdaq_attr_keys({{"ZDAQ_device_index", 17}, {"ZDAQ_is_active", 14}, {"ZDAQ_report_level", 17}});
  return keys;
}

ZDAQ_DAQ_Device_Attribute_Preferences *ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_init_with_owner(
    ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Preference_Record::ZDAQ_init_with_owner(new_owner);
  return this;
}

// device_index is left as it is, since it says which device the record stands for. The meta
// record, which numbers its sub-devices, sets it again itself after this call.
void ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Preference_Record::ZDAQ_set_defaults();
  is_active = 1;
  report_level = 1;
}

// The cast yields null both for a null argument and for a record of another kind, and in either
// case nothing changes.
void ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  auto *from = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(record);
  if (!from || from == this) return;
  device_index = from->device_index;
  is_active = from->is_active;
  report_level = from->report_level;
}

// The argument is ignored: the result has this class and default values, not the values of the
// record passed in.
ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_new_record_like(
    ZDAQ_DAQ_Preference_Record *) {
  return zdaq_attr_new_like<ZDAQ_DAQ_Device_Attribute_Preferences>();
}

void ZDAQ_DAQ_Device_Attribute_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_encode_with_coder(coder);
  KOF_String *const *keys = ZDAQ_DAQ_Device_Attribute_Preferences::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The defaults here match a freshly reset record: index 0, active, report level 1.
  coder->KOF_encode_unsigned_for_key_default(device_index, keys[0], 0);
  coder->KOF_encode_bool_for_key_default(is_active, keys[1], 1);
  coder->KOF_encode_unsigned_for_key_default(report_level, keys[2], 1);
}

void ZDAQ_DAQ_Device_Attribute_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = ZDAQ_DAQ_Device_Attribute_Preferences::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // Each fallback is the field's present value, so an absent key leaves the field alone. Values
  // omitted as defaults therefore come back correctly when decoding starts from a record that
  // already holds the defaults.
  device_index = coder->KOF_decode_unsigned_for_key_status(device_index, keys[0], &status);
  is_active = coder->KOF_decode_bool_for_key_status(is_active, keys[1], &status);
  report_level = coder->KOF_decode_unsigned_for_key_status(report_level, keys[2], &status);
}

// Subclasses with a device of their own override this. The null name makes the base record report
// that an override is needed and answer with the device base class.
ZQ_Class *ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_device_class() {
  return zdaq_attr_device_class_named(nullptr, this);
}

// Builds the device that this record describes and hands it to the caller, or returns null if any
// step fails. ZDAQ_device_class is virtual, so the record's own kind picks the device, and the
// initialiser is called by name so that no device header is needed here.
ZQ_Root *ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_device_for_source(ZQ_Root *source) {
  ZQ_Class *cls = ZDAQ_device_class();
  if (!cls) return nullptr;
  ZQ_Selector selector = KOF_selector_from_name("ZDAQ_init_with_source:attributes:");
  // Looked up before allocating, so a class without this initialiser costs nothing and leaves
  // nothing to release.
  const ZQ_Method_Entry *entry = cls->KOF_instance_method_for_selector(selector);
  if (!entry) return nullptr;
  ZQ_Root *device = cls->KOF_alloc();
  if (!device) return nullptr;
  // The argument list holds the addresses of the arguments, so "this" needs a variable of type
  // ZQ_Root * whose address can be taken.
  ZQ_Root *attributes = this;
  void *const args[] = {&source, &attributes};
  ZQ_Root *made = nullptr;
  // The signature "@@@" stands for an object result and two object arguments. If the call fails or
  // yields null, the allocated object is released here because nobody else holds it.
  if (!device->KOF_perform_selector_with_arguments(selector, "@@@", args, &made) || !made) {
    device->KOF_release();
    return nullptr;
  }
  // Returns what the initialiser answered and not the allocated pointer, since an initialiser may
  // answer with a different object.
  return made;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Generic_Device_Attributes, ZDAQ_DAQ_Device_Attribute_Preferences, {}, {})

KOF_String_List *ZDAQ_DAQ_Generic_Device_Attributes::get_KOF_key_table() {
  // Three inherited names plus nine of its own make twelve, so a direct subclass finds its first
  // own key at position 12.
  static KOF_String_List *keys = [] {
    std::vector<KOF_C_String> names = zdaq_attr_names_of(ZDAQ_DAQ_Device_Attribute_Preferences::get_KOF_key_table());
    const KOF_C_String own[] = {{"ZDAQ_number_of_analog_inputs", 28},   {"ZDAQ_analog_input_channel_states", 32},
                                {"ZDAQ_does_use_hardware_clock", 28},   {"ZDAQ_clock_interval", 19},
                                {"ZDAQ_auxiliary_interval", 23},        {"ZDAQ_segment_length", 19},
                                {"ZDAQ_does_update_digital_output", 31}, {"ZDAQ_number_of_digital_outputs", 30},
                                {"ZDAQ_digital_output_values", 26}};
    names.insert(names.end(), std::begin(own), std::end(own));
    return zdaq_attr_keys(names);
  }();
  return keys;
}

ZDAQ_DAQ_Generic_Device_Attributes *ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_init_with_owner(new_owner);
  // Both arrays start empty. They get their lengths in ZDAQ_set_defaults, from the input and
  // output counts.
  analog_input_channel_states = (new KOF_Unsigned_Array)->KOF_init();
  digital_output_values = (new KOF_Unsigned_Array)->KOF_init();
  return this;
}

// Releases whatever the fields hold at the end, so the two setters have to leave a counted
// reference in them.
ZDAQ_DAQ_Generic_Device_Attributes::~ZDAQ_DAQ_Generic_Device_Attributes() {
  if (analog_input_channel_states) analog_input_channel_states->KOF_release();
  if (digital_output_values) digital_output_values->KOF_release();
}

void ZDAQ_DAQ_Generic_Device_Attributes::set_ZDAQ_analog_input_channel_states(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(analog_input_channel_states, values);
}
void ZDAQ_DAQ_Generic_Device_Attributes::set_ZDAQ_digital_output_values(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(digital_output_values, values);
}

// The input and output counts are not reset but used: they size the arrays, so a subclass has to
// set its counts beforehand. With 16 inputs the record gets 16 states of 1 and an active count of
// 16.
void ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_set_defaults();
  zdaq_resize_fill(analog_input_channel_states, number_of_analog_inputs, 1);
  // Correct without counting because the states were just filled with 1. Later changes to single
  // states need ZDAQ_update_derived_values to bring the count up to date.
  number_of_active_analog_inputs = analog_input_channel_states->length;
  does_use_hardware_clock = 0;
  clock_interval = zdaq_attr_default_interval;
  auxiliary_interval = zdaq_attr_default_interval;
  segment_length = 100;
  does_update_digital_output = 0;
  zdaq_resize_fill(digital_output_values, number_of_digital_outputs, 0);
}

// The active count has no archive key, so after a decode it must be computed again from the
// channel states.
void ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_update_derived_values() {
  ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_update_derived_values();
  zdaq_count_active_inputs(*this);
}

// The two levels check the argument separately. A plain device record still passes on its index,
// active flag and report level, and then this level stops because there are no generic fields to
// take.
void ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  ZDAQ_DAQ_Device_Attribute_Preferences::ZDAQ_copy_from(record);
  auto *from = dynamic_cast<ZDAQ_DAQ_Generic_Device_Attributes *>(record);
  if (!from || from == this) return;
  zdaq_copy_device_fields(*this, *from);
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *) {
  return zdaq_attr_new_like<ZDAQ_DAQ_Generic_Device_Attributes>();
}

void ZDAQ_DAQ_Generic_Device_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Attribute_Preferences::KOF_encode_with_coder(coder);
  KOF_String *const *keys = ZDAQ_DAQ_Generic_Device_Attributes::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // Skipping three keys makes the helper start at this class's first own name. The decoder uses
  // the same offset and the same input default of 4; a change to one without the other would
  // misread archives.
  zdaq_encode_device_fields(*this, coder, keys + 3, zdaq_attr_archived_input_default, zdaq_attr_default_interval);
}

void ZDAQ_DAQ_Generic_Device_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Attribute_Preferences::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = ZDAQ_DAQ_Generic_Device_Attributes::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  // Written against 4, read against 4: a record of 4 inputs (whose key is
  // left out) comes back with 4, whatever its class starts with.
  zdaq_decode_device_fields(*this, coder, keys + 3, zdaq_attr_archived_input_default);
}

// ---------------------------------------------------------------------------
// Unit device record.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Unit_Device_Attributes, ZDAQ_DAQ_Generic_Device_Attributes, {}, {})

KOF_String_List *ZDAQ_DAQ_Unit_Device_Attributes::get_KOF_key_table() {
  // Adds positions 12 and 13: the list of configurations and the place of the selected one in it.
  static KOF_String_List *keys = [] {
    std::vector<KOF_C_String> names = zdaq_attr_names_of(ZDAQ_DAQ_Generic_Device_Attributes::get_KOF_key_table());
    names.push_back({"ZDAQ_unit_configurations", 24});
    names.push_back({"ZDAQ_selected_configuration_index", 33});
    return zdaq_attr_keys(names);
  }();
  return keys;
}

ZDAQ_DAQ_Unit_Device_Attributes *ZDAQ_DAQ_Unit_Device_Attributes::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_init_with_owner(new_owner);
  unit_configurations = (new KOF_Object_Array)->KOF_init();
  selected_configuration = nullptr;
  return this;
}

// Releases the list but not selected_configuration, which is a borrowed pointer to one of the
// list's entries.
ZDAQ_DAQ_Unit_Device_Attributes::~ZDAQ_DAQ_Unit_Device_Attributes() {
  if (unit_configurations) unit_configurations->KOF_release();
}

// Accepts a configuration only if that very object is in the list; anything else, null included,
// clears the selection. As the pointer is not counted, the list is what keeps the selected object
// alive, so an entry must be deselected before it is removed.
void ZDAQ_DAQ_Unit_Device_Attributes::set_ZDAQ_selected_configuration(ZDAQ_DAQ_Device_Configuration *configuration) {
  selected_configuration = nullptr;
  if (!configuration) return;
  for (uint32_t i = 0; i < unit_configurations->length; ++i)
    if (unit_configurations->elements[i] == configuration) selected_configuration = configuration;
}

ZQ_Class *ZDAQ_DAQ_Unit_Device_Attributes::ZDAQ_device_class() {
  return zdaq_attr_device_class_named("ZDAQ_DAQ_Unit_Device", this);
}

// Resets the selected configuration but leaves the others in the list untouched, so settings kept
// for other units survive.
void ZDAQ_DAQ_Unit_Device_Attributes::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_set_defaults();
  if (selected_configuration) selected_configuration->ZDAQ_set_defaults();
}

// Makes the generic fields a mirror of the selected configuration, so code that knows only the
// generic record sees the current unit's settings. The configuration is the source: anything
// written directly into the mirrored fields is overwritten at the next call while a unit is
// selected.
void ZDAQ_DAQ_Unit_Device_Attributes::ZDAQ_update_derived_values() {
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_update_derived_values();
  ZDAQ_DAQ_Device_Configuration *c = selected_configuration;
  if (c) {
    // Must come before the copying, otherwise the mirror would pick up an active input count from
    // before the latest change of the channel states.
    c->ZDAQ_update_derived_values();
    number_of_analog_inputs = c->number_of_analog_inputs;
    number_of_active_analog_inputs = c->number_of_active_analog_inputs;
    // Copies the contents and not the pointer, so the record and the configuration keep separate
    // arrays.
    analog_input_channel_states->KOF_copy_contents_of(c->analog_input_channel_states);
    does_use_hardware_clock = c->does_use_hardware_clock;
    clock_interval = c->clock_interval;
    auxiliary_interval = c->auxiliary_interval;
    segment_length = c->segment_length;
    does_update_digital_output = c->does_update_digital_output;
    number_of_digital_outputs = c->number_of_digital_outputs;
    digital_output_values->KOF_copy_contents_of(c->digital_output_values);
    return;
  }
  // Without a selection there is no unit to describe: counts and segment length become zero, both
  // intervals return to 10 ms and the arrays are emptied to agree with the counts.
  number_of_analog_inputs = 0;
  number_of_active_analog_inputs = 0;
  does_use_hardware_clock = 0;
  does_update_digital_output = 0;
  number_of_digital_outputs = 0;
  clock_interval = zdaq_attr_default_interval;
  auxiliary_interval = zdaq_attr_default_interval;
  segment_length = 0;
  analog_input_channel_states->KOF_resize_to_length(0);
  digital_output_values->KOF_resize_to_length(0);
}

// The selected configuration is tried first, so it wins if several share the name; otherwise the
// first match in list order is taken. The result is borrowed from the list.
ZDAQ_DAQ_Device_Configuration *ZDAQ_DAQ_Unit_Device_Attributes::ZDAQ_configuration_named(KOF_String *name) {
  if (!name) return nullptr;
  if (selected_configuration && zdaq_attr_same_name(selected_configuration->unit_name, name))
    return selected_configuration;
  for (uint32_t i = 0; i < unit_configurations->length; ++i) {
    auto *c = dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(unit_configurations->elements[i]);
    if (c && zdaq_attr_same_name(c->unit_name, name)) return c;
  }
  return nullptr;
}

// Finds the entry with the same unit name or adds one of the same class. A new entry receives only
// the identity, that is name, serial number and unit index; the settings are left to the caller,
// as ZDAQ_copy_from does.
ZDAQ_DAQ_Device_Configuration *ZDAQ_DAQ_Unit_Device_Attributes::ZDAQ_configuration_for_configuration(
    ZDAQ_DAQ_Device_Configuration *configuration) {
  if (!configuration) return nullptr;
  if (ZDAQ_DAQ_Device_Configuration *found = ZDAQ_configuration_named(configuration->unit_name)) return found;
  auto *made =
      dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(ZDAQ_new_configuration_of_class(configuration->get_KOF_class()));
  if (!made) return nullptr;
  made->set_ZDAQ_unit_name(configuration->unit_name);
  made->serial_number = configuration->serial_number;
  made->unit_index = configuration->unit_index;
  // The list keeps the new entry, so the creating reference is given up right after the append.
  // The returned pointer is valid as long as the entry stays in the list, and the caller must not
  // release it.
  KOF_object_array_append(unit_configurations, made);
  made->KOF_release();
  return made;
}

// Does for a live unit what the previous method does for a configuration: reuse the entry with the
// unit's name, or create one and fill in the identity. The unit is reached only through messages
// sent by name, so its class need not be known here.
ZDAQ_DAQ_Device_Configuration *ZDAQ_DAQ_Unit_Device_Attributes::ZDAQ_configuration_for_unit(ZQ_Root *unit) {
  if (!unit) return nullptr;
  // A unit's name is its unit id (a configuration passed instead answers
  // its unit name); the other identity getters are the configurations'.
  KOF_String *name = nullptr;
  // Each half fails if the getter is absent or answers null, so a unit id that exists but is null
  // still leads to a try with the unit name. With neither there is no key to file the
  // configuration under.
  if ((!KOT_send_for(unit, "get_ZDAQ_unit_id", '@', reinterpret_cast<ZQ_Root **>(&name)) || !name) &&
      (!KOT_send_for(unit, "get_ZDAQ_unit_name", '@', reinterpret_cast<ZQ_Root **>(&name)) || !name))
    return nullptr;
  if (ZDAQ_DAQ_Device_Configuration *found = ZDAQ_configuration_named(name)) return found;
  ZQ_Root *fresh = nullptr;
  // The unit's own class decides which kind of configuration fits it, through a class method that
  // takes no arguments.
  const ZQ_Method_Entry *factory =
      unit->get_KOF_class()->KOF_class_method_for_selector(KOF_selector_from_name("ZDAQ_new_configuration"));
  // Checked before the call because invoke writes its result through the address of an object
  // pointer; a method with another result type or with parameters must not be called this way.
  if (!factory || factory->result_type() != '@' || factory->argument_count() != 0) return nullptr;
  factory->invoke(nullptr, nullptr, &fresh);
  auto *made = dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(fresh);
  if (!made) {
    // The factory may have made an object of another kind. It is released here, since nothing else
    // refers to it.
    if (fresh) fresh->KOF_release();
    return nullptr;
  }
  made->set_ZDAQ_unit_name(name);
  // The results of the numeric getters are ignored because these details are optional: the name
  // alone identifies the entry. The 'I' type goes with the 32-bit unsigned fields whose addresses
  // are passed.
  KOT_send_for(unit, "get_ZDAQ_serial_number", 'I', &made->serial_number);
  KOT_send_for(unit, "get_ZDAQ_unit_index", 'I', &made->unit_index);
  KOF_String *product = nullptr;
  if (KOT_send_for(unit, "get_ZDAQ_product_name", '@', reinterpret_cast<ZQ_Root **>(&product)) && product)
    made->set_ZDAQ_product_name(product);
  KOT_send_for(unit, "get_ZDAQ_vendor_id", 'I', &made->vendor_id);
  KOT_send_for(unit, "get_ZDAQ_product_id", 'I', &made->product_id);
  KOF_object_array_append(unit_configurations, made);
  made->KOF_release();
  return made;
}

// Only the selected configuration is carried over, not the source's whole list. If the source has
// "A" selected and this record lists only "B", an entry "A" is added, selected and filled, while
// "B" stays with its settings.
void ZDAQ_DAQ_Unit_Device_Attributes::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_copy_from(record);
  auto *from = dynamic_cast<ZDAQ_DAQ_Unit_Device_Attributes *>(record);
  if (!from || from == this) return;
  // A source without a selection clears this one too, but the configurations already listed are
  // kept for later use.
  if (!from->selected_configuration) {
    selected_configuration = nullptr;
    return;
  }
  ZDAQ_DAQ_Device_Configuration *c = ZDAQ_configuration_for_configuration(from->selected_configuration);
  // The entry is in the list by now, which the setter requires. If none could be made, c is null
  // and the selection is cleared.
  set_ZDAQ_selected_configuration(c);
  if (c) c->ZDAQ_copy_configuration_from(from->selected_configuration);
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Unit_Device_Attributes::ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *) {
  return zdaq_attr_new_like<ZDAQ_DAQ_Unit_Device_Attributes>();
}

void ZDAQ_DAQ_Unit_Device_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Generic_Device_Attributes::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(unit_configurations, keys[12]);
  // The selection is archived as a list position, because a pointer means nothing after loading.
  // With the third entry selected the value is 2; ZDAQ_NO_CHANNEL is borrowed here to mean "none
  // selected".
  uint32_t position = ZDAQ_NO_CHANNEL;
  if (selected_configuration) {
    for (uint32_t i = 0; i < unit_configurations->length; ++i) {
      auto *c = dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(unit_configurations->elements[i]);
      if (c && zdaq_attr_same_name(c->unit_name, selected_configuration->unit_name)) {
        position = i;
        break;
      }
    }
  }
  // With nothing selected the value equals the default, and the decoder falls back to the same
  // constant.
  coder->KOF_encode_unsigned_for_key_default(position, keys[13], ZDAQ_NO_CHANNEL);
}

void ZDAQ_DAQ_Unit_Device_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Generic_Device_Attributes::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  // Cleared before the list is decoded, because replacing the entries could leave this uncounted
  // pointer aimed at a released object.
  selected_configuration = nullptr;
  zdaq_decode_into(coder, unit_configurations, keys[12]);
  // Only device configurations stay in the list.
  for (uint32_t i = unit_configurations->length; i-- > 0;)
    if (!dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(unit_configurations->elements[i]))
      unit_configurations->KOF_remove_element_at_index(i);
  uint32_t status = 0;
  uint32_t position = coder->KOF_decode_unsigned_for_key_status(ZDAQ_NO_CHANNEL, keys[13], &status);
  // One comparison covers both cases: ZDAQ_NO_CHANNEL and a position beyond the end are each too
  // large, and the selection stays null. The static_cast holds because the loop above left nothing
  // but configurations in the list.
  if (position < unit_configurations->length)
    selected_configuration = static_cast<ZDAQ_DAQ_Device_Configuration *>(unit_configurations->elements[position]);
}

// ---------------------------------------------------------------------------
// Meta device record.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Meta_Device_Attributes, ZDAQ_DAQ_Generic_Device_Attributes, {}, {})

KOF_String_List *ZDAQ_DAQ_Meta_Device_Attributes::get_KOF_key_table() {
  // Positions 12 and 13 hold the sub-device list and the sub-device index. The unit table uses the
  // same positions for other names, which does not clash as each class reads its own table.
  static KOF_String_List *keys = [] {
    std::vector<KOF_C_String> names = zdaq_attr_names_of(ZDAQ_DAQ_Generic_Device_Attributes::get_KOF_key_table());
    names.push_back({"ZDAQ_sub_devices", 16});
    names.push_back({"ZDAQ_sub_device_index", 21});
    return zdaq_attr_keys(names);
  }();
  return keys;
}

ZDAQ_DAQ_Meta_Device_Attributes *ZDAQ_DAQ_Meta_Device_Attributes::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_init_with_owner(new_owner);
  // Set at initialisation because ZDAQ_set_defaults sizes the channel states from this count and
  // does not change it.
  number_of_analog_inputs = 16;
  number_of_digital_outputs = 0;
  sub_devices = (new KOF_Object_Array)->KOF_init();
  return this;
}

ZDAQ_DAQ_Meta_Device_Attributes::~ZDAQ_DAQ_Meta_Device_Attributes() {
  if (sub_devices) sub_devices->KOF_release();
}

ZQ_Class *ZDAQ_DAQ_Meta_Device_Attributes::ZDAQ_device_class() {
  return zdaq_attr_device_class_named("ZDAQ_DAQ_Meta_Device", this);
}

// Appends count new records of the given class, each inactive and sharing this record's owner. It
// stops at the first record that cannot be made or is not a device record; those already added
// stay. The indices start at 0, so they equal the list positions when the list was empty.
void ZDAQ_DAQ_Meta_Device_Attributes::ZDAQ_add_sub_devices_of_class_count(ZQ_Class *record_class, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    ZDAQ_DAQ_Preference_Record *made = ZDAQ_make_record_of_class(record_class, owner);
    auto *sub = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(made);
    if (!sub) {
      if (made) made->KOF_release();
      return;
    }
    sub->ZDAQ_set_defaults();
    sub->device_index = i;
    // Has to follow ZDAQ_set_defaults, which switches a device record on.
    sub->is_active = 0;
    KOF_object_array_append(sub_devices, sub);
    // The list holds the record from here on, so the creating reference is dropped.
    sub->KOF_release();
  }
}

// Resets the sub-devices as well but keeps the list itself. Each index is set back to the list
// position and each sub-device is switched off again, since its own reset had made it active.
void ZDAQ_DAQ_Meta_Device_Attributes::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_set_defaults();
  sub_device_index = 0;
  for (uint32_t i = 0; i < sub_devices->length; ++i) {
    auto *sub = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(sub_devices->elements[i]);
    if (!sub) continue;
    sub->ZDAQ_set_defaults();
    sub->device_index = i;
    sub->is_active = 0;
  }
}

// Sub-devices are copied pairwise by position up to the shorter list: with 3 here and 5 in the
// source, the first 3 are copied and none are added. The target therefore needs the same line-up
// beforehand, which ZDAQ_new_record_like provides.
void ZDAQ_DAQ_Meta_Device_Attributes::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_copy_from(record);
  auto *from = dynamic_cast<ZDAQ_DAQ_Meta_Device_Attributes *>(record);
  if (!from || from == this) return;
  sub_device_index = from->sub_device_index;
  for (uint32_t i = 0; i < sub_devices->length && i < from->sub_devices->length; ++i) {
    auto *to = dynamic_cast<ZDAQ_DAQ_Preference_Record *>(sub_devices->elements[i]);
    auto *source = dynamic_cast<ZDAQ_DAQ_Preference_Record *>(from->sub_devices->elements[i]);
    // Virtual, so each sub-device copies the fields of its own kind; where the two kinds differ,
    // only the fields they have in common are taken.
    if (to && source) to->ZDAQ_copy_from(source);
  }
}

// Unlike its siblings this one uses the model, but only for its line-up: the new record gets
// sub-devices of the same classes in the same order, with default values. A null or non-meta model
// gives a record without sub-devices. Call ZDAQ_copy_from afterwards to bring over the values.
ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Meta_Device_Attributes::ZDAQ_new_record_like(
    ZDAQ_DAQ_Preference_Record *record) {
  auto *made = static_cast<ZDAQ_DAQ_Meta_Device_Attributes *>(
      ZDAQ_make_record_of_class(ZDAQ_DAQ_Meta_Device_Attributes::KOF_class_record(), nullptr));
  auto *like = dynamic_cast<ZDAQ_DAQ_Meta_Device_Attributes *>(record);
  for (uint32_t i = 0; like && i < like->sub_devices->length; ++i) {
    auto *sub = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(like->sub_devices->elements[i]);
    if (!sub) continue;
    ZDAQ_DAQ_Preference_Record *copy = ZDAQ_make_record_of_class(sub->get_KOF_class(), nullptr);
    auto *typed = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(copy);
    if (!typed) {
      if (copy) copy->KOF_release();
      continue;
    }
    typed->ZDAQ_set_defaults();
    typed->ZDAQ_update_derived_values();
    // The length before the append is the position the record is about to take, so the numbering
    // has no gaps even if an entry of the model was skipped.
    typed->device_index = made->sub_devices->length;
    typed->is_active = 0;
    KOF_object_array_append(made->sub_devices, typed);
    typed->KOF_release();
  }
  // Runs after the sub-devices were added, so it also passes over them and leaves them numbered
  // and inactive.
  made->ZDAQ_set_defaults();
  made->ZDAQ_update_derived_values();
  return made;
}

void ZDAQ_DAQ_Meta_Device_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Generic_Device_Attributes::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // Archives the list as one object under a single key; the sub-device index follows under its own
  // key, against the default 0 that ZDAQ_set_defaults gives it.
  coder->KOF_encode_object_for_key(sub_devices, keys[12]);
  coder->KOF_encode_unsigned_for_key_default(sub_device_index, keys[13], 0);
}

void ZDAQ_DAQ_Meta_Device_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Generic_Device_Attributes::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  zdaq_decode_into(coder, sub_devices, keys[12]);
  // Only device records stay as sub-devices; a meta record does not nest
  // another (the devices would recurse without end).
  for (uint32_t i = sub_devices->length; i-- > 0;) {
    // The list is walked from its end so that a removal does not shift entries still to be tested.
    ZQ_Root *sub = sub_devices->elements[i];
    if (!dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(sub) ||
        dynamic_cast<ZDAQ_DAQ_Meta_Device_Attributes *>(sub))
      sub_devices->KOF_remove_element_at_index(i);
  }
  uint32_t status = 0;
  sub_device_index = coder->KOF_decode_unsigned_for_key_status(sub_device_index, keys[13], &status);
}

// ---------------------------------------------------------------------------
// Server device record.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Server_Device_Attributes, ZDAQ_DAQ_Generic_Device_Attributes, {}, {})

KOF_String_List *ZDAQ_DAQ_Server_Device_Attributes::get_KOF_key_table() {
  // Adds the port at position 12 and the reply text at 13. The record's reset_flag has no key and
  // is therefore not archived.
  static KOF_String_List *keys = [] {
    std::vector<KOF_C_String> names = zdaq_attr_names_of(ZDAQ_DAQ_Generic_Device_Attributes::get_KOF_key_table());
    names.push_back({"ZDAQ_server_port", 16});
    names.push_back({"ZDAQ_server_reply", 17});
    return zdaq_attr_keys(names);
  }();
  return keys;
}

ZDAQ_DAQ_Server_Device_Attributes *ZDAQ_DAQ_Server_Device_Attributes::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_init_with_owner(new_owner);
  // Has to exist before the defaults, a copy or a decode, since they write into this string and do
  // not create one.
  server_reply = (new KOF_String)->KOF_init_with_capacity(128);
  return this;
}

ZDAQ_DAQ_Server_Device_Attributes::~ZDAQ_DAQ_Server_Device_Attributes() {
  if (server_reply) server_reply->KOF_release();
}

// Copies the characters into the record's own string, so the caller keeps its text. Null is
// ignored, which means a reply cannot be cleared by passing null.
void ZDAQ_DAQ_Server_Device_Attributes::set_ZDAQ_server_reply(KOF_String *text) {
  if (text && text != server_reply) server_reply->KOF_copy_c_string(text->KOF_c_string());
}

ZQ_Class *ZDAQ_DAQ_Server_Device_Attributes::ZDAQ_device_class() {
  return zdaq_attr_device_class_named("ZDAQ_DAQ_Device_P", this);
}

// Port 9897 is repeated as the encoder's default, so both places must change together; otherwise
// an omitted port would be read back as a different one.
void ZDAQ_DAQ_Server_Device_Attributes::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_set_defaults();
  server_port = 9897;
  server_reply->KOF_copy_c_string(KOF_C_String{"Normal", 6});
  reset_flag = 0;
}

void ZDAQ_DAQ_Server_Device_Attributes::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_copy_from(record);
  auto *from = dynamic_cast<ZDAQ_DAQ_Server_Device_Attributes *>(record);
  if (!from || from == this) return;
  server_port = from->server_port;
  set_ZDAQ_server_reply(from->server_reply);
  // Passed on by a copy although it is not archived: the flag moves between records in memory but
  // is lost on saving and loading.
  reset_flag = from->reset_flag;
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Server_Device_Attributes::ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *) {
  return zdaq_attr_new_like<ZDAQ_DAQ_Server_Device_Attributes>();
}

void ZDAQ_DAQ_Server_Device_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Generic_Device_Attributes::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(server_port, keys[12], 9897);
  // The reply goes through the string call, which takes no default, unlike the port above it.
  coder->KOF_encode_string_for_key(server_reply, keys[13]);
}

void ZDAQ_DAQ_Server_Device_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Generic_Device_Attributes::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // Falls back to the port the record already holds, which is 9897 after a reset.
  server_port = coder->KOF_decode_unsigned_for_key_status(server_port, keys[12], &status);
  coder->KOF_decode_string_for_key_status(server_reply, keys[13], &status);
}

// ---------------------------------------------------------------------------
// Signal generator record.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Signal_Generator_Attributes, ZDAQ_DAQ_Generic_Device_Attributes, {}, {})

KOF_String_List *ZDAQ_DAQ_Signal_Generator_Attributes::get_KOF_key_table() {
  // The signal type takes position 12 and the parameter names follow from 13 in the order of their
  // shared array, which is also the order the parameter helpers rely on.
  static KOF_String_List *keys = [] {
    std::vector<KOF_C_String> names = zdaq_attr_names_of(ZDAQ_DAQ_Generic_Device_Attributes::get_KOF_key_table());
    names.push_back({"ZDAQ_signal_type", 16});
    names.insert(names.end(), std::begin(ZDAQ_signal_parameter_key_names), std::end(ZDAQ_signal_parameter_key_names));
    return zdaq_attr_keys(names);
  }();
  return keys;
}

ZDAQ_DAQ_Signal_Generator_Attributes *ZDAQ_DAQ_Signal_Generator_Attributes::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_init_with_owner(new_owner);
  // As in the meta record, the count must be in place before ZDAQ_set_defaults, which then
  // switches on 16 inputs.
  number_of_analog_inputs = 16;
  return this;
}

ZQ_Class *ZDAQ_DAQ_Signal_Generator_Attributes::ZDAQ_device_class() {
  return zdaq_attr_device_class_named("ZDAQ_DAQ_Device_R", this);
}

void ZDAQ_DAQ_Signal_Generator_Attributes::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_set_defaults();
  signal_type = 0;
  // Assigning a freshly built structure resets the parameters to their own initial values, so a
  // parameter added later is reset without a change here.
  signal = ZDAQ_Signal_Parameters{};
}

void ZDAQ_DAQ_Signal_Generator_Attributes::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  ZDAQ_DAQ_Generic_Device_Attributes::ZDAQ_copy_from(record);
  auto *from = dynamic_cast<ZDAQ_DAQ_Signal_Generator_Attributes *>(record);
  if (!from || from == this) return;
  signal_type = from->signal_type;
  // The parameters are held by value, so one assignment copies the structure and no ownership is
  // involved.
  signal = from->signal;
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Signal_Generator_Attributes::ZDAQ_new_record_like(
    ZDAQ_DAQ_Preference_Record *) {
  return zdaq_attr_new_like<ZDAQ_DAQ_Signal_Generator_Attributes>();
}

// The random number comes from the caller, so the record keeps no generator state and the method
// can stay const. The 10.0 and 20.0 are fixed arguments that do not depend on the record's
// settings.
double ZDAQ_DAQ_Signal_Generator_Attributes::ZDAQ_signal_value_for_channel_at_random(uint32_t channel, double seconds,
                                                                               uint32_t random_value) const {
  return ZDAQ_signal_value(signal, channel, seconds, 10.0, 20.0, random_value);
}

void ZDAQ_DAQ_Signal_Generator_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Generic_Device_Attributes::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(signal_type, keys[12], 0);
  // Passes the key list from position 13 on, so the helper counts from its own first parameter.
  // The decoder has to use the same offset.
  ZDAQ_encode_signal_parameters(coder, signal, keys + 13);
}

void ZDAQ_DAQ_Signal_Generator_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Generic_Device_Attributes::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // Position 12 belongs to this class alone; the inherited call above has already read positions 0
  // to 11.
  signal_type = coder->KOF_decode_unsigned_for_key_status(signal_type, keys[12], &status);
  ZDAQ_decode_signal_parameters(coder, signal, keys + 13);
}

// Builds the tables ahead of first use and does nothing for modes other than 1. Parents are listed
// before subclasses, but the order is not critical: a subclass table asks for its parent's table
// itself, and each is built once.
void ZDAQ_device_attributes_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Device_Attribute_Preferences::get_KOF_key_table();
  ZDAQ_DAQ_Generic_Device_Attributes::get_KOF_key_table();
  ZDAQ_DAQ_Unit_Device_Attributes::get_KOF_key_table();
  ZDAQ_DAQ_Meta_Device_Attributes::get_KOF_key_table();
  ZDAQ_DAQ_Server_Device_Attributes::get_KOF_key_table();
  ZDAQ_DAQ_Signal_Generator_Attributes::get_KOF_key_table();
}
