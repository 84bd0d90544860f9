#include "toolkit/coding/kot_text_format.h"

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KOT_TEXT_WIDE_MASKS 1
#endif

namespace {

void print(KOT_Text_Parse_Sink *sink, const char *text) {
  if (sink) sink->KOT_text_print(text, std::strlen(text));
}

size_t skip_space(const char *text, size_t length, size_t p) {
  while (p < length && KOT_is_text_space(static_cast<unsigned char>(text[p]))) ++p;
  return p;
}

#if defined(__SSE2__)
// The white space of sixteen characters: a blank, or a control character
// from tab to carriage return.
inline __m128i white_mask(__m128i block) {
  const __m128i control = _mm_sub_epi8(block, _mm_set1_epi8(9));
  return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(control, _mm_set1_epi8(4)), control),
                      _mm_cmpeq_epi8(block, _mm_set1_epi8(' ')));
}
#endif

// skip_space for runs that may be long (an archive's indentation grows
// with depth): sixteen characters a step once the first is white space.
inline size_t skip_space_run(const char *text, size_t length, size_t p) {
  if (p >= length || !KOT_is_text_space(static_cast<unsigned char>(text[p]))) return p;
#if defined(__SSE2__)
  for (; p + 16 <= length; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + p));
    unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(white_mask(block))) & 0xFFFFu;
    if (other) return p + static_cast<size_t>(__builtin_ctz(other));
  }
#endif
  return skip_space(text, length, p);
}

// The first `c` in text[from, length), or KOT_TEXT_NONE. Most delimiters
// of an archive lie a few characters ahead: the next 32 are looked at in
// two steps before the library's search.
size_t find_byte(const char *text, size_t length, size_t from, char c) {
  if (from >= length) return KOT_TEXT_NONE;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  for (int step = 0; step < 2 && length - from >= 16; ++step) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
    if (mask) return from + static_cast<size_t>(__builtin_ctz(mask));
    from += 16;
    if (from >= length) return KOT_TEXT_NONE;
  }
#endif
  const void *hit = std::memchr(text + from, c, length - from);
  return hit ? static_cast<size_t>(static_cast<const char *>(hit) - text) : KOT_TEXT_NONE;
}

#if defined(__SSE2__)
// A bit for each "{" or "}" among the sixteen characters at `at`.
inline unsigned brace_mask(const char *at) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('{')), _mm_cmpeq_epi8(block, _mm_set1_epi8('}')))));
}
#endif

// The first "{" or "}" in text[from, length), or KOT_TEXT_NONE.
size_t next_brace(const char *text, size_t length, size_t from) {
  size_t i = from;
#if defined(__SSE2__)
  for (; i + 16 <= length; i += 16) {
    unsigned mask = brace_mask(text + i);
    if (mask) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < length; ++i)
    if (text[i] == '{' || text[i] == '}') return i;
  return KOT_TEXT_NONE;
}

bool same(const char *a, size_t a_length, const char *b) {
  size_t b_length = std::strlen(b);
  return a_length == b_length && std::memcmp(a, b, b_length) == 0;
}

// Length of the quoted text at `position` (a quote there), or -1 with the report.
int64_t quoted_length(const char *text, size_t length, size_t position, KOT_Text_Parse_Sink *sink) {
  size_t end = KOT_find_closing_quote(text, length, position);
  if (end == KOT_TEXT_NONE) {
    print(sink, "Dictionary: no raw end quote delimiter (hard parse error).\n");
    return -1;
  }
  return static_cast<int64_t>(end - position);
}

// The key and value lengths (see KOT_text_key_length_at), inline for the parser.
inline int64_t key_length_at(const char *text, size_t length, size_t position,
                             KOT_Text_Parse_Sink *sink) {
  if (position >= length) {
    print(sink, "Dictionary: no raw equal sign delimiter (hard parse error).\n");
    return -1;
  }
  if (text[position] == '"') return quoted_length(text, length, position, sink);
  size_t equal = find_byte(text, length, position, '=');
  if (equal == KOT_TEXT_NONE) {
    print(sink, "Dictionary: no raw equal sign delimiter (hard parse error).\n");
    return -1;
  }
  size_t end = equal;
  while (end > position && KOT_is_text_space(static_cast<unsigned char>(text[end - 1]))) --end;
  return static_cast<int64_t>(end - position);
}

