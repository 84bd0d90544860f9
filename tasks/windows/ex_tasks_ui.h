// The tasks windows: the base controller that shows one task view
// controller at a time in its window's insert view (switching through a
// loading view, remembering each task's view size), the chart tasks
// window's controller with its project, main preferences, tools, manuals
// and printing, the tasks window, the rendezvous that lends the tasks
// window to facility components for their sheets, and the chart tasks
// toolbar's delegate. Main thread only.
#pragma once

#include "tasks/controllers/ex_view_controllers.h"
#include "toolkit/online/kot_thread_messenger.h"

#include <memory>
#include <string>
#include <vector>

class EX_Fetch_View_Controller;
class EX_Main_Preferences;
class EX_Project;
class EX_Root_Directory_View_Controller;
class EX_Info_View_Controller;
class EX_Text_View_Controller;
class EX_Project_Edit_View_Controller;
class EX_Main_Preferences_View_Controller;
class EX_Selector_View_Controller;
class EX_Data_Edit_View_Controller;
class EX_Chart_Task_Edit_View_Controller;
class EX_Graph_Edit_View_Controller;
class EX_Toolbar_Delegate;
class KOT_Manual_Page_Locator;
class ZQP_Toolbar;
struct ZQP_Toolbar_Item;

class EX_Tasks_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Tasks_UI)
  EX_Tasks_UI *KOF_init() override;
  virtual void EX_make_controllers();
  virtual void EX_forward_current_controller(ZQ_Root *sender);
  virtual void EX_update_to_controller(EX_Task_View_Controller *controller);
  virtual void EX_switch_to_new_controller(EX_Task_View_Controller *controller);
  virtual void EX_update_project_header();
  virtual void EX_forward_help(ZQ_Root *sender);
  virtual void EX_forward_overall_help(ZQ_Root *sender);
  virtual void EX_did_end_tool();
  // The current task ends its table editing and dismisses its floating
  // panels (before a sheet, help page or preference window, and when the
  // application hides or quits).
  virtual void EX_prepare_for_modal_session();
  // End answers of printing and of the help alert: nothing to do.
  virtual void EX_did_end_print_operation_success_context_info(ZQ_Root *operation, uint8_t success, ZQ_Root *context);
  virtual void EX_finish_help_with_alert_result(uint32_t result);

  // The main window's delegate: each reacts to its own main window only.
  virtual void windowWillBeginSheet(ZQ_Root *notification);
  virtual void windowDidResignKey(ZQ_Root *notification);
  virtual void windowDidResignMain(ZQ_Root *notification);
  virtual void windowWillStartLiveResize(ZQ_Root *notification);
  virtual void windowWillClose(ZQ_Root *notification);
  virtual void windowWillMiniaturize(ZQ_Root *notification);
  virtual void windowDidResize(ZQ_Root *notification);
  virtual void windowDidEndLiveResize(ZQ_Root *notification);
  virtual void windowWillEnterFullScreen(ZQ_Root *notification);
  virtual void windowDidExitFullScreen(ZQ_Root *notification);

  // The "main_view_size" a task class keeps in its defaults dictionary;
  // NO when there is none or it does not read as a size.
  static uint8_t saved_view_size(ZQ_Class *task_class, double *width, double *height);
  // Writes it, keeping the dictionary's other entries.
  static void save_view_size(ZQ_Class *task_class, double width, double height);

  virtual KOI_Window *get_EX_main_window() { return EX_main_window; }
  virtual void set_EX_main_window(KOI_Window *window) { EX_main_window = window; }
  virtual KOI_View *get_EX_task_insert_view() { return EX_task_insert_view; }
  virtual void set_EX_task_insert_view(KOI_View *view) { EX_task_insert_view = view; }
  virtual KOI_View *get_EX_loading_task_view() { return EX_loading_task_view; }
  virtual void set_EX_loading_task_view(KOI_View *view) { EX_loading_task_view = view; }
  virtual ZQ_Root *get_EX_loading_controller_progress_indicator() { return EX_loading_controller_progress_indicator; }
  virtual void set_EX_loading_controller_progress_indicator(ZQ_Root *indicator) {
    EX_loading_controller_progress_indicator = indicator;
  }
  virtual uint8_t get_EX_did_make_controllers() { return EX_did_make_controllers; }
  virtual void set_EX_did_make_controllers(uint8_t flag) { EX_did_make_controllers = flag; }
  virtual EX_Task_View_Controller *get_EX_current_controller() { return EX_current_controller; }
  virtual void set_EX_current_controller(EX_Task_View_Controller *controller) { EX_current_controller = controller; }
  virtual EX_Task_View_Controller *get_EX_default_controller() { return EX_default_controller; }
  virtual void set_EX_default_controller(EX_Task_View_Controller *controller) { EX_default_controller = controller; }
  virtual EX_Tool_View_Controller *get_EX_help_view_controller() { return EX_help_view_controller; }
  // Retains the help tool.
  virtual void set_EX_help_view_controller(EX_Tool_View_Controller *tool);
  virtual EX_Tool_View_Controller *get_EX_current_tool() { return EX_current_tool; }
  virtual void set_EX_current_tool(EX_Tool_View_Controller *tool) { EX_current_tool = tool; }
  virtual uint8_t get_EX_is_full_screen() { return EX_is_full_screen; }
  virtual void set_EX_is_full_screen(uint8_t flag) { EX_is_full_screen = flag; }

 protected:
  ~EX_Tasks_UI() override;
  // Whether a notification is about the main window (its object, or the
  // window itself sent as the notification).
  bool is_main_window_notification(ZQ_Root *notification);
  // The help tool, made with its interface file on the first request.
  EX_Tool_View_Controller *help_tool();
  // Makes a tool of the class with its interface file from the chart
  // tasks' bundle, this controller as manager, and sends it EX_initialize
  // (one reference for the caller).
  EX_Tool_View_Controller *make_tool(ZQ_Class *cls, const char *nib_name);
  void show_help(bool overall);
  // Saves the current task's size unless in full screen.
  void save_current_size(KOT_Point size);
  uint8_t did_retain_loading_view = 0;

  KOI_Window *EX_main_window = nullptr;                 // outlet, not owned
  KOI_View *EX_task_insert_view = nullptr;              // outlet, not owned
  KOI_View *EX_loading_task_view = nullptr;             // outlet, not owned
  ZQ_Root *EX_loading_controller_progress_indicator = nullptr;  // outlet, not owned
  uint8_t EX_did_make_controllers = 0;
  EX_Task_View_Controller *EX_current_controller = nullptr;  // not owned
  EX_Task_View_Controller *EX_default_controller = nullptr;  // not owned
  EX_Tool_View_Controller *EX_help_view_controller = nullptr;  // retained
  EX_Tool_View_Controller *EX_current_tool = nullptr;  // not owned
  uint8_t EX_is_full_screen = 0;
};

