/*
 * Builds the query text for three kinds of perspective graph (3-D points, density and z values)
 * and turns hits on them into messages. Each EX_update_graph opens a query with begin_chart_query,
 * appends keys to the shared EX_constructor, and closes it with finish_query; the append helpers
 * rely on the constructor having been checked first. Angles, titles and limits come from the chart
 * task's preferences, the values from its primary data, and either may be absent, in which case
 * their keys are left out or zero lengths are passed. A hit travels from an event qualifier
 * through EX_show_hit_alert to a message function, which also updates the edit state for the row
 * that was hit.
 */
#include "tasks/graphs/ex_3d_graph_controllers.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/graphs/ex_cell_map_graph_controllers.h"
#include "tasks/internal/ex_text.h"
#include "toolkit/coding/kot_value_text.h"
#include "tasks/tables/ex_attribute_qualifier.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

int ex_3d_graphs_degrees(double radians) {
  const double degrees = std::floor(radians * 180 / std::numbers::pi + 0.5);
  if (!std::isfinite(degrees)) return 0;
  return degrees > 2147483647.0 ? 2147483647 : (degrees < -2147483648.0 ? -2147483647 - 1 : int(degrees));
}


}  // namespace

std::string EX_observer_title(double yaw, double pitch) {
  // The longest result is 44 characters, with two 11-character numbers such as -2147483648, so 64
  // bytes hold it with its terminator.
  char text[64];
  std::snprintf(text, sizeof text, "Observer Yaw: %d Pitch: %d", ex_3d_graphs_degrees(yaw),
                ex_3d_graphs_degrees(pitch));
  return text;
}

// ---------------------------------------------------------------------------
// 3-D points.

ZQ_DEFINE_CLASS(EX_3D_Points_Graph_View_Controller, EX_Graph_View_Controller, {}, {})

EX_3D_Points_Graph_View_Controller *EX_3D_Points_Graph_View_Controller::KOF_init() {
  EX_Graph_View_Controller::KOF_init();
  setEX_templates_name(ex_autoreleased_string("EX_3D_Points_dot_templates"));
  return this;
}

// Gives null without a task, and also when the task's preferences are of another kind, so callers
// test the result before using it.
EX_3D_Graph_Preferences *EX_3D_Points_Graph_View_Controller::three_d_preferences() {
  EX_Chart_Task_View_Controller *task = EX_manager();
  return task ? dynamic_cast<EX_3D_Graph_Preferences *>(task->get_EX_graph_preferences()) : nullptr;
}

void EX_3D_Points_Graph_View_Controller::append_observer_angles() {
  if (EX_3D_Graph_Preferences *p = three_d_preferences())
    EX_constructor->EX_append_key_yaw_angle_pitch_angle("observer_angles", p->EX_yaw_angle(), p->EX_pitch_angle());
}

// While the graph is dragged the title shows the current angles instead of the main title, giving
// live feedback. A null result makes the callers omit the "title" key.
KOF_String *EX_3D_Points_Graph_View_Controller::shown_title() {
  EX_3D_Graph_Preferences *p = three_d_preferences();
  if (!p) return nullptr;
  if (graph_view_is_dragged())
    return ex_autoreleased_string(EX_observer_title(p->EX_yaw_angle(), p->EX_pitch_angle()));
  return p->EX_main_title();
}

void EX_3D_Points_Graph_View_Controller::append_axis_titles() {
  EX_3D_Graph_Preferences *p = three_d_preferences();
  if (!p) return;
  if (KOF_String *t = p->EX_x_title()) EX_constructor->QC_append_key_string_value("x_title", t);
  if (KOF_String *t = p->EX_y_title()) EX_constructor->QC_append_key_string_value("y_title", t);
  if (KOF_String *t = p->EX_z_title()) EX_constructor->QC_append_key_string_value("z_title", t);
}

namespace {
// Each key is independent: a null text drops its own key and leaves the others in place.
void ex_3d_graphs_chart_keys(EX_Dictionary_Constructor *c, KOF_String *type, KOF_String *subtype,
                             KOF_String *format) {
  if (type) c->QC_append_key_string_value("chart_type", type);
  if (subtype) c->QC_append_key_string_value("chart_subtype", subtype);
  if (format) c->QC_append_key_string_value("chart_format_type", format);
}
}  // namespace

