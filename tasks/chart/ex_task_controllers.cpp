// The eleven chart tasks.
#include "tasks/chart/ex_task_controllers.h"

#include "tasks/chart/ex_task_states.h"

#include "engine/panels/hkdn_table_ui.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_histogram_data.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/graphs/ex_3d_graph_controllers.h"
#include "tasks/graphs/ex_cell_map_graph_controllers.h"
#include "tasks/graphs/ex_curve_array_graph_controllers.h"
#include "tasks/graphs/ex_document_graph_controllers.h"
#include "tasks/graphs/ex_point_graph_controllers.h"
#include "tasks/graphs/ex_scalar_graph_controllers.h"
#include "tasks/internal/ex_text.h"
#include "tasks/tables/ex_elemental_table_data.h"
#include "tasks/tables/ex_point_tables.h"
#include "tasks/tables/ex_value_tables.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"

#include <cstdio>
#include <string>

namespace {

// ---- The identities of the tasks ----
const EX_Chart_Task_Identity k_ex_bar_task = {
    "EX_Bar_Task_View_Controller", "EX_Bar_Task", "Mac/Tasks/SetOfScalars/index.html", "EX_Bar_Task", "Set Of Scalars",
    3, "EX_Bar_table_help", 1, "EX_Bar_Graph_Preferences_View_Controller"};
const EX_Chart_Task_Identity k_ex_2d_points_task = {
    "EX_2D_Points_Array_Task_View_Controller", "EX_2D_Points_Array_Task", "Mac/Tasks/SetOf2DPoints/index.html",
    "EX_2D_Points_Array_Task", "2D Points", 3, "EX_2D_Points_Array_table_help", 1,
    "EX_2D_Points_Array_Graph_Preferences_View_Controller"};
const EX_Chart_Task_Identity k_ex_3d_points_task = {
    "EX_3D_Points_Task_View_Controller", "EX_3D_Points_Task", "Mac/Tasks/3DPoints/index.html", "EX_3D_Points_Task",
    "3D Points", 2, "EX_3D_Points_table_help", 0, "EX_3D_Graph_Preferences_View_Controller"};
const EX_Chart_Task_Identity k_ex_z_values_task = {
    "EX_Z_Values_Task_View_Controller", "EX_Z_Values_Task", "Mac/Tasks/ZValues/index.html", "EX_Z_Values_Task",
    "Z Values", 3, "EX_Z_Values_table_help", 0, "EX_Z_Values_Preferences_View_Controller"};
const EX_Chart_Task_Identity k_ex_density_task = {
    "EX_Density_Task_View_Controller", "EX_Density_Task", "Mac/Tasks/Density/index.html", "EX_Density_Task",
    "Volume Density", 2, "EX_Density_table_help", 0, "EX_Density_Preferences_View_Controller"};
const EX_Chart_Task_Identity k_ex_least_squares_task = {
    "EX_LeastSquares_Task_View_Controller", "EX_LeastSquares_Task", "Mac/Tasks/LeastSquares/index.html",
    "EX_LeastSquares_Task", "Least Squares", 2, "EX_LeastSquares_table_help", 0,
    "EX_LeastSquares_Graph_Preferences_View_Controller"};
const EX_Chart_Task_Identity k_ex_map_task = {
    "EX_Map_Task_View_Controller", "EX_Map_Task", "Mac/Tasks/Map/index.html", "EX_Map_Task", "Map", 2,
    "EX_Map_table_help", 0, "EX_Map_Graph_Preferences_View_Controller"};
const EX_Chart_Task_Identity k_ex_polynomial_task = {
    "EX_Polynomial_Task_View_Controller", "EX_Polynomial_Task", "Mac/Tasks/Polynomial/index.html",
    "EX_Polynomial_Task", "Polynomial", 1, "EX_Polynomial_table_help", 0,
    "EX_Polynomial_Graph_Preferences_View_Controller"};
const EX_Chart_Task_Identity k_ex_error_bars_task = {
    "EX_Error_Bars_Task_View_Controller", "EX_Error_Bars_Task", "Mac/Tasks/ErrorBars/index.html",
    "EX_Error_Bars_Task", "Error Bars", 3, "EX_Error_Bars_table_help", 1,
    "EX_Error_Bars_Graph_Preferences_View_Controller"};
const EX_Chart_Task_Identity k_ex_histograms_task = {
    "EX_Histograms_Task_View_Controller", "EX_Histograms_Task", "Mac/Tasks/Histograms/index.html",
    "EX_Histograms_Task", "Histograms", 3, "EX_Histograms_table_help", 1,
    "EX_Histograms_Graph_Preferences_View_Controller"};
// The second and fourth strings differ in this row alone; in the other ten rows they are equal. In
// every row the number after the title is the same as the starting value of that class's
// orientation variable below, so the two places have to be changed together.
const EX_Chart_Task_Identity k_ex_placeholder_task = {
    "EX_Placeholder_Task_View_Controller", "EX_Placeholder_Task", "Mac/Tasks/YourTask/index.html", "EX_Your_Task",
    "Your Own Task", 0, "EX_Placeholder_table_help", 0, "EX_Placeholder_Graph_Preferences_View_Controller"};

// The class-wide orientation types, starting at each task's default.
int32_t ex_bar_orientation = 3, ex_2d_points_orientation = 3, ex_3d_points_orientation = 2,
        ex_z_values_orientation = 3, ex_density_orientation = 2, ex_least_squares_orientation = 2,
        ex_map_orientation = 2, ex_polynomial_orientation = 1, ex_error_bars_orientation = 3,
        ex_histograms_orientation = 3, ex_placeholder_orientation = 0;

// The shared task of a class: its interface file, its persistent states
// and the graph controller of its representation.
template <class Task>
Task *ex_shared_task(const EX_Chart_Task_Identity &identity) {
  // Each instantiation of the template has its own static pointer, so there is one shared object
  // per task class. It is made on the first call and not released here.
  static Task *shared = nullptr;
  if (!shared) {
    shared = static_cast<Task *>((new Task)->EX_init_with_nib_utf8_name(identity.class_name));
    // The pointer is already set at this point, so code reached from the next two calls that asks
    // for the shared task gets this object and not a second one. The states come before the graph
    // controller because the choice of controller reads the graph preferences; without them it
    // would fall back to slot 0.
    shared->EX_initialize_persistent_states();
    shared->EX_update_current_graph_view_controller();
  }
  return shared;
}

// The representation slot the preferences choose: type - 1, 0 for 0.
uint32_t ex_task_slot(EX_Graph_Preferences *preferences) {
  // Missing preferences count as type 1. Types 0 and 1 both give slot 0, and type 5 gives slot 4.
  // Type 0 is caught separately because 0 - 1 would wrap to 4294967295. No upper limit is applied
  // here, so each caller has to check the slot against its own number of representations before it
  // indexes a table.
  const uint32_t type = preferences ? preferences->EX_representation_type() : 1;
  return type ? type - 1 : 0;
}

void ex_task_set_text(EX_Graph_View_Controller *controller, void (EX_Graph_View_Controller::*setter)(KOF_String *),
                      const char *text) {
  // A null text means "no setting": the setter is not called and the controller keeps what its own
  // KOF_init gave it. Rows of the representation tables rely on this for their nullptr entries.
  if (!text) return;
  ZQ_Ref<KOF_String> value(KOF_new_string(text));
  (controller->*setter)(value.get());
}

// A new graph view controller of the class with the representation's
// settings.
template <class Controller>
EX_Graph_View_Controller *ex_task_graph(const EX_Task_Representation &row) {
  // KOF_init runs first so that the row's settings replace the controller's defaults and are not
  // overwritten by them. The new object is returned without a release, so whoever calls this has
  // to take it over.
  auto *controller = static_cast<EX_Graph_View_Controller *>((new Controller)->KOF_init());
  ex_task_set_text(controller, &EX_Graph_View_Controller::setEX_templates_name, row.templates_name);
  ex_task_set_text(controller, &EX_Graph_View_Controller::setEX_default_template_name, row.default_template_name);
  ex_task_set_text(controller, &EX_Graph_View_Controller::setEX_chart_type, row.chart_type);
  ex_task_set_text(controller, &EX_Graph_View_Controller::setEX_chart_subtype, row.chart_subtype);
  // Coordinate type 0 works like a null text and leaves the controller's own type in place.
  if (row.coordinate_type) controller->setEX_coordinate_type(row.coordinate_type);
  return controller;
}

// The position of a row is its meaning: row n serves representation type n + 1. The table has
// three blocks of seven, for lines, areas and scatter, each in the same order and closed by a date
// row. Type 12, for example, is slot 11, the polar area. The three date rows (6, 13 and 20) differ
// only in their templates name. Inserting or moving a row changes what stored representation types
// show, and the limit 21 is repeated wherever the table is indexed.
const EX_Task_Representation k_ex_curve_representations[21] = {
    {"line", "linear", 1, "EX_2D_Points_line_templates", "DRUT_Line_Graph.zqibook"},
    {"line", "semilog", 1, "EX_2D_Points_line_templates", "DRUT_Y_Log_Line_Graph.zqibook"},
    {"line", "x-log y-linear", 1, "EX_2D_Points_line_templates", "DRUT_X_Log_Line_Graph.zqibook"},
    {"line", "log-log", 1, "EX_2D_Points_line_templates", "DRUT_XY_Log_Line_Graph.zqibook"},
    {"line", "polar", 2, "EX_2D_Points_line_templates", "DRUT_Polar_Line_Graph.zqibook"},
    {"line", "r-log", 3, "EX_2D_Points_line_templates", "DRUT_R_Log_Line_Graph.zqibook"},
    {"date", "linear", 4, "EX_2D_Points_line_templates", "DRUT_Date_Graph.zqibook"},
    {"area", "linear", 1, "EX_2D_Points_line_templates", "DRUT_Area_Graph.zqibook"},
    {"area", "semilog", 1, "EX_2D_Points_line_templates", "DRUT_Y_Log_Area_Graph.zqibook"},
    {"area", "x-log y-linear", 1, "EX_2D_Points_line_templates", "DRUT_X_Log_Area_Graph.zqibook"},
    {"area", "log-log", 1, "EX_2D_Points_line_templates", "DRUT_XY_Log_Area_Graph.zqibook"},
    {"area", "polar", 2, "EX_2D_Points_line_templates", "DRUT_Polar_Area_Graph.zqibook"},
    {"area", "r-log", 3, "EX_2D_Points_line_templates", "DRUT_R_Log_Area_Graph.zqibook"},
    {"date", "linear", 4, "EX_2D_Points_area_templates", "DRUT_Date_Graph.zqibook"},
    {"scatter", "linear", 1, "EX_2D_Points_line_templates", "DRUT_Scatter_Graph.zqibook"},
    {"scatter", "semilog", 1, "EX_2D_Points_line_templates", "DRUT_Y_Log_Scatter_Graph.zqibook"},
    {"scatter", "x-log y-linear", 1, "EX_2D_Points_line_templates", "DRUT_X_Log_Scatter_Graph.zqibook"},
    {"scatter", "log-log", 1, "EX_2D_Points_line_templates", "DRUT_XY_Log_Scatter_Graph.zqibook"},
    {"scatter", "polar", 2, "EX_2D_Points_line_templates", "DRUT_Polar_Scatter_Graph.zqibook"},
    {"scatter", "r-log", 3, "EX_2D_Points_line_templates", "DRUT_R_Log_Scatter_Graph.zqibook"},
    {"date", "linear", 4, "EX_2D_Points_dot_templates", "DRUT_Date_Graph.zqibook"},
};

// Four line rows followed by four scatter rows, without area, polar or date forms, so slots here
// don't match those of the curve table. Type 6 is slot 5, the semilog scatter, while in the curve
// table it is the r-log line.
const EX_Task_Representation k_ex_error_bars_representations[8] = {
    {"line", "linear", 1, "EX_Error_Bars_templates", "DRUT_Line_Graph.zqibook"},
    {"line", "semilog", 1, "EX_Error_Bars_templates", "DRUT_Y_Log_Line_Graph.zqibook"},
    {"line", "x-log y-linear", 1, "EX_Error_Bars_templates", "DRUT_X_Log_Line_Graph.zqibook"},
    {"line", "log-log", 1, "EX_Error_Bars_templates", "DRUT_XY_Log_Line_Graph.zqibook"},
    {"scatter", "linear", 1, "EX_Error_Bars_templates", "DRUT_Scatter_Graph.zqibook"},
    {"scatter", "semilog", 1, "EX_Error_Bars_templates", "DRUT_Y_Log_Scatter_Graph.zqibook"},
    {"scatter", "x-log y-linear", 1, "EX_Error_Bars_templates", "DRUT_X_Log_Scatter_Graph.zqibook"},
    {"scatter", "log-log", 1, "EX_Error_Bars_templates", "DRUT_XY_Log_Scatter_Graph.zqibook"},
};

// Z values: slots 0 and 1 perspective, 2 to 7 point maps.
const EX_Task_Representation k_ex_z_values_representations[8] = {
    {nullptr, nullptr, 0, "EX_Z_Values_3D_surface_templates", "DRUT_Perspective_Surface_Chart.zqibook"},
    {nullptr, nullptr, 0, "EX_Z_Values_3D_grid_templates", "DRUT_Perspective_Surface_Chart.zqibook"},
    {nullptr, "linear", 1, "EX_Z_Values_2D_templates", "DRUT_Point_Map_Chart.zqibook"},
    {nullptr, "semilog", 1, "EX_Z_Values_2D_templates", "DRUT_Y_Log_Point_Map_Chart.zqibook"},
    {nullptr, "x-log y-linear", 1, "EX_Z_Values_2D_templates", "DRUT_X_Log_Point_Map_Chart.zqibook"},
    {nullptr, "log-log", 1, "EX_Z_Values_2D_templates", "DRUT_XY_Log_Point_Map_Chart.zqibook"},
    {nullptr, "polar", 2, "EX_Z_Values_2D_templates", "DRUT_Polar_Point_Map_Chart.zqibook"},
    {nullptr, "r-log", 3, "EX_Z_Values_2D_templates", "DRUT_R_Log_Point_Map_Chart.zqibook"},
};

EX_Data *ex_task_new_data(ZQ_Class *cls, const char *file_name) {
  ZQ_Ref<KOF_String> name(KOF_new_string(file_name));
  return EX_Data::EX_new_data_with_file_name(cls, name.get());
}

// An array data set of the factory class with its first member chosen.
void ex_task_prepare_array(EX_Data *data, ZQ_Class *factory) {
  // Data of another class, or null, are left untouched. The factory class is set before index 0 is
  // chosen, so that it is already known if choosing the member has to create it.
  auto *array = dynamic_cast<EX_Array_Data *>(data);
  if (!array) return;
  array->set_EX_factory_class(factory);
  array->EX_update_to_selected_array_index(0);
}

// Gives null both for a null pointer and for an object of another class, so one test by the caller
// covers a table that was never made and one of the wrong kind.
EX_Elemental_Table_Data *ex_task_table(ZQ_Root *table) { return dynamic_cast<EX_Elemental_Table_Data *>(table); }

void ex_task_table_update(ZQ_Root *table_ui) {
  // A task may run without its table view, for instance before one is connected; the update is
  // then skipped.
  if (auto *table = dynamic_cast<HKDN_Table_UI *>(table_ui)) table->HK_update_table();
}

void ex_task_column_count(ZQ_Root *table_ui, uint32_t count) {
  if (auto *table = dynamic_cast<HKDN_Table_UI *>(table_ui)) table->HK_set_shown_column_count(count);
}

uint32_t ex_task_selected_index(EX_Data *data) {
  auto *array = dynamic_cast<EX_Array_Data *>(data);
  // Data that are not an array, and null data, answer with the whole-array index. The count
  // strings below therefore read "All Sets" in that case and don't add 1 to a meaningless index.
  return array ? array->get_EX_selected_array_index() : EX_WHOLE_ARRAY_INDEX;
}

uint32_t ex_task_selected_count(EX_Data *data) {
  // Counts the points of the selected member, not of the whole data object. Null data or no
  // selection give 0.
  EX_Data *selected = data ? data->EX_selected_data() : nullptr;
  return selected ? selected->get_EX_points_count() : 0;
}

// Formats with one number simply leave out b: snprintf ignores surplus arguments. The result is
// cut at 127 characters, which matters only if a longer format is added.
KOF_String *ex_task_text(const char *format, uint32_t a, uint32_t b = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return ex_autoreleased_string(text);
}

void ex_task_control_text(ZQ_Root *control, const std::string &text) {
  auto *field = dynamic_cast<KOI_Control *>(control);
  // An unconnected field is skipped, so callers can fill every field without testing the outlets
  // first.
  if (!field) return;
  ZQ_Ref<KOF_String> value(KOF_new_string(text));
  field->KOI_update_to_string_value(value.get());
}

}  // namespace

