// The tasks windows and tools: the modal-session hand-over, the close
// command over a tool's sheet, the rendezvous, the manual chapters, and
// the chart tasks window's manual locators.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "tasks/controllers/ex_view_controllers.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/tests/ex_test_support.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "tasks/windows/ex_tools.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kot_online_addresses.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "platform/ui/toolbar/zqp_toolbar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A task that counts the modal sessions it prepared for.
struct Preparing_Task : EX_Task_View_Controller {
  int prepared = 0;
  void EX_prepare_for_modal_session() override { ++prepared; }
};
// A tool that notes Done.
struct Done_Tool : EX_Tool_View_Controller {
  int done = 0;
  void EX_done(ZQ_Root *) override { ++done; }
};
// A tasks window with a sheet attached by the test; notes ended sheets.
struct Sheet_Tasks_Window : EX_Tasks_Window {
  std::vector<ZQ_Root *> ended;
  void attach(ZQ_Root *sheet) { KOI_attached_sheet = sheet; }
  void KOI_end_sheet(KOI_Window *sheet) override {
    ended.push_back(sheet);
    KOI_attached_sheet = nullptr;
  }
};
// A window made by the test and closed by it.
template <class W>
W *ext_window(W *made) {
  made->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {400, 300}}, 15, 2, 1);
  return made;
}

}  // namespace

TEST(TasksWindows, ToolsNameTheirManualChapters) {
  const std::pair<const char *, const char *> chapters[] = {
      {"EX_Tool_View_Controller", "Mac/Tools/Introduction/index.html"},
      {"EX_Fetch_View_Controller", "Mac/Tools/Fetch/index.html"},
      {"EX_Text_View_Controller", "Mac/Tools/Text/index.html"},
      {"EX_Data_Edit_View_Controller", "Mac/Tools/Data/index.html"},
      {"EX_Selector_View_Controller", "Mac/Tools/Tasks/index.html"},
      {"EX_Chart_Task_Edit_View_Controller", "Mac/Tools/TaskEdit/index.html"},
      {"EX_Project_Edit_View_Controller", "Mac/Tools/Project/index.html"},
      {"EX_Graph_Edit_View_Controller", "Mac/Tools/Skins/index.html"},
      {"EX_Help_View_Controller", "Mac/Tools/Help/index.html"},
      {"EX_Info_View_Controller", "Mac/Tools/Info/index.html"},
      {"EX_Main_Preferences_View_Controller", "Mac/Tools/Projects/index.html"},
      {"EX_Root_Directory_View_Controller", "Mac/Tools/RootDirectory/index.html"},
  };
  EXPECT_EQ(KOF_text(EX_task_class_text(EX_Chart_Task_View_Controller::KOF_class_record(), "KOT_manual_chapter_path")),
            "Mac/Tasks/Introduction/index.html");
  for (const auto &[name, chapter] : chapters) {
    ZQ_Class *cls = KOF_class_from_name(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_TRUE(cls->KOF_is_subclass_of_class(EX_Tool_View_Controller::KOF_class_record())) << name;
    EXPECT_EQ(KOF_text(EX_task_class_text(cls, "EX_tool_manual_chapter_path")), chapter) << name;
  }
}

TEST(TasksWindows, EachManualIsAPageLocatorOfItsNameAndStartChapter) {
  use_test_configuration_folder();
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  using Show = void (EX_Chart_Tasks_UI::*)(ZQ_Root *);
  using Get = KOT_Manual_Page_Locator *(EX_Chart_Tasks_UI::*)();
  struct Case {
    const char *field;
    Show show;
    Get get;
    const char *name, *start;
  };
  const Case cases[] = {
      {"graph", &EX_Chart_Tasks_UI::EX_show_graph_user_manual, &EX_Chart_Tasks_UI::get_EX_graph_user_manual, "Graph",
       "Mac/Introduction/index.html"},
      {"builder", &EX_Chart_Tasks_UI::EX_show_quorvel_builder_user_manual,
       &EX_Chart_Tasks_UI::get_EX_quorvel_builder_user_manual, "Graph", "Introduction/index.html"},
      {"code", &EX_Chart_Tasks_UI::EX_show_quorvel_code_reference_manual,
       &EX_Chart_Tasks_UI::get_EX_quorvel_code_reference_manual, "QuorvelCode", "Introduction/index.html"},
      {"server", &EX_Chart_Tasks_UI::EX_show_quorvel_server_reference_manual,
       &EX_Chart_Tasks_UI::get_EX_quorvel_server_reference_manual, "QuorvelServer", "Introduction/index.html"},
  };
  // Each opens the manual's online address, handed to the desktop.
  struct Workspace : ZQP_Workspace_Handler {
    std::vector<std::string> opened;
    Workspace() { ZQP_set_workspace_handler(this); }
    ~Workspace() override { ZQP_set_workspace_handler(nullptr); }
    bool open_url(const std::string &url) override {
      opened.push_back(url);
      return true;
    }
  } workspace;
  ZQ_Ref<KOF_String> address(KOF_new_string("https://manual.test.invalid/"));
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, address.get());
  // Showing a manual makes the window first (its missing graph template is
  // reported): keep the console quiet.
  Quiet_Console quiet;
  for (const Case &c : cases) {
    EXPECT_EQ((ui.get()->*c.get)(), nullptr) << c.field << " is made on first use";
    (ui.get()->*c.show)(nullptr);
    ASSERT_FALSE(workspace.opened.empty()) << c.field;
    EXPECT_EQ(workspace.opened.back(), std::string("https://manual.test.invalid/") + c.name) << c.field;
    KOT_Manual_Page_Locator *locator = (ui.get()->*c.get)();
    ASSERT_NE(locator, nullptr) << c.field;
    EXPECT_EQ(KOF_text(locator->get_KOT_manual_name()), c.name) << c.field;
    EXPECT_EQ(KOF_text(locator->get_KOT_start_page()), c.start) << c.field;
    EXPECT_EQ(locator->get_KOT_user_facility(), KOT_User_Facility::get_KOT_shared_user_facility()) << c.field;
  }
  EXPECT_EQ(workspace.opened.size(), 4u);
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, nullptr);

  // A double answers in place of the window's own action.
  struct Selector_Ui : EX_Chart_Tasks_UI {
    int forwarded = 0;
    void EX_forward_selector(ZQ_Root *) override { ++forwarded; }
  };
  ZQ_Ref<Selector_Ui> double_ui(static_cast<Selector_Ui *>((new Selector_Ui)->KOF_init()));
  const uint32_t reported = quiet.reports();
  double_ui->KOF_perform_selector_with_object(ZQ_SEL("EX_forward_selector:"), nullptr);
  EXPECT_EQ(double_ui->forwarded, 1);
  EXPECT_EQ(quiet.reports(), reported);
}

