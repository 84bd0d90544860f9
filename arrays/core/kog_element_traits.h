// Per-record equality and binary coding of the value-array elements.
// Included by the library's own .cpp files only.
#pragma once

#include "arrays/core/kog_types.h"

#include <cstring>

// ---- Equality: field by field, ordered comparison (a NaN equals nothing,
// +0 equals -0).

inline bool KOG_equal(const KOG_Point &a, const KOG_Point &b) { return a.x == b.x && a.y == b.y; }
inline bool KOG_equal(const KOG_Float_Point &a, const KOG_Float_Point &b) { return a.x == b.x && a.y == b.y; }
inline bool KOG_equal(const KOG_Float_Point_Pair &a, const KOG_Float_Point_Pair &b) {
  return KOG_equal(a.first, b.first) && KOG_equal(a.second, b.second);
}
inline bool KOG_equal(const KOG_Float_Bezier_Segment &a, const KOG_Float_Bezier_Segment &b) {
  return KOG_equal(a.first, b.first) && KOG_equal(a.second, b.second) && KOG_equal(a.third, b.third);
}
inline bool KOG_equal(const KOG_Bezier_Segment &a, const KOG_Bezier_Segment &b) {
  return KOG_equal(a.first, b.first) && KOG_equal(a.second, b.second) && KOG_equal(a.third, b.third);
}
inline bool KOG_equal(const KOG_Rect &a, const KOG_Rect &b) {
  return KOG_equal(a.first, b.first) && KOG_equal(a.second, b.second);
}
inline bool KOG_equal(const KOG_Float3 &a, const KOG_Float3 &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool KOG_equal(const KOG_Point3D &a, const KOG_Point3D &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool KOG_equal(const KOG_Byte_Quad &a, const KOG_Byte_Quad &b) {
  return a.c0 == b.c0 && a.c1 == b.c1 && a.c2 == b.c2 && a.c3 == b.c3;
}
inline bool KOG_equal(const KOG_Color_Record &a, const KOG_Color_Record &b) {
  return a.type == b.type && a.c0 == b.c0 && a.c1 == b.c1 && a.c2 == b.c2 && a.c3 == b.c3 &&
         a.c4 == b.c4 && a.index == b.index;
}

// ---- Conversion between an element and the type it travels in (the same
// record, or the 32-bit word of a byte quad).

template <class To, class From>
inline To KOG_bit_cast(const From &from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// ---- The element answered by an abstract element access.

template <class V>
inline V KOG_abstract_element() { return V{}; }
template <>
inline KOG_Color_Record KOG_abstract_element<KOG_Color_Record>() {
  return KOG_Color_Record{0xFFFFFFFFu, -1.0, -1.0, -1.0, -1.0, -1.0, 0xFFFFFFFFu};
}

// ---- Binary coding: `size` bytes per element in the machine's byte order;
// `get` reverses each field by its own width when asked.

namespace kog_detail {
inline void swap_run(uint8_t *bytes, uint32_t fields, uint32_t width) {
  for (uint32_t f = 0; f < fields; ++f) {
    uint8_t *p = bytes + f * width;
    for (uint32_t i = 0; i < width / 2; ++i) {
      uint8_t t = p[i];
      p[i] = p[width - 1 - i];
      p[width - 1 - i] = t;
    }
  }
}
}  // namespace kog_detail

// Records made only of fields of one width (doubles, floats or bytes).
template <class E, uint32_t Width>
struct KOG_Uniform_Coding {
  static constexpr uint32_t size = sizeof(E);
  static void put(uint8_t *bytes, const E &e) { std::memcpy(bytes, &e, size); }
  static E get(const uint8_t *bytes, bool swap) {
    uint8_t copy[size];
    std::memcpy(copy, bytes, size);
    if (swap && Width > 1) kog_detail::swap_run(copy, size / Width, Width);
    E e;
    std::memcpy(&e, copy, size);
    return e;
  }
};

template <class E>
struct KOG_Coding;
template <> struct KOG_Coding<KOG_Point> : KOG_Uniform_Coding<KOG_Point, 8> {};
template <> struct KOG_Coding<KOG_Float_Point> : KOG_Uniform_Coding<KOG_Float_Point, 4> {};
template <> struct KOG_Coding<KOG_Float_Point_Pair> : KOG_Uniform_Coding<KOG_Float_Point_Pair, 4> {};
template <> struct KOG_Coding<KOG_Float_Bezier_Segment> : KOG_Uniform_Coding<KOG_Float_Bezier_Segment, 4> {};
template <> struct KOG_Coding<KOG_Bezier_Segment> : KOG_Uniform_Coding<KOG_Bezier_Segment, 8> {};
template <> struct KOG_Coding<KOG_Rect> : KOG_Uniform_Coding<KOG_Rect, 8> {};
template <> struct KOG_Coding<KOG_Float3> : KOG_Uniform_Coding<KOG_Float3, 4> {};
template <> struct KOG_Coding<KOG_Point3D> : KOG_Uniform_Coding<KOG_Point3D, 8> {};
// Components are bytes: a swap leaves them in place.
template <> struct KOG_Coding<KOG_Byte_Quad> : KOG_Uniform_Coding<KOG_Byte_Quad, 1> {};

// Colour records are coded without their alignment gaps: type, five
// doubles, index (48 bytes).
template <>
struct KOG_Coding<KOG_Color_Record> {
  static constexpr uint32_t size = 48;
  static void put(uint8_t *bytes, const KOG_Color_Record &e) {
    std::memcpy(bytes, &e.type, 4);
    std::memcpy(bytes + 4, &e.c0, 8);
    std::memcpy(bytes + 12, &e.c1, 8);
    std::memcpy(bytes + 20, &e.c2, 8);
    std::memcpy(bytes + 28, &e.c3, 8);
    std::memcpy(bytes + 36, &e.c4, 8);
    std::memcpy(bytes + 44, &e.index, 4);
  }
  static KOG_Color_Record get(const uint8_t *bytes, bool swap) {
    uint8_t copy[size];
    std::memcpy(copy, bytes, size);
    if (swap) {
      kog_detail::swap_run(copy, 1, 4);
      kog_detail::swap_run(copy + 4, 5, 8);
      kog_detail::swap_run(copy + 44, 1, 4);
    }
    KOG_Color_Record e{};
    std::memcpy(&e.type, copy, 4);
    std::memcpy(&e.c0, copy + 4, 8);
    std::memcpy(&e.c1, copy + 12, 8);
    std::memcpy(&e.c2, copy + 20, 8);
    std::memcpy(&e.c3, copy + 28, 8);
    std::memcpy(&e.c4, copy + 36, 8);
    std::memcpy(&e.index, copy + 44, 4);
    return e;
  }
};
