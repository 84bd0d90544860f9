/*
 * Exercises the numeric and pointer array classes through their public calls: searching, sorting,
 * arithmetic, the Fourier transform, and the text and binary contents. Small builders turn a
 * braced list into a reference-held array, a test drives it, and values_of or text_contents turns
 * the result back into a standard vector or string for comparison. The tests share no arrays, but
 * they do share one console object, so a test that provokes a report turns printing off first and
 * must turn it on again for those that follow. Much of the weight lies on edge cases: empty
 * arrays, NaN, signed zero, wrap-around and malformed input.
 */
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_int_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The file's own names, apart from those of the test files built with it.
namespace numeric_array_test {

namespace {

const double k_nan = std::numeric_limits<double>::quiet_NaN();
const double k_inf = std::numeric_limits<double>::infinity();

// The vector is a by-value parameter and dies when the builder returns, so the tests depend on the
// init method copying the elements instead of keeping the pointer. An empty list passes a count of
// 0, with a data pointer that may be null.
ZQ_Ref<KOF_Double_Array> doubles(std::vector<double> v) {
  return ZQ_Ref<KOF_Double_Array>(
      (new KOF_Double_Array)->KOF_double_array_init_with_elements_count(v.data(), uint32_t(v.size())));
}

ZQ_Ref<KOF_Float_Array> floats(std::vector<float> v) {
  return ZQ_Ref<KOF_Float_Array>(
      (new KOF_Float_Array)->KOF_float_array_init_with_elements_count(v.data(), uint32_t(v.size())));
}

ZQ_Ref<KOF_Int_Array> ints(std::vector<int32_t> v) {
  return ZQ_Ref<KOF_Int_Array>(
      (new KOF_Int_Array)->KOF_int_array_init_with_elements_count(v.data(), uint32_t(v.size())));
}

ZQ_Ref<KOF_Unsigned_Array> unsigneds(std::vector<uint32_t> v) {
  return ZQ_Ref<KOF_Unsigned_Array>(
      (new KOF_Unsigned_Array)->KOF_unsigned_array_init_with_elements_count(v.data(), uint32_t(v.size())));
}

// The element type comes from the declared type of the elements member, so one template serves the
// double, float and integer arrays. The const on the parameter does not leak into T, because
// decltype of a plain member access gives the type as declared.
template <class A>
auto values_of(const A *a) {
  using T = std::remove_pointer_t<decltype(a->elements)>;
  return std::vector<T>(a->elements, a->elements + a->length);
}

// The text in before is put into the string first, so a caller can show that the writer appends to
// what is there and does not overwrite it. The result is copied into a std::string because the
// KOF_String goes away with its reference on return.
template <class A>
std::string text_contents(A *a, const char *before = "") {
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init());
  s->KOF_append_characters_length(before, uint32_t(std::strlen(before)));
  a->KOF_write_text_contents_to(s.get());
  return std::string(s->KOF_string_view());
}

// Compares the stored bytes, since == cannot do this job: it calls 0.0 and -0.0 equal, and calls a
// NaN unequal even to an identical NaN.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(DoubleArray, MinimumAndMaximumSkipValuesThatAreNotFinite) {
  // Both NaN and infinity are passed over, which leaves 3 and 1 as candidates. Were infinity taken
  // into account, the maximum on the next line would be infinite instead of 3.
  EXPECT_EQ(doubles({k_nan, 3, k_inf, 1})->KOF_double_array_minimum(), 1);
  EXPECT_EQ(doubles({k_nan, 3, k_inf, 1})->KOF_double_array_maximum(), 3);
  // With no finite element left the answer is NaN, the same as for an empty array, so a caller has
  // to test with isnan before using the result.
  EXPECT_TRUE(std::isnan(doubles({k_inf, -k_inf})->KOF_double_array_minimum()));
  EXPECT_TRUE(std::isnan(doubles({})->KOF_double_array_minimum()));
  KOF_Double_Min_Max none = doubles({k_nan})->KOF_double_array_minimum_and_maximum();
  EXPECT_TRUE(std::isnan(none.minimum) && std::isnan(none.maximum));
  KOF_Double_Min_Max two = doubles({2})->KOF_double_array_minimum_and_maximum();
  EXPECT_EQ(two.minimum, 2);
  EXPECT_EQ(two.maximum, 2);
  // The two zeros compare equal, so a later equal element does not displace the first. Only a bit
  // comparison can show which of them was returned.
  EXPECT_TRUE(same_bits(doubles({-0.0, 0.0})->KOF_double_array_maximum(), -0.0)) << "the earlier one";
  // The float family's no-value is its own NaN.
  ZQ_Ref<KOF_Float_Array> f((new KOF_Float_Array)->KOF_init());
  float nothing = f->KOF_float_array_minimum();
  uint32_t bits;
  // The bits are copied out because a NaN fails any equality test; the integer comparison then
  // pins the exact pattern, sign and payload included.
  std::memcpy(&bits, &nothing, 4);
  EXPECT_EQ(bits, 0x7FC00000u);
  // The abstract base answers NaN too (with its report).
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // The base class method reports when called. The console is shared by the whole program, so
  // printing is switched back on as soon as the call is done.
  console->printing_enabled = 0;
  ZQ_Ref<KOF_Double_Array_Base> base((new KOF_Double_Array_Base)->KOF_init());
  EXPECT_TRUE(std::isnan(base->KOF_double_array_element_at_index(0)));
  console->printing_enabled = 1;
}

