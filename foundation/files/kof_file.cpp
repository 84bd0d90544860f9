/*
 * Keeps one path with cached attributes of the file it names, and works on that file through POSIX
 * calls. Operations such as create, copy, move, read and write hand forward_operation the
 * forwarding mode, a method of file_service and the matching local_ method, which does the work in
 * this process. Attributes come from the last refresh, not from the disk at the moment of use:
 * copying and reading trust the cached size, so KOF_refresh_attributes has to run before them.
 * Failures are answered by a return value or an emptied destination, and are printed when
 * reports_errors is set; successful changes are printed when reports_actions is set. User id,
 * group id and archive key are shared by all objects and filled in once by class_setup.
 */
#include "foundation/files/kof_file.h"
#include "foundation/core/zq_ref.h"

#include "foundation/base/zq_scope_guard.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_file_service.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/internal/kof_file_support.h"
#include "foundation/core/kof_keyed_coder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace kof_file_support;

namespace {

// Guards the four values below, which hold nothing useful until class_setup() has run; an entry
// point that needs one of them calls it first.
std::once_flag g_setup_once;
// The real user id as it was at setup. A later change of the process's user is not seen here.
int32_t g_process_user_id = 0;
int32_t g_process_group_id = 0;
KOF_String *g_path_key = nullptr;
KOF_String_List *g_key_table = nullptr;

// May be called any number of times and from several threads: call_once makes late callers wait
// until the first one has filled in everything.
void class_setup() {
  std::call_once(g_setup_once, [] {
    g_process_user_id = int32_t(getuid());
    g_process_group_id = int32_t(getgid());
    g_path_key = (new KOF_String)->KOF_init_from_text_encoding_type("path", 2);
    const KOF_C_String keys[] = {{"path", 4}};
    g_key_table = KOF_string_list_from_records(keys, 1);
  });
}

// c_str() ends at the first NUL, so "a\0b" would silently be looked up as "a". Such a path is
// refused with EINVAL; the comma expression sets errno and answers -1, just as a failed stat does.
int os_stat(const std::string &p, struct stat *st) {
  if (p.find('\0') != std::string::npos) return errno = EINVAL, -1;
  return ::stat(p.c_str(), st);
}

// Like os_stat, but looks at the entry itself, so a link whose target is missing still counts as
// present.
int os_lstat(const std::string &p, struct stat *st) {
  if (p.find('\0') != std::string::npos) return errno = EINVAL, -1;
  return ::lstat(p.c_str(), st);
}

void set_string(KOF_String *s, std::string_view text) {
  s->KOF_copy_characters_length(text.data(), uint32_t(text.size()));
}

// Refreshes and reads take one answer: under mode 3 the service's answer
// stands and the local version does not run.
int single_answer_mode(const KOF_File *file) {
  int mode = forwarding_mode(file);
  return mode == KOF_FORWARD_SERVICE_THEN_LOCAL ? KOF_FORWARD_SERVICE_ONLY : mode;
}

// Gives local_read_contents one name for the buffers of both destination classes. The pointer has
// to be fetched after the target is resized, since growing may move the storage.
template <class Target>
char *storage_of(Target *target);
template <>
char *storage_of<KOF_String>(KOF_String *target) { return target->characters; }
template <>
char *storage_of<KOF_Bytes>(KOF_Bytes *target) { return reinterpret_cast<char *>(target->elements); }

// The overload is picked by the destination's type; local_read_contents takes 0 as success and
// anything else as failure.
int32_t decompress_into(KOF_String *source, KOF_String *target) {
  return KOF_decompress_string_to_string(source, 0, target);
}
int32_t decompress_into(KOF_Bytes *source, KOF_Bytes *target) {
  return KOF_decompress_bytes_to_bytes(source, target);
}

// Moves up to `count` bytes with `transfer` (read or write), again after an
// interruption, until done or the other side has no more; answers the count
// moved, or -1 on an error.
template <class Buffer, class Transfer>
int64_t transfer_fully(int fd, Buffer *buffer, uint64_t count, Transfer transfer) {
  // Counts what has been moved so far, and each call asks for the rest. With count 10 and a first
  // transfer of 6, the second call gets buffer + 6 and asks for 4.
  uint64_t done = 0;
  while (done < count) {
    ssize_t n = transfer(fd, buffer + done, size_t(count - done));
    if (n < 0) {
      // An interrupted call moved nothing, so `done` still holds and the same piece is asked for
      // again.
      if (errno == EINTR) continue;
      return -1;
    }
    // End of file is no error: the answer is then smaller than `count`, and callers must compare
    // the two to notice it.
    if (n == 0) break;
    done += uint64_t(n);
  }
  return int64_t(done);
}

int64_t read_fully(int fd, char *buffer, uint64_t count) { return transfer_fully(fd, buffer, count, ::read); }

int64_t write_fully(int fd, const char *buffer, uint64_t count) {
  return transfer_fully(fd, buffer, count, ::write);
}

// Renames the file at its path to its backup path (the path and '~'), or
// back from there when `restore`; the failure or the action is reported
// with the text given.
uint8_t move_backup(const KOF_File *file, bool restore, const char *error_text, const char *action_text) {
  std::string p;
  bool usable = os_path(file->path, p);
  // For "/a/b" the backup is "/a/b~". A backstore renames the first to the second, a restore the
  // second to the first.
  std::string backup = p + "~";
  const std::string &from = restore ? backup : p;
  const std::string &to = restore ? p : backup;
  // rename() replaces whatever file has the new name, so an older backup is lost on a backstore
  // and the current file on a restore. The object's path is left alone here; local_backstore
  // changes it afterwards.
  if (!usable || ::rename(from.c_str(), to.c_str()) != 0) {
    report_error(file, error_text, file->path, "\n");
    return 0;
  }
  report_action(file, action_text, file->path, "\n");
  return 1;
}

// Before making the file's own path: 2 when something is there already, 0
// (reported) when the path is relative, 1 to go on.
uint32_t creation_check(const KOF_File *file, const char *relative_report) {
  std::string p = KOF_text(file->path);
  struct stat st;
  // Tested before the check for a relative path, so something that exists under a relative path
  // answers 2 without a report. A link without a target counts as absent here and is refused later
  // by the creating call itself.
  if (os_stat(p, &st) == 0) return 2;
  if (p.empty() || p[0] != '/') {
    report_error(file, relative_report, file->path, "\n");
    return 0;
  }
  return 1;
}

// Removes "." components, empty components and a trailing '/', expands a
// leading "~", and resolves ".." lexically in absolute paths.
std::string standardized_path(std::string p) {
  // Expands "~" and "~/x" but leaves "~name/x" as it is. When no home folder is known, the "~"
  // stays as an ordinary component.
  if (!p.empty() && p[0] == '~' && (p.size() == 1 || p[1] == '/')) {
    std::string home = KOF_current_user_home_folder();
    if (!home.empty()) p = home + p.substr(1);
  }
  bool absolute = !p.empty() && p[0] == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  // The `<=` gives the text after the last '/' its turn too. At the end j is p.size(), so i
  // becomes p.size() + 1 and the loop stops; an empty path makes one pass with an empty part.
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    // Dropping empty and "." parts is what removes double and trailing slashes: "/a/./b//../c/"
    // keeps a and b, loses b to "..", then keeps c, and comes out as "/a/c".
    if (part.empty() || part == ".") {
    } else if (part == ".." && absolute) {
      // A ".." at the root has nothing to take away and is ignored, so "/../a" becomes "/a".
      if (!parts.empty()) parts.pop_back();
    } else {
      // In a relative path ".." also lands here and is kept, so "a/../b" stays as written.
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '/';
    out += parts[k];
  }
  return out;
}

// A 64-bit value has at most 16 hex digits, so the buffer has room for them and the closing NUL.
std::string hex_text(uint64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(value));
  return buffer;
}

}  // namespace

