// The graph controllers' hit reports through the chart code's event
// qualifiers: each family's qualifier with the controller as its target,
// clicks reported at once or after half a second (a drag cancels them),
// hovers suppressed while a click report is shown, the modify panel for
// editable values and the information panel for the rest, the cells under
// a hit, the map's regions with their capitals.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/quorvel_code_dictionary_parser.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "pageview/charts/quorvel_code_selector.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_native_event.h"
#include "platform/ui/zqp_run_loop.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/graphs/ex_3d_graph_controllers.h"
#include "tasks/graphs/ex_cell_map_graph_controllers.h"
#include "tasks/graphs/ex_curve_array_graph_controllers.h"
#include "tasks/graphs/ex_document_graph_controllers.h"
#include "tasks/graphs/ex_graph_views.h"
#include "tasks/graphs/ex_point_graph_controllers.h"
#include "tasks/graphs/ex_scalar_graph_controllers.h"
#include "tasks/tests/ex_test_support.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace graph_hit_reports_test {

// All bits set, so it can't be mistaken for a real index. Tests pass it for the segment, the
// vertex or both when a hit touched none.
constexpr uint32_t kNone = 0xFFFFFFFF;

// A controller of the family that notes the messages it shows (and then
// shows them as the family does).
template <class T>
struct Noted : T {
  // Messages in the order they were asked for. Tests clear it or check its size before they read
  // an entry.
  std::vector<std::string> shown;
  // Notes the text before the family's own code runs, and that code still puts up the panel, so
  // the checks on panels see the real behaviour. A null message is handed on but not noted.
  void EX_show_hit_message(KOF_String *message) override {
    if (message) shown.push_back(KOF_text(message));
    T::EX_show_hit_message(message);
  }
};

// Makes the controller with its manager already set. The task is its only link to the data and the
// preferences, so swapping those on the task changes what an existing controller reports from.
template <class T>
ZQ_Ref<Noted<T>> noted(EX_Chart_Task_View_Controller *task) {
  auto *made = new Noted<T>;
  made->KOF_init();
  made->setEX_manager(task);
  return ZQ_Ref<Noted<T>>(made);
}

// The two shared panels, neither of them shown.
struct Panels {
  // Both pointers come from the shared accessors, so tests can tell by plain pointer comparison
  // which panel is up. Members are initialised in declaration order, which makes the modify panel
  // the last one asked for; the constructor body then dismisses it.
  QuorvelCodeSelector *information = QuorvelCodeSelector::QC_information_for_graph_view_target(nullptr, nullptr);
  QuorvelCodeSelector *modify = QuorvelCodeSelector::QC_modify_for_graph_view_target(nullptr, nullptr);
  Panels() { modify->QC_dismiss(); }
  // Null when neither panel is up, which is how the tests check a dismissal.
  QuorvelCodeSelector *current() const { return QuorvelCodeSelector::QC_current_shared(); }
};

// What the event qualifier sends its target, sent by name as it does.
void tell(EX_Graph_View_Controller *graph, const char *message) {
  // The selector is looked up from its text at run time, so the compiler won't notice a misspelt
  // or renamed message.
  graph->KOF_perform_selector(KOF_selector_from_name(message));
}

// The event qualifier holds a hit on the graphic.
void hit(EX_Graph_View_Controller *graph, KOT_Graphic_Master *graphic, uint32_t index, double x, double y,
         uint32_t segment = kNone, uint32_t vertex = kNone) {
  // ASSERT_NE needs a function that returns void, and on failure it leaves only this helper: the
  // calling test goes on.
  QuorvelCodeEventQualifier *event = graph->get_EX_event_qualifier();
  ASSERT_NE(event, nullptr);
  // The messages carry no arguments, so the controller can learn about the hit only from the
  // qualifier. The fields must therefore be filled before the message goes out. They stay until
  // the next hit, which lets tests send several messages about one hit.
  event->set_QC_graphic(graphic);
  event->set_QC_data_graphic_hit_index(index);
  event->set_QC_hit_x_value(x);
  event->set_QC_hit_y_value(y);
  // Segment and vertex exist on line qualifiers and on those derived from them; for other families
  // both arguments are dropped. The 3D points rely on the derived case: their test passes vertex 2
  // here and expects "Point #2".
  if (auto *line = dynamic_cast<QuorvelCodeLineGraphEventQualifier *>(event)) {
    line->set_QC_segment_hit_index(segment);
    line->set_QC_vertex_hit_index(vertex);
  }
  // This is the mouse down only. A report needs a hover or an unhit message after it.
  tell(graph, "QC_perform_data_graphic_hit");
}

