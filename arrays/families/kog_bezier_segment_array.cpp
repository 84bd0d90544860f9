#include "arrays/families/kog_bezier_segment_array.h"

#define KOG_FAMILY KOG_Bezier_Segment_Array
#define KOG_WORD bezier_segment
#define KOG_WORDS bezier_segments
#define KOG_ELEMENT KOG_Bezier_Segment
#define KOG_VALUE KOG_Bezier_Segment
#include "arrays/core/kog_array_family_impl.inc"
