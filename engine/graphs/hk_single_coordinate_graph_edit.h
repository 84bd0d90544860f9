// The edit part of the single-coordinate graph: the creation tool with its
// eight variants (one per graph kind, each built by the assembler), hit
// detection over the graph's members (the title, the axes, then the four
// layers), highlighting of the axes and grids, the tick-label font, the
// focus overlay modes of the graph and its axes, and the focused data
// layer. Drawing goes through the graph edit base, which paints the draw
// part's order with the page-image caches.
#pragma once

#include "engine/graphs/hk_graph_edit.h"

class HK_Single_Coordinate_Graph_Edit : public HK_Graph_Edit {
  ZQ_DECLARE_CLASS(HK_Single_Coordinate_Graph_Edit)

  HK_Single_Coordinate_Graph_Edit *KOT_init_with_master(ZQ_Root *master) override;

  // The eight-variant descriptor (finished by the library start-up).
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The graph of kind `variant` assembled under the parent, being edited,
  // selected and showing its selection; nil when it cannot be assembled.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  // The base's handling, then the grids' and the axes' edit parts.
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  void HK_set_user_facility(ZQ_Root *facility) override;
  // Off with highlight style 0. The grids follow unless the frame is
  // filled; the axes always follow.
  uint8_t HK_set_highlight(uint32_t mode) override;
  // The title, the X axis, the Y axis, then the data foreground,
  // foreground, data background and background layers; else the graph
  // painted into the context.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // The saved hit member's font when one was picked, else the X axis
  // formatter's label font.
  ZQ_Root *HK_vertex_index_helper_font() override;
  // The saved hit member takes the font and refits when one was picked;
  // otherwise both axes' formatters take it and restyle their labels. The
  // graph is laid out again.
  void HK_set_vertex_index_helper_font(ZQ_Root *font);
  // The edit parts' common name for the same operation (groups and tables
  // send it to their members).
  void HK_set_label_font(ZQ_Root *font) override;
  // Focus index 1 foreground, 2 background, 3 data foreground, 4 data
  // background: the overlay modes of the graph and of its axes.
  void HK_set_focus_layer_index(uint32_t index);
  // The layer machinery's note of the focused layer kind: the same table
  // as the focus index, so the axes show the focused data layer.
  void HK_note_focus_layer_kind(uint32_t layer_kind) override { HK_set_focus_layer_index(layer_kind); }
  // The layer becomes the focused one and draws through the graph's data
  // coordinate, which the unit scale record reads out too.
  void HK_set_focused_data_layer(KOT_Graphic_Master *layer);
  // The graph edit base's name for the same step (focusing by a double
  // click, a data layer becoming the active one, the defocus).
  void HK_bind_focused_layer(KOT_Graphic_Master *layer) override { HK_set_focused_data_layer(layer); }

  // The graph as the draw part paints it, with the caches: the graph's own
  // cached image stands for all of it, a pass proxy's cached image for its
  // pass (frame and grids, axes) on a context that draws cached images.
  // Then the edit overlay when the context shows edit marks, and the edit
  // highlight.
  void HK_draw_in_context(ZQ_Root *context) override;

  // The base's values; the unit scale record reads through the graph's
  // data coordinate again.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern "C" void HK_single_coordinate_graph_edit_class_setup(int32_t phase);
