// Device attribute records: which device object to make and how it reads
// — the device index, activity and report level, the generic inputs,
// clock and digital outputs, and per device type the unit configurations,
// the meta device's sub-records, the server's port and reply, or the
// signal generator's parameters.
#pragma once

#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_preference_record.h"

// Forward declarations are enough here because this header handles both array types only through
// pointers; a source file that calls their methods needs the full definitions.
class KOF_Object_Array;
class KOF_Unsigned_Array;

// The note of the missing device association.
inline constexpr KOF_C_String ZDAQ_NO_DEVICE_ASSOCIATION_NOTE = {
    "Generic device attributes has no valid device association.", 58};

// Root of the device records. A subclass picks its device by overriding ZDAQ_device_class alone:
// ZDAQ_device_for_source asks that virtual method for the class, so the creation step can stay
// shared.
class ZDAQ_DAQ_Device_Attribute_Preferences : public ZDAQ_DAQ_Preference_Record {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Device_Attribute_Preferences)

 public:
  uint32_t device_index = 0;
  // Kept as a byte and stored as given, so a flag of 2 stays 2; test it for nonzero, not for
  // equality with 1.
  uint8_t is_active = 1;
  uint32_t report_level = 1;

  // Static, so the class named in the call decides which table comes back, not the dynamic type of
  // a record. This is why each subclass declares its own.
  static KOF_String_List *get_KOF_key_table();
  // The return type narrows in each subclass, so a caller that initialises a concrete record gets
  // that type back without a cast.
  ZDAQ_DAQ_Device_Attribute_Preferences *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  // The parameter is the common base type, so an override cannot take for granted that the source
  // has this class's fields. A new field has to be handled here as well as in the defaults and the
  // coder pair, or it is lost on one of those paths.
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  // The template may be null; ZDAQ_new_default_record relies on that to get a record with no model
  // to follow.
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // The device class to create. The bases report the missing association
  // and answer the plain device base class (nil while it is not loaded).
  virtual ZQ_Class *ZDAQ_device_class();
  // A new device of ZDAQ_device_class made with the source and this
  // record (+1; the caller owns it); nil when there is no class or it does
  // not take a source and attributes.
  virtual ZQ_Root *ZDAQ_device_for_source(ZQ_Root *source);

  uint32_t get_ZDAQ_device_index() const { return device_index; }
  void set_ZDAQ_device_index(uint32_t value) { device_index = value; }
  uint8_t get_ZDAQ_is_active() const { return is_active; }
  void set_ZDAQ_is_active(uint8_t flag) { is_active = flag; }
  uint32_t get_ZDAQ_report_level() const { return report_level; }
  void set_ZDAQ_report_level(uint32_t value) { report_level = value; }
  // The names the devices and the server read the record by.
  uint8_t get_ZDAQ_is_device_enabled() const { return get_ZDAQ_is_active(); }
  uint32_t get_ZDAQ_message_level() const { return get_ZDAQ_report_level(); }
  void set_ZDAQ_message_level(uint32_t value) { set_ZDAQ_report_level(value); }
  // Goes through the virtual ZDAQ_device_for_source, so an override there takes effect here too.
  // The ownership rule is passed on unchanged: the caller owns the result and must be ready for
  // nil.
  ZQ_Root *ZDAQ_new_device_with_source(ZQ_Root *source) { return ZDAQ_device_for_source(source); }
};

