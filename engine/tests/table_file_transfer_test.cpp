// The table file transfer over a data table on a real page: the preset a
// path asks for, binary table files saved and opened (through the panels'
// queued answers too), undecodable files and archives of another class
// that leave the table as it was, a failed binary write, and delimited
// text handed to the page's converter panels.
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/panels/hk_table_file_transfer.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace table_file_transfer_test {

// Gives the transfer the table and helper it works on, and counts calls of HK_update_table so a
// test can tell whether an operation refreshed the table. Both pointers are borrowed: the fixture
// holds the helper's reference and sets the graphic in SetUp.
class ZQT_Transfer_View : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQT_Transfer_View)
 public:
  HK_Data_Table *graphic = nullptr;
  HK_Table_Data_Text *helper = nullptr;
  int updates = 0;
  HK_Data_Table *get_HK_table_graphic() override { return graphic; }
  HK_Table_Data_Text *get_HK_table_helper() override { return helper; }
  ZQ_Root *get_HK_control_behavior() override { return nullptr; }
  void HK_update_table() override { ++updates; }
  void HK_display_table() override {}
};
ZQ_DEFINE_CLASS(ZQT_Transfer_View, ZQ_Root, {}, {})

template <class F>
std::string transfer_printed(F block) {
  std::string printed;
  // The inner capture appends its text while the outer one is still running, so standard output
  // comes first and standard error after it. The real interleaving is lost; callers should search
  // for a phrase and not compare the whole string.
  printed += stderr_of([&] { printed += stdout_of(block); });
  return printed;
}

struct Transfer : testing::Test {
  // Members are destroyed in reverse order of declaration, so the facility scope, declared first,
  // outlives the document, the view, the helper and the transfer.
  Shared_Facility_Scope facility_scope;
  // Read while the fixture is constructed, before SetUp changes the mode, so TearDown can put the
  // earlier mode back for the tests that follow.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Temporary_Folder folder{"zq_table_transfer"};
  ZQ_Ref<HK_Graphic_Document> document;
  ZQ_Ref<ZQT_Transfer_View> view{static_cast<ZQT_Transfer_View *>((new ZQT_Transfer_View)->KOF_init())};
  ZQ_Ref<HK_Table_Data_Text> helper;
  ZQ_Ref<HK_Table_File_Transfer> transfer{
      static_cast<HK_Table_File_Transfer *>((new HK_Table_File_Transfer)->KOF_init())};
  HK_Table_Edit *edit = nullptr;
  // The page's selector manager (a view-only page keeps none of its own).
  ZQ_Ref<KOT_Selector_Manager> manager;

  void SetUp() override {
    KOT_set_run_mode(1);
    // Queued panel answers outlive a single test, so they are cleared here and again in TearDown;
    // a leftover path would otherwise answer the next test's panel.
    ZQP_file_panel_clear_answers();
    {
      Quiet_Log quiet;
      document.reset(HK_new_white_page_document(600, 700));
    }
    // A fatal failure in SetUp skips the test body but still runs TearDown, which therefore checks
    // the document before it asks for the page.
    ASSERT_NE(document.get(), nullptr);
    manager.reset((new KOT_Selector_Manager)->KOT_init_with_user_facility(nullptr));
    page()->set_KOT_selector_manager(manager.get());
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(page()->get_KOT_active_layer());
    view->graphic = static_cast<HK_Data_Table *>(HK_fill_sample_table_page(layer));
    ASSERT_NE(view->graphic, nullptr);
    // cell() and title() read through this pointer for the whole test, so an import passes only if
    // it fills this same data object; one that put another object in its place would leave these
    // checks reading the old contents.
    edit = dynamic_cast<HK_Table_Edit *>(view->get_HK_table_data());
    ASSERT_NE(edit, nullptr);
    helper.reset(static_cast<HK_Table_Data_Text *>((new HK_Table_Data_Text)->HK_init_with_graphic(view->graphic)));
    view->helper = helper.get();
    transfer->set_HK_table_interface(view.get());
    transfer->set_HK_table_helper(helper.get());
  }
  void TearDown() override {
    ZQP_file_panel_clear_answers();
    // The manager is declared after the document and so is released first. Detaching it here means
    // the page no longer refers to it by then.
    if (document) page()->set_KOT_selector_manager(nullptr);
    KOT_set_run_mode(saved_mode);
  }
  KOT_Page_Layer *page() { return static_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_page_layer(); }
  // Column comes first, then row, both from zero: cell(1, 5) is the second column of the sixth
  // row. Text is copied into a fresh string, so a result stays valid after the table changes.
  std::string cell(uint32_t column, uint32_t row) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    edit->HK_copy_element_widestring(text.get(), HK_table_index(column, row));
    return text->KOF_utf8_value();
  }
  std::string title(uint32_t column) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    edit->HK_copy_column_title_into_at_index(text.get(), column);
    return text->KOF_utf8_value();
  }
  ZQ_Ref<KOF_String> path(const std::string &name) { return ZQ_Ref<KOF_String>(KOF_new_string(folder.file(name))); }
  template <class Panel>
  Panel *converter() {
    // The page must have a selector manager when this is called, since the result of the lookup is
    // used unchecked. A selector of another class gives null through the cast.
    return dynamic_cast<Panel *>(page()->get_KOT_selector_manager_if_any()->KOT_selector_of_class_variant(
        Panel::KOF_class_record(), 1));
  }
};

}  // namespace table_file_transfer_test

