// The acquisition setting records: defaults, what their archives hold,
// derived values, copies, and the preferences holder.
#include "zdaq_records_test_support.h"

#include "arrays/families/kog_point_array.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_unit_entries.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"

#include <gtest/gtest.h>

namespace {

// Checks the setting records mostly by round trip: a record gets its defaults, is changed, encoded
// to text and decoded into a second record, and is often copied into a third. The helper here sets
// the defaults before it updates the derived values, because those are computed from arrays the
// defaults fill. Tests that write array elements directly must call ZDAQ_update_derived_values
// again before they read a derived value. Searching the text for key names shows which values are
// left out at their defaults, and decoding must then bring those defaults back.
template <class T>
ZQ_Ref<T> zdaq_fresh_record(ZQ_Root *owner = nullptr) {
  ZQ_Ref<T> record(static_cast<T *>((new T)->ZDAQ_init_with_owner(owner)));
  record->ZDAQ_set_defaults();
  record->ZDAQ_update_derived_values();
  return record;
}

// This is a plain substring search, so a key also matches inside a longer key or a value.
bool zdaq_text_has(const std::string &text, const char *key) { return text.find(key) != std::string::npos; }

}  // namespace

TEST(Main_Preferences, DefaultsWriteOnlyTheNetworkUnitsAndBackupTypesRoundTrip) {
  auto record = zdaq_fresh_record<ZDAQ_DAQ_Main_Preferences>();
  EXPECT_EQ(record->get_ZDAQ_device_type(), 1u);
  EXPECT_EQ(record->get_ZDAQ_circular_buffer_maximum_length(), 864000u);
  ASSERT_EQ(record->get_ZDAQ_network_units()->length, 16u);
  const std::string plain = zdaq_test_encode(record.get());
  for (const char *key : {"ZDAQ_device_type", "ZDAQ_backup_type", "ZDAQ_circular_buffer_maximum_length",
                          "ZDAQ_is_acquiring", "ZDAQ_quit_type", "ZDAQ_does_use_caution_warnings",
                          "ZDAQ_record_placeholder"})
    EXPECT_FALSE(zdaq_text_has(plain, key)) << key << "\n" << plain;
  EXPECT_TRUE(zdaq_text_has(plain, "ZDAQ_network_units")) << plain;
  // The text lacks these keys, so the decoded values have to come from the defaults: the device
  // type must read 1, not a zero left by an absent key.
  auto zero = zdaq_test_decode<ZDAQ_DAQ_Main_Preferences>(plain);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->get_ZDAQ_backup_type(), 0u);
  EXPECT_EQ(zero->get_ZDAQ_device_type(), 1u);

  // Backup type 0 is the default and is omitted, so the two nonzero values are the ones that must
  // appear in the text.
  for (uint32_t backup : {1u, 2u}) {
    record->set_ZDAQ_backup_type(backup);
    const std::string text = zdaq_test_encode(record.get());
    EXPECT_TRUE(zdaq_text_has(text, "ZDAQ_backup_type")) << text;
    auto read = zdaq_test_decode<ZDAQ_DAQ_Main_Preferences>(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->get_ZDAQ_backup_type(), backup);
  }
}

TEST(Main_Preferences, NetworkUnitEntriesRoundTripAndCopiesLeaveLimitAndUnits) {
  auto record = zdaq_fresh_record<ZDAQ_DAQ_Main_Preferences>();
  auto *entry = static_cast<ZDAQ_DAQ_Network_Unit_Entry *>(record->get_ZDAQ_network_units()->elements[0]);
  entry->set_ZDAQ_is_enabled(1);
  ZQ_Ref<KOF_String> address(KOF_new_string("10.0.0.7"));
  entry->set_ZDAQ_address(address.get());
  entry->set_ZDAQ_port_b_index(3);
  record->set_ZDAQ_circular_buffer_maximum_length(5000);
  record->set_ZDAQ_device_type(4);
  record->set_ZDAQ_is_acquiring(1);
  auto read = zdaq_test_decode<ZDAQ_DAQ_Main_Preferences>(zdaq_test_encode(record.get()));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->get_ZDAQ_network_units()->length, 16u);
  auto *read_entry = static_cast<ZDAQ_DAQ_Network_Unit_Entry *>(read->get_ZDAQ_network_units()->elements[0]);
  EXPECT_TRUE(read_entry->get_ZDAQ_is_enabled());
  EXPECT_EQ(KOF_view(read_entry->get_ZDAQ_address()), "10.0.0.7");
  EXPECT_EQ(read_entry->get_ZDAQ_port_b_index(), 3u);
  EXPECT_EQ(read->get_ZDAQ_circular_buffer_maximum_length(), 5000u);

  auto receiver = zdaq_fresh_record<ZDAQ_DAQ_Main_Preferences>();
  // 77 differs from both the default 864000 and the source's 5000, so finding it after the copy
  // proves the limit was neither copied nor reset.
  receiver->set_ZDAQ_circular_buffer_maximum_length(77);
  KOF_Object_Array *units = receiver->get_ZDAQ_network_units();
  receiver->ZDAQ_copy_from(record.get());
  EXPECT_EQ(receiver->get_ZDAQ_device_type(), 4u);
  EXPECT_TRUE(receiver->get_ZDAQ_is_acquiring());
  EXPECT_EQ(receiver->get_ZDAQ_circular_buffer_maximum_length(), 77u);
  // The same list object must remain, and its first entry must still be disabled although the
  // source's is enabled; a copy that shared or merged the units would fail one of the two checks.
  EXPECT_EQ(receiver->get_ZDAQ_network_units(), units);
  EXPECT_FALSE(static_cast<ZDAQ_DAQ_Unit_Entry *>(units->elements[0])->get_ZDAQ_is_enabled());
}

