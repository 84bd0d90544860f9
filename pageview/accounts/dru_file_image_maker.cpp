#include "pageview/accounts/dru_file_image_maker.h"

#include "foundation/text/kof_log_text.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_resource_directory.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/text/kof_date.h"
#include "net/client/qc_connection.h"
#include "pageview/accounts/dru_account_lock.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/server/dru_page_view_server.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/files/zqp_private_folder.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_mail_client.h"
#include "toolkit/online/kot_server_preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

ZQ_DEFINE_CLASS(DRU_File_Image_Maker, DRU_Service_Image_Maker, {}, {})

const char DRU_PASSWORD_HASH_PASSES_KEY[] = "DRU_password_hash_passes";
const char DRU_PASSWORD_HASH_MEMORY_KEY[] = "DRU_password_hash_memory";

namespace {

const KOF_C_String k_file_maker_operations[] = {
    {"admin", 5}, {"delete", 6}, {"features", 8}, {"file", 4},     {"list", 4},     {"login", 5},     {"logout", 6},
    {"object", 6}, {"read", 4},  {"register", 8}, {"rename", 6}, {"test", 4},     {"validate", 8}, {"write", 5}};
const KOF_C_String k_file_maker_admin_commands[] = {{"create", 6},        {"delete", 6},       {"features", 8},
                                                    {"login_context", 13}, {"registration", 12}, {"roster", 6}};
const KOF_C_String k_file_maker_object_commands[] = {{"context", 7}, {"features", 8},          {"mail", 4},
                                                     {"register", 8}, {"serverpreferences", 17}, {"strings", 7}};

std::mutex file_maker_mutex;
std::string file_maker_users_folder;
KOT_Server_Preferences *file_maker_shared_preferences = nullptr;   // set by tests, retained
KOT_Server_Preferences *file_maker_process_preferences = nullptr;  // without an application

void file_maker_print(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

// A routine event (a page that still sends the token of a session that
// ended): printed only with the program's --verbose.
void file_maker_notice(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_notice_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

KOT_Encoding_Options_Record file_maker_options() { return KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION); }

bool file_maker_exists(const std::string &path) {
  struct stat info {};
  return !path.empty() && lstat(path.c_str(), &info) == 0;
}

// The whole file, or nothing when it cannot be read (or is not a regular
// file: a FIFO in an account folder never makes the request wait).
bool file_maker_read_file(const std::string &path, std::string *contents) {
  const int fd = KOF_open_regular_file_for_reading(path);
  if (fd < 0) return false;
  contents->clear();
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    contents->append(buffer, size_t(got));
  }
  ::close(fd);
  return got == 0;
}

// Whether a symbolic link stands at the path: an account's records are
// never read or written through one.
bool file_maker_is_link(const std::string &path) {
  struct stat info {};
  return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A record of the class decoded from the file, or nil.
ZQ_Root *file_maker_read_record(const std::string &path, ZQ_Class *cls, bool text_coder) {
  std::string contents;
  if (file_maker_is_link(path) || !file_maker_read_file(path, &contents) || contents.empty()) return nullptr;
  ZQ_Ref<KOF_String> archive(KOF_new_string(contents));
  KOT_Dictionary_Coder *made = text_coder ? static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder)
                                          : static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder);
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      made->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, file_maker_options()));
  ZQ_Root *read = coder->KOT_decode_root_object_of_class_from_string(nullptr, cls, archive.get());
  if (read && !read->KOF_is_kind_of_class(cls)) {
    read->KOF_release();
    return nullptr;
  }
  return read;
}

uint8_t file_maker_write_record(ZQ_Root *record, const std::string &path) {
  if (!record || path.empty()) return 0;
  if (file_maker_is_link(path)) {
    file_maker_print("The account record " + KOF_log_escaped(path) + " is a symbolic link: it is not written.\n");
    return 0;
  }
  ZQ_Ref<KOF_String> target(KOF_new_string(path));
  return KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), record, target.get(), nullptr,
                                        file_maker_options());
}

}  // namespace

ZQ_Root *DRU_read_account_record(const std::string &path, ZQ_Class *cls) {
  return file_maker_read_record(path, cls, false);
}

uint8_t DRU_write_account_record(ZQ_Root *record, const std::string &path) {
  return file_maker_write_record(record, path);
}

// ---- Class set-up and folders ----

