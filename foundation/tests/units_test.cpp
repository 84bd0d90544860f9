#include "foundation/text/kof_unit_tables.h"
#include "foundation/text/kof_units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(Units, KindLookUps) {
  EXPECT_EQ(KOF_unit_kind_index_for_code(31), 11);
  EXPECT_EQ(KOF_unit_kind_index_for_code(10001), -1);
  EXPECT_EQ(KOF_unit_kind_index_for_code(101), 5);
  EXPECT_EQ(KOF_unit_kind_index_for_code(0), 0);
  EXPECT_EQ(KOF_unit_kind_index_for_code(5), -1);
  EXPECT_EQ(KOF_unit_kind_code_at_index(12), 0u);
  EXPECT_EQ(KOF_unit_kind_code_at_index(9), 9002u);
  for (uint32_t i = 0; i < 12; ++i)
    EXPECT_EQ(KOF_unit_kind_index_for_code(KOF_unit_kind_code_at_index(i)), static_cast<int32_t>(i));
}

TEST(Units, UnitLookUps) {
  EXPECT_EQ(KOF_unit_code_at_index(101, 41), 503u);
  EXPECT_EQ(KOF_unit_code_at_index(101, 42), 0u);
  EXPECT_EQ(KOF_unit_code_at_index(0, 0), 0u);
  EXPECT_EQ(KOF_unit_code_at_index(10001, 14), 15u);
  struct Case {
    uint32_t kind, code;
    int32_t row;
  } cases[] = {
      {4, 9, -1},  {4, 7, -1},   {4, 11, 6},  {1002, 99, 0}, {1002, 11, 0}, {1002, 71, 16}, {1001, 0, 0},
      {9003, 6, 4}, {9003, 5, 5}, {9003, 7, -1}, {31, 12, -1}, {31, 15, 7},   {3, 21, 1},     {3, 2, -1},
      {201, 8, 1}, {9002, 3, 2},  {9002, 4, -1}, {10001, 1, 0}, {10001, 16, -1}, {0, 1, -1},  {77, 1, -1},
  };
  for (const Case &c : cases) EXPECT_EQ(KOF_unit_index_in_kind(KOF_make_unit(c.kind, c.code)), c.row) << c.kind << "/" << c.code;
}

TEST(Units, TablesHaveTheirRowCounts) {
  const uint32_t counts[12] = {13, 16, 3, 11, 42, 2, 17, 17, 3, 6, 8, 15};
  for (uint32_t t = 0; t < 12; ++t) {
    ASSERT_EQ(KOF_unit_tables[t].count, counts[t]) << t;
    std::set<uint32_t> codes;
    for (uint32_t r = 0; r < KOF_unit_tables[t].count; ++r) {
      const KOF_Unit_Row &row = KOF_unit_tables[t].rows[r];
      codes.insert(row.code);
      EXPECT_GT(std::strlen(row.singular), 0u);
      EXPECT_GT(std::strlen(row.abbreviation), 0u);
      // Every row maps back to itself (codes are unique within a table).
      EXPECT_EQ(KOF_unit_index_in_kind(KOF_make_unit(KOF_unit_tables[t].kind, row.code)), static_cast<int32_t>(r));
    }
    EXPECT_EQ(codes.size(), counts[t]);
  }
  const KOF_Unit_Row &drachma = KOF_unit_tables[4].rows[41];
  EXPECT_STREQ(drachma.singular, "Greek Drachma");
  EXPECT_EQ(drachma.symbol[0], 0x20AFu);
  const KOF_Unit_Row &taiwan = KOF_unit_tables[4].rows[20];
  EXPECT_EQ(taiwan.placement, 3u);
  EXPECT_EQ(taiwan.symbol[2], 0x24u);
  EXPECT_EQ(taiwan.symbol[3], 0u);
  EXPECT_STREQ(KOF_unit_tables[0].rows[9].plural_abbreviation, "yrds");
}
