/*
 * Keeps a fixed table that pairs each online inspector template's name with the names of the
 * controls to register for it. Two lookups read the table by index, and the writer walks the same
 * table to produce a book for each entry in a given folder, all at one width. The position in the
 * table is the index callers use, so reordering entries changes what an index means.
 */
#include "editors/online/hke_online_templates.h"

#include "editors/framework/hke_framework_templates.h"

namespace {

// The closing null is the only mark of the list's end, as the table stores no length; new names go
// before it. Both login templates share this list, so a change here reaches both.
const char *const k_hke_online_login_names[] = {
    "user_name_text_field",     "user_password_text_field", "security_token_text_field",
    "does_show_password_button", "login_information_label", "does_remember_login_button",
    "login_button",             "show_cloud_documents_button", "login_host_ip_label",
    "login_host_name_pub",      "login_host_ip_type_pub",   "web_login_button",
    "email_support_button",     "test_information_label",   "test_button",
    nullptr};
const char *const k_hke_online_welcome_names[] = {"welcome_information_label", "welcome_webview", nullptr};
const char *const k_hke_online_update_names[] = {"release_notes_webview", nullptr};
const char *const k_hke_online_server_names[] = {
    "server_location_pub",              "server_type_pub",
    "server_store_location_type_pub",   "server_report_type_pub",
    "server_file_request_button",       "server_file_admin_request_button",
    "server_execute_request_button",    "server_cache_request_button",
    "server_admin_request_button",      "server_graph_request_button",
    "server_guest_request_button",      "server_mail_request_button",
    "service_name_text_field",          "mail_server_ip_address_text_field",
    "mail_server_domain_text_field",    "mail_account_fullname_text_field",
    "mail_account_username_text_field", "mail_account_password_text_field",
    "mail_account_show_password_button", "mail_server_log_type_button",
    "apply_server_preferences_button",  nullptr};
const char *const k_hke_online_mail_names[] = {"title_text_field", "message_text_view", "send_button",
                                               "launch_email_client_button", nullptr};
// The open operation registers "local_open_button" under exactly this name, and
// "remote_open_button" from the next list.
const char *const k_hke_online_local_names[] = {
    "local_document_name_text_field", "local_name_table",       "local_name_table_vertical_slider",
    "local_name_table_vertical_stepper", "local_name_table_edit_menu_pub", "local_auto_save_button",
    "does_save_to_server_button",     "local_open_button",      "local_save_button",
    "local_delete_button",            "local_rename_button",    nullptr};
const char *const k_hke_online_cloud_names[] = {
    "remote_document_name_text_field", "remote_name_table",      "remote_name_table_vertical_slider",
    "remote_name_table_vertical_stepper", "remote_name_table_edit_menu_pub", "remote_auto_save_button",
    "remote_open_button",             "remote_save_button",     "remote_delete_button",
    "remote_rename_button",           nullptr};
const char *const k_hke_online_tools_names[] = {"show_local_store_button", nullptr};

// The size comes from the header's count, so an entry added beyond it doesn't compile until the
// count is raised.
const struct {
  const char *name;
  const char *const *registration_names;
} k_hke_online_templates[HKE_ONLINE_TEMPLATE_COUNT] = {
    {"HKFE_Application_Start_Editor_Login", k_hke_online_login_names},
    {"HKFE_Application_Start_Editor_Login_web", k_hke_online_login_names},
    {"HKFE_Application_Start_Editor_Welcome", k_hke_online_welcome_names},
    {"HKFE_Application_Start_Editor_Update", k_hke_online_update_names},
    {"HKFE_Application_Server_Editor_Main", k_hke_online_server_names},
    {"HKFE_Application_Mail", k_hke_online_mail_names},
    {"HKFE_Graphic_View_Account_Local", k_hke_online_local_names},
    {"HKFE_Graphic_View_Account_Server", k_hke_online_cloud_names},
    {"HKFE_Graphic_View_Account_Tools", k_hke_online_tools_names},
};

constexpr double k_hke_online_template_width = 320;

}  // namespace

const char *HKE_online_template_name_at(uint32_t index) {
  return index < HKE_ONLINE_TEMPLATE_COUNT ? k_hke_online_templates[index].name : nullptr;
}

// An index past the end gives null, which callers must test before walking the list. Index 3 gives
// "release_notes_webview" and then the closing null.
const char *const *HKE_online_template_names_of(uint32_t index) {
  return index < HKE_ONLINE_TEMPLATE_COUNT ? k_hke_online_templates[index].registration_names : nullptr;
}

// The write stands to the left of &&, so the remaining books are still written after one fails. A
// single failure makes the result 0, without telling which book it was.
uint8_t HKE_write_online_templates(KOF_String *folder) {
  uint8_t all = 1;
  for (const auto &entry : k_hke_online_templates)
    all = HKE_write_template_book(folder, entry.name, k_hke_online_template_width, entry.registration_names) &&
          all;
  return all;
}
