// The cell edit panels over a data table of string columns: panel widths,
// the info text, column moves that wrap inside the shown cells, button
// states, a refusing formatter (Return and the Enter button alike), Insert
// on an empty field and the header editor's descriptions.
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/panels/hk_table_cell_edit_panels.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_string_column_table_data.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include "engine/tables/hk_table_data_decoder.h"
#include "foundation/collections/kof_double_array.h"

#include <gtest/gtest.h>

#include <string>

namespace table_cell_edit_panels_test {

// Stands in for the table's own controller, so the panels reach the table graphic and its
// selection through this interface alone. Both pointers are borrowed from the scene, which fills
// them in before any panel is given the controller.
class ZQT_Panel_Controller : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQT_Panel_Controller)
 public:
  HK_Data_Table *graphic = nullptr;
  ZQ_Root *qualifier = nullptr;
  int updates = 0;
  HK_Data_Table *get_HK_table_graphic() override { return graphic; }
  // Counts the call, then updates geometry before the draw part pulls the data, the same order in
  // which the scene first lays out its table.
  void HK_update_table() override {
    ++updates;
    graphic->source_part->HK_update_geometry();
    graphic->draw_part->HK_pull_source_data();
  }
  void HK_display_table() override {}
  ZQ_Root *get_HK_control_behavior() override { return qualifier; }
  void set_HK_data_cell_editor(ZQ_Root *) override {}
  void set_HK_header_cell_editor(ZQ_Root *) override {}
};
ZQ_DEFINE_CLASS(ZQT_Panel_Controller, ZQ_Root, {}, {})

KOT_Graphic_Master *zqt_panel_cell() {
  // Builds the prototype cell as a group with a 40 by 12 rectangle and then a label. The group's
  // geometry is updated last, once both children are in its list.
  KOT_Graphic_Master *cell = HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  KOT_Graphic_Master *back = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  back->source_part->HK_set_frame({{0, 0}, {40, 12}});
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  HK_Graphic_List *children = static_cast<HK_Group_Source *>(cell->source_part)->get_HK_graphic_list();
  children->HK_add_graphic(back);
  children->HK_add_graphic(label);
  cell->source_part->HK_update_geometry();
  return cell;
}

// A table showing three rows and three columns over six rows of text, with a panel wired to it.
// Members are released in reverse order, so the log declared first outlives all the others.
struct Panel_Scene {
  Quiet_Log quiet;
  ZQ_Ref<HK_Data_Table> table;
  ZQ_Ref<HK_String_Column_Table_Data> data{
      static_cast<HK_String_Column_Table_Data *>((new HK_String_Column_Table_Data)->KOF_init())};
  ZQ_Ref<ZQT_Panel_Controller> controller{
      static_cast<ZQT_Panel_Controller *>((new ZQT_Panel_Controller)->KOF_init())};
  ZQ_Ref<HK_Table_Event_Qualifier> q;
  ZQ_Ref<HKDN_Table_Data_Cell_Edit_UI> panel;
  ZQ_Ref<KOI_Text_Field> field{(new KOI_Text_Field)->KOF_init()};
  ZQ_Ref<KOI_Text_Field> info{(new KOI_Text_Field)->KOF_init()};
  // Borrowed from the table, and good only as long as the table's ref is held.
  HK_Data_Table_Source *source = nullptr;
  ZQ_Ref<KOF_Widestring> text{(new KOF_Widestring)->KOF_init()};
  Panel_Scene() {
    // Run mode 1 applies only while the table and its grid are built. The former mode is put back
    // before data is attached, so the panel and the later tests run in the mode they started with.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    table.reset(static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    source = static_cast<HK_Data_Table_Source *>(table->source_part);
    auto *grid = static_cast<HK_Cell_Grid *>(source->get_HK_layout_cells());
    grid->set_HK_cell_prototype(zqt_panel_cell());
    grid->set_HK_cell_adjust_count(1);
    grid->HK_set_rows_columns(3, 3);
    grid->HK_adjust_cell_count();
    KOT_set_run_mode(mode);
    // Each element spells its own place, such as "c2r1", so a read from the wrong cell shows at
    // once. Six rows over three shown ones leave the table room to scroll.
    for (uint32_t c = 0; c < 3; ++c)
      for (uint32_t r = 0; r < 6; ++r) put(c, r, ("c" + std::to_string(c) + "r" + std::to_string(r)).c_str());
    source->set_HK_table_data_reference(data.get());
    source->HK_update_geometry();
    table->draw_part->HK_pull_source_data();
    controller->graphic = table.get();
    // The qualifier is made from the controller, and the controller then hands it out as the
    // control behavior. It has to exist before the panel gets its table interface below.
    q.reset((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(controller.get()));
    controller->qualifier = q.get();
    panel.reset(static_cast<HKDN_Table_Data_Cell_Edit_UI *>(
        (new HKDN_Table_Data_Cell_Edit_UI)->KOT_init_with_selector_manager_variant(nullptr, 1)));
    panel->set_HK_table_interface(controller.get());
    panel->HKDN_edit_text_field = field.get();
    panel->HKDN_info_text_field = info.get();
  }
  // The destructor body runs before the members are released, so the table lets go of the data
  // while both still exist.
  ~Panel_Scene() { source->set_HK_table_data_reference(nullptr); }
  // One scratch string serves put, get and type, and each call overwrites what the last one left
  // there. That is why get returns a std::string rather than the shared object.
  void put(uint32_t column, uint32_t row, const char *value) {
    text->KOF_set_from_utf8(value);
    data->HK_replace_element_at_with_string(HK_table_index(column, row), text.get());
  }
  std::string get(uint32_t column, uint32_t row) {
    data->HK_copy_element_widestring(text.get(), HK_table_index(column, row));
    return text->KOF_utf8_value();
  }
  // Changes only the field. Nothing reaches the table until a test calls one of the panel's change
  // methods.
  void type(const char *value) {
    text->KOF_set_from_utf8(value);
    field->KOI_update_to_widestring_value(text.get());
  }
  // Takes the number of a shown cell, not a table row. Cells count down each column, so with three
  // rows cell 7 is column 2, row 1 (2 * 3 + 1). The cell is selected and its index set before the
  // panel begins editing and loads the text.
  void edit(uint32_t cell) {
    q->HK_select_cell_number(cell);
    panel->set_HK_edited_cell_index(cell);
    panel->HK_will_begin_cell_editing();
    panel->HK_load_edited_cell();
  }
};

}  // namespace table_cell_edit_panels_test

