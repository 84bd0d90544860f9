#include "foundation/base/kof_text_cursor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(TextCursor, ReadsNumbersAndSeparatorsInOrder) {
  const std::string text = "  12 / -7 : 2.5e1 \t0x1F";
  KOF_Text_Cursor in(text.data(), text.size());
  int64_t a = 0, b = 0;
  double c = 0;
  uint64_t d = 0;
  ASSERT_TRUE(in.read_int(&a));
  in.skip_spaces();
  ASSERT_TRUE(in.take('/'));
  ASSERT_TRUE(in.read_int(&b));
  in.skip_spaces();
  EXPECT_FALSE(in.take('/'));
  ASSERT_TRUE(in.take(':'));
  ASSERT_TRUE(in.read_double(&c));
  ASSERT_TRUE(in.read_unsigned(&d, 16));
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -7);
  EXPECT_DOUBLE_EQ(c, 25.0);
  EXPECT_EQ(d, 0x1Fu);
  EXPECT_TRUE(in.at_end());
}

TEST(TextCursor, FailedReadLeavesThePosition) {
  const std::string text = "  abc";
  KOF_Text_Cursor in(text.data(), text.size());
  int64_t i = 5;
  double x = 5;
  EXPECT_FALSE(in.read_int(&i));
  EXPECT_FALSE(in.read_double(&x));
  EXPECT_EQ(in.position(), 0u);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(x, 5);
}

// The length bounds every read: digits past it are not seen, even without
// a terminator, and a limit cuts the run looked at.
TEST(TextCursor, NeverReadsPastTheLengthOrTheLimit) {
  const char digits[] = {'1', '2', '3', '4', '5', '6'};
  KOF_Text_Cursor in(digits, 3);
  int64_t v = 0;
  ASSERT_TRUE(in.read_int(&v));
  EXPECT_EQ(v, 123);
  EXPECT_EQ(in.position(), 3u);

  KOF_Text_Cursor limited(digits, sizeof digits);
  ASSERT_TRUE(limited.read_int(&v, 10, 2));
  EXPECT_EQ(v, 12);

  // A run longer than the small buffer is read whole.
  std::string long_number(300, '0');
  long_number += "42";
  KOF_Text_Cursor whole(long_number.data(), long_number.size());
  ASSERT_TRUE(whole.read_int(&v));
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(whole.at_end());
}

TEST(TextCursor, TokensStopAtSpacesAndTheExtraSeparator) {
  const std::string text = " ,1.5,2 x";
  KOF_Text_Cursor in(text.data(), text.size());
  char token[8];
  in.skip_spaces(',');
  EXPECT_EQ(in.take_token(token, sizeof token, ','), 3u);
  EXPECT_STREQ(token, "1.5");
  in.skip_spaces(',');
  EXPECT_EQ(in.take_token(token, sizeof token, ','), 1u);
  EXPECT_STREQ(token, "2");
  // A token longer than the buffer is cut; the rest stays for the next take.
  const std::string longer = "abcdefghij";
  KOF_Text_Cursor cut(longer.data(), longer.size());
  EXPECT_EQ(cut.take_token(token, sizeof token), 7u);
  EXPECT_EQ(cut.position(), 7u);
}

TEST(TextCursor, ReadsInTheCLocaleWhateverTheProcessLocale) {
  const char *chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma";
  const std::string text = "3.25";
  KOF_Text_Cursor in(text.data(), text.size());
  double x = 0;
  bool ok = in.read_double(&x);
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(ok);
  EXPECT_DOUBLE_EQ(x, 3.25);
  EXPECT_TRUE(KOF_is_c_space('\v'));
  EXPECT_FALSE(KOF_is_c_space('\xA0'));
}

// Doubles and floats are read where they lie when the text is a plain
// decimal and by the C function otherwise: either way the value and the
// characters used are what strtod / strtof make of the same run.
TEST(TextCursor, RealsReadAsTheCFunctionsReadThem) {
  const char *cases[] = {"0",        "-0",         "+1.5",      "  \t42.25e-3x", ".5",
                         "5.",       "1e",         "1e+",       "-.25E2;",        "1.7976931348623157e308",
                         "1e999",    "-1e999",     "4.9e-324",  "1e-400",         "0x1p3",
                         "-0X1.8p1", "inf",        "-Infinity", "nan",            "+-1",
                         "- 1",      ".",          "e5",        "12345678901234567890123.5e-7",
                         "0.1000000000000000055511151231257827021181583404541015625"};
  for (const char *text : cases) {
    SCOPED_TRACE(text);
    size_t n = std::strlen(text);
    char *end = nullptr;
    double expected = std::strtod(text, &end);
    size_t used = size_t(end - text);
    KOF_Text_Cursor in(text, n);
    double x = 7;
    EXPECT_EQ(in.read_double(&x), used > 0);
    EXPECT_EQ(in.position(), used);
    if (used) {
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(x));
      } else {
        EXPECT_EQ(x, expected);
        EXPECT_EQ(std::signbit(x), std::signbit(expected));
      }
    } else {
      EXPECT_EQ(x, 7);
    }
    float expected_float = std::strtof(text, &end);
    KOF_Text_Cursor in_float(text, n);
    float f = 7;
    EXPECT_EQ(in_float.read_float(&f), end > text);
    EXPECT_EQ(in_float.position(), size_t(end - text));
    if (end > text && !std::isnan(expected_float)) {
      EXPECT_EQ(f, expected_float);
    }
  }
  // The length, a limit and a NUL end the run looked at.
  const char digits[] = {'2', '.', '5', '5', '0', 'e', '3'};
  double x = 0;
  KOF_Text_Cursor bounded(digits, 3);
  ASSERT_TRUE(bounded.read_double(&x));
  EXPECT_EQ(x, 2.5);
  KOF_Text_Cursor limited(digits, sizeof digits);
  ASSERT_TRUE(limited.read_double(&x, 4));
  EXPECT_EQ(x, 2.55);
  EXPECT_EQ(limited.position(), 4u);
  const char with_nul[] = {'1', '.', '5', '\0', '7'};
  KOF_Text_Cursor nul(with_nul, sizeof with_nul);
  ASSERT_TRUE(nul.read_double(&x));
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(nul.position(), 3u);
}

}  // namespace
