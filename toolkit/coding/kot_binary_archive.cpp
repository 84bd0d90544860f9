// The binary archive of the dictionary coder and the binary forms of its
// values.
//
// Layout: a 52-byte header (32 characters of format text, the magic number,
// the coding type, the archive type, the key-name mode and a constant 1, all
// unsigned 32-bit in the writer's byte order), then the body: a count of
// pairs and each pair as a length-prefixed key and a length-prefixed value.
// A root archive may carry its body deflated (coding type 2).
//
// The reader measures every count and length against the bytes that remain
// before using it: a truncated or lying archive is refused as a whole with a
// report, and an inflated body is capped (KOT_set_maximum_inflated_size).
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/internal/kot_read_source.h"
#include "toolkit/coding/internal/kot_write_stream.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_compression.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr uint32_t k_magic = 0x50AB40CDu;
constexpr uint32_t k_header_size = 52;
constexpr char k_format_text[] = "KOTXXXXXX External Binary Format";
static_assert(sizeof(k_format_text) - 1 == 32, "format text is 32 characters");

std::atomic<uint64_t> maximum_inflated_size{uint64_t(1) << 30};
std::atomic<uint64_t> archive_memory_budget{uint64_t(512) << 20};

// What a pair costs beside its characters: two string objects and their
// list slots.
constexpr uint64_t k_pair_overhead = 2 * (sizeof(KOF_String) + 2 * sizeof(void *));

uint32_t swap32(uint32_t v) { return __builtin_bswap32(v); }
uint64_t swap64(uint64_t v) { return __builtin_bswap64(v); }

uint32_t load32(const char *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void store32(char *p, uint32_t v) { std::memcpy(p, &v, 4); }

// The header of a plain (1) or compressed (2) body, in this machine's order.
void write_header(char *out, uint32_t coding_type) {
  std::memcpy(out, k_format_text, 32);
  store32(out + 32, k_magic);
  store32(out + 36, coding_type);
  store32(out + 40, 2);  // archive type
  store32(out + 44, 2);  // key-name mode
  store32(out + 48, 1);
}

// Makes `s` an owned string of exactly `length` characters (contents
// undefined); NO when it could not grow (the string reports).
bool size_string(KOF_String *s, uint32_t length) {
  if (s->storage_mode == KOF_STORAGE_OWNED && s->capacity >= length && (length == 0 || s->characters)) {
    s->length = length;  // room already there (a warm value)
    return true;
  }
  s->set_KOF_length(0);
  s->KOF_ensure_capacity(length);
  if (s->KOF_is_link() || s->capacity < length || (length && !s->characters)) return false;
  s->length = length;
  return true;
}

// The plain body of the lists into `out` (exactly its computed size).
void write_body(char *out, KOF_String_List *keys, KOF_String_List *values, uint32_t count) {
  store32(out, count);
  out += 4;
  for (uint32_t i = 0; i < count; ++i) {
    for (KOF_String *s : {keys->elements[i], values->elements[i]}) {
      store32(out, s->length);
      out += 4;
      if (s->length) std::memcpy(out, s->characters, s->length);
      out += s->length;
    }
  }
}

// Inflates `count` bytes into `out`, never beyond `cap` bytes. Answers 0,
// a zlib error code, or 1 when the cap was reached.
int inflate_capped(const char *source, uint32_t count, std::string &out, uint64_t cap) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return Z_MEM_ERROR;
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(source));
  stream.avail_in = count;
  char chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef *>(chunk);
    stream.avail_out = sizeof(chunk);
    status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_NEED_DICT) status = Z_DATA_ERROR;
    if (status != Z_OK && status != Z_STREAM_END) break;
    size_t produced = sizeof(chunk) - stream.avail_out;
    if (out.size() + produced > cap) {
      inflateEnd(&stream);
      return 1;
    }
    out.append(chunk, produced);
    if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
      status = Z_DATA_ERROR;  // the stream ends early
      break;
    }
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return status == Z_OK ? Z_DATA_ERROR : status;
  return 0;
}

