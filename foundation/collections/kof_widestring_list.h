// The wide-string list: a pooled list of wide strings (see
// kof_pooled_list_family.h), ordered by unsigned cells.
#pragma once

#include "foundation/collections/kof_pooled_list_family.h"

class KOF_Widestring_List_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Widestring_List_Base)
  KOF_POOLED_LIST_BASE_MEMBERS(KOF_Widestring_List_Base, KOF_Widestring, widestring_list)
};

class KOF_Widestring_List_Implementation : public KOF_Widestring_List_Base {
  ZQ_DECLARE_CLASS(KOF_Widestring_List_Implementation)
  KOF_POOLED_LIST_IMPLEMENTATION_MEMBERS(KOF_Widestring_List_Implementation, KOF_Widestring,
                                         widestring_list)
  KOF_POOLED_LIST_ORDER_MEMBERS(KOF_Widestring_List_Implementation, KOF_Widestring,
                                widestring_list)
};

class KOF_Widestring_List : public KOF_Widestring_List_Implementation {
  ZQ_DECLARE_CLASS(KOF_Widestring_List)
  KOF_POOLED_LIST_FINAL_MEMBERS(KOF_Widestring_List, KOF_Widestring_List_Implementation,
                                KOF_Widestring, widestring_list)
};

extern "C" {
// The index of the first element equal to the wide string; 0xFFFFFFFF when none.
uint32_t KOF_widestring_list_find(KOF_Widestring_List_Implementation *list, KOF_Widestring *text);
void KOF_widestring_list_class_setup(int32_t mode);
}