void DRU_File_Image_Maker::DRU_set_up_file_maker_class() {
  static std::once_flag once;
  std::call_once(once, [] {
    KOT_init_credentials_module(1);
    // The cost of new password hashes, when the settings name one.
    if (KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults()) {
      ZQ_Ref<KOF_String> passes_key(KOF_new_string(DRU_PASSWORD_HASH_PASSES_KEY));
      ZQ_Ref<KOF_String> memory_key(KOF_new_string(DRU_PASSWORD_HASH_MEMORY_KEY));
      const int32_t passes = defaults->KOF_object_for_key(passes_key.get()) ? defaults->KOF_integer_for_key(passes_key.get()) : 0;
      const int32_t memory = defaults->KOF_object_for_key(memory_key.get()) ? defaults->KOF_integer_for_key(memory_key.get()) : 0;
      if (passes > 0 || memory > 0)
        ZQP_set_password_hash_cost(passes > 0 ? uint64_t(passes) : ZQP_password_hash_passes(),
                                   memory > 0 ? size_t(memory) : ZQP_password_hash_memory());
    }
  });
}

extern "C" void DRU_init_file_image_maker(int32_t mode) {
  if (mode == 1) DRU_File_Image_Maker::DRU_set_up_file_maker_class();
}

std::string DRU_File_Image_Maker::DRU_users_folder() {
  {
    std::lock_guard<std::mutex> lock(file_maker_mutex);
    if (!file_maker_users_folder.empty()) return file_maker_users_folder;
  }
  // Every folder the server writes lies under the run root's library
  // folder; the users folder is made at the first request that names an
  // account, the program's own (0700, tightened when an earlier release
  // left it open).
  std::string folder = KOF_text(KOF_Resource_Directory::get_KOF_library_directory()) + "/Quorvel/Server/Users";
  if (!ZQP_make_private_folder(folder)) file_maker_print("Error creating server directory: " + folder + "\n");
  std::lock_guard<std::mutex> lock(file_maker_mutex);
  if (file_maker_users_folder.empty()) file_maker_users_folder = folder;
  return file_maker_users_folder;
}

void DRU_File_Image_Maker::set_DRU_users_folder(const char *folder) {
  std::lock_guard<std::mutex> lock(file_maker_mutex);
  file_maker_users_folder = folder ? folder : "";
}

KOT_Server_Preferences *DRU_File_Image_Maker::DRU_shared_server_preferences() {
  {
    std::lock_guard<std::mutex> lock(file_maker_mutex);
    if (file_maker_shared_preferences) return file_maker_shared_preferences;
  }
  if (KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility()) {
    auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(facility->get_KOT_application_companion());
    auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                           : nullptr;
    if (auto *record = edit ? dynamic_cast<KOT_Server_Preferences *>(edit->KOT_request_server_preferences()) : nullptr)
      return record;
  }
  std::lock_guard<std::mutex> lock(file_maker_mutex);
  if (!file_maker_process_preferences)
    file_maker_process_preferences = static_cast<KOT_Server_Preferences *>((new KOT_Server_Preferences)->KOF_init());
  return file_maker_process_preferences;
}

void DRU_File_Image_Maker::set_DRU_shared_server_preferences(KOT_Server_Preferences *record) {
  std::lock_guard<std::mutex> lock(file_maker_mutex);
  ZQ_assign_retained(file_maker_shared_preferences, record);
}

// ---- Creation ----

DRU_File_Image_Maker *DRU_File_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Service_Image_Maker::init_DRU_with_request(owner);
  DRU_set_up_file_maker_class();
  if (DRU_Request_Key_Reader *keys = get_DRU_key_reader()) {
    auto key = [keys](const char *name) { return keys->DRU_key_named(KOF_C_String{name, uint32_t(strlen(name))}); };
    bytes_key = key("bytes");
    command_key = key("command");
    document_name_key = key("document_name");
    new_document_name_key = key("new_document_name");
    new_user_name_key = key("new_user_name");
    new_user_password_key = key("new_user_password");
    operation_key = key("operation");
    password_key = key("password");
    path_key = key("path");
    to_path_key = key("to_path");
    token_key = key("token");
    username_key = key("username");
    keys->DRU_finish_keys();
  }
  if (!operation_names) operation_names = KOF_string_list_from_records(k_file_maker_operations, 14);
  if (!admin_commands) admin_commands = KOF_string_list_from_records(k_file_maker_admin_commands, 6);
  if (!file_commands) {
    KOF_C_String names[DRU_FILE_COMMAND_COUNT];
    for (uint32_t i = 0; i < DRU_FILE_COMMAND_COUNT; ++i) names[i] = DRU_file_command_name(i);
    file_commands = KOF_string_list_from_records(names, DRU_FILE_COMMAND_COUNT);
  }
  if (!object_commands) object_commands = KOF_string_list_from_records(k_file_maker_object_commands, 6);
  if (!plain_user_name) plain_user_name = (new KOF_String)->KOF_init();
  if (!plain_password) plain_password = (new KOF_String)->KOF_init();
  if (!private_preferences) private_preferences = (new KOT_Server_Preferences)->KOF_init();
  DRU_end_request();
  return this;
}

