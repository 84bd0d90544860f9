// The chart task view controller and the eleven tasks: the split view's
// stored ratio and orientation, the tasks' models, status texts, graph
// representations and their own controls.
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_user_defaults.h"
#include "tasks/chart/ex_split_view.h"
#include "tasks/chart/ex_task_controllers.h"
#include "tasks/chart/ex_task_states.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/graphs/ex_document_graph_controllers.h"
#include "tasks/tests/ex_test_support.h"
#include "tasks/graphs/ex_graph_views.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_value_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The task's dictionary in this process's user defaults.
void ect_store(const char *task_key, const char *entry, const std::string &text) {
  KOF_User_Defaults *defaults = KOF_Preferences::get_KOF_standard_preferences()->get_KOF_defaults();
  KOF_Defaults_Value dictionary;
  std::vector<KOF_Defaults_Entry> entries;
  if (defaults->ZQ_value_for_key(task_key, dictionary) && dictionary.kind == KOF_Defaults_Value::k_dictionary)
    entries = dictionary.entries;
  entries.push_back(KOF_Defaults_Entry{entry, KOF_Defaults_Value::string(text)});
  defaults->ZQ_set_object_for_key(KOF_Defaults_Value::dictionary(entries), task_key);
}

std::string ect_stored(const char *task_key, const char *entry) {
  KOF_User_Defaults *defaults = KOF_Preferences::get_KOF_standard_preferences()->get_KOF_defaults();
  KOF_Defaults_Value dictionary;
  if (!defaults->ZQ_value_for_key(task_key, dictionary) || dictionary.kind != KOF_Defaults_Value::k_dictionary)
    return "<none>";
  for (const KOF_Defaults_Entry &found : dictionary.entries) {
    std::string text;
    if (found.first == entry && found.second.as_text(text)) return text;
  }
  return "<none>";
}

void ect_forget(const char *task_key) {
  KOF_Preferences::get_KOF_standard_preferences()->get_KOF_defaults()->ZQ_remove_object_for_key(task_key);
}

// A split view of two panes across `total` (side by side, or stacked),
// given to the task; the panes are returned.
struct ECT_Split {
  ZQ_Ref<EX_Split_View> split;
  ZQ_Ref<KOI_View> first, second;
  ECT_Split(EX_Chart_Task_View_Controller *task, bool vertical, double total) {
    split.reset(static_cast<EX_Split_View *>((new EX_Split_View)->KOI_init_with_frame(
        vertical ? KOT_Rectangle{{0, 0}, {total, 300}} : KOT_Rectangle{{0, 0}, {300, total}})));
    split->set_EX_is_vertical(vertical ? 1 : 0);
    const double half = total / 2;
    first.reset((new KOI_View)->KOI_init_with_frame(vertical ? KOT_Rectangle{{0, 0}, {half, 300}}
                                                             : KOT_Rectangle{{0, 0}, {300, half}}));
    second.reset((new KOI_View)->KOI_init_with_frame(vertical ? KOT_Rectangle{{half, 0}, {total, 300}}
                                                              : KOT_Rectangle{{0, half}, {300, total}}));
    split->KOI_add_subview(first.get());
    split->KOI_add_subview(second.get());
    task->KOF_perform_selector_with_object(ZQ_SEL("set_EX_main_splitview:"), split.get());
  }
  double extent(uint32_t index) { return split->EX_extent_of_pane(split->EX_pane_at_index(index)); }
};

template <class Task>
ZQ_Ref<Task> ect_task() {
  use_test_configuration_folder();
  ZQ_Ref<Task> task(static_cast<Task *>((new Task)->KOF_init()));
  task->EX_initialize_persistent_states();
  task->EX_update_current_graph_view_controller();
  return task;
}

}  // namespace

