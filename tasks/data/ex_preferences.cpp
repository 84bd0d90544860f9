/*
 * Stores preferences as small archive files and reads them back. The main preferences hold the
 * list of projects and live in the root folder; the others live in a folder named after the
 * current project. A save encodes the object into a string and writes it to a .preferences file,
 * and a load reverses this, falling back to a fresh object when the file gives nothing usable. The
 * current project's name is process-wide state behind a mutex, so it must be set before
 * project-level preferences are loaded or saved. Picks of controllers are saved late, through a
 * timer.
 */
#include "tasks/data/ex_preferences.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_main_queue.h"
#include "tasks/data/ex_project_reference.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {
namespace fs = std::filesystem;

constexpr char EX_PREFERENCES_EXTENSION[] = ".preferences";
constexpr char EX_PREFERENCES_UNASSIGNED[] = "Unassigned";
// A preferences archive is small; a larger file is not read.
constexpr uint64_t EX_PREFERENCES_MAXIMUM_BYTES = 16ull << 20;
// More projects than this in one archive are not read.
constexpr uint32_t EX_PREFERENCES_MAXIMUM_PROJECTS = 100000;

// One instance serves the whole process. Both strings are read and written under the mutex only.
struct Ex_Preferences_Project_State {
  std::mutex mutex;
  std::string file_name = EX_PREFERENCES_UNASSIGNED;
  std::string folder;  // empty: not cached
};
Ex_Preferences_Project_State &ex_preferences_project_state() {
  // Allocated once and never deleted, so the mutex and strings stay usable even for code that runs
  // while static objects are being destroyed at exit.
  static Ex_Preferences_Project_State *state = new Ex_Preferences_Project_State;
  return *state;
}

void ex_preferences_assign(KOF_String **field, KOF_String *value) {
  // The new string is made before the old one is released, so a field can be assigned from its own
  // current value. A null value clears the field.
  KOF_String *copy = value ? KOF_new_string(KOF_view(value)) : nullptr;
  if (*field) (*field)->KOF_release();
  *field = copy;
}

// An empty result stands for "no root folder"; the callers test for it before they build a path.
std::string ex_preferences_root_folder() {
  EX_Root_Directory_Preferences *root = EX_Root_Directory_Preferences::EX_shared();
  KOF_String *folder = root ? root->EX_root_preferences_directory() : nullptr;
  return folder && folder->length > 0 ? std::string(KOF_view(folder)) : std::string();
}

// `folder`/`name`.preferences when the name is a single name, else "".
std::string ex_preferences_file_path(const std::string &folder, KOF_String *name) {
  if (folder.empty() || !name) return "";
  const std::string file = std::string(KOF_view(name)) + EX_PREFERENCES_EXTENSION;
  // The name is checked both bare and with its extension, and a refusal of either gives the empty
  // path. For the name "Main" in folder F the result is the path of "Main.preferences" inside F.
  if (!KOF_is_confined_name(KOF_view(name)) || !KOF_is_confined_name(file)) return "";
  return KOF_confined_path(folder, file);
}

bool ex_preferences_read_file(const std::string &path, std::string *bytes) {
  std::error_code error;
  // symlink_status does not follow links, so a link in the file's place is refused just like a
  // missing file or a folder.
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return false;
  const uint64_t size = fs::file_size(path, error);
  // The limit is 16 * 1,048,576 = 16,777,216 bytes, and a file of exactly that size is still read.
  // The check comes before the read because the whole file is then held in memory.
  if (error || size > EX_PREFERENCES_MAXIMUM_BYTES) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  *bytes = out.str();
  return true;
}

bool ex_preferences_write_file(const std::string &path, std::string_view bytes) {
  // The length is passed on as a uint32_t, so a larger size is refused here rather than cut to its
  // low 32 bits, which would write a truncated archive.
  if (path.empty() || bytes.size() > 0xFFFFFFFFu) return false;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path.c_str());
  return file->KOF_write_contents_length(bytes.data(), uint32_t(bytes.size())) != 0;
}

// The class name of an object, as a new autoreleased string.
KOF_String *ex_preferences_class_name(ZQ_Root *object) {
  // Gives null for a null object or a class without a name. Passed on to ex_preferences_assign,
  // that null clears the stored class name.
  ZQ_Class *cls = object ? object->get_KOF_class() : nullptr;
  return cls && cls->name ? ex_autoreleased_string(cls->name) : nullptr;
}

