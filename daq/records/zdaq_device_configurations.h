// Device configurations: what the user set for one unit of a device
// service — its identity, the analog inputs, the clock, the digital
// outputs and the analog output feedback. Archived like the setting
// records, without an owner; copied with ZDAQ_copy_configuration_from:.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Double_Array;
class KOF_String;
class KOF_String_List;
class KOF_Unsigned_Array;

// The thirteen signal parameters of the simulation unit and the signal
// generator, in key order, with their defaults.
struct ZDAQ_Signal_Parameters {
  double noise_amplitude = 0;
  double sine_amplitude = 1;
  double sine_period = 1;
  double sine_period_channel_index_amplitude = 0;
  double harmonic_amplitude = 0;
  double harmonic_period = 1;
  double harmonic_period_channel_index_amplitude = 0;
  double step_amplitude = 0;
  double step_period = 1;
  double step_period_channel_index_amplitude = 0;
  double channel_index_amplitude = 1;
  double seconds_amplitude = 0;
  double user_amplitude = 0;
};
inline constexpr uint32_t ZDAQ_SIGNAL_PARAMETER_COUNT = 13;
// The parameters' key names, in order.
extern const KOF_C_String ZDAQ_signal_parameter_key_names[ZDAQ_SIGNAL_PARAMETER_COUNT];
// Writes / reads the thirteen parameters under the keys of the list
// starting at `first` (each written only off its default).
void ZDAQ_encode_signal_parameters(KOF_Keyed_Coder *coder, const ZDAQ_Signal_Parameters &values,
                                   KOF_String *const *keys);
void ZDAQ_decode_signal_parameters(KOF_Keyed_Coder *coder, ZDAQ_Signal_Parameters &values, KOF_String *const *keys);
// Channel i's value at t seconds: noise, sine, harmonic and step terms
// scaled by `term_scale`, the channel term by `channel_scale`, plus the
// seconds term, and the user term scaled by `term_scale`; a term whose
// amplitude is 0 is left out. The
// noise draws from `random_value` (0 … 2147483647).
double ZDAQ_signal_value(const ZDAQ_Signal_Parameters &p, uint32_t channel, double t, double term_scale,
                         double channel_scale, uint32_t random_value);

class ZDAQ_DAQ_Device_Configuration_Base : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Device_Configuration_Base)

 public:
  uint32_t serial_number = 0;
  KOF_String *unit_name = nullptr;
  uint32_t unit_index = 0;
  KOF_String *product_name = nullptr;
  uint32_t vendor_id = 0;
  uint32_t product_id = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Device_Configuration_Base *KOF_init() override;
  // Resets the values; the identity stays.
  virtual void ZDAQ_set_defaults();
  virtual void ZDAQ_update_derived_values();
  // Copies the identity and, for a configuration of the same class, every
  // value. Another object copies nothing.
  virtual void ZDAQ_copy_configuration_from(ZQ_Root *other);
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // Plain initialiser, defaults, decode, derived values.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_serial_number() const { return serial_number; }
  void set_ZDAQ_serial_number(uint32_t value) { serial_number = value; }
  KOF_String *get_ZDAQ_unit_name() const { return unit_name; }
  // Copies the text into the configuration's string.
  void set_ZDAQ_unit_name(KOF_String *text);
  uint32_t get_ZDAQ_unit_index() const { return unit_index; }
  void set_ZDAQ_unit_index(uint32_t value) { unit_index = value; }
  KOF_String *get_ZDAQ_product_name() const { return product_name; }
  void set_ZDAQ_product_name(KOF_String *text);
  uint32_t get_ZDAQ_vendor_id() const { return vendor_id; }
  void set_ZDAQ_vendor_id(uint32_t value) { vendor_id = value; }
  uint32_t get_ZDAQ_product_id() const { return product_id; }
  void set_ZDAQ_product_id(uint32_t value) { product_id = value; }

 protected:
  ~ZDAQ_DAQ_Device_Configuration_Base() override;
};

