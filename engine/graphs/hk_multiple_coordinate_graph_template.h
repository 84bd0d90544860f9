// The multiple-coordinate graph's template: the handle through which
// inspectors, strip charts and the public classes change the graph after
// it is built. It retitles and recolours axes by index, changes the kind
// of the X axis (every coordinate gets a mapping of the new kind), sets,
// replaces and removes Y axes (coordinate i pairs Y axis i with X axis 0;
// even axes on the near side, odd ones on the far side, ⌊i/2⌋ × 60 out),
// moves or deletes the data graphics of a replaced or removed coordinate,
// keeps the focused layer's mapping in step, hands data extents to the
// autoscalers and lays the Y axes out beside the plot area. Not archived
// (the graph binds it again after decoding).
//
// Y axis indices up to 16 are taken (16, past the sixteen titled axes,
// gets no title); a larger index is refused with a report, so the lists
// never grow beyond 17 entries.
#pragma once

#include "engine/graphs/hk_graph_template.h"

struct ZQ_Class;
class HK_Coordinate_Mapping;
class HK_Multiple_Coordinate_Graph;
class HK_Multiple_Coordinate_Graph_Draw;
class KOF_Widestring;
class KOT_Color_Value;

// The largest Y axis index the template takes: a graph has at most 16
// coordinates, one per Y axis.
inline constexpr uint32_t HK_MULTIPLE_GRAPH_LAST_AXIS_INDEX = 15;
// Where the Y axes sit out from the plot area: ⌊index / 2⌋ times this.
inline constexpr float HK_MULTIPLE_GRAPH_AXIS_SPACING = 60.0f;

class HK_Multiple_Coordinate_Graph_Template : public HK_Graph_Template {
  ZQ_DECLARE_CLASS(HK_Multiple_Coordinate_Graph_Template)

  HK_Multiple_Coordinate_Graph_Template *KOF_init() override;
  HK_Multiple_Coordinate_Graph *get_HK_multiple_coordinate_graph() const;

  // The mapping class for an x and a y scale kind (1 linear, 2
  // logarithmic, 3 date for x); nil for any other pair.
  static ZQ_Class *HK_mapping_class_for_x_kind_y_kind(uint32_t x_kind, uint32_t y_kind);
  // The title text of X (Y) axis `index` ("X Axis One" …); nil from 16 on.
  static const char *HK_x_axis_title_text(uint32_t index);
  static const char *HK_y_axis_title_text(uint32_t index);

  // The first X axis (the index is not used); Y axis, coordinate: nil when
  // the index is not below the count.
  KOT_Graphic_Master *HK_x_axis_at(uint32_t index) override;
  KOT_Graphic_Master *HK_y_axis_at(uint32_t index) override;
  HK_Coordinate_Mapping *HK_subcoordinate_at(uint32_t index) override;
  HK_Coordinate_Mapping *HK_subcoordinate_for_at(ZQ_Root *graphic, uint32_t index) override;

  // Nil stops the title drawing; a text is shown (laid out again when
  // relayout_titles is 1).
  virtual void HK_set_x_axis_title_at(KOF_Widestring *title, uint32_t index);
  virtual void HK_set_y_axis_title_at(KOF_Widestring *title, uint32_t index);
  // The same by the names the public graph sends.
  void HK_set_x_axis_title_at_index(KOF_Widestring *title, uint32_t index) {
    HK_set_x_axis_title_at(title, index);
  }
  void HK_set_y_axis_title_at_index(KOF_Widestring *title, uint32_t index) {
    HK_set_y_axis_title_at(title, index);
  }
  // The graph image makers' names (title, axis number).
  void set_HK_x_axis_title_at(KOF_Widestring *title, uint32_t index) { HK_set_x_axis_title_at(title, index); }
  void set_HK_y_axis_title_at(KOF_Widestring *title, uint32_t index) { HK_set_y_axis_title_at(title, index); }
  // The title's text colour takes the colour; its highlight is reset.
  void HK_set_x_axis_title_color_at(KOT_Color_Value *color, uint32_t index);
  void HK_set_y_axis_title_color_at(KOT_Color_Value *color, uint32_t index);
  // The second axis's title takes the first one's text.
  void HK_copy_axis_title_from_to(KOT_Graphic_Master *from, KOT_Graphic_Master *to);