using namespace table_file_transfer_test;

TEST_F(Transfer, PathsChooseTheirPresetByExtension) {
  // Only the text after the last dot of the file name counts, in either case: "/x/A.CSV" gives 2,
  // while the dot in the folder of "/f/a.b/data" is ignored and gives 0. An empty extension, no
  // extension and "txt" all give 0, meaning no preset is asked for.
  struct Case {
    const char *path;
    uint32_t preset;
  } cases[] = {{"/x/A.CSV", 2}, {"b.tab", 1}, {"c.TsV", 1}, {"d.txt", 0},
               {"/f/a.b/data", 0}, {"x.", 0}, {"plain", 0}, {"", 0}};
  for (const Case &c : cases) {
    ZQ_Ref<KOF_String> p(KOF_new_string(c.path));
    EXPECT_EQ(transfer->HK_preset_for_path(p.get()), c.preset) << c.path;
  }
  KOF_String_List *extensions = transfer->get_HK_text_extensions();
  // Fatal on purpose, because the next check reads elements[3].
  ASSERT_EQ(extensions->length, 4u);
  EXPECT_EQ(KOF_text(extensions->elements[3]), "txt");
}

TEST_F(Transfer, BinaryTablesKeepColumnsTypesAndTitles) {
  const uint32_t type = edit->HK_column_type_at_index(1);
  // The path must be queued before the export runs, as the panel takes its answer from the queue.
  // The import below queues the same path again for its own panel.
  ZQP_file_panel_queue_paths({folder.file("kept.table")});
  transfer->set_HK_export_kind(HK_TABLE_TRANSFER_BINARY_TABLE);
  transfer->HK_export_table();
  std::ifstream saved(folder.file("kept.table"));
  ASSERT_TRUE(saved.good());
  // The cells are emptied and the first title is changed so that the values checked after the
  // import can come only from the file. The check for an empty cell(0, 0) confirms that the
  // clearing worked.
  edit->HK_start_access(HK_TABLE_ACCESS_EDIT);
  edit->HK_clear_data(HK_TABLE_CHANGE_REMOVE);
  edit->HK_end_access(HK_TABLE_ACCESS_EDIT);
  ZQ_Ref<KOF_Widestring> renamed((new KOF_Widestring)->KOF_init());
  renamed->KOF_set_from_utf8("Other");
  edit->HK_replace_column_title_at_index_with(0, renamed.get());
  ASSERT_EQ(cell(0, 0), "");
  ZQP_file_panel_queue_paths({folder.file("kept.table")});
  transfer->set_HK_import_kind(HK_TABLE_TRANSFER_BINARY_TABLE);
  transfer->HK_import_table();
  EXPECT_EQ(cell(0, 0), "Alpha");
  EXPECT_EQ(cell(0, 5), "Zeta");
  EXPECT_EQ(cell(2, 0), "01/15/2026");
  EXPECT_EQ(title(0), "Name");
  EXPECT_EQ(title(2), "Date");
  EXPECT_EQ(edit->HK_column_type_at_index(1), type);
  // Only the import counts: neither the export nor the direct edits above go through the view's
  // update.
  EXPECT_EQ(view->updates, 1);
  EXPECT_EQ(KOF_text(transfer->get_HK_binary_open_directory()), folder.path());
  EXPECT_EQ(KOF_text(transfer->get_HK_binary_save_directory()), "") << "saving never moves the save folder";
}

