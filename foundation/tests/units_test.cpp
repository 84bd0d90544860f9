/*
 * Checks the unit tables and the object that turns units into text. The plain tests go back and
 * forth between kind codes, kind indexes, unit codes and table rows. The fixture tests load the
 * names, use "5" as the value, and append to one target string that has to be emptied between
 * checks. Expected text is compared cell by cell, so symbols outside ASCII are given by their code
 * points.
 */
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/text/kof_unit_tables.h"
#include "foundation/text/kof_units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

TEST(Units, KindLookUps) {
  // Kind codes are sparse and not positions: 31 sits at index 11 and 101 at index 5. Kind 10001
  // has units but no index, hence -1.
  EXPECT_EQ(KOF_unit_kind_index_for_code(31), 11);
  EXPECT_EQ(KOF_unit_kind_index_for_code(10001), -1);
  EXPECT_EQ(KOF_unit_kind_index_for_code(101), 5);
  EXPECT_EQ(KOF_unit_kind_index_for_code(0), 0);
  EXPECT_EQ(KOF_unit_kind_index_for_code(5), -1);
  // One past the last index gives 0, which is also the real code at index 0, so a result of 0 does
  // not by itself mean failure.
  EXPECT_EQ(KOF_unit_kind_code_at_index(12), 0u);
  EXPECT_EQ(KOF_unit_kind_code_at_index(9), 9002u);
  for (uint32_t i = 0; i < 12; ++i)
    EXPECT_EQ(KOF_unit_kind_index_for_code(KOF_unit_kind_code_at_index(i)), static_cast<int32_t>(i));
}

TEST(Units, UnitLookUps) {
  // Kind 101 has 42 units, so 41 is the last valid index and 42 gives 0.
  EXPECT_EQ(KOF_unit_code_at_index(101, 41), 503u);
  EXPECT_EQ(KOF_unit_code_at_index(101, 42), 0u);
  EXPECT_EQ(KOF_unit_code_at_index(0, 0), 0u);
  EXPECT_EQ(KOF_unit_code_at_index(10001, 14), 15u);
  // `row` is the expected position, with -1 for no match. Codes need not follow row order: in kind
  // 9003, code 6 is row 4 and code 5 is row 5. In kind 1002, codes 99 and 11 both lead to row 0.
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
  // Positions here are table numbers, which differ from kind indexes: kind 101 has index 5, but
  // its 42 rows are in table 4.
  const uint32_t counts[12] = {13, 16, 3, 11, 42, 2, 17, 17, 3, 6, 8, 15};
  for (uint32_t t = 0; t < 12; ++t) {
    // Fatal, so the rows are not walked with a count that is wrong.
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
    // The set drops duplicates, so its size equals the row count only if the codes are all
    // different.
    EXPECT_EQ(codes.size(), counts[t]);
  }
  const KOF_Unit_Row &drachma = KOF_unit_tables[4].rows[41];
  EXPECT_STREQ(drachma.singular, "Greek Drachma");
  EXPECT_EQ(drachma.symbol[0], 0x20AFu);
  const KOF_Unit_Row &taiwan = KOF_unit_tables[4].rows[20];
  EXPECT_EQ(taiwan.placement, 3u);
  // The symbol is N, T and $ in three cells, ended by a zero cell.
  EXPECT_EQ(taiwan.symbol[2], 0x24u);
  EXPECT_EQ(taiwan.symbol[3], 0u);
  EXPECT_STREQ(KOF_unit_tables[0].rows[9].plural_abbreviation, "yrds");
}

