// The multiple-coordinate graph's assembler: builds a whole graph in one
// call (master, magnifier, template, coordinate mappings, four layers, two
// grids, the X and Y axes with their formatters and autoscalers) from the
// classes of the linear or the date class set, looked up by name in the
// decodable-class list. A set whose classes are not all there builds
// nothing: the assembler reports the missing class and answers nil.
#pragma once

#include "engine/graphs/hk_graph_template.h"

struct ZQ_Class;
class HK_Axis_Autoscaler;
class KOF_Unsigned_Array;
class KOT_Graphic_Master;

// An axis or grid of an assembled graph: locked, its geometry not
// editable.
void HK_lock_graph_member(KOT_Graphic_Master *member);
// The autoscaler (linear, logarithmic or date) stops keeping its grid in
// step.
void HK_autoscaler_release_grid(HK_Axis_Autoscaler *scaler);

// The tool variants (also the edit part's editor variant of the date set).
enum HK_Multiple_Graph_Variant : uint32_t {
  HK_MULTIPLE_GRAPH_MIXED = 0,
  HK_MULTIPLE_GRAPH_DATE = 1,
  HK_MULTIPLE_GRAPH_STRIP_CHART = 2,
  HK_MULTIPLE_GRAPH_SPECTRUM_CHART = 3,
};

class HK_Multiple_Coordinate_Graph_Assembler : public HK_Graph_Assembler {
  ZQ_DECLARE_CLASS(HK_Multiple_Coordinate_Graph_Assembler)

  HK_Multiple_Coordinate_Graph_Assembler *KOF_init() override;

  // Variants 1 and 2 the date graph, any other the linear graph, each with
  // two coordinates. New (the caller owns it), nil when it cannot be made.
  KOT_Graphic_Master *HK_assemble_graph_variant_parent(uint32_t variant, KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_assemble_linear_graph_parent(uint32_t count, KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_assemble_date_graph_parent(uint32_t count, KOT_Graphic_Master *parent);
  // The assembly from the classes given: nil (with a report, nothing made)
  // when a class is missing or not of its role's kind, when the index
  // arrays are shorter than the count or an index is not below it.
  KOT_Graphic_Master *HK_assemble_graph_mapping_x_axis_x_formatter_x_autoscaler_y_axis_y_formatter_y_autoscaler_x_grid_y_grid_x_indices_y_indices_count_variant(
      KOT_Graphic_Master *parent, ZQ_Class *mapping_class, ZQ_Class *x_axis_class, ZQ_Class *x_formatter_class,
      ZQ_Class *x_autoscaler_class, ZQ_Class *y_axis_class, ZQ_Class *y_formatter_class, ZQ_Class *y_autoscaler_class,
      ZQ_Class *x_grid_class, ZQ_Class *y_grid_class, KOF_Unsigned_Array *x_indices, KOF_Unsigned_Array *y_indices,
      uint32_t count, uint32_t variant);

 private:
  KOT_Graphic_Master *assemble_set(bool date, uint32_t count, KOT_Graphic_Master *parent);
};

extern "C" void HK_multiple_coordinate_graph_assembler_class_setup(int32_t phase);
