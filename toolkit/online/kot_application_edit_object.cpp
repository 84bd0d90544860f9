#include "toolkit/online/kot_application_edit_object.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_index_record.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_resource_directory.h"
#include "platform/files/zqp_secret_store.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_list_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_request.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/online/kot_server_preferences.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

ZQ_DEFINE_CLASS(KOT_Application_Edit_Object, KOT_Login_State, {}, {})

namespace {

// The archive's keys, in their order.
enum App_Edit_Key : uint32_t {
  APP_EDIT_KEY_IS_INSPECTABLE,
  APP_EDIT_KEY_RECENT_MAXIMUM,
  APP_EDIT_KEY_THEME,
  APP_EDIT_KEY_HOST_TYPE,
  APP_EDIT_KEY_HOST_INDEX,
  APP_EDIT_KEY_CUSTOM_HOST,
  APP_EDIT_KEY_WELCOME_VERSION,
  APP_EDIT_KEY_COUNT,
};

std::mutex app_edit_mutex;
KOF_String_List *app_edit_keys = nullptr;
KOF_String *app_edit_server_folder = nullptr;
KOF_String *app_edit_builtin_host = nullptr;

// The secret store's entry of the remembered password.
constexpr const char *APP_EDIT_SECRET_NAME = "login_user_password";

KOF_String *app_edit_key(uint32_t which) {
  KOT_init_application_edit_object(1);
  return app_edit_keys->elements[which];
}

KOF_String *app_edit_text(const std::string &text, uint32_t capacity = 128) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(capacity);
  if (!text.empty()) s->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  s->KOF_null_terminate();
  return s;
}

void app_edit_set(KOF_String *target, std::string_view text) {
  target->set_KOF_length(0);
  if (!text.empty()) target->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  target->KOF_null_terminate();
}

KOF_Preferences *app_edit_defaults() { return KOF_Preferences::get_KOF_standard_preferences(); }

// The value under the key, or nil when the defaults do not hold it.
bool app_edit_has(const char *key) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  return app_edit_defaults()->KOF_object_for_key(name.get()) != nullptr;
}

int32_t app_edit_integer(const char *key) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  return app_edit_defaults()->KOF_integer_for_key(name.get());
}

std::string app_edit_string(const char *key) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  ZQ_Ref<KOF_String> value(app_edit_text(""));
  app_edit_defaults()->KOF_get_string_for_key(value.get(), name.get());
  return KOF_text(value.get());
}

void app_edit_store_string(const char *key, KOF_String *value) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  if (value && value->length) app_edit_defaults()->KOF_set_string_for_key(value, name.get());
  else app_edit_defaults()->KOF_remove_object_for_key(name.get());
  app_edit_defaults()->KOF_synchronize();
}

bool app_edit_host_type_allowed(uint32_t type) {
  return type == KOT_LOGIN_HOST_DEFAULT || type == KOT_LOGIN_HOST_HTTP || type == KOT_LOGIN_HOST_HTTPS;
}

ZQ_Root *app_edit_number_validator(uint32_t kind) {
  auto *validator = (new KOT_Number_Validator)->KOF_init_with_value_kind(kind);
  // The inspectors' fields take no NaN, no infinity and no empty text (the
  // entry rule), and their advice says so.
  validator->set_KOT_acceptance_flags(validator->get_KOT_acceptance_flags() &
                                      ~uint32_t(KOT_ACCEPTS_EMPTY_AND_NAN | KOT_ACCEPTS_INFINITY));
  return validator;
}

ZQ_Root *app_edit_list_validator(uint32_t count, uint32_t kind) {
  auto *list = static_cast<KOT_Number_List_Validator *>((new KOT_Number_List_Validator)->KOF_init());
  list->set_KOT_format_type(2);
  for (uint32_t i = 0; i < count; ++i) {
    // The list's array retains what it is given; the reference made here goes.
    ZQ_Ref<ZQ_Root> element(app_edit_number_validator(kind));
    KOF_object_array_append(list->get_KOT_element_validators(), element.get());
  }
  return list;
}

KOT_Encoding_Options_Record app_edit_options(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *options = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr;
  return options ? *options->get_KOT_definition_options() : KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
}

std::string app_edit_server_file() {
  return KOF_text(KOT_Application_Edit_Object::KOT_server_preferences_folder()) + "/server.zqidefinition";
}

}  // namespace

extern "C" void KOT_init_application_edit_object(int32_t) {
  static std::once_flag once;
  std::call_once(once, [] {
    static const KOF_C_String k_keys[APP_EDIT_KEY_COUNT] = {
        {"is_inspectable", 14},      {"recent_documents_maximum", 24}, {"interface_theme_type", 20},
        {"login_host_type", 15},     {"cloud_host_name_index", 21},   {"custom_cloud_host_name", 22},
        {"welcome_version", 15},
    };
    app_edit_keys = KOF_string_list_from_records(k_keys, APP_EDIT_KEY_COUNT);
    {
      std::lock_guard<std::mutex> lock(app_edit_mutex);
      if (!app_edit_builtin_host) app_edit_builtin_host = app_edit_text("cloud.quorvel.net");
    }
  });
}

// ---------------------------------------------------------------------------
// Class operations

KOF_String *KOT_Application_Edit_Object::HK_help_page() {
  static KOF_String *const page = app_edit_text("Overview/Application/index.html");
  return page;
}

uint8_t KOT_Application_Edit_Object::KOT_is_preferences_page_of(ZQ_Root *object) {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(object);
  return edit && edit->inspector_page == KOT_APPLICATION_PAGE_PREFERENCES;
}

KOF_String_List *KOT_Application_Edit_Object::get_KOF_key_table() {
  KOT_init_application_edit_object(1);
  return app_edit_keys;
}

