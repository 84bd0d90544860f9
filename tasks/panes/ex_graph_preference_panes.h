// The graph preference panes: the sheet in which the user edits the graph
// preferences of the current chart task. The base shows what every chart
// has (representation, chart kind, title, primary colour, legend, trend,
// grids, colour maps), the two- and three-dimensional panes add titles and
// limits of their axes, and the per-task panes their own controls (bar
// stacking and width, the density slice, histogram bins, the map). Every
// outlet is optional: a control the interface file does not connect is
// skipped. Main thread only.
#pragma once

#include "tasks/controllers/ex_view_controllers.h"

#include <cstdint>
#include <vector>

class KOF_String;
class EX_Chart_Task_View_Controller;
struct EX_Pane_Colour;
class EX_Graph_Preferences;

// A pane's chart table: the texts of the chart types, subtypes and formats
// in pop-up order.
struct EX_Pane_Chart_Table {
  const char *const *types;
  uint32_t type_count;
  const char *const *subtypes;
  uint32_t subtype_count;
  const char *const *formats;
  uint32_t format_count;
};
// A text's index in a list (0 when absent) and an index's text (the text
// of index 0 past the list).
uint32_t EX_pane_index_for_text(const char *const *list, uint32_t count, KOF_String *text);
KOF_String *EX_pane_text_for_index(const char *const *list, uint32_t count, uint32_t index);

// The class operations of a pane's chart table.
#define EX_PANE_CHART_TABLE_OPERATIONS()                                       \
  static uint32_t EX_chart_type_index_for_string(KOF_String *text);           \
  static uint32_t EX_chart_subtype_index_for_string(KOF_String *text);        \
  static uint32_t EX_chart_format_type_index_for_string(KOF_String *text);    \
  static KOF_String *EX_chart_type_string_for_index(uint32_t index);          \
  static KOF_String *EX_chart_subtype_string_for_index(uint32_t index);       \
  static KOF_String *EX_chart_format_type_string_for_index(uint32_t index);   \
                                                                               \
 protected:                                                                    \
  const EX_Pane_Chart_Table &chart_table() const override;                     \
                                                                               \
 public:

class EX_Graph_Preferences_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Graph_Preferences_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  static uint32_t EX_chart_type_index_for_string(KOF_String *text);
  static uint32_t EX_chart_subtype_index_for_string(KOF_String *text);
  static uint32_t EX_chart_format_type_index_for_string(KOF_String *text);
  static KOF_String *EX_chart_type_string_for_index(uint32_t index);
  static KOF_String *EX_chart_subtype_string_for_index(uint32_t index);
  static KOF_String *EX_chart_format_type_string_for_index(uint32_t index);

  EX_Graph_Preferences_View_Controller *KOF_init() override;
  // Shows the pane as a sheet on the window.
  void EX_forward_for_window(KOI_Window *window) override;
  // Fills the controls from the preferences; the Done button follows the
  // user default "does_chart_tasks_standalone_inspector".
  void EX_update_fields() override;
  virtual void EX_set_chart_fields();
  // The chart pop-ups back: a new representation picks the task's graph
  // controller again; a new chart type or subtype marks the template
  // changed; the format is stored as it is.
  virtual void EX_set_chart_preferences();
  virtual void EX_set_preferences();
  // Applies every control at once and redraws (nothing is saved).
  virtual void EX_update_preferences(ZQ_Root *sender);
  // Ends editing, applies, redraws, saves the preferences, ends the sheet.
  void EX_done(ZQ_Root *sender) override;
  virtual void EX_window_will_close(ZQ_Root *notification);
  virtual void EX_control_text_did_end_editing(ZQ_Root *notification);

  // What the pane works on (through its manager, the chart task).
  virtual EX_Chart_Task_View_Controller *EX_task();
  virtual EX_Graph_Preferences *EX_preferences();

