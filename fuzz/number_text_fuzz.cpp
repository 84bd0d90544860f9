// Fuzzes the number parsers: the first byte picks a value kind and a base,
// the rest is the text. A parser reads only the characters it is given
// (AddressSanitizer sees any read past the exact-size copy), answers at most
// 31 of them, and writes its out value only when it answers a count. What
// was read prints back through the writers without overflowing their
// documented buffer sizes.
#include "foundation/base/kof_number_text.h"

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
  check(used <= 31 && used <= n && untouched_on_failure(used, d, d_sentinel));
  float f = 1234.5f;
  used = KOF_float_from_text(p, n, &f);
  check(used <= 31 && used <= n);
  long double ld = 0;
  check(KOF_long_double_from_text(p, n, &ld) <= 31);
  int32_t i = 0;
  check(KOF_int_from_text(p, n, &i) <= 31);
  check(KOF_int_from_text_base(p, n, &i, base) <= 31);
  uint32_t u = 0;
  check(KOF_unsigned_from_text(p, n, &u) <= 31);
  check(KOF_unsigned_from_text_base(p, n, &u, base) <= 31);
  int64_t l = 0;
  check(KOF_long_from_text_base(p, n, &l, base) <= 31);
  uint64_t ul = 0;
  check(KOF_unsigned_long_from_text_base(p, n, &ul, base) <= 31);
  d = d_sentinel;
  used = KOF_double_from_text_by_kind(p, n, &d, kind);
  check(used <= 31 && used <= n);
  used = KOF_float_from_text_by_kind(p, n, &f, kind);
  check(used <= 31 && used <= n);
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
  check(KOF_value_to_text_by_kind(buffer, kind, d) - buffer <= 22);
  return 0;
}
