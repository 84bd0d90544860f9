// Table columns of 3-D points read and written in the scatter's text: one
// column, several columns with the row count derived or given, pasting
// along a row from the current cell, and the refused column count.
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_table_columns.h"
#include "engine/tables/hk_table_data.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// A table whose every column is an array of 3-D points, made on demand.
class Points_Table : public HK_Table_Data_Source {
 public:
  std::map<uint32_t, ZQ_Ref<KOG_Point3D_Array>> columns;
  std::map<uint32_t, uint32_t> types;
  uint32_t HK_column_type_at_index(uint32_t column) override { return types.count(column) ? types[column] : 0; }
  // Counts the columns made so far, not the highest index plus one: with only column 3 made it
  // returns 1.
  uint32_t get_HK_number_of_columns() override { return static_cast<uint32_t>(columns.size()); }
  // Null for a column that has not been made; the map keeps its reference to the array it hands
  // out.
  KOF_Collection *HK_column_array_at_index(uint32_t column) override {
    return columns.count(column) ? columns[column].get() : nullptr;
  }
  // Changing the type of an existing column leaves its array alone, so its points survive; only a
  // new column gets an empty array. The last argument is ignored.
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t) override {
    types[column] = type;
    if (!columns.count(column)) columns[column] = ZQ_Ref<KOG_Point3D_Array>((new KOG_Point3D_Array)->KOF_init());
    return 1;
  }
  // The index packs column and row together. The column must already have been made by
  // HK_modify_column_to_type_with, as no array is created here.
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D p) override {
    KOG_Point3D_Array *a = columns[HK_table_index_column(index)].get();
    // Rows up to this one are padded with NaN, so a skipped row can't pass for a written zero.
    // Writing row 6 of an empty column leaves a count of 7.
    const uint32_t row = HK_table_index_row(index);
    while (a->count <= row) a->KOG_append_point3d({NAN, NAN, NAN});
    a->elements[row] = {p.x, p.y, p.z};
  }
};

// The coder with its current cell set by the test.
class Cell_Columns : public RP_Table3D_Columns {
 public:
  uint32_t column = 0, row = 0;

 protected:
  uint32_t current_column() override { return column; }
  uint32_t current_row() override { return row; }
};

ZQ_Ref<KOF_String> tc_text(const std::string &s) {
  ZQ_Ref<KOF_String> t((new KOF_String)->KOF_init());
  t->KOF_append_characters_length(s.data(), static_cast<uint32_t>(s.size()));
  return t;
}

// Each point repeats its own number in x, y and z, so checking one coordinate tells which point
// landed in a cell.
const char *k_seven = "1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7";

struct Columns_Scene {
  // Must stay declared before the coder, whose initialiser takes this table's pointer.
  ZQ_Ref<Points_Table> table{static_cast<Points_Table *>((new Points_Table)->KOF_init())};
  ZQ_Ref<Cell_Columns> coder{static_cast<Cell_Columns *>((new Cell_Columns)->HK_init_with_table(table.get()))};
  // Looks up with count first, because operator[] alone would insert an entry and change the
  // number of columns under test.
  KOG_Point3D_Array *column(uint32_t k) { return table->columns.count(k) ? table->columns[k].get() : nullptr; }
};

}  // namespace

