// The spreadsheet table inspector driven through its controls on a page
// holding a data table beside graphs: example data, the column index
// checks, cell editing, sorting and a line graph built from two columns.
#include "arrays/families/kog_point_array.h"
#include "editors/datagraphics/hke_table_editor.h"
#include "editors/datagraphics/hke_data_templates.h"

#include "engine/controls/hk_button_behavior.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_charts_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/graphs/hk_graph.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/public/zqpublic_graphic.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/parts/hk_graphic_draw.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Notes the messages it is asked to show.
class HKET_Table_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_Table_Companion)
 public:
  // Keeps the messages in the order they were reported. A test that runs several cases clears the
  // list before each one, so that a count of 1 belongs to the current case.
  std::vector<std::string> messages;
  // Created with a null master and owned by the companion, so the pointer handed out by
  // get_KOT_application_edit_object stays valid as long as the companion does.
  ZQ_Ref<KOT_Application_Edit_Object> edit_object{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object.get(); }
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *) override { messages.push_back(KOF_text(message)); }
};
ZQ_DEFINE_CLASS(HKET_Table_Companion, KOT_Application_Companion_Interface, {}, {})

// A table inspector whose questions go to an alert of its own while
// `has_alert` is set.
class HKET_Asking_Table_Editor : public HKE_Table_Editor {
  ZQ_DECLARE_CLASS(HKET_Asking_Table_Editor)
 public:
  // Created together with the inspector and kept even while has_alert is 0, so a test can read the
  // title and message of the last question after the call that put it.
  ZQ_Ref<KOT_Alert_Selector> alert{static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init())};
  uint8_t has_alert = 0;
  // Null means there is no panel to ask. The inspector then goes on without an answer: choosing
  // example data does nothing by itself, and a second bar chart takes the default of stacking.
  ZQ_Root *HKE_alert_selector_for_control(ZQ_Root *) override { return has_alert ? alert.get() : nullptr; }
};
ZQ_DEFINE_CLASS(HKET_Asking_Table_Editor, HKE_Table_Editor, {}, {})

