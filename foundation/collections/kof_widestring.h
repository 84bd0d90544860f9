// The wide string: text of unsigned 32-bit cells. A final wide string holds,
// in order: storage mode, table index, characters, length, capacity (the
// layout of the character string with 32-bit cells).
//
// What a cell holds depends on where it came from, and no code-point
// decoding is done anywhere in the family:
// - from UTF-16 text, one code unit per cell, zero-extended (a character
//   beyond U+FFFF takes two cells, its surrogates);
// - from 8-bit text, one byte per cell, sign-extended: 0x41 gives 0x00000041,
//   0xE9 gives 0xFFFFFFE9.
// Conversion to UTF-16 keeps the low 16 bits of each cell. Cells compare as
// unsigned values.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#include <string>
#include <string_view>

#define KOF_FAMILY KOF_Widestring
#define KOF_FAMILY_WORD widestring
#define KOF_FAMILY_ELEMENT uint32_t
#define KOF_FAMILY_ELEMENTS characters

class KOF_Widestring_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Widestring_Base)

  // Index in the name table; 0xFFFFFFFF when not interned.
  uint32_t table_index = KOF_NOT_FOUND;

#include "foundation/collections/kof_collection_base_members.inc"

  uint32_t get_KOF_table_index() const { return table_index; }
  void set_KOF_table_index(uint32_t index) { table_index = index; }
};

class KOF_Widestring_Implementation : public KOF_Widestring_Base {
  ZQ_DECLARE_CLASS(KOF_Widestring_Implementation)
#include "foundation/collections/kof_collection_implementation_members.inc"

  // An owned string of exactly `count` cells widened from the bytes.
  virtual KOF_Widestring_Implementation *KOF_init_with_characters_length(const char *text,
                                                                          uint32_t count);

  // ---- Comparing (unsigned cells; a common prefix puts the shorter first) ----
  uint8_t KOF_widestring_is_less_than(KOF_Widestring_Implementation *other) const;
  // 1 equal, 2 the receiver sorts first, 3 it sorts after.
  uint32_t KOF_widestring_compare(KOF_Widestring_Implementation *other) const;

  // ---- UTF-16 and UTF-8 out ----
  // The low 16 bits of every cell, in order.
  std::u16string KOF_utf16_value() const;
  // The UTF-16 value as UTF-8 (an unpaired surrogate becomes U+FFFD).
  std::string KOF_utf8_value() const;
};

class KOF_Widestring : public KOF_Widestring_Implementation {
  ZQ_DECLARE_CLASS(KOF_Widestring)
#include "foundation/collections/kof_collection_final_members.inc"

  KOF_Widestring *KOF_init_with_characters_length(const char *text, uint32_t count) override;
  // Widens the record's bytes (never a link on them).
  KOF_Widestring *KOF_init_link_to_c_string(KOF_C_String text);
  // The contents become the widened bytes; refused on a link or interned string.
  void KOF_copy_characters_length(const char *text, uint32_t count);
  void KOF_copy_c_string(KOF_C_String text);
  // Appends the widened bytes; refused on a link (even with no bytes).
  void KOF_append_characters_length(const char *text, uint32_t count);
  void KOF_append_c_string(KOF_C_String text);

  // ---- UTF-16 and UTF-8 in (one unit per cell, zero-extended) ----
  KOF_Widestring *KOF_init_from_utf16_units_count(const char16_t *units, uint32_t count);
  // Resizes, then fills; refused on a link (contents unchanged).
  void KOF_set_from_utf16_units_count(const char16_t *units, uint32_t count);
  // Strict UTF-8; malformed text gives an empty string.
  KOF_Widestring *KOF_init_from_utf8(std::string_view text);
  void KOF_set_from_utf8(std::string_view text);
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<uint32_t> KOF_Widestring_Min_Max;

extern "C" {
// Appends one cell without dispatch (see KOF_bytes_append).
void KOF_widestring_append_growing(KOF_Widestring *string, uint32_t cell);
void KOF_widestring_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_widestring_append(KOF_Widestring *string, uint32_t cell) {
  if (!KOF_append_in_place(string, &KOF_Widestring::characters, cell)) KOF_widestring_append_growing(string, cell);
}
