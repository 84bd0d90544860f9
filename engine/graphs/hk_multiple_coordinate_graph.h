// The multiple-coordinate graph: one X grid, one Y grid and any number of
// X axes and Y axes, each axis with its own range (strip charts and
// spectra use it). The master holds the grids and the two axis lists
// (arrays that do not retain; the master releases each axis once when it
// goes); its source is the graph base's. Its draw, edit, template,
// magnifier and assembler classes are named by its record and live in
// their own files.
#pragma once

#include "engine/graphs/hk_graph.h"

class KOF_Object_Array;

class HK_Multiple_Coordinate_Graph : public HK_Graph {
  ZQ_DECLARE_CLASS(HK_Multiple_Coordinate_Graph)

  KOT_Graphic_Master *x_grid = nullptr;  // owned
  KOT_Graphic_Master *y_grid = nullptr;  // owned
  // Owned arrays in mode 0 (capacity 16): the master owns one reference
  // to each axis in them.
  KOF_Object_Array *x_axes = nullptr;
  KOF_Object_Array *y_axes = nullptr;

  HK_Multiple_Coordinate_Graph *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static HK_Class_Information *HK_class_information();

  KOT_Graphic_Master *get_HK_x_grid() const { return x_grid; }
  // The setters take the caller's reference over and release the one
  // before.
  void set_HK_x_grid(KOT_Graphic_Master *grid);
  KOT_Graphic_Master *get_HK_y_grid() const { return y_grid; }
  void set_HK_y_grid(KOT_Graphic_Master *grid);
  KOF_Object_Array *get_HK_x_axes() const { return x_axes; }
  // The array (and the axes in it) become the master's; the array before
  // is released with its axes.
  void set_HK_x_axes(KOF_Object_Array *axes);
  KOF_Object_Array *get_HK_y_axes() const { return y_axes; }
  void set_HK_y_axes(KOF_Object_Array *axes);

  // The graph's own answer, else the first of the X axes, then of the Y
  // axes, in order.
  ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier) override;
  // The base's handling, then every X axis and every Y axis, in order.
  void KOT_resolve_arranger_references(KOF_Object_Array *graphics) override;
  void HK_will_update_data() override;
  void HK_did_update_data(uint32_t change) override;

  // x_grid, y_grid, x_axes, y_axes after the graph's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The members are read under the background layer; every axis's
  // autoscaler is tied to this graph and the grid of its direction; the
  // axes (with their titles) and grids of older documents, or of a graph
  // without X axes, become locked and not geometry-editable.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Multiple_Coordinate_Graph() override;
};

class HK_Multiple_Coordinate_Graph_Source : public HK_Graph_Source {
  ZQ_DECLARE_CLASS(HK_Multiple_Coordinate_Graph_Source)
};

extern "C" void HK_multiple_coordinate_graph_class_setup(int32_t phase);
