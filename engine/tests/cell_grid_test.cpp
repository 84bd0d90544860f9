// The cell grid over boxes: column and row positions with margin and
// inset, rows downward, alignments in the slot, anchoring, growing and
// shrinking the list, header grids beside and above a data grid, an anchor
// outside the grid, the by-name users' settings and the archive (with the
// margin under its earlier key).
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace cell_grid_test {

// A list that owns its boxes and a grid over it.
struct Grid_Scene {
  // Declared before the grid, so it is built first and, members being destroyed in reverse order,
  // released last. The grid can be made only in the constructor body because it needs this list.
  ZQ_Ref<HK_Graphic_List> list{(new HK_Graphic_List)->KOF_init()};
  ZQ_Ref<HK_Cell_Grid> grid;
  // The cells fill the grid column by column: in a grid of 2 rows, cells 0 and 1 make column 0 and
  // cells 2 and 3 column 1, so cell i stands in column i / rows and row i % rows.
  Grid_Scene(uint32_t rows, uint32_t columns, std::vector<KOT_Rectangle> cells) {
    list->set_HK_owns_graphics(1);
    for (const KOT_Rectangle &r : cells) list->HK_add_graphic(zqt_new_box(nullptr, r));
    grid.reset((new HK_Cell_Grid)->HK_init_with_graphic_list(list.get()));
    grid->HK_set_rows_columns(rows, columns);
    // A new grid starts with 0 here, and with 0 a layout moves nothing, so without this line the
    // position checks would see the boxes where they were made.
    grid->set_HK_text_alignment(2);
    // New grids start with rows downward; the scenes turn that off, so row 1 stands above row 0
    // unless a test sets it again.
    grid->set_HK_rows_downward(0);
  }
  ~Grid_Scene() { list->HK_release_all_graphics(); }
  // Reads the bounds as they are at the call, so the same index gives another rectangle after a
  // layout.
  KOT_Rectangle cell(uint32_t i) const { return list->HK_graphic_at_index(i)->bounds_part->bounds.reference; }
};

// Takes a corner and a size, while the rectangle holds two corners: box(10, 190, 20, 10) runs from
// (10, 190) to (30, 200).
KOT_Rectangle box(double x, double y, double w, double h) { return {{x, y}, {x + w, y + h}}; }

}  // namespace cell_grid_test

using namespace cell_grid_test;

TEST(CellGrid, NewCellGridHoldsTheListAndTheDefaults) {
  ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->KOF_init());
  ZQ_Ref<HK_Cell_Grid> made((new HK_Cell_Grid)->HK_init_with_graphic_list(list.get()));
  HK_Cell_Grid *grid = made.get();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->get_HK_graphic_list(), list.get());
  EXPECT_EQ(grid->get_HK_cell_dimensions().index_1, 1u);
  EXPECT_EQ(grid->get_HK_cell_measure(), 1);
  EXPECT_EQ(grid->get_HK_rows_downward(), 1);
  EXPECT_EQ(grid->get_HK_text_alignment(), 0u);
}

TEST(CellGrid, ColumnsAndRowsAddMarginAndInsetTwice) {
  // Column 0 holds cells 10 and 20 wide, column 1 cells 5 wide.
  Grid_Scene s(2, 2, {box(0, 0, 10, 4), box(0, 0, 20, 3), box(0, 0, 5, 4), box(0, 0, 5, 2)});
  s.grid->set_HK_cell_margin({1, 0.5});
  s.grid->set_HK_cell_inset({2, 0});
  s.grid->HK_layout_cells();
  // The stored width is that of the widest cell, max(10, 20), without margin or inset; those are
  // added when the columns are placed.
  EXPECT_DOUBLE_EQ(s.grid->get_HK_column_widths()->elements[0], 20);
  EXPECT_DOUBLE_EQ(s.grid->get_HK_column_widths()->elements[1], 5);
  EXPECT_DOUBLE_EQ(s.grid->get_HK_row_heights()->elements[0], 4);
  EXPECT_DOUBLE_EQ(s.cell(0).minimum.x, 0);
  EXPECT_DOUBLE_EQ(s.cell(2).minimum.x, 26);  // 20 + 2·(1 + 2)
  EXPECT_DOUBLE_EQ(s.cell(1).minimum.y, 5);   // 4 + 2·0.5, rows upwards
  EXPECT_DOUBLE_EQ(s.cell(3).maximum.x - s.cell(3).minimum.x, 5);
}

