// The readers of doubles and floats from text: the exact one-step and
// one-product readers of decimal texts, std::from_chars where they give
// up, the C reader for the rest (hexadecimal, "inf", "nan"), the run
// reader and the readers by kind of value.
#include "foundation/base/kof_number_text.h"

#include "foundation/base/kof_c_locale.h"
#include "foundation/base/kof_number_text_parts.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

const double k_exact_powers_of_ten[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Eight digits at once: whether the eight characters at `p` are all digits,
// and their value (the bytes read as one little-endian word).
inline uint64_t load_eight_characters(const char *p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

inline bool are_eight_digits(uint64_t word) {
  return ((word & 0xF0F0F0F0F0F0F0F0ull) | (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ==
         0x3333333333333333ull;
}

inline uint32_t eight_digits_value(uint64_t word) {
  word -= 0x3030303030303030ull;
  word = word * 10 + (word >> 8);
  word = (((word & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((word >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
  return uint32_t(word);
}

inline bool is_digit(char c) { return uint32_t(c - '0') <= 9u; }

constexpr uint64_t k_integer_powers_of_ten[20] = {
    1ull,           10ull,           100ull,           1000ull,           10000ull,
    100000ull,      1000000ull,      10000000ull,      100000000ull,      1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull, 10000000000000000ull, 100000000000000000ull, 1000000000000000000ull,
    10000000000000000000ull};

// The digits of a decimal text gathered in two words: the first ones in
// `head` while it holds them all (at most 19), the rest in `tail`, so that
// the value of the digits is head * 10^tail_count + tail.
struct Decimal_Digits {
  uint64_t head = 0, tail = 0;
  uint32_t head_count = 0, tail_count = 0;
  // Adds `n` digits of value `v`; false once the tail would pass 19 digits.
  bool add(uint64_t v, uint32_t n, uint64_t scale) {
    if (tail_count == 0 && head_count + n <= 19) {
      head = head * scale + v;
      head_count += n;
      return true;
    }
    if (tail_count + n > 19) return false;
    tail = tail * scale + v;
    tail_count += n;
    return true;
  }
};

// How many of the eight characters of `word` (the first in the low byte)
// are digits before the first that is not.
inline uint32_t leading_digit_count(uint64_t word) {
  // A byte of `other` is zero for a digit (as in are_eight_digits; a carry
  // out of a byte only reaches those after a character that is no digit).
  uint64_t other = ((word & 0xF0F0F0F0F0F0F0F0ull) | (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ^
                   0x3333333333333333ull;
  return other ? uint32_t(std::countr_zero(other)) / 8 : 8;
}

// The value of the first `count` (1 to 8) characters of `word`, digits:
// moved up to the word's end, "0"s before them.
inline uint32_t leading_digits_value(uint64_t word, uint32_t count) {
  if (count < 8) word = (word << (8 * (8 - count))) | (0x3030303030303030ull >> (8 * count));
  return eight_digits_value(word);
}

// Reads the digits at `p` (within [text, end)) into `digits`, eight
// characters a step, the last step's digits counted in the word; answers
// where they end, or nil when there are more than the two words hold.
inline const char *read_digits(const char *text, const char *p, const char *end, Decimal_Digits *digits) {
  for (; end - p >= 8; p += 8) {
    uint64_t word = load_eight_characters(p);
    uint32_t n = leading_digit_count(word);
    if (n == 8) {
      if (!digits->add(eight_digits_value(word), 8, 100000000)) return nullptr;
      continue;
    }
    if (n && !digits->add(leading_digits_value(word, n), n, k_integer_powers_of_ten[n])) return nullptr;
    return p + n;
  }
  if (p == end) return p;
  uint32_t n = 0;
  uint64_t v = 0;
  if (end - text >= 8) {
    // The last characters (fewer than eight) as the top of the text's last
    // eight, moved down; the bytes above them are zero, no digits.
    uint32_t left = uint32_t(end - p);
    uint64_t word = load_eight_characters(end - 8) >> (8 * (8 - left));
    n = leading_digit_count(word);
    if (n) v = leading_digits_value(word, n);
  } else {
    for (const char *q = p; q < end && is_digit(*q); ++q, ++n) v = v * 10 + uint32_t(*q - '0');
  }
  if (n && !digits->add(v, n, k_integer_powers_of_ten[n])) return nullptr;
  return p + n;
}

using Wide = unsigned __int128;

inline int bit_length(Wide v) {
  uint64_t high = uint64_t(v >> 64);
  return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(uint64_t(v));
}

// `magnitude` times 2^`shift`, rounded to the nearest double (half to
// even) as a correct reader rounds: `below` says the exact value lies
// above `magnitude` by less than one unit (a remainder was dropped). The
// magnitudes and shifts the readers below give are far inside the normal
// range.
double round_to_double(Wide magnitude, bool below, int shift) {
  int bits = bit_length(magnitude);
  uint64_t mantissa;
  if (bits <= 53) {
    // Exact (nothing was dropped where this is reached).
    mantissa = uint64_t(magnitude) << (53 - bits);
    shift -= 53 - bits;
  } else {
    int drop = bits - 53;
    mantissa = uint64_t(magnitude >> drop);
    Wide rest = magnitude & ((Wide(1) << drop) - 1);
    Wide half = Wide(1) << (drop - 1);
    if (rest > half || (rest == half && (below || (mantissa & 1)))) ++mantissa;
    if (mantissa == uint64_t(1) << 53) {
      mantissa >>= 1;
      ++drop;
    }
    shift += drop;
  }
  uint64_t word = (uint64_t(shift + 52 + 1023) << 52) | (mantissa & ((uint64_t(1) << 52) - 1));
  return std::bit_cast<double>(word);
}

// `dividend` / `divisor` and its remainder, where the quotient fits in 64
// bits (the caller shifts the dividend so that it does): one divq on x86-64.
[[gnu::always_inline]] inline uint64_t divide_wide(Wide dividend, uint64_t divisor, uint64_t *remainder) {
#if defined(__x86_64__) && defined(__GNUC__)
  uint64_t quotient;
  asm("divq %4"
      : "=a"(quotient), "=d"(*remainder)
      : "a"(uint64_t(dividend)), "d"(uint64_t(dividend >> 64)), "rm"(divisor)
      : "cc");
  return quotient;
#else
  *remainder = uint64_t(dividend % divisor);
  return uint64_t(dividend / divisor);
#endif
}

// The value of `digits` times 10^`power`, rounded once, where the product
// or quotient can be formed exactly in 128 bits: a product below 2^128,
// or a division by 10^1 to 10^19 (the remainder says which way a half
// goes). False for other powers.
bool wide_decimal_value(Wide digits, int power, double *value) {
  if (digits == 0) {
    *value = 0;
    return true;
  }
  if (power >= 0) {
    Wide product = digits;
    for (; power > 0; power -= power > 19 ? 19 : power)
      if (__builtin_mul_overflow(product, Wide(k_integer_powers_of_ten[power > 19 ? 19 : power]), &product)) return false;
    *value = round_to_double(product, false, 0);
    return true;
  }
  if (power < -19) return false;
  uint64_t divisor = k_integer_powers_of_ten[-power];
  // The dividend shifted up as far as keeps the quotient within 64 bits:
  // at least 63 bits of it, ten more than a double keeps.
  int shift = (64 - std::countl_zero(divisor)) + 63 - bit_length(digits);
  if (shift < 0) return false;
  Wide dividend = digits << shift;
  uint64_t remainder;
  const uint64_t quotient = divide_wide(dividend, divisor, &remainder);
  *value = round_to_double(quotient, remainder != 0, -shift);
  return true;
}

// The decimal text at `text` (no sign, at most `length` characters) read
// exactly in one pass where its digits (at most 19) are below 2^53 and the
// power of ten lies within 10^-22 to 10^22: one multiplication or division
// of doubles rounds as a correct reader does. Answers the characters read,
// or 0 for any other text (more digits, larger values or powers, an
// exponent mark without digits), which from_chars then reads.
inline __attribute__((always_inline)) uint32_t short_exact_decimal_text(const char *text, uint32_t length,
                                                                        double *value) {
  const char *p = text;
  const char *end = text + length;
  uint64_t digits = 0;
  while (p < end && uint32_t(*p - '0') <= 9u) digits = digits * 10 + uint32_t(*p++ - '0');
  uint32_t count = uint32_t(p - text);
  uint32_t scale = 0;  // decimals after the point
  if (p < end && *p == '.') {
    const char *decimals = ++p;
    while (end - p >= 8) {
      uint64_t word = load_eight_characters(p);
      if (!are_eight_digits(word)) break;
      digits = digits * 100000000 + eight_digits_value(word);
      p += 8;
    }
    while (p < end && uint32_t(*p - '0') <= 9u) digits = digits * 10 + uint32_t(*p++ - '0');
    scale = uint32_t(p - decimals);
    count += scale;
  }
  // At most 19 digits cannot overflow; the value must be below 2^53.
  if (count == 0 || count > 19 || digits > (uint64_t(1) << 53)) return 0;
  int exponent = 0;
  if (p < end && (*p | 0x20) == 'e') {
    const char *q = p + 1;
    bool negative = false;
    if (q < end && (*q == '-' || *q == '+')) negative = *q++ == '-';
    const char *first = q;
    while (q < end && uint32_t(*q - '0') <= 9u && q - first < 4) exponent = exponent * 10 + (*q++ - '0');
    if (q == first || (q < end && uint32_t(*q - '0') <= 9u)) return 0;
    if (negative) exponent = -exponent;
    p = q;
  }
  int power = exponent - int(scale);
  double v = double(digits);
  if (digits == 0) v = 0;
  else if (power >= 0 && power <= 22) v *= k_exact_powers_of_ten[power];
  else if (power < 0 && power >= -22) v /= k_exact_powers_of_ten[-power];
  else return 0;
  *value = v;
  return uint32_t(p - text);
}

// The decimal text at `text` (no sign, at most `length` characters) of
// more than 19 digits read exactly without from_chars, which reads such a
// run twice and often goes on to its slow exact comparison: a text of at
// most 38 digits whose value is formed exactly in 128 bits (see
// wide_decimal_value) is rounded from that. Answers the characters read, or
// 0 for any other text, which from_chars then reads: more digits, larger
// powers, an exponent mark without digits.
uint32_t wide_exact_decimal_text(const char *text, uint32_t length, double *value) {
  const char *end = text + length;
  Decimal_Digits digits;
  const char *p = read_digits(text, text, end, &digits);
  if (!p) return 0;
  uint32_t scale = 0;  // decimals after the point
  if (p < end && *p == '.') {
    const char *decimals = p + 1;
    p = read_digits(text, decimals, end, &digits);
    if (!p) return 0;
    scale = uint32_t(p - decimals);
  }
  if (digits.head_count == 0) return 0;  // no digits (or only leading ones past the words)
  int exponent = 0;
  if (p < end && (*p | 0x20) == 'e') {
    const char *q = p + 1;
    bool negative = false;
    if (q < end && (*q == '-' || *q == '+')) negative = *q++ == '-';
    const char *first = q;
    while (q < end && is_digit(*q) && q - first < 4) exponent = exponent * 10 + (*q++ - '0');
    if (q == first || (q < end && is_digit(*q))) return 0;
    if (negative) exponent = -exponent;
    p = q;
  }
  int power = exponent - int(scale);
  Wide whole = Wide(digits.head) * k_integer_powers_of_ten[digits.tail_count] + digits.tail;
  if (!wide_decimal_value(whole, power, value)) return 0;
  return uint32_t(p - text);
}


// One byte 0x80 for each of the eight characters of `word` that is not a
// digit, 0 for each digit. (A byte from 0xFA up carries into the next one
// and may mark a '9' after it too; a text with such a byte is no run of
// digits either way.)
inline uint64_t non_digit_bytes(uint64_t word) {
  uint64_t x = ((word & 0xF0F0F0F0F0F0F0F0ull) | (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ^
               0x3333333333333333ull;
  return (((x & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | x) & 0x8080808080808080ull;
}

inline bool is_digit_or_point(char c) { return is_digit(c) | (c == '.'); }

// Whether the text at `text` (no sign, `length` characters, 20 or more)
// begins with a run of more than 19 digits, a point among them or not: the
// runs from_chars reads slowly, which the wide reader takes. Only the first
// 21 characters are looked at.
bool starts_many_digits(const char *text, uint32_t length) {
  const uint64_t a = non_digit_bytes(load_eight_characters(text));
  const uint64_t b = non_digit_bytes(load_eight_characters(text + 8));
  // Characters 16 to 20, or 16 to 19 in a text of 20.
  const uint64_t c = length >= 21 ? non_digit_bytes(load_eight_characters(text + 13)) >> 24
                                  : non_digit_bytes(load_eight_characters(text + 12)) >> 32;
  if ((a | b | c) == 0) return true;
  // Else one point among 21 characters: one byte marked in all.
  if (length < 21) return false;
  uint64_t marked;
  int at;
  if (a) {
    if (b | c) return false;
    marked = a, at = 0;
  } else if (b) {
    if (c) return false;
    marked = b, at = 8;
  } else {
    marked = c, at = 16;
  }
  if (marked & (marked - 1)) return false;
  at += std::countr_zero(marked) / 8;
  return text[at] == '.';
}

// The number at `from` read by from_chars; 0 when it reads none. Strtod
// would read on into a hexadecimal or special form only after "0x", "inf"
// or "nan", excluded before; the characters read are the same.
template <class Real>
inline __attribute__((always_inline)) uint32_t read_from_chars(const char *text, uint32_t length, uint32_t from,
                                                               Real *value) {
  Real v;
  std::from_chars_result read = std::from_chars(text + from, text + length, v);
  if (read.ec != std::errc()) return 0;
  if (value) *value = v;
  return uint32_t(read.ptr - text);
}

// The table of 128-bit powers of five (k_wide_powers_of_five and its bounds).
#include "foundation/base/kof_powers_of_five.inc"

// `digits` (not 0, at most 19 decimal digits) times 10^`power` (within the
// table's bounds) rounded to the nearest double, half to even: the digits
// moved up to the word's top times the power of five's high word, and its
// low word too where the product's bits below the mantissa and its two
// rounding bits are all ones (a carry from below could change them). The
// product's top 55 bits then decide the rounding but where they lie exactly
// half way, which only digits times 5^power of at most 128 bits can (a
// power from -4 to 23), and where its low bits are all ones past the powers
// whose table entries are exact (-27 to 55), which the check leaves to the
// caller. False too for a value that rounds to zero or to infinity, which
// from_chars reports as out of range.
[[gnu::always_inline]] inline bool decimal_power_value(uint64_t digits, int power, double *value) {
  const int lead = std::countl_zero(digits);
  const uint64_t w = digits << lead;
  const uint64_t *five = k_wide_powers_of_five[power - k_smallest_wide_power_of_five];
  const Wide first = Wide(w) * five[0];
  uint64_t high = uint64_t(first >> 64), low = uint64_t(first);
  if ((high & 0x1FF) == 0x1FF) [[unlikely]] {
    const uint64_t second = uint64_t((Wide(w) * five[1]) >> 64);
    low += second;
    high += low < second;
    if (low == ~uint64_t(0) && (power < -27 || power > 55)) return false;
  }
  const int upper = int(high >> 63);
  const int shift = upper + 9;
  uint64_t mantissa = high >> shift;
  // floor(power * log2(10)) + 63, and the exponent's bias.
  int exponent = ((217706 * power) >> 16) + 63 + upper - lead + 1023;
  if (exponent <= 0) [[unlikely]] {
    // Below the normal range: the mantissa moved down to the smallest
    // exponent and rounded (no exact half lies down there); a mantissa
    // rounded up to 2^52 is the smallest normal number, the same bits.
    if (1 - exponent >= 64) return false;
    mantissa >>= 1 - exponent;
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa == 0) return false;
    *value = std::bit_cast<double>(mantissa);
    return true;
  }
  // Exactly half way (nothing but zeros dropped below the rounding bit):
  // an even mantissa stays.
  if (low <= 1 && power >= -4 && power <= 23 && (mantissa & 3) == 1 && (mantissa << shift) == high)
    mantissa &= ~uint64_t(1);
  mantissa += mantissa & 1;
  mantissa >>= 1;
  if (mantissa >= (uint64_t(2) << 52)) {
    mantissa = uint64_t(1) << 52;
    ++exponent;
  }
  if (exponent >= 0x7FF) return false;
  *value = std::bit_cast<double>((uint64_t(exponent) << 52) | (mantissa & ((uint64_t(1) << 52) - 1)));
  return true;
}

// A number at `digits` (after the white space and the sign, which begins
// at `start`) that may be a run of more than 19 digits: such a run by the
// wide reader (the same value, faster), the rest, and what the wide reader
// does not take, by from_chars. Out of line, so that the common path keeps
// few registers.
[[gnu::noinline]] uint32_t long_number_from_text(const char *text, uint32_t length, uint32_t digits, uint32_t start,
                                                 double *value) {
  double exact;
  if (starts_many_digits(text + digits, length - digits))
    if (uint32_t used = wide_exact_decimal_text(text + digits, length - digits, &exact)) {
      if (value) *value = text[start] == '-' ? -exact : exact;
      return digits + used;
    }
  return read_from_chars(text, length, start, value);
}

// One bit for each of the eight characters of `word` that is not a digit,
// the first character's the lowest (see non_digit_bytes: the first marked
// character is always one, and the one after a point too).
inline uint32_t non_digit_bits(uint64_t word) {
  // Each byte's top bit moved to bit 56 + its place; the partial products
  // all fall on different bits, so nothing carries.
  return uint32_t((non_digit_bytes(word) * 0x0002040810204081ull) >> 56);
}

// The value of the first `count` (1 to 8) characters of `word`, digits,
// without a branch on the count (see leading_digits_value).
inline uint64_t first_digits_value(uint64_t word, uint32_t count) {
  const uint32_t drop = 8 * (8 - count);
  return eight_digits_value((word << drop) | (0x3030303030303030ull & ~(~uint64_t(0) << drop)));
}

// The decimal text at `text` (no sign, `length` characters, at least 17)
// of the form digits[.digits][e[sign]digits] with at most 15 digits before
// the point, 9 to 23 characters before the exponent and at most 19
// significant digits, read in one pass with few branches: the first 24
// characters (or all) in three words, where the point and the end of the
// digits are told by one mask of the characters that are no digits; the
// point taken out of the first two words (the digits before it moved up one
// place); the digits' value from the three words' values, the last two
// only as far as the digits go; the power of ten from the point and the
// exponent, and decimal_power_value. Answers the characters read, or 0 for
// any other text, which the caller hands on.
[[gnu::always_inline]] inline uint32_t power_decimal_text(const char *text, uint32_t length, double *value) {
  const uint64_t a = load_eight_characters(text), b = load_eight_characters(text + 8);
  // Characters 16 to 23; in a shorter text the last eight moved down, the
  // bytes past its end zero (no digits).
  const uint32_t past = length < 24 ? 24 - length : 0;
  const uint64_t c = load_eight_characters(text + 16 - past) >> (8 * past);
  const uint32_t marks = non_digit_bits(a) | (non_digit_bits(b) << 8) | (non_digit_bits(c) << 16) | (1u << 24);
  const uint32_t first = uint32_t(std::countr_zero(marks));
  const bool point = first < length && text[first] == '.';
  const uint32_t end = point ? uint32_t(std::countr_zero(marks & (marks - 1))) : first;
  // Digits before the point, the digits' end, digits after the point.
  if (first > 15 || end < 9 || end > 23 || end == first + 1) return 0;
  Wide digits_word = Wide(a) | (Wide(b) << 64);
  if (point) {
    const Wide before = (Wide(1) << (8 * first)) - 1;
    digits_word = ((digits_word & before) << 8) | (digits_word & ~((before << 8) | 0xFF)) | 0x30;
  }
  // Now the digits fill places 0 to end - 1 (place 0 a '0' where there was
  // a point): eight in the first word, n1 in the second, n2 in the third.
  const uint32_t n1 = end < 16 ? end - 8 : 8, n2 = end > 16 ? end - 16 : 0;
  const uint64_t v0 = eight_digits_value(uint64_t(digits_word));
  const uint64_t v1 = first_digits_value(uint64_t(digits_word >> 64), n1);
  const uint64_t v2 = n2 ? first_digits_value(c, n2) : 0;
  // More than 19 significant digits: v0 reaches past the 19 - n1 - n2
  // places left for it (all its eight while n1 + n2 is 11 or less).
  if (v0 >= k_integer_powers_of_ten[19 - n1 - n2]) return 0;
  const uint64_t digits = v0 * k_integer_powers_of_ten[n1 + n2] + v1 * k_integer_powers_of_ten[n2] + v2;
  int power = point ? -int(end - first - 1) : 0;
  uint32_t used = end;
  if (end < length && (text[end] | 0x20) == 'e') {
    const char *const stop = text + length;
    const char *q = text + end + 1;
    bool minus = false;
    if (q < stop && (*q == '-' || *q == '+')) minus = *q++ == '-';
    const char *exponent_digits = q;
    int exponent = 0;
    while (q < stop && is_digit(*q) && q - exponent_digits < 4) exponent = exponent * 10 + (*q++ - '0');
    if (q == exponent_digits || (q < stop && is_digit(*q))) return 0;
    power += minus ? -exponent : exponent;
    used = uint32_t(q - text);
  }
  if (digits == 0) {
    *value = 0;
    return used;
  }
  if (power < k_smallest_wide_power_of_five || power > k_largest_wide_power_of_five) return 0;
  if (!decimal_power_value(digits, power, value)) return 0;
  return used;
}

// A number at `digits` (after the white space and the sign, which begins
// at `start`; 17 characters or more) past the short exact form: the power
// reader, and what it does not take: a run of more than 19 digits by the
// wide reader, the rest by from_chars. Out of line, so that the common path
// keeps few registers.
[[gnu::noinline]] uint32_t power_number_from_text(const char *text, uint32_t length, uint32_t digits,
                                                  uint32_t start, double *value) {
  double read;
  if (uint32_t used = power_decimal_text(text + digits, length - digits, &read)) {
    if (value) *value = text[start] == '-' ? -read : read;
    return digits + used;
  }
  // A run of more than 19 digits has 20 characters or more, does not begin
  // with a zero (from_chars skips those itself) and has a digit or the
  // point at its 16th and 20th.
  const char *run = text + digits;
  if (length - digits >= 20 && run[0] != '0' && is_digit_or_point(run[15]) && is_digit_or_point(run[19]))
    return long_number_from_text(text, length, digits, start, value);
  return read_from_chars(text, length, start, value);
}

// A number at `digits` (after the white space and the sign, which begins
// at `start`) of more than 20 characters before a two-digit exponent, not
// led by a zero, a digit or the point at its 20th: mostly a run of more
// than 19 digits (the texts "%.20g" writes), which the wide reader takes;
// else (a longer exponent, another token after the number) the power
// reader, and from_chars for what neither takes. Out of line too.
[[gnu::noinline]] uint32_t run_number_from_text(const char *text, uint32_t length, uint32_t digits, uint32_t start,
                                                double *value) {
  double read;
  if (starts_many_digits(text + digits, length - digits)) {
    if (uint32_t used = wide_exact_decimal_text(text + digits, length - digits, &read)) {
      if (value) *value = text[start] == '-' ? -read : read;
      return digits + used;
    }
  } else if (uint32_t used = power_decimal_text(text + digits, length - digits, &read)) {
    if (value) *value = text[start] == '-' ? -read : read;
    return digits + used;
  }
  return read_from_chars(text, length, start, value);
}

// A number at `digits` (after the white space and the sign, which begins
// at `start`) of at most 16 digits or so: the short exact form, or
// from_chars for what it does not take. Out of line too.
[[gnu::noinline]] uint32_t short_number_from_text(const char *text, uint32_t length, uint32_t digits, uint32_t start,
                                                  double *value) {
  double exact;
  if (uint32_t used = short_exact_decimal_text(text + digits, length - digits, &exact)) {
    if (value) *value = text[start] == '-' ? -exact : exact;
    return digits + used;
  }
  return read_from_chars(text, length, start, value);
}

// The common decimal forms ([space][sign]digits[.digits][e[sign]digits])
// through from_chars, which rounds as strtod does and needs neither a copy
// nor a locale. Anything else (hexadecimal, inf, nan, out of range, a lone
// point) answers 0 and goes the general way. Out of line: the texts most
// numbers are written as take the way below.
template <class Real>
[[gnu::noinline]] uint32_t checked_decimal_from_chars(const char *text, uint32_t length, Real *value) {
  if (!text || length == 0) return 0;
  uint32_t i = 0;
  while (is_c_space(text[i]))
    if (++i == length) return 0;
  // from_chars reads a minus sign itself (not a plus).
  uint32_t start = i;
  if (text[i] == '-' || text[i] == '+') {
    if (text[i] == '+') start = i + 1;
    if (++i == length) return 0;
  }
  const char *digits = text + i;
  const uint32_t rest = length - i;
  const char first = digits[0];
  if (!is_digit_or_point(first)) return 0;
  if (first == '0' && rest > 1 && (digits[1] | 0x20) == 'x') return 0;
  if constexpr (sizeof(Real) == sizeof(double)) {
    // A text of at most 16 characters before an exponent of two digits
    // holds at most 16 digits, mostly below 2^53: the short exact form reads
    // it in one pass, faster than from_chars, which takes what it does not.
    // Longer texts go to from_chars straight away, so that their digits are
    // not scanned twice; but a run of more than 19 digits, which has 20
    // characters or more, does not begin with a zero (from_chars skips
    // those itself) and has a digit or the point at its 16th and 20th, goes
    // to the wide reader.
    const uint32_t before_exponent = rest >= 4 && (digits[rest - 4] | 0x20) == 'e' ? rest - 4 : rest;
    if (before_exponent <= 16) return short_number_from_text(text, length, i, start, value);
    if (rest >= 20 && first != '0' && is_digit_or_point(digits[15]) && is_digit_or_point(digits[19]))
      return long_number_from_text(text, length, i, start, value);
  }
  return read_from_chars(text, length, start, value);
}

// The same, the texts most numbers are written as told apart first with
// few instructions: no white space or plus, a digit first (after a minus),
// not "0x". Those go to the short exact form, the power reader, the wide
// reader or from_chars (the first three out of line, so that this path
// keeps few registers); the others to checked_decimal_from_chars.
template <class Real>
[[gnu::always_inline]] inline uint32_t decimal_from_chars(const char *text, uint32_t length, Real *value) {
  if (!text || length == 0) return 0;
  if constexpr (sizeof(Real) == sizeof(double)) {
    const uint32_t minus = text[0] == '-';
    const uint32_t rest = length - minus;
    const char *digits = text + minus;
    if (rest >= 2 && is_digit(digits[0]) && !(digits[0] == '0' && (digits[1] | 0x20) == 'x')) {
      if (rest > 24) {
        // A number at the front of a longer run (a column of numbers in
        // one buffer): the length says nothing of its own, so its
        // characters 9 to 16 tell it: one that is neither a digit nor a
        // point (most often the number's end or an exponent) marks a text
        // the short exact form mostly takes; digits and a point there, a
        // longer one. Either reader hands on what it does not take.
        const uint64_t word = load_eight_characters(digits + 8), points = word ^ 0x2E2E2E2E2E2E2E2Eull;
        const uint64_t point_bytes = (points - 0x0101010101010101ull) & ~points & 0x8080808080808080ull;
        if (non_digit_bytes(word) & ~point_bytes) return short_number_from_text(text, length, minus, 0, value);
        return power_number_from_text(text, length, minus, 0, value);
      }
      const uint32_t before_exponent = rest >= 4 && (digits[rest - 4] | 0x20) == 'e' ? rest - 4 : rest;
      if (before_exponent <= 16) return short_number_from_text(text, length, minus, 0, value);
      // More than 20 characters not led by a zero, a digit or the point at
      // the 20th: mostly a run of more than 19 digits. The rest past the
      // short form to the power reader, which hands on the runs it meets
      // too.
      if (before_exponent > 20 && digits[0] != '0' && is_digit_or_point(digits[19]))
        return run_number_from_text(text, length, minus, 0, value);
      return power_number_from_text(text, length, minus, 0, value);
    }
  }
  return checked_decimal_from_chars(text, length, value);
}

}  // namespace

namespace {

// The general way (strtod_l over a copy of the token), out of line so that
// the readers' common path keeps a small frame.
[[gnu::noinline]] uint32_t general_double_from_text(const char *text, uint32_t length, double *value) {
  double v = 0;
  uint32_t used = parse(text, length, [&](const char *s, char **end) { v = strtod_l(s, end, KOF_c_locale()); });
  if (used && value) *value = v;
  return used;
}

[[gnu::noinline]] uint32_t general_float_from_text(const char *text, uint32_t length, float *value) {
  float v = 0;
  uint32_t used = parse(text, length, [&](const char *s, char **end) { v = strtof_l(s, end, KOF_c_locale()); });
  if (used && value) *value = v;
  return used;
}

}  // namespace

extern "C" uint32_t KOF_double_from_text(const char *text, uint32_t length, double *value) {
  if (uint32_t used = decimal_from_chars(text, length, value)) return used;
  return general_double_from_text(text, length, value);
}

extern "C" uint32_t KOF_float_from_text(const char *text, uint32_t length, float *value) {
  if (uint32_t used = decimal_from_chars(text, length, value)) return used;
  return general_float_from_text(text, length, value);
}

extern "C" uint32_t KOF_decimal_double_from_text(const char *text, uint32_t length, double *value) {
  return decimal_from_chars(text, length, value);
}

extern "C" uint32_t KOF_decimal_float_from_text(const char *text, uint32_t length, float *value) {
  return decimal_from_chars(text, length, value);
}

namespace {

// Adds the digits at `p` (within `end`) to `digits`, eight characters a
// step where eight are left; answers where they end. Past 19 digits in all
// (`count`, which it raises) the value is no longer kept and the caller
// gives up, so the words never overflow.
[[gnu::always_inline]] inline const char *add_run_digits(const char *p, const char *end, uint64_t *digits,
                                                         uint32_t *count) {
  while (end - p >= 8) {
    const uint64_t word = load_eight_characters(p);
    const uint32_t n = leading_digit_count(word);
    *count += n;
    if (*count > 19) return p + n;
    if (n == 8) {
      *digits = *digits * 100000000 + eight_digits_value(word);
      p += 8;
      continue;
    }
    if (n) *digits = *digits * k_integer_powers_of_ten[n] + leading_digits_value(word, n);
    return p + n;
  }
  for (; p < end && is_digit(*p); ++p) {
    if (++*count > 19) return p + 1;
    *digits = *digits * 10 + uint32_t(*p - '0');
  }
  return p;
}

// `digits` (not 0) divided by 10^`k` (1 to 19), rounded once to the
// nearest double, half to even, without a branch on the digits: the
// dividend shifted up so that the 64-bit quotient keeps 63 or 64 bits, its
// top 53 rounded by the 11 below them and the remainder. The results are
// far inside the normal range.
[[gnu::always_inline]] inline double divided_decimal_value(uint64_t digits, int k) {
  const uint64_t divisor = k_integer_powers_of_ten[k];
  const int shift = (64 - std::countl_zero(divisor)) + 63 - (64 - std::countl_zero(digits));
  const Wide dividend = Wide(digits) << shift;
  uint64_t remainder;
  const uint64_t quotient = divide_wide(dividend, divisor, &remainder);
  const int top = std::countl_zero(quotient);  // 0 or 1
  const uint64_t normal = quotient << top;
  const uint64_t mantissa = normal >> 11;      // 53 bits, the top one set
  const uint64_t rest = normal & 0x7FF, half = 0x400;
  const uint64_t up = uint64_t(rest > half) | (uint64_t(rest == half) & (uint64_t(remainder != 0) | (mantissa & 1)));
  // value = mantissa * 2^(11 - shift - top); a mantissa rounded up to 2^53
  // carries into the exponent by the addition.
  const int64_t exponent = 11 - shift - top + 52 + 1023;
  return std::bit_cast<double>((uint64_t(exponent - 1) << 52) + mantissa + up);
}

// For 10^k (k 1 to 19) of t bits: ceil(2^(63 + t) / 10^k), which lies
// between 2^63 and 2^64.
struct Reciprocal_Table {
  uint64_t value[20];
  uint8_t bits[20];
};

constexpr Reciprocal_Table make_reciprocals() {
  Reciprocal_Table table{};
  for (int k = 1; k < 20; ++k) {
    const uint64_t divisor = k_integer_powers_of_ten[k];
    int t = 0;
    while (t < 64 && (divisor >> t) != 0) ++t;
    const Wide numerator = Wide(1) << (63 + t);
    table.value[k] = uint64_t(numerator / divisor + (numerator % divisor != 0));
    table.bits[k] = uint8_t(t);
  }
  return table;
}

constexpr Reciprocal_Table k_reciprocals = make_reciprocals();

// The same as divided_decimal_value, by one multiplication: the digits,
// moved up to 64 bits, times the reciprocal of 10^k answer the quotient's
// top 64 bits high by less than one unit, so that every rounding is
// decided from them but one whose 11 bits below the mantissa read exactly
// half (about one in two thousand), which the division decides.
[[gnu::always_inline]] inline double reciprocal_decimal_value(uint64_t digits, int k) {
  const int lead = std::countl_zero(digits);
  const Wide product = Wide(digits << lead) * k_reciprocals.value[k];
  const uint64_t high = uint64_t(product >> 64);
  const int top = std::countl_zero(high);  // 0 or 1
  const uint64_t normal = high << top;
  const uint64_t rest = normal & 0x7FF, half = 0x400;
  if (rest == half) [[unlikely]]
    return divided_decimal_value(digits, k);
  const uint64_t mantissa = normal >> 11;
  const int64_t exponent = 12 - lead - int(k_reciprocals.bits[k]) - top + 52 + 1023;
  return std::bit_cast<double>((uint64_t(exponent - 1) << 52) + mantissa + uint64_t(rest > half));
}

}  // namespace

extern "C" uint32_t KOF_double_from_run_text(const char *text, uint32_t length, double *value) {
  if (!text) return 0;
  const char *p = text;
  const char *const end = text + length;
  const bool negative = p < end && *p == '-';
  p += negative;
  uint64_t digits = 0;
  uint32_t count = 0;
  const char *first = p;
  p = add_run_digits(p, end, &digits, &count);
  if (p == first || count > 19) return 0;
  int power = 0;
  if (p < end && *p == '.') {
    const char *decimals = ++p;
    p = add_run_digits(p, end, &digits, &count);
    if (p == decimals || count > 19) return 0;
    power = -int(p - decimals);
  }
  if (p < end && (*p | 0x20) == 'e') {
    const char *q = p + 1;
    bool minus = false;
    if (q < end && (*q == '-' || *q == '+')) minus = *q++ == '-';
    const char *exponent_digits = q;
    int exponent = 0;
    while (q < end && is_digit(*q) && q - exponent_digits < 4) exponent = exponent * 10 + (*q++ - '0');
    if (q == exponent_digits || (q < end && is_digit(*q))) return 0;
    power += minus ? -exponent : exponent;
    p = q;
  }
  double v;
  if (digits == 0) {
    v = 0;
  } else if (power < 0 && power >= -19) {
    // The common case (decimals), one way whatever the digits.
    v = reciprocal_decimal_value(digits, -power);
  } else if (digits <= (uint64_t(1) << 53) && power >= -22 && power <= 22) {
    // Both factors exact: one rounding, as a correct reader rounds.
    v = double(digits);
    v = power >= 0 ? v * k_exact_powers_of_ten[power] : v / k_exact_powers_of_ten[-power];
  } else if (!wide_decimal_value(digits, power, &v)) {
    return 0;
  }
  if (value) *value = negative ? -v : v;
  return uint32_t(p - text);
}

extern "C" uint32_t KOF_long_double_from_text(const char *text, uint32_t length, long double *value) {
  double v = 0;
  uint32_t used = parse(text, length, [&](const char *s, char **end) { v = strtod_l(s, end, KOF_c_locale()); });
  if (used && value) *value = v;
  return used;
}

namespace {

// Shared by the double and the float reader by kind; `Real` is the stored type.
template <class Real, class Read>
uint32_t from_text_by_kind(const char *text, uint32_t length, Real *value, uint32_t kind, Read read) {
  Real v = 0;
  switch (kind) {
    case 4:
    case 10: {
      uint32_t used = read(text, length, &v);
      if (used && value && v >= 0 && v <= 100) *value = Real(v / Real(100));
      return used;
    }
    case 5:
    case 6: {
      uint32_t u = 0;
      uint32_t used = KOF_unsigned_from_text_base(text, length, &u, 16);
      if (used && value) *value = kind == 5 ? Real(u) : Real(double(u) / 255.0);
      return used;
    }
    case 7: {
      uint32_t used = read(text, length, &v);
      if (used && value && v >= 0 && v <= 255) *value = Real(v / Real(255));
      return used;
    }
    case 8: {
      uint32_t used = read(text, length, &v);
      if (used && value) {
        const double two_pi = 2 * k_pi;
        double r = double(v) * k_radians_per_degree;
        if (r < 0) r = two_pi - std::fmod(-r, two_pi);
        else if (r > two_pi) r = std::fmod(r, two_pi);
        *value = Real(r);
      }
      return used;
    }
    case 11:
      if (length == 1 && text) {
        char c = text[0];
        if (c == 'e' || c == 'E') {
          if (value) *value = Real(k_e);
          return 1;
        }
        if (c == 'p' || c == 'P') {
          if (value) *value = Real(k_pi);
          return 1;
        }
      }
      [[fallthrough]];
    default: {
      uint32_t used = read(text, length, &v);
      if (used && value) *value = v;
      return used;
    }
  }
}

}  // namespace

extern "C" uint32_t KOF_double_from_text_by_kind(const char *text, uint32_t length, double *value,
                                                 uint32_t kind) {
  return from_text_by_kind<double>(text, length, value, kind, KOF_double_from_text);
}

extern "C" uint32_t KOF_float_from_text_by_kind(const char *text, uint32_t length, float *value,
                                                uint32_t kind) {
  return from_text_by_kind<float>(text, length, value, kind, KOF_float_from_text);
}
