// The aggregate record: a tree node with a name, a list of entry names and
// a list of child records. The resource directory lists a folder tree into
// such nodes (one per folder, its files' names, a child per subfolder).
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String_List;

class KOF_Aggregate_Record : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Aggregate_Record)

  // Owned, created empty.
  KOF_String *name = nullptr;
  // Owned, created empty.
  KOF_String_List *entry_names = nullptr;
  // Owned, not owning its elements (mode 0): the record releases its
  // children itself when it goes.
  KOF_Object_Array *children = nullptr;

  KOF_Aggregate_Record *KOF_init() override;
  // As KOF_init, with a copy of the name.
  KOF_Aggregate_Record *KOF_init_with_name(KOF_String *record_name);
  // Appends a copy of the name to the entry names.
  void KOF_add_entry_name(KOF_String *entry_name);
  // A new child record with a copy of the name, appended to the children;
  // the parent keeps the only reference.
  KOF_Aggregate_Record *KOF_add_child_named(KOF_String *child_name);
  KOF_Aggregate_Record *KOF_add_child_with_string(KOF_String *child_name) { return KOF_add_child_named(child_name); }

  KOF_String *get_KOF_path() const { return name; }
  KOF_String_List *get_KOF_list() const { return entry_names; }
  KOF_Object_Array *get_KOF_children() const { return children; }

 protected:
  ~KOF_Aggregate_Record() override;
};
