// The chart tasks: each of the ten tasks of the project's task table and
// the placeholder task, on the chart task view controller. Each names its
// identity, the data and graph preferences it reads from the project, the
// table data source that shows the data, the graph view controller of
// each graph representation, and the status text of its data.
#pragma once

#include "tasks/data/ex_protocols.h"

#include <cstdint>

class KOF_String;

// The class operations every chart task class answers for itself.
#define EX_CHART_TASK_CLASS_SIDE(Class)                                                                   \
  static KOF_String *EX_task_key();                                                                       \
  static KOF_String *KOT_manual_chapter_path();                                                           \
  static KOF_String *EX_selection_image_name();                                                           \
  static KOF_String *EX_display_title();                                                                  \
  static Class *EX_shared();                                                                              \
  static ZQ_Root *EX_new_graph_preferences_view_controller_with_manager(EX_Chart_Task_View_Controller *m); \
  static int32_t get_EX_splitview_orientation_type();                                                     \
  static void set_EX_splitview_orientation_type(int32_t type);                                            \
                                                                                                          \
 protected:                                                                                               \
  const EX_Chart_Task_Identity &identity() const override;                                                \
  int32_t &orientation_type_slot() const override;                                                        \
                                                                                                          \
 public:

// The graph of a representation: the chart type and subtype, coordinate
// type, templates and default template a task gives the controller of a
// representation (nil texts are not given).
struct EX_Task_Representation {
  const char *chart_type;
  const char *chart_subtype;
  uint32_t coordinate_type;
  const char *templates_name;
  const char *default_template_name;
};
// The 21 representations of the 2-D points and histograms tasks.
const EX_Task_Representation *EX_curve_representation(uint32_t index);
// The map task's tag name of a representation slot: "usa" for 0, "map" + i.
KOF_String *EX_map_tag_name(uint32_t index);

class EX_Bar_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Bar_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_Bar_Task_View_Controller)
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  void EX_update_default_template_name() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  KOF_String *EX_points_count_string() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;
};

class EX_2D_Points_Array_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_2D_Points_Array_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_2D_Points_Array_Task_View_Controller)
  EX_2D_Points_Array_Task_View_Controller *KOF_init() override;
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  void EX_update_for_new_table_element_type(uint32_t type) override;
  KOF_String *EX_points_count_string() override;
  // 2 the label strings, 1 the label values, else the points.
  void EX_change_table_data_type(ZQ_Root *sender) override;
  void EX_dereference_project() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;

  EX_Data *get_EX_label_values_data() override { return EX_label_values_data; }
  virtual void set_EX_label_values_data(EX_Data *data) { EX_label_values_data = data; }
  virtual ZQ_Root *get_EX_label_values_table_data() { return EX_label_values_table_data; }
  virtual void set_EX_label_values_table_data(ZQ_Root *table) { EX_label_values_table_data = table; }
  EX_Data *get_EX_label_strings_data() override { return EX_label_strings_data; }
  virtual void set_EX_label_strings_data(EX_Data *data) { EX_label_strings_data = data; }
  virtual ZQ_Root *get_EX_label_strings_table_data() { return EX_label_strings_table_data; }
  virtual void set_EX_label_strings_table_data(ZQ_Root *table) { EX_label_strings_table_data = table; }

 protected:
  ~EX_2D_Points_Array_Task_View_Controller() override;
  EX_Data *EX_label_values_data = nullptr;           // owned
  ZQ_Root *EX_label_values_table_data = nullptr;     // owned
  EX_Data *EX_label_strings_data = nullptr;          // owned
  ZQ_Root *EX_label_strings_table_data = nullptr;    // owned
};

class EX_3D_Points_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_3D_Points_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_3D_Points_Task_View_Controller)
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  void EX_update_for_new_table_element_type(uint32_t type) override;
  uint32_t HK_column_type_for_column(uint32_t column) override;
};

class EX_Z_Values_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Z_Values_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_Z_Values_Task_View_Controller)
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  KOF_String *EX_points_count_string() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;
};

class EX_Density_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Density_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_Density_Task_View_Controller)
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  // Also shows the grid lengths in their fields.
  void EX_update_from_data() override;
  // The grid lengths from their fields: below 1001 taken, else refused
  // (the field shows the data's length again).
  virtual void EX_change_data_lengths(ZQ_Root *sender);
  KOF_String *EX_points_count_string() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;

  virtual ZQ_Root *get_EX_grid_x_length_text_field() { return EX_grid_x_length_text_field; }
  virtual void set_EX_grid_x_length_text_field(ZQ_Root *field) { EX_grid_x_length_text_field = field; }
  virtual ZQ_Root *get_EX_grid_y_length_text_field() { return EX_grid_y_length_text_field; }
  virtual void set_EX_grid_y_length_text_field(ZQ_Root *field) { EX_grid_y_length_text_field = field; }
  virtual ZQ_Root *get_EX_grid_z_length_text_field() { return EX_grid_z_length_text_field; }
  virtual void set_EX_grid_z_length_text_field(ZQ_Root *field) { EX_grid_z_length_text_field = field; }

 protected:
  ZQ_Root *EX_grid_x_length_text_field = nullptr;
  ZQ_Root *EX_grid_y_length_text_field = nullptr;
  ZQ_Root *EX_grid_z_length_text_field = nullptr;
};

