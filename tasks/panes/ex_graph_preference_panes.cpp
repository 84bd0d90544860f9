/*
 * Moves values between the controls of the graph preference panes and the preferences of the chart
 * task that manages the pane. EX_update_fields fills the controls; EX_set_chart_preferences and
 * EX_set_preferences read them back, and apply_and_redraw runs both before it redraws the current
 * graph. A subclass handles its own fields and leaves the rest to its base class, which also
 * writes grid lengths to the task's primary data. Controls are ZQ_Root pointers that may be null,
 * so the same code serves panes with different controls. A changed bin value in the histogram pane
 * updates and saves the data set at once.
 */
#include "tasks/panes/ex_graph_preference_panes.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/kit/kot_color_value.h"
#include "foundation/files/kof_preferences.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_histogram_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/internal/ex_text.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_value_controls.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// The colour wells and the preferences' colours.
struct EX_Pane_Colour {
  // May be null or another kind of control; both directions cast it to KOI_Color_Well and skip the
  // entry when the cast fails.
  ZQ_Root *well;
  // Pointers to a getter and its matching setter, so one loop over colours() can serve all the
  // colours in either direction.
  KOI_Color *(EX_Graph_Preferences::*get)();
  void (EX_Graph_Preferences::*set)(KOI_Color *);
};

namespace {

// ---- Controls ----
KOI_Control *ex_pane_control(ZQ_Root *control) { return dynamic_cast<KOI_Control *>(control); }

// A missing control reads as an empty text, just like an empty field. Code that must tell the two
// apart has to test the pointer first.
std::string ex_pane_text(ZQ_Root *control) {
  KOI_Control *c = ex_pane_control(control);
  KOF_String *text = c ? c->KOI_string_value() : nullptr;
  return text ? KOF_text(text) : std::string();
}
void ex_pane_set_text(ZQ_Root *control, const std::string &text) {
  if (KOI_Control *c = ex_pane_control(control)) {
    ZQ_Ref<KOF_String> value(KOF_new_string(text));
    c->KOI_update_to_string_value(value.get());
  }
}
// The leading number of a control's text (0 without one).
double ex_pane_double(ZQ_Root *control) {
  // A slider is asked for its own number, so its value does not pass through text and lose digits.
  if (auto *slider = dynamic_cast<KOI_Slider *>(control)) return slider->KOI_double_value();
  const std::string text = ex_pane_text(control);
  size_t at = 0;
  double value = 0;
  // The leading number counts: "12 cm" gives 12, while "abc" and an empty text give 0. The finite
  // test is needed because strtod also accepts "inf" and "nan", which would otherwise reach the
  // preferences.
  if (!ex_scan_double(text.data(), text.size(), &at, &value) || !std::isfinite(value)) return 0;
  return value;
}
int64_t ex_pane_integer(ZQ_Root *control) {
  const double value = ex_pane_double(control);
  // The limits come before the cast, because converting a double that does not fit an int64_t is
  // undefined. 5000000000 gives 4294967295, and 7.9 gives 7, since the cast cuts toward zero.
  if (value >= 4294967295.0) return 4294967295LL;
  if (value <= -2147483648.0) return -2147483648LL;
  return static_cast<int64_t>(value);
}
void ex_pane_set_double(ZQ_Root *control, double value) {
  if (auto *slider = dynamic_cast<KOI_Slider *>(control)) {
    slider->KOI_update_to_double_value(value);
    return;
  }
  char text[128];
  // Ten significant digits, padded to 20 columns and cut at the first blank. A field that is shown
  // and then read back keeps no more than that: 1234567.890123 returns as 1234567.89.
  std::snprintf(text, sizeof text, "%-20.10g ", value);
  std::string shown(text);
  shown = shown.substr(0, shown.find(' '));
  ex_pane_set_text(control, shown);
}
void ex_pane_set_integer(ZQ_Root *control, int64_t value) { ex_pane_set_text(control, std::to_string(value)); }
bool ex_pane_is_on(ZQ_Root *control) {
  auto *button = dynamic_cast<KOI_Button *>(control);
  // A state other than 0 counts as on; a missing button counts as off, so writers test the pointer
  // before they store the answer.
  return button && button->get_KOI_state() != 0;
}
void ex_pane_set_on(ZQ_Root *control, bool on) {
  if (auto *button = dynamic_cast<KOI_Button *>(control)) button->set_KOI_state(on ? 1 : 0);
}
KOI_Pop_Up_Button *ex_pane_pop_up(ZQ_Root *control) { return dynamic_cast<KOI_Pop_Up_Button *>(control); }
uint32_t ex_pane_selected(ZQ_Root *control) {
  KOI_Pop_Up_Button *pop_up = ex_pane_pop_up(control);
  // Without a pop-up this is 0, the same as the first item. The callers that store the answer
  // therefore test the pointer first.
  return pop_up ? pop_up->KOI_index_of_selected_item() : 0;
}
void ex_pane_select(ZQ_Root *control, uint32_t index) {
  if (KOI_Pop_Up_Button *pop_up = ex_pane_pop_up(control)) pop_up->KOI_select_item_at_index(index);
}
void ex_pane_slider_range(ZQ_Root *control, double low, double high) {
  if (auto *slider = dynamic_cast<KOI_Slider *>(control)) {
    slider->KOI_update_to_minimum_value(low);
    slider->KOI_update_to_maximum_value(high);
  }
}
void ex_pane_set_title(KOF_String *title, ZQ_Root *control) {
  // Rewrites the characters of the string the preferences hand out and stores no new object, so
  // whoever shares that string sees the new title. Without a title string or a control nothing
  // changes.
  if (title && control) ex_set_string(title, ex_pane_text(control));
}
// The same number format as ex_pane_set_double, as a text that can also be built into a longer
// title such as "Width (0.5):".
std::string ex_pane_number(double value) {
  char text[128];
  std::snprintf(text, sizeof text, "%-20.10g ", value);
  std::string shown(text);
  return shown.substr(0, shown.find(' '));
}

// The lists are in the order of the pop-up items, because a selected index is used directly as an
// index here. Moving an entry without moving its menu item would store the wrong text.
const char *const k_ex_pane_default[] = {"default"};
const char *const k_ex_pane_2d_types[] = {"line", "area", "scatter"};
// The tables below take the front of this list by count: the error bars four entries up to
// "log-log", the fits six up to "r-log", the two-dimensional pane all seven. An entry inserted in
// the middle would change what those counts let in.
const char *const k_ex_pane_2d_subtypes[] = {"linear", "semilog", "x-log y-linear", "log-log", "polar", "r-log", "date"};
const char *const k_ex_pane_error_types[] = {"line", "scatter"};
const char *const k_ex_pane_bar_types[] = {"bar", "column"};
const char *const k_ex_pane_bar_formats[] = {"default", "extruded"};
const char *const k_ex_pane_3d_types[] = {"perspective scatter"};
const char *const k_ex_pane_density_types[] = {"perspective volume"};
const char *const k_ex_pane_z_types[] = {"perspective surface"};

// Each list is followed by its count, which is the one bound the lookups have. A count above the
// true length would make them read past the end of the list.
const EX_Pane_Chart_Table k_ex_pane_base_table = {k_ex_pane_default, 1, k_ex_pane_default, 1, k_ex_pane_default, 1};
const EX_Pane_Chart_Table k_ex_pane_2d_table = {k_ex_pane_2d_types, 3, k_ex_pane_2d_subtypes, 7, k_ex_pane_default, 1};
const EX_Pane_Chart_Table k_ex_pane_fit_table = {k_ex_pane_2d_types, 3, k_ex_pane_2d_subtypes, 6, k_ex_pane_default, 1};
const EX_Pane_Chart_Table k_ex_pane_error_table = {k_ex_pane_error_types, 2, k_ex_pane_2d_subtypes, 4,
                                                   k_ex_pane_default, 1};
const EX_Pane_Chart_Table k_ex_pane_bar_table = {k_ex_pane_bar_types, 2, k_ex_pane_default, 1, k_ex_pane_bar_formats, 2};
const EX_Pane_Chart_Table k_ex_pane_3d_table = {k_ex_pane_3d_types, 1, k_ex_pane_default, 1, k_ex_pane_default, 1};
const EX_Pane_Chart_Table k_ex_pane_density_table = {k_ex_pane_density_types, 1, k_ex_pane_default, 1,
                                                     k_ex_pane_default, 1};
const EX_Pane_Chart_Table k_ex_pane_z_table = {k_ex_pane_z_types, 1, k_ex_pane_default, 1, k_ex_pane_default, 1};

void ex_pane_show_colour(const EX_Pane_Colour &colour, EX_Graph_Preferences *p) {
  auto *well = dynamic_cast<KOI_Color_Well *>(colour.well);
  // The getter is called only when there is a well to fill; a preference without a colour leaves
  // the well showing what it had.
  KOI_Color *shown = well ? (p->*colour.get)() : nullptr;
  if (!shown) return;
  ZQ_Ref<KOT_Color_Value> value(static_cast<KOT_Color_Value *>((new KOT_Color_Value)->KOF_init()));
  // The colour travels through a separate value object, so the well is not handed the preferences'
  // own KOI_Color.
  shown->KOI_retrieve_to_color(value.get());
  well->KOI_update_to_color(value.get());
}

void ex_pane_take_colour(const EX_Pane_Colour &colour, EX_Graph_Preferences *p) {
  auto *well = dynamic_cast<KOI_Color_Well *>(colour.well);
  if (!well) return;
  // Objects autoreleased during the exchange go when this call ends and do not pile up over the
  // loop. The setter runs inside the scope, while the new colour is still alive.
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOT_Color_Value> value(static_cast<KOT_Color_Value *>((new KOT_Color_Value)->KOF_init()));
  well->KOI_retrieve_to_color(value.get());
  // If no colour can be made from the value, the preference keeps the one it has.
  if (KOI_Color *taken = KOI_Color::KOI_color_with_color_value(value.get())) (p->*colour.set)(taken);
}

// Names the setting that both EX_update_fields methods read to decide whether the Done button is
// usable; it is off and transparent when the setting is on.
KOF_String *ex_pane_standalone_key() { return EX_data_key("does_chart_tasks_standalone_inspector"); }

// The grid fields of the two- or three-dimensional preferences and the
// data set's lengths.
template <class Preferences>
void ex_pane_show_grid(Preferences *p, EX_Data *data, ZQ_Root *const fields[9]) {
  // The lengths shown come from the data set and not from the preferences. Data that is neither
  // density nor z values leaves them 0, and z values have no third length, so that one stays 0
  // too.
  uint32_t lengths[3] = {0, 0, 0};
  if (auto *density = dynamic_cast<EX_Density_Data *>(data)) {
    lengths[0] = density->get_EX_x_length();
    lengths[1] = density->get_EX_y_length();
    lengths[2] = density->get_EX_z_length();
  } else if (auto *z = dynamic_cast<EX_Z_Values_Data *>(data)) {
    lengths[0] = z->get_EX_x_length();
    lengths[1] = z->get_EX_y_length();
  }
  // The array holds length, minimum and maximum for x, then y, then z, so axis * 3 picks the
  // lengths at 0, 3 and 6.
  for (uint32_t axis = 0; axis < 3; ++axis)
    if (fields[axis * 3]) ex_pane_set_integer(fields[axis * 3], lengths[axis]);
  // Limits come from the preferences. The z limits at 7 and 8 are left to the caller, because this
  // template also serves the two-dimensional preferences.
  ex_pane_set_double(fields[1], p->EX_grid_x_minimum());
  ex_pane_set_double(fields[2], p->EX_grid_x_maximum());
  ex_pane_set_double(fields[4], p->EX_grid_y_minimum());
  ex_pane_set_double(fields[5], p->EX_grid_y_maximum());
}

template <class Preferences>
void ex_pane_write_grid(Preferences *p, EX_Data *data, ZQ_Root *const fields[9]) {
  // Both casts give null for missing data or data of another class; the lengths then go to the
  // preferences alone.
  auto *density = dynamic_cast<EX_Density_Data *>(data);
  auto *z = dynamic_cast<EX_Z_Values_Data *>(data);
  if (fields[0]) {
    // A length goes to the preferences and to the data set. ex_pane_show_grid reads it back from
    // the data set, so storing it in the preferences alone would make the field jump back to the
    // old number.
    const uint32_t length = static_cast<uint32_t>(ex_pane_integer(fields[0]));
    p->setEX_grid_x_length(length);
    if (density) density->set_EX_x_length(length);
    if (z) z->set_EX_x_length(length);
  }
  // The minimum and maximum belong to the preferences only. The pointer tests matter here: a
  // missing field reads as 0 and would overwrite the stored limit.
  if (fields[1]) p->setEX_grid_x_minimum(ex_pane_double(fields[1]));
  if (fields[2]) p->setEX_grid_x_maximum(ex_pane_double(fields[2]));
  if (fields[3]) {
    const uint32_t length = static_cast<uint32_t>(ex_pane_integer(fields[3]));
    p->setEX_grid_y_length(length);
    if (density) density->set_EX_y_length(length);
    if (z) z->set_EX_y_length(length);
  }
  if (fields[4]) p->setEX_grid_y_minimum(ex_pane_double(fields[4]));
  if (fields[5]) p->setEX_grid_y_maximum(ex_pane_double(fields[5]));
}

}  // namespace

