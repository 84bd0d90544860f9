// The output a dictionary coder lays its archive into: one output for the
// whole archive, nested objects written straight into it, and the pairs
// listed as links into it once the root's write ends.
#include "toolkit/coding/kot_dictionary_coder.h"

#include "foundation/base/kof_memory_pages.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/internal/kot_coder_bytes.h"
#include "toolkit/coding/internal/kot_read_source.h"
#include "toolkit/coding/internal/kot_write_stream.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>

using namespace kot_coder_bytes;

namespace {
// Outputs whose block has this size or more have their pages made ready a
// stretch at a time (smaller ones mostly reuse memory the allocator
// already holds).
constexpr uint32_t k_write_stream_prefault_from = 64u << 10;
constexpr uint32_t k_write_stream_prefault_stretch = 256u << 10;
// An output that would grow to this size or more moves into a block of
// whole huge pages instead. The smaller blocks before it (up to a
// megabyte, their pages made ready in bulk) go back to the allocator,
// which hands them out next, for instance to the objects a read makes.
constexpr uint64_t k_write_stream_huge_from = 2u << 20;
constexpr uint64_t k_write_stream_huge_page = 2u << 20;

// Moves an owned output into a new block of at least `want` bytes, whole
// huge pages (KOF_allocate_for_writing): a fresh archive of some megabytes
// then takes a handful of page faults instead of hundreds. NO when the
// block could not be had (the output is as it was).
bool write_stream_grow_into_huge_pages(KOF_String *out, uint64_t want) {
  uint64_t size = (want + k_write_stream_huge_page - 1) & ~(k_write_stream_huge_page - 1);
  if (out->storage_mode != KOF_STORAGE_OWNED || size > 0xFFFFFFFFu) return false;
  char *block = static_cast<char *>(KOF_allocate_for_writing(size_t(size)));
  if (!block) return false;
  if (out->length) std::memcpy(block, out->characters, out->length);
  // Only the huge pages the copy reached stay asked for: the write may end
  // anywhere past them, and a huge page it only began would hold the whole
  // of its memory. The rest of the block is made ready a stretch at a time
  // in ordinary pages, as a smaller output is (its memory ends the
  // request as a finished block's does).
  uint64_t copied = (uint64_t(out->length) + k_write_stream_huge_page - 1) & ~(k_write_stream_huge_page - 1);
  if (copied < size) KOF_finish_writing(block + copied, size_t(size - copied));
  KOF_finish_writing(out->characters, out->capacity);
  std::free(out->characters);
  out->characters = block;
  out->capacity = static_cast<uint32_t>(size);
  return true;
}

// Moves an owned text output into a new block of `want` bytes and gives the
// old block's pages back to the system before it is freed: a text output
// holds one copy of itself at a time (two only while the copy is made),
// and the blocks it leaves do not stay resident behind it. Its pages are
// made ready for the copy in one step. NO when the block could not be had
// (the output is as it was).
bool write_stream_grow_giving_back(KOF_String *out, uint64_t want) {
  if (out->storage_mode != KOF_STORAGE_OWNED || want > 0xFFFFFFFFu) return false;
  char *block = static_cast<char *>(std::malloc(size_t(want)));
  if (!block) return false;
  if (out->length) {
    KOF_prefault_for_writing(block, out->length);
    std::memcpy(block, out->characters, out->length);
  }
  KOF_release_pages(out->characters, out->capacity);
  std::free(out->characters);
  out->characters = block;
  out->capacity = static_cast<uint32_t>(want);
  return true;
}
}  // namespace

KOT_Dictionary_Coder::Write_Stream &KOT_Dictionary_Coder::write_stream() {
  if (!write_stream_) write_stream_ = new Write_Stream();
  return *write_stream_;
}