// The chart tasks window's controller.
class EX_Chart_Tasks_UI : public EX_Tasks_UI {
  ZQ_DECLARE_CLASS(EX_Chart_Tasks_UI)
  EX_Chart_Tasks_UI *KOF_init() override;
  // The main preferences, the tools (made on first use), the project and
  // the manual locators: getters, and setters that retain.
  virtual EX_Main_Preferences *get_EX_main_preferences() { return EX_main_preferences; }
  virtual void set_EX_main_preferences(EX_Main_Preferences *value);
  virtual EX_Root_Directory_View_Controller *get_EX_root_directory_view_controller() { return EX_root_directory_view_controller; }
  virtual void set_EX_root_directory_view_controller(EX_Root_Directory_View_Controller *value);
  virtual EX_Info_View_Controller *get_EX_info_view_controller() { return EX_info_view_controller; }
  virtual void set_EX_info_view_controller(EX_Info_View_Controller *value);
  virtual EX_Fetch_View_Controller *get_EX_fetch_view_controller() { return EX_fetch_view_controller; }
  virtual void set_EX_fetch_view_controller(EX_Fetch_View_Controller *value);
  virtual EX_Text_View_Controller *get_EX_text_view_controller() { return EX_text_view_controller; }
  virtual void set_EX_text_view_controller(EX_Text_View_Controller *value);
  virtual EX_Project_Edit_View_Controller *get_EX_project_edit_view_controller() { return EX_project_edit_view_controller; }
  virtual void set_EX_project_edit_view_controller(EX_Project_Edit_View_Controller *value);
  virtual EX_Main_Preferences_View_Controller *get_EX_main_preferences_view_controller() { return EX_main_preferences_view_controller; }
  virtual void set_EX_main_preferences_view_controller(EX_Main_Preferences_View_Controller *value);
  virtual EX_Selector_View_Controller *get_EX_selector_view_controller() { return EX_selector_view_controller; }
  virtual void set_EX_selector_view_controller(EX_Selector_View_Controller *value);
  virtual EX_Data_Edit_View_Controller *get_EX_data_edit_view_controller() { return EX_data_edit_view_controller; }
  virtual void set_EX_data_edit_view_controller(EX_Data_Edit_View_Controller *value);
  virtual EX_Chart_Task_Edit_View_Controller *get_EX_chart_task_edit_view_controller() { return EX_chart_task_edit_view_controller; }
  virtual void set_EX_chart_task_edit_view_controller(EX_Chart_Task_Edit_View_Controller *value);
  virtual EX_Graph_Edit_View_Controller *get_EX_graph_edit_view_controller() { return EX_graph_edit_view_controller; }
  virtual void set_EX_graph_edit_view_controller(EX_Graph_Edit_View_Controller *value);
  virtual EX_Project *get_EX_project() { return project_object; }
  virtual void set_EX_project(EX_Project *value);
  virtual KOT_Manual_Page_Locator *get_EX_graph_user_manual() { return EX_graph_user_manual; }
  virtual void set_EX_graph_user_manual(KOT_Manual_Page_Locator *value);
  virtual KOT_Manual_Page_Locator *get_EX_quorvel_builder_user_manual() { return EX_quorvel_builder_user_manual; }
  virtual void set_EX_quorvel_builder_user_manual(KOT_Manual_Page_Locator *value);
  virtual KOT_Manual_Page_Locator *get_EX_quorvel_code_reference_manual() { return EX_quorvel_code_reference_manual; }
  virtual void set_EX_quorvel_code_reference_manual(KOT_Manual_Page_Locator *value);
  virtual KOT_Manual_Page_Locator *get_EX_quorvel_server_reference_manual() { return EX_quorvel_server_reference_manual; }
  virtual void set_EX_quorvel_server_reference_manual(KOT_Manual_Page_Locator *value);
  virtual void EX_reset_to_new_root_directory();
  virtual void EX_forward_selector(ZQ_Root *sender);
  virtual void EX_forward_data_edit(ZQ_Root *sender);
  virtual void EX_forward_chart_task_edit(ZQ_Root *sender);
  virtual void EX_forward_text_edit(ZQ_Root *sender);
  virtual void EX_forward_fetch_edit(ZQ_Root *sender);
  virtual void EX_forward_info_edit(ZQ_Root *sender);
  virtual void EX_forward_project_edit(ZQ_Root *sender);
  virtual void EX_forward_main_preferences(ZQ_Root *sender);
  virtual void EX_forward_graph_edit(ZQ_Root *sender);
  virtual void EX_forward_root_directory_controller(ZQ_Root *sender);
  virtual void EX_forward_preferences(ZQ_Root *sender);
  virtual void EX_forward_table_help(ZQ_Root *sender);
  virtual void EX_show_graph_user_manual(ZQ_Root *sender);
  virtual void EX_show_quorvel_builder_user_manual(ZQ_Root *sender);
  virtual void EX_show_quorvel_code_reference_manual(ZQ_Root *sender);
  virtual void EX_show_quorvel_server_reference_manual(ZQ_Root *sender);
  virtual void EX_forward_print(ZQ_Root *sender);
  virtual void EX_forward_import(ZQ_Root *sender);
  virtual void EX_forward_export(ZQ_Root *sender);
  virtual void EX_export_to_quorvel_builder(ZQ_Root *sender);
  virtual void EX_window_did_forward_with_notification(ZQ_Root *notification);
  virtual void EX_window_did_hide_with_notification(ZQ_Root *notification);
  virtual void EX_window_did_move_with_notification(ZQ_Root *notification);
  virtual void EX_window_will_close_with_notification(ZQ_Root *notification);
  virtual void EX_window_will_enter_fullscreen_with_notification(ZQ_Root *notification);
  virtual void EX_window_will_exit_fullscreen_with_notification(ZQ_Root *notification);