namespace {

using Cells = std::vector<uint32_t>;

// Null and an empty string both give no cells, so tests that must tell them apart compare with
// `nullptr` or check the length.
Cells cells_of(const KOF_Widestring *w) {
  return w ? Cells(w->characters, w->characters + w->length) : Cells{};
}

// For ASCII only: where `char` is signed, a byte above 127 would widen to a large value such as
// 0xFFFFFFE9.
Cells cells(const std::string &ascii) { return Cells(ascii.begin(), ascii.end()); }

Cells operator+(Cells a, const Cells &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Units_Object : public ::testing::Test {
 protected:
  void SetUp() override {
    units = (new KOF_Units)->KOF_init();
    // Must come before any name is looked up. With -1 in place of 1 the names exist but are empty,
    // as a test below shows.
    units->KOF_load_unit_names(1);
    target = (new KOF_Widestring)->KOF_init();
    value = (new KOF_Widestring)->KOF_init();
    value->KOF_copy_characters_length("5", 1);
  }
  void TearDown() override {
    units->KOF_release();
    target->KOF_release();
    value->KOF_release();
  }
  Cells quantity(uint32_t kind, uint32_t code) {
    // The call below appends, so without this the text of earlier checks would stay in front.
    target->KOF_remove_all_elements();
    units->KOF_append_quantity_to_unit_text(target, KOF_make_unit(kind, code), value);
    return cells_of(target);
  }
  Cells named(uint32_t kind, uint32_t code, uint32_t form) {
    target->KOF_remove_all_elements();
    units->KOF_append_named_quantity_to_unit_text_form(target, KOF_make_unit(kind, code), value, form);
    return cells_of(target);
  }
  KOF_Units *units = nullptr;
  KOF_Widestring *target = nullptr;
  KOF_Widestring *value = nullptr;
};

}  // namespace

TEST_F(Units_Object, NamesAfterLoading) {
  EXPECT_EQ(cells_of(units->KOF_unit_name(KOF_make_unit(3, 21))), cells("celsius"));
  EXPECT_EQ(cells_of(units->KOF_unit_plural_abbreviation(KOF_make_unit(1, 36))), cells("yrds"));
  EXPECT_EQ(cells_of(units->KOF_unit_plural_name(KOF_make_unit(10001, 6))), cells("pages"));
  EXPECT_EQ(cells_of(units->KOF_kind_name(31)), cells("Electrical Potential"));
  // Kind 10001 has no name of its own, though its units do, such as "pages" above.
  EXPECT_EQ(units->KOF_kind_name(10001), nullptr);
  EXPECT_EQ(units->KOF_unit_name(KOF_make_unit(4, 9)), nullptr);
  EXPECT_EQ(cells_of(units->KOF_unit_name(KOF_make_unit(1002, 99))), cells("byte"));
  ASSERT_NE(units->KOF_unit_names_of_kind(101), nullptr);
  EXPECT_EQ(units->KOF_unit_names_of_kind(101)->length, 42u);
  // Kind 0 has an index but no list of unit names, so callers must expect null for a valid kind.
  EXPECT_EQ(units->KOF_unit_names_of_kind(0), nullptr);
  EXPECT_EQ(units->get_KOF_kind_names()->length, 12u);
}

TEST(Units, LoadingWithTheCurrentLanguageLeavesNamesEmpty) {
  KOF_Units *units = (new KOF_Units)->KOF_init();
  units->KOF_load_unit_names(-1);
  KOF_Widestring *name = units->KOF_unit_name(KOF_make_unit(3, 21));
  // A known unit without a loaded name gives an empty string; an unknown unit gives null.
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->length, 0u);
  EXPECT_EQ(units->KOF_kind_name(1)->length, 0u);
  units->KOF_release();
}

TEST_F(Units_Object, QuantityTexts) {
  EXPECT_EQ(quantity(1, 8), cells("5 ") + Cells{0x339C});       // millimeter: value, blank, symbol
  EXPECT_EQ(quantity(101, 1), Cells{0x24} + cells("5"));         // US dollar: symbol then value
  EXPECT_EQ(quantity(101, 2), Cells{0x20AC} + cells(" 5"));      // Euro: symbol, blank, value
  EXPECT_EQ(quantity(101, 5), cells("AUD 5"));                   // no symbol: abbreviation first
  EXPECT_EQ(quantity(1, 10), cells("5 dm"));                     // no symbol: abbreviation after
  EXPECT_EQ(quantity(101, 21), (Cells{'N', 'T', '$', '5'}));       // New Taiwan dollar
  EXPECT_EQ(quantity(10001, 4), cells("#5"));                    // layout: number sign, value
  EXPECT_EQ(quantity(10001, 13), cells("5 b"));
  EXPECT_EQ(quantity(4, 9), cells("5"));                         // unrecognised: the value alone
  EXPECT_EQ(quantity(77, 1), cells("5"));
}

