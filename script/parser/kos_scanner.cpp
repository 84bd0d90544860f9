/*
 * Cuts source text into classified tokens and offers the searches, word lookups and escape
 * decoding that go with them. The text functions work on a half-open range from start to end and
 * answer a position in it, with the end usually meaning "not found". KOS_scan_token looks at the
 * first byte and handles grouping and quoted constants itself, then passes numbers to scan_number
 * and the rest to scan_word. The skipping and searching functions share the helpers that find the
 * end of a constant or comment, so quotes and nested comments are treated alike in them. The
 * lookups answer an index into a caller's table, or -1.
 */
#include "script/parser/kos_scanner.h"

#include "foundation/collections/kof_string.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/core/kof_console.h"
#include "script/core/kos_syntax_kinds.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The cast to unsigned char is needed here and in the similar tests: a plain char above 127 may be
// negative, and the ctype functions are undefined for such values.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_alpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

// The runaway messages of one search family.
struct Messages {
  const char *string_runaway;
  const char *character_runaway;
};

// Each search family has its own pair of texts, so the printed line tells which search met the
// unclosed constant.
const Messages k_forward = {"Forward Search: Runaway string constant section.",
                            "Forward Search: Runaway character constant section."};
const Messages k_balanced = {"Forward Search BP: Runaway string constant section.",
                             "Forward Search BP: Runaway character constant section."};
const Messages k_string_search = {"String Search: Runaway string constant section.",
                                  "String Search: Runaway character constant section."};
const Messages k_first_parsable = {"First Parsable Character: Runaway string constant section.",
                                   "First Parsable Character: Runaway single-quoted section."};

void say(const char *line) { std::printf("%s\n", line); }

// The closing double quote of a string constant opened at `open`: the first
// one preceded by an even number of backslashes (counted back towards the
// opening quote); nil when the range ends first.
const char *string_close(const char *open, const char *end) {
  // In "a\"b" the inner quote follows one backslash and is passed over. In "a\\" the last quote
  // follows two, which form an escaped backslash, so it closes the constant.
  for (const char *p = open + 1; p < end; ++p) {
    if (*p != '"') continue;
    uint32_t backslashes = 0;
    for (const char *q = p - 1; q > open && *q == '\\'; --q) ++backslashes;
    if (backslashes % 2 == 0) return p;
  }
  return nullptr;
}

// The closing single quote of a character constant opened at `open`: the
// first one not preceded by a backslash, or preceded by a doubled one.
const char *character_close(const char *open, const char *end) {
  for (const char *p = open + 1; p < end; ++p) {
    if (*p != '\'') continue;
    if (p[-1] != '\\' || p == open + 1) return p;
    // For '\\' the closing quote has two backslashes before it and is accepted. For '\'' the byte
    // two back from the middle quote is the opening quote itself, so the search goes on to the
    // last one.
    if (p - 2 > open && p[-2] == '\\') return p;
  }
  return nullptr;
}

// The position after a comment that starts at p ("/*" nests, "//" runs
// past its line feed); nil when p opens no comment.
const char *comment_end(const char *p, const char *end) {
  // At least two bytes are needed to open a comment, so a "/" that ends the range is an ordinary
  // byte.
  if (p + 1 >= end || p[0] != '/') return nullptr;
  if (p[1] == '/') {
    const char *q = p + 2;
    while (q < end && *q != '\n') ++q;
    return q < end ? q + 1 : end;
  }
  if (p[1] != '*') return nullptr;
  uint32_t depth = 0;
  const char *q = p;
  while (q < end) {
    if (q + 1 < end && q[0] == '/' && q[1] == '*') {
      ++depth;
      q += 2;
    } else if (q + 1 < end && q[0] == '*' && q[1] == '/') {
      q += 2;
      if (--depth == 0) return q;
    } else {
      ++q;
    }
  }
  // An unclosed block comment takes the rest of the range, without a message.
  return end;
}

