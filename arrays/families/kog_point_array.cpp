#include "arrays/families/kog_point_array.h"

#define KOG_FAMILY KOG_Point_Array
#define KOG_WORD point
#define KOG_WORDS points
#define KOG_ELEMENT KOG_Point
#define KOG_VALUE KOG_Point
#include "arrays/core/kog_array_family_impl.inc"
