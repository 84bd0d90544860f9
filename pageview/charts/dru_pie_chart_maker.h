#pragma once

// The pie chart maker: one slice per request value, built by the engine's
// pie chart listing inside the plain group "DRU_graph" of a template book,
// coloured from the colour table or one fill colour, labelled, drawn with
// depth or with its slices set apart as the chart format asks, and kept at
// the margins the template's group had from its view.
//
// The listing is bound by class name ("HK_Pie_Chart_Listing") and driven
// by its operations' names; while the class is absent no slices are made,
// with one report, and the title is still drawn.

#include "pageview/charts/dru_graph_image_maker.h"

class KOF_Double_Array;
class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;
class KOT_Graphic_Master;

// The default fill colour (red 204, green 153, blue 102, alpha 255).
constexpr uint32_t DRU_PIE_DEFAULT_FILL_COLOR = 0xff6699ccu;
constexpr uint32_t DRU_PIE_TEMPLATE_COUNT = 2;
extern const char *const DRU_PIE_TEMPLATE_NAMES[DRU_PIE_TEMPLATE_COUNT];

// The distances between the pie's group and the view's rectangle.
struct DRU_Frame_Insets {
  double left, bottom, right, top;
};

class DRU_Pie_Chart_Image_Maker : public DRU_Data_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Pie_Chart_Image_Maker)

  KOF_Double_Array *values = nullptr;  // owned
  KOF_String *fill_color_key = nullptr;  // the request's index owns it
  uint8_t has_fill_color = 0;
  uint32_t fill_color = DRU_PIE_DEFAULT_FILL_COLOR;
  KOF_Object_Array *labels = nullptr;  // label texts, owned list
  uint8_t has_labels = 0;
  KOF_Widestring *main_title_label_name = nullptr;  // owned; nil without a view
  KOF_Widestring *graph_name = nullptr;
  KOT_Graphic_Master *main_title_label = nullptr;  // inside the view, not retained
  DRU_Frame_Insets frame_insets = {0, 0, 0, 0};
  ZQ_Root *pie_listing = nullptr;  // owned; nil while its class is absent
  // The listing's flags of the last fill.
  uint8_t pie_labels_shown = 0;
  uint8_t pie_extruded = 0;
  uint8_t pie_exploded = 0;
  int32_t last_pie_template_index = -1;
  uint8_t listing_reported = 0;

  DRU_Pie_Chart_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_load_template_named(KOF_String *name) override;
  void DRU_choose_template() override;
  void set_DRU_event_qualifier(ZQ_Root *qualifier) override;
  uint32_t DRU_read_request() override;
  void DRU_find_template_graphics() override;
  void DRU_apply_titles() override;
  void DRU_fill_data() override;
  // No legend and no axes.
  void DRU_apply_legend() override;
  void DRU_apply_axis_limits() override;
  void DRU_end_request() override;
  // The view rectangle moved in by the frame insets.
  KOT_Rectangle DRU_pie_frame_in(KOT_Rectangle view_rectangle) const;

  KOT_Graphic_Master *get_DRU_main_title_label() const { return main_title_label; }
  void set_DRU_main_title_label(KOT_Graphic_Master *label) { main_title_label = label; }
  KOF_Double_Array *get_DRU_values() const { return values; }
  void set_DRU_values(KOF_Double_Array *list);
  uint32_t get_DRU_fill_color() const { return fill_color; }
  void set_DRU_fill_color(uint32_t packed) { fill_color = packed; }
  uint8_t get_DRU_has_fill_color() const { return has_fill_color; }
  void set_DRU_has_fill_color(uint8_t flag) { has_fill_color = flag; }
  uint8_t get_DRU_has_labels() const { return has_labels; }
  void set_DRU_has_labels(uint8_t flag) { has_labels = flag; }
  ZQ_Root *get_DRU_pie_listing() const { return pie_listing; }
  void set_DRU_pie_listing(ZQ_Root *listing);
  KOF_Object_Array *get_DRU_labels() const { return labels; }
  void set_DRU_labels(KOF_Object_Array *list);
  DRU_Frame_Insets get_DRU_frame_insets() const { return frame_insets; }
  void set_DRU_frame_insets(DRU_Frame_Insets insets) { frame_insets = insets; }
  uint8_t get_DRU_pie_labels_shown() const { return pie_labels_shown; }
  uint8_t get_DRU_pie_extruded() const { return pie_extruded; }
  uint8_t get_DRU_pie_exploded() const { return pie_exploded; }

 protected:
  ~DRU_Pie_Chart_Image_Maker() override;
  bool send_to_listing(const char *selector, const char *types, void *const *args);
  // The view's coordinate rectangle (all zero without a coordinate layer).
  KOT_Rectangle view_rectangle() const;
};