inline int64_t value_length_at(const char *text, size_t length, size_t position,
                               KOT_Text_Parse_Sink *sink) {
  if (position < length && text[position] == '{') {
    size_t end = KOT_find_closing_bracket(text, length, position);
    if (end == KOT_TEXT_NONE) {
      print(sink, "Dictionary: bracket level did not go to 0.\n");
      return -1;
    }
    return static_cast<int64_t>(end - position);
  }
  if (position < length && text[position] == '"')
    return quoted_length(text, length, position, sink);
  size_t semicolon = find_byte(text, length, position, ';');
  if (semicolon == KOT_TEXT_NONE) {
    print(sink, "Dictionary: no raw semicolon delimiter (hard parse error).\n");
    return -1;
  }
  return static_cast<int64_t>(semicolon - position);
}

#if KOT_TEXT_WIDE_MASKS
// The masks of Delimiter_Window for 64 characters, all inside the text,
// with the wider vectors of the processor when it has them (asked once):
// one 64-byte step with AVX-512BW, two 32-byte steps with AVX2.
struct Wide_Masks {
  uint64_t equal, semicolon, space;
};

enum class Wide_Kind : uint8_t { k_none, k_avx2, k_avx512 };

Wide_Kind wide_kind() {
  static const Wide_Kind kind = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw")) return Wide_Kind::k_avx512;
    if (__builtin_cpu_supports("avx2")) return Wide_Kind::k_avx2;
    return Wide_Kind::k_none;
  }();
  return kind;
}

__attribute__((target("avx512bw"))) Wide_Masks wide_masks_avx512(const char *at) {
  const __m512i b = _mm512_loadu_si512(at);
  // White space: a blank, or a control character from tab to carriage
  // return (9 to 13: below 5 once 9 is taken away, as unsigned bytes).
  uint64_t control = _mm512_cmplt_epu8_mask(_mm512_sub_epi8(b, _mm512_set1_epi8(9)), _mm512_set1_epi8(5));
  return {_mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8('=')), _mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8(';')),
          control | _mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8(' '))};
}

__attribute__((target("avx2"))) Wide_Masks wide_masks_avx2(const char *at) {
  Wide_Masks m = {0, 0, 0};
  for (int half = 0; half < 2; ++half) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at + 32 * half));
    const __m256i control = _mm256_sub_epi8(b, _mm256_set1_epi8(9));
    const __m256i white = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(control, _mm256_set1_epi8(4)), control),
                                          _mm256_cmpeq_epi8(b, _mm256_set1_epi8(' ')));
    const int shift = 32 * half;
    m.equal |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('='))))) << shift;
    m.semicolon |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(';'))))) << shift;
    m.space |= uint64_t(uint32_t(_mm256_movemask_epi8(white))) << shift;
  }
  return m;
}
#endif

// The braces and backslashes of 64 characters, all inside the text (bit i
// for the character at `at` + i), for pairing a whole text's brackets.
struct Brace_Masks {
  uint64_t open, close, backslash;
};

#if KOT_TEXT_WIDE_MASKS
__attribute__((target("avx512bw"))) Brace_Masks brace_masks_avx512(const char *at) {
  const __m512i b = _mm512_loadu_si512(at);
  return {_mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8('{')), _mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8('}')),
          _mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8('\\'))};
}

__attribute__((target("avx2"))) Brace_Masks brace_masks_avx2(const char *at) {
  Brace_Masks m = {0, 0, 0};
  for (int half = 0; half < 2; ++half) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at + 32 * half));
    const int shift = 32 * half;
    m.open |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('{'))))) << shift;
    m.close |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('}'))))) << shift;
    m.backslash |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\\'))))) << shift;
  }
  return m;
}
#endif

Brace_Masks brace_masks_plain(const char *at) {
  Brace_Masks m = {0, 0, 0};
#if defined(__SSE2__)
  for (int step = 0; step < 4; ++step) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 16 * step));
    const int shift = 16 * step;
    m.open |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('{'))))) << shift;
    m.close |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('}'))))) << shift;
    m.backslash |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('\\'))))) << shift;
  }
#else
  for (int i = 0; i < 64; ++i) {
    m.open |= uint64_t(at[i] == '{') << i;
    m.close |= uint64_t(at[i] == '}') << i;
    m.backslash |= uint64_t(at[i] == '\\') << i;
  }
