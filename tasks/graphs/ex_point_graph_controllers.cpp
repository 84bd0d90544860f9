/*
 * Builds the chart queries for plain points, a fitted polynomial and a least-squares line, and
 * words the message for a hit curve, segment or vertex. An update opens a query, appends keys to
 * the shared EX_constructor and ends in finish_query; data and preferences are fetched through
 * EX_manager() and narrowed by dynamic_cast, so a task of another kind yields a query without
 * points. The two fit controllers derive from the points controller and reuse its titles, limits
 * and event qualifier. The order in which the data keys are appended matters to the hit messages,
 * which tell the points from the fit line by curve index.
 */
#include "tasks/graphs/ex_point_graph_controllers.h"

#include "foundation/collections/kof_string.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/internal/ex_text.h"
#include "tasks/tables/ex_attribute_qualifier.h"

#include <cmath>
#include <cstdio>

namespace {

// Halves go up, towards positive infinity, also below zero: at scale 1, 2.5 gives 3 and -2.5 gives
// -2. At scale 1000, 1.23456 becomes floor(1235.06) / 1000 = 1.235.
double ex_point_graphs_round(double value, double scale) { return std::floor(value * scale + 0.5) / scale; }

KOF_String *ex_point_graphs_text(const char *text) { return ex_autoreleased_string(text); }

}  // namespace

// The index into a is the power of x, so a must hold six values with the constant first, although
// the text runs from the highest power down.
std::string EX_polynomial_title(const double a[6]) {
  // a5 with its own sign, then the sign and magnitude of a4 .. a0.
  double shown[6];
  char sign[6];
  for (int i = 0; i < 6; ++i) {
    const double rounded = ex_point_graphs_round(a[i], 1000);
    // The sign comes from the unrounded coefficient while the magnitude is rounded, so a4 =
    // -0.0004 is shown as "- 0 x⁴".
    sign[i] = a[i] < 0 ? '-' : '+';
    // The leading a5 has no operator in front of it and keeps its own minus; the others lose
    // theirs because the %c before them prints it. A coefficient of -2.5 thus reads "- 2.5" and
    // not "- -2.5".
    shown[i] = i == 5 ? rounded : std::fabs(rounded);
  }
  char text[1024];
  // Signs and magnitudes must alternate in exactly this order, since snprintf matches them to %c
  // and %g by position only.
  std::snprintf(text, sizeof text,
                "y = %g x\u2075 %c %g x\u2074 %c %g x\u00b3 %c %g x\u00b2 %c %g x %c %g", shown[5], sign[4], shown[4],
                sign[3], shown[3], sign[2], shown[2], sign[1], shown[1], sign[0], shown[0]);
  return text;
}

std::string EX_least_squares_title(double m, double b, double r) {
  // The empty string is the signal to the caller that there is no formula; EX_update_graph then
  // leaves its title as it was.
  if (!std::isfinite(m) || !std::isfinite(b) || !std::isfinite(r)) return "";
  char text[256];
  // The format already carries the sign of b, so only its magnitude is passed: m = 1.5, b = -2, r
  // = 0.98 gives "y = 1.5 x - 2; R = 0.98".
  std::snprintf(text, sizeof text, b >= 0 ? "y = %g x + %g; R = %g" : "y = %g x - %g; R = %g",
                ex_point_graphs_round(m, 100), ex_point_graphs_round(std::fabs(b), 100), ex_point_graphs_round(r, 100));
  return text;
}

// ---------------------------------------------------------------------------
// Points.

ZQ_DEFINE_CLASS(EX_2D_Points_Graph_View_Controller, EX_Graph_View_Controller, {}, {})

EX_2D_Points_Graph_View_Controller *EX_2D_Points_Graph_View_Controller::KOF_init() {
  // The base initialises first, so that the template name and coordinate type set below are the
  // ones that stay. The hit messages pass the coordinate type on when they ask the data to
  // describe a point.
  EX_Graph_View_Controller::KOF_init();
  setEX_templates_name(ex_point_graphs_text("EX_2D_Points_line_templates"));
  EX_coordinate_type = 1;
  return this;
}

// Null means either no task or preferences of another kind; the updates and the skin name treat
// both alike and leave the preferences out.
EX_2D_Graph_Preferences *EX_2D_Points_Graph_View_Controller::two_d_preferences() {
  EX_Chart_Task_View_Controller *task = EX_manager();
  return task ? dynamic_cast<EX_2D_Graph_Preferences *>(task->get_EX_graph_preferences()) : nullptr;
}

