/*
 * Builds the single-precision segment family from the shared implementation and adds one sort
 * alias.
 */
#include "arrays/families/kog_float_bezier_segment_array.h"

#define KOG_FAMILY KOG_Float_Bezier_Segment_Array
#define KOG_WORD float_bezier_segment
#define KOG_WORDS float_bezier_segments
#define KOG_ELEMENT KOG_Float_Bezier_Segment
#define KOG_VALUE KOG_Float_Bezier_Segment
#include "arrays/core/kog_array_family_impl.inc"

// Forwards unchanged, so the comparison function alone defines the order here too.
void KOG_Float_Bezier_Segment_Array_Algorithms::KOG_sort_segments_with_comparator(KOF_Compare_Function<KOG_Float_Bezier_Segment> compare) {
  KOG_sort_with_compare(compare);
}
