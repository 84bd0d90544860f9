// The arranger inspectors driven through their controls: the column
// pop-ups of a table, the attach checks, the table association, and the
// bar-chart inspector's width and offset entries on a bar chart of the
// sample chart page.
#include "editors/datagraphics/hke_arranger_editors.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "editors/datagraphics/hke_arranger_legend_editors.h"

#include "arrays/families/kog_point_array.h"

#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/charts/hk_data_kind_listings.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/parts/hk_data_text.h"
#include "engine/tables/listings/hk_legend.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "platform/images/zqp_images.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_charts_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Notes the messages it is asked to show.
class HKET_Arranger_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_Arranger_Companion)
 public:
  // Copies of the texts in the order they were reported. The list grows until a test clears it, so
  // a test that counts the messages of one entry clears it first.
  std::vector<std::string> messages;
  // Held here because the getter below hands out a plain pointer, which stays valid as long as
  // this companion does.
  ZQ_Ref<KOT_Application_Edit_Object> edit_object{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object.get(); }
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *) override { messages.push_back(KOF_text(message)); }
};
ZQ_DEFINE_CLASS(HKET_Arranger_Companion, KOT_Application_Companion_Interface, {}, {})

namespace arranger_editors_test {

ZQ_Ref<HK_Popup_Button_Qualifier> make_popup() {
  // Made without a public graphic and with no items of its own. A test either lets the inspector
  // fill the pop-up or adds blank items first, so that there is an index to select.
  return ZQ_Ref<HK_Popup_Button_Qualifier>(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
}

ZQ_Ref<KOI_Text_Field> make_field() {
  return ZQ_Ref<KOI_Text_Field>(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
}

// Puts the text into the field without calling any action. The test has to call the inspector's
// change operation itself afterwards, with the field as the sender.
void type_into(KOI_Text_Field *field, const std::string &text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  field->KOI_update_to_widestring_value(value.get());
}

// A table of titled columns; an empty cell list leaves the column empty.
ZQ_Ref<HK_Table_Edit> table_of(const std::vector<std::vector<const char *>> &columns,
                               const std::vector<uint32_t> &types) {
  // columns and types run in parallel, so types needs an entry for each column. With {{"A", "B"},
  // {}, {"1", "2"}} and {1, 0, 0} the table gets a text column C1, an empty column C2 and a number
  // column C3.
  ZQ_Ref<HK_Table_Edit> table((new HK_Table_Edit)->KOF_init());
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  for (uint32_t c = 0; c < columns.size(); ++c) {
    // The column is made before its title is set and apart from the cell loop, so a column with an
    // empty cell list still exists and has a title.
    table->HK_ensure_column_at_index(c);
    text->KOF_set_from_utf8("C" + std::to_string(c + 1));
    table->HK_replace_column_title_at_index_with(c, text.get());
    for (uint32_t r = 0; r < columns[c].size(); ++r) {
      text->KOF_set_from_utf8(columns[c][r]);
      // Column and row are packed into one index, column first. HK_table_index_column takes the
      // column out of such an index again.
      table->HK_replace_element_at_with_edit_string(HK_table_index(c, r), text.get());
    }
    table->HK_set_edit_type_of_column(c, types[c]);
  }
  return table;
}

// A copy of what a pop-up item shows, so a test can go on comparing the items after it has left
// the pop-up itself.
struct Item_View {
  std::string title;
  uint8_t enabled;
};

std::vector<Item_View> items_of(HK_Popup_Button_Qualifier *popup) {
  std::vector<Item_View> out;
  for (uint32_t i = 0; i < popup->get_HK_item_count(); ++i) {
    HK_Control_Item *item = popup->HK_item_at_index(i);
    // An item without a title is copied as an empty string, so a comparison fails with a readable
    // message and no null pointer is followed.
    out.push_back({item->get_HK_title() ? item->get_HK_title()->KOF_utf8_value() : std::string(), item->enabled});
  }
  return out;
}

std::string label_text(KOT_Graphic_Master *label) {
  // Gives an empty string both for a graphic that is no label and for a label without text. A test
  // that expects some text then fails at its comparison.
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string();
}

// The sample chart page with a bar-chart inspector attached to the group of
// the first bar chart that reads the page's table.
struct Bar_Scene {
  Shared_Facility_Scope shared;
  Quiet_Log quiet;
  // Read while the members are initialised, before the constructor's body sets mode 1, so the
  // destructor can put back the mode that was in force before the scene.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  KOT_Page_Layer *page_layer = nullptr;
  // This pointer and the listings and the group below it are borrowed from the page that the
  // document holds. They are valid while the document lives, and stay null when the sample page
  // has no such object.
  HK_Table_Edit *store = nullptr;
  HK_Bar_Chart_Listing *bars = nullptr;
  HK_Pie_Chart_Listing *pie = nullptr;
  HK_Table_Listing *legend = nullptr;  // the pie's
  KOT_Graphic_Master *group = nullptr;
  ZQ_Ref<HK_Screen_User_Facility> facility;
  HKET_Arranger_Companion *companion = nullptr;
  ZQ_Ref<HKE_Bar_Chart_Arranger_Editor> editor;
  ZQ_Ref<KOI_Text_Field> width_field = make_field(), offset_field = make_field();
  ZQ_Ref<HK_Stepper_Behavior> width_stepper{
      static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr))};
  ZQ_Ref<HK_Popup_Button_Qualifier> table_popup = make_popup(), x_popup = make_popup(), y_popup = make_popup();
  // A plain pointer that carries one reference. The destructor releases it by hand, after the
  // inspector that points to the label is gone.
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr);

