#pragma once

// The perspective chart makers: three-dimensional charts from template
// books whose "DRU_graph" is a perspective graph, as sub-makers of the
// chart maker (chart types 9 scatter, 8 surface and 11 volume). The base
// finds the graph, the main title label and the data graphic
// "DRU_graphic_prototype" (which shows the data itself), titles the three
// axes, turns the view to the "observer_angles" (three numbers, radians:
// phi, theta, psi, separated by white space) and autoscales the axes to
// the data's bounds. Each subclass fills its data graphic: 3-D points, or
// values over an x-y grid (default side ⌊√n + 0.5⌋) or an x-y-z grid
// (default side ⌊∛n + 0.5⌋).

#include "arrays/core/kog_types.h"
#include "pageview/charts/dru_graph_image_maker.h"

class DRU_Color_Map_Parser;
class DRU_Grid_Parser;
class HK_Axis_Draw;
class KOF_Double_Array;
class KOF_Widestring;
class KOG_Point3D_Array;
class RP_Point_Map3D_Data;
class RP_Scatter3D_Data;
class RP_Volume3D_Data;

// The most axis titles one request leaves out (two axes on each of six
// planes).
inline constexpr uint32_t DRU_PERSPECTIVE_HIDDEN_TITLES = 12;
constexpr const char *DRU_PERSPECTIVE_SCATTER_TEMPLATE = "DRUT_Perspective_Scatter_Chart";
constexpr const char *DRU_PERSPECTIVE_SURFACE_TEMPLATE = "DRUT_Perspective_Surface_Chart";
constexpr const char *DRU_PERSPECTIVE_VOLUME_TEMPLATE = "DRUT_Perspective_Volume_Chart";

class DRU_Perspective_Chart_Maker : public DRU_Data_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Perspective_Chart_Maker)

  DRU_Color_Map_Parser *color_map_parser = nullptr;  // owned, made by the subclasses
  DRU_Grid_Parser *grid_parser = nullptr;            // owned, made by the subclasses (none: scatter)
  double phi = 0;
  double theta = 0;
  double psi = 0;
  uint8_t has_observer_angles = 0;
  KOF_String *observer_angles_key = nullptr;       // the key reader's
  KOF_Widestring *main_title_label_name = nullptr;  // owned; nil without a view
  KOF_Widestring *graph_name = nullptr;             // owned; nil without a view
  KOF_Widestring *prototype_name = nullptr;         // owned; nil without a view
  KOT_Graphic_Master *main_title_label = nullptr;   // in the view, not retained
  KOT_Graphic_Master *graphic_prototype = nullptr;  // in the view, not retained: the data graphic
  // NO when the request's data cannot make a picture (the reason is on the
  // error page): the graph is not drawn. YES again at every request.
  uint8_t shows_graph = 1;
  // YES while the tick labels of this request are thinned; the
  // autoscaled increments (x, y, z) they go back to at its end.
  uint8_t labels_thinned = 0;
  KOG_Point3D autoscaled_increments = {0, 0, 0};
  // The axes whose titles this request leaves out (in the view, not
  // retained), shown again at its end.
  HK_Axis_Draw *hidden_titles[DRU_PERSPECTIVE_HIDDEN_TITLES] = {};
  uint32_t hidden_title_count = 0;

  DRU_Perspective_Chart_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_load_template_named(KOF_String *name) override;
  // Unless a primary template was asked, the default template.
  void DRU_choose_template() override;
  // The graph maker's keys, then "observer_angles".
  void DRU_apply_template_keys() override;
  uint32_t DRU_read_request() override;
  void DRU_find_template_graphics() override;
  // The title into the main title label, the axis titles (2 x, 3 y, 4 z),
  // then the observer angles when the request gave them.
  void DRU_apply_titles() override;
  // The three axes autoscaled to the data graphic's bounds.
  void DRU_apply_axis_limits() override;
  // The base's render, then the graph laid out for the image size (or
  // left undrawn when its data graphic cannot be drawn), and the error
  // page placed under the title.
  void DRU_render() override;
  // The graph's frame becomes the square whose drawn box (the projected
  // planes, their tick labels and axis titles) fills the image less 8
  // points at each side and 6 below the title, centred in that room;
  // where the side leaves an axis's tick labels too close, they are
  // thinned out and the graph is placed again.
  virtual void DRU_fit_graph_to_image();
  // An axis title that runs into another axis's tick labels or title is
  // left out for this request; each data axis whose shown tick labels
  // stand too close for a gap between neighbours gets the smallest whole
  // multiple of its increment that divides its steps and parts them (both
  // ends keep their labels). YES when anything changed.
  uint8_t DRU_thin_crowded_labels();
  void DRU_end_request() override;

  DRU_Color_Map_Parser *get_DRU_color_map_parser() const { return color_map_parser; }
  void set_DRU_color_map_parser(DRU_Color_Map_Parser *parser);
  DRU_Grid_Parser *get_DRU_grid_parser() const { return grid_parser; }
  void set_DRU_grid_parser(DRU_Grid_Parser *parser);
  KOT_Graphic_Master *get_DRU_main_title_label() const { return main_title_label; }
  void set_DRU_main_title_label(KOT_Graphic_Master *label) { main_title_label = label; }
  KOT_Graphic_Master *get_DRU_graphic_prototype() const { return graphic_prototype; }
  void set_DRU_graphic_prototype(KOT_Graphic_Master *graphic) { graphic_prototype = graphic; }
  double get_DRU_phi() const { return phi; }
  double get_DRU_theta() const { return theta; }
  double get_DRU_psi() const { return psi; }
  uint8_t get_DRU_has_observer_angles() const { return has_observer_angles; }
  uint8_t get_DRU_shows_graph() const { return shows_graph; }
  void set_DRU_shows_graph(uint8_t flag) { shows_graph = flag; }

 protected:
  ~DRU_Perspective_Chart_Maker() override;
  // The subclasses' one template: chosen afresh after every request.
  void choose_only_template(const char *name);
};