char *KOT_Dictionary_Coder::emit_space(size_t length) {
  Write_Stream &w = *write_stream_;
  KOF_String *out = w.out;
  if (out->storage_mode == KOF_STORAGE_OWNED && out->capacity - out->length >= length &&
      w.root->ready_end - out->length >= length && !w.root->failed) {
    uint32_t before = out->length;  // the common case: room left
    out->length = before + static_cast<uint32_t>(length);
    return out->characters + before;
  }
  if (w.root->failed) return nullptr;
  if (length > 0xFFFFFFFFu - out->length) {
    w.root->failed = true;
    return nullptr;
  }
  uint32_t before = out->length;
  if (out->KOF_is_link() || out->capacity - before < length) {
    // One output takes the whole archive. Each growth may copy it into a
    // new block: growing fourfold makes few steps. The part of a block not
    // written is not touched (beyond the huge page being written, in a
    // block of them). From 64 MiB on it doubles, so that a large archive
    // does not ask for far more than it may need.
    //
    // A binary output leaves its earlier blocks to the allocator (the
    // objects a read makes next take them, their pages already made
    // ready) and past a megabyte moves into whole huge pages: the fastest
    // fresh round trip, at the price of the earlier blocks and a whole
    // huge page beside the old block while it is copied. A text output,
    // the larger form, gives each large block it leaves back to the system
    // and takes ordinary pages, so that its peak stays near its own size.
    uint64_t factor = out->capacity < (64u << 20) ? 4 : 2;
    uint64_t want = std::max<uint64_t>(uint64_t(before) + length, uint64_t(out->capacity) * factor);
    bool moved = false;
    if (w.root->binary)
      moved = want >= k_write_stream_huge_from && write_stream_grow_into_huge_pages(out, want);
    else if (out->capacity >= k_write_stream_prefault_from)
      moved = write_stream_grow_giving_back(out, want);
    if (!moved) out->KOF_ensure_capacity(static_cast<uint32_t>(std::min<uint64_t>(want, 0xFFFFFFFFu)));
    if (out->KOF_is_link() || out->capacity - before < length) {
      w.root->failed = true;
      return nullptr;
    }
  }
  // A large output is new memory that the write goes on to fill: its pages
  // are made ready a stretch at a time, in one step each, rather than
  // faulted in one by one. The fast paths come here when a put would pass
  // the stretch made ready.
  if (out->capacity >= k_write_stream_prefault_from) {
    uint64_t stretch = std::max<uint64_t>(length, k_write_stream_prefault_stretch);
    uint64_t end = std::min<uint64_t>(out->capacity, uint64_t(before) + stretch);
    KOF_prefault_for_writing(out->characters + before, static_cast<size_t>(end - before));
    w.root->ready_end = static_cast<uint32_t>(end);
  } else {
    w.root->ready_end = 0xFFFFFFFFu;
  }
  out->length = before + static_cast<uint32_t>(length);
  return out->characters + before;
}

void KOT_Dictionary_Coder::emit(const char *characters, size_t length) {
  if (!length) return;
  KOF_String *out = write_stream_->out;
  if (length <= 16 && out->storage_mode == KOF_STORAGE_OWNED && out->capacity - out->length >= length &&
      write_stream_->root->ready_end - out->length >= length && !write_stream_->root->failed) {
    put_bytes(out->characters + out->length, characters, length);  // the common case: a few bytes
    out->length += static_cast<uint32_t>(length);
    return;
  }
  if (char *at = emit_space(length)) std::memcpy(at, characters, length);
}

void KOT_Dictionary_Coder::drop_links_below() {
  // Levels a write does not reach keep their lists; the links of the
  // others would not survive the output's rewriting.
  for (KOT_Dictionary_Coder *c = nested_coder; c; c = c->nested_coder) {
    if (c->read_source_ && c->read_source_->linked) continue;
    for (KOF_String_List *list : {c->keys, c->values}) {
      if (!list || list->storage_mode != KOF_STORAGE_OWNED) continue;
      for (uint32_t i = 0; i < list->length; ++i) {
        KOF_String *s = list->elements[i];
        if (s->storage_mode != KOF_STORAGE_LINK) continue;
        s->characters = nullptr;
        s->length = 0;
        s->capacity = 0;
        s->storage_mode = KOF_STORAGE_OWNED;
      }
    }
  }
}

void KOT_Dictionary_Coder::begin_stream(KOF_String *out, bool binary) {
  Write_Stream &w = write_stream();
  bool nested = w.out != nullptr;
  if (!nested) {
    w.root = &w;
    w.failed = false;
    w.ready_end = 0xFFFFFFFFu;
    out->set_KOF_length(0);
    drop_links_below();
  }
  w.out = out;
  w.streaming = true;
  w.binary = binary;
  w.emitted = 0;
  // The value forms are the coder's for the whole object: the family's own
  // are laid straight into the output; a subclass's go through its
  // KOT_write_value.
  Coder_Family kind = family();
  if (kind == k_family_binary || (kind == k_family_base && encoding_type == KOT_ENCODING_TYPE_BINARY)) {
    w.value_form = Write_Stream::k_binary_form;
  } else if (kind == k_family_text || (kind == k_family_base && encoding_type == KOT_ENCODING_TYPE_TEXT)) {
    w.value_form = Write_Stream::k_text_form;
  } else {
    w.value_form = Write_Stream::k_coder_form;
  }
  w.family_class_names = w.value_form != Write_Stream::k_coder_form;
  w.text_values = KOT_writes_text_values();
  if (!binary && w.tabs.size() != level) w.tabs.assign(level, '\t');
}

