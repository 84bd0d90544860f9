#include "daq/records/zdaq_acquisition_records.h"

#include "arrays/families/kog_point_array.h"
#include "daq/records/zdaq_unit_entries.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_keyed_coder.h"

#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

KOF_String_List *zdaq_main_keys = nullptr;
std::once_flag zdaq_main_keys_once;
KOF_String_List *zdaq_mapping_keys = nullptr;
std::once_flag zdaq_mapping_keys_once;
KOF_String_List *zdaq_derivation_keys = nullptr;
std::once_flag zdaq_derivation_keys_once;
KOF_String_List *zdaq_output_keys = nullptr;
std::once_flag zdaq_output_keys_once;

constexpr KOF_Time_Value zdaq_default_sample_interval = {1, 0};

KOF_Double_Array *zdaq_records_new_doubles(uint32_t count) {
  return (new KOF_Double_Array)->KOF_init_with_length(count);
}
KOF_Unsigned_Array *zdaq_records_new_unsigneds(uint32_t count) {
  return (new KOF_Unsigned_Array)->KOF_init_with_length(count);
}

// After a decode an array holds exactly `count` slots: missing ones take
// the fill value, extra ones go.
void zdaq_records_fit_doubles(KOF_Double_Array *array, uint32_t count, double fill) {
  uint32_t had = array->length;
  if (had != count) array->KOF_resize_to_length(count);
  for (uint32_t i = had; i < count; ++i) array->elements[i] = fill;
}
void zdaq_records_fit_unsigneds(KOF_Unsigned_Array *array, uint32_t count, uint32_t fill) {
  uint32_t had = array->length;
  if (had != count) array->KOF_resize_to_length(count);
  for (uint32_t i = had; i < count; ++i) array->elements[i] = fill;
}
void zdaq_records_fill_doubles(KOF_Double_Array *array, uint32_t count, double value) {
  zdaq_records_fit_doubles(array, count, value);
  for (uint32_t i = 0; i < count; ++i) array->elements[i] = value;
}
void zdaq_records_fill_unsigneds(KOF_Unsigned_Array *array, uint32_t count, uint32_t value) {
  zdaq_records_fit_unsigneds(array, count, value);
  for (uint32_t i = 0; i < count; ++i) array->elements[i] = value;
}
void zdaq_records_copy_doubles(KOF_Double_Array *to, KOF_Double_Array *from) {
  if (to && from && to != from) to->KOF_copy_contents_of(from);
}
void zdaq_records_copy_unsigneds(KOF_Unsigned_Array *to, KOF_Unsigned_Array *from) {
  if (to && from && to != from) to->KOF_copy_contents_of(from);
}

// An owned list holds `count` elements of the class: a missing slot, or
// one holding an object of another class, gets a new element.
template <class T, class Make>
void zdaq_records_fit_list(KOF_Object_Array *list, uint32_t count, Make make) {
  if (list->length > count) list->KOF_truncate_to_length(count);
  for (uint32_t i = 0; i < list->length; ++i) {
    if (dynamic_cast<T *>(list->elements[i])) continue;
    T *element = make();
    KOF_object_array_set(list, i, element);
    element->KOF_release();
  }
  while (list->length < count) {
    T *element = make();
    KOF_object_array_append(list, element);
    element->KOF_release();
  }
}

KOG_Point_Array *zdaq_records_new_point_array() { return (new KOG_Point_Array)->KOF_init(); }
ZDAQ_DAQ_Network_Unit_Entry *zdaq_records_new_unit_entry() { return (new ZDAQ_DAQ_Network_Unit_Entry)->KOF_init(); }

template <class T>
T *zdaq_records_new_like() {
  T *record = static_cast<T *>(ZDAQ_make_record_of_class(T::KOF_class_record(), nullptr));
  record->ZDAQ_set_defaults();
  record->ZDAQ_update_derived_values();
  return record;
}

void zdaq_records_decode_object(KOF_Keyed_Coder *coder, ZQ_Root *object, KOF_String *key) {
  if (!object) return;
  uint32_t status = 0;
  // The decode takes the reference it is given and answers one: the
  // record's object read in place, or another object (an archive naming
  // another class), which is dropped; the record keeps its own.
  object->KOF_retain();
  ZQ_Root *result = coder->KOF_decode_object_for_key_status(object, key, &status);
  if (result) result->KOF_release();
}

}  // namespace

