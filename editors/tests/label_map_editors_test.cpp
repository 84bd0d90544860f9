// The Label Map tab on the sample page's graphs: the sub-inspector follows
// the kind of the axis's tick-label formatter (log before linear), one per
// kind is made and reused, the format field follows the map type, and a
// scale that is not finite is refused beside its field.
#include "editors/graphs/hke_label_map_editors.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_number_formatter.h"
#include "editors/framework/hke_table_sources.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/kinds/hk_label.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/panels/hk_spreadsheet_selector.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using hket_graph_scene::Scene;
using hket_graph_scene::text_of;
using hket_graph_scene::type_text;

namespace label_map_editors_test {

// The scene is declared before the tab, so the tab is destroyed first, while the facility it was
// built with still exists.
struct Label_Map_Scene {
  Scene scene;
  ZQ_Ref<HKE_Single_Coordinate_Graph_Label_Map_Editor> tab;
  Label_Map_Scene() {
    tab = ZQ_Ref<HKE_Single_Coordinate_Graph_Label_Map_Editor>(static_cast<HKE_Single_Coordinate_Graph_Label_Map_Editor *>(
        (new HKE_Single_Coordinate_Graph_Label_Map_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  }
  // The index counts within the layer that owns the scene's graph, so that graph must sit directly
  // on an HK_Layer. The result is null when the graphic at the index is not a single coordinate
  // graph.
  HK_Single_Coordinate_Graph *graph_at(uint32_t index) const {
    auto *layer = dynamic_cast<HK_Layer *>(scene.graph->get_KOT_owner_graphic());
    return dynamic_cast<HK_Single_Coordinate_Graph *>(layer->get_HK_graphic_list()->HK_graphic_at_index(index));
  }
  // The new graph goes on the same layer as the scene's graph and is put into scene.controls, so a
  // test uses the plain pointer. Null comes back when the assembled graphic is not a single
  // coordinate graph, which callers must check.
  HK_Single_Coordinate_Graph *new_graph(uint32_t kind) {
    ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
    auto *made = dynamic_cast<HK_Single_Coordinate_Graph *>(
        assembler->HK_assemble_graph_of_kind_parent(kind, scene.graph->get_KOT_owner_graphic()));
    if (made) scene.controls.emplace_back(made);
    return made;
  }
  // With no current sub-inspector the name is empty, so a comparison with an expected class name
  // fails instead of reading through null.
  const char *current_class() const {
    HKE_Axis_Label_Map_Editor_Surrogate *current = tab->get_HKE_current_surrogate();
    return current ? current->get_KOF_class()->name : "";
  }
};

// The custom label table's behaviour as the table control drives it: a
// cell is selected and the context menu is built for it.
class HKET_Label_Table_Controller : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(HKET_Label_Table_Controller)
 public:
  // Both pointers are plain ones that Label_Table_Menu fills in and keeps alive. The qualifier
  // refers to this controller and the controller points back to it without holding a reference.
  HK_Data_Table *graphic = nullptr;
  ZQ_Root *qualifier = nullptr;
  HK_Data_Table *get_HK_table_graphic() override { return graphic; }
  ZQ_Root *get_HK_control_behavior() override { return qualifier; }
  // Updating and displaying do nothing, since the tests read only the menu that the qualifier
  // builds.
  void HK_update_table() override {}
  void HK_display_table() override {}
};
ZQ_DEFINE_CLASS(HKET_Label_Table_Controller, ZQ_Root, {}, {})

struct Label_Table_Menu {
  // Members are destroyed in reverse order: the qualifier goes first, then the controller it was
  // built with, then the data, and the table last.
  ZQ_Ref<HK_Data_Table> table;
  ZQ_Ref<HK_Table_Edit> data{static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init())};
  ZQ_Ref<HKET_Label_Table_Controller> controller{
      static_cast<HKET_Label_Table_Controller *>((new HKET_Label_Table_Controller)->KOF_init())};
  ZQ_Ref<HK_Table_Event_Qualifier> q;
  explicit Label_Table_Menu(ZQ_Root *owner) {
    // The run mode is saved, set to 1 only while the table graphic is created, and put back at
    // once, so the rest of the test runs in the mode it started with.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    table.reset(static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    KOT_set_run_mode(mode);
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("x"));
    // HK_table_index takes the column first and the row second, so this fills rows 0 to 2 of
    // column 0.
    for (uint32_t r = 0; r < 3; ++r) data->HK_replace_element_at_with_edit_string(HK_table_index(0, r), text.get());
    static_cast<HK_Data_Table_Source *>(table->source_part)->set_HK_table_data_reference(data.get());
    // The controller needs its table before the qualifier is built on it, and can be given the
    // qualifier only afterwards, so the two are linked in this order.
    controller->graphic = table.get();
    q.reset((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(controller.get()));
    controller->qualifier = q.get();
    // All bits are set in both masks, so a title missing from the menu is not due to a flag that
    // was left clear.
    q->set_HK_edit_command_flags(0xFFFFFFFFu);
    q->set_HK_menu_option_flags(0xFFFFFFFFu);
    q->set_HK_owner(owner);
    // The old selection is cleared before the new state and cell are written; clearing afterwards
    // would undo them. The cell is set directly, with no mouse event.
    q->HK_clear_selection();
    q->set_HK_selection_state(HK_TABLE_SELECTION_CELL);
    q->selected_cell = KOT_Index_Pair{1, 0};
  }
  // The body runs before the members are destroyed, so the table lets go of the data while both
  // still exist.
  ~Label_Table_Menu() { static_cast<HK_Data_Table_Source *>(table->source_part)->set_HK_table_data_reference(nullptr); }
  // A fresh pop-up is filled on every call, so titles from an earlier call do not pile up and the
  // menu reflects the owner's state at that moment.
  std::vector<std::string> titles() {
    ZQ_Ref<HK_Popup_Button_Qualifier> popup((new HK_Popup_Button_Qualifier)->KOF_init());
    q->HK_build_table_context_menu(popup.get());
    std::vector<std::string> shown;
    for (uint32_t i = 0; i < popup->get_HK_item_count(); ++i)
      shown.push_back(popup->HK_item_at_index(i)->get_HK_title()->KOF_utf8_value());
    return shown;
  }
  // The whole title must match; a longer title that merely contains the text does not count.
  bool offers(const char *title) {
    const std::vector<std::string> shown = titles();
    return std::find(shown.begin(), shown.end(), title) != shown.end();
  }
};

// A pop-up of `count` items with `item` chosen, as the panel's controls are.
ZQ_Ref<HK_Popup_Button_Qualifier> chosen_item(uint32_t count, uint32_t item) {
  // Items count from 0, so the chosen item must be below count. They get no titles because the
  // tests choose by position only.
  ZQ_Ref<HK_Popup_Button_Qualifier> popup((new HK_Popup_Button_Qualifier)->KOF_init());
  for (uint32_t i = 0; i < count; ++i) popup->HK_add_item();
  popup->HK_select_item_at_index(item);
  return popup;
}

// A null list gives an empty vector, just as an empty list does.
std::vector<std::string> texts_of(KOF_Widestring_List *list) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; list && i < list->get_KOF_length(); ++i) texts.push_back(list->elements[i]->KOF_utf8_value());
  return texts;
}

}  // namespace label_map_editors_test

