/*
 * Holds the settings of one data acquisition unit as an object that can be reset, copied between
 * units and archived by key, and computes two things from such settings: simulated channel values
 * and threshold feedback voltages. The classes form layers, identity first, then the device
 * values, then what a unit kind adds, and an override calls its parent before doing its own part.
 * A usable object needs a fixed order: KOF_init sets the channel counts and creates the arrays,
 * ZDAQ_set_defaults sizes the arrays from those counts, decoding or copying overlays stored
 * values, and ZDAQ_update_derived_values comes last. Keys are found by position, so the name
 * lists, encoders and decoders must agree.
 */
#include "daq/records/zdaq_device_configurations.h"

#include "daq/records/internal/zdaq_record_fields.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_keyed_coder.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

// Entry i names member i of ZDAQ_Signal_Parameters, so the two orders must stay the same. The
// number beside each name is its length in characters. Since the array size is fixed, leaving out
// a row still compiles and gives an empty last entry.
const KOF_C_String ZDAQ_signal_parameter_key_names[ZDAQ_SIGNAL_PARAMETER_COUNT] = {
    {"ZDAQ_noise_amplitude", 20},
    {"ZDAQ_sine_amplitude", 19},
    {"ZDAQ_sine_period", 16},
    {"ZDAQ_sine_period_channel_index_amplitude", 40},
    {"ZDAQ_harmonic_amplitude", 23},
    {"ZDAQ_harmonic_period", 20},
    {"ZDAQ_harmonic_period_channel_index_amplitude", 44},
    {"ZDAQ_step_amplitude", 19},
    {"ZDAQ_step_period", 16},
    {"ZDAQ_step_period_channel_index_amplitude", 40},
    {"ZDAQ_channel_index_amplitude", 28},
    {"ZDAQ_seconds_amplitude", 22},
    {"ZDAQ_user_amplitude", 19},
};

namespace {

// The parameters as a run of doubles in key order.
double *zdaq_config_signal_slots(ZDAQ_Signal_Parameters &p) { return &p.noise_amplitude; }
// Encoding and decoding step through the struct by index from its first member, so it must hold
// nothing but the thirteen doubles. The check stops a member being added without raising the
// count, but it can't notice two members swapped, which would store each value under the other's
// key.
static_assert(sizeof(ZDAQ_Signal_Parameters) == ZDAQ_SIGNAL_PARAMETER_COUNT * sizeof(double));

KOF_String_List *zdaq_config_build_keys(const std::vector<KOF_C_String> &names) {
  return KOF_string_list_from_records(names.data(), static_cast<uint32_t>(names.size()));
}

const std::vector<KOF_C_String> &zdaq_config_identity_names() {
  // Positions matter: the base class reads these as keys[0] to keys[5], and the longer tables
  // start with the same six, so a new name can't be put in without renumbering the keys used
  // further down.
  static const std::vector<KOF_C_String> names = {{"ZDAQ_serial_number", 18}, {"ZDAQ_unit_name", 14},
                                                  {"ZDAQ_unit_index", 15},    {"ZDAQ_product_name", 17},
                                                  {"ZDAQ_vendor_id", 14},     {"ZDAQ_product_id", 15}};
  return names;
}

const std::vector<KOF_C_String> &zdaq_config_device_names() {
  // Built once, on first use, from a copy of the identity names, so the shared list isn't changed
  // by the insert below.
  static const std::vector<KOF_C_String> names = [] {
    std::vector<KOF_C_String> all = zdaq_config_identity_names();
    // These seventeen land at positions 6 to 22. The shared device field helpers are given keys +
    // 6, and the device class takes over by number at 15, the gains. The simulation and audio
    // tables append from 23, so a name added here shifts theirs too.
    const KOF_C_String own[] = {{"ZDAQ_number_of_analog_inputs", 28},
                                {"ZDAQ_analog_input_channel_states", 32},
                                {"ZDAQ_does_use_hardware_clock", 28},
                                {"ZDAQ_clock_interval", 19},
                                {"ZDAQ_auxiliary_interval", 23},
                                {"ZDAQ_segment_length", 19},
                                {"ZDAQ_does_update_digital_output", 31},
                                {"ZDAQ_number_of_digital_outputs", 30},
                                {"ZDAQ_digital_output_values", 26},
                                {"ZDAQ_analog_input_gains", 23},
                                {"ZDAQ_is_differential_analog_input", 33},
                                {"ZDAQ_analog_input_voltage_resolution", 36},
                                {"ZDAQ_feedback_type", 18},
                                {"ZDAQ_analog_output_channel_indices", 34},
                                {"ZDAQ_analog_input_threshold_voltages", 36},
                                {"ZDAQ_analog_output_low_voltages", 31},
                                {"ZDAQ_analog_output_high_voltages", 32}};
    all.insert(all.end(), std::begin(own), std::end(own));
    return all;
  }();
  return names;
}

// Seconds and nanoseconds: 10,000,000 ns is 10 ms, or 100 ticks a second. The same value serves as
// reset value and as the default handed to the encoder, and the header's member initialisers
// repeat it, so change them together.
constexpr KOF_Time_Value zdaq_config_default_interval = {0, 10000000};

// Copies characters into an existing string instead of swapping pointers, so someone holding the
// target string sees the new text. A null on either side, or a string copied onto itself, leaves
// the target as it was.
void zdaq_config_copy_text(KOF_String *to, KOF_String *from) {
  if (to && from && to != from) to->KOF_copy_c_string(from->KOF_c_string());
}

}  // namespace

