// The syntax-kind table.
#include <gtest/gtest.h>

#include "script/core/kos_syntax_kinds.h"

#include <cstring>
#include <string>

namespace {

TEST(SyntaxKinds, OperatorRecords) {
  const KOS_Syntax_Kind_Record &assign_shift = KOS_syntax_kind_record(KOS_SK_ASSIGN_SHIFT_RIGHT);
  // Building the string from pointer and length checks both fields at once: a length other than 3
  // would not give the three characters.
  EXPECT_EQ(std::string(assign_shift.text, assign_shift.text_length), ">>=");
  EXPECT_EQ(assign_shift.precedence, 2u);
  // A type cast has no text of its own to scan, only a name to show.
  EXPECT_EQ(KOS_syntax_kind_record(KOS_SK_TYPE_CAST).text_length, 0u);
  EXPECT_STREQ(KOS_syntax_kind_record(KOS_SK_TYPE_CAST).name, "(type cast)");
  EXPECT_STREQ(KOS_syntax_kind_record(KOS_SK_BITWISE_OR).text, "|");
  EXPECT_STREQ(KOS_syntax_kind_record(KOS_SK_LOGICAL_OR).name, "||");
  EXPECT_STREQ(KOS_syntax_kind_record(KOS_SK_ASSIGN_BITWISE_OR).text, "|=");
  EXPECT_EQ(KOS_syntax_kind_record(KOS_SK_CONDITIONAL).span, 3u);
  EXPECT_EQ(KOS_syntax_kind_record(KOS_SK_MULTIPLY).decided_by_text, 0u);
  EXPECT_STREQ(KOS_syntax_kind_record(KOS_SK_STATEMENT_TERMINATOR).text, ";");
  // A code beyond the table must still yield a usable record.
  EXPECT_STREQ(KOS_syntax_kind_record(999).name, "Unknown");
}

TEST(SyntaxKinds, GroupingAndSpanFollowPrecedence) {
  for (uint32_t k = 6; k <= 51; ++k) {
    const KOS_Syntax_Kind_Record &r = KOS_syntax_kind_table[k];
    // Precedence 2, which >>= has, calls for grouping 1, as do 3 and 14; every other precedence in
    // this range calls for 2.
    const bool right = r.precedence == 14 || r.precedence == 3 || r.precedence == 2;
    EXPECT_EQ(r.grouping, right ? 1u : 2u) << k;
    EXPECT_GE(r.span, 1u) << k;
    EXPECT_EQ(r.text_length, std::strlen(r.text)) << k;
  }
  for (uint32_t k = 0; k < KOS_SYNTAX_KIND_COUNT; ++k) EXPECT_EQ(KOS_syntax_kind_table[k].last_field, 100u);
  // Kinds from 52 upward take no part in precedence, so theirs must be zero.
  for (uint32_t k = 52; k < KOS_SYNTAX_KIND_COUNT; ++k) EXPECT_EQ(KOS_syntax_kind_table[k].precedence, 0u);
}

TEST(SyntaxKinds, SharedTextsHaveTheLowerCodeFirst) {
  // Of two kinds with the same text, the lower code is the one the
  // scanner yields; the higher one needs its neighbours to decide.
  for (uint32_t a = 6; a <= 48; ++a)
    for (uint32_t b = a + 1; b <= 48; ++b)
      if (std::strcmp(KOS_syntax_kind_table[a].text, KOS_syntax_kind_table[b].text) == 0) {
        // When two kinds share a text, the text alone cannot decide for either of them, so the
        // flag must be clear in both records.
        EXPECT_EQ(KOS_syntax_kind_table[a].decided_by_text, 0u) << a;
        EXPECT_EQ(KOS_syntax_kind_table[b].decided_by_text, 0u) << b;
      }
}

}  // namespace
