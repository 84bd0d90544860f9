// The table's context menu and commands: the items a selection offers (as
// a table of cases), the Invalidate and Empty titles by column type, the
// order a block is removed in, the whole table cut through the exporter
// with its delete flag, and the item record's accessors.
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace table_context_menu_test {

// A decoder whose column types are what the test says, logging the cells
// it clears.
class ZQT_Menu_Table : public HK_Table_Data_Decoder {
  ZQ_DECLARE_CLASS(ZQT_Menu_Table)
 public:
  std::map<uint32_t, uint32_t> types;
  std::vector<std::pair<uint32_t, uint32_t>> cleared;  // column, row
  // A column missing from the map falls back to the decoder's own type, so a test that leaves the
  // map empty sees the number columns the scene made.
  uint32_t HK_column_type_at_index(uint32_t column) override {
    auto it = types.find(column);
    return it == types.end() ? HK_Table_Data_Decoder::HK_column_type_at_index(column) : it->second;
  }
  void HK_clear_element_at(uint32_t mode, uint64_t index) override {
    // The packed index is split into column and row and logged before the real clear runs, so the
    // log keeps the exact order of the calls.
    cleared.emplace_back(HK_table_index_column(index), HK_table_index_row(index));
    HK_Table_Data_Decoder::HK_clear_element_at(mode, index);
  }
};
ZQ_DEFINE_CLASS(ZQT_Menu_Table, HK_Table_Data_Decoder, {}, {})

class ZQT_Menu_Controller : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQT_Menu_Controller)
 public:
  // These pointers are borrowed. The scene or test that sets them keeps the objects alive through
  // its own references.
  HK_Data_Table *graphic = nullptr;
  HK_Table_Data_Text *helper = nullptr;
  ZQ_Root *qualifier = nullptr;
  // Counts the update requests; display requests are ignored here.
  int updates = 0;
  HK_Data_Table *get_HK_table_graphic() override { return graphic; }
  HK_Table_Data_Text *get_HK_table_helper() override { return helper; }
  ZQ_Root *get_HK_control_behavior() override { return qualifier; }
  void HK_update_table() override { ++updates; }
  void HK_display_table() override {}
};
ZQ_DEFINE_CLASS(ZQT_Menu_Controller, ZQ_Root, {}, {})

KOT_Graphic_Master *zqt_menu_cell() {
  KOT_Graphic_Master *cell = HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  KOT_Graphic_Master *back = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  back->source_part->HK_set_frame({{0, 0}, {40, 12}});
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  HK_Graphic_List *children = static_cast<HK_Group_Source *>(cell->source_part)->get_HK_graphic_list();
  children->HK_add_graphic(back);
  children->HK_add_graphic(label);
  // The geometry is updated last, once the rectangle has its 40 x 12 frame and both children are
  // in the group.
  cell->source_part->HK_update_geometry();
  return cell;
}

