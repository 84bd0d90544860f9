// The object registry: objects registered under keys, each key the table
// index of a string interned in a string index, so names can be looked up
// by their interned string (binary search over the sorted keys) or by text.
//
// Every entry is owned (flag 0: the registry releases its object when the
// entry is replaced, removed or cleared, or the registry goes) or unowned
// (flag 1). The objects never move when the keys are sorted: the order
// list maps each position of the key list to its entry.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String_Index;

class KOF_Object_Registry : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Object_Registry)

  // One element per entry, in the order entries were added; mode 0.
  KOF_Object_Array *objects = nullptr;
  // Not owned.
  KOF_String_Index *string_index = nullptr;
  // 1 while the key list is ascending.
  uint8_t sorted = 0;
  // Per entry: 0 owned, 1 not owned.
  KOF_Unsigned_Array *ownership_flags = nullptr;
  // Per position: the key.
  KOF_Unsigned_Array *keys = nullptr;
  // Per position: the entry index of that key; nil until the first entry.
  KOF_Unsigned_Array *order = nullptr;

  KOF_Object_Registry *KOF_init() override;
  KOF_Object_Registry *KOF_init_with_string_index(KOF_String_Index *index);

  // Takes over the caller's reference.
  void KOF_register_owned_key(ZQ_Root *object, uint32_t key);
  void KOF_register_unowned_key(ZQ_Root *object, uint32_t key);
  // Interns the name when it is not interned, then registers owned.
  void KOF_register_name(ZQ_Root *object, KOF_String *name);
  void KOF_unregister_key(uint32_t key);
  void KOF_sort_keys();
  void KOF_remove_all_elements();

  ZQ_Root *KOF_registered_object_for_key(uint32_t key);
  // The object when its class is exactly KOF_String, else nil.
  KOF_String *KOF_registered_string_for_key(uint32_t key);
  // Nil for a string that is not interned; sorts the keys first when needed.
  ZQ_Root *KOF_object_for_name(KOF_String *name);
  // Finds the text among the index's strings, then the object under its index.
  ZQ_Root *KOF_object_for_text(KOF_String *text);
  // Replaces a string object that is not interned by its interned copy (unowned).
  void KOF_intern_string_for_key_in(uint32_t key, KOF_String_Index *index);
  // The index's string at the key found at that position; nil past the end.
  KOF_String *KOF_name_at_position(uint32_t position);
  KOF_Object_Array *get_KOF_pool_objects() const { return objects; }

  uint32_t get_KOF_count() const;

 protected:
  ~KOF_Object_Registry() override;

 private:
  // The entry index of the key; 0xFFFFFFFF when absent.
  uint32_t entry_for_key(uint32_t key, uint32_t *position) const;
  void register_key(ZQ_Root *object, uint32_t key, uint32_t flag);
  void release_owned_objects();
};

// Set-up entry of the registry and the aggregate record; nothing to build.
extern "C" void KOF_object_registry_class_setup(int32_t mode);
