// The scanning functions: token classes, constants and comments in the
// searches, word tables and escape decoding.
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_scanner.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Owns a copy of the token's text rather than pointers into the source. The tests pass literals to
// scan(), which become temporary strings that are gone by the time the result is checked.
struct Scanned {
  std::string text;
  uint32_t kind;
  uint32_t token_class;
};

// Reads one token from the very start of the text. White space is not skipped here, so callers
// begin with the token itself. The token is the slice up to the pointer KOS_scan_token returns.
// Kind and class start at 0 so that both have a defined value.
Scanned scan(const std::string &text) {
  uint32_t kind = 0, token_class = 0;
  const char *end = KOS_scan_token(text.data(), text.data() + text.size(), &kind, &token_class);
  return {std::string(text.data(), end), kind, token_class};
}

// Every token of a text, white space and comments skipped.
std::vector<Scanned> tokens(const std::string &text) {
  std::vector<Scanned> out;
  const char *p = text.data(), *end = text.data() + text.size();
  while (true) {
    p = KOS_skip_white_and_comments(p, end, nullptr);
    // Trailing blanks or a closing comment leave nothing to scan, so the list ends without an
    // empty token.
    if (p >= end) break;
    uint32_t kind = 0, token_class = 0;
    const char *next = KOS_scan_token(p, end, &kind, &token_class);
    // A scan that does not advance would repeat forever. Stopping here leaves the list short,
    // which the size checks of the callers then show.
    if (next == p) break;
    out.push_back({std::string(p, next), kind, token_class});
    p = next;
  }
  return out;
}

TEST(Scanner, NumberClasses) {
  // Each case gives the input, the part of it that must be taken and its class. The value matters
  // as well as the spelling: 2147483647 is still an int, while 2147483648 and 0x80000000 no longer
  // fit 32 signed bits and become long. A leading 0 means octal only when octal digits follow, so
  // 017 is octal but 08 and a bare 0 are decimal.
  struct Case {
    const char *text;
    const char *token;
    uint32_t token_class;
  } cases[] = {
      {"0x1F", "0x1F", KOS_TC_INT_HEX},
      {"0x1FU", "0x1FU", KOS_TC_UNSIGNED_HEX},
      {"0x80000000", "0x80000000", KOS_TC_LONG_HEX},
      {"2147483648", "2147483648", KOS_TC_LONG_DECIMAL},
      {"2147483647", "2147483647", KOS_TC_INT_DECIMAL},
      {"017", "017", KOS_TC_INT_OCTAL},
      {"08", "08", KOS_TC_INT_DECIMAL},
      {"0", "0", KOS_TC_INT_DECIMAL},
      {"1.5", "1.5", KOS_TC_DOUBLE},
      {"1.5f", "1.5f", KOS_TC_FLOAT},
      {"1.5L", "1.5L", KOS_TC_LONG_DOUBLE},
      {"1e5", "1e5", KOS_TC_DOUBLE},
      {"1e+5;", "1e+5", KOS_TC_DOUBLE},
      {".5)", ".5", KOS_TC_DOUBLE},
      {"10UL", "10UL", KOS_TC_ULONG_DECIMAL},
      {"10u", "10u", KOS_TC_UNSIGNED_DECIMAL},
      {"077L", "077L", KOS_TC_LONG_OCTAL},
  };
  for (const Case &c : cases) {
    Scanned s = scan(c.text);
    EXPECT_EQ(s.text, c.token) << c.text;
    EXPECT_EQ(s.token_class, c.token_class) << c.text;
    EXPECT_EQ(s.kind, uint32_t(KOS_SK_CONSTANTS)) << c.text;
  }
  // A second "." ends the run, which is then no number: the word scan at
  // the second "." decides (here the operator ".").
  EXPECT_EQ(scan("1.2.3").text, "1.2.");
  EXPECT_EQ(scan("1.2.3").kind, uint32_t(KOS_SK_DIRECT_SELECT));
  // Not a number: the word scan after the run decides.
  Scanned bad = scan("12ab cd");
  EXPECT_EQ(bad.text, "12ab");
  EXPECT_EQ(bad.token_class, uint32_t(KOS_TC_UNRECOGNISED));
}

