// The query builders: text and binary positional queries, appended values
// and pairs, and the binary dictionary with its number texts.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "net/client/qc_data.h"
#include "net/client/qc_dictionary_constructor.h"
#include "net/client/qc_input_string_constructor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both builders are runtime classes: made by two-phase creation, released
// by the holder at scope end.
ZQ_Ref<QC_Input_String_Constructor> new_builder() {
  return ZQ_Ref<QC_Input_String_Constructor>((new QC_Input_String_Constructor)->KOF_init());
}

ZQ_Ref<QuorvelCodeDictionaryConstructor> new_dictionary() {
  return ZQ_Ref<QuorvelCodeDictionaryConstructor>((new QuorvelCodeDictionaryConstructor)->KOF_init());
}

// The length comes from the std::string, so zero bytes inside the text survive. Callers pass
// text(...).get() from a temporary that is released at the end of the statement, so a builder
// cannot lean on the caller's reference after the append returns.
ZQ_Ref<KOF_String> text(const std::string &bytes) {
  return ZQ_Ref<KOF_String>(
      (new KOF_String)->KOF_string_init_with_elements_count(bytes.data(), uint32_t(bytes.size())));
}

// Goes by the length and not by a terminator, so stray bytes after the expected text would show up
// in a comparison.
std::string text_of(const QC_Data *data) {
  return std::string(reinterpret_cast<const char *>(data->bytes()), data->length());
}

// Reads binary components back: the count, then (kind, body) per component.
struct Component {
  // The tests expect 1 for a plain value and 2 for a key and value pair.
  uint32_t kind;
  std::string body;
};

// Layout: a 4-byte count, then for each component a 4-byte kind, a 4-byte body size and the body.
// One plain "12" takes 4 + 4 + 4 + 2 = 14 bytes. The stored count goes out through `count` as read
// and is not compared here, so a caller checks it against the size of the returned vector.
std::vector<Component> components_of(const uint8_t *bytes, uint32_t length, uint32_t *count) {
  std::vector<Component> out;
  EXPECT_GE(length, 4u);
  // memcpy is used because bodies of odd length leave later fields unaligned; the numbers are read
  // in the host's byte order.
  std::memcpy(count, bytes, 4);
  uint32_t at = 4;
  while (at + 8 <= length) {
    Component c;
    uint32_t size;
    std::memcpy(&c.kind, bytes + at, 4);
    std::memcpy(&size, bytes + at + 4, 4);
    at += 8;
    EXPECT_LE(at + size, length);
    c.body.assign(reinterpret_cast<const char *>(bytes + at), size);
    at += size;
    out.push_back(c);
  }
  // The loop stops when fewer than 8 bytes remain, so a leftover tail that cannot hold a component
  // header fails here.
  EXPECT_EQ(at, length);
  return out;
}

// Builds the expected body of a pair: key size, key, value size, value, without terminators. For
// "title" and "Sales" that is 4 + 5 + 4 + 5 = 18 bytes.
std::string pair_body(const std::string &key, const std::string &value) {
  std::string body;
  uint32_t n = uint32_t(key.size());
  body.append(reinterpret_cast<char *>(&n), 4);
  body += key;
  n = uint32_t(value.size());
  body.append(reinterpret_cast<char *>(&n), 4);
  body += value;
  return body;
}

TEST(Input_String_Constructor, TextQueryMatchesTheChartExample) {
  auto builder = new_builder();
  builder->set_QC_input_string_type(QC_INPUT_STRING_TEXT);
  builder->QC_append_key_string_value("title", text("Sales").get());
  // The caller owns the returned query and deletes it, unlike the builder, which is reference
  // counted. get_QC_component_data, by contrast, is only looked at here and never deleted.
  std::unique_ptr<QC_Data> query(
      builder->QC_query_data_with_image_output_type_type_c_string_width_height(4, "chart", 300, 200));
  EXPECT_EQ(text_of(query.get()), "1&d&chart&4&300.000000,200.000000&title=Sales");
  // The query keeps at least 256 bytes of room beyond the appended components. Here these are the
  // 11 bytes of "title=Sales", so the capacity is at least 267.
  EXPECT_GE(query->capacity(), builder->get_QC_component_data()->length() + 256);
}

