// The device model: services and the enumerator, the unit base, the
// simulation and URL units' arithmetic, and the device objects driven in
// the order the acquisition source drives them.
#include "zdaq_device_test_support.h"
#include "zdaq_records_test_support.h"

#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaq_listener_device.h"
#include "daq/devices/zdaq_server_update_service.h"
#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"
#include "daq/devices/zdaq_virtual_units.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives services, units and devices without real hardware, mostly on a virtual clock or with
// fixed data. A record makes its device, zdaq_dm_start takes the device through the source's call
// order, and the enumerator finds the unit that the record's selected configuration names; each
// ZDAQ_acquire then fills the device's voltages. Results are read from the voltages, states and
// error codes, and from the text collected by the test source. The virtual clock's time and the
// console's printing flag are shared by the whole process, so tests set them through guard objects
// or assign the time before use.
std::string zdaq_dm_text(KOF_C_String text) { return std::string(text.char_c_array, text.length); }

// A plain service holding simulation units with the given ids (+1).
ZDAQ_DAQ_Service *zdaq_dm_service_with_ids(std::initializer_list<const char *> ids) {
  // The raw pointer goes back to the caller. The tests hand it to an enumerator and go on using it
  // without releasing it, so they must not use it after the enumerator is gone.
  auto *service = (new ZDAQ_DAQ_Service)->KOF_init();
  uint32_t index = 0;
  for (const char *id : ids) {
    // Indices follow the order of the list, so a test can fetch the unit of the second id with
    // ZDAQ_unit_at_index(1).
    ZDAQ_DAQ_Unit *unit = ZDAQ_service_add_unit_of_class(service, ZDAQ_DAQ_Unit_V::KOF_class_record(), index++);
    ZDAQ_set_unit_identity(unit, id, "Test");
  }
  return service;
}

// Holds the new enumerator in a counted reference. The services added to it, and their units, are
// reached through raw pointers in the tests, so this reference has to outlive those uses.
ZQ_Ref<ZDAQ_DAQ_Service_Enumerator> zdaq_dm_enumerator() {
  return ZQ_Ref<ZDAQ_DAQ_Service_Enumerator>((new ZDAQ_DAQ_Service_Enumerator)->KOF_init());
}

// Makes the record's device and checks that it is a D. A device of another type gives a null
// reference, which callers can assert on.
template <class D>
ZQ_Ref<D> zdaq_dm_device(ZDAQ_DAQ_Device_Attribute_Preferences *record, ZQ_Root *source) {
  ZQ_Root *made = record->ZDAQ_device_for_source(source);
  auto *device = dynamic_cast<D *>(made);
  // A failed cast leaves nothing holding the new device, so its reference is given up here. After
  // a successful cast the returned reference takes it over instead.
  if (!device && made) made->KOF_release();
  return ZQ_Ref<D>(device);
}

// The order the source drives a device in, up to the first pass.
void zdaq_dm_start(ZDAQ_DAQ_Device *device, ZDAQ_DAQ_Service_Enumerator *enumerator) {
  // The enumerator has to be in place before the prepare call, which otherwise reports that there
  // is no hook to it. The unit is also looked up through it during the start.
  if (enumerator) device->set_ZDAQ_service_enumerator(enumerator);
  device->HK_prepare_with_controller(nullptr);
  // Local parameters are brought up to date from the record before they are applied, and applied
  // before the device is initialized, so that it starts with the record's current values.
  device->ZDAQ_update_local_parameters();
  device->ZDAQ_apply_parameters();
  device->ZDAQ_initialize();
  device->ZDAQ_print_attributes();
}

// Makes a record without an owner, filled with its defaults. A test that changes the record or its
// configuration afterwards calls ZDAQ_update_derived_values again before making the device.
template <class T>
ZQ_Ref<T> zdaq_dm_record() {
  ZQ_Ref<T> record(static_cast<T *>((new T)->ZDAQ_init_with_owner(nullptr)));
  record->ZDAQ_set_defaults();
  // Derived values come from the plain ones, so they are computed after the defaults are set.
  record->ZDAQ_update_derived_values();
  return record;
}

// A unit device record selecting a simulation configuration for the unit id.
ZQ_Ref<ZDAQ_DAQ_Unit_Device_Attributes> zdaq_dm_unit_record(const char *unit_id,
                                                            ZDAQ_DAQ_Simulation_Configuration **out) {
  auto record = zdaq_dm_record<ZDAQ_DAQ_Unit_Device_Attributes>();
  ZQ_Ref<ZDAQ_DAQ_Device_Configuration_Base> made(ZDAQ_DAQ_Unit_V::ZDAQ_new_configuration());
  auto *simulation = static_cast<ZDAQ_DAQ_Simulation_Configuration *>(made.get());
  ZQ_Ref<KOF_String> name(KOF_new_string(unit_id));
  // The unit name is the id the device searches for when it starts. An id that no service knows
  // leads to the "not found" error tested further down.
  simulation->set_ZDAQ_unit_name(name.get());
  // The record may hand back a different object from the one passed in, so the selection, the
  // later changes and the out pointer all use what it returned. The out pointer is borrowed and is
  // valid only while the record lives.
  auto *kept = static_cast<ZDAQ_DAQ_Simulation_Configuration *>(record->ZDAQ_configuration_for_configuration(simulation));
  record->set_ZDAQ_selected_configuration(kept);
  // With the sine and channel index terms at zero, a test can switch on one term at a time and
  // know the reading exactly.
  kept->set_ZDAQ_sine_amplitude(0);
  kept->set_ZDAQ_channel_index_amplitude(0);
  *out = kept;
  return record;
}

