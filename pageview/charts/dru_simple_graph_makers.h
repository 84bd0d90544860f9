#pragma once

// The simple graph makers of the short positional request form: "line" and
// "area" draw their series straight into a default graph of the image
// size, without a template book. Components from the request's form index
// s: title, x-axis title, y-axis title, then pairs of x and y number lists
// (commas and white space between numbers), one series per complete pair.

#include "pageview/charts/dru_graph_image_maker.h"

class KOF_Float_Array;
class KOF_Object_Array;

// The standing notice every image of these makers carries (seven
// characters).
extern const char DRU_SIMPLE_MAKER_NOTICE[];

class DRU_Line_Image_Maker : public DRU_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Line_Image_Maker)

  KOF_Object_Array *data_series = nullptr;  // point arrays, owned
  KOF_Float_Array *line_widths = nullptr;   // one per series, owned

  DRU_Line_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // The titles, then the series of the complete pairs; answers 2.
  uint32_t DRU_read_request() override;
  // The default graph (once per view).
  virtual void DRU_find_template_graphics();
  // The view (made at the image size when there is none), titles, series
  // graphics and the error page; then the graph autoscales.
  void DRU_render() override;
  // One function graphic per series in colour table 0.
  virtual void DRU_make_series_graphics();
  void DRU_end_request() override;

  KOF_Object_Array *get_DRU_data_series() const { return data_series; }
  void set_DRU_data_series(KOF_Object_Array *series);
  KOF_Float_Array *get_DRU_line_widths() const { return line_widths; }
  void set_DRU_line_widths(KOF_Float_Array *widths);

 protected:
  ~DRU_Line_Image_Maker() override;
  // A series graphic's look: a solid stroke of the width (line), or a
  // fill to the base line (area).
  virtual void style_series_graphic(KOT_Graphic_Master *graphic, uint32_t index, ZQ_Root *color);
};

// The same series filled to their base line, clipped to the graph frame.
class DRU_Area_Image_Maker : public DRU_Line_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Area_Image_Maker)
  void DRU_find_template_graphics() override;

 protected:
  void style_series_graphic(KOT_Graphic_Master *graphic, uint32_t index, ZQ_Root *color) override;
};