TEST(DoubleArray, NaNEqualsNothing) {
  auto a = doubles({1, k_nan, 2});
  EXPECT_EQ(a->KOF_double_array_index_of_element(k_nan), KOF_NOT_FOUND);
  // Removal matches with ==, so asking for NaN removes nothing and the length stays 3.
  a->KOF_double_array_remove_occurrences_of(k_nan);
  EXPECT_EQ(a->length, 3u);
  EXPECT_EQ(a->KOF_double_array_equals(a.get()), 0) << "an array holding a NaN is unequal to itself";
  EXPECT_EQ(a->KOF_equals_contents_of(a.get()), 0);
  // The array does hold a NaN followed by 2, starting at index 1, yet the run is not found,
  // because its first element fails the equality test.
  double run[] = {k_nan, 2};
  EXPECT_EQ(a->KOF_double_array_index_of_elements_count(run, 2), KOF_NOT_FOUND);
  EXPECT_EQ(doubles({0.0})->KOF_double_array_equals(doubles({-0.0}).get()), 1);
  EXPECT_EQ(doubles({})->KOF_double_array_equals(doubles({}).get()), 1);
  // Three elements put the first probe at 3 / 2 = 1. The search for a NaN ends there and answers
  // that index, not KOF_NOT_FOUND, although the element there is 2.
  EXPECT_EQ(doubles({1, 2, 3})->KOF_double_array_ordered_find(k_nan), 1u) << "the first probe";
}

// The ordered finds answer what the plain halving of the range answers
// (low + (high - low + 1) / 2 until an equal element or an empty range):
// among equal elements the one it meets first, and its last probe for the
// nearest.
TEST(DoubleArray, OrderedFindsAnswerAsThePlainHalving) {
  // The model needs a non-empty vector, as it reads sorted[probe] before testing the range; the
  // loop below starts at 2 elements. The indices are signed so that high can fall to -1 when the
  // sought value lies below the first element.
  auto halving = [](const std::vector<double> &sorted, double sought, bool nearest) {
    int64_t low = 0, high = int64_t(sorted.size()) - 1, probe = int64_t(sorted.size()) / 2;
    for (;;) {
      if (sought == sorted[size_t(probe)]) return uint32_t(probe);
      // Example: in {0, 0, 0, 0, 1} the value 0.5 probes index 2, then 4, then 3. There low
      // becomes 4, passes high at 3, and the nearest answer is 3, the last probe, while the exact
      // find answers KOF_NOT_FOUND.
      if (sought > sorted[size_t(probe)]) low = probe + 1;
      else high = probe - 1;
      if (low > high) return nearest ? uint32_t(probe) : KOF_NOT_FOUND;
      probe = low + (high - low + 1) / 2;
    }
  };
  for (uint32_t n = 2; n <= 70; ++n) {
    std::vector<double> sorted;
    // Integer division makes runs of four equal values (0, 0, 0, 0, 1, ...), so the test also
    // fixes which member of a run is answered, and not merely that one is found.
    for (uint32_t i = 0; i < n; ++i) sorted.push_back(double(i / 4));
    auto a = doubles(sorted);
    // Half steps look for values that are present and values that fall between two runs, while the
    // two ends of the loop lie below the first element and above the last.
    for (double sought = -1; sought <= double(n / 4) + 1; sought += 0.5) {
      EXPECT_EQ(a->KOF_double_array_ordered_find(sought), halving(sorted, sought, false)) << n << " " << sought;
      EXPECT_EQ(a->KOF_double_array_ordered_find_nearest(sought), halving(sorted, sought, true)) << n << " " << sought;
    }
  }
}

