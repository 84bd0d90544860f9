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
