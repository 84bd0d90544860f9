// The point and fit graphs: a set of two-dimensional points as a line
// graph (the base of the cell maps and the placeholder graph too), the
// polynomial task's graph with its formula as title, and the least-squares
// task's scatter graph with its fit line. They hear the hit curve, segment
// and vertex through a line-graph event qualifier and report clicks at
// once.
#pragma once

#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_protocols.h"

#include <string>

class EX_2D_Graph_Preferences;

class EX_2D_Points_Graph_View_Controller : public EX_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_2D_Points_Graph_View_Controller)
  // Templates "EX_2D_Points_line_templates", coordinate type 1.
  EX_2D_Points_Graph_View_Controller *KOF_init() override;
  // "Curve %d\nPoint #%d\n..." (editable), a segment's interpolated y, or
  // "Curve %d"; nothing past the data.
  KOF_String *EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index, uint32_t segment, uint32_t vertex,
                                                                       double x, double y) override;
  // The line-graph event and alert qualifiers.
  void EX_assign_qualifiers() override;
  // A click is reported at once, unless a click report is shown.
  void QC_perform_data_graphic_unhit() override;
  // "image_maker", the preferences' chart type, subtype and format, "title",
  // "x_title", "y_title", "data_1" (the points, none without), the limits,
  // the template keys when they changed; then parse and redisplay.
  void EX_update_graph() override;
  // The preferences' limits the preferences switch on.
  void EX_append_graph_limits_to_constructor() override;
  // "<skin root>_<chart type>_<chart subtype>" of the preferences.
  KOF_String *EX_skin_file_name() override;

 protected:
  // The task's graph preferences, when two-dimensional.
  EX_2D_Graph_Preferences *two_d_preferences();
  // "title", "x_title" and "y_title".
  void append_titles(KOF_String *title);
  void append_fixed_chart(const char *type, const char *subtype, const char *format);
};

class EX_Polynomial_Graph_View_Controller : public EX_2D_Points_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Polynomial_Graph_View_Controller)
  EX_Polynomial_Graph_View_Controller *KOF_init() override;
  // Hits on the data (curve 1) only: "Data Point #%d\n...", "Data
  // Segment:%d" or "Data Set #1".
  KOF_String *EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index, uint32_t segment, uint32_t vertex,
                                                                       double x, double y) override;
  // The EX_Polynomial_Attribute_Qualifier.
  void EX_assign_qualifiers() override;
  // "line", "linear", "default"; with points, the title is the main title,
  // or the fitted formula when that is empty, and "data_1" the points.
  void EX_update_graph() override;
  KOF_String *EX_skin_file_name() override;
};

class EX_LeastSquares_Graph_View_Controller : public EX_2D_Points_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_LeastSquares_Graph_View_Controller)
  EX_LeastSquares_Graph_View_Controller *KOF_init() override;
  // The data as the polynomial graph's (points editable); the fit line's
  // ends, a point on it, or "Fit %d".
  KOF_String *EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index, uint32_t segment, uint32_t vertex,
                                                                       double x, double y) override;
  // The EX_LeastSquares_Attribute_Qualifier.
  void EX_assign_qualifiers() override;
  // "scatter", "linear", "default"; with points, the title is the main
  // title, or the fit's formula when that is empty (and the coefficients
  // are numbers), "data_1" the points and "data_2" the fit line.
  void EX_update_graph() override;
  KOF_String *EX_skin_file_name() override;
};

// "y = %g x⁵ %c %g x⁴ ... %c %g" of the coefficients a5 .. a0, each rounded
// to three decimals; a sign is '-' for a coefficient below zero.
std::string EX_polynomial_title(const double a[6]);
// The y on segment s (points s - 1 and s) at x: interpolated, or the first
// point's y when both share x; false past the points or for s = 0.
bool EX_segment_y_at(const EX_2D_Point *points, uint32_t count, uint32_t s, double x, double *y);
// "y = %g x + %g; R = %g" (or "- %g" for b < 0), rounded to two decimals;
// empty when a coefficient is not a number.
std::string EX_least_squares_title(double m, double b, double r);