// The window layer's clock stands still until advanced, and the main run
// loop fires what is due.
struct Virtual_Clock {
  // The destructor gives real time back, so a test that runs later in the same process doesn't
  // find the clock stopped.
  Virtual_Clock() { ZQP_clock_use_virtual_time(1000000); }
  ~Virtual_Clock() { ZQP_clock_use_real_time(); }
  void advance(double seconds) {
    // Time has to move before the loop runs, so that what became due by the new time fires inside
    // this call. The limit of 0 keeps the loop from waiting in real time.
    ZQP_clock_advance(seconds);
    ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  }
};

// Both arguments may be null, as in the map and modal window tests. The tests that do pass data
// set task->data back to null before they end.
ZQ_Ref<Test_Graph_Task> task_with(EX_Data *data, EX_Graph_Preferences *preferences) {
  ZQ_Ref<Test_Graph_Task> task(new Test_Graph_Task);
  task->KOF_init();
  task->data = data;
  task->preferences = preferences;
  return task;
}

}  // namespace graph_hit_reports_test

using namespace graph_hit_reports_test;

// Each row pairs a controller class with the name of the qualifier class it must create. A new
// family needs a row here, with nullptr if its view is to keep its clicks.
TEST(GraphHitReports, EveryFamilyHearsItsGraphicThroughItsOwnEventQualifier) {
  const struct {
    ZQ_Class *controller;
    const char *qualifier;  // nil: none, the view keeps its clicks
  } families[] = {
      {EX_Graph_View_Controller::KOF_class_record(), nullptr},
      {EX_2D_Points_Graph_View_Controller::KOF_class_record(), "QuorvelCodeLineGraphEventQualifier"},
      {EX_Polynomial_Graph_View_Controller::KOF_class_record(), "QuorvelCodeLineGraphEventQualifier"},
      {EX_LeastSquares_Graph_View_Controller::KOF_class_record(), "QuorvelCodeLineGraphEventQualifier"},
      {EX_Density_Point_Fill_Graph_View_Controller::KOF_class_record(), "QuorvelCodeEventQualifier"},
      {EX_Z_Values_Point_Fill_Graph_View_Controller::KOF_class_record(), "QuorvelCodeEventQualifier"},
      {EX_2D_Points_Array_Graph_View_Controller::KOF_class_record(), "QuorvelCodeLineGraphEventQualifier"},
      {EX_Histograms_Graph_View_Controller::KOF_class_record(), "QuorvelCodeLineGraphEventQualifier"},
      {EX_Error_Bars_Graph_View_Controller::KOF_class_record(), "QuorvelCodeLineGraphEventQualifier"},
      {EX_Scalars_Array_Graph_View_Controller::KOF_class_record(), nullptr},
      {EX_Pie_Graph_View_Controller::KOF_class_record(), "QuorvelCodePieChartEventQualifier"},
      {EX_Bar_Graph_View_Controller::KOF_class_record(), "QuorvelCodeBarChartEventQualifier"},
      {EX_3D_Points_Graph_View_Controller::KOF_class_record(), "QuorvelCodePerspectiveScatterChartEventQualifier"},
      {EX_Density_Perspective_Graph_View_Controller::KOF_class_record(), "QuorvelCodeEventQualifier"},
      {EX_Z_Values_Perspective_Graph_View_Controller::KOF_class_record(),
       "QuorvelCodePerspectiveSurfaceChartEventQualifier"},
      {EX_Placeholder_Graph_View_Controller::KOF_class_record(), nullptr},
      {EX_Map_Graph_View_Controller::KOF_class_record(), "QuorvelCodeGroupEventQualifier"},
  };
  for (const auto &family : families) {
    // Names the class in every failure of this pass, since the same checks run for all rows.
    SCOPED_TRACE(family.controller->name);
    // The concrete type is known only from the class record, so the record makes the object. The
    // cast holds because the rows name only graph view controllers.
    ZQ_Ref<EX_Graph_View_Controller> graph(static_cast<EX_Graph_View_Controller *>(family.controller->KOF_alloc()));
    graph->KOF_init();
    QuorvelCodeEventQualifier *event = graph->get_EX_event_qualifier();
    QuorvelCodeEventQualifier *alert = graph->get_EX_alert_event_qualifier();
    // Checked ahead of the null branch, so a family without a qualifier must also have a parser
    // without one. Where there is one, the parser must hold the very same object, or the hits of
    // the drawn graphics would land in a qualifier the controller doesn't read.
    EXPECT_EQ(graph->get_EX_dictionary_parser()->get_QC_event_qualifier(), event);
    // The touch flag must agree with the table: 1 with a qualifier, 0 without.
    EXPECT_EQ(graph->EX_does_touch(), family.qualifier ? 1 : 0);
    if (!family.qualifier) {
      EXPECT_EQ(event, nullptr);
      EXPECT_EQ(alert, nullptr);
      continue;
    }
    ASSERT_NE(event, nullptr);
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(event->get_KOF_class()->name, family.qualifier);
    // The alert qualifier keeps the clicked hit for the report, so it has to be of the same class
    // to hold the family's extra fields. It must be a separate object, since the next hit
    // overwrites the first one, and it has no target because it only stores.
    EXPECT_EQ(alert->get_KOF_class(), event->get_KOF_class());
    EXPECT_NE(alert, event);
    EXPECT_EQ(event->get_QC_target(), graph.get());
    EXPECT_EQ(alert->get_QC_target(), nullptr);
  }
  // The perspective volume and surface describe no graphics of their own.
  ZQ_Ref<EX_Graph_View_Controller> volume((new EX_Density_Perspective_Graph_View_Controller)->KOF_init());
  // Null is expected although the table gives both of these families an event qualifier: they hear
  // hits but style no graphics.
  EXPECT_EQ(volume->get_EX_attribute_qualifier(), nullptr);
  ZQ_Ref<EX_Graph_View_Controller> surface((new EX_Z_Values_Perspective_Graph_View_Controller)->KOF_init());
  EXPECT_EQ(surface->get_EX_attribute_qualifier(), nullptr);
}

