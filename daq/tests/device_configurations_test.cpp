// Device configurations: each unit kind's initial values, defaults that
// keep the identity, the threshold feedback, copies and archives.
#include "zdaq_records_test_support.h"

#include "daq/devices/zdaq_unit.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Checks configurations by changing them and reading them back after a reset, a copy, or an encode
// and decode, and checks the signal formula by itself. The helper makes a configuration from its
// class record and holds it in a counted reference, so a failed assertion that leaves the test
// early still releases it. Values are changed through setters or straight in the arrays that the
// configuration hands out. Each test makes its own objects, so the tests can run in any order.
template <class T>
ZQ_Ref<T> zdaq_new_configuration() {
  return ZQ_Ref<T>(static_cast<T *>(ZDAQ_new_configuration_of_class(T::KOF_class_record())));
}

}  // namespace

TEST(Device_Configurations, UnitKindsStartWithTheirInputsAndOutputs) {
  auto u12 = zdaq_new_configuration<ZDAQ_DAQ_U12_Configuration>();
  // The length is asserted, not just expected, because the loop below indexes the array and must
  // not run on a shorter one.
  ASSERT_EQ(u12->get_ZDAQ_analog_input_channel_states()->length, 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(u12->get_ZDAQ_analog_input_channel_states()->elements[i], 1u);
    EXPECT_EQ(u12->get_ZDAQ_analog_input_gains()->elements[i], 0u);
    // An index of 0xFFFFFFFF leaves the input without an output to drive. The threshold test below
    // relies on this: it sets only the index of input 2 and still expects a count of one.
    EXPECT_EQ(u12->get_ZDAQ_analog_output_channel_indices()->elements[i], 0xFFFFFFFFu);
  }
  EXPECT_EQ(u12->get_ZDAQ_number_of_active_analog_inputs(), 4u);
  ASSERT_EQ(u12->get_ZDAQ_digital_output_values()->length, 20u);
  for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(u12->get_ZDAQ_digital_output_values()->elements[i], 0u);
  EXPECT_TRUE(u12->get_ZDAQ_is_differential_analog_input());
  EXPECT_EQ(u12->get_ZDAQ_analog_input_voltage_resolution(), 16u);
  EXPECT_EQ(u12->get_ZDAQ_feedback_type(), 0u);

  auto audio = zdaq_new_configuration<ZDAQ_DAQ_Audio_Configuration>();
  ASSERT_EQ(audio->get_ZDAQ_analog_input_channel_states()->length, 8u);
  EXPECT_EQ(audio->get_ZDAQ_analog_input_channel_states()->elements[0], 1u);
  // Audio starts with channel 0 alone switched on, so its active count is 1 although it has 8
  // channel states.
  for (uint32_t i = 1; i < 8; ++i) EXPECT_EQ(audio->get_ZDAQ_analog_input_channel_states()->elements[i], 0u);
  EXPECT_EQ(audio->get_ZDAQ_number_of_active_analog_inputs(), 1u);
  EXPECT_TRUE(audio->get_ZDAQ_does_use_hardware_clock());
  EXPECT_EQ(audio->get_ZDAQ_clock_interval().second, 0u);
  EXPECT_EQ(audio->get_ZDAQ_clock_interval().nanosecond, 11337u);

  auto ue9 = zdaq_new_configuration<ZDAQ_DAQ_UE9_Configuration>();
  EXPECT_EQ(ue9->get_ZDAQ_number_of_analog_inputs(), 16u);
  EXPECT_EQ(ue9->get_ZDAQ_digital_output_values()->length, 8u);
  EXPECT_EQ(zdaq_new_configuration<ZDAQ_DAQ_Simulation_Configuration>()->get_ZDAQ_number_of_analog_inputs(), 16u);
}

