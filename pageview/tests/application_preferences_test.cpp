// The page-view library's application preferences with a socket server
// double that opens no socket: which servers start for a server type, what
// is written, and what applying the preferences hands the running servers.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_socket_server.h"
#include "pageview/preferences/dru_application_preferences.h"
#include "pageview/statistics/dru_statistics_image_maker.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_server_preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace application_preferences_test {

class Preferences_Test_Server : public NEV_Socket_Server {
  ZQ_DECLARE_CLASS(Preferences_Test_Server)
 public:
  void NEV_run_server_thread(ZQ_Root *) override {}
  void NEV_stop() override {}
  uint8_t NEV_open_listening_socket() override {
    opened++;
    return 1;
  }
  int opened = 0;
};
ZQ_DEFINE_CLASS(Preferences_Test_Server, NEV_Socket_Server, {}, {})

int preferences_test_statistics = 0;
void preferences_test_count_statistics() { preferences_test_statistics++; }

class Application_Preferences_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() + "/data").c_str(), 1);
    KOT_start_toolkit(1, 0);
    // The server preferences folder is made once per process, under the
    // home of that moment: each test points it into its own home.
    ZQ_Ref<KOF_String> folder(KOF_new_string(home.path() + "/data/Quorvel/Server/Preferences"));
    KOT_Application_Edit_Object::KOT_prepare_server_preferences_folder(folder.get());
    DRU_Application_Preferences::set_DRU_server_class(Preferences_Test_Server::KOF_class_record());
    preferences_test_statistics = 0;
    DRU_Statistics_Image_Maker::set_DRU_statistics_observer(preferences_test_count_statistics);
    KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
    companion.reset(static_cast<DRU_Server_Edit_Companion *>(
        (new DRU_Server_Edit_Companion)->KOT_init_with_user_facility(facility)));
    companion->KOT_make_layers();
    preferences = dynamic_cast<DRU_Application_Preferences *>(companion->get_KOT_edit_part());
  }
  void TearDown() override {
    if (preferences) preferences->DRU_stop_servers();
    DRU_Application_Preferences::set_DRU_server_class(nullptr);
    DRU_Statistics_Image_Maker::set_DRU_statistics_observer(nullptr);
  }
  std::string server_file() {
    return KOF_text(KOT_Application_Edit_Object::KOT_server_preferences_folder()) + "/server.zqidefinition";
  }
  ZQ_Temporary_Folder home{"zq_dru_preferences"};
  ZQ_Ref<DRU_Server_Edit_Companion> companion;
  DRU_Application_Preferences *preferences = nullptr;
};

TEST_F(Application_Preferences_Test, ServerTypesStartTheirPairAndTheSameTypeWritesNothing) {
  ASSERT_NE(nullptr, preferences);
  ASSERT_NE(nullptr, preferences->get_DRU_server_preferences());
  preferences->KOT_set_server_type(0);
  EXPECT_FALSE(std::filesystem::exists(server_file()));
  EXPECT_EQ(nullptr, preferences->get_DRU_ipv4_server());

  struct { uint32_t type, ipv4, ipv6; } cases[] = {{2, 3, 5}, {1, 4, 6}};
  for (auto &c : cases) {
    preferences->KOT_set_server_type(c.type);
    ASSERT_NE(nullptr, preferences->get_DRU_ipv4_server()) << c.type;
    ASSERT_NE(nullptr, preferences->get_DRU_ipv6_server()) << c.type;
    EXPECT_EQ(c.ipv4, preferences->get_DRU_ipv4_server()->get_NEV_server_type());
    EXPECT_EQ(c.ipv6, preferences->get_DRU_ipv6_server()->get_NEV_server_type());
    EXPECT_EQ(0u, preferences->get_DRU_ipv4_server()->get_NEV_exits_on_failure());
  }
  EXPECT_TRUE(std::filesystem::exists(server_file()));
  // Each start of a pair starts the processor statistics first.
  EXPECT_EQ(2, preferences_test_statistics);
  std::filesystem::remove(server_file());
  preferences->KOT_set_server_type(1);
  EXPECT_FALSE(std::filesystem::exists(server_file()));
  EXPECT_EQ(2, preferences_test_statistics);

  preferences->KOT_set_server_type(0);
  EXPECT_EQ(nullptr, preferences->get_DRU_ipv4_server());
  EXPECT_EQ(nullptr, preferences->get_DRU_ipv6_server());
}

TEST_F(Application_Preferences_Test, ApplyingHandsLevelsAndPermissionsToRunningServers) {
  ASSERT_NE(nullptr, preferences);
  KOT_Server_Preferences *record = preferences->get_DRU_server_preferences();
  ASSERT_NE(nullptr, record);
  // State with type 0 and nothing running starts nothing.
  preferences->KOT_apply_server_state();
  EXPECT_EQ(nullptr, preferences->get_DRU_ipv4_server());

  record->set_KOT_server_type(2);
  record->set_KOT_server_report_type(3);
  preferences->KOT_apply_server_state();
  ASSERT_NE(nullptr, preferences->get_DRU_ipv4_server());
  // Log type 3 starts quiet and is kept once applied.
  EXPECT_EQ(0, preferences->get_DRU_ipv4_server()->get_NEV_report_level());
  preferences->KOT_apply_server_preferences();
  EXPECT_EQ(3, preferences->get_DRU_ipv4_server()->get_NEV_report_level());
  EXPECT_EQ(3, preferences->get_DRU_ipv6_server()->get_NEV_report_level());
  EXPECT_EQ(3, QC_report_level);
  EXPECT_EQ(1, static_cast<Preferences_Test_Server *>(preferences->get_DRU_ipv4_server())->opened);
  EXPECT_EQ(1, static_cast<Preferences_Test_Server *>(preferences->get_DRU_ipv6_server())->opened);

  struct { uint32_t log_type; int32_t start, applied; } levels[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 0, 3}, {4, 0, 0}};
  for (auto &l : levels) {
    EXPECT_EQ(l.start, DRU_Application_Preferences::DRU_start_report_level(l.log_type)) << l.log_type;
    EXPECT_EQ(l.applied, DRU_Application_Preferences::DRU_applied_report_level(l.log_type)) << l.log_type;
  }
}

}  // namespace application_preferences_test