// Looks for an exact match and answers 0 when the text is null or not in the list, so a pop-up
// falls back to its first item. In the bar types "column" gives 1 and "line" gives 0.
uint32_t EX_pane_index_for_text(const char *const *list, uint32_t count, KOF_String *text) {
  if (!text) return 0;
  for (uint32_t i = 0; i < count; ++i)
    if (KOF_view(text) == list[i]) return i;
  return 0;
}

KOF_String *EX_pane_text_for_index(const char *const *list, uint32_t count, uint32_t index) {
  // An index outside the list takes the first entry, so index 9 among the three two-dimensional
  // types gives "line". The list must therefore not be empty. The answer is an interned string
  // shared by the whole process; copy it before storing it where its characters may be changed.
  return EX_data_key(list[index < count ? index : 0]);
}

double EX_histogram_pane_width(double typed, double range, double smallest_gap) {
  // Picks the first usable width: the typed one, the smallest gap, a tenth of the range, then 1.
  // With nothing typed, a range of 50 and a gap of 0.5 the answer is 0.5; without a gap it is 5.
  double width = std::isfinite(typed) ? typed : 0;
  if (width <= 0) width = smallest_gap;
  // Written as a negated comparison so that a NaN, which fails each comparison, is replaced as
  // well.
  if (!(width > 0)) width = range / 10;
  if (!(width > 0)) width = 1;
  // The whole number of bins the width makes decides.
  const double bins = std::trunc(range / width);
  // Holds the histogram to 10000 bins: a width of 0.001 over a range of 100 would make 100000, so
  // the width becomes 0.01. The negated test also catches a NaN count, and a negative range leads
  // to a width that the next line turns into 1.
  if (!(bins <= 10000) || bins < 0) width = range / 10000;
  if (!(width > 0)) width = 1;
  return width;
}

