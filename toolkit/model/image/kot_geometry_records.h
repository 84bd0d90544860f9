// Plane records shared by the drawing contexts and coordinate mappings.
// The float point and box are the coder's records (same layout).
#pragma once

#include "toolkit/coding/kot_coded_values.h"

// An affine map: (x, y) -> (a11 x + a12 y + tx, a21 x + a22 y + ty); the
// same layout as KOT_Transform.
struct KOT_Affine {
  double a11, a12, a21, a22, tx, ty;
};

inline constexpr KOT_Affine KOT_identity_affine() { return KOT_Affine{1, 0, 0, 1, 0, 0}; }

// A rectangle kept as size (sx, sy) and origin (tx, ty).
struct KOT_Scale_Translate {
  double sx, sy, tx, ty;
};
