// The public data table as a table view: offset limits from the data and
// the displayed cells, the scrolling controls it keeps in step, the
// refused row and column numbers and their messages, scrolling to a row
// and clearing. The data-table graphic's source and event qualifier are
// stand-ins here.
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/panels/hk_table_file_transfer.h"
#include "engine/public/zqpublic_data_table.h"
#include "toolkit/online/kot_application_companion.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace public_data_table_test {

// Exercises a public data table whose surroundings are replaced: the data has a settable size, the
// source keeps the offsets in plain fields, and the companion records messages. The fixture wires
// one table to a slider, a text field and a stepper per direction; the tests then change data,
// flags or control values and call the table directly. Offsets in the source count from zero while
// the controls show one more, so offset 45 appears as 46. After changing sizes or flags a test has
// to run update(), a refresh or clearData() before it reads the limits.
class ZQT_Sized_Table_Data : public HK_Table_Data {
  ZQ_DECLARE_CLASS(ZQT_Sized_Table_Data)
 public:
  // Both start at zero, so a test that sets no size works on an empty table, where a row limit can
  // come from the flags or from the offset itself.
  uint32_t rows = 0, columns = 0;
  int clears = 0;
  // Columns go in the high 32 bits and rows in the low 32, so 3 columns and 5 rows give
  // 0x300000005. The cast has to come before the shift, since shifting a 32-bit value by 32 is
  // undefined.
  uint64_t get_HK_minimum_table_length() override { return (uint64_t(columns) << 32) | rows; }
  void HK_clear_data(uint32_t) override { ++clears; }
  // Ten times the index lets the answer tell which column was asked for: 30 points to column 3.
  uint32_t HK_column_type_at_index(uint32_t column) override { return column * 10; }
};
ZQ_DEFINE_CLASS(ZQT_Sized_Table_Data, HK_Table_Data, {}, {})

struct ZQT_Table_Source : HK_Data_Table_Source_Interface {
  // The numbers in the tests rest on these defaults: with 10 rows shown, 110 rows leave a limit of
  // 100, and centring a row moves the offset back by 5.
  uint32_t first_row = 0, first_column = 0, shown_rows = 10, shown_columns = 5;
  uint32_t get_HK_row_offset() override { return first_row; }
  uint32_t get_HK_column_offset() override { return first_column; }
  // Stores the row unclamped, so a limit seen in first_row was applied by the table before this
  // call.
  void set_HK_row_offset(uint32_t row) override { first_row = row; }
  void set_HK_column_offset(uint32_t column) override { first_column = column; }
  uint32_t HK_displayed_row_count() override { return shown_rows; }
  uint32_t HK_displayed_column_count() override { return shown_columns; }
  // From here on the calls do nothing; the tests judge the table by its offsets and its controls.
  void set_HK_table_data_object(ZQ_Root *) override {}
  void HK_refresh_table_columns() override {}
  void HK_update_geometry() override {}
  void HK_refresh_table_cells() override {}
  void HK_pull_table_data() override {}
};

// The real qualifier with the edit command flags a test sets.
class ZQT_Table_Qualifier : public HK_Table_Event_Qualifier {
  ZQ_DECLARE_CLASS(ZQT_Table_Qualifier)
 public:
  uint32_t flags = 0;
  // Read afresh on each call, so a test can change the flags between two updates of the same
  // table.
  uint32_t get_HK_edit_command_flags() override { return flags; }
};
ZQ_DEFINE_CLASS(ZQT_Table_Qualifier, HK_Table_Event_Qualifier, {}, {})

// Notes the messages it is asked to show and where.
class ZQT_Message_Companion : public KOT_Application_Companion {
  ZQ_DECLARE_CLASS(ZQT_Message_Companion)
 public:
  // The pointer tells which place the table chose. It is compared for identity and does not keep
  // the object alive.
  std::vector<std::pair<std::string, ZQ_Root *>> messages;
  // Messages placed at a control, apart from those placed at a view.
  std::vector<std::pair<std::string, ZQ_Root *>> control_messages;
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) override {
    // The text is copied into the entry, which therefore does not depend on the message object
    // after the call.
    messages.emplace_back(KOF_text(message), view);
  }
  void KOT_report_message_at_control(KOF_String *message, ZQ_Root *control) override {
    control_messages.emplace_back(KOF_text(message), control);
  }
};
ZQ_DEFINE_CLASS(ZQT_Message_Companion, KOT_Application_Companion, {}, {})

