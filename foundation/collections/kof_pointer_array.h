// The pointer array family: untyped addresses that the array never retains,
// frees or messages. Equality is identity; order is the numeric order of the
// addresses (null first).
#pragma once

#include "foundation/collections/kof_collection_family.h"

// The element: one untyped address (a name, so that it reads well in the
// template's "const T *").
typedef void *KOF_Pointer;

class KOF_Pointer_Array_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Pointer_Array_Base)
  KOF_COLLECTION_BASE_MEMBERS(KOF_Pointer_Array_Base, KOF_Pointer, pointer_array)
};

class KOF_Pointer_Array_Implementation : public KOF_Pointer_Array_Base {
  ZQ_DECLARE_CLASS(KOF_Pointer_Array_Implementation)
  KOF_COLLECTION_IMPLEMENTATION_MEMBERS(KOF_Pointer_Array_Implementation, KOF_Pointer, pointer_array,
                                        elements, get_KOF_pointer_array_elements,
                                        set_KOF_pointer_array_elements,
                                        KOF_pointer_array_init_link_to_count)
};

class KOF_Pointer_Array : public KOF_Pointer_Array_Implementation {
  ZQ_DECLARE_CLASS(KOF_Pointer_Array)
  KOF_COLLECTION_FINAL_MEMBERS(KOF_Pointer_Array, KOF_Pointer_Array_Implementation, KOF_Pointer,
                               pointer_array, KOF_pointer_array_init_link_to_count,
                               KOF_pointer_array_copy_elements_count,
                               KOF_pointer_array_append_elements_count)
};

typedef KOF_Min_Max<KOF_Pointer> KOF_Pointer_Min_Max;

extern "C" {
// Appends one element without dispatch (see KOF_bytes_append).
void KOF_pointer_array_append(KOF_Pointer_Array *array, void *value);
void KOF_pointer_array_class_setup(int32_t mode);
}
