// The 3-D point table source: the cells of both layouts, typed text read
// back into the points (growth with NaN rows, the characters used), the
// clears, the removal of whole points at the end of an edit, and the cap
// on the rows a table index may ask for.
#include "arrays/families/kog_point3d_array.h"
#include "depthgraph_editors/tables/rpe_data3d_column_editor.h"
#include "editors/data/hke_data_table_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Each test gives a fresh column editor a small point array with set_RPE_points, drives it by
// table index, then reads the same array to see what changed. In layout 1, where a new editor
// starts, a cell is a whole X Y Z point; set_HK_column_layout(2) makes each coordinate its own
// cell. Typed text, doubles, clears, inserts and swaps all address the array through
// HK_table_index(column, row). Whole points cleared between HK_start_operation and
// HK_end_operation leave the array only at the end. The all-ones value below stands in the column
// place to name an entire row.
constexpr uint32_t k_whole_row = 0xFFFFFFFFu;

ZQ_Ref<RPE_Data3D_Column_Editor> new_cells() {
  return ZQ_Ref<RPE_Data3D_Column_Editor>((new RPE_Data3D_Column_Editor)->KOF_init());
}

ZQ_Ref<KOG_Point3D_Array> points3(std::initializer_list<KOG_Point3D> values) {
  ZQ_Ref<KOG_Point3D_Array> a((new KOG_Point3D_Array)->KOF_init());
  for (const KOG_Point3D &p : values) KOG_point3d_array_append(a.get(), p);
  return a;
}

ZQ_Ref<KOF_String> narrow(const char *text) {
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init());
  s->KOF_copy_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  return s;
}

// Nil text is passed on as nil, which is a different input from an empty string. The temporary
// string lives until the whole call expression ends, so the raw pointer stays valid while the
// editor decodes it. The result is the number of characters used, 0 when nothing was read.
uint32_t type3(RPE_Data3D_Column_Editor *s, uint32_t column, uint32_t row, const char *text) {
  return s->HK_decode_string_into_element_at(text ? narrow(text).get() : nullptr, HK_table_index(column, row));
}

// Both cell texts; they must agree.
std::string cell3(RPE_Data3D_Column_Editor *s, uint32_t column, uint32_t row) {
  // Both targets start with text in them, so a copy that left its target alone would return
  // "stale" and not pass for an empty cell.
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init_from_utf8("stale"));
  ZQ_Ref<KOF_String> n = narrow("stale");
  s->HK_copy_element_widestring(w.get(), HK_table_index(column, row));
  s->HK_copy_element_string(n.get(), HK_table_index(column, row));
  EXPECT_EQ(w->KOF_utf8_value(), std::string(n->characters, n->length));
  return w->KOF_utf8_value();
}

std::string header3(RPE_Data3D_Column_Editor *s, uint32_t column) {
  ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8(""));
  s->HK_copy_column_header_at_index(t.get(), column);
  return t->KOF_utf8_value();
}

std::string prompt3(RPE_Data3D_Column_Editor *s, uint32_t column) {
  ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8(""));
  s->HK_copy_cell_prompt_at_index(t.get(), HK_table_index(column, 0));
  return t->KOF_utf8_value();
}

bool all_nan(const KOG_Point3D &p) { return std::isnan(p.x) && std::isnan(p.y) && std::isnan(p.z); }

// Lists the x of each point as a whole number, or "n" for NaN, with a space after each, so
// expected strings need the trailing space too.
std::string xs3(KOG_Point3D_Array *a) {
  std::string out;
  for (uint32_t i = 0; i < a->count; ++i) out += (std::isnan(a->elements[i].x) ? std::string("n") : std::to_string(int(a->elements[i].x))) + " ";
  return out;
}

}  // namespace

