/*
 * Keeps the shared state of a chart data set and moves it between memory, the current project's
 * folder and a URL. Loading and saving go through a path built from a process-wide project record
 * guarded by a mutex, and each path is checked for confinement before it is used. A fetch begins
 * in EX_perform_fetch, is polled on the main queue, and ends in one of the finish methods, which
 * hand the bytes to the subclass hooks and then notify the fetch controller and the parent or
 * manager. The shared fetch_ pointer marks the running fetch, so callbacks compare against it
 * before they act. The animation timer drives either a counter or repeated fetches. Row and text
 * operations here are neutral defaults that rely on virtual calls to reach a subclass.
 */
#include "tasks/data/ex_data.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "platform/files/zqp_file_bookmark.h"
#include "platform/plist/zqp_plist.h"
#include "platform/ui/zqp_clock.h"
#include "platform/web/zqp_http_client.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/data/ex_main_queue.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_data_coder.h"
#include "tasks/internal/ex_text.h"
#include "tasks/data/ex_project_reference.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Keys and class-wide state.

namespace {

// Which project is current, for the whole process. Both strings are read and written under the
// mutex, and changing the project clears the directory because it belonged to the previous name.
struct Project_State {
  std::mutex mutex;
  std::string file_name = "Unassigned";
  std::string data_directory;  // empty: not cached
};
// Made on first use and not destroyed, so it can still be used while other static objects are
// being torn down at exit.
Project_State &project_state() {
  static Project_State *s = new Project_State;
  return *s;
}

// In bytes: 64 << 20 is 67,108,864. The cap covers HTTP replies and picked local files alike.
uint64_t g_reply_cap = 64ull << 20;

const char *kInfo =
    "Data must be well formed numbers which are separated by a blank (no commas or other types of "
    "delimiters).";

// The object argument is null because the callers are static operations with no instance to name.
void report_refused(const char *selector, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), nullptr, KOF_note(note));
}

// The foundation's whole-file write: an unnamed (or exclusively created)
// file beside the path, renamed into place once complete.
bool write_file_atomically(const std::string &path, std::string_view bytes) {
  // The writer takes a 32-bit length. Without this test a text of 4,294,967,296 bytes would be
  // cast to length 0 and replace the file with an empty one.
  if (bytes.size() > 0xFFFFFFFFu) return false;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path.c_str());
  return file->KOF_write_contents_length(bytes.data(), uint32_t(bytes.size())) != 0;
}

// Reads a whole regular file of at most cap bytes. On failure the output string is left as it was,
// so callers test the result and not the string.
bool read_file(const std::string &path, std::string *bytes, uint64_t cap) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  uint64_t size = fs::file_size(path, ec);
  // On error file_size gives the largest value of its type, so the error code is tested before the
  // size is compared.
  if (ec || size > cap) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  // For an empty file this insertion sets the fail bit of out, which is not examined; the result
  // is then an empty string and true.
  out << in.rdbuf();
  *bytes = out.str();
  return true;
}

}  // namespace

// The fetch in progress: the received bytes and the response fields.
struct EX_Fetch_State {
  // One block is shared by the data set and the poll that watches its request, so it outlives
  // fetch_ until the poll has seen that the fetch was dropped.
  std::string bytes;
  std::string base_url;
  std::shared_ptr<ZQP_Http_Task> task;
  // A time on the ZQP_clock_now scale, set when the request starts; it is not a duration.
  double deadline = 0;
  bool ended = false;
};

// Zero restores the 64 MiB default. A request already started keeps the cap that was copied into
// it.
void EX_set_fetch_reply_cap(uint64_t bytes) { g_reply_cap = bytes ? bytes : (64ull << 20); }
uint64_t EX_fetch_reply_cap() { return g_reply_cap; }

// ---------------------------------------------------------------------------
// Creation.

EX_Data::~EX_Data() {
  // The timer's callback holds a plain pointer to this object, so the timer has to be stopped
  // before the fields go away.
  EX_stop_animation();
  if (fetch_ && fetch_->task) fetch_->task->cancel();
  ZQ_RELEASE(EX_file_name);
  ZQ_RELEASE(EX_description_string);
  ZQ_RELEASE(EX_fetch_url_string);
  ZQ_RELEASE(EX_fetch_bookmark_data);
  ZQ_RELEASE(EX_fetch_mime_type);
  ZQ_RELEASE(EX_fetch_text_encoding_name);
  ZQ_RELEASE(EX_fetch_base_url);
  ZQ_RELEASE(EX_fetch_security_scoped_url);
}