void ZDAQ_encode_time_value(KOF_Keyed_Coder *coder, KOF_Time_Value value, KOF_String *key,
                            KOF_Time_Value default_value) {
  if (!coder || !key) return;
  if (value.second == default_value.second && value.nanosecond == default_value.nanosecond) return;
  char text[48];
  int length = std::snprintf(text, sizeof text, "%" PRIu64 " %" PRIu64, value.second, value.nanosecond);
  coder->KOF_encode_c_string_for_key(KOF_C_String{text, static_cast<uint32_t>(length)}, key);
}

KOF_Time_Value ZDAQ_decode_time_value(KOF_Keyed_Coder *coder, KOF_Time_Value fallback, KOF_String *key) {
  if (!coder || !key) return fallback;
  uint32_t status = 0;
  KOF_String *text = coder->KOF_decode_string_for_key_status(nullptr, key, &status);
  if (!text) return fallback;
  std::string value(text->characters, text->length);
  text->KOF_release();
  unsigned long long second = 0, nanosecond = 0;
  char rest = 0;
  if (std::sscanf(value.c_str(), "%llu %llu %c", &second, &nanosecond, &rest) != 2) return fallback;
  return KOF_Time_Value{second, nanosecond};
}

// ---------------------------------------------------------------------------
// Main record.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Main_Preferences, ZDAQ_DAQ_Preference_Record, {}, {})

KOF_String_List *ZDAQ_DAQ_Main_Preferences::get_KOF_key_table() {
  std::call_once(zdaq_main_keys_once, [] {
    const KOF_C_String names[] = {
        {"ZDAQ_device_type", 16}, {"ZDAQ_backup_type", 16}, {"ZDAQ_circular_buffer_maximum_length", 35},
        {"ZDAQ_network_units", 18}, {"ZDAQ_is_acquiring", 17}, {"ZDAQ_quit_type", 14},
        {"ZDAQ_does_use_caution_warnings", 30}};
    zdaq_main_keys = KOF_string_list_from_records(names, 7);
  });
  return zdaq_main_keys;
}

ZDAQ_DAQ_Main_Preferences *ZDAQ_DAQ_Main_Preferences::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Preference_Record::ZDAQ_init_with_owner(new_owner);
  network_units = (new KOF_Object_Array)->KOF_init_with_capacity(ZDAQ_CHANNEL_COUNT);
  zdaq_records_fit_list<ZDAQ_DAQ_Network_Unit_Entry>(network_units, ZDAQ_CHANNEL_COUNT, zdaq_records_new_unit_entry);
  return this;
}

ZDAQ_DAQ_Main_Preferences::~ZDAQ_DAQ_Main_Preferences() {
  if (network_units) network_units->KOF_release();
}

void ZDAQ_DAQ_Main_Preferences::set_ZDAQ_network_units(KOF_Object_Array *units) {
  ZQ_assign_retained(network_units, units);
}

void ZDAQ_DAQ_Main_Preferences::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Preference_Record::ZDAQ_set_defaults();
  device_type = ZDAQ_DEVICE_TYPE_UNIT;
  backup_type = 0;
  circular_buffer_maximum_length = 864000;
  is_acquiring = 0;
  quit_type = 0;
  does_use_caution_warnings = 0;
}

void ZDAQ_DAQ_Main_Preferences::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  auto *other = dynamic_cast<ZDAQ_DAQ_Main_Preferences *>(record);
  if (!other || other == this) return;
  device_type = other->device_type;
  backup_type = other->backup_type;
  is_acquiring = other->is_acquiring;
  quit_type = other->quit_type;
  does_use_caution_warnings = other->does_use_caution_warnings;
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Main_Preferences::ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *) {
  return zdaq_records_new_like<ZDAQ_DAQ_Main_Preferences>();
}

