// The value-array family of plane points in double precision:
// KOG_Point_Array_Interface, KOG_Point_Array_Algorithms, KOG_Point_Array and KOG_point_array_append.
// Operation names are those of arrays/core/kog_array_family.inc with the
// word "point" (KOG_append_point, KOG_index_of_points_count, ...).
#pragma once

#include "arrays/core/kog_family_names.h"
#include "arrays/core/kog_value_array.h"

#define KOG_FAMILY KOG_Point_Array
#define KOG_WORD point
#define KOG_WORDS points
#define KOG_ELEMENT KOG_Point
#define KOG_VALUE KOG_Point
#define KOG_ALGORITHMS_EXTRA \
  /* Plane geometry: the outline of a box, an affine transform of every */ \
  /* point, the bounding box of the finite points (code 1, 2 or 3). */ \
  void KOG_set_to_box_corners(KOG_Rect box); \
  void KOG_apply_affine_transform(KOG_Affine_Transform transform); \
  uint32_t KOG_bounding_box(KOG_Rect *box);
#include "arrays/core/kog_array_family.inc"

#undef KOG_FAMILY
#undef KOG_WORD
#undef KOG_WORDS
#undef KOG_ELEMENT
#undef KOG_VALUE