#endif
  return m;
}

// Calls visit(i, is_open) for each "{" and "}" of text[0, length) not
// preceded by a backslash, in order, 64 characters a step.
template <class F>
void for_each_unescaped_brace(const char *text, size_t length, F visit) {
#if KOT_TEXT_WIDE_MASKS
  const Wide_Kind wide = wide_kind();
#endif
  uint64_t carry = 0;  // a backslash ends the step before
  size_t i = 0;
  for (; i + 64 <= length; i += 64) {
#if KOT_TEXT_WIDE_MASKS
    const Brace_Masks m = wide == Wide_Kind::k_avx512 ? brace_masks_avx512(text + i)
                          : wide == Wide_Kind::k_avx2 ? brace_masks_avx2(text + i)
                                                      : brace_masks_plain(text + i);
#else
    const Brace_Masks m = brace_masks_plain(text + i);
#endif
    const uint64_t escaped = (m.backslash << 1) | carry;
    carry = m.backslash >> 63;
    uint64_t braces = (m.open | m.close) & ~escaped;
    while (braces) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctzll(braces));
      visit(i + bit, ((m.open >> bit) & 1) != 0);
      braces &= braces - 1;
    }
  }
  for (; i < length; ++i) {
    if ((text[i] == '{' || text[i] == '}') && !(i > 0 && text[i - 1] == '\\')) visit(i, text[i] == '{');
  }
}

// The delimiters of 64 characters of a text at once, as bit masks (bit i
// for the character at base + i), so that the parser steps from one
// delimiter to the next with a few bit operations rather than a load and
// a comparison each. Positions past the text's end are set in every mask:
// a search that meets one answers a position at or past the end.
class Delimiter_Window {
 public:
  enum Kind { k_equal, k_semicolon, k_not_space, k_kinds };

  Delimiter_Window(const char *text, size_t length) : text_(text), length_(length) {}

  // The first position at or after `from` whose character is of `kind`
  // ("=", ";", anything but white space), or a position >= the text's
  // length. Past the window a delimiter is looked for by the byte search
  // (long keys and values), white space by further windows.
  size_t next(Kind kind, size_t from) {
    if (from >= length_) return length_;
    if (from - base_ >= 64 || !loaded_) load(from);
    uint64_t m = masks_[kind] >> (from - base_);
    if (m) return from + static_cast<size_t>(__builtin_ctzll(m));
    from = base_ + 64;  // inside the text: its end would have been a hit
    if (kind != k_not_space) {
      size_t hit = find_byte(text_, length_, from, kind == k_equal ? '=' : ';');
      return hit == KOT_TEXT_NONE ? length_ : hit;
    }
    for (; from < length_; from += 64) {
      load(from);
      if (masks_[kind]) return from + static_cast<size_t>(__builtin_ctzll(masks_[kind]));
    }
    return length_;
  }

 private:
  void load(size_t at) {
    base_ = at;
    loaded_ = true;
    size_t available = length_ - at;
    uint64_t past_end = available < 64 ? ~uint64_t(0) << available : 0;
    uint64_t equal = 0, semicolon = 0, space = 0;
#if KOT_TEXT_WIDE_MASKS
    if (available >= 64 && wide_ != Wide_Kind::k_none) {
      Wide_Masks m = wide_ == Wide_Kind::k_avx512 ? wide_masks_avx512(text_ + at) : wide_masks_avx2(text_ + at);
      masks_[k_equal] = m.equal;
      masks_[k_semicolon] = m.semicolon;
      masks_[k_not_space] = ~m.space;
      return;
    }
#endif
#if defined(__SSE2__)
    if (length_ >= 16) {
      for (size_t offset = 0; offset < 64 && offset < available; offset += 16) {
        // A step that would run past the end is read as the text's last
        // sixteen characters, its bits moved down to the step's start.
        size_t from = offset + 16 <= available ? at + offset : length_ - 16;
        unsigned drop = static_cast<unsigned>(at + offset - from);
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text_ + from));
        auto bits = [&](__m128i hits) {
          return uint64_t(static_cast<unsigned>(_mm_movemask_epi8(hits)) >> drop) << offset;
        };
        equal |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8('=')));
        semicolon |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8(';')));
        space |= bits(white_mask(b));
      }
    } else
