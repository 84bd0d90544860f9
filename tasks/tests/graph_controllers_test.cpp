// The graph view controllers: the query of the point and fit graphs key by
// key, the template keys sent once after a change, the query into another
// constructor, colours, the modify panel's edits and the template path.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "pageview/charts/dru_chart_image_maker.h"
#include "pageview/charts/quorvel_code_dictionary_parser.h"
#include "pageview/core/dru_page_view_request.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/graphs/ex_3d_graph_controllers.h"
#include "tasks/tables/ex_attribute_qualifier.h"
#include "tasks/graphs/ex_cell_map_graph_controllers.h"
#include "tasks/graphs/ex_curve_array_graph_controllers.h"
#include "tasks/graphs/ex_document_graph_controllers.h"
#include "tasks/graphs/ex_scalar_graph_controllers.h"
#include "tasks/graphs/ex_point_graph_controllers.h"
#include "tasks/tests/ex_test_support.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/kot_bundle_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A graph view that says whether it is being dragged.
class EXT_Dragged_View : public ZQ_Root {
  ZQ_DECLARE_CLASS(EXT_Dragged_View)
 public:
  uint8_t dragging = 0;
  uint8_t is_dragging() { return dragging; }
};
namespace {
const ZQ_Method_Entry k_ext_dragged_view_methods[] = {
    ZQ_METHOD("get_EX_is_dragging", &EXT_Dragged_View::is_dragging),
};
}  // namespace
ZQ_DEFINE_CLASS(EXT_Dragged_View, ZQ_Root, k_ext_dragged_view_methods, {})

