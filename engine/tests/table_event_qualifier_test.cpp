// The table event qualifier over a data table of 25 rows shown 10 at a
// time: Home, End and the page keys (Page Up advancing), arrows moving a
// selection with and without its data, the scroll wheel, auto-scroll
// speeds, selection titles, header marks, the layer commands and the trap
// entries.
#include "engine/kinds/hk_cell_grid.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/hk_table_group_cells.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace table_event_qualifier_test {

// Columns of numbers as text; exchanges swap cells, rows or columns.
class ZQT_Grid_Table : public HK_Table_Data_Source {
  ZQ_DECLARE_CLASS(ZQT_Grid_Table)
 public:
  // Stored column by column, so an element is columns[column][row]. The columns may differ in
  // length: some tests cut column 0 to 2 elements to get cells past the data.
  std::vector<std::vector<int>> columns;
  // The limits reported as the maximum table length, kept apart from the real sizes of the
  // columns. Lowering max_rows makes rows unselectable while their data stays in place.
  uint32_t max_rows = 25, max_columns = 4;
  uint32_t get_HK_number_of_columns() override { return static_cast<uint32_t>(columns.size()); }
  // A column number past the end answers 0 elements instead of indexing outside the vector.
  uint32_t HK_number_of_elements_in_column(uint32_t c) override {
    return c < columns.size() ? static_cast<uint32_t>(columns[c].size()) : 0;
  }
  // HK_table_index takes the column first and the row second, the reverse of the row-first index
  // pairs that the qualifier uses.
  uint64_t get_HK_maximum_table_length() override { return HK_table_index(max_columns, max_rows); }
  // The row part is the length of the longest column. With column 0 cut to 2 elements and the
  // others at 25, the answer is still 4 columns by 25 rows.
  uint64_t get_HK_minimum_table_length() override {
    uint32_t longest = 0;
    for (auto &c : columns) longest = std::max<uint32_t>(longest, static_cast<uint32_t>(c.size()));
    return HK_table_index(static_cast<uint32_t>(columns.size()), longest);
  }
  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SIDE_BY_SIDE; }
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_WIDESTRING; }
  void HK_start_access(uint32_t) override {}
  void HK_end_access(uint32_t) override {}
  void HK_start_column_select_at_index(uint32_t) override {}
  void HK_end_column_select() override {}
  // There is no range check here, so the caller must ask only for elements that exist. Column 1,
  // row 2 gives the text "102" in the scene's data.
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override {
    text->KOF_set_from_utf8(std::to_string(columns[HK_table_index_column(index)][HK_table_index_row(index)]));
  }
  // Every replaced description is appended as column and UTF-8 text, in the order of the calls, so
  // a test can check both what was stored and how often.
  std::vector<std::pair<uint32_t, std::string>> descriptions;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *text) override {
    descriptions.emplace_back(column, text->KOF_utf8_value());
  }
  // A packed index with HK_TABLE_NO_INDEX as its column means a whole row, and with it as its row
  // a whole column; otherwise two single elements swap. Only the first index is examined, so both
  // must be of the same shape. A row swap touches every column, so each one must reach both rows.
  void HK_exchange_element_at_with_element_at(uint64_t a, uint64_t b) override {
    const uint32_t ca = HK_table_index_column(a), cb = HK_table_index_column(b);
    const uint32_t ra = HK_table_index_row(a), rb = HK_table_index_row(b);
    if (ca == HK_TABLE_NO_INDEX) {
      for (auto &c : columns) std::swap(c[ra], c[rb]);
    } else if (ra == HK_TABLE_NO_INDEX) {
      std::swap(columns[ca], columns[cb]);
    } else {
      std::swap(columns[ca][ra], columns[cb][rb]);
    }
  }
};
ZQ_DEFINE_CLASS(ZQT_Grid_Table, HK_Table_Data_Source, {}, {})

class ZQT_Table_Controller : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQT_Table_Controller)
 public:
  // A plain pointer to the scene's table. It must be set before the first HK_update_table, which
  // follows it without a null check.
  HK_Data_Table *graphic = nullptr;
  int updates = 0, displays = 0;
  HK_Data_Table *get_HK_table_graphic() override { return graphic; }
  // Geometry is brought up to date before the draw part pulls data, the same order as in the
  // scene's constructor. The count lets a test see that scrolling really asked for a refill.
  void HK_update_table() override {
    ++updates;
    graphic->source_part->HK_update_geometry();
    graphic->draw_part->HK_pull_source_data();
  }
  // Displaying is only counted, so these tests need no window to draw in.
  void HK_display_table() override { ++displays; }
  int attaches = 0;
  void HK_attach_layer_event_qualifier() override { ++attaches; }
  // Null unless a test installs an editor. With null, a mouse up on a clicked cell has no editor
  // to open, which lets most click tests ignore editing.
  ZQ_Root *editor = nullptr;
  ZQ_Root *HK_acquire_data_cell_editor() override { return editor; }
  // Null unless a test installs a text coder; the arrow test does so to hear of data changes
  // through the coder's column type source.
  HK_Table_Data_Text *helper = nullptr;
  HK_Table_Data_Text *get_HK_table_helper() override { return helper; }
  ZQ_Root *get_HK_data_cell_editor() override { return nullptr; }
  ZQ_Root *get_HK_header_cell_editor() override { return nullptr; }
};
ZQ_DEFINE_CLASS(ZQT_Table_Controller, ZQ_Root, {}, {})

// Counts the context menus it is asked to pop up.
class ZQT_Counting_Qualifier : public HK_Table_Event_Qualifier {
  ZQ_DECLARE_CLASS(ZQT_Counting_Qualifier)
 public:
  int popups = 0;
  // Replaces the real menu with a count, so a test can check when a menu would open without one
  // appearing.
  void HK_pop_up_context_menu(ZQ_Root *) override { ++popups; }
};
ZQ_DEFINE_CLASS(ZQT_Counting_Qualifier, HK_Table_Event_Qualifier, {}, {})

// A column type source that counts the data changes it hears of.
struct ZQT_Data_Listener : HK_Column_Type_Source_Interface, HK_Table_Owner_Protocol {
  int notices = 0;
  uint32_t HK_column_type_for_index(uint32_t) override { return 0; }
  // Called once for a move that carries data and not at all for one that moves the selection
  // alone, which is what the arrow test tells apart.
  void HK_table_data_did_change() override { ++notices; }
};

// Builds the prototype that the grid fills its cells from: a group holding a 40 by 12 rectangle
// and a label. The group's geometry is updated last, once both children are in its list.
KOT_Graphic_Master *zqt_qualifier_cell() {
  KOT_Graphic_Master *cell = HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  KOT_Graphic_Master *back = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  back->source_part->HK_set_frame({{0, 0}, {40, 12}});
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  // The cast holds because the cell was made from HK_Group's own class information.
  HK_Graphic_List *children = static_cast<HK_Group_Source *>(cell->source_part)->get_HK_graphic_list();
  children->HK_add_graphic(back);
  children->HK_add_graphic(label);
  cell->source_part->HK_update_geometry();
  return cell;
}