TEST_F(Transfer, UndecodableFilesAndOtherClassesLeaveTheTableAsItWas) {
  std::ofstream(folder.file("junk.table")) << "not an archive at all";
  // A table archive of another class.
  ZQ_Ref<HK_Table_Data_Decoder> other(static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init()));
  other->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_NUMBER, 0);
  other->HK_replace_element_at_with_double(HK_table_index(0, 0), 4);
  ZQ_Ref<KOF_String> other_path(path("other.table"));
  // The archive must be written successfully, so that its later refusal is due to the class of its
  // root object and not to a damaged file.
  ASSERT_EQ(KOT_Binary_Dictionary_Coder::KOT_encode_root_object_to_file_document_options(
                other.get(), other_path.get(), nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT)),
            1);
  const std::string amount = cell(1, 5);
  // Three different failures share one outcome: bytes that do not decode, an archive that decodes
  // to another class, and a file that does not exist.
  for (const char *name : {"junk.table", "other.table", "missing.table"}) {
    SCOPED_TRACE(name);
    ZQ_Ref<KOF_String> p(path(name));
    // Starts at 1 so that the 0 checked below must have come from the call.
    uint8_t read = 1;
    std::string printed = transfer_printed([&] { read = transfer->HK_read_binary_table_from_path(p.get()); });
    EXPECT_EQ(read, 0);
    EXPECT_NE(printed.find("the table is unchanged"), std::string::npos) << printed;
    EXPECT_EQ(cell(0, 0), "Alpha");
    EXPECT_EQ(cell(1, 5), amount);
    EXPECT_EQ(title(1), "Amount");
  }
  EXPECT_EQ(view->updates, 0);
}

TEST_F(Transfer, AFailedBinaryWriteSaysWhereAndKeepsTheTable) {
  // An ordinary file stands where the path needs a folder, so "plain/t.table" cannot be created
  // whatever permissions the test runs with.
  std::ofstream(folder.file("plain")) << "x";
  ZQ_Ref<KOF_String> p(path("plain/t.table"));
  uint8_t written = 1;
  std::string printed = transfer_printed([&] { written = transfer->HK_write_binary_table_to_path(p.get()); });
  EXPECT_EQ(written, 0);
  EXPECT_NE(printed.find("Cannot write encoding string to file:" + folder.file("plain/t.table")), std::string::npos)
      << printed;
  EXPECT_EQ(cell(0, 1), "Beta");
}