// Fills in just the strings that are still null, which lets an initializer store its own value
// before calling this one.
EX_Data *EX_Data::KOF_init() {
  ZQ_Root::KOF_init();
  if (!EX_file_name) EX_file_name = KOF_new_string("Default");
  if (!EX_description_string) EX_description_string = KOF_new_string("Data");
  if (!EX_fetch_url_string) EX_fetch_url_string = KOF_new_string("");
  return this;
}

// The name is stored first; in the opposite order KOF_init would already have put "Default" in the
// field and this assignment would lose that string.
EX_Data *EX_Data::EX_init_with_file_name(KOF_String *name) {
  EX_file_name = KOF_new_string(KOF_view(name));
  return KOF_init();
}

// Puts fields the archive does not carry back to their initial values after decoding. Dropping
// fetch_ also makes the poll of a running request cancel it at its next turn.
void EX_Data::EX_reset_unarchived_state() {
  EX_allocation_count = 128;
  EX_y_axis_index = EX_NO_INDEX;
  EX_child_index = EX_NO_INDEX;
  std::memset(EX_dictionary_key, 0, sizeof EX_dictionary_key);
  fetch_.reset();
  EX_fetch_status_code = 0;
  EX_animation_value = 0;
  EX_timer = 0;
}

// The key names and the default 0 must stay equal to those in KOF_decode_values_from_coder; a
// field added here needs its counterpart there, or a line in EX_reset_unarchived_state.
void EX_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_string_for_key(EX_file_name, EX_data_key("EX_file_name"));
  coder->KOF_encode_string_for_key(EX_description_string, EX_data_key("EX_description_string"));
  coder->KOF_encode_string_for_key(EX_fetch_url_string, EX_data_key("EX_fetch_url_string"));
  if (EX_fetch_bookmark_data)
    coder->KOF_encode_string_for_key(EX_fetch_bookmark_data, EX_data_key("EX_fetch_bookmark_data"));
  // The unsigned count travels as a signed number and is cast back on decoding: 3,000,000,000 is
  // written as -1,294,967,296 and returns unchanged.
  coder->KOF_encode_int_for_key_default(int32_t(EX_points_count), EX_data_key("EX_points_count"), 0);
  coder->KOF_encode_bool_for_key_default(EX_does_make_example_points, EX_data_key("EX_does_make_example_points"), 0);
  coder->KOF_encode_bool_for_key_default(EX_does_fetch_during_animation,
                                         EX_data_key("EX_does_fetch_during_animation"), 0);
  coder->KOF_encode_bool_for_key_default(EX_does_fetch_during_appearance,
                                         EX_data_key("EX_does_fetch_during_appearance"), 0);
  coder->KOF_encode_bool_for_key_default(EX_does_animate, EX_data_key("EX_does_animate"), 0);
  coder->KOF_encode_double_for_key_default(EX_animation_seconds_interval,
                                           EX_data_key("EX_animation_seconds_interval"), 0);
}

void EX_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t s;
  // The strings restart from the same texts KOF_init uses, so decoding into an object that was
  // already in use does not begin with its old names.
  ex_set_string(EX_file_name, "Default");
  ex_set_string(EX_description_string, "Data");
  ex_set_string(EX_fetch_url_string, "");
  coder->KOF_decode_string_for_key_status(EX_file_name, EX_data_key("EX_file_name"), &s);
  coder->KOF_decode_string_for_key_status(EX_description_string, EX_data_key("EX_description_string"), &s);
  coder->KOF_decode_string_for_key_status(EX_fetch_url_string, EX_data_key("EX_fetch_url_string"), &s);
  ZQ_RELEASE(EX_fetch_bookmark_data);
  // The field owns what the decoder returns; the previous record was released just before. The
  // null passed as default keeps "no file picked" distinct from a record that exists.
  EX_fetch_bookmark_data = coder->KOF_decode_string_for_key_status(nullptr, EX_data_key("EX_fetch_bookmark_data"), &s);
  EX_points_count = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_points_count"), &s));
  EX_does_make_example_points = coder->KOF_decode_bool_for_key_status(0, EX_data_key("EX_does_make_example_points"), &s);
  EX_does_fetch_during_animation =
      coder->KOF_decode_bool_for_key_status(0, EX_data_key("EX_does_fetch_during_animation"), &s);
  EX_does_fetch_during_appearance =
      coder->KOF_decode_bool_for_key_status(0, EX_data_key("EX_does_fetch_during_appearance"), &s);
  EX_does_animate = coder->KOF_decode_bool_for_key_status(0, EX_data_key("EX_does_animate"), &s);
  EX_animation_seconds_interval =
      coder->KOF_decode_double_for_key_status(0, EX_data_key("EX_animation_seconds_interval"), &s);
  EX_reset_unarchived_state();
}