// A text field that answers the number typed (all ones for letters).
class ZQT_Number_Field : public KOI_Control {
  ZQ_DECLARE_CLASS(ZQT_Number_Field)
 public:
  // Kept apart from the number shown: a write by the table does not alter what it reads next, so a
  // test can tell the refused entry from the number put back.
  uint32_t typed = 0;
  uint32_t shown = 0;
  uint32_t KOI_unsigned_value() override { return typed; }
  void KOI_update_to_unsigned_value(uint32_t value) override { shown = value; }
};
ZQ_DEFINE_CLASS(ZQT_Number_Field, KOI_Control, {}, {})

class ZQT_Data_Table : public ZQPUBLIC_DataTable {
  ZQ_DECLARE_CLASS(ZQT_Data_Table)
 public:
  // Held by value, so the pointer that HK_table_source() hands out is good for as long as the
  // table exists.
  ZQT_Table_Source source;
  ZQ_Ref<ZQT_Table_Qualifier> qualifier_ref{
      static_cast<ZQT_Table_Qualifier *>((new ZQT_Table_Qualifier)->HK_init_with_public_graphic(nullptr))};
  // Refers to the object in qualifier_ref and must stay declared after it, because members are
  // initialised in declaration order.
  ZQT_Table_Qualifier &qualifier = *qualifier_ref;
  // Does not own the companion; the fixture holds the reference and sets this pointer in SetUp.
  ZQ_Root *companion = nullptr;
  HK_Data_Table_Source_Interface *HK_table_source() override { return &source; }
  HK_Table_Event_Qualifier *HK_table_qualifier() override { return qualifier_ref.get(); }
  ZQ_Root *HK_application_companion() override { return companion; }
};
ZQ_DEFINE_CLASS(ZQT_Data_Table, ZQPUBLIC_DataTable, {}, {})

struct PublicDataTable : ::testing::Test {
  // Declared first, so it is constructed before the table and the controls and destroyed after
  // them.
  Console_Reports quiet;
  ZQ_Ref<ZQT_Data_Table> table{static_cast<ZQT_Data_Table *>((new ZQT_Data_Table)->init_HK_with_master(nullptr))};
  ZQ_Ref<ZQT_Sized_Table_Data> data{static_cast<ZQT_Sized_Table_Data *>((new ZQT_Sized_Table_Data)->KOF_init())};
  ZQ_Ref<ZQT_Message_Companion> companion{
      static_cast<ZQT_Message_Companion *>((new ZQT_Message_Companion)->KOF_init())};
  ZQ_Ref<ZQT_Number_Field> row_field{static_cast<ZQT_Number_Field *>((new ZQT_Number_Field)->KOF_init())};
  ZQ_Ref<ZQT_Number_Field> column_field{static_cast<ZQT_Number_Field *>((new ZQT_Number_Field)->KOF_init())};
  // Plain controls, not ZQPUBLIC_Slider objects, so SetUp has to give them a slider behavior by
  // hand.
  ZQ_Ref<ZQPUBLIC_Control> row_slider{(new ZQPUBLIC_Control)->init_HK_with_master(nullptr)};
  ZQ_Ref<ZQPUBLIC_Control> column_slider{(new ZQPUBLIC_Control)->init_HK_with_master(nullptr)};
  ZQ_Ref<ZQPUBLIC_Stepper> row_stepper{static_cast<ZQPUBLIC_Stepper *>((new ZQPUBLIC_Stepper)->init_HK_with_master(nullptr))};
  ZQ_Ref<ZQPUBLIC_Stepper> column_stepper{
      static_cast<ZQPUBLIC_Stepper *>((new ZQPUBLIC_Stepper)->init_HK_with_master(nullptr))};