// The class operations of a pane class's chart table.
#define EX_PANE_CHART_TABLE_DEFINITIONS(Class, table)                                                          \
  uint32_t Class::EX_chart_type_index_for_string(KOF_String *text) {                                          \
    return EX_pane_index_for_text(table.types, table.type_count, text);                                       \
  }                                                                                                           \
  uint32_t Class::EX_chart_subtype_index_for_string(KOF_String *text) {                                       \
    return EX_pane_index_for_text(table.subtypes, table.subtype_count, text);                                 \
  }                                                                                                           \
  uint32_t Class::EX_chart_format_type_index_for_string(KOF_String *text) {                                   \
    return EX_pane_index_for_text(table.formats, table.format_count, text);                                   \
  }                                                                                                           \
  KOF_String *Class::EX_chart_type_string_for_index(uint32_t index) {                                         \
    return EX_pane_text_for_index(table.types, table.type_count, index);                                      \
  }                                                                                                           \
  KOF_String *Class::EX_chart_subtype_string_for_index(uint32_t index) {                                      \
    return EX_pane_text_for_index(table.subtypes, table.subtype_count, index);                                \
  }                                                                                                           \
  KOF_String *Class::EX_chart_format_type_string_for_index(uint32_t index) {                                  \
    return EX_pane_text_for_index(table.formats, table.format_count, index);                                  \
  }                                                                                                           \
  const EX_Pane_Chart_Table &Class::chart_table() const { return table; }

// ---------------------------------------------------------------------------
// The base pane.

EX_PANE_CHART_TABLE_DEFINITIONS(EX_Graph_Preferences_View_Controller, k_ex_pane_base_table)
ZQ_DEFINE_CLASS(EX_Graph_Preferences_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Graph_Preferences_View_Controller::EX_tool_manual_chapter_path() {
  return EX_data_key("Mac/Tools/Preferences/index.html");
}

EX_Graph_Preferences_View_Controller *EX_Graph_Preferences_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  // Called for its effect: the key is interned when the pane is made, and later calls find it
  // there.
  ex_pane_standalone_key();
  return this;
}

EX_Chart_Task_View_Controller *EX_Graph_Preferences_View_Controller::EX_task() {
  // Null when the pane has no manager or the manager is not a chart task, so callers have to test
  // the answer.
  return dynamic_cast<EX_Chart_Task_View_Controller *>(EX_manager());
}

EX_Graph_Preferences *EX_Graph_Preferences_View_Controller::EX_preferences() {
  EX_Chart_Task_View_Controller *task = EX_task();
  return task ? task->get_EX_graph_preferences() : nullptr;
}

void EX_Graph_Preferences_View_Controller::EX_forward_for_window(KOI_Window *window) {
  // The task's user-interface manager prepares for the sheet.
  EX_Chart_Task_View_Controller *task = EX_task();
  ZQ_Root *ui = task ? task->get_EX_user_interface_manager() : nullptr;
  const ZQ_Selector prepare = ZQ_SEL("EX_prepare_for_modal_session");
  // The manager is known only as a ZQ_Root, so the message goes by selector, and only when its
  // class responds to it. It is sent before the base method gets the window.
  if (ui && ui->get_KOF_class()->KOF_instances_respond_to_selector(prepare)) ui->KOF_perform_selector(prepare);
  EX_Tool_View_Controller::EX_forward_for_window(window);
}

void EX_Graph_Preferences_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  // In a standalone inspector the Done button is disabled and made transparent. Both properties
  // are set in either case, so a pane that is filled again after the setting changed gets its
  // button back.
  const bool standalone = KOF_Preferences::get_KOF_standard_preferences()->KOF_bool_for_key(ex_pane_standalone_key());
  if (auto *done = dynamic_cast<KOI_Button *>(EX_done_button)) {
    done->set_KOI_is_enabled(standalone ? 0 : 1);
    done->set_KOI_is_transparent(standalone ? 1 : 0);
  }
  EX_set_chart_fields();
  EX_Graph_Preferences *p = EX_preferences();
  if (!p) return;
  // A preference without a title leaves the text already in the field; it does not clear it.
  if (EX_main_title_text_field && p->EX_main_title()) ex_pane_set_text(EX_main_title_text_field, KOF_text(p->EX_main_title()));
  ex_pane_set_on(EX_does_use_primary_color_button, p->EX_does_use_primary_color() == 1);
  ex_pane_select(EX_legend_position_type_pub, p->EX_legend_position_type());
  ex_pane_select(EX_trend_type_pub, p->EX_trend_type());
  // Length, minimum and maximum for each axis in turn; ex_pane_show_grid finds the fields by these
  // positions, so the order must not change.
  ZQ_Root *const grid[9] = {EX_grid_x_length_text_field, EX_grid_x_minimum_text_field, EX_grid_x_maximum_text_field,
                            EX_grid_y_length_text_field, EX_grid_y_minimum_text_field, EX_grid_y_maximum_text_field,
                            EX_grid_z_length_text_field, EX_grid_z_minimum_text_field, EX_grid_z_maximum_text_field};
  EX_Data *data = EX_task() ? EX_task()->get_EX_primary_data() : nullptr;
  // The grid limits are read through the two- and three-dimensional classes, hence one template
  // call for each. Preferences of neither class leave the grid fields as they are.
  if (auto *p2 = dynamic_cast<EX_2D_Graph_Preferences *>(p)) ex_pane_show_grid(p2, data, grid);
  if (auto *p3 = dynamic_cast<EX_3D_Graph_Preferences *>(p)) {
    ex_pane_show_grid(p3, data, grid);
    ex_pane_set_double(EX_grid_z_minimum_text_field, p3->EX_grid_z_minimum());
    ex_pane_set_double(EX_grid_z_maximum_text_field, p3->EX_grid_z_maximum());
  }
  ex_pane_select(EX_color_map_1_type_pub, p->EX_color_map_1_type());
  ex_pane_select(EX_color_map_2_type_pub, p->EX_color_map_2_type());
  if (EX_color_map_1_length_text_field) ex_pane_set_integer(EX_color_map_1_length_text_field, p->EX_color_map_1_length());
  if (EX_color_map_2_length_text_field) ex_pane_set_integer(EX_color_map_2_length_text_field, p->EX_color_map_2_length());
  for (const EX_Pane_Colour &colour : colours()) ex_pane_show_colour(colour, p);
}

// Built on each call from the present well pointers, so a well connected later is still found.
// EX_done lists the same five wells itself; a colour added here needs adding there too.
std::vector<EX_Pane_Colour> EX_Graph_Preferences_View_Controller::colours() {
  return {{EX_primary_color_well, &EX_Graph_Preferences::EX_primary_color, &EX_Graph_Preferences::setEX_primary_color},
          {EX_color_map_11_color_well, &EX_Graph_Preferences::EX_color_map_11_color,
           &EX_Graph_Preferences::setEX_color_map_11_color},
          {EX_color_map_12_color_well, &EX_Graph_Preferences::EX_color_map_12_color,
           &EX_Graph_Preferences::setEX_color_map_12_color},
          {EX_color_map_21_color_well, &EX_Graph_Preferences::EX_color_map_21_color,
           &EX_Graph_Preferences::setEX_color_map_21_color},
          {EX_color_map_22_color_well, &EX_Graph_Preferences::EX_color_map_22_color,
           &EX_Graph_Preferences::setEX_color_map_22_color}};
}

