// The spreadsheet selector: the table line, the table and column pop-ups
// with the items they offer and enable, the owner told of each change, the
// tabloid names by variant, and the arranger that never got a table leaving
// its graphic when the panel closes.
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hk_panel_template_books.h"
#include "engine/panels/hk_spreadsheet_selector.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace spreadsheet_selector_test {

// The owner double, a table owner: counts the changes it is told of.
class ZQT_Spreadsheet_Owner : public HK_Data_Table_Helper {
  ZQ_DECLARE_CLASS(ZQT_Spreadsheet_Owner)
 public:
  int changes = 0;
  void HK_table_binding_did_change(ZQ_Root *) override { ++changes; }
};
// The method list is empty because this owner takes the change by overriding the base's virtual
// method; the two owners below derive from the plain root and list an entry instead.
ZQ_DEFINE_CLASS(ZQT_Spreadsheet_Owner, HK_Data_Table_Helper, {}, {})

// Owners that answer the change by name only, under one of its two names.
class ZQT_Binding_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Binding_Owner)
 public:
  // Keeps the panel that was passed rather than a count, so a test can check both that the call
  // came and that the argument was the selector itself.
  ZQ_Root *told = nullptr;
  void did_change(ZQ_Root *panel) { told = panel; }
};
// The quoted name is what a caller looks up. The C++ method is called did_change in both owners,
// so only this entry tells them apart.
const ZQ_Method_Entry k_binding_owner_methods[] = {
    ZQ_METHOD("HK_table_binding_did_change:", &ZQT_Binding_Owner::did_change),
};
ZQ_DEFINE_CLASS(ZQT_Binding_Owner, ZQ_Root, k_binding_owner_methods, {})

class ZQT_Association_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Association_Owner)
 public:
  ZQ_Root *told = nullptr;
  void did_change(ZQ_Root *panel) { told = panel; }
};
const ZQ_Method_Entry k_association_owner_methods[] = {
    ZQ_METHOD("HK_table_association_changed:", &ZQT_Association_Owner::did_change),
};
ZQ_DEFINE_CLASS(ZQT_Association_Owner, ZQ_Root, k_association_owner_methods, {})

ZQ_Ref<HK_Table_Edit> ss_table(const char *name, std::vector<std::vector<const char *>> columns,
                               std::vector<uint32_t> types, std::vector<const char *> titles) {
  ZQ_Ref<HK_Table_Edit> table((new HK_Table_Edit)->KOF_init());
  // One text object is rewritten for every cell, every title and the name, so this builder relies
  // on the table keeping the characters and not the object.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  // The outer list holds columns, not rows: in {{"a", "b"}, {"1", "2"}} the text "b" goes to
  // column 0, row 1.
  for (uint32_t c = 0; c < columns.size(); ++c)
    for (uint32_t r = 0; r < columns[c].size(); ++r) {
      text->KOF_set_from_utf8(columns[c][r]);
      table->HK_replace_element_at_with_edit_string(HK_table_index(c, r), text.get());
    }
  // Types and titles are applied by position and may be shorter than the columns; an empty title
  // list leaves the titles untouched.
  for (uint32_t c = 0; c < types.size(); ++c) table->HK_set_edit_type_of_column(c, types[c]);
  for (uint32_t c = 0; c < titles.size(); ++c) {
    text->KOF_set_from_utf8(titles[c]);
    table->HK_replace_column_title_at_index_with(c, text.get());
  }
  text->KOF_set_from_utf8(name);
  table->set_HK_table_name(text.get());
  return table;
}

