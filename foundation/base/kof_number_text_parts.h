// The parts the number text writers and readers share: the constants the
// kinds of value are shown by, and the copy of a number's token that the C
// readers take.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr double k_e = 2.718281828459045;
constexpr double k_pi = 3.141592653589793;
constexpr double k_radians_per_degree = 0.0174532925199433;

inline bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Characters a number can be written with: digits, letters (exponents,
// hexadecimal digits, "inf", "nan"), signs, the point, and the brackets of
// "nan(...)".
inline bool is_number_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
         c == '-' || c == '.' || c == '(' || c == ')' || c == '_';
}

// The whole token a C reader may consume from the front of a run (leading
// white space, then the characters of a number), NUL-terminated. Short
// tokens stay on the stack; a longer one is copied whole, never cut.
class Token {
 public:
  Token(const char *source, uint32_t length) {
    small_[0] = 0;
    uint32_t n = 0;
    while (n < length && is_c_space(source[n])) ++n;
    while (n < length && is_number_character(source[n])) ++n;
    if (n >= sizeof small_) {
      large_.reset(new (std::nothrow) char[size_t(n) + 1]);
      if (!large_) return;  // no memory: reads as no number
      text_ = large_.get();
    }
    if (n) std::memcpy(text_, source, n);
    text_[n] = 0;
  }
  char *text() { return text_; }

 private:
  char small_[64];
  std::unique_ptr<char[]> large_;
  char *text_ = small_;
};

template <class Read>
uint32_t parse(const char *text, uint32_t length, Read read) {
  if (length == 0 || !text) return 0;
  Token token(text, length);
  char *start = token.text();
  char *end = start;
  read(start, &end);
  return uint32_t(end - start);
}

inline bool valid_base(int32_t base) { return base == 0 || (base >= 2 && base <= 36); }

// Whether the run (after white space) begins with a minus sign.
inline bool negative_text(const char *text, uint32_t length) {
  uint32_t i = 0;
  while (i < length && is_c_space(text[i])) ++i;
  return i < length && text[i] == '-';
}

}  // namespace
