// The table converter panels over a typed table: the pop-up item codes, the
// presets' effect on the controls, the
// column count checks, the value layouts of the importer, the import cap,
// empty imports, and the exporter's information, file delivery, failed
// write and delete flag.
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/kit/koi_text_field.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace table_converter_test {

// The table view a converter serves: a table, its text coder, and counts
// of the updates it was asked for.
class ZQT_Converter_View : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQT_Converter_View)
 public:
  // Borrowed pointers. The scene owns the table and the text coder, and a test can null or replace
  // one to change what a panel finds.
  HK_Table_Data_Source *table = nullptr;
  HK_Table_Data_Text *helper = nullptr;
  ZQ_Root *behaviour = nullptr;
  // Counted apart: a finished import asks for one update and one display, while a refused one must
  // leave the updates at 0.
  int updates = 0, displays = 0;
  // There is no graphic here, so a converter has to work from the table data and the helper.
  HK_Data_Table *get_HK_table_graphic() override { return nullptr; }
  HK_Table_Data_Source *get_HK_table_data() override { return table; }
  HK_Table_Data_Text *get_HK_table_helper() override { return helper; }
  ZQ_Root *get_HK_control_behavior() override { return behaviour; }
  void HK_update_table() override { ++updates; }
  void HK_display_table() override { ++displays; }
};
ZQ_DEFINE_CLASS(ZQT_Converter_View, ZQ_Root, {}, {})

struct Converter_Scene {
  // A shared facility made here (panel books, fonts) goes with the scene.
  Shared_Facility_Scope facility_scope;
  Quiet_Log quiet;
  // The table is declared before the helper built on it and the view that points to it, so it is
  // destroyed after both.
  ZQ_Ref<HK_Table_Data_Decoder> table{static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init())};
  ZQ_Ref<HK_Table_Data_Text> helper;
  ZQ_Ref<ZQT_Converter_View> view{static_cast<ZQT_Converter_View *>((new ZQT_Converter_View)->KOF_init())};
  Converter_Scene() {
    // The default member initialisers have run by now, so the table and the view exist when the
    // coder is made and the pointers are set.
    helper.reset((new HK_Table_Data_Text)->HK_init_with_table(table.get()));
    view->table = table.get();
    view->helper = helper.get();
  }
  template <class Panel>
  ZQ_Ref<Panel> panel() {
    // The panel is made without a selector manager, so the test owns it directly and calls its
    // methods itself.
    ZQ_Ref<Panel> p(static_cast<Panel *>((new Panel)->KOT_init_with_selector_manager_variant(nullptr, 1)));
    // A finished conversion takes this interface away again, so a test that uses the panel for
    // another run has to set it once more.
    p->set_HK_table_interface(view.get());
    return p;
  }
  void put(uint32_t column, uint32_t row, double value) {
    // The type is set on every call, before the value. Setting the number type again keeps the
    // rows already there: putting 5 in row 0 and 6 in row 1 leaves both.
    table->HK_modify_column_to_type_with(column, HK_COLUMN_TYPE_NUMBER, 0);
    table->HK_replace_element_at_with_double(HK_table_index(column, row), value);
  }
  std::vector<std::string> column(uint32_t c) {
    std::vector<std::string> out;
    // One string serves all rows, which works because each copy replaces what it held. A column
    // without elements gives an empty list.
    ZQ_Ref<KOF_String> text(KOF_new_string(""));
    for (uint32_t r = 0; r < table->HK_number_of_elements_in_column(c); ++r) {
      table->HK_copy_element_string(text.get(), HK_table_index(c, r));
      out.push_back(KOF_text(text.get()));
    }
    return out;
  }
};

using Strings = std::vector<std::string>;

// A pop-up with the given number of items.
ZQ_Ref<HK_Popup_Button_Qualifier> popup_of(uint32_t items) {
  ZQ_Ref<HK_Popup_Button_Qualifier> p((new HK_Popup_Button_Qualifier)->KOF_init());
  // The titles are just the item numbers, since the tests look at the selected index and never at
  // a title.
  for (uint32_t i = 0; i < items; ++i) {
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring(std::to_string(i)));
    p->HK_add_item_with_title(title.get());
  }
  return p;
}

