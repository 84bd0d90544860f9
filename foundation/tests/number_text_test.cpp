/*
 * Checks the free functions that turn numbers into text and back, working on caller-owned buffers
 * and explicit lengths. The writers put characters into a buffer and the helpers here cut the
 * string from what they return, since not every writer ends its text with a NUL. The readers
 * answer how many characters they used and store the value through a pointer, so tests seed that
 * variable to see whether it was touched. The last test repeats some of both under a locale with a
 * decimal comma.
 */
#include "foundation/base/kof_number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

const double k_pi = 3.141592653589793;

// This writer does end its text with a NUL, and the returned pointer stands on it.
std::string pretty(double value) {
  char buffer[64];
  char *end = QC_pretty_format_double(buffer, value);
  EXPECT_EQ(*end, 0);
  return std::string(buffer, end);
}

std::string fixed(uint32_t decimals, double value) {
  char buffer[64];
  return std::string(buffer, KOF_double_to_fixed_text(buffer, decimals, value));
}

std::string by_kind(uint32_t kind, double value) {
  char buffer[64];
  return std::string(buffer, KOF_value_to_text_by_kind(buffer, kind, value));
}

struct Power {
  std::string text;
  uint32_t status;
  KOF_Span span;
};

// The buffer is filled with '#' and the status and span with 99, so that a stray terminator or an
// output left unset shows up in the checks.
Power power(uint32_t notation, uint32_t decimals, double value, double base) {
  char buffer[128];
  std::memset(buffer, '#', sizeof buffer);
  Power p{{}, 99, {99, 99}};
  char *end = KOF_format_power_notation(buffer, notation, decimals, &p.status, &p.span, value,
                                        base, 1e-12);
  EXPECT_EQ(*end, '#') << "no NUL is written";
  p.text.assign(buffer, end);
  return p;
}

}  // namespace

TEST(NumberText, GeneralRealText) {
  const double inf = std::numeric_limits<double>::infinity();
  // Twelve significant digits are kept, so 0.1 + 0.2, which is 0.30000000000000004, shows as 0.3.
  // The exponent form already starts at 1e6, while 0.0001 stays plain and 1e-5 does not. Minus
  // zero and minus infinity lose their sign.
  const struct {
    double value;
    const char *text;
  } cases[] = {{0.5, "0.5"},       {0.1 + 0.2, "0.3"},   {-2.5, "-2.5"},
               {1e6, "1e+06"},     {1e-5, "1e-05"},      {-inf, "Inf"},
               {-0.0, "0"},        {0.0001, "0.0001"},   {123456.789, "123456.789"},
               {1.234e-5, "1.234e-05"}, {std::nan(""), "NaN"}, {1.0 / 3, "0.333333333333"}};
  for (const auto &c : cases) EXPECT_EQ(pretty(c.value), c.text) << c.value;
  char buffer[32];
  EXPECT_EQ(std::string(buffer, KOF_float_to_text(buffer, 1e7f)), "1e+07");
  EXPECT_EQ(std::string(buffer, KOF_float_to_text(buffer, 0.25f)), "0.25");
}

TEST(NumberText, FixedAndFractionText) {
  // Trailing zeros go after rounding: 0.004 becomes 0.00 and then 0, and -0.004 leaves no lone
  // minus sign.
  EXPECT_EQ(fixed(2, 0.004), "0");
  EXPECT_EQ(fixed(2, 0.005), "0.01");
  EXPECT_EQ(fixed(2, -0.004), "0");
  EXPECT_EQ(fixed(12, 0.05), "0.05");
  EXPECT_EQ(fixed(12, 3), "3");
  EXPECT_EQ(fixed(12, -1.5), "-1.5");
  // Beyond the integer path: the exponent form, within the same buffer size.
  EXPECT_EQ(fixed(12, 1e20), "1e+20");
  EXPECT_EQ(fixed(0, -1.5e300), "-1.5e+300");
  EXPECT_EQ(by_kind(1, 1e300), "1e+300");
  char buffer[32];
  EXPECT_EQ(std::string(buffer, KOF_fraction_to_text(buffer, 4, 0.25)), ".25");
  // 0.999 rounds up to 1.00, so a whole digit appears where a fraction normally starts with its
  // point.
  EXPECT_EQ(std::string(buffer, KOF_fraction_to_text(buffer, 2, 0.999)), "1");
  buffer[0] = '#';
  // 0.001 rounds to nothing at two decimals, and the returned end equals the start. A caller has
  // to go by that pointer, as the buffer still holds its old contents.
  EXPECT_EQ(KOF_fraction_to_text(buffer, 2, 0.001), buffer);
  EXPECT_EQ(buffer[0], '#') << "nothing written, not even a NUL";
}

