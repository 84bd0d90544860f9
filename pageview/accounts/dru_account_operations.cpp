// The "file" maker's document operations (books and files of the account
// folder) and its record and administration operations.
#include "pageview/accounts/dru_file_image_maker.h"

#include "foundation/text/kof_log_text.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_staged_folder.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/preferences/dru_application_preferences.h"
#include "pageview/server/dru_page_view_server.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_mail_client.h"
#include "toolkit/online/kot_server_preferences.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

// Adds no line end of its own, so each caller closes its message with a newline. The text goes out
// by pointer and length, which need no closing null.
void account_ops_print(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

// An array, not a pointer, so sizeof counts its characters and the closing null: 9 here. Code that
// needs the length of the extension takes sizeof less 1, which is 8.
constexpr char account_ops_book_extension[] = ".zqibook";

// Whether the entry is a book: a real folder (no link) holding a "format" file.
bool account_ops_is_book(const std::string &folder) {
  struct stat info {};
  // lstat looks at the entry itself, so a symbolic link to a real book folder fails the S_ISDIR
  // test and is not listed as a book.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return lstat((folder + "/format").c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Counts a symbolic link as existing even when it points nowhere, which makes a name taken by such
// a link unavailable to a rename. An empty path, or one that lstat cannot reach for whatever
// cause, counts as not existing.
bool account_ops_exists(const std::string &path) {
  struct stat info {};
  return !path.empty() && lstat(path.c_str(), &info) == 0;
}

// The names of the folder's entries (not "." or ".."), sorted.
std::vector<std::string> account_ops_entries(const std::string &folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error-code forms are used, so nothing is thrown for a missing or unreadable folder: the
  // loop does not start and the result is empty. An error part way ends the loop, and the names
  // gathered up to there are returned.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  // The file system gives entries in no set order. Sorting makes two replies for the same folder
  // the same.
  std::sort(names.begin(), names.end());
  return names;
}

// Returns a new list, which the callers put into a ZQ_Ref at once. The extra one keeps the asked
// capacity above zero when there are no names.
KOF_String_List *account_ops_list(const std::vector<std::string> &names) {
  auto *list = (new KOF_String_List)->KOF_init_with_capacity(uint32_t(names.size()) + 1);
  for (const std::string &name : names) list->KOF_append_c_string(KOF_C_String{name.data(), uint32_t(name.size())});
  return list;
}

uint8_t account_ops_remove_tree(const std::string &path) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  // remove_all reports no error for a path that is already gone, so that counts as done. The
  // second look catches an entry that stands at the path in spite of an errorless removal, such as
  // one made there meanwhile.
  return !error && !account_ops_exists(path);
}

// Turns a mail result into the word the client reads. A failed mail has its own word, apart from
// the plain "Fail" that a result without a case gets. The strings are literals, so the pointer
// stays valid for the caller.
const char *account_ops_mail_reply(uint32_t result) {
  switch (result) {
    case KOT_MAIL_SENT: return "Pass";
    case KOT_MAIL_FAILED: return "Email Fail";
    case KOT_MAIL_RECIPIENT_REFUSED: return "Email Invalid";
    case KOT_MAIL_ACCOUNT_CREATED: return "Email Created";
    case KOT_MAIL_ACCOUNT_EXISTS: return "Email Exists";
    default: return "Fail";
  }
}

// The books whose save is under way: a book's path, the staging folder
// its save writes into until it is put in place whole, the session that
// runs it, the folder it was read from, and when it was last used. One
// save of a book runs at a time.
struct Book_Save {
  std::string staging;
  // The text of the session token that began the save. Lookups compare it, so another session of
  // the same account does not get at this staging folder.
  std::string owner;
  // Taken before the copy begins and handed to the swap at commit, so that the save can tell
  // whether the book at the name is still the one it started from. It also records that no book
  // stood there, for a new one.
  KOF_Folder_Identity source;
  // On the steady clock, so setting the system time neither ends a save early nor keeps it alive.
  std::chrono::steady_clock::time_point used;
};

// The lock covers the map and the idle limit alike. No function here does file work while holding
// it, so a long copy of one book does not stop requests for another.
struct Book_Saves {
  std::mutex lock;
  // Keyed by the path the book has in the end, as document_base() gives it, not by the staging
  // path. One key has one entry, which is what limits a book to one save.
  std::map<std::string, Book_Save> of_book;
  // A save left this long without a request is taken as given up.
  double idle_limit = DRU_BOOK_SAVE_IDLE_LIMIT;
};

Book_Saves &book_saves() {
  // Made on first use, which the language guards against two threads at once, and never deleted,
  // so a thread that still runs while the process ends can use the table.
  static Book_Saves *saves = new Book_Saves;
  return *saves;
}

// A request without a token gives an empty owner text, so the table code never handles a null
// token.
std::string token_text(KOF_String *token) { return token ? KOF_text(token) : std::string(); }

// The staging folder of the book's save when the session runs it (its
// use noted), else empty.
std::string staging_of_book(const std::string &book, const std::string &owner) {
  Book_Saves &saves = book_saves();
  std::lock_guard<std::mutex> hold(saves.lock);
  auto found = saves.of_book.find(book);
  if (found == saves.of_book.end() || found->second.owner != owner) return std::string();
  // Each file operation that asks for its base folder passes here, so a save stays alive as long
  // as its requests come closer together than the idle limit. With a limit of 60 seconds, one
  // request every 50 seconds keeps it for hours.
  found->second.used = std::chrono::steady_clock::now();
  return found->second.staging;
}

// Whether a staging folder belongs to a save under way (this process's
// or another running process's).
bool staging_in_use(const std::string &path) {
  // Asked before the lock is taken, since the table knows only the saves of this process. The
  // clean-up functions get staging_in_use as a callback, so they must not be called with the
  // table's lock held: this function takes that lock itself and the mutex cannot be taken twice.
  if (KOF_staging_of_other_live_process(path)) return true;
  Book_Saves &saves = book_saves();
  std::lock_guard<std::mutex> hold(saves.lock);
  // The map is keyed by book, so a staging path is found only by going through the entries.
  for (const auto &entry : saves.of_book)
    if (entry.second.staging == path) return true;
  return false;
}

// Takes the session's save of the book out of the table: the save, with
// an empty staging folder when the session runs none.
Book_Save end_book_save(const std::string &book, const std::string &owner) {
  // Finding and erasing happen under one hold of the lock, so of two requests that end the same
  // save at once just one gets the staging path. From then on the caller alone answers for that
  // folder and must put it in place or remove it.
  Book_Saves &saves = book_saves();
  std::lock_guard<std::mutex> hold(saves.lock);
  auto found = saves.of_book.find(book);
  if (found == saves.of_book.end() || found->second.owner != owner) return Book_Save{};
  // Copied out first, because erasing the entry ends the life of what the iterator points to.
  Book_Save save = found->second;
  saves.of_book.erase(found);
  return save;
}

// Enters a save of the book for the session. A save of another session,
// or an earlier one of the same session, that is still used refuses it;
// one left idle past the limit is given up (its staging folder in
// `dropped`) and the new one takes its place.
bool claim_book_save(const std::string &book, const Book_Save &save, std::string *dropped) {
  // The check and the entry share one hold of the lock. If it were let go between them, two
  // sessions could both find the book free and both begin a save.
  Book_Saves &saves = book_saves();
  std::lock_guard<std::mutex> hold(saves.lock);
  auto found = saves.of_book.find(book);
  if (found != saves.of_book.end()) {
    const double idle = std::chrono::duration<double>(std::chrono::steady_clock::now() - found->second.used).count();
    // An idle time equal to the limit already gives way. With a limit of 60 seconds, a save last
    // used 59 seconds ago refuses the new one, and one last used 60 seconds ago is replaced.
    if (idle < saves.idle_limit) return false;
    *dropped = found->second.staging;
    // Only the table entry goes here. The folder itself is left to the caller, who deletes it
    // after the lock is released, as removing a large tree takes time.
    saves.of_book.erase(found);
  }
  saves.of_book[book] = save;
  return true;
}

// Whether another session's save of the book is under way: the book is
// then written by that save alone.
bool other_save_under_way(const std::string &book, const std::string &owner) {
  // Does not look at the idle time: an entry counts until its own session ends it or
  // claim_book_save replaces it. When no document is named the path is the account folder, which
  // never enters the table, so the answer is false.
  Book_Saves &saves = book_saves();
  std::lock_guard<std::mutex> hold(saves.lock);
  auto found = saves.of_book.find(book);
  return found != saves.of_book.end() && found->second.owner != owner;
}

bool same_identity(const KOF_Folder_Identity &a, const KOF_Folder_Identity &b) {
  // Two places where nothing stands are the same, and their device and inode are not compared. So
  // a new book passes while its name stays free, and a book that appears there during the copy
  // makes the two differ.
  return a.exists == b.exists && (!a.exists || (a.device == b.device && a.inode == b.inode));
}

// The reason a write failed, from errno.
std::string write_failure(int cause) {
  // A cause of 0 means that no system call left a reason, and strerror(0) would read like a
  // success, so that case has its own text.
  return cause ? std::strerror(cause) : "The file could not be written whole.";
}

}  // namespace

