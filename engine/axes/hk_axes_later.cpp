/*
 * Builds axis companions, axes and grids from class names looked up at run time, and supplies the
 * fallback bodies of the interfaces those companions implement. The two companion makers tolerate
 * a missing or unsuitable class by creating the interface class itself, whose operations then
 * report that they need overloading. The axis and grid makers have no such fallback: they report
 * and return nil. Focus changes take a separate path, straight to the edit parts of the axes.
 */
#include "engine/axes/hk_axes_later.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_grid.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/zq_runtime.h"

namespace {

void axes_later_need_to_overload(const char *selector, const ZQ_Root *object) {
  hk_parts::need_to_overload(KOF_selector_from_name(selector), object, "Provided by a later class.");
}

// A new object of the named class when it is of kind T, else a new T.
template <typename T>
T *axes_later_alloc(const char *name) {
  // An unknown name skips this block, so a missing class is not an error here.
  if (ZQ_Class *cls = KOF_class_from_name(name)) {
    ZQ_Root *object = cls->KOF_alloc();
    if (auto *typed = dynamic_cast<T *>(object)) return typed;
    // An object of the wrong kind is released before the fallback is made, otherwise it would
    // leak.
    if (object) object->KOF_release();
  }
  return new T;
}

KOT_Graphic_Master *axes_later_new_of_kind(const char *master_class, ZQ_Class *family, KOT_Graphic_Master *parent,
                                           const char *selector) {
  ZQ_Class *cls = master_class ? KOF_class_from_name(master_class) : nullptr;
  // The family test comes before the record lookup, so a class outside the family is treated like
  // one without a record. For example, an axis class name passed to the grid maker leaves this
  // null and ends in the report below, as do a null and an unknown name.
  HK_Class_Information *information =
      cls && cls->KOF_is_subclass_of_class(family) ? HK_class_information_of(cls) : nullptr;
  if (!information) {
    hk_parts::fix_algorithm(KOF_selector_from_name(selector), nullptr, "Class is no master of this kind, nothing made.");
    return nullptr;
  }
  return information->HK_new_graphic_with_parent(parent);
}

}  // namespace

void HK_Linear_Autoscaler_Interface::HK_prepare_autoscale_range() {
  axes_later_need_to_overload("HK_prepare_autoscale_range", this);
}
void HK_Linear_Autoscaler_Interface::HK_finish_autoscale_range() {
  axes_later_need_to_overload("HK_finish_autoscale_range", this);
}
uint8_t HK_Linear_Autoscaler_Interface::HKA_perform_custom_autoscale() {
  axes_later_need_to_overload("HKA_perform_custom_autoscale", this);
  return 0;
}

void HK_Number_Formatter_Interface::HK_set_label_text_value(KOT_Graphic_Master *, double) {
  axes_later_need_to_overload("HK_set_label_text:value:", this);
}
void HK_Number_Formatter_Interface::set_HK_label_style(uint32_t) {
  axes_later_need_to_overload("set_HK_label_style:", this);
}
void HK_Number_Formatter_Interface::set_HK_label_precision(uint32_t) {
  axes_later_need_to_overload("set_HK_label_precision:", this);
}

HK_Log_Axis_Scale HK_Log_Ticks_Interface::get_HK_log_parameters() {
  // This interface does not derive from ZQ_Root, so there is no object to hand to the report.
  axes_later_need_to_overload("get_HK_log_parameters", nullptr);
  return HK_Log_Axis_Scale{0, 0, 0, 0, 0};
}
void HK_Log_Ticks_Interface::set_HK_log_parameters(HK_Log_Axis_Scale) {
  axes_later_need_to_overload("set_HK_log_parameters:", nullptr);
}
uint32_t HK_Log_Ticks_Interface::get_HK_log_tick_mode() {
  axes_later_need_to_overload("get_HK_log_tick_mode", nullptr);
  return 0;
}
void HK_Log_Ticks_Interface::set_HK_log_tick_mode(uint32_t) {
  axes_later_need_to_overload("set_HK_log_tick_mode:", nullptr);
}

void HK_Graph_Focus_Interface::HK_note_focus_layer_kind(uint32_t) {
  axes_later_need_to_overload("HK_note_focus_layer_kind:", nullptr);
}

HK_Linear_Autoscaler_Interface *HK_new_linear_autoscaler(KOT_Graphic_Master *axis) {
  HK_Linear_Autoscaler_Interface *scaler = axes_later_alloc<HK_Linear_Autoscaler_Interface>(HK_LINEAR_AUTOSCALER_CLASS);
  // The initialiser's result is returned, not the allocated pointer. The cast back from the base
  // type is unchecked, so an overriding initialiser must return an object that is still of this
  // interface.
  return static_cast<HK_Linear_Autoscaler_Interface *>(scaler->init_HK_with_axis(axis));
}

HK_Number_Formatter_Interface *HK_new_number_formatter(KOT_Graphic_Master *axis) {
  HK_Number_Formatter_Interface *formatter = axes_later_alloc<HK_Number_Formatter_Interface>(HK_NUMBER_FORMATTER_CLASS);
  return static_cast<HK_Number_Formatter_Interface *>(formatter->init_HK_with_axis(axis));
}

void HK_set_axes_focus_for_layer_kind(KOT_Graphic_Master *x_axis, KOT_Graphic_Master *y_axis, uint32_t layer_kind) {
  const uint32_t focus = HK_axis_focus_kind_for_layer_kind(layer_kind);
  // Either axis may be null. An axis without an edit part, or with one that is no HK_Axis_Edit, is
  // skipped and does not keep the other from getting the focus kind.
  for (KOT_Graphic_Master *axis : {x_axis, y_axis})
    if (auto *edit = axis ? dynamic_cast<HK_Axis_Edit *>(axis->edit_part) : nullptr) edit->focus_kind = focus;
}

KOT_Graphic_Master *HK_new_axis_of_class_named(const char *master_class, KOT_Graphic_Master *parent) {
  return axes_later_new_of_kind(master_class, HK_Axis::KOF_class_record(), parent, "HK_new_axis_of_class_named");
}

KOT_Graphic_Master *HK_new_grid_of_class_named(const char *master_class, KOT_Graphic_Master *parent) {
  return axes_later_new_of_kind(master_class, HK_Grid::KOF_class_record(), parent, "HK_new_grid_of_class_named");
}

extern "C" void HK_axes_later_class_setup(int32_t phase) {
  // Phases other than 1 do nothing.
  if (phase != 1) return;
  HK_Linear_Autoscaler_Interface::KOF_class_record();
  HK_Number_Formatter_Interface::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Linear_Autoscaler_Interface, HK_Axis_Autoscaler, {}, {})
ZQ_DEFINE_CLASS(HK_Number_Formatter_Interface, HK_Tick_Label_Formatter, {}, {})
