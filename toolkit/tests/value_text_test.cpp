// Text forms of the typed values, written and scanned in the C locale.
#include "toolkit/coding/kot_value_text.h"

#include "toolkit/coding/kot_coded_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <clocale>
#include <cmath>
#include <random>
#include <string>

namespace {

// Runs a writer on a local buffer and returns what it wrote. The writers return the number of
// characters, and the string is built from pointer and count, so no closing zero is needed.
template <class F, class... A>
std::string text(F write, A... args) {
  char buffer[KOT_VALUE_TEXT_CAPACITY];
  return std::string(buffer, write(buffer, args...));
}

TEST(ValueText, NumbersWriteAsTheFormatsSay) {
  EXPECT_EQ(text(KOT_write_int_text, -42), "-42");
  EXPECT_EQ(text(KOT_write_unsigned_text, uint64_t(4294967295u)), "4294967295");
  EXPECT_EQ(text(KOT_write_hex_text, uint64_t(0xBEEF)), "beef");
  // The archive form carries 20 significant digits with trailing zeros dropped: 0.1 shows the tail
  // of its binary value, while 0.5 is exact and stays short.
  EXPECT_EQ(text(KOT_write_double_text, 0.1), "0.10000000000000000555");
  EXPECT_EQ(text(KOT_write_double_text, 1e300), "1.0000000000000000525e+300");
  EXPECT_EQ(text(KOT_write_double_text, double(0.5f)), "0.5");
  EXPECT_EQ(text(KOT_write_double_text, -INFINITY), "-inf");
  EXPECT_EQ(text(KOT_write_double_text, NAN), "nan");
  EXPECT_EQ(text(KOT_write_bool_text, uint8_t(1)), "YES");
  EXPECT_EQ(text(KOT_write_bool_text, uint8_t(0)), "NO");
}

// The compact form is the shortest text that reads back to the same double, so 0.1 + 0.2 needs 17
// digits and 0.25 only two. Negative zero keeps its sign. Positive infinity and NaN are spelled
// "Inf" and "NaN", while negative infinity is "-inf" as in the archive form.
TEST(ValueText, CompactNumbersAndQuotedGroups) {
  struct {
    double value;
    const char *text;
  } cases[] = {{0, "0"},         {2.5, "2.5"},           {1e-5, "1e-05"},   {3e6, "3e+06"},
               {-1.25e-7, "-1.25e-07"}, {1.0 / 3, "0.3333333333333333"}, {100, "100"},
               {0.25, "0.25"}, {-0.0, "-0"}, {-INFINITY, "-inf"}, {0.1 + 0.2, "0.30000000000000004"},
               {123456.123456789, "123456.123456789"}, {INFINITY, "Inf"}, {NAN, "NaN"},
               {-1e-13, "-1e-13"}};
  for (auto &c : cases) EXPECT_EQ(text(KOT_write_compact_double, c.value), c.text) << c.value;
  double point[2] = {0, 2.5};
  // A group is its numbers in compact form with single spaces between them, and the quotes belong
  // to the text. The count is passed because the writer gets only a pointer.
  EXPECT_EQ(text(KOT_write_double_group_text, point, 2u), "\"0 2.5\"");
  double small[2] = {1e-5, 3e6};
  EXPECT_EQ(text(KOT_write_double_group_text, small, 2u), "\"1e-05 3e+06\"");
  uint64_t pair[2] = {3, 17};
  EXPECT_EQ(text(KOT_write_unsigned_group_text, pair, 2u), "\"3 17\"");
}

// Float fields keep the compact text, which reads back to the same floats;
// double fields take the exact text.
TEST(ValueText, FloatGroupsKeepTheCompactTextAndReadBack) {
  // The expected digits lie between the shortest float text and the full double: 0.1f is written
  // as 0.10000000149, enough to round back to the same float. The negative zero is written as "0"
  // and still passes, because 0 and -0 compare equal.
  struct Case {
    float x, y;
    const char *text;
  } cases[] = {{0.1f, 2.5f, "\"0.10000000149 2.5\""},
               {1e-5f, 3e6f, "\"9.99999974737875e-06 3e+06\""},
               {1.0f / 3, -0.0f, "\"0.333333343267 0\""}};
  for (const Case &c : cases) {
    KOT_Float_Point point{c.x, c.y};
    char buffer[KOT_VALUE_TEXT_CAPACITY];
    const std::string written(buffer, KOT_write_value_text(KOT_VALUE_FLOAT_POINT, &point, buffer));
    EXPECT_EQ(written, c.text);
    // Starts at 7, a value found in no case, so a scan that stores nothing cannot pass.
    KOT_Float_Point back{7, 7};
    KOT_scan_value_text(KOT_VALUE_FLOAT_POINT, written.data(), written.size(), &back);
    EXPECT_EQ(back.x, c.x) << c.text;
    EXPECT_EQ(back.y, c.y) << c.text;
  }
  // A point of doubles is written in the shortest form too, so 0.1 comes out as "0.1" and not with
  // its 20 digits.
  KOT_Point exact{0.1, 1.0 / 3};
  char buffer[KOT_VALUE_TEXT_CAPACITY];
  EXPECT_EQ(std::string(buffer, KOT_write_value_text(KOT_VALUE_POINT, &exact, buffer)),
            "\"0.1 0.3333333333333333\"");
}

TEST(ValueText, FixedLayouts) {
  uint8_t quad[4] = {1, 22, 255, 0};
  EXPECT_EQ(text(KOT_write_byte_quad_text, quad), "001 022 255 000");
  double components[5] = {0.5, 0, 0, 0, 1};
  std::string component = text(KOT_write_component_text, 2u, components, 7u);
  // Builds one expected column: a separating space, then the number set to the right in 30 places.
  // "0.5" gets 27 spaces of padding after the separator. A text longer than 30 would make the
  // subtraction wrap.
  auto field = [](const char *t) { return " " + std::string(30 - std::strlen(t), ' ') + t; };
  EXPECT_EQ(component, "2" + field("0.5") + field("0") + field("0") + field("0") + field("1") + " 7");
  uint8_t matrix[6] = {1, 2, 3, 4, 5, 200};
  // The caller must size the buffer first. Each of the 2 rows has 3 numbers of 4 characters and a
  // line end, 13 in all, and one more line end closes the matrix: 2 * 13 + 1 = 27.
  std::string m(KOT_byte_matrix_text_length(2, 3), '?');
  KOT_write_byte_matrix_text(m.data(), matrix, 2, 3);
  EXPECT_EQ(m, "001 002 003 \n004 005 200 \n\n");
  EXPECT_EQ(m.size(), 27u);
  uint8_t back[6] = {};
  EXPECT_EQ(KOT_scan_byte_matrix_text(m.data(), m.size(), back, 6), 6u);
  EXPECT_EQ(std::string(back, back + 6), std::string(matrix, matrix + 6));
  // Characters that are not digits are passed over, so the leading x costs nothing and two bytes
  // are read. The last argument is the room in the output, not a demand for six.
  EXPECT_EQ(KOT_scan_byte_matrix_text("x 1 2", 5, back, 6), 2u);
}

TEST(ValueText, ScansKeepTheDefaultWhenTextDoesNotScan) {
  int32_t i = 9;
  EXPECT_FALSE(KOT_scan_int_text("abc", 3, &i));
  EXPECT_EQ(i, 9);
  // Leading spaces are skipped and the scan stops at the x. Text left over is no failure.
  EXPECT_TRUE(KOT_scan_int_text("  -12x", 6, &i));
  EXPECT_EQ(i, -12);
  uint32_t u = 0;
  // A minus sign is accepted for unsigned fields and wraps, so -1 becomes the largest 32-bit
  // value.
  EXPECT_TRUE(KOT_scan_unsigned_text("-1", 2, &u));
  EXPECT_EQ(u, 0xFFFFFFFFu);
  uint64_t h = 0;
  EXPECT_TRUE(KOT_scan_hex_text("ff", 2, &h));
  EXPECT_EQ(h, 255u);
  // The length bounds the scan even when digits follow in memory.
  EXPECT_TRUE(KOT_scan_int_text("12345", 2, &i));
  EXPECT_EQ(i, 12);
  double d = 0;
  EXPECT_TRUE(KOT_scan_double_text("1.0000000000000000525e+300", 26, &d));
  EXPECT_EQ(d, 1e300);
  float f = 0;
  EXPECT_TRUE(KOT_scan_float_text("0.10000000149011611938", 22, &f));
  EXPECT_EQ(f, 0.1f);
  EXPECT_TRUE(KOT_scan_double_text("nan", 3, &d));
  EXPECT_TRUE(std::isnan(d));
  // The boolean scan returns the value itself and not whether it succeeded, so text that says
  // neither yes nor no cannot be told from NO. Empty text gives 0.
  for (const char *yes : {"1", "Y", "y", "yes"}) EXPECT_EQ(KOT_scan_bool_text(yes, std::strlen(yes)), 1);
  for (const char *no : {"NO", "0", "n", ""}) EXPECT_EQ(KOT_scan_bool_text(no, std::strlen(no)), 0);
}

// Doubles scan back to their bits from every text a writer makes of them:
// the archive's 20 digits, %.17g, the shortest text, alone and in a quoted
// group (where the rest of the group follows each number), over the whole
// range, signs and subnormals among them.
TEST(ValueText, DoublesScanBackToTheirBits) {
  // A fixed seed makes each run test the same numbers, so a failure can be repeated.
  std::mt19937_64 random(23);
  for (int i = 0; i < 20000; ++i) {
    // Random bits spread the values over all exponents, which a uniform range would not do. They
    // also give infinities and NaN, which the next line leaves out because a NaN has no single
    // text for its bits.
    double v = std::bit_cast<double>(random());
    if (!std::isfinite(v)) continue;
    // Odd passes use ordinary sizes instead, since random bits rarely fall near them.
    if (i % 2) v = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    char buffer[64];
    // The second and third text use the same buffer. That works because a braced list is evaluated
    // from left to right and each string has copied its characters before the next one overwrites
    // them.
    const std::string texts[] = {
        text(KOT_write_double_text, v),
        std::string(buffer, size_t(std::snprintf(buffer, sizeof buffer, "%.17g", v))),
        std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr)};
    for (const std::string &t : texts) {
      double d = 0;
      ASSERT_TRUE(KOT_scan_double_text(t.data(), t.size(), &d)) << t;
      // Compares bits and not values, so a lost sign on zero would show.
      ASSERT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(v)) << t;
    }
    const std::string group = "\"" + texts[0] + " " + texts[1] + " " + texts[2] + "\"";
    double fields[3] = {};
    ASSERT_EQ(KOT_scan_double_group_text(group.data(), group.size(), fields, 3), 3u) << group;
    for (double field : fields) ASSERT_EQ(std::bit_cast<uint64_t>(field), std::bit_cast<uint64_t>(v)) << group;
  }
}

