// The chart tasks window's tools on their own interface files: the fetch
// tool against a local server and over an array data set, the projects
// tool's names and selection, the info tool's escaped query table and
// open-template button, the help tool's form links, and the task
// selector's grid.
#include "engine/tests/support/hk_test_support.h"
#include "foundation/files/kof_preferences.h"
#include "platform/tests/support/zqp_test_http_server.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"
#include "platform/web/zqp_web_view.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/data/ex_histogram_data.h"
#include "tasks/data/ex_main_queue.h"
#include "tasks/data/ex_preferences.h"
#include "tasks/data/ex_project_reference.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/chart/ex_task_controllers.h"
#include "tasks/preferences/ex_skin.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_user_defaults.h"
#include "tasks/project/ex_project.h"
#include "tasks/tests/ex_test_support.h"
#include "tasks/windows/ex_data_tools.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "tasks/windows/ex_tool_controls.h"
#include "tasks/windows/ex_tools.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_cell.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_native_controls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The chart tasks' bundle of the source tree and a local facility, so the
// tools load their own interface files.
struct ETT_Bundles {
  // Members are built in the order written, so the shared scope is in place first and goes away
  // last, and saved_root reads the frameworks directory before the constructor body replaces it.
  Shared_Facility_Scope shared;
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  // The order matters: the configuration folder and the frameworks directory are set before the
  // local facility is asked for, so whatever the facility looks up already finds the test's
  // folders.
  ETT_Bundles() {
    use_test_configuration_folder();
    // Goes two levels up from the test data folder and then into the resources: a data folder of
    // /src/tasks/data, say, gives /src/resources/Bundles.
    ZQ_Ref<KOF_String> root(KOF_new_string(
        (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string()));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
    KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  }
  // The frameworks directory is static state of the loader, so the saved value is put back for the
  // tests that run next in the same process.
  ~ETT_Bundles() { KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get()); }
};

// A tool made as the chart tasks window makes it: its interface file,
// the manager, EX_initialize.
template <class Tool>
ZQ_Ref<Tool> ett_tool(const char *nib, ZQ_Root *manager) {
  // The reference holds what KOF_init returns, and the tool is handed back to the test, whose
  // variable keeps it alive. The interface file is loaded with the tool as its owner before the
  // manager is set and EX_initialize runs.
  ZQ_Ref<Tool> tool(static_cast<Tool *>((new Tool)->KOF_init()));
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_Chart_Tasks"));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  // A missing facility or loader counts as a failed load and reports the file's name. The check is
  // not fatal, so a tool is returned in any case, and tests that need a control assert that it is
  // not null.
  EXPECT_TRUE(loader && loader->KOT_load_nib_named_characters_owner(nib, tool.get())) << nib;
  tool->setEX_manager(manager);
  tool->EX_initialize();
  return tool;
}

// A task over one data set (an array when `array`), counting updates.
struct ETT_Task : EX_Chart_Task_View_Controller {
  // A plain pointer that owns nothing. Each test keeps the data set in a reference declared before
  // the task's, so the data set outlives the task.
  EX_Data *data = nullptr;
  int updates = 0;
  EX_Data *get_EX_primary_data() override { return data; }
  void EX_update_from_data() override { ++updates; }
  // Counts through EX_selected_data, so an array data set reports its chosen member and not
  // itself. With no data set, or nothing selected, the text is "0 points".
  KOF_String *EX_points_count_string() override {
    EX_Data *shown = data ? data->EX_selected_data() : nullptr;
    return str(std::to_string(shown ? shown->get_EX_points_count() : 0) + " points");
  }
};

