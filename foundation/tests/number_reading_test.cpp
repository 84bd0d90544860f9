// Readers take the whole number token whatever its length, never look past
// the length they are given, and the float writer by kind shows degrees
// like the double one.
#include "foundation/base/kof_number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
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
    // The same text at the front of a longer buffer, as a column of
    // numbers is read: the length then says nothing of the number's own.
    const std::string in_run = text + " 1234567890.5 -2.5e-07 9876543210";
    double from_run = -1;
    EXPECT_EQ(KOF_double_from_text(in_run.data(), uint32_t(in_run.size()), &from_run), used) << text;
    if (used) {
      EXPECT_EQ(std::memcmp(&from_run, &value, sizeof value), 0) << text;
    }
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

// What from_chars reads from the whole text: the same value and
// characters, or strtod's (infinity or zero) where from_chars finds the
// value out of range, as the reader then goes the general way.
uint32_t peer_read(const std::string &text, double *value) {
  auto read = std::from_chars(text.data(), text.data() + text.size(), *value);
  if (read.ec == std::errc::result_out_of_range) {
    char *end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return uint32_t(end - text.data());
  }
  return read.ec == std::errc() ? uint32_t(read.ptr - text.data()) : 0;
}

// Texts of 17 to 19 significant digits (%.17g, the shortest texts), which
// the reader rounds from one product of their digits by a 128-bit power of
// five, read as the nearest double, bits and all, with or without a minus
// sign, and as from_chars reads them.
TEST(NumberReading, LongDecimalTextsRoundToTheNearestDouble) {
  const double k_inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char *text;
    double value;
  };
  const Case cases[] = {
      // Exact halves between two doubles read as the even one, and texts just
      // beside them as the nearer (2^53 + 1, 2^52 + 1/2, 2^49 + 1/16, 10^23).
      {"9007199254740993.0", 0x1.0000000000000p+53},
      {"9007199254740995.0", 0x1.0000000000002p+53},
      {"9.007199254740993e15", 0x1.0000000000000p+53},
      {"9.007199254740995E+15", 0x1.0000000000002p+53},
      {"1.8014398509481986e16", 0x1.0000000000000p+54},
      {"1.8014398509481990e16", 0x1.0000000000002p+54},
      {"1.0000000000000000e+23", 0x1.52d02c7e14af6p+76},
      {"562949953421312.0625", 0x1.0000000000000p+49},
      {"562949953421312.1875", 0x1.0000000000002p+49},
      {"4503599627370496.5", 0x1.0000000000000p+52},
      {"4503599627370497.5", 0x1.0000000000002p+52},
      {"9.0071992547409931e15", 0x1.0000000000001p+53},
      {"9.0071992547409929e15", 0x1.0000000000000p+53},
      {"562949953421312.0626", 0x1.0000000000001p+49},
      {"562949953421312.0624", 0x1.0000000000000p+49},
      {"1.0000000000000001e+23", 0x1.52d02c7e14af7p+76},
      {"9.9999999999999999e22", 0x1.52d02c7e14af6p+76},
      // Where the one-product reading hands the text on: 19 and 20 digits, 15
      // and 16 before the point, 23 and 24 characters before the exponent, four
      // and five exponent digits, the first and last powers of its table and
      // those past them.
      {"123456789.0123456789", 0x1.d6f34540ca458p+26},
      {"123456789.01234567891", 0x1.d6f34540ca458p+26},
      {"123456789012345.6789", 0x1.c12218377de6bp+46},
      {"1234567890123456.789", 0x1.18b54f22aeb03p+50},
      {"0.00012345678901234567", 0x1.02e85be180b74p-13},
      {"0.000012345678901234567", 0x1.9e409302678bap-17},
      {"0.0000012345678901234567", 0x1.4b66dc01ec6fbp-20},
      {"1.2345678901234567e-0300", 0x1.a74fe1c1e8908p-997},
      {"1.2345678901234567e-00300", 0x1.a74fe1c1e8908p-997},
      {"9.999999999999999999e-324", 0x0.0000000000002p-1022},
      {"6.053152440212541496e-324", 0x0.0000000000001p-1022},
      {"0.9999999999999999999e-324", 0.0},
      {"0.0000000000000001e324", 0x1.1ccf385ebc8a0p+1023},
      {"0.0000000000000001e325", k_inf},
      // Products whose low bits of the first word are all ones, so that the
      // second word of the power is added: around the powers whose table
      // entries are exact (-27 to 55) and far from them, subnormals among them.
      {"7.178022406376110723e-307", 0x1.0213dfb172566p-1017},
      {"1.147067924559308148e-290", 0x1.c9df7515b4238p-964},
      {"6.4509648562941144e-12", 0x1.c5f2406ee221fp-38},
      {"4.81679494656378456e-10", 0x1.08ce5cbdbd6f6p-31},
      {"8.050653987098693750e14", 0x1.6e19f28e3736bp+49},
      {"8.8861900013393300e15", 0x1.f91f1566fbbc2p+52},
      {"9.699749121534952447e18", 0x1.0d38dcde7eff0p+63},
      {"5.693861190609797631e18", 0x1.3c12a2578ab80p+62},
      {"5.67999379630807883e39", 0x1.0b127037ce29ap+132},
      {"6.39584729175583608e40", 0x1.77ea03a3498e9p+135},
      {"5.41216551618342753e41", 0x1.8d9f851438f61p+138},
      {"7.04481844153376872e72", 0x1.fe5d6b625320dp+241},
      {"9.01628184950814802e73", 0x1.983e2679597a9p+245},
      {"2.890529243369240549e-322", 0x0.000000000003bp-1022},
      {"9.059805994063987657e-312", 0x0.001aaf2893a4ep-1022},
      // The ends of the range: the largest double, the first text past it
      // (infinity), the smallest normal and the largest subnormal on each side of
      // their half way, the smallest subnormal and the half below it (zero).
      {"1.7976931348623157e308", 0x1.fffffffffffffp+1023},
      {"1.7976931348623158e+308", 0x1.fffffffffffffp+1023},
      {"1.7976931348623159e308", k_inf},
      {"8.51747228450924890e309", k_inf},
      {"2.2250738585072014e-308", 0x1.0000000000000p-1022},
      {"2.2250738585072012e-308", 0x1.0000000000000p-1022},
      {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
      {"4.9406564584124654e-324", 0x0.0000000000001p-1022},
      {"2.4703282292062328e-324", 0x0.0000000000001p-1022},
      {"2.4703282292062327e-324", 0.0},
      {"1.2345678901234567e-315", 0x0.000000ee4db1bp-1022},
      // Zeros and the spellings of the exponent; three exponent digits make
      // a text of more than 20 characters that is no run of digits.
      {"1.2345678901234567e-100", 0x1.1482fe620c5d2p-332},
      {"1.2345678901234567e+100", 0x1.693d8e89df183p+332},
      {"9.8765432109876543e-300", 0x1.a74fe202a01acp-994},
      {"0.000000000000000000", 0.0},
      {"0.0000000000000000e+99", 0.0},
      {"1.2345678901234567E+05", 0x1.e240c9fcb68cdp+16},
      {"12345.678901234567e0", 0x1.81cd6e63c53d7p+13},
  };
  for (const Case &c : cases) {
    for (const std::string &text : {std::string(c.text), "-" + std::string(c.text)}) {
      SCOPED_TRACE(text);
      const double wanted = text[0] == '-' ? -c.value : c.value;
      double value = -1, peer = -1, decimal = -1;
      EXPECT_EQ(KOF_double_from_text(text.data(), uint32_t(text.size()), &value), text.size());
      EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(wanted)) << value;
      EXPECT_EQ(peer_read(text, &peer), text.size());
      EXPECT_EQ(std::bit_cast<uint64_t>(peer), std::bit_cast<uint64_t>(wanted)) << peer;
      // The decimal form alone takes all of them but those out of range.
      const uint32_t decimal_used = KOF_decimal_double_from_text(text.data(), uint32_t(text.size()), &decimal);
      if (wanted == 0 || std::isinf(wanted)) {
        EXPECT_TRUE(decimal_used == 0 || decimal == wanted) << decimal;
      } else {
        EXPECT_EQ(decimal_used, text.size());
        EXPECT_EQ(std::bit_cast<uint64_t>(decimal), std::bit_cast<uint64_t>(wanted)) << decimal;
      }
    }
  }
  // The reading ends where the number does.
  struct Used_Case {
    const char *text;
    uint32_t used;
    double value;
  };
  const Used_Case ends[] = {
      {"1.2345678901234567e-05, 7", 22, 1.2345678901234567e-05},
      {"1.2345678901234567ex", 18, 1.2345678901234567},
      {"1.2345678901234567e+x", 18, 1.2345678901234567},
      {"1.2345678901234567e-12345", 25, 0.0},  // five exponent digits: the general way, to zero
      {"12345678901234567.5.5", 19, 12345678901234567.5},
      {"0.10000000000000001 2", 19, 0.10000000000000001},
      {"123456789012345.67 89", 18, 123456789012345.67},
      {"12345.678901234567, 7", 18, 12345.678901234567},
      {"1234567.8901234567890123, 7", 24, 1234567.8901234567890123},
      {"-98765432109876543e-3]", 21, -98765432109876543e-3},
  };
  for (const Used_Case &c : ends) {
    SCOPED_TRACE(c.text);
    double value = -1;
    EXPECT_EQ(KOF_double_from_text(c.text, uint32_t(std::strlen(c.text)), &value), c.used);
    EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(c.value)) << value;
  }
}