// Integers read as the C library's readers read them: signs, spaces, the
// widest values, overflow and the stops.
TEST(ValueText, IntegersScanAsTheCReaderScansThem) {
  const char *texts[] = {"0", "+7", "-0", " \t\n42;", "007", "-12x", "123456789012345678",
                         "-123456789012345678", "1234567890123456789", "99999999999999999999",
                         "2147483648", "-2147483649", "4294967296", "18446744073709551615",
                         "18446744073709551616", "-18446744073709551615", "-", "+", "- 5",
                         "0x1f", "", "  ", "1e5", "9223372036854775808", "-9223372036854775809"};
  for (const char *t : texts) {
    SCOPED_TRACE(t);
    // The copy gives the C functions the closing zero they need, while the scanners under test get
    // a length.
    std::string s(t);
    char *end = nullptr;
    long long as_signed = std::strtoll(s.c_str(), &end, 10);
    // Must be taken before the next call overwrites end. The C functions report "no number" by
    // leaving end at the start of the text, as for "-", "- 5" or blanks.
    bool scans = end != s.c_str();
    unsigned long long as_unsigned = std::strtoull(s.c_str(), &end, 10);
    int32_t i = 77;
    EXPECT_EQ(KOT_scan_int_text(s.data(), s.size(), &i), scans);
    // The 32-bit result is the low half of the 64-bit one and is not clamped itself: "4294967296"
    // gives 0. "99999999999999999999" is first clamped to the largest 64-bit value, whose low half
    // is -1.
    EXPECT_EQ(i, scans ? static_cast<int32_t>(as_signed) : 77);
    uint32_t u = 77;
    EXPECT_EQ(KOT_scan_unsigned_text(s.data(), s.size(), &u), scans);
    EXPECT_EQ(u, scans ? static_cast<uint32_t>(as_unsigned) : 77u);
    uint64_t w = 77;
    EXPECT_EQ(KOT_scan_unsigned_long_text(s.data(), s.size(), &w), scans);
    // A signed text is negated after reading, so "-18446744073709551615" gives 1.
    EXPECT_EQ(w, scans ? static_cast<uint64_t>(as_unsigned) : 77u);
  }
  uint32_t pair[2] = {5, 5};
  EXPECT_EQ(KOT_scan_unsigned_group_text("\"12 -3\"", 7, pair, 2), 2u);
  EXPECT_EQ(pair[1], 0xFFFFFFFDu);
}

