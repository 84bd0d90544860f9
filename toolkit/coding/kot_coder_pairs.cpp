// The dictionary coder's key and value lists: appending pairs, the pairs a
// read links into the bytes it holds, finding keys, and the key helpers.
#include "toolkit/coding/kot_dictionary_coder.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/internal/kot_coder_bytes.h"
#include "toolkit/coding/internal/kot_read_source.h"
#include "toolkit/coding/internal/kot_write_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>

using namespace kot_coder_bytes;

namespace {

// Empties a list of linked pairs: links become empty owned strings again
// (they own nothing), owned ones are emptied as usual.
void unlink_strings(KOF_String_List *list) {
  if (!list) return;
  if (list->storage_mode != KOF_STORAGE_OWNED) return list->KOF_remove_all_elements();
  for (uint32_t i = 0; i < list->length; ++i) {
    KOF_String *s = list->elements[i];
    if (s->storage_mode == KOF_STORAGE_LINK) {
      s->characters = nullptr;
      s->capacity = 0;
      s->storage_mode = KOF_STORAGE_OWNED;
    } else if (s->storage_mode > KOF_STORAGE_LAST_OWNED_MODE) {
      s->KOF_remove_all_elements();
      continue;
    }
    s->length = 0;  // what emptying an owned string does: its storage stays
  }
  list->length = 0;
}

bool is_element_of(const KOF_String *s, const KOF_String_List *list) {
  if (!list) return false;
  for (uint32_t i = 0; i < list->pooled_count; ++i)
    if (list->elements[i] == s) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Keys and values.

uint32_t KOT_Dictionary_Coder::get_KOT_key_count() const {
  list_pending_pairs();
  return keys ? keys->length : 0;
}

KOF_String *KOT_Dictionary_Coder::KOT_key_at(uint32_t index) const {
  list_pending_pairs();
  return keys && index < keys->length ? keys->elements[index] : nullptr;
}

KOF_String *KOT_Dictionary_Coder::KOT_value_at(uint32_t index) const {
  list_pending_pairs();
  return values && index < values->length ? values->elements[index] : nullptr;
}

KOF_String *KOT_Dictionary_Coder::KOT_append_key_characters(const char *characters, uint32_t length) {
  // The pairs before are complete, and in the lists.
  if (write_stream_) {
    if (!write_stream_->views.empty()) list_pending_pairs();
    if (write_stream_->streaming && write_stream_->emitted < keys->length) {
      // A key lying in the output would move as it grows.
      std::string copy;
      if (lies_in(write_stream_->out, characters, length)) {
        copy.assign(characters, length);
        characters = copy.data();
      }
      flush_pairs();
      return list_pair(characters, length);
    }
  }
  return list_pair(characters, length);
}

KOF_String *KOT_Dictionary_Coder::list_pair(const char *characters, uint32_t length) {
  // Once warm, both lists hold spare pooled strings with room: the pair
  // takes them in place (no call into the lists, no allocation).
  if (keys->storage_mode == KOF_STORAGE_OWNED && values->storage_mode == KOF_STORAGE_OWNED &&
      keys->length < keys->pooled_count && values->length < values->pooled_count) {
    KOF_String *k = keys->elements[keys->length];
    KOF_String *v = values->elements[values->length];
    if (k->storage_mode == KOF_STORAGE_OWNED && v->storage_mode == KOF_STORAGE_OWNED &&
        k->capacity >= length && (length == 0 || k->characters)) {
      if (length) std::memmove(k->characters, characters, length);
      k->length = length;
      v->length = 0;
      ++keys->length;
      ++values->length;
      return v;
    }
  }
  KOF_String *key = keys->KOF_append_c_string(KOF_C_String{characters, length});
  KOF_String *value = key ? values->KOF_append_c_string(KOF_C_String{"", 0}) : nullptr;
  if (!value) {
    // The lists could not grow (reported by them); they keep equal lengths
    // and the value goes to a scratch string that is dropped.
    if (key) keys->KOF_remove_last_element();
    if (!discarded_value) discarded_value = new_string(0);
    discarded_value->set_KOF_length(0);
    return discarded_value;
  }
  return value;
}

KOF_String *KOT_Dictionary_Coder::KOT_append_key(KOF_String *key) {
  std::string_view k = view(key);
  return KOT_append_key_characters(k.data(), static_cast<uint32_t>(k.size()));
}

void KOT_Dictionary_Coder::list_pending_pairs() const {
  if (!write_stream_ || write_stream_->views.empty()) return;
  // Asked for while the output may still grow: copies. The lists are the
  // coder's state as seen from outside, not part of what it answers.
  const_cast<KOT_Dictionary_Coder *>(this)->list_written_pairs(write_stream_->views_out, false);
}

void KOT_Dictionary_Coder::list_written_pairs(KOF_String *out, bool link) {
  Write_Stream &w = *write_stream_;
  for (const Write_Stream::Pair_View &p : w.views) {
    const char *key = out->characters + p.key_at;
    const char *value = out->characters + p.value_at;
    if (link) {
      KOF_String *k = keys->zq_append_slot(ZQ_SEL("KOT_write_binary_archive:"));
      KOF_String *v = k ? values->zq_append_slot(ZQ_SEL("KOT_write_binary_archive:")) : nullptr;
      if (!v) {
        if (k) keys->KOF_remove_last_element();
        break;  // the lists could not grow (reported by them)
      }
      link_string(k, key, p.key_length);
      link_string(v, value, p.value_length);
    } else {
      append(list_pair(key, p.key_length), value, p.value_length);
    }
  }
  w.views.clear();
  w.views_out = nullptr;
  // Every pair of the lists is laid out.
  w.emitted = keys->length;
}

void KOT_Dictionary_Coder::KOT_remove_all_pairs() {
  if (write_stream_) {
    write_stream_->views.clear();
    write_stream_->views_out = nullptr;
  }
  if (text_state_) {  // the table no longer describes the pairs
    text_state_->table = nullptr;
    text_state_->text = nullptr;
    text_state_->length = 0;
  }
  // The lists of a read hold nothing but links, which the next read links
  // again where they lie: they are only cut back. Links in the lists puts
  // write into (the pairs of a finished write) own nothing: they are
  // emptied before the lists reuse them.
  if (read_source_ && read_source_->linked && keys && values &&
      keys->storage_mode == KOF_STORAGE_OWNED && values->storage_mode == KOF_STORAGE_OWNED) {
    keys->length = 0;
    values->length = 0;
    return;
  }
  // Lists already empty (each object of a write after the first) are left
  // as they are without a call.
  if (keys && keys->length == 0 && keys->storage_mode == KOF_STORAGE_OWNED && values &&
      values->length == 0 && values->storage_mode == KOF_STORAGE_OWNED)
    return;
  unlink_strings(keys);
  unlink_strings(values);
}

KOT_Dictionary_Coder::Read_Source &KOT_Dictionary_Coder::read_source() {
  if (!read_source_) read_source_ = new Read_Source();
  return *read_source_;
}

bool KOT_Dictionary_Coder::begin_linked_read() {
  Read_Source &r = read_source();
  if (!r.linked) {
    KOT_remove_all_pairs();  // the written pairs
    if (!r.other_keys) r.other_keys = (new KOF_String_List)->KOF_init_with_capacity(0);
    if (!r.other_values) r.other_values = (new KOF_String_List)->KOF_init_with_capacity(0);
    std::swap(keys, r.other_keys);
    std::swap(values, r.other_values);
    r.linked = true;
  }
  KOT_remove_all_pairs();
  r.pairs_allowed = 0;
  r.over_budget = false;
  r.out_of_memory = false;
  return true;
}

void KOT_Dictionary_Coder::use_written_lists() {
  if (!read_source_ || !read_source_->linked) return;
  Read_Source &r = *read_source_;
  KOT_remove_all_pairs();
  std::swap(keys, r.other_keys);
  std::swap(values, r.other_values);
  r.linked = false;
}

bool KOT_Dictionary_Coder::append_linked_pair(const char *key, uint32_t key_length,
                                              const char *value, uint32_t value_length) {
  Read_Source &r = *read_source_;
  if (r.over_budget || r.out_of_memory) return false;
  if (keys->length >= r.pairs_allowed) {
    r.over_budget = true;
    return false;
  }
  KOF_String *k, *v;
  if (keys->storage_mode == KOF_STORAGE_OWNED && values->storage_mode == KOF_STORAGE_OWNED &&
      keys->length < keys->pooled_count && values->length < values->pooled_count) {
    // Spare pooled strings (a binary read reserves them for its count).
    k = keys->elements[keys->length++];
    v = values->elements[values->length++];
    link_string(k, key, key_length);
    link_string(v, value, value_length);
    return true;
  }
  ZQ_Selector selector = ZQ_SEL("KOT_read_archive:");
  k = keys->zq_append_slot(selector);
  v = k ? values->zq_append_slot(selector) : nullptr;
  if (!v) {
    if (k) keys->KOF_remove_last_element();
    r.out_of_memory = true;
    return false;
  }
  link_string(k, key, key_length);
  link_string(v, value, value_length);
  return true;
}

uint64_t KOT_Dictionary_Coder::held_read_bytes() const {
  if (!read_source_) return 0;
  return (read_source_->held ? read_source_->held->length : 0) + read_source_->copy.size();
}

KOT_Dictionary_Coder::Source_View KOT_Dictionary_Coder::hold_read_source(KOF_String *bytes) {
  Read_Source &r = read_source();
  // A value of the coder above handed to this coder's read (marked just
  // before it, taken by it).
  bool foreign = bytes && bytes == foreign_source_;
  foreign_source_ = nullptr;
  const char *characters = bytes ? bytes->characters : nullptr;
  size_t length = bytes ? bytes->length : 0;
  if (foreign && budget_parent_ && bytes->KOF_is_link()) {
    // The common nested read: a link into the bytes the root holds, read
    // where it lies.
    begin_linked_read();
    ZQ_RELEASE(r.held);
    if (!r.copy.empty()) std::string().swap(r.copy);
    return {characters, length};
  }
  // This coder's own strings change with its next put or read, and a link
  // handed to a root read points at bytes no coder holds: those are
  // copied once. Other bytes are held as they are.
  bool own = bytes && !foreign && (bytes == encoding || bytes == discarded_value || is_element_of(bytes, keys) ||
                       is_element_of(bytes, values) || is_element_of(bytes, r.other_keys) ||
                       is_element_of(bytes, r.other_values));
  std::string copy;
  KOF_String *keep = nullptr;
  if (length && (own || (bytes->KOF_is_link() && !budget_parent_))) {
    copy.assign(characters, length);
  } else if (length && !bytes->KOF_is_link()) {
    keep = bytes;
  }
  begin_linked_read();  // `bytes` may be one of the pairs it unlinks
  if (keep) keep->KOF_retain();
  ZQ_RELEASE(r.held);
  r.held = keep;
  r.copy.swap(copy);
  if (!r.copy.empty()) return {r.copy.data(), r.copy.size()};
  return {characters, length};
}

uint32_t KOT_Dictionary_Coder::KOT_index_of_key(KOF_String *key) {
  if (write_stream_ && !write_stream_->views.empty()) list_pending_pairs();  // a look-up during a write
  uint32_t count = keys ? keys->length : 0;
  if (!key || !count) return KOF_NOT_FOUND;
  const char *characters = key->characters;
  uint32_t length = key->length;
  KOF_String *const *k = keys->elements;
  if (read_cursor < count && key_matches(k[read_cursor], characters, length)) return read_cursor;
  for (uint32_t i = 0; i < count; ++i) {
    if (key_matches(k[i], characters, length)) {
      read_cursor = i;
      return i;
    }
  }
  return KOF_NOT_FOUND;
}

KOF_String *KOT_Dictionary_Coder::KOT_value_for_key_status(KOF_String *key, uint32_t *status) {
  uint32_t i = KOT_index_of_key(key);
  if (status) *status = i;
  if (i == KOF_NOT_FOUND) return nullptr;
  read_cursor = i + 1;
  return values->elements[i];
}

void KOT_Dictionary_Coder::KOT_warn_backwards_key_archive(KOF_String *) {
  if (key_name_mode != 1) return;
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_note("Encountered a backwards key archive without a key name manager!.\n"));
}

void KOT_Dictionary_Coder::KOT_append_key_separator(KOF_String *string) {
  if (!string) return;
  if (key_name_mode == 1) return KOT_warn_backwards_key_archive(string);
  append(string, "_");
}

void KOT_Dictionary_Coder::KOT_append_key_index_to_index(KOF_String *string, uint32_t index) {
  if (!string) return;
  std::string text = std::to_string(index);
  if (key_name_mode == 1) {
    KOT_warn_backwards_key_archive(string);
  } else {
    text.insert(text.begin(), '_');
  }
  append(string, text);
  if (reading_kind == KOT_ENCODING_TYPE_TEXT) string->KOF_null_terminate();
}

void KOT_Dictionary_Coder::KOT_append_underscored_index_to_index(KOF_String *string, uint32_t index) {
  if (!string) return;
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "_%u", index);
  append(string, digits, static_cast<size_t>(n));
  if (encoding_type == KOT_ENCODING_TYPE_TEXT) string->KOF_null_terminate();
}

void KOT_Dictionary_Coder::KOT_map_encoded_class_name(KOF_String *) {}

void KOT_Dictionary_Coder::KOT_map_decoded_class_name(KOF_String *) {
  if (key_name_mode == 1)
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_note("Encountered a backwards key archive without a class name manager!.\n"));
}
