/*
 * Writes a 64-byte header in the machine's own byte order and tells from its mark whether a reader
 * must reverse the values, which the swap functions do one at a time.
 */
#include "foundation/base/kof_binary_header.h"

#include <cstring>

namespace {
// 32 characters plus a NUL that is never written or compared.
const char k_magic[33] = "KOF_EXTERNAL_BINARY_FORMAT_V1000";

void put_word(uint8_t *at, uint32_t value) { std::memcpy(at, &value, 4); }
}  // namespace

extern "C" void KOF_write_binary_header(uint8_t *bytes) {
  std::memcpy(bytes, k_magic, 32);
  // Stored natively: a little-endian writer leaves CD 40 AB 50, which a big-endian reader loads as
  // 0xCD40AB50, the swapped mark the check looks for.
  put_word(bytes + 32, KOF_BYTE_ORDER_MARK);
  put_word(bytes + 36, 0);
  put_word(bytes + 40, 2);
  put_word(bytes + 44, 4);
  put_word(bytes + 48, 2);
  put_word(bytes + 52, 1);
  put_word(bytes + 56, 1);
  std::memcpy(bytes + 60, "1111", 4);
}

extern "C" uint8_t KOF_check_binary_header(const uint8_t *bytes, uint8_t *swap) {
  uint32_t mark;
  std::memcpy(&mark, bytes + 32, 4);
  // 0 covers both a native-order header and bytes without the magic text, so it does not prove the
  // header valid.
  uint8_t flag = (std::memcmp(bytes, k_magic, 32) == 0 && mark == __builtin_bswap32(KOF_BYTE_ORDER_MARK)) ? 1 : 0;
  if (swap) *swap = flag;
  return flag;
}

extern "C" int32_t KOF_swap_bytes_16_signed(int16_t value) {
  // The int16_t cast makes the result sign-extend: 0x0080 gives -32768, where the unsigned form
  // gives 32768.
  return int16_t(__builtin_bswap16(uint16_t(value)));
}
extern "C" uint32_t KOF_swap_bytes_16(uint16_t value) { return __builtin_bswap16(value); }
extern "C" int32_t KOF_swap_bytes_32_signed(int32_t value) { return int32_t(__builtin_bswap32(uint32_t(value))); }
extern "C" uint32_t KOF_swap_bytes_32(uint32_t value) { return __builtin_bswap32(value); }
extern "C" int64_t KOF_swap_long_bytes(int64_t value) { return int64_t(__builtin_bswap64(uint64_t(value))); }
extern "C" uint64_t KOF_swap_unsigned_long_bytes(uint64_t value) { return __builtin_bswap64(value); }
extern "C" uint64_t KOF_swap_bytes_64(uint64_t value) { return __builtin_bswap64(value); }
extern "C" uint64_t KOF_swap_bytes_64_second(uint64_t value) { return __builtin_bswap64(value); }
extern "C" uint64_t KOF_swap_bytes_64_third(uint64_t value) { return __builtin_bswap64(value); }

extern "C" float KOF_swap_float_bytes(float value) {
  uint32_t bits;
  // Copies the bits; a cast would convert the number.
  std::memcpy(&bits, &value, 4);
  bits = __builtin_bswap32(bits);
  std::memcpy(&value, &bits, 4);
  return value;
}

extern "C" double KOF_swap_double_bytes(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  bits = __builtin_bswap64(bits);
  std::memcpy(&value, &bits, 8);
  return value;
}
