/*
 * Charts an array of scalar series as a general graph, as one pie at a time or as interleaved
 * bars, and words the messages for hit wedges and bars. An update fills EX_constructor with keys
 * and ends in finish_query. A horizontal drag adds to EX_drag_value, from which the pie and bar
 * graphs choose the element to show; the pie's hit message reads the same value, so it speaks of
 * the pie on display. The bar graph regroups the series by position before sending them, and its
 * hit message splits the bar number into series and position.
 */
#include "tasks/graphs/ex_scalar_graph_controllers.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/internal/ex_text.h"
#include "tasks/tables/ex_attribute_qualifier.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Given in place of a child index to take in all series; it must stay out of the range of real
// child indices.
constexpr uint32_t k_ex_scalar_graphs_all_series = 999999;

}  // namespace

// ---------------------------------------------------------------------------
// Scalars array.

ZQ_DEFINE_CLASS(EX_Scalars_Array_Graph_View_Controller, EX_Graph_View_Controller, {}, {})

EX_Scalars_Array_Graph_View_Controller *EX_Scalars_Array_Graph_View_Controller::KOF_init() {
  // The base initialises first, so that the values set below are the ones that stay.
  EX_Graph_View_Controller::KOF_init();
  EX_coordinate_type = 1;
  setEX_templates_name(ex_autoreleased_string("EX_Scalars_templates"));
  return this;
}

// Null covers both a missing task and primary data that is not an array; the updates then send a
// chart without data.
EX_Array_Data *EX_Scalars_Array_Graph_View_Controller::array_data() {
  EX_Chart_Task_View_Controller *task = EX_manager();
  return task ? dynamic_cast<EX_Array_Data *>(task->get_EX_primary_data()) : nullptr;
}

EX_2D_Graph_Preferences *EX_Scalars_Array_Graph_View_Controller::two_d_preferences() {
  EX_Chart_Task_View_Controller *task = EX_manager();
  return task ? dynamic_cast<EX_2D_Graph_Preferences *>(task->get_EX_graph_preferences()) : nullptr;
}

// May return null, so callers test the element before they read its title or append it.
EX_Data *EX_Scalars_Array_Graph_View_Controller::element_chosen_by(double value) {
  return valid_element_chosen_by(array_data(), value);
}


void EX_Scalars_Array_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  EX_2D_Graph_Preferences *p = two_d_preferences();
  if (p) {
    if (KOF_String *t = p->EX_chart_type()) EX_constructor->QC_append_key_string_value("chart_type", t);
    if (KOF_String *t = p->EX_chart_subtype()) EX_constructor->QC_append_key_string_value("chart_subtype", t);
    if (KOF_String *t = p->EX_chart_format_type()) EX_constructor->QC_append_key_string_value("chart_format_type", t);
    if (KOF_String *t = p->EX_x_title()) EX_constructor->QC_append_key_string_value("x_title", t);
    if (KOF_String *t = p->EX_y_title()) EX_constructor->QC_append_key_string_value("y_title", t);
  }
  EX_append_graph_limits_to_constructor();
  EX_Array_Data *array = array_data();
  // A timer counts as animation only when the array does not fetch while it runs. With fetching
  // on, the graph shows the whole array as it does at rest, unless it is being dragged.
  const bool animating = array && array->get_EX_timer() && !array->get_EX_does_fetch_during_animation();
  if (animating || graph_view_is_dragged()) {
    EX_Data *element = array ? element_chosen_by(array->get_EX_animation_value()) : nullptr;
    // When no element can be chosen, neither title nor data is sent, but the query is still
    // finished with its types, axis titles and limits.
    if (element) {
      // A single element is titled by its data number in place of the main title, so the viewer
      // can tell which one is on show.
      EX_constructor->QC_append_key_string_value("title", data_number_title(element));
      array->EX_append_valid_element_to_constructor(element, EX_constructor);
    }
  } else {
    if (KOF_String *title = p ? p->EX_main_title() : nullptr) EX_constructor->QC_append_key_string_value("title", title);
    if (array) array->EX_append_to_constructor(EX_constructor);
  }
  finish_query();
}

void EX_Scalars_Array_Graph_View_Controller::EX_append_graph_limits_to_constructor() {
  append_2d_limits(two_d_preferences());
}