// Polls until the data set stops fetching, running the main queue on each pass because a fetch
// hands its results over there. Returns false once the time is up. The limit is measured on the
// steady clock, so it still works while a test has put the platform clock on virtual time.
bool ett_drain_until(EX_Data *data, double seconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    EX_drain_main_queue();
    if (!data->EX_is_fetching()) {
      // The fetch may have ended between the drain above and the check, leaving its last work on
      // the queue. This second drain runs that work before the test looks at the results.
      EX_drain_main_queue();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// What the desktop was asked to open.
struct ETT_Workspace : ZQP_Workspace_Handler {
  std::vector<std::string> urls;
  // Notes the address and reports success, so the caller takes it as opened while no browser or
  // mail program starts.
  bool open_url(const std::string &url) override {
    urls.push_back(url);
    return true;
  }
  // The handler is one global pointer to this object. The destructor sets it to null and not to an
  // earlier handler, so two of these must not be alive at once.
  ETT_Workspace() { ZQP_set_workspace_handler(this); }
  ~ETT_Workspace() override { ZQP_set_workspace_handler(nullptr); }
};

}  // namespace

TEST(FetchTool, AnEmptyUrlOnlyAsksForOneAndAFetchFillsTheData) {
  ETT_Bundles bundles;
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  ZQ_Ref<EX_Scalars_Data> data((new EX_Scalars_Data)->KOF_init());
  data->EX_make_example_points();
  // The plain pointer is kept to reach the test's own members, such as data and updates, while the
  // reference on the next line owns the object.
  auto *task = new ETT_Task;
  ZQ_Ref<EX_Chart_Task_View_Controller> held(task->KOF_init());
  task->data = data.get();
  data->set_EX_manager(task);
  ui->set_EX_current_controller(task);
  ZQ_Ref<EX_Fetch_View_Controller> tool = ett_tool<EX_Fetch_View_Controller>("EX_Fetch_View_Controller", ui.get());
  ASSERT_NE(tool->get_EX_fetch_url_text_field(), nullptr);
  tool->EX_start_loading();
  // The chooser picks a member of an array data set. This task shows a single data set, so the
  // tool hides it when it starts loading.
  EXPECT_TRUE(ex_tool_is_hidden(tool->get_EX_fetch_index_pub())) << "no array: no chooser";

  ex_tool_set_text(tool->get_EX_fetch_url_text_field(), "");
  // With an empty field the tool stops at the message: no fetch begins, the button stays usable
  // and there is nothing to drain.
  tool->EX_fetch(nullptr);
  EXPECT_EQ(ex_tool_text(tool->get_EX_fetch_log_text_view()), "Please enter a URL into the field provided.");
  EXPECT_TRUE(ex_tool_is_enabled(tool->get_EX_fetch_button()));
  EXPECT_FALSE(data->EX_is_fetching());

  ZQP_Test_Http_Server server;
  // The body is four numbers parted by blanks, which gives four points, the last of them, at index
  // 3, being 10.
  server.reply_with("7 8 9 10");
  ex_tool_set_text(tool->get_EX_fetch_url_text_field(), server.url("/values.txt"));
  tool->EX_fetch(nullptr);
  // Looked at before anything drains the main queue, while the fetch is still under way. The
  // button is usable again only after ett_drain_until has run the queue.
  EXPECT_FALSE(ex_tool_is_enabled(tool->get_EX_fetch_button())) << "disabled while it runs";
  ASSERT_TRUE(ett_drain_until(data.get()));
  EXPECT_EQ(data->get_EX_points_count(), 4u);
  EXPECT_EQ(data->get_EX_scalars()[3], 10);
  EXPECT_TRUE(ex_tool_is_enabled(tool->get_EX_fetch_button()));
  EXPECT_EQ(ex_tool_text(tool->get_EX_points_count_text_field()), "4 points");
  // The fetch starts its log afresh: the earlier request for a URL is gone, and the result follows
  // the opening line.
  EXPECT_EQ(ex_tool_text(tool->get_EX_fetch_log_text_view()), "Performing Fetch.\nGot 4 data points.");
  EXPECT_EQ(KOF_text(data->get_EX_fetch_url_string()), server.url("/values.txt"));

  // A reply that is no success leaves the data as it was.
  server.reply_with("1 2", 500);
  // The failing reply carries a readable body of two numbers. Had it been taken, there would be 2
  // points starting with 1; the checks still find 4 points starting with 7.
  tool->EX_fetch(nullptr);
  ASSERT_TRUE(ett_drain_until(data.get()));
  EXPECT_EQ(data->get_EX_points_count(), 4u);
  EXPECT_EQ(data->get_EX_scalars()[0], 7);
  // Locals are destroyed in reverse order, so ui outlives the task. It lets go of the controller
  // here, while the task still exists.
  ui->set_EX_current_controller(nullptr);
}

TEST(FetchTool, TheHistogramsUrlGoesToTheArrayOrTheChosenMember) {
  ETT_Bundles bundles;
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  ZQ_Ref<EX_Histogram_Array_Data> histograms((new EX_Histogram_Array_Data)->KOF_init());
  // No member is added by hand in this test. The array makes its members from this class, and the
  // check on member 2 further down relies on that.
  histograms->set_EX_factory_class(EX_Histogram_Data::KOF_class_record());  // as the histograms task sets it
  auto *task = new ETT_Task;
  ZQ_Ref<EX_Chart_Task_View_Controller> held(task->KOF_init());
  task->data = histograms.get();
  // Makes the task work with a chosen array index, which together with the array data set brings
  // the chooser into view.
  task->set_EX_does_use_selected_array_index(1);
  ui->set_EX_current_controller(task);
  ZQ_Ref<EX_Fetch_View_Controller> tool = ett_tool<EX_Fetch_View_Controller>("EX_Fetch_View_Controller", ui.get());
  tool->EX_start_loading();
  EXPECT_FALSE(ex_tool_is_hidden(tool->get_EX_fetch_index_pub()));
  const struct {
    // Item 0 is taken by the whole array, so members are shifted by one: item 3 means member 2,
    // the index checked after the loop.
    uint32_t chooser;  // 0 the whole array, k + 1 member k
    const char *url;
  } rows[] = {{0, "http://127.0.0.1:9/all.txt"}, {3, "http://127.0.0.1:9/member2.txt"}};
  for (const auto &row : rows) {
    ex_tool_select(tool->get_EX_fetch_index_pub(), row.chooser);
    // The choice is made before the address is typed, because changing the choice commits the
    // field to the target chosen before. Typed first, the address would go to the wrong target.
    tool->EX_update_fetch_index(nullptr);
    ex_tool_set_text(tool->get_EX_fetch_url_text_field(), row.url);
    tool->EX_update_fetch_url(nullptr);
    tool->EX_update_data();
  }
  EXPECT_EQ(task->get_EX_selected_fetch_array_index(), 2u);
  EXPECT_EQ(KOF_text(histograms->get_EX_fetch_url_string()), "http://127.0.0.1:9/all.txt");
  // Fatal, because the next line reads through this pointer.
  ASSERT_NE(histograms->EX_data_c_array[2], nullptr);
  EXPECT_EQ(KOF_text(histograms->EX_data_c_array[2]->get_EX_fetch_url_string()), "http://127.0.0.1:9/member2.txt");
  // Choosing the whole array again first commits an edit to member 2.
  ex_tool_set_text(tool->get_EX_fetch_url_text_field(), "http://127.0.0.1:9/edited.txt");
  // EX_update_data is deliberately not called after this edit, so the change of index below is the
  // only step that can store the text in member 2.
  tool->EX_update_fetch_url(nullptr);
  ex_tool_select(tool->get_EX_fetch_index_pub(), 0);
  tool->EX_update_fetch_index(nullptr);
  EXPECT_EQ(KOF_text(histograms->EX_data_c_array[2]->get_EX_fetch_url_string()), "http://127.0.0.1:9/edited.txt");
  // The whole array has an index value of its own. Chooser item 0 must not come out as index 0,
  // which is the first member.
  EXPECT_EQ(task->get_EX_selected_fetch_array_index(), EX_WHOLE_ARRAY_INDEX);
  // After the commit the field is filled again from the new target, so it shows the array's
  // address and not the one just edited.
  EXPECT_EQ(ex_tool_text(tool->get_EX_fetch_url_text_field()), "http://127.0.0.1:9/all.txt");
  ui->set_EX_current_controller(nullptr);
}

namespace {
// The projects tool over a chart tasks window with three projects.
struct ETT_Projects {
  ETT_Bundles bundles;
  ZQ_Ref<EX_Chart_Tasks_UI> ui{(new EX_Chart_Tasks_UI)->KOF_init()};
  ZQ_Ref<EX_Main_Preferences_View_Controller> tool;
  EX_Main_Preferences *main = nullptr;
  // The main preferences already hold one project, the default, so the two added here make three
  // rows: 0 the default, 1 Alpha, 2 Beta. The names are set before the tool starts loading, so its
  // table lists them from the start.
  ETT_Projects() {
    main = ui->get_EX_main_preferences();
    // Without preferences the tool stays an empty reference, and table(), info() and button()
    // would read through null. A fatal assertion cannot be used in a constructor, so each test
    // checks main before it uses them.
    if (!main) return;
    ex_set_string(main->EX_append_project_reference()->get_EX_short_name(), "Alpha");
    ex_set_string(main->EX_append_project_reference()->get_EX_short_name(), "Beta");
    tool = ett_tool<EX_Main_Preferences_View_Controller>("EX_Main_Preferences_View_Controller", ui.get());
    tool->awakeFromNib();
    tool->EX_start_loading();
  }
  // Null when the interface file supplies a table of another class, which the first test checks
  // for.
  EX_Table_View *table() { return dynamic_cast<EX_Table_View *>(tool->get_EX_projects_table_view()); }
  std::string info() { return ex_tool_text(tool->get_EX_project_info_text_field()); }
  std::string button() { return ex_tool_title(tool->get_EX_update_to_current_project_button()); }
};
}  // namespace

TEST(ProjectsTool, NamesAreCheckedAndTheDefaultProjectIsKept) {
  ETT_Projects p;
  ASSERT_NE(p.main, nullptr);
  ASSERT_NE(p.table(), nullptr);
  EXPECT_EQ(p.table()->EX_number_of_rows(), 3u);
  EXPECT_EQ(KOF_text(p.table()->EX_text_at_row(0)), "Default (Current)");
  EXPECT_EQ(p.info(), "Please select a project.");
  // A new project goes in after the selected row. With no row selected the tool only explains
  // itself, and the count stays at three.
  p.tool->EX_add_project(nullptr);
  EXPECT_EQ(p.info(), "No project selected for insert.");
  EXPECT_EQ(p.main->EX_project_reference_count(), 3u);

  // The default project keeps its name and cannot be deleted, so both controls are disabled. It is
  // also the current one, which the button's title says.
  p.table()->EX_select_row(0);
  EXPECT_EQ(p.info(), "The Default project name can not be changed.");
  EXPECT_FALSE(ex_tool_is_enabled(p.tool->get_EX_short_name_text_field()));
  EXPECT_FALSE(ex_tool_is_enabled(p.tool->get_EX_delete_project_button()));
  EXPECT_EQ(p.button(), "Is Current Project");

  p.table()->EX_select_row(1);
  EXPECT_EQ(p.button(), "Make Current Project");
  const struct {
    const char *name;
    const char *info;
    const char *button;
    const char *kept;
  } rows[] = {
      {"Beta", "There is already a project with this name. The project name must be unique.",
       "Is Not A Valid Project Name", "Alpha"},
      {"Alpha", "The project name is the same as before.", "Is Not A Valid Project Name", "Alpha"},
      {"", "The project name must not be blank.", "Is Not A Valid Project Name", "Alpha"},
      {"..", "The project name must not be \".\" or \"..\" nor hold \"/\" or \"\\\".", "Is Not A Valid Project Name",
       "Alpha"},
      {"a/b", "The project name must not be \".\" or \"..\" nor hold \"/\" or \"\\\".", "Is Not A Valid Project Name",
       "Alpha"},
      {"..notes", "The new project name is valid.", "Make Current Project", "..notes"},
  };
  for (const auto &row : rows) {
    ex_tool_set_text(p.tool->get_EX_short_name_text_field(), row.name);
    // Setting the text does not check it. This action does, and it stores the name at once when it
    // is valid.
    p.tool->EX_update_short_name(nullptr);
    EXPECT_EQ(p.info(), row.info) << row.name;
    EXPECT_EQ(p.button(), row.button) << row.name;
    // Read from the preferences and not from the field, which still shows the refused text.
    EXPECT_EQ(KOF_text(p.main->EX_project_reference_at_index(1)->get_EX_short_name()), row.kept) << row.name;
  }
}

TEST(ProjectsTool, DeletingTheLastRowLeavesNoSelectionAndReadsNothingPastTheList) {
  ETT_Projects p;
  ASSERT_NE(p.main, nullptr);
  // Row 2 is the last of three. After the deletion the valid rows are 0 and 1, so the kept index 2
  // points one past the end.
  p.table()->EX_select_row(2);
  EXPECT_EQ(p.tool->get_EX_selected_project_index(), 2u);
  p.tool->EX_remove_project(nullptr);
  EXPECT_EQ(p.main->EX_project_reference_count(), 2u);
  // The list is shorter than the kept index: no selection, nothing read.
  EXPECT_EQ(p.info(), "Please select a project.");
  // This value marks "no selection". It lies far beyond the rows here, so it cannot be mistaken
  // for one of them.
  EXPECT_EQ(p.tool->get_EX_selected_project_index(), 999999u);
  // Add is disabled as well, since it needs a selected row to insert after.
  EXPECT_FALSE(ex_tool_is_enabled(p.tool->get_EX_add_project_button()));
  EXPECT_FALSE(ex_tool_is_enabled(p.tool->get_EX_delete_project_button()));
  EXPECT_FALSE(ex_tool_is_enabled(p.tool->get_EX_short_name_text_field()));
  // Calls the action directly although its button is disabled: the action makes its own check,
  // reports the missing selection and removes nothing.
  p.tool->EX_remove_project(nullptr);
  EXPECT_EQ(p.info(), "No project selected for deletion.");
  EXPECT_EQ(p.main->EX_project_reference_count(), 2u);
  // These two actions have no result to compare. With nothing selected they have to return without
  // looking up a project.
  p.tool->EX_update_short_name(nullptr);
  p.tool->EX_update_to_current_project(nullptr);
  // Add after a selected row.
  p.table()->EX_select_row(0);
  p.tool->EX_add_project(nullptr);
  EXPECT_EQ(p.main->EX_project_reference_count(), 3u);
}

TEST(InfoTool, TheQueryTableIsEscapedAndTheTemplateButtonFollowsTheConfiguration) {
  ETT_Bundles bundles;
  ZQ_Ref<EX_Configuration> configuration((new EX_Configuration)->KOF_init());
  // The configuration is shared state which the tools read, so it is set before the first tool is
  // made and cleared at the end of the test, before this reference releases it.
  EX_Configuration::EX_set_shared(configuration.get());
  // The type is set before the window and the tool are made, and both are made anew on each pass,
  // so the button's state comes from the type and not from the pass before.
  for (uint32_t type : {0u, 1u}) {
    configuration->set_EX_configuration_type(type);
    ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
    ZQ_Ref<EX_Info_View_Controller> info = ett_tool<EX_Info_View_Controller>("EX_Info_View_Controller", ui.get());
    // Type 0 hides and disables the button and type 1 shows and enables it. Both properties are
    // checked because they are set separately on a control.
    EXPECT_EQ(ex_tool_is_hidden(info->get_EX_open_template_button()), type == 0) << type;
    EXPECT_EQ(ex_tool_is_enabled(info->get_EX_open_template_button()), type != 0) << type;
    EXPECT_NE(dynamic_cast<KOT_Web_View *>(info->get_EX_info_webview()), nullptr);
  }
  // The HTML constructor the info tool loads.
  ZQ_Ref<EX_HTML_Dictionary_Constructor> table((new EX_HTML_Dictionary_Constructor)->KOF_init());
  // The constructor is used in a fixed order: reset, append the pairs, finish the HTML, and only
  // then read the table string.
  table->QC_reset();
  table->QC_append_key_string_value("main_title", str("<b>&"));
  table->EX_finish_html();
  const std::string html = KOF_text(table->get_EX_table_string());
  // The value <b>& must come out as &lt;b&gt;&amp;. The second check makes sure that the raw text
  // does not stand in the table beside the escaped one.
  EXPECT_NE(html.find("&lt;b&gt;&amp;"), std::string::npos);
  EXPECT_EQ(html.find("<b>&"), std::string::npos);
  EX_Configuration::EX_set_shared(nullptr);
}

TEST(HelpTool, LinksAndFormsOpenInTheBrowserWithBlanksForPlus) {
  ETT_Bundles bundles;
  ETT_Workspace workspace;
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  ZQ_Ref<EX_Help_View_Controller> help = ett_tool<EX_Help_View_Controller>("EX_Help_View_Controller", ui.get());
  auto *web = dynamic_cast<KOT_Web_View *>(help->get_EX_help_webview());
  ASSERT_NE(web, nullptr);
  help->EX_load_overall_help_file();
  EXPECT_NE(ZQP_web_view_html(web->get_KOT_platform_view()).find("Chart Tasks"), std::string::npos);
  // False means that the web view does not follow the navigation itself; the address goes to the
  // workspace handler instead. A form writes a blank as a plus sign, and the tool turns it into
  // %20, so q=a+b arrives as q=a%20b.
  EXPECT_FALSE(ZQP_web_view_simulate_navigation(web->get_KOT_platform_view(), "https://example.com/search?q=a+b",
                                                ZQP_NAVIGATION_FORM_SUBMITTED, true));
  EXPECT_FALSE(ZQP_web_view_simulate_navigation(web->get_KOT_platform_view(), "https://example.com/page",
                                                ZQP_NAVIGATION_LINK_ACTIVATED, true));
  // Comparing the whole list checks the order and that each navigation opened one address. The
  // plain link has no plus sign and arrives unchanged.
  EXPECT_EQ(workspace.urls,
            (std::vector<std::string>{"https://example.com/search?q=a%20b", "https://example.com/page"}));
  // No support address set: no mail to a made-up one.
  help->EX_email_support(nullptr);
  EXPECT_EQ(workspace.urls.size(), 2u);
  EX_set_help_setting("support_address", "support@maker.test");
  help->EX_email_support(nullptr);
  // The setting outlasts this test's objects, so it is emptied before the fatal check below, which
  // could leave the test early.
  EX_set_help_setting("support_address", "");
  ASSERT_EQ(workspace.urls.size(), 3u);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // "begins with". What follows the greeting in the body is left open.
  EXPECT_EQ(workspace.urls[2].rfind("mailto:support@maker.test?subject=Technical%20Support"
                                    "&body=Dear%20ZQI%20Technical%20Support,",
                                    0),
            0u)
      << workspace.urls[2];
}

TEST(SelectorTool, TwelveCellsForTenTasksAndTheStoredTaskSelected) {
  ETT_Bundles bundles;
  KOF_String *key = EX_data_key("EX_view_controller_index");
  // The stored index is beyond the ten tasks on purpose. The tool brings it down to the last one,
  // so 15 ends up selecting the cell with tag 9, as checked at the end.
  KOF_Preferences::get_KOF_standard_preferences()->KOF_set_integer_for_key(15, key);
  ZQ_Ref<EX_Project> project((new EX_Project)->KOF_init());  // fills the task table
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  ZQ_Ref<EX_Selector_View_Controller> tool = ett_tool<EX_Selector_View_Controller>("EX_Selector_View", ui.get());
  auto *matrix = dynamic_cast<KOT_Native_Matrix *>(tool->get_EX_selection_matrix());
  ASSERT_NE(matrix, nullptr);
  // Only the product is compared here; the loop below relies on three rows of four.
  ASSERT_EQ(matrix->get_KOI_2D_length().index_1 * matrix->get_KOI_2D_length().index_2, 12u);
  for (uint32_t i = 0; i < 12; ++i) {
    // Turns the running number into row and column: 9 becomes row 2, column 1. The tag must equal
    // the running number, since it tells which task a cell stands for.
    auto *cell = dynamic_cast<KOT_Native_Button_Cell *>(matrix->KOI_entry_at_2D_index({i / 4, i % 4}));
    ASSERT_NE(cell, nullptr) << i;
    EXPECT_EQ(cell->get_KOI_tag(), i);
    // Cells 10 and 11 have no task. They stay in the grid to fill its last row, but are disabled
    // and transparent so they can be neither used nor seen.
    EXPECT_EQ(cell->get_KOI_is_enabled() != 0, i < 10) << i;
    EXPECT_EQ(cell->native.transparent, i >= 10) << i;
  }
  auto *selected = dynamic_cast<KOI_Cell *>(matrix->KOI_selected_entry());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->get_KOI_tag(), 9u);
  // The preferences outlive this test, and a leftover index would decide which task later tests
  // start with.
  KOF_Preferences::get_KOF_standard_preferences()->KOF_remove_object_for_key(key);
}

