// The application's launch sequence, seen through its step observer, with
// home, configuration and data folders in a temporary folder.
#include "app/ex_zentrac_app.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/preferences/dru_application_preferences.h"
#include "foundation/base/zq_scope_guard.h"
#include "foundation/collections/kof_string.h"
#include "platform/ui/window/zqp_alert.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace launch_test {

std::vector<std::string> launch_steps;
void launch_observe(const char *step) { launch_steps.push_back(step); }

class Launch_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (std::string(home.path()) + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (std::string(home.path()) + "/data").c_str(), 1);
    launch_steps.clear();
    EX_Zentrac_App::set_EX_launch_observer(launch_observe);
  }
  void TearDown() override {
    EX_Zentrac_App::set_EX_launch_observer(nullptr);
    const char *none[] = {"Zentrac"};
    EX_set_process_arguments(1, none);
  }
  ZQ_Temporary_Folder home{"zq_launch"};
};

TEST_F(Launch_Test, AgentLaunchRunsTheStepsInOrderAndOpensNoDocument) {
  const char *arguments[] = {"Zentrac", "ZQ_agent_type"};
  EX_set_process_arguments(2, arguments);
  ZQ_Ref<EX_Zentrac_App> app((new EX_Zentrac_App)->KOF_init());
  app->EX_finish_launching();
  std::vector<std::string> expected{"configuration", "boot-strap(101,1)", "manager UI", "agent flag",
                                    "prepare launch", "did-launch", "apply preferences"};
  EXPECT_EQ(expected, launch_steps);
  EXPECT_EQ(2, KOT_run_mode());
  EXPECT_EQ(101u, EX_Boot_Strap::EX_shared()->get_EX_application_type());
  EXPECT_EQ(1u, EX_Boot_Strap::EX_shared()->get_EX_edition_type());
  ASSERT_NE(nullptr, app->get_EX_document_manager_user_interface());
  EXPECT_EQ((uint32_t)HKFN_AGENT_MODE_AGENT, app->get_EX_document_manager_user_interface()->get_HKFN_agent_mode());
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ASSERT_NE(nullptr, facility);
  EXPECT_NE(nullptr, facility->get_KOT_application_delegate());
  // The companion whose preferences start the page-view servers.
  ZQ_Root *companion = facility->KOT_application_companion();
  ASSERT_NE(nullptr, companion);
  EXPECT_TRUE(companion->KOF_is_kind_of_class(DRU_Server_Edit_Companion::KOF_class_record()));
  // The delegate's launch hook runs once: a second did-finish adds nothing.
  launch_steps.clear();
  app->KOT_did_finish_launching();
  EXPECT_EQ((std::vector<std::string>{"did-launch", "apply preferences"}), launch_steps);
}

TEST_F(Launch_Test, DidLaunchFollowsTheAgentMode) {
  struct { uint32_t mode; std::vector<std::string> steps; } cases[] = {
      {HKFN_AGENT_MODE_NORMAL, {"document", "apply preferences"}},
      {HKFN_AGENT_MODE_AGENT, {"apply preferences"}},
      {2, {}},
  };
  for (auto &c : cases) {
    ZQ_Ref<HKFN_Document_Manager_UI> ui((new HKFN_Document_Manager_UI)->KOF_init());
    EXPECT_EQ((uint32_t)HKFN_AGENT_MODE_NORMAL, ui->get_HKFN_agent_mode());
    ui->set_HKFN_agent_mode(c.mode);
    launch_steps.clear();
    ui->HKFN_application_did_launch();
    EXPECT_EQ(c.steps, launch_steps) << "mode " << c.mode;
  }
}

// A terminate request (SIGTERM) that nobody can confirm saves a changed
// book that has a path before the process ends.
TEST_F(Launch_Test, TerminateSavesAChangedBookThatHasAPath) {
  const char *arguments[] = {"Zentrac", "ZQ_agent_type"};
  EX_set_process_arguments(2, arguments);
  ZQ_Ref<EX_Zentrac_App> app((new EX_Zentrac_App)->KOF_init());
  app->EX_finish_launching();
  // The graphic document manager is not registered yet: the shared
  // facility gets a plain one for the test, and its own back at the end.
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  KOT_Document_Manager_Interface *before = facility->document_manager;
  auto *manager = (new KOT_Document_Manager)->KOT_init_with_user_facility(facility);
  manager->set_KOTN_document_class(KOT_Document::KOF_class_record());
  facility->document_manager = manager;
  ZQ_Scope_Guard restore_manager([facility, manager, before] {
    manager->KOTN_release_all_documents();
    manager->KOF_release();
    facility->document_manager = before;
  });
  const std::string file = std::string(home.path()) + "/Kept.zqibook";
  ZQ_Ref<KOF_String> path(KOF_new_string(file));
  {
    ZQ_Ref<KOT_Document> blank(KOT_Document::KOTN_create_document_for_placement_window_type(nullptr, 0, 5));
    ASSERT_TRUE(blank->KOTN_write_document_to(path.get()));
  }
  ASSERT_TRUE(manager->KOTN_open_path(path.get()));
  ZQ_Ref<KOT_Document> book(dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document()));
  ASSERT_NE(nullptr, book.get());
  book->KOF_retain();
  ASSERT_TRUE(book->get_KOTN_has_saved_path());
  book->KOTN_mark_changed();
  ZQP_alert_clear_answers();
  app->EX_terminate(nullptr);
  EXPECT_FALSE(book->get_KOTN_is_changed());
  EXPECT_EQ(0u, manager->get_KOTN_document_count());
}

}  // namespace launch_test
