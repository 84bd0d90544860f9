/*
 * Settles which folder the chart tasks store their files in and derives four subfolder paths from
 * it. A usable path in the user defaults wins; otherwise the root is the library folder plus a
 * fixed tail, and with no library folder there is no root. Startup and a later change of folder
 * take the same route, since a change is written to the defaults and the resolution then runs
 * again. The library folder has to be set before the shared object is first made, because the
 * resolution reads it at that moment.
 */
#include "tasks/data/ex_root_directory_preferences.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_user_defaults.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {
namespace fs = std::filesystem;

// Holds one reference of its own and stays null until EX_shared or EX_set_shared fills it.
EX_Root_Directory_Preferences *ex_root_directory_shared_object = nullptr;
KOF_String *ex_root_directory_library = nullptr;

// The default root inside the library folder.
constexpr char EX_ROOT_DIRECTORY_DEFAULT_TAIL[] = "ZQI/Graph";
constexpr char EX_ROOT_DIRECTORY_FILE_SCHEME[] = "file://";

// Retains the new string before releasing the old one, so assigning a field its present value
// cannot free it. A null value just clears the field.
void ex_root_directory_assign(KOF_String **field, KOF_String *value) {
  if (value) value->KOF_retain();
  if (*field) (*field)->KOF_release();
  *field = value;
}

// An absolute path without NUL, made lexically plain; "" otherwise.
std::string ex_root_directory_plain_path(std::string_view text) {
  // Callers take the empty result as "no path". A NUL is refused because system calls would end
  // the path there and reach another folder.
  if (text.empty() || text[0] != '/' || text.find('\0') != std::string_view::npos) return "";
  // Works on the text alone, without asking the disk: "/a/./b/../c/" becomes "/a/c/" and the loop
  // below cuts it to "/a/c". The size test keeps "/" itself intact.
  std::string plain = fs::path(std::string(text)).lexically_normal().string();
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  return plain;
}

KOF_String *ex_root_directory_key(const char *key) { return KOF_String::KOF_string_from_text_encoding_type(key, 2); }

// The folder when it is one (not a link to one) or can be made.
bool ex_root_directory_ensure_folder(const std::string &path) {
  std::error_code error;
  // symlink_status does not follow a link in the last component, so a link to a folder is answered
  // with false. A missing path or a failed query goes on to the creation step.
  const fs::file_status status = fs::symlink_status(path, error);
  if (!error && fs::exists(status)) return fs::is_directory(status);
  fs::create_directories(path, error);
  // create_directories returns whether it made something, not whether the folder is there, so the
  // result comes from the error code and a second look at the disk.
  return !error && fs::is_directory(fs::symlink_status(path, error));
}
}  // namespace

EX_Root_Directory_Preferences *EX_Root_Directory_Preferences::KOF_init() {
  ZQ_Root::KOF_init();
  is_default_root_directory = 1;
  // Making an object already touches the disk, because this step creates missing subfolders.
  EX_initialize_root_directory();
  return this;
}

EX_Root_Directory_Preferences::~EX_Root_Directory_Preferences() {
  for (KOF_String **field : {&root_directory_path, &root_data_directory_path, &root_preferences_directory_path,
                             &root_skins_directory_path, &root_templates_directory_path})
    ex_root_directory_assign(field, nullptr);
}

EX_Root_Directory_Preferences *EX_Root_Directory_Preferences::EX_shared() {
  // The reference that comes with new passes to the global pointer, so callers get a borrowed
  // object and must retain it to keep it.
  if (!ex_root_directory_shared_object)
    ex_root_directory_shared_object = (new EX_Root_Directory_Preferences)->KOF_init();
  return ex_root_directory_shared_object;
}

void EX_Root_Directory_Preferences::EX_set_shared(EX_Root_Directory_Preferences *preferences) {
  // Retaining first keeps the object alive when the caller hands in the one already installed.
  if (preferences) preferences->KOF_retain();
  if (ex_root_directory_shared_object) ex_root_directory_shared_object->KOF_release();
  ex_root_directory_shared_object = preferences;
}

// A relative path counts as nil. An existing shared object keeps its paths until
// EX_initialize_root_directory runs again.
void EX_Root_Directory_Preferences::EX_set_library_directory(KOF_String *path) {
  KOF_String *copy = nullptr;
  if (path) {
    const std::string plain = ex_root_directory_plain_path(KOF_view(path));
    if (!plain.empty()) copy = KOF_new_string(plain);
  }
  // Released after the copy is made, since path may be the very string EX_library_directory
  // returned.
  if (ex_root_directory_library) ex_root_directory_library->KOF_release();
  ex_root_directory_library = copy;
}

KOF_String *EX_Root_Directory_Preferences::EX_library_directory() { return ex_root_directory_library; }

