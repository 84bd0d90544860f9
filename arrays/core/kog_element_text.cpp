#include "arrays/core/kog_element_text.h"

#include "foundation/base/kof_number_text.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <locale.h>

namespace {

char *blank(char *out) {
  *out++ = ' ';
  return out;
}

char *doubles(char *out, std::initializer_list<double> values) {
  bool first = true;
  for (double v : values) {
    if (!first) out = blank(out);
    out = KOF_double_to_exact_text(out, v);  // contents read back exactly
    first = false;
  }
  return out;
}

char *floats(char *out, std::initializer_list<float> values) {
  bool first = true;
  for (float v : values) {
    if (!first) out = blank(out);
    out = KOF_float_to_exact_text(out, v);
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
  for (uint8_t c : {e.c1, e.c2, e.c3}) out = QC_pretty_format_unsigned(blank(out), c);
  return out;
}
char *KOG_write_element_text(char *out, const KOG_Color_Record &e) {
  out = QC_pretty_format_unsigned(out, e.type);
  out = doubles(blank(out), {e.c0, e.c1, e.c2, e.c3, e.c4});
  return QC_pretty_format_unsigned(blank(out), e.index);
}

// ---- Reading one element -----------------------------------------------------

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the fields of one element in order; any field that does not read
// spoils the whole element.
class Field_Reader {
 public:
  Field_Reader(const char *text, uint32_t length) : text_(text), length_(length) {}
  Field_Reader &real(double &v) { return field(v, KOF_double_from_text); }
  Field_Reader &real(float &v) { return field(v, KOF_float_from_text); }
  Field_Reader &whole(uint32_t &v) {
    // Digits only: a sign or a fraction is not a field of these records.
    uint32_t at = skip();
    if (!ok_ || at >= length_ || text_[at] < '0' || text_[at] > '9') return fail();
    return field(v, KOF_unsigned_from_text);
  }
  Field_Reader &byte(uint8_t &v) {
    uint32_t w = 0;
    whole(w);
    if (w > 255) return fail();
    v = uint8_t(w);
    return *this;
  }
  // Every field read and only white space after the last.
  bool done() { return ok_ && skip() == length_; }

 private:
  uint32_t skip() {
    while (at_ < length_ && is_space(text_[at_])) ++at_;
    return at_;
  }
  Field_Reader &fail() {
    ok_ = false;
    return *this;
  }
  template <class T, class Read>
  Field_Reader &field(T &v, Read read) {
    if (!ok_) return *this;
    uint32_t start = skip();
    uint32_t used = start < length_ ? read(text_ + start, length_ - start, &v) : 0;
    // A field ends at white space or at the end of the element.
    if (used == 0 || (start + used < length_ && !is_space(text_[start + used]))) return fail();
    at_ = start + used;
    return *this;
  }

  const char *text_;
  uint32_t length_;
  uint32_t at_ = 0;
  bool ok_ = true;
};

template <class E, class Fill>
bool read_element(const char *text, uint32_t length, E *e, Fill fill) {
  E value{};
  Field_Reader r(text, length);
  fill(r, value);
  if (!r.done()) return false;
  *e = value;
  return true;
}

}  // namespace

bool KOG_read_element_text(const char *t, uint32_t n, KOG_Point *e) {
  return read_element(t, n, e, [](Field_Reader &r, KOG_Point &v) { r.real(v.x).real(v.y); });
}
bool KOG_read_element_text(const char *t, uint32_t n, KOG_Float_Point *e) {
  return read_element(t, n, e, [](Field_Reader &r, KOG_Float_Point &v) { r.real(v.x).real(v.y); });
}
bool KOG_read_element_text(const char *t, uint32_t n, KOG_Float_Point_Pair *e) {
  return read_element(t, n, e, [](Field_Reader &r, KOG_Float_Point_Pair &v) {
    r.real(v.first.x).real(v.first.y).real(v.second.x).real(v.second.y);
  });
}
bool KOG_read_element_text(const char *t, uint32_t n, KOG_Float_Bezier_Segment *e) {
  return read_element(t, n, e, [](Field_Reader &r, KOG_Float_Bezier_Segment &v) {
    r.real(v.first.x).real(v.first.y).real(v.second.x).real(v.second.y).real(v.third.x).real(v.third.y);
  });
}
bool KOG_read_element_text(const char *t, uint32_t n, KOG_Bezier_Segment *e) {
  return read_element(t, n, e, [](Field_Reader &r, KOG_Bezier_Segment &v) {
    r.real(v.first.x).real(v.first.y).real(v.second.x).real(v.second.y).real(v.third.x).real(v.third.y);
  });
}
bool KOG_read_element_text(const char *t, uint32_t n, KOG_Rect *e) {
  return read_element(t, n, e, [](Field_Reader &r, KOG_Rect &v) {
    r.real(v.first.x).real(v.first.y).real(v.second.x).real(v.second.y);
  });
}
bool KOG_read_element_text(const char *t, uint32_t n, KOG_Float3 *e) {
  return read_element(t, n, e, [](Field_Reader &r, KOG_Float3 &v) { r.real(v.x).real(v.y).real(v.z); });
}
bool KOG_read_element_text(const char *t, uint32_t n, KOG_Point3D *e) {
  return read_element(t, n, e, [](Field_Reader &r, KOG_Point3D &v) { r.real(v.x).real(v.y).real(v.z); });
}
bool KOG_read_element_text(const char *t, uint32_t n, KOG_Byte_Quad *e) {
  return read_element(t, n, e,
                      [](Field_Reader &r, KOG_Byte_Quad &v) { r.byte(v.c0).byte(v.c1).byte(v.c2).byte(v.c3); });
}
bool KOG_read_element_text(const char *t, uint32_t n, KOG_Color_Record *e) {
  return read_element(t, n, e, [](Field_Reader &r, KOG_Color_Record &v) {
    r.whole(v.type).real(v.c0).real(v.c1).real(v.c2).real(v.c3).real(v.c4).whole(v.index);
  });
}
