// The table interface over a data table of 50 rows shown 10 at a time: the
// offset ranges (with and without editing commands), the sliders and
// fields they show, scrolling from a slider and from a field (0, all ones
// and values past the largest column), a range of 0, clear data, and the
// chart-code controller's window moves.
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/panels/hkdn_table_ui.h"
#include "engine/parts/hk_class_information.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tables/hk_data_table.h"
#include "engine/panels/hk_table_file_transfer.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>

namespace table_interface_test {

// Builds one table cell: a group holding a 40 x 12 rectangle with a label added after it. The
// group's geometry is updated only once both children are in its list. The cell comes back as a
// plain pointer for the grid to take as its prototype. It is called while the run mode is 1, so
// its parts are made under the same mode as the table's.
KOT_Graphic_Master *zqt_interface_cell() {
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

// A table graphic, its data and the interface with two sliders and two fields, joined by hand
// without a template. Members go in reverse order of declaration, so the controls and the
// interface are released before the data and the table, and the facility scope goes last.
struct Interface_Scene {
  // A shared facility made here (panel books, fonts) goes with the scene.
  Shared_Facility_Scope facility_scope;
  Quiet_Log quiet;
  ZQ_Ref<HK_Data_Table> table;
  ZQ_Ref<HK_Table_Data_Decoder> data{static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init())};
  ZQ_Ref<QuorvelCodeTableController> ui{
      static_cast<QuorvelCodeTableController *>((new QuorvelCodeTableController)->KOF_init())};
  ZQ_Ref<KOI_Slider> row_slider{static_cast<KOI_Slider *>((new KOT_Native_Slider)->KOF_init())};
  ZQ_Ref<KOI_Slider> column_slider{static_cast<KOI_Slider *>((new KOT_Native_Slider)->KOF_init())};
  ZQ_Ref<KOI_Text_Field> row_field{(new KOI_Text_Field)->KOF_init()};
  ZQ_Ref<KOI_Text_Field> column_field{(new KOI_Text_Field)->KOF_init()};
  HK_Data_Table_Source *source = nullptr;

  Interface_Scene() {
    // The run mode is shared by the whole process, so it is changed only while the table and its
    // cells are made and then put back.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    table.reset(static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    source = static_cast<HK_Data_Table_Source *>(table->source_part);
    auto *grid = static_cast<HK_Cell_Grid *>(source->get_HK_layout_cells());
    // The prototype and the 10 x 2 dimensions have to be in the grid before HK_adjust_cell_count
    // asks it for cells.
    grid->set_HK_cell_prototype(zqt_interface_cell());
    grid->set_HK_cell_adjust_count(1);
    grid->HK_set_rows_columns(10, 2);
    grid->HK_adjust_cell_count();
    KOT_set_run_mode(mode);
    for (uint32_t c = 0; c < 2; ++c) {
      data->HK_modify_column_to_type_with(c, HK_COLUMN_TYPE_NUMBER, 0);
      // HK_table_index takes the column first, while HK_set_rows_columns above takes the rows
      // first. Both columns hold the row number as their value, 0 to 49.
      for (uint32_t r = 0; r < 50; ++r) data->HK_replace_element_at_with_double(HK_table_index(c, r), r);
    }
    source->set_HK_table_data_reference(data.get());
    source->HK_update_geometry();
    // With a maximum of 1 a slider's value reads as a fraction of the offset range, which the
    // tests below rely on.
    for (KOI_Slider *slider : {row_slider.get(), column_slider.get()}) slider->KOI_update_to_maximum_value(1.0);
    ui->set_HK_table_graphic(table.get());
    ui->set_HK_table_data_reference(data.get());
    ui->HKDN_row_offset_slider = row_slider.get();
    ui->HKDN_column_offset_slider = column_slider.get();
    ui->HKDN_row_offset_text_field = row_field.get();
    ui->HKDN_column_offset_text_field = column_field.get();
  }
  // This body runs before any member is released, so the source drops the data and the interface
  // drops the table while all of them still exist.
  ~Interface_Scene() {
    source->set_HK_table_data_reference(nullptr);
    ui->set_HK_table_graphic(nullptr);
  }
  // Puts text into a field and nothing more. No action is sent from here, so a test calls the
  // matching HKDN_change method itself afterwards.
  static void type(KOI_Text_Field *field, const char *text) {
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
    wide->KOF_set_from_utf8(text);
    field->KOI_update_to_widestring_value(wide.get());
  }
};

}  // namespace table_interface_test

using namespace table_interface_test;

