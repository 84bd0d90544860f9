// The perspective graph's assembler: builds a whole new perspective graph
// (master, template, magnifier, data coordinate, four layers, two grids
// and two axes) with its three minimum plane graphs, and any of the six
// plane graphs on demand. A plane graph is an ordinary linear
// single-coordinate graph with a faint wall (black at alpha 0.05, non-zero
// rule), locked, with its own perspective data coordinate under the
// parent's mapping; only the three minimum planes carry labels and titles.
#pragma once

#include "engine/graphs/hk_graph_template.h"

struct ZQ_Class;
class KOF_Object_Array;
class KOF_Widestring_List;
class KOT_Graphic_Master;

class RP_Perspective_Planes : public HK_Graph_Assembler {
  ZQ_DECLARE_CLASS(RP_Perspective_Planes)

  // Owned; indexed by plane kind.
  KOF_Widestring_List *plane_titles = nullptr;
  KOF_Widestring_List *axis_direction_titles = nullptr;
  KOF_Object_Array *plane_colors = nullptr;

  RP_Perspective_Planes *KOF_init() override;

  // The graph type is not used: every perspective graph is linear.
  KOT_Graphic_Master *HK_make_graph_of_type_parent(uint32_t type, KOT_Graphic_Master *parent);
  // A new master with its three minimum planes (the caller owns it).
  KOT_Graphic_Master *RP_make_perspective_graph(KOT_Graphic_Master *parent);
  // The master alone from the classes given; nil when a class is missing
  // or not of its role's kind (reported).
  KOT_Graphic_Master *RP_make_graph_mapping_class_x_axis_class_x_formatter_class_x_autoscaler_class_y_axis_class_y_formatter_class_y_autoscaler_class_x_grid_class_y_grid_class_variant(
      KOT_Graphic_Master *parent, ZQ_Class *mapping_class, ZQ_Class *x_axis_class, ZQ_Class *x_formatter_class,
      ZQ_Class *x_autoscaler_class, ZQ_Class *y_axis_class, ZQ_Class *y_formatter_class, ZQ_Class *y_autoscaler_class,
      ZQ_Class *x_grid_class, ZQ_Class *y_grid_class, uint32_t variant);
  // A new plane graph of the kind with the standard classes; not stored in
  // the graph. A kind above 5 is refused with a report and nil.
  KOT_Graphic_Master *RP_make_plane_graph_graph_kind(KOT_Graphic_Master *parent, KOT_Graphic_Master *graph,
                                                     uint32_t kind);
  KOT_Graphic_Master *RP_make_plane_graph_graph_kind_mapping_class_x_axis_class_x_formatter_class_x_autoscaler_class_y_axis_class_y_formatter_class_y_autoscaler_class_x_grid_class_y_grid_class_variant(
      KOT_Graphic_Master *parent, KOT_Graphic_Master *graph, uint32_t kind, ZQ_Class *mapping_class,
      ZQ_Class *x_axis_class, ZQ_Class *x_formatter_class, ZQ_Class *x_autoscaler_class, ZQ_Class *y_axis_class,
      ZQ_Class *y_formatter_class, ZQ_Class *y_autoscaler_class, ZQ_Class *x_grid_class, ZQ_Class *y_grid_class,
      uint32_t variant);

  KOF_Widestring_List *get_RP_plane_titles() const { return plane_titles; }
  void set_RP_plane_titles(KOF_Widestring_List *titles) { plane_titles = titles; }
  KOF_Widestring_List *get_RP_axis_direction_titles() const { return axis_direction_titles; }
  void set_RP_axis_direction_titles(KOF_Widestring_List *titles) { axis_direction_titles = titles; }
  KOF_Object_Array *get_RP_plane_colors() const { return plane_colors; }
  void set_RP_plane_colors(KOF_Object_Array *colors) { plane_colors = colors; }

 protected:
  ~RP_Perspective_Planes() override;

 private:
  // The common assembly; `plane_kind` < 6 makes a plane graph.
  KOT_Graphic_Master *assemble(KOT_Graphic_Master *parent, ZQ_Class *const classes[9], uint32_t variant,
                               uint32_t plane_kind);
};

extern "C" void RP_perspective_planes_class_setup(int32_t phase);