class EX_LeastSquares_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_LeastSquares_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_LeastSquares_Task_View_Controller)
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  void EX_update_for_new_table_element_type(uint32_t type) override;
  KOF_String *EX_points_count_string() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;
};

class EX_Map_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Map_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_Map_Task_View_Controller)
  // The tag name of representation slot i: "usa" for 0, "map" + i after.
  static KOF_String *EX_subnames(uint32_t index);
  void EX_initialize_persistent_states() override;
  // A representation above 31 leaves the task without a graph controller.
  void EX_update_current_graph_view_controller() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  KOF_String *EX_points_count_string() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;
};

class EX_Polynomial_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Polynomial_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_Polynomial_Task_View_Controller)
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  void EX_update_for_new_table_element_type(uint32_t type) override;
  KOF_String *EX_points_count_string() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;
  // Shows the six coefficients in their fields ("%6.3g") and sliders.
  void EX_finished_loading() override;
  // A coefficient field or slider: the value clamped to -1..1 goes to the
  // data and the other control; the points are made anew, shown and saved.
  virtual void EX_change_coefficient(ZQ_Root *sender);

  // The coefficient controls (k from 0 to 5).
  virtual ZQ_Root *EX_coefficient_text_field(uint32_t k);
  virtual ZQ_Root *EX_coefficient_slider(uint32_t k);
  virtual void set_EX_a0_text_field(ZQ_Root *f) { EX_a0_text_field = f; }
  virtual void set_EX_a1_text_field(ZQ_Root *f) { EX_a1_text_field = f; }
  virtual void set_EX_a2_text_field(ZQ_Root *f) { EX_a2_text_field = f; }
  virtual void set_EX_a3_text_field(ZQ_Root *f) { EX_a3_text_field = f; }
  virtual void set_EX_a4_text_field(ZQ_Root *f) { EX_a4_text_field = f; }
  virtual void set_EX_a5_text_field(ZQ_Root *f) { EX_a5_text_field = f; }
  virtual void set_EX_a0_slider(ZQ_Root *s) { EX_a0_slider = s; }
  virtual void set_EX_a1_slider(ZQ_Root *s) { EX_a1_slider = s; }
  virtual void set_EX_a2_slider(ZQ_Root *s) { EX_a2_slider = s; }
  virtual void set_EX_a3_slider(ZQ_Root *s) { EX_a3_slider = s; }
  virtual void set_EX_a4_slider(ZQ_Root *s) { EX_a4_slider = s; }
  virtual void set_EX_a5_slider(ZQ_Root *s) { EX_a5_slider = s; }

 protected:
  ZQ_Root *EX_a0_text_field = nullptr, *EX_a1_text_field = nullptr, *EX_a2_text_field = nullptr,
          *EX_a3_text_field = nullptr, *EX_a4_text_field = nullptr, *EX_a5_text_field = nullptr;
  ZQ_Root *EX_a0_slider = nullptr, *EX_a1_slider = nullptr, *EX_a2_slider = nullptr, *EX_a3_slider = nullptr,
          *EX_a4_slider = nullptr, *EX_a5_slider = nullptr;
};

class EX_Error_Bars_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Error_Bars_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_Error_Bars_Task_View_Controller)
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  void EX_update_for_new_table_element_type(uint32_t type) override;
  KOF_String *EX_points_count_string() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;
};

class EX_Histograms_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Histograms_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_Histograms_Task_View_Controller)
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  void EX_initialize_table() override;
  void EX_update_table_from_data() override;
  KOF_String *EX_points_count_string() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;
};

class EX_Placeholder_Task_View_Controller : public EX_Chart_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Placeholder_Task_View_Controller)
  EX_CHART_TASK_CLASS_SIDE(EX_Placeholder_Task_View_Controller)
  void EX_initialize_persistent_states() override;
  void EX_update_current_graph_view_controller() override;
  KOF_String *EX_points_count_string() override;
  uint32_t HK_column_type_for_column(uint32_t column) override;
};

// The coefficient a polynomial control shows: the value clamped to -1..1,
// and whether it was clamped.
double EX_clamped_coefficient(double value, bool *clamped);
// The text of a coefficient ("%6.3g").
KOF_String *EX_coefficient_text(double value);
// A grid length typed into the density task: below 1001 it is taken
// (true); anything else, a negative entry included, is refused.
bool EX_accepts_grid_length(int64_t value);
