// Decimal number text for the page writers: each function writes a number
// into the caller's buffer and returns the position just past the last
// character. No locale, no allocation, no terminating NUL; the caller
// reserves room (at most 21 characters for the decimal writers, 11 for the
// signed and scaled writers, 10 for the unsigned writer).
//
// Values outside a writer's range are clamped first, so every input gives
// a defined text: NaN writes "0"; infinities and magnitudes beyond the
// range write the largest magnitude of the range with their sign; more
// than 9 fraction digits count as 9; the most negative 32-bit value writes
// as -2147483647.
#pragma once

#include <cstdint>

extern "C" {
char *HK_format_unsigned_decimal(char *destination, uint32_t value);
char *HK_format_signed_decimal(char *destination, int32_t value);
// scale x value truncated toward zero (single precision product).
char *HK_format_scaled_float(char *destination, uint32_t scale, float value);
// The value rounded half away from zero to `fraction_digits` digits,
// trailing fraction zeros dropped, no "0" before the point.
char *HK_format_float_decimal(char *destination, uint32_t fraction_digits, float value);
char *HK_format_scaled_double(char *destination, uint32_t scale, double value);
char *HK_format_double_decimal(char *destination, uint32_t fraction_digits, double value);
// The same text under the name the projecting writers give it (the linear
// part of a text matrix, nine decimals).
char *HK_write_fixed_decimal(char *destination, uint32_t fraction_digits, double value);
}
