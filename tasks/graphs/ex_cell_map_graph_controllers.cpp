/*
 * Draws one slice of a density volume, or a grid of z values, as a coloured point map and turns a
 * hit on the map back into the cell under it. Both graphs redraw in the same order:
 * begin_chart_query, keys appended to EX_constructor, finish_query. A drag changes no data; it
 * moves a slice ratio or a colour split held in the preferences, which the next redraw reads. A
 * hit's x and y travel through the alert qualifier to the cell message, where EX_cell_grid_index
 * finds the column and the row.
 */
#include "tasks/graphs/ex_cell_map_graph_controllers.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/internal/ex_text.h"

#include <cmath>
#include <cstdio>

// Rounds to the nearest of n grid nodes, the first on the minimum and the last on the maximum.
// With n = 11 over 0 to 10, 3.6 gives floor(4.1) = 4. A value less than half a step outside still
// counts, so -0.4 gives 0, while 10.5 gives 11 and fails. *index is written only on success.
bool EX_cell_grid_index(double v, double minimum, double maximum, uint32_t n, uint32_t *index) {
  // With n = 0 the unsigned n - 1 would wrap round to a huge number.
  if (n == 0) return false;
  const double i = std::floor(double(n - 1) * (v - minimum) / (maximum - minimum) + 0.5);
  // A range whose minimum equals its maximum divides by zero. The infinity or NaN is refused here,
  // before the cast, which is undefined for such values.
  if (!std::isfinite(i) || i < 0 || i > double(n - 1)) return false;
  *index = uint32_t(i);
  return true;
}

namespace {


// Null when there is no task or its preferences are of another class, so each use of the result
// has to allow for null.
EX_3D_Graph_Preferences *ex_cell_maps_preferences(EX_Graph_View_Controller *controller) {
  EX_Chart_Task_View_Controller *task = controller->EX_manager();
  return task ? dynamic_cast<EX_3D_Graph_Preferences *>(task->get_EX_graph_preferences()) : nullptr;
}

// The chart keys of a point map.
void ex_cell_maps_chart_keys(EX_Dictionary_Constructor *c, KOF_String *type, KOF_String *subtype,
                             EX_3D_Graph_Preferences *p) {
  if (type) c->QC_append_key_string_value("chart_type", type);
  if (subtype) c->QC_append_key_string_value("chart_subtype", subtype);
  if (KOF_String *format = p ? p->EX_chart_format_type() : nullptr)
    c->QC_append_key_string_value("chart_format_type", format);
}

void ex_cell_maps_axis_titles(EX_Dictionary_Constructor *c, EX_3D_Graph_Preferences *p) {
  if (!p) return;
  if (KOF_String *t = p->EX_x_title()) c->QC_append_key_string_value("x_title", t);
  if (KOF_String *t = p->EX_y_title()) c->QC_append_key_string_value("y_title", t);
}

}  // namespace

// ---------------------------------------------------------------------------
// Density slices.

ZQ_DEFINE_CLASS(EX_Density_Point_Fill_Graph_View_Controller, EX_2D_Points_Graph_View_Controller, {}, {})

EX_Density_Point_Fill_Graph_View_Controller *EX_Density_Point_Fill_Graph_View_Controller::KOF_init() {
  // The base init runs first, so that the settings below replace whatever it chose.
  EX_2D_Points_Graph_View_Controller::KOF_init();
  EX_coordinate_type = 1;
  setEX_templates_name(ex_autoreleased_string("EX_Density_templates"));
  setEX_chart_type(ex_autoreleased_string("point map"));
  setEX_chart_subtype(ex_autoreleased_string("linear"));
  return this;
}