TEST(Channel_Derivation_Preferences, DerivedValuesFollowTypesAndIndices) {
  // An archive without the derivation keys: every type 1, nothing derived.
  auto empty = zdaq_fresh_record<ZDAQ_DAQ_Channel_Derivation_Preferences>();
  auto read = zdaq_test_decode<ZDAQ_DAQ_Channel_Derivation_Preferences>(
      zdaq_test_encode(zdaq_fresh_record<ZDAQ_DAQ_Preference_Record>().get()));
  EXPECT_FALSE(read);  // another class is not taken for this one
  // With no record to imitate, the class must still return a usable record: no owner, sixteen
  // types of 1 and both derived flags off.
  ZQ_Ref<ZDAQ_DAQ_Preference_Record> like(ZDAQ_DAQ_Channel_Derivation_Preferences::ZDAQ_new_record_like(nullptr));
  auto *fresh = dynamic_cast<ZDAQ_DAQ_Channel_Derivation_Preferences *>(like.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->get_ZDAQ_owner(), nullptr);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(fresh->get_ZDAQ_derived_types()->elements[i], 1u);
  EXPECT_FALSE(fresh->get_ZDAQ_has_derivations());
  EXPECT_FALSE(fresh->get_ZDAQ_has_channel_remapping());

  empty->get_ZDAQ_derived_types()->elements[5] = 10012;
  empty->ZDAQ_update_derived_values();
  EXPECT_TRUE(empty->get_ZDAQ_has_derivations());
  EXPECT_EQ(empty->get_ZDAQ_trigger_modes()->elements[5], 2u);
  // Channel 4 is untouched, so its mode of 0 shows that modes are derived channel by channel.
  EXPECT_EQ(empty->get_ZDAQ_trigger_modes()->elements[4], 0u);
  struct Mode {
    uint32_t type, mode;
  };
  // For the five types above 10000 the expected mode equals the last digit, as 10022 gives 2 and
  // 10013 gives 3. Type 51 also ends in 1 yet must give 0, so the last digit alone does not decide
  // the mode.
  for (Mode m : {Mode{10001, 1}, Mode{10031, 1}, Mode{10022, 2}, Mode{10013, 3}, Mode{10023, 3}, Mode{51, 0}}) {
    empty->get_ZDAQ_derived_types()->elements[0] = m.type;
    empty->ZDAQ_update_derived_values();
    EXPECT_EQ(empty->get_ZDAQ_trigger_modes()->elements[0], m.mode) << m.type;
  }

  EXPECT_FALSE(empty->get_ZDAQ_has_channel_remapping());
  KOF_Unsigned_Array *indices = empty->get_ZDAQ_channel_indices();
  // Slots 3 and 9 trade their default indices, so slot 3 now holds 9. Every index still occurs
  // once, and the changed order alone must count as remapping.
  std::swap(indices->elements[3], indices->elements[9]);
  empty->ZDAQ_update_derived_values();
  EXPECT_TRUE(empty->get_ZDAQ_has_channel_remapping());

  // Through the archive and a copy the stored arrays come back and the
  // derived values follow.
  auto decoded = zdaq_test_decode<ZDAQ_DAQ_Channel_Derivation_Preferences>(zdaq_test_encode(empty.get()));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->get_ZDAQ_channel_indices()->elements[3], 9u);
  EXPECT_TRUE(decoded->get_ZDAQ_has_channel_remapping());
  EXPECT_TRUE(decoded->get_ZDAQ_has_derivations());
  auto copy = zdaq_fresh_record<ZDAQ_DAQ_Channel_Derivation_Preferences>();
  // No update call follows the copy, so ZDAQ_copy_from itself must bring the trigger modes and
  // flags into line with the copied arrays.
  copy->ZDAQ_copy_from(decoded.get());
  EXPECT_EQ(copy->get_ZDAQ_derived_types()->elements[5], 10012u);
  EXPECT_EQ(copy->get_ZDAQ_trigger_modes()->elements[5], 2u);
  EXPECT_TRUE(copy->get_ZDAQ_has_channel_remapping());
}

