#include "foundation/base/kof_number_text.h"

#include "foundation/base/kof_c_locale.h"
#include "foundation/base/kof_number_text_parts.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace {

// Two decimal digits a step (the decimal writers are hot).
const char k_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of `value` in `base` (most significant first) and a NUL.
char *write_digits(char *buffer, uint64_t value, unsigned base) {
  if (base == 10) {
    char reversed[24];
    char *r = reversed + sizeof reversed;
    while (value >= 100) {
      unsigned pair = unsigned(value % 100);
      value /= 100;
      *--r = k_pairs[2 * pair + 1];
      *--r = k_pairs[2 * pair];
    }
    if (value >= 10) {
      *--r = k_pairs[2 * value + 1];
      *--r = k_pairs[2 * value];
    } else {
      *--r = char('0' + value);
    }
    size_t n = size_t(reversed + sizeof reversed - r);
    std::memcpy(buffer, r, n);
    buffer[n] = 0;
    return buffer + n;
  }
  static const char k_digits[] = "0123456789abcdef";
  char reversed[24];
  unsigned n = 0;
  do {
    reversed[n++] = k_digits[value % base];
    value /= base;
  } while (value != 0);
  while (n > 0) *buffer++ = reversed[--n];
  *buffer = 0;
  return buffer;
}

}  // namespace

extern "C" char *QC_pretty_format_unsigned(char *buffer, uint32_t value) {
  return write_digits(buffer, value, 10);
}

extern "C" char *KOF_int_to_text(char *buffer, int32_t value) {
  if (value < 0) {
    *buffer++ = '-';
    // The magnitude of -2147483648 fits in 64 bits.
    return write_digits(buffer, uint64_t(-int64_t(value)), 10);
  }
  return write_digits(buffer, uint64_t(value), 10);
}

extern "C" char *KOF_unsigned_long_to_text(char *buffer, uint64_t value) {
  return write_digits(buffer, value, 10);
}

extern "C" char *KOF_unsigned_to_hex_text(char *buffer, uint32_t value) {
  return write_digits(buffer, value, 16);
}

extern "C" char *KOF_unsigned_long_to_hex_text(char *buffer, uint64_t value) {
  return write_digits(buffer, value, 16);
}

// ---- The C locale -----------------------------------------------------------------

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <new>

namespace {

const double k_powers_of_ten[15] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
const uint64_t k_integer_powers[15] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull};

constexpr double k_degrees_per_radian = 57.29577951308231;

char *write_text(char *buffer, const char *text) {
  size_t n = std::strlen(text);
  std::memcpy(buffer, text, n + 1);
  return buffer + n;
}

// Removes zeros at the end of the decimals of buffer[0, n) and the point
// when nothing follows it; answers the new length. A text without a point is
// left alone.
size_t trim_decimals(char *buffer, size_t n) {
  if (!std::memchr(buffer, '.', n)) return n;
  while (n > 0 && buffer[n - 1] == '0') --n;
  if (n > 0 && buffer[n - 1] == '.') --n;
  return n;
}

// A truncated value as unsigned 32 bits (modulo 2^32); 0 for NaN and
// magnitudes beyond 64 bits.
uint32_t truncated_unsigned(double value) {
  if (!(std::fabs(value) < 9.2e18)) return 0;
  return uint32_t(uint64_t(int64_t(value)));
}

// floor(x * 255 + 0.5), 0 for negative values, at most 255.
uint32_t byte_value(double value) {
  double b = std::floor(value * 255.0 + 0.5);
  if (!(b > 0)) return 0;
  return b > 255 ? 255u : uint32_t(b);
}

double percent_value(double value) {
  double p = value * 100.0;
  if (p < 0) return 0;
  if (p > 100) return 100;
  return p;  // NaN stays NaN
}

// The exponent form of printf ("%-.*e") with the mantissa's zeros trimmed.
char *exponent_text(char *buffer, int decimals, double value) {
  char scratch[64];
  // to_chars writes what printf's "%.*e" writes (the same digits, the
  // exponent's sign and at least two exponent digits), without a locale.
  std::to_chars_result written =
      std::to_chars(scratch, scratch + sizeof scratch - 1, value, std::chars_format::scientific, decimals);
  if (written.ec != std::errc()) return write_text(buffer, "Err");
  int n = int(written.ptr - scratch);
  *written.ptr = 0;
  char *e = std::strchr(scratch, 'e');
  size_t mantissa = e ? size_t(e - scratch) : size_t(n);
  size_t kept = trim_decimals(scratch, mantissa);
  std::memcpy(buffer, scratch, kept);
  size_t rest = size_t(n) - mantissa;
  std::memcpy(buffer + kept, scratch + mantissa, rest + 1);
  return buffer + kept + rest;
}

}  // namespace

