/*
 * Draws several curves from one array of data sets, as plain curves, histograms or error bars, and
 * turns hits on them into messages and edits. The array graph supplies the init that the other two
 * build on, and the redraw sends either the whole array or, during a drag, one chosen curve. Error
 * bars add editing that keeps three members, the minimum, the data and the maximum, in step row by
 * row. A hit on a point puts its element and row into the edit state, which the edit methods then
 * read. Histograms leave their hit handlers empty.
 */
#include "tasks/graphs/ex_curve_array_graph_controllers.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/text/kof_date.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/graphs/ex_point_graph_controllers.h"
#include "tasks/internal/ex_text.h"
#include "tasks/tables/ex_attribute_qualifier.h"
#include "tasks/tables/ex_point_tables.h"
#include "toolkit/coding/kot_value_text.h"

#include <cmath>
#include <cstdio>

namespace {


std::string ex_curve_arrays_compact(double value) {
  char text[64];
  const size_t n = KOT_write_compact_double(text, value);
  // The returned length is capped at 63, so the string never takes in bytes past the buffer.
  return std::string(text, n < sizeof text ? n : sizeof text - 1);
}

// The three error-bar members: 0 the minimum points, 1 the data, 2 the
// maximum points; nil when one is missing or not points.
bool ex_curve_arrays_members(EX_Array_Data *array, EX_2D_Points_Data *members[3]) {
  if (!array) return false;
  // The array must have at least three slots, as the loop asks for no length. On false the members
  // may be only partly set and must not be used.
  for (uint32_t m = 0; m < 3; ++m) {
    members[m] = dynamic_cast<EX_2D_Points_Data *>(array->get_EX_data_c_array()[m]);
    if (!members[m]) return false;
  }
  return true;
}

// Whether row i exists in all three members.
bool ex_curve_arrays_row_exists(EX_2D_Points_Data *members[3], uint32_t i) {
  // The three sets can differ in length, so a row found in one may be missing from another. Code
  // that indexes all three has to pass this test first.
  for (uint32_t m = 0; m < 3; ++m)
    if (i >= members[m]->get_EX_points_count()) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// 2-D points array.

ZQ_DEFINE_CLASS(EX_2D_Points_Array_Graph_View_Controller, EX_Graph_View_Controller, {}, {})

EX_2D_Points_Array_Graph_View_Controller *EX_2D_Points_Array_Graph_View_Controller::KOF_init() {
  EX_Graph_View_Controller::KOF_init();
  setEX_chart_type(ex_autoreleased_string("line"));
  setEX_chart_subtype(ex_autoreleased_string("linear"));
  EX_coordinate_type = 1;
  setEX_templates_name(ex_autoreleased_string("EX_2D_Points_line_templates"));
  return this;
}

EX_Array_Data *EX_2D_Points_Array_Graph_View_Controller::array_data() {
  EX_Chart_Task_View_Controller *task = EX_manager();
  return task ? dynamic_cast<EX_Array_Data *>(task->get_EX_primary_data()) : nullptr;
}

EX_2D_Graph_Preferences *EX_2D_Points_Array_Graph_View_Controller::two_d_preferences() {
  EX_Chart_Task_View_Controller *task = EX_manager();
  return task ? dynamic_cast<EX_2D_Graph_Preferences *>(task->get_EX_graph_preferences()) : nullptr;
}

void EX_2D_Points_Array_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  EX_2D_Graph_Preferences *p = two_d_preferences();
  if (EX_chart_type) EX_constructor->QC_append_key_string_value("chart_type", EX_chart_type);
  if (EX_chart_subtype) EX_constructor->QC_append_key_string_value("chart_subtype", EX_chart_subtype);
  if (p) {
    if (KOF_String *t = p->EX_chart_format_type()) EX_constructor->QC_append_key_string_value("chart_format_type", t);
    if (KOF_String *t = p->EX_x_title()) EX_constructor->QC_append_key_string_value("x_title", t);
    if (KOF_String *t = p->EX_y_title()) EX_constructor->QC_append_key_string_value("y_title", t);
    if (p->EX_does_use_primary_color()) {
      const std::string type = KOF_text(p->EX_chart_type());
      // The key follows the preferences' chart type: "line" gives line_color, "area" gives
      // area_color, and any other type gives fill_color.
      const char *key = type == "line" ? "line_color" : (type == "area" ? "area_color" : "fill_color");
      EX_append_color_from_color_using_key(p->EX_primary_color(), key);
    }
  }
  EX_append_graph_limits_to_constructor();
  KOF_String *title = p ? p->EX_main_title() : nullptr;
  EX_Array_Data *array = array_data();
  // During a drag only the curve chosen by the drag value is sent, with its own number as the
  // title. If none is chosen, the main title stays and no data is appended.
  if (graph_view_is_dragged()) {
    if (EX_Data *element = valid_element_chosen_by(array, EX_drag_value)) {
      title = data_number_title(element);
      array->EX_append_valid_element_to_constructor(element, EX_constructor);
    }
  } else if (array) {
    array->EX_append_to_constructor(EX_constructor);
  }
  if (title) EX_constructor->QC_append_key_string_value("title", title);
  finish_query();
}

void EX_2D_Points_Array_Graph_View_Controller::EX_append_graph_limits_to_constructor() {
  append_2d_limits(two_d_preferences());
}

// Only adds up the drag; a dx of 0.3 adds 3. EX_update_graph reads the sum to choose the curve.
void EX_2D_Points_Array_Graph_View_Controller::EX_increment_yaw_angle(double dx) { EX_drag_value += dx * 10; }

KOF_String *EX_2D_Points_Array_Graph_View_Controller::EX_skin_file_name() {
  EX_2D_Graph_Preferences *p = two_d_preferences();
  // Built from the preferences' chart type and subtype, not from the EX_chart_type and
  // EX_chart_subtype that the query sends.
  return ex_autoreleased_string(KOF_text(EX_skin_root_name) + "_" + KOF_text(p ? p->EX_chart_type() : nullptr) + "_" +
                                KOF_text(p ? p->EX_chart_subtype() : nullptr));
}

void EX_2D_Points_Array_Graph_View_Controller::EX_sort() {
  EX_2D_Graph_Preferences *p = two_d_preferences();
  if (!p || !p->EX_should_sort_x_values()) return;
  // Sorts only the set named by the edit state. With no such set, or one that is not 2-D points,
  // the cast gives null and nothing is sorted.
  if (auto *points = dynamic_cast<EX_2D_Points_Data *>(EX_modify_data))
    EX_2D_Points_Array_Table_Data::EX_sort_data(points);
}

KOF_String *EX_2D_Points_Array_Graph_View_Controller::EX_data_description_string_for_2d_point(EX_2D_Point point) {
  const double x = point.x, y = point.y;
  const std::string y_text = ex_curve_arrays_compact(y);
  std::string x_text;
  // For coordinate type 4 x is a time in seconds and is written as a date; y stays a number.
  if (EX_coordinate_type == 4) {
    char date[64];
    QC_pretty_format_gregorian_date_from_seconds(date, x);
    x_text = date;
  } else {
    x_text = ex_curve_arrays_compact(x);
  }
  char text[256];
  // Types 2 and 3 are polar, with x as the angle and y as the radius.
  const char *format = EX_coordinate_type == 2 || EX_coordinate_type == 3 ? "\u0398 = %s, r = %s"
                       : EX_coordinate_type == 4                         ? "%s, y = %s"
                                                                         : "x = %s, y = %s";
  std::snprintf(text, sizeof text, format, x_text.c_str(), y_text.c_str());
  return ex_autoreleased_string(text);
}

// ---------------------------------------------------------------------------
// Histograms.

ZQ_DEFINE_CLASS(EX_Histograms_Graph_View_Controller, EX_Graph_View_Controller, {}, {})

EX_Histograms_Graph_View_Controller *EX_Histograms_Graph_View_Controller::KOF_init() {
  EX_2D_Points_Array_Graph_View_Controller::KOF_init();
  return this;
}

// Does nothing, so the rows keep their order whatever the preferences say about sorting x values.
void EX_Histograms_Graph_View_Controller::EX_sort() {}

// ---------------------------------------------------------------------------
// Error bars.

ZQ_DEFINE_CLASS(EX_Error_Bars_Graph_View_Controller, EX_Graph_View_Controller, {}, {})

EX_Error_Bars_Graph_View_Controller *EX_Error_Bars_Graph_View_Controller::KOF_init() {
  EX_2D_Points_Array_Graph_View_Controller::KOF_init();
  setEX_templates_name(ex_autoreleased_string("EX_Error_Bars_templates"));
  return this;
}

KOF_String *EX_Error_Bars_Graph_View_Controller::EX_data_description_string_for_2d_point(EX_2D_Point point) {
  return EX_2D_Points_Array_Graph_View_Controller::EX_data_description_string_for_2d_point(point);
}

// Builds text in the form that QC_enter_data_selector_string reads back. The minimum and maximum
// appear as distances from the data, not as y values: with y of 3, 5 and 9 in the three members,
// index 0 gives "2" and index 2 gives "4", while index 1 gives the data point's x and y.
std::string EX_Error_Bars_Graph_View_Controller::EX_modify_data_string() {
  EX_2D_Points_Data *members[3];
  const uint32_t i = EX_modify_index;
  char text[96];
  if (EX_modify_data_index <= 2) {
    if (!ex_curve_arrays_members(array_data(), members) || !ex_curve_arrays_row_exists(members, i)) return "";
    const EX_2D_Point low = members[0]->get_EX_2d_points()[i], data = members[1]->get_EX_2d_points()[i],
                      high = members[2]->get_EX_2d_points()[i];
    if (EX_modify_data_index == 0) std::snprintf(text, sizeof text, "%g", data.y - low.y);
    if (EX_modify_data_index == 1) std::snprintf(text, sizeof text, "%g %g", data.x, data.y);
    if (EX_modify_data_index == 2) std::snprintf(text, sizeof text, "%g", high.y - data.y);
    return text;
  }
  // Above 2 the edited set is not part of an error bar, so it supplies its own text.
  KOF_String *own = EX_modify_data ? EX_modify_data->EX_data_string_for_index(i) : nullptr;
  return KOF_text(own);
}

void EX_Error_Bars_Graph_View_Controller::QC_enter_data_selector_string(KOF_String *text) {
  const uint32_t i = EX_modify_index, m = EX_modify_data_index;
  EX_2D_Points_Data *members[3];
  // Looked up before the text is examined, because both the edit and the deletion need the
  // members.
  const bool have = ex_curve_arrays_members(array_data(), members);
  if (text && text->length) {
    const std::string t = KOF_text(text);
    if (m <= 2) {
      double a = 0, b = 0;
      int consumed = 0;
      // The count from sscanf leaves out %n, so it covers the numbers alone, and consumed shows
      // that the scan got past them. Whatever follows the numbers is ignored: "2 x" is read as 2
      // for a bar.
      const bool parsed = m == 1 ? std::sscanf(t.c_str(), "%lf %lf%n", &a, &b, &consumed) == 2 && consumed > 0
                                 : std::sscanf(t.c_str(), "%lf%n", &a, &consumed) == 1 && consumed > 0;
      if (!parsed || !have || !ex_curve_arrays_row_exists(members, i)) {
        // Nothing has been written yet, so a bad entry or a missing row only drops the edit state,
        // and finish_edit is not called.
        reset_edit_state();
        return;
      }
      // These are references into the members' own points, so the assignments below change the
      // data in place.
      EX_2D_Point &low = members[0]->get_EX_2d_points()[i];
      EX_2D_Point &data = members[1]->get_EX_2d_points()[i];
      EX_2D_Point &high = members[2]->get_EX_2d_points()[i];
      if (m == 0) {
        // The entry is a length measured down from the data: with a data y of 5, an entry of 2
        // puts the minimum at 3.
        low.y = data.y - a;
      } else if (m == 2) {
        high.y = data.y + a;
      } else {
        // Both lengths are taken before any y changes, so that the bars move with the point. From
        // y values 3, 5 and 9 an entry of "1 10" keeps the lengths 2 and 4 and gives 8, 10 and 14,
        // with x = 1 in all three members.
        const double below = data.y - low.y, above = high.y - data.y;
        low.x = data.x = high.x = a;
        low.y = b - below;
        high.y = b + above;
        data.y = b;
      }
    } else if (EX_modify_data) {
      EX_modify_data->EX_update_data_at_index_using_string(i, text);
    }
  } else if (have) {
    // Empty text deletes the row from all three members, so that one index goes on naming the same
    // point in each.
    for (EX_2D_Points_Data *member : members) member->EX_remove_data_at_index(i);
  }
  // Comes before the reset, while the edit state still names the edited row.
  finish_edit();
  reset_edit_state();
}

void EX_Error_Bars_Graph_View_Controller::QC_insert_data_selector_string(KOF_String *text) {
  // Empty text returns before anything changes, the edit state included; here it does not delete.
  if (!text || !text->length) return;
  const uint32_t i = EX_modify_index, m = EX_modify_data_index;
  if (EX_Array_Data *array = array_data()) {
    const uint8_t examples = array->get_EX_does_make_example_points();
    const uint32_t selected = array->get_EX_selected_array_index();
    // Each of the three members is selected once with example points turned off, then the earlier
    // selection returns. The flag is restored last, so that this final selection also runs with it
    // off.
    array->set_EX_does_make_example_points(0);
    for (uint32_t member = 0; member < 3; ++member) array->EX_update_to_selected_array_index(member);
    array->EX_update_to_selected_array_index(selected);
    array->set_EX_does_make_example_points(examples);
    if (m > 2) {
      if (EX_modify_data) {
        // The row has to be inserted first; otherwise the text would overwrite the row that
        // already stands at i.
        EX_modify_data->EX_insert_data_at_index(i);
        EX_modify_data->EX_update_data_at_index_using_string(i, text);
      }
    } else {
      // The three members get a row at the same index from the same text, which keeps them
      // aligned.
      for (uint32_t member = 0; member < 3; ++member) {
        EX_Data *data = array->get_EX_data_c_array()[member];
        // A slot can still be empty after the selections above and is then passed over.
        if (!data) continue;
        data->EX_insert_data_at_index(i);
        data->EX_update_data_at_index_using_string(i, text);
      }
    }
  }
  finish_edit();
  reset_edit_state();
}

// Works through the table data's references, where the array graph sorts only the edited set.
// Without error-bar table data nothing is sorted.
void EX_Error_Bars_Graph_View_Controller::EX_sort() {
  EX_2D_Graph_Preferences *p = two_d_preferences();
  if (!p || !p->EX_should_sort_x_values()) return;
  EX_Chart_Task_View_Controller *task = EX_manager();
  if (auto *references = dynamic_cast<EX_Error_Bars_Table_Data *>(task ? task->get_EX_primary_table_data() : nullptr)) {
    // The references are primed before they are sorted, so the two calls must keep this order.
    references->EX_prime_references();
    references->EX_sort_references();
  }
}

void EX_2D_Points_Array_Graph_View_Controller::EX_assign_qualifiers() {
  assign_attribute_qualifier(EX_2D_Points_Array_Attribute_Qualifier::KOF_class_record());
  assign_event_qualifiers(QuorvelCodeLineGraphEventQualifier::KOF_class_record());
}

// The line graph event qualifier is installed here too, but the four handlers for it are empty, so
// a hit on a histogram starts no report.
void EX_Histograms_Graph_View_Controller::EX_assign_qualifiers() {
  assign_attribute_qualifier(EX_Histograms_Attribute_Qualifier::KOF_class_record());
  assign_event_qualifiers(QuorvelCodeLineGraphEventQualifier::KOF_class_record());
}

void EX_Error_Bars_Graph_View_Controller::EX_assign_qualifiers() {
  assign_attribute_qualifier(EX_Error_Bars_Attribute_Qualifier::KOF_class_record());
  assign_event_qualifiers(QuorvelCodeLineGraphEventQualifier::KOF_class_record());
}

void EX_2D_Points_Array_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  // The panel is bound even when a click report is already shown; only the new report is held
  // back.
  bind_information_panel();
  if (EX_did_hit != 0) return;
  begin_click_report();
  report_hit_now();
}