  // The steps build on each other: the document gives the page layer, its active layer is filled
  // with the charts, the filled table leads to the listings, and the inspector is attached last,
  // when its controls and the companion are in place.
  Bar_Scene() {
    KOT_set_run_mode(1);
    // The wrapper takes in what is written to stderr while the document is made. The result is
    // assigned through the captured reference, so it is available after the call.
    stderr_of([&] {
      document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    });
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    page_layer = view->get_KOT_page_layer();
    // The history is set up before the charts are made, because the tests count the steps in a
    // chart group's history and undo one of them.
    page_layer->set_KOT_does_use_history(100);
    auto *layer = dynamic_cast<HK_Layer *>(page_layer->get_KOT_active_layer());
    stderr_of([&] { store = HK_fill_sample_charts_page(layer); });
    KOF_Object_Array *lists = store ? store->get_HK_column_arrangers() : nullptr;
    // The table keeps one list of listings per column, and a chart that reads several columns can
    // turn up in more than one of them. The first listing of each kind wins, and a missing table
    // or list leaves all three pointers null.
    for (uint32_t c = 0; lists && c < lists->get_KOF_length(); ++c)
      if (auto *list = dynamic_cast<KOF_Object_Array *>(lists->KOF_object_array_element_at_index(c)))
        for (uint32_t i = 0; i < list->get_KOF_length(); ++i) {
          ZQ_Root *listing = list->KOF_object_array_element_at_index(i);
          if (!bars) bars = dynamic_cast<HK_Bar_Chart_Listing *>(listing);
          if (!pie) pie = dynamic_cast<HK_Pie_Chart_Listing *>(listing);
          // The cast is enough to tell the legend from the charts, because a bar chart listing is
          // not a kind of HK_Table_Listing. The primary legend inspector refuses it for that very
          // reason.
          if (!legend) legend = dynamic_cast<HK_Table_Listing *>(listing);
        }
    // Stays null when no bar chart was found. The constructor cannot stop a test, so a test that
    // needs the chart asserts on the pointer before using it.
    group = bars ? bars->get_KOT_master() : nullptr;
    facility = ZQ_Ref<HK_Screen_User_Facility>((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    companion = static_cast<HKET_Arranger_Companion *>((new HKET_Arranger_Companion)->KOF_init());
    // The inspector reaches the companion through this facility, which is how its refusals end up
    // in the messages list that the tests read.
    facility->set_KOT_application_companion(companion);
    editor = ZQ_Ref<HKE_Bar_Chart_Arranger_Editor>(static_cast<HKE_Bar_Chart_Arranger_Editor *>(
        (new HKE_Bar_Chart_Arranger_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // The controls are assigned directly, without loading a window. The inspector keeps plain
    // pointers to them, while the scene's references own them.
    editor->bar_width_text_field = width_field.get();
    editor->bar_offset_text_field = offset_field.get();
    editor->bar_width_stepper = width_stepper.get();
    editor->table_name_popup = table_popup.get();
    editor->x_column_index_popup = x_popup.get();
    editor->y_column_index_popup = y_popup.get();
    editor->table_name_label = label;
    if (group) editor->KOT_attach_to_graphic(group);
  }
  ~Bar_Scene() {
    // Letting go of the graphic comes first, while the document and the group still exist. The
    // check is needed because a test may already have dropped the inspector itself.
    if (editor) editor->KOT_release_edit_part();
    // The fields and pop-ups are declared after the inspector, so they would be destroyed before
    // it. Dropping it here keeps its pointers to them valid for as long as it lives.
    editor = ZQ_Ref<HKE_Bar_Chart_Arranger_Editor>();
    label->KOF_release();
    KOT_set_run_mode(saved_mode);
  }
  Bar_Scene(const Bar_Scene &) = delete;
  Bar_Scene &operator=(const Bar_Scene &) = delete;

  // Counts the undo steps of the bar chart's group. The group must not be null, so tests assert on
  // it or on the listing first.
  uint32_t steps() { return group->edit_part->KOT_history_step_count(); }
};

}  // namespace arranger_editors_test

using namespace arranger_editors_test;

TEST(ArrangerEditors, ColumnPopupsListNonEmptyColumnsAndDisableByRole) {
  ZQ_Ref<HKE_Bar_Chart_Arranger_Editor> editor(static_cast<HKE_Bar_Chart_Arranger_Editor *>(
      (new HKE_Bar_Chart_Arranger_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  ZQ_Ref<HK_Popup_Button_Qualifier> x = make_popup(), y = make_popup(), key = make_popup();
  editor->x_column_index_popup = x.get();
  editor->y_column_index_popup = y.get();
  editor->reverse_key_column_index_popup = key.get();

  // Without a table every column pop-up is disabled and empty.
  editor->HKE_fill_x_column_popup();
  EXPECT_EQ(x->get_HK_item_count(), 0u);
  // With no table, even the "None" item is left out, so there is nothing to choose and the control
  // is switched off.
  EXPECT_EQ(x->enabled, 0);

  // Text, empty, number: the empty column is listed but disabled; the text
  // column is an x category for bars, never a y value nor a reverse key.
  ZQ_Ref<HK_Table_Edit> table = table_of({{"A", "B"}, {}, {"1", "2"}}, {1, 0, 0});
  // Set directly and not through the table pop-up, so no chart is needed. The inspector does not
  // own the table here, and the test clears the pointer again at the end.
  editor->associated_table = table.get();
  editor->x_column_index = 1;  // the empty column: falls back to "None"
  editor->HKE_fill_x_column_popup();
  editor->HKE_fill_y_column_popup();
  editor->HKE_fill_reverse_key_column_popup();
  // The first flag belongs to "None" and the next three to columns 0 to 2, so a column's item
  // index is the column plus one. For y values "None" is disabled as well, which leaves the number
  // column, item 3, as the one choice.
  const struct {
    HK_Popup_Button_Qualifier *popup;
    std::vector<uint8_t> enabled;
  } cases[] = {{x.get(), {1, 1, 0, 1}}, {y.get(), {0, 0, 0, 1}}, {key.get(), {1, 0, 0, 1}}};
  for (const auto &entry : cases) {
    std::vector<Item_View> items = items_of(entry.popup);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].title, "None");
    EXPECT_EQ(items[1].title, "1 : C1");
    EXPECT_EQ(items[3].title, "3 : C3");
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(items[i].enabled, entry.enabled[i]) << "item " << i;
    EXPECT_EQ(entry.popup->enabled, 1);
  }
  // Filling the pop-up also corrects the remembered column: index 1 was the empty column, so it
  // becomes -1, which is item 0.
  EXPECT_EQ(editor->get_HKE_x_column_index(), -1);
  EXPECT_EQ(x->get_HK_selected_index(), 0u);

  // A trailing empty column is not listed.
  ZQ_Ref<HK_Table_Edit> trailing = table_of({{"A"}, {"1"}, {}}, {1, 0, 0});
  editor->associated_table = trailing.get();
  editor->HKE_fill_x_column_popup();
  // "None" and two columns. An empty column is listed when a filled one follows it, as in the
  // first table, because the items have to keep matching the column numbers.
  EXPECT_EQ(x->get_HK_item_count(), 3u);
  // Both tables are declared after the inspector and are destroyed before it, so the pointer is
  // cleared while the second table still exists.
  editor->associated_table = nullptr;
}

TEST(ArrangerEditors, ColorIndexItemsMapBothWays) {
  // Stored types 0 to 3 match their items, while type 100 is shown as item 4. A type without an
  // item, such as 4 or 7, is shown as item 0.
  const struct {
    uint32_t type, item;
  } shown[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {100, 4}, {4, 0}, {7, 0}};
  for (const auto &entry : shown) EXPECT_EQ(HKE_arranger_color_index_item_for_type(entry.type), entry.item);
  // The way back from item to type. Item 5 is past the end of the list and gives type 0, the same
  // as the first item.
  const uint32_t stored[] = {0, 1, 2, 3, 100, 0};
  for (uint32_t item = 0; item < 6; ++item) EXPECT_EQ(HKE_arranger_color_index_type_for_item(item), stored[item]);
}

TEST(ArrangerEditors, BarInspectorAttachesOnlyToBarChartGroups) {
  Bar_Scene scene;
  ASSERT_NE(scene.group, nullptr);
  EXPECT_EQ(scene.editor->KOT_can_attach_to(scene.group), 1);
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Graphic_Master> plain(HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Graphic_Master> pie_group(HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  // The listing has neither a table nor a master. That is enough here, because the refusal is
  // decided by the listing's class.
  auto *pie = static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init());
  pie_group->source_part->set_KOT_arranger(pie);  // the source part owns it
  // Three different reasons to refuse: the circle is no group, the plain group has no arranger, so
  // its class is reported as nil, and the last group has an arranger of another kind. Each line is
  // compared as a whole, with its newline.
  const struct {
    KOT_Graphic_Master *graphic;
    const char *line;
  } refused[] = {
      {circle.get(), "HKE_Bar_Chart_Arranger_Editor cannot attach to the instance of HK_Circle class. The instance "
                     "must be derived from the HK_Group class.\n"},
      {plain.get(), "HKE_Bar_Chart_Arranger_Editor cannot attach to the instance of nil class. The instance must be "
                    "derived from the HK_Bar_Chart_Listing class.\n"},
      {pie_group.get(), "HKE_Bar_Chart_Arranger_Editor cannot attach to the instance of HK_Pie_Chart_Listing class. "
                        "The instance must be derived from the HK_Bar_Chart_Listing class.\n"},
  };
  for (const auto &entry : refused) {
    // Starts as the opposite of the expected answer, so the 0 checked below must come from the
    // call.
    uint8_t answer = 1;
    const std::string written = stderr_of([&] { answer = scene.editor->KOT_can_attach_to(entry.graphic); });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(written, entry.line);
  }
  // Being refused must leave the graphic as it was: no listing is made for the plain group, and
  // the pie group keeps its own.
  EXPECT_EQ(plain->source_part->get_KOT_arranger(), nullptr);
  EXPECT_EQ(pie_group->source_part->get_KOT_arranger(), pie);
}

TEST(ArrangerEditors, WidthAndOffsetEntriesStoreScaledFractionsOrRefuse) {
  Bar_Scene scene;
  ASSERT_NE(scene.bars, nullptr);
  // The field shows the whole width in percent while the listing stores half of it as a fraction.
  // A stored 0.25 is therefore shown as 0.25 * 200 = 50, and a typed 30 is stored as 30 / 200 =
  // 0.15.
  scene.bars->set_HK_bar_half_width(0.25);
  scene.editor->HKE_show_graphics_tab();
  EXPECT_DOUBLE_EQ(scene.width_field->KOI_double_value(), 50.0);
  const struct {
    bool width;
    const char *typed;
    // The rows run in order on the same chart, so a refused row expects the value that the last
    // accepted row of its kind left: 0.15 for the width and -0.2 for the offset. Offsets are plain
    // percentages and may be negative: 20 is stored as 0.2.
    double stored;      // the arranger's value afterwards
    const char *message;  // nil: accepted
  } cases[] = {
      {true, "30", 0.15, nullptr},
      {true, "0", 0.15, "The width must be positive and greater than 0.\n"},
      {true, "-5", 0.15, "The width must be positive and greater than 0.\n"},
      {true, "wide", 0.15, "The width must be a valid positive decimal percentage typically less than 100.0.\n"},
      {false, "20", 0.2, nullptr},
      {false, "-20", -0.2, nullptr},
      {false, "far", -0.2, "The offset must be a valid decimal percentage typically between -100 and 100.0.\n"},
  };
  for (const auto &entry : cases) {
    // Cleared for each row, so the counts below speak of this entry alone.
    scene.companion->messages.clear();
    KOI_Text_Field *field = entry.width ? scene.width_field.get() : scene.offset_field.get();
    type_into(field, entry.typed);
    if (entry.width) scene.editor->HKE_change_bar_width(field);
    else scene.editor->HKE_change_bar_offset(field);
    const double stored = entry.width ? scene.bars->get_HK_bar_half_width() : scene.bars->get_HK_bar_offset();
    EXPECT_NEAR(stored, entry.stored, 1e-12) << entry.typed;
    if (entry.message) {
      ASSERT_EQ(scene.companion->messages.size(), 1u) << entry.typed;
      EXPECT_EQ(scene.companion->messages[0], entry.message);
      // After a refusal the field no longer holds the typed text but the stored value in percent,
      // 30 for the width and -20 for the offset.
      EXPECT_NEAR(field->KOI_double_value(), entry.width ? 30.0 : -20.0, 1e-9) << "shown again";
    } else {
      EXPECT_TRUE(scene.companion->messages.empty()) << entry.typed;
    }
  }
  // A typed width above the stepper's range raises its maximum.
  type_into(scene.width_field.get(), "150");
  scene.editor->HKE_change_bar_width(scene.width_field.get());
  // The stepper has to follow the field. Its maximum is raised to 150 so that its range includes
  // the typed value.
  EXPECT_EQ(scene.width_stepper->get_HK_control_maximum(), 150.0);
  EXPECT_EQ(scene.width_stepper->get_HK_control_value(), 150.0);
}

TEST(ArrangerEditors, HoldingTheWidthStepperMakesOneUndoEntry) {
  Bar_Scene scene;
  ASSERT_NE(scene.group, nullptr);
  const uint32_t before = scene.steps();
  // The event kind tells the inspector where a change begins. Kind 1 opens an undo entry, and the
  // repeats of kind 0 join the entry that is already open.
  const uint32_t kinds[] = {1, 0, 0, 0};  // mouse down, then repeats
  double value = 50;
  for (uint32_t kind : kinds) {
    scene.width_stepper->set_HK_event_kind(kind);
    // The value is raised before it is set, so the four events bring 51, 52, 53 and 54. The last
    // one is stored as 54 * 0.005 = 0.27.
    scene.width_stepper->set_HK_control_value(++value);
    scene.editor->HKE_change_bar_width(scene.width_stepper.get());
  }
  EXPECT_NEAR(scene.bars->get_HK_bar_half_width(), 54 * 0.005, 1e-12);
  EXPECT_NEAR(scene.width_field->KOI_double_value(), 54.0, 1e-9);
  // An assertion and not an expectation, because the next line reads the title at index before,
  // which exists only if an entry was added.
  ASSERT_EQ(scene.steps(), before + 1);
  EXPECT_EQ(scene.group->edit_part->get_KOT_history_titles()->elements[before]->KOF_utf8_value(),
            "Bar Chart Arranger");
  // A key-down step begins a new entry.
  scene.width_stepper->set_HK_event_kind(111);
  scene.editor->HKE_change_bar_width(scene.width_stepper.get());
  EXPECT_EQ(scene.steps(), before + 2);
}

TEST(ArrangerEditors, ChoosingNoTableDissociatesTheArranger) {
  Bar_Scene scene;
  ASSERT_NE(scene.bars, nullptr);
  // Showing the tab reads the listing's table and columns into the inspector and fills the column
  // pop-ups, which gives the test a filled state to compare with the one after the choice.
  scene.editor->HKE_show_graphics_tab();
  EXPECT_EQ(scene.editor->get_HKE_associated_table(), scene.store);
  EXPECT_GT(scene.x_popup->get_HK_item_count(), 1u);
  // rfind with position 0 tests whether the text starts with "Table: ", so the table's name does
  // not matter here.
  EXPECT_EQ(label_text(scene.label).rfind("Table: ", 0), 0u) << label_text(scene.label);

  scene.editor->HKE_fill_table_popup();
  ASSERT_GE(scene.table_popup->get_HK_item_count(), 2u);
  EXPECT_EQ(scene.table_popup->get_HK_selected_index(), 1u);  // the page's table
  // Item 0 stands for no table. Selecting it does not call the action, so the choice is sent to
  // the inspector on the next line.
  scene.table_popup->HK_select_item_at_index(0);
  scene.editor->HKE_choose_table(scene.table_popup.get());
  EXPECT_EQ(scene.bars->get_HK_listed_table(), nullptr);
  // The column numbers mean nothing without their table, so they have to go together with it.
  EXPECT_EQ(scene.bars->get_HK_x_column(), HK_LISTING_NO_INDEX);
  EXPECT_EQ(scene.bars->get_HK_amplitude_column(), HK_LISTING_NO_INDEX);
  EXPECT_EQ(label_text(scene.label), "Not associated with a spreadsheet.");
  EXPECT_EQ(scene.x_popup->get_HK_item_count(), 0u);
  EXPECT_EQ(scene.x_popup->enabled, 0);
}

TEST(ArrangerEditors, ChoosingTheSetColumnKeepsRegistrations) {
  Bar_Scene scene;
  ASSERT_NE(scene.bars, nullptr);
  scene.editor->HKE_show_graphics_tab();
  const uint32_t y = scene.bars->get_HK_amplitude_column();
  ASSERT_NE(y, HK_LISTING_NO_INDEX);
  const uint32_t count_before = scene.store->HK_arranger_count_of_column(y);
  // Item 0 is "None", so column y is found at item y + 1. This picks the column that the chart
  // already uses.
  scene.y_popup->HK_select_item_at_index(y + 1);
  // Choosing the same column again must leave the chart registered with it exactly as often as
  // before, and must not report a missing registration. The captured text is searched for that
  // report below.
  std::string written = stderr_of([&] { scene.editor->HKE_choose_y_column(scene.y_popup.get()); });
  EXPECT_EQ(scene.store->HK_arranger_count_of_column(y), count_before);
  EXPECT_EQ(scene.bars->get_HK_amplitude_column(), y);
  EXPECT_EQ(written.find("not referenced"), std::string::npos);
  // Choosing "None" for the label column takes the arranger off that column.
  const uint32_t label_column = scene.bars->get_HK_label_column();
  // The sample chart may have no label column, and then there is no registration to take away, so
  // this part is skipped.
  if (label_column != HK_LISTING_NO_INDEX) {
    ZQ_Ref<HK_Popup_Button_Qualifier> labels = make_popup();
    scene.editor->label_column_index_popup = labels.get();
    scene.editor->HKE_fill_label_column_popup();
    labels->HK_select_item_at_index(0);
    scene.editor->HKE_choose_label_column(labels.get());
    EXPECT_EQ(scene.bars->get_HK_label_column(), HK_LISTING_NO_INDEX);
    // The pop-up lives only until the end of this block, while the inspector lives as long as the
    // scene, so its pointer has to be cleared here.
    scene.editor->label_column_index_popup = nullptr;
  }
}

TEST(ArrangerEditors, FillColorReachesEveryBarOnlyWithoutColorIndex) {
  // With colour index 0 the bars share the chart's fill colour. With 100 they get their colours in
  // another way, so a new fill colour is stored in the listing but must not reach a bar.
  const struct {
    uint32_t color_index;
    bool bars_take_it;
  } cases[] = {{0, true}, {100, false}};
  for (const auto &entry : cases) {
    // A new page for each case, so that bars coloured in the first case cannot be counted in the
    // second.
    Bar_Scene scene;
    ASSERT_NE(scene.bars, nullptr);
    scene.bars->set_HK_color_source(entry.color_index);
    ZQ_Ref<HK_Color_Well_Behavior> well(
        static_cast<HK_Color_Well_Behavior *>((new HK_Color_Well_Behavior)->HK_init_with_public_graphic(nullptr)));
    // 0.5, 0.25 and 0.125 are exact in binary floating point, so the bars can be compared with ==
    // further down.
    well->set_HK_color_record(KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0.5f, 0.25f, 0.125f, 1, 0, KOT_COLOR_PALETTE_NONE, -1});
    well->set_HK_event_kind(112);
    const uint32_t before = scene.steps();
    scene.editor->HKE_change_fill_color(well.get());
    ASSERT_NE(scene.bars->get_HK_fill_color(), nullptr);
    EXPECT_FLOAT_EQ(scene.bars->get_HK_fill_color()->color.component_1, 0.5f);
    // One entry for the whole change, however many bars take the colour.
    EXPECT_EQ(scene.steps(), before + 1);
    HK_Graphic_List *children = HK_chart_children_of(scene.group);
    uint32_t rectangles = 0, red_half = 0;
    for (uint32_t i = 0; children && i < children->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *child = children->HK_graphic_at_index(i);
      // The chart's children can include graphics other than bars, such as labels. Only rectangles
      // are counted.
      if (!child || !child->KOF_is_kind_of_class(HK_Rectangle::KOF_class_record())) continue;
      ++rectangles;
      HK_Graphic_Attributes *attributes = HK_chart_attributes_of(child);
      if (attributes && attributes->get_HK_fill_color() && attributes->get_HK_fill_color()->color.component_1 == 0.5f)
        ++red_half;
    }
    // Without this check the second case would pass on a chart with no bars at all, since 0
    // coloured bars are expected there.
    ASSERT_GT(rectangles, 0u);
    EXPECT_EQ(red_half, entry.bars_take_it ? rectangles : 0u) << "colour index " << entry.color_index;
  }
}

TEST(ArrangerEditors, RestrictionTypeIsStoredWithoutUndoEntry) {
  Bar_Scene scene;
  ASSERT_NE(scene.bars, nullptr);
  ZQ_Ref<HK_Popup_Button_Qualifier> restriction = make_popup();
  // The items stay blank. They exist so that the indices 0 to 2 can be selected, since the
  // inspector reads just the index.
  for (uint32_t i = 0; i < 3; ++i) restriction->HK_add_item();
  const uint32_t before = scene.steps();
  const uint32_t stored[] = {HK_CHART_TARGET_ALL, HK_CHART_TARGET_LABELS, HK_CHART_TARGET_SHAPES};
  // Item 0 comes last, so it is tested as a change back from another setting and not as the value
  // the chart may have started with.
  for (uint32_t item : {1u, 2u, 0u}) {
    restriction->HK_select_item_at_index(item);
    scene.editor->HKE_choose_editor_restriction_type(restriction.get());
    EXPECT_EQ(scene.bars->get_HK_attribute_target(), stored[item]);
  }
  EXPECT_EQ(scene.steps(), before);
}

TEST(ArrangerEditors, PieStartAngleIsNormalisedIntoAFullTurn) {
  const double pi = 3.141592653589793;
  // Angles are brought into the range from 0 to 2 * pi with both ends allowed. 5 * pi / 2 loses
  // one turn and becomes pi / 2, and -pi / 2 gains one and becomes 3 * pi / 2. A full turn stays a
  // full turn and does not become 0, and -2 * pi also ends there.
  const struct {
    double entered, stored;
  } angles[] = {{pi / 2, pi / 2}, {-pi / 2, 3 * pi / 2}, {5 * pi / 2, pi / 2}, {2 * pi, 2 * pi}, {0, 0},
                {-2 * pi, 2 * pi}};
  for (const auto &entry : angles)
    EXPECT_NEAR(HKE_pie_normalized_start_angle(entry.entered), entry.stored, 1e-12) << entry.entered;
  // Compared exactly and not within a tolerance: a full turn has to come back unchanged.
  EXPECT_EQ(HKE_pie_normalized_start_angle(6.283185307179586), 6.283185307179586);

  Bar_Scene scene;
  ASSERT_NE(scene.pie, nullptr);
  KOT_Graphic_Master *group = scene.pie->get_KOT_master();
  ZQ_Ref<HKE_Pie_Chart_Arranger_Editor> editor(static_cast<HKE_Pie_Chart_Arranger_Editor *>(
      (new HKE_Pie_Chart_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ASSERT_EQ(editor->KOT_can_attach_to(group), 1);
  std::string refused = stderr_of([&] { EXPECT_EQ(editor->KOT_can_attach_to(scene.group), 0); });
  EXPECT_NE(refused.find("HK_Bar_Chart_Listing class. The instance must be derived from the HK_Pie_Chart_Listing"),
            std::string::npos);
  ZQ_Ref<KOI_Text_Field> field = arranger_editors_test::make_field();
  ZQ_Ref<HK_Stepper_Behavior> stepper{
      static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr))};
  editor->start_angle_text_field = field.get();
  editor->start_angle_stepper = stepper.get();
  editor->KOT_attach_to_graphic(group);
  // Typed in degrees and stored in radians after normalising: "450" is 90 degrees after one turn
  // is taken off, thus pi / 2. The refused "east" comes after it and so expects the same pi / 2.
  const struct {
    const char *typed;
    double stored;
    bool refused;
  } typed[] = {{"90", pi / 2, false}, {"-90", 3 * pi / 2, false}, {"450", pi / 2, false},
               {"east", pi / 2, true}};
  for (const auto &entry : typed) {
    scene.companion->messages.clear();
    type_into(field.get(), entry.typed);
    editor->HKE_change_start_angle(field.get());
    EXPECT_NEAR(scene.pie->get_HK_pie_start_angle(), entry.stored, 1e-12) << entry.typed;
    // The stepper holds radians, unlike the field, and must follow after a refusal too, or the
    // next step would start from another angle.
    EXPECT_NEAR(stepper->get_HK_control_value(), entry.stored, 1e-12) << entry.typed;
    EXPECT_EQ(scene.companion->messages.size(), entry.refused ? 1u : 0u) << entry.typed;
  }
  // The list is cleared at the start of each row, so what is left here is the message of the last
  // one, "east".
  EXPECT_EQ(scene.companion->messages[0], "The start angle must be a valid decimal number in units of degrees.\n");
  EXPECT_NEAR(field->KOI_double_value(), 90.0, 1e-9);

  // Holding the stepper: one entry for the press; key stepping begins its
  // entry at key-up.
  const uint32_t before = group->edit_part->KOT_history_step_count();
  // Kind 1 opens the first entry and the two repeats join it. Kind 112, the key-up, opens the
  // second and the last repeat joins that, which makes two entries for five changes.
  for (uint32_t kind : {1u, 0u, 0u, 112u, 0u}) {
    stepper->set_HK_event_kind(kind);
    stepper->set_HK_control_value(stepper->get_HK_control_value() + 0.017453292519943295);
    editor->HKE_change_start_angle(stepper.get());
  }
  ASSERT_EQ(group->edit_part->KOT_history_step_count(), before + 2);
  EXPECT_EQ(group->edit_part->get_KOT_history_titles()->elements[before]->KOF_utf8_value(), "Pie Start Angle");
  // Five steps of one degree each were added to the pi / 2 left by the typed entries, so no repeat
  // was lost by being joined to an entry.
  EXPECT_NEAR(scene.pie->get_HK_pie_start_angle(), pi / 2 + 5 * 0.017453292519943295, 1e-12);
  editor->KOT_release_edit_part();
}

TEST(ArrangerEditors, ArrangePageShowsTheBarSettings) {
  Bar_Scene scene;
  ASSERT_NE(scene.bars, nullptr);
  ZQ_Ref<HK_Popup_Button_Qualifier> type = make_popup(), restriction = make_popup(), labels = make_popup();
  for (HK_Popup_Button_Qualifier *popup : {type.get(), restriction.get(), labels.get()})
    for (uint32_t i = 0; i < 3; ++i) popup->HK_add_item();
  scene.editor->bar_chart_type_popup = type.get();
  scene.editor->editor_restriction_type_popup = restriction.get();
  scene.editor->label_type_popup = labels.get();
  // The first three values are stored in the listing, the last three are the items that must be
  // shown for them. Label type 7 has no item of its own and falls back to item 0.
  const struct {
    uint32_t orientation, target, label_type;
    uint32_t type_item, restriction_item, label_item;
  } cases[] = {{HK_BAR_HORIZONTAL, HK_CHART_TARGET_LABELS, 2, 0, 1, 2},
               {HK_BAR_VERTICAL, HK_CHART_TARGET_SHAPES, 7, 1, 2, 0}};
  for (const auto &entry : cases) {
    scene.bars->set_HK_bar_orientation(entry.orientation);
    scene.bars->set_HK_attribute_target(entry.target);
    scene.bars->set_HK_label_type(entry.label_type);
    // The page is shown again after the listing was changed from outside. The pop-ups follow only
    // because showing it reads the settings anew.
    scene.editor->HKE_show_graphics_tab();
    EXPECT_EQ(type->get_HK_selected_index(), entry.type_item);
    EXPECT_EQ(restriction->get_HK_selected_index(), entry.restriction_item);
    EXPECT_EQ(labels->get_HK_selected_index(), entry.label_item);
  }
  // The three pop-ups are local to the test and are destroyed before the scene, whose inspector
  // would otherwise keep pointers to them.
  scene.editor->bar_chart_type_popup = scene.editor->editor_restriction_type_popup = nullptr;
  scene.editor->label_type_popup = nullptr;
}

TEST(ArrangerEditors, PolygonInspectorTakesCurvesAndStoresPaletteColors) {
  Quiet_Log quiet;
  ZQ_Ref<HKE_Polygon_Arranger_Editor> editor(static_cast<HKE_Polygon_Arranger_Editor *>(
      (new HKE_Polygon_Arranger_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Graphic_Master> scatter(HK_Scatter::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Graphic_Master> function(HK_Function::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  uint8_t answer = 1;
  const std::string written = stderr_of([&] { answer = editor->KOT_can_attach_to(circle.get()); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(written, "HKE_Polygon_Arranger_Editor cannot attach to the instance of HK_Circle class. The instance "
                     "must be derived from the Function or Scatter class.\n");
  // A newly made scatter is accepted although the test gives it no listing. The bar chart
  // inspector, by contrast, refuses a group without an arranger.
  EXPECT_EQ(editor->KOT_can_attach_to(scatter.get()), 1);
  auto *curve = static_cast<HK_Curve_Data_Listing *>((new HK_Curve_Data_Listing)->KOF_init());
  // The listing is tied to its graphic in both directions: it knows its master, and the graphic's
  // source part holds it as the arranger.
  curve->set_KOT_master(function.get());
  function->source_part->set_KOT_arranger(curve);  // the source part owns it
  ASSERT_EQ(editor->KOT_can_attach_to(function.get()), 1);
  editor->KOT_attach_to_graphic(function.get());
  ZQ_Ref<HK_Popup_Button_Qualifier> colors = make_popup();
  editor->color_index_type_popup = colors.get();
  editor->HKE_update_controls();
  // The test added no items, so these five were put in by the inspector when it updated its
  // controls.
  ASSERT_EQ(colors->get_HK_item_count(), 5u);
  const uint32_t stored[] = {0, 1, 2, 3, 100};
  // Item 4 is chosen twice, first from the initial setting and at the end from item 0. It is the
  // one whose stored value, 100, differs from its index.
  for (uint32_t item : {4u, 2u, 0u, 4u}) {
    colors->HK_select_item_at_index(item);
    editor->HKE_choose_color_index_type(colors.get());
    EXPECT_EQ(curve->get_HK_color_mode(), stored[item]);
    // Showing the type again starts from the stored value, so this checks the way back: 100 must
    // select item 4 and not an item with number 100.
    editor->HKE_show_color_index_type();
    EXPECT_EQ(colors->get_HK_selected_index(), item);
  }
  editor->KOT_release_edit_part();
}

TEST(ArrangerEditors, PointMapAngleColumnSwitchesFillAndStroke) {
  Quiet_Log quiet;
  ZQ_Ref<HKE_Point_Map_Arranger_Editor> editor(static_cast<HKE_Point_Map_Arranger_Editor *>(
      (new HKE_Point_Map_Arranger_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  const std::string written = stderr_of([&] { EXPECT_EQ(editor->KOT_can_attach_to(circle.get()), 0); });
  EXPECT_EQ(written, "HKE_Point_Map_Arranger_Editor cannot attach to the instance of HK_Circle class. The instance "
                     "must be derived from the Point Map class.\n");
  ZQ_Ref<KOT_Graphic_Master> map(HK_Point_Map::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  // A number, a text and a number column. An angle needs numbers, so the text column is expected
  // to be listed but disabled.
  ZQ_Ref<HK_Table_Edit> table = table_of({{"1", "2"}, {"a", "b"}, {"0.5", "1.5"}}, {0, 1, 0});
  auto *listing = static_cast<HK_Point_Map_Listing *>((new HK_Point_Map_Listing)->KOF_init());
  listing->set_KOT_master(map.get());
  listing->set_HK_listed_table(table.get());
  map->source_part->set_KOT_arranger(listing);  // the source part owns it
  ASSERT_EQ(editor->KOT_can_attach_to(map.get()), 1);
  editor->KOT_attach_to_graphic(map.get());
  ZQ_Ref<HK_Popup_Button_Qualifier> angles = make_popup();
  editor->angle_column_index_popup = angles.get();
  editor->HKE_update_controls();
  // As the pop-up's delegate the inspector hears that its panel is about to open. That is when it
  // lists the columns again.
  EXPECT_EQ(angles->get_HK_delegate(), editor.get());
  // Opening the angle pop-up lists the table's current columns.
  editor->HKE_read_arranger_settings();
  editor->HK_control_did_begin_panel(angles.get());
  EXPECT_EQ(angles->get_HK_item_count(), 4u);
  // Emptied so that the next check proves that showing the tab fills the pop-up by itself, and
  // does not find the items left from opening it.
  angles->HK_remove_all_items();
  editor->HKE_show_graphics_tab();
  std::vector<Item_View> items = items_of(angles.get());
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2].enabled, 0);  // text column
  EXPECT_EQ(items[3].enabled, 1);
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(map->draw_part);
  ASSERT_NE(draw, nullptr);
  ASSERT_NE(draw->get_HK_attributes(), nullptr);
  // Choosing item 3 stores column 2 and switches the points from filled to stroked. Choosing
  // "None" removes the column and goes back to a fill without a stroke, so the second row undoes
  // the first.
  const struct {
    uint32_t item, angle_column, stroke_mode, fill_mode;
  } cases[] = {{3, 2, 2, HK_FILL_NONE}, {0, HK_LISTING_NO_INDEX, 0, HK_FILL_WINDING}};
  for (const auto &entry : cases) {
    angles->HK_select_item_at_index(entry.item);
    editor->HKE_choose_angle_column(angles.get());
    EXPECT_EQ(listing->get_HK_angle_column(), entry.angle_column);
    EXPECT_EQ(draw->get_HK_attributes()->get_HK_stroke_mode(), entry.stroke_mode);
    EXPECT_EQ(draw->get_HK_attributes()->get_HK_fill_mode(), entry.fill_mode);
  }
  // The last choice was "None", so the column must be free of the registration that the first row
  // made.
  EXPECT_EQ(table->HK_arranger_count_of_column(2), 0u);
  // The angle column is re-registered like the others, inside the table's
  // column operation, and a listing missing from its list is reported.
  angles->HK_select_item_at_index(3);
  editor->HKE_choose_angle_column(angles.get());
  EXPECT_EQ(table->HK_arranger_count_of_column(2), 1u);
  // Takes the listing off the table's column lists while its own angle column still says 2. The
  // next choice then looks for a registration that is gone.
  table->HK_remove_column_arranger(listing);
  angles->HK_select_item_at_index(0);
  const std::string missing = stderr_of([&] { editor->HKE_choose_angle_column(angles.get()); });
  EXPECT_NE(missing.find("Arranger not referenced when it should have been."), std::string::npos);
  // The missing registration is reported but does not stop the choice: the column is still
  // cleared.
  EXPECT_EQ(listing->get_HK_angle_column(), HK_LISTING_NO_INDEX);
  editor->KOT_release_edit_part();
}

TEST(ArrangerEditors, ChoosingATableForAGraphicWithoutArrangerMakesTheKindsListing) {
  Bar_Scene scene;
  ASSERT_NE(scene.store, nullptr);
  // The new graphics are made in the same layer as the bar chart, which puts them on the page
  // whose table the pop-up is expected to offer.
  KOT_Graphic_Master *layer = scene.group->get_KOT_owner_graphic();
  ASSERT_NE(layer, nullptr);
  // A group appears twice with different listings. Which listing is made therefore depends on the
  // inspector and not just on the graphic's class.
  const struct {
    const char *inspector;
    HK_Class_Information *(*kind)();
    ZQ_Class *(*listing)();
  } cases[] = {
      {"HKE_Bar_Chart_Arranger_Editor", &HK_Group::HK_class_information, &HK_Bar_Chart_Listing::KOF_class_record},
      {"HKE_Pie_Chart_Arranger_Editor", &HK_Group::HK_class_information, &HK_Pie_Chart_Listing::KOF_class_record},
      {"HKE_Polygon_Arranger_Editor", &HK_Function::HK_class_information, &HK_Curve_Data_Listing::KOF_class_record},
      {"HKE_Point_Map_Arranger_Editor", &HK_Point_Map::HK_class_information,
       &HK_Point_Map_Listing::KOF_class_record},
  };
  std::vector<uint64_t> identifiers;
  for (const auto &entry : cases) {
    ZQ_Ref<KOT_Graphic_Master> graphic(entry.kind()->HK_new_graphic_with_parent(layer));
    ZQ_Class *inspector_class = KOF_class_from_name(entry.inspector);
    ASSERT_NE(inspector_class, nullptr) << entry.inspector;
    // The inspector is made from its class record, so one loop can run all four kinds through
    // their common base class.
    ZQ_Ref<HKE_Arranger_Editor> editor(static_cast<HKE_Arranger_Editor *>(
        static_cast<HKE_Arranger_Editor *>(inspector_class->KOF_alloc())
            ->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
    ZQ_Ref<HK_Popup_Button_Qualifier> tables = make_popup();
    editor->table_name_popup = tables.get();
    editor->KOT_attach_to_graphic(graphic.get());
    editor->HKE_fill_table_popup();
    ASSERT_GE(tables->get_HK_item_count(), 2u) << entry.inspector;
    tables->HK_select_item_at_index(1);
    stderr_of([&] { editor->HKE_choose_table(tables.get()); });
    auto *made = dynamic_cast<HK_Data_Listing *>(graphic->source_part->get_KOT_arranger());
    ASSERT_NE(made, nullptr) << entry.inspector;
    // Compares the class itself and not membership of a class family, so a listing of a derived
    // class would not pass either.
    EXPECT_EQ(made->get_KOF_class(), entry.listing()) << entry.inspector;
    EXPECT_EQ(made->get_HK_listed_table(), scene.store) << entry.inspector;
    // The document numbers the listing, so a legend that follows it finds
    // it again in a saved book.
    EXPECT_NE(made->get_KOT_arranger_identifier(), 0u) << entry.inspector;
    // Compared with the identifiers of the rows before it, so that the four listings end up with
    // four different numbers.
    for (uint64_t other : identifiers) EXPECT_NE(made->get_KOT_arranger_identifier(), other) << entry.inspector;
    identifiers.push_back(made->get_KOT_arranger_identifier());
    if (auto *pie = dynamic_cast<HK_Pie_Chart_Listing *>(made)) {
      // Wedges are stroked from the start, while restyling stays off, so attaching a table does
      // not replace the style of wedges that are already there.
      EXPECT_EQ(pie->get_HK_strokes_wedges(), 1);
      EXPECT_EQ(pie->get_HK_restyles_wedges(), 0) << "wedges the user styled keep their style";
    }
    editor->KOT_release_edit_part();
    // The inspector lets go first, then the listing leaves the table. The graphic dies at the end
    // of this round but the table lives on, and must not keep a listing of it for the next round.
    made->HK_detach_arranger();
  }
}

TEST(ArrangerLegendEditors, LegendTypeAndPositionItemsMapBothWays) {
  // The two directions are not exact opposites. Type 0 is shown as item 0, but item 0 is stored as
  // type 1, so choosing the item that is already shown can still change the stored value. Numbers
  // without an item are shown as item 0.
  const struct {
    uint32_t stored, item;
  } types[] = {{0, 0}, {1, 0}, {2, 1}, {7, 0}}, positions[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {7, 0}, {0, 0}};
  for (const auto &entry : types) EXPECT_EQ(HKE_legend_type_item_for_type(entry.stored), entry.item) << entry.stored;
  for (const auto &entry : positions)
    EXPECT_EQ(HKE_legend_position_item_for_position(entry.stored), entry.item) << entry.stored;
  // The last number in each list is for an item past the end, which gives the same value as item
  // 0.
  const uint32_t type_of_item[] = {1, 2, 1}, position_of_item[] = {1, 2, 3, 4, 1};
  for (uint32_t item = 0; item < 3; ++item) EXPECT_EQ(HKE_legend_type_for_item(item), type_of_item[item]);
  for (uint32_t item = 0; item < 5; ++item) EXPECT_EQ(HKE_legend_position_for_item(item), position_of_item[item]);
}

TEST(ArrangerLegendEditors, PrimaryLegendInspectorEditsThePiesLegend) {
  Bar_Scene scene;
  ASSERT_NE(scene.legend, nullptr);
  KOT_Graphic_Master *group = scene.legend->get_KOT_master();
  ZQ_Ref<HKE_Primary_Legend_Arranger_Editor> editor(static_cast<HKE_Primary_Legend_Arranger_Editor *>(
      (new HKE_Primary_Legend_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ASSERT_EQ(editor->KOT_can_attach_to(group), 1);
  const std::string refused = stderr_of([&] { EXPECT_EQ(editor->KOT_can_attach_to(scene.group), 0); });
  EXPECT_EQ(refused, "HKE_Primary_Legend_Arranger_Editor cannot attach to the instance of HK_Bar_Chart_Listing "
                     "class. The instance must be derived from the HK_Table_Listing class.\n");
  ZQ_Ref<HK_Popup_Button_Qualifier> type = make_popup(), position = make_popup(), restriction = make_popup(),
                                    table = make_popup();
  // The position pop-up needs four items, one for each place. The other two get as many for
  // simplicity, and only their first ones are used.
  for (HK_Popup_Button_Qualifier *popup : {type.get(), position.get(), restriction.get()})
    for (uint32_t i = 0; i < 4; ++i) popup->HK_add_item();
  editor->legend_type_popup = type.get();
  editor->position_type_popup = position.get();
  editor->editor_restriction_type_popup = restriction.get();
  editor->table_name_popup = table.get();
  // Attached after the pop-ups are set and before the controls are updated, so the update finds
  // both the controls and the legend.
  editor->KOT_attach_to_graphic(group);
  editor->get_HKE_tab_host()->set_HKE_is_hosted(0);  // its controls are the ones shown
  editor->HKE_update_controls();
  EXPECT_EQ(table->enabled, 0) << "the table follows the chart";

  // Engine default type 0 shows circles; stored position 7 shows item 0.
  scene.legend->set_HK_legend_type(0);
  scene.legend->set_HK_legend_corner(7);
  editor->HKE_show_graphics_tab();
  EXPECT_EQ(editor->get_HKE_associated_table(), scene.store);
  EXPECT_EQ(editor->get_HKE_label_column_index(), 0);
  EXPECT_EQ(type->get_HK_selected_index(), 0u);
  EXPECT_EQ(position->get_HK_selected_index(), 0u);
  EXPECT_EQ(type->enabled, 1);

  const uint32_t before = group->edit_part->KOT_history_step_count();
  // Item 0 was already shown for the stored type 0. Choosing it now stores the type for circles
  // explicitly and makes an undo entry of its own.
  type->HK_select_item_at_index(0);
  editor->HKE_choose_legend_type(type.get());
  EXPECT_EQ(scene.legend->get_HK_legend_type(), uint32_t(HK_LEGEND_CIRCLES));
  position->HK_select_item_at_index(3);
  editor->HKE_choose_legend_position(position.get());
  // Positions count from 1 and items from 0, so item 3 is stored as 4.
  EXPECT_EQ(scene.legend->get_HK_legend_corner(), 4u);
  ASSERT_EQ(group->edit_part->KOT_history_step_count(), before + 2);
  EXPECT_EQ(group->edit_part->get_KOT_history_titles()->elements[before]->KOF_utf8_value(), "Legend Type");
  EXPECT_EQ(group->edit_part->get_KOT_history_titles()->elements[before + 1]->KOF_utf8_value(),
            "Legend Position Type");
  // The restriction is no undoable change.
  restriction->HK_select_item_at_index(2);
  editor->HKE_choose_editor_restriction_type(restriction.get());
  EXPECT_EQ(scene.legend->get_HK_attribute_target(), uint32_t(HK_LEGEND_TARGET_LABELS));
  EXPECT_EQ(group->edit_part->KOT_history_step_count(), before + 2);
  editor->KOT_release_edit_part();
}

TEST(ArrangerLegendEditors, LegendPagePreviewsTheTableWithoutChangingTheDocument) {
  Bar_Scene scene;
  ASSERT_NE(scene.bars, nullptr);
  ASSERT_EQ(scene.bars->get_HK_dependent_listings() ? scene.bars->get_HK_dependent_listings()->get_KOF_length() : 0u,
            0u)
      << "no legend follows the bar chart";
  // A group outside the page, used as the frame for the preview. Its bounds are set because a new
  // legend has to be laid out in some area.
  ZQ_Ref<KOT_Graphic_Master> preview_group(HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  preview_group->bounds_part->bounds.reference = KOT_Rectangle{{0, 0}, {200, 120}};
  ZQ_Ref<HK_Popup_Button_Qualifier> type = make_popup(), labels = make_popup();
  for (uint32_t i = 0; i < 2; ++i) type->HK_add_item();
  // The legend page is run by a helper object of the inspector. It has to be created before its
  // controls can be assigned below.
  scene.editor->HKE_create_surrogates();
  HKE_Arranger_Legend_Editor_Surrogate *surrogate = scene.editor->get_HKE_legend_surrogate();
  ASSERT_NE(surrogate, nullptr);
  surrogate->legend_group = preview_group.get();
  surrogate->legend_type_popup = type.get();
  surrogate->label_column_index_popup = labels.get();

  std::vector<uint32_t> readers;
  // The table's length is a packed index too, and its column part gives the number of columns. The
  // number of listings reading each column is noted, to be compared after the preview was shown
  // and changed.
  const uint32_t columns = HK_table_index_column(scene.store->get_HK_minimum_table_length());
  for (uint32_t c = 0; c < columns; ++c) readers.push_back(scene.store->HK_arranger_count_of_column(c));
  const uint32_t steps = scene.steps();
  const uint8_t changed = scene.document->get_KOTN_is_changed();

  stderr_of([&] {
    scene.editor->HKE_update_controls();
    scene.editor->HKE_show_legend_tab();
  });
  HK_Table_Listing *preview = surrogate->get_HKE_preview_arranger();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->get_HK_table_data(), scene.store);
  EXPECT_EQ(preview->get_HK_label_column(), 0u);
  // Column 0 is the label column, and with "None" at item 0 it is shown as item 1.
  EXPECT_EQ(labels->get_HK_selected_index(), 1u);
  HK_Graphic_List *entries = HK_graphic_list_of(preview_group->source_part);
  ASSERT_NE(entries, nullptr);
  const uint32_t bars = scene.bars->get_HK_entry_rows() ? scene.bars->get_HK_entry_rows()->get_KOF_length() : 0;
  ASSERT_GT(bars, 0u);
  // Each bar gives two graphics, a symbol and a label. The symbols come first: with three bars,
  // indices 0 to 2 are symbols and 3 to 5 are labels, so index bars is the first label.
  EXPECT_EQ(entries->get_HK_graphic_count(), 2 * bars);
  EXPECT_FALSE(label_text(entries->HK_graphic_at_index(bars)).empty()) << "labels from the first column";

  // Squares on the preview only.
  type->HK_select_item_at_index(1);
  // Choosing squares makes the entries anew. Their number must stay the same while the first
  // symbol turns into a rectangle.
  stderr_of([&] { surrogate->HKE_choose_legend_type(type.get()); });
  EXPECT_EQ(preview->get_HK_legend_type(), uint32_t(HK_LEGEND_SQUARES));
  ASSERT_EQ(entries->get_HK_graphic_count(), 2 * bars);
  EXPECT_TRUE(entries->HK_graphic_at_index(0)->KOF_is_kind_of_class(HK_Rectangle::KOF_class_record()));

  // The preview reads the real table and the real chart, so the test checks each trace it could
  // leave: undo steps, the document's changed flag, the column registrations and the chart's
  // followers.
  EXPECT_EQ(scene.steps(), steps);
  EXPECT_EQ(scene.document->get_KOTN_is_changed(), changed);
  for (uint32_t c = 0; c < columns; ++c) EXPECT_EQ(scene.store->HK_arranger_count_of_column(c), readers[c]) << c;
  EXPECT_EQ(scene.bars->get_HK_dependent_listings() ? scene.bars->get_HK_dependent_listings()->get_KOF_length() : 0u,
            0u);
  // Letting the graphic go lets the preview go of the chart and the table.
  scene.editor->KOT_release_edit_part();
  // The preview is still alive here, because the inspector and its helper are dropped only two
  // lines further down. Just its ties to the table and the chart have to be gone.
  EXPECT_EQ(preview->get_HK_table_data(), nullptr);
  EXPECT_EQ(preview->get_HK_source_listing(), nullptr);
  // The preview group and the pop-ups are local and die before the scene does, so the inspector
  // that points to them is dropped first.
  scene.editor = ZQ_Ref<HKE_Bar_Chart_Arranger_Editor>();
}

TEST(ArrangerLegendEditors, AttachingBindsTheShownInspectorsDataTextCoder) {
  Bar_Scene scene;
  ASSERT_NE(scene.group, nullptr);
  ZQ_Ref<KOT_Inspector_Controller> controller(static_cast<KOT_Inspector_Controller *>(
      (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<HKE_Graphic_Editor> shown(static_cast<HKE_Graphic_Editor *>(
      (new HKE_Graphic_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<HK_Data_Text> coder(static_cast<HK_Data_Text *>((new HK_Data_Text)->KOF_init()));
  // The coder belongs to the inspector that is shown, not to the one that gets attached. The test
  // is about the second reaching it through their common controller.
  shown->text_coder = coder.get();
  controller->set_KOT_current_editor(shown.get());
  ZQ_Ref<HKE_Bar_Chart_Arranger_Editor> editor(static_cast<HKE_Bar_Chart_Arranger_Editor *>(
      (new HKE_Bar_Chart_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  // This is the link that matters: from its owner the inspector finds the controller's current
  // inspector, and from there the coder to bind.
  editor->set_KOT_owner(controller.get());
  editor->KOT_attach_to_graphic(scene.group);
  EXPECT_EQ(coder->graphic, scene.group);
  EXPECT_EQ(coder->source_part, scene.group->source_part);
  editor->KOT_release_edit_part();
  // The shown inspector and the coder are destroyed before the controller, in the reverse order of
  // their declaration, so the pointers to them are cleared while all of them exist.
  controller->set_KOT_current_editor(nullptr);
  shown->text_coder = nullptr;
}

TEST(ArrangerEditors, AWidthChangeRendersAndOneUndoRestoresThePagePixelEqual) {
  Bar_Scene scene;
  ASSERT_NE(scene.bars, nullptr);
  // Undo reaches the history of the graphic focused in the root layer.
  ZQ_Root *root = nullptr;
  // The root layer is asked for by the operation's name, with '@' for an object as the result. If
  // nothing is delivered, root stays null and the assertion below stops the test.
  KOT_send_for(scene.page_layer, "get_HK_root_layer", '@', &root);
  auto *root_layer = dynamic_cast<KOT_Graphic_Master *>(root);
  ASSERT_NE(root_layer, nullptr);
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(root_layer->edit_part);
  ASSERT_NE(layer_edit, nullptr);
  layer_edit->set_HK_focused_graphic(scene.group);
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(scene.page_layer));
  auto draw_page = [&] {
    ZQP_Bitmap bitmap;
    // Draws the first page at half size. The result is checked with EXPECT because an ASSERT
    // returns without a value and cannot be used in a lambda that returns the pixels.
    EXPECT_EQ(HK_draw_document_page_pixels(scene.document.get(), 1, HK_SAMPLE_PAGE_WIDTH / 2,
                                           HK_SAMPLE_PAGE_HEIGHT / 2, &bitmap),
              1);
    return bitmap.pixels;
  };
  const double width = scene.bars->get_HK_bar_half_width();
  const std::vector<uint8_t> before = draw_page();
  type_into(scene.width_field.get(), "30");
  scene.editor->HKE_change_bar_width(scene.width_field.get());
  EXPECT_NEAR(scene.bars->get_HK_bar_half_width(), 0.15, 1e-12);
  const std::vector<uint8_t> narrow = draw_page();
  // Shows that the narrower bars are visible in the drawing. Without it, the equality after the
  // undo would also hold for a page that had not changed at all.
  EXPECT_NE(narrow, before);
  // A single undo has to be enough, so typing one width must have made one entry.
  ASSERT_EQ(undo->HK_undo(), 1);
  EXPECT_DOUBLE_EQ(scene.bars->get_HK_bar_half_width(), width);
  const std::vector<uint8_t> undone = draw_page();
  // The sizes must match before the loop, which reads both buffers with the same index.
  ASSERT_EQ(undone.size(), before.size());
  uint32_t differing = 0;
  // Walks four bytes at a time, one pixel, and counts the pixels that differ, so a failure tells
  // how much of the page is wrong.
  for (size_t i = 0; i < undone.size(); i += 4)
    if (std::memcmp(&undone[i], &before[i], 4) != 0) ++differing;
  EXPECT_EQ(differing, 0u);
}