void ZDAQ_DAQ_Main_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(device_type, keys[0], ZDAQ_DEVICE_TYPE_UNIT);
  coder->KOF_encode_unsigned_for_key_default(backup_type, keys[1], 0);
  coder->KOF_encode_unsigned_for_key_default(circular_buffer_maximum_length, keys[2], 864000);
  if (network_units) coder->KOF_encode_object_for_key(network_units, keys[3]);
  coder->KOF_encode_bool_for_key_default(is_acquiring, keys[4], 0);
  coder->KOF_encode_unsigned_for_key_default(quit_type, keys[5], 0);
  coder->KOF_encode_bool_for_key_default(does_use_caution_warnings, keys[6], 0);
}

void ZDAQ_DAQ_Main_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  device_type = coder->KOF_decode_unsigned_for_key_status(device_type, keys[0], &status);
  backup_type = coder->KOF_decode_unsigned_for_key_status(backup_type, keys[1], &status);
  circular_buffer_maximum_length =
      coder->KOF_decode_unsigned_for_key_status(circular_buffer_maximum_length, keys[2], &status);
  if (network_units) {
    zdaq_records_decode_object(coder, network_units, keys[3]);
    zdaq_records_fit_list<ZDAQ_DAQ_Network_Unit_Entry>(network_units, ZDAQ_CHANNEL_COUNT,
                                                       zdaq_records_new_unit_entry);
  }
  is_acquiring = coder->KOF_decode_bool_for_key_status(is_acquiring, keys[4], &status);
  quit_type = coder->KOF_decode_unsigned_for_key_status(quit_type, keys[5], &status);
  does_use_caution_warnings = coder->KOF_decode_bool_for_key_status(does_use_caution_warnings, keys[6], &status);
}

// ---------------------------------------------------------------------------
// Channel mapping record.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Channel_Mapping_Preferences, ZDAQ_DAQ_Preference_Record, {}, {})

KOF_String_List *ZDAQ_DAQ_Channel_Mapping_Preferences::get_KOF_key_table() {
  std::call_once(zdaq_mapping_keys_once, [] {
    const KOF_C_String names[] = {{"ZDAQ_data_offsets", 17},
                                  {"ZDAQ_data_scales", 16},
                                  {"ZDAQ_data_maps", 14},
                                  {"ZDAQ_sample_interval", 20}};
    zdaq_mapping_keys = KOF_string_list_from_records(names, 4);
  });
  return zdaq_mapping_keys;
}

ZDAQ_DAQ_Channel_Mapping_Preferences *ZDAQ_DAQ_Channel_Mapping_Preferences::ZDAQ_init_with_owner(
    ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Preference_Record::ZDAQ_init_with_owner(new_owner);
  channel_count = ZDAQ_CHANNEL_COUNT;
  data_offsets = zdaq_records_new_doubles(channel_count);
  data_scales = zdaq_records_new_doubles(channel_count);
  data_maps = (new KOF_Object_Array)->KOF_init_with_capacity(channel_count);
  zdaq_records_fit_list<KOG_Point_Array>(data_maps, channel_count, zdaq_records_new_point_array);
  return this;
}

ZDAQ_DAQ_Channel_Mapping_Preferences::~ZDAQ_DAQ_Channel_Mapping_Preferences() {
  if (data_offsets) data_offsets->KOF_release();
  if (data_scales) data_scales->KOF_release();
  if (data_maps) data_maps->KOF_release();
}

void ZDAQ_DAQ_Channel_Mapping_Preferences::set_ZDAQ_data_offsets(KOF_Double_Array *values) {
  ZQ_assign_retained(data_offsets, values);
}
void ZDAQ_DAQ_Channel_Mapping_Preferences::set_ZDAQ_data_scales(KOF_Double_Array *values) {
  ZQ_assign_retained(data_scales, values);
}
void ZDAQ_DAQ_Channel_Mapping_Preferences::set_ZDAQ_data_maps(KOF_Object_Array *maps) {
  ZQ_assign_retained(data_maps, maps);
}

void ZDAQ_DAQ_Channel_Mapping_Preferences::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Preference_Record::ZDAQ_set_defaults();
  if (data_offsets) zdaq_records_fill_doubles(data_offsets, channel_count, 0.0);
  if (data_scales) zdaq_records_fill_doubles(data_scales, channel_count, 1.0);
  if (data_maps) {
    zdaq_records_fit_list<KOG_Point_Array>(data_maps, channel_count, zdaq_records_new_point_array);
    for (uint32_t i = 0; i < channel_count; ++i)
      static_cast<KOG_Point_Array *>(data_maps->elements[i])->KOF_remove_all_elements();
  }
  sample_interval = zdaq_default_sample_interval;
}