TEST(TableInterface, RangesLeaveRoomForEditingAndTheControlsShowThePlace) {
  Interface_Scene s;
  s.ui->HK_update_table();
  // A range is the number of places the window can move: 50 data rows less the 10 shown give 40,
  // and 2 columns less the 2 shown give 0.
  EXPECT_EQ(s.ui->get_HK_row_offset_range(), 40u);
  EXPECT_EQ(s.ui->get_HK_column_offset_range(), 0u);
  // The row slider runs backwards, as (range - first row) / range: (40 - 0) / 40 = 1 at the top.
  EXPECT_EQ(s.row_slider->KOI_double_value(), 1.0) << "the first row";
  EXPECT_EQ(s.column_slider->KOI_double_value(), 0.0) << "a range of 0 is not divided by";
  // With the table's event qualifier (editing commands on) 20 more.
  s.ui->HK_ensure_event_qualifier();
  // The ranges are worked out again here, now that the qualifier exists: 40 + 20 = 60 rows and 0 +
  // 20 = 20 columns.
  s.ui->HK_update_table();
  EXPECT_EQ(s.ui->get_HK_row_offset_range(), 60u);
  EXPECT_EQ(s.ui->get_HK_column_offset_range(), 20u);
  // Setting the range back to 40 gives a round fraction: with first row 10 the slider stands at
  // (40 - 10) / 40 = 0.75. The fields count from 1, so row 10 reads as 11.
  s.ui->set_HK_row_offset_range(40);
  s.source->set_HK_first_shown_row(10);
  // The row was set on the source directly, so the controls are brought up to date by this call.
  s.ui->HK_update_offset_controls();
  EXPECT_DOUBLE_EQ(s.row_slider->KOI_double_value(), 0.75);
  EXPECT_EQ(s.row_field->KOI_widestring_value()->KOF_utf8_value(), "11");
  EXPECT_EQ(s.column_field->KOI_widestring_value()->KOF_utf8_value(), "1");
}

TEST(TableInterface, ScrollingFromSlidersAndFields) {
  Interface_Scene s;
  // Both ranges are set by hand, so these results don't depend on the size of the data.
  s.ui->set_HK_row_offset_range(40);
  s.ui->set_HK_column_offset_range(20);
  s.source->set_HK_first_shown_row(10);
  // The row slider at 1 shows the first row.
  s.row_slider->KOI_update_to_double_value(1.0);
  // One action serves both the slider and the field, and the sender decides how the value is read.
  // After either, the other control shows the new place too.
  s.ui->HKDN_change_row_offset(s.row_slider.get());
  EXPECT_EQ(s.source->get_HK_first_shown_row(), 0u);
  EXPECT_EQ(s.row_field->KOI_widestring_value()->KOF_utf8_value(), "1");
  // Typing row 31 moves the slider to (40 - 30) / 40.
  Interface_Scene::type(s.row_field.get(), "31");
  s.ui->HKDN_change_row_offset(s.row_field.get());
  EXPECT_EQ(s.source->get_HK_first_shown_row(), 30u);
  EXPECT_DOUBLE_EQ(s.row_slider->KOI_double_value(), 0.25);
  struct Case {
    const char *typed;
    uint32_t column;
  } cases[] = {{"2500000", 1000000}, {"0", 0}, {"4", 3}, {"4294967295", 0}};
  // Typed columns count from 1, so 4 gives column 3. A typed value isn't held to the range of 20:
  // 2500000 stops at 1000000. Neither 0 nor 4294967295, all ones in 32 bits, may wrap to a huge
  // column; both give 0. Each of these two follows a case that left a column other than 0, so the
  // window really has to move back.
  for (const Case &c : cases) {
    Interface_Scene::type(s.column_field.get(), c.typed);
    s.ui->HKDN_change_column_offset(s.column_field.get());
    EXPECT_EQ(s.source->get_HK_first_shown_column(), c.column) << c.typed;
  }
  // A slider over a range of 0 stays at the first column.
  s.ui->set_HK_column_offset_range(0);
  s.column_slider->KOI_update_to_double_value(0.7);
  s.ui->HKDN_change_column_offset(s.column_slider.get());
  EXPECT_EQ(s.source->get_HK_first_shown_column(), 0u);
}

