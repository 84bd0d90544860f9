// The records that say what is acquired and where it goes: the main
// record (device, backup, repository limit, network units, run flags), the
// channel mapping (offsets, scales, data maps, sample interval), the
// channel derivation (derived types, source channels, triggers, averaging,
// constants) and the output record (repository and standard output).
#pragma once

#include "daq/records/zdaq_preference_record.h"

class KOF_Double_Array;
class KOF_Object_Array;
class KOF_Unsigned_Array;

// The acquisition records have this many channel slots.
inline constexpr uint32_t ZDAQ_CHANNEL_COUNT = 16;

// Device types of the main record.
enum : uint32_t {
  // The numbers are written out because the main record holds the choice as a plain uint32_t; a
  // renumbered entry would give another meaning to a value that a record already holds.
  ZDAQ_DEVICE_TYPE_NONE = 0,
  // A newly built main record starts here, since its device_type field is initialised to 1.
  ZDAQ_DEVICE_TYPE_UNIT = 1,
  ZDAQ_DEVICE_TYPE_META = 2,
  ZDAQ_DEVICE_TYPE_SERVER = 3,
  ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR = 4,
};
// "No channel" in channel index fields.
inline constexpr uint32_t ZDAQ_NO_CHANNEL = 0xFFFFFFFFu;

// Writes a time value as one value ("seconds nanoseconds") unless it
// equals the default; reads it back, keeping the fallback when the key is
// absent or does not hold two numbers.
void ZDAQ_encode_time_value(KOF_Keyed_Coder *coder, KOF_Time_Value value, KOF_String *key,
                            KOF_Time_Value default_value);
// The fallback comes before the key, while the encoder takes value, key and then default.
// KOF_Time_Value is passed and returned by value, so the caller has to assign the result to its
// field for the decoded time to take effect.
KOF_Time_Value ZDAQ_decode_time_value(KOF_Keyed_Coder *coder, KOF_Time_Value fallback, KOF_String *key);

// Apart from network_units the fields are plain scalars that can be assigned directly. The
// ZDAQ_new_record_like functions are static and so are not dispatched virtually: the class named
// at the call decides which record is built.
class ZDAQ_DAQ_Main_Preferences : public ZDAQ_DAQ_Preference_Record {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Main_Preferences)

 public:
  // Starts as ZDAQ_DEVICE_TYPE_UNIT. The field is a bare integer and its setter does no range
  // check, so code that switches on it needs a branch for values outside the enum.
  uint32_t device_type = 1;
  uint32_t backup_type = 0;
  uint32_t circular_buffer_maximum_length = 864000;
  // 16 network unit entries, owned.
  KOF_Object_Array *network_units = nullptr;
  uint8_t is_acquiring = 0;
  uint32_t quit_type = 0;
  uint8_t does_use_caution_warnings = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Main_Preferences *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  // Passes a null model, so the new record cannot take anything from an existing one.
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_device_type() const { return device_type; }
  void set_ZDAQ_device_type(uint32_t value) { device_type = value; }
  uint32_t get_ZDAQ_backup_type() const { return backup_type; }
  void set_ZDAQ_backup_type(uint32_t value) { backup_type = value; }
  uint32_t get_ZDAQ_circular_buffer_maximum_length() const { return circular_buffer_maximum_length; }
  void set_ZDAQ_circular_buffer_maximum_length(uint32_t value) { circular_buffer_maximum_length = value; }
  KOF_Object_Array *get_ZDAQ_network_units() const { return network_units; }
  // The record owns the array behind network_units. Replace it through this setter and not by
  // writing the public field, or the ownership of the old and the new array is no longer accounted
  // for.
  void set_ZDAQ_network_units(KOF_Object_Array *units);
  uint8_t get_ZDAQ_is_acquiring() const { return is_acquiring; }
  void set_ZDAQ_is_acquiring(uint8_t flag) { is_acquiring = flag; }
  uint32_t get_ZDAQ_quit_type() const { return quit_type; }
  void set_ZDAQ_quit_type(uint32_t value) { quit_type = value; }
  uint8_t get_ZDAQ_does_use_caution_warnings() const { return does_use_caution_warnings; }
  void set_ZDAQ_does_use_caution_warnings(uint8_t flag) { does_use_caution_warnings = flag; }

 protected:
  // Protected, so outside code can neither delete a record nor put one on the stack. Records live
  // on the heap and go away through KOF_release.
  ~ZDAQ_DAQ_Main_Preferences() override;
};