void ZDAQ_DAQ_Channel_Mapping_Preferences::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  auto *other = dynamic_cast<ZDAQ_DAQ_Channel_Mapping_Preferences *>(record);
  if (!other || other == this) return;
  zdaq_records_copy_doubles(data_offsets, other->data_offsets);
  zdaq_records_copy_doubles(data_scales, other->data_scales);
  if (data_maps && other->data_maps) {
    zdaq_records_fit_list<KOG_Point_Array>(data_maps, channel_count, zdaq_records_new_point_array);
    for (uint32_t i = 0; i < channel_count && i < other->data_maps->length; ++i) {
      auto *from = dynamic_cast<KOG_Point_Array *>(other->data_maps->elements[i]);
      auto *to = static_cast<KOG_Point_Array *>(data_maps->elements[i]);
      if (from && from != to) to->KOF_copy_contents_of(from);
    }
  }
  sample_interval = other->sample_interval;
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Channel_Mapping_Preferences::ZDAQ_new_record_like(
    ZDAQ_DAQ_Preference_Record *) {
  return zdaq_records_new_like<ZDAQ_DAQ_Channel_Mapping_Preferences>();
}

void ZDAQ_DAQ_Channel_Mapping_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (data_offsets) coder->KOF_encode_object_for_key(data_offsets, keys[0]);
  if (data_scales) coder->KOF_encode_object_for_key(data_scales, keys[1]);
  if (data_maps) coder->KOF_encode_object_for_key(data_maps, keys[2]);
  ZDAQ_encode_time_value(coder, sample_interval, keys[3], zdaq_default_sample_interval);
}

void ZDAQ_DAQ_Channel_Mapping_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  if (data_offsets) {
    zdaq_records_decode_object(coder, data_offsets, keys[0]);
    zdaq_records_fit_doubles(data_offsets, channel_count, 0.0);
  }
  if (data_scales) {
    zdaq_records_decode_object(coder, data_scales, keys[1]);
    zdaq_records_fit_doubles(data_scales, channel_count, 1.0);
  }
  if (data_maps) {
    zdaq_records_decode_object(coder, data_maps, keys[2]);
    zdaq_records_fit_list<KOG_Point_Array>(data_maps, channel_count, zdaq_records_new_point_array);
  }
  sample_interval = ZDAQ_decode_time_value(coder, sample_interval, keys[3]);
}

// ---------------------------------------------------------------------------
// Channel derivation record.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Channel_Derivation_Preferences, ZDAQ_DAQ_Preference_Record, {}, {})

KOF_String_List *ZDAQ_DAQ_Channel_Derivation_Preferences::get_KOF_key_table() {
  std::call_once(zdaq_derivation_keys_once, [] {
    const KOF_C_String names[] = {{"ZDAQ_derived_types", 18},       {"ZDAQ_channel_indices", 20},
                                  {"ZDAQ_low_trigger_values", 23},  {"ZDAQ_high_trigger_values", 24},
                                  {"ZDAQ_average_types", 18},       {"ZDAQ_average_lengths", 20},
                                  {"ZDAQ_constants_1", 16},         {"ZDAQ_constants_2", 16}};
    zdaq_derivation_keys = KOF_string_list_from_records(names, 8);
  });
  return zdaq_derivation_keys;
}

ZDAQ_DAQ_Channel_Derivation_Preferences *ZDAQ_DAQ_Channel_Derivation_Preferences::ZDAQ_init_with_owner(
    ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Preference_Record::ZDAQ_init_with_owner(new_owner);
  channel_count = ZDAQ_CHANNEL_COUNT;
  derived_types = zdaq_records_new_unsigneds(channel_count);
  channel_indices = zdaq_records_new_unsigneds(channel_count);
  low_trigger_values = zdaq_records_new_doubles(channel_count);
  high_trigger_values = zdaq_records_new_doubles(channel_count);
  average_types = zdaq_records_new_unsigneds(channel_count);
  average_lengths = zdaq_records_new_unsigneds(channel_count);
  constants_1 = zdaq_records_new_doubles(channel_count);
  constants_2 = zdaq_records_new_doubles(channel_count);
  trigger_modes = zdaq_records_new_unsigneds(channel_count);
  return this;
}

