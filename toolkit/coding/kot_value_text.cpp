/*
 * Turns typed values into text in a caller's buffer and scans such text back into values. A
 * writer's returned count, not a terminating zero, marks the end of its text, so the next piece is
 * written at `out + n`. The readers carry a position `p` through the scan helpers, which move it
 * only once a number has been read; plain decimal forms are read in place and the rest go through
 * KOF_Text_Cursor. KOT_write_value_text and KOT_scan_value_text sit on top: they pick the writer
 * or reader from the kind code and move the fields between the record and local arrays.
 */
#include "toolkit/coding/kot_value_text.h"

#include "foundation/base/kof_text_cursor.h"

#include "foundation/base/kof_number_text.h"
#include "toolkit/coding/kot_text_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Leaves out the terminating zero, so the returned position is where the next piece goes.
size_t put(char *out, size_t at, const char *text) {
  size_t n = std::strlen(text);
  std::memcpy(out + at, text, n);
  return at + n;
}

// One number field starting at `p`, read through the C-locale cursor
// (white space skipped first); on success stores the value and moves `*p`
// past it. Integers are read from at most 63 characters, reals from 511.
template <class T, class F>
bool scan_integer(const char *text, size_t length, size_t *p, T *value, F read) {
  KOF_Text_Cursor in(text, length, *p);
  in.skip_spaces();
  // On failure `*p` still stands before the white space, so the caller's position is as it was
  // before the attempt.
  if (!read(in, value)) return false;
  *p = in.position();
  return true;
}

// The common decimal form is read where it lies (white space skipped, at
// most 511 characters of the number looked at, as the cursor reads); the
// rest through the cursor.
bool scan_double_at(const char *text, size_t length, size_t *p, double *value) {
  // A null text must not be indexed here, so it goes straight to the cursor.
  if (text) {
    size_t at = *p;
    while (at < length && KOF_is_c_space(text[at])) ++at;
    // The limit counts from the number itself, after the white space: with a length of 1000, `at`
    // 3 gives a run of 511 and `at` 900 gives 100.
    size_t run = length - at < 511 ? length - at : 511;
    if (at < length) {
      // A count of 0 means the direct reader did not take this form. `*p` has not moved by then,
      // so the cursor below starts from the same place.
      if (uint32_t used = KOF_decimal_double_from_text(text + at, uint32_t(run), value)) {
        *p = at + used;
        return true;
      }
    }
  }
  return scan_integer(text, length, p, value,
                      [](KOF_Text_Cursor &in, double *v) { return in.read_double(v, 511); });
}

// Reads a float directly instead of narrowing what scan_double_at gives: rounding first to double
// and then to float can end on a neighbouring float.
bool scan_float_at(const char *text, size_t length, size_t *p, float *value) {
  return scan_integer(text, length, p, value,
                      [](KOF_Text_Cursor &in, float *v) { return in.read_float(v, 511); });
}