TEST(DoubleArray, SortLeavesNaNInPlace) {
  // Both 3 > NaN and NaN > 1 are false, so neither neighbouring pair looks out of order and the
  // array comes back as it was, with 3 still ahead of 1. An array holding a NaN therefore cannot
  // be taken as sorted after this call.
  auto a = doubles({3, k_nan, 1});
  a->KOF_sort_ascending();
  EXPECT_EQ(a->elements[0], 3);
  EXPECT_TRUE(std::isnan(a->elements[1]));
  EXPECT_EQ(a->elements[2], 1);
  auto b = doubles({3, 1, 2});
  b->KOF_sort_ascending();
  EXPECT_EQ(values_of(b.get()), (std::vector<double>{1, 2, 3}));
}

TEST(DoubleArray, SumsRampsAndAdditions) {
  EXPECT_EQ(doubles({})->KOF_double_array_sum(), 0);
  // The true sum, 2e308, is beyond the largest double (about 1.8e308), so it becomes infinity and
  // is not clamped or reported as an error.
  EXPECT_EQ(doubles({1e308, 1e308})->KOF_double_array_sum(), k_inf);
  auto ramp = doubles({0, 0, 0, 0});
  // The step comes before the start in the argument list. Element i is start + i * step, here 1,
  // 1.5, 2 and 2.5.
  ramp->KOF_double_array_fill_ramp_step_start(0.5, 1);
  EXPECT_EQ(values_of(ramp.get()), (std::vector<double>{1, 1.5, 2, 2.5}));
  // The sum comes back as a plain pointer that the test never releases, so the scope is opened
  // before the call and has to stay open while the result is read.
  ZQ_Autorelease_Scope scope;
  auto *sum = ramp->KOF_double_array_sum_with(doubles({1, 1, 1, 1}).get());
  EXPECT_EQ(sum->get_KOF_class(), KOF_Double_Array::KOF_class_record());
  EXPECT_EQ(values_of(sum), (std::vector<double>{2, 2.5, 3, 3.5}));
  EXPECT_EQ(values_of(ramp.get()), (std::vector<double>{1, 1.5, 2, 2.5})) << "receiver unchanged";
  // Float ramps count in single precision.
  ZQ_Ref<KOF_Float_Array> f((new KOF_Float_Array)->KOF_init_with_length(3));
  f->KOF_float_array_fill_ramp_step_start(0.25f, -1);
  EXPECT_EQ(values_of(f.get()), (std::vector<float>{-1, -0.75f, -0.5f}));
  EXPECT_EQ(f->KOF_float_array_sum(), -2.25f);
}

