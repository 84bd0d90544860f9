// Fuzzes the scanning functions over arbitrary bytes: the token scan and
// every search run over an exact-size heap copy (AddressSanitizer sees any
// read past it), answer positions inside the range, and a tokenising loop
// always moves forward. Scanner diagnostics go to standard output and
// error; they are expected.
#include "foundation/collections/kof_string.h"
#include "script/parser/kos_scanner.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The end itself is allowed, since a scan that runs out of text answers one past the last byte.
// With an empty text start equals end and only that one position passes.
void inside(const char *p, const char *start, const char *end) { check(p >= start && p <= end); }

// "int" is also the start of "integer", so the prefix searches meet two candidates. The counts in
// both tables must equal their array lengths, and the checks below compare against the same 4.
const KOS_Word_Entry k_words[] = {{"for", 3}, {"int", 3}, {"integer", 7}, {"while", 5}};
const KOS_Word_Table k_table = {4, k_words};
// The third and fourth fields are the lengths of the two texts, such as 7 and 5 for "@@class" and
// "@@end".
const KOS_Block_Separator k_blocks[] = {
    {"", "", 0, 0, 0, 0, 1, 21, 0, 0, 1, nullptr},
    {"{", "}", 1, 1, 0, 0, 1, 20, 1, 0, 1, nullptr},
    {"@@class", "@@end", 7, 5, 1, 0, 1, 25, 0, 0, 0, nullptr},
    {"(", ")", 1, 1, 0, 0, 1, 22, 0, 1, 1, nullptr},
};
const KOS_Block_Table k_block_table = {4, k_blocks};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // At least one byte is needed because the first is taken as the selector and never becomes part
  // of the text.
  if (size == 0 || size > 1 << 14) return 0;
  const char selector = char(data[0]);
  const size_t length = size - 1;
  std::unique_ptr<char[]> copy(new char[length ? length : 1]);
  std::memcpy(copy.get(), data + 1, length);
  const char *start = copy.get(), *end = start + length;

  // Tokenise the whole text.
  const char *p = start;
  while (p < end) {
    uint32_t flag = 0;
    p = KOS_skip_white_and_comments(p, end, &flag);
    inside(p, start, end);
    // Skipping may use up the text, and the token scan is given at least one byte.
    if (p >= end) break;
    uint32_t kind = 0, token_class = 0;
    const char *next = KOS_scan_token(p, end, &kind, &token_class);
    inside(next, p, end);
    // A scan that answers p itself still advances by one byte. As p is before end here, p + 1
    // cannot pass it, and the loop ends after at most length rounds.
    p = next > p ? next : p + 1;
  }
  uint32_t flag = 0;
  inside(KOS_skip_white(start, end, &flag), start, end);
  inside(KOS_first_parsable_character(start, end, &flag), start, end);
  inside(KOS_skip_to_directive(start, end, &flag), start, end);
  inside(KOS_forward_search(selector, start, end), start, end);
  inside(KOS_forward_search_at_line_start(selector, start, end), start, end);
  inside(KOS_forward_search_balanced(selector, start, end), start, end);
  inside(KOS_search_string("@@end", start, end), start, end);
  if (length) {
    // The last argument is the final byte rather than the end, so an empty text must be kept out:
    // end - 1 would lie before start.
    const char *after = KOS_search_after_last(selector, start, end - 1);
    check(after != nullptr);
    inside(after, start, end);
  }
  check(KOS_match_word_prefix(start, end, &k_table) < 4);
  check(KOS_search_word_prefix(start, end, &k_table) < 4);
  check(KOS_search_word(start, uint32_t(length), &k_table) < 4);
  check(KOS_match_block_separator(start, end, &k_block_table) < 4);
  KOS_character_constant_value(start, uint32_t(length));
  KOF_String *decoded = (new KOF_String)->KOF_init_with_capacity(uint32_t(length) + 1);
  KOS_decode_string_escapes(decoded, start, uint32_t(length));
  // Decoding may shorten the text but not lengthen it, and a zero byte must follow the last
  // character.
  check(decoded->length <= length && decoded->characters[decoded->length] == 0);
  decoded->KOF_release();
  return 0;
}
