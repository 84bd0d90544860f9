// The about window (a sheet on a given window, or a free window), the
// table help window of the current task and the task selection pictures.
// Main thread only.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/kit/koi_window.h"

#include <cstdint>

class KOF_String;
class KOI_Image;
class KOI_View;
class EX_Chart_Task_View_Controller;

// The help button of the about window by configuration: its title, the
// action it sends and the sentence under it. A title of nil leaves the
// button out (the support choice without a support address; its sentence
// is then "").
struct EX_About_Help_Choice {
  const char *title;   // nil: no button
  const char *action;  // nil with the title
  KOF_String *sentence;  // new, owned by the caller
};
EX_About_Help_Choice EX_about_help_choice(uint32_t configuration_type, uint32_t export_tool_type);

class EX_About_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_About_UI)

  static EX_About_UI *EX_shared();
  static void EX_forget_shared();

  EX_About_UI *KOF_init() override;
  // The interface file's name in the application's bundle: the stored
  // string itself, which the application overwrites.
  virtual KOF_String *get_EX_nib_name() { return EX_nib_name; }
  virtual void EX_show_about_for_window(KOI_Window *window);
  // Loads the interface file once and fills the version lines and the
  // help button.
  virtual void EX_initialize_interface();
  // With a master window: a sheet with its done button; without: a free
  // window, centred, key and in front, without one.
  virtual void EX_check_show_about(ZQ_Root *ignored);
  virtual void EX_done(ZQ_Root *sender);
  virtual void EX_cancel(ZQ_Root *sender);
  virtual void EX_finish_about_with_alert_result(ZQ_Root *result);
  virtual void EX_show_quorvel_download_page(ZQ_Root *sender);
  virtual void EX_email_support(ZQ_Root *sender);
  virtual void EX_show_zqi_web_site(ZQ_Root *sender);

  virtual uint8_t get_EX_is_standalone() { return EX_is_standalone; }
  virtual uint8_t get_EX_did_initialize_interface() { return EX_did_initialize_interface; }
  virtual KOI_Window *get_EX_master_window() { return EX_master_window; }
  virtual KOI_Window *get_EX_window() { return EX_window; }
  virtual void set_EX_window(KOI_Window *window) { EX_window = window; }
  virtual ZQ_Root *get_EX_app_version_text_field() { return EX_app_version_text_field; }
  virtual void set_EX_app_version_text_field(ZQ_Root *field) { EX_app_version_text_field = field; }
  virtual ZQ_Root *get_EX_quorvel_version_text_field() { return EX_quorvel_version_text_field; }
  virtual void set_EX_quorvel_version_text_field(ZQ_Root *field) { EX_quorvel_version_text_field = field; }
  virtual ZQ_Root *get_EX_info_text_field() { return EX_info_text_field; }
  virtual void set_EX_info_text_field(ZQ_Root *field) { EX_info_text_field = field; }
  virtual ZQ_Root *get_EX_show_download_button() { return EX_show_download_button; }
  virtual void set_EX_show_download_button(ZQ_Root *button) { EX_show_download_button = button; }
  virtual ZQ_Root *get_EX_done_button() { return EX_done_button; }
  virtual void set_EX_done_button(ZQ_Root *button) { EX_done_button = button; }
  virtual KOI_View *get_EX_container_view() { return EX_container_view; }
  virtual void set_EX_container_view(KOI_View *view) { EX_container_view = view; }

 protected:
  ~EX_About_UI() override;

  KOF_String *EX_nib_name = nullptr;  // owned
  KOI_Window *EX_window = nullptr;    // kept by the loader
  ZQ_Root *EX_app_version_text_field = nullptr;
  ZQ_Root *EX_quorvel_version_text_field = nullptr;
  ZQ_Root *EX_info_text_field = nullptr;
  ZQ_Root *EX_show_download_button = nullptr;
  ZQ_Root *EX_done_button = nullptr;
  KOI_View *EX_container_view = nullptr;
  uint8_t EX_is_standalone = 0;
  uint8_t EX_did_initialize_interface = 0;
  KOI_Window *EX_master_window = nullptr;  // not owned

 private:
  // The main bundle's loader of the interface file; what the file made
  // lives with it.
  ZQ_Root *interface_loader = nullptr;  // owned
};

class EX_Table_Help_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Table_Help_UI)

  static EX_Table_Help_UI *EX_shared();
  static void EX_forget_shared();

  EX_Table_Help_UI *KOF_init() override;
  // EX_load_table_help, then the window centred and in front.
  virtual void EX_show_table_help(ZQ_Root *sender);
  // The "rtfd" document of the task's table help name ("EX_default_table_help"
  // without one) in the "EX_table_help" folder of the chart tasks' bundle.
  virtual void EX_load_table_help();

  virtual EX_Chart_Task_View_Controller *get_EX_table_controller() { return EX_table_controller; }
  virtual void set_EX_table_controller(EX_Chart_Task_View_Controller *controller) { EX_table_controller = controller; }
  virtual KOI_Window *get_EX_window() { return EX_window; }
  virtual void set_EX_window(KOI_Window *window) { EX_window = window; }
  virtual KOI_View *get_EX_help_text_view() { return EX_help_text_view; }
  virtual void set_EX_help_text_view(KOI_View *view) { EX_help_text_view = view; }
  // The name of the help document loaded last ("" before).
  virtual KOF_String *get_EX_loaded_help_name() { return loaded_help_name; }

 protected:
  ~EX_Table_Help_UI() override;

  EX_Chart_Task_View_Controller *EX_table_controller = nullptr;  // not owned
  KOI_Window *EX_window = nullptr;
  KOI_View *EX_help_text_view = nullptr;

 private:
  KOF_String *loaded_help_name = nullptr;  // owned
};

class EX_Image_From_Book : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Image_From_Book)

  static EX_Image_From_Book *EX_shared();
  EX_Image_From_Book *KOF_init() override;
  // The "png" of that name in the "task_selection_images" folder of the
  // chart tasks' bundle, read when first drawn; nil when there is none.
  // Autoreleased.
  virtual KOI_Image *EX_image_from_document_name(KOF_String *name);
};