// Steps over the constant or comment at p. Answers the position after it,
// p itself when there is none there, or nil after a runaway constant
// (its message printed) for the caller to decide.
const char *skip_quoted_or_comment(const char *p, const char *end, const Messages &messages,
                                   bool *runaway) {
  *runaway = false;
  if (*p == '"') {
    const char *close = string_close(p, end);
    if (close) return close + 1;
    say(messages.string_runaway);
    *runaway = true;
    // After a runaway the answer is the end of the range, not nil, and the flag is set. Callers
    // that want to resume elsewhere must test the flag, because the position alone looks like a
    // constant that closed at the very end.
    return end;
  }
  if (*p == '\'') {
    const char *close = character_close(p, end);
    if (close) return close + 1;
    say(messages.character_runaway);
    *runaway = true;
    return end;
  }
  // Reached only when p holds no quote. A caller that gets p back must step forward itself, or its
  // loop would stand still.
  if (const char *after = comment_end(p, end)) return after;
  return p;
}

// Whether text at p starts a template marker "<T>", "<TC>" or "<C>";
// answers its length or 0.
uint32_t template_marker(const char *p, const char *end) {
  // No marker is the beginning of another, so their order does not affect the result. The length
  // is checked before the compare to stay inside the range.
  static const char *const markers[] = {"<TC>", "<T>", "<C>"};
  for (const char *m : markers) {
    const size_t n = std::strlen(m);
    if (size_t(end - p) >= n && std::memcmp(p, m, n) == 0) return uint32_t(n);
  }
  return 0;
}

// Step 15: a word at p (identifier, operator, directive word or an
// unrecognised run).
const char *scan_word(const char *p, const char *end, uint32_t *kind, uint32_t *token_class) {
  if (p >= end) {
    *kind = KOS_SK_UNKNOWN;
    *token_class = KOS_TC_UNRECOGNISED;
    return end;
  }
  uint32_t marker = template_marker(p, end);
  // Markers count as part of the word, at its start or inside it, so "List<T>" is a single
  // template identifier and its "<" never reaches the operator search.
  if (is_alpha(*p) || *p == '_' || *p == '$' || marker) {
    bool templated = false;
    const char *q = p;
    while (q < end) {
      if ((marker = template_marker(q, end)) != 0) {
        templated = true;
        q += marker;
      } else if (KOS_is_word_character(*q)) {
        ++q;
      } else {
        break;
      }
    }
    // Only the exact six bytes become the operator; "sizeof_x" has a longer run and stays an
    // identifier.
    if (!templated && q - p == 6 && std::memcmp(p, "sizeof", 6) == 0) {
      *kind = KOS_SK_SIZE_OF;
      *token_class = KOS_TC_OPERATOR;
    } else {
      *kind = KOS_SK_IDENTIFIER;
      *token_class = templated ? KOS_TC_TEMPLATE_IDENTIFIER : KOS_TC_IDENTIFIER;
    }
    return q;
  }
  uint32_t best = 0, best_length = 0;
  // Longest match over the table: a longer operator wins over a shorter one that begins it,
  // wherever the two stand. Between equal lengths the earlier record is kept, because the
  // comparison is strict.
  for (uint32_t k = KOS_FIRST_SCANNED_OPERATOR; k <= KOS_LAST_SCANNED_OPERATOR; ++k) {
    const KOS_Syntax_Kind_Record &r = KOS_syntax_kind_table[k];
    if (r.text_length > best_length && r.text_length <= size_t(end - p) &&
        std::memcmp(p, r.text, r.text_length) == 0) {
      best = k;
      best_length = r.text_length;
    }
  }
  if (best_length) {
    *kind = best;
    *token_class = KOS_TC_OPERATOR;
    return p + best_length;
  }
  // Tried after the operators, so a table operator that begins with "@" would be taken first. The
  // "@@" is part of the answered word.
  if (end - p >= 3 && p[0] == '@' && p[1] == '@' && (is_alpha(p[2]) || p[2] == '_' || p[2] == '$')) {
    const char *q = p + 2;
    while (q < end && KOS_is_word_character(*q)) ++q;
    *kind = KOS_SK_IDENTIFIER;
    *token_class = KOS_TC_DIRECTIVE_WORD;
    return q;
  }
  // The run stops at white space or a quote, so a constant that follows directly is still scanned
  // as its own token.
  const char *q = p;
  while (q < end && !is_space(*q) && *q != '"' && *q != '\'') ++q;
  *kind = KOS_SK_UNKNOWN;
  *token_class = KOS_TC_UNRECOGNISED;
  return q;
}

