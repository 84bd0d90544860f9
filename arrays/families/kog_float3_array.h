// The value-array family of 3-D points in single precision:
// KOG_Float3_Array_Interface, KOG_Float3_Array_Algorithms, KOG_Float3_Array and KOG_float3_array_append.
// Operation names are those of arrays/core/kog_array_family.inc with the
// word "float3" (KOG_append_float3, KOG_index_of_float3s_count, ...).
#pragma once

#include "arrays/core/kog_family_names.h"
#include "arrays/core/kog_value_array.h"

#define KOG_FAMILY KOG_Float3_Array
#define KOG_WORD float3
#define KOG_WORDS float3s
#define KOG_ELEMENT KOG_Float3
#define KOG_VALUE KOG_Float3
#include "arrays/core/kog_array_family.inc"

#undef KOG_FAMILY
#undef KOG_WORD
#undef KOG_WORDS
#undef KOG_ELEMENT
#undef KOG_VALUE
