// The value-array family of four 8-bit components, each element travelling as a 32-bit word:
// KOG_Byte_Quad_Array_Interface, KOG_Byte_Quad_Array_Algorithms, KOG_Byte_Quad_Array and KOG_byte_quad_array_append.
// Operation names are those of arrays/core/kog_array_family.inc with the
// word "byte_quad" (KOG_append_byte_quad, KOG_index_of_byte_quads_count, ...).
#pragma once

#include "arrays/core/kog_family_names.h"
#include "arrays/core/kog_value_array.h"

#define KOG_FAMILY KOG_Byte_Quad_Array
#define KOG_WORD byte_quad
#define KOG_WORDS byte_quads
#define KOG_ELEMENT KOG_Byte_Quad
#define KOG_VALUE uint32_t
#include "arrays/core/kog_array_family.inc"

#undef KOG_FAMILY
#undef KOG_WORD
#undef KOG_WORDS
#undef KOG_ELEMENT
#undef KOG_VALUE

// The element with a in its lowest byte: (d << 24) + (c << 16) | (b << 8) | a.
extern "C" uint32_t KOG_byte_quad_pack(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