// A simulation unit that records the analog outputs written to it.
class Zdaq_Dm_Feedback_Unit : public ZDAQ_DAQ_Unit_V {
 public:
  // One pair for each call, in call order, so the size tells how often the device wrote and the
  // values tell what.
  std::vector<std::pair<double, double>> writes;
  // Both values are copied out at once, so the caller may reuse its buffer. The pointer must lead
  // to at least two values.
  void ZDAQ_perform_feedback(double *outputs) override { writes.emplace_back(outputs[0], outputs[1]); }
};

// Silences the shared console for one scope and then puts back the setting it found, also when an
// assertion returns early. Messages are still counted while printing is off.
struct Zdaq_Dm_Quiet {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // Members are initialized in the order they are declared, so console has to stay above this
  // line, which reads through it. The old setting is saved before the constructor body clears it.
  uint32_t printing = console->get_KOF_printing_enabled();
  Zdaq_Dm_Quiet() { console->set_KOF_printing_enabled(0); }
  ~Zdaq_Dm_Quiet() { console->set_KOF_printing_enabled(printing); }
};

}  // namespace

// ---- Services and the enumerator ------------------------------------------

TEST(Service_Enumerator, ListsUnitsWithIdsAndFindsTheFirstServicesUnit) {
  auto enumerator = zdaq_dm_enumerator();
  ZDAQ_DAQ_Service *first = zdaq_dm_service_with_ids({"Twin", "", "Only first"});
  ZDAQ_DAQ_Service *second = zdaq_dm_service_with_ids({"Twin", "Only second"});
  enumerator->ZDAQ_add_service(first);
  enumerator->ZDAQ_add_service(second);
  // A change flagged on one service shows through the enumerator, and enumerating clears it.
  first->set_ZDAQ_devices_changed(1);
  EXPECT_EQ(enumerator->ZDAQ_devices_changed(), 1);

  enumerator->ZDAQ_enumerate();
  EXPECT_EQ(enumerator->ZDAQ_devices_changed(), 0);
  ASSERT_EQ(enumerator->get_ZDAQ_number_of_devices(), 4u);  // the empty id is not listed
  ZQ_Ref<KOF_String> name(KOF_new_string(""));
  // The empty id takes no place in the list, so the listing is Twin, Only first, Twin, Only
  // second, and index 1 is the first service's third unit.
  enumerator->ZDAQ_get_device_name_at_index(name.get(), 1);
  EXPECT_EQ(KOF_view(name.get()), "Only first");
  // The name still holds "Only first" from the call above, so this also proves that a bad index
  // clears the string and does not leave the old text.
  enumerator->ZDAQ_get_device_name_at_index(name.get(), 99);  // checked: past the end names nothing
  EXPECT_EQ(KOF_view(name.get()), "");

  ZQ_Ref<KOF_String> twin(KOF_new_string("Twin"));
  // Both services have a Twin. The one added first wins, in the lookup by id and in the listed
  // index.
  EXPECT_EQ(enumerator->ZDAQ_unit_with_id(twin.get()), first->ZDAQ_unit_at_index(0));
  EXPECT_EQ(enumerator->ZDAQ_index_of_device_name(twin.get()), 0);
  ZQ_Ref<KOF_String> unknown(KOF_new_string("Nobody"));
  EXPECT_EQ(enumerator->ZDAQ_index_of_device_name(unknown.get()), -1);
  EXPECT_EQ(enumerator->ZDAQ_unit_with_id(unknown.get()), nullptr);
  // A failed lookup goes through both services, and each one records the error.
  EXPECT_EQ(first->get_ZDAQ_error_code(), 2u);
  EXPECT_EQ(second->get_ZDAQ_error_code(), 2u);
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  EXPECT_EQ(enumerator->ZDAQ_unit_with_id(empty.get()), first->ZDAQ_unit_at_index(1))
      << "the service itself matches every id; only the listing leaves empty ids out";
}