TEST_F(Transfer, DelimitedFilesGoThroughTheConverterWithTheirPreset) {
  std::ofstream(folder.file("IN.CSV")) << "a,b\nc,d\n";
  std::ofstream(folder.file("x.")) << "q";
  auto *importer = converter<HK_Table_Importer>();
  ASSERT_NE(importer, nullptr);
  // Set to something other than comma first, so the check below proves that the ".CSV" extension
  // changed it.
  importer->set_HK_preset_type(HK_TABLE_PRESET_SINGLE_COLUMN);
  ZQ_Ref<KOF_String> csv(path("IN.CSV"));
  {
    Console_Reports quiet;
    transfer->HK_import_delimited_text_from_path(csv.get());
  }
  EXPECT_EQ(importer->get_HK_preset_type(), uint32_t(HK_TABLE_PRESET_COMMA_SEPARATED));
  EXPECT_EQ(importer->get_HK_contiguous_delimiter(), 3u);
  ASSERT_NE(importer->get_HK_convert_string(), nullptr);
  // "a,b\nc,d\n" is two lines of three characters and a newline each, 8 in all.
  EXPECT_EQ(importer->get_HK_information_text(), "Converting from a file with 8 characters.");
  // The import call has only loaded the converter; this runs the conversion. Row 0 becomes a and
  // b, row 1 becomes c and d, so cell(1, 1) is "d".
  importer->HK_convert(nullptr);
  EXPECT_EQ(cell(0, 0), "a");
  EXPECT_EQ(cell(1, 1), "d");
  // A name ending in a dot keeps the converter's preset.
  importer->set_HK_preset_type(HK_TABLE_PRESET_SINGLE_COLUMN);
  ZQ_Ref<KOF_String> dotted(path("x."));
  {
    Console_Reports quiet;
    transfer->HK_import_delimited_text_from_path(dotted.get());
  }
  EXPECT_EQ(importer->get_HK_preset_type(), uint32_t(HK_TABLE_PRESET_SINGLE_COLUMN));
  // Cancelling drops the pending "q", so the table keeps the 2 x 2 contents that the export checks
  // below rely on.
  importer->HK_cancel(nullptr);
  // A text export through the save panel: a ".tab" path asks for tabs.
  ZQP_file_panel_queue_paths({folder.file("out.tab")});
  {
    Console_Reports quiet;
    transfer->HK_export_table();
  }
  auto *exporter = converter<HKD_Table_Exporter>();
  EXPECT_EQ(exporter->get_HK_preset_type(), uint32_t(HK_TABLE_PRESET_TAB_SEPARATED));
  EXPECT_EQ(exporter->get_HK_information_text(), "Exporting 2 x 2 table to a file.");
  exporter->HK_convert(nullptr);
  std::ifstream written(folder.file("out.tab"));
  std::string first;
  std::getline(written, first);
  EXPECT_EQ(first, "a\tb") << "the import replaced the table";
}

TEST_F(Transfer, APageWithoutPanelsReadsADelimitedFileAtOnce) {
  // A view-only page (as a run without a screen opens) keeps no selector
  // manager: the file is read at once with its extension's preset.
  page()->set_KOT_selector_manager(nullptr);
  std::ofstream(folder.file("NO.CSV")) << "1,2\n3,4\n5,6\n";
  std::ofstream(folder.file("none.txt")) << "7 8\n";
  // Taken just before the read, so the later comparison does not depend on how many updates came
  // earlier.
  const int updates = view->updates;
  ZQ_Ref<KOF_String> csv(path("NO.CSV"));
  std::string printed = transfer_printed([&] { transfer->HK_import_delimited_text_from_path(csv.get()); });
  EXPECT_EQ(printed.find("no page to show the table converter"), std::string::npos) << printed;
  EXPECT_EQ(cell(0, 0), "1");
  // Column 1 of row 2, the last value of the three lines "1,2", "3,4" and "5,6".
  EXPECT_EQ(cell(1, 2), "6");
  EXPECT_GT(view->updates, updates) << "the table is updated after the read";
  // Text without a preset is read with the importer's own settings (one
  // record a line, no field delimiter).
  ZQ_Ref<KOF_String> txt(path("none.txt"));
  printed = transfer_printed([&] { transfer->HK_import_delimited_text_from_path(txt.get()); });
  EXPECT_EQ(printed.find("no page to show the table converter"), std::string::npos) << printed;
  // The space does not split the record and the line end is not kept, so the whole line lands in
  // one cell.
  EXPECT_EQ(cell(0, 0), "7 8");
  // An export is never written without its panel.
  ZQP_file_panel_queue_paths({folder.file("out.csv")});
  printed = transfer_printed([&] { transfer->HK_export_table(); });
  // The same phrase is searched for in the two reads above, where it must be absent; finding it
  // here also shows that the capture would have caught it there.
  EXPECT_NE(printed.find("no page to show the table converter"), std::string::npos) << printed;
  EXPECT_FALSE(std::ifstream(folder.file("out.csv")).good());
}