void EX_Graph_Preferences_View_Controller::EX_set_chart_fields() {
  EX_Graph_Preferences *p = EX_preferences();
  if (!p) return;
  const uint32_t type = p->EX_representation_type();
  // Representation types count from 1 and pop-up items from 0, so type 3 selects item 2. Type 0 is
  // shown as the first item, since 0 - 1 would wrap to a huge index.
  ex_pane_select(EX_graph_view_controller_type_pub, type ? type - 1 : 0);
  const EX_Pane_Chart_Table &table = chart_table();
  // A stored text that the pane's table does not list selects item 0, and the next apply then
  // stores that first entry in its place.
  ex_pane_select(EX_chart_type_pub, EX_pane_index_for_text(table.types, table.type_count, p->EX_chart_type()));
  ex_pane_select(EX_chart_subtype_pub,
                 EX_pane_index_for_text(table.subtypes, table.subtype_count, p->EX_chart_subtype()));
  ex_pane_select(EX_chart_format_type_pub,
                 EX_pane_index_for_text(table.formats, table.format_count, p->EX_chart_format_type()));
}

void EX_Graph_Preferences_View_Controller::EX_set_chart_preferences() {
  EX_Graph_Preferences *p = EX_preferences();
  EX_Chart_Task_View_Controller *task = EX_task();
  if (!p) return;
  if (EX_graph_view_controller_type_pub) {
    // Back from the item index to the type that counts from 1: item 2 is type 3.
    const uint32_t chosen = ex_pane_selected(EX_graph_view_controller_type_pub) + 1;
    // The task replaces its graph controller only on a real change; applying the same choice again
    // keeps the one in use.
    if (chosen != p->EX_representation_type()) {
      p->setEX_representation_type(chosen);
      if (task) task->EX_update_current_graph_view_controller();
    }
  }
  // Fetched after the switch above, because that call may have put another controller in place.
  // Fetched earlier, the template mark below could go to the old one.
  EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr;
  const EX_Pane_Chart_Table &table = chart_table();
  struct Chart_Text {
    ZQ_Root *pop_up;
    const char *const *list;
    uint32_t count;
    KOF_String *(EX_Graph_Preferences::*get)();
    void (EX_Graph_Preferences::*set)(KOF_String *);
    // True for the type and the subtype, whose change must be reported to the graph; a change of
    // format alone sends no mark.
    bool marks_template;
  };
  const Chart_Text texts[] = {
      {EX_chart_type_pub, table.types, table.type_count, &EX_Graph_Preferences::EX_chart_type,
       &EX_Graph_Preferences::setEX_chart_type, true},
      {EX_chart_subtype_pub, table.subtypes, table.subtype_count, &EX_Graph_Preferences::EX_chart_subtype,
       &EX_Graph_Preferences::setEX_chart_subtype, true},
      {EX_chart_format_type_pub, table.formats, table.format_count, &EX_Graph_Preferences::EX_chart_format_type,
       &EX_Graph_Preferences::setEX_chart_format_type, false},
  };
  for (const Chart_Text &text : texts) {
    // A pane without this pop-up keeps its stored text; otherwise the missing control would read
    // as item 0 and reset it.
    if (!text.pop_up) continue;
    KOF_String *chosen = EX_pane_text_for_index(text.list, text.count, ex_pane_selected(text.pop_up));
    KOF_String *current = (p->*text.get)();
    // Compared by characters and before the new text is stored, as afterwards the two would be
    // equal. A preference with no text yet counts as changed.
    if (text.marks_template && (!current || KOF_view(current) != KOF_view(chosen))) {
      if (graph) graph->setEX_template_did_change(1);
    }
    // The chosen text is an interned key shared by the process, so the preferences get a string of
    // their own.
    ZQ_Ref<KOF_String> stored(KOF_new_string(KOF_view(chosen)));
    (p->*text.set)(stored.get());
  }
}

void EX_Graph_Preferences_View_Controller::EX_set_preferences() {
  EX_Graph_Preferences *p = EX_preferences();
  if (!p) return;
  ex_pane_set_title(p->EX_main_title(), EX_main_title_text_field);
  // The pointer tests here and below keep the settings of controls this pane lacks, which would
  // read as off or as item 0.
  if (EX_does_use_primary_color_button) p->setEX_does_use_primary_color(ex_pane_is_on(EX_does_use_primary_color_button));
  if (EX_legend_position_type_pub) p->setEX_legend_position_type(ex_pane_selected(EX_legend_position_type_pub));
  if (EX_trend_type_pub) p->setEX_trend_type(ex_pane_selected(EX_trend_type_pub));
  ZQ_Root *const grid[9] = {EX_grid_x_length_text_field, EX_grid_x_minimum_text_field, EX_grid_x_maximum_text_field,
                            EX_grid_y_length_text_field, EX_grid_y_minimum_text_field, EX_grid_y_maximum_text_field,
                            EX_grid_z_length_text_field, EX_grid_z_minimum_text_field, EX_grid_z_maximum_text_field};
  // Taken once and handed to the grid writers, which change its lengths along with the
  // preferences. It may be null.
  EX_Data *data = EX_task() ? EX_task()->get_EX_primary_data() : nullptr;
  if (auto *p2 = dynamic_cast<EX_2D_Graph_Preferences *>(p)) ex_pane_write_grid(p2, data, grid);
  if (auto *p3 = dynamic_cast<EX_3D_Graph_Preferences *>(p)) {
    ex_pane_write_grid(p3, data, grid);
    if (EX_grid_z_length_text_field) {
      const uint32_t length = static_cast<uint32_t>(ex_pane_integer(EX_grid_z_length_text_field));
      p3->setEX_grid_z_length(length);
      // Among the data sets handled here only density data has a third length; for the others the
      // z length stays in the preferences.
      if (auto *density = dynamic_cast<EX_Density_Data *>(data)) density->set_EX_z_length(length);
    }
    if (EX_grid_z_minimum_text_field) p3->setEX_grid_z_minimum(ex_pane_double(EX_grid_z_minimum_text_field));
    if (EX_grid_z_maximum_text_field) p3->setEX_grid_z_maximum(ex_pane_double(EX_grid_z_maximum_text_field));
  }
  if (EX_color_map_1_type_pub) p->setEX_color_map_1_type(ex_pane_selected(EX_color_map_1_type_pub));
  if (EX_color_map_2_type_pub) p->setEX_color_map_2_type(ex_pane_selected(EX_color_map_2_type_pub));
  if (EX_color_map_1_length_text_field)
    p->setEX_color_map_1_length(static_cast<uint32_t>(ex_pane_integer(EX_color_map_1_length_text_field)));
  if (EX_color_map_2_length_text_field)
    p->setEX_color_map_2_length(static_cast<uint32_t>(ex_pane_integer(EX_color_map_2_length_text_field)));
  for (const EX_Pane_Colour &colour : colours()) ex_pane_take_colour(colour, p);
}

void EX_Graph_Preferences_View_Controller::apply_and_redraw() {
  // The chart choices go first, since they may switch the task to another graph controller. The
  // graph is looked up after both steps, so the redraw reaches the controller now in use.
  EX_set_chart_preferences();
  EX_set_preferences();
  EX_Chart_Task_View_Controller *task = EX_task();
  if (EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr)
    graph->EX_update_graph();
}

void EX_Graph_Preferences_View_Controller::EX_update_preferences(ZQ_Root *) { apply_and_redraw(); }