void ZDAQ_encode_signal_parameters(KOF_Keyed_Coder *coder, const ZDAQ_Signal_Parameters &values,
                                   KOF_String *const *keys) {
  // A fresh struct supplies the defaults to compare with, so editing an initialiser in the header
  // also changes which values are left out of an archive.
  ZDAQ_Signal_Parameters defaults;
  // The slot helper takes a non-const reference, hence the local copy.
  ZDAQ_Signal_Parameters copy = values;
  const double *v = zdaq_config_signal_slots(copy);
  const double *d = zdaq_config_signal_slots(defaults);
  for (uint32_t i = 0; i < ZDAQ_SIGNAL_PARAMETER_COUNT; ++i) coder->KOF_encode_double_for_key_default(v[i], keys[i], d[i]);
}

// Each present value is passed in along with its key, so the caller should have put the defaults
// in place first. The status is overwritten on each turn and not examined, so a missing key isn't
// reported to the caller.
void ZDAQ_decode_signal_parameters(KOF_Keyed_Coder *coder, ZDAQ_Signal_Parameters &values, KOF_String *const *keys) {
  double *v = zdaq_config_signal_slots(values);
  uint32_t status = 0;
  for (uint32_t i = 0; i < ZDAQ_SIGNAL_PARAMETER_COUNT; ++i)
    v[i] = coder->KOF_decode_double_for_key_status(v[i], keys[i], &status);
}

// With the default parameters only the sine and channel terms count: channel 3 at t = 0.25 with
// both scales 1 gives sin(pi / 2) + 3 = 4.
double ZDAQ_signal_value(const ZDAQ_Signal_Parameters &p, uint32_t channel, double t, double term_scale,
                         double channel_scale, uint32_t random_value) {
  const double i = channel;
  const double two_pi = 2.0 * std::numbers::pi;
  double value = 0.0;
  if (p.noise_amplitude != 0)
    value += (static_cast<double>(random_value) / 2147483647.0 - 0.5) * term_scale * p.noise_amplitude;
  if (p.sine_amplitude != 0)
    value += term_scale * p.sine_amplitude *
             std::sin(two_pi * p.sine_period * t * (i * p.sine_period_channel_index_amplitude + 1));
  if (p.harmonic_amplitude != 0) {
    double theta = two_pi * p.harmonic_period * t * (i * p.harmonic_period_channel_index_amplitude + 1);
    value += term_scale * p.harmonic_amplitude *
             (std::cos(theta) + std::sin(2 * theta) + std::cos(3 * theta) + std::sin(4 * theta)) / 4.0;
  }
  if (p.step_amplitude != 0) {
    // Here the period divides the time, unlike in the sine term: span is how long the step stays
    // at one level, so a full low and high cycle takes two spans.
    double span = (i * p.step_period_channel_index_amplitude + 1) * p.step_period;
    if (span != 0) {
      double n = std::floor(t / span);
      // Odd spans are high, even ones add nothing. With span 2, t = 3 gives floor(1.5) = 1 and is
      // high, while t = 5 gives 2 and is low. The absolute value keeps the pattern going before
      // zero, as fmod would give -1 for a negative odd number. A zero span or a quotient that
      // isn't finite adds nothing.
      if (std::isfinite(n) && std::fmod(std::fabs(n), 2.0) == 1.0) value += term_scale * p.step_amplitude;
    }
  }
  if (p.channel_index_amplitude != 0) value += channel_scale * i * p.channel_index_amplitude;
  if (p.seconds_amplitude != 0) value += p.seconds_amplitude * t;
  if (p.user_amplitude != 0) value += term_scale * p.user_amplitude;
  return value;
}

