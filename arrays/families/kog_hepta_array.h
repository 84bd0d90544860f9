// The value-array family of seven-slot colour records:
// KOG_Hepta_Array_Interface, KOG_Hepta_Array_Algorithms, KOG_Hepta_Array and KOG_hepta_array_append.
// Operation names are those of arrays/core/kog_array_family.inc with the
// word "hepta" (KOG_append_hepta, KOG_index_of_heptas_count, ...).
#pragma once

#include "arrays/core/kog_family_names.h"
#include "arrays/core/kog_value_array.h"

#define KOG_FAMILY KOG_Hepta_Array
#define KOG_WORD hepta
#define KOG_WORDS heptas
#define KOG_ELEMENT KOG_Color_Record
#define KOG_VALUE KOG_Color_Record
#include "arrays/core/kog_array_family.inc"

#undef KOG_FAMILY
#undef KOG_WORD
#undef KOG_WORDS
#undef KOG_ELEMENT
#undef KOG_VALUE

extern "C" {
// {type 0 (RGB), red, green, blue, alpha, 0, index all ones}.
KOG_Color_Record KOG_make_rgba_color(double red, double green, double blue, double alpha);
// Whether two records denote the same colour: the types match and so do
// the components the type uses (RGB c0..c3, grey c0 and c1, others c0..c4);
// the index is not compared.
uint8_t KOG_colors_equal(const KOG_Color_Record *a, const KOG_Color_Record *b);
}