class DRU_Perspective_Scatter_Chart_Maker : public DRU_Perspective_Chart_Maker {
  ZQ_DECLARE_CLASS(DRU_Perspective_Scatter_Chart_Maker)

  KOG_Point3D_Array *points3d = nullptr;        // owned
  RP_Scatter3D_Data *scatter3d_data = nullptr;  // owned

  DRU_Perspective_Scatter_Chart_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_choose_template() override;
  uint32_t DRU_read_request() override;
  void DRU_fill_data() override;
  void DRU_end_request() override;

  KOG_Point3D_Array *get_DRU_points3d() const { return points3d; }
  void set_DRU_points3d(KOG_Point3D_Array *points);
  RP_Scatter3D_Data *get_DRU_scatter3d_data() const { return scatter3d_data; }
  void set_DRU_scatter3d_data(RP_Scatter3D_Data *coder);

 protected:
  ~DRU_Perspective_Scatter_Chart_Maker() override;
};

class DRU_Perspective_Surface_Chart_Maker : public DRU_Perspective_Chart_Maker {
  ZQ_DECLARE_CLASS(DRU_Perspective_Surface_Chart_Maker)

  KOF_Double_Array *z_values = nullptr;             // owned
  RP_Point_Map3D_Data *data_text_coder = nullptr;   // owned

  DRU_Perspective_Surface_Chart_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_choose_template() override;
  uint32_t DRU_read_request() override;
  void DRU_fill_data() override;
  void DRU_end_request() override;

  KOF_Double_Array *get_DRU_z_values() const { return z_values; }
  void set_DRU_z_values(KOF_Double_Array *values);
  RP_Point_Map3D_Data *get_DRU_data_text_coder() const { return data_text_coder; }
  void set_DRU_data_text_coder(RP_Point_Map3D_Data *coder);

 protected:
  ~DRU_Perspective_Surface_Chart_Maker() override;
};

class DRU_Perspective_Volume_Chart_Maker : public DRU_Perspective_Chart_Maker {
  ZQ_DECLARE_CLASS(DRU_Perspective_Volume_Chart_Maker)

  KOF_Double_Array *z_values = nullptr;     // owned
  RP_Volume3D_Data *volume_data = nullptr;  // owned

  DRU_Perspective_Volume_Chart_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_choose_template() override;
  uint32_t DRU_read_request() override;
  void DRU_fill_data() override;
  void DRU_end_request() override;

  KOF_Double_Array *get_DRU_z_values() const { return z_values; }
  void set_DRU_z_values(KOF_Double_Array *values);
  RP_Volume3D_Data *get_DRU_volume_data() const { return volume_data; }
  void set_DRU_volume_data(RP_Volume3D_Data *coder);

 protected:
  ~DRU_Perspective_Volume_Chart_Maker() override;
};

// The default grid sides of n values: ⌊√n + 0.5⌋ and ⌊∛n + 0.5⌋.
uint32_t DRU_perspective_square_side(uint32_t count);
uint32_t DRU_perspective_cube_side(uint32_t count);
// Three numbers read in turn from the text (each reading looks at no more
// than the next 31 characters and skips leading white space): 1 and the
// angles when all three read, 0 otherwise.
uint8_t DRU_read_observer_angles(KOF_String *text, double angles[3]);