// ---------------------------------------------------------------------------
// Class operations: project folders, loading and saving.

void EX_Data::EX_update_to_project_reference(EX_Project_Reference *reference) {
  Project_State &p = project_state();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.data_directory.clear();
  p.file_name = reference ? std::string(KOF_view(reference->get_EX_file_name())) : "Unassigned";
}

KOF_String *EX_Data::EX_current_project_file_name() {
  Project_State &p = project_state();
  std::lock_guard<std::mutex> lock(p.mutex);
  return ex_autoreleased_string(p.file_name);
}

// Answers the current project's folder under the root, creating it when absent. The result is null
// when there is no root, the name is refused, the path is not confined, or no real directory
// stands there in the end.
KOF_String *EX_Data::EX_current_project_data_directory() {
  Project_State &p = project_state();
  std::string name;
  {
    // The folder is checked again at every use (never taken from the last
    // look): a link planted since then is found.
    std::lock_guard<std::mutex> lock(p.mutex);
    // The name is copied and the lock released before preferences and disk are consulted. The
    // mutex is not recursive and is taken again further down, so holding it through would
    // deadlock.
    name = p.file_name;
  }
  EX_Root_Directory_Preferences *root_preferences = EX_Root_Directory_Preferences::EX_shared();
  KOF_String *root = root_preferences ? root_preferences->EX_root_data_directory() : nullptr;
  if (!root || root->length == 0) return nullptr;
  // The project's name is one path component; anything else makes no folder.
  if (!KOF_is_confined_name(name)) {
    report_refused("EX_current_project_data_directory", "Project file name is not a single name, no data folder.");
    return nullptr;
  }
  std::string path;
  path = KOF_confined_path(std::string(KOF_view(root)), name);
  if (path.empty()) return nullptr;
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link whose target is gone counts as existing
  // and is not built through; the check below then refuses it.
  if (!fs::exists(fs::symlink_status(path, ec))) {
    fs::create_directories(path, ec);
  }
  // A link in the folder's place is refused even when it stays inside the
  // root: the project's own folder is a folder.
  if (fs::is_symlink(path, ec) || !fs::is_directory(fs::symlink_status(path, ec))) return nullptr;
  std::lock_guard<std::mutex> lock(p.mutex);
  p.data_directory = path;
  return ex_autoreleased_string(path);
}

namespace {
// The path of "<name>.data" in the project's data folder, or empty.
std::string data_file_path(KOF_String *name) {
  std::string file(KOF_view(name));
  file += ".data";
  if (!KOF_is_confined_name(file)) return "";
  KOF_String *folder = EX_Data::EX_current_project_data_directory();
  if (!folder) return "";
  std::string path;
  path = KOF_confined_path(std::string(KOF_view(folder)), file);
  if (path.empty()) return "";
  return path;
}
}  // namespace

// The caller owns the returned string. It is made while the coder is still alive, because the view
// refers to the coder's encoding.
KOF_String *EX_Data::EX_new_archive_of(EX_Data *data) {
  ZQ_Ref<EX_Data_Coder> coder(EX_Data_Coder::EX_new_root_coder());
  coder->KOT_encode_root_object(data);
  std::string_view bytes = KOF_view(coder->get_KOT_encoding());
  return KOF_new_string(bytes);
}

EX_Data *EX_Data::EX_new_data_from_archive(KOF_String *bytes) {
  if (!bytes) return nullptr;
  ZQ_Ref<EX_Data_Coder> coder(EX_Data_Coder::EX_new_root_coder());
  ZQ_Root *object = coder->KOT_decode_root_object_from_string(nullptr, bytes);
  // The cast below is unchecked, so the kind is tested first. An archive may decode to some other
  // object, which is owned here and has to be released before null is answered.
  if (object && !object->KOF_is_kind_of_class(EX_Data::KOF_class_record())) {
    object->KOF_release();
    return nullptr;
  }
  return static_cast<EX_Data *>(object);
}

// Loads the named data set, or makes a new one with example points when the file is absent, over 1
// GiB, or not a data set archive. The class argument decides the type of a new object; a loaded
// one has the type its archive gave it. The caller owns the result.
EX_Data *EX_Data::EX_new_data_with_file_name(ZQ_Class *cls, KOF_String *name) {
  if (!cls || !cls->KOF_is_subclass_of_class(EX_Data::KOF_class_record())) cls = EX_Data::KOF_class_record();
  std::string path = data_file_path(name);
  std::string bytes;
  if (!path.empty() && read_file(path, &bytes, 1ull << 30)) {
    ZQ_Ref<KOF_String> archive(KOF_new_string(bytes));
    if (EX_Data *data = EX_new_data_from_archive(archive.get())) {
      // The requested name replaces the archived one, so a file that was copied or renamed on disk
      // is later saved under the name it was opened by.
      ex_set_string(data->EX_file_name, KOF_view(name));
      // Gives a subclass the chance to rebuild what it derives from the decoded fields, before
      // anyone else sees the object.
      data->EX_update_from_dependent_variables();
      return data;
    }
  }
  auto *data = static_cast<EX_Data *>(cls->KOF_alloc());
  data->EX_init_with_file_name(name);
  data->EX_make_example_points();
  return data;
}

