// The acquisition source: device choice, clocked blocks, conversion,
// derivations, standard output and a real acquisition thread started and
// stopped by a data controller.
#include "zdaq_device_test_support.h"

#include "daq/devices/zdaq_acquisition_source.h"
#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_virtual_units.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/threads/kof_thread.h"
#include "toolkit/documents/kot_user_facility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// The shared simulation facility and unit selection of the device tests.
const ZQ_Method_Entry k_zdaq_test_simulation_facility_methods[] = {
    ZQ_METHOD("ZDAQ_service_enumerator", &Zdaq_Test_Simulation_Facility::ZDAQ_service_enumerator),
};
// The table maps the name ZDAQ_service_enumerator to the facility's own method, so code that holds
// only a user facility can ask for the enumerator by that name.
ZQ_DEFINE_CLASS(Zdaq_Test_Simulation_Facility, KOT_User_Facility, k_zdaq_test_simulation_facility_methods, {})

ZQ_Ref<Zdaq_Test_Simulation_Facility> Zdaq_Test_Simulation_Facility::make(ZDAQ_DAQ_Service_Enumerator *enumerator) {
  auto *facility = static_cast<Zdaq_Test_Simulation_Facility *>((new Zdaq_Test_Simulation_Facility)->KOF_init());
  facility->enumerator = enumerator;
  return ZQ_Ref<Zdaq_Test_Simulation_Facility>(facility);
}

// Makes a fresh configuration that carries only the unit name, then asks the archive's unit
// attributes for the configuration that corresponds to it. The result is null when nothing
// corresponds, and then nothing is selected, so callers must check it before use.
ZDAQ_DAQ_Simulation_Configuration *zdaq_test_select_simulation_unit(ZDAQ_DAQ_Preferences_Archive *archive) {
  archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_UNIT);
  ZDAQ_DAQ_Unit_Device_Attributes *unit = archive->get_ZDAQ_unit_device_attributes();
  ZQ_Ref<ZDAQ_DAQ_Device_Configuration_Base> made(ZDAQ_DAQ_Unit_V::ZDAQ_new_configuration());
  ZQ_Ref<KOF_String> name(KOF_new_string("Simulation Unit 1"));
  made->set_ZDAQ_unit_name(name.get());
  // The downcast relies on ZDAQ_DAQ_Unit_V::ZDAQ_new_configuration making a simulation
  // configuration. The one made here serves the lookup and is released by its reference on return,
  // so callers edit the pointer handed back by the attributes.
  auto *simulation = static_cast<ZDAQ_DAQ_Simulation_Configuration *>(
      unit->ZDAQ_configuration_for_configuration(static_cast<ZDAQ_DAQ_Simulation_Configuration *>(made.get())));
  if (simulation) unit->set_ZDAQ_selected_configuration(simulation);
  return simulation;
}

namespace {

// Null text gives an empty string, because the loop condition tests the pointer before the length.
// Each character is narrowed to one byte, which is enough for the plain ASCII messages compared
// here.
std::string zdaq_as_text(KOF_Widestring *text) {
  std::string out;
  for (uint32_t i = 0; text && i < text->length; ++i) out += static_cast<char>(text->characters[i]);
  return out;
}

// Members are destroyed in reverse order, so the source goes before the archive it was built on,
// and the clock goes last. Keep that order when adding members. The source stays empty until a
// test calls make_source.
struct Zdaq_Source_Fixture : ::testing::Test {
  Zdaq_Virtual_Clock clock;
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive{ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive()};
  ZQ_Ref<ZDAQ_DAQ_Acquisition_Source> source;