KOF_String *KOT_Application_Edit_Object::KOT_server_preferences_folder() {
  KOT_init_application_edit_object(1);
  // Made once, at the first need (starting the toolkit makes no folder).
  static std::once_flag made;
  std::call_once(made, [] {
    {
      std::lock_guard<std::mutex> lock(app_edit_mutex);
      if (app_edit_server_folder) return;  // pointed elsewhere before
    }
    ZQ_Ref<KOF_String> folder(app_edit_text(KOF_text(KOF_Resource_Directory::get_KOF_library_directory_path()) +
                                            "/Quorvel/Server/Preferences", 1024));
    KOT_prepare_server_preferences_folder(folder.get());
  });
  std::lock_guard<std::mutex> lock(app_edit_mutex);
  return app_edit_server_folder;
}

uint8_t KOT_Application_Edit_Object::KOT_prepare_server_preferences_folder(KOF_String *path) {
  const std::string text = path ? KOF_text(path) : std::string();
  {
    std::lock_guard<std::mutex> lock(app_edit_mutex);
    if (!app_edit_server_folder) app_edit_server_folder = app_edit_text("", 1024);
    app_edit_set(app_edit_server_folder, text);
  }
  // The folder and its parents (the file object makes the folders of the
  // path's directory part), then checked to be a folder.
  ZQ_Ref<KOF_File> folder((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> inside(app_edit_text(text + "/", 1024));
  folder->reports_errors = 0;
  folder->set_KOF_path(inside.get());
  if (!text.empty()) folder->KOF_create_directory_path();
  folder->set_KOF_path(path);
  folder->KOF_refresh_attributes();
  if (text.empty() || !folder->get_KOF_exists() || folder->get_KOF_file_type() != KOF_FILE_TYPE_DIRECTORY) {
    KOF_console_printf("App Edit: Error creating server directory: %s\n", text.c_str());
    return 0;
  }
  return 1;
}

KOF_String *KOT_Application_Edit_Object::KOT_builtin_cloud_host_name() {
  KOT_init_application_edit_object(1);
  std::lock_guard<std::mutex> lock(app_edit_mutex);
  return app_edit_builtin_host;
}

void KOT_Application_Edit_Object::KOT_set_builtin_cloud_host_name(KOF_String *host) {
  KOT_init_application_edit_object(1);
  std::lock_guard<std::mutex> lock(app_edit_mutex);
  app_edit_set(app_edit_builtin_host, host ? KOF_view(host) : std::string_view());
}

// ---------------------------------------------------------------------------
// Creation

KOT_Application_Edit_Object *KOT_Application_Edit_Object::KOT_init_with_master(ZQ_Root *companion) {
  KOT_init_application_edit_object(1);
  KOT_Login_State::KOT_init_with_master(companion);
  text_formatter = (new KOT_String_Validator_Variant)->KOF_init();
  number_formatter = app_edit_number_validator(0);
  number_formatter_kind_9 = app_edit_number_validator(9);
  integer_formatter = app_edit_number_validator(3);
  number_formatter_kind_8 = app_edit_number_validator(8);
  auto *dates = static_cast<KOT_Date_Validator *>((new KOT_Date_Validator)->KOF_init());
  dates->set_KOT_format_type(3);
  date_formatter = dates;
  number_formatter_kind_10 = app_edit_number_validator(10);
  pair_formatter = app_edit_list_validator(2, 0);
  triple_formatter = app_edit_list_validator(3, 0);
  quadruple_formatter = app_edit_list_validator(4, 0);
  quadruple_formatter_kind_1 = app_edit_list_validator(4, 1);
  last_message = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  message_log = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  name = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  login_user_name = app_edit_text("");
  login_password = app_edit_text("");
  login_code = app_edit_text("");
  encoded_user_name = app_edit_text("");
  encoded_password = app_edit_text("");
  server_address = app_edit_text("");
  login_token = app_edit_text("");
  custom_cloud_host_name = app_edit_text("");
  welcome_version = app_edit_text("");
  cloud_host_names = static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(8));
  KOF_String *builtin = KOT_builtin_cloud_host_name();
  cloud_host_names->KOF_append_c_string(KOF_C_String{builtin->characters, builtin->length});
  server_host_name = app_edit_text(KOF_text(builtin));
  const uint32_t kind = KOT_facility_kind();
  if (kind == KOT_FACILITY_LOCAL || kind == 5) {
    read_user_defaults();
  } else if (kind == KOT_FACILITY_REMOTE) {
    requires_login = 1;
    inspector_page = KOT_APPLICATION_PAGE_LOGIN;
    cloud_host_name_index = 0;
    does_remember_login = 0;
    interface_theme_type = 3;
  }
  return this;
}

ZQ_Root *KOT_Application_Edit_Object::get_KOT_user_facility() {
  ZQ_Root *facility = nullptr;
  return KOT_send_for(master, "get_KOT_user_facility", '@', &facility) ? facility : nullptr;
}

uint32_t KOT_Application_Edit_Object::KOT_facility_kind() {
  auto *facility = dynamic_cast<KOF_Index_Record *>(get_KOT_user_facility());
  return facility ? facility->kind : 0;
}

void KOT_Application_Edit_Object::rebuild_cloud_host_names() {
  while (cloud_host_names->length > 1) cloud_host_names->KOF_remove_last_element();
  if (custom_cloud_host_name->length)
    cloud_host_names->KOF_append_c_string(KOF_C_String{custom_cloud_host_name->characters, custom_cloud_host_name->length});
}

void KOT_Application_Edit_Object::read_user_defaults() {
  if (app_edit_has("login_host_ip_type")) {
    const uint32_t type = static_cast<uint32_t>(app_edit_integer("login_host_ip_type"));
    login_host_type = app_edit_host_type_allowed(type) ? type : 0;
  }
  cloud_host_name_index = static_cast<uint32_t>(app_edit_integer("cloud_host_name_index"));
  app_edit_set(custom_cloud_host_name, app_edit_string("custom_cloud_host_name"));
  rebuild_cloud_host_names();
  if (custom_cloud_host_name->length && cloud_host_name_index < cloud_host_names->length) {
    KOF_String *host = cloud_host_names->elements[cloud_host_name_index];
    app_edit_set(server_host_name, KOF_view(host));
  }
  {
    ZQ_Ref<KOF_String> key(KOF_new_string("does_remember_login"));
    does_remember_login = app_edit_defaults()->KOF_bool_for_key(key.get());
  }
  // A password the defaults still hold (from an older version) moves to
  // the secret store and is erased from the defaults.
  const std::string old_password = app_edit_string(APP_EDIT_SECRET_NAME);
  if (!old_password.empty()) {
    if (ZQP_secret_store_put(APP_EDIT_SECRET_NAME, old_password)) app_edit_store_string(APP_EDIT_SECRET_NAME, nullptr);
  }
  if (does_remember_login) {
    app_edit_set(encoded_user_name, app_edit_string("login_user_name"));
    KOT_decode_login_name(login_user_name, encoded_user_name);
    std::string secret;
    if (ZQP_secret_store_get(APP_EDIT_SECRET_NAME, &secret)) {
      app_edit_set(encoded_password, secret);
      KOT_decode_login_password(login_password, encoded_password);
    }
  }
  if (app_edit_has("recent_documents_maximum")) {
    const int32_t maximum = app_edit_integer("recent_documents_maximum");
    if (maximum >= 1 && maximum <= 20) recent_documents_maximum = static_cast<uint32_t>(maximum);
  }
  if (app_edit_has("interface_theme_type")) {
    const int32_t theme = app_edit_integer("interface_theme_type");
    if (theme >= 2 && theme <= 4) interface_theme_type = static_cast<uint32_t>(theme);
  }
  app_edit_set(welcome_version, app_edit_string("quorvel_welcome_version"));
}

KOT_Application_Edit_Object::~KOT_Application_Edit_Object() {
  for (ZQ_Root **owned : {&text_formatter, &number_formatter, &number_formatter_kind_9, &integer_formatter,
                          &number_formatter_kind_8, &date_formatter, &number_formatter_kind_10, &pair_formatter,
                          &triple_formatter, &quadruple_formatter, &quadruple_formatter_kind_1, &account_context,
                          &server_preferences_record, &account_features, &login_registration, &server_connection})
    ZQ_RELEASE(*owned);
  ZQ_RELEASE(last_message);
  ZQ_RELEASE(message_log);
  ZQ_RELEASE(name);
  for (KOF_String **owned : {&login_user_name, &login_password, &login_code, &encoded_user_name, &encoded_password,
                             &server_host_name, &server_address, &login_token, &custom_cloud_host_name,
                             &welcome_version})
    ZQ_RELEASE(*owned);
  ZQ_RELEASE(cloud_host_names);
}

// ---------------------------------------------------------------------------
// Archive

void KOT_Application_Edit_Object::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Login_State::KOF_encode_with_coder(coder);
  coder->KOF_encode_bool_for_key_default(is_inspectable, app_edit_key(APP_EDIT_KEY_IS_INSPECTABLE), 1);
  coder->KOF_encode_unsigned_for_key_default(recent_documents_maximum, app_edit_key(APP_EDIT_KEY_RECENT_MAXIMUM), 20);
  coder->KOF_encode_unsigned_for_key_default(interface_theme_type, app_edit_key(APP_EDIT_KEY_THEME), 2);
  coder->KOF_encode_unsigned_for_key_default(login_host_type, app_edit_key(APP_EDIT_KEY_HOST_TYPE), 0);
  coder->KOF_encode_unsigned_for_key_default(cloud_host_name_index, app_edit_key(APP_EDIT_KEY_HOST_INDEX), 0);
  if (custom_cloud_host_name->length) coder->KOF_encode_string_for_key(custom_cloud_host_name, app_edit_key(APP_EDIT_KEY_CUSTOM_HOST));
  if (welcome_version->length) coder->KOF_encode_string_for_key(welcome_version, app_edit_key(APP_EDIT_KEY_WELCOME_VERSION));
}