// Sets up a table, its data, a controller and a qualifier, without a layer or hit testing. The
// order of the members matters: they are destroyed in reverse, so the qualifier goes before the
// controller it was made with, and the table goes last.
struct Qualifier_Scene {
  Quiet_Log quiet;
  ZQ_Ref<HK_Data_Table> table;
  ZQ_Ref<ZQT_Grid_Table> data{static_cast<ZQT_Grid_Table *>((new ZQT_Grid_Table)->KOF_init())};
  ZQ_Ref<ZQT_Table_Controller> controller{
      static_cast<ZQT_Table_Controller *>((new ZQT_Table_Controller)->KOF_init())};
  ZQ_Ref<HK_Table_Event_Qualifier> q;
  // Borrowed from the table's source part and valid as long as the table is.
  HK_Data_Table_Source *source = nullptr;
  // 25 rows of 4 columns, value column * 100 + row; 10 rows by 2 columns shown.
  Qualifier_Scene(uint32_t shown_rows = 10, uint32_t shown_columns = 2) {
    // The run mode is shared state outside the scene, so the value found here is put back once the
    // cells have been made.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    table.reset(static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    source = static_cast<HK_Data_Table_Source *>(table->source_part);
    auto *grid = static_cast<HK_Cell_Grid *>(source->get_HK_layout_cells());
    grid->set_HK_cell_prototype(zqt_qualifier_cell());
    grid->set_HK_cell_adjust_count(1);
    // The grid's size is set before its cell count is adjusted. The default of 10 by 2 gives 20
    // body cells, numbered down the columns: cells 0 to 9 are the first shown column, 10 to 19 the
    // second.
    grid->HK_set_rows_columns(shown_rows, shown_columns);
    grid->HK_adjust_cell_count();
    KOT_set_run_mode(mode);
    // Each value tells where it started, so a swap can be seen from one element: 302 can only have
    // come from column 3, row 2.
    for (int c = 0; c < 4; ++c) {
      data->columns.emplace_back();
      for (int r = 0; r < 25; ++r) data->columns.back().push_back(c * 100 + r);
    }
    // The data is attached before the geometry update and the pull, so that both work from the 25
    // by 4 table.
    source->set_HK_table_data_reference(data.get());
    source->HK_update_geometry();
    table->draw_part->HK_pull_source_data();
    // Must be in place before any event is sent, since a scroll ends in HK_update_table, which
    // uses it.
    controller->graphic = table.get();
    // Held through a reference to the base class, but made as a ZQT_Counting_Qualifier; popups()
    // depends on that when it casts back.
    q.reset((new ZQT_Counting_Qualifier)->HK_init_with_public_graphic(controller.get()));
  }
  // The data is declared after the table and so is released before it. Clearing the source's
  // reference here happens while both still exist.
  ~Qualifier_Scene() { source->set_HK_table_data_reference(nullptr); }
  HK_Data_Table_Edit *edit() const { return static_cast<HK_Data_Table_Edit *>(table->edit_part); }
  HK_Table_Group_Cells *cells() const {
    return static_cast<HK_Data_Table_Draw *>(table->draw_part)->get_HK_header_cells();
  }
  // Sends a key event of the kind with one character.
  uint32_t key(uint32_t kind, uint32_t character, uint32_t flags = 0) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    // A new record may come without a character string, so one is made when needed before the key
    // is appended.
    if (!e->characters) e->characters = (new KOF_Widestring)->KOF_init();
    e->characters->KOF_widestring_append_element(character);
    e->modifier_flags = flags;
    // The handler answers 0 whether or not it used the key. What tells the two apart is the
    // handled mark on the event, which this helper returns.
    EXPECT_EQ(q->HK_handle_event_edit_event(kind, nullptr, e.get()), 0);
    return e->get_KOT_is_handled();
  }
  // Both halves are needed, with a separate record for each: the arrows act at key down, Home, End
  // and the page keys at key up.
  void press(uint32_t character, uint32_t flags = 0) {
    key(HK_QUALIFIER_KEY_DOWN, character, flags);
    key(HK_QUALIFIER_KEY_UP, character, flags);
  }
  uint32_t first_row() const { return source->get_HK_first_shown_row(); }
  int popups() const { return static_cast<ZQT_Counting_Qualifier *>(q.get())->popups; }
};

}  // namespace table_event_qualifier_test

using namespace table_event_qualifier_test;

TEST(TableEventQualifier, HomeEndAndPageKeys) {
  Qualifier_Scene s;
  // End moves at key up, not at key down.
  EXPECT_EQ(s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_END), 1u);
  EXPECT_EQ(s.first_row(), 0u);
  // The key is remembered from key down until its key up, which clears it again.
  EXPECT_EQ(s.q->get_HK_last_key(), HK_TABLE_KEY_END);
  s.key(HK_QUALIFIER_KEY_UP, HK_TABLE_KEY_END);
  // The last page starts at 25 rows - 10 shown = row 15.
  EXPECT_EQ(s.first_row(), 15u);
  EXPECT_EQ(s.q->get_HK_last_key(), 0u);
  s.press(HK_TABLE_KEY_HOME);
  EXPECT_EQ(s.first_row(), 0u);
  // Page Up advances towards later rows and stops at the last page.
  const uint32_t expected[] = {10, 15, 15};
  // From row 0 the first press gives 10. The second would give 20, past the last page start, so it
  // is held at 15, and the third stays there.
  for (uint32_t e : expected) {
    s.press(HK_TABLE_KEY_PAGE_UP);
    EXPECT_EQ(s.first_row(), e);
  }
  // 15 - 10 = 5. The next press would go 5 rows above the table and is held at row 0.
  s.press(HK_TABLE_KEY_PAGE_DOWN);
  EXPECT_EQ(s.first_row(), 5u);
  s.press(HK_TABLE_KEY_PAGE_DOWN);
  EXPECT_EQ(s.first_row(), 0u);
  // The refilled cells show the window.
  EXPECT_GT(s.controller->updates, 0);
}

// Checks the three conversions between table indexes and shown cells with a window that starts at
// row 5, column 1, so that a forgotten offset changes the result.
TEST(TableEventQualifier, ConversionsReadTheWindow) {
  Qualifier_Scene s;
  s.source->set_HK_first_shown_row(5);
  s.source->set_HK_first_shown_column(1);
  // With 10 shown rows, cell 13 is shown column 1, shown row 3. Adding the window's start gives
  // table row 3 + 5 = 8 and table column 1 + 1 = 2.
  const KOT_Index_Pair p = s.q->HK_table_index_for_cell(13);
  EXPECT_EQ(p.index_1, 8u);
  EXPECT_EQ(p.index_2, 2u);
  // The way back: (2 - 1) * 10 + (8 - 5) = 13.
  EXPECT_EQ(s.q->HK_cell_number_for_table_index({8, 2}), 13u);
  // Row 4 lies just above the window's first row 5, so no cell shows it.
  EXPECT_EQ(s.q->HK_cell_number_for_table_index({4, 2}), HK_TABLE_NO_INDEX);
  // The window shows rows 5 to 14 and columns 1 to 2, so row 20 is below it and column 0 to its
  // left. Both parts come back without an index.
  const KOT_Index_Pair shown = s.q->HK_shown_index_for_table_index({20, 0});
  EXPECT_EQ(shown.index_1, HK_TABLE_NO_INDEX);
  EXPECT_EQ(shown.index_2, HK_TABLE_NO_INDEX);
  // The clamped form moves to the nearest shown edge instead: row 20 becomes shown row 9 and
  // column 0 shown column 0. These count from the window's start, not the table's.
  const KOT_Index_Pair clamped = s.q->HK_clamped_shown_index_for_table_index({20, 0});
  EXPECT_EQ(clamped.index_1, 9u);
  EXPECT_EQ(clamped.index_2, 0u);
}

