/*
 * Turns integers and floating-point values into short decimal text written straight into the
 * caller's buffer. Each exported function takes the write position and returns the position just
 * past the last character, so calls can be chained; no terminating zero is written and no room is
 * checked. Two helpers carry the floating-point work, one truncating a scaled product to an
 * integer, the other rounding to a number of fraction digits. NaN becomes "0" in both.
 */
#include "engine/pagewriter/hk_decimal_text.h"

#include <cmath>

namespace {

constexpr uint64_t k_powers[10] = {1,      10,      100,      1000,      10000,
                                   100000, 1000000, 10000000, 100000000, 1000000000};

// Zero counts as one digit, matching the do-while in write_digits, which writes "0" for it.
inline uint32_t digit_count(uint64_t v) {
  uint32_t n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

// Writes the digits of v, most significant first, without reversing.
inline char *write_digits(char *d, uint64_t v) {
  const uint32_t n = digit_count(v);
  char *end = d + n;
  char *p = end;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  return end;
}

// Truncates a product toward zero into the signed 32-bit range.
inline int64_t clamp_truncate_32(double p) {
  // The limits come before the cast because converting an out-of-range double to an integer is
  // undefined; infinities end at the limits too.
  if (p >= 2147483647.0) return 2147483647;
  if (p <= -2147483647.0) return -2147483647;
  return static_cast<int64_t>(p);
}

char *write_scaled(char *d, double product) {
  if (std::isnan(product)) {
    *d++ = '0';
    return d;
  }
  int64_t i = clamp_truncate_32(product);
  // Tested after truncation, so -0.5 gives "0" and not "-0".
  if (i == 0) {
    *d++ = '0';
    return d;
  }
  if (i < 0) {
    *d++ = '-';
    i = -i;
  }
  return write_digits(d, static_cast<uint64_t>(i));
}

char *write_decimal(char *d, uint32_t n, double value) {
  if (std::isnan(value)) {
    *d++ = '0';
    return d;
  }
  // Keeps the index inside k_powers, whose last entry is 10^9.
  if (n > 9) n = 9;
  const double m = std::fabs(value);
  // Rounding works on the magnitude, so halves move away from zero for both signs.
  const double scaled = std::floor(static_cast<double>(k_powers[n]) * m + 0.5);
  // Largest R the text may hold (19 digits).
  constexpr uint64_t k_limit = 9223372036854775807ull;
  uint64_t r = scaled < 9223372036854775807.0 ? static_cast<uint64_t>(scaled) : k_limit;
  if (r == 0) {
    *d++ = '0';
    return d;
  }
  if (value < 0) *d++ = '-';
  // Counted before zeros are stripped, since integer_digits needs the full length.
  const uint32_t digits = digit_count(r);
  uint32_t removed = 0;
  // Stops after n zeros so that integer zeros survive: 100 with n = 2 goes from 10000 back to 100.
  while (removed < n && r % 10 == 0) {
    r /= 10;
    ++removed;
  }
  const uint32_t integer_digits = digits > n ? digits - n : 0;
  const uint32_t fraction_digits = n - removed;
  if (fraction_digits == 0) return write_digits(d, r);
  // The kept digits, padded on the left with the fraction's leading zeros.
  const uint32_t total = integer_digits + fraction_digits;
  char tmp[24];
  char *p = tmp + total;
  for (uint32_t i = 0; i < total; ++i) {
    *--p = static_cast<char>('0' + r % 10);
    r /= 10;
  }
  // Below 1 there are no integer digits: 0.05 with n = 2 has r = 5, tmp "05" and text ".05".
  for (uint32_t i = 0; i < integer_digits; ++i) *d++ = tmp[i];
  *d++ = '.';
  for (uint32_t i = integer_digits; i < total; ++i) *d++ = tmp[i];
  return d;
}

}  // namespace

extern "C" char *HK_format_unsigned_decimal(char *d, uint32_t value) { return write_digits(d, value); }

extern "C" char *HK_format_signed_decimal(char *d, int32_t value) {
  if (value == 0) {
    *d++ = '0';
    return d;
  }
  int64_t v = value;
  if (v < -2147483647) v = -2147483647;  // the most negative value is outside the range
  if (v < 0) {
    *d++ = '-';
    v = -v;
  }
  return write_digits(d, static_cast<uint64_t>(v));
}

extern "C" char *HK_format_scaled_float(char *d, uint32_t scale, float value) {
  // The product is rounded to float before truncation: 10 times 0.7f gives 7, where a double
  // product would truncate to 6.
  const float product = static_cast<float>(scale) * value;
  return write_scaled(d, product);
}

extern "C" char *HK_format_scaled_double(char *d, uint32_t scale, double value) {
  return write_scaled(d, static_cast<double>(scale) * value);
}

extern "C" char *HK_format_float_decimal(char *d, uint32_t fraction_digits, float value) {
  return write_decimal(d, fraction_digits, static_cast<double>(value));
}

extern "C" char *HK_format_double_decimal(char *d, uint32_t fraction_digits, double value) {
  return write_decimal(d, fraction_digits, value);
}

extern "C" char *HK_write_fixed_decimal(char *d, uint32_t fraction_digits, double value) {
  return HK_format_double_decimal(d, fraction_digits, value);
}