// ---------------------------------------------------------------------------
// Identity.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Device_Configuration_Base, ZQ_Root, {}, {})

KOF_String_List *ZDAQ_DAQ_Device_Configuration_Base::get_KOF_key_table() {
  static KOF_String_List *keys = zdaq_config_build_keys(zdaq_config_identity_names());
  return keys;
}

// Meant to run once on a new object, since it sets the string pointers without releasing earlier
// ones. Until it has run the pointers are null and the name setters do nothing.
ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_Device_Configuration_Base::KOF_init() {
  ZQ_Root::KOF_init();
  get_KOF_key_table();
  unit_name = KOF_new_string("");
  product_name = KOF_new_string("");
  return this;
}

ZDAQ_DAQ_Device_Configuration_Base::~ZDAQ_DAQ_Device_Configuration_Base() {
  if (unit_name) unit_name->KOF_release();
  if (product_name) product_name->KOF_release();
}

void ZDAQ_DAQ_Device_Configuration_Base::set_ZDAQ_unit_name(KOF_String *text) { zdaq_config_copy_text(unit_name, text); }
void ZDAQ_DAQ_Device_Configuration_Base::set_ZDAQ_product_name(KOF_String *text) {
  zdaq_config_copy_text(product_name, text);
}

// Nothing is reset at this level, which is what lets a configuration keep its unit's identity
// through a reset. The method exists so that subclasses have a parent to call.
void ZDAQ_DAQ_Device_Configuration_Base::ZDAQ_set_defaults() {}
void ZDAQ_DAQ_Device_Configuration_Base::ZDAQ_update_derived_values() {}

// Accepts two kinds of source. Another configuration, of whatever class, gives its identity fields
// directly; a different object is asked for them by getter name. Null and the object itself are
// ignored.
void ZDAQ_DAQ_Device_Configuration_Base::ZDAQ_copy_configuration_from(ZQ_Root *other) {
  if (!other || other == this) return;
  auto *from = dynamic_cast<ZDAQ_DAQ_Device_Configuration_Base *>(other);
  if (!from) {
    // A unit answers the identity getters by name; its name is its id.
    KOF_String *text = nullptr;
    KOT_send_for(other, "get_ZDAQ_serial_number", 'I', &serial_number);
    // The id is tried first, and the unit name is asked for only when the id gives no answer or a
    // null string.
    if ((KOT_send_for(other, "get_ZDAQ_unit_id", '@', reinterpret_cast<ZQ_Root **>(&text)) && text) ||
        (KOT_send_for(other, "get_ZDAQ_unit_name", '@', reinterpret_cast<ZQ_Root **>(&text)) && text))
      zdaq_config_copy_text(unit_name, text);
    KOT_send_for(other, "get_ZDAQ_unit_index", 'I', &unit_index);
    // Cleared so that the unit's name, still held here from the step above, can't be taken for the
    // product name if the next call answers without storing a string.
    text = nullptr;
    if (KOT_send_for(other, "get_ZDAQ_product_name", '@', reinterpret_cast<ZQ_Root **>(&text)) && text)
      zdaq_config_copy_text(product_name, text);
    KOT_send_for(other, "get_ZDAQ_vendor_id", 'I', &vendor_id);
    KOT_send_for(other, "get_ZDAQ_product_id", 'I', &product_id);
    return;
  }
  serial_number = from->serial_number;
  zdaq_config_copy_text(unit_name, from->unit_name);
  unit_index = from->unit_index;
  zdaq_config_copy_text(product_name, from->product_name);
  vendor_id = from->vendor_id;
  product_id = from->product_id;
}