void EX_2D_Points_Graph_View_Controller::append_titles(KOF_String *title) {
  EX_2D_Graph_Preferences *p = two_d_preferences();
  if (!EX_constructor) return;
  // The title comes before the preferences test, so a formula computed by a fit controller is sent
  // even when there are no two-dimensional preferences to supply axis titles.
  if (title) EX_constructor->QC_append_key_string_value("title", title);
  if (!p) return;
  if (KOF_String *x = p->EX_x_title()) EX_constructor->QC_append_key_string_value("x_title", x);
  if (KOF_String *y = p->EX_y_title()) EX_constructor->QC_append_key_string_value("y_title", y);
}

// Sends the same three keys that the points graph takes from the preferences, for the fit graphs
// whose chart type is not the user's choice.
void EX_2D_Points_Graph_View_Controller::append_fixed_chart(const char *type, const char *subtype, const char *format) {
  if (!EX_constructor) return;
  EX_constructor->QC_append_key_string_value("chart_type", ex_point_graphs_text(type));
  EX_constructor->QC_append_key_string_value("chart_subtype", ex_point_graphs_text(subtype));
  EX_constructor->QC_append_key_string_value("chart_format_type", ex_point_graphs_text(format));
}

void EX_2D_Points_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  EX_Chart_Task_View_Controller *task = EX_manager();
  EX_2D_Graph_Preferences *p = two_d_preferences();
  // A preference that is null leaves its key out of the query instead of sending an empty value.
  if (p) {
    if (KOF_String *t = p->EX_chart_type()) EX_constructor->QC_append_key_string_value("chart_type", t);
    if (KOF_String *t = p->EX_chart_subtype()) EX_constructor->QC_append_key_string_value("chart_subtype", t);
    if (KOF_String *t = p->EX_chart_format_type()) EX_constructor->QC_append_key_string_value("chart_format_type", t);
  }
  append_titles(p ? p->EX_main_title() : nullptr);
  // Without a task, or with data that is not a set of two-dimensional points, only data_1 is
  // missing; titles and limits still go out and the query is finished.
  if (auto *points = dynamic_cast<EX_2D_Points_Data *>(task ? task->get_EX_primary_data() : nullptr))
    EX_constructor->EX_append_key_from_2D_points_data("data_1", points);
  EX_append_graph_limits_to_constructor();
  finish_query();
}

void EX_2D_Points_Graph_View_Controller::EX_append_graph_limits_to_constructor() {
  append_2d_limits(two_d_preferences());
}

// A root "skin" with type "line" and subtype "linear" gives "skin_line_linear", so each
// combination of type and subtype has a skin file of its own.
KOF_String *EX_2D_Points_Graph_View_Controller::EX_skin_file_name() {
  EX_2D_Graph_Preferences *p = two_d_preferences();
  const std::string name = KOF_text(EX_skin_root_name) + "_" + KOF_text(p ? p->EX_chart_type() : nullptr) + "_" +
                           KOF_text(p ? p->EX_chart_subtype() : nullptr);
  return ex_autoreleased_string(name);
}

// ---------------------------------------------------------------------------
// Polynomial.

ZQ_DEFINE_CLASS(EX_Polynomial_Graph_View_Controller, EX_2D_Points_Graph_View_Controller, {}, {})

EX_Polynomial_Graph_View_Controller *EX_Polynomial_Graph_View_Controller::KOF_init() {
  // The base init sets its own template name, so it has to run before the name is replaced here.
  EX_2D_Points_Graph_View_Controller::KOF_init();
  setEX_templates_name(ex_point_graphs_text("EX_Polynomial_templates"));
  return this;
}

void EX_Polynomial_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  append_fixed_chart("line", "linear", "default");
  EX_Chart_Task_View_Controller *task = EX_manager();
  EX_2D_Graph_Preferences *p = two_d_preferences();
  KOF_String *title = p ? p->EX_main_title() : nullptr;
  // The cast asks for the polynomial class, not just for points, because the six coefficients are
  // read from it below.
  auto *data = dynamic_cast<EX_Polynomial_Data *>(task ? task->get_EX_primary_data() : nullptr);
  // Without points there is neither data_1 nor a formula, and the title stays the main title,
  // which may be null.
  if (data && data->get_EX_points_count() > 0) {
    if (!title || !title->length) {
      // Filled from the constant up, the order in which EX_polynomial_title reads it.
      const double a[6] = {data->get_EX_a0(), data->get_EX_a1(), data->get_EX_a2(),
                           data->get_EX_a3(), data->get_EX_a4(), data->get_EX_a5()};
      title = ex_autoreleased_string(EX_polynomial_title(a));
    }
    EX_constructor->EX_append_key_from_2D_points_data("data_1", data);
  }
  // Titles are appended only now because the formula may have replaced the main title above.
  append_titles(title);
  EX_append_graph_limits_to_constructor();
  finish_query();
}

KOF_String *EX_Polynomial_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_skin_root_name));
}

// ---------------------------------------------------------------------------
// Least squares.

ZQ_DEFINE_CLASS(EX_LeastSquares_Graph_View_Controller, EX_2D_Points_Graph_View_Controller, {}, {})

