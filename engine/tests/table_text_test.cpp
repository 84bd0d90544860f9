// The table text coder over a small test table: the delimiters, the block
// copy and paste, the delimited readers, the typed value conversion, the
// elemental number tokens, the graphic's source as the coder reaches it, and
// hostile text (NUL bytes, bytes that are not UTF-8, rows past the import
// column limit, dates that do not parse).

#include "engine/kinds/hk_cell_grid.h"
#include "engine/tables/hk_table_data.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/tables/hk_table_data_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// A table of text cells; a column may instead be a number column held in a
// double array (type 2). It counts its brackets.
class ZQT_Text_Table : public HK_Table_Data {
  ZQ_DECLARE_CLASS(ZQT_Text_Table)
 public:
  std::vector<std::vector<std::string>> cells;
  std::map<uint32_t, KOF_Double_Array *> numbers;  // owned
  std::map<uint32_t, std::string> titles;
  uint32_t cell_type = HK_COLUMN_TYPE_TABLE_EDIT_CELL;
  uint32_t indigenous = HK_COLUMN_TYPE_TABLE_EDIT_CELL;
  int open_access = 0, accesses = 0, open_column = 0;
  uint32_t hint = 0;
  bool dates = false;
  // A colour column at this place when set.
  ZQ_Ref<KOG_Hepta_Array> colors;
  uint32_t color_column = 0;

  ~ZQT_Text_Table() override {
    for (auto &[c, a] : numbers) a->KOF_release();
  }
  std::vector<std::string> &column(uint32_t c) {
    if (c >= cells.size()) cells.resize(c + 1);
    return cells[c];
  }
  void put(uint64_t index, const std::string &text) {
    auto &col = column(HK_table_index_column(index));
    uint32_t row = HK_table_index_row(index);
    if (row >= col.size()) col.resize(row + 1);
    col[row] = text;
  }
  uint32_t get_HK_indigenous_column_type() override { return indigenous; }
  void HK_start_access(uint32_t) override {
    ++open_access;
    ++accesses;
  }
  void HK_end_access(uint32_t) override { --open_access; }
  void HK_start_column_select_at_index(uint32_t) override { ++open_column; }
  void HK_end_column_select() override { --open_column; }
  void HK_start_column_edit_at_index(uint32_t) override { ++open_column; }
  void HK_end_column_edit() override { --open_column; }
  void HK_set_column_capacity_hint_enabled(uint32_t count, uint8_t) override { hint = count; }
  uint32_t HK_column_type_at_index(uint32_t c) override {
    if (colors && c == color_column) return HK_COLUMN_TYPE_COLOR;
    return numbers.count(c) ? (dates ? HK_COLUMN_TYPE_DATE : HK_COLUMN_TYPE_NUMBER) : cell_type;
  }
  uint32_t HK_number_of_elements_in_column(uint32_t c) override {
    if (colors && c == color_column) return colors->count;
    if (numbers.count(c)) return numbers[c]->length;
    return c < cells.size() ? static_cast<uint32_t>(cells[c].size()) : 0;
  }
  uint32_t get_HK_number_of_columns() override {
    uint32_t n = 0;
    uint32_t top = std::max<uint32_t>(cells.size(), numbers.empty() ? 0 : numbers.rbegin()->first + 1);
    for (uint32_t c = 0; c < top; ++c)
      if (HK_number_of_elements_in_column(c)) n = c + 1;
    return n;
  }
  uint64_t get_HK_minimum_table_length() override {
    uint32_t rows = 0, columns = get_HK_number_of_columns();
    for (uint32_t c = 0; c < columns; ++c) rows = std::max(rows, HK_number_of_elements_in_column(c));
    return HK_table_index(columns, rows);
  }
  KOF_Collection *HK_column_array_at_index(uint32_t c) override {
    if (colors && c == color_column) return colors.get();
    return numbers.count(c) ? numbers[c] : nullptr;
  }
  uint32_t HK_modify_column_to_type_with(uint32_t c, uint32_t type, uint8_t) override {
    if (type == HK_COLUMN_TYPE_NUMBER && !numbers.count(c)) {
      numbers[c] = (new KOF_Double_Array)->KOF_init();
      column(c).clear();
    }
    return type;
  }
  void HK_copy_element_string(KOF_String *text, uint64_t index) override {
    uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
    std::string s = c < cells.size() && r < cells[c].size() ? cells[c][r] : "";
    text->KOF_copy_characters_length(s.data(), static_cast<uint32_t>(s.size()));
  }
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override {
    EXPECT_GT(open_column, 0) << "an element written outside a column bracket";
    put(index, text ? std::string(text->characters ? text->characters : "", text->length) : "");
  }
  void HK_replace_element_at_with_double(uint64_t index, double value) override {
    ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init());
    HK_append_table_number(s.get(), value);
    put(index, s->KOF_utf8_value());
  }
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override {
    std::string s(text->characters ? text->characters : "", text->length);
    put(index, s);
    return static_cast<uint32_t>(s.size());
  }
  void HK_replace_column_title_at_index_with(uint32_t c, KOF_Widestring *title) override {
    titles[c] = title->KOF_utf8_value();
  }
  void HK_clear_data(uint32_t mode) override {
    for (auto &col : cells)
      for (auto &cell : col) cell.clear();
    if (mode == HK_TABLE_CHANGE_REMOVE || mode == HK_TABLE_CHANGE_EMPTY) cells.clear();
    for (auto &[c, a] : numbers) a->KOF_remove_all_elements();
  }
  void HK_clear_column_at_index(uint32_t, uint32_t c) override {
    if (c < cells.size()) cells[c].clear();
  }
  void HK_clear_row_at_index(uint32_t mode, uint32_t r) override {
    for (auto &col : cells)
      if (r < col.size()) {
        if (mode == HK_TABLE_CHANGE_REMOVE)
          col.erase(col.begin() + r);
        else
          col[r].clear();
      }
  }
};
ZQ_DEFINE_CLASS(ZQT_Text_Table, HK_Table_Data, {}, {})