// The class side of every task.
#define EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(Class, record, orientation)                                   \
  KOF_String *Class::EX_task_key() { return EX_data_key(record.task_key); }                               \
  KOF_String *Class::KOT_manual_chapter_path() { return EX_data_key(record.manual_chapter_path); }        \
  KOF_String *Class::EX_selection_image_name() { return EX_data_key(record.selection_image_name); }       \
  KOF_String *Class::EX_display_title() { return EX_data_key(record.display_title); }                     \
  Class *Class::EX_shared() { return ex_shared_task<Class>(record); }                                     \
  ZQ_Root *Class::EX_new_graph_preferences_view_controller_with_manager(EX_Chart_Task_View_Controller *m) { \
    return EX_new_graph_preferences_pane(record.preferences_pane_class, m);                              \
  }                                                                                                       \
  int32_t Class::get_EX_splitview_orientation_type() { return orientation; }                              \
  void Class::set_EX_splitview_orientation_type(int32_t type) { orientation = type; }                     \
  const EX_Chart_Task_Identity &Class::identity() const { return record; }                                \
  int32_t &Class::orientation_type_slot() const { return orientation; }                                   \
  ZQ_DEFINE_CLASS(Class, EX_Chart_Task_View_Controller, {}, {})

// Each use ties a class to its identity record and to its orientation variable. The macro inserts
// the variable's name, so the class getter and setter and the reference from orientation_type_slot
// all reach the same storage: a change through one is seen through the others, and by every object
// of that class. A new task needs a record, a variable and a line here.
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_Bar_Task_View_Controller, k_ex_bar_task, ex_bar_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_2D_Points_Array_Task_View_Controller, k_ex_2d_points_task,
                                     ex_2d_points_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_3D_Points_Task_View_Controller, k_ex_3d_points_task, ex_3d_points_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_Z_Values_Task_View_Controller, k_ex_z_values_task, ex_z_values_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_Density_Task_View_Controller, k_ex_density_task, ex_density_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_LeastSquares_Task_View_Controller, k_ex_least_squares_task,
                                     ex_least_squares_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_Map_Task_View_Controller, k_ex_map_task, ex_map_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_Polynomial_Task_View_Controller, k_ex_polynomial_task,
                                     ex_polynomial_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_Error_Bars_Task_View_Controller, k_ex_error_bars_task,
                                     ex_error_bars_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_Histograms_Task_View_Controller, k_ex_histograms_task,
                                     ex_histograms_orientation)
