/*
 * Turns one array element into text at a write pointer the caller supplies. Each writer returns
 * the position just past its last character, so the next one continues there and no length is
 * counted. Room is not checked, so enough bytes must be free beforehand.
 */
#include "arrays/core/kog_element_text.h"

#include "foundation/base/kof_number_text.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <locale.h>

namespace {

// Overwrites the NUL that a number writer left at this position, which is what joins two numbers
// into one run of text.
char *blank(char *out) {
  *out++ = ' ';
  return out;
}

char *doubles(char *out, std::initializer_list<double> values) {
  bool first = true;
  for (double v : values) {
    if (!first) out = blank(out);
    out = KOG_double_text(out, v);
    first = false;
  }
  return out;
}

char *floats(char *out, std::initializer_list<float> values) {
  bool first = true;
  for (float v : values) {
    if (!first) out = blank(out);
    out = KOG_float_text(out, v);
    first = false;
  }
  return out;
}

}  // namespace

char *KOG_double_text(char *out, double x) { return QC_pretty_format_double(out, x); }

char *KOG_float_text(char *out, float value) { return KOF_float_to_text(out, value); }

char *KOG_write_element_text(char *out, const KOG_Point &e) { return doubles(out, {e.x, e.y}); }
char *KOG_write_element_text(char *out, const KOG_Float_Point &e) { return floats(out, {e.x, e.y}); }
char *KOG_write_element_text(char *out, const KOG_Float_Point_Pair &e) {
  return floats(out, {e.first.x, e.first.y, e.second.x, e.second.y});
}
char *KOG_write_element_text(char *out, const KOG_Float_Bezier_Segment &e) {
  return floats(out, {e.first.x, e.first.y, e.second.x, e.second.y, e.third.x, e.third.y});
}
char *KOG_write_element_text(char *out, const KOG_Bezier_Segment &e) {
  return doubles(out, {e.first.x, e.first.y, e.second.x, e.second.y, e.third.x, e.third.y});
}
char *KOG_write_element_text(char *out, const KOG_Rect &e) {
  return doubles(out, {e.first.x, e.first.y, e.second.x, e.second.y});
}
char *KOG_write_element_text(char *out, const KOG_Float3 &e) { return floats(out, {e.x, e.y, e.z}); }
char *KOG_write_element_text(char *out, const KOG_Point3D &e) { return doubles(out, {e.x, e.y, e.z}); }
char *KOG_write_element_text(char *out, const KOG_Byte_Quad &e) {
  out = QC_pretty_format_unsigned(out, e.c0);
  // The blank comes before each later component, so none trails the last.
  for (uint8_t c : {e.c1, e.c2, e.c3}) out = QC_pretty_format_unsigned(blank(out), c);
  return out;
}
char *KOG_write_element_text(char *out, const KOG_Color_Record &e) {
  out = QC_pretty_format_unsigned(out, e.type);
  // Only the components are doubles; type and index are written as integers, since 4294967295 as a
  // double would take exponent form.
  out = doubles(blank(out), {e.c0, e.c1, e.c2, e.c3, e.c4});
  return QC_pretty_format_unsigned(blank(out), e.index);
}
