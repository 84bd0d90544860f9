// The page-view server connection's reply readers on arbitrary bytes: the
// refresh reply (existence, type digit, hexadecimal size).
#include "toolkit/online/kot_page_view_server_connection.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  uint32_t type = 0;
  uint64_t length = 0;
  uint8_t exists = KOT_parse_refresh_reply(reinterpret_cast<const char *>(data), uint32_t(size), &type, &length);
  if (exists && type > 3) __builtin_trap();
  return 0;
}