void KOT_Application_Edit_Object::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Login_State::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  is_inspectable = coder->KOF_decode_bool_for_key_status(is_inspectable, app_edit_key(APP_EDIT_KEY_IS_INSPECTABLE), &status);
  recent_documents_maximum = coder->KOF_decode_unsigned_for_key_status(
      recent_documents_maximum, app_edit_key(APP_EDIT_KEY_RECENT_MAXIMUM), &status);
  interface_theme_type = coder->KOF_decode_unsigned_for_key_status(interface_theme_type, app_edit_key(APP_EDIT_KEY_THEME), &status);
  login_host_type = coder->KOF_decode_unsigned_for_key_status(login_host_type, app_edit_key(APP_EDIT_KEY_HOST_TYPE), &status);
  cloud_host_name_index =
      coder->KOF_decode_unsigned_for_key_status(cloud_host_name_index, app_edit_key(APP_EDIT_KEY_HOST_INDEX), &status);
  coder->KOF_decode_string_for_key_status(custom_cloud_host_name, app_edit_key(APP_EDIT_KEY_CUSTOM_HOST), &status);
  coder->KOF_decode_string_for_key_status(welcome_version, app_edit_key(APP_EDIT_KEY_WELCOME_VERSION), &status);
  // Archived values are checked like the defaults are.
  if (recent_documents_maximum < 1 || recent_documents_maximum > 20) recent_documents_maximum = 20;
  if (interface_theme_type < 2 || interface_theme_type > 4) interface_theme_type = 2;
  rebuild_cloud_host_names();
  if (cloud_host_name_index >= cloud_host_names->length) cloud_host_name_index = 0;
  if (KOT_facility_kind() == KOT_FACILITY_LOCAL) {
    app_edit_set(server_host_name, KOF_view(cloud_host_names->elements[cloud_host_name_index]));
    if (!app_edit_host_type_allowed(login_host_type)) login_host_type = 0;
  }
}

