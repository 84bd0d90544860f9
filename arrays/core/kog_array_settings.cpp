/*
 * Prints array elements to stdout as text, with one printf format for each element kind kept in a
 * settings object. An overload of KOG_print_element is picked by the element's type and calls the
 * matching print method, which hands its stored format to the with-format variant. That variant
 * splits the element into numbers and writes them, so changing a stored format changes later
 * prints through the same object.
 */
#include "arrays/core/kog_array_settings.h"

#include "arrays/core/kog_element_text.h"
#include "foundation/core/zq_method.h"

#include <cstdio>
#include <cstring>

ZQ_DEFINE_CLASS(KOG_Array_Settings, KOF_Stream, {}, {})

KOG_Array_Settings *KOG_Array_Settings::get_KOF_shared_stream() {
  // Built on the first call and kept for the rest of the run, so a format changed on it affects
  // everyone who prints through it.
  static KOG_Array_Settings *shared = (new KOG_Array_Settings)->KOF_init();
  return shared;
}

KOG_Array_Settings *KOG_Array_Settings::KOF_init() {
  KOF_Stream::KOF_init();
  // %g keeps six significant digits, so 1234567 prints as 1.23457e+06: the text may not give back
  // the exact value.
  float_point_format = "%g %g";
  float_point_pair_format = "%g %g %g %g";
  float_bezier_segment_format = "%g %g %g %g %g %g";
  float3_format = "%g %g %g";
  point_format = "%g %g";
  rect_format = "%g %g %g %g";
  bezier_segment_format = "%g %g %g %g %g %g";
  point3d_format = "%g %g %g";
  byte_quad_format = "%03u %03u %03u %03u";
  hepta_format = "%u %g %g %g %g %g %u";
  return this;
}

// The word is pasted into both method names and into the field read, so word##_format must exist.
// The value lists name the parameter e. A replacement format must take the same number and types
// of values, in order.
#define KOG_PRINT_PAIR(word, Record, ...)                                        \
  void KOG_Array_Settings::KOG_print_##word(Record e) {                         \
    KOG_print_with_format_##word(word##_format, e);                              \
  }                                                                              \
  void KOG_Array_Settings::KOG_print_with_format_##word(const char *format, Record e) { \
    ZQ_print_c_locale(stdout, format, __VA_ARGS__);                              \
  }

KOG_PRINT_PAIR(float_point, KOG_Float_Point, double(e.x), double(e.y))
KOG_PRINT_PAIR(float_point_pair, KOG_Float_Point_Pair, double(e.first.x), double(e.first.y), double(e.second.x),
               double(e.second.y))
KOG_PRINT_PAIR(float_bezier_segment, KOG_Float_Bezier_Segment, double(e.first.x), double(e.first.y),
               double(e.second.x), double(e.second.y), double(e.third.x), double(e.third.y))
KOG_PRINT_PAIR(float3, KOG_Float3, double(e.x), double(e.y), double(e.z))
KOG_PRINT_PAIR(point, KOG_Point, e.x, e.y)
KOG_PRINT_PAIR(rect, KOG_Rect, e.first.x, e.first.y, e.second.x, e.second.y)
KOG_PRINT_PAIR(bezier_segment, KOG_Bezier_Segment, e.first.x, e.first.y, e.second.x, e.second.y, e.third.x,
               e.third.y)
KOG_PRINT_PAIR(point3d, KOG_Point3D, e.x, e.y, e.z)
KOG_PRINT_PAIR(hepta, KOG_Color_Record, e.type, e.c0, e.c1, e.c2, e.c3, e.c4, e.index)

#undef KOG_PRINT_PAIR

void KOG_Array_Settings::KOG_print_byte_quad(uint32_t word) { KOG_print_byte_quad_format(word, byte_quad_format); }

// Lowest byte first: 0xFF010203 prints as "003 002 001 255" with the default format.
void KOG_Array_Settings::KOG_print_byte_quad_format(uint32_t word, const char *format) {
  ZQ_print_c_locale(stdout, format, word & 0xFFu, (word >> 8) & 0xFFu, (word >> 16) & 0xFFu, word >> 24);
}

extern "C" void KOG_array_settings_class_setup(int32_t) {}

// ---- The hand-off from the element families --------------------------------

void KOG_print_element(KOG_Array_Settings *p, const KOG_Point &e) { p->KOG_print_point(e); }
void KOG_print_element(KOG_Array_Settings *p, const KOG_Float_Point &e) { p->KOG_print_float_point(e); }
void KOG_print_element(KOG_Array_Settings *p, const KOG_Float_Point_Pair &e) { p->KOG_print_float_point_pair(e); }
void KOG_print_element(KOG_Array_Settings *p, const KOG_Float_Bezier_Segment &e) {
  p->KOG_print_float_bezier_segment(e);
}
void KOG_print_element(KOG_Array_Settings *p, const KOG_Bezier_Segment &e) { p->KOG_print_bezier_segment(e); }
void KOG_print_element(KOG_Array_Settings *p, const KOG_Rect &e) { p->KOG_print_rect(e); }
void KOG_print_element(KOG_Array_Settings *p, const KOG_Float3 &e) { p->KOG_print_float3(e); }
void KOG_print_element(KOG_Array_Settings *p, const KOG_Point3D &e) { p->KOG_print_point3d(e); }
void KOG_print_element(KOG_Array_Settings *p, const KOG_Byte_Quad &e) {
  uint32_t word;
  // Copying the bytes avoids reading the struct through a uint32_t pointer. On a little-endian
  // machine its first byte becomes the lowest and prints first.
  std::memcpy(&word, &e, 4);
  p->KOG_print_byte_quad(word);
}
void KOG_print_element(KOG_Array_Settings *p, const KOG_Color_Record &e) { p->KOG_print_hepta(e); }
