// Grids of values drawn as coloured cells on a plane ("point map"): one z
// slice of the density task's grid, and the Z values task's grid. A
// horizontal drag moves the density graph through its slices and the Z
// values graph's colour split. A hit on the map (index 1) is reported as
// the cell under it: the density graph after 0.5 s in the information
// panel, the Z values graph at once with the cell's value to edit.
#pragma once

#include "tasks/graphs/ex_point_graph_controllers.h"

class EX_3D_Graph_Preferences;

class EX_Density_Point_Fill_Graph_View_Controller : public EX_2D_Points_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Density_Point_Fill_Graph_View_Controller)
  // Coordinate type 1, templates "EX_Density_templates", chart type
  // "point map", subtype "linear".
  EX_Density_Point_Fill_Graph_View_Controller *KOF_init() override;
  // Own chart keys, the six grid keys, colour maps, clip 0 to 1, the
  // limits, "data_values" of the chosen slice ("Z Slice: %d" while
  // dragged), "title", axis titles.
  void EX_update_graph() override;
  void EX_append_graph_limits_to_constructor() override;
  // The slice ratio moves by half of dx.
  void EX_increment_yaw_angle(double dx) override;
  // "<skin root>_<own subtype>".
  KOF_String *EX_skin_file_name() override;
  // The slice floor(|ratio x nz| + 0.5) mod nz; 999999 without slices.
  virtual uint32_t EX_slice_index();
  // "Cell #%d\n<description>" of the cell of the slice under the hit
  // (counted from 0); nil outside the grid, past the data or on a
  // negative density.
  virtual KOF_String *EX_cell_message_for_hit_x_value_y_value(double x, double y);
  // The plain event and alert qualifiers.
  void EX_assign_qualifiers() override;
  // The cell message of the alert qualifier's hit (index 1 only).
  void EX_show_hit_alert(ZQ_Root *timer) override;
  // Unhit (index 1): the hit copied and reported after 0.5 s unless a
  // report is pending; the edit state stays. Hover: reported at once,
  // whatever was clicked. Unhover: the information panel goes.
  void QC_perform_data_graphic_unhit() override;
  void QC_perform_data_graphic_hover() override;
  void QC_perform_data_graphic_unhover() override;
};

class EX_Z_Values_Point_Fill_Graph_View_Controller : public EX_2D_Points_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Z_Values_Point_Fill_Graph_View_Controller)
  // Templates "EX_Z_Values_2D_templates", chart type "point map",
  // subtype "linear".
  EX_Z_Values_Point_Fill_Graph_View_Controller *KOF_init() override;
  // Own chart keys, the six grid keys, colour maps, the limits, "title"
  // ("Color Split Z-Value: %f" while dragged), "data_values", axis titles.
  void EX_update_graph() override;
  void EX_append_graph_limits_to_constructor() override;
  // The drag value moves by 100 dx; the colour map's two lengths split
  // its total at floor(|drag value| + 0.5) mod total (a total of 0 is
  // left alone).
  void EX_increment_yaw_angle(double dx) override;
  KOF_String *EX_skin_file_name() override;
  // "Cell #%d\n<description>" of the cell under the hit (counted from 1),
  // with the cell offered for editing; nil outside the grid or past the
  // data.
  virtual KOF_String *EX_cell_message_for_hit_x_value_y_value(double x, double y);
  // The plain event and alert qualifiers.
  void EX_assign_qualifiers() override;
  // The cell message of the alert qualifier's hit (index 1 only).
  void EX_show_hit_alert(ZQ_Root *timer) override;
  // Unhit (index 1), unless a click report is shown: reported at once.
  void QC_perform_data_graphic_unhit() override;
};

// The grid index of a value: floor((n - 1) (v - minimum) / (maximum -
// minimum) + 0.5); false when it falls outside 0 .. n - 1 or is not a
// number.
bool EX_cell_grid_index(double v, double minimum, double maximum, uint32_t n, uint32_t *index);