TEST(Scanner, WordsOperatorsAndPunctuation) {
  std::vector<Scanned> t = tokens("a->b");
  // ASSERT rather than EXPECT, because t[1] below would be read out of range if the text split
  // differently.
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].text, "->");
  EXPECT_EQ(t[1].kind, uint32_t(KOS_SK_INDIRECT_SELECT));
  t = tokens("x<<=2");
  ASSERT_EQ(t.size(), 3u);
  // The longest operator wins: "x<<=2" gives x, <<= and 2, not << followed by =.
  EXPECT_EQ(t[1].kind, uint32_t(KOS_SK_ASSIGN_SHIFT_LEFT));
  EXPECT_EQ(scan(">>=").kind, uint32_t(KOS_SK_ASSIGN_SHIFT_RIGHT));
  // With no operand before them, these signs still get one fixed kind each: "--" is the postfix
  // form, while "-" and "&" are the unary ones.
  EXPECT_EQ(scan("--").kind, uint32_t(KOS_SK_POST_DECREMENT));
  EXPECT_EQ(scan("-").kind, uint32_t(KOS_SK_ARITHMETIC_NEGATE));
  EXPECT_EQ(scan("&").kind, uint32_t(KOS_SK_ADDRESS_OF));

  // Only the exact spellings NaN and NAN make a double constant, and only as whole words. A
  // following letter or "_" turns them into identifiers, but "+" ends the word.
  Scanned nan = scan("NaN");
  EXPECT_EQ(nan.token_class, uint32_t(KOS_TC_DOUBLE));
  EXPECT_EQ(scan("NAN+1").text, "NAN");
  EXPECT_EQ(scan("NaNx").token_class, uint32_t(KOS_TC_IDENTIFIER));
  EXPECT_EQ(scan("NaN_1").token_class, uint32_t(KOS_TC_IDENTIFIER));
  EXPECT_EQ(scan("nan").token_class, uint32_t(KOS_TC_IDENTIFIER));

  // The angle brackets and the B after them stay in one token instead of splitting at the
  // comparison signs.
  EXPECT_EQ(scan("A<T>B").token_class, uint32_t(KOS_TC_TEMPLATE_IDENTIFIER));
  EXPECT_EQ(scan("A<T>B").text, "A<T>B");
  Scanned size = scan("sizeof(x)");
  EXPECT_EQ(size.kind, uint32_t(KOS_SK_SIZE_OF));
  EXPECT_EQ(size.token_class, uint32_t(KOS_TC_OPERATOR));
  EXPECT_EQ(scan("sizeofx").token_class, uint32_t(KOS_TC_IDENTIFIER));
  EXPECT_EQ(scan("int_x+").text, "int_x");
  EXPECT_EQ(scan("$v").token_class, uint32_t(KOS_TC_IDENTIFIER));

  Scanned directive = scan("@@class(x)");
  EXPECT_EQ(directive.text, "@@class");
  EXPECT_EQ(directive.token_class, uint32_t(KOS_TC_DIRECTIVE_WORD));
  // After a single "@" the token runs on to the white space, taking the "+" with it, whereas
  // "@@class" above stops at the parenthesis.
  Scanned at = scan("@x+y z");
  EXPECT_EQ(at.text, "@x+y");
  EXPECT_EQ(at.token_class, uint32_t(KOS_TC_UNRECOGNISED));
  EXPECT_EQ(scan(";").kind, uint32_t(KOS_SK_STATEMENT_TERMINATOR));
  EXPECT_EQ(scan("#").token_class, uint32_t(KOS_TC_HASH));
  EXPECT_EQ(scan("{").token_class, uint32_t(KOS_TC_GROUPING));
}

