// Number and text conversion: C writers that put a number's text into a
// buffer the caller provides and sizes, and return a pointer one past the
// last character written. Unless said otherwise a NUL is stored at that
// position too (it is not counted). Every text is in the C locale, whatever
// the process locale is.
//
// Parsers read a number from the front of a run of characters (pointer and
// length), store it through the out pointer and answer the number of
// characters used; they answer 0 and leave the out value alone when no
// number could be read. The whole number is read, however long, and no
// character at or past the length is looked at.
//
// Value display kinds (unsigned codes): 1 fixed text with up to 12 decimals,
// 3 unsigned decimal, 4 and 10 percent, 5 hexadecimal, 6 byte in
// hexadecimal, 7 byte in decimal, 8 degrees (stored as radians), 9 float
// text, 11 "e" / "p" for the constants e and pi; every other code (0, 2, ...)
// the general real text.
#pragma once

#include "foundation/base/zq_types.h"

#include <cstdint>

// The positions of the first and the last exponent character in a text.
struct KOF_Span {
  uint32_t start;
  uint32_t end;
};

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


// ---- Real writers -----------------------------------------------------------

// floor(|x| * 10^decimals + 0.5) written with as many of the `decimals`
// (0 to 14) as it needs: "0" for a value that rounds to 0, no point when no
// decimal remains, "0" before the point below 1 (0.05, 3, -1.5). A value whose
// scaled magnitude reaches 2^63 is written in the exponent form of
// QC_pretty_format_double; Inf and NaN as "Inf" and "NaN". At most 22
// characters and the NUL.
char *KOF_double_to_fixed_text(char *buffer, uint32_t decimals, double value);
char *KOF_float_to_fixed_text(char *buffer, uint32_t decimals, float value);
// The decimals of a value in 0 up to 1 after the point (".25"); a value that
// rounds to 1 gives "1"; one that rounds to 0 writes nothing, not even a NUL.
char *KOF_fraction_to_text(char *buffer, uint32_t decimals, double value);
// The general real text: "Inf", "NaN", "0"; below 1e-4 or from 1e6 on the
// exponent form ("1e+06", "1.234e-05"); else fixed text with 12 decimals
// below 1 and 10 decimals from 1 on. At most 22 characters and the NUL.
char *QC_pretty_format_double(char *buffer, double value);
// The same for a float: exponent form with 5 decimals, fixed text with 4.
char *KOF_float_to_text(char *buffer, float value);
// Exact forms for texts that are read back: the general real text (or the
// float text) when it reads back to the same bits (any NaN counts as NaN),
// else the shortest C-locale text that does ("-0", "0.30000000000000004",
// "-inf"). At most 24 characters (15 for the float) and the NUL.
char *KOF_double_to_exact_text(char *buffer, double value);
char *KOF_float_to_exact_text(char *buffer, float value);
// The text of a value shown by its display kind.
char *KOF_value_to_text_by_kind(char *buffer, uint32_t kind, double value);
char *KOF_float_value_to_text_by_kind(char *buffer, uint32_t kind, float value);
// The same with the arguments in the order the colour writers pass them.
inline char *KOF_float_to_text_by_kind(float value, uint32_t kind, char *buffer) {
  return KOF_float_value_to_text_by_kind(buffer, kind, value);
}

// Power notation: mantissa, a blank, the base and the exponent ("1.5 103",
// the exponent meant to be drawn raised). Notation 0 writes the base's
// digits, 1 "2", 2 "10" (powers of ten, mantissa 1), 3 "e", 4 "p"; other
// codes no base. The status out receives 3 and the span out the exponent's
// positions; "Inf" and "NaN" (status 0, span {0, 0}) for those values, "Err"
// when a step cannot be written. No NUL is written. At most 94 characters.
char *KOF_format_power_notation(char *buffer, uint32_t notation, uint32_t decimals,
                                uint32_t *status, KOF_Span *span, double value, double base,
                                double threshold);
// Notation 2, base 10, threshold 1e-12, no outs.
char *KOF_format_power_of_ten(char *buffer, uint32_t decimals, double value);

