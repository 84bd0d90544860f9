// The single-coordinate graph's assembler: builds a whole graph in one
// call (master, template, magnifier, data coordinate, four layers, two
// grids and two axes with their formatters and autoscalers) from the
// classes of one of eight graph kinds, looked up by name. A kind whose
// classes are not all loaded builds nothing: the assembler reports the
// missing class and answers nil.
#pragma once

#include "engine/graphs/hk_graph_template.h"

struct ZQ_Class;
class KOT_Graphic_Master;

// The graph kinds (also the edit part's editor variant and tool variant).
enum HK_Single_Graph_Kind : uint32_t {
  HK_GRAPH_KIND_LINEAR = 0,
  HK_GRAPH_KIND_X_LOG = 1,
  HK_GRAPH_KIND_Y_LOG = 2,
  HK_GRAPH_KIND_LOG_LOG = 3,
  HK_GRAPH_KIND_DATE = 4,
  HK_GRAPH_KIND_POLAR = 5,
  HK_GRAPH_KIND_R_LOG = 6,
  HK_GRAPH_KIND_X_DATE_Y_LOG = 7,
};
inline constexpr uint32_t HK_GRAPH_KIND_COUNT = 8;
// The resize handles a polar graph offers (its aspect ratio is kept).
inline constexpr uint32_t HK_POLAR_GRAPH_HANDLE_MASK = 480;

class HK_Single_Coordinate_Graph_Assembler : public HK_Graph_Assembler {
  ZQ_DECLARE_CLASS(HK_Single_Coordinate_Graph_Assembler)

  HK_Single_Coordinate_Graph_Assembler *KOF_init() override;

  // Kinds 1 to 7 by the table; any other value builds the linear graph.
  // The graph is new (the caller owns it), nil when a class is missing.
  KOT_Graphic_Master *HK_assemble_graph_of_kind_parent(uint32_t kind, KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_assemble_linear_graph(KOT_Graphic_Master *parent);
  // The plain linear graph under the parent layer (linear mapping, both
  // axes and grids, number tick labels, linear autoscalers), new.
  KOT_Graphic_Master *HK_make_linear_graph_in(KOT_Graphic_Master *parent) { return HK_assemble_linear_graph(parent); }
  KOT_Graphic_Master *HK_assemble_x_log_graph(KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_assemble_y_log_graph(KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_assemble_log_log_graph(KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_assemble_date_graph(KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_assemble_polar_graph(KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_assemble_r_log_graph(KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_assemble_x_date_y_log_graph(KOT_Graphic_Master *parent);
  // The page's grid: a linear graph without title in the overlay over the
  // frame, new (the caller registers it with the overlay).
  KOT_Graphic_Master *HK_assemble_grid_in_overlay_frame(KOT_Graphic_Master *overlay, KOT_Rectangle frame);
  // The core assembly from the classes given; nil (with a report, nothing
  // made) when a class is missing or not of its role's kind.
  KOT_Graphic_Master *HK_assemble_graph_with_parent_mapping_class_x_axis_class_x_formatter_class_x_autoscaler_class_y_axis_class_y_formatter_class_y_autoscaler_class_x_grid_class_y_grid_class_kind(
      KOT_Graphic_Master *parent, ZQ_Class *mapping_class, ZQ_Class *x_axis_class, ZQ_Class *x_formatter_class,
      ZQ_Class *x_autoscaler_class, ZQ_Class *y_axis_class, ZQ_Class *y_formatter_class,
      ZQ_Class *y_autoscaler_class, ZQ_Class *x_grid_class, ZQ_Class *y_grid_class, uint32_t kind);

 private:
  KOT_Graphic_Master *assemble_row(uint32_t kind, KOT_Graphic_Master *parent);
};

extern "C" void HK_single_coordinate_graph_assembler_class_setup(int32_t phase);
