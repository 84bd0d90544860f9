// The table group over a double grid that lays 20 x 10 cells out
// in rows and columns from the anchor cell: columns and rows added and
// removed by the resize policy, tiny changes ignored, scaling, a zero
// width, a flat last cell and an anchor outside the list.
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

namespace table_group_test {

class ZQT_Grid : public HK_Cell_Grid_Interface {
  ZQ_DECLARE_CLASS(ZQT_Grid)
 public:
  HK_Graphic_List *list = nullptr;
  uint32_t rows = 1, columns = 1, policy = 0, layout_kind = 0;
  KOT_Unsigned_Pair anchor{0, 0};
  double cell_w = 20, cell_h = 10;
  ZQT_Grid *HK_init_with_graphic_list(HK_Graphic_List *l) override {
    ZQ_Root::KOF_init();
    list = l;
    return this;
  }
  uint32_t get_HK_row_count() override { return rows; }
  uint32_t get_HK_column_count() override { return columns; }
  uint32_t get_HK_layout_kind() override { return layout_kind; }
  void set_HK_layout_kind(uint32_t kind) override { layout_kind = kind; }
  void set_HK_measures_cells(uint8_t) override {}
  uint32_t get_HK_resize_policy() override { return policy; }
  KOT_Unsigned_Pair get_HK_anchor() override { return anchor; }
  void HK_measure_cells() override {}
  void HK_make_column_headers_for(HK_Cell_Grid_Interface *grid) override {
    HK_set_rows_columns(1, grid->get_HK_column_count());
    HK_layout_cells();
  }
  void HK_make_row_headers_for(HK_Cell_Grid_Interface *grid) override {
    HK_set_rows_columns(grid->get_HK_row_count(), 1);
    HK_layout_cells();
  }
  void HK_set_rows_columns(uint32_t r, uint32_t c) override {
    rows = r;
    columns = c;
    HK_adjust_cell_count();
  }
  void HK_adjust_cell_count() override {
    while (list->get_HK_graphic_count() < rows * columns) list->HK_add_graphic(zqt_new_box(nullptr, {{0, 0}, {0, 0}}));
    while (list->get_HK_graphic_count() > rows * columns) {
      KOT_Graphic_Master *last = list->get_HK_last_graphic();
      list->HK_remove_last_graphic();
      last->KOF_release();
    }
  }
  // Row r, column c at the anchor cell's place less the steps to it.
  void HK_layout_cells() override {
    const uint32_t a = anchor.unit * columns + anchor.dimension;
    KOT_Point origin{0, 0};
    if (a < list->get_HK_graphic_count()) {
      const KOT_Rectangle r = list->HK_graphic_at_index(a)->bounds_part->bounds.reference;
      origin = {r.minimum.x - anchor.dimension * cell_w, r.minimum.y - anchor.unit * cell_h};
    }
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
      const double x = origin.x + (i % columns) * cell_w, y = origin.y + (i / columns) * cell_h;
      list->HK_graphic_at_index(i)->source_part->HK_set_frame({{x, y}, {x + cell_w, y + cell_h}});
    }
  }
};
ZQ_DEFINE_CLASS(ZQT_Grid, HK_Cell_Grid_Interface, {}, {})