// Steps through elements instead of rotating. The graph view passes a drag as dx / 200, so 20
// points arrive as 0.1 and add 1, one element further; 200 points add 10.
void EX_Scalars_Array_Graph_View_Controller::EX_increment_yaw_angle(double dx) { EX_drag_value += dx * 10; }

KOF_String *EX_Scalars_Array_Graph_View_Controller::EX_skin_file_name() {
  EX_2D_Graph_Preferences *p = two_d_preferences();
  return ex_autoreleased_string(KOF_text(EX_skin_root_name) + "_" + KOF_text(p ? p->EX_chart_type() : nullptr) + "_" +
                                KOF_text(p ? p->EX_chart_subtype() : nullptr));
}

// ---------------------------------------------------------------------------
// Pie.

ZQ_DEFINE_CLASS(EX_Pie_Graph_View_Controller, EX_Scalars_Array_Graph_View_Controller, {}, {})

EX_Pie_Graph_View_Controller *EX_Pie_Graph_View_Controller::KOF_init() {
  EX_Scalars_Array_Graph_View_Controller::KOF_init();
  // Type and subtype are fixed here and used by both the query and the skin name, where the
  // general scalar graph asks the preferences. They are set after the base init so that they stay.
  setEX_chart_type(ex_autoreleased_string("pie"));
  setEX_chart_subtype(ex_autoreleased_string("linear"));
  return this;
}

void EX_Pie_Graph_View_Controller::EX_update_graph() {
  begin_chart_query();
  if (!EX_constructor) return;
  EX_2D_Graph_Preferences *p = two_d_preferences();
  if (EX_chart_type) EX_constructor->QC_append_key_string_value("chart_type", EX_chart_type);
  if (EX_chart_subtype) EX_constructor->QC_append_key_string_value("chart_subtype", EX_chart_subtype);
  if (KOF_String *t = p ? p->EX_chart_format_type() : nullptr)
    EX_constructor->QC_append_key_string_value("chart_format_type", t);
  // The colour is sent only when the preferences switch it on; otherwise the key is absent from
  // the query.
  if (p && p->EX_does_use_primary_color()) EX_append_color_from_color_using_key(p->EX_primary_color(), "fill_color");
  KOF_String *title = p ? p->EX_main_title() : nullptr;
  EX_Array_Data *array = array_data();
  // A pie shows one series, so an element is chosen at rest as well as during a drag, and the pie
  // last dragged to stays on display.
  if (EX_Data *element = element_chosen_by(EX_drag_value)) {
    array->EX_append_valid_element_to_constructor(element, EX_constructor);
    // Only the title depends on the drag: the data number while dragging, the main title again at
    // the rebuild after it ends.
    if (graph_view_is_dragged()) title = data_number_title(element);
  }
  if (title) EX_constructor->QC_append_key_string_value("title", title);
  finish_query();
}

KOF_String *EX_Pie_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_skin_root_name) + "_" + KOF_text(EX_chart_type) + "_" +
                                KOF_text(EX_chart_subtype));
}

// ---------------------------------------------------------------------------
// Bars.

ZQ_DEFINE_CLASS(EX_Bar_Graph_View_Controller, EX_Scalars_Array_Graph_View_Controller, {}, {})

EX_Bar_Graph_View_Controller *EX_Bar_Graph_View_Controller::KOF_init() {
  EX_Scalars_Array_Graph_View_Controller::KOF_init();
  return this;
}

