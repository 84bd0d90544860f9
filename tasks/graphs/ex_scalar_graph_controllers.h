// The bar task's graphs over its array of scalar series: the scalars array
// graph (the base), grouped bars or columns, and a pie of one series at a
// time. A horizontal drag steps through the series. The bar and pie graphs
// hear the hit bar or wedge through their chart code event qualifiers and
// report clicks at once.
#pragma once

#include "tasks/data/ex_protocols.h"

class EX_Array_Data;
class EX_2D_Graph_Preferences;

class EX_Scalars_Array_Graph_View_Controller : public EX_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Scalars_Array_Graph_View_Controller)
  // Coordinate type 1, templates "EX_Scalars_templates".
  EX_Scalars_Array_Graph_View_Controller *KOF_init() override;
  // The preferences' chart keys and axis titles, the limits; while the
  // data set animates without fetching, or the view is dragged, the
  // element the animation value chooses ("Data Number %d"), else the whole
  // array under the main title.
  void EX_update_graph() override;
  void EX_append_graph_limits_to_constructor() override;
  // A horizontal drag: the drag value moves by ten times dx.
  void EX_increment_yaw_angle(double dx) override;
  // "<skin root>_<chart type>_<chart subtype>" of the preferences.
  KOF_String *EX_skin_file_name() override;

 protected:
  EX_Array_Data *array_data();
  EX_2D_Graph_Preferences *two_d_preferences();
  // The valid element floor(|value| + 0.5) mod n chooses; nil for none.
  EX_Data *element_chosen_by(double value);
};

class EX_Pie_Graph_View_Controller : public EX_Scalars_Array_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Pie_Graph_View_Controller)
  // Chart type "pie", subtype "linear".
  EX_Pie_Graph_View_Controller *KOF_init() override;
  // "Pie #%d\nWedge #%d\nValue ..." of the shown series (editable); nothing
  // without one or past its values.
  KOF_String *EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index, uint32_t segment, uint32_t vertex,
                                                                       double x, double y) override;
  // Own chart type and subtype, the preferences' format, "fill_color"
  // when the primary colour is used, the element the drag value chooses,
  // "title" ("Data Number %d" while dragged).
  void EX_update_graph() override;
  // "<skin root>_<own chart type>_<own chart subtype>".
  KOF_String *EX_skin_file_name() override;
  // The pie chart event and alert qualifiers.
  void EX_assign_qualifiers() override;
  // A click is reported at once, unless a click report is shown.
  void QC_perform_data_graphic_unhit() override;
};

class EX_Bar_Graph_View_Controller : public EX_Scalars_Array_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Bar_Graph_View_Controller)
  EX_Bar_Graph_View_Controller *KOF_init() override;
  // Hits count the bars of all groups in order, n series to a group:
  // "Group #%d\nBar #%d\nValue = ..." (editable), "Group #%d\nNo Value", or
  // "Hit number:%d".
  KOF_String *EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index, uint32_t segment, uint32_t vertex,
                                                                       double x, double y) override;
  // The EX_Bar_Attribute_Qualifier and the bar chart event and alert
  // qualifiers.
  void EX_assign_qualifiers() override;
  // A click is reported at once, unless a click report is shown.
  void QC_perform_data_graphic_unhit() override;
  // Own chart type ("bar" or "column"), the preferences' subtype, format,
  // axis titles, "bar_half_width", "does_stack_bars", "fill_color" when
  // used, the limits, the interleaved bars (of the dragged series while
  // dragged), "title".
  void EX_update_graph() override;
  // One "data_<j>" key per group of bars holding value j of every series
  // (of series c only, unless c is 999999), then the labels.
  virtual void EX_append_interleaved_bars_for_child_index(uint32_t c);
  // "<skin root>_<own chart type>_<preferences' subtype>".
  KOF_String *EX_skin_file_name() override;
};