namespace {

using Query_Recorder = Test_Query_Recorder;
using Graph_Task = Test_Graph_Task;

struct Graph_Scene {
  ZQ_Ref<Graph_Task> task{new Graph_Task};
  ZQ_Ref<EX_2D_Graph_Preferences> preferences{(new EX_2D_Graph_Preferences)->KOF_init()};
  Graph_Scene() {
    task->KOF_init();
    task->preferences = preferences.get();
    preferences->setEX_chart_type(str("line"));
    preferences->setEX_chart_subtype(str("linear"));
    preferences->setEX_chart_format_type(str("default"));
    preferences->setEX_main_title(str("Growth"));
    preferences->setEX_x_title(str("Day"));
    preferences->setEX_y_title(str("Size"));
    preferences->setEX_does_use_x_minimum(1);
    preferences->setEX_x_minimum(0.5);
    preferences->setEX_does_use_y_maximum(1);
    preferences->setEX_y_maximum(10);
  }
  template <class C>
  C *controller(C *made) {
    made->KOF_init();
    made->setEX_manager(task.get());
    return made;
  }
};

const std::vector<std::string> k_template_keys = {"templates", "primary_template_name", "color_table_template_name"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(GraphControllers, APointsQueryCarriesTheTemplateKeysOnlyAfterAChange) {
  Graph_Scene s;
  // The chart tasks' bundle of the source tree as the bundle root.
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> root(KOF_new_string(
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  ZQ_Ref<EX_2D_Points_Data> data((new EX_2D_Points_Data)->KOF_init());
  const std::string text = "1 2\n3 4\n";
  data->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  s.task->data = data.get();
  ZQ_Ref<EX_2D_Points_Graph_View_Controller> graph(s.controller(new EX_2D_Points_Graph_View_Controller));
  ZQ_Ref<Query_Recorder> query(static_cast<Query_Recorder *>((new Query_Recorder)->KOF_init()));
  graph->setEX_skin_root_name(str("EXT_No_Skin"));

  const std::vector<std::string> keys = {"dru_version", "image_maker", "chart_type", "chart_subtype",
                                         "chart_format_type", "title", "x_title", "y_title",
                                         "data_1", "x_minimum", "y_maximum"};
  // The query into another constructor always carries the template keys
  // and leaves the controller as it was.
  EX_Dictionary_Constructor *own = graph->get_EX_constructor();
  graph->setEX_template_did_change(0);
  graph->EX_update_constructor(query.get());
  EXPECT_EQ(query->keys(), joined(keys, k_template_keys));
  EXPECT_EQ(graph->get_EX_constructor(), own);
  EXPECT_EQ(graph->get_EX_template_did_change(), 0);
  EXPECT_NE(graph->get_EX_dictionary_parser(), nullptr);
  EXPECT_EQ(query->value("dru_version"), "1");
  EXPECT_EQ(query->value("image_maker"), "chart");
  EXPECT_EQ(query->value("chart_type"), "line");
  EXPECT_EQ(query->value("title"), "Growth");
  EXPECT_EQ(query->value("data_1"), "1 2 3 4");
  EXPECT_EQ(query->value("x_minimum"), "0.5");
  EXPECT_EQ(query->value("y_maximum"), "10");
  EXPECT_EQ(query->value("primary_template_name"), "");
  EXPECT_NE(query->value("templates").find("EX_2D_Points_line_templates"), std::string::npos);

  // Rebuilding through the controller's own constructor: template keys the
  // first time, not the second, and again after a new graph view.
  // (No view and no template books here: the parser only reports.)
  graph->setEX_template_did_change(1);
  ::testing::internal::CaptureStdout();
  stderr_of([&] { graph->EX_update_graph(); });
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(graph->get_EX_template_did_change(), 0);
  graph->setEX_template_did_change(0);
  graph->EX_update_constructor(query.get());
  graph->EX_update_with_graph_view(nullptr);
  EXPECT_EQ(graph->get_EX_template_did_change(), 1);

  // No points: no data key.
  data->EX_clear();
  graph->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("data_1"), "<absent>");
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

TEST(GraphControllers, FitTitlesFromTheCoefficientsWhenTheMainTitleIsEmpty) {
  const double a[6] = {0.00049, -2.5, 1, 0, 0, 0};
  EXPECT_EQ(EX_polynomial_title(a), "y = 0 x\u2075 + 0 x\u2074 + 0 x\u00b3 + 1 x\u00b2 - 2.5 x + 0");
  EXPECT_EQ(EX_least_squares_title(2, -1.234, 0.98765), "y = 2 x - 1.23; R = 0.99");
  EXPECT_EQ(EX_least_squares_title(0.5, 3, 1), "y = 0.5 x + 3; R = 1");
  EXPECT_EQ(EX_least_squares_title(NAN, 1, 1), "");

  Graph_Scene s;
  s.preferences->setEX_main_title(str(""));
  ZQ_Ref<EX_Polynomial_Data> polynomial((new EX_Polynomial_Data)->KOF_init());
  const std::string points = "0 1\n1 2\n2 5\n";
  polynomial->EX_update_from_c_string_length(points.data(), uint32_t(points.size()));
  polynomial->set_EX_a5(0);
  polynomial->set_EX_a4(0);
  polynomial->set_EX_a3(0);
  polynomial->set_EX_a2(1);
  polynomial->set_EX_a1(-2.5);
  polynomial->set_EX_a0(0.00049);
  s.task->data = polynomial.get();
  ZQ_Ref<EX_Polynomial_Graph_View_Controller> graph(s.controller(new EX_Polynomial_Graph_View_Controller));
  ZQ_Ref<Query_Recorder> query(static_cast<Query_Recorder *>((new Query_Recorder)->KOF_init()));
  graph->EX_update_constructor(query.get());
  EXPECT_EQ(query->keys(), joined({"dru_version", "image_maker", "chart_type", "chart_subtype", "chart_format_type",
                                   "data_1", "title", "x_title", "y_title", "x_minimum", "y_maximum"},
                                  k_template_keys));
  EXPECT_EQ(query->value("title"), "y = 0 x\u2075 + 0 x\u2074 + 0 x\u00b3 + 1 x\u00b2 - 2.5 x + 0");
  EXPECT_EQ(query->value("chart_type"), "line");
  // A main title is sent unchanged.
  s.preferences->setEX_main_title(str("Mine"));
  graph->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("title"), "Mine");

  // Least squares: the fit line as a second series; a fit that is not a
  // number keeps the (empty) main title.
  s.preferences->setEX_main_title(str(""));
  ZQ_Ref<EX_LeastSquares_Data> fit((new EX_LeastSquares_Data)->KOF_init());
  fit->EX_update_from_c_string_length(points.data(), uint32_t(points.size()));
  fit->set_EX_m_coef(2);
  fit->set_EX_b_coef(-1.234);
  fit->set_EX_r_coef(0.98765);
  fit->set_EX_x_minimum(0);
  fit->set_EX_x_maximum(2);
  s.task->data = fit.get();
  ZQ_Ref<EX_LeastSquares_Graph_View_Controller> line(s.controller(new EX_LeastSquares_Graph_View_Controller));
  line->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("chart_type"), "scatter");
  EXPECT_EQ(query->value("title"), "y = 2 x - 1.23; R = 0.99");
  EXPECT_EQ(query->value("data_2"), "0 -1.234 2 2.766");
  fit->set_EX_m_coef(NAN);
  line->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("title"), "");
  // The graphs stop the task's animation when they go: the task lets go of
  // the data sets first.
  s.task->data = nullptr;
}

TEST(GraphControllers, ColoursAreEightUpperCaseDigits) {
  ZQ_Ref<EX_Graph_View_Controller> graph((new EX_Graph_View_Controller)->KOF_init());
  ZQ_Ref<Query_Recorder> query(static_cast<Query_Recorder *>((new Query_Recorder)->KOF_init()));
  const struct {
    float r, g, b, a;
    const char *text;
  } cases[] = {{0, 1, 0.2f, 0.5f, "00FF3380"}, {1, 0.5f, 0, 1, "FF8000FF"}, {2, -1, NAN, 1, "FF0000FF"}};
  // The colour goes into whichever constructor the query runs into.
  struct Colour_Query : EX_Graph_View_Controller {
    KOI_Color *color = nullptr;
    void EX_update_graph() override { EX_append_color_from_color_using_key(color, "fill_color"); }
  };
  ZQ_Ref<Colour_Query> colours(static_cast<Colour_Query *>((new Colour_Query)->KOF_init()));
  for (const auto &c : cases) {
    colours->color = KOI_Color::KOI_color_with_red_green_blue_alpha(c.r, c.g, c.b, c.a);
    query->entries.clear();
    colours->EX_update_constructor(query.get());
    ASSERT_FALSE(query->entries.empty());
    EXPECT_EQ(query->entries.front().first, "fill_color");
    EXPECT_EQ(query->entries.front().second, c.text);
  }
  // The base builds no query and has no template book of its own.
  graph->EX_update_constructor(query.get());
  EXPECT_EQ(KOF_text(graph->EX_skin_file_name()), "UNASSIGNED");
}

TEST(GraphControllers, TheModifyPanelReplacesRemovesOrInsertsTheHitValue) {
  Graph_Scene s;
  ZQ_Ref<EX_2D_Points_Data> data((new EX_2D_Points_Data)->KOF_init());
  const std::string text = "1 2\n3 4\n5 6\n";
  data->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  s.task->data = data.get();
  ZQ_Ref<EX_2D_Points_Graph_View_Controller> graph(s.controller(new EX_2D_Points_Graph_View_Controller));

  graph->EX_update_edit_state_data_index_does_modify_index(data.get(), 999999, 1, 1);
  graph->QC_enter_data_selector_string(str("7 8"));
  ASSERT_EQ(data->get_EX_points_count(), 3u);
  EXPECT_EQ(data->get_EX_2d_points()[1].x, 7);
  EXPECT_EQ(data->get_EX_2d_points()[1].y, 8);
  EXPECT_EQ(s.task->updates, 1);
  EXPECT_EQ(graph->get_EX_modify_data(), nullptr);
  EXPECT_EQ(graph->get_EX_modify_data_index(), 999999u);

  // An empty entry removes the value.
  graph->EX_update_edit_state_data_index_does_modify_index(data.get(), 999999, 1, 0);
  graph->QC_enter_data_selector_string(str(""));
  ASSERT_EQ(data->get_EX_points_count(), 2u);
  EXPECT_EQ(data->get_EX_2d_points()[0].x, 7);

  // An empty insert does nothing and keeps the edit state; a text goes in
  // before the value.
  graph->EX_update_edit_state_data_index_does_modify_index(data.get(), 999999, 1, 1);
  graph->QC_insert_data_selector_string(str(""));
  EXPECT_EQ(data->get_EX_points_count(), 2u);
  EXPECT_EQ(graph->get_EX_modify_data(), data.get());
  EXPECT_EQ(s.task->updates, 2);
  graph->QC_insert_data_selector_string(str("4 4"));
  ASSERT_EQ(data->get_EX_points_count(), 3u);
  EXPECT_EQ(data->get_EX_2d_points()[1].x, 4);
  EXPECT_EQ(data->get_EX_2d_points()[2].x, 5);
  EXPECT_EQ(s.task->updates, 3);
  graph->EX_update_edit_state_data_index_does_modify_index(data.get(), 2, 1, 0);
  graph->QC_cancel_data_selector();
  EXPECT_EQ(graph->get_EX_modify_data(), nullptr);
  EXPECT_EQ(graph->get_EX_did_hit(), 0);
}

TEST(GraphControllers, TheTemplatePathAndSkinNames) {
  Graph_Scene s;
  ZQ_Ref<EX_2D_Points_Graph_View_Controller> graph(s.controller(new EX_2D_Points_Graph_View_Controller));
  graph->setEX_default_template_name(str("default.zqibook"));
  const std::string path = KOF_text(graph->EX_template_file_path());
  EXPECT_NE(path.find("/Base.lproj/EX_2D_Points_line_templates/default.zqibook"), std::string::npos) << path;
  // Names that would lead out of the library's folder give no path.
  graph->setEX_default_template_name(str("../../secret"));
  EXPECT_EQ(graph->EX_template_file_path(), nullptr);
  graph->setEX_skin_root_name(str("EX_Points"));
  EXPECT_EQ(KOF_text(graph->EX_skin_file_name()), "EX_Points_line_linear");
  ZQ_Ref<EX_Polynomial_Graph_View_Controller> polynomial(s.controller(new EX_Polynomial_Graph_View_Controller));
  polynomial->setEX_skin_root_name(str("EX_Poly"));
  EXPECT_EQ(KOF_text(polynomial->EX_skin_file_name()), "EX_Poly");
  EXPECT_EQ(KOF_text(polynomial->get_EX_templates_name()), "EX_Polynomial_templates");
}

TEST(GraphControllers, ThreeDimensionalGraphsTurnAndShowTheObserverWhileDragged) {
  EXPECT_EQ(EX_observer_title(0.5, -0.25), "Observer Yaw: 29 Pitch: -14");
  EXPECT_EQ(EX_observer_title(NAN, 1e300), "Observer Yaw: 0 Pitch: 2147483647");

  ZQ_Ref<Graph_Task> task(new Graph_Task);
  task->KOF_init();
  ZQ_Ref<EX_3D_Graph_Preferences> preferences((new EX_3D_Graph_Preferences)->KOF_init());
  task->preferences = preferences.get();
  preferences->setEX_chart_type(str("perspective scatter"));
  preferences->setEX_main_title(str("Cloud"));
  preferences->setEX_yaw_angle(0.25);
  preferences->setEX_pitch_angle(-0.25);
  preferences->setEX_does_use_z_maximum(1);
  preferences->setEX_z_maximum(3);
  ZQ_Ref<EX_3D_Points_Graph_View_Controller> graph((new EX_3D_Points_Graph_View_Controller)->KOF_init());
  graph->setEX_manager(task.get());
  graph->EX_increment_yaw_angle_pitch_angle(0.25, 0);
  EXPECT_DOUBLE_EQ(preferences->EX_yaw_angle(), 0.5);
  ZQ_Ref<Query_Recorder> query(static_cast<Query_Recorder *>((new Query_Recorder)->KOF_init()));
  graph->EX_update_constructor(query.get());
  const std::vector<std::string> keys = {"dru_version", "image_maker", "chart_type", "chart_subtype",
                                         "chart_format_type", "observer_angles", "x_title", "y_title",
                                         "z_title", "color_map_1_type", "color_map_2_type",
                                         "color_map_1_length", "color_map_2_length", "color_map_rgb_11",
                                         "color_map_rgb_12", "color_map_rgb_21", "color_map_rgb_22",
                                         "z_maximum", "title"};
  // No points: no "data_values".
  std::vector<std::string> got = query->keys();
  std::vector<std::string> without_templates(got.begin(), got.end() - 3);
  const std::set<std::string> present(without_templates.begin(), without_templates.end());
  for (const std::string &key : keys) EXPECT_TRUE(present.count(key)) << key;
  EXPECT_EQ(present.count("data_values"), 0u);
  EXPECT_EQ(query->value("observer_angles"), "0.500000 -0.250000 0.000000");
  EXPECT_EQ(query->value("title"), "Cloud");
  EXPECT_EQ(query->value("z_maximum"), "3");
  // The query runs without the view; dragging is read from the graph view.
  ZQ_Ref<EXT_Dragged_View> view(static_cast<EXT_Dragged_View *>((new EXT_Dragged_View)->KOF_init()));
  view->dragging = 1;
  struct Dragged_Query : EX_3D_Points_Graph_View_Controller {
    std::string title;
    void EX_update_graph() override { title = KOF_text(shown_title()); }
  };
  ZQ_Ref<Dragged_Query> dragged(static_cast<Dragged_Query *>((new Dragged_Query)->KOF_init()));
  dragged->setEX_manager(task.get());
  dragged->setEX_graph_view(view.get());
  dragged->EX_update_graph();
  EXPECT_EQ(dragged->title, "Observer Yaw: 29 Pitch: -14");
  view->dragging = 0;
  dragged->EX_update_graph();
  EXPECT_EQ(dragged->title, "Cloud");
  dragged->setEX_graph_view(nullptr);

  // The Z values surface names its own chart type and sends the z grid.
  ZQ_Ref<EX_Z_Values_Data> grid((new EX_Z_Values_Data)->KOF_init());
  task->data = grid.get();
  ZQ_Ref<EX_Z_Values_Perspective_Graph_View_Controller> surface(
      (new EX_Z_Values_Perspective_Graph_View_Controller)->KOF_init());
  surface->setEX_manager(task.get());
  surface->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("chart_type"), "perspective surface");
  EXPECT_EQ(query->value("chart_subtype"), "linear");
  EXPECT_EQ(query->value("grid_z_length"), "<absent>");
  EXPECT_EQ(query->value("grid_x_length"), "0");
  task->data = nullptr;
}