// The data table's source as the coder reaches it.
class ZQT_Table_Source : public KOT_Graphic_Source, public HK_Table_Text_Source_Interface {
 public:
  HK_Table_Data_Source *table = nullptr;
  uint32_t first_row = 0, first_column = 0;
  HK_Cell_Grid *grid = nullptr;
  int updates = 0;
  HK_Table_Data_Source *get_HK_table_data() override { return table; }
  uint32_t get_HK_first_shown_row() override { return first_row; }
  uint32_t get_HK_first_shown_column() override { return first_column; }
  HK_Cell_Grid *get_HK_layout_cells() override { return grid; }
  void HK_update_geometry() override { ++updates; }
};

ZQ_Ref<KOF_String> text_of(const std::string &s) {
  ZQ_Ref<KOF_String> t((new KOF_String)->KOF_init());
  t->KOF_copy_characters_length(s.data(), static_cast<uint32_t>(s.size()));
  return t;
}

std::string str(KOF_String *s) { return std::string(s->characters ? s->characters : "", s->length); }

struct Coder {
  ZQ_Ref<ZQT_Text_Table> table{static_cast<ZQT_Text_Table *>((new ZQT_Text_Table)->KOF_init())};
  ZQ_Ref<HK_Table_Data_Text> coder{(new HK_Table_Data_Text)->HK_init_with_table(table.get())};
  ZQ_Ref<KOF_String> out{(new KOF_String)->KOF_init()};
  std::string encoded_columns() {
    out->KOF_copy_characters_length("", 0);
    coder->HK_encode_columns_into(out.get());
    return str(out.get());
  }
};

using Cells = std::vector<std::vector<std::string>>;

}  // namespace