#endif
    {
      for (size_t i = 0; i < 64 && i < available; ++i) {
        char c = text_[at + i];
        equal |= uint64_t(c == '=') << i;
        semicolon |= uint64_t(c == ';') << i;
        space |= uint64_t(KOT_is_text_space(static_cast<unsigned char>(c))) << i;
      }
    }
    masks_[k_equal] = equal | past_end;
    masks_[k_semicolon] = semicolon | past_end;
    masks_[k_not_space] = ~space | past_end;
  }

  const char *text_;
  size_t length_;
  size_t base_ = 0;
  bool loaded_ = false;
  uint64_t masks_[k_kinds] = {0, 0, 0};
#if KOT_TEXT_WIDE_MASKS
  Wide_Kind wide_ = wide_kind();
#endif
};

// Reads the entries; keeps the first values of the keys the reports need.
class Parser {
 public:
  Parser(const char *text, size_t length, bool quiet, KOT_Text_Parse_Sink *sink)
      : text_(text), length_(length), quiet_(quiet), sink_(sink), window_(text, length) {}

  KOT_Text_Parse_Result run() {
    KOT_Text_Parse_Result result = {0, 0, 0};
    if (length_ == 0) {
      result.is_empty = 1;
      return result;
    }
    size_t p = skip_space(text_, length_, 0);
    if (p < length_ && text_[p] == '{') {
      ++p;
    } else if (!quiet_) {
      print(sink_, "Dictionary: Top-most bracket missing.\n");
    }
    p = skip_space_run(text_, length_, p);
    if (p < length_ && text_[p] == '}') {
      result.is_empty = 1;
      return result;
    }
    result.did_fail = read_entries(p) ? 0 : 1;
    result.entry_count = count_;
    if (message_) {
      print(sink_, "Dictionary message:\n");
      sink_->KOT_text_print(message_, message_length_);
      print(sink_, "\n");
    }
    return result;
  }

 private:
  bool read_entries(size_t p) {
    while (p < length_ && text_[p] != '}') {
      // A plain key ends at the white space before its "=": the "=" is
      // where the scan after the key stops (only white space lies between).
      int64_t key_length;
      size_t after_key;
      if (text_[p] != '"') {
        size_t equal = window_.next(Delimiter_Window::k_equal, p);
        if (equal >= length_) {
          print(sink_, "Dictionary: no raw equal sign delimiter (hard parse error).\n");
          return fail("Key length could not be determined", p);
        }
        size_t end = equal;
        while (end > p && KOT_is_text_space(static_cast<unsigned char>(text_[end - 1]))) --end;
        key_length = static_cast<int64_t>(end - p);
        after_key = equal;
      } else {
        key_length = quoted_length(text_, length_, p, sink_);
        if (key_length < 0) return fail("Key length could not be determined", p);
        after_key = skip_space(text_, length_, p + static_cast<size_t>(key_length));
        if (after_key >= length_ || text_[after_key] != '=')
          return fail("Intervening = missing", after_key);
      }
      const char *key = text_ + p;
      p = window_.next(Delimiter_Window::k_not_space, after_key + 1);
      // Likewise a plain value ends at its ";".
      int64_t value_length;
      size_t after_value;
      char first = p < length_ ? text_[p] : 0;
      if (p < length_ && first != '{' && first != '"') {
        size_t semicolon = window_.next(Delimiter_Window::k_semicolon, p);
        if (semicolon >= length_) {
          print(sink_, "Dictionary: no raw semicolon delimiter (hard parse error).\n");
          return fail("Length of value could not be determined", p);
        }
        value_length = static_cast<int64_t>(semicolon - p);
        after_value = semicolon;
      } else {
        value_length = p < length_ && first == '{' && sink_ ? bracketed_length(p)
                                                           : value_length_at(text_, length_, p, sink_);
        if (value_length < 0) return fail("Length of value could not be determined", p);
        after_value = skip_space_run(text_, length_, p + static_cast<size_t>(value_length));
      }
      add(key, static_cast<size_t>(key_length), text_ + p, static_cast<size_t>(value_length));
      p = after_value;
      if (p >= length_ || text_[p] != ';') return fail("semicolon terminator not found", p);
      ++p;
      // The rest of the line is skipped. The next line end is looked up
      // only once p has passed the last one found, so the search stays
      // linear in the input also when it is one long line. (A line end
      // right after the ";" is that search's answer.)
      if (p < length_ && text_[p] == '\n') {
        next_line_end_ = p;
      } else if (p > next_line_end_ || next_line_end_ == 0) {
        if (!no_more_line_ends_) {
          next_line_end_ = find_byte(text_, length_, p, '\n');
          if (next_line_end_ == KOT_TEXT_NONE) no_more_line_ends_ = true;
        }
      }
      if (!no_more_line_ends_ && next_line_end_ >= p) p = next_line_end_ + 1;
      p = window_.next(Delimiter_Window::k_not_space, p);
    }
    return true;
  }