TEST(SelectorTool, PickingATaskStoresItsIndexAndSwitchesToIt) {
  ETT_Bundles bundles;
  KOF_String *key = EX_data_key("EX_view_controller_index");
  // Starts with no stored index, so the value read after a pick can only come from that pick.
  KOF_Preferences::get_KOF_standard_preferences()->KOF_remove_object_for_key(key);
  struct Switching_Ui : EX_Chart_Tasks_UI {
    std::vector<EX_Task_View_Controller *> switched;
    // Takes the place of the real switch and only notes which controller was asked for. The
    // pointers are not owned, so they are good only while the window's object is alive.
    void EX_update_to_controller(EX_Task_View_Controller *controller) override { switched.push_back(controller); }
  };
  auto *ui = new Switching_Ui;
  ZQ_Ref<EX_Chart_Tasks_UI> held(ui->KOF_init());
  ZQ_Ref<EX_Selector_View_Controller> tool = ett_tool<EX_Selector_View_Controller>("EX_Selector_View", ui);
  auto *matrix = dynamic_cast<KOT_Native_Matrix *>(tool->get_EX_selection_matrix());
  ASSERT_NE(matrix, nullptr);
  // The same task is picked twice on purpose: the second pick shows that the controller is reused
  // and not made again.
  for (uint32_t index : {9u, 9u}) {
    matrix->KOI_select_entry_at_2D_index({index / 4, index % 4});
    // Selecting a cell from code does not send the matrix's action, so the test calls it with the
    // matrix as the sender, as a click would.
    tool->EX_forward_task(matrix);
    EXPECT_EQ(KOF_Preferences::get_KOF_standard_preferences()->KOF_integer_for_key(key), int32_t(index));
    EXPECT_EQ(EX_Chart_Tasks_UI::EX_stored_task_index(), index) << "the next run opens it";
  }
  ASSERT_EQ(ui->switched.size(), 2u);
  ASSERT_NE(ui->switched[0], nullptr);
  // Compares the class name of the object itself, which ties index 9 to the histograms task
  // whatever pointer type the list uses.
  EXPECT_STREQ(ui->switched[0]->get_KOF_class()->name, "EX_Histograms_Task_View_Controller");
  EXPECT_EQ(ui->switched[1], ui->switched[0]) << "the task's one controller";
  KOF_Preferences::get_KOF_standard_preferences()->KOF_remove_object_for_key(key);
}