TEST(RealArrays, ArithmeticKeepsTheElementPrecisionAndTheShorterLength) {
  // 2^24 + 1 + 1: single precision loses each 1 (ties to even), double keeps both.
  EXPECT_EQ(doubles({16777216, 1, 1})->KOF_double_array_sum(), 16777218.0);
  EXPECT_EQ(floats({16777216, 1, 1})->KOF_float_array_sum(), 16777216.0f);

  auto f = floats({1, 2, 3});
  // Adding goes as far as the shorter array: {1, 2, 3} plus {10, 20} gives {11, 22, 3}. A null
  // array then adds nothing, and 0.5 is added to the three elements, which gives the values
  // compared below.
  f->KOF_float_array_add_array(floats({10, 20}).get());
  f->KOF_float_array_add_array(nullptr);
  f->KOF_float_array_add_value(0.5f);
  EXPECT_EQ(values_of(f.get()), (std::vector<float>{11.5f, 22.5f, 3.5f}));
  auto d = doubles({1, 2});
  // Here the argument is the longer one. Its third element is ignored, and the receiver stays at
  // length 2.
  d->KOF_double_array_add_array(doubles({1, 1, 1}).get());
  EXPECT_EQ(values_of(d.get()), (std::vector<double>{2, 3}));

  ZQ_Autorelease_Scope scope;
  // The new array has the length of the receiver. Elements past the end of the argument are
  // carried over unchanged, so a null argument yields a plain copy, as the last two checks show.
  auto *sum = f->KOF_float_array_sum_with(floats({1}).get());
  EXPECT_EQ(sum->get_KOF_class(), KOF_Float_Array::KOF_class_record());
  EXPECT_EQ(values_of(sum), (std::vector<float>{12.5f, 22.5f, 3.5f}));
  EXPECT_EQ(values_of(f->KOF_float_array_sum_with(nullptr)), values_of(f.get()));
  EXPECT_EQ(values_of(d->KOF_double_array_sum_with(nullptr)), values_of(d.get()));
}

TEST(DoubleArray, FastFourierTransform) {
  // Points are stored as pairs, real part then imaginary part, so four numbers make two points. An
  // impulse of 1 at point 0 comes out as 1 at both points, which shows that the result is not
  // divided by the number of points. A single point is its own transform, and an odd number left
  // at the end, such as the 7 or the 9, is not touched.
  const struct {
    std::vector<double> in, out;
  } cases[] = {
      {{1, 0, 0, 0}, {1, 0, 1, 0}},
      {{0, 0, 1, 0}, {1, 0, -1, 0}},
      {{5, 6}, {5, 6}},
      {{5, 6, 7}, {5, 6, 7}},
      {{1, 0, 0, 0, 9}, {1, 0, 1, 0, 9}},
      // N = 4: a unit impulse at point 1 gives e^(+2 pi i k / 4) = 1, i, -1, -i.
      {{0, 0, 1, 0, 0, 0, 0, 0}, {1, 0, 0, 1, -1, 0, 0, -1}},
  };
  for (const auto &c : cases) {
    auto a = doubles(c.in);
    // The argument 1 selects the positive exponent that the last case above relies on.
    a->KOF_fast_fourier_transform(1);
    ASSERT_EQ(a->length, c.out.size());
    // The float run below gets a wider tolerance, 1e-6 against 1e-12, because it works in single
    // precision.
    for (size_t i = 0; i < c.out.size(); ++i) EXPECT_NEAR(a->elements[i], c.out[i], 1e-12) << i;
    std::vector<float> fin(c.in.begin(), c.in.end());
    ZQ_Ref<KOF_Float_Array> f(
        (new KOF_Float_Array)->KOF_float_array_init_with_elements_count(fin.data(), uint32_t(fin.size())));
    f->KOF_fast_fourier_transform(1);
    for (size_t i = 0; i < c.out.size(); ++i) EXPECT_NEAR(f->elements[i], c.out[i], 1e-6) << i;
  }
}

