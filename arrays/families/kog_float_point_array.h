// The value-array family of plane points in single precision:
// KOG_Float_Point_Array_Interface, KOG_Float_Point_Array_Algorithms, KOG_Float_Point_Array and KOG_float_point_array_append.
// Operation names are those of arrays/core/kog_array_family.inc with the
// word "float_point" (KOG_append_float_point, KOG_index_of_float_points_count, ...).
#pragma once

#include "arrays/core/kog_family_names.h"
#include "arrays/core/kog_value_array.h"

#define KOG_FAMILY KOG_Float_Point_Array
#define KOG_WORD float_point
#define KOG_WORDS float_points
#define KOG_ELEMENT KOG_Float_Point
#define KOG_VALUE KOG_Float_Point
#define KOG_ALGORITHMS_EXTRA \
  /* Plane geometry in float (see the point family). */ \
  void KOG_set_to_box_corners_in_float(KOG_Float_Point_Pair box); \
  void KOG_apply_affine_transform_in_float(KOG_Affine_Transform transform); \
  uint32_t KOG_bounding_box_in_float(KOG_Rect *box);
#include "arrays/core/kog_array_family.inc"

#undef KOG_FAMILY
#undef KOG_WORD
#undef KOG_WORDS
#undef KOG_ELEMENT
#undef KOG_VALUE