TEST(TableEventQualifier, ArrowsMoveTheSelectionWithOrWithoutItsData) {
  // With kinds 31 the 3 from row 3 must arrive in row 4 with one notice; with kinds 0 row 4 keeps
  // its own 4 and nobody is told.
  struct Case {
    uint32_t kinds;
    int moved_value;
    int data_notices;
  } cases[] = {{31, 3, 1}, {0, 4, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kinds);
    // Each case gets a new scene, because the first one changes the data that the second one
    // reads.
    Qualifier_Scene s;
    // The text coder's column type source hears of data moves only.
    ZQ_Ref<HK_Table_Data_Text> coder((new HK_Table_Data_Text)->KOF_init());
    ZQT_Data_Listener listener;
    coder->set_HK_column_type_source(&listener);
    // The notice travels from the controller's helper to that helper's column type source, so the
    // coder has to be installed before the arrow key is sent.
    s.controller->helper = coder.get();
    s.q->set_HK_selection_kinds(c.kinds);
    // Index pairs hold the row in index_1 and the column in index_2: this is row 3 of column 0.
    s.q->HK_select_table_index({3, 0});
    EXPECT_EQ(s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_DOWN), 1u);
    EXPECT_EQ(s.q->get_HK_selected_cell().index_1, 4u);
    // With its data the values swap; without it they stay.
    EXPECT_EQ(s.data->columns[0][4], c.moved_value);
    EXPECT_EQ(listener.notices, c.data_notices);
    EXPECT_EQ(s.key(HK_QUALIFIER_KEY_UP, HK_TABLE_KEY_DOWN), 1u);
  }
  // Shift steps 5, Option 2, both 10, clamped to the maximum rows.
  Qualifier_Scene s;
  // Kinds 0 keeps the data still, so only the size of the steps is tested from here on.
  s.q->set_HK_selection_kinds(0);
  s.q->HK_select_table_index({0, 1});
  s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_DOWN, HK_TABLE_MODIFIER_SHIFT | HK_TABLE_MODIFIER_OPTION);
  EXPECT_EQ(s.q->get_HK_selected_cell().index_1, 10u);
  // Off the window: it scrolls by the step.
  EXPECT_EQ(s.first_row(), 10u);
  // Two more steps of 10 would go from row 10 to 20 and then 30; the second is held at 24, the
  // last of 25 rows.
  s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_DOWN, HK_TABLE_MODIFIER_SHIFT | HK_TABLE_MODIFIER_OPTION);
  s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_DOWN, HK_TABLE_MODIFIER_SHIFT | HK_TABLE_MODIFIER_OPTION);
  EXPECT_EQ(s.q->get_HK_selected_cell().index_1, 24u);
  // Option steps by 2, from column 1 to column 3, the last one. Column 3 lies outside the 2 shown
  // columns, which does not hinder the selection.
  s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_RIGHT, HK_TABLE_MODIFIER_OPTION);
  EXPECT_EQ(s.q->get_HK_selected_cell().index_2, 3u);
  // Nothing selected: the arrows do nothing.
  s.q->HK_clear_selection();
  // The key is left unhandled, not swallowed without effect.
  EXPECT_EQ(s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_DOWN), 0u);
}

TEST(TableEventQualifier, RowsMoveWithTheirData) {
  Qualifier_Scene s;
  // Without an earlier choice of row or column, HK_select_index selects a row.
  s.q->HK_select_index(2);
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_ROW));
  // Tab moves a selected row down by one, and it takes its data along without the selection kinds
  // being set first.
  s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_TAB);
  EXPECT_EQ(s.q->get_HK_selected_row(), 3u);
  // Rows 2 and 3 have changed places as a whole: the first and the last column both hold a value
  // from the old row 2.
  EXPECT_EQ(s.data->columns[0][3], 2);
  EXPECT_EQ(s.data->columns[3][3], 302);
  // Left and right do nothing to a row.
  EXPECT_EQ(s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_LEFT), 0u);
}

TEST(TableEventQualifier, ScrollWheelAndAutoScroll) {
  Qualifier_Scene s;
  ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
  // A negative delta_y moves towards later rows, one row for each event without a modifier.
  e->delta_y = -1;
  s.q->HK_handle_event_edit_event(HK_QUALIFIER_SCROLL_WHEEL, nullptr, e.get());
  EXPECT_EQ(s.first_row(), 1u);
  // The flag stays on the record for the events that follow. Shift makes the step 5: 1 + 5 = 6
  // here, and 6 - 5 = 1 below.
  e->modifier_flags = HK_TABLE_MODIFIER_SHIFT;
  s.q->HK_handle_event_edit_event(HK_QUALIFIER_SCROLL_WHEEL, nullptr, e.get());
  EXPECT_EQ(s.first_row(), 6u);
  e->delta_y = 0;
  // With delta_y at 0 and Shift held, the sideways delta scrolls the rows, and a positive one goes
  // back towards earlier rows.
  e->delta_x = 1;
  s.q->HK_handle_event_edit_event(HK_QUALIFIER_SCROLL_WHEEL, nullptr, e.get());
  EXPECT_EQ(s.first_row(), 1u);
  EXPECT_EQ(e->get_KOT_is_handled(), 1u);

  // A tick without a drag to follow stops and counts nothing.
  s.q->HK_start_auto_scroll_rows_columns(1, 0);
  // No mouse drag was sent before this, so the tick has no event to follow; the speed set above
  // must not move the window.
  s.q->HK_auto_scroll_tick(nullptr);
  EXPECT_EQ(s.first_row(), 1u);
  EXPECT_EQ(s.q->get_HK_scroll_timer(), nullptr);
  EXPECT_EQ(s.q->get_HK_scroll_ticks(), 0u);
}

TEST(TableEventQualifier, SelectionTitles) {
  Qualifier_Scene s;
  // State and block ends are set directly, so the titles are tested without clicks or hit tests.
  s.q->set_HK_selection_state(HK_TABLE_SELECTION_BLOCK);
  // Titles count from 1 and indexes from 0. A block over all 25 rows is named by its columns, one
  // over all 4 columns by its rows, and any other by its corner cells: {4, 1} to {6, 2} reads
  // "Cells 5, 2 - 7, 3".
  struct Case {
    KOT_Index_Pair anchor, end;
    const char *title;
  } cases[] = {
      {{0, 2}, {24, 3}, "Columns 3 - 4"},
      {{0, 1}, {24, 1}, "Column 2"},
      {{4, 0}, {6, 3}, "Rows 5 - 7"},
      {{4, 1}, {6, 2}, "Cells 5, 2 - 7, 3"},
  };
  for (const Case &c : cases) {
    s.q->block_anchor = c.anchor;
    s.q->block_end = c.end;
    // The ends were written straight into the fields, so the description is worked out again
    // before the title is read.
    s.q->HK_selection_description();
    EXPECT_EQ(s.q->HK_selection_title(), c.title);
  }
  s.q->HK_select_table_index({1, 2});
  s.q->set_HK_selection_state(HK_TABLE_SELECTION_CELL);
  s.q->HK_selection_description();
  EXPECT_EQ(s.q->HK_selection_title(), "Cell 2, 3");
  s.q->HK_select_whole_table();
  EXPECT_EQ(s.q->HK_selection_title(), "Table");
  // Selecting the whole table also reaches the edit part, with no separate call to show it.
  EXPECT_EQ(s.edit()->get_HK_saved_hit_region(), HK_TABLE_HIT_WHOLE_TABLE);
}