TEST(CellGrid, RowsDownwardRunBelowTheAnchor) {
  // Row 0 already spans y from -10 to 0 and stays there as the anchor. Row 1 is 5 high and hangs
  // from its lower edge, so it runs from -10 down to -15.
  Grid_Scene s(2, 1, {box(0, -10, 1, 10), box(0, 0, 1, 5)});
  s.grid->set_HK_rows_downward(1);
  s.grid->HK_layout_cells();
  EXPECT_DOUBLE_EQ(s.cell(0).minimum.y, -10);
  EXPECT_DOUBLE_EQ(s.cell(1).minimum.y, -15);
  EXPECT_DOUBLE_EQ(s.cell(1).maximum.y, -10);
}

TEST(CellGrid, AlignmentsPlaceTheCellInItsSlot) {
  // Column 1's slot in row 0 is 20 × 10; its cell is 10 × 4.
  const struct {
    uint32_t code;
    // The slot leaves 20 - 10 = 10 free across and 10 - 4 = 6 free upwards. Code 5 takes half of
    // both, (5, 3); code 3 takes all, right and top. The unknown code 42 falls back to left and
    // bottom, like 7.
    double dx, dy;
  } cases[] = {{5, 5, 3}, {1, 0, 6}, {3, 10, 6}, {9, 10, 0}, {8, 5, 0}, {4, 0, 3}, {7, 0, 0}, {42, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    Grid_Scene s(2, 2, {box(0, 0, 1, 10), box(0, 0, 1, 1), box(0, 0, 10, 4), box(0, 0, 20, 1)});
    s.grid->HK_align_column_code(1, c.code);
    s.grid->HK_layout_cells();
    // Column 0 is 1 wide and there is no margin, so the slot of column 1 starts at x = 1.
    EXPECT_DOUBLE_EQ(s.cell(2).minimum.x, 1 + c.dx);
    EXPECT_DOUBLE_EQ(s.cell(2).minimum.y, c.dy);
    EXPECT_DOUBLE_EQ(s.cell(2).maximum.x - s.cell(2).minimum.x, 10);
    // Column 0 has no entry of its own: left and bottom.
    EXPECT_DOUBLE_EQ(s.cell(1).minimum.x, 0);
    EXPECT_DOUBLE_EQ(s.cell(1).minimum.y, 10);
    // Setting column 1 alone lengthens the array to two entries and fills the gap at column 0 with
    // 7. The length is asserted first because the next line reads an element.
    ASSERT_EQ(s.grid->get_HK_column_alignments()->length, 2u);
    EXPECT_EQ(s.grid->get_HK_column_alignments()->elements[0], 7u);
  }
}

TEST(CellGrid, TheAnchorCellKeepsItsPlace) {
  Grid_Scene s(2, 2, {box(3, 4, 10, 10), box(0, 0, 10, 10), box(0, 0, 10, 10), box(100, 50, 10, 10)});
  // Row 1, column 1 is cell 1 · 2 + 1 = 3. The other cells are placed from it, so cell 0 gives up
  // (3, 4) and goes to 100 - 10 and 50 - 10.
  s.grid->set_HK_cell_anchor({1, 1});
  s.grid->HK_layout_cells();
  EXPECT_DOUBLE_EQ(s.cell(3).minimum.x, 100);
  EXPECT_DOUBLE_EQ(s.cell(3).minimum.y, 50);
  EXPECT_DOUBLE_EQ(s.cell(0).minimum.x, 90);
  EXPECT_DOUBLE_EQ(s.cell(0).minimum.y, 40);
  // An anchor beyond the grid is taken as its last row and column.
  Grid_Scene far(2, 2, {box(0, 0, 10, 10), box(0, 0, 10, 10), box(0, 0, 10, 10), box(7, 8, 10, 10)});
  far.grid->set_HK_cell_anchor({9, 40});
  far.grid->HK_layout_cells();
  EXPECT_DOUBLE_EQ(far.cell(3).minimum.x, 7);
  EXPECT_DOUBLE_EQ(far.cell(3).minimum.y, 8);
  EXPECT_DOUBLE_EQ(far.cell(0).minimum.x, -3);
}

TEST(CellGrid, AdjustingGrowsWithThePrototypeAndShrinksByReleasing) {
  Shared_Facility_Scope facility;
  {
    Grid_Scene s(2, 3, {box(0, 0, 4, 4), box(0, 0, 4, 4), box(0, 0, 4, 4), box(0, 0, 4, 4)});
    s.grid->set_HK_cell_prototype(zqt_new_box(nullptr, box(0, 0, 6, 2)));
    // Lets the layout bring the list to rows × columns, here from 4 cells to 6, before it places
    // them.
    s.grid->set_HK_cell_adjust_count(1);
    s.grid->HK_layout_cells();
    ASSERT_EQ(s.list->get_HK_graphic_count(), 6u);
    // The added cell is a separate object of the prototype's class, not the prototype itself put
    // into the list.
    EXPECT_NE(s.list->HK_graphic_at_index(5), s.grid->get_HK_cell_prototype());
    EXPECT_EQ(s.list->HK_graphic_at_index(5)->get_KOF_class(), s.grid->get_HK_cell_prototype()->get_KOF_class());
    EXPECT_DOUBLE_EQ(s.cell(5).minimum.x, 8);  // column 2 after two columns 4 wide
    // Changing the dimensions does not itself trim the list; the call below does, from 6 cells to
    // 1 · 2 = 2, with no layout needed.
    s.grid->HK_set_rows_columns(1, 2);
    s.grid->HK_adjust_cell_count();
    EXPECT_EQ(s.list->get_HK_graphic_count(), 2u);
  }
  {
    // Without adjusting the 4 cells fill columns 0 and 1.
    Grid_Scene s(2, 3, {box(0, 0, 4, 4), box(0, 0, 4, 4), box(0, 0, 4, 4), box(0, 0, 4, 4)});
    s.grid->HK_layout_cells();
    ASSERT_EQ(s.list->get_HK_graphic_count(), 4u);
    EXPECT_DOUBLE_EQ(s.cell(1).minimum.y, 4);
    EXPECT_DOUBLE_EQ(s.cell(2).minimum.x, 4);
    EXPECT_DOUBLE_EQ(s.cell(3).minimum.y, 4);
  }
  {
    // The last cell is the template without a prototype; an empty list
    // without one stays empty.
    Grid_Scene s(1, 3, {box(0, 0, 7, 1)});
    // One row of three columns needs 3 cells, so two are made after the single box.
    s.grid->set_HK_cell_adjust_count(1);
    s.grid->HK_adjust_cell_count();
    EXPECT_EQ(s.list->get_HK_graphic_count(), 3u);
    Grid_Scene empty(2, 2, {});
    empty.grid->set_HK_cell_adjust_count(1);
    empty.grid->HK_layout_cells();
    EXPECT_EQ(empty.list->get_HK_graphic_count(), 0u);
  }
}

TEST(CellGrid, ArrangementZeroLeavesTheCells) {
  Grid_Scene s(1, 2, {box(3, 3, 4, 4), box(3, 3, 4, 4)});
  s.grid->set_HK_text_alignment(0);
  s.grid->HK_layout_cells();
  // With any placing, cell 1 would have moved beside cell 0, to 3 + 4 = 7; both still lie on one
  // spot.
  EXPECT_DOUBLE_EQ(s.cell(1).minimum.x, 3);
}

TEST(CellGrid, HeaderGridsStandAboveAndLeftOfTheData) {
  Shared_Facility_Scope facility;
  // Data: 2 rows, 2 columns spanning x from 10 and y up to 200.
  Grid_Scene data(2, 2, {box(10, 190, 20, 10), box(10, 180, 20, 10), box(30, 190, 15, 10), box(30, 180, 15, 10)});
  data.grid->set_HK_rows_downward(1);
  data.grid->set_HK_cell_margin({0, 1});
  data.grid->HK_layout_cells();
  // The header positions below are built on this corner, so the test stops here if the data's own
  // layout has moved it.
  ASSERT_DOUBLE_EQ(data.cell(0).maximum.y, 200);
  ASSERT_DOUBLE_EQ(data.cell(0).minimum.x, 10);

  Grid_Scene rows(1, 1, {box(0, 0, 30, 3)});
  rows.grid->set_HK_rows_downward(1);
  // Takes the row count from the data and adds the missing header cell, although the adjust
  // setting was not turned on for this grid.
  rows.grid->HK_make_row_headers_for(data.grid.get());
  ASSERT_EQ(rows.list->get_HK_graphic_count(), 2u);
  EXPECT_EQ(rows.grid->get_HK_row_count(), 2u);
  EXPECT_EQ(rows.grid->get_HK_column_count(), 1u);
  // 10 high data rows and margin y 1: header cells 12 high.
  EXPECT_DOUBLE_EQ(rows.cell(0).minimum.x, -20);
  // The header's top is level with the data's, at 200, and 200 - (10 + 2 · 1) = 188. Its right
  // edge meets the data's left edge at 10, which puts the left one at 10 - 30 = -20.
  EXPECT_DOUBLE_EQ(rows.cell(0).minimum.y, 188);
  EXPECT_DOUBLE_EQ(rows.cell(0).maximum.x, 10);
  EXPECT_DOUBLE_EQ(rows.cell(0).maximum.y, 200);

  Grid_Scene columns(1, 1, {box(0, 0, 1, 6)});
  columns.grid->set_HK_rows_downward(1);
  // The widths come from the data's columns, 20 and 15, not from the header's own cell, which is 1
  // wide. The header's lower edge rests on the data's top at 200.
  columns.grid->HK_match_columns_of(data.grid.get());
  ASSERT_EQ(columns.list->get_HK_graphic_count(), 2u);
  EXPECT_DOUBLE_EQ(columns.grid->get_HK_column_widths()->elements[0], 20);
  EXPECT_DOUBLE_EQ(columns.grid->get_HK_column_widths()->elements[1], 15);
  EXPECT_DOUBLE_EQ(columns.cell(0).minimum.x, 10);
  EXPECT_DOUBLE_EQ(columns.cell(0).minimum.y, 200);
  EXPECT_DOUBLE_EQ(columns.cell(1).minimum.x, 30);
}

TEST(CellGrid, SettingsUnderTheCallersNames) {
  Grid_Scene s(1, 1, {});
  s.grid->set_HK_layout_mode(2);
  EXPECT_EQ(s.grid->get_HK_layout_kind(), 2u);
  s.grid->set_HK_cell_spacing({2, 3});
  EXPECT_DOUBLE_EQ(s.grid->get_HK_cell_inset().y, 3);
  s.grid->set_HK_creates_cells(1);
  EXPECT_EQ(s.grid->get_HK_cell_adjust_count(), 1u);
  // The grid has a single cell, yet the anchor reads back as given: the setter stores it
  // unbounded, and the limit to the last row and column applies at layout.
  s.grid->set_HK_cell_anchor({4, 5});
  EXPECT_EQ(s.grid->get_HK_anchor().dimension, 4u);
  EXPECT_EQ(s.grid->get_HK_anchor().unit, 5u);
  EXPECT_TRUE(s.grid->KOF_responds_to_selector(ZQ_SEL("HK_layout_cells")));
  EXPECT_TRUE(s.grid->KOF_responds_to_selector(ZQ_SEL("set_HK_cell_dimensions:")));
}

TEST(CellGrid, ArchiveKeepsTheSettings) {
  Grid_Scene s(3, 2, {box(0, 0, 4, 4)});
  s.grid->set_HK_cell_margin({1.5, 2});
  s.grid->set_HK_cell_inset({0.25, 3});
  s.grid->set_HK_cell_adjust_count(1);
  // A new grid has 1 here, so reading back 0 shows that the value came through the archive and is
  // not the default.
  s.grid->set_HK_cell_measure(0);
  s.grid->set_HK_cell_anchor({2, 1});
  s.grid->HK_align_column_code(1, 9);
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(s.grid.get());
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  // The encoding is copied into a string of the test's own, which the second coder then reads.
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());

  ZQ_Ref<HK_Graphic_List> other((new HK_Graphic_List)->KOF_init());
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  // Must be set before decoding: the decoded grid takes its list from the reader's context, which
  // is why it ends up over the new, empty list and not the scene's.
  reader->set_KOT_context(other.get());
  ZQ_Ref<ZQ_Root> decoded(reader->KOT_decode_root_object_from_string(nullptr, archive.get()));
  // A borrowed pointer, kept alive by the reference above; it is null if decoding gave nothing or
  // an object of another class.
  auto *back = dynamic_cast<HK_Cell_Grid *>(decoded.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_HK_graphic_list(), other.get());
  EXPECT_EQ(back->get_HK_cell_dimensions().index_1, 3u);
  EXPECT_EQ(back->get_HK_cell_dimensions().index_2, 2u);
  EXPECT_DOUBLE_EQ(back->get_HK_cell_margin().x, 1.5);
  EXPECT_DOUBLE_EQ(back->get_HK_cell_inset().y, 3);
  EXPECT_EQ(back->get_HK_text_alignment(), 2u);
  EXPECT_EQ(back->get_HK_cell_measure(), 0);
  EXPECT_EQ(back->get_HK_cell_adjust_count(), 1u);
  EXPECT_EQ(back->get_HK_cell_anchor().index_1, 2u);
  ASSERT_EQ(back->get_HK_column_alignments()->length, 2u);
  EXPECT_EQ(back->get_HK_column_alignments()->elements[1], 9u);
}