// Sends an operation without arguments that answers an object.
ZQ_Root *ex_preferences_perform(ZQ_Root *target, const char *selector) {
  if (!target) return nullptr;
  // The operation is looked up by name at run time, so this code needs no knowledge of the
  // target's type. The signature is checked before the call because invoke writes through the
  // address of `result`: anything but an object result would leave something there that is not an
  // object pointer.
  const ZQ_Method_Entry *entry = target->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(selector));
  if (!entry || entry->argument_count() != 0 || entry->result_type() != '@') return nullptr;
  ZQ_Root *result = nullptr;
  entry->invoke(target, nullptr, &result);
  return result;
}

// Sends an operation with one object argument and no result.
void ex_preferences_perform_with(ZQ_Root *target, const char *selector, ZQ_Root *argument) {
  if (!target) return;
  const ZQ_Method_Entry *entry = target->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(selector));
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@' || entry->result_type() != 'v') return;
  // invoke takes the address of each argument, not the argument itself, hence the pointer to the
  // local parameter.
  void *args[] = {&argument};
  entry->invoke(target, args, nullptr);
}

// The selected subname of an object's project or manager.
KOF_String *ex_preferences_subname_of(ZQ_Root *holder) {
  ZQ_Root *subname = ex_preferences_perform(holder, "get_EX_selected_subname");
  // The result is only known to be some object, so its class is checked before the cast. A null
  // holder, an absent operation and an object of another class all give null.
  return subname && subname->KOF_is_kind_of_class(KOF_String::KOF_class_record()) ? static_cast<KOF_String *>(subname)
                                                                                   : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------
// The coder

EX_Preferences_Coder *EX_Preferences_Coder::EX_new_root_coder() {
  // Encoding and decoding both get their coder here, so archives are written and read with the
  // same options. Fields not named below stay zero. The caller owns the coder.
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 1;
  o.does_encode_class = 1;
  o.does_decode_class = 1;
  o.does_keep_silent = 1;
  o.security_type = 2;  // no archive names of the objects' own, no notice record
  return static_cast<EX_Preferences_Coder *>(
      (new EX_Preferences_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
}

namespace {
// Skins (a layer above) are stored with this coder as well.
bool ex_preferences_is_skin_class(ZQ_Class *cls) {
  // Looked up by name because this layer does not include the skin's header. While no such class
  // is registered, no archive is accepted as a skin.
  ZQ_Class *skin = KOF_class_from_name("EX_Skin");
  return skin && cls->KOF_is_subclass_of_class(skin);
}
}  // namespace

// The archive names the class to build, so the name is checked against the permitted families
// before any instance is made. An empty archive gives null without marking a failure, while an
// unknown or foreign class also sets decode_failed.
ZQ_Root *EX_Preferences_Coder::KOT_decode_root_object_from_lists(ZQ_Root *object) {
  if (object) object->KOF_release();  // decoding always starts from a fresh object
  if (is_empty || get_KOT_key_count() == 0) return nullptr;
  uint32_t status = 0;
  KOF_String *name = KOT_value_for_key_status(KOT_archive_class_key(), &status);
  ZQ_Class *cls = nullptr;
  if (name && name->length > 0 && name->length < 256) {
    std::string text(name->characters, name->length);
    // KOF_class_from_name takes a C string and would stop at an embedded zero byte, so a name
    // containing one is refused instead of being matched by its first part. Lengths of 1 to 255
    // are accepted.
    if (text.find('\0') == std::string::npos) cls = KOF_class_from_name(text.c_str());
  }
  if (!cls || !(cls->KOF_is_subclass_of_class(EX_Preferences::KOF_class_record()) ||
                cls->KOF_is_subclass_of_class(EX_Project_Reference::KOF_class_record()) ||
                ex_preferences_is_skin_class(cls))) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_decode_root_object_from_lists:"), this,
        KOF_note("Archived class is not of the chart-task preferences, object not read."));
    decode_failed = 1;
    return nullptr;
  }
  return ZQ_Root::KOT_decoded_instance_with(cls, this);
}

ZQ_DEFINE_CLASS(EX_Preferences_Coder, KOT_Binary_Dictionary_Coder, {}, {})

// ---------------------------------------------------------------------------
// EX_Preferences

EX_Preferences::~EX_Preferences() {
  // Dropped without a release, since setEX_manager never retained it.
  manager_object = nullptr;
  ZQ_RELEASE(file_name_string);
}

EX_Preferences *EX_Preferences::KOF_init() {
  ZQ_Root::KOF_init();
  if (!file_name_string) file_name_string = KOF_new_string(EX_PREFERENCES_UNASSIGNED);
  return this;
}

EX_Preferences *EX_Preferences::EX_init_with_file_name(KOF_String *name) {
  // The qualified call is deliberate: dispatching to the object's own class would reach
  // EX_Main_Preferences::KOF_init, which calls its EX_init_with_file_name, which comes back here,
  // without end.
  EX_Preferences::KOF_init();
  if (name) ex_set_string(file_name_string, KOF_view(name));
  return this;
}

void EX_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_string_for_key(file_name_string, EX_data_key("EX_file_name"));
}

