// The fast paths give what the general ones gave: the decimal reader agrees
// with the C library's reader on every form (sign, spaces, hexadecimal,
// specials, ranges, long digit runs), the exponent writer with printf, the
// introsort with the Shell sort where any sort gives one result, and the
// one-call inflation with the chunked one.
#include "foundation/base/kof_c_locale.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_int_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_compression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

bool same_bits(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What the C library reads from the whole text (a copy ends it).
uint32_t c_read(const std::string &text, double *value) {
  char *end = nullptr;
  *value = strtod_l(text.c_str(), &end, KOF_c_locale());
  return uint32_t(end - text.c_str());
}

TEST(FastPaths, DecimalReaderAgreesWithTheCLibrary) {
  std::vector<std::string> texts = {
      "0", "-0", "+0", "  -12345.678e-3 rest", "\t+.5", ".", "-.", "+-1", "1e", "1e+", "1e+5x",
      "0x1p4", "0X10", "-0x1.8p1", "inf", "-Infinity", "nan", "-nan(1)", "1e400", "-1e400",
      "1e-400", "4.9e-324", "2.2250738585072011e-308", "1.7976931348623157e308",
      "1.7976931348623159e308", "00012.50", "1_000", "9007199254740993",
      std::string(400, '9') + ".5", "0." + std::string(350, '0') + "1", "1.5d", "  ", ""};
  std::mt19937_64 random(1);
  for (int i = 0; i < 2000; ++i) {
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, i % 2 ? "%.17g" : "%.6e", value);
    texts.push_back(buffer);
  }
  for (const std::string &text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    double expected = 0, got = 0;
    uint32_t expected_used = c_read(text, &expected);
    uint32_t used = KOF_double_from_text(text.data(), uint32_t(text.size()), &got);
    EXPECT_EQ(used, expected_used);
    if (expected_used) {
      EXPECT_TRUE(same_bits(got, expected)) << got << " " << expected;
    }
    float f = 0;
    uint32_t float_used = KOF_float_from_text(text.data(), uint32_t(text.size()), &f);
    char *end = nullptr;
    float fe = strtof_l(text.c_str(), &end, KOF_c_locale());
    EXPECT_EQ(float_used, uint32_t(end - text.c_str()));
    if (float_used) {
      EXPECT_TRUE(same_bits(f, fe));
    }
  }
}

// printf's "%.14e" text of a value with the mantissa's zeros trimmed.
std::string trimmed_exponent_text(double value) {
  char scratch[64];
  std::snprintf(scratch, sizeof scratch, "%.14e", value);
  std::string text = scratch;
  size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa + text.substr(e);
}

TEST(FastPaths, ExponentFormIsPrintfs) {
  std::mt19937_64 random(2);
  for (int i = 0; i < 5000; ++i) {
    double value = std::ldexp(double(random() >> 11), int(random() % 200) - 150);
    if (i % 3 == 0) value = -value;
    if (value == 0 || (std::fabs(value) >= 1e-4 && std::fabs(value) < 1e6)) continue;
    char got[64];
    QC_pretty_format_double(got, value);
    EXPECT_EQ(std::string(got), trimmed_exponent_text(value));
  }
}

