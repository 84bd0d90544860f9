// The graph preference panes: chart tables, filling and writing back, the
// bar, histogram and map panes' own controls.
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/files/kof_preferences.h"
#include "tasks/chart/ex_task_controllers.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/panes/ex_graph_preference_panes.h"
#include "tasks/tests/ex_test_support.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the preference panes against real task controllers, with most tests standing in for the
// interface file by handing a pane just the controls they examine. The shared state is the task's
// graph preferences: a test changes them, lets EX_update_fields copy them into the controls,
// changes a control, and has the pane write it back through EX_update_preferences, EX_done or
// EX_set_chart_preferences. A pane reaches those preferences through its manager, so the task
// comes first and the pane is bound to it before any copying. One test loads panes from their
// interface files instead and checks that the controls arrive connected.
ZQ_Ref<KOI_Pop_Up_Button> egp_pop_up(const std::vector<const char *> &titles) {
  ZQ_Ref<KOI_Pop_Up_Button> pop_up(static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init()));
  ZQ_Ref<KOI_Menu> menu(static_cast<KOI_Menu *>((new KOI_Menu)->KOI_init_with_title_string(str("menu"))));
  pop_up->set_KOI_menu(menu.get());
  for (const char *title : titles) pop_up->KOI_append_item_with_title_string(str(title));
  return pop_up;
}

// The configuration folder is set up before the task exists, and the graph controller is chosen
// last, once the persistent states are in place. The tests count on both: they read the
// preferences and the current graph controller straight after this returns.
template <class Task>
ZQ_Ref<Task> egp_task() {
  use_test_configuration_folder();
  ZQ_Ref<Task> task(static_cast<Task *>((new Task)->KOF_init()));
  task->EX_initialize_persistent_states();
  task->EX_update_current_graph_view_controller();
  return task;
}

// KOF_init alone connects no interface file, so a test must pass in each control it wants to look
// at, and the pane's copying runs with its other controls unset. The manager has to be set before
// any field is filled or written back.
template <class Pane>
ZQ_Ref<Pane> egp_pane(EX_Chart_Task_View_Controller *task) {
  ZQ_Ref<Pane> pane(static_cast<Pane *>((new Pane)->KOF_init()));
  pane->setEX_manager(task);
  return pane;
}

// A missing text becomes "<nil>", so a comparison fails with a readable message and no null is
// dereferenced.
std::string egp_text(KOF_String *text) { return text ? KOF_text(text) : std::string("<nil>"); }

}  // namespace

// A text that is not in a pane's table gives index 0, which is also the index of the first entry,
// so a caller cannot tell the two apart from the result. In the other direction an index past the
// end, such as 9, gives the first text.
TEST(GraphPreferencePanes, ChartTablesMapTextsAndIndices) {
  using Pane2 = EX_2D_Graph_Preferences_View_Controller;
  // These functions are called on the class, without an object, so the class named in the call
  // decides which table is used.
  EXPECT_EQ(Pane2::EX_chart_subtype_index_for_string(str("date")), 6u);
  EXPECT_EQ(Pane2::EX_chart_subtype_index_for_string(str("sideways")), 0u);
  EXPECT_EQ(egp_text(Pane2::EX_chart_subtype_string_for_index(9)), "linear");
  EXPECT_EQ(egp_text(Pane2::EX_chart_type_string_for_index(2)), "scatter");
  // Indices do not carry over between panes: "scatter" is 1 here but 2 in the two-dimensional
  // pane's table, and "area", which that pane's pop-up offers, falls back to 0.
  EXPECT_EQ(EX_Error_Bars_Graph_Preferences_View_Controller::EX_chart_type_index_for_string(str("area")), 0u);
  EXPECT_EQ(EX_Error_Bars_Graph_Preferences_View_Controller::EX_chart_type_index_for_string(str("scatter")), 1u);
  EXPECT_EQ(EX_Polynomial_Graph_Preferences_View_Controller::EX_chart_subtype_index_for_string(str("date")), 0u);
  EXPECT_EQ(egp_text(EX_Bar_Graph_Preferences_View_Controller::EX_chart_format_type_string_for_index(1)), "extruded");
  EXPECT_EQ(EX_Bar_Graph_Preferences_View_Controller::EX_chart_subtype_index_for_string(str("semilog")), 0u);
  EXPECT_EQ(egp_text(EX_Density_Preferences_View_Controller::EX_chart_type_string_for_index(3)), "perspective volume");
  EXPECT_EQ(egp_text(EX_Graph_Preferences_View_Controller::EX_chart_type_string_for_index(0)), "default");
  EXPECT_EQ(egp_text(EX_Graph_Preferences_View_Controller::EX_tool_manual_chapter_path()),
            "Mac/Tools/Preferences/index.html");
}