// ---- Paths ----

std::string DRU_File_Image_Maker::file_base() {
  // The folder that file operations work in. For the session that saves the book it is the staging
  // folder, so that session reads back what it has just written while the others still read the
  // book as it was. Asking also renews the save's idle time.
  const std::string base = document_base();
  if (base.empty() || base == account_folder) return base;
  const std::string staging = staging_of_book(base, token_text(token));
  return staging.empty() ? base : staging;
}

std::string DRU_File_Image_Maker::document_base() {
  // Has three outcomes that callers must tell apart: empty for a refused name or no account, the
  // account folder when no document is named, and otherwise the path of the book, which need not
  // exist.
  if (account_folder.empty()) return "";
  if (!document_name || !document_name->length) return account_folder;
  const std::string name = KOF_text(document_name) + account_ops_book_extension;
  // The name is checked as the client sent it, before the extension counts. A name of ".." with
  // the extension added reads "...zqibook", which looks like any ordinary name, so checking the
  // joined text would not do.
  if (!KOF_is_confined_name(KOF_view(document_name))) return "";
  return KOF_confined_path(account_folder, name);
}

std::string DRU_File_Image_Maker::target_of(KOF_String *relative, const std::string &base) {
  // An empty result stands for a refusal throughout, and an empty base passes the refusal on.
  // Callers must test for it before they touch the file system.
  if (!relative || !relative->length || base.empty()) return "";
  // A book folder that does not exist yet is confined through the account
  // folder (its name is a single name already): its path joins the target.
  if (base != account_folder && !account_ops_exists(base) && !account_folder.empty()) {
    // Takes the last part of the base. For the base "/u/ann/Notes.zqibook" and the relative path
    // "pages/1", the book is "Notes.zqibook" and the path confined to the account folder is
    // "Notes.zqibook/pages/1".
    const std::string book = base.substr(base.rfind('/') + 1);
    return KOF_confined_path(account_folder, book + "/" + KOF_text(relative));
  }
  return KOF_confined_path(base, KOF_view(relative));
}

// Answers 1 when the request is refused, so callers leave on a true result. It only logs: what the
// client is told, if anything, is up to the caller.
uint8_t DRU_File_Image_Maker::refuse_read_only(const char *opening) {
  // A missing login context is refused like a read-only one, so a write never goes ahead for lack
  // of knowledge about the account.
  if (login_context && login_context->get_KOT_access_type() != KOT_ACCESS_READ_ONLY) return 0;
  account_ops_print(std::string(opening) + quoted_user() + " is denied because it is readonly.\n");
  return 1;
}

// ---- Books ----

void DRU_File_Image_Maker::DRU_perform_list_operation() {
  // Returns without a reply when the request is not authenticated, as it does below for an
  // inactive account. Only the second case is logged.
  if (!authenticated) return;
  if (!login_context->get_KOT_login_enabled()) {
    account_ops_print("Access for account " + quoted_user() + " is denied because it is inactive.\n");
    return;
  }
  std::vector<std::string> books;
  const size_t extension = sizeof account_ops_book_extension - 1;
  for (const std::string &name : account_ops_entries(account_folder)) {
    // The size must be greater than the extension, not equal, so a folder named just ".zqibook" is
    // not listed as a book without a name. "Notes.zqibook" has 13 characters: the comparison
    // starts at 5 and the listed name is "Notes".
    if (name.size() > extension && name.compare(name.size() - extension, extension, account_ops_book_extension) == 0 &&
        account_ops_is_book(account_folder + "/" + name))
      books.push_back(name.substr(0, name.size() - extension));
  }
  // An account without books still gets a reply, an encoded list with no names, which differs from
  // the silence of a refusal.
  ZQ_Ref<KOF_String_List> list(account_ops_list(books));
  reply_encoded(list.get());
}

void DRU_File_Image_Maker::DRU_delete_document() {
  if (!authenticated || refuse_read_only("Deleting document for account ")) return;
  // This check must come before document_base(), which answers with the account folder when no
  // document is named. Without it a delete request that lacks a name would remove the whole
  // account.
  if (!document_name || !document_name->length) {
    account_ops_print("Attempted to remove unspecified document at: " + account_folder + "\n");
    return DRU_reply_text("Fail");
  }
  const std::string book = document_base();
  // Empty means that the name was refused. The log then shows the name as sent, escaped, since
  // there is no path to show.
  if (book.empty() || !account_ops_exists(book)) {
    account_ops_print("Attempted to remove nonexistent document: " +
                      (book.empty() ? KOF_log_escaped(KOF_text(document_name)) : book) + "\n");
    return DRU_reply_text("Fail");
  }
  // The book is a folder, so the whole tree goes. "Pass" is sent only when nothing is left at the
  // path.
  DRU_reply_text(account_ops_remove_tree(book) ? "Pass" : "Fail");
}