ZQ_DEFINE_CLASS(KOF_File, ZQ_Root, {}, {})

extern "C" void KOF_file_class_setup(int32_t mode) {
  if (mode == 1) class_setup();
}

int32_t KOF_File::get_KOF_process_user_id() {
  class_setup();
  return g_process_user_id;
}

int32_t KOF_File::get_KOF_process_group_id() {
  class_setup();
  return g_process_group_id;
}

// ---- Creation and settings ----

KOF_File *KOF_File::KOF_init() {
  ZQ_Root::KOF_init();
  class_setup();
  // Drops a path left by an earlier init before the pointer is replaced.
  ZQ_RELEASE(path);
  path = (new KOF_String)->KOF_init_with_capacity(1024);
  exists = 0;
  file_type = KOF_FILE_TYPE_OTHER;
  // Read and write for the owner and nothing else, which is 0600. A file created without further
  // settings gets this mode.
  KOF_Permission_Flags permissions{1, 1, 0, 0, 0, 0, 0, 0, 0};
  KOF_set_permission_flags(&permissions);
  size = 0;
  access_time = modification_time = status_change_time = KOF_Time_Value{0, 0};
  owner_id = g_process_user_id;
  group_id = g_process_group_id;
  may_read = may_write = may_execute = 0;
  // By position: the first four options are on, the fourth being keeps_details; compressed and
  // reports_actions are off, and reports_errors is on.
  KOF_Option_Flags options{1, 1, 1, 1, 0, 0, 1};
  KOF_set_option_flags(&options);
  file_service = nullptr;
  return this;
}

// Takes over flags, type, options and the service, but not the path, size, times or owner, which
// stay as KOF_init set them. The new object may therefore have `exists` set while its path is
// empty, and it needs a path and a refresh before it can read contents.
KOF_File *KOF_File::KOF_init_with_attributes_of(KOF_File *other) {
  KOF_init();
  exists = other->exists;
  file_type = other->file_type;
  KOF_Permission_Flags permissions;
  other->KOF_get_permission_flags(&permissions);
  KOF_set_permission_flags(&permissions);
  may_read = other->may_read;
  may_write = other->may_write;
  may_execute = other->may_execute;
  KOF_Option_Flags options;
  other->KOF_get_option_flags(&options);
  KOF_set_option_flags(&options);
  file_service = other->file_service;
  return this;
}

// Releases the path alone; file_service gets no release here.
KOF_File::~KOF_File() { ZQ_RELEASE(path); }

void KOF_File::KOF_set_permission_flags(const KOF_Permission_Flags *f) {
  owner_read = f->owner_read, owner_write = f->owner_write, owner_execute = f->owner_execute;
  group_read = f->group_read, group_write = f->group_write, group_execute = f->group_execute;
  other_read = f->other_read, other_write = f->other_write, other_execute = f->other_execute;
}

// The values are matched to the struct's members by position, so the order here must follow its
// declaration. A new flag has to be added here, in the setter above and in the struct together.
void KOF_File::KOF_get_permission_flags(KOF_Permission_Flags *f) const {
  *f = KOF_Permission_Flags{owner_read, owner_write, owner_execute, group_read,   group_write,
                            group_execute, other_read, other_write, other_execute};
}

void KOF_File::KOF_set_option_flags(const KOF_Option_Flags *f) {
  first_option = f->first_option, second_option = f->second_option, third_option = f->third_option;
  keeps_details = f->keeps_details, compressed = f->compressed;
  reports_actions = f->reports_actions, reports_errors = f->reports_errors;
}

void KOF_File::KOF_get_option_flags(KOF_Option_Flags *f) const {
  *f = KOF_Option_Flags{first_option, second_option,   third_option,  keeps_details,
                        compressed,   reports_actions, reports_errors};
}

KOF_String_List *KOF_File::get_KOF_key_table() {
  class_setup();
  return g_key_table;
}

void KOF_File::KOF_report_unimplemented(ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      ZQ_SEL("KOF_report_unimplemented:"), object, KOF_C_String{nullptr, 0});
}

// ---- Path building ----

void KOF_File::set_KOF_path(KOF_String *value) {
  // Setting the path to itself would copy a string onto its own storage, so in that case it is
  // merely terminated again.
  if (value != path) set_string(path, KOF_text(value));
  path->KOF_null_terminate();
}

void KOF_File::KOF_set_path_text(const char *text) {
  // A null text clears the path.
  set_string(path, text ? text : "");
  path->KOF_null_terminate();
}

void KOF_File::KOF_set_path_component(KOF_String *directory, KOF_String *name) {
  // The joined text is a string of its own, so `directory` or `name` may be this object's own
  // path. The '/' is added without looking: "/a/" and "b" give "/a//b".
  std::string joined = KOF_text(directory) + "/" + KOF_text(name);
  set_string(path, joined);
  path->KOF_null_terminate();
}