  void EX_make_controllers() override;
  void EX_update_project_header() override;
  void EX_forward_help(ZQ_Root *sender) override;
  void EX_did_end_tool() override;
  // The project list of the root folder ("EX_Main"), with the manager set
  // and the project pointed at its current reference (one reference for
  // the caller).
  static EX_Main_Preferences *EX_new_preferences_with_root_manager(EX_Chart_Tasks_UI *manager);
  // The stored task index clamped to the task table.
  static uint32_t EX_stored_task_index();
  // The application shows the window (the same as EX_forward_current_controller:).
  virtual void EX_show_window(ZQ_Root *sender);

  // The class the application's general preferences make on first
  // request: nil until the application registers one (this class or a
  // subclass; anything else is refused).
  static ZQ_Class *EX_window_class();
  static void EX_set_window_class(ZQ_Class *cls);

 protected:
  ~EX_Chart_Tasks_UI() override;
  // A tool field made on first use, made current and shown on the main
  // window.
  template <class Tool>
  Tool *tool_in(Tool *&field, const char *nib_name);
  void forward_tool(EX_Tool_View_Controller *tool);
  // The manual locator of a field, made on first use.
  KOT_Manual_Page_Locator *manual(KOT_Manual_Page_Locator *&field, const char *name, const char *start);
  void show_manual(KOT_Manual_Page_Locator *&field, const char *name, const char *start);
  ZQ_Root *current_selector_manager();
  EX_Toolbar_Delegate *toolbar_delegate = nullptr;  // retained
  uint8_t observes_window = 0;