// The zeros given as defaults match the member initialisers in the header. ZDAQ_set_defaults
// doesn't touch these fields, so when decoding into a new object those initialisers are the
// starting values.
void ZDAQ_DAQ_Device_Configuration_Base::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = ZDAQ_DAQ_Device_Configuration_Base::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(serial_number, keys[0], 0);
  coder->KOF_encode_string_for_key(unit_name, keys[1]);
  coder->KOF_encode_unsigned_for_key_default(unit_index, keys[2], 0);
  coder->KOF_encode_string_for_key(product_name, keys[3]);
  coder->KOF_encode_unsigned_for_key_default(vendor_id, keys[4], 0);
  coder->KOF_encode_unsigned_for_key_default(product_id, keys[5], 0);
}

void ZDAQ_DAQ_Device_Configuration_Base::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = ZDAQ_DAQ_Device_Configuration_Base::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  serial_number = coder->KOF_decode_unsigned_for_key_status(serial_number, keys[0], &status);
  coder->KOF_decode_string_for_key_status(unit_name, keys[1], &status);
  unit_index = coder->KOF_decode_unsigned_for_key_status(unit_index, keys[2], &status);
  coder->KOF_decode_string_for_key_status(product_name, keys[3], &status);
  vendor_id = coder->KOF_decode_unsigned_for_key_status(vendor_id, keys[4], &status);
  product_id = coder->KOF_decode_unsigned_for_key_status(product_id, keys[5], &status);
}

// The order carries the result: the counts must exist before the defaults can size the arrays, the
// defaults must be in place before stored values replace some of them, and derived values need the
// final state. The calls are virtual, so a subclass's own steps run here too. A null coder leaves
// a configuration with plain defaults.
ZQ_Root *ZDAQ_DAQ_Device_Configuration_Base::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_init();
  ZDAQ_set_defaults();
  if (coder) KOF_decode_values_from_coder(coder);
  ZDAQ_update_derived_values();
  return this;
}

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration_of_class(const ZQ_Class *cls) {
  if (!cls) return nullptr;
  ZQ_Root *object = cls->KOF_alloc();
  // The type is checked before KOF_init, so an object of an unrelated class is not initialised,
  // just released and answered with null.
  auto *configuration = dynamic_cast<ZDAQ_DAQ_Device_Configuration_Base *>(object);
  if (!configuration) {
    if (object) object->KOF_release();
    return nullptr;
  }
  configuration->KOF_init();
  configuration->ZDAQ_set_defaults();
  configuration->ZDAQ_update_derived_values();
  return configuration;
}

// ---------------------------------------------------------------------------
// Device configuration.

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Device_Configuration, ZDAQ_DAQ_Device_Configuration_Base, {}, {})

KOF_String_List *ZDAQ_DAQ_Device_Configuration::get_KOF_key_table() {
  static KOF_String_List *keys = zdaq_config_build_keys(zdaq_config_device_names());
  return keys;
}

// The counts stay 0 here and a unit kind sets its own after calling this. The arrays are given
// their lengths later, by ZDAQ_set_defaults.
ZDAQ_DAQ_Device_Configuration *ZDAQ_DAQ_Device_Configuration::KOF_init() {
  ZDAQ_DAQ_Device_Configuration_Base::KOF_init();
  get_KOF_key_table();
  number_of_analog_inputs = 0;
  number_of_digital_outputs = 0;
  analog_input_channel_states = (new KOF_Unsigned_Array)->KOF_init();
  digital_output_values = (new KOF_Unsigned_Array)->KOF_init();
  analog_input_gains = (new KOF_Unsigned_Array)->KOF_init();
  analog_output_channel_indices = (new KOF_Unsigned_Array)->KOF_init();
  analog_input_threshold_voltages = (new KOF_Double_Array)->KOF_init();
  analog_output_low_voltages = (new KOF_Double_Array)->KOF_init();
  analog_output_high_voltages = (new KOF_Double_Array)->KOF_init();
  return this;
}

