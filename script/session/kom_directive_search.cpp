#include "script/session/kom_directive_search.h"

namespace {

// The position after a quoted run opened at `start` by `quote`; a
// backslash escapes the next character; an unclosed run ends the text.
uint32_t skip_quoted(const char *text, uint32_t length, uint32_t start, char quote) {
  uint32_t i = start + 1;
  while (i < length) {
    const char c = text[i];
    if (c == '\\') {
      i += (i + 1 < length) ? 2 : 1;
      continue;
    }
    ++i;
    if (c == quote) break;
  }
  return i;
}

// The position after a block comment opened at `start` ("/*"); comments
// nest. An unclosed comment ends the text.
uint32_t skip_block_comment(const char *text, uint32_t length, uint32_t start) {
  uint32_t depth = 0;
  uint32_t i = start;
  while (i < length) {
    if (text[i] == '/' && i + 1 < length && text[i + 1] == '*') {
      ++depth;
      i += 2;
    } else if (text[i] == '*' && i + 1 < length && text[i + 1] == '/') {
      i += 2;
      if (--depth == 0) break;
    } else {
      ++i;
    }
  }
  return i;
}

}  // namespace

uint32_t KOM_find_directive(const char *text, uint32_t length) {
  if (!text) return 0xFFFFFFFFu;
  uint32_t i = 0;
  while (i < length) {
    const char c = text[i];
    if (c == '#' && (i == 0 || text[i - 1] == '\n')) return i;
    if (c == '"' || c == '\'') {
      i = skip_quoted(text, length, i, c);
    } else if (c == '/' && i + 1 < length && text[i + 1] == '*') {
      i = skip_block_comment(text, length, i);
    } else if (c == '/' && i + 1 < length && text[i + 1] == '/') {
      // A line comment ends before its newline, so that a "#" on the next
      // line is seen.
      while (i < length && text[i] != '\n') ++i;
    } else {
      ++i;
    }
  }
  return 0xFFFFFFFFu;
}
