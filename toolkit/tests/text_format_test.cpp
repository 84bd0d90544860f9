// The text dictionary parser and the escaped form of string values, on raw bytes.
#include "toolkit/coding/kot_text_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Collect : KOT_Text_Parse_Sink {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string out;
  void KOT_text_entry(const char *k, size_t kl, const char *v, size_t vl) override {
    pairs.emplace_back(std::string(k, kl), std::string(v, vl));
  }
  void KOT_text_print(const char *c, size_t n) override { out.append(c, n); }
};

struct Parsed {
  KOT_Text_Parse_Result result;
  Collect sink;
};

Parsed parse(const std::string &text, bool quiet = false) {
  Parsed p;
  // An exact-size copy: any read past the end shows under AddressSanitizer.
  std::vector<char> bytes(text.begin(), text.end());
  p.result = KOT_parse_text_dictionary(bytes.data(), bytes.size(), quiet, &p.sink);
  return p;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(TextDictionaryParser, EmptyFormsSetTheEmptyFlag) {
  EXPECT_TRUE(parse("").result.is_empty);
  EXPECT_TRUE(parse("{}").result.is_empty);
  EXPECT_TRUE(parse("\n  {\n\t}").result.is_empty);
  Parsed blank = parse(" \n\t ");
  EXPECT_FALSE(blank.result.is_empty);
  EXPECT_FALSE(blank.result.did_fail);
  EXPECT_TRUE(blank.sink.pairs.empty());
  EXPECT_EQ(blank.sink.out, "Dictionary: Top-most bracket missing.\n");
  EXPECT_EQ(parse(" ", true).sink.out, "");
}

TEST(TextDictionaryParser, ReadsTheWritersLayoutWithNestedValues) {
  std::string text =
      "\n{\nkey = \t\n\t{\n\tinner_key = \t5;\n\t};\nname = \tplain text;\n"
      "point = \t\"0 2.5\";\n}";
  Parsed p = parse(text);
  EXPECT_FALSE(p.result.did_fail);
  EXPECT_EQ(p.sink.pairs, (Pairs{{"key", "{\n\tinner_key = \t5;\n\t}"},
                                 {"name", "plain text"},
                                 {"point", "\"0 2.5\""}}));
  EXPECT_EQ(p.sink.out, "");
}

TEST(TextDictionaryParser, DelimiterRules) {
  // A second entry on one line is skipped as a comment.
  EXPECT_EQ(parse("{a = 1; b = 2;\n}").sink.pairs, (Pairs{{"a", "1"}}));
  // A quoted value may hold ";" and "}" at the top level.
  EXPECT_EQ(parse("{a = \"x;}\";\n}").sink.pairs, (Pairs{{"a", "\"x;}\""}}));
  // Braces count without regard to quotes; an escaped brace does not count.
  EXPECT_EQ(parse("{a = {\"}\"};\n}").result.did_fail, 1);
  EXPECT_EQ(parse("{a = {x = \\};};\n}").sink.pairs, (Pairs{{"a", "{x = \\};}"}}));
  EXPECT_EQ(parse("{a = { a = {b = 1;}; };\n}").sink.pairs, (Pairs{{"a", "{ a = {b = 1;}; }"}}));
  // A key runs to the next "=" across line ends; its trailing blanks drop.
  EXPECT_EQ(parse("{long\nkey  = 1;\n}").sink.pairs, (Pairs{{"long\nkey", "1"}}));
  // Without braces the entries are still read, after the report.
  Parsed bare = parse("a = 1;\n");
  EXPECT_EQ(bare.sink.pairs, (Pairs{{"a", "1"}}));
  EXPECT_EQ(bare.sink.out, "Dictionary: Top-most bracket missing.\n");
}

TEST(TextDictionaryParser, SyntaxErrorsReportIndexAndExtractAndKeepEarlierPairs) {
  // The pair before a missing ";" is kept; one whose value cannot be
  // delimited is not.
  struct Case {
    const char *text;
    size_t pairs;
    const char *out;
  } cases[] = {
      {"{a = 1;\nb = 2\n}", 1,
       "Dictionary: no raw semicolon delimiter (hard parse error).\n"
       "Dictionary: Length of value could not be determined at index: 12, extract:\"2\n}\"\n"},
      {"{a = 1;\nb = \"2\" x;\n}", 2,
       "Dictionary: semicolon terminator not found at index: 16, extract:\"x;\n}\"\n"},
      {"{a = 1;\nb = \"2\"", 2,
       "Dictionary: semicolon terminator not found at index: 15, extract:\"\"\n"},
      {"{a = 1;\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", 1,
       "Dictionary: no raw equal sign delimiter (hard parse error).\n"
       "Dictionary: Key length could not be determined at index: 8, "
       "extract:\"bbbbbbbbbbbbbbbbbbbb\"\n"},
      {"{a = 1;\n\"b = 2;\n}", 1,
       "Dictionary: no raw end quote delimiter (hard parse error).\n"
       "Dictionary: Key length could not be determined at index: 8, extract:\"\"b = 2;\n}\"\n"},
      {"{a = 1;\n\"b\" 2;\n}", 1,
       "Dictionary: Intervening = missing at index: 12, extract:\"2;\n}\"\n"},
      {"{a = 1;\nb = {c = {1;\n}", 1,
       "Dictionary: bracket level did not go to 0.\n"
       "Dictionary: Length of value could not be determined at index: 12, extract:\"{c = {1;\n}\"\n"},
  };
  for (const Case &c : cases) {
    Parsed p = parse(c.text);
    EXPECT_TRUE(p.result.did_fail) << c.text;
    ASSERT_EQ(p.sink.pairs.size(), c.pairs) << c.text;
    EXPECT_EQ(p.sink.pairs[0], (std::pair<std::string, std::string>("a", "1")));
    EXPECT_EQ(p.sink.out, c.out) << c.text;
    // Quiet: the delimiter lines stay, the report goes.
    Parsed q = parse(c.text, true);
    EXPECT_EQ(q.sink.out.find("at index"), std::string::npos) << c.text;
  }
}

TEST(TextDictionaryParser, ArchiveMessageAndErrorString) {
  Parsed p = parse("{archive_error_string = \tbad file;\narchive_message = \thello;\n\"x\" 1;\n}");
  EXPECT_EQ(p.sink.out,
            "Dictionary: Intervening = missing at index: 65, extract:\"1;\n}\"\n"
            "Error string:bad file\n"
            "Dictionary message:\nhello\n");
}

TEST(TextDictionaryParser, NeverReadsPastTheEndOfTruncatedText) {
  std::string text =
      "\n{\nkey = \t\n\t{\n\tinner_key = \t5;\n\t};\ns = \t\"\\e\\qa\\b\";\n\"q\\\"k\" = \"v\";\n}";
  // The whole text is good; every cut of it is read inside its own bytes
  // (the sanitizer job fails on any read past them) and never yields more
  // pairs than the whole.
  Parsed whole = parse(text);
  ASSERT_FALSE(whole.result.did_fail);
  ASSERT_EQ(whole.sink.pairs.size(), 3u);
  for (size_t n = 0; n <= text.size(); ++n) {
    EXPECT_LE(parse(text.substr(0, n)).sink.pairs.size(), 3u) << n;
    EXPECT_LE(parse(text.substr(n)).sink.pairs.size(), 3u) << n;
  }
}

// The delimiter searches look at many characters a step: long runs, hits
// at every place of a step and at the last byte must come out as a plain
// character-by-character search finds them.
TEST(TextDictionaryParser, DelimiterSearchesOnLongRunsMatchThePlainScan) {
  auto plain_bracket = [](const std::string &t, size_t open) {
    int level = 1;
    for (size_t i = open + 1; i < t.size(); ++i) {
      if ((t[i] != '{' && t[i] != '}') || t[i - 1] == '\\') continue;
      if (t[i] == '{') ++level;
      else if (--level == 0) return i + 1;
    }
    return KOT_TEXT_NONE;
  };
  auto plain_quote = [](const std::string &t, size_t open) {
    for (size_t i = open + 1; i < t.size(); ++i)
      if (t[i] == '"' && t[i - 1] != '\\') return i + 1;
    return KOT_TEXT_NONE;
  };
  std::mt19937_64 random(5);
  const char alphabet[] = "aaaaaaaa{}\\\"";
  for (int round = 0; round < 400; ++round) {
    std::string text(size_t(random() % 90), 'a');
    for (char &c : text)
      if (random() % 6 == 0) c = alphabet[random() % (sizeof alphabet - 1)];
    std::vector<char> bytes(text.begin(), text.end());  // exact size
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '{') {
        EXPECT_EQ(KOT_find_closing_bracket(bytes.data(), bytes.size(), i), plain_bracket(text, i))
            << text << " at " << i;
      }
      if (text[i] == '"') {
        EXPECT_EQ(KOT_find_closing_quote(bytes.data(), bytes.size(), i), plain_quote(text, i))
            << text << " at " << i;
      }
    }
  }
  // Keys and values far longer than a step, delimiters right at the end.
  std::string key(40, 'k'), value(37, 'v');
  EXPECT_EQ(parse("{" + key + " = " + value + ";}").sink.pairs, (Pairs{{key, value}}));
  EXPECT_EQ(parse("{" + key + "=" + value + ";").sink.pairs, (Pairs{{key, value}}));
}