EX_CHART_TASK_CLASS_SIDE_DEFINITIONS(EX_Placeholder_Task_View_Controller, k_ex_placeholder_task,
                                     ex_placeholder_orientation)

const EX_Task_Representation *EX_curve_representation(uint32_t index) {
  // Valid indexes are 0 to 20; any other gives null, which the caller has to test.
  return index < 21 ? &k_ex_curve_representations[index] : nullptr;
}

KOF_String *EX_map_tag_name(uint32_t index) {
  // The index is a slot, not a representation type: 0 gives "usa", 1 gives "map1" and 30 gives
  // "map30".
  if (index == 0) return EX_data_key("usa");
  return ex_autoreleased_string("map" + std::to_string(index));
}

// Limits a coefficient to -1 through 1 and reports whether it had to change it. 1.7 gives 1 with
// the flag true, -0.25 comes back as it is with the flag false. NaN fails both range comparisons,
// so it needs the third test, where a value unequal to itself can only be NaN.
double EX_clamped_coefficient(double value, bool *clamped) {
  bool was = false;
  if (value > 1) {
    value = 1;
    was = true;
  } else if (value < -1) {
    value = -1;
    was = true;
  } else if (value != value) {
    // Not a number: the coefficient cannot take it.
    value = 0;
    was = true;
  }
  // Callers that don't need the flag may pass null.
  if (clamped) *clamped = was;
  return value;
}

KOF_String *EX_coefficient_text(double value) {
  char text[64];
  // Three significant digits, padded on the left to six characters: 0.12345 becomes " 0.123" and 1
  // becomes five spaces and "1". The text is therefore only a rounded view of the value, and
  // reading it back can lose digits.
  std::snprintf(text, sizeof text, "%6.3g", value);
  return ex_autoreleased_string(text);
}

// Accepts 0 to 1000, both included. The parameter is signed and 64 bits wide so that a negative or
// very large entry can be judged before it is narrowed.
bool EX_accepts_grid_length(int64_t value) { return value >= 0 && value < 1001; }

// ---------------------------------------------------------------------------
// Bar.