struct Menu_Scene {
  // A shared facility made here (panel books, fonts) goes with the scene.
  Shared_Facility_Scope facility_scope;
  // Members are destroyed in reverse order, so the qualifier goes before the controller it was
  // built on, and both go before the data and the table.
  Quiet_Log quiet;
  ZQ_Ref<HK_Data_Table> table;
  ZQ_Ref<ZQT_Menu_Table> data{static_cast<ZQT_Menu_Table *>((new ZQT_Menu_Table)->KOF_init())};
  ZQ_Ref<ZQT_Menu_Controller> controller{static_cast<ZQT_Menu_Controller *>((new ZQT_Menu_Controller)->KOF_init())};
  ZQ_Ref<HK_Table_Event_Qualifier> q;
  HK_Data_Table_Source *source = nullptr;
  Menu_Scene() {
    // The run mode is read and set through free functions, so it outlives the scene. It is held at
    // 1 while the table and its cells are made and then put back for the code that follows.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    table.reset(static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    source = static_cast<HK_Data_Table_Source *>(table->source_part);
    auto *grid = static_cast<HK_Cell_Grid *>(source->get_HK_layout_cells());
    // The prototype and the 3 x 3 size are set before the cell count is adjusted, because the
    // adjusting works from both.
    grid->set_HK_cell_prototype(zqt_menu_cell());
    grid->set_HK_cell_adjust_count(1);
    grid->HK_set_rows_columns(3, 3);
    grid->HK_adjust_cell_count();
    KOT_set_run_mode(mode);
    for (uint32_t c = 0; c < 3; ++c) {
      // The column gets its type before its numbers are written. Each value tells its place:
      // column 2, row 3 holds 2 * 10 + 3 = 23.
      data->HK_modify_column_to_type_with(c, HK_COLUMN_TYPE_NUMBER, 0);
      for (uint32_t r = 0; r < 4; ++r) data->HK_replace_element_at_with_double(HK_table_index(c, r), c * 10 + r);
    }
    // The filled data is attached first, then the geometry is updated, and then the draw part
    // pulls from the source; an earlier pull would miss the data.
    source->set_HK_table_data_reference(data.get());
    source->HK_update_geometry();
    table->draw_part->HK_pull_source_data();
    controller->graphic = table.get();
    // Qualifier and controller refer to each other: the qualifier is built on the controller,
    // which then gets a borrowed pointer back.
    q.reset((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(controller.get()));
    controller->qualifier = q.get();
    // With every flag bit set, the menu depends on the selection and the column types alone. A
    // test narrows it by clearing a bit.
    q->set_HK_edit_command_flags(0xFFFFFFFFu);
    q->set_HK_extra_menu_flags(0xFFFFFFFFu);
    q->set_HK_menu_option_flags(0xFFFFFFFFu);
    q->set_HK_index_selection_kind(0xFFFFFFFFu);
  }
  // The destructor body runs before the members are destroyed, so the source inside the table is
  // still valid when it lets go of the data.
  ~Menu_Scene() { source->set_HK_table_data_reference(nullptr); }
  std::vector<std::string> menu() {
    // A new pop-up for each call keeps the items of an earlier menu out of the titles.
    ZQ_Ref<HK_Popup_Button_Qualifier> popup((new HK_Popup_Button_Qualifier)->KOF_init());
    q->HK_build_table_context_menu(popup.get());
    std::vector<std::string> titles;
    for (uint32_t i = 0; i < popup->get_HK_item_count(); ++i)
      titles.push_back(popup->HK_item_at_index(i)->get_HK_title()->KOF_utf8_value());
    // Item 0 is read only when there is one. These checks run for every menu a test builds, and a
    // failure counts against the calling test without stopping it.
    if (popup->get_HK_item_count()) {
      EXPECT_EQ(popup->HK_item_at_index(0)->get_HK_is_enabled(), 0) << "the title item";
      EXPECT_EQ(popup->HK_item_at_index(0)->get_HK_disabled_look(), 2u);
    }
    return titles;
  }
  void select_column(uint32_t column) {
    // Clearing comes first; done last it would undo the selection being set. The column is
    // zero-based.
    q->HK_clear_selection();
    q->set_HK_selection_state(HK_TABLE_SELECTION_COLUMN);
    q->selected_column = column;
  }
  void select_block(KOT_Index_Pair anchor, KOT_Index_Pair end) {
    q->HK_clear_selection();
    q->set_HK_selection_state(HK_TABLE_SELECTION_BLOCK);
    // The corners are stored as given, unsorted, so a test can pass them in any order. A pair
    // holds the row first and then the column, the reverse of the cleared log.
    q->block_anchor = anchor;
    q->block_end = end;
  }
};

using Titles = std::vector<std::string>;

bool has(const Titles &titles, const std::string &title) {
  for (const std::string &t : titles)
    if (t == title) return true;
  return false;
}

}  // namespace table_context_menu_test

using namespace table_context_menu_test;

