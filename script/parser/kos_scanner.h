// The character-level work on program text: cutting one token off the front
// of a text, searches that step over string constants, character constants
// and (nested) comments, white-space skipping, word tables and escape
// decoding. Plain functions without state; every one works on the range
// [start, end) it is given, never reads outside it and never allocates.
#pragma once

#include <cstdint>

class KOF_String;

// Token classes of a scanned token (the numeric ones are also the constant
// kinds of the numeric constant classes).
enum KOS_Token_Class : uint32_t {
  KOS_TC_UNRECOGNISED = 0,
  KOS_TC_OPERATOR = 2,
  KOS_TC_STATEMENT_TERMINATOR = 3,
  KOS_TC_FILLER = 4,
  KOS_TC_HASH = 5,
  KOS_TC_GROUPING = 6,
  KOS_TC_TERMINATOR = 7,
  KOS_TC_IDENTIFIER = 10,
  KOS_TC_RESERVED = 11,
  KOS_TC_DIRECTIVE_WORD = 12,
  KOS_TC_TYPE_WORD = 13,
  KOS_TC_TEMPLATE_IDENTIFIER = 14,
  KOS_TC_KEYWORD = 15,
  KOS_TC_CONSTANT = 20,
  KOS_TC_CHARACTER = 21,
  KOS_TC_STRING = 22,
  KOS_TC_NUMERIC_GENERAL = 30,
  KOS_TC_NUMERIC = 31,
  KOS_TC_INT_DECIMAL = 40,
  KOS_TC_INT_HEX = 41,
  KOS_TC_INT_OCTAL = 42,
  KOS_TC_UNSIGNED_DECIMAL = 43,
  KOS_TC_UNSIGNED_HEX = 44,
  KOS_TC_UNSIGNED_OCTAL = 45,
  KOS_TC_LONG_DECIMAL = 50,
  KOS_TC_LONG_HEX = 51,
  KOS_TC_LONG_OCTAL = 52,
  KOS_TC_ULONG_DECIMAL = 53,
  KOS_TC_ULONG_HEX = 54,
  KOS_TC_ULONG_OCTAL = 55,
  KOS_TC_FLOAT = 60,
  KOS_TC_DOUBLE = 61,
  KOS_TC_LONG_DOUBLE = 62,
};

struct KOS_Word_Entry {
  const char *characters;
  uint32_t length;
};

// Tables searched by bisection are sorted by byte value, a shorter word
// before a longer one with the same beginning.
struct KOS_Word_Table {
  uint32_t count;
  const KOS_Word_Entry *entries;
};

// One separator pair of a block table; entry 0 stands for the text
// outside any block.
struct KOS_Block_Separator {
  const char *opening;  // "" for entry 0
  const char *closing;  // "" for entries that only close
  uint32_t opening_length;
  uint32_t closing_length;
  uint32_t keep_text;                  // the block is handed its whole text
  uint32_t close_at_first_nested_end;  // no entry uses it
  uint32_t reserved;
  uint32_t block_kind;  // 0 for close-only entries
  uint32_t brace_body;
  uint32_t prefix_part;
  uint32_t inherit_table;  // the new block gets the builder's table
  // Where the next separator may start while this entry is innermost;
  // nil keeps the current scanner.
  const char *(*scanner)(const char *start, const char *end, uint32_t *only_white);
};

struct KOS_Block_Table {
  uint32_t count;
  const KOS_Block_Separator *entries;
};

// Whether a byte continues a word: letters, digits, "_" and "$".
bool KOS_is_word_character(char c);

extern "C" {
// Cuts one token off [start, end) (white space and comments already
// skipped): answers its end and stores its syntax kind and token class.
const char *KOS_scan_token(const char *start, const char *end, uint32_t *syntax_kind,
                           uint32_t *token_class);
// Skips white space and comments; *only_white is 0 when a comment was
// skipped.
const char *KOS_skip_white_and_comments(const char *start, const char *end, uint32_t *only_white);
const char *KOS_skip_white(const char *start, const char *end, uint32_t *only_white);
// Skips white space, comments, string and character constants.
const char *KOS_first_parsable_character(const char *start, const char *end, uint32_t *only_white);
// The next "@@" pair, stepping over blanks and single "@" characters.
const char *KOS_skip_to_directive(const char *start, const char *end, uint32_t *only_blanks);
// The first occurrence of the character outside constants and comments,
// or the end.
const char *KOS_forward_search(char c, const char *start, const char *end);
// The first such occurrence that follows a line feed, or the end.
const char *KOS_forward_search_at_line_start(char c, const char *start, const char *end);
// The first occurrence at parenthesis and brace depth 0, or the end.
const char *KOS_forward_search_balanced(char c, const char *start, const char *end);
// The first occurrence of the string at depth 0 outside constants and
// comments, or the end.
const char *KOS_search_string(const char *text, const char *start, const char *end);
// Just after the last occurrence in [start, last]; start when none; nil
// when last + 1 is before start.
const char *KOS_search_after_last(char c, const char *start, const char *last);
// Word tables: the index, or -1.
int32_t KOS_match_word_prefix(const char *start, const char *end, const KOS_Word_Table *table);
int32_t KOS_find_word(const char *characters, uint32_t length, const KOS_Word_Table *table);
int32_t KOS_search_word(const char *characters, uint32_t length, const KOS_Word_Table *table);
int32_t KOS_search_word_prefix(const char *start, const char *end, const KOS_Word_Table *table);
int32_t KOS_match_block_separator(const char *start, const char *end, const KOS_Block_Table *table);
// The value of a character constant's body (between the quotes).
char KOS_character_constant_value(const char *body, uint32_t length);
// Decodes a string constant's body into the destination's storage (which
// its caller sized: body length + 1), adds a zero byte and sets the length.
// Only what fits the destination's capacity is written.
void KOS_decode_string_escapes(KOF_String *destination, const char *body, uint32_t length);
void KOS_prepare_scanner(int32_t mode);
}