void EX_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // The decoder is handed the string object itself, not the field, so the string has to exist
  // first. The default text goes in before decoding.
  if (!file_name_string) file_name_string = KOF_new_string("");
  ex_set_string(file_name_string, EX_PREFERENCES_UNASSIGNED);
  coder->KOF_decode_string_for_key_status(file_name_string, EX_data_key("EX_file_name"), &status);
}

// Switches the project for all preferences in the process, not for one object. After a reference
// whose file name is "Project_2", project-level files are looked up in the folder "Project_2"
// under the root. A null reference, or one without a file name, goes back to "Unassigned".
void EX_Preferences::EX_update_to_project_reference(EX_Project_Reference *reference) {
  Ex_Preferences_Project_State &state = ex_preferences_project_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.folder.clear();
  state.file_name = reference && reference->get_EX_file_name() ? std::string(KOF_view(reference->get_EX_file_name()))
                                                               : EX_PREFERENCES_UNASSIGNED;
}

KOF_String *EX_Preferences::EX_project_file_name() {
  Ex_Preferences_Project_State &state = ex_preferences_project_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The text is put into a new string while the lock is held, so a later project switch does not
  // change what the caller got.
  return ex_autoreleased_string(state.file_name);
}

// Asking for the folder also creates it when it is missing, so even a load can leave a new, empty
// folder on disk. Null means that there is no usable folder.
KOF_String *EX_Preferences::EX_current_project_preferences_directory() {
  Ex_Preferences_Project_State &state = ex_preferences_project_state();
  std::string name;
  {
    // The name is copied out so that the lock is not held during the file-system work below.
    std::lock_guard<std::mutex> lock(state.mutex);
    name = state.file_name;
  }
  const std::string root = ex_preferences_root_folder();
  // The project's name is one path component; anything else has no folder.
  if (root.empty() || !KOF_is_confined_name(name)) return nullptr;
  const std::string path = KOF_confined_path(root, name);
  if (path.empty()) return nullptr;
  std::error_code error;
  // Checked at every use: a link in the folder's place gives no folder.
  const fs::file_status status = fs::symlink_status(path, error);
  // A link whose target is gone still exists for symlink_status, so it goes to the second branch
  // and is refused there, not replaced by a folder.
  if (!fs::exists(status)) {
    fs::create_directories(path, error);
    if (error) return nullptr;
  } else if (!fs::is_directory(status)) {
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(state.mutex);
  // The project may have been switched while the lock was free. Without this comparison the old
  // project's folder would be recorded beside the new project's name.
  if (state.file_name == name) state.folder = path;
  return ex_autoreleased_string(path);
}

// Works for any project name, not just the current one, and removes the project's whole folder
// with everything in it. A null or unconfined name, or a missing root folder, ends the call before
// anything is touched.
void EX_Preferences::EX_delete_preferences_for_project_file_name(KOF_String *project_file_name) {
  if (!project_file_name || !KOF_is_confined_name(KOF_view(project_file_name))) return;
  const std::string root = ex_preferences_root_folder();
  if (root.empty()) return;
  const std::string path = KOF_confined_path(root, KOF_view(project_file_name));
  if (path.empty()) return;
  std::error_code error;
  // The link test comes first because fs::exists follows links: a link whose target is gone would
  // count as absent and be left behind.
  if (fs::is_symlink(path, error)) {
    fs::remove(path, error);  // the link only, never what it leads to
  } else if (fs::exists(path, error)) {
    fs::remove_all(path, error);
  }
  Ex_Preferences_Project_State &state = ex_preferences_project_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Forgets the recorded folder only if it is the one just removed; another project's entry stays.
  if (state.folder == path) state.folder.clear();
}

// The caller owns the returned string.
KOF_String *EX_Preferences::EX_new_archive_of(EX_Preferences *preferences) {
  ZQ_Ref<EX_Preferences_Coder> coder(EX_Preferences_Coder::EX_new_root_coder());
  coder->KOT_encode_root_object(preferences);
  return KOF_new_string(KOF_view(coder->get_KOT_encoding()));
}

EX_Preferences *EX_Preferences::EX_new_preferences_from_archive(KOF_String *bytes) {
  if (!bytes) return nullptr;
  ZQ_Ref<EX_Preferences_Coder> coder(EX_Preferences_Coder::EX_new_root_coder());
  ZQ_Root *object = coder->KOT_decode_root_object_from_string(nullptr, bytes);
  // The coder also accepts project references and skins as root objects, so a well-formed archive
  // can still hold something that is not preferences. Such an object is released here and the
  // caller gets null, as for an undecodable archive.
  if (object && !object->KOF_is_kind_of_class(EX_Preferences::KOF_class_record())) {
    object->KOF_release();
    return nullptr;
  }
  return static_cast<EX_Preferences *>(object);
}

namespace {
// The stored object of `cls` named `name` in `folder`, else a new one (the
// caller owns it).
EX_Preferences *ex_preferences_new_of_class_in_folder(ZQ_Class *cls, KOF_String *name, const std::string &folder,
                                                     bool keep_stored_name) {
  // A null or unrelated class falls back to plain EX_Preferences. The cast of the newly allocated
  // object further down relies on this.
  if (!cls || !cls->KOF_is_subclass_of_class(EX_Preferences::KOF_class_record())) cls = EX_Preferences::KOF_class_record();
  const std::string path = ex_preferences_file_path(folder, name);
  std::string bytes;
  if (!path.empty() && ex_preferences_read_file(path, &bytes)) {
    ZQ_Ref<KOF_String> archive(KOF_new_string(bytes));
    // Any failure from here on leads to the fresh object at the end: undecodable bytes as well as
    // an object of another class. Nothing is written to disk at this point, so the file keeps its
    // content until a later save under the same name.
    if (EX_Preferences *stored = EX_Preferences::EX_new_preferences_from_archive(archive.get())) {
      if (stored->KOF_is_kind_of_class(cls)) {
        // Saving uses the object's own name, so replacing the stored one makes the next save go
        // back to the file that was asked for. With keep_stored_name the archive's name stays in
        // force instead.
        if (!keep_stored_name) stored->setEX_file_name(name);
        return stored;
      }
      stored->KOF_release();
    }
  }
  auto *made = static_cast<EX_Preferences *>(cls->KOF_alloc());
  return made->EX_init_with_file_name(name);
}

}  // namespace

EX_Preferences *EX_Preferences::EX_new_preferences_with_file_name(KOF_String *name) {
  // Releases the autoreleased folder text on return. The path has been copied into a std::string
  // by then, and the returned object belongs to the caller, so neither depends on the scope.
  ZQ_Autorelease_Scope scope;
  KOF_String *folder = EX_current_project_preferences_directory();
  return ex_preferences_new_of_class_in_folder(EX_Preferences::KOF_class_record(), name,
                                               folder ? std::string(KOF_view(folder)) : std::string(), false);
}

EX_Preferences *EX_Preferences::EX_new_preferences_of_class_with_file_name(ZQ_Class *cls, KOF_String *name) {
  ZQ_Autorelease_Scope scope;
  KOF_String *folder = EX_current_project_preferences_directory();
  return ex_preferences_new_of_class_in_folder(cls, name, folder ? std::string(KOF_view(folder)) : std::string(),
                                               false);
}

std::string EX_Preferences::EX_preferences_folder() {
  ZQ_Autorelease_Scope scope;
  KOF_String *folder = EX_current_project_preferences_directory();
  // The std::string is built before the scope closes, so it does not refer to the released folder
  // text.
  return folder ? std::string(KOF_view(folder)) : std::string();
}

void EX_Preferences::EX_save_to_file() {
  // The folder is worked out at save time from the project that is current then, not the one that
  // was current at loading. Save before switching projects if the values belong to the old one.
  const std::string path = ex_preferences_file_path(EX_preferences_folder(), file_name_string);
  if (path.empty()) return;
  ZQ_Ref<KOF_String> archive(EX_new_archive_of(this));
  ex_preferences_write_file(path, KOF_view(archive.get()));
}

ZQ_Root *EX_Preferences::EX_manager() { return manager_object; }
// The manager owns its preferences: they do not keep it alive (a retained
// manager would never be released, as it holds them).
void EX_Preferences::setEX_manager(ZQ_Root *manager) { manager_object = manager; }
KOF_String *EX_Preferences::EX_file_name() { return file_name_string; }
void EX_Preferences::setEX_file_name(KOF_String *name) {
  // Makes sure there is a string to fill. A null name is stored as empty text, not as null.
  if (!file_name_string) file_name_string = KOF_new_string("");
  ex_set_string(file_name_string, name ? KOF_view(name) : std::string_view());
}

static const ZQ_Method_Entry k_ex_preferences_class_side[] = {
    ZQ_METHOD("EX_new_preferences_with_file_name:", &EX_Preferences::EX_new_preferences_with_file_name),
};
ZQ_DEFINE_CLASS(EX_Preferences, ZQ_Root, {}, k_ex_preferences_class_side)

// ---------------------------------------------------------------------------
// EX_Main_Preferences

EX_Main_Preferences::~EX_Main_Preferences() {
  // The list holds one reference count on each element, given back here.
  for (EX_Project_Reference *reference : EX_project_references) reference->KOF_release();
}

EX_Main_Preferences *EX_Main_Preferences::KOF_init() {
  return EX_Main_Preferences::EX_init_with_file_name(nullptr);
}

// Can run again on the same object, because the old list is released first. It ends with one
// project: number 0 gives the file name "Project_0" and the short name "New Project 0", which is
// then replaced by "Default", and EX_next_file_index is left at 1.
EX_Main_Preferences *EX_Main_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_Preferences::EX_init_with_file_name(name);
  for (EX_Project_Reference *reference : EX_project_references) reference->KOF_release();
  EX_project_references.clear();
  EX_project_references.reserve(12);
  EX_next_file_index = 0;
  EX_current_project_index = 0;
  has_project_references = 1;
  EX_Project_Reference *first = EX_append_project_reference();
  first->set_EX_short_name(ex_autoreleased_string("Default"));
  return this;
}

