/*
 * Holds the bytes in one realloc'd block: append checks the 32-bit length, lets reserve make room
 * and then copies, so a failed append leaves the earlier bytes and length as they were.
 */
#include "net/client/qc_data.h"

#include <stdlib.h>
#include <string.h>

QC_Data::QC_Data(uint32_t capacity) { reserve(capacity); }

QC_Data::~QC_Data() { free(bytes_); }

bool QC_Data::reserve(uint32_t capacity) {
  if (capacity <= capacity_) return true;
  // Doubles, or jumps to a larger request: capacity 16 asked for 20 becomes 32, asked for 100
  // becomes 100.
  uint64_t grown = capacity_ ? uint64_t(capacity_) * 2 : 16;
  if (grown < capacity) grown = capacity;
  if (grown > 0xFFFFFFFFu) grown = 0xFFFFFFFFu;
  auto *more = static_cast<uint8_t *>(realloc(bytes_, size_t(grown)));
  if (!more) return false;
  bytes_ = more;
  capacity_ = uint32_t(grown);
  return true;
}

bool QC_Data::append(const void *bytes, uint32_t count) {
  if (count == 0) return true;
  if (uint64_t(length_) + count > 0xFFFFFFFFu || !reserve(length_ + count)) return false;
  memcpy(bytes_ + length_, bytes, count);
  length_ += count;
  return true;
}

bool QC_Data::append_text(const char *text) { return text ? append(text, uint32_t(strlen(text))) : true; }

bool QC_Data::append_uint32(uint32_t value) { return append(&value, 4); }