namespace table_editor_test {

// A record of the answer, held by the caller as the alert holds its own.
ZQ_Ref<KOT_Answer_Callback> answer_with(uint32_t button) {
  ZQ_Ref<KOT_Answer_Callback> answer(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
  // The code is what the apply step decides by: in the store test KOT_ANSWER_FIRST carries the
  // change out and KOT_ANSWER_SECOND leaves the store alone.
  answer->set_KOT_result_code(button);
  return answer;
}

ZQ_Ref<HK_Popup_Button_Qualifier> make_popup(uint32_t items) {
  ZQ_Ref<HK_Popup_Button_Qualifier> popup(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
  // The items are added without titles. Popups that the inspector fills itself start with 0 items;
  // the others need as many as the highest index a test selects, plus one.
  for (uint32_t i = 0; i < items; ++i) popup->HK_add_item();
  return popup;
}

ZQ_Ref<KOI_Text_Field> make_field() {
  return ZQ_Ref<KOI_Text_Field>(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
}

void type_into(KOI_Text_Field *field, const std::string &text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  // Puts the text in the field. The tests call the inspector's method afterwards themselves, which
  // stands for the user finishing the entry.
  field->KOI_update_to_widestring_value(value.get());
}

std::string text_of(KOI_Text_Field *field) {
  KOF_Widestring *text = field->KOI_widestring_value();
  // A field without a text reads as an empty string, so a comparison can fail normally where a
  // null would crash.
  return text ? text->KOF_utf8_value() : std::string();
}

std::string label_text(KOT_Graphic_Master *label) {
  // The text is read from the label's source part. A label with another kind of source, or without
  // a text, gives an empty string.
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string();
}

// The sample chart page (a data table of a text and a number column beside
// two bar-chart graphs), with a table inspector attached to the table.
struct Table_Scene {
  Shared_Facility_Scope shared;
  Quiet_Log quiet;
  // Taken before the constructor sets its own mode; the destructor writes it back for the tests
  // that follow.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  // This pointer and the layer, store and table below are borrowed from the document and are valid
  // only while it lives. The store is noted once: tests that remove or replace it ask the
  // inspector for the current one instead.
  KOT_Page_Layer *page_layer = nullptr;
  HK_Layer *layer = nullptr;
  HK_Table_Edit *store = nullptr;
  KOT_Graphic_Master *table = nullptr;
  ZQ_Ref<HK_Screen_User_Facility> facility;
  HKET_Table_Companion *companion = nullptr;
  ZQ_Ref<HKET_Asking_Table_Editor> editor;
  // The inspector gets plain pointers to these controls. They are declared after it and would be
  // destroyed before it, which is why the destructor drops the inspector by hand first.
  ZQ_Ref<KOI_Text_Field> column_field = make_field(), cell_field = make_field(), header_field = make_field();
  // The item counts follow the indexes in use. In the type popup item 0 removes the store and item
  // 1 makes a new one; in the preconfigured popup item 1 is the reference data and item 2 the
  // function data.
  ZQ_Ref<HK_Popup_Button_Qualifier> type_popup = make_popup(2), preconfigured_popup = make_popup(3);
  ZQ_Ref<HK_Popup_Button_Qualifier> x_popup = make_popup(0), y_popup = make_popup(0), label_popup = make_popup(0);
  ZQ_Ref<HK_Popup_Button_Qualifier> representations = make_popup(0), operations = make_popup(0);
  ZQ_Ref<HK_Popup_Button_Qualifier> formatters = make_popup(0), format_type = make_popup(4), units = make_popup(0);
  ZQ_Ref<HK_Button_Behavior> active{
      static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->HK_init_with_public_graphic(nullptr))};
  // Holds the reference that came with each new label; the destructor releases them one by one.
  std::vector<KOT_Graphic_Master *> labels;

  Table_Scene() {
    KOT_set_run_mode(1);
    stderr_of([&] { document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT)); });
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    page_layer = view->get_KOT_page_layer();
    // Set before the page is filled. The undo tests make their undo managers from this same page
    // layer and rely on its history.
    page_layer->set_KOT_does_use_history(100);
    layer = dynamic_cast<HK_Layer *>(page_layer->get_KOT_active_layer());
    stderr_of([&] { store = HK_fill_sample_charts_page(layer); });
    HK_Graphic_List *list = layer->get_HK_graphic_list();
    // The table is found by its class, not by a fixed position in the list. If the page held none,
    // the pointer would stay null, the attachment at the end would be skipped and the opening
    // assertions of the tests would fail.
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      if (dynamic_cast<HK_Data_Table *>(list->HK_graphic_at_index(i))) table = list->HK_graphic_at_index(i);
    facility = ZQ_Ref<HK_Screen_User_Facility>((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    companion = static_cast<HKET_Table_Companion *>((new HKET_Table_Companion)->KOF_init());
    // The companion is in place before the inspector is created from the facility, so the messages
    // about refused input land in its list.
    facility->set_KOT_application_companion(companion);
    editor = ZQ_Ref<HKET_Asking_Table_Editor>(static_cast<HKET_Asking_Table_Editor *>(
        (new HKET_Asking_Table_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // The outlets are set by hand, where a loaded template would normally fill them. Outlets not
    // listed here are left as the inspector made them, and a test that needs one sets it itself.
    editor->column_index_text_field = column_field.get();
    editor->cell_value_text_field = cell_field.get();
    editor->column_header_text_field = header_field.get();
    editor->table_data_type_popup = type_popup.get();
    editor->preconfigured_type_popup = preconfigured_popup.get();
    editor->x_column_index_popup = x_popup.get();
    editor->y_column_index_popup = y_popup.get();
    editor->label_column_index_popup = label_popup.get();
    editor->representation_operation_popup = representations.get();
    editor->column_operation_popup = operations.get();
    editor->formatter_operation_popup = formatters.get();
    editor->column_format_type_popup = format_type.get();
    editor->column_unit_popup = units.get();
    editor->is_active_button = active.get();
    // The order of this list fixes the numbers the tests pass to label(): 0 is the table size, 1
    // the cell information, 2 the ordinal operation note and 3 the current column information. A
    // new label belongs at the end.
    ZQ_Root **label_outlets[] = {&editor->minimum_table_length_label, &editor->cell_information_label,
                                 &editor->ordinal_operation_label, &editor->current_column_info_label};
    for (ZQ_Root **outlet : label_outlets) {
      KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr);
      labels.push_back(label);
      *outlet = label;
    }
    // Attaching comes last, when the controls and labels the inspector writes to are all in place.
    // It takes over the table's store and makes column 0 the current one.
    if (table) editor->KOT_attach_to_graphic(table);
  }
  ~Table_Scene() {
    // The edit part is released while the inspector still exists. Then the inspector goes, and
    // after it the labels, since its outlets point at them until that moment.
    if (editor) editor->KOT_release_edit_part();
    editor = ZQ_Ref<HKET_Asking_Table_Editor>();
    for (KOT_Graphic_Master *label : labels) label->KOF_release();
    KOT_set_run_mode(saved_mode);
  }
  // A copy would release the same labels a second time and restore the mode twice, so copying is
  // ruled out.
  Table_Scene(const Table_Scene &) = delete;
  Table_Scene &operator=(const Table_Scene &) = delete;

  std::string cell(uint32_t column, uint32_t row) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    // The column comes first and the row second, both counted from 0. Texts shown to the user
    // count from 1 and put the row first: cell(1, 2) is the one that reads "Cell 3, 2".
    store->HK_copy_element_widestring(text.get(), HK_table_index(column, row));
    return text->KOF_utf8_value();
  }
  std::vector<std::string> column(uint32_t c) {
    std::vector<std::string> out;
    // Asks for the length of this column alone, because columns of one table may differ in length.
    // A sort test depends on seeing 3 cells beside 4.
    for (uint32_t r = 0; r < store->HK_number_of_elements_in_column(c); ++r) out.push_back(cell(c, r));
    return out;
  }
  // Writes straight into the column's text list, without opening an edit access or marking the
  // arrangers that read the column. It prepares data for the sorts and does not stand for an edit
  // by the user.
  void set_column(uint32_t c, const std::vector<std::string> &cells) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    auto *list = dynamic_cast<KOF_Widestring_List *>(store->HK_column_array_at_index(c));
    // Old cells go first, so a longer column cannot leave a tail behind. A column that does not
    // exist yet has no list here and is made in the loop.
    if (list) list->KOF_resize_to_length(0);
    for (uint32_t r = 0; r < cells.size(); ++r) {
      // The list is looked up again after the column is ensured, because on the first pass the
      // column may only just have come into being. Each pass then grows it by one cell: with r = 2
      // the length becomes 3 and cell 2 is written.
      store->HK_ensure_column_at_index(c);
      list = dynamic_cast<KOF_Widestring_List *>(store->HK_column_array_at_index(c));
      list->KOF_resize_to_length(r + 1);
      list->elements[r]->KOF_set_from_utf8(cells[r]);
    }
  }
  std::string label(uint32_t index) { return label_text(labels[index]); }
};

TEST(TableEditor, AttachingTakesTheStoreAndRefusesOtherGraphics) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  EXPECT_EQ(scene.editor->get_HKE_table_store(), scene.store);
  EXPECT_EQ(scene.editor->get_HKE_current_column(), 0);
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  // Starts at 1 so that the 0 expected below must come from the call, not from the initial value.
  uint8_t answer = 1;
  // Uses the base class and not the scene's own subclass, because the expected message opens with
  // the name HKE_Table_Editor. It needs neither a facility nor controls for this question.
  ZQ_Ref<HKE_Table_Editor> plain(
      static_cast<HKE_Table_Editor *>((new HKE_Table_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  const std::string written = stderr_of([&] { answer = plain->KOT_can_attach_to(circle.get()); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(written, "HKE_Table_Editor cannot attach to the instance of HK_Circle class. The instance must be "
                     "derived from the HK_Data_Table class.\n");
  EXPECT_EQ(scene.editor->KOT_can_attach_to(scene.table), 1);
}

// A label the inspector writes keeps its place on its page: its new text
// is drawn where the layout put the label.
TEST(TableEditor, TheSizeLabelKeepsItsPlaceWhenItsTextChanges) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  KOT_Graphic_Master *label = scene.labels[0];
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  ASSERT_NE(source, nullptr);
  // The frame goes to the source, the geometry is computed from it, and then the draw part takes
  // the result over. The bounds are read after these steps, so they describe the laid-out label
  // and not the one created by the scene.
  source->HK_set_frame(KOT_Rectangle{{20, 300}, {260, 314}});
  source->HK_update_geometry();
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  const KOT_Rectangle before = label->bounds_part->bounds.reference;
  scene.editor->HKE_show_minimum_table_length();
  // Searching backwards from position 0 and finding the text there means that the label starts
  // with it. The counts behind it are not this test's concern.
  EXPECT_EQ(scene.label(0).rfind("Bounding Number Of Rows: ", 0), 0u) << scene.label(0);
  const KOT_Rectangle after = label->bounds_part->bounds.reference;
  // The four edges are compared exactly. The text becomes longer, but neither the origin nor the
  // size of the label may follow it.
  EXPECT_EQ(after.minimum.x, before.minimum.x);
  EXPECT_EQ(after.minimum.y, before.minimum.y);
  EXPECT_EQ(after.maximum.x, before.maximum.x);
  EXPECT_EQ(after.maximum.y, before.maximum.y);
}

TEST(TableEditor, ExampleDataFillsTheStoreAsDescribed) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  // Reference spreadsheet: 20 columns of 100 cells.
  scene.preconfigured_popup->HK_select_item_at_index(1);
  scene.editor->HKE_choose_preconfigured_data(scene.preconfigured_popup.get());  // no panel: nothing
  EXPECT_EQ(scene.cell(0, 0), "North");
  // Choosing an item without a panel changed nothing, so the fill is started here directly. A null
  // answer counts as consent.
  scene.editor->HKE_apply_preconfigured_data(nullptr);
  EXPECT_EQ(scene.label(0), "Bounding Number Of Rows: 100 Columns: 20");
  EXPECT_EQ(scene.cell(1, 2), "Cell 3, 2");
  EXPECT_EQ(scene.store->get_HK_column_titles()->elements[19]->KOF_utf8_value(), "Column 20");
  EXPECT_EQ(scene.editor->get_HKE_current_column(), 0);
  // -1 means that no x column is chosen; the current column, by contrast, is back at 0 after the
  // fill.
  EXPECT_EQ(scene.editor->get_HKE_x_column(), -1);
  // Function spreadsheet: five columns of 15 with formulas.
  scene.preconfigured_popup->HK_select_item_at_index(2);
  scene.editor->HKE_choose_preconfigured_data(scene.preconfigured_popup.get());
  scene.editor->HKE_apply_preconfigured_data(nullptr);
  EXPECT_EQ(scene.label(0), "Bounding Number Of Rows: 15 Columns: 5");
  EXPECT_EQ(scene.store->get_HK_column_titles()->elements[3]->KOF_utf8_value(), "Fraction");
  std::vector<std::string> fraction = scene.column(3);
  // The length is asserted first because the reads below go up to index 14. The values rise by one
  // half per row: index 0 gives 0.5, index 1 gives 1 and index 14 gives 15 / 2 = 7.5.
  ASSERT_EQ(fraction.size(), 15u);
  EXPECT_EQ(fraction[0], "0.5");
  EXPECT_EQ(fraction[1], "1");
  EXPECT_EQ(fraction[14], "7.5");
  EXPECT_EQ(scene.cell(0, 4), "Label 5");
  EXPECT_EQ(scene.cell(2, 3), "16");
  for (uint32_t c = 0; c < 5; ++c) {
    auto *record = dynamic_cast<KOT_Coded_Value_Record *>(scene.store->get_HK_column_value_records()->elements[c]);
    ASSERT_NE(record, nullptr) << c;
    // Besides its texts, each of the five columns must have a value record of the same length. The
    // assertion before it stops the test at the first column without a record.
    EXPECT_EQ(record->get_KOT_element_count(), 15u) << c;
  }
  // Removing the store: the label says so.
  scene.type_popup->HK_select_item_at_index(0);
  // The null answer counts as consent here too, so item 0 removes the store at once. With no store
  // left there is no current column either, hence -1.
  scene.editor->HKE_apply_table_data_type(nullptr);
  EXPECT_EQ(scene.editor->get_HKE_table_store(), nullptr);
  EXPECT_EQ(scene.label(0), "There Is No Table Data Store");
  EXPECT_EQ(scene.editor->get_HKE_current_column(), -1);
}

TEST(TableEditor, ColumnIndexIsCheckedAgainstItsLimits) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  // The user types indexes from 1 and the inspector stores them from 0, so "1000" becomes 999 and
  // "2" becomes 1. Both limits, 1 and 1000, are valid. Text that is no number gets the message for
  // values below 1. The refused cases stand first, while the current column is still 0 from
  // attaching.
  const struct {
    const char *typed;
    int32_t current;
    const char *message;
  } cases[] = {
      {"0", 0, "The column index must be greater than or equal to 1.\n"},
      {"1001", 0, "The column index must be less than or equal to 1000.\n"},
      {"abc", 0, "The column index must be greater than or equal to 1.\n"},
      {"1000", 999, nullptr},
      {"2", 1, nullptr},
  };
  for (const auto &c : cases) {
    // Clears what the previous case reported; otherwise the count of 1 would fail from the second
    // refused case on.
    scene.companion->messages.clear();
    type_into(scene.column_field.get(), c.typed);
    scene.editor->HKE_choose_column_index(scene.column_field.get());
    EXPECT_EQ(scene.editor->get_HKE_current_column(), c.current) << c.typed;
    if (c.message) {
      ASSERT_EQ(scene.companion->messages.size(), 1u) << c.typed;
      EXPECT_EQ(scene.companion->messages[0], c.message);
      // The field shows the current column again.
      EXPECT_EQ(text_of(scene.column_field.get()), std::to_string(c.current + 1)) << c.typed;
    } else {
      EXPECT_TRUE(scene.companion->messages.empty()) << c.typed;
    }
  }
}

TEST(TableEditor, RemovingTheTextFormatterResetsTheTypeWithABlueReminder) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.editor->HKE_show_current_column();  // column 0 is a text column
  EXPECT_EQ(scene.label(2), "Ordinal Operations Based On Lexical Order");
  // The column must have a validator to begin with, or removing it would prove nothing.
  ASSERT_NE(scene.store->HK_validator_of_column(0), nullptr);
  scene.editor->HKE_fill_formatter_operations_popup();
  ASSERT_EQ(scene.formatters->get_HK_item_count(), 6u);
  EXPECT_EQ(scene.formatters->HK_item_at_index(1)->get_HK_title()->KOF_utf8_value(), "Remove Text Formatter");
  scene.formatters->HK_select_item_at_index(1);
  scene.editor->HKE_choose_formatter_operation(scene.formatters.get());
  // Removing the formatter also sets the column's edit type back to 0. From then on its order is
  // decimal and no longer lexical, which is what the reminder in label 2 tells the user.
  EXPECT_EQ(scene.store->HK_edit_type_of_column(0), 0u);
  EXPECT_EQ(scene.label(2), "Reminder: Ordinal Operations Based On Decimal Interpretation");
  auto *draw = dynamic_cast<HK_Label_Draw *>(scene.labels[2]->draw_part);
  ASSERT_NE(draw, nullptr);
  // The colour is read from the label's draw part. Components 0, 0 and 1 are the blue of the
  // reminder.
  const KOT_Color_Record color = draw->get_HK_text_color()->color;
  EXPECT_EQ(color.component_1, 0);
  EXPECT_EQ(color.component_2, 0);
  EXPECT_EQ(color.component_3, 1);
  // Number type: the formatter control is titled with a sample number.
  scene.format_type->HK_select_item_at_index(2);
  type_into(scene.column_field.get(), "2");
  scene.editor->HKE_choose_column_format_type(scene.format_type.get());
  EXPECT_EQ(scene.editor->get_HKE_formatter_title()->KOF_utf8_value(), "3.14159");
}

TEST(TableEditor, CellsAreEditedOneAtATime) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  type_into(scene.column_field.get(), "3");
  // Selects column index 2, one past the two columns of the sample, so the cell looked at next has
  // no content. Row 3 and column 2 are shown as "Row: 4 Column: 3".
  scene.editor->HKE_choose_column_index(scene.column_field.get());
  scene.editor->current_row = 3;
  scene.editor->current_cell_column = 2;
  scene.editor->HKE_show_cell_information();
  EXPECT_EQ(scene.label(1), "Row: 4 Column: 3 (Empty Cell)");
  // Letters in the number column are refused and the cell keeps its text.
  scene.editor->current_row = 1;
  scene.editor->current_cell_column = 1;
  type_into(scene.cell_field.get(), "abc");
  scene.editor->HKE_press_enter(nullptr);
  // One message and an unchanged "30" belong together: the check happens before the store is
  // written, so a refused entry leaves no trace in the table.
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0], "The cell value must be a valid decimal number.\n");
  EXPECT_EQ(scene.cell(1, 1), "30");
  type_into(scene.cell_field.get(), "31");
  scene.editor->HKE_press_enter(nullptr);
  EXPECT_EQ(scene.cell(1, 1), "31");
  // An empty text empties an earlier cell and removes the last one.
  const uint32_t rows = scene.store->HK_number_of_elements_in_column(0);
  scene.editor->current_cell_column = 0;
  scene.editor->current_row = 1;
  type_into(scene.cell_field.get(), "");
  scene.editor->HKE_press_enter(nullptr);
  EXPECT_EQ(scene.store->HK_number_of_elements_in_column(0), rows);
  EXPECT_EQ(scene.cell(0, 1), "");
  // Only the row changes; the empty text typed above is entered once more, now into the last cell.
  scene.editor->current_row = int32_t(rows) - 1;
  scene.editor->HKE_press_enter(nullptr);
  EXPECT_EQ(scene.store->HK_number_of_elements_in_column(0), rows - 1);
  // Insert stores the cell and adds an empty cell below in that column only.
  scene.editor->current_row = 0;
  type_into(scene.cell_field.get(), "Top");
  // The length of the neighbouring column before the insertion. An insertion shifts cells in its
  // own column and must leave this number alone.
  const uint32_t other = scene.store->HK_number_of_elements_in_column(1);
  scene.editor->HKE_press_insert(nullptr);
  EXPECT_EQ(scene.cell(0, 0), "Top");
  EXPECT_EQ(scene.cell(0, 1), "");
  // The insertion also moves on to the new empty cell, so the next entry would go below "Top".
  EXPECT_EQ(scene.editor->current_row, 1);
  EXPECT_EQ(scene.store->HK_number_of_elements_in_column(1), other);
  // Delete moves the later cells of the column up.
  scene.editor->current_row = 0;
  // Row 0 held "Top" and row 1 the empty cell from the insertion. With row 0 deleted the empty
  // cell moves up, so row 0 now reads as empty.
  scene.editor->HKE_press_delete(nullptr);
  EXPECT_EQ(scene.cell(0, 0), "");
}

