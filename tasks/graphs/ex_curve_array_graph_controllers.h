// The graphs of array data sets (lists of curves): the 2-D points array
// graph, the histograms graph and the error bars graph, whose elements are
// a data curve with a lower and an upper error curve. All show every valid
// element, or while the view is dragged one element at a time, chosen by
// the horizontal drag. The error bars graph edits error amounts and points
// in place. They hear hits through the line-graph event qualifier of
// the page-view server core.
//
// In C++ the histograms and error bars graphs reuse the 2-D points array
// graph's query; their class records name EX_Graph_View_Controller as
// superclass, as the three are siblings by class.
#pragma once

#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_protocols.h"

#include <string>

class EX_Array_Data;
class EX_2D_Graph_Preferences;

class EX_2D_Points_Array_Graph_View_Controller : public EX_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_2D_Points_Array_Graph_View_Controller)
  // Chart type "line", subtype "linear", coordinate type 1, templates
  // "EX_2D_Points_line_templates".
  EX_2D_Points_Array_Graph_View_Controller *KOF_init() override;
  // A curve's point (editable) or segment, a trend, or "Invalid Hit #%d".
  KOF_String *EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index, uint32_t segment, uint32_t vertex,
                                                                       double x, double y) override;
  // The EX_2D_Points_Array_Attribute_Qualifier and the line-graph event
  // and alert qualifiers.
  void EX_assign_qualifiers() override;
  // Unhit and hover bind the information panel to this view first; then,
  // unless a click report is shown, the hit is reported at once.
  void QC_perform_data_graphic_unhit() override;
  void QC_perform_data_graphic_hover() override;
  // Own chart type and subtype, the preferences' format and axis titles,
  // the primary colour as line, area or fill colour when used, the
  // limits, the array (or, dragged, the element the drag value chooses,
  // "Data Number %d"), "title".
  void EX_update_graph() override;
  void EX_append_graph_limits_to_constructor() override;
  // A horizontal drag: the drag value moves by ten times dx.
  void EX_increment_yaw_angle(double dx) override;
  // "<skin root>_<chart type>_<chart subtype>" of the preferences.
  KOF_String *EX_skin_file_name() override;
  // The edited member sorted by x, when the preferences sort x values.
  void EX_sort() override;
  // "x = %s, y = %s" ("Θ = %s, r = %s" for polar types, the date for
  // type 4) of the compact number forms.
  virtual KOF_String *EX_data_description_string_for_2d_point(EX_2D_Point point);

 protected:
  EX_Array_Data *array_data();
  EX_2D_Graph_Preferences *two_d_preferences();
};

class EX_Histograms_Graph_View_Controller : public EX_2D_Points_Array_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Histograms_Graph_View_Controller)
  EX_Histograms_Graph_View_Controller *KOF_init() override;
  // The EX_Histograms_Attribute_Qualifier.
  void EX_assign_qualifiers() override;
  // The histograms graph reports no hits (the mouse still reaches its
  // graphic).
  void QC_perform_data_graphic_hit() override;
  void QC_perform_data_graphic_unhit() override;
  void QC_perform_data_graphic_hover() override;
  void QC_perform_data_graphic_unhover() override;
  // The histograms graph does not sort.
  void EX_sort() override;
};

class EX_Error_Bars_Graph_View_Controller : public EX_2D_Points_Array_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Error_Bars_Graph_View_Controller)
  // Templates "EX_Error_Bars_templates".
  EX_Error_Bars_Graph_View_Controller *KOF_init() override;
  // The minimum, data or maximum point (editable), a segment's y, the
  // trends, or "Invalid Hit #%d".
  KOF_String *EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index, uint32_t segment, uint32_t vertex,
                                                                       double x, double y) override;
  // The EX_Error_Bars_Attribute_Qualifier.
  void EX_assign_qualifiers() override;
  // Unhit without binding the information panel first; hover as the
  // points array graph's.
  void QC_perform_data_graphic_unhit() override;
  // The amount below, the point or the amount above of the edited row.
  KOF_String *EX_modify_panel_data_string() override;
  KOF_String *EX_data_description_string_for_2d_point(EX_2D_Point point) override;
  // Member 0 and 2 take one number, the amount below or above the data;
  // member 1 two, the point, moving the bounds with it; an empty text
  // removes the row from all three; a text that does not parse changes
  // nothing.
  void QC_enter_data_selector_string(KOF_String *text) override;
  // The three members made; the row goes into all three (or into the
  // edited member past the third) and takes the text.
  void QC_insert_data_selector_string(KOF_String *text) override;
  // The table primes and sorts its references, when the preferences sort
  // x values.
  void EX_sort() override;
  // The modify panel's text of the edited row: the amount below, the
  // point, the amount above, or the member's own text.
  virtual std::string EX_modify_data_string();
};
