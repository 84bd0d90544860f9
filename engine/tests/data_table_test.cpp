// The data table over a small table of strings: the fill pass (a short
// column, columns past the table, refills on geometry changes only), the
// header texts of every mode with marks, the colouring of rows, columns and
// blocks, the highlight pass and the whole-table highlight, and the owned
// table's archive keys.
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_group_cells.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace data_table_test {

// Columns of "c<column>r<row>" strings of the given lengths.
class ZQT_Strings_Table : public HK_Table_Data_Source {
  ZQ_DECLARE_CLASS(ZQT_Strings_Table)
 public:
  std::vector<uint32_t> lengths;
  // Counts each cell text handed out, so a test can tell a refill from a geometry change that left
  // the cells alone.
  int reads = 0;
  uint32_t get_HK_number_of_columns() override { return static_cast<uint32_t>(lengths.size()); }
  uint32_t HK_number_of_elements_in_column(uint32_t c) override { return c < lengths.size() ? lengths[c] : 0; }
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_WIDESTRING; }
  void HK_start_access(uint32_t) override {}
  void HK_end_access(uint32_t) override {}
  void HK_start_column_select_at_index(uint32_t) override {}
  void HK_end_column_select() override {}
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override {
    ++reads;
    text->KOF_set_from_utf8("c" + std::to_string(HK_table_index_column(index)) + "r" +
                            std::to_string(HK_table_index_row(index)));
  }
};
ZQ_DEFINE_CLASS(ZQT_Strings_Table, HK_Table_Data_Source, {}, {})

// A cell: a 40 x 12 rectangle and a label.
KOT_Graphic_Master *zqt_table_cell() {
  KOT_Graphic_Master *cell = HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  KOT_Graphic_Master *back = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  // The draw part takes its data from the source part, so the frame has to be set before the pull.
  // The group repeats the order below once its children are in: geometry first, then the pull.
  back->source_part->HK_set_frame({{0, 0}, {40, 12}});
  back->draw_part->HK_pull_source_data();
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  HK_Graphic_List *children = static_cast<HK_Group_Source *>(cell->source_part)->get_HK_graphic_list();
  children->HK_add_graphic(back);
  children->HK_add_graphic(label);
  cell->source_part->HK_update_geometry();
  cell->draw_part->HK_pull_source_data();
  return cell;
}

