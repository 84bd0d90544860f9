// The value-array family of rectangles (two corners):
// KOG_Rect_Array_Interface, KOG_Rect_Array_Algorithms, KOG_Rect_Array and KOG_rect_array_append.
// Operation names are those of arrays/core/kog_array_family.inc with the
// word "rect" (KOG_append_rect, KOG_index_of_rects_count, ...).
#pragma once

#include "arrays/core/kog_family_names.h"
#include "arrays/core/kog_value_array.h"

#define KOG_FAMILY KOG_Rect_Array
#define KOG_WORD rect
#define KOG_WORDS rects
#define KOG_ELEMENT KOG_Rect
#define KOG_VALUE KOG_Rect
#include "arrays/core/kog_array_family.inc"

#undef KOG_FAMILY
#undef KOG_WORD
#undef KOG_WORDS
#undef KOG_ELEMENT
#undef KOG_VALUE
