// The byte-array list: a pooled list of byte arrays (see
// kof_pooled_list_family.h). Byte arrays have no order of their own: the
// list sorts and searches in order only through a comparison function.
#pragma once

#include "foundation/collections/kof_pooled_list_family.h"

class KOF_Bytes_List_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Bytes_List_Base)
  KOF_POOLED_LIST_BASE_MEMBERS(KOF_Bytes_List_Base, KOF_Bytes, bytes_list)
};

class KOF_Bytes_List_Implementation : public KOF_Bytes_List_Base {
  ZQ_DECLARE_CLASS(KOF_Bytes_List_Implementation)
  KOF_POOLED_LIST_IMPLEMENTATION_MEMBERS(KOF_Bytes_List_Implementation, KOF_Bytes, bytes_list)
};

class KOF_Bytes_List : public KOF_Bytes_List_Implementation {
  ZQ_DECLARE_CLASS(KOF_Bytes_List)
  KOF_POOLED_LIST_FINAL_MEMBERS(KOF_Bytes_List, KOF_Bytes_List_Implementation, KOF_Bytes,
                                bytes_list)
};

extern "C" {
// The index of the first element with the same length and bytes;
// 0xFFFFFFFF when none.
uint32_t KOF_bytes_list_find(KOF_Bytes_List_Implementation *list, KOF_Bytes *bytes);
void KOF_bytes_list_class_setup(int32_t mode);
}
