#pragma once

// The line graph template makers: x-y series drawn into the graph named
// "DRU_graph" of a template book chosen by graph type (linear,
// logarithmic, date, polar, two y axes), one graphic per series in the
// graph's data foreground layer.

#include "pageview/charts/dru_graph_image_maker.h"

class KOF_Float_Array;
class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;
class KOT_Color_Value;
class KOT_Graphic_Master;

// Number of graph types a line maker chooses its template from.
constexpr uint32_t DRU_LINE_TEMPLATE_COUNT = 8;
// The graph type index of two-axis mode.
constexpr uint32_t DRU_TWO_AXIS_GRAPH_TYPE = 7;
// The fill colour of the area and scatter makers while their key is absent
// (red in the low byte, alpha in the high byte).
constexpr uint32_t DRU_DEFAULT_FILL_COLOR = 0xff6699ccu;
// Named series prototypes exist for the first positions of a pass only.
constexpr uint32_t DRU_NAMED_SERIES_PROTOTYPE_LIMIT = 100;

extern const char *const DRU_LINE_TEMPLATE_NAMES[DRU_LINE_TEMPLATE_COUNT];
extern const char *const DRU_AREA_TEMPLATE_NAMES[DRU_LINE_TEMPLATE_COUNT];
extern const char *const DRU_SCATTER_TEMPLATE_NAMES[DRU_LINE_TEMPLATE_COUNT];

class DRU_Line_Graph_Maker : public DRU_Data_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Line_Graph_Maker)

  KOF_String *line_color_key = nullptr;  // the request's index owns the keys
  KOF_String *y1_line_color_key = nullptr;
  KOF_String *y2_line_color_key = nullptr;
  // Interned in the loaded template's graphic name table; nil without one.
  KOF_Widestring *graph_name = nullptr;
  KOF_Widestring *graphic_prototype_name = nullptr;
  KOF_Widestring *y1_graphic_prototype_name = nullptr;
  KOF_Widestring *y2_graphic_prototype_name = nullptr;
  // Taken out of the graph's data foreground layer; retained.
  KOT_Graphic_Master *graphic_prototype = nullptr;
  KOT_Graphic_Master *y1_graphic_prototype = nullptr;
  KOT_Graphic_Master *y2_graphic_prototype = nullptr;
  KOF_Object_Array *data_series = nullptr;  // point arrays, owned
  KOF_Object_Array *y1_data_series = nullptr;
  KOF_Object_Array *y2_data_series = nullptr;
  KOT_Color_Value *line_color = nullptr;  // owned, nil when the key is absent
  KOT_Color_Value *y1_line_color = nullptr;
  KOT_Color_Value *y2_line_color = nullptr;
  KOF_Float_Array *line_widths = nullptr;  // owned, one per series
  KOF_Object_Array *labels = nullptr;      // label texts by index, nil where absent
  uint8_t has_labels = 0;
  uint32_t series_count = 0;
  int32_t last_graph_type_index = -1;
  // The colour of the series before, for passes with an empty colour list.
  KOT_Color_Value *previous_series_color = nullptr;  // not owned

  static ZQ_Class *DRU_data_parser_class();
  DRU_Line_Graph_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_load_template_named(KOF_String *name) override;
  void DRU_find_template_graphics() override;
  void DRU_choose_template() override;
  uint32_t DRU_read_request() override;
  void DRU_apply_titles() override;
  virtual KOT_Graphic_Master *DRU_series_graphic_from_parent_index_count_color(KOT_Graphic_Master *prototype,
                                                                              KOT_Graphic_Master *parent,
                                                                              uint32_t index, uint32_t count,
                                                                              KOT_Color_Value *color);
  void DRU_fill_data() override;
  void DRU_apply_axis_limits() override;
  // The graph's frame drawn in where its labels or titles (those of the
  // second y axis, slanted dates) pass the image, the axes laid out again.
  void DRU_keep_graph_inside_image() override;
  void DRU_apply_legend() override;
  void DRU_apply_trends() override;
  void DRU_take_client_record(NEV_Server_Client_Record *record) override;
  void DRU_finish_render() override;
  void DRU_end_request() override;
  // The template names by graph type index (the maker kind's column).
  virtual const char *const *DRU_template_names() const { return DRU_LINE_TEMPLATE_NAMES; }

  KOF_Object_Array *get_DRU_data_series() const { return data_series; }
  void set_DRU_data_series(KOF_Object_Array *series);
  KOF_Float_Array *get_DRU_line_widths() const { return line_widths; }
  void set_DRU_line_widths(KOF_Float_Array *widths);
  KOT_Color_Value *get_DRU_line_color() const { return line_color; }
  void set_DRU_line_color(KOT_Color_Value *color);
  uint8_t get_DRU_has_labels() const { return has_labels; }
  void set_DRU_has_labels(uint8_t flag) { has_labels = flag; }
  KOF_Object_Array *get_DRU_labels() const { return labels; }
  void set_DRU_labels(KOF_Object_Array *list);
  KOT_Graphic_Master *get_DRU_graphic_prototype() const { return graphic_prototype; }
  void set_DRU_graphic_prototype(KOT_Graphic_Master *graphic);
  KOT_Graphic_Master *get_DRU_y1_graphic_prototype() const { return y1_graphic_prototype; }
  void set_DRU_y1_graphic_prototype(KOT_Graphic_Master *graphic);
  KOT_Graphic_Master *get_DRU_y2_graphic_prototype() const { return y2_graphic_prototype; }
  void set_DRU_y2_graphic_prototype(KOT_Graphic_Master *graphic);
  KOF_Object_Array *get_DRU_y1_data_series() const { return y1_data_series; }
  void set_DRU_y1_data_series(KOF_Object_Array *series);
  KOF_Object_Array *get_DRU_y2_data_series() const { return y2_data_series; }
  void set_DRU_y2_data_series(KOF_Object_Array *series);
  KOT_Color_Value *get_DRU_y1_line_color() const { return y1_line_color; }
  void set_DRU_y1_line_color(KOT_Color_Value *color);
  KOT_Color_Value *get_DRU_y2_line_color() const { return y2_line_color; }
  void set_DRU_y2_line_color(KOT_Color_Value *color);
  uint32_t get_DRU_series_count() const { return series_count; }
  int32_t get_DRU_last_graph_type_index() const { return last_graph_type_index; }

 protected:
  ~DRU_Line_Graph_Maker() override;
  // The series index's colour from the pass's colour list.
  KOT_Color_Value *series_color_in(KOF_Object_Array *colors, uint32_t index);
  // The three names and the colour-table name of the maker kind.
  void set_template_names(const char *color_table, const char *default_template, const char *attributes);
  // Drops the series, colours and line widths of the request.
  void drop_request_data();
  // The colour of `key` when present (a new value), else nil.
  KOT_Color_Value *color_of_key(KOF_String *key);
  // The graph's x axis (the first one in two-axis mode).
  KOT_Graphic_Master *label_axis();
};