  // Tests that drive scans by hand on their own thread pass 0 for the lock; those that attach a
  // controller pass 1. Without a store, results are read from the return values and the sample
  // values instead.
  void make_source(uint8_t uses_lock, ZQ_Root *store = nullptr) {
    source = ZQ_Ref<ZDAQ_DAQ_Acquisition_Source>(
        (new ZDAQ_DAQ_Acquisition_Source)->ZDAQ_init_with_data_uses_lock_preferences_archive(store, uses_lock,
                                                                                             archive.get()));
  }
  ZDAQ_DAQ_Channel_Derivation_Preferences *derivation() { return archive->get_ZDAQ_derivation_preferences(); }
  ZDAQ_DAQ_Output_Preferences *output() { return archive->get_ZDAQ_output_preferences(); }
  // Every channel of the derivation record: type, source itself.
  void all_types(uint32_t type) {
    // Gives every channel the same type, reads each from its own index and switches averaging off.
    // Tests then change single elements on top of this baseline, so it must come before those
    // edits.
    for (uint32_t i = 0; i < ZDAQ_CHANNEL_COUNT; ++i) {
      derivation()->get_ZDAQ_derived_types()->elements[i] = type;
      derivation()->get_ZDAQ_channel_indices()->elements[i] = i;
      derivation()->get_ZDAQ_average_types()->elements[i] = 0;
      derivation()->get_ZDAQ_average_lengths()->elements[i] = 0;
    }
    derivation()->ZDAQ_update_derived_values();
  }
  // Stages the archive's records and lets the source take them.
  void apply() {
    // Tests write straight into the records' arrays, so the derived values are brought up to date
    // before the source is told of a change. It may be called again in the middle of a test, after
    // further edits, as the type zero and output tests do.
    derivation()->ZDAQ_update_derived_values();
    source->set_HK_settings_changed(1);
    source->set_HK_run_state(HK_RUN_RUNNING);
    source->HK_prepare_with_controller(nullptr);
    source->ZDAQ_update_parameters();
  }
  // Feeds one reading to every channel and returns whether the scan produced a row. The time is
  // set first because rates and integrals depend on the distance between sample times.
  uint8_t scan_at(double time, double reading) {
    source->set_HK_sample_time(time);
    std::vector<double> readings(ZDAQ_CHANNEL_COUNT, reading);
    return source->ZDAQ_process_values_count(readings.data(), ZDAQ_CHANNEL_COUNT);
  }
  // Selects the first channels for output and clears the rest, so a second call in the same test
  // does not inherit the earlier choice. Format 0 is text and 1 is binary.
  void select_stdout(uint32_t format, uint8_t index, uint8_t time, uint32_t channels) {
    output()->set_ZDAQ_stdout_format(format);
    output()->set_ZDAQ_index_stdout_state(index);
    output()->set_ZDAQ_second_stdout_state(time);
    for (uint32_t i = 0; i < ZDAQ_CHANNEL_COUNT; ++i)
      output()->get_ZDAQ_channel_stdout_states()->elements[i] = i < channels ? 1 : 0;
  }
};

TEST_F(Zdaq_Source_Fixture, DeviceTypeZeroEndsTheThreadAtOnce) {
  archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_NONE);
  make_source(1);
  ZQ_Ref<HK_Data_Controller> controller((new HK_Data_Controller)->HK_init_with_user_facility(nullptr));
  source->set_HK_controller(controller.get());
  source->set_HK_run_state(HK_RUN_RUNNING);
  source->HK_prepare_with_controller(controller.get());
  EXPECT_EQ(source->get_ZDAQ_device(), nullptr);
  // The thread's body is called directly on the test's thread, so it has finished by the next line
  // and the whole message text can be compared exactly.
  source->MXT_perform_data_acquisition(nullptr);
  EXPECT_EQ(source->get_HK_run_state(), HK_RUN_STOPPED);
  EXPECT_EQ(zdaq_as_text(controller->get_HK_message()),
            "Starting data acquisition.\nData source is not needed for no device type.\n");
  EXPECT_EQ(controller->get_HK_message_kind(), HK_MESSAGE_ORDINARY);
  // The controller is a local and is released before the fixture's source, so the source must let
  // go of it here.
  source->set_HK_controller(nullptr);
}

