// The text dictionary format on raw bytes: the parser that splits an
// archive into its (key, value) pairs, the delimiter searches it uses, the
// layout the text writer produces, and the escaped form of string values
// that hold the format's own delimiters.
//
// Every function takes the text with its length and never reads at or past
// that length, whatever the bytes (a NUL byte is an ordinary character).
#pragma once

#include "foundation/base/kof_text_cursor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// "Not found" for the delimiter searches.
constexpr size_t KOT_TEXT_NONE = ~size_t(0);
// Answered by a bracket table for a position it does not know.
constexpr size_t KOT_TEXT_UNKNOWN = ~size_t(0) - 1;

// Receives what the parser finds, in order.
class KOT_Text_Parse_Sink {
 public:
  virtual ~KOT_Text_Parse_Sink() = default;
  // One (key, value) pair; the characters lie inside the parsed text.
  virtual void KOT_text_entry(const char *key, size_t key_length, const char *value,
                              size_t value_length) = 0;
  // Text for standard output (syntax reports, delimiter lines, messages).
  virtual void KOT_text_print(const char *characters, size_t length) = 0;
  // One past the bracket that closes the one at `open`, or KOT_TEXT_NONE:
  // KOT_find_closing_bracket unless the sink knows the answer already (a
  // table of the whole text's brackets, made in one pass).
  virtual size_t KOT_text_closing_bracket(const char *text, size_t length, size_t open);
};

// The closing bracket of every opening bracket of a text, found in one pass
// (the same pairs KOT_find_closing_bracket finds, an escaped bracket not
// counting), so that nested values read level by level are not scanned
// again at every level.
class KOT_Bracket_Table {
 public:
  // Pairs the brackets of text[0, length). Brackets whose values span
  // fewer than `shortest` characters (with their brackets) are left out
  // and answered KOT_TEXT_UNKNOWN: the plain scan finds their closes in a
  // few steps, and the table stays small beside the text.
  void KOT_build(const char *text, size_t length, size_t shortest = 0);
  // One past the closing bracket of the opening one at `open` of the text,
  // KOT_TEXT_NONE when it has none, or KOT_TEXT_UNKNOWN when `open` is not
  // an opening bracket of the table's text. Questions asked in the text's
  // order (as a read level by level asks them) are answered in a few steps
  // from the last answer; others by a search.
  size_t KOT_closing_after(size_t open) const;
  // Asks the processor to fetch, ahead of a parse of the value whose
  // opening bracket is at `open` (a position of the table's text, which
  // lies at `text`), the characters at and just after the close of each
  // bracketed value directly inside it: the parse reads them as soon as
  // it meets the value, and a large value's close lies far ahead of the
  // characters just read. Changes nothing the table answers.
  void KOT_fetch_inner_closes(size_t open, const char *text) const;
  bool KOT_is_built() const { return built_; }
  void KOT_clear();

 private:
  struct Pair {
    uint32_t open;   // position of the opening bracket
    uint32_t close;  // one past its closing bracket, 0 when it has none
    uint32_t next;   // index of the first pair opening after `close`
  };
  size_t answer(size_t index) const;
  // The index of the pair opening at `open`, or KOT_TEXT_UNKNOWN.
  size_t index_of(size_t open) const;

  bool built_ = false;
  // In the order of the opening brackets.
  std::vector<Pair> pairs_;
  // Indices of the brackets still open while building (kept for reuse).
  std::vector<uint32_t> open_stack_;
  // Index of the last pair answered: where the next question starts.
  mutable size_t hint_ = 0;
};

// The outcome of one parse.
struct KOT_Text_Parse_Result {
  uint8_t is_empty;        // the archive holds no pairs ("" or "{}")
  uint8_t did_fail;        // a syntax error stopped the parse before the end
  uint32_t entry_count;    // pairs handed to the sink
};

// Parses an archive. `quiet` suppresses the syntax reports and the missing
// top-level brace report; the delimiter-search lines and the archive's
// own message are printed all the same.
KOT_Text_Parse_Result KOT_parse_text_dictionary(const char *text, size_t length, bool quiet,
                                                KOT_Text_Parse_Sink *sink);

// The syntax report of a text that could not be parsed, one line:
// "Dictionary: ", the message, " at index: " and the offset of `at` from
// `start`, ", extract:" and the text from `at` in double quotes (at most 20
// characters, none from `end` on); then, when the keys read so far gave the
// archive's error string, "Error string:" and that string on a line of its
// own.
std::string KOT_text_parse_error_report(const char *message, size_t message_length, const char *at,
                                        const char *start, const char *end, const char *error_string,
                                        size_t error_string_length);

// Position just after the double quote that closes the one at `open`
// (the first later quote not preceded by a backslash), or KOT_TEXT_NONE.
size_t KOT_find_closing_quote(const char *text, size_t length, size_t open);
// Position just after the brace that matches the one at `open` (braces
// preceded by a backslash do not count; quotes are not considered), or
// KOT_TEXT_NONE.
size_t KOT_find_closing_bracket(const char *text, size_t length, size_t open);
// Length of the key / value that begins at `position`, or -1. The lines of
// the failed delimiter searches go to `sink` when it is not nil.
int64_t KOT_text_key_length_at(const char *text, size_t length, size_t position,
                               KOT_Text_Parse_Sink *sink);
int64_t KOT_text_value_length_at(const char *text, size_t length, size_t position,
                                 KOT_Text_Parse_Sink *sink);

// White space as the C library classifies it in the "C" locale.
inline bool KOT_is_text_space(unsigned char c) {
  return KOF_is_c_space(static_cast<char>(c));
}

// Escaped string values. A string value is written as it stands when the
// parser gives it back unchanged at any nesting level. Otherwise (it holds
// ";", "{" or "}", begins with white space or a double quote, or begins with
// the escape mark) it is written as a double quote, the mark "\e", the text
// with each double quote, "{", "}" and backslash replaced by "\q", "\o",
// "\c" and "\b", and a closing double quote. The escaped text holds no
// quote, no brace and no backslash that is not followed by a letter, so
// quote and brace counting pass over it at every level.
bool KOT_text_value_needs_escape(const char *characters, size_t length);
// Length of the escaped form of the text.
size_t KOT_escaped_text_value_length(const char *characters, size_t length);
// Writes the escaped form into `out`, which has room for
// KOT_escaped_text_value_length(...) characters; answers the count written.
size_t KOT_write_escaped_text_value(const char *characters, size_t length, char *out);
// Whether a stored value is in the escaped form.
bool KOT_is_escaped_text_value(const char *characters, size_t length);
// Writes the plain text of an escaped value into `out` (room for `length`
// characters is enough); answers the count written. An unknown escape
// letter stands for itself.
size_t KOT_unescape_text_value(const char *characters, size_t length, char *out);
