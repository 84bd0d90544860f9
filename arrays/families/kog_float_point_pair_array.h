// The value-array family of pairs of float points:
// KOG_Float_Point_Pair_Array_Interface, KOG_Float_Point_Pair_Array_Algorithms, KOG_Float_Point_Pair_Array and KOG_float_point_pair_array_append.
// Operation names are those of arrays/core/kog_array_family.inc with the
// word "float_point_pair" (KOG_append_float_point_pair, KOG_index_of_float_point_pairs_count, ...).
#pragma once

#include "arrays/core/kog_family_names.h"
#include "arrays/core/kog_value_array.h"

#define KOG_FAMILY KOG_Float_Point_Pair_Array
#define KOG_WORD float_point_pair
#define KOG_WORDS float_point_pairs
#define KOG_ELEMENT KOG_Float_Point_Pair
#define KOG_VALUE KOG_Float_Point_Pair
#include "arrays/core/kog_array_family.inc"

#undef KOG_FAMILY
#undef KOG_WORD
#undef KOG_WORDS
#undef KOG_ELEMENT
#undef KOG_VALUE