// A data table of rows by columns cells, already filled from data and with its headers made. Cells
// are numbered down each column, so cell i stands in grid column i / rows and grid row i % rows:
// with 5 rows, cell 6 is row 1 of column 1.
struct Data_Table_Scene {
  Quiet_Log quiet;
  ZQ_Ref<HK_Data_Table> table;
  ZQ_Ref<ZQT_Strings_Table> data{static_cast<ZQT_Strings_Table *>((new ZQT_Strings_Table)->KOF_init())};
  HK_Data_Table_Source *source = nullptr;
  HK_Cell_Grid *grid = nullptr;
  Data_Table_Scene(uint32_t rows, uint32_t columns, std::vector<uint32_t> lengths, uint32_t first_row = 0) {
    // The run mode is global: it is raised to 1 until the table and its cells are built, then
    // restored so that later code is not affected.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);  // with edit parts
    table.reset(static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    source = static_cast<HK_Data_Table_Source *>(table->source_part);
    grid = dynamic_cast<HK_Cell_Grid *>(source->get_HK_layout_cells());
    if (grid) {
      // The cells are made from the prototype, so it has to be in place before the counts are set
      // and the list is brought to rows times columns, 20 for 5 by 4.
      grid->set_HK_cell_prototype(zqt_table_cell());
      grid->set_HK_cell_adjust_count(1);
      grid->HK_set_rows_columns(rows, columns);
      grid->HK_adjust_cell_count();
    }
    KOT_set_run_mode(mode);
    data->lengths = std::move(lengths);
    // The fill happens in HK_update_geometry, so the table and the first row must be set before
    // it; the draw part then pulls the result and brings the headers up to the same counts.
    source->set_HK_table_data_reference(data.get());
    source->set_HK_first_shown_row(first_row);
    source->HK_update_geometry();
    table->draw_part->HK_pull_source_data();
  }
  // Members are destroyed in reverse order, data before table, so the source gives up its
  // reference while both still exist.
  ~Data_Table_Scene() { source->set_HK_table_data_reference(nullptr); }
  HK_Data_Table_Draw *draw() const { return static_cast<HK_Data_Table_Draw *>(table->draw_part); }
  HK_Data_Table_Edit *edit() const { return static_cast<HK_Data_Table_Edit *>(table->edit_part); }
  HK_Table_Group_Cells *cells() const { return draw()->get_HK_header_cells(); }
  KOT_Graphic_Master *cell(uint32_t i) const { return source->get_HK_graphic_list()->HK_graphic_at_index(i); }
  std::string text(uint32_t i) const { return HK_table_cell_text(cell(i))->KOF_utf8_value(); }
  std::string column_header(uint32_t i) const {
    return HK_table_cell_text(draw()->get_HK_column_header_list()->HK_graphic_at_index(i))->KOF_utf8_value();
  }
  std::string row_header(uint32_t i) const {
    return HK_table_cell_text(draw()->get_HK_row_header_list()->HK_graphic_at_index(i))->KOF_utf8_value();
  }
  // The cell's background fill as packed RGBA.
  uint32_t fill(uint32_t i) const {
    KOT_Graphic_Master *back = HK_table_cell_background(cell(i));
    KOT_Color_Value *c = static_cast<HK_Graphic_Draw *>(back->draw_part)->get_HK_attributes()->get_HK_fill_color();
    return c ? c->KOT_RGB() : 0;
  }
  // Compares packed values, not objects, so two colour objects with the same components match. The
  // result is in ascending cell order, which lets the tests compare it as a whole.
  std::vector<uint32_t> cells_filled_with(KOT_Color_Value *color) const {
    std::vector<uint32_t> found;
    for (uint32_t i = 0; i < source->get_HK_graphic_list()->get_HK_graphic_count(); ++i)
      if (fill(i) == color->KOT_RGB()) found.push_back(i);
    return found;
  }
};

ZQ_Ref<KOT_Color_Value> zqt_rgb(float r, float g, float b) {
  return ZQ_Ref<KOT_Color_Value>((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(r, g, b, 1));
}

}  // namespace data_table_test

using namespace data_table_test;

TEST(DataTable, KindRecordAndParts) {
  Data_Table_Scene s(2, 2, {1});
  EXPECT_EQ(s.table->get_HK_container_kind(), uint32_t(HK_CONTAINER_DATA_TABLE));
  ASSERT_NE(s.edit(), nullptr);
  ASSERT_NE(s.cells(), nullptr);
  EXPECT_EQ(s.cells()->get_HK_owner(), s.table->draw_part);
  ASSERT_NE(s.grid, nullptr);
  EXPECT_EQ(s.grid->get_HK_layout_kind(), 2u);
  EXPECT_EQ(s.source->get_HK_table_data(), s.data.get());
  // The text coder reaches the table through the source's interface.
  auto *shown = dynamic_cast<HK_Table_Text_Source_Interface *>(s.table->source_part);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->get_HK_layout_cells(), s.grid);
  ZQ_Ref<HK_Data_Table_Marker> marker(static_cast<HK_Data_Table_Marker *>((new HK_Data_Table_Marker)->KOF_init()));
  EXPECT_EQ(marker->HK_column_type_for_index(7), 0u);
}

