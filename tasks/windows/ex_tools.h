// The tools of the chart tasks window, shown as sheets on it: typed data,
// data states, the task selector, task and project entries, skins, help,
// the chart-code dictionary, the project list and the root folder. Each
// names its manual chapter; the operations declared here report that they
// need overloading until the tools are built (the fetch tool is declared
// with the data sets' protocols, tasks/data/ex_protocols.h).
#pragma once

#include "tasks/controllers/ex_view_controllers.h"

class EX_Project;

// Typed data: the task's data as text, parsed back into the data set.
class EX_Text_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Text_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Text_View_Controller *KOF_init() override;
  virtual void EX_update_from_data();
  virtual void EX_update_points_count_label();
  virtual void EX_update_column_index(ZQ_Root *sender);
  virtual void EX_apply_text(ZQ_Root *sender);
  virtual void EX_update_data();
};

// The data set's example, empty and animated states.
class EX_Data_Edit_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Data_Edit_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Data_Edit_View_Controller *KOF_init() override;
  virtual void EX_update_to_example_data(ZQ_Root *sender);
  virtual void EX_update_to_empty_data(ZQ_Root *sender);
  virtual void EX_update_to_animate_data(ZQ_Root *sender);
};

// The task selector: one picture per task.
class EX_Selector_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Selector_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Selector_View_Controller *KOF_init() override;
  virtual void EX_forward_task(ZQ_Root *sender);
};

// The task's table arrangement and element type.
class EX_Chart_Task_Edit_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Chart_Task_Edit_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Chart_Task_Edit_View_Controller *KOF_init() override;
  virtual void EX_update_splitview_orientation_type(ZQ_Root *sender);
  virtual void EX_update_table_element_type(ZQ_Root *sender);
};

// The project's short name, description and template names.
class EX_Project_Edit_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Project_Edit_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Project_Edit_View_Controller *KOF_init() override;
  virtual void EX_update_preferences();
  virtual EX_Project *EX_project() { return project; }
  // Retains the project.
  virtual void setEX_project(EX_Project *value);

 protected:
  ~EX_Project_Edit_View_Controller() override;

 private:
  EX_Project *project = nullptr;  // retained
};

// The skin of the current graph: template URLs and their fetches.
class EX_Graph_Edit_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Graph_Edit_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Graph_Edit_View_Controller *KOF_init() override;
  virtual void EX_update_from_skin();
  virtual void EX_update_primary_url(ZQ_Root *sender);
  virtual void EX_update_color_table_url(ZQ_Root *sender);
  virtual void EX_fetch_primary_template(ZQ_Root *sender);
  virtual void EX_fetch_color_table_template(ZQ_Root *sender);
  virtual void EX_append_log_string(KOF_String *line);
  virtual void EX_fetch_ended();
  virtual void EX_update_from_fetch();
  virtual void EX_update_skin();
  virtual void EX_update_graph();
  virtual void EX_forward();
};

// The current task's help page, or the overall one.
class EX_Help_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Help_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Help_View_Controller *KOF_init() override;
  virtual void EX_load_help_file();
  virtual void EX_load_overall_help_file();
  virtual void EX_show_zqi_web_site(ZQ_Root *sender);
  virtual void EX_show_manual(ZQ_Root *sender);
  virtual void EX_email_support(ZQ_Root *sender);
};

// The chart-code dictionary of the current graph.
class EX_Info_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Info_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Info_View_Controller *KOF_init() override;
  virtual void EX_load_info_file();
  virtual void EX_open_template(ZQ_Root *sender);
  virtual void EX_show_zqi_web_site(ZQ_Root *sender);
  virtual void EX_show_manual(ZQ_Root *sender);
  virtual void EX_email_support(ZQ_Root *sender);
};

// The project list: add, remove, rename, make current.
class EX_Main_Preferences_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Main_Preferences_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Main_Preferences_View_Controller *KOF_init() override;
  virtual void EX_add_project(ZQ_Root *sender);
  virtual void EX_remove_project(ZQ_Root *sender);
  virtual void EX_update_short_name(ZQ_Root *sender);
  virtual void EX_update_to_current_project(ZQ_Root *sender);
};

// The root folder: the default one or one picked in an open panel.
class EX_Root_Directory_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Root_Directory_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Root_Directory_View_Controller *KOF_init() override;
  virtual void EX_select_new_root_directory(ZQ_Root *sender);
  virtual void EX_select_default_root_directory(ZQ_Root *sender);
  virtual void EX_redirect_root_directory(ZQ_Root *sender);
  virtual void EX_email_support(ZQ_Root *sender);
  virtual void EX_enter_new_root_directory_using_open_panel_result(uint32_t result);
  virtual void EX_forward_again(ZQ_Root *sender);
  // The move button has no function.
  virtual void EX_move_root_directory(ZQ_Root *sender);
};
