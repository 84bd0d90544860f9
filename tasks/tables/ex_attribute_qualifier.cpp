/*
 * Names the graphics and legend entries of a chart task from the task's data sets, with qualifier
 * classes for the different kinds of chart. The base class asks graphic_description or
 * legend_description, which subclasses override, and writes the text only when the answer is true.
 * The task and its preferences are looked up through the view controller on each call. The 2-D
 * points array qualifier replaces the graphic step: HK_begin_qualifying reads the range of the
 * label values, then each graphic gets its curve's description, tag values and tag texts.
 */
#include "tasks/tables/ex_attribute_qualifier.h"

#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_scatter.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_value_data.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"

namespace {

// The highest valid index, so at most 20 curves are read.
constexpr uint32_t k_last_curve = 19;
constexpr uint32_t k_last_error_bar_element = 2;
// Bubble label types of the graph preferences.
constexpr uint32_t k_bubble_label_values = 1;
// A label type that is neither of these two shows no labels on the points.
constexpr uint32_t k_bubble_label_texts = 2;

// The point tags of a curve or scatter graphic, made when `make` is set.
HK_Point_List_Tag *point_tags_of(KOT_Graphic_Master *graphic, bool make) {
  // Null comes back for a missing graphic, for a draw part of another class and, with make unset,
  // for a graphic that has no tags yet. Code that only clears passes false, so that clearing does
  // not create tags.
  if (!graphic) return nullptr;
  if (auto *draw = dynamic_cast<HK_Function_Draw *>(graphic->draw_part)) {
    if (!draw->get_HK_point_tag() && make)
      draw->set_HK_point_tag((new HK_Point_List_Tag)->HK_init_with_data_graphic(graphic));
    return draw->get_HK_point_tag();
  }
  if (auto *draw = dynamic_cast<HK_Scatter_Draw *>(graphic->draw_part)) {
    if (!draw->get_HK_point_tag() && make)
      draw->set_HK_point_tag((new HK_Point_List_Tag)->HK_init_with_data_graphic(graphic));
    return draw->get_HK_point_tag();
  }
  return nullptr;
}

}  // namespace

// ---- EX_Attribute_Qualifier ----

EX_Attribute_Qualifier *EX_Attribute_Qualifier::KOF_init() {
  ZQ_Root::KOF_init();
  EX_graph_view_controller = nullptr;
  EX_current_graphic = nullptr;
  EX_primary_data = nullptr;
  return this;
}

// Null without a view controller; preferences and task_primary_data pass that null on, so their
// callers have to test for it.
EX_Chart_Task_View_Controller *EX_Attribute_Qualifier::task() {
  return EX_graph_view_controller ? EX_graph_view_controller->EX_manager() : nullptr;
}
EX_Graph_Preferences *EX_Attribute_Qualifier::preferences() {
  EX_Chart_Task_View_Controller *t = task();
  return t ? t->get_EX_graph_preferences() : nullptr;
}
EX_Data *EX_Attribute_Qualifier::task_primary_data() {
  EX_Chart_Task_View_Controller *t = task();
  return t ? t->get_EX_primary_data() : nullptr;
}
// Null covers three cases that callers treat alike: data that is not an array, an index past the
// array's capacity and an empty slot.
EX_Data *EX_Attribute_Qualifier::element(EX_Data *array, uint32_t index) {
  auto *elements = dynamic_cast<EX_Array_Data *>(array);
  if (!elements || index >= EX_Array_Data::EX_MAXIMUM_ARRAYS_COUNT) return nullptr;
  return elements->get_EX_data_c_array()[index];
}
// The sum is done in 64 bits: index 0 gives 1, and the largest 32-bit index, 4294967295, gives
// 4294967296 instead of wrapping to 0.
std::string EX_Attribute_Qualifier::numbered(const char *prefix, uint32_t index) {
  return prefix + std::to_string(uint64_t(index) + 1);
}
// Missing data and an empty description both give an empty text, which callers can replace with a
// numbered name.
std::string EX_Attribute_Qualifier::description_of(EX_Data *data) {
  return data ? std::string(KOF_view(data->get_EX_description_string())) : std::string();
}
void EX_Attribute_Qualifier::describe(KOT_Graphic_Master *graphic, const std::string &text) {
  if (!graphic || !graphic->get_KOT_name_part()) return;
  KOF_Widestring *description = (new KOF_Widestring)->KOF_init();
  description->KOF_set_from_utf8(text);
  graphic->get_KOT_name_part()->set_KOT_widget_description(description);
  description->KOF_release();
}

