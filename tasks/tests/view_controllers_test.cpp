// The task and tool view controllers: identities, the shared instance and
// its interface file, the hooks, and a tool's sheet ended by Done, Cancel,
// Escape or Help.
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "tasks/controllers/ex_view_controllers.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/tests/ex_test_support.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_bundle_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// What a manager of tools and tasks hears, in order.
class EXT_Tool_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(EXT_Tool_Manager)
 public:
  std::vector<std::string> heard;
  ZQ_Root *tool = nullptr;  // read when the tool ended
  int8_t help_at_end = -1;
  void prepare() { heard.push_back("prepare"); }
  void did_end() {
    heard.push_back("end");
    if (auto *t = dynamic_cast<EX_Tool_View_Controller *>(tool)) help_at_end = t->get_EX_does_show_tool_help();
  }
};
// A task class with its own identity.
class EXT_Own_Task : public EX_Task_View_Controller {
  ZQ_DECLARE_CLASS(EXT_Own_Task)
 public:
  static KOF_String *key() { return EX_data_key("EXT_Own"); }
};
// One that names nothing of its own.
class EXT_Plain_Task : public EX_Task_View_Controller {
  ZQ_DECLARE_CLASS(EXT_Plain_Task)
};
namespace {
const ZQ_Method_Entry k_ext_manager_methods[] = {
    ZQ_METHOD("EX_prepare_for_modal_session", &EXT_Tool_Manager::prepare),
    ZQ_METHOD("EX_did_end_tool", &EXT_Tool_Manager::did_end),
};
const ZQ_Method_Entry k_ext_own_task_class_methods[] = {ZQ_METHOD("EX_task_key", &EXT_Own_Task::key)};
}  // namespace
ZQ_DEFINE_CLASS(EXT_Tool_Manager, ZQ_Root, k_ext_manager_methods, {})
ZQ_DEFINE_CLASS(EXT_Own_Task, EX_Task_View_Controller, {}, k_ext_own_task_class_methods)
ZQ_DEFINE_CLASS(EXT_Plain_Task, EX_Task_View_Controller, {}, {})

namespace {

// A master window that shows one sheet and sends its end answer when the
// sheet ends; the order of what happened goes into `events`.
struct Sheet_Window : KOI_Window {
  std::vector<std::string> *events = nullptr;
  KOI_Window *sheet = nullptr;
  ZQ_Root *target = nullptr;
  ZQ_Selector action = nullptr;
  void KOI_begin_sheet_target_action_context(KOI_Window *s, ZQ_Root *t, ZQ_Selector a, ZQ_Root *) override {
    sheet = s;
    target = t;
    action = a;
    events->push_back("begin");
  }
  void KOI_end_sheet(KOI_Window *s) override {
    if (s != sheet) return;
    events->push_back("sheet ended");
    sheet = nullptr;
    ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOT_init_with_target_action(target, action));
    answer->KOT_send_answer();
  }
};
// A panel that notes a forced end of editing.
struct Noting_Panel : EX_Tool_Window {
  std::vector<std::string> *events = nullptr;
  void KOI_end_editing_for(ZQ_Root *) override { events->push_back("forced end of editing"); }
};
// A text field being edited: it commits when it resigns, or refuses.
struct Edited_Field : KOI_View {
  std::vector<std::string> *events = nullptr;
  bool valid = true;
  uint8_t KOI_resign_first_responder() override {
    if (!valid) return 0;
    events->push_back("committed");
    return 1;
  }
};
// A tool that fills its controls from the model.
struct Counting_Tool : EX_Tool_View_Controller {
  std::vector<std::string> *events = nullptr;
  void EX_update_fields() override {
    EX_Tool_View_Controller::EX_update_fields();
    events->push_back("fields");
  }
};

struct Tool_Scene {
  std::vector<std::string> events;
  ZQ_Ref<EXT_Tool_Manager> manager{static_cast<EXT_Tool_Manager *>((new EXT_Tool_Manager)->KOF_init())};
  Sheet_Window *master = new Sheet_Window;
  Noting_Panel *panel = new Noting_Panel;
  Counting_Tool *tool = new Counting_Tool;
  Tool_Scene() {
    master->events = panel->events = tool->events = &events;
    master->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {800, 600}}, 15, 2, 1);
    panel->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {300, 200}}, 1, 2, 1);
    tool->KOF_init();
    tool->setEX_main_window(panel);
    tool->setEX_manager(manager.get());
    manager->tool = tool;
    manager->heard.clear();
  }
  ~Tool_Scene() {
    tool->KOF_release();
    panel->KOI_close();
    master->KOI_close();
  }
  void show() {
    tool->EX_forward_for_window(master);
    events.clear();
    manager->heard.clear();
  }
};

}  // namespace