void EX_Graph_Preferences_View_Controller::EX_done(ZQ_Root *) {
  // Editing ends before the fields are read further down, which matters for a text that is still
  // being typed.
  end_editing();
  // The wells are made inactive before the sheet ends. Their colours are still read after this, by
  // apply_and_redraw.
  for (ZQ_Root *well : {EX_primary_color_well, EX_color_map_11_color_well, EX_color_map_12_color_well,
                        EX_color_map_21_color_well, EX_color_map_22_color_well})
    if (auto *color_well = dynamic_cast<KOI_Color_Well *>(well)) color_well->KOI_is_active = 0;
  apply_and_redraw();
  // Saved after the controls were applied, so the file gets the new values.
  if (EX_Graph_Preferences *p = EX_preferences()) p->EX_save_to_file();
  end_sheet();
}

void EX_Graph_Preferences_View_Controller::EX_window_will_close(ZQ_Root *) {
  // Closing the window applies and saves as EX_done does, but it neither ends editing, changes the
  // wells nor ends a sheet.
  apply_and_redraw();
  if (EX_Graph_Preferences *p = EX_preferences()) p->EX_save_to_file();
}

// Leaving a text field changes nothing by itself; its value is taken when the preferences are
// updated, on Done or when the window closes.
void EX_Graph_Preferences_View_Controller::EX_control_text_did_end_editing(ZQ_Root *) {}

// ---------------------------------------------------------------------------
// Two-dimensional pane.

EX_PANE_CHART_TABLE_DEFINITIONS(EX_2D_Graph_Preferences_View_Controller, k_ex_pane_2d_table)
ZQ_DEFINE_CLASS(EX_2D_Graph_Preferences_View_Controller, EX_Graph_Preferences_View_Controller, {}, {})

void EX_2D_Graph_Preferences_View_Controller::EX_update_fields() {
  // The base class fills the shared fields first. If the preferences are not two-dimensional, the
  // fields below keep what they show.
  EX_Graph_Preferences_View_Controller::EX_update_fields();
  auto *p = dynamic_cast<EX_2D_Graph_Preferences *>(EX_preferences());
  if (!p) return;
  if (EX_x_title_text_field && p->EX_x_title()) ex_pane_set_text(EX_x_title_text_field, KOF_text(p->EX_x_title()));
  if (EX_y_title_text_field && p->EX_y_title()) ex_pane_set_text(EX_y_title_text_field, KOF_text(p->EX_y_title()));
  ex_pane_set_text(EX_x_minimum_text_field, ex_pane_number(p->EX_x_minimum()));
  ex_pane_set_text(EX_x_maximum_text_field, ex_pane_number(p->EX_x_maximum()));
  ex_pane_set_text(EX_y_minimum_text_field, ex_pane_number(p->EX_y_minimum()));
  ex_pane_set_text(EX_y_maximum_text_field, ex_pane_number(p->EX_y_maximum()));
  // A limit and the switch that puts it to use are separate preferences, so a limit that is
  // switched off still shows its number and keeps it.
  ex_pane_set_on(EX_does_use_x_minimum_button, p->EX_does_use_x_minimum() == 1);
  ex_pane_set_on(EX_does_use_x_maximum_button, p->EX_does_use_x_maximum() == 1);
  ex_pane_set_on(EX_does_use_y_minimum_button, p->EX_does_use_y_minimum() == 1);
  ex_pane_set_on(EX_does_use_y_maximum_button, p->EX_does_use_y_maximum() == 1);
  ex_pane_select(EX_bubble_label_type_pub, p->EX_bubble_label_type());
  ex_pane_set_text(EX_bubble_scale_factor_text_field, ex_pane_number(p->EX_bubble_scale_factor()));
  // The text field and the slider show the same factor, so both must be set wherever it changes.
  if (auto *slider = dynamic_cast<KOI_Slider *>(EX_bubble_scale_factor_slider))
    slider->KOI_update_to_double_value(p->EX_bubble_scale_factor());
}

void EX_2D_Graph_Preferences_View_Controller::EX_set_preferences() {
  auto *p = dynamic_cast<EX_2D_Graph_Preferences *>(EX_preferences());
  // This pane's own fields are stored only in two-dimensional preferences, but the base class call
  // below runs in any case.
  if (p) {
    ex_pane_set_title(p->EX_x_title(), EX_x_title_text_field);
    ex_pane_set_title(p->EX_y_title(), EX_y_title_text_field);
    if (EX_x_minimum_text_field) p->setEX_x_minimum(ex_pane_double(EX_x_minimum_text_field));
    if (EX_x_maximum_text_field) p->setEX_x_maximum(ex_pane_double(EX_x_maximum_text_field));
    if (EX_y_minimum_text_field) p->setEX_y_minimum(ex_pane_double(EX_y_minimum_text_field));
    if (EX_y_maximum_text_field) p->setEX_y_maximum(ex_pane_double(EX_y_maximum_text_field));
    if (EX_does_use_x_minimum_button) p->setEX_does_use_x_minimum(ex_pane_is_on(EX_does_use_x_minimum_button));
    if (EX_does_use_x_maximum_button) p->setEX_does_use_x_maximum(ex_pane_is_on(EX_does_use_x_maximum_button));
    if (EX_does_use_y_minimum_button) p->setEX_does_use_y_minimum(ex_pane_is_on(EX_does_use_y_minimum_button));
    if (EX_does_use_y_maximum_button) p->setEX_does_use_y_maximum(ex_pane_is_on(EX_does_use_y_maximum_button));
    if (EX_bubble_label_type_pub) p->setEX_bubble_label_type(ex_pane_selected(EX_bubble_label_type_pub));
    if (EX_bubble_scale_factor_text_field) {
      const double factor = ex_pane_double(EX_bubble_scale_factor_text_field);
      // A negative factor is ignored and the stored one stays. A text without a number reads as 0
      // and is accepted.
      if (factor >= 0) p->setEX_bubble_scale_factor(factor);
    }
  }
  EX_Graph_Preferences_View_Controller::EX_set_preferences();
}

void EX_2D_Graph_Preferences_View_Controller::EX_change_bubble_scale_factor(ZQ_Root *sender) {
  auto *p = dynamic_cast<EX_2D_Graph_Preferences *>(EX_preferences());
  if (!p || !sender) return;
  double factor = ex_pane_double(sender);
  // A negative value becomes 0 here, so dragging or typing below the range has a visible result,
  // unlike in EX_set_preferences, where the old factor stays.
  if (!(factor > 0)) factor = 0;
  p->setEX_bubble_scale_factor(factor);
  // Only the other control is rewritten. The one the user is working in keeps its text or
  // position.
  if (sender == EX_bubble_scale_factor_text_field) {
    if (auto *slider = dynamic_cast<KOI_Slider *>(EX_bubble_scale_factor_slider)) slider->KOI_update_to_double_value(factor);
  } else {
    ex_pane_set_text(EX_bubble_scale_factor_text_field, ex_pane_number(factor));
  }
  // The graph is redrawn with the new factor alone. Other edited fields are not read here, and
  // nothing is written to the file.
  EX_Chart_Task_View_Controller *task = EX_task();
  if (EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr)
    graph->EX_update_graph();
}

// ---------------------------------------------------------------------------
// Three-dimensional pane.

EX_PANE_CHART_TABLE_DEFINITIONS(EX_3D_Graph_Preferences_View_Controller, k_ex_pane_3d_table)
ZQ_DEFINE_CLASS(EX_3D_Graph_Preferences_View_Controller, EX_Graph_Preferences_View_Controller, {}, {})