class ZDAQ_DAQ_Device_Configuration : public ZDAQ_DAQ_Device_Configuration_Base {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Device_Configuration)

 public:
  uint32_t number_of_analog_inputs = 0;
  KOF_Unsigned_Array *analog_input_channel_states = nullptr;
  uint32_t number_of_active_analog_inputs = 0;
  uint8_t does_use_hardware_clock = 0;
  KOF_Time_Value clock_interval = {0, 10000000};
  KOF_Time_Value auxiliary_interval = {0, 10000000};
  uint32_t segment_length = 100;
  uint8_t does_update_digital_output = 0;
  uint32_t number_of_digital_outputs = 0;
  KOF_Unsigned_Array *digital_output_values = nullptr;
  KOF_Unsigned_Array *analog_input_gains = nullptr;
  uint8_t is_differential_analog_input = 1;
  uint32_t analog_input_voltage_resolution = 16;
  uint32_t feedback_type = 0;
  KOF_Unsigned_Array *analog_output_channel_indices = nullptr;
  KOF_Double_Array *analog_input_threshold_voltages = nullptr;
  KOF_Double_Array *analog_output_low_voltages = nullptr;
  KOF_Double_Array *analog_output_high_voltages = nullptr;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Device_Configuration *KOF_init() override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_update_derived_values() override;
  void ZDAQ_copy_configuration_from(ZQ_Root *other) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // Threshold feedback (type 1): for each of the first four inputs whose
  // output index is set, the voltage its output receives for the value —
  // the high voltage above the threshold, else the low one. Writes the
  // voltage per output (at most `output_count`) and marks the outputs
  // driven; answers how many were driven. Arrays shorter than the inputs
  // are read only as far as they go.
  uint32_t ZDAQ_threshold_outputs_count_into_driven_limit(const double *input_values, uint32_t input_count, double *output_voltages,
                                  uint8_t *driven, uint32_t output_count) const;

  uint32_t get_ZDAQ_number_of_analog_inputs() const { return number_of_analog_inputs; }
  void set_ZDAQ_number_of_analog_inputs(uint32_t value) { number_of_analog_inputs = value; }
  KOF_Unsigned_Array *get_ZDAQ_analog_input_channel_states() const { return analog_input_channel_states; }
  void set_ZDAQ_analog_input_channel_states(KOF_Unsigned_Array *values);
  uint32_t get_ZDAQ_number_of_active_analog_inputs() const { return number_of_active_analog_inputs; }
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
  void set_ZDAQ_number_of_digital_outputs(uint32_t value) { number_of_digital_outputs = value; }
  KOF_Unsigned_Array *get_ZDAQ_digital_output_values() const { return digital_output_values; }
  void set_ZDAQ_digital_output_values(KOF_Unsigned_Array *values);
  KOF_Unsigned_Array *get_ZDAQ_analog_input_gains() const { return analog_input_gains; }
  void set_ZDAQ_analog_input_gains(KOF_Unsigned_Array *values);
  uint8_t get_ZDAQ_is_differential_analog_input() const { return is_differential_analog_input; }
  void set_ZDAQ_is_differential_analog_input(uint8_t flag) { is_differential_analog_input = flag; }
  uint32_t get_ZDAQ_analog_input_voltage_resolution() const { return analog_input_voltage_resolution; }
  void set_ZDAQ_analog_input_voltage_resolution(uint32_t value) { analog_input_voltage_resolution = value; }
  uint32_t get_ZDAQ_feedback_type() const { return feedback_type; }
  void set_ZDAQ_feedback_type(uint32_t value) { feedback_type = value; }
  KOF_Unsigned_Array *get_ZDAQ_analog_output_channel_indices() const { return analog_output_channel_indices; }
  void set_ZDAQ_analog_output_channel_indices(KOF_Unsigned_Array *values);
  KOF_Double_Array *get_ZDAQ_analog_input_threshold_voltages() const { return analog_input_threshold_voltages; }
  void set_ZDAQ_analog_input_threshold_voltages(KOF_Double_Array *values);
  KOF_Double_Array *get_ZDAQ_analog_output_low_voltages() const { return analog_output_low_voltages; }
  void set_ZDAQ_analog_output_low_voltages(KOF_Double_Array *values);
  KOF_Double_Array *get_ZDAQ_analog_output_high_voltages() const { return analog_output_high_voltages; }
  void set_ZDAQ_analog_output_high_voltages(KOF_Double_Array *values);

  // The names the units read the configuration by: the count of enabled
  // channels, the per-slot enable flags and gain indices, the differential
  // flag, the resolution, streaming, the scan interval (the clock's), the
  // flag that gates the digital outputs and the digital output values.
  uint32_t get_ZDAQ_analog_input_count() const { return get_ZDAQ_number_of_active_analog_inputs(); }
  KOF_Unsigned_Array *get_ZDAQ_channel_enabled_flags() const { return get_ZDAQ_analog_input_channel_states(); }
  KOF_Unsigned_Array *get_ZDAQ_channel_gains() const { return get_ZDAQ_analog_input_gains(); }
  uint8_t get_ZDAQ_is_differential() const { return get_ZDAQ_is_differential_analog_input(); }
  uint32_t get_ZDAQ_resolution() const { return get_ZDAQ_analog_input_voltage_resolution(); }
  uint8_t get_ZDAQ_is_clocked() const { return get_ZDAQ_does_use_hardware_clock(); }
  KOF_Time_Value get_ZDAQ_scan_interval() const { return get_ZDAQ_clock_interval(); }
  uint8_t get_ZDAQ_restart_on_change() const { return get_ZDAQ_does_update_digital_output(); }
  KOF_Unsigned_Array *get_ZDAQ_channel_list() const { return get_ZDAQ_digital_output_values(); }
  uint32_t get_ZDAQ_digital_output_count() const { return get_ZDAQ_number_of_digital_outputs(); }
  uint32_t get_ZDAQ_scan_length() const { return get_ZDAQ_segment_length(); }
  void set_ZDAQ_scan_interval(KOF_Time_Value value) { set_ZDAQ_clock_interval(value); }

 protected:
  ~ZDAQ_DAQ_Device_Configuration() override;
};