using namespace table_cell_edit_panels_test;

TEST(TableCellEditPanels, WidthsAndColumnWrapping) {
  // A cell 100 wide gets a much wider panel of 185, while 240.3 becomes 241, so a fractional width
  // is not cut short.
  EXPECT_EQ(HKDN_Table_Cell_Edit_UI::HK_panel_width_for_cell_width(100), 185);
  EXPECT_EQ(HKDN_Table_Cell_Edit_UI::HK_panel_width_for_cell_width(240.3), 241);
  // Twelve cells in columns of three make four columns. Going back from cell 1 gives 1 - 3 + 12 =
  // 10, and going on from 10 gives 13 - 12 = 1, so a wrap keeps the row.
  EXPECT_EQ(HKDN_Table_Data_Cell_Edit_UI::HK_previous_column_cell_rows_cells(1, 3, 12), 10u);
  EXPECT_EQ(HKDN_Table_Data_Cell_Edit_UI::HK_next_column_cell_rows_cells(10, 3, 12), 1u);
  EXPECT_EQ(HKDN_Table_Data_Cell_Edit_UI::HK_next_column_cell_rows_cells(4, 3, 12), 7u);
  EXPECT_EQ(HKDN_Table_Data_Cell_Edit_UI::HK_previous_column_cell_rows_cells(4, 3, 12), 1u);
}

TEST(TableCellEditPanels, LoadingShowsTheCellAndItsPlace) {
  Panel_Scene s;
  s.edit(7);  // row 1 of column 2
  // The info text counts from one, while the table index behind it is row 1, column 2.
  EXPECT_EQ(s.info->KOI_widestring_value()->KOF_utf8_value(), "Row: 2 ; Column: 3");
  EXPECT_EQ(s.field->KOI_widestring_value()->KOF_utf8_value(), "c2r1");
  EXPECT_EQ(s.panel->get_HK_is_shown(), 1);
  EXPECT_EQ(s.panel->shown_width, 185);
  // Unbounded rows and columns: every button but previous row at row 1... on.
  EXPECT_EQ(s.panel->previous_row_enabled, 1);
  EXPECT_EQ(s.panel->next_row_enabled, 1);
  // Cell 0 is the first row of the first column, so neither a previous row nor a previous column
  // is left.
  s.edit(0);
  EXPECT_EQ(s.panel->previous_row_enabled, 0);
  EXPECT_EQ(s.panel->previous_column_enabled, 0);
}

