// What a dictionary coder keeps for the pairs of its last read: they are
// links into the bytes read (no copy per pair, none per nesting level), so
// the bytes stay where the read found them for as long as the pairs stand.
// Used by the coder's readers only.
#pragma once

#include "toolkit/coding/kot_dictionary_coder.h"

#include <string>

class KOF_String_List;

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

#include <vector>

// Where a coder writes its archive while it encodes an object: one output
// for the whole archive, the root's encoding (or the plain body a root
// compresses). Each pair is laid out once its value is complete (when the
// next pair begins, or at the end); a nested object is written by the
// nested coder straight into the same output, so no byte is copied once
// per nesting level. Used by the coder's writers only.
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
  // Pairs already laid out, and where the binary pair count lies.
  uint32_t emitted = 0;
  uint32_t count_at = 0;
  // The indentation of this level (text).
  std::string tabs;
  // Pairs whose values were written in place by the nested coder: their
  // values become links to where they lie once the write is done.
  struct Nested_Place {
    uint32_t pair;
    uint32_t offset;
    uint32_t length;
  };
  std::vector<Nested_Place> nested;
  // The plain body of a compressed root archive (owned).
  KOF_String *plain = nullptr;
};