TEST(DoubleArray, TextAndBinaryContents) {
  EXPECT_EQ(text_contents(doubles({}).get(), "x"), "x{}");
  // Texts read back to the same bits: the short form where it does, else
  // the shortest exact text.
  EXPECT_EQ(text_contents(doubles({0.1 + 0.2, 1e6, 0.3, -0.0, 1e-310}).get()),
            "{0.30000000000000004, 1e+06, 0.3, -0, 9.99999999999997e-311}");
  ZQ_Ref<KOF_Float_Array> f((new KOF_Float_Array)->KOF_init());
  f->KOF_float_array_append_element(0.5f);
  f->KOF_float_array_append_element(1e7f);
  EXPECT_EQ(text_contents(f.get()), "{0.5, 1e+07}");

  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
  doubles({1.5})->KOF_write_binary_contents_to(bytes.get());
  // The record is a 4-byte element count followed by 8 bytes for the one double.
  ASSERT_EQ(bytes->length, 12u);
  // The same record from a writer of the other byte order.
  ZQ_Ref<KOF_String> swapped((new KOF_String)->KOF_init_with_length(12));
  // The count and the double are reversed separately, as byte order applies within a field;
  // reversing the 12 bytes as one block would also swap the places of the two fields.
  for (int i = 0; i < 4; ++i) swapped->characters[i] = bytes->characters[3 - i];
  for (int i = 0; i < 8; ++i) swapped->characters[4 + i] = bytes->characters[11 - i];
  ZQ_Ref<KOF_Double_Array> back((new KOF_Double_Array)->KOF_init());
  EXPECT_EQ(back->KOF_decode_binary_contents_swap(swapped.get(), 1), 12u);
  EXPECT_EQ(values_of(back.get()), (std::vector<double>{1.5}));
  // A count the bytes do not hold is refused.
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  console->printing_enabled = 0;
  // The count still says one element, which needs 4 + 8 = 12 bytes, so a string of 11 must give 0.
  swapped->length = 11;
  EXPECT_EQ(back->KOF_decode_binary_contents_swap(swapped.get(), 1), 0u);
  console->printing_enabled = 1;
}

// The text a double array reads back: each element between its commas read
// whole (the common ones where they stand, the others cut at their comma),
// white space around each allowed; any other text leaves the contents as
// they were.
TEST(DoubleArray, TextContentsAreReadElementByElementOrRefusedWhole) {
  struct Case {
    const char *text;
    bool reads;
    std::vector<double> values;
  };
  // Some expected values show rounding. 9007199254740993 is 2^53 + 1, halfway between two doubles,
  // and goes to the even 9007199254740992. Doubles just above 2^60 are 256 apart, so
  // 1152921504606847104.5 lies half a unit past the midpoint and goes up to 1152921504606847232. A
  // text too large for a double, such as 1e400, is accepted and reads as infinity.
  const Case cases[] = {
      {"{1, 2.5, -3e2}", true, {1, 2.5, -300}},
      {" \t{ 1 ,2.5,\n-3e2 } ", true, {1, 2.5, -300}},
      {"{}", true, {}},
      {"{ \t }", true, {}},
      {"{-0, 0.30000000000000004, 734853.27123112563, -1.7976931348623157e308}", true,
       {-0.0, 0.30000000000000004, 734853.27123112563, -1.7976931348623157e308}},
      // Forms the one-pass reading leaves to the whole-element reader.
      {"{+1, .5, 5., inf, -nan, 0x10, 1e400, 12345678901234567890123}", true,
       {1, 0.5, 5, k_inf, -k_nan, 16, k_inf, 12345678901234567890123.0}},
      {"{1e-5,2E+3,1.5e-19,9007199254740993,1152921504606847104.5}", true,
       {1e-5, 2e3, 1.5e-19, 9007199254740992.0, 1152921504606847232.0}},
      // Refused: an element that does not read whole, an empty one, no braces.
      {"{1, 2x}", false, {}},
      {"{1, 2 3}", false, {}},
      {"{1e, 2}", false, {}},
      {"{1.5.3}", false, {}},
      {"{1,, 2}", false, {}},
      {"{1, 2,}", false, {}},
      {"{, 1}", false, {}},
      {"{1, - 2}", false, {}},
      {"1, 2", false, {}},
      {"{1, 2", false, {}},
  };
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  for (const Case &c : cases) {
    // The array starts with a known element so that a refusal can be seen to leave it alone, and a
    // successful read, even of {}, can be seen to replace it.
    auto a = doubles({42});
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    text->KOF_append_characters_length(c.text, uint32_t(std::strlen(c.text)));
    console->printing_enabled = 0;
    uint32_t read = a->KOF_decode_text_contents(text.get());
    console->printing_enabled = 1;
    if (!c.reads) {
      EXPECT_EQ(read, 0u) << c.text;
      EXPECT_EQ(values_of(a.get()), (std::vector<double>{42})) << c.text;
      continue;
    }
    // Success answers the full length of the text, with the white space after the closing brace
    // counted in. A text is not empty here, so 0 can stand for refusal.
    EXPECT_EQ(read, text->length) << c.text;
    std::vector<double> got = values_of(a.get());
    ASSERT_EQ(got.size(), c.values.size()) << c.text;
    // The bit test keeps -0 apart from 0. Two NaNs pass whatever their sign and payload, as the
    // text carries only the word nan and perhaps a sign.
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(same_bits(got[i], c.values[i]) || (std::isnan(got[i]) && std::isnan(c.values[i])))
          << c.text << " element " << i << ": " << got[i];
  }
}