  EX_Main_Preferences *EX_main_preferences = nullptr;  // retained
  EX_Root_Directory_View_Controller *EX_root_directory_view_controller = nullptr;  // retained
  EX_Info_View_Controller *EX_info_view_controller = nullptr;  // retained
  EX_Fetch_View_Controller *EX_fetch_view_controller = nullptr;  // retained
  EX_Text_View_Controller *EX_text_view_controller = nullptr;  // retained
  EX_Project_Edit_View_Controller *EX_project_edit_view_controller = nullptr;  // retained
  EX_Main_Preferences_View_Controller *EX_main_preferences_view_controller = nullptr;  // retained
  EX_Selector_View_Controller *EX_selector_view_controller = nullptr;  // retained
  EX_Data_Edit_View_Controller *EX_data_edit_view_controller = nullptr;  // retained
  EX_Chart_Task_Edit_View_Controller *EX_chart_task_edit_view_controller = nullptr;  // retained
  EX_Graph_Edit_View_Controller *EX_graph_edit_view_controller = nullptr;  // retained
  EX_Project *project_object = nullptr;  // retained
  KOT_Manual_Page_Locator *EX_graph_user_manual = nullptr;  // retained
  KOT_Manual_Page_Locator *EX_quorvel_builder_user_manual = nullptr;  // retained
  KOT_Manual_Page_Locator *EX_quorvel_code_reference_manual = nullptr;  // retained
  KOT_Manual_Page_Locator *EX_quorvel_server_reference_manual = nullptr;  // retained
};

// The name of a window notification the chart tasks window follows: the
// kit's window notifications, and 100 / 101 for will enter / will exit
// full screen.
KOF_String *EX_tasks_window_notification_name(uint32_t which);

// The tasks window: its close command ends an attached tool's sheet
// instead, and losing key or main state tells its delegate to prepare for
// a modal session.
class EX_Tasks_Window : public KOI_Window {
  ZQ_DECLARE_CLASS(EX_Tasks_Window)
  EX_Tasks_Window *KOF_init() override;
  // With a sheet attached: the sheet's delegate's EX_done: (nil) when it
  // answers it, else the sheet ends. Without one, the window's own.
  void KOI_perform_close() override;
  // The menus' name of the same close command.
  virtual void performClose(ZQ_Root *sender);
  // The menus ask the window about their items: the Close item (action
  // "performClose:") is valid whenever a sheet is attached, else while the
  // window has a close button; every other item the window takes is valid.
  virtual uint8_t validateMenuItem(ZQ_Root *item);
  // With the quit flag the application is asked to terminate in place of
  // closing; the window closes as any other when the flag is NO.
  void KOI_close() override;
  void KOI_resign_key_window() override;
  void KOI_resign_main_window() override;
  // The delegate hears of the sheet, the miniaturising, the full screen
  // change and the resize as its window notifications, and the default
  // centre is told of them with this window as object.
  void KOI_begin_sheet_target_action_context(KOI_Window *sheet, ZQ_Root *target, ZQ_Selector action,
                                             ZQ_Root *context) override;
  void KOI_miniaturize() override;
  void KOI_toggle_full_screen(ZQ_Root *sender) override;
  void KOI_update_to_frame_do_display(KOT_Rectangle frame, uint8_t display) override;
  void KOI_make_key_and_order_front() override;
  // Tells the delegate and the default centre (names of the window
  // notifications).
  void post_window_event(const char *delegate_selector, KOF_String *notification_name);
  virtual uint8_t get_EX_does_quit_on_close() { return EX_does_quit_on_close; }
  virtual void set_EX_does_quit_on_close(uint8_t flag) { EX_does_quit_on_close = flag; }
  // The toolbar shown on the window (not owned: its delegate keeps it).
  ZQP_Toolbar *get_EX_toolbar_model() { return toolbar_model; }
  void set_EX_toolbar_model(ZQP_Toolbar *model) { toolbar_model = model; }

