// The folders a translator run reads packages from, and the registry of
// the packages the current text has imported, so that each package (with
// each template type) is read once per text. A translator context owns
// one; the context's reset empties the registry, the folders stay.
//
// The two folders are settings: the user defaults "KOS_collection_path"
// (package sources) and "KOS_interface_path" (interface files), by default
// "Quorvel/Collections" and "Quorvel/Interfaces" in the library folder of
// the folder resolver.
#pragma once

#include "script/core/kos_node_protocol.h"

class KOF_String_List;
class KOF_Unsigned_Array;

// The state the registry records for an imported package.
enum KOS_Import_State : uint32_t {
  KOS_IMPORT_STATE_IMPORTED = 2,
};

class KOS_Collection_Paths : public KOM_Session_Part {
  ZQ_DECLARE_CLASS(KOS_Collection_Paths)

  KOF_String *collection_path = nullptr;          // owned
  KOF_String *interface_path = nullptr;           // owned
  KOF_String_List *imported_names = nullptr;      // owned
  KOF_Unsigned_Array *import_typed_flags = nullptr;  // owned
  KOF_String_List *import_types = nullptr;        // owned
  KOF_Unsigned_Array *import_states = nullptr;    // owned
  KOF_String *default_collection_path = nullptr;  // owned
  KOM_Context_State *KOS_context = nullptr;           // not retained

  KOS_Collection_Paths *KOM_init_with_context(KOM_Context_State *context) override;
  KOS_Collection_Paths *KOF_init() override;
  // Copies the path; nil restores the default folder.
  void set_KOS_collection_path(KOF_String *path);
  void KOS_forget_imports() override;
  // The first entry for the name with no type (type nil) or with the
  // type; 0xFFFFFFFF when none.
  uint32_t KOS_import_index_for_type(KOF_String *name, KOF_String *type);
  // YES when the import of the name by the node is new (the template type
  // the node's context imports with, when its alias database has one,
  // counts as part of it), NO when it was registered already.
  uint8_t KOS_register_import_name(KOS_Node_Protocol *node, KOF_String *name);
  // The folder the context's translation target reads from.
  KOF_String *KOS_folder_for_target(uint32_t translation_target);
  KOF_String *get_KOS_collection_path() const { return collection_path; }
  KOF_String *get_KOS_interface_path() const { return interface_path; }
  KOF_String_List *get_KOS_imported_names() const { return imported_names; }
  KOF_Unsigned_Array *get_KOS_import_typed_flags() const { return import_typed_flags; }
  KOF_String_List *get_KOS_import_types() const { return import_types; }
  KOF_Unsigned_Array *get_KOS_import_states() const { return import_states; }

 protected:
  ~KOS_Collection_Paths() override;
};

extern "C" void KOS_collection_paths_class_setup(uint32_t mode);