uint64_t read_unsigned(const char *start, const char *end, int32_t base) {
  uint64_t value = 0;
  // At most 31 bytes are converted. That covers a 64-bit value in each base used here, the longest
  // being 22 octal digits and the leading zero.
  const uint32_t length = uint32_t(end - start < 31 ? end - start : 31);
  KOF_unsigned_long_from_text_base(start, length, &value, base);
  return value;
}

// Steps 11 to 14: a number starting at p; nil when the run is no number.
const char *scan_number(const char *p, const char *end, uint32_t *token_class) {
  // First collects the longest run that could be a number, then takes off a suffix, then classes
  // what remains. The run is deliberately wide: letters are let in and judged only afterwards.
  uint32_t dots = (*p == '.') ? 1 : 0;
  uint32_t exponents = (*p == 'e' || *p == 'E') ? 1 : 0;
  uint32_t signs = 0;
  const char *q = p + 1;
  while (q < end) {
    const char c = *q;
    if (is_alnum(c)) {
      if (c == 'e' || c == 'E') ++exponents;
      ++q;
    } else if (c == '.') {
      if (dots) {
        // A second dot marks the run as no plain fraction: "1.2.3" stops after "1.2" with dots at
        // 2, fails the tests below and answers nil.
        dots = 2;
        break;
      }
      dots = 1;
      ++q;
    } else if ((c == '+' || c == '-') && (q[-1] == 'e' || q[-1] == 'E') && exponents == 1 &&
               signs < 2) {
      ++signs;
      ++q;
    } else {
      break;
    }
  }
  const char *run_end = q;
  const size_t run_length = size_t(run_end - p);
  uint32_t suffix = 0;  // 1 U, 2 L, 3 UL
  size_t suffix_length = 0;
  // The two-letter suffix is tried first, otherwise "10UL" would be read as having only the suffix
  // L. Either order and either case is accepted.
  if (run_length >= 3) {
    const char a = upper(run_end[-2]), b = upper(run_end[-1]);
    if ((a == 'U' && b == 'L') || (a == 'L' && b == 'U')) {
      suffix = 3;
      suffix_length = 2;
    }
  }
  if (!suffix) {
    const char b = upper(run_end[-1]);
    if (b == 'U') suffix = 1;
    if (b == 'L') suffix = 2;
    if (suffix) suffix_length = 1;
  }
  if (suffix_length >= run_length) return nullptr;
  const char *digits_end = run_end - suffix_length;
  const size_t digits = size_t(digits_end - p);
  auto all = [&](const char *from, bool (*test)(char)) {
    for (const char *r = from; r < digits_end; ++r)
      if (!test(*r)) return false;
    return true;
  };
  // A written suffix decides the class by itself. Without one the value does: 2147483647 keeps the
  // plain class and 2147483648 gets the long one, as does 0xFFFFFFFF.
  auto integral = [&](uint32_t plain, uint32_t u, uint32_t l, uint32_t ul, int32_t base) {
    if (suffix == 1) return u;
    if (suffix == 2) return l;
    if (suffix == 3) return ul;
    return read_unsigned(p, run_end, base) > 2147483647ull ? l : plain;
  };
  // Hexadecimal must be tested before the floating forms, because its digits may include "e":
  // 0x1e5 has an exponent count of 1 but is an integer. A bare "0x" has too few bytes and is
  // refused further on.
  if (digits > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && all(p + 2, is_hex)) {
    *token_class = integral(KOS_TC_INT_HEX, KOS_TC_UNSIGNED_HEX, KOS_TC_LONG_HEX, KOS_TC_ULONG_HEX, 16);
  } else if (dots == 1 || exponents == 1) {
    // The "f" is read from the last byte because it is not among the suffixes taken off above, so
    // "1.5f" is a float and "1.5L" a long double.
    const char last = upper(run_end[-1]);
    *token_class = last == 'F' ? KOS_TC_FLOAT : suffix == 2 ? KOS_TC_LONG_DOUBLE : KOS_TC_DOUBLE;
  } else if (digits > 1 && p[0] == '0' && all(p, is_octal)) {
    *token_class = integral(KOS_TC_INT_OCTAL, KOS_TC_UNSIGNED_OCTAL, KOS_TC_LONG_OCTAL,
                            KOS_TC_ULONG_OCTAL, 8);
  } else if (all(p, is_digit)) {
    *token_class = integral(KOS_TC_INT_DECIMAL, KOS_TC_UNSIGNED_DECIMAL, KOS_TC_LONG_DECIMAL,
                            KOS_TC_ULONG_DECIMAL, 10);
  } else {
    return nullptr;
  }
  return run_end;
}

