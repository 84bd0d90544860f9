/*
 * Finds a bundle's resource folder, looks up files in it and loads interface layouts and localised
 * strings from there. Every init goes through open_named, which resolves a name to a path and sets
 * has_bundle; the lookups test that flag, so a loader for a missing bundle is still a usable
 * object that finds nothing. The root folder of the bundles is process-wide and is worked out
 * once, before the first path is resolved. Lookups by name and type share
 * bundle_confined_resource_path.
 */
#include "toolkit/kit/kot_bundle_loader.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_index_record.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_resource_directory.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_layout_reader.h"

#include <cstring>

namespace {

KOT_Once loader_once("KOT_Bundle_Loader");
// Owned here and shared by the loaders; the platform layer is given the same text whenever it
// changes, so the two roots agree.
KOF_String *frameworks_directory;
KOT_Bundle_Loader *shared_loader;


// A bundle resource as the platform finds it, then through the one
// confinement check: its name and folder are plain names, and no link along
// the way leads out of the bundle's resources.
std::string bundle_confined_resource_path(const std::string &bundle, const std::string &name, const std::string &type,
                                          const std::string &subdirectory) {
  // The name is tested alone and, when there is a type, joined to it: Main with nib is checked as
  // Main and as Main.nib. Any failure gives an empty path, which the callers take as not found.
  if (!KOF_is_confined_name(name) || (!type.empty() && !KOF_is_confined_name(name + "." + type))) return "";
  const std::string path = ZQP_bundle_path_for_resource(bundle, name, type, subdirectory);
  const std::string resources = ZQP_bundle_resources_path(bundle);
  // The slash belongs to the compared prefix: with resources at /b/Res, the path
  // /b/Res/en/Main.nib passes and /b/Resold/Main.nib does not. What follows the slash,
  // en/Main.nib, goes to the confinement check.
  if (path.empty() || resources.empty() || path.compare(0, resources.size() + 1, resources + "/") != 0) return "";
  return KOF_confined_path(resources, path.substr(resources.size() + 1)).empty() ? "" : path;
}

// The root from the suite preference, else the resources folder's Bundles.
void compute_frameworks_directory() {
  if (frameworks_directory) return;
  KOF_String *setting = KOF_new_string("");
  KOF_String *key = KOF_new_string("KOT_path_for_bundles");
  // Without suite preferences the setting stays empty, and an empty root means that the next
  // source is tried.
  if (KOF_Preferences *p = KOF_Preferences::get_KOF_suite_preferences()) p->KOF_get_string_for_key(setting, key);
  key->KOF_release();
  std::string root = KOF_text(setting);
  setting->KOF_release();
  // A program that placed the bundles beside itself (the application's
  // main function sets that root from the program's folder) keeps them.
  if (root.empty()) root = ZQP_bundle_resources_root();
  if (root.empty()) root = KOF_text(KOF_Resource_Directory::get_KOF_resources_path()) + "/Bundles";
  frameworks_directory = KOF_new_string(root);
  ZQP_bundle_set_resources_root(root);
}

// After a load: the owner, its outlets connected, hears awakeFromNib when
// it answers it (an operation without arguments or result).
void kot_loader_wake_owner(ZQ_Root *owner) {
  if (!owner) return;
  const ZQ_Method_Entry *entry = owner->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("awakeFromNib"));
  // The entry is invoked with null for both arguments and result, so only the exact type string v
  // may get here; an awakeFromNib declared otherwise is passed over silently.
  if (entry && std::strcmp(entry->types, "v") == 0) entry->invoke(owner, nullptr, nullptr);
}

}  // namespace

extern "C" void KOT_init_bundle_loader(int32_t command) {
  // The methods that need the root call this themselves, so no separate setup has to come first.
  if (command == 1) KOT_run_once(loader_once, [] { compute_frameworks_directory(); });
}

ZQ_DEFINE_CLASS(KOT_Bundle_Loader, ZQ_Root, {}, {})

KOF_String *KOT_Bundle_Loader::KOT_frameworks_directory() {
  KOT_init_bundle_loader(1);
  return frameworks_directory;
}

// Loaders opened earlier keep the path they resolved then; the change matters to those opened
// afterwards.
void KOT_Bundle_Loader::KOT_set_frameworks_directory(KOF_String *path) {
  KOT_init_bundle_loader(1);
  ZQ_RELEASE(frameworks_directory);
  frameworks_directory = KOF_new_string(KOF_text(path));
  ZQP_bundle_set_resources_root(KOF_text(path));
}