void DRU_File_Image_Maker::DRU_rename_document() {
  if (!authenticated || refuse_read_only("Renaming document for account ")) return;
  KOF_String *new_name = get_DRU_key_reader()->DRU_value_for_key(new_document_name_key);
  // As for deletion, a missing name would make the source the account folder itself, and the
  // rename would move the whole account.
  if (!document_name || !document_name->length) {
    account_ops_print("Attempted to rename from unspecified document at: " + account_folder + "\n");
    return DRU_reply_text("Fail");
  }
  if (!new_name || !new_name->length) {
    account_ops_print("Attempted to rename to unspecified document at: " + account_folder + "\n");
    return DRU_reply_text("Fail");
  }
  const std::string from = document_base();
  // The new name is checked bare and only then gets the extension, by the same rule as in
  // document_base(). A refused name leaves the target empty and ends in the refusal below.
  const std::string to = KOF_is_confined_name(KOF_view(new_name))
                             ? KOF_confined_path(account_folder, KOF_text(new_name) + account_ops_book_extension)
                             : std::string();
  // A taken name is refused here because a rename on POSIX systems replaces an empty folder at the
  // target without a word. Renaming a book to the name it already has ends here too, as that path
  // exists.
  if (to.empty() || account_ops_exists(to)) {
    account_ops_print("Refusing to rename document: " + KOF_log_escaped(KOF_text(new_name)) +
                      " to existing document path.\n");
    return DRU_reply_text("Fail");
  }
  if (from.empty() || !account_ops_exists(from)) {
    account_ops_print("Attempted to rename nonexistent document: " +
                      (from.empty() ? KOF_log_escaped(KOF_text(document_name)) : from) + "\n");
    return DRU_reply_text("Fail");
  }
  std::error_code error;
  // Both paths lie directly in the account folder, so this moves one directory entry and copies no
  // content. The error-code form turns a failure into a "Fail" reply where the other form would
  // throw.
  std::filesystem::rename(from, to, error);
  DRU_reply_text(error ? "Fail" : "Pass");
}

// ---- Files ----

namespace {

// The file commands in name order and what each runs (the maker's sorted
// list of names is made from this table).
struct File_Command {
  // Carries its length, which is written by hand in the table and must match the text.
  KOF_C_String name;
  // A pointer to a member function, so the table holds no maker and serves all of them. It is
  // called on the maker that has the request.
  void (DRU_File_Image_Maker::*action)();
};

// The position links name and action: the index found in the sorted list of names is used here
// unchanged, so a new command must go in at its place in name order and the count must grow with
// it. "read" is found at 7, and entry 7 runs DRU_read_file. "makedeepdirectoryroot" stands before
// "makedirectory" because "e" sorts before "i".
const File_Command k_file_commands[DRU_FILE_COMMAND_COUNT] = {
    {{"beginsave", 9}, &DRU_File_Image_Maker::DRU_begin_book_save},
    {{"cancelsave", 10}, &DRU_File_Image_Maker::DRU_cancel_book_save},
    {{"commitsave", 10}, &DRU_File_Image_Maker::DRU_commit_book_save},
    {{"copy", 4}, &DRU_File_Image_Maker::DRU_copy_file},
    {{"makedeepdirectoryroot", 21}, &DRU_File_Image_Maker::DRU_make_directory_path},
    {{"makedirectory", 13}, &DRU_File_Image_Maker::DRU_make_directory},
    {{"move", 4}, &DRU_File_Image_Maker::DRU_move_file},
    {{"read", 4}, &DRU_File_Image_Maker::DRU_read_file},
    {{"remove", 6}, &DRU_File_Image_Maker::DRU_remove_file},
    {{"updatefromfilesystem", 20}, &DRU_File_Image_Maker::DRU_update_from_file_system},
    {{"write", 5}, &DRU_File_Image_Maker::DRU_write_file},
};

}  // namespace

KOF_C_String DRU_File_Image_Maker::DRU_file_command_name(uint32_t index) {
  // An index past the table gives an empty name of length 0, so a caller that counts too far does
  // not read beyond the array.
  return index < DRU_FILE_COMMAND_COUNT ? k_file_commands[index].name : KOF_C_String{"", 0};
}

void DRU_File_Image_Maker::DRU_perform_file_operation() {
  KOF_String *command = get_DRU_key_reader()->DRU_value_for_key(command_key);
  if (!authenticated || !command) return;
  const uint32_t index = file_commands->KOF_string_list_ordered_find(command);
  // The bound also catches a command that is not in the list: it runs nothing and gets no reply.
  if (index < DRU_FILE_COMMAND_COUNT) (this->*k_file_commands[index].action)();
}

void DRU_File_Image_Maker::DRU_read_file() {
  // Emptied first, so that the ways out below that send nothing leave an empty reply, not bytes
  // from before.
  reply_bytes->KOF_remove_all_elements();
  if (!authenticated) return;
  if (!path || !path->length) {
    account_ops_print("Read from account " + quoted_user() + " is not possible because path name is empty.\n");
    return;
  }
  // Goes through file_base(), so the session that saves a book reads from its staging folder,
  // including files it has written but not yet committed.
  const std::string target = target_of(path, file_base());
  struct stat info {};
  // Only a regular file is read. A folder, a pipe or a device at the path is treated like a
  // missing file, so a read cannot hang on something that never ends.
  if (target.empty() || stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    account_ops_print("Read from account " + quoted_user() + " is not possible because path \"" +
                      KOF_log_escaped(KOF_text(path)) + "\" does not exist.\n");
    return;
  }
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(target.c_str());
  file->KOF_refresh_attributes();
  // The content itself is the reply, with no word of success before it. A client therefore cannot
  // tell an empty file from a missing one by this command and has "updatefromfilesystem" for that.
  file->KOF_read_contents_into_bytes(reply_bytes);
}

void DRU_File_Image_Maker::DRU_write_file() {
  reply_bytes->KOF_remove_all_elements();
  if (!authenticated || refuse_read_only("Write to account ")) return DRU_reply_text("Fail: The account is read-only.");
  if (!path || !path->length) {
    account_ops_print("Write to account " + quoted_user() + " is not possible because path name is empty.\n");
    return DRU_reply_text("Fail: The file has no name.");
  }
  // Asks with document_base(), since the table is keyed by the book's final path. The target below
  // uses file_base(), which may be the staging folder and would never be found in the table.
  if (other_save_under_way(document_base(), token_text(token)))
    return DRU_reply_text("Fail: Another save of the book is under way.");
  const std::string target = target_of(path, file_base());
  if (target.empty()) {
    account_ops_print("Write to account " + quoted_user() + " is refused for path \"" + KOF_log_escaped(KOF_text(path)) + "\".\n");
    return DRU_reply_text("Fail: The file's name is refused.");
  }
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(target.c_str());
  // Cleared so that a value left by some earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  if (!file->KOF_create_directory_path()) {
    // Kept before the log line is printed, because printing may make system calls that change
    // errno.
    const int cause = errno;
    account_ops_print("Write to account " + quoted_user() + " failed to create file.\n");
    return DRU_reply_text(("Fail: " + write_failure(cause)).c_str());
  }
  errno = 0;
  // A request without a body writes a file of length 0 and does not fail: the empty literal gives
  // a valid pointer to go with the length.
  if (!file->KOF_write_contents_length(bytes ? bytes->characters : "", bytes ? bytes->length : 0))
    return DRU_reply_text(("Fail: " + write_failure(errno)).c_str());
  DRU_reply_text("Pass");
}

