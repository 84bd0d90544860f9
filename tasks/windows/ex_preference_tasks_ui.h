// The preference tasks window: a tasks window with one page, the general
// preferences of the chart tasks, whose one setting decides whether the
// chart tasks window shows a task's graph preferences in a window of
// their own or as a sheet. The setting lives in the standard user
// defaults ("does_chart_tasks_standalone_inspector", NO by default) and
// every change is stored at once.
#pragma once

#include "tasks/windows/ex_tasks_ui.h"

class EXG_General_Preferences_Task_View_Controller;

class EXG_General_Preferences : public ZQ_Root {
  ZQ_DECLARE_CLASS(EXG_General_Preferences)
  // The shared settings, read from the user defaults on first use.
  static EXG_General_Preferences *EX_shared_preferences();
  EXG_General_Preferences *KOF_init() override;
  // Writes the setting and synchronises the user defaults.
  virtual void EX_save_preferences();
  // Nothing: the chart tasks window reads the user default each time.
  virtual void EX_apply_preferences();
  virtual ZQ_Root *get_EX_controller() { return EX_controller; }
  virtual void set_EX_controller(ZQ_Root *controller) { EX_controller = controller; }
  virtual uint8_t get_EX_does_standalone_inspector() { return EX_does_standalone_inspector; }
  virtual void set_EX_does_standalone_inspector(uint8_t flag) { EX_does_standalone_inspector = flag ? 1 : 0; }

  ZQ_Root *EX_controller = nullptr;  // not owned
  uint8_t EX_does_standalone_inspector = 0;
};

// The defaults key of the setting.
KOF_String *EXG_standalone_inspector_key();

class EXG_General_Preferences_Task_View_Controller : public EX_Task_View_Controller {
  ZQ_DECLARE_CLASS(EXG_General_Preferences_Task_View_Controller)
  static KOF_String *EX_task_key();
  static KOF_String *EX_help_file_name();
  static KOF_String *EX_selection_image_name();
  static KOF_String *EX_display_title();
  static EX_Task_View_Controller *EX_shared();
  EXG_General_Preferences_Task_View_Controller *KOF_init() override;
  // The check box shows the stored setting.
  void EX_initialize_main_interface() override;
  // The check box's state becomes the setting.
  virtual void EX_assign_settings();
  // The check box's action: the setting is assigned, saved and applied.
  virtual void EX_change_preferences(ZQ_Root *sender);
  virtual ZQ_Root *get_EX_does_standalone_inspector_button() { return EX_does_standalone_inspector_button; }
  virtual void set_EX_does_standalone_inspector_button(ZQ_Root *button) { EX_does_standalone_inspector_button = button; }
  virtual EXG_General_Preferences *get_EX_preference_settings() { return EX_preference_settings; }
  virtual void set_EX_preference_settings(EXG_General_Preferences *settings) { EX_preference_settings = settings; }

 protected:
  ZQ_Root *EX_does_standalone_inspector_button = nullptr;  // outlet
  EXG_General_Preferences *EX_preference_settings = nullptr;  // the shared one
};

class EXG_Preference_Tasks_UI : public EX_Tasks_UI {
  ZQ_DECLARE_CLASS(EXG_Preference_Tasks_UI)
  EXG_Preference_Tasks_UI *KOF_init() override;
  // Loads "EXG_Preference_Tasks_UI"; the page controller becomes the
  // default controller (the shared page when the file names none).
  void EX_make_controllers() override;
  virtual void EX_forward_general_preferences(ZQ_Root *sender);
  // The application's own panes (general, server, export), shown here
  // through their classes' shared instances; the classes are bound by
  // name, and a pane whose class is not loaded is not shown.
  virtual void EX_forward_application_preferences(ZQ_Root *sender);
  virtual void EX_forward_server_preferences(ZQ_Root *sender);
  virtual void EX_forward_export_preferences(ZQ_Root *sender);
  // Shows the shared pane of the named class; YES when it is the current
  // page afterwards.
  virtual uint8_t EX_forward_pane_named(KOF_String *class_name);
  // The `+EX_shared` of the named task view controller class (one of its
  // own, not one inherited), nil when there is none.
  static EX_Task_View_Controller *EX_shared_pane_of_class_named(KOF_String *class_name);
  void EX_did_end_tool() override;
  // Closing its own window assigns, saves and applies the settings.
  void windowWillClose(ZQ_Root *notification) override;
  virtual EXG_General_Preferences_Task_View_Controller *get_EX_general_preferences() { return EX_general_preferences; }
  virtual void set_EX_general_preferences(EXG_General_Preferences_Task_View_Controller *page) {
    EX_general_preferences = page;
  }

 protected:
  EXG_General_Preferences_Task_View_Controller *EX_general_preferences = nullptr;  // outlet / shared page
};