void EX_Bar_Graph_View_Controller::EX_update_graph() {
  // This query keeps the event qualifier's graphic.
  if (!EX_constructor) return;
  // Takes the place of begin_chart_query, which is why the image_maker key is appended by hand.
  // The reset has to come before the first key.
  EX_constructor->QC_reset();
  EX_constructor->QC_append_key_string_value("image_maker", ex_autoreleased_string("chart"));
  EX_2D_Graph_Preferences *p = two_d_preferences();
  if (EX_chart_type) EX_constructor->QC_append_key_string_value("chart_type", EX_chart_type);
  if (p) {
    if (KOF_String *t = p->EX_chart_subtype()) EX_constructor->QC_append_key_string_value("chart_subtype", t);
    if (KOF_String *t = p->EX_chart_format_type()) EX_constructor->QC_append_key_string_value("chart_format_type", t);
    if (KOF_String *t = p->EX_x_title()) EX_constructor->QC_append_key_string_value("x_title", t);
    if (KOF_String *t = p->EX_y_title()) EX_constructor->QC_append_key_string_value("y_title", t);
    // Plain two-dimensional preferences have no bar settings; the cast then gives null and both
    // keys are sent as 0.
    auto *bars = dynamic_cast<EX_Bar_Graph_Preferences *>(p);
    EX_constructor->QC_append_key_double_value("bar_half_width", bars ? bars->EX_bar_half_width() : 0);
    EX_constructor->QC_append_key_unsigned_value("does_stack_bars", bars && bars->EX_does_stack_bars() ? 1 : 0);
    if (p->EX_does_use_primary_color()) EX_append_color_from_color_using_key(p->EX_primary_color(), "fill_color");
  }
  EX_append_graph_limits_to_constructor();
  KOF_String *title = p ? p->EX_main_title() : nullptr;
  // During a drag only the chosen series is drawn. If none can be chosen, no bars are appended and
  // the main title stays.
  if (graph_view_is_dragged()) {
    if (EX_Data *element = element_chosen_by(EX_drag_value)) {
      title = data_number_title(element);
      // The child index, not the position among valid elements, is what the function compares with
      // the slots of the array.
      EX_append_interleaved_bars_for_child_index(element->get_EX_child_index());
    }
  } else {
    EX_append_interleaved_bars_for_child_index(k_ex_scalar_graphs_all_series);
  }
  if (title) EX_constructor->QC_append_key_string_value("title", title);
  finish_query();
}

// Turns series into groups, one data key for each position. Series {1, 2, 3} and {4, 5} become
// data_1 {1, 4}, data_2 {2, 5} and data_3 {3}. With a single child index each group holds one bar.
void EX_Bar_Graph_View_Controller::EX_append_interleaved_bars_for_child_index(uint32_t c) {
  EX_Array_Data *array = array_data();
  if (!array || !EX_constructor) return;
  EX_Data **series = array->get_EX_data_c_array();
  // This is the number of slots, not of series in use, so a slot may be null and has to pass
  // considered() before it is read.
  const uint32_t count = EX_Array_Data::EX_maximum_arrays_count();
  // The null test comes first because the other tests and the callers dereference the slot. The
  // dynamic_cast at the end is what makes the static_cast in the loop below valid.
  auto considered = [&](uint32_t i) {
    return series[i] && (c == k_ex_scalar_graphs_all_series || i == c) &&
           dynamic_cast<EX_Scalars_Data *>(series[i]) != nullptr;
  };
  // The longest series sets the number of groups; shorter ones drop out of the later groups.
  uint32_t longest = 0;
  for (uint32_t i = 0; i < count; ++i)
    if (considered(i) && series[i]->get_EX_points_count() > longest) longest = series[i]->get_EX_points_count();
  if (longest > 0) {
    // One object carries every group in turn, so each append must have taken the values before the
    // next EX_set_values replaces them.
    ZQ_Ref<EX_Scalars_Data> scratch((new EX_Scalars_Data)->KOF_init());
    std::vector<double> group;
    for (uint32_t j = 0; j < longest; ++j) {
      group.clear();
      for (uint32_t i = 0; i < count; ++i) {
        if (!considered(i)) continue;
        auto *s = static_cast<EX_Scalars_Data *>(series[i]);
        // A series that has ended leaves no gap: the values of the remaining series close up
        // within the group.
        if (s->get_EX_points_count() > j) group.push_back(s->get_EX_scalars()[j]);
      }
      scratch->EX_set_values(group.data(), uint32_t(group.size()));
      if (!group.empty()) {
        // Keys count from 1 while positions count from 0, so position 0 goes out as data_1.
        const std::string key = "data_" + std::to_string(j + 1);
        EX_constructor->EX_append_key_from_scalar_data(key.c_str(), scratch.get());
      }
    }
  }
  // Labels belong to the chart and not to a series, so they are appended whichever child index was
  // asked for, even when there are no bars.
  if (auto *bars = dynamic_cast<EX_Bar_Data *>(array))
    if (EX_Data *labels = bars->get_EX_labels_data()) labels->EX_append_to_constructor(EX_constructor);
}