TEST(Table3DColumns, SevenPointsIntoTwoColumns) {
  {
    Columns_Scene s;
    // With rows given as 0 the count is derived: 7 points over 2 columns make 3 full rows. Points
    // fill column by column, 1 to 3 and then 4 to 6.
    ASSERT_EQ(s.coder->HK_read_text_type_columns_rows_transpose(tc_text(k_seven).get(), 6, 2, 0, 0), 1);
    ASSERT_NE(s.column(1), nullptr);
    ASSERT_EQ(s.column(0)->count, 3u);
    ASSERT_EQ(s.column(1)->count, 3u);
    EXPECT_EQ(s.column(0)->elements[0].x, 1);
    EXPECT_EQ(s.column(1)->elements[2].x, 6);  // the seventh is dropped
  }
  {
    Columns_Scene s;
    // Four rows by two columns need 8 cells: column 0 takes 1 to 4, column 1 takes 5 to 7 and one
    // filler.
    ASSERT_EQ(s.coder->HK_read_text_type_columns_rows_transpose(tc_text(k_seven).get(), 6, 2, 4, 0), 1);
    ASSERT_EQ(s.column(1)->count, 4u);
    EXPECT_EQ(s.column(1)->elements[2].x, 7);
    EXPECT_EQ(s.column(1)->elements[3].x, 0);  // appended (0, 0, 0)
    EXPECT_EQ(s.column(1)->elements[3].z, 0);
  }
  {
    // Transposed: the text runs along the rows.
    Columns_Scene s;
    // Points 1 and 2 form row 0, points 3 and 4 row 1, so column 0 holds 1 and 3.
    ASSERT_EQ(s.coder->HK_read_text_type_columns_rows_transpose(tc_text("1 1 1 2 2 2 3 3 3 4 4 4").get(), 6, 2, 2, 1), 1);
    EXPECT_EQ(s.column(0)->elements[1].x, 3);
    EXPECT_EQ(s.column(1)->elements[0].x, 2);
  }
  {
    // No points: every column becomes a 3-D column and keeps its content.
    Columns_Scene s;
    // Starts from type 2 so that the change to 6 shows.
    s.table->HK_modify_column_to_type_with(0, 2, 1);
    s.column(0)->KOG_append_point3d({9, 9, 9});
    ASSERT_EQ(s.coder->HK_read_text_type_columns_rows_transpose(tc_text("").get(), 6, 2, 0, 0), 1);
    EXPECT_EQ(s.table->types[0], 6u);
    EXPECT_EQ(s.table->types[1], 6u);
    ASSERT_EQ(s.column(0)->count, 1u);
    EXPECT_EQ(s.column(0)->elements[0].x, 9);
  }
}

TEST(Table3DColumns, NoColumnsAndNoRowsIsRefused) {
  Columns_Scene s;
  // The refusal comes before the table is touched, so the same coder can be used again below.
  EXPECT_EQ(s.coder->HK_read_text_type_columns_rows_transpose(tc_text(k_seven).get(), 6, 0, 0, 0), 0);
  EXPECT_TRUE(s.table->columns.empty());
  EXPECT_EQ(s.coder->HK_read_text_type_columns_rows_transpose(tc_text(k_seven).get(), 6, 1, 0, 0), 1);
  EXPECT_EQ(s.column(0)->count, 7u);
}

TEST(Table3DColumns, PastingFillsOneRowFromTheCurrentColumn) {
  Columns_Scene s;
  s.coder->column = 2;
  s.coder->row = 5;
  // Current row 5 plus offset 1 gives row 6. The three points go to columns 2, 3 and 4, with x of
  // 1, 4 and 7.
  s.coder->HK_paste_text_at_row_offset_type(tc_text("1 2 3\n4 5 6\n7 8 9").get(), 1, 6);
  for (uint32_t k = 2; k <= 4; ++k) {
    ASSERT_NE(s.column(k), nullptr) << k;
    ASSERT_EQ(s.column(k)->count, 7u) << k;
    EXPECT_EQ(s.column(k)->elements[6].x, 1 + 3.0 * (k - 2)) << k;
  }
  // The neighbours on both sides must not have been made.
  EXPECT_EQ(s.column(1), nullptr);
  EXPECT_EQ(s.column(5), nullptr);
}

TEST(Table3DColumns, OneColumnReadAndWritten) {
  Columns_Scene s;
  s.table->HK_modify_column_to_type_with(3, 6, 1);
  s.coder->HK_read_column_text_at_index(tc_text("1 2 3\n4 5 6").get(), 3);
  ASSERT_EQ(s.column(3)->count, 2u);
  ZQ_Ref<KOF_String> out = tc_text("");
  s.coder->HK_write_column_at_index_to_text(3, out.get());
  // The text is compared by its stored length, and no line break follows the last point.
  EXPECT_EQ(std::string(out->characters, out->length), "1 2 3\n4 5 6");
}
