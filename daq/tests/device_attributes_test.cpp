// Device attribute records: the unit device record's configurations and
// selection, the meta, server and signal generator records, and the
// device class association.
#include "zdaq_records_test_support.h"

#include "daq/records/zdaq_device_attributes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Checks the device attribute records through their public methods and through the coder's text
// form. Records are made without an owner, given defaults and then their derived values, in that
// order. Configurations start outside any record, and a record answers with an element of its own
// that tests select and change. Round trips encode a record, sometimes alter the text, and compare
// what is read back.
template <class T>
ZQ_Ref<T> zdaq_attr_test_record() {
  ZQ_Ref<T> record(static_cast<T *>((new T)->ZDAQ_init_with_owner(nullptr)));
  record->ZDAQ_set_defaults();
  record->ZDAQ_update_derived_values();
  return record;
}

// The result belongs to the caller and to no record. Class and name are what tell configurations
// apart in these tests.
ZQ_Ref<ZDAQ_DAQ_Device_Configuration> zdaq_attr_test_configuration(const ZQ_Class *cls, const char *name) {
  ZQ_Ref<ZDAQ_DAQ_Device_Configuration> c(
      static_cast<ZDAQ_DAQ_Device_Configuration *>(ZDAQ_new_configuration_of_class(cls)));
  ZQ_Ref<KOF_String> text(KOF_new_string(name));
  c->set_ZDAQ_unit_name(text.get());
  return c;
}

// Counts console reports while nothing is printed. The initialisers note the message count and the
// printing state before the constructor body switches printing off, and the destructor restores
// that state. Messages are still counted with printing off.
struct Zdaq_Attr_Quiet_Console {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t before = console->get_KOF_message_count();
  uint32_t printing = console->get_KOF_printing_enabled();
  Zdaq_Attr_Quiet_Console() { console->set_KOF_printing_enabled(0); }
  ~Zdaq_Attr_Quiet_Console() { console->set_KOF_printing_enabled(printing); }
  uint32_t reports() const { return console->get_KOF_message_count() - before; }
};

}  // namespace

TEST(Unit_Device_Attributes, WithoutSelectionThereIsNothingToRead) {
  auto record = zdaq_attr_test_record<ZDAQ_DAQ_Unit_Device_Attributes>();
  EXPECT_EQ(record->get_ZDAQ_number_of_analog_inputs(), 0u);
  EXPECT_EQ(record->get_ZDAQ_number_of_active_analog_inputs(), 0u);
  EXPECT_EQ(record->get_ZDAQ_segment_length(), 0u);
  // Without a selection the array is empty but not null, so callers may read its length.
  EXPECT_EQ(record->get_ZDAQ_analog_input_channel_states()->length, 0u);

  auto u12 = zdaq_attr_test_configuration(ZDAQ_DAQ_U12_Configuration::KOF_class_record(), "A1-5");
  ZDAQ_DAQ_Device_Configuration *kept = record->ZDAQ_configuration_for_configuration(u12.get());
  ASSERT_NE(kept, nullptr);
  // The record keeps an object of its own, which is why the one passed in cannot be selected
  // below.
  EXPECT_NE(kept, u12.get());
  record->set_ZDAQ_selected_configuration(u12.get());  // not an element: selects nothing
  EXPECT_EQ(record->get_ZDAQ_selected_configuration(), nullptr);
  record->set_ZDAQ_selected_configuration(kept);
  // Switching off one of the four inputs leaves three active, which the record reports after its
  // derived values are updated.
  kept->get_ZDAQ_analog_input_channel_states()->elements[3] = 0;
  record->ZDAQ_update_derived_values();
  EXPECT_EQ(record->get_ZDAQ_number_of_analog_inputs(), 4u);
  EXPECT_EQ(record->get_ZDAQ_number_of_active_analog_inputs(), 3u);
  EXPECT_EQ(record->get_ZDAQ_number_of_digital_outputs(), 20u);
}

