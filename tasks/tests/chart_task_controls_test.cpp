// A chart task through its controls: a cell typed into the 2-D points
// task's table saves the data file and changes the graph view's rendered
// image; a graph preference pane's Done with a new title redraws the graph
// with it and saves the preferences.
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/quorvel_code_dictionary_parser.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "pageview/server/dru_page_view_server.h"
#include "tasks/chart/ex_task_controllers.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_preferences.h"
#include "tasks/data/ex_project_reference.h"
#include "tasks/graphs/ex_graph_views.h"
#include "tasks/panes/ex_graph_preference_panes.h"
#include "tasks/tables/ex_elemental_table_data.h"
#include "tasks/tests/ex_test_support.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Data and preferences folders of the root in the test's folder.
class ECC_Root : public Test_Root_Preferences {
 public:
  // Empty means that no folder was set, and the getter then answers nullptr instead of an empty
  // path.
  std::string preferences;
  KOF_String *EX_root_preferences_directory() override { return preferences.empty() ? nullptr : str(preferences); }
};

// The chart tasks' root in a folder of the test, project "Controls".
struct ECC_Project {
  // As a member it is created before the constructor body and removed after the destructor body,
  // so the folder exists for as long as the project references point into it.
  ZQ_Temporary_Folder folder{"ex_task_controls"};
  ECC_Project() {
    use_test_configuration_folder();
    fs::create_directories(fs::path(folder.path()) / "Data");
    fs::create_directories(fs::path(folder.path()) / "Preferences");
    auto *root = new ECC_Root;
    root->root = (fs::path(folder.path()) / "Data").string();
    root->preferences = (fs::path(folder.path()) / "Preferences").string();
    EX_Root_Directory_Preferences::EX_set_shared(root);
    // Gives up the creator's reference once the root has been shared. Released before that call,
    // the root would be destroyed before anyone else could hold it.
    root->KOF_release();
    ZQ_Ref<EX_Project_Reference> reference((new EX_Project_Reference)->KOF_init());
    // The name is also a folder name: data_file looks for the task's files under Data/Controls.
    ex_set_string(reference->EX_file_name, "Controls");
    EX_Data::EX_update_to_project_reference(reference.get());
    EX_Preferences::EX_update_to_project_reference(reference.get());
  }
  // The project references and the shared root are set through static calls and would outlast this
  // object. Without the reset, a later test would start with a project whose folder is gone.
  ~ECC_Project() {
    EX_Data::EX_update_to_project_reference(nullptr);
    EX_Preferences::EX_update_to_project_reference(nullptr);
    EX_Root_Directory_Preferences::EX_set_shared(nullptr);
  }
  // Only builds the path and creates nothing, so a test can check that a file does not exist yet.
  fs::path data_file(const char *name) const { return fs::path(folder.path()) / "Data" / "Controls" / name; }
};

// The task's graph shown in a view of its own, drawn as the page-view
// server draws its views.
struct ECC_Shown_Graph {
  // Declared before the view, so it is destroyed after it.
  ZQ_Ref<KOT_User_Facility> facility{(new KOT_Server_User_Facility)->KOT_init_with_kind(3)};
  ZQ_Ref<EX_Graph_View> view{static_cast<EX_Graph_View *>((new EX_Graph_View)->KOI_init_with_frame({{0, 0}, {480, 360}}))};
  EX_Graph_View_Controller *graph = nullptr;
  // Returns early when the task has no graph controller and leaves graph null. png() uses graph
  // unchecked, so tests assert on it first.
  explicit ECC_Shown_Graph(EX_Chart_Task_View_Controller *task) {
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    graph = task->get_EX_current_graph_view_controller();
    if (!graph) return;
    graph->get_EX_dictionary_parser()->get_QC_view_host()->init_DRU_with_user_facility(facility.get());
    graph->EX_update_with_graph_view(view.get());
    // No template books in the test: the chart maker's own look.
    graph->setEX_template_did_change(0);
    graph->EX_update_graph();
  }
  // The task is created before this object and outlives it, so the controller must let go of the
  // view that disappears here.
  ~ECC_Shown_Graph() {
    if (graph) graph->EX_update_with_graph_view(nullptr);
  }
  // The string serves as a byte buffer. It is built with an explicit length because PNG data
  // contains zero bytes, and the copy is made before the renderer is released. No output gives an
  // empty string, which the tests assert against.
  std::string png() {
    ZQ_Ref<DRU_Image_Renderer> renderer(static_cast<DRU_Image_Renderer *>((new DRU_Image_Renderer)->KOF_init()));
    const uint8_t *bytes = nullptr;
    uint32_t length = 0;
    renderer->DRU_render_view_of_output_type_bytes_length(graph->get_EX_dictionary_parser()->get_QC_view_host(),
                                                          DRU_OUTPUT_PNG, &bytes, &length);
    return bytes ? std::string(reinterpret_cast<const char *>(bytes), length) : std::string();
  }
};