void EX_Main_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Preferences::KOF_encode_with_coder(coder);
  // The list: its count under the list's key, each reference under its own.
  coder->KOF_encode_unsigned_int_for_key_default(uint32_t(EX_project_references.size()), EX_data_key("EX_project_references"),
                                                 0xFFFFFFFFu);
  char key[64];
  for (size_t i = 0; i < EX_project_references.size(); ++i) {
    // Two references are stored under "EX_project_reference_0" and "EX_project_reference_1".
    // Decoding builds the same keys, so the pattern must change in both places or not at all.
    std::snprintf(key, sizeof key, "EX_project_reference_%zu", i);
    coder->KOF_encode_object_for_key(EX_project_references[i], EX_data_key(key));
  }
  coder->KOF_encode_unsigned_int_for_key_default(uint32_t(EX_current_project_index),
                                                 EX_data_key("EX_current_project_index"), 0xFFFFFFFFu);
  coder->KOF_encode_unsigned_int_for_key_default(uint32_t(EX_next_file_index), EX_data_key("EX_next_file_index"),
                                                 0xFFFFFFFFu);
}

void EX_Main_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Preferences::KOF_decode_values_from_coder(coder);
  for (EX_Project_Reference *reference : EX_project_references) reference->KOF_release();
  EX_project_references.clear();
  uint32_t status = 0;
  // Serves as "key absent", which keeps a missing list apart from a stored list of zero projects;
  // has_project_references is 0 only for the former.
  const uint32_t none = 0xFFFFFFFFu;
  const uint32_t count = coder->KOF_decode_unsigned_int_for_key_status(none, EX_data_key("EX_project_references"), &status);
  has_project_references = count != none;
  if (!has_project_references) ZQP_system_log("Mandatory key project_references is not present");
  // Decoding an object of a given class is called on the dictionary coder. With another kind of
  // coder the cast gives null and the list stays empty.
  auto *keyed = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  char key[64];
  // The count comes from the archive, so it only bounds the loop and reserves no memory. If it
  // says 5 but the element with key 2 is missing, the list ends up with the two references 0 and
  // 1.
  for (uint32_t i = 0; has_project_references && keyed && i < count && i < EX_PREFERENCES_MAXIMUM_PROJECTS; ++i) {
    std::snprintf(key, sizeof key, "EX_project_reference_%u", i);
    uint32_t element_status = 0;
    ZQ_Root *object = keyed->KOT_decode_object_of_class_for_key_status(
        nullptr, EX_Project_Reference::KOF_class_record(), EX_data_key(key), &element_status);
    if (!object) break;  // the list ends at its first gap
    EX_project_references.push_back(static_cast<EX_Project_Reference *>(object));
  }
  // Kept as read, even if it lies outside the list. EX_update_project and
  // EX_current_project_reference check it before they use it.
  EX_current_project_index = coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_current_project_index"), &status);
  EX_next_file_index = coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_next_file_index"), &status);
  // Numbers already used are never given again.
  if (EX_next_file_index < 0) EX_next_file_index = 0;
}

