/*
 * Gives controls a common base whose value methods only report that a subclass must supply them,
 * then return 0 or nil. What works here is the action path: a target and an action are stored as
 * one pair, and performing the default action sends that action to the target with the control as
 * argument. The button, matrix and box add little code of their own beyond chaining their
 * initialisers to their base.
 */
#include "toolkit/kit/koi_control.h"

#include <limits>

#include "foundation/collections/kof_object_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"

namespace {

KOT_Once control_once("KOI_Control");

// Reports and returns, so the caller carries on and must still supply a result. The name is looked
// up as text and has to match the method, with its colon when it takes an argument.
void need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("This method always needs to be overloaded."));
}

}  // namespace

extern "C" void KOI_control_class_setup(int32_t command) {
  // Only command 1 does anything, and the body run once is empty, so repeated calls change
  // nothing.
  if (command == 1) KOT_run_once(control_once, [] {});
}

// ---------------------------------------------------------------------------
// KOI_Control

ZQ_DEFINE_CLASS(KOI_Control, KOI_View, {}, {})

KOI_Control *KOI_Control::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Control::KOI_exposed_class() { return KOF_class_record(); }
// About 1.8e308; infinity is larger but is not finite.
double KOI_Control::KOI_maximum_control_value() { return std::numeric_limits<double>::max(); }

void KOI_Control::KOI_update_to_string_value(KOF_String *) {
  need_to_overload("KOI_update_to_string_value:", this);
}
void KOI_Control::KOI_update_to_widestring_value(KOF_Widestring *) {
  need_to_overload("KOI_update_to_widestring_value:", this);
}
// The value methods do not fall back on one another: a subclass that supplies only the wide string
// still gets the report and nil from this one.
KOF_String *KOI_Control::KOI_string_value() {
  need_to_overload("KOI_string_value", this);
  return nullptr;
}
KOF_String *KOI_Control::KOI_utf8_string_value() {
  need_to_overload("KOI_utf8_string_value", this);
  return nullptr;
}
void KOI_Control::KOI_update_to_utf8_string_value(KOF_String *) {
  need_to_overload("KOI_update_to_utf8_string_value:", this);
}
KOF_Widestring *KOI_Control::KOI_widestring_value() {
  need_to_overload("KOI_widestring_value", this);
  return nullptr;
}
int32_t KOI_Control::KOI_integer_value() {
  need_to_overload("KOI_integer_value", this);
  return 0;
}
void KOI_Control::KOI_update_to_integer_value(int32_t) { need_to_overload("KOI_update_to_integer_value:", this); }
uint32_t KOI_Control::KOI_unsigned_value() {
  need_to_overload("KOI_unsigned_value", this);
  return 0;
}
void KOI_Control::KOI_update_to_unsigned_value(uint32_t) {
  need_to_overload("KOI_update_to_unsigned_value:", this);
}
float KOI_Control::KOI_float_value() {
  need_to_overload("KOI_float_value", this);
  return 0;
}
void KOI_Control::KOI_update_to_float_value(float) { need_to_overload("KOI_update_to_float_value:", this); }
double KOI_Control::KOI_double_value() {
  need_to_overload("KOI_double_value", this);
  return 0;
}
void KOI_Control::KOI_update_to_double_value(double) { need_to_overload("KOI_update_to_double_value:", this); }
void KOI_Control::KOI_size_to_fit() { need_to_overload("KOI_size_to_fit", this); }
uint32_t KOI_Control::KOI_control_record_type() {
  need_to_overload("KOI_control_record_type", this);
  return 0;
}

void KOI_Control::KOI_perform_default_action() {
  // Read through the virtual getters, so a subclass that keeps the pair elsewhere is still obeyed.
  ZQ_Root *target = get_KOI_target();
  ZQ_Selector action = get_KOI_action();
  if (target && action) target->KOF_perform_selector_with_object(action, this);
}

void KOI_Control::KOI_perform_default_action_with_widestring(KOF_Widestring *text) {
  if (!text) return;
  // The text goes in before the action is sent, so a target that reads the control back finds the
  // new value. Where the setter is not overridden, it only reports and the action is sent all the
  // same.
  KOI_update_to_widestring_value(text);
  KOI_perform_default_action();
}

// There is one pair per control: a second call replaces the first, and the type argument has no
// effect.
void KOI_Control::KOI_append_target_action_type(ZQ_Root *target, ZQ_Selector action, uint32_t) {
  set_KOI_target(target);
  set_KOI_action(action);
}

// The arguments are not compared with what is stored; whichever pair is set gets cleared.
void KOI_Control::KOI_remove_target_action_type(ZQ_Root *, ZQ_Selector, uint32_t) {
  set_KOI_target(nullptr);
  set_KOI_action(nullptr);
}

// ---------------------------------------------------------------------------
// KOI_Button, KOI_Matrix, KOI_Box

ZQ_DEFINE_CLASS(KOI_Button, KOI_Control, {}, {})

KOI_Button *KOI_Button::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Button::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Matrix, KOI_Control, {}, {})

KOI_Matrix *KOI_Matrix::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Matrix::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Box, KOI_View, {}, {})

KOI_Box *KOI_Box::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Box::KOI_exposed_class() { return KOF_class_record(); }

// The count is tested first so that index 0 is asked for only when a subview exists.
KOI_View *KOI_Box::KOI_content_view() { return KOI_subviews_count() ? KOI_view_at_index(0) : nullptr; }