// ---- A book written whole ----
// A save opens with "beginsave": the book is copied into a staging folder
// beside it (so that what the save does not write, images and data files,
// stays in the new book), and the save's file operations on the book go
// there. "commitsave" syncs the staging folder and puts it in place of the
// book in one step, only where the folder it was copied from still
// stands; "cancelsave" drops it. One save of a book runs at a time: a
// second one is refused while the first is used, and the book is written
// by no other session meanwhile. A process stopped in between leaves the
// old book in place and a staging folder that the next start removes.

void DRU_File_Image_Maker::DRU_begin_book_save() {
  reply_bytes->KOF_remove_all_elements();
  if (!authenticated || refuse_read_only("Write to account ")) return DRU_reply_text("Fail: The account is read-only.");
  const std::string book = document_base();
  // A save needs a named book. Without one the path is the account folder, and the save would copy
  // and replace the whole account.
  if (book.empty() || book == account_folder) return DRU_reply_text("Fail: The book's name is refused.");
  // The book's folder name (the name and the book extension) within the
  // file system's limit for one name.
  const long name_limit = ::pathconf(account_folder.c_str(), _PC_NAME_MAX);
  // Taking off the account folder and one slash leaves the length of the book's folder name.
  // pathconf gives -1 when it has no answer, and NAME_MAX is then used.
  if (book.size() - account_folder.size() - 1 > size_t(name_limit > 0 ? name_limit : NAME_MAX)) {
    // The client does not see the extension, so the limit it is told leaves those bytes out. With
    // a limit of 255, the longest name is 255 - 8 = 247 bytes.
    const size_t longest = size_t(name_limit > 0 ? name_limit : NAME_MAX) - (sizeof account_ops_book_extension - 1);
    return DRU_reply_text(("Fail: The book's name is longer than " + std::to_string(longest) + " bytes.").c_str());
  }
  Book_Save save;
  save.owner = token_text(token);
  // Must be read before the copy starts. Read afterwards, it would describe a book put there
  // during the copy, and the comparison below would find nothing changed.
  save.source = KOF_folder_identity(book);
  save.staging = KOF_staging_path_for(book);
  save.used = std::chrono::steady_clock::now();
  std::string dropped;
  // The claim comes before any file work, so only one session copies the book. The staging path is
  // then already in the table when the stale folders are cleared, and staging_in_use answers for
  // it.
  if (!claim_book_save(book, save, &dropped)) {
    account_ops_print("Save to account " + quoted_user() + " refused: another save of the book is under way.\n");
    return DRU_reply_text("Fail: Another save of the book is under way.");
  }
  // A save given up on the way is dropped, then any staging a stopped
  // process left.
  if (!dropped.empty()) KOF_remove_tree_path(dropped);
  // Runs only after the claim. The callback spares the folders that belong to live saves, of this
  // process or of another.
  KOF_remove_stale_stagings(book, staging_in_use);
  std::string why;
  bool copied = KOF_copy_folder_synced(book, save.staging, &why);
  // The copy is of the folder the save began with: one put at the name
  // while it was made is not saved over.
  if (copied && !same_identity(KOF_folder_identity(book), save.source)) {
    // The copy is removed while the claim still stands, so no other save of this book can begin
    // until it is gone.
    KOF_remove_tree_path(save.staging);
    why = "The book was replaced while it was being read.";
    copied = false;
  }
  if (!copied) {
    // Gives the claim back. Otherwise the session's next attempt would be refused as a second save
    // until the idle limit had passed.
    end_book_save(book, save.owner);
    account_ops_print("Save to account " + quoted_user() + " failed: " + KOF_log_escaped(why) + "\n");
    return DRU_reply_text(("Fail: " + why).c_str());
  }
  DRU_reply_text("Pass");
}

void DRU_File_Image_Maker::DRU_commit_book_save() {
  reply_bytes->KOF_remove_all_elements();
  if (!authenticated || refuse_read_only("Write to account ")) return DRU_reply_text("Fail: The account is read-only.");
  const std::string book = document_base();
  // The save leaves the table before the work begins, so a second commit or a late cancel finds
  // nothing and cannot touch the folder during the swap. It also means that a failed commit cannot
  // be repeated: the client has to begin the save again.
  const Book_Save save = book.empty() ? Book_Save{} : end_book_save(book, token_text(token));
  // The same answer serves for a refused name, a save that was never begun, one of another
  // session, and one that was replaced after it had idled too long.
  if (save.staging.empty()) return DRU_reply_text("Fail: No save of the book is under way.");
  std::string why;
  // The order matters: the staged files reach the disk before the book's name leads to them, so a
  // stop of the machine cannot leave the name on a half-written book. When the sync fails the swap
  // is not tried and the old book stays.
  if (!KOF_sync_tree(save.staging, &why) || !KOF_swap_in_staged(save.staging, book, &why, &save.source)) {
    KOF_remove_tree_path(save.staging);
    account_ops_print("Save to account " + quoted_user() + " failed: " + KOF_log_escaped(why) + "\n");
    return DRU_reply_text(("Fail: " + why).c_str());
  }
  DRU_reply_text("Pass");
}

// Answers "Pass" also when there is no save to drop, so a client may cancel twice, or after a
// failed commit, without an error. The table entry goes first, then the folder.
void DRU_File_Image_Maker::DRU_cancel_book_save() {
  reply_bytes->KOF_remove_all_elements();
  if (!authenticated) return;
  const std::string book = document_base();
  const Book_Save save = book.empty() ? Book_Save{} : end_book_save(book, token_text(token));
  if (!save.staging.empty()) KOF_remove_tree_path(save.staging);
  DRU_reply_text("Pass");
}

void DRU_set_book_save_idle_limit(double seconds) {
  Book_Saves &saves = book_saves();
  // claim_book_save reads the limit under this same lock. The new value counts from the next claim
  // on, also for saves already in the table.
  std::lock_guard<std::mutex> hold(saves.lock);
  saves.idle_limit = seconds;
}

void DRU_remove_left_book_stagings() {
  const std::string users = DRU_File_Image_Maker::DRU_users_folder();
  if (users.empty()) return;
  // Goes through every entry of the users folder, whether or not it is an account. Entries for
  // which no confined folder comes back are passed over.
  for (const std::string &name : account_ops_entries(users)) {
    const std::string folder = KOF_confined_folder_entry(users, name);
    // The callback matters at start-up as well: another process may be running on the same users
    // folder, and its live staging folders must stay.
    if (!folder.empty()) KOF_remove_stagings_in_folder(folder, staging_in_use);
  }
}

void DRU_File_Image_Maker::DRU_copy_file() { DRU_move_or_copy(0); }
void DRU_File_Image_Maker::DRU_move_file() { DRU_move_or_copy(1); }