EX_Preferences *EX_Main_Preferences::EX_new_preferences_with_file_name(KOF_String *name) {
  // Uses the root folder, since the list of projects has to be readable before any project is
  // current. The name stored in the archive is kept.
  return ex_preferences_new_of_class_in_folder(EX_Main_Preferences::KOF_class_record(), name,
                                               ex_preferences_root_folder(), true);
}

std::string EX_Main_Preferences::EX_preferences_folder() { return ex_preferences_root_folder(); }

// The list keeps its ownership: the caller gets a borrowed pointer that must not be used after the
// project is deleted, unless it was retained. An index past the end gives null.
EX_Project_Reference *EX_Main_Preferences::EX_project_reference_at_index(uint32_t index) {
  return index < EX_project_references.size() ? EX_project_references[index] : nullptr;
}

namespace {
// Number 4 gives the file name "Project_4", which also names the project's folder, and the short
// name "New Project 4". The caller owns the result.
EX_Project_Reference *ex_preferences_new_reference(int32_t number) {
  auto *reference = static_cast<EX_Project_Reference *>((new EX_Project_Reference)->KOF_init());
  char text[64];
  std::snprintf(text, sizeof text, "Project_%d", number);
  reference->set_EX_file_name(ex_autoreleased_string(text));
  std::snprintf(text, sizeof text, "New Project %d", number);
  reference->set_EX_short_name(ex_autoreleased_string(text));
  return reference;
}
}  // namespace