// The offsets, scales and maps are separate collections that describe the same channels, so one
// channel is described by the same index in each of them. A change to the number of slots has to
// reach all three.
class ZDAQ_DAQ_Channel_Mapping_Preferences : public ZDAQ_DAQ_Preference_Record {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Channel_Mapping_Preferences)

 public:
  // Has a getter but no setter: the count is meant to stay at the fixed 16 slots that the
  // per-channel collections are laid out for.
  uint32_t channel_count = ZDAQ_CHANNEL_COUNT;
  // Null straight after construction, like the other pointers of this record, so a record has to
  // go through ZDAQ_init_with_owner before its collections are used.
  KOF_Double_Array *data_offsets = nullptr;
  KOF_Double_Array *data_scales = nullptr;
  // One point array (x, y sorted by x) per channel, owned.
  KOF_Object_Array *data_maps = nullptr;
  // Seconds first, then nanoseconds, in the order of the archived text, so {1, 0} is one second
  // and a tenth of a second would be {0, 100000000}.
  KOF_Time_Value sample_interval = {1, 0};

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Channel_Mapping_Preferences *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_channel_count() const { return channel_count; }
  KOF_Double_Array *get_ZDAQ_data_offsets() const { return data_offsets; }
  void set_ZDAQ_data_offsets(KOF_Double_Array *values);
  KOF_Double_Array *get_ZDAQ_data_scales() const { return data_scales; }
  void set_ZDAQ_data_scales(KOF_Double_Array *values);
  KOF_Object_Array *get_ZDAQ_data_maps() const { return data_maps; }
  void set_ZDAQ_data_maps(KOF_Object_Array *maps);
  // Returns a copy; changing the result leaves the record as it was until it is handed back to the
  // setter.
  KOF_Time_Value get_ZDAQ_sample_interval() const { return sample_interval; }
  void set_ZDAQ_sample_interval(KOF_Time_Value value) { sample_interval = value; }

 protected:
  ~ZDAQ_DAQ_Channel_Mapping_Preferences() override;
};

// Two kinds of state live here. The per-channel arrays are settings and are archived;
// has_derivations, has_channel_remapping and trigger_modes follow from them and are not. After a
// decode or a change of the settings the second group has to be worked out again with
// ZDAQ_update_derived_values, or it describes the earlier settings.
class ZDAQ_DAQ_Channel_Derivation_Preferences : public ZDAQ_DAQ_Preference_Record {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Channel_Derivation_Preferences)

 public:
  uint32_t channel_count = ZDAQ_CHANNEL_COUNT;
  KOF_Unsigned_Array *derived_types = nullptr;
  // Unsigned entries, so "no source channel" cannot be a negative number; ZDAQ_NO_CHANNEL fills
  // that role in channel index fields.
  KOF_Unsigned_Array *channel_indices = nullptr;
  // The low and high trigger values are kept in two arrays, not as pairs, so code that resizes or
  // reorders one has to do the same to the other.
  KOF_Double_Array *low_trigger_values = nullptr;
  KOF_Double_Array *high_trigger_values = nullptr;
  KOF_Unsigned_Array *average_types = nullptr;
  KOF_Unsigned_Array *average_lengths = nullptr;
  KOF_Double_Array *constants_1 = nullptr;
  KOF_Double_Array *constants_2 = nullptr;
  // Derived, not archived.
  uint8_t has_derivations = 0;
  uint8_t has_channel_remapping = 0;
  KOF_Unsigned_Array *trigger_modes = nullptr;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Channel_Derivation_Preferences *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  // Of the four records here this one alone overrides the step, because it alone has fields
  // computed from its other fields.
  void ZDAQ_update_derived_values() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_channel_count() const { return channel_count; }
  KOF_Unsigned_Array *get_ZDAQ_derived_types() const { return derived_types; }
  void set_ZDAQ_derived_types(KOF_Unsigned_Array *values);
  KOF_Unsigned_Array *get_ZDAQ_channel_indices() const { return channel_indices; }
  void set_ZDAQ_channel_indices(KOF_Unsigned_Array *values);
  KOF_Double_Array *get_ZDAQ_low_trigger_values() const { return low_trigger_values; }
  void set_ZDAQ_low_trigger_values(KOF_Double_Array *values);
  KOF_Double_Array *get_ZDAQ_high_trigger_values() const { return high_trigger_values; }
  void set_ZDAQ_high_trigger_values(KOF_Double_Array *values);
  KOF_Unsigned_Array *get_ZDAQ_average_types() const { return average_types; }
  void set_ZDAQ_average_types(KOF_Unsigned_Array *values);
  KOF_Unsigned_Array *get_ZDAQ_average_lengths() const { return average_lengths; }
  void set_ZDAQ_average_lengths(KOF_Unsigned_Array *values);
  KOF_Double_Array *get_ZDAQ_constants_1() const { return constants_1; }
  void set_ZDAQ_constants_1(KOF_Double_Array *values);
  KOF_Double_Array *get_ZDAQ_constants_2() const { return constants_2; }
  void set_ZDAQ_constants_2(KOF_Double_Array *values);
  uint8_t get_ZDAQ_has_derivations() const { return has_derivations; }
  // A flag set by hand is not archived, so it does not survive saving and loading the record; the
  // settings it follows from do.
  void set_ZDAQ_has_derivations(uint8_t flag) { has_derivations = flag; }
  uint8_t get_ZDAQ_has_channel_remapping() const { return has_channel_remapping; }
  void set_ZDAQ_has_channel_remapping(uint8_t flag) { has_channel_remapping = flag; }
  KOF_Unsigned_Array *get_ZDAQ_trigger_modes() const { return trigger_modes; }
  void set_ZDAQ_trigger_modes(KOF_Unsigned_Array *values);

 protected:
  ~ZDAQ_DAQ_Channel_Derivation_Preferences() override;
};

