// The chart tasks' project: the table of the ten task controller classes
// (bound by name), the project's task controllers, and opening and closing a
// project; the shared splicing object. The archived project reference it
// opens is a data record (tasks/data/ex_project_reference.h).
#pragma once

#include "foundation/core/zq_root.h"
#include "tasks/data/ex_project_reference.h"

#include <cstdint>

class KOF_String;
class EX_Chart_Task_View_Controller;

class EX_Project : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Project)

  static constexpr uint32_t EX_TASK_SLOT_COUNT = 32;
  static constexpr uint32_t EX_TASK_COUNT = 10;

  ZQ_Root *EX_root_manager = nullptr;            // not owned
  ZQ_Root *EX_project_preferences = nullptr;     // owned while a project is open
  ZQ_Root *EX_task_view_controllers[EX_TASK_SLOT_COUNT] = {};  // owned
  KOF_String *EX_selected_subname = nullptr;     // owned

  // ---- Class operations ----
  static uint32_t EX_task_count();
  static ZQ_Class *EX_task_class_at_index(uint32_t index);
  // The name of the task controller class of an index (0 to 9), or nil.
  static const char *EX_task_class_name_at_index(uint32_t index);
  static KOF_String *EX_task_title_at_index(uint32_t index);
  static ZQ_Root *EX_new_project_preferences_with_manager(ZQ_Root *manager);

  EX_Project *KOF_init() override;
  void EX_update_to_project_reference(EX_Project_Reference *reference);
  void EX_dereference_project();
  uint32_t EX_index_for_view_controller_class_subname(ZQ_Class *cls, KOF_String *subname);
  ZQ_Root *EX_task_controller_with_class(ZQ_Class *cls);

  ZQ_Root *get_EX_root_manager() { return EX_root_manager; }
  void set_EX_root_manager(ZQ_Root *manager) { EX_root_manager = manager; }
  void setEX_root_manager(ZQ_Root *manager) { set_EX_root_manager(manager); }
  ZQ_Root *get_EX_project_preferences() { return EX_project_preferences; }
  void set_EX_project_preferences(ZQ_Root *preferences);
  KOF_String *get_EX_selected_subname() { return EX_selected_subname; }
  void set_EX_selected_subname(KOF_String *name);

 protected:
  ~EX_Project() override;
};

class EX_Splicing : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Splicing)
  EX_Splicing *KOF_init() override;
  static EX_Splicing *EX_shared();
};
