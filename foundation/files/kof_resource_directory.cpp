/*
 * Handles a folder and what lies below it as one file object: it tests access, creates missing
 * levels, copies, removes, sets permissions and lists by file type, and it also answers the
 * well-known folders. The tree operations share one walk, which points the entry cursor at one
 * entry after another and calls back. For a subfolder the callback points a lazily made
 * subdirectory object at it and recurses on that, so each level of the tree has its own cursor.
 * Creation, copying and removal pass through forward_operation, which is given both a service
 * method and a local one. Because the cursor and the subdirectory object are reused, one object
 * can run only one operation at a time.
 */
#include "foundation/files/kof_resource_directory.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_file_service.h"
#include "foundation/files/internal/kof_file_support.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/text/kof_aggregate_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using namespace kof_file_support;

namespace {

template <class... Pieces>
void report_error_on_stream(const KOF_File *file, const Pieces &...pieces) {
  if (file->reports_errors) print_line(KOF_Stream::get_KOF_shared_stream(), pieces...);
}

// Follows links, so a link whose target is gone counts as missing.
bool status_of(const KOF_String_Implementation *s, struct stat *info) {
  std::string p;
  return os_path(s, p) && ::stat(p.c_str(), info) == 0;
}

mode_t mode_of(const KOF_File *f) { return mode_t(mode_word(f)); }

// The file's service when it also serves directory trees, else null.
KOF_Directory_Service *directory_service(KOF_File *file) {
  KOF_File_Service *service = file->file_service;
  // The class test is what makes the static_cast below valid; a service that handles plain files
  // alone gives null.
  if (!service || !service->KOF_is_kind_of_class(KOF_Directory_Service::KOF_class_record())) return nullptr;
  return static_cast<KOF_Directory_Service *>(service);
}

// One entry of a walk: its name, and what it is itself (a link is a link,
// whatever it points to).
struct Entry {
  // A view into the record readdir filled, good only during the visit; copy the name to keep it
  // longer.
  std::string_view name;
  bool is_link;
  bool is_directory;
  bool is_regular;
  // Device and inode together identify a file whatever path leads to it; the copy uses them to
  // recognise its own destination.
  uint64_t device;
  uint64_t inode;
};

// Walks the entries of the directory's path: "." and ".." are skipped, and
// names beginning with '.' too when `skip_hidden`. Before each visit the
// cursor's path is the entry's path and the cursor is refreshed. `visit`
// answers false to stop. Answers false when the directory cannot be read.
template <class Visit>
bool walk(KOF_Resource_Directory *self, bool skip_hidden, Visit visit) {
  std::string directory_path;
  if (!os_path(self->path, directory_path)) return false;
  KOF_File *cursor = self->entry_cursor;
  // This is the cursor's own path string, not a copy: the edits below change the cursor's path in
  // place.
  KOF_String *prefix = cursor->path;
  prefix->KOF_copy_characters_length(self->path->characters, self->path->length);
  if (!prefix->length || prefix->characters[prefix->length - 1] != '/') prefix->KOF_string_append_element('/');
  // The length up to and including the '/', to which each entry cuts the path back. For "/a" the
  // prefix is "/a/" with length 3; entry "b" makes it "/a/b", and the next entry starts from 3
  // again.
  const uint32_t prefix_length = prefix->length;

  DIR *dir = ::opendir(directory_path.c_str());
  if (!dir) return false;
  const int dir_fd = ::dirfd(dir);
  bool read_all = true;
  for (;;) {
    // readdir answers null both at the end and on an error, and only errno tells them apart. It is
    // cleared each time because the visit may have left a value in it.
    errno = 0;
    dirent *record = ::readdir(dir);
    if (!record) {
      if (errno) read_all = false;
      break;
    }
    std::string_view name(record->d_name);
    if (name == "." || name == "..") continue;
    if (skip_hidden && name[0] == '.') continue;
    struct stat own;
    // Looked up relative to the open folder and without following a link, so the entry is
    // described as what it is itself. An entry that cannot be examined is passed over, but the
    // walk then answers false.
    if (::fstatat(dir_fd, record->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
      read_all = false;
      continue;
    }
    Entry entry{name, S_ISLNK(own.st_mode), S_ISDIR(own.st_mode), S_ISREG(own.st_mode),
                uint64_t(own.st_dev), uint64_t(own.st_ino)};
    prefix->length = prefix_length;
    prefix->KOF_append_characters_length(record->d_name, uint32_t(name.size()));
    prefix->KOF_null_terminate();
    // Must come after the path is complete, since the visit relies on the cursor's attributes
    // belonging to this entry.
    cursor->KOF_refresh_attributes();
    // A visit that stops early is no read failure: the answer still tells only whether reading
    // went well.
    if (!visit(entry)) break;
  }
  ::closedir(dir);
  return read_all;
}

// Makes a directory with the mode and owner of `settings`.
bool make_directory(const std::string &p, const KOF_File *settings) {
  // The process umask still narrows this mode. The change of owner that follows may fail without
  // failing the call, as an ordinary user may not give files away.
  if (::mkdir(p.c_str(), mode_of(settings)) != 0) return false;
  (void)!::chown(p.c_str(), uid_t(settings->owner_id), gid_t(settings->group_id));
  return true;
}

// Copies a symbolic link as a link with the same target.
bool copy_link(const std::string &source, const std::string &destination) {
  char target[4096];
  // readlink writes no terminating NUL, so one byte is held back for the one added below.
  ssize_t length = ::readlink(source.c_str(), target, sizeof target - 1);
  if (length < 0) return false;
  target[length] = '\0';
  return ::symlink(target, destination.c_str()) == 0;
}

}  // namespace

ZQ_DEFINE_CLASS(KOF_Resource_Directory, KOF_File, {}, {})

// ---- Well-known folders -------------------------------------------------------------

KOF_String *KOF_Resource_Directory::get_KOF_home_directory_path() {
  static KOF_String *const shared = [] {
    auto *made = (new KOF_String)->KOF_init();
    KOF_String::KOF_home_directory_into(made);
    return made;
  }();
  return shared;
}

KOF_String *KOF_Resource_Directory::get_KOF_temporary_directory_path() {
  static KOF_String *const shared = [] {
    auto *made = (new KOF_String)->KOF_init_with_capacity(1024);
    std::string folder = "/tmp";
    // Only an absolute TMPDIR is taken, as a relative one would change meaning with the working
    // directory. "/var/x" gives "/var/x/"; unset, empty or relative gives "/tmp/".
    if (const char *tmpdir = std::getenv("TMPDIR"); tmpdir && tmpdir[0] == '/') folder = tmpdir;
    if (folder.back() != '/') folder += '/';
    made->KOF_set_from_text_encoding_type(folder, 4);
    made->KOF_null_terminate();
    return made;
  }();
  return shared;
}

KOF_String *KOF_Resource_Directory::get_KOF_documents_directory_path() {
  static KOF_String *const shared = [] {
    auto *made = (new KOF_String)->KOF_init();
    KOF_String::KOF_documents_directory_into(made);
    return made;
  }();
  return shared;
}

KOF_String *KOF_Resource_Directory::get_KOF_library_directory_path() {
  static KOF_String *const shared = [] {
    auto *made = (new KOF_String)->KOF_init_with_capacity(1024);
    // The key string is autoreleased; the scope lets it go when the initialiser ends, while `made`
    // is held by the static.
    ZQ_Autorelease_Scope scope;
    auto *key = KOF_String::KOF_string_from_text_encoding_type("KOF_path_for_library", 2);
    // A path set in the suite preferences wins over the system's library folder. It is read once,
    // so a later change of the setting is not seen by this process.
    KOF_Preferences::get_KOF_suite_preferences()->KOF_get_string_for_key(made, key);
    if (made->length == 0) KOF_String::KOF_library_directory_into(made);
    made->KOF_null_terminate();
    return made;
  }();
  return shared;
}

KOF_String *KOF_Resource_Directory::get_KOF_resources_path() {
  static KOF_String *const shared = [] {
    auto *made = (new KOF_String)->KOF_init_with_capacity(1024);
    ZQ_Autorelease_Scope scope;
    auto *key = KOF_String::KOF_string_from_text_encoding_type("KOF_path_for_resources", 2);
    KOF_Preferences::get_KOF_suite_preferences()->KOF_get_string_for_key(made, key);
    // The key an older settings window wrote.
    if (made->length == 0)
      KOF_Preferences::get_KOF_suite_preferences()->KOF_get_string_for_key(
          made, KOF_String::KOF_string_from_text_encoding_type("KOT_path_for_resources", 2));
    // Last choice, after both preference keys came back empty. If no data home is known either,
    // the result is an empty string and not null, so callers should test the length.
    if (made->length == 0) {
      std::string data = KOF_user_data_home_folder();
      if (!data.empty()) made->KOF_set_from_text_encoding_type(data + "/Quorvel", 4);
    }
    made->KOF_null_terminate();
    return made;
  }();
  return shared;
}

void KOF_Resource_Directory::KOF_home_directory_into_for_user(KOF_String *destination, KOF_String *user) {
  KOF_String::KOF_home_directory_into_for_user(destination, user);
}

// ---- Creation -------------------------------------------------------------------------

KOF_Resource_Directory *KOF_Resource_Directory::KOF_init() {
  KOF_File::KOF_init();
  // On a folder the execute bit is the right to enter it; without it the owner could not reach the
  // entries.
  owner_execute = 1;
  recursive = 1;
  includes_hidden = 1;
  ZQ_RELEASE(entry_cursor);
  entry_cursor = (new KOF_File)->KOF_init();
  ZQ_RELEASE(subdirectory);
  return this;
}

// Takes over the settings of the folder and of its entry cursor, but not the other's subdirectory
// object, which is made again on demand. `other` must itself have been initialised, as its cursor
// is read here.
KOF_Resource_Directory *KOF_Resource_Directory::KOF_init_with_directory_settings_of(
    KOF_Resource_Directory *other) {
  KOF_File::KOF_init_with_attributes_of(other);
  recursive = other->recursive;
  includes_hidden = other->includes_hidden;
  ZQ_RELEASE(entry_cursor);
  entry_cursor = (new KOF_File)->KOF_init_with_attributes_of(other->entry_cursor);
  ZQ_RELEASE(subdirectory);
  return this;
}

KOF_Resource_Directory::~KOF_Resource_Directory() {
  // Each level holds the next, so letting this one go lets go of the chain of deeper levels in
  // turn.
  ZQ_RELEASE(subdirectory);
  ZQ_RELEASE(entry_cursor);
}

KOF_Resource_Directory *KOF_Resource_Directory::KOF_prepare_subdirectory() {
  // One object per level serves all subfolders in turn, so the chain grows with the depth of the
  // tree and not with its number of folders. Settings are copied only when the object is made: set
  // them before the first operation that descends.
  if (!subdirectory) subdirectory = (new KOF_Resource_Directory)->KOF_init_with_directory_settings_of(this);
  return subdirectory;
}

// ---- Access test ------------------------------------------------------------------

uint8_t KOF_Resource_Directory::KOF_directory_may_execute_write_read(uint8_t execute, uint8_t write,
                                                                    uint8_t read) {
  // Calls the base version by name, so only the folder itself is tested. The listing needs just
  // that, and the override below would walk the whole tree.
  return KOF_File::KOF_may_execute_write_read(execute, write, read);
}

// Answers 1 only if the folder passes and so does what the walk meets below it; the first failure
// ends the walk.
uint8_t KOF_Resource_Directory::KOF_may_execute_write_read(uint8_t execute, uint8_t write, uint8_t read) {
  if (!KOF_directory_may_execute_write_read(execute, write, read)) return 0;
  uint8_t result = 1;
  bool read_all = walk(this, false, [&](const Entry &entry) {
    if (!entry_cursor->exists) {
      result = 0;  // a dangling link or an entry that went away
    } else if (entry.is_directory) {
      // Without `recursive` a subfolder passes untested.
      if (!recursive) return true;
      KOF_Resource_Directory *down = KOF_prepare_subdirectory();
      down->set_KOF_path(entry_cursor->path);
      down->KOF_refresh_attributes();
      result = down->KOF_may_execute_write_read(execute, write, read);
    } else {
      // Execute is left out for files: here it stands for entering folders, and most files would
      // fail it.
      result = entry_cursor->KOF_may_write_read(write, read);
    }
    return result != 0;
  });
  // Entries that could not be read were never tested, so the folder cannot be said to pass.
  if (!read_all) result = 0;
  report_action(this, "Tested accessibility of directory: ", path, "\n");
  return result;
}

// ---- Deep creation ----------------------------------------------------------------

uint32_t KOF_Resource_Directory::KOF_create_deep_directory(KOF_String *directory_path) {
  return forward_operation(forwarding_mode(this), this, directory_service(this),
                           &KOF_Directory_Service::KOF_create_deep_directory,
                           &KOF_Resource_Directory::local_create_deep_directory, directory_path);
}

// Answers 2 when something already exists at the path, whatever its kind, 1 when the missing
// levels were made, and 0 on failure. Levels made before a failure stay.
uint32_t KOF_Resource_Directory::local_create_deep_directory(KOF_String *directory_path) {
  struct stat info;
  if (status_of(directory_path, &info)) return 2;
  std::string p;
  // The search below counts on a '/' at position 0, so a relative path is refused here.
  if (!os_path(directory_path, p) || p.empty() || p[0] != '/') {
    report_error(this, "Cannot make relative directory: ", directory_path, "\n");
    return 0;
  }
  // With a '/' at the end the last folder is closed by a slash like the others, and the forward
  // loop makes it too.
  if (p.back() != '/') p += '/';
  // The limit counts the '/' just added, so a path given without one may have at most 1022
  // characters.
  if (p.size() >= 1024) {
    report_error(this, "Cannot make directory, path too long: ", directory_path, "\n");
    return 0;
  }
  // Back over the '/' positions to the longest prefix that exists.
  size_t start = p.size() - 1;  // the final '/'
  // For "/a/b/c/" with only "/a" present, `start` begins at 6, "/a/b" is tested and missing, then
  // "/a" is found and `start` becomes 2. The forward loop then makes "/a/b" as level 1 and
  // "/a/b/c" as level 2.
  for (;;) {
    size_t slash = start == 0 ? std::string::npos : p.rfind('/', start - 1);
    // Only the root is left, which needs no test; the forward loop then begins with the first
    // name.
    if (slash == std::string::npos || slash == 0) { start = 0; break; }
    if (::stat(p.substr(0, slash).c_str(), &info) == 0) { start = slash; break; }
    start = slash;
  }
  // Forward from there, making each level.
  uint32_t level = 0;
  for (size_t slash = p.find('/', start + 1); slash != std::string::npos; slash = p.find('/', slash + 1)) {
    std::string prefix = p.substr(0, slash);
    ++level;
    // EEXIST is no failure: another process may have made the level since the search above.
    if (::mkdir(prefix.c_str(), mode_of(this)) != 0 && errno != EEXIST) {
      report_error(this, "Error creating level ", level, " partial path: ", prefix, "\n");
      return 0;
    }
    report_action(this, "Created level ", level, " partial path: ", prefix, "\n");
    (void)!::chown(prefix.c_str(), uid_t(owner_id), gid_t(group_id));
  }
  return 1;
}

// ---- Tree copy --------------------------------------------------------------------

uint8_t KOF_Resource_Directory::KOF_copy_directory_to(KOF_String *destination) {
  // The top call of a copy has no destination to guard yet.
  auto local_version = [](KOF_Resource_Directory *self, KOF_String *to) {
    // A zero guard inode marks the top call; the local version fills in the guard once the
    // destination exists.
    return self->local_copy_directory_to(to, 0, 0);
  };
  return forward_operation(forwarding_mode(this), this, directory_service(this),
                           &KOF_Directory_Service::KOF_copy_directory_to, local_version, destination);
}

// Makes or reuses the destination folder, then copies entry by entry. A failed entry turns the
// result to 0 but does not stop the rest, so a 0 can leave a partial copy behind.
uint8_t KOF_Resource_Directory::local_copy_directory_to(KOF_String *destination, uint64_t guard_device,
                                                        uint64_t guard_inode) {
  struct stat info;
  if (!status_of(path, &info)) {
    report_error(this, "Error copying from nonexistent directory: ", path, "\n");
    return 0;
  }
  std::string target;
  if (!os_path(destination, target)) {
    report_error_on_stream(this, "Error creating deep destination directory: ", destination, "\n");
    return 0;
  }
  // A destination folder that is a link is refused: the copy would land
  // wherever the link points.
  if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    report_error_on_stream(this, "Error copying to a destination that is a symbolic link: ", destination, "\n");
    return 0;
  }
  if (::lstat(target.c_str(), &info) != 0) {
    // Tries the single level first, the usual case; deep creation follows when that fails, for
    // instance because parent folders are missing. Its answer 2, for a path that exists by now, is
    // accepted as well.
    if (make_directory(target, this)) {
      report_action(this, "Created destination directory: ", destination, "\n");
    } else if (local_create_deep_directory(destination) == 0) {
      report_error_on_stream(this, "Error creating deep destination directory: ", destination, "\n");
      return 0;
    }
    (void)!::chown(target.c_str(), uid_t(owner_id), gid_t(group_id));
  } else if (!keeps_details) {
    (void)::chmod(target.c_str(), mode_t(KOF_mode_within_umask(uint32_t(mode_of(this)))));
    (void)!::chown(target.c_str(), uid_t(owner_id), gid_t(group_id));
  }
  // Examined again after creation, which refuses a destination that is no folder and leaves its
  // device and inode in `info` for the guard.
  if (::lstat(target.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    report_error_on_stream(this, "Error creating deep destination directory: ", destination, "\n");
    return 0;
  }
  // The top call remembers the destination, so a copy into its own tree
  // does not copy the copy.
  if (!guard_inode) {
    guard_device = uint64_t(info.st_dev);
    guard_inode = uint64_t(info.st_ino);
  }

  uint8_t result = 1;
  // One string serves all entries and is rebuilt from `target` each time; 64 is only spare room
  // for the name.
  KOF_String *entry_destination = (new KOF_String)->KOF_init_with_capacity(uint32_t(target.size() + 64));
  bool read_all = walk(this, !includes_hidden, [&](const Entry &entry) {
    // When "/a" is copied to "/a/b", b exists before "/a" is walked and turns up as an entry.
    // Skipping it keeps the copy from descending into itself without end.
    if (entry.device == guard_device && entry.inode == guard_inode) return true;
    entry_destination->KOF_copy_characters_length(target.data(), uint32_t(target.size()));
    if (target.back() != '/') entry_destination->KOF_string_append_element('/');
    entry_destination->KOF_append_characters_length(entry.name.data(), uint32_t(entry.name.size()));
    entry_destination->KOF_null_terminate();
    // Tested before the other kinds so that a link is never copied as the file or folder it leads
    // to. The target text is kept as it is, so a relative link is resolved from its new place.
    if (entry.is_link) {
      std::string source_path, destination_path;
      os_path(entry_cursor->path, source_path);
      os_path(entry_destination, destination_path);
      if (!copy_link(source_path, destination_path)) {
        report_error(this, "Error copying symbolic link: ", entry_cursor->path, "\n");
        result = 0;
      }
    } else if (entry.is_directory) {
      // Subfolders left out on request do not count as a failure.
      if (!recursive) return true;
      KOF_Resource_Directory *down = KOF_prepare_subdirectory();
      down->set_KOF_path(entry_cursor->path);
      down->KOF_refresh_attributes();
      // Calls the local version directly, as only that one takes the guard; the public method
      // would start with a new one and lose sight of the top destination.
      if (!down->local_copy_directory_to(entry_destination, guard_device, guard_inode)) result = 0;
    } else if (!entry.is_regular) {
      // Pipes, sockets and devices have no contents to copy (and opening a
      // pipe would wait for a writer).
      report_error(this, "Error copying special file: ", entry_cursor->path, "\n");
      result = 0;
    } else if (!entry_cursor->KOF_copy_contents_to(entry_destination)) {
      result = 0;
    }
    return true;
  });
  // Released only after the walk, since the callback writes to it for each entry.
  entry_destination->KOF_release();
  if (!read_all) {
    report_error(this, "Error reading directory: ", path, "\n");
    result = 0;
  }
  return result;
}

// ---- Tree removal -----------------------------------------------------------------

uint8_t KOF_Resource_Directory::KOF_remove() {
  // Passes the plain file service, not the directory service as the other operations do, because
  // KOF_remove is declared there.
  return forward_operation(forwarding_mode(this), this, file_service, &KOF_File_Service::KOF_remove,
                           &KOF_Resource_Directory::local_remove);
}

uint8_t KOF_Resource_Directory::local_remove() {
  std::string p;
  struct stat own;
  // Uses lstat, so a link whose target is gone is still found and can be removed.
  if (!os_path(path, p) || ::lstat(p.c_str(), &own) != 0) {
    report_error(this, "Error removing nonexistent directory: ", path, "\n");
    return 0;
  }
  // A link named as the tree is removed as a link: what it points to is
  // outside the tree.
  if (S_ISLNK(own.st_mode)) {
    if (::unlink(p.c_str()) != 0) {
      report_error(this, "Error removing directory: ", path, "\n");
      return 0;
    }
    report_action(this, "Removed directory: ", path, "\n");
    return 1;
  }
  // Hidden entries and subfolders are included whatever the settings say, as rmdir needs an empty
  // folder. The walk's answer and the results of single removals are not looked at: anything left
  // behind makes the rmdir below fail.
  walk(this, false, [&](const Entry &entry) {
    if (entry.is_directory) {
      KOF_Resource_Directory *down = KOF_prepare_subdirectory();
      down->set_KOF_path(entry_cursor->path);
      down->KOF_refresh_attributes();
      // The public method, so the subfolder goes through forward_operation again on its own
      // account.
      down->KOF_remove();
    } else {
      entry_cursor->KOF_remove();  // a link goes as a link
    }
    return true;
  });
  if (::rmdir(p.c_str()) != 0) {
    report_error(this, "Error removing directory: ", path, "\n");
    return 0;
  }
  report_action(this, "Removed directory: ", path, "\n");
  return 1;
}

// ---- Tree permissions -------------------------------------------------------------

uint8_t KOF_Resource_Directory::KOF_apply_permissions_and_owner() {
  struct stat info;
  if (!status_of(path, &info)) {
    report_error(this, "Updating nonexistent directory: ", path, "\n");
    return 0;
  }
  exists = 1;  // so the file object's step changes it instead of making a file
  // The folder itself comes before its entries, so the new mode must still let this process read
  // and enter it, or the walk below fails and the result is 0.
  uint8_t result = KOF_File::KOF_apply_permissions_and_owner();
  bool read_all = walk(this, false, [&](const Entry &entry) {
    if (entry.is_link) return true;  // never changed through a link
    if (entry.is_directory) {
      if (!recursive) return true;
      KOF_Resource_Directory *down = KOF_prepare_subdirectory();
      down->set_KOF_path(entry_cursor->path);
      down->KOF_refresh_attributes();
      // A failure is remembered, but the walk goes on, so as many entries as possible get the new
      // settings.
      if (!down->KOF_apply_permissions_and_owner()) result = 0;
    } else if (!entry_cursor->KOF_apply_permissions_and_owner()) {
      result = 0;
    }
    return true;
  });
  if (!read_all) result = 0;
  return result;
}

// ---- Listing ----------------------------------------------------------------------

void KOF_Resource_Directory::KOF_list_entries_of_type_into(uint32_t file_type_wanted,
                                                           KOF_Aggregate_Record *record) {
  if (!record) return;
  // Asks for execute and read on this folder alone: read to list the names, execute to reach the
  // entries' attributes.
  if (!KOF_directory_may_execute_write_read(1, 0, 1)) {
    report_error_on_stream(this, "Can not access path: ", path, "\n");
    return;
  }
  ZQ_Autorelease_Scope scope;
  KOF_String *name = (new KOF_String)->KOF_init();
  walk(this, false, [&](const Entry &entry) {
    // The type is tested first, so a folder of the wanted type is listed by name and not descended
    // into. A link to a folder is not descended into either, as the entry describes the link
    // itself.
    if (entry_cursor->exists && entry_cursor->file_type == file_type_wanted) {
      name->KOF_copy_characters_length(entry.name.data(), uint32_t(entry.name.size()));
      record->KOF_add_entry_name(name);
    } else if (entry.is_directory && recursive) {
      // Matches are added by bare name, while a subfolder becomes a child record named by its full
      // path. The child is added before the subfolder is read, so it is there even when nothing
      // below matches.
      KOF_Aggregate_Record *child = record->KOF_add_child_named(entry_cursor->path);
      KOF_Resource_Directory *down = KOF_prepare_subdirectory();
      down->set_KOF_path(entry_cursor->path);
      down->KOF_refresh_attributes();
      down->KOF_list_entries_of_type_into(file_type_wanted, child);
    }
    return true;
  });
  name->KOF_release();
}

void KOF_resource_directory_class_setup(int32_t) {}
