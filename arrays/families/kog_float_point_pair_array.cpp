/*
 * Defines the family macros for float point pairs, then includes the shared implementation that
 * uses them.
 */
#include "arrays/families/kog_float_point_pair_array.h"

#define KOG_FAMILY KOG_Float_Point_Pair_Array
#define KOG_WORD float_point_pair
#define KOG_WORDS float_point_pairs
#define KOG_ELEMENT KOG_Float_Point_Pair
#define KOG_VALUE KOG_Float_Point_Pair
#include "arrays/core/kog_array_family_impl.inc"