// The same over the whole range: doubles of random bits (and of random
// values near 1) as %.17g, %.18e (19 digits), %.16g and the shortest
// texts, and random runs of 9 to 23 digits with a point anywhere and any
// exponent, signed or not, some followed by more text.
TEST(NumberReading, LongDecimalTextsReadAsFromCharsOverTheWholeRange) {
  std::mt19937_64 random(41);
  std::vector<std::string> texts;
  char buffer[64];
  for (int i = 0; i < 40000; ++i) {
    const uint64_t bits = random();
    double v = std::bit_cast<double>(bits);
    if (!std::isfinite(v)) v = std::uniform_real_distribution<double>(-10, 10)(random);
    const double near_one = std::uniform_real_distribution<double>(-10, 10)(random) *
                            std::pow(10.0, std::uniform_int_distribution<int>(-20, 20)(random));
    for (double x : {v, near_one}) {
      for (const char *format : {"%.17g", "%.18e", "%.16g"})
        texts.emplace_back(buffer, size_t(std::snprintf(buffer, sizeof buffer, format, x)));
      texts.emplace_back(buffer, std::to_chars(buffer, buffer + 64, x).ptr);
    }
    std::string digits = random() % 2 ? "-" : "";
    const int count = std::uniform_int_distribution<int>(9, 23)(random);
    for (int d = 0; d < count; ++d) digits += char('0' + random() % 10);
    if (random() % 4) digits.insert(digits.end() - std::uniform_int_distribution<int>(0, count)(random), '.');
    if (random() % 3) digits += "e" + std::to_string(std::uniform_int_distribution<int>(-380, 340)(random));
    if (random() % 5 == 0) digits += ", 7";
    texts.push_back(digits);
  }
  for (const std::string &text : texts) {
    double expected = -1, value = -1;
    const uint32_t expected_used = peer_read(text, &expected);
    ASSERT_EQ(KOF_double_from_text(text.data(), uint32_t(text.size()), &value), expected_used) << text;
    ASSERT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(expected)) << text << " " << value;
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
