// The edit part of the multiple-coordinate graph: the creation tool with
// its four variants (mixed, date, strip chart, spectrum chart), each built
// by the multiple-coordinate assembler; forwarding of editing
// notifications to the grids and every axis; highlighting; hit detection
// over the title, the X axes, the Y axes and the four layers; the tick-label
// font; the focus kinds of the graph and of the axes of the focused
// layer's coordinate; and the binding of a focused data layer to its
// coordinate. It draws the graph through the page-image caches of its two
// passes when the draw part hands drawing over.
#pragma once

#include "engine/graphs/hk_graph_edit.h"

class HK_Multiple_Coordinate_Graph;

class HK_Multiple_Coordinate_Graph_Edit : public HK_Graph_Edit {
  ZQ_DECLARE_CLASS(HK_Multiple_Coordinate_Graph_Edit)

  HK_Multiple_Coordinate_Graph_Edit *KOT_init_with_master(ZQ_Root *master) override;

  // The four-variant descriptor (finished by the library start-up).
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The graph of the tool variant assembled under the parent, being
  // edited, selected and showing its selection; nil when it cannot be
  // assembled.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  // The base's handling, then the grids' and every axis's edit parts.
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  void HK_set_user_facility(ZQ_Root *facility) override;
  // Off with highlight style 0. The grids follow while the frame is not
  // filled; every axis follows.
  uint8_t HK_set_highlight(uint32_t mode) override;
  // The title, every X axis, every Y axis, then the data foreground,
  // foreground, data background and background layers; else the graph
  // painted into the context.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // The saved hit child's font, else the first X axis's tick-label font.
  ZQ_Root *HK_vertex_index_helper_font() override;
  // The saved hit child takes the font (refitted), else every axis's
  // formatter; the graph is laid out again.
  void HK_set_label_font(ZQ_Root *font) override;
  // Layer kind 1 to 4: own focus kind (1, 2, 0, 0) and axis focus kind
  // (0, 0, 3, 4); the first X axis and the Y axis of the focused layer's
  // coordinate take the axis kind.
  void HK_note_focus_layer_kind(uint32_t layer_kind) override;
  // Records the layer; its coordinate (0 without a layer) becomes the
  // read-out's mapping and the layer's mapping.
  void HK_bind_focused_layer(KOT_Graphic_Master *layer) override;
  // Cached image, else frame clip, background pass (or its cached proxy),
  // background layer, data background layer, foreground pass (or its
  // proxy), foreground layer, data foreground layer, edit overlay and
  // bounds diagnostic.
  void HK_draw_in_context(ZQ_Root *context) override;

  // A key table of one unwritten entry; only the base's values are written.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The base's values (the editor variant as saved); the read-out reads
  // through the first coordinate again.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 private:
  HK_Multiple_Coordinate_Graph *graph() const;
};

extern "C" void HK_multiple_coordinate_graph_edit_class_setup(int32_t phase);
