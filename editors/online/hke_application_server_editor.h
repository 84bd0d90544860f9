// The server preferences panel: the settings of a page-view server (the
// one built into this application, or the cloud server the user is logged
// in to) in one server preferences record: server type, store location,
// report type, the eight request-kind flags, the mail account and the
// service name. Controls hold changes until Apply. The mail account's
// password is never shown: its field starts empty, and only a password the
// user typed replaces the stored one.
#pragma once

#include "editors/framework/hke_editor.h"

class KOF_String;
class KOT_Server_Preferences;

enum HKE_Server_Location : uint32_t {
  HKE_SERVER_LOCATION_UNSET = 0,
  HKE_SERVER_LOCATION_CLOUD = 1,
  HKE_SERVER_LOCATION_THIS_COMPUTER = 2,
};

// The request-kind buttons, numbered as the flags of the record.
enum HKE_Request_Kind : uint32_t {
  HKE_REQUEST_FILE = 1,
  HKE_REQUEST_FILE_ADMIN = 2,
  HKE_REQUEST_EXECUTE = 3,
  HKE_REQUEST_CACHE = 4,
  HKE_REQUEST_ADMIN = 5,
  HKE_REQUEST_GRAPH = 6,
  HKE_REQUEST_GUEST = 7,
  HKE_REQUEST_MAIL = 8,
};

// The text fields in their order: service name, mail server address, mail
// server domain, full name, user name, password.
constexpr uint32_t HKE_SERVER_TEXT_FIELDS = 6;
constexpr uint32_t HKE_SERVER_PASSWORD_FIELD = 5;

class HKE_Application_Server_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Application_Server_Editor)

  ZQ_Root *server_location_pub = nullptr;
  ZQ_Root *server_type_pub = nullptr;
  ZQ_Root *server_store_location_type_pub = nullptr;
  ZQ_Root *server_report_type_pub = nullptr;
  ZQ_Root *request_buttons[8] = {};
  ZQ_Root *text_fields[HKE_SERVER_TEXT_FIELDS] = {};
  ZQ_Root *mail_account_show_password_button = nullptr;
  ZQ_Root *mail_server_log_type_button = nullptr;
  ZQ_Root *apply_server_preferences_button = nullptr;
  ZQ_Root *HKE_application_edit_object = nullptr;  // not owned
  uint32_t HKE_server_location = HKE_SERVER_LOCATION_UNSET;
  uint8_t HKE_is_editable = 0;
  uint8_t HKE_is_dirty = 0;
  uint8_t password_typed = 0;  // the user typed in the password field since the refill
  KOT_Server_Preferences *HKE_shown_preferences = nullptr;  // not owned
  KOF_String *HKE_status_text = nullptr;                    // owned
  KOT_Server_Preferences *HKE_cloud_preferences = nullptr;  // owned
  uint32_t HKE_cloud_login_count = 0;
  KOF_String *last_alert_title = nullptr;  // owned
  ZQ_Root *questioned_button = nullptr;    // not owned: the button a question is about

  HKE_Application_Server_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;

  virtual void HKE_choose_preferences();
  virtual void HKE_fill_main_tab();
  virtual void HKE_mark_dirty(ZQ_Root *sender);
  // A text change; in the password field it also marks the password typed.
  virtual void HKE_text_changed(ZQ_Root *field);
  virtual void HKE_select_server_location(ZQ_Root *sender);
  virtual void HKE_select_server_type(ZQ_Root *sender);
  virtual void HKE_toggle_request_kind(ZQ_Root *sender);
  // The answer of a request-kind question about the button last toggled:
  // 2 keeps the change (dirty); "Cancel" or no answer puts it back.
  virtual void HKE_request_kind_answered(uint32_t answer);
  virtual void HKE_toggle_show_mail_password(ZQ_Root *sender);
  virtual void HKE_apply_server_preferences(ZQ_Root *sender);
  // The controls into the record; YES when the record took them.
  virtual uint8_t HKE_copy_controls_into(KOT_Server_Preferences *record);
  virtual KOT_Server_Preferences *HKE_fetch_cloud_preferences();
  virtual uint8_t HKE_send_cloud_preferences(KOT_Server_Preferences *record);

  // ---- What the panel asks of the application (the edit object's) ----
  virtual uint8_t HKE_requires_login();
  virtual uint8_t HKE_is_logged_in();
  virtual uint32_t HKE_login_count();
  virtual uint8_t HKE_is_administrator();
  virtual uint8_t HKE_is_server_side();
  virtual KOT_Server_Preferences *HKE_this_computer_preferences();
  virtual KOT_Server_Preferences *HKE_poller_preferences();
  // Passes the report type and flags to the running servers and writes
  // "server.zqidefinition"; YES when written.
  virtual uint8_t HKE_apply_for_this_computer();
  virtual void HKE_set_server_type(uint32_t type);
  virtual uint32_t HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message, KOF_String *first,
                                                      KOF_String *second);

  uint32_t get_HKE_server_location() { return HKE_server_location; }
  void set_HKE_server_location(uint32_t value) { HKE_server_location = value; }
  uint8_t get_HKE_is_editable() { return HKE_is_editable; }
  uint8_t get_HKE_is_dirty() { return HKE_is_dirty; }
  KOT_Server_Preferences *get_HKE_shown_preferences() { return HKE_shown_preferences; }
  KOF_String *get_HKE_status_text() { return HKE_status_text; }
  KOF_String *get_HKE_last_alert_title() { return last_alert_title; }
  ZQ_Root *get_HKE_application_edit_object() { return HKE_application_edit_object; }
  void set_HKE_application_edit_object(ZQ_Root *value) { HKE_application_edit_object = value; }
  // Control binding (the layout's registration names give them).
  void set_HKE_server_location_pub(ZQ_Root *value) { server_location_pub = value; }
  void set_HKE_server_type_pub(ZQ_Root *value) { server_type_pub = value; }
  void set_HKE_server_store_location_type_pub(ZQ_Root *value) { server_store_location_type_pub = value; }
  void set_HKE_server_report_type_pub(ZQ_Root *value) { server_report_type_pub = value; }
  // Kind 1 to 8.
  void HKE_set_request_button_kind(ZQ_Root *button, uint32_t kind);
  // Field 0 to 5.
  void HKE_set_text_field_index(ZQ_Root *field, uint32_t index);
  void set_HKE_mail_server_log_type_button(ZQ_Root *value) { mail_server_log_type_button = value; }
  void set_HKE_apply_server_preferences_button(ZQ_Root *value) { apply_server_preferences_button = value; }
  void set_HKE_mail_account_show_password_button(ZQ_Root *value) { mail_account_show_password_button = value; }

 protected:
  ~HKE_Application_Server_Editor() override;

 private:
  uint32_t request_kind_of(ZQ_Root *button);
  void refresh_controls(bool with_location);
};

extern "C" void HKE_application_server_editor_class_setup(int32_t mode);