ZDAQ_DAQ_Device_Configuration::~ZDAQ_DAQ_Device_Configuration() {
  // The members have two array types, so they are cast to the common root to share one loop. Null
  // entries occur when KOF_init never ran.
  for (ZQ_Root *array :
       {static_cast<ZQ_Root *>(analog_input_channel_states), static_cast<ZQ_Root *>(digital_output_values),
        static_cast<ZQ_Root *>(analog_input_gains), static_cast<ZQ_Root *>(analog_output_channel_indices),
        static_cast<ZQ_Root *>(analog_input_threshold_voltages), static_cast<ZQ_Root *>(analog_output_low_voltages),
        static_cast<ZQ_Root *>(analog_output_high_voltages)})
    if (array) array->KOF_release();
}

// This and the array setters below check neither length nor null. Pass a real array, as copying
// and threshold feedback use the arrays without testing for null. Changing the states doesn't
// recount the active inputs; ZDAQ_update_derived_values has to be called for that.
void ZDAQ_DAQ_Device_Configuration::set_ZDAQ_analog_input_channel_states(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(analog_input_channel_states, values);
}
void ZDAQ_DAQ_Device_Configuration::set_ZDAQ_digital_output_values(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(digital_output_values, values);
}
void ZDAQ_DAQ_Device_Configuration::set_ZDAQ_analog_input_gains(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(analog_input_gains, values);
}
void ZDAQ_DAQ_Device_Configuration::set_ZDAQ_analog_output_channel_indices(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(analog_output_channel_indices, values);
}
void ZDAQ_DAQ_Device_Configuration::set_ZDAQ_analog_input_threshold_voltages(KOF_Double_Array *values) {
  ZQ_assign_retained(analog_input_threshold_voltages, values);
}
void ZDAQ_DAQ_Device_Configuration::set_ZDAQ_analog_output_low_voltages(KOF_Double_Array *values) {
  ZQ_assign_retained(analog_output_low_voltages, values);
}
void ZDAQ_DAQ_Device_Configuration::set_ZDAQ_analog_output_high_voltages(KOF_Double_Array *values) {
  ZQ_assign_retained(analog_output_high_voltages, values);
}

// Leaves both channel counts alone and sizes the arrays from them, so they must be set beforehand.
// A U12 gets 4 entries in each per-input array and 20 digital output values.
void ZDAQ_DAQ_Device_Configuration::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Device_Configuration_Base::ZDAQ_set_defaults();
  const uint32_t n = number_of_analog_inputs;
  zdaq_resize_fill(analog_input_channel_states, n, 1u);
  does_use_hardware_clock = 0;
  clock_interval = zdaq_config_default_interval;
  auxiliary_interval = zdaq_config_default_interval;
  segment_length = 100;
  is_differential_analog_input = 1;
  analog_input_voltage_resolution = 16;
  zdaq_resize_fill(analog_input_gains, n, 0u);
  does_update_digital_output = 0;
  zdaq_resize_fill(digital_output_values, number_of_digital_outputs, 0u);
  feedback_type = 0;
  // The marker means the input drives no output; threshold feedback skips such inputs, so feedback
  // does nothing until an index is set.
  zdaq_resize_fill(analog_output_channel_indices, n, ZDAQ_NO_CHANNEL);
  zdaq_resize_fill(analog_input_threshold_voltages, n, 0.0);
  zdaq_resize_fill(analog_output_low_voltages, n, 0.0);
  zdaq_resize_fill(analog_output_high_voltages, n, 0.0);
}

void ZDAQ_DAQ_Device_Configuration::ZDAQ_update_derived_values() {
  ZDAQ_DAQ_Device_Configuration_Base::ZDAQ_update_derived_values();
  zdaq_count_active_inputs(*this);
}

// Each class level tests the source for its own type, so two different unit kinds still share what
// they have in common: a simulation configuration copied from a UE9 one takes the device values
// and keeps its own signal parameters.
void ZDAQ_DAQ_Device_Configuration::ZDAQ_copy_configuration_from(ZQ_Root *other) {
  ZDAQ_DAQ_Device_Configuration_Base::ZDAQ_copy_configuration_from(other);
  auto *from = dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(other);
  if (!from || from == this) return;
  zdaq_copy_device_fields(*this, *from);
  // Contents are copied, not pointers, so later edits to one configuration's arrays don't show in
  // the other. A new device field needs a line here as well as in the defaults, the encoder and
  // the decoder.
  analog_input_gains->KOF_copy_contents_of(from->analog_input_gains);
  is_differential_analog_input = from->is_differential_analog_input;
  analog_input_voltage_resolution = from->analog_input_voltage_resolution;
  feedback_type = from->feedback_type;
  analog_output_channel_indices->KOF_copy_contents_of(from->analog_output_channel_indices);
  analog_input_threshold_voltages->KOF_copy_contents_of(from->analog_input_threshold_voltages);
  analog_output_low_voltages->KOF_copy_contents_of(from->analog_output_low_voltages);
  analog_output_high_voltages->KOF_copy_contents_of(from->analog_output_high_voltages);
}

