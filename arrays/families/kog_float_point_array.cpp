/*
 * Builds the array family for two-float points, stored and passed alike.
 */
#include "arrays/families/kog_float_point_array.h"

#define KOG_FAMILY KOG_Float_Point_Array
#define KOG_WORD float_point
#define KOG_WORDS float_points
#define KOG_ELEMENT KOG_Float_Point
#define KOG_VALUE KOG_Float_Point
#include "arrays/core/kog_array_family_impl.inc"
