// The graph template and assembler bases. A template is bound to one graph
// and builds its furniture in the background layer (the title label, the
// background and the frame rectangles, found and named by the view's
// graph names), sets the title text, moves the graph's frame so that its
// plot area lands on a rectangle and applies the fitting mode; axes,
// coordinates and autoscaling belong to the coordinate graphs' templates.
// An assembler builds a whole graph of one kind; the base only carries
// the settings the assemblers share.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "foundation/core/zq_root.h"

class KOT_Color_Value;
class HK_Coordinate_Mapping;
class HK_Graph;
class HK_Simple_Content_Index;
class KOF_Widestring;
class KOT_Graphic_Master;

// How HK_apply_fitting_mode fits the graph; any other value fits it to
// its reference rectangle.
enum HK_Fitting_Mode : uint32_t {
  HK_FIT_TO_REFERENCE = 0,
  HK_FIT_PLOT_AREA_TO_VIEW = 1,
  HK_FIT_KEEP_PLOT_AREA = 3,
};

class HK_Graph_Template : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graph_Template)

  uint8_t relayout_titles = 0;
  // Kept with its accessors; nothing reads it.
  uint8_t template_flag = 1;
  uint32_t fitting_mode = HK_FIT_TO_REFERENCE;
  HK_Graph *graph = nullptr;  // not owned
  // Owned; each caches one of the graph's layers and its parts.
  HK_Simple_Content_Index *background_content_index = nullptr;
  HK_Simple_Content_Index *foreground_content_index = nullptr;
  HK_Simple_Content_Index *data_background_content_index = nullptr;
  HK_Simple_Content_Index *data_foreground_content_index = nullptr;
  KOF_Widestring *text = nullptr;  // owned, room for 128 characters

  HK_Graph_Template *KOF_init() override;
  // Stores the graph and points the four indexes at its layers.
  virtual void HK_bind_template_to_graph(KOT_Graphic_Master *graph);

  // The title label when it exists and is active; the rectangles when
  // they exist; nil otherwise.
  virtual KOT_Graphic_Master *get_HK_title_graphic();
  virtual KOT_Graphic_Master *get_HK_background_graphic();
  virtual KOT_Graphic_Master *get_HK_frame_graphic();
  // Show the furniture, making it when absent.
  virtual KOT_Graphic_Master *HK_show_title();
  virtual void HK_show_background();
  // The background panel (a locked rectangle of grey 0.95 behind the graph).
  void HK_show_graph_background() { HK_show_background(); }
  virtual void HK_show_frame();
  // A text goes to the label (re-placed when relayout_titles is 1); nil
  // hides the label, which stays in the layer.
  virtual void set_HK_graph_title(KOF_Widestring *title);
  // Non-zero shows the title label (made when absent), 0 hides it.
  void set_HK_shows_graph_title(uint8_t shows);
  // The title of the y axis of the subcoordinate takes the colour.
  void HK_set_axis_title_color_for_subcoordinate(KOT_Color_Value *color, uint32_t index);

  virtual void HK_fit_graph_to_reference();
  // The frame that puts the plot area on the target with the margins kept;
  // an axis whose new extent is below 100 keeps the frame's.
  virtual void HK_fit_plot_area_to_rect(KOT_Rectangle target);
  virtual void HK_apply_fitting_mode();
  // Fits the graph again after its data changed (the fitting mode's fit).
  void HK_refit_graph() { HK_apply_fitting_mode(); }
  // After an autoscale changed a range: the graph's draw part pulls its
  // data again and the graph is fitted by the resize policy.
  void HK_refresh_graph_after_autoscale();
  // Lays the graph out again with the axes it holds, in the frame it has:
  // its draw part takes the axes' current ranges into the data coordinates
  // and places the axes, grids, title and data layers again. Whoever
  // changes an axis range behind the template (a live presenter's
  // autoscale) sends it.
  virtual void HK_apply_template();
  // The inspectors' name for laying the graph out again after a failed
  // autoscale.
  void HK_refit_graph_layout() { HK_apply_template(); }
  // YES when the data foreground layer holds graphics with valid bounds.
  virtual uint8_t HK_has_data_bounds();
  // The coordinate templates autoscale; these report here.
  virtual uint8_t HK_autoscale();
  virtual void HK_set_autoscaler_data_ranges();
  // The inspectors' names: the data limits handed to the autoscalers, and
  // the coordinate of an x and a y axis position (the subcoordinate of the
  // y position; nil beyond the list).
  void HK_update_data_limits() { HK_set_autoscaler_data_ranges(); }
  HK_Coordinate_Mapping *get_HK_coordinate_for_x_index_y_index(uint32_t x_index, uint32_t y_index) {
    (void)x_index;
    return HK_subcoordinate_at(y_index);
  }
  virtual KOT_Graphic_Master *HK_x_axis_at(uint32_t index);
  virtual KOT_Graphic_Master *HK_y_axis_at(uint32_t index);
  virtual HK_Coordinate_Mapping *HK_subcoordinate_at(uint32_t index);
  virtual HK_Coordinate_Mapping *HK_subcoordinate_for_at(ZQ_Root *graphic, uint32_t index);

  uint8_t get_HK_relayout_titles() const { return relayout_titles; }
  void set_HK_relayout_titles(uint8_t value) { relayout_titles = value; }
  // The inspectors' name of the same switch.
  void set_HK_relayouts_on_title_change(uint8_t value) { relayout_titles = value; }
  uint8_t get_HK_template_flag() const { return template_flag; }
  void set_HK_template_flag(uint8_t value) { template_flag = value; }
  uint32_t get_HK_fitting_mode() const { return fitting_mode; }
  void set_HK_fitting_mode(uint32_t value) { fitting_mode = value; }
  HK_Graph *get_HK_autoscaled_graph() const { return graph; }
  HK_Simple_Content_Index *get_HK_background_content_index() const { return background_content_index; }
  HK_Simple_Content_Index *get_HK_foreground_content_index() const { return foreground_content_index; }
  HK_Simple_Content_Index *get_HK_data_background_content_index() const { return data_background_content_index; }
  HK_Simple_Content_Index *get_HK_data_foreground_content_index() const { return data_foreground_content_index; }
  KOF_Widestring *get_HK_template_text() const { return text; }

  // One key, "placeholder"; nothing is written or read (a graph rebinds
  // its template after decoding).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Graph_Template() override;

 private:
  KOT_Graphic_Master *named_furniture(const char *getter, const char *fallback);
  KOT_Graphic_Master *new_rectangle(bool background);
  void rebuild_background_layer();
};

class HK_Graph_Assembler : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graph_Assembler)

  uint8_t shows_title = 1;
  HK_Graph_Template *graph_template = nullptr;  // not owned

  HK_Graph_Assembler *KOF_init() override;
  uint8_t get_HK_shows_title() const { return shows_title; }
  void set_HK_shows_title(uint8_t value) { shows_title = value; }
  // Whether assembled graphs get a title (the page grid is assembled without).
  uint8_t get_HK_assembles_title() const { return shows_title; }
  void set_HK_assembles_title(uint8_t value) { shows_title = value; }
  HK_Graph_Template *get_HK_graph_template() const { return graph_template; }
  void set_HK_graph_template(HK_Graph_Template *value) { graph_template = value; }
};

extern "C" void HK_graph_template_class_setup(int32_t phase);
