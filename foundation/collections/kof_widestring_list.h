// The wide-string list: a pooled list of wide strings (see
// kof_pooled_list_implementation_members.inc), ordered by unsigned cells.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#define KOF_FAMILY KOF_Widestring_List
#define KOF_FAMILY_WORD widestring_list
#define KOF_FAMILY_ELEMENT KOF_Widestring

class KOF_Widestring_List_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Widestring_List_Base)
#include "foundation/collections/kof_pooled_list_base_members.inc"
};

class KOF_Widestring_List_Implementation : public KOF_Widestring_List_Base {
  ZQ_DECLARE_CLASS(KOF_Widestring_List_Implementation)
#include "foundation/collections/kof_pooled_list_implementation_members.inc"
#include "foundation/collections/kof_pooled_list_order_members.inc"
};

class KOF_Widestring_List : public KOF_Widestring_List_Implementation {
  ZQ_DECLARE_CLASS(KOF_Widestring_List)
#include "foundation/collections/kof_pooled_list_final_members.inc"
};

#include "foundation/collections/kof_family_end.inc"

extern "C" {
// The index of the first element equal to the wide string; 0xFFFFFFFF when none.
uint32_t KOF_widestring_list_find(KOF_Widestring_List_Implementation *list, KOF_Widestring *text);
void KOF_widestring_list_class_setup(int32_t mode);
}