void EX_3D_Graph_Preferences_View_Controller::EX_update_fields() {
  EX_Graph_Preferences_View_Controller::EX_update_fields();
  auto *p = dynamic_cast<EX_3D_Graph_Preferences *>(EX_preferences());
  if (!p) return;
  // Fields and texts are matched by position, x, y, z. A pair with either side missing is skipped,
  // so an absent title leaves its field alone.
  ZQ_Root *titles[3] = {EX_x_title_text_field, EX_y_title_text_field, EX_z_title_text_field};
  KOF_String *texts[3] = {p->EX_x_title(), p->EX_y_title(), p->EX_z_title()};
  for (int i = 0; i < 3; ++i)
    if (titles[i] && texts[i]) ex_pane_set_text(titles[i], KOF_text(texts[i]));
  ex_pane_set_text(EX_x_minimum_text_field, ex_pane_number(p->EX_x_minimum()));
  ex_pane_set_text(EX_x_maximum_text_field, ex_pane_number(p->EX_x_maximum()));
  ex_pane_set_text(EX_y_minimum_text_field, ex_pane_number(p->EX_y_minimum()));
  ex_pane_set_text(EX_y_maximum_text_field, ex_pane_number(p->EX_y_maximum()));
  ex_pane_set_text(EX_z_minimum_text_field, ex_pane_number(p->EX_z_minimum()));
  ex_pane_set_text(EX_z_maximum_text_field, ex_pane_number(p->EX_z_maximum()));
  // The switches are on only for a stored value of exactly 1.
  ex_pane_set_on(EX_does_use_x_minimum_button, p->EX_does_use_x_minimum() == 1);
  ex_pane_set_on(EX_does_use_x_maximum_button, p->EX_does_use_x_maximum() == 1);
  ex_pane_set_on(EX_does_use_y_minimum_button, p->EX_does_use_y_minimum() == 1);
  ex_pane_set_on(EX_does_use_y_maximum_button, p->EX_does_use_y_maximum() == 1);
  ex_pane_set_on(EX_does_use_z_minimum_button, p->EX_does_use_z_minimum() == 1);
  ex_pane_set_on(EX_does_use_z_maximum_button, p->EX_does_use_z_maximum() == 1);
}

void EX_3D_Graph_Preferences_View_Controller::EX_set_preferences() {
  auto *p = dynamic_cast<EX_3D_Graph_Preferences *>(EX_preferences());
  // The axis titles, limits and switches need the three-dimensional class; the shared settings go
  // through the base call at the end whether or not the cast succeeded.
  if (p) {
    ex_pane_set_title(p->EX_x_title(), EX_x_title_text_field);
    ex_pane_set_title(p->EX_y_title(), EX_y_title_text_field);
    ex_pane_set_title(p->EX_z_title(), EX_z_title_text_field);
    if (EX_x_minimum_text_field) p->setEX_x_minimum(ex_pane_double(EX_x_minimum_text_field));
    if (EX_x_maximum_text_field) p->setEX_x_maximum(ex_pane_double(EX_x_maximum_text_field));
    if (EX_y_minimum_text_field) p->setEX_y_minimum(ex_pane_double(EX_y_minimum_text_field));
    if (EX_y_maximum_text_field) p->setEX_y_maximum(ex_pane_double(EX_y_maximum_text_field));
    if (EX_z_minimum_text_field) p->setEX_z_minimum(ex_pane_double(EX_z_minimum_text_field));
    if (EX_z_maximum_text_field) p->setEX_z_maximum(ex_pane_double(EX_z_maximum_text_field));
    if (EX_does_use_x_minimum_button) p->setEX_does_use_x_minimum(ex_pane_is_on(EX_does_use_x_minimum_button));
    if (EX_does_use_x_maximum_button) p->setEX_does_use_x_maximum(ex_pane_is_on(EX_does_use_x_maximum_button));
    if (EX_does_use_y_minimum_button) p->setEX_does_use_y_minimum(ex_pane_is_on(EX_does_use_y_minimum_button));
    if (EX_does_use_y_maximum_button) p->setEX_does_use_y_maximum(ex_pane_is_on(EX_does_use_y_maximum_button));
    if (EX_does_use_z_minimum_button) p->setEX_does_use_z_minimum(ex_pane_is_on(EX_does_use_z_minimum_button));
    if (EX_does_use_z_maximum_button) p->setEX_does_use_z_maximum(ex_pane_is_on(EX_does_use_z_maximum_button));
  }
  EX_Graph_Preferences_View_Controller::EX_set_preferences();
}

// ---------------------------------------------------------------------------
// Per-task panes.

ZQ_DEFINE_CLASS(EX_2D_Points_Array_Graph_Preferences_View_Controller, EX_2D_Graph_Preferences_View_Controller, {}, {})
EX_PANE_CHART_TABLE_DEFINITIONS(EX_Placeholder_Graph_Preferences_View_Controller, k_ex_pane_fit_table)
ZQ_DEFINE_CLASS(EX_Placeholder_Graph_Preferences_View_Controller, EX_2D_Graph_Preferences_View_Controller, {}, {})
EX_PANE_CHART_TABLE_DEFINITIONS(EX_Polynomial_Graph_Preferences_View_Controller, k_ex_pane_fit_table)
ZQ_DEFINE_CLASS(EX_Polynomial_Graph_Preferences_View_Controller, EX_2D_Graph_Preferences_View_Controller, {}, {})
EX_PANE_CHART_TABLE_DEFINITIONS(EX_LeastSquares_Graph_Preferences_View_Controller, k_ex_pane_fit_table)
ZQ_DEFINE_CLASS(EX_LeastSquares_Graph_Preferences_View_Controller, EX_2D_Graph_Preferences_View_Controller, {}, {})
EX_PANE_CHART_TABLE_DEFINITIONS(EX_Error_Bars_Graph_Preferences_View_Controller, k_ex_pane_error_table)
ZQ_DEFINE_CLASS(EX_Error_Bars_Graph_Preferences_View_Controller, EX_2D_Graph_Preferences_View_Controller, {}, {})
EX_PANE_CHART_TABLE_DEFINITIONS(EX_Z_Values_Preferences_View_Controller, k_ex_pane_z_table)
ZQ_DEFINE_CLASS(EX_Z_Values_Preferences_View_Controller, EX_3D_Graph_Preferences_View_Controller, {}, {})

// Bar.
EX_PANE_CHART_TABLE_DEFINITIONS(EX_Bar_Graph_Preferences_View_Controller, k_ex_pane_bar_table)
ZQ_DEFINE_CLASS(EX_Bar_Graph_Preferences_View_Controller, EX_2D_Graph_Preferences_View_Controller, {}, {})

void EX_Bar_Graph_Preferences_View_Controller::EX_update_fields() {
  EX_2D_Graph_Preferences_View_Controller::EX_update_fields();
  auto *p = dynamic_cast<EX_Bar_Graph_Preferences *>(EX_preferences());
  if (!p) return;
  ex_pane_set_on(EX_does_stack_bars_button, p->EX_does_stack_bars() == 1);
  // Any half width above 0.25 shows as full width, so a stored 0.3 turns the switch on, and
  // applying the pane then makes it 0.5.
  ex_pane_set_on(EX_does_full_width_bars_button, p->EX_bar_half_width() > 0.25);
}

void EX_Bar_Graph_Preferences_View_Controller::EX_set_preferences() {
  if (auto *p = dynamic_cast<EX_Bar_Graph_Preferences *>(EX_preferences())) {
    if (EX_does_stack_bars_button) p->setEX_does_stack_bars(ex_pane_is_on(EX_does_stack_bars_button) ? 1 : 0);
    // The switch knows two half widths: 0.5 makes a bar one unit wide, 0.25 half a unit. Both read
    // back as the same switch state, because 0.25 is not above the threshold in EX_update_fields.
    if (EX_does_full_width_bars_button) p->setEX_bar_half_width(ex_pane_is_on(EX_does_full_width_bars_button) ? 0.5 : 0.25);
  }
  EX_2D_Graph_Preferences_View_Controller::EX_set_preferences();
}

