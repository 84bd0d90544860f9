/*
 * Checks how typed text becomes a stored value and back again, for numbers, dates and plain
 * strings, and then the rule that decides whether an entered number may be taken. Validating
 * leaves a status and a result text in the validator, and the advice is written from that status,
 * so many checks depend on the order of calls. Conversions report failure through special values
 * such as NaN, -1 or 0xFFFFFFFF. Tables of cases carry most of the rules, with each row giving an
 * input and its exact outcome.
 */
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_entry_rule.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

// The file's own names, apart from those of the test files built with it.
namespace validators_test {

namespace {

// Returns a new string that the caller owns; the tests hand it straight to a ZQ_Ref, which
// releases it.
KOF_Widestring *wide(const std::string &utf8) {
  KOF_Widestring *w = (new KOF_Widestring)->KOF_init();
  w->KOF_set_from_utf8(utf8);
  return w;
}

// A null text is shown as "<nil>", which keeps it apart from an empty one and lets a comparison
// fail with a readable message.
std::string utf8(const KOF_Widestring *w) { return w ? w->KOF_utf8_value() : "<nil>"; }

KOT_Number_Validator *number_validator(uint32_t kind) {
  return (new KOT_Number_Validator)->KOF_init_with_value_kind(kind);
}

// All acceptance bits set. The tests clear single bits from it: 1 for NaN, 2 for infinity, 8 for
// negative numbers and 16 for zero.
constexpr uint32_t k_all = 0xFFFFFFFFu;
constexpr double k_pi = 3.14159265358979323846;

// In these tables status 0 means accepted and 1 means partial, text that may still become valid.
// 201 is a refusal, and 202 marks a valid number followed by extra characters.
struct Validation_Case {
  uint32_t kind;
  uint32_t flags;
  const char *input;
  uint32_t status;
  const char *result;  // the result text after validation
};

}  // namespace

TEST(NumberValidator, ValidatesByKindAndFlags) {
  const uint32_t no_negative = k_all & ~8u;
  // Some neighbouring rows differ in one detail. A lone "." is partial, but with spaces before it
  // is refused. "1.5e" is accepted with the unfinished exponent dropped, while "1.5x" is not.
  // Clearing bit 16 makes "0" partial, not refused, and clearing bit 2 turns "in" from partial to
  // refused. A refused number keeps its text, so "150" stays "150" and is not clamped to 100.
  const Validation_Case cases[] = {
      {4, no_negative, "50", 0, "50"},
      {4, no_negative, "150", 201, "150"},
      {4, no_negative, ".", 1, "."},
      {4, no_negative, "  .", 201, "  ."},
      {0, k_all, "1.5e", 0, "1.5"},
      {0, k_all, "1.5x", 202, "1.5x"},
      {0, k_all, "1e5", 0, "100000"},
      {0, k_all, "-", 1, "-"},
      {0, no_negative, "-", 201, "-"},
      {0, no_negative, "-3", 201, "-3"},
      {0, k_all & ~16u, "0", 1, "0"},
      {0, k_all, "na", 1, "na"},
      {0, k_all & ~1u, "na", 201, "na"},
      {0, k_all, "in", 1, "in"},
      {0, k_all & ~2u, "in", 201, "in"},
      {0, k_all, "inf", 0, "Inf"},
      {0, k_all & ~2u, "inf", 201, "Inf"},
      {0, k_all, "infi", 202, "infi"},
      {0, k_all, "nan", 0, "NaN"},
      {0, k_all & ~1u, "nan", 201, "NaN"},
      {0, k_all, "nanx", 202, "nanx"},
      {0, k_all, "xyz", 201, "xyz"},
      {0, k_all, "", 0, "NaN"},
      {0, k_all & ~1u, "", 203, ""},
      {11, k_all, "p", 0, "\xCF\x80"},
      {11, k_all, "\xCF\x80", 0, "\xCF\x80"},
      {11, k_all, "e", 0, "e"},
      {11, k_all, "pi", 201, "pi"},
      {3, no_negative, "12", 0, "12"},
      {3, no_negative, "-5", 201, "-5"},  // never wrapped to 4294967291
      {5, no_negative, "-5", 201, "-5"},
      {5, no_negative, "ff", 0, "ff"},
      {6, no_negative, "ff", 0, "ff"},
      {6, no_negative, "100", 201, "100"},
      {7, no_negative, "256", 201, "256"},
      {7, no_negative, "255", 0, "255"},
  };
  for (const Validation_Case &c : cases) {
    SCOPED_TRACE(std::string("kind ") + std::to_string(c.kind) + " input '" + c.input + "'");
    // Each row gets a new validator, so no status or result text from the row before can make it
    // pass.
    ZQ_Ref<KOT_Number_Validator> v(number_validator(c.kind));
    v->set_KOT_acceptance_flags(c.flags);
    ZQ_Ref<KOF_Widestring> input(wide(c.input));
    EXPECT_EQ(v->KOT_validate_input_context(input.get(), nullptr), c.status);
    // The status is both returned and kept in the validator, and the two must agree because the
    // advice is written later from the kept one.
    EXPECT_EQ(v->get_KOF_result_status(), c.status);
    EXPECT_EQ(utf8(v->get_KOF_result_text()), c.result);
  }
}

TEST(NumberValidator, StoredValuesByKind) {
  // The stored value is often not the number typed. Kind 4 divides by 100, so "50" is 0.5. Kinds 6
  // and 7 divide by 255, so "ff" is 1 and "51" is 0.2. Kind 8 turns degrees into radians within
  // one turn: -90 becomes 270 degrees and 450 becomes 90.
  struct Case {
    uint32_t kind;
    const char *input;
    double stored;
  } cases[] = {
      {4, "50", 0.5},     {10, "25", 0.25},       {6, "ff", 1.0},
      {7, "51", 0.2},     {11, "p", k_pi},        {8, "-90", 2 * k_pi - k_pi / 2},
      {8, "450", k_pi / 2}, {5, "1f", 31},        {2, "3", 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.input);
    ZQ_Ref<KOT_Number_Validator> v(number_validator(c.kind));
    ZQ_Ref<KOF_Widestring> input(wide(c.input));
    EXPECT_NEAR(v->KOT_double_value_of_input(input.get()), c.stored, 1e-9);
    EXPECT_EQ(v->get_KOF_result_status(), 0u);
    // The tolerance is wider than for the double because a float holds only about seven
    // significant digits.
    EXPECT_NEAR(v->KOT_float_value_of_input(input.get()), c.stored, 1e-5);
  }
  ZQ_Ref<KOT_Number_Validator> v(number_validator(0));
  // With NaN no longer accepted, a failed conversion can be told from a valid NaN by its status.
  v->set_KOT_acceptance_flags(k_all & ~1u);
  ZQ_Ref<KOF_Widestring> empty(wide("")), trailing(wide("3x"));
  EXPECT_TRUE(std::isnan(v->KOT_double_value_of_input(empty.get())));
  EXPECT_EQ(v->get_KOF_result_status(), 201u);
  // Trailing characters make a conversion fail with the plain refusal 201, although validating
  // reports them as 202.
  EXPECT_TRUE(std::isnan(v->KOT_double_value_of_input(trailing.get())));
  EXPECT_EQ(v->get_KOF_result_status(), 201u);
  // An int has no NaN, so -1 stands for failure; the status has to be read to tell it from a real
  // -1.
  EXPECT_EQ(v->KOT_int_value_of_input(trailing.get()), -1);
  ZQ_Ref<KOF_Widestring> seven(wide("7"));
  v->set_KOT_scale(2.5);
  EXPECT_EQ(v->KOT_int_value_of_input(seven.get()), 17);  // truncated 17.5
  EXPECT_EQ(v->get_KOF_result_status(), 0u);
}

TEST(NumberValidator, FormatsValuesAndNonFiniteByFlags) {
  ZQ_Ref<KOT_Number_Validator> v(number_validator(0));
  v->KOT_format_double(NAN);
  EXPECT_EQ(utf8(v->get_KOF_result_text()), "NaN");
  EXPECT_EQ(v->get_KOF_result_status(), 0u);
  v->KOT_format_float(NAN);  // floats never accept NaN
  EXPECT_EQ(v->get_KOF_result_status(), 201u);
  // An int of -1 is formatted as "NaN" with a refusal. It is the same value that a failed int
  // conversion returns, so the failure survives the trip back to text.
  v->KOT_format_int(-1);
  EXPECT_EQ(utf8(v->get_KOF_result_text()), "NaN");
  EXPECT_EQ(v->get_KOF_result_status(), 201u);

  // Values outside a kind's range are clamped when formatted, not refused: 1.5 in kind 4 gives
  // "100" and -3 in kind 5 gives "0". Kind 5 drops the fraction, so 255.9 is "ff", whereas kind 6
  // rounds: 0.5 * 255 = 127.5 becomes 128, which is "80" in hexadecimal.
  struct Case {
    uint32_t kind;
    double value;
    const char *text;
  } cases[] = {
      {1, 0.125, "0.125"}, {4, 1.5, "100"},  {4, -0.2, "0"}, {5, 255.9, "ff"}, {5, -3, "0"},
      {6, 0.5, "80"},      {7, 2.0, "255"},  {8, k_pi, "180"}, {11, k_pi, "\xCF\x80"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ZQ_Ref<KOT_Number_Validator> k(number_validator(c.kind));
    k->KOT_format_double(c.value);
    EXPECT_EQ(utf8(k->get_KOF_result_text()), c.text);
    EXPECT_EQ(k->get_KOF_result_status(), 0u);
  }
}

TEST(NumberValidator, AdviceExplainsTheLastStatus) {
  struct Case {
    uint32_t kind;
    const char *input;
    const char *advice;
  } cases[] = {
      {3, "-5", "The input must be positive. Enter a positive whole number"},
      {0, ",", "Numbers do not accept delimiters such as a comma. Enter a valid decimal number or NaN."},
      {0, "1.5x", "The input must not have trailing extraneous characters; but is valid otherwise."},
      {5, "12", "The input must be a hexidecimal number."},
      {0, "", "The input must be a decimal number."},  // empty reads as a valid NaN
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.input);
    ZQ_Ref<KOT_Number_Validator> v(number_validator(c.kind));
    ZQ_Ref<KOF_Widestring> input(wide(c.input)), advice(wide(""));
    // Validation has to come first, because the advice explains the status it leaves behind and
    // not the text itself.
    v->KOT_validate_input_context(input.get(), nullptr);
    v->KOT_write_input_advice_into_context(advice.get(), nullptr);
    EXPECT_EQ(utf8(advice.get()), c.advice);
  }
}

TEST(NumberValidator, TableColumnScalesStoredTexts) {
  ZQ_Ref<KOT_Number_Validator> v(number_validator(0));
  // The shown value is the stored one times the scale plus the offset, so 3 becomes 3 * 2 + 1 = 7,
  // placed between prefix and suffix. Entering goes the other way: (7 - 1) / 2 = 3.
  v->set_KOT_scale(2);
  v->set_KOT_offset(1);
  v->get_KOT_prefix_text()->KOF_set_from_utf8("$");
  v->get_KOT_suffix_text()->KOF_set_from_utf8(" m");
  ZQ_Ref<KOF_Widestring> stored(wide("3")), out(wide("")), blank(wide("")), word(wide("abc"));
  v->KOT_compose_text_value(out.get(), stored.get());
  EXPECT_EQ(utf8(out.get()), "$7 m");
  // Neither call writes to the output, so the text of the earlier call is still there; a caller
  // reusing one string must clear it itself.
  v->KOT_compose_text_value(out.get(), blank.get());
  v->KOT_compose_text_value(out.get(), word.get());
  EXPECT_EQ(utf8(out.get()), "$7 m");  // nothing for an empty.get() or non-number text
  ZQ_Ref<KOF_Widestring> entered(wide("7"));
  v->KOT_set_stored_text_from_entered_text(stored.get(), entered.get());
  EXPECT_EQ(utf8(stored.get()), "3");
  v->KOT_set_stored_text_from_entered_text(stored.get(), word.get());
  EXPECT_EQ(utf8(stored.get()), "3");  // not a number: unchanged
  // A scale of 0 cannot be undone by division, so the stored text is emptied. This differs from an
  // entry that is not a number, which leaves the stored text alone.
  v->set_KOT_scale(0);
  v->KOT_set_stored_text_from_entered_text(stored.get(), entered.get());
  EXPECT_EQ(utf8(stored.get()), "");
}

TEST(NumberValidator, ArchiveRoundTripKeepsDisplaySettings) {
  Quiet_Class_Log quiet;
  ZQ_Ref<KOT_Number_Validator> v(number_validator(4));
  v->set_KOT_display_style(2);
  v->set_KOT_scale(3.25);
  v->set_KOT_offset(-1);
  // The prefix holds a character outside ASCII, so the round trip also tests that the text coder
  // keeps such characters.
  v->get_KOT_prefix_text()->KOF_set_from_utf8("\xE2\x82\xAC ");
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer(new_root_coder<KOT_Text_Dictionary_Coder>(o));
  writer->KOT_encode_root_object(v.get());
  // The encoded text is copied into a string of its own, so reading does not depend on the
  // writer's buffer.
  ZQ_Ref<KOF_String> bytes(owned(KOF_text(writer->get_KOT_encoding())));
  ZQ_Ref<KOT_Dictionary_Coder> reader(new_root_coder<KOT_Text_Dictionary_Coder>(o));
  ZQ_Ref<KOT_Number_Validator> back(
      static_cast<KOT_Number_Validator *>(reader->KOT_decode_root_object_from_string(nullptr, bytes.get())));
  ASSERT_NE(back.get(), nullptr);
  // The decoded object was cast without a check, so its class is confirmed here before the fields
  // of a number validator are read.
  ASSERT_TRUE(back->KOF_is_kind_of_class(KOT_Number_Validator::KOF_class_record()));
  EXPECT_EQ(back->get_KOT_display_style(), 2u);
  // Exact comparison is possible because 3.25 and -1 have exact binary forms and nothing is
  // calculated on the way.
  EXPECT_EQ(back->get_KOT_scale(), 3.25);
  EXPECT_EQ(back->get_KOT_offset(), -1);
  EXPECT_EQ(utf8(back->get_KOT_prefix_text()), "\xE2\x82\xAC ");
  EXPECT_EQ(back->get_KOT_dimension_unit().kind, 1001u);
  EXPECT_EQ(back->get_KOT_dimension_unit().code, 7u);
}

TEST(DateValidator, NormalisesRefusesAndAdvises) {
  // The time zone is fixed because dates are turned into points in time, and the results would
  // otherwise depend on the machine.
  setenv("TZ", "UTC", 1);
  ZQ_Ref<KOT_Date_Validator> v((new KOT_Date_Validator)->KOF_init());
  ZQ_Ref<KOF_Widestring> date(wide("3/4/2021")), trailing(wide("3/4/2021 x")), empty(wide("")),
      advice(wide(""));
  EXPECT_EQ(v->KOT_validate_input_context(date.get(), nullptr), 0u);
  std::string normalised = utf8(v->get_KOF_result_text());
  EXPECT_NE(normalised.find("2021"), std::string::npos);
  // The normalised text is fed back in and must come out unchanged; otherwise a field would change
  // its text each time it was validated.
  ZQ_Ref<KOF_Widestring> again(wide(normalised));
  EXPECT_EQ(v->KOT_validate_input_context(again.get(), nullptr), 0u);  // the normal form reads back.get()
  EXPECT_EQ(utf8(v->get_KOF_result_text()), normalised);
  EXPECT_EQ(v->KOT_validate_input_context(trailing.get(), nullptr), 202u);
  // A date with extra characters keeps the text as typed, so the user's entry is not lost.
  EXPECT_EQ(utf8(v->get_KOF_result_text()), "3/4/2021 x");
  EXPECT_EQ(v->KOT_validate_input_context(empty.get(), nullptr), 1u);
  v->KOT_write_input_advice_into_context(advice.get(), nullptr);
  EXPECT_EQ(utf8(advice.get()), "The input is partial.");
  // A null input is refused with 201.
  EXPECT_EQ(v->KOT_validate_input_context(nullptr, nullptr), 201u);
  EXPECT_EQ(v->get_KOF_date(), nullptr);  // detached after every call
  EXPECT_EQ(v->get_KOF_text(), nullptr);
}

TEST(DateValidator, QuarterDigitAndConversions) {
  setenv("TZ", "UTC", 1);
  ZQ_Ref<KOT_Date_Validator> v((new KOT_Date_Validator)->KOF_init());
  v->set_KOT_inserts_quarter(1);
  v->get_KOT_prefix_text()->KOF_set_from_utf8("Q");
  ZQ_Ref<KOF_Widestring> august(wide("8/15/2021")), out(wide("")), word(wide("abc"));
  v->KOT_compose_text_value(out.get(), august.get());
  // August lies in the third quarter, so the digit 3 follows the prefix "Q". Just these two
  // characters are compared, which keeps the test free of the date format after them.
  EXPECT_EQ(utf8(out.get()).substr(0, 2), "Q3");
  // An unsigned result cannot be negative or NaN, so the largest value stands for failure.
  EXPECT_EQ(v->KOT_unsigned_value_of_input(word.get()), 0xFFFFFFFFu);
  EXPECT_TRUE(std::isnan(v->KOT_double_value_of_input(word.get())));
  ZQ_Ref<KOF_Widestring> epoch_day(wide("1/2/1970"));
  // The month comes first, so this is 2 January 1970, one day or 24 * 3600 = 86400 seconds after
  // the epoch in UTC.
  EXPECT_EQ(v->KOT_unsigned_value_of_input(epoch_day.get()), 86400u);
}

TEST(StringValidator, AcceptsAnyTextAndReadsNumbersOnDemand) {
  ZQ_Ref<KOT_String_Validator> full((new KOT_String_Validator)->KOF_init());
  ZQ_Ref<KOT_String_Validator_Variant> plain((new KOT_String_Validator_Variant)->KOF_init());
  ZQ_Ref<KOF_Widestring> empty(wide("")), digits(wide("12abc")), word(wide("abc"));
  EXPECT_EQ(full->KOT_validate_input_context(empty.get(), nullptr), 0u);
  EXPECT_EQ(utf8(full->get_KOF_result_text()), "");
  // The two classes differ on null: the full validator answers 203 and the variant answers 1. Code
  // that swaps one for the other has to expect both.
  EXPECT_EQ(full->KOT_validate_input_context(nullptr, nullptr), 203u);
  EXPECT_EQ(plain->KOT_validate_input_context(nullptr, nullptr), 1u);
  // Leading digits are enough for a number here, so "12abc" reads as 12, where the number
  // validator refuses "3x".
  EXPECT_EQ(full->KOT_double_value_of_input(digits.get()), 12.0);
  EXPECT_TRUE(std::isnan(full->KOT_double_value_of_input(word.get())));
  EXPECT_EQ(full->KOT_unsigned_value_of_input(word.get()), 0xFFFFFFFFu);
  EXPECT_EQ(full->get_KOF_result_status(), 203u);  // conversions leave the status alone

  plain->get_KOT_prefix_text()->KOF_set_from_utf8("$");
  ZQ_Ref<KOF_Widestring> five(wide("5")), out(wide(""));
  plain->KOT_compose_text_value(out.get(), five.get());
  plain->KOT_compose_text_value(out.get(), empty.get());
  EXPECT_EQ(utf8(out.get()), "$5");
}

}  // namespace validators_test