TEST(TableEditor, TheCellButtonsAndTheFormulaControlSayWhatTheyDo) {
  Table_Scene scene;
  HKET_Asking_Table_Editor &e = *scene.editor;
  // The buttons are put into the outlets by hand, so the host is marked as not hosting before the
  // controls are refreshed. An inspector without a host is passed over.
  if (e.get_HKE_tab_host()) e.get_HKE_tab_host()->is_hosted = 0;
  const struct {
    // A pointer to a member names the outlet itself, so one table can set the outlets, check them
    // and clear them again.
    ZQ_Root *HKE_Table_Editor::*outlet;
    const char *message;
  } cases[] = {{&HKE_Table_Editor::enter_button, "Enter Value To Table Cell"},
               {&HKE_Table_Editor::revert_button, "Revert To Table Cell Value"},
               {&HKE_Table_Editor::insert_button, "Enter And Insert New Row"},
               {&HKE_Table_Editor::delete_button, "Delete Cell Value From Table"},
               {&HKE_Table_Editor::next_row_button, "Advance Cell To Next Row"},
               {&HKE_Table_Editor::previous_row_button, "Advance Cell To Previous Row"},
               {&HKE_Table_Editor::next_column_button, "Advance Cell To Next Column"},
               {&HKE_Table_Editor::previous_column_button, "Advance Cell To Previous Column"},
               {&HKE_Table_Editor::formula_formatter, "Assign Formula"}};
  std::vector<ZQ_Ref<HK_Button_Behavior>> buttons;
  for (const auto &c : cases) {
    // The vector owns the buttons, while the outlets get plain pointers. It is filled in the order
    // of the cases, so buttons[i] belongs to cases[i] in the check below.
    buttons.emplace_back(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->HK_init_with_public_graphic(nullptr)));
    e.*c.outlet = buttons.back().get();
  }
  e.HKE_update_controls();
  for (size_t i = 0; i < buttons.size(); ++i) {
    KOF_Widestring *message = buttons[i]->get_HK_message_text();
    ASSERT_NE(message, nullptr) << cases[i].message;
    EXPECT_EQ(message->KOF_utf8_value(), cases[i].message);
  }
  // The button vector is destroyed before the scene, since it was declared later. Without this
  // step the inspector would still point at freed buttons while it is being released.
  for (const auto &c : cases) e.*c.outlet = nullptr;
}