TEST(Service_Enumerator, RegistersTheVirtualServicesInOrderAndClosedUnitsDropOut) {
  auto enumerator = zdaq_dm_enumerator();
  // The first argument is 0, which leaves out the five services that the next test finds in front
  // of these two.
  enumerator->ZDAQ_register_services_hardware_url_simulation(0, 1);
  ASSERT_EQ(enumerator->get_ZDAQ_services()->length, 2u);
  EXPECT_TRUE(dynamic_cast<ZDAQ_DAQ_URL_Service *>(enumerator->get_ZDAQ_services()->elements[0]));
  EXPECT_TRUE(dynamic_cast<ZDAQ_DAQ_Simulation_Service *>(enumerator->get_ZDAQ_services()->elements[1]));
  enumerator->ZDAQ_enumerate();
  ASSERT_EQ(enumerator->get_ZDAQ_number_of_devices(), 6u);
  ZQ_Ref<KOF_String> name(KOF_new_string(""));
  // Four URL units come before two simulation units, so index 3 is the last URL unit and index 5
  // the second simulation unit.
  enumerator->ZDAQ_get_device_name_at_index(name.get(), 3);
  EXPECT_EQ(KOF_view(name.get()), "URL Unit 4");
  enumerator->ZDAQ_get_device_title_at_index(name.get(), 5);
  EXPECT_EQ(KOF_view(name.get()), "Simulation Unit 2");

  // The string still holds the title read from index 5. Using it as an id works because this
  // unit's title and id are the same text.
  ZDAQ_DAQ_Unit *unit = enumerator->ZDAQ_unit_with_id(name.get());
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(KOF_view(unit->get_ZDAQ_product_name()), "Simulation");
  unit->ZDAQ_close();
  // The device list is built by enumerating, so the closed unit leaves it here and the count falls
  // from 6 to 5.
  enumerator->ZDAQ_enumerate();
  EXPECT_EQ(enumerator->get_ZDAQ_number_of_devices(), 5u);
  EXPECT_EQ(enumerator->ZDAQ_index_of_device_name(name.get()), -1);
}

TEST(Service_Enumerator, RegistersEveryServiceInTheFixedOrder) {
  Zdaq_Dm_Quiet quiet;
  auto enumerator = zdaq_dm_enumerator();
  enumerator->ZDAQ_register_services_hardware_url_simulation(1, 1);
  // The order matters beyond the listing, since an id present in two services is answered by the
  // earlier one. Names are compared because they show the exact class of each service.
  const char *order[] = {"ZDAQ_DAQ_USB_U12_Service", "ZDAQ_DAQ_USB_UE9_Service", "ZDAQ_DAQ_Network_UE9_Service",
                         "ZDAQSP_Service",           "ZDAQCA_Service",           "ZDAQ_DAQ_URL_Service",
                         "ZDAQ_DAQ_Simulation_Service"};
  KOF_Object_Array *services = enumerator->get_ZDAQ_services();
  ASSERT_EQ(services->length, 7u);
  for (uint32_t i = 0; i < 7; ++i) EXPECT_STREQ(services->elements[i]->get_KOF_class()->name, order[i]) << i;
  // Expecting no units means that the test needs a machine without these devices attached.
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<ZDAQ_DAQ_Service *>(services->elements[i])->ZDAQ_unit_count(), 0u)
        << "no hardware: no unit, and no error";
  enumerator->ZDAQ_enumerate();
  ZQ_Ref<KOF_String> audio(KOF_new_string("CA-Sound-Input"));
  // Only the presence of the audio input is checked, because its index depends on how many units
  // the services before it list.
  EXPECT_GE(enumerator->ZDAQ_index_of_device_name(audio.get()), 0);
}

TEST(Service_Enumerator, AbstractBaseReportsAndServiceWithoutUnitClassMakesNone) {
  Zdaq_Dm_Quiet quiet;
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // The count runs for the whole process, so only the difference is compared. The two calls on the
  // abstract base and the plain service must add exactly two messages, even with printing off.
  uint32_t before = console->get_KOF_message_count();
  ZQ_Ref<ZDAQ_DAQ_Device_Enumerator> base(new ZDAQ_DAQ_Device_Enumerator);
  base->KOF_init();
  EXPECT_EQ(base->get_ZDAQ_number_of_devices(), 0u);
  ZQ_Ref<ZDAQ_DAQ_Service> service((new ZDAQ_DAQ_Service)->KOF_init());
  EXPECT_EQ(service->ZDAQ_new_unit_with_index(0), nullptr);
  EXPECT_EQ(console->get_KOF_message_count() - before, 2u);
}

// ---- The unit base -------------------------------------------------------------