TEST(ChartTasks, StoredRatiosRestoreExtentsOfAtLeast200) {
  const struct {
    double ratio, first, second;
  } rows[] = {{0.25, 200, 600}, {0.1, 200, 600}, {0.5, 400, 400}, {0.9, 600, 200},
              {1000000, 600, 200}, {0, 200, 600}, {-3, 200, 600}};
  for (const auto &row : rows) {
    const EX_Split_Extents extents = EX_split_extents_for_ratio(row.ratio, 800);
    EXPECT_EQ(extents.first, row.first) << row.ratio;
    EXPECT_EQ(extents.second, row.second) << row.ratio;
  }
  // A split too small for two panes keeps both inside it.
  const EX_Split_Extents small = EX_split_extents_for_ratio(0.5, 300);
  EXPECT_GE(small.second, 0);
  EXPECT_EQ(small.first + small.second, 300);
  EXPECT_EQ(EX_split_ratio_text(EX_split_ratio_for_extents(0, 800)), "0");
  EXPECT_EQ(EX_split_ratio_text(EX_split_ratio_for_extents(800, 0)), "1e+06");
  EXPECT_EQ(EX_split_ratio_text(EX_split_ratio_for_extents(200, 600)), "0.25");
}

TEST(ChartTasks, TheSplitViewRestoresAndStoresItsRatio) {
  ZQ_Ref<EX_Chart_Task_View_Controller> task = ect_task<EX_Chart_Task_View_Controller>();
  ect_forget("EX_Chart_Task");
  ECT_Split split(task.get(), true, 800);
  const struct {
    const char *stored;
    double first, second;
  } rows[] = {{"0.25", 200, 600}, {"0.1", 200, 600}, {"0.9", 600, 200}, {"1000000", 600, 200}, {"1e+06", 600, 200}};
  for (const auto &row : rows) {
    ect_store("EX_Chart_Task", "splitview_ratio", row.stored);
    task->EX_initialize_splitview();
    EXPECT_EQ(split.extent(0), row.first) << row.stored;
    EXPECT_EQ(split.extent(1), row.second) << row.stored;
    EXPECT_EQ(split.first->get_KOI_frame().minimum.x, 0) << row.stored;
    EXPECT_EQ(split.second->get_KOI_frame().minimum.x, row.first) << row.stored;
  }
  // Dragging stays 200 from either end and stores the ratio.
  split.split->EX_set_position_of_divider(100);
  EXPECT_EQ(split.extent(0), 200);
  EXPECT_EQ(ect_stored("EX_Chart_Task", "splitview_ratio"), "0.25");
  split.split->EX_set_position_of_divider(750);
  EXPECT_EQ(split.extent(0), 600);
  EXPECT_EQ(ect_stored("EX_Chart_Task", "splitview_ratio"), "0.75");
  // Collapsing stores "0" or 1000000; a collapsed split takes no ratio.
  ASSERT_TRUE(split.split->EX_set_pane_collapsed(0, 1));
  EXPECT_EQ(ect_stored("EX_Chart_Task", "splitview_ratio"), "0");
  ect_store("EX_Chart_Task", "splitview_ratio", "0.5");
  task->EX_initialize_splitview();
  EXPECT_EQ(split.extent(0), 0);
  ASSERT_TRUE(split.split->EX_set_pane_collapsed(0, 0));
  ASSERT_TRUE(split.split->EX_set_pane_collapsed(1, 1));
  EXPECT_EQ(ect_stored("EX_Chart_Task", "splitview_ratio"), "1e+06");
  // Other entries of the dictionary survive the writes.
  ect_store("EX_Chart_Task", "main_view_size", "{640, 480}");
  ASSERT_TRUE(split.split->EX_set_pane_collapsed(1, 0));
  EXPECT_EQ(ect_stored("EX_Chart_Task", "main_view_size"), "{640, 480}");
  // An unreadable ratio changes nothing.
  const double before = split.extent(0);
  ect_store("EX_Chart_Task", "splitview_ratio", "nan");
  task->EX_initialize_splitview();
  EXPECT_EQ(split.extent(0), before);
}