namespace {
// A graph whose query holds a title with markup.
struct ETT_Marked_Graph : EX_Graph_View_Controller {
  void EX_update_constructor(EX_Dictionary_Constructor *constructor) override {
    // Starts from empty on each call, so filling the constructor more than once does not pile up
    // titles.
    constructor->QC_reset();
    constructor->QC_append_key_string_value("main_title", str("<b>&"));
  }
};
struct ETT_Graph_Task : ETT_Task {
  EX_Graph_View_Controller *graph = nullptr;
  // The way the info tool gets to the graph: window, current controller, current graph.
  EX_Graph_View_Controller *get_EX_current_graph_view_controller() override { return graph; }
  // Does nothing, so this task brings in no default template name beside the one the test gives
  // the graph.
  void EX_update_default_template_name() override {}
};
}  // namespace

TEST(InfoTool, TheGraphsQueryIsShownEscaped) {
  ETT_Bundles bundles;
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  auto *graph = new ETT_Marked_Graph;
  ZQ_Ref<EX_Graph_View_Controller> graph_held(graph->KOF_init());
  graph->setEX_templates_name(str("EX_Scalars_templates"));
  auto *task = new ETT_Graph_Task;
  ZQ_Ref<EX_Chart_Task_View_Controller> held(task->KOF_init());
  task->graph = graph;
  ui->set_EX_current_controller(task);
  ZQ_Ref<EX_Info_View_Controller> info = ett_tool<EX_Info_View_Controller>("EX_Info_View_Controller", ui.get());
  // One call fills both the template name and the web view from the current graph.
  info->EX_update_fields();
  EXPECT_EQ(ex_tool_text(info->get_EX_templates_name_text_field()), "EX_Scalars_templates");
  auto *web = dynamic_cast<KOT_Web_View *>(info->get_EX_info_webview());
  ASSERT_NE(web, nullptr);
  // Looks at the page that the web view really holds, so it covers the whole way from the graph's
  // query to the display and not just the HTML constructor.
  const std::string html = ZQP_web_view_html(web->get_KOT_platform_view());
  EXPECT_NE(html.find("&lt;b&gt;&amp;"), std::string::npos) << html;
  EXPECT_EQ(html.find("<b>&"), std::string::npos);
  ui->set_EX_current_controller(nullptr);
}

