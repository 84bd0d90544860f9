// What a dictionary coder keeps for the pairs of its last read: they are
// links into the bytes read (no copy per pair, none per nesting level), so
// the bytes stay where the read found them for as long as the pairs stand.
// Used by the coder's readers only.
#pragma once

#include "foundation/collections/kof_string.h"
#include "toolkit/coding/kot_dictionary_coder.h"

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
  // How the coder reads a value (settled on its first get): the family's
  // own forms read directly, or a subclass's through its KOT_read_value.
  enum Value_Reader : uint8_t { k_reader_unknown, k_reader_base, k_reader_binary, k_reader_text, k_reader_coder };
  Value_Reader value_reader = k_reader_unknown;
  // The coder's reader, settled on its first call (out of line), then
  // answered inline.
  static Value_Reader settle_reader(KOT_Dictionary_Coder *coder);
  static Value_Reader reader_of(KOT_Dictionary_Coder *coder) {
    const Read_Source *r = coder->read_source_;
    return r && r->value_reader != k_reader_unknown ? r->value_reader : settle_reader(coder);
  }
};

#include <vector>

// Where a coder writes its archive while it encodes an object: one output
// for the whole archive, the root's encoding (or the plain body a root
// compresses). The coder's own puts lay their pair straight into the
// output; a pair made through KOT_append_key is laid out once its value is
// complete (when the next pair begins, or at the end); a nested object is
// written by the nested coder straight into the same output, so no byte is
// copied once per nesting level. Used by the coder's writers only.
struct KOT_Dictionary_Coder::Write_Stream {
  // The output while a write is under way (nil otherwise; set by the coder
  // above for a nested write), and the root's stream, which keeps the
  // failure flag of the whole write.
  KOF_String *out = nullptr;
  Write_Stream *root = this;
  bool streaming = false;
  bool binary = false;
  // Some bytes could not be laid out (the output could not grow).
  bool failed = false;
  // How the coder's values are laid out (settled at each stream's start):
  // their text form, their binary form, or whatever KOT_write_value writes
  // (a subclass's own forms) through `scratch`; and whether strings take
  // the text form.
  enum Value_Form : uint8_t { k_text_form, k_binary_form, k_coder_form };
  // The coder's class: the family's base, binary or text coder, or another.
  enum Family : uint8_t { k_family_unknown, k_family_base, k_family_binary, k_family_text, k_family_other };
  Family family = k_family_unknown;
  Value_Form value_form = k_coder_form;
  bool text_values = false;
  // The coder is of the family's own classes, whose encoded-name hook
  // leaves class names as they are.
  bool family_class_names = false;
  // Pairs of the lists already laid out, and where the binary pair count lies.
  uint32_t emitted = 0;
  uint32_t count_at = 0;
  // The indentation of this level (text).
  std::string tabs;
  // Pairs laid straight into the output and not in the lists yet: where
  // their keys and values lie in `views_out`. They follow the pairs of the
  // lists (all laid out). The lists take them as copies when asked for
  // them before the write ends, and as links into the finished output when
  // the root's write ends.
  struct Pair_View {
    uint32_t key_at;
    uint32_t key_length;
    uint32_t value_at;
    uint32_t value_length;
  };
  std::vector<Pair_View> views;
  KOF_String *views_out = nullptr;
  // The pair being laid out straight into the output: its key's length and
  // where its key and value begin.
  uint32_t open_key_at = 0;
  uint32_t open_key_length = 0;
  uint32_t open_value_at = 0;
  // Values written by a subclass's KOT_write_value before they are laid
  // out, and the plain body of a compressed root archive (owned).
  KOF_String *scratch = nullptr;
  KOF_String *plain = nullptr;
};
