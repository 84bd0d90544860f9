#include "foundation/text/kof_number_text.h"

namespace {

// Writes the digits of `value` in `base` (most significant first) and a NUL.
char *write_digits(char *buffer, uint64_t value, unsigned base) {
  static const char k_digits[] = "0123456789abcdef";
  char reversed[24];
  unsigned n = 0;
  do {
    reversed[n++] = k_digits[value % base];
    value /= base;
  } while (value != 0);
  while (n > 0) *buffer++ = reversed[--n];
  *buffer = 0;
  return buffer;
}

}  // namespace

extern "C" char *QC_pretty_format_unsigned(char *buffer, uint32_t value) {
  return write_digits(buffer, value, 10);
}

extern "C" char *KOF_int_to_text(char *buffer, int32_t value) {
  if (value < 0) {
    *buffer++ = '-';
    // The magnitude of -2147483648 fits in 64 bits.
    return write_digits(buffer, uint64_t(-int64_t(value)), 10);
  }
  return write_digits(buffer, uint64_t(value), 10);
}

extern "C" char *KOF_unsigned_long_to_text(char *buffer, uint64_t value) {
  return write_digits(buffer, value, 10);
}

extern "C" char *KOF_unsigned_to_hex_text(char *buffer, uint32_t value) {
  return write_digits(buffer, value, 16);
}

extern "C" char *KOF_unsigned_long_to_hex_text(char *buffer, uint64_t value) {
  return write_digits(buffer, value, 16);
}