TEST(TableText, DefaultDelimitersWriteEachColumnFollowedByABlankLine) {
  Coder c;
  c.table->cells = {{"1", "2"}, {"3"}};
  EXPECT_EQ(c.encoded_columns(), "1\n2\n\n3\n\n");
  // Number columns write the same through the number form.
  c.table->cells.clear();
  c.table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_NUMBER, 1);
  c.table->HK_modify_column_to_type_with(1, HK_COLUMN_TYPE_NUMBER, 1);
  KOF_double_array_append(c.table->numbers[0], 1);
  KOF_double_array_append(c.table->numbers[0], 2);
  KOF_double_array_append(c.table->numbers[1], 3);
  EXPECT_EQ(c.encoded_columns(), "1\n2\n\n3\n\n");
  // And read back column by column.
  Coder back;
  back.coder->HK_decode_columns_from(text_of("1\n2\n\n3\n\n").get());
  EXPECT_EQ(back.table->cells, (Cells{{"1", "2"}, {"3"}}));
  EXPECT_EQ(back.table->open_access, 0);
  EXPECT_EQ(back.table->open_column, 0);
}

TEST(TableText, BlockCopyPastedBackRestoresTheCells) {
  Coder c;
  c.table->cells = {{"1", "2", "9"}, {"3"}, {"7"}};
  c.coder->HK_encode_rows_columns_into(HK_table_range(0, 1), HK_table_range(0, 1), c.out.get());
  EXPECT_EQ(str(c.out.get()), "1\n2\n\n3\n\n");
  Cells before = c.table->cells;
  c.table->cells = {{"", "", "9"}, {""}, {"7"}};
  c.coder->HK_decode_rows_columns_from(HK_table_range(0, 1), HK_table_range(0, 1), c.out.get());
  EXPECT_EQ(c.table->cells, before);
  EXPECT_EQ(c.table->open_column, 0);
}

TEST(TableText, ValuesIntoColumnsByRowOrderAndIntoAnElementalTable) {
  for (uint8_t order : {1, 0}) {
    Coder c;
    c.table->indigenous = HK_COLUMN_TYPE_NUMBER;
    ASSERT_EQ(c.coder->HK_decode_values_from_type_columns_rows_row_order(text_of("1 2 3 4 5 6").get(), 2, 2, 0,
                                                                         order),
              1u);
    ASSERT_EQ(c.table->numbers.size(), 2u);
    std::vector<double> a(c.table->numbers[0]->elements, c.table->numbers[0]->elements + c.table->numbers[0]->length);
    std::vector<double> b(c.table->numbers[1]->elements, c.table->numbers[1]->elements + c.table->numbers[1]->length);
    if (order) {
      EXPECT_EQ(a, (std::vector<double>{1, 3, 5}));
      EXPECT_EQ(b, (std::vector<double>{2, 4, 6}));
    } else {
      EXPECT_EQ(a, (std::vector<double>{1, 2, 3}));
      EXPECT_EQ(b, (std::vector<double>{4, 5, 6}));
    }
  }
  // Values stored one by one when the requested type is not the table's own.
  Coder one;
  one.table->indigenous = HK_COLUMN_TYPE_NUMBER;
  one.table->numbers.clear();
  ASSERT_EQ(one.coder->HK_decode_values_from_type_columns_rows_row_order(text_of("1 2 3 4 5 6").get(), 23, 2, 0, 1),
            1u);
  EXPECT_EQ(one.table->cells, (Cells{{"1", "3", "5"}, {"2", "4", "6"}}));
  EXPECT_EQ(one.table->open_access, 0);
  // An elemental table's own type is still elemental.
  Coder cells;
  uint32_t answer = 1;
  std::string said = stderr_of([&] {
    answer = cells.coder->HK_decode_values_from_type_columns_rows_row_order(text_of("1 2 3 4 5 6").get(), 51, 2, 0, 1);
  });
  EXPECT_EQ(answer, 0u);
  EXPECT_NE(said.find("Indigenous column is still elemental"), std::string::npos) << said;
  // A row count the caller gives cannot make the padding run away.
  Coder big;
  big.table->indigenous = HK_COLUMN_TYPE_NUMBER;
  said = stderr_of([&] {
    answer = big.coder->HK_decode_values_from_type_columns_rows_row_order(text_of("1 2").get(), 2, 1000, 4000000000u, 0);
  });
  EXPECT_EQ(answer, 0u);
  EXPECT_TRUE(big.table->numbers.empty());
}

