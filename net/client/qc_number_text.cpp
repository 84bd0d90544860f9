#include "net/client/internal/qc_number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// to_chars writes what printf writes in the C locale, except that
// non-finite values come out as "inf" / "nan" without printf's sign rules
// for NaN; those are spelled here as printf spells them.
uint32_t write_non_finite(char *buffer, double value) {
  const char *text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
  size_t n = std::strlen(text);
  std::memcpy(buffer, text, n);
  return uint32_t(n);
}

}  // namespace

namespace qc_number_text {

uint32_t write_unsigned(char *buffer, uint32_t value) {
  auto result = std::to_chars(buffer, buffer + 31, value);
  return uint32_t(result.ptr - buffer);
}

uint32_t write_fixed(char *buffer, double value) {
  if (!std::isfinite(value)) return write_non_finite(buffer, value);
  // Values beyond 1e20 would not fit 32 bytes in fixed notation.
  if (std::fabs(value) >= 1e20) return write_general(buffer, value);
  auto result = std::to_chars(buffer, buffer + 31, value, std::chars_format::fixed, 6);
  return uint32_t(result.ptr - buffer);
}

uint32_t write_general(char *buffer, double value) {
  if (!std::isfinite(value)) return write_non_finite(buffer, value);
  auto result = std::to_chars(buffer, buffer + 31, value, std::chars_format::general, 10);
  return uint32_t(result.ptr - buffer);
}

}  // namespace qc_number_text