// Adds the settings shared by the unit, meta, server and signal generator records, which all
// derive from it. Many fields have a second set of accessors under other names; those forward to
// the first set and hold no state of their own.
class ZDAQ_DAQ_Generic_Device_Attributes : public ZDAQ_DAQ_Device_Attribute_Preferences {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Generic_Device_Attributes)

 public:
  uint32_t number_of_analog_inputs = 0;
  // Null until an array is set up, so readers have to allow for a record without one.
  KOF_Unsigned_Array *analog_input_channel_states = nullptr;
  // Separate from number_of_analog_inputs, and the one that get_ZDAQ_analog_input_count reports:
  // with 8 inputs of which 3 are active, that method answers 3.
  uint32_t number_of_active_analog_inputs = 0;
  uint8_t does_use_hardware_clock = 0;
  KOF_Time_Value clock_interval = {0, 10000000};
  KOF_Time_Value auxiliary_interval = {0, 10000000};
  uint32_t segment_length = 100;
  uint8_t does_update_digital_output = 0;
  uint32_t number_of_digital_outputs = 0;
  KOF_Unsigned_Array *digital_output_values = nullptr;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Generic_Device_Attributes *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  // The inline setters only assign their field and do not call this, so values derived from a
  // changed field stay as they were until it is called.
  void ZDAQ_update_derived_values() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  // Repeated in each class on purpose. Static calls are bound at compile time, so an inherited
  // version would call the base class's ZDAQ_new_record_like and not the one declared here.
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  // The input count is written and read against the same default (4).
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The default for a missing input count must match the encoder's. If a count of 4 were left out
  // on writing and another number assumed on reading, the record would come back changed. The
  // field's initial 0 is a separate matter.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_number_of_analog_inputs() const { return number_of_analog_inputs; }
  // Changes the number only. Going from 4 to 8 leaves analog_input_channel_states and the active
  // count as they were, so the caller has to bring them into step.
  void set_ZDAQ_number_of_analog_inputs(uint32_t value) { number_of_analog_inputs = value; }
  // Hands out the record's own array, not a copy, so changes made through the pointer change the
  // record.
  KOF_Unsigned_Array *get_ZDAQ_analog_input_channel_states() const { return analog_input_channel_states; }
  void set_ZDAQ_analog_input_channel_states(KOF_Unsigned_Array *values);
  uint32_t get_ZDAQ_number_of_active_analog_inputs() const { return number_of_active_analog_inputs; }
  void set_ZDAQ_number_of_active_analog_inputs(uint32_t value) { number_of_active_analog_inputs = value; }
  uint8_t get_ZDAQ_does_use_hardware_clock() const { return does_use_hardware_clock; }
  void set_ZDAQ_does_use_hardware_clock(uint8_t flag) { does_use_hardware_clock = flag; }
  KOF_Time_Value get_ZDAQ_clock_interval() const { return clock_interval; }
  void set_ZDAQ_clock_interval(KOF_Time_Value value) { clock_interval = value; }
  KOF_Time_Value get_ZDAQ_auxiliary_interval() const { return auxiliary_interval; }
  void set_ZDAQ_auxiliary_interval(KOF_Time_Value value) { auxiliary_interval = value; }
  uint32_t get_ZDAQ_segment_length() const { return segment_length; }
  void set_ZDAQ_segment_length(uint32_t value) { segment_length = value; }
  uint8_t get_ZDAQ_does_update_digital_output() const { return does_update_digital_output; }
  void set_ZDAQ_does_update_digital_output(uint8_t flag) { does_update_digital_output = flag; }
  uint32_t get_ZDAQ_number_of_digital_outputs() const { return number_of_digital_outputs; }
  // As with the inputs, digital_output_values is not resized to match the new number.
  void set_ZDAQ_number_of_digital_outputs(uint32_t value) { number_of_digital_outputs = value; }
  KOF_Unsigned_Array *get_ZDAQ_digital_output_values() const { return digital_output_values; }
  void set_ZDAQ_digital_output_values(KOF_Unsigned_Array *values);
  // The names the devices read the inputs, the clock and the outputs by.
  uint32_t get_ZDAQ_analog_input_count() const { return get_ZDAQ_number_of_active_analog_inputs(); }
  // Writes the active count; number_of_analog_inputs and the channel states are left alone.
  void set_ZDAQ_analog_input_count(uint32_t value) { set_ZDAQ_number_of_active_analog_inputs(value); }
  uint32_t get_ZDAQ_digital_output_count() const { return get_ZDAQ_number_of_digital_outputs(); }
  uint32_t get_ZDAQ_scan_length() const { return get_ZDAQ_segment_length(); }
  void set_ZDAQ_scan_length(uint32_t value) { set_ZDAQ_segment_length(value); }
  uint8_t get_ZDAQ_is_clocked() const { return get_ZDAQ_does_use_hardware_clock(); }
  void set_ZDAQ_is_clocked(uint8_t flag) { set_ZDAQ_does_use_hardware_clock(flag); }
  KOF_Time_Value get_ZDAQ_scan_interval() const { return get_ZDAQ_clock_interval(); }
  // Sets clock_interval only; auxiliary_interval keeps its value and has no second name.
  void set_ZDAQ_scan_interval(KOF_Time_Value value) { set_ZDAQ_clock_interval(value); }
  // Devices read the digital output update flag under this name, so turning that flag on also
  // turns on whatever a device ties to restarting on change.
  uint8_t get_ZDAQ_restart_on_change() const { return get_ZDAQ_does_update_digital_output(); }
  // Despite the name, this is the array of digital output values, not the analog input channel
  // states. It can be null.
  KOF_Unsigned_Array *get_ZDAQ_channel_list() const { return get_ZDAQ_digital_output_values(); }

 protected:
  ~ZDAQ_DAQ_Generic_Device_Attributes() override;
};