// Turns a ratio without bounds into a slice number. With 20 slices a ratio of 0.26 gives
// floor(5.7) = 5, and 0.99 gives 20, which wraps to 0. Because of the absolute value, -0.26 gives
// 5 as well.
uint32_t EX_Density_Point_Fill_Graph_View_Controller::EX_slice_index() {
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_Density_Data *>(task ? task->get_EX_primary_data() : nullptr);
  auto *p = dynamic_cast<EX_Density_Graph_Preferences *>(ex_cell_maps_preferences(this));
  const uint32_t nz = data ? data->get_EX_z_length() : 0;
  // Callers compare with 999999 before they use the result as a slice. Returning here also keeps
  // fmod below from a divisor of 0.
  if (nz == 0) return 999999;
  const double ratio = p ? p->EX_slice_ratio() : 0;
  const double k = std::floor(std::fabs(ratio * nz) + 0.5);
  if (!std::isfinite(k)) return 0;
  // The wrap is done in floating point, so that a ratio far above 1 is brought below nz before the
  // cast to 32 bits.
  return uint32_t(std::fmod(k, double(nz)));
}

void EX_Density_Point_Fill_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_Density_Data *>(task ? task->get_EX_primary_data() : nullptr);
  EX_3D_Graph_Preferences *p = ex_cell_maps_preferences(this);
  const uint32_t nx = data ? data->get_EX_x_length() : 0, ny = data ? data->get_EX_y_length() : 0;
  ex_cell_maps_chart_keys(EX_constructor, EX_chart_type, EX_chart_subtype, p);
  append_grid_keys(p, nx, ny, nullptr);
  append_color_maps(p);
  EX_constructor->QC_append_key_double_value("clip_data_minimum", 0);
  EX_constructor->QC_append_key_double_value("clip_data_maximum", 1);
  EX_append_graph_limits_to_constructor();
  KOF_String *title = p ? p->EX_main_title() : nullptr;
  const uint32_t k = EX_slice_index();
  // Without a slice the query still goes out, with the main title and no "data_values".
  if (data && k != 999999) {
    if (graph_view_is_dragged()) {
      char text[32];
      // The title counts slices from 1, so slice 0 reads "Z Slice: 1".
      std::snprintf(text, sizeof text, "Z Slice: %u", k + 1);
      title = ex_autoreleased_string(text);
    }
    EX_constructor->EX_append_key_from_density_data_z_index("data_values", data, k);
  }
  if (title) EX_constructor->QC_append_key_string_value("title", title);
  ex_cell_maps_axis_titles(EX_constructor, p);
  finish_query();
}

void EX_Density_Point_Fill_Graph_View_Controller::EX_append_graph_limits_to_constructor() {
  append_2d_limits(ex_cell_maps_preferences(this));
}

void EX_Density_Point_Fill_Graph_View_Controller::EX_increment_yaw_angle(double dx) {
  // No limit is applied here, since EX_slice_index wraps the ratio. With 20 slices a dx of 0.2
  // adds 0.1, which is two slices.
  if (auto *p = dynamic_cast<EX_Density_Graph_Preferences *>(ex_cell_maps_preferences(this)))
    p->setEX_slice_ratio(p->EX_slice_ratio() + dx * 0.5);
}

KOF_String *EX_Density_Point_Fill_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_skin_root_name) + "_" + KOF_text(EX_chart_subtype));
}

// Looks in the same slice that EX_update_graph draws, as both ask EX_slice_index. The index runs
// along x first, then y, then z: with nx = 4, ny = 3, slice 2, column 1 and row 1, base is 24 and
// c is 24 + 4 + 1 = 29.
KOF_String *EX_Density_Point_Fill_Graph_View_Controller::EX_cell_message_for_hit_x_value_y_value(double x, double y) {
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_Density_Data *>(task ? task->get_EX_primary_data() : nullptr);
  EX_3D_Graph_Preferences *p = ex_cell_maps_preferences(this);
  const uint32_t k = EX_slice_index();
  if (!data || !p || k == 999999) return nullptr;
  const uint64_t nx = data->get_EX_x_length(), ny = data->get_EX_y_length(), count = data->get_EX_points_count();
  // Widened to 64 bits so that the product does not wrap at 32 bits before it is compared with the
  // count.
  const uint64_t base = uint64_t(k) * nx * ny;
  if (base >= count) return nullptr;
  uint32_t i = 0, j = 0;
  if (!EX_cell_grid_index(x, p->EX_grid_x_minimum(), p->EX_grid_x_maximum(), uint32_t(nx), &i) ||
      !EX_cell_grid_index(y, p->EX_grid_y_minimum(), p->EX_grid_y_maximum(), uint32_t(ny), &j))
    return nullptr;
  const uint64_t c = base + uint64_t(j) * nx + i;
  // The grid lengths do not prove that the value exists, so c is tested against the count before
  // the density is read.
  if (c >= count || c > UINT32_MAX || data->get_EX_density_values()[c] < 0) return nullptr;
  KOF_String *description = data->EX_description_string_for_index_type_x_index_y_index_z_index_x_value_y_value(
      uint32_t(c), EX_coordinate_type, i, j, k, x, y);
  return ex_autoreleased_string("Cell #" + std::to_string(c) + "\n" + KOF_text(description));
}