using label_map_editors_test::Label_Map_Scene;

TEST(LabelMapEditor, TheSubInspectorFollowsTheFormatterKindLogBeforeLinear) {
  Label_Map_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  HK_Single_Coordinate_Graph *date_graph = s.new_graph(HK_GRAPH_KIND_DATE);
  HK_Single_Coordinate_Graph *other_graph = s.new_graph(HK_GRAPH_KIND_LINEAR);
  ASSERT_NE(date_graph, nullptr);
  ASSERT_NE(other_graph, nullptr);
  // A plain formatter of the base kind on the other graph's x axis.
  HK_Axis_Draw *other_draw = HK_axis_draw_of(other_graph->get_HK_x_axis());
  HK_Tick_Label_Formatter *plain = (new HK_Tick_Label_Formatter)->init_HK_with_axis(other_graph->get_HK_x_axis());
  // The formatter in place is released by hand before the plain one replaces it; the check covers
  // an axis draw that has none.
  if (other_draw->get_HK_tick_label_formatter()) other_draw->get_HK_tick_label_formatter()->KOF_release();
  other_draw->set_HK_tick_label_formatter(plain);
  struct Case {
    KOT_Graphic_Master *graph;
    const char *surrogate;
  };
  // One tab goes through all four graphs in turn, so every step after the first also checks that
  // the previous graph's sub-inspector gives way to the right one.
  const Case cases[] = {
      {s.graph_at(1), "HKE_Log_Axis_Label_Map_Editor_Surrogate"},
      {date_graph, "HKE_Date_Axis_Label_Map_Editor_Surrogate"},
      {s.scene.graph, "HKE_Linear_Axis_Label_Map_Editor_Surrogate"},
      {other_graph, "HKE_Unknown_Axis_Label_Map_Editor_Surrogate"},
  };
  for (const Case &c : cases) {
    s.tab->KOT_attach_to_graphic(c.graph);
    EXPECT_STREQ(s.current_class(), c.surrogate);
    // The right class is not enough: the sub-inspector must also have been pointed at the x axis
    // of the graph just attached, not left on the previous graph's axis.
    EXPECT_EQ(s.tab->get_HKE_current_surrogate()->get_HKE_axis(),
              static_cast<HK_Single_Coordinate_Graph *>(c.graph)->get_HK_x_axis());
  }
}

