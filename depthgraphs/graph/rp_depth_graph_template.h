// The perspective graph's template and magnifier. The template turns the
// three-dimensional requests into operations on the plane graphs that show
// the axes: axis titles by axis number (2 x, 3 y, 4 z), limits and tick
// increments applied to the source and to every plane, and autoscaling to
// the bounds of the 3-D data. The magnifier keeps the base's zoom state
// but refuses to zoom: a perspective graph is not magnified.
#pragma once

#include "arrays/core/kog_types.h"
#include "engine/graphs/hk_single_coordinate_graph_magnifier.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"

class KOT_Color_Value;
class KOF_Widestring;

// Axis numbers of the template's axis-title operations.
enum RP_Axis_Number : int32_t { RP_AXIS_X = 2, RP_AXIS_Y = 3, RP_AXIS_Z = 4 };

// What the source parts of the 3-D data graphics answer: the bounds of
// their points (the perspective graph's autoscaling unites them). The 3-D
// data kinds give the answer; here it is reported as needing an overload
// and is the empty box at the origin.
class RP_Point_Bounds_Source {
 public:
  virtual KOG_Box3D get_RP_point_bounds();

 protected:
  virtual ~RP_Point_Bounds_Source() = default;
};

class RP_Perspective_Graph_Template : public HK_Single_Coordinate_Graph_Template {
  ZQ_DECLARE_CLASS(RP_Perspective_Graph_Template)

  RP_Perspective_Graph_Template *KOF_init() override;
  // Records the graph; the other bindings stay as they are.
  void HK_attach_to_graph(KOT_Graphic_Master *graph) { HK_set_graph(graph); }
  // Numbers other than 2, 3 and 4, or a missing plane, change nothing.
  void RP_set_axis_title_text(int32_t axis, KOF_Widestring *text);
  void RP_set_axis_title_color_color(int32_t axis, KOT_Color_Value *color);
  // The source's limits, each plane's ranges and increments, then a pull.
  // Increments x, y, z as one triple.
  void RP_apply_limits_increments(KOG_Box3D limits, KOG_Point3D increments);
  // z, y, x autoscaled on the axes that show them; 1 when any changed
  // (the limits then applied).
  uint8_t RP_autoscale_to_box(KOG_Box3D box);
  // The page-view makers' names for the same operations.
  uint8_t RP_autoscale_to_bounds(KOG_Box3D bounds) { return RP_autoscale_to_box(bounds); }
  void RP_set_axis_title_at_text(int32_t axis, KOF_Widestring *text) { RP_set_axis_title_text(axis, text); }
  uint8_t HK_autoscale_x_from_to_y_from_to(double x0, double x1, double y0, double y1);
  // The united point bounds of the data foreground layer's graphics; 0
  // when none knows its bounds.
  uint8_t RP_auto_scale();
  void HK_fit_axes_to_data() {}
  // The graph frame fitted again by the fitting mode.
  void HK_refresh_graph_frame() { HK_apply_fitting_mode(); }
  // Whether a changed axis title lays its axis out again.
  uint8_t get_HK_title_updates_layout() const { return relayout_titles; }
  void set_HK_title_updates_layout(uint8_t value) { relayout_titles = value; }
  uint8_t HK_autoscale() override { return RP_auto_scale(); }

 private:
  KOT_Graphic_Master *axis_for_number(int32_t axis);
};

class RP_Perspective_Graph_Magnifier : public HK_Single_Coordinate_Graph_Magnifier {
  ZQ_DECLARE_CLASS(RP_Perspective_Graph_Magnifier)

  RP_Perspective_Graph_Magnifier *KOF_init() override;
  RP_Perspective_Graph_Magnifier *HK_init_with_graph(ZQ_Root *graph);
  // A factor not above 0 is refused with a note; any other is stored (no
  // zoom follows).
  void HK_magnify_by_factor(double factor, uint32_t unused);
  // These zooms change nothing and report.
  void HK_magnify_to_first();
  void HK_reset_magnification() override;
  void HK_magnify_back();
  void HK_magnify_to_selection() override;
  void HK_magnify_to_data();
  void HK_set_magnification_remember(double magnification, uint8_t remember) override;
  void HK_magnify_to_rect_remember(KOT_Rectangle rectangle, uint8_t reset) override;
  void HK_magnify_to_content() override { HK_magnify_to_data(); }
  // One key, "reserved".
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void RP_perspective_graph_template_class_setup(int32_t phase);
