#include "editors/online/hke_application_start_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/files/zqp_secret_store.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_credentials_validator.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_update_request.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/coding/kot_copy_service.h"
#include "foundation/files/kof_file.h"

#include <string>

namespace {

std::string start_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// The front end's next action: a browser user logged in.
constexpr uint32_t HKE_FRONT_END_LOGGED_IN = 6;

// Asks the page-view front end of a server-side facility for the action.
void start_set_front_end_action(ZQ_Root *facility, uint32_t action) {
  const ZQ_Selector set_action = ZQ_SEL("set_KOT_pending_front_end_action:");
  void *arguments[] = {&action};
  if (facility && facility->KOF_responds_to_selector(set_action))
    facility->KOF_perform_selector_with_arguments(set_action, "vI", arguments, nullptr);
}

// What a login or a logout that took effect shows: the remembered login
// stored, the fields, pop-ups, documents button and tab title refreshed,
// and a browser user's front end told.
void start_show_login_change(HKE_Application_Start_Editor *editor) {
  // A desktop user who asked for it finds the login filled in next time.
  if (auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(editor->HKE_application_edit_object))
    edit->KOT_store_remembered_login();
  editor->HKE_two_factor_pending = 0;
  editor->HKE_update_user_name_field();
  editor->HKE_update_password_field();
  editor->HKE_update_security_token_field();
  editor->HKE_update_host_name_popup();
  editor->HKE_update_host_type_popup_resolving(1);
  if (auto *documents = dynamic_cast<KOI_Control *>(editor->show_cloud_documents_button))
    documents->set_KOI_is_enabled(1);
  editor->HKE_update_login_tab_title();
  // The page-view front end acts on a browser user's login.
  if (editor->HKE_is_server_side())
    start_set_front_end_action(editor->get_KOT_user_facility(), HKE_FRONT_END_LOGGED_IN);
}

void start_set(KOF_String *target, const std::string &text) {
  if (!target) return;
  target->set_KOF_length(0);
  target->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

std::string start_field_text(ZQ_Root *field) {
  auto *c = dynamic_cast<KOI_Control *>(field);
  return c ? start_text(c->KOI_utf8_string_value()) : std::string();
}

std::string start_support() {
  ZQ_Ref<KOF_String> address(KOT_new_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  return start_text(address.get());
}

std::string start_escaped(const std::string &text) {
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  KOT_append_html_escaped(out.get(), text.data(), uint32_t(text.size()));
  return start_text(out.get());
}

constexpr const char *k_start_sign_up =
    "Please enter the user name and password that was given to you when you signed up for ZQI Cloud service. If you "
    "forgot that information or would like to know more then please email ";

void start_remove_default(const char *key) {
  if (KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults()) {
    ZQ_Ref<KOF_String> k(KOF_new_string(key));
    defaults->KOF_remove_object_for_key(k.get());
  }
}

// The head of the welcome and release-notes pages (theme 4: light text on
// black).
std::string start_page_head(const char *title, uint32_t theme) {
  std::string head = std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>") + title +
                     "</title>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\"; content=\"width=device-width, "
                     "initial-scale=1.0\">\n<style>\n";
  if (theme == 4) {
    head += ".bodynormal {font-family:Verdana, Arial, Helvetica; font-size: 9pt; color: white; text-decoration: none; "
            "background-color:black;}\na:link {color: white;}\na:visited {color: white;}\na:hover {color: white;}\n"
            "a:active {color: white;}\n";
  } else {
    head += ".bodynormal {font-family:Verdana, Arial, Helvetica; font-size: 9pt; color: black; text-decoration: none; "
            "background-color:white;}\n";
  }
  return head + "</style>\n</head>\n<body class=\"bodynormal\">\n\n";
}

std::string start_support_link() {
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  KOT_append_support_link(out.get());
  return start_text(out.get());
}

std::string start_download_link() {
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  KOT_append_download_link(out.get());
  return start_text(out.get());
}

void start_show_page(ZQ_Root *web_view, KOF_String *page) {
  if (auto *view = dynamic_cast<KOI_Web_View *>(web_view)) view->KOI_update_to_string(page);
}

}  // namespace

ZQ_DEFINE_CLASS(HKE_Application_Start_Editor, HKE_Editor, {}, {})

HKE_Application_Start_Editor *HKE_Application_Start_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                           uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  HKE_login_state = HKE_LOGIN_UNINITIALISED;
  HKE_user_name_kind = HKE_USER_NAME_EMPTY;
  HKE_service_state = 2;
  HKE_two_factor_pending = 0;
  if (!HKE_email_validator)
    HKE_email_validator = static_cast<KOT_Email_Address_Validator *>((new KOT_Email_Address_Validator)->KOF_init());
  for (auto [validator, kind] : {std::pair{&HKE_user_name_validator, 1u}, std::pair{&HKE_password_validator, 2u}})
    if (!*validator) {
      *validator = static_cast<KOT_Credentials_Validator *>((new KOT_Credentials_Validator)->KOF_init());
      (*validator)->set_KOT_kind(kind);
    }
  HKE_user_name_status = 0;
  HKE_welcome_theme = 0;
  HKE_release_notes_theme = 0;
  for (KOF_String **s : {&login_information, &last_alert_title, &last_alert_message, &last_report, &welcome_page,
                         &release_notes_page, &test_information, &welcome_information, &login_tab_title, &connection_label, &token_placeholder})
    if (!*s) *s = (new KOF_String)->KOF_init();
  return this;
}

KOF_String *HKE_Application_Start_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Application_Start_Overview");
  return name;
}

void HKE_Application_Start_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  struct Tab {
    const char *layout;
    uint32_t group;
    const char *title;
    const char *fill;
  };
  const Tab tabs[] = {
      {HKE_is_server_side() ? "HKFE_Application_Start_Editor_Login_web" : "HKFE_Application_Start_Editor_Login", 0,
       "Uninitialized", "HKE_fill_login_tab"},
      {"HKFE_Application_Start_Editor_Welcome", 1, "Welcome", "HKE_fill_welcome_tab"},
      {"HKFE_Application_Start_Editor_Update", 1, "Update", "HKE_fill_update_tab"},
  };
  for (const Tab &tab : tabs) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(tab.layout));
    ZQ_Ref<KOF_Widestring> title(tab.title ? (new KOF_Widestring)->KOF_init_from_utf8(tab.title) : nullptr);
    host->HKE_add_tab_template_group_title_selector(layout.get(), tab.group, title.get(),
                                                    KOF_selector_from_name(tab.fill));
  }
  host->HKE_install_tabs();
}

