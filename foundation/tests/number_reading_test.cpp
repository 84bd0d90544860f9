// Readers take the whole number token whatever its length, never look past
// the length they are given, and the float writer by kind shows degrees
// like the double one.
#include "foundation/base/kof_number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Double_Case {
  std::string text;
  uint32_t length;  // characters the reader may look at
  uint32_t used;
  double value;
};

TEST(NumberReading, DoublesAreReadFromTheWholeToken) {
  const std::string forty = "1234567890123456789012345678901234567890";
  const std::string small = "0.00000000000000000000000000000000000001234";
  const Double_Case cases[] = {
      {forty, 40, 40, 1234567890123456789012345678901234567890.0},
      {"  " + forty + " rest", 47, 42, 1234567890123456789012345678901234567890.0},
      {small, uint32_t(small.size()), uint32_t(small.size()), 1.234e-38},
      {"3.14159265358979323846264338327950288419716939937510", 52, 52, 3.141592653589793},
      // Shorter inputs read as before, and the length still bounds the read.
      {"  12.5abc", 9, 6, 12.5},
      {"12345", 2, 2, 12},
      {"-0x1p-3", 7, 7, -0.125},
      {"1e5;2", 5, 3, 1e5},
  };
  for (const auto &c : cases) {
    double d = -7;
    EXPECT_EQ(KOF_double_from_text(c.text.data(), c.length, &d), c.used) << c.text;
    EXPECT_DOUBLE_EQ(d, c.value) << c.text;
    float f = -7;
    EXPECT_EQ(KOF_float_from_text(c.text.data(), c.length, &f), c.used) << c.text;
    EXPECT_FLOAT_EQ(f, float(c.value)) << c.text;
  }
}

TEST(NumberReading, IntegersAreReadFromTheWholeTokenAndHeldAtTheEnds) {
  const std::string zeros = std::string(40, '0') + "42";
  int32_t i = 0;
  EXPECT_EQ(KOF_int_from_text(zeros.data(), uint32_t(zeros.size()), &i), zeros.size());
  EXPECT_EQ(i, 42);
  const std::string big = "-" + std::string(35, '9');
  EXPECT_EQ(KOF_int_from_text(big.data(), uint32_t(big.size()), &i), big.size());
  EXPECT_EQ(i, INT32_MIN);
  uint32_t u = 0;
  const std::string hex = std::string(33, '0') + "ff";
  EXPECT_EQ(KOF_unsigned_from_text_base(hex.data(), uint32_t(hex.size()), &u, 16), hex.size());
  EXPECT_EQ(u, 255u);
}

TEST(NumberReading, FloatAndDoubleTextByKindAgreeOnDegrees) {
  struct Case {
    uint32_t kind;
    double stored;
    const char *shown;
  };
  const Case cases[] = {
      {8, 3.141592653589793, "180"},
      {8, 1.5707963267948966, "90"},
      {8, -0.7853981633974483, "-45"},
      {8, 0, "0"},
  };
  for (const auto &c : cases) {
    char d[64], f[64];
    *KOF_value_to_text_by_kind(d, c.kind, c.stored) = 0;
    *KOF_float_value_to_text_by_kind(f, c.kind, float(c.stored)) = 0;
    EXPECT_STREQ(d, c.shown) << c.stored;
    EXPECT_STREQ(f, c.shown) << c.stored;
  }
}