TEST(TableEventQualifier, SelectionShowsInTheEditPartAndHeaderMarks) {
  Qualifier_Scene s;
  s.q->HK_select_table_index({3, 1});
  EXPECT_EQ(s.edit()->get_HK_saved_hit_region(), HK_TABLE_HIT_CELLS);
  // The saved index is a shown cell number: column 1 * 10 rows + row 3 = 13. The header marks
  // below hold the row and the column separately.
  EXPECT_EQ(s.edit()->get_HK_saved_hit_index(), 13);
  EXPECT_EQ(s.cells()->get_HK_marked_row(), 3u);
  EXPECT_EQ(s.cells()->get_HK_marked_column(), 1u);
  // Marks only with the cells' bit of the selection kinds.
  s.q->set_HK_selection_kinds(0);
  // Changing the kinds is followed by an explicit refresh here, after which the marks are gone
  // although the cell is still selected.
  s.q->HK_show_selection_in_edit_part();
  EXPECT_EQ(s.cells()->get_HK_marked_row(), HK_TABLE_NO_INDEX);
  // A selected cell outside the window is no hit.
  s.q->HK_select_table_index({20, 1});
  // Row 20 is below the shown rows 0 to 9, so there is no cell number to save and -1 stands for
  // none.
  EXPECT_EQ(s.edit()->get_HK_saved_hit_index(), -1);
  s.q->HK_clear_selection();
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_NONE));
  EXPECT_EQ(s.edit()->get_HK_saved_hit_region(), HK_TABLE_HIT_NONE);
  // Past the maximum length nothing is selected.
  s.q->HK_select_table_index({25, 1});
  // Rows run from 0 to 24, so 25 is the first one refused, and the selection stays empty.
  EXPECT_EQ(s.q->get_HK_selected_cell().index_1, HK_TABLE_NO_INDEX);
  s.q->HK_select_index(30);
  EXPECT_EQ(s.q->get_HK_selected_row(), HK_TABLE_NO_INDEX);
  // The refused row leaves the state at none too, so no row selection without a row can arise.
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_NONE));
}

// Checks which layer commands are allowed with and without a selection, then that performing one
// and pressing its key equivalent lead to the same states.
TEST(TableEventQualifier, CommandsAndKeyEquivalents) {
  Qualifier_Scene s;
  EXPECT_EQ(s.q->HK_validate_command_edit_number(HK_COMMAND_GROUP_LAYER, nullptr, HK_LAYER_COMMAND_SELECT_ALL), 0);
  s.q->HK_select_index(1);
  // Select all is allowed only once something is selected; with an empty selection the line above
  // the row selection gets 0.
  EXPECT_EQ(s.q->HK_validate_command_edit_number(HK_COMMAND_GROUP_LAYER, nullptr, HK_LAYER_COMMAND_SELECT_ALL), 1);
  EXPECT_EQ(s.q->HK_validate_command_edit_number(HK_COMMAND_GROUP_LAYER, nullptr, HK_LAYER_COMMAND_PASTE), 1);
  EXPECT_EQ(s.q->HK_validate_command_edit_number(HK_COMMAND_GROUP_LAYER, nullptr, HK_LAYER_COMMAND_DELETE), 0);
  // The same command number in the page group is refused, so the group decides as well as the
  // number.
  EXPECT_EQ(s.q->HK_validate_command_edit_number(HK_COMMAND_GROUP_PAGE, nullptr, HK_LAYER_COMMAND_SELECT_ALL), 0);
  // Performing answers 0 even though the command took effect; the changed selection state below is
  // the proof.
  EXPECT_EQ(s.q->HK_should_perform_command_edit_number(HK_COMMAND_GROUP_LAYER, nullptr, HK_LAYER_COMMAND_SELECT_ALL),
            0);
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_WHOLE_TABLE));
  // Command-A again deselects (bit 7), Command-A selects all.
  EXPECT_EQ(s.key(HK_QUALIFIER_KEY_EQUIVALENT, 'a'), 1u);
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_NONE));
  // With nothing selected, the same key selects the whole table again, so it works as a switch.
  EXPECT_EQ(s.key(HK_QUALIFIER_KEY_EQUIVALENT, 'a'), 1u);
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_WHOLE_TABLE));
  // Delete and the copy keys change nothing yet.
  const auto before = s.data->columns;
  s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_DELETE);
  s.key(HK_QUALIFIER_KEY_EQUIVALENT, 'x');
  EXPECT_EQ(s.data->columns, before);
}

// The entries take a null edit part and a null event for these numbers. The answer differs by
// number: 101 gives 0 at both entries, 7 gives 1.
TEST(TableEventQualifier, TrapEntriesAnswerAsTheProtocolSays) {
  Qualifier_Scene s;
  EXPECT_EQ(s.q->HK_handle_graph_event_edit_event(101, nullptr, nullptr), 0);
  EXPECT_EQ(s.q->HK_handle_other_event_edit_event(101, nullptr, nullptr), 0);
  EXPECT_EQ(s.q->HK_handle_graph_event_edit_event(7, nullptr, nullptr), 1);
  // The method must also be found by its selector name, with one colon for each of its three
  // arguments.
  EXPECT_TRUE(s.q->KOF_responds_to_selector(ZQ_SEL("HK_scroll_by_rows:columns:moving_selection:")));
}

// ---- Clicks through a layer edit part's hit test ----

#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include <cmath>

