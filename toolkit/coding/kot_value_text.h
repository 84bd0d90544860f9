// Text forms of the typed values of the dictionary coder: the writers put
// a value's text into a caller's buffer, the readers scan a stored value.
// Numbers print and scan in the C locale whatever the process locale.
// The readers never read at or past the length they are given.
#pragma once

#include <cstddef>
#include <cstdint>

// Room that every fixed-size writer below needs.
constexpr size_t KOT_VALUE_TEXT_CAPACITY = 512;

// "%d", "%u", "%llu", "%lx".
size_t KOT_write_int_text(char *out, int32_t value);
size_t KOT_write_unsigned_text(char *out, uint64_t value);
size_t KOT_write_hex_text(char *out, uint64_t value);
// "%-30.20g" cut at the first blank: at most 20 significant digits.
size_t KOT_write_double_text(char *out, double value);
// "YES" / "NO".
size_t KOT_write_bool_text(char *out, uint8_t value);
// A double quote, the unsigned fields separated by blanks, a double quote.
size_t KOT_write_unsigned_group_text(char *out, const uint64_t *fields, unsigned count);
// A double quote, the fields in the compact number form separated by
// blanks, a double quote.
size_t KOT_write_double_group_text(char *out, const double *fields, unsigned count);
// The same for float fields, each widened and written in the compact form
// as it stands (QC_pretty_format_double), which reads back to the same float.
size_t KOT_write_float_group_text(char *out, const float *fields, unsigned count);
// "%03u %03u %03u %03u".
size_t KOT_write_byte_quad_text(char *out, const uint8_t bytes[4]);
// "%u %30.20g %30.20g %30.20g %30.20g %30.20g %u".
size_t KOT_write_component_text(char *out, uint32_t type, const double components[5],
                                uint32_t index);
// The foundation's compact number form (QC_pretty_format_double): "Inf",
// "NaN", "0", the exponent form below 1e-4 and from 1e6, otherwise fixed
// notation with up to 12 decimals below 1 and 10 from 1; a value that form
// would not read back exactly gets the shortest text that does.
size_t KOT_write_compact_double(char *out, double value);
// Byte matrix: each byte as three digits and a blank, a line end after each
// row, one more line end at the end: rows * (4 * columns + 1) + 1 characters.
size_t KOT_byte_matrix_text_length(uint32_t rows, uint32_t columns);
void KOT_write_byte_matrix_text(char *out, const uint8_t *bytes, uint32_t rows, uint32_t columns);

// Readers in the manner of sscanf: leading white space skipped, a value
// that does not scan leaves `*value` as it was and answers false.
bool KOT_scan_int_text(const char *text, size_t length, int32_t *value);
bool KOT_scan_unsigned_text(const char *text, size_t length, uint32_t *value);
bool KOT_scan_unsigned_long_text(const char *text, size_t length, uint64_t *value);
bool KOT_scan_hex_text(const char *text, size_t length, uint64_t *value);
bool KOT_scan_float_text(const char *text, size_t length, float *value);
bool KOT_scan_double_text(const char *text, size_t length, double *value);
// First character "1", "Y" or "y" is YES, anything else NO.
uint8_t KOT_scan_bool_text(const char *text, size_t length);
// A double quote, then `count` fields separated by white space, then a
// double quote; fields are stored as they scan and the first one that does
// not scan stops the reading. Answers the number of fields stored.
unsigned KOT_scan_unsigned_group_text(const char *text, size_t length, uint32_t *fields,
                                      unsigned count);
unsigned KOT_scan_unsigned_long_group_text(const char *text, size_t length, uint64_t *fields,
                                           unsigned count);
unsigned KOT_scan_double_group_text(const char *text, size_t length, double *fields,
                                    unsigned count);
unsigned KOT_scan_float_group_text(const char *text, size_t length, float *fields,
                                   unsigned count);
// Up to four unsigned numbers separated by white space; missing ones 255;
// each kept as its low byte.
void KOT_scan_byte_quad_text(const char *text, size_t length, uint8_t bytes[4]);
// "%u %lg %lg %lg %lg %lg %u" into fields first set to 0, 0 ... and
// 0xFFFFFFFF.
void KOT_scan_component_text(const char *text, size_t length, uint32_t *type,
                             double components[5], uint32_t *index);
// Skips to the first digit, then reads up to `count` decimal numbers (each
// ended by a character that is not a digit) into `bytes` as low bytes.
// Answers the number read.
size_t KOT_scan_byte_matrix_text(const char *text, size_t length, uint8_t *bytes, size_t count);

// The text form of a value record of one of the KOT_Value_Kind codes
// (kot_coded_values.h): writes it into `out` (KOT_VALUE_TEXT_CAPACITY
// characters) and answers the count.
size_t KOT_write_value_text(uint32_t kind, const void *record, char *out);
// Scans a stored text into the record of that kind, as the gets do: a
// default value keeps its previous contents when the text does not scan, a
// group keeps the fields that do not scan, the byte quad and the component
// record start from their fixed initial values. Answers false for an
// unknown kind.
bool KOT_scan_value_text(uint32_t kind, const char *text, size_t length, void *record);