TEST(Channel_Mapping_Preferences, DataMapSurvivesArchiveAndCopyAndDefaultsEmptyIt) {
  auto record = zdaq_fresh_record<ZDAQ_DAQ_Channel_Mapping_Preferences>();
  EXPECT_EQ(record->get_ZDAQ_data_scales()->elements[15], 1.0);
  auto *map = static_cast<KOG_Point_Array *>(record->get_ZDAQ_data_maps()->elements[2]);
  map->KOG_append_point(KOG_Point{0.0, 10.0});
  map->KOG_append_point(KOG_Point{5.0, 20.0});
  record->get_ZDAQ_data_offsets()->elements[1] = -3.5;
  // A quarter of a second, in nanoseconds. It differs from the default of one second, so a decoder
  // that dropped the value would be noticed.
  record->set_ZDAQ_sample_interval(KOF_Time_Value{0, 250000000});
  const std::string text = zdaq_test_encode(record.get());
  EXPECT_TRUE(zdaq_text_has(text, "ZDAQ_sample_interval")) << text;
  auto read = zdaq_test_decode<ZDAQ_DAQ_Channel_Mapping_Preferences>(text);
  ASSERT_TRUE(read) << text;
  ASSERT_EQ(read->get_ZDAQ_data_maps()->length, 16u);
  auto *read_map = static_cast<KOG_Point_Array *>(read->get_ZDAQ_data_maps()->elements[2]);
  ASSERT_EQ(read_map->count, 2u);
  // The numbers used here are exact in binary floating point, so plain equality holds unless the
  // archive's text loses digits.
  EXPECT_EQ(read_map->elements[1].x, 5.0);
  EXPECT_EQ(read_map->elements[1].y, 20.0);
  EXPECT_EQ(read->get_ZDAQ_data_offsets()->elements[1], -3.5);
  EXPECT_EQ(read->get_ZDAQ_sample_interval().second, 0u);
  EXPECT_EQ(read->get_ZDAQ_sample_interval().nanosecond, 250000000u);

  auto copy = zdaq_fresh_record<ZDAQ_DAQ_Channel_Mapping_Preferences>();
  KOF_Object_Array *own_maps = copy->get_ZDAQ_data_maps();
  copy->ZDAQ_copy_from(read.get());
  EXPECT_EQ(copy->get_ZDAQ_data_maps(), own_maps);
  auto *copied = static_cast<KOG_Point_Array *>(own_maps->elements[2]);
  // The receiver keeps its own list and its own point arrays and takes over only the points, so
  // later edits to one record cannot reach the other.
  EXPECT_NE(copied, read_map);
  ASSERT_EQ(copied->count, 2u);
  EXPECT_EQ(copied->elements[0].y, 10.0);
  copy->ZDAQ_set_defaults();
  // The pointer was taken before the defaults were set and is not retained here, so
  // ZDAQ_set_defaults has to empty the point arrays in place; replacing them could leave it
  // dangling.
  EXPECT_EQ(copied->count, 0u);
  EXPECT_EQ(copy->get_ZDAQ_data_offsets()->elements[1], 0.0);
  EXPECT_EQ(copy->get_ZDAQ_sample_interval().second, 1u);
}

TEST(Channel_Mapping_Preferences, ShortOrForeignArchivedArraysKeepSixteenSlots) {
  // An archive whose offsets hold 3 values and whose map list names a
  // string: the record still has 16 offsets and 16 point arrays.
  auto record = zdaq_fresh_record<ZDAQ_DAQ_Channel_Mapping_Preferences>();
  ZQ_Ref<KOF_Double_Array> three((new KOF_Double_Array)->KOF_init_with_length(3));
  three->elements[0] = 7.0;
  record->set_ZDAQ_data_offsets(three.get());
  KOF_Object_Array *maps = record->get_ZDAQ_data_maps();
  ZQ_Ref<KOF_String> stray(KOF_new_string("not a map"));
  // Slot 4 loses its point array to a string, so the record being encoded is itself malformed and
  // the repair has to happen on decoding.
  KOF_object_array_set(maps, 4, stray.get());
  const std::string text = zdaq_test_encode(record.get());
  auto read = zdaq_test_decode<ZDAQ_DAQ_Channel_Mapping_Preferences>(text);
  ASSERT_TRUE(read) << text;
  ASSERT_EQ(read->get_ZDAQ_data_offsets()->length, 16u);
  EXPECT_EQ(read->get_ZDAQ_data_offsets()->elements[0], 7.0);
  // The archive held values for slots 0 to 2 only; the last slot must be filled with the default
  // offset 0.0.
  EXPECT_EQ(read->get_ZDAQ_data_offsets()->elements[15], 0.0);
  ASSERT_EQ(read->get_ZDAQ_data_maps()->length, 16u);
  for (uint32_t i = 0; i < 16; ++i)
    EXPECT_NE(dynamic_cast<KOG_Point_Array *>(read->get_ZDAQ_data_maps()->elements[i]), nullptr) << i;
}

