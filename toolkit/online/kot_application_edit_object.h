// The application's own edit object: the preferences of one user facility
// (recent documents maximum, interface theme, number selector type), the
// account login settings and state, the shared formatters of the
// inspectors, the application console's messages and the welcome-version
// marker. A local facility keeps the settings in the user defaults, a
// remote one in the user's account; the archive holds seven of them.
//
// The page-view server's subclass overrides the server hooks
// (KOT_set_server_enabled:, KOT_apply_log_level, KOT_apply_server_state,
// KOT_apply_server_settings); the older names of those hooks are aliases
// sendable by name (toolkit/selectors.list).
//
// A remembered password is never kept in the user defaults: it goes to the
// user's secret store (KOT_Secret_Store), and an old "login_user_password"
// value is moved there and erased.
#pragma once

#include "foundation/core/zq_version.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/online/kot_server_transfer.h"

class KOF_String_List;
class KOF_Widestring;
class KOT_Server_Preferences;

// Pages the inspector shows for the object.
enum KOT_Application_Page : uint32_t {
  KOT_APPLICATION_PAGE_DEFAULT = 0,
  KOT_APPLICATION_PAGE_PREFERENCES = 1,
  KOT_APPLICATION_PAGE_CONSOLE = 4,
  KOT_APPLICATION_PAGE_LOGIN = 21,
  KOT_APPLICATION_PAGE_WELCOME = 24,
  KOT_APPLICATION_PAGE_BY_LOGIN_STATE = 1001,
};

// Connection types of the account server that a login may use.
enum KOT_Login_Host_Type : uint32_t {
  KOT_LOGIN_HOST_DEFAULT = 0,
  KOT_LOGIN_HOST_IPV4 = 1,
  KOT_LOGIN_HOST_IPV6 = 2,
  KOT_LOGIN_HOST_HTTP = 4,
  KOT_LOGIN_HOST_HTTPS = 5,
};

// The welcome window's version of this build.
constexpr const char *KOT_WELCOME_VERSION = ZQ_VERSION_TEXT;

class KOT_Application_Edit_Object : public KOT_Login_State {
  ZQ_DECLARE_CLASS(KOT_Application_Edit_Object)

  uint8_t is_inspectable = 1;
  uint32_t editor_variant = 0;
  uint32_t recent_documents_maximum = 20;
  uint32_t interface_theme_type = 2;
  uint8_t does_remember_login = 0;
  ZQ_Root *attached_editor = nullptr;  // not owned
  uint32_t editor_mode = 0;
  uint32_t inspector_page = KOT_APPLICATION_PAGE_BY_LOGIN_STATE;
  uint32_t login_host_type = 0;
  uint32_t number_selector_type = 1;
  ZQ_Root *text_formatter = nullptr;               // owned
  ZQ_Root *number_formatter = nullptr;             // owned
  ZQ_Root *number_formatter_kind_9 = nullptr;      // owned
  ZQ_Root *integer_formatter = nullptr;            // owned
  ZQ_Root *number_formatter_kind_8 = nullptr;      // owned
  ZQ_Root *date_formatter = nullptr;               // owned
  ZQ_Root *number_formatter_kind_10 = nullptr;     // owned
  ZQ_Root *pair_formatter = nullptr;               // owned
  ZQ_Root *triple_formatter = nullptr;             // owned
  ZQ_Root *quadruple_formatter = nullptr;          // owned
  ZQ_Root *quadruple_formatter_kind_1 = nullptr;   // owned
  KOF_Widestring *last_message = nullptr;          // owned
  KOF_Widestring *message_log = nullptr;           // owned
  uint8_t is_logged_in = 0;
  // The application locks without a login (set on server-side
  // facilities): console and preferences wait for one.
  uint8_t requires_login = 0;
  KOF_String *login_user_name = nullptr;       // owned
  KOF_String *login_password = nullptr;        // owned
  KOF_String *login_code = nullptr;            // owned
  KOF_String *encoded_user_name = nullptr;     // owned
  KOF_String *encoded_password = nullptr;      // owned
  KOF_String *server_host_name = nullptr;      // owned
  KOF_String *server_address = nullptr;        // owned
  KOF_String *login_token = nullptr;           // owned
  KOF_String *custom_cloud_host_name = nullptr;  // owned
  KOF_String_List *cloud_host_names = nullptr;   // owned
  uint32_t cloud_host_name_index = 0;
  KOF_String *welcome_version = nullptr;  // owned
  uint32_t login_status = 0;
  uint32_t login_count = 0;
  ZQ_Root *account_context = nullptr;            // owned
  ZQ_Root *server_preferences_record = nullptr;  // owned
  ZQ_Root *account_features = nullptr;          // owned
  ZQ_Root *login_registration = nullptr;        // owned
  ZQ_Root *server_connection = nullptr;         // owned
  uint8_t stores_changes = 1;
  uint8_t welcome_checked = 0;
  uint8_t welcome_current = 0;
  KOF_Widestring *name = nullptr;  // owned
  ZQ_Root *color_state = nullptr;  // not owned
  // Set once the features or the registration were asked for in this
  // login, so that a server without them is asked once, not at every look.
  uint8_t features_requested = 0;
  uint8_t registration_requested = 0;

