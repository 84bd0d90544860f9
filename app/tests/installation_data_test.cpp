// The installation data the build made, against a record encoded afresh.
#include "app/ex_installation_data.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/online/kot_server_preferences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace installation_data_test {

// The file's text without the line that stamps the writing time.
std::string install_data_text(const std::string &path) {
  std::ifstream in(path);
  std::stringstream kept;
  std::string line;
  while (std::getline(in, line))
    if (line.find("notice_date") == std::string::npos) kept << line << '\n';
  return kept.str();
}

TEST(Installation_Data, BuiltServerPreferencesMatchAFreshEncoding) {
  KOT_start_toolkit(1, 0);
  ZQ_Temporary_Folder folder("zq_install_data");
  const std::string fresh = folder.path() + "/server.zqidefinition";
  ASSERT_TRUE(EX_write_default_server_preferences(fresh));
  EXPECT_EQ(install_data_text(fresh), install_data_text(ZENTRAC_DEFAULT_SERVER_PREFERENCES));

  ZQ_Ref<KOT_Server_Preferences> read(EX_read_server_preferences(ZENTRAC_DEFAULT_SERVER_PREFERENCES));
  ASSERT_NE(nullptr, read.get());
  EXPECT_EQ(2u, read->get_KOT_server_type());
  EXPECT_EQ(1u, read->get_KOT_server_report_type());
  EXPECT_EQ(1, read->get_KOT_graph_requests());
  uint8_t others[] = {read->get_KOT_file_requests(),  read->get_KOT_file_admin_requests(),
                      read->get_KOT_execute_requests(), read->get_KOT_cache_requests(),
                      read->get_KOT_admin_requests(), read->get_KOT_guest_requests(),
                      read->get_KOT_mail_requests()};
  for (uint8_t value : others) EXPECT_EQ(0, value);
}

TEST(Installation_Data, UnreadableFilesGiveNoRecord) {
  KOT_start_toolkit(1, 0);
  ZQ_Temporary_Folder folder("zq_install_data");
  EXPECT_EQ(nullptr, EX_read_server_preferences(folder.path() + "/missing"));
  std::ofstream(folder.path() + "/junk") << "{ archive_class = KOF_String; text = 1; }";
  EXPECT_EQ(nullptr, EX_read_server_preferences(folder.path() + "/junk"));
}

}  // namespace installation_data_test