TEST_F(Zdaq_Source_Fixture, ClockedBlocksGiveWholeScansAtTheirTimes) {
  archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR);
  output()->set_ZDAQ_does_output_to_stdout(1);
  select_stdout(0, 0, 1, 3);
  make_source(0);
  apply();
  ZDAQ_DAQ_Device *device = source->get_ZDAQ_device();
  ASSERT_NE(device, nullptr);
  // The active attributes are edited after apply has prepared the device. From then on three
  // values make one scan and successive scans lie half a second apart.
  ZDAQ_DAQ_Generic_Device_Attributes *working = device->get_ZDAQ_active_attributes();
  ASSERT_NE(working, nullptr);
  working->set_ZDAQ_does_use_hardware_clock(1);
  working->set_ZDAQ_number_of_active_analog_inputs(3);
  working->set_ZDAQ_clock_interval({0, 500000000});
  KOF_Double_Array *block = device->get_ZDAQ_scan_buffer();

  struct Case {
    std::vector<double> values;
    std::string printed;
    uint32_t scans;
  };
  // Seven values hold two whole scans of three; the seventh makes no scan. Starting at 100, the
  // time advances before each line is printed, giving 100.5 and 101. Two values, or none, are less
  // than a scan, so nothing is printed and neither time nor number moves.
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, "100.5\t1\t2\t3\n101\t4\t5\t6\n", 2},
      {{1, 2}, "", 0},
      {{}, "", 0},
  };
  for (const Case &c : cases) {
    block->KOF_resize_to_length(static_cast<uint32_t>(c.values.size()));
    for (size_t i = 0; i < c.values.size(); ++i) block->elements[i] = c.values[i];
    // Each case starts again from the same time and number, otherwise the expected 100 + 0.5 *
    // scans would include the cases before it.
    source->set_HK_sample_time(100.0);
    source->set_HK_sample_number(0);
    testing::internal::CaptureStdout();
    source->ZDAQ_handle_acquired_data();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.values.size();
    EXPECT_EQ(source->get_HK_sample_number(), c.scans);
    EXPECT_EQ(source->get_HK_sample_time(), 100.0 + 0.5 * c.scans);
  }
}

TEST_F(Zdaq_Source_Fixture, TypeZeroChannelsProduceNoRowsTypeOneEveryScan) {
  make_source(0);
  all_types(ZDAQ_DERIVED_NONE);
  apply();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(scan_at(k, 5), 0) << k;
  // One channel with a type is enough to make a row on every scan, even though all the others stay
  // at type zero.
  derivation()->get_ZDAQ_derived_types()->elements[3] = ZDAQ_DERIVED_COPY;
  apply();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(scan_at(k, 5), 1) << k;
}

TEST_F(Zdaq_Source_Fixture, ConversionByScaleOffsetAndDataMap) {
  make_source(0);
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping = archive->get_ZDAQ_mapping_preferences();
  mapping->get_ZDAQ_data_scales()->elements[0] = 2;
  mapping->get_ZDAQ_data_offsets()->elements[0] = 1;
  // Channel 1 gets a map of a single point, which yields that point's 7 for whatever reading comes
  // in. Channel 2 gets a rising and falling line to test interpolation on both slopes.
  auto *one_point = static_cast<KOG_Point_Array *>(mapping->get_ZDAQ_data_maps()->elements[1]);
  KOG_Point only = {3, 7};
  one_point->KOG_set_points_count(&only, 1);
  auto *line = static_cast<KOG_Point_Array *>(mapping->get_ZDAQ_data_maps()->elements[2]);
  KOG_Point run[] = {{0, 0}, {10, 100}, {20, 0}};
  line->KOG_set_points_count(run, 3);
  all_types(ZDAQ_DERIVED_COPY);
  apply();
  struct Case {
    double reading, channel0, channel1, channel2;
  };
  // Channel 0 is 2 * reading + 1, so 5 gives 11 and -4 gives -7. On channel 2, 5 lies halfway up
  // to 100 and 15 halfway down, both 50. Readings of -4 and 30 lie outside the points and take the
  // end value 0, where extending the line would give -40 and -100.
  for (const Case &c : {Case{5, 11, 7, 50}, Case{-4, -7, 7, 0}, Case{15, 31, 7, 50}, Case{30, 61, 7, 0}}) {
    EXPECT_EQ(scan_at(0, c.reading), 1);
    EXPECT_DOUBLE_EQ(source->get_HK_sample_values()[0], c.channel0) << c.reading;
    EXPECT_DOUBLE_EQ(source->get_HK_sample_values()[1], c.channel1) << c.reading;
    EXPECT_DOUBLE_EQ(source->get_HK_sample_values()[2], c.channel2) << c.reading;
  }
}