void HKE_Application_Start_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = control_registry;
  if (!registry) return;
  struct Binding {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } const bindings[] = {
      {"user_name_text_field", &user_name_text_field, "HKE_user_name_entered:"},
      {"user_password_text_field", &user_password_text_field, "HKE_password_entered:"},
      {"security_token_text_field", &security_token_text_field, nullptr},
      {"does_remember_login_button", &does_remember_login_button, "HKE_toggle_remember_login:"},
      {"does_show_password_button", &does_show_password_button, "HKE_toggle_show_password:"},
      {"login_button", &login_button, "HKE_toggle_login:"},
      {"test_button", &test_button, "HKE_test_connection:"},
      {"show_cloud_documents_button", &show_cloud_documents_button, "HKE_show_cloud_documents:"},
      {"login_host_ip_label", &login_host_ip_label, nullptr},
      {"login_host_name_pub", &login_host_name_pub, "HKE_select_host_name:"},
      {"login_host_ip_type_pub", &login_host_ip_type_pub, "HKE_select_host_type:"},
      {"welcome_webview", &welcome_webview, nullptr},
      {"release_notes_webview", &release_notes_webview, nullptr},
  };
  for (const Binding &b : bindings)
    registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::char_traits<char>::length(b.name)),
                                                          b.outlet, b.action ? KOF_selector_from_name(b.action) : nullptr);
}

// ---------------------------------------------------------------------------
// The application's side

uint8_t HKE_Application_Start_Editor::HKE_is_server_side() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  return facility && facility->kind == KOT_FACILITY_REMOTE ? 1 : 0;
}

uint8_t HKE_Application_Start_Editor::HKE_is_logged_in() {
  auto *login = dynamic_cast<KOT_Login_State *>(HKE_application_edit_object);
  return login && login->get_KOT_is_logged_in() ? 1 : 0;
}

uint8_t HKE_Application_Start_Editor::HKE_requires_login() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  return edit && edit->get_KOT_requires_login() ? 1 : 0;
}

uint32_t HKE_Application_Start_Editor::HKE_application_login_password_token(KOF_String *user, KOF_String *password,
                                                                           KOF_String *token) {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (!edit) return 1;
  for (auto [field, value] : {std::pair{edit->login_user_name, user}, std::pair{edit->login_password, password},
                              std::pair{edit->login_code, token}})
    if (field && value) field->KOF_string_copy_from(value);
  edit->KOT_login();
  return edit->get_KOT_is_logged_in() ? 0 : (edit->get_KOT_login_status() ? edit->get_KOT_login_status() : 1);
}

void HKE_Application_Start_Editor::HKE_application_logout() {
  if (auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object)) edit->KOT_logout();
}

KOT_Account_Features *HKE_Application_Start_Editor::HKE_account_features() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  return edit ? dynamic_cast<KOT_Account_Features *>(edit->get_KOT_account_features()) : nullptr;
}

void HKE_Application_Start_Editor::HKE_report_message_at(KOF_String *message, ZQ_Root *) {
  last_report->KOF_string_copy_from(message);
}

uint32_t HKE_Application_Start_Editor::HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message,
                                                                          KOF_String *first, KOF_String *second) {
  last_alert_title->KOF_string_copy_from(title);
  last_alert_message->KOF_string_copy_from(message);
  return KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      title, message, first, second, nullptr);
}

// ---------------------------------------------------------------------------
// Login and logout

void HKE_Application_Start_Editor::HKE_user_name_status_changed(ZQ_Root *field) {
  ZQ_Root *name_field = field ? field : user_name_text_field;
  const std::string name = start_field_text(name_field);
  uint32_t status = HKE_user_name_status;
  uint32_t kind = HKE_user_name_kind;
  if (HKE_user_name_validator) {
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(name.c_str()));
    status = HKE_user_name_validator->KOT_validate_text_value_context(wide.get(), nullptr);
    kind = HKE_user_name_validator->get_KOT_email_status();
  }
  if (status == HKE_user_name_status && kind == HKE_user_name_kind) return;
  const bool email = status == 2 || status == 3;
  // A new account is made from an e-mail address alone, so its password may stay empty.
  if (HKE_password_validator) HKE_password_validator->set_KOT_empty_allowed(email ? 1 : 0);
  HKE_user_name_status = status;
  HKE_user_name_kind = kind;
  const char *text = nullptr;
  switch (status) {
    case 201: text = "There is an error in the user name."; break;
    case 204: text = "The user name contains an invalid character."; break;
    case 205: text = "The user name is too short."; break;
    case 206: text = "The user name is too long."; break;
    case 0:
    case 1:
    case 203: text = "Enter Username and Password and then Login."; break;
    case 2:
    case 3:
      text = kind == HKE_USER_NAME_EMPTY || kind == HKE_USER_NAME_PLAIN ? "Enter Username and Password and then Login."
                                                                          : "Detected an email address.";
      break;
    default: break;
  }
  if (text) start_set(login_information, text);
  HKE_update_login_button(name_field);
}

void HKE_Application_Start_Editor::HKE_toggle_login(ZQ_Root *sender) {
  if (HKE_login_state == HKE_LOGIN_LOGGED_IN) {
    HKE_request_logout(sender);
  } else if (HKE_login_state == HKE_LOGIN_LOGGED_OUT) {
    HKE_request_login(sender);
  } else {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HKE_toggle_login:"), this, KOF_note("Login can not be toggled when the state is uninitialized.\n"));
  }
}

