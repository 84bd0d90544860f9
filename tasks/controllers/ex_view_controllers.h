// The bases of what the chart-task windows show. A task view controller
// owns one main view that a tasks window puts into its content area, one
// task at a time; each task class names itself through class operations
// and keeps one shared instance, loaded from the interface file of its
// class name. A tool view controller owns a small panel shown as a sheet on
// another window, ended by Done, Cancel (Escape) or Help. Tools and graph
// view controllers share the managed base, which only keeps the object that
// drives them. Main thread only.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/kit/koi_window.h"

#include <cstdint>

class KOF_String;
class KOI_View;
class KOT_Answer_Callback;

// The object that made and drives a tool or graph view controller.
class EX_Managed_View_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Managed_View_Controller)
  EX_Managed_View_Controller *KOF_init() override;
  // Nothing here: the interface file's owner hears it once it is loaded.
  virtual void awakeFromNib();
  virtual ZQ_Root *EX_manager();
  // The manager is the object that holds this controller: it is not held
  // back (the manager forgets itself here before it lets the controller go).
  virtual void setEX_manager(ZQ_Root *manager);

 protected:
  ~EX_Managed_View_Controller() override;

 private:
  ZQ_Root *manager_object = nullptr;  // not owned: the manager holds this
};

// Lets go of a controller `manager` holds: the controller forgets its
// manager first, then the manager's hold goes. The field is left nil.
void EX_forget_managed_controller(ZQ_Root *controller, ZQ_Root *manager);
template <class Controller>
void EX_release_managed_controller(Controller *&field, ZQ_Root *manager) {
  Controller *controller = field;
  field = nullptr;
  EX_forget_managed_controller(controller, manager);
}

// One task of a tasks window.
class EX_Task_View_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Task_View_Controller)

  // Identity of the class: the user-defaults key of the task's dictionary,
  // the base name of its help page, the picture the task selector shows
  // and the title of the window and tool tip. Subclasses answer their own.
  static KOF_String *EX_task_key();
  static KOF_String *EX_help_file_name();
  static KOF_String *EX_selection_image_name();
  static KOF_String *EX_display_title();
  // The class's one instance, made with its interface file on the first
  // call and kept for the life of the process.
  static EX_Task_View_Controller *EX_shared();

  EX_Task_View_Controller *KOF_init() override;
  // init, then the interface file of that name from the chart tasks'
  // bundle with the controller as owner (its outlets connected, then
  // awakeFromNib). A file that does not load leaves the outlets nil.
  virtual EX_Task_View_Controller *EX_init_with_nib_utf8_name(const char *name);
  // The minimum content length becomes the main view's frame size (0 x 0
  // without a main view).
  virtual void awakeFromNib();

  // Hooks the tasks window sends: once before the first display, around
  // each appearance and departure, after a resize, before a sheet, panel
  // or help page, and when the owning project is about to change.
  virtual void EX_initialize_main_interface();
  virtual void EX_start_loading();
  virtual void EX_finished_loading();
  virtual void EX_start_unloading();
  virtual void EX_finished_unloading();
  virtual void EX_window_did_resize();
  virtual void EX_prepare_for_modal_session();
  virtual void EX_dereference_project();
  // Forwarded to the user-interface manager.
  virtual void EX_did_end_tool();
  // Obsolete: a line in the system log, nothing else.
  virtual void EX_close_preferences(ZQ_Root *sender);

  virtual KOI_View *get_EX_main_view() { return EX_main_view; }
  // Retains: the loader's list of made objects keeps a reference of its
  // own.
  virtual void set_EX_main_view(KOI_View *view);
  virtual KOI_Window *get_EX_preferences_window() { return EX_preferences_window; }
  virtual void set_EX_preferences_window(KOI_Window *window) { EX_preferences_window = window; }
  virtual uint32_t get_EX_did_initialize() { return EX_did_initialize; }
  virtual void set_EX_did_initialize(uint32_t flag) { EX_did_initialize = flag; }
  virtual KOT_Float_Point get_EX_minimum_content_length() { return EX_minimum_content_length; }
  virtual void set_EX_minimum_content_length(KOT_Float_Point size) { EX_minimum_content_length = size; }
  virtual ZQ_Root *get_EX_user_interface_manager() { return EX_user_interface_manager; }
  virtual void set_EX_user_interface_manager(ZQ_Root *manager) { EX_user_interface_manager = manager; }

 protected:
  ~EX_Task_View_Controller() override;

  KOI_View *EX_main_view = nullptr;            // retained
  KOI_Window *EX_preferences_window = nullptr;  // not owned
  uint32_t EX_did_initialize = 0;
  KOT_Float_Point EX_minimum_content_length = {100, 100};
  ZQ_Root *EX_user_interface_manager = nullptr;  // not owned
};

