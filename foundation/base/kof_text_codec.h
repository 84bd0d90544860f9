// Conversions between bytes in the system's text encodings and 16-bit
// UTF-16 code units, the form in which wide strings exchange text with the
// outside. Every decoder reads only the bytes it is given and refuses a
// malformed sequence as a whole (answers NO with the output emptied); the
// encoders never fail: what an encoding cannot hold is substituted.
//
// Encoding indices: 0 and 1 ASCII, 2 UTF-8, 3 UTF-16 in this machine's byte
// order, preceded by a byte-order mark when encoding and honouring one
// (either order) when decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The substitute of a character an encoding cannot hold: '?' in ASCII,
// U+FFFD in UTF-8 and UTF-16 (an unpaired surrogate).
constexpr char KOF_ASCII_SUBSTITUTE = '?';
constexpr uint16_t KOF_UNICODE_SUBSTITUTE = 0xFFFD;

// Decodes `count` bytes in the indexed encoding into UTF-16 units (appended
// to nothing: `units` is replaced). NO, and `units` empty, when the bytes
// are not valid in the encoding or the index is unknown.
bool KOF_decode_bytes_to_utf16(const char *bytes, size_t count, uint32_t encoding_index,
                               std::u16string &units);

// Encodes UTF-16 units into bytes of the indexed encoding (`bytes` is
// replaced). An unknown index is taken as UTF-8.
void KOF_encode_utf16_to_bytes(const char16_t *units, size_t count, uint32_t encoding_index,
                               std::string &bytes);

// ---- Code points ----

// Decodes the strict UTF-8 sequence at bytes[i] (i < count): answers its
// code point and advances i past it, or answers -1 with i unchanged for a
// malformed sequence (see KOF_utf8_to_utf16).
int32_t KOF_utf8_next_code_point(const char *bytes, size_t count, size_t &i);
// Appends the UTF-8 sequence of a code point up to U+10FFFF.
void KOF_utf8_append_code_point(std::string &bytes, uint32_t code_point);
// Appends the UTF-16 unit (or surrogate pair) of a code point up to U+10FFFF.
void KOF_utf16_append_code_point(std::u16string &units, uint32_t code_point);

// ---- Whole texts ----

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no sequence cut by the end of the input.
bool KOF_utf8_to_utf16(const char *bytes, size_t count, std::u16string &units);
// Unpaired surrogates become U+FFFD.
void KOF_utf16_to_utf8(const char16_t *units, size_t count, std::string &bytes);
