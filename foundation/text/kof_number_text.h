// Number and text conversion: C writers that put a number's text into a
// buffer the caller provides and sizes, and return a pointer one past the
// last character written. Unless said otherwise a NUL is stored at that
// position too (it is not counted). Every text is in the C locale.
//
// Further writers (fixed and real text, value kinds, power notation) and the
// parsers belong beside these, in this file pair.
#pragma once

#include <cstdint>

extern "C" {

// ---- Integer writers --------------------------------------------------------

// Decimal digits; "0" for 0. At most 10 characters and the NUL.
char *QC_pretty_format_unsigned(char *buffer, uint32_t value);
// "-" and the decimal digits of the magnitude; "0" for 0. At most 11
// characters and the NUL ("-2147483648").
char *KOF_int_to_text(char *buffer, int32_t value);
// Decimal digits of a 64-bit value; "0" for 0. At most 20 characters and the NUL.
char *KOF_unsigned_long_to_text(char *buffer, uint64_t value);
// Lower-case hexadecimal without leading zeros; "0" for 0. At most 8
// characters and the NUL.
char *KOF_unsigned_to_hex_text(char *buffer, uint32_t value);
// The same for 64 bits: at most 16 characters and the NUL.
char *KOF_unsigned_long_to_hex_text(char *buffer, uint64_t value);

}
