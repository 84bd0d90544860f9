// A plain variable read where it is stored, for the evaluations that take
// an operand's value without running its node (operations, sends).
#pragma once

#include "script/core/kos_storage_frame.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_identifier.h"

#include <cstdint>
#include <cstring>

// The value of a plain variable of 1, 2, 4 or 8 bytes as its own
// evaluation puts it in a register: the type's code and the bytes, zero
// above them. NO where that evaluation has more to do (no storage bound,
// a defined function, a wider value, a place outside the frame): the
// caller runs the node instead, which reports as it always has.
inline bool KOS_read_plain_variable(const KOS_Common_Identifier *variable, uint32_t *code, uint64_t *word) {
  const RTK_Type *type = variable->KOS_type;
  const KOS_Storage_Frame *frame = variable->KOS_symbol_storage;
  if (!frame || !type || type->RTK_special_type == RTK_SPECIAL_DEFINED_FUNCTION) return false;
  const uint32_t size = type->RTK_byte_size;
  if (size != 8 && size != 4 && size != 2 && size != 1) return false;
  const uint8_t *bytes = frame->KOS_bytes_at(variable->KOS_storage_offset, size);
  if (!bytes) return false;
  uint64_t value = 0;
  switch (size) {  // fixed moves
    case 8: std::memcpy(&value, bytes, 8); break;
    case 4: {
      uint32_t w;
      std::memcpy(&w, bytes, 4);
      value = w;
      break;
    }
    case 2: {
      uint16_t w;
      std::memcpy(&w, bytes, 2);
      value = w;
      break;
    }
    default: value = *bytes; break;
  }
  *code = uint32_t(type->RTK_r_type);
  *word = value;
  return true;
}