TEST(TasksWindows, TheCurrentTaskPreparesForModalSessionsOfItsWindow) {
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  ui->EX_prepare_for_modal_session();  // no current task: nothing
  auto *task = new Preparing_Task;
  ZQ_Ref<EX_Task_View_Controller> held(task->KOF_init());
  ui->set_EX_current_controller(task);
  ui->EX_prepare_for_modal_session();
  EXPECT_EQ(task->prepared, 1);
  // The tasks window losing key or main state tells its delegate.
  auto *window = ext_window(new Sheet_Tasks_Window);
  window->KOI_update_to_delegate(ui.get());
  window->KOI_resign_key_window();
  window->KOI_resign_main_window();
  EXPECT_EQ(task->prepared, 3);
  ui->EX_did_end_print_operation_success_context_info(nullptr, 1, nullptr);
  ui->EX_finish_help_with_alert_result(1);
  EXPECT_EQ(task->prepared, 3);
  window->KOI_close();
}

TEST(TasksWindows, TheCloseCommandEndsAnAttachedToolInsteadOfTheWindow) {
  auto *window = ext_window(new Sheet_Tasks_Window);
  window->KOF_retain();
  auto *tool = new Done_Tool;
  ZQ_Ref<EX_Tool_View_Controller> held(tool->KOF_init());
  auto *panel = ext_window(new EX_Tool_Window);
  tool->setEX_main_window(panel);
  window->KOI_make_key_and_order_front();
  window->attach(panel);
  // The File menu reaches the window by the menu's names: its Close item
  // is valid while the sheet is up, and the close command ends the tool.
  ZQ_Ref<KOI_Menu_Item> close((new KOI_Menu_Item)->KOF_init());
  close->set_KOI_action(ZQ_SEL("performClose:"));
  ZQ_Root *item = close.get();
  void *args[] = {&item};
  uint8_t valid = 0;
  ASSERT_TRUE(window->KOF_perform_selector_with_arguments(ZQ_SEL("validateMenuItem:"), "C@", args, &valid));
  EXPECT_EQ(valid, 1);
  ASSERT_TRUE(window->KOF_responds_to_selector(ZQ_SEL("performClose:")));
  window->KOF_perform_selector_with_object(ZQ_SEL("performClose:"), close.get());
  EXPECT_EQ(tool->done, 1);
  EXPECT_TRUE(window->ended.empty());
  EXPECT_EQ(window->get_KOI_is_visible(), 1);
  // A sheet whose delegate has no Done: the sheet ends.
  panel->KOI_update_to_delegate(nullptr);
  window->attach(panel);
  window->KOI_perform_close();
  EXPECT_EQ(window->ended, (std::vector<ZQ_Root *>{panel}));
  EXPECT_EQ(window->get_KOI_is_visible(), 1);
  // Without a sheet the window closes as any other; closing it (quit flag
  // NO) releases the window's own reference.
  window->KOI_perform_close();
  EXPECT_EQ(window->get_KOI_is_visible(), 0);
  EXPECT_EQ(window->get_EX_does_quit_on_close(), 0);
  window->KOI_close();
  EXPECT_EQ(window->get_KOF_retain_count(), 1u);
  window->KOF_release();
  held.reset();
  panel->KOI_close();
}