namespace table_event_qualifier_test {

// The window layer's clock made virtual for one test (and put back).
struct Virtual_Clock {
  double t0 = 1.0e9;
  // The clock is shared by the whole process, so the destructor must put real time back. The tests
  // declare this object before their scene, so the scene and its timers are gone by then.
  Virtual_Clock() { ZQP_clock_use_virtual_time(t0); }
  ~Virtual_Clock() { ZQP_clock_use_real_time(); }
  // To `seconds` after the start in steps, firing the timer on the way
  // (the timer is asked for afresh at every step: it may go).
  template <class Timer_Of>
  void run_to(double seconds, double step, Timer_Of timer_of) {
    // The target counts from t0, not from the last call: run_to(0.7, ...) followed by run_to(0.8,
    // ...) advances only the remaining 0.1 seconds.
    while (ZQP_clock_now() + 1e-9 < t0 + seconds) {
      ZQP_clock_advance(step);
      // Time is rounded to whole nanoseconds first and split afterwards: 1000000000.5 seconds
      // becomes 1000000000 seconds and 500000000 nanoseconds.
      const uint64_t ns = uint64_t(std::llround(ZQP_clock_now() * 1e9));
      const KOF_Time_Value at{ns / 1000000000u, ns % 1000000000u};
      // Objects autoreleased while the timer fires are let go at the end of each step, not piled
      // up until the test ends.
      ZQ_Autorelease_Scope scope;
      // When the timer has gone, the steps continue without firing, so a test can let time pass
      // and show that nothing more happens.
      if (KOT_Timer_Source *timer = timer_of()) timer->KOT_fire_if_due(at);
    }
  }
};

// Walks a graphic and all its descendants and gives their draw parts the mapping. A null graphic
// is skipped, and one without a child list ends that branch.
void zqt_map_all(KOT_Graphic_Master *g, HK_Coordinate_Mapping *mapping) {
  if (!g) return;
  // A draw part of another class is left alone, but the children are still visited.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part)) draw->coordinate_mapping = mapping;
  if (HK_Graphic_List *children = HK_graphic_list_of(g->source_part))
    for (uint32_t i = 0; i < children->get_HK_graphic_count(); ++i) zqt_map_all(children->HK_graphic_at_index(i), mapping);
}

// Adds what a click needs to the plain scene: a page mapping, a layer with its own edit part, and
// a content index in which the hit test finds the table. Its members go before the base's
// destructor runs, while the table is still there.
struct Click_Scene : Qualifier_Scene {
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<HK_Layer> layer;
  Click_Scene() : Qualifier_Scene(10, 2) {
    mapping->HK_set_data_rect({{-100, -200}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {400, 500}});
    // The maps depend on both rectangles, so they are updated after both are set and before any
    // point is converted.
    mapping->HK_update_maps();
    layer.reset(zqt_new_layer());
    KOT_set_run_mode(1);
    // The layer's edit part is exchanged for an HK_Layer_Edit. The new part is marked as owned by
    // the layer, and the old one is released only if the layer owned it.
    auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
    made->is_owned = 1;
    if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
    layer->set_KOT_edit_part(made);
    KOT_set_run_mode(0);
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    // The mapping was just appended, so its index is the length less one.
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    layer_edit()->HK_ensure_edit_helpers();
    table->owner_graphic = layer.get();
    table->KOF_retain();  // the content index releases what it holds
    // This reaches the table and the cells in its graphic lists. The headers are kept in separate
    // lists of the draw part, which the loop below handles.
    zqt_map_all(table.get(), mapping.get());
    auto *draw = static_cast<HK_Data_Table_Draw *>(table->draw_part);
    for (HK_Graphic_List *list : {draw->get_HK_column_header_list(), draw->get_HK_row_header_list()})
      for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) zqt_map_all(list->HK_graphic_at_index(i), mapping.get());
    // The data is pulled again now that the mappings are set and before the table goes into the
    // index.
    table->draw_part->HK_pull_source_data();
    auto *index = static_cast<HK_Layer_Content_Index *>(layer_edit()->get_HK_content_index());
    // The table is registered first, so that the rebuilt part lists include it.
    index->HK_register_graphic(table.get());
    index->HK_rebuild_part_lists();
  }
  HK_Layer_Edit *layer_edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  // A click in the middle of a body cell or a row header.
  void click(KOT_Graphic_Master *cell, uint32_t flags = 0, uint32_t kind = HK_QUALIFIER_MOUSE_DOWN) {
    // The cell's bounds are in page coordinates, while events carry view coordinates, so the
    // middle is converted in place before it is sent.
    const KOT_Rectangle r = cell->bounds_part->bounds.reference;
    KOG_Point p{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
    mapping->HK_point_to_view(&p);
    send_at(KOT_Point{p.x, p.y}, flags, kind);
  }
  // A type of 0 means it follows from the kind: a left mouse down for a mouse down, a left drag
  // for any other kind, moves included. A right click has to pass its type explicitly.
  void send_at(KOT_Point at, uint32_t flags, uint32_t kind, uint32_t type = 0) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type ? type : kind == HK_QUALIFIER_MOUSE_DOWN ? KOT_EVENT_LEFT_MOUSE_DOWN : KOT_EVENT_LEFT_MOUSE_DRAGGED;
    e->location = at;
    e->modifier_flags = flags;
    e->click_count = 1;
    q->HK_handle_event_edit_event(kind, layer_edit(), e.get());
  }
  // The same conversion as in click(), but the point is returned, so a test can send events a
  // known distance away from it.
  KOT_Point centre_of(KOT_Graphic_Master *cell) const {
    const KOT_Rectangle r = cell->bounds_part->bounds.reference;
    KOG_Point p{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
    mapping->HK_point_to_view(&p);
    return {p.x, p.y};
  }
  void mouse_up() {
    ZQ_Ref<KOT_Event_Record> up((new KOT_Event_Record)->KOF_init());
    q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_UP, layer_edit(), up.get());
  }
  // Shown cells count down the columns, so with 10 rows body(12) is row 2 of the second shown
  // column.
  KOT_Graphic_Master *body(uint32_t i) const { return source->get_HK_graphic_list()->HK_graphic_at_index(i); }
  KOT_Graphic_Master *column_header(uint32_t i) const {
    return static_cast<HK_Data_Table_Draw *>(table->draw_part)->get_HK_column_header_list()->HK_graphic_at_index(i);
  }
  KOT_Graphic_Master *row_header(uint32_t i) const {
    return static_cast<HK_Data_Table_Draw *>(table->draw_part)->get_HK_row_header_list()->HK_graphic_at_index(i);
  }
};

}  // namespace table_event_qualifier_test

TEST(TableEventQualifierClicks, CellClicksSelectAndShiftClicksMakeBlocks) {
  Click_Scene s;
  s.click(s.body(5));
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_CELL));
  EXPECT_EQ(s.q->get_HK_selected_cell().index_1, 5u);
  EXPECT_EQ(s.q->get_HK_selected_cell().index_2, 0u);
  // The cell from the plain click becomes the anchor and the cell clicked with Shift the end.
  s.click(s.body(8), HK_TABLE_MODIFIER_SHIFT);
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_BLOCK));
  EXPECT_EQ(s.q->get_HK_block_anchor().index_1, 5u);
  EXPECT_EQ(s.q->get_HK_block_end().index_1, 8u);
  // Beyond the anchor away from the end: the anchor moves; inside: the end.
  s.click(s.body(2), HK_TABLE_MODIFIER_SHIFT);
  EXPECT_EQ(s.q->get_HK_block_anchor().index_1, 2u);
  EXPECT_EQ(s.q->get_HK_block_end().index_1, 8u);
  // Puts the block back to rows 5 to 8, since the last click had moved its anchor to row 2.
  s.q->block_anchor = {5, 0};
  s.q->block_end = {8, 0};
  // Row 6 lies inside the block, so the anchor stays at 5 and the block shrinks to rows 5 to 6.
  s.click(s.body(6), HK_TABLE_MODIFIER_SHIFT);
  EXPECT_EQ(s.q->get_HK_block_anchor().index_1, 5u);
  EXPECT_EQ(s.q->get_HK_block_end().index_1, 6u);
  EXPECT_EQ(s.edit()->get_HK_saved_hit_region(), HK_TABLE_HIT_BLOCK);
}

TEST(TableEventQualifierClicks, ClicksBeyondTheMaximumAndOnRowHeaders) {
  Click_Scene s;
  // Only rows 0 to 2 may now be selected. Body cell 4 is still shown and still has data, yet a
  // click on it selects nothing.
  s.data->max_rows = 3;
  s.click(s.body(4));
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_NONE));
  EXPECT_EQ(s.q->get_HK_selected_cell().index_1, HK_TABLE_NO_INDEX);
  s.data->max_rows = 25;
  s.click(s.row_header(2));
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_ROW));
  EXPECT_EQ(s.q->get_HK_selected_row(), 2u);
  // A left click on the selected row deselects it.
  s.click(s.row_header(2));
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_NONE));
}

namespace table_event_qualifier_test {
class ZQT_Table_Owner : public HK_Data_Table_Helper {
  ZQ_DECLARE_CLASS(ZQT_Table_Owner)
 public:
  int selections = 0, current_cells = 0;
  // Counts notices and not distinct selections, so a notice sent twice would show up in the test.
  void HK_table_selection_did_change(ZQ_Root *) override { ++selections; }
  void HK_table_current_cell_did_change(ZQ_Root *) override { ++current_cells; }
};
ZQ_DEFINE_CLASS(ZQT_Table_Owner, HK_Data_Table_Helper, {}, {})
}  // namespace table_event_qualifier_test

