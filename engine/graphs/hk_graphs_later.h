// Declared interfaces for the graph classes that later parts of the system
// provide and that the graph master already talks to: the graph
// attachment that stands in the coder while a graph's layers are decoded
// (it hands the data layers their unit scale, enclosing graph, magnifier
// and coordinate mapping, and collects the coordinate graphs' mappings),
// and the multiple-coordinate graph's template and draw part. Until a real
// class takes one on, every operation sends the need-to-overload report
// and answers 0/nil.
#pragma once

#include "engine/graphs/hk_graph_template.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_graphic_attachment.h"

class HK_Coordinate_Mapping;
class HK_Position_Readout;
class KOF_Object_Array;
class KOF_Widestring;
class KOT_Color_Value;

inline constexpr const char *HK_GRAPH_ATTACHMENT_CLASS = "HK_Graph_Attachment";

class HK_Graph_Attachment_Interface : public KOT_Graphic_Attachment {
  ZQ_DECLARE_CLASS(HK_Graph_Attachment_Interface)

  // The coordinate mappings the coordinate graphs' draw parts put there
  // while the graph's parts are decoded.
  virtual KOF_Object_Array *get_HK_subcoordinates();
  virtual HK_Position_Readout *get_HK_unit_scale();
  virtual void set_HK_unit_scale(HK_Position_Readout *scale);
  virtual KOT_Graphic_Master *get_HK_enclosing_graph();
  virtual void set_HK_enclosing_graph(KOT_Graphic_Master *graph);
  virtual ZQ_Root *get_HK_graph_magnifier();
  virtual void set_HK_graph_magnifier(ZQ_Root *magnifier);
  virtual HK_Coordinate_Mapping *get_HK_coordinate_mapping();
  virtual void set_HK_coordinate_mapping(HK_Coordinate_Mapping *mapping);
};

// A new attachment (the caller owns it): of the loaded class of the name
// above (or the class a test names) when it takes the interface on,
// otherwise of the interface itself.
HK_Graph_Attachment_Interface *HK_new_graph_attachment();
void HK_set_graph_attachment_class(ZQ_Class *cls);

inline constexpr const char *HK_MULTIPLE_GRAPH_TEMPLATE_CLASS = "HK_Multiple_Coordinate_Graph_Template";

// The multiple-coordinate graph's template as its callers use it: the
// titles of its axes by position (the public graph sends them by name).
class HK_Multiple_Graph_Template_Interface : public HK_Graph_Template {
  ZQ_DECLARE_CLASS(HK_Multiple_Graph_Template_Interface)

  // The title of the X (Y) axis at the index; nil hides it.
  virtual void HK_set_x_axis_title_at_index(KOF_Widestring *title, uint32_t index);
  virtual void HK_set_y_axis_title_at_index(KOF_Widestring *title, uint32_t index);
};

// A new template (the caller owns it): of the loaded class of the name
// above (or the class a test names) when it takes the interface on,
// otherwise of the interface itself.
HK_Multiple_Graph_Template_Interface *HK_new_multiple_graph_template();
void HK_set_multiple_graph_template_class(ZQ_Class *cls);

// The multiple-coordinate graph's draw part as the graph attachment and
// the data layers use it: one coordinate mapping per axis pair.
class HK_Multiple_Graph_Draw_Interface {
 public:
  virtual KOF_Object_Array *get_HK_subcoordinates();
  // The list becomes the part's (the one before is released).
  virtual void set_HK_subcoordinates(KOF_Object_Array *mappings);

 protected:
  virtual ~HK_Multiple_Graph_Draw_Interface() = default;
};

// The page's grid graph (a single-coordinate graph registered as
// "HKF_grid"), as the page layer sets it up.
class HK_Grid_Graph_Interface {
 public:
  // Whether the graph's draw part draws.
  virtual uint8_t get_HK_grid_draws();
  virtual void HK_set_grid_title(KOF_Widestring *title);
  virtual void HK_set_grid_frame(KOT_Rectangle frame);
  // Both axes autoscaled over the frame's extents.
  virtual void HK_autoscale_grid_to_frame(KOT_Rectangle frame);
  // The x and y axes' tick increments (axis units).
  virtual KOT_Point get_HK_grid_tick_increments();
  virtual void HK_apply_grid_color(KOT_Color_Value *color);

 protected:
  virtual ~HK_Grid_Graph_Interface() = default;
};

// The grid's assembler (bound by the name
// "HK_Single_Coordinate_Graph_Assembler"): builds the grid graph in the
// overlay over the frame and answers it (the overlay's list holds it).
class HK_Grid_Assembler_Interface {
 public:
  virtual KOT_Graphic_Master *HK_assemble_grid_in_overlay_frame(KOT_Graphic_Master *overlay, KOT_Rectangle frame);

 protected:
  virtual ~HK_Grid_Assembler_Interface() = default;
};

extern "C" void HK_graphs_later_class_setup(int32_t phase);
