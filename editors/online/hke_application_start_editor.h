// The start panel: the application inspector's page through which a user
// logs in to and out of the cloud service, tests the connection and reads
// the welcome and release-notes pages. The application edit object keeps
// the login state; the panel keeps what it shows (its login state, the
// classification of the typed name, the pending two-factor token). Every
// name the user typed that goes into a server-side page is escaped.
#pragma once

#include "editors/framework/hke_editor.h"

class KOF_String;
class KOT_Account_Features;
class KOT_Credentials_Validator;
class KOT_Email_Address_Validator;
class KOT_Timer_Source;

enum HKE_Login_State : uint32_t {
  HKE_LOGIN_UNINITIALISED = 0,
  HKE_LOGIN_LOGGED_IN = 1,
  HKE_LOGIN_LOGGED_OUT = 2,
};

// Classifications of the typed user name.
enum HKE_User_Name_Kind : uint32_t {
  HKE_USER_NAME_EMAIL = 0,
  HKE_USER_NAME_EMPTY = 101,
  HKE_USER_NAME_PLAIN = 102,
};

// Login result codes that carry a meaning of their own.
enum HKE_Login_Code : uint32_t {
  HKE_LOGIN_CODE_OK = 0,
  HKE_LOGIN_CODE_TWO_FACTOR = 9,
};

// Client access bits of an account.
constexpr uint32_t HKE_CLIENT_WEB = 1;
constexpr uint32_t HKE_CLIENT_DESKTOP = 4;