TEST(TableEditor, ARepresentationOutsideEveryListHasNoPreviousArrangerAndIsReported) {
  Table_Scene scene;
  // The circle is created without a parent, so no graphic list contains it and a search for a
  // neighbour in its list has nowhere to look.
  ZQ_Ref<KOT_Graphic_Master> loose(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Arranger> arranger(static_cast<KOT_Arranger *>((new KOT_Arranger)->KOF_init()));
  arranger->master = loose.get();
  // The search starts from the new arranger, so it is set directly and no representation has to be
  // built. It is a borrowed pointer.
  scene.editor->new_arranger = arranger.get();
  const std::string written = stderr_of([&] { scene.editor->HKE_find_previous_arranger(); });
  EXPECT_EQ(scene.editor->previous_arranger, nullptr);
  EXPECT_NE(written.find("Reverse key for current arranger does not exist."), std::string::npos) << written;
  // The local arranger is destroyed before the scene, so the inspector must let go of it here.
  scene.editor->new_arranger = nullptr;
}

TEST(TableEditor, SortsPutEmptyCellsLastAscendingAndFirstDescending) {
  // The expected lists come from the column 3, empty, 1, 2. Ascending gives 1, 2, 3, empty, and
  // descending is the exact reverse with the empty cell in front. The last case sorts one column
  // alone, and the other column must keep its three cells.
  const struct {
    uint32_t operation;
    uint8_t column_only;
    std::vector<std::string> sorted, other;
  } cases[] = {
      {HKE_TABLE_SORT_ASCENDING, 0, {"1", "2", "3", ""}, {}},
      {HKE_TABLE_SORT_DESCENDING, 0, {"", "3", "2", "1"}, {}},
      {HKE_TABLE_SORT_ASCENDING, 1, {"1", "2", "3", ""}, {"a", "b", "c"}},
  };
  // Every case gets a scene of its own, because a sort changes the store for good.
  for (const auto &c : cases) {
    Table_Scene scene;
    ASSERT_NE(scene.table, nullptr);
    scene.set_column(0, {"a", "b", "c"});  // shorter: padded by a whole-table sort
    scene.set_column(1, {"3", "", "1", "2"});
    scene.store->HK_set_edit_type_of_column(0, 1);
    type_into(scene.column_field.get(), "2");
    scene.editor->HKE_choose_column_index(scene.column_field.get());
    // Adding 1000 to the operation turns a whole-table sort into a sort of the current column
    // alone; the sort method reads both facts from this one number.
    scene.editor->set_HKE_pending_column_operation(c.operation + (c.column_only ? 1000 : 0));
    scene.editor->HKE_sort_column_values();
    EXPECT_EQ(scene.column(1), c.sorted) << c.operation << " " << int(c.column_only);
    if (c.column_only) {
      EXPECT_EQ(scene.column(0), c.other);
    } else {
      // The text column had three cells and the sorted one four. Rows can move as a whole only
      // when the lengths match, so the shorter column is filled up to 4.
      EXPECT_EQ(scene.column(0).size(), 4u);
    }
  }
  // Texts sort without regard to case.
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.set_column(0, {"b", "A", "c"});
  // Sets the column directly instead of typing an index, as the field and its checks have a test
  // of their own.
  scene.editor->set_HKE_current_column(0);
  scene.editor->set_HKE_pending_column_operation(HKE_TABLE_COLUMN_SORT_ASCENDING);
  scene.editor->HKE_sort_column_values();
  EXPECT_EQ(scene.column(0), (std::vector<std::string>{"A", "b", "c"}));
}

TEST(TableEditor, AWholeTableSortMovesEveryColumnWithItsRows) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.set_column(0, {"x3", "x-", "x1"});  // one shorter than the sorted column
  scene.set_column(1, {"3", "", "1", "2"});
  scene.editor->set_HKE_current_column(1);
  scene.editor->set_HKE_pending_column_operation(HKE_TABLE_SORT_ASCENDING);
  scene.editor->HKE_sort_column_values();
  EXPECT_EQ(scene.column(1), (std::vector<std::string>{"1", "2", "3", ""}));
  // Ascending order takes the old rows 2, 3, 0 and 1. The text column has no row 3, so it is
  // padded with an empty cell and follows as x1, empty, x3, x-. The row of the empty number, x-,
  // comes last.
  EXPECT_EQ(scene.column(0), (std::vector<std::string>{"x1", "", "x3", "x-"}));
}

