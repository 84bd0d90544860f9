// The output a dictionary coder lays its archive into while it writes, and
// the pair laid straight into it, inlined into the puts. Used by the
// coder's writers only.
#pragma once

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/coding/internal/kot_coder_bytes.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cstring>
#include <string>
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
  // Of the root's stream: where the pages of a large output made ready
  // end (the puts take the slow path there to make the next stretch
  // ready); all ones for an output too small for that.
  uint32_t ready_end = 0xFFFFFFFFu;
  // How the coder's values are laid out (settled at each stream's start):
  // their text form, their binary form, or whatever KOT_write_value writes
  // (a subclass's own forms) through `scratch`; and whether strings take
  // the text form.
  enum Value_Form : uint8_t { k_text_form, k_binary_form, k_coder_form };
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

// Inlined into the puts: a pair's key and value go out without a call.
[[gnu::always_inline]] inline char *KOT_Dictionary_Coder::open_direct_pair(
    const char *key, uint32_t key_length, size_t most, const char *source, size_t source_length) {
  Write_Stream *ws = write_stream_;
  if (!ws || !ws->streaming || ws->root->failed) return nullptr;
  Write_Stream &w = *ws;
  KOF_String *out = w.out;
  // Bytes that lie in the output would move if it grows: such a pair goes
  // through the lists, which copy it first.
  if (kot_coder_bytes::lies_in(out, key, key_length) || kot_coder_bytes::lies_in(out, source, source_length)) return nullptr;
  if (w.emitted < keys->length) flush_pairs();  // the pairs before are complete
  size_t tabs = w.binary ? 0 : w.tabs.size();
  // binary: key length, key, value length, value; text: tabs, key, " = \t",
  // value, ";\n". Room made once per pair, cut to the value's length by the
  // close.
  size_t room = (w.binary ? 8 + size_t(key_length) : tabs + size_t(key_length) + 6) + most;
  char *at;
  if (out->storage_mode == KOF_STORAGE_OWNED && out->capacity - out->length >= room &&
      w.root->ready_end - out->length >= room) {
    at = out->characters + out->length;  // the common case: room left
    out->length += static_cast<uint32_t>(room);
  } else if (!(at = emit_space(room))) {
    return nullptr;
  }
  char *key_at;
  char *value;
  if (w.binary) {
    std::memcpy(at, &key_length, 4);
    key_at = at + 4;
    value = key_at + key_length + 4;
  } else {
    kot_coder_bytes::put_bytes(at, w.tabs.data(), tabs);
    key_at = at + tabs;
    std::memcpy(key_at + key_length, " = \t", 4);
    value = key_at + key_length + 4;
  }
  kot_coder_bytes::put_bytes(key_at, key, key_length);
  w.open_key_at = static_cast<uint32_t>(key_at - out->characters);
  w.open_key_length = key_length;
  w.open_value_at = static_cast<uint32_t>(value - out->characters);
  return value;
}

[[gnu::always_inline]] inline void KOT_Dictionary_Coder::close_direct_pair(size_t length) {
  Write_Stream &w = *write_stream_;
  KOF_String *out = w.out;
  char *value = out->characters + w.open_value_at;
  uint32_t n = static_cast<uint32_t>(length);
  if (w.binary) {
    std::memcpy(value - 4, &n, 4);
    out->length = w.open_value_at + n;
  } else {
    std::memcpy(value + n, ";\n", 2);
    out->length = w.open_value_at + n + 2;
  }
  w.views.push_back({w.open_key_at, w.open_key_length, w.open_value_at, n});
  w.views_out = out;
}