// ---------------------------------------------------------------------------
// Apply and store

void KOT_Application_Edit_Object::store_integer(const char *key, int32_t value) {
  ZQ_Ref<KOF_String> name_key(KOF_new_string(key));
  app_edit_defaults()->KOF_set_integer_for_key(value, name_key.get());
  app_edit_defaults()->KOF_synchronize();
}

void KOT_Application_Edit_Object::KOT_apply_recent_documents_maximum() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (auto *manager = facility ? dynamic_cast<KOT_Document_Manager *>(facility->get_KOT_document_manager()) : nullptr)
    manager->set_KOTN_recent_document_limit(static_cast<int32_t>(recent_documents_maximum));
  if (!stores_changes) return;
  if (KOT_facility_kind() == KOT_FACILITY_LOCAL) store_integer("recent_documents_maximum", static_cast<int32_t>(recent_documents_maximum));
  else KOT_write_application_preferences();
}

void KOT_Application_Edit_Object::KOT_apply_interface_theme_type() {
  if (auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility())) facility->KOT_apply_interface_theme();
  if (!stores_changes) return;
  if (KOT_facility_kind() == KOT_FACILITY_LOCAL) store_integer("interface_theme_type", static_cast<int32_t>(interface_theme_type));
  else KOT_write_application_preferences();
}

void KOT_Application_Edit_Object::KOT_select_cloud_host(uint32_t selected) {
  if (selected == cloud_host_name_index) return;
  if (selected >= cloud_host_names->length) selected = 0;
  cloud_host_name_index = selected;
  app_edit_set(server_host_name, KOF_view(cloud_host_names->elements[selected]));
  // The address is looked up when a login asks for it, never here.
  server_address->set_KOF_length(0);
  if (!stores_changes) return;
  if (KOT_facility_kind() == KOT_FACILITY_LOCAL) store_integer("cloud_host_name_index", static_cast<int32_t>(selected));
  else KOT_write_application_preferences();
}

void KOT_Application_Edit_Object::KOT_store_login_host_type() {
  if (KOT_facility_kind() == KOT_FACILITY_LOCAL) {
    store_integer("login_host_ip_type", static_cast<int32_t>(login_host_type));
    return;
  }
  ZQ_RELEASE(server_preferences_record);
  KOT_write_application_preferences();
}

void KOT_Application_Edit_Object::KOT_store_custom_cloud_host_name() {
  if (KOT_facility_kind() == KOT_FACILITY_LOCAL) {
    app_edit_store_string("custom_cloud_host_name", custom_cloud_host_name);
    return;
  }
  ZQ_RELEASE(server_preferences_record);
  KOT_write_application_preferences();
}

void KOT_Application_Edit_Object::KOT_store_remembered_login() {
  if (!does_remember_login || KOT_facility_kind() != KOT_FACILITY_LOCAL) return;
  app_edit_store_string("login_user_name", login_user_name->length ? encoded_user_name : nullptr);
  // The password never goes to the defaults: the secret store keeps it.
  if (login_password->length) ZQP_secret_store_put(APP_EDIT_SECRET_NAME, KOF_text(encoded_password));
  else ZQP_secret_store_remove(APP_EDIT_SECRET_NAME);
}

uint8_t KOT_Application_Edit_Object::KOT_is_welcome_version_current() {
  if (!welcome_checked) {
    welcome_current = KOF_view(welcome_version) == KOT_WELCOME_VERSION;
    welcome_checked = 1;
  }
  return welcome_current;
}

void KOT_Application_Edit_Object::KOT_store_welcome_version() {
  if (welcome_checked && welcome_current) return;
  welcome_checked = welcome_current = 1;
  app_edit_set(welcome_version, KOT_WELCOME_VERSION);
  if (KOT_facility_kind() == KOT_FACILITY_LOCAL) app_edit_store_string("quorvel_welcome_version", welcome_version);
  else KOT_write_application_preferences();
}

void KOT_Application_Edit_Object::KOT_reset_inspector_page() {
  if (inspector_page != KOT_APPLICATION_PAGE_BY_LOGIN_STATE) return;
  const uint32_t kind = KOT_facility_kind();
  if (kind == KOT_FACILITY_REMOTE) {
    inspector_page = !is_logged_in ? KOT_APPLICATION_PAGE_LOGIN
                     : !KOT_is_welcome_version_current() ? KOT_APPLICATION_PAGE_WELCOME
                                                         : KOT_APPLICATION_PAGE_DEFAULT;
  } else if (kind == KOT_FACILITY_LOCAL) {
    inspector_page = KOT_is_welcome_version_current() ? KOT_APPLICATION_PAGE_DEFAULT : KOT_APPLICATION_PAGE_WELCOME;
  }
}

void KOT_Application_Edit_Object::KOT_apply_display_preferences() {
  stores_changes = 0;
  KOT_apply_recent_documents_maximum();
  KOT_apply_interface_theme_type();
  stores_changes = 1;
}

void KOT_Application_Edit_Object::KOT_apply_server_preferences() {
  KOT_apply_log_level();
  KOT_apply_server_state();
  KOT_apply_server_settings();
}

void KOT_Application_Edit_Object::KOT_apply_application_preferences() {
  KOT_apply_display_preferences();
  KOT_apply_server_preferences();
}

