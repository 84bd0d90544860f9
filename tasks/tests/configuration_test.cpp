// The configuration record read from the main bundle's property list.
#include "tasks/data/ex_configuration.h"

#include "foundation/tests/support/zq_test_support.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "toolkit/online/kotn_manual_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string ex_configuration_test_plist(const std::string &entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}

// A resources root of its own with a main bundle "Test_App"; the shared
// record, the root and the main bundle's name are put back afterwards.
class Configuration_Record_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root = ZQP_bundle_resources_root();
    saved_main = ZQP_main_bundle_name();
    std::filesystem::create_directories(folder.file("Test_App/Resources"));
    ZQP_bundle_set_resources_root(folder.path());
    ZQP_bundle_set_main_bundle_name("Test_App");
    EX_Configuration::EX_set_shared(nullptr);
  }
  void TearDown() override {
    EX_Configuration::EX_set_shared(nullptr);
    ZQP_bundle_set_resources_root(saved_root);
    ZQP_bundle_set_main_bundle_name(saved_main);
  }
  void write_plist(const std::string &text) {
    std::ofstream(folder.file("Test_App/Resources/EX_configuration.plist"), std::ios::binary) << text;
  }
  ZQ_Temporary_Folder folder{"ex_configuration"};
  std::string saved_root, saved_main;
};

TEST_F(Configuration_Record_Test, NoListKeepsTheDefaults) {
  EX_Configuration *record = EX_Configuration::EX_shared();
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(0u, record->get_EX_configuration_type());
  EXPECT_EQ(1u, record->get_EX_export_tool_type());
  EXPECT_EQ(2u, record->get_EX_distribution_type());
  // Made once: the same record afterwards.
  EXPECT_EQ(record, EX_Configuration::EX_shared());
}

TEST_F(Configuration_Record_Test, MakingTheRecordShowsTheManualsContentSwitch) {
  KOTN_Manual_UI::KOTN_set_shows_content_switch(0);
  ZQ_Ref<EX_Configuration> record((new EX_Configuration)->KOF_init());
  EXPECT_EQ(record->get_EX_configuration_type(), 0u);
  EXPECT_EQ(KOTN_Manual_UI::KOTN_shows_content_type_control(), 1);
  // A full configuration, read or kept, shows it again; another leaves it.
  const struct {
    uint32_t type_before;
    const char *entries;
    uint8_t shown;
  } rows[] = {{0, "<key>Type</key><string>Full</string>", 1},
              {0, "<key>Type</key><string>Lite</string>", 0},
              {1, "<key>Other</key><string>x</string>", 1},
              {0, "<key>Other</key><string>x</string>", 0}};
  for (const auto &row : rows) {
    record->set_EX_configuration_type(row.type_before);
    KOTN_Manual_UI::KOTN_set_shows_content_switch(0);
    const std::string list = ex_configuration_test_plist(row.entries);
    EXPECT_TRUE(record->EX_update_from_plist_bytes_length(list.data(), list.size()));
    EXPECT_EQ(KOTN_Manual_UI::KOTN_shows_content_type_control(), row.shown) << row.entries;
  }
  KOTN_Manual_UI::KOTN_set_shows_content_switch(1);
}

TEST_F(Configuration_Record_Test, KeysAreComparedExactly) {
  struct Case {
    const char *entries;
    uint32_t type, export_tool;
  } cases[] = {
      {"<key>Type</key><string>Full</string>", 1, 1},
      {"<key>Type</key><string>full</string>", 0, 1},
      {"<key>Type</key><string>Full </string><key>Export</key><string>No</string>", 0, 0},
      {"<key>Export</key><string>Yes</string>", 0, 1},
      {"<key>Export</key><string>no</string>", 0, 1},
      {"<key>Type</key><string>Full</string><key>Export</key><string>No</string><key>Other</key><string>x</string>",
       1, 0},
      // Values that are not strings count as absent.
      {"<key>Type</key><integer>1</integer><key>Export</key><true/>", 0, 1},
  };
  for (const Case &c : cases) {
    write_plist(ex_configuration_test_plist(c.entries));
    EX_Configuration::EX_set_shared(nullptr);
    EX_Configuration *record = EX_Configuration::EX_shared();
    EXPECT_EQ(c.type, record->get_EX_configuration_type()) << c.entries;
    EXPECT_EQ(c.export_tool, record->get_EX_export_tool_type()) << c.entries;
    EXPECT_EQ(2u, record->get_EX_distribution_type()) << c.entries;
  }
}

TEST_F(Configuration_Record_Test, UnreadableListsLeaveTheDefaultsSilently) {
  for (const std::string &text : {std::string("not a list"), std::string("<plist><array><string>Full</string></array></plist>"),
                                  std::string("<plist><dict><key>Type</key><string>Full</string>")}) {
    write_plist(text);
    EX_Configuration::EX_set_shared(nullptr);
    EX_Configuration *record = EX_Configuration::EX_shared();
    EXPECT_EQ(0u, record->get_EX_configuration_type()) << text;
    EXPECT_EQ(1u, record->get_EX_export_tool_type()) << text;
  }
}

TEST_F(Configuration_Record_Test, AbsentKeysLeaveEarlierValues) {
  ZQ_Ref<EX_Configuration> record((new EX_Configuration)->KOF_init());
  record->set_EX_configuration_type(1);
  record->set_EX_export_tool_type(0);
  const std::string other = ex_configuration_test_plist("<key>Other</key><string>Full</string>");
  EXPECT_TRUE(record->EX_update_from_plist_bytes_length(other.data(), other.size()));
  EXPECT_EQ(1u, record->get_EX_configuration_type());
  EXPECT_EQ(0u, record->get_EX_export_tool_type());
  // A list read later only changes what it names.
  const std::string type = ex_configuration_test_plist("<key>Type</key><string>Lite</string>");
  EXPECT_TRUE(record->EX_update_from_plist_bytes_length(type.data(), type.size()));
  EXPECT_EQ(0u, record->get_EX_configuration_type());
  EXPECT_EQ(0u, record->get_EX_export_tool_type());
  EXPECT_FALSE(record->EX_update_from_plist_bytes_length("x", 1));
  EXPECT_FALSE(record->EX_update_from_plist_bytes_length(nullptr, 0));
}

}  // namespace
