#include "foundation/files/kof_compression.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr uInt k_chunk = 16384;

// Appends a chunk to either kind of target; false when the target could not
// take it (a link, a length past 32 bits, or no memory).
bool append_chunk(KOF_String *target, const unsigned char *bytes, uint32_t count) {
  uint32_t before = target->length;
  if (count > 0xFFFFFFFFu - before) return false;
  target->KOF_append_characters_length(reinterpret_cast<const char *>(bytes), count);
  return target->length == before + count;
}

bool append_chunk(KOF_Bytes *target, const unsigned char *bytes, uint32_t count) {
  uint32_t before = target->length;
  if (count > 0xFFFFFFFFu - before) return false;
  target->KOF_bytes_append_elements_count(bytes, count);
  return target->length == before + count;
}

template <class Target>
int32_t compress_into(const void *source, uint32_t count, Target *target) {
  if (count == 0) return Z_OK;
  z_stream stream{};
  int status = deflateInit(&stream, Z_DEFAULT_COMPRESSION);
  if (status != Z_OK) return status;
  unsigned char chunk[k_chunk];
  stream.next_in = static_cast<Bytef *>(const_cast<void *>(source));
  stream.avail_in = count;
  do {
    stream.next_out = chunk;
    stream.avail_out = k_chunk;
    status = deflate(&stream, Z_FINISH);
    if (status == Z_STREAM_ERROR) {
      KOF_console_printf("compress error.\n");
      deflateEnd(&stream);
      return -1;
    }
    uint32_t produced = k_chunk - stream.avail_out;
    if (!append_chunk(target, chunk, produced)) {
      deflateEnd(&stream);
      return Z_MEM_ERROR;
    }
  } while (stream.avail_out == 0 && status != Z_STREAM_END);
  if (stream.avail_in != 0) {
    KOF_console_printf("compress error: did not use all of the input buffer.\n");
    deflateEnd(&stream);
    return -1;
  }
  if (status != Z_STREAM_END) {
    KOF_console_printf("compress error: did not compress to the end of the stream.\n");
    deflateEnd(&stream);
    return -1;
  }
  deflateEnd(&stream);
  return Z_OK;
}

// The target's free storage at its end, and the committing of bytes
// written there (either kind of target).
char *free_tail(KOF_String *target) { return target->characters + target->length; }
unsigned char *free_tail(KOF_Bytes *target) { return target->elements + target->length; }

// Gives the target storage of exactly `capacity` elements, keeping its
// contents (an empty target copies nothing).
void replace_storage(KOF_String *target, uint32_t capacity) {
  target->KOF_string_replace_storage_with_elements_count_capacity(target->characters,
                                                                  target->length, capacity);
}
void replace_storage(KOF_Bytes *target, uint32_t capacity) {
  target->KOF_bytes_replace_storage_with_elements_count_capacity(target->elements, target->length,
                                                                 capacity);
}

// Makes room for `room` more elements; false when the target cannot take
// them (a link, a length past 32 bits, or no memory). An exact room (the
// size is known) is allocated as it is, in one block: growth's rounding up
// to a power of two would map nearly twice the memory for a large size.
template <class Target>
bool make_room(Target *target, uint64_t room, bool exact) {
  if (target->KOF_is_link()) return false;
  if (room > 0xFFFFFFFFu - target->length) return false;
  if (exact) {
    if (target->capacity < target->length + room)
      replace_storage(target, uint32_t(target->length + room));
  } else {
    target->KOF_ensure_capacity_for_more(uint32_t(room));
  }
  return target->capacity >= target->length + room;
}