TEST(TableInterface, ClearDataKeepsTheColumnsAndTheControllerMovesTheWindow) {
  Interface_Scene s;
  // The row field follows without a separate update call: offset 7 reads as 8.
  s.ui->QC_update_to_data_row_offset(7);
  EXPECT_EQ(s.source->get_HK_first_shown_row(), 7u);
  EXPECT_EQ(s.row_field->KOI_widestring_value()->KOF_utf8_value(), "8");
  // Clearing empties the rows but leaves the column types. The range is refreshed as well: 0 rows
  // less the 10 shown must give 0, not an unsigned wrap.
  s.ui->HKDN_change_clear_data(nullptr);
  EXPECT_EQ(s.data->HK_column_type_at_index(1), uint32_t(HK_COLUMN_TYPE_NUMBER));
  EXPECT_EQ(s.data->get_HK_minimum_table_length(), 0u);
  EXPECT_EQ(s.ui->get_HK_row_offset_range(), 0u) << "no editing commands without a qualifier";
  // The controller hands the interface's parts to the converters.
  HKDN_Table_Interface_Controller *controller = s.ui->get_HKDN_table_controller();
  EXPECT_EQ(controller->get_HK_table_data(), s.data.get());
  EXPECT_EQ(controller->get_HK_table_graphic(), s.table.get());
}

TEST(TableInterface, BindingLoadsTheTemplateOfTheFitTypeOnce) {
  Shared_Facility_Scope shared;
  const int32_t mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder("table_window_books");
  Backstore_Folder backstore(folder.path());
  // The current directory is copied into a string of its own before it is replaced, so it can be
  // put back at the end.
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  // The books are written below "bundles", the folder that becomes the frameworks directory, so
  // that the loader can find them. They must exist before the first table is bound.
  ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HK/Resources/initialization")));
  stderr_of([&] { EXPECT_EQ(HK_write_table_window_books(books.get()), 1); });
  ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  KOT_set_run_mode(1);
  {
    ZQ_Ref<HK_Table_Edit> first(static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init()));
    ZQ_Ref<HK_Table_Edit> second(static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init()));
    ZQ_Ref<HKDN_Table_UI> ui(static_cast<HKDN_Table_UI *>((new HKDN_Table_UI)->KOF_init()));
    // This one call loads the template and sets up what is checked below: the table graphic, view
    // master, helper, file transfer and event qualifier.
    stderr_of([&] { ui->set_HK_table_data(first.get()); });
    auto *table = dynamic_cast<HK_Data_Table *>(ui->get_HK_table_graphic());
    ASSERT_NE(table, nullptr) << "the template's graphic named table";
    EXPECT_NE(ui->get_HK_table_view_master(), nullptr);
    EXPECT_NE(ui->get_HK_table_helper(), nullptr);
    ASSERT_NE(ui->get_HK_file_transfer(), nullptr);
    EXPECT_EQ(ui->get_HK_file_transfer()->get_HK_table_interface(), ui->get_HKDN_table_controller());
    auto *q = dynamic_cast<HK_Table_Event_Qualifier *>(ui->get_HK_control_behavior());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->get_HK_selection_kinds(), 0u);
    EXPECT_EQ(static_cast<HK_Data_Table_Source *>(table->source_part)->get_HK_table_data(), first.get());
    // The active layer of the template's page gets a public layer object,
    // kept by its script part, that takes the layer's events.
    auto *view = dynamic_cast<KOT_View_Master *>(ui->get_HK_table_view_master());
    ASSERT_NE(view, nullptr);
    // The checks go from view to page, active layer, script part and public object, and each
    // pointer is asserted before the next step goes through it.
    KOT_Page_Layer *page = view->get_KOT_page_layer();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->get_KOT_does_use_event_qualifiers(), 1);
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->get_KOT_script_part(), nullptr);
    auto *layer_object = dynamic_cast<ZQPUBLIC_Layer *>(layer->get_KOT_script_part()->get_KOT_public_object());
    ASSERT_NE(layer_object, nullptr);
    EXPECT_EQ(layer_object->get_KOT_graphic_master(), layer);
    auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part());
    ASSERT_NE(layer_edit, nullptr);
    // The link runs both ways: the public object names the layer as its graphic master, and the
    // layer's edit part holds that same object as its event qualifier.
    EXPECT_EQ(layer_edit->get_HK_event_qualifier(), layer_object);
    EXPECT_EQ(layer_edit->get_HK_interaction_mode(), 0u);
    // A second table of the same fit type keeps the template.
    ui->set_HK_table_data(second.get());
    // The same pointer as before shows that the template wasn't loaded again; only the data behind
    // the graphic changed.
    EXPECT_EQ(ui->get_HK_table_graphic(), table);
    EXPECT_EQ(static_cast<HK_Data_Table_Source *>(table->source_part)->get_HK_table_data(), second.get());
    // The source lets go of the second table before the block ends and releases it.
    static_cast<HK_Data_Table_Source *>(table->source_part)->set_HK_table_data_reference(nullptr);
  }
  // The directory and the run mode outlive this test, so both are restored for the tests that
  // follow, after the interface and tables are gone.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  KOT_set_run_mode(mode);
}