DRU_File_Image_Maker::~DRU_File_Image_Maker() {
  ZQ_RELEASE(operation_names);
  ZQ_RELEASE(admin_commands);
  ZQ_RELEASE(file_commands);
  ZQ_RELEASE(object_commands);
  ZQ_RELEASE(plain_user_name);
  ZQ_RELEASE(plain_password);
  ZQ_RELEASE(login_context);
  ZQ_RELEASE(features);
  ZQ_RELEASE(registration);
  ZQ_RELEASE(private_preferences);
  ZQ_RELEASE(mail_client);
}

// ---- Helpers ----

DRU_Page_View_Server *DRU_File_Image_Maker::file_maker_server() const {
  return request ? dynamic_cast<DRU_Page_View_Server *>(request->owner) : nullptr;
}

uint8_t DRU_File_Image_Maker::mail_allowed() const {
  DRU_Page_View_Server *server = file_maker_server();
  return server && server->get_DRU_allows_mail_requests();
}

int32_t DRU_File_Image_Maker::report_level() const {
  DRU_Page_View_Server *server = file_maker_server();
  return server ? server->get_NEV_report_level() : QC_REPORT_ERRORS;
}

std::string DRU_File_Image_Maker::quoted_user() const { return "\"" + KOF_log_escaped(KOF_text(plain_user_name)) + "\""; }

void DRU_File_Image_Maker::refresh_mail_client() {
  KOT_Server_Preferences *shared = DRU_shared_server_preferences();
  if (shared) shared->KOT_copy_entry_into(private_preferences);
  if (!mail_client) {
    mail_client = (new KOT_Mail_Client)->KOT_init_with_server_preferences(private_preferences);
  } else if (private_preferences->get_KOT_modification_time() != mail_client_stamp) {
    mail_client->KOT_check_mail_settings();
  }
  mail_client_stamp = private_preferences->get_KOT_modification_time();
}

uint32_t DRU_File_Image_Maker::send_notice(uint32_t kind, KOT_Login_Registration *to) {
  DRU_read_login_registration();
  if (!registration || !features) return KOT_MAIL_FAILED;
  refresh_mail_client();
  ZQ_Ref<KOT_Mail_Message> message((new KOT_Mail_Message)->KOF_init());
  message->recipient->KOF_copy_c_string(KOF_C_String{registration->email_address->characters,
                                                     registration->email_address->length});
  (void)kind;
  return mail_client->KOT_send_account_notice_registration_features(message.get(), to ? to : registration, features);
}

void DRU_File_Image_Maker::reply_encoded(ZQ_Root *record) {
  ZQ_Ref<KOF_String> encoded((new KOF_String)->KOF_init());
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(record, encoded.get(), nullptr,
                                                                                   file_maker_options());
  reply_bytes->KOF_remove_all_elements();
  reply_bytes->KOF_bytes_append_elements_count(reinterpret_cast<const uint8_t *>(encoded->characters), encoded->length);
}

ZQ_Root *DRU_File_Image_Maker::decode_posted(ZQ_Class *cls) {
  if (!bytes || !bytes->length) return nullptr;
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                                                      file_maker_options()));
  ZQ_Root *read = coder->KOT_decode_root_object_of_class_from_string(nullptr, cls, bytes);
  if (read && !read->KOF_is_kind_of_class(cls)) {
    read->KOF_release();
    return nullptr;
  }
  return read;
}

// ---- Reading a request ----

uint8_t DRU_File_Image_Maker::read_request_keys() {
  DRU_Request_Key_Reader *keys = get_DRU_key_reader();
  if (!keys) return 0;
  bytes = keys->DRU_value_for_key(bytes_key);
  operation = keys->DRU_value_for_key(operation_key);
  if (operation) {
    const uint32_t at = operation_names->KOF_string_list_ordered_find(operation);
    operation_code = at == KOF_NOT_FOUND ? uint8_t(DRU_FILE_OPERATION_NONE) : uint8_t(at + 1);
  } else {
    operation_code = bytes ? DRU_FILE_OPERATION_WRITE : DRU_FILE_OPERATION_READ;
  }
  user_name = keys->DRU_value_for_key(username_key);
  password = keys->DRU_value_for_key(password_key);
  token = keys->DRU_value_for_key(token_key);
  document_name = keys->DRU_value_for_key(document_name_key);
  path = keys->DRU_value_for_key(path_key);
  if (user_name && password) {
    KOT_unscramble_user_name(plain_user_name, user_name);
    KOT_unscramble_password(plain_password, password);
  }
  return 1;
}

