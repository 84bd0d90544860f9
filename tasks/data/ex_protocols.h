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
  virtual void EX_append_log_string(KOF_String *line);
  virtual void EX_fetch_ended();
};

