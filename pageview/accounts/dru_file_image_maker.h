// The "file" maker: server accounts and their files. Every request names an
// account by user name and password (the toolkit's scrambled transport
// form) and, except to log in, one of the account's session tokens; then
// one operation runs: logging in and out (with the attempt limit, expiry
// and a second factor by mail), the account's records, its books and
// files, and the administration of other accounts and of the server's
// preferences. Replies are short texts without a line end, a session
// token, an encoded record, file bytes or nothing.
//
// Names and paths from the request never leave their folders: user and
// book names are single names, "path" and "to_path" stay inside the
// account folder (or the book), and a symbolic link leading out refuses
// them. Passwords are kept as Argon2id strings; a password an older
// release stored in the clear (or a primed "password.txt") logs in and is
// rewritten hashed. A read-only account changes nothing.
#pragma once

#include "pageview/accounts/dru_account_lock.h"
#include "pageview/accounts/dru_service_image_maker.h"

#include <string>

class KOF_String;
class KOF_String_List;
class KOT_Account_Features;
class KOT_Account_Login;
class KOT_Login_Registration;
class KOT_Mail_Client;
class KOT_Mail_Message;
class KOT_Server_Preferences;
class DRU_Page_View_Server;

// The operations in name order: the code is the position plus 1.
enum DRU_File_Operation : uint8_t {
  DRU_FILE_OPERATION_NONE = 0,
  DRU_FILE_OPERATION_ADMIN,
  DRU_FILE_OPERATION_DELETE,
  DRU_FILE_OPERATION_FEATURES,
  DRU_FILE_OPERATION_FILE,
  DRU_FILE_OPERATION_LIST,
  DRU_FILE_OPERATION_LOGIN,
  DRU_FILE_OPERATION_LOGOUT,
  DRU_FILE_OPERATION_OBJECT,
  DRU_FILE_OPERATION_READ,
  DRU_FILE_OPERATION_REGISTER,
  DRU_FILE_OPERATION_RENAME,
  DRU_FILE_OPERATION_TEST,
  DRU_FILE_OPERATION_VALIDATE,
  DRU_FILE_OPERATION_WRITE,
};

// The commands of the "file" operation ("beginsave" ... "write").
constexpr uint32_t DRU_FILE_COMMAND_COUNT = 11;

