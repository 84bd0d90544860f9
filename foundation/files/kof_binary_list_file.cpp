/*
 * Measures, reads and writes binary files made of a header and one list record. Reading and
 * writing go through the file object with a temporary string as buffer, while measuring only walks
 * the counts in memory.
 */
#include "foundation/files/kof_binary_list_file.h"
#include "foundation/core/zq_ref.h"

#include "foundation/collections/kof_string.h"
#include "foundation/base/kof_binary_header.h"
#include "foundation/files/kof_file.h"

#include <cstring>

namespace {
uint32_t read_count(const char *bytes, uint8_t swap) {
  uint32_t value;
  // Copying avoids an unaligned read, as a count can start at any byte.
  std::memcpy(&value, bytes, 4);
  return swap ? KOF_swap_bytes_32(value) : value;
}
}  // namespace

uint32_t KOF_binary_list_record_size(const char *bytes, uint32_t length, uint8_t swap,
                                     uint32_t cell_size) {
  if (length < 4) return 0xFFFFFFFFu;
  uint32_t count = read_count(bytes, swap);
  uint64_t at = 4;
  for (uint32_t i = 0; i < count; ++i) {
    if (length - at < 4) return 0xFFFFFFFFu;
    uint64_t cells = read_count(bytes + at, swap);
    at += 4;
    // The 64-bit product cannot overflow, and at never passes length, so the subtraction cannot
    // wrap. With length 20, cell size 4 and two elements of one cell, at goes 4, 8, 12, 16, 20; a
    // second count of 2 needs 8 bytes where 4 remain and fails.
    if (cells * cell_size > length - at) return 0xFFFFFFFFu;
    at += cells * cell_size;
  }
  return uint32_t(at);
}

KOF_String *KOF_read_binary_list_file(KOF_File *file, uint8_t *swap) {
  *swap = 0;
  ZQ_Ref<KOF_String> contents((new KOF_String)->KOF_init_with_capacity(0));
  file->KOF_read_contents_into_string(contents.get());
  if (contents->length < KOF_BINARY_HEADER_SIZE) return nullptr;
  KOF_check_binary_header(reinterpret_cast<const uint8_t *>(contents->characters), swap);
  return contents.take();
}

uint8_t KOF_write_binary_list_file(KOF_File *file, KOF_Collection *list, uint32_t capacity) {
  if (capacity < KOF_BINARY_HEADER_SIZE) capacity = KOF_BINARY_HEADER_SIZE;
  ZQ_Ref<KOF_String> contents((new KOF_String)->KOF_init_with_capacity(capacity));
  // Without room for the header nothing is written and the file is left alone.
  if (contents->capacity < KOF_BINARY_HEADER_SIZE) return 0;
  KOF_write_binary_header(reinterpret_cast<uint8_t *>(contents->characters));
  // The header went straight into the storage, so the length is set by hand before the list adds
  // its contents.
  contents->length = KOF_BINARY_HEADER_SIZE;
  list->KOF_write_binary_contents_to(contents.get());
  return file->KOF_write_contents_from_string(contents.get());
}