EX_Project_Reference *EX_Main_Preferences::EX_append_project_reference() {
  // The number comes from a counter, not from the size of the list. With projects 0 to 2, deleting
  // the last and appending again gives "Project_3", so the new project cannot pick up a deleted
  // one's folder.
  EX_Project_Reference *reference = ex_preferences_new_reference(EX_next_file_index);
  EX_next_file_index += 1;
  EX_project_references.push_back(reference);
  return reference;
}

EX_Project_Reference *EX_Main_Preferences::EX_insert_project_reference_at_index(uint32_t index) {
  // An index past the end is treated as an append.
  if (index > EX_project_references.size()) index = uint32_t(EX_project_references.size());
  EX_Project_Reference *reference = ex_preferences_new_reference(EX_next_file_index);
  EX_next_file_index += 1;
  EX_project_references.insert(EX_project_references.begin() + index, reference);
  // Keeps the same project current after the shift: with 2 current, inserting at 1 makes it 3.
  // Inserting at 2 also makes it 3, because the current project itself moves up.
  if (EX_current_project_index >= int32_t(index)) EX_current_project_index += 1;
  return reference;
}

void EX_Main_Preferences::EX_delete_project_reference_at_index(uint32_t index) {
  // The first project stays.
  if (index == 0 || index >= EX_project_references.size()) return;
  // If the project being deleted is current, the one before it becomes current first, while the
  // list is still whole and its files still exist. Deleting an earlier project only moves the
  // index: with 3 current, deleting 1 leaves 2.
  if (int32_t(index) == EX_current_project_index)
    EX_update_to_current_project_index(index - 1);
  else if (int32_t(index) < EX_current_project_index)
    EX_current_project_index -= 1;
  // The reference is released last, because its file name is needed for both deletions.
  EX_Project_Reference *reference = EX_project_references[index];
  EX_delete_preferences_for_project_file_name(reference->get_EX_file_name());
  EX_Data::EX_delete_data_for_project_file_name(reference->get_EX_file_name());
  EX_project_references.erase(EX_project_references.begin() + index);
  reference->KOF_release();
}

void EX_Main_Preferences::EX_update_to_current_project_index(uint32_t index) {
  if (index >= EX_project_references.size()) return;
  // The index is recorded even when no manager is set or it answers no project; only the calls to
  // the project are then skipped.
  EX_current_project_index = int32_t(index);
  ZQ_Root *project = ex_preferences_perform(manager_object, "get_EX_project");
  if (!project) return;
  const ZQ_Method_Entry *dereference = project->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name("EX_dereference_project"));
  if (dereference && dereference->argument_count() == 0) dereference->invoke(project, nullptr, nullptr);
  // Sent to the manager's project object, after it was told to let go of the old one. It is not
  // EX_Preferences::EX_update_to_project_reference of the same name, so this method does not
  // itself change the shared project state.
  ex_preferences_perform_with(project, "EX_update_to_project_reference:", EX_project_references[index]);
}

// Applies the current index again, for example after loading. An index outside the list does
// nothing.
void EX_Main_Preferences::EX_update_project() {
  if (EX_current_project_index >= 0 && uint32_t(EX_current_project_index) < EX_project_references.size())
    EX_update_to_current_project_index(uint32_t(EX_current_project_index));
}

