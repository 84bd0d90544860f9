// The value-array family of 3-D points:
// KOG_Point3D_Array_Interface, KOG_Point3D_Array_Algorithms, KOG_Point3D_Array and KOG_point3d_array_append.
// Operation names are those of arrays/core/kog_array_family.inc with the
// word "point3d" (KOG_append_point3d, KOG_index_of_point3ds_count, ...).
#pragma once

#include "arrays/core/kog_family_names.h"
#include "arrays/core/kog_value_array.h"

#define KOG_FAMILY KOG_Point3D_Array
#define KOG_WORD point3d
#define KOG_WORDS point3ds
#define KOG_ELEMENT KOG_Point3D
#define KOG_VALUE KOG_Point3D
#define KOG_ALGORITHMS_EXTRA \
  /* 3-D geometry: the eight corners of a box, an affine transform of every */ \
  /* point, the bounding box of the finite points (code 1, 2 or 3). */ \
  void KOG_set_to_box3d_corners(KOG_Box3D box); \
  void KOG_apply_affine_transform3d(KOG_Affine3D transform); \
  uint32_t KOG_bounding_box3d(KOG_Box3D *box);
#include "arrays/core/kog_array_family.inc"

#undef KOG_FAMILY
#undef KOG_WORD
#undef KOG_WORDS
#undef KOG_ELEMENT
#undef KOG_VALUE