// Inflates straight into the target's storage: one call when `expected`
// (the inflated size, 0 when unknown) is right; otherwise the room doubles
// from what the input suggests. The room is taken only as zlib fills it,
// and never past `maximum` + 1, so nothing in the stream sizes an
// allocation beyond the cap. Appending more than `maximum` bytes ends the
// work with Z_BUF_ERROR.
template <class Target>
int32_t decompress_into(const uint8_t *source, uint32_t count, Target *target,
                        uint64_t maximum = UINT64_MAX, uint64_t expected = 0) {
  uint64_t appended = 0;
  if (count == 0) return Z_OK;
  z_stream stream{};
  int status = inflateInit(&stream);
  if (status != Z_OK) {
    KOF_console_printf("decompress error: stream is not OK.\n");
    return status;
  }
  stream.next_in = const_cast<Bytef *>(source);
  stream.avail_in = count;
  uint64_t room = expected ? expected : std::max<uint64_t>(k_chunk, uint64_t(count) * 4);
  for (;;) {
    if (maximum != UINT64_MAX && room > maximum - appended + 1) room = maximum - appended + 1;
    if (room > 0x40000000u) room = 0x40000000u;  // one call of zlib's output at most
    // The known size is taken exactly, once; any further room (a stream
    // that holds more) grows the usual way.
    if (!make_room(target, room, expected != 0 && appended == 0)) {
      inflateEnd(&stream);
      return Z_MEM_ERROR;
    }
    stream.next_out = reinterpret_cast<Bytef *>(free_tail(target));
    stream.avail_out = uInt(room);
    status = inflate(&stream, Z_NO_FLUSH);
    switch (status) {
      case Z_STREAM_ERROR:
        KOF_console_printf("decompress error: stream is not OK.\n");
        inflateEnd(&stream);
        return Z_STREAM_ERROR;
      case Z_NEED_DICT:
        inflateEnd(&stream);
        return Z_DATA_ERROR;
      case Z_DATA_ERROR:
      case Z_MEM_ERROR:
        inflateEnd(&stream);
        return status;
      default:
        break;
    }
    uint32_t produced = uint32_t(room - stream.avail_out);
    appended += produced;
    target->length += produced;
    if (appended > maximum) {
      target->length -= uint32_t(appended - maximum);  // nothing past the cap is kept
      inflateEnd(&stream);
      return Z_BUF_ERROR;
    }
    if (status == Z_STREAM_END || stream.avail_out != 0) break;
    room = std::max<uint64_t>(room, target->length);  // doubling
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END ? Z_OK : Z_DATA_ERROR;
}

}  // namespace

extern "C" {

int32_t KOF_compress_string_to_string(KOF_String_Implementation *source, KOF_String *target) {
  return compress_into(source->characters, source->length, target);
}

int32_t KOF_compress_string_to_bytes(KOF_String_Implementation *source, KOF_Bytes *target) {
  return compress_into(source->characters, source->length, target);
}

int32_t KOF_compress_bytes_to_bytes(KOF_Bytes_Implementation *source, KOF_Bytes *target) {
  return compress_into(source->elements, source->length, target);
}

int32_t KOF_decompress_string_to_string(KOF_String_Implementation *source, uint32_t start,
                                        KOF_String *target) {
  if (start >= source->length) return Z_OK;
  return decompress_into(reinterpret_cast<const uint8_t *>(source->characters) + start,
                         source->length - start, target);
}

int32_t KOF_decompress_string_to_string_capped(KOF_String_Implementation *source, uint32_t start,
                                               KOF_String *target, uint64_t maximum) {
  if (start >= source->length) return Z_OK;
  return decompress_into(reinterpret_cast<const uint8_t *>(source->characters) + start,
                         source->length - start, target, maximum);
}

int32_t KOF_decompress_string_to_string_sized(KOF_String_Implementation *source, uint32_t start,
                                              KOF_String *target, uint32_t size) {
  if (start >= source->length) return Z_OK;
  return decompress_into(reinterpret_cast<const uint8_t *>(source->characters) + start,
                         source->length - start, target, UINT64_MAX, size ? uint64_t(size) + 1 : 0);
}

int32_t KOF_decompress_bytes_to_string(KOF_Bytes_Implementation *source, uint32_t start,
                                       KOF_String *target) {
  if (start >= source->length) return Z_OK;
  return decompress_into(source->elements + start, source->length - start, target);
}

int32_t KOF_decompress_bytes_to_bytes(KOF_Bytes_Implementation *source, KOF_Bytes *target) {
  return decompress_into(source->elements, source->length, target);
}

void KOF_print_zlib_error(int32_t code) {
  KOF_console_printf("zlib error: ");
  switch (code) {
    case Z_VERSION_ERROR: KOF_console_printf("zlib version mismatch.\n"); break;
    case Z_MEM_ERROR: KOF_console_printf("out of memory.\n"); break;
    case Z_DATA_ERROR: KOF_console_printf("invalid or incomplete deflate data.\n"); break;
    case Z_STREAM_ERROR: KOF_console_printf("invalid compression level.\n"); break;
    case Z_ERRNO: KOF_console_printf("General error.\n"); break;
    default: break;
  }
}

void KOF_compression_class_setup(int32_t) {}

}  // extern "C"