// Doesn't look at feedback_type; the caller decides whether threshold feedback applies. It should
// also clear the driven marks beforehand, since an output already marked gets its voltage but
// isn't counted.
uint32_t ZDAQ_DAQ_Device_Configuration::ZDAQ_threshold_outputs_count_into_driven_limit(const double *input_values, uint32_t input_count,
                                                               double *output_voltages, uint8_t *driven,
                                                               uint32_t output_count) const {
  // The limit is the smallest of the input count, 4 and the four array lengths. With 16 inputs but
  // only 2 thresholds, inputs 0 and 1 are handled.
  uint32_t count = input_count < 4 ? input_count : 4;
  for (KOF_Collection *array :
       {static_cast<KOF_Collection *>(analog_output_channel_indices),
        static_cast<KOF_Collection *>(analog_input_threshold_voltages),
        static_cast<KOF_Collection *>(analog_output_low_voltages),
        static_cast<KOF_Collection *>(analog_output_high_voltages)})
    if (array->get_KOF_length() < count) count = array->get_KOF_length();
  uint32_t written = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t output = analog_output_channel_indices->elements[i];
    if (output == ZDAQ_NO_CHANNEL || output >= output_count) continue;
    // The comparison is strict: at a threshold of 2.5 an input of exactly 2.5 gives the low
    // voltage, and so does a NaN. When two inputs name the same output, the later one's voltage
    // stays.
    output_voltages[output] = input_values[i] > analog_input_threshold_voltages->elements[i]
                                  ? analog_output_high_voltages->elements[i]
                                  : analog_output_low_voltages->elements[i];
    // An output shared by several inputs is counted once. Without a driven array the voltages are
    // still written, but the answer is 0.
    if (driven && !driven[output]) {
      driven[output] = 1;
      ++written;
    }
  }
  return written;
}

void ZDAQ_DAQ_Device_Configuration::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration_Base::KOF_encode_with_coder(coder);
  KOF_String *const *keys = ZDAQ_DAQ_Device_Configuration::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  zdaq_encode_device_fields(*this, coder, keys + 6, 0, zdaq_config_default_interval);
  coder->KOF_encode_object_for_key(analog_input_gains, keys[15]);
  // The 1 here and the 16 on the next line repeat what ZDAQ_set_defaults stores. They must change
  // together, or a value left out as default would come back as something else.
  coder->KOF_encode_bool_for_key_default(is_differential_analog_input, keys[16], 1);
  coder->KOF_encode_unsigned_for_key_default(analog_input_voltage_resolution, keys[17], 16);
  coder->KOF_encode_unsigned_for_key_default(feedback_type, keys[18], 0);
  coder->KOF_encode_object_for_key(analog_output_channel_indices, keys[19]);
  coder->KOF_encode_object_for_key(analog_input_threshold_voltages, keys[20]);
  coder->KOF_encode_object_for_key(analog_output_low_voltages, keys[21]);
  coder->KOF_encode_object_for_key(analog_output_high_voltages, keys[22]);
}

void ZDAQ_DAQ_Device_Configuration::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration_Base::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = ZDAQ_DAQ_Device_Configuration::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  // The count is the one the object already holds, since the identity decode above doesn't touch
  // it; for a new U12 configuration that is the 4 from KOF_init.
  zdaq_decode_device_fields(*this, coder, keys + 6, number_of_analog_inputs);
  uint32_t status = 0;
  zdaq_decode_into(coder, analog_input_gains, keys[15]);
  is_differential_analog_input = coder->KOF_decode_bool_for_key_status(is_differential_analog_input, keys[16], &status);
  analog_input_voltage_resolution =
      coder->KOF_decode_unsigned_for_key_status(analog_input_voltage_resolution, keys[17], &status);
  feedback_type = coder->KOF_decode_unsigned_for_key_status(feedback_type, keys[18], &status);
  zdaq_decode_into(coder, analog_output_channel_indices, keys[19]);
  zdaq_decode_into(coder, analog_input_threshold_voltages, keys[20]);
  zdaq_decode_into(coder, analog_output_low_voltages, keys[21]);
  zdaq_decode_into(coder, analog_output_high_voltages, keys[22]);
}