// There is no virtual clock here because the 2D points must report within the unhit message
// itself.
TEST(GraphHitReports, APointClickedIsOfferedForEditingAtOnceAndHoversWaitUntilItIsDone) {
  Panels panels;
  ZQ_Ref<EX_2D_Points_Data> data((new EX_2D_Points_Data)->KOF_init());
  // Two points, (1, 2) and (3, 4). Hits count vertices and segments from 1, while the data's array
  // counts from 0.
  const std::string text = "1 2\n3 4\n";
  data->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  ZQ_Ref<EX_2D_Graph_Preferences> preferences((new EX_2D_Graph_Preferences)->KOF_init());
  ZQ_Ref<Test_Graph_Task> task(task_with(data.get(), preferences.get()));
  auto graph = noted<EX_2D_Points_Graph_View_Controller>(task.get());
  ZQ_Ref<KOT_Graphic_Master> curve((new KOT_Graphic_Master)->KOF_init());

  // Mouse down and up on vertex 2 of curve 1: the modify panel at once.
  hit(graph.get(), curve.get(), 1, 3, 4, kNone, 2);
  // The mouse down alone shows nothing; the mouse up triggers the report.
  EXPECT_TRUE(graph->shown.empty());
  tell(graph.get(), "QC_perform_data_graphic_unhit");
  ASSERT_EQ(graph->shown.size(), 1u);
  // The first 17 characters cover the two lines that name the curve and the point, with their line
  // breaks. What follows is left unchecked.
  EXPECT_EQ(graph->shown[0].substr(0, 17), "Curve 1\nPoint #2\n");
  EXPECT_EQ(graph->EX_has_pending_hit_report(), 0);
  // This flag marks a click on an editable value whose panel is still open, and it is what holds
  // back hovers and further mouse ups.
  EXPECT_EQ(graph->get_EX_did_hit(), 1);
  EXPECT_EQ(graph->get_EX_modify_data(), data.get());
  // Vertex 2 of the hit becomes array index 2 - 1 = 1.
  EXPECT_EQ(graph->get_EX_modify_index(), 1u);
  EXPECT_EQ(panels.current(), panels.modify);
  EXPECT_EQ(panels.modify->get_QC_target(), graph.get());
  // The hit was copied to the alert qualifier, so the report no longer depends on the event
  // qualifier, which the next hit changes.
  EXPECT_EQ(graph->get_EX_alert_event_qualifier()->get_QC_graphic(), curve.get());

  // While the click report is shown, hovers, unhovers and more mouse ups
  // change nothing.
  hit(graph.get(), curve.get(), 1, 2, 3, 1, kNone);
  // The event qualifier now describes segment 1, so if one of these messages got through, it would
  // add a second entry or switch to the information panel.
  tell(graph.get(), "QC_perform_data_graphic_hover");
  tell(graph.get(), "QC_perform_data_graphic_unhover");
  tell(graph.get(), "QC_perform_data_graphic_unhit");
  EXPECT_EQ(graph->shown.size(), 1u);
  EXPECT_EQ(panels.current(), panels.modify);

  // The panel's entry edits the point; then a hover on segment 1 is
  // described in the information panel, with nothing to edit.
  graph->QC_enter_data_selector_string(str("3 5"));
  // "3 5" replaces both coordinates of the point at index 1, turning (3, 4) into (3, 5), and the
  // task is told of one update.
  EXPECT_EQ(data->get_EX_2d_points()[1].y, 5);
  EXPECT_EQ(task->updates, 1);
  // Entering a value ends the click report. Until that happens the hover below would be ignored.
  EXPECT_EQ(graph->get_EX_did_hit(), 0);
  // No new hit is needed: the qualifier still holds segment 1 at x = 2, y = 3 from the hits that
  // were ignored.
  tell(graph.get(), "QC_perform_data_graphic_hover");
  ASSERT_EQ(graph->shown.size(), 2u);
  // The y is worked out along the segment and not taken from the hit. Segment 1 now runs from (1,
  // 2) to (3, 5), so at x = 2 it is 2 + 3 * (2 - 1) / (3 - 1) = 3.5. A result of 3 would mean the
  // old point or the raw hit was used.
  EXPECT_EQ(graph->shown[1], "Curve 1\nSegment #1\n x = 2, y = 3.5");
  EXPECT_EQ(panels.current(), panels.information);
  EXPECT_EQ(graph->get_EX_did_hit(), 0);
  tell(graph.get(), "QC_perform_data_graphic_unhover");
  // An unhover dismisses the information panel, though the same message left the modify panel
  // alone above.
  EXPECT_EQ(panels.current(), nullptr);

  // A click on a segment has no value to edit: the information panel.
  tell(graph.get(), "QC_perform_data_graphic_unhit");
  ASSERT_EQ(graph->shown.size(), 3u);
  EXPECT_EQ(panels.current(), panels.information);
  // The flag stays 0 after a click with nothing to edit, so this report doesn't hold back hovers.
  EXPECT_EQ(graph->get_EX_did_hit(), 0);
  // A mouse down lets both panels go and resets the edit state.
  graph->EX_prepare_for_mouse_down();
  EXPECT_EQ(panels.current(), nullptr);
  EXPECT_EQ(graph->get_EX_modify_data(), nullptr);
  task->data = nullptr;
}