TEST(Unit_Base, ErrorTextsTransferAndUserCount) {
  ZQ_Ref<ZDAQ_DAQ_Unit_V> unit(static_cast<ZDAQ_DAQ_Unit_V *>((new ZDAQ_DAQ_Unit_V)->ZDAQ_init_with_service_index(nullptr, 0)));
  struct Case {
    uint32_t code;
    const char *text;
  } cases[] = {{0, "ZQI-USB1: No error"},           {1, "ZQI-USB1: Unknown error"},
               {2, "ZQI-USB1: Unknown error code"}, {5, "ZQI-USB1: Open handle error"},
               {13, "ZQI-USB1: Read timeout error"}, {10000, "ZQI-USB1: See system console for error message"}};
  for (const Case &c : cases) {
    unit->set_ZDAQ_error_code(c.code);
    EXPECT_EQ(zdaq_dm_text(unit->get_ZDAQ_error_text()), c.text) << c.code;
  }

  // Stream transfer: rows of 2 floats, skipping 1, from offset 1.
  ZQ_Ref<KOF_Double_Array> scan((new KOF_Double_Array)->KOF_init_with_length(4));
  unit->set_ZDAQ_scan_buffer(scan.get());
  unit->ZDAQ_reserve_stream_samples(8);
  // Each sample equals its own index, so the values that reach the scan show which positions were
  // read.
  for (uint32_t i = 0; i < 8; ++i) unit->stream_samples[i] = static_cast<float>(i);
  unit->stream_offset = 1;
  unit->stream_row_width = 2;
  unit->stream_skip = 1;
  // The loop above left error code 10000 on the unit. A unit with an error transfers zeros, so the
  // code has to be cleared first.
  unit->set_ZDAQ_error_code(0);
  // The 4 elements of the scan take two rows: samples 1 and 2, then, with sample 3 skipped,
  // samples 4 and 5.
  unit->ZDAQ_transfer_analog_input_stream();
  EXPECT_EQ(scan->elements[0], 1.0);
  EXPECT_EQ(scan->elements[1], 2.0);
  EXPECT_EQ(scan->elements[2], 4.0);
  EXPECT_EQ(scan->elements[3], 5.0);
  unit->set_ZDAQ_error_code(12);
  // With an error set, the scan is filled with zeros so that no old readings pass for new ones.
  // The stream buffer itself is left alone.
  unit->ZDAQ_transfer_analog_input_stream();
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(scan->elements[i], 0.0);
  EXPECT_EQ(unit->stream_samples[1], 1.0f) << "the samples stay";
  // The array is declared after the unit and so goes out of scope first; the unit lets go of it
  // while it still exists.
  unit->set_ZDAQ_scan_buffer(nullptr);

  EXPECT_EQ(unit->get_ZDAQ_user_count(), 0u);
  // Stopping a unit that nobody uses must leave the count at 0. The count is unsigned, so a plain
  // decrement would wrap to a huge value.
  unit->ZDAQ_stop_and_detach();
  EXPECT_EQ(unit->get_ZDAQ_user_count(), 0u);
  unit->ZDAQ_initialize();
  unit->ZDAQ_initialize();
  // Users are counted, not flagged: two starts and one stop leave one user.
  unit->ZDAQ_stop_and_detach();
  EXPECT_EQ(unit->get_ZDAQ_user_count(), 1u);
}

TEST(Unit_Base, UnitSettingsArchiveTheEnabledFlag) {
  ZQ_Ref<ZDAQ_DAQ_Unit_Settings> settings((new ZDAQ_DAQ_Unit_Settings)->KOF_init());
  // A flag that is off is not written at all, so a missing key stands for 0. Only the enabled flag
  // puts the key in the text.
  EXPECT_EQ(zdaq_test_encode(settings.get()).find("settings_enabled"), std::string::npos);
  settings->set_ZDAQ_settings_enabled(1);
  std::string text = zdaq_test_encode(settings.get());
  EXPECT_NE(text.find("settings_enabled"), std::string::npos);
  auto read = zdaq_test_decode<ZDAQ_DAQ_Unit_Settings>(text);
  ASSERT_TRUE(read) << text;
  EXPECT_EQ(read->get_ZDAQ_settings_enabled(), 1);
}

// ---- Device objects ---------------------------------------------------------