#define EX_PANE_OUTLET(name) \
  virtual ZQ_Root *get_##name() { return name; } \
  virtual void set_##name(ZQ_Root *control) { name = control; }
  EX_PANE_OUTLET(EX_graph_view_controller_type_pub)
  EX_PANE_OUTLET(EX_chart_type_pub)
  EX_PANE_OUTLET(EX_chart_subtype_pub)
  EX_PANE_OUTLET(EX_chart_format_type_pub)
  EX_PANE_OUTLET(EX_main_title_text_field)
  EX_PANE_OUTLET(EX_primary_color_well)
  EX_PANE_OUTLET(EX_does_use_primary_color_button)
  EX_PANE_OUTLET(EX_legend_position_type_pub)
  EX_PANE_OUTLET(EX_trend_type_pub)
  EX_PANE_OUTLET(EX_grid_x_length_text_field)
  EX_PANE_OUTLET(EX_grid_x_minimum_text_field)
  EX_PANE_OUTLET(EX_grid_x_maximum_text_field)
  EX_PANE_OUTLET(EX_grid_y_length_text_field)
  EX_PANE_OUTLET(EX_grid_y_minimum_text_field)
  EX_PANE_OUTLET(EX_grid_y_maximum_text_field)
  EX_PANE_OUTLET(EX_grid_z_length_text_field)
  EX_PANE_OUTLET(EX_grid_z_minimum_text_field)
  EX_PANE_OUTLET(EX_grid_z_maximum_text_field)
  EX_PANE_OUTLET(EX_color_map_1_type_pub)
  EX_PANE_OUTLET(EX_color_map_2_type_pub)
  EX_PANE_OUTLET(EX_color_map_1_length_text_field)
  EX_PANE_OUTLET(EX_color_map_2_length_text_field)
  EX_PANE_OUTLET(EX_color_map_11_color_well)
  EX_PANE_OUTLET(EX_color_map_12_color_well)
  EX_PANE_OUTLET(EX_color_map_21_color_well)
  EX_PANE_OUTLET(EX_color_map_22_color_well)

 protected:
  virtual const EX_Pane_Chart_Table &chart_table() const;
  // The primary colour well and the four colour-map wells with the
  // preferences' colours they show, in outlet order.
  std::vector<EX_Pane_Colour> colours();
  // Applies the chart controls and the others, then redraws.
  void apply_and_redraw();

  ZQ_Root *EX_graph_view_controller_type_pub = nullptr, *EX_chart_type_pub = nullptr,
          *EX_chart_subtype_pub = nullptr, *EX_chart_format_type_pub = nullptr,
          *EX_main_title_text_field = nullptr, *EX_primary_color_well = nullptr,
          *EX_does_use_primary_color_button = nullptr, *EX_legend_position_type_pub = nullptr,
          *EX_trend_type_pub = nullptr, *EX_grid_x_length_text_field = nullptr,
          *EX_grid_x_minimum_text_field = nullptr, *EX_grid_x_maximum_text_field = nullptr,
          *EX_grid_y_length_text_field = nullptr, *EX_grid_y_minimum_text_field = nullptr,
          *EX_grid_y_maximum_text_field = nullptr, *EX_grid_z_length_text_field = nullptr,
          *EX_grid_z_minimum_text_field = nullptr, *EX_grid_z_maximum_text_field = nullptr,
          *EX_color_map_1_type_pub = nullptr, *EX_color_map_2_type_pub = nullptr,
          *EX_color_map_1_length_text_field = nullptr, *EX_color_map_2_length_text_field = nullptr,
          *EX_color_map_11_color_well = nullptr, *EX_color_map_12_color_well = nullptr,
          *EX_color_map_21_color_well = nullptr, *EX_color_map_22_color_well = nullptr;
};