// Worked through for 5 rows from table row 2: column 0 has 10 rows and shows 2 to 6; column 1 has
// 4, so cells 5 and 6 get rows 2 and 3 and its other cells are empty; column 2 has no rows and
// column 3 lies past the table.
TEST(DataTable, FillShowsTheWindowAndEmptiesTheRest) {
  Data_Table_Scene s(5, 4, {10, 4, 0}, 2);
  ASSERT_EQ(s.source->get_HK_graphic_list()->get_HK_graphic_count(), 20u);
  for (uint32_t r = 0; r < 5; ++r) EXPECT_EQ(s.text(r), "c0r" + std::to_string(2 + r)) << r;
  EXPECT_EQ(s.text(5), "c1r2");
  EXPECT_EQ(s.text(6), "c1r3");
  for (uint32_t i = 7; i < 20; ++i) EXPECT_EQ(s.text(i), "") << i;
  EXPECT_EQ(s.source->get_HK_filled_grid_size().index_1, 5u);
  EXPECT_EQ(s.source->get_HK_filled_grid_size().index_2, 4u);

  // A new first row alone refills nothing; the next geometry update does.
  s.source->set_HK_first_shown_row(0);
  EXPECT_EQ(s.text(0), "c0r2");
  s.source->HK_update_geometry();
  EXPECT_EQ(s.text(0), "c0r0");
  EXPECT_EQ(s.text(8), "c1r3");
  EXPECT_EQ(s.text(9), "");

  // Scrolled past a short column, its cells empty again.
  s.source->set_HK_first_shown_row(4);
  s.source->HK_update_geometry();
  EXPECT_EQ(s.text(5), "");
  EXPECT_EQ(s.text(4), "c0r8");
}

TEST(DataTable, FrameChangesRefillOnlyWhenTheGridChanges) {
  Data_Table_Scene s(3, 2, {10, 10});
  s.grid->set_HK_resize_policy(HK_TABLE_RESIZE_ROWS);
  // The new first row is left pending on purpose: a refill would turn c0r0 into c0r1, so the text
  // and the read count both show whether setting a frame filled the cells.
  s.source->set_HK_first_shown_row(1);
  const int before = s.data->reads;
  // The same counts: the cells keep their texts.
  KOT_Rectangle f = s.table->bounds_part->bounds.reference;
  s.source->HK_set_frame(f);
  EXPECT_EQ(s.data->reads, before);
  EXPECT_EQ(s.text(0), "c0r0");
  // One more row: refilled from the new first row.
  const KOT_Rectangle c0 = s.cell(0)->bounds_part->bounds.reference;
  // Moving the lower y bound out by exactly one cell height makes room for one more row under the
  // row resize policy.
  f.minimum.y -= c0.maximum.y - c0.minimum.y;
  s.source->HK_set_frame(f);
  ASSERT_EQ(s.grid->get_HK_row_count(), 4u);
  EXPECT_EQ(s.text(0), "c0r1");
  EXPECT_EQ(s.text(3), "c0r4");
  EXPECT_EQ(s.text(4), "c1r1");
}

// Without a table the fill is skipped, not run as if the table were empty, so the old text
// survives a changed first row.
TEST(DataTable, NoTableDataLeavesTheCells) {
  Data_Table_Scene s(2, 1, {2});
  s.source->set_HK_table_data_reference(nullptr);
  s.source->set_HK_first_shown_row(1);
  s.source->HK_update_geometry();
  EXPECT_EQ(s.text(0), "c0r0");
}