TEST(Unit_Device_Attributes, SelectionPositionsInTheArchive) {
  auto record = zdaq_attr_test_record<ZDAQ_DAQ_Unit_Device_Attributes>();
  // Three configurations of one class differ by name alone, and each gets its own element.
  for (const char *name : {"A", "B", "C"}) {
    auto c = zdaq_attr_test_configuration(ZDAQ_DAQ_UE9_Configuration::KOF_class_record(), name);
    record->ZDAQ_configuration_for_configuration(c.get());
  }
  ASSERT_EQ(record->get_ZDAQ_unit_configurations()->length, 3u);
  record->set_ZDAQ_selected_configuration(
      static_cast<ZDAQ_DAQ_Device_Configuration *>(record->get_ZDAQ_unit_configurations()->elements[1]));
  // The selection travels as a position in the list. After reading, it must lead to the element
  // named "B" and keep that element's class.
  std::string text = zdaq_test_encode(record.get());
  auto read = zdaq_test_decode<ZDAQ_DAQ_Unit_Device_Attributes>(text);
  ASSERT_TRUE(read) << text;
  ASSERT_EQ(read->get_ZDAQ_unit_configurations()->length, 3u);
  ASSERT_NE(read->get_ZDAQ_selected_configuration(), nullptr);
  EXPECT_EQ(KOF_view(read->get_ZDAQ_selected_configuration()->get_ZDAQ_unit_name()), "B");
  EXPECT_NE(dynamic_cast<ZDAQ_DAQ_UE9_Configuration *>(read->get_ZDAQ_selected_configuration()), nullptr);

  // The selected configuration removed from the list: position 0xFFFFFFFF.
  ZQ_Ref<ZDAQ_DAQ_Device_Configuration> removed = ZQ_Ref<ZDAQ_DAQ_Device_Configuration>::retaining(
      static_cast<ZDAQ_DAQ_Device_Configuration *>(record->get_ZDAQ_unit_configurations()->elements[1]));
  // The reference taken above keeps the configuration alive once the list lets go of it. The
  // record's selection then has no position in the list, so the key is left out of the text and
  // reading gives no selection.
  record->get_ZDAQ_unit_configurations()->KOF_remove_element_at_index(1);
  text = zdaq_test_encode(record.get());
  EXPECT_EQ(text.find("ZDAQ_selected_configuration_index"), std::string::npos) << text;
  read = zdaq_test_decode<ZDAQ_DAQ_Unit_Device_Attributes>(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->get_ZDAQ_selected_configuration(), nullptr);

  // Position 7 into a list of 3 selects nothing.
  const std::string key = "ZDAQ_selected_configuration_index";
  record->set_ZDAQ_selected_configuration(
      static_cast<ZDAQ_DAQ_Device_Configuration *>(record->get_ZDAQ_unit_configurations()->elements[0]));
  // The list is A and C after the removal, so adding D brings it back to three while A stays
  // selected at position 0.
  auto c = zdaq_attr_test_configuration(ZDAQ_DAQ_UE9_Configuration::KOF_class_record(), "D");
  record->ZDAQ_configuration_for_configuration(c.get());
  text = zdaq_test_encode(record.get());
  size_t at = text.find(key);
  ASSERT_NE(at, std::string::npos) << text;
  // The first 0 after the key is the stored position. This works because element 0 was selected;
  // with another selection the search would find some other digit.
  size_t digit = text.find('0', at + key.size());
  ASSERT_NE(digit, std::string::npos) << text;
  text[digit] = '7';
  read = zdaq_test_decode<ZDAQ_DAQ_Unit_Device_Attributes>(text);
  ASSERT_TRUE(read) << text;
  // A position out of range costs the selection but none of the configurations.
  EXPECT_EQ(read->get_ZDAQ_unit_configurations()->length, 3u);
  EXPECT_EQ(read->get_ZDAQ_selected_configuration(), nullptr) << text;
}