TEST(TableEditor, ComparisonsOrderNotANumber) {
  const double nan = std::nan("");
  // The codes read as 1 for equal, 2 for a before b and 3 for b before a. Not-a-number equals
  // itself and ranks above a number: 1 against it gives 2 ascending and 3 descending. That puts it
  // last ascending and first descending, on the same side as the empty cells in the sorts above.
  // Without this rule a sort would have no consistent order.
  const struct {
    double a, b;
    uint32_t ascending, descending;
  } cases[] = {{1, 2, 2, 3}, {2, 1, 3, 2}, {1, 1, 1, 1}, {nan, nan, 1, 1}, {1, nan, 2, 3}, {nan, 1, 3, 2}};
  for (const auto &c : cases) {
    EXPECT_EQ(HKE_compare_ascending(c.a, c.b), c.ascending) << c.a << " " << c.b;
    EXPECT_EQ(HKE_compare_descending(c.a, c.b), c.descending) << c.a << " " << c.b;
  }
}

TEST(TableEditor, ALineGraphFromTwoColumnsAddsACurveToTheNearestGraph) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.editor->HKE_show_spreadsheet_tab();
  auto *graph = dynamic_cast<HK_Graph *>(scene.editor->get_HKE_nearest_graph());
  ASSERT_NE(graph, nullptr);
  HK_Graphic_List *data = HK_graphic_list_of(graph->get_HK_data_foreground_layer());
  const uint32_t before = data->get_HK_graphic_count();
  // The sample's own charts already read this column, so the test compares with the earlier count
  // and not with a fixed number.
  const uint32_t readers = scene.store->HK_arranger_count_of_column(1);
  scene.editor->set_HKE_y_column(1);
  scene.editor->HKE_fill_representations_popup();
  // Item 1 is the first representation, which is why later tests select 1 plus a representation
  // constant.
  ASSERT_EQ(scene.representations->get_HK_item_count(), 7u);
  EXPECT_EQ(scene.representations->HK_item_at_index(1)->get_HK_title()->KOF_utf8_value(), "Fulfill Line Graph");
  ZQP_Bitmap page_before, page_after;
  // The page is drawn to pixels before and after the curve is built, because a curve could be in
  // the list and still not appear on the page.
  stderr_of([&] { HK_draw_document_page_pixels(scene.document.get(), 1, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, &page_before); });
  scene.representations->HK_select_item_at_index(1);
  scene.editor->HKE_choose_representation(scene.representations.get());
  ASSERT_EQ(data->get_HK_graphic_count(), before + 1);
  KOT_Graphic_Master *curve = data->HK_graphic_at_index(data->get_HK_graphic_count() - 1);
  auto *source = dynamic_cast<HK_Function_Source *>(curve->source_part);
  ASSERT_NE(source, nullptr);
  // There is one point per row of the column. Point 1 has the height 30, the text of cell (1, 1)
  // read as a number.
  ASSERT_EQ(source->get_HK_points()->count, 5u);
  EXPECT_EQ(source->get_HK_points()->elements[1].y, 30);
  // The curve is entered as a reader of the column. This registration is what lets the cell edit
  // further down move its point.
  EXPECT_EQ(scene.store->HK_arranger_count_of_column(1), readers + 1);
  stderr_of([&] { HK_draw_document_page_pixels(scene.document.get(), 1, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, &page_after); });
  EXPECT_NE(page_before.pixels, page_after.pixels);
  // Editing a cell of the column moves the curve's point.
  scene.editor->current_row = 1;
  scene.editor->current_cell_column = 1;
  type_into(scene.cell_field.get(), "12");
  scene.editor->HKE_press_enter(nullptr);
  // Nobody touches the curve between the entry and this line, so the new height of 12 has to come
  // from the store telling its readers.
  EXPECT_EQ(source->get_HK_points()->elements[1].y, 12);
  // Without a y column nothing is built.
  scene.editor->set_HKE_y_column(-1);
  // The popup still stands on the line graph. The missing y column alone must stop the build, so
  // the count stays at the one curve added above.
  scene.editor->HKE_choose_representation(scene.representations.get());
  EXPECT_EQ(data->get_HK_graphic_count(), before + 1);
}

TEST(TableEditor, AScatterGraphMarksItsPointsWithFilledCircles) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.editor->HKE_show_spreadsheet_tab();
  auto *graph = dynamic_cast<HK_Graph *>(scene.editor->get_HKE_nearest_graph());
  ASSERT_NE(graph, nullptr);
  HK_Graphic_List *data = HK_graphic_list_of(graph->get_HK_data_foreground_layer());
  const uint32_t before = data->get_HK_graphic_count();
  scene.editor->set_HKE_y_column(1);
  scene.editor->HKE_fill_representations_popup();
  scene.representations->HK_select_item_at_index(2);
  scene.editor->HKE_choose_representation(scene.representations.get());
  ASSERT_EQ(data->get_HK_graphic_count(), before + 1);
  // New graphics go to the end of the list, so the count from before is also the index of the
  // scatter graph.
  auto *draw = dynamic_cast<HK_Scatter_Draw *>(data->HK_graphic_at_index(before)->draw_part);
  ASSERT_NE(draw, nullptr);
  ASSERT_NE(draw->get_HK_point_tag(), nullptr);
  EXPECT_EQ(draw->get_HK_point_tag()->get_HK_draws_markers(), 1);
  KOT_Graphic_Master *marker = draw->get_HK_point_tag()->get_HK_marker_graphic();
  ASSERT_NE(dynamic_cast<HK_Circle *>(marker), nullptr);
  const KOT_Rectangle frame = marker->bounds_part->bounds.reference;
  // Width and height are taken as differences of the edges, so the check does not depend on where
  // the marker's own origin lies.
  EXPECT_EQ(frame.maximum.x - frame.minimum.x, 5);
  EXPECT_EQ(frame.maximum.y - frame.minimum.y, 5);
  HK_Graphic_Attributes *attributes = dynamic_cast<HK_Graphic_Draw *>(marker->draw_part)->attributes;
  EXPECT_EQ(attributes->get_HK_fill_mode(), 1u);
  const KOT_Color_Record fill = attributes->get_HK_fill_color()->color;
  // The components are decimal fractions without an exact binary form, so they are compared with
  // float tolerance.
  EXPECT_FLOAT_EQ(fill.component_1, 0.28f);
  EXPECT_FLOAT_EQ(fill.component_2, 0.67f);
  EXPECT_FLOAT_EQ(fill.component_3, 1.0f);
}

TEST(TableEditor, ASecondBarChartStacksOnTheFirstWithoutAPanel) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.editor->HKE_show_spreadsheet_tab();
  auto *graph = dynamic_cast<HK_Graph *>(scene.editor->get_HKE_nearest_graph());
  ASSERT_NE(graph, nullptr);
  const uint32_t readers = scene.store->HK_arranger_count_of_column(1);
  // The x column is the text column and the y column holds the numbers. The made chart must report
  // the same two columns back further down.
  scene.editor->set_HKE_x_column(0);
  scene.editor->set_HKE_y_column(1);
  scene.editor->HKE_fill_representations_popup();
  scene.representations->HK_select_item_at_index(1 + HKE_TABLE_BAR_CHART);
  scene.editor->HKE_choose_representation(scene.representations.get());
  EXPECT_EQ(scene.store->HK_arranger_count_of_column(1), readers + 1);
  auto *made = dynamic_cast<HK_Bar_Chart_Listing *>(scene.editor->get_HKE_new_arranger());
  ASSERT_NE(made, nullptr);
  // The earlier chart is one that the sample page already has. The inspector finds it while
  // building the new one, and its bar width is what the new chart is compared with.
  auto *first = dynamic_cast<HK_Bar_Chart_Listing *>(scene.editor->get_HKE_previous_arranger());
  ASSERT_NE(first, nullptr);
  // No panel answers as none: the new chart stacks and takes the first one's width.
  EXPECT_EQ(made->get_HK_stacks_bars(), 1);
  EXPECT_EQ(made->get_HK_bar_width(), first->get_HK_bar_width());
  // The options a new chart is made with: bars, not extruded, no cluster,
  // a locked group that may be inspected.
  EXPECT_EQ(made->get_HK_bar_orientation(), uint32_t(HK_BAR_HORIZONTAL));
  EXPECT_EQ(made->get_HK_draws_extrusion(), 0);
  EXPECT_EQ(made->get_HK_cluster_index(), HK_LISTING_NO_INDEX);
  EXPECT_EQ(made->get_HK_amplitude_column(), 1u);
  EXPECT_EQ(made->get_HK_x_column(), 0u);
  ASSERT_NE(made->get_KOT_master(), nullptr);
  EXPECT_EQ(made->get_KOT_master()->edit_part->get_KOT_is_locked(), 1);
  EXPECT_EQ(made->get_KOT_master()->edit_part->get_KOT_is_inspectable(), 1);
}