TEST(TextAndDataTools, TextIsParsedBackAndTheDataReplaced) {
  ETT_Bundles bundles;
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  ZQ_Ref<EX_Scalars_Data> data((new EX_Scalars_Data)->KOF_init());
  data->EX_make_example_points();
  auto *task = new ETT_Task;
  ZQ_Ref<EX_Chart_Task_View_Controller> held(task->KOF_init());
  task->data = data.get();
  ui->set_EX_current_controller(task);

  ZQ_Ref<EX_Text_View_Controller> text = ett_tool<EX_Text_View_Controller>("EX_Text_View_Controller", ui.get());
  text->EX_start_loading();
  // The text view starts with the data set's own string form, the same form the tool reads back
  // when the text is applied.
  EXPECT_EQ(ex_tool_text(text->get_EX_data_text_view()), KOF_text(data->EX_data_string_representation()));
  ex_tool_set_text(text->get_EX_data_text_view(), "5 6 7");
  text->EX_apply_text(nullptr);
  EXPECT_EQ(data->get_EX_points_count(), 3u);
  // Applying the text updates the task exactly once.
  EXPECT_EQ(task->updates, 1);
  EXPECT_EQ(text->get_EX_did_modify_data(), 1);
  text->EX_done(nullptr);
  // Done clears the mark but keeps the change: the three applied points are still there.
  EXPECT_EQ(text->get_EX_did_modify_data(), 0);
  EXPECT_EQ(data->get_EX_points_count(), 3u);

  ZQ_Ref<EX_Data_Edit_View_Controller> tool = ett_tool<EX_Data_Edit_View_Controller>("EX_Data_Edit_View", ui.get());
  tool->EX_update_fields();
  EXPECT_FALSE(ex_tool_is_enabled(tool->get_EX_animate_data_button())) << "no fetch during animation";
  tool->EX_update_to_empty_data(nullptr);
  EXPECT_EQ(data->get_EX_points_count(), 0u);
  // Emptying the data also turns off the making of example points. Otherwise the next request for
  // them would fill the data set again, which the call below tries.
  EXPECT_EQ(data->get_EX_does_make_example_points(), 0);
  data->EX_make_example_points();
  EXPECT_EQ(data->get_EX_points_count(), 0u) << "stays empty";
  // The call above did nothing while the flag was 0, so the tool has to lift the flag for the
  // moment it makes the points and then put it back. That is why there are points although the
  // flag reads 0 again.
  tool->EX_update_to_example_data(nullptr);
  EXPECT_GT(data->get_EX_points_count(), 0u);
  EXPECT_EQ(data->get_EX_does_make_example_points(), 0) << "the flag is restored";
  ui->set_EX_current_controller(nullptr);
}