TEST(Device_Configurations, DefaultsKeepTheIdentity) {
  auto config = zdaq_new_configuration<ZDAQ_DAQ_U12_Configuration>();
  ZQ_Ref<KOF_String> name(KOF_new_string("A1-77"));
  ZQ_Ref<KOF_String> product(KOF_new_string("U12"));
  config->set_ZDAQ_serial_number(77);
  config->set_ZDAQ_unit_name(name.get());
  config->set_ZDAQ_unit_index(2);
  config->set_ZDAQ_product_name(product.get());
  config->set_ZDAQ_vendor_id(3141);
  config->set_ZDAQ_product_id(1);
  // The segment length and channel state 1 are moved off their initial values so that the reset
  // has something to undo: 5 must go back to 100 and 0 to 1, while the identity set above must
  // survive.
  config->set_ZDAQ_segment_length(5);
  config->get_ZDAQ_analog_input_channel_states()->elements[1] = 0;
  config->ZDAQ_set_defaults();
  EXPECT_EQ(config->get_ZDAQ_serial_number(), 77u);
  EXPECT_EQ(KOF_view(config->get_ZDAQ_unit_name()), "A1-77");
  EXPECT_EQ(config->get_ZDAQ_unit_index(), 2u);
  EXPECT_EQ(KOF_view(config->get_ZDAQ_product_name()), "U12");
  EXPECT_EQ(config->get_ZDAQ_vendor_id(), 3141u);
  EXPECT_EQ(config->get_ZDAQ_product_id(), 1u);
  EXPECT_EQ(config->get_ZDAQ_segment_length(), 100u);
  EXPECT_EQ(config->get_ZDAQ_analog_input_channel_states()->elements[1], 1u);
}

TEST(Device_Configurations, ThresholdFeedbackDrivesTheOutputHighOrLow) {
  auto config = zdaq_new_configuration<ZDAQ_DAQ_U12_Configuration>();
  config->set_ZDAQ_feedback_type(1);
  // A rule is spread over parallel arrays at the input's own index. Here input 2 drives output 0,
  // and the same index holds its threshold, low value and high value.
  config->get_ZDAQ_analog_output_channel_indices()->elements[2] = 0;
  config->get_ZDAQ_analog_input_threshold_voltages()->elements[2] = 1.5;
  config->get_ZDAQ_analog_output_low_voltages()->elements[2] = 0.0;
  config->get_ZDAQ_analog_output_high_voltages()->elements[2] = 5.0;
  struct Case {
    double input, output;
  };
  // The comparison is strict: 2.0 is above 1.5 and gives 5.0, while 1.5 itself gives the low
  // value, as does -3.0.
  for (Case c : {Case{2.0, 5.0}, Case{1.5, 0.0}, Case{-3.0, 0.0}}) {
    double inputs[4] = {9, 9, c.input, 9};
    // The -1 marks show which outputs were written. Output 1 has no rule, so it must keep its mark
    // and its driven flag must stay 0.
    double outputs[2] = {-1, -1};
    uint8_t driven[2] = {0, 0};
    EXPECT_EQ(config->ZDAQ_threshold_outputs_count_into_driven_limit(inputs, 4, outputs, driven, 2), 1u);
    EXPECT_EQ(outputs[0], c.output) << c.input;
    EXPECT_TRUE(driven[0]);
    EXPECT_FALSE(driven[1]);
    EXPECT_EQ(outputs[1], -1);
  }
  // Arrays shorter than the inputs (a short archive) are read only as far
  // as they go.
  config->get_ZDAQ_analog_output_channel_indices()->KOF_resize_to_length(2);
  // The rule at index 2 went with the resize and the two indices left name no output, so the count
  // is 0 and output 0 keeps its mark.
  double inputs[4] = {9, 9, 9, 9};
  double outputs[2] = {-1, -1};
  uint8_t driven[2] = {0, 0};
  EXPECT_EQ(config->ZDAQ_threshold_outputs_count_into_driven_limit(inputs, 4, outputs, driven, 2), 0u);
  EXPECT_EQ(outputs[0], -1);
}

