// Fuzzes the number parsers: the first byte picks a value kind and a base,
// the rest is the text. A parser reads only the characters it is given
// (AddressSanitizer sees any read past the exact-size copy), answers at most
// that many, and writes its out value only when it answers a count. What
// was read prints back through the writers without overflowing their
// documented buffer sizes. A decimal text with a digit first (after a
// minus) reads as std::from_chars reads it, bits and all.
#include "foundation/base/kof_number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

template <class T>
bool untouched_on_failure(uint32_t used, const T &value, const T &sentinel) {
  return used != 0 || std::memcmp(&value, &sentinel, sizeof(T)) == 0;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  uint32_t kind = data[0] % 13;
  int32_t base = int32_t(data[0] >> 3) % 40;  // includes bases the C readers refuse
  std::vector<char> text(data + 1, data + size);  // exact size: no terminator
  const char *p = text.empty() ? nullptr : text.data();
  uint32_t n = uint32_t(text.size());

  const double d_sentinel = 1234.5;
  double d = d_sentinel;
  uint32_t used = KOF_double_from_text(p, n, &d);
  check(used <= n && untouched_on_failure(used, d, d_sentinel));
  if (n) {
    const char *digits = p + (p[0] == '-');
    const bool digit_first = digits < p + n && *digits >= '0' && *digits <= '9';
    const bool hexadecimal = digit_first && digits + 1 < p + n && *digits == '0' && (digits[1] | 0x20) == 'x';
    double peer = 0;
    const std::from_chars_result read = std::from_chars(p, p + n, peer);
    if (digit_first && !hexadecimal && read.ec == std::errc())
      check(used == uint32_t(read.ptr - p) && std::memcmp(&d, &peer, sizeof d) == 0);
  }
  float f = 1234.5f;
  used = KOF_float_from_text(p, n, &f);
  check(used <= n);
  long double ld = 0;
  check(KOF_long_double_from_text(p, n, &ld) <= n);
  int32_t i = 0;
  check(KOF_int_from_text(p, n, &i) <= n);
  check(KOF_int_from_text_base(p, n, &i, base) <= n);
  uint32_t u = 0;
  check(KOF_unsigned_from_text(p, n, &u) <= n);
  check(KOF_unsigned_from_text_base(p, n, &u, base) <= n);
  int64_t l = 0;
  check(KOF_long_from_text_base(p, n, &l, base) <= n);
  uint64_t ul = 0;
  check(KOF_unsigned_long_from_text_base(p, n, &ul, base) <= n);
  d = d_sentinel;
  used = KOF_double_from_text_by_kind(p, n, &d, kind);
  check(used <= n);
  used = KOF_float_from_text_by_kind(p, n, &f, kind);
  check(used <= n);
  check(KOF_find_number_start(p, n) <= n);
  KOF_is_ascii(p, n);
  KOF_needs_text_decoding(p, n);

  // Whatever was read writes back within the documented sizes.
  char buffer[128];
  check(QC_pretty_format_double(buffer, d) - buffer <= 22);
  check(KOF_float_to_text(buffer, f) - buffer <= 22);
  KOF_float_value_to_text_by_kind(buffer, kind, f);
  check(KOF_format_power_notation(buffer, kind % 5, uint32_t(u % 12), nullptr, nullptr, d,
                                  1 + std::fabs(double(f)), 1e-12) - buffer <= 94);
  check(KOF_double_to_fixed_text(buffer, u % 15, d) - buffer <= 22);
  // The exact texts read back to the same value.
  char *end = KOF_double_to_exact_text(buffer, d);
  check(end - buffer <= 24);
  double back = 0;
  check(KOF_double_from_text(buffer, uint32_t(end - buffer), &back) == uint32_t(end - buffer));
  check((std::isnan(back) && std::isnan(d)) || std::memcmp(&back, &d, sizeof d) == 0);
  end = KOF_float_to_exact_text(buffer, f);
  check(end - buffer <= 15);
  float float_back = 0;
  check(KOF_float_from_text(buffer, uint32_t(end - buffer), &float_back) == uint32_t(end - buffer));
  check((std::isnan(float_back) && std::isnan(f)) || std::memcmp(&float_back, &f, sizeof f) == 0);
  check(KOF_value_to_text_by_kind(buffer, kind, d) - buffer <= 22);
  return 0;
}
