// Every operation the acquisition library's classes define can be sent by name.
#include "foundation/core/zq_selector_check.h"

#include <gtest/gtest.h>

#include <string>
#include "foundation/core/zq_root.h"
#include "foundation/tests/support/zq_spelling_check.h"

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_DAQ(void (*note)(const char *, void *), void *context);

TEST(SelectorTables, EveryAcquisitionSettingOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_Quorvel_DAQ(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

// The names the servers, their channels and the device editors send; each
// must be answered with one argument per colon.
static const ZQT_Spelling k_spellings[] = {
    {"ZDAQ_DAQ_Service_Enumerator", "get_ZDAQ_enumerated_units", nullptr},
    {"ZDAQ_DAQ_Service_Enumerator", "get_ZDAQ_enumerated_unit_names", nullptr},
    {"ZDAQ_DAQ_Service_Enumerator", "ZDAQ_copy_unit_name:at:", "ZDAQ_copy_unit_name_at:"},
    {"ZDAQ_DAQ_Service_Enumerator", "ZDAQ_unit_named:", nullptr},
    {"ZDAQ_DAQ_Service_Enumerator", "get_ZDAQ_units_changed", nullptr},
    {"ZDAQ_DAQ_Unit", "get_ZDAQ_unit_status", nullptr},
    {"ZDAQ_DAQ_Unit", "get_ZDAQ_unit_name", nullptr},
    {"ZDAQ_DAQ_USB_UE9_Unit", "get_ZDAQ_ue9_protocol", nullptr},
    {"ZDAQ_DAQ_USB_UE9_Unit", "ZDAQ_write_communication_config", nullptr},
    {"ZDAQ_DAQ_Network_UE9_Unit", "get_ZDAQ_ue9_protocol", nullptr},
    {"ZDAQ_DAQ_UE9_Stream_Protocol", "ZDAQ_parse_ip_address:", nullptr},
    {"ZDAQ_DAQ_UE9_Stream_Protocol", "ZDAQ_format_ip_address:into:", "ZDAQ_format_ip_address_into:"},
    {"ZDAQ_DAQ_UE9_Stream_Protocol", "ZDAQ_build_communication_config", nullptr},
    {"ZDAQ_DAQ_Preference_Record", "ZDAQ_new_default_record", nullptr},
    {"ZDAQ_DAQ_Preference_Record", "ZDAQ_copy_values_from:", nullptr},
    {"ZDAQ_DAQ_Device_Attribute_Preferences", "ZDAQ_new_device_with_source:", nullptr},
    {"ZDAQ_DAQ_Device_Attribute_Preferences", "get_ZDAQ_is_device_enabled", nullptr},
    {"ZDAQ_DAQ_Device_Attribute_Preferences", "get_ZDAQ_message_level", nullptr},
    {"ZDAQ_DAQ_Device_Attribute_Preferences", "set_ZDAQ_message_level:", nullptr},
    {"ZDAQ_DAQ_Generic_Device_Attributes", "set_ZDAQ_analog_input_count:", nullptr},
    {"ZDAQ_DAQ_Generic_Device_Attributes", "get_ZDAQ_digital_output_count", nullptr},
    {"ZDAQ_DAQ_Generic_Device_Attributes", "get_ZDAQ_scan_length", nullptr},
    {"ZDAQ_DAQ_Generic_Device_Attributes", "set_ZDAQ_scan_length:", nullptr},
    {"ZDAQ_DAQ_Generic_Device_Attributes", "set_ZDAQ_is_clocked:", nullptr},
    {"ZDAQ_DAQ_Generic_Device_Attributes", "set_ZDAQ_scan_interval:", nullptr},
    {"ZDAQ_DAQ_Meta_Device_Attributes", "get_ZDAQ_subattributes", nullptr},
    {"ZDAQ_DAQ_Unit_Device_Attributes", "get_ZDAQ_current_configuration", nullptr},
    {"ZDAQ_DAQ_Server_Device_Attributes", "get_ZDAQ_port_number", nullptr},
    {"ZDAQ_DAQ_Server_Device_Attributes", "get_ZDAQ_reset_flag", nullptr},
    {"ZDAQ_DAQ_Server_Device_Attributes", "set_ZDAQ_reset_flag:", nullptr},
    {"ZDAQ_DAQ_Device_Configuration", "get_ZDAQ_digital_output_count", nullptr},
    {"ZDAQ_DAQ_Device_Configuration", "get_ZDAQ_scan_length", nullptr},
    {"ZDAQ_DAQ_Device_Configuration", "set_ZDAQ_scan_interval:", nullptr},
};

TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }

// Sent to a record class, the default-record operation makes a record of
// that very class (not of the class that first declared it).
TEST(SelectorTables, DefaultRecordIsOfTheClassItIsSentTo) {
  const char *classes[] = {"ZDAQ_DAQ_Preference_Record", "ZDAQ_DAQ_Device_Attribute_Preferences",
                           "ZDAQ_DAQ_Generic_Device_Attributes", "ZDAQ_DAQ_Unit_Device_Attributes",
                           "ZDAQ_DAQ_Meta_Device_Attributes", "ZDAQ_DAQ_Server_Device_Attributes",
                           "ZDAQ_DAQ_Signal_Generator_Attributes", "ZDAQ_DAQ_Main_Preferences",
                           "ZDAQ_DAQ_Channel_Mapping_Preferences", "ZDAQ_DAQ_Channel_Derivation_Preferences",
                           "ZDAQ_DAQ_Output_Preferences", "ZDAQ_DAQ_Graph_Output_Preferences",
                           "ZDAQ_DAQ_Signal_Output_Preferences", "ZDAQ_DAQ_Spectrum_Output_Preferences",
                           "ZDAQ_DAQ_Graph_Image_Output_Preferences"};
  for (const char *name : classes) {
    ZQ_Class *cls = KOF_class_from_name(name);
    ASSERT_NE(cls, nullptr) << name;
    const ZQ_Method_Entry *entry = cls->KOF_class_method_for_selector(KOF_selector_from_name("ZDAQ_new_default_record"));
    ASSERT_NE(entry, nullptr) << name;
    ZQ_Root *made = nullptr;
    entry->invoke(nullptr, nullptr, &made);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->get_KOF_class(), cls) << name;
    made->KOF_release();
  }
}
