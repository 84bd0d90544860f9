// The unsigned array family (unsigned 32-bit elements, compared as unsigned):
// the system's list of indices, counts and codes, and the index array that
// every collection's reorder, scatter and index sorts take.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#define KOF_FAMILY KOF_Unsigned_Array
#define KOF_FAMILY_WORD unsigned_array
#define KOF_FAMILY_ELEMENT uint32_t

class KOF_Unsigned_Array_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Unsigned_Array_Base)
#include "foundation/collections/kof_collection_base_members.inc"
};

class KOF_Unsigned_Array_Implementation : public KOF_Unsigned_Array_Base {
  ZQ_DECLARE_CLASS(KOF_Unsigned_Array_Implementation)
#include "foundation/collections/kof_collection_implementation_members.inc"

  // Arithmetic modulo 2^32.
  uint32_t KOF_unsigned_array_sum() const;
  // element i := start + step * i (step 1, start 0: the identity permutation).
  void KOF_unsigned_array_fill_ramp_step_start(uint32_t step, uint32_t start);
  void KOF_unsigned_array_add_array(KOF_Unsigned_Array_Implementation *other);
  void KOF_unsigned_array_add_value(uint32_t value);
  // A new autoreleased array of the receiver's class: receiver + other.
  KOF_Unsigned_Array_Implementation *KOF_unsigned_array_sum_with(
      KOF_Unsigned_Array_Implementation *other);
};

class KOF_Unsigned_Array : public KOF_Unsigned_Array_Implementation {
  ZQ_DECLARE_CLASS(KOF_Unsigned_Array)
#include "foundation/collections/kof_collection_final_members.inc"
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<uint32_t> KOF_Unsigned_Min_Max;

extern "C" {
// Appends one element without dispatch (see KOF_bytes_append).
void KOF_unsigned_array_append_growing(KOF_Unsigned_Array *array, uint32_t value);
void KOF_unsigned_array_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_unsigned_array_append(KOF_Unsigned_Array *array, uint32_t value) {
  if (!KOF_append_in_place(array, &KOF_Unsigned_Array::elements, value)) KOF_unsigned_array_append_growing(array, value);
}
