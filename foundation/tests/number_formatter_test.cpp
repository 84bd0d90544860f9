/*
 * Drives a number formatter object through its general, fixed and power formatting, then through
 * an archive round trip. Text, status, conversion form and exponent span are read back from the
 * formatter itself, so each result is checked before the next formatting call. Decimals, notation
 * and exponent base are set first and shape the calls that follow. The archive test writes one
 * formatter into a recording coder and fills a second one from it.
 */
#include "foundation/text/kof_number_formatter.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_keyed_coder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// The file's own names, apart from those of the test files built with it.
namespace number_formatter_test {

namespace {

std::u32string text_of(KOF_Number_Formatter *f) {
  KOF_Widestring *t = f->get_KOF_result_text();
  return std::u32string(reinterpret_cast<const char32_t *>(t->characters), t->length);
}

// Holds the reference taken at creation and gives it back when the test ends, also when an ASSERT
// leaves early. It must not be copied, as both copies would release the same formatter.
struct Formatter {
  KOF_Number_Formatter *f = (new KOF_Number_Formatter)->KOF_init_with_value_kind(0);
  ~Formatter() { f->KOF_release(); }
  KOF_Number_Formatter *operator->() const { return f; }
};

// Records what the formatter encodes and answers it back.
class Recording_Coder : public KOF_Keyed_Coder {
 public:
  std::string keys;
  // Filled in the order of the encode calls, with no bounds check: a fourth value would be written
  // past the end.
  double values[3] = {0, 0, 0};
  int count = 0;
  void KOF_encode_unsigned_for_key_default(uint32_t value, KOF_String *key, uint32_t) override {
    keys += std::string(key->KOF_string_view()) + " ";
    values[count++] = value;
  }
  void KOF_encode_double_for_key_default(double value, KOF_String *key, double) override {
    keys += std::string(key->KOF_string_view()) + " ";
    values[count++] = value;
  }
  uint32_t KOF_decode_unsigned_for_key_status(uint32_t, KOF_String *, uint32_t *) override {
    // The key is not looked at; slot 0 holds the decimals because the formatter encodes them
    // first.
    return uint32_t(values[0]);
  }
  double KOF_decode_double_for_key_status(double, KOF_String *key, uint32_t *) override {
    return key->KOF_string_view() == "exponent_base" ? values[1] : values[2];
  }
};

}  // namespace

TEST(NumberFormatter, FormatValueByMagnitude) {
  Formatter f;
  f->KOF_format_value(2000000);
  EXPECT_EQ(text_of(f.f), U"2 106");
  EXPECT_EQ(f->get_KOF_conversion_form(), 3u);
  EXPECT_EQ(f->get_KOF_result_status(), 0u);
  // The text is the mantissa 2, a space, the base 10 and the exponent 6 with nothing between them.
  // The span includes both ends, so 4 to 4 is the single character 6.
  EXPECT_EQ(f->get_KOF_exponent_span().start, 4u);
  EXPECT_EQ(f->get_KOF_exponent_span().end, 4u);
  f->KOF_format_value(1e-30);
  EXPECT_EQ(text_of(f.f), U"0");
  EXPECT_EQ(f->get_KOF_conversion_form(), 1u);
  f->KOF_format_value(0.25);
  EXPECT_EQ(text_of(f.f), U"0.25");
  EXPECT_EQ(f->get_KOF_conversion_form(), 2u);
  f->KOF_format_value(std::nan(""));
  EXPECT_EQ(text_of(f.f), U"NaN");
  EXPECT_EQ(f->get_KOF_result_status(), 201u);
  EXPECT_EQ(f->get_KOF_conversion_form(), 0u);
}

TEST(NumberFormatter, FixedAndPowerNotation) {
  Formatter f;
  f->set_KOF_decimals(2);
  f->KOF_format_fixed(-3.14159);
  EXPECT_EQ(text_of(f.f), U"-3.14");
  EXPECT_EQ(f->get_KOF_conversion_form(), 2u);
  // 1e80 has 81 digits before the point alone.
  f->KOF_format_fixed(1e80);
  EXPECT_EQ(text_of(f.f), U"") << "longer than the scratch: a failure";
  EXPECT_EQ(f->get_KOF_result_status(), 201u);
  f->KOF_format_fixed(std::numeric_limits<double>::infinity());
  EXPECT_EQ(text_of(f.f), U"Inf");

  f->set_KOF_decimals(0);
  f->set_KOF_notation(4);
  f->set_KOF_exponent_base(3.141592653589793);
  f->KOF_format_in_power_notation(3.141592653589793);
  // The escape takes exactly four hex digits, so the last 1 is the exponent. Pi is one character
  // here, which puts that exponent at index 3.
  EXPECT_EQ(text_of(f.f), U"1 \u03C01");
  EXPECT_EQ(f->get_KOF_exponent_span().start, 3u);
  EXPECT_EQ(f->get_KOF_exponent_span().end, 3u);
  EXPECT_EQ(f->get_KOF_conversion_form(), 3u);
  f->KOF_format_in_power_notation(std::nan(""));
  EXPECT_EQ(text_of(f.f), U"NaN");
  EXPECT_EQ(f->get_KOF_result_status(), 0u) << "the power notation answers 0 for NaN too";
}

TEST(NumberFormatter, ArchivesThreeKeys) {
  Formatter f;
  ASSERT_NE(f->get_KOF_key_table(), nullptr);
  EXPECT_EQ(f->get_KOF_key_table()->length, 3u);
  f->set_KOF_decimals(3);
  f->set_KOF_exponent_base(2);
  // Differs from the 0 expected of g below: had it been archived, g would show 1.
  f->set_KOF_notation(1);
  auto *coder = static_cast<Recording_Coder *>((new Recording_Coder)->KOF_init());
  f->KOF_encode_with_coder(coder);
  EXPECT_EQ(coder->keys, "decimals exponent_base zero_threshold ");
  Formatter g;
  g->KOF_decode_values_from_coder(coder);
  EXPECT_EQ(g->get_KOF_decimals(), 3u);
  EXPECT_EQ(g->get_KOF_exponent_base(), 2);
  EXPECT_EQ(g->get_KOF_zero_threshold(), 1e-12);
  EXPECT_EQ(g->get_KOF_notation(), 0u) << "the notation is not archived";
  coder->KOF_release();
}

}  // namespace number_formatter_test