TEST(TableEventQualifierClicks, DraggingOverCellsMakesABlock) {
  Click_Scene s;
  s.click(s.body(2));
  // The first drag event at least a point away anchors the block on the
  // cell under the pointer.
  const KOT_Rectangle r = s.body(2)->bounds_part->bounds.reference;
  KOG_Point p{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  s.mapping->HK_point_to_view(&p);
  // Half a point is under the limit of one, so the press still counts as a click and no block is
  // started.
  s.send_at(KOT_Point{p.x + 0.5, p.y}, 0, HK_QUALIFIER_MOUSE_DRAGGED);
  EXPECT_EQ(s.q->get_HK_block_anchor().index_1, HK_TABLE_NO_INDEX);
  // Two across and one down is about 2.2 points, enough to start the drag while the pointer is
  // still on cell 2.
  s.send_at(KOT_Point{p.x + 2, p.y + 1}, 0, HK_QUALIFIER_MOUSE_DRAGGED);
  EXPECT_EQ(s.q->get_HK_block_anchor().index_1, 2u);
  s.click(s.body(5), 0, HK_QUALIFIER_MOUSE_DRAGGED);
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_BLOCK));
  EXPECT_EQ(s.q->get_HK_block_anchor().index_1, 2u);
  EXPECT_EQ(s.q->get_HK_block_end().index_1, 5u);
  s.q->HK_selection_description();
  // Rows 2 to 5 of column 0, counted from 1 as in all titles.
  EXPECT_EQ(s.q->HK_selection_title(), "Cells 3, 1 - 6, 1");
  // Dragged far outside the table: auto-scrolling starts.
  s.send_at(KOT_Point{2000, 2000}, 0, HK_QUALIFIER_MOUSE_DRAGGED);
  const uint32_t before = s.first_row();
  // The tick is called directly, so the test does not depend on a timer. Only the fact that the
  // window moved is checked, not by how much.
  s.q->HK_auto_scroll_tick(nullptr);
  EXPECT_NE(s.first_row(), before);
}

TEST(TableEventQualifierClicks, MovingThePointerTracksTheCurrentCell) {
  Click_Scene s;
  ZQ_Ref<ZQT_Table_Owner> owner(static_cast<ZQT_Table_Owner *>((new ZQT_Table_Owner)->KOF_init()));
  s.q->set_HK_owner(owner.get());
  // Switched on before the first move, so that the current cell is followed and the owner hears of
  // it.
  s.q->set_HK_shows_current_cell(1);
  s.click(s.body(3), 0, HK_QUALIFIER_MOUSE_MOVED);
  EXPECT_EQ(s.q->get_HK_current_cell().index_1, 3u);
  EXPECT_EQ(owner->current_cells, 1);
  EXPECT_EQ(s.q->HK_hover_kind_for(s.layer_edit()), HK_TABLE_HIT_CELLS);
  s.click(s.body(3), 0, HK_QUALIFIER_MOUSE_MOVED);
  // A second move inside the same cell is no change, so the owner is not told again.
  EXPECT_EQ(owner->current_cells, 1);
  // Off the table: the current cell goes and the layer takes its slot back.
  s.send_at(KOT_Point{2000, 2000}, 0, HK_QUALIFIER_MOUSE_MOVED);
  EXPECT_EQ(s.q->get_HK_current_cell().index_1, HK_TABLE_NO_INDEX);
  // Leaving the table counts as a change too, which makes this the second notice.
  EXPECT_EQ(owner->current_cells, 2);
  EXPECT_EQ(s.controller->attaches, 1);
  // A click tells the owner of the selection.
  s.click(s.body(1));
  EXPECT_EQ(owner->selections, 1);
}

namespace table_event_qualifier_test {
// Hears of hover changes by name, as an inspector does.
class ZQT_Hover_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Hover_Owner)
 public:
  std::vector<uint32_t> rows;
  // The argument is the qualifier that sends the notice. Its hover row is read during the call, so
  // it must already hold the new row when the owner is told.
  void heard(ZQ_Root *table) { rows.push_back(static_cast<HK_Table_Event_Qualifier *>(table)->get_HK_hover_row()); }
};
// The owner is reached through this selector name, with a colon for its one argument. No interface
// class is needed; without the entry the notice would find no method.
const ZQ_Method_Entry k_zqt_hover_owner_methods[] = {
    ZQ_METHOD("HK_table_did_change_hover:", &ZQT_Hover_Owner::heard),
};
ZQ_DEFINE_CLASS(ZQT_Hover_Owner, ZQ_Root, k_zqt_hover_owner_methods, {})
}  // namespace table_event_qualifier_test

TEST(TableEventQualifierClicks, HoverTrackingReportsTheRowUnderThePointerOnce) {
  Click_Scene s;
  ZQ_Ref<ZQT_Hover_Owner> owner(static_cast<ZQT_Hover_Owner *>((new ZQT_Hover_Owner)->KOF_init()));
  s.q->set_HK_owner(owner.get());
  // Off: moving over the rows tells nothing.
  s.click(s.body(2), 0, HK_QUALIFIER_MOUSE_MOVED);
  EXPECT_TRUE(owner->rows.empty());
  EXPECT_EQ(s.q->get_HK_hover_row(), HK_TABLE_NO_INDEX);
  s.q->set_HK_hover_tracking(1);
  s.click(s.body(3), 0, HK_QUALIFIER_MOUSE_MOVED);
  // The pointer is still on row 3, so this move adds nothing to the list.
  s.click(s.body(3), 0, HK_QUALIFIER_MOUSE_MOVED);
  s.click(s.body(5), 0, HK_QUALIFIER_MOUSE_MOVED);
  // Beyond the table's maximum length and off the table: no row.
  s.data->max_rows = 4;
  // Rows 0 to 3 remain valid, so row 6 is reported as no row although its cell is shown and holds
  // data. Row 1 after it is reported as usual.
  s.click(s.body(6), 0, HK_QUALIFIER_MOUSE_MOVED);
  s.click(s.body(1), 0, HK_QUALIFIER_MOUSE_MOVED);
  s.send_at(KOT_Point{2000, 2000}, 0, HK_QUALIFIER_MOUSE_MOVED);
  // Seven moves give five notices: the first came while tracking was off, and the repeated move
  // over row 3 is left out.
  const std::vector<uint32_t> expected = {3, 5, HK_TABLE_NO_INDEX, 1, HK_TABLE_NO_INDEX};
  EXPECT_EQ(owner->rows, expected);
}

namespace table_event_qualifier_test {
class ZQT_Cell_Editor : public ZQ_Root, public HK_Table_Cell_Editor_Interface {
  ZQ_DECLARE_CLASS(ZQT_Cell_Editor)
 public:
  uint32_t cell = HK_TABLE_NO_INDEX;
  // Calls are joined in one string, so their order is checked along with their number.
  std::string calls;
  void set_HK_edited_cell_index(uint32_t value) override { cell = value; }
  void HK_will_begin_cell_editing() override { calls += "begin;"; }
  void HK_load_edited_cell() override { calls += "load;"; }
  // Reports itself as not shown, so the qualifier meets no editor that is already open.
  uint8_t get_HK_is_shown() const override { return 0; }
  void HK_dismiss_if_shown() override {}
};
ZQ_DEFINE_CLASS(ZQT_Cell_Editor, ZQ_Root, {}, {})
}  // namespace table_event_qualifier_test

TEST(TableEventQualifierClicks, MouseUpOnAClickedCellOpensTheCellEditor) {
  Click_Scene s;
  ZQ_Ref<ZQT_Cell_Editor> editor(static_cast<ZQT_Cell_Editor *>((new ZQT_Cell_Editor)->KOF_init()));
  s.controller->editor = editor.get();
  s.click(s.body(4));
  ZQ_Ref<KOT_Event_Record> up((new KOT_Event_Record)->KOF_init());
  // The editor opens at mouse up, not at mouse down, so a press that becomes a drag or a held
  // press can still be told apart.
  s.q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_UP, s.layer_edit(), up.get());
  EXPECT_EQ(editor->cell, 4u);
  // The editor is told that editing begins before it is asked to load the cell.
  EXPECT_EQ(editor->calls, "begin;load;");
  // Without in-place editing nothing opens.
  ZQ_Ref<ZQT_Cell_Editor> other(static_cast<ZQT_Cell_Editor *>((new ZQT_Cell_Editor)->KOF_init()));
  // A second editor starts with an empty record, so the calls of the first part cannot hide a
  // stray one.
  s.controller->editor = other.get();
  s.q->set_HK_menu_option_flags(0);
  s.click(s.body(6));
  s.q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_UP, s.layer_edit(), up.get());
  EXPECT_EQ(other->calls, "");
}

