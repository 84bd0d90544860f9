// The mail client's reply reading on arbitrary bytes: the code of the
// last line and whether the reply goes on.
#include "toolkit/online/kot_mail_client.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *text = reinterpret_cast<const char *>(data);
  uint32_t length = uint32_t(size > 4096 ? 4096 : size);
  uint32_t code = KOT_mail_reply_code(text, length);
  if (code > 999) __builtin_trap();
  uint8_t continues = KOT_mail_reply_continues(text, length);
  // A reply that goes on ends with a complete line.
  if (continues && (length == 0 || text[length - 1] != '\n')) __builtin_trap();
  return 0;
}