void KOT_Application_Edit_Object::KOT_apply_all_preferences() {
  KOT_apply_recent_documents_maximum();
  KOT_apply_interface_theme_type();
  KOT_store_custom_cloud_host_name();
  KOT_apply_log_level();
  KOT_apply_server_state();
  KOT_apply_server_settings();
  KOT_write_server_preferences_file();
}

uint8_t KOT_Application_Edit_Object::KOT_write_server_preferences_file() {
  if (!server_preferences_record) server_preferences_record = KOT_load_server_preferences();
  ZQ_Ref<KOF_String> path(app_edit_text(app_edit_server_file(), 1024));
  return KOT_encode_root_object_to_file(KOT_Text_Dictionary_Coder::KOF_class_record(), server_preferences_record,
                                        path.get(), nullptr, app_edit_options(get_KOT_user_facility()));
}

KOT_Server_Preferences *KOT_Application_Edit_Object::KOT_load_server_preferences() {
  ZQ_Ref<KOF_String> path(app_edit_text(app_edit_server_file(), 1024));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(path.get());
  file->KOF_refresh_attributes();
  if (file->get_KOF_exists() && file->get_KOF_file_type() == KOF_FILE_TYPE_REGULAR) {
    ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Text_Dictionary_Coder)
                                           ->KOT_init_with_level_document_owner_options(
                                               0, nullptr, nullptr, app_edit_options(get_KOT_user_facility())));
    ZQ_Root *read = coder->KOT_decode_root_object_from_file(nullptr, file.get());
    if (auto *record = dynamic_cast<KOT_Server_Preferences *>(read)) return record;
    if (read) read->KOF_release();
  }
  // Without a readable file every switch is off.
  return static_cast<KOT_Server_Preferences *>((new KOT_Server_Preferences)->KOF_init());
}

// ---------------------------------------------------------------------------
// Console

void KOT_Application_Edit_Object::KOT_append_console_text_length(const char *characters, uint32_t length) {
  inspector_page = KOT_APPLICATION_PAGE_CONSOLE;
  const std::string text = characters ? std::string(characters, length) : std::string();
  last_message->KOF_set_from_utf8(text);
  if (!text.empty()) message_log->KOF_set_from_utf8(message_log->KOF_utf8_value() + text);
}

void KOT_Application_Edit_Object::KOT_append_console_string(KOF_Widestring *text) {
  inspector_page = KOT_APPLICATION_PAGE_CONSOLE;
  if (!text) return;
  const std::string value = text->KOF_utf8_value();
  last_message->KOF_set_from_utf8(value);
  message_log->KOF_set_from_utf8(message_log->KOF_utf8_value() + value);
}

// ---------------------------------------------------------------------------
// Edit-object protocol

uint8_t KOT_Application_Edit_Object::KOT_show_in_inspector(ZQ_Root *inspector) {
  auto *controller = dynamic_cast<KOT_Inspector_Interface *>(inspector);
  if (!is_inspectable || !controller) return 0;
  return controller->KOT_inspect(master) ? 1 : 0;
}

ZQ_Root *KOT_Application_Edit_Object::KOT_editor_for_inspector(ZQ_Root *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("KOT_editor_for_inspector:"), this, KOF_note("This method always needs to be overloaded."));
  return nullptr;
}

void KOT_Application_Edit_Object::KOT_update_editor() {
  auto *editor = dynamic_cast<KOT_Editor *>(attached_editor);
  auto *owner = editor ? dynamic_cast<KOT_Inspector_Controller *>(editor->get_KOT_owner()) : nullptr;
  auto *shown = owner ? dynamic_cast<KOT_Editor *>(owner->get_KOT_current_editor()) : nullptr;
  const ZQ_Selector release = ZQ_SEL("KOT_release_edited_object:");
  if (shown && shown->get_KOT_edited_object() == master && shown->KOF_responds_to_selector(release))
    shown->KOF_perform_selector_with_object(release, this);
}

void KOT_Application_Edit_Object::KOT_copy_name_into(KOF_Widestring *text) {
  if (text && name) text->KOF_set_from_utf8(text->KOF_utf8_value() + name->KOF_utf8_value());
}

uint8_t KOT_Application_Edit_Object::KOT_window_perform_key_equivalent_using_record(ZQ_Root *object) {
  auto *record = dynamic_cast<KOT_Event_Record *>(object);
  KOF_Widestring *characters = record ? record->get_KOT_characters() : nullptr;
  if (!record || !characters || characters->length == 0 || record->get_KOT_is_repeat()) return 0;
  const std::string key = characters->KOF_utf8_value();
  if (key == "l" && KOT_request_front_end_logout()) {
    record->is_handled = 1;
    return 1;
  }
  uint32_t page = 0;
  if (key == "l") page = KOT_APPLICATION_PAGE_LOGIN;
  else if (key == ",") page = KOT_APPLICATION_PAGE_PREFERENCES;
  else return 0;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Document_Manager_Interface *manager = facility ? facility->get_KOT_document_manager() : nullptr;
  auto *document = manager ? dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document()) : nullptr;
  ZQ_Root *inspector = document ? document->KOTN_inspector_controller(master) : nullptr;
  if (!inspector) return 0;
  inspector_page = page;
  if (!KOT_show_in_inspector(inspector)) return 0;
  record->is_handled = 1;
  return 1;
}

uint8_t KOT_Application_Edit_Object::KOT_request_front_end_logout() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (!facility || facility->get_KOT_type_code() != KOT_FACILITY_REMOTE || !is_logged_in) return 0;
  facility->set_KOT_pending_front_end_action(KOT_FRONT_END_LOGOUT);
  return 1;
}

// ---------------------------------------------------------------------------
// Account login and server requests