  // A new first X axis of the class (nothing when it already is one), with
  // a new X grid when a grid class is given, then HK_set_x_axis:kind:.
  void HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_kind(ZQ_Class *axis_class, ZQ_Class *grid_class,
                                                                         ZQ_Class *formatter_class,
                                                                         ZQ_Class *autoscaler_class, uint32_t x_kind);
  // The axis (the caller's reference) becomes X axis 0 with the old one's
  // title; every coordinate gets a mapping of the x kind and its own y
  // kind, its data graphics moved over.
  void HK_set_x_axis_kind(KOT_Graphic_Master *axis, uint32_t x_kind);
  // A new Y axis of the class at the index (nothing when one of the class
  // is there), with a new Y grid when a grid class is given, placed by
  // its index, then HK_set_y_axis_at:axis:kind:.
  void HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
      uint32_t index, ZQ_Class *axis_class, ZQ_Class *grid_class, ZQ_Class *formatter_class,
      ZQ_Class *autoscaler_class, uint32_t y_kind);
  // The axis (the caller's reference) becomes Y axis `index` with a new
  // coordinate of the first coordinate's x kind and the y kind; the lists
  // grow as needed; the old coordinate's data graphics move over.
  void HK_set_y_axis_at_axis_kind(uint32_t index, KOT_Graphic_Master *axis, uint32_t y_kind);
  // Y axis and coordinate `index` become empty places; the data graphics
  // drawn through the coordinate are deleted.
  void HK_remove_y_axis_at(uint32_t index);
  // The inspectors' names of the axis operations above and of the lay-out
  // of the graph with the axes it holds.
  void HK_remove_y_axis_at_index(uint32_t index) { HK_remove_y_axis_at(index); }
  void HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_scale_type(ZQ_Class *axis_class,
                                                                                 ZQ_Class *grid_class,
                                                                                 ZQ_Class *formatter_class,
                                                                                 ZQ_Class *autoscaler_class,
                                                                                 uint32_t scale_type) {
    HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_kind(axis_class, grid_class, formatter_class,
                                                                       autoscaler_class, scale_type);
  }
  void HK_set_y_axis_at_index_axis_class_grid_class_formatter_class_autoscaler_class_scale_type(
      uint32_t index, ZQ_Class *axis_class, ZQ_Class *grid_class, ZQ_Class *formatter_class,
      ZQ_Class *autoscaler_class, uint32_t scale_type) {
    HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
        index, axis_class, grid_class, formatter_class, autoscaler_class, scale_type);
  }
  void HK_relayout_graph() { HK_apply_template(); }

  // The data graphics (and the focused layer) drawing through `old` draw
  // through `replacement`, pulled again.
  void HK_replace_mapping_with(HK_Coordinate_Mapping *old, HK_Coordinate_Mapping *replacement);
  // The data graphics drawing through `old` are taken out and released.
  void HK_remove_mapping(HK_Coordinate_Mapping *old);
  // Each data layer draws through the coordinate of its current index;
  // the focused one's mapping also goes to the read-out and its focus kind
  // to the edit part.
  void HK_sync_focus_mapping();

  // The data foreground layer's extents per coordinate go to the X and Y
  // autoscalers; nothing is autoscaled.
  void HK_set_autoscaler_data_ranges() override;
  // The same for the autoscalers that are on, each autoscaled at once; YES
  // (and the fitting mode applied) when any changed.
  uint8_t HK_autoscale() override;
  // The Y axes laid out beside the plot area, then the base's plot-area
  // fit.
  void HK_fit_plot_area_to_rect(KOT_Rectangle target) override;

 private:
  HK_Multiple_Coordinate_Graph_Draw *graph_draw() const;
  KOT_Graphic_Master *background_layer() const;
  HK_Coordinate_Mapping *new_mapping(uint32_t x_kind, uint32_t y_kind);
  KOT_Graphic_Master *new_axis(ZQ_Class *axis_class, ZQ_Class *formatter_class, ZQ_Class *autoscaler_class,
                               KOT_Graphic_Master *grid, const char *title);
  void copy_mappings_to_data_layers();
  void set_axis_title(KOT_Graphic_Master *axis, KOF_Widestring *title);
  void set_axis_title_color(KOT_Graphic_Master *axis, KOT_Color_Value *color);
  uint8_t pass_data_ranges(bool autoscale);
};

extern "C" void HK_multiple_coordinate_graph_template_class_setup(int32_t phase);