TEST(GraphControllers, ThePointsQueryIsParsedIntoALineChartInProcess) {
  Graph_Scene s;
  ZQ_Ref<EX_2D_Points_Data> data((new EX_2D_Points_Data)->KOF_init());
  const std::string text = "0 1\n1 4\n2 9\n";
  data->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  s.task->data = data.get();
  ZQ_Ref<EX_2D_Points_Graph_View_Controller> graph(s.controller(new EX_2D_Points_Graph_View_Controller));
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  graph->EX_update_graph();
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  QuorvelCodeDictionaryParser *parser = graph->get_EX_dictionary_parser();
  ASSERT_NE(parser, nullptr);
  auto *chart = dynamic_cast<DRU_Chart_Image_Maker *>(parser->get_QC_request()->get_DRU_image_maker());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->get_DRU_chart_type(), 1u);  // "line"
  ASSERT_NE(chart->get_DRU_chart_sub_maker(), nullptr);
  EXPECT_NE(chart->get_DRU_view(), nullptr);
  s.task->data = nullptr;
}

TEST(GraphControllers, BarsInterleaveTheSeriesAndAPieShowsTheDraggedSeries) {
  ZQ_Ref<Graph_Task> task(new Graph_Task);
  task->KOF_init();
  ZQ_Ref<EX_Bar_Graph_Preferences> preferences((new EX_Bar_Graph_Preferences)->KOF_init());
  task->preferences = preferences.get();
  preferences->setEX_main_title(str("Sales"));
  preferences->setEX_bar_half_width(0.4);
  ZQ_Ref<EX_Bar_Data> bars((new EX_Bar_Data)->KOF_init());
  bars->set_EX_factory_class(EX_Scalars_Data::KOF_class_record());
  const double values[3][4] = {{1, 2, 3, 4}, {5, 6}, {7, 8, 9}};
  const uint32_t counts[3] = {4, 2, 3};
  for (uint32_t i = 0; i < 3; ++i) {
    bars->EX_update_to_selected_array_index(i);
    static_cast<EX_Scalars_Data *>(bars->get_EX_data_c_array()[i])->EX_set_values(values[i], counts[i]);
  }
  bars->EX_update_to_selected_array_index(999999);
  task->data = bars.get();
  ZQ_Ref<EX_Bar_Graph_View_Controller> graph((new EX_Bar_Graph_View_Controller)->KOF_init());
  graph->setEX_manager(task.get());
  graph->setEX_chart_type(str("bar"));
  ZQ_Ref<Query_Recorder> query(static_cast<Query_Recorder *>((new Query_Recorder)->KOF_init()));
  graph->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("data_1"), "1 5 7");
  EXPECT_EQ(query->value("data_2"), "2 6 8");
  EXPECT_EQ(query->value("data_3"), "3 9");
  EXPECT_EQ(query->value("data_4"), "4");
  EXPECT_EQ(query->value("data_5"), "<absent>");
  EXPECT_EQ(query->value("chart_type"), "bar");
  EXPECT_EQ(query->value("bar_half_width"), "0.4");
  EXPECT_EQ(query->value("does_stack_bars"), "0");
  EXPECT_EQ(query->value("title"), "Sales");
  // One series only.
  query->QC_reset();
  graph->EX_append_interleaved_bars_for_child_index(2);
  EXPECT_EQ(query->value("data_1"), "<absent>");  // the controller's own constructor took them
  EXPECT_EQ(KOF_text(graph->EX_skin_file_name()), "_bar_linear");

  // The pie: the drag value chooses the series; 40 points right is 2.0.
  ZQ_Ref<EX_Pie_Graph_View_Controller> pie((new EX_Pie_Graph_View_Controller)->KOF_init());
  pie->setEX_manager(task.get());
  pie->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("data_values"), "1 2 3 4");
  pie->EX_increment_yaw_angle_pitch_angle(40.0 / 200.0, 0);
  EXPECT_DOUBLE_EQ(pie->get_EX_drag_value(), 2.0);
  pie->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("data_values"), "7 8 9");
  EXPECT_EQ(query->value("chart_type"), "pie");
  EXPECT_EQ(query->value("title"), "Sales");
  task->data = nullptr;
}