TEST(NumberText, TextByKind) {
  // Kinds 6 and 7 scale by 255, in hex and in decimal: 0.5 gives 127.5, shown as 128. Negative
  // input is held at 0, and kind 4, a percentage, is held at 100.
  EXPECT_EQ(by_kind(6, 1.0), "ff");
  EXPECT_EQ(by_kind(7, 0.5), "128");
  EXPECT_EQ(by_kind(7, -0.5), "0");
  EXPECT_EQ(by_kind(4, 1.5), "100");
  EXPECT_EQ(by_kind(11, k_pi), "p");
  EXPECT_EQ(by_kind(11, 2.718281828459045), "e");
  EXPECT_EQ(by_kind(3, 7.9), "7");
  EXPECT_EQ(by_kind(3, -1e300), "0") << "a value beyond 64 bits truncates to 0, not to garbage";
  EXPECT_EQ(by_kind(5, 255.5), "ff");
  EXPECT_EQ(by_kind(8, k_pi), "180");
  // The two conversions run in opposite directions: value_from_kind takes the shown number to the
  // stored one, value_for_kind the stored to the shown, with 2.0 held at 255.
  EXPECT_NEAR(KOF_value_from_kind(8, 180), k_pi, 1e-13);
  EXPECT_DOUBLE_EQ(KOF_value_from_kind(4, 50), 0.5);
  EXPECT_DOUBLE_EQ(KOF_value_for_kind(6, 2.0), 255);
}

TEST(NumberText, ParsersAnswerTheCharactersUsed) {
  double d = -1;
  // The count includes the two leading spaces: 2 + 4 characters, stopping at the a.
  EXPECT_EQ(KOF_double_from_text("  12.5abc", 9, &d), 6u);
  EXPECT_EQ(d, 12.5);
  d = -1;
  EXPECT_EQ(KOF_double_from_text("abc", 3, &d), 0u);
  EXPECT_EQ(d, -1) << "nothing stored on failure";
  EXPECT_EQ(KOF_double_from_text("12", 0, &d), 0u);
  // A long number is read whole.
  std::string forty(40, '1');
  EXPECT_EQ(KOF_double_from_text(forty.data(), 40, &d), 40u);
  EXPECT_DOUBLE_EQ(d, 1111111111111111111111111111111111111111.0);
  // The length bounds the read: no character past it is looked at.
  EXPECT_EQ(KOF_double_from_text("12345", 2, &d), 2u);
  EXPECT_EQ(d, 12);

  int32_t i = 0;
  EXPECT_EQ(KOF_int_from_text("-42x", 4, &i), 3u);
  EXPECT_EQ(i, -42);
  // All 11 digits count as used although the value does not fit, so the count does not reveal the
  // overflow.
  EXPECT_EQ(KOF_int_from_text("99999999999", 11, &i), 11u);
  EXPECT_EQ(i, INT32_MAX) << "held at the top of the range";
  uint32_t u = 0;
  EXPECT_EQ(KOF_unsigned_from_text_base("ff", 2, &u, 16), 2u);
  EXPECT_EQ(u, 255u);
  EXPECT_EQ(KOF_unsigned_from_text_base("ff", 2, &u, 99), 0u) << "a base the C reader rejects";
  uint64_t ul = 0;
  // Hex 100000000 is 16 to the 8th, or 2^32, the first value that needs more than 32 bits.
  EXPECT_EQ(KOF_unsigned_long_from_text_base("100000000", 9, &ul, 16), 9u);
  EXPECT_EQ(ul, 1ull << 32);
  // At most 31 characters are read, whatever the length says.
  const std::string long_zeros = std::string(31, '0') + "7";
  // The 7 is the 32nd character and stays unread. Starting from 9 proves that the 0 was really
  // stored.
  ul = 9;
  EXPECT_EQ(KOF_parse_unsigned_long(long_zeros.data(), 32, 10, &ul), 31u);
  EXPECT_EQ(ul, 0u);
  EXPECT_EQ(KOF_parse_unsigned_long("7f", 2, 16, &ul), 2u);
  EXPECT_EQ(ul, 127u);
  EXPECT_EQ(KOF_parse_unsigned_long("zz", 2, 10, &ul), 0u);
  EXPECT_EQ(ul, 127u) << "no number: the result is left alone";
  long double ld = 0;
  EXPECT_EQ(KOF_long_double_from_text("2.5", 3, &ld), 3u);
  EXPECT_EQ(ld, 2.5L);
}