void HKE_Application_Start_Editor::HKE_request_login(ZQ_Root *) {
  HKE_user_name_status_changed(user_name_text_field);
  const std::string name = start_field_text(user_name_text_field);
  const std::string password = start_field_text(user_password_text_field);
  ZQ_Ref<KOF_String> message((new KOF_String)->KOF_init());
  ZQ_Root *at = user_name_text_field;
  if (HKE_user_name_kind == HKE_USER_NAME_EMPTY) {
    start_set(message.get(), k_start_sign_up + start_support() + ".");
  } else if (HKE_user_name_kind == HKE_USER_NAME_PLAIN) {
    ZQ_Ref<KOF_String> n(KOF_new_string(name)), p(KOF_new_string(password));
    if (KOT_check_user_name(n.get(), message.get(), nullptr) == 0) {
      const uint32_t status = KOT_check_password(p.get(), message.get());
      if (status == 0) {
        message->set_KOF_length(0);
      } else {
        at = user_password_text_field;
        if (status == 203) {
          const std::string more = std::string(" ") + k_start_sign_up + start_support() + ".";
          message->KOF_append_characters_length(more.data(), uint32_t(more.size()));
        }
      }
    }
  }
  if (message->length) {
    message->KOF_append_characters_length("\n", 1);
    HKE_report_message_at(message.get(), at);
    return;
  }
  if (HKE_user_name_kind == HKE_USER_NAME_PLAIN || HKE_two_factor_pending) {
    HKE_login_answered(1);
    return;
  }
  ZQ_Ref<KOF_String> title(KOF_new_string("Authorize Email Address"));
  ZQ_Ref<KOF_String> text(KOF_new_string(
      "The login name is an email address. You certify that you are the current authorized user of that email "
      "address and that your use of this application is consistent with the End User License Agreement and ZQI "
      "Cloud Agreement."));
  ZQ_Ref<KOF_String> certify(KOF_new_string("Certify")), cancel(KOF_new_string("Cancel"));
  HKE_login_answered(HKE_run_alert_message_first_second(title.get(), text.get(), certify.get(), cancel.get()));
}

void HKE_Application_Start_Editor::HKE_login_answered(uint32_t answer) {
  if (answer != 1 || !HKE_perform_login()) return;
  HKE_login_state = HKE_LOGIN_LOGGED_IN;
  KOT_Account_Features *features = HKE_account_features();
  const uint32_t bit = HKE_is_server_side() ? HKE_CLIENT_WEB : HKE_CLIENT_DESKTOP;
  const bool allowed = features && (features->is_admin || (features->client_access & bit));
  if (!allowed) {
    HKE_application_logout();
    HKE_login_state = HKE_LOGIN_LOGGED_OUT;
    start_set(login_information, "Login is not available on this client.");
    ZQ_Ref<KOF_String> title(KOF_new_string("Not Authorized"));
    ZQ_Ref<KOF_String> text(KOF_new_string("This client is not authorized to login. Please email " + start_support() +
                                           " for additional information."));
    ZQ_Ref<KOF_String> ok(KOF_new_string("OK")), mail(KOF_new_string("Email Support"));
    HKE_login_alert_answered(HKE_run_alert_message_first_second(title.get(), text.get(), ok.get(), mail.get()));
    return;
  }
  start_show_login_change(this);
}

void HKE_Application_Start_Editor::HKE_login_result_title_message_information(uint32_t code, KOF_String *title,
                                                                              KOF_String *message,
                                                                              KOF_String *information) {
  const std::string support = start_support();
  const std::string name = start_field_text(user_name_text_field);
  // The name the user typed: plain on the desktop, an escaped mail link in
  // a server-side page.
  const std::string shown = HKE_is_server_side()
                                ? "<a href=\"mailto:" + start_escaped(name) + "\">" + start_escaped(name) + "</a>"
                                : "<" + name + ">";
  const char *t = "Account Verification", *i = "Login Error.";
  std::string m = "The user name and password is invalid. Please enter the user name and password that was given to "
                  "you when you signed up for ZQI Cloud service. If you forgot that information or would like to know "
                  "more then please email " + support + ".";
  switch (code) {
    case 1:
      t = "Connection Failed";
      m = "The connection to the ZQI Cloud service can not be established. Please make sure that you have access to "
          "the Internet.";
      i = "Connection Failed.";
      break;
    case 2:
      m = "The user name and password is invalid. Please enter the account user name and password that was given to "
          "you when you signed up for ZQI Cloud service. If you forgot that information or would like to know more "
          "then please email " + support + ".";
      i = "Account Does Not Exist.";
      break;
    case 3:
      t = "Login Verification";
      m = "The login did not validate. Please enter the account user name and password that was given to you when "
          "you signed up for ZQI Cloud service. If this persists then email " + support + ".";
      i = "Login Is Invalid.";
      break;
    case 4:
      t = "Too Many Login Attempts";
      m = "There were too many login attempts. This can happen if you login repeatedly in rapid fashion or someone "
          "else is attempting to login to your account. Wait a few minutes and attempt login again. If this continues "
          "then contact " + support + ".";
      i = "Too Many Login Attempts.";
      break;
    case 5:
      t = "Too Many Sessions";
      m = "There are too many logins to your account. Please logout of some of your sessions.";
      i = "Too Many Sessions.";
      break;
    case 6:
      t = "Expired";
      m = "This account has expired.";
      i = "Expired.";
      break;
    case 7:
      t = "Deactive";
      m = "This account is deactivated. To activate this account. If you purchased an account then email support "
          "with this condition.";
      i = "Deactive.";
      break;
    case HKE_LOGIN_CODE_TWO_FACTOR:
      t = "Two Factor";
      m = "Two Factor is enabled. After recieving the two factor security token via email then enter it and login "
          "again.";
      i = "Enter Two Factor Security Token Then Login.";
      break;
    case 100:
      t = "Sent Email";
      m = "An email has been sent to your address " + shown + " containing login information. Enter that "
          "information to login.";
      i = "Sent Login Information Email.";
      break;
    case 101:
      t = "Sent Email";
      m = "The account already exists. An email has been sent to the address " + shown + " containing login "
          "information. Enter that information to login.";
      i = "The account already exists.";
      break;
    case 102:
      t = "Invalid Email Address";
      m = "The email address " + shown + " is invalid. Enter a valid email address to receive login information.";
      i = "Invalid Email Address.";
      break;
    case 103:
      t = "Failed Email";
      m = "Sending email to your address " + shown + " has failed. Please contact " + support + " for help.";
      i = "Failed Email.";
      break;
    default:
      if (HKE_two_factor_pending) {
        m = "The two factor security token is invalid. Please login again and then enter the security token "
            "subsequently received by email.";
        i = "The security token is invalid.";
      }
  }
  start_set(title, t);
  start_set(message, m);
  start_set(information, i);
}