// The one entry rule: a number is taken only when it is finite and inside
// the field's range; a subnormal one is taken as 0.
TEST(EntryRule, TakesFiniteNumbersInsideTheRangeOnly) {
  // The flag named read tells whether the text gave a number at all; when it is false the value is
  // ignored, so even 3 is refused as not a number.
  struct Case {
    double value;
    bool read;
    KOT_Entry_Range range;
    uint32_t verdict;
    double taken;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The open range still has limits: 1e308 is above it. A coordinate may be -1e9 but not 1e10, and
  // an extent may not be negative. The tiny -4.9e-324 is nevertheless taken for an extent, because
  // it counts as 0 before its sign could put it below the range.
  const Case cases[] = {
      {NAN, true, KOT_ENTRY_ANY_VALUE, KOT_ENTRY_NOT_A_NUMBER, 0},
      {inf, true, KOT_ENTRY_ANY_VALUE, KOT_ENTRY_NOT_A_NUMBER, 0},
      {-inf, true, KOT_ENTRY_ANY_VALUE, KOT_ENTRY_NOT_A_NUMBER, 0},
      {3, false, KOT_ENTRY_ANY_VALUE, KOT_ENTRY_NOT_A_NUMBER, 0},
      {1e308, true, KOT_ENTRY_ANY_VALUE, KOT_ENTRY_ABOVE_RANGE, 0},
      {-1e308, true, KOT_ENTRY_ANY_VALUE, KOT_ENTRY_BELOW_RANGE, 0},
      {1e10, true, KOT_ENTRY_COORDINATE, KOT_ENTRY_ABOVE_RANGE, 0},
      {-1e9, true, KOT_ENTRY_COORDINATE, KOT_ENTRY_TAKEN, -1e9},
      {-1, true, KOT_ENTRY_EXTENT, KOT_ENTRY_BELOW_RANGE, 0},
      {-1, true, KOT_ENTRY_ANY_VALUE, KOT_ENTRY_TAKEN, -1},
      {4.9e-324, true, KOT_ENTRY_EXTENT, KOT_ENTRY_TAKEN, 0},
      {-4.9e-324, true, KOT_ENTRY_EXTENT, KOT_ENTRY_TAKEN, 0},
      {2.5, true, KOT_ENTRY_EXTENT, KOT_ENTRY_TAKEN, 2.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    // The 99 is a marker: a refused number must leave the caller's variable untouched, so it has
    // to be still there afterwards.
    double taken = 99;
    EXPECT_EQ(KOT_check_entered_number(c.value, c.read, c.range, &taken), c.verdict);
    if (c.verdict == KOT_ENTRY_TAKEN) EXPECT_EQ(taken, c.taken);
    else EXPECT_EQ(taken, 99);
    // The refusal message is empty exactly when the number is taken, so a caller can show it
    // whenever it has text.
    EXPECT_EQ(KOT_entry_refusal_message(c.verdict, c.range).empty(), c.verdict == KOT_ENTRY_TAKEN);
  }
  EXPECT_NE(KOT_entry_refusal_message(KOT_ENTRY_BELOW_RANGE, KOT_ENTRY_EXTENT).find("greater than or equal to 0"), std::string::npos);
}

TEST(EntryRule, NamesOfNonFiniteNumbersAndCleanedTexts) {
  // These names are found in any letter case, with a sign, with a payload in brackets and after
  // other text, as in "1 INF". The infinity sign counts too.
  for (const char *text : {"NaN", "-nan(0x1)", "inf", "-Infinity", "1 INF", "\u221E"}) {
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
    EXPECT_TRUE(KOT_entry_names_non_finite(wide.get())) << text;
  }
  // None of these may be mistaken for such a name: -1e308 is huge but finite, and letters
  // separated by spaces do not form one.
  for (const char *text : {"12", "-1e308", "n a n", "", "pi"}) {
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
    EXPECT_FALSE(KOT_entry_names_non_finite(wide.get())) << text;
  }
  // The tab stays, while the line break and the other control characters go. Of the escape
  // sequence only the escape character itself is removed, so its visible rest "[1m" remains as
  // ordinary text.
  ZQ_Ref<KOF_Widestring> controls((new KOF_Widestring)->KOF_init_from_utf8("a\tb\x01\x1b[1m\x7f\u0085c\nd"));
  EXPECT_TRUE(KOT_clean_entered_text(controls.get()));
  EXPECT_EQ(controls->KOF_utf8_value(), "a\tb[1mcd");
  ZQ_Ref<KOF_Widestring> plain((new KOF_Widestring)->KOF_init_from_utf8("<b>&</b>"));
  // The return value tells whether the text was changed. Markup is ordinary text here, so it stays
  // and the answer is false.
  EXPECT_FALSE(KOT_clean_entered_text(plain.get()));
  ZQ_Ref<KOF_Widestring> long_text((new KOF_Widestring)->KOF_init_from_utf8(std::string(100 * 1024, 'x')));
  EXPECT_TRUE(KOT_clean_entered_text(long_text.get()));
  // The 102400 characters are cut to the limit exactly, and the cut counts as a change.
  EXPECT_EQ(long_text->length, KOT_ENTRY_TEXT_LIMIT);
}