ZDAQ_DAQ_Channel_Derivation_Preferences::~ZDAQ_DAQ_Channel_Derivation_Preferences() {
  for (ZQ_Root *array : {static_cast<ZQ_Root *>(derived_types), static_cast<ZQ_Root *>(channel_indices),
                         static_cast<ZQ_Root *>(low_trigger_values), static_cast<ZQ_Root *>(high_trigger_values),
                         static_cast<ZQ_Root *>(average_types), static_cast<ZQ_Root *>(average_lengths),
                         static_cast<ZQ_Root *>(constants_1), static_cast<ZQ_Root *>(constants_2),
                         static_cast<ZQ_Root *>(trigger_modes)})
    if (array) array->KOF_release();
}

void ZDAQ_DAQ_Channel_Derivation_Preferences::set_ZDAQ_derived_types(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(derived_types, values);
}
void ZDAQ_DAQ_Channel_Derivation_Preferences::set_ZDAQ_channel_indices(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(channel_indices, values);
}
void ZDAQ_DAQ_Channel_Derivation_Preferences::set_ZDAQ_low_trigger_values(KOF_Double_Array *values) {
  ZQ_assign_retained(low_trigger_values, values);
}
void ZDAQ_DAQ_Channel_Derivation_Preferences::set_ZDAQ_high_trigger_values(KOF_Double_Array *values) {
  ZQ_assign_retained(high_trigger_values, values);
}
void ZDAQ_DAQ_Channel_Derivation_Preferences::set_ZDAQ_average_types(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(average_types, values);
}
void ZDAQ_DAQ_Channel_Derivation_Preferences::set_ZDAQ_average_lengths(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(average_lengths, values);
}
void ZDAQ_DAQ_Channel_Derivation_Preferences::set_ZDAQ_constants_1(KOF_Double_Array *values) {
  ZQ_assign_retained(constants_1, values);
}
void ZDAQ_DAQ_Channel_Derivation_Preferences::set_ZDAQ_constants_2(KOF_Double_Array *values) {
  ZQ_assign_retained(constants_2, values);
}
void ZDAQ_DAQ_Channel_Derivation_Preferences::set_ZDAQ_trigger_modes(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(trigger_modes, values);
}

void ZDAQ_DAQ_Channel_Derivation_Preferences::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Preference_Record::ZDAQ_set_defaults();
  zdaq_records_fill_unsigneds(derived_types, channel_count, 1);
  zdaq_records_fit_unsigneds(channel_indices, channel_count, 0);
  for (uint32_t i = 0; i < channel_count; ++i) channel_indices->elements[i] = i;
  zdaq_records_fill_doubles(low_trigger_values, channel_count, 2.0);
  zdaq_records_fill_doubles(high_trigger_values, channel_count, 8.0);
  zdaq_records_fill_unsigneds(average_types, channel_count, 0);
  zdaq_records_fill_unsigneds(average_lengths, channel_count, 0);
  zdaq_records_fill_doubles(constants_1, channel_count, 1.0);
  zdaq_records_fill_doubles(constants_2, channel_count, 1.0);
  has_derivations = 0;
  has_channel_remapping = 0;
  zdaq_records_fill_unsigneds(trigger_modes, channel_count, 0);
}

void ZDAQ_DAQ_Channel_Derivation_Preferences::ZDAQ_update_derived_values() {
  ZDAQ_DAQ_Preference_Record::ZDAQ_update_derived_values();
  if (!derived_types || !channel_indices || !trigger_modes) return;
  uint32_t count = channel_count;
  if (derived_types->length < count) count = derived_types->length;
  if (channel_indices->length < count) count = channel_indices->length;
  zdaq_records_fit_unsigneds(trigger_modes, channel_count, 0);
  uint32_t smallest = UINT32_MAX, largest = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t type = derived_types->elements[i];
    if (type < smallest) smallest = type;
    if (type > largest) largest = type;
  }
  has_derivations = (count == 0 || (smallest == 1 && largest == 1)) ? 0 : 1;
  for (uint32_t i = 0; i < channel_count; ++i) {
    uint32_t mode = 0;
    if (i < count) {
      switch (derived_types->elements[i]) {
        case 10001: case 10011: case 10021: case 10031: mode = 1; break;
        case 10002: case 10012: case 10022: mode = 2; break;
        case 10003: case 10013: case 10023: mode = 3; break;
        default: break;
      }
    }
    trigger_modes->elements[i] = mode;
  }
  has_channel_remapping = 0;
  for (uint32_t i = 0; i < count; ++i)
    if (channel_indices->elements[i] != i) has_channel_remapping = 1;
}

