// Payloads as the socket layer hands them over: the 128-byte request header
// of the text form, then the text.
#pragma once

#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_root.h"

#include <string>

inline KOF_Bytes *test_payload(const std::string &text) {
  std::string bytes(128, '\0');
  bytes[0] = '1';
  bytes[1] = '1';
  bytes[2] = 2;
  bytes += text;
  return (new KOF_Bytes)->KOF_bytes_init_with_elements_count(reinterpret_cast<const uint8_t *>(bytes.data()),
                                                             uint32_t(bytes.size()));
}

