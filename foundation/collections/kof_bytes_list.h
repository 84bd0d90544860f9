// The byte-array list: a pooled list of byte arrays (see
// kof_pooled_list_implementation_members.inc). Byte arrays have no order of their own: the
// list sorts and searches in order only through a comparison function.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#define KOF_FAMILY KOF_Bytes_List
#define KOF_FAMILY_WORD bytes_list
#define KOF_FAMILY_ELEMENT KOF_Bytes

class KOF_Bytes_List_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Bytes_List_Base)
#include "foundation/collections/kof_pooled_list_base_members.inc"
};

class KOF_Bytes_List_Implementation : public KOF_Bytes_List_Base {
  ZQ_DECLARE_CLASS(KOF_Bytes_List_Implementation)
#include "foundation/collections/kof_pooled_list_implementation_members.inc"
};

class KOF_Bytes_List : public KOF_Bytes_List_Implementation {
  ZQ_DECLARE_CLASS(KOF_Bytes_List)
#include "foundation/collections/kof_pooled_list_final_members.inc"
};

#include "foundation/collections/kof_family_end.inc"

extern "C" {
// The index of the first element with the same length and bytes;
// 0xFFFFFFFF when none.
uint32_t KOF_bytes_list_find(KOF_Bytes_List_Implementation *list, KOF_Bytes *bytes);
void KOF_bytes_list_class_setup(int32_t mode);
}