uint32_t DRU_File_Image_Maker::DRU_read_request() {
  if (!read_request_keys()) return 0;
  // A connection test answers "Pass" whatever it carries: it reads no
  // account, checks no password and is no login attempt, so probing a
  // server never locks its address out of its own logins.
  if (operation_code == DRU_FILE_OPERATION_TEST) return 0;
  const uint32_t weight = 2;
  // Failures are counted per account name and per peer, whatever failed;
  // while either is locked nothing is checked.
  const std::string name = KOF_text(plain_user_name);
  const std::string peer = get_DRU_request() ? get_DRU_request()->get_DRU_peer_address() : "";
  DRU_Login_Throttle &throttle = DRU_Login_Throttle::DRU_shared_throttle();
  if (throttle.DRU_is_locked(name, peer)) {
    throttled = 1;
    return 0;
  }
  auto failed = [&]() -> uint32_t {
    throttle.DRU_count_failure(name, peer);
    return 0;
  };
  if (!plain_user_name->length || !plain_password->length) return failed();
  // The user name is one name inside the users folder, and its folder
  // no symbolic link; its records are read, changed and written under
  // the account's lock (shared with the account command), held to the
  // end of the request.
  if (!KOF_is_confined_name(name)) return failed();
  switch (account_lock.DRU_lock(DRU_users_folder(), name, DRU_account_request_wait_seconds())) {
    case DRU_ACCOUNT_LOCKED: break;
    case DRU_ACCOUNT_BUSY:
      // Not a failed login: nothing is counted, and the client is told.
      account_busy = 1;
      file_maker_print("Account " + quoted_user() + " is busy: its records are being changed.\n");
      return 0;
    default: return failed();
  }
  account_folder = account_lock.DRU_folder();

  DRU_read_login_context();
  // The account's own lock-out (its attempt limit) holds too: the password
  // is not checked until it ends.
  if (!login_context->get_KOT_login_enabled() &&
      ZQP_clock_now() - login_context->get_KOT_attempt_window_start() <= KOT_LOGIN_LOCK_SECONDS) {
    throttled = 1;
    return 0;
  }
  if (login_context->KOT_password_matches(plain_password)) {
    authenticated = 1;
    // A password an older release kept in the clear is kept hashed from now on.
    if (!login_context->KOT_password_is_hashed() && login_context->KOT_store_password(plain_password))
      DRU_write_login_context();
  } else {
    std::string note;
    authenticated = DRU_accept_primed_password(account_folder, name, login_context, plain_password, &note);
    if (!note.empty()) file_maker_print(note);
    if (!authenticated) {
      // A wrong password counts as a login attempt, so guessing is slowed
      // and locked out as a run of logins is.
      login_context->KOT_count_attempt();
      if (file_maker_exists(account_folder + "/" + KOT_account_login_file_name)) DRU_write_login_context();
      return failed();
    }
  }
  if (operation_code != DRU_FILE_OPERATION_LOGIN && !login_context->KOT_has_token(token)) {
    // The right password with a token the account no longer keeps (a
    // later login made it drop its oldest, or a logout took it) is no
    // failed login: only wrong passwords count toward the lock, so a
    // client whose token went stale logs in again at once.
    file_maker_notice("Token for account " + quoted_user() + " is invalid.\n");
    authenticated = 0;
    return 0;
  }
  return weight;
}

uint32_t DRU_File_Image_Maker::DRU_read_in_process_request() {
  if (!read_request_keys()) return 0;
  // Only the document operations of an account: the session that asks is
  // already logged in, and its token vouches for it instead of a password.
  switch (operation_code) {
    case DRU_FILE_OPERATION_DELETE:
    case DRU_FILE_OPERATION_FILE:
    case DRU_FILE_OPERATION_LIST:
    case DRU_FILE_OPERATION_READ:
    case DRU_FILE_OPERATION_RENAME:
    case DRU_FILE_OPERATION_WRITE: break;
    default: operation_code = DRU_FILE_OPERATION_NONE; return 0;
  }
  if (user_name && !plain_user_name->length) KOT_unscramble_user_name(plain_user_name, user_name);
  const std::string name = KOF_text(plain_user_name);
  if (name.empty() || !token || !token->length || !KOF_is_confined_name(name)) return 0;
  if (account_lock.DRU_lock(DRU_users_folder(), name, DRU_account_request_wait_seconds()) != DRU_ACCOUNT_LOCKED) return 0;
  account_folder = account_lock.DRU_folder();
  DRU_read_login_context();
  if (!login_context->KOT_has_token(token)) {
    file_maker_notice("Token for account " + quoted_user() + " is invalid.\n");
    return 0;
  }
  authenticated = 1;
  return 2;
}