// A selector wired by hand to its label, pop-ups and owner, with no interface loaded. The scene
// holds a reference to each of these for the length of a test. Members are built in the order
// written, so the facility scope comes first and is the last to go.
struct Selector_Scene {
  Shared_Facility_Scope facility_scope;
  // Read before the constructor body changes the mode, so that the destructor can put it back for
  // the tests that follow.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Spreadsheet_Selector> selector{static_cast<HK_Spreadsheet_Selector *>(
      (new HK_Spreadsheet_Selector)->KOT_init_with_selector_manager_variant(nullptr, HK_SPREADSHEET_SELECTOR_BAR_CHART))};
  std::vector<ZQ_Ref<HK_Popup_Button_Qualifier>> popups;
  ZQ_Ref<KOT_Graphic_Master> label;
  ZQ_Ref<ZQT_Spreadsheet_Owner> owner{static_cast<ZQT_Spreadsheet_Owner *>((new ZQT_Spreadsheet_Owner)->KOF_init())};
  ZQ_Ref<KOF_Object_Array> tables{(new KOF_Object_Array)->KOF_init()};

  Selector_Scene() {
    // Member initialisers have already run here: the selector is made in the earlier mode, the
    // pop-ups and the label in mode 1.
    KOT_set_run_mode(1);
    for (int i = 0; i < 5; ++i)
      popups.emplace_back(static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
    label.reset(HK_Label::HK_class_information()->HK_new_graphic_with_widget(nullptr));
    selector->table_name_label = label.get();
    // The places in popups are the numbers the tests pass to titles() and enabled(): 0 table, 1 x
    // column, 2 y column, 3 label column, 4 reverse key.
    selector->table_popup = popups[0].get();
    selector->x_column_popup = popups[1].get();
    selector->y_column_popup = popups[2].get();
    selector->label_column_popup = popups[3].get();
    selector->reverse_key_popup = popups[4].get();
    selector->set_HK_owner(owner.get());
  }
  ~Selector_Scene() { KOT_set_run_mode(saved_mode); }
  std::vector<std::string> titles(int popup) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < popups[popup]->get_HK_item_count(); ++i)
      out.push_back(popups[popup]->HK_item_at_index(i)->get_HK_title()->KOF_utf8_value());
    return out;
  }
  // Gives the flags as whole numbers in item order, so a pop-up's full row is compared, and
  // printed on failure, in one go.
  std::vector<int> enabled(int popup) {
    std::vector<int> out;
    for (uint32_t i = 0; i < popups[popup]->get_HK_item_count(); ++i) out.push_back(popups[popup]->HK_item_at_index(i)->enabled);
    return out;
  }
};

}  // namespace spreadsheet_selector_test

using namespace spreadsheet_selector_test;