TEST(GraphControllers, DocumentGraphsNameTheirBookOnlyAfterATemplateChange) {
  ZQ_Ref<Graph_Task> task(new Graph_Task);
  task->KOF_init();
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> root(KOF_new_string(
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  ZQ_Ref<EX_Map_Graph_View_Controller> map((new EX_Map_Graph_View_Controller)->KOF_init());
  map->setEX_manager(task.get());
  map->setEX_file_name(str("USA"));
  map->setEX_skin_root_name(str("EXT_No_Map_Skin"));
  ZQ_Ref<Query_Recorder> query(static_cast<Query_Recorder *>((new Query_Recorder)->KOF_init()));
  map->EX_update_constructor(query.get());
  EXPECT_EQ(query->keys(), (std::vector<std::string>{"dru_version", "image_maker", "file_path"}));
  EXPECT_EQ(query->value("image_maker"), "document");
  const std::string path = query->value("file_path");
  const std::string tail = "/Resources/Base.lproj/EX_Map_templates/USA";
  ASSERT_GT(path.size(), tail.size());
  EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
  const std::string book = KOF_text(map->EX_template_file_path());
  EXPECT_EQ(book.substr(book.size() - 9), "/USA.book");
  map->setEX_tag_name(str("States"));
  EXPECT_EQ(KOF_text(map->EX_skin_file_name()), "EXT_No_Map_Skin_States");
  // A file name that would leave the templates folder names nothing.
  map->setEX_file_name(str("../USA"));
  map->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("file_path"), "<absent>");
  EXPECT_EQ(map->EX_template_file_path(), nullptr);

  // The placeholder: its book the first time, nothing the second.
  ZQ_Ref<EX_Placeholder_Graph_View_Controller> placeholder((new EX_Placeholder_Graph_View_Controller)->KOF_init());
  placeholder->setEX_manager(task.get());
  ZQ_Ref<Query_Recorder> own(static_cast<Query_Recorder *>((new Query_Recorder)->KOF_init()));
  placeholder->EX_update_constructor(own.get());
  EXPECT_NE(own->value("file_path").find("/EX_Placeholder_templates/YourTask"), std::string::npos);
  EXPECT_NE(KOF_text(placeholder->EX_template_file_path()).find("/EX_Placeholder_templates/YourTask.book"),
            std::string::npos);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  placeholder->EX_update_graph();
  placeholder->EX_update_graph();
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(placeholder->get_EX_template_did_change(), 0);
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

namespace {

// An error bars data set whose rows are (x, minimum y, data y, maximum y).
ZQ_Ref<EX_Error_Bars_Data> ext_error_bars(const std::vector<std::array<double, 4>> &rows) {
  ZQ_Ref<EX_Error_Bars_Data> bars((new EX_Error_Bars_Data)->KOF_init());
  bars->set_EX_does_make_example_points(0);
  bars->set_EX_factory_class(EX_2D_Points_Data::KOF_class_record());
  for (uint32_t member = 0; member < 3; ++member) {
    bars->EX_update_to_selected_array_index(member);
    std::string text;
    for (const auto &r : rows) text += std::to_string(r[0]) + " " + std::to_string(r[member + 1]) + "\n";
    bars->get_EX_data_c_array()[member]->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  }
  bars->EX_update_to_selected_array_index(999999);
  return bars;
}

std::array<double, 4> ext_row(EX_Error_Bars_Data *bars, uint32_t i) {
  auto point = [&](uint32_t m) { return static_cast<EX_2D_Points_Data *>(bars->get_EX_data_c_array()[m])->get_EX_2d_points()[i]; };
  return {point(1).x, point(0).y, point(1).y, point(2).y};
}

}  // namespace

TEST(GraphControllers, ErrorBarsEditAmountsAndPointsInPlace) {
  Graph_Scene s;
  s.preferences->setEX_main_title(str("Errors"));
  ZQ_Ref<EX_Error_Bars_Data> bars(ext_error_bars({{0, 1, 2, 3}, {1, 2, 3, 4}, {2, 5, 6, 9}, {3, 1, 1, 1}, {1, 7, 8, 11}}));
  s.task->data = bars.get();
  ZQ_Ref<EX_Error_Bars_Graph_View_Controller> graph(s.controller(new EX_Error_Bars_Graph_View_Controller));
  s.preferences->setEX_representation_type(16);  // rows keep their order
  auto member = [&](uint32_t m) { return bars->get_EX_data_c_array()[m]; };

  // The point of row 4: the bounds move with it.
  graph->EX_update_edit_state_data_index_does_modify_index(member(1), 1, 1, 4);
  EXPECT_EQ(graph->EX_modify_data_string(), "1 8");
  graph->QC_enter_data_selector_string(str("2 10"));
  EXPECT_EQ(ext_row(bars.get(), 4), (std::array<double, 4>{2, 9, 10, 13}));
  EXPECT_EQ(graph->get_EX_modify_data(), nullptr);

  // Amounts below and above; text after the first number is ignored.
  const struct {
    uint32_t member;
    const char *text;
    std::array<double, 4> row;
  } cases[] = {{0, "0.5", {1, 2.5, 3, 4}}, {0, "0.5 1", {1, 2.5, 3, 4}}, {2, "2", {1, 2.5, 3, 5}},
               {0, "x", {1, 2.5, 3, 5}},   {1, "7", {1, 2.5, 3, 5}},     {1, "", {1, 2.5, 3, 5}}};
  for (const auto &c : cases) {
    if (!*c.text) continue;
    graph->EX_update_edit_state_data_index_does_modify_index(member(c.member), c.member, 1, 1);
    graph->QC_enter_data_selector_string(str(c.text));
    EXPECT_EQ(ext_row(bars.get(), 1), c.row) << c.member << " " << c.text;
  }
  graph->EX_update_edit_state_data_index_does_modify_index(member(0), 0, 1, 1);
  EXPECT_EQ(graph->EX_modify_data_string(), "0.5");
  graph->EX_update_edit_state_data_index_does_modify_index(member(2), 2, 1, 1);
  EXPECT_EQ(graph->EX_modify_data_string(), "2");

  // An empty text removes the row from all three members.
  graph->EX_update_edit_state_data_index_does_modify_index(member(1), 1, 1, 0);
  graph->QC_enter_data_selector_string(str(""));
  for (uint32_t m = 0; m < 3; ++m) EXPECT_EQ(member(m)->get_EX_points_count(), 4u);
  EXPECT_EQ(ext_row(bars.get(), 0)[2], 3);
  // A row past the end: nothing, and no read beyond the points.
  graph->EX_update_edit_state_data_index_does_modify_index(member(1), 1, 1, 40);
  graph->QC_enter_data_selector_string(str("1 1"));
  EXPECT_EQ(member(1)->get_EX_points_count(), 4u);

  // Inserting goes into the three members.
  graph->EX_update_edit_state_data_index_does_modify_index(member(1), 1, 1, 0);
  graph->QC_insert_data_selector_string(str("-1 5"));
  for (uint32_t m = 0; m < 3; ++m) EXPECT_EQ(member(m)->get_EX_points_count(), 5u);
  EXPECT_EQ(ext_row(bars.get(), 0), (std::array<double, 4>{-1, 5, 5, 5}));

  // The dragged element: 7.6 and -7.6 both choose index 2.
  EXPECT_EQ(KOF_text(graph->EX_data_description_string_for_2d_point({2, 0.5})), "x = 2, y = 0.5");
  graph->setEX_coordinate_type(2);
  EXPECT_EQ(KOF_text(graph->EX_data_description_string_for_2d_point({2, 0.5})), "\u0398 = 2, r = 0.5");
  s.task->data = nullptr;
}

TEST(GraphControllers, ArrayGraphsShowTheDraggedElement) {
  Graph_Scene s;
  ZQ_Ref<EX_Error_Bars_Data> bars(ext_error_bars({{0, 1, 2, 3}, {1, 2, 3, 4}}));
  s.task->data = bars.get();
  ZQ_Ref<EXT_Dragged_View> view(static_cast<EXT_Dragged_View *>((new EXT_Dragged_View)->KOF_init()));
  // The query into another constructor runs without the view; this graph
  // looks at the dragged view while it builds.
  struct Dragged_Array : EX_2D_Points_Array_Graph_View_Controller {
    ZQ_Root *dragged_view = nullptr;
    void EX_update_graph() override {
      EX_graph_view = dragged_view;
      EX_2D_Points_Array_Graph_View_Controller::EX_update_graph();
      EX_graph_view = nullptr;
    }
  };
  auto *dragged = new Dragged_Array;
  ZQ_Ref<EX_2D_Points_Array_Graph_View_Controller> graph(
      s.controller(static_cast<EX_2D_Points_Array_Graph_View_Controller *>(dragged)));
  ZQ_Ref<Query_Recorder> query(static_cast<Query_Recorder *>((new Query_Recorder)->KOF_init()));
  dragged->dragged_view = view.get();
  view->dragging = 1;
  for (const double drag : {7.6, -7.6}) {
    graph->set_EX_drag_value(drag);
    graph->EX_update_constructor(query.get());
    EXPECT_EQ(query->value("title"), "Data Number 3") << drag;
  }
  graph->set_EX_drag_value(1.2);
  graph->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("title"), "Data Number 2");
  view->dragging = 0;
  graph->setEX_graph_view(nullptr);
  graph->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("chart_type"), "line");
  EXPECT_EQ(query->value("title"), "Growth");
  s.preferences->setEX_does_use_primary_color(1);
  s.preferences->setEX_chart_type(str("area"));
  graph->EX_update_constructor(query.get());
  EXPECT_NE(query->value("area_color"), "<absent>");
  s.task->data = nullptr;
}

