// The declared interfaces of the classes that join later (cell grid, group
// source, page layer, kind inspectors): each operation reports until a
// class takes it on, and the factories make the class that does.
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_later_kinds.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"

#include <gtest/gtest.h>

namespace later_kinds_test {

// A cell grid that counts its layouts and keeps its list.
class ZQT_Cell_Grid : public HK_Cell_Grid_Interface {
  ZQ_DECLARE_CLASS(ZQT_Cell_Grid)
  HK_Graphic_List *list = nullptr;
  int layouts = 0;
  ZQT_Cell_Grid *HK_init_with_graphic_list(HK_Graphic_List *l) override {
    if (!KOF_init()) return nullptr;
    list = l;
    return this;
  }
  void HK_layout_cells() override { ++layouts; }
};
ZQ_DEFINE_CLASS(ZQT_Cell_Grid, HK_Cell_Grid_Interface, {}, {})

// A group source double that answers its cell grid.
class ZQT_Group_Source : public ZQ_Root, public HK_Group_Source_Interface {
  ZQ_DECLARE_CLASS(ZQT_Group_Source)
  HK_Cell_Grid_Interface *cells = nullptr;
  HK_Cell_Grid_Interface *get_HK_layout_cells() override { return cells; }
};
ZQ_DEFINE_CLASS(ZQT_Group_Source, ZQ_Root, {}, {})

struct Bare_Later : HK_Page_Layer_Interface, HK_Kind_Inspector_Interface, HK_Group_Source_Interface {};

}  // namespace later_kinds_test

using namespace later_kinds_test;

TEST(LaterKinds, InterfacesReportEachOperationUntilTakenOn) {
  HK_later_kinds_class_setup(1);
  EXPECT_EQ(KOF_class_from_name("HK_Cell_Grid_Interface"), HK_Cell_Grid_Interface::KOF_class_record());
  Console_Reports reports;
  // The interface itself, which reports.
  HK_set_cell_grid_class(HK_Cell_Grid_Interface::KOF_class_record());
  ZQ_Ref<HK_Cell_Grid_Interface> grid(HK_new_cell_grid(nullptr));
  HK_set_cell_grid_class(nullptr);
  ASSERT_NE(grid.get(), nullptr);
  EXPECT_EQ(grid->get_KOF_class(), HK_Cell_Grid_Interface::KOF_class_record());
  const uint32_t after_init = reports.count();
  EXPECT_EQ(after_init, 1u);
  grid->HK_adjust_cell_count();
  grid->HK_measure_cells();
  grid->HK_layout_cells();
  grid->HK_match_columns_of(grid.get());
  grid->HK_match_rows_of(grid.get());
  EXPECT_EQ(reports.count(), after_init + 5);
  Bare_Later bare;
  bare.set_HK_pending_display_rect(KOT_Rectangle{{0, 0}, {1, 1}});
  bare.HK_display_graphic_frame(nullptr);
  bare.set_HK_root_layer(nullptr);
  EXPECT_EQ(bare.HK_track_press_edit(nullptr, nullptr), 0);
  bare.HK_track_press_drag(nullptr);
  EXPECT_EQ(bare.HK_remove_scroll_indicators(), 0);
  bare.KOT_attach_to_graphic(nullptr);
  bare.KOT_reattach_to_graphic();
  EXPECT_EQ(bare.get_HK_layout_cells(), nullptr);
  EXPECT_EQ(reports.count(), after_init + 14);
  // Nothing to ask: no report.
  EXPECT_EQ(HK_page_layer_of(nullptr), nullptr);
  ZQ_Ref<ZQ_Root> plain((new ZQ_Root)->KOF_init());
  EXPECT_EQ(HK_layout_cells_of(plain.get()), nullptr);
  EXPECT_EQ(reports.count(), after_init + 14);
}

TEST(LaterKinds, TheCellGridClassThatTakesTheInterfaceOnIsMade) {
  Console_Reports reports;
  ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(4, 0));
  HK_set_cell_grid_class(ZQT_Cell_Grid::KOF_class_record());
  ZQ_Ref<HK_Cell_Grid_Interface> made(HK_new_cell_grid(list.get()));
  HK_set_cell_grid_class(nullptr);
  auto *grid = dynamic_cast<ZQT_Cell_Grid *>(made.get());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->list, list.get());
  ZQ_Ref<ZQT_Group_Source> source(static_cast<ZQT_Group_Source *>((new ZQT_Group_Source)->KOF_init()));
  source->cells = grid;
  HK_layout_cells_of(source.get())->HK_layout_cells();
  EXPECT_EQ(grid->layouts, 1);
  EXPECT_EQ(reports.count(), 0u);
}