// The parser steps from delimiter to delimiter through masks of 64
// characters at a time: keys, values and white space runs of every length
// around a step's edge and the text's end must read as written.
TEST(TextDictionaryParser, EntriesAcrossStepEdgesReadAsWritten) {
  std::mt19937_64 random(11);
  const char spaces[] = " \t\n\r\v\f";
  auto run_of = [&](const char *set, size_t set_length, size_t n) {
    std::string run;
    for (size_t i = 0; i < n; ++i) run += set[random() % set_length];
    return run;
  };
  auto blanks = [&](size_t n) { return run_of(spaces, 6, n); };
  const char key_letters[] = "abcxyz_ 0";    // a key may hold blanks inside
  const char value_letters[] = "vw =x\t\"9";  // a value may hold "=", blanks, quotes
  for (int round = 0; round < 300; ++round) {
    std::string text = blanks(random() % 70) + "{" + blanks(random() % 3);
    Pairs expected;
    size_t entries = 1 + random() % 12;
    for (size_t e = 0; e < entries; ++e) {
      std::string key = "k" + run_of(key_letters, 9, random() % 150);
      while (KOT_is_text_space(static_cast<unsigned char>(key.back()))) key.pop_back();
      std::string value = "v" + run_of(value_letters, 8, random() % 150);
      text += key + blanks(random() % 70) + "=" + blanks(random() % 70) + value + ";";
      expected.emplace_back(key, value);
      // The rest of the line is skipped; the next line may begin with a run
      // of white space, the last with the closing brace.
      if (random() % 4 == 0) text += " // a note";
      text += "\n" + blanks(random() % 130);
    }
    text += "}";
    Parsed p = parse(text);
    EXPECT_FALSE(p.result.did_fail) << text;
    EXPECT_EQ(p.sink.pairs, expected) << text;
    EXPECT_EQ(p.sink.out, "") << text;
    // Cut anywhere, a text reads the entries that lie wholly before the cut.
    size_t cut = random() % text.size();
    Parsed part = parse(text.substr(0, cut), true);
    ASSERT_LE(part.sink.pairs.size(), expected.size());
    for (size_t i = 0; i < part.sink.pairs.size(); ++i) EXPECT_EQ(part.sink.pairs[i], expected[i]);
  }
}