// ---------------------------------------------------------------------------
// Z values.

ZQ_DEFINE_CLASS(EX_Z_Values_Point_Fill_Graph_View_Controller, EX_2D_Points_Graph_View_Controller, {}, {})

EX_Z_Values_Point_Fill_Graph_View_Controller *EX_Z_Values_Point_Fill_Graph_View_Controller::KOF_init() {
  EX_2D_Points_Graph_View_Controller::KOF_init();
  setEX_templates_name(ex_autoreleased_string("EX_Z_Values_2D_templates"));
  setEX_chart_type(ex_autoreleased_string("point map"));
  setEX_chart_subtype(ex_autoreleased_string("linear"));
  return this;
}

void EX_Z_Values_Point_Fill_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_Z_Values_Data *>(task ? task->get_EX_primary_data() : nullptr);
  EX_3D_Graph_Preferences *p = ex_cell_maps_preferences(this);
  const uint32_t nx = data ? data->get_EX_x_length() : 0, ny = data ? data->get_EX_y_length() : 0;
  ex_cell_maps_chart_keys(EX_constructor, EX_chart_type, EX_chart_subtype, p);
  append_grid_keys(p, nx, ny, nullptr);
  const uint32_t c1 = p ? p->EX_color_map_1_length() : 0, c2 = p ? p->EX_color_map_2_length() : 0;
  append_color_maps(p);
  EX_append_graph_limits_to_constructor();
  KOF_String *title = p ? p->EX_main_title() : nullptr;
  // With both colour maps empty there is no split to show and the division below would be by zero,
  // so the main title stays.
  if (graph_view_is_dragged() && c1 + c2 > 0) {
    const double zmin = data ? data->get_EX_z_minimum() : 0, zmax = data ? data->get_EX_z_maximum() : 0;
    char text[96];
    // The split lies at the first colour map's share of the z range: z from -2 to 6 with lengths 3
    // and 5 gives 8 * 3 / 8 - 2 = 1.
    std::snprintf(text, sizeof text, "Color Split Z-Value: %f", (zmax - zmin) * c1 / double(c1 + c2) + zmin);
    title = ex_autoreleased_string(text);
  }
  if (title) EX_constructor->QC_append_key_string_value("title", title);
  if (data) EX_constructor->EX_append_key_from_z_values_data("data_values", data);
  ex_cell_maps_axis_titles(EX_constructor, p);
  finish_query();
}

void EX_Z_Values_Point_Fill_Graph_View_Controller::EX_append_graph_limits_to_constructor() {
  append_2d_limits(ex_cell_maps_preferences(this));
}

// The split follows the accumulated drag, not the current lengths. With a total of 64, a drag
// value of 30 gives 30 and 34, and 70 wraps to 6 and 58. The total never changes. The remainder is
// below it, so the second map keeps at least one colour while the first can drop to none.
void EX_Z_Values_Point_Fill_Graph_View_Controller::EX_increment_yaw_angle(double dx) {
  EX_drag_value += dx * 100;
  EX_3D_Graph_Preferences *p = ex_cell_maps_preferences(this);
  if (!p) return;
  const uint64_t total = uint64_t(p->EX_color_map_1_length()) + p->EX_color_map_2_length();
  // Either case would make fmod return NaN, which must not reach the integer cast.
  if (total == 0 || !std::isfinite(EX_drag_value)) return;
  const uint64_t split = uint64_t(std::fmod(std::floor(std::fabs(EX_drag_value) + 0.5), double(total)));
  p->setEX_color_map_1_length(uint32_t(split));
  p->setEX_color_map_2_length(uint32_t(total - split));
}