// Copy and move differ only in the log text and in the last call. Refusals before the paths are
// known send no reply, and those after it send "Fail".
void DRU_File_Image_Maker::DRU_move_or_copy(uint8_t move) {
  reply_bytes->KOF_remove_all_elements();
  const std::string opening = move ? "Move from account " : "Copy from account ";
  if (!authenticated || refuse_read_only(opening.c_str())) return;
  KOF_String *to_path = get_DRU_key_reader()->DRU_value_for_key(to_path_key);
  if (!path || !path->length) {
    account_ops_print(opening + quoted_user() + " is not possible because path is empty.\n");
    return;
  }
  if (!to_path || !to_path->length) {
    account_ops_print(opening + quoted_user() + " is not possible because to path is empty.\n");
    return;
  }
  if (other_save_under_way(document_base(), token_text(token))) return DRU_reply_text("Fail");
  const std::string base = file_base();
  // Both ends are confined to the same base, which is read once. Within a save both therefore lie
  // in the staging folder, and a file cannot be moved out of the book into another one.
  const std::string source = target_of(path, base), destination = target_of(to_path, base);
  if (source.empty() || destination.empty()) return DRU_reply_text("Fail");
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(source.c_str());
  file->KOF_refresh_attributes();
  ZQ_Ref<KOF_String> target(KOF_new_string(destination));
  const uint8_t done = move ? file->KOF_move_to(target.get()) : file->KOF_copy_contents_to(target.get());
  // Only a result of exactly 1 is a success. Any other number is answered as a failure.
  DRU_reply_text(done == 1 ? "Pass" : "Fail");
}