TEST(TextEscapedValues, ValuesThatWouldNotReadBackAreEscapedAndRoundTrip) {
  const std::string samples[] = {
      "a;b", "{x}", "}", "\"quoted\"", " lead", "\tlead", "mix \\\" ;{}\\q",
      std::string("nul\0byte;", 9), "\"\\e already marked\""};
  for (const std::string &s : samples) {
    ASSERT_TRUE(KOT_text_value_needs_escape(s.data(), s.size())) << s;
    std::string escaped(KOT_escaped_text_value_length(s.data(), s.size()), '?');
    ASSERT_EQ(KOT_write_escaped_text_value(s.data(), s.size(), escaped.data()), escaped.size());
    ASSERT_TRUE(KOT_is_escaped_text_value(escaped.data(), escaped.size()));
    // Written at the top level and inside a nested value, it parses back whole.
    std::string nested = "{n = \t\n\t{\n\tv = \t" + escaped + ";\n\t};\n}";
    Parsed outer = parse(nested);
    ASSERT_EQ(outer.sink.pairs.size(), 1u) << s;
    Parsed inner = parse(outer.sink.pairs[0].second);
    ASSERT_EQ(inner.sink.pairs.size(), 1u) << s;
    const std::string &value = inner.sink.pairs[0].second;
    std::string plain(value.size(), '?');
    plain.resize(KOT_unescape_text_value(value.data(), value.size(), plain.data()));
    EXPECT_EQ(plain, s);
  }
  const std::string plain_samples[] = {"", "plain text", "a = b", "tail ", "x\"y", "back\\slash", "tail\\"};
  for (const std::string &s : plain_samples)
    EXPECT_FALSE(KOT_text_value_needs_escape(s.data(), s.size())) << s;
  // Existing values that merely begin with a quote are not taken as escaped.
  EXPECT_FALSE(KOT_is_escaped_text_value("\"quoted\"", 8));
}

TEST(TextFormat, EscapeNeedFoundAtEveryLengthAndPlace) {
  // Short values are checked a word at a time, longer ones sixteen bytes a
  // step: each stop character (and near misses: bytes one off, high bytes)
  // is found, or not, wherever it lies, read only within the value.
  for (size_t length = 1; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (char c : {';', '{', '}', ':', '<', 'z', '|', '~', char(0xBB), char(0xFB), '\0'}) {
        std::vector<char> value(length, 'a');
        value[at] = c;
        bool stop = c == ';' || c == '{' || c == '}';
        std::unique_ptr<char[]> exact(new char[length]);  // no slack after the value
        std::memcpy(exact.get(), value.data(), length);
        EXPECT_EQ(KOT_text_value_needs_escape(exact.get(), length), stop)
            << "length " << length << " at " << at << " byte " << int(c);
      }
    }
  }
}

}  // namespace