TEST_F(Zdaq_Source_Fixture, RisingTriggerArmsAtLowAndFiresAtHigh) {
  make_source(0);
  all_types(ZDAQ_DERIVED_NONE);
  derivation()->get_ZDAQ_derived_types()->elements[0] = ZDAQ_DERIVED_RISING_EVENT;
  // The readings below are chosen around these default thresholds, so a changed default is
  // reported here rather than only as a puzzling trigger result.
  EXPECT_EQ(derivation()->get_ZDAQ_low_trigger_values()->elements[0], 2.0);
  EXPECT_EQ(derivation()->get_ZDAQ_high_trigger_values()->elements[0], 8.0);
  apply();
  // The first 9 does not fire because no low reading has armed the trigger yet. The 0 arms it and
  // the next 9 fires; the 9 after that finds it unarmed. The 1 is also below 2, so it arms again
  // and the last 9 fires.
  const double values[] = {9, 0, 9, 9, 1, 9};
  const uint8_t fires[] = {0, 0, 1, 0, 0, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(scan_at(k, values[k]), fires[k]) << k;
    if (fires[k]) {
      EXPECT_EQ(source->get_HK_sample_values()[0], 1.0);
    }
  }
}

TEST_F(Zdaq_Source_Fixture, RateDividesTheConstantByTheEventIntervalAndNeverByZero) {
  make_source(0);
  all_types(ZDAQ_DERIVED_NONE);
  derivation()->get_ZDAQ_derived_types()->elements[0] = ZDAQ_DERIVED_RATE;
  // Events are found as in the rising trigger test: 0 arms and 9 fires. With the constant 60,
  // events at 10 and 12 are two seconds apart and give 60 / 2 = 30.
  derivation()->get_ZDAQ_constants_1()->elements[0] = 60;
  apply();
  EXPECT_EQ(scan_at(9, 0), 0);   // arms
  EXPECT_EQ(scan_at(10, 9), 0);  // first event: nothing counted
  EXPECT_EQ(scan_at(11, 0), 0);
  EXPECT_EQ(scan_at(12, 9), 1);
  EXPECT_DOUBLE_EQ(source->get_HK_sample_values()[0], 30.0);
  // A second event at the same time: no rate, no row, no division.
  EXPECT_EQ(scan_at(12, 0), 0);
  EXPECT_EQ(scan_at(12, 9), 0);
  // Arms the trigger once more. The next event at 14 is measured from the one at 12, so the rate
  // is 30 again and the event without an interval has left nothing behind that spoils it.
  EXPECT_EQ(scan_at(13, 0), 0);
  EXPECT_EQ(scan_at(14, 9), 1);
  EXPECT_DOUBLE_EQ(source->get_HK_sample_values()[0], 30.0);
}