// The unknown subtype passes through three states: "sideways" in the preferences, item 0 in the
// pop-up, then "linear" in the preferences once the chart controls are applied.
TEST(GraphPreferencePanes, AnUnknownSubtypeSelectsTheFirstAndApplyingStoresIt) {
  ZQ_Ref<EX_2D_Points_Array_Task_View_Controller> task = egp_task<EX_2D_Points_Array_Task_View_Controller>();
  EX_Graph_Preferences *preferences = task->get_EX_graph_preferences();
  ASSERT_NE(preferences, nullptr);
  preferences->setEX_chart_type(str("line"));
  preferences->setEX_chart_subtype(str("sideways"));
  auto pane = egp_pane<EX_2D_Points_Array_Graph_Preferences_View_Controller>(task.get());
  auto types = egp_pop_up({"line", "area", "scatter"});
  // The order of these titles has to match the pane's subtype table, since pop-up and table meet
  // by index: "date" is item 6 here and index 6 in the table.
  auto subtypes = egp_pop_up({"linear", "semilog", "x-log y-linear", "log-log", "polar", "r-log", "date"});
  auto representations = egp_pop_up({"1", "2", "3", "4"});
  pane->set_EX_chart_type_pub(types.get());
  pane->set_EX_chart_subtype_pub(subtypes.get());
  pane->set_EX_graph_view_controller_type_pub(representations.get());
  ZQ_Ref<KOI_Text_Field> title(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  pane->set_EX_main_title_text_field(title.get());
  pane->EX_update_fields();
  EXPECT_EQ(subtypes->KOI_index_of_selected_item(), 0u);
  EXPECT_EQ(representations->KOI_index_of_selected_item(), 0u);
  EX_Graph_View_Controller *graph = task->get_EX_current_graph_view_controller();
  ASSERT_NE(graph, nullptr);
  // Cleared first, so that the 1 expected below can only come from applying the chart controls.
  graph->setEX_template_did_change(0);
  // The pointer is kept to show that writing back changes the existing text object's content and
  // does not swap in a new object.
  KOF_String *title_object = preferences->EX_main_title();
  title->KOI_update_to_string_value(str("Quarterly"));
  // The chart controls back (the redraw that follows sends the template).
  pane->EX_set_chart_preferences();
  EXPECT_EQ(egp_text(preferences->EX_chart_subtype()), "linear");
  EXPECT_EQ(graph->get_EX_template_did_change(), 1);
  // The title is written by this call; a null sender is accepted.
  pane->EX_update_preferences(nullptr);
  // The title's text object stays; its content is the field's.
  EXPECT_EQ(preferences->EX_main_title(), title_object);
  EXPECT_EQ(egp_text(preferences->EX_main_title()), "Quarterly");
  // The same chart type again marks nothing; the third representation
  // makes the task pick its graph controller anew.
  graph->setEX_template_did_change(0);
  // Pop-up items count from 0 and representation types from 1, so item 2 is stored as type 3.
  representations->KOI_select_item_at_index(2);
  pane->EX_set_chart_preferences();
  // The earlier controller is still read after the task has switched to another one, so this line
  // relies on the task keeping it alive.
  EXPECT_EQ(graph->get_EX_template_did_change(), 0);
  EXPECT_EQ(preferences->EX_representation_type(), 3u);
  EXPECT_NE(task->get_EX_current_graph_view_controller(), graph);
}

TEST(GraphPreferencePanes, TheDoneButtonFollowsTheStandaloneSetting) {
  ZQ_Ref<EX_2D_Points_Array_Task_View_Controller> task = egp_task<EX_2D_Points_Array_Task_View_Controller>();
  auto pane = egp_pane<EX_2D_Graph_Preferences_View_Controller>(task.get());
  ZQ_Ref<KOI_Button> done(static_cast<KOI_Button *>((new KOI_Button)->KOF_init()));
  pane->set_EX_done_button(done.get());
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  // One pane and one button go through both values, which shows that a refresh also undoes the
  // disabled, transparent state. The order matters too: the last pass leaves the setting at 0 for
  // whatever runs next.
  for (uint8_t standalone : {1, 0}) {
    defaults->KOF_set_bool_for_key(standalone, str("does_chart_tasks_standalone_inspector"));
    pane->EX_update_fields();
    EXPECT_EQ(done->get_KOI_is_enabled(), standalone ? 0 : 1);
    EXPECT_EQ(done->get_KOI_is_transparent(), standalone ? 1 : 0);
  }
}

// The button holds one bit, so a round trip cannot keep an arbitrary width. 0.3 shows as on and
// comes back as 0.5, while 0.25 shows as off and comes back as 0.25.
TEST(GraphPreferencePanes, BarWidthsAreHalfOrQuarter) {
  ZQ_Ref<EX_Bar_Task_View_Controller> task = egp_task<EX_Bar_Task_View_Controller>();
  // The bar settings exist on the subclass alone, so the cast also checks that the task made
  // preferences of the right kind.
  auto *preferences = dynamic_cast<EX_Bar_Graph_Preferences *>(task->get_EX_graph_preferences());
  ASSERT_NE(preferences, nullptr);
  auto pane = egp_pane<EX_Bar_Graph_Preferences_View_Controller>(task.get());
  ZQ_Ref<KOI_Button> full(static_cast<KOI_Button *>((new KOI_Button)->KOF_init()));
  ZQ_Ref<KOI_Button> stack(static_cast<KOI_Button *>((new KOI_Button)->KOF_init()));
  pane->set_EX_does_full_width_bars_button(full.get());
  pane->set_EX_does_stack_bars_button(stack.get());
  preferences->setEX_bar_half_width(0.3);
  // A stored 2 does not count as on: the button shows 0, and 0 is what gets written back.
  preferences->setEX_does_stack_bars(2);
  pane->EX_update_fields();
  EXPECT_EQ(full->get_KOI_state(), 1);
  EXPECT_EQ(stack->get_KOI_state(), 0);
  // Done writes the controls back as well, so no separate EX_update_preferences call is needed
  // here.
  pane->EX_done(nullptr);
  EXPECT_EQ(preferences->EX_bar_half_width(), 0.5);
  EXPECT_EQ(preferences->EX_does_stack_bars(), 0);
  preferences->setEX_bar_half_width(0.25);
  pane->EX_update_fields();
  EXPECT_EQ(full->get_KOI_state(), 0);
  pane->EX_update_preferences(nullptr);
  EXPECT_EQ(preferences->EX_bar_half_width(), 0.25);
}

// The width is chosen in steps. A typed width above zero is used, otherwise the gap, and 1 if the
// gap is zero too. It is then held to at least a ten-thousandth of the range, so 0.0001 over a
// range of 10 becomes 10 / 10000 = 0.001.
TEST(GraphPreferencePanes, HistogramWidthsNeverMakeMoreThan10000Bins) {
  // Two rows mark the edges. A negative range gives 1 even though 0.5 was typed. 0.00099995 is
  // kept although it lies just under 0.001, because 10 / 0.00099995 is about 10000.5, which is
  // still 10000 whole bins.
  const struct {
    double typed, range, gap, stored;
  } rows[] = {{0.0001, 10, 0.5, 0.001}, {0, 10, 0.5, 0.5}, {-3, 10, 0.5, 0.5}, {0, 0, 0, 1},
              {0, 10, 0, 1}, {2, 10, 0.5, 2}, {1e-300, 10, 0.5, 0.001}, {0.5, -10, 0.5, 1},
              {0.00099995, 10, 0.5, 0.00099995}};
  for (const auto &row : rows)
    EXPECT_DOUBLE_EQ(EX_histogram_pane_width(row.typed, row.range, row.gap), row.stored)
        << row.typed << " " << row.range << " " << row.gap;
  // Through the pane: typing the width into its field.
  ZQ_Ref<EX_Histograms_Task_View_Controller> task = egp_task<EX_Histograms_Task_View_Controller>();
  EX_Graph_Preferences *preferences = task->get_EX_graph_preferences();
  ASSERT_NE(preferences, nullptr);
  preferences->setEX_bin_minimum(0);
  preferences->setEX_bin_maximum(10);
  // Switched on so that the test can see a typed width switch it off again; the user's number then
  // replaces the one taken from the data.
  preferences->setEX_update_bin_parameters_from_data(1);
  auto pane = egp_pane<EX_Histograms_Graph_Preferences_View_Controller>(task.get());
  ZQ_Ref<KOI_Text_Field> width(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  pane->set_EX_bin_width_text_field(width.get());
  width->KOI_update_to_string_value(str("0.0001"));
  pane->EX_change_bin_width(width.get());
  EXPECT_DOUBLE_EQ(preferences->EX_bin_width(), 0.001);
  EXPECT_EQ(preferences->EX_update_bin_parameters_from_data(), 0);
  // The field is rewritten with the width that was stored, so the user sees 0.001 and not the
  // 0.0001 that was typed.
  EXPECT_EQ(KOF_text(width->KOI_string_value()), "0.001");
  // A minimum above the maximum stops at the maximum.
  ZQ_Ref<KOI_Text_Field> minimum(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  minimum->KOI_update_to_string_value(str("12"));
  // This field was never given to the pane, so the value has to be read from the sender passed in.
  pane->EX_change_bin_minimum(minimum.get());
  EXPECT_EQ(preferences->EX_bin_minimum(), 10);
}

TEST(GraphPreferencePanes, TheMapPaneListsTheMapsAndStoresTheChoice) {
  ZQ_Ref<EX_Map_Task_View_Controller> task = egp_task<EX_Map_Task_View_Controller>();
  auto *maps = dynamic_cast<EX_Map_Data *>(task->get_EX_primary_data());
  ASSERT_NE(maps, nullptr);
  maps->EX_texts() = {"Ohio", "Texas"};
  auto pane = egp_pane<EX_Map_Graph_Preferences_View_Controller>(task.get());
  // The leftover item proves that filling replaces the menu's content: one fixed entry plus two
  // maps makes 3 items, where appending would give 4.
  auto pop_up = egp_pop_up({"stale"});
  pane->set_EX_graph_view_controller_type_pub(pop_up.get());
  pane->EX_update_fields();
  ASSERT_EQ(pop_up->KOI_number_of_items(), 3u);
  const char *titles[] = {"USA", "Ohio", "Texas"};
  for (uint32_t i = 0; i < 3; ++i) {
    KOI_Menu_Item *item = pop_up->KOI_item_at_index(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->KOI_title ? item->KOI_title->KOF_utf8_value() : std::string(), titles[i]);
  }
  EXPECT_EQ(pop_up->KOI_index_of_selected_item(), 0u);
  // One choice, two numberings: item 2 is stored as representation type 3, while the task's graph
  // controllers are looked up by the plain index 2.
  pop_up->KOI_select_item_at_index(2);
  pane->EX_update_preferences(nullptr);
  EXPECT_EQ(task->get_EX_graph_preferences()->EX_representation_type(), 3u);
  EXPECT_EQ(task->get_EX_current_graph_view_controller(), task->EX_graph_view_controller_at_index(2));
}

TEST(GraphPreferencePanes, EachTaskMakesItsPaneFromItsInterfaceFile) {
  Shared_Facility_Scope shared;
  // The current directory is copied into a string of its own before it is replaced, so that it can
  // be put back at the end. The setting belongs to the class and would otherwise carry over into
  // later tests.
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> root(KOF_new_string(
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  // The result is dropped; the call is made for its effect, the shared facility being there before
  // the interface file is loaded.
  KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  ZQ_Ref<EX_Bar_Task_View_Controller> bar = egp_task<EX_Bar_Task_View_Controller>();
  ZQ_Ref<ZQ_Root> pane(EX_Bar_Task_View_Controller::EX_new_graph_preferences_view_controller_with_manager(bar.get()));
  auto *bar_pane = dynamic_cast<EX_Bar_Graph_Preferences_View_Controller *>(pane.get());
  ASSERT_NE(bar_pane, nullptr);
  // Nothing in this test sets a window or control, so these pointers can only have been connected
  // by loading the file.
  EXPECT_NE(bar_pane->get_EX_main_window(), nullptr);
  EXPECT_NE(bar_pane->get_EX_chart_type_pub(), nullptr);
  EXPECT_NE(bar_pane->get_EX_does_full_width_bars_button(), nullptr);
  EXPECT_EQ(bar_pane->EX_manager(), bar.get());
  // The task keeps the one it made.
  bar->EX_update_preferences_view_controller();
  ZQ_Root *kept = bar->get_EX_preferences_view_controller();
  EXPECT_NE(dynamic_cast<EX_Bar_Graph_Preferences_View_Controller *>(kept), nullptr);
  // A second call must leave the existing pane in place, so the same pointer is expected
  // afterwards.
  bar->EX_update_preferences_view_controller();
  EXPECT_EQ(bar->get_EX_preferences_view_controller(), kept);
  ZQ_Ref<EX_Map_Task_View_Controller> map = egp_task<EX_Map_Task_View_Controller>();
  ZQ_Ref<ZQ_Root> map_pane(EX_Map_Task_View_Controller::EX_new_graph_preferences_view_controller_with_manager(map.get()));
  auto *mp = dynamic_cast<EX_Map_Graph_Preferences_View_Controller *>(map_pane.get());
  ASSERT_NE(mp, nullptr);
  EXPECT_NE(mp->get_EX_graph_view_controller_type_pub(), nullptr);
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

TEST(GraphPreferencePanes, ColourWellsShowAndTakeThePreferencesColours) {
  ZQ_Ref<EX_3D_Points_Task_View_Controller> task = egp_task<EX_3D_Points_Task_View_Controller>();
  EX_Graph_Preferences *preferences = task->get_EX_graph_preferences();
  ASSERT_NE(preferences, nullptr);
  auto pane = egp_pane<EX_3D_Graph_Preferences_View_Controller>(task.get());
  ZQ_Ref<KOI_Color_Well> well(static_cast<KOI_Color_Well *>((new KOI_Color_Well)->KOF_init()));
  pane->set_EX_color_map_22_color_well(well.get());
  pane->EX_update_fields();
  ZQ_Ref<KOT_Color_Value> shown(static_cast<KOT_Color_Value *>((new KOT_Color_Value)->KOF_init()));
  well->KOI_retrieve_to_color(shown.get());
  // Colour 22 starts blue.
  EXPECT_FLOAT_EQ(shown->color.component_1, 0);
  EXPECT_FLOAT_EQ(shown->color.component_3, 1);
  // Going from blue to green changes two components, so a write-back that missed either one would
  // show. The colour object just read from the well is reused to fill it.
  KOT_set_rgb_color_record(&shown->color, 0, 1, 0, 1);
  well->KOI_update_to_color(shown.get());
  pane->EX_update_preferences(nullptr);
  ASSERT_NE(preferences->EX_color_map_22_color(), nullptr);
  const KOT_Color_Record taken = preferences->EX_color_map_22_color()->get_KOI_color_value();
  EXPECT_FLOAT_EQ(taken.component_1, 0);
  EXPECT_FLOAT_EQ(taken.component_2, 1);
  EXPECT_FLOAT_EQ(taken.component_3, 0);
}