// Deflates the pieces of a body, in order, straight onto the end of `out`
// (zlib framing, the default level): no finished copy of the body is
// compressed after, and no chunk is copied. The output grows
// geometrically. The same pieces give the bytes one deflate of the whole
// body gives.
class Binary_Archive_Deflater {
 public:
  explicit Binary_Archive_Deflater(KOF_String *out) : out_(out) {
    status_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION);
    open_ = status_ == Z_OK;
  }
  ~Binary_Archive_Deflater() {
    if (open_) deflateEnd(&stream_);
  }
  Binary_Archive_Deflater(const Binary_Archive_Deflater &) = delete;
  Binary_Archive_Deflater &operator=(const Binary_Archive_Deflater &) = delete;
  // Deflates `length` bytes; `last` ends the stream. NO once anything failed.
  bool add(const char *bytes, size_t length, bool last) {
    if (!open_) return false;
    stream_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes));
    stream_.avail_in = static_cast<uInt>(length);
    int flush = last ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
      if (!make_room()) return fail(Z_MEM_ERROR);
      uint32_t room = std::min<uint32_t>(out_->capacity - out_->length, 1u << 30);
      stream_.next_out = reinterpret_cast<Bytef *>(out_->characters + out_->length);
      stream_.avail_out = room;
      int status = deflate(&stream_, flush);
      out_->length += room - stream_.avail_out;
      if (status == Z_STREAM_ERROR) return fail(status);
      if (last ? status == Z_STREAM_END : stream_.avail_in == 0 && stream_.avail_out != 0) return true;
      if (status == Z_BUF_ERROR && stream_.avail_out != 0) return fail(status);
    }
  }
  // Z_OK, or what failed.
  int status() const { return status_; }

 private:
  bool make_room() {
    constexpr uint32_t k_least = 16384;
    if (out_->storage_mode == KOF_STORAGE_OWNED && out_->characters &&
        out_->capacity - out_->length >= k_least)
      return true;
    uint64_t want = std::max<uint64_t>(uint64_t(out_->length) + k_least, uint64_t(out_->capacity) * 2);
    out_->KOF_ensure_capacity(static_cast<uint32_t>(std::min<uint64_t>(want, 0xFFFFFFFFu)));
    return !out_->KOF_is_link() && out_->characters && out_->capacity - out_->length >= k_least;
  }
  bool fail(int status) {
    status_ = status;
    deflateEnd(&stream_);
    open_ = false;
    return false;
  }
  KOF_String *out_;
  z_stream stream_{};
  int status_ = Z_OK;
  bool open_ = false;
};

void swap_fields(char *bytes, uint32_t size, uint32_t field) {
  for (uint32_t at = 0; at + field <= size; at += field) {
    if (field == 4) {
      uint32_t v;
      std::memcpy(&v, bytes + at, 4);
      v = swap32(v);
      std::memcpy(bytes + at, &v, 4);
    } else if (field == 8) {
      uint64_t v;
      std::memcpy(&v, bytes + at, 8);
      v = swap64(v);
      std::memcpy(bytes + at, &v, 8);
    }
  }
}

}  // namespace

extern "C" void KOT_set_maximum_inflated_size(uint64_t bytes) {
  maximum_inflated_size = bytes < 0xFFFFFFFFu ? bytes : 0xFFFFFFFFu;
}

extern "C" uint64_t KOT_get_maximum_inflated_size() { return maximum_inflated_size; }

extern "C" void KOT_set_archive_memory_budget(uint64_t bytes) { archive_memory_budget = bytes; }

extern "C" uint64_t KOT_get_archive_memory_budget() { return archive_memory_budget; }

