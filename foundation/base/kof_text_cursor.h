// One C-locale text cursor for every reader of number and date text (date
// readers, coder value text, the defaults store, the point codec, and the
// script scanner to come): white space and numbers are read as the C locale
// defines them, whatever locale the process runs in, and never past the
// given length (the text needs no terminator).
#pragma once

#include <cstddef>
#include <cstdint>

// White space as the C locale classes it: space, \t, \n, \v, \f, \r.
inline bool KOF_is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

class KOF_Text_Cursor {
 public:
  KOF_Text_Cursor(const char *text, size_t length, size_t position = 0)
      : text_(text), length_(text ? length : 0), position_(position) {}

  bool at_end() const { return position_ >= length_; }
  size_t position() const { return position_; }
  void set_position(size_t position) { position_ = position; }
  size_t remaining() const { return at_end() ? 0 : length_ - position_; }
  const char *here() const { return text_ + position_; }
  // The character at the position; 0 at the end.
  char peek() const { return at_end() ? '\0' : text_[position_]; }

  // Moves past `c` when it stands at the position.
  bool take(char c);
  // Moves past C-locale white space (and `also`, when it is not 0).
  void skip_spaces(char also = '\0');
  // Copies the run up to the next white space, `also` or the end (at most
  // capacity - 1 characters, NUL-terminated) and moves past what it copied;
  // answers the number of characters copied.
  size_t take_token(char *buffer, size_t capacity, char also = '\0');

  // Number reads, as strtoll/strtoull/strtod/strtof read in the C locale:
  // leading white space and a sign accepted, overflow saturating as they do.
  // At most `limit` characters from the position are looked at (0: all that
  // remain). On success the value is stored and the position moves past the
  // number; otherwise nothing changes and the answer is false.
  bool read_int(int64_t *value, int base = 10, size_t limit = 0);
  bool read_unsigned(uint64_t *value, int base = 10, size_t limit = 0);
  bool read_double(double *value, size_t limit = 0);
  bool read_float(float *value, size_t limit = 0);

 private:
  template <class T, class Convert>
  bool read_number(T *value, size_t limit, Convert convert);
  size_t number_run(size_t limit) const;

  const char *text_;
  size_t length_;
  size_t position_;
};