uint8_t HKE_Application_Start_Editor::HKE_perform_login() {
  ZQ_Ref<KOF_String> user(KOF_new_string(start_field_text(user_name_text_field)));
  ZQ_Ref<KOF_String> password(KOF_new_string(start_field_text(user_password_text_field)));
  ZQ_Ref<KOF_String> token(KOF_new_string(start_field_text(security_token_text_field)));
  const uint32_t code = HKE_application_login_password_token(user.get(), password.get(), token.get());
  if (code == HKE_LOGIN_CODE_OK) {
    start_set(login_information, "Currently Logged In.");
    return 1;
  }
  ZQ_Ref<KOF_String> title((new KOF_String)->KOF_init()), message((new KOF_String)->KOF_init());
  HKE_login_result_title_message_information(code, title.get(), message.get(), login_information);
  ZQ_Ref<KOF_String> ok(KOF_new_string("OK")), mail(KOF_new_string("Email Support"));
  HKE_login_alert_answered(HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), mail.get()));
  HKE_two_factor_pending = code == HKE_LOGIN_CODE_TWO_FACTOR ? 1 : 0;
  HKE_update_security_token_field();
  return 0;
}

void HKE_Application_Start_Editor::HKE_request_logout(ZQ_Root *) {
  const char *message =
      HKE_is_server_side()
          ? "When you logout then your session along with all your unsaved work will be discarded. "
            "Do you really want to logout?"
      : HKE_requires_login() ? "This application locks upon logout. Do you really want to logout?"
                             : "Cloud documents are not accessible until you login again. Do you really want to logout?";
  ZQ_Ref<KOF_String> title(KOF_new_string("Logout")), text(KOF_new_string(message));
  ZQ_Ref<KOF_String> logout(KOF_new_string("Logout")), cancel(KOF_new_string("Cancel"));
  HKE_logout_answered(HKE_run_alert_message_first_second(title.get(), text.get(), logout.get(), cancel.get()));
}

void HKE_Application_Start_Editor::HKE_logout_answered(uint32_t answer) {
  if (answer != 1) return;
  if (HKE_is_server_side()) {
    // The page-view front end acts on the pending logout.
    start_set_front_end_action(get_KOT_user_facility(), KOT_FRONT_END_LOGOUT);
    return;
  }
  HKE_application_logout();
  if (HKE_is_logged_in()) {
    start_set(login_information, "Logout Failed.");
    return;
  }
  start_set(login_information, "Enter Username and Password and then Login.");
  HKE_login_state = HKE_LOGIN_LOGGED_OUT;
  start_show_login_change(this);
}

void HKE_Application_Start_Editor::HKE_toggle_remember_login(ZQ_Root *sender) {
  if (HKE_is_server_side()) return;
  auto *button = dynamic_cast<KOI_Button *>(sender ? sender : does_remember_login_button);
  if (!button) return;
  const uint8_t on = button->get_KOI_state() ? 1 : 0;
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (edit) edit->set_KOT_does_remember_login(on);
  if (KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults()) {
    ZQ_Ref<KOF_String> key(KOF_new_string(HKE_REMEMBER_LOGIN_KEY));
    defaults->KOF_set_bool_for_key(on, key.get());
  }
  if (on) {
    if (edit && HKE_is_logged_in()) edit->KOT_store_remembered_login();
    return;
  }
  // Off: both remembered values go, wherever they are kept.
  start_remove_default(HKE_LOGIN_USER_NAME_KEY);
  start_remove_default(HKE_LOGIN_PASSWORD_KEY);
  ZQP_secret_store_remove(HKE_LOGIN_PASSWORD_KEY);
}

void HKE_Application_Start_Editor::HKE_fill_login_tab() {
  if (HKE_login_state == HKE_LOGIN_UNINITIALISED)
    HKE_login_state = HKE_is_logged_in() ? HKE_LOGIN_LOGGED_IN : HKE_LOGIN_LOGGED_OUT;
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  HKE_two_factor_pending = edit && edit->get_KOT_login_status() == HKE_LOGIN_CODE_TWO_FACTOR ? 1 : 0;
  HKE_update_user_name_field();
  HKE_update_password_field();
  HKE_update_host_name_popup();
  HKE_update_login_information();
  if (HKE_is_server_side()) {
    HKE_check_cloud_service(nullptr);
    return;
  }
  if (HKE_service_state == 2 || HKE_service_state == 3) {
    // Showing the login is the user's action that may reach the service:
    // the check runs now and each second until parameters arrive.
    HKE_service_state = 2;
    if (!HKE_service_check_timer) {
      auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
      auto *loop = facility ? dynamic_cast<KOT_Run_Loop_Driver *>(facility->get_KOT_event_loop()) : nullptr;
      if (loop)
        HKE_service_check_timer = loop->KOT_add_timer_interval_target_action_argument_repeats(
            KOF_Time_Value{1, 0}, this, ZQ_SEL("HKE_check_cloud_service:"), nullptr, 1);
      service_check_running = HKE_service_check_timer ? 1 : 0;
    }
    if (auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(login_host_ip_type_pub)) {
      pop_up->set_KOI_is_enabled(0);
      ZQ_Ref<KOF_Widestring> retrieving((new KOF_Widestring)->KOF_init_from_utf8("Retrieving..."));
      pop_up->KOI_update_to_title_widestring(retrieving.get());
    }
  }
  HKE_check_cloud_service(nullptr);
}