void EX_Bar_Task_View_Controller::EX_initialize_persistent_states() {
  // Noted before make_persistent_states, because afterwards the primary data exist and a first
  // call could no longer be told from a later one. Only the first call chooses member 0; repeating
  // that would throw away the current selection.
  const bool making = !EX_primary_data;
  make_persistent_states(EX_Bar_Graph_Preferences::KOF_class_record(), "EX_Bar_Graph", EX_Bar_Data::KOF_class_record(),
                         "EX_Bar");
  if (making) ex_task_prepare_array(EX_primary_data, EX_Scalars_Data::KOF_class_record());
}

void EX_Bar_Task_View_Controller::EX_update_current_graph_view_controller() {
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  if (slot > 2) return;
  // Slot 0 is the bar chart, 1 the column chart and 2 the pie. The first two share a controller
  // class and differ in the chart type. No template names are given here, since the default one
  // depends on the data and is set just below.
  choose_graph_view_controller(slot, [slot]() -> EX_Graph_View_Controller * {
    if (slot == 2) return ex_task_graph<EX_Pie_Graph_View_Controller>({});
    return ex_task_graph<EX_Bar_Graph_View_Controller>({slot == 0 ? "bar" : "column", nullptr, 0, nullptr, nullptr});
  });
  // Has to follow the choice, because it looks up the controller in the slot that was just chosen.
  EX_update_default_template_name();
}

void EX_Bar_Task_View_Controller::EX_update_default_template_name() {
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  EX_Graph_View_Controller *controller = EX_graph_view_controller_at_index(slot);
  if (slot >= 3 || !controller) return;
  auto *bar = dynamic_cast<EX_Bar_Data *>(EX_primary_data);
  EX_Labels_Data *labels = bar ? bar->get_EX_labels_data() : nullptr;
  // Custom label templates are used only when the data hold at least one label text; an existing
  // but empty label set counts as none. Slot 1 thus gets the custom label column chart with labels
  // and the plain column chart without. The name depends on the data, so it goes stale if labels
  // are added or emptied and this method isn't called again.
  const bool labelled = labels && !labels->EX_texts().empty();
  static const char *const k_plain[3] = {"DRUT_Bar_Chart.zqibook", "DRUT_Column_Chart.zqibook", "DRUT_Pie_Chart.zqibook"};
  static const char *const k_labelled[3] = {"DRUT_Custom_Label_Bar_Chart.zqibook",
                                            "DRUT_Custom_Label_Column_Chart.zqibook",
                                            "DRUT_Custom_Label_Pie_Chart.zqibook"};
  ex_task_set_text(controller, &EX_Graph_View_Controller::setEX_default_template_name,
                   labelled ? k_labelled[slot] : k_plain[slot]);
}

void EX_Bar_Task_View_Controller::EX_initialize_table() { make_table_data(EX_Bar_Table_Data::KOF_class_record()); }
void EX_Bar_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }

KOF_String *EX_Bar_Task_View_Controller::EX_points_count_string() {
  const uint32_t index = ex_task_selected_index(EX_primary_data);
  // The literal index 888888 is tested first, since the last line would otherwise print it as set
  // number 888889.
  if (index == 888888) return ex_task_text("%d Labels", ex_task_selected_count(EX_primary_data));
  if (index == EX_WHOLE_ARRAY_INDEX) return ex_autoreleased_string("All Sets");
  // Indexes start at 0 but are shown from 1: index 2 with 14 points reads "Set 3, 14 Scalars".
  return ex_task_text("Set %d, %d Scalars", index + 1, ex_task_selected_count(EX_primary_data));
}

// The only task whose answer depends on the column; the others give one type for all their
// columns.
uint32_t EX_Bar_Task_View_Controller::HK_column_type_for_column(uint32_t column) { return column == 0 ? 22 : 23; }

// ---------------------------------------------------------------------------
// 2-D points.

EX_2D_Points_Array_Task_View_Controller *EX_2D_Points_Array_Task_View_Controller::KOF_init() {
  EX_Chart_Task_View_Controller::KOF_init();
  // EX_initialize_persistent_states and EX_initialize_table make a label object only where the
  // member is still null, so the four members have to start out empty.
  ZQ_RELEASE(EX_label_values_data);
  ZQ_RELEASE(EX_label_values_table_data);
  ZQ_RELEASE(EX_label_strings_data);
  ZQ_RELEASE(EX_label_strings_table_data);
  return this;
}

EX_2D_Points_Array_Task_View_Controller::~EX_2D_Points_Array_Task_View_Controller() {
  // The tables were given a pointer back to this task in EX_initialize_table. It is cleared before
  // the releases, because a table that something else still holds would otherwise keep pointing to
  // a destroyed task.
  for (ZQ_Root *table : {EX_label_values_table_data, EX_label_strings_table_data})
    if (EX_Elemental_Table_Data *source = ex_task_table(table)) source->set_EX_task(nullptr);
  ZQ_RELEASE(EX_label_values_data);
  ZQ_RELEASE(EX_label_values_table_data);
  ZQ_RELEASE(EX_label_strings_data);
  ZQ_RELEASE(EX_label_strings_table_data);
}

void EX_2D_Points_Array_Task_View_Controller::EX_initialize_persistent_states() {
  const bool making = !EX_primary_data;
  make_persistent_states(EX_2D_Graph_Preferences::KOF_class_record(), "EX_2D_Points_Array_Graph",
                         EX_Array_Data::KOF_class_record(), "EX_2D_Points_Array");
  if (making) ex_task_prepare_array(EX_primary_data, EX_2D_Points_Data::KOF_class_record());
  // `data` is a reference, so storing into it fills the controller's member. `table` is a copy of
  // the pointer and is only read, to connect a table that exists already.
  struct Label_Set {
    EX_Data *&data;
    ZQ_Root *table;
    ZQ_Class *cls;
    const char *file_name;
    ZQ_Class *factory;
  };
  Label_Set sets[] = {
      {EX_label_values_data, EX_label_values_table_data, EX_2D_Points_Array_Label_Values_Data::KOF_class_record(),
       "EX_2D_Points_Array_label_values", EX_Scalars_Data::KOF_class_record()},
      {EX_label_strings_data, EX_label_strings_table_data, EX_2D_Points_Array_Label_Strings_Data::KOF_class_record(),
       "EX_2D_Points_Array_label_strings", EX_Labels_Data::KOF_class_record()},
  };
  for (Label_Set &set : sets) {
    // Data that exist are kept, so a repeated call replaces neither the values nor their
    // selection.
    if (set.data) continue;
    set.data = ex_task_new_data(set.cls, set.file_name);
    if (!set.data) continue;
    // Factory class, manager and the example-points switch are all set before member 0 is chosen,
    // so that the choice already works under them. With the switch at 0, these label sets are not
    // asked for example points.
    if (auto *array = dynamic_cast<EX_Array_Data *>(set.data)) array->set_EX_factory_class(set.factory);
    set.data->set_EX_manager(this);
    set.data->set_EX_does_make_example_points(0);
    if (auto *array = dynamic_cast<EX_Array_Data *>(set.data)) array->EX_update_to_selected_array_index(0);
    // Covers the order in which the table was made before its data. In the opposite order the
    // table is still null here, and EX_initialize_table passes the data on when it makes the
    // table. Both orders end with the two connected.
    if (EX_Elemental_Table_Data *source = ex_task_table(set.table)) source->set_EX_task_data(set.data);
  }
}