// Without preferences the answer is 0, as it is for the trend type below.
uint32_t EX_Attribute_Qualifier::get_HK_legend_position_type() {
  EX_Graph_Preferences *p = preferences();
  return p ? p->EX_legend_position_type() : 0;
}
uint32_t EX_Attribute_Qualifier::get_HK_trend_type() {
  EX_Graph_Preferences *p = preferences();
  return p ? p->EX_trend_type() : 0;
}
void EX_Attribute_Qualifier::HK_begin_qualifying() {}
void EX_Attribute_Qualifier::HK_end_qualifying() {}

// When graphic_description returns false the graphic keeps the description it had. An empty text
// returned with true is still written and blanks it.
void EX_Attribute_Qualifier::HK_qualify_graphic_at_index(KOT_Graphic_Master *graphic, uint32_t index) {
  EX_current_graphic = graphic;
  EX_primary_data = nullptr;
  std::string text;
  if (graphic_description(index, text)) describe(graphic, text);
}

// Nothing is written when the legend has no text for this index, so the caller's string keeps its
// contents.
void EX_Attribute_Qualifier::HK_copy_description_at_index(KOF_Widestring *description, uint32_t index) {
  std::string text;
  if (description && legend_description(index, text)) description->KOF_set_from_utf8(text);
}

// The defaults decline for every index, so a subclass that overrides neither of them leaves
// descriptions unchanged.
bool EX_Attribute_Qualifier::graphic_description(uint32_t, std::string &) { return false; }
bool EX_Attribute_Qualifier::legend_description(uint32_t, std::string &) { return false; }

ZQ_DEFINE_CLASS(EX_Attribute_Qualifier, ZQ_Root, {}, {})

// ---- Error bars: elements 0 to 2 ----

EX_Error_Bars_Attribute_Qualifier *EX_Error_Bars_Attribute_Qualifier::KOF_init() {
  EX_Attribute_Qualifier::KOF_init();
  return this;
}
bool EX_Error_Bars_Attribute_Qualifier::graphic_description(uint32_t index, std::string &text) {
  // Index 1 without a description becomes Curve 2; index 3 is refused even when the array holds
  // more elements.
  EX_Data *data = index <= k_last_error_bar_element ? element(task_primary_data(), index) : nullptr;
  if (!data) return false;
  text = description_of(data);
  if (text.empty()) text = numbered("Curve ", index);
  return true;
}
bool EX_Error_Bars_Attribute_Qualifier::legend_description(uint32_t index, std::string &text) {
  return graphic_description(index, text);
}
ZQ_DEFINE_CLASS(EX_Error_Bars_Attribute_Qualifier, EX_Attribute_Qualifier, {}, {})

// ---- Histograms and bar: elements 0 to 19 ----

EX_Histograms_Attribute_Qualifier *EX_Histograms_Attribute_Qualifier::KOF_init() {
  EX_Attribute_Qualifier::KOF_init();
  return this;
}
bool EX_Histograms_Attribute_Qualifier::graphic_description(uint32_t index, std::string &text) {
  EX_Data *data = index <= k_last_curve ? element(task_primary_data(), index) : nullptr;
  if (!data) return false;
  // The graphic takes the description as it is, also when empty.
  text = description_of(data);
  return true;
}
bool EX_Histograms_Attribute_Qualifier::legend_description(uint32_t index, std::string &text) {
  if (!graphic_description(index, text)) return false;
  // Unlike the graphic, a legend entry is not left blank: index 4 without a description reads
  // Curve 5.
  if (text.empty()) text = numbered("Curve ", index);
  return true;
}
ZQ_DEFINE_CLASS(EX_Histograms_Attribute_Qualifier, EX_Attribute_Qualifier, {}, {})

EX_Bar_Attribute_Qualifier *EX_Bar_Attribute_Qualifier::KOF_init() {
  EX_Histograms_Attribute_Qualifier::KOF_init();
  return this;
}
// A qualifier of its own by class; it answers as the histograms one.
ZQ_DEFINE_CLASS(EX_Bar_Attribute_Qualifier, EX_Attribute_Qualifier, {}, {})

// ---- Polynomial and 3-D points: series 0 the data set ----

EX_Polynomial_Attribute_Qualifier *EX_Polynomial_Attribute_Qualifier::KOF_init() {
  EX_Attribute_Qualifier::KOF_init();
  return this;
}
bool EX_Polynomial_Attribute_Qualifier::graphic_description(uint32_t index, std::string &text) {
  // Series 0 is the data set and later ones count from it, so series 1 is Data 2 and no series is
  // named Data 1 here.
  if (index > 0) {
    text = numbered("Data ", index);
    return true;
  }
  // Works without primary data too: description_of then gives an empty text and the name becomes
  // Data Points.
  text = description_of(task_primary_data());
  if (text.empty()) text = "Data Points";
  return true;
}
bool EX_Polynomial_Attribute_Qualifier::legend_description(uint32_t index, std::string &text) {
  // Stricter than the graphic: without primary data the legend gets no text for series 0, while
  // later series still get their numbered names.
  if (index == 0 && !task_primary_data()) return false;
  // Naming the class fixes the call to this version, so an override in a subclass is not reached
  // from here.
  return EX_Polynomial_Attribute_Qualifier::graphic_description(index, text);
}
ZQ_DEFINE_CLASS(EX_Polynomial_Attribute_Qualifier, EX_Attribute_Qualifier, {}, {})