// ---------------------------------------------------------------------------
// The unit kinds.

namespace {
// One list shared by the U12 and UE9 classes, which add no fields. Their inherited encoder and
// decoder name the device class's table explicitly, so the 23 device keys are still the ones used
// for their values.
KOF_String_List *zdaq_config_placeholder_keys() {
  static KOF_String_List *keys = [] {
    const KOF_C_String names[] = {{"ZDAQ_record_placeholder", 23}};
    return KOF_string_list_from_records(names, 1);
  }();
  return keys;
}
}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_DAQ_U12_Configuration, ZDAQ_DAQ_Device_Configuration, {}, {})

KOF_String_List *ZDAQ_DAQ_U12_Configuration::get_KOF_key_table() { return zdaq_config_placeholder_keys(); }

ZDAQ_DAQ_U12_Configuration *ZDAQ_DAQ_U12_Configuration::KOF_init() {
  ZDAQ_DAQ_Device_Configuration::KOF_init();
  // Set after the parent's KOF_init, which puts both counts to 0.
  number_of_analog_inputs = 4;
  number_of_digital_outputs = 20;
  return this;
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Device_Configuration_T, ZDAQ_DAQ_U12_Configuration, {}, {})

ZQ_DEFINE_CLASS(ZDAQ_DAQ_UE9_Configuration, ZDAQ_DAQ_Device_Configuration, {}, {})

KOF_String_List *ZDAQ_DAQ_UE9_Configuration::get_KOF_key_table() { return zdaq_config_placeholder_keys(); }

ZDAQ_DAQ_UE9_Configuration *ZDAQ_DAQ_UE9_Configuration::KOF_init() {
  ZDAQ_DAQ_Device_Configuration::KOF_init();
  // Sixteen inputs size the per-input arrays, yet threshold feedback still covers just the first
  // four.
  number_of_analog_inputs = 16;
  number_of_digital_outputs = 8;
  return this;
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Device_Configuration_U, ZDAQ_DAQ_UE9_Configuration, {}, {})

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Simulation_Configuration, ZDAQ_DAQ_Device_Configuration, {}, {})

KOF_String_List *ZDAQ_DAQ_Simulation_Configuration::get_KOF_key_table() {
  // Key 23 is the simulation type, and 24 to 36 are the thirteen signal parameters, 37 keys in
  // all.
  static KOF_String_List *keys = [] {
    std::vector<KOF_C_String> names = zdaq_config_device_names();
    names.push_back({"ZDAQ_simulation_type", 20});
    names.insert(names.end(), std::begin(ZDAQ_signal_parameter_key_names), std::end(ZDAQ_signal_parameter_key_names));
    return zdaq_config_build_keys(names);
  }();
  return keys;
}

ZDAQ_DAQ_Simulation_Configuration *ZDAQ_DAQ_Simulation_Configuration::KOF_init() {
  ZDAQ_DAQ_Device_Configuration::KOF_init();
  get_KOF_key_table();
  // The digital output count stays at the parent's 0, so the defaults leave the digital output
  // array empty.
  number_of_analog_inputs = 16;
  return this;
}

void ZDAQ_DAQ_Simulation_Configuration::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Device_Configuration::ZDAQ_set_defaults();
  simulation_type = 0;
  // A fresh struct brings back the header's values, which are not all zero: the sine and channel
  // index amplitudes return to 1.
  signal = ZDAQ_Signal_Parameters{};
}

void ZDAQ_DAQ_Simulation_Configuration::ZDAQ_copy_configuration_from(ZQ_Root *other) {
  ZDAQ_DAQ_Device_Configuration::ZDAQ_copy_configuration_from(other);
  auto *from = dynamic_cast<ZDAQ_DAQ_Simulation_Configuration *>(other);
  if (!from || from == this) return;
  simulation_type = from->simulation_type;
  signal = from->signal;
}