class HKE_Application_Start_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Application_Start_Editor)

  ZQ_Root *user_name_text_field = nullptr;       // not owned
  ZQ_Root *user_password_text_field = nullptr;   // not owned
  ZQ_Root *security_token_text_field = nullptr;  // not owned
  ZQ_Root *does_remember_login_button = nullptr; // not owned
  ZQ_Root *login_button = nullptr;               // not owned
  ZQ_Root *HKE_application_edit_object = nullptr;    // not owned
  uint32_t HKE_login_state = HKE_LOGIN_UNINITIALISED;
  uint32_t HKE_user_name_kind = HKE_USER_NAME_EMPTY;
  uint8_t HKE_two_factor_pending = 0;
  uint32_t HKE_service_state = 2;  // 0/1 reachable, 2 retrieving, 3 failed
  KOT_Email_Address_Validator *HKE_email_validator = nullptr;  // owned
  KOF_String *login_information = nullptr;  // owned: the login label's text
  KOF_String *last_alert_title = nullptr;   // owned
  KOF_String *last_alert_message = nullptr; // owned
  KOF_String *last_report = nullptr;        // owned: the last report at a field
  KOF_String *welcome_page = nullptr;       // owned
  KOF_String *release_notes_page = nullptr; // owned
  KOF_String *test_information = nullptr;   // owned: the test label's text
  KOF_String *welcome_information = nullptr;  // owned: the welcome label's text
  KOF_String *login_tab_title = nullptr;      // owned
  KOF_String *connection_label = nullptr;     // owned: the connection label's text
  KOF_String *token_placeholder = nullptr;    // owned: the token field's placeholder
  uint8_t service_check_running = 0;
  ZQ_Root *does_show_password_button = nullptr;  // not owned
  uint8_t password_shown = 0;
  ZQ_Root *welcome_webview = nullptr;        // not owned
  ZQ_Root *release_notes_webview = nullptr;  // not owned
  ZQ_Root *test_button = nullptr;            // not owned
  ZQ_Root *login_host_name_pub = nullptr;       // not owned
  ZQ_Root *login_host_ip_type_pub = nullptr;    // not owned
  ZQ_Root *login_host_ip_label = nullptr;       // not owned
  ZQ_Root *show_cloud_documents_button = nullptr;  // not owned
  KOT_Credentials_Validator *HKE_user_name_validator = nullptr;  // owned: kind 1 (user name)
  KOT_Credentials_Validator *HKE_password_validator = nullptr;   // owned: kind 2 (password)
  // Last status of the user-name field: 0 plain name, 3 e-mail address,
  // else the validator's status code.
  uint32_t HKE_user_name_status = 0;
  uint32_t HKE_welcome_theme = 0;        // theme the welcome page was built for (0 never)
  uint32_t HKE_release_notes_theme = 0;  // theme the release notes were built for (0 never)
  ZQ_Root *HKE_release_information = nullptr;          // owned: the poller's release record
  KOT_Timer_Source *HKE_service_check_timer = nullptr;  // owned: the 1 s service check
  // The "Can Not Connect" wait notice while it is up (its message), else
  // nil. It is a notice, not a modal alert: the check goes on each second.
  KOF_String *HKE_service_wait_alert = nullptr;  // owned

  HKE_Application_Start_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  // Takes the login state from the application on the first fill, and
  // asks the update poller (started by this user action) whether the
  // cloud service delivers mail.
  virtual void HKE_fill_login_tab();

  // Classifies the typed name (empty, plain account name or e-mail address).
  virtual void HKE_user_name_status_changed(ZQ_Root *field);
  virtual void HKE_toggle_login(ZQ_Root *sender);
  virtual void HKE_request_login(ZQ_Root *sender);
  virtual void HKE_login_answered(uint32_t answer);
  // Logs in through the application; YES when logged in afterwards.
  virtual uint8_t HKE_perform_login();
  virtual void HKE_request_logout(ZQ_Root *sender);
  virtual void HKE_logout_answered(uint32_t answer);
  virtual void HKE_toggle_remember_login(ZQ_Root *sender);
  // The alert title, message and label text of a login result code.
  virtual void HKE_login_result_title_message_information(uint32_t code, KOF_String *title, KOF_String *message,
                                                          KOF_String *information);

  // ---- Login tab controls ----
  // "Login" while logged out, "Logout" while logged in, else "Unknown".
  virtual void HKE_update_login_tab_title();
  // The token field's placeholder, value and enabling from the login, the
  // pending two-factor round and the service state.
  virtual void HKE_update_security_token_field();
  virtual void HKE_update_login_information();
  // The connection label's text for a host type (1, 2 direct; 4 web; 5
  // secure web) and its address or host name.
  virtual void HKE_connection_label_for_type_address(uint32_t host_type, KOF_String *address);
  KOF_String *get_HKE_connection_label() { return connection_label; }
  KOF_String *get_HKE_token_placeholder() { return token_placeholder; }
  // The login button's title: "Logout", "Create Account" (an e-mail
  // address without a password where the service mails accounts) or
  // "Login".
  virtual void HKE_update_login_button(ZQ_Root *field);
  virtual void HKE_user_name_entered(ZQ_Root *sender);
  virtual void HKE_password_entered(ZQ_Root *sender);
  virtual void HKE_password_status_changed(ZQ_Root *field);
  virtual void HKE_toggle_show_password(ZQ_Root *sender);
  virtual void HKE_show_support_mail(ZQ_Root *sender);
  virtual void HKE_open_web_login(ZQ_Root *sender);
  // The second button of a login alert ("Email Support") opens the
  // support mail page.
  virtual void HKE_login_alert_answered(uint32_t answer);

  // ---- Welcome and Update tabs, connection test ----
  // The welcome page from the "help" folder of the bundle "Quorvel_HKE".
  virtual void HKE_fill_welcome_tab();
  // Starts the update poller (a user action asked for it) and builds the
  // release-notes page from what it holds.
  virtual void HKE_fill_update_tab();
  // The release-notes page for the record (nil: not known yet). Notes the
  // server sent are written as text, never as markup.
  virtual void HKE_load_release_notes_page(ZQ_Root *release);
  virtual void HKE_test_connection(ZQ_Root *sender);

  // ---- Cloud-service check and host choice ----
  // The service check (timer action and direct call): takes the server
  // preferences (the facility's update poller, or the application's on a
  // server-side facility); with them the timer stops, without them the
  // state is 3 and, while the timer runs, the wait notice is up.
  virtual void HKE_check_cloud_service(ZQ_Root *ignored);
  // "Try Connect" (1) restarts the check on the next tick; other answers
  // leave it.
  virtual void HKE_connection_alert_answered(uint32_t answer);
  // The wait notice's "Cancel": the timer stops, the notice goes.
  virtual void HKE_connection_wait_cancelled(uint32_t answer);
  virtual void HKE_stop_service_check();
  virtual void HKE_select_host_name(ZQ_Root *sender);
  virtual void HKE_select_host_type(ZQ_Root *sender);
  virtual void HKE_show_cloud_documents(ZQ_Root *sender);
  // The connection label for the application's host type and address.
  virtual void HKE_update_connection_label();
  virtual void HKE_update_host_name_popup();
  // Selects the host type's item; when resolving and no type is chosen,
  // the host is resolved as IPv6, else IPv4.
  virtual void HKE_update_host_type_popup_resolving(uint8_t resolving);
  virtual void HKE_update_user_name_field();
  virtual void HKE_update_password_field();
  // Connection-kind items and host types.
  static uint32_t HKE_host_type_for_item(uint32_t item);
  static uint32_t HKE_item_for_host_type(uint32_t type);

  // ---- What the panel asks of the application (the edit object's) ----
  virtual uint32_t HKE_interface_theme();
  virtual void HKE_show_application_page(uint32_t page);
  virtual uint8_t HKE_application_test();
  virtual uint8_t HKE_is_server_side();
  virtual uint8_t HKE_is_logged_in();
  // The application locks upon logout (the edit object's login-required
  // flag).
  virtual uint8_t HKE_requires_login();
  // Logs in with the three texts; answers the login result code (0 logged
  // in).
  virtual uint32_t HKE_application_login_password_token(KOF_String *user, KOF_String *password, KOF_String *token);
  virtual void HKE_application_logout();
  virtual KOT_Account_Features *HKE_account_features();
  virtual void HKE_report_message_at(KOF_String *message, ZQ_Root *field);
  virtual uint32_t HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message, KOF_String *first,
                                                      KOF_String *second);

  uint32_t get_HKE_login_state() { return HKE_login_state; }
  void set_HKE_login_state(uint32_t value) { HKE_login_state = value; }
  uint32_t get_HKE_user_name_kind() { return HKE_user_name_kind; }
  uint8_t get_HKE_two_factor_pending() { return HKE_two_factor_pending; }
  KOF_String *get_HKE_login_information() { return login_information; }
  KOF_String *get_HKE_last_alert_title() { return last_alert_title; }
  KOF_String *get_HKE_last_alert_message() { return last_alert_message; }
  KOF_String *get_HKE_last_report() { return last_report; }
  KOF_String *get_HKE_welcome_page() { return welcome_page; }
  KOF_String *get_HKE_release_notes_page() { return release_notes_page; }
  KOF_String *get_HKE_test_information() { return test_information; }
  KOF_String *get_HKE_welcome_information() { return welcome_information; }
  KOF_String *get_HKE_login_tab_title() { return login_tab_title; }
  uint8_t get_HKE_password_shown() { return password_shown; }
  void set_HKE_login_button(ZQ_Root *value) { login_button = value; }
  void set_HKE_does_show_password_button(ZQ_Root *value) { does_show_password_button = value; }
  void set_HKE_welcome_webview(ZQ_Root *value) { welcome_webview = value; }
  void set_HKE_release_notes_webview(ZQ_Root *value) { release_notes_webview = value; }
  void set_HKE_test_button(ZQ_Root *value) { test_button = value; }
  void set_HKE_login_host_name_pub(ZQ_Root *value) { login_host_name_pub = value; }
  void set_HKE_login_host_ip_type_pub(ZQ_Root *value) { login_host_ip_type_pub = value; }
  uint32_t get_HKE_user_name_status() { return HKE_user_name_status; }
  uint32_t get_HKE_welcome_theme() { return HKE_welcome_theme; }
  uint32_t get_HKE_release_notes_theme() { return HKE_release_notes_theme; }
  ZQ_Root *get_HKE_release_information() { return HKE_release_information; }
  KOT_Timer_Source *get_HKE_service_check_timer() { return HKE_service_check_timer; }
  KOF_String *get_HKE_service_wait_alert() { return HKE_service_wait_alert; }
  void set_HKE_user_name_text_field(ZQ_Root *value) { user_name_text_field = value; }
  void set_HKE_user_password_text_field(ZQ_Root *value) { user_password_text_field = value; }
  void set_HKE_security_token_text_field(ZQ_Root *value) { security_token_text_field = value; }
  void set_HKE_does_remember_login_button(ZQ_Root *value) { does_remember_login_button = value; }
  ZQ_Root *get_HKE_application_edit_object() { return HKE_application_edit_object; }
  void set_HKE_application_edit_object(ZQ_Root *value) { HKE_application_edit_object = value; }

 protected:
  ~HKE_Application_Start_Editor() override;
};

// The user defaults of a remembered login.
constexpr const char *HKE_REMEMBER_LOGIN_KEY = "does_remember_login";
constexpr const char *HKE_LOGIN_USER_NAME_KEY = "login_user_name";
constexpr const char *HKE_LOGIN_PASSWORD_KEY = "login_user_password";

extern "C" void HKE_application_start_editor_class_setup(int32_t mode);
