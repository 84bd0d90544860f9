// The value records that the dictionary coder writes and reads with its
// typed puts and gets, and the codes by which its value forms are chosen.
// Fields are in the order of the archived forms.
#pragma once

#include "foundation/base/zq_types.h"

#include <cstdint>

struct KOT_Unsigned_Pair {
  uint32_t dimension;
  uint32_t unit;
};

struct KOT_Unsigned_Long_Pair {
  uint64_t first;
  uint64_t second;
};

struct KOT_Index_Pair {
  uint32_t index_1;
  uint32_t index_2;
};

struct KOT_Transform {
  double a11, a12, a21, a22, tx, ty;
};

struct KOT_Point {
  double x, y;
};

// The toolkit's rectangle and the graph engine's box share this layout.
struct KOT_Rectangle {
  KOT_Point minimum;
  KOT_Point maximum;
};

struct KOT_Float_Point {
  float x, y;
};

struct KOT_Float_Box {
  KOT_Float_Point minimum;
  KOT_Float_Point maximum;
};

struct KOT_Transform_3D {
  double a11, a12, a13, a21, a22, a23, a31, a32, a33, tx, ty, tz;
};

struct KOT_Point_3D {
  double x, y, z;
};

struct KOT_Box_3D {
  KOT_Point_3D minimum;
  KOT_Point_3D maximum;
};

struct KOT_Angles_3D {
  double phi, theta, psi;
};

struct KOT_Float_Point_3D {
  float x, y, z;
};

struct KOT_Float_Box_3D {
  KOT_Float_Point_3D minimum;
  KOT_Float_Point_3D maximum;
};

struct KOT_Byte_Quad {
  uint8_t component[4];
};

struct KOT_Component_Record {
  uint32_t type;
  double component_1, component_2, component_3, component_4, component_5;
  uint32_t index;
};

// What a value form holds; the coder's writers and readers switch on it.
enum KOT_Value_Kind : uint32_t {
  KOT_VALUE_INT = 1,               // int32_t
  KOT_VALUE_UNSIGNED,              // uint32_t
  KOT_VALUE_UNSIGNED_LONG_LONG,    // uint64_t, decimal
  KOT_VALUE_HEX_LONG,              // uint64_t, hexadecimal
  KOT_VALUE_FLOAT,                 // float
  KOT_VALUE_DOUBLE,                // double
  KOT_VALUE_BOOL,                  // uint8_t
  KOT_VALUE_UNSIGNED_PAIR,         // KOT_Unsigned_Pair
  KOT_VALUE_UNSIGNED_LONG_PAIR,    // KOT_Unsigned_Long_Pair
  KOT_VALUE_INDEX_PAIR,            // KOT_Index_Pair
  KOT_VALUE_TRANSFORM,             // KOT_Transform
  KOT_VALUE_RECT,                  // KOT_Rectangle
  KOT_VALUE_DOUBLE_PAIR,           // KOT_Point
  KOT_VALUE_BOX,                   // KOT_Rectangle (the engine's box)
  KOT_VALUE_POINT,                 // KOT_Point (the engine's point)
  KOT_VALUE_FLOAT_BOX,             // KOT_Float_Box
  KOT_VALUE_FLOAT_POINT,           // KOT_Float_Point
  KOT_VALUE_TRANSFORM_3D,          // KOT_Transform_3D
  KOT_VALUE_BOX_3D,                // KOT_Box_3D
  KOT_VALUE_POINT_3D,              // KOT_Point_3D
  KOT_VALUE_ANGLES_3D,             // KOT_Angles_3D
  KOT_VALUE_FLOAT_BOX_3D,          // KOT_Float_Box_3D
  KOT_VALUE_FLOAT_POINT_3D,        // KOT_Float_Point_3D
  KOT_VALUE_BYTE_QUAD,             // KOT_Byte_Quad
  KOT_VALUE_COMPONENT_RECORD,      // KOT_Component_Record
};

// Type letters of the records that operations sent by name take or answer.
template <> struct ZQ_Record_Type_Letter<KOT_Point> { static constexpr char value = 'P'; };
template <> struct ZQ_Record_Type_Letter<KOT_Float_Point> { static constexpr char value = 'p'; };
template <> struct ZQ_Record_Type_Letter<KOT_Rectangle> { static constexpr char value = 'R'; };
template <> struct ZQ_Record_Type_Letter<KOT_Point_3D> { static constexpr char value = 'T'; };