TEST(TaskEditTool, TheArrangementIsStoredAsItsTypeAndTheBarTaskHasNoElementChoice) {
  ETT_Bundles bundles;
  // Removes what an earlier run may have stored for this task, so the values read in the loop are
  // the ones written here.
  KOF_Preferences::get_KOF_standard_preferences()->get_KOF_defaults()->ZQ_remove_object_for_key("EX_Bar_Task");
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  ZQ_Ref<EX_Bar_Task_View_Controller> bar(static_cast<EX_Bar_Task_View_Controller *>((new EX_Bar_Task_View_Controller)->KOF_init()));
  ui->set_EX_current_controller(bar.get());
  ZQ_Ref<EX_Chart_Task_Edit_View_Controller> tool =
      ett_tool<EX_Chart_Task_Edit_View_Controller>("EX_Chart_Task_Edit_View", ui.get());
  tool->EX_update_fields();
  EXPECT_FALSE(ex_tool_is_enabled(tool->get_EX_table_element_type_pub())) << "the bar task's table has no element type";
  const struct {
    uint32_t item;
    const char *stored;
  } rows[] = {{2, "4"}, {0, "2"}, {3, "5"}};
  for (const auto &row : rows) {
    ex_tool_select(tool->get_EX_splitview_orientation_type_pub(), row.item);
    tool->EX_update_splitview_orientation_type(nullptr);
    // Made anew on each pass, so no entry from the last read is left over.
    KOF_Defaults_Value dictionary;
    ASSERT_TRUE(KOF_Preferences::get_KOF_standard_preferences()->get_KOF_defaults()->ZQ_value_for_key("EX_Bar_Task",
                                                                                                      dictionary));
    std::string text;
    // If the entry is missing, text stays empty and the comparison below fails, so a value that
    // was never stored does not pass unnoticed.
    for (const KOF_Defaults_Entry &entry : dictionary.entries)
      if (entry.first == "splitview_orientation_type") entry.second.as_text(text);
    EXPECT_EQ(text, row.stored) << row.item;
  }
  tool->EX_update_table_element_type(nullptr);  // nothing for a table without element types
  KOF_Preferences::get_KOF_standard_preferences()->get_KOF_defaults()->ZQ_remove_object_for_key("EX_Bar_Task");
  ui->set_EX_current_controller(nullptr);
}

TEST(GraphEditTool, AnEmptiedUrlDropsTheTemplateAndUrlsAreKeptEncoded) {
  ETT_Bundles bundles;
  // A root folder of this test, where the skin's templates live.
  ZQ_Temporary_Folder folder{"ett_skin"};
  ZQ_Ref<KOF_String> library(KOF_new_string(folder.file("Library")));
  // The library directory is set first and the shared preferences are dropped after it, so the
  // next use works from the new folder and not from values already loaded.
  EX_Root_Directory_Preferences::EX_set_library_directory(library.get());
  EX_Root_Directory_Preferences::EX_set_shared(nullptr);
  ZQ_Ref<EX_Graph_View_Controller> graph((new EX_Graph_View_Controller)->KOF_init());
  // Made without a manager: the call below hands the tool to the graph, which becomes its manager
  // and links it to the skin as the fetch controller.
  ZQ_Ref<EX_Graph_Edit_View_Controller> tool = ett_tool<EX_Graph_Edit_View_Controller>("EX_Graph_Edit_View", nullptr);
  graph->EX_update_graph_edit_view_controller(tool.get());
  EX_Skin *skin = graph->get_EX_skin();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(tool->EX_manager(), graph.get());
  EXPECT_EQ(skin->get_EX_fetch_controller(), tool.get());
  skin->setEX_primary_template_name(str("custom"));
  skin->setEX_primary_url_string(str("http://127.0.0.1:9/a%20b.book"));
  // Copies from the skin to the fields and decodes the address for reading, so a%20b is shown as
  // "a b".
  tool->EX_update_from_skin();
  EXPECT_EQ(ex_tool_text(tool->get_EX_primary_url_text_field()), "http://127.0.0.1:9/a b.book");
  // Blanks typed in a URL are kept percent-encoded.
  ex_tool_set_text(tool->get_EX_primary_url_text_field(), "http://127.0.0.1:9/c d.book");
  // The opposite way, from the fields to the skin, encoding again: "c d" is kept as c%20d. A
  // change to one direction needs the matching change to the other.
  tool->EX_update_skin();
  EXPECT_EQ(KOF_text(skin->get_EX_primary_url_string()), "http://127.0.0.1:9/c%20d.book");
  // Emptying the field removes the custom template; Done saves.
  ex_tool_set_text(tool->get_EX_primary_url_text_field(), "");
  tool->EX_update_primary_url(nullptr);
  // Removing the template clears its name to null and not to an empty string. A null name also
  // means that there is nothing left to remove.
  EXPECT_EQ(skin->get_EX_primary_template_name(), nullptr);
  EXPECT_EQ(ex_tool_text(tool->get_EX_fetch_log_text_view()), "The custom primary template (skin) was removed.");
  EXPECT_EQ(tool->get_EX_did_modify_skin(), 1);
  tool->EX_done(nullptr);
  EXPECT_EQ(tool->get_EX_did_modify_skin(), 0);
  // Nothing to remove: nothing happens.
  tool->EX_update_primary_url(nullptr);
  EXPECT_EQ(tool->get_EX_did_modify_skin(), 0);
  // The graph was made before the tool and outlives it, so its skin must drop the link to the tool
  // before the tool is destroyed.
  skin->setEX_fetch_controller(nullptr);
  // Puts back the usual library directory and drops the shared preferences that were made for the
  // temporary folder, so later tests do not work in a folder that is gone.
  EX_Root_Directory_Preferences::EX_set_library_directory(nullptr);
  EX_Root_Directory_Preferences::EX_set_shared(nullptr);
}