TEST(Input_String_Constructor, TextAppendsJoinWithAmpersands) {
  auto builder = new_builder();
  builder->set_QC_input_string_type(QC_INPUT_STRING_TEXT);
  builder->QC_append_char_c_string_value("1,2,3");
  // 4294967295 is the largest 32-bit value; a signed conversion would print it as -1.
  builder->QC_append_unsigned_value(4294967295u);
  builder->QC_append_key_unsigned_value("chart_type", 7);
  // A nil value adds neither text, nor a separator, nor a count, with a key or without one. Five
  // appends therefore leave three components.
  builder->QC_append_string_value(nullptr);
  builder->QC_append_key_string_value("skipped", nullptr);
  EXPECT_EQ(builder->get_QC_number_of_components(), 3u);
  EXPECT_EQ(text_of(builder->get_QC_component_data()), "1,2,3&4294967295&chart_type=7");

  // Reset drops the components but keeps the text form, since the query below is still text. With
  // nothing appended, the query still ends in the "&" that follows the size.
  builder->QC_reset();
  EXPECT_EQ(builder->get_QC_number_of_components(), 0u);
  std::unique_ptr<QC_Data> query(
      builder->QC_query_data_with_image_output_type_type_c_string_width_height(1, "pie", 0.5f, 12));
  EXPECT_EQ(text_of(query.get()), "1&d&pie&1&0.500000,12.000000&");
}

TEST(Input_String_Constructor, BinaryQueryCountsTheFivePositions) {
  auto builder = new_builder();
  // Binary is the form of a fresh builder, which is why the text tests set theirs first.
  EXPECT_EQ(builder->get_QC_input_string_type(), uint32_t(QC_INPUT_STRING_BINARY));
  std::unique_ptr<QC_Data> empty(
      builder->QC_query_data_with_image_output_type_type_c_string_width_height(4, "chart", 300, 200));
  uint32_t count = 0;
  auto parts = components_of(empty->bytes(), empty->length(), &count);
  EXPECT_EQ(count, 5u);
  ASSERT_EQ(parts.size(), 5u);
  // Width and height share one component, joined by a comma, so the fixed part counts five and not
  // six.
  const char *expected[] = {"1", "d", "chart", "4", "300.000000,200.000000"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(parts[i].kind, 1u);
    EXPECT_EQ(parts[i].body, expected[i]);
  }

  // The same builder is queried again after more appends. The five positions belong to the query
  // and not to the builder's own components, so the count becomes 5 + 2 = 7 and not 12.
  builder->QC_append_key_string_value("title", text("Sales").get());
  builder->QC_append_unsigned_value(12);
  std::unique_ptr<QC_Data> query(
      builder->QC_query_data_with_image_output_type_type_c_string_width_height(4, "chart", 300, 200));
  parts = components_of(query->bytes(), query->length(), &count);
  EXPECT_EQ(count, 7u);
  ASSERT_EQ(parts.size(), 7u);
  EXPECT_EQ(parts[5].kind, 2u);
  EXPECT_EQ(parts[5].body, pair_body("title", "Sales"));
  EXPECT_EQ(parts[6].kind, 1u);
  EXPECT_EQ(parts[6].body, "12");
}

TEST(Input_String_Constructor, InterfaceBuilderModeWritesText) {
  auto builder = new_builder();
  // The flag is set on the class and so reaches every builder. This one was left in its binary
  // form, yet it writes text while the flag is 1.
  QC_Input_String_Constructor::set_QC_is_interface_builder_plugin(1);
  builder->QC_append_key_string_value("a", text("b").get());
  std::unique_ptr<QC_Data> query(
      builder->QC_query_data_with_image_output_type_type_c_string_width_height(2, "line", 1, 2));
  // Cleared before the check so that later tests in the same process get the binary form again.
  QC_Input_String_Constructor::set_QC_is_interface_builder_plugin(0);
  EXPECT_EQ(text_of(query.get()), "1&d&line&2&1.000000,2.000000&a=b");
}

TEST(Input_String_Constructor, SizesIgnoreTheProcessLocale) {
  const char *previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string because a later setlocale call may overwrite the text that `previous`
  // points to.
  std::string saved = previous ? previous : "C";
  // German numbers use a decimal comma. A size printed under that locale would read
  // "1,250000,2,000000", where the comma between width and height can no longer be told apart.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  auto builder = new_builder();
  builder->set_QC_input_string_type(QC_INPUT_STRING_TEXT);
  std::unique_ptr<QC_Data> query(
      builder->QC_query_data_with_image_output_type_type_c_string_width_height(4, "bar", 1.25f, 2));
  auto dictionary = new_dictionary();
  dictionary->QC_append_key_double_value("x", 1.5);
  // Restored before the checks, so a failed one does not leave the German locale to the tests that
  // follow.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(text_of(query.get()), "1&d&bar&4&1.250000,2.000000&");
  uint32_t count = 0;
  const uint8_t *bytes = dictionary->QC_updated_component_data();
  uint32_t length = dictionary->get_QC_component_bytes_length();
  auto parts = components_of(bytes, length, &count);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].body, pair_body("x", "1.5"));
}

TEST(Dictionary_Constructor, ResetDictionaryIsACountOfZero) {
  auto dictionary = new_dictionary();
  dictionary->QC_append_key_unsigned_value("n", 3);
  dictionary->QC_reset();
  const uint8_t *bytes = dictionary->QC_updated_component_data();
  // An empty dictionary is still a valid buffer of 4 bytes, not a null pointer.
  ASSERT_NE(bytes, nullptr);
  ASSERT_EQ(dictionary->get_QC_component_bytes_length(), 4u);
  // Starts at 1 so that the zero checked below must have come from the buffer.
  uint32_t count = 1;
  std::memcpy(&count, bytes, 4);
  EXPECT_EQ(count, 0u);
}