TEST(SpreadsheetSelector, TableLinePopupsAndTheirItems) {
  Selector_Scene s;
  ZQ_Ref<HK_Table_Edit> results =
      ss_table("Results", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 2}, {"Name", "Mass", "Size"});
  s.tables->KOF_object_array_append_element(results.get());
  s.selector->set_HK_table_data_reference(results.get());
  s.selector->HK_present_at_with_tables(nullptr, s.tables.get());
  EXPECT_EQ(s.selector->HK_table_label_text(), "Table: Results");
  // "None" takes item 0, so column c sits at item c + 1 and its title shows the same number:
  // column 1, "Mass", is item 2.
  EXPECT_EQ(s.titles(1), (std::vector<std::string>{"None", "1 : Name", "2 : Mass", "3 : Size"}));
  // The column given type 1 is offered but disabled for x and y, while the label pop-up enables
  // it. "None" can be chosen for x and label, not for y.
  EXPECT_EQ(s.enabled(1), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(s.enabled(2), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(s.enabled(3), (std::vector<int>{1, 1, 1, 1}));

  // A column choice is kept and told.
  s.popups[2]->HK_select_item_at_index(3);
  s.selector->HK_y_column_popup_changed(s.popups[2].get());
  // Item 3 less the leading "None" is column 2.
  EXPECT_EQ(s.selector->get_HK_y_column_index(), 2u);
  // A count of one also shows that setting the table and presenting the panel told the owner
  // nothing.
  EXPECT_EQ(s.owner->changes, 1);

  // The first table item: no spreadsheet, every column pop-up "N/A".
  s.selector->HK_fill_table_popup();
  EXPECT_EQ(s.titles(0), (std::vector<std::string>{"Not Associated With A Spreadsheet", "Results"}));
  // The entry for no spreadsheet comes first, so the table at place 0 of the array is item 1.
  EXPECT_EQ(s.popups[0]->get_HK_selected_index(), 1u);
  s.popups[0]->HK_select_item_at_index(0);
  s.selector->HK_table_popup_changed(s.popups[0].get());
  EXPECT_EQ(s.selector->get_HK_table_data(), nullptr);
  EXPECT_EQ(s.owner->changes, 2);
  EXPECT_EQ(s.selector->HK_table_label_text(), "Not associated with a spreadsheet.");
  for (int p = 1; p < 5; ++p) EXPECT_EQ(s.titles(p), (std::vector<std::string>{"N/A"})) << p;
}

TEST(SpreadsheetSelector, UnnamedTablesAndGoneColumns) {
  Selector_Scene s;
  ZQ_Ref<HK_Table_Edit> first = ss_table("", {{"1"}}, {2}, {});
  ZQ_Ref<HK_Table_Edit> second = ss_table("", {{"1"}, {"2"}}, {2, 2}, {});
  s.tables->KOF_object_array_append_element(first.get());
  s.tables->KOF_object_array_append_element(second.get());
  s.selector->set_HK_table_data_reference(second.get());
  s.selector->set_HK_x_column_index(5);  // no such column
  s.selector->HK_present_at_with_tables(nullptr, s.tables.get());
  EXPECT_EQ(s.selector->HK_table_label_text(), "Associated with a spreadsheet that has no name.");
  // The number is the table's place in the array counted from one: second, at place 1, becomes
  // "Table 2".
  EXPECT_EQ(s.titles(0), (std::vector<std::string>{"Not Associated With A Spreadsheet", "Table 1 (No Name)",
                                                    "Table 2 (No Name)"}));
  // The second table has columns 0 and 1 only, so presenting replaces 5 with the largest 32-bit
  // value; 0 would not do, as it is a real column.
  EXPECT_EQ(s.selector->get_HK_x_column_index(), 0xFFFFFFFFu);
  // Dropping the stale index is not a choice made in a pop-up, and the owner is not told of it.
  EXPECT_EQ(s.owner->changes, 0);
}

TEST(SpreadsheetSelector, ClosingRemovesAnArrangerThatNeverGotATable) {
  Selector_Scene s;
  ZQ_Ref<KOT_Graphic_Master> group(HK_Group::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  // Held as a plain pointer because the reference passes to the source part below; a ZQ_Ref here
  // would release it a second time.
  auto *listing = static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init());
  listing->set_KOT_master(group.get());
  group->source_part->set_KOT_arranger(listing);  // the source part takes the reference
  s.selector->set_HK_arranger(listing);
  s.selector->KOT_close_panel();
  // The group is still held here, so its source part can be asked; the listing itself is not
  // touched after the close.
  EXPECT_EQ(group->source_part->get_KOT_arranger(), nullptr);
  EXPECT_EQ(s.selector->get_HK_arranger(), nullptr);
}

TEST(SpreadsheetSelector, MissingTabloidIsReportedAndTheBooksExist) {
  Selector_Scene s;
  Console_Reports reports;
  ZQ_Ref<KOF_String> name(KOF_new_string("HKD_No_Such_Selector"));
  EXPECT_EQ(s.selector->KOT_load_interface(name.get()), 0);
  EXPECT_EQ(reports.count(), 1u);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < HK_PANEL_TEMPLATE_COUNT; ++i) names.push_back(HK_panel_template_name_at(i));
  EXPECT_NE(std::find(names.begin(), names.end(), "HKD_Bar_Chart_Spreadsheet_Selector"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "HKD_Label_Spreadsheet_Selector"), names.end());
}

// An owner that only answers by name is told under either name; one that
// answers neither, or none, is left alone.
TEST(SpreadsheetSelector, OwnersAnsweringByNameAreToldUnderEitherName) {
  Selector_Scene s;
  ZQ_Ref<ZQT_Binding_Owner> binding(static_cast<ZQT_Binding_Owner *>((new ZQT_Binding_Owner)->KOF_init()));
  ZQ_Ref<ZQT_Association_Owner> association(
      static_cast<ZQT_Association_Owner *>((new ZQT_Association_Owner)->KOF_init()));
  ZQ_Ref<ZQ_Root> plain((new ZQ_Root)->KOF_init());
  struct Case {
    ZQ_Root *owner;
    // Points at the owner's field, not at its value, so the loop reads what the call has just
    // stored. Null marks an owner with nothing to read.
    ZQ_Root *const *told;
  } cases[] = {{binding.get(), &binding->told}, {association.get(), &association->told}, {plain.get(), nullptr},
               {nullptr, nullptr}};
  // The null owner comes last, which leaves the selector with no pointer to the local owners,
  // released before the scene.
  for (const Case &c : cases) {
    s.selector->set_HK_owner(c.owner);
    // Made anew in each round, so a report is counted against the owner that caused it.
    Console_Reports reports;
    s.selector->HK_x_column_popup_changed(s.popups[1].get());
    if (c.told) {
      EXPECT_EQ(*c.told, s.selector.get());
    }
    EXPECT_EQ(reports.count(), 0u);
  }
  // The scene's own owner was replaced before the first change, so it must have heard none of the
  // four.
  EXPECT_EQ(s.owner->changes, 0);
}