// The end of the numeric run at p, for a run that is no number.
const char *number_run_end(const char *p, const char *end) {
  // Walks the same kind of run as scan_number but classes nothing, so KOS_scan_token can find
  // where a refused run stopped.
  uint32_t dots = (*p == '.') ? 1 : 0, exponents = 0, signs = 0;
  const char *q = p + 1;
  while (q < end) {
    const char c = *q;
    if (is_alnum(c)) {
      if (c == 'e' || c == 'E') ++exponents;
      ++q;
    } else if (c == '.' && !dots) {
      dots = 1;
      ++q;
    } else if ((c == '+' || c == '-') && (q[-1] == 'e' || q[-1] == 'E') && exponents == 1 &&
               signs < 2) {
      ++signs;
      ++q;
    } else {
      break;
    }
  }
  return q;
}

// The value of the escape whose byte after the backslash is at p; *used
// receives how many bytes after the backslash it took; *kept is set when
// the escape is not decoded (the backslash stays).
char escape_value(const char *p, const char *end, uint32_t *used, bool *kept) {
  *kept = false;
  *used = 1;
  // The caller must make sure that at least one byte follows the backslash, since *p is read
  // without a test.
  switch (*p) {
    case '"': return 34;
    case '\'': return 39;
    case '\\': return 92;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: break;
  }
  if (is_octal(*p)) {
    uint32_t n = 1, value = uint32_t(*p - '0');
    // Takes up to three octal digits: "\101" gives 65 with 3 bytes used, and "\18" gives 1 with 1
    // byte used, leaving the "8" as text.
    while (n < 3 && p + n < end && is_octal(p[n])) {
      value = value * 8 + uint32_t(p[n] - '0');
      ++n;
    }
    // Values from 128 up are not decoded: "\200" is 128, so the backslash is kept and the digits
    // remain as they were written.
    if (value < 128) {
      *used = n;
      if (value == 58) return 124;  // ":" reads as "|"
      if (value == 64) return 95;   // "@" reads as "_"
      return char(value);
    }
    *used = 0;
    *kept = true;
    return '\\';
  }
  *used = 0;
  *kept = true;
  return '\\';
}

}  // namespace

bool KOS_is_word_character(char c) { return is_alnum(c) || c == '_' || c == '$'; }