void DRU_File_Image_Maker::DRU_remove_file() {
  reply_bytes->KOF_remove_all_elements();
  if (!authenticated || refuse_read_only("Remove from account ")) return;
  if (!path || !path->length) {
    account_ops_print("Remove from account " + quoted_user() + " is not possible because path is empty.\n");
    return;
  }
  if (other_save_under_way(document_base(), token_text(token))) return DRU_reply_text("Fail");
  const std::string target = target_of(path, file_base());
  struct stat info {};
  // lstat judges the link and not its target, so a link that points nowhere can still be removed
  // and a link to a folder is not mistaken for one. Real folders are refused: this command removes
  // single files.
  if (target.empty() || lstat(target.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return DRU_reply_text("Fail");
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(target.c_str());
  file->KOF_refresh_attributes();
  DRU_reply_text(file->KOF_remove() == 1 ? "Pass" : "Fail");
}

void DRU_File_Image_Maker::DRU_make_directory() {
  reply_bytes->KOF_remove_all_elements();
  if (!authenticated || refuse_read_only("Make directory from account ")) return;
  if (!path || !path->length) {
    account_ops_print("Make directory from account " + quoted_user() + " is not possible because path name is " +
                      (path ? "empty.\n" : "missing.\n"));
    return;
  }
  // This command answers with a digit, so its refusals send "0" and not "Fail".
  if (other_save_under_way(document_base(), token_text(token))) return DRU_reply_text("0");
  const std::string target = target_of(path, file_base());
  if (target.empty()) return DRU_reply_text("0");
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(target.c_str());
  const uint32_t result = file->KOF_create_directory();
  // The results 0, 1 and 2 go out as that digit and any greater number becomes "0": 2 gives "2", 7
  // gives "0". Without the limit, a result of 10 or more would give a character that is no digit.
  const char digit[2] = {char('0' + (result <= 2 ? result : 0)), 0};
  DRU_reply_text(digit);
}

void DRU_File_Image_Maker::DRU_make_directory_path() {
  reply_bytes->KOF_remove_all_elements();
  if (!authenticated || refuse_read_only("Make directory from account ")) return;
  if (!path || !path->length) {
    account_ops_print("Make directory from account " + quoted_user() + " is not possible because path name is empty.\n");
    return;
  }
  // Kept in step with DRU_make_directory: the same refusals, the same "0" and the same digit at
  // the end. Only the call that makes the folder differs.
  if (other_save_under_way(document_base(), token_text(token))) return DRU_reply_text("0");
  const std::string target = target_of(path, file_base());
  if (target.empty()) return DRU_reply_text("0");
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(target.c_str());
  const uint32_t result = file->KOF_create_directory_path();
  const char digit[2] = {char('0' + (result <= 2 ? result : 0)), 0};
  DRU_reply_text(digit);
}

void DRU_File_Image_Maker::DRU_update_from_file_system() {
  reply_bytes->KOF_remove_all_elements();
  if (!authenticated) return;
  if (!path || !path->length) {
    account_ops_print("Update from file system from account " + quoted_user() +
                      " is not possible because path name is empty.\n");
    return;
  }
  const std::string target = target_of(path, file_base());
  struct stat info {};
  // The leading 0 says that nothing is there. It is also the answer for a refused path, so the
  // client does not learn which of the two it was.
  if (target.empty() || lstat(target.c_str(), &info) != 0) return DRU_reply_text("000");
  // The order of the tests does not matter, as an entry has one type. Since lstat was used, a link
  // shows as 2 with its own size, not as the file it leads to.
  const char type = S_ISREG(info.st_mode) ? '1' : S_ISLNK(info.st_mode) ? '2' : S_ISDIR(info.st_mode) ? '3' : '0';
  char text[32];
  // A 1 for existing, the type digit, then the size in hexadecimal without a prefix. A regular
  // file of 4096 bytes gives "111000", a folder of that size "131000". At most 2 + 16 characters
  // and the closing null are written, well within the 32.
  std::snprintf(text, sizeof text, "1%c%llx", type, (unsigned long long)info.st_size);
  DRU_reply_text(text);
}

// ---- Records ----

void DRU_File_Image_Maker::DRU_perform_object_operation() {
  KOF_String *command = get_DRU_key_reader()->DRU_value_for_key(command_key);
  // The index is the command's place in the sorted list, which the switch below relies on. A
  // request without a command counts as not found, and it may still post a record.
  const uint32_t command_index = command ? object_commands->KOF_string_list_ordered_find(command) : KOF_NOT_FOUND;
  if (!authenticated) {
    // The one command answered without a login. The reply masks the mail account's fields for it,
    // because no administrator is known.
    if (command_index == 4) DRU_reply_server_preferences();
    return;
  }
  if (!login_context->get_KOT_login_enabled()) {
    account_ops_print("Access for account " + quoted_user() + " is denied because it is inactive.\n");
    return;
  }
  // A body makes the request a change, and the type of the record in it decides which one. The
  // command is not looked at on this path.
  if (bytes && bytes->length) {
    // Decoded as the root class, so that one call accepts every kind of record handled below. When
    // nothing could be decoded the pointer is null, every cast fails, and the request ends in the
    // "Fail" after them.
    ZQ_Ref<ZQ_Root> posted(decode_posted(ZQ_Root::KOF_class_record()));
    ZQ_Root *object = posted.get();
    if (auto *login = dynamic_cast<KOT_Account_Login *>(object)) {
      if (refuse_read_only("Login context changes for account ")) return DRU_reply_text("Fail");
      // Only the channel is taken over. Password, sessions and access type in the posted record
      // are ignored, so a client cannot raise its own rights this way.
      login_context->set_KOT_channel(login->get_KOT_session_channel());
      return DRU_reply_text(DRU_write_login_context() ? "Pass" : "Fail");
    }
    if (auto *posted_features = dynamic_cast<KOT_Account_Features *>(object)) {
      DRU_read_account_features();
      return DRU_change_account_features(posted_features);
    }
    if (auto *record = dynamic_cast<KOT_Mail_Message *>(object)) {
      if (!mail_allowed()) return DRU_reply_text("Fail");
      refresh_mail_client();
      uint32_t result;
      // A record of kind 1 only asks for the server's own login notice: nothing else of it is used
      // and its text is not sent.
      if (record->get_KOT_record_kind() == 1) {
        DRU_read_account_features();
        features->KOT_security_token_kind(nullptr, KOT_SECURITY_TOKEN_LOGIN_NOTICE);
        result = send_notice(KOT_SECURITY_TOKEN_LOGIN_NOTICE, nullptr);
      } else {
        // A client's mail goes out under the server's own mail account.
        if (record->auth_user) record->auth_user->KOF_remove_all_elements();
        if (record->auth_password) record->auth_password->KOF_remove_all_elements();
        result = mail_client->KOT_send_mail_record(record);
      }
      return DRU_reply_text(account_ops_mail_reply(result));
    }
    if (auto *posted_registration = dynamic_cast<KOT_Login_Registration *>(object)) {
      DRU_read_account_features();
      DRU_read_login_registration();
      return DRU_change_registration(posted_registration);
    }
    if (auto *preferences = dynamic_cast<KOT_Server_Preferences *>(object)) {
      DRU_read_account_features();
      KOT_Server_Preferences *shared = DRU_shared_server_preferences();
      // Two conditions beside the login: the account is an administrator's, and the shared
      // preferences permit administration by file requests. Without shared preferences there is
      // nothing to change.
      if (!features->get_KOT_is_admin() || !shared || !shared->get_KOT_file_admin_requests())
        return DRU_reply_text("Fail");
      shared->KOT_copy_entry_into(private_preferences);
      // These three values are read from the shared record before the posted one overwrites the
      // private copy, and are put back after it. A posted record therefore cannot change the
      // server type or switch off the very requests it came by.
      const uint32_t kept_type = private_preferences->get_KOT_server_type();
      const uint8_t kept_file = private_preferences->get_KOT_file_requests();
      const uint8_t kept_admin = private_preferences->get_KOT_file_admin_requests();
      preferences->KOT_copy_entry_into(private_preferences);
      private_preferences->set_KOT_server_type(kept_type);
      private_preferences->set_KOT_file_requests(kept_file);
      private_preferences->set_KOT_file_admin_requests(kept_admin);
      // The merging is done on the private copy, so the shared entry is locked for one copy only
      // and other threads never see it half changed. The stamp must come after the copy.
      shared->KOT_lock_entry();
      private_preferences->KOT_copy_entry_into(shared);
      shared->KOT_stamp_and_unlock_entry();
      // Each step down to the application may come back null. The shared record is changed in any
      // case, but applying the permissions and the log type and writing the file happen only where
      // an application object exists.
      if (KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility()) {
        auto *companion =
            dynamic_cast<KOT_Application_Companion_Interface *>(facility->get_KOT_application_companion());
        if (auto *application = companion ? dynamic_cast<DRU_Application_Preferences *>(
                                                companion->get_KOT_application_edit_object())
                                          : nullptr) {
          application->KOT_apply_server_permissions();
          application->KOT_apply_server_log_type();
          application->KOT_write_server_preferences_file();
        }
      }
      return DRU_reply_text("Pass");
    }
    return DRU_reply_text("Fail");
  }
  // Without a body the request only reads. Index 2 has no case, so that command, like an unknown
  // one, gets no reply.
  switch (command_index) {
    case 0: {
      // The account's context without its password and with no token but
      // the caller's own.
      ZQ_Ref<KOT_Account_Login> copy((new KOT_Account_Login)->KOF_init());
      copy->KOT_copy_login_from(login_context);
      if (token && login_context->KOT_has_token(token)) copy->session_tokens->KOF_append_c_string(KOF_C_String{token->characters, token->length});
      return reply_encoded(copy.get());
    }
    case 1: DRU_read_account_features(); return DRU_reply_account_features();
    case 3: DRU_read_login_registration(); return DRU_reply_registration();
    // The features are read first because the reply uses them to tell an administrator from other
    // users.
    case 4: DRU_read_account_features(); return DRU_reply_server_preferences();
    default: return;
  }
}

void DRU_File_Image_Maker::DRU_change_account_features(KOT_Account_Features *posted) {
  // Owns the record when it is decoded here and stays empty when the caller passes one in. It must
  // live to the end of the function, since posted then points into it.
  ZQ_Ref<KOT_Account_Features> decoded;
  if (!posted) {
    decoded = ZQ_Ref<KOT_Account_Features>(static_cast<KOT_Account_Features *>(decode_posted(KOT_Account_Features::KOF_class_record())));
    posted = decoded.get();
  }
  if (!login_context->get_KOT_login_enabled()) {
    account_ops_print("Access for account " + quoted_user() + " is denied because it is inactive.\n");
    return;
  }
  if (refuse_read_only("Features changes for account ")) return;
  if (!posted) return DRU_reply_text("Fail");
  DRU_read_account_features();
  // The login security type is the only field taken from the client. The administrator and active
  // marks in the posted record are ignored. The file is written only on a real change, and an
  // unchanged value is answered with "Pass" as well.
  if (posted->get_KOT_login_security_type() != features->get_KOT_login_security_type()) {
    features->set_KOT_login_security_type(posted->get_KOT_login_security_type());
    DRU_write_account_features();
  }
  DRU_reply_text("Pass");
}

void DRU_File_Image_Maker::DRU_reply_account_features() {
  if (!login_context->get_KOT_login_enabled()) {
    account_ops_print("Access for account " + quoted_user() + " is denied because it is inactive.\n");
    return;
  }
  ZQ_Ref<KOT_Account_Features> copy((new KOT_Account_Features)->KOF_init());
  copy->KOT_copy_features_from(features);
  reply_encoded(copy.get());
}

void DRU_File_Image_Maker::DRU_change_registration(KOT_Login_Registration *posted) {
  ZQ_Ref<KOT_Login_Registration> decoded;
  if (!posted) {
    decoded = ZQ_Ref<KOT_Login_Registration>(
        static_cast<KOT_Login_Registration *>(decode_posted(KOT_Login_Registration::KOF_class_record())));
    posted = decoded.get();
  }
  if (!login_context->get_KOT_login_enabled()) {
    account_ops_print("Access for account " + quoted_user() + " is denied because it is inactive.\n");
    return;
  }
  if (refuse_read_only("Registration changes for account ")) return;
  if (!posted) return DRU_reply_text("Fail");
  DRU_read_login_registration();
  ZQ_Ref<KOF_String> new_password((new KOF_String)->KOF_init());
  // The new password is taken out and the posted field emptied before the record is copied into
  // the registration below, so the copy carries none. An empty field means that the password stays
  // as it is.
  if (posted->password && posted->password->length) {
    KOT_unscramble_password(new_password.get(), posted->password);
    posted->password->KOF_remove_all_elements();
  }
  // The starting value is also the answer when mail is not allowed: the change is then stored and
  // the client reads "Email Fail", which tells it that no notice went out.
  uint32_t result = KOT_MAIL_FAILED;
  if (mail_allowed()) {
    DRU_read_account_features();
    features->KOT_security_token_kind(nullptr, KOT_SECURITY_TOKEN_REGISTRATION_CHANGE);
    result = send_notice(KOT_SECURITY_TOKEN_REGISTRATION_CHANGE, posted);
    // The notice goes out before anything is stored, so a result caught here leaves the
    // registration and the password as they were. A mail that failed or whose recipient was
    // refused does not stop the change, and the last line names it.
    if (result == KOT_MAIL_NOT_SENT || result > KOT_MAIL_RECIPIENT_REFUSED) return DRU_reply_text("Fail");
  }
  // No registration file holds a password from a change.
  registration->KOT_copy_registration_from(posted);
  DRU_write_login_registration();
  // The password lives in the login context, a record apart from the registration, so it is stored
  // and written separately.
  if (new_password->length) {
    login_context->KOT_store_password(new_password.get());
    DRU_write_login_context();
  }
  DRU_reply_text(result == KOT_MAIL_RECIPIENT_REFUSED ? "Email Invalid" : result == KOT_MAIL_FAILED ? "Email Fail" : "Pass");
}

void DRU_File_Image_Maker::DRU_reply_registration() {
  if (!registration) return;
  if (!login_context->get_KOT_login_enabled()) {
    account_ops_print("Access for account " + quoted_user() + " is denied because it is inactive.\n");
    return;
  }
  ZQ_Ref<KOT_Login_Registration> copy((new KOT_Login_Registration)->KOF_init());
  copy->KOT_copy_registration_from(registration);
  // The stored password (a hash) never leaves the server.
  copy->password->KOF_remove_all_elements();
  copy->user_name->KOF_copy_c_string(KOF_C_String{registration->user_name->characters, registration->user_name->length});
  reply_encoded(copy.get());
}

void DRU_File_Image_Maker::DRU_reply_server_preferences() {
  if (KOT_Server_Preferences *shared = DRU_shared_server_preferences()) shared->KOT_copy_entry_into(private_preferences);
  ZQ_Ref<KOT_Server_Preferences> copy((new KOT_Server_Preferences)->KOF_init());
  // A third record is filled for the reply, because the masking below writes into it. Done on the
  // private preferences, it would overwrite the real mail settings there.
  private_preferences->KOT_copy_entry_into(copy.get());
  // The features may be null for a request without a login, hence the test before they are asked.
  const bool administrator = authenticated && features && features->get_KOT_is_admin();
  // Five fields, each replaced by a text of 12 characters for anyone but an administrator. An
  // administrator sees the first four as they are, and the password field is told apart by its
  // pointer.
  for (KOF_String *field : {copy->mail_server_address, copy->mail_server_domain, copy->mail_account_full_name,
                            copy->mail_account_user_name, copy->mail_account_password}) {
    if (!field) continue;
    // The mail account's password is not sent even to an administrator.
    if (!administrator || field == copy->mail_account_password) field->KOF_copy_c_string(KOF_C_String{"<Admin Only>", 12});
  }
  reply_encoded(copy.get());
}

void DRU_File_Image_Maker::DRU_perform_features_operation() {
  if (!authenticated) return;
  DRU_read_account_features();
  // A body means a change and no body a question. The null tells the function to decode the body
  // itself.
  if (bytes && bytes->length) DRU_change_account_features(nullptr);
  else DRU_reply_account_features();
}

void DRU_File_Image_Maker::DRU_perform_register_operation() {
  if (!authenticated) return;
  if (bytes && bytes->length) {
    // Both records are loaded before the change: the registration to copy into, and the features
    // for the token of the notice.
    DRU_read_account_features();
    DRU_read_login_registration();
    DRU_change_registration(nullptr);
  } else {
    DRU_read_login_registration();
    DRU_reply_registration();
  }
}

// ---- Administration ----

void DRU_File_Image_Maker::DRU_perform_admin_operation() {
  if (!authenticated) return;
  DRU_read_account_features();
  // An account without the administrator mark is not turned away altogether, as it may still
  // delete itself.
  if (!features->get_KOT_is_admin()) return DRU_perform_unprivileged_admin_operation();
  KOF_String *command = get_DRU_key_reader()->DRU_value_for_key(command_key);
  const uint32_t index = command ? admin_commands->KOF_string_list_ordered_find(command) : KOF_NOT_FOUND;
  if (index == KOF_NOT_FOUND) return;
  KOT_Server_Preferences *shared = DRU_shared_server_preferences();
  if (shared) shared->KOT_copy_entry_into(private_preferences);
  // The switches of the running server are set anew from the preferences at each administration
  // command, so the check below uses the present values. Without a server, the preference itself
  // is asked.
  if (DRU_Page_View_Server *server = file_maker_server()) {
    server->set_DRU_allows_file_requests(private_preferences->get_KOT_file_requests());
    server->set_DRU_allows_file_admin_requests(private_preferences->get_KOT_file_admin_requests());
    server->set_DRU_allows_execute_requests(private_preferences->get_KOT_execute_requests());
    server->set_DRU_allows_cache_requests(private_preferences->get_KOT_cache_requests());
    server->set_DRU_allows_admin_requests(private_preferences->get_KOT_admin_requests());
    server->set_DRU_allows_graph_requests(private_preferences->get_KOT_graph_requests());
    server->set_DRU_allows_guest_requests(private_preferences->get_KOT_guest_requests());
    server->set_DRU_allows_mail_requests(private_preferences->get_KOT_mail_requests());
    if (!server->get_DRU_allows_file_admin_requests()) return;
  } else if (!private_preferences->get_KOT_file_admin_requests()) {
    return;
  }
  // The numbers are places in the sorted list of administration commands, so a command added to
  // that list shifts the cases after it.
  switch (index) {
    case 0: return DRU_admin_create_account();
    case 1: return DRU_admin_delete_account();
    case 2: return DRU_admin_reply_features();
    case 3: return DRU_admin_reply_login_context();
    case 4: return DRU_admin_reply_registration();
    case 5: return DRU_admin_reply_roster();
    default: return;
  }
}

void DRU_File_Image_Maker::DRU_perform_unprivileged_admin_operation() {
  KOF_String *command = get_DRU_key_reader()->DRU_value_for_key(command_key);
  // Other commands end here without a reply. The deletion acts on the caller's own account and
  // does not read the name of another one.
  if (command && KOF_view(command) == "delete") DRU_delete_own_account();
}

void DRU_File_Image_Maker::DRU_delete_own_account() {
  account_ops_print("Unprivileged deleting user account with name: " + KOF_log_escaped(KOF_text(plain_user_name)) + "\n");
  // Starts as passed, so that where mail is not allowed, and no token can be sent, the login alone
  // is enough.
  uint8_t passed = 1;
  if (mail_allowed()) {
    // With mail there are two requests. The first has no body and has a token made and mailed. The
    // second brings that token as its body and is checked against the stored one.
    if (!bytes || !bytes->length) {
      features->KOT_security_token_kind(nullptr, KOT_SECURITY_TOKEN_DELETE_REQUEST);
      // Written before the mail goes out: the second request reads the features from the record
      // again and would otherwise find no token to compare.
      DRU_write_account_features();
      return DRU_reply_text(send_notice(KOT_SECURITY_TOKEN_DELETE_REQUEST, nullptr) == KOT_MAIL_SENT ? "Pass" : "Fail");
    }
    passed = features->KOT_security_token_kind(bytes, KOT_SECURITY_TOKEN_DELETE_REQUEST);
    // Written whatever the check came to, so that what the check changed in the features is kept
    // for the next request.
    DRU_write_account_features();
  }
  account_ops_print("Deleting account " + KOF_log_escaped(KOF_text(plain_user_name)) + " did_pass: " + std::to_string(passed) + "\n");
  if (!passed) return DRU_reply_text("Fail");
  // The account is only marked as not active. Its folder, books and records stay on the disk.
  features->set_KOT_is_active(0);
  DRU_write_account_features();
  DRU_reply_text("Pass");
}

std::string DRU_File_Image_Maker::other_account_folder() {
  KOF_String *scrambled = get_DRU_key_reader()->DRU_value_for_key(new_user_name_key);
  if (!scrambled || !scrambled->length) return "";
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_init());
  KOT_unscramble_user_name(name.get(), scrambled);
  // The check needs the unscrambled name, since that is what becomes part of a path. An empty
  // result tells callers to stop.
  if (!name->length || !KOF_is_confined_name(KOF_view(name.get()))) return "";
  // A symbolic link in the users folder is no account.
  return KOF_confined_folder_entry(DRU_users_folder(), KOF_view(name.get()));
}

// The unscrambled name of the account an administration command names
// ("new_user_name"), or empty.
std::string DRU_File_Image_Maker::other_account_name() {
  KOF_String *scrambled = get_DRU_key_reader()->DRU_value_for_key(new_user_name_key);
  if (!scrambled || !scrambled->length) return "";
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_init());
  KOT_unscramble_user_name(name.get(), scrambled);
  return KOF_text(name.get());
}