TEST(GraphControllers, CellMapsSliceSplitTheirColoursAndFindTheCellUnderAHit) {
  ZQ_Ref<Graph_Task> task(new Graph_Task);
  task->KOF_init();
  ZQ_Ref<EX_Density_Graph_Preferences> preferences((new EX_Density_Graph_Preferences)->KOF_init());
  task->preferences = preferences.get();
  preferences->setEX_main_title(str("Cloud"));
  ZQ_Ref<EX_Density_Data> density((new EX_Density_Data)->KOF_init());
  std::vector<double> values(400, 0.5);
  density->set_EX_x_length(10);
  density->set_EX_y_length(10);
  density->set_EX_z_length(4);
  density->EX_set_values(values.data(), uint32_t(values.size()));
  task->data = density.get();
  ZQ_Ref<EX_Density_Point_Fill_Graph_View_Controller> slices((new EX_Density_Point_Fill_Graph_View_Controller)->KOF_init());
  slices->setEX_manager(task.get());
  const std::pair<double, uint32_t> ratios[] = {{0.6, 2}, {-0.6, 2}, {1.0, 0}, {0, 0}};
  for (const auto &[ratio, slice] : ratios) {
    preferences->setEX_slice_ratio(ratio);
    EXPECT_EQ(slices->EX_slice_index(), slice) << ratio;
  }
  preferences->setEX_slice_ratio(0.5);
  slices->EX_increment_yaw_angle(0.2);
  EXPECT_DOUBLE_EQ(preferences->EX_slice_ratio(), 0.6);
  // While dragged the title names the slice.
  ZQ_Ref<EXT_Dragged_View> view(static_cast<EXT_Dragged_View *>((new EXT_Dragged_View)->KOF_init()));
  view->dragging = 1;
  struct Dragged_Slices : EX_Density_Point_Fill_Graph_View_Controller {
    ZQ_Root *dragged_view = nullptr;
    void EX_update_graph() override {
      EX_graph_view = dragged_view;
      EX_Density_Point_Fill_Graph_View_Controller::EX_update_graph();
      EX_graph_view = nullptr;
    }
  };
  auto *dragged = new Dragged_Slices;
  ZQ_Ref<EX_Density_Point_Fill_Graph_View_Controller> held(dragged->KOF_init());
  dragged->setEX_manager(task.get());
  dragged->dragged_view = view.get();
  ZQ_Ref<Query_Recorder> query(static_cast<Query_Recorder *>((new Query_Recorder)->KOF_init()));
  dragged->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("title"), "Z Slice: 3");
  EXPECT_EQ(query->value("chart_type"), "point map");
  EXPECT_EQ(query->value("clip_data_maximum"), "1");
  EXPECT_EQ(query->value("grid_x_length"), "10");
  view->dragging = 0;
  dragged->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("title"), "Cloud");

  // A 5 x 4 grid over 0..4 x 0..3: a hit at (2.4, 1.6) is cell 12.
  preferences->setEX_grid_x_minimum(0);
  preferences->setEX_grid_x_maximum(4);
  preferences->setEX_grid_y_minimum(0);
  preferences->setEX_grid_y_maximum(3);
  preferences->setEX_slice_ratio(0);
  density->set_EX_x_length(5);
  density->set_EX_y_length(4);
  density->set_EX_z_length(1);
  density->EX_set_values(values.data(), 20);
  KOF_String *message = slices->EX_cell_message_for_hit_x_value_y_value(2.4, 1.6);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(KOF_text(message).substr(0, 9), "Cell #12\n");
  EXPECT_EQ(slices->EX_cell_message_for_hit_x_value_y_value(9, 1.6), nullptr);   // outside the grid
  EXPECT_EQ(slices->EX_cell_message_for_hit_x_value_y_value(NAN, 1), nullptr);   // not a number
  values[12] = -1;
  density->EX_set_values(values.data(), 20);
  EXPECT_EQ(slices->EX_cell_message_for_hit_x_value_y_value(2.4, 1.6), nullptr);  // negative density
  density->EX_set_values(values.data(), 11);
  EXPECT_EQ(slices->EX_cell_message_for_hit_x_value_y_value(2.4, 1.6), nullptr);  // past the data
  task->data = nullptr;

  // Z values: the same cell counted from 1 and offered for editing; the
  // colour split keeps the map's total length.
  ZQ_Ref<EX_Z_Values_Graph_Preferences> z_preferences((new EX_Z_Values_Graph_Preferences)->KOF_init());
  task->preferences = z_preferences.get();
  z_preferences->setEX_grid_x_maximum(4);
  z_preferences->setEX_grid_y_maximum(3);
  ZQ_Ref<EX_Z_Values_Data> grid((new EX_Z_Values_Data)->KOF_init());
  grid->set_EX_x_length(5);
  grid->set_EX_y_length(4);
  grid->EX_set_values(values.data(), 20);
  task->data = grid.get();
  ZQ_Ref<EX_Z_Values_Point_Fill_Graph_View_Controller> cells((new EX_Z_Values_Point_Fill_Graph_View_Controller)->KOF_init());
  cells->setEX_manager(task.get());
  message = cells->EX_cell_message_for_hit_x_value_y_value(2.4, 1.6);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(KOF_text(message).substr(0, 9), "Cell #13\n");
  EXPECT_EQ(cells->get_EX_modify_data(), grid.get());
  EXPECT_EQ(cells->get_EX_modify_index(), 12u);
  z_preferences->setEX_color_map_1_length(10);
  z_preferences->setEX_color_map_2_length(30);
  cells->EX_increment_yaw_angle(0.554);
  EXPECT_EQ(z_preferences->EX_color_map_1_length(), 15u);
  EXPECT_EQ(z_preferences->EX_color_map_2_length(), 25u);
  z_preferences->setEX_color_map_1_length(0);
  z_preferences->setEX_color_map_2_length(0);
  cells->EX_increment_yaw_angle(1);
  EXPECT_EQ(z_preferences->EX_color_map_1_length(), 0u);
  cells->EX_update_constructor(query.get());
  EXPECT_EQ(query->value("data_values").substr(0, 3), "0.5");
  task->data = nullptr;
}

