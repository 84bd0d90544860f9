// The point-map inspector and its colour-map page. The inspector edits the
// grid of a point map (lengths and limits of x and y, validated together
// and corrected when they do not fit the values), the amplitude and angle
// units, and hosts the colour-map page: the fill gradient's two colour
// maps (type, length of at most 25000, end colours) from which the engine
// computes the map's colours, and the clipping of the values.
#pragma once

#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

class HK_Fill_Gradient;
class KOG_Hepta_Array;
class KOF_Widestring;

// The longest colour map.
inline constexpr uint32_t HKE_COLOR_MAP_LENGTH_LIMIT = 25000;

// The grid a point map of `count` values takes for typed lengths: a zero
// length makes the grid square (x = floor(√n + 0.5), y = n / x; 0 by 0 for
// no values), a grid larger than the values keeps x and shortens y. The
// note written to the console, or nil.
const char *HKE_point_map_fit_grid(uint32_t count, uint32_t *x_length, uint32_t *y_length);

class HKE_Color_Map_Editor_Surrogate : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Color_Map_Editor_Surrogate)

  ZQ_Root *color_map_1_type_popup = nullptr, *color_map_11_color_well = nullptr, *color_map_12_color_well = nullptr;
  ZQ_Root *color_map_1_length_text_field = nullptr, *color_map_1_length_stepper = nullptr;
  ZQ_Root *color_map_2_type_popup = nullptr, *color_map_21_color_well = nullptr, *color_map_22_color_well = nullptr;
  ZQ_Root *color_map_2_length_text_field = nullptr, *color_map_2_length_stepper = nullptr;
  ZQ_Root *color_component_graph = nullptr, *vertical_color_map_graph = nullptr, *horizontal_color_map_graph = nullptr;
  ZQ_Root *does_use_clip_data_button = nullptr;
  ZQ_Root *data_minimum_text_field = nullptr, *data_maximum_text_field = nullptr;
  ZQ_Root *clip_data_minimum_text_field = nullptr, *clip_data_minimum_stepper = nullptr;
  ZQ_Root *clip_data_maximum_text_field = nullptr, *clip_data_maximum_stepper = nullptr;
  ZQ_Root *host_inspector = nullptr;       // not retained
  ZQ_Root *draw_part = nullptr;            // the host graphic's parts; not retained
  ZQ_Root *source_part = nullptr;
  HK_Fill_Gradient *fill_gradient = nullptr;     // not retained
  KOG_Hepta_Array *second_color_map = nullptr;   // the computed colours; not retained
  KOG_Hepta_Array *color_map = nullptr;          // the host's explicit map or nil; not retained
  KOF_Widestring *map_title = nullptr;           // owned
  double data_minimum = 0, data_maximum = 1.0;
  uint8_t clipping_shown = 0;
  double displayed_minimum = 0, displayed_maximum = 0;

  HKE_Color_Map_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_attach_fill_gradient_color_map_inspector(ZQ_Root *gradient, ZQ_Root *colors, ZQ_Root *host);
  // The same under the name the perspective inspectors send: the fill
  // gradient, the colour table it fills, the host inspector.
  virtual void HKE_attach_gradient_color_table_editor(ZQ_Root *gradient, ZQ_Root *color_table, ZQ_Root *host) {
    HKE_attach_fill_gradient_color_map_inspector(gradient, color_table, host);
  }
  virtual void HKE_begin_change();
  virtual void HKE_end_change();
  virtual void HKE_show_color_controls();
  virtual void HKE_show_clip_button();
  virtual void HKE_show_clip_minimum();
  virtual void HKE_show_clip_maximum();
  virtual void HKE_set_color_maps(ZQ_Root *sender);
  virtual void HKE_set_clips_data(ZQ_Root *sender);
  virtual void HKE_set_clip_minimum(ZQ_Root *sender);
  virtual void HKE_set_clip_maximum(ZQ_Root *sender);
  // The component graph and the two previews.
  virtual void HKE_update_component_graph();
  virtual void HKE_update_vertical_map_graph();
  virtual void HKE_update_horizontal_map_graph();
  // The colours in use: the host's colour map when it holds entries, else
  // the computed colours.
  KOG_Hepta_Array *get_HKE_colors_in_use();
  // The component curves the component graph's functions ask for by name.
  virtual void calculateRedCurve(ZQ_Root *graphic);
  virtual void calculateGreenCurve(ZQ_Root *graphic);
  virtual void calculateBlueCurve(ZQ_Root *graphic);
  virtual void calculateAlphaCurve(ZQ_Root *graphic);

  double get_HKE_data_minimum() { return data_minimum; }
  void set_HKE_data_minimum(double value) { data_minimum = value; }
  double get_HKE_data_maximum() { return data_maximum; }
  void set_HKE_data_maximum(double value) { data_maximum = value; }
  KOG_Hepta_Array *get_HKE_color_map() { return color_map; }
  void set_HKE_color_map(KOG_Hepta_Array *value) { color_map = value; }
  KOF_Widestring *get_HKE_map_title() { return map_title; }
  // The title of the mapped data (the map title by the name the perspective
  // inspectors send).
  KOF_Widestring *get_HKE_data_label() { return map_title; }
  HK_Fill_Gradient *get_HKE_fill_gradient() { return fill_gradient; }

 protected:
  ~HKE_Color_Map_Editor_Surrogate() override;
  void clip_action(ZQ_Root *sender, bool minimum);
  void component_curve(ZQ_Root *graphic, uint32_t component);
  void update_preview(ZQ_Root *graph, bool vertical);
  ZQ_Root *vertical_preview_map = nullptr;    // found on first use; not retained
  ZQ_Root *horizontal_preview_map = nullptr;
  void report(const char *message, ZQ_Root *view);
};

