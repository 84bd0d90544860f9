/*
 * Builds the array family for three-float records, passed as the record itself.
 */
#include "arrays/families/kog_float3_array.h"

#define KOG_FAMILY KOG_Float3_Array
#define KOG_WORD float3
#define KOG_WORDS float3s
#define KOG_ELEMENT KOG_Float3
#define KOG_VALUE KOG_Float3
#include "arrays/core/kog_array_family_impl.inc"