// The repository and standard output switches are independent: both may be on, or neither. The
// remaining stdout fields describe the text output, and a new record sends data to the repository
// alone.
class ZDAQ_DAQ_Output_Preferences : public ZDAQ_DAQ_Preference_Record {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Output_Preferences)

 public:
  uint32_t channel_count = ZDAQ_CHANNEL_COUNT;
  uint8_t does_output_to_data_repository = 1;
  uint8_t does_output_to_stdout = 0;
  uint32_t stdout_format = 0;
  uint8_t index_stdout_state = 0;
  uint8_t second_stdout_state = 1;
  // Holds one state per channel slot as an unsigned number, while the index and second columns
  // have their own single flags above.
  KOF_Unsigned_Array *channel_stdout_states = nullptr;
  // Starts as ZDAQ_NO_CHANNEL, 0xFFFFFFFF, which lies far above the last slot, 15. A test such as
  // index < channel_count therefore rejects "no channel" without a separate comparison.
  uint32_t recording_state_channel_index = ZDAQ_NO_CHANNEL;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Output_Preferences *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_channel_count() const { return channel_count; }
  uint8_t get_ZDAQ_does_output_to_data_repository() const { return does_output_to_data_repository; }
  void set_ZDAQ_does_output_to_data_repository(uint8_t flag) { does_output_to_data_repository = flag; }
  uint8_t get_ZDAQ_does_output_to_stdout() const { return does_output_to_stdout; }
  void set_ZDAQ_does_output_to_stdout(uint8_t flag) { does_output_to_stdout = flag; }
  uint32_t get_ZDAQ_stdout_format() const { return stdout_format; }
  void set_ZDAQ_stdout_format(uint32_t value) { stdout_format = value; }
  uint8_t get_ZDAQ_index_stdout_state() const { return index_stdout_state; }
  void set_ZDAQ_index_stdout_state(uint8_t flag) { index_stdout_state = flag; }
  uint8_t get_ZDAQ_second_stdout_state() const { return second_stdout_state; }
  void set_ZDAQ_second_stdout_state(uint8_t flag) { second_stdout_state = flag; }
  KOF_Unsigned_Array *get_ZDAQ_channel_stdout_states() const { return channel_stdout_states; }
  void set_ZDAQ_channel_stdout_states(KOF_Unsigned_Array *values);
  uint32_t get_ZDAQ_recording_state_channel_index() const { return recording_state_channel_index; }
  // Stores the index unchecked, so callers pass a slot from 0 to 15 or ZDAQ_NO_CHANNEL.
  void set_ZDAQ_recording_state_channel_index(uint32_t index) { recording_state_channel_index = index; }

 protected:
  ~ZDAQ_DAQ_Output_Preferences() override;
};

// One-time set-up of the four records' key tables (mode 1).
void ZDAQ_acquisition_records_class_setup(int32_t mode);
