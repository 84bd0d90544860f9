#include "tasks/windows/ex_tools.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "tasks/internal/ex_text.h"
#include "tasks/project/ex_project.h"

namespace {
void ex_tools_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Abstract base class method called."));
}
}  // namespace

// EX_Text_View_Controller

ZQ_DEFINE_CLASS(EX_Text_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Text_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Text/index.html");
  return path;
}

EX_Text_View_Controller *EX_Text_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Text_View_Controller::EX_update_from_data() { ex_tools_overload("EX_update_from_data", this); }
void EX_Text_View_Controller::EX_update_points_count_label() { ex_tools_overload("EX_update_points_count_label", this); }
void EX_Text_View_Controller::EX_update_column_index(ZQ_Root *) { ex_tools_overload("EX_update_column_index:", this); }
void EX_Text_View_Controller::EX_apply_text(ZQ_Root *) { ex_tools_overload("EX_apply_text:", this); }
void EX_Text_View_Controller::EX_update_data() { ex_tools_overload("EX_update_data", this); }

// EX_Data_Edit_View_Controller

ZQ_DEFINE_CLASS(EX_Data_Edit_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Data_Edit_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Data/index.html");
  return path;
}

EX_Data_Edit_View_Controller *EX_Data_Edit_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Data_Edit_View_Controller::EX_update_to_example_data(ZQ_Root *) { ex_tools_overload("EX_update_to_example_data:", this); }
void EX_Data_Edit_View_Controller::EX_update_to_empty_data(ZQ_Root *) { ex_tools_overload("EX_update_to_empty_data:", this); }
void EX_Data_Edit_View_Controller::EX_update_to_animate_data(ZQ_Root *) { ex_tools_overload("EX_update_to_animate_data:", this); }

// EX_Selector_View_Controller

ZQ_DEFINE_CLASS(EX_Selector_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Selector_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Tasks/index.html");
  return path;
}

EX_Selector_View_Controller *EX_Selector_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Selector_View_Controller::EX_forward_task(ZQ_Root *) { ex_tools_overload("EX_forward_task:", this); }

// EX_Chart_Task_Edit_View_Controller

ZQ_DEFINE_CLASS(EX_Chart_Task_Edit_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Chart_Task_Edit_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/TaskEdit/index.html");
  return path;
}

EX_Chart_Task_Edit_View_Controller *EX_Chart_Task_Edit_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Chart_Task_Edit_View_Controller::EX_update_splitview_orientation_type(ZQ_Root *) { ex_tools_overload("EX_update_splitview_orientation_type:", this); }
void EX_Chart_Task_Edit_View_Controller::EX_update_table_element_type(ZQ_Root *) { ex_tools_overload("EX_update_table_element_type:", this); }

// EX_Project_Edit_View_Controller

ZQ_DEFINE_CLASS(EX_Project_Edit_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Project_Edit_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Project/index.html");
  return path;
}

EX_Project_Edit_View_Controller *EX_Project_Edit_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Project_Edit_View_Controller::EX_update_preferences() { ex_tools_overload("EX_update_preferences", this); }
void EX_Project_Edit_View_Controller::setEX_project(EX_Project *value) { ZQ_assign_retained(project, value); }
EX_Project_Edit_View_Controller::~EX_Project_Edit_View_Controller() { ZQ_RELEASE(project); }

// EX_Graph_Edit_View_Controller

ZQ_DEFINE_CLASS(EX_Graph_Edit_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Graph_Edit_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Skins/index.html");
  return path;
}

EX_Graph_Edit_View_Controller *EX_Graph_Edit_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Graph_Edit_View_Controller::EX_update_from_skin() { ex_tools_overload("EX_update_from_skin", this); }
void EX_Graph_Edit_View_Controller::EX_update_primary_url(ZQ_Root *) { ex_tools_overload("EX_update_primary_url:", this); }
void EX_Graph_Edit_View_Controller::EX_update_color_table_url(ZQ_Root *) { ex_tools_overload("EX_update_color_table_url:", this); }
void EX_Graph_Edit_View_Controller::EX_fetch_primary_template(ZQ_Root *) { ex_tools_overload("EX_fetch_primary_template:", this); }
void EX_Graph_Edit_View_Controller::EX_fetch_color_table_template(ZQ_Root *) { ex_tools_overload("EX_fetch_color_table_template:", this); }
void EX_Graph_Edit_View_Controller::EX_append_log_string(KOF_String *) { ex_tools_overload("EX_append_log_string:", this); }
void EX_Graph_Edit_View_Controller::EX_fetch_ended() { ex_tools_overload("EX_fetch_ended", this); }
void EX_Graph_Edit_View_Controller::EX_update_from_fetch() { ex_tools_overload("EX_update_from_fetch", this); }
void EX_Graph_Edit_View_Controller::EX_update_skin() { ex_tools_overload("EX_update_skin", this); }
void EX_Graph_Edit_View_Controller::EX_update_graph() { ex_tools_overload("EX_update_graph", this); }
void EX_Graph_Edit_View_Controller::EX_forward() { ex_tools_overload("EX_forward", this); }