// A long run written by the array reads back to the same bits, and reads
// from a link (a text the array may not change) as well.
TEST(DoubleArray, WrittenTextReadsBackToTheSameBits) {
  std::vector<double> values;
  uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // The state wraps modulo 2^64, which unsigned arithmetic defines, and the start value is
    // fixed, so each run tests the same numbers.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits fill a double exactly, giving a value from 0 up to but not including 1. The
    // next line stretches it to the range from -1 to 1 and scales it by a power of ten between
    // 1e-6 and 1e6.
    double unit = double(state >> 11) / double(uint64_t(1) << 53);
    values.push_back((unit * 2 - 1) * std::pow(10.0, i % 13 - 6));
  }
  values.push_back(1e-310);
  values.push_back(-0.0);
  values.push_back(k_inf);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  doubles(values)->KOF_write_text_contents_to(text.get());
  // The link uses the characters of text without owning them, so text must outlive it. Declaring
  // text first ensures that, since locals are destroyed in reverse order.
  ZQ_Ref<KOF_String> link((new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{text->characters, text->length}));
  auto back = doubles({});
  ASSERT_EQ(back->KOF_decode_text_contents(link.get()), text->length);
  std::vector<double> got = values_of(back.get());
  ASSERT_EQ(got.size(), values.size());
  // memcmp is used because == would let -0.0 come back as 0.0 unnoticed.
  EXPECT_EQ(std::memcmp(got.data(), values.data(), values.size() * sizeof(double)), 0);
  // The array read grows on as any other.
  for (int i = 0; i < 3; ++i) KOF_double_array_append(back.get(), 0.5 + i);
  ASSERT_EQ(back->length, values.size() + 3);
  EXPECT_EQ(back->elements[values.size() + 2], 2.5);
  // The first element is checked after the appends because growth may move the storage, and the
  // old contents have to move with it.
  EXPECT_EQ(back->elements[0], values[0]);
}