TEST(TableContextMenu, EmptyOrInvalidateByTheColumnsTypes) {
  Menu_Scene s;
  // The map changes the types that are reported, not the stored values, which remain the scene's
  // numbers.
  s.data->types = {{0, HK_COLUMN_TYPE_NUMBER}, {1, HK_COLUMN_TYPE_ELEMENTAL_STRING}, {2, HK_COLUMN_TYPE_WIDESTRING}};
  struct Case {
    uint32_t column;
    const char *shown, *absent;
  } cases[] = {{0, "Invalidate", "Empty"}, {1, "Empty", "Invalidate"}, {2, "Empty", "Invalidate"}};
  for (const Case &c : cases) {
    s.select_column(c.column);
    const Titles titles = s.menu();
    // Titles count from one, so column 0 is headed "Column 1".
    EXPECT_EQ(titles.front(), "Column " + std::to_string(c.column + 1));
    EXPECT_TRUE(has(titles, c.shown)) << c.column;
    EXPECT_FALSE(has(titles, c.absent)) << c.column;
    EXPECT_TRUE(has(titles, "Formula"));
    EXPECT_TRUE(has(titles, "Edit"));
  }
  // A block over a number and a text column empties.
  s.select_block({0, 0}, {1, 1});
  EXPECT_TRUE(has(s.menu(), "Empty"));
}

TEST(TableContextMenu, ItemsFollowTheSelectionAndTheFlags) {
  Menu_Scene s;
  // The cases share one scene and run in order. Each selection starts by clearing the last, so
  // nothing carries over from case to case.
  struct Case {
    const char *name;
    std::function<void(Menu_Scene &)> select;
    Titles expected;
  } cases[] = {
      {"block", [](Menu_Scene &m) { m.select_block({0, 0}, {2, 1}); },
       {"Cells 1, 1 - 3, 2", "Copy", "Cut", "Invalidate", "Remove", "Deselect", "Select All"}},
      {"cell",
       [](Menu_Scene &m) {
         m.q->HK_clear_selection();
         m.q->set_HK_selection_state(HK_TABLE_SELECTION_CELL);
         // Row 1, column 2, shown one-based as "Cell 2, 3".
         m.q->selected_cell = {1, 2};
       },
       {"Cell 2, 3", "Copy", "Cut", "Invalidate", "Remove", "Insert", "Edit", "Deselect", "Select All"}},
      {"nothing", [](Menu_Scene &m) { m.q->HK_clear_selection(); }, {"Table", "Select All"}},
      {"whole table",
       [](Menu_Scene &m) {
         m.q->HK_clear_selection();
         m.q->set_HK_selection_state(HK_TABLE_SELECTION_WHOLE_TABLE);
       },
       {"Table", "Export", "Import From File...", "Export To File...", "Remove", "Deselect"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.select(s);
    // The whole list is compared, so a missing, extra or reordered item fails the case. The block
    // from {0, 0} to {2, 1} is headed "Cells 1, 1 - 3, 2", and unlike the single cell it offers
    // neither Insert nor Edit.
    EXPECT_EQ(s.menu(), c.expected);
  }
  // Without the edit bit of blocks a block only copies.
  s.q->set_HK_edit_command_flags(0xFFFFFFFFu & ~0x20u);
  s.select_block({0, 0}, {2, 1});
  EXPECT_EQ(s.menu(), (Titles{"Cells 1, 1 - 3, 2", "Copy", "Deselect", "Select All"}));
}

TEST(TableContextMenu, ABlockIsRemovedFromItsLastColumnAndRowBackwards) {
  Menu_Scene s;
  // A 3 x 2 block, rows 1-3 and columns 1-2, given by its corners in any order.
  s.select_block({3, 2}, {1, 1});
  s.q->HK_remove_action(nullptr);
  // Pairs are column, then row. The corners sort to rows 1 to 3 and columns 1 to 2, and the walk
  // starts at column 2, row 3. Going backwards, a removal that closes up its column cannot shift a
  // cell still waiting: taking row 1 first would move row 2 into its place.
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{2, 3}, {2, 2}, {2, 1}, {1, 3}, {1, 2}, {1, 1}};
  EXPECT_EQ(s.data->cleared, expected);
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_NONE)) << "removing clears the selection";
  // Six cells are cleared but the table is updated once, after the block and not per cell.
  EXPECT_EQ(s.controller->updates, 1);
  // Emptying keeps the selection; an incomplete selection changes nothing.
  s.select_block({0, 0}, {0, 0});
  s.q->HK_empty_action(nullptr);
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_BLOCK));
  s.q->set_HK_selection_state(HK_TABLE_SELECTION_CELL);
  // The column is valid and the row is not, so half a selection is enough to make the event answer
  // 0.
  s.q->selected_cell = {0xFFFFFFFFu, 1};
  EXPECT_EQ(s.q->HK_change_selection_event(HK_TABLE_CHANGE_REMOVE, nullptr), 0);
}