void ZDAQ_DAQ_Simulation_Configuration::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(simulation_type, keys[23], 0);
  ZDAQ_encode_signal_parameters(coder, signal, keys + 24);
}

void ZDAQ_DAQ_Simulation_Configuration::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  simulation_type = coder->KOF_decode_unsigned_for_key_status(simulation_type, keys[23], &status);
  // The signal must already hold its defaults, which KOF_init_and_decode_with_coder sees to by
  // calling ZDAQ_set_defaults first.
  ZDAQ_decode_signal_parameters(coder, signal, keys + 24);
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Audio_Configuration, ZDAQ_DAQ_Device_Configuration, {}, {})

KOF_String_List *ZDAQ_DAQ_Audio_Configuration::get_KOF_key_table() {
  static KOF_String_List *keys = [] {
    std::vector<KOF_C_String> names = zdaq_config_device_names();
    // The text follows the 23 device names, so its key is number 23, the same position the
    // simulation table gives to its type.
    names.push_back({"ZDAQ_audio_text", 15});
    return zdaq_config_build_keys(names);
  }();
  return keys;
}

ZDAQ_DAQ_Audio_Configuration *ZDAQ_DAQ_Audio_Configuration::KOF_init() {
  ZDAQ_DAQ_Device_Configuration::KOF_init();
  get_KOF_key_table();
  number_of_analog_inputs = 8;
  number_of_digital_outputs = 0;
  does_use_hardware_clock = 1;
  // Created here so that the setter, copy and decoder have a string to write into.
  audio_text = (new KOF_String)->KOF_init_with_capacity(256);
  return this;
}

ZDAQ_DAQ_Audio_Configuration::~ZDAQ_DAQ_Audio_Configuration() {
  if (audio_text) audio_text->KOF_release();
}

void ZDAQ_DAQ_Audio_Configuration::set_ZDAQ_audio_text(KOF_String *text) { zdaq_config_copy_text(audio_text, text); }

// Must call the parent first, because the parent turns all inputs on and the hardware clock off,
// and the lines below undo that. The audio text isn't reset.
void ZDAQ_DAQ_Audio_Configuration::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Device_Configuration::ZDAQ_set_defaults();
  zdaq_resize_fill(analog_input_channel_states, number_of_analog_inputs, 0u);
  // Leaves input 0 as the only one of eight that is on. The length test covers a configuration
  // whose input count was set to 0.
  if (analog_input_channel_states->length) analog_input_channel_states->elements[0] = 1;
  does_use_hardware_clock = 1;
  // 11,337 ns between ticks is about 88,207 ticks a second.
  clock_interval = KOF_Time_Value{0, 11337};
}

void ZDAQ_DAQ_Audio_Configuration::ZDAQ_copy_configuration_from(ZQ_Root *other) {
  ZDAQ_DAQ_Device_Configuration::ZDAQ_copy_configuration_from(other);
  auto *from = dynamic_cast<ZDAQ_DAQ_Audio_Configuration *>(other);
  if (!from || from == this) return;
  zdaq_config_copy_text(audio_text, from->audio_text);
}

void ZDAQ_DAQ_Audio_Configuration::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_string_for_key(audio_text, keys[23]);
}

void ZDAQ_DAQ_Audio_Configuration::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  coder->KOF_decode_string_for_key_status(audio_text, keys[23], &status);
}

// Builds the key tables ahead of use when mode is 1 and ignores other modes. Repeated calls are
// harmless, as each table is a function-local static made once. The two subclasses that add
// nothing inherit their parent's table and need no call.
void ZDAQ_device_configurations_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Device_Configuration_Base::get_KOF_key_table();
  ZDAQ_DAQ_Device_Configuration::get_KOF_key_table();
  ZDAQ_DAQ_U12_Configuration::get_KOF_key_table();
  ZDAQ_DAQ_UE9_Configuration::get_KOF_key_table();
  ZDAQ_DAQ_Simulation_Configuration::get_KOF_key_table();
  ZDAQ_DAQ_Audio_Configuration::get_KOF_key_table();
}
