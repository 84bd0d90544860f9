/*
 * Draws from getrandom, repeating the call when it is interrupted or gives fewer bytes than asked.
 */
#include "platform/random/zqp_random.h"

#include <errno.h>
#include <string.h>
#include <sys/random.h>

extern "C" {

int ZQP_random_bytes(void *bytes, size_t count) {
  if (!bytes) return count == 0;
  auto *out = static_cast<unsigned char *>(bytes);
  size_t done = 0;
  while (done < count) {
    ssize_t got = getrandom(out + done, count - done, 0);
    if (got > 0) {
      done += size_t(got);
    } else if (got < 0 && errno != EINTR) {
      memset(bytes, 0, count);
      return 0;
    }
  }
  return 1;
}

uint32_t ZQP_random_uint32(void) {
  uint32_t value = 0;
  ZQP_random_bytes(&value, sizeof value);
  return value;
}

uint32_t ZQP_random_uniform(uint32_t bound) {
  if (bound < 2) return 0;
  // Draws below 2^32 mod bound would favour the small results: redrawn.
  uint32_t floor = uint32_t(-bound) % bound;
  for (;;) {
    uint32_t value = ZQP_random_uint32();
    // For bound 10, 2^32 mod 10 is 6: values 0 to 5 are redrawn, and the 4294967290 left split
    // evenly over ten results.
    if (value >= floor) return value % bound;
  }
}
}