bool KOT_Dictionary_Coder::charge_archive_budget(uint64_t bytes, uint64_t pairs, ZQ_Selector selector) {
  budget_held_ = 0;
  // What the coders above hold: the one above settled its own share after
  // theirs (reads go down the levels), so its sum stands for the chain.
  uint64_t above = budget_parent_ ? budget_parent_->budget_above_ + budget_parent_->budget_held_ : 0;
  budget_above_ = above;
  uint64_t budget = archive_memory_budget;
  uint64_t cost = bytes;
  bool fits = pairs <= (budget / k_pair_overhead) && (cost += pairs * k_pair_overhead) <= budget &&
              above <= budget - cost;
  if (!fits) {
    KOT_remove_all_pairs();
    parse_failed = 1;
    std::string note = "Archive needs more memory than its budget of " + std::to_string(budget) +
                       " bytes, data not read.";
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        selector, this, KOF_note(note.c_str()));
    return false;
  }
  budget_held_ = cost;
  if (read_source_) read_source_->pairs_allowed = pairs + (budget - cost - above) / k_pair_overhead;
  return true;
}

void KOT_Dictionary_Coder::note_linked_pairs() {
  uint64_t pairs = get_KOT_key_count();
  if (read_source_ && pairs > 0) budget_held_ += pairs * k_pair_overhead;
}

// ---------------------------------------------------------------------------
// Writing.

void KOT_Dictionary_Coder::KOT_write_binary_archive(ZQ_Root *object) {
  // One output for the whole archive: a nested write goes on in the output
  // of the coder above; a root write lays its archive into its encoding,
  // or its plain body aside for compression.
  Write_Stream &w = write_stream();
  bool root = w.out == nullptr;
  bool compress = root && does_compress_encoding == 1 && level == 0;
  KOF_String *out = w.out;
  if (compress) {
    if (!w.plain) w.plain = (new KOF_String)->KOF_init_with_capacity(0);
    out = w.plain;
  } else if (root) {
    out = encoding;
  }
  begin_stream(out, true);
  // The header (not in a body set aside for compression) and the pair
  // count, set once the pairs are laid out: room made once.
  size_t head = compress ? 0 : k_header_size;
  w.count_at = out->length + static_cast<uint32_t>(head);
  if (char *at = emit_space(head + 4)) {
    if (head) write_header(at, 1);
    std::memset(at + head, 0, 4);
  }
  KOT_encode_root_pairs(object);
  flush_pairs();
  // The pairs of the lists and those laid straight into the output.
  uint32_t count = keys->length + static_cast<uint32_t>(w.views.size());
  if (!w.root->failed) store32(out->characters + w.count_at, count);
  end_stream();
  if (!compress || w.failed) return;
  if (!size_string(encoding, k_header_size)) return;
  write_header(encoding->characters, 2);
  Binary_Archive_Deflater deflater(encoding);
  if (!deflater.add(out->characters, out->length, true)) KOF_print_zlib_error(deflater.status());
}

void KOT_Dictionary_Coder::KOT_write_binary_pairs() {
  uint32_t count = get_KOT_key_count();
  uint64_t body = 4;
  for (uint32_t i = 0; i < count; ++i)
    body += 8ull + keys->elements[i]->length + values->elements[i]->length;
  if (body + k_header_size > 0xFFFFFFFFu) {
    encoding->set_KOF_length(0);
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_write_binary_archive:"), this,
        KOF_note("Archive exceeds 4 GiB, nothing written."));
    return;
  }
  // The levels below link into the encoding, which is rewritten here; and
  // pairs of this coder linking into it (those of a finished write) get
  // copies of their own first. Then the pairs go straight into it.
  drop_links_below();
  for (uint32_t i = 0; i < 2 * count; ++i) {
    KOF_String *v = (i & 1 ? values : keys)->elements[i / 2];
    // (An empty link into it too: its place goes when the encoding moves.)
    if (v->storage_mode != KOF_STORAGE_LINK || !kot_coder_bytes::lies_in(encoding, v->characters, 1))
      continue;
    std::string copy(v->characters, v->length);
    v->characters = nullptr;
    v->length = 0;
    v->capacity = 0;
    v->storage_mode = KOF_STORAGE_OWNED;
    if (!copy.empty()) v->KOF_append_characters_length(copy.data(), uint32_t(copy.size()));
  }
  if (does_compress_encoding == 1 && level == 0) {
    // The body streams through zlib piece by piece.
    if (!size_string(encoding, k_header_size)) return;
    write_header(encoding->characters, 2);
    Binary_Archive_Deflater deflater(encoding);
    char number[4];
    store32(number, count);
    bool ok = deflater.add(number, 4, count == 0);
    for (uint32_t i = 0; ok && i < count; ++i) {
      for (int side = 0; ok && side < 2; ++side) {
        KOF_String *s = (side ? values : keys)->elements[i];
        store32(number, s->length);
        bool last = side == 1 && i + 1 == count;
        ok = deflater.add(number, 4, last && s->length == 0) &&
             (s->length == 0 || deflater.add(s->characters, s->length, last));
      }
    }
    if (!ok) KOF_print_zlib_error(deflater.status());
    return;
  }
  if (!size_string(encoding, static_cast<uint32_t>(body + k_header_size))) return;
  write_header(encoding->characters, 1);
  write_body(encoding->characters + k_header_size, keys, values, count);
}