TEST(LabelMapEditor, TwoAxesOfOneKindShareOneSubInspector) {
  Label_Map_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  ZQ_Ref<HK_Popup_Button_Qualifier> axes(static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
  axes->HK_add_item();
  axes->HK_add_item();
  // The pop-up is put in place before the tab is attached, so the tab already has an axis control
  // when it picks its first sub-inspector.
  s.tab->axis_popup = axes.get();
  s.tab->KOT_attach_to_graphic(s.scene.graph);
  HKE_Axis_Label_Map_Editor_Surrogate *first = s.tab->get_HKE_current_surrogate();
  ASSERT_NE(first, nullptr);
  // Selecting the item only sets the state; the action is then called by hand, as a click would
  // do. Item 1 gives axis choice 2, the y axis.
  axes->HK_select_item_at_index(1);
  s.tab->HKE_axis_choice_changed(axes.get());
  EXPECT_EQ(s.tab->get_HKE_axis_choice(), 2);
  // The pointers are compared, so a second sub-inspector of the same class would fail here. Only
  // the axis it edits may change.
  EXPECT_EQ(s.tab->get_HKE_current_surrogate(), first);
  EXPECT_EQ(first->get_HKE_axis(), s.scene.graph->get_HK_y_axis());
  // Going back to item 0 checks that the reused sub-inspector returns to the x axis as well.
  axes->HK_select_item_at_index(0);
  s.tab->HKE_axis_choice_changed(axes.get());
  EXPECT_EQ(s.tab->get_HKE_current_surrogate(), first);
  EXPECT_EQ(first->get_HKE_axis(), s.scene.graph->get_HK_x_axis());
}

TEST(LabelMapEditor, TheFormatFieldFollowsTheMapTypeAndAScaleThatIsNotFiniteIsRefused) {
  Label_Map_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  HK_Single_Coordinate_Graph *graph = s.new_graph(HK_GRAPH_KIND_LINEAR);
  ASSERT_NE(graph, nullptr);
  // The host follows the new graph for this test and is put back on the scene's own graph in the
  // last line.
  s.scene.host->KOT_attach_to_graphic(graph);
  s.tab->KOT_attach_to_graphic(graph);
  HKE_Axis_Label_Map_Editor_Surrogate *labels = s.tab->get_HKE_current_surrogate();
  ASSERT_NE(labels, nullptr);
  labels->format_field = s.scene.keep(hket_graph_scene::new_field(nullptr));
  labels->scale_field = s.scene.number_field();
  labels->map_type_popup = s.scene.popup();
  // Five items make indexes 0 to 4 selectable. The item index is the map type itself, as the loop
  // below checks.
  for (uint32_t i = 0; i < 5; ++i) static_cast<HK_Popup_Button_Qualifier *>(labels->map_type_popup)->HK_add_item();
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(labels->get_HKE_label_formatter());
  ASSERT_NE(numbers, nullptr);
  // Type 2 is the one here that shows a format, "%g"; types 0, 1 and 4 must leave the field empty.
  const std::pair<uint32_t, const char *> shown[] = {{2, "%g"}, {0, ""}, {1, ""}, {4, ""}};
  for (const auto &[type, text] : shown) {
    // The field is filled with other text first, so an empty result proves that the change of type
    // cleared it.
    type_text(labels->format_field, "stale");
    auto *popup = static_cast<HK_Popup_Button_Qualifier *>(labels->map_type_popup);
    popup->HK_select_item_at_index(type);
    labels->HKE_label_map_type_changed(popup);
    EXPECT_EQ(numbers->get_HK_label_map_type(), type);
    EXPECT_EQ(text_of(labels->format_field), text) << type;
  }
  // A known scale is set first, so a refused entry has a definite value to fall back to. The
  // history count is taken after it, so this setup cannot be mistaken for a recorded edit.
  numbers->set_HK_label_scale(2);
  const uint32_t entries = graph->get_KOT_edit_part()->KOT_history_step_count();
  // Standard C number parsing accepts both words as valid doubles, so a check that the text parses
  // would let them through; only a test for finiteness refuses them.
  for (const char *typed : {"inf", "nan"}) {
    // Messages are emptied before each word because the check below expects exactly one message.
    s.scene.companion->messages.clear();
    type_text(labels->scale_field, typed);
    labels->HKE_scale_or_offset_changed(labels->scale_field);
    EXPECT_EQ(s.scene.messages(), std::vector<std::string>{"Scale must be a valid decimal number.\n"}) << typed;
    EXPECT_EQ(s.scene.last_message_view(), labels->scale_field);
    EXPECT_EQ(numbers->get_HK_label_scale(), 2);
    // The refused text is also replaced in the field by the scale still in force, 2.
    EXPECT_EQ(text_of(labels->scale_field), "2");
  }
  // Neither refused entry may leave a step in the edit history.
  EXPECT_EQ(graph->get_KOT_edit_part()->KOT_history_step_count(), entries);
  // A valid entry still goes through after the refusals. 0.5 is exact in binary, so comparing for
  // equality is sound.
  type_text(labels->scale_field, "0.5");
  labels->HKE_scale_or_offset_changed(labels->scale_field);
  EXPECT_EQ(numbers->get_HK_label_scale(), 0.5);
  s.scene.host->KOT_attach_to_graphic(s.scene.graph);
}

TEST(LabelMapEditor, CustomLabelsTypedIntoTheTableAppearAtTheTicksOfTheRenderedPage) {
  Label_Map_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  s.tab->KOT_attach_to_graphic(s.scene.graph);
  HKE_Axis_Label_Map_Editor_Surrogate *labels = s.tab->get_HKE_current_surrogate();
  ASSERT_NE(labels, nullptr);
  labels->map_type_popup = s.scene.popup();
  for (uint32_t i = 0; i < 5; ++i) static_cast<HK_Popup_Button_Qualifier *>(labels->map_type_popup)->HK_add_item();
  HK_Axis_Draw *draw = HK_axis_draw_of(s.scene.graph->get_HK_x_axis());
  // The tick count is taken before any change; it sets how many texts are typed and must be the
  // same afterwards.
  const uint32_t ticks = draw->get_HK_tick_label_graphics()->get_HK_graphic_count();
  ASSERT_GT(ticks, 1u);
  // The page is captured before the map type changes, to be compared with the rendering at the
  // end.
  const ZQP_Bitmap before = s.scene.page_pixels();
  // Map type 4 through the pop-up, then one text per tick through the table.
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>(labels->map_type_popup);
  popup->HK_select_item_at_index(4);
  labels->HKE_label_map_type_changed(popup);
  HKE_Strings_Table_Source *table = labels->get_HKE_custom_labels();
  std::vector<std::string> texts;
  // The replacements are bracketed by start and end access of the same kind, and the labels are
  // read only after the access has ended.
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  for (uint32_t row = 0; row < ticks; ++row) {
    texts.push_back("T" + std::to_string(row + 1));
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(texts.back()));
    // Column 0 holds the labels and the row is the tick's position, so row 0 puts "T1" at the
    // first tick.
    table->HK_replace_element_at_with_string(HK_table_index(0, row), text.get());
  }
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  // The axis draw and its label list are fetched again, so the checks do not rely on pointers
  // taken before the edit.
  draw = HK_axis_draw_of(s.scene.graph->get_HK_x_axis());
  HK_Graphic_List *shown = draw->get_HK_tick_label_graphics();
  ASSERT_EQ(shown->get_HK_graphic_count(), ticks);
  for (uint32_t row = 0; row < ticks; ++row) {
    auto *label = dynamic_cast<HK_Label_Source *>(shown->HK_graphic_at_index(row)->source_part);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->get_HK_text()->KOF_utf8_value(), texts[row]) << row;
  }
  // The label texts were checked above in the graphics; this shows that the change also reaches
  // the rendered pixels.
  EXPECT_FALSE(before.pixels == s.scene.page_pixels().pixels);
}