TEST(RootFolderTool, TheDefaultFolderIsChosenThenTakenWithRedirect) {
  ETT_Bundles bundles;
  ZQ_Temporary_Folder folder{"ett_root"};
  ZQ_Ref<KOF_String> library(KOF_new_string(folder.file("Library")));
  EX_Root_Directory_Preferences::EX_set_library_directory(library.get());
  EX_Root_Directory_Preferences::EX_set_shared(nullptr);
  struct Resetting_Ui : EX_Chart_Tasks_UI {
    int resets = 0;
    // Counts the request in place of carrying out the reset.
    void EX_reset_to_new_root_directory() override { ++resets; }
  };
  auto *ui = new Resetting_Ui;
  ZQ_Ref<EX_Chart_Tasks_UI> held(ui->KOF_init());
  ZQ_Ref<EX_Root_Directory_View_Controller> tool =
      ett_tool<EX_Root_Directory_View_Controller>("EX_Root_Directory_View", ui);
  EXPECT_EQ(ex_tool_title(tool->get_EX_select_new_root_directory_button()), "Open Root Folder...");
  tool->EX_start_loading();
  EXPECT_EQ(ex_tool_text(tool->get_EX_root_directory_text_field()), "\"Default Root Folder\"");
  // The default folder is already in use, so there is nothing to choose and no pending change to
  // carry out.
  EXPECT_FALSE(ex_tool_is_enabled(tool->get_EX_select_default_root_directory_button()));
  EXPECT_FALSE(ex_tool_is_enabled(tool->get_EX_redirect_root_directory_button()));
  // This only marks the folder as the pending choice: it fills the field for the new folder and
  // enables Redirect and Move. Nothing changes until one of those is used.
  tool->EX_select_default_root_directory(nullptr);
  EXPECT_EQ(ex_tool_text(tool->get_EX_new_root_directory_text_field()), "\"Default Root Folder\"");
  EXPECT_TRUE(ex_tool_is_enabled(tool->get_EX_redirect_root_directory_button()));
  EXPECT_TRUE(ex_tool_is_enabled(tool->get_EX_move_root_directory_button()));
  // Redirect takes the pending choice, asks the window for one reset and clears the mark, which
  // disables its own button again.
  tool->EX_redirect_root_directory(nullptr);
  EXPECT_EQ(ui->resets, 1);
  EXPECT_EQ(tool->get_EX_did_change_root_directory(), 0);
  EXPECT_FALSE(ex_tool_is_enabled(tool->get_EX_redirect_root_directory_button()));
  EXPECT_TRUE(EX_Root_Directory_Preferences::EX_shared()->EX_is_default_root_directory());
  // A pending change is forgotten at the next showing.
  tool->EX_select_default_root_directory(nullptr);
  tool->EX_start_loading();
  // Starting to load clears the mark, so a choice left open when the tool was closed cannot be
  // carried out by accident later.
  EXPECT_EQ(tool->get_EX_did_change_root_directory(), 0);
  EX_Root_Directory_Preferences::EX_set_library_directory(nullptr);
  EX_Root_Directory_Preferences::EX_set_shared(nullptr);
}

TEST(RootFolderTool, TheOpenPanelAsksForADataFolder) {
  ETT_Bundles bundles;
  ZQ_Temporary_Folder folder{"ett_root_panel"};
  ZQ_Ref<KOF_String> library(KOF_new_string(folder.file("Library")));
  EX_Root_Directory_Preferences::EX_set_library_directory(library.get());
  EX_Root_Directory_Preferences::EX_set_shared(nullptr);
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  ZQ_Ref<EX_Root_Directory_View_Controller> tool =
      ett_tool<EX_Root_Directory_View_Controller>("EX_Root_Directory_View", ui.get());
  tool->EX_start_loading();
  // The panel history is shared by the whole process; emptied here, it holds just the panel of
  // this test.
  ZQP_file_panel_clear_history();
  // The answer is queued before the panel opens, so the panel returns at once as cancelled instead
  // of waiting for a user.
  ZQP_file_panel_queue_cancel();
  // This only notes that a panel is wanted. The panel itself runs from EX_did_end_tool, when the
  // tool's own sheet is off the window.
  tool->EX_select_new_root_directory(nullptr);
  tool->EX_did_end_tool();  // the sheet ended: the open panel runs
  const std::vector<ZQP_File_Panel_Record> shown = ZQP_file_panel_history();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].panel.title, "Select Data Folder");
  EXPECT_EQ(shown[0].panel.message, "Select Data Folder");
  EXPECT_FALSE(shown[0].panel.can_choose_files);
  EXPECT_TRUE(shown[0].panel.can_choose_folders);
  ZQP_file_panel_clear_answers();
  EX_Root_Directory_Preferences::EX_set_library_directory(nullptr);
  EX_Root_Directory_Preferences::EX_set_shared(nullptr);
}

namespace {
// The tasks window while another sheet closes on it: it holds the sheet
// until the test lets it go, and notes the sheets begun.
struct ETT_Busy_Window : KOI_Window {
  std::vector<ZQ_Root *> begun;
  // Makes the window look occupied by the given sheet, or free when given null. The caller keeps
  // the sheet alive for as long as it is held.
  void hold(ZQ_Root *sheet) { KOI_attached_sheet = sheet; }
  // Only notes the sheet and does not attach it, so the window still counts as free afterwards.
  void KOI_begin_sheet_target_action_context(KOI_Window *sheet, ZQ_Root *, ZQ_Selector, ZQ_Root *) override {
    begun.push_back(sheet);
  }
};
}  // namespace

