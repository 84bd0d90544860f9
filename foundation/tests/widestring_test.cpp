/*
 * Checks the string of 32-bit cells, the UTF-8 and UTF-16 codec under it, and the encoder and
 * decoder that move text between byte strings and wide strings. Two ways in must be kept apart:
 * decoding turns bytes into UTF-16 units, one per cell, while copying 8-bit characters widens each
 * byte with its sign. Many of the expected values follow from that difference. Objects are held in
 * `ZQ_Ref` for the length of a test.
 */
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/base/kof_text_codec.h"
#include "foundation/streams/kof_widestring_coders.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

ZQ_Ref<KOF_Widestring> wide(std::string_view utf8) {
  return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(utf8));
}

ZQ_Ref<KOF_String> bytes(std::string_view text) {
  return ZQ_Ref<KOF_String>(
      (new KOF_String)->KOF_string_init_with_elements_count(text.data(), uint32_t(text.size())));
}

// Also works for an empty string whose `characters` is null, since null plus 0 is a valid empty
// range.
std::vector<uint32_t> cells(KOF_Widestring_Implementation *s) {
  return std::vector<uint32_t>(s->characters, s->characters + s->length);
}


}  // namespace

TEST(Widestring, FieldsAreInTheirInterfaceOrder) {
  auto s = wide("ab");
  auto base = reinterpret_cast<const char *>(s.get());
  // Byte offset from the start of the object. Only the order of the fields is checked, so padding
  // may change without failing the test.
  auto at = [&](const void *field) { return reinterpret_cast<const char *>(field) - base; };
  EXPECT_LT(at(&s->storage_mode), at(&s->table_index));
  EXPECT_LT(at(&s->table_index), at(&s->characters));
  EXPECT_LT(at(&s->characters), at(&s->length));
  EXPECT_LT(at(&s->length), at(&s->capacity));
  EXPECT_EQ(s->table_index, KOF_NOT_FOUND);
}

TEST(Widestring, EightBitTextWidensWithItsSign) {
  ZQ_Ref<KOF_Widestring> s((new KOF_Widestring)->KOF_init_with_characters_length("A\xE9", 2));
  // 0xE9 as a signed byte is -23, which widens to 0xFFFFFFE9 and not to U+00E9.
  EXPECT_EQ(cells(s.get()), (std::vector<uint32_t>{0x41u, 0xFFFFFFE9u}));
  EXPECT_EQ(s->capacity, 2u);
  // The low 16 bits go out: U+FFE9.
  EXPECT_EQ(s->KOF_utf16_value(), std::u16string(u"A\uFFE9"));
  s->KOF_append_c_string(KOF_C_String{"\x80", 1});
  EXPECT_EQ(s->characters[2], 0xFFFFFF80u);
  // A copy replaces the contents where an append extends them, so only this one cell remains.
  s->KOF_copy_characters_length("z", 1);
  EXPECT_EQ(cells(s.get()), std::vector<uint32_t>{0x7Au});
}

TEST(Widestring, Utf16CellsRoundTripAndKeepLowBits) {
  auto s = wide("\xF0\x9F\x98\x80");  // U+1F600
  // 0x1F600 less 0x10000 is 0xF600. Its high ten bits, 0x3D, give 0xD83D and its low ten, 0x200,
  // give 0xDE00.
  EXPECT_EQ(cells(s.get()), (std::vector<uint32_t>{0xD83Du, 0xDE00u}));
  EXPECT_EQ(s->KOF_utf8_value(), "\xF0\x9F\x98\x80");
  ZQ_Ref<KOF_Widestring> high((new KOF_Widestring)->KOF_init_with_capacity(0));
  // A code point put whole into one cell is not split into a pair on the way out: only its low 16
  // bits, 0xF600, survive.
  high->KOF_widestring_append_element(0x0001F600u);
  EXPECT_EQ(high->KOF_utf16_value(), std::u16string(u"\uF600"));
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init_from_utf16_units_count(u"", 0));
  EXPECT_EQ(empty->length, 0u);
  EXPECT_EQ(empty->capacity, 0u);
  // Empty input allocates nothing, so code reading `characters` must allow for null.
  EXPECT_EQ(empty->characters, nullptr);
}