TEST(Output_Preferences, GateChannelRoundTripsByOmissionOrKey) {
  auto record = zdaq_fresh_record<ZDAQ_DAQ_Output_Preferences>();
  EXPECT_TRUE(record->get_ZDAQ_does_output_to_data_repository());
  EXPECT_TRUE(record->get_ZDAQ_second_stdout_state());
  EXPECT_EQ(record->get_ZDAQ_channel_stdout_states()->elements[7], 1u);
  std::string text = zdaq_test_encode(record.get());
  EXPECT_FALSE(zdaq_text_has(text, "ZDAQ_recording_state_channel_index")) << text;
  EXPECT_TRUE(zdaq_text_has(text, "ZDAQ_channel_stdout_states")) << text;
  auto read = zdaq_test_decode<ZDAQ_DAQ_Output_Preferences>(text);
  ASSERT_TRUE(read);
  // An absent key must read as ZDAQ_NO_CHANNEL and not as 0, since 0 is the index of a real
  // channel.
  EXPECT_EQ(read->get_ZDAQ_recording_state_channel_index(), ZDAQ_NO_CHANNEL);

  record->set_ZDAQ_recording_state_channel_index(6);
  record->set_ZDAQ_stdout_format(1);
  // The states default to 1, so a single 0 in slot 2 shows that the stored array, not a fresh
  // default, comes back.
  record->get_ZDAQ_channel_stdout_states()->elements[2] = 0;
  text = zdaq_test_encode(record.get());
  EXPECT_TRUE(zdaq_text_has(text, "ZDAQ_recording_state_channel_index")) << text;
  read = zdaq_test_decode<ZDAQ_DAQ_Output_Preferences>(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->get_ZDAQ_recording_state_channel_index(), 6u);
  EXPECT_EQ(read->get_ZDAQ_stdout_format(), 1u);
  EXPECT_EQ(read->get_ZDAQ_channel_stdout_states()->elements[2], 0u);
  auto copy = zdaq_fresh_record<ZDAQ_DAQ_Output_Preferences>();
  copy->ZDAQ_copy_from(read.get());
  EXPECT_EQ(copy->get_ZDAQ_recording_state_channel_index(), 6u);
  EXPECT_EQ(copy->get_ZDAQ_channel_stdout_states()->elements[2], 0u);
}

TEST(Preference_Record, DecodedRecordsTakeTheCodersOwner) {
  auto record = zdaq_fresh_record<ZDAQ_DAQ_Output_Preferences>();
  ZQ_Ref<ZQ_Root> owner((new ZQ_Root)->KOF_init());
  // The record was encoded with a null owner, so the owner found afterwards can only be the one
  // passed to this decode call.
  auto read = zdaq_test_decode<ZDAQ_DAQ_Output_Preferences>(zdaq_test_encode(record.get()), owner.get());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->get_ZDAQ_owner(), owner.get());
}

TEST(Preferences_Holder, RetainsTheArchiveItReleases) {
  ZQ_Ref<ZQ_Root> archive((new ZQ_Root)->KOF_init());
  {
    ZQ_Ref<ZDAQ_DAQ_Preferences_Holder> holder((new ZDAQ_DAQ_Preferences_Holder)->KOF_init());
    EXPECT_EQ(holder->get_ZDAQ_preferences_archive(), nullptr);
    holder->set_ZDAQ_preferences_archive(archive.get());
    holder->set_ZDAQ_preferences_archive(archive.get());
    // One count belongs to the test's own reference and one to the holder. Setting the same
    // archive twice must not add a third, or it would never be freed.
    EXPECT_EQ(archive->get_KOF_retain_count(), 2u);
    // Making a holder directly must not turn it into the shared one. The check also needs a
    // process in which nothing has set a shared holder before.
    EXPECT_EQ(ZDAQ_DAQ_Preferences_Holder::get_ZDAQ_shared_holder(), nullptr);
  }
  // The holder was destroyed at the end of the block and must have released its reference, leaving
  // only the test's.
  EXPECT_EQ(archive->get_KOF_retain_count(), 1u);
}
