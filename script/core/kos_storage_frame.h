// The storage of a scope's declared variables: a zeroed byte block that
// identifiers load from and store into at their symbol's offset.
#pragma once

#include "foundation/core/zq_root.h"

class KOS_Storage_Frame : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOS_Storage_Frame)

  uint8_t *KOS_bytes = nullptr;  // owned
  uint32_t KOS_size = 0;

  // A zeroed frame of `size` bytes (nil bytes for 0).
  KOS_Storage_Frame *KOS_init_with_size(uint32_t size);
  // Grows the frame to `size` bytes (the new bytes zeroed); NO when the
  // memory cannot be had. A frame never shrinks.
  uint8_t KOS_grow_to_size(uint32_t size);
  // The `width` bytes at `offset`, or nil when they do not lie inside.
  uint8_t *KOS_bytes_at(uint32_t offset, uint32_t width) const {
    if (!KOS_bytes || offset > KOS_size || width > KOS_size - offset) return nullptr;
    return KOS_bytes + offset;
  }

 protected:
  ~KOS_Storage_Frame() override;
};