// Removes the project's folder with everything in it. Disk errors go into ec and are not reported,
// since these overloads do not throw.
void EX_Data::EX_delete_data_for_project_file_name(KOF_String *project_file_name) {
  std::string name(KOF_view(project_file_name));
  // Refused before any folder is touched: a separator, "..", NUL or an empty name.
  if (!KOF_is_confined_name(name)) {
    report_refused("EX_delete_data_for_project_file_name:", "Project file name is not a single name, nothing removed.");
    return;
  }
  EX_Root_Directory_Preferences *root_preferences = EX_Root_Directory_Preferences::EX_shared();
  KOF_String *root = root_preferences ? root_preferences->EX_root_data_directory() : nullptr;
  if (!root || root->length == 0) return;
  std::string path;
  path = KOF_confined_path(std::string(KOF_view(root)), name);
  if (path.empty()) return;
  std::error_code ec;
  // Tested before exists, which follows links and would answer false for a link whose target is
  // gone, leaving that link behind.
  if (fs::is_symlink(path, ec)) {
    fs::remove(path, ec);  // the link only, never what it leads to
    return;
  }
  if (fs::exists(path, ec)) fs::remove_all(path, ec);
  Project_State &p = project_state();
  std::lock_guard<std::mutex> lock(p.mutex);
  // The remembered directory is forgotten just when it is the one removed; deleting another
  // project leaves the current one alone.
  if (p.data_directory == path) p.data_directory.clear();
}

// Does nothing when no confined path can be formed, for example with no root directory set.
// EX_file_name chooses the file, so changing the name first saves to a different file.
void EX_Data::EX_save_to_file() {
  std::string path = data_file_path(EX_file_name);
  if (path.empty()) return;
  ZQ_Ref<KOF_String> archive(EX_new_archive_of(this));
  write_file_atomically(path, KOF_view(archive.get()));
}

// ---------------------------------------------------------------------------
// Row and text defaults.

KOF_String *EX_Data::EX_data_info_string() { return ex_autoreleased_string(kInfo); }
uint32_t EX_Data::EX_array_index_from_string(KOF_String *) { return EX_NO_INDEX; }
KOF_String *EX_Data::EX_string_from_array_index(uint32_t) { return ex_autoreleased_string("all"); }
void EX_Data::EX_reallocate_for_length(uint32_t) {}
void EX_Data::EX_update_from_dependent_variables() {}
void EX_Data::EX_make_example_points() {}
// Lowers the count and leaves EX_allocation_count as it is.
void EX_Data::EX_clear() { EX_points_count = 0; }
// Clearing comes first, so an override of EX_make_example_points starts from a count of zero.
void EX_Data::EX_reset() {
  EX_clear();
  EX_y_axis_index = EX_NO_INDEX;
  EX_make_example_points();
}
EX_Data *EX_Data::EX_selected_data() { return this; }
void EX_Data::EX_remove_data_at_index(uint32_t) {}
void EX_Data::EX_insert_data_at_index(uint32_t) {}
KOF_String *EX_Data::EX_data_string_for_index(uint32_t) { return nullptr; }
KOF_String *EX_Data::EX_description_string_for_index_type(uint32_t row, uint32_t) {
  return EX_data_string_for_index(row);
}
// Rows count from 0 but are shown from 1: row 0 of 5 gives "Index 1 out of 5". The sum is done in
// 64 bits so that the largest row number does not wrap to 0.
KOF_String *EX_Data::EX_data_index_string_at_index(uint32_t row) {
  return ex_autoreleased_string("Index " + std::to_string(uint64_t(row) + 1) + " out of " +
                                std::to_string(EX_points_count));
}
uint8_t EX_Data::EX_is_valid_data_string(KOF_String *) { return 0; }
void EX_Data::EX_update_data_at_index_using_string(uint32_t, KOF_String *) {}
void EX_Data::EX_append_data_using_string(KOF_String *text) {
  uint32_t row = EX_points_count;
  // The count grows before the update, so an override sees the new row as in range: with 5 points
  // the text goes to row 5 while the count is already 6.
  EX_points_count = row + 1;
  EX_update_data_at_index_using_string(row, text);
}
KOF_String *EX_Data::EX_data_string_representation() { return ex_autoreleased_string("Not Implemented"); }
void EX_Data::EX_update_from_c_string_length(const char *, uint32_t) {}
void EX_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *) {}
KOF_String *EX_Data::EX_data_string() { return nullptr; }
void EX_Data::EX_append_to_constructor_with_key(EX_Dictionary_Constructor *, const char *) {}