// Brings a task to the point where its graph controller and its table can both be asked for;
// ECC_Shown_Graph needs the first and the points test the second.
template <class Task>
ZQ_Ref<Task> ecc_task() {
  ZQ_Ref<Task> task(static_cast<Task *>((new Task)->KOF_init()));
  task->EX_initialize_persistent_states();
  task->EX_update_current_graph_view_controller();
  task->EX_initialize_table();
  return task;
}

}  // namespace

TEST(ChartTaskControls, ACellTypedIntoThePointsTableSavesAndRedraws) {
  // Declared first so that it is destroyed last: the task and the shown graph go away while the
  // project is still set.
  ECC_Project project;
  ZQ_Ref<EX_2D_Points_Array_Task_View_Controller> task = ecc_task<EX_2D_Points_Array_Task_View_Controller>();
  auto *table = dynamic_cast<EX_Elemental_Table_Data *>(task->get_EX_primary_table_data());
  ASSERT_NE(table, nullptr);
  // The edit below can only reach the drawn curve if the table works on this very task and its
  // primary data, not on a copy.
  EXPECT_EQ(table->get_EX_task(), task.get());
  EXPECT_EQ(table->get_EX_task_data(), task->get_EX_primary_data());
  ECC_Shown_Graph shown(task.get());
  ASSERT_NE(shown.graph, nullptr);
  const std::string before = shown.png();
  ASSERT_FALSE(before.empty());
  const fs::path file = project.data_file("EX_2D_Points_Array.data");
  // Setting up and drawing must not have written the file, otherwise its existence later would say
  // nothing about the edit.
  EXPECT_FALSE(fs::exists(file));
  // The second point of the first curve goes far up.
  table->HK_start_access(3);
  table->HK_start_column_edit_at_index(0);
  // One cell takes both coordinates of a point, x 1 and y 500. The index names column 0, the one
  // opened for editing, and row 1, which counts from zero and so is the second point.
  table->HK_decode_string_into_element_at(str("1 500"), HK_table_index(0, 1));
  table->HK_end_column_edit();
  table->HK_end_access(3);
  // Checked once the column edit and then the access are closed, in the reverse order of opening.
  EXPECT_TRUE(fs::is_regular_file(file));
  const std::string after = shown.png();
  ASSERT_FALSE(after.empty());
  EXPECT_NE(after, before);
  // What was saved is what the next start reads.
  ZQ_Ref<EX_Data> again(EX_Data::EX_new_data_with_file_name(EX_Data::KOF_class_record(), str("EX_2D_Points_Array")));
  ASSERT_NE(again.get(), nullptr);
  EXPECT_NE(KOF_text(ZQ_Ref<KOF_String>(EX_Data::EX_new_archive_of(again.get())).get()).size(), 0u);
}

TEST(ChartTaskControls, APanesDoneWithANewTitleRedrawsAndSaves) {
  ECC_Project project;
  ZQ_Ref<EX_2D_Points_Array_Task_View_Controller> task = ecc_task<EX_2D_Points_Array_Task_View_Controller>();
  ECC_Shown_Graph shown(task.get());
  ASSERT_NE(shown.graph, nullptr);
  const std::string before = shown.png();
  ZQ_Ref<EX_2D_Points_Array_Graph_Preferences_View_Controller> pane(
      static_cast<EX_2D_Points_Array_Graph_Preferences_View_Controller *>(
          (new EX_2D_Points_Array_Graph_Preferences_View_Controller)->KOF_init()));
  // The pane reaches the preferences through its manager, so the task is attached before the
  // fields are filled.
  pane->setEX_manager(task.get());
  ZQ_Ref<KOI_Text_Field> title(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  pane->set_EX_main_title_text_field(title.get());
  // Has to come before the new title is typed, since filling the fields afterwards could overwrite
  // it.
  pane->EX_update_fields();
  title->KOI_update_to_string_value(str("Rainfall Over The Whole Long Year"));
  pane->EX_done(nullptr);
  // Asks the task and not the pane, which shows that Done carried the title over.
  EXPECT_EQ(KOF_text(task->get_EX_graph_preferences()->EX_main_title()), "Rainfall Over The Whole Long Year");
  const std::string after = shown.png();
  ASSERT_FALSE(after.empty());
  EXPECT_NE(after, before);
  KOF_String *folder = EX_Preferences::EX_current_project_preferences_directory();
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(fs::is_regular_file(fs::path(KOF_text(folder)) / "EX_2D_Points_Array_Graph.preferences"));
}