// A text class operation of a task class, sent by name (a subclass's own
// identity, or the one it inherits); nil when the class has none.
KOF_String *EX_task_class_text(ZQ_Class *cls, const char *selector);

// A panel shown as a sheet, ended by Done, Cancel, Escape or Help.
class EX_Tool_View_Controller : public EX_Managed_View_Controller {
  ZQ_DECLARE_CLASS(EX_Tool_View_Controller)

  // The manual chapter opened when the tool ended through Help.
  static KOF_String *EX_tool_manual_chapter_path();

  EX_Tool_View_Controller *KOF_init() override;
  // Sent once by the creator after the interface file was loaded and the
  // manager set.
  virtual void EX_initialize();
  // Help is no longer asked for; subclasses then fill their controls.
  virtual void EX_update_fields();
  // EX_update_fields, then the panel becomes its own first responder when
  // it has none.
  virtual void EX_start_loading();
  // Shows the panel as a sheet on the window; the manager first prepares
  // for the modal session, and hears EX_did_end_tool once the sheet ended.
  virtual void EX_forward_for_window(KOI_Window *window);
  virtual void EX_did_end_tool();
  // The sheet's end answer: EX_did_end_tool.
  virtual void EX_sheet_did_end(KOT_Answer_Callback *answer);
  // Ends editing (a field being edited commits its value), then the sheet.
  virtual void EX_done(ZQ_Root *sender);
  // Restores the controls from the model, then ends the sheet.
  virtual void EX_cancel(ZQ_Root *sender);
  virtual void EX_revert(ZQ_Root *sender);
  // Done with help asked for.
  virtual void EX_show_help(ZQ_Root *sender);
  // The Escape key: cancel.
  virtual void KOI_cancel_operation(ZQ_Root *sender);

  virtual KOI_Window *get_EX_main_window() { return EX_main_window; }
  // Retains; the panel's delegate becomes this tool when it has none.
  virtual void setEX_main_window(KOI_Window *window);
  virtual ZQ_Root *get_EX_done_button() { return EX_done_button; }
  virtual void set_EX_done_button(ZQ_Root *button) { EX_done_button = button; }
  virtual int8_t get_EX_does_show_tool_help() { return EX_does_show_tool_help; }
  virtual void setEX_does_show_tool_help(int8_t flag) { EX_does_show_tool_help = flag; }
  virtual KOI_Window *get_EX_master_window() { return EX_master_window; }

 protected:
  ~EX_Tool_View_Controller() override;
  // Makes the panel its own first responder, forcing the end of editing
  // when a field refuses to give up its value.
  void end_editing();
  void end_sheet();

  KOI_Window *EX_main_window = nullptr;  // retained
  ZQ_Root *EX_done_button = nullptr;     // not owned: part of the panel
  int8_t EX_does_show_tool_help = 0;
  KOI_Window *EX_master_window = nullptr;  // not owned
};

// A tool's panel (a model window, which takes the first responder
// itself): Escape reaches its delegate's EX_cancel:.
class EX_Tool_Window : public KOI_Window {
  ZQ_DECLARE_CLASS(EX_Tool_Window)
  EX_Tool_Window *KOF_init() override;
  virtual void KOI_cancel_operation(ZQ_Root *sender);
};

// Lets interface files make tool panels (once; the controllers' inits call
// it).
void EX_register_tool_window_class();
