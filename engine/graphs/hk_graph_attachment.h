// The graph attachment: while a graph decodes its layers it stands in the
// coder as the context object, so that the decoded layers and their parts
// find the coordinate mapping, the subcoordinates, the unit scale record,
// the enclosing graph and the magnifier they belong to. Prepared with an
// owner layer it copies that layer's mappings and edit settings; without
// an owner it takes the widget's page mapping and its page layer's
// settings. It is never archived.
#pragma once

#include "toolkit/model/parts/kot_graphic_attachment.h"

class HK_Coordinate_Mapping;
class HK_Position_Readout;
class KOF_Object_Array;

class HK_Graph_Attachment : public KOT_Graphic_Attachment {
  ZQ_DECLARE_CLASS(HK_Graph_Attachment)

  // Owned array in mode 0: the mappings are not retained.
  KOF_Object_Array *subcoordinates = nullptr;
  HK_Coordinate_Mapping *coordinate_mapping = nullptr;  // not owned
  HK_Position_Readout *unit_scale = nullptr;            // not owned
  KOT_Graphic_Master *enclosing_graph = nullptr;        // not owned
  ZQ_Root *graph_magnifier = nullptr;                   // not owned

  // An empty subcoordinates array (capacity 16), the other fields nil.
  HK_Graph_Attachment *KOF_init() override;
  // The base stores the graph, the owner and the owner's widget (a widget
  // set before stays when there is no owner); then the context is taken
  // from the owner layer, or from the widget without one.
  void KOT_attach_graph_owner_graphic(KOT_Graphic_Master *graph, KOT_Graphic_Master *owner) override;
  void KOT_set_graphic_owner(KOT_Graphic_Master *graph, KOT_Graphic_Master *owner) {
    KOT_attach_graph_owner_graphic(graph, owner);
  }

  // The coordinate mappings the coordinate graphs' draw parts put there
  // while the graph's parts are decoded.
  KOF_Object_Array *get_HK_subcoordinates() { return subcoordinates; }
  // Stores the array and releases the one before (the attachment owns it).
  void set_HK_subcoordinates(KOF_Object_Array *array);
  HK_Coordinate_Mapping *get_HK_coordinate_mapping() { return coordinate_mapping; }
  void set_HK_coordinate_mapping(HK_Coordinate_Mapping *mapping) { coordinate_mapping = mapping; }
  HK_Position_Readout *get_HK_unit_scale() { return unit_scale; }
  void set_HK_unit_scale(HK_Position_Readout *scale) { unit_scale = scale; }
  KOT_Graphic_Master *get_HK_enclosing_graph() { return enclosing_graph; }
  void set_HK_enclosing_graph(KOT_Graphic_Master *graph) { enclosing_graph = graph; }
  ZQ_Root *get_HK_graph_magnifier() { return graph_magnifier; }
  void set_HK_graph_magnifier(ZQ_Root *magnifier) { graph_magnifier = magnifier; }

  // One placeholder key; the attachment is never written or read (both
  // coding operations only report that they need implementing).
  static KOF_String_List *get_KOF_key_table();

 protected:
  ~HK_Graph_Attachment() override;

 private:
  void take_owner_context(KOT_Graphic_Master *owner);
  void take_widget_context();
};

// A new attachment (the caller owns it) for graphics read straight onto a
// page: no graph and no owner, so it carries the page widget, its root
// mapping and its page layer's read-out and magnifier.
HK_Graph_Attachment *HK_new_page_attachment(ZQ_Root *page_widget);

extern "C" void HK_graph_attachment_class_setup(int32_t phase);