void KOF_File::KOF_append_path_component(KOF_String *component) {
  // Texts here are built by appending: GCC 12 misreads "x" + std::string as
  // an overlapping copy (-Wrestrict).
  std::string text(1, '/');
  // Copied out before the append, so that appending the path to itself does not read from storage
  // that is being grown.
  text += KOF_view(component);
  path->KOF_append_characters_length(text.data(), uint32_t(text.size()));
  path->KOF_null_terminate();
}

// The dot is supplied here: "/a/b" with "txt" becomes "/a/b.txt", while an extension of ".txt"
// would give two dots.
void KOF_File::KOF_append_path_extension(KOF_String *extension) {
  std::string text(1, '.');
  text += KOF_view(extension);
  path->KOF_append_characters_length(text.data(), uint32_t(text.size()));
  path->KOF_null_terminate();
}

void KOF_File::KOF_append_backup_suffix() {
  path->KOF_string_append_element('~');
  path->KOF_null_terminate();
}

void KOF_File::KOF_remove_last_path_component() {
  // A view into the path's own characters, valid until the path changes. The cut merely shortens
  // the length, so nothing is copied.
  std::string_view text = path->KOF_string_view();
  size_t slash = text.rfind('/');
  // "/a/b" becomes "/a", and "/a" becomes the empty text rather than "/", so that appending a
  // component again gives "/x". A path with no slash at all becomes "/".
  if (slash == std::string_view::npos)
    set_string(path, "/");
  else
    path->length = uint32_t(slash);
  path->KOF_null_terminate();
}

// Cuts at the same place as KOF_remove_last_path_component but leaves this object unchanged: "/a"
// puts the empty text into the destination, "a" puts "/".
void KOF_File::KOF_copy_parent_path_into(KOF_String *destination) const {
  std::string text = KOF_text(path);
  size_t slash = text.rfind('/');
  set_string(destination, slash == std::string::npos ? std::string("/") : text.substr(0, slash));
}

void KOF_File::KOF_copy_last_path_component_into(KOF_String *destination) const {
  std::string text = KOF_text(path);
  size_t slash = text.rfind('/');
  // Without a slash the whole path is the name. A path that ends in '/' gives the empty text.
  set_string(destination, slash == std::string::npos ? text : text.substr(slash + 1));
}

// The caller owns the copy and releases it, as KOF_backstore does. The capacity has one character
// more for the closing NUL.
KOF_String *KOF_File::KOF_copy_path() const {
  KOF_String *copy = (new KOF_String)->KOF_init_with_capacity(path->length + 1);
  set_string(copy, path->KOF_string_view());
  copy->KOF_null_terminate();
  return copy;
}

// ---- Queries ----

void KOF_File::KOF_refresh_attributes() {
  forward_operation(single_answer_mode(this), this, file_service, &KOF_File_Service::KOF_refresh_attributes,
                    &KOF_File::local_refresh);
}

void KOF_File::local_refresh() {
  struct stat st;
  // On failure just `exists` and `size` are reset; type, permissions, times and owner keep their
  // values from before.
  if (os_stat(KOF_text(path), &st) != 0) {
    exists = 0;
    size = 0;
    return;
  }
  exists = 1;
  if (S_ISDIR(st.st_mode)) file_type = KOF_FILE_TYPE_DIRECTORY;
  else if (S_ISREG(st.st_mode)) file_type = KOF_FILE_TYPE_REGULAR;
  else if (S_ISLNK(st.st_mode)) file_type = KOF_FILE_TYPE_LINK;
  else file_type = KOF_FILE_TYPE_OTHER;
  size = uint64_t(st.st_size);
  // Without keeps_details the permissions and the owner stay as they were set on this object, so a
  // refresh does not replace the mode meant for the next create or copy. The may_ flags are not
  // updated either.
  if (!keeps_details) return;
  mode_t m = st.st_mode;
  owner_read = !!(m & 0400), owner_write = !!(m & 0200), owner_execute = !!(m & 0100);
  group_read = !!(m & 0040), group_write = !!(m & 0020), group_execute = !!(m & 0010);
  other_read = !!(m & 0004), other_write = !!(m & 0002), other_execute = !!(m & 0001);
  access_time = KOF_Time_Value{uint64_t(st.st_atim.tv_sec), uint64_t(st.st_atim.tv_nsec)};
  modification_time = KOF_Time_Value{uint64_t(st.st_mtim.tv_sec), uint64_t(st.st_mtim.tv_nsec)};
  status_change_time = KOF_Time_Value{uint64_t(st.st_ctim.tv_sec), uint64_t(st.st_ctim.tv_nsec)};
  owner_id = int32_t(st.st_uid);
  group_id = int32_t(st.st_gid);
  // Worked out from the mode bits and the ids taken at setup, without asking the system. For a
  // file of mode 0640, its owner gets read and write; a process that merely shares its group gets
  // read alone.
  may_read = may_write = may_execute = 0;
  if (owner_id == g_process_user_id) {
    may_read = owner_read, may_write = owner_write, may_execute = owner_execute;
  }
  // Each further class can add a right but takes none away, which is why a flag already set is
  // skipped.
  if (group_id == g_process_group_id) {
    if (!may_read) may_read = group_read;
    if (!may_write) may_write = group_write;
    if (!may_execute) may_execute = group_execute;
  }
  if (!may_read) may_read = other_read;
  if (!may_write) may_write = other_write;
  if (!may_execute) may_execute = other_execute;
}

// Makes the path empty but keeps its storage for the next one. Type, permissions and times are not
// reset.
void KOF_File::KOF_invalidate() {
  path->length = 0;
  exists = 0;
  size = 0;
}

// Asks the system at each call and leaves the cached `exists` untouched. A link counts by its
// target, so one that leads nowhere answers 0.
uint8_t KOF_File::KOF_exists_now() const {
  struct stat st;
  return os_stat(KOF_text(path), &st) == 0;
}

// Compares text alone and touches no file: "/a/./b" and "/a/b" are the same, but a link and the
// file it names are not.
uint8_t KOF_File::KOF_is_same_path(KOF_String *other) const {
  return standardized_path(KOF_text(path)) == standardized_path(KOF_text(other));
}

// A zero argument means the right is not asked for, so asking for nothing answers 1. The flags are
// those of the last refresh made with keeps_details.
uint8_t KOF_File::KOF_may_execute_write_read(uint8_t execute, uint8_t write, uint8_t read) {
  if (execute && !may_execute) return 0;
  if (write && !may_write) return 0;
  if (read && !may_read) return 0;
  return 1;
}