void HKE_Application_Start_Editor::HKE_stop_service_check() {
  if (HKE_service_check_timer) {
    HKE_service_check_timer->KOF_invalidate();
    HKE_service_check_timer->KOF_release();
    HKE_service_check_timer = nullptr;
  }
  service_check_running = 0;
}

void HKE_Application_Start_Editor::HKE_check_cloud_service(ZQ_Root *) {
  KOT_Server_Preferences *preferences = nullptr;
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (HKE_is_server_side()) {
    HKE_update_host_type_popup_resolving(1);
    preferences = edit ? dynamic_cast<KOT_Server_Preferences *>(edit->KOT_request_server_preferences()) : nullptr;
  } else if (KOT_Update_Request *poller =
                 KOT_Update_Request::KOT_update_request_for_facility_start(get_KOT_user_facility(), 1)) {
    preferences = poller->get_KOT_server_preferences();
  }
  if (preferences) {
    HKE_service_state = preferences->mail_requests ? 1 : 0;
    HKE_stop_service_check();
    ZQ_RELEASE(HKE_service_wait_alert);
  } else {
    HKE_service_state = 3;
    if (HKE_service_check_timer) {
      if (!HKE_service_wait_alert)
        HKE_service_wait_alert = KOF_new_string(
            "Attempting to connect to the selected cloud service, please wait. Login can not succeed and other "
            "settings may freeze until timeout if a valid connection is not established. Select the Cancel button "
            "to stop attempts.");
      HKE_update_connection_label();
      return;
    }
  }
  HKE_update_host_type_popup_resolving(1);
  HKE_update_security_token_field();
  HKE_update_login_button(nullptr);
  HKE_update_connection_label();
  // Only an account that can be made by mail asks for the address here;
  // a failed check shows in the connection label.
  const bool no_name = !edit || !edit->login_user_name || !edit->login_user_name->length;
  if (HKE_service_state == 1 && no_name && HKE_login_state == HKE_LOGIN_LOGGED_OUT) {
    ZQ_Ref<KOF_String> title(KOF_new_string("Account Creation"));
    ZQ_Ref<KOF_String> message(KOF_new_string(
        "Enter your email address and then select Create Account to receive immediate account information by "
        "email."));
    ZQ_Ref<KOF_String> ok(KOF_new_string("OK"));
    HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), nullptr);
  }
}

void HKE_Application_Start_Editor::HKE_connection_alert_answered(uint32_t answer) {
  if (answer != 1 || HKE_is_server_side()) return;
  // The next tick checks again (not at once: an unreachable service would
  // ask again before anyone could answer).
  HKE_service_state = 2;
  if (!HKE_service_check_timer) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    auto *loop = facility ? dynamic_cast<KOT_Run_Loop_Driver *>(facility->get_KOT_event_loop()) : nullptr;
    if (loop)
      HKE_service_check_timer = loop->KOT_add_timer_interval_target_action_argument_repeats(
          KOF_Time_Value{1, 0}, this, ZQ_SEL("HKE_check_cloud_service:"), nullptr, 1);
    service_check_running = HKE_service_check_timer ? 1 : 0;
  }
  HKE_update_connection_label();
}

void HKE_Application_Start_Editor::HKE_connection_wait_cancelled(uint32_t) {
  if (HKE_service_check_timer) {
    HKE_stop_service_check();
    HKE_update_host_type_popup_resolving(0);
    HKE_update_security_token_field();
    HKE_update_connection_label();
  }
  ZQ_RELEASE(HKE_service_wait_alert);
}

uint32_t HKE_Application_Start_Editor::HKE_host_type_for_item(uint32_t item) {
  switch (item) {
    case 1: return KOT_LOGIN_HOST_IPV6;
    case 2: return KOT_LOGIN_HOST_HTTP;
    case 3: return KOT_LOGIN_HOST_HTTPS;
    default: return KOT_LOGIN_HOST_IPV4;
  }
}

uint32_t HKE_Application_Start_Editor::HKE_item_for_host_type(uint32_t type) {
  switch (type) {
    case KOT_LOGIN_HOST_IPV6: return 1;
    case KOT_LOGIN_HOST_HTTP: return 2;
    case KOT_LOGIN_HOST_HTTPS: return 3;
    default: return 0;
  }
}

void HKE_Application_Start_Editor::HKE_update_host_type_popup_resolving(uint8_t resolving) {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  uint32_t type = edit ? edit->get_KOT_login_host_type() : 0;
  if (resolving && edit && type == 0) {
    if (edit->KOT_resolve_server_host(KOT_LOGIN_HOST_IPV6))
      type = KOT_LOGIN_HOST_IPV6;
    else if (edit->KOT_resolve_server_host(KOT_LOGIN_HOST_IPV4))
      type = KOT_LOGIN_HOST_IPV4;
  }
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(login_host_ip_type_pub);
  if (!pop_up) return;
  if (!pop_up->get_KOI_menu()) {
    ZQ_Ref<KOI_Menu> menu(static_cast<KOI_Menu *>((new KOI_Menu)->KOF_init()));
    pop_up->set_KOI_menu(menu.get());
  }
  if (pop_up->KOI_number_of_items() == 0)
    for (const char *title : {"Direct IPv4", "Direct IPv6", "Web", "Secure Web"}) {
      ZQ_Ref<KOF_String> item(KOF_new_string(title));
      pop_up->KOI_append_item_with_title_string(item.get());
    }
  pop_up->KOI_select_item_at_index(HKE_item_for_host_type(type));
  pop_up->set_KOI_is_enabled(!HKE_is_server_side() && HKE_login_state != HKE_LOGIN_LOGGED_IN);
}

void HKE_Application_Start_Editor::HKE_select_host_type(ZQ_Root *sender) {
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(sender ? sender : login_host_ip_type_pub);
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (!pop_up || !edit) return;
  const uint32_t type = HKE_host_type_for_item(pop_up->KOI_index_of_selected_item());
  if (!edit->KOT_resolve_server_host(type)) {
    // The type in force stays (and shows again).
    HKE_update_host_type_popup_resolving(1);
    return;
  }
  HKE_update_connection_label();
  edit->KOT_store_login_host_type();
}