TEST_F(Zdaq_Source_Fixture, BlockMeanOutputsEveryFourthCountedUpdateAndHolds) {
  make_source(0);
  all_types(ZDAQ_DERIVED_NONE);
  derivation()->get_ZDAQ_derived_types()->elements[0] = 2;  // the value itself, counted
  derivation()->get_ZDAQ_average_types()->elements[0] = 1001;
  derivation()->get_ZDAQ_average_lengths()->elements[0] = 4;
  apply();
  std::vector<double> outputs;
  // Time and reading are both k, so each mean shows which samples it covers. The first is (0 + 1 +
  // 2 + 3) / 4 = 1.5 and the second (4 + 5 + 6 + 7) / 4 = 5.5: the sample that completes a count
  // of four enters the following block's mean.
  for (int k = 1; k <= 12; ++k) {
    const uint8_t row = scan_at(k, k);
    EXPECT_EQ(row, k % 4 == 0 ? 1 : 0) << k;
    if (row) outputs.push_back(source->get_HK_sample_values()[0]);
  }
  // The window starts zero-filled; slot 0 takes the sample at each boundary.
  EXPECT_EQ(outputs, (std::vector<double>{1.5, 5.5, 9.5}));
}

TEST_F(Zdaq_Source_Fixture, CountersAndIntegralsAdvanceOncePerScan) {
  make_source(0);
  all_types(ZDAQ_DERIVED_NONE);
  derivation()->get_ZDAQ_derived_types()->elements[0] = ZDAQ_DERIVED_INTEGRAL;
  derivation()->get_ZDAQ_derived_types()->elements[1] = ZDAQ_DERIVED_RISING_COUNTER;
  apply();
  // The first scan has no predecessor and adds no area. Each later step averages 0 and 10 over one
  // second, so three steps of 5 make 15. The counter is armed by the zeros and counts the two
  // tens, giving 2.
  scan_at(0, 0);
  scan_at(1, 10);
  scan_at(2, 0);
  EXPECT_EQ(scan_at(3, 10), 1);
  // Trapezoids of 1 s over 0, 10, 0, 10 from the second scan on.
  EXPECT_DOUBLE_EQ(source->get_HK_sample_values()[0], 15.0);
  EXPECT_DOUBLE_EQ(source->get_HK_sample_values()[1], 2.0);
}

TEST_F(Zdaq_Source_Fixture, StandardOutputTextAndBinary) {
  make_source(0);
  all_types(ZDAQ_DERIVED_COPY);
  select_stdout(0, 0, 1, 0);
  apply();
  char buffer[ZDAQ_PRINT_BUFFER_LENGTH];
  scan_at(12.25, 3);
  size_t length = source->ZDAQ_format_scan(buffer);
  // With no channel selected, the time still gets its line. The string is built from the returned
  // length, so the check does not depend on a terminator in the buffer.
  EXPECT_EQ(std::string(buffer, length), "12.25\n");

  select_stdout(1, 1, 1, 2);
  apply();
  scan_at(12.5, 3);
  source->set_HK_sample_number(7);
  length = source->ZDAQ_format_scan(buffer);
  // The record is packed without padding: 4 bytes of index, 8 of time and 8 for each of two
  // channels, 28 in all. The length is asserted because the copies below read up to that offset,
  // and memcpy is used since the doubles are not aligned.
  ASSERT_EQ(length, 28u);
  uint32_t index = 0;
  double time = 0, first = 0, second = 0;
  std::memcpy(&index, buffer, 4);
  std::memcpy(&time, buffer + 4, 8);
  std::memcpy(&first, buffer + 12, 8);
  std::memcpy(&second, buffer + 20, 8);
  EXPECT_EQ(index, 7u);
  EXPECT_EQ(time, 12.5);
  EXPECT_EQ(first, 3.0);
  EXPECT_EQ(second, 3.0);
  // Two scans back to back: nothing between them.
  testing::internal::CaptureStdout();
  source->ZDAQ_print_scan();
  source->ZDAQ_print_scan();
  EXPECT_EQ(testing::internal::GetCapturedStdout().size(), 56u);

  // With index, time and channels all off, the length is 0, so not even a line end is written.
  select_stdout(0, 0, 0, 0);
  apply();
  EXPECT_EQ(source->ZDAQ_format_scan(buffer), 0u);
}