TEST(Device_Configurations, CopiesAndArchivesCarryEveryValue) {
  auto simulation = zdaq_new_configuration<ZDAQ_DAQ_Simulation_Configuration>();
  simulation->set_ZDAQ_simulation_type(3);
  simulation->set_ZDAQ_harmonic_amplitude(2.5);
  simulation->set_ZDAQ_user_amplitude(-1);
  simulation->set_ZDAQ_clock_interval(KOF_Time_Value{2, 5});
  // Clearing one of the 16 channel states makes the expected active count 15, in the copy and
  // again after decoding. The derived values are updated before either is taken.
  simulation->get_ZDAQ_analog_input_channel_states()->elements[15] = 0;
  simulation->ZDAQ_update_derived_values();
  auto copy = zdaq_new_configuration<ZDAQ_DAQ_Simulation_Configuration>();
  copy->ZDAQ_copy_configuration_from(simulation.get());
  EXPECT_EQ(copy->get_ZDAQ_simulation_type(), 3u);
  EXPECT_EQ(copy->get_ZDAQ_harmonic_amplitude(), 2.5);
  EXPECT_EQ(copy->get_ZDAQ_user_amplitude(), -1);
  EXPECT_EQ(copy->get_ZDAQ_number_of_active_analog_inputs(), 15u);
  // A unit gives its identity (its id as the name) and nothing else.
  ZQ_Ref<ZDAQ_DAQ_Unit> unit((new ZDAQ_DAQ_Unit)->KOF_init());
  ZQ_Ref<KOF_String> unit_id(KOF_new_string("Simulation Unit 2"));
  ZQ_Ref<KOF_String> product(KOF_new_string("Simulation"));
  unit->set_ZDAQ_unit_id(unit_id.get());
  unit->set_ZDAQ_product_name(product.get());
  unit->serial_number = 0x0A000007u;
  unit->unit_index = 1;
  unit->vendor_id = 2523;
  unit->product_id = 9;
  // Copying from a unit goes on top of the earlier copy, so simulation type 3 must still be there
  // once the name, product and numbers have been replaced.
  copy->ZDAQ_copy_configuration_from(unit.get());
  EXPECT_EQ(KOF_view(copy->get_ZDAQ_unit_name()), "Simulation Unit 2");
  EXPECT_EQ(KOF_view(copy->get_ZDAQ_product_name()), "Simulation");
  EXPECT_EQ(copy->get_ZDAQ_serial_number(), 0x0A000007u);
  EXPECT_EQ(copy->get_ZDAQ_unit_index(), 1u);
  EXPECT_EQ(copy->get_ZDAQ_vendor_id(), 2523u);
  EXPECT_EQ(copy->get_ZDAQ_product_id(), 9u);
  EXPECT_EQ(copy->get_ZDAQ_simulation_type(), 3u);

  const std::string text = zdaq_test_encode(simulation.get());
  auto read = zdaq_test_decode<ZDAQ_DAQ_Simulation_Configuration>(text);
  // Decoding can give a null reference, so this stops the test before the reads below and shows
  // the text that failed.
  ASSERT_TRUE(read) << text;
  EXPECT_EQ(read->get_ZDAQ_simulation_type(), 3u);
  EXPECT_EQ(read->get_ZDAQ_harmonic_amplitude(), 2.5);
  EXPECT_EQ(read->get_ZDAQ_clock_interval().second, 2u);
  EXPECT_EQ(read->get_ZDAQ_clock_interval().nanosecond, 5u);
  EXPECT_EQ(read->get_ZDAQ_number_of_active_analog_inputs(), 15u);

  // A UE9 configuration writes the identity and device keys only.
  auto ue9 = zdaq_new_configuration<ZDAQ_DAQ_UE9_Configuration>();
  const std::string ue9_text = zdaq_test_encode(ue9.get());
  EXPECT_EQ(ue9_text.find("ZDAQ_record_placeholder"), std::string::npos) << ue9_text;
  EXPECT_EQ(ue9_text.find("ZDAQ_simulation_type"), std::string::npos) << ue9_text;
  EXPECT_NE(ue9_text.find("ZDAQ_number_of_analog_inputs"), std::string::npos) << ue9_text;
}

TEST(Signal_Value, SimulationAndGeneratorScales) {
  ZDAQ_Signal_Parameters defaults;
  for (double t : {0.0, 0.125, 0.3}) {
    for (uint32_t i : {0u, 3u}) {
      // The two scales multiply the sine and the channel index: for t = 0.125 and channel 3, 10 *
      // 0.7071 + 20 * 3 is about 67.07. With both scales at 1 the same parameters give about 3.71.
      EXPECT_NEAR(ZDAQ_signal_value(defaults, i, t, 10, 20, 0), 10 * std::sin(2 * std::numbers::pi * t) + 20.0 * i,
                  1e-12);
      EXPECT_NEAR(ZDAQ_signal_value(defaults, i, t, 1, 1, 0), std::sin(2 * std::numbers::pi * t) + i, 1e-12);
    }
  }
  ZDAQ_Signal_Parameters step;
  step.sine_amplitude = 0;
  step.channel_index_amplitude = 0;
  step.step_amplitude = 1;
  step.step_period = 2;
  // The step is low in the first period and high in the second. With a period of 2, t = 1 falls in
  // the first and gives 0, and t = 3 falls in the second and gives 1.
  EXPECT_EQ(ZDAQ_signal_value(step, 0, 1.0, 1, 1, 0), 0.0);
  EXPECT_EQ(ZDAQ_signal_value(step, 0, 3.0, 1, 1, 0), 1.0);
}