EX_LeastSquares_Graph_View_Controller *EX_LeastSquares_Graph_View_Controller::KOF_init() {
  EX_2D_Points_Graph_View_Controller::KOF_init();
  setEX_templates_name(ex_point_graphs_text("EX_LeastSquares_dots_templates"));
  return this;
}

void EX_LeastSquares_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  append_fixed_chart("scatter", "linear", "default");
  EX_Chart_Task_View_Controller *task = EX_manager();
  EX_2D_Graph_Preferences *p = two_d_preferences();
  KOF_String *title = p ? p->EX_main_title() : nullptr;
  auto *data = dynamic_cast<EX_LeastSquares_Data *>(task ? task->get_EX_primary_data() : nullptr);
  if (data && data->get_EX_points_count() > 0) {
    // Read outside the title branch, since the ends of the fit line need both coefficients even
    // when a main title makes the formula unnecessary.
    const double b = data->get_EX_b_coef(), m = data->get_EX_m_coef();
    if (!title || !title->length) {
      // A fit that is not a number keeps the main title.
      const std::string formula = EX_least_squares_title(m, b, data->get_EX_r_coef());
      if (!formula.empty()) title = ex_autoreleased_string(formula);
    }
    EX_constructor->EX_append_key_from_2D_points_data("data_1", data);
    const double x0 = data->get_EX_x_minimum(), x1 = data->get_EX_x_maximum();
    // Two points are enough for a straight line, so the fit is drawn from the smallest to the
    // largest x of the data. With m = 2, b = 1 and x from 0 to 3 it runs from (0, 1) to (3, 7).
    EX_constructor->EX_append_key_x1_y1_x2_y2("data_2", x0, m * x0 + b, x1, m * x1 + b);
  }
  append_titles(title);
  EX_append_graph_limits_to_constructor();
  finish_query();
}

KOF_String *EX_LeastSquares_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_skin_root_name));
}

// The fit controllers set their attribute qualifier and then call this for the event qualifier, so
// a change here reaches all three graphs.
void EX_2D_Points_Graph_View_Controller::EX_assign_qualifiers() {
  assign_event_qualifiers(QuorvelCodeLineGraphEventQualifier::KOF_class_record());
}

void EX_Polynomial_Graph_View_Controller::EX_assign_qualifiers() {
  assign_attribute_qualifier(EX_Polynomial_Attribute_Qualifier::KOF_class_record());
  EX_2D_Points_Graph_View_Controller::EX_assign_qualifiers();
}

void EX_LeastSquares_Graph_View_Controller::EX_assign_qualifiers() {
  assign_attribute_qualifier(EX_LeastSquares_Attribute_Qualifier::KOF_class_record());
  EX_2D_Points_Graph_View_Controller::EX_assign_qualifiers();
}

// Both fit controllers inherit this. Only the value 1 in EX_did_hit holds the report back; the
// report has to be begun before it is sent.
void EX_2D_Points_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  if (EX_did_hit == 1) return;
  begin_click_report();
  report_hit_now();
}

// ---------------------------------------------------------------------------
// Hit reports.

namespace {

// Stands in the vertex or segment argument when the hit has none. The messages test the vertex
// first, then the segment, and fall back to the whole curve when both are absent.
constexpr uint32_t k_ex_point_graphs_none = 0xFFFFFFFF;

// The format must take two ints and then a string, in that order. Text beyond 511 characters is
// cut off, and the temporary from KOF_text lives until snprintf has returned.
KOF_String *ex_point_graphs_format(const char *format, int a, int b, KOF_String *text) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, a, b, KOF_text(text).c_str());
  return ex_autoreleased_string(buffer);
}

KOF_String *ex_point_graphs_number(const char *format, int a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  return ex_autoreleased_string(buffer);
}

}  // namespace

// Segments count from 1, so three points have segments 1 and 2. On segment 1 from (0, 0) to (2,
// 4), x = 1 gives 0 + 4 * 1 / 2 = 2. An x outside the segment is extrapolated, not clamped.
bool EX_segment_y_at(const EX_2D_Point *points, uint32_t count, uint32_t s, double x, double *y) {
  // On failure *y is left untouched. The test on s also keeps s - 1 from wrapping below zero and,
  // with a count of 0, rejects every segment.
  if (!points || s == 0 || s >= count) return false;
  // A vertical segment has no single y and would divide by zero, hence the separate case for equal
  // x below.
  const EX_2D_Point p = points[s - 1], q = points[s];
  *y = p.x != q.x ? p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x) : p.y;
  return true;
}