TEST(ChartTasks, AStoredOrientationTurnsAndSwapsTheSplit) {
  const struct {
    const char *stored;
    bool vertical, swapped;
  } rows[] = {{"2", true, true}, {"4", true, false}, {"5", false, true}, {"3", false, false},
              {"6", false, false}, {"x", false, false}};
  for (const auto &row : rows) {
    ZQ_Ref<EX_Bar_Task_View_Controller> task = ect_task<EX_Bar_Task_View_Controller>();
    EX_Bar_Task_View_Controller::set_EX_splitview_orientation_type(3);
    ect_forget("EX_Bar_Task");
    ECT_Split split(task.get(), false, 800);
    ect_store("EX_Bar_Task", "splitview_orientation_type", row.stored);
    task->EX_initialize_splitview();
    EXPECT_EQ(split.split->get_EX_is_vertical() != 0, row.vertical) << row.stored;
    EXPECT_EQ(split.split->EX_pane_at_index(0), row.swapped ? split.second.get() : split.first.get()) << row.stored;
    const int32_t stored = EX_task_state_integer(row.stored);
    EXPECT_EQ(EX_Bar_Task_View_Controller::get_EX_splitview_orientation_type(),
              stored >= 2 && stored <= 5 ? stored : 3)
        << row.stored;
  }
  EX_Bar_Task_View_Controller::set_EX_splitview_orientation_type(3);
  // Fixed layouts (types 0 and 1) ignore a stored orientation.
  ZQ_Ref<EX_Polynomial_Task_View_Controller> fixed = ect_task<EX_Polynomial_Task_View_Controller>();
  ZQ_Ref<EX_Placeholder_Task_View_Controller> placeholder = ect_task<EX_Placeholder_Task_View_Controller>();
  for (EX_Chart_Task_View_Controller *task : {static_cast<EX_Chart_Task_View_Controller *>(fixed.get()),
                                              static_cast<EX_Chart_Task_View_Controller *>(placeholder.get())}) {
    ECT_Split split(task, false, 800);
    const char *key = task == fixed.get() ? "EX_Polynomial_Task" : "EX_Placeholder_Task";
    ect_store(key, "splitview_orientation_type", "2");
    task->EX_initialize_splitview();
    EXPECT_FALSE(split.split->get_EX_is_vertical()) << key;
    EXPECT_EQ(split.split->EX_pane_at_index(0), split.first.get()) << key;
  }
  EXPECT_EQ(EX_Polynomial_Task_View_Controller::get_EX_splitview_orientation_type(), 1);
  EXPECT_EQ(EX_Placeholder_Task_View_Controller::get_EX_splitview_orientation_type(), 0);
}