TEST(Dictionary_Constructor, PairsCarryTheirValueTexts) {
  auto dictionary = new_dictionary();
  // The doubles pin down the number format: up to ten significant digits, no trailing zeros, and
  // an exponent of at least two digits. 123456789.123456789 is cut to "123456789.1" and 1e-7
  // becomes "1e-07".
  dictionary->QC_append_key_double_value("tiny", 1e-7);
  dictionary->QC_append_key_double_value("half", 1.5);
  dictionary->QC_append_key_double_value("long", 123456789.123456789);
  dictionary->QC_append_key_double_value("negative", -2.5e300);
  dictionary->QC_append_key_unsigned_value("count", 42);
  // An empty string is a value and is kept with a size of 0. A nil string, nil data and data of
  // zero bytes are left out, so eleven appends make eight components.
  dictionary->QC_append_key_string_value("empty", text("").get());
  dictionary->QC_append_key_string_value("none", nullptr);
  const uint8_t raw[] = {0, 1, 2};
  ZQ_Ref<KOF_Bytes> raw_data((new KOF_Bytes)->KOF_bytes_init_with_elements_count(raw, 3));
  ZQ_Ref<KOF_Bytes> no_data((new KOF_Bytes)->KOF_bytes_init_with_elements_count(raw, 0));
  dictionary->QC_append_key_data_value("raw", raw_data.get());
  dictionary->QC_append_key_data_value("nodata", no_data.get());
  dictionary->QC_append_key_data_value("nil", nullptr);
  // The given length decides, not the terminator: 2 of the 3 characters are taken, giving "ab".
  dictionary->QC_append_key_char_c_array_value_length("chars", "abc", 2);
  EXPECT_EQ(dictionary->get_QC_number_of_components(), 8u);

  uint32_t count = 0;
  const uint8_t *bytes = dictionary->QC_updated_component_data();
  uint32_t length = dictionary->get_QC_component_bytes_length();
  auto parts = components_of(bytes, length, &count);
  EXPECT_EQ(count, 8u);
  ASSERT_EQ(parts.size(), 8u);
  // The raw value is built with an explicit length because its first byte is zero, where a plain C
  // string would end.
  const std::pair<const char *, std::string> expected[] = {
      {"tiny", "1e-07"},  {"half", "1.5"}, {"long", "123456789.1"},           {"negative", "-2.5e+300"},
      {"count", "42"},    {"empty", ""},   {"raw", std::string("\0\1\2", 3)}, {"chars", "ab"}};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(parts[i].kind, 2u);
    EXPECT_EQ(parts[i].body, pair_body(expected[i].first, expected[i].second)) << expected[i].first;
  }
}

TEST(Dictionary_Constructor, GrowsPastItsFirstBuffer) {
  auto dictionary = new_dictionary();
  // 70000 does not fit in 16 bits, so a size field cut short would show as well as a buffer that
  // failed to grow.
  std::string value(70000, 'v');
  dictionary->QC_append_key_string_value("a", text(value).get());
  dictionary->QC_append_key_string_value("b", text(value).get());
  uint32_t count = 0;
  const uint8_t *bytes = dictionary->QC_updated_component_data();
  uint32_t length = dictionary->get_QC_component_bytes_length();
  // Each pair takes 8 bytes of kind and body size, 8 bytes for the key and value sizes, 1 byte of
  // key and the value: 70017 bytes. Two pairs and the count make 140038.
  EXPECT_EQ(length, 4u + 2 * (8 + 8 + 1 + 70000));
  auto parts = components_of(bytes, length, &count);
  ASSERT_EQ(parts.size(), 2u);
  // The second pair is compared in full, since it is the one written after the buffer has had to
  // take in the first.
  EXPECT_EQ(parts[1].body, pair_body("b", value));
}

TEST(Dictionary_Constructor, WorkingBytesGrowOnDemand) {
  auto dictionary = new_dictionary();
  uint8_t *small = dictionary->QC_working_bytes_with_length(16);
  ASSERT_NE(small, nullptr);
  // The blocks are filled to their full length so that a block shorter than promised can show up
  // under a memory checker.
  std::memset(small, 1, 16);
  // A smaller request reuses the block already there, so the pointer from an earlier call is
  // shared with the later one.
  EXPECT_EQ(dictionary->QC_working_bytes_with_length(8), small);
  uint8_t *large = dictionary->QC_working_bytes_with_length(1 << 20);
  ASSERT_NE(large, nullptr);
  std::memset(large, 2, 1 << 20);
}

}  // namespace