TEST(DoubleArray, ValidationSeverity) {
  // The codes sit in pairs at the edges: up to 99 gives severity 0, 100 to 199 gives 1, and
  // anything from 200 up to the largest code gives 2.
  const uint32_t codes[] = {0, 99, 100, 199, 200, 0xFFFFFFFF};
  const uint32_t severity[] = {0, 0, 1, 1, 2, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(KOF_validation_severity(codes[i]), severity[i]) << codes[i];
}

TEST(IntegerArrays, SignedAndUnsignedOrder) {
  auto i = ints({3, -1, 2});
  i->KOF_sort_ascending();
  EXPECT_EQ(values_of(i.get()), (std::vector<int32_t>{-1, 2, 3}));
  // 4294967295 has the same 32 bits as the signed -1 sorted above, yet it must come last here and
  // first there, so the two classes cannot share a signed comparison.
  auto u = unsigneds({3, 4294967295u, 2});
  u->KOF_sort_ascending();
  EXPECT_EQ(values_of(u.get()), (std::vector<uint32_t>{2, 3, 4294967295u}));
  EXPECT_EQ(ints({0, -1})->KOF_int_array_minimum(), -1);
  EXPECT_EQ(unsigneds({0, 0xFFFFFFFFu})->KOF_unsigned_array_minimum(), 0u);
  EXPECT_EQ(unsigneds({0, 0xFFFFFFFFu})->KOF_unsigned_array_maximum(), 0xFFFFFFFFu);
  // Integers have no value like NaN to spare, so an empty array answers 0. Check the length where
  // a real 0 has to be told from no elements.
  EXPECT_EQ(ints({})->KOF_int_array_maximum(), 0);
  KOF_Int_Min_Max empty = ints({})->KOF_int_array_minimum_and_maximum();
  EXPECT_EQ(empty.minimum, 0);
  EXPECT_EQ(empty.maximum, 0);
  KOF_Int_Min_Max seven = ints({7})->KOF_int_array_minimum_and_maximum();
  EXPECT_EQ(seven.minimum, 7);
  EXPECT_EQ(seven.maximum, 7);
  EXPECT_EQ(ints({})->KOF_int_array_ordered_find(1), KOF_NOT_FOUND);
  EXPECT_EQ(ints({4})->KOF_int_array_ordered_find(4), 0u);
  EXPECT_EQ(ints({4})->KOF_int_array_ordered_find(5), KOF_NOT_FOUND);
}

TEST(IntegerArrays, ArithmeticWraps) {
  EXPECT_EQ(ints({2147483647, 1})->KOF_int_array_sum(), INT32_MIN);
  EXPECT_EQ(unsigneds({4294967295u, 1})->KOF_unsigned_array_sum(), 0u);
  auto r = ints({0, 0, 0});
  r->KOF_int_array_fill_ramp_step_start(-2, 10);
  EXPECT_EQ(values_of(r.get()), (std::vector<int32_t>{10, 8, 6}));
  auto big = ints({INT32_MAX, INT32_MIN});
  big->KOF_int_array_add_value(1);
  // INT32_MAX + 1 wraps to INT32_MIN. Adding -1 to both elements next wraps the first one back
  // again, so the array returns to its starting values.
  EXPECT_EQ(values_of(big.get()), (std::vector<int32_t>{INT32_MIN, INT32_MIN + 1}));
  big->KOF_int_array_add_array(ints({-1, -1}).get());
  EXPECT_EQ(values_of(big.get()), (std::vector<int32_t>{INT32_MAX, INT32_MIN}));
  ZQ_Autorelease_Scope scope;
  auto *none = ints({})->KOF_int_array_sum_with(ints({}).get());
  EXPECT_EQ(none->length, 0u);
  EXPECT_EQ(none->get_KOF_class(), KOF_Int_Array::KOF_class_record());
}

TEST(IntegerArrays, TextAndSwappedBinaryContents) {
  EXPECT_EQ(text_contents(ints({-5, 0, 12}).get()), "{-5, 0, 12}");
  // The magnitude 2147483648 does not fit in an int32_t, so a writer that simply negated the value
  // before printing its digits would fail on this element.
  EXPECT_EQ(text_contents(ints({INT32_MIN}).get(), "a"), "a{-2147483648}");
  EXPECT_EQ(text_contents(unsigneds({4294967295u}).get()), "{4294967295}");
  EXPECT_EQ(text_contents(ints({}).get()), "{}");

  // High byte first: count 2, then 1, then FFFFFFFE. That last pattern reads as -2 in the signed
  // array and as 4294967294 in the unsigned one.
  const char record[12] = {0, 0, 0, 2, 0, 0, 0, 1, char(0xFF), char(0xFF), char(0xFF), char(0xFE)};
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_string_init_with_elements_count(record, 12));
  ZQ_Ref<KOF_Int_Array> i((new KOF_Int_Array)->KOF_init());
  EXPECT_EQ(i->KOF_decode_binary_contents_swap(bytes.get(), 1), 12u);
  EXPECT_EQ(values_of(i.get()), (std::vector<int32_t>{1, -2}));
  ZQ_Ref<KOF_Unsigned_Array> u((new KOF_Unsigned_Array)->KOF_init());
  EXPECT_EQ(u->KOF_decode_binary_contents_swap(bytes.get(), 1), 12u);
  EXPECT_EQ(values_of(u.get()), (std::vector<uint32_t>{1, 4294967294u}));
  // Count 3 with only two elements present: refused, array kept.
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  console->printing_enabled = 0;
  // Byte 3 is the low byte of the count. Three elements would need 4 + 3 * 4 = 16 bytes, and the
  // string has 12.
  bytes->characters[3] = 3;
  EXPECT_EQ(i->KOF_decode_binary_contents_swap(bytes.get(), 1), 0u);
  EXPECT_EQ(i->length, 2u);
  console->printing_enabled = 1;
}

