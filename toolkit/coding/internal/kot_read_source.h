// What a dictionary coder keeps for the pairs of its last read: they are
// links into the bytes read (no copy per pair, none per nesting level), so
// the bytes stay where the read found them for as long as the pairs stand.
// Used by the coder's readers only.
#pragma once

#include "foundation/collections/kof_string.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_text_format.h"

#include <cstring>
#include <string>

class KOF_String_List;

// Bytes and field width of a value form; a width of 0 means no swapping.
struct KOT_Binary_Form {
  uint32_t size;
  uint32_t field;
};

inline KOT_Binary_Form KOT_binary_form(uint32_t kind) {
  switch (kind) {
    case KOT_VALUE_INT:
    case KOT_VALUE_UNSIGNED:
    case KOT_VALUE_FLOAT: return {4, 4};
    case KOT_VALUE_UNSIGNED_LONG_LONG:
    case KOT_VALUE_HEX_LONG:
    case KOT_VALUE_DOUBLE: return {8, 8};
    case KOT_VALUE_BOOL: return {1, 0};
    case KOT_VALUE_UNSIGNED_PAIR:
    case KOT_VALUE_INDEX_PAIR:
    case KOT_VALUE_FLOAT_POINT: return {8, 4};
    case KOT_VALUE_UNSIGNED_LONG_PAIR:
    case KOT_VALUE_DOUBLE_PAIR:
    case KOT_VALUE_POINT: return {16, 8};
    case KOT_VALUE_RECT:
    case KOT_VALUE_BOX: return {32, 8};
    case KOT_VALUE_TRANSFORM: return {48, 8};
    case KOT_VALUE_FLOAT_BOX: return {16, 4};
    case KOT_VALUE_POINT_3D:
    case KOT_VALUE_ANGLES_3D: return {24, 8};
    case KOT_VALUE_BOX_3D: return {48, 8};
    case KOT_VALUE_TRANSFORM_3D: return {96, 8};
    case KOT_VALUE_FLOAT_POINT_3D: return {12, 4};
    case KOT_VALUE_FLOAT_BOX_3D: return {24, 4};
    case KOT_VALUE_BYTE_QUAD: return {4, 0};
    case KOT_VALUE_COMPONENT_RECORD: return {48, 0};
    default: return {0, 0};
  }
}

// The binary size of the plain numbers most values are (one field of 4 or
// 8 bytes, swapped as a whole), 0 for the other value forms.
inline uint32_t KOT_binary_number_size(uint32_t kind) {
  KOT_Binary_Form form = KOT_binary_form(kind);
  return form.size == form.field ? form.size : 0;
}

// Reads such a number from the start of a binary value by one move; false
// for another form or a value too short (the general reader decides then).
inline bool KOT_read_binary_number(uint32_t kind, const KOF_String *value, bool swapped, void *record) {
  uint32_t size = KOT_binary_number_size(kind);
  if (!size || !value || value->length < size) return false;
  if (size == 4) {
    uint32_t v;
    std::memcpy(&v, value->characters, 4);
    if (swapped) v = __builtin_bswap32(v);
    std::memcpy(record, &v, 4);
  } else {
    uint64_t v;
    std::memcpy(&v, value->characters, 8);
    if (swapped) v = __builtin_bswap64(v);
    std::memcpy(record, &v, 8);
  }
  return true;
}

struct KOT_Dictionary_Coder::Read_Source {
  // The lists not current: the written lists while a read's linked pairs
  // are current, else the linked lists (owned; made on the first read).
  KOF_String_List *other_keys = nullptr;
  KOF_String_List *other_values = nullptr;
  // The coder's keys and values are the linked lists of a read.
  bool linked = false;
  // The caller's bytes the pairs link into (retained), or nil.
  KOF_String *held = nullptr;
  // Bytes the read had to copy (the coder's own strings, a link handed to
  // a root read, an inflated body): the pairs link into these instead.
  std::string copy;
  // How many pairs the read may still link before it passes the budget.
  uint64_t pairs_allowed = 0;
  // A pair was refused: over the budget, or the lists could not grow.
  bool over_budget = false;
  bool out_of_memory = false;
};

// A text read's bracket pairs and where its text lies (see the header).
struct KOT_Dictionary_Coder::Text_Read_State {
  // The brackets of the text this coder read as the root of a text read.
  KOT_Bracket_Table own_table;
  // The table the current read uses (own_table, or one of a coder above),
  // the text read and where that text lies in the table's text. A nested
  // read finds its place in the table from where its text lies in the
  // text above (its value is a link into that text).
  const KOT_Bracket_Table *table = nullptr;
  const char *text = nullptr;
  size_t length = 0;
  size_t base = 0;
};