void EX_3D_Points_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  // Without a constructor nothing below can be appended, so the update ends here and finish_query
  // is not reached.
  if (!EX_constructor) return;
  EX_3D_Graph_Preferences *p = three_d_preferences();
  if (p) ex_3d_graphs_chart_keys(EX_constructor, p->EX_chart_type(), p->EX_chart_subtype(), p->EX_chart_format_type());
  append_observer_angles();
  append_axis_titles();
  append_color_maps(p);
  EX_append_graph_limits_to_constructor();
  if (KOF_String *title = shown_title()) EX_constructor->QC_append_key_string_value("title", title);
  EX_Chart_Task_View_Controller *task = EX_manager();
  // The cast yields null for a missing task or for data of another kind; the query is then still
  // finished, only without "data_values".
  if (auto *points = dynamic_cast<EX_3D_Points_Data *>(task ? task->get_EX_primary_data() : nullptr))
    EX_constructor->EX_append_key_from_3D_points_data("data_values", points);
  finish_query();
}

void EX_3D_Points_Graph_View_Controller::EX_append_graph_limits_to_constructor() {
  append_3d_limits(three_d_preferences());
}

// The angle is in radians, as EX_observer_title converts it. The sum is handed on without wrapping
// to a full turn here, and without preferences the step is dropped.
void EX_3D_Points_Graph_View_Controller::EX_increment_yaw_angle(double delta) {
  if (EX_3D_Graph_Preferences *p = three_d_preferences()) p->setEX_yaw_angle(p->EX_yaw_angle() + delta);
}

void EX_3D_Points_Graph_View_Controller::EX_increment_pitch_angle(double delta) {
  if (EX_3D_Graph_Preferences *p = three_d_preferences()) p->setEX_pitch_angle(p->EX_pitch_angle() + delta);
}

KOF_String *EX_3D_Points_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_templates_name));
}

// ---------------------------------------------------------------------------
// Density perspective.

ZQ_DEFINE_CLASS(EX_Density_Perspective_Graph_View_Controller, EX_3D_Points_Graph_View_Controller, {}, {})

EX_Density_Perspective_Graph_View_Controller *EX_Density_Perspective_Graph_View_Controller::KOF_init() {
  EX_3D_Points_Graph_View_Controller::KOF_init();
  // Runs after the base initializer, which sets the points templates name that the next line
  // replaces.
  EX_coordinate_type = 1;
  setEX_templates_name(ex_autoreleased_string("EX_Density_templates"));
  return this;
}

void EX_Density_Perspective_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  EX_3D_Graph_Preferences *p = three_d_preferences();
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_Density_Data *>(task ? task->get_EX_primary_data() : nullptr);
  if (p) ex_3d_graphs_chart_keys(EX_constructor, p->EX_chart_type(), p->EX_chart_subtype(), p->EX_chart_format_type());
  // The depth goes to append_grid_keys by address, as the z values graph has no third length and
  // passes null there. Missing data gives a depth of 0, not null.
  const uint32_t nz = data ? data->get_EX_z_length() : 0;
  append_grid_keys(p, data ? data->get_EX_x_length() : 0, data ? data->get_EX_y_length() : 0, &nz);
  append_color_maps(p);
  append_observer_angles();
  EX_append_graph_limits_to_constructor();
  if (KOF_String *title = shown_title()) EX_constructor->QC_append_key_string_value("title", title);
  if (data) EX_constructor->EX_append_key_from_density_data("data_values", data);
  append_axis_titles();
  finish_query();
}

KOF_String *EX_Density_Perspective_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_skin_root_name));
}

// ---------------------------------------------------------------------------
// Z values perspective.

ZQ_DEFINE_CLASS(EX_Z_Values_Perspective_Graph_View_Controller, EX_3D_Points_Graph_View_Controller, {}, {})

EX_Z_Values_Perspective_Graph_View_Controller *EX_Z_Values_Perspective_Graph_View_Controller::KOF_init() {
  EX_3D_Points_Graph_View_Controller::KOF_init();
  setEX_templates_name(ex_autoreleased_string("EX_Z_Values_3D_surface_templates"));
  // This graph keeps its chart type and subtype in the controller, and its update reads them from
  // there; only the format type comes from the preferences.
  setEX_chart_type(ex_autoreleased_string("perspective surface"));
  setEX_chart_subtype(ex_autoreleased_string("linear"));
  return this;
}