void EX_2D_Points_Array_Task_View_Controller::EX_update_current_graph_view_controller() {
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  // Guards the table lookup in the maker below: 20 is the last valid row. A type beyond it leaves
  // the current graph controller as it was.
  if (slot >= 21) return;
  choose_graph_view_controller(
      slot, [slot] { return ex_task_graph<EX_2D_Points_Array_Graph_View_Controller>(k_ex_curve_representations[slot]); });
}

void EX_2D_Points_Array_Task_View_Controller::EX_initialize_table() {
  make_table_data(EX_2D_Points_Array_Table_Data::KOF_class_record());
  struct Table_Set {
    // Here the table is the reference, to be filled, and the data are only read; they may still be
    // null if the persistent states have not been made yet.
    ZQ_Root *&table;
    ZQ_Class *cls;
    EX_Data *data;
  };
  Table_Set sets[] = {
      {EX_label_values_table_data, EX_Scalars_Array_Table_Data::KOF_class_record(), EX_label_values_data},
      {EX_label_strings_table_data, EX_Labels_Array_Table_Data::KOF_class_record(), EX_label_strings_data},
  };
  for (Table_Set &set : sets) {
    // A second call keeps the existing tables, along with whatever data they are connected to.
    if (set.table) continue;
    auto *table = dynamic_cast<EX_Elemental_Table_Data *>(set.cls->KOF_alloc()->KOF_init());
    if (!table) continue;
    // This back pointer is the one the destructor clears.
    table->set_EX_task(this);
    table->set_EX_task_data(set.data);
    set.table = table;
  }
}

void EX_2D_Points_Array_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }

void EX_2D_Points_Array_Task_View_Controller::EX_update_for_new_table_element_type(uint32_t type) {
  EX_Elemental_Table_Data *table = ex_task_table(EX_primary_table_data);
  // Only element types 1 and 2 are taken; anything else, such as the 0 that
  // EX_change_table_data_type passes when it has no table, changes nothing.
  if (table && (type == 1 || type == 2)) table->set_HK_table_element_type(type);
}

KOF_String *EX_2D_Points_Array_Task_View_Controller::EX_points_count_string() {
  const uint32_t index = ex_task_selected_index(EX_primary_data);
  if (index == EX_WHOLE_ARRAY_INDEX) return ex_autoreleased_string("All Sets");
  return ex_task_text("Curve %d, %d Points", index + 1, ex_task_selected_count(EX_primary_data));
}

void EX_2D_Points_Array_Task_View_Controller::EX_change_table_data_type(ZQ_Root *sender) {
  // Without a sender the connected pop-up button is asked for its selection, so code can call this
  // with null to bring the table in line with the button. If there is no button either, choice 0
  // shows the points themselves.
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(sender ? sender : EX_table_data_type_pub);
  const uint32_t choice = pop_up ? pop_up->KOI_index_of_selected_item() : 0;
  ZQ_Root *table = EX_primary_table_data;
  EX_Data *data = EX_primary_data;
  // Table and data are switched as a pair: 2 is the label strings, 1 the label values, and every
  // other choice keeps the primary pair set above.
  if (choice == 2) {
    table = EX_label_strings_table_data;
    data = EX_label_strings_data;
  } else if (choice == 1) {
    table = EX_label_values_table_data;
    data = EX_label_values_data;
  }
  EX_Elemental_Table_Data *source = ex_task_table(table);
  // The data are handed over before the table is bound, so that the view doesn't start out reading
  // the data the table had earlier.
  if (source) source->set_EX_task_data(data);
  table_bind(table);
  EX_update_for_new_table_element_type(source ? source->get_HK_table_element_type() : 0);
  EX_update_table_from_data();
  // Only a call with a sender redraws the table; after a call with null the caller has to do this
  // if it is needed.
  if (sender) table_display();
}

void EX_2D_Points_Array_Task_View_Controller::EX_dereference_project() {
  EX_Chart_Task_View_Controller::EX_dereference_project();
  // The tables outlive the project's data, so they have to let go of the data before these are
  // released. They stay connected to the task and can be given new data by
  // EX_initialize_persistent_states.
  for (ZQ_Root *table : {EX_label_values_table_data, EX_label_strings_table_data})
    if (EX_Elemental_Table_Data *source = ex_task_table(table)) source->set_EX_task_data(nullptr);
  ZQ_RELEASE(EX_label_values_data);
  ZQ_RELEASE(EX_label_strings_data);
}

uint32_t EX_2D_Points_Array_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 25; }

// ---------------------------------------------------------------------------
// 3-D points.

void EX_3D_Points_Task_View_Controller::EX_initialize_persistent_states() {
  // These data are not set up as an array with a factory class and a first member, so no check for
  // a first call is needed here or in the other tasks that make just this one call.
  make_persistent_states(EX_3D_Graph_Preferences::KOF_class_record(), "EX_3D_Points_Graph",
                         EX_3D_Points_Data::KOF_class_record(), "EX_3D_Points");
}

void EX_3D_Points_Task_View_Controller::EX_update_current_graph_view_controller() {
  static const char *const k_templates[3] = {"EX_3D_Points_dot_templates", "EX_3D_Points_label_templates",
                                             "EX_3D_Points_line_templates"};
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  if (slot > 2) return;
  // The three slots (dots, labels, lines) use the same controller class and the same default
  // template; only the templates name changes.
  choose_graph_view_controller(slot, [slot] {
    return ex_task_graph<EX_3D_Points_Graph_View_Controller>(
        {nullptr, nullptr, 0, k_templates[slot], "DRUT_Perspective_Scatter_Chart.zqibook"});
  });
}

void EX_3D_Points_Task_View_Controller::EX_initialize_table() {
  make_table_data(EX_3D_Points_Table_Data::KOF_class_record());
}
void EX_3D_Points_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }

void EX_3D_Points_Task_View_Controller::EX_update_for_new_table_element_type(uint32_t type) {
  EX_Elemental_Table_Data *table = ex_task_table(EX_primary_table_data);
  if (!table || (type != 1 && type != 2)) return;
  table->set_HK_table_element_type(type);
  // The view has to follow the element type: type 1 is shown in one column, type 2 in three, one
  // for each coordinate. The type is set in the table data first, so that cells asked for after
  // the column change are already of the new type.
  ex_task_column_count(EX_table_ui, type == 1 ? 1 : 3);
}

uint32_t EX_3D_Points_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 26; }

// ---------------------------------------------------------------------------
// Z values.

void EX_Z_Values_Task_View_Controller::EX_initialize_persistent_states() {
  make_persistent_states(EX_Z_Values_Graph_Preferences::KOF_class_record(), "EX_Z_Values_Graph",
                         EX_Z_Values_Data::KOF_class_record(), "EX_Z_Values");
}

void EX_Z_Values_Task_View_Controller::EX_update_current_graph_view_controller() {
  uint32_t slot = ex_task_slot(EX_graph_preferences);
  // The table has eight rows, 0 to 7. A type of 9 or more stops here and the graph stays as it is.
  if (slot > 7) return;
  choose_graph_view_controller(slot, [slot] {
    const EX_Task_Representation &row = k_ex_z_values_representations[slot];
    // The row and the class must agree: rows 0 and 1 hold perspective templates, the rest point
    // map ones. Type 5 gives slot 4, a point map with "x-log y-linear". If perspective rows are
    // added, the 2 here has to move with them.
    return slot < 2 ? ex_task_graph<EX_Z_Values_Perspective_Graph_View_Controller>(row)
                    : ex_task_graph<EX_Z_Values_Point_Fill_Graph_View_Controller>(row);
  });
}