TEST(ChartTasks, StateReadersTakeAnyText) {
  bool finite = true;
  EXPECT_EQ(EX_task_state_double("  0.25xyz", &finite), 0.25);
  EXPECT_TRUE(finite);
  EXPECT_EQ(EX_task_state_double("", &finite), 0);
  EXPECT_EQ(EX_task_state_double("inf", &finite), 0);
  EXPECT_FALSE(finite);
  EXPECT_EQ(EX_task_state_integer(" 4"), 4);
  EXPECT_EQ(EX_task_state_integer("-7b"), -7);
  EXPECT_EQ(EX_task_state_integer("99999999999999"), 2147483647);
  EXPECT_EQ(EX_task_state_integer("-99999999999999"), -2147483647 - 1);
  double w = 0, h = 0;
  EXPECT_TRUE(EX_task_state_size("{640, 480}", &w, &h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_FALSE(EX_task_state_size("{640}", &w, &h));
  EXPECT_FALSE(EX_task_state_size("{-1, 3}", &w, &h));
}

TEST(ChartTasks, IdentitiesOfTheElevenTasks) {
  const struct {
    ZQ_Class *cls;
    const char *key, *chapter, *image, *title, *help;
    int32_t orientation;
  } rows[] = {
      {EX_Bar_Task_View_Controller::KOF_class_record(), "EX_Bar_Task", "Mac/Tasks/SetOfScalars/index.html",
       "EX_Bar_Task", "Set Of Scalars", "EX_Bar_table_help", 3},
      {EX_2D_Points_Array_Task_View_Controller::KOF_class_record(), "EX_2D_Points_Array_Task",
       "Mac/Tasks/SetOf2DPoints/index.html", "EX_2D_Points_Array_Task", "2D Points", "EX_2D_Points_Array_table_help", 3},
      {EX_Map_Task_View_Controller::KOF_class_record(), "EX_Map_Task", "Mac/Tasks/Map/index.html", "EX_Map_Task", "Map",
       "EX_Map_table_help", 2},
      {EX_Placeholder_Task_View_Controller::KOF_class_record(), "EX_Placeholder_Task", "Mac/Tasks/YourTask/index.html",
       "EX_Your_Task", "Your Own Task", "EX_Placeholder_table_help", 0},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(KOF_text(EX_task_class_text(row.cls, "EX_task_key")), row.key);
    EXPECT_EQ(KOF_text(EX_task_class_text(row.cls, "KOT_manual_chapter_path")), row.chapter);
    EXPECT_EQ(KOF_text(EX_task_class_text(row.cls, "EX_selection_image_name")), row.image);
    EXPECT_EQ(KOF_text(EX_task_class_text(row.cls, "EX_display_title")), row.title);
    ZQ_Ref<EX_Chart_Task_View_Controller> task(
        static_cast<EX_Chart_Task_View_Controller *>(row.cls->KOF_alloc()->KOF_init()));
    EXPECT_EQ(KOF_text(task->get_EX_table_help_file_name()), row.help);
  }
  // The base names the missing column type and answers 0; the tasks
  // answer their codes.
  ZQ_Ref<EX_Chart_Task_View_Controller> base((new EX_Chart_Task_View_Controller)->KOF_init());
  Quiet_Console quiet;
  EXPECT_EQ(base->HK_column_type_for_column(0), 0u);
  EXPECT_EQ(quiet.reports(), 1u);
  EXPECT_EQ(base->get_EX_selected_fetch_array_index(), 999999u);
  ZQ_Ref<EX_Bar_Task_View_Controller> bar(
      static_cast<EX_Bar_Task_View_Controller *>((new EX_Bar_Task_View_Controller)->KOF_init()));
  EXPECT_EQ(bar->HK_column_type_for_column(0), 22u);
  EXPECT_EQ(bar->HK_column_type_for_column(3), 23u);
  EXPECT_TRUE(bar->get_EX_does_use_selected_array_index());
}

TEST(ChartTasks, ANewPointsTaskShowsItsFirstCurve) {
  ZQ_Ref<EX_2D_Points_Array_Task_View_Controller> task = ect_task<EX_2D_Points_Array_Task_View_Controller>();
  auto *array = dynamic_cast<EX_Array_Data *>(task->get_EX_primary_data());
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->get_EX_selected_array_index(), 0u);
  EX_Data *curve = array->EX_selected_data();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(KOF_text(task->EX_points_count_string()),
            "Curve 1, " + std::to_string(curve->get_EX_points_count()) + " Points");
  EXPECT_GT(curve->get_EX_points_count(), 0u);
  ASSERT_NE(task->get_EX_label_values_data(), nullptr);
  ASSERT_NE(task->get_EX_label_strings_data(), nullptr);
  EXPECT_EQ(task->get_EX_label_values_data()->get_EX_does_make_example_points(), 0);
  // The whole array chosen by the fetch tool.
  array->EX_update_to_selected_array_index(999999);
  EXPECT_EQ(KOF_text(task->EX_points_count_string()), "All Sets");
  // The first representation: a line graph from the line templates.
  EX_Graph_View_Controller *graph = task->get_EX_current_graph_view_controller();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph, task->EX_graph_view_controller_at_index(0));
  EXPECT_EQ(KOF_text(graph->get_EX_chart_type()), "line");
  EXPECT_EQ(KOF_text(graph->get_EX_default_template_name()), "DRUT_Line_Graph.zqibook");
  EXPECT_EQ(graph->EX_manager(), task.get());
  // Representation 21 is the date graph with dot templates; 22 changes
  // nothing.
  task->get_EX_graph_preferences()->setEX_representation_type(21);
  task->EX_update_current_graph_view_controller();
  graph = task->get_EX_current_graph_view_controller();
  EXPECT_EQ(KOF_text(graph->get_EX_templates_name()), "EX_2D_Points_dot_templates");
  EXPECT_EQ(graph->get_EX_coordinate_type(), 4u);
  task->get_EX_graph_preferences()->setEX_representation_type(22);
  task->EX_update_current_graph_view_controller();
  EXPECT_EQ(task->get_EX_current_graph_view_controller(), graph);
}