TEST(IntegerArrays, FastAppendGrowsToSixteenThenDoubles) {
  ZQ_Ref<KOF_Int_Array> a((new KOF_Int_Array)->KOF_init_with_capacity(2));
  // The array starts with room for 2, so it has to grow on the way; one element past sixteen is
  // enough to bring the capacity to 32.
  for (int32_t v = 0; v < 17; ++v) KOF_int_array_append(a.get(), v);
  EXPECT_EQ(a->capacity, 32u);
  EXPECT_EQ(a->length, 17u);
  EXPECT_EQ(a->elements[16], 16);
}

TEST(PointerArray, IdentityOrderAndText) {
  int items[3] = {5, 5, 5};
  void *p0 = &items[0], *p1 = &items[1], *p2 = &items[2];
  // Removing p0 takes out both of its entries and leaves {p2, null, p1}, which sorts by address to
  // null, p1, p2. The three addresses lie in one array, so their order is certain.
  void *start[] = {p2, nullptr, p0, p1, p0};
  ZQ_Ref<KOF_Pointer_Array> a((new KOF_Pointer_Array)->KOF_pointer_array_init_with_elements_count(start, 5));
  a->KOF_pointer_array_remove_occurrences_of(p0);
  ASSERT_EQ(a->length, 3u) << "equal data at other addresses stays";
  a->KOF_sort_ascending();
  EXPECT_EQ(a->elements[0], nullptr);
  EXPECT_EQ(a->elements[1], p1);
  EXPECT_EQ(a->elements[2], p2);
  EXPECT_EQ(a->KOF_pointer_array_minimum(), nullptr);
  EXPECT_EQ(a->KOF_pointer_array_maximum(), p2);
  ZQ_Ref<KOF_Pointer_Array> empty((new KOF_Pointer_Array)->KOF_init());
  // Null is also the smallest possible element, so a null minimum alone does not show that the
  // array is empty.
  EXPECT_EQ(empty->KOF_pointer_array_minimum(), nullptr);
  KOF_Pointer_Min_Max none = empty->KOF_pointer_array_minimum_and_maximum();
  EXPECT_EQ(none.minimum, nullptr);
  EXPECT_EQ(none.maximum, nullptr);

  void *text_elements[] = {nullptr, reinterpret_cast<void *>(0x10)};
  ZQ_Ref<KOF_Pointer_Array> t((new KOF_Pointer_Array)->KOF_pointer_array_init_with_elements_count(text_elements, 2));
  EXPECT_EQ(text_contents(t.get()), "{0, 10}");
  EXPECT_EQ(text_contents(empty.get()), "{}");
  std::vector<void *> high(100, reinterpret_cast<void *>(~uintptr_t(0)));
  ZQ_Ref<KOF_Pointer_Array> h((new KOF_Pointer_Array)->KOF_pointer_array_init_with_elements_count(high.data(), 100));
  std::string all = text_contents(h.get());
  // Two braces, 100 elements of 16 hexadecimal digits and 99 separators of two characters make
  // 1800. The count assumes 64-bit pointers, as does the 20-byte record below.
  EXPECT_EQ(all.size(), 2 + 100 * 16 + 99 * 2u) << "written in full";

  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
  empty->KOF_write_binary_contents_to(bytes.get());
  EXPECT_EQ(bytes->length, 4u);
  // A record with count 0 is valid: its 4 bytes are consumed and the two elements t held are
  // dropped, unlike a refusal, which answers 0.
  EXPECT_EQ(t->KOF_decode_binary_contents_swap(bytes.get(), 0), 4u);
  EXPECT_EQ(t->length, 0u);
  // The writers append, so the string is emptied before it is used for the next record.
  bytes->length = 0;
  a->KOF_pointer_array_set_to_element(p1);
  a->KOF_pointer_array_append_element(p2);
  a->KOF_write_binary_contents_to(bytes.get());
  EXPECT_EQ(t->KOF_decode_binary_contents_swap(bytes.get(), 0), 20u);
  EXPECT_EQ(t->KOF_pointer_array_equals(a.get()), 1);
}

}  // namespace numeric_array_test
