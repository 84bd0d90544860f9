/*
 * Defines the family macros for rectangles, then includes the shared implementation.
 */
#include "arrays/families/kog_rect_array.h"

#define KOG_FAMILY KOG_Rect_Array
#define KOG_WORD rect
#define KOG_WORDS rects
#define KOG_ELEMENT KOG_Rect
#define KOG_VALUE KOG_Rect
#include "arrays/core/kog_array_family_impl.inc"