struct Table_Scene {
  ZQ_Ref<HK_Table_Group> table;
  HK_Table_Group_Source *source = nullptr;
  ZQT_Grid *grid = nullptr;
  explicit Table_Scene(uint32_t policy, uint32_t columns = 5, uint32_t rows = 2) {
    HK_set_cell_grid_class(ZQT_Grid::KOF_class_record());
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);  // with edit parts
    table.reset(static_cast<HK_Table_Group *>(HK_Table_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    KOT_set_run_mode(mode);
    source = static_cast<HK_Table_Group_Source *>(table->source_part);
    HK_set_cell_grid_class(nullptr);
    grid = static_cast<ZQT_Grid *>(source->get_HK_layout_cells());
    grid->policy = policy;
    grid->HK_set_rows_columns(rows, columns);
    source->HK_update_geometry();
  }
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
    EXPECT_EQ(s.table->get_HK_container_kind(), uint32_t(HK_CONTAINER_TABLE_GROUP));
    EXPECT_EQ(s.grid->layout_kind, HK_TABLE_GROUP_LAYOUT_KIND);
    EXPECT_EQ(s.frame().maximum.x, 100);
  }
  const struct {
    uint32_t columns;
    double by;
    uint32_t expected;
  } cases[] = {{5, 50, 7}, {5, 10, 5}, {5, -10, 4}, {5, -50, 2}, {2, -50, 1}, {5, 1e-13, 5}, {5, 19.999, 5}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.by);
    Table_Scene s(HK_TABLE_RESIZE_COLUMNS, c.columns);
    const double height = s.frame().maximum.y - s.frame().minimum.y;
    s.widen(c.by);
    EXPECT_EQ(s.grid->columns, c.expected);
    EXPECT_EQ(s.grid->rows, 2u);
    EXPECT_EQ(s.table->source_part ? s.source->get_HK_graphic_list()->get_HK_graphic_count() : 0, 2 * c.expected);
    // Widths are not scaled, heights keep theirs.
    EXPECT_DOUBLE_EQ(s.frame().maximum.x - s.frame().minimum.x, 20.0 * c.expected);
    EXPECT_DOUBLE_EQ(s.frame().maximum.y - s.frame().minimum.y, height);
  }
}

TEST(TableGroup, PolicyThreeNeverScalesAndPolicyZeroNeverCounts) {
  Table_Scene both(HK_TABLE_RESIZE_ROWS_AND_COLUMNS, 3, 2);
  both.source->HK_set_frame({{0, 0}, {100, 45}});
  EXPECT_EQ(both.grid->columns, 5u);
  EXPECT_EQ(both.grid->rows, 4u);
  const KOT_Rectangle cell = both.source->get_HK_graphic_list()->HK_graphic_at_index(0)->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(cell.maximum.x - cell.minimum.x, 20);
  EXPECT_DOUBLE_EQ(cell.maximum.y - cell.minimum.y, 10);

  Table_Scene scale(HK_TABLE_RESIZE_SCALE, 2, 1);
  scale.source->HK_set_frame({{10, 0}, {90, 20}});
  EXPECT_EQ(scale.grid->columns, 2u);
  const KOT_Rectangle second = scale.source->get_HK_graphic_list()->HK_graphic_at_index(1)->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(second.minimum.x, 50);
  EXPECT_DOUBLE_EQ(second.maximum.x, 90);
  EXPECT_DOUBLE_EQ(second.maximum.y, 20);
  // A zero-width frame collapses every cell onto its left edge.
  scale.source->HK_set_frame({{30, 0}, {30, 20}});
  for (uint32_t i = 0; i < 2; ++i) {
    const KOT_Rectangle r = scale.source->get_HK_graphic_list()->HK_graphic_at_index(i)->bounds_part->bounds.reference;
    EXPECT_EQ(r.minimum.x, 30);
    EXPECT_EQ(r.maximum.x, 30);
  }
}

TEST(TableGroup, FlatLastCellsAndOutsideAnchorsAreSound) {
  Table_Scene s(HK_TABLE_RESIZE_COLUMNS, 3, 1);
  s.grid->cell_w = 0;
  s.source->HK_update_geometry();
  s.widen(40);  // no division by a zero width: the count stays
  EXPECT_EQ(s.grid->columns, 3u);
  Table_Scene t(HK_TABLE_RESIZE_COLUMNS, 3, 1);
  t.grid->anchor = KOT_Unsigned_Pair{7, 7};
  Console_Reports reports;
  t.widen(40);
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(t.grid->columns, 5u);
}