  // ---- Class operations ----
  static KOF_String *HK_help_page();
  static uint8_t KOT_is_preferences_page_of(ZQ_Root *object);
  static KOF_String_List *get_KOF_key_table();
  // The folder of "server.zqidefinition": "Quorvel/Server/Preferences" in
  // the library folder, made with its parents at the first need ("App
  // Edit: Error creating server directory: " once when it cannot be made).
  static KOF_String *KOT_server_preferences_folder();
  // Points the folder elsewhere and makes it (a report when it cannot be).
  static uint8_t KOT_prepare_server_preferences_folder(KOF_String *path);
  // The account server's built-in host name (a setting of the deployment).
  static KOF_String *KOT_builtin_cloud_host_name();
  static void KOT_set_builtin_cloud_host_name(KOF_String *host);

  // ---- Creation ----
  // The master is the application companion; its facility's kind decides
  // where the settings come from.
  KOT_Application_Edit_Object *KOT_init_with_master(ZQ_Root *master) override;
  ZQ_Root *get_KOT_user_facility();
  uint32_t KOT_facility_kind();

  // ---- Archive ----
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Apply and store ----
  virtual void KOT_apply_recent_documents_maximum();
  virtual void KOT_apply_interface_theme_type();
  // The application inspector's names of the two above.
  void KOT_store_recent_documents_maximum() { KOT_apply_recent_documents_maximum(); }
  void KOT_store_interface_theme() { KOT_apply_interface_theme_type(); }
  virtual void KOT_select_cloud_host(uint32_t index);
  virtual void KOT_store_login_host_type();
  // The account panels' names of the two above.
  void KOT_select_host_index(uint32_t index) { KOT_select_cloud_host(index); }
  void KOT_store_host_type() { KOT_store_login_host_type(); }
  virtual void KOT_store_custom_cloud_host_name();
  virtual void KOT_store_remembered_login();
  virtual void KOT_store_welcome_version();
  virtual uint8_t KOT_is_welcome_version_current();
  virtual void KOT_reset_inspector_page();

  // ---- Server hooks (the page-view server's subclass answers them) ----
  virtual void KOT_set_server_enabled(uint32_t type) { (void)type; }
  virtual void KOT_apply_log_level() {}
  virtual void KOT_apply_server_state() {}
  virtual void KOT_apply_server_settings() {}
  // The server panel's names of the log-level and settings hooks.
  void KOT_apply_report_type() { KOT_apply_log_level(); }
  void KOT_apply_request_flags() { KOT_apply_server_settings(); }
  // The recent-documents maximum and the theme, applied without storing.
  virtual void KOT_apply_display_preferences();
  virtual void KOT_apply_server_preferences();
  // Display, then server preferences.
  virtual void KOT_apply_application_preferences();
  virtual void KOT_apply_all_preferences();
  // The server preferences record as "server.zqidefinition" (YES when
  // written) and read back from it (every switch off without the file).
  virtual uint8_t KOT_write_server_preferences_file();
  virtual KOT_Server_Preferences *KOT_load_server_preferences();
  // The preferences written to the user's account (remote facilities).
  virtual uint8_t KOT_write_application_preferences();

  // ---- Account login and server requests ----
  // The account server for the host type (1 IPv4, 2 IPv6 by looking the
  // host name up; 4 HTTP, 5 HTTPS by testing it); YES when a test passed.
  virtual uint8_t KOT_resolve_server_host(uint32_t host_type);
  // YES when the server answers the test with "Pass".
  virtual uint8_t KOT_test_server();
  virtual uint8_t KOT_validate_login();
  // Logs in with the typed user name, password and login code; the reply
  // is the session token or a reply word (its login status).
  virtual void KOT_login();
  virtual void KOT_logout();
  // A server-side session's own account: the server that serves the
  // session logged the user in already, so the account is reached in
  // process with the session's token (no password is kept). Nothing
  // changes when the object is logged in with that token already.
  virtual void KOT_take_session_login_token(KOF_String *user_name, KOF_String *token);
  // The account's context record (cached; nil when logged out).
  virtual ZQ_Root *KOT_request_context();
  // The account features ("features") and the account holder ("object",
  // "register"), each asked for once per login and kept until the next
  // login or logout; nil when logged out or when the server sent none.
  virtual ZQ_Root *get_KOT_account_features();
  virtual ZQ_Root *get_KOT_registration();
  // The server preferences record (cached).
  virtual ZQ_Root *KOT_request_server_preferences();
  // The mail result code of the reply (1 without a login).
  virtual uint32_t KOT_send_account_mail(ZQ_Root *mail);
  // The result code of a mail reply and the login status of a login reply
  // (0 for a session token).
  static uint32_t KOT_mail_result_of_reply(KOF_String *reply);
  static uint32_t KOT_login_status_of_reply(KOF_String *reply);