// ---- Shortest digits ------------------------------------------------------------------

namespace {

constexpr double k_smallest_normal = 2.2250738585072014e-308;

// The shortest digits that read back to a finite, nonzero value, as
// std::to_chars writes them in its scientific form ("-1.5e+06") at the
// front of the caller's buffer: `count` significant digits (no zeros at
// their end), the value being d.ddd x 10^exponent. The other texts are
// made from them in place, a character at a time: to_chars has just stored
// them, and wider loads over several of its stores would stall.
struct Shortest_Digits {
  char *text;
  int length;
  int count;
  int exponent;
  bool negative;
};

void shortest_digits(Shortest_Digits &s, char *buffer, double value) {
  // The scientific text is at most 24 characters ("-1.2345678901234567e-308").
  char *end = std::to_chars(buffer, buffer + 24, value, std::chars_format::scientific).ptr;
  int length = int(end - buffer);
  s.text = buffer;
  s.length = length;
  bool negative = buffer[0] == '-';
  s.negative = negative;
  // "e", the sign and two or three digits end the text.
  int e = buffer[length - 4] == 'e' ? length - 4 : length - 5;
  int exponent = 0;
  for (int i = e + 2; i < length; ++i) exponent = exponent * 10 + (buffer[i] - '0');
  s.exponent = buffer[e + 1] == '-' ? -exponent : exponent;
  int mantissa = e - (negative ? 1 : 0);  // "d" or "d.ddd"
  s.count = mantissa > 1 ? mantissa - 1 : 1;
}

// The scientific text as it stands.
char *keep_scientific(const Shortest_Digits &s) {
  s.text[s.length] = 0;
  return s.text + s.length;
}

// The digits as fixed text, in place: "-", the integer digits (zeros
// standing in for digits past the last), then the point and the decimals
// when there are any; "0." and zeros before the digits below 1. A NUL
// follows. The text is never longer than the buffer's 24 characters.
char *make_fixed(const Shortest_Digits &s) {
  char *d = s.text + (s.negative ? 1 : 0);  // d[0] the first digit, d[2...] the others
  int others = s.count - 1;
  if (s.exponent < 0) {
    // The other digits, then the first, move right by -exponent; "0." and
    // zeros fill in before them.
    int shift = -s.exponent;
    for (int i = others - 1; i >= 0; --i) d[2 + shift + i] = d[2 + i];
    d[1 + shift] = d[0];
    d[0] = '0';
    d[1] = '.';
    for (int i = 2; i < 1 + shift; ++i) d[i] = '0';
    char *end = d + 2 + shift + others;
    *end = 0;
    return end;
  }
  int integer_digits = s.exponent + 1;
  if (s.count <= integer_digits) {
    for (int i = 0; i < others; ++i) d[1 + i] = d[2 + i];
    for (int i = s.count; i < integer_digits; ++i) d[i] = '0';
    d[integer_digits] = 0;
    return d + integer_digits;
  }
  // The point moves right past exponent digits; the decimals stay.
  for (int i = 0; i < s.exponent; ++i) d[1 + i] = d[2 + i];
  d[integer_digits] = '.';
  char *end = d + s.count + 1;
  *end = 0;
  return end;
}

// What std::to_chars writes without a format: of the fixed and the
// scientific text of the shortest digits the one with fewer characters,
// the fixed one when they are as long. A whole number from 10^15 on is
// left to std::to_chars: its fixed text shows the value's own digits where
// the shortest digits end (as long a text, and closer), not zeros.
char *make_shortest_text(const Shortest_Digits &s, double value) {
  int fixed_length;
  if (s.exponent < 0) fixed_length = s.count + 1 - s.exponent;  // "0." zeros digits
  else fixed_length = s.count <= s.exponent + 1 ? s.exponent + 1 : s.count + 1;
  if (s.negative) ++fixed_length;
  if (fixed_length > s.length) return keep_scientific(s);
  if (s.exponent < 15 || s.count > s.exponent + 1) return make_fixed(s);
  char *end = std::to_chars(s.text, s.text + 24, value).ptr;
  *end = 0;
  return end;
}

// The digits as an integer times 10^shift (0 to 15; below 10^16 here).
uint64_t scaled_digits(const Shortest_Digits &s, int shift) {
  const char *d = s.text + (s.negative ? 1 : 0);
  uint64_t n = uint64_t(d[0] - '0');
  for (int i = 2; i <= s.count; ++i) n = n * 10 + uint64_t(d[i] - '0');
  return shift < 15 ? n * k_integer_powers[shift] : n * k_integer_powers[14] * 10;
}

}  // namespace