TEST(TableText, CommaDelimitedColumnsRowsAndTitles) {
  Coder c;
  c.coder->set_HK_contiguous_delimiter(HK_TABLE_DELIMITER_COMMA);
  c.coder->HK_decode_delimited_column_from_at_index(text_of("1,,3").get(), 0);
  EXPECT_EQ(c.table->cells, (Cells{{"1"}}));
  c.table->cells.clear();
  c.coder->HK_decode_delimited_row_from_at_index(text_of("1,,3").get(), 0);
  EXPECT_EQ(c.table->cells, (Cells{{"1"}, {""}, {"3"}}));

  Coder h;
  h.coder->set_HK_contiguous_delimiter(HK_TABLE_DELIMITER_COMMA);
  h.coder->set_HK_noncontiguous_delimiter(HK_TABLE_DELIMITER_NEWLINE);
  h.coder->set_HK_first_row_is_header(1);
  h.coder->HK_decode_rows_from(text_of("a,b\n1,2\n").get());
  EXPECT_EQ(h.table->titles[0], "a");
  EXPECT_EQ(h.table->titles[1], "b");
  EXPECT_EQ(h.table->cells, (Cells{{"1"}, {"2"}}));
  EXPECT_EQ(h.table->hint, 0u);  // reset afterwards

  // A first record one character long reads normally.
  Coder s;
  s.coder->set_HK_contiguous_delimiter(HK_TABLE_DELIMITER_BLANK);
  s.coder->set_HK_noncontiguous_delimiter(HK_TABLE_DELIMITER_NEWLINE);
  s.coder->HK_decode_rows_from(text_of("5\n6 7\n").get());
  EXPECT_EQ(s.table->cells, (Cells{{"5", "6"}, {"", "7"}}));
  // Written back row by row.
  s.coder->HK_encode_rows_into(s.out.get());
  EXPECT_EQ(str(s.out.get()), "5 \n6 7\n");

  // Other non-contiguous delimiters change nothing.
  Coder n;
  n.table->cells = {{"x"}};
  n.coder->set_HK_noncontiguous_delimiter(HK_TABLE_DELIMITER_COMMA);
  n.coder->HK_decode_rows_from(text_of("1\n2").get());
  EXPECT_EQ(n.table->cells, (Cells{{"x"}}));
}

TEST(TableText, ElementalNumberTokensAndDatedPoints) {
  struct Case {
    uint32_t type;
    const char *text;
    std::vector<std::string> stored;
    uint32_t answer;
  };
  const Case cases[] = {
      {HK_COLUMN_TYPE_ELEMENTAL_NUMBER, "5", {"5"}, 1},
      {HK_COLUMN_TYPE_ELEMENTAL_NUMBER, "a; b, c: xyz", {}, 0},
      {HK_COLUMN_TYPE_ELEMENTAL_NUMBER, "1;-2.5e3 , nan x", {"1", "-2.5e3", "nan"}, 14},
      {HK_COLUMN_TYPE_ELEMENTAL_POINT, "1 2 3 4 5", {"1 2", "3 4"}, 7},
      {HK_COLUMN_TYPE_ELEMENTAL_POINT, "01/02/2020 3\n01/03/2020 4\n\n9 9", {"01/02/2020 3", "01/03/2020 4"}, 25},
      {HK_COLUMN_TYPE_ELEMENTAL_BOUNDS, "1 2 3 4 5 6 7", {"1 2 3 4"}, 7},
  };
  for (const Case &k : cases) {
    Coder c;
    c.table->cell_type = k.type;
    uint32_t answer = c.coder->HK_decode_column_from_at_index_rows(text_of(k.text).get(), 0, ~uint64_t{0});
    std::vector<std::string> got = c.table->cells.empty() ? std::vector<std::string>{} : c.table->cells[0];
    EXPECT_EQ(got, k.stored) << k.text;
    EXPECT_EQ(answer, k.answer) << k.text;
    EXPECT_EQ(c.table->open_column, 0) << k.text;
  }
}