TEST(ViewControllers, ShowingAToolPreparesTheManagerLoadsTheFieldsAndBeginsTheSheet) {
  Tool_Scene s;
  s.tool->setEX_does_show_tool_help(1);
  s.tool->EX_forward_for_window(s.master);
  EXPECT_EQ(s.manager->heard, (std::vector<std::string>{"prepare"}));
  EXPECT_EQ(s.events, (std::vector<std::string>{"fields", "begin"}));
  EXPECT_EQ(s.tool->get_EX_does_show_tool_help(), 0);
  EXPECT_EQ(s.tool->get_EX_master_window(), s.master);
  EXPECT_EQ(s.master->sheet, s.panel);
  EXPECT_EQ(s.panel->get_KOI_first_responder(), s.panel);
  // The panel answers to the tool, which the interface file would connect.
  EXPECT_EQ(s.panel->get_KOI_delegate(), s.tool);
}

TEST(ViewControllers, DoneCommitsTheEditedValueBeforeTheSheetEnds) {
  Tool_Scene s;
  auto *field = new Edited_Field;
  ZQ_Ref<KOI_View> held(field->KOI_init_with_frame({{0, 0}, {100, 20}}));
  field->events = &s.events;
  s.show();
  ASSERT_EQ(s.panel->KOI_update_to_first_responder(field), 1);
  s.tool->EX_done(nullptr);
  EXPECT_EQ(s.events, (std::vector<std::string>{"committed", "sheet ended"}));
  EXPECT_EQ(s.manager->heard, (std::vector<std::string>{"end"}));
  EXPECT_EQ(s.manager->help_at_end, 0);

  // A field that refuses its text: the end of editing is forced, then the
  // sheet ends.
  s.show();
  ASSERT_EQ(s.panel->KOI_update_to_first_responder(field), 1);
  field->valid = false;
  s.tool->EX_done(nullptr);
  EXPECT_EQ(s.events, (std::vector<std::string>{"forced end of editing", "sheet ended"}));
}

TEST(ViewControllers, EscapeCancelsAndHelpEndsWithHelpAskedFor) {
  Tool_Scene s;
  auto *field = new Edited_Field;
  ZQ_Ref<KOI_View> held(field->KOI_init_with_frame({{0, 0}, {100, 20}}));
  field->events = &s.events;
  // Escape in the panel reaches the tool: the controls show the model again
  // (no end-editing step), then the sheet ends.
  s.show();
  ASSERT_EQ(s.panel->KOI_update_to_first_responder(field), 1);
  s.panel->KOI_cancel_operation(nullptr);
  EXPECT_EQ(s.events, (std::vector<std::string>{"fields", "sheet ended"}));
  EXPECT_EQ(s.manager->heard, (std::vector<std::string>{"end"}));
  // Escape sent to the tool by name does the same.
  s.show();
  s.tool->KOF_perform_selector_with_object(ZQ_SEL("cancelOperation:"), nullptr);
  EXPECT_EQ(s.events, (std::vector<std::string>{"fields", "sheet ended"}));

  // Help: the manager reads YES after the sheet ended; the next showing
  // clears it.
  s.panel->KOI_update_to_first_responder(nullptr);
  s.show();
  s.tool->EX_show_help(nullptr);
  EXPECT_EQ(s.events, (std::vector<std::string>{"sheet ended"}));
  EXPECT_EQ(s.manager->help_at_end, 1);
  EXPECT_EQ(s.tool->get_EX_does_show_tool_help(), 1);
  s.tool->EX_forward_for_window(s.master);
  EXPECT_EQ(s.tool->get_EX_does_show_tool_help(), 0);
  s.tool->EX_cancel(nullptr);

  // A panel whose delegate does not answer EX_cancel: is left as it is.
  ZQ_Ref<ZQ_Root> other((new ZQ_Root)->KOF_init());
  s.panel->KOI_update_to_delegate(other.get());
  s.show();
  s.panel->KOI_cancel_operation(nullptr);
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(s.master->sheet, s.panel);
  s.panel->KOI_update_to_delegate(s.tool);
  s.tool->EX_cancel(nullptr);
}