// The LabJack U12 unit: 4 analog inputs, 20 digital outputs.
class ZDAQ_DAQ_U12_Configuration : public ZDAQ_DAQ_Device_Configuration {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_U12_Configuration)

 public:
  // Only the placeholder key, never written.
  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_U12_Configuration *KOF_init() override;
};

// The configuration a new U12 unit gives (the class archives name): the
// U12 record's 4 analog inputs and 20 digital outputs.
class ZDAQ_DAQ_Device_Configuration_T : public ZDAQ_DAQ_U12_Configuration {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Device_Configuration_T)
};

// The LabJack UE9 unit, over USB and the network: 16 inputs, 8 outputs.
class ZDAQ_DAQ_UE9_Configuration : public ZDAQ_DAQ_Device_Configuration {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_UE9_Configuration)

 public:
  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_UE9_Configuration *KOF_init() override;
};

// The configuration a new unit of the second family gives (the class
// archives name): the UE9 record's 16 inputs and 8 outputs.
class ZDAQ_DAQ_Device_Configuration_U : public ZDAQ_DAQ_UE9_Configuration {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Device_Configuration_U)
};

// The simulation unit: 16 inputs, a simulation type and the signal parameters.
class ZDAQ_DAQ_Simulation_Configuration : public ZDAQ_DAQ_Device_Configuration {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Simulation_Configuration)

 public:
  uint32_t simulation_type = 0;
  ZDAQ_Signal_Parameters signal;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Simulation_Configuration *KOF_init() override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_configuration_from(ZQ_Root *other) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_simulation_type() const { return simulation_type; }
  void set_ZDAQ_simulation_type(uint32_t value) { simulation_type = value; }
  double get_ZDAQ_noise_amplitude() const { return signal.noise_amplitude; }
  void set_ZDAQ_noise_amplitude(double v) { signal.noise_amplitude = v; }
  double get_ZDAQ_sine_amplitude() const { return signal.sine_amplitude; }
  void set_ZDAQ_sine_amplitude(double v) { signal.sine_amplitude = v; }
  double get_ZDAQ_sine_period() const { return signal.sine_period; }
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

// The audio input unit: 8 inputs (only input 0 on), the hardware clock at
// 0 s 11337 ns, and an audio text.
class ZDAQ_DAQ_Audio_Configuration : public ZDAQ_DAQ_Device_Configuration {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Audio_Configuration)

 public:
  KOF_String *audio_text = nullptr;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Audio_Configuration *KOF_init() override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_configuration_from(ZQ_Root *other) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_String *get_ZDAQ_audio_text() const { return audio_text; }
  void set_ZDAQ_audio_text(KOF_String *text);

 protected:
  ~ZDAQ_DAQ_Audio_Configuration() override;
};

// A new configuration of the class with the plain initialiser, defaults
// and derived values (+1); nil when the class is not a configuration.
ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration_of_class(const ZQ_Class *cls);

void ZDAQ_device_configurations_class_setup(int32_t mode);