TEST(TableText, HostileTextReadsWithoutOverrunAndRowsAreCutAtTheLimit) {
  Coder c;
  c.coder->set_HK_contiguous_delimiter(HK_TABLE_DELIMITER_COMMA);
  c.coder->set_HK_noncontiguous_delimiter(HK_TABLE_DELIMITER_NEWLINE);
  std::string hostile("a\0b,\xff\xfe,\xc3", 9);
  hostile += "\n\n\n";
  c.coder->HK_decode_rows_from(text_of(hostile).get());
  ASSERT_EQ(c.table->cells.size(), 3u);
  EXPECT_EQ(c.table->cells[0][0], std::string("a\0b", 3));

  HK_Table_Data_Text::set_HK_import_column_limit(3);
  Coder l;
  l.coder->set_HK_contiguous_delimiter(HK_TABLE_DELIMITER_COMMA);
  l.coder->set_HK_noncontiguous_delimiter(HK_TABLE_DELIMITER_NEWLINE);
  std::string said = stderr_of([&] { l.coder->HK_decode_rows_from(text_of("1,2,3,4,5\n6,7,8,9\n").get()); });
  HK_Table_Data_Text::set_HK_import_column_limit(0);
  EXPECT_EQ(HK_Table_Data_Text::get_HK_import_column_limit(), HK_TABLE_DEFAULT_IMPORT_COLUMN_LIMIT);
  EXPECT_EQ(l.table->cells, (Cells{{"1", "6"}, {"2", "7"}, {"3", "8"}}));
  size_t first = said.find("import column limit");
  EXPECT_NE(first, std::string::npos) << said;

  // Titles and other codes: the rest of the text is one value.
  Coder o;
  o.coder->set_HK_contiguous_delimiter(77);
  o.coder->HK_decode_delimited_row_from_at_index(text_of("1,2 3\t4").get(), 0);
  EXPECT_EQ(o.table->cells, (Cells{{"1,2 3\t4"}}));
  o.coder->HK_decode_column_titles_from(text_of("x y").get());
  EXPECT_EQ(o.table->titles[0], "x y");
}

TEST(TableText, DatesAndNumbersInIndigenousElements) {
  setenv("TZ", "UTC", 1);
  tzset();
  Coder c;
  c.table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_NUMBER, 1);
  KOF_double_array_append(c.table->numbers[0], 0);
  KOF_double_array_append(c.table->numbers[0], 0);
  c.coder->HK_decode_element_at_from(HK_table_index(0, 0), text_of("2.5e10").get());
  c.coder->HK_encode_element_at_into(HK_table_index(0, 0), c.out.get());
  EXPECT_EQ(str(c.out.get()), "2.5e+10");
  // Nothing grows by element reads of indigenous columns.
  c.coder->HK_decode_element_at_from(HK_table_index(0, 5), text_of("1").get());
  EXPECT_EQ(c.table->numbers[0]->length, 2u);
  c.coder->HK_encode_element_at_into(HK_table_index(0, 9), c.out.get());
  EXPECT_EQ(str(c.out.get()), "");

  // A date column (type 7) shares the number storage: local time, and a
  // text that does not parse stores NaN.
  c.table->dates = true;
  c.table->numbers[0]->elements[1] = 86400 * 366.0 + 3661;
  c.coder->HK_encode_element_at_into(HK_table_index(0, 1), c.out.get());
  EXPECT_EQ(str(c.out.get()), "01/02/1971 01:01:01");
  c.coder->HK_decode_element_at_from(HK_table_index(0, 1), text_of("12/31/1999 23:59:58").get());
  EXPECT_EQ(c.table->numbers[0]->elements[1], 946684798.0);
  c.coder->HK_decode_element_at_from(HK_table_index(0, 1), text_of("not a date").get());
  EXPECT_TRUE(std::isnan(c.table->numbers[0]->elements[1]));
  unsetenv("TZ");
  tzset();
}

// A date is the calendar date and clock time of its stored seconds, in any
// time zone: nothing is shifted by the zone's offset either way.
TEST(TableText, DatesAreNotShiftedByTheTimeZone) {
  setenv("TZ", "America/New_York", 1);
  tzset();
  Coder c;
  c.table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_NUMBER, 1);
  KOF_double_array_append(c.table->numbers[0], 86400 * 366.0 + 3661);
  c.table->dates = true;
  c.coder->HK_encode_element_at_into(HK_table_index(0, 0), c.out.get());
  EXPECT_EQ(str(c.out.get()), "01/02/1971 01:01:01");
  c.coder->HK_decode_element_at_from(HK_table_index(0, 0), text_of("12/31/1999 23:59:58").get());
  EXPECT_EQ(c.table->numbers[0]->elements[0], 946684798.0);
  unsetenv("TZ");
  tzset();
}