void KOT_Dictionary_Coder::flush_pairs() {
  Write_Stream &w = *write_stream_;
  uint32_t count = keys ? keys->length : 0;  // the key count, read here (once per pair)
  for (; w.emitted < count; ++w.emitted) {
    KOF_String *k = keys->elements[w.emitted];
    KOF_String *v = values->elements[w.emitted];
    if (w.binary) {
      // key length, key, value length, value: room made once per pair
      char *at = emit_space(8 + size_t(k->length) + size_t(v->length));
      if (!at) continue;
      uint32_t n = k->length;
      std::memcpy(at, &n, 4);
      at += 4;
      if (n) std::memcpy(at, k->characters, n);
      at += n;
      n = v->length;
      std::memcpy(at, &n, 4);
      at += 4;
      if (n) std::memcpy(at, v->characters, n);
    } else {
      // tabs, key, " = \t", value, ";\n": room made once per pair
      size_t tabs = w.tabs.size();
      char *at = emit_space(tabs + size_t(k->length) + 4 + size_t(v->length) + 2);
      if (!at) continue;
      put_bytes(at, w.tabs.data(), tabs);
      at += tabs;
      put_bytes(at, k->characters, k->length);
      at += k->length;
      std::memcpy(at, " = \t", 4);
      at += 4;
      put_bytes(at, v->characters, v->length);
      at += v->length;
      std::memcpy(at, ";\n", 2);
    }
  }
}

bool KOT_Dictionary_Coder::stream_nested_object(ZQ_Root *object, KOF_String *key) {
  if (!write_stream_ || !write_stream_->streaming || !write_stream_->out) return false;
  Write_Stream &w = *write_stream_;
  KOT_Dictionary_Coder *nested = KOF_prepare_nested_coder_for(nullptr);
  // The key straight into the output, the value's length (binary) set
  // once the nested archive is laid out after it.
  std::string_view k = view(key);
  std::string copy;
  if (!open_direct_pair(k.data(), static_cast<uint32_t>(k.size()), 0)) {
    if (!w.root->failed) {  // the key lies in the output, which moves as it grows
      copy.assign(k);
      k = copy;
    }
    if (w.root->failed || !open_direct_pair(k.data(), static_cast<uint32_t>(k.size()), 0)) {
      // Nothing more is laid out: the pair is listed, its value empty.
      KOT_append_key_characters(k.data(), static_cast<uint32_t>(k.size()));
      return true;
    }
  }
  // The pair is open with an empty value: the nested coder lays its
  // archive out after it.
  uint32_t key_at = w.open_key_at, key_length = w.open_key_length, start = w.open_value_at;
  w.out->length = start;  // the room kept for a text pair's end is not used
  Write_Stream &below = nested->write_stream();
  below.out = w.out;
  below.root = w.root;
  nested->KOT_encode_root_object(object);
  below.out = nullptr;
  below.streaming = false;
  below.root = &below;
  uint32_t length = w.out->length - start;
  if (w.binary) {
    if (!w.root->failed) std::memcpy(w.out->characters + start - 4, &length, 4);
  } else {
    emit(";\n", 2);
  }
  w.views.push_back({key_at, key_length, start, length});
  w.views_out = w.out;
  return true;
}

void KOT_Dictionary_Coder::end_stream() {
  Write_Stream &w = *write_stream_;
  w.streaming = false;
  // The pairs of a level below are listed when the root's write ends: the
  // output may still grow until then.
  if (w.root != &w) return;
  KOF_String *out = w.out;
  w.out = nullptr;
  bool failed = w.failed;
  // The output is written: memory of it touched later takes ordinary pages.
  if (out->capacity >= k_write_stream_huge_page && out->storage_mode == KOF_STORAGE_OWNED)
    KOF_finish_writing(out->characters, out->capacity);
  // A text output gives back the pages made ready past its end and not
  // written (a binary one's lie in a huge page, which that would split).
  if (!w.binary && w.ready_end != 0xFFFFFFFFu && out->storage_mode == KOF_STORAGE_OWNED &&
      w.ready_end > out->length && w.ready_end <= out->capacity)
    KOF_release_pages(out->characters + out->length, w.ready_end - out->length);
  w.ready_end = 0xFFFFFFFFu;
  // The lists of this coder and the coders below take the pairs laid
  // straight into the output, as links into the finished output.
  for (KOT_Dictionary_Coder *c = this; c; c = c->nested_coder) {
    if (!c->write_stream_ || c->write_stream_->views.empty()) continue;
    // A failed write lists none of them: nothing was written.
    if (failed) {
      c->write_stream_->views.clear();
      c->write_stream_->views_out = nullptr;
    } else {
      c->list_written_pairs(out, true);
    }
  }
  if (failed) {
    encoding->set_KOF_length(0);
    report_fix(w.binary ? ZQ_SEL("KOT_write_binary_archive:") : ZQ_SEL("KOT_write_text_archive:"),
               "Archive exceeds 4 GiB, nothing written.");
  }
}
