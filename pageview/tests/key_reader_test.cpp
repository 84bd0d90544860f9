// The key reader: handles that outlive parses, typed reads with the found
// flag, and colour text.
#include "dru_test_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"
#include "toolkit/kit/kot_color_value.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The reader is a plain pointer taken from the request, so the request must be declared first and
// must outlive each use of the reader.
struct Key_Reader_Test : ::testing::Test {
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  DRU_Request_Key_Reader *reader = request->get_DRU_key_reader();

  void read(const std::string &payload) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(payload));
    request->NEV_read_input(bytes.get());
  }
  // A handle can be asked for before any input was read and whether or not the request holds the
  // key.
  KOF_String *key(const char *name) { return reader->DRU_key_named(KOF_C_String{name, uint32_t(std::strlen(name))}); }
};

}  // namespace

TEST_F(Key_Reader_Test, NumbersAreStoredOnlyWhenACharacterWasUsed) {
  KOF_String *count = key("count");
  read("count=12abc&word=abc&big=300&ratio=2.5e1&negative=-7&empty=");
  // 99 is a marker: a read that fails must leave it standing.
  int32_t value = 99;
  EXPECT_TRUE(reader->DRU_read_int_for_key(&value, count));
  EXPECT_EQ(value, 12);
  // The last value is the key's whole text, not just the part the number used.
  EXPECT_EQ(reader->get_DRU_last_value()->KOF_string_view(), "12abc");

  struct Case {
    const char *name;
    bool found;
  };
  // No digits, an empty text and an absent key all count as not found.
  for (const Case &c : {Case{"word", false}, Case{"empty", false}, Case{"absent", false}}) {
    SCOPED_TRACE(c.name);
    value = 99;
    EXPECT_FALSE(reader->DRU_read_int_for_key(&value, key(c.name)));
    EXPECT_FALSE(reader->get_DRU_found());
    EXPECT_EQ(value, 99);
  }
  uint8_t byte = 0;
  EXPECT_TRUE(reader->DRU_read_char_for_key(&byte, key("big")));
  // 300 is 0x12C, so the low byte, 44, is stored and the read still reports success.
  EXPECT_EQ(byte, 300 & 0xFF);
  uint32_t whole = 5;
  EXPECT_TRUE(reader->DRU_read_unsigned_for_key(&whole, key("big")));
  EXPECT_EQ(whole, 300u);
  double real = 0;
  EXPECT_TRUE(reader->DRU_read_double_for_key(&real, key("ratio")));
  EXPECT_EQ(real, 25.0);
  int32_t signed_value = 0;
  EXPECT_TRUE(reader->DRU_read_int_for_key(&signed_value, key("negative")));
  EXPECT_EQ(signed_value, -7);
  // A reader by name gives the same text.
  EXPECT_EQ(reader->DRU_value_for_key_named_length("word", 4)->KOF_string_view(), "abc");
  // An absent key gives null here, not an empty string.
  EXPECT_EQ(reader->DRU_value_for_key_named_length("nothing", 7), nullptr);
}

TEST_F(Key_Reader_Test, HandlesStayValidAcrossParsesAndLaterKeys) {
  // This handle is made before the first parse and "late" after it, so both orders are covered.
  KOF_String *early = key("early");
  read("early=1&late=2");
  KOF_String *late = key("late");
  // Round 0 reads 1 and 2. The read at its end supplies 11 and 12, which round 1 expects as 1 + 10
  // and 2 + 10.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    int32_t a = 0, b = 0;
    EXPECT_TRUE(reader->DRU_read_int_for_key(&a, early));
    EXPECT_TRUE(reader->DRU_read_int_for_key(&b, late));
    EXPECT_EQ(a, 1 + round * 10);
    EXPECT_EQ(b, 2 + round * 10);
    key("another_key_added_later");
    // The two keys swap places, so a handle tied to a position in the input would now give the
    // other key's value.
    read("late=12&early=11");
  }
  EXPECT_EQ(key("early"), early);
}