  // The length of the bracketed value at p (the sink's closing bracket).
  int64_t bracketed_length(size_t p) {
    size_t end = sink_->KOT_text_closing_bracket(text_, length_, p);
    if (end == KOT_TEXT_NONE || end > length_ || end <= p) {
      print(sink_, "Dictionary: bracket level did not go to 0.\n");
      return -1;
    }
    return static_cast<int64_t>(end - p);
  }
  void add(const char *key, size_t key_length, const char *value, size_t value_length) {
    if (sink_) sink_->KOT_text_entry(key, key_length, value, value_length);
    ++count_;
    if (!message_ && same(key, key_length, "archive_message")) {
      message_ = value;
      message_length_ = value_length;
    }
    if (!error_string_ && same(key, key_length, "archive_error_string")) {
      error_string_ = value;
      error_string_length_ = value_length;
    }
  }

  bool fail(const char *message, size_t at) {
    if (quiet_ || !sink_) return false;
    const std::string line = KOT_text_parse_error_report(message, std::strlen(message), text_ + at, text_,
                                                         text_ + length_, error_string_, error_string_length_);
    sink_->KOT_text_print(line.data(), line.size());
    return false;
  }

  const char *text_;
  size_t length_;
  bool quiet_;
  KOT_Text_Parse_Sink *sink_;
  uint32_t count_ = 0;
  size_t next_line_end_ = 0;
  bool no_more_line_ends_ = false;
  const char *message_ = nullptr;
  size_t message_length_ = 0;
  const char *error_string_ = nullptr;
  size_t error_string_length_ = 0;
  Delimiter_Window window_;
};

}  // namespace

size_t KOT_Text_Parse_Sink::KOT_text_closing_bracket(const char *text, size_t length, size_t open) {
  return KOT_find_closing_bracket(text, length, open);
}

void KOT_Bracket_Table::KOT_clear() {
  built_ = false;
  pairs_.clear();
  hint_ = 0;
}

void KOT_Bracket_Table::KOT_build(const char *text, size_t length, size_t shortest) {
  KOT_clear();
  if (length >= 0xFFFFFFFFu) return;  // beyond the archives' lengths: no table
  if (shortest == 0) {
    // Room for a bracket pair every 64 characters at once, more than an
    // archive's text holds (one a line at most), so the table is not
    // copied while it grows: a block that large is mapped by the
    // allocator, and only the part the pairs reach is ever touched.
    pairs_.reserve(length / 64 + 16);
  }
  open_stack_.clear();
  for_each_unescaped_brace(text, length, [&](size_t i, bool is_open) {
    if (is_open) {
      open_stack_.push_back(static_cast<uint32_t>(pairs_.size()));
      pairs_.push_back({static_cast<uint32_t>(i), 0, 0});
    } else if (!open_stack_.empty()) {
      uint32_t index = open_stack_.back();
      open_stack_.pop_back();
      Pair &pair = pairs_[index];
      if (i + 1 - pair.open < shortest) {
        // Too short to keep: it and the pairs inside it (all after it,
        // all closed) leave the table.
        pairs_.resize(index);
        return;
      }
      pair.close = static_cast<uint32_t>(i + 1);
      pair.next = static_cast<uint32_t>(pairs_.size());
    }
  });
  built_ = true;
}

size_t KOT_Bracket_Table::answer(size_t index) const {
  hint_ = index;
  uint32_t close = pairs_[index].close;
  return close ? close : KOT_TEXT_NONE;
}