KOT_Bundle_Loader *KOT_Bundle_Loader::get_KOT_shared_bundle_loader() {
  if (!shared_loader) shared_loader = (new KOT_Bundle_Loader)->KOT_init_with_user_facility(nullptr);
  return shared_loader;
}

void KOT_Bundle_Loader::open_named(const std::string &name) {
  KOT_init_bundle_loader(1);
  ZQ_RELEASE(bundle_name);
  ZQ_RELEASE(bundle_path);
  // The language list is a cache made for the previous opening, so it goes with the old name and
  // path. The top-level objects are kept, and what earlier layouts made stays alive.
  ZQ_RELEASE(localizations);
  bundle_name = KOF_new_string(name);
  const std::string path = ZQP_bundle_path(name);
  bundle_path = KOF_new_string(path);
  has_bundle = path.empty() ? 0 : 1;
  if (!top_level_objects) top_level_objects = (new KOF_Object_Array)->KOF_init();
}

KOT_Bundle_Loader *KOT_Bundle_Loader::KOT_init_with_user_facility(KOF_Index_Record *facility) {
  ZQ_Root::KOF_init();
  user_facility = facility;
  open_named("main");
  return this;
}

std::string KOT_bundle_name_of_class(const ZQ_Class *cls) {
  if (!cls) return "";
  // A class that records no library is placed by the address of its class object.
  return cls->library ? cls->library : ZQP_bundle_name_of_address(cls);
}

KOT_Bundle_Loader *KOT_Bundle_Loader::KOT_init_for_class(ZQ_Class *cls) {
  ZQ_Root::KOF_init();
  user_facility = nullptr;
  open_named(KOT_bundle_name_of_class(cls));
  return this;
}

KOT_Bundle_Loader *KOT_Bundle_Loader::KOT_init_with_user_facility_class(KOF_Index_Record *facility, ZQ_Class *cls) {
  KOT_init_for_class(cls);
  // Has to follow KOT_init_for_class, which sets the facility to null.
  user_facility = facility;
  return this;
}

KOT_Bundle_Loader *KOT_Bundle_Loader::KOT_init_with_user_facility_bundle_name(KOF_Index_Record *facility,
                                                                              KOF_String *name) {
  ZQ_Root::KOF_init();
  user_facility = facility;
  open_named(KOF_text(name));
  return this;
}

KOT_Bundle_Loader::~KOT_Bundle_Loader() {
  ZQ_RELEASE(bundle_name);
  ZQ_RELEASE(bundle_path);
  ZQ_RELEASE(localizations);
  ZQ_RELEASE(top_level_objects);
}

KOF_String *KOT_Bundle_Loader::KOT_path_for_book_resource_in_directory(KOF_String *name, KOF_String *subdirectory) {
  if (!has_bundle || !name) return nullptr;
  const std::string path =
      bundle_confined_resource_path(KOF_text(bundle_path), KOF_text(name), "zqibook", KOF_text(subdirectory));
  if (path.empty()) return nullptr;
  KOF_String *s = KOF_new_string(path);
  // The caller gets no reference of its own and must retain the path to keep it beyond the
  // autorelease.
  s->KOF_autorelease();
  return s;
}

void KOT_Bundle_Loader::KOT_get_path_for_resource_of_type_in_directory(KOF_File *file, KOF_String *name,
                                                                       KOF_String *type, KOF_String *subdirectory) {
  // Without a bundle the file is left untouched, whereas a resource that is not found invalidates
  // it.
  if (!has_bundle || !file) return;
  const std::string path =
      bundle_confined_resource_path(KOF_text(bundle_path), KOF_text(name), KOF_text(type), KOF_text(subdirectory));
  if (path.empty()) {
    file->KOF_invalidate();
    return;
  }
  file->KOF_set_path_text(path.c_str());
  file->KOF_refresh_attributes();
}

void KOT_Bundle_Loader::KOT_get_resource_file_named(KOF_File *file, KOF_String *name) {
  if (!has_bundle || !file) return;
  std::string path = ZQP_bundle_resources_path(KOF_text(bundle_path));
  const std::string component = KOF_text(name);
  // Without a name the file stands for the resources folder itself. A name must be one path
  // component; a NUL is refused because the path is passed on as a C string and would end there.
  if (name) {
    if (component.empty() || component == "." || component == ".." || component.find('/') != std::string::npos ||
        component.find('\0') != std::string::npos) {
      file->KOF_invalidate();
      return;
    }
    path += "/" + component;
  }
  file->KOF_set_path_text(path.c_str());
  file->KOF_refresh_attributes();
  // The existence flag is read after the refresh, which brings it up to date for the new path.
  if (!file->get_KOF_exists()) file->KOF_invalidate();
}