// Values whose 16th significant digit is a 5, and their next neighbours:
// the rounding to 15 digits is decided against the half-way point itself
// (exactly on it, printf rounds to the even digit), over every decimal
// exponent the exact comparison reaches and past it.
TEST(FastPaths, ExponentFormIsPrintfsNearHalfWay) {
  const double exact_ties[] = {1234567890123455.0, 123456789012345.5, 12345678901234550.0,
                               1234567890123465.0, 999999999999999.5, 9999999999999995.0};
  for (double value : exact_ties) {
    char got[64];
    QC_pretty_format_double(got, value);
    EXPECT_EQ(std::string(got), trimmed_exponent_text(value)) << value;
  }
  std::mt19937_64 random(7);
  int mismatches = 0;
  std::string first;
  for (int i = 0; i < 40000; ++i) {
    std::string digits = std::to_string(1 + random() % 9);
    for (int k = 0; k < 14; ++k) digits += char('0' + random() % 10);
    digits += '5';
    const char *tails[] = {"", "0", "1", "9", "00001", "99999"};
    digits += tails[random() % 6];
    std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(int(random() % 90) - 45);
    double center = std::strtod(text.c_str(), nullptr);
    if (i % 2) center = -center;
    for (int step = -2; step <= 2; ++step) {
      double value = center;
      for (int k = step; k != 0; k += k < 0 ? 1 : -1) value = std::nextafter(value, k < 0 ? 0.0 : center * 2);
      if (std::fabs(value) >= 1e-4 && std::fabs(value) < 1e6) continue;
      char got[64];
      QC_pretty_format_double(got, value);
      std::string want = trimmed_exponent_text(value);
      if (want != got && mismatches++ == 0) first = text + ": " + got + " / " + want;
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first;
}

// The Shell sort's result (the order equal elements keep under it).
template <class T>
std::vector<T> shell_sorted(std::vector<T> e) {
  size_t h = 1;
  while (3 * h < e.size()) h = 3 * h + 1;
  for (; h >= 1; h /= 3)
    for (size_t i = h; i < e.size(); ++i)
      for (size_t j = i; j >= h && e[j] < e[j - h]; j -= h) std::swap(e[j], e[j - h]);
  return e;
}

TEST(FastPaths, SortsGiveTheShellSortsResult) {
  std::mt19937_64 random(3);
  const std::vector<std::vector<double>> cases = {
      {3, 1, 2},
      {0.0, -0.0, 1, -0.0, 0.0, -1, 0.0},  // zeros of both signs keep the Shell order
      {NAN, 2, 1, NAN, -1, 0.5},            // NaN keeps the Shell order
      {5, 5, 5, -1, 5},
  };
  std::vector<std::vector<double>> all = cases;
  std::vector<double> large(5000);
  for (double &v : large) v = double(int64_t(random() % 200) - 100) * 0.25;
  all.push_back(large);
  for (const std::vector<double> &values : all) {
    KOF_Double_Array *array = (new KOF_Double_Array)->KOF_init();
    for (double v : values) KOF_double_array_append(array, v);
    array->KOF_sort_ascending();
    std::vector<double> expected = shell_sorted(values);
    ASSERT_EQ(array->length, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(same_bits(array->elements[i], expected[i])) << i;
    array->KOF_release();
  }
  KOF_Int_Array *ints = (new KOF_Int_Array)->KOF_init();
  std::vector<int32_t> values;
  for (int i = 0; i < 3000; ++i) values.push_back(int32_t(random() % 50) - 25);
  for (int32_t v : values) KOF_int_array_append(ints, v);
  ints->KOF_sort_ascending();
  std::vector<int32_t> expected = shell_sorted(values);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ints->elements));
  ints->KOF_release();
}

TEST(FastPaths, InlineAppendsGrowAndRefuseLinks) {
  KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init();
  for (int i = 0; i < 1000; ++i) KOF_bytes_append(bytes, uint8_t(i));
  ASSERT_EQ(bytes->length, 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(bytes->elements[i], uint8_t(i));
  bytes->KOF_release();
  KOF_String *link = (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{"abc", 3});
  testing::internal::CaptureStderr();
  KOF_string_append(link, 'd');
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot append element through link, no append made.");
  EXPECT_EQ(link->length, 3u);
  link->KOF_release();
  // A shortened link has room by its counts, but the bytes are not its own.
  char linked[] = "abc";
  KOF_String *shortened = (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{linked, 3});
  shortened->set_KOF_length(1);
  testing::internal::CaptureStderr();
  KOF_string_append(shortened, 'd');
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot append element through link, no append made.");
  EXPECT_EQ(shortened->length, 1u);
  EXPECT_STREQ(linked, "abc");
  shortened->KOF_release();
}

// The appender leaves an array as the same appends one by one leave it:
// from no storage, from room ahead, from elements already there, through
// growth, with finish() part way, and on a link (each append refused with
// the same message); for bytes (which may alias the header) and ints alike.
template <class Array, class Element, class Appender, void (*Append)(Array *, Element), class Link>
void check_appender_against_single_appends(Link link_to_count) {
  struct Case {
    const char *name;
    uint32_t capacity;  // 0: plain init
    uint32_t already;   // elements appended before the appender opens
    uint32_t count;     // appends through it
    uint32_t finish_at; // finish() after this many (0: only at scope end)
    bool link;
  };
  const Case cases[] = {
      {"fresh, one", 0, 0, 1, 0, false},          {"fresh, past several growths", 0, 0, 5000, 0, false},
      {"room for all", 4096, 0, 4000, 0, false},  {"room, then growth", 64, 0, 65, 0, false},
      {"after elements", 0, 37, 300, 0, false},   {"finished part way", 0, 10, 200, 77, false},
      {"exactly full", 16, 16, 1, 0, false},      {"none", 8, 3, 0, 0, false},
      {"link", 0, 0, 3, 0, true},
  };
  for (const Case &c : cases) {
    Element linked_ours[4] = {1, 2, 3, 4}, linked_theirs[4] = {1, 2, 3, 4};
    auto make = [&](Element *linked) {
      Array *b = c.link       ? link_to_count(linked, 4)
                 : c.capacity ? (new Array)->KOF_init_with_capacity(c.capacity)
                              : (new Array)->KOF_init();
      for (uint32_t i = 0; i < c.already; ++i) Append(b, Element(200 + i));
      return b;
    };
    Array *ours = make(linked_ours), *theirs = make(linked_theirs);
    testing::internal::CaptureStderr();
    for (uint32_t i = 0; i < c.count; ++i) Append(theirs, Element(i * 7));
    std::string their_messages = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    {
      Appender appender(ours);
      for (uint32_t i = 0; i < c.count; ++i) {
        appender.append(Element(i * 7));
        if (c.finish_at && i + 1 == c.finish_at) {
          appender.finish();
          EXPECT_EQ(ours->length, c.already + c.finish_at) << c.name;
        }
      }
    }
    std::string our_messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(our_messages, their_messages) << c.name;
    if (c.link) {
      EXPECT_FALSE(our_messages.empty()) << c.name;
    }
    ASSERT_EQ(ours->length, theirs->length) << c.name;
    EXPECT_EQ(std::memcmp(ours->elements, theirs->elements, ours->length * sizeof(Element)), 0) << c.name;
    EXPECT_EQ(std::memcmp(linked_ours, linked_theirs, sizeof linked_ours), 0) << c.name;
    ours->KOF_release();
    theirs->KOF_release();
  }
}

TEST(FastPaths, AppenderLeavesWhatSingleAppendsLeave) {
  check_appender_against_single_appends<KOF_Bytes, uint8_t, KOF_Bytes_Appender, KOF_bytes_append>(
      [](uint8_t *linked, uint32_t count) { return (new KOF_Bytes)->KOF_bytes_init_link_to_count(linked, count); });
  check_appender_against_single_appends<KOF_Int_Array, int32_t, KOF_Int_Array_Appender, KOF_int_array_append>(
      [](int32_t *linked, uint32_t count) {
        return (new KOF_Int_Array)->KOF_int_array_init_link_to_count(linked, count);
      });
}

TEST(FastPaths, RunAppendsIntoRoomAndFromOwnStorage) {
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(64);
  const uint32_t room = text->capacity;
  const char *storage = text->characters;
  ASSERT_GE(room, 64u);
  std::string expected;
  for (int i = 0; i < 5; ++i) {
    text->KOF_append_characters_length("0123456789", 10);
    expected += "0123456789";
  }
  EXPECT_EQ(text->capacity, room);  // every run fitted the room left
  EXPECT_EQ(text->characters, storage);
  // A run taken from the string's own characters, once into room, once
  // needing growth.
  text->KOF_append_characters_length(text->characters + 2, 4);
  expected += expected.substr(2, 4);
  text->KOF_append_characters_length(text->characters, text->length);
  expected += expected;
  EXPECT_EQ(std::string(text->KOF_string_view()), expected);
  text->KOF_release();
  // A run from the string's own characters that reaches into where it is
  // appended: every byte is read before any is stored, whatever the length.
  for (uint32_t count : {5u, 8u, 12u, 16u}) {
    KOF_String *own = (new KOF_String)->KOF_init_with_capacity(64);
    own->KOF_append_characters_length("ABCDEFGHIJKLMNOPQRSTUVWX", 24);
    own->set_KOF_length(4);  // the characters past 4 stay where they are
    own->KOF_append_characters_length(own->characters + 2, count);
    EXPECT_EQ(std::string(own->KOF_string_view()), "ABCD" + std::string("CDEFGHIJKLMNOPQR", count)) << count;
    own->KOF_release();
  }
  // A shortened link has room by its counts, but the bytes are not its own.
  char linked[] = "abcdef";
  KOF_String *shortened = (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{linked, 6});
  shortened->set_KOF_length(2);
  testing::internal::CaptureStderr();
  shortened->KOF_append_characters_length("xy", 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot append array through link"), std::string::npos);
  EXPECT_EQ(shortened->length, 2u);
  EXPECT_STREQ(linked, "abcdef");
  shortened->KOF_release();
}

TEST(FastPaths, InflationWithOrWithoutTheSize) {
  std::string plain;
  for (int i = 0; i < 200000; ++i) plain += std::to_string(i * 7919 % 1000) + ",";
  KOF_String *source = (new KOF_String)->KOF_init();
  source->KOF_append_characters_length(plain.data(), uint32_t(plain.size()));
  KOF_String *compressed = (new KOF_String)->KOF_init();
  ASSERT_EQ(KOF_compress_string_to_string(source, compressed), 0);
  const uint32_t sizes[] = {uint32_t(plain.size()), 0, 100, uint32_t(plain.size()) - 1};
  for (uint32_t size : sizes) {
    KOF_String *target = (new KOF_String)->KOF_init();
    target->KOF_append_characters_length("xy", 2);  // appended after what is there
    EXPECT_EQ(KOF_decompress_string_to_string_sized(compressed, 0, target, size), 0) << size;
    ASSERT_EQ(target->length, plain.size() + 2) << size;
    EXPECT_EQ(std::memcmp(target->characters + 2, plain.data(), plain.size()), 0);
    target->KOF_release();
  }
  // The cap holds whatever the room.
  KOF_String *capped = (new KOF_String)->KOF_init();
  EXPECT_EQ(KOF_decompress_string_to_string_capped(compressed, 0, capped, 1000), -5);
  EXPECT_LE(capped->length, 1000u);
  capped->KOF_release();
  // A truncated stream is corrupt.
  compressed->set_KOF_length(compressed->length / 2);
  KOF_String *target = (new KOF_String)->KOF_init();
  EXPECT_EQ(KOF_decompress_string_to_string_sized(compressed, 0, target, uint32_t(plain.size())), -3);
  target->KOF_release();
  source->KOF_release();
  compressed->KOF_release();
}

// A known size is allocated as it is (and one spare byte for the stream's
// end), not rounded up to a power of two; a target that has the room keeps
// its storage.
TEST(FastPaths, InflationWithTheSizeTakesExactlyItsRoom) {
  std::string plain;
  for (int i = 0; i < 100000; ++i) plain += std::to_string(i * 7919 % 1000) + ";";
  ASSERT_GT(plain.size(), 300000u);  // well past a power of two below it
  KOF_String *source = (new KOF_String)->KOF_init();
  source->KOF_append_characters_length(plain.data(), uint32_t(plain.size()));
  KOF_String *compressed = (new KOF_String)->KOF_init();
  ASSERT_EQ(KOF_compress_string_to_string(source, compressed), 0);
  KOF_String *target = (new KOF_String)->KOF_init();
  ASSERT_EQ(KOF_decompress_string_to_string_sized(compressed, 0, target, uint32_t(plain.size())), 0);
  EXPECT_EQ(target->length, plain.size());
  EXPECT_EQ(target->capacity, plain.size() + 1);
  EXPECT_EQ(std::memcmp(target->characters, plain.data(), plain.size()), 0);
  char *storage = target->characters;
  target->KOF_remove_all_elements();
  ASSERT_EQ(KOF_decompress_string_to_string_sized(compressed, 0, target, uint32_t(plain.size())), 0);
  EXPECT_EQ(target->characters, storage);
  EXPECT_EQ(target->length, plain.size());
  target->KOF_release();
  source->KOF_release();
  compressed->KOF_release();
}

}  // namespace