TEST(ViewControllers, ManagersAreReferencedNotHeldAndChapterPathsNamed) {
  ZQ_Ref<EXT_Tool_Manager> first(static_cast<EXT_Tool_Manager *>((new EXT_Tool_Manager)->KOF_init()));
  ZQ_Ref<EXT_Tool_Manager> second(static_cast<EXT_Tool_Manager *>((new EXT_Tool_Manager)->KOF_init()));
  ZQ_Ref<EX_Tool_View_Controller> tool((new EX_Tool_View_Controller)->KOF_init());
  // The manager holds its controllers; a hold back would keep both alive
  // for ever.
  tool->setEX_manager(first.get());
  EXPECT_EQ(first->get_KOF_retain_count(), 1u);
  tool->setEX_manager(second.get());
  EXPECT_EQ(second->get_KOF_retain_count(), 1u);
  EXPECT_EQ(tool->EX_manager(), second.get());
  // A manager letting go of a controller it holds leaves it no manager.
  {
    auto *held = static_cast<EX_Tool_View_Controller *>((new EX_Tool_View_Controller)->KOF_init());
    held->KOF_retain();
    held->setEX_manager(first.get());
    EX_Tool_View_Controller *field = held;
    EX_release_managed_controller(field, first.get());
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(held->EX_manager(), nullptr);
    EXPECT_EQ(held->get_KOF_retain_count(), 1u);
    held->KOF_release();
  }
  EXPECT_EQ(KOF_text(EX_task_class_text(EX_Tool_View_Controller::KOF_class_record(), "EX_tool_manual_chapter_path")),
            "Mac/Tools/Introduction/index.html");
  // Without a window or a master the tool's actions do nothing but tell
  // the manager.
  tool->EX_done(nullptr);
  tool->EX_show_help(nullptr);
  EXPECT_TRUE(second->heard.empty());
  tool->EX_did_end_tool();
  EXPECT_EQ(second->heard, (std::vector<std::string>{"end"}));

  // A graph view controller's manager is its task controller; another kind
  // of manager is not.
  ZQ_Ref<EX_Graph_View_Controller> graph((new EX_Graph_View_Controller)->KOF_init());
  ZQ_Ref<EX_Chart_Task_View_Controller> task((new EX_Chart_Task_View_Controller)->KOF_init());
  graph->setEX_manager(task.get());
  EXPECT_EQ(graph->EX_manager(), task.get());
  graph->setEX_manager(first.get());
  EXPECT_EQ(graph->EX_manager(), nullptr);
  EXPECT_EQ(graph->EX_Managed_View_Controller::EX_manager(), first.get());
}

TEST(ViewControllers, TaskIdentitiesAnswerByClassAndHooksLeaveStateAlone) {
  ZQ_Class *base = EX_Task_View_Controller::KOF_class_record();
  const std::pair<const char *, const char *> texts[] = {{"EX_task_key", "EX_Task"},
                                                         {"EX_help_file_name", "EX_task_help"},
                                                         {"EX_selection_image_name", "not_assigned"},
                                                         {"EX_display_title", "Task"}};
  for (const auto &[selector, text] : texts) {
    EXPECT_EQ(KOF_text(EX_task_class_text(base, selector)), text) << selector;
    EXPECT_EQ(KOF_text(EX_task_class_text(EXT_Plain_Task::KOF_class_record(), selector)), text) << selector;
  }
  EXPECT_EQ(KOF_text(EX_task_class_text(EXT_Own_Task::KOF_class_record(), "EX_task_key")), "EXT_Own");
  EXPECT_EQ(KOF_text(EX_task_class_text(EXT_Own_Task::KOF_class_record(), "EX_display_title")), "Task");
  EXPECT_EQ(EX_task_class_text(base, "EX_shared_absent"), nullptr);

  ZQ_Ref<EX_Task_View_Controller> task((new EX_Task_View_Controller)->KOF_init());
  EXPECT_EQ(task->get_EX_minimum_content_length().x, 100);
  EXPECT_EQ(task->get_EX_minimum_content_length().y, 100);
  EXPECT_EQ(task->get_EX_did_initialize(), 0u);
  ZQ_Ref<EXT_Tool_Manager> manager(static_cast<EXT_Tool_Manager *>((new EXT_Tool_Manager)->KOF_init()));
  task->set_EX_user_interface_manager(manager.get());
  Log_Capture log;
  task->EX_close_preferences(nullptr);
  EXPECT_EQ(Log_Capture::lines(), (std::vector<std::string>{"OBSOLETE close preferences"}));
  EXPECT_EQ(task->get_EX_minimum_content_length().x, 100);
  EXPECT_EQ(task->get_EX_main_view(), nullptr);
  EXPECT_EQ(task->get_EX_user_interface_manager(), manager.get());
  task->EX_did_end_tool();
  EXPECT_EQ(manager->heard, (std::vector<std::string>{"end"}));
  // The interface file's outlet and wake, as a load does them.
  ZQ_Ref<KOI_View> view((new KOI_View)->KOI_init_with_frame({{0, 0}, {320, 240}}));
  task->KOF_perform_selector_with_object(ZQ_SEL("set_EX_main_view:"), view.get());
  task->KOF_perform_selector(ZQ_SEL("awakeFromNib"));
  EXPECT_EQ(task->get_EX_minimum_content_length().x, 320);
  EXPECT_EQ(task->get_EX_minimum_content_length().y, 240);
  task->set_EX_main_view(nullptr);
  task->awakeFromNib();
  EXPECT_EQ(task->get_EX_minimum_content_length().x, 0);
}

