// The float array family (IEEE 754 binary32 elements). Equality is IEEE
// equality (a NaN equals nothing, 0 equals -0); minimum and maximum skip the
// elements that are not finite and answer NaN when none is left. The
// arithmetic (kof_real_array_members.inc) computes in the element type:
// KOF_float_array_sum, _fill_ramp_step_start, _add_array, _add_value,
// _sum_with and KOF_fast_fourier_transform.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#define KOF_FAMILY KOF_Float_Array
#define KOF_FAMILY_WORD float_array
#define KOF_FAMILY_ELEMENT float

class KOF_Float_Array_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Float_Array_Base)
#include "foundation/collections/kof_collection_base_members.inc"
};

class KOF_Float_Array_Implementation : public KOF_Float_Array_Base {
  ZQ_DECLARE_CLASS(KOF_Float_Array_Implementation)
#include "foundation/collections/kof_collection_implementation_members.inc"
#include "foundation/collections/kof_real_array_members.inc"
};

class KOF_Float_Array : public KOF_Float_Array_Implementation {
  ZQ_DECLARE_CLASS(KOF_Float_Array)
#include "foundation/collections/kof_collection_final_members.inc"
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<float> KOF_Float_Min_Max;

extern "C" {
// Appends one element without dispatch (see KOF_bytes_append).
void KOF_float_array_append_growing(KOF_Float_Array *array, float value);
void KOF_float_array_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_float_array_append(KOF_Float_Array *array, float value) {
  if (!KOF_append_in_place(array, &KOF_Float_Array::elements, value)) KOF_float_array_append_growing(array, value);
}
