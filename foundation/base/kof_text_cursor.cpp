#include "foundation/base/kof_text_cursor.h"

#include "foundation/base/kof_c_locale.h"
#include "foundation/base/kof_number_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

bool KOF_Text_Cursor::take(char c) {
  if (at_end() || text_[position_] != c) return false;
  ++position_;
  return true;
}

void KOF_Text_Cursor::skip_spaces(char also) {
  while (!at_end() && (KOF_is_c_space(text_[position_]) || (also && text_[position_] == also)))
    ++position_;
}

size_t KOF_Text_Cursor::take_token(char *buffer, size_t capacity, char also) {
  size_t n = 0;
  while (!at_end() && n + 1 < capacity) {
    char c = text_[position_];
    if (KOF_is_c_space(c) || (also && c == also)) break;
    buffer[n++] = c;
    ++position_;
  }
  if (capacity > 0) buffer[n] = 0;
  return n;
}

// The C functions need a terminator: the run from the position (up to a NUL
// or `limit` characters) is copied into a terminated buffer first.
template <class T, class Convert>
bool KOF_Text_Cursor::read_number(T *value, size_t limit, Convert convert) {
  const size_t available = number_run(limit);
  const char *start = here();
  char small[128];
  std::string large;
  char *buffer = small;
  if (available >= sizeof small) {
    large.assign(start, available);
    buffer = large.data();
  } else {
    if (available) std::memcpy(small, start, available);
    small[available] = 0;
  }
  char *end = buffer;
  T scanned = convert(buffer, &end);
  if (end == buffer) return false;
  *value = scanned;
  position_ += static_cast<size_t>(end - buffer);
  return true;
}

bool KOF_Text_Cursor::read_int(int64_t *value, int base, size_t limit) {
  return read_number(value, limit, [base](const char *b, char **e) {
    return static_cast<int64_t>(strtoll_l(b, e, base, KOF_c_locale()));
  });
}

bool KOF_Text_Cursor::read_unsigned(uint64_t *value, int base, size_t limit) {
  return read_number(value, limit, [base](const char *b, char **e) {
    return static_cast<uint64_t>(strtoull_l(b, e, base, KOF_c_locale()));
  });
}

// The run a number is read from: up to `limit` characters (all when 0),
// ending at a NUL.
size_t KOF_Text_Cursor::number_run(size_t limit) const {
  size_t available = remaining();
  if (limit && limit < available) available = limit;
  const void *nul = available ? std::memchr(here(), 0, available) : nullptr;
  if (nul) available = static_cast<size_t>(static_cast<const char *>(nul) - here());
  return available;
}

// The common decimal form is read where it lies; the rest (hexadecimal,
// inf, nan, out of range) through the C function, which reads the same
// characters and rounds the same way.
// The decimal reader stops at the first character that cannot continue the
// number, a NUL among them, so it reads the run up to the limit as it
// stands (no search for a NUL first): it reads what it would read from the
// run cut at the NUL.
bool KOF_Text_Cursor::read_double(double *value, size_t limit) {
  size_t run = remaining();
  if (limit && limit < run) run = limit;
  if (run <= UINT32_MAX) {
    double v = 0;
    if (uint32_t used = KOF_decimal_double_from_text(here(), uint32_t(run), &v)) {
      *value = v;
      position_ += used;
      return true;
    }
  }
  return read_number(value, limit, [](const char *b, char **e) { return strtod_l(b, e, KOF_c_locale()); });
}

bool KOF_Text_Cursor::read_float(float *value, size_t limit) {
  size_t run = remaining();
  if (limit && limit < run) run = limit;
  if (run <= UINT32_MAX) {
    float v = 0;
    if (uint32_t used = KOF_decimal_float_from_text(here(), uint32_t(run), &v)) {
      *value = v;
      position_ += used;
      return true;
    }
  }
  return read_number(value, limit, [](const char *b, char **e) { return strtof_l(b, e, KOF_c_locale()); });
}