// The text coder writes single numbers, pairs and byte quads straight into
// a value with room for 64 characters: their widest texts must fit.
TEST(ValueText, SingleValuesWriteAtMost64Characters) {
  char out[KOT_VALUE_TEXT_CAPACITY];
  int32_t i = INT32_MIN;
  EXPECT_LE(KOT_write_value_text(KOT_VALUE_INT, &i, out), 64u);
  uint64_t u = UINT64_MAX;
  EXPECT_LE(KOT_write_value_text(KOT_VALUE_UNSIGNED_LONG_LONG, &u, out), 64u);
  EXPECT_LE(KOT_write_value_text(KOT_VALUE_HEX_LONG, &u, out), 64u);
  // These doubles need a sign, all 20 digits and, but for the last, a three-digit exponent, which
  // makes their text as long as it gets: 27 characters for the first.
  for (double d : {-2.2250738585072014e-308, -4.9406564584124654e-324, -1.7976931348623157e308,
                   -0.1234567890123456789}) {
    EXPECT_LE(KOT_write_value_text(KOT_VALUE_DOUBLE, &d, out), 64u) << d;
    float f = static_cast<float>(d);
    EXPECT_LE(KOT_write_value_text(KOT_VALUE_FLOAT, &f, out), 64u) << d;
  }
  KOT_Unsigned_Long_Pair pair = {UINT64_MAX, UINT64_MAX};
  // The exact widest case: two numbers of 20 digits, one space and two quotes make 43.
  EXPECT_EQ(KOT_write_value_text(KOT_VALUE_UNSIGNED_LONG_PAIR, &pair, out), 43u);
  KOT_Unsigned_Pair narrow = {UINT32_MAX, UINT32_MAX};
  EXPECT_LE(KOT_write_value_text(KOT_VALUE_UNSIGNED_PAIR, &narrow, out), 64u);
  EXPECT_LE(KOT_write_value_text(KOT_VALUE_INDEX_PAIR, &narrow, out), 64u);
}

