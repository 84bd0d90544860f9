/*
 * Builds and tears down a tree of named records. Children are made through their parent, which
 * holds the reference from their creation, so destroying a record releases its children and,
 * through their destructors, the levels below. A pointer to a child is therefore good only while
 * its parent lives, unless the caller holds a reference too.
 */
#include "foundation/text/kof_aggregate_record.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"

ZQ_DEFINE_CLASS(KOF_Aggregate_Record, ZQ_Root, {}, {})

KOF_Aggregate_Record *KOF_Aggregate_Record::KOF_init() {
  ZQ_Root::KOF_init();
  // When initialised again, the old children are released before their array; dropping the array
  // alone would leak them.
  if (children) {
    children->KOF_object_array_release_all();
    ZQ_RELEASE(children);
  }
  ZQ_RELEASE(name);
  ZQ_RELEASE(entry_names);
  name = (new KOF_String)->KOF_init();
  entry_names = (new KOF_String_List)->KOF_init();
  children = (new KOF_Object_Array)->KOF_init();
  children->ownership_mode = 0;
  return this;
}

KOF_Aggregate_Record *KOF_Aggregate_Record::KOF_init_with_name(KOF_String *record_name) {
  KOF_init();
  if (record_name) name->KOF_string_copy_from(record_name);
  return this;
}

void KOF_Aggregate_Record::KOF_add_entry_name(KOF_String *entry_name) {
  if (entry_name) entry_names->KOF_string_list_append_element(entry_name);
}

KOF_Aggregate_Record *KOF_Aggregate_Record::KOF_add_child_named(KOF_String *child_name) {
  auto *child = (new KOF_Aggregate_Record)->KOF_init_with_name(child_name);
  KOF_object_array_append(children, child);
  return child;
}

KOF_Aggregate_Record::~KOF_Aggregate_Record() {
  ZQ_RELEASE(name);
  ZQ_RELEASE(entry_names);
  if (children) {
    children->KOF_object_array_release_all();
    ZQ_RELEASE(children);
  }
}
