// The exact number text (KOF_double_to_exact_text) decides from the
// shortest digits whether the general real text reads back, instead of
// writing and reading it, and the general text (QC_pretty_format_double)
// makes its exponent form from them. These tests pin their texts at the
// edges they rely on and compare them with the plain way over a few
// million values.
#include "foundation/base/kof_number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string exact(double value) {
  char buffer[32];
  char *end = KOF_double_to_exact_text(buffer, value);
  EXPECT_EQ(*end, 0);
  EXPECT_LE(end - buffer, 24);
  return std::string(buffer, end);
}

// The fixed text written the plain way: |value| x 10^decimals rounded in
// double arithmetic (below 2^63), the integer part, then the decimals up to
// the last that is not 0. Answers the end of the text (no NUL).
char *plain_fixed_text(char *out, int decimals, double value) {
  uint64_t power = 1;
  for (int i = 0; i < decimals; ++i) power *= 10;
  uint64_t scaled = uint64_t(std::floor(std::fabs(value) * double(power) + 0.5));
  if (scaled == 0) {
    *out = '0';
    return out + 1;
  }
  if (value < 0) *out++ = '-';
  out = std::to_chars(out, out + 24, scaled / power).ptr;
  uint64_t fraction = scaled % power;
  if (fraction) {
    *out++ = '.';
    for (; fraction; fraction %= power) {
      power /= 10;
      *out++ = char('0' + fraction / power);
    }
  }
  return out;
}

// The general real text written the plain way: the exponent form through
// printf's "%.14e" rules with the mantissa's zeros trimmed, the fixed form
// from the value scaled by 10^decimals and rounded in double arithmetic.
// Answers the end of the text (no NUL).
char *plain_general_text(char *out, double value) {
  auto put = [&](const char *text) {
    size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
  };
  if (std::isinf(value)) return put("Inf");
  if (std::isnan(value)) return put("NaN");
  if (value == 0) return put("0");
  double magnitude = std::fabs(value);
  if (magnitude < 1e-4 || magnitude >= 1e6) {
    char text[64];
    char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
    char *e = std::find(text, end, 'e');
    char *kept = e;
    while (kept[-1] == '0') --kept;
    if (kept[-1] == '.') --kept;
    out = std::copy(text, kept, out);
    return std::copy(e, end, out);
  }
  return plain_fixed_text(out, magnitude < 1 ? 12 : 10, value);
}

// The exact text decided the plain way: the general text when reading it
// back whole gives the same bits (any NaN for a NaN), else std::to_chars's
// shortest text.
char *plain_exact_text(char *text, double value) {
  char *end = plain_general_text(text, value);
  double back = 0;
  std::from_chars_result read = std::from_chars(text, end, back);
  bool whole = read.ec == std::errc() && read.ptr == end;
  if (whole && (std::isnan(value) ? std::isnan(back) : std::memcmp(&back, &value, sizeof value) == 0))
    return end;
  return std::to_chars(text, text + 64, value).ptr;
}

std::string plain_exact_text(double value) {
  char text[64];
  return std::string(text, plain_exact_text(text, value));
}

double bits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

}  // namespace

TEST(ExactNumberText, TextsAtTheEdges) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char *text;
  } cases[] = {
      // The 10^-4 and 10^6 edges of the fixed form.
      {1e-4, "0.0001"},
      {-1e-4, "-0.0001"},
      {std::nextafter(1e-4, 0.0), "9.999999999999999e-05"},
      {std::nextafter(1e-4, 1.0), "0.00010000000000000002"},
      {1.5e-4, "0.00015"},
      {1e6, "1e+06"},
      {std::nextafter(1e6, 0.0), "999999.9999999999"},  // its general text does not read back
      {std::nextafter(1e6, 2e6), "1000000.0000000001"},
      {999999.5, "999999.5"},
      {999999.99, "999999.99"},
      {100000, "100000"},  // the general text, where the shortest is "1e+05"
      {123456, "123456"},
      {1234567, "1.234567e+06"},
      {12345678.9, "1.23456789e+07"},
      {1234567.8901234567, "1234567.8901234567"},
      // Exactly 10 and 12 decimals, and one more.
      {1.0000000001, "1.0000000001"},
      {1.00000000001, "1.00000000001"},
      {123.0000000001, "123.0000000001"},
      {0.123456789012, "0.123456789012"},
      {0.1234567890123, "0.1234567890123"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      // Rounding that carries into the next power of ten.
      {9.99999999995, "9.99999999995"},
      {0.9999999999995, "0.9999999999995"},
      {99999.99999999999, "99999.99999999999"},
      // Zeros, subnormal values, the largest values.
      {0.0, "0"},
      {-0.0, "-0"},
      {5e-324, "4.94065645841247e-324"},
      {-5e-324, "-4.94065645841247e-324"},
      {1e-310, "9.99999999999997e-311"},
      {2.2250738585072009e-308, "2.225073858507201e-308"},  // the largest subnormal
      {2.2250738585072014e-308, "2.2250738585072014e-308"},  // the smallest normal
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-1.7976931348623157e308, "-1.7976931348623157e+308"},
      {1e308, "1e+308"},
      {1e23, "1e+23"},
      // Whole numbers from 10^15 on, where the fixed text shows the value's
      // own digits.
      {123456789012345.0, "1.23456789012345e+14"},
      {1234567890123456.0, "1234567890123456"},
      {9007199254740993.0, "9007199254740992"},
      {274731725287361888.0, "274731725287361888"},
      {12345678901234500000.0, "1.23456789012345e+19"},
      // Not numbers and infinities.
      {std::nan(""), "NaN"},
      {-std::nan(""), "NaN"},
      {inf, "Inf"},
      {-inf, "-inf"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(exact(c.value), c.text) << c.text;
    EXPECT_EQ(plain_exact_text(c.value), c.text) << c.text;
  }
}