  void SetUp() override {
    for (ZQPUBLIC_Control *slider : {row_slider.get(), column_slider.get()}) {
      // Each slider gets a behavior of its own. The local reference ends with the pass, and from
      // then on the behavior is reached through the control.
      ZQ_Ref<HK_Slider_Behavior> b(
          static_cast<HK_Slider_Behavior *>((new HK_Slider_Behavior)->HK_init_with_public_graphic(slider)));
      slider->set_HK_control_behavior(b.get());
    }
    // Done before the steppers are handed to the table; stepper() later casts their behavior and
    // the tests use it without a null check.
    row_stepper->HK_ensure_event_qualifier();
    column_stepper->HK_ensure_event_qualifier();
    // Set ahead of the data and the controls, so a message raised during the wiring would be
    // recorded too.
    table->companion = companion.get();
    table->set_HK_table_data_object(data.get());
    table->set_HK_row_offset_slider(row_slider.get());
    table->set_HK_row_offset_text_field(row_field.get());
    table->set_HK_row_offset_stepper(row_stepper.get());
    table->set_HK_column_offset_slider(column_slider.get());
    table->set_HK_column_offset_text_field(column_field.get());
    table->set_HK_column_offset_stepper(column_stepper.get());
  }
  // The cast is unchecked. It holds for the two controls that SetUp gave an HK_Slider_Behavior;
  // another kind of behavior here would be undefined.
  HK_Slider_Behavior *slider(ZQPUBLIC_Control *c) { return static_cast<HK_Slider_Behavior *>(c->get_HK_control_behavior()); }
  HK_Stepper_Behavior *stepper(ZQPUBLIC_Stepper *c) {
    return static_cast<HK_Stepper_Behavior *>(c->get_HK_control_behavior());
  }
};

TEST_F(PublicDataTable, LimitsFollowTheDataAndTheEditingFlags) {
  // Five rows fit in the ten shown, so there is nothing to scroll: the limit is 0, the field is
  // hidden, and the slider and stepper are disabled.
  data->rows = 5;
  data->columns = 3;
  table->update();
  EXPECT_EQ(table->get_HK_row_offset_limit(), 0u);
  EXPECT_EQ(row_field->KOI_is_hidden, 1);
  EXPECT_EQ(slider(row_slider.get())->get_HK_is_enabled(), 0);
  EXPECT_EQ(stepper(row_stepper.get())->get_HK_is_enabled(), 0);
  // With flags 4, update() adds room to scroll although the data still has five rows. The limit
  // becomes 20 and the slider's maximum 21, as its values count from one.
  table->qualifier.flags = 4;
  table->update();
  EXPECT_EQ(table->get_HK_row_offset_limit(), 20u);
  EXPECT_EQ(row_field->KOI_is_hidden, 0);
  EXPECT_EQ(slider(row_slider.get())->get_HK_is_enabled(), 1);
  EXPECT_EQ(slider(row_slider.get())->get_HK_control_maximum(), 21);
  // Nothing changed since: the refresh (which adds room only for flags
  // 0x101) answers 0 once its own limits are shown.
  table->qualifier.flags = 1;
  // The first call brings the controls in line with the new flags and its answer is ignored. The
  // second has nothing left to change and must answer 0.
  table->HK_refresh_offset_controls();
  EXPECT_EQ(table->HK_refresh_offset_controls(), 0);
  // The same flags that gave 20 through update() give 0 here: 4 shares no bit with 0x101, so five
  // rows against ten shown decide. The answer is 1 because the limit changed.
  table->qualifier.flags = 4;
  EXPECT_EQ(table->HK_refresh_offset_controls(), 1);
  EXPECT_EQ(table->get_HK_row_offset_limit(), 0u);
}

TEST_F(PublicDataTable, ScrollingToARowCentresItWithinTheLimit) {
  // 110 rows less the 10 shown give the limit of 100.
  data->rows = 110;
  table->update();
  ASSERT_EQ(table->get_HK_row_offset_limit(), 100u);
  // Half of the ten visible rows go above the target, 50 - 5 = 45, and the field, slider and
  // stepper must all follow with 46.
  table->HK_scroll_to_row(50);
  EXPECT_EQ(table->source.first_row, 45u);
  EXPECT_EQ(row_field->shown, 46u);
  EXPECT_EQ(slider(row_slider.get())->get_HK_control_value(), 46);
  EXPECT_EQ(stepper(row_stepper.get())->get_HK_control_value(), 46);
  // All ones does not count as a row: the offset must stay at 45 and not run to the limit, as it
  // does for 500.
  table->HK_scroll_to_row(0xFFFFFFFFu);
  EXPECT_EQ(table->source.first_row, 45u);
  // Centring would give 495, which is past the limit, so the offset stops at 100.
  table->HK_scroll_to_row(500);
  EXPECT_EQ(table->source.first_row, 100u);
}