size_t KOT_Bracket_Table::index_of(size_t open) const {
  if (!built_ || open >= 0xFFFFFFFFu) return KOT_TEXT_UNKNOWN;
  const uint32_t at = static_cast<uint32_t>(open);
  const size_t i = hint_;
  if (i < pairs_.size() && pairs_[i].open == at) return i;
  auto found = std::lower_bound(pairs_.begin(), pairs_.end(), at,
                                [](const Pair &pair, uint32_t position) { return pair.open < position; });
  if (found == pairs_.end() || found->open != at) return KOT_TEXT_UNKNOWN;
  return static_cast<size_t>(found - pairs_.begin());
}

void KOT_Bracket_Table::KOT_fetch_inner_closes(size_t open, const char *text) const {
  const size_t index = index_of(open);
  if (index == KOT_TEXT_UNKNOWN || !text) return;
  const uint32_t end = pairs_[index].close;
  // The values directly inside, one after another (each pair's `next`
  // steps over its own contents); a level of many values fetches its
  // first few, which the parse meets first.
  constexpr int k_most = 16;
  size_t j = index + 1;
  for (int n = 0; n < k_most && j < pairs_.size() && end != 0 && pairs_[j].open < end; ++n) {
    const Pair &pair = pairs_[j];
    if (pair.close == 0) return;
    __builtin_prefetch(text + pair.close);
    __builtin_prefetch(text + pair.close + 63);
    j = pair.next;
  }
}

size_t KOT_Bracket_Table::KOT_closing_after(size_t open) const {
  if (!built_ || open >= 0xFFFFFFFFu) return KOT_TEXT_UNKNOWN;
  uint32_t at = static_cast<uint32_t>(open);
  size_t count = pairs_.size();
  // From the last answer forward: over a bracket's whole contents when
  // `open` lies after its close, else into them. No pair is passed over
  // that could open at `open`, so meeting a later one (or the end) from
  // below means the table does not hold it.
  size_t i = hint_;
  if (i < count && pairs_[i].open <= at) {
    for (int step = 0; step < 16; ++step) {
      if (i >= count) return KOT_TEXT_UNKNOWN;
      const Pair &pair = pairs_[i];
      if (pair.open == at) return answer(i);
      if (pair.open > at) return KOT_TEXT_UNKNOWN;
      i = pair.close != 0 && pair.close <= at ? pair.next : i + 1;
    }
  }
  auto found = std::lower_bound(pairs_.begin(), pairs_.end(), at,
                                [](const Pair &pair, uint32_t position) { return pair.open < position; });
  if (found == pairs_.end() || found->open != at) return KOT_TEXT_UNKNOWN;
  return answer(static_cast<size_t>(found - pairs_.begin()));
}

std::string KOT_text_parse_error_report(const char *message, size_t message_length, const char *at,
                                        const char *start, const char *end, const char *error_string,
                                        size_t error_string_length) {
  const size_t offset = static_cast<size_t>(at - start);
  std::string line = "Dictionary: ";
  line.append(message, message_length);
  line += " at index: ";
  line += std::to_string(offset);
  line += ", extract:\"";
  size_t n = at < end ? static_cast<size_t>(end - at) : 0;
  if (n > 20) n = 20;
  line.append(at, n);
  line += "\"\n";
  if (error_string) {
    line += "Error string:";
    line.append(error_string, error_string_length);
    line += '\n';
  }
  return line;
}

KOT_Text_Parse_Result KOT_parse_text_dictionary(const char *text, size_t length, bool quiet,
                                                KOT_Text_Parse_Sink *sink) {
  if (!text) length = 0;
  return Parser(text, length, quiet, sink).run();
}

size_t KOT_find_closing_quote(const char *text, size_t length, size_t open) {
  for (size_t i = find_byte(text, length, open + 1, '"'); i != KOT_TEXT_NONE;
       i = find_byte(text, length, i + 1, '"'))
    if (text[i - 1] != '\\') return i + 1;
  return KOT_TEXT_NONE;
}

size_t KOT_find_closing_bracket(const char *text, size_t length, size_t open) {
  uint64_t level = 1;
  for (size_t i = next_brace(text, length, open + 1); i != KOT_TEXT_NONE;
       i = next_brace(text, length, i + 1)) {
    if (text[i - 1] == '\\') continue;
    if (text[i] == '{') {
      ++level;
    } else if (level == 1) {
      return i + 1;
    } else {
      --level;
    }
  }
  return KOT_TEXT_NONE;
}