uint8_t KOF_File::KOF_may_write_read(uint8_t write, uint8_t read) {
  return KOF_may_execute_write_read(0, write, read);
}

void KOF_File::KOF_resolve_link_target() {
  // Goes by the cached type, so nothing happens unless the object already counts as a link.
  if (file_type != KOF_FILE_TYPE_LINK) return;
  std::string p;
  if (!os_path(path, p)) return;
  char buffer[1024];
  ssize_t n = ::readlink(p.c_str(), buffer, sizeof buffer);
  // On an error or an empty answer the path stays as it was. readlink() adds no NUL, which is why
  // the count is passed on and the path is terminated afterwards.
  if (n <= 0) return;
  set_string(path, std::string_view(buffer, size_t(n)));
  path->KOF_null_terminate();
}

void KOF_File::KOF_make_unique_path_extension(KOF_String *name, KOF_String *extension) {
  // The length of the folder part. Each attempt cuts the path back to it, so failed candidates do
  // not pile up.
  const uint32_t base = path->length;
  std::string candidate;
  for (int attempt = 0; attempt < 4096; ++attempt) {
    struct timeval now;
    gettimeofday(&now, nullptr);
    // Both time parts are written in hex: path "/tmp", name "log", extension "txt" at 255 seconds
    // and 16 microseconds give "/tmp/log_ff_10.txt". A later attempt gets another name because the
    // clock has moved on.
    candidate.assign(1, '/');
    candidate.append(KOF_view(name)).append("_").append(hex_text(uint64_t(now.tv_sec)));
    candidate.append("_").append(hex_text(uint64_t(now.tv_usec))).append(".").append(KOF_view(extension));
    // The candidate goes into the path's own storage, after its characters.
    path->length = base;
    path->KOF_append_characters_length(candidate.data(), uint32_t(candidate.size()));
    path->KOF_null_terminate();
    // A shorter result means the path's storage could not take the whole candidate; further tries
    // would fare no better.
    if (path->length != base + candidate.size()) break;
    struct stat st;
    // Nothing but ENOENT proves the name free; other failures, such as a folder that may not be
    // searched, lead to another try. No file is created here, so the answer holds just for the
    // moment of the check.
    if (os_lstat(KOF_text(path), &st) != 0 && errno == ENOENT) return;
  }
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  print_line(console,
             "Maximum tries exceeded, the file name is not be unique. The last path name tried is:",
             KOF_text(path).substr(0, base) + candidate, "\n");
  // The empty path is the caller's sign that no name was found, since the method answers nothing.
  path->length = 0;
  path->KOF_null_terminate();
}

// ---- Creation ----

uint32_t KOF_mode_within_umask(uint32_t mode) {
  // Read from the process's status: umask() itself would have to change
  // the mask to read it, which other threads could see.
  uint32_t mask = 022;
  // If the status cannot be opened or has no such line, the 022 above is used.
  if (FILE *status = std::fopen("/proc/self/status", "re")) {
    char line[128];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "Umask:", 6) == 0) {
        // The field is in octal, so "0022" has to be read with base 8 to become 022.
        mask = uint32_t(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    std::fclose(status);
  }
  // Mode 0666 under mask 022 becomes 0644. The last mask drops file type bits, so a whole st_mode
  // could be passed in.
  return mode & ~mask & 07777;
}

uint32_t KOF_File::KOF_create_file() {
  return forward_operation(forwarding_mode(this), this, file_service, &KOF_File_Service::KOF_create_file,
                           &KOF_File::local_create_file);
}

uint32_t KOF_File::local_create_file() {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // A 2 is passed straight on: what is already there keeps its contents, mode and owner.
  if (uint32_t checked = creation_check(this, "Cannot make relative file: "); checked != 1) return checked;
  std::string p;
  // O_EXCL: never follows a dangling link to create its target.
  int fd = os_path(path, p) ? ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0600) : -1;
  if (fd < 0) {
    if (reports_errors) print_line(console, "Error creating file with name: ", path, "\n");
    return 0;
  }
  if (reports_actions)
    print_line(KOF_Stream::get_KOF_shared_stream(), "Created file with name: ", path, "\n");
  (void)::fchmod(fd, mode_t(KOF_mode_within_umask(mode_word(this))));
  (void)!::fchown(fd, uid_t(owner_id), gid_t(group_id));
  ::close(fd);
  // The file was opened as 0600 and received its wider mode and its owner through the open
  // descriptor. Failures of those two steps are ignored, because giving a file away needs
  // privileges; 1 says that the file was made, no more.
  return 1;
}

uint32_t KOF_File::KOF_create_directory() {
  return forward_operation(forwarding_mode(this), this, file_service, &KOF_File_Service::KOF_create_directory,
                           &KOF_File::local_create_directory);
}

uint32_t KOF_File::local_create_directory() {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  if (uint32_t checked = creation_check(this, "Cannot make relative directory: "); checked != 1)
    return checked;
  std::string p;
  // The owner always gets full rights, since a directory without execute could not be entered: a
  // mode word of 0640 gives 0740. mkdir() applies the umask itself, so KOF_mode_within_umask is
  // not needed here.
  mode_t mode = mode_t(0700 | (mode_word(this) & 077));
  if (!os_path(path, p) || ::mkdir(p.c_str(), mode) != 0) {
    // Saved at once, because building and printing the report may change errno.
    int error = errno;
    if (reports_errors) {
      std::string reason;
      if (error == ENOENT) reason = "A component of the path prefix does not exist.";
      else if (error == ENOTDIR) reason = "A component of the path prefix is not a directory.";
      else if (error == EEXIST) reason = "The named file exists.";
      else reason = std::string(std::strerror(error)) + ".";
      print_line(console, "Error creating directory with name: ", path, "; because: ", reason, "\n");
    }
    return 0;
  }
  if (reports_actions)
    print_line(KOF_Stream::get_KOF_shared_stream(), "Created directory with name: ", path, "\n");
  (void)!::chown(p.c_str(), uid_t(owner_id), gid_t(group_id));
  return 1;
}

uint32_t KOF_File::KOF_create_directory_path() {
  return forward_operation(forwarding_mode(this), this, file_service,
                           &KOF_File_Service::KOF_create_directory_path,
                           &KOF_File::local_create_directory_path);
}

