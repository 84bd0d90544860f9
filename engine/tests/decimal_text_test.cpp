// The decimal writers: exact texts in range, defined texts outside it.
#include "engine/pagewriter/hk_decimal_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Runs a writer into a guarded buffer: the text, and a check that nothing
// past the returned end was touched.
template <class F>
std::string run(F writer) {
  // Roomy compared with the longest text of 21 characters, so a writer that runs too far still
  // lands in the guard area and is noticed.
  char buffer[64];
  std::memset(buffer, '#', sizeof buffer);
  char *end = writer(buffer);
  EXPECT_GE(end, buffer);
  // The longest case is -922337203685477580.7: 19 digits, a sign and a point.
  EXPECT_LE(end - buffer, 21);
  for (char *p = end; p < buffer + sizeof buffer; ++p) EXPECT_EQ(*p, '#');
  // Built from the two pointers, as the writers report their end and leave no terminating zero.
  return std::string(buffer, end);
}

std::string f(uint32_t n, float v) { return run([&](char *b) { return HK_format_float_decimal(b, n, v); }); }
std::string d(uint32_t n, double v) { return run([&](char *b) { return HK_format_double_decimal(b, n, v); }); }
std::string sf(uint32_t s, float v) { return run([&](char *b) { return HK_format_scaled_float(b, s, v); }); }
std::string sd(uint32_t s, double v) { return run([&](char *b) { return HK_format_scaled_double(b, s, v); }); }

TEST(DecimalText, RoundsAndDropsZeros) {
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Trailing zeros, a bare point
  // and the zero before the point are dropped. A value that rounds to zero loses its sign: -0.04
  // gives 0.
  struct Case {
    uint32_t n;
    double v;
    const char *text;
  } cases[] = {
      {1, 12.34, "12.3"}, {1, 12.0, "12"},  {1, 123.45, "123.5"}, {1, 0.5, ".5"},   {1, -0.06, "-.1"},
      {1, -0.04, "0"},    {2, 0.05, ".05"}, {2, 100, "100"},      {2, 2.5, "2.5"},  {0, 2.5, "3"},
      {0, -2.5, "-3"},    {9, 1, "1"},      {9, 0.25, ".25"},     {2, 0.75, ".75"}, {1, -0.5, "-.5"},
      {2, 1200, "1200"},  {2, 10.5, "10.5"}, {1, -0.0, "0"},      {0, 0.4, "0"},
  };
  for (const Case &k : cases) EXPECT_EQ(d(k.n, k.v), k.text) << k.n << " " << k.v;
  EXPECT_EQ(f(1, 12.34f), "12.3");
  EXPECT_EQ(f(1, -0.06f), "-.1");
  EXPECT_EQ(f(4, 0.25f), ".25");
}

TEST(DecimalText, IntegersAndScaledValues) {
  EXPECT_EQ(run([](char *b) { return HK_format_unsigned_decimal(b, 0); }), "0");
  EXPECT_EQ(run([](char *b) { return HK_format_unsigned_decimal(b, 4294967295u); }), "4294967295");
  EXPECT_EQ(run([](char *b) { return HK_format_signed_decimal(b, -42); }), "-42");
  EXPECT_EQ(run([](char *b) { return HK_format_signed_decimal(b, INT_MAX); }), "2147483647");
  // The most negative value is outside the range: clamped.
  EXPECT_EQ(run([](char *b) { return HK_format_signed_decimal(b, INT_MIN); }), "-2147483647");
  // Scaled values are cut toward zero, not rounded: 1.99 * 10 = 19.9 gives 19, and 3 * -7.9 =
  // -23.7 gives -23.
  EXPECT_EQ(sf(10, 1.99f), "19");
  EXPECT_EQ(sd(10, 1.99), "19");
  EXPECT_EQ(sf(10, -0.05f), "0");
  EXPECT_EQ(sd(3, -7.9), "-23");
}

TEST(DecimalText, OutOfRangeValuesWriteDefinedTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(d(1, nan), "0");
  EXPECT_EQ(f(1, std::nanf("")), "0");
  EXPECT_EQ(sd(1, nan), "0");
  EXPECT_EQ(sf(1, std::nanf("")), "0");
  // Infinity is held at the largest 64-bit integer, 9223372036854775807, and the point is then set
  // n digits from the right.
  EXPECT_EQ(d(1, inf), "922337203685477580.7");
  EXPECT_EQ(d(1, -inf), "-922337203685477580.7");
  EXPECT_EQ(d(0, 1e300), "9223372036854775807");
  EXPECT_EQ(f(2, std::numeric_limits<float>::max()), "92233720368547758.07");
  // The scaled writers clamp to the 32-bit range instead, with the same magnitude on both sides.
  EXPECT_EQ(sd(1, 1e300), "2147483647");
  EXPECT_EQ(sd(1, -inf), "-2147483647");
  EXPECT_EQ(sf(1000, 1e30f), "2147483647");
  // More than nine fraction digits count as nine.
  EXPECT_EQ(d(40, 0.125), ".125");
  // At nine digits the final 1, in the tenth place, rounds away; with twelve digits it would still
  // be there.
  EXPECT_EQ(d(12, 1.0000000001), "1");
}

}  // namespace