class EX_2D_Graph_Preferences_View_Controller : public EX_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_2D_Graph_Preferences_View_Controller)
  EX_PANE_CHART_TABLE_OPERATIONS()
  void EX_update_fields() override;
  void EX_set_preferences() override;
  // The scale field or slider: the value (0 for less) stored and shown on
  // the other control; the graph redrawn, nothing saved.
  virtual void EX_change_bubble_scale_factor(ZQ_Root *sender);

  EX_PANE_OUTLET(EX_x_title_text_field)
  EX_PANE_OUTLET(EX_y_title_text_field)
  EX_PANE_OUTLET(EX_x_minimum_text_field)
  EX_PANE_OUTLET(EX_x_maximum_text_field)
  EX_PANE_OUTLET(EX_y_minimum_text_field)
  EX_PANE_OUTLET(EX_y_maximum_text_field)
  EX_PANE_OUTLET(EX_does_use_x_minimum_button)
  EX_PANE_OUTLET(EX_does_use_x_maximum_button)
  EX_PANE_OUTLET(EX_does_use_y_minimum_button)
  EX_PANE_OUTLET(EX_does_use_y_maximum_button)
  EX_PANE_OUTLET(EX_bubble_label_type_pub)
  EX_PANE_OUTLET(EX_bubble_scale_factor_text_field)
  EX_PANE_OUTLET(EX_bubble_scale_factor_slider)

 protected:
  ZQ_Root *EX_x_title_text_field = nullptr, *EX_y_title_text_field = nullptr, *EX_x_minimum_text_field = nullptr,
          *EX_x_maximum_text_field = nullptr, *EX_y_minimum_text_field = nullptr, *EX_y_maximum_text_field = nullptr,
          *EX_does_use_x_minimum_button = nullptr, *EX_does_use_x_maximum_button = nullptr,
          *EX_does_use_y_minimum_button = nullptr, *EX_does_use_y_maximum_button = nullptr,
          *EX_bubble_label_type_pub = nullptr, *EX_bubble_scale_factor_text_field = nullptr,
          *EX_bubble_scale_factor_slider = nullptr;
};

class EX_3D_Graph_Preferences_View_Controller : public EX_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_3D_Graph_Preferences_View_Controller)
  EX_PANE_CHART_TABLE_OPERATIONS()
  void EX_update_fields() override;
  void EX_set_preferences() override;

  EX_PANE_OUTLET(EX_x_title_text_field)
  EX_PANE_OUTLET(EX_y_title_text_field)
  EX_PANE_OUTLET(EX_z_title_text_field)
  EX_PANE_OUTLET(EX_x_minimum_text_field)
  EX_PANE_OUTLET(EX_x_maximum_text_field)
  EX_PANE_OUTLET(EX_y_minimum_text_field)
  EX_PANE_OUTLET(EX_y_maximum_text_field)
  EX_PANE_OUTLET(EX_z_minimum_text_field)
  EX_PANE_OUTLET(EX_z_maximum_text_field)
  EX_PANE_OUTLET(EX_does_use_x_minimum_button)
  EX_PANE_OUTLET(EX_does_use_x_maximum_button)
  EX_PANE_OUTLET(EX_does_use_y_minimum_button)
  EX_PANE_OUTLET(EX_does_use_y_maximum_button)
  EX_PANE_OUTLET(EX_does_use_z_minimum_button)
  EX_PANE_OUTLET(EX_does_use_z_maximum_button)

 protected:
  ZQ_Root *EX_x_title_text_field = nullptr, *EX_y_title_text_field = nullptr, *EX_z_title_text_field = nullptr,
          *EX_x_minimum_text_field = nullptr, *EX_x_maximum_text_field = nullptr, *EX_y_minimum_text_field = nullptr,
          *EX_y_maximum_text_field = nullptr, *EX_z_minimum_text_field = nullptr, *EX_z_maximum_text_field = nullptr,
          *EX_does_use_x_minimum_button = nullptr, *EX_does_use_x_maximum_button = nullptr,
          *EX_does_use_y_minimum_button = nullptr, *EX_does_use_y_maximum_button = nullptr,
          *EX_does_use_z_minimum_button = nullptr, *EX_does_use_z_maximum_button = nullptr;
};

// ---- Per-task panes ----

class EX_2D_Points_Array_Graph_Preferences_View_Controller : public EX_2D_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_2D_Points_Array_Graph_Preferences_View_Controller)
};

class EX_Placeholder_Graph_Preferences_View_Controller : public EX_2D_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_Placeholder_Graph_Preferences_View_Controller)
  EX_PANE_CHART_TABLE_OPERATIONS()
};

class EX_Polynomial_Graph_Preferences_View_Controller : public EX_2D_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_Polynomial_Graph_Preferences_View_Controller)
  EX_PANE_CHART_TABLE_OPERATIONS()
};

class EX_LeastSquares_Graph_Preferences_View_Controller : public EX_2D_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_LeastSquares_Graph_Preferences_View_Controller)
  EX_PANE_CHART_TABLE_OPERATIONS()
};

class EX_Error_Bars_Graph_Preferences_View_Controller : public EX_2D_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_Error_Bars_Graph_Preferences_View_Controller)
  EX_PANE_CHART_TABLE_OPERATIONS()
};