uint32_t KOF_File::local_create_directory_path() {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  std::string p = KOF_text(path);
  // Makes the folders that lead to the last component, not that component itself: "/a/b/c" makes
  // "/a" and "/a/b", while "/a/b/c/" also makes "/a/b/c".
  size_t last = p.rfind('/');
  // A path without '/' has no directory part: it is relative.
  std::string directory = last == std::string::npos ? p : p.substr(0, last);
  struct stat st;
  // "/name": the directory part is the root, which is always there.
  if (last == 0) return 2;
  if (last != std::string::npos && os_stat(directory, &st) == 0) return 2;
  // An empty directory part can come just from an empty path by now, as "/name" has already
  // returned; it is refused as relative. Any other text must begin with '/'.
  if (directory.empty() ? last == std::string::npos : directory[0] != '/') {
    if (reports_errors)
      print_line(console, "Cannot make relative directory: ", directory, "\n");
    return 0;
  }
  // os_stat refuses such a path, but mkdir() below takes c_str() and would make a folder under the
  // cut name.
  if (directory.find('\0') != std::string::npos) {
    if (reports_errors) print_line(console, "Error creating level ", uint64_t(1), " partial path: ", directory, "\n");
    return 0;
  }
  std::string work = directory;
  // With a closing slash the last folder ends at a '/' like the others, so both loops treat it the
  // same way.
  if (work.empty() || work.back() != '/') work += '/';
  // Walk back to the deepest prefix that exists (the root at the latest).
  size_t start = 0;
  // For "/a/b/c/" the cuts are 6, 4 and 2, which test "/a/b/c", "/a/b" and "/a". If just "/a"
  // exists, start is 2; if none does, start stays 0, the root.
  for (size_t cut = work.size() - 1; cut > 0; cut = work.rfind('/', cut - 1)) {
    if (os_stat(work.substr(0, cut), &st) == 0) {
      start = cut;
      break;
    }
  }
  mode_t mode = mode_t(0700 | (mode_word(this) & 077));
  uint64_t level = 0;
  // Goes forward again from the prefix that exists: with start 2 the cuts are 4 and 6, so "/a/b"
  // is made as level 1 and "/a/b/c" as level 2. Parents have to come first, as mkdir() makes one
  // level at a time.
  for (size_t cut = work.find('/', start + 1); cut != std::string::npos; cut = work.find('/', cut + 1)) {
    std::string prefix = work.substr(0, cut);
    if (prefix.empty()) continue;
    ++level;
    // Folders made before the failure stay. One that another process made in the meantime counts
    // as a failure too.
    if (::mkdir(prefix.c_str(), mode) != 0) {
      if (reports_errors)
        print_line(console, "Error creating level ", level, " partial path: ", prefix, "\n");
      return 0;
    }
    if (reports_actions)
      print_line(KOF_Stream::get_KOF_shared_stream(), "Created level ", level, " partial path: ",
                 prefix, "\n");
    (void)!::chown(prefix.c_str(), uid_t(owner_id), gid_t(group_id));
  }
  return 1;
}

// ---- Links ----

uint8_t KOF_File::KOF_make_symbolic_link_at_to(KOF_String *link, KOF_String *target) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  KOF_Stream *stream = KOF_Stream::get_KOF_shared_stream();
  std::string l, t;
  // Kept in a variable of its own so that both paths are converted, whatever the other one gives.
  bool link_usable = os_path(link, l);
  bool usable = os_path(target, t) && link_usable;
  struct stat st;
  // Looks at the entry itself: an old link is replaced even when it leads nowhere, and anything
  // that is not a link is kept and ends the call.
  if (usable && ::lstat(l.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      if (reports_actions)
        print_line(stream, "Cannot create a symbolic link entry over the regular file: ", link, "\n");
      return 0;
    }
    // symlink() does not replace an entry, so the old link has to go first. If making the new one
    // then fails, the old one is gone.
    if (::unlink(l.c_str()) != 0) {
      if (reports_errors) print_line(console, "Error removing symbolic link entry: ", link, "\n");
      return 0;
    }
    if (reports_actions) print_line(stream, "Removed symbolic link entry: ", link, "\n");
  }
  // The target is stored as text and need not exist.
  if (!usable || ::symlink(t.c_str(), l.c_str()) != 0) {
    if (reports_errors) print_line(console, "Error making symbolic link: ", link, " -> ", target, "\n");
    return 0;
  }
  if (reports_actions) print_line(stream, "Made symbolic link: ", link, " -> ", target, "\n");
  return 1;
}

// This object's path is what the new link points to; in the next method it is the link itself.
uint8_t KOF_File::KOF_make_symbolic_link_at(KOF_String *link) {
  return KOF_make_symbolic_link_at_to(link, path);
}

uint8_t KOF_File::KOF_make_symbolic_link_to(KOF_String *target) {
  return KOF_make_symbolic_link_at_to(path, target);
}

// ---- Copy, move, backstore, restore, remove ----

uint8_t KOF_File::KOF_copy_contents_to(KOF_String *destination) {
  return forward_operation(forwarding_mode(this), this, file_service, &KOF_File_Service::KOF_copy_contents_to,
                           &KOF_File::local_copy_contents_to, destination);
}

