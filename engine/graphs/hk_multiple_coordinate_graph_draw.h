// The draw part of the multiple-coordinate graph: one coordinate mapping
// per coordinate (the part owns them), each pairing an X axis with a Y axis
// through two index arrays. Its data pull shares the x mappings, sets each
// coordinate's data rectangle from its two axes and its view rectangle
// from the graph box, lays out the axes, grids, title and backdrop and
// pulls the data layers; it paints the frame fill, the background layer,
// the data background layer, the grids, frame stroke and axes, the
// foreground layer and the data foreground layer. A coordinate whose X or
// Y index is at or beyond the X axis, Y axis or coordinate count is
// skipped (one report per pass): no array is read past its end.
// The parameter record carries the graph's eight members for callers that
// hand them around.
#pragma once

#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_draw.h"

class HK_Coordinate_Mapping;
class HK_Multiple_Coordinate_Graph;
class KOF_Object_Array;
class KOF_Unsigned_Array;

// The most coordinates the templates give a graph through its titled axes.
inline constexpr uint32_t HK_MULTIPLE_GRAPH_TITLED_AXES = 16;

class HK_Multiple_Coordinate_Graph_Parameters : public HK_Graph_Parameters {
  ZQ_DECLARE_CLASS(HK_Multiple_Coordinate_Graph_Parameters)

  KOT_Graphic_Master *x_grid = nullptr;
  KOT_Graphic_Master *y_grid = nullptr;
  KOF_Object_Array *x_axes = nullptr;
  KOF_Object_Array *y_axes = nullptr;

  KOT_Graphic_Master *get_HK_x_grid() const { return x_grid; }
  void set_HK_x_grid(KOT_Graphic_Master *value) { x_grid = value; }
  KOT_Graphic_Master *get_HK_y_grid() const { return y_grid; }
  void set_HK_y_grid(KOT_Graphic_Master *value) { y_grid = value; }
  KOF_Object_Array *get_HK_x_axes() const { return x_axes; }
  void set_HK_x_axes(KOF_Object_Array *value) { x_axes = value; }
  KOF_Object_Array *get_HK_y_axes() const { return y_axes; }
  void set_HK_y_axes(KOF_Object_Array *value) { y_axes = value; }
};

class HK_Multiple_Coordinate_Graph_Draw : public HK_Graph_Draw {
  ZQ_DECLARE_CLASS(HK_Multiple_Coordinate_Graph_Draw)

  // Mode 0 (capacity 16): the part owns one reference to each mapping in
  // it and releases them when it goes. Empty places hold nil.
  KOF_Object_Array *subcoordinates = nullptr;
  // Owned (capacity 16): the X and Y axis index of each coordinate.
  KOF_Unsigned_Array *x_axis_indices = nullptr;
  KOF_Unsigned_Array *y_axis_indices = nullptr;

  HK_Multiple_Coordinate_Graph_Draw *KOT_init_with_master(ZQ_Root *master) override;

  // One coordinate mapping per axis pair.
  KOF_Object_Array *get_HK_subcoordinates() const { return subcoordinates; }
  // The array and the mappings in it become the part's; the array before
  // is released with its mappings (those in the new array stay).
  void set_HK_subcoordinates(KOF_Object_Array *mappings);
  KOF_Unsigned_Array *get_HK_x_axis_indices() const { return x_axis_indices; }
  // The array becomes the part's; the one before is released.
  void set_HK_x_axis_indices(KOF_Unsigned_Array *indices);
  KOF_Unsigned_Array *get_HK_y_axis_indices() const { return y_axis_indices; }
  void set_HK_y_axis_indices(KOF_Unsigned_Array *indices);

  // The number of coordinates (the shortest of the three arrays).
  uint32_t HK_coordinate_count() const;
  // Coordinate i (nil for an empty place or an index past the last).
  HK_Coordinate_Mapping *HK_coordinate_at(uint32_t index) const;
  // Whether coordinate i's X and Y indices are below the X axis, Y axis
  // and coordinate counts.
  uint8_t HK_coordinate_is_usable(uint32_t index);

  // For each coordinate i, the coordinate at Y index i copies the x
  // mapping of the coordinate at X index i.
  void HK_share_x_mappings();
  // Sharing, data rectangles from the axes, outline, view rectangles,
  // axes, grids, title, backdrop, data layers, view frame.
  void HK_pull_source_data() override;
  // Frame mapped; graphic, hit and indicator widened by the outer layers,
  // the axes and (unless clipped) the data layers; indicator +4 and hit
  // +5.5 device pixels on a page.
  void HK_update_view_frame() override;
  // The template's title above the frame.
  void HK_widen_title_bounds(KOT_Bounds_Record *bounds) override;
  // Frame clip, background pass, background layer, data background layer,
  // foreground pass, foreground layer, data foreground layer, bounds
  // diagnostic.
  void HK_draw_in_context(ZQ_Root *context) override;
  // The frame fill (plain or gradient).
  void HK_draw_background_pass(ZQ_Root *context) override;
  // The grids, the frame stroke, every X axis and every Y axis.
  void HK_draw_foreground_pass(ZQ_Root *context) override;

  // subcoordinates, x_axis_indices, y_axis_indices after the graph draw's
  // keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The mappings read are hung under the graph's enclosing mappings and
  // the coder's graph attachment takes a copy of the list.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // The frame clip applied when the attributes' clip mode is on (the
  // caller restores the state); YES when it was applied.
  uint8_t HK_apply_frame_clip(HK_Drawing_Context *context);
  // The data background (foreground) layer, clipped to the frame by its
  // flag.
  void HK_draw_data_background_layer(HK_Drawing_Context *context);
  void HK_draw_data_foreground_layer(HK_Drawing_Context *context);
  // The bounds outlines while the library's diagnostic switch is on.
  void HK_draw_bounds_diagnostic(HK_Drawing_Context *context);

 protected:
  ~HK_Multiple_Coordinate_Graph_Draw() override;

 private:
  void draw_outer_layer(HK_Drawing_Context *context, KOT_Graphic_Master *layer);
  uint32_t share_x_mappings(HK_Multiple_Coordinate_Graph *graph);
  void report_unusable(const char *selector, uint32_t count);
};

// The draw part of a multiple-coordinate graph (or of one of its parts);
// nil otherwise.
HK_Multiple_Coordinate_Graph_Draw *HK_multiple_coordinate_graph_draw_of(ZQ_Root *object);

extern "C" void HK_multiple_coordinate_graph_draw_class_setup(int32_t phase);
