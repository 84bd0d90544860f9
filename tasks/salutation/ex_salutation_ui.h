// The welcome and farewell windows of the application, the about window,
// the table help window and the task pictures. The welcome is a sheet on
// the first document window with a page from the application's bundle and
// the version line, shown once for each version; the farewell object only
// records the window it is given at termination. Pages are shown in web
// views whose links leave for the user's browser (the desktop opener).
// Addresses and the distribution labels are settings. Main thread only.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/kit/koi_window.h"

#include <cstdint>
#include <string>

class KOF_String;
class KOI_View;
class KOI_Image;
class KOT_Run_Loop_Driver;
class KOT_Timer_Source;

// The settings of the maker's addresses and the distribution labels.
// Neutral placeholders until an installation names its own, except the
// support address, which is "" (none) until one is set; the names are
// "web_site", "download_page", "support_address", "application_name",
// "full_label" (configuration type non-zero) and "standard_label" (0).
// Unknown names read as "" and are not stored.
const char *EX_salutation_setting(const char *name);
void EX_set_salutation_setting(const char *name, const char *value);
// The support address in force: the "support_address" setting, else the
// suite's support address where a deployment set one, else "" (the
// windows then leave out what would name it).
std::string EX_salutation_support_address();
// The distribution label of the current configuration type.
const char *EX_distribution_label();
// The support mail link: "mailto:" + address + the subject naming the
// application (blanks as "%20") + the body's first lines; nil where no
// support address is set.
KOF_String *EX_new_support_mail_link();

// The windows the welcome and the about window are loaded into: platform
// windows, so they can be sheets on a document window. Escape asks the
// window's owner to cancel (`EX_cancel:` with the window).
class EX_Salutation_Window : public KOT_Platform_Window {
  ZQ_DECLARE_CLASS(EX_Salutation_Window)
  ZQ_Root *EX_owner = nullptr;  // not owned: the object that loaded it
  virtual void KOI_cancel_operation(ZQ_Root *sender);
};
// Lets interface files make salutation windows (once).
void EX_register_salutation_window_class();

class EX_Salutation_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Salutation_UI)

  static EX_Salutation_UI *EX_shared();
  // For tests: forgets the shared object (the next EX_shared makes one).
  static void EX_forget_shared();

  EX_Salutation_UI *KOF_init() override;
  // Loads "EX_Salutation_UI" of the chart tasks' bundle with this object
  // as owner and puts web views in place of the two placeholders.
  virtual void EX_initialize_interface();
  virtual void EX_show_welcome_for_window(KOI_Window *window);
  // The stored version differs from this build's: with a master window
  // the sheet is shown, without one the check is asked again in 1 s.
  virtual void EX_check_show_welcome(ZQ_Root *ignored);
  virtual void EX_load_fields();
  virtual void EX_load_welcome_file();
  // The sheet ended: the version is stored, the manual opened when asked
  // for, the update check started when switched on.
  virtual void EX_finish_welcome_with_alert_result(ZQ_Root *result);
  virtual void EX_close_welcome_window(ZQ_Root *sender);
  virtual void EX_show_manual(ZQ_Root *sender);
  virtual void EX_cancel(ZQ_Root *window);
  virtual void EX_show_zqi_web_site(ZQ_Root *sender);
  virtual void EX_show_quorvel_download_page(ZQ_Root *sender);
  virtual void EX_email_support(ZQ_Root *sender);
  // Records the window; nothing is shown.
  virtual void EX_show_bye_for_window(KOI_Window *window);
  virtual void EX_load_bye_file();
  virtual void EX_close_bye_window(ZQ_Root *sender);
  // Ends the process with status 0 when quitting on bye was asked for.
  virtual void EX_finish_bye_with_alert_result(ZQ_Root *result);

  // The folder of the application's bundle that holds the pages: the
  // stored string itself, which the application overwrites.
  virtual KOF_String *get_EX_directory_name() { return EX_directory_name; }
  virtual uint8_t get_EX_does_check_for_update() { return EX_does_check_for_update; }
  virtual void set_EX_does_check_for_update(uint8_t flag) { EX_does_check_for_update = flag; }
  virtual KOF_String *get_EX_welcome_file_name() { return EX_welcome_file_name; }
  virtual KOF_String *get_EX_bye_file_name() { return EX_bye_file_name; }
  virtual uint8_t get_EX_does_show_manual() { return EX_does_show_manual; }
  virtual uint8_t get_EX_does_quit_on_bye() { return EX_does_quit_on_bye; }
  virtual KOI_Window *get_EX_master_window() { return EX_master_window; }
  // Whether the welcome sheet is up (begun and not yet ended).
  virtual uint8_t get_EX_is_welcome_showing() { return is_welcome_showing; }

  // Outlets of the interface file.
  virtual KOI_Window *get_EX_welcome_window() { return EX_welcome_window; }
  virtual void set_EX_welcome_window(KOI_Window *window) { EX_welcome_window = window; }
  virtual ZQ_Root *get_EX_welcome_done_button() { return EX_welcome_done_button; }
  virtual void set_EX_welcome_done_button(ZQ_Root *button) { EX_welcome_done_button = button; }
  virtual KOI_View *get_EX_welcome_webview() { return EX_welcome_webview; }
  virtual void set_EX_welcome_webview(KOI_View *view) { EX_welcome_webview = view; }
  virtual ZQ_Root *get_EX_welcome_version_text_field() { return EX_welcome_version_text_field; }
  virtual void set_EX_welcome_version_text_field(ZQ_Root *field) { EX_welcome_version_text_field = field; }
  virtual KOI_Window *get_EX_bye_window() { return EX_bye_window; }
  virtual void set_EX_bye_window(KOI_Window *window) { EX_bye_window = window; }
  virtual KOI_View *get_EX_bye_webview() { return EX_bye_webview; }
  virtual void set_EX_bye_webview(KOI_View *view) { EX_bye_webview = view; }

 protected:
  ~EX_Salutation_UI() override;

  uint8_t EX_does_check_for_update = 0;
  KOF_String *EX_directory_name = nullptr;  // owned
  KOI_Window *EX_welcome_window = nullptr;  // kept by the interface file's loader
  ZQ_Root *EX_welcome_done_button = nullptr;
  KOI_View *EX_welcome_webview = nullptr;
  ZQ_Root *EX_welcome_version_text_field = nullptr;
  KOI_Window *EX_bye_window = nullptr;
  KOI_View *EX_bye_webview = nullptr;
  KOF_String *EX_welcome_file_name = nullptr;  // owned
  KOF_String *EX_bye_file_name = nullptr;      // owned
  uint8_t EX_does_show_manual = 0;
  uint8_t EX_does_quit_on_bye = 1;
  KOI_Window *EX_master_window = nullptr;  // not owned

 private:
  void start_update_check();
  void load_page(KOF_String *name, KOI_View *view);
  uint8_t is_welcome_showing = 0;
  KOT_Run_Loop_Driver *retry_driver = nullptr;  // owned
  KOT_Timer_Source *retry_timer = nullptr;      // owned
};

// The key under which the welcome's version is stored.
KOF_String *EX_welcome_version_key();