TEST(Device_Objects, GeneratorFollowsItsParametersOnTheVirtualClock) {
  Zdaq_Virtual_Clock clock;
  auto source = Zdaq_Test_Source::make();
  auto record = zdaq_dm_record<ZDAQ_DAQ_Signal_Generator_Attributes>();
  // Both terms are cleared in the record before the device is made, so a signal of exactly zero is
  // expected on each channel.
  for (double *p : {&record->signal.sine_amplitude, &record->signal.channel_index_amplitude}) *p = 0;
  auto device = zdaq_dm_device<ZDAQ_DAQ_Device_R>(record.get(), source.get());
  ASSERT_TRUE(device);
  auto enumerator = zdaq_dm_enumerator();
  zdaq_dm_start(device.get(), enumerator.get());
  EXPECT_EQ(device->get_ZDAQ_state(), 1u);
  ASSERT_EQ(device->get_ZDAQ_voltages()->length, 16u);
  // At 0.3 seconds a sine left on by mistake would read about 9.5 on the generator's scale, so the
  // zeros below are a real check.
  Zdaq_Virtual_Clock::now += 0.3;
  device->ZDAQ_acquire();
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(device->get_ZDAQ_voltages()->elements[i], 0.0) << i;

  record->set_ZDAQ_channel_index_amplitude(1);
  // The running device works from its local parameters. Preparing and updating again brings in the
  // changed record without another start.
  device->HK_prepare_with_controller(nullptr);
  device->ZDAQ_update_local_parameters();
  device->ZDAQ_acquire();
  // The generator scales the channel index by 20, so channel 15 reads 300. The simulation unit in
  // the next test uses a scale of 1.
  for (uint32_t i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(device->get_ZDAQ_voltages()->elements[i], 20.0 * i) << i;
  // The scan count carries on through the parameter change: one pass before it and one after.
  EXPECT_EQ(device->get_ZDAQ_scan_count(), 2u);
}

TEST(Device_Objects, SimulationUnitThroughTheUnitDevice) {
  Zdaq_Virtual_Clock clock;
  auto source = Zdaq_Test_Source::make();
  auto enumerator = zdaq_dm_enumerator();
  enumerator->ZDAQ_register_services_hardware_url_simulation(0, 1);
  ZDAQ_DAQ_Simulation_Configuration *configuration = nullptr;
  auto record = zdaq_dm_unit_record("Simulation Unit 1", &configuration);
  // Set before the start, because the message looked for at the end of the test is issued while
  // the device starts.
  record->set_ZDAQ_report_level(4);

  struct Case {
    const char *what;
    double c, r, t, tp;
    double seconds[3];
    double expected_channel_2[3];
  } cases[] = {
      {"C = 1 gives the channel index", 1, 0, 0, 1, {0.2, 0.7, 1.9}, {2, 2, 2}},
      {"R = 2 rises 2 per second", 0, 2, 0, 1, {0.0, 0.5, 3.0}, {0, 1, 6}},
      {"T = 1, Tp = 0.5 alternates per half second", 0, 0, 1, 0.5, {0.25, 0.75, 1.25}, {0, 1, 0}},
  };
  for (const Case &c : cases) {
    configuration->set_ZDAQ_channel_index_amplitude(c.c);
    configuration->set_ZDAQ_seconds_amplitude(c.r);
    configuration->set_ZDAQ_step_amplitude(c.t);
    configuration->set_ZDAQ_step_period(c.tp);
    // The cases share one record and configuration, so all four terms are set each time and the
    // derived values updated before a new device is made from them.
    record->ZDAQ_update_derived_values();
    auto device = zdaq_dm_device<ZDAQ_DAQ_Unit_Device>(record.get(), source.get());
    ASSERT_TRUE(device);
    // The signal runs on time since the start, so the clock is set back before each start. The
    // sample times below are then added to the same base of 2000.
    Zdaq_Virtual_Clock::now = 2000.0;
    zdaq_dm_start(device.get(), enumerator.get());
    ASSERT_EQ(device->get_ZDAQ_state(), 1u) << c.what << "\n" << source->text();
    ASSERT_NE(device->get_ZDAQ_unit(), nullptr);
    EXPECT_EQ(device->get_ZDAQ_unit()->get_ZDAQ_user_count(), 1u);
    ASSERT_EQ(device->get_ZDAQ_voltages()->length, 16u);
    for (int k = 0; k < 3; ++k) {
      Zdaq_Virtual_Clock::now = 2000.0 + c.seconds[k];
      device->ZDAQ_acquire();
      EXPECT_EQ(device->get_ZDAQ_error_code(), 0u);
      // Channel 2 is read because its index is neither 0 nor 1. In the step case 0.75 s lies in
      // the second half second and gives 1, while 1.25 s lies in the third and gives 0 again.
      EXPECT_NEAR(device->get_ZDAQ_voltages()->elements[2], c.expected_channel_2[k], 1e-9) << c.what << " at " << k;
    }
    // Fetched before the stop, so that the unit can still be examined once the device has detached
    // from it. The unit belongs to the enumerator's service, not to the device.
    ZDAQ_DAQ_Unit *unit = device->get_ZDAQ_unit();
    device->ZDAQ_stop_and_detach();
    EXPECT_EQ(unit->get_ZDAQ_user_count(), 0u);
    EXPECT_EQ(unit->get_ZDAQ_voltages(), nullptr) << "the device took its arrays back";
  }
  EXPECT_NE(source->text().find("Unit Device 1 Message: Found desired Unit DAQ Device"), std::string::npos)
      << source->text();
}

TEST(Device_Objects, GainTableAndInvalidIndexInTheSummary) {
  auto source = Zdaq_Test_Source::make();
  auto enumerator = zdaq_dm_enumerator();
  enumerator->ZDAQ_register_services_hardware_url_simulation(0, 1);
  ZDAQ_DAQ_Simulation_Configuration *configuration = nullptr;
  auto record = zdaq_dm_unit_record("Simulation Unit 2", &configuration);
  record->set_ZDAQ_report_level(4);
  KOF_Unsigned_Array *gains = configuration->get_ZDAQ_analog_input_gains();
  // Three gains are written below, so a shorter array must end the test here.
  ASSERT_GE(gains->length, 3u);
  gains->elements[0] = 3;
  // Index 9 has no entry in the gain table. It must be named in the summary while its neighbours
  // still show their gains: 3 gives 5 and 7 gives 20.
  gains->elements[1] = 9;
  gains->elements[2] = 7;
  record->ZDAQ_update_derived_values();
  auto device = zdaq_dm_device<ZDAQ_DAQ_Unit_Device>(record.get(), source.get());
  zdaq_dm_start(device.get(), enumerator.get());
  const std::string text = source->text();
  EXPECT_NE(text.find("Device 1Attribute: Gains: 5 Invalid Index (9) 20"), std::string::npos) << text;
  EXPECT_NE(text.find("Device 1 Attribute: This device is functioning properly.\n"), std::string::npos) << text;
  device->ZDAQ_stop_and_detach();
}

TEST(Device_Objects, UnknownUnitIdLeavesStateZeroAndAnError) {
  auto source = Zdaq_Test_Source::make();
  auto enumerator = zdaq_dm_enumerator();
  enumerator->ZDAQ_register_services_hardware_url_simulation(0, 1);
  ZDAQ_DAQ_Simulation_Configuration *configuration = nullptr;
  // No registered service has a unit with this id, so the start runs through its steps without a
  // unit.
  auto record = zdaq_dm_unit_record("Gone Unit", &configuration);
  record->ZDAQ_update_derived_values();
  auto device = zdaq_dm_device<ZDAQ_DAQ_Unit_Device>(record.get(), source.get());
  zdaq_dm_start(device.get(), enumerator.get());
  EXPECT_EQ(device->get_ZDAQ_state(), 0u);
  EXPECT_NE(device->get_ZDAQ_error_code(), 0u);
  EXPECT_NE(source->text().find("Unit Device 1 Error: Selected Unit device with unit id: Gone Unit not found.\n"),
            std::string::npos)
      << source->text();
  EXPECT_EQ(source->get_HK_message_kind(), 2);
  // A pass without a unit is allowed and returns normally; the error code is what tells the caller
  // that there are no readings.
  device->ZDAQ_acquire();
  EXPECT_NE(device->get_ZDAQ_error_code(), 0u) << "a pass without a unit gives no data";
}

TEST(Device_Objects, UnitWithoutClockRefusesClockedConfiguration) {
  // The base unit has no clocked input: a clocked configuration is
  // refused with an error code instead of running without samples.
  ZQ_Ref<ZDAQ_DAQ_Unit> unit((new ZDAQ_DAQ_Unit)->ZDAQ_init_with_service_index(nullptr, 0));
  // The capture has to start before the call and is ended by reading it. The console must not be
  // silenced here, as the message text is part of the check.
  testing::internal::CaptureStderr();
  unit->ZDAQ_perform_start_analog_input_stream();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("clocked acquisition is refused"), std::string::npos);
  EXPECT_EQ(unit->get_ZDAQ_error_code(), ZDAQ_UNIT_NOT_CLOCKED_ERROR);
}