// EX_Help_View_Controller

ZQ_DEFINE_CLASS(EX_Help_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Help_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Help/index.html");
  return path;
}

EX_Help_View_Controller *EX_Help_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Help_View_Controller::EX_load_help_file() { ex_tools_overload("EX_load_help_file", this); }
void EX_Help_View_Controller::EX_load_overall_help_file() { ex_tools_overload("EX_load_overall_help_file", this); }
void EX_Help_View_Controller::EX_show_zqi_web_site(ZQ_Root *) { ex_tools_overload("EX_show_zqi_web_site:", this); }
void EX_Help_View_Controller::EX_show_manual(ZQ_Root *) { ex_tools_overload("EX_show_manual:", this); }
void EX_Help_View_Controller::EX_email_support(ZQ_Root *) { ex_tools_overload("EX_email_support:", this); }

// EX_Info_View_Controller

ZQ_DEFINE_CLASS(EX_Info_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Info_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Info/index.html");
  return path;
}

EX_Info_View_Controller *EX_Info_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Info_View_Controller::EX_load_info_file() { ex_tools_overload("EX_load_info_file", this); }
void EX_Info_View_Controller::EX_open_template(ZQ_Root *) { ex_tools_overload("EX_open_template:", this); }
void EX_Info_View_Controller::EX_show_zqi_web_site(ZQ_Root *) { ex_tools_overload("EX_show_zqi_web_site:", this); }
void EX_Info_View_Controller::EX_show_manual(ZQ_Root *) { ex_tools_overload("EX_show_manual:", this); }
void EX_Info_View_Controller::EX_email_support(ZQ_Root *) { ex_tools_overload("EX_email_support:", this); }

// EX_Main_Preferences_View_Controller

ZQ_DEFINE_CLASS(EX_Main_Preferences_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Main_Preferences_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Projects/index.html");
  return path;
}

EX_Main_Preferences_View_Controller *EX_Main_Preferences_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Main_Preferences_View_Controller::EX_add_project(ZQ_Root *) { ex_tools_overload("EX_add_project:", this); }
void EX_Main_Preferences_View_Controller::EX_remove_project(ZQ_Root *) { ex_tools_overload("EX_remove_project:", this); }
void EX_Main_Preferences_View_Controller::EX_update_short_name(ZQ_Root *) { ex_tools_overload("EX_update_short_name:", this); }
void EX_Main_Preferences_View_Controller::EX_update_to_current_project(ZQ_Root *) { ex_tools_overload("EX_update_to_current_project:", this); }

// EX_Root_Directory_View_Controller

ZQ_DEFINE_CLASS(EX_Root_Directory_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Root_Directory_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/RootDirectory/index.html");
  return path;
}

EX_Root_Directory_View_Controller *EX_Root_Directory_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}

void EX_Root_Directory_View_Controller::EX_select_new_root_directory(ZQ_Root *) { ex_tools_overload("EX_select_new_root_directory:", this); }
void EX_Root_Directory_View_Controller::EX_select_default_root_directory(ZQ_Root *) { ex_tools_overload("EX_select_default_root_directory:", this); }
void EX_Root_Directory_View_Controller::EX_redirect_root_directory(ZQ_Root *) { ex_tools_overload("EX_redirect_root_directory:", this); }
void EX_Root_Directory_View_Controller::EX_email_support(ZQ_Root *) { ex_tools_overload("EX_email_support:", this); }
void EX_Root_Directory_View_Controller::EX_enter_new_root_directory_using_open_panel_result(uint32_t) { ex_tools_overload("EX_enter_new_root_directory_using_open_panel_result:", this); }
void EX_Root_Directory_View_Controller::EX_forward_again(ZQ_Root *) { ex_tools_overload("EX_forward_again:", this); }
void EX_Root_Directory_View_Controller::EX_move_root_directory(ZQ_Root *) {}