// Keeps a list of configurations and a selection that must either be null or point into that list.
// Code that alters one has to keep the other valid.
class ZDAQ_DAQ_Unit_Device_Attributes : public ZDAQ_DAQ_Generic_Device_Attributes {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Unit_Device_Attributes)

 public:
  // Owned configurations; the selection is a plain reference into it.
  KOF_Object_Array *unit_configurations = nullptr;
  // Does not keep its target alive: when the element is removed or the list replaced, this has to
  // be cleared or moved first. Assigning the field directly skips the membership check in
  // set_ZDAQ_selected_configuration.
  ZDAQ_DAQ_Device_Configuration *selected_configuration = nullptr;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Unit_Device_Attributes *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  // Replaces the generic version for unit records, so the generic derived values are refreshed
  // only if this override calls the base method.
  void ZDAQ_update_derived_values() override;
  // When the list holds copies, the source's selection cannot be carried over as a pointer: it
  // refers to an element of the other record, and the setter here would treat it as foreign and
  // select nothing. The counterpart in this record's own list is what has to be selected.
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The list has to be in place before a selection is made through the setter, since it accepts
  // only elements already in the list.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  ZQ_Class *ZDAQ_device_class() override;

  // Returns the live list, and there is no setter beside it. Before removing an element through
  // this pointer, check that it is not the selected one.
  KOF_Object_Array *get_ZDAQ_unit_configurations() const { return unit_configurations; }
  ZDAQ_DAQ_Device_Configuration *get_ZDAQ_selected_configuration() const { return selected_configuration; }
  // Only an element of the list (or nil) is selected; anything else
  // selects nothing.
  void set_ZDAQ_selected_configuration(ZDAQ_DAQ_Device_Configuration *configuration);
  // Null when nothing is selected, which includes the case where the last selection was refused as
  // not in the list.
  ZDAQ_DAQ_Device_Configuration *get_ZDAQ_current_configuration() const { return get_ZDAQ_selected_configuration(); }
  ZDAQ_DAQ_Device_Configuration *ZDAQ_configuration_named(KOF_String *name);
  ZDAQ_DAQ_Device_Configuration *ZDAQ_configuration_for_configuration(ZDAQ_DAQ_Device_Configuration *configuration);
  // The configuration with the unit's name, made from the unit's class
  // (its ZDAQ_new_configuration) with the unit's identity when missing.
  ZDAQ_DAQ_Device_Configuration *ZDAQ_configuration_for_unit(ZQ_Root *unit);

 protected:
  ~ZDAQ_DAQ_Unit_Device_Attributes() override;
};

// A composite record: its list holds further attribute records, each of which can name and create
// its own device.
class ZDAQ_DAQ_Meta_Device_Attributes : public ZDAQ_DAQ_Generic_Device_Attributes {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Meta_Device_Attributes)

 public:
  // The elements are attribute records, not live devices, which is why get_ZDAQ_subattributes
  // returns the same list.
  KOF_Object_Array *sub_devices = nullptr;
  uint32_t sub_device_index = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Meta_Device_Attributes *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  // Sub-records like the template's, each of its own class.
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  ZQ_Class *ZDAQ_device_class() override;
  // Appends n new inactive sub-records of the class, numbered 0 … n − 1.
  void ZDAQ_add_sub_devices_of_class_count(ZQ_Class *record_class, uint32_t count);

  KOF_Object_Array *get_ZDAQ_sub_devices() const { return sub_devices; }
  uint32_t get_ZDAQ_sub_device_index() const { return sub_device_index; }
  // Stored without comparing it with the length of sub_devices, so a reader has to check the range
  // before using it as an index. With an empty list even the initial 0 is out of range.
  void set_ZDAQ_sub_device_index(uint32_t value) { sub_device_index = value; }
  KOF_Object_Array *get_ZDAQ_subattributes() const { return get_ZDAQ_sub_devices(); }

 protected:
  ~ZDAQ_DAQ_Meta_Device_Attributes() override;
};

class ZDAQ_DAQ_Server_Device_Attributes : public ZDAQ_DAQ_Generic_Device_Attributes {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Server_Device_Attributes)

 public:
  // Held in 32 bits and set without a range check, while a TCP or UDP port has 16 bits; callers
  // have to stay at or below 65535.
  uint32_t server_port = 9897;
  KOF_String *server_reply = nullptr;
  uint8_t reset_flag = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Server_Device_Attributes *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  ZQ_Class *ZDAQ_device_class() override;

  uint32_t get_ZDAQ_server_port() const { return server_port; }
  void set_ZDAQ_server_port(uint32_t value) { server_port = value; }
  KOF_String *get_ZDAQ_server_reply() const { return server_reply; }
  void set_ZDAQ_server_reply(KOF_String *text);
  uint32_t get_ZDAQ_port_number() const { return get_ZDAQ_server_port(); }
  // Null until a reply has been set, so test it before use.
  KOF_String *get_ZDAQ_reply_text() const { return get_ZDAQ_server_reply(); }
  // Raised to ask the listener to start over; the listener lowers it when
  // it takes the record's settings. Not archived.
  uint8_t get_ZDAQ_reset_flag() const { return reset_flag; }
  // Only stores the flag. Nothing starts over until the listener looks at it, and two requests
  // raised before that count as one.
  void set_ZDAQ_reset_flag(uint8_t flag) { reset_flag = flag; }

 protected:
  ~ZDAQ_DAQ_Server_Device_Attributes() override;
};