TEST(GraphControllers, FamiliesThatDescribeTheirGraphicsMakeTheirAttributeQualifier) {
  const std::pair<ZQ_Class *, ZQ_Class *> pairs[] = {
      {EX_Polynomial_Graph_View_Controller::KOF_class_record(), EX_Polynomial_Attribute_Qualifier::KOF_class_record()},
      {EX_LeastSquares_Graph_View_Controller::KOF_class_record(),
       EX_LeastSquares_Attribute_Qualifier::KOF_class_record()},
      {EX_3D_Points_Graph_View_Controller::KOF_class_record(), EX_3D_Points_Attribute_Qualifier::KOF_class_record()},
      {EX_Bar_Graph_View_Controller::KOF_class_record(), EX_Bar_Attribute_Qualifier::KOF_class_record()},
      {EX_2D_Points_Array_Graph_View_Controller::KOF_class_record(),
       EX_2D_Points_Array_Attribute_Qualifier::KOF_class_record()},
      {EX_Histograms_Graph_View_Controller::KOF_class_record(), EX_Histograms_Attribute_Qualifier::KOF_class_record()},
      {EX_Error_Bars_Graph_View_Controller::KOF_class_record(), EX_Error_Bars_Attribute_Qualifier::KOF_class_record()},
      {EX_2D_Points_Graph_View_Controller::KOF_class_record(), nullptr},
      {EX_Map_Graph_View_Controller::KOF_class_record(), nullptr},
  };
  for (const auto &[controller_class, qualifier_class] : pairs) {
    auto *graph = static_cast<EX_Graph_View_Controller *>(controller_class->KOF_alloc());
    graph->KOF_init();
    ZQ_Root *qualifier = graph->get_EX_attribute_qualifier();
    if (!qualifier_class) {
      EXPECT_EQ(qualifier, nullptr) << controller_class->name;
    } else {
      ASSERT_NE(qualifier, nullptr) << controller_class->name;
      EXPECT_EQ(qualifier->get_KOF_class(), qualifier_class) << controller_class->name;
      EXPECT_EQ(static_cast<EX_Attribute_Qualifier *>(qualifier)->get_EX_graph_view_controller(), graph);
      EXPECT_EQ(graph->get_EX_dictionary_parser()->get_QC_attribute_qualifier(), qualifier);
    }
    graph->KOF_release();
  }
}