uint8_t KOF_File::local_copy_contents_to(KOF_String *destination) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  std::string source_path, destination_path;
  // Opened before the destination is touched, so a source that cannot be read leaves the
  // destination as it was.
  int source = os_path(path, source_path) ? ::open(source_path.c_str(), O_RDONLY) : -1;
  if (source < 0) {
    if (reports_errors)
      print_line(console, "Error opening source file for copying: ", path, " -> ", destination, "\n");
    return 0;
  }
  ZQ_Scope_Guard close_source([&] { ::close(source); });
  struct stat before, source_status;
  bool usable = os_path(destination, destination_path);
  // A link at the destination is never followed: a new file is made with
  // O_EXCL, a regular file is opened without following, and anything else
  // there (a link, planted or not) is replaced through a temporary file
  // renamed over it.
  bool existed = usable && ::lstat(destination_path.c_str(), &before) == 0;
  // Copying a file onto itself would truncate the source before reading it.
  bool same = existed && ::fstat(source, &source_status) == 0 &&
              before.st_dev == source_status.st_dev && before.st_ino == source_status.st_ino;
  // Stays empty unless something other than a regular file or a directory is being replaced;
  // finish_target and written_path both go by that.
  std::string temporary;
  int target = -1;
  // Copying onto itself or onto a directory leaves target at -1 and is reported below as a failed
  // copy.
  if (usable && !same) {
    if (!existed) {
      target = ::open(destination_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      mode_t(mode_word(this)));
    } else if (S_ISREG(before.st_mode)) {
      target = ::open(destination_path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    } else if (!S_ISDIR(before.st_mode)) {
      // mkstemp() writes the name it chose over the X's, so afterwards `temporary` holds the real
      // name. It lies beside the destination because rename() cannot cross file systems.
      temporary = destination_path + ".XXXXXX";
      target = ::mkstemp(temporary.data());
      if (target >= 0) (void)::fchmod(target, mode_t(KOF_mode_within_umask(mode_word(this))));
    }
  }
  // The name the copy ends under; a temporary is renamed there at the end.
  auto finish_target = [&](bool keep) {
    if (temporary.empty()) return keep;
    if (keep && ::rename(temporary.c_str(), destination_path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
  };
  // Bound here because `temporary` has its final value by now; drop_target refers to it later.
  const std::string &written_path = temporary.empty() ? destination_path : temporary;
  if (target < 0) {
    if (reports_errors) print_line(console, "Error copying to file: ", destination, "\n");
    return 0;
  }
  // A copy that stops part way closes its target and takes away what it wrote.
  ZQ_Scope_Guard drop_target([&] {
    ::close(target);
    ::unlink(written_path.c_str());
  });
  // The cached size decides how much is copied: 0 makes an empty file, and a file that has grown
  // since the refresh is copied up to the old size.
  if (size != 0) {
    // Read in bounded pieces: the cached size need not match the file.
    const uint64_t piece = size < (uint64_t(1) << 20) ? size : (uint64_t(1) << 20);
    std::string buffer(size_t(piece), '\0');
    uint64_t read_total = 0, written_total = 0;
    bool short_write = false;
    while (read_total < size) {
      // The last piece is whatever is left: 2.5 MiB are copied as 1, 1 and 0.5 MiB.
      uint64_t want = size - read_total < piece ? size - read_total : piece;
      int64_t got = read_fully(source, buffer.data(), want);
      if (got < 0) {
        if (reports_errors) print_line(console, "Error copying contents from file: ", path, "\n");
        return 0;
      }
      read_total += uint64_t(got);
      int64_t put = write_fully(target, buffer.data(), uint64_t(got));
      if (put < 0) {
        if (reports_errors) print_line(console, "Error copying contents to file: ", destination, "\n");
        return 0;
      }
      written_total += uint64_t(put);
      if (put < got) short_write = true;
      // Fewer bytes than asked for means the source has ended, so another turn would read nothing
      // and never reach `size`.
      if (uint64_t(got) < want || short_write) break;
    }
    // A short source is just a warning; the copy is kept and the answer is still 1.
    if (read_total < size && reports_errors)
      print_line(console, "Warning: Discrepancy in actual length read ", read_total,
                 " v.s. content size ", size, " while copying contents from file: ", path, "\n");
    if (written_total < read_total && reports_errors)
      print_line(console, "Warning: Discrepancy in actual length read ", read_total,
                 " v.s. actual length written ", written_total, " while copying contents to file: ",
                 destination, "\n");
  }
  // Mode and owner are set on the open file, never through a name.
  if (existed || keeps_details) {
    (void)::fchmod(target, mode_t(KOF_mode_within_umask(mode_word(this))));
    (void)!::fchown(target, uid_t(owner_id), gid_t(group_id));
  }
  // Must come before the close below, or the guard would close the descriptor a second time and
  // remove the finished copy.
  drop_target.dismiss();
  ::close(target);
  // Without a temporary this simply answers true. With one, the rename replaces the link itself
  // and leaves the file it names alone.
  if (!finish_target(true)) {
    if (reports_errors) print_line(console, "Error copying to file: ", destination, "\n");
    return 0;
  }
  if (reports_actions)
    print_line(KOF_Stream::get_KOF_shared_stream(), "Copied file: ", path, " to ", destination, "\n");
  return 1;
}

uint8_t KOF_File::KOF_move_to(KOF_String *destination) {
  // Kept from before the call, because the test afterwards must go by the mode the move ran under.
  // Where the local version ran, local_move_to has already set the path.
  const int mode = forwarding_mode(this);
  uint8_t result = forward_operation(mode, this, file_service, &KOF_File_Service::KOF_move_to,
                                     &KOF_File::local_move_to, destination);
  // Moved by the service alone: the path follows the file.
  if (mode == KOF_FORWARD_SERVICE_ONLY && result == 1) set_KOF_path(destination);
  return result;
}

uint8_t KOF_File::local_move_to(KOF_String *destination) {
  std::string from, to;
  // rename() replaces an existing destination file and fails across file systems; no copy is tried
  // instead.
  if (!os_path(path, from) || !os_path(destination, to) || ::rename(from.c_str(), to.c_str()) != 0) {
    if (reports_errors)
      print_line(KOF_Console::get_KOF_shared_console(), "Error moving file: ", path, " to ",
                 destination, "\n");
    return 0;
  }
  if (reports_actions)
    print_line(KOF_Stream::get_KOF_shared_stream(), "Moved file: ", path, " to ", destination, "\n");
  // Comes after the report, which still needs the old path.
  set_KOF_path(destination);
  return 1;
}

// Does its forwarding by hand, because the service is given a move to the backup name while the
// local version takes no argument.
uint8_t KOF_File::KOF_backstore() {
  switch (forwarding_mode(this)) {
    case KOF_FORWARD_OFF: return 0;
    case KOF_FORWARD_SERVICE_ONLY:
    case KOF_FORWARD_SERVICE_THEN_LOCAL: {
      KOF_String *backup = KOF_copy_path();
      backup->KOF_string_append_element('~');
      // The service finds the file to work on through this member, so it has to be set before the
      // call.
      file_service->file = this;
      uint8_t result = file_service->KOF_move_to(backup);
      backup->KOF_release();
      // Leaves the switch to run local_backstore, whose answer then counts instead of the
      // service's.
      if (forwarding_mode(this) == KOF_FORWARD_SERVICE_THEN_LOCAL) break;
      // The path follows the file to its new name, as local_backstore does after its own rename.
      if (result == 1) KOF_append_backup_suffix();
      return result;
    }
    default: break;
  }
  return local_backstore();
}

uint8_t KOF_File::local_backstore() {
  // The suffix is appended after a successful rename, so on failure the path still names the file
  // where it is.
  if (!move_backup(this, false, "Error backstoring file: ", "Backstored file: ")) return 0;
  KOF_append_backup_suffix();
  return 1;
}

// Expects the path without the '~' and does not change it. The service is not asked, whatever the
// forwarding mode.
uint8_t KOF_File::KOF_restore() {
  return move_backup(this, true, "Error restoring file: ", "Restored file: ");
}

uint8_t KOF_File::KOF_remove() {
  return forward_operation(forwarding_mode(this), this, file_service, &KOF_File_Service::KOF_remove,
                           &KOF_File::local_remove);
}

uint8_t KOF_File::local_remove() {
  std::string p;
  // std::remove() also takes an empty directory, but fails on one with entries. For a link it
  // removes the link and not its target.
  if (!os_path(path, p) || std::remove(p.c_str()) != 0) {
    if (reports_errors)
      print_line(KOF_Console::get_KOF_shared_console(), "Error removing file: ", path, "\n");
    return 0;
  }
  // `exists` and `size` keep their old values until the next refresh or KOF_invalidate.
  if (reports_actions) print_line(KOF_Stream::get_KOF_shared_stream(), "Removed file: ", path, "\n");
  return 1;
}

uint8_t KOF_File::KOF_apply_permissions_and_owner() {
  std::string p;
  if (!os_path(path, p)) return 1;
  mode_t mode = mode_t(KOF_mode_within_umask(mode_word(this)));
  // Goes by the cached `exists`. A file that is there without the object knowing it is opened as
  // it is, since neither O_EXCL nor O_TRUNC is given, and gets the mode and owner as well.
  if (!exists) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW, mode);
    if (fd >= 0) {
      (void)::fchmod(fd, mode);
      (void)!::fchown(fd, uid_t(owner_id), gid_t(group_id));
      ::close(fd);
      exists = 1;
    }
  } else if (keeps_details) {
    (void)::chmod(p.c_str(), mode);
    (void)!::chown(p.c_str(), uid_t(owner_id), gid_t(group_id));
  }
  // The answer does not depend on the outcome; `exists` shows whether the file could be opened
  // above.
  return 1;
}