void EX_Z_Values_Perspective_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  EX_3D_Graph_Preferences *p = three_d_preferences();
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_Z_Values_Data *>(task ? task->get_EX_primary_data() : nullptr);
  ex_3d_graphs_chart_keys(EX_constructor, EX_chart_type, EX_chart_subtype, p ? p->EX_chart_format_type() : nullptr);
  append_grid_keys(p, data ? data->get_EX_x_length() : 0, data ? data->get_EX_y_length() : 0, nullptr);
  append_color_maps(p);
  append_observer_angles();
  EX_append_graph_limits_to_constructor();
  if (KOF_String *title = shown_title()) EX_constructor->QC_append_key_string_value("title", title);
  if (data) EX_constructor->EX_append_key_from_z_values_data("data_values", data);
  append_axis_titles();
  finish_query();
}

KOF_String *EX_Z_Values_Perspective_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_skin_root_name));
}

void EX_3D_Points_Graph_View_Controller::EX_assign_qualifiers() {
  // The event qualifier class has to match the cast in EX_show_hit_alert; with another class that
  // cast gives null and the hit shows no message.
  assign_attribute_qualifier(EX_3D_Points_Attribute_Qualifier::KOF_class_record());
  assign_event_qualifiers(QuorvelCodePerspectiveScatterChartEventQualifier::KOF_class_record());
}

void EX_3D_Points_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  // Ending a drag over a point must not count as a click, and a timer that is already set keeps a
  // second report from being scheduled.
  if (graph_view_is_dragged() || EX_hit_timer) return;
  begin_click_report();
  schedule_hit_report();
}

void EX_3D_Points_Graph_View_Controller::QC_perform_data_graphic_hover() {
  // The panel is bound before the test, so this happens even when EX_did_hit stops the report.
  bind_information_panel();
  if (EX_did_hit != 0) return;
  begin_hover_report();
  report_hit_now();
}

void EX_3D_Points_Graph_View_Controller::EX_show_hit_alert(ZQ_Root *) {
  // The timer is forgotten before the early return, so a missing alert does not leave it set and
  // block later clicks in QC_perform_data_graphic_unhit.
  forget_hit_timer();
  auto *alert = dynamic_cast<QuorvelCodePerspectiveScatterChartEventQualifier *>(EX_alert_event_qualifier);
  if (!alert) return;
  EX_show_hit_message(EX_hit_message_for_index_segment_vertex_point3d(
      alert->get_QC_data_graphic_hit_index(), alert->get_QC_segment_hit_index(), alert->get_QC_vertex_hit_index(),
      {alert->get_QC_hit_3d_x_value(), alert->get_QC_hit_3d_y_value(), alert->get_QC_hit_3d_z_value()}));
}

void EX_Density_Perspective_Graph_View_Controller::EX_assign_qualifiers() {
  assign_event_qualifiers(QuorvelCodeEventQualifier::KOF_class_record());
}

// The empty bodies matter: without them the density graph would inherit the points graph's click
// and hover reports.
void EX_Density_Perspective_Graph_View_Controller::QC_perform_data_graphic_hit() {}
void EX_Density_Perspective_Graph_View_Controller::QC_perform_data_graphic_unhit() {}
void EX_Density_Perspective_Graph_View_Controller::QC_perform_data_graphic_hover() {}
void EX_Density_Perspective_Graph_View_Controller::QC_perform_data_graphic_unhover() {}

void EX_Z_Values_Perspective_Graph_View_Controller::EX_assign_qualifiers() {
  assign_event_qualifiers(QuorvelCodePerspectiveSurfaceChartEventQualifier::KOF_class_record());
}

void EX_Z_Values_Perspective_Graph_View_Controller::QC_perform_data_graphic_hover() {
  // The qualified call goes past the points class's override straight to the general graph
  // behaviour.
  EX_Graph_View_Controller::QC_perform_data_graphic_hover();
}

