// The pointer array family: untyped addresses that the array never retains,
// frees or messages. Equality is identity; order is the numeric order of the
// addresses (null first).
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

// The element: one untyped address (a name, so that it reads well in the
// template's "const T *").
typedef void *KOF_Pointer;

#define KOF_FAMILY KOF_Pointer_Array
#define KOF_FAMILY_WORD pointer_array
#define KOF_FAMILY_ELEMENT KOF_Pointer

class KOF_Pointer_Array_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Pointer_Array_Base)
#include "foundation/collections/kof_collection_base_members.inc"
};

class KOF_Pointer_Array_Implementation : public KOF_Pointer_Array_Base {
  ZQ_DECLARE_CLASS(KOF_Pointer_Array_Implementation)
#include "foundation/collections/kof_collection_implementation_members.inc"
};

class KOF_Pointer_Array : public KOF_Pointer_Array_Implementation {
  ZQ_DECLARE_CLASS(KOF_Pointer_Array)
#include "foundation/collections/kof_collection_final_members.inc"
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<KOF_Pointer> KOF_Pointer_Min_Max;

extern "C" {
// Appends one element without dispatch (see KOF_bytes_append).
void KOF_pointer_array_append_growing(KOF_Pointer_Array *array, void *value);
void KOF_pointer_array_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_pointer_array_append(KOF_Pointer_Array *array, void *value) {
  if (!KOF_append_in_place(array, &KOF_Pointer_Array::elements, value)) KOF_pointer_array_append_growing(array, value);
}