// ---------------------------------------------------------------------------
// Reading.

void KOT_Dictionary_Coder::KOT_read_binary_archive(KOF_String *bytes) {
  ZQ_Selector selector = ZQ_SEL("KOT_read_binary_archive:");
  // The console is fetched only for a report.
  auto console = [] { return KOF_Console::get_KOF_shared_console(); };
  // The pairs link into the archive where it lies (held for as long as
  // they stand): nothing is copied per pair or per nesting level.
  Source_View held = hold_read_source(bytes);
  std::string_view source(held.characters, held.length);
  read_cursor = 0;
  if (source.empty()) {
    is_empty = 1;
    parse_failed = 0;
    decode_failed = 0;
    return;
  }
  is_empty = 0;
  parse_failed = 0;
  decode_failed = 0;
  // A refused archive is a failure the caller sees (the flag, a nil
  // decode) whatever the quiet flag; only the report is left out.
  auto bad_file = [&] {
    parse_failed = 1;
    report_fix(selector, "Bad external file, data not read");
  };
  if (source.size() < k_header_size) return bad_file();
  const char *head = source.data();
  uint32_t magic = load32(head + 32);
  bool swapped;
  if (magic == k_magic) {
    swapped = false;
  } else if (swap32(magic) == k_magic) {
    swapped = true;
  } else {
    return bad_file();
  }
  byte_order_swapped = swapped ? 1 : 0;
  auto field = [&](uint32_t offset) {
    uint32_t v = load32(head + offset);
    return swapped ? swap32(v) : v;
  };
  uint32_t coding_type = field(36);
  uint32_t archive_type = field(40);
  uint32_t header_key_name_mode = field(44);
  if (archive_type != 2) {
    parse_failed = 1;
    report_fix(selector, "Archive type bits did not check out.");
    return;
  }
  std::string inflated;
  const char *body;
  uint64_t remaining;
  if (coding_type == 1 || (coding_type == 2 && level > 0)) {
    if (coding_type == 2)
      console()->KOF_report_need_to_fix_algorithm_object_note(
          selector, this, KOF_note("Compression set on non-root archive (will continue)."));
    body = head + k_header_size;
    remaining = source.size() - k_header_size;
  } else if (coding_type == 2) {
    uint64_t cap = maximum_inflated_size;
    if (cap > archive_memory_budget) cap = archive_memory_budget;
    int status = inflate_capped(head + k_header_size,
                                static_cast<uint32_t>(source.size() - k_header_size), inflated, cap);
    if (status == 1) {
      std::string note = "Compressed archive expands beyond " + std::to_string(cap) +
                         " bytes, data not read.";
      console()->KOF_report_need_to_fix_algorithm_object_note(selector, this, KOF_note(note.c_str()));
    } else if (status != 0 || inflated.empty()) {
      console()->KOF_report_need_to_fix_algorithm_object_note(
          selector, this, KOF_note("Decoding from compressed archive failed."));
    }
    if (status != 0 || inflated.empty()) {
      parse_failed = 1;
      return;
    }
    // The pairs link into the inflated body, which the coder now holds.
    read_source_->copy.swap(inflated);
    body = read_source_->copy.data();
    remaining = read_source_->copy.size();
  } else {
    parse_failed = 1;
    report_fix(selector, "Coding type bits did not check out.");
    return;
  }
  reading_kind = KOT_ENCODING_TYPE_BINARY;
  key_name_mode = header_key_name_mode;

  auto refuse = [&] {
    KOT_remove_all_pairs();
    parse_failed = 1;
    console()->KOF_report_need_to_fix_algorithm_object_note(
        selector, this, KOF_note("Binary archive is truncated or corrupt, data not read."));
  };
  auto take32 = [&](uint32_t *out) {
    if (remaining < 4) return false;
    uint32_t v = load32(body);
    *out = swapped ? swap32(v) : v;
    body += 4;
    remaining -= 4;
    return true;
  };
  // Bytes after the body are no part of the archive: reported, not read.
  auto report_left_over = [&] {
    if (remaining == 0) return;
    std::string note = std::to_string(remaining) + " bytes left over after the archive's body, not read.";
    console()->KOF_report_need_to_fix_algorithm_object_note(selector, this, KOF_note(note.c_str()));
  };
  uint32_t count;
  if (!take32(&count)) return refuse();
  if (count == 0) {
    is_empty = 1;
    return report_left_over();
  }
  // Every pair takes at least its two lengths.
  if (uint64_t(count) * 8 > remaining) return refuse();
  // Nothing is reserved before the pairs are known to fit the budget: what
  // the read holds is the bytes it keeps (a nested read keeps none: it
  // links into its root's) and the pairs.
  if (!charge_archive_budget(held_read_bytes(), count, selector)) return;
  // Room and pooled strings for every pair (kept from the last read once warm).
  if (keys->pooled_count < count) keys->KOF_ensure_capacity(count);
  if (values->pooled_count < count) values->KOF_ensure_capacity(count);
  is_empty = 0;
  parse_failed = 0;
  decode_failed = 0;
  Read_Source &r = *read_source_;
  // Every pair takes the spare pooled strings in place when there are
  // enough of them (the common case, once warm): the lists take their
  // length once every pair is linked. Otherwise each pair is appended.
  // Where the read is and what remains stay in registers; a refused
  // archive leaves the lists empty either way.
  bool in_place = keys->storage_mode == KOF_STORAGE_OWNED && values->storage_mode == KOF_STORAGE_OWNED &&
                  keys->length == 0 && values->length == 0 && keys->pooled_count >= count &&
                  values->pooled_count >= count && count <= r.pairs_allowed && !r.over_budget &&
                  !r.out_of_memory;
  const char *at = body;
  uint64_t left = remaining;
  for (uint32_t i = 0; i < count; ++i) {
    if (left < 4) return refuse();
    uint32_t key_length = load32(at);
    if (swapped) key_length = swap32(key_length);
    at += 4;
    left -= 4;
    // The key, then at least the value's length.
    if (key_length > left || left - key_length < 4) return refuse();
    const char *key = at;
    at += key_length;
    uint32_t value_length = load32(at);
    if (swapped) value_length = swap32(value_length);
    at += 4;
    left -= uint64_t(key_length) + 4;
    if (value_length > left) return refuse();
    if (in_place) {
      kot_coder_bytes::link_string(keys->elements[i], key, key_length);
      kot_coder_bytes::link_string(values->elements[i], at, value_length);
    } else if (!append_linked_pair(key, key_length, at, value_length)) {
      return refuse_for_memory();
    }
    at += value_length;
    left -= value_length;
  }
  if (in_place) keys->length = values->length = count;
  remaining = left;
  report_left_over();
  if (key_name_mode == 1)
    console()->KOF_print_characters(
        KOF_note("Encountered a backwards key archive without a key name manager!.\n"));
}

