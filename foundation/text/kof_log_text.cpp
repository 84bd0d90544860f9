#include "foundation/text/kof_log_text.h"

#include <cstdint>

std::string KOF_log_escaped(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + 8);
  auto byte = [&](unsigned char c) {
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
  };
  auto code_point = [&](uint32_t c) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(c >> shift) & 15];
  };
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        default:
          if (c < 0x20 || c == 0x7F) byte(c);
          else out += char(c);
      }
      ++i;
      continue;
    }
    // A UTF-8 sequence: its length, and whether it is well formed (no
    // overlong form, no surrogate, nothing past U+10FFFF).
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    uint32_t value = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : c & 0x1Fu;
    bool formed = length != 0 && c <= 0xF4 && i + length <= n;
    for (size_t k = 1; formed && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) formed = false;
      value = (value << 6) | (next & 0x3Fu);
    }
    if (formed) {
      static const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
      formed = value >= smallest[length] && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    }
    if (!formed) {
      byte(c);
      ++i;
      continue;
    }
    if ((value >= 0x80 && value <= 0x9F) || value == 0x2028 || value == 0x2029) code_point(value);
    else out.append(text.data() + i, length);
    i += length;
  }
  return out;
}
