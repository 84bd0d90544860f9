#include "tasks/data/ex_protocols.h"

#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/internal/ex_text.h"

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
KOF_String *EX_Chart_Task_View_Controller::KOT_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tasks/Introduction/index.html");
  return path;
}
KOF_String *EX_Chart_Task_View_Controller::get_EX_table_help_file_name() {
  static KOF_String *none = EX_data_key("");
  return none;
}
ZQ_Root *EX_Chart_Task_View_Controller::get_EX_primary_table_data() {
  return overload("get_EX_primary_table_data", this), nullptr;
}
ZQ_Root *EX_Chart_Task_View_Controller::get_EX_table_ui() { return overload("get_EX_table_ui", this), nullptr; }
ZQ_Root *EX_Chart_Task_View_Controller::get_EX_main_splitview() {
  return overload("get_EX_main_splitview", this), nullptr;
}
ZQ_Root *EX_Chart_Task_View_Controller::get_EX_preferences_view_controller() {
  return overload("get_EX_preferences_view_controller", this), nullptr;
}
uint32_t EX_Chart_Task_View_Controller::EX_table_element_type() {
  return overload("EX_table_element_type", this), 0;
}
uint32_t EX_Chart_Task_View_Controller::get_EX_selected_fetch_array_index() {
  return overload("get_EX_selected_fetch_array_index", this), 999999;
}
uint8_t EX_Chart_Task_View_Controller::get_EX_does_use_selected_array_index() {
  return overload("get_EX_does_use_selected_array_index", this), 0;
}
ZQ_Root *EX_Chart_Task_View_Controller::get_EX_selector_manager() {
  return overload("get_EX_selector_manager", this), nullptr;
}
EX_Data *EX_Chart_Task_View_Controller::get_EX_label_strings_data() {
  return overload("get_EX_label_strings_data", this), nullptr;
}

void EX_Chart_Task_View_Controller::EX_initialize_persistent_states() { overload("EX_initialize_persistent_states", this); }
void EX_Chart_Task_View_Controller::EX_initialize_splitview() { overload("EX_initialize_splitview", this); }
void EX_Chart_Task_View_Controller::EX_initialize_table() { overload("EX_initialize_table", this); }
void EX_Chart_Task_View_Controller::EX_initialize_table_element_type() { overload("EX_initialize_table_element_type", this); }
void EX_Chart_Task_View_Controller::EX_update_current_graph_view_controller() { overload("EX_update_current_graph_view_controller", this); }
void EX_Chart_Task_View_Controller::EX_update_data_from_table() { overload("EX_update_data_from_table", this); }
void EX_Chart_Task_View_Controller::EX_update_table_from_data() { overload("EX_update_table_from_data", this); }
void EX_Chart_Task_View_Controller::EX_update_default_template_name() { overload("EX_update_default_template_name", this); }
void EX_Chart_Task_View_Controller::EX_update_preferences_view_controller() { overload("EX_update_preferences_view_controller", this); }
void EX_Chart_Task_View_Controller::EX_toggle_animation(ZQ_Root *) { overload("EX_toggle_animation:", this); }
void EX_Chart_Task_View_Controller::EX_change_table_data_type(ZQ_Root *) { overload("EX_change_table_data_type:", this); }
void EX_Chart_Task_View_Controller::EX_forward_table_help(ZQ_Root *) { overload("EX_forward_table_help:", this); }
void EX_Chart_Task_View_Controller::EX_update_for_new_table_element_type(ZQ_Root *) { overload("EX_update_for_new_table_element_type:", this); }
void EX_Chart_Task_View_Controller::HK_export_table_text() { overload("HK_export_table_text", this); }
void EX_Chart_Task_View_Controller::HK_import_table_text() { overload("HK_import_table_text", this); }
void EX_Chart_Task_View_Controller::HK_open_table_file() { overload("HK_open_table_file", this); }
void EX_Chart_Task_View_Controller::HK_save_table_file() { overload("HK_save_table_file", this); }

ZQ_DEFINE_CLASS(EX_Chart_Task_View_Controller, EX_Task_View_Controller, {}, {})

EX_Fetch_View_Controller *EX_Fetch_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}
void EX_Fetch_View_Controller::EX_append_log_string(KOF_String *) { overload("EX_append_log_string:", this); }
void EX_Fetch_View_Controller::EX_fetch_ended() { overload("EX_fetch_ended", this); }

KOF_String *EX_Fetch_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Fetch/index.html");
  return path;
}
void EX_Fetch_View_Controller::EX_update_from_data() { overload("EX_update_from_data", this); }
void EX_Fetch_View_Controller::EX_update_points_count_label() { overload("EX_update_points_count_label", this); }
void EX_Fetch_View_Controller::EX_update_fetch_index(ZQ_Root *) { overload("EX_update_fetch_index:", this); }
void EX_Fetch_View_Controller::EX_update_fetch_url(ZQ_Root *) { overload("EX_update_fetch_url:", this); }
void EX_Fetch_View_Controller::EX_update_does_fetch_during_animation(ZQ_Root *) { overload("EX_update_does_fetch_during_animation:", this); }
void EX_Fetch_View_Controller::EX_update_does_fetch_during_appearance(ZQ_Root *) { overload("EX_update_does_fetch_during_appearance:", this); }
void EX_Fetch_View_Controller::EX_clear_fetch_url(ZQ_Root *) { overload("EX_clear_fetch_url:", this); }
void EX_Fetch_View_Controller::EX_select_data_file(ZQ_Root *) { overload("EX_select_data_file:", this); }
void EX_Fetch_View_Controller::EX_fetch(ZQ_Root *) { overload("EX_fetch:", this); }
void EX_Fetch_View_Controller::EX_update_data() { overload("EX_update_data", this); }
void EX_Fetch_View_Controller::EX_setup_security_scoped_url() { overload("EX_setup_security_scoped_url", this); }
void EX_Fetch_View_Controller::EX_enter_data_file_using_open_panel_result(uint32_t) { overload("EX_enter_data_file_using_open_panel_result:", this); }
void EX_Fetch_View_Controller::EX_forward_again(ZQ_Root *) { overload("EX_forward_again:", this); }

ZQ_DEFINE_CLASS(EX_Fetch_View_Controller, EX_Tool_View_Controller, {}, {})