void HKE_Application_Start_Editor::HKE_update_host_name_popup() {
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(login_host_name_pub);
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (!pop_up || !edit) return;
  ZQ_Ref<KOI_Menu> menu(static_cast<KOI_Menu *>((new KOI_Menu)->KOF_init()));
  pop_up->set_KOI_menu(menu.get());
  KOF_String_List *names = edit->get_KOT_cloud_host_names();
  const uint32_t count = names ? names->get_KOF_length() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (KOF_String *name = names->KOF_string_list_element_at_index(i)) pop_up->KOI_append_item_with_title_string(name);
  }
  uint32_t selected = 0;
  if (!HKE_is_server_side() && edit->get_KOT_cloud_host_name_index() < count) selected = edit->get_KOT_cloud_host_name_index();
  if (count) pop_up->KOI_select_item_at_index(selected);
  pop_up->set_KOI_is_enabled(!HKE_is_server_side() && HKE_login_state != HKE_LOGIN_LOGGED_IN);
}

void HKE_Application_Start_Editor::HKE_select_host_name(ZQ_Root *sender) {
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(sender ? sender : login_host_name_pub);
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (!pop_up || !edit) return;
  const uint32_t index = pop_up->KOI_index_of_selected_item();
  if (index >= pop_up->KOI_number_of_items()) return;
  edit->KOT_select_cloud_host(index);
  HKE_update_host_type_popup_resolving(1);
  HKE_update_connection_label();
}

void HKE_Application_Start_Editor::HKE_update_connection_label() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  const uint32_t type = edit ? edit->get_KOT_login_host_type() : 0;
  KOF_String *where = nullptr;
  if (edit) where = (type == KOT_LOGIN_HOST_IPV4 || type == KOT_LOGIN_HOST_IPV6 || type == 0)
                        ? edit->get_KOT_server_address()
                        : edit->get_KOT_server_host_name();
  HKE_connection_label_for_type_address(type, where);
  if (auto *label = dynamic_cast<KOI_Control *>(login_host_ip_label)) label->KOI_update_to_string_value(connection_label);
}

void HKE_Application_Start_Editor::HKE_update_user_name_field() {
  auto *field = dynamic_cast<KOI_Control *>(user_name_text_field);
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (!field) return;
  if (edit && edit->login_user_name) field->KOI_update_to_string_value(edit->login_user_name);
  field->set_KOI_is_enabled(HKE_login_state != HKE_LOGIN_LOGGED_IN);
  ZQ_Ref<KOF_String> text(KOF_new_string(start_field_text(field)));
  HKE_user_name_kind = HKE_email_validator->KOT_validate_email_address(text.get());
  HKE_user_name_status = HKE_user_name_kind == HKE_USER_NAME_EMPTY || HKE_user_name_kind == HKE_USER_NAME_PLAIN ? 0 : 3;
}

void HKE_Application_Start_Editor::HKE_update_password_field() {
  auto *field = dynamic_cast<KOI_Control *>(user_password_text_field);
  if (!field) return;
  // A logged-in session keeps its password out of the field.
  if (HKE_login_state == HKE_LOGIN_LOGGED_IN) {
    ZQ_Ref<KOF_String> empty((new KOF_String)->KOF_init());
    field->KOI_update_to_string_value(empty.get());
  }
  field->set_KOI_is_enabled(HKE_login_state != HKE_LOGIN_LOGGED_IN);
}

void HKE_Application_Start_Editor::HKE_show_cloud_documents(ZQ_Root *) {
  // The current document's cloud documents page (its account panel).
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Document_Manager_Interface *manager = facility ? facility->get_KOT_document_manager() : nullptr;
  auto *document = manager ? dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document()) : nullptr;
  KOT_Document_Edit_Object *edit = document ? document->get_KOT_edit_part() : nullptr;
  if (!edit) return;
  edit->set_KOT_inspector_page(3);
  edit->KOT_show_in_inspector(nullptr);
}

void HKE_Application_Start_Editor::HKE_update_login_tab_title() {
  start_set(login_tab_title, HKE_login_state == HKE_LOGIN_LOGGED_OUT
                                 ? "Login"
                                 : (HKE_login_state == HKE_LOGIN_LOGGED_IN ? "Logout" : "Unknown"));
}

void HKE_Application_Start_Editor::HKE_update_security_token_field() {
  const char *placeholder = "";
  uint8_t enabled = 0;
  if (HKE_login_state == HKE_LOGIN_LOGGED_IN) {
    KOT_Account_Features *features = HKE_account_features();
    switch (features ? features->login_security_type : 0) {
      case 2: placeholder = HKE_service_state == 1 ? "Two Factor Is Enabled" : "Two Factor Not Available"; break;
      case 1:
        placeholder = HKE_service_state == 1 ? "Notification On Login Is Enabled" : "Notification On Login Not Available";
        break;
      case 0: placeholder = "No Login Notification"; break;
      default: break;
    }
  } else if (HKE_two_factor_pending && HKE_service_state == 1) {
    placeholder = "Enter Two Factor Security Token";
    enabled = 1;
  } else if (!HKE_two_factor_pending && HKE_service_state == 1) {
    placeholder = "Login To Receive Authentication Token";
  } else {
    placeholder = "Two Factor Not Available";
  }
  start_set(token_placeholder, placeholder);
  auto *field = dynamic_cast<KOI_Control *>(security_token_text_field);
  if (!field) return;
  if (HKE_login_state != HKE_LOGIN_LOGGED_IN) {
    ZQ_Ref<KOF_String> empty((new KOF_String)->KOF_init());
    field->KOI_update_to_string_value(empty.get());
  }
  if (auto *text_field = dynamic_cast<KOI_Text_Field *>(field)) {
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(placeholder));
    text_field->KOI_update_to_placeholder_widestring(wide.get());
  }
  field->set_KOI_is_enabled(enabled);
}

void HKE_Application_Start_Editor::HKE_update_login_information() {
  start_set(login_information, HKE_login_state == HKE_LOGIN_LOGGED_IN ? "Currently Logged In."
                                                                      : "Enter Username and Password and then login.");
}

