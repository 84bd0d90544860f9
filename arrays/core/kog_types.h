// Element records of the value arrays and the argument records of their
// geometry. Every record is plain data laid out field by field in the order
// given; other libraries read them directly.
#pragma once

#include "foundation/base/zq_types.h"

#include <cstdint>

// A plane point in double precision.
struct KOG_Point {
  double x;
  double y;
};

// A plane point in single precision.
struct KOG_Float_Point {
  float x;
  float y;
};

// Two float points: the single-precision counterpart of KOG_Rect.
struct KOG_Float_Point_Pair {
  KOG_Float_Point first;
  KOG_Float_Point second;
};

// The float box of plane geometry: minimum corner first, maximum second.
using KOG_Float_Box = KOG_Float_Point_Pair;

// A curve segment of three float points.
struct KOG_Float_Bezier_Segment {
  KOG_Float_Point first;
  KOG_Float_Point second;
  KOG_Float_Point third;
};

// A curve segment of three points.
struct KOG_Bezier_Segment {
  KOG_Point first;
  KOG_Point second;
  KOG_Point third;
};

// A box given by two corners (x1, y1) = first and (x2, y2) = second.
struct KOG_Rect {
  KOG_Point first;
  KOG_Point second;
};

// A 3-D point in single precision.
struct KOG_Float3 {
  float x;
  float y;
  float z;
};

// A 3-D point, vector or angle triple in double precision.
struct KOG_Point3D {
  double x;
  double y;
  double z;
};

// Four 8-bit components in memory order. As an argument or result it
// travels as one 32-bit word with c0 in the lowest byte (KOG_byte_quad_pack).
struct KOG_Byte_Quad {
  uint8_t c0;
  uint8_t c1;
  uint8_t c2;
  uint8_t c3;
};

// A colour of one of the colour models: type 0 RGB, 1 CMYK, 2 grey, 3 HSI.
// Each 32-bit field is followed by 4 bytes of alignment (56 bytes in all).
struct KOG_Color_Record {
  uint32_t type;
  double c0;
  double c1;
  double c2;
  double c3;
  double c4;
  uint32_t index;
};

// A plane affine transform: (x, y) -> (m0 x + m1 y + m4, m2 x + m3 y + m5).
struct KOG_Affine_Transform {
  double m0, m1, m2, m3, m4, m5;
};

// A 3-D affine transform: the linear part row by row, then the translation.
struct KOG_Affine3D {
  double m11, m12, m13;
  double m21, m22, m23;
  double m31, m32, m33;
  double tx, ty, tz;
};

// A 3-D box given by two corners.
struct KOG_Box3D {
  KOG_Point3D first;
  KOG_Point3D second;
};

// A plane box of doubles where the code speaks of boxes rather than
// rectangles (bounds, frames, projected extents): the same record as
// KOG_Rect, first the minimum corner and second the maximum.
using KOG_Box = KOG_Rect;

// The three rotation angles of a 3-D view, in radians: yaw (phi, about z),
// pitch (theta, about the turned y) and roll (psi, about the turned x).
struct KOG_Angles3D {
  double phi;
  double theta;
  double psi;
};

static_assert(sizeof(KOG_Point) == 16 && sizeof(KOG_Float_Point) == 8);
static_assert(sizeof(KOG_Float_Point_Pair) == 16 && sizeof(KOG_Float_Bezier_Segment) == 24);
static_assert(sizeof(KOG_Bezier_Segment) == 48 && sizeof(KOG_Rect) == 32);
static_assert(sizeof(KOG_Float3) == 12 && sizeof(KOG_Point3D) == 24 && sizeof(KOG_Angles3D) == 24);
static_assert(sizeof(KOG_Byte_Quad) == 4 && sizeof(KOG_Color_Record) == 56);

// Ordered finds, ordered inserts and sorts take the foundation's
// comparison function, KOF_Compare_Function<element record>: called with
// the sought (or later) element first and an element of the array second,
// it answers 1 equal, 2 first sorts before second, 3 first sorts after
// second, anything else: not comparable.

// Storage modes of a value array.
constexpr uint32_t KOG_STORAGE_OWNED = 0;
constexpr uint32_t KOG_STORAGE_LINK = 10000;
// The capacity recorded by a link.
constexpr uint32_t KOG_LINK_CAPACITY = 0xFFFFFFFFu;

// Ranges are the foundation's: first index in the low 32 bits, inclusive
// last index in the high 32 (KOF_make_range).
inline uint32_t KOG_range_first(uint64_t range) { return uint32_t(range); }
inline uint32_t KOG_range_last(uint64_t range) { return uint32_t(range >> 32); }

class KOG_Value_Array;
class KOG_Array_Settings;

// Type letters of the records that operations sent by name take or answer.
template <> struct ZQ_Record_Type_Letter<KOG_Point> { static constexpr char value = 'P'; };
template <> struct ZQ_Record_Type_Letter<KOG_Float_Point> { static constexpr char value = 'p'; };
template <> struct ZQ_Record_Type_Letter<KOG_Rect> { static constexpr char value = 'R'; };
template <> struct ZQ_Record_Type_Letter<KOG_Point3D> { static constexpr char value = 'T'; };