  uint8_t EX_does_quit_on_close = 0;
  ZQP_Toolbar *toolbar_model = nullptr;
};

// Lends the tasks window to facility components for their sheets.
class EX_Tasks_Rendezvous_Center : public KOT_Thread_Messenger {
  ZQ_DECLARE_CLASS(EX_Tasks_Rendezvous_Center)
  EX_Tasks_Rendezvous_Center *KOT_init_with_user_facility(ZQ_Root *facility) override;
  // The tasks window, or nil while it has a sheet attached (or there is no
  // tasks window controller).
  KOI_Window *KOT_sheet_parent_window() override;
  virtual EX_Tasks_UI *get_EX_tasks_ui() { return EX_tasks_ui; }
  virtual void set_EX_tasks_ui(EX_Tasks_UI *ui) { EX_tasks_ui = ui; }

  EX_Tasks_UI *EX_tasks_ui = nullptr;  // not owned
};

// Builds and serves the chart tasks window's toolbar.
class EX_Toolbar_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Toolbar_Delegate)
  EX_Toolbar_Delegate *KOF_init() override;
  // The interface file woke: the toolbar is made.
  virtual void awakeFromNib();
  // Makes the toolbar "ZQI Main Toolbar" (customisable, autosaved through
  // the standard preferences, icon and label) and installs it on the
  // window controller's main window.
  virtual void EX_make_toolbar();
  virtual EX_Chart_Tasks_UI *EX_main_ui() { return main_ui; }
  // The window controller (not retained: the controller keeps its
  // toolbar's delegate, which must not keep it in turn).
  virtual void setEX_main_ui(EX_Chart_Tasks_UI *ui);
  virtual ZQ_Root *EX_toolbar() { return toolbar; }
  // Retains the toolbar.
  virtual void setEX_toolbar(ZQ_Root *value);
  // The toolbar's model (nil before EX_make_toolbar).
  ZQP_Toolbar *EX_toolbar_model() { return model.get(); }

  // The toolbar's questions. A new item of the item table for the
  // identifier, nil for any other.
  virtual std::shared_ptr<ZQP_Toolbar_Item> toolbar_item_for_item_identifier(const std::string &identifier);
  virtual std::vector<std::string> toolbar_default_item_identifiers();
  virtual std::vector<std::string> toolbar_allowed_item_identifiers();
  // The standard print item prints through the window controller.
  virtual void toolbar_will_add_item(ZQP_Toolbar_Item *item);
  virtual void toolbar_did_remove_item(ZQP_Toolbar_Item *item);
  virtual uint8_t validate_toolbar_item(ZQP_Toolbar_Item *item);
  // Sends an item's action to its target (the window controller) with
  // the delegate as sender.
  virtual void EX_perform_item(ZQP_Toolbar_Item *item);

 protected:
  ~EX_Toolbar_Delegate() override;

 private:
  EX_Chart_Tasks_UI *main_ui = nullptr;  // not retained
  ZQ_Root *toolbar = nullptr;            // retained
  std::unique_ptr<ZQP_Toolbar> model;
};

// The key the toolbar's arrangement is autosaved under in the standard
// preferences.
std::string EX_toolbar_autosave_key(const std::string &identifier);