TEST(Scanner, QuotedConstants) {
  // The escaped quote does not close the string.
  EXPECT_EQ(scan("\"a\\\"b\" c").text, "\"a\\\"b\"");
  // Here the two backslashes form one escape, so the quote after them does close the string.
  // Checking only the character before a quote would get this wrong.
  EXPECT_EQ(scan("\"a\\\\\" c").text, "\"a\\\\\"");
  EXPECT_EQ(scan("'a' b").text, "'a'");
  EXPECT_EQ(scan("'\\n' b").text, "'\\n'");
  EXPECT_EQ(scan("'\\072' b").text, "'\\072'");
  EXPECT_EQ(scan("'\\072' b").token_class, uint32_t(KOS_TC_CHARACTER));
  // An unclosed string takes the rest of the text as its token and is reported on stderr.
  std::string out = stderr_of([] { EXPECT_EQ(scan("\"open").text, "\"open"); });
  EXPECT_EQ(out, "Token Scan: Runaway string constant section.\n");
  // A malformed character constant yields just its opening quote, so a caller still advances by
  // one character.
  out = stderr_of([] { EXPECT_EQ(scan("'ab'").text, "'"); });
  EXPECT_EQ(out, "Token Scan: Malformed non-escaped character constant.\n");
}

TEST(Scanner, SearchesStepOverConstantsAndComments) {
  const std::string text = "a = \";\"; b;";
  const char *begin = text.data(), *end = begin + text.size();
  // Offset 5 is the ";" inside the string; the first one outside is at 7.
  EXPECT_EQ(KOS_forward_search(';', begin, end) - begin, 7);
  const std::string nested = "/* a /* b */ ; */ ;";
  EXPECT_EQ(KOS_forward_search(';', nested.data(), nested.data() + nested.size()) - nested.data(), 18);
  const std::string slash = "a / b; c";
  EXPECT_EQ(KOS_forward_search('/', slash.data(), slash.data() + slash.size()) - slash.data(), 2);
  const std::string lines = "#a\nb # c\n#d";
  // The "#" at offset 0 is passed over because no newline precedes it within the range, and the
  // one at 5 is in mid-line. Offset 9 follows a newline.
  EXPECT_EQ(KOS_forward_search_at_line_start('#', lines.data(), lines.data() + lines.size()) - lines.data(), 9);
  const std::string call = "(a, (b), \")\") ) x";
  // The search starts on the opening parenthesis and finds its partner. The ")" at 6 closes "(b)",
  // the one at 10 is quoted, and 12 closes the group, before the stray one at 14.
  EXPECT_EQ(KOS_forward_search_balanced(')', call.data(), call.data() + call.size()) - call.data(), 12);
  const std::string words = "f(@@end) {@@end} x @@end";
  // The words at 2 and 10 lie inside parentheses and braces, so the one at 19 is the first that
  // counts.
  EXPECT_EQ(KOS_search_string("@@end", words.data(), words.data() + words.size()) - words.data(), 19);
  const std::string list = "a,b,\",\",c";
  // The comma at 5 is quoted, so the last separator is at 7 and the result points just after it.
  const char *after = KOS_search_after_last(',', list.data(), list.data() + list.size() - 1);
  EXPECT_EQ(after - list.data(), 8);
  // A range whose end lies before its beginning gives null.
  EXPECT_EQ(KOS_search_after_last(',', list.data() + 3, list.data() + 1), nullptr);
  std::string shown = stdout_of([] {
    const std::string open = "a \"b;";
    // A search that finds nothing returns the end of the range, not null. This report goes to
    // stdout, unlike those of the token scan.
    EXPECT_EQ(KOS_forward_search(';', open.data(), open.data() + open.size()), open.data() + open.size());
  });
  EXPECT_EQ(shown, "Forward Search: Runaway string constant section.\n");
  // Starts at a value other than the expected 0, so the check proves that the call wrote the flag.
  uint32_t flag = 9;
  const std::string white = "  /* c */ x";
  EXPECT_EQ(*KOS_skip_white_and_comments(white.data(), white.data() + white.size(), &flag), 'x');
  EXPECT_EQ(flag, 0u);
  const std::string parsable = " \"s\" 'c' y";
  EXPECT_EQ(*KOS_first_parsable_character(parsable.data(), parsable.data() + parsable.size(), &flag), 'y');
  const std::string directive = "  @x @@end";
  // A single "@" does not stop the search; the "@@" at 5 does.
  EXPECT_EQ(KOS_skip_to_directive(directive.data(), directive.data() + directive.size(), &flag) - directive.data(), 5);
  EXPECT_EQ(flag, 0u);
}