uint8_t DRU_File_Image_Maker::DRU_serve_in_process_reply(KOF_String *payload, KOF_Bytes *reply) {
  if (!payload || !reply) return 0;
  reply->KOF_remove_all_elements();
  ZQ_Ref<DRU_Page_View_Request> request(static_cast<DRU_Page_View_Request *>((new DRU_Page_View_Request)->KOF_init()));
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(payload->characters), payload->length));
  request->DRU_parse_request(bytes.get());
  auto *maker = dynamic_cast<DRU_File_Image_Maker *>(request->get_DRU_image_maker());
  if (!maker) return 0;
  maker->DRU_read_in_process_request();
  const uint8_t answered = maker->authenticated;
  if (answered) {
    maker->DRU_take_client_record(nullptr);
    maker->DRU_render();
    maker->DRU_finish_render();
    if (KOF_Bytes *own = maker->get_DRU_reply_bytes(); own && own->length)
      reply->KOF_bytes_copy_elements_count(own->elements, own->length);
  }
  maker->DRU_end_request();
  return answered;
}

extern "C" uint8_t DRU_serve_in_process_account_request(KOF_String *payload, KOF_Bytes *reply) {
  return DRU_File_Image_Maker::DRU_serve_in_process_reply(payload, reply);
}

void DRU_File_Image_Maker::DRU_end_request() {
  user_name = password = token = operation = document_name = path = bytes = nullptr;
  authenticated = 0;
  throttled = 0;
  operation_code = DRU_FILE_OPERATION_NONE;
  if (plain_user_name) plain_user_name->KOF_remove_all_elements();
  if (plain_password) plain_password->KOF_remove_all_elements();
  account_folder.clear();
  ZQ_RELEASE(login_context);
  ZQ_RELEASE(features);
  ZQ_RELEASE(registration);
  account_lock.DRU_unlock();
  account_busy = 0;
  DRU_Service_Image_Maker::DRU_end_request();
}

void DRU_File_Image_Maker::DRU_render() {
  reply_bytes->KOF_remove_all_elements();
  // The same answer for every request of a locked account or peer.
  if (throttled) return DRU_reply_text("Too Many Attempts");
  // An account whose lock another holder kept past the wait: nothing
  // was checked or changed. A write or a step of a Save is told why (its
  // client shows the reason); the other operations keep their bare word,
  // which their clients read as a code.
  if (account_busy) {
    if (operation_code == DRU_FILE_OPERATION_WRITE || operation_code == DRU_FILE_OPERATION_FILE ||
        operation_code == DRU_FILE_OPERATION_DELETE || operation_code == DRU_FILE_OPERATION_RENAME)
      return DRU_reply_text("Fail: The account is busy: another request is changing it. Please try again in a moment.");
    return DRU_reply_text("Fail");
  }
  switch (operation_code) {
    case DRU_FILE_OPERATION_ADMIN: return DRU_perform_admin_operation();
    case DRU_FILE_OPERATION_DELETE: return DRU_delete_document();
    case DRU_FILE_OPERATION_FEATURES: return DRU_perform_features_operation();
    case DRU_FILE_OPERATION_FILE: return DRU_perform_file_operation();
    case DRU_FILE_OPERATION_LIST: return DRU_perform_list_operation();
    case DRU_FILE_OPERATION_LOGIN: return DRU_perform_login_operation();
    case DRU_FILE_OPERATION_LOGOUT: return DRU_force_logout();
    case DRU_FILE_OPERATION_OBJECT: return DRU_perform_object_operation();
    case DRU_FILE_OPERATION_READ: return DRU_read_file();
    case DRU_FILE_OPERATION_REGISTER: return DRU_perform_register_operation();
    case DRU_FILE_OPERATION_RENAME: return DRU_rename_document();
    case DRU_FILE_OPERATION_TEST: return DRU_reply_text("Pass");
    case DRU_FILE_OPERATION_VALIDATE: return DRU_perform_validate_operation();
    case DRU_FILE_OPERATION_WRITE: return DRU_write_file();
    default: return;
  }
}

// ---- Records ----

void DRU_File_Image_Maker::DRU_read_login_context() {
  if (!login_context && !account_folder.empty()) {
    ZQ_Root *read = file_maker_read_record(account_folder + "/" + KOT_account_login_file_name,
                                           KOT_Account_Login::KOF_class_record(), false);
    login_context = read ? static_cast<KOT_Account_Login *>(read)
                         : static_cast<KOT_Account_Login *>((new KOT_Account_Login)->KOF_init());
  }
  if (!login_context) login_context = static_cast<KOT_Account_Login *>((new KOT_Account_Login)->KOF_init());
}

