// The binary archive of the dictionary coder and the binary forms of its
#include "foundation/core/zq_ref.h"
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

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_compression.h"

#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr uint32_t k_magic = 0x50AB40CDu;
constexpr uint32_t k_header_size = 52;
constexpr char k_format_text[] = "KOTXXXXXX External Binary Format";
static_assert(sizeof(k_format_text) - 1 == 32, "format text is 32 characters");

std::atomic<uint64_t> maximum_inflated_size{uint64_t(1) << 30};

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

// Bytes and field width of a value form; a width of 0 means no swapping.
struct Binary_Form {
  uint32_t size;
  uint32_t field;
};

Binary_Form binary_form(uint32_t kind) {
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

// ---------------------------------------------------------------------------
// Writing.

void KOT_Dictionary_Coder::KOT_write_binary_archive(ZQ_Root *object) {
  KOT_encode_root_pairs(object);
  KOT_write_binary_pairs();
}

void KOT_Dictionary_Coder::KOT_write_binary_pairs() {
  uint32_t count = get_KOT_key_count();
  uint64_t body = 4;
  for (uint32_t i = 0; i < count; ++i)
    body += 8ull + keys->elements[i]->length + values->elements[i]->length;
  encoding->set_KOF_length(0);
  if (body + k_header_size > 0xFFFFFFFFu) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_write_binary_archive:"), this,
        KOF_note("Archive exceeds 4 GiB, nothing written."));
    return;
  }
  if (does_compress_encoding == 1 && level == 0) {
    ZQ_Ref<KOF_String> plain((new KOF_String)->KOF_init_with_capacity(0));
    if (size_string(plain.get(), static_cast<uint32_t>(body)) && size_string(encoding, k_header_size)) {
      write_body(plain->characters, keys, values, count);
      write_header(encoding->characters, 2);
      int32_t status = KOF_compress_string_to_string(plain.get(), encoding);
      if (status != 0) KOF_print_zlib_error(status);
    }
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
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // Bytes held in this coder's own lists are copied first: the lists are
  // emptied and refilled while they are read.
  std::string own_copy;
  std::string_view source = bytes ? std::string_view(bytes->characters, bytes->length) : std::string_view();
  for (uint32_t i = 0; bytes && (i < keys->pooled_count || i < values->pooled_count); ++i) {
    if ((i < keys->pooled_count && bytes == keys->elements[i]) ||
        (i < values->pooled_count && bytes == values->elements[i])) {
      own_copy.assign(source.data(), source.size());
      source = own_copy;
      break;
    }
  }
  KOT_remove_all_pairs();
  read_cursor = 0;
  if (source.empty()) {
    is_empty = 1;
    parse_failed = 0;
    decode_failed = 0;
    return;
  }
  is_empty = 0;
  if (source.size() < k_header_size) {
    report_fix(selector, "Bad external file, data not read");
    return;
  }
  const char *head = source.data();
  uint32_t magic = load32(head + 32);
  bool swapped;
  if (magic == k_magic) {
    swapped = false;
  } else if (swap32(magic) == k_magic) {
    swapped = true;
  } else {
    report_fix(selector, "Bad external file, data not read");
    return;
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
    report_fix(selector, "Archive type bits did not check out.");
    return;
  }
  std::string inflated;
  const char *body;
  uint64_t remaining;
  if (coding_type == 1 || (coding_type == 2 && level > 0)) {
    if (coding_type == 2)
      console->KOF_report_need_to_fix_algorithm_object_note(
          selector, this, KOF_note("Compression set on non-root archive (will continue)."));
    body = head + k_header_size;
    remaining = source.size() - k_header_size;
  } else if (coding_type == 2) {
    uint64_t cap = maximum_inflated_size;
    int status = inflate_capped(head + k_header_size,
                                static_cast<uint32_t>(source.size() - k_header_size), inflated, cap);
    if (status == 1) {
      std::string note = "Compressed archive expands beyond " + std::to_string(cap) +
                         " bytes, data not read.";
      console->KOF_report_need_to_fix_algorithm_object_note(selector, this, KOF_note(note.c_str()));
    } else if (status != 0 || inflated.empty()) {
      console->KOF_report_need_to_fix_algorithm_object_note(
          selector, this, KOF_note("Decoding from compressed archive failed."));
    }
    if (status != 0 || inflated.empty()) return;
    body = inflated.data();
    remaining = inflated.size();
  } else {
    report_fix(selector, "Coding type bits did not check out.");
    return;
  }
  reading_kind = 1;
  key_name_mode = header_key_name_mode;

  auto refuse = [&] {
    KOT_remove_all_pairs();
    parse_failed = 1;
    console->KOF_report_need_to_fix_algorithm_object_note(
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
  uint32_t count;
  if (!take32(&count)) return refuse();
  if (count == 0) {
    is_empty = 1;
    return;
  }
  // Every pair takes at least its two lengths.
  if (uint64_t(count) * 8 > remaining) return refuse();
  keys->KOF_ensure_capacity(count);
  values->KOF_ensure_capacity(count);
  is_empty = 0;
  parse_failed = 0;
  decode_failed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t key_length, value_length;
    if (!take32(&key_length) || key_length > remaining) return refuse();
    const char *key = body;
    body += key_length;
    remaining -= key_length;
    if (!take32(&value_length) || value_length > remaining) return refuse();
    KOF_String *value = KOT_append_key_characters(key, key_length);
    if (value_length) value->KOF_append_characters_length(body, value_length);
    if (value->length != value_length) return refuse();  // the list could not take it
    body += value_length;
    remaining -= value_length;
  }
  if (key_name_mode == 1)
    console->KOF_print_characters(
        KOF_note("Encountered a backwards key archive without a key name manager!.\n"));
}

// ---------------------------------------------------------------------------
// Values.

void KOT_Dictionary_Coder::KOT_write_binary_value(uint32_t kind, const void *record,
                                                  KOF_String *value) {
  Binary_Form form = binary_form(kind);
  if (!form.size || !size_string(value, form.size)) return;
  char *out = value->characters;
  if (kind == KOT_VALUE_BOOL) {
    *out = *static_cast<const uint8_t *>(record) ? 'Y' : 'N';
  } else if (kind == KOT_VALUE_COMPONENT_RECORD) {
    auto *c = static_cast<const KOT_Component_Record *>(record);
    const double components[5] = {c->component_1, c->component_2, c->component_3,
                                  c->component_4, c->component_5};
    std::memcpy(out, &c->type, 4);
    std::memcpy(out + 4, components, 40);
    std::memcpy(out + 44, &c->index, 4);
  } else {
    std::memcpy(out, record, form.size);
  }
}

bool KOT_Dictionary_Coder::KOT_read_binary_value(uint32_t kind, KOF_String *value, void *record) {
  Binary_Form form = binary_form(kind);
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
    std::fputs("KOT Rectangle Decode Error.\n", stderr);
    *rect = KOT_Rectangle{{0, 0}, {0, 0}};
    return false;
  }
  if (length < form.size) {
    // A value shorter than its form: the default stays.
    decode_failed = 1;
    return false;
  }
  char bytes[96];
  std::memcpy(bytes, value->characters, form.size);
  if (kind == KOT_VALUE_BOOL) {
    *static_cast<uint8_t *>(record) = bytes[0] == 'Y' ? 1 : 0;
    return true;
  }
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