TEST(TableEditor, APieChartBesideTheTableIsMadeWithItsOptions) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.editor->HKE_show_spreadsheet_tab();
  scene.editor->set_HKE_y_column(1);
  // A pie takes a label column where the graphs take an x column; its texts come from column 0 and
  // its amounts from column 1.
  scene.editor->set_HKE_label_column(0);
  scene.editor->HKE_fill_representations_popup();
  scene.representations->HK_select_item_at_index(1 + HKE_TABLE_PIE_CHART);
  scene.editor->HKE_choose_representation(scene.representations.get());
  auto *pie = dynamic_cast<HK_Pie_Chart_Listing *>(scene.editor->get_HKE_new_arranger());
  ASSERT_NE(pie, nullptr);
  EXPECT_EQ(pie->get_HK_amplitude_column(), 1u);
  EXPECT_EQ(pie->get_HK_label_column(), 0u);
  EXPECT_EQ(pie->get_HK_color_source(), uint32_t(HK_CHART_COLOR_APPLICATION));
  // Gathered in the order extruded, separated, maximum offset, stroked, restyled. Of these only
  // the stroke is on, so a single comparison covers the five flags.
  const uint8_t flags[] = {pie->get_HK_is_extruded(), pie->get_HK_separates_wedges(), pie->get_HK_offsets_maximum(),
                           pie->get_HK_strokes_wedges(), pie->get_HK_restyles_wedges()};
  EXPECT_EQ(std::vector<uint8_t>(std::begin(flags), std::end(flags)), (std::vector<uint8_t>{0, 0, 0, 1, 0}));
  KOT_Graphic_Master *group = pie->get_KOT_master();
  ASSERT_NE(group, nullptr);
  uint8_t resize[6] = {};
  // Fills an array of six that the caller provides. It starts at zero, so the two ones expected
  // below must have been written by the call.
  group->container_part->get_KOT_auto_resize_flags(resize);
  EXPECT_EQ(std::vector<uint8_t>(resize, resize + 6), (std::vector<uint8_t>{0, 1, 0, 0, 1, 0}));
  // The pie does not go into a graph's data layer like the curves. Its group hangs directly on the
  // page's layer, beside the table.
  EXPECT_EQ(group->owner_graphic, scene.layer);
}

TEST(TableEditor, OneUndoTakesANewRepresentationAwayPixelEqual) {
  const struct {
    uint32_t item;
    int32_t x_column;
  } cases[] = {{1 + HKE_TABLE_LINE_GRAPH, -1}, {1 + HKE_TABLE_SCATTER_GRAPH, -1}};
  for (const auto &c : cases) {
    Table_Scene scene;
    ASSERT_NE(scene.table, nullptr);
    // Undo reaches the history of the graphic focused in the root layer.
    ZQ_Root *root = nullptr;
    // The root layer is asked for by method name and the result is written to root. The assertion
    // that follows ends the test if no graphic came back.
    KOT_send_for(scene.page_layer, "get_HK_root_layer", '@', &root);
    auto *root_layer = dynamic_cast<KOT_Graphic_Master *>(root);
    ASSERT_NE(root_layer, nullptr);
    auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(root_layer->edit_part);
    ASSERT_NE(layer_edit, nullptr);
    layer_edit->set_HK_focused_graphic(scene.table);
    // Made before the representation, the change that it will have to take back.
    ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(scene.page_layer));
    scene.editor->HKE_show_spreadsheet_tab();
    auto *graph = dynamic_cast<HK_Graph *>(scene.editor->get_HKE_nearest_graph());
    ASSERT_NE(graph, nullptr);
    HK_Graphic_List *data = HK_graphic_list_of(graph->get_HK_data_foreground_layer());
    const uint32_t before = data->get_HK_graphic_count();
    const uint32_t readers = scene.store->HK_arranger_count_of_column(1);
    // Each call draws into a bitmap of its own and returns the pixels, so an earlier picture is
    // not overwritten by a later one. What the drawing prints is dropped.
    auto draw_page = [&] {
      ZQP_Bitmap bitmap;
      stderr_of([&] {
        HK_draw_document_page_pixels(scene.document.get(), 1, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, &bitmap);
      });
      return bitmap.pixels;
    };
    // The sample's graphs are laid out by hand: one table edit first lets
    // them follow their data, as they do after every edit.
    scene.store->HK_start_access(HK_TABLE_ACCESS_EDIT);
    scene.store->HK_mark_column_arrangers();
    scene.store->HK_end_access(HK_TABLE_ACCESS_EDIT);
    // Taken after the table edit above, so the charts have already settled. Taken earlier, the
    // picture could differ from the undone page because of their layout and not because of the
    // representation.
    const std::vector<uint8_t> page_before = draw_page();
    scene.editor->set_HKE_x_column(c.x_column);
    scene.editor->set_HKE_y_column(1);
    scene.editor->HKE_fill_representations_popup();
    scene.representations->HK_select_item_at_index(c.item);
    scene.editor->HKE_choose_representation(scene.representations.get());
    ASSERT_EQ(data->get_HK_graphic_count(), before + 1) << c.item;
    EXPECT_NE(draw_page(), page_before) << c.item;
    // A single undo must take back everything the build did: the graphic in the list, its
    // registration as a reader of the column and its pixels on the page. Leaving the reader behind
    // would keep a removed graphic tied to the store.
    ASSERT_EQ(undo->HK_undo(), 1) << c.item;
    EXPECT_EQ(data->get_HK_graphic_count(), before) << c.item;
    EXPECT_EQ(scene.store->HK_arranger_count_of_column(1), readers) << c.item;
    const std::vector<uint8_t> page_undone = draw_page();
    // Compared as a plain condition, so a failure names the case and does not print pixel values.
    EXPECT_TRUE(page_undone == page_before) << c.item;
  }
}

