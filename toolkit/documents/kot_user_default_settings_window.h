// The settings window of the folders and editor defaults the toolkit keeps
// in the suite defaults: the resources folder, the document backstore
// folder, expert inspectors and the default document type. Each typed
// folder is checked against the file system before it is stored. One
// shared window per process; a document opens it when a new book cannot be
// written into the backstore folder.
//
// The folders are stored under the keys their readers use
// ("KOF_path_for_resources", "KOT_document_backstore_directory"); a value
// an older version stored under "KOT_path_for_resources" or
// "KOT_document_backstore_path" is still shown when the reader's key is
// empty.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File;
class KOF_String;

// The pop-up index of a stored default document type, and the value a
// pop-up index stores.
uint32_t KOT_document_type_pop_up_index(int32_t stored);
int32_t KOT_document_type_for_pop_up_index(uint32_t index);

class KOT_User_Default_Settings_Window : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_User_Default_Settings_Window)

  ZQ_Root *settings_window = nullptr;  // owned
  ZQ_Root *resources_path_field = nullptr;
  ZQ_Root *backstore_path_field = nullptr;
  ZQ_Root *expert_button = nullptr;
  ZQ_Root *use_default_document_type_button = nullptr;
  ZQ_Root *default_document_type_pop_up = nullptr;
  ZQ_Root *settings_content_view = nullptr;  // the layout's root view
  KOF_File *file = nullptr;                  // owned
  KOF_String *backstore_path = nullptr;      // owned
  uint8_t shows_alerts = 1;
  ZQ_Root *user_facility = nullptr;  // not owned

  virtual KOT_User_Default_Settings_Window *KOT_init_with_user_facility(ZQ_Root *facility);
  // With the shared user facility (how the shared window is made).
  KOT_User_Default_Settings_Window *KOF_init() override;
  // The process's one window, made at the first call with that call's
  // facility (later calls answer it whatever facility they pass).
  static KOT_User_Default_Settings_Window *KOT_shared_settings_window_for(ZQ_Root *facility);
  // Refreshes the controls from the defaults and brings the window forward.
  virtual void KOT_show_settings(ZQ_Root *sender);
  virtual void KOT_take_resources_path_from(ZQ_Root *sender);
  virtual void KOT_take_backstore_path_from(ZQ_Root *sender);
  virtual void KOT_take_expert_state_from(ZQ_Root *sender);
  virtual void KOT_take_default_document_type_from(ZQ_Root *sender);
  // YES when the folder is acceptable; otherwise the alert (when alerts
  // are on), the field back to the stored value and its text red.
  virtual uint8_t KOT_validate_resources_path(KOF_String *path);
  virtual uint8_t KOT_validate_backstore_path(KOF_String *path);
  virtual void KOT_show_entry_alert_message(KOF_String *title, KOF_String *message);
  // The text field delegate's question when a field is left.
  virtual uint8_t KOT_control_text_should_end_editing(ZQ_Root *control, ZQ_Root *editor);

  ZQ_Root *get_KOT_settings_window() { return settings_window; }
  ZQ_Root *get_KOT_resources_path_field() { return resources_path_field; }
  void set_KOT_resources_path_field(ZQ_Root *value) { resources_path_field = value; }
  ZQ_Root *get_KOT_backstore_path_field() { return backstore_path_field; }
  void set_KOT_backstore_path_field(ZQ_Root *value) { backstore_path_field = value; }
  ZQ_Root *get_KOT_expert_button() { return expert_button; }
  void set_KOT_expert_button(ZQ_Root *value) { expert_button = value; }
  ZQ_Root *get_KOT_use_default_document_type_button() { return use_default_document_type_button; }
  void set_KOT_use_default_document_type_button(ZQ_Root *value) { use_default_document_type_button = value; }
  ZQ_Root *get_KOT_default_document_type_pop_up() { return default_document_type_pop_up; }
  void set_KOT_default_document_type_pop_up(ZQ_Root *value) { default_document_type_pop_up = value; }
  ZQ_Root *get_KOT_settings_content_view() { return settings_content_view; }
  void set_KOT_settings_content_view(ZQ_Root *value) { settings_content_view = value; }
  KOF_File *get_KOT_file() { return file; }
  KOF_String *get_KOT_backstore_path() { return backstore_path; }
  uint8_t get_KOT_shows_alerts() { return shows_alerts; }
  void set_KOT_shows_alerts(uint8_t value) { shows_alerts = value; }
  ZQ_Root *get_KOT_user_facility() { return user_facility; }

 protected:
  ~KOT_User_Default_Settings_Window() override;

 private:
  uint8_t validate(KOF_String *path, bool backstore);
};

// The class set-up: nothing to prepare (the shared window is made on its
// first request).
extern "C" void KOT_init_user_default_settings_window(int32_t mode);