void EX_Z_Values_Task_View_Controller::EX_initialize_table() {
  make_table_data(EX_Z_Values_Table_Data::KOF_class_record());
}
void EX_Z_Values_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }
KOF_String *EX_Z_Values_Task_View_Controller::EX_points_count_string() {
  return ex_task_text("%d Z Values", ex_task_selected_count(EX_primary_data));
}
uint32_t EX_Z_Values_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 23; }

// ---------------------------------------------------------------------------
// Density.

void EX_Density_Task_View_Controller::EX_initialize_persistent_states() {
  make_persistent_states(EX_Density_Graph_Preferences::KOF_class_record(), "EX_Density_Graph",
                         EX_Density_Data::KOF_class_record(), "EX_Density");
}

void EX_Density_Task_View_Controller::EX_update_current_graph_view_controller() {
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  if (slot > 1) return;
  choose_graph_view_controller(slot, [slot]() -> EX_Graph_View_Controller * {
    // Slot 0 draws the volume in perspective, slot 1 as a point map. Both rows leave the templates
    // name null, so each controller keeps its own.
    if (slot == 0)
      return ex_task_graph<EX_Density_Perspective_Graph_View_Controller>(
          {nullptr, nullptr, 0, nullptr, "DRUT_Perspective_Volume_Chart.zqibook"});
    return ex_task_graph<EX_Density_Point_Fill_Graph_View_Controller>(
        {nullptr, nullptr, 0, nullptr, "DRUT_Point_Map_Chart.zqibook"});
  });
}

void EX_Density_Task_View_Controller::EX_initialize_table() {
  make_table_data(EX_Density_Table_Data::KOF_class_record());
}
void EX_Density_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }

void EX_Density_Task_View_Controller::EX_update_from_data() {
  // The base class goes first; the three length fields exist only in this task and are filled from
  // the data afterwards. EX_change_data_lengths ends with this method to bring the fields back in
  // line.
  EX_Chart_Task_View_Controller::EX_update_from_data();
  auto *density = dynamic_cast<EX_Density_Data *>(EX_primary_data);
  if (!density) return;
  ex_task_control_text(EX_grid_x_length_text_field, std::to_string(density->get_EX_x_length()));
  ex_task_control_text(EX_grid_y_length_text_field, std::to_string(density->get_EX_y_length()));
  ex_task_control_text(EX_grid_z_length_text_field, std::to_string(density->get_EX_z_length()));
}

void EX_Density_Task_View_Controller::EX_change_data_lengths(ZQ_Root *) {
  auto *density = dynamic_cast<EX_Density_Data *>(EX_primary_data);
  if (!density) return;
  // Ties each field to the getter and setter of its axis, so that one loop handles x, y and z
  // alike and a refused entry is restored from the right axis.
  struct Length {
    ZQ_Root *field;
    uint32_t (EX_Density_Data::*get)();
    void (EX_Density_Data::*set)(uint32_t);
  };
  const Length lengths[] = {
      {EX_grid_x_length_text_field, &EX_Density_Data::get_EX_x_length, &EX_Density_Data::set_EX_x_length},
      {EX_grid_y_length_text_field, &EX_Density_Data::get_EX_y_length, &EX_Density_Data::set_EX_y_length},
      {EX_grid_z_length_text_field, &EX_Density_Data::get_EX_z_length, &EX_Density_Data::set_EX_z_length},
  };
  for (const Length &length : lengths) {
    auto *field = dynamic_cast<KOI_Control *>(length.field);
    if (!field) continue;
    KOF_String *text = field->KOI_string_value();
    // An absent text counts as 0, which is an accepted length, so it sets that axis to 0.
    const int64_t value = text ? EX_task_state_integer(KOF_view(text)) : 0;
    // The range is checked while the value is still signed: -1 cast to uint32_t would become
    // 4294967295. A refused entry leaves the data alone, and the field goes back to the length in
    // force; 1001 typed over 40 shows 40 again. The other axes are still handled.
    if (EX_accepts_grid_length(value))
      (density->*length.set)(static_cast<uint32_t>(value));
    else
      ex_task_control_text(field, std::to_string((density->*length.get)()));
  }
  // Runs after all three axes, whether or not any was accepted, so the task is refreshed once and
  // not once per axis.
  EX_update_from_data();
}

KOF_String *EX_Density_Task_View_Controller::EX_points_count_string() {
  return ex_task_text("%d Densities", ex_task_selected_count(EX_primary_data));
}
uint32_t EX_Density_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 23; }

// ---------------------------------------------------------------------------
// Least squares and polynomial.

void EX_LeastSquares_Task_View_Controller::EX_initialize_persistent_states() {
  make_persistent_states(EX_LeastSquares_Graph_Preferences::KOF_class_record(), "EX_LeastSquares_Graph",
                         EX_LeastSquares_Data::KOF_class_record(), "EX_LeastSquares");
}

void EX_LeastSquares_Task_View_Controller::EX_update_current_graph_view_controller() {
  static const char *const k_templates[2] = {"EX_LeastSquares_dots_templates", "EX_LeastSquares_labels_templates"};
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  // Two template sets exist, so slots 0 and 1 are the only valid indexes into k_templates.
  if (slot > 1) return;
  choose_graph_view_controller(slot, [slot] {
    return ex_task_graph<EX_LeastSquares_Graph_View_Controller>(
        {nullptr, nullptr, 0, k_templates[slot], "DRUT_Line_Graph.zqibook"});
  });
}

void EX_LeastSquares_Task_View_Controller::EX_initialize_table() {
  make_table_data(EX_LeastSquares_Table_Data::KOF_class_record());
}
void EX_LeastSquares_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }

namespace {
// Least squares and polynomial: the element type, and the column count
// read back from the table.
void ex_task_fit_element_type(ZQ_Root *table_data, ZQ_Root *table_ui, uint32_t type) {
  EX_Elemental_Table_Data *table = ex_task_table(table_data);
  if (!table || (type != 1 && type != 2)) return;
  table->set_HK_table_element_type(type);
  // The count is read back from the table data and not taken from `type`, so the columns match
  // what the table really holds. With type 2 kept, two columns are shown. The 3-D task can't use
  // this helper, because its type 2 needs three columns.
  ex_task_column_count(table_ui, table->get_HK_table_element_type());
}
}  // namespace

void EX_LeastSquares_Task_View_Controller::EX_update_for_new_table_element_type(uint32_t type) {
  ex_task_fit_element_type(EX_primary_table_data, EX_table_ui, type);
}
KOF_String *EX_LeastSquares_Task_View_Controller::EX_points_count_string() {
  // Asks the primary data directly, without going through a selected member as the array tasks do.
  // Before the data exist the text reads "0 Points".
  return ex_task_text("%d Points", EX_primary_data ? EX_primary_data->get_EX_points_count() : 0);
}
uint32_t EX_LeastSquares_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 25; }

void EX_Polynomial_Task_View_Controller::EX_initialize_persistent_states() {
  make_persistent_states(EX_Polynomial_Graph_Preferences::KOF_class_record(), "EX_Polynomial_Graph",
                         EX_Polynomial_Data::KOF_class_record(), "EX_Polynomial");
}