namespace {

// The reply words of the mail and login exchanges and what each gives.
const std::map<std::string, uint32_t> &app_edit_mail_words() {
  static const std::map<std::string, uint32_t> words = {
      {"Email Created", 101}, {"Email Exists", 102}, {"Email Fail", 2}, {"Email Invalid", 3}, {"Fail", 1}, {"Pass", 0}};
  return words;
}

const std::map<std::string, uint32_t> &app_edit_login_words() {
  static const std::map<std::string, uint32_t> words = {
      {"Account Invalid", 2}, {"Deactive", 7},          {"Email Created", 100},    {"Email Exists", 101},
      {"Email Fail", 103},    {"Email Invalid", 102},   {"Expired", 6},            {"Fail", 8},
      {"Too Many Attempts", 4}, {"Too Many Sessions", 5}, {"Two Factor", 9}};
  return words;
}

constexpr const char *APP_EDIT_PREFERENCES_PATH = "preferences/application.zqidefinition";

KOT_Page_View_Server_Connection *app_edit_connection(ZQ_Root *connection) {
  return dynamic_cast<KOT_Page_View_Server_Connection *>(connection);
}

void app_edit_copy(KOF_String *target, KOF_String *source) {
  if (!target) return;
  app_edit_set(target, source ? KOF_view(source) : std::string_view());
}

void app_edit_report(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(selector, object, KOF_note(note));
}

}  // namespace

uint32_t KOT_Application_Edit_Object::KOT_mail_result_of_reply(KOF_String *reply) {
  const auto &words = app_edit_mail_words();
  const auto found = reply ? words.find(KOF_text(reply)) : words.end();
  return found == words.end() ? 1 : found->second;
}

uint32_t KOT_Application_Edit_Object::KOT_login_status_of_reply(KOF_String *reply) {
  if (!reply || reply->length == 0) return 1;
  const auto &words = app_edit_login_words();
  const auto found = words.find(KOF_text(reply));
  return found == words.end() ? 0 : found->second;
}

ZQ_Root *KOT_Application_Edit_Object::prepare_connection() {
  auto *connection = static_cast<KOT_Page_View_Server_Connection *>((new KOT_Page_View_Server_Connection)->KOF_init());
  connection->set_KOF_kind(KOT_SERVICE_REMOTE);
  app_edit_copy(connection->get_KOT_user_name(), encoded_user_name);
  app_edit_copy(connection->get_KOT_password(), encoded_password);
  app_edit_copy(connection->get_KOT_token(), login_token);
  connection->set_KOT_connection_type(login_host_type);
  app_edit_copy(connection->get_KOT_socket_address(), server_address);
  app_edit_copy(connection->get_KOT_host(), server_host_name);
  return connection;
}

bool KOT_Application_Edit_Object::exchange(ZQ_Root *object, const char *const *fields, unsigned field_count,
                                           KOF_String *file_part, KOF_String *reply, bool ends_session) {
  reply->set_KOF_length(0);
  KOT_Page_View_Server_Connection *connection = app_edit_connection(object);
  if (!connection) return false;
  connection->set_KOF_kind(KOT_SERVICE_REMOTE);
  connection->KOT_open_connection();
  KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_MULTIPART);
  if (!request) return false;
  // Fields come in name, value pairs; the file part goes as "bytes".
  for (unsigned i = 0; i + 1 < field_count; i += 2)
    request->KOT_add_field_value(KOF_C_String{fields[i], static_cast<uint32_t>(std::strlen(fields[i]))},
                                 KOF_C_String{fields[i + 1], static_cast<uint32_t>(std::strlen(fields[i + 1]))});
  if (file_part) request->KOT_add_file_field_string(KOF_C_String{"bytes", 5}, file_part);
  request->KOT_end_body();
  connection->KOT_begin_session();
  const bool sent = connection->KOT_send_request();
  if (sent) connection->KOT_copy_reply_to_string(reply);
  if (ends_session) connection->KOT_end_session();
  return sent;
}

KOF_String *KOT_Application_Edit_Object::encode_object(ZQ_Root *object) {
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(128);
  KOT_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(object, text, nullptr,
                                                                            app_edit_options(get_KOT_user_facility()));
  return text;
}

uint8_t KOT_Application_Edit_Object::KOT_test_server() {
  ZQ_Ref<ZQ_Root> connection(prepare_connection());
  static const char *const k_fields[] = {"operation", "test"};
  ZQ_Ref<KOF_String> reply(app_edit_text(""));
  return exchange(connection.get(), k_fields, 2, nullptr, reply.get(), false) && KOF_view(reply.get()) == "Pass";
}

uint8_t KOT_Application_Edit_Object::KOT_resolve_server_host(uint32_t host_type) {
  if (cloud_host_name_index == 0 && KOT_facility_kind() == KOT_FACILITY_REMOTE) {
    // The user's own server.
    login_host_type = KOT_LOGIN_HOST_IPV4;
    app_edit_set(server_address, "127.0.0.1");
    return 1;
  }
  if (host_type == KOT_LOGIN_HOST_HTTP || host_type == KOT_LOGIN_HOST_HTTPS) {
    const uint32_t before = login_host_type;
    login_host_type = host_type;
    if (KOT_test_server()) return 1;
    login_host_type = before;
    return 0;
  }
  if (host_type != KOT_LOGIN_HOST_IPV4 && host_type != KOT_LOGIN_HOST_IPV6) return 0;
  const uint32_t before_type = login_host_type;
  const std::string before_address = KOF_text(server_address);
  addrinfo hints{};
  hints.ai_family = host_type == KOT_LOGIN_HOST_IPV4 ? AF_INET : AF_INET6;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo *found = nullptr;
  if (::getaddrinfo(KOF_text(server_host_name).c_str(), nullptr, &hints, &found) == 0) {
    for (addrinfo *entry = found; entry; entry = entry->ai_next) {
      char text[1025];
      if (::getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof(text), nullptr, 0, NI_NUMERICHOST) != 0 ||
          !text[0])
        continue;
      login_host_type = host_type;
      app_edit_set(server_address, text);
      if (KOT_test_server()) {
        ::freeaddrinfo(found);
        return 1;
      }
    }
    ::freeaddrinfo(found);
  }
  login_host_type = before_type;
  app_edit_set(server_address, before_address);
  return 0;
}

