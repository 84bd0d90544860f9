// What the setting records share: decoding an archived collection into the
// record's own one, filling a value array, and the device fields that the
// generic device record and the device configuration both keep (the input
// count and channel states, the clocks, the segment length and the digital
// outputs), with their copying, counting and coding.
#pragma once

#include "daq/records/zdaq_acquisition_records.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_send_by_name.h"

#include <cstdint>

// Decodes the archived object of the key into `object` (nothing for nil).
inline void zdaq_decode_into(KOF_Keyed_Coder *coder, ZQ_Root *object, KOF_String *key) {
  if (!object) return;
  uint32_t status = 0;
  object->KOF_retain();
  ZQ_Root *result = coder->KOF_decode_object_for_key_status(object, key, &status);
  if (result) result->KOF_release();
}

// Sizes the array to `count` elements, each set to `value`.
template <class Array, class Value>
void zdaq_resize_fill(Array *array, uint32_t count, Value value) {
  if (array->length != count) array->KOF_resize_to_length(count);
  for (uint32_t i = 0; i < count; ++i) array->elements[i] = value;
}

// The number of channels whose state is on.
template <class Record>
void zdaq_count_active_inputs(Record &record) {
  uint32_t active = 0;
  for (uint32_t i = 0; i < record.analog_input_channel_states->length; ++i)
    if (record.analog_input_channel_states->elements[i]) ++active;
  record.number_of_active_analog_inputs = active;
}

template <class Record>
void zdaq_copy_device_fields(Record &to, const Record &from) {
  to.number_of_analog_inputs = from.number_of_analog_inputs;
  to.number_of_active_analog_inputs = from.number_of_active_analog_inputs;
  to.analog_input_channel_states->KOF_copy_contents_of(from.analog_input_channel_states);
  to.does_use_hardware_clock = from.does_use_hardware_clock;
  to.clock_interval = from.clock_interval;
  to.auxiliary_interval = from.auxiliary_interval;
  to.segment_length = from.segment_length;
  to.does_update_digital_output = from.does_update_digital_output;
  to.number_of_digital_outputs = from.number_of_digital_outputs;
  to.digital_output_values->KOF_copy_contents_of(from.digital_output_values);
}

// The nine device keys start at `keys`; the input count is archived against
// `input_default`, the clocks against `interval_default`.
template <class Record>
void zdaq_encode_device_fields(const Record &r, KOF_Keyed_Coder *coder, KOF_String *const *keys,
                               uint32_t input_default, KOF_Time_Value interval_default) {
  coder->KOF_encode_unsigned_for_key_default(r.number_of_analog_inputs, keys[0], input_default);
  coder->KOF_encode_object_for_key(r.analog_input_channel_states, keys[1]);
  coder->KOF_encode_bool_for_key_default(r.does_use_hardware_clock, keys[2], 0);
  ZDAQ_encode_time_value(coder, r.clock_interval, keys[3], interval_default);
  ZDAQ_encode_time_value(coder, r.auxiliary_interval, keys[4], interval_default);
  coder->KOF_encode_unsigned_for_key_default(r.segment_length, keys[5], 100);
  coder->KOF_encode_bool_for_key_default(r.does_update_digital_output, keys[6], 0);
  coder->KOF_encode_unsigned_for_key_default(r.number_of_digital_outputs, keys[7], 0);
  coder->KOF_encode_object_for_key(r.digital_output_values, keys[8]);
}

// The same keys read back; a left-out input count reads as `input_default`.
template <class Record>
void zdaq_decode_device_fields(Record &r, KOF_Keyed_Coder *coder, KOF_String *const *keys, uint32_t input_default) {
  uint32_t status = 0;
  r.number_of_analog_inputs = coder->KOF_decode_unsigned_for_key_status(input_default, keys[0], &status);
  zdaq_decode_into(coder, r.analog_input_channel_states, keys[1]);
  r.does_use_hardware_clock = coder->KOF_decode_bool_for_key_status(r.does_use_hardware_clock, keys[2], &status);
  r.clock_interval = ZDAQ_decode_time_value(coder, r.clock_interval, keys[3]);
  r.auxiliary_interval = ZDAQ_decode_time_value(coder, r.auxiliary_interval, keys[4]);
  r.segment_length = coder->KOF_decode_unsigned_for_key_status(r.segment_length, keys[5], &status);
  r.does_update_digital_output = coder->KOF_decode_bool_for_key_status(r.does_update_digital_output, keys[6], &status);
  r.number_of_digital_outputs = coder->KOF_decode_unsigned_for_key_status(r.number_of_digital_outputs, keys[7], &status);
  zdaq_decode_into(coder, r.digital_output_values, keys[8]);
}