// Uses virtual time, so the wait of 0.8 seconds is exact and takes no real time.
TEST(TableEventQualifierClicks, PressAndHoldOpensTheMenuAtPointEightSecondsADragNever) {
  Virtual_Clock clock;
  {
    Click_Scene s;
    s.click(s.body(3));
    // An assertion that stops the test: without a running timer, the time steps below would prove
    // nothing.
    ASSERT_NE(s.q->get_HK_press_timer(), nullptr);
    auto timer = [&] { return s.q->get_HK_press_timer(); };
    clock.run_to(0.7, 0.1, timer);
    EXPECT_EQ(s.popups(), 0);
    // One more step of 0.1 reaches 0.8 seconds since the press; the menu opens once and the timer
    // is gone.
    clock.run_to(0.8, 0.1, timer);
    EXPECT_EQ(s.popups(), 1);
    EXPECT_EQ(s.q->get_HK_press_timer(), nullptr);
    // Moving a point first drops the timer: the menu never opens.
    const KOT_Point at = s.centre_of(s.body(5));
    s.send_at(at, 0, HK_QUALIFIER_MOUSE_DOWN);
    ASSERT_NE(s.q->get_HK_press_timer(), nullptr);
    // 1.5 points is past the limit of one, so the press has become a drag.
    s.send_at(KOT_Point{at.x + 1.5, at.y}, 0, HK_QUALIFIER_MOUSE_DRAGGED);
    EXPECT_EQ(s.q->get_HK_press_timer(), nullptr);
    // Runs to 2.0 seconds after the start, which is 1.2 seconds after the second press and well
    // past the 0.8 that would have opened a menu.
    clock.run_to(2.0, 0.1, timer);
    EXPECT_EQ(s.popups(), 1);
    s.mouse_up();
    // A right click on a cell opens it at once, with no timer.
    s.send_at(s.centre_of(s.body(6)), 0, HK_QUALIFIER_MOUSE_DOWN, KOT_EVENT_RIGHT_MOUSE_DOWN);
    // The count rises within the mouse down itself, before the clock moves again.
    EXPECT_EQ(s.popups(), 2);
    EXPECT_EQ(s.q->get_HK_press_timer(), nullptr);
  }
}

TEST(TableEventQualifierClicks, AutoScrollRunsOnItsTimerUntilTheMouseGoesUp) {
  Virtual_Clock clock;
  Click_Scene s;
  // The table grows to 1000 rows because 25 ticks scroll 45 rows; with the usual 25 rows the
  // window would stop at row 15.
  for (auto &c : s.data->columns)
    while (c.size() < 1000) c.push_back(0);
  s.data->max_rows = 1000;
  s.click(s.body(2));
  const KOT_Point at = s.centre_of(s.body(2));
  // A short move first passes the drag limit on cell 2, so the next event continues a drag that
  // has begun.
  s.send_at(KOT_Point{at.x + 2, at.y}, 0, HK_QUALIFIER_MOUSE_DRAGGED);
  // Below the table: rows scroll downwards, one more a tick every ten ticks.
  s.send_at(KOT_Point{at.x, 2000}, 0, HK_QUALIFIER_MOUSE_DRAGGED);
  ASSERT_NE(s.q->get_HK_scroll_timer(), nullptr);
  ASSERT_NE(s.q->get_HK_drag_event(), nullptr);
  uint32_t before = 0, last_step = 0;
  // Each turn runs the clock to the next hundredth of a second, which is one tick, and measures
  // how far the window moved in it.
  for (int tick = 0; tick < 25; ++tick) {
    before = s.first_row();
    clock.run_to(0.01 * (tick + 1), 0.01, [&] { return s.q->get_HK_scroll_timer(); });
    last_step = s.first_row() - before;
  }
  EXPECT_EQ(s.q->get_HK_scroll_ticks(), 25u);
  EXPECT_EQ(last_step, 3u);
  // Ticks 1 to 10 move 1 row each, 11 to 20 move 2 and 21 to 25 move 3: 10 + 20 + 15 = 45.
  EXPECT_EQ(s.first_row(), 10u * 1 + 10u * 2 + 5u * 3);
  // Letting go drops both the timer and the kept drag event, so no later tick can scroll.
  s.mouse_up();
  EXPECT_EQ(s.q->get_HK_scroll_timer(), nullptr);
  EXPECT_EQ(s.q->get_HK_drag_event(), nullptr);
}

TEST(TableEventQualifierClicks, HoverPanelTitlesAndTexts) {
  Click_Scene s;
  s.click(s.body(3), 0, HK_QUALIFIER_MOUSE_MOVED);
  EXPECT_EQ(s.q->HK_hover_title(), "Row: 4 Column: 1");
  // The text is the element's value, while the title gives its place counted from 1.
  EXPECT_EQ(s.q->HK_hover_text(), "3");
  // Cell 12 is shown column 1, shown row 2, which holds 1 * 100 + 2 = 102.
  s.click(s.body(12), 0, HK_QUALIFIER_MOUSE_MOVED);
  EXPECT_EQ(s.q->HK_hover_title(), "Row: 3 Column: 2");
  EXPECT_EQ(s.q->HK_hover_text(), "102");
  s.click(s.row_header(2), 0, HK_QUALIFIER_MOUSE_MOVED);
  EXPECT_EQ(s.q->HK_hover_title(), "Row: 3");
  // A row header shows its own row number counted from 1, not a value from the data.
  EXPECT_EQ(s.q->HK_hover_text(), "3");
  s.click(s.column_header(1), 0, HK_QUALIFIER_MOUSE_MOVED);
  EXPECT_EQ(s.q->HK_hover_title(), "Column: 2");
  EXPECT_FALSE(s.q->HK_hover_text().empty());
  // A cell past its column's data shows nothing unless cells past the
  // data count (edit flag bit 0); no information kinds show nothing.
  s.data->columns[0].resize(2);
  // Row 3 is now past the 2 elements of column 0, but the cell is still hit, so the flags below
  // decide whether anything is shown.
  s.click(s.body(3), 0, HK_QUALIFIER_MOUSE_MOVED);
  s.q->set_HK_edit_command_flags(0);
  EXPECT_EQ(s.q->HK_show_hover_information_event(s.layer_edit(), nullptr), 0u);
  s.q->set_HK_edit_command_flags(1);
  EXPECT_EQ(s.q->HK_show_hover_information_event(s.layer_edit(), nullptr), 1u);
  s.q->set_HK_information_kinds(0);
  EXPECT_EQ(s.q->HK_show_hover_information_event(s.layer_edit(), nullptr), 0u);
}