TEST(Unit_Device_Attributes, CopyAppendsAMissingConfigurationOnce) {
  auto source = zdaq_attr_test_record<ZDAQ_DAQ_Unit_Device_Attributes>();
  auto sim = zdaq_attr_test_configuration(ZDAQ_DAQ_Simulation_Configuration::KOF_class_record(), "Simulation Unit 1");
  ZDAQ_DAQ_Device_Configuration *held = source->ZDAQ_configuration_for_configuration(sim.get());
  // The values are set on the source's own element after it was added, so finding 7 and 33 in the
  // receiver shows that the copy carried the settings as well as the name.
  static_cast<ZDAQ_DAQ_Simulation_Configuration *>(held)->set_ZDAQ_sine_amplitude(7);
  held->set_ZDAQ_segment_length(33);
  source->set_ZDAQ_selected_configuration(held);
  auto receiver = zdaq_attr_test_record<ZDAQ_DAQ_Unit_Device_Attributes>();
  auto other = zdaq_attr_test_configuration(ZDAQ_DAQ_U12_Configuration::KOF_class_record(), "A1-1");
  receiver->ZDAQ_configuration_for_configuration(other.get());
  receiver->ZDAQ_copy_from(source.get());
  // The receiver's own configuration stays and the missing one is appended, which makes two.
  ASSERT_EQ(receiver->get_ZDAQ_unit_configurations()->length, 2u);
  auto *selected = dynamic_cast<ZDAQ_DAQ_Simulation_Configuration *>(receiver->get_ZDAQ_selected_configuration());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(KOF_view(selected->get_ZDAQ_unit_name()), "Simulation Unit 1");
  EXPECT_EQ(selected->get_ZDAQ_sine_amplitude(), 7);
  EXPECT_EQ(selected->get_ZDAQ_segment_length(), 33u);
  // A second copy finds the configuration already there and appends nothing.
  receiver->ZDAQ_copy_from(source.get());
  EXPECT_EQ(receiver->get_ZDAQ_unit_configurations()->length, 2u);
}

TEST(Device_Attributes, InputCountRoundTripsForEveryRecordKind) {
  auto meta = zdaq_attr_test_record<ZDAQ_DAQ_Meta_Device_Attributes>();
  auto generator = zdaq_attr_test_record<ZDAQ_DAQ_Signal_Generator_Attributes>();
  // Both kinds are handled through their common base, so the same steps apply to each.
  for (ZDAQ_DAQ_Generic_Device_Attributes *record :
       {static_cast<ZDAQ_DAQ_Generic_Device_Attributes *>(meta.get()),
        static_cast<ZDAQ_DAQ_Generic_Device_Attributes *>(generator.get())}) {
    EXPECT_EQ(record->get_ZDAQ_number_of_analog_inputs(), 16u);
    // The count goes down to 4, back up to 16 and then to 9, so arrays must shrink and grow on the
    // same record.
    for (uint32_t inputs : {4u, 16u, 9u}) {
      record->set_ZDAQ_number_of_analog_inputs(inputs);
      // Restoring defaults must keep the chosen input count and not return it to 16.
      record->ZDAQ_set_defaults();
      const std::string text = zdaq_test_encode(record);
      ZQ_Ref<KOF_String> bytes(KOF_new_string(text));
      // Decoded without naming a type, so the class has to come from the text itself. It is
      // compared with the original below.
      ZQ_Ref<ZQ_Root> read(zdaq_test_coder()->KOT_decode_root_object_from_string(nullptr, bytes.get()));
      auto *typed = dynamic_cast<ZDAQ_DAQ_Generic_Device_Attributes *>(read.get());
      ASSERT_NE(typed, nullptr) << text;
      EXPECT_EQ(typed->get_KOF_class(), record->get_KOF_class());
      EXPECT_EQ(typed->get_ZDAQ_number_of_analog_inputs(), inputs) << text;
      EXPECT_EQ(typed->get_ZDAQ_analog_input_channel_states()->length, inputs);
    }
  }
}

