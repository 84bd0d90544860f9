/*
 * Keeps a zero-filled block of bytes that grows but does not shrink; growing may move it, so
 * pointers into it must be fetched again.
 */
#include "script/core/kos_storage_frame.h"

#include "foundation/core/zq_method.h"

#include <cstdlib>
#include <cstring>

KOS_Storage_Frame *KOS_Storage_Frame::KOS_init_with_size(uint32_t size) {
  KOF_init();
  KOS_bytes = size ? static_cast<uint8_t *>(std::calloc(size, 1)) : nullptr;
  KOS_size = KOS_bytes ? size : 0;
  return this;
}

KOS_Storage_Frame::~KOS_Storage_Frame() { std::free(KOS_bytes); }

uint8_t KOS_Storage_Frame::KOS_grow_to_size(uint32_t size) {
  if (size <= KOS_size) return 1;
  auto *bytes = static_cast<uint8_t *>(std::realloc(KOS_bytes, size));
  if (!bytes) return 0;
  // Clears only the added part: from 8 to 12, bytes 8 to 11.
  std::memset(bytes + KOS_size, 0, size - KOS_size);
  KOS_bytes = bytes;
  KOS_size = size;
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Storage_Frame, ZQ_Root, {}, {})