// A set that is no child gets "data_values", even if it has a dictionary key. A child uses its own
// key when one is set, and otherwise its position counted from 1, so child index 0 gives "data_1".
void EX_Data::EX_chart_code_key(char key[32]) const {
  if (EX_child_index == EX_NO_INDEX) {
    std::snprintf(key, 32, "data_values");
  } else if (EX_dictionary_key[0]) {
    // Copies the full 32 bytes, so the caller's buffer must really be that long; the parameter
    // type does not enforce it.
    std::memcpy(key, EX_dictionary_key, 32);
    key[31] = 0;
  } else {
    std::snprintf(key, 32, "data_%u", EX_child_index + 1);
  }
}

// Works out the key and leaves the content to the virtual method, so a subclass normally overrides
// the version that takes a key.
void EX_Data::EX_append_to_constructor(EX_Dictionary_Constructor *constructor) {
  char key[32];
  EX_chart_code_key(key);
  EX_append_to_constructor_with_key(constructor, key);
}

KOF_String *EX_Data::EX_fetch_result_string() {
  return ex_autoreleased_string(std::to_string(EX_points_count) + " data points");
}

// Zeroing the whole array first supplies the terminator that strncpy omits for a source of 31 or
// more characters. A null key simply clears it.
void EX_Data::set_EX_dictionary_key(const char *key) {
  std::memset(EX_dictionary_key, 0, sizeof EX_dictionary_key);
  if (key) std::strncpy(EX_dictionary_key, key, sizeof EX_dictionary_key - 1);
}
void EX_Data::set_EX_fetch_url_string(KOF_String *s) { ex_set_string(EX_fetch_url_string, KOF_view(s)); }
void EX_Data::set_EX_file_name(KOF_String *s) { ex_set_string(EX_file_name, KOF_view(s)); }
void EX_Data::set_EX_description_string(KOF_String *s) { ex_set_string(EX_description_string, KOF_view(s)); }

// ---------------------------------------------------------------------------
// Fetching.

uint8_t EX_Data::EX_has_valid_url() { return EX_fetch_url_string && EX_fetch_url_string->length > 0; }
// Tells whether a bookmark is held, not whether it still resolves to a file.
uint8_t EX_Data::EX_is_security_scoped_url() { return EX_fetch_bookmark_data != nullptr; }
uint8_t EX_Data::EX_is_fetching() const { return fetch_ != nullptr; }
// The pointer leads into the fetch state and is valid just until that fetch ends.
const std::string *EX_Data::EX_fetch_data() const { return fetch_ ? &fetch_->bytes : nullptr; }

void EX_Data::EX_log_to_fetch_controller(const std::string &line) {
  if (!EX_fetch_controller) return;
  ZQ_Ref<KOF_String> text(KOF_new_string(line));
  EX_tell_fetch_controller_line(EX_fetch_controller, text.get());
}

// With a path it records a new pick; with null it resolves the bookmark already held, as after
// decoding. EX_perform_fetch compares file addresses with the path stored here.
void EX_Data::EX_update_to_new_fetch_file_url(KOF_String *path) {
  // Cleared before anything can fail, so each early return leaves no local file open to a fetch.
  ZQ_RELEASE(EX_fetch_security_scoped_url);
  if (path) {
    // The user's own pick: its bookmark is signed with the user's key.
    ZQ_RELEASE(EX_fetch_bookmark_data);
    std::error_code ec;
    fs::path absolute = fs::absolute(std::string(KOF_view(path)), ec);
    // The bookmark is made from an absolute path with its dot parts folded, so /a/b/../c.csv is
    // recorded as /a/c.csv. If the path cannot be made absolute, no bookmark is kept.
    const std::string bookmark = ec ? std::string() : ZQP_file_bookmark_make(absolute.lexically_normal().string());
    if (!bookmark.empty()) EX_fetch_bookmark_data = KOF_new_string(bookmark);
  }
  if (!EX_fetch_bookmark_data) return;
  // An archived bookmark opens a file only when this user made it: one
  // read from a data set received from elsewhere chooses no local file.
  const std::string picked = ZQP_file_bookmark_resolve(std::string(KOF_view(EX_fetch_bookmark_data)));
  if (picked.empty()) return;
  std::error_code ec;
  // Links are resolved here as they are in EX_perform_fetch, so the two strings can be compared
  // directly.
  fs::path resolved = fs::canonical(picked, ec);
  if (ec || !fs::is_regular_file(resolved, ec)) return;
  EX_fetch_security_scoped_url = KOF_new_string(resolved.string());
}

