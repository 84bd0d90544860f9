// The draw part of the single-coordinate graph: it owns the graph's data
// coordinate (axis values onto the graph box), lays the graph out (the
// data coordinate from the axis ranges and the box, the frame outline,
// the axes and grids framed and pulled, the title, the backdrop, the data
// layers) and paints it: the frame and grids, the background layer, the
// data background layer, the axes, the foreground layer and the data
// foreground layer, in that order.
#pragma once

#include "engine/graphs/hk_graph_draw.h"

class HK_Coordinate_Mapping;
class KOT_Bounds_Draw_Pair;

class HK_Single_Coordinate_Graph_Draw : public HK_Graph_Draw {
  ZQ_DECLARE_CLASS(HK_Single_Coordinate_Graph_Draw)

  HK_Coordinate_Mapping *data_coordinate = nullptr;  // owned

  HK_Single_Coordinate_Graph_Draw *KOT_init_with_master(ZQ_Root *master) override;

  HK_Coordinate_Mapping *get_HK_data_coordinate() const { return data_coordinate; }
  // Stores the mapping (the caller hands its reference over) and releases
  // the one before.
  void set_HK_data_coordinate(HK_Coordinate_Mapping *mapping);

  // The layout: data coordinate, frame outline, axes and grids, title,
  // backdrop, data layers, view frame.
  void HK_pull_source_data() override;
  // The frame from the box; graphic, hit and indicator rectangles widened
  // by the attributes, the outer layers, the axes and (unless clipped) the
  // data layers; the indicator and hit rectangles 4 and 5.5 device pixels
  // beyond on a page.
  void HK_update_view_frame() override;
  void HK_fit_backdrop_graphics() { HK_fit_template_graphics(); }
  // Widens the record by the bounds of the X axis and the Y axis.
  void HK_union_axis_bounds_into(KOT_Bounds_Record *bounds);
  void HK_widen_title_bounds(KOT_Bounds_Record *bounds) override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // The frame (extrusion, fill) and, with an extrusion, the shifted grids.
  void HK_draw_background_pass(ZQ_Root *context) override;
  // The grids and the frame stroke without an extrusion, then the axes.
  void HK_draw_foreground_pass(ZQ_Root *context) override;
  void HK_draw_data_frame(ZQ_Root *context) { HK_draw_background_pass(context); }
  void HK_draw_axes(ZQ_Root *context) { HK_draw_foreground_pass(context); }
  // The painting order below the edit overlay: frame clip, frame and grids,
  // background layer, data background layer, axes, foreground layer, data
  // foreground layer. A pass whose cache draws its image (on a context that
  // draws cached images) stands for the pass; nil caches run both passes.
  void paint_with_pass_caches(HK_Drawing_Context *context, KOT_Bounds_Draw_Pair *back_cache,
                              KOT_Bounds_Draw_Pair *axes_cache);

  // data_coordinate after the graph draw's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The mapping read is hung under the graph's parent mapping (the owner's
  // draw part's, or the widget's page mapping without an owner) and becomes
  // the only subcoordinate of the graph attachment the coder carries.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Single_Coordinate_Graph_Draw() override;

 private:
  void draw_grids(HK_Drawing_Context *context);
};

extern "C" void HK_single_coordinate_graph_draw_class_setup(int32_t phase);