TEST_F(Units_Object, NamedQuantities) {
  // The form selects the wording. For inches, 1 is singular and 2 plural; for kind 10001 it can
  // also change the layout, and form 0 of code 5 leaves the value out altogether.
  EXPECT_EQ(named(10001, 5, 0), cells("Background Page"));
  EXPECT_EQ(named(10001, 5, 1), cells("page #5"));
  EXPECT_EQ(named(10001, 6, 2), cells("5 pages"));
  EXPECT_EQ(named(10001, 1, 0), cells("column #5"));
  EXPECT_EQ(named(10001, 11, 2), cells("maximum sample #5"));
  EXPECT_EQ(named(1, 33, 2), cells("5 inches"));
  EXPECT_EQ(named(1, 33, 1), cells("5 inch"));
  EXPECT_EQ(named(4, 8, 1), cells("5"));
}

TEST_F(Units_Object, Symbols) {
  // The arguments are a kind index and a row, not codes. The result tells whether anything was
  // appended, not how much: four cells are added here and it is still 1.
  EXPECT_EQ(units->KOF_append_parenthesised_symbol_to_table_row(target, 3, 1), 1u);
  EXPECT_EQ(cells_of(target), (Cells{' ', '(', 0x2103, ')'}));
  target->KOF_remove_all_elements();
  // No symbol means nothing is appended, not even the parentheses. `KOF_append_unit_symbol_unit`
  // instead falls back to the abbreviation, "dm".
  EXPECT_EQ(units->KOF_append_parenthesised_symbol_to_table_row(target, 1, 4), 0u);  // decimeter
  EXPECT_EQ(target->length, 0u);
  EXPECT_EQ(units->KOF_append_symbol_to_table_row(target, 10, 4), 1u);  // whole number: two cells
  EXPECT_EQ(cells_of(target), (Cells{0x2115, 0x2080}));
  target->KOF_remove_all_elements();
  // A unit pop-up's suffix: the degree Celsius has one, the decimeter
  // none, and kind indexes past the twelve tables give nothing.
  struct Suffix {
    uint32_t kind_index, unit_index;
    Cells cells;
  } suffixes[] = {{3, 1, {' ', '(', 0x2103, ')'}}, {1, 4, {}}, {0, 1, {}}, {13, 1, {}}};
  for (const Suffix &s : suffixes) {
    target->KOF_remove_all_elements();
    // The expected result follows from the expected cells: 0 when they are empty, otherwise 1.
    EXPECT_EQ(units->KOF_append_unit_symbol_suffix_kind_index_unit_index(target, s.kind_index, s.unit_index),
              s.cells.empty() ? 0u : 1u)
        << s.kind_index;
    EXPECT_EQ(cells_of(target), s.cells) << s.kind_index;
  }
  target->KOF_remove_all_elements();
  EXPECT_EQ(units->KOF_append_symbol_to_table_row(target, 13, 0), 0u);
  EXPECT_EQ(units->KOF_append_symbol_to_table_row(target, 0, 0), 0u);
  EXPECT_EQ(units->KOF_append_symbol_to_table_row(target, 5, 42), 0u);  // past the table's end
  EXPECT_EQ(target->length, 0u);
  units->KOF_append_unit_symbol_unit(target, KOF_make_unit(1, 10));  // no symbol: abbreviation
  EXPECT_EQ(cells_of(target), cells("dm"));
  target->KOF_remove_all_elements();
  units->KOF_append_unit_symbol_unit(target, KOF_make_unit(201, 8));
  EXPECT_EQ(cells_of(target), Cells{0xB0});
}
