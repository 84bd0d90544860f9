/*
 * Converts text between UTF-16 units and bytes, where a number selects the byte encoding. UTF-8
 * work goes one code point at a time through a shared reader and two appenders, while two
 * dispatchers at the end choose the path for an encoding. Decoding is strict: the first malformed
 * sequence makes the call answer false with the output empty. Encoding cannot refuse input, so it
 * writes a substitute for what it cannot express.
 */
#include "foundation/base/kof_text_codec.h"

#include <cstring>

namespace {

bool is_high(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point at units[i] (a surrogate pair counts as one), advancing i;
// an unpaired surrogate gives the substitute.
uint32_t next_code_point(const char16_t *units, size_t count, size_t &i) {
  uint32_t u = units[i++];
  if (is_high(u)) {
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (i < count && is_low(units[i])) return 0x10000 + ((u - 0xD800) << 10) + (units[i++] - 0xDC00);
    // Only the surrogate itself has been consumed, so the unit after it is still read on its own.
    return KOF_UNICODE_SUBSTITUTE;
  }
  if (is_low(u)) return KOF_UNICODE_SUBSTITUTE;
  return u;
}

// Appends without clearing, and leaves the units read so far behind on failure; the caller clears
// in both cases.
bool utf16_bytes_to_units(const char *bytes, size_t count, std::u16string &units) {
  if (count % 2) return false;
  bool swap = false;
  size_t i = 0;
  auto unit_at = [&](size_t k) {
    uint16_t u;
    // Copied rather than cast, since the bytes need not be aligned for 16-bit reads.
    std::memcpy(&u, bytes + k, 2);
    return swap ? uint16_t((u >> 8) | (u << 8)) : u;
  };
  if (count >= 2) {
    // Read in machine order while swap is still false, so 0xFFFE means the opposite order. Without
    // a mark, machine order is assumed.
    uint16_t first = unit_at(0);
    if (first == 0xFEFF) i = 2;
    else if (first == 0xFFFE) swap = true, i = 2;
  }
  units.reserve((count - i) / 2);
  for (; i < count; i += 2) {
    uint16_t u = unit_at(i);
    if (is_high(u)) {
      if (i + 4 > count || !is_low(unit_at(i + 2))) return false;
      units += char16_t(u);
      units += char16_t(unit_at(i + 2));
      i += 2;
    } else if (is_low(u)) {
      return false;
    } else {
      units += char16_t(u);
    }
  }
  return true;
}

}  // namespace

// Needs i < count, as the first byte is read unchecked. On -1, i stays where it was; on success it
// moves past the whole sequence.
int32_t KOF_utf8_next_code_point(const char *bytes, size_t count, size_t &i) {
  unsigned char c = static_cast<unsigned char>(bytes[i]);
  if (c < 0x80) return ++i, c;
  size_t extra;
  int32_t cp;
  if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
  else return -1;
  // The whole sequence must lie within the input.
  if (extra > count - i - 1) return -1;
  for (size_t k = 1; k <= extra; ++k) {
    unsigned char d = static_cast<unsigned char>(bytes[i + k]);
    if ((d & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (d & 0x3F);
  }
  // Smallest value allowed per number of extra bytes, which refuses overlong forms: C0 80 decodes
  // to 0, below 0x80.
  static const int32_t k_least[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < k_least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += extra + 1;
  return cp;
}

// Does not check for surrogates or values above 0x10FFFF. 0x20AC becomes E2 82 AC.
void KOF_utf8_append_code_point(std::string &out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

void KOF_utf16_append_code_point(std::u16string &units, uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    units += char16_t(0xD800 + (cp >> 10));
    units += char16_t(0xDC00 + (cp & 0x3FF));
  } else {
    units += char16_t(cp);
  }
}

bool KOF_utf8_to_utf16(const char *bytes, size_t count, std::u16string &units) {
  units.clear();
  for (size_t i = 0; i < count;) {
    int32_t cp = KOF_utf8_next_code_point(bytes, count, i);
    if (cp < 0) return units.clear(), false;
    KOF_utf16_append_code_point(units, uint32_t(cp));
  }
  return true;
}

void KOF_utf16_to_utf8(const char16_t *units, size_t count, std::string &bytes) {
  bytes.clear();
  // Only a starting size: one unit can need three bytes.
  bytes.reserve(count);
  for (size_t i = 0; i < count;) KOF_utf8_append_code_point(bytes, next_code_point(units, count, i));
}

bool KOF_decode_bytes_to_utf16(const char *bytes, size_t count, uint32_t encoding_index,
                               std::u16string &units) {
  units.clear();
  // A null pointer is accepted only with a zero count.
  if (count && !bytes) return false;
  bool ok;
  switch (encoding_index) {
    case 0:
    case 1:
      ok = true;
      units.reserve(count);
      for (size_t i = 0; i < count && ok; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) ok = false;
        else units += char16_t(c);
      }
      break;
    case 2:
      ok = KOF_utf8_to_utf16(bytes, count, units);
      break;
    case 3:
      ok = utf16_bytes_to_units(bytes, count, units);
      break;
    default:
      ok = false;
  }
  if (!ok) units.clear();
  return ok;
}

void KOF_encode_utf16_to_bytes(const char16_t *units, size_t count, uint32_t encoding_index,
                               std::string &bytes) {
  bytes.clear();
  switch (encoding_index) {
    case 0:
    case 1:
      bytes.reserve(count);
      for (size_t i = 0; i < count;) {
        uint32_t cp = next_code_point(units, count, i);
        // A surrogate pair is one code point, so it yields one substitute, not two.
        bytes += cp < 0x80 ? char(cp) : KOF_ASCII_SUBSTITUTE;
      }
      break;
    case 3: {
      bytes.reserve(2 * count + 2);
      auto put = [&](uint16_t u) { bytes.append(reinterpret_cast<const char *>(&u), 2); };
      // The mark is written even for empty input, giving two bytes in machine order.
      put(0xFEFF);
      for (size_t i = 0; i < count; ++i) {
        uint16_t u = units[i];
        // An unpaired surrogate cannot be written as UTF-16 either.
        if (is_high(u)) {
          if (i + 1 < count && is_low(units[i + 1])) {
            put(u);
            put(units[++i]);
          } else {
            put(KOF_UNICODE_SUBSTITUTE);
          }
        } else {
          put(is_low(u) ? KOF_UNICODE_SUBSTITUTE : u);
        }
      }
      break;
    }
    // Unknown codes fall back to UTF-8 here, whereas decoding refuses them.
    default:
      KOF_utf16_to_utf8(units, count, bytes);
  }
}