TEST(Device_Attributes, MetaServerAndGeneratorRecords) {
  auto meta = zdaq_attr_test_record<ZDAQ_DAQ_Meta_Device_Attributes>();
  meta->ZDAQ_add_sub_devices_of_class_count(ZDAQ_DAQ_Unit_Device_Attributes::KOF_class_record(), 4);
  ASSERT_EQ(meta->get_ZDAQ_sub_devices()->length, 4u);
  // One sub-device is made active so that the defaults below have something to undo.
  static_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(meta->get_ZDAQ_sub_devices()->elements[2])->set_ZDAQ_is_active(1);
  // Reaches the sub-devices too: each is inactive afterwards, and the indices run from 0 to 3 in
  // list order.
  meta->ZDAQ_set_defaults();
  for (uint32_t i = 0; i < 4; ++i) {
    auto *sub = dynamic_cast<ZDAQ_DAQ_Unit_Device_Attributes *>(meta->get_ZDAQ_sub_devices()->elements[i]);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->get_ZDAQ_device_index(), i);
    EXPECT_FALSE(sub->get_ZDAQ_is_active());
  }
  // A record made like another takes over the number of sub-devices, here 4.
  ZQ_Ref<ZDAQ_DAQ_Preference_Record> like(ZDAQ_DAQ_Meta_Device_Attributes::ZDAQ_new_record_like(meta.get()));
  auto *like_meta = dynamic_cast<ZDAQ_DAQ_Meta_Device_Attributes *>(like.get());
  ASSERT_NE(like_meta, nullptr);
  EXPECT_EQ(like_meta->get_ZDAQ_sub_devices()->length, 4u);
  auto read_meta = zdaq_test_decode<ZDAQ_DAQ_Meta_Device_Attributes>(zdaq_test_encode(meta.get()));
  ASSERT_TRUE(read_meta);
  EXPECT_EQ(read_meta->get_ZDAQ_sub_devices()->length, 4u);

  auto server = zdaq_attr_test_record<ZDAQ_DAQ_Server_Device_Attributes>();
  EXPECT_EQ(KOF_view(server->get_ZDAQ_server_reply()), "Normal");
  const std::string text = zdaq_test_encode(server.get());
  // The port is left out of the text, while the reply is written even at its default value.
  EXPECT_EQ(text.find("ZDAQ_server_port"), std::string::npos) << text;
  EXPECT_NE(text.find("Normal"), std::string::npos) << text;

  auto generator = zdaq_attr_test_record<ZDAQ_DAQ_Signal_Generator_Attributes>();
  // With 0 as the random argument the signal is exact: a sine of amplitude 10 and period 1, raised
  // by 20 per channel. At t = 0.1 channel 1 gives 10 * 0.5878 + 20, about 25.88.
  for (double t : {0.0, 0.1, 0.37})
    for (uint32_t i : {0u, 1u, 15u})
      EXPECT_NEAR(generator->ZDAQ_signal_value_for_channel_at_random(i, t, 0),
                  10 * std::sin(2 * std::numbers::pi * t) + 20.0 * i, 1e-9);
}

TEST(Device_Attributes, DeviceClassesAreBoundByName) {
  // Stands before the record is made, so the single report expected below also means that creating
  // the record reported nothing.
  Zdaq_Attr_Quiet_Console console;
  auto generic = zdaq_attr_test_record<ZDAQ_DAQ_Generic_Device_Attributes>();
  // The generic record has no device class to offer and says so with one console report.
  generic->ZDAQ_device_class();
  EXPECT_EQ(console.reports(), 1u);
  // While the device library is not loaded the records make no device.
  auto unit = zdaq_attr_test_record<ZDAQ_DAQ_Unit_Device_Attributes>();
  ZQ_Ref<ZQ_Root> source((new ZQ_Root)->KOF_init());
  // The check applies when the class name is not registered. In a program that has the class, this
  // part is skipped.
  if (!KOF_class_from_name("ZDAQ_DAQ_Unit_Device")) {
    EXPECT_EQ(unit->ZDAQ_device_for_source(source.get()), nullptr);
  }
}