// ---------------------------------------------------------------------------
// Values.

void KOT_Dictionary_Coder::KOT_write_binary_value(uint32_t kind, const void *record,
                                                  KOF_String *value) {
  KOT_Binary_Form form = KOT_binary_form(kind);
  if (!form.size || !size_string(value, form.size)) return;
  lay_binary_value(kind, record, value->characters);
}

size_t KOT_Dictionary_Coder::lay_binary_value(uint32_t kind, const void *record, char *out) {
  // The numbers most values are, first: one fixed-size move.
  switch (KOT_binary_number_size(kind)) {
    case 4: std::memcpy(out, record, 4); return 4;
    case 8: std::memcpy(out, record, 8); return 8;
    default: break;
  }
  KOT_Binary_Form form = KOT_binary_form(kind);
  if (kind == KOT_VALUE_BOOL) {
    *out = *static_cast<const uint8_t *>(record) ? 'Y' : 'N';
  } else if (kind == KOT_VALUE_COMPONENT_RECORD) {
    auto *c = static_cast<const KOT_Component_Record *>(record);
    const double components[5] = {c->component_1, c->component_2, c->component_3,
                                  c->component_4, c->component_5};
    std::memcpy(out, &c->type, 4);
    std::memcpy(out + 4, components, 40);
    std::memcpy(out + 44, &c->index, 4);
  } else if (form.size) {
    std::memcpy(out, record, form.size);
  }
  return form.size;
}