// ---- Whole-file contents ----

void KOF_File::KOF_read_contents_into_string(KOF_String *destination) {
  forward_operation(single_answer_mode(this), this, file_service,
                    &KOF_File_Service::KOF_read_contents_into_string,
                    &KOF_File::local_read_contents<KOF_String>, destination);
}

void KOF_File::KOF_read_contents_into_bytes(KOF_Bytes *destination) {
  forward_operation(single_answer_mode(this), this, file_service,
                    &KOF_File_Service::KOF_read_contents_into_bytes,
                    &KOF_File::local_read_contents<KOF_Bytes>, destination);
}

template <class Target>
void KOF_File::local_read_contents(Target *destination) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // Used for each refusal, so the caller does not take old contents for the file's. A destination
  // that is a link to other storage keeps its length.
  auto empty = [destination] {
    if (!destination->KOF_is_link()) destination->length = 0;
  };
  std::string p;
  // Only a regular file is read, and opening never waits (a FIFO would
  // wait for a writer): anything else is refused with its own report.
  int fd = os_path(path, p) ? KOF_open_regular_file_for_reading(p) : -1;
  // errno tells a file of the wrong kind from one that could not be opened, so nothing that may
  // change it can be put between the open and this report.
  if (fd < 0) {
    if (reports_errors)
      print_line(console, errno == EINVAL ? "Error, not a regular file: " : "Error opening file: ", path, "\n");
    return empty();
  }
  // This is the cached size, so an object that was never refreshed ends here even when the file
  // has contents.
  if (size == 0) {
    if (reports_errors) print_line(console, "Error, zero content size for file: ", path, "\n");
    ::close(fd);
    return empty();
  }
  // A size the destination cannot hold, or a destination that cannot grow.
  if (size > 0xFFFFFFFFu || destination->KOF_is_link()) {
    if (reports_errors) print_line(console, "Error reading contents of file: ", path, "\n");
    ::close(fd);
    return empty();
  }
  // Plain contents are read straight into the destination; compressed ones go into a second object
  // first, because the destination is to hold the unpacked form.
  Target *target = destination;
  if (compressed) target = (new Target)->KOF_init_with_capacity(uint32_t(size));
  target->KOF_resize_to_length(uint32_t(size));
  // A resize that did not succeed shows as a different length and is treated as a read error,
  // which keeps the read from running past the storage.
  int64_t got = target->length == size ? read_fully(fd, storage_of(target), size) : -1;
  ::close(fd);
  if (got < 0) {
    if (reports_errors) print_line(console, "Error reading contents of file: ", path, "\n");
    if (target != destination) target->KOF_release();
    return empty();
  }
  // The file has shrunk since the refresh. What was read is kept, and the length is cut so that
  // the unread rest does not count as contents.
  if (uint64_t(got) < size) {
    if (reports_errors)
      print_line(console, "Warning: Discrepancy in actual length read ", uint64_t(got),
                 " v.s. content size ", size, " while reading contents of file: ", path, "\n");
    target->length = uint32_t(got);
  }
  if (!compressed) return;
  int32_t status = decompress_into(target, destination);
  target->KOF_release();
  // Whatever was unpacked before the failure is dropped, so the destination is never left half
  // filled.
  if (status != 0) {
    if (reports_errors)
      print_line(console, "Error: Decompress failed while reading contents of file: ", path, "\n");
    empty();
  }
}

uint8_t KOF_File::KOF_write_contents_from_string(KOF_String *text) {
  return KOF_write_contents_length(text->characters, text->length);
}

uint8_t KOF_File::KOF_write_contents_from_bytes(KOF_Bytes *bytes) {
  return KOF_write_contents_length(reinterpret_cast<const char *>(bytes->elements), bytes->length);
}

uint8_t KOF_File::KOF_write_contents_length(const char *characters, uint32_t length) {
  return forward_operation(forwarding_mode(this), this, file_service,
                           &KOF_File_Service::KOF_write_contents_length,
                           &KOF_File::local_write_contents, characters, length);
}