TEST_F(Zdaq_Source_Fixture, ArbitraryReadingsNeverFault) {
  make_source(0);
  all_types(ZDAQ_DERIVED_NONE);
  // Both lists have sixteen entries and are indexed by channel, so ZDAQ_CHANNEL_COUNT must not
  // exceed that. Each channel gets another pairing of type and average, with average lengths from
  // 1 to 5.
  const uint32_t types[] = {3, 51, 52, 53, 54, 10001, 10002, 10003, 10011, 10012, 10013, 10021, 10022, 10023, 10031, 2};
  const uint32_t averages[] = {1, 2, 3, 4, 5, 102, 103, 104, 105, 1001, 1002, 1005, 1105, 7, 1000, 0};
  for (uint32_t i = 0; i < ZDAQ_CHANNEL_COUNT; ++i) {
    derivation()->get_ZDAQ_derived_types()->elements[i] = types[i];
    derivation()->get_ZDAQ_channel_indices()->elements[i] = (i * 7 + 3) % ZDAQ_CHANNEL_COUNT;
    derivation()->get_ZDAQ_average_types()->elements[i] = averages[i];
    derivation()->get_ZDAQ_average_lengths()->elements[i] = 1 + i % 5;
  }
  derivation()->get_ZDAQ_channel_indices()->elements[0] = 99;  // outside the channels
  apply();
  const double inf = std::numeric_limits<double>::infinity();
  const double specials[] = {0, 9, std::nan(""), inf, -inf, 1e308, -1e308, 0};
  // The times jump back and repeat on purpose: scan 0 is at 5 and scan 1 at 1, while scans 5 and 6
  // are both at 5, an interval of zero. No results are compared; the test passes by reaching its
  // end.
  for (int k = 0; k < 64; ++k) scan_at(k % 3 == 0 ? 5.0 : k, specials[k % 8]);
  SUCCEED();
}

TEST_F(Zdaq_Source_Fixture, ThreadRunsTheGeneratorIntoTheStoreAndStopsOnRequest) {
  archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR);
  ZQ_Ref<HK_Backstore_Row_Store> store((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(16));
  make_source(1, store.get());
  ASSERT_EQ(store->get_HK_channel_count(), 16u);
  ZQ_Ref<HK_Data_Controller> controller((new HK_Data_Controller)->HK_init_with_user_facility(nullptr));
  controller->set_HK_data_repository(store.get());
  controller->set_HK_data_source(source.get());
  source->set_HK_controller(controller.get());
  controller->set_HK_acquisition_interval({0, 2000000});
  controller->HK_start_acquisition();
  // The wait is bounded, so a thread that never produces samples ends in a failed check instead of
  // a hanging test.
  for (int wait = 0; wait < 2000 && source->get_HK_sample_number() < 20; ++wait) KOF_sleep_for_time(0, 1000000);
  EXPECT_GE(source->get_HK_sample_number(), 20u);
  controller->HK_stop_acquisition();
  EXPECT_EQ(source->get_HK_run_state(), HK_RUN_STOPPED);
  EXPECT_EQ(source->get_ZDAQ_device(), nullptr);
  // The start line is checked where no thread runs (above); with the
  // thread running, it was seen missing here once under the sanitizers.
  const std::string said = zdaq_as_text(controller->get_HK_message());
  EXPECT_NE(said.find("Data source thread terminated by normal UI interrupt.\n"), std::string::npos);
  // The thread has returned before the store and source go.
  for (int wait = 0; wait < 2000 && source->get_HK_running_threads() != 0; ++wait) KOF_sleep_for_time(0, 1000000);
  EXPECT_EQ(source->get_HK_running_threads(), 0u);
  // Rows may still be waiting to be stored, so they are flushed before the count is read.
  store->HK_flush_under_lock();
  EXPECT_GT(store->stored_count(), 0u);
}