ZQ_Ref<HK_Button_Behavior> button() {
  return ZQ_Ref<HK_Button_Behavior>(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init()));
}

// What a block prints, on either stream.
template <class F>
std::string printed_by(F block) {
  std::string printed;
  // The standard output capture runs inside the standard error capture, so its text is appended
  // first. The order between the two streams is lost, and callers should search the result rather
  // than compare it whole.
  printed += stderr_of([&] { printed += stdout_of(block); });
  return printed;
}

void type_into(KOI_Text_Field *field, const char *text) {
  ZQ_Ref<KOF_Widestring> wide(HK_new_widestring(text));
  // This changes the field's text alone. The test then calls the panel's method, such as
  // HK_convert or HK_column_count_changed, to have it read.
  field->KOI_update_to_widestring_value(wide.get());
}

}  // namespace table_converter_test

using namespace table_converter_test;

TEST(TableConverter, PopupItemsMapToCodesBothWays) {
  using C = HK_Table_Converter_Selector;
  // The codes do not follow the item order: item 2 is code 4 and item 3 is code 3. Hence the check
  // of both directions for each item.
  const uint32_t contiguous[] = {1, 2, 4, 3, 1001};
  for (uint32_t item = 0; item < 5; ++item) {
    EXPECT_EQ(C::HK_contiguous_delimiter_for_item(item), contiguous[item]);
    EXPECT_EQ(C::HK_item_for_contiguous_delimiter(contiguous[item]), item);
  }
  // An item past the end gives the first code, and a code the pop-up lacks gives item 0. Code 1002
  // is known as a record delimiter but not here.
  EXPECT_EQ(C::HK_contiguous_delimiter_for_item(9), 1u);
  EXPECT_EQ(C::HK_item_for_contiguous_delimiter(1002), 0u);
  EXPECT_EQ(C::HK_noncontiguous_delimiter_for_item(1), 1001u);
  EXPECT_EQ(C::HK_noncontiguous_delimiter_for_item(2), 1002u);
  // Here an item past the end gives 0, which means no record delimiter, and not the first real
  // code.
  EXPECT_EQ(C::HK_noncontiguous_delimiter_for_item(7), 0u);
  EXPECT_EQ(C::HK_item_for_noncontiguous_delimiter(1002), 2u);
  // The exporter has no entry for "none", so its items sit one lower than the importer's: item 0
  // is 1001 and item 1 is 1002. The second argument is the current code, ignored for a valid item
  // and returned for one out of range, such as 5.
  EXPECT_EQ(HKD_Table_Exporter::HK_exporter_noncontiguous_delimiter_for_item_current(0, 1002), 1001u);
  EXPECT_EQ(HKD_Table_Exporter::HK_exporter_noncontiguous_delimiter_for_item_current(1, 1001), 1002u);
  EXPECT_EQ(HKD_Table_Exporter::HK_exporter_noncontiguous_delimiter_for_item_current(5, 1002), 1002u);
  // Code 0 has no item in the exporter, and it must land on item 0 rather than one below it.
  EXPECT_EQ(HKD_Table_Exporter::HK_exporter_item_for_noncontiguous_delimiter(0), 0u);
  // The pop-up offers some of the type codes, with gaps between them. A code in a gap, such as 4,
  // shows as item 0.
  const uint32_t types[] = {0, 2, 5, 6, 8};
  for (uint32_t item = 0; item < 5; ++item) {
    EXPECT_EQ(C::HK_element_type_for_item(item), types[item]);
    EXPECT_EQ(C::HK_item_for_element_type(types[item]), item);
  }
  EXPECT_EQ(C::HK_item_for_element_type(4), 0u);
}