// Neither white space nor comments are stepped over here, so the caller skips them first, for
// example with KOS_skip_white_and_comments. The kind and class are set on each path, and a null or
// empty range answers start with the unknown codes.
extern "C" const char *KOS_scan_token(const char *start, const char *end, uint32_t *syntax_kind,
                                      uint32_t *token_class) {
  *syntax_kind = KOS_SK_UNKNOWN;
  *token_class = KOS_TC_UNRECOGNISED;
  if (!start || start >= end) return start;
  const char c = *start;
  switch (c) {
    case '[': case ']': case '{': case '}': case '(': case ')':
      *syntax_kind = KOS_SK_GROUPING;
      *token_class = KOS_TC_GROUPING;
      return start + 1;
    case ';':
      *syntax_kind = KOS_SK_STATEMENT_TERMINATOR;
      *token_class = KOS_TC_STATEMENT_TERMINATOR;
      return start + 1;
    case '#':
      *syntax_kind = KOS_SK_DELIMITER;
      *token_class = KOS_TC_HASH;
      return start + 1;
    case '"': {
      *syntax_kind = KOS_SK_CONSTANTS;
      *token_class = KOS_TC_STRING;
      const char *close = string_close(start, end);
      if (close) return close + 1;
      KOF_console_printf("Token Scan: Runaway string constant section.\n");
      // An unclosed string takes the whole rest of the range and still carries the string class.
      return end;
    }
    case '\'': {
      *syntax_kind = KOS_SK_CONSTANTS;
      *token_class = KOS_TC_CHARACTER;
      if (end - start >= 2 && start[1] != '\\') {
        // An unescaped constant is exactly three bytes, such as 'a'. Otherwise the token is the
        // quote alone and scanning can resume at the byte after it.
        if (end - start >= 3 && start[2] == '\'') return start + 3;
        KOF_console_printf("Token Scan: Malformed non-escaped character constant.\n");
        return start + 1;
      }
      // Four-byte escapes such as '\n' and '\'' end here. Octal ones are left to the loop below,
      // which takes '\0' as four bytes and '\101' as six.
      if (end - start >= 4 && start[3] == '\'' && !is_octal(start[2])) return start + 4;
      // An escape of one to three octal digits, or a one-byte escape.
      if (end - start >= 3) {
        const char *q = start + 2;
        uint32_t n = 0;
        while (n < 3 && q < end && is_octal(*q)) {
          ++q;
          ++n;
        }
        if (n == 0 && q < end) ++q;
        if (q < end && *q == '\'') return q + 1;
      }
      // A lone quote at the end of the range arrives here, because the unescaped test above needs
      // a second byte.
      if (end - start < 2) {
        KOF_console_printf("Token Scan: Malformed non-escaped character constant.\n");
        return start + 1;
      }
      say("Token Scan: Malformed escaped character constant.");
      return start + 1;
    }
    default: break;
  }
  // A dot starts a number only when a digit follows: ".5" is a constant, while the dot of "a.b"
  // goes to the word scan.
  if (is_digit(c) || (c == '.' && end - start >= 2 && is_digit(start[1]))) {
    *syntax_kind = KOS_SK_CONSTANTS;
    if (const char *number_end = scan_number(start, end, token_class)) return number_end;
    // Not a number: the token keeps its start; the word scan after the run
    // decides its end and codes.
    return scan_word(number_run_end(start, end), end, syntax_kind, token_class);
  }
  // "NAN" or "NaN" as a whole word is a double constant ("NaN_1" is a name).
  if (end - start >= 3 && c == 'N' && (start[1] == 'A' || start[1] == 'a') && start[2] == 'N' &&
      (end - start == 3 || !KOS_is_word_character(start[3]))) {
    *syntax_kind = KOS_SK_CONSTANTS;
    *token_class = KOS_TC_DOUBLE;
    return start + 3;
  }
  return scan_word(start, end, syntax_kind, token_class);
}

extern "C" const char *KOS_skip_white(const char *start, const char *end, uint32_t *only_white) {
  // Comments stop this skip, so the flag is 1 even when nothing was skipped. A null flag pointer
  // is allowed.
  if (only_white) *only_white = 1;
  while (start < end && is_space(*start)) ++start;
  return start;
}