uint8_t DRU_File_Image_Maker::DRU_write_login_context() {
  if (!login_context || account_folder.empty()) return 0;
  return file_maker_write_record(login_context, account_folder + "/" + KOT_account_login_file_name);
}

void DRU_File_Image_Maker::DRU_read_account_features() {
  if (features || account_folder.empty()) return;
  const std::string file = account_folder + "/" + KOT_account_features_file_name;
  if (ZQ_Root *read = file_maker_read_record(file, KOT_Account_Features::KOF_class_record(), false)) {
    features = static_cast<KOT_Account_Features *>(read);
    return;
  }
  // A missing features file is made from the template (in the text
  // format), or from the defaults.
  features = DRU_copy_account_features_of_folder(account_folder, 1);
}

uint8_t DRU_File_Image_Maker::DRU_write_account_features() {
  if (!features || account_folder.empty()) return 0;
  return file_maker_write_record(features, account_folder + "/" + KOT_account_features_file_name);
}

void DRU_File_Image_Maker::DRU_read_login_registration() {
  if (registration || account_folder.empty()) return;
  ZQ_Root *read = file_maker_read_record(account_folder + "/" + KOT_login_registration_file_name,
                                         KOT_Login_Registration::KOF_class_record(), false);
  registration = read ? static_cast<KOT_Login_Registration *>(read)
                      : static_cast<KOT_Login_Registration *>((new KOT_Login_Registration)->KOF_init());
}

uint8_t DRU_File_Image_Maker::DRU_write_login_registration() {
  if (!registration || account_folder.empty()) return 0;
  return file_maker_write_record(registration, account_folder + "/" + KOT_login_registration_file_name);
}

// ---- Login, logout, validate ----

void DRU_File_Image_Maker::DRU_perform_login_operation() {
  const uint8_t mail = mail_allowed();
  if (!authenticated) {
    if (!mail) return DRU_reply_text("Account Invalid");
    // Account creation by mail: the user name is the new account's address.
    refresh_mail_client();
    ZQ_Ref<KOT_Mail_Message> message((new KOT_Mail_Message)->KOF_init());
    message->recipient->KOF_copy_c_string(KOF_C_String{plain_user_name->characters, plain_user_name->length});
    ZQ_Ref<KOF_String> users(KOF_new_string(DRU_users_folder()));
    switch (mail_client->KOT_create_account_by_mail_users_folder(message.get(), users.get())) {
      case KOT_MAIL_FAILED: return DRU_reply_text("Email Fail");
      case KOT_MAIL_RECIPIENT_REFUSED: return DRU_reply_text("Email Invalid");
      case KOT_MAIL_ACCOUNT_CREATED: return DRU_reply_text("Email Created");
      case KOT_MAIL_ACCOUNT_EXISTS: return DRU_reply_text("Email Exists");
      default: return DRU_reply_text("Fail");
    }
  }
  DRU_read_account_features();
  const uint32_t mode = features->get_KOT_login_security_type();
  const bool two_factor = mail && mode == 2;
  if (two_factor && features->get_KOT_security_token_kind() != KOT_SECURITY_TOKEN_TWO_FACTOR) {
    features->KOT_security_token_kind(nullptr, KOT_SECURITY_TOKEN_TWO_FACTOR);
    DRU_write_account_features();
    send_notice(KOT_SECURITY_TOKEN_TWO_FACTOR, nullptr);
    return DRU_reply_text("Two Factor");
  }
  if (!features->get_KOT_is_active()) return DRU_reply_text("Deactive");
  if (!features->KOT_never_expires() &&
      ZQP_clock_now() > features->get_KOT_expiration_date()->get_KOF_seconds_since_1970())
    return DRU_reply_text("Expired");
  if (two_factor) {
    // The second round: no session token is issued until the mailed token
    // checks; checking clears it whatever the answer.
    const uint8_t passed = bytes && bytes->length &&
                           features->KOT_security_token_kind(bytes, KOT_SECURITY_TOKEN_TWO_FACTOR);
    if (!bytes || !bytes->length) features->KOT_security_token_kind(nullptr, KOT_SECURITY_TOKEN_NONE);
    DRU_write_account_features();
    if (!passed) return DRU_reply_text("Fail");
  }
  KOF_String *issued = login_context->KOT_issue_token(token);
  if (issued != token || !issued) DRU_write_login_context();
  if (report_level() > 1)
    file_maker_print("Login for account " + quoted_user() + (issued ? " succeeded.\n" : " failed.\n"));
  if (!issued) return DRU_reply_text(login_context->get_KOT_login_enabled() ? "Fail" : "Too Many Attempts");
  const std::string session = KOF_text(issued);
  DRU_reply_text(session.c_str());
  if (mail && mode == 1) {
    features->KOT_security_token_kind(nullptr, KOT_SECURITY_TOKEN_LOGIN_NOTICE);
    send_notice(KOT_SECURITY_TOKEN_LOGIN_NOTICE, nullptr);
  }
}