TEST(TableConverter, PresetsSetTheDelimitersAndDisableTheLayoutControls) {
  Converter_Scene s;
  auto p = s.panel<HK_Table_Importer>();
  // The item counts match the code tables, so every index a preset selects exists.
  auto preset = popup_of(4), contiguous = popup_of(5), records = popup_of(3), types = popup_of(5);
  auto single = button(), header = button(), interleaved = button(), remove = button();
  ZQ_Ref<KOI_Text_Field> rows((new KOI_Text_Field)->KOF_init()), columns((new KOI_Text_Field)->KOF_init());
  p->preset_popup = preset.get();
  p->contiguous_delimiter_popup = contiguous.get();
  p->noncontiguous_delimiter_popup = records.get();
  p->element_type_popup = types.get();
  p->single_column_button = single.get();
  p->header_button = header.get();
  p->interleaved_button = interleaved.get();
  p->delete_button = remove.get();
  p->rows_field = rows.get();
  p->columns_field = columns.get();
  // A type other than 0 is set first, so that the 0 found after the preset shows that the preset
  // reset it.
  p->set_HK_element_type(5);
  p->set_HK_preset_type(HK_TABLE_PRESET_COMMA_SEPARATED);
  p->HK_apply_preset();
  // The preset changes the stored codes and the pop-ups together: code 3 appears as item 3, and
  // record code 1001 as item 1.
  EXPECT_EQ(p->get_HK_contiguous_delimiter(), 3u);
  EXPECT_EQ(p->get_HK_noncontiguous_delimiter(), 1001u);
  EXPECT_EQ(p->get_HK_is_single_column(), 0);
  EXPECT_EQ(p->get_HK_element_type(), 0u);
  EXPECT_EQ(preset->get_HK_selected_index(), 2u);
  EXPECT_EQ(contiguous->get_HK_selected_index(), 3u);
  EXPECT_EQ(records->get_HK_selected_index(), 1u);
  EXPECT_EQ(single->get_HK_state(), 0);
  // Pop-ups and buttons share a base class that holds the enabled field, so one loop covers both.
  // The text fields are of another kind and are checked apart.
  for (HK_Control_Qualifier *control :
       std::initializer_list<HK_Control_Qualifier *>{contiguous.get(), records.get(), types.get(), single.get(), interleaved.get()})
    EXPECT_EQ(control->enabled, 0);
  EXPECT_EQ(rows->get_KOI_is_enabled(), 0);
  EXPECT_EQ(p->HK_instruction_text(0), "Data to convert increments fastest in the horizontal direction");
  // Custom: the controls keep their settings and are enabled; without a
  // record delimiter the counts are too.
  p->set_HK_preset_type(HK_TABLE_PRESET_CUSTOM);
  // A record delimiter of 0 means the text does not say where a row ends, so the column count has
  // to.
  p->set_HK_noncontiguous_delimiter(0);
  p->set_HK_column_count(4);
  p->HK_apply_preset();
  // Still the comma preset's code, since the custom preset writes no delimiter of its own.
  EXPECT_EQ(p->get_HK_contiguous_delimiter(), 3u);
  for (HK_Control_Qualifier *control :
       std::initializer_list<HK_Control_Qualifier *>{contiguous.get(), records.get(), types.get(), single.get()})
    EXPECT_EQ(control->enabled, 1);
  EXPECT_EQ(interleaved->enabled, 0);
  EXPECT_EQ(columns->get_KOI_is_enabled(), 1);
  // Applying the preset also writes the stored count into the field as text.
  EXPECT_EQ(columns->KOI_widestring_value()->KOF_utf8_value(), "4");
  // A record delimiter chosen in the importer disables the counts again.
  records->HK_select_item_at_index(1);
  p->HK_noncontiguous_delimiter_changed(records.get());
  EXPECT_EQ(columns->get_KOI_is_enabled(), 0);
  // The single-column button changes the instructions.
  single->HK_update_state(1);
  p->HK_single_column_changed(single.get());
  EXPECT_EQ(p->HK_instruction_text(2), "a single column representing a sequence.");
}