KOF_String *EX_Z_Values_Point_Fill_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_skin_root_name) + "_" + KOF_text(EX_chart_subtype));
}

KOF_String *EX_Z_Values_Point_Fill_Graph_View_Controller::EX_cell_message_for_hit_x_value_y_value(double x, double y) {
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_Z_Values_Data *>(task ? task->get_EX_primary_data() : nullptr);
  EX_3D_Graph_Preferences *p = ex_cell_maps_preferences(this);
  if (!data || !p) return nullptr;
  const uint64_t nx = data->get_EX_x_length(), ny = data->get_EX_y_length();
  uint32_t i = 0, j = 0;
  if (!EX_cell_grid_index(x, p->EX_grid_x_minimum(), p->EX_grid_x_maximum(), uint32_t(nx), &i) ||
      !EX_cell_grid_index(y, p->EX_grid_y_minimum(), p->EX_grid_y_maximum(), uint32_t(ny), &j))
    return nullptr;
  const uint64_t c = uint64_t(j) * nx + i;
  if (c >= data->get_EX_points_count()) return nullptr;
  // Reached only once the cell is known to exist, so a miss leaves the edit state as it was.
  EX_update_edit_state_data_index_does_modify_index(data, 999999, 1, uint32_t(c));
  KOF_String *description =
      data->EX_description_string_for_index_type_x_index_y_index_x_value_y_value(uint32_t(c), EX_coordinate_type, i, j, x, y);
  // Only the shown number counts from 1; the edit state and the description take the index from 0.
  return ex_autoreleased_string("Cell #" + std::to_string(c + 1) + "\n" + KOF_text(description));
}

// ---------------------------------------------------------------------------
// Hit reports.

void EX_Density_Point_Fill_Graph_View_Controller::EX_assign_qualifiers() {
  assign_event_qualifiers(QuorvelCodeEventQualifier::KOF_class_record());
}

void EX_Density_Point_Fill_Graph_View_Controller::EX_show_hit_alert(ZQ_Root *) {
  // Comes before the early return, because the unhit handler starts no new report while
  // EX_hit_timer is set.
  forget_hit_timer();
  if (alert_hit_index() != 1) return;
  EX_show_hit_message(EX_cell_message_for_hit_x_value_y_value(EX_alert_event_qualifier->get_QC_hit_x_value(),
                                                              EX_alert_event_qualifier->get_QC_hit_y_value()));
}

void EX_Density_Point_Fill_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  // Clicks made while a report is pending are dropped, so the delayed report belongs to the first
  // one.
  if (!EX_event_qualifier || EX_event_qualifier->get_QC_data_graphic_hit_index() != 1 || EX_hit_timer) return;
  // Copied now because EX_show_hit_alert reads the alert qualifier after the delay, when the event
  // qualifier may already hold another hit.
  copy_hit_to_alert();
  schedule_hit_report();
}

void EX_Density_Point_Fill_Graph_View_Controller::QC_perform_data_graphic_hover() {
  copy_hit_to_alert();
  report_hit_now();
}

void EX_Density_Point_Fill_Graph_View_Controller::QC_perform_data_graphic_unhover() { dismiss_information_panel(); }

void EX_Z_Values_Point_Fill_Graph_View_Controller::EX_assign_qualifiers() {
  assign_event_qualifiers(QuorvelCodeEventQualifier::KOF_class_record());
}

void EX_Z_Values_Point_Fill_Graph_View_Controller::EX_show_hit_alert(ZQ_Root *) {
  forget_hit_timer();
  if (alert_hit_index() != 1) return;
  EX_show_hit_message(EX_cell_message_for_hit_x_value_y_value(EX_alert_event_qualifier->get_QC_hit_x_value(),
                                                              EX_alert_event_qualifier->get_QC_hit_y_value()));
}

void EX_Z_Values_Point_Fill_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  // Tests EX_did_hit where the density graph tests the timer, since this report is made at once
  // and leaves no delay to wait for.
  if (!EX_event_qualifier || EX_event_qualifier->get_QC_data_graphic_hit_index() != 1 || EX_did_hit != 0) return;
  begin_click_report();
  report_hit_now();
}