class DRU_File_Image_Maker : public DRU_Service_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_File_Image_Maker)

  // Key handles.
  KOF_String *bytes_key = nullptr, *command_key = nullptr, *document_name_key = nullptr,
             *new_document_name_key = nullptr, *new_user_name_key = nullptr, *new_user_password_key = nullptr,
             *operation_key = nullptr, *password_key = nullptr, *path_key = nullptr, *to_path_key = nullptr,
             *token_key = nullptr, *username_key = nullptr;
  // The request's values (the request's own strings, valid for one request).
  KOF_String *user_name = nullptr, *password = nullptr, *token = nullptr, *operation = nullptr,
             *document_name = nullptr, *path = nullptr, *bytes = nullptr;
  uint8_t authenticated = 0;
  // 1 when the account name or the peer is locked out: every operation is
  // answered "Too Many Attempts" and no password is checked.
  uint8_t throttled = 0;
  uint8_t operation_code = DRU_FILE_OPERATION_NONE;
  // Unscrambled credentials (owned; emptied after each request).
  KOF_String *plain_user_name = nullptr;
  KOF_String *plain_password = nullptr;
  // The account folder of an accepted user name (empty otherwise), and
  // its lock, held from the reading of its records to the end of the
  // request.
  std::string account_folder;
  DRU_Account_Lock account_lock;
  // 1 when the account's lock was not free within the wait: the request
  // is answered "Fail", and nothing counted.
  uint8_t account_busy = 0;
  // Records read for the request (owned, released after it).
  KOT_Account_Login *login_context = nullptr;
  KOT_Account_Features *features = nullptr;
  KOT_Login_Registration *registration = nullptr;
  // Sorted name lists (owned).
  KOF_String_List *operation_names = nullptr, *admin_commands = nullptr, *file_commands = nullptr,
                  *object_commands = nullptr;
  // The private copy of the server preferences and the mail client made for
  // it (owned, kept between requests).
  KOT_Server_Preferences *private_preferences = nullptr;
  KOT_Mail_Client *mail_client = nullptr;
  double mail_client_stamp = -1;

  DRU_File_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  uint32_t DRU_read_request() override;
  // A request of a session this process serves, for its own account: the
  // document operations only (list, delete, rename, read, write, file),
  // vouched for by one of the account's session tokens instead of the
  // password; 2 when accepted, 0 otherwise.
  virtual uint32_t DRU_read_in_process_request();
  // Serves one request of the socket layer's text form in process (the
  // process's own account service): 1 with the reply bytes when accepted.
  static uint8_t DRU_serve_in_process_reply(KOF_String *payload, KOF_Bytes *reply);
  void DRU_render() override;
  void DRU_end_request() override;

  // ---- Class set-up and folders ----
  static void DRU_set_up_file_maker_class();
  // The users folder (under the run root's library folder unless set) and
  // the server preferences folder.
  static std::string DRU_users_folder();
  static void set_DRU_users_folder(const char *folder);
  // The server preferences record every maker shares (the application's,
  // else one of the process); tests may set their own.
  static KOT_Server_Preferences *DRU_shared_server_preferences();
  static void set_DRU_shared_server_preferences(KOT_Server_Preferences *record);

  // ---- Records of the account folder ----
  void DRU_read_login_context();
  uint8_t DRU_write_login_context();
  void DRU_read_account_features();
  uint8_t DRU_write_account_features();
  void DRU_read_login_registration();
  uint8_t DRU_write_login_registration();

  // ---- Account operations ----
  void DRU_perform_login_operation();
  void DRU_force_logout();
  void DRU_perform_validate_operation();

  // ---- Document operations ----
  void DRU_perform_list_operation();
  void DRU_delete_document();
  void DRU_rename_document();
  void DRU_perform_file_operation();
  void DRU_read_file();
  void DRU_write_file();
  void DRU_copy_file();
  void DRU_move_file();
  void DRU_remove_file();
  void DRU_make_directory();
  void DRU_make_directory_path();
  void DRU_update_from_file_system();
  // A book written whole: a save begins (the book copied into a staging
  // folder beside it, where the save's file operations then go), is put in
  // place in one step, or is dropped.
  void DRU_begin_book_save();
  void DRU_commit_book_save();
  void DRU_cancel_book_save();
  // The name of file command `index` (in name order).
  static KOF_C_String DRU_file_command_name(uint32_t index);

  // ---- Records and administration ----
  void DRU_perform_object_operation();
  void DRU_perform_features_operation();
  void DRU_perform_register_operation();
  void DRU_perform_admin_operation();
  void DRU_change_account_features(KOT_Account_Features *posted);
  void DRU_reply_account_features();
  void DRU_change_registration(KOT_Login_Registration *posted);
  void DRU_reply_registration();
  void DRU_reply_server_preferences();
  void DRU_perform_unprivileged_admin_operation();
  void DRU_delete_own_account();
  void DRU_admin_create_account();
  void DRU_admin_delete_account();
  void DRU_admin_reply_features();
  void DRU_admin_reply_registration();
  void DRU_admin_reply_login_context();
  void DRU_admin_reply_roster();

  // Whether the request's credentials and token name an administrator (the
  // execute maker's check): reads the request's keys itself.
  uint8_t DRU_authenticates_administrator();

  uint8_t get_DRU_authenticated() const { return authenticated; }
  uint8_t get_DRU_operation_code() const { return operation_code; }
  KOT_Account_Login *get_DRU_login_context() const { return login_context; }
  KOT_Account_Features *get_DRU_account_features() const { return features; }

 protected:
  ~DRU_File_Image_Maker() override;

 private:
  // The request's keys into the value fields (credentials unscrambled);
  // 0 without a key reader.
  uint8_t read_request_keys();
  void DRU_move_or_copy(uint8_t move);
  DRU_Page_View_Server *file_maker_server() const;
  uint8_t mail_allowed() const;
  int32_t report_level() const;
  void refresh_mail_client();
  std::string quoted_user() const;
  // The folder a document name (or none) gives inside the account folder;
  // empty when the name is refused.
  std::string document_base();
  // The folder the file operations of the request go to: the staging
  // folder of a save of the book under way, else the document base.
  std::string file_base();
  // The confined target of a relative path below the base, or empty.
  std::string target_of(KOF_String *relative, const std::string &base);
  uint8_t refuse_read_only(const char *opening);
  void reply_encoded(ZQ_Root *record);
  ZQ_Root *decode_posted(ZQ_Class *cls);
  std::string other_account_folder();
  std::string other_account_name();
  uint32_t send_notice(uint32_t kind, KOT_Login_Registration *to);
};

