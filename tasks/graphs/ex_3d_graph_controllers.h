// The three-dimensional graphs the user turns by dragging: the 3-D points
// task's points, the density task's volume grid and the Z values task's
// surface or grid. The observer's yaw and pitch live in the graph
// preferences; while the graph view is dragged the title shows them in
// degrees. The 3-D points and the Z values surface hear hits through the
// perspective event qualifiers of the chart code and report clicks after
// 0.5 s; the density volume reports nothing.
#pragma once

#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_protocols.h"

#include <string>

class EX_3D_Graph_Preferences;

class EX_3D_Points_Graph_View_Controller : public EX_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_3D_Points_Graph_View_Controller)
  // Templates "EX_3D_Points_dot_templates".
  EX_3D_Points_Graph_View_Controller *KOF_init() override;
  // The EX_3D_Points_Attribute_Qualifier and the perspective scatter
  // event and alert qualifiers.
  void EX_assign_qualifiers() override;
  // Unhit: nothing while the view is dragged or a report is pending;
  // otherwise the click is reported after 0.5 s. Hover binds the
  // information panel first and reports at once unless a click report is
  // shown.
  void QC_perform_data_graphic_unhit() override;
  void QC_perform_data_graphic_hover() override;
  // The message of the alert qualifier's point, segment or set.
  void EX_show_hit_alert(ZQ_Root *timer) override;
  // The preferences' chart keys, "observer_angles", the axis titles, the
  // colour maps, the 3-D limits, "title", "data_values" (none without
  // points), the template keys when they changed; parse and redisplay.
  void EX_update_graph() override;
  void EX_append_graph_limits_to_constructor() override;
  // The preferences' yaw or pitch turns by the angle (radians).
  void EX_increment_yaw_angle(double delta) override;
  void EX_increment_pitch_angle(double delta) override;
  // The templates name.
  KOF_String *EX_skin_file_name() override;
  // The report of a hit with its three-dimensional point: "Point #%d" with
  // x, y, z (editable), "Segment #%d" with them, "Out Of Bound Segment 0",
  // or "Set %d"; nil past the data.
  virtual KOF_String *EX_hit_message_for_index_segment_vertex_point3d(uint32_t index, uint32_t segment, uint32_t vertex,
                                                                      EX_3D_Point point);

 protected:
  EX_3D_Graph_Preferences *three_d_preferences();
  // "observer_angles" as "%f %f %f" of yaw, pitch and 0.
  void append_observer_angles();
  // The observer text while the graph view is dragged, else the main
  // title.
  KOF_String *shown_title();
  void append_axis_titles();
};

class EX_Density_Perspective_Graph_View_Controller : public EX_3D_Points_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Density_Perspective_Graph_View_Controller)
  // Coordinate type 1, templates "EX_Density_templates".
  EX_Density_Perspective_Graph_View_Controller *KOF_init() override;
  // The chart keys, the nine grid keys, colour maps, "observer_angles",
  // limits, "title", "data_values" (every cell), the axis titles.
  void EX_update_graph() override;
  KOF_String *EX_skin_file_name() override;
  // A plain event qualifier, no attribute qualifier; the four handlers
  // do nothing, so the volume reports no hits.
  void EX_assign_qualifiers() override;
  void QC_perform_data_graphic_hit() override;
  void QC_perform_data_graphic_unhit() override;
  void QC_perform_data_graphic_hover() override;
  void QC_perform_data_graphic_unhover() override;
};

class EX_Z_Values_Perspective_Graph_View_Controller : public EX_3D_Points_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Z_Values_Perspective_Graph_View_Controller)
  // Templates "EX_Z_Values_3D_surface_templates", chart type "perspective
  // surface", subtype "linear".
  EX_Z_Values_Perspective_Graph_View_Controller *KOF_init() override;
  // As the density graph with its own chart type and subtype, six grid
  // keys and the grid of z values.
  void EX_update_graph() override;
  // A surface hit (the segment argument is the cell index): the cell
  // under the point of the 0..10 box, "x = ...\ny = ...\nz = ..." with the
  // cell offered for editing, or "Set %d"; nil outside the grid or past
  // the data.
  KOF_String *EX_hit_message_for_index_segment_vertex_point3d(uint32_t index, uint32_t cell, uint32_t vertex,
                                                              EX_3D_Point point) override;
  KOF_String *EX_skin_file_name() override;
  // The perspective surface event and alert qualifiers, no attribute
  // qualifier.
  void EX_assign_qualifiers() override;
  // Hover reports at once unless a click report is shown (no binding).
  void QC_perform_data_graphic_hover() override;
  // The message of the alert qualifier's cell.
  void EX_show_hit_alert(ZQ_Root *timer) override;
};

// "Observer Yaw: %d Pitch: %d" of the angles in degrees, rounded half up.
std::string EX_observer_title(double yaw, double pitch);
