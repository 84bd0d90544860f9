#pragma once

// The bar and column chart makers: one bar per request value, made by the
// engine's bar chart listing inside the group "DRU_group" of the graph
// "DRU_graph" of a template book; coloured from the colour table, one
// fill colour or per-bar colour keys, stacked and extruded as the request
// asks, with the category axis labelled and scaled to the categories. The
// bar chart lays its bars along the y axis, the column chart along x.
//
// The listing is bound by class name ("HK_Bar_Chart_Listing") and driven
// by its operations' names; while the class is absent no bars are made,
// with one report, and the rest of the chart is drawn.

#include "pageview/charts/dru_graph_image_maker.h"

class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;
class KOT_Graphic_Master;

// The default fill colour (red 204, green 153, blue 102, alpha 255; red in
// the low byte).
constexpr uint32_t DRU_BAR_DEFAULT_FILL_COLOR = 0xff6699ccu;
// Listing orientations.
constexpr uint32_t DRU_BAR_ORIENTATION_COLUMNS = 1;
constexpr uint32_t DRU_BAR_ORIENTATION_BARS = 2;
// Category counts up to this many are scaled one tick a category without
// labels; more are left to the axis's automatic mode.
constexpr uint32_t DRU_BAR_MAXIMUM_FIXED_CATEGORIES = 20;
// The engine's automatic autoscale mode.
constexpr uint32_t DRU_BAR_AUTOMATIC_AUTOSCALE_MODE = 10002;
// Container kinds of the template's graphics.
constexpr uint32_t DRU_CONTAINER_KIND_GRAPH = 2;
constexpr uint32_t DRU_CONTAINER_KIND_SIMPLE_GROUP = 101;

class DRU_Bar_Chart_Maker : public DRU_Data_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Bar_Chart_Maker)

  KOT_Graphic_Master *bar_group = nullptr;   // inside the view, not retained
  KOF_Object_Array *data_series = nullptr;   // double arrays, owned
  uint32_t fill_color = DRU_BAR_DEFAULT_FILL_COLOR;
  uint8_t has_fill_color = 0;
  uint8_t has_labels = 0;
  uint8_t does_stack_bars = 0;
  double bar_half_width = 0.25;
  ZQ_Root *bar_listing = nullptr;            // owned; nil while its class is absent
  KOF_Object_Array *labels = nullptr;        // label texts (UTF-8), owned
  KOF_String *fill_color_key = nullptr;      // the request's index owns the keys
  KOF_String *does_stack_bars_key = nullptr;
  KOF_String *bar_half_width_key = nullptr;
  KOF_Widestring *graph_name = nullptr;      // owned; nil without a view
  KOF_Widestring *group_name = nullptr;
  int32_t last_template_variant = -1;
  uint8_t listing_reported = 0;

  static void DRU_set_up_class();
  DRU_Maker_Attributes *DRU_make_default_attributes() override;
  DRU_Bar_Chart_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  uint32_t DRU_read_request() override;
  void DRU_choose_template() override;
  void DRU_load_template_named(KOF_String *name) override;
  void DRU_find_template_graphics() override;
  void DRU_apply_titles() override;
  void DRU_fill_data() override;
  void DRU_apply_axis_limits() override;
  void DRU_apply_legend() override;
  void DRU_end_request() override;

  // The colours of one series of `count` bars: the base colours with the
  // per-bar colour keys ("fill_color_1", ...) applied. A new list when a
  // key is given, else the base list; the caller releases the result.
  KOF_Object_Array *DRU_bar_colors_from_count(KOF_Object_Array *colors, uint32_t count);
  // The label texts as the axis's tick labels (tick i shows text i).
  void DRU_apply_labels_to_axis(KOT_Graphic_Master *axis);
  // Every series handed to the bar listing, inside the bar group.
  void DRU_fill_bars();
  virtual void DRU_apply_category_labels();
  // One tick and grid line a category (0 to n + 1), or the automatic mode.
  void DRU_scale_category_axis_grid(KOT_Graphic_Master *axis, KOT_Graphic_Master *grid);
  virtual void DRU_scale_category_axis();

  KOT_Graphic_Master *get_DRU_bar_group() const { return bar_group; }
  void set_DRU_bar_group(KOT_Graphic_Master *group) { bar_group = group; }
  KOF_Object_Array *get_DRU_data_series() const { return data_series; }
  void set_DRU_data_series(KOF_Object_Array *series);
  uint32_t get_DRU_fill_color() const { return fill_color; }
  void set_DRU_fill_color(uint32_t packed) { fill_color = packed; }
  uint8_t get_DRU_has_fill_color() const { return has_fill_color; }
  void set_DRU_has_fill_color(uint8_t flag) { has_fill_color = flag; }
  uint8_t get_DRU_has_labels() const { return has_labels; }
  void set_DRU_has_labels(uint8_t flag) { has_labels = flag; }
  uint8_t get_DRU_does_stack_bars() const { return does_stack_bars; }
  void set_DRU_does_stack_bars(uint8_t flag) { does_stack_bars = flag; }
  double get_DRU_bar_half_width() const { return bar_half_width; }
  void set_DRU_bar_half_width(double value) { bar_half_width = value; }
  ZQ_Root *get_DRU_bar_listing() const { return bar_listing; }
  void set_DRU_bar_listing(ZQ_Root *listing);
  KOF_Object_Array *get_DRU_labels() const { return labels; }
  void set_DRU_labels(KOF_Object_Array *list);

 protected:
  ~DRU_Bar_Chart_Maker() override;
  // The maker kind's names and orientation.
  virtual const char *template_name_for_variant(int32_t variant) const;
  virtual uint32_t listing_orientation() const { return DRU_BAR_ORIENTATION_BARS; }
  // The category axis and grid of the graph (y for bars, x for columns).
  virtual KOT_Graphic_Master *category_axis();
  virtual KOT_Graphic_Master *category_grid();
  void set_maker_names(const char *color_table, const char *default_template, const char *attributes);
  // The number of categories: the series count when there are two or
  // more, else the single series' length.
  uint32_t category_count() const;
  // Sends an operation to the listing by name (nothing without one).
  bool send_to_listing(const char *selector, const char *types, void *const *args, void *result = nullptr);
};

class DRU_Column_Chart_Maker : public DRU_Bar_Chart_Maker {
  ZQ_DECLARE_CLASS(DRU_Column_Chart_Maker)

  static void DRU_set_up_class();
  DRU_Maker_Attributes *DRU_make_default_attributes() override;
  DRU_Column_Chart_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_load_template_named(KOF_String *name) override;
  void DRU_choose_template() override;
  void DRU_apply_category_labels() override;
  void DRU_scale_category_axis() override;

 protected:
  const char *template_name_for_variant(int32_t variant) const override;
  uint32_t listing_orientation() const override { return DRU_BAR_ORIENTATION_COLUMNS; }
  KOT_Graphic_Master *category_axis() override;
  KOT_Graphic_Master *category_grid() override;
};