TEST(TableEditor, RepresentationsTakeEventsWhileTheTableIsActive) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.editor->HKE_show_spreadsheet_tab();
  // The store keeps one array of arrangers per column. Entry 1 lists the readers of the number
  // column, and its first arranger belongs to a chart of the sample page.
  KOF_Object_Array *column = dynamic_cast<KOF_Object_Array *>(scene.store->get_HK_column_arrangers()->elements[1]);
  ASSERT_NE(column, nullptr);
  ASSERT_GT(column->length, 0u);
  KOT_Graphic_Master *chart = dynamic_cast<KOT_Arranger *>(column->elements[0])->get_KOT_master();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->script_part->get_KOT_public_object(), nullptr);
  // Changing the button's state does not tell the inspector; it reads the state from the sender in
  // the next call. The same pair of calls switches it off further down.
  scene.active->HK_update_state(1);
  scene.editor->HKE_choose_active(scene.active.get());
  EXPECT_NE(chart->script_part->get_KOT_public_object(), nullptr);
  // A representation made while active takes events at once.
  scene.editor->set_HKE_y_column(1);
  scene.editor->HKE_fill_representations_popup();
  scene.representations->HK_select_item_at_index(1 + HKE_TABLE_LINE_GRAPH);
  scene.editor->HKE_choose_representation(scene.representations.get());
  KOT_Graphic_Master *curve = scene.editor->get_HKE_new_arranger()->get_KOT_master();
  ASSERT_NE(curve, nullptr);
  EXPECT_NE(curve->script_part->get_KOT_public_object(), nullptr);
  scene.active->HK_update_state(0);
  scene.editor->HKE_choose_active(scene.active.get());
  // Switching off must reach the charts that were there before and the curve made in between; a
  // leftover public object would go on taking events.
  EXPECT_EQ(chart->script_part->get_KOT_public_object(), nullptr);
  EXPECT_EQ(curve->script_part->get_KOT_public_object(), nullptr);
}

TEST(TableEditor, MovingTheTableSelectionClampsAtZeroOnly) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.editor->HKE_show_spreadsheet_tab();
  // The selection lives in the event qualifier, which is reached through the public object on the
  // table's script part. The assertion below ends the test if it is of another class.
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(
      dynamic_cast<ZQPUBLIC_Graphic *>(scene.table->script_part->get_KOT_public_object())->get_HK_control_behavior());
  ASSERT_NE(qualifier, nullptr);
  // Each case starts at row 2, column 1. Five rows up would be -3 and stops at 0, and three
  // columns left would be -2 and stops at 0 as well. Forty columns right gives 41, far past the
  // two columns of the table, because there is no upper limit.
  const struct {
    int32_t rows, columns;
    uint32_t row, column;
  } cases[] = {{1, 0, 3, 1}, {-5, 0, 0, 1}, {0, -3, 2, 0}, {0, 40, 2, 41}, {-1, 1, 1, 2}};
  for (const auto &c : cases) {
    // The start cell is selected again for each case, so the moves do not add up. This pair holds
    // the row first and the column second, the reverse of the scene's cell().
    qualifier->HK_select_table_index(KOT_Index_Pair{2, 1});
    ASSERT_EQ(qualifier->get_HK_selected_cell().index_1, 2u);
    qualifier->HK_move_table_selection_columns_mode(c.rows, c.columns, 1);
    EXPECT_EQ(qualifier->get_HK_selected_cell().index_1, c.row) << c.rows << " " << c.columns;
    EXPECT_EQ(qualifier->get_HK_selected_cell().index_2, c.column) << c.rows << " " << c.columns;
  }
  // Without a selected cell nothing moves.
  qualifier->HK_clear_table_selection();
  qualifier->HK_move_table_selection_columns_mode(1, 1, 1);
  // 0xFFFFFFFF marks that no cell is selected. Adding one row to it would wrap round to 0 and
  // select the first row, so the move has to check for it first.
  EXPECT_EQ(qualifier->get_HK_selected_cell().index_1, 0xFFFFFFFFu);
}

TEST(TableEditor, TheSpreadsheetLayoutHoldsEveryControlItBinds) {
  const char *const needed[] = {
      "is_active_button", "table_data_type_pub", "preconfigured_type_pub", "minimum_table_length_label",
      "column_index_text_field", "column_index_stepper", "column_header_text_field", "column_operation_pub",
      "formula_formatter", "does_formatting_button", "can_edit_button", "column_dimension_pub", "column_unit_pub",
      "current_column_info_label", "current_column_value_label", "current_column_formatting_label",
      "ordinal_operation_label", "column_format_type_pub", "column_formatter_button", "formatter_operation_pub",
      "x_column_index_pub", "y_column_index_pub", "label_column_index_pub", "representation_operation_pub",
      "cell_information_label", "cell_value_text_field", "enter_button", "revert_button", "insert_button",
      "delete_button", "next_row_button", "previous_row_button", "next_column_button", "previous_column_button",
      "column_offset_slider", "column_offset_text_field", "column_offset_stepper", "row_offset_slider",
      "row_offset_text_field", "row_offset_stepper", "edit_menu_pub"};
  std::vector<std::string> written;
  // Looks the layout up by name and collects its element names, a list that ends with a null
  // pointer. If the layout is not found, the collection stays empty and every needed name is
  // reported.
  for (uint32_t i = 0; i < HKE_data_template_count(); ++i)
    if (std::string(HKE_data_template_name_at(i)) == "HKDE_Table_Editor_Spreadsheet")
      for (const char *const *n = HKE_data_template_names_of(i); *n; ++n) written.emplace_back(*n);
  // A failed expectation does not end the test, so one run lists all the missing names together.
  for (const char *name : needed)
    EXPECT_NE(std::find(written.begin(), written.end(), name), written.end()) << name;
  // The templates are written to a temporary folder, and the check is for one file per layout that
  // carries the layout's name.
  ZQ_Temporary_Folder folder{"hke_table_templates"};
  ZQ_Ref<KOF_String> resources(KOF_new_string(folder.file("Resources").c_str()));
  stderr_of([&] { ASSERT_EQ(HKE_write_data_templates(resources.get()), 1); });
  for (const char *name : {"HKDE_Table_Editor_Spreadsheet", "HKDE_Table_Editor_Graphics", "HKD_Table_Overview",
                           "HKDE_Table_Editor_Prototypes_Financials"})
    EXPECT_TRUE(std::filesystem::exists(folder.file("Resources/") + name + ".zqibook")) << name;
}

TEST(TableEditor, ChangingTheStoreAsksFirstAndCancelKeepsIt) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.editor->has_alert = 1;
  scene.type_popup->HK_select_item_at_index(0);
  // Choosing only puts the question. The store stays untouched until the answer arrives through
  // HKE_apply_table_data_type.
  scene.editor->HKE_choose_table_data_type(scene.type_popup.get());
  EXPECT_EQ(scene.editor->alert->get_KOT_title_string()->KOF_utf8_value(), "Change Data Store?");
  EXPECT_NE(scene.editor->alert->get_KOT_message_string()->KOF_utf8_value().find("permenantly erased"),
            std::string::npos);
  scene.editor->HKE_apply_table_data_type(answer_with(KOT_ANSWER_SECOND).get());
  EXPECT_EQ(scene.editor->get_HKE_table_store(), scene.store);
  // The popup had already moved to item 0 when the question came up. After a cancel it is set back
  // to item 1, so that it shows the store that is still there.
  EXPECT_EQ(scene.type_popup->get_HK_selected_index(), 1u);
  // "Change Store" on item 1 replaces the store by an empty one the source owns.
  scene.type_popup->HK_select_item_at_index(1);
  scene.editor->HKE_choose_table_data_type(scene.type_popup.get());
  scene.editor->HKE_apply_table_data_type(answer_with(KOT_ANSWER_FIRST).get());
  HK_Table_Edit *fresh = scene.editor->get_HKE_table_store();
  ASSERT_NE(fresh, nullptr);
  // The sample store had columns, so a count of 0 shows that this is a new, empty store.
  EXPECT_EQ(fresh->get_HK_number_of_columns(), 0u);
  auto *source = dynamic_cast<HK_Data_Table_Source *>(scene.table->source_part);
  EXPECT_EQ(source->get_HK_table_data(), fresh);
  // The table's source owns the new store, so the inspector's pointer to it is a borrowed one.
  EXPECT_EQ(source->get_HK_owns_table_data(), 1);
  // Without a store, item 1 makes one at once.
  scene.type_popup->HK_select_item_at_index(0);
  scene.editor->HKE_choose_table_data_type(scene.type_popup.get());
  scene.editor->HKE_apply_table_data_type(answer_with(KOT_ANSWER_FIRST).get());
  ASSERT_EQ(scene.editor->get_HKE_table_store(), nullptr);
  // There is nothing to lose without a store, so the choice below acts at once: no alert is
  // offered and the apply step is not called.
  scene.editor->has_alert = 0;
  scene.type_popup->HK_select_item_at_index(1);
  scene.editor->HKE_choose_table_data_type(scene.type_popup.get());
  EXPECT_NE(scene.editor->get_HKE_table_store(), nullptr);
}

