// What the chart-task data sets expect of the task windows and graphs: the
// task controller (a task view controller), the fetch controller (a tool)
// and the graph view controller (a managed view controller). The
// operations declared here send the console's need-to-overload report and
// answer 0/NO/nil; the task windows and graphs derive their classes from
// them. The configuration
// record, the root-folder preferences and the graph preferences are built in
// their own files.
#pragma once

#include "foundation/core/zq_root.h"
#include "tasks/controllers/ex_view_controllers.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_root_directory_preferences.h"

#include <cstdint>

class KOF_String;
class EX_Fetch_Dictionary;
class EX_Project;
class EX_Data;
class EX_Graph_Preferences;
class EX_Graph_View_Controller;

// A task's controller (the data set's manager).
class EX_Chart_Task_View_Controller : public EX_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Chart_Task_View_Controller)
  EX_Chart_Task_View_Controller *KOF_init() override;
  virtual void EX_update_from_data();
  virtual void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary);
  virtual void setEX_project(EX_Project *project);
  void EX_dereference_project() override;
  // What the task's tables and attribute qualifiers ask of it.
  virtual EX_Graph_View_Controller *get_EX_current_graph_view_controller();
  virtual EX_Graph_Preferences *get_EX_graph_preferences();
  virtual EX_Data *get_EX_primary_data();
  virtual EX_Data *get_EX_label_values_data();
  virtual EX_Data *get_EX_label_strings_data();
  // The task's set-up, table and graph steps, animation and table files.
  virtual void EX_initialize_persistent_states();
  virtual void EX_initialize_splitview();
  virtual void EX_initialize_table();
  virtual void EX_initialize_table_element_type();
  virtual void EX_update_current_graph_view_controller();
  virtual void EX_update_data_from_table();
  virtual void EX_update_table_from_data();
  virtual void EX_update_default_template_name();
  virtual void EX_update_preferences_view_controller();
  virtual void EX_toggle_animation(ZQ_Root *sender);
  virtual void EX_change_table_data_type(ZQ_Root *sender);
  virtual void EX_forward_table_help(ZQ_Root *sender);
  virtual void EX_update_for_new_table_element_type(ZQ_Root *sender);
  virtual void HK_export_table_text();
  virtual void HK_import_table_text();
  virtual void HK_open_table_file();
  virtual void HK_save_table_file();
};

// A task's graph view controller, as far as its table and attribute
// qualifier use it.
class EX_Graph_View_Controller : public EX_Managed_View_Controller {
  ZQ_DECLARE_CLASS(EX_Graph_View_Controller)
  EX_Graph_View_Controller *KOF_init() override;
  // Rebuilds and redraws the task's graph from the data.
  virtual void EX_update_graph();
  // The task controller the graph belongs to (its manager; nil when the
  // manager is not a task controller).
  EX_Chart_Task_View_Controller *EX_manager() override;
  // The skin's template file was written or removed.
  virtual void setEX_template_did_change(uint8_t flag);
};

// The tool that started a fetch and shows its log.
class EX_Fetch_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Fetch_View_Controller)
  EX_Fetch_View_Controller *KOF_init() override;
  static KOF_String *EX_tool_manual_chapter_path();
  virtual void EX_append_log_string(KOF_String *line);
  virtual void EX_fetch_ended();
  // The tool's controls, the fetch and the picked file.
  virtual void EX_update_from_data();
  virtual void EX_update_points_count_label();
  virtual void EX_update_fetch_index(ZQ_Root *sender);
  virtual void EX_update_fetch_url(ZQ_Root *sender);
  virtual void EX_update_does_fetch_during_animation(ZQ_Root *sender);
  virtual void EX_update_does_fetch_during_appearance(ZQ_Root *sender);
  virtual void EX_clear_fetch_url(ZQ_Root *sender);
  virtual void EX_select_data_file(ZQ_Root *sender);
  virtual void EX_fetch(ZQ_Root *sender);
  virtual void EX_update_data();
  virtual void EX_setup_security_scoped_url();
  virtual void EX_enter_data_file_using_open_panel_result(uint32_t result);
  virtual void EX_forward_again(ZQ_Root *sender);
};