void ZDAQ_DAQ_Channel_Derivation_Preferences::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  auto *other = dynamic_cast<ZDAQ_DAQ_Channel_Derivation_Preferences *>(record);
  if (!other || other == this) return;
  zdaq_records_copy_unsigneds(derived_types, other->derived_types);
  zdaq_records_copy_unsigneds(channel_indices, other->channel_indices);
  zdaq_records_copy_doubles(low_trigger_values, other->low_trigger_values);
  zdaq_records_copy_doubles(high_trigger_values, other->high_trigger_values);
  zdaq_records_copy_unsigneds(average_types, other->average_types);
  zdaq_records_copy_unsigneds(average_lengths, other->average_lengths);
  zdaq_records_copy_doubles(constants_1, other->constants_1);
  zdaq_records_copy_doubles(constants_2, other->constants_2);
  has_derivations = other->has_derivations;
  has_channel_remapping = other->has_channel_remapping;
  zdaq_records_copy_unsigneds(trigger_modes, other->trigger_modes);
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Channel_Derivation_Preferences::ZDAQ_new_record_like(
    ZDAQ_DAQ_Preference_Record *) {
  return zdaq_records_new_like<ZDAQ_DAQ_Channel_Derivation_Preferences>();
}

void ZDAQ_DAQ_Channel_Derivation_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  ZQ_Root *const arrays[] = {derived_types, channel_indices, low_trigger_values, high_trigger_values,
                             average_types, average_lengths, constants_1,        constants_2};
  for (uint32_t i = 0; i < 8; ++i)
    if (arrays[i]) coder->KOF_encode_object_for_key(arrays[i], keys[i]);
}

void ZDAQ_DAQ_Channel_Derivation_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  zdaq_records_decode_object(coder, derived_types, keys[0]);
  zdaq_records_fit_unsigneds(derived_types, channel_count, 1);
  zdaq_records_decode_object(coder, channel_indices, keys[1]);
  uint32_t had = channel_indices->length;
  zdaq_records_fit_unsigneds(channel_indices, channel_count, 0);
  for (uint32_t i = had; i < channel_count; ++i) channel_indices->elements[i] = i;
  zdaq_records_decode_object(coder, low_trigger_values, keys[2]);
  zdaq_records_fit_doubles(low_trigger_values, channel_count, 2.0);
  zdaq_records_decode_object(coder, high_trigger_values, keys[3]);
  zdaq_records_fit_doubles(high_trigger_values, channel_count, 8.0);
  zdaq_records_decode_object(coder, average_types, keys[4]);
  zdaq_records_fit_unsigneds(average_types, channel_count, 0);
  zdaq_records_decode_object(coder, average_lengths, keys[5]);
  zdaq_records_fit_unsigneds(average_lengths, channel_count, 0);
  zdaq_records_decode_object(coder, constants_1, keys[6]);
  zdaq_records_fit_doubles(constants_1, channel_count, 1.0);
  zdaq_records_decode_object(coder, constants_2, keys[7]);
  zdaq_records_fit_doubles(constants_2, channel_count, 1.0);
}

// ---------------------------------------------------------------------------
// Output record.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Output_Preferences, ZDAQ_DAQ_Preference_Record, {}, {})

KOF_String_List *ZDAQ_DAQ_Output_Preferences::get_KOF_key_table() {
  std::call_once(zdaq_output_keys_once, [] {
    const KOF_C_String names[] = {{"ZDAQ_does_output_to_data_repository", 35},
                                  {"ZDAQ_does_output_to_stdout", 26},
                                  {"ZDAQ_stdout_format", 18},
                                  {"ZDAQ_index_stdout_state", 23},
                                  {"ZDAQ_second_stdout_state", 24},
                                  {"ZDAQ_channel_stdout_states", 26},
                                  {"ZDAQ_recording_state_channel_index", 34}};
    zdaq_output_keys = KOF_string_list_from_records(names, 7);
  });
  return zdaq_output_keys;
}