void HKE_Application_Start_Editor::HKE_connection_label_for_type_address(uint32_t host_type, KOF_String *address) {
  const std::string where = start_text(address);
  const bool failed = HKE_service_state == 3;
  std::string text;
  if (HKE_service_state == 2) {
    text = service_check_running ? "Retrieving Cloud Service Parameters..." : "Unable To Determine Cloud Service Parameters";
  } else if ((host_type == 1 || host_type == 2) && !where.empty()) {
    text = (failed ? "Connection Failed To " : "Direct Connection To ") + where;
  } else if (host_type <= 2) {
    text = "Host IP Address Can Not Be Determined.";
  } else if ((host_type == 4 || host_type == 5) && !where.empty()) {
    text = (failed ? "Connection Failed To " : (host_type == 4 ? "Non-Secure Connection To " : "Secure Connection To ")) +
           where;
  } else if (host_type == 4 || host_type == 5) {
    text = "Host Name Is Not Assigned.";
  } else {
    text = "Network Protocol Undetermined.";
  }
  start_set(connection_label, text);
}

void HKE_Application_Start_Editor::HKE_update_login_button(ZQ_Root *field) {
  auto *button = dynamic_cast<KOI_Button *>(login_button);
  const char *title = "Login";
  if (HKE_login_state == HKE_LOGIN_LOGGED_IN)
    title = "Logout";
  else if (HKE_user_name_status == 3 && HKE_service_state == 1 &&
           start_field_text(field == user_password_text_field ? field : user_password_text_field).empty())
    title = "Create Account";
  if (!button) return;
  // A name the rules refuse (a status above 3) cannot log in.
  button->set_KOI_is_enabled(HKE_login_state != HKE_LOGIN_LOGGED_OUT || HKE_user_name_status <= 3 ? 1 : 0);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
  button->KOI_update_to_title_widestring(text.get());
}

void HKE_Application_Start_Editor::HKE_user_name_entered(ZQ_Root *sender) {
  ZQ_Root *field = sender ? sender : user_name_text_field;
  HKE_user_name_status_changed(field);
  if (!HKE_user_name_validator) return;
  // Plain names, e-mail-style names and an empty field are taken as typed;
  // they reach the edit object only when Login is pressed.
  const uint32_t status = HKE_user_name_validator->get_KOF_result_status();
  if (status == 0 || status == 2 || status == 3 || status == 101) return;
  ZQ_Ref<KOF_String> message((new KOF_String)->KOF_init());
  message->KOF_string_copy_from(HKE_user_name_validator->get_KOT_message());
  message->KOF_append_characters_length("\n", 1);
  HKE_report_message_at(message.get(), field);
  HKE_update_user_name_field();
}

void HKE_Application_Start_Editor::HKE_password_entered(ZQ_Root *sender) {
  ZQ_Root *field = sender ? sender : user_password_text_field;
  if (!HKE_password_validator) return;
  // An empty password passes only where the validator allows it (an
  // e-mail name, which creates an account).
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(start_field_text(field).c_str()));
  const uint32_t status = HKE_password_validator->KOT_validate_text_value_context(wide.get(), nullptr);
  if (status == 0 || status == 101) return;
  ZQ_Ref<KOF_String> message((new KOF_String)->KOF_init());
  message->KOF_string_copy_from(HKE_password_validator->get_KOT_message());
  message->KOF_append_characters_length("\n", 1);
  HKE_report_message_at(message.get(), field);
  HKE_update_password_field();
}

void HKE_Application_Start_Editor::HKE_password_status_changed(ZQ_Root *field) { HKE_update_login_button(field); }

void HKE_Application_Start_Editor::HKE_toggle_show_password(ZQ_Root *sender) {
  auto *button = dynamic_cast<KOI_Button *>(sender ? sender : does_show_password_button);
  if (!button) return;
  if (!button->get_KOI_state()) {
    password_shown = 0;
    return;
  }
  ZQ_Ref<KOF_String> title(KOF_new_string("Show Password"));
  ZQ_Ref<KOF_String> message(KOF_new_string(
      HKE_is_server_side() && HKE_is_logged_in()
          ? "If you wish to see your current password while signed in then use the Registration Editor."
          : "You are about to show the password and that may be a security concern."));
  ZQ_Ref<KOF_String> cancel(KOF_new_string("Cancel")), show(KOF_new_string("Show"));
  if (HKE_run_alert_message_first_second(title.get(), message.get(), cancel.get(), show.get()) == 2) {
    password_shown = 1;
  } else {
    // "Cancel", or nobody answered: the password stays hidden.
    button->set_KOI_state(0);
    password_shown = 0;
  }
}

void HKE_Application_Start_Editor::HKE_show_support_mail(ZQ_Root *) { HKE_show_application_page(6); }

void HKE_Application_Start_Editor::HKE_open_web_login(ZQ_Root *) {
  ZQ_Ref<KOF_String> address(KOT_new_online_address(KOT_ADDRESS_WEB_LOGIN));
  KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(address.get());
}

void HKE_Application_Start_Editor::HKE_login_alert_answered(uint32_t answer) {
  if (answer == 2) HKE_show_application_page(6);
}

void HKE_Application_Start_Editor::HKE_show_application_page(uint32_t page) {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (!edit) return;
  edit->set_KOT_inspector_page(page);
  edit->KOT_show_in_inspector(nullptr);
}

uint32_t HKE_Application_Start_Editor::HKE_interface_theme() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  return edit ? edit->get_KOT_interface_theme_type() : 2;
}

uint8_t HKE_Application_Start_Editor::HKE_application_test() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  return edit ? edit->KOT_test_server() : 0;
}