// ---- Real writers -------------------------------------------------------------------

extern "C" char *KOF_double_to_fixed_text(char *buffer, uint32_t decimals, double value) {
  if (std::isnan(value)) return write_text(buffer, "NaN");
  if (std::isinf(value)) return write_text(buffer, "Inf");
  if (decimals > 14) decimals = 14;
  // floor(x + 0.5) of a magnitude: the conversion's truncation floors it.
  double scaled = std::fabs(value) * k_powers_of_ten[decimals] + 0.5;
  if (scaled >= 9223372036854775808.0) {
    // Beyond the integer path: the exponent form of the general real text,
    // which stays within the same buffer size.
    return exponent_text(buffer, 14, value);
  }
  uint64_t s = uint64_t(scaled);
  if (s == 0) return write_text(buffer, "0");
  // All the digits of the scaled value, two a step from the right, with
  // zeros in front up to one integer digit; the point goes before the last
  // `decimals` of them, and the zeros that end those are dropped.
  char digits[24];
  char *end = digits + sizeof digits;
  char *first = end;
  for (; s >= 100; s /= 100) {
    first -= 2;
    std::memcpy(first, k_pairs + 2 * (s % 100), 2);
  }
  if (s >= 10) {
    first -= 2;
    std::memcpy(first, k_pairs + 2 * s, 2);
  } else {
    *--first = char('0' + s);
  }
  while (end - first < int(decimals) + 1) *--first = '0';
  char *point = end - decimals;
  char *last = end;
  while (last > point && last[-1] == '0') --last;
  char *out = buffer;
  if (value < 0) *out++ = '-';
  for (const char *d = first; d < point; ++d) *out++ = *d;
  if (last > point) {
    *out++ = '.';
    for (const char *d = point; d < last; ++d) *out++ = *d;
  }
  *out = 0;
  return out;
}

extern "C" char *KOF_float_to_fixed_text(char *buffer, uint32_t decimals, float value) {
  return KOF_double_to_fixed_text(buffer, decimals, double(value));
}

extern "C" char *KOF_fraction_to_text(char *buffer, uint32_t decimals, double value) {
  if (decimals > 14) decimals = 14;
  double scaled = std::floor(value * k_powers_of_ten[decimals] + 0.5);
  if (!(scaled > 0)) return buffer;  // nothing, not even a NUL
  uint64_t power = k_integer_powers[decimals];
  if (scaled >= double(power)) return write_text(buffer, "1");
  uint64_t s = uint64_t(scaled);
  char *out = buffer;
  *out++ = '.';
  for (uint32_t d = decimals; d > 0 && s; --d) {
    power /= 10;
    *out++ = char('0' + s / power);
    s %= power;
  }
  *out = 0;
  return out;
}