  // ---- Console ----
  virtual void KOT_append_console_text_length(const char *characters, uint32_t length);
  void KOT_append_console_message_length(const char *characters, uint32_t length) {
    KOT_append_console_text_length(characters, length);
  }
  void KOT_append_console_text(KOF_C_String text) { KOT_append_console_text_length(text.char_c_array, text.length); }
  virtual void KOT_append_console_string(KOF_Widestring *text);

  // ---- Edit-object protocol ----
  virtual uint8_t KOT_show_in_inspector(ZQ_Root *inspector);
  virtual ZQ_Root *KOT_editor_for_inspector(ZQ_Root *inspector);
  virtual void KOT_update_editor();
  virtual void KOT_copy_name_into(KOF_Widestring *text);
  virtual uint8_t KOT_window_perform_key_equivalent_using_record(ZQ_Root *record);
  // "Logout" of a browser user: a server-side facility whose user is
  // logged in asks its front end to end the session (which shows its login
  // page); YES when asked. Command-L and the shortcuts menu's item do this.
  virtual uint8_t KOT_request_front_end_logout();

  // ---- What a server transfer reads ----
  uint32_t get_KOT_login_count() override { return login_count; }
  uint8_t get_KOT_is_logged_in() override { return is_logged_in; }
  KOF_String *get_KOT_login_user_name() override { return login_user_name; }
  KOF_String *get_KOT_login_password() override { return login_password; }
  KOF_String *get_KOT_request_user_name() override { return encoded_user_name; }
  KOF_String *get_KOT_request_password() override { return encoded_password; }
  KOF_String *get_KOT_request_token() override { return login_token; }
  KOF_String *get_KOT_host() override { return server_host_name; }
  KOF_String *get_KOT_socket_address() override { return server_address; }
  uint32_t get_KOT_connection_type() override { return login_host_type; }