void KOT_Application_Edit_Object::drop_account_records(bool also_server_preferences) {
  ZQ_RELEASE(account_context);
  ZQ_RELEASE(account_features);
  ZQ_RELEASE(login_registration);
  features_requested = 0;
  registration_requested = 0;
  if (also_server_preferences) ZQ_RELEASE(server_preferences_record);
}

void KOT_Application_Edit_Object::KOT_login() {
  const uint32_t kind = KOT_facility_kind();
  if (kind != KOT_FACILITY_LOCAL && !KOT_resolve_server_host(KOT_LOGIN_HOST_IPV6) &&
      !KOT_resolve_server_host(KOT_LOGIN_HOST_IPV4)) {
    app_edit_report(ZQ_SEL("KOT_login"), this, "Unable to resolve cloud service host.\n");
    return;
  }
  KOT_encode_login_name(encoded_user_name, login_user_name, 2);
  KOT_encode_login_password(encoded_password, login_password, 2);
  ZQ_RELEASE(server_connection);
  server_connection = prepare_connection();
  ZQ_Ref<KOF_String> reply(app_edit_text(""));
  const char *k_fields[] = {"operation", "login", "bytes", login_code->characters};
  const bool sent = exchange(server_connection, k_fields, login_code->length ? 4 : 2, nullptr, reply.get(), true);
  login_status = sent ? KOT_login_status_of_reply(reply.get()) : 1;
  if (login_status == 0) {
    app_edit_copy(login_token, reply.get());
    is_logged_in = 1;
  } else {
    login_token->set_KOF_length(0);
    is_logged_in = 0;
  }
  app_edit_copy(app_edit_connection(server_connection)->get_KOT_token(), login_token);
  if (is_logged_in) KOT_validate_login();
  drop_account_records(false);
  login_code->set_KOF_length(0);
  if (kind == KOT_FACILITY_LOCAL) {
    if (!is_logged_in) return;
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    ZQ_Root *center = facility ? facility->get_KOT_rendezvous_center() : nullptr;
    const ZQ_Selector changed = ZQ_SEL("KOT_login_did_change");
    if (center && center->KOF_responds_to_selector(changed)) center->KOF_perform_selector(changed);
  } else {
    ZQ_RELEASE(server_preferences_record);
    if (!is_logged_in) return;
    static const char *const k_read[] = {"operation", "read", "path", APP_EDIT_PREFERENCES_PATH};
    ZQ_Ref<KOF_String> stored(app_edit_text(""));
    if (exchange(server_connection, k_read, 4, nullptr, stored.get(), false) && stored->length) {
      ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                             ->KOT_init_with_level_document_owner_options(
                                                 0, nullptr, master, app_edit_options(get_KOT_user_facility())));
      KOF_retain();
      ZQ_Root *read = coder->KOT_decode_root_object_from_string(this, stored.get());
      if (read && read != this) {
        app_edit_report(ZQ_SEL("KOT_login"), this, "The application edit object was not able to retrieve its own attributes.\n");
        read->KOF_release();
      } else if (read == this) {
        KOF_release();
      }
    }
    app_edit_connection(server_connection)->KOT_end_session();
  }
  ++login_count;
  inspector_page = KOT_APPLICATION_PAGE_BY_LOGIN_STATE;
  KOT_reset_inspector_page();
}

void KOT_Application_Edit_Object::KOT_take_session_login_token(KOF_String *user_name, KOF_String *token) {
  if (!user_name || !user_name->length || !token || !token->length) return;
  if (is_logged_in && login_host_type == KOT_CONNECTION_IN_PROCESS && KOF_view(login_token) == KOF_view(token) &&
      KOF_view(login_user_name) == KOF_view(user_name))
    return;
  app_edit_copy(login_user_name, user_name);
  login_password->set_KOF_length(0);
  KOT_encode_login_name(encoded_user_name, login_user_name, 2);
  encoded_password->set_KOF_length(0);
  app_edit_copy(login_token, token);
  server_host_name->set_KOF_length(0);
  server_address->set_KOF_length(0);
  login_host_type = KOT_CONNECTION_IN_PROCESS;
  ZQ_RELEASE(server_connection);
  server_connection = prepare_connection();
  login_status = 0;
  is_logged_in = 1;
  ++login_count;
}

uint8_t KOT_Application_Edit_Object::KOT_validate_login() {
  if (!server_connection) return 0;
  static const char *const k_fields[] = {"operation", "validate"};
  ZQ_Ref<KOF_String> reply(app_edit_text(""));
  if (exchange(server_connection, k_fields, 2, nullptr, reply.get(), true) && KOF_view(reply.get()) == "Pass") return 1;
  login_token->set_KOF_length(0);
  login_status = 3;
  if (is_logged_in) KOT_logout();
  is_logged_in = 0;
  return 0;
}

void KOT_Application_Edit_Object::KOT_logout() {
  if (!is_logged_in) return;
  if (!server_connection) {
    is_logged_in = 0;
    return;
  }
  static const char *const k_fields[] = {"operation", "logout"};
  ZQ_Ref<KOF_String> reply(app_edit_text(""));
  exchange(server_connection, k_fields, 2, nullptr, reply.get(), true);
  is_logged_in = 0;
  login_token->set_KOF_length(0);
  inspector_page = KOT_APPLICATION_PAGE_BY_LOGIN_STATE;
  KOT_reset_inspector_page();
  drop_account_records(KOT_facility_kind() != KOT_FACILITY_LOCAL);
  if (KOT_facility_kind() == KOT_FACILITY_LOCAL) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    ZQ_Root *center = facility ? facility->get_KOT_rendezvous_center() : nullptr;
    const ZQ_Selector changed = ZQ_SEL("KOT_login_did_change");
    if (center && center->KOF_responds_to_selector(changed)) center->KOF_perform_selector(changed);
  }
  ZQ_RELEASE(server_connection);
}