namespace {

// 5^0 to 5^27, the powers whose products with a double's 53 bits stay
// within 116 bits (see scaled_rounded).
constexpr uint64_t k_powers_of_five[28] = {
    1ull,
    5ull,
    25ull,
    125ull,
    625ull,
    3125ull,
    15625ull,
    78125ull,
    390625ull,
    1953125ull,
    9765625ull,
    48828125ull,
    244140625ull,
    1220703125ull,
    6103515625ull,
    30517578125ull,
    152587890625ull,
    762939453125ull,
    3814697265625ull,
    19073486328125ull,
    95367431640625ull,
    476837158203125ull,
    2384185791015625ull,
    11920928955078125ull,
    59604644775390625ull,
    298023223876953125ull,
    1490116119384765625ull,
    7450580596923828125ull};

// The exponent form of the general real text (the value rounded to 15
// significant digits, "%.14e" with the mantissa's zeros trimmed) for a
// normal value, from its shortest digits: with at most 15 of them they are
// the text (see KOF_double_to_exact_text); with 16 or 17 they are rounded
// to 15 where that surely rounds the value the same way, the digits past
// the 15th being clearly off the half-way point by more than the value's
// distance from them (at most half a unit in its last place). Near half
// way the value itself is rounded.
char *general_exponent_digits(char *buffer, double value, double magnitude) {
  Shortest_Digits s;
  shortest_digits(s, buffer, value);
  if (s.count <= 15) return keep_scientific(s);
  char *d = s.text + (s.negative ? 1 : 0);  // d[0], the point, d[2...]
  // The digits past the 15th, in units of the 17th.
  int past = (d[16] - '0') * 10 + (s.count == 17 ? d[17] - '0' : 0);
  // Half a unit in the last place in those units: m x 10^16 / (f x 2^54)
  // for a value of m x 10^exponent (m from its first two digits, rounded
  // up) and f x 2^e (f from the bits, in [0.5, 1)).
  uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  bits = (bits & 0x000FFFFFFFFFFFFFull) | 0x3FE0000000000000ull;
  double f;
  std::memcpy(&f, &bits, sizeof f);
  double m = double((d[0] - '0') * 10 + (d[2] - '0') + 1) / 10;
  double half_unit = m / f * 0.5551115123125783;
  double off = past > 50 ? past - 50 : 50 - past;
  if (!(off > half_unit + 1)) return exponent_text(buffer, 14, value);  // at most 22 characters
  int exponent = s.exponent;
  if (past > 50) {
    // Up by one in the 15th digit, carrying.
    int i = 15;
    for (; i >= 2 && d[i] == '9'; --i) d[i] = '0';
    if (i >= 2) {
      ++d[i];
    } else if (d[0] != '9') {
      ++d[0];
    } else {
      d[0] = '1';
      ++exponent;
    }
  }
  char *out = d + 15;  // the last of the 15 digits
  while (*out == '0') --out;
  if (*out == '.') --out;
  ++out;
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  unsigned e = unsigned(exponent < 0 ? -exponent : exponent);
  if (e >= 100) {
    *out++ = char('0' + e / 100);
    e %= 100;
  }
  *out++ = k_pairs[2 * e];
  *out++ = k_pairs[2 * e + 1];
  *out = 0;
  return out;
}

// The 15 significant digits of a normal magnitude, f x 2^e, scaled by
// 10^(14 - k) and rounded as printf rounds (to the nearest, an exact half
// to the even one), exactly in 128 bits; 0 when the scale's power of five
// is past 5^27 or the quotient would be left in 128 bits.
uint64_t scaled_rounded(uint64_t f, int e, int k) {
  using u128 = unsigned __int128;
  int a = 14 - k;
  if (a >= 0) {
    // f x 5^a / 2^(-(e + a)): the shift is well inside 128 where the
    // power is within reach.
    int shift = -(e + a);
    if (a > 27 || shift <= 0 || shift >= 120) return 0;
    u128 x = u128(f) * k_powers_of_five[a];  // below 2^116
    u128 n = x >> shift;
    u128 rest = x & ((u128(1) << shift) - 1);
    u128 half = u128(1) << (shift - 1);
    if (rest > half || (rest == half && (n & 1))) ++n;
    return uint64_t(n);
  }
  // f x 2^(e - b) / 5^b: the dividend lies near 5^b x 10^14, below 2^110.
  int b = -a;
  if (b > 27 || e < b) return 0;
  u128 x = u128(f) << (e - b);
  uint64_t five = k_powers_of_five[b];
  u128 n = x / five;
  u128 rest = x - n * five;
  if (2 * rest > five || (2 * rest == five && (n & 1))) ++n;
  return uint64_t(n);
}

// The exponent form of the general real text straight from the bits: the
// digits "%.14e" gives (to_chars' precise scientific text, the same
// digits), its mantissa's zeros trimmed. Nil, nothing written, for
// magnitudes whose scale lies out of reach of scaled_rounded.
char *rounded_exponent_text(char *buffer, double value, double magnitude) {
  uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  int biased = int(bits >> 52);
  uint64_t f = (bits & 0x000FFFFFFFFFFFFFull) | 0x0010000000000000ull;
  int e = biased - 1075;
  // floor(log10(2^(e + 52))): k is it or one more.
  int k = ((biased - 1023) * 315653) >> 20;
  uint64_t n = scaled_rounded(f, e, k);
  if (n >= 1000000000000000ull) n = scaled_rounded(f, e, ++k);
  if (n < 100000000000000ull) return nullptr;  // out of reach (0)
  if (n == 1000000000000000ull) {  // rounded up to the next power of ten
    n = 100000000000000ull;
    ++k;
  }
  char *out = buffer;
  if (value < 0) *out++ = '-';
  uint64_t first = n / 100000000000000ull;
  uint64_t others = n - first * 100000000000000ull;
  *out++ = char('0' + first);
  if (others) {
    // Fourteen digits, two a step from the right, then cut after the
    // last that is not a zero.
    char digits[14];
    for (int i = 12; i >= 0; i -= 2) {
      std::memcpy(digits + i, k_pairs + 2 * (others % 100), 2);
      others /= 100;
    }
    int last = 13;
    while (digits[last] == '0') --last;
    *out++ = '.';
    std::memcpy(out, digits, 14);
    out += last + 1;
  }
  *out++ = 'e';
  *out++ = k < 0 ? '-' : '+';
  unsigned exponent = unsigned(k < 0 ? -k : k);
  if (exponent >= 100) {
    *out++ = char('0' + exponent / 100);
    exponent %= 100;
  }
  *out++ = k_pairs[2 * exponent];
  *out++ = k_pairs[2 * exponent + 1];
  *out = 0;
  return out;
}

// The same into the caller's buffer, which holds only the 22 characters of
// the general text and its NUL: the shortest digits may take 24, but no
// more than 23 from 10^-99 up to 10^100, where they are made in place.
// Magnitudes from 10^-13 to 10^41 or so are rounded from their bits.
char *general_exponent_text(char *buffer, double value, double magnitude) {
  if (char *end = rounded_exponent_text(buffer, value, magnitude)) return end;
  if (magnitude >= 1e-99 && magnitude < 1e100) return general_exponent_digits(buffer, value, magnitude);
  char scratch[32];
  char *end = general_exponent_digits(scratch, value, magnitude);
  size_t n = size_t(end - scratch) + 1;  // with the NUL; at most 23
  if (n >= 16) {
    std::memcpy(buffer, scratch, 16);
    std::memcpy(buffer + n - 16, scratch + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(buffer, scratch, 8);
    std::memcpy(buffer + n - 8, scratch + n - 8, 8);
  } else {
    std::memcpy(buffer, scratch, n);
  }
  return buffer + n - 1;
}

}  // namespace

extern "C" char *QC_pretty_format_double(char *buffer, double value) {
  if (std::isinf(value)) return write_text(buffer, "Inf");
  if (std::isnan(value)) return write_text(buffer, "NaN");
  if (value == 0) return write_text(buffer, "0");
  double magnitude = std::fabs(value);
  if (magnitude < 1e-4 || magnitude >= 1e6) {
    if (magnitude < k_smallest_normal) return exponent_text(buffer, 14, value);
    return general_exponent_text(buffer, value, magnitude);
  }
  return KOF_double_to_fixed_text(buffer, magnitude < 1 ? 12 : 10, value);
}

extern "C" char *KOF_float_to_text(char *buffer, float value) {
  if (std::isinf(value)) return write_text(buffer, "Inf");
  if (std::isnan(value)) return write_text(buffer, "NaN");
  if (value == 0) return write_text(buffer, "0");
  float magnitude = std::fabs(value);
  if (magnitude < 1e-4f || magnitude >= 1e6f) return exponent_text(buffer, 5, double(value));
  return KOF_float_to_fixed_text(buffer, 4, value);
}

namespace {

template <class Real>
bool same_value(Real a, Real b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The general form when it reads back exactly, else the shortest exact text.
template <class Real, class Pretty, class Read>
char *exact_text(char *buffer, Real value, Pretty pretty, Read read) {
  char *end = pretty(buffer, value);
  Real back = 0;
  if (read(buffer, uint32_t(end - buffer), &back) == uint32_t(end - buffer) && same_value(back, value))
    return end;
  // Shortest round trip; the C locale by construction.
  end = std::to_chars(buffer, buffer + 32, value).ptr;
  *end = 0;
  return end;
}

}  // namespace

// The general real text is tried without writing and reading it back: the
// shortest digits tell whether it reads back and what it is.
//  - Exponent form: the text holds the value rounded to 15 significant
//    digits. A normal value's shortest digits lie within half a unit in the
//    last place of it, far less than half a step of 15 digits; so with at
//    most 15 shortest digits the rounding gives those very digits (and the
//    texts agree), while with 16 or 17 it gives digits that do not read
//    back (else they would be the shorter ones).
//  - Fixed form with 10 or 12 decimals: shortest digits that need more
//    decimals mean the text cannot read back (any decimal text that reads
//    back has at least as many decimals as the shortest). With few enough
//    decimals the text is the shortest digits exactly when the writer's
//    scaled value equals them; when it does not (rounding in the scaling of
//    values near 10^6), the text is written and read back as before.
// Subnormal values, with fewer bits than 15 digits need, go the long way.

namespace {

// Any finite normal value, from the scientific digits.
char *exact_text_from_digits(char *buffer, double value, double magnitude) {
  Shortest_Digits s;
  shortest_digits(s, buffer, value);
  if (magnitude < 1e-4 || magnitude >= 1e6)
    return s.count > 15 ? make_shortest_text(s, value) : keep_scientific(s);
  int decimals = magnitude < 1 ? 12 : 10;
  int shift = decimals + s.exponent - (s.count - 1);
  if (shift < 0) return make_shortest_text(s, value);
  // As the fixed writer scales (the truncation floors a magnitude).
  uint64_t scaled = uint64_t(magnitude * k_powers_of_ten[decimals] + 0.5);
  if (scaled == scaled_digits(s, shift)) return make_fixed(s);
  return exact_text(buffer, value, QC_pretty_format_double, KOF_double_from_text);
}

}  // namespace

// Most values end in the shortest text, so that is written first, and the
// common cases are decided from it where it stands: a scientific text in
// the exponent range is the answer either way (the shortest text, or with
// at most 15 digits the general one too); a fixed text with more decimals
// than the general text has is the answer; one with fewer is the general
// text when the writer's scaled value equals its digits. The rest is
// worked out from the scientific digits.
extern "C" char *KOF_double_to_exact_text(char *buffer, double value) {
  double magnitude = std::fabs(value);
  if (!(magnitude >= k_smallest_normal) || std::isinf(value))
    return exact_text(buffer, value, QC_pretty_format_double, KOF_double_from_text);
  // At most 24 characters ("-1.2345678901234567e-308").
  char *end = std::to_chars(buffer, buffer + 24, value).ptr;
  int length = int(end - buffer);
  int sign = buffer[0] == '-' ? 1 : 0;
  bool scientific = length >= 5 && (buffer[length - 4] == 'e' || buffer[length - 5] == 'e');
  if (magnitude < 1e-4 || magnitude >= 1e6) {
    if (scientific) {
      *end = 0;
      return end;
    }
    // Below 10^-4 the text is always scientific. From 10^6 on, the fixed
    // text of a value with a fraction has a point and holds all the
    // shortest digits (no zeros lead): beyond 15 of them it is the answer.
    // (A whole number's fixed text may show more digits than the shortest.)
    if (length - sign - 1 > 15 && magnitude < 9007199254740992.0 &&
        double(int64_t(magnitude)) != magnitude) {
      *end = 0;
      return end;
    }
    return exact_text_from_digits(buffer, value, magnitude);
  }
  if (scientific) return exact_text_from_digits(buffer, value, magnitude);
  // Below 2^16 a fixed text is the answer either way. With more decimals
  // than the general text has it is the shortest; with as many or fewer,
  // the writer's scaling gives exactly its digits: the value lies within
  // half a unit in its last place (at most 2^-37, times 10^10 below 0.04)
  // of them, and the product and the added half each round by at most
  // 2^-4 below 2^50, so the sum stays well within half of 1 of them plus a
  // half, which the truncation floors to them.
  if (magnitude < 65536) {
    *end = 0;
    return end;
  }
  // The point (when there is one) follows the value's 5 or 6 integer
  // digits (its shortest text never reaches 10^6, a value of its own).
  int point = sign + (magnitude >= 100000 ? 6 : 5);
  if (point < length && buffer[point] != '.') return exact_text_from_digits(buffer, value, magnitude);
  int decimals_written = point < length ? length - point - 1 : 0;
  const int decimals = 10;
  if (decimals_written > decimals) {
    *end = 0;
    return end;
  }
  uint64_t digits = 0;
  for (int i = sign; i < point; ++i) digits = digits * 10 + uint64_t(buffer[i] - '0');
  for (int i = point + 1; i < length; ++i) digits = digits * 10 + uint64_t(buffer[i] - '0');
  uint64_t scaled = uint64_t(magnitude * k_powers_of_ten[decimals] + 0.5);
  if (scaled == digits * k_integer_powers[decimals - decimals_written]) {
    *end = 0;
    return end;
  }
  return exact_text_from_digits(buffer, value, magnitude);
}

extern "C" char *KOF_float_to_exact_text(char *buffer, float value) {
  return exact_text(buffer, value, KOF_float_to_text, KOF_float_from_text);
}

extern "C" char *KOF_value_to_text_by_kind(char *buffer, uint32_t kind, double value) {
  switch (kind) {
    case 1: return KOF_double_to_fixed_text(buffer, 12, value);
    case 3: return write_digits(buffer, truncated_unsigned(value), 10);
    case 4: return KOF_double_to_fixed_text(buffer, 12, percent_value(value));
    case 10: return KOF_float_to_fixed_text(buffer, 4, float(percent_value(value)));
    case 5: return write_digits(buffer, truncated_unsigned(value), 16);
    case 6: return write_digits(buffer, byte_value(value), 16);
    case 7: return write_digits(buffer, byte_value(value), 10);
    case 8: return QC_pretty_format_double(buffer, value * k_degrees_per_radian);
    case 9: return KOF_float_to_text(buffer, float(value));
    case 11:
      if (std::fabs(value - k_e) < 1e-12) return write_text(buffer, "e");
      if (std::fabs(value - k_pi) < 1e-12) return write_text(buffer, "p");
      return QC_pretty_format_double(buffer, value);
    default: return QC_pretty_format_double(buffer, value);
  }
}

extern "C" char *KOF_float_value_to_text_by_kind(char *buffer, uint32_t kind, float value) {
  switch (kind) {
    case 1: return KOF_float_to_fixed_text(buffer, 4, value);
    case 4:
    case 10: return KOF_float_to_fixed_text(buffer, 4, float(percent_value(value)));
    case 3:
    case 5:
    case 6:
    case 7:
    case 9: return KOF_value_to_text_by_kind(buffer, kind, double(value));
    case 8: return KOF_float_to_text(buffer, float(double(value) * k_degrees_per_radian));
    case 11:
      if (std::fabs(double(value) - k_e) < 1e-7) return write_text(buffer, "e");
      if (std::fabs(double(value) - k_pi) < 1e-7) return write_text(buffer, "p");
      return KOF_float_to_text(buffer, value);
    default: return KOF_float_to_text(buffer, value);
  }
}

// ---- Power notation -----------------------------------------------------------------

namespace {

// "%-20.*f"-style text in a 32-byte scratch with its blanks, then the zeros
// of its decimals trimmed; -1 when it does not fit.
int trimmed_fixed(char *scratch, int decimals, double value) {
  int n = ZQ_format_c_locale(scratch, 32, "%-20.*f", decimals, value);
  if (n < 0 || n >= 32) return -1;
  while (n > 0 && scratch[n - 1] == ' ') --n;
  return int(trim_decimals(scratch, size_t(n)));
}

char *write_failure(char *buffer, const char *text, uint32_t *status, KOF_Span *span) {
  std::memcpy(buffer, text, 3);
  if (status) *status = 0;
  if (span) *span = KOF_Span{0, 0};
  return buffer + 3;
}

}  // namespace

extern "C" char *KOF_format_power_notation(char *buffer, uint32_t notation, uint32_t decimals,
                                           uint32_t *status, KOF_Span *span, double value,
                                           double base, double threshold) {
  if (std::isinf(value)) return write_failure(buffer, "Inf", status, span);
  if (std::isnan(value)) return write_failure(buffer, "NaN", status, span);
  double magnitude = std::fabs(value);
  double mantissa;
  double exponent;
  if (magnitude <= threshold * 1e-12) {
    mantissa = 0;
    exponent = 1;
  } else if (notation == 2) {
    exponent = std::ceil(std::log10(magnitude));
    mantissa = 1;
  } else if (notation == 1 || notation == 3 || notation == 4) {
    exponent = std::ceil(std::log10(magnitude) / std::log10(base));
    mantissa = magnitude / std::pow(base, exponent);
  } else {
    exponent = std::floor(std::log10(magnitude) / std::log10(base) + 1e-12);
    mantissa = magnitude / std::pow(base, exponent);
  }
  if (!std::isfinite(exponent) || std::fabs(exponent) > 1e18 || decimals > 30)
    return write_failure(buffer, "Err", status, span);

  char mantissa_text[32];
  int m = trimmed_fixed(mantissa_text, int(decimals), value < 0 ? -mantissa : mantissa);
  if (m < 0) return write_failure(buffer, "Err", status, span);
  // A negative value whose mantissa prints without a sign (0) keeps its "-".
  if (value < 0 && mantissa_text[0] != '-') {
    if (m + 1 >= 32) return write_failure(buffer, "Err", status, span);
    std::memmove(mantissa_text + 1, mantissa_text, size_t(m));
    mantissa_text[0] = '-';
    ++m;
  }

  char base_text[32];
  int b = 0;
  switch (notation) {
    case 0: b = trimmed_fixed(base_text, 6, base); break;
    case 1: b = int(write_text(base_text, "2") - base_text); break;
    case 2: b = int(write_text(base_text, "10") - base_text); break;
    case 3: b = int(write_text(base_text, "e") - base_text); break;
    case 4: b = int(write_text(base_text, "p") - base_text); break;
    default: b = 0; break;
  }
  if (b < 0) return write_failure(buffer, "Err", status, span);

  char exponent_text_buffer[32];
  int x = ZQ_format_c_locale(exponent_text_buffer, sizeof exponent_text_buffer, "%ld", long(exponent));
  if (x < 0 || x >= 32) return write_failure(buffer, "Err", status, span);
  while (x > 0 && exponent_text_buffer[x - 1] == ' ') --x;

  char *out = buffer;
  std::memcpy(out, mantissa_text, size_t(m));
  out += m;
  *out++ = ' ';
  std::memcpy(out, base_text, size_t(b));
  out += b;
  uint32_t first = uint32_t(out - buffer);
  std::memcpy(out, exponent_text_buffer, size_t(x));
  out += x;
  if (span) *span = KOF_Span{first, x > 0 ? first + uint32_t(x) - 1 : first};
  if (status) *status = 3;
  return out;
}

extern "C" char *KOF_format_power_of_ten(char *buffer, uint32_t decimals, double value) {
  return KOF_format_power_notation(buffer, 2, decimals, nullptr, nullptr, value, 10, 1e-12);
}

// ---- Value kinds ----------------------------------------------------------------------

extern "C" double KOF_value_for_kind(uint32_t kind, double stored) {
  switch (kind) {
    case 3:
    case 5: return double(truncated_unsigned(stored));
    case 4:
    case 10: return percent_value(stored);
    case 6:
    case 7: return double(byte_value(stored));
    case 8: return stored * k_degrees_per_radian;
    default: return stored;
  }
}

extern "C" double KOF_value_from_kind(uint32_t kind, double shown) {
  switch (kind) {
    case 4:
    case 10: return shown / 100.0;
    case 6:
    case 7: return shown / 255.0;
    case 8: return shown * k_radians_per_degree;
    default: return shown;
  }
}

namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether the word (lower case) stands at `at`, in any case, and is followed
// by the end of the run or white space.
bool word_at(const char *text, uint32_t length, uint32_t at, const char *word) {
  uint32_t n = uint32_t(std::strlen(word));
  if (length - at < n) return false;
  for (uint32_t i = 0; i < n; ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return at + n == length || is_blank(text[at + n]);
}

}  // namespace

extern "C" uint32_t KOF_find_number_start(const char *text, uint32_t length) {
  if (!text) return length;
  for (uint32_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) return i;
    if (word_at(text, length, i, "nan") || word_at(text, length, i, "inf") ||
        word_at(text, length, i, "infinity"))
      return i;
  }
  return length;
}

// ---- Runs of text -------------------------------------------------------------------------

namespace {

// 1 equal, 2 a before b, 3 a after b.
int compare_runs(const char *a, uint32_t a_length, const char *b, uint32_t b_length) {
  uint32_t n = a_length < b_length ? a_length : b_length;
  int r = n ? std::memcmp(a, b, n) : 0;
  if (r < 0) return 2;
  if (r > 0) return 3;
  if (a_length == b_length) return 1;
  return a_length < b_length ? 2 : 3;
}

}  // namespace

extern "C" int32_t KOF_sorted_name_table_find(const char *name, uint32_t name_length,
                                              uint32_t count, const KOF_C_String *table) {
  if (count == 0 || !table) return -1;
  auto compare = [&](uint32_t i) {
    return compare_runs(name, name_length, table[i].char_c_array, table[i].length);
  };
  if (count == 1) return compare(0) == 1 ? 0 : -1;
  uint32_t low = 0, high = count - 1, probe = count / 2;
  for (;;) {
    int r = compare(probe);
    if (r == 1) return int32_t(probe);
    if (r == 2) {
      if (probe == low) return -1;
      high = probe - 1;
    } else {
      if (probe == high) return -1;
      low = probe + 1;
    }
    probe = low + (high - low + 1) / 2;
  }
}

extern "C" uint8_t KOF_is_ascii(const char *text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i)
    if (uint8_t(text[i]) & 0x80) return 0;
  return 1;
}

extern "C" uint8_t KOF_needs_text_decoding(const char *text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i)
    if ((uint8_t(text[i]) & 0x80) || text[i] == '\\') return 1;
  return 0;
}

extern "C" void KOF_number_text_class_setup(int32_t) {}
