#include "arrays/core/kog_element_text.h"

#include "foundation/text/kof_number_text.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <locale.h>

namespace {

const int64_t k_powers_of_ten[] = {1,           10,           100,           1000,           10000,
                                   100000,      1000000,      10000000,      100000000,      1000000000,
                                   10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};

// s = floor(|x| 10^n + 0.5) written as a decimal with its trailing zeros
// dropped; "0" when s is 0.
char *fixed_text(char *out, double x, int n) {
  int64_t scale = k_powers_of_ten[n];
  auto s = int64_t(std::floor(std::fabs(x) * double(scale) + 0.5));
  if (s == 0) {
    *out++ = '0';
    *out = 0;
    return out;
  }
  if (x < 0) *out++ = '-';
  out += std::sprintf(out, "%lld", static_cast<long long>(s / scale));
  int64_t fraction = s % scale;
  if (fraction) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%0*lld", n, static_cast<long long>(fraction));
    int kept = n;
    while (kept > 0 && digits[kept - 1] == '0') --kept;
    *out++ = '.';
    std::memcpy(out, digits, size_t(kept));
    out += kept;
  }
  *out = 0;
  return out;
}

// "%-.<digits>e" in the C locale, zeros at the end of the mantissa (and a
// bare point) removed.
char *exponent_text(char *out, double x, int digits) {
  static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  locale_t previous = uselocale(c_locale);
  char text[40];
  std::snprintf(text, sizeof text, "%-.*e", digits, x);
  uselocale(previous);
  char *e = std::strchr(text, 'e');
  char *end = e;
  while (end > text && end[-1] == '0') --end;
  if (end > text && end[-1] == '.') --end;
  size_t mantissa = size_t(end - text), exponent = std::strlen(e);
  std::memcpy(out, text, mantissa);
  std::memcpy(out + mantissa, e, exponent + 1);
  return out + mantissa + exponent;
}

char *special_text(char *out, double x) {
  const char *text = std::isnan(x) ? "NaN" : std::isinf(x) ? "Inf" : "0";
  size_t n = std::strlen(text);
  std::memcpy(out, text, n + 1);
  return out + n;
}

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

char *KOG_double_text(char *out, double x) {
  if (x == 0 || !std::isfinite(x)) return special_text(out, x);
  double a = std::fabs(x);
  if (a < 1e-4 || a >= 1e6) return exponent_text(out, x, 14);
  return fixed_text(out, x, a < 1 ? 12 : 10);
}

char *KOG_float_text(char *out, float value) {
  double x = value;
  if (x == 0 || !std::isfinite(x)) return special_text(out, x);
  double a = std::fabs(x);
  if (a < 1e-4 || a >= 1e6) return exponent_text(out, x, 5);
  return fixed_text(out, x, 4);
}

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
