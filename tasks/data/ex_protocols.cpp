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
}  // namespace

EX_Chart_Task_View_Controller *EX_Chart_Task_View_Controller::KOF_init() {
  EX_Task_View_Controller::KOF_init();
  return this;
}
void EX_Chart_Task_View_Controller::EX_update_from_data() { overload("EX_update_from_data", this); }
void EX_Chart_Task_View_Controller::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *) {
  overload("EX_update_from_fetch_dictionary:", this);
}
void EX_Chart_Task_View_Controller::setEX_project(EX_Project *) { overload("setEX_project:", this); }
void EX_Chart_Task_View_Controller::EX_dereference_project() { overload("EX_dereference_project", this); }
EX_Graph_View_Controller *EX_Chart_Task_View_Controller::get_EX_current_graph_view_controller() {
  return overload("get_EX_current_graph_view_controller", this), nullptr;
}
EX_Graph_Preferences *EX_Chart_Task_View_Controller::get_EX_graph_preferences() {
  return overload("get_EX_graph_preferences", this), nullptr;
}
EX_Data *EX_Chart_Task_View_Controller::get_EX_primary_data() { return overload("get_EX_primary_data", this), nullptr; }
EX_Data *EX_Chart_Task_View_Controller::get_EX_label_values_data() {
  return overload("get_EX_label_values_data", this), nullptr;
}
EX_Data *EX_Chart_Task_View_Controller::get_EX_label_strings_data() {
  return overload("get_EX_label_strings_data", this), nullptr;
}

ZQ_DEFINE_CLASS(EX_Chart_Task_View_Controller, EX_Task_View_Controller, {}, {})

EX_Fetch_View_Controller *EX_Fetch_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}
void EX_Fetch_View_Controller::EX_append_log_string(KOF_String *) { overload("EX_append_log_string:", this); }
void EX_Fetch_View_Controller::EX_fetch_ended() { overload("EX_fetch_ended", this); }

ZQ_DEFINE_CLASS(EX_Fetch_View_Controller, EX_Tool_View_Controller, {}, {})

EX_Graph_View_Controller *EX_Graph_View_Controller::KOF_init() {
  EX_Managed_View_Controller::KOF_init();
  return this;
}
void EX_Graph_View_Controller::EX_update_graph() { overload("EX_update_graph", this); }
EX_Chart_Task_View_Controller *EX_Graph_View_Controller::EX_manager() {
  return dynamic_cast<EX_Chart_Task_View_Controller *>(EX_Managed_View_Controller::EX_manager());
}
void EX_Graph_View_Controller::setEX_template_did_change(uint8_t) { overload("setEX_template_did_change:", this); }

ZQ_DEFINE_CLASS(EX_Graph_View_Controller, EX_Managed_View_Controller, {}, {})