// Density.
EX_PANE_CHART_TABLE_DEFINITIONS(EX_Density_Preferences_View_Controller, k_ex_pane_density_table)
ZQ_DEFINE_CLASS(EX_Density_Preferences_View_Controller, EX_3D_Graph_Preferences_View_Controller, {}, {})

void EX_Density_Preferences_View_Controller::EX_update_fields() {
  EX_3D_Graph_Preferences_View_Controller::EX_update_fields();
  auto *p = dynamic_cast<EX_Density_Graph_Preferences *>(EX_preferences());
  // Needs both the slider and density preferences; with either missing the ratio is left out and
  // the rest of the pane still works.
  if (auto *slider = dynamic_cast<KOI_Slider *>(EX_slice_ratio_slider); slider && p)
    slider->KOI_update_to_double_value(p->EX_slice_ratio());
}

void EX_Density_Preferences_View_Controller::EX_set_preferences() {
  auto *p = dynamic_cast<EX_Density_Graph_Preferences *>(EX_preferences());
  // Read straight from the slider as a double. Without a slider the stored ratio stays, where a
  // general read would give 0.
  if (auto *slider = dynamic_cast<KOI_Slider *>(EX_slice_ratio_slider); slider && p)
    p->setEX_slice_ratio(slider->KOI_double_value());
  EX_3D_Graph_Preferences_View_Controller::EX_set_preferences();
}

// Histograms.
ZQ_DEFINE_CLASS(EX_Histograms_Graph_Preferences_View_Controller, EX_2D_Graph_Preferences_View_Controller, {}, {})

namespace {
// Null without a task or when its primary data is not a histogram array. The callers then still
// work on the preferences but leave out the steps that need data.
EX_Histogram_Array_Data *ex_pane_histograms(EX_Chart_Task_View_Controller *task) {
  return task ? dynamic_cast<EX_Histogram_Array_Data *>(task->get_EX_primary_data()) : nullptr;
}
}  // namespace

void EX_Histograms_Graph_Preferences_View_Controller::show_bins() {
  EX_Graph_Preferences *p = EX_preferences();
  if (!p) return;
  // Read from the preferences after they were limited, so a typed value that was out of bounds is
  // replaced in its field by the one really stored.
  const double values[3] = {p->EX_bin_minimum(), p->EX_bin_maximum(), p->EX_bin_width()};
  ZQ_Root *fields[3] = {EX_bin_minimum_text_field, EX_bin_maximum_text_field, EX_bin_width_text_field};
  ZQ_Root *sliders[3] = {EX_bin_minimum_slider, EX_bin_maximum_slider, EX_bin_width_slider};
  for (int i = 0; i < 3; ++i) {
    // The field and the slider of a value are both written, so they agree whichever of them the
    // user changed. The three arrays must keep the same order: minimum, maximum, width.
    ex_pane_set_text(fields[i], ex_pane_number(values[i]));
    if (auto *slider = dynamic_cast<KOI_Slider *>(sliders[i])) slider->KOI_update_to_double_value(values[i]);
  }
}

void EX_Histograms_Graph_Preferences_View_Controller::EX_update_fields() {
  EX_2D_Graph_Preferences_View_Controller::EX_update_fields();
  EX_Graph_Preferences *p = EX_preferences();
  EX_Histogram_Array_Data *data = ex_pane_histograms(EX_task());
  if (!p) return;
  const bool automatic = p->EX_update_bin_parameters_from_data() == 1;
  ex_pane_set_on(EX_does_update_bin_from_data_switch, automatic);
  if (data) {
    // In automatic mode the data set's parameters replace those in the preferences each time the
    // pane is filled. This has to come before show_bins, which reads the preferences.
    if (automatic) data->EX_transfer_parameters_to_preferences(p);
    // Refreshes the smallest gap before it is used for the width title and for the lower end of
    // the width slider.
    data->EX_update_x_minimum_delta();
    const double low = data->get_EX_x_minimum(), high = data->get_EX_x_maximum();
    ex_pane_set_text(EX_bin_width_title_text_field, "Width (" + ex_pane_number(data->get_EX_x_minimum_delta()) + "):");
    ex_pane_set_text(EX_bin_minimum_title_text_field, "Minimum (" + ex_pane_number(low) + "):");
    ex_pane_set_text(EX_bin_maximum_title_text_field, "Maximum (" + ex_pane_number(high) + "):");
    // The slider ranges are set before show_bins puts the values in, so the values meet the range
    // of the present data.
    ex_pane_slider_range(EX_bin_minimum_slider, low, high);
    ex_pane_slider_range(EX_bin_maximum_slider, low, high);
    double narrowest = data->get_EX_x_minimum_delta();
    // Without a usable gap the narrowest width is a tenth of the range, or 1 when there is no
    // range. Data from 0 to 50 without a gap gives a slider from 5 to 50; data with one single
    // value gives 1 to 1.
    if (!(narrowest > 0)) narrowest = (high - low) / 10;
    if (!(narrowest > 0)) narrowest = 1;
    ex_pane_slider_range(EX_bin_width_slider, narrowest, high - low > 0 ? high - low : 1);
  }
  show_bins();
}

void EX_Histograms_Graph_Preferences_View_Controller::bins_changed() {
  EX_Chart_Task_View_Controller *task = EX_task();
  EX_Histogram_Array_Data *data = ex_pane_histograms(task);
  if (data) {
    // The order matters: the data set takes the bins from the preferences, works out its contents,
    // and only then is the graph redrawn. The callers have checked that the preferences exist.
    data->EX_transfer_parameters_from_preferences(EX_preferences());
    data->EX_update_from_dependent_variables();
  }
  if (EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr)
    graph->EX_update_graph();
  // Saves the data set with its new bins. The preferences file is not written here; that happens
  // on Done or when the window closes.
  if (data) data->EX_save_to_file();
}

void EX_Histograms_Graph_Preferences_View_Controller::EX_change_does_update_bin_from_data(ZQ_Root *sender) {
  EX_Graph_Preferences *p = EX_preferences();
  if (!p) return;
  // Without a sender the pane's own switch is read, so the action can also be called from code.
  const bool on = ex_pane_is_on(sender ? sender : EX_does_update_bin_from_data_switch);
  p->setEX_update_bin_parameters_from_data(on ? 1 : 0);
  // Turning the switch off only records the choice. The present bins stay as the starting point
  // for changes by hand.
  if (!on) return;
  EX_Chart_Task_View_Controller *task = EX_task();
  if (EX_Histogram_Array_Data *data = ex_pane_histograms(task)) {
    // The data set's parameters go to the preferences and are then taken back from there, so both
    // sides hold the same bins before the contents are worked out again.
    data->EX_transfer_parameters_to_preferences(p);
    data->EX_transfer_parameters_from_preferences(p);
    data->EX_update_from_dependent_variables();
  }
  show_bins();
  if (EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr)
    graph->EX_update_graph();
}