TEST(TableCellEditPanels, EnterCommitsAndMovesWrap) {
  Panel_Scene s;
  s.edit(1);
  s.type("new");
  // The move stores the typed text before it leaves the cell. From cell 1 of nine it wraps to 1 -
  // 3 + 9 = 7 and loads that cell's text into the field.
  s.panel->HKDN_change_previous_column_cell(nullptr);
  EXPECT_EQ(s.get(0, 1), "new");
  EXPECT_EQ(s.panel->get_HK_edited_cell_index(), 7u);
  EXPECT_EQ(s.field->KOI_widestring_value()->KOF_utf8_value(), "c2r1");
  s.panel->HKDN_change_next_column_cell(nullptr);
  EXPECT_EQ(s.panel->get_HK_edited_cell_index(), 1u);
  // Next row scrolls the table and keeps editing the selected cell.
  s.type("x");
  // The edited table row goes from 1 to 2 while "x" stays behind in row 1, so the next text typed
  // belongs to row 2.
  s.panel->HKDN_change_next_row_cell(nullptr);
  EXPECT_EQ(s.get(0, 1), "x");
  EXPECT_EQ(s.panel->get_HK_edited_table_index().index_1, 2u);
  s.type("done");
  // With the field itself as sender the text is stored and the panel closes, unlike the moves,
  // which go on editing.
  s.panel->HKDN_change_cell_text(s.field.get());
  EXPECT_EQ(s.get(0, 2), "done");
  EXPECT_EQ(s.panel->get_HK_is_shown(), 0);
}

// A date typed into a date column is the calendar time of its seconds,
// read as the table text reads it: not shifted by the time zone.
TEST(TableCellEditPanels, ATypedDateIsNotShiftedByTheTimeZone) {
  // New York is five hours behind UTC in winter, so a date wrongly read as local time would come
  // out 18000 seconds too large. The C library takes up the new TZ value at tzset.
  setenv("TZ", "America/New_York", 1);
  tzset();
  {
    Panel_Scene s;
    ZQ_Ref<HK_Table_Data_Decoder> dates((new HK_Table_Data_Decoder)->KOF_init());
    dates->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_DATE, 1);
    for (uint32_t r = 0; r < 3; ++r) dates->HK_replace_element_at_with_double(HK_table_index(0, r), 0);
    dates->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_DATE, 1);
    s.source->set_HK_table_data_reference(dates.get());
    s.edit(1);
    s.type("12/31/1999 23:59:58");
    s.panel->HKDN_change_cell_text(nullptr);
    auto *column = static_cast<KOF_Double_Array *>(dates->HK_column_array_at_index(0));
    ASSERT_NE(column, nullptr);
    // These are the UTC seconds of the typed time, two short of midnight on January 1, 2000. Read
    // as New York time it would be 946702798.
    EXPECT_EQ(column->elements[1], 946684798.0);
  }
  unsetenv("TZ");
  tzset();
}

TEST(TableCellEditPanels, ARefusingFormatterStoresNothing) {
  Panel_Scene s;
  ZQ_Ref<KOT_Number_Validator> validator((new KOT_Number_Validator)->KOF_init());
  // The field as sender stands for Return, and null for the Enter button. Both must refuse alike.
  for (ZQ_Root *sender : {static_cast<ZQ_Root *>(s.field.get()), static_cast<ZQ_Root *>(nullptr)}) {
    s.edit(2);
    // Loading sets the column type's formatter (none for strings): a
    // number column's stands in here.
    s.field->set_KOI_formatter(validator.get());
    s.type("not a number");
    s.panel->HKDN_change_cell_text(sender);
    EXPECT_EQ(s.get(0, 2), "c0r2");
    // The field goes back to the stored text, so the refused entry is neither kept in the table
    // nor left on show.
    EXPECT_EQ(s.field->KOI_widestring_value()->KOF_utf8_value(), "c0r2");
    EXPECT_FALSE(s.panel->refusal_message.empty());
    EXPECT_EQ(s.panel->refusal_message.back(), '\n');
  }
  // The move buttons check it too.
  s.type("bad");
  // No edit call comes between, so the validator from the last pass is still on the field and
  // refuses this text as well.
  s.panel->HKDN_change_next_row_cell(nullptr);
  EXPECT_EQ(s.get(0, 2), "c0r2");
  EXPECT_EQ(s.panel->get_HK_edited_cell_index(), 2u);
}

TEST(TableCellEditPanels, InsertOnAnEmptyFieldClearsAndMovesDown) {
  Panel_Scene s;
  s.edit(1);
  s.type("");
  s.panel->HKDN_change_insert_cell(nullptr);
  EXPECT_EQ(s.get(0, 1), "");
  // The count stays at six: the element is made empty but not removed, so the rows below it do not
  // move up.
  EXPECT_EQ(s.data->HK_number_of_elements_in_column(0), 6u);
  EXPECT_EQ(s.panel->get_HK_edited_table_index().index_1, 2u);
}