extern "C" const char *KOS_skip_white_and_comments(const char *start, const char *end,
                                                   uint32_t *only_white) {
  uint32_t white = 1;
  while (start < end) {
    if (is_space(*start)) {
      ++start;
    } else if (const char *after = comment_end(start, end)) {
      // The flag reports what was stepped over, not what was found: it drops to 0 as soon as one
      // comment is passed.
      white = 0;
      start = after;
    } else {
      break;
    }
  }
  if (only_white) *only_white = white;
  return start;
}

extern "C" const char *KOS_first_parsable_character(const char *start, const char *end,
                                                    uint32_t *only_white) {
  uint32_t white = 1;
  while (start < end) {
    if (is_space(*start)) {
      ++start;
      continue;
    }
    bool runaway = false;
    const char *after = skip_quoted_or_comment(start, end, k_first_parsable, &runaway);
    // An unchanged position means a parsable byte was found. A runaway needs no test of its own,
    // since it answers the end and the loop stops there.
    if (after == start) break;
    white = 0;
    start = after;
  }
  if (only_white) *only_white = white;
  return start;
}

extern "C" const char *KOS_skip_to_directive(const char *start, const char *end,
                                             uint32_t *only_blanks) {
  // Looks at raw bytes, so an "@@" inside a constant or comment is found too. Only the space
  // counts as a blank; a tab or line feed clears the flag.
  uint32_t blanks = 1;
  const char *p = start;
  while (p && end - p >= 2) {
    if (*p == ' ') {
      ++p;
    } else if (p[0] == '@' && p[1] == '@') {
      break;
    } else if (*p == '@') {
      // Two bytes can be skipped at once: the second is known not to be "@", so no "@@" can start
      // there.
      p += 2;
      blanks = 0;
    } else {
      ++p;
      blanks = 0;
    }
  }
  // A single byte left over cannot hold "@@", so the answer moves to the end, which means no
  // directive was found.
  if (p && end - p == 1) ++p;
  if (only_blanks) *only_blanks = blanks;
  return p;
}

extern "C" const char *KOS_forward_search(char c, const char *start, const char *end) {
  const char *p = start;
  while (p < end) {
    // A quote that is itself the wanted character is not treated as the start of a constant, so
    // searching for a quote finds the first one outside comments and constants of the other kind.
    if ((*p == '"' || *p == '\'') && *p != c) {
      bool runaway = false;
      p = skip_quoted_or_comment(p, end, k_forward, &runaway);
      if (runaway) return end;
      continue;
    }
    if (const char *after = comment_end(p, end)) {
      p = after;
      continue;
    }
    if (*p == c) return p;
    ++p;
  }
  return end;
}

extern "C" const char *KOS_forward_search_at_line_start(char c, const char *start, const char *end) {
  const char *p = start;
  while (p < end) {
    const char *hit = KOS_forward_search(c, p, end);
    if (hit >= end) return end;
    // A hit on the very first byte does not count, because the byte before it lies outside the
    // range. Other hits on the wrong column are passed and the search resumes one byte later.
    if (hit > start && hit[-1] == '\n') return hit;
    p = hit + 1;
  }
  return end;
}

// To find a closing bracket, start on its opening one, not after it. In "(a(b)c)" a search for ")"
// sees the depth go 1, 2, 1, 0 and answers the last byte; started one byte later, the depth there
// would be -1 and would not match.
extern "C" const char *KOS_forward_search_balanced(char c, const char *start, const char *end) {
  int64_t parentheses = 0, braces = 0;
  const char *p = start;
  while (p < end) {
    if (*p == '"' || *p == '\'' || (*p == '/' && comment_end(p, end))) {
      bool runaway = false;
      const char *after = skip_quoted_or_comment(p, end, k_balanced, &runaway);
      if (runaway) return end;
      if (after != p) {
        p = after;
        continue;
      }
    }
    const char ch = *p;
    // Closers are counted before the test and openers after it, so a wanted bracket of either kind
    // is tested at the outer depth.
    if (ch == ')') --parentheses;
    if (ch == '}') --braces;
    if (ch == c && parentheses == 0 && braces == 0) return p;
    if (ch == '(') ++parentheses;
    if (ch == '{') ++braces;
    ++p;
  }
  return end;
}

