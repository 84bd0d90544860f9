// The translator's package folders and import registry.
#include "script/session/kos_collection_paths.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_resource_directory.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/session/kos_alias_database.h"

#include <cstring>

namespace {

const char k_collection_paths_no_type[] = "NO TYPE SPECIFIED";

// The setting's value, else the folder under the resolver's library folder.
void collection_paths_setting(KOF_String *destination, const char *key, const char *folder) {
  // The text is rebuilt in place, so the destination must exist already and keeps its identity for
  // those who hold a pointer to it.
  destination->length = 0;
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_string_init_with_elements_count(key, uint32_t(std::strlen(key))));
  KOF_String *value = KOF_Preferences::get_KOF_standard_preferences()->KOF_string_for_key(name.get());
  // An empty setting counts as a missing one and falls through to the library folder.
  if (value && value->length) {
    destination->KOF_append_characters_length(value->characters, value->length);
    return;
  }
  KOF_String *library = KOF_Resource_Directory::get_KOF_library_directory_path();
  if (library && library->length) {
    destination->KOF_append_characters_length(library->characters, library->length);
    // The slash is added only where the library path lacks one: "/Library" and "/Library/" both
    // give "/Library/Quorvel/Collections". Without a library path the folder stays relative.
    if (library->characters[library->length - 1] != '/') destination->KOF_append_characters_length("/", 1);
  }
  destination->KOF_append_characters_length(folder, uint32_t(std::strlen(folder)));
}

// Compares bytes, so case matters. A nil string equals nothing, not even another nil, while two
// empty strings are equal without their character pointers being read.
bool collection_paths_same(KOF_String *a, KOF_String *b) {
  return a && b && a->length == b->length && (a->length == 0 || std::memcmp(a->characters, b->characters, a->length) == 0);
}

}  // namespace

KOS_Collection_Paths *KOS_Collection_Paths::KOF_init() {
  KOM_Session_Part::KOF_init();
  KOS_collection_paths_class_setup(1);
  // The strings and lists are made on the first call only. A repeated init reuses them, which
  // avoids a leak, and merely reads the two settings again.
  if (!collection_path) {
    collection_path = (new KOF_String)->KOF_init_with_capacity(1024);
    interface_path = (new KOF_String)->KOF_init_with_capacity(1024);
    default_collection_path = (new KOF_String)->KOF_init_with_capacity(1024);
    imported_names = (new KOF_String_List)->KOF_init_with_capacity(128);
    import_types = (new KOF_String_List)->KOF_init_with_capacity(128);
    import_typed_flags = (new KOF_Unsigned_Array)->KOF_init_with_capacity(128);
    import_states = (new KOF_Unsigned_Array)->KOF_init_with_capacity(128);
  }
  collection_paths_setting(collection_path, "KOS_collection_path", "Quorvel/Collections");
  collection_paths_setting(interface_path, "KOS_interface_path", "Quorvel/Interfaces");
  // A copy, not a second reference: set_KOS_collection_path rewrites collection_path in place and
  // would otherwise change the default along with it.
  default_collection_path->length = 0;
  default_collection_path->KOF_append_characters_length(collection_path->characters, collection_path->length);
  return this;
}

KOS_Collection_Paths *KOS_Collection_Paths::KOM_init_with_context(KOM_Context_State *context) {
  KOF_init();
  KOS_context = context;
  return this;
}

KOS_Collection_Paths::~KOS_Collection_Paths() {
  ZQ_RELEASE(collection_path);
  ZQ_RELEASE(interface_path);
  ZQ_RELEASE(default_collection_path);
  ZQ_RELEASE(imported_names);
  ZQ_RELEASE(import_types);
  ZQ_RELEASE(import_typed_flags);
  ZQ_RELEASE(import_states);
}

void KOS_Collection_Paths::set_KOS_collection_path(KOF_String *path) {
  KOF_String *from = path ? path : default_collection_path;
  // Clearing the length below would also empty the source if both were the same string, and the
  // path would be lost.
  if (from == collection_path) return;
  collection_path->length = 0;
  collection_path->KOF_append_characters_length(from->characters, from->length);
}

// The four lists are parallel, one index per import, so they have to be emptied together.
void KOS_Collection_Paths::KOS_forget_imports() {
  imported_names->KOF_remove_all_elements();
  import_types->KOF_remove_all_elements();
  import_typed_flags->length = 0;
  import_states->length = 0;
}

uint32_t KOS_Collection_Paths::KOS_import_index_for_type(KOF_String *name, KOF_String *type) {
  const uint32_t count = imported_names->get_KOF_length();
  // The typed flag decides how an entry is compared. With entries ("List", untyped) and ("List",
  // "int"), a nil type finds index 0, "int" finds index 1 and "float" finds none.
  for (uint32_t i = 0; i < count && i < import_typed_flags->length; ++i) {
    if (!collection_paths_same(imported_names->KOF_string_list_element_at_index(i), name)) continue;
    const uint32_t typed = import_typed_flags->elements[i];
    if (!type && typed == 0) return i;
    if (type && typed == 1 && collection_paths_same(import_types->KOF_string_list_element_at_index(i), type))
      return i;
  }
  return 0xFFFFFFFFu;
}

// The same name counts once without a type and once per template type, so "List" with "int" and
// "List" with "float" both answer 1 the first time and 0 after that.
uint8_t KOS_Collection_Paths::KOS_register_import_name(KOS_Node_Protocol *node, KOF_String *name) {
  if (!name) return 0;
  // The node's own context comes first; the one given at init serves only when there is no node.
  KOM_Context_State *context = node ? node->get_KOS_context() : KOS_context;
  auto *aliases = context ? dynamic_cast<KOS_Alias_Database *>(context->alias_database) : nullptr;
  KOF_String *type = aliases && aliases->get_KOS_type_given() ? aliases->get_KOS_template_type() : nullptr;
  const uint32_t at = KOS_import_index_for_type(name, type);
  if (at != 0xFFFFFFFFu) {
    // An entry in another state is moved to imported and still answers as new.
    if (at < import_states->length && import_states->elements[at] == KOS_IMPORT_STATE_IMPORTED) return 0;
    if (at < import_states->length) import_states->elements[at] = KOS_IMPORT_STATE_IMPORTED;
    return 1;
  }
  imported_names->KOF_string_list_append_element(name);
  import_states->KOF_unsigned_array_append_element(KOS_IMPORT_STATE_IMPORTED);
  // The flag, not the placeholder text, marks an untyped entry, so a type spelled like the
  // placeholder stays distinct. Every append here must be matched in the other three lists, or
  // later indexes would pair a name with the wrong type.
  import_typed_flags->KOF_unsigned_array_append_element(type ? 1 : 0);
  if (type) {
    import_types->KOF_string_list_append_element(type);
  } else {
    ZQ_Ref<KOF_String> none((new KOF_String)->KOF_string_init_with_elements_count(
        k_collection_paths_no_type, uint32_t(sizeof k_collection_paths_no_type - 1)));
    import_types->KOF_string_list_append_element(none.get());
  }
  return 1;
}

// Any target other than interface files reads package sources. The string stays owned by this
// object, and a later set_KOS_collection_path changes its text under the caller.
KOF_String *KOS_Collection_Paths::KOS_folder_for_target(uint32_t translation_target) {
  return translation_target == KOM_TARGET_INTERFACE_FILES ? interface_path : collection_path;
}

ZQ_DEFINE_CLASS(KOS_Collection_Paths, KOM_Session_Part, {}, {})

extern "C" void KOS_collection_paths_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Collection_Paths>(mode); }