TEST(TableConverter, ColumnCountsAreCheckedBeforeAnythingIsRead) {
  Converter_Scene s;
  // The 7 is a marker: it must survive each refused conversion.
  s.put(0, 0, 7);
  auto p = s.panel<HK_Table_Importer>();
  ZQ_Ref<KOI_Text_Field> columns((new KOI_Text_Field)->KOF_init());
  p->columns_field = columns.get();
  ZQ_Ref<KOF_String> text(KOF_new_string("1 2 3 4"));
  p->HK_convert_string(text.get());
  p->set_HK_preset_type(HK_TABLE_PRESET_CUSTOM);
  // Without a record delimiter the conversion relies on the column count, so it has to check the
  // field before it reads any value.
  p->set_HK_noncontiguous_delimiter(0);
  p->set_HK_element_type(2);
  struct Case {
    const char *typed;
    // Text that is a number but zero and text that is no number get different messages.
    const char *shown;
  } cases[] = {{"0", "Number of columns must not be zero."}, {"two", "Number of columns must be a number."}};
  for (const Case &c : cases) {
    type_into(columns.get(), c.typed);
    // The conversion reads the field itself, as no change action was called after the typing. Both
    // cases use one panel, so the second works only if the first refusal left the text in place.
    std::string printed = printed_by([&] { p->HK_convert(nullptr); });
    EXPECT_EQ(p->get_HK_information_text(), c.shown);
    EXPECT_EQ(p->get_HK_information_is_error(), 1);
    EXPECT_NE(printed.find(std::string(c.shown) + "\n"), std::string::npos) << printed;
    EXPECT_EQ(p->get_HK_is_converting(), 0);
    EXPECT_NE(p->get_HK_convert_string(), nullptr) << "the panel stays open with its text";
    EXPECT_EQ(s.column(0), Strings{"7"});
  }
  // The count field's own check keeps the stored count.
  p->set_HK_column_count(3);
  type_into(columns.get(), "0");
  {
    Console_Reports reports;
    p->HK_column_count_changed(columns.get());
  }
  EXPECT_EQ(p->get_HK_column_count(), 3u);
  EXPECT_EQ(columns->KOI_widestring_value()->KOF_utf8_value(), "3");
}

TEST(TableConverter, ValuesWithoutRecordsFillColumnsByRowsOrColumns) {
  struct Case {
    uint8_t single_column;
    // Six values in two columns. Read across, 1 goes to the first column, 2 to the second and 3
    // back to the first, one row down. Read as single columns, 6 / 2 = 3 values fill the first
    // column before the second starts.
    Strings first, second;
  } cases[] = {{0, {"1", "3", "5"}, {"2", "4", "6"}}, {1, {"1", "2", "3"}, {"4", "5", "6"}}};
  for (const Case &c : cases) {
    Converter_Scene s;
    auto p = s.panel<HK_Table_Importer>();
    ZQ_Ref<KOF_String> text(KOF_new_string("1 2 3 4 5 6"));
    // The answer is 0 for accepted text as well as for empty text, so it does not tell them apart;
    // the information text does. The 11 characters are six digits and five spaces.
    EXPECT_EQ(p->HK_convert_string(text.get()), 0);
    EXPECT_EQ(p->get_HK_information_text(), "Converting from a string with 11 characters.");
    p->set_HK_noncontiguous_delimiter(0);
    p->set_HK_element_type(2);
    p->set_HK_column_count(2);
    // With a row count of 0 the number of rows follows from the values, three here.
    p->set_HK_row_count(0);
    p->set_HK_is_single_column(c.single_column);
    p->HK_convert(nullptr);
    EXPECT_EQ(s.column(0), c.first);
    EXPECT_EQ(s.column(1), c.second);
    EXPECT_EQ(s.view->updates, 1);
    EXPECT_EQ(s.view->displays, 1);
    // After a conversion the panel has let go of both the table and the text, so it cannot run a
    // second time by accident.
    EXPECT_EQ(p->get_HK_table_interface(), nullptr);
    EXPECT_EQ(p->get_HK_convert_string(), nullptr);
  }
}