TEST(TableCellEditPanels, ButtonStatesFollowTheMaximumLength) {
  // A table of one row: both row buttons off.
  class ZQT_One_Row : public HK_String_Column_Table_Data {
   public:
    // The length is packed like an index, with the column count first and the row count second:
    // three columns, one row.
    uint64_t get_HK_maximum_table_length() override { return HK_table_index(3, 1); }
  };
  Panel_Scene s;
  ZQ_Ref<ZQT_One_Row> one(static_cast<ZQT_One_Row *>((new ZQT_One_Row)->KOF_init()));
  s.source->set_HK_table_data_reference(one.get());
  // The expected states fit row 0 and column 1, the middle one of three columns. Setting the index
  // this way loads no cell, so the test updates the buttons itself.
  s.panel->set_HK_edited_table_index({0, 1});
  s.panel->HK_update_navigation_buttons();
  EXPECT_EQ(s.panel->previous_row_enabled, 0);
  EXPECT_EQ(s.panel->next_row_enabled, 0);
  EXPECT_EQ(s.panel->previous_column_enabled, 1);
  EXPECT_EQ(s.panel->next_column_enabled, 1);
  // Locals are released in reverse order, so the one-row data goes before the scene. The scene's
  // own data is put back while both exist.
  s.source->set_HK_table_data_reference(s.data.get());
}

TEST(TableCellEditPanels, HeaderEditorWrapsAndKeepsRowsOff) {
  Panel_Scene s;
  ZQ_Ref<HKDN_Table_Header_Cell_Edit_UI> header(static_cast<HKDN_Table_Header_Cell_Edit_UI *>(
      (new HKDN_Table_Header_Cell_Edit_UI)->KOT_init_with_selector_manager_variant(nullptr, 1)));
  header->set_HK_table_interface(s.controller.get());
  // The header panel shares the scene's two fields, so its load replaces whatever they held.
  header->HKDN_edit_text_field = s.field.get();
  header->HKDN_info_text_field = s.info.get();
  header->set_HK_edited_cell_index(2);
  header->HK_load_edited_cell();
  // The scene names no column, so this text is the data's own description of its third column.
  EXPECT_EQ(s.field->KOI_widestring_value()->KOF_utf8_value(), "Strings 3");
  EXPECT_EQ(s.info->KOI_widestring_value()->KOF_utf8_value(), "Column: 3");
  EXPECT_EQ(header->next_row_enabled, 0);
  // A header has one cell for each of the three columns, so a move steps by one: 2 goes on to 0,
  // and 0 goes back to 2.
  header->HKDN_change_next_column_cell(nullptr);
  EXPECT_EQ(header->get_HK_edited_cell_index(), 0u);
  header->HKDN_change_previous_column_cell(nullptr);
  EXPECT_EQ(header->get_HK_edited_cell_index(), 2u);
}

TEST(TableCellEditPanels, TextIsAppliedToTheEditFieldByName) {
  Panel_Scene s;
  // The name is passed without the prefix that the panel's member carries.
  ZQ_Ref<KOF_String> name(KOF_new_string("edit_text_field"));
  // The panel does have an info field, yet this name is answered with null.
  ZQ_Ref<KOF_String> other(KOF_new_string("info_text_field"));
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("typed"));
  // On the main thread the operation runs inline and the field answers.
  EXPECT_EQ(s.panel->KOT_apply_text_to_field_named_operation(text.get(), name.get(), 1),
            static_cast<ZQ_Root *>(s.field.get()));
  EXPECT_EQ(s.field->KOI_widestring_value()->KOF_utf8_value(), "typed");
  // Another operation only answers the field; an unknown name nothing.
  EXPECT_EQ(s.panel->KOT_apply_text_to_field_named_operation(text.get(), name.get(), 7),
            static_cast<ZQ_Root *>(s.field.get()));
  EXPECT_EQ(s.panel->KOT_apply_text_to_field_named_operation(text.get(), other.get(), 1), nullptr);
}

// The borderless cell edit window always becomes key and main, whatever
// its fields say, also when asked as a plain window (the window layer asks
// so).
TEST(TableCellEditPanels, TheCellEditWindowBecomesKeyAndMainWhenAskedAsAWindow) {
  ZQ_Ref<HKDN_Table_Cell_Edit_Window> window((new HKDN_Table_Cell_Edit_Window)
      ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(KOT_Rectangle{{0, 0}, {120, 40}}, 15, 2, 1));
  ASSERT_NE(window.get(), nullptr);
  // Both fields are cleared first, so an answer of 1 cannot have come from them.
  window->KOI_can_become_key_window = window->KOI_can_become_main_window = 0;
  // The calls go through the base type, so they reach the cell edit window's answers only if its
  // getters truly override the base ones.
  KOI_Window *plain = window.get();
  EXPECT_EQ(plain->get_KOI_can_become_key_window(), 1);
  EXPECT_EQ(plain->get_KOI_can_become_main_window(), 1);
}