// Both go together: were the bookmark kept, the next fetch would resolve it and open the file
// again.
void EX_Data::EX_dereference_fetch_file_url() {
  ZQ_RELEASE(EX_fetch_security_scoped_url);
  ZQ_RELEASE(EX_fetch_bookmark_data);
}

void EX_Data::end_fetch_state() { fetch_.reset(); }

namespace {

// Strips blanks and tabs from both ends. The result is a view into the caller's text and must not
// outlive it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Replaces an owned string, leaving the field null for empty text. The old string is released
// first, so the text must not be a view into that same field.
void keep_text(KOF_String *&field, std::string_view text) {
  ZQ_RELEASE(field);
  if (!text.empty()) field = KOF_new_string(std::string(text));
}

}  // namespace

// For Text/CSV; Charset="utf-8" this keeps Text/CSV with its case unchanged and utf-8 without its
// quotes. A missing part clears the matching field, so nothing from an earlier response remains.
void EX_Data::EX_keep_response_content_type_url(KOF_String *content_type, KOF_String *url) {
  std::string_view header = content_type ? KOF_view(content_type) : std::string_view();
  size_t semicolon = header.find(';');
  keep_text(EX_fetch_mime_type, trimmed(header.substr(0, semicolon)));
  std::string_view charset;
  while (semicolon != std::string_view::npos) {
    std::string_view rest = header.substr(semicolon + 1);
    semicolon = rest.find(';');
    std::string_view parameter = trimmed(rest.substr(0, semicolon));
    // The new semicolon position counts from the start of rest, so header has to become rest
    // before the next turn. It is done ahead of the continue statements, which would otherwise cut
    // at the wrong place.
    header = rest;
    size_t equals = parameter.find('=');
    if (equals == std::string_view::npos) continue;
    std::string name(trimmed(parameter.substr(0, equals)));
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 127 may have.
    for (char &c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name != "charset") continue;
    charset = trimmed(parameter.substr(equals + 1));
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"') charset = charset.substr(1, charset.size() - 2);
    break;
  }
  keep_text(EX_fetch_text_encoding_name, charset);
  keep_text(EX_fetch_base_url, url ? KOF_view(url) : std::string_view());
}

