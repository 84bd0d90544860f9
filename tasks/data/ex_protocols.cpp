#include "tasks/data/ex_protocols.h"

#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "tasks/data/ex_fetch_dictionary.h"

namespace {
void overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Abstract base class method called."));
}
EX_Root_Directory_Preferences *g_shared_root = nullptr;
}  // namespace

EX_Chart_Task_View_Controller *EX_Chart_Task_View_Controller::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}
void EX_Chart_Task_View_Controller::EX_update_from_data() { overload("EX_update_from_data", this); }
void EX_Chart_Task_View_Controller::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *) {
  overload("EX_update_from_fetch_dictionary:", this);
}
void EX_Chart_Task_View_Controller::setEX_project(EX_Project *) { overload("setEX_project:", this); }
void EX_Chart_Task_View_Controller::EX_dereference_project() { overload("EX_dereference_project", this); }

ZQ_DEFINE_CLASS(EX_Chart_Task_View_Controller, ZQ_Root, {}, {})

EX_Fetch_View_Controller *EX_Fetch_View_Controller::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}
void EX_Fetch_View_Controller::EX_append_log_string(KOF_String *) { overload("EX_append_log_string:", this); }
void EX_Fetch_View_Controller::EX_fetch_ended() { overload("EX_fetch_ended", this); }

ZQ_DEFINE_CLASS(EX_Fetch_View_Controller, ZQ_Root, {}, {})

EX_Root_Directory_Preferences *EX_Root_Directory_Preferences::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}
EX_Root_Directory_Preferences *EX_Root_Directory_Preferences::EX_shared() { return g_shared_root; }
void EX_Root_Directory_Preferences::EX_set_shared(EX_Root_Directory_Preferences *preferences) {
  if (preferences) preferences->KOF_retain();
  if (g_shared_root) g_shared_root->KOF_release();
  g_shared_root = preferences;
}
KOF_String *EX_Root_Directory_Preferences::EX_root_data_directory() {
  overload("EX_root_data_directory", this);
  return nullptr;
}

ZQ_DEFINE_CLASS(EX_Root_Directory_Preferences, ZQ_Root, {}, {})

EX_Graph_Preferences *EX_Graph_Preferences::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}
uint8_t EX_Graph_Preferences::EX_should_sort_x_values() { return overload("EX_should_sort_x_values", this), 0; }
uint8_t EX_Graph_Preferences::EX_update_bin_parameters_from_data() {
  return overload("EX_update_bin_parameters_from_data", this), 0;
}
double EX_Graph_Preferences::EX_bin_minimum() { return overload("EX_bin_minimum", this), 0; }
double EX_Graph_Preferences::EX_bin_maximum() { return overload("EX_bin_maximum", this), 0; }
double EX_Graph_Preferences::EX_bin_width() { return overload("EX_bin_width", this), 0; }
void EX_Graph_Preferences::setEX_bin_minimum(double) { overload("setEX_bin_minimum:", this); }
void EX_Graph_Preferences::setEX_bin_maximum(double) { overload("setEX_bin_maximum:", this); }
void EX_Graph_Preferences::setEX_bin_width(double) { overload("setEX_bin_width:", this); }

ZQ_DEFINE_CLASS(EX_Graph_Preferences, ZQ_Root, {}, {})

EX_Dictionary_Constructor *EX_Dictionary_Constructor::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}
void EX_Dictionary_Constructor::QC_append_key_char_c_array_value_length(const char *, const char *, uint32_t) {
  overload("QC_append_key:char_c_array_value:length:", this);
}
void EX_Dictionary_Constructor::QC_append_key_string_value(const char *, KOF_String *) {
  overload("QC_append_key:string_value:", this);
}

ZQ_DEFINE_CLASS(EX_Dictionary_Constructor, ZQ_Root, {}, {})