void HKE_Application_Start_Editor::HKE_fill_welcome_tab() {
  const char *name = HKE_is_server_side() ? "HKF_Remote_Welcome" : "HKF_Standalone_Welcome";
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HKE"));
  ZQ_Ref<KOT_Bundle_Loader> loader((new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(facility, bundle.get()));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> resource(KOF_new_string(name)), type(KOF_new_string("html")), folder(KOF_new_string("help"));
  loader->KOT_get_path_for_resource_of_type_in_directory(file.get(), resource.get(), type.get(), folder.get());
  file->KOF_refresh_attributes();
  if (!file->get_KOF_path() || !file->get_KOF_path()->length || !file->get_KOF_exists()) {
    KOF_console_printf("The application welcome file does not exist.\n");
    welcome_page->set_KOF_length(0);
  } else {
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    file->KOF_read_contents_into_string(text.get());
    // The welcome text is this application's own, written as it stands.
    start_set(welcome_page, start_page_head("Welcome", HKE_interface_theme()) + start_text(text.get()) +
                                "\n</body>\n</html>");
  }
  start_show_page(welcome_webview, welcome_page);
  HKE_welcome_theme = HKE_interface_theme();
  start_set(welcome_information, HKE_is_server_side() ? "You must login by selecting the Login tab shown above."
                                                      : "Login for optional cloud-related features.");
}

void HKE_Application_Start_Editor::HKE_fill_update_tab() {
  ZQ_Root *release = nullptr;
  if (!HKE_is_server_side()) {
    if (KOT_Update_Request *poller =
            KOT_Update_Request::KOT_update_request_for_facility_start(get_KOT_user_facility(), 1))
      release = poller->get_KOT_release_information();
  }
  if (release) release->KOF_retain();
  ZQ_RELEASE(HKE_release_information);
  HKE_release_information = release;
  HKE_load_release_notes_page(release);
  HKE_release_notes_theme = HKE_interface_theme();
}

void HKE_Application_Start_Editor::HKE_load_release_notes_page(ZQ_Root *release) {
  const std::string support = start_support_link(), download = start_download_link();
  if (HKE_is_server_side()) {
    start_set(release_notes_page,
              "Remote clients such as yours are always up to date and there is no action that you need to take. If you "
              "require a feature addition then please email " + support + " with your suggestion. The download link "
              "for client applications is: " + download + ". A client application can be used without an Internet "
              "connection and all your data remains on your device until you decide to utilize the cloud.\n\n<p>\n"
              "You may also choose to mail support by selecting EMail Support in the Shortcuts menu to let us know what "
              "type of update you require. Updates are a great way to incorporate your needs into the next version of "
              "this application.");
    start_show_page(release_notes_webview, release_notes_page);
    return;
  }
  auto *record = dynamic_cast<KOT_Release_Information *>(release);
  std::string body;
  switch (record ? record->get_KOT_release_status() : 0) {
    case 0:
      body = "The newest version has not been identified. This condition is typically due to lack of Internet "
             "connection or a poor Internet connection. If this computer does have an Internet connection then view "
             "this Update section at a later time when the update parameters are available. Please contact " +
             support + " with this condition if you think it is in error. The download link is: " + download +
             " and you can download a new version via your web browser at that link.";
      break;
    case 1:
      body = "Your version is up to date and no further action is required. If you require a feature addition then "
             "please email " + support + " with your suggestion. The download link is: " + download + ".";
      break;
    case 2: {
      // Release notes come from the server: escaped where they enter the page.
      KOF_String *notes = record->get_KOT_release_notes();
      body = start_escaped(start_text(notes));
      break;
    }
    case 3:
      body = "Your version is an advanced deployment version and no further action is required. If you require a "
             "feature addition then please email " + support + " with your suggestion. The download link is: " +
             download + ".";
      break;
    case 4:
      body = "In order to improve the quality of Quorvel it may be marked as expired.  If you require a feature "
             "addition then please email " + support + " with your suggestion. The download link is: " + download + ".";
      break;
    default:
      break;
  }
  start_set(release_notes_page, start_page_head("Release Notes", HKE_interface_theme()) + body + "\n</body>\n</html>");
  start_show_page(release_notes_webview, release_notes_page);
}

void HKE_Application_Start_Editor::HKE_test_connection(ZQ_Root *) {
  ZQ_Ref<KOF_String> ok(KOF_new_string("OK"));
  auto *button = dynamic_cast<KOI_Button *>(test_button);
  if (HKE_application_test()) {
    start_set(test_information, "Test Succeeded.");
    ZQ_Ref<KOF_String> t(KOF_new_string("Test Succeeded"));
    ZQ_Ref<KOF_String> m(KOF_new_string("Congratulations! This computer successfully connected to the ZQI Cloud "
                                        "service and is ready for use."));
    HKE_run_alert_message_first_second(t.get(), m.get(), ok.get(), nullptr);
    if (button) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Test Succeeded"));
      button->KOI_update_to_title_widestring(title.get());
      button->set_KOI_is_enabled(0);
    }
    return;
  }
  start_set(test_information, "Test Failed.");
  ZQ_Ref<KOF_String> t(KOF_new_string("Test Failed"));
  ZQ_Ref<KOF_String> m(KOF_new_string("The Internet connection test failed. This can be due to many causes such as "
                                      "firewall filtering. For help please email " + start_support() + "."));
  ZQ_Ref<KOF_String> mail(KOF_new_string("Email Support"));
  HKE_run_alert_message_first_second(t.get(), m.get(), ok.get(), mail.get());
  if (button) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Failed, Try Again"));
    button->KOI_update_to_title_widestring(title.get());
    button->set_KOI_is_enabled(1);
  }
}

HKE_Application_Start_Editor::~HKE_Application_Start_Editor() {
  HKE_stop_service_check();
  ZQ_RELEASE(HKE_service_wait_alert);
  ZQ_RELEASE(HKE_release_information);
  ZQ_RELEASE(HKE_user_name_validator);
  ZQ_RELEASE(HKE_password_validator);
  if (HKE_email_validator) HKE_email_validator->KOF_release();
  for (KOF_String *s : {login_information, last_alert_title, last_alert_message, last_report, welcome_page,
                        release_notes_page, test_information, welcome_information, login_tab_title, connection_label, token_placeholder})
    if (s) s->KOF_release();
}

extern "C" void HKE_application_start_editor_class_setup(int32_t) {}
