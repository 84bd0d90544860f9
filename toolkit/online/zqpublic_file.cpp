/*
 * Gives programs whole-file reads and writes through one owned file object, which an update call
 * first points at a path. The account form checks the password and then sets the path, while the
 * plain form sets a path and needs no password. Both leave their verdict in the authorised flag,
 * and the create and read methods test that flag and the path before they touch the disk. The
 * users folder is shared by all instances and guarded by a mutex, and its default is filled in
 * once.
 */
#include "toolkit/online/zqpublic_file.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_resource_directory.h"
#include "toolkit/model/public/zqpublic_values.h"
#include "toolkit/online/kot_credentials.h"

#include <mutex>
#include <string>

namespace {

std::mutex folder_mutex;
KOF_String *users_folder = nullptr;  // guarded by folder_mutex

// A null wrapper reads as empty text, so a missing path ends up in the same refusal as an empty
// one.
std::string text_of(const KOF_String *s) { return KOF_text(s); }
std::string text_of(const ZQPUBLIC_String *s) { return s ? KOF_text(s->get_KOT_string_value()) : std::string(); }

void print(const std::string &text) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters({text.data(), uint32_t(text.size())});
}

// The same bytes, compared in time that depends on the lengths only.
bool same_secret(const std::string &stored, const std::string &given) {
  return KOT_secrets_match(stored.data(), uint32_t(stored.size()), given.data(), uint32_t(given.size())) != 0;
}

// By hand: the public file's camel-case names (outside the generator's
// naming rule), which outside callers send.
const ZQ_Method_Entry k_methods[] = {
    ZQ_METHOD("updateToPath:documentName:username:password:",
              &ZQPUBLIC_File::updateToPath_documentName_username_password),
    ZQ_METHOD("updateToPath:", &ZQPUBLIC_File::updateToPath),
    ZQ_METHOD("createFileWithContentString:", &ZQPUBLIC_File::createFileWithContentString),
    ZQ_METHOD("createFileWithContentBytes:", &ZQPUBLIC_File::createFileWithContentBytes),
    ZQ_METHOD("readFileContentToBytes:", &ZQPUBLIC_File::readFileContentToBytes),
};

}  // namespace

ZQ_DEFINE_CLASS(ZQPUBLIC_File, ZQ_Root, k_methods, {})

extern "C" void KOT_init_public_file_class(void) {
  static std::once_flag once;
  std::call_once(once, [] {
    std::lock_guard<std::mutex> lock(folder_mutex);
    // The once flag stops a second default, but it does not know of KOT_set_users_folder. Without
    // this test a folder chosen earlier would be overwritten when the first instance is made.
    if (users_folder) return;  // set before the first instance
    // Only the name: the folders are made when an account first writes
    // there, never at start-up.
    users_folder = (new KOF_String)->KOF_init_with_capacity(1024);
    KOF_String *library = KOF_Resource_Directory::get_KOF_library_directory_path();
    users_folder->KOF_copy_characters_length(library->characters, library->length);
    users_folder->KOF_append_c_string({"/Quorvel/Server/Users", 21});
  });
}

// Changes the text inside the one shared string. A file that was already pointed at an account
// keeps its path, because the root is read at each account update.
void ZQPUBLIC_File::KOT_set_users_folder(KOF_String *folder) {
  std::lock_guard<std::mutex> lock(folder_mutex);
  if (!users_folder) users_folder = (new KOF_String)->KOF_init_with_capacity(1024);
  if (folder) users_folder->KOF_copy_characters_length(folder->characters, folder->length);
}

KOF_String *ZQPUBLIC_File::KOT_users_folder() {
  KOT_init_public_file_class();
  return users_folder;
}

ZQPUBLIC_File *ZQPUBLIC_File::KOF_init() {
  ZQ_Root::KOF_init();
  KOT_init_public_file_class();
  // Running init again keeps the file object already held, so it is neither leaked nor replaced.
  if (!file) file = (new KOF_File)->KOF_init();
  is_authorised = 1;
  is_account_file = 0;
  return this;
}

ZQPUBLIC_File::~ZQPUBLIC_File() { ZQ_RELEASE(file); }

void ZQPUBLIC_File::set_KOT_public_file_object(KOF_File *object) { ZQ_assign_retained(file, object); }

// Blocks access twice: the flag is cleared and the path emptied, and the create and read methods
// test both. The instance stays usable, since a later successful update sets both again.
void ZQPUBLIC_File::refuse(const char *why) {
  is_authorised = 0;
  file->KOF_set_path_text("");
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("updateToPath:documentName:username:password:"), this, KOF_note(why));
}