// Reads 64 bits and keeps the low 32, so 4294967297 is stored as 1. int32_from_digits has to
// narrow in the same way, or the result would depend on which path read the number.
bool to_int32(KOF_Text_Cursor &in, int32_t *value) {
  int64_t v = 0;
  if (!in.read_int(&v, 10, 63)) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

// Narrows as uint32_from_digits does, and writes `*value` only after a successful read, so a
// failed scan keeps the caller's number.
bool to_uint32(KOF_Text_Cursor &in, uint32_t *value) {
  uint64_t v = 0;
  if (!in.read_unsigned(&v, 10, 63)) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

bool to_uint64(KOF_Text_Cursor &in, uint64_t *value) { return in.read_unsigned(value, 10, 63); }

// A decimal integer at `*p` (white space skipped first). The common form, a
// sign and at most 18 digits, is read where it lies: it cannot overflow, so
// `from_digits(negative, magnitude)` gives what the C reader would. Others
// go through `read` on the cursor.
template <class T, class F, class G>
bool scan_decimal(const char *text, size_t length, size_t *p, T *value, F read, G from_digits) {
  // With a length of 0 the loops below never touch a null pointer; no digits are found and the
  // cursor decides.
  if (!text) length = 0;
  size_t at = *p;
  while (at < length && KOF_is_c_space(text[at])) ++at;
  bool negative = false;
  // Either sign is stepped over, but only '-' sets `negative`. A sign with no digit after it
  // leaves `digits` at 0 and so ends in the cursor too.
  if (at < length && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  size_t start = at;
  uint64_t magnitude = 0;
  // Nineteen digits are enough to tell that there are more than 18, and even 9999999999999999999
  // still fits in 64 unsigned bits, so `magnitude` cannot wrap.
  while (at < length && at - start < 19 && text[at] >= '0' && text[at] <= '9')
    magnitude = magnitude * 10 + static_cast<uint64_t>(text[at++] - '0');
  size_t digits = at - start;
  // `*p` is still untouched, so the cursor reads the whole number again from its start, sign
  // included. Up to 18 digits stay below 2^63, which lets the from_digits functions apply the sign
  // without signed overflow.
  if (digits == 0 || digits > 18) return scan_integer(text, length, p, value, read);
  *value = from_digits(negative, magnitude);
  *p = at;
  return true;
}

// The sign is applied in 64 bits and the low 32 are kept: 2147483648 becomes -2147483648.
int32_t int32_from_digits(bool negative, uint64_t magnitude) {
  int64_t v = static_cast<int64_t>(magnitude);
  return static_cast<int32_t>(negative ? -v : v);
}

// Subtracting from 0 wraps modulo 2^64 before the cut, so "-1" gives 0xFFFFFFFF.
uint32_t uint32_from_digits(bool negative, uint64_t magnitude) {
  return static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
}

// Here "-1" gives 2^64 - 1, the wrapped value in full width.
uint64_t uint64_from_digits(bool negative, uint64_t magnitude) {
  return negative ? 0 - magnitude : magnitude;
}

bool scan_int32_at(const char *text, size_t length, size_t *p, int32_t *value) {
  return scan_decimal(text, length, p, value, to_int32, int32_from_digits);
}

bool scan_uint32_at(const char *text, size_t length, size_t *p, uint32_t *value) {
  return scan_decimal(text, length, p, value, to_uint32, uint32_from_digits);
}

bool scan_uint64_at(const char *text, size_t length, size_t *p, uint64_t *value) {
  return scan_decimal(text, length, p, value, to_uint64, uint64_from_digits);
}
// Hexadecimal goes through the cursor alone, since scan_decimal accepts only the digits 0 to 9.
bool to_hex64(KOF_Text_Cursor &in, uint64_t *value) { return in.read_unsigned(value, 16, 63); }

// Scans a quoted group field by field with `scan(text, length, &p, &field)`.
template <class T, class F>
unsigned scan_group(const char *text, size_t length, T *fields, unsigned count, F scan) {
  // The length is tested first so that an empty text is not read. Without the opening quote
  // nothing is stored and the fields keep what the caller put there.
  if (length == 0 || text[0] != '"') return 0;
  size_t p = 1;
  unsigned stored = 0;
  // Each scan skips the blanks before its field and leaves `p` behind it. The closing quote is not
  // checked: a quoted `3 x` with a count of 2 stores 3 and answers 1, leaving the second field
  // alone.
  for (; stored < count; ++stored) {
    if (!scan(text, length, &p, &fields[stored])) break;
  }
  return stored;
}

}  // namespace

// The end passed to to_chars is an assumed room, not a measured one, so `out` must really have it.
// An int32 needs at most 11 characters with its sign.
size_t KOT_write_int_text(char *out, int32_t value) {
  return static_cast<size_t>(std::to_chars(out, out + 16, value).ptr - out);
}

// The largest 64-bit value has 20 digits, so 24 characters are enough. Narrower unsigned values
// come through here widened.
size_t KOT_write_unsigned_text(char *out, uint64_t value) {
  return static_cast<size_t>(std::to_chars(out, out + 24, value).ptr - out);
}

// Lower-case digits without a prefix: 255 is written as "ff", and 16 digits are the most there can
// be.
size_t KOT_write_hex_text(char *out, uint64_t value) {
  return static_cast<size_t>(std::to_chars(out, out + 24, value, 16).ptr - out);
}

// The longest result is 27 characters: sign, one digit, point, 19 digits and an exponent such as
// "e-308". 17 significant digits already identify a double, so 20 lose nothing.
size_t KOT_write_double_text(char *out, double value) {
  // %g in the C locale, 20 significant digits; no blank can occur inside.
  return static_cast<size_t>(
      std::to_chars(out, out + 64, value, std::chars_format::general, 20).ptr - out);
}

size_t KOT_write_bool_text(char *out, uint8_t value) { return put(out, 0, value ? "YES" : "NO"); }

// Fields {3, 18} give `"3 18"` and the answer 6, quotes counted; a count of 0 gives just the two
// quotes. The opening quote is what scan_group demands when reading back.
size_t KOT_write_unsigned_group_text(char *out, const uint64_t *fields, unsigned count) {
  size_t n = 0;
  out[n++] = '"';
  for (unsigned i = 0; i < count; ++i) {
    if (i) out[n++] = ' ';
    n += KOT_write_unsigned_text(out + n, fields[i]);
  }
  out[n++] = '"';
  return n;
}

// The foundation function answers the end of its text, which is turned into a count here.
size_t KOT_write_compact_double(char *out, double value) {
  return static_cast<size_t>(KOF_double_to_exact_text(out, value) - out);
}

// Same layout as the unsigned group, so that scan_group can read it back with scan_double_at.
size_t KOT_write_double_group_text(char *out, const double *fields, unsigned count) {
  size_t n = 0;
  out[n++] = '"';
  for (unsigned i = 0; i < count; ++i) {
    if (i) out[n++] = ' ';
    n += KOT_write_compact_double(out + n, fields[i]);
  }
  out[n++] = '"';
  return n;
}

size_t KOT_write_float_group_text(char *out, const float *fields, unsigned count) {
  size_t n = 0;
  out[n++] = '"';
  for (unsigned i = 0; i < count; ++i) {
    if (i) out[n++] = ' ';
    // The compact form's 10 or 12 decimals (or 14 in the exponent form)
    // already give back the same float; no longer text is needed.
    n += static_cast<size_t>(QC_pretty_format_double(out + n, double(fields[i])) - (out + n));
  }
  out[n++] = '"';
  return n;
}

size_t KOT_write_byte_quad_text(char *out, const uint8_t bytes[4]) {
  size_t n = 0;
  for (int i = 0; i < 4; ++i) {
    if (i) out[n++] = ' ';
    // Three digits in every case: 7 gives "007", and 255 gives 255 / 100 = 2, 25 % 10 = 5 and 255
    // % 10 = 5.
    out[n++] = static_cast<char>('0' + bytes[i] / 100);
    out[n++] = static_cast<char>('0' + bytes[i] / 10 % 10);
    out[n++] = static_cast<char>('0' + bytes[i] % 10);
  }
  return n;
}

size_t KOT_write_component_text(char *out, uint32_t type, const double components[5],
                                uint32_t index) {
  size_t n = KOT_write_unsigned_text(out, type);
  for (int i = 0; i < 5; ++i) {
    out[n++] = ' ';
    char field[64];
    // The number goes into a local buffer first because its length must be known before the
    // padding in front of it can be written.
    size_t length = KOT_write_double_text(field, components[i]);
    // Right-aligns in 30 columns: 1.5 takes 3 characters and gets 27 blanks, besides the
    // separating one. No field is cut, as the number text stays below 30 characters.
    for (size_t pad = length; pad < 30; ++pad) out[n++] = ' ';
    std::memcpy(out + n, field, length);
    n += length;
  }
  out[n++] = ' ';
  n += KOT_write_unsigned_text(out + n, index);
  return n;
}

size_t KOT_byte_matrix_text_length(uint32_t rows, uint32_t columns) {
  // Two rows of three columns give 2 * (4 * 3 + 1) + 1 = 27. The factors are widened first so that
  // the product is not formed in 32 bits.
  return size_t(rows) * (4 * size_t(columns) + 1) + 1;
}

// `out` needs exactly the room KOT_byte_matrix_text_length gives for the same rows and columns; no
// length is returned and no terminating zero is added.
void KOT_write_byte_matrix_text(char *out, const uint8_t *bytes, uint32_t rows, uint32_t columns) {
  size_t n = 0;
  for (uint32_t r = 0; r < rows; ++r) {
    for (uint32_t c = 0; c < columns; ++c) {
      // The bytes lie row after row without gaps. Widening `r` before the multiplication keeps the
      // index of a large matrix from wrapping.
      uint8_t b = bytes[size_t(r) * columns + c];
      out[n++] = static_cast<char>('0' + b / 100);
      out[n++] = static_cast<char>('0' + b / 10 % 10);
      out[n++] = static_cast<char>('0' + b % 10);
      out[n++] = ' ';
    }
    out[n++] = '\n';
  }
  // `n` is now rows * (4 * columns + 1), the last place of the computed length. With no rows this
  // line end is the whole text.
  out[n] = '\n';
}

bool KOT_scan_int_text(const char *text, size_t length, int32_t *value) {
  size_t p = 0;
  return scan_int32_at(text, length, &p, value);
}

bool KOT_scan_unsigned_text(const char *text, size_t length, uint32_t *value) {
  size_t p = 0;
  return scan_uint32_at(text, length, &p, value);
}

bool KOT_scan_unsigned_long_text(const char *text, size_t length, uint64_t *value) {
  size_t p = 0;
  return scan_uint64_at(text, length, &p, value);
}

bool KOT_scan_hex_text(const char *text, size_t length, uint64_t *value) {
  size_t p = 0;
  return scan_integer(text, length, &p, value, to_hex64);
}

bool KOT_scan_float_text(const char *text, size_t length, float *value) {
  size_t p = 0;
  return scan_float_at(text, length, &p, value);
}

bool KOT_scan_double_text(const char *text, size_t length, double *value) {
  // A number at the very front (the common case) is read straight away, as
  // scan_double_at would read it; the rest takes its way.
  if (text && length && !KOF_is_c_space(text[0]) &&
      KOF_decimal_double_from_text(text, uint32_t(length < 511 ? length : 511), value))
    return true;
  size_t p = 0;
  return scan_double_at(text, length, &p, value);
}

// Unlike the number readers this one does not skip white space, so " YES" answers 0, as an empty
// text does.
uint8_t KOT_scan_bool_text(const char *text, size_t length) {
  return length > 0 && (text[0] == '1' || text[0] == 'Y' || text[0] == 'y') ? 1 : 0;
}

unsigned KOT_scan_unsigned_group_text(const char *text, size_t length, uint32_t *fields,
                                      unsigned count) {
  return scan_group(text, length, fields, count, scan_uint32_at);
}

unsigned KOT_scan_unsigned_long_group_text(const char *text, size_t length, uint64_t *fields,
                                           unsigned count) {
  return scan_group(text, length, fields, count, scan_uint64_at);
}

unsigned KOT_scan_double_group_text(const char *text, size_t length, double *fields,
                                    unsigned count) {
  return scan_group(text, length, fields, count, scan_double_at);
}

unsigned KOT_scan_float_group_text(const char *text, size_t length, float *fields,
                                   unsigned count) {
  return scan_group(text, length, fields, count, scan_float_at);
}

void KOT_scan_byte_quad_text(const char *text, size_t length, uint8_t bytes[4]) {
  // Numbers that are not reached stay 255: "12 300" gives 12, 44, 255, 255, the 44 being the low
  // byte of 300.
  uint32_t values[4] = {255, 255, 255, 255};
  size_t p = 0;
  for (int i = 0; i < 4; ++i)
    if (!scan_uint32_at(text, length, &p, &values[i])) break;
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(values[i]);
}

void KOT_scan_component_text(const char *text, size_t length, uint32_t *type,
                             double components[5], uint32_t *index) {
  // Everything is scanned into locals that hold the starting values, so the outputs are set in
  // every case, even from an empty text.
  uint32_t t = 0, x = 0xFFFFFFFFu;
  double c[5] = {0, 0, 0, 0, 0};
  size_t p = 0;
  if (scan_uint32_at(text, length, &p, &t)) {
    int i = 0;
    while (i < 5 && scan_double_at(text, length, &p, &c[i])) ++i;
    // The index is tried only when all five components were read. "7 1.5 2" gives type 7,
    // components 1.5, 2, 0, 0, 0 and leaves the index at 0xFFFFFFFF.
    if (i == 5) scan_uint32_at(text, length, &p, &x);
  }
  *type = t;
  for (int i = 0; i < 5; ++i) components[i] = c[i];
  *index = x;
}

size_t KOT_scan_byte_matrix_text(const char *text, size_t length, uint8_t *bytes, size_t count) {
  // Whatever is not a digit only separates, a minus sign included, so "-5" reads as 5. Bytes
  // beyond the answered count are not touched.
  size_t p = 0, read = 0;
  while (read < count) {
    while (p < length && (text[p] < '0' || text[p] > '9')) ++p;
    if (p >= length) break;
    uint32_t value = 0;
    while (p < length && text[p] >= '0' && text[p] <= '9') {
      // A very long number may wrap here, but modulo 2^32, which leaves the low byte kept below
      // unchanged.
      value = value * 10 + static_cast<uint32_t>(text[p] - '0');
      ++p;
    }
    bytes[read++] = static_cast<uint8_t>(value);
  }
  return read;
}

// ---------------------------------------------------------------------------
// Value records by kind.

#include "toolkit/coding/kot_coded_values.h"

namespace {

// Number of double or float fields of the grouped kinds; 0 for the others.
unsigned double_fields(uint32_t kind) {
  // The largest counts, 12 here and 6 in float_fields, are the sizes of the local arrays in
  // KOT_write_value_text and KOT_scan_value_text. A kind with more fields needs those arrays
  // enlarged too.
  switch (kind) {
    case KOT_VALUE_TRANSFORM: return 6;
    case KOT_VALUE_RECT: case KOT_VALUE_BOX: return 4;
    case KOT_VALUE_DOUBLE_PAIR: case KOT_VALUE_POINT: return 2;
    case KOT_VALUE_TRANSFORM_3D: return 12;
    case KOT_VALUE_BOX_3D: return 6;
    case KOT_VALUE_POINT_3D: case KOT_VALUE_ANGLES_3D: return 3;
    default: return 0;
  }
}

unsigned float_fields(uint32_t kind) {
  switch (kind) {
    case KOT_VALUE_FLOAT_BOX: return 4;
    case KOT_VALUE_FLOAT_POINT: return 2;
    case KOT_VALUE_FLOAT_BOX_3D: return 6;
    case KOT_VALUE_FLOAT_POINT_3D: return 3;
    default: return 0;
  }
}

// The grouped records are copied as plain runs of numbers, which holds only while they have no
// padding or additional members. These checks stop the build when one changes size.
static_assert(sizeof(KOT_Transform) == 6 * sizeof(double));
static_assert(sizeof(KOT_Rectangle) == 4 * sizeof(double));
static_assert(sizeof(KOT_Transform_3D) == 12 * sizeof(double));
static_assert(sizeof(KOT_Box_3D) == 6 * sizeof(double));
static_assert(sizeof(KOT_Angles_3D) == 3 * sizeof(double));
static_assert(sizeof(KOT_Float_Box) == 4 * sizeof(float));
static_assert(sizeof(KOT_Float_Box_3D) == 6 * sizeof(float));

}  // namespace

size_t KOT_write_value_text(uint32_t kind, const void *record, char *out) {
  // A count of 0 means the kind is not a group of doubles, so the code falls through to the float
  // groups and then to the single kinds. `record` must point at the record type that belongs to
  // `kind`.
  if (unsigned n = double_fields(kind)) {
    double fields[12];
    std::memcpy(fields, record, n * sizeof(double));
    return KOT_write_double_group_text(out, fields, n);
  }
  if (unsigned n = float_fields(kind)) {
    float fields[6];
    std::memcpy(fields, record, n * sizeof(float));
    return KOT_write_float_group_text(out, fields, n);
  }
  switch (kind) {
    case KOT_VALUE_INT: return KOT_write_int_text(out, *static_cast<const int32_t *>(record));
    case KOT_VALUE_UNSIGNED:
      return KOT_write_unsigned_text(out, *static_cast<const uint32_t *>(record));
    case KOT_VALUE_UNSIGNED_LONG_LONG:
      return KOT_write_unsigned_text(out, *static_cast<const uint64_t *>(record));
    case KOT_VALUE_HEX_LONG: return KOT_write_hex_text(out, *static_cast<const uint64_t *>(record));
    // The float is widened exactly and then written with 20 digits, so 0.1f shows the digits of
    // its binary value and not "0.1".
    case KOT_VALUE_FLOAT: return KOT_write_double_text(out, *static_cast<const float *>(record));
    case KOT_VALUE_DOUBLE: return KOT_write_double_text(out, *static_cast<const double *>(record));
    case KOT_VALUE_BOOL: return KOT_write_bool_text(out, *static_cast<const uint8_t *>(record));
    case KOT_VALUE_UNSIGNED_PAIR: {
      auto *r = static_cast<const KOT_Unsigned_Pair *>(record);
      // The group writer takes 64-bit fields, so narrower members are widened into a local array
      // first.
      uint64_t fields[2] = {r->dimension, r->unit};
      return KOT_write_unsigned_group_text(out, fields, 2);
    }
    case KOT_VALUE_UNSIGNED_LONG_PAIR: {
      auto *r = static_cast<const KOT_Unsigned_Long_Pair *>(record);
      uint64_t fields[2] = {r->first, r->second};
      return KOT_write_unsigned_group_text(out, fields, 2);
    }
    case KOT_VALUE_INDEX_PAIR: {
      auto *r = static_cast<const KOT_Index_Pair *>(record);
      uint64_t fields[2] = {r->index_1, r->index_2};
      return KOT_write_unsigned_group_text(out, fields, 2);
    }
    case KOT_VALUE_BYTE_QUAD:
      return KOT_write_byte_quad_text(out, static_cast<const KOT_Byte_Quad *>(record)->component);
    case KOT_VALUE_COMPONENT_RECORD: {
      auto *r = static_cast<const KOT_Component_Record *>(record);
      double c[5] = {r->component_1, r->component_2, r->component_3, r->component_4, r->component_5};
      return KOT_write_component_text(out, r->type, c, r->index);
    }
    // An unknown kind writes nothing, and the count 0 says so.
    default: return 0;
  }
}

// True means that the kind is known, not that the text scanned; the results of the readers are
// dropped here.
bool KOT_scan_value_text(uint32_t kind, const char *text, size_t length, void *record) {
  if (unsigned n = double_fields(kind)) {
    double fields[12];
    // The record's present fields are loaded first because the reader may stop early. With a
    // four-field group and only two numbers in the text, the last two fields are written back as
    // they were.
    std::memcpy(fields, record, n * sizeof(double));
    KOT_scan_double_group_text(text, length, fields, n);
    std::memcpy(record, fields, n * sizeof(double));
    return true;
  }
  if (unsigned n = float_fields(kind)) {
    float fields[6];
    std::memcpy(fields, record, n * sizeof(float));
    KOT_scan_float_group_text(text, length, fields, n);
    std::memcpy(record, fields, n * sizeof(float));
    return true;
  }
  switch (kind) {
    case KOT_VALUE_INT: KOT_scan_int_text(text, length, static_cast<int32_t *>(record)); return true;
    case KOT_VALUE_UNSIGNED:
      KOT_scan_unsigned_text(text, length, static_cast<uint32_t *>(record));
      return true;
    case KOT_VALUE_UNSIGNED_LONG_LONG:
      KOT_scan_unsigned_long_text(text, length, static_cast<uint64_t *>(record));
      return true;
    case KOT_VALUE_HEX_LONG:
      KOT_scan_hex_text(text, length, static_cast<uint64_t *>(record));
      return true;
    case KOT_VALUE_FLOAT: KOT_scan_float_text(text, length, static_cast<float *>(record)); return true;
    case KOT_VALUE_DOUBLE:
      KOT_scan_double_text(text, length, static_cast<double *>(record));
      return true;
    // A flag is stored in every case, so an empty text sets 0 instead of keeping the old value.
    case KOT_VALUE_BOOL:
      *static_cast<uint8_t *>(record) = KOT_scan_bool_text(text, length);
      return true;
    case KOT_VALUE_UNSIGNED_PAIR: {
      auto *r = static_cast<KOT_Unsigned_Pair *>(record);
      // Preloaded for the same reason as the groups above: a field that does not scan goes back
      // unchanged.
      uint32_t fields[2] = {r->dimension, r->unit};
      KOT_scan_unsigned_group_text(text, length, fields, 2);
      r->dimension = fields[0];
      r->unit = fields[1];
      return true;
    }
    case KOT_VALUE_UNSIGNED_LONG_PAIR: {
      auto *r = static_cast<KOT_Unsigned_Long_Pair *>(record);
      uint64_t fields[2] = {r->first, r->second};
      KOT_scan_unsigned_long_group_text(text, length, fields, 2);
      r->first = fields[0];
      r->second = fields[1];
      return true;
    }
    case KOT_VALUE_INDEX_PAIR: {
      auto *r = static_cast<KOT_Index_Pair *>(record);
      uint32_t fields[2] = {r->index_1, r->index_2};
      KOT_scan_unsigned_group_text(text, length, fields, 2);
      r->index_1 = fields[0];
      r->index_2 = fields[1];
      return true;
    }
    case KOT_VALUE_BYTE_QUAD:
      KOT_scan_byte_quad_text(text, length, static_cast<KOT_Byte_Quad *>(record)->component);
      return true;
    case KOT_VALUE_COMPONENT_RECORD: {
      auto *r = static_cast<KOT_Component_Record *>(record);
      // Needs no starting values, as KOT_scan_component_text sets all five whatever the text
      // holds.
      double c[5];
      KOT_scan_component_text(text, length, &r->type, c, &r->index);
      r->component_1 = c[0];
      r->component_2 = c[1];
      r->component_3 = c[2];
      r->component_4 = c[3];
      r->component_5 = c[4];
      return true;
    }
    default: return false;
  }
}