EX_3D_Points_Attribute_Qualifier *EX_3D_Points_Attribute_Qualifier::KOF_init() {
  EX_Polynomial_Attribute_Qualifier::KOF_init();
  return this;
}
ZQ_DEFINE_CLASS(EX_3D_Points_Attribute_Qualifier, EX_Attribute_Qualifier, {}, {})

// ---- Least squares: series 1 the fitted line ----

EX_LeastSquares_Attribute_Qualifier *EX_LeastSquares_Attribute_Qualifier::KOF_init() {
  EX_Polynomial_Attribute_Qualifier::KOF_init();
  return this;
}
bool EX_LeastSquares_Attribute_Qualifier::graphic_description(uint32_t index, std::string &text) {
  // Every series but the fit takes the polynomial names: 0 is the data set and 2 is Data 3.
  if (index != 1) return EX_Polynomial_Attribute_Qualifier::graphic_description(index, text);
  text = "Line Fit";
  return true;
}
bool EX_LeastSquares_Attribute_Qualifier::legend_description(uint32_t index, std::string &text) {
  if (index != 1) return EX_Polynomial_Attribute_Qualifier::legend_description(index, text);
  // The legend's wording differs from the graphic's Line Fit, so the two texts do not compare
  // equal.
  text = "Fit Line";
  return true;
}
ZQ_DEFINE_CLASS(EX_LeastSquares_Attribute_Qualifier, EX_Attribute_Qualifier, {}, {})

// ---- 2-D point array: curves 0 to 19 with point labels ----

EX_2D_Points_Array_Attribute_Qualifier *EX_2D_Points_Array_Attribute_Qualifier::KOF_init() {
  EX_Attribute_Qualifier::KOF_init();
  EX_current_data_index = 0;
  EX_label_values_data = EX_label_strings_data = nullptr;
  // The range stays 0 to 0 until HK_begin_qualifying reads it.
  EX_label_values_minimum = EX_label_values_maximum = 0;
  return this;
}

// Has to run before the graphics are qualified, because EX_update_label_values copies the range
// read here into the tags. The range comes from the label values data as a whole, so every curve
// is given the same minimum and maximum; without such data both are 0.
void EX_2D_Points_Array_Attribute_Qualifier::HK_begin_qualifying() {
  EX_primary_data = EX_label_values_data = EX_label_strings_data = nullptr;
  EX_Chart_Task_View_Controller *t = task();
  auto *values = dynamic_cast<EX_2D_Points_Array_Label_Values_Data *>(t ? t->get_EX_label_values_data() : nullptr);
  EX_label_values_minimum = values ? values->get_EX_minimum() : 0;
  EX_label_values_maximum = values ? values->get_EX_maximum() : 0;
}

void EX_2D_Points_Array_Attribute_Qualifier::EX_update_current_data_at_data_index(uint32_t index) {
  EX_Data *curve = index <= k_last_curve ? element(task_primary_data(), index) : nullptr;
  EX_Chart_Task_View_Controller *t = task();
  // The three pointers are cleared together, so labels of an earlier curve are not paired with a
  // missing one. EX_current_data_index keeps its old value.
  if (!curve || !t) {
    EX_primary_data = EX_label_values_data = EX_label_strings_data = nullptr;
    return;
  }
  EX_current_data_index = index;
  EX_primary_data = curve;
  // One index picks the curve and its labels. A task without label arrays gives null here, which
  // the update steps treat as having no labels.
  EX_label_values_data = element(t->get_EX_label_values_data(), index);
  EX_label_strings_data = element(t->get_EX_label_strings_data(), index);
}

// Works on the fields, so the current data and the current graphic must be set first.
void EX_2D_Points_Array_Attribute_Qualifier::EX_update_description() {
  std::string text = description_of(EX_primary_data);
  if (text.empty()) text = numbered("Curve ", EX_current_data_index);
  describe(EX_current_graphic, text);
}