uint8_t KOF_File::local_write_contents(const char *characters, uint32_t length) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // Compress first: a failure then leaves the file as it was.
  ZQ_Ref<KOF_Bytes> packed;
  if (compressed) {
    // Wraps the caller's characters without copying them. The cast is needed because the link
    // takes a pointer to changeable bytes, though they serve here as the source alone.
    ZQ_Ref<KOF_Bytes> source((new KOF_Bytes)->KOF_bytes_init_link_to_count(
        reinterpret_cast<uint8_t *>(const_cast<char *>(characters)), length));
    // Ten times the length for small inputs, the length plus 65536 for larger ones: 100 bytes get
    // 1000, and 100000 bytes get 165536 instead of 1000000. The sum is done in 64 bits so that it
    // cannot wrap before being capped to the 32 bits a capacity can hold.
    uint64_t room = uint64_t(length) * 10;
    if (room > uint64_t(length) + 65536) room = uint64_t(length) + 65536;
    packed.reset((new KOF_Bytes)->KOF_init_with_capacity(uint32_t(room < 0xFFFFFFFFu ? room : 0xFFFFFFFFu)));
    if (KOF_compress_bytes_to_bytes(source.get(), packed.get()) != 0) {
      if (reports_errors)
        print_line(console, "Error: Compress failed before writing contents of file: ", path, "\n");
      return 0;
    }
    // From here on the packed bytes are what gets written. `packed` is declared outside this block
    // because it must outlive the write.
    characters = reinterpret_cast<const char *>(packed->elements);
    length = packed->length;
  }
  // The cause of a failure stays in errno for the caller to report.
  auto fail = [&](const char *text, int fd, const std::string &temporary) -> uint8_t {
    // Taken first, since printing, closing and unlinking may each change errno. Callers pass -1
    // when no descriptor is open and an empty name when there is no file to remove.
    const int cause = errno;
    if (reports_errors) print_line(console, text, path, "\n");
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    errno = cause;
    return 0;
  };
  std::string target;
  if (!os_path(path, target) || target.empty()) return fail("Error opening file: ", -1, "");
  // Writing through a symbolic link writes the file it names, as an
  // in-place write would.
  struct stat status;
  if (::lstat(target.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    // If the link leads nowhere, realpath() fails and the target stays the link's own path, so the
    // final rename replaces the link.
    char *resolved = ::realpath(target.c_str(), nullptr);
    if (resolved) {
      target = resolved;
      std::free(resolved);
    }
  }
  size_t slash = target.rfind('/');
  // Both names lie in the target's folder, because neither linkat() nor rename() can cross file
  // systems. "/a/b.txt" gives folder "/a/" and temporary "/a/.b.txt.XXXXXX"; "b.txt" gives "." and
  // ".b.txt.XXXXXX".
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  std::string temporary = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                          "." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  // The new contents go into an unnamed file in the target's folder, so a
  // write stopped on the way leaves nothing behind; it gets a name only
  // once it is complete. Where the file system has no unnamed files, a
  // named temporary is used instead.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  const bool unnamed = fd >= 0;
  if (!unnamed) {
    fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail("Error opening file: ", -1, "");
  }
  // The new file takes the mode and owner of the one it replaces.
  if (::stat(target.c_str(), &status) == 0) {
    (void)::fchmod(fd, status.st_mode & 07777);
    (void)!::fchown(fd, status.st_uid, status.st_gid);
  } else {
    (void)::fchmod(fd, mode_t(KOF_mode_within_umask(mode_word(this))));
    (void)!::fchown(fd, uid_t(owner_id), gid_t(group_id));
  }
  // Goes to the new file, so the old contents stay readable under the target's name until the
  // rename.
  int64_t written = write_fully(fd, characters, length);
  if (written >= 0 && uint64_t(written) < length && reports_errors)
    print_line(console, "Warning: Discrepancy in actual length written ", uint64_t(written),
               " v.s. specified length ", uint64_t(length), " while writing contents to file: ",
               path, "\n");
  // A short file never replaces the old one.
  if (written < 0 || uint64_t(written) < length || ::fsync(fd) != 0)
    return fail("Error writing contents to file: ", fd, unnamed ? std::string() : temporary);
  if (unnamed) {
    // Named under a fresh temporary name, then renamed over the target.
    std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
    bool linked = false;
    for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
      // Puts process id and attempt in place of the six X's, as in "/a/.b.txt.4242_0", so that two
      // processes writing the same target do not pick the same name.
      std::string name = temporary.substr(0, temporary.size() - 6) + std::to_string(::getpid()) + "_" +
                         std::to_string(attempt);
      // The entry under /proc is a link to the open file, and following it gives that file its
      // name. linkat() never replaces an entry, so EEXIST leads to the next attempt while other
      // errors end the loop.
      if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporary = name;
        linked = true;
      } else if (errno != EEXIST) {
        break;
      }
    }
    // No name to remove: closing the descriptor is enough to make the unnamed file vanish.
    if (!linked) return fail("Error writing contents to file: ", fd, "");
  }
  // Closed before the rename, because close() can still report a failed write and the old file is
  // then kept. After it the descriptor is gone, so -1 is passed.
  if (::close(fd) != 0) return fail("Error writing contents to file: ", -1, temporary);
  // The replacement is atomic: someone opening the target gets either the old contents or the
  // complete new ones.
  if (::rename(temporary.c_str(), target.c_str()) != 0)
    return fail("Error writing contents to file: ", -1, temporary);
  // The folder is synced so that a power loss keeps the new name.
  int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here is ignored, as the new contents are already in place. The cached `size` and
  // `exists` are not updated, so refresh before reading the file back.
  if (folder_fd >= 0) {
    (void)::fsync(folder_fd);
    ::close(folder_fd);
  }
  return 1;
}

// ---- Archiving ----

void KOF_File::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  // The path is the one thing archived; permissions, options and the service have to be set again
  // after decoding.
  class_setup();
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_string_for_key(path, g_path_key);
}

void KOF_File::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  class_setup();
  coder->KOF_prepare_nested_coder_for(nullptr);
  uint32_t status = 0;
  KOF_String *answer = coder->KOF_decode_string_for_key_status(path, g_path_key, &status);
  // The decoder is handed the current path and may answer with that same object, which then needs
  // no copy. A null answer leaves the path as it was.
  if (answer && answer != path) set_KOF_path(answer);
}

KOF_File *KOF_File::KOF_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_decode_values_from_coder(coder);
  return this;
}

KOF_File *KOF_File::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  class_setup();
  // Has to come before decoding, which passes the path object on and needs it to exist.
  KOF_init();
  return KOF_decode_with_coder(coder);
}