TEST(Device_Objects, MetaDeviceRefusesHeterogeneousScanLengths) {
  Zdaq_Virtual_Clock clock;
  auto source = Zdaq_Test_Source::make();
  auto record = zdaq_dm_record<ZDAQ_DAQ_Meta_Device_Attributes>();
  record->ZDAQ_add_sub_devices_of_class_count(ZDAQ_DAQ_Signal_Generator_Attributes::KOF_class_record(), 2);
  uint32_t lengths[] = {100, 50};
  for (uint32_t i = 0; i < 2; ++i) {
    auto *sub = static_cast<ZDAQ_DAQ_Signal_Generator_Attributes *>(record->get_ZDAQ_sub_devices()->elements[i]);
    sub->set_ZDAQ_is_active(1);
    // The clock flag and the differing segment lengths, 100 and 50, are what the meta device has
    // to refuse.
    sub->set_ZDAQ_does_use_hardware_clock(1);
    sub->set_ZDAQ_segment_length(lengths[i]);
    sub->set_ZDAQ_number_of_analog_inputs(2);
    sub->ZDAQ_set_defaults();
    // These three are set again after the defaults, so their values do not depend on what the
    // defaults do. The input count set before the defaults survives them, as the 4 joined voltages
    // show.
    sub->set_ZDAQ_is_active(1);
    sub->set_ZDAQ_does_use_hardware_clock(1);
    sub->set_ZDAQ_segment_length(lengths[i]);
    sub->set_ZDAQ_sine_amplitude(0);
    sub->set_ZDAQ_channel_index_amplitude(1);
  }
  auto device = zdaq_dm_device<ZDAQ_DAQ_Meta_Device>(record.get(), source.get());
  ASSERT_TRUE(device);
  ASSERT_EQ(device->get_ZDAQ_subdevices()->length, 2u);
  auto enumerator = zdaq_dm_enumerator();
  zdaq_dm_start(device.get(), enumerator.get());
  // Refusing the lengths is not fatal: the device still starts and goes on unclocked.
  EXPECT_EQ(device->get_ZDAQ_state(), 1u);
  const std::string line = "Device 1 Error: Heterogeneous scan length not permitted.\n";
  // The first application, before the sub-devices work, compares nothing.
  EXPECT_EQ(zdaq_test_count_of(source->text(), line), 1u) << source->text();
  // A new application compares the lengths again, now with the sub-devices running, and so adds
  // exactly one more line.
  device->ZDAQ_apply_parameters();
  EXPECT_EQ(zdaq_test_count_of(source->text(), line), 2u) << "once per application\n" << source->text();
  // The refusal shows in the active attributes as a cleared clock flag, even though both
  // sub-devices asked for the clock.
  EXPECT_EQ(device->get_ZDAQ_active_attributes()->get_ZDAQ_does_use_hardware_clock(), 0);
  device->ZDAQ_acquire();
  KOF_Double_Array *v = device->get_ZDAQ_voltages();
  ASSERT_EQ(v->length, 4u) << "unclocked: both sub-devices' channels joined";
  EXPECT_DOUBLE_EQ(v->elements[1], 20.0);
  // Channel indices start over in each sub-device. Element 3 is channel 1 of the second one and
  // reads 20, not the 60 that counting across both would give.
  EXPECT_DOUBLE_EQ(v->elements[3], 20.0);
  device->ZDAQ_stop_and_detach();
}