// The clock is the first local and so the last destroyed: the controllers and their pending
// reports are gone before real time returns.
TEST(GraphHitReports, DelayedReportsComeAfterHalfASecondUnlessADragCancelsThem) {
  Virtual_Clock clock;
  Panels panels;
  ZQ_Ref<EX_3D_Points_Data> points((new EX_3D_Points_Data)->KOF_init());
  const std::string text = "1 2 3\n4 5 6\n";
  points->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  ZQ_Ref<EX_3D_Graph_Preferences> preferences((new EX_3D_Graph_Preferences)->KOF_init());
  // Starting the yaw at 0 lets the drag further down be read directly from the angle.
  preferences->setEX_yaw_angle(0);
  ZQ_Ref<Test_Graph_Task> task(task_with(points.get(), preferences.get()));
  auto graph = noted<EX_3D_Points_Graph_View_Controller>(task.get());
  ZQ_Ref<KOT_Graphic_Master> cloud((new KOT_Graphic_Master)->KOF_init());
  // The three-dimensional position exists only on this qualifier class and the hit helper doesn't
  // set it. Here it is filled in beforehand with the second point, 4 5 6, while the helper's x and
  // y stay 0.
  auto *scatter = dynamic_cast<QuorvelCodePerspectiveScatterChartEventQualifier *>(graph->get_EX_event_qualifier());
  ASSERT_NE(scatter, nullptr);
  scatter->set_QC_hit_3d_x_value(4);
  scatter->set_QC_hit_3d_y_value(5);
  scatter->set_QC_hit_3d_z_value(6);

  hit(graph.get(), cloud.get(), 1, 0, 0, kNone, 2);
  tell(graph.get(), "QC_perform_data_graphic_unhit");
  EXPECT_TRUE(graph->shown.empty());
  // The click is already marked as a hit on an editable value while its report is pending, before
  // a panel is up.
  EXPECT_EQ(graph->EX_has_pending_hit_report(), 1);
  EXPECT_EQ(graph->get_EX_did_hit(), 1);
  // A second mouse up while the report is pending changes nothing.
  tell(graph.get(), "QC_perform_data_graphic_unhit");
  // 0.4 s is short of the half second, and 0.4 + 0.2 = 0.6 s is past it. The count of 1 after that
  // shows that the second mouse up added no report of its own.
  clock.advance(0.4);
  EXPECT_TRUE(graph->shown.empty());
  clock.advance(0.2);
  ASSERT_EQ(graph->shown.size(), 1u);
  EXPECT_EQ(graph->shown[0], "Point #2\nx = 4\ny = 5\nz = 6");
  EXPECT_EQ(graph->EX_has_pending_hit_report(), 0);
  EXPECT_EQ(panels.current(), panels.modify);
  EXPECT_EQ(graph->get_EX_modify_index(), 1u);
  // Closes the click report. While it is open, a mouse up schedules nothing, and the drag case
  // below needs a new pending report.
  graph->QC_cancel_data_selector();

  // A drag in the graph view within the half second: no report. (The
  // task double keeps no selector manager for the qualifier.)
  Quiet_Console quiet;
  ZQ_Ref<EX_Graph_View> view((new EX_Graph_View)->KOI_init_with_frame({{0, 0}, {400, 300}}));
  // Joins view and controller in both directions; the drag events sent to the view reach the
  // controller over this link.
  graph->EX_update_with_graph_view(view.get());
  EXPECT_EQ(view->get_EX_graph_view_controller(), graph.get());
  // The hit from above is still in the qualifier, so a mouse up alone is enough for a new report.
  tell(graph.get(), "QC_perform_data_graphic_unhit");
  EXPECT_EQ(graph->EX_has_pending_hit_report(), 1);
  ZQP_Native_Event move;
  move.x = 40;
  move.y = 0;
  ZQ_Ref<KOT_Native_Event> drag((new KOT_Native_Event)->KOT_init_with_platform_event(&move));
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The drag does two things at once: it cancels the pending report and it turns the graph.
  view->KOT_mouse_dragged(drag.get());
  // While the view is dragged a mouse up schedules nothing.
  tell(graph.get(), "QC_perform_data_graphic_unhit");
  // Ends the drag. The event is the same one, so it adds no movement.
  view->KOT_mouse_up(drag.get());
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(graph->EX_has_pending_hit_report(), 0);
  EXPECT_EQ(graph->get_EX_did_hit(), 0);  // the drag reset the edit state
  // One drag event at x = 40 takes the yaw from 0 to 0.2, which is 0.005 for each unit moved.
  EXPECT_DOUBLE_EQ(preferences->EX_yaw_angle(), 0.2);
  // Twice the delay, so a report that had survived the drag would show by now. The count of 1 is
  // the report from before the drag.
  clock.advance(1);
  EXPECT_EQ(graph->shown.size(), 1u);
  EXPECT_EQ(panels.current(), nullptr);
  // The view is the later local and is destroyed before the controller, so the link is taken down
  // first.
  graph->EX_update_with_graph_view(nullptr);

  // A controller that goes with a report pending leaves nothing behind
  // that fires.
  {
    // The inner scope ends the controller's life before the clock moves. Nothing is checked after
    // the advance: the point is that no timer calls into the controller that is gone.
    auto gone = noted<EX_3D_Points_Graph_View_Controller>(task.get());
    hit(gone.get(), cloud.get(), 1, 0, 0, kNone, 1);
    tell(gone.get(), "QC_perform_data_graphic_unhit");
    EXPECT_EQ(gone->EX_has_pending_hit_report(), 1);
  }
  clock.advance(1);
  task->data = nullptr;
}

