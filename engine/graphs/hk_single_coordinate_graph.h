// The single-coordinate graph: one X axis, one Y axis, one X grid and one
// Y grid over one data coordinate mapping (linear, logarithmic, date or
// polar). The master holds the two grids and the two axes (children of
// the background layer, owned by the graph, which draws and hit-tests them
// itself); the source and container are the graph bases' own, the
// container also rescaling the axes to the frame when asked. The parameter
// record carries the eight members for callers that hand them around.
#pragma once

#include "engine/graphs/hk_graph.h"

class HK_Coordinate_Mapping;
class KOF_Object_Array;
class KOF_Widestring;
class KOT_Color_Value;

class HK_Single_Coordinate_Graph : public HK_Graph {
  ZQ_DECLARE_CLASS(HK_Single_Coordinate_Graph)

  // Owned; the setters store without retaining (the caller hands its
  // reference over) and release the one before.
  KOT_Graphic_Master *x_grid = nullptr;
  KOT_Graphic_Master *y_grid = nullptr;
  KOT_Graphic_Master *x_axis = nullptr;
  KOT_Graphic_Master *y_axis = nullptr;

  HK_Single_Coordinate_Graph *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static HK_Class_Information *HK_class_information();

  KOT_Graphic_Master *get_HK_x_grid() const { return x_grid; }
  void set_HK_x_grid(KOT_Graphic_Master *grid);
  KOT_Graphic_Master *get_HK_y_grid() const { return y_grid; }
  void set_HK_y_grid(KOT_Graphic_Master *grid);
  KOT_Graphic_Master *get_HK_x_axis() const { return x_axis; }
  void set_HK_x_axis(KOT_Graphic_Master *axis);
  KOT_Graphic_Master *get_HK_y_axis() const { return y_axis; }
  void set_HK_y_axis(KOT_Graphic_Master *axis);
  // One coordinate system: every subcoordinate answers the graph's axes and
  // its data mapping.
  KOT_Graphic_Master *HK_x_axis_for_subcoordinate(uint32_t) const { return x_axis; }
  KOT_Graphic_Master *HK_y_axis_for_subcoordinate(uint32_t) const { return y_axis; }
  HK_Coordinate_Mapping *HK_data_mapping_for_subcoordinate(uint32_t index) const;
  HK_Coordinate_Mapping *HK_mapping_for_subcoordinate(uint32_t index) const {
    return HK_data_mapping_for_subcoordinate(index);
  }

  // The graph's own answer, else the X axis's, else the Y axis's.
  ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier) override;
  // The base's handling, then the X axis and the Y axis.
  void KOT_resolve_arranger_references(KOF_Object_Array *graphics) override;
  void HK_will_update_data() override;
  void HK_did_update_data(uint32_t change) override;

  // ---- As the page's grid (the page layer's "HKF_grid") ----
  // Whether the graph's draw part draws.
  virtual uint8_t get_HK_grid_draws();
  // The title label (made when absent) shows the text.
  virtual void HK_set_grid_title(KOF_Widestring *title);
  // The graph box, then the layout.
  virtual void HK_set_grid_frame(KOT_Rectangle frame);
  // Both axes autoscaled over the frame's extents.
  virtual void HK_autoscale_grid_to_frame(KOT_Rectangle frame);
  // The x and y axes' tick increments (axis units).
  virtual KOT_Point get_HK_grid_tick_increments();
  // Frame stroke, axes (lines, ticks, tick labels, titles), grid lines and
  // the title take the colour.
  virtual void HK_apply_grid_color(KOT_Color_Value *color);

  // x_grid, y_grid, x_axis, y_axis after the graph's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The members are read under the background layer; the axis autoscalers
  // are tied to this graph and the grid of their direction; axes and grids
  // of older documents become locked and not geometry-editable; the
  // template is bound again.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Single_Coordinate_Graph() override;
};

// The eight members as a plain record (nothing owned, nothing archived).
class HK_Single_Coordinate_Graph_Parameters : public HK_Graph_Parameters {
  ZQ_DECLARE_CLASS(HK_Single_Coordinate_Graph_Parameters)

  KOT_Graphic_Master *x_grid = nullptr;
  KOT_Graphic_Master *y_grid = nullptr;
  KOT_Graphic_Master *x_axis = nullptr;
  KOT_Graphic_Master *y_axis = nullptr;

  KOT_Graphic_Master *get_HK_x_grid() const { return x_grid; }
  void set_HK_x_grid(KOT_Graphic_Master *value) { x_grid = value; }
  KOT_Graphic_Master *get_HK_y_grid() const { return y_grid; }
  void set_HK_y_grid(KOT_Graphic_Master *value) { y_grid = value; }
  KOT_Graphic_Master *get_HK_x_axis() const { return x_axis; }
  void set_HK_x_axis(KOT_Graphic_Master *value) { x_axis = value; }
  KOT_Graphic_Master *get_HK_y_axis() const { return y_axis; }
  void set_HK_y_axis(KOT_Graphic_Master *value) { y_axis = value; }
};

class HK_Single_Coordinate_Graph_Source : public HK_Graph_Source {
  ZQ_DECLARE_CLASS(HK_Single_Coordinate_Graph_Source)
};

class HK_Single_Coordinate_Graph_Container : public HK_Graph_Container {
  ZQ_DECLARE_CLASS(HK_Single_Coordinate_Graph_Container)

  // Off: the axes keep their ranges when the frame changes.
  uint8_t scales_axes_to_frame = 0;

  HK_Single_Coordinate_Graph_Container *KOT_init_with_master(ZQ_Root *master) override;
  // A changed frame goes to the source; with scales_axes_to_frame on, the
  // axes are autoscaled to the frame's extents; then the data pull. The
  // foreground and background layers follow by their flags whether or not
  // the frame changed. 1 when anything changed.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

  uint8_t get_HK_scales_axes_to_frame() const { return scales_axes_to_frame; }
  void set_HK_scales_axes_to_frame(uint8_t value) { scales_axes_to_frame = value; }

  // scales_axes_to_frame after the graph container's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

// The single-coordinate graph of a graphic or of one of its parts; nil
// otherwise.
HK_Single_Coordinate_Graph *HK_single_coordinate_graph_of(ZQ_Root *object);

extern "C" void HK_single_coordinate_graph_class_setup(int32_t phase);