TEST(ChartTasks, PolynomialCoefficientsAreClampedAndShown) {
  ZQ_Ref<EX_Polynomial_Task_View_Controller> task = ect_task<EX_Polynomial_Task_View_Controller>();
  ZQ_Ref<KOI_Text_Field> field(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  ZQ_Ref<KOT_Native_Slider> slider(static_cast<KOT_Native_Slider *>((new KOT_Native_Slider)->KOF_init()));
  slider->KOI_update_to_minimum_value(-1);
  slider->KOI_update_to_maximum_value(1);
  slider->KOI_update_to_double_value(0);
  task->set_EX_a2_text_field(field.get());
  task->set_EX_a2_slider(slider.get());
  auto *data = dynamic_cast<EX_Polynomial_Data *>(task->get_EX_primary_data());
  ASSERT_NE(data, nullptr);
  field->KOI_update_to_string_value(str("2.5"));
  task->EX_change_coefficient(field.get());
  EXPECT_EQ(data->get_EX_a2(), 1);
  EXPECT_EQ(slider->KOI_double_value(), 1);
  EXPECT_EQ(KOF_text(field->KOI_string_value()), "     1");
  // Within the range the field keeps what was typed; the slider follows.
  field->KOI_update_to_string_value(str("-0.25"));
  task->EX_change_coefficient(field.get());
  EXPECT_EQ(data->get_EX_a2(), -0.25);
  EXPECT_EQ(slider->KOI_double_value(), -0.25);
  EXPECT_EQ(KOF_text(field->KOI_string_value()), "-0.25");
  // The slider writes the field.
  slider->KOI_update_to_double_value(0.123456);
  task->EX_change_coefficient(slider.get());
  EXPECT_EQ(KOF_text(field->KOI_string_value()), " 0.123");
  EXPECT_EQ(data->get_EX_a2(), 0.123456);
  bool clamped = false;
  EXPECT_EQ(EX_clamped_coefficient(-7, &clamped), -1);
  EXPECT_TRUE(clamped);
  EXPECT_EQ(EX_clamped_coefficient(NAN, &clamped), 0);
  EXPECT_TRUE(clamped);
}

TEST(ChartTasks, DensityLengthsBelow1001AreTaken) {
  ZQ_Ref<EX_Density_Task_View_Controller> task = ect_task<EX_Density_Task_View_Controller>();
  auto *data = dynamic_cast<EX_Density_Data *>(task->get_EX_primary_data());
  ASSERT_NE(data, nullptr);
  ZQ_Ref<KOI_Text_Field> x(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  task->set_EX_grid_x_length_text_field(x.get());
  const uint32_t before = data->get_EX_x_length();
  const struct {
    const char *typed;
    uint32_t length;
    std::string shown;
  } rows[] = {{"1001", before, std::to_string(before)}, {"1000", 1000, "1000"}, {"0", 0, "0"},
              {"-5", 0, "0"}, {"70000", 0, "0"}};
  for (const auto &row : rows) {
    x->KOI_update_to_string_value(str(row.typed));
    task->EX_change_data_lengths(x.get());
    EXPECT_EQ(data->get_EX_x_length(), row.length) << row.typed;
    EXPECT_EQ(KOF_text(x->KOI_string_value()), row.shown) << row.typed;
  }
}

TEST(ChartTasks, BarTemplatesFollowTheLabels) {
  ZQ_Ref<EX_Bar_Task_View_Controller> task = ect_task<EX_Bar_Task_View_Controller>();
  auto *bar = dynamic_cast<EX_Bar_Data *>(task->get_EX_primary_data());
  ASSERT_NE(bar, nullptr);
  if (!bar->get_EX_labels_data()) {
    ZQ_Ref<EX_Labels_Data> labels(static_cast<EX_Labels_Data *>((new EX_Labels_Data)->KOF_init()));
    labels->set_EX_does_make_example_points(0);
    labels->EX_texts().clear();
    bar->set_EX_labels_data(labels.get());
  }
  ASSERT_NE(bar->get_EX_labels_data(), nullptr);
  const std::vector<std::string> saved = bar->get_EX_labels_data()->EX_texts();
  const struct {
    uint32_t type;
    bool labelled;
    const char *chart_type, *template_name;
  } rows[] = {{1, false, "bar", "DRUT_Bar_Chart.zqibook"},
              {1, true, "bar", "DRUT_Custom_Label_Bar_Chart.zqibook"},
              {2, false, "column", "DRUT_Column_Chart.zqibook"},
              {3, true, nullptr, "DRUT_Custom_Label_Pie_Chart.zqibook"}};
  for (const auto &row : rows) {
    bar->get_EX_labels_data()->EX_texts() = row.labelled ? std::vector<std::string>{"North", "South"}
                                                         : std::vector<std::string>{};
    task->get_EX_graph_preferences()->setEX_representation_type(row.type);
    task->EX_update_current_graph_view_controller();
    EX_Graph_View_Controller *graph = task->get_EX_current_graph_view_controller();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(KOF_text(graph->get_EX_default_template_name()), row.template_name) << row.type;
    if (row.chart_type) {
      EXPECT_EQ(KOF_text(graph->get_EX_chart_type()), row.chart_type) << row.type;
    }
  }
  bar->get_EX_labels_data()->EX_texts() = saved;
  EXPECT_EQ(KOF_text(task->EX_points_count_string()).rfind("Set 1, ", 0), 0u);
}

TEST(ChartTasks, MapRepresentationsTagTheirMapsAndAFarOneClearsTheGraph) {
  ZQ_Ref<EX_Map_Task_View_Controller> task = ect_task<EX_Map_Task_View_Controller>();
  auto *usa = dynamic_cast<EX_Map_Graph_View_Controller *>(task->get_EX_current_graph_view_controller());
  ASSERT_NE(usa, nullptr);
  EXPECT_EQ(KOF_text(usa->get_EX_file_name()), "USA");
  EXPECT_EQ(KOF_text(usa->get_EX_default_template_name()), "USA.zqibook");
  std::set<std::string> tags;
  for (uint32_t r = 2; r <= 31; ++r) {
    EXPECT_EQ(KOF_text(EX_map_tag_name(r - 1)), "map" + std::to_string(r - 1));
    tags.insert(KOF_text(EX_map_tag_name(r - 1)));
  }
  EXPECT_EQ(tags.size(), 30u);
  EXPECT_EQ(KOF_text(EX_map_tag_name(0)), "usa");
  task->get_EX_graph_preferences()->setEX_representation_type(5);
  task->EX_update_current_graph_view_controller();
  auto *fifth = dynamic_cast<EX_Map_Graph_View_Controller *>(task->get_EX_current_graph_view_controller());
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(KOF_text(fifth->get_EX_file_name()), "User_Default");
  task->get_EX_graph_preferences()->setEX_representation_type(40);
  task->EX_update_current_graph_view_controller();
  EXPECT_EQ(task->get_EX_current_graph_view_controller(), nullptr);
  // Coming back to a representation made before takes its controller.
  task->get_EX_graph_preferences()->setEX_representation_type(5);
  task->EX_update_current_graph_view_controller();
  EXPECT_EQ(task->get_EX_current_graph_view_controller(), fifth);
}

TEST(ChartTasks, StatusTextsOfTheTasks) {
  ZQ_Ref<EX_Placeholder_Task_View_Controller> placeholder = ect_task<EX_Placeholder_Task_View_Controller>();
  EXPECT_EQ(KOF_text(placeholder->EX_points_count_string()), "No Points");
  ZQ_Ref<EX_Histograms_Task_View_Controller> histograms = ect_task<EX_Histograms_Task_View_Controller>();
  EXPECT_EQ(KOF_text(histograms->EX_points_count_string()).rfind("Scalars 1, ", 0), 0u);
  ZQ_Ref<EX_Z_Values_Task_View_Controller> z = ect_task<EX_Z_Values_Task_View_Controller>();
  const std::string z_text = KOF_text(z->EX_points_count_string());
  EXPECT_EQ(z_text.substr(z_text.size() - 9), " Z Values");
  ZQ_Ref<EX_Error_Bars_Task_View_Controller> errors = ect_task<EX_Error_Bars_Task_View_Controller>();
  EXPECT_EQ(KOF_text(errors->EX_points_count_string()).rfind("Curve 1, ", 0), 0u);
}

TEST(ChartTasks, SharedTasksComeFromTheirInterfaceFiles) {
  use_test_configuration_folder();
  Shared_Facility_Scope shared;
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> root(KOF_new_string(
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  ect_forget("EX_2D_Points_Array_Task");
  EX_2D_Points_Array_Task_View_Controller *points = EX_2D_Points_Array_Task_View_Controller::EX_shared();
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(EX_2D_Points_Array_Task_View_Controller::EX_shared(), points);
  auto *split = dynamic_cast<EX_Split_View *>(points->get_EX_main_splitview());
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->get_EX_delegate(), points);
  // Type 3: stacked, the table first.
  EXPECT_FALSE(split->get_EX_is_vertical());
  ASSERT_NE(dynamic_cast<EX_Graph_View *>(points->get_EX_graph_view()), nullptr);
  EXPECT_EQ(split->EX_pane_at_index(1), points->get_EX_graph_view());
  EXPECT_NE(points->get_EX_table_data_type_pub(), nullptr);
  ASSERT_NE(points->get_EX_current_graph_view_controller(), nullptr);
  EXPECT_EQ(points->get_EX_current_graph_view_controller()->get_EX_graph_view(), points->get_EX_graph_view());
  EXPECT_EQ(points->get_EX_minimum_content_length().x, 800);
  // The first appearance makes the table source and restores the split.
  ect_store("EX_2D_Points_Array_Task", "splitview_ratio", "0.75");
  points->EX_initialize_main_interface();
  EXPECT_NE(points->get_EX_primary_table_data(), nullptr);
  EXPECT_EQ(split->EX_extent_of_pane(split->EX_pane_at_index(0)), 320);  // of 520
  EXPECT_EQ(split->EX_extent_of_pane(split->EX_pane_at_index(1)), 200);
  // The polynomial task's twelve coefficient controls are connected.
  EX_Polynomial_Task_View_Controller *polynomial = EX_Polynomial_Task_View_Controller::EX_shared();
  ASSERT_NE(polynomial, nullptr);
  for (uint32_t k = 0; k < 6; ++k) {
    EXPECT_NE(polynomial->EX_coefficient_text_field(k), nullptr) << k;
    EXPECT_NE(polynomial->EX_coefficient_slider(k), nullptr) << k;
  }
  polynomial->EX_finished_loading();
  auto *a0 = dynamic_cast<KOI_Control *>(polynomial->EX_coefficient_text_field(0));
  ASSERT_NE(a0, nullptr);
  EXPECT_EQ(KOF_text(a0->KOI_string_value()).size(), 6u);
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

// The tasks window as the tasks see it: it opens the table chapter of the
// manual and prepares for the sheets of the graph preference panes.
class ECT_Tasks_Window_Double : public ZQ_Root {
  ZQ_DECLARE_CLASS(ECT_Tasks_Window_Double)
 public:
  std::vector<std::string> heard;
  void forward_table_help(ZQ_Root *) { heard.push_back("table help"); }
  void prepare() { heard.push_back("prepare"); }
  void did_end() { heard.push_back("end"); }
};
namespace {
const ZQ_Method_Entry k_ect_tasks_window_methods[] = {
    ZQ_METHOD("EX_forward_table_help:", &ECT_Tasks_Window_Double::forward_table_help),
    ZQ_METHOD("EX_prepare_for_modal_session", &ECT_Tasks_Window_Double::prepare),
    ZQ_METHOD("EX_did_end_tool", &ECT_Tasks_Window_Double::did_end),
};
}  // namespace
ZQ_DEFINE_CLASS(ECT_Tasks_Window_Double, ZQ_Root, k_ect_tasks_window_methods, {})

TEST(ChartTasks, TheTasksWindowHearsTableHelpAndTheEndOfTools) {
  ZQ_Ref<EX_Histograms_Task_View_Controller> task = ect_task<EX_Histograms_Task_View_Controller>();
  ZQ_Ref<ECT_Tasks_Window_Double> window(static_cast<ECT_Tasks_Window_Double *>((new ECT_Tasks_Window_Double)->KOF_init()));
  task->set_EX_user_interface_manager(window.get());
  task->EX_forward_table_help(nullptr);
  task->EX_did_end_tool();
  EXPECT_EQ(window->heard, (std::vector<std::string>{"table help", "end"}));
  // Without a tasks window nothing is sent and nothing fails.
  task->set_EX_user_interface_manager(nullptr);
  task->EX_forward_table_help(nullptr);
  EXPECT_EQ(window->heard.size(), 2u);
}
