// Readers take the whole number token whatever its length, never look past
// the length they are given, and the float writer by kind shows degrees
// like the double one.
#include "foundation/base/kof_number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

}  // namespace