TEST_F(PublicDataTable, RefusedNumbersAreReportedAtTheFieldAndPutBack) {
  // These offsets fix the numbers put back after a refusal: 4 for the row and 3 for the column.
  table->source.first_row = 3;
  table->source.first_column = 2;
  struct Case {
    ZQ_Root *field;
    uint32_t typed;
    const char *message;
  };
  // All ones is what the field answers for letters, so it has a message apart from the one for 0.
  // Columns also have an upper bound, with 1000001 the first number refused; the same number is
  // accepted as a row at the end of this test.
  for (Case c : {Case{row_field.get(), 0, "The row index must be greater than 0.\n"},
                 Case{row_field.get(), 0xFFFFFFFFu, "The row index must be a valid whole number greater than 0.\n"},
                 Case{column_field.get(), 1000001, "The column index must be between one and one million.\n"},
                 Case{column_field.get(), 0, "The column index must be between one and one million.\n"},
                 Case{column_field.get(), 0xFFFFFFFFu,
                      "The column index must be a valid whole number greater than 0.\n"}}) {
    companion->messages.clear();
    auto *field = static_cast<ZQT_Number_Field *>(c.field);
    field->typed = c.typed;
    // Cleared so that the 4 or 3 expected below must have been written by the table in this pass.
    field->shown = 0;
    if (c.field == row_field.get())
      table->HK_row_offset_changed(c.field);
    else
      table->HK_column_offset_changed(c.field);
    ASSERT_EQ(companion->messages.size(), 1u) << c.message;
    EXPECT_EQ(companion->messages[0].first, c.message);
    EXPECT_EQ(companion->messages[0].second, c.field);
    EXPECT_EQ(field->shown, c.field == row_field.get() ? 4u : 3u) << c.message;
  }
  // Read after all five refusals, none of which may have moved an offset.
  EXPECT_EQ(table->source.first_row, 3u);
  EXPECT_EQ(table->source.first_column, 2u);
  // Without a text field the message goes next to the stepper, a control.
  companion->messages.clear();
  table->set_HK_row_offset_text_field(nullptr);
  // A stepper value of 0 is refused just as a typed 0 is, and the stepper itself is put back to 4,
  // from offset 3.
  stepper(row_stepper.get())->set_HK_control_value(0);
  table->HK_row_offset_changed(row_stepper.get());
  EXPECT_TRUE(companion->messages.empty());
  ASSERT_EQ(companion->control_messages.size(), 1u);
  EXPECT_EQ(companion->control_messages[0].first, "The row index must be greater than 0.\n");
  EXPECT_EQ(companion->control_messages[0].second, row_stepper.get());
  EXPECT_EQ(stepper(row_stepper.get())->get_HK_control_value(), 4);
  // Connected again because the next step sends the change from this field.
  table->set_HK_row_offset_text_field(row_field.get());
  // A large row is taken and raises the limit.
  companion->messages.clear();
  // Row 1000001 is offset 1000000. The data has no rows here, so the limit comes from the offset,
  // and the slider's maximum is one more.
  row_field->typed = 1000001;
  table->HK_row_offset_changed(row_field.get());
  EXPECT_TRUE(companion->messages.empty());
  EXPECT_EQ(table->source.first_row, 1000000u);
  EXPECT_EQ(table->get_HK_row_offset_limit(), 1000000u);
  EXPECT_EQ(slider(row_slider.get())->get_HK_control_maximum(), 1000001);
}

TEST_F(PublicDataTable, SliderValuesOutsideTheRowRangeAreRefused) {
  table->source.first_row = 3;
  // None of these can name a row: -5 lies below 1, 1e12 does not fit in 32 bits, and NaN makes
  // every ordered comparison false, so a check that only looks for values too small or too large
  // would let it pass.
  for (double v : {-5.0, std::nan(""), 1e12}) {
    companion->messages.clear();
    slider(row_slider.get())->set_HK_stored_control_value(v);
    table->HK_row_offset_changed(row_slider.get());
    // With the row field connected, the refusal lands among the view messages although a slider
    // sent the change.
    EXPECT_EQ(companion->messages.size(), 1u) << v;
    EXPECT_EQ(table->source.first_row, 3u) << v;
  }
  // 7.6 rounds to row 8, which is offset 7. Dropping the fraction would give row 7 and offset 6.
  slider(row_slider.get())->set_HK_stored_control_value(7.6);
  table->HK_row_offset_changed(row_slider.get());
  EXPECT_EQ(table->source.first_row, 7u);
  EXPECT_EQ(row_field->shown, 8u);
  EXPECT_EQ(stepper(row_stepper.get())->get_HK_control_value(), 8);
}