  // ---- Accessors ----
  uint8_t get_KOT_is_inspectable() { return is_inspectable; }
  void set_KOT_is_inspectable(uint8_t value) { is_inspectable = value; }
  uint32_t get_KOT_editor_variant() { return editor_variant; }
  void set_KOT_editor_variant(uint32_t value) { editor_variant = value; }
  uint32_t get_KOT_recent_documents_maximum() { return recent_documents_maximum; }
  void set_KOT_recent_documents_maximum(uint32_t value) { recent_documents_maximum = value; }
  uint32_t get_KOT_interface_theme_type() { return interface_theme_type; }
  void set_KOT_interface_theme_type(uint32_t value) { interface_theme_type = value; }
  uint8_t get_KOT_does_remember_login() { return does_remember_login; }
  void set_KOT_does_remember_login(uint8_t value) { does_remember_login = value; }
  ZQ_Root *get_KOT_attached_editor() { return attached_editor; }
  void set_KOT_attached_editor(ZQ_Root *value) { attached_editor = value; }
  uint32_t get_KOT_editor_mode() { return editor_mode; }
  void set_KOT_editor_mode(uint32_t value) { editor_mode = value; }
  uint8_t get_KOT_requires_login() { return requires_login; }
  void set_KOT_requires_login(uint8_t value) { requires_login = value ? 1 : 0; }
  uint32_t get_KOT_inspector_page() { return inspector_page; }
  void set_KOT_inspector_page(uint32_t value) { inspector_page = value; }
  uint32_t get_KOT_login_host_type() { return login_host_type; }
  // The account panels' names of the login host, its address, the host
  // list and its index, the login result and the login requirement.
  uint32_t get_KOT_host_type() { return get_KOT_login_host_type(); }
  KOF_String *get_KOT_host_ip_address() { return get_KOT_server_address(); }
  KOF_String *get_KOT_host_name() { return get_KOT_server_host_name(); }
  KOF_String_List *get_KOT_host_names() { return get_KOT_cloud_host_names(); }
  uint32_t get_KOT_host_index() { return get_KOT_cloud_host_name_index(); }
  uint32_t get_KOT_login_result() { return get_KOT_login_status(); }
  uint8_t get_KOT_is_login_required() { return get_KOT_requires_login(); }
  uint32_t get_KOT_number_selector_type() { return number_selector_type; }
  void set_KOT_number_selector_type(uint32_t value) { number_selector_type = value; }
  // The number selector type under the names value controls ask by: how a
  // control takes typed numbers (1 the stepper, with the calculator when
  // Option is held; 2 the basic, 3 the scientific calculator).
  uint32_t get_KOT_number_entry_kind() { return number_selector_type; }
  void set_KOT_number_entry_kind(uint32_t value) { number_selector_type = value; }
  uint32_t get_KOT_calculator_preference() { return number_selector_type; }
  ZQ_Root *get_KOT_text_formatter() { return text_formatter; }
  ZQ_Root *get_KOT_number_formatter() { return number_formatter; }
  ZQ_Root *get_KOT_number_formatter_kind_9() { return number_formatter_kind_9; }
  ZQ_Root *get_KOT_integer_formatter() { return integer_formatter; }
  ZQ_Root *get_KOT_number_formatter_kind_8() { return number_formatter_kind_8; }
  ZQ_Root *get_KOT_date_formatter() { return date_formatter; }
  ZQ_Root *get_KOT_number_formatter_kind_10() { return number_formatter_kind_10; }
  ZQ_Root *get_KOT_pair_formatter() { return pair_formatter; }
  ZQ_Root *get_KOT_triple_formatter() { return triple_formatter; }
  ZQ_Root *get_KOT_quadruple_formatter() { return quadruple_formatter; }
  // The cell edit panels' names of the pair, triple and quadruple
  // formatters.
  ZQ_Root *get_KOT_two_number_formatter() { return get_KOT_pair_formatter(); }
  ZQ_Root *get_KOT_three_number_formatter() { return get_KOT_triple_formatter(); }
  ZQ_Root *get_KOT_four_number_formatter() { return get_KOT_quadruple_formatter(); }
  ZQ_Root *get_KOT_quadruple_formatter_kind_1() { return quadruple_formatter_kind_1; }
  KOF_Widestring *get_KOT_last_message() { return last_message; }
  KOF_Widestring *get_KOT_message_log() { return message_log; }
  KOF_Widestring *get_KOT_console_log() { return message_log; }
  KOF_Widestring *get_KOT_latest_console_message() { return last_message; }
  KOF_String *get_KOT_login_code() { return login_code; }
  KOF_String *get_KOT_encoded_user_name() { return encoded_user_name; }
  KOF_String *get_KOT_encoded_password() { return encoded_password; }
  KOF_String *get_KOT_server_host_name() { return server_host_name; }
  KOF_String *get_KOT_server_address() { return server_address; }
  KOF_String *get_KOT_login_token() { return login_token; }
  KOF_String *get_KOT_custom_cloud_host_name() { return custom_cloud_host_name; }
  KOF_String_List *get_KOT_cloud_host_names() { return cloud_host_names; }
  uint32_t get_KOT_cloud_host_name_index() { return cloud_host_name_index; }
  KOF_String *get_KOT_welcome_version() { return welcome_version; }
  uint32_t get_KOT_login_status() { return login_status; }
  ZQ_Root *get_KOT_account_context() { return account_context; }
  ZQ_Root *get_KOT_server_preferences_record() { return server_preferences_record; }
  ZQ_Root *get_KOT_server_connection() { return server_connection; }
  uint8_t get_KOT_stores_changes() { return stores_changes; }
  KOF_Widestring *get_KOT_name() { return name; }
  ZQ_Root *get_KOT_color_state() { return color_state; }
  void set_KOT_color_state(ZQ_Root *value) { color_state = value; }

 protected:
  ~KOT_Application_Edit_Object() override;

 private:
  void read_user_defaults();
  ZQ_Root *prepare_connection();
  // One request over the connection with the operation's fields; the
  // reply (empty on a failed transmission) into `reply`.
  bool exchange(ZQ_Root *connection, const char *const *fields, unsigned field_count, KOF_String *file_part,
                KOF_String *reply, bool ends_session);
  void drop_account_records(bool also_server_preferences);
  KOF_String *encode_object(ZQ_Root *object);
  // One account record asked for over the login's connection and decoded
  // into `fresh` (whose reference this takes); nil when none came.
  ZQ_Root *request_account_record(const char *const *fields, unsigned field_count, ZQ_Root *fresh);
  void rebuild_cloud_host_names();
  void store_integer(const char *key, int32_t value);
};

extern "C" void KOT_init_application_edit_object(int32_t mode);