TEST(Device_Objects, MetaDeviceWithoutEnabledSubDeviceStaysIdle) {
  auto source = Zdaq_Test_Source::make();
  auto record = zdaq_dm_record<ZDAQ_DAQ_Meta_Device_Attributes>();
  // None of the three is made active afterwards, and that alone keeps the meta device idle.
  record->ZDAQ_add_sub_devices_of_class_count(ZDAQ_DAQ_Signal_Generator_Attributes::KOF_class_record(), 3);
  auto device = zdaq_dm_device<ZDAQ_DAQ_Meta_Device>(record.get(), source.get());
  ASSERT_TRUE(device);
  auto enumerator = zdaq_dm_enumerator();
  zdaq_dm_start(device.get(), enumerator.get());
  EXPECT_EQ(device->get_ZDAQ_state(), 0u);
  EXPECT_EQ(device->get_ZDAQ_active_attributes()->get_ZDAQ_report_level(), 0u);
}

TEST(Device_Objects, PreparingWithoutAnEnumeratorSaysSo) {
  auto source = Zdaq_Test_Source::make();
  auto record = zdaq_dm_record<ZDAQ_DAQ_Signal_Generator_Attributes>();
  auto device = zdaq_dm_device<ZDAQ_DAQ_Device_R>(record.get(), source.get());
  testing::internal::CaptureStderr();
  // Called directly, not through zdaq_dm_start, so that the captured text holds only what
  // preparing prints. The comparison is exact, and any further output would fail it.
  device->HK_prepare_with_controller(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FIX: There is no hook to the service enumerator.\n");
}

// ---- The records make their devices; the server's update service ----------------

TEST(Device_Objects, ArchiveMakesTheDeviceOfEachType) {
  auto source = Zdaq_Test_Source::make();
  struct Case {
    // A borrowed pointer: the references declared below own the records and outlive the table.
    ZQ_Root *record;
    const ZQ_Class *device_class;
  };
  auto unit = zdaq_dm_record<ZDAQ_DAQ_Unit_Device_Attributes>();
  auto meta = zdaq_dm_record<ZDAQ_DAQ_Meta_Device_Attributes>();
  auto generator = zdaq_dm_record<ZDAQ_DAQ_Signal_Generator_Attributes>();
  auto server = zdaq_dm_record<ZDAQ_DAQ_Server_Device_Attributes>();
  Case cases[] = {{unit.get(), ZDAQ_DAQ_Unit_Device::KOF_class_record()},
                  {server.get(), ZDAQ_DAQ_Device_P::KOF_class_record()},
                  {meta.get(), ZDAQ_DAQ_Meta_Device::KOF_class_record()},
                  {generator.get(), ZDAQ_DAQ_Device_R::KOF_class_record()}};
  for (const Case &c : cases) {
    auto *record = static_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(c.record);
    ZQ_Ref<ZQ_Root> device(record->ZDAQ_device_for_source(source.get()));
    ASSERT_TRUE(device) << c.device_class->name;
    // Comparing class records demands the exact class, where a dynamic_cast would also accept a
    // subclass.
    EXPECT_EQ(device->get_KOF_class(), c.device_class);
    EXPECT_EQ(static_cast<ZDAQ_DAQ_Device *>(device.get())->get_ZDAQ_source(), source.get());
    // The names the devices' callers send are answered by the records.
    for (const char *name : {"get_ZDAQ_message_level", "get_ZDAQ_analog_input_count", "get_ZDAQ_scan_length",
                             "get_ZDAQ_is_clocked", "get_ZDAQ_is_device_enabled"})
      EXPECT_TRUE(record->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  }
}

TEST(Device_Objects, ConfigurationForAUnitComesFromTheUnitsClass) {
  auto record = zdaq_dm_record<ZDAQ_DAQ_Unit_Device_Attributes>();
  ZQ_Ref<ZDAQ_DAQ_Service> service(ZDAQ_DAQ_Simulation_Service::ZDAQ_new_service());
  ZDAQ_DAQ_Unit *unit = service->ZDAQ_unit_at_index(1);
  ASSERT_NE(unit, nullptr);
  // Changed before the configuration is made, so the 7 expected below can only have come from this
  // unit.
  unit->set_ZDAQ_vendor_id(7);
  // The result is borrowed from the record, so it is not wrapped in a reference here.
  ZDAQ_DAQ_Device_Configuration *made = record->ZDAQ_configuration_for_unit(unit);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(dynamic_cast<ZDAQ_DAQ_Simulation_Configuration *>(made));
  EXPECT_EQ(KOF_view(made->get_ZDAQ_unit_name()), "Simulation Unit 2");
  EXPECT_EQ(KOF_view(made->get_ZDAQ_product_name()), "Simulation");
  EXPECT_EQ(made->get_ZDAQ_unit_index(), 1u);
  EXPECT_EQ(made->get_ZDAQ_vendor_id(), 7u);
  EXPECT_EQ(record->ZDAQ_configuration_for_unit(unit), made) << "found again by name, not made twice";
  EXPECT_EQ(record->get_ZDAQ_unit_configurations()->length, 1u);
}

TEST(Device_Objects, AnalogOutputsFollowTheRulesAndAreWrittenOnChange) {
  Zdaq_Virtual_Clock clock;
  auto source = Zdaq_Test_Source::make();
  auto enumerator = zdaq_dm_enumerator();
  ZDAQ_DAQ_Service *service = (new ZDAQ_DAQ_Service)->KOF_init();
  // The raw pointer is kept so that the recorded writes can be read later. The unit is reached
  // through the enumerator's service, so the enumerator has to outlive the checks.
  auto *unit = new Zdaq_Dm_Feedback_Unit;
  unit->ZDAQ_init_with_service_index(service, 0);
  // The id has to match the name in the record below, or the device will not find this unit when
  // it starts.
  ZDAQ_set_unit_identity(unit, "Feedback Unit", "Test");
  service->ZDAQ_append_unit(unit);
  enumerator->ZDAQ_add_service(service);

  ZDAQ_DAQ_Simulation_Configuration *configuration = nullptr;
  auto record = zdaq_dm_unit_record("Feedback Unit", &configuration);
  configuration->set_ZDAQ_channel_index_amplitude(1);  // channel i reads i
  configuration->set_ZDAQ_feedback_type(1);
  // Rules 0 and 1 both name output 0: channel 1 (reading 1) against
  // threshold 0.5 decides, giving its high value 9.
  KOF_Unsigned_Array *rules = configuration->get_ZDAQ_analog_output_channel_indices();
  KOF_Double_Array *thresholds = configuration->get_ZDAQ_analog_input_threshold_voltages();
  KOF_Double_Array *low = configuration->get_ZDAQ_analog_output_low_voltages();
  KOF_Double_Array *high = configuration->get_ZDAQ_analog_output_high_voltages();
  ASSERT_GE(rules->length, 4u);
  rules->elements[0] = 0;
  rules->elements[1] = 0;
  thresholds->elements[0] = 5;
  // Channel 0 reads 0, which is below 5, so rule 0 gives its low value 1. Channel 1 reads 1, which
  // is above 0.5, so rule 1 gives 9 and, coming later, replaces it.
  thresholds->elements[1] = 0.5;
  low->elements[0] = 1;
  high->elements[1] = 9;
  record->ZDAQ_update_derived_values();
  auto device = zdaq_dm_device<ZDAQ_DAQ_Unit_Device>(record.get(), source.get());
  zdaq_dm_start(device.get(), enumerator.get());
  ASSERT_EQ(device->get_ZDAQ_state(), 1u) << source->text();
  device->ZDAQ_acquire();
  // The second pass works out the same outputs as the first, and unchanged outputs are not written
  // again.
  device->ZDAQ_acquire();
  ASSERT_EQ(unit->writes.size(), 1u) << "the same outputs are written once";
  EXPECT_EQ(unit->writes[0].first, 9.0);
  EXPECT_EQ(unit->writes[0].second, -1.0) << "no rule names output 1: it keeps its last value";

  // Fixed outputs (mode 2): the first two low values, once.
  device->ZDAQ_stop_and_detach();
  // Emptied so that the size below counts only what the second device writes to the same unit.
  unit->writes.clear();
  configuration->set_ZDAQ_feedback_type(2);
  // Together with the low value 1 set earlier for index 0, this gives the fixed pair 1 and 2. The
  // thresholds and high values play no part in this mode.
  low->elements[1] = 2;
  record->ZDAQ_update_derived_values();
  auto fixed = zdaq_dm_device<ZDAQ_DAQ_Unit_Device>(record.get(), source.get());
  zdaq_dm_start(fixed.get(), enumerator.get());
  // Three passes with fixed outputs still lead to a single write.
  for (int i = 0; i < 3; ++i) fixed->ZDAQ_acquire();
  ASSERT_EQ(unit->writes.size(), 1u);
  EXPECT_EQ(unit->writes[0], std::make_pair(1.0, 2.0));
  fixed->ZDAQ_stop_and_detach();
}

TEST(Server_Update_Service, AsksTheSourceOnEveryPass) {
  auto source = Zdaq_Test_Source::make();
  ZQ_Ref<ZDAQ_DAQ_Server_Update_Service> service(
      (new ZDAQ_DAQ_Server_Update_Service)->ZDAQ_init_with_source(source.get()));
  EXPECT_EQ(service->get_NEV_interval(), 0.0);
  // The source is asked once for each call, and the calls need no time between them because the
  // interval is 0.
  for (int i = 0; i < 3; ++i) service->NEV_is_due();
  EXPECT_EQ(source->updates.load(), 3u);
  service->set_NEV_interval(1e9);
  // The answer is 0 because the long interval has not passed, yet the source is asked before that
  // answer comes back, which takes its count from 3 to 4.
  EXPECT_EQ(service->NEV_service_is_due(), 0) << "the interval has not passed";
  EXPECT_EQ(source->updates.load(), 4u) << "asked all the same";
}