KOF_String *EX_Bar_Graph_View_Controller::EX_skin_file_name() {
  EX_2D_Graph_Preferences *p = two_d_preferences();
  return ex_autoreleased_string(KOF_text(EX_skin_root_name) + "_" + KOF_text(EX_chart_type) + "_" +
                                KOF_text(p ? p->EX_chart_subtype() : nullptr));
}

void EX_Bar_Graph_View_Controller::EX_assign_qualifiers() {
  assign_attribute_qualifier(EX_Bar_Attribute_Qualifier::KOF_class_record());
  assign_event_qualifiers(QuorvelCodeBarChartEventQualifier::KOF_class_record());
}

// Sets the event qualifier alone; the bar graph sets an attribute qualifier of its own as well.
void EX_Pie_Graph_View_Controller::EX_assign_qualifiers() {
  assign_event_qualifiers(QuorvelCodePieChartEventQualifier::KOF_class_record());
}

// Any value but 0 in EX_did_hit holds the report back, and the report must be begun before it is
// sent.
void EX_Bar_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  if (EX_did_hit != 0) return;
  begin_click_report();
  report_hit_now();
}

void EX_Pie_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  if (EX_did_hit != 0) return;
  begin_click_report();
  report_hit_now();
}

// ---------------------------------------------------------------------------
// Hit reports.

KOF_String *EX_Pie_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index,
                                                                                               uint32_t, uint32_t,
                                                                                               double, double) {
  EX_Array_Data *array = array_data();
  const uint32_t n = array ? array->EX_number_of_valid_elements() : 0;
  EX_Data *element = valid_element_chosen_by(array, EX_drag_value);
  // Wedges count from 1, so index 0 is refused before index - 1 can wrap. The test on n also keeps
  // the fmod below from dividing by zero.
  if (n == 0 || !element || index == 0 || index - 1 >= element->get_EX_points_count()) return nullptr;
  // Rounds the size of the drag value and wraps it round the n pies, ignoring its sign. With n =
  // 4, a value of 5.2 gives 5, then 1, shown as "Pie #2"; -2.6 gives 3, shown as "Pie #4".
  const uint32_t k = uint32_t(std::fmod(std::floor(std::fabs(EX_drag_value) + 0.5), double(n)));
  EX_update_edit_state_data_index_does_modify_index(element, element->get_EX_child_index(), 1, index - 1);
  return ex_autoreleased_string("Pie #" + std::to_string(k + 1) + "\nWedge #" + std::to_string(index) + "\nValue " +
                                KOF_text(element->EX_data_string_for_index(index - 1)));
}

KOF_String *EX_Bar_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index,
                                                                                               uint32_t, uint32_t,
                                                                                               double, double) {
  EX_Array_Data *array = array_data();
  const uint32_t n = array ? array->EX_number_of_valid_elements() : 0;
  // Index 0, an index of 0xFFFFFFFF and an array without valid elements skip to the plain hit
  // number at the end.
  if (n > 0 && index != 0 && index != 0xFFFFFFFF) {
    // Bars are numbered from 1, group after group, with n bars to a group. With n = 3, bar 5 gives
    // position 4 / 3 = 1 and element 4 % 3 = 1, the second point of the second valid element.
    const uint32_t group = (index - 1) / n;
    if (EX_Data *element = array->EX_valid_element_with_index((index - 1) % n)) {
      // The text numbers the series by its slot in the array, so empty slots count: a second valid
      // element in slot 2 is shown as "Group #3".
      const std::string series = std::to_string(element->get_EX_child_index() + 1);
      // Tested before the description is fetched, since the series may be shorter than the
      // position that was hit.
      if (group >= element->get_EX_points_count()) return ex_autoreleased_string("Group #" + series + "\nNo Value");
      KOF_String *description = element->EX_description_string_for_index_type(group, EX_coordinate_type);
      EX_update_edit_state_data_index_does_modify_index(element, element->get_EX_child_index(), 1, group);
      return ex_autoreleased_string("Group #" + series + "\nBar #" + std::to_string(group + 1) + "\nValue = " +
                                    KOF_text(description));
    }
  }
  // The signed cast prints 0xFFFFFFFF as -1. A bar whose element cannot be found ends up here too.
  return ex_autoreleased_string("Hit number:" + std::to_string(int32_t(index)));
}
