#include "arrays/families/kog_hepta_array.h"

#define KOG_FAMILY KOG_Hepta_Array
#define KOG_WORD hepta
#define KOG_WORDS heptas
#define KOG_ELEMENT KOG_Color_Record
#define KOG_VALUE KOG_Color_Record
#include "arrays/core/kog_array_family_impl.inc"