TEST(GraphControllers, HitReportsNameWhatWasHitAndOfferEditableValues) {
  constexpr uint32_t none = 0xFFFFFFFF;
  Graph_Scene s;
  // Segment 3 of a curve whose points 2 and 3 are (1, 1) and (3, 5): at x = 2, y = 3.
  ZQ_Ref<EX_2D_Points_Data> data((new EX_2D_Points_Data)->KOF_init());
  const std::string text = "0 0\n0.5 0.5\n1 1\n3 5\n";
  data->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  s.task->data = data.get();
  ZQ_Ref<EX_2D_Points_Graph_View_Controller> graph(s.controller(new EX_2D_Points_Graph_View_Controller));
  auto message = [&](EX_Graph_View_Controller *g, uint32_t a, uint32_t seg, uint32_t v, double x, double y) {
    KOF_String *m = g->EX_hit_message_for_index_segment_vertex_x_value_y_value(a, seg, v, x, y);
    return m ? KOF_text(m) : std::string("<none>");
  };
  EXPECT_EQ(message(graph.get(), 1, 3, none, 2, 0), "Curve 1\nSegment #3\n x = 2, y = 3");
  EXPECT_EQ(message(graph.get(), 1, 0, none, 2, 0), "Curve 1\nSegment #0\n x = 0, y = 0");
  EXPECT_EQ(message(graph.get(), 1, 9, none, 2, 0), "<none>");  // past the points
  EXPECT_EQ(message(graph.get(), 2, none, none, 0, 0), "Curve 2");
  EXPECT_EQ(message(graph.get(), 1, none, 4, 0, 0).substr(0, 17), "Curve 1\nPoint #4\n");
  EXPECT_EQ(graph->get_EX_modify_data(), data.get());
  EXPECT_EQ(graph->get_EX_modify_index(), 3u);
  EXPECT_EQ(message(graph.get(), 1, none, 5, 0, 0), "<none>");
  // Points sharing x: the y of the first.
  const std::string shared = "0 0\n0.5 0.5\n1 1\n1 5\n";
  data->EX_update_from_c_string_length(shared.data(), uint32_t(shared.size()));
  EXPECT_EQ(message(graph.get(), 1, 3, none, 2, 0), "Curve 1\nSegment #3\n x = 2, y = 1");
  s.task->data = nullptr;

  // Bars: with three valid series, hit 5 is the second series in group 2.
  ZQ_Ref<EX_Bar_Data> bars((new EX_Bar_Data)->KOF_init());
  bars->set_EX_factory_class(EX_Scalars_Data::KOF_class_record());
  const double values[3][3] = {{1, 2, 3}, {5, 6, 0}, {7, 0, 0}};
  const uint32_t counts[3] = {3, 2, 1};
  for (uint32_t i = 0; i < 3; ++i) {
    bars->EX_update_to_selected_array_index(i);
    static_cast<EX_Scalars_Data *>(bars->get_EX_data_c_array()[i])->EX_set_values(values[i], counts[i]);
  }
  bars->EX_update_to_selected_array_index(999999);
  s.task->data = bars.get();
  ZQ_Ref<EX_Bar_Graph_View_Controller> bar_graph(s.controller(new EX_Bar_Graph_View_Controller));
  const std::string bar = message(bar_graph.get(), 5, none, none, 0, 0);
  EXPECT_EQ(bar, "Group #2\nBar #2\nValue = 6");
  EXPECT_EQ(bar_graph->get_EX_modify_data(), bars->get_EX_data_c_array()[1]);
  EXPECT_EQ(bar_graph->get_EX_modify_index(), 1u);
  EXPECT_EQ(message(bar_graph.get(), 6, none, none, 0, 0), "Group #3\nNo Value");
  ZQ_Ref<EX_Pie_Graph_View_Controller> pie(s.controller(new EX_Pie_Graph_View_Controller));
  EXPECT_EQ(message(pie.get(), 2, none, none, 0, 0).substr(0, 24), "Pie #1\nWedge #2\nValue 2");
  EXPECT_EQ(message(pie.get(), 9, none, none, 0, 0), "<none>");
  s.task->data = nullptr;

  // Error bars: the member names the point; past the elements, no trend.
  ZQ_Ref<EX_Error_Bars_Data> errors(ext_error_bars({{0, 1, 2, 3}, {1, 2, 3, 4}}));
  s.task->data = errors.get();
  ZQ_Ref<EX_Error_Bars_Graph_View_Controller> error_graph(s.controller(new EX_Error_Bars_Graph_View_Controller));
  EXPECT_EQ(message(error_graph.get(), 1, none, 2, 0, 0).substr(0, 14), "Y Minimum #2\nx");
  EXPECT_EQ(error_graph->get_EX_modify_data_index(), 0u);
  EXPECT_EQ(message(error_graph.get(), 3, none, 1, 0, 0).substr(0, 15), "Y Maximum #1\nx ");
  EXPECT_EQ(message(error_graph.get(), 2, 1, none, 0.5, 0), "Curve 2\nSegment #1\n x = 0.5, y = 2.5");
  EXPECT_EQ(message(error_graph.get(), 9, 1, none, 0.5, 0), "Invalid Hit #9");
  s.preferences->setEX_trend_type(2);
  EXPECT_EQ(message(error_graph.get(), 5, 1, none, 0.5, 0).substr(0, 11), "Data Trend\n");
  s.task->data = nullptr;
}

