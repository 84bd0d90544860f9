// Skins: templates fetched from a loopback server into the project's
// template folder, the failures that store nothing, and the skin archive.
#include "tasks/preferences/ex_skin.h"

#include "ex_test_support.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/tests/support/zqp_test_http_server.h"
#include "tasks/data/ex_main_queue.h"
#include "tasks/data/ex_project_reference.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
namespace fs = std::filesystem;

// Counts the calls that set the flag; a call that clears it with 0 is not counted.
class Skin_Test_Graph : public EX_Graph_View_Controller {
 public:
  // The subclass declares no class record of its own, so it answers with that of its parent.
  ZQ_Class *get_KOF_class() const override { return EX_Graph_View_Controller::KOF_class_record(); }
  int changes = 0;
  void setEX_template_did_change(uint8_t flag) override { changes += flag ? 1 : 0; }
};

// Reads in binary mode, so the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string skin_test_read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each test gets a new fixture, so the counters in graph and tool start afresh. Members are
// destroyed in reverse order: the server goes first and the temporary folder last.
class Skin_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    use_test_configuration_folder();
    // A root directory kept in the user defaults outlives a single test, so it is removed before
    // the temporary library is set.
    KOF_User_Defaults::get_KOF_standard_defaults()->KOF_remove_object_for_key(str(EX_ROOT_DIRECTORY_DEFAULTS_KEY));
    ZQ_Ref<KOF_String> library(KOF_new_string(folder.file("Library")));
    EX_Root_Directory_Preferences::EX_set_library_directory(library.get());
    // The shared preferences are global, so the ones from an earlier test are dropped here, and
    // TearDown drops those of this test.
    EX_Root_Directory_Preferences::EX_set_shared(nullptr);
    ZQ_Ref<EX_Project_Reference> reference((new EX_Project_Reference)->KOF_init());
    reference->set_EX_file_name(str("Project_0"));
    // The project reference is global too. Its file name becomes the last folder in the template
    // and skin paths, which is why templates() ends in Project_0.
    EX_Skin::EX_update_to_project_reference(reference.get());
    skin->setEX_manager(&graph);
    skin->setEX_fetch_controller(tool.get());
  }
  void TearDown() override {
    EX_Skin::EX_update_to_project_reference(nullptr);
    EX_Root_Directory_Preferences::EX_set_library_directory(nullptr);
    EX_Root_Directory_Preferences::EX_set_shared(nullptr);
  }
  // Drains the main queue until the fetch has ended (real time limit).
  bool wait_for_end() {
    // The steady clock keeps the ten second limit independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      // The fetch ends through work on the main queue, which runs only when this thread drains it.
      // Sleeping alone would never see the end.
      EX_drain_main_queue();
      if (!skin->EX_is_fetching()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::string templates() { return folder.file("Library/ZQI/Graph/Templates/Project_0"); }
  // The error code form of the iterator makes a missing folder count as 0 files instead of
  // throwing, which matters where no template was ever stored.
  size_t template_files() {
    std::error_code error;
    size_t count = 0;
    for (auto it = fs::directory_iterator(templates(), error); !error && it != fs::directory_iterator(); ++it) ++count;
    return count;
  }
  ZQ_Temporary_Folder folder{"ex_skin"};
  Skin_Test_Graph graph;
  ZQ_Ref<EX_Skin> skin{(new EX_Skin)->KOF_init()};
  ZQ_Ref<Test_Fetch_Controller> tool{new Test_Fetch_Controller};
  ZQP_Test_Http_Server server;
};

TEST_F(Skin_Test, AFetchedPrimaryTemplateIsStoredUnderTheTimeAndRefetchedInPlace) {
  server.reply_with("book bytes", 200, "application/octet-stream");
  skin->setEX_primary_url_string(str(server.url("/skin.zqibook")));
  // The template name holds a time in whole seconds, so the test takes the time on both sides of
  // the fetch and accepts any stamp in between, ends included.
  const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
  skin->EX_perform_fetch();
  ASSERT_TRUE(wait_for_end());
  const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
  ASSERT_NE(nullptr, skin->get_EX_primary_template_name());
  const std::string name = KOF_text(skin->get_EX_primary_template_name());
  // With a start position of 0, rfind can only match at the front, so this is a prefix test. The
  // prefix has 8 characters, hence the substr(8) that follows.
  ASSERT_EQ(0u, name.rfind("Primary_", 0));
  const uint32_t stamp = uint32_t(std::stoul(name.substr(8)));
  EXPECT_TRUE(stamp >= before && stamp <= after) << name;
  // The name is kept without an extension, while the file on disk has one. The path checks below
  // also expect the bare name.
  EXPECT_EQ("book bytes", skin_test_read(templates() + "/" + name + ".zqibook"));
  EXPECT_EQ((std::vector<std::string>{"Got skin."}), tool->log);
  EXPECT_EQ(1, tool->ended);
  EXPECT_EQ(0, skin->get_EX_fetch_status_code());
  EXPECT_EQ(1, graph.changes);
  // The skin lets go of its fetch controller when a fetch ends, so it has to be set again before
  // each further fetch that should report to it.
  EXPECT_EQ(nullptr, skin->get_EX_fetch_controller());
  ZQ_Autorelease_Scope scope;
  EXPECT_EQ(templates() + "/" + name, KOF_text(skin->EX_template_file_path()));
  Test_Constructor constructor;
  skin->EX_append_file_path_to_constructor(&constructor);
  ASSERT_EQ(1u, constructor.entries.size());
  EXPECT_EQ("file_path", constructor.entries[0].first);
  EXPECT_EQ(templates() + "/" + name, constructor.entries[0].second);

  // A refetch overwrites the same file.
  server.reply_with("second", 200);
  skin->setEX_fetch_controller(tool.get());
  skin->EX_perform_fetch();
  ASSERT_TRUE(wait_for_end());
  // A refetch keeps the existing name even when the clock has moved on; a new stamp would leave
  // two files and break the count below.
  EXPECT_EQ(name, KOF_text(skin->get_EX_primary_template_name()));
  EXPECT_EQ("second", skin_test_read(templates() + "/" + name + ".zqibook"));
  EXPECT_EQ(1u, template_files());
  // Resetting removes the file and the name.
  skin->EX_reset_primary_template_name();
  EXPECT_EQ(nullptr, skin->get_EX_primary_template_name());
  EXPECT_EQ(0u, template_files());
  // One change each for the first fetch, the refetch and the reset.
  EXPECT_EQ(3, graph.changes);
}

// Covers two HTTP errors and a 200 reply with an empty body, which counts as a failure as well.
// The fetch status is the skin's own code, 0 or 1 in these tests, and not the HTTP status.
TEST_F(Skin_Test, FailedRepliesStoreNothingAndReportStatusOne) {
  struct Case {
    int status;
    std::string body, line;
  } cases[] = {
      {404, "missing", "The URL was not found on the server."},
      {500, "error page", "Skin fetch problem (internal server error)."},
      {200, "", "Skin fetch problem (no content)."},
  };
  skin->setEX_primary_url_string(str(server.url("/skin")));
  for (const Case &c : cases) {
    server.reply_with(c.body, c.status);
    // The log is emptied for each case so that it can be compared with a single line. The count of
    // ended fetches is left to run on and reaches 3.
    tool->log.clear();
    skin->setEX_fetch_controller(tool.get());
    skin->EX_perform_fetch();
    ASSERT_TRUE(wait_for_end()) << c.status;
    EXPECT_EQ(1, skin->get_EX_fetch_status_code()) << c.status;
    EXPECT_EQ(std::vector<std::string>{c.line}, tool->log) << c.status;
    EXPECT_EQ(nullptr, skin->get_EX_primary_template_name()) << c.status;
    EXPECT_EQ(0u, template_files()) << c.status;
  }
  EXPECT_EQ(0, graph.changes);
  EXPECT_EQ(3, tool->ended);
}

TEST_F(Skin_Test, OnlyKnownFetchTypesAndOneFetchAtATime) {
  // 3 is not a known fetch type. The fetch ends inside the call, with status 1, one end reported
  // and no request sent, so no waiting is needed.
  skin->setEX_fetch_type(3);
  skin->setEX_primary_url_string(str(server.url("/skin")));
  skin->EX_perform_fetch();
  EXPECT_FALSE(skin->EX_is_fetching());
  EXPECT_EQ(1, skin->get_EX_fetch_status_code());
  EXPECT_EQ(1, tool->ended);
  EXPECT_TRUE(server.requests().empty());

  // Addresses that are not http or https end at once.
  skin->setEX_fetch_type(EX_SKIN_FETCH_PRIMARY);
  // The controller is set again for this attempt, and the count of ended fetches goes from 1 to 2.
  skin->setEX_fetch_controller(tool.get());
  skin->setEX_primary_url_string(str("file:///etc/passwd"));
  skin->EX_perform_fetch();
  EXPECT_FALSE(skin->EX_is_fetching());
  EXPECT_EQ(2, tool->ended);

  // A second fetch while one runs does nothing.
  server.stay_silent();
  skin->setEX_fetch_controller(tool.get());
  skin->setEX_fetch_type(EX_SKIN_FETCH_COLOR_TABLE);
  skin->setEX_color_table_url_string(str(server.url("/table")));
  skin->EX_perform_fetch();
  // The silent server leaves the request unanswered, so the fetch is still running when the second
  // call comes.
  ASSERT_TRUE(skin->EX_is_fetching());
  skin->EX_perform_fetch();
  // Waits at most 40 times 5 milliseconds, about 200 in all, and stops as soon as the server has
  // seen a request.
  for (int i = 0; i < 40 && server.requests().empty(); ++i) {
    EX_drain_main_queue();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(1u, server.requests().size());
  EXPECT_EQ(2, tool->ended);
  // A connection error keeps the templates already there.
  skin->setEX_primary_template_name(str("Primary_1"));
  ZQ_Ref<KOF_String> error(KOF_new_string("refused"));
  // Called directly in place of a real connection failure. It ends the running fetch at once, and
  // the third end is reported.
  skin->EX_finish_data_session_with_error(error.get());
  EXPECT_FALSE(skin->EX_is_fetching());
  EXPECT_EQ("Primary_1", KOF_text(skin->get_EX_primary_template_name()));
  EXPECT_EQ("Connection failed with error: refused", tool->log.back());
  EXPECT_EQ(3, tool->ended);
  // Without a running fetch there is nothing to finish.
  skin->EX_finish_data_session();
  // The status is still the 1 left by the failed fetch.
  EXPECT_EQ(1, skin->get_EX_fetch_status_code());
}

// Saves a skin, reads it back under the same file name and deletes the project's skins. The name
// with "../" leads to the very file just saved, so a null result shows that the name itself is
// refused and not that the file is absent.
TEST_F(Skin_Test, TheSkinArchiveKeepsItsAddressesAndTemplateNames) {
  skin->setEX_file_name(str("Bars"));
  skin->setEX_primary_url_string(str("http://example.invalid/a"));
  skin->setEX_color_table_template_name(str("Color_Table_7"));
  // Set to something other than the primary type on purpose: the skin read back has the primary
  // type again, so the fetch type does not survive the archive.
  skin->setEX_fetch_type(EX_SKIN_FETCH_COLOR_TABLE);
  skin->EX_save_to_file();
  ASSERT_TRUE(fs::is_regular_file(folder.file("Library/ZQI/Graph/Skins/Project_0/Bars.skin")));
  ZQ_Ref<EX_Skin> back(EX_Skin::EX_new_skin_with_file_name(str("Bars")));
  EXPECT_EQ("http://example.invalid/a", KOF_text(back->get_EX_primary_url_string()));
  EXPECT_EQ("Color_Table_7", KOF_text(back->get_EX_color_table_template_name()));
  // A template name that was not set comes back as null, whereas the address of a new skin,
  // checked further down, is an empty string.
  EXPECT_EQ(nullptr, back->get_EX_primary_template_name());
  EXPECT_EQ(uint32_t(EX_SKIN_FETCH_PRIMARY), back->get_EX_fetch_type());
  EXPECT_FALSE(back->EX_is_template_valid());
  // Names from outside stay in the folder; an unknown name makes a new skin.
  EXPECT_EQ(nullptr, EX_Skin::EX_archived_skin_with_file_name(str("../Project_0/Bars")));
  ZQ_Ref<EX_Skin> fresh(EX_Skin::EX_new_skin_with_file_name(str("Other")));
  EXPECT_EQ("", KOF_text(fresh->get_EX_primary_url_string()));
  // Removes the project's whole skin folder and not just the files in it.
  EX_Skin::EX_delete_all_skins_for_project_file_name(str("Project_0"));
  EXPECT_FALSE(fs::exists(folder.file("Library/ZQI/Graph/Skins/Project_0")));
}

}  // namespace