TEST(ExactNumberText, FixedTextAgreesWithThePlainWay) {
  std::mt19937_64 random(7);
  int mismatches = 0;
  std::string first;
  for (int i = 0; i < 300000; ++i) {
    int decimals = int(random() % 15);
    double v = std::uniform_real_distribution<double>(-1, 1)(random) *
               std::pow(10.0, int(random() % 18) - 4);
    if (std::fabs(v) * std::pow(10.0, decimals) >= 9e18) continue;  // the exponent form
    char ours[32], plain[64];
    std::memset(ours, '#', sizeof ours);
    size_t ours_length = size_t(KOF_double_to_fixed_text(ours, uint32_t(decimals), v) - ours);
    size_t plain_length = size_t(plain_fixed_text(plain, decimals, v) - plain);
    if ((ours_length != plain_length || std::memcmp(ours, plain, ours_length) != 0 ||
         ours[ours_length] != 0 || ours[ours_length + 1] != '#') &&
        mismatches++ == 0)
      first = std::string(ours, ours_length) + " / " + std::string(plain, plain_length);
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first;
}

// The general text's exponent form rounds the value to 15 digits; it is
// made from the shortest digits unless they lie near half way.
TEST(ExactNumberText, GeneralTextRoundsTheValueNotItsShortestDigits) {
  const struct {
    double value;
    const char *text;
  } cases[] = {
      {1234567.890123455, "1.23456789012346e+06"},  // shortest ...455: the value is above
      {1.0000000000000049e10, "1e+10"},              // shortest ...05: the value is below
      {1.0000000000000051e10, "1.00000000000001e+10"},
      {1.234567890123455e-7, "1.23456789012345e-07"},
      {9.999999999999995e+20, "9.99999999999999e+20"},
      {9.9999999999999987e+20, "1e+21"},  // carries into the next power of ten
      {9.999999999999996e-5, "1e-04"},
      {-9.9999999999999982e+99, "-1e+100"},
      {123456789012345.67, "1.23456789012346e+14"},
      {5e-324, "4.94065645841247e-324"},
  };
  for (const auto &c : cases) {
    char buffer[32];
    EXPECT_EQ(std::string(buffer, QC_pretty_format_double(buffer, c.value)), c.text);
    char *end = plain_general_text(buffer, c.value);
    EXPECT_EQ(std::string(buffer, end), c.text);
  }
}

// A few million values over the kinds that take different ways: any bit
// pattern, long and short decimals in every range, values a few steps
// from the edges, whole numbers near and past 2^53.
TEST(ExactNumberText, AgreesWithThePlainWay) {
  std::mt19937_64 random(20261214);
  const double edges[] = {1e-4, 1e6, 1, 1e5, 0.5, 1e-3, 10, 9007199254740992.0, 1e15, 1e21, 1e22};
  const int count = 1500000;  // each compared twice: exact and general text
  int mismatches = 0;
  std::string first;
  for (int i = 0; i < count; ++i) {
    double v = 0;
    switch (i % 6) {
      case 0: v = bits(random()); break;
      case 1:
        v = std::uniform_real_distribution<double>(-10, 10)(random) *
            std::pow(10.0, int(random() % 40) - 20);
        break;
      case 2:
        v = double(int64_t(random() % 20000000) - 10000000) / std::pow(10.0, int(random() % 16));
        break;
      case 3: {
        v = edges[random() % (sizeof edges / sizeof edges[0])];
        for (int k = int(random() % 17) - 8; k != 0; k += k < 0 ? 1 : -1)
          v = std::nextafter(v, k < 0 ? 0.0 : 1e300);
        break;
      }
      case 4: v = double(random() % 1000000000000ull) / std::pow(10.0, int(random() % 7)); break;
      case 5: v = double(random() >> (random() % 64)); break;
    }
    if (random() & 1) v = -v;
    // Nothing is written past the longest text and its NUL: 24
    // characters for the exact text, 22 for the general one.
    char ours[32], plain[64];
    std::memset(ours, '#', sizeof ours);
    size_t ours_length = size_t(KOF_double_to_exact_text(ours, v) - ours);
    size_t plain_length = size_t(plain_exact_text(plain, v) - plain);
    if ((ours_length != plain_length || std::memcmp(ours, plain, ours_length) != 0 ||
         ours[25] != '#') &&
        mismatches++ == 0)
      first = std::string(ours, ours_length) + " / " + std::string(plain, plain_length);
    std::memset(ours, '#', sizeof ours);
    ours_length = size_t(QC_pretty_format_double(ours, v) - ours);
    plain_length = size_t(plain_general_text(plain, v) - plain);
    if ((ours_length != plain_length || std::memcmp(ours, plain, ours_length) != 0 ||
         ours[ours_length] != 0 || ours[23] != '#') &&
        mismatches++ == 0)
      first = std::string(ours, ours_length) + " / " + std::string(plain, plain_length);
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first;
}