TEST(TableEditor, AColumnInMetresAgainstAnAxisInSecondsBuildsNothing) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.editor->has_alert = 1;
  scene.editor->HKE_show_spreadsheet_tab();
  auto *graph = dynamic_cast<HK_Graph *>(scene.editor->get_HKE_nearest_graph());
  ASSERT_NE(graph, nullptr);
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(graph->get_HK_data_foreground_layer()->draw_part);
  ASSERT_NE(draw, nullptr);
  ASSERT_NE(draw->get_HK_coordinate_mapping(), nullptr);
  HK_Coordinate_Mapping *mapping = draw->get_HK_coordinate_mapping();
  // Kept so that the axis can be given its own unit back at the end.
  const KOF_Dimension_Unit saved = mapping->get_HK_y_unit();
  mapping->set_HK_y_unit(KOF_Dimension_Unit{4, 4});
  ZQ_Ref<KOT_Number_Validator> metres((new KOT_Number_Validator)->KOF_init_with_value_kind(2));
  metres->set_KOT_dimension_unit(KOF_Unit{1, 11});
  // The validator carries the unit, so this gives column 1 a unit that does not fit the one just
  // set on the y axis.
  scene.store->HK_set_validator_for_column_type(metres.get(), 1, 2);
  HK_Graphic_List *data = HK_graphic_list_of(graph->get_HK_data_foreground_layer());
  const uint32_t before = data->get_HK_graphic_count();
  // Set to the other column on purpose. When the build is refused, the inspector goes to the
  // column at fault, and that move from 0 to 1 can be seen only from a different starting point.
  scene.editor->set_HKE_current_column(0);
  scene.editor->set_HKE_y_column(1);
  scene.editor->HKE_fill_representations_popup();
  scene.representations->HK_select_item_at_index(1);
  scene.editor->HKE_choose_representation(scene.representations.get());
  EXPECT_EQ(data->get_HK_graphic_count(), before);
  EXPECT_EQ(scene.editor->get_HKE_current_column(), 1);
  EXPECT_EQ(scene.editor->alert->get_KOT_title_string()->KOF_utf8_value(), "Incompatible Unit");
  // Tests the beginning of the message alone. It names the column as the user counts it, so index
  // 1 appears as #2.
  EXPECT_EQ(scene.editor->alert->get_KOT_message_string()->KOF_utf8_value().rfind(
                "There is a unit mismatch. Column #2 must be ", 0),
            0u);
  // There are only non-fatal checks between the change of the unit and this line, so a failed one
  // does not skip the restore.
  mapping->set_HK_y_unit(saved);
}

TEST(TableEditor, ActiveOffOnOffThenDetachLeavesNothingDangling) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  KOT_Graphic_Script *owner_script = scene.layer->script_part;
  ASSERT_NE(owner_script, nullptr);
  auto *edit = dynamic_cast<HK_Layer_Edit *>(scene.layer->edit_part);
  ASSERT_NE(edit, nullptr);
  // The first step switches off what is already off, which must do no harm. The repeated changes
  // then show that each switch-on sets up the event handling anew and each switch-off clears it
  // fully.
  const struct {
    uint8_t state;
  } steps[] = {{0}, {1}, {0}, {1}, {0}};
  for (const auto &step : steps) {
    scene.active->HK_update_state(step.state);
    scene.editor->HKE_choose_active(scene.active.get());
    EXPECT_EQ(scene.page_layer->get_KOT_does_use_event_qualifiers(), step.state);
    if (step.state) {
      ASSERT_NE(owner_script->get_KOT_public_object(), nullptr);
      // The layer's edit part and its script part must refer to the same object. When switched
      // off, both are expected to be null: if one of them kept its pointer, it would refer to an
      // object that the other had given up.
      EXPECT_EQ(edit->get_HK_event_qualifier(), owner_script->get_KOT_public_object());
    } else {
      EXPECT_EQ(owner_script->get_KOT_public_object(), nullptr);
      EXPECT_EQ(edit->get_HK_event_qualifier(), nullptr);
    }
  }
  scene.active->HK_update_state(1);
  scene.editor->HKE_choose_active(scene.active.get());
  // Detaches while the table is active, without switching off first, and attaches to the same
  // table again. The layer must have its public object afterwards.
  scene.editor->KOT_detach_from_graphic();
  scene.editor->KOT_attach_to_graphic(scene.table);
  EXPECT_NE(owner_script->get_KOT_public_object(), nullptr);
}


// A cell of the sample chart page set from the inspector, undone and
// redone through the layer's history (nothing selected): the table and
// the two bar charts and the pie that read it are drawn as after the edit
// each time. The redo reads the table graphic's whole state, which gave it
// a table data of its own while the charts still read the old one.
TEST(TableEditor, ARedoneCellIsDrawnInEveryChartThatReadsIt) {
  Table_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(scene.page_layer));
  auto draw_page = [&] {
    ZQP_Bitmap bitmap;
    stderr_of([&] {
      HK_draw_document_page_pixels(scene.document.get(), 1, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, &bitmap);
    });
    return bitmap.pixels;
  };
  // Marks the readers once before the first picture, so that the charts are laid out from their
  // data. The undone page can then match it pixel for pixel.
  scene.store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  scene.store->HK_mark_column_arrangers();
  scene.store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  const std::vector<uint8_t> before = draw_page();
  scene.editor->current_row = 1;
  scene.editor->current_cell_column = 1;
  type_into(scene.cell_field.get(), "45");
  scene.editor->HKE_press_enter(nullptr);
  // The later steps are about this value going and coming back, so the test ends here if it was
  // not stored.
  ASSERT_EQ(scene.cell(1, 1), "45");
  const std::vector<uint8_t> entered = draw_page();
  EXPECT_NE(entered, before);
  ASSERT_EQ(undo->HK_undo(), 1);
  EXPECT_EQ(scene.cell(1, 1), "30");
  EXPECT_TRUE(draw_page() == before);
  ASSERT_EQ(undo->HK_redo(), 1);
  auto *source = dynamic_cast<HK_Data_Table_Source *>(scene.table->source_part);
  ASSERT_NE(source, nullptr);
  // Compares object identity and not contents. The charts read the store that the scene knows, so
  // after the redo the table's source must still hold that very object; an equal copy would show
  // 45 in the table while the charts missed later edits. The cast brings both pointers to the same
  // type.
  EXPECT_EQ(source->get_HK_table_data(), static_cast<HK_Table_Data_Source *>(scene.store));
  EXPECT_EQ(scene.cell(1, 1), "45");
  // The redone page must equal the picture taken right after the entry, which covers the table and
  // the charts in one comparison.
  EXPECT_TRUE(draw_page() == entered);
}

}  // namespace table_editor_test