// Starts a fetch unless one is running. A picked file is read at once, another allowed address is
// requested over HTTP, and anything else ends as a failure before this returns. The first two
// report later from the main queue.
void EX_Data::EX_perform_fetch() {
  if (fetch_) return;
  fetch_ = std::make_shared<EX_Fetch_State>();
  EX_fetch_status_code = 0;
  std::string url(KOF_view(EX_fetch_url_string));
  // The opened path is not archived, so a decoded data set holds a bookmark alone and has to
  // resolve it before the comparison below.
  if (EX_fetch_bookmark_data && !EX_fetch_security_scoped_url) EX_update_to_new_fetch_file_url(nullptr);

  // A file the user picked: read from its path record, the only file a
  // fetch may read.
  if (url.rfind("file://", 0) == 0) {
    std::string path = url.substr(7);
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);
    if (!ec && EX_fetch_security_scoped_url && resolved.string() == KOF_view(EX_fetch_security_scoped_url) &&
        read_file(resolved.string(), &fetch_->bytes, g_reply_cap)) {
      fetch_->base_url = url;
      // Keeps the object alive until the queued block has run. The block releases last, since that
      // may destroy the object.
      KOF_retain();
      EX_post_to_main_queue([this] {
        EX_finish_data_session();
        KOF_release();
      });
      return;
    }
  }
  if (url.empty() || !ZQP_http_address_is_allowed(url.c_str())) {
    // No request can be made. The fetch still ends with the end notice, so
    // the fetch controller is never left waiting.
    fetch_.reset();
    EX_fetch_status_code = EX_FETCH_STATUS_FAILED;
    if (EX_fetch_controller) {
      EX_log_to_fetch_controller("Session failed with error: unsupported URL " + url);
      // An element of a parent does not send the end notice itself; the parent is told below
      // instead, so one element's end is not taken for the end of the whole fetch.
      if (!EX_data_parent) EX_tell_fetch_controller_ended(EX_fetch_controller);
      EX_fetch_controller = nullptr;
    }
    if (EX_data_parent) EX_data_parent->EX_connection_did_finish_loading_for_subdata(this);
    return;
  }
  ZQP_Http_Request request;
  request.url = url;
  request.headers.push_back("Cache-Control: no-cache");
  request.headers.push_back("Pragma: no-cache");
  request.timeout_seconds = EX_FETCH_TIMEOUT_SECONDS;
  request.maximum_reply_bytes = g_reply_cap;
  // The poll keeps its own reference and compares it with fetch_. A plain test for null would
  // mistake a newer fetch for this one.
  std::shared_ptr<EX_Fetch_State> state = fetch_;
  state->base_url = url;
  state->deadline = ZQP_clock_now() + EX_FETCH_TIMEOUT_SECONDS;
  state->task = ZQP_Http_Task::start(request);
  KOF_retain();  // the data set lives until its fetch has ended
  // Answers true to be polled again and false when finished. Each way out with false pairs the
  // retain above with exactly one release, made here or in the block it posts.
  EX_add_main_queue_poll([this, state]() -> bool {
    if (fetch_ != state) {  // the fetch was dropped meanwhile
      state->task->cancel();
      KOF_release();
      return false;
    }
    ZQP_Http_State s = state->task->state();
    if (s == ZQP_HTTP_RUNNING) {
      // A second limit beside the request's own timeout, so a task that still reports running
      // after 60 seconds is ended anyway.
      if (ZQP_clock_now() < state->deadline) return true;
      state->task->cancel();
      EX_post_to_main_queue([this, state] {
        // Checked again because the fetch may be dropped or replaced between posting this block
        // and running it.
        if (fetch_ == state) {
          ZQ_Ref<KOF_String> error(KOF_new_string("The request timed out. " + state->base_url));
          EX_finish_data_session_with_error(error.get());
        }
        KOF_release();
      });
      return false;
    }
    if (s == ZQP_HTTP_FINISHED) {
      state->bytes = state->task->take_body();
      // Stored before the finish is posted, since EX_finish_data_session reads the status to
      // decide whether the bytes are data.
      EX_fetch_status_code = state->task->status_code();
      {
        ZQ_Ref<KOF_String> type(KOF_new_string(state->task->content_type()));
        const std::string effective = state->task->effective_url();
        // Falls back to the requested address when the task reports no effective one.
        ZQ_Ref<KOF_String> from(KOF_new_string(effective.empty() ? state->base_url : effective));
        EX_keep_response_content_type_url(type.get(), from.get());
      }
      EX_post_to_main_queue([this, state] {
        if (fetch_ == state) EX_finish_data_session();
        KOF_release();
      });
    } else {
      std::string why = state->task->error();
      EX_post_to_main_queue([this, state, why] {
        if (fetch_ == state) {
          ZQ_Ref<KOF_String> error(KOF_new_string(why + " " + state->base_url));
          EX_finish_data_session_with_error(error.get());
        }
        KOF_release();
      });
    }
    return false;
  });
}

// Ends a fetch whose bytes have arrived: use the data, drop the state, then tell the controller,
// then the parent or manager. Called with no fetch running, it reports failure to a waiting
// controller and changes no values.
void EX_Data::EX_finish_data_session() {
  if (!fetch_) {
    if (EX_fetch_controller) {
      EX_log_to_fetch_controller("Fetch was unable to rendezvous with data.");
      if (!EX_data_parent) {
        EX_fetch_status_code = EX_FETCH_STATUS_FAILED;
        EX_tell_fetch_controller_ended(EX_fetch_controller);
      }
    }
    EX_fetch_controller = nullptr;
    return;
  }
  // Only a success (or a file, which has no status) is data: an error
  // page the server sent leaves the values as they were.
  const int64_t status = EX_fetch_status_code;
  // Status 0 is the local file case. A 204 passes this test too, while a 404 or 500 does not.
  if (status == 0 || (status >= 200 && status < 300)) EX_update_using_fetch_data();
  // Comes after the bytes are used and before the notices, so whoever is told finds the data set
  // idle and can start another fetch.
  end_fetch_state();
  if (EX_fetch_controller) {
    std::string line;
    // With a controller present the HTTP code is reduced to OK or FAILED below; without one the
    // raw code stays in the field.
    int64_t code = EX_fetch_status_code;
    if (code == 0 || code == EX_FETCH_STATUS_HTTP_OK) {
      // Read after the update, so the count is the new one, as in "Got 12 data points."
      line = "Got " + std::string(KOF_view(EX_fetch_result_string())) + ".";
      EX_fetch_status_code = EX_FETCH_STATUS_OK;
    } else if (code == EX_FETCH_STATUS_NOT_FOUND) {
      line = "The URL was not found on the server.";
      EX_fetch_status_code = EX_FETCH_STATUS_FAILED;
    } else {
      line = "Got " + std::string(KOF_view(EX_fetch_result_string())) + ". (" + ex_http_status_text(code) + ").";
      EX_fetch_status_code = EX_FETCH_STATUS_FAILED;
    }
    EX_log_to_fetch_controller(line);
    if (!EX_data_parent) EX_tell_fetch_controller_ended(EX_fetch_controller);
    EX_fetch_controller = nullptr;
  }
  // An element reports to its parent and leaves the manager alone; a set with no parent refreshes
  // the manager itself.
  if (EX_data_parent) {
    EX_data_parent->EX_connection_did_finish_loading_for_subdata(this);
  } else if (EX_manager) {
    EX_manager->EX_update_from_data();
  }
}