void DRU_File_Image_Maker::DRU_admin_create_account() {
  const std::string name = other_account_name();
  KOF_String *scrambled_password = get_DRU_key_reader()->DRU_value_for_key(new_user_password_key);
  // Needs a name, a features record as the body and a password. When one is missing the request
  // ends without a reply and without a log line.
  if (name.empty() || !bytes || !bytes->length || !scrambled_password || !scrambled_password->length) return;
  ZQ_Ref<KOF_String> new_password((new KOF_String)->KOF_init());
  KOT_unscramble_password(new_password.get(), scrambled_password);
  ZQ_Ref<KOT_Account_Features> posted(
      static_cast<KOT_Account_Features *>(decode_posted(KOT_Account_Features::KOF_class_record())));
  // Tested again after unscrambling, because a field that was not empty may still give an empty
  // password, and a body may not decode to a record.
  if (!new_password->length || !posted.get()) return;
  // As the account command makes one: under the account's lock, never
  // through a symbolic link in the users folder.
  std::string error;
  // Waits no longer than a server request may. On a failure the reason goes to the log only, and
  // the client gets no "Pass".
  if (DRU_make_account(name, new_password.get(), posted.get(), &error, DRU_account_request_wait_seconds()))
    DRU_reply_text("Pass");
  else account_ops_print("Creating account failed: " + error + "\n");
}