ZQ_Root *KOT_Application_Edit_Object::KOT_request_context() {
  if (!is_logged_in) return nullptr;
  if (account_context) return account_context;
  static const char *const k_fields[] = {"operation", "object", "command", "context"};
  ZQ_Ref<KOF_String> reply(app_edit_text(""));
  if (exchange(server_connection, k_fields, 4, nullptr, reply.get(), true) && reply->length) {
    ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                           ->KOT_init_with_level_document_owner_options(
                                               0, nullptr, nullptr, app_edit_options(get_KOT_user_facility())));
    ZQ_Root *read = coder->KOT_decode_root_object_from_string((new KOT_Account_Login)->KOF_init(), reply.get());
    if (read && read->KOF_is_kind_of_class(KOT_Account_Login::KOF_class_record())) account_context = read;
    else if (read) read->KOF_release();
  }
  return account_context;
}

ZQ_Root *KOT_Application_Edit_Object::request_account_record(const char *const *fields, unsigned field_count,
                                                              ZQ_Root *fresh) {
  ZQ_Ref<ZQ_Root> target(fresh);
  ZQ_Ref<KOF_String> reply(app_edit_text(""));
  if (!exchange(server_connection, fields, field_count, nullptr, reply.get(), true) || !reply->length) return nullptr;
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(
                                             0, nullptr, nullptr, app_edit_options(get_KOT_user_facility())));
  ZQ_Class *const wanted = fresh->get_KOF_class();
  fresh->KOF_retain();  // the decoder takes one reference of the object it fills
  ZQ_Root *read = coder->KOT_decode_root_object_from_string(fresh, reply.get());
  // A reply word ("Fail") is no archive: the record handed in comes back
  // as it went, which is no record from the server.
  if (read && !coder->parse_failed && read->KOF_is_kind_of_class(wanted)) return read;
  if (read) read->KOF_release();
  return nullptr;
}

ZQ_Root *KOT_Application_Edit_Object::get_KOT_account_features() {
  if (!is_logged_in || !server_connection) return nullptr;
  if (!account_features && !features_requested) {
    features_requested = 1;
    static const char *const k_fields[] = {"operation", "features"};
    account_features = request_account_record(k_fields, 2, (new KOT_Account_Features)->KOF_init());
  }
  return account_features;
}

ZQ_Root *KOT_Application_Edit_Object::get_KOT_registration() {
  if (!is_logged_in || !server_connection) return nullptr;
  if (!login_registration && !registration_requested) {
    registration_requested = 1;
    static const char *const k_fields[] = {"operation", "object", "command", "register"};
    login_registration = request_account_record(k_fields, 4, (new KOT_Login_Registration)->KOF_init());
  }
  return login_registration;
}

ZQ_Root *KOT_Application_Edit_Object::KOT_request_server_preferences() {
  if (server_preferences_record) return server_preferences_record;
  const uint32_t kind = KOT_facility_kind();
  if (kind == KOT_FACILITY_LOCAL || kind == 5) {
    server_preferences_record = (new KOT_Server_Preferences)->KOF_init();
  } else if (kind == KOT_FACILITY_REMOTE) {
    ZQ_Ref<ZQ_Root> connection(prepare_connection());
    static const char *const k_fields[] = {"operation", "object", "command", "serverpreferences"};
    ZQ_Ref<KOF_String> reply(app_edit_text(""));
    if (exchange(connection.get(), k_fields, 4, nullptr, reply.get(), false) && reply->length) {
      ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                             ->KOT_init_with_level_document_owner_options(
                                                 0, nullptr, nullptr, app_edit_options(get_KOT_user_facility())));
      ZQ_Root *read = coder->KOT_decode_root_object_from_string(nullptr, reply.get());
      if (read && read->KOF_is_kind_of_class(KOT_Server_Preferences::KOF_class_record())) server_preferences_record = read;
      else if (read) read->KOF_release();
    }
  }
  return server_preferences_record;
}

uint32_t KOT_Application_Edit_Object::KOT_send_account_mail(ZQ_Root *mail) {
  if (!server_connection || !mail) return 1;
  ZQ_Ref<KOF_String> text(encode_object(mail));
  static const char *const k_fields[] = {"operation", "object", "command", "mail"};
  ZQ_Ref<KOF_String> reply(app_edit_text(""));
  if (!exchange(server_connection, k_fields, 4, text.get(), reply.get(), true)) return 1;
  return KOT_mail_result_of_reply(reply.get());
}

uint8_t KOT_Application_Edit_Object::KOT_write_application_preferences() {
  if (!is_logged_in) {
    auto *shared = KOT_User_Facility::get_KOT_shared_user_facility();
    auto *companion = shared ? dynamic_cast<KOT_Application_Companion_Interface *>(shared->get_KOT_application_companion()) : nullptr;
    auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
    auto *record = edit ? dynamic_cast<KOT_Server_Preferences *>(edit->server_preferences_record) : nullptr;
    if (!record || !record->guest_requests)
      app_edit_report(ZQ_SEL("KOT_write_application_preferences"), this,
                      "Remote user facility must always be logged in while guest requests are off.\n");
    return 0;
  }
  ZQ_Ref<KOF_String> text(encode_object(this));
  static const char *const k_fields[] = {"operation", "write", "path", APP_EDIT_PREFERENCES_PATH};
  ZQ_Ref<KOF_String> reply(app_edit_text(""));
  return exchange(server_connection, k_fields, 4, text.get(), reply.get(), true);
}