// With root R, user "ada", book "Notes" and path "pages/a.html", the password is read from
// R/ada/password.txt and the file becomes R/ada/Notes.zqibook/pages/a.html.
void ZQPUBLIC_File::updateToPath_documentName_username_password(ZQPUBLIC_String *path, ZQPUBLIC_String *book,
                                                                ZQPUBLIC_String *user,
                                                                ZQPUBLIC_String *password) {
  is_account_file = 1;
  const std::string user_name = text_of(user), book_name = text_of(book);
  std::string inside;
  if (!KOF_is_confined_name(user_name)) return refuse("The user name is not a single name; refused.");
  if (!KOF_is_confined_name(book_name)) return refuse("The book name is not a single name; refused.");
  std::string root;
  {
    // The lock covers just the copy of the root, so no file is read while other threads wait for
    // the folder.
    std::lock_guard<std::mutex> lock(folder_mutex);
    root = text_of(users_folder);
  }
  const std::string account = root + "/" + user_name;
  // The path must stay inside the book: relative (no "/" or "~" first) and
  // confined below the users folder as user / book.zqibook / path.
  const std::string relative = text_of(path);
  // This must look at the path on its own: once joined behind the book name, a leading "/" or "~"
  // is no longer at the front.
  if (relative.empty() || relative[0] == '/' || relative[0] == '~')
    return refuse("The path leaves the book; refused.");
  inside = KOF_confined_path(root, user_name + "/" + book_name + ".zqibook/" + relative);
  if (inside.empty()) return refuse("The path leaves the book; refused.");

  // The same file object serves first for the password file and then for the target, so its
  // attributes are refreshed before its existence is asked.
  file->KOF_set_path_text((account + "/password.txt").c_str());
  file->KOF_refresh_attributes();
  if (file->get_KOF_exists()) {
    ZQ_Ref<KOF_String> stored((new KOF_String)->KOF_init());
    file->KOF_read_contents_into_string(stored.get());
    if (same_secret(text_of(stored.get()), text_of(password))) {
      is_authorised = 1;
    } else {
      is_authorised = 0;
      print("Password for account \"" + user_name + "\" is invalid.\n");
    }
  } else {
    print("Password file for account \"" + user_name + "\" does not exist.\n");
    is_authorised = 0;
  }
  // Runs after a failed check too, so the object never stays pointed at the password file. The
  // cleared flag then keeps the target closed.
  file->KOF_set_path_text(inside.c_str());
}

// Lifts an earlier refusal or failed password, since both flags are set afresh.
void ZQPUBLIC_File::updateToPath(ZQPUBLIC_String *path) {
  file->KOF_set_path_text(text_of(path).c_str());
  is_authorised = 1;
  is_account_file = 0;
}

// The text is written into the file's folder as it stands: a missing
// folder is not made, and the write then fails (and says so).
uint8_t ZQPUBLIC_File::createFileWithContentString(ZQPUBLIC_String *text) {
  if (!is_authorised || !text || !text->get_KOT_string_value() || !file->get_KOF_path() ||
      file->get_KOF_path()->length == 0)
    return 0;
  return file->KOF_write_contents_from_string(text->get_KOT_string_value());
}

// The folders on the way are made first.
uint8_t ZQPUBLIC_File::createFileWithContentBytes(ZQPUBLIC_Bytes *bytes) {
  if (!is_authorised || !bytes || !bytes->get_KOT_bytes_value() || !file->get_KOF_path() ||
      file->get_KOF_path()->length == 0)
    return 0;
  if (file->KOF_create_directory_path() == 0) return 0;
  return file->KOF_write_contents_from_bytes(bytes->get_KOT_bytes_value());
}

// Unless the bytes object is null or holds no value, a refused, unset or absent file empties the
// target, so the caller never takes old bytes for the file's content.
void ZQPUBLIC_File::readFileContentToBytes(ZQPUBLIC_Bytes *bytes) {
  if (!bytes || !bytes->get_KOT_bytes_value()) return;
  KOF_Bytes *target = bytes->get_KOT_bytes_value();
  if (is_authorised && file->get_KOF_path() && file->get_KOF_path()->length) {
    // The file may have been made or removed since the path was set, so its state is looked up at
    // each read.
    file->KOF_refresh_attributes();
    if (file->get_KOF_exists()) return file->KOF_read_contents_into_bytes(target);
  }
  target->KOF_remove_all_elements();
}