TEST_F(PublicDataTable, ClearingResetsTheSlidersAndLeavesTheSteppers) {
  // Slider and stepper start from the same 7, so the reset of one and the untouched value of the
  // other can be told apart.
  stepper(row_stepper.get())->set_HK_control_value(7);
  slider(row_slider.get())->set_HK_stored_control_value(7);
  // Gives the empty table a limit of 20, hence the maximum of 21 on both the row slider and the
  // row stepper after clearing.
  table->qualifier.flags = 1;
  table->clearData();
  EXPECT_EQ(data->clears, 1);
  EXPECT_EQ(slider(row_slider.get())->get_HK_control_value(), 1);
  EXPECT_EQ(slider(column_slider.get())->get_HK_control_value(), 1);
  EXPECT_EQ(slider(row_slider.get())->get_HK_control_maximum(), 21);
  // The stepper keeps its value even though its maximum is brought up to date.
  EXPECT_EQ(stepper(row_stepper.get())->get_HK_control_value(), 7);
  EXPECT_EQ(stepper(row_stepper.get())->get_HK_control_maximum(), 21);
  table->HK_disconnect_controls();
  EXPECT_EQ(table->get_HK_row_offset_slider(), nullptr);
  EXPECT_EQ(table->get_HK_column_offset_text_field(), nullptr);
}

}  // namespace public_data_table_test

namespace public_data_table_test {

class ZQT_Fit_Table_Data : public HK_Table_Data {
  ZQ_DECLARE_CLASS(ZQT_Fit_Table_Data)
 public:
  uint32_t fit = 0;
  uint32_t get_HK_columns_fit_type() override { return fit; }
};
ZQ_DEFINE_CLASS(ZQT_Fit_Table_Data, HK_Table_Data, {}, {})

class ZQT_View_Registry : public HK_Name_Registry {
  ZQ_DECLARE_CLASS(ZQT_View_Registry)
 public:
  // The list a name ends up in shows which of the two registry calls the table made.
  std::vector<std::string> views, controls;
  void KOI_connect_view_named_context(ZQ_Root *, KOF_String *name, uint32_t) override {
    views.push_back(KOF_text(name));
  }
  void KOI_connect_public_control_named_context(ZQ_Root *, KOF_String *name, uint32_t) override {
    controls.push_back(KOF_text(name));
  }
};
ZQ_DEFINE_CLASS(ZQT_View_Registry, HK_Name_Registry, {}, {})

TEST_F(PublicDataTable, NewDataWiresTheControlsAndFittingColumnsDisablesThem) {
  struct Case {
    uint32_t before, after;
    uint8_t enabled;
  };
  // Going from 1 to 2 turns the column controls off. From 2 to 2 they stay as they were, and 0 to
  // 1 does not disable them either.
  for (Case c : {Case{1, 2, 0}, Case{2, 2, 1}, Case{0, 1, 1}}) {
    ZQ_Ref<ZQT_Fit_Table_Data> first(static_cast<ZQT_Fit_Table_Data *>((new ZQT_Fit_Table_Data)->KOF_init()));
    ZQ_Ref<ZQT_Fit_Table_Data> second(static_cast<ZQT_Fit_Table_Data *>((new ZQT_Fit_Table_Data)->KOF_init()));
    first->fit = c.before;
    second->fit = c.after;
    table->set_HK_table_data_object(first.get());
    // Switched on after the first data object is in place, so the state read below shows the
    // effect of set_HK_table_data() alone.
    slider(column_slider.get())->set_HK_qualifier_enabled(1);
    column_field->set_KOI_is_enabled(1);
    table->set_HK_table_data(second.get());
    EXPECT_EQ(table->get_HK_table_data(), second.get());
    EXPECT_EQ(slider(column_slider.get())->get_HK_is_enabled(), c.enabled) << c.before << "->" << c.after;
    EXPECT_EQ(column_field->KOI_is_enabled, c.enabled) << c.before << "->" << c.after;
  }
  HK_Slider_Behavior *rows = slider(row_slider.get());
  EXPECT_EQ(rows->get_HK_target(), table.get());
  // The selector names the method that other tests call by hand with the control as its argument.
  EXPECT_EQ(rows->get_HK_action(), KOF_selector_from_name("HK_row_offset_changed:"));
  EXPECT_EQ(rows->get_HK_is_reversed(), 1);
  EXPECT_EQ(slider(column_slider.get())->get_HK_is_reversed(), 0);
  EXPECT_EQ(rows->get_HK_control_maximum(), 20);
  EXPECT_EQ(stepper(row_stepper.get())->get_HK_value_wraps(), 1);
  EXPECT_EQ(stepper(column_stepper.get())->get_HK_action(), KOF_selector_from_name("HK_column_offset_changed:"));
  // The data objects of the loop were held by references local to each pass, so the table goes
  // back to the fixture's data.
  table->set_HK_table_data_object(data.get());
}

TEST_F(PublicDataTable, RegistersAsAViewNotAsAControl) {
  ZQ_Ref<ZQT_View_Registry> registry(static_cast<ZQT_View_Registry *>((new ZQT_View_Registry)->KOF_init()));
  ZQ_Ref<KOF_String> name(KOF_new_string("table"));
  table->HK_connect_to_registry_name(registry.get(), name.get());
  EXPECT_EQ(registry->views, std::vector<std::string>{"table"});
  EXPECT_TRUE(registry->controls.empty());
  // Without a page nothing is connected; the report is made.
  const uint32_t before = quiet.count();
  table->registerWidgetWithName("table");
  EXPECT_EQ(quiet.count(), before + 1);
  // Still the one entry from the direct connection above, so the call without a page added
  // nothing.
  EXPECT_EQ(registry->views.size(), 1u);
}

TEST_F(PublicDataTable, ColumnTypesCountFromTheFirstVisibleColumnAndEditorsNeedEditing) {
  table->source.first_column = 2;
  // Index 1 is added to the first visible column, 2 + 1 = 3, which gives type 30. The delegate
  // form below takes the index as it is and gives 10.
  EXPECT_EQ(table->HK_column_type_at_index(1), 30u);
  EXPECT_EQ(table->HK_delegate_column_type_at_index(1), 10u);
  ZQ_Ref<ZQT_Number_Field> stale(static_cast<ZQT_Number_Field *>((new ZQT_Number_Field)->KOF_init()));
  // The table text and the file transfer are the table's own.
  EXPECT_NE(dynamic_cast<HK_Table_Data_Text *>(table->get_HK_table_text()), nullptr);
  EXPECT_NE(dynamic_cast<HK_Table_File_Transfer *>(table->get_HK_file_transfer()), nullptr);
  // Asked through the controller interface (as the table view asks), the
  // answer is the table's own, not the interface's nil with its report.
  HK_Table_Controller_Interface *controller = table.get();
  const uint32_t reports = quiet.count();
  EXPECT_EQ(controller->get_HK_file_transfer(), table->get_HK_file_transfer());
  EXPECT_EQ(quiet.count(), reports);
  // The flags are 0, so no editor is made, and the one set here must be dropped as well, not
  // handed out again.
  table->set_HK_data_cell_editor(stale.get());
  EXPECT_EQ(table->HK_make_data_cell_editor(), nullptr);
  EXPECT_EQ(table->get_HK_data_cell_editor(), nullptr);
}

}  // namespace public_data_table_test