TEST(TableConverter, DelimitedRowsFromAFileAndTheImportCap) {
  Converter_Scene s;
  ZQ_Temporary_Folder folder("zq_converter");
  // The unnamed stream is destroyed at the end of this statement, which writes and closes the file
  // before anything reads it. Two lines of five characters and a newline make the 12 reported
  // below.
  std::ofstream(folder.file("t.csv")) << "1,2,3\n4,5,6\n";
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(folder.file("t.csv").c_str());
  s.put(0, 0, 9);
  // The limit is static and shared by every coder, so it is saved here and put back after the
  // capped import; otherwise later imports would be capped at two columns too.
  const uint32_t limit = HK_Table_Data_Text::get_HK_import_column_limit();
  // Past the cap the import fails and the table keeps what it held.
  HK_Table_Data_Text::set_HK_import_column_limit(2);
  {
    auto p = s.panel<HK_Table_Importer>();
    p->set_HK_preset_type(HK_TABLE_PRESET_COMMA_SEPARATED);
    p->HK_convert_file(file.get());
    EXPECT_EQ(p->get_HK_information_text(), "Converting from a file with 12 characters.");
    std::string printed = printed_by([&] { p->HK_convert(nullptr); });
    // Three columns against a limit of two. The whole import is refused, and not cut down to the
    // first two columns.
    EXPECT_NE(printed.find("past the import column limit"), std::string::npos) << printed;
    EXPECT_EQ(s.column(0), Strings{"9"});
    EXPECT_EQ(s.view->updates, 0);
  }
  HK_Table_Data_Text::set_HK_import_column_limit(limit);
  // Number columns take the numbers.
  for (uint32_t c = 1; c < 3; ++c) s.table->HK_modify_column_to_type_with(c, HK_COLUMN_TYPE_NUMBER, 0);
  auto p = s.panel<HK_Table_Importer>();
  p->set_HK_preset_type(HK_TABLE_PRESET_COMMA_SEPARATED);
  p->set_HK_element_type(2);
  p->HK_convert_file(file.get());
  p->HK_convert(nullptr);
  // The 9 is gone: the import replaces the column's contents and does not add to them.
  EXPECT_EQ(s.column(0), (Strings{"1", "4"}));
  EXPECT_EQ(s.column(2), (Strings{"3", "6"}));
  // The importer borrows the scene's coder and sets delimiters on it for the run, so it has to
  // restore them for the coder's other users.
  EXPECT_EQ(s.helper->get_HK_contiguous_delimiter(), uint32_t(HK_TABLE_DELIMITER_NEWLINE)) << "the coder's own delimiters come back";
}

TEST(TableConverter, EmptyOrMissingTextKeepsTheTable) {
  Converter_Scene s;
  s.put(0, 0, 5);
  auto p = s.panel<HK_Table_Importer>();
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  EXPECT_EQ(p->HK_convert_string(empty.get()), 0);
  EXPECT_EQ(p->HK_convert_string(nullptr), 0);
  EXPECT_EQ(p->get_HK_information_text(), "The convert string is empty.");
  EXPECT_EQ(s.column(0), Strings{"5"});
  // Without a table interface or a helper: the report, and nothing.
  Console_Reports reports;
  auto lone = s.panel<HK_Table_Importer>();
  lone->set_HK_table_interface(nullptr);
  ZQ_Ref<KOF_String> text(KOF_new_string("1"));
  EXPECT_EQ(lone->HK_convert_string(text.get()), 0);
  // The panel still holds the view, as nothing was converted. It asks the view for the helper at
  // the time of the call, so nulling it here takes effect.
  s.view->helper = nullptr;
  EXPECT_EQ(p->HK_convert_string(text.get()), 0);
  EXPECT_EQ(reports.count(), 2u);
}

// Convert after a refused empty text reads nothing, whatever the layout the
// panel is set to, even when the table is handed to the panel again.
TEST(TableConverter, ConvertAfterARefusedTextKeepsTheTable) {
  // Four presets, each with and without handing the table over again, give eight runs on fresh
  // scenes.
  const uint32_t presets[] = {HK_TABLE_PRESET_CUSTOM, HK_TABLE_PRESET_TAB_SEPARATED,
                              HK_TABLE_PRESET_COMMA_SEPARATED, HK_TABLE_PRESET_SINGLE_COLUMN};
  for (uint32_t preset : presets) {
    for (bool handed_again : {false, true}) {
      SCOPED_TRACE(testing::Message() << "preset " << preset << (handed_again ? ", handed again" : ""));
      Converter_Scene s;
      s.put(0, 0, 5);
      s.put(0, 1, 6);
      auto p = s.panel<HK_Table_Importer>();
      p->set_HK_preset_type(preset);
      p->set_HK_element_type(2);
      ZQ_Ref<KOF_String> empty(KOF_new_string(""));
      EXPECT_EQ(p->HK_convert_string(empty.get()), 0);
      // The panel now has a table but still no text, and that must not be enough for a conversion.
      if (handed_again) p->set_HK_table_interface(s.view.get());
      p->HK_convert(nullptr);
      EXPECT_EQ(s.column(0), (Strings{"5", "6"}));
      EXPECT_EQ(s.view->updates, 0);
    }
  }
}