KOF_String_List *KOT_Bundle_Loader::get_KOT_preferred_localizations() {
  // Built once per opening. An empty list is cached too, so a loader without a bundle keeps
  // answering with the same empty list.
  if (localizations) return localizations;
  localizations = (new KOF_String_List)->KOF_init();
  if (!has_bundle) return localizations;
  for (const std::string &language : ZQP_preferred_localizations()) {
    KOF_String *s = KOF_new_string(language);
    localizations->KOF_string_list_append_element(s);
    s->KOF_release();
  }
  return localizations;
}

uint8_t KOT_Bundle_Loader::load(const std::string &name, const std::string &subdirectory, bool with_directory,
                                ZQ_Root *owner) {
  bool loaded = false;
  if (has_bundle) {
    const std::string path = bundle_confined_resource_path(KOF_text(bundle_path), name, "nib", subdirectory);
    if (!path.empty()) {
      KOF_File *file = (new KOF_File)->KOF_init();
      file->KOF_set_path_text(path.c_str());
      file->KOF_refresh_attributes();
      KOF_String *bytes = KOF_new_string("");
      // The comma operator reads the contents first and then tests the length, so an empty file
      // counts as not loaded.
      if (file->get_KOF_exists() && (file->KOF_read_contents_into_string(bytes), bytes->length > 0)) {
        KOF_Object_Array *made = (new KOF_Object_Array)->KOF_init();
        loaded = KOT_instantiate_layout(bytes, owner, made) != 0;
        // The layout fills a temporary array, so a failed load adds nothing to the loader's
        // objects. A set has_bundle means open_named has run and top_level_objects exists.
        if (loaded) top_level_objects->KOF_object_array_append_array(made);
        made->KOF_release();
        // Comes after the append, so the new objects are already held by the loader when the
        // owner's own code runs.
        if (loaded) kot_loader_wake_owner(owner);
      }
      bytes->KOF_release();
      file->KOF_release();
    }
  }
  // A missing bundle, a missing or empty file and a rejected layout all end in the same console
  // line. The with_directory flag affects just this text.
  if (!loaded) {
    std::string line = "Could not load nib named: " + name;
    if (with_directory) line += " in subdirectory: " + subdirectory;
    line += "\n";
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
  }
  return loaded ? 1 : 0;
}

uint8_t KOT_Bundle_Loader::KOT_load_nib_named_in_directory_owner(KOF_String *name, KOF_String *subdirectory,
                                                                ZQ_Root *owner) {
  return load(KOF_text(name), KOF_text(subdirectory), true, owner);
}

uint8_t KOT_Bundle_Loader::KOT_load_nib_named_owner(KOF_String *name, ZQ_Root *owner) {
  return load(KOF_text(name), "", false, owner);
}

uint8_t KOT_Bundle_Loader::KOT_load_nib_named_characters_owner(const char *name, ZQ_Root *owner) {
  // A std::string cannot be built from a null pointer, so null becomes an empty name.
  return load(name ? name : "", "", false, owner);
}

void KOT_Bundle_Loader::KOT_localize_string_key_table(KOF_String *string, KOF_String *key, KOF_String *table) {
  if (!has_bundle || !string || !key) return;
  // A null or empty table means Localizable. On every miss below the string keeps its text, so a
  // caller can put the fall-back wording there beforehand. The file is read and parsed again on
  // each call.
  const std::string table_name = table && table->length ? KOF_text(table) : "Localizable";
  const std::string path = bundle_confined_resource_path(KOF_text(bundle_path), table_name, "strings", "");
  if (path.empty()) return;
  KOF_File *file = (new KOF_File)->KOF_init();
  file->KOF_set_path_text(path.c_str());
  file->KOF_refresh_attributes();
  KOF_String *bytes = KOF_new_string("");
  if (file->get_KOF_exists() && (file->KOF_read_contents_into_string(bytes), bytes->length > 0)) {
    KOT_Encoding_Options_Record options = {};
    auto *coder = (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options);
    coder->KOT_read_archive(bytes);
    uint32_t status = 0;
    if (!coder->parse_failed) {
      // Decoding into a separate string leaves the caller's text alone until the key is known to
      // exist, and lets the same object serve as both key and string.
      KOF_String *value = (new KOF_String)->KOF_init_with_capacity(32);
      coder->KOF_decode_string_for_key_status(value, key, &status);
      if (status != KOF_NOT_FOUND) string->KOF_copy_characters_length(value->characters, value->length);
      value->KOF_release();
    }
    coder->KOF_release();
  }
  bytes->KOF_release();
  file->KOF_release();
}