TEST(Widestring, LinkRefusesEightBitChangesAndUtf16Set) {
  uint32_t buffer[2] = {1, 2};
  ZQ_Ref<KOF_Widestring> link((new KOF_Widestring)->KOF_widestring_init_link_to_count(buffer, 2));
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // The console is shared, so the test counts from the present value and not from zero.
  uint32_t before = console->message_count;
  testing::internal::CaptureStderr();
  link->KOF_copy_characters_length("xy", 2);
  // Even an append of nothing is refused and reported, which makes it one of the three messages
  // counted below.
  link->KOF_append_characters_length("", 0);
  link->KOF_set_from_utf16_units_count(u"zz", 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(console->message_count - before, 3u);
  EXPECT_NE(err.find("Cannot copy c string through link, no copy made."), std::string::npos);
  EXPECT_NE(err.find("Cannot append c string through link, no append made."), std::string::npos);
  EXPECT_EQ(buffer[0], 1u);
  EXPECT_EQ(buffer[1], 2u);
  EXPECT_EQ(link->storage_mode, KOF_STORAGE_LINK);
}

TEST(Widestring, ComparesCellsUnsigned) {
  auto ab = wide("ab"), abc = wide("abc"), ab2 = wide("ab"), e1 = wide(""), e2 = wide("");
  // The results are 1 for equal, 2 for less and 3 for greater; a string that is a prefix of
  // another is the lesser.
  EXPECT_EQ(ab->KOF_widestring_compare(abc.get()), 2u);
  EXPECT_EQ(abc->KOF_widestring_compare(ab.get()), 3u);
  EXPECT_EQ(ab->KOF_widestring_compare(ab2.get()), 1u);
  EXPECT_FALSE(e1->KOF_widestring_is_less_than(e2.get()));
  EXPECT_TRUE(e1->KOF_widestring_equals(e2.get()));
  ZQ_Ref<KOF_Widestring> top((new KOF_Widestring)->KOF_init_with_characters_length("\x80", 1));
  // The byte 0x80 is stored as 0xFFFFFF80, above 0x41 when unsigned; a signed comparison would see
  // -128 and put it first.
  EXPECT_EQ(wide("A")->KOF_widestring_compare(top.get()), 2u);
  // An empty string has no smallest cell, so the marker value comes back and must not be taken for
  // a cell.
  EXPECT_EQ(e1->KOF_widestring_minimum(), KOF_NOT_FOUND);
  EXPECT_EQ(e1->KOF_widestring_minimum_and_maximum().maximum, KOF_NOT_FOUND);
}

TEST(Widestring, TextAndBinaryContents) {
  auto text = bytes("");
  wide("Hi")->KOF_write_text_contents_to(text.get());
  // Cells are written in hexadecimal without a prefix: H is 48 and i is 69.
  EXPECT_EQ(KOF_text(text.get()), "{48, 69}");
  ZQ_Ref<KOF_Widestring> top((new KOF_Widestring)->KOF_init_with_capacity(1));
  top->KOF_widestring_append_element(0xFFFFFFFFu);
  text->set_KOF_length(0);
  top->KOF_write_text_contents_to(text.get());
  EXPECT_EQ(KOF_text(text.get()), "{ffffffff}");

  auto record = bytes("");
  wide("ab")->KOF_write_binary_contents_to(record.get());
  // Two characters take three words of four bytes each; decoding returns the same 12 as the number
  // of bytes it used.
  ASSERT_EQ(record->length, 12u);
  ZQ_Ref<KOF_Widestring> back((new KOF_Widestring)->KOF_init());
  EXPECT_EQ(back->KOF_decode_binary_contents_swap(record.get(), 0), 12u);
  EXPECT_EQ(cells(back.get()), (std::vector<uint32_t>{'a', 'b'}));
  // The same record from a machine of the other byte order.
  for (uint32_t i = 0; i < record->length; i += 4) std::swap(record->characters[i], record->characters[i + 3]), std::swap(record->characters[i + 1], record->characters[i + 2]);
  // The flag 1 asks for the bytes of each word to be reversed, undoing the exchange made by the
  // loop above.
  EXPECT_EQ(back->KOF_decode_binary_contents_swap(record.get(), 1), 12u);
  EXPECT_EQ(cells(back.get()), (std::vector<uint32_t>{'a', 'b'}));
}

// ---- Codec ------------------------------------------------------------------------

TEST(Text_Codec, MalformedUtf8IsRefusedWhole) {
  // In order: a byte UTF-8 never uses, two sequences cut short, an overlong zero, the surrogate
  // U+D800, U+110000 beyond the last code point, a stray continuation byte, and a four-byte
  // sequence cut short.
  const char *cases[] = {"\xFF", "\xC3", "\xE2\x82", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                         "a\x80", "\xF0\x9F\x98"};
  for (const char *c : cases) {
    // Filled beforehand, so the emptiness check proves that failure clears the output. For "a\x80"
    // the valid first letter is not kept either.
    std::u16string units = u"x";
    EXPECT_FALSE(KOF_utf8_to_utf16(c, std::strlen(c), units)) << c;
    EXPECT_TRUE(units.empty());
  }
  std::u16string units;
  EXPECT_TRUE(KOF_utf8_to_utf16("\xC3\xA9", 2, units));
  EXPECT_EQ(units, std::u16string(u"\u00E9"));
}

TEST(Text_Codec, Utf16BytesNeedPairsAndHonourTheMark) {
  std::u16string units;
  // Index 3 reads UTF-16, which needs two bytes per unit, so a single byte is refused.
  EXPECT_FALSE(KOF_decode_bytes_to_utf16("\x41", 1, 3, units));
  const char swapped[] = {'\xFE', '\xFF', 0, 'A'};  // big-endian mark, then A
  const char native_mark[] = {'\xFF', '\xFE', 'A', 0};
  EXPECT_TRUE(KOF_decode_bytes_to_utf16(native_mark, 4, 3, units));
  // The byte-order mark is used up and does not appear in the result.
  EXPECT_EQ(units, u"A");
  EXPECT_TRUE(KOF_decode_bytes_to_utf16(swapped, 4, 3, units));
  EXPECT_EQ(units, u"A");
  // Read in little-endian order this is 0xD83D, a high surrogate, followed by A where a low
  // surrogate must stand.
  const char lone_high[] = {'\x3D', '\xD8', 'A', 0};
  EXPECT_FALSE(KOF_decode_bytes_to_utf16(lone_high, 4, 3, units));
  const char cut_pair[] = {'\x3D', '\xD8'};
  EXPECT_FALSE(KOF_decode_bytes_to_utf16(cut_pair, 2, 3, units));
}

// ---- Encoder and decoder -------------------------------------------------------------

TEST(Widestring_Coders, EncodesEachIndex) {
  ZQ_Ref<KOF_Widestring_Encoder> encoder((new KOF_Widestring_Encoder)->KOF_init());
  auto target = bytes("old");
  encoder->KOF_encode_widestring(wide("\xC3\xA9").get());  // nothing happens without a target.get()
  EXPECT_EQ(KOF_text(target.get()), "old");
  encoder->set_KOF_target_string(target.get());
  encoder->KOF_encode_widestring(wide("\xC3\xA9").get());
  // The earlier text "old" is gone: encoding replaces the target's contents.
  EXPECT_EQ(KOF_text(target.get()), "\xC3\xA9");
  encoder->KOF_encode_widestring_encoding_index(wide("\xC3\xA9").get(), 0);
  // Index 0 cannot express this character and puts a question mark in its place.
  EXPECT_EQ(KOF_text(target.get()), "?");
  encoder->KOF_encode_widestring_encoding_index(wide("\xF0\x9F\x98\x80").get(), 3);
  ASSERT_EQ(target->length, 6u);  // the mark and two units
  uint16_t units[3];
  // Copied out because the byte buffer need not be aligned for 16-bit reads; the units are in the
  // machine's own order.
  std::memcpy(units, target->characters, 6);
  EXPECT_EQ(units[0], 0xFEFF);
  EXPECT_EQ(units[1], 0xD83D);
  EXPECT_EQ(units[2], 0xDE00);
  uint32_t capacity = target->capacity;
  encoder->KOF_encode_widestring(wide("").get());
  EXPECT_EQ(target->length, 0u);
  // Encoding empty text sets the length to zero but keeps the buffer.
  EXPECT_EQ(target->capacity, capacity);
}

TEST(Widestring_Coders, DecodesOrEmpties) {
  ZQ_Ref<KOF_Widestring_Decoder> decoder((new KOF_Widestring_Decoder)->KOF_init());
  ZQ_Ref<KOF_Widestring> target((new KOF_Widestring)->KOF_init());
  decoder->set_KOF_target_widestring(target.get());
  decoder->KOF_decode_utf8_string(bytes("\xC3\xA9").get());
  EXPECT_EQ(cells(target.get()), std::vector<uint32_t>{0xE9u});
  decoder->KOF_assign_characters_of(bytes("\xC3\xA9").get());
  // The same two bytes that decoded to one cell above give two here, each widened with its sign.
  EXPECT_EQ(cells(target.get()), (std::vector<uint32_t>{0xFFFFFFC3u, 0xFFFFFFA9u}));
  decoder->KOF_decode_utf8_string(bytes("\xF0\x9F\x98\x80").get());
  EXPECT_EQ(cells(target.get()), (std::vector<uint32_t>{0xD83Du, 0xDE00u}));
  decoder->KOF_decode_utf8_string(bytes("\xFF").get());
  // A failed decode empties the target, so the pair from the previous call does not linger.
  EXPECT_EQ(target->length, 0u);
  decoder->KOF_decode_string_encoding_index(bytes("\x80").get(), 1);
  EXPECT_EQ(target->length, 0u);
}
