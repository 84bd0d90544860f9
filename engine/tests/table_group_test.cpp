// The table group over the cell grid, cells 20 x 10 laid out in rows and
// columns from the anchor cell: columns and rows added and removed by the
// resize policy, tiny changes ignored, scaling, a zero width, a flat last
// cell and an anchor outside the list; header cells made per column and
// row, drawn, hit after the cells and walked by the navigator.
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/parts/hk_class_information.h"
#include "engine/public/hk_script_parts.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

namespace table_group_test {

// A rectangle cell of 20 x 10 at (x, y), with its edit part.
KOT_Graphic_Master *table_test_cell(double x = 0, double y = 0, double width = 20, double height = 10) {
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  KOT_set_run_mode(mode);
  g->source_part->HK_set_frame({{x, y}, {x + width, y + height}});
  g->draw_part->HK_pull_source_data();
  return g;
}

KOT_Rectangle table_test_reference(KOT_Graphic_Master *g) { return g->bounds_part->bounds.reference; }

// A table of `rows` x `columns` copies of one cell whose first cell sits at
// the origin; row 0 on top (rows go downwards).
struct Table_Scene {
  Shared_Facility_Scope facility;
  ZQ_Ref<HK_Table_Group> table;
  HK_Table_Group_Source *source = nullptr;
  HK_Cell_Grid *grid = nullptr;
  explicit Table_Scene(uint32_t policy, uint32_t columns = 5, uint32_t rows = 2, double cell_width = 20) {
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);  // with edit parts
    table.reset(static_cast<HK_Table_Group *>(HK_Table_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    KOT_set_run_mode(mode);
    source = static_cast<HK_Table_Group_Source *>(table->source_part);
    grid = dynamic_cast<HK_Cell_Grid *>(source->get_HK_layout_cells());
    if (!grid) return;
    source->get_HK_graphic_list()->HK_add_graphic(table_test_cell(0, 0, cell_width));
    grid->set_HK_resize_policy(policy);
    grid->set_HK_cell_dimensions({rows, columns});
    grid->set_HK_cell_adjust_count(1);
    source->HK_update_geometry();
    grid->set_HK_cell_adjust_count(0);
  }
  HK_Graphic_List *cells() const { return source->get_HK_graphic_list(); }
  KOT_Rectangle frame() const { return table->bounds_part->bounds.reference; }
  void widen(double by) const {
    KOT_Rectangle f = frame();
    f.maximum.x += by;
    source->HK_set_frame(f);
  }
};

TEST(TableGroup, ColumnsFollowTheWidthUnderPolicyOne) {
  {
    Table_Scene s(HK_TABLE_RESIZE_COLUMNS);
    ASSERT_NE(s.grid, nullptr);
    EXPECT_EQ(s.table->get_HK_container_kind(), uint32_t(HK_CONTAINER_TABLE_GROUP));
    EXPECT_EQ(s.grid->get_HK_layout_kind(), HK_TABLE_GROUP_LAYOUT_KIND);
    EXPECT_EQ(s.grid->get_HK_cell_measure(), 1);
    EXPECT_EQ(s.cells()->get_HK_graphic_count(), 10u);
    EXPECT_DOUBLE_EQ(s.frame().maximum.x, 100);
  }
  const struct {
    uint32_t columns;
    double by;
    uint32_t expected;
  } cases[] = {{5, 50, 7}, {5, 10, 5}, {5, -10, 4}, {5, -50, 2}, {2, -50, 1}, {5, 1e-13, 5}, {5, 19.999, 5}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.by);
    Table_Scene s(HK_TABLE_RESIZE_COLUMNS, c.columns);
    ASSERT_NE(s.grid, nullptr);
    const KOT_Rectangle before = s.frame();
    s.widen(c.by);
    EXPECT_EQ(s.grid->get_HK_column_count(), c.expected);
    EXPECT_EQ(s.grid->get_HK_row_count(), 2u);
    EXPECT_EQ(s.cells()->get_HK_graphic_count(), 2 * c.expected);
    // Widths are not scaled, heights keep theirs, the left and top edges stay.
    EXPECT_DOUBLE_EQ(s.frame().maximum.x - s.frame().minimum.x, 20.0 * c.expected);
    EXPECT_DOUBLE_EQ(s.frame().maximum.y - s.frame().minimum.y, before.maximum.y - before.minimum.y);
    EXPECT_DOUBLE_EQ(s.frame().minimum.x, before.minimum.x);
    EXPECT_DOUBLE_EQ(s.frame().maximum.y, before.maximum.y);
  }
}

TEST(TableGroup, PolicyTwoCountsRowsAndScalesWidths) {
  Table_Scene s(HK_TABLE_RESIZE_ROWS, 2, 2);
  ASSERT_NE(s.grid, nullptr);
  KOT_Rectangle f = s.frame();  // 40 x 20
  f.minimum.y -= 25;            // two rows more
  f.maximum.x += 40;            // twice as wide
  s.source->HK_set_frame(f);
  EXPECT_EQ(s.grid->get_HK_row_count(), 4u);
  EXPECT_EQ(s.grid->get_HK_column_count(), 2u);
  EXPECT_EQ(s.cells()->get_HK_graphic_count(), 8u);
  const KOT_Rectangle cell = table_test_reference(s.cells()->HK_graphic_at_index(0));
  EXPECT_DOUBLE_EQ(cell.maximum.x - cell.minimum.x, 40);
  EXPECT_DOUBLE_EQ(cell.maximum.y - cell.minimum.y, 10);
}

TEST(TableGroup, PolicyThreeNeverScalesAndPolicyZeroNeverCounts) {
  Table_Scene both(HK_TABLE_RESIZE_ROWS_AND_COLUMNS, 3, 2);
  ASSERT_NE(both.grid, nullptr);
  KOT_Rectangle f = both.frame();  // 60 x 20
  f.maximum.x += 40;
  f.minimum.y -= 25;
  both.source->HK_set_frame(f);
  EXPECT_EQ(both.grid->get_HK_column_count(), 5u);
  EXPECT_EQ(both.grid->get_HK_row_count(), 4u);
  for (uint32_t i = 0; i < both.cells()->get_HK_graphic_count(); ++i) {
    const KOT_Rectangle cell = table_test_reference(both.cells()->HK_graphic_at_index(i));
    EXPECT_DOUBLE_EQ(cell.maximum.x - cell.minimum.x, 20) << i;
    EXPECT_DOUBLE_EQ(cell.maximum.y - cell.minimum.y, 10) << i;
  }

  Table_Scene scale(HK_TABLE_RESIZE_SCALE, 2, 1);
  ASSERT_NE(scale.grid, nullptr);
  scale.source->HK_set_frame({{10, 0}, {90, 20}});
  EXPECT_EQ(scale.grid->get_HK_column_count(), 2u);
  EXPECT_EQ(scale.cells()->get_HK_graphic_count(), 2u);
  const KOT_Rectangle second = table_test_reference(scale.cells()->HK_graphic_at_index(1));
  EXPECT_DOUBLE_EQ(second.minimum.x, 50);
  EXPECT_DOUBLE_EQ(second.maximum.x, 90);
  EXPECT_DOUBLE_EQ(second.maximum.y, 20);
  // A zero-width frame collapses every cell onto its left edge.
  scale.source->HK_set_frame({{30, 0}, {30, 20}});
  for (uint32_t i = 0; i < 2; ++i) {
    const KOT_Rectangle r = table_test_reference(scale.cells()->HK_graphic_at_index(i));
    EXPECT_EQ(r.minimum.x, 30);
    EXPECT_EQ(r.maximum.x, 30);
  }
}

TEST(TableGroup, FlatLastCellsAndOutsideAnchorsAreSound) {
  Table_Scene s(HK_TABLE_RESIZE_COLUMNS, 3, 1, 0);
  ASSERT_NE(s.grid, nullptr);
  s.widen(40);  // no division by a zero width: the count stays
  EXPECT_EQ(s.grid->get_HK_column_count(), 3u);
  // A hair-thin last cell would ask for millions of columns: refused with a
  // report, the counts kept.
  Table_Scene thin(HK_TABLE_RESIZE_ROWS_AND_COLUMNS, 2, 2, 1e-4);
  ASSERT_NE(thin.grid, nullptr);
  {
    Console_Reports too_many;
    thin.widen(40);
    EXPECT_EQ(too_many.count(), 1u);
  }
  EXPECT_EQ(thin.grid->get_HK_column_count(), 2u);
  EXPECT_EQ(thin.cells()->get_HK_graphic_count(), 4u);
  Table_Scene t(HK_TABLE_RESIZE_COLUMNS, 3, 1);
  ASSERT_NE(t.grid, nullptr);
  t.grid->set_HK_cell_anchor({7, 7});
  Console_Reports reports;
  t.widen(40);
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(t.grid->get_HK_column_count(), 5u);
}

// Header cells per column and row, made from one cell of each list, every
// list drawn, and the three-list hit test: a cell over a header cell hits
// the cells, a header alone its list.
TEST(TableGroup, HeadersAreMadeDrawnAndHitAfterTheCells) {
  Table_Scene s(HK_TABLE_RESIZE_SCALE, 3, 2);
  ASSERT_NE(s.grid, nullptr);
  auto *draw = static_cast<HK_Table_Group_Draw *>(s.table->draw_part);
  auto *edit = dynamic_cast<HK_Table_Group_Edit *>(s.table->edit_part);
  ASSERT_NE(edit, nullptr);
  HK_Graphic_List *columns = draw->get_HK_column_header_graphics();
  HK_Graphic_List *rows = draw->get_HK_row_header_graphics();
  // Without a cell to copy the header lists stay empty.
  draw->HK_pull_source_data();
  EXPECT_EQ(columns->get_HK_graphic_count(), 0u);
  columns->HK_add_graphic(table_test_cell(0, 0, 20, 8));
  rows->HK_add_graphic(table_test_cell(0, 0, 12, 10));
  draw->HK_pull_source_data();
  ASSERT_NE(dynamic_cast<HK_Cell_Grid *>(draw->get_HK_column_header_grid()), nullptr);
  ASSERT_EQ(columns->get_HK_graphic_count(), 3u);
  ASSERT_EQ(rows->get_HK_graphic_count(), 2u);
  // Cells: columns at x 0, 20, 40; row 0 at y 0..10, row 1 at -10..0.
  // Column headers on top of the cells, row headers left of them.
  for (uint32_t i = 0; i < 3; ++i) {
    const KOT_Rectangle h = table_test_reference(columns->HK_graphic_at_index(i));
    EXPECT_DOUBLE_EQ(h.minimum.x, 20.0 * i) << i;
    EXPECT_DOUBLE_EQ(h.minimum.y, 10) << i;
    EXPECT_DOUBLE_EQ(h.maximum.y, 18) << i;
  }
  for (uint32_t i = 0; i < 2; ++i) {
    const KOT_Rectangle h = table_test_reference(rows->HK_graphic_at_index(i));
    EXPECT_DOUBLE_EQ(h.maximum.x, 0) << i;
    EXPECT_DOUBLE_EQ(h.minimum.x, -12) << i;
    EXPECT_DOUBLE_EQ(h.maximum.y, 10 - 10.0 * i) << i;
  }
  // The view frame takes the headers in, the frame stays the cells'.
  // (The graphic rectangles are the cells' grown by half their line width.)
  EXPECT_NEAR(s.table->bounds_part->bounds.graphic.maximum.y, 18, 1);
  EXPECT_NEAR(s.table->bounds_part->bounds.graphic.minimum.x, -12, 1);
  EXPECT_DOUBLE_EQ(s.table->bounds_part->bounds.frame.maximum.y, 10);

  auto map_all = [&](HK_Graphic_List *list) {
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      static_cast<HK_Graphic_Draw *>(list->HK_graphic_at_index(i)->draw_part)->coordinate_mapping = zqt_page_mapping();
  };
  draw->coordinate_mapping = zqt_page_mapping();
  map_all(columns);
  map_all(rows);
  map_all(s.cells());
  // Row header 0 moved under the cell of column 1, row 0 (cell 2).
  rows->HK_graphic_at_index(0)->source_part->HK_set_frame({{20, 0}, {40, 10}});
  rows->HK_graphic_at_index(0)->draw_part->HK_pull_source_data();
  const struct {
    KOT_Point at;
    uint8_t hit;
    uint32_t region;
    int32_t index;
  } cases[] = {{{25, 5}, 1, HK_TABLE_HIT_CELLS, 2},  // over row header 0 as well
               {{45, -5}, 1, HK_TABLE_HIT_CELLS, 5},
               {{45, 15}, 1, HK_TABLE_HIT_COLUMN_HEADERS, 2},
               {{-6, -5}, 1, HK_TABLE_HIT_ROW_HEADERS, 1},
               {{200, 200}, 0, HK_TABLE_HIT_NONE, -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.at.x);
    EXPECT_EQ(edit->HK_hit_test_point({c.at, c.at}, nullptr), c.hit);
    EXPECT_EQ(edit->get_HK_hit_region(), c.region);
    EXPECT_EQ(edit->get_HK_hit_index(), c.index);
  }
  edit->HK_hit_test_point({{45, 15}, {45, 15}}, nullptr);
  edit->KOT_save_hit_results();
  EXPECT_EQ(edit->get_HK_saved_hit_region(), uint32_t(HK_TABLE_HIT_COLUMN_HEADERS));
  EXPECT_EQ(edit->get_HK_saved_hit_index(), 2);
  EXPECT_EQ(columns->HK_graphic_at_index(2)->edit_part->get_KOT_saved_was_hit(), 1);
  // Nothing hits while the table does not draw.
  draw->does_draw = 0;
  EXPECT_EQ(edit->HK_hit_test_point({{25, 5}, {25, 5}}, nullptr), 0);
  draw->does_draw = 1;

  // The navigator walks the cells, then the column headers, then the row headers.
  for (HK_Graphic_List *list : {s.cells(), columns, rows})
    list->HK_graphic_at_index(0)->edit_part->set_KOT_is_inspectable(1);
  EXPECT_EQ(edit->HK_next_child_edit_part(), s.cells()->HK_graphic_at_index(0)->edit_part);
  EXPECT_EQ(edit->HK_next_child_edit_part(), columns->HK_graphic_at_index(0)->edit_part);
  EXPECT_EQ(edit->HK_next_child_edit_part(), rows->HK_graphic_at_index(0)->edit_part);
  EXPECT_EQ(edit->HK_next_child_edit_part(), nullptr);
  edit->set_KOT_hides_children(1);
  EXPECT_EQ(edit->HK_next_child_edit_part(), nullptr);

  // The header cells move with the table; rectangles answer no font.
  ZQ_Ref<HK_Layer> layer(zqt_new_layer());
  s.table->KOT_move_to_owner_graphic(layer.get());
  EXPECT_EQ(s.table->owner_graphic, layer.get());
  for (HK_Graphic_List *list : {columns, rows})
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      EXPECT_EQ(list->HK_graphic_at_index(i)->owner_graphic, layer.get()) << i;
  EXPECT_EQ(edit->HK_vertex_index_helper_font(), nullptr);
}

// A table group has the script part its class information names, a widget
// controller, and keeps it through an archive.
TEST(TableGroup, HasItsScriptPartAndKeepsItThroughAnArchive) {
  Table_Scene s(HK_TABLE_RESIZE_SCALE, 2, 1);
  ASSERT_NE(s.table->script_part, nullptr);
  EXPECT_STREQ(s.table->script_part->get_KOF_class()->name, "HK_Table_Group_Script_Part");
  EXPECT_TRUE(s.table->script_part->KOF_is_kind_of_class(HK_Widget_Controller::KOF_class_record()));
  ZQ_Ref<HK_Layer> layer(zqt_new_layer());
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, layer.get(), o)));
  w->KOT_encode_root_object(s.table.get());
  ZQ_Ref<KOT_Dictionary_Coder> reader(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, layer.get(), o)));
  ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, w->get_KOT_encoding()));
  auto *table = dynamic_cast<HK_Table_Group *>(back.get());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->script_part, nullptr);
  EXPECT_TRUE(table->script_part->KOF_is_kind_of_class(HK_Table_Script_Part::KOF_class_record()));
}

}  // namespace table_group_test