TEST(GraphHitReports, CellsUnderAHitAreReportedByTheirMaps) {
  Virtual_Clock clock;
  Panels panels;
  // One value for each of the 5 * 4 cells. They are all equal, so the reports can only differ by
  // cell number.
  std::vector<double> values(20, 0.5);
  // A 5 x 4 grid over 0..4 x 0..3: the hit at (2.4, 1.6) is cell 12.
  ZQ_Ref<EX_Z_Values_Graph_Preferences> z_preferences((new EX_Z_Values_Graph_Preferences)->KOF_init());
  // With 5 and 4 points over 4 and 3 units, the spacing is 4 / (5 - 1) = 1 and 3 / (4 - 1) = 1.
  // The hit (2.4, 1.6) is nearest to column 2, row 2, and 2 * 5 + 2 = 12.
  z_preferences->setEX_grid_x_minimum(0);
  z_preferences->setEX_grid_x_maximum(4);
  z_preferences->setEX_grid_y_minimum(0);
  z_preferences->setEX_grid_y_maximum(3);
  ZQ_Ref<EX_Z_Values_Data> grid((new EX_Z_Values_Data)->KOF_init());
  // The lengths go in before the values, and the count passed with the values must be their
  // product, 20.
  grid->set_EX_x_length(5);
  grid->set_EX_y_length(4);
  grid->EX_set_values(values.data(), 20);
  ZQ_Ref<Test_Graph_Task> z_task(task_with(grid.get(), z_preferences.get()));
  auto cells = noted<EX_Z_Values_Point_Fill_Graph_View_Controller>(z_task.get());
  ZQ_Ref<KOT_Graphic_Master> map((new KOT_Graphic_Master)->KOF_init());
  // Only the map itself (hit index 1) reports.
  hit(cells.get(), map.get(), 2, 2.4, 1.6);
  tell(cells.get(), "QC_perform_data_graphic_unhit");
  EXPECT_TRUE(cells->shown.empty());
  hit(cells.get(), map.get(), 1, 2.4, 1.6);
  tell(cells.get(), "QC_perform_data_graphic_unhit");
  ASSERT_EQ(cells->shown.size(), 1u);
  // This family shows cells counted from 1, so index 12 reads as #13, while the modify index stays
  // 12.
  EXPECT_EQ(cells->shown[0].substr(0, 9), "Cell #13\n");
  EXPECT_EQ(panels.current(), panels.modify);
  EXPECT_EQ(cells->get_EX_modify_index(), 12u);
  // Without this the open click report would swallow the next mouse up, and the check outside the
  // grid would pass for the wrong reason.
  cells->QC_cancel_data_selector();
  // Outside the grid: nothing.
  hit(cells.get(), map.get(), 1, 9, 1.6);
  tell(cells.get(), "QC_perform_data_graphic_unhit");
  // An x of 9 lies beyond the maximum of 4. Such a hit is dropped silently, without even an
  // invalid hit message.
  EXPECT_EQ(cells->shown.size(), 1u);
  z_task->data = nullptr;

  ZQ_Ref<EX_Density_Graph_Preferences> preferences((new EX_Density_Graph_Preferences)->KOF_init());
  // Only the maxima are set. The minima keep their defaults, and with those the same hit must
  // again fall in cell 12.
  preferences->setEX_grid_x_maximum(4);
  preferences->setEX_grid_y_maximum(3);
  // With a z length of 1 there is a single slice, so the cell number is again just row * 5 +
  // column.
  preferences->setEX_slice_ratio(0);
  ZQ_Ref<EX_Density_Data> density((new EX_Density_Data)->KOF_init());
  density->set_EX_x_length(5);
  density->set_EX_y_length(4);
  density->set_EX_z_length(1);
  density->EX_set_values(values.data(), 20);
  ZQ_Ref<Test_Graph_Task> task(task_with(density.get(), preferences.get()));
  auto slices = noted<EX_Density_Point_Fill_Graph_View_Controller>(task.get());
  hit(slices.get(), map.get(), 1, 2.4, 1.6);
  tell(slices.get(), "QC_perform_data_graphic_unhit");
  EXPECT_TRUE(slices->shown.empty());
  // Density cells can't be edited, so unlike the 3D points they aren't marked as a hit while the
  // report is pending.
  EXPECT_EQ(slices->get_EX_did_hit(), 0);
  clock.advance(0.6);
  ASSERT_EQ(slices->shown.size(), 1u);
  // Density cells are shown counted from 0: the same place that was #13 above is #12 here.
  EXPECT_EQ(slices->shown[0].substr(0, 9), "Cell #12\n");
  EXPECT_EQ(panels.current(), panels.information);
  // Hovers report at once; leaving the map lets the information panel go.
  hit(slices.get(), map.get(), 1, 0.1, 0.1);
  // The clock isn't advanced between the hover and its check: the half second applies to this
  // family's clicks, not to its hovers.
  tell(slices.get(), "QC_perform_data_graphic_hover");
  ASSERT_EQ(slices->shown.size(), 2u);
  EXPECT_EQ(slices->shown[1].substr(0, 8), "Cell #0\n");
  tell(slices.get(), "QC_perform_data_graphic_unhover");
  EXPECT_EQ(panels.current(), nullptr);
  task->data = nullptr;
}