TEST(Scanner, WordTables) {
  // The lookups answer with an index into this list, or -1 for no match: "int" is 1, "integer" 2
  // and "while" 3.
  const KOS_Word_Entry entries[] = {{"for", 3}, {"int", 3}, {"integer", 7}, {"while", 5}};
  const KOS_Word_Table table = {4, entries};
  auto prefix = [&](const std::string &t) { return KOS_match_word_prefix(t.data(), t.data() + t.size(), &table); };
  // "_" and "$" are word characters: "int_x" is not the word "int".
  EXPECT_EQ(prefix("int_x"), -1);
  EXPECT_EQ(prefix("int$"), -1);
  EXPECT_EQ(prefix("intx"), -1);
  EXPECT_EQ(prefix("int x"), 1);
  EXPECT_EQ(prefix("int(x)"), 1);
  EXPECT_EQ(prefix("int"), 1);
  EXPECT_EQ(KOS_search_word("integer", 7, &table), 2);
  EXPECT_EQ(KOS_search_word("inte", 4, &table), -1);
  EXPECT_EQ(KOS_find_word("while", 5, &table), 3);
  const std::string text = "integer;";
  // "int" also begins this text, but the whole word "integer" must be chosen.
  EXPECT_EQ(KOS_search_word_prefix(text.data(), text.data() + text.size(), &table), 2);
  const KOS_Word_Table empty = {0, nullptr};
  EXPECT_EQ(KOS_search_word("a", 1, &empty), -1);
  const KOS_Block_Table block_table = *KOS_default_block_table();
  const std::string head = "@@classes";
  EXPECT_EQ(KOS_match_block_separator(head.data(), head.data() + head.size(), &block_table), 9);
  const std::string documentation = "@@documentation x @@end";
  EXPECT_EQ(KOS_match_block_separator(documentation.data(), documentation.data() + documentation.size(),
                                      KOS_documentation_block_table()),
            2);
}

TEST(Scanner, Escapes) {
  // Unknown escapes, a lone backslash at the end and "\200" are kept as written. A single octal
  // digit is enough, as "\7" shows.
  struct Case {
    const char *body;
    const char *decoded;
  } cases[] = {
      {"\\072", "|"},  {"\\100", "_"},   {"\\101", "A"},     {"a\\qb", "a\\qb"},
      {"\\n\\t", "\n\t"}, {"\\200x", "\\200x"}, {"plain", "plain"}, {"end\\", "end\\"},
      {"\\7", "\x07"},
  };
  for (const Case &c : cases) {
    const uint32_t length = uint32_t(std::strlen(c.body));
    // One place more than the source length leaves room for the closing zero checked below, even
    // when nothing gets shorter.
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init_with_capacity(length + 1));
    KOS_decode_string_escapes(out.get(), c.body, length);
    EXPECT_EQ(std::string(out->characters, out->length), c.decoded) << c.body;
    EXPECT_EQ(out->characters[out->length], 0);
  }
  // The constant is passed without its quotes, and the length counts the backslash: "\n" is 2
  // characters here.
  EXPECT_EQ(KOS_character_constant_value("\\n", 2), '\n');
  EXPECT_EQ(KOS_character_constant_value("\\072", 4), '|');
  EXPECT_EQ(KOS_character_constant_value("\\300", 4), '\\');
  EXPECT_EQ(KOS_character_constant_value("x", 1), 'x');
  // Only what fits the destination is written.
  ZQ_Ref<KOF_String> small((new KOF_String)->KOF_init_with_capacity(3));
  // Six characters meet a capacity of 3. The length plus the closing zero must stay within it, so
  // at most two characters may be kept.
  KOS_decode_string_escapes(small.get(), "abcdef", 6);
  EXPECT_LE(small->length + 1, small->capacity);
}

}  // namespace