TEST(TasksWindows, TheRendezvousLendsTheTasksWindowWhileItHasNoSheet) {
  ZQ_Ref<EX_Tasks_Rendezvous_Center> center(
      static_cast<EX_Tasks_Rendezvous_Center *>((new EX_Tasks_Rendezvous_Center)->KOT_init_with_user_facility(nullptr)));
  EXPECT_EQ(center->get_EX_tasks_ui(), nullptr);
  EXPECT_EQ(center->KOT_sheet_parent_window(), nullptr);
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  center->set_EX_tasks_ui(ui.get());
  EXPECT_EQ(center->KOT_sheet_parent_window(), nullptr);  // no window yet
  auto *window = ext_window(new Sheet_Tasks_Window);
  ui->set_EX_main_window(window);
  EXPECT_EQ(center->KOT_sheet_parent_window(), window);
  ZQ_Ref<ZQ_Root> sheet((new ZQ_Root)->KOF_init());
  window->attach(sheet.get());
  EXPECT_EQ(center->KOT_sheet_parent_window(), nullptr);
  window->attach(nullptr);
  // Sent by the name the facility components use.
  ZQ_Root *answer = nullptr;
  center->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_window_for_sheets"), "@", nullptr, &answer);
  EXPECT_EQ(answer, window);
  window->KOI_close();
}

TEST(TasksWindows, TheToolbarIsMadeWhenItsInterfaceFileWakes) {
  struct Making_Delegate : EX_Toolbar_Delegate {
    int made = 0;
    void EX_make_toolbar() override { ++made; }
  };
  ZQ_Ref<Making_Delegate> delegate(static_cast<Making_Delegate *>((new Making_Delegate)->KOF_init()));
  delegate->KOF_perform_selector(ZQ_SEL("awakeFromNib"));
  EXPECT_EQ(delegate->made, 1);
  use_test_configuration_folder();
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  // The controller keeps its toolbar's delegate, which does not keep it.
  delegate->setEX_main_ui(ui.get());
  EXPECT_EQ(ui->get_KOF_retain_count(), 1u);
  EXPECT_EQ(delegate->EX_main_ui(), ui.get());
  delegate->setEX_main_ui(nullptr);
  // The window controller keeps its tools and project.
  ZQ_Ref<EX_Text_View_Controller> text((new EX_Text_View_Controller)->KOF_init());
  ui->set_EX_text_view_controller(text.get());
  EXPECT_EQ(text->get_KOF_retain_count(), 2u);
  ui.reset();
  EXPECT_EQ(text->get_KOF_retain_count(), 1u);
  // The base makes its toolbar when it wakes.
  ZQ_Ref<EX_Toolbar_Delegate> base((new EX_Toolbar_Delegate)->KOF_init());
  EXPECT_EQ(base->EX_toolbar_model(), nullptr);
  base->awakeFromNib();
  ASSERT_NE(base->EX_toolbar_model(), nullptr);
}
