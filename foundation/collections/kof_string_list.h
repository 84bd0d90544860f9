// The string list: a pooled list of character strings (see
// kof_pooled_list_implementation_members.inc), ordered by the strings' byte order.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#define KOF_FAMILY KOF_String_List
#define KOF_FAMILY_WORD string_list
#define KOF_FAMILY_ELEMENT KOF_String

class KOF_String_List_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_String_List_Base)
#include "foundation/collections/kof_pooled_list_base_members.inc"
};

class KOF_String_List_Implementation : public KOF_String_List_Base {
  ZQ_DECLARE_CLASS(KOF_String_List_Implementation)
#include "foundation/collections/kof_pooled_list_implementation_members.inc"
#include "foundation/collections/kof_pooled_list_order_members.inc"
};

class KOF_String_List : public KOF_String_List_Implementation {
  ZQ_DECLARE_CLASS(KOF_String_List)
#include "foundation/collections/kof_pooled_list_final_members.inc"

  // Appends one element holding the record's characters; answers that
  // element (nil when refused).
  KOF_String *KOF_append_c_string(KOF_C_String text);
};

#include "foundation/collections/kof_family_end.inc"

extern "C" {
// The index of the first element with the same length and bytes;
// 0xFFFFFFFF when none.
uint32_t KOF_string_list_find(KOF_String_List_Implementation *list, KOF_String *text);
// A new list (owned by the caller) of `count` elements copied from the records.
KOF_String_List *KOF_string_list_from_records(const KOF_C_String *records, uint32_t count);
void KOF_string_list_class_setup(int32_t mode);
}