void EX_Data::EX_finish_data_session_with_error(KOF_String *error) {
  EX_fetch_status_code = EX_FETCH_STATUS_FAILED;
  if (EX_fetch_controller) {
    EX_log_to_fetch_controller("Session failed with error: " + std::string(KOF_view(error)));
    if (!EX_data_parent) EX_tell_fetch_controller_ended(EX_fetch_controller);
  }
  if (EX_data_parent) EX_data_parent->EX_connection_did_finish_loading_for_subdata(this);
  // Dropped after the notices, unlike on the success path: while they run the fetch still counts
  // as running, and EX_perform_fetch returns at once.
  end_fetch_state();
  EX_fetch_controller = nullptr;
}

// Chooses by content, not by MIME type: text that opens with an XML declaration is parsed as a
// property list and goes to the manager, and everything else goes to this object's own text
// reader. No bytes means no change.
void EX_Data::EX_update_using_fetch_data() {
  if (!fetch_ || fetch_->bytes.empty()) return;
  const std::string &b = fetch_->bytes;
  if (b.size() >= 5) {
    size_t at = 0;
    while (at < b.size() && (b[at] == ' ' || b[at] == '\t' || b[at] == '\n')) ++at;
    // For a text of blanks alone, at equals the size; compare accepts that position and finds no
    // match. With a newline and a space in front, at is 2.
    if (b.compare(at, 5, "<?xml") == 0) {
      std::string error;
      // The blanks before the declaration are not part of the XML text.
      auto root = ZQP_parse_plist(b.data() + at, b.size() - at, &error);
      if (!root) {
        EX_log_to_fetch_controller(error);
        return;
      }
      ZQ_Ref<EX_Fetch_Dictionary> dictionary((new EX_Fetch_Dictionary)->EX_init_with_plist(std::move(root)));
      if (dictionary && EX_manager) EX_manager->EX_update_from_fetch_dictionary(dictionary.get());
      return;
    }
  }
  // The length is limited to what 32 bits hold. The bytes belong to the fetch state, which is
  // dropped soon after, so an override has to copy what it wants to keep.
  EX_update_from_c_string_length(b.data(), uint32_t(b.size() > 0xFFFFFFFFu ? 0xFFFFFFFFu : b.size()));
}

void EX_Data::EX_connection_did_finish_loading_for_subdata(EX_Data *) {}

// ---------------------------------------------------------------------------
// Animation.

void EX_Data::EX_start_animation() {
  if (EX_timer || !EX_does_animate) return;
  // The callback reads EX_timer when it fires, by which time the id has been stored. It does not
  // retain this object.
  EX_timer = EX_schedule_repeating_timer(EX_animation_seconds_interval,
                                         [this] { EX_perform_animation_step(EX_timer); });
}

void EX_Data::EX_stop_animation() {
  if (EX_timer) EX_invalidate_timer(EX_timer);
  // Zero lets EX_start_animation set up a new timer later.
  EX_timer = 0;
}

// Without fetching, a tick advances the value and refreshes the manager. With fetching, it starts
// a fetch unless one is still running: at 0.1 second intervals a fetch of one second lets about
// ten ticks pass unused.
void EX_Data::EX_perform_animation_step(uint64_t) {
  if (!EX_does_fetch_during_animation) {
    EX_increment_animation_value();
    if (EX_manager) EX_manager->EX_update_from_data();
  } else if (!fetch_) {
    EX_perform_fetch();
  }
}

void EX_Data::EX_increment_animation_value() { EX_animation_value += 1; }

// ---------------------------------------------------------------------------

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Data>),
};

// The entry above fixes EX_Data as its class, so a name with no readable archive sent through it
// yields a plain EX_Data.
ZQ_DEFINE_CLASS(EX_Data, ZQ_Root, {}, k_ex_data_class_side)