TEST(TableText, ColourElementsReadAndWriteTheirFourComponents) {
  Coder c;
  c.table->colors.reset((new KOG_Hepta_Array)->KOF_init_with_length(2));
  c.table->color_column = 1;
  c.table->colors->elements[0] = KOG_Color_Record{3, 9, 9, 9, 9, 9, 7};
  c.coder->HK_decode_element_at_from(HK_table_index(1, 0), text_of("0.25 0.5 0.75 1").get());
  const KOG_Color_Record &read = c.table->colors->elements[0];
  EXPECT_EQ(read.type, 0u);
  EXPECT_EQ(read.c0, 0.25);
  EXPECT_EQ(read.c3, 1.0);
  EXPECT_EQ(read.c4, 0.0);
  EXPECT_EQ(read.index, 0xFFFFFFFFu);
  c.coder->HK_encode_element_at_into(HK_table_index(1, 0), c.out.get());
  EXPECT_EQ(str(c.out.get()), "0.25 0.5 0.75 1");
  // Missing components read as 0; nothing grows past the column's end.
  c.coder->HK_decode_element_at_from(HK_table_index(1, 1), text_of("0.5").get());
  EXPECT_EQ(c.table->colors->elements[1].c0, 0.5);
  EXPECT_EQ(c.table->colors->elements[1].c1, 0.0);
  c.coder->HK_decode_element_at_from(HK_table_index(1, 2), text_of("1 1 1 1").get());
  EXPECT_EQ(c.table->colors->count, 2u);
}

TEST(TableText, TheGraphicsSourceGivesTheTableTheOffsetsAndTheCellNumbers) {
  ZQ_Ref<ZQT_Text_Table> table(static_cast<ZQT_Text_Table *>((new ZQT_Text_Table)->KOF_init()));
  table->cells = {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}};
  // Two rows.
  ZQ_Ref<HK_Cell_Grid> grid((new HK_Cell_Grid)->KOF_init());
  grid->set_HK_cell_dimensions({2, 1});
  ZQ_Ref<ZQT_Table_Source> source(static_cast<ZQT_Table_Source *>((new ZQT_Table_Source)->KOF_init()));
  source->table = table.get();
  source->grid = grid.get();
  source->first_row = 1;
  source->first_column = 1;
  ZQ_Ref<HK_Table_Data_Text> coder((new HK_Table_Data_Text)->KOF_init());
  coder->source_part = source.get();
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  // Cell 3: column 3 / 2 + 1 = 2, row 3 % 2 + 1 = 2.
  coder->HK_encode_cell_into(3, out.get());
  EXPECT_EQ(str(out.get()), "i");
  coder->HK_decode_cell_from(0, text_of("E").get());
  EXPECT_EQ(table->cells[1][1], "E");
  out->KOF_copy_characters_length("", 0);
  coder->HK_encode_shown_column_into(1, out.get());
  EXPECT_EQ(str(out.get()), "g\nh\ni");
  coder->HK_decode_row_from_at_index_type(text_of("x\ny\n").get(), 0, HK_COLUMN_TYPE_TABLE_EDIT_CELL);
  EXPECT_EQ(table->cells[0][1], "x");
  EXPECT_EQ(table->cells[1][1], "y");
  EXPECT_GT(source->updates, 0);
  // Without rows in the grid a cell number reaches nothing.
  grid->set_HK_cell_dimensions({0, 1});
  coder->HK_encode_cell_into(3, out.get());
  EXPECT_EQ(str(out.get()), "");

  // The interface itself answers nothing and says so.
  struct Bare : HK_Table_Text_Source_Interface {};
  Bare bare;
  std::string said = stderr_of([&] { EXPECT_EQ(bare.get_HK_table_data(), nullptr); });
  EXPECT_NE(said.find("Need to overload selector: get_HK_table_data"), std::string::npos) << said;
}