void EX_2D_Points_Array_Attribute_Qualifier::EX_update_label_values() {
  auto *values = dynamic_cast<EX_Scalars_Data *>(EX_label_values_data);
  if (values && values->get_EX_points_count()) {
    HK_Point_List_Tag *tags = point_tags_of(EX_current_graphic, true);
    if (!tags || !tags->get_HK_tag_values()) return;
    EX_Graph_Preferences *p = preferences();
    // The tags may be left from an earlier pass, so the array is emptied before the appends.
    // Scalars of 2 and 5 then leave exactly 2 and 5, in point order.
    tags->get_HK_tag_values()->set_KOF_length(0);
    tags->set_HK_tag_scale_factor(p ? p->EX_bubble_scale_factor() : 1.0);
    tags->set_HK_tag_minimum(EX_label_values_minimum);
    tags->set_HK_tag_maximum(EX_label_values_maximum);
    for (uint32_t i = 0; i < values->get_EX_points_count(); ++i)
      KOF_double_array_append(tags->get_HK_tag_values(), values->get_EX_scalars()[i]);
    return;
  }
  // A curve without label values must not keep those of an earlier pass. Existing tags are emptied
  // and their scale goes back to 1.0, the factor also used without preferences; minimum and
  // maximum stay as they are.
  if (HK_Point_List_Tag *tags = point_tags_of(EX_current_graphic, false)) {
    if (tags->get_HK_tag_values()) tags->get_HK_tag_values()->set_KOF_length(0);
    tags->set_HK_tag_scale_factor(1.0);
  }
}

void EX_2D_Points_Array_Attribute_Qualifier::EX_update_label_strings() {
  auto *labels = dynamic_cast<EX_Labels_Data *>(EX_label_strings_data);
  if (labels && labels->get_EX_points_count()) {
    HK_Point_List_Tag *tags = point_tags_of(EX_current_graphic, true);
    if (!tags || !tags->get_HK_tag_texts()) return;
    tags->get_HK_tag_texts()->KOF_remove_all_elements();
    tags->set_HK_tag_label_kind(HK_TAG_LABEL_TEXT);
    // Both limits count: with 5 points but 3 texts, 3 tags are written and the text list is not
    // read past its end.
    for (uint32_t i = 0; i < labels->get_EX_points_count() && i < labels->EX_texts().size(); ++i) {
      KOF_Widestring *text = (new KOF_Widestring)->KOF_init_with_capacity(128);
      text->KOF_set_from_utf8(labels->EX_texts()[i]);
      tags->get_HK_tag_texts()->KOF_widestring_list_append_element(text);
      text->KOF_release();
    }
    return;
  }
  if (HK_Point_List_Tag *tags = point_tags_of(EX_current_graphic, false))
    if (tags->get_HK_tag_texts()) tags->get_HK_tag_texts()->KOF_remove_all_elements();
}

void EX_2D_Points_Array_Attribute_Qualifier::HK_qualify_graphic_at_index(KOT_Graphic_Master *graphic,
                                                                         uint32_t index) {
  EX_Graph_Preferences *p = preferences();
  uint32_t label_type = p ? p->EX_bubble_label_type() : 0;
  EX_update_current_data_at_data_index(index);
  // For a missing curve the passed graphic is left as it was, and the remembered one is dropped so
  // that the update methods cannot change a graphic of an earlier call.
  if (!EX_primary_data) {
    EX_current_graphic = nullptr;
    return;
  }
  EX_current_graphic = graphic;
  EX_update_description();
  EX_update_label_values();
  // Fetched only after EX_update_label_values, which may have just made the tags.
  HK_Point_List_Tag *tags = point_tags_of(graphic, false);
  if (label_type == k_bubble_label_texts) {
    // Labels are switched off first and EX_update_label_strings switches them to texts only when
    // the curve has some. A curve without texts therefore ends with no labels instead of those of
    // an earlier pass.
    if (tags) tags->set_HK_tag_label_kind(HK_TAG_LABEL_NONE);
    EX_update_label_strings();
  } else if (tags) {
    // Type 1 shows the values; type 0, which also stands for missing preferences, shows none.
    // Texts already in the tags are kept but not shown.
    tags->set_HK_tag_label_kind(label_type == k_bubble_label_values ? HK_TAG_LABEL_VALUE : HK_TAG_LABEL_NONE);
  }
}

// Reads the curve from the task and not through the current-data fields, so asking for a legend
// does not disturb the graphic being qualified.
bool EX_2D_Points_Array_Attribute_Qualifier::legend_description(uint32_t index, std::string &text) {
  EX_Data *curve = index <= k_last_curve ? element(task_primary_data(), index) : nullptr;
  if (!curve) return false;
  text = description_of(curve);
  if (text.empty()) text = numbered("Curve ", index);
  return true;
}

ZQ_DEFINE_CLASS(EX_2D_Points_Array_Attribute_Qualifier, EX_Attribute_Qualifier, {}, {})