namespace public_data_table_test {

TEST_F(PublicDataTable, PublicSlidersInTheOffsetFieldsFollowTheTable) {
  ZQ_Ref<ZQPUBLIC_Slider> rows{static_cast<ZQPUBLIC_Slider *>((new ZQPUBLIC_Slider)->init_HK_with_master(nullptr))};
  ZQ_Ref<ZQPUBLIC_Slider> columns{static_cast<ZQPUBLIC_Slider *>((new ZQPUBLIC_Slider)->init_HK_with_master(nullptr))};
  rows->HK_ensure_event_qualifier();
  columns->HK_ensure_event_qualifier();
  // Takes the place of the plain control from SetUp, so the calls below must reach this slider
  // instead.
  table->set_HK_row_offset_slider(rows.get());
  table->set_HK_column_offset_slider(columns.get());
  data->rows = 110;
  data->columns = 3;
  table->qualifier.flags = 4;
  table->update();
  // A checked cast, as SetUp did not give this slider its behavior.
  auto *behaviour = dynamic_cast<HK_Slider_Behavior *>(rows->get_HK_control_behavior());
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->get_HK_is_enabled(), 1);
  // Compared with the table's own limit and not a fixed number, because flags 4 can add room
  // beyond the data.
  EXPECT_EQ(behaviour->get_HK_control_maximum(), table->get_HK_row_offset_limit() + 1.0);
  table->HK_scroll_to_row(50);
  EXPECT_EQ(rows->value(), 46);
  // The slider moved by a program scrolls the table.
  rows->updateValue(11);
  table->HK_row_offset_changed(rows.get());
  EXPECT_EQ(table->source.first_row, 10u);
}

}  // namespace public_data_table_test