void EX_2D_Points_Array_Graph_View_Controller::QC_perform_data_graphic_hover() {
  bind_information_panel();
  // A click report that is shown wins over hovering, so moving the pointer does not replace it.
  if (EX_did_hit != 0) return;
  begin_hover_report();
  report_hit_now();
}

void EX_Histograms_Graph_View_Controller::QC_perform_data_graphic_hit() {}
void EX_Histograms_Graph_View_Controller::QC_perform_data_graphic_unhit() {}
void EX_Histograms_Graph_View_Controller::QC_perform_data_graphic_hover() {}
void EX_Histograms_Graph_View_Controller::QC_perform_data_graphic_unhover() {}

void EX_Error_Bars_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  if (EX_did_hit != 0) return;
  begin_click_report();
  report_hit_now();
}

KOF_String *EX_Error_Bars_Graph_View_Controller::EX_modify_panel_data_string() {
  return ex_autoreleased_string(EX_modify_data_string());
}

// ---------------------------------------------------------------------------
// Hit reports.

namespace {
// Marks an index, segment or vertex that the hit does not have. Printed through int32_t it reads
// -1.
constexpr uint32_t k_ex_curve_arrays_none = 0xFFFFFFFF;
}  // namespace

// The cases run from a point to a whole curve, a segment, a trend and last an invalid hit. Hit
// indices count from 1 over the valid elements, while the number shown is the child index plus 1:
// if the valid elements have child indices 0 and 2, hit index 2 reads "Curve 3".
KOF_String *EX_2D_Points_Array_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_x_value_y_value(
    uint32_t index, uint32_t segment, uint32_t vertex, double x, double y) {
  EX_Array_Data *array = array_data();
  EX_Data *element = array && index != 0 && index != k_ex_curve_arrays_none ? array->EX_valid_element_with_index(index - 1)
                                                                           : nullptr;
  const std::string curve = element ? std::to_string(element->get_EX_child_index() + 1) : std::string();
  if (vertex != k_ex_curve_arrays_none && element) {
    // Vertices count from 1. A vertex of 0 or one past the last point gives no message and leaves
    // the edit state alone.
    if (vertex == 0 || vertex - 1 >= element->get_EX_points_count()) return nullptr;
    EX_update_edit_state_data_index_does_modify_index(element, element->get_EX_child_index(), 1, vertex - 1);
    return ex_autoreleased_string("Curve " + curve + "\nPoint #" + std::to_string(vertex) + "\n" +
                                  KOF_text(element->EX_description_string_for_index_type(vertex - 1, EX_coordinate_type)));
  }
  // The raw hit index is shown here, not the child index, and no element is needed.
  if (vertex == k_ex_curve_arrays_none && segment == k_ex_curve_arrays_none)
    return ex_autoreleased_string("Curve " + std::to_string(int32_t(index)));
  if (segment != k_ex_curve_arrays_none && element) {
    if (segment == 0) return ex_autoreleased_string("Invalid Segment At Hit #" + std::to_string(int32_t(index)));
    return ex_autoreleased_string("Curve " + curve + "\nSegment #" + std::to_string(segment) + "\n" +
                                  KOF_text(EX_data_description_string_for_2d_point({x, y})));
  }
  EX_2D_Graph_Preferences *p = two_d_preferences();
  if (p && p->EX_trend_type() != 0) {
    const uint32_t n = array ? array->EX_number_of_valid_elements() : 0;
    // Reached only without a matching element, as each case with one has returned. Trends are
    // numbered after the n valid curves: with n = 3, index 5 gives 5 - 1 - 3 = 1, the second valid
    // element. If that finds nothing, the message names curve 1.
    EX_Data *trended = array && index >= 1 + n ? array->EX_valid_element_with_index(index - 1 - n) : nullptr;
    return ex_autoreleased_string("Trend For Curve: " +
                                  std::to_string(trended ? trended->get_EX_child_index() + 1 : 1) + "\n" +
                                  KOF_text(EX_data_description_string_for_2d_point({x, y})));
  }
  return ex_autoreleased_string("Invalid Hit #" + std::to_string(int32_t(index)));
}