// Header cells per column and row, every list drawn, and the three-list hit
// test: a cell over a header cell hits the cells, a header alone its list.
TEST(TableGroup, HeadersAreMadeDrawnAndHitAfterTheCells) {
  Table_Scene s(HK_TABLE_RESIZE_SCALE, 3, 2);
  auto *draw = static_cast<HK_Table_Group_Draw *>(s.table->draw_part);
  auto *edit = dynamic_cast<HK_Table_Group_Edit *>(s.table->edit_part);
  ASSERT_NE(draw, nullptr);
  ASSERT_NE(edit, nullptr);
  // The header grids are made on the first pull, of the grid class loaded then.
  HK_set_cell_grid_class(ZQT_Grid::KOF_class_record());
  draw->HK_pull_source_data();
  HK_set_cell_grid_class(nullptr);
  ASSERT_NE(dynamic_cast<ZQT_Grid *>(draw->get_HK_column_header_grid()), nullptr);
  HK_Graphic_List *columns = draw->get_HK_column_header_graphics();
  HK_Graphic_List *rows = draw->get_HK_row_header_graphics();
  ASSERT_EQ(columns->get_HK_graphic_count(), 3u);
  ASSERT_EQ(rows->get_HK_graphic_count(), 2u);
  // The column headers go above the cells, the row headers stay under them.
  for (uint32_t i = 0; i < 3; ++i) {
    const double x = 20.0 * i;
    columns->HK_graphic_at_index(i)->source_part->HK_set_frame({{x, -10}, {x + 20, 0}});
  }
  draw->HK_pull_source_data();  // the header grid lays out from its moved anchor cell
  EXPECT_LT(s.table->bounds_part->bounds.graphic.minimum.y, -9.5);
  EXPECT_DOUBLE_EQ(s.table->bounds_part->bounds.frame.minimum.y, 0);

  auto map_all = [&](HK_Graphic_List *list) {
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      static_cast<HK_Graphic_Draw *>(list->HK_graphic_at_index(i)->draw_part)->coordinate_mapping = zqt_page_mapping();
  };
  draw->coordinate_mapping = zqt_page_mapping();
  map_all(columns);
  map_all(rows);
  map_all(s.source->get_HK_graphic_list());
  const struct {
    KOT_Point at;
    uint8_t hit;
    uint32_t region;
    int32_t index;
  } cases[] = {{{25, 5}, 1, HK_TABLE_HIT_CELLS, 1},          // over row header 0 as well
               {{45, 15}, 1, HK_TABLE_HIT_CELLS, 5},
               {{45, -5}, 1, HK_TABLE_HIT_COLUMN_HEADERS, 2},
               {{200, 200}, 0, HK_TABLE_HIT_NONE, -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.at.x);
    EXPECT_EQ(edit->HK_hit_test_point({c.at, c.at}, nullptr), c.hit);
    EXPECT_EQ(edit->get_HK_hit_region(), c.region);
    EXPECT_EQ(edit->get_HK_hit_index(), c.index);
  }
  edit->HK_hit_test_point({{45, -5}, {45, -5}}, nullptr);
  edit->KOT_save_hit_results();
  EXPECT_EQ(edit->get_HK_saved_hit_region(), uint32_t(HK_TABLE_HIT_COLUMN_HEADERS));
  EXPECT_EQ(edit->get_HK_saved_hit_index(), 2);
  EXPECT_EQ(columns->HK_graphic_at_index(2)->edit_part->get_KOT_saved_was_hit(), 1);
  // Nothing hits while the table does not draw.
  draw->does_draw = 0;
  EXPECT_EQ(edit->HK_hit_test_point({{25, 5}, {25, 5}}, nullptr), 0);
  draw->does_draw = 1;

  // The navigator walks the cells, then the column headers, then the row headers.
  for (HK_Graphic_List *list : {s.source->get_HK_graphic_list(), columns, rows})
    list->HK_graphic_at_index(0)->edit_part->set_KOT_is_inspectable(1);
  EXPECT_EQ(edit->HK_next_child_edit_part(), s.source->get_HK_graphic_list()->HK_graphic_at_index(0)->edit_part);
  EXPECT_EQ(edit->HK_next_child_edit_part(), columns->HK_graphic_at_index(0)->edit_part);
  EXPECT_EQ(edit->HK_next_child_edit_part(), rows->HK_graphic_at_index(0)->edit_part);
  EXPECT_EQ(edit->HK_next_child_edit_part(), nullptr);
  edit->set_KOT_hides_children(1);
  EXPECT_EQ(edit->HK_next_child_edit_part(), nullptr);

  // The header cells move with the table; the boxes answer no font.
  ZQ_Ref<HK_Layer> layer(zqt_new_layer());
  s.table->KOT_move_to_owner_graphic(layer.get());
  EXPECT_EQ(s.table->owner_graphic, layer.get());
  for (HK_Graphic_List *list : {columns, rows})
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      EXPECT_EQ(list->HK_graphic_at_index(i)->owner_graphic, layer.get()) << i;
  EXPECT_EQ(edit->HK_vertex_index_helper_font(), nullptr);
}

}  // namespace table_group_test