TEST(TableConverter, ExporterWritesTheFileAndDeletesOnlyAfterAWrite) {
  Converter_Scene s;
  for (uint32_t c = 0; c < 2; ++c)
    for (uint32_t r = 0; r < 3; ++r) s.put(c, r, c * 10 + r);
  ZQ_Temporary_Folder folder("zq_exporter");
  std::ofstream(folder.file("plain")) << "x";
  // A folder that cannot be written into (a plain file stands where the
  // folder should be, so even a privileged user cannot write there).
  ZQ_Ref<KOF_File> blocked((new KOF_File)->KOF_init());
  blocked->KOF_set_path_text(folder.file("plain/out.csv").c_str());
  auto p = s.panel<HKD_Table_Exporter>();
  p->set_HK_preset_type(HK_TABLE_PRESET_COMMA_SEPARATED);
  // The flag is already on for the write that fails, so the table's survival shows that deleting
  // waits for a successful write.
  p->set_HK_does_delete(1);
  EXPECT_EQ(p->HK_convert_file(blocked.get()), 0);
  // Rows come first: three rows by two columns.
  EXPECT_EQ(p->get_HK_information_text(), "Exporting 3 x 2 table to a file.");
  std::string printed = printed_by([&] { p->HK_convert(nullptr); });
  EXPECT_NE(printed.find("Cannot write encoding string to file: " + folder.file("plain/out.csv")), std::string::npos)
      << printed;
  EXPECT_EQ(s.column(1), (Strings{"10", "11", "12"})) << "a failed write keeps the table";
  // A written file, then the delete flag empties the table.
  ZQ_Ref<KOF_File> out((new KOF_File)->KOF_init());
  out->KOF_set_path_text(folder.file("out.csv").c_str());
  // The table and a file are handed over again for the second run, while the preset and the delete
  // flag are still set from the first.
  p->set_HK_table_interface(s.view.get());
  p->HK_convert_file(out.get());
  p->HK_convert(nullptr);
  std::ifstream written(folder.file("out.csv"));
  std::stringstream contents;
  contents << written.rdbuf();
  // Each line holds one row across both columns, so row 1 is "1,11". There is no header line, and
  // the last row ends with a newline too.
  EXPECT_EQ(contents.str(), "0,10\n1,11\n2,12\n");
  EXPECT_EQ(s.table->get_HK_minimum_table_length(), 0u);
  // One update over both runs: the failed write asked for none.
  EXPECT_EQ(s.view->updates, 1);
  // An empty table shows nothing.
  p->set_HK_table_interface(s.view.get());
  ZQ_Ref<KOF_String> destination(KOF_new_string(""));
  // For the exporter the string is where the text goes, not where it comes from. With no rows to
  // export, the panel does not keep it.
  EXPECT_EQ(p->HK_convert_string(destination.get()), 0);
  EXPECT_EQ(p->get_HK_convert_string(), nullptr);
}

TEST(TableConverter, TheDeleteFlagNeedsTheTablesDeleteCommand) {
  Converter_Scene s;
  s.put(0, 0, 1);
  ZQ_Ref<HK_Table_Event_Qualifier> q((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(s.view.get()));
  // 0x3F sets the six bits below 0x40, so each of those commands is allowed and the delete command
  // is not.
  q->edit_command_flags = 0x3F;
  s.view->behaviour = q.get();
  auto p = s.panel<HKD_Table_Exporter>();
  auto remove = button();
  p->delete_button = remove.get();
  p->set_HK_does_delete(1);
  // Without the command bit, configuring clears a flag that was already set as well as disabling
  // the button, so a stale 1 cannot reach the export.
  p->HK_configure_delete_button();
  EXPECT_EQ(p->get_HK_does_delete(), 0);
  EXPECT_EQ(remove->enabled, 0);
  q->edit_command_flags = 0x40;
  // The button's state is set before the action is called, because the action takes the new flag
  // from the button it is given.
  remove->HK_update_state(1);
  p->HK_delete_changed(remove.get());
  EXPECT_EQ(p->get_HK_does_delete(), 1);
}