int64_t KOT_text_key_length_at(const char *text, size_t length, size_t position,
                               KOT_Text_Parse_Sink *sink) {
  return key_length_at(text, length, position, sink);
}

int64_t KOT_text_value_length_at(const char *text, size_t length, size_t position,
                                 KOT_Text_Parse_Sink *sink) {
  return value_length_at(text, length, position, sink);
}

// ---------------------------------------------------------------------------
// Escaped string values.

namespace {

const char k_mark[] = "\"\\e";  // opening quote and mark
constexpr size_t k_mark_length = 3;

char escape_letter(char c) {
  switch (c) {
    case '"': return 'q';
    case '{': return 'o';
    case '}': return 'c';
    case '\\': return 'b';
    default: return 0;
  }
}

char unescape_letter(char c) {
  switch (c) {
    case 'q': return '"';
    case 'o': return '{';
    case 'c': return '}';
    case 'b': return '\\';
    default: return c;
  }
}

}  // namespace

bool KOT_is_escaped_text_value(const char *characters, size_t length) {
  return length >= k_mark_length + 1 && std::memcmp(characters, k_mark, k_mark_length) == 0 &&
         characters[length - 1] == '"';
}

namespace {

// Whether any of the eight bytes of `word` is ";", "{" or "}" (exact: the
// zero-byte test is answered for the word as a whole).
inline bool has_value_stop(uint64_t word) {
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  uint64_t found = 0;
  for (uint64_t c : {uint64_t(';'), uint64_t('{'), uint64_t('}')}) {
    uint64_t x = word ^ (c * ones);
    found |= (x - ones) & ~x & highs;
  }
  return found != 0;
}

}  // namespace

bool KOT_text_value_needs_escape(const char *characters, size_t length) {
  if (length == 0) return false;
  unsigned char first = static_cast<unsigned char>(characters[0]);
  if (KOT_is_text_space(first) || first == '"' || first == '{') return true;
  // Short values (most are) by two overlapping word loads, none outside
  // the value.
  if (length >= 8 && length <= 16) {
    uint64_t head, tail;
    std::memcpy(&head, characters, 8);
    std::memcpy(&tail, characters + length - 8, 8);
    return has_value_stop(head) || has_value_stop(tail);
  }
  if (length >= 4 && length < 8) {
    uint32_t head, tail;
    std::memcpy(&head, characters, 4);
    std::memcpy(&tail, characters + length - 4, 4);
    return has_value_stop(head) || has_value_stop(tail);  // the high bytes are zero: no stop
  }
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i semicolon = _mm_set1_epi8(';');
  for (; i + 16 <= length; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(characters + i));
    if (brace_mask(characters + i) | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, semicolon)))) return true;
  }
#endif
  for (; i < length; ++i) {
    char c = characters[i];
    if (c == ';' || c == '{' || c == '}') return true;
  }
  return false;
}

size_t KOT_escaped_text_value_length(const char *characters, size_t length) {
  size_t n = k_mark_length + 1;
  for (size_t i = 0; i < length; ++i) n += escape_letter(characters[i]) ? 2 : 1;
  return n;
}

size_t KOT_write_escaped_text_value(const char *characters, size_t length, char *out) {
  char *p = out;
  std::memcpy(p, k_mark, k_mark_length);
  p += k_mark_length;
  for (size_t i = 0; i < length; ++i) {
    char letter = escape_letter(characters[i]);
    if (letter) {
      *p++ = '\\';
      *p++ = letter;
    } else {
      *p++ = characters[i];
    }
  }
  *p++ = '"';
  return static_cast<size_t>(p - out);
}

size_t KOT_unescape_text_value(const char *characters, size_t length, char *out) {
  if (!KOT_is_escaped_text_value(characters, length)) {
    if (length) std::memcpy(out, characters, length);
    return length;
  }
  const char *p = characters + k_mark_length;
  const char *end = characters + length - 1;
  char *o = out;
  while (p < end) {
    if (*p == '\\' && p + 1 < end) {
      *o++ = unescape_letter(p[1]);
      p += 2;
    } else {
      *o++ = *p++;
    }
  }
  return static_cast<size_t>(o - out);
}