TEST(NumberText, ParsersByKind) {
  double d = -1;
  EXPECT_EQ(KOF_double_from_text_by_kind("50", 2, &d, 4), 2u);
  EXPECT_DOUBLE_EQ(d, 0.5);
  d = -1;
  EXPECT_EQ(KOF_double_from_text_by_kind("150", 3, &d, 4), 3u);
  EXPECT_EQ(d, -1) << "out of range: count answered, nothing stored";
  // Degrees wrap into one turn instead of being refused: -90 becomes 270, which is 3 pi / 2.
  EXPECT_EQ(KOF_double_from_text_by_kind("-90", 3, &d, 8), 3u);
  EXPECT_NEAR(d, 3 * k_pi / 2, 1e-12);
  EXPECT_EQ(KOF_double_from_text_by_kind("p", 1, &d, 11), 1u);
  EXPECT_EQ(d, k_pi);
  // The constant's letter must stand alone; a second letter makes the whole text no number.
  EXPECT_EQ(KOF_double_from_text_by_kind("pi", 2, &d, 11), 0u);
  EXPECT_EQ(KOF_double_from_text_by_kind("ff", 2, &d, 6), 2u);
  EXPECT_DOUBLE_EQ(d, 1.0);
  float f = 0;
  EXPECT_EQ(KOF_float_from_text_by_kind("E", 1, &f, 11), 1u);
  EXPECT_FLOAT_EQ(f, 2.7182817f);
}

TEST(NumberText, FindNumberStart) {
  // With no number the answer is the length of the text, as for "info", where inf runs on into
  // another letter. A sign or a leading point counts as part of the number.
  const struct {
    const char *text;
    uint32_t start;
  } cases[] = {{"abc-5", 3}, {"xinfinity", 1}, {"info", 4}, {"NaN", 0}, {"", 0},
               {"a inf b", 2}, {"x.5", 1}};
  for (const auto &c : cases)
    EXPECT_EQ(KOF_find_number_start(c.text, uint32_t(std::strlen(c.text))), c.start) << c.text;
}