TEST(TableContextMenu, CuttingTheWholeTableHandsTheExporterTheDeleteFlag) {
  Shared_Facility_Scope facility_scope;
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document;
  {
    Quiet_Log quiet;
    document.reset(HK_new_white_page_document(600, 700));
  }
  ASSERT_NE(document.get(), nullptr);
  KOT_Page_Layer *page = static_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_page_layer();
  // The cut reaches the exporter through the page's selector manager, so the manager has to be on
  // the page before the cut. The test later asks the same manager for the exporter.
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOT_init_with_user_facility(nullptr));
  page->set_KOT_selector_manager(manager.get());
  ZQ_Ref<ZQT_Menu_Controller> controller(static_cast<ZQT_Menu_Controller *>((new ZQT_Menu_Controller)->KOF_init()));
  controller->graphic =
      static_cast<HK_Data_Table *>(HK_fill_sample_table_page(dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer())));
  ZQ_Ref<HK_Table_Data_Text> helper(
      static_cast<HK_Table_Data_Text *>((new HK_Table_Data_Text)->HK_init_with_graphic(controller->graphic)));
  controller->helper = helper.get();
  ZQ_Ref<HK_Table_Event_Qualifier> q((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(controller.get()));
  controller->qualifier = q.get();
  q->set_HK_selection_state(HK_TABLE_SELECTION_WHOLE_TABLE);
  // Starts at 1 so that the expected 0 can come only from the call.
  uint8_t answer = 1;
  {
    Console_Reports quiet;
    answer = q->HK_copy_selection_cut(nullptr, 1);
  }
  EXPECT_EQ(answer, 0) << "the exporter does the deleting";
  // The cast gives null when no exporter was made or the selector is of another class, and the
  // assertion below stops the test before it is used.
  auto *exporter = dynamic_cast<HKD_Table_Exporter *>(
      manager->KOT_selector_of_class_variant(HKD_Table_Exporter::KOF_class_record(), 1));
  ASSERT_NE(exporter, nullptr);
  EXPECT_EQ(exporter->get_HK_does_delete(), 1);
  // Rows come before columns in this text.
  EXPECT_EQ(exporter->get_HK_information_text(), "Exporting 6 x 3 table to the pasteboard.");
  // The exporter is cancelled while its manager is still on the page. The manager is then detached
  // by hand, because its local reference is dropped before the document's.
  exporter->HK_cancel(nullptr);
  page->set_KOT_selector_manager(nullptr);
  KOT_set_run_mode(mode);
}

TEST(TableContextMenu, ControlItemsReachOneFieldThroughBothNames) {
  ZQ_Ref<HK_Control_Item> item(static_cast<HK_Control_Item *>((new HK_Control_Item)->KOF_init()));
  // A fresh item already has an empty title object rather than none; the next line reads through
  // it.
  ASSERT_NE(item->get_HK_title(), nullptr);
  EXPECT_EQ(item->get_HK_title()->KOF_utf8_value(), "");
  EXPECT_EQ(item->get_HK_tag(), 0xFFFFFFFFu);
  // Written under one prefix and read under the other, so the check fails if the two names stop
  // sharing a field.
  item->set_KOI_is_enabled(0);
  EXPECT_EQ(item->get_HK_is_enabled(), 0);
  item->set_HK_action_kind(4);
  EXPECT_EQ(item->get_HK_action_kind(), 4u);
  // The item serves as its own target, which makes the check one of pointer identity.
  item->set_KOI_target(item.get());
  EXPECT_EQ(item->get_HK_target(), item.get());
  item->set_HK_index_value(9);
  EXPECT_EQ(item->get_HK_index_value(), 9u);
}