class HKE_Point_Map_Editor : public HKE_Data_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Point_Map_Editor)

  ZQ_Root *grid_x_length_text_field = nullptr, *grid_x_minimum_text_field = nullptr,
          *grid_x_maximum_text_field = nullptr;
  ZQ_Root *grid_y_length_text_field = nullptr, *grid_y_minimum_text_field = nullptr,
          *grid_y_maximum_text_field = nullptr;
  ZQ_Root *update_grid_button = nullptr;
  HKE_Color_Map_Editor_Surrogate *color_map_surrogate = nullptr;  // owned
  ZQ_Root *amplitude_dimension_popup = nullptr, *amplitude_unit_popup = nullptr;
  ZQ_Root *angle_dimension_popup = nullptr, *angle_unit_popup = nullptr;

  HKE_Point_Map_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  int32_t get_HKE_current_point_index() override;
  void HKE_show_data_tab() override;
  virtual void HKE_show_map_tab();
  virtual void HKE_update_grid_fields();
  virtual uint8_t HKE_validate_grid_fields(ZQ_Root *sender);
  virtual void HKE_grid_field_changed(ZQ_Root *sender);
  virtual void HKE_apply_grid(ZQ_Root *sender);
  virtual void HKE_apply_data(ZQ_Root *sender);
  virtual void HKE_update_amplitude_dimension();
  virtual void HKE_update_amplitude_unit();
  virtual void HKE_update_angle_dimension();
  virtual void HKE_update_angle_unit();
  virtual void HKE_set_amplitude_dimension(ZQ_Root *sender);
  virtual void HKE_set_amplitude_unit(ZQ_Root *sender);
  virtual void HKE_set_angle_dimension(ZQ_Root *sender);
  virtual void HKE_set_angle_unit(ZQ_Root *sender);
  virtual void HKE_update_color_map();
  // The point map's stroke and fill controls: the stroke unit button is
  // offered only with a stroke or with angles to draw.
  virtual void HKE_update_fill_type();
  virtual void HKE_update_stroke_unit_type();
  virtual void HKE_set_fill_type(ZQ_Root *sender);
  virtual void HKE_set_stroke_unit_type(ZQ_Root *sender);
  void HKE_fill_type_changed(ZQ_Root *sender) override { HKE_set_fill_type(sender); }
  void HKE_stroke_unit_changed(ZQ_Root *sender) override { HKE_set_stroke_unit_type(sender); }
  HKE_Color_Map_Editor_Surrogate *colormap() { return color_map_surrogate; }

 protected:
  ~HKE_Point_Map_Editor() override;
  void fit_and_apply(const char *change_name);
  void update_dimension(bool amplitude);
  void update_unit(bool amplitude);
  void set_dimension(bool amplitude);
  void set_unit(bool amplitude);
};

extern "C" {
void HKE_color_map_editor_surrogate_class_setup(int32_t mode);
void HKE_point_map_editor_class_setup(int32_t mode);
}