// Every decimal text reads as from_chars reads it (it rounds as strtod
// does): the same value, bits and all, and the same characters used,
// whichever way the reader takes (short exact digits, or the general one).
TEST(NumberReading, DecimalTextsReadAsFromChars) {
  std::vector<std::string> texts = {
      "0", "-0", "+0", "0.", "-0.0", ".5", "-.5", "1.", "1e5", "1E5", "1e+05", "1e-5", "1e", "1e+", "1e-x",
      "1.5e", "2.5e3x", "1.25.3", "7e22", "7e23", "1e-22", "1e-23", "123456789012345", "1234567890123456",
      "9007199254740993", "9007199254740992.5", "12345678901234567890", "0.000000000000000000000000001",
      "0.1234567890123", "123456.1234567891", "-3.1415926535", "1.23456789012345e+06", "4.9e-324",
      "1.7976931348623157e308", "1e400", "1e-400", "00000000000000000000001.5", "1.00000000000000000000",
      "12345678.87654321", "99999999999999999e-17", "5e00005", "1e0000", "2.50000000e-3 next",
      "3.0000000000000004", "0.30000000000000004", "  42.5", "\t-7.25e1",
      // Past 19 digits, or past 2^53: exact halves between two doubles
      // (2^60 + 128 lies half way between 2^60 and 2^60 + 256), just
      // above and below them, and the longest digit runs read in 128 bits.
      "1152921504606847104", "1152921504606847104.0", "1152921504606847105.0", "1152921504606847103.99999999",
      "1152921504606847104.00000001", "-1152921504606847104.5", "1152921504606847232.0", "1152921504606847360",
      "18014398509481985", "18014398509481985.0000", "18014398509481987e0", "9007199254740993e3",
      "508770.60830571595579", "-765171.43793096370064", "0.99999999999999999999", "9999999999999999999.9",
      "12345678901234567890123456789012345678", "123456789012345678901234567890123456789",
      "1234567890123456789.0123456789", "0.0000000000000000001234567890123456789", "1e-19", "1.5e-19",
      "123456789e25", "340282366920938463463374607431768211455", "99999999999999999999e18",
      // Around the choice of reader: at most 16 characters before a
      // two-digit exponent (one pass), a run of more than 19 digits (the
      // 128-bit reader), anything else (from_chars): 20 digits exactly, a
      // point first, last or missing, 19 digits in 20 characters, runs led
      // by zeros, a run ending in an exponent or in another token, a high
      // byte among the digits, 16-digit texts past 2^53.
      "12345678901234567890", "12345678901234567891", ".12345678901234567890", "12345678901234567890.",
      "1234567890.123456789", "1234567890.1234567891", "123456789012345.6789", "1234567890123456.7890",
      "12345678901234567890e-5", "1234567890123456789.0e-5", "01234567890123456789012", "0.12345678901234567890",
      "12345678901234567890 7", "1234567890 1234567890", "1234567890..1234567890", "1234567890\xff" "1234567890",
      "123456789012345\xfa" "7890123", "9999999999999999e-05", "9007199254740993e-05", "1234567890123456e10",
      "1.234567890123456e-05", "123456789012345e-05", "-12345678901234567890", "+12345678901234567890.5"};
  std::mt19937_64 random(17);
  char buffer[64];
  for (int i = 0; i < 20000; ++i) {
    double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
    double v = mantissa * std::pow(10.0, std::uniform_int_distribution<int>(-30, 30)(random));
    texts.emplace_back(buffer, QC_pretty_format_double(buffer, v));
    texts.emplace_back(buffer, KOF_double_to_exact_text(buffer, v));
    texts.emplace_back(buffer, std::to_chars(buffer, buffer + 64, v, std::chars_format::fixed, i % 18).ptr);
    double few = double(std::uniform_int_distribution<int64_t>(-99999999, 99999999)(random)) /
                 std::pow(10.0, std::uniform_int_distribution<int>(0, 9)(random));
    texts.emplace_back(buffer, std::to_chars(buffer, buffer + 64, few).ptr);
    // Fixed texts of 14 and 19 decimals (20 and more digits, as archives
    // write them), and runs of 20 to 38 random digits with a point anywhere.
    double wide = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    texts.emplace_back(buffer, std::to_chars(buffer, buffer + 64, wide, std::chars_format::fixed, 14).ptr);
    texts.emplace_back(buffer, std::to_chars(buffer, buffer + 64, wide, std::chars_format::fixed, 19).ptr);
    std::string digits;
    int count = std::uniform_int_distribution<int>(20, 38)(random);
    for (int d = 0; d < count; ++d) digits += char('0' + random() % 10);
    digits.insert(digits.begin() + std::uniform_int_distribution<int>(0, count)(random), '.');
    texts.push_back(digits);
  }
  for (const std::string &text : texts) {
    const char *start = text.data();
    while (*start == ' ' || *start == '\t') ++start;
    const char *digits = *start == '+' ? start + 1 : start;
    double expected = -1;
    auto read = std::from_chars(digits, text.data() + text.size(), expected);
    uint32_t expected_used = read.ec == std::errc() ? uint32_t(read.ptr - text.data()) : 0;
    if (read.ec == std::errc::result_out_of_range) {
      // Out of range goes the general way (strtod): infinity or zero.
      char *end = nullptr;
      expected = std::strtod(text.c_str(), &end);
      expected_used = uint32_t(end - text.data());
    }
    double value = -1;
    uint32_t used = KOF_double_from_text(text.data(), uint32_t(text.size()), &value);
    ASSERT_EQ(used, expected_used) << text;
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " " << value << " " << expected;
    double decimal = -1;
    uint32_t decimal_used = KOF_decimal_double_from_text(text.data(), uint32_t(text.size()), &decimal);
    if (decimal_used) {
      EXPECT_EQ(decimal_used, used) << text;
      EXPECT_EQ(std::memcmp(&decimal, &value, sizeof value), 0) << text;
    }
    // The one-pass reading of a run: what it takes reads as the whole
    // reader reads those characters, and a plain number is all of it.
    double run = -1;
    uint32_t run_used = KOF_double_from_run_text(text.data(), uint32_t(text.size()), &run);
    if (run_used) {
      double whole = -1;
      ASSERT_EQ(KOF_double_from_text(text.data(), run_used, &whole), run_used) << text;
      EXPECT_EQ(std::memcmp(&run, &whole, sizeof run), 0) << text << " " << run << " " << whole;
      if (run_used < used) {
        EXPECT_EQ(text[run_used] | 0x20, 'x') << text;  // "0x", read the general way
      }
    } else {
      EXPECT_EQ(run, -1) << text;
    }
  }
}

