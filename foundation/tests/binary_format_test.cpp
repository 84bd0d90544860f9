/*
 * Pins down the external header byte by byte, the check that recognises the other byte order, the
 * swap helpers and the zero answers of the base keyed coder. The header tests write a real header
 * and then alter single bytes, so writer and check are tested against each other. The swap tests
 * compare bit patterns wherever comparing values could hide a difference.
 */
#include "foundation/base/kof_binary_header.h"
#include "foundation/core/kof_keyed_coder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(BinaryHeader, WritesTheMagicAndNativeMark) {
  uint8_t header[64];
  KOF_write_binary_header(header);
  EXPECT_EQ(std::memcmp(header, "KOF_EXTERNAL_BINARY_FORMAT_V1000", 32), 0);
  const uint8_t le_mark[4] = {0xCD, 0x40, 0xAB, 0x50};
  EXPECT_EQ(std::memcmp(header + 32, le_mark, 4), 0);  // the build machines are little-endian
  EXPECT_EQ(std::memcmp(header + 60, "1111", 4), 0);
  // The six words fill bytes 36 to 59, between the mark and the closing four characters. They are
  // copied out, which avoids reading the byte array through a pointer of another type.
  uint32_t words[6];
  std::memcpy(words, header + 36, 24);
  const uint32_t expected[6] = {0, 2, 4, 2, 1, 1};
  EXPECT_EQ(std::memcmp(words, expected, 24), 0);
}

TEST(BinaryHeader, CheckTellsTheOtherByteOrder) {
  uint8_t header[64];
  KOF_write_binary_header(header);
  // The odd starting value shows that the check writes the flag even when no swap is needed.
  uint8_t swap = 7;
  EXPECT_EQ(KOF_check_binary_header(header, &swap), 0);
  EXPECT_EQ(swap, 0);

  // Exchanging the outer and the inner pair reverses the four mark bytes, as a machine of the
  // other byte order would have stored them.
  std::swap(header[32], header[35]);
  std::swap(header[33], header[34]);
  EXPECT_EQ(KOF_check_binary_header(header, &swap), 1);
  EXPECT_EQ(swap, 1);

  for (int i : {0, 17, 31}) {  // a wrong magic gives 0 whatever the mark
    uint8_t bad[64];
    std::memcpy(bad, header, 64);
    // One bit is flipped at the start, middle or end of the 32 magic bytes. The copy still has the
    // reversed mark, so the 0 can come only from the magic.
    bad[i] ^= 0x20;
    EXPECT_EQ(KOF_check_binary_header(bad, &swap), 0) << i;
  }
}

TEST(ByteSwap, ValuesReverseTheirBytes) {
  // 0x0080 reversed is 0x8000, which is -32768 as a signed 16-bit value and 32768 as an unsigned
  // one.
  EXPECT_EQ(KOF_swap_bytes_16_signed(int16_t(0x0080)), -32768);
  EXPECT_EQ(KOF_swap_bytes_16(0x0080), 32768u);
  EXPECT_EQ(KOF_swap_bytes_32(0x11223344u), 0x44332211u);
  EXPECT_EQ(KOF_swap_bytes_32_signed(0x80), int32_t(0x80000000u));
  EXPECT_EQ(KOF_swap_unsigned_long_bytes(5), uint64_t(5) << 56);
  EXPECT_EQ(KOF_swap_long_bytes(1), int64_t(uint64_t(1) << 56));
  for (auto f : {KOF_swap_bytes_64, KOF_swap_bytes_64_second, KOF_swap_bytes_64_third})
    EXPECT_EQ(f(0x0102030405060708ull), 0x0807060504030201ull);

  for (double d : {1.0, -0.0, 3.141592653589793, double(NAN), 1e-310}) {
    double back = KOF_swap_double_bytes(KOF_swap_double_bytes(d));
    // Bytes are compared because NaN is unequal to itself and -0.0 equals 0.0, so == would fail on
    // the first and miss a lost sign on the second.
    EXPECT_EQ(std::memcmp(&back, &d, 8), 0);
  }
  float f = KOF_swap_float_bytes(1.0f);  // 00 00 80 3F reversed
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  EXPECT_EQ(bits, 0x0000803Fu);
}

TEST(NullCoder, DecodesAnswerZeroAndLeaveStatus) {
  auto *coder = (new KOF_Keyed_Coder)->KOF_init();
  // A value no decode would plausibly write; finding it intact at the end shows that none of the
  // calls touched the status.
  uint32_t status = 42;
  EXPECT_EQ(coder->KOF_decode_int_for_key_status(7, nullptr, &status), 0);
  EXPECT_EQ(coder->KOF_decode_unsigned_for_key_status(7, nullptr, &status), 0u);
  EXPECT_EQ(coder->KOF_decode_unsigned_int_for_key_status(7, nullptr, &status), 0u);
  EXPECT_EQ(coder->KOF_decode_unsigned_long_for_key_status(7, nullptr, &status), 0u);
  EXPECT_EQ(coder->KOF_decode_double_for_key_status(7.5, nullptr, &status), 0.0);
  EXPECT_EQ(coder->KOF_decode_float_for_key_status(7.5f, nullptr, &status), 0.0f);
  EXPECT_EQ(coder->KOF_decode_bool_for_key_status(1, nullptr, &status), 0);
  EXPECT_EQ(coder->KOF_decode_class_for_key_status(ZQ_Root::KOF_class_record(), nullptr, &status), nullptr);
  EXPECT_EQ(coder->KOF_decode_selector_for_key_status(ZQ_SEL("x"), nullptr, &status), nullptr);
  EXPECT_EQ(coder->KOF_decode_object_for_key_status(coder, nullptr, &status), nullptr);
  EXPECT_EQ(coder->KOF_decode_string_for_key_status(nullptr, nullptr, &status), nullptr);
  EXPECT_EQ(coder->KOF_decode_collection_status(nullptr, &status), nullptr);
  EXPECT_EQ(coder->KOF_prepare_nested_coder_for(nullptr), nullptr);
  EXPECT_EQ(status, 42u);
  EXPECT_EQ(KOF_class_from_name("KOF_Keyed_Coder"), KOF_Keyed_Coder::KOF_class_record());
  coder->KOF_release();
}