// ---- Account folders outside a request ----
// These serve the web maker's login and the program's account command as
// they serve the "file" maker.

// The client access bits of the account features.
enum DRU_Client_Access : uint32_t {
  DRU_CLIENT_ACCESS_WEB = 1,
  DRU_CLIENT_ACCESS_MOBILE = 2,
  DRU_CLIENT_ACCESS_DESKTOP = 4,
};

// The file an administrator may put in an account folder: the password in
// the clear, the whole file (read once and then kept hashed), and the
// features template in the text dictionary format.
inline constexpr char DRU_PRIMED_PASSWORD_FILE_NAME[] = "password.txt";
inline constexpr char DRU_INITIAL_FEATURES_FILE_NAME[] = "account_features_initial.zqidefinition";

// The primed password of the account folder: when "password.txt" exists and
// holds exactly `given` (constant-time compare), the login context takes it
// as an Argon2id string (and the name when it has none) and is written;
// YES then. `note` (when given) receives the console line that tells what
// happened ("... is invalid.", "... does not exist." or the advice to
// remove the file), empty when there is nothing to say.
uint8_t DRU_accept_primed_password(const std::string &folder, const std::string &name, KOT_Account_Login *login,
                                   KOF_String *given, std::string *note);
// An account record file decoded (a new reference), or nil: only a
// regular file that is no symbolic link is read. Writing one writes it
// whole (the atomic write), never through a symbolic link.
ZQ_Root *DRU_read_account_record(const std::string &path, ZQ_Class *cls);
uint8_t DRU_write_account_record(ZQ_Root *record, const std::string &path);

// The account features of the folder (a new reference): its features file;
// or, without one, the initial template (written as the features file);
// or, when `defaults` is YES, a default record (written too). Nil
// otherwise.
KOT_Account_Features *DRU_copy_account_features_of_folder(const std::string &folder, uint8_t defaults);

// Makes the account `name` in the users folder, as the administration's
// "create" does: the folder (made when missing), a login context with the
// password stored as an Argon2id string, the features' read-only flag,
// active when the features are, and the user name; then the features
// record. An existing account's login context (its sessions with it) and
// features are replaced. NO, with a reason, when the name is not a single
// name, the password is empty or a file cannot be written. The changes
// wait for the account's lock at most `seconds` (below 0: the lock wait
// setting, as the account command waits; a server request passes its own
// shorter wait).
uint8_t DRU_make_account(const std::string &name, KOF_String *password, KOT_Account_Features *features,
                         std::string *error, double seconds = -1);
// YES when the name gives an account folder in the users folder; else NO
// with the reason the account operations give (the account command asks
// before it reads a password).
uint8_t DRU_account_name_is_sound(const std::string &name, std::string *error);
// Removes the account folder with everything in it (and its lock file).
uint8_t DRU_remove_account(const std::string &name, std::string *error, double seconds = -1);
// Sets the features' active flag (0: every later login is refused with
// "Deactive"); the folder and its books stay.
uint8_t DRU_set_account_active(const std::string &name, uint8_t active, std::string *error);

// A book's save left this many seconds without a request is taken as given
// up: a new save of the book may then begin (before, it is refused).
inline constexpr double DRU_BOOK_SAVE_IDLE_LIMIT = 120.0;
void DRU_set_book_save_idle_limit(double seconds);
// Removes what saves of a stopped process left in the account folders of
// the users folder (staging folders; a folder set aside goes back to its
// name). The program does this at its start.
void DRU_remove_left_book_stagings();

extern "C" {
void DRU_init_file_image_maker(int32_t mode);
// The user defaults that set the cost of new password hashes.
extern const char DRU_PASSWORD_HASH_PASSES_KEY[];
extern const char DRU_PASSWORD_HASH_MEMORY_KEY[];
}

// The process's own account service (see KOT_set_in_process_account_service).
extern "C" uint8_t DRU_serve_in_process_account_request(KOF_String *payload, KOF_Bytes *reply);