TEST_F(Key_Reader_Test, WideStringReadsDecodeOrEmptyOrLeaveAlone) {
  // The two encoded bytes C3 A9 are one character in UTF-8, so five bytes become four characters.
  read("name=caf%C3%A9&blank=");
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  EXPECT_TRUE(reader->DRU_read_widestring_for_key(wide.get(), key("name")));
  ASSERT_EQ(wide->length, 4u);
  EXPECT_EQ(uint32_t(wide->characters[3]), 0xE9u);
  EXPECT_FALSE(reader->DRU_read_widestring_for_key(wide.get(), key("absent")));
  EXPECT_EQ(wide->length, 4u);
  // A blank value counts as found and empties the string, while an absent key leaves it alone. The
  // number reads differ: for them an empty text is not found.
  EXPECT_TRUE(reader->DRU_read_widestring_for_key(wide.get(), key("blank")));
  EXPECT_EQ(wide->length, 0u);
}

TEST_F(Key_Reader_Test, ColourTextGivesFourBytesWith255ForWhatIsMissing) {
  struct Case {
    const char *text;
    uint8_t rgba[4];
    bool found;
  };
  // Each pair of hex digits is one byte, in the order red, green, blue, alpha, and one readable
  // pair is enough for found. In "zz00" the first pair fails and gives 255, and the second is
  // still read as 0. A lone last digit is dropped, as in "123", and so are digits after the
  // eighth.
  const Case cases[] = {
      {"ff0000", {255, 0, 0, 255}, true},   {"0000ff80", {0, 0, 255, 128}, true},
      {"zz", {255, 255, 255, 255}, false},  {"f", {255, 255, 255, 255}, false},
      {"12", {0x12, 255, 255, 255}, true},  {"123", {0x12, 255, 255, 255}, true},
      {"1234567", {0x12, 0x34, 0x56, 255}, true}, {"zz00", {255, 0, 255, 255}, true},
      {"0102030405", {1, 2, 3, 4}, true},
      // What is not two digits is read as the scan reads it.
      {" f+1", {15, 1, 255, 255}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_from_text_encoding_type(c.text, 4));
    // The sevens show that all four bytes are written even when nothing was found.
    uint8_t rgba[4] = {7, 7, 7, 7};
    EXPECT_EQ(reader->DRU_read_color_bytes_from_text(rgba, text.get()), c.found);
    EXPECT_EQ(reader->get_DRU_found(), c.found);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rgba[i], c.rgba[i]) << i;
  }
  uint8_t untouched[4] = {7, 7, 7, 7};
  // A null text writes nothing, unlike "zz", which fills the array with 255.
  EXPECT_FALSE(reader->DRU_read_color_bytes_from_text(untouched, nullptr));
  EXPECT_EQ(untouched[0], 7);

  // Through a key and into a colour value.
  read("fill=0000ff80&bad=zz");
  uint8_t rgba[4] = {0, 0, 0, 0};
  EXPECT_TRUE(reader->DRU_read_color_bytes_for_key(rgba, key("fill")));
  EXPECT_EQ(rgba[2], 255);
  ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOF_init());
  EXPECT_TRUE(reader->DRU_apply_color_from_text(color.get(), reader->DRU_value_for_key(key("fill"))));
  // The packed value has alpha in the top byte, then blue, green and red: 0, 0, 255, 128 becomes
  // 0x80FF0000.
  EXPECT_EQ(color->KOT_RGB(), 0x80FF0000u);
  EXPECT_FALSE(reader->DRU_apply_color_from_text(color.get(), reader->DRU_value_for_key(key("bad"))));
  // Unreadable text leaves the colour as it was; the 255s of a failed read do not reach it.
  EXPECT_EQ(color->KOT_RGB(), 0x80FF0000u);
}