void DRU_File_Image_Maker::DRU_admin_delete_account() {
  const std::string name = other_account_name();
  // Settles first that the name leads to a real account folder, so a wrong name ends here without
  // waiting for a lock.
  if (name.empty() || other_account_folder().empty()) return;
  std::string error;
  if (DRU_remove_account(name, &error, DRU_account_request_wait_seconds())) DRU_reply_text("Pass");
  else account_ops_print("Deleting account failed: " + error + "\n");
}

namespace {
// A record read from another account's folder (a fresh one when missing).
template <class Record>
ZQ_Root *account_ops_other_record(DRU_File_Image_Maker *maker, const std::string &folder, void (DRU_File_Image_Maker::*read)(),
                                  Record *DRU_File_Image_Maker::*field) {
  // The readers work on the maker's own folder and field, so both are exchanged for the length of
  // one call. Nothing between here and the restoring lines may return early, or the maker would go
  // on working in the other account.
  const std::string saved = maker->account_folder;
  Record *own = maker->*field;
  // Set to null so that the reader does not fill the caller's own record with the other account's
  // data.
  maker->*field = nullptr;
  maker->account_folder = folder;
  (maker->*read)();
  ZQ_Root *found = maker->*field;
  // The caller's own record goes back, and the one just read is handed out. It no longer belongs
  // to the maker, so whoever called must release it, which the callers do with a ZQ_Ref.
  maker->*field = own;
  maker->account_folder = saved;
  return found;
}
}  // namespace

void DRU_File_Image_Maker::DRU_admin_reply_features() {
  const std::string folder = other_account_folder();
  if (folder.empty() || !account_ops_exists(folder)) return;
  // The field passed must be the one that the reader fills. A reader paired with another field
  // would overwrite the caller's own record and return null.
  ZQ_Ref<ZQ_Root> record(account_ops_other_record(this, folder, &DRU_File_Image_Maker::DRU_read_account_features,
                                                  &DRU_File_Image_Maker::features));
  auto *read = dynamic_cast<KOT_Account_Features *>(record.get());
  if (!read) return;
  // Without the pending security token, which only its mail carries.
  ZQ_Ref<KOT_Account_Features> copy((new KOT_Account_Features)->KOF_init());
  copy->KOT_copy_features_from(read);
  reply_encoded(copy.get());
}

void DRU_File_Image_Maker::DRU_admin_reply_registration() {
  const std::string folder = other_account_folder();
  if (folder.empty() || !account_ops_exists(folder)) return;
  ZQ_Ref<ZQ_Root> record(account_ops_other_record(this, folder, &DRU_File_Image_Maker::DRU_read_login_registration,
                                                  &DRU_File_Image_Maker::registration));
  // The password is emptied in the record itself. That changes nothing stored, as this record was
  // read for the reply alone and is not written back.
  if (auto *read = dynamic_cast<KOT_Login_Registration *>(record.get())) read->password->KOF_remove_all_elements();
  reply_encoded(record.get());
}

void DRU_File_Image_Maker::DRU_admin_reply_login_context() {
  const std::string folder = other_account_folder();
  if (folder.empty() || !account_ops_exists(folder)) return;
  ZQ_Ref<ZQ_Root> record(account_ops_other_record(this, folder, &DRU_File_Image_Maker::DRU_read_login_context,
                                                  &DRU_File_Image_Maker::login_context));
  // Neither the password nor the sessions of another account leave the server.
  auto *read = dynamic_cast<KOT_Account_Login *>(record.get());
  // Nothing is sent when no login context could be read, since there is nothing to copy from.
  if (!read) return;
  ZQ_Ref<KOT_Account_Login> copy((new KOT_Account_Login)->KOF_init());
  copy->KOT_copy_login_from(read);
  reply_encoded(copy.get());
}

void DRU_File_Image_Maker::DRU_admin_reply_roster() {
  const std::string users = DRU_users_folder();
  if (!account_ops_exists(users)) return;
  std::vector<std::string> names;
  for (const std::string &name : account_ops_entries(users)) {
    struct stat info {};
    // Real folders only, by lstat: plain files and symbolic links in the users folder are left
    // out. The names come sorted and go out as they stand on the disk.
    if (lstat((users + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) names.push_back(name);
  }
  ZQ_Ref<KOF_String_List> list(account_ops_list(names));
  reply_encoded(list.get());
}