// The chart maker's "line": the line maker as it is.
class DRU_Line_Graph_Variant_Maker : public DRU_Line_Graph_Maker {
  ZQ_DECLARE_CLASS(DRU_Line_Graph_Variant_Maker)
  DRU_Line_Graph_Variant_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
};

// Series filled to their base line, not stroked; "area_color" fills them
// with rising alphas.
class DRU_Area_Graph_Maker : public DRU_Line_Graph_Maker {
  ZQ_DECLARE_CLASS(DRU_Area_Graph_Maker)

  KOF_String *fill_color_key = nullptr;
  uint8_t has_fill_color = 0;
  uint32_t fill_color = DRU_DEFAULT_FILL_COLOR;

  DRU_Area_Graph_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  uint32_t DRU_read_request() override;
  KOT_Graphic_Master *DRU_series_graphic_from_parent_index_count_color(KOT_Graphic_Master *prototype,
                                                                      KOT_Graphic_Master *parent, uint32_t index,
                                                                      uint32_t count, KOT_Color_Value *color) override;
  const char *const *DRU_template_names() const override { return DRU_AREA_TEMPLATE_NAMES; }

  uint8_t get_DRU_has_fill_color() const { return has_fill_color; }
  void set_DRU_has_fill_color(uint8_t flag) { has_fill_color = flag; }
  uint32_t get_DRU_fill_color() const { return fill_color; }
  void set_DRU_fill_color(uint32_t packed) { fill_color = packed; }
};

// Series as filled markers without a line; "fill_color" colours them.
class DRU_Scatter_Graph_Maker : public DRU_Line_Graph_Maker {
  ZQ_DECLARE_CLASS(DRU_Scatter_Graph_Maker)

  KOF_String *fill_color_key = nullptr;
  uint8_t has_fill_color = 0;
  uint32_t fill_color = DRU_DEFAULT_FILL_COLOR;

  static ZQ_Class *DRU_data_parser_class();
  DRU_Scatter_Graph_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  uint32_t DRU_read_request() override;
  KOT_Graphic_Master *DRU_series_graphic_from_parent_index_count_color(KOT_Graphic_Master *prototype,
                                                                      KOT_Graphic_Master *parent, uint32_t index,
                                                                      uint32_t count, KOT_Color_Value *color) override;
  const char *const *DRU_template_names() const override { return DRU_SCATTER_TEMPLATE_NAMES; }

  uint8_t get_DRU_has_fill_color() const { return has_fill_color; }
  void set_DRU_has_fill_color(uint8_t flag) { has_fill_color = flag; }
  uint32_t get_DRU_fill_color() const { return fill_color; }
  void set_DRU_fill_color(uint32_t packed) { fill_color = packed; }
};

class HK_Graph;
// A graph of several coordinates read from a book: its data foreground
// layer maps through every coordinate of the graph, so that a graphic on
// the second coordinate follows the second y axis.
void DRU_share_graph_coordinates(HK_Graph *graph, KOT_Graphic_Master *foreground);

// A packed colour (red in the low byte, alpha in the high byte) as a new
// colour value.
KOT_Color_Value *DRU_new_color_from_packed(uint32_t packed);