TEST_F(Zdaq_Source_Fixture, TheSimulationUnitsThreadPrintsEveryRecordedRowOnStandardOutput) {
  // The enumerator is held by the test and handed to the facility, which goes to the controller.
  // This is how the unit device gets to the simulated service.
  ZQ_Ref<ZDAQ_DAQ_Service_Enumerator> enumerator((new ZDAQ_DAQ_Service_Enumerator)->KOF_init());
  enumerator->ZDAQ_register_services_hardware_url_simulation(0, 1);
  ZQ_Ref<Zdaq_Test_Simulation_Facility> facility(Zdaq_Test_Simulation_Facility::make(enumerator.get()));
  // A unit device on "Simulation Unit 1": channel i reads i (the channel
  // index amplitude 1, nothing else).
  ZDAQ_DAQ_Simulation_Configuration *simulation = zdaq_test_select_simulation_unit(archive.get());
  ASSERT_NE(simulation, nullptr);
  simulation->set_ZDAQ_sine_amplitude(0);
  simulation->set_ZDAQ_channel_index_amplitude(1);
  archive->get_ZDAQ_unit_device_attributes()->ZDAQ_update_derived_values();
  // Every row into the store and onto standard output as text: the time,
  // then channels 1 and 2.
  output()->set_ZDAQ_does_output_to_stdout(1);
  select_stdout(0, 0, 1, 2);

  ZQ_Ref<HK_Backstore_Row_Store> store((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(16));
  make_source(1, store.get());
  ZQ_Ref<HK_Data_Controller> controller((new HK_Data_Controller)->HK_init_with_user_facility(facility.get()));
  controller->set_HK_data_repository(store.get());
  controller->set_HK_data_source(source.get());
  source->set_HK_controller(controller.get());
  controller->set_HK_acquisition_interval({0, 2000000});
  // Capturing begins before the thread starts, so its first line is included. It ends only after
  // the running thread count has dropped to zero, or late lines would be missing from the
  // comparison with the store.
  testing::internal::CaptureStdout();
  controller->HK_start_acquisition();
  for (int wait = 0; wait < 4000 && source->get_HK_sample_number() < 20; ++wait) {
    // The virtual clock moves only when the test moves it, so each turn of the wait advances it by
    // a hundredth of a second. Several rows may fall on the same time, which is why the check
    // below accepts equal times.
    Zdaq_Virtual_Clock::now += 0.01;
    KOF_sleep_for_time(0, 1000000);
  }
  controller->HK_stop_acquisition();
  for (int wait = 0; wait < 2000 && source->get_HK_running_threads() != 0; ++wait) KOF_sleep_for_time(0, 1000000);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(source->get_HK_running_threads(), 0u);
  EXPECT_EQ(source->get_HK_run_state(), HK_RUN_STOPPED);
  EXPECT_EQ(source->get_ZDAQ_device(), nullptr);
  const std::string said = zdaq_as_text(controller->get_HK_message());
  EXPECT_EQ(said.find("Error"), std::string::npos) << said;

  // One line per recorded row: a time that never goes back, then 0 and 1.
  store->HK_flush_under_lock();
  std::istringstream lines(printed);
  std::string line;
  uint32_t count = 0;
  double last_time = -1;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string time, first, second, extra;
    // A line must have exactly three fields. Missing ones stop the test, since std::stod throws on
    // text that is no number; a fourth field is only reported.
    ASSERT_TRUE(std::getline(fields, time, '\t') && std::getline(fields, first, '\t') && std::getline(fields, second, '\t'))
        << line;
    EXPECT_FALSE(std::getline(fields, extra, '\t')) << line;
    EXPECT_GE(std::stod(time), last_time) << line;
    last_time = std::stod(time);
    EXPECT_EQ(first, "0") << line;
    EXPECT_EQ(second, "1") << line;
    ++count;
  }
  EXPECT_GE(count, 20u) << said;
  // Equal counts show that no row was stored without being printed, or printed without being
  // stored.
  EXPECT_EQ(count, store->stored_count());
  source->set_HK_controller(nullptr);
}

}  // namespace
