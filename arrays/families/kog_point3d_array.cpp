/*
 * Defines the family macros for 3-D points, then includes the shared implementation.
 */
#include "arrays/families/kog_point3d_array.h"

#define KOG_FAMILY KOG_Point3D_Array
#define KOG_WORD point3d
#define KOG_WORDS point3ds
#define KOG_ELEMENT KOG_Point3D
#define KOG_VALUE KOG_Point3D
#include "arrays/core/kog_array_family_impl.inc"