TEST(LabelMapEditor, TheCustomLabelsTakeTheTextsOfAPageTableColumn) {
  using namespace label_map_editors_test;
  Label_Map_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  s.tab->KOT_attach_to_graphic(s.scene.graph);
  HKE_Axis_Label_Map_Editor_Surrogate *labels = s.tab->get_HKE_current_surrogate();
  ASSERT_NE(labels, nullptr);
  // The sub-inspector is the owner of the menu's qualifier, so what it can associate decides
  // whether "Associate" is offered.
  Label_Table_Menu menu(labels);
  // No data table on the active layer: nothing to offer.
  KOF_Object_Array *tables = labels->HK_tables_to_associate(nullptr);
  // Null and an empty array both count as nothing to offer.
  EXPECT_TRUE(!tables || tables->get_KOF_length() == 0);
  EXPECT_TRUE(menu.offers("Edit"));
  EXPECT_FALSE(menu.offers("Associate"));

  auto *view = dynamic_cast<KOT_View_Master *>(s.scene.document->get_KOT_page_widget());
  KOT_Page_Layer *page = view->get_KOT_page_layer();
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
  ZQ_Ref<HK_Table_Edit> edit(static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init()));
  const std::vector<std::string> numbers = {"1", "2", "3", "4", "5"}, words = {"one", "two", "three", "four", "five"};
  for (uint32_t r = 0; r < numbers.size(); ++r) {
    ZQ_Ref<KOF_Widestring> number((new KOF_Widestring)->KOF_init_from_utf8(numbers[r]));
    ZQ_Ref<KOF_Widestring> word((new KOF_Widestring)->KOF_init_from_utf8(words[r]));
    // Column 0 gets the digits and column 1 the words, so the texts read back later tell which
    // column was used.
    edit->HK_replace_element_at_with_edit_string(HK_table_index(0, r), number.get());
    edit->HK_replace_element_at_with_edit_string(HK_table_index(1, r), word.get());
  }
  edit->HK_set_edit_type_of_column(0, HK_TABLE_EDIT_COLUMN_NUMBER);
  edit->HK_set_edit_type_of_column(1, HK_TABLE_EDIT_COLUMN_TEXT);
  // The 5 and 2 match the five rows and two columns just filled. The table goes on the active
  // layer, where the sub-inspector looks for tables.
  ASSERT_NE(HK_sample_data_table_for(layer, edit.get(), 5, 2, {{420, 40}, {580, 140}}), nullptr);
  tables = labels->HK_tables_to_associate(nullptr);
  ASSERT_NE(tables, nullptr);
  ASSERT_EQ(tables->get_KOF_length(), 1u);
  // The array holds the table's data object, not the graphic that shows it.
  EXPECT_EQ(tables->elements[0], edit.get());
  EXPECT_TRUE(menu.offers("Associate"));

  // Associate: the axis gets a column listing and the selector opens for it.
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOT_init_with_user_facility(s.scene.facility.get()));
  // The page needs a selector manager before the associate action runs, because the selector that
  // opens is looked up in this manager afterwards.
  page->set_KOT_selector_manager(manager.get());
  menu.q->HK_associate_action(nullptr);
  KOT_Graphic_Master *axis = s.scene.graph->get_HK_x_axis();
  auto *listing = dynamic_cast<HK_Column_Listing *>(axis->source_part->get_KOT_arranger());
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->get_KOT_master(), axis);
  auto *panel = dynamic_cast<HK_Spreadsheet_Selector *>(
      manager->KOT_selector_of_class_variant(HK_Spreadsheet_Selector::KOF_class_record(), 1));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->get_HK_owner(), labels);
  EXPECT_EQ(panel->get_HK_arranger(), listing);
  // This compares pointers: the selector must list the very array that HK_tables_to_associate
  // returned.
  EXPECT_EQ(panel->get_HK_candidate_tables(), tables);

  // The table, then its text column, chosen in the selector.
  auto table_item = chosen_item(2, 1);
  panel->HK_table_popup_changed(table_item.get());
  EXPECT_EQ(listing->get_HK_listing_table(), edit.get());
  // Columns are offset by one in the same way: item 2 of three gives column index 1, the words.
  auto column_item = chosen_item(3, 2);
  panel->HK_label_column_popup_changed(column_item.get());
  EXPECT_EQ(listing->get_HK_column_index(), 1u);
  auto *formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(labels->get_HKE_label_formatter());
  ASSERT_NE(formatter, nullptr);
  EXPECT_EQ(formatter->get_HK_label_map_type(), uint32_t(HKE_LABEL_MAP_CUSTOM));
  EXPECT_EQ(texts_of(formatter->get_HK_tick_label_texts()), words);
  // The custom label table edits the formatter's own list of texts, not a copy, so the table and
  // the axis cannot drift apart.
  EXPECT_EQ(labels->get_HKE_custom_labels()->get_HKE_source_owner(), formatter->get_HK_tick_label_texts());
  HK_Graphic_List *shown = HK_axis_draw_of(axis)->get_HK_tick_label_graphics();
  ASSERT_GT(shown->get_HK_graphic_count(), 1u);
  // The loop stops at the shorter of the two, since the axis may have more or fewer ticks than the
  // five words.
  for (uint32_t i = 0; i < shown->get_HK_graphic_count() && i < words.size(); ++i)
    EXPECT_EQ(static_cast<HK_Label_Source *>(shown->HK_graphic_at_index(i)->source_part)->get_HK_text()->KOF_utf8_value(),
              words[i]);

  // A listing missing from its column's list is reported; the change goes on.
  edit->HK_remove_column_arranger(listing);
  auto number_item = chosen_item(3, 1);
  // Only the column change runs while stderr is captured, so the message found must come from it.
  testing::internal::CaptureStderr();
  panel->HK_label_column_popup_changed(number_item.get());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Arranger not referenced when it should have been."),
            std::string::npos);
  EXPECT_EQ(listing->get_HK_column_index(), 0u);
  // Despite the report, the listing is now registered once with column 0, and the labels have
  // become the digits.
  EXPECT_EQ(edit->HK_arranger_count_of_column(0), 1u);
  EXPECT_EQ(texts_of(formatter->get_HK_tick_label_texts()), numbers);
  // The listing is detached while the table data still exists. The page outlives the local
  // selector manager, so its pointer to the manager is cleared before the manager goes.
  listing->HK_detach_arranger();
  page->set_KOT_selector_manager(nullptr);
}
