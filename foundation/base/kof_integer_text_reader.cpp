// The readers of integers from text, in any base the C readers take.
#include "foundation/base/kof_number_text.h"

#include "foundation/base/kof_c_locale.h"
#include "foundation/base/kof_number_text_parts.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

// Converts the front of a length-bounded text to an integer with strtoll_l and strtoull_l in the C
// locale, so the process locale has no effect. The two 64-bit readers convert; the 32-bit ones
// call them and narrow the result, and the decimal ones pass base 10. A return of 0 leaves the
// caller's value untouched, and that pointer may be null.
extern "C" uint32_t KOF_long_from_text_base(const char *text, uint32_t length, int64_t *value,
                                            int32_t base) {
  if (!valid_base(base)) return 0;
  long long v = 0;
  uint32_t used = parse(text, length, [&](const char *s, char **end) { v = strtoll_l(s, end, base, KOF_c_locale()); });
  if (used && value) *value = v;
  return used;
}

extern "C" uint32_t KOF_unsigned_long_from_text_base(const char *text, uint32_t length,
                                                     uint64_t *value, int32_t base) {
  if (!valid_base(base)) return 0;
  unsigned long long v = 0;
  uint32_t used = parse(text, length, [&](const char *s, char **end) { v = strtoull_l(s, end, base, KOF_c_locale()); });
  if (used && value) *value = v;
  return used;
}

extern "C" uint32_t KOF_parse_unsigned_long(const char *text, uint32_t length, int32_t base, uint64_t *result) {
  // Characters past the 31st never reach the conversion, so a longer run of binary digits is cut
  // short.
  return KOF_unsigned_long_from_text_base(text, length < 31 ? length : 31, result, base);
}

extern "C" uint32_t KOF_int_from_text_base(const char *text, uint32_t length, int32_t *value,
                                           int32_t base) {
  int64_t v = 0;
  uint32_t used = KOF_long_from_text_base(text, length, &v, base);
  // Clamped, not wrapped: "3000000000" gives 2147483647.
  if (used && value) *value = v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int32_t(v));
  return used;
}

extern "C" uint32_t KOF_unsigned_from_text_base(const char *text, uint32_t length, uint32_t *value,
                                                int32_t base) {
  uint64_t v = 0;
  uint32_t used = KOF_unsigned_long_from_text_base(text, length, &v, base);
  // The sign is looked up in the text because v no longer shows it: "-4294967295" arrives as
  // 18446744069414584321, whose low 32 bits are 1, where clamping would give 4294967295.
  if (used && value) {
    // A negated value wraps as the C conversion does; a large one is held at the top.
    if (negative_text(text, length)) *value = uint32_t(v);
    else *value = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(v);
  }
  return used;
}

extern "C" uint32_t KOF_int_from_text(const char *text, uint32_t length, int32_t *value) {
  return KOF_int_from_text_base(text, length, value, 10);
}

extern "C" uint32_t KOF_unsigned_from_text(const char *text, uint32_t length, uint32_t *value) {
  return KOF_unsigned_from_text_base(text, length, value, 10);
}
