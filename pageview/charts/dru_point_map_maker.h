#pragma once

// The point map chart maker: a grid of request values painted through a
// colour map in the point map of a template's graph, with the grid's
// lengths and ranges, the colour map keys and an optional clip range.

#include "pageview/charts/dru_graph_image_maker.h"

class DRU_Color_Map_Parser;
class DRU_Grid_Parser;
class HK_Point_Map_Data_Text;
class KOF_Double_Array;
class KOF_String;
class KOF_Widestring;
class KOT_Graphic_Master;

constexpr uint32_t DRU_POINT_MAP_TEMPLATE_COUNT = 7;
extern const char *const DRU_POINT_MAP_TEMPLATE_NAMES[DRU_POINT_MAP_TEMPLATE_COUNT];
// A grid may hold this many cells even when fewer values are given; past
// it, a grid needs no more cells than there are values.
constexpr uint64_t DRU_POINT_MAP_FREE_CELLS = 65536;

class DRU_Point_Map_Chart_Maker : public DRU_Data_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Point_Map_Chart_Maker)

  KOF_Double_Array *z_values = nullptr;             // owned
  HK_Point_Map_Data_Text *data_text_coder = nullptr;  // owned
  DRU_Color_Map_Parser *color_map_parser = nullptr;   // owned
  DRU_Grid_Parser *grid_parser = nullptr;             // owned
  double clip_minimum = 0;
  double clip_maximum = 0;
  uint8_t clips_data = 0;
  KOF_String *clip_data_maximum_key = nullptr;  // the request's index owns the keys
  KOF_String *clip_data_minimum_key = nullptr;
  KOF_Widestring *graph_name = nullptr;  // owned; nil without a template view
  KOF_Widestring *point_map_name = nullptr;
  KOT_Graphic_Master *point_map = nullptr;  // inside the view, not retained
  int32_t last_point_map_template_index = -1;

  DRU_Point_Map_Chart_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_load_template_named(KOF_String *name) override;
  void DRU_choose_template() override;
  uint32_t DRU_read_request() override;
  void DRU_find_template_graphics() override;
  void DRU_fill_data() override;
  void DRU_apply_axis_limits() override;
  void DRU_end_request() override;

  KOF_Double_Array *get_DRU_z_values() const { return z_values; }
  void set_DRU_z_values(KOF_Double_Array *values);
  HK_Point_Map_Data_Text *get_DRU_data_text_coder() const { return data_text_coder; }
  void set_DRU_data_text_coder(HK_Point_Map_Data_Text *coder);
  DRU_Color_Map_Parser *get_DRU_color_map_parser() const { return color_map_parser; }
  void set_DRU_color_map_parser(DRU_Color_Map_Parser *parser);
  DRU_Grid_Parser *get_DRU_grid_parser() const { return grid_parser; }
  void set_DRU_grid_parser(DRU_Grid_Parser *parser);
  KOT_Graphic_Master *get_DRU_point_map() const { return point_map; }
  void set_DRU_point_map(KOT_Graphic_Master *graphic) { point_map = graphic; }
  double get_DRU_clip_minimum() const { return clip_minimum; }
  void set_DRU_clip_minimum(double value) { clip_minimum = value; }
  double get_DRU_clip_maximum() const { return clip_maximum; }
  void set_DRU_clip_maximum(double value) { clip_maximum = value; }
  uint8_t get_DRU_clips_data() const { return clips_data; }
  void set_DRU_clips_data(uint8_t flag) { clips_data = flag; }

 protected:
  ~DRU_Point_Map_Chart_Maker() override;
};