TEST(DataTableHeaders, ModesNumbersLabelsAndMarks) {
  Data_Table_Scene s(3, 4, {5, 5, 5, 5, 5, 5, 5, 5});
  // Defaults: titles counted from 1 from the first shown column and row.
  EXPECT_EQ(s.column_header(0), "1");
  EXPECT_EQ(s.column_header(3), "4");
  EXPECT_EQ(s.row_header(2), "3");

  HK_Table_Group_Cells *cells = s.cells();
  // Mode 2 with first number 0 from shown column 5.
  ZQ_Ref<KOF_Unsigned_Array> modes((new KOF_Unsigned_Array)->KOF_init());
  // Eight entries, one for each table column and not for each shown one: the modes are looked up
  // by table column. From column 5 the headers use entries 5, 6 and 7, and the fourth header,
  // column 8, is past the end.
  for (int i = 0; i < 8; ++i) modes->KOF_unsigned_array_append_element(HK_TABLE_HEADER_NUMBER);
  cells->get_HK_column_header_modes()->KOF_unsigned_array_copy_from(modes.get());
  cells->set_HK_column_header_first_number(0);
  s.source->set_HK_first_shown_column(5);
  cells->HK_refresh_header_texts();
  EXPECT_EQ(s.column_header(0), "5");
  EXPECT_EQ(s.column_header(2), "7");
  // Past the modes array the default (5: titles) applies.
  EXPECT_EQ(s.column_header(3), "9");

  // Mode 4 without a label falls back to the default, 4 read as 3.
  s.source->set_HK_first_shown_column(0);
  cells->get_HK_column_header_modes()->KOF_remove_all_elements();
  cells->set_HK_column_header_default_mode(HK_TABLE_HEADER_CUSTOM_LABEL);
  cells->get_HK_column_header_prefix()->KOF_set_from_utf8("Col ");
  cells->set_HK_column_header_first_number(1);
  ZQ_Ref<KOF_Widestring> label((new KOF_Widestring)->KOF_init());
  // One string object is refilled and appended twice, which works because the list keeps the
  // characters and not the object; both texts come out below.
  for (const char *t : {"Time", "Volts"}) {
    label->KOF_set_from_utf8(t);
    cells->get_HK_column_header_labels()->KOF_widestring_list_append_element(label.get());
  }
  cells->HK_refresh_header_texts();
  EXPECT_EQ(s.column_header(0), "Time");
  EXPECT_EQ(s.column_header(1), "Volts");
  // Two labels cover columns 0 and 1. Column 2 has none, so it takes the prefix and the number 2 +
  // 1.
  EXPECT_EQ(s.column_header(2), "Col 3");
  EXPECT_EQ(s.column_header(3), "Col 4");

  // Mode 0 empties, mode 1 and unknown modes leave the cell.
  const uint32_t row_modes[] = {HK_TABLE_HEADER_EMPTY, HK_TABLE_HEADER_UNCHANGED, 77};
  for (uint32_t m : row_modes) cells->get_HK_row_header_modes()->KOF_unsigned_array_append_element(m);
  cells->HK_refresh_header_texts();
  EXPECT_EQ(s.row_header(0), "");
  EXPECT_EQ(s.row_header(1), "2");
  EXPECT_EQ(s.row_header(2), "3");
}

TEST(DataTableHeaders, MarkedColumnAndRowCarryTheirArrows) {
  Data_Table_Scene s(3, 4, {5, 5, 5, 5});
  HK_Table_Group_Cells *cells = s.cells();
  cells->set_HK_marked_column(2);
  cells->set_HK_marked_row(1);
  cells->HK_refresh_header_texts();
  // The mark is a space, a two-way arrow and U+FE0F, which asks for the emoji form of the arrow:
  // left-right for a column, up-down for a row.
  EXPECT_EQ(s.column_header(2), "3 \u2194\uFE0F");
  EXPECT_EQ(s.row_header(1), "2 \u2195\uFE0F");
  EXPECT_EQ(s.column_header(1), "2");
  cells->set_HK_marked_column(HK_TABLE_NO_INDEX);
  cells->HK_refresh_header_texts();
  EXPECT_EQ(s.column_header(2), "3");
  // Numbers wrap as 32-bit unsigned values.
  cells->get_HK_column_header_modes()->KOF_unsigned_array_append_element(HK_TABLE_HEADER_NUMBER);
  // -1 becomes 4294967295 as an unsigned value, and column 0 adds nothing to it; a column 1 in
  // this mode would wrap round to 0.
  cells->set_HK_column_header_first_number(-1);
  cells->HK_refresh_header_texts();
  EXPECT_EQ(s.column_header(0), "4294967295");
}

TEST(DataTableHeaders, HeaderTextsFollowTheShownCounts) {
  Data_Table_Scene s(2, 2, {5, 5, 5});
  ASSERT_EQ(s.draw()->get_HK_column_header_list()->get_HK_graphic_count(), 2u);
  // The order matters: counts, cells, then geometry, which fills the new cells, and last the draw
  // part, which brings in the third header. With two rows, cell 4 is row 0 of column 2.
  s.grid->HK_set_rows_columns(2, 3);
  s.grid->HK_adjust_cell_count();
  s.source->HK_update_geometry();
  s.table->draw_part->HK_pull_source_data();
  ASSERT_EQ(s.draw()->get_HK_column_header_list()->get_HK_graphic_count(), 3u);
  EXPECT_EQ(s.column_header(2), "3");
  EXPECT_EQ(s.text(4), "c2r0");
}