// ---- Value kinds ----------------------------------------------------------------

// The shown value of a stored value, and back.
double KOF_value_for_kind(uint32_t kind, double stored);
double KOF_value_from_kind(uint32_t kind, double shown);

// ---- Parsers ------------------------------------------------------------------

uint32_t KOF_double_from_text(const char *text, uint32_t length, double *value);
uint32_t KOF_float_from_text(const char *text, uint32_t length, float *value);
// Only the common decimal form ([space][sign]digits[.digits][e[sign]digits]),
// read as KOF_double_from_text / KOF_float_from_text read it, without a copy;
// 0 for anything else (hexadecimal, inf, nan, out of range, no digits), which
// the caller reads the general way.
uint32_t KOF_decimal_double_from_text(const char *text, uint32_t length, double *value);
uint32_t KOF_decimal_float_from_text(const char *text, uint32_t length, float *value);
// The plain decimal form ([-]digits[.digits][e[sign]digits], at most 19
// digits, a power of ten the reading takes in one step) at the front of a
// run, read in one pass where it stands, whatever follows it: for runs of
// many numbers, where the length says nothing about the number's own.
// Answers the characters read and the value KOF_double_from_text reads
// from them; 0 (the value left alone) for any other text, which the caller
// then reads with KOF_double_from_text.
uint32_t KOF_double_from_run_text(const char *text, uint32_t length, double *value);
uint32_t KOF_long_double_from_text(const char *text, uint32_t length, long double *value);
// Values beyond the 32-bit range are held at its ends.
uint32_t KOF_int_from_text(const char *text, uint32_t length, int32_t *value);
uint32_t KOF_unsigned_from_text(const char *text, uint32_t length, uint32_t *value);
uint32_t KOF_int_from_text_base(const char *text, uint32_t length, int32_t *value, int32_t base);
uint32_t KOF_unsigned_from_text_base(const char *text, uint32_t length, uint32_t *value,
                                     int32_t base);
// The same with the base before the answer, as the parsers pass them.
inline uint32_t KOF_unsigned_from_text_in_base(const char *text, uint32_t length, int32_t base, uint32_t *value) {
  return KOF_unsigned_from_text_base(text, length, value, base);
}
uint32_t KOF_long_from_text_base(const char *text, uint32_t length, int64_t *value, int32_t base);
uint32_t KOF_unsigned_long_from_text_base(const char *text, uint32_t length, uint64_t *value,
                                          int32_t base);
// An unsigned number in the base from at most the first 31 characters; the
// characters used (0, and the result left alone, when none).
uint32_t KOF_parse_unsigned_long(const char *text, uint32_t length, int32_t base, uint64_t *result);
// Reads a value shown by its display kind and stores the stored value. A
// percent or byte value out of its range answers the count and stores nothing.
uint32_t KOF_double_from_text_by_kind(const char *text, uint32_t length, double *value,
                                      uint32_t kind);
uint32_t KOF_float_from_text_by_kind(const char *text, uint32_t length, float *value,
                                     uint32_t kind);
// The offset of the first character at which a number can start ("+", "-",
// ".", a digit, or a word "nan", "inf", "infinity" in any case that ends the
// run or is followed by white space); the length when there is none.
uint32_t KOF_find_number_start(const char *text, uint32_t length);

// ---- Runs of text ---------------------------------------------------------------

// Index of the entry equal to the name in a table sorted ascending (bytes
// compared unsigned, a shorter prefix first); -1 when none.
int32_t KOF_sorted_name_table_find(const char *name, uint32_t name_length, uint32_t count,
                                   const KOF_C_String *table);
// 1 when no byte has its high bit set (an empty run too), else 0.
uint8_t KOF_is_ascii(const char *text, uint32_t length);
// 1 when some byte has its high bit set or is a backslash, else 0.
uint8_t KOF_needs_text_decoding(const char *text, uint32_t length);

// Set-up entry of the conversions; there is nothing to build.
void KOF_number_text_class_setup(int32_t mode);
}