class EX_Bar_Graph_Preferences_View_Controller : public EX_2D_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_Bar_Graph_Preferences_View_Controller)
  EX_PANE_CHART_TABLE_OPERATIONS()
  // Stacking on when the flag is 1; full width when the half width is
  // above 0.25. Written back as 0.5 or 0.25.
  void EX_update_fields() override;
  void EX_set_preferences() override;
  EX_PANE_OUTLET(EX_does_stack_bars_button)
  EX_PANE_OUTLET(EX_does_full_width_bars_button)

 protected:
  ZQ_Root *EX_does_stack_bars_button = nullptr, *EX_does_full_width_bars_button = nullptr;
};

class EX_Histograms_Graph_Preferences_View_Controller : public EX_2D_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_Histograms_Graph_Preferences_View_Controller)
  void EX_update_fields() override;
  virtual void EX_change_does_update_bin_from_data(ZQ_Root *sender);
  virtual void EX_change_bin_minimum(ZQ_Root *sender);
  virtual void EX_change_bin_maximum(ZQ_Root *sender);
  // Never 0 or less, never more than 10000 bins over the range.
  virtual void EX_change_bin_width(ZQ_Root *sender);

  EX_PANE_OUTLET(EX_bin_minimum_title_text_field)
  EX_PANE_OUTLET(EX_bin_maximum_title_text_field)
  EX_PANE_OUTLET(EX_bin_width_title_text_field)
  EX_PANE_OUTLET(EX_bin_minimum_text_field)
  EX_PANE_OUTLET(EX_bin_maximum_text_field)
  EX_PANE_OUTLET(EX_bin_width_text_field)
  EX_PANE_OUTLET(EX_bin_minimum_slider)
  EX_PANE_OUTLET(EX_bin_maximum_slider)
  EX_PANE_OUTLET(EX_bin_width_slider)
  EX_PANE_OUTLET(EX_does_update_bin_from_data_switch)

 protected:
  void show_bins();
  void bins_changed();
  ZQ_Root *EX_bin_minimum_title_text_field = nullptr, *EX_bin_maximum_title_text_field = nullptr,
          *EX_bin_width_title_text_field = nullptr, *EX_bin_minimum_text_field = nullptr,
          *EX_bin_maximum_text_field = nullptr, *EX_bin_width_text_field = nullptr,
          *EX_bin_minimum_slider = nullptr, *EX_bin_maximum_slider = nullptr, *EX_bin_width_slider = nullptr,
          *EX_does_update_bin_from_data_switch = nullptr;
};

class EX_Density_Preferences_View_Controller : public EX_3D_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_Density_Preferences_View_Controller)
  EX_PANE_CHART_TABLE_OPERATIONS()
  void EX_update_fields() override;
  void EX_set_preferences() override;
  EX_PANE_OUTLET(EX_slice_ratio_slider)

 protected:
  ZQ_Root *EX_slice_ratio_slider = nullptr;
};

class EX_Z_Values_Preferences_View_Controller : public EX_3D_Graph_Preferences_View_Controller {
  ZQ_DECLARE_CLASS(EX_Z_Values_Preferences_View_Controller)
  EX_PANE_CHART_TABLE_OPERATIONS()
};

class EX_Map_Graph_Preferences_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Map_Graph_Preferences_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  // The pop-up lists "USA" and the map data set's names; it selects the
  // representation type - 1.
  void EX_update_fields() override;
  // A new choice is stored and the task picks its graph controller again.
  virtual void EX_set_preferences();
  void EX_forward_for_window(KOI_Window *window) override;
  virtual void EX_update_preferences(ZQ_Root *sender);
  void EX_done(ZQ_Root *sender) override;
  virtual void EX_window_will_close(ZQ_Root *notification);
  virtual void EX_control_text_did_end_editing(ZQ_Root *notification);
  virtual EX_Chart_Task_View_Controller *EX_task();
  EX_PANE_OUTLET(EX_graph_view_controller_type_pub)

 protected:
  ZQ_Root *EX_graph_view_controller_type_pub = nullptr;
};

#undef EX_PANE_OUTLET

// The histogram width the pane stores for a typed value: the data's
// smallest gap for 0 or less, else range / 10, else 1; never more than
// 10000 bins over the range.
double EX_histogram_pane_width(double typed, double range, double smallest_gap);