void EX_Z_Values_Perspective_Graph_View_Controller::EX_show_hit_alert(ZQ_Root *) {
  forget_hit_timer();
  auto *alert = dynamic_cast<QuorvelCodePerspectiveSurfaceChartEventQualifier *>(EX_alert_event_qualifier);
  if (!alert) return;
  // The cell number travels in the segment parameter, and the vertex is passed as no hit since the
  // z values message ignores it.
  EX_show_hit_message(EX_hit_message_for_index_segment_vertex_point3d(
      alert->get_QC_data_graphic_hit_index(), alert->get_QC_cell_hit_index(), QC_NO_HIT_INDEX,
      {alert->get_QC_hit_3d_x_value(), alert->get_QC_hit_3d_y_value(), alert->get_QC_hit_3d_z_value()}));
}

// ---------------------------------------------------------------------------
// Hit reports.

KOF_String *EX_3D_Points_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_point3d(
    uint32_t index, uint32_t segment, uint32_t vertex, EX_3D_Point point) {
  constexpr uint32_t none = 0xFFFFFFFF;
  char text[256];
  // The most specific hit wins: vertex, then segment, then the whole set.
  if (vertex != none) {
    EX_Chart_Task_View_Controller *task = EX_manager();
    EX_Data *data = task ? task->get_EX_primary_data() : nullptr;
    // Vertex numbers start at 1 and rows at 0, so vertex 3 selects row 2. Zero is refused before
    // the subtraction could wrap, and a refused vertex leaves the edit state untouched.
    if (!data || vertex == 0 || vertex - 1 >= data->get_EX_points_count()) return nullptr;
    EX_update_edit_state_data_index_does_modify_index(data, 999999, 1, vertex - 1);
    std::snprintf(text, sizeof text, "Point #%u\nx = %g\ny = %g\nz = %g", vertex, point.x, point.y, point.z);
  } else if (segment != none && segment > 0) {
    std::snprintf(text, sizeof text, "Segment #%u\nx = %g\ny = %g\nz = %g", segment, point.x, point.y, point.z);
  } else if (segment == 0) {
    std::snprintf(text, sizeof text, "Out Of Bound Segment %d", 0);
  } else {
    // Reached when neither a vertex nor a segment was hit. The signed cast makes an index of
    // 0xFFFFFFFF print as -1.
    std::snprintf(text, sizeof text, "Set %d", int32_t(index));
  }
  return ex_autoreleased_string(text);
}

KOF_String *EX_Z_Values_Perspective_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_point3d(
    uint32_t index, uint32_t cell, uint32_t, EX_3D_Point point) {
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_Z_Values_Data *>(task ? task->get_EX_primary_data() : nullptr);
  if (!data) return nullptr;
  const uint32_t nx = data->get_EX_x_length(), ny = data->get_EX_y_length();
  // The perspective graph's box runs from 0 to 10 on each axis.
  uint32_t i = 0, j = 0;
  // The row is worked out from the hit position, not from the cell number; a failure on either
  // axis gives no message.
  if (!EX_cell_grid_index(point.x, 0, 10, nx, &i) || !EX_cell_grid_index(point.y, 0, 10, ny, &j)) return nullptr;
  // Rows run along x first: with nx = 5, i = 2 and j = 3 the row is 17. The 64-bit product cannot
  // wrap, so an oversized grid fails the count check below instead of selecting a wrong row.
  const uint64_t c = i + uint64_t(nx) * j;
  if (c >= data->get_EX_points_count()) return nullptr;
  // The cell number only decides whether a cell was hit at all. This return comes before the edit
  // state update, so a hit on the set selects no row.
  if (cell == 0xFFFFFFFF) return ex_autoreleased_string("Set " + std::to_string(int32_t(index)));
  char x[64], y[64], z[64];
  // The returned length is used as the index of the terminating zero, so it has to stay below 64.
  x[KOT_write_compact_double(x, point.x)] = 0;
  y[KOT_write_compact_double(y, point.y)] = 0;
  z[KOT_write_compact_double(z, point.z)] = 0;
  EX_update_edit_state_data_index_does_modify_index(data, 999999, 1, uint32_t(c));
  return ex_autoreleased_string(std::string("x = ") + x + "\ny = " + y + "\nz = " + z);
}