bool KOT_Dictionary_Coder::KOT_read_binary_value(uint32_t kind, KOF_String *value, void *record) {
  // The numbers most values are, first: one move and the swap of one field.
  if (KOT_read_binary_number(kind, value, byte_order_swapped, record)) return true;
  KOT_Binary_Form form = KOT_binary_form(kind);
  if (!form.size || !value) return false;
  uint32_t length = value->length;
  if (kind == KOT_VALUE_RECT && length != 32) {
    auto *rect = static_cast<KOT_Rectangle *>(record);
    if (length == 16) {
      float f[4];
      std::memcpy(f, value->characters, 16);
      if (byte_order_swapped) swap_fields(reinterpret_cast<char *>(f), 16, 4);
      *rect = KOT_Rectangle{{f[0], f[1]}, {f[2], f[3]}};
      return true;
    }
    KOF_console_printf("KOT Rectangle Decode Error.\n");
    *rect = KOT_Rectangle{{0, 0}, {0, 0}};
    return false;
  }
  if (length < form.size) {
    // A value shorter than its form: the default stays.
    decode_failed = 1;
    return false;
  }
  const char *in = value->characters;
  if (kind == KOT_VALUE_BOOL) {
    *static_cast<uint8_t *>(record) = in[0] == 'Y' ? 1 : 0;
    return true;
  }
  // The common forms by fixed-size moves (a copy of a size only known at
  // run time costs more than the value).
  // (The plain numbers were read above: a form of 4 bytes left is the byte
  // quad, one of 8 is two 4-byte fields.)
  if (form.size == 4) {
    std::memcpy(record, in, 4);
    return true;
  }
  if (form.size == 8) {
    uint64_t v;
    std::memcpy(&v, in, 8);
    if (byte_order_swapped) swap_fields(reinterpret_cast<char *>(&v), 8, 4);
    std::memcpy(record, &v, 8);
    return true;
  }
  char bytes[96];
  std::memcpy(bytes, in, form.size);
  if (kind == KOT_VALUE_COMPONENT_RECORD) {
    if (byte_order_swapped) {
      swap_fields(bytes, 4, 4);
      swap_fields(bytes + 4, 40, 8);
      swap_fields(bytes + 44, 4, 4);
    }
    auto *c = static_cast<KOT_Component_Record *>(record);
    double components[5];
    std::memcpy(&c->type, bytes, 4);
    std::memcpy(components, bytes + 4, 40);
    std::memcpy(&c->index, bytes + 44, 4);
    c->component_1 = components[0];
    c->component_2 = components[1];
    c->component_3 = components[2];
    c->component_4 = components[3];
    c->component_5 = components[4];
    return true;
  }
  if (byte_order_swapped && form.field) swap_fields(bytes, form.size, form.field);
  std::memcpy(record, bytes, form.size);
  return true;
}

extern "C" uint32_t KOT_coder_find_key(KOT_Dictionary_Coder *coder, KOF_String *key) {
  return coder ? coder->KOT_index_of_key(key) : KOF_NOT_FOUND;
}