TEST(GraphControllers, ThreeDimensionalHitsReportTheirPointOrSurfaceCell) {
  constexpr uint32_t none = 0xFFFFFFFF;
  ZQ_Ref<Graph_Task> task(new Graph_Task);
  task->KOF_init();
  ZQ_Ref<EX_Z_Values_Graph_Preferences> preferences((new EX_Z_Values_Graph_Preferences)->KOF_init());
  task->preferences = preferences.get();
  ZQ_Ref<EX_Z_Values_Data> grid((new EX_Z_Values_Data)->KOF_init());
  std::vector<double> values(100, 2.0);
  grid->set_EX_x_length(10);
  grid->set_EX_y_length(10);
  grid->EX_set_values(values.data(), 100);
  task->data = grid.get();
  ZQ_Ref<EX_Z_Values_Perspective_Graph_View_Controller> surface(
      (new EX_Z_Values_Perspective_Graph_View_Controller)->KOF_init());
  surface->setEX_manager(task.get());
  // x = 5, y = 10 on a 10 x 10 grid: i = 5, j = 9, cell 95.
  KOF_String *m = surface->EX_hit_message_for_index_segment_vertex_point3d(1, 96, none, {5, 10, 2});
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(KOF_text(m), "x = 5\ny = 10\nz = 2");
  EXPECT_EQ(surface->get_EX_modify_index(), 95u);
  EXPECT_EQ(KOF_text(surface->EX_hit_message_for_index_segment_vertex_point3d(3, none, none, {5, 10, 2})), "Set 3");
  EXPECT_EQ(surface->EX_hit_message_for_index_segment_vertex_point3d(1, 96, none, {11, 5, 2}), nullptr);
  EXPECT_EQ(surface->EX_hit_message_for_index_segment_vertex_point3d(1, 96, none, {-1, 5, 2}), nullptr);
  grid->EX_set_values(values.data(), 50);
  EXPECT_EQ(surface->EX_hit_message_for_index_segment_vertex_point3d(1, 96, none, {5, 10, 2}), nullptr);
  task->data = nullptr;

  ZQ_Ref<EX_3D_Points_Data> points((new EX_3D_Points_Data)->KOF_init());
  const std::string text = "1 2 3\n4 5 6\n";
  points->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  task->data = points.get();
  ZQ_Ref<EX_3D_Points_Graph_View_Controller> cloud((new EX_3D_Points_Graph_View_Controller)->KOF_init());
  cloud->setEX_manager(task.get());
  EXPECT_EQ(KOF_text(cloud->EX_hit_message_for_index_segment_vertex_point3d(1, none, 2, {4, 5, 6})),
            "Point #2\nx = 4\ny = 5\nz = 6");
  EXPECT_EQ(cloud->get_EX_modify_index(), 1u);
  EXPECT_EQ(KOF_text(cloud->EX_hit_message_for_index_segment_vertex_point3d(1, 0, none, {0, 0, 0})),
            "Out Of Bound Segment 0");
  EXPECT_EQ(KOF_text(cloud->EX_hit_message_for_index_segment_vertex_point3d(2, none, none, {0, 0, 0})), "Set 2");
  EXPECT_EQ(cloud->EX_hit_message_for_index_segment_vertex_point3d(1, none, 3, {0, 0, 0}), nullptr);
  task->data = nullptr;
}