EX_Project_Reference *EX_Main_Preferences::EX_current_project_reference() {
  return EX_current_project_index >= 0 ? EX_project_reference_at_index(uint32_t(EX_current_project_index)) : nullptr;
}

EX_Project_Reference *EX_Main_Preferences::EX_project_reference_with_short_name(KOF_String *name) {
  if (!name) return nullptr;
  // Compares the texts exactly, including case, and the first match in list order wins. References
  // without a short name are passed over.
  for (EX_Project_Reference *reference : EX_project_references)
    if (reference->get_EX_short_name() && KOF_view(reference->get_EX_short_name()) == KOF_view(name)) return reference;
  return nullptr;
}

uint8_t EX_Main_Preferences::EX_is_unique_project_short_name(KOF_String *name) {
  // A null name finds no project and so counts as unique; callers that need a real name must check
  // for that themselves.
  return EX_project_reference_with_short_name(name) ? 0 : 1;
}

static const ZQ_Method_Entry k_ex_main_preferences_class_side[] = {
    ZQ_METHOD("EX_new_preferences_with_file_name:", &EX_Main_Preferences::EX_new_preferences_with_file_name),
};
ZQ_DEFINE_CLASS(EX_Main_Preferences, EX_Preferences, {}, k_ex_main_preferences_class_side)

// ---------------------------------------------------------------------------
// EX_Project_Preferences

EX_Project_Preferences::~EX_Project_Preferences() {
  // No timer outlives its object.
  if (save_timer) EX_invalidate_timer(save_timer);
  for (KOF_String **field : {&EX_short_name, &EX_description, &EX_notes, &EX_saved_project_controller_class_name,
                             &EX_saved_task_controller_class_name, &EX_saved_project_controller_subname,
                             &EX_saved_task_controller_subname})
    ZQ_RELEASE(*field);
}

EX_Project_Preferences *EX_Project_Preferences::KOF_init() {
  EX_Preferences::KOF_init();
  ex_preferences_assign(&EX_short_name, ex_autoreleased_string("Default"));
  ex_preferences_assign(&EX_description, ex_autoreleased_string(""));
  ex_preferences_assign(&EX_notes, ex_autoreleased_string("Place project notes here"));
  EX_does_have_new_saved_controllers = 0;
  return this;
}

// Starts with an empty short name, whereas KOF_init gives "Default". The base initializer calls
// only the base KOF_init, so that "Default" is never set on this path.
EX_Project_Preferences *EX_Project_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_Preferences::EX_init_with_file_name(name);
  ex_preferences_assign(&EX_short_name, ex_autoreleased_string(""));
  ex_preferences_assign(&EX_description, ex_autoreleased_string(""));
  ex_preferences_assign(&EX_notes, ex_autoreleased_string("Place project notes here"));
  EX_does_have_new_saved_controllers = 0;
  return this;
}

void EX_Project_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Preferences::KOF_encode_with_coder(coder);
  const std::pair<KOF_String *, const char *> entries[] = {
      {EX_short_name, "EX_short_name"},
      {EX_description, "EX_description"},
      {EX_notes, "EX_notes"},
      {EX_saved_project_controller_class_name, "EX_saved_project_controller_class_name"},
      {EX_saved_task_controller_class_name, "EX_saved_task_controller_class_name"},
      {EX_saved_project_controller_subname, "EX_saved_project_controller_subname"},
      {EX_saved_task_controller_subname, "EX_saved_task_controller_subname"},
  };
  // A field that is null gets no key at all. This is how "none" is stored, and decoding relies on
  // it to tell a missing name from an empty one.
  for (const auto &[value, key] : entries)
    if (value) coder->KOF_encode_string_for_key(value, EX_data_key(key));
}

void EX_Project_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Preferences::KOF_decode_values_from_coder(coder);
  // Short name, description and notes read as empty texts when absent;
  // the saved names stay none.
  const std::pair<KOF_String **, const char *> texts[] = {
      {&EX_short_name, "EX_short_name"}, {&EX_description, "EX_description"}, {&EX_notes, "EX_notes"}};
  uint32_t status = 0;
  for (const auto &[field, key] : texts) {
    ex_preferences_assign(field, ex_autoreleased_string(""));
    coder->KOF_decode_string_for_key_status(*field, EX_data_key(key), &status);
  }
  const std::pair<KOF_String **, const char *> names[] = {
      {&EX_saved_project_controller_class_name, "EX_saved_project_controller_class_name"},
      {&EX_saved_task_controller_class_name, "EX_saved_task_controller_class_name"},
      {&EX_saved_project_controller_subname, "EX_saved_project_controller_subname"},
      {&EX_saved_task_controller_subname, "EX_saved_task_controller_subname"},
  };
  auto *keyed = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  for (const auto &[field, key] : names) {
    ZQ_RELEASE(*field);
    uint32_t found = 0;
    // Looks for the key before creating the string, so a name that was never saved stays null and
    // does not turn into empty text.
    if (!keyed || !keyed->KOT_value_for_key_status(EX_data_key(key), &found)) continue;
    *field = KOF_new_string("");
    coder->KOF_decode_string_for_key_status(*field, EX_data_key(key), &found);
  }
  // The names now match the archive, so a pending timer would find nothing to write.
  EX_does_have_new_saved_controllers = 0;
}

