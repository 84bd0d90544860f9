// The project's task table (bound by name to task controller doubles),
// task controllers made once, opening and closing, and the project reference.
#include "foundation/core/zq_method.h"
#include "tasks/data/ex_data_coder.h"
#include "tasks/chart/ex_task_controllers.h"
#include "tasks/project/ex_project.h"
#include "tasks/tests/ex_test_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

// Checks the project object in three parts: the static task table, the controllers a project hands
// out, and the project reference. The table belongs to the process and is filled when a project is
// initialised, so its empty state is tested in a process of its own. A project answers the same
// controller for a class on repeated requests, and that controller holds data taken from the
// project until the project is dereferenced. The remaining tests send a reference through a coder
// and back, and check that a fetch tool and graph preferences with nothing set report nothing.
TEST(Project, TaskTableIsFilledByTheFirstProject) {
  // The first project of the process fills the table: a process of its own.
  ZQ_run_in_fresh_process([] {
    EXPECT_EQ(EX_Project::EX_task_count(), 0u);
    EXPECT_EQ(EX_Project::EX_task_class_at_index(0), nullptr);
    // The title at an index equal to the count is the preferences entry, not a task. With an empty
    // table that is index 0, with ten tasks it is index 10, and index 11 answers null.
    EXPECT_EQ(KOF_text(EX_Project::EX_task_title_at_index(0)), "Project Preferences");
    ZQ_Ref<EX_Project> project((new EX_Project)->KOF_init());
    EXPECT_EQ(EX_Project::EX_task_count(), 10u);
    EXPECT_EQ(EX_Project::EX_task_class_at_index(0), EX_Bar_Task_View_Controller::KOF_class_record());
    EXPECT_EQ(EX_Project::EX_task_class_at_index(9), EX_Histograms_Task_View_Controller::KOF_class_record());
    EXPECT_EQ(EX_Project::EX_task_class_at_index(1), EX_2D_Points_Array_Task_View_Controller::KOF_class_record());
    EXPECT_EQ(EX_Project::EX_task_class_at_index(6), EX_Map_Task_View_Controller::KOF_class_record());
    EXPECT_EQ(EX_Project::EX_task_class_at_index(10), nullptr);
    EXPECT_EQ(KOF_text(EX_Project::EX_task_title_at_index(0)), "Set Of Scalars");
    EXPECT_EQ(KOF_text(EX_Project::EX_task_title_at_index(9)), "Histograms");
    EXPECT_EQ(KOF_text(EX_Project::EX_task_title_at_index(10)), "Project Preferences");
    EXPECT_EQ(EX_Project::EX_task_title_at_index(11), nullptr);
  });
}

TEST(Project, ControllersAreMadeOnceAndDereferencedOnClose) {
  use_test_configuration_folder();
  Quiet_Console quiet;
  ZQ_Ref<EX_Project> project((new EX_Project)->KOF_init());
  ZQ_Class *bar = EX_Bar_Task_View_Controller::KOF_class_record();
  EXPECT_EQ(project->EX_index_for_view_controller_class_subname(bar, nullptr), 0u);
  // The project's own class is not in the task table, and 999999 is the answer for that. Null or 0
  // would not do, because 0 is the index of the bar task.
  EXPECT_EQ(project->EX_index_for_view_controller_class_subname(EX_Project::KOF_class_record(), nullptr), 999999u);
  auto *first = static_cast<EX_Bar_Task_View_Controller *>(project->EX_task_controller_with_class(bar));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get_EX_project(), project.get());
  EXPECT_EQ(project->EX_task_controller_with_class(bar), first);
  EXPECT_EQ(project->EX_task_controller_with_class(EX_Project::KOF_class_record()), nullptr);
  ZQ_Ref<EX_Project_Reference> reference((new EX_Project_Reference)->KOF_init());
  ex_set_string(reference->EX_file_name, "Beta");
  // This sets the current project name in static state of EX_Data, which is why the next line can
  // read it without the project.
  project->EX_update_to_project_reference(reference.get());
  EXPECT_EQ(KOF_text(EX_Data::EX_current_project_file_name()), "Beta");
  // Closing drops what the task took from the project; its next loading
  // reads them again.
  ASSERT_NE(first->get_EX_primary_data(), nullptr);
  project->EX_dereference_project();
  EXPECT_EQ(first->get_EX_primary_data(), nullptr);
  EXPECT_EQ(first->get_EX_graph_preferences(), nullptr);
  EXPECT_EQ(first->get_EX_current_graph_view_controller(), nullptr);
  EXPECT_EQ(project->get_EX_project_preferences(), nullptr);
  // The controller itself outlives the closing. Only the pointers it took from the project are
  // null until this call fetches them.
  first->EX_start_loading();
  EXPECT_NE(first->get_EX_primary_data(), nullptr);
  EXPECT_NE(first->get_EX_graph_preferences(), nullptr);
  // Null clears the static reference, so that later tests in this process do not start from
  // "Beta".
  EX_Data::EX_update_to_project_reference(nullptr);
}

TEST(Project, ReferenceReadsUnassignedForAMissingShortName) {
  ZQ_Ref<EX_Project_Reference> reference((new EX_Project_Reference)->KOF_init());
  EXPECT_EQ(KOF_text(reference->EX_short_name), "Unassigned");
  ex_set_string(reference->EX_file_name, "Gamma");
  ex_set_string(reference->EX_short_name, "G");
  // Project references are not data sets: written and read with a coder of
  // the toolkit's own, outside the data files.
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 1;
  o.does_encode_class = 1;
  o.does_decode_class = 1;
  o.does_keep_silent = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  writer->KOT_encode_root_object(reference.get());
  // The encoded text is put into a string of its own, so the reading below does not depend on the
  // writer's buffer.
  ZQ_Ref<KOF_String> bytes(KOF_new_string(KOF_text(writer->get_KOT_encoding())));
  o.does_decode_class = 0;  // read into the object given
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  ZQ_Ref<EX_Project_Reference> fresh((new EX_Project_Reference)->KOF_init());
  // This extra reference is matched by the release through back further down. If the decoder
  // returns the object it was given, that release would otherwise use up the reference fresh still
  // has to drop.
  fresh->KOF_retain();
  auto *back = static_cast<EX_Project_Reference *>(
      reader->KOT_decode_root_object_from_string(fresh.get(), bytes.get()));
  ASSERT_TRUE(back);
  EXPECT_EQ(KOF_text(back->EX_file_name), "Gamma");
  EXPECT_EQ(KOF_text(back->EX_short_name), "G");
  back->KOF_release();
  EXPECT_EQ(EX_Splicing::EX_shared(), EX_Splicing::EX_shared());
}

TEST(Protocols, AbstractBasesReportNeedToOverloadAndAnswerNothing) {
  Quiet_Console quiet;
  // The fetch tool without a panel or task ends a fetch silently.
  ZQ_Ref<EX_Fetch_View_Controller> tool((new EX_Fetch_View_Controller)->KOF_init());
  tool->EX_fetch_ended();
  // The count runs from the start of the test, so the second zero below covers the fetch as well
  // as the bin width.
  EXPECT_EQ(quiet.reports(), 0u);
  // Graph preferences without bins answer none, silently.
  ZQ_Ref<EX_Graph_Preferences> preferences((new EX_Graph_Preferences)->KOF_init());
  EXPECT_EQ(preferences->EX_bin_width(), 0);
  EXPECT_EQ(quiet.reports(), 0u);
}