void EX_Polynomial_Task_View_Controller::EX_update_current_graph_view_controller() {
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  if (slot > 2) return;
  // Types up to 3 are accepted and all get the same settings, which is why the maker doesn't
  // capture the slot. Each slot number is still passed on to choose_graph_view_controller.
  choose_graph_view_controller(slot, [] {
    return ex_task_graph<EX_Polynomial_Graph_View_Controller>(
        {nullptr, nullptr, 0, "EX_Polynomial_templates", "DRUT_Line_Graph.zqibook"});
  });
}

void EX_Polynomial_Task_View_Controller::EX_initialize_table() {
  make_table_data(EX_Polynomial_Table_Data::KOF_class_record());
}
void EX_Polynomial_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }
void EX_Polynomial_Task_View_Controller::EX_update_for_new_table_element_type(uint32_t type) {
  ex_task_fit_element_type(EX_primary_table_data, EX_table_ui, type);
}
KOF_String *EX_Polynomial_Task_View_Controller::EX_points_count_string() {
  return ex_task_text("%d Points", EX_primary_data ? EX_primary_data->get_EX_points_count() : 0);
}
uint32_t EX_Polynomial_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 25; }

namespace {
// Lets loops reach the six separately named coefficients by number. `data` must not be null, and a
// k of 6 or more gives 0.
double ex_polynomial_coefficient(EX_Polynomial_Data *data, uint32_t k) {
  const double values[6] = {data->get_EX_a0(), data->get_EX_a1(), data->get_EX_a2(),
                            data->get_EX_a3(), data->get_EX_a4(), data->get_EX_a5()};
  return k < 6 ? values[k] : 0;
}
// Counterpart of the getter above. An unknown k is ignored, and the value is stored as given, so
// limiting it to -1 through 1 is up to the caller.
void ex_polynomial_set_coefficient(EX_Polynomial_Data *data, uint32_t k, double value) {
  switch (k) {
    case 0: data->set_EX_a0(value); break;
    case 1: data->set_EX_a1(value); break;
    case 2: data->set_EX_a2(value); break;
    case 3: data->set_EX_a3(value); break;
    case 4: data->set_EX_a4(value); break;
    case 5: data->set_EX_a5(value); break;
    default: break;
  }
}
}  // namespace

// Text field k, slider k and coefficient ak belong together; the methods below depend on all the
// lists having the same order. Past 5 the answer is null.
ZQ_Root *EX_Polynomial_Task_View_Controller::EX_coefficient_text_field(uint32_t k) {
  ZQ_Root *const fields[6] = {EX_a0_text_field, EX_a1_text_field, EX_a2_text_field,
                              EX_a3_text_field, EX_a4_text_field, EX_a5_text_field};
  return k < 6 ? fields[k] : nullptr;
}

ZQ_Root *EX_Polynomial_Task_View_Controller::EX_coefficient_slider(uint32_t k) {
  ZQ_Root *const sliders[6] = {EX_a0_slider, EX_a1_slider, EX_a2_slider, EX_a3_slider, EX_a4_slider, EX_a5_slider};
  return k < 6 ? sliders[k] : nullptr;
}

void EX_Polynomial_Task_View_Controller::EX_finished_loading() {
  EX_Chart_Task_View_Controller::EX_finished_loading();
  auto *data = dynamic_cast<EX_Polynomial_Data *>(EX_primary_data);
  if (!data) return;
  // Brings the controls in line with the loaded data. The field gets the rounded text while the
  // slider gets the full value, and an unconnected control is skipped. These updates don't pass
  // through EX_change_coefficient here, so loading alone neither remakes the points nor saves.
  for (uint32_t k = 0; k < 6; ++k) {
    const double value = ex_polynomial_coefficient(data, k);
    ex_task_control_text(EX_coefficient_text_field(k), KOF_text(EX_coefficient_text(value)));
    if (auto *slider = dynamic_cast<KOI_Control *>(EX_coefficient_slider(k))) slider->KOI_update_to_double_value(value);
  }
}

void EX_Polynomial_Task_View_Controller::EX_change_coefficient(ZQ_Root *sender) {
  auto *data = dynamic_cast<EX_Polynomial_Data *>(EX_primary_data);
  auto *control = dynamic_cast<KOI_Control *>(sender);
  if (data && control) {
    bool clamped = false;
    // Limited once, before the sender is identified, so that field, slider and data all get the
    // same value.
    const double value = EX_clamped_coefficient(control->KOI_double_value(), &clamped);
    for (uint32_t k = 0; k < 6; ++k) {
      // The sender is recognised by its pointer. Typing 1.7 in the field of a2 moves the slider to
      // 1, stores 1 and, because the value was limited, rewrites the field. An accepted entry such
      // as 0.12345 isn't rewritten, since the three-digit text would replace what was typed by
      // 0.123.
      if (sender == EX_coefficient_text_field(k)) {
        if (auto *slider = dynamic_cast<KOI_Control *>(EX_coefficient_slider(k))) slider->KOI_update_to_double_value(value);
        ex_polynomial_set_coefficient(data, k, value);
        if (clamped) ex_task_control_text(EX_coefficient_text_field(k), KOF_text(EX_coefficient_text(value)));
        break;
      }
      if (sender == EX_coefficient_slider(k)) {
        // A moved slider has to rewrite its field each time, as the field has no other way to
        // follow. The data keep the slider's full value, not the rounded text.
        ex_task_control_text(EX_coefficient_text_field(k), KOF_text(EX_coefficient_text(value)));
        ex_polynomial_set_coefficient(data, k, value);
        break;
      }
    }
  }
  // Reached even if the sender was null or none of the twelve controls. The coefficients are then
  // unchanged, but the points are still remade, shown and saved. Without polynomial data there is
  // nothing to do.
  if (!data) return;
  // The points are computed from the new coefficients first, because the table, the graph and the
  // saved file all depend on them. A graph may not have been chosen yet, hence the null test
  // below.
  data->EX_make_example_points();
  EX_update_table_from_data();
  table_display();
  if (EX_current_graph_view_controller) EX_current_graph_view_controller->EX_update_graph();
  data->EX_save_to_file();
}

// ---------------------------------------------------------------------------
// Map.

KOF_String *EX_Map_Task_View_Controller::EX_subnames(uint32_t index) { return EX_map_tag_name(index); }

void EX_Map_Task_View_Controller::EX_initialize_persistent_states() {
  make_persistent_states(EX_Map_Graph_Preferences::KOF_class_record(), "EX_Map_Graph", EX_Map_Data::KOF_class_record(),
                         "EX_Map");
}