void DRU_File_Image_Maker::DRU_force_logout() {
  KOF_String *removed = authenticated && token ? login_context->KOT_remove_token(token) : nullptr;
  if (removed) DRU_write_login_context();
  if (report_level() > 1)
    file_maker_print("Logout for account " + quoted_user() + (removed ? " succeeded.\n" : " failed.\n"));
  if (!removed) return DRU_reply_text("Fail");
  const std::string text = KOF_text(removed);
  DRU_reply_text(text.c_str());
}

void DRU_File_Image_Maker::DRU_perform_validate_operation() {
  DRU_reply_text(authenticated && token ? "Pass" : "Fail");
}

uint8_t DRU_File_Image_Maker::DRU_authenticates_administrator() {
  const uint32_t weight = DRU_read_request();
  (void)weight;
  if (!authenticated || !token || !token->length) return 0;
  DRU_read_account_features();
  return features && features->get_KOT_is_admin() && features->get_KOT_is_active() && login_context->get_KOT_login_enabled();
}

// ---- Account folders outside a request ----

uint8_t DRU_accept_primed_password(const std::string &folder, const std::string &name, KOT_Account_Login *login,
                                   KOF_String *given, std::string *note) {
  if (note) note->clear();
  if (folder.empty() || !login || !given || !given->length) return 0;
  const std::string quoted = "\"" + KOF_log_escaped(name) + "\"";
  const std::string primed = folder + "/" + DRU_PRIMED_PASSWORD_FILE_NAME;
  std::string contents;
  // Only a regular file is read.
  struct stat info {};
  if (lstat(primed.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !file_maker_read_file(primed, &contents)) {
    if (note && login->password->length == 0) *note = "Primed password for account " + quoted + " does not exist.\n";
    return 0;
  }
  if (contents.empty() || !KOT_secrets_match(contents.data(), uint32_t(contents.size()), given->characters, given->length)) {
    if (note) *note = "Primed password for account " + quoted + " is invalid.\n";
    return 0;
  }
  if (note)
    *note = "Primed password for account " + quoted + " is read from a clear text file; remove \"" +
            DRU_PRIMED_PASSWORD_FILE_NAME + "\" now that the account keeps it hashed.\n";
  login->KOT_store_password(given);
  if (!login->user_name->length) login->user_name->KOF_copy_c_string(KOF_C_String{name.data(), uint32_t(name.size())});
  file_maker_write_record(login, folder + "/" + KOT_account_login_file_name);
  return 1;
}

KOT_Account_Features *DRU_copy_account_features_of_folder(const std::string &folder, uint8_t defaults) {
  if (folder.empty()) return nullptr;
  const std::string file = folder + "/" + KOT_account_features_file_name;
  if (ZQ_Root *read = file_maker_read_record(file, KOT_Account_Features::KOF_class_record(), false))
    return static_cast<KOT_Account_Features *>(read);
  ZQ_Root *initial = file_maker_read_record(folder + "/" + DRU_INITIAL_FEATURES_FILE_NAME,
                                            KOT_Account_Features::KOF_class_record(), true);
  if (!initial && !defaults) return nullptr;
  auto *features = initial ? static_cast<KOT_Account_Features *>(initial)
                           : static_cast<KOT_Account_Features *>((new KOT_Account_Features)->KOF_init());
  if (!file_maker_exists(file)) file_maker_write_record(features, file);
  return features;
}

namespace {

// Why a name is no account name ("" when it is one), the name shown as the
// log shows outside text.
std::string file_maker_name_refusal(const std::string &name) {
  if (KOF_is_confined_name(name)) return {};
  const std::string shown = "\"" + KOF_log_escaped(name) + "\"";
  bool control = false, separator = false;
  for (const char c : name) {
    control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    separator = separator || c == '/' || c == '\\';
  }
  if (name.empty()) return "an account name is needed";
  if (control) return "the account name " + shown + " holds control characters";
  if (separator) return "the account name " + shown + " must be a single name, without \"/\" or \"\\\"";
  return "the account name " + shown + " is not a name (\".\" and \"..\" are not)";
}

// Takes the lock of a named account for the account command, with the
// reason when it cannot (no such account, or a symbolic link in its
// place, or its lock kept past the wait).
bool file_maker_lock_account(DRU_Account_Lock &lock, const std::string &name, std::string *error,
                             double seconds = -1) {
  const std::string users = DRU_File_Image_Maker::DRU_users_folder();
  if (seconds < 0) seconds = DRU_account_lock_seconds();
  switch (lock.DRU_lock(users, name, seconds, DRU_ACCOUNT_LOCK_CHANGING)) {
    case DRU_ACCOUNT_LOCKED: return true;
    case DRU_ACCOUNT_BUSY:
      if (error) {
        char wait[32];
        snprintf(wait, sizeof wait, "%g", seconds);
        *error = "the account is in use: its lock was not free within " + std::string(wait) +
                 " s (\"" + DRU_ACCOUNT_LOCK_SECONDS_KEY + "\"); nothing was changed";
      }
      return false;
    default:
      if (error) {
        struct stat info {};
        const std::string entry = users + "/" + name;
        if (lstat(entry.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
          *error = "\"" + KOF_log_escaped(name) + "\" in the users folder is a symbolic link, not an account";
        else
          *error = "there is no account \"" + KOF_log_escaped(name) + "\"";
      }
      return false;
  }
}

}  // namespace

uint8_t DRU_account_name_is_sound(const std::string &name, std::string *error) {
  const std::string refusal = file_maker_name_refusal(name);
  if (refusal.empty()) return 1;
  if (error) *error = refusal;
  return 0;
}

uint8_t DRU_make_account(const std::string &name, KOF_String *password, KOT_Account_Features *features,
                         std::string *error, double seconds) {
  if (const std::string refusal = file_maker_name_refusal(name); !refusal.empty()) {
    if (error) *error = refusal;
    return 0;
  }
  if (!password || !password->length) {
    if (error) *error = "an empty password accepts no login";
    return 0;
  }
  if (!features) {
    if (error) *error = "no features record";
    return 0;
  }
  ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
  login->set_KOT_access_type(features->get_KOT_access_type());
  login->set_KOT_login_enabled(features->get_KOT_is_active() == 1 ? 1 : 0);
  if (!login->KOT_store_password(password)) {
    if (error) *error = "the password cannot be stored";
    return 0;
  }
  login->user_name->KOF_copy_c_string(KOF_C_String{name.data(), uint32_t(name.size())});
  // The folder is made when missing (never through a link in its place),
  // then the records are written whole under the account's lock.
  const std::string users = DRU_File_Image_Maker::DRU_users_folder();
  const std::string folder = users + "/" + name;
  const bool made = ::mkdir(folder.c_str(), 0700) == 0;
  if (!made && errno != EEXIST) {
    if (error) *error = "the account folder " + KOF_log_escaped(folder) + " cannot be made: " + strerror(errno);
    return 0;
  }
  DRU_Account_Lock lock;
  if (!file_maker_lock_account(lock, name, error, seconds)) {
    if (made) ::rmdir(folder.c_str());
    return 0;
  }
  if (!file_maker_write_record(login.get(), folder + "/" + KOT_account_login_file_name) ||
      !file_maker_write_record(features, folder + "/" + KOT_account_features_file_name)) {
    if (error) *error = "the account files in " + KOF_log_escaped(folder) + " cannot be written";
    // A folder this command made goes again with what it wrote.
    if (made) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
    return 0;
  }
  return 1;
}

uint8_t DRU_remove_account(const std::string &name, std::string *error, double seconds) {
  if (const std::string refusal = file_maker_name_refusal(name); !refusal.empty()) {
    if (error) *error = refusal;
    return 0;
  }
  DRU_Account_Lock lock;
  if (!file_maker_lock_account(lock, name, error, seconds)) return 0;
  // The folder held is the account's own (no link): what is inside goes
  // with it, links as links.
  std::error_code failure;
  std::filesystem::remove_all(lock.DRU_folder(), failure);
  if (failure) {
    if (error) *error = "the account folder " + KOF_log_escaped(lock.DRU_folder()) + " cannot be removed: " + failure.message();
    return 0;
  }
  lock.DRU_remove_lock_file();
  return 1;
}

uint8_t DRU_set_account_active(const std::string &name, uint8_t active, std::string *error) {
  if (const std::string refusal = file_maker_name_refusal(name); !refusal.empty()) {
    if (error) *error = refusal;
    return 0;
  }
  DRU_Account_Lock lock;
  if (!file_maker_lock_account(lock, name, error)) return 0;
  const std::string folder = lock.DRU_folder();
  ZQ_Ref<KOT_Account_Features> features(DRU_copy_account_features_of_folder(folder, 1));
  if (!features.get()) {
    if (error) *error = "the features of \"" + KOF_log_escaped(name) + "\" cannot be read";
    return 0;
  }
  features->set_KOT_is_active(active ? 1 : 0);
  if (!file_maker_write_record(features.get(), folder + "/" + KOT_account_features_file_name)) {
    if (error) *error = "the features of \"" + KOF_log_escaped(name) + "\" cannot be written";
    return 0;
  }
  return 1;
}