ZDAQ_DAQ_Output_Preferences *ZDAQ_DAQ_Output_Preferences::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Preference_Record::ZDAQ_init_with_owner(new_owner);
  channel_count = ZDAQ_CHANNEL_COUNT;
  channel_stdout_states = zdaq_records_new_unsigneds(channel_count);
  return this;
}

ZDAQ_DAQ_Output_Preferences::~ZDAQ_DAQ_Output_Preferences() {
  if (channel_stdout_states) channel_stdout_states->KOF_release();
}

void ZDAQ_DAQ_Output_Preferences::set_ZDAQ_channel_stdout_states(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(channel_stdout_states, values);
}

void ZDAQ_DAQ_Output_Preferences::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Preference_Record::ZDAQ_set_defaults();
  does_output_to_data_repository = 1;
  does_output_to_stdout = 0;
  stdout_format = 0;
  index_stdout_state = 0;
  second_stdout_state = 1;
  if (channel_stdout_states) zdaq_records_fill_unsigneds(channel_stdout_states, channel_count, 1);
  recording_state_channel_index = ZDAQ_NO_CHANNEL;
}

void ZDAQ_DAQ_Output_Preferences::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  auto *other = dynamic_cast<ZDAQ_DAQ_Output_Preferences *>(record);
  if (!other || other == this) return;
  does_output_to_data_repository = other->does_output_to_data_repository;
  does_output_to_stdout = other->does_output_to_stdout;
  stdout_format = other->stdout_format;
  index_stdout_state = other->index_stdout_state;
  second_stdout_state = other->second_stdout_state;
  zdaq_records_copy_unsigneds(channel_stdout_states, other->channel_stdout_states);
  recording_state_channel_index = other->recording_state_channel_index;
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Output_Preferences::ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *) {
  return zdaq_records_new_like<ZDAQ_DAQ_Output_Preferences>();
}

void ZDAQ_DAQ_Output_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(does_output_to_data_repository, keys[0], 1);
  coder->KOF_encode_bool_for_key_default(does_output_to_stdout, keys[1], 0);
  coder->KOF_encode_unsigned_for_key_default(stdout_format, keys[2], 0);
  coder->KOF_encode_bool_for_key_default(index_stdout_state, keys[3], 0);
  coder->KOF_encode_bool_for_key_default(second_stdout_state, keys[4], 1);
  if (channel_stdout_states) coder->KOF_encode_object_for_key(channel_stdout_states, keys[5]);
  coder->KOF_encode_unsigned_for_key_default(recording_state_channel_index, keys[6], ZDAQ_NO_CHANNEL);
}

void ZDAQ_DAQ_Output_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  does_output_to_data_repository =
      coder->KOF_decode_bool_for_key_status(does_output_to_data_repository, keys[0], &status);
  does_output_to_stdout = coder->KOF_decode_bool_for_key_status(does_output_to_stdout, keys[1], &status);
  stdout_format = coder->KOF_decode_unsigned_for_key_status(stdout_format, keys[2], &status);
  index_stdout_state = coder->KOF_decode_bool_for_key_status(index_stdout_state, keys[3], &status);
  second_stdout_state = coder->KOF_decode_bool_for_key_status(second_stdout_state, keys[4], &status);
  if (channel_stdout_states) {
    zdaq_records_decode_object(coder, channel_stdout_states, keys[5]);
    zdaq_records_fit_unsigneds(channel_stdout_states, channel_count, 1);
  }
  recording_state_channel_index =
      coder->KOF_decode_unsigned_for_key_status(recording_state_channel_index, keys[6], &status);
}

void ZDAQ_acquisition_records_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Main_Preferences::get_KOF_key_table();
  ZDAQ_DAQ_Channel_Mapping_Preferences::get_KOF_key_table();
  ZDAQ_DAQ_Channel_Derivation_Preferences::get_KOF_key_table();
  ZDAQ_DAQ_Output_Preferences::get_KOF_key_table();
}