TEST(Data3DColumnEditor, PointLayoutShowsOneColumnAndTypedTriplesAppend) {
  auto s = new_cells();
  ZQ_Ref<KOG_Point3D_Array> a = points3({});
  s->set_RPE_points(a.get());
  EXPECT_EQ(s->get_HK_table_layout(), 2u);
  EXPECT_EQ(s->get_HK_visible_column_count(), 1u);
  EXPECT_EQ(s->get_HK_transfer_value_type(), 6u);
  EXPECT_EQ(s->HK_column_type_at_index(0), 26u);
  EXPECT_EQ(s->get_HK_minimum_table_length(), 0u);
  EXPECT_EQ(s->get_HK_maximum_table_length(), HK_table_index(1, k_whole_row));
  EXPECT_EQ(header3(s.get(), 0), "3D Points");
  EXPECT_EQ(prompt3(s.get(), 0), "Click To Enter\n3D Point (X Y Z Values)");

  // The characters used run to the end of the third number.
  EXPECT_EQ(type3(s.get(), 0, 0, "1 2 3"), 5u);
  // A comma, a space and a tab all separate numbers, and exponents are read: 7e1 gives 70. The
  // count is 4 for "-4.5", 2 for the comma and space, 1 for "6", 1 for the tab and 3 for "7e1", 11
  // in all; " tail" is left over.
  EXPECT_EQ(type3(s.get(), 0, 1, "-4.5, 6\t7e1 tail"), 11u);
  ASSERT_EQ(a->count, 2u);
  EXPECT_EQ(a->elements[0].x, 1);
  EXPECT_EQ(a->elements[0].y, 2);
  EXPECT_EQ(a->elements[0].z, 3);
  EXPECT_EQ(a->elements[1].x, -4.5);
  EXPECT_EQ(a->elements[1].z, 70);
  EXPECT_EQ(cell3(s.get(), 0, 0), "1 2 3");
  EXPECT_EQ(cell3(s.get(), 0, 5), "");
  // The minimum length follows the array: it was 0 while empty and is now one column by two rows.
  EXPECT_EQ(s->get_HK_minimum_table_length(), HK_table_index(1, 2));
  ZQ_Ref<KOF_Widestring> row((new KOF_Widestring)->KOF_init_from_utf8(""));
  s->HK_copy_row_header_at_index(row.get(), 0);
  EXPECT_EQ(row->KOF_utf8_value(), "1");

  // Fewer than three numbers, or none, change nothing.
  for (const char *bad : {"8 9", "8", "x", "1 y 3"}) {
    // Row 0 exists and row 2 is the next free one, so the pair shows that a failed read neither
    // overwrites a point nor appends one.
    EXPECT_EQ(type3(s.get(), 0, 0, bad), 0u) << bad;
    EXPECT_EQ(type3(s.get(), 0, 2, bad), 0u) << bad;
  }
  EXPECT_EQ(a->count, 2u);
  EXPECT_EQ(cell3(s.get(), 0, 0), "1 2 3");
  // Empty text blanks the whole point; a column past the last is ignored.
  EXPECT_EQ(type3(s.get(), 1, 0, "5 5 5"), 0u);
  EXPECT_EQ(type3(s.get(), 0, 1, ""), 0u);
  EXPECT_TRUE(all_nan(a->elements[1]));
}

