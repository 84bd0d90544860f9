#pragma once

// The simple graph makers of the short positional request form: "line" and
// "area" draw their series straight into a default graph of the image
// size, without a template book. Components from the request's form index
// s: title, x-axis title, y-axis title, then pairs of x and y number lists
// (commas and white space between numbers), one series per complete pair.

#include "pageview/charts/dru_graph_image_maker.h"

class DRU_Function_Data_Parser;
class KOF_Float_Array;
class KOF_Object_Array;

// The standing notice every image of these makers carries (seven
// characters).
extern const char DRU_SIMPLE_MAKER_NOTICE[];

class DRU_Line_Image_Maker : public DRU_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Line_Image_Maker)

  KOF_Object_Array *data_series = nullptr;  // point arrays, owned
  KOF_Float_Array *line_widths = nullptr;   // one per series, owned
  // Reads the series of a keyed request ("data_values", "data_1", ...).
  DRU_Function_Data_Parser *keyed_parser = nullptr;  // owned

  DRU_Line_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // The titles, then the series of the complete pairs; answers 2. A keyed
  // request gives its titles and series by key ("title", "x_title",
  // "y_title", "data_values" or "data_1", ...); without a point it is
  // refused with a page that says what to give.
  uint32_t DRU_read_request() override;
  // The default graph (once per view).
  void DRU_find_template_graphics() override;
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

class HK_Bar_Chart_Listing;
class HK_Pie_Chart_Listing;
class KOF_Double_Array;

// "bar" (horizontal bars) and "column" (vertical bars): title, x-axis
// title, y-axis title, then one values text at s + 3; the bars stand on a
// light blue extruded default graph without background panel, in colour
// table 0, and the value axis skips its first and last tick.
class DRU_Bar_Image_Maker : public DRU_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Bar_Image_Maker)

  HK_Bar_Chart_Listing *bar_listing = nullptr;  // owned
  KOF_Double_Array *values = nullptr;           // owned

  DRU_Bar_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // The titles, then the values; answers 2. A keyed request gives them by
  // key ("title", "x_title", "y_title", "data_values"); without a value it
  // is refused with a page that says what to give.
  uint32_t DRU_read_request() override;
  // The default graph, extruded and light blue, grids black.
  void DRU_find_template_graphics() override;
  // The titles, then the value axis's autoscaler.
  void DRU_apply_titles() override;
  void DRU_render() override;
  // One bar per value in a new group of the data foreground layer (the
  // previous group leaves it).
  virtual void DRU_make_bars();
  void DRU_end_request() override;

  HK_Bar_Chart_Listing *get_DRU_bar_listing() const { return bar_listing; }
  void set_DRU_bar_listing(HK_Bar_Chart_Listing *listing);
  KOF_Double_Array *get_DRU_values() const { return values; }
  void set_DRU_values(KOF_Double_Array *list);

 protected:
  ~DRU_Bar_Image_Maker() override;
  // The bars' orientation (2 horizontal here) and the value axis.
  virtual uint32_t bar_orientation() const;
  virtual KOT_Graphic_Master *value_axis() const;
};

class DRU_Column_Image_Maker : public DRU_Bar_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Column_Image_Maker)

 protected:
  uint32_t bar_orientation() const override;
  KOT_Graphic_Master *value_axis() const override;
};

// "pie": one values text at s + 0 drawn as wedges in colour table 0 inside
// a 20-point margin of the image; no graph, no titles, no axes.
class DRU_Pie_Image_Maker : public DRU_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Pie_Image_Maker)

  HK_Pie_Chart_Listing *pie_listing = nullptr;  // owned
  KOF_Double_Array *values = nullptr;           // owned

  DRU_Pie_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // The values only; answers 2. A keyed request gives them as
  // "data_values"; without a value it is refused as the bars are.
  uint32_t DRU_read_request() override;
  void DRU_render() override;
  virtual void DRU_make_pie();
  void DRU_end_request() override;

  HK_Pie_Chart_Listing *get_DRU_pie_listing() const { return pie_listing; }
  void set_DRU_pie_listing(HK_Pie_Chart_Listing *listing);
  KOF_Double_Array *get_DRU_values() const { return values; }
  void set_DRU_values(KOF_Double_Array *list);

 protected:
  ~DRU_Pie_Image_Maker() override;
};

// The pie's margin inside the image, points.
constexpr double DRU_SIMPLE_PIE_MARGIN = 20;
