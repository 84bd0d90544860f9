// The 64-byte header of the foundation's external binary files, and the
// byte swaps with which readers convert values written on a machine of the
// other byte order.
#pragma once

#include <cstdint>

constexpr uint32_t KOF_BINARY_HEADER_SIZE = 64;
constexpr uint32_t KOF_BYTE_ORDER_MARK = 0x50AB40CDu;

extern "C" {
// Fills 64 bytes with the header in native byte order.
void KOF_write_binary_header(uint8_t *bytes);
// Sets *swap to 1 (and answers 1) when the 64 bytes carry the magic text and
// the mark of a machine of the other byte order; 0 otherwise.
uint8_t KOF_check_binary_header(const uint8_t *bytes, uint8_t *swap);

int32_t KOF_swap_bytes_16_signed(int16_t value);
uint32_t KOF_swap_bytes_16(uint16_t value);
int32_t KOF_swap_bytes_32_signed(int32_t value);
uint32_t KOF_swap_bytes_32(uint32_t value);
int64_t KOF_swap_long_bytes(int64_t value);
uint64_t KOF_swap_unsigned_long_bytes(uint64_t value);
uint64_t KOF_swap_bytes_64(uint64_t value);
uint64_t KOF_swap_bytes_64_second(uint64_t value);
uint64_t KOF_swap_bytes_64_third(uint64_t value);
float KOF_swap_float_bytes(float value);
double KOF_swap_double_bytes(double value);
}