// Finds the text only outside parentheses, braces, constants and comments. No word boundary is
// checked, and an empty or null text answers the end.
extern "C" const char *KOS_search_string(const char *text, const char *start, const char *end) {
  if (!text) return end;
  const size_t n = std::strlen(text);
  int64_t parentheses = 0, braces = 0;
  const char *p = start;
  while (p < end) {
    const char ch = *p;
    if (ch == '"' || ch == '\'' || (ch == '/' && comment_end(p, end))) {
      bool runaway = false;
      const char *after = skip_quoted_or_comment(p, end, k_string_search, &runaway);
      // A runaway constant: the search goes on at the next byte.
      p = runaway ? p + 1 : after;
      continue;
    }
    // Brackets are counted and passed before the compare, so a search text that begins with one is
    // never matched.
    if (ch == '(' || ch == ')' || ch == '{' || ch == '}') {
      parentheses += (ch == '(') - (ch == ')');
      braces += (ch == '{') - (ch == '}');
      ++p;
      continue;
    }
    if (parentheses == 0 && braces == 0 && n > 0 && size_t(end - p) >= n &&
        std::memcmp(p, text, n) == 0)
      return p;
    ++p;
  }
  return end;
}

extern "C" const char *KOS_search_after_last(char c, const char *start, const char *last) {
  // The last position is inclusive, unlike the ends used elsewhere. One byte before start is still
  // accepted and means an empty range, which answers start.
  if (!start || !last || last + 1 < start) return nullptr;
  const char *end = last + 1;
  const char *answer = start;
  const char *p = start;
  while (p < end) {
    const char *hit = KOS_forward_search(c, p, end);
    if (hit >= end) break;
    // Each hit moves the answer on: for "." in "a.b.c" it ends at the "c". With no hit it stays at
    // start.
    answer = hit + 1;
    p = hit + 1;
  }
  return answer;
}

namespace {

// Orders by bytes, then puts the shorter word first, so "int" comes before "int_x".
// KOS_search_word needs its table sorted in exactly this order.
int compare_entry(const KOS_Word_Entry &entry, const char *characters, uint32_t length) {
  const uint32_t common = entry.length < length ? entry.length : length;
  const int c = common ? std::memcmp(entry.characters, characters, common) : 0;
  if (c != 0) return c;
  if (entry.length == length) return 0;
  return entry.length < length ? -1 : 1;
}

// An entry begins the text as a whole word: the text ends after it or the
// next byte is not a word character ("_" and "$" are word characters, so
// "int_x" is not the word "int").
bool begins_as_word(const KOS_Word_Entry &entry, const char *start, const char *end) {
  if (entry.length == 0 || size_t(end - start) < entry.length) return false;
  if (std::memcmp(start, entry.characters, entry.length) != 0) return false;
  const char *after = start + entry.length;
  return after == end || is_space(*after) || !KOS_is_word_character(*after);
}

}  // namespace

// Tries the entries in table order and answers the first that fits, so the table need not be
// sorted. Order matters if one entry is followed by a non-word byte in another, as "a" is in
// "a-b".
extern "C" int32_t KOS_match_word_prefix(const char *start, const char *end,
                                         const KOS_Word_Table *table) {
  if (!table || !start) return -1;
  for (uint32_t i = 0; i < table->count; ++i)
    if (begins_as_word(table->entries[i], start, end)) return int32_t(i);
  return -1;
}

// An exact search from the first entry on, for tables in any order. Null characters are accepted
// with a length of 0, and compare_entry then reads no bytes.
extern "C" int32_t KOS_find_word(const char *characters, uint32_t length, const KOS_Word_Table *table) {
  if (!table || (!characters && length)) return -1;
  for (uint32_t i = 0; i < table->count; ++i)
    if (compare_entry(table->entries[i], characters, length) == 0) return int32_t(i);
  return -1;
}