// The table group over the real cell grid: rectangles 20 × 10 filling 2 rows
// by 3 columns, columns added by widening under policy 1, and the column
// headers made from one header cell above the cells' left edge.
TEST(TableGroupRealGrid, CellsFillTheGridAndFollowTheFrame) {
  Shared_Facility_Scope facility;
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Table_Group> table(
      static_cast<HK_Table_Group *>(HK_Table_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
  auto make_cell = [] {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
    g->source_part->HK_set_frame({{0, 0}, {20, 10}});
    g->draw_part->HK_pull_source_data();
    return g;
  };
  KOT_Graphic_Master *first = make_cell();
  KOT_Graphic_Master *header = make_cell();
  KOT_set_run_mode(mode);
  auto *source = static_cast<HK_Table_Group_Source *>(table->source_part);
  auto *grid = dynamic_cast<HK_Cell_Grid *>(source->get_HK_layout_cells());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->get_HK_layout_kind(), HK_TABLE_GROUP_LAYOUT_KIND);
  HK_Graphic_List *cells = source->get_HK_graphic_list();
  cells->HK_add_graphic(first);
  grid->set_HK_cell_dimensions({2, 3});
  grid->set_HK_cell_adjust_count(1);
  source->HK_update_geometry();
  grid->set_HK_cell_adjust_count(0);
  ASSERT_EQ(cells->get_HK_graphic_count(), 6u);
  KOT_Rectangle r = table->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(r.maximum.x - r.minimum.x, 60);
  EXPECT_DOUBLE_EQ(r.maximum.y - r.minimum.y, 20);

  grid->set_HK_resize_policy(HK_TABLE_RESIZE_COLUMNS);
  r.maximum.x += 50;
  source->HK_set_frame(r);
  EXPECT_EQ(grid->get_HK_column_count(), 5u);
  EXPECT_EQ(cells->get_HK_graphic_count(), 10u);
  r = table->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(r.maximum.x - r.minimum.x, 100);

  auto *draw = static_cast<HK_Table_Group_Draw *>(table->draw_part);
  draw->get_HK_column_header_graphics()->HK_add_graphic(header);
  draw->HK_pull_source_data();
  HK_Graphic_List *columns = draw->get_HK_column_header_graphics();
  ASSERT_EQ(columns->get_HK_graphic_count(), 5u);
  cells->HK_recompute_reference_bounds();
  const KOT_Rectangle u = cells->get_HK_union_reference_rect();
  const KOT_Rectangle h = columns->HK_graphic_at_index(0)->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(h.minimum.x, u.minimum.x);
  EXPECT_DOUBLE_EQ(h.minimum.y, u.maximum.y);
  EXPECT_DOUBLE_EQ(columns->HK_graphic_at_index(4)->bounds_part->bounds.reference.minimum.x, u.minimum.x + 80);
}