// Holds the parameters of a computed signal. Time and random number are arguments of
// ZDAQ_signal_value_for_channel_at_random, so the caller supplies both and the record needs no
// clock or generator of its own.
class ZDAQ_DAQ_Signal_Generator_Attributes : public ZDAQ_DAQ_Generic_Device_Attributes {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Signal_Generator_Attributes)

 public:
  uint32_t signal_type = 0;
  // Held by value, so it lives and ends with the record, and this class declares no destructor,
  // unlike its sibling records. The signal type lies outside the structure: copying the structure
  // alone does not carry the type along.
  ZDAQ_Signal_Parameters signal;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Signal_Generator_Attributes *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  ZQ_Class *ZDAQ_device_class() override;
  // Channel i's value at t seconds (the factors 10 and 20 applied).
  double ZDAQ_signal_value_for_channel_at_random(uint32_t channel, double seconds, uint32_t random_value) const;

  uint32_t get_ZDAQ_signal_type() const { return signal_type; }
  void set_ZDAQ_signal_type(uint32_t value) { signal_type = value; }
  // This and the accessors that follow give the parameters as stored. The factors applied when a
  // channel's value is computed are not included, so a stored number is not always the size seen
  // in the signal.
  double get_ZDAQ_noise_amplitude() const { return signal.noise_amplitude; }
  void set_ZDAQ_noise_amplitude(double v) { signal.noise_amplitude = v; }
  double get_ZDAQ_sine_amplitude() const { return signal.sine_amplitude; }
  void set_ZDAQ_sine_amplitude(double v) { signal.sine_amplitude = v; }
  double get_ZDAQ_sine_period() const { return signal.sine_period; }
  // Stored unchecked, like the other periods, so a zero or negative value reaches the signal
  // computation unchanged.
  void set_ZDAQ_sine_period(double v) { signal.sine_period = v; }
  double get_ZDAQ_sine_period_channel_index_amplitude() const { return signal.sine_period_channel_index_amplitude; }
  void set_ZDAQ_sine_period_channel_index_amplitude(double v) { signal.sine_period_channel_index_amplitude = v; }
  double get_ZDAQ_harmonic_amplitude() const { return signal.harmonic_amplitude; }
  void set_ZDAQ_harmonic_amplitude(double v) { signal.harmonic_amplitude = v; }
  double get_ZDAQ_harmonic_period() const { return signal.harmonic_period; }
  void set_ZDAQ_harmonic_period(double v) { signal.harmonic_period = v; }
  double get_ZDAQ_harmonic_period_channel_index_amplitude() const {
    return signal.harmonic_period_channel_index_amplitude;
  }
  void set_ZDAQ_harmonic_period_channel_index_amplitude(double v) {
    signal.harmonic_period_channel_index_amplitude = v;
  }
  double get_ZDAQ_step_amplitude() const { return signal.step_amplitude; }
  void set_ZDAQ_step_amplitude(double v) { signal.step_amplitude = v; }
  double get_ZDAQ_step_period() const { return signal.step_period; }
  void set_ZDAQ_step_period(double v) { signal.step_period = v; }
  double get_ZDAQ_step_period_channel_index_amplitude() const { return signal.step_period_channel_index_amplitude; }
  void set_ZDAQ_step_period_channel_index_amplitude(double v) { signal.step_period_channel_index_amplitude = v; }
  double get_ZDAQ_channel_index_amplitude() const { return signal.channel_index_amplitude; }
  void set_ZDAQ_channel_index_amplitude(double v) { signal.channel_index_amplitude = v; }
  double get_ZDAQ_seconds_amplitude() const { return signal.seconds_amplitude; }
  void set_ZDAQ_seconds_amplitude(double v) { signal.seconds_amplitude = v; }
  double get_ZDAQ_user_amplitude() const { return signal.user_amplitude; }
  void set_ZDAQ_user_amplitude(double v) { signal.user_amplitude = v; }
};

void ZDAQ_device_attributes_class_setup(int32_t mode);
