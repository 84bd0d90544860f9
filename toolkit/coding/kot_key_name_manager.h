// Key-name managers: small archivable dictionaries from identifiers of
// interned names to objects. An identifier is the index that a name table
// gave a name; the manager archives its keys as raw identifiers when the
// coder carries a name table, and as the names themselves otherwise (to be
// interned again when read).
//
// KOT_Key_Name_Manager keeps wide-string names and a KOF_Name_Table;
// KOT_Key_Name_Manager_Variant keeps byte-string names and a
// KOF_String_Index. Entry i is (identifiers[i], objects[i], flags[i]); a
// flag of 0 means the manager owns the object (it took the caller's
// reference over and drops it when the entry goes), 1 that it is borrowed.
// After decoding, the objects the decoding made are owned (nothing else
// holds them) and objects decoded in place keep the ownership they had;
// arrays of different lengths are cut to the shortest.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Name_Table;
class KOF_String_Index;
class KOF_Unsigned_Array;
class KOF_Object_Array;
class KOF_Widestring;

class KOT_Key_Name_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Key_Name_Manager)

  KOF_Unsigned_Array *identifiers = nullptr;
  // Non-retaining; the flags say which entries the manager owns.
  KOF_Object_Array *objects = nullptr;
  KOF_Unsigned_Array *ownership_flags = nullptr;
  // Issues identifiers for names (not retained).
  KOF_Name_Table *name_table = nullptr;

  KOT_Key_Name_Manager *KOF_init() override;
  // Takes the caller's reference over; an owned object already stored
  // under the identifier is dropped.
  void KOT_set_object_for_identifier(ZQ_Root *object, uint32_t identifier);
  void KOT_set_borrowed_object_for_identifier(ZQ_Root *object, uint32_t identifier);
  // The name's table index, or the index of the name interned in the
  // manager's name table when it has none.
  void KOT_set_object_for_name(ZQ_Root *object, KOF_Widestring *name);
  void KOT_remove_object_for_identifier(uint32_t identifier);
  void KOT_remove_all_objects();
  // Every stored name released and the table emptied (a graphic leaving the
  // book that named it).
  void KOT_remove_all_names() { KOT_remove_all_objects(); }
  ZQ_Root *KOT_object_for_identifier(uint32_t identifier) const;
  KOF_String *KOT_string_for_identifier(uint32_t identifier) const;
  KOF_Widestring *KOT_widestring_for_identifier(uint32_t identifier) const;
  ZQ_Root *KOT_object_for_name(KOF_Widestring *name) const;
  // A wide-string entry becomes the table's stored name (borrowed); an
  // empty one is removed.
  void KOT_intern_value_for_identifier_in_table(uint32_t identifier, KOF_Name_Table *table);
  // The layer name part's names for storing and re-interning a name.
  void KOT_intern_name_for_key_in_table(uint32_t key, KOF_Name_Table *table) {
    KOT_intern_value_for_identifier_in_table(key, table);
  }
  void KOT_set_name_for_key(KOF_Widestring *name, uint32_t key);
  // A part's dictionary as the inspectors use it: an entry by key index.
  KOF_String *KOT_string_for_key(uint32_t key) const { return KOT_string_for_identifier(key); }
  void KOT_set_object_for_key(ZQ_Root *object, uint32_t key) { KOT_set_object_for_identifier(object, key); }
  void KOT_remove_key(uint32_t key) { KOT_remove_object_for_identifier(key); }
  KOF_Name_Table *get_KOT_identifier_table() const { return name_table; }
  void set_KOT_identifier_table(KOF_Name_Table *table) { name_table = table; }
  KOF_Object_Array *get_KOT_objects() const { return objects; }

  // identifiers, identifier_names, objects, ownership_flags.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // A manager without a name table takes the coder's first.
  ZQ_Root *KOF_decode_with_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOT_Key_Name_Manager() override;
};

class KOT_Key_Name_Manager_Variant : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Key_Name_Manager_Variant)

  KOF_Unsigned_Array *identifiers = nullptr;
  KOF_Object_Array *objects = nullptr;
  KOF_Unsigned_Array *ownership_flags = nullptr;
  KOF_String_Index *name_table = nullptr;

  KOT_Key_Name_Manager_Variant *KOF_init() override;
  void KOT_set_object_for_identifier(ZQ_Root *object, uint32_t identifier);
  void KOT_set_borrowed_object_for_identifier(ZQ_Root *object, uint32_t identifier);
  void KOT_set_object_for_name(ZQ_Root *object, KOF_String *name);
  void KOT_remove_object_for_identifier(uint32_t identifier);
  void KOT_remove_all_objects();
  ZQ_Root *KOT_object_for_identifier(uint32_t identifier) const;
  KOF_String *KOT_string_for_identifier(uint32_t identifier) const;
  ZQ_Root *KOT_object_for_name(KOF_String *name) const;
  // Looks the text up in the string index without adding it.
  ZQ_Root *KOT_object_for_name_text(KOF_String *text) const;
  // A byte-string entry becomes the index's stored string (borrowed).
  void KOT_intern_value_for_identifier_in_table(uint32_t identifier, KOF_String_Index *table);
  KOF_String_Index *get_KOT_identifier_table() const { return name_table; }
  void set_KOT_identifier_table(KOF_String_Index *table) { name_table = table; }
  KOF_Object_Array *get_KOT_objects() const { return objects; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  ZQ_Root *KOF_decode_with_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOT_Key_Name_Manager_Variant() override;
};

// Class set-up: with 1 builds the key table once.
extern "C" void KOT_key_name_manager_class_setup(int32_t mode);