TEST(ValueText, GroupsAndRecordsFillInPlace) {
  double p[2] = {7, 8};
  EXPECT_EQ(KOT_scan_double_group_text("\"0 2.5\"", 7, p, 2), 2u);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 2.5);
  double q[3] = {7, 8, 9};
  // The scan stops at the first field that is no number and returns how many it stored. Only q[0]
  // changes, and the 3 behind the x is not reached.
  EXPECT_EQ(KOT_scan_double_group_text("\"1 x 3\"", 7, q, 3), 1u);
  EXPECT_EQ(q[1], 8);
  EXPECT_EQ(KOT_scan_double_group_text("1 2", 3, q, 3), 0u);  // no opening quote
  uint8_t quad[4] = {};
  // Bytes missing from the text are set to 255, whatever the quad held before.
  KOT_scan_byte_quad_text("7 8", 3, quad);
  EXPECT_EQ(quad[0], 7);
  EXPECT_EQ(quad[1], 8);
  EXPECT_EQ(quad[2], 255);
  EXPECT_EQ(quad[3], 255);
  // Each number is cut to its low byte: 257 is 256 + 1 and becomes 1.
  KOT_scan_byte_quad_text("257 1 2 3", 9, quad);
  EXPECT_EQ(quad[0], 1);
  uint32_t type = 9, index = 9;
  double components[5] = {1, 1, 1, 1, 1};
  // Unlike the group scan, this one overwrites what the text lacks: components become 0 and the
  // index becomes 0xFFFFFFFF.
  KOT_scan_component_text("5", 1, &type, components, &index);
  EXPECT_EQ(type, 5u);
  EXPECT_EQ(components[0], 0);
  EXPECT_EQ(index, 0xFFFFFFFFu);
}

}  // namespace

namespace {

// Under a process locale with a decimal comma numbers still print and scan
// with a point.
TEST(ValueTextLocale, IndependentOfTheProcessLocale) {
  // A null locale only asks for the current name. It is copied at once, because a later setlocale
  // call may overwrite the returned text.
  std::string saved = std::setlocale(LC_ALL, nullptr);
  // The same locale has two spellings depending on the system. If both fail the process locale is
  // unchanged, so skipping here needs no restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
    GTEST_SKIP() << "no de_DE locale installed";
  char buffer[KOT_VALUE_TEXT_CAPACITY];
  std::string written(buffer, KOT_write_double_text(buffer, 2.5));
  std::string compact(buffer, KOT_write_compact_double(buffer, 0.25));
  double d = 0;
  bool scanned = KOT_scan_double_text("2.5", 3, &d);
  float f = 0;
  bool scanned_float = KOT_scan_float_text("0.5", 3, &f);
  // Restored before the checks, so that their messages and the tests that follow do not run with
  // the decimal comma.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(written, "2.5");
  EXPECT_EQ(compact, "0.25");
  EXPECT_TRUE(scanned);
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(scanned_float);
  EXPECT_EQ(f, 0.5f);
}

}  // namespace
