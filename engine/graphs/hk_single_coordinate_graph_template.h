// The single-coordinate graph's template: the handle through which the
// rest of the system sets the graph's axis titles and colours, axis
// ranges and data ranges, and autoscales the graph from the graphics on
// its data foreground layer. Every single-coordinate graph holds one; it
// is not archived (the graph binds it again after decoding).
#pragma once

#include "engine/graphs/hk_graph_template.h"

class KOT_Color_Value;
class HK_Single_Coordinate_Graph;

class HK_Single_Coordinate_Graph_Template : public HK_Graph_Template {
  ZQ_DECLARE_CLASS(HK_Single_Coordinate_Graph_Template)

  HK_Single_Coordinate_Graph_Template *KOF_init() override;
  void HK_set_graph(KOT_Graphic_Master *graph) { HK_bind_template_to_graph(graph); }
  HK_Single_Coordinate_Graph *get_HK_single_coordinate_graph() const;

  // The graph's axes and data coordinate; the graphic asked about does not
  // change the answer for this kind.
  KOT_Graphic_Master *HK_x_axis_for(ZQ_Root *graphic);
  KOT_Graphic_Master *HK_y_axis_for(ZQ_Root *graphic);
  HK_Coordinate_Mapping *HK_data_coordinate_for(ZQ_Root *graphic);
  HK_Coordinate_Mapping *HK_data_coordinate_for_index(ZQ_Root *graphic, uint32_t index);
  KOT_Graphic_Master *HK_x_axis_at(uint32_t index) override;
  KOT_Graphic_Master *HK_y_axis_at(uint32_t index) override;
  HK_Coordinate_Mapping *HK_subcoordinate_at(uint32_t index) override;
  HK_Coordinate_Mapping *HK_subcoordinate_for_at(ZQ_Root *graphic, uint32_t index) override;

  // A text shows the axis title with it; nil hides the title and keeps its
  // text.
  void set_HK_x_axis_title(KOF_Widestring *title);
  void set_HK_y_axis_title(KOF_Widestring *title);
  // The colour is copied into the title's text colour; the title's
  // highlight is cleared.
  void set_HK_x_axis_title_color(KOT_Color_Value *color);
  void set_HK_y_axis_title_color(KOT_Color_Value *color);

  // The X axis and grid take the rectangle's x values and the x increment,
  // the Y axis and grid its y values and the y increment; then the graph is
  // laid out again.
  void HK_set_axis_rect_increments(KOT_Rectangle rect, KOT_Point increments);
  // The perspective planes' name of the same setting.
  void HK_set_ranges_increments(KOT_Rectangle rect, KOT_Point increments) { HK_set_axis_rect_increments(rect, increments); }
  // Each axis whose autoscaler is on autoscales to its pair of values; YES
  // (and the graph laid out again) when either changed.
  // The same under the page-view makers' spelling.
  uint8_t HK_autoscale_to_x_minimum_x_maximum_y_minimum_y_maximum(double x_minimum, double x_maximum,
                                                                 double y_minimum, double y_maximum) {
    return HK_autoscale_x_minimum_x_maximum_y_minimum_y_maximum(x_minimum, x_maximum, y_minimum, y_maximum);
  }
  uint8_t HK_autoscale_x_minimum_x_maximum_y_minimum_y_maximum(double x_minimum, double x_maximum, double y_minimum,
                                                              double y_maximum);
  // The autoscalers take the data extent of the graphics the data
  // foreground layer draws (its draw part's list: inactive or hidden ones
  // do not count; from the unit rectangle on polar graphs); NO when it has
  // none.
  uint8_t HK_set_data_range_from_data();
  void HK_set_autoscaler_data_ranges() override { HK_set_data_range_from_data(); }
  // The data ranges, then each axis whose autoscaler is on autoscales; YES
  // (and the graph refitted by the fitting mode) when either changed.
  uint8_t HK_autoscale() override;

 private:
  void set_axis_title(KOT_Graphic_Master *axis, KOF_Widestring *title);
  void set_axis_title_color(KOT_Graphic_Master *axis, KOT_Color_Value *color);
  void lay_out_graph();
};

extern "C" void HK_single_coordinate_graph_template_class_setup(int32_t phase);