extern "C" int32_t KOS_search_word(const char *characters, uint32_t length, const KOS_Word_Table *table) {
  if (!table || (!characters && length)) return -1;
  // Binary search over the half-open span from low to high. An unsorted table can miss a word that
  // it holds.
  uint32_t low = 0, high = table->count;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const int c = compare_entry(table->entries[middle], characters, length);
    if (c == 0) return int32_t(middle);
    if (c < 0) low = middle + 1;
    else high = middle;
  }
  return -1;
}

extern "C" int32_t KOS_search_word_prefix(const char *start, const char *end,
                                          const KOS_Word_Table *table) {
  if (!table || !start || start >= end) return -1;
  // The word at the start of the text, then an exact search.
  const char *q = start;
  while (q < end && KOS_is_word_character(*q)) ++q;
  // A text that begins with a non-word byte gives an empty word, which the exact search could not
  // use, so the entries are tried one by one.
  if (q == start) {
    // A word of other bytes (such as "@@class"): try the entries that fit.
    for (uint32_t i = 0; i < table->count; ++i)
      if (begins_as_word(table->entries[i], start, end)) return int32_t(i);
    return -1;
  }
  // The whole run is looked up, so "int_x" does not find "int". This path needs a sorted table.
  return KOS_search_word(start, uint32_t(q - start), table);
}

extern "C" int32_t KOS_match_block_separator(const char *start, const char *end,
                                             const KOS_Block_Table *table) {
  if (!table || !start || table->count < 2) return -1;
  // Entry 0 is never tried, so an answer is at least 1. The first fitting opening wins, so a
  // longer opening must stand before a shorter one that begins it.
  for (uint32_t i = 1; i < table->count; ++i) {
    const KOS_Block_Separator &e = table->entries[i];
    if (e.opening_length && size_t(end - start) >= e.opening_length &&
        std::memcmp(start, e.opening, e.opening_length) == 0)
      return int32_t(i);
  }
  return -1;
}

extern "C" char KOS_character_constant_value(const char *body, uint32_t length) {
  if (!body || length == 0) return 0;
  // A backslash that is the whole body stands for itself.
  if (body[0] != '\\' || length < 2) return body[0];
  uint32_t used = 0;
  bool kept = false;
  // Only the first character or escape of the body counts. An escape that is not decoded, such as
  // "\x", answers the backslash.
  return escape_value(body + 1, body + length, &used, &kept);
}

extern "C" void KOS_decode_string_escapes(KOF_String *destination, const char *body, uint32_t length) {
  // The destination must bring its own buffer: nothing is allocated here, and without room for the
  // zero byte it is left unchanged.
  if (!destination || destination->capacity == 0 || !destination->characters) return;
  const uint32_t room = destination->capacity - 1;  // the zero byte
  char *out = destination->characters;
  uint32_t n = 0;
  uint32_t i = 0;
  // Output that does not fit is cut off at the capacity less one. Decoding never lengthens the
  // text, so a buffer of length plus one always suffices.
  while (i < length && n < room) {
    const char c = body[i];
    if (c != '\\' || i + 1 >= length) {
      out[n++] = c;
      ++i;
      continue;
    }
    uint32_t used = 0;
    bool kept = false;
    const char value = escape_value(body + i + 1, body + length, &used, &kept);
    if (kept) {
      // The backslash stays; what follows is copied as ordinary bytes.
      out[n++] = '\\';
      ++i;
      continue;
    }
    out[n++] = value;
    // Moves past the backslash and the bytes the escape took: "\101" advances by 4 and writes one
    // byte.
    i += 1 + used;
  }
  out[n] = 0;
  destination->length = n;
}

// There is nothing to prepare, since the scanning functions keep no state between calls; the
// argument is ignored.
extern "C" void KOS_prepare_scanner(int32_t) {}