void EX_Map_Task_View_Controller::EX_update_current_graph_view_controller() {
  const uint32_t type = EX_graph_preferences ? EX_graph_preferences->EX_representation_type() : 1;
  // Unlike the other tasks, which keep their current graph for a type out of range, this one ends
  // up with none. Code that uses the current controller has to allow for null, as
  // EX_change_coefficient does. Types up to 31 are valid, which gives slots 0 to 30.
  if (type > 31) {
    EX_current_graph_view_controller = nullptr;
    return;
  }
  const uint32_t slot = type ? type - 1 : 0;
  choose_graph_view_controller(slot, [type, slot]() -> EX_Graph_View_Controller * {
    // Types 0 and 1 both mean the USA map, matching slot 0. All other types share the
    // "User_Default" file and template.
    const bool usa = type < 2;
    // The downcast holds because ex_task_graph has just made an object of this very class; the map
    // settings below are not part of the general controller.
    auto *map = static_cast<EX_Map_Graph_View_Controller *>(ex_task_graph<EX_Map_Graph_View_Controller>(
        {nullptr, nullptr, 0, "EX_Map_default_templates", usa ? "USA.zqibook" : "User_Default.zqibook"}));
    ZQ_Ref<KOF_String> file(KOF_new_string(usa ? "USA" : "User_Default"));
    map->setEX_file_name(file.get());
    ex_task_set_text(map, &EX_Graph_View_Controller::setEX_skin_root_name, "EX_Map_default");
    // The tag name is what tells the user maps apart, since their file, template and skin are the
    // same: type 2 is slot 1 and gets "map1", type 31 gets "map30".
    map->setEX_tag_name(EX_Map_Task_View_Controller::EX_subnames(slot));
    return map;
  });
}

void EX_Map_Task_View_Controller::EX_initialize_table() { make_table_data(EX_Map_Table_Data::KOF_class_record()); }
void EX_Map_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }
KOF_String *EX_Map_Task_View_Controller::EX_points_count_string() {
  return ex_task_text("%d Maps", ex_task_selected_count(EX_primary_data));
}
uint32_t EX_Map_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 22; }

// ---------------------------------------------------------------------------
// Error bars.

void EX_Error_Bars_Task_View_Controller::EX_initialize_persistent_states() {
  // As in the bar task, this has to be read before the data are made, so that only the first call
  // chooses member 0.
  const bool making = !EX_primary_data;
  make_persistent_states(EX_Error_Bars_Graph_Preferences::KOF_class_record(), "EX_Error_Bars_Graph",
                         EX_Error_Bars_Data::KOF_class_record(), "EX_Error_Bars");
  if (making) ex_task_prepare_array(EX_primary_data, EX_2D_Points_Data::KOF_class_record());
}

void EX_Error_Bars_Task_View_Controller::EX_update_current_graph_view_controller() {
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  // Keeps the lookup within the eight rows of the error bar table; the larger limit of the curve
  // table doesn't apply here.
  if (slot >= 8) return;
  choose_graph_view_controller(
      slot, [slot] { return ex_task_graph<EX_Error_Bars_Graph_View_Controller>(k_ex_error_bars_representations[slot]); });
}

void EX_Error_Bars_Task_View_Controller::EX_initialize_table() {
  make_table_data(EX_Error_Bars_Table_Data::KOF_class_record());
}
void EX_Error_Bars_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }
void EX_Error_Bars_Task_View_Controller::EX_update_for_new_table_element_type(uint32_t) {
  // Four columns are shown whatever the type is, and the type isn't passed on to the table data.
  ex_task_column_count(EX_table_ui, 4);
}
KOF_String *EX_Error_Bars_Task_View_Controller::EX_points_count_string() {
  const uint32_t index = ex_task_selected_index(EX_primary_data);
  if (index == EX_WHOLE_ARRAY_INDEX) return ex_autoreleased_string("All Sets");
  // The index is shown from 1: index 0 with 25 points reads "Curve 1, 25 Points".
  return ex_task_text("Curve %d, %d Points", index + 1, ex_task_selected_count(EX_primary_data));
}
uint32_t EX_Error_Bars_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 25; }

// ---------------------------------------------------------------------------
// Histograms.

void EX_Histograms_Task_View_Controller::EX_initialize_persistent_states() {
  const bool making = !EX_primary_data;
  make_persistent_states(EX_Histograms_Graph_Preferences::KOF_class_record(), "EX_Histograms_Graph",
                         EX_Histogram_Array_Data::KOF_class_record(), "EX_Histograms");
  // Later calls stop here, so bin settings that the histogram has taken on since are not replaced
  // by those of the preferences.
  if (!making) return;
  ex_task_prepare_array(EX_primary_data, EX_Histogram_Data::KOF_class_record());
  // Only valid after ex_task_prepare_array, which chooses the member that is fetched here. The
  // cast gives null if there are no data, no selection or a member of another class.
  auto *histogram = dynamic_cast<EX_Histogram_Data *>(EX_primary_data ? EX_primary_data->EX_selected_data() : nullptr);
  if (histogram && EX_graph_preferences) {
    // Minimum, maximum and width are copied as a set, so the first histogram starts with the bins
    // of the preferences. This is a one-time copy to that member; a later change of the
    // preferences doesn't reach it through this method.
    histogram->set_EX_bin_minimum(EX_graph_preferences->EX_bin_minimum());
    histogram->set_EX_bin_maximum(EX_graph_preferences->EX_bin_maximum());
    histogram->set_EX_bin_width(EX_graph_preferences->EX_bin_width());
  }
}

void EX_Histograms_Task_View_Controller::EX_update_current_graph_view_controller() {
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  if (slot >= 21) return;
  // Uses the same rows as the 2-D points task, so a change to the curve table shows in both. Type
  // 8, slot 7, is the linear area form in each of them.
  choose_graph_view_controller(
      slot, [slot] { return ex_task_graph<EX_Histograms_Graph_View_Controller>(k_ex_curve_representations[slot]); });
}

void EX_Histograms_Task_View_Controller::EX_initialize_table() {
  make_table_data(EX_Histograms_Table_Data::KOF_class_record());
}
void EX_Histograms_Task_View_Controller::EX_update_table_from_data() { ex_task_table_update(EX_table_ui); }
KOF_String *EX_Histograms_Task_View_Controller::EX_points_count_string() {
  const uint32_t index = ex_task_selected_index(EX_primary_data);
  if (index == EX_WHOLE_ARRAY_INDEX) return ex_autoreleased_string("All Sets");
  // Index 0 with 40 values reads "Scalars 1, 40 Values". Without array data the line above has
  // already answered "All Sets".
  return ex_task_text("Scalars %d, %d Values", index + 1, ex_task_selected_count(EX_primary_data));
}
uint32_t EX_Histograms_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 23; }

// ---------------------------------------------------------------------------
// Placeholder.

void EX_Placeholder_Task_View_Controller::EX_initialize_persistent_states() {
  make_persistent_states(EX_Placeholder_Graph_Preferences::KOF_class_record(), "EX_Placeholder_Graph",
                         EX_Placeholder_Data::KOF_class_record(), "EX_Placeholder");
}

void EX_Placeholder_Task_View_Controller::EX_update_current_graph_view_controller() {
  const uint32_t slot = ex_task_slot(EX_graph_preferences);
  if (slot > 2) return;
  // Slots 0 to 2 are accepted and get identical settings, as in the polynomial task.
  choose_graph_view_controller(slot, [] {
    return ex_task_graph<EX_Placeholder_Graph_View_Controller>(
        {nullptr, nullptr, 0, "EX_Placeholder_templates", "YourTask.zqibook"});
  });
}

KOF_String *EX_Placeholder_Task_View_Controller::EX_points_count_string() {
  // A fixed text: the data are not asked, so it stays the same whatever they hold.
  return ex_autoreleased_string("No Points");
}
uint32_t EX_Placeholder_Task_View_Controller::HK_column_type_for_column(uint32_t) { return 0; }