// Takes the cases in the same order as the array graph, but names child indices 0, 1 and 2 by
// their part in the error bar and numbers only later curves.
KOF_String *EX_Error_Bars_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_x_value_y_value(
    uint32_t index, uint32_t segment, uint32_t vertex, double x, double y) {
  EX_Array_Data *array = array_data();
  EX_Data *element = array && index != 0 && index != k_ex_curve_arrays_none ? array->EX_valid_element_with_index(index - 1)
                                                                           : nullptr;
  const uint32_t c = element ? element->get_EX_child_index() : 0;
  if (vertex != k_ex_curve_arrays_none && element) {
    if (vertex == 0 || vertex - 1 >= element->get_EX_points_count()) return nullptr;
    // The child index goes along with the row, because the edit methods choose between bar length,
    // data point and separate curve by it.
    EX_update_edit_state_data_index_does_modify_index(element, c, 1, vertex - 1);
    const std::string point = std::to_string(vertex) + "\n" +
                              KOF_text(element->EX_description_string_for_index_type(vertex - 1, EX_coordinate_type));
    if (c == 0) return ex_autoreleased_string("Y Minimum #" + point);
    if (c == 1) return ex_autoreleased_string("Data Point #" + point);
    if (c == 2) return ex_autoreleased_string("Y Maximum #" + point);
    return ex_autoreleased_string("Curve " + std::to_string(c + 1) + "\nPoint #" + point);
  }
  if (vertex == k_ex_curve_arrays_none && segment == k_ex_curve_arrays_none)
    return ex_autoreleased_string("Curve " + std::to_string(int32_t(index)));
  if (segment != k_ex_curve_arrays_none && element) {
    if (segment == 0) return ex_autoreleased_string("Invalid Segment At Hit #" + std::to_string(int32_t(index)));
    auto *points = dynamic_cast<EX_2D_Points_Data *>(element);
    double hit_y = 0;
    // The y is worked out on the segment at the hit's x, so the message gives a value on the curve
    // rather than the y of the hit. A set that is not 2-D points, or a segment the helper refuses,
    // gives no message.
    if (!points || !EX_segment_y_at(points->get_EX_2d_points(), points->get_EX_points_count(), segment, x, &hit_y))
      return nullptr;
    char text[160];
    std::snprintf(text, sizeof text, "Curve %u\nSegment #%u\n x = %g, y = %g", c + 1, segment, x, hit_y);
    return ex_autoreleased_string(text);
  }
  EX_2D_Graph_Preferences *p = two_d_preferences();
  if (p && p->EX_trend_type() != 0) {
    // The three members take hit indices 1 to 3, so their trends follow at 4 to 6 in the same
    // order. Other indices share a general name.
    const char *name = index == 6 ? "Y Maximum Trend\n" : index == 5 ? "Data Trend\n" : index == 4 ? "Y Minimum Trend\n"
                                                                                                   : "Trend Curve\n";
    return ex_autoreleased_string(name + KOF_text(EX_data_description_string_for_2d_point({x, y})));
  }
  return ex_autoreleased_string("Invalid Hit #" + std::to_string(int32_t(index)));
}
