/*
 * Builds the three-point segment family by setting the macros that parametrise the shared
 * implementation, then adds segment-named methods. Each of these only forwards to a family
 * operation, so bounds, link refusals and growth are decided there.
 */
#include "arrays/families/kog_bezier_segment_array.h"

#define KOG_FAMILY KOG_Bezier_Segment_Array
#define KOG_WORD bezier_segment
#define KOG_WORDS bezier_segments
#define KOG_ELEMENT KOG_Bezier_Segment
#define KOG_VALUE KOG_Bezier_Segment
#include "arrays/core/kog_array_family_impl.inc"

void KOG_Bezier_Segment_Array::KOG_set_segments_count(const KOG_Bezier_Segment *run, uint32_t n) {
  KOG_set_bezier_segments_count(run, n);
}

// The forwarded sort tries the introsort first and falls back to the Shell sort when that
// declines, so both names give one order.
void KOG_Bezier_Segment_Array_Algorithms::KOG_sort_segments_with_comparator(KOF_Compare_Function<KOG_Bezier_Segment> compare) {
  KOG_sort_with_compare(compare);
}

void KOG_Bezier_Segment_Array_Algorithms::KOG_set_all_segments_to(KOG_Bezier_Segment segment) {
  KOG_fill_with_bezier_segment(segment);
}

// Both ends are included: first 2 and last 4 overwrite three segments.
void KOG_Bezier_Segment_Array_Algorithms::KOG_set_segments_in_range_to(KOF_Index_Range range,
                                                                       KOG_Bezier_Segment segment) {
  KOG_fill_range_with_bezier_segment(range, segment);
}

void KOG_Bezier_Segment_Array::KOG_insert_segment_at_index(KOG_Bezier_Segment segment, uint32_t index) {
  KOG_insert_bezier_segment_at_index(segment, index);
}

void KOG_Bezier_Segment_Array::KOG_insert_segments_at_index(KOG_Bezier_Segment_Array_Algorithms *other,
                                                            uint32_t index) {
  KOG_insert_bezier_segment_array_at_index(other, index);
}