namespace {

// The chart tasks' bundle from the source tree, or one of the test's own,
// as the bundle root while it lives, with a shared user facility.
struct Task_Bundles {
  Shared_Facility_Scope shared;
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  explicit Task_Bundles(const std::string &root) {
    ZQ_Ref<KOF_String> path(KOF_new_string(root));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(path.get());
    KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  }
  ~Task_Bundles() { KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get()); }
};

const std::string k_ext_source_bundles =
    (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string();

}  // namespace

TEST(ViewControllers, TheSharedTaskIsMadeOnceWithItsInterfaceFile) {
  Task_Bundles bundles(k_ext_source_bundles);
  Quiet_Console quiet;
  EX_Task_View_Controller *shared = EX_Task_View_Controller::EX_shared();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(EX_Task_View_Controller::EX_shared(), shared);
  ASSERT_NE(shared->get_EX_main_view(), nullptr);
  // The main view's size as the file lays it out, not 100 x 100.
  EXPECT_EQ(shared->get_EX_minimum_content_length().x, 640);
  EXPECT_EQ(shared->get_EX_minimum_content_length().y, 420);
  // Loaded once: the bundle's loader made one main view.
  ZQ_Ref<KOF_String> name(KOF_new_string("Quorvel_Chart_Tasks"));
  KOT_Bundle_Loader *loader = KOT_User_Facility::get_KOT_shared_user_facility()->KOT_nib_loader_for_bundle(name.get());
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->get_KOT_top_level_objects()->length, 1u);
  EXPECT_EQ(quiet.reports(), 0u);
}

TEST(ViewControllers, AFileWithoutAMainViewOrNoFileAtAll) {
  ZQ_Temporary_Folder folder{"ex_task_bundle"};
  const std::string resources = folder.file("Quorvel_Chart_Tasks/Resources");
  std::filesystem::create_directories(resources);
  std::ofstream(resources + "/EXT_No_View.nib")
      << "{ layout_views = { view_1 = { view_class = KOI_View; frame = 0 0 50 60; }; }; }";
  Task_Bundles bundles(folder.path());
  ZQ_Ref<EX_Task_View_Controller> bare((new EX_Task_View_Controller)->EX_init_with_nib_utf8_name("EXT_No_View"));
  EXPECT_EQ(bare->get_EX_main_view(), nullptr);
  EXPECT_EQ(bare->get_EX_minimum_content_length().x, 0);
  EXPECT_EQ(bare->get_EX_minimum_content_length().y, 0);
  // A file that is not there: reported, the controller answers as before.
  std::string out;
  ZQ_Ref<EX_Task_View_Controller> missing;
  out = stderr_of([&] { missing.reset((new EX_Task_View_Controller)->EX_init_with_nib_utf8_name("EXT_Absent")); });
  EXPECT_NE(out.find("Could not load nib named: EXT_Absent"), std::string::npos);
  EXPECT_EQ(missing->get_EX_main_view(), nullptr);
  EXPECT_EQ(missing->get_EX_minimum_content_length().x, 100);
  missing->EX_start_loading();
  missing->EX_window_did_resize();
}