KOF_String *EX_2D_Points_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_x_value_y_value(
    uint32_t index, uint32_t segment, uint32_t vertex, double x, double y) {
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_2D_Points_Data *>(task ? task->get_EX_primary_data() : nullptr);
  const uint32_t count = data ? data->get_EX_points_count() : 0;
  if (vertex != k_ex_point_graphs_none) {
    // Vertices count from 1 and data indices from 0: with three points, vertices 1 to 3 pass and
    // become 0 to 2. Missing data has count 0 and always returns here, so data can be used below
    // without a test.
    if (vertex == 0 || vertex - 1 >= count) return nullptr;
    KOF_String *description = data->EX_description_string_for_index_type(vertex - 1, EX_coordinate_type);
    EX_update_edit_state_data_index_does_modify_index(data, 999999, 1, vertex - 1);
    return ex_point_graphs_format("Curve %d\nPoint #%d\n%s", int(index), int(vertex), description);
  }
  if (segment != k_ex_point_graphs_none) {
    double hit_x = x, hit_y = 0;
    // Segment 0 lies before the first pair of points and is reported as x = 0, y = 0 without a
    // lookup. Other segments report the y on the curve at the hit x, not the y that was passed in.
    if (segment == 0) hit_x = 0;
    else if (!EX_segment_y_at(data ? data->get_EX_2d_points() : nullptr, count, segment, x, &hit_y)) return nullptr;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "Curve %d\nSegment #%d\n x = %g, y = %g", int(index), int(segment), hit_x,
                  hit_y);
    return ex_autoreleased_string(buffer);
  }
  (void)y;
  return ex_point_graphs_number("Curve %d", int(index));
}

KOF_String *EX_Polynomial_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_x_value_y_value(
    uint32_t index, uint32_t segment, uint32_t vertex, double, double) {
  // The query holds a single curve, data_1, so no other index has anything to report.
  if (index != 1) return nullptr;
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_2D_Points_Data *>(task ? task->get_EX_primary_data() : nullptr);
  if (vertex != k_ex_point_graphs_none) {
    // Data is tested here and not at the top, because the segment and data set messages below need
    // only the numbers passed in. Unlike the other two graphs, a hit point leaves the edit state
    // alone.
    if (!data || vertex == 0 || vertex - 1 >= data->get_EX_points_count()) return nullptr;
    KOF_String *description = data->EX_description_string_for_index_type(vertex - 1, EX_coordinate_type);
    return ex_autoreleased_string("Data Point #" + std::to_string(vertex) + "\n" + KOF_text(description));
  }
  if (segment != k_ex_point_graphs_none) return ex_point_graphs_number("Data Segment:%d", int(segment));
  return ex_point_graphs_number("Data Set #%d", 1);
}

KOF_String *EX_LeastSquares_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_x_value_y_value(
    uint32_t index, uint32_t segment, uint32_t vertex, double x, double) {
  EX_Chart_Task_View_Controller *task = EX_manager();
  auto *data = dynamic_cast<EX_LeastSquares_Data *>(task ? task->get_EX_primary_data() : nullptr);
  // The fit messages need the coefficients as much as the point messages need the points, so
  // nothing is reported without data.
  if (!data) return nullptr;
  // Curve 1 is data_1, the points; any other index is answered as the fit line, which was appended
  // as data_2.
  if (index == 1) {
    if (vertex != k_ex_point_graphs_none) {
      if (vertex == 0 || vertex - 1 >= data->get_EX_points_count()) return nullptr;
      KOF_String *description = data->EX_description_string_for_index_type(vertex - 1, EX_coordinate_type);
      EX_update_edit_state_data_index_does_modify_index(data, 999999, 1, vertex - 1);
      return ex_autoreleased_string("Data Point #" + std::to_string(vertex) + "\n" + KOF_text(description));
    }
    if (segment != k_ex_point_graphs_none) return ex_point_graphs_number("Data Segment:%d", int(segment));
    return ex_point_graphs_number("Data Set #%d", 1);
  }
  const double b = data->get_EX_b_coef(), m = data->get_EX_m_coef();
  if (vertex != k_ex_point_graphs_none) {
    // The line was appended from minimum to maximum, so vertex 1 is the left end and any other
    // vertex the right. The y is computed again from the fit: m = 2, b = 1 and a maximum of 3 give
    // (3, 7).
    const double end = vertex == 1 ? data->get_EX_x_minimum() : data->get_EX_x_maximum();
    KOF_String *description = data->EX_data_description_string_for_2d_point({end, m * end + b});
    return ex_autoreleased_string("Fit Point #" + std::to_string(vertex) + "\n" + KOF_text(description));
  }
  if (segment != k_ex_point_graphs_none) {
    // Reports the point of the line at the hit x; the y of the hit is ignored, so the values lie
    // exactly on the fit.
    KOF_String *description = data->EX_data_description_string_for_2d_point({x, m * x + b});
    return ex_autoreleased_string("Line Fit\n" + KOF_text(description));
  }
  return ex_point_graphs_number("Fit %d", int(index));
}