TEST(FetchTool, APickedFileIsShownAsItsPathAndTheToolComesBackWhenTheWindowIsFree) {
  ETT_Bundles bundles;
  ZQ_Temporary_Folder folder{"ett_pick"};
  const std::string path = folder.file("values.txt");
  // The stream is a temporary that ends with this statement, so the file is written out and closed
  // before the tool opens it.
  std::ofstream(path) << "3 4 5";
  ZQ_Ref<EX_Tasks_UI> ui((new EX_Tasks_UI)->KOF_init());
  auto *window = new ETT_Busy_Window;
  window->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {400, 300}}, 15, 2, 1);
  ui->set_EX_main_window(window);
  ZQ_Ref<EX_Scalars_Data> data((new EX_Scalars_Data)->KOF_init());
  auto *task = new ETT_Task;
  ZQ_Ref<EX_Chart_Task_View_Controller> held(task->KOF_init());
  task->data = data.get();
  ui->set_EX_current_controller(task);
  ZQ_Ref<EX_Fetch_View_Controller> tool = ett_tool<EX_Fetch_View_Controller>("EX_Fetch_View_Controller", ui.get());
  tool->EX_start_loading();

  // On virtual time the tool's wait for a free window moves only when the test advances the clock,
  // so the checks do not depend on how fast the machine is.
  ZQP_clock_use_virtual_time(7000);
  ZQ_Ref<ZQ_Root> other((new ZQ_Root)->KOF_init());
  // The window is occupied before the panel runs, so the tool finds another sheet there when it
  // wants to come back.
  window->hold(other.get());
  ZQP_file_panel_queue_paths({path});
  tool->EX_select_data_file(nullptr);
  EXPECT_EQ(tool->get_EX_does_show_open_panel(), 1);
  ZQP_file_panel_clear_history();
  tool->EX_did_end_tool();  // the sheet ended: the open panel runs
  const std::vector<ZQP_File_Panel_Record> shown = ZQP_file_panel_history();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].panel.title, "Select Data File Path");
  EXPECT_EQ(shown[0].panel.message, "Select Path To Data File");
  // The field shows the plain file path, not a file URL.
  EXPECT_EQ(ex_tool_text(tool->get_EX_fetch_url_text_field()), path);
  EXPECT_FALSE(ex_tool_is_enabled(tool->get_EX_fetch_url_text_field())) << "a picked path cannot be typed over";
  EXPECT_EQ(tool->get_EX_did_modify_data(), 1);
  EXPECT_TRUE(window->begun.empty()) << "another sheet is still on the window";
  window->hold(nullptr);
  // Moves the clock on so that the tool's next look at the window falls due; running the loop up
  // to the present virtual time then carries it out. Without both steps the sheet would not begin.
  ZQP_clock_advance(0.1);
  ZQP_Run_Loop::current().run_until(ZQP_clock_now());
  ASSERT_EQ(window->begun.size(), 1u);
  EXPECT_EQ(window->begun[0], tool->get_EX_main_window());

  // Fetch hands the file to the data set, which reads it.
  tool->EX_fetch(nullptr);
  ASSERT_TRUE(ett_drain_until(data.get()));
  EXPECT_TRUE(data->EX_is_security_scoped_url());
  EXPECT_EQ(data->get_EX_points_count(), 3u);
  tool->EX_update_from_data();
  // The data set gives back the path with symbolic links resolved. A temporary folder can lie
  // behind such a link, so the expected path is resolved too before comparing.
  EXPECT_EQ(ex_tool_text(tool->get_EX_fetch_url_text_field()), std::filesystem::canonical(path).string());
  // Clear empties and enables the field; the data set forgets the file.
  tool->EX_clear_fetch_url(nullptr);
  EXPECT_EQ(ex_tool_text(tool->get_EX_fetch_url_text_field()), "");
  EXPECT_TRUE(ex_tool_is_enabled(tool->get_EX_fetch_url_text_field()));
  EXPECT_FALSE(data->EX_is_security_scoped_url());
  // The virtual clock and the queued panel answers belong to the whole process, so both are reset
  // for the tests that follow.
  ZQP_clock_use_real_time();
  ZQP_file_panel_clear_answers();
  ui->set_EX_current_controller(nullptr);
  ui->set_EX_main_window(nullptr);
  window->KOI_close();
}

TEST(ProjectEditTool, ANewShortNameIsTakenOnlyWhenItIsAValidUniqueName) {
  ETT_Bundles bundles;
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  EX_Main_Preferences *main = ui->get_EX_main_preferences();
  ASSERT_NE(main, nullptr);
  // A second project, so that "Beta" is a name already taken when it is typed below.
  ex_set_string(main->EX_append_project_reference()->get_EX_short_name(), "Beta");
  // The short name is kept in two places, the project reference here and the project's own
  // preferences below. Both start as "Lab", and the loop checks that they change together or not
  // at all.
  ex_set_string(main->EX_current_project_reference()->get_EX_short_name(), "Lab");
  auto *preferences = dynamic_cast<EX_Project_Preferences *>(ui->get_EX_project()->get_EX_project_preferences());
  ASSERT_NE(preferences, nullptr);
  preferences->setEX_short_name(str("Lab"));
  ZQ_Ref<EX_Project_Edit_View_Controller> tool =
      ett_tool<EX_Project_Edit_View_Controller>("EX_Project_Edit_View_Controller", ui.get());
  // The tool works on the project it is given, so this has to come before the fields are filled.
  tool->setEX_project(ui->get_EX_project());
  tool->EX_update_fields();
  EXPECT_EQ(ex_tool_text(tool->get_EX_short_name_text_field()), "Lab");
  EXPECT_TRUE(ex_tool_is_enabled(tool->get_EX_short_name_text_field()));
  const struct {
    const char *typed;
    const char *kept;
  } rows[] = {{"..", "Lab"}, {"a/b", "Lab"}, {"", "Lab"}, {"Beta", "Lab"}, {"Field Runs", "Field Runs"}};
  for (const auto &row : rows) {
    ex_tool_set_text(tool->get_EX_short_name_text_field(), row.typed);
    ex_tool_set_text(tool->get_EX_description_text_field(), std::string("about ") + row.typed);
    // Text set from code does not report a change the way typing does, so the test tells the tool
    // itself before Done stores the fields.
    tool->controlTextDidChange(nullptr);
    tool->EX_done(nullptr);
    EXPECT_EQ(KOF_text(preferences->get_EX_short_name()), row.kept) << row.typed;
    EXPECT_EQ(KOF_text(main->EX_current_project_reference()->get_EX_short_name()), row.kept) << row.typed;
    // The description differs in each row, so a write that was skipped along with a refused name
    // would show up as the text of the row before.
    EXPECT_EQ(KOF_text(preferences->get_EX_description()), std::string("about ") + row.typed) << "always written";
  }
  // "Default" cannot be renamed: its field is disabled.
  preferences->setEX_short_name(str("Default"));
  // The field's state is worked out when the fields are filled, so the new name has no effect on
  // it until this call.
  tool->EX_update_fields();
  EXPECT_FALSE(ex_tool_is_enabled(tool->get_EX_short_name_text_field()));
}
