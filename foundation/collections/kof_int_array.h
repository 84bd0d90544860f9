// The int array family (signed 32-bit elements, compared as signed): the
// same machinery as the unsigned array for signed values, with sums, ramps
// and element-wise additions taken modulo 2^32.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#define KOF_FAMILY KOF_Int_Array
#define KOF_FAMILY_WORD int_array
#define KOF_FAMILY_ELEMENT int32_t

class KOF_Int_Array_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Int_Array_Base)
#include "foundation/collections/kof_collection_base_members.inc"
};

class KOF_Int_Array_Implementation : public KOF_Int_Array_Base {
  ZQ_DECLARE_CLASS(KOF_Int_Array_Implementation)
#include "foundation/collections/kof_collection_implementation_members.inc"

  // Arithmetic modulo 2^32.
  int32_t KOF_int_array_sum() const;
  // element i := start + step * i.
  void KOF_int_array_fill_ramp_step_start(int32_t step, int32_t start);
  // element i += other's element i, for the indices both arrays have.
  void KOF_int_array_add_array(KOF_Int_Array_Implementation *other);
  void KOF_int_array_add_value(int32_t value);
  // A new autoreleased array of the receiver's class: receiver + other.
  KOF_Int_Array_Implementation *KOF_int_array_sum_with(KOF_Int_Array_Implementation *other);
};

class KOF_Int_Array : public KOF_Int_Array_Implementation {
  ZQ_DECLARE_CLASS(KOF_Int_Array)
#include "foundation/collections/kof_collection_final_members.inc"
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<int32_t> KOF_Int_Min_Max;

extern "C" {
// Appends one element without dispatch (see KOF_bytes_append).
void KOF_int_array_append_growing(KOF_Int_Array *array, int32_t value);
void KOF_int_array_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_int_array_append(KOF_Int_Array *array, int32_t value) {
  if (!KOF_append_in_place(array, &KOF_Int_Array::elements, value)) KOF_int_array_append_growing(array, value);
}