TEST(DataTableCells, ColouringRowsColumnsBlocksAndAll) {
  Data_Table_Scene s(3, 4, {1});
  auto red = zqt_rgb(1, 0, 0);
  auto blue = zqt_rgb(0, 0, 1);
  HK_Table_Group_Cells *cells = s.cells();
  // Row 1 in a grid of 3 rows is every third cell from 1. Painting everything blue between the
  // steps keeps red from an earlier step out of the next result.
  cells->HK_color_grid_row_with(1, red.get());
  EXPECT_EQ(s.cells_filled_with(red.get()), (std::vector<uint32_t>{1, 4, 7, 10}));
  cells->HK_color_all_cells(blue.get());
  cells->HK_color_grid_column_with(2, red.get());
  EXPECT_EQ(s.cells_filled_with(red.get()), (std::vector<uint32_t>{6, 7, 8}));
  cells->HK_color_all_cells(blue.get());
  // Corners in either order: rows 0-2 of columns 1-3.
  cells->HK_color_range_from_to_with({2, 1}, {0, 3}, red.get());
  EXPECT_EQ(s.cells_filled_with(red.get()), (std::vector<uint32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
  cells->HK_color_all_cells(blue.get());
  // A corner of "none" colours nothing past the grid.
  cells->HK_color_range_from_to_with({1, 3}, {HK_TABLE_NO_INDEX, HK_TABLE_NO_INDEX}, red.get());
  EXPECT_EQ(s.cells_filled_with(red.get()), (std::vector<uint32_t>{10, 11}));

  // No rows: nothing is coloured (and nothing read out of range).
  cells->HK_color_all_cells(blue.get());
  s.grid->HK_set_rows_columns(0, 4);
  cells->HK_color_grid_row_with(0, red.get());
  cells->HK_color_grid_column_with(0, red.get());
  cells->HK_color_all_cells(red.get());
  cells->HK_color_range_from_to_with({0, 0}, {2, 2}, red.get());
  EXPECT_TRUE(s.cells_filled_with(red.get()).empty());
}

TEST(DataTableEdit, HighlightPassColoursTheSavedHit) {
  Data_Table_Scene s(3, 4, {1});
  HK_Data_Table_Edit *e = s.edit();
  ZQ_Ref<KOT_Color_Value> white(zqt_rgb(1, 1, 1));
  // Kind 3 (row header) on shown row 1.
  e->set_HK_saved_hit_region(HK_TABLE_HIT_ROW_HEADERS);
  e->set_HK_saved_hit_index(1);
  e->HK_apply_highlight_colors();
  EXPECT_EQ(s.cells_filled_with(e->get_HK_highlight_color()), (std::vector<uint32_t>{1, 4, 7, 10}));
  EXPECT_EQ(s.cells_filled_with(white.get()).size(), 8u);
  // A cell: the row's colour goes.
  e->set_HK_saved_hit_region(HK_TABLE_HIT_CELLS);
  e->set_HK_saved_hit_index(5);
  e->HK_apply_highlight_colors();
  EXPECT_EQ(s.cells_filled_with(e->get_HK_highlight_color()), (std::vector<uint32_t>{5}));
  // Without the cell permission the cell stays plain.
  e->HK_forget_highlight_state();
  // The selection kind says which hits may be shown. With rows alone allowed, a hit on cell 6 is
  // painted nowhere.
  e->set_HK_index_selection_kind(HK_TABLE_SELECTS_ROWS);
  e->set_HK_saved_hit_index(6);
  e->HK_apply_highlight_colors();
  EXPECT_TRUE(s.cells_filled_with(e->get_HK_highlight_color()).empty());
  // An index past the grid is discarded.
  e->set_HK_index_selection_kind(0xFFFFFFFFu);
  e->set_HK_saved_hit_index(40);
  e->HK_apply_highlight_colors();
  EXPECT_EQ(e->get_HK_saved_hit_index(), -1);
  // A block from its range; the whole table after a new grid size.
  e->set_HK_saved_hit_region(HK_TABLE_HIT_BLOCK);
  e->set_HK_range_start({0, 1});
  e->set_HK_range_end({1, 2});
  e->HK_apply_highlight_colors();
  EXPECT_EQ(s.cells_filled_with(e->get_HK_highlight_color()), (std::vector<uint32_t>{3, 4, 6, 7}));
  e->set_HK_saved_hit_region(HK_TABLE_HIT_WHOLE_TABLE);
  e->HK_forget_highlight_state();
  e->HK_apply_highlight_colors();
  EXPECT_EQ(s.cells_filled_with(e->get_HK_highlight_color()).size(), 12u);
}

TEST(DataTableEdit, CurrentCellIsYellowOverPlainCells) {
  Data_Table_Scene s(2, 3, {1});
  HK_Data_Table_Edit *e = s.edit();
  e->set_HK_shows_current_cell(1);
  e->set_HK_saved_hit_region(HK_TABLE_HIT_CELLS);
  // Two indexes are in play: the saved hit gets the highlight colour, and the hit index marks the
  // current cell. Moving the second from 3 to 4 must take the yellow off cell 3 and leave cell 0
  // alone.
  e->set_HK_saved_hit_index(0);
  e->set_HK_hit_index(3);
  e->HK_apply_highlight_colors();
  EXPECT_EQ(s.cells_filled_with(e->get_HK_current_cell_color()), (std::vector<uint32_t>{3}));
  EXPECT_EQ(s.cells_filled_with(e->get_HK_highlight_color()), (std::vector<uint32_t>{0}));
  e->set_HK_hit_index(4);
  e->HK_apply_highlight_colors();
  EXPECT_EQ(s.cells_filled_with(e->get_HK_current_cell_color()), (std::vector<uint32_t>{4}));
  EXPECT_EQ(s.cells_filled_with(e->get_HK_highlight_color()), (std::vector<uint32_t>{0}));
}

TEST(DataTableEdit, WholeTableHighlightSavesAndRestoresColours) {
  Data_Table_Scene s(2, 2, {1});
  HK_Data_Table_Edit *e = s.edit();
  auto green = zqt_rgb(0, 0.5f, 0);
  s.cells()->HK_color_all_cells(green.get());
  ASSERT_EQ(e->HK_set_highlight(4), 1);
  auto dark = zqt_rgb(0.21f, 0.27f, 0.31f);
  EXPECT_EQ(s.cells_filled_with(dark.get()).size(), 4u);
  // The edit part's own cell colour turns dark along with the fills, and both must come back to
  // green when the highlight ends.
  EXPECT_EQ(e->get_HK_cell_color()->KOT_RGB(), dark->KOT_RGB());
  EXPECT_EQ(e->get_HK_highlight_color()->KOT_RGB(), zqt_rgb(0.22f, 0.48f, 0.86f)->KOT_RGB());
  ASSERT_EQ(e->HK_set_highlight(0), 1);
  EXPECT_EQ(s.cells_filled_with(green.get()).size(), 4u);
  EXPECT_EQ(e->get_HK_cell_color()->KOT_RGB(), green->KOT_RGB());
  // With the style off the call answers 0 and leaves the cells as they were; the 1 above meant
  // that the highlight was put on or taken off.
  e->set_HK_highlight_style(HK_HIGHLIGHT_OFF);
  EXPECT_EQ(e->HK_set_highlight(4), 0);
  EXPECT_EQ(s.cells_filled_with(green.get()).size(), 4u);
}

TEST(DataTableHelper, EmptyAnswers) {
  ZQ_Ref<HK_Data_Table_Helper> helper(static_cast<HK_Data_Table_Helper *>((new HK_Data_Table_Helper)->KOF_init()));
  EXPECT_EQ(helper->HK_associations_for_table(helper.get()), nullptr);
  // Selectors are found by name, with a colon for each argument, so a renamed method would fail
  // here and not at compile time.
  EXPECT_TRUE(helper->KOF_responds_to_selector(ZQ_SEL("HK_table_selection_did_change:")));
  ZQ_Ref<HK_Table_Group_Cells> cells((new HK_Table_Group_Cells)->KOF_init());
  EXPECT_TRUE(cells->KOF_responds_to_selector(ZQ_SEL("HK_color_range_from:to:with:")));
  EXPECT_EQ(cells->get_HK_column_header_default_mode(), 5u);
  EXPECT_EQ(cells->get_HK_marked_row(), HK_TABLE_NO_INDEX);
}