// The one-pass reading takes the plain decimal texts writers make (the
// shortest, %.17g, fixed decimals up to 19 digits) wherever they stand in
// a run, whatever follows them, and no character past the length.
TEST(NumberReading, RunTextsAreReadWhereTheyStand) {
  std::mt19937_64 random(29);
  char buffer[64];
  int taken = 0, texts = 0;
  for (int i = 0; i < 30000; ++i) {
    double v = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    if (i % 3 == 1) v *= std::pow(10.0, std::uniform_int_distribution<int>(-12, 12)(random));
    char *end = i % 3 == 2 ? buffer + std::snprintf(buffer, sizeof buffer, "%.17g", v)
                           : std::to_chars(buffer, buffer + 40, v).ptr;
    const uint32_t length = uint32_t(end - buffer);
    std::memcpy(end, ", 7}", 5);
    double run = 0;
    const uint32_t used = KOF_double_from_run_text(buffer, length + 4, &run);
    ++texts;
    if (!used) continue;
    ++taken;
    EXPECT_EQ(used, length) << buffer;
    EXPECT_EQ(std::memcmp(&run, &v, sizeof v), 0) << buffer;
  }
  // Only powers of ten past the one-step reading are left to the caller.
  EXPECT_GT(taken, texts * 9 / 10);
  struct Bound_Case {
    const char *text;
    uint32_t length, used;
    double value;
  };
  const Bound_Case bounds[] = {
      {"12345", 2, 2, 12},        {"-1.25e3", 5, 5, -1.25},  {"1.5e-3", 4, 0, 0},  {"1.5e-3", 5, 0, 0},
      {"1.5e-3", 6, 6, 1.5e-3},   {"7.25", 2, 0, 0},         {"-", 1, 0, 0},       {"", 0, 0, 0},
      {"123456789.12345678", 18, 18, 123456789.12345678},   {"123456789.123456789", 19, 19, 123456789.123456789},
      {"1234567890.1234567891", 21, 0, 0}};
  for (const Bound_Case &c : bounds) {
    double value = -1;
    EXPECT_EQ(KOF_double_from_run_text(c.text, c.length, &value), c.used) << c.text << " " << c.length;
    if (c.used) {
      EXPECT_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(value, -1) << c.text;
    }
  }
}

}  // namespace
