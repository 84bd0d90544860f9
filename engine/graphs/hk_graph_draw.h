// The draw part of every graph: it keeps the frame outline of the graph
// box in view coordinates, paints the frame fill (and its extrusion) and
// the layers in a fixed order with the data layers optionally clipped to
// the frame, places the title label above the frame, and derives the
// graph's view rectangles from the frame and its outer layers. The plain
// graph has no coordinate: its data pull and its two cached passes only
// report; the coordinate graphs implement them.
#pragma once

#include "engine/axes/hk_axis.h"
#include "engine/parts/hk_graphic_draw.h"

class KOG_Float_Point_Array;
struct KOT_Bounds_Record;

// The shape of the graph's frame.
enum HK_Frame_Shape : uint32_t {
  HK_FRAME_RECTANGLE = 0,
  HK_FRAME_CIRCLE = 1,  // inscribed in the graph box (polar graphs)
};

// The rectangle a graph of the shape plots in: the frame itself, or for a
// round frame the square of its shorter side in its middle (the circle
// stands whole inside the frame whatever the frame's shape).
KOT_Rectangle HK_graph_plot_rect(uint32_t frame_shape, KOT_Rectangle frame);

class HK_Graph_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Graph_Draw)

  float title_gap = 2.0f;
  uint8_t clips_data_background = 0;
  uint8_t clips_data_foreground = 0;
  uint8_t draws_grids = 1;
  // Centred, at the start (left) or at the end (right) of the frame
  // (HK_Title_Alignment); written against 0, so 1, 2 and 3 are always
  // written (stored files rely on it).
  uint32_t title_alignment = HK_TITLE_CENTERED;
  uint32_t frame_shape = HK_FRAME_RECTANGLE;
  // Owned, four points (zeros until the coordinate graphs' data pull).
  KOG_Float_Point_Array *outline_points = nullptr;
  KOT_Rectangle content_view_rect = {};

  // The base's set-up; a style attributes record gets its extrusion
  // background, outside, inside and edge on and the front off.
  HK_Graph_Draw *KOT_init_with_master(ZQ_Root *master) override;

  // Reports that a coordinate is needed.
  void HK_pull_source_data() override;
  // The frame rectangle from the graph box outset by the stroke; graphic,
  // hit and indicator rectangles widened by the outer layers.
  void HK_update_view_frame() override;
  // Frame fill, data background, foreground, data foreground, then the
  // edit part's overlay when not printing.
  void HK_draw_in_context(ZQ_Root *context) override;

  // Places the template's title label above the frame by the alignment.
  virtual void HK_place_title();
  // The template's background and frame rectangles take the graph box.
  virtual void HK_fit_template_graphics();
  // Begins a path and adds the frame outline (a circle for frame shape 1).
  virtual void HK_add_frame_path_to(HK_Drawing_Context *context);
  void HK_add_outline_path(HK_Drawing_Context *context) { HK_add_frame_path_to(context); }
  // Hook of HK_place_title for circular frames; nothing here.
  virtual void HK_widen_title_bounds(KOT_Bounds_Record *bounds);
  // The two passes the edit part caches apart; both report here.
  virtual void HK_draw_background_pass(ZQ_Root *context);
  virtual void HK_draw_foreground_pass(ZQ_Root *context);

  float get_HK_title_gap() const { return title_gap; }
  void set_HK_title_gap(float value) { title_gap = value; }
  uint8_t get_HK_clips_data_background() const { return clips_data_background; }
  void set_HK_clips_data_background(uint8_t value) { clips_data_background = value; }
  uint8_t get_HK_clips_data_foreground() const { return clips_data_foreground; }
  void set_HK_clips_data_foreground(uint8_t value) { clips_data_foreground = value; }
  uint8_t get_HK_draws_grids() const { return draws_grids; }
  void set_HK_draws_grids(uint8_t value) { draws_grids = value; }
  // The same flag under the name the document window's grid button uses.
  uint8_t get_HK_does_draw_grid() const { return draws_grids; }
  void set_HK_does_draw_grid(uint8_t value) { draws_grids = value; }
  uint32_t get_HK_title_alignment() const { return title_alignment; }
  void set_HK_title_alignment(uint32_t value) { title_alignment = value; }
  uint32_t get_HK_frame_shape() const { return frame_shape; }
  void set_HK_frame_shape(uint32_t value) { frame_shape = value; }
  KOG_Float_Point_Array *get_HK_outline_points() const { return outline_points; }
  // Stores the new array without releasing the old one.
  void set_HK_outline_points(KOG_Float_Point_Array *points) { outline_points = points; }
  KOT_Rectangle get_HK_content_view_rect() const { return content_view_rect; }
  void set_HK_content_view_rect(KOT_Rectangle rect) { content_view_rect = rect; }

  // title_gap, clips_data_background, clips_data_foreground, draws_grids,
  // axis_title_alignment, frame_shape after the draw base's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Graph_Draw() override;

 protected:
  // Draws the layer, clipped to the frame outline when `clips` is on.
  void draw_layer(HK_Drawing_Context *context, KOT_Graphic_Master *layer, uint8_t clips);
  // The style record's extrusion; `skip_front` set when the front is not
  // drawn with it.
  void draw_extrusion(HK_Drawing_Context *context, bool *skip_front);
};


extern "C" void HK_graph_draw_class_setup(int32_t phase);