TEST(Data3DColumnEditor, ColumnLayoutGrowsWithNaNRowsAndKeepsTheOtherCoordinates) {
  auto s = new_cells();
  ZQ_Ref<KOG_Point3D_Array> a = points3({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
  s->set_RPE_points(a.get());
  s->set_HK_column_layout(2);
  EXPECT_EQ(s->get_HK_number_of_columns(), 3u);
  EXPECT_EQ(s->get_HK_transfer_value_type(), 2u);
  EXPECT_EQ(s->HK_column_type_at_index(2), 23u);
  const char *headers[] = {"X Values", "Y Values", "Z Values", "Empty"};
  const char *prompts[] = {"Click To Enter X Value", "Click To Enter Y Value", "Click To Enter Z Value",
                           "Click To Enter Value"};
  // Column 3 is one past the last, and still gets a fallback header and prompt.
  for (uint32_t c = 0; c < 4; ++c) {
    EXPECT_EQ(header3(s.get(), c), headers[c]);
    EXPECT_EQ(prompt3(s.get(), c), prompts[c]);
  }

  // With five points, typing at row 7 adds three: rows 5 and 6 are all NaN, and row 7 is NaN
  // except for the typed y.
  EXPECT_EQ(type3(s.get(), 1, 7, "4"), 1u);
  ASSERT_EQ(a->count, 8u);
  EXPECT_TRUE(all_nan(a->elements[5]));
  EXPECT_TRUE(all_nan(a->elements[6]));
  EXPECT_TRUE(std::isnan(a->elements[7].x));
  EXPECT_EQ(a->elements[7].y, 4);
  EXPECT_TRUE(std::isnan(a->elements[7].z));
  EXPECT_EQ(cell3(s.get(), 1, 7), "4");
  // A NaN coordinate in an existing row reads "NaN", while a row past the end reads as empty text.
  EXPECT_EQ(cell3(s.get(), 0, 7), "NaN");
  // One coordinate of an existing row; the other two stay.
  EXPECT_EQ(type3(s.get(), 2, 1, "-9"), 2u);
  EXPECT_EQ(a->elements[1].x, 1);
  EXPECT_EQ(a->elements[1].z, -9);
  // Empty text blanks only that coordinate; nil on y or z blanks it too.
  type3(s.get(), 0, 2, "");
  type3(s.get(), 2, 3, nullptr);
  EXPECT_TRUE(std::isnan(a->elements[2].x));
  EXPECT_EQ(a->elements[2].y, 2);
  EXPECT_TRUE(std::isnan(a->elements[3].z));
  EXPECT_EQ(a->count, 8u);
  // A double into a row past the end grows with (0, 0, 0).
  s->HK_replace_element_at_with_double(HK_table_index(2, 9), 6);
  ASSERT_EQ(a->count, 10u);
  EXPECT_EQ(a->elements[8].x, 0);
  EXPECT_EQ(a->elements[8].z, 0);
  EXPECT_EQ(a->elements[9].z, 6);
}

TEST(Data3DColumnEditor, RowIndexesPastTheCapAreRefusedBeforeTheArrayGrows) {
  auto s = new_cells();
  ZQ_Ref<KOG_Point3D_Array> a = points3({{1, 2, 3}});
  s->set_RPE_points(a.get());
  // The cap itself is already refused as a row index. The second value lies near the top of the
  // 32-bit range but differs from k_whole_row, so it is an ordinary, far too large row.
  const uint32_t far_rows[] = {HKE_DATA_MAXIMUM_ROWS, 0xFFFFFFF0u};
  for (uint32_t row : far_rows) {
    EXPECT_EQ(type3(s.get(), 0, row, "1 2 3"), 0u);
    s->HK_replace_element_at_with_3d_point(HK_table_index(0, row), KOT_Point_3D{1, 1, 1});
    // Switching layout inside the loop tries both cell forms against each row; the switch back
    // lets the next pass, and the final cell check, see whole points again.
    s->set_HK_column_layout(2);
    EXPECT_EQ(type3(s.get(), 1, row, "4"), 0u);
    s->HK_replace_element_at_with_double(HK_table_index(1, row), 4);
    s->HK_swap_elements_with(HK_table_index(k_whole_row, 0), HK_table_index(k_whole_row, row));
    s->set_HK_column_layout(1);
  }
  EXPECT_EQ(a->count, 1u);
  EXPECT_EQ(cell3(s.get(), 0, 0), "1 2 3");
}

TEST(Data3DColumnEditor, WholePointsClearedDuringAnEditGoAtItsEndHighestFirst) {
  struct Case {
    const char *name;
    // The braces that fill the array keep each list's storage alive as long as cases itself. A
    // Case copied to outlive it would hold a dangling list.
    std::initializer_list<uint32_t> marked;
    const char *kept;
  } cases[] = {
      {"rows 4, 2 and 3", {4, 2, 3}, "0 1 5 "},
      {"rows 1 and 4 only", {1, 4}, "0 2 3 5 "},
      {"a row past the end is ignored", {9, 0}, "1 2 3 4 5 "},
  };
  for (const Case &c : cases) {
    auto s = new_cells();
    ZQ_Ref<KOG_Point3D_Array> a = points3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    s->set_RPE_points(a.get());
    // Rows cleared while the operation is open are only remembered, so the count stays 6 and later
    // row numbers still mean the same points. Removal must then run from the highest row down: for
    // 4, 2, 3 taken as given, removing 4 and 2 first would shift the points, and index 3 would
    // take out 5 instead of 3.
    s->HK_start_operation(3);
    for (uint32_t row : c.marked) type3(s.get(), 0, row, nullptr);
    EXPECT_EQ(a->count, 6u) << c.name;
    s->HK_end_operation(3);
    EXPECT_EQ(xs3(a.get()), c.kept) << c.name;
  }
}

TEST(Data3DColumnEditor, ClearKindsInsertsAndSwaps) {
  auto s = new_cells();
  ZQ_Ref<KOG_Point3D_Array> a = points3({{0, 10, 20}, {1, 11, 21}, {2, 12, 22}});
  s->set_RPE_points(a.get());
  s->set_HK_column_layout(2);
  s->HK_clear_element_at(2, HK_table_index(0, 0));  // blank x only
  EXPECT_TRUE(std::isnan(a->elements[0].x));
  EXPECT_EQ(a->elements[0].y, 10);
  // Kind 1 on a single coordinate blanks it just as kind 2 does; the point stays, since one cell
  // is not a whole point.
  s->HK_clear_element_at(1, HK_table_index(2, 1));  // z of row 1
  EXPECT_TRUE(std::isnan(a->elements[1].z));
  s->HK_clear_row_at_index(3, 1);  // a NaN point before row 1
  ASSERT_EQ(a->count, 4u);
  EXPECT_TRUE(all_nan(a->elements[1]));
  // Row 4 equals the count, so this insert appends; row 9 below is beyond the count and adds
  // nothing.
  s->HK_insert_element_at(2, HK_table_index(0, 4));  // two at the end
  ASSERT_EQ(a->count, 6u);
  EXPECT_TRUE(all_nan(a->elements[5]));
  s->HK_insert_element_at(1, HK_table_index(0, 9));  // past the end: ignored
  EXPECT_EQ(a->count, 6u);
  // Row 0 held (NaN, 10, 20) and row 3 held (2, 12, 22), the third original point, pushed down by
  // the inserted row.
  s->HK_swap_elements_with(HK_table_index(k_whole_row, 0), HK_table_index(k_whole_row, 3));
  EXPECT_EQ(a->elements[0].x, 2);
  EXPECT_TRUE(std::isnan(a->elements[3].x));
  // Two cells (not whole rows) are not swapped.
  s->HK_swap_elements_with(HK_table_index(0, 0), HK_table_index(0, 2));
  EXPECT_EQ(a->elements[0].x, 2);
  // Kind 2 on a column blanks its values and keeps the points, while kind 1 on a row, below,
  // removes the point.
  s->HK_clear_column_at_index(2, 1);
  for (uint32_t i = 0; i < a->count; ++i) EXPECT_TRUE(std::isnan(a->elements[i].y)) << i;
  EXPECT_EQ(a->elements[0].x, 2);
  s->HK_clear_row_at_index(1, 0);
  EXPECT_EQ(a->count, 5u);
  s->set_HK_column_layout(1);
  // In layout 1 the only column holds whole points, so clearing it with kind 1 empties the array.
  s->HK_clear_column_at_index(1, 0);
  EXPECT_EQ(a->count, 0u);
}