TEST(NumberText, PowerNotationAndSpans) {
  // Mantissa, space, base and exponent run together, so only the span tells where the exponent
  // begins. For 20 in base 2.5, 2.5^3 is 15.625 and 20 / 15.625 is 1.28; "1.28 2.53" has its
  // exponent 3 at index 8. A minus sign belongs to the span, as in 6 to 7 for -4.
  const struct {
    uint32_t notation, decimals;
    double value, base;
    const char *text;
    uint32_t first, last;
  } cases[] = {
      {0, 3, 1500, 10, "1.5 103", 6, 6},
      {0, 2, 0.00025, 10, "2.5 10-4", 6, 7},
      {2, 0, 1000, 10, "1 103", 4, 4},
      {1, 0, 8, 2, "1 23", 3, 3},
      {0, 2, 20, 2.5, "1.28 2.53", 8, 8},
      {4, 0, k_pi, k_pi, "1 p1", 3, 3},
      {0, 2, -1500, 10, "-1.5 103", 7, 7},
  };
  for (const auto &c : cases) {
    Power p = power(c.notation, c.decimals, c.value, c.base);
    EXPECT_EQ(p.text, c.text) << c.value;
    EXPECT_EQ(p.status, 3u);
    EXPECT_EQ(p.span.start, c.first) << c.text;
    EXPECT_EQ(p.span.end, c.last) << c.text;
  }
  Power inf = power(0, 2, std::numeric_limits<double>::infinity(), 10);
  EXPECT_EQ(inf.text, "Inf");
  EXPECT_EQ(inf.status, 0u);
  EXPECT_EQ(inf.span.end, 0u);
  EXPECT_EQ(power(0, 40, 1500, 10).text, "Err") << "a mantissa too long for its scratch";
  char buffer[128];
  EXPECT_EQ(std::string(buffer, KOF_format_power_of_ten(buffer, 0, 1e-3)), "1 10-3");
}

TEST(NumberText, SortedNameTableFind) {
  // The entries are in byte order, a prefix before the longer name, as the find expects.
  const KOF_C_String table[] = {{"a", 1}, {"ab", 2}, {"b", 1}, {"ba", 2}, {"c", 1}};
  const char *names[] = {"a", "ab", "b", "ba", "c"};
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(KOF_sorted_name_table_find(names[i], uint32_t(std::strlen(names[i])), 5, table), i);
  // "aa" would fall between two entries and "d" after the last one.
  EXPECT_EQ(KOF_sorted_name_table_find("aa", 2, 5, table), -1);
  EXPECT_EQ(KOF_sorted_name_table_find("", 0, 5, table), -1);
  EXPECT_EQ(KOF_sorted_name_table_find("d", 1, 5, table), -1);
  EXPECT_EQ(KOF_sorted_name_table_find("a", 1, 0, table), -1);
  // The index counts from the table pointer passed in, not from the start of the array.
  EXPECT_EQ(KOF_sorted_name_table_find("b", 1, 1, table + 2), 0);
  EXPECT_EQ(KOF_is_ascii("", 0), 1);
  EXPECT_EQ(KOF_is_ascii("caf\xc3\xa9", 5), 0);
  EXPECT_EQ(KOF_needs_text_decoding("", 0), 0);
  EXPECT_EQ(KOF_needs_text_decoding("a\\b", 3), 1);
}

TEST(NumberText, TextsDoNotFollowTheProcessLocale) {
  // The locale belongs to the whole process. A failed setlocale changes nothing, so the skip has
  // nothing to restore.
  const char *chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (!chosen) chosen = std::setlocale(LC_ALL, "fr_FR.UTF-8");
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
  std::string texts = pretty(0.5) + " " + pretty(1e-5) + " " + pretty(1.25e7) + " " +
                      power(0, 2, 0.00025, 2.5).text;
  double d = 0;
  // A reader that followed the locale would stop at the point and use one character instead of
  // four.
  uint32_t used = KOF_double_from_text("2.75", 4, &d);
  float f = 0;
  uint32_t used_float = KOF_float_from_text("2.75", 4, &f);
  // Put back before the comparisons, so that the texts made next are the reference ones.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(texts, pretty(0.5) + " " + pretty(1e-5) + " " + pretty(1.25e7) + " " +
                       power(0, 2, 0.00025, 2.5).text);
  // The exponent is rounded down: 0.00025 lies between 2.5^-10 and 2.5^-9, and 0.00025 * 2.5^10 is
  // about 2.384, which keeps the mantissa at 1 or more.
  EXPECT_EQ(texts, "0.5 1e-05 1.25e+07 2.38 2.5-10");
  EXPECT_EQ(used, 4u);
  EXPECT_EQ(d, 2.75);
  EXPECT_EQ(used_float, 4u);
  EXPECT_EQ(f, 2.75f);
}