TEST(GraphHitReports, BarsPiesAndCurvesOfArraysReportWhatWasHit) {
  Panels panels;
  ZQ_Ref<EX_Bar_Graph_Preferences> preferences((new EX_Bar_Graph_Preferences)->KOF_init());
  ZQ_Ref<EX_Bar_Data> bars((new EX_Bar_Data)->KOF_init());
  // Must be set before the elements are made. The loop below casts each one to EX_Scalars_Data
  // without a check and relies on this.
  bars->set_EX_factory_class(EX_Scalars_Data::KOF_class_record());
  // Rows are padded with zeros to three; counts tells how many values of each row are real.
  const double values[3][3] = {{1, 2, 3}, {5, 6, 0}, {7, 0, 0}};
  const uint32_t counts[3] = {3, 2, 1};
  for (uint32_t i = 0; i < 3; ++i) {
    // Index i is selected before slot i is read, so that the element is there to be filled.
    bars->EX_update_to_selected_array_index(i);
    static_cast<EX_Scalars_Data *>(bars->get_EX_data_c_array()[i])->EX_set_values(values[i], counts[i]);
  }
  bars->EX_update_to_selected_array_index(999999);
  ZQ_Ref<Test_Graph_Task> task(task_with(bars.get(), preferences.get()));
  ZQ_Ref<KOT_Graphic_Master> bar((new KOT_Graphic_Master)->KOF_init());
  auto bar_graph = noted<EX_Bar_Graph_View_Controller>(task.get());
  hit(bar_graph.get(), bar.get(), 5, 0, 0);
  tell(bar_graph.get(), "QC_perform_data_graphic_unhit");
  ASSERT_EQ(bar_graph->shown.size(), 1u);
  // Hits run through the arrays one after another, three places to each. Hit 5 is place 4 from
  // zero: 4 / 3 = 1 gives the second array, shown as Bar #2, and 4 % 3 = 1 gives the second
  // position, shown as Group #2. The value there is 6.
  EXPECT_EQ(bar_graph->shown[0], "Group #2\nBar #2\nValue = 6");
  EXPECT_EQ(panels.current(), panels.modify);
  bar_graph->QC_cancel_data_selector();
  hit(bar_graph.get(), bar.get(), 6, 0, 0);
  tell(bar_graph.get(), "QC_perform_data_graphic_unhit");
  // Hit 6 is place 5 from zero: 5 % 3 = 2 gives Group #3, and 5 / 3 = 1 gives the second array,
  // which has only two values. The padding zero must not be reported as a value.
  EXPECT_EQ(bar_graph->shown.back(), "Group #3\nNo Value");
  bar_graph->QC_cancel_data_selector();
  // The pie reads the same data as the bars. The graphic is reused too, since it only has to be
  // some object that was hit.
  auto pie = noted<EX_Pie_Graph_View_Controller>(task.get());
  hit(pie.get(), bar.get(), 2, 0, 0);
  tell(pie.get(), "QC_perform_data_graphic_unhit");
  ASSERT_EQ(pie->shown.size(), 1u);
  // Hit 2 is the second value of the first array, 2. The prefix of 23 characters ends right after
  // that value.
  EXPECT_EQ(pie->shown[0].substr(0, 23), "Pie #1\nWedge #2\nValue 2");
  pie->QC_cancel_data_selector();
  task->data = nullptr;

  // Histograms report nothing; a curve past the valid elements without
  // trends is an invalid hit.
  ZQ_Ref<EX_Array_Data> curves((new EX_Array_Data)->KOF_init());
  curves->set_EX_does_make_example_points(0);
  curves->set_EX_factory_class(EX_2D_Points_Data::KOF_class_record());
  curves->EX_update_to_selected_array_index(0);
  const std::string text = "0 0\n1 1\n";
  curves->get_EX_data_c_array()[0]->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  curves->EX_update_to_selected_array_index(999999);
  ZQ_Ref<EX_2D_Graph_Preferences> two_d((new EX_2D_Graph_Preferences)->KOF_init());
  // Later controllers use the same task with other data and preferences. The bar and pie
  // controllers still point to it, but are sent nothing after the swap.
  task->data = curves.get();
  task->preferences = two_d.get();
  auto histograms = noted<EX_Histograms_Graph_View_Controller>(task.get());
  hit(histograms.get(), bar.get(), 1, 0.5, 0.5, 1, kNone);
  // Histograms do have a line qualifier with the controller as its target, as the table in the
  // first test shows, so the messages arrive and the controller itself must stay silent.
  for (const char *message : {"QC_perform_data_graphic_hover", "QC_perform_data_graphic_unhit"})
    tell(histograms.get(), message);
  EXPECT_TRUE(histograms->shown.empty());
  EXPECT_EQ(histograms->EX_has_pending_hit_report(), 0);
  auto array = noted<EX_2D_Points_Array_Graph_View_Controller>(task.get());
  hit(array.get(), bar.get(), 4, 0.5, 0.5, kNone, kNone);
  tell(array.get(), "QC_perform_data_graphic_unhit");
  ASSERT_EQ(array->shown.size(), 1u);
  // Only one curve has points, yet hit 4 without a segment or a vertex needs no points and just
  // names its number.
  EXPECT_EQ(array->shown[0], "Curve 4");
  hit(array.get(), bar.get(), 4, 0.5, 0.5, 1, kNone);
  array->QC_cancel_data_selector();
  tell(array.get(), "QC_perform_data_graphic_unhit");
  // The same curve with segment 1 does need points to describe, and curve 4 has none, which makes
  // it an invalid hit.
  EXPECT_EQ(array->shown.back(), "Invalid Hit #4");
  task->data = nullptr;
}