void EX_Root_Directory_Preferences::EX_initialize_root_directory() {
  ZQ_Autorelease_Scope scope;
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  KOF_String *chosen = defaults ? defaults->KOF_string_for_key(ex_root_directory_key(EX_ROOT_DIRECTORY_DEFAULTS_KEY))
                                : nullptr;
  // A stored path that is relative comes out empty here and so counts as no choice.
  const std::string chosen_path = chosen ? ex_root_directory_plain_path(KOF_view(chosen)) : std::string();
  std::string root;
  if (!chosen_path.empty()) {
    // The path alone selects the folder: this platform keeps no scoped
    // access token beside it.
    root = chosen_path;
    is_default_root_directory = 0;
  } else {
    is_default_root_directory = 1;
    // With "/home/me/Library" the root becomes "/home/me/Library/ZQI/Graph".
    if (ex_root_directory_library && ex_root_directory_library->length > 0)
      root = std::string(KOF_view(ex_root_directory_library)) + "/" + EX_ROOT_DIRECTORY_DEFAULT_TAIL;
  }
  ZQ_Ref<KOF_String> root_string(root.empty() ? nullptr : KOF_new_string(root));
  // Has to come before the subfolders are made, since that step reads the root from the field.
  setEX_root_directory(root_string.get());
  EX_make_root_subdirectories();
}

void EX_Root_Directory_Preferences::EX_make_root_subdirectories() {
  // Pairs each folder name with the setter that receives its path; the setters are virtual, so
  // overrides are honoured.
  struct Subfolder {
    const char *name;
    void (EX_Root_Directory_Preferences::*set)(KOF_String *);
  } subfolders[] = {
      {"Data", &EX_Root_Directory_Preferences::setEX_root_data_directory},
      {"Preferences", &EX_Root_Directory_Preferences::setEX_root_preferences_directory},
      {"Skins", &EX_Root_Directory_Preferences::setEX_root_skins_directory},
      {"Templates", &EX_Root_Directory_Preferences::setEX_root_templates_directory},
  };
  const std::string root = root_directory_path ? std::string(KOF_view(root_directory_path)) : std::string();
  for (const Subfolder &subfolder : subfolders) {
    const std::string path = root.empty() ? std::string() : root + "/" + subfolder.name;
    // Without a root, or when the folder cannot be had, the setter gets null, which also wipes a
    // path left from an earlier root.
    ZQ_Ref<KOF_String> value(!path.empty() && ex_root_directory_ensure_folder(path) ? KOF_new_string(path) : nullptr);
    (this->*subfolder.set)(value.get());
  }
}

void EX_Root_Directory_Preferences::EX_change_root_folder_to_url(KOF_String *url) {
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  std::string path;
  if (url) {
    std::string_view text = KOF_view(url);
    if (text.substr(0, sizeof EX_ROOT_DIRECTORY_FILE_SCHEME - 1) == EX_ROOT_DIRECTORY_FILE_SCHEME)
      text.remove_prefix(sizeof EX_ROOT_DIRECTORY_FILE_SCHEME - 1);
    path = ex_root_directory_plain_path(text);
  }
  if (defaults) {
    ZQ_Autorelease_Scope scope;
    if (!path.empty()) {
      ZQ_Ref<KOF_String> value(KOF_new_string(path));
      defaults->KOF_set_string_for_key(value.get(), ex_root_directory_key(EX_ROOT_DIRECTORY_DEFAULTS_KEY));
    } else {
      defaults->KOF_remove_object_for_key(ex_root_directory_key(EX_ROOT_DIRECTORY_DEFAULTS_KEY));
      defaults->KOF_remove_object_for_key(ex_root_directory_key(EX_ROOT_DIRECTORY_BOOKMARK_DEFAULTS_KEY));
    }
  }
  // The choice takes effect by being read back from the defaults, so this must follow the write or
  // removal above.
  EX_initialize_root_directory();
}

// This getter and those below return the field without retaining it; the pointer holds until the
// next assignment.
KOF_String *EX_Root_Directory_Preferences::EX_root_directory() { return root_directory_path; }
void EX_Root_Directory_Preferences::setEX_root_directory(KOF_String *path) {
  ex_root_directory_assign(&root_directory_path, path);
}
KOF_String *EX_Root_Directory_Preferences::EX_root_data_directory() { return root_data_directory_path; }
void EX_Root_Directory_Preferences::setEX_root_data_directory(KOF_String *path) {
  ex_root_directory_assign(&root_data_directory_path, path);
}
KOF_String *EX_Root_Directory_Preferences::EX_root_preferences_directory() { return root_preferences_directory_path; }
void EX_Root_Directory_Preferences::setEX_root_preferences_directory(KOF_String *path) {
  ex_root_directory_assign(&root_preferences_directory_path, path);
}
KOF_String *EX_Root_Directory_Preferences::EX_root_skins_directory() { return root_skins_directory_path; }
void EX_Root_Directory_Preferences::setEX_root_skins_directory(KOF_String *path) {
  ex_root_directory_assign(&root_skins_directory_path, path);
}
KOF_String *EX_Root_Directory_Preferences::EX_root_templates_directory() { return root_templates_directory_path; }
void EX_Root_Directory_Preferences::setEX_root_templates_directory(KOF_String *path) {
  ex_root_directory_assign(&root_templates_directory_path, path);
}
uint8_t EX_Root_Directory_Preferences::EX_is_default_root_directory() { return is_default_root_directory; }
// Changes the flag alone, not the root, and the next resolution overwrites it.
void EX_Root_Directory_Preferences::setEX_is_default_root_directory(uint8_t flag) { is_default_root_directory = flag; }

ZQ_DEFINE_CLASS(EX_Root_Directory_Preferences, ZQ_Root, {}, {})