EX_Preferences *EX_Project_Preferences::EX_new_preferences_with_file_name(KOF_String *name) {
  ZQ_Autorelease_Scope scope;
  KOF_String *folder = EX_current_project_preferences_directory();
  return ex_preferences_new_of_class_in_folder(EX_Project_Preferences::KOF_class_record(), name,
                                               folder ? std::string(KOF_view(folder)) : std::string(), false);
}

void EX_Project_Preferences::schedule_save() {
  // One timer per object: a new pick replaces the pending one.
  if (save_timer) EX_invalidate_timer(save_timer);
  // The timer repeats, but its first run ends it inside EX_save_controller_names, so it acts once.
  // As each pick restarts the interval, several quick picks lead to one write, an interval after
  // the last. The callback holds a bare pointer to this object, which is why the destructor must
  // stop the timer.
  save_timer = EX_schedule_repeating_timer(EX_PREFERENCES_SAVE_INTERVAL, [this] { EX_save_controller_names(nullptr); });
}

// Records the controller's class name and the subname selected in its project, then leaves the
// write to the timer. A null controller clears both fields, and that is saved too.
void EX_Project_Preferences::EX_update_with_saved_project_controller(ZQ_Root *controller) {
  ex_preferences_assign(&EX_saved_project_controller_class_name, ex_preferences_class_name(controller));
  ex_preferences_assign(&EX_saved_project_controller_subname,
                        ex_preferences_subname_of(ex_preferences_perform(controller, "get_EX_project")));
  EX_does_have_new_saved_controllers = 1;
  schedule_save();
}

void EX_Project_Preferences::EX_update_with_saved_task_controller(ZQ_Root *controller) {
  ex_preferences_assign(&EX_saved_task_controller_class_name, ex_preferences_class_name(controller));
  // The subname is asked of the controller's EX_manager here, not of its project as for the
  // project controller.
  ex_preferences_assign(&EX_saved_task_controller_subname,
                        ex_preferences_subname_of(ex_preferences_perform(controller, "EX_manager")));
  EX_does_have_new_saved_controllers = 1;
  schedule_save();
}

// Also works as an early save: called directly, it cancels the pending timer and writes at once.
// Without new picks it ends the timer and writes nothing. The argument is not used.
void EX_Project_Preferences::EX_save_controller_names(ZQ_Root *) {
  // The save is done once the names are written: the timer ends with it.
  if (save_timer) {
    EX_invalidate_timer(save_timer);
    save_timer = 0;
  }
  if (!EX_does_have_new_saved_controllers) return;
  EX_does_have_new_saved_controllers = 0;
  EX_save_to_file();
}

// For EX_notes this defines setEX_notes, which stores a new string, or null for none. These
// setters neither raise EX_does_have_new_saved_controllers nor start the timer, so a change
// reaches the file only with a later EX_save_to_file.
#define EX_PREFERENCES_STRING_SETTER(field) \
  void EX_Project_Preferences::set##field(KOF_String *value) { ex_preferences_assign(&field, value); }
EX_PREFERENCES_STRING_SETTER(EX_short_name)
EX_PREFERENCES_STRING_SETTER(EX_description)
EX_PREFERENCES_STRING_SETTER(EX_notes)
EX_PREFERENCES_STRING_SETTER(EX_saved_project_controller_class_name)
EX_PREFERENCES_STRING_SETTER(EX_saved_task_controller_class_name)
EX_PREFERENCES_STRING_SETTER(EX_saved_project_controller_subname)
EX_PREFERENCES_STRING_SETTER(EX_saved_task_controller_subname)
#undef EX_PREFERENCES_STRING_SETTER

static const ZQ_Method_Entry k_ex_project_preferences_class_side[] = {
    ZQ_METHOD("EX_new_preferences_with_file_name:", &EX_Project_Preferences::EX_new_preferences_with_file_name),
};
ZQ_DEFINE_CLASS(EX_Project_Preferences, EX_Preferences, {}, k_ex_project_preferences_class_side)