TEST(GraphHitReports, MapRegionsNameThemselvesWithTheirCapitals) {
  // The frameworks directory is shared by the whole process, so its text is copied before the
  // change and put back in the last line of the test.
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> root(KOF_new_string(
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string()));
  // Set before the controller is made and given its map name, so that its resources are looked for
  // in the source tree.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  Virtual_Clock clock;
  Panels panels;
  // A map needs neither data nor preferences for its reports: the region's description and the
  // map's file name are enough.
  ZQ_Ref<Test_Graph_Task> task(task_with(nullptr, nullptr));
  auto map = noted<EX_Map_Graph_View_Controller>(task.get());
  map->setEX_file_name(str("USA"));
  ZQ_Ref<KOT_Graphic_Master> region((new KOT_Graphic_Master)->KOF_init());
  auto *group = dynamic_cast<QuorvelCodeGroupEventQualifier *>(map->get_EX_event_qualifier());
  ASSERT_NE(group, nullptr);
  // A region may be only a part of a state: Long Island is reported as New York. A region that
  // isn't known keeps its own name, followed by the line break and no capital.
  const struct {
    const char *description;
    const char *shown;  // nil: nothing
  } regions[] = {
      {"Long Island", "New York\nAlbany"},
      {"Texas", "Texas\nAustin"},
      {"Atlantis", "Atlantis\n"},
      {"", nullptr},
  };
  for (const auto &r : regions) {
    SCOPED_TRACE(r.description);
    // Emptied for each region, so that a count of 1 means this region's message.
    map->shown.clear();
    group->set_QC_hit_description(str(r.description));
    // The hit index is 3 for all regions; only the description tells them apart.
    hit(map.get(), region.get(), 3, 0, 0);
    tell(map.get(), "QC_perform_data_graphic_hover");
    if (!r.shown) {
      EXPECT_TRUE(map->shown.empty());
      continue;
    }
    ASSERT_EQ(map->shown.size(), 1u);
    EXPECT_EQ(map->shown[0], r.shown);
    // A region has no value to edit, so both hovers and clicks use the information panel.
    EXPECT_EQ(panels.current(), panels.information);
  }
  // A click waits its half second, and still goes to the information panel.
  map->shown.clear();
  group->set_QC_hit_description(str("Ohio"));
  hit(map.get(), region.get(), 3, 0, 0);
  tell(map.get(), "QC_perform_data_graphic_unhit");
  EXPECT_TRUE(map->shown.empty());
  // 0.6 s is past the half second, so the pending report is shown inside this call.
  clock.advance(0.6);
  ASSERT_EQ(map->shown.size(), 1u);
  EXPECT_EQ(map->shown[0], "Ohio\nColumbus");
  EXPECT_EQ(panels.current(), panels.information);
  // The group qualifier's own text fields must be copied for the click as well, not just the
  // graphic and the index.
  auto *alert = dynamic_cast<QuorvelCodeGroupEventQualifier *>(map->get_EX_alert_event_qualifier());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(KOF_text(alert->get_QC_hit_name()), "");  // a region without a name
  EXPECT_EQ(KOF_text(alert->get_QC_hit_description()), "Ohio");
  // Other maps show the description itself.
  map->setEX_file_name(str("Europe"));
  map->shown.clear();
  // The description is still "Ohio" from the click. Only the file name has changed, so the missing
  // capital shows that capitals are looked up for the USA map alone of the two used here.
  tell(map.get(), "QC_perform_data_graphic_hover");
  ASSERT_EQ(map->shown.size(), 1u);
  EXPECT_EQ(map->shown[0], "Ohio");
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

TEST(GraphHitReports, LeavingTheGraphViewOrAModalWindowDismissesTheInformationPanel) {
  Panels panels;
  Quiet_Console quiet;  // the task double keeps no selector manager
  ZQ_Ref<Test_Graph_Task> task(task_with(nullptr, nullptr));
  auto graph = noted<EX_2D_Points_Graph_View_Controller>(task.get());
  ZQ_Ref<EX_Graph_View> view((new EX_Graph_View)->KOI_init_with_frame({{0, 0}, {400, 300}}));
  graph->EX_update_with_graph_view(view.get());
  // Called directly, without a hit. No value is marked for editing, so the information panel is
  // chosen, and it takes its view and target from the controller.
  graph->EX_show_hit_message(str("Curve 1"));
  EXPECT_EQ(panels.current(), panels.information);
  EXPECT_EQ(panels.information->get_QC_graph_view(), view.get());
  EXPECT_EQ(panels.information->get_QC_target(), graph.get());
  ZQP_Native_Event away;
  // An x of 500 lies outside the view, which is 400 wide.
  away.x = 500;
  away.y = 10;
  ZQ_Ref<KOT_Native_Event> exit((new KOT_Native_Event)->KOT_init_with_platform_event(&away));
  view->KOT_mouse_exited(exit.get());
  EXPECT_EQ(panels.current(), nullptr);
  // The panel is shared and outlives this controller, so it has to let go of its target when
  // dismissed.
  EXPECT_EQ(panels.information->get_QC_target(), nullptr);
  // Puts the panel up again, so that the modal session has something to dismiss.
  graph->EX_show_hit_message(str("Curve 1"));
  EXPECT_EQ(panels.current(), panels.information);
  graph->EX_prepare_for_modal_session();
  EXPECT_EQ(panels.current(), nullptr);
  // No message, no panel.
  graph->EX_show_hit_message(nullptr);
  // The recorder passes null on to the family's code, so this checks the controller and not the
  // recorder.
  EXPECT_EQ(panels.current(), nullptr);
  // Breaks the link while both objects still exist; the view is destroyed first.
  graph->EX_update_with_graph_view(nullptr);
}