void EX_Histograms_Graph_Preferences_View_Controller::EX_change_bin_minimum(ZQ_Root *sender) {
  EX_Graph_Preferences *p = EX_preferences();
  if (!p || !sender) return;
  const double value = ex_pane_double(sender);
  // An unchanged value ends here, so leaving the field without an edit does not switch automatic
  // bins off or save the data.
  if (value == p->EX_bin_minimum()) return;
  // A change by hand ends automatic mode. If the flag stayed on, the next EX_update_fields would
  // overwrite the new minimum with the data set's own.
  p->setEX_update_bin_parameters_from_data(0);
  ex_pane_set_on(EX_does_update_bin_from_data_switch, false);
  // The minimum cannot pass the maximum: typing 12 with a maximum of 10 stores 10. show_bins then
  // puts the 10 into the field.
  p->setEX_bin_minimum(value < p->EX_bin_maximum() ? value : p->EX_bin_maximum());
  show_bins();
  bins_changed();
}

void EX_Histograms_Graph_Preferences_View_Controller::EX_change_bin_maximum(ZQ_Root *sender) {
  EX_Graph_Preferences *p = EX_preferences();
  if (!p || !sender) return;
  const double value = ex_pane_double(sender);
  if (value == p->EX_bin_maximum()) return;
  p->setEX_update_bin_parameters_from_data(0);
  ex_pane_set_on(EX_does_update_bin_from_data_switch, false);
  // The mirror of the minimum: typing 3 with a minimum of 5 stores 5, so the range is never turned
  // round by this action.
  p->setEX_bin_maximum(value > p->EX_bin_minimum() ? value : p->EX_bin_minimum());
  show_bins();
  bins_changed();
}

void EX_Histograms_Graph_Preferences_View_Controller::EX_change_bin_width(ZQ_Root *sender) {
  EX_Graph_Preferences *p = EX_preferences();
  if (!p || !sender) return;
  const double value = ex_pane_double(sender);
  if (value == p->EX_bin_width()) return;
  p->setEX_update_bin_parameters_from_data(0);
  EX_Histogram_Array_Data *data = ex_pane_histograms(EX_task());
  // The gap is the one the data set holds now; it is not worked out again here. Without data it is
  // 0, and an unusable width then falls back to a tenth of the range.
  const double gap = data ? data->get_EX_x_minimum_delta() : 0;
  // The typed width is corrected before it is stored. A width of -1 over a range of 20 with a gap
  // of 0.5 is stored as 0.5, which makes 40 bins.
  p->setEX_bin_width(EX_histogram_pane_width(value, p->EX_bin_maximum() - p->EX_bin_minimum(), gap));
  ex_pane_set_on(EX_does_update_bin_from_data_switch, false);
  show_bins();
  bins_changed();
}

// Map.
ZQ_DEFINE_CLASS(EX_Map_Graph_Preferences_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Map_Graph_Preferences_View_Controller::EX_tool_manual_chapter_path() {
  return EX_data_key("Mac/Tools/Preferences/index.html");
}

EX_Chart_Task_View_Controller *EX_Map_Graph_Preferences_View_Controller::EX_task() {
  // This pane derives directly from the tool controller and not from the base preferences pane, so
  // it needs its own lookup. The answer is null when the manager is not a chart task.
  return dynamic_cast<EX_Chart_Task_View_Controller *>(EX_manager());
}

void EX_Map_Graph_Preferences_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  const bool standalone = KOF_Preferences::get_KOF_standard_preferences()->KOF_bool_for_key(ex_pane_standalone_key());
  if (auto *done = dynamic_cast<KOI_Button *>(EX_done_button)) {
    done->set_KOI_is_enabled(standalone ? 0 : 1);
    done->set_KOI_is_transparent(standalone ? 1 : 0);
  }
  KOI_Pop_Up_Button *pop_up = ex_pane_pop_up(EX_graph_view_controller_type_pub);
  EX_Chart_Task_View_Controller *task = EX_task();
  if (!pop_up || !task) return;
  // A fresh menu: "USA", then the data set's maps in order.
  ZQ_Ref<KOF_String> usa(KOF_new_string("USA"));
  // The menu is made anew each time the pane is filled; adding to the old one would repeat the
  // names.
  ZQ_Ref<KOI_Menu> menu(static_cast<KOI_Menu *>((new KOI_Menu)->KOI_init_with_title_string(usa.get())));
  pop_up->set_KOI_menu(menu.get());
  pop_up->KOI_append_item_with_title_string(usa.get());
  // Position decides the type: "USA" is item 0 and type 1, the first map in the data set item 1
  // and type 2. Data of another class leaves "USA" alone in the menu.
  if (auto *maps = dynamic_cast<EX_Labels_Data *>(task->get_EX_primary_data()))
    for (const std::string &name : maps->EX_texts()) {
      ZQ_Ref<KOF_String> title(KOF_new_string(name));
      pop_up->KOI_append_item_with_title_string(title.get());
    }
  EX_Graph_Preferences *p = task->get_EX_graph_preferences();
  // Without preferences the pane shows type 1, the "USA" item. A stored type 0 selects that item
  // as well.
  const uint32_t type = p ? p->EX_representation_type() : 1;
  pop_up->KOI_select_item_at_index(type ? type - 1 : 0);
}

void EX_Map_Graph_Preferences_View_Controller::EX_set_preferences() {
  EX_Chart_Task_View_Controller *task = EX_task();
  EX_Graph_Preferences *p = task ? task->get_EX_graph_preferences() : nullptr;
  // The preferences are found only through a task, so past this test the task is not null either.
  if (!p || !EX_graph_view_controller_type_pub) return;
  const uint32_t chosen = ex_pane_selected(EX_graph_view_controller_type_pub) + 1;
  // The same choice again changes nothing and keeps the present graph controller.
  if (chosen == p->EX_representation_type()) return;
  p->setEX_representation_type(chosen);
  task->EX_update_current_graph_view_controller();
}

void EX_Map_Graph_Preferences_View_Controller::EX_forward_for_window(KOI_Window *window) {
  EX_Chart_Task_View_Controller *task = EX_task();
  ZQ_Root *ui = task ? task->get_EX_user_interface_manager() : nullptr;
  const ZQ_Selector prepare = ZQ_SEL("EX_prepare_for_modal_session");
  // Sent by selector and only when the class responds, because the manager is typed as a plain
  // ZQ_Root. As in the base preferences pane, it goes out before the tool controller gets the
  // window.
  if (ui && ui->get_KOF_class()->KOF_instances_respond_to_selector(prepare)) ui->KOF_perform_selector(prepare);
  EX_Tool_View_Controller::EX_forward_for_window(window);
}

void EX_Map_Graph_Preferences_View_Controller::EX_update_preferences(ZQ_Root *) {
  // Runs before the graph is looked up, since a new choice may replace the task's graph
  // controller.
  EX_set_preferences();
  EX_Chart_Task_View_Controller *task = EX_task();
  if (EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr)
    graph->EX_update_graph();
}

void EX_Map_Graph_Preferences_View_Controller::EX_done(ZQ_Root *) {
  end_editing();
  // Applied after editing has ended and before the file is written, so the saved preferences hold
  // the choice on screen. The sheet ends last.
  EX_update_preferences(nullptr);
  EX_Chart_Task_View_Controller *task = EX_task();
  if (EX_Graph_Preferences *p = task ? task->get_EX_graph_preferences() : nullptr) p->EX_save_to_file();
  end_sheet();
}

void EX_Map_Graph_Preferences_View_Controller::EX_window_will_close(ZQ_Root *) {
  // Applies and saves on closing as EX_done does, without ending editing or a sheet.
  EX_update_preferences(nullptr);
  EX_Chart_Task_View_Controller *task = EX_task();
  if (EX_Graph_Preferences *p = task ? task->get_EX_graph_preferences() : nullptr) p->EX_save_to_file();
}

void EX_Map_Graph_Preferences_View_Controller::EX_control_text_did_end_editing(ZQ_Root *) {}
