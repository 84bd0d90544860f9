// Declared interfaces for the graph classes that later parts of the system
// provide and that the graph master already talks to: the graph
// attachment that stands in the coder while a graph's layers are decoded
// (it hands the data layers their unit scale, enclosing graph, magnifier
// and coordinate mapping, and collects the coordinate graphs' mappings).
// Until a real class takes it on, every operation sends the
// need-to-overload report and answers 0/nil.
#pragma once

#include "toolkit/model/parts/kot_graphic_attachment.h"

class HK_Coordinate_Mapping;
class HK_Position_Readout;
class KOF_Object_Array;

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

extern "C" void HK_graphs_later_class_setup(int32_t phase);