TEST(TableEventQualifierClicks, CursorRolesOverTheTable) {
  // Each case pairs a place under the pointer with the two sets of flags and the cursor expected
  // there.
  struct Case {
    const char *what;
    uint32_t cell_or_header;  // body cell number, or 100 + row header
    uint32_t menu_options, edit_flags;
    uint32_t role;
  };
  // Column 0 holds 2 elements, so body cell 3 lies past its data.
  const Case cases[] = {
      {"editable cell", 1, 0xFFFFFFFFu, 0xFFFFFFFFu, KOT_CURSOR_ROLE_INSERTION},
      {"read-only cell", 1, 0, 0xFFFFFFFFu, KOT_CURSOR_ROLE_SELECTION},
      {"past the data", 3, 1, 1, KOT_CURSOR_ROLE_DEFAULT},
      {"past the data, allowed", 3, 1, 0x101, KOT_CURSOR_ROLE_INSERTION},
      {"row header", 102, 0, 0, KOT_CURSOR_ROLE_SELECTION},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Click_Scene s;
    s.data->columns[0].resize(2);
    s.q->set_HK_menu_option_flags(c.menu_options);
    // The two cases past the data differ only in bit 8 of the edit flags (1 against 0x101), and
    // that bit turns the default cursor into the insertion one.
    s.q->set_HK_edit_command_flags(c.edit_flags);
    // The move has to come first: the role is asked for with a null event, so it rests on the
    // place where the pointer was last seen.
    s.click(c.cell_or_header >= 100 ? s.row_header(c.cell_or_header - 100) : s.body(c.cell_or_header), 0,
            HK_QUALIFIER_MOUSE_MOVED);
    EXPECT_EQ(s.q->HK_cursor_role_for_event(nullptr), c.role);
  }
  Click_Scene s;
  // With the whole table selected, the role is the menu cursor even though no pointer move was
  // sent.
  s.q->HK_select_whole_table();
  EXPECT_EQ(s.q->HK_cursor_role_for_event(nullptr), uint32_t(KOT_CURSOR_ROLE_CONTEXTUAL_MENU));
}

TEST(TableEventQualifierClicks, OptionClickEditsTheColumnDescription) {
  Click_Scene s;
  const KOT_Point at = s.centre_of(s.column_header(1));
  s.send_at(at, HK_TABLE_MODIFIER_OPTION, HK_QUALIFIER_MOUSE_DOWN);
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_DESCRIBED_COLUMN));
  EXPECT_EQ(s.q->get_HK_described_column(), 1u);
  // Describing a column does not select it; the two are kept in separate fields, and only one of
  // them is set at a time here.
  EXPECT_EQ(s.q->get_HK_selected_column(), HK_TABLE_NO_INDEX);
  // The panel's Enter stores its value text as the column's description.
  ZQ_Ref<KOT_Enter_Data_Selector> panel((new KOT_Enter_Data_Selector)->KOT_init_with_selector_manager_variant(nullptr, 101));
  // The string is written through on the next line, so the test stops here if the panel has none.
  ASSERT_NE(panel->data_string, nullptr);
  panel->data_string->KOF_set_from_utf8("Widths");
  // Empties the record, so that only what the panel's commands store is counted.
  s.data->descriptions.clear();
  s.q->HK_enter_data_cancel(panel.get());
  s.q->HK_enter_data_insert(panel.get());
  // Neither cancel nor insert stores a description; only replace does.
  EXPECT_TRUE(s.data->descriptions.empty());
  s.q->HK_enter_data_replace(panel.get());
  ASSERT_EQ(s.data->descriptions.size(), 1u);
  EXPECT_EQ(s.data->descriptions[0].first, 1u);
  EXPECT_EQ(s.data->descriptions[0].second, "Widths");
  // A plain click on the header selects the column, describing none.
  s.send_at(at, 0, HK_QUALIFIER_MOUSE_DOWN);
  EXPECT_EQ(s.q->get_HK_selected_column(), 1u);
  EXPECT_EQ(s.q->get_HK_described_column(), HK_TABLE_NO_INDEX);
  // No column is being described any more, so the same command stores nothing and the count stays
  // at 1.
  s.q->HK_enter_data_replace(panel.get());
  EXPECT_EQ(s.data->descriptions.size(), 1u);
}

namespace table_event_qualifier_test {
// Events as the layer's window hands them to its edit part.
struct Layer_Route {
  // Held by reference, so the scene must outlive the route.
  Click_Scene &s;
  // The qualifier must be installed in the edit part, since the events below go to the edit part
  // and not to the qualifier.
  explicit Layer_Route(Click_Scene &scene) : s(scene) { s.q->HK_install_in_edit_part(); }
  // The counterpart of the scene's own key helper. It sets the event's type and uses the window's
  // entry points, so the edit part has to pass the key on; nothing is returned, and tests look at
  // the table instead.
  void key(bool down, uint32_t character, uint32_t flags = 0) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = down ? KOT_EVENT_KEY_DOWN : KOT_EVENT_KEY_UP;
    if (!e->characters) e->characters = (new KOF_Widestring)->KOF_init();
    e->characters->KOF_widestring_append_element(character);
    e->modifier_flags = flags;
    if (down)
      s.layer_edit()->KOT_window_key_down_using_record(e.get());
    else
      s.layer_edit()->KOT_window_key_up_using_record(e.get());
  }
  void press(uint32_t character, uint32_t flags = 0) {
    key(true, character, flags);
    key(false, character, flags);
  }
  // Sends the press and the release with one record, changing its type in between. The release
  // would open a cell editor, but the controller has none here.
  void click(KOT_Graphic_Master *cell, uint32_t flags = 0) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = KOT_EVENT_LEFT_MOUSE_DOWN;
    e->location = s.centre_of(cell);
    e->modifier_flags = flags;
    e->click_count = 1;
    s.layer_edit()->KOT_window_mouse_down_using_record(e.get());
    e->type = KOT_EVENT_LEFT_MOUSE_UP;
    s.layer_edit()->KOT_window_mouse_up_using_record(e.get());
  }
};
}  // namespace table_event_qualifier_test

TEST(TableEventQualifierClicks, KeysAndClicksThroughTheLayerEditPart) {
  Click_Scene s;
  Layer_Route route(s);
  // Stops the test if the installation failed, since every later check depends on this route.
  ASSERT_EQ(s.layer_edit()->get_HK_event_qualifier(), static_cast<ZQ_Root *>(s.q.get()));
  // End and Home act at key up; Page Up advances to later rows.
  route.key(true, HK_TABLE_KEY_END);
  EXPECT_EQ(s.first_row(), 0u);
  route.key(false, HK_TABLE_KEY_END);
  EXPECT_EQ(s.first_row(), 15u);
  route.press(HK_TABLE_KEY_HOME);
  EXPECT_EQ(s.first_row(), 0u);
  for (uint32_t expected : {10u, 15u, 15u}) {
    route.press(HK_TABLE_KEY_PAGE_UP);
    EXPECT_EQ(s.first_row(), expected);
  }
  // Returns the window to row 0, so that a body cell's number is again its table row.
  route.press(HK_TABLE_KEY_HOME);
  // A click selects a cell; the down arrow carries its value (kinds 31).
  route.click(s.body(3));
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_CELL));
  route.press(HK_TABLE_KEY_DOWN);
  EXPECT_EQ(s.q->get_HK_selected_cell().index_1, 4u);
  // Rows 3 and 4 have swapped, as when the key is handed straight to the qualifier.
  EXPECT_EQ(s.data->columns[0][4], 3);
  // Shift-clicks widen a block: anchor 5, end 8; row 2 moves the anchor,
  // row 6 the end.
  route.click(s.body(5));
  route.click(s.body(8), HK_TABLE_MODIFIER_SHIFT);
  route.click(s.body(2), HK_TABLE_MODIFIER_SHIFT);
  EXPECT_EQ(s.q->get_HK_block_anchor().index_1, 2u);
  EXPECT_EQ(s.q->get_HK_block_end().index_1, 8u);
  // A click past the maximum rows clears the selection.
  s.data->max_rows = 3;
  // Row 4 is beyond the three rows now allowed, so the block that was selected goes.
  route.click(s.body(4));
  EXPECT_EQ(s.q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_NONE));
}
