// The data listing base: binding to a table by reference and identifier,
// data-update kinds, detaching with dependents, resolving the table from the
// graphics after decoding, and the pick description's heading lines.
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/listings/hk_data_listing.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/tests/support/kot_part_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace data_listing_test {

// A listing whose pick description is the heading and one value line, as
// the bar chart writes it.
class ZQT_Pick_Listing : public HK_Data_Listing {
  ZQ_DECLARE_CLASS(ZQT_Pick_Listing)
 public:
  uint32_t value_column = 0, key_column = HK_LISTING_NO_INDEX;
  std::vector<uint64_t> forgotten;
  int arranged = 0;
  // The heading call replaces whatever text held, so it must come first; the value line is then
  // appended to it. The cell is read at value_column and edit_row, so a table must be bound and
  // the row set beforehand. The row is written counted from 1: edit_row 4 gives Value[5].
  void HK_copy_pick_description_into(KOF_Widestring *text) override {
    HK_write_pick_heading_for_value_key(text, value_column, key_column);
    ZQ_Ref<KOF_Widestring> cell((new KOF_Widestring)->KOF_init());
    listed_table->HK_copy_element_edit_widestring(cell.get(), HK_table_index(value_column, edit_row));
    std::string line = "Value[" + std::to_string(edit_row + 1) + "]: ";
    for (unsigned char c : line) KOF_widestring_append(text, c);
    text->KOF_widestring_append_array(cell.get());
  }
  void HK_forget_object_with_identifier(uint64_t identifier) override {
    forgotten.push_back(identifier);
    HK_Data_Listing::HK_forget_object_with_identifier(identifier);
  }
};
ZQ_DEFINE_CLASS(ZQT_Pick_Listing, HK_Data_Listing, {}, {})

ZQ_Ref<ZQT_Pick_Listing> zqt_new_listing() {
  // KOF_init hands back a base type, hence the cast. The reference takes over the count the object
  // was born with: a listing held just here reports a retain count of 1.
  return ZQ_Ref<ZQT_Pick_Listing>(static_cast<ZQT_Pick_Listing *>((new ZQT_Pick_Listing)->KOF_init()));
}

ZQ_Ref<KOF_Widestring> zqt_wide(const char *text) {
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  w->KOF_set_from_utf8(text);
  return w;
}

// Writes one cell inside two nested brackets, edit access outside and column edit inside, closed
// in reverse order. The callers write far into a new table, such as row 4 of column 2, and count
// on the table growing to reach the cell.
void zqt_put_cell(HK_Table_Edit *t, uint32_t c, uint32_t r, const char *s) {
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  text->KOF_copy_characters_length(s, static_cast<uint32_t>(std::strlen(s)));
  t->HK_start_access(HK_TABLE_ACCESS_EDIT);
  t->HK_start_column_edit_at_index(c);
  t->HK_replace_element_at_with_cstring(HK_table_index(c, r), text.get());
  t->HK_end_column_edit();
  t->HK_end_access(HK_TABLE_ACCESS_EDIT);
}

ZQ_Ref<HK_Table_Edit> zqt_table(uint64_t identifier) {
  ZQ_Ref<HK_Table_Edit> t((new HK_Table_Edit)->KOF_init());
  t->set_HK_table_identifier(identifier);
  return t;
}

// The public data table as the listing reaches it: its qualifier by name
// and the redisplays it is asked for.
class ZQT_Listing_Table_Controller : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQT_Listing_Table_Controller)
 public:
  HK_Data_Table *graphic = nullptr;
  ZQ_Root *behaviour = nullptr;
  int displays = 0;
  HK_Data_Table *get_HK_table_graphic() override { return graphic; }
  void HK_display_table() override { ++displays; }
  void HK_update_table() override {}
  ZQ_Root *control_behaviour() { return behaviour; }
};
// The behaviour is looked up by this name at run time, so the string must stay as it is; the C++
// method behind it has a different name and may be renamed.
const ZQ_Method_Entry k_listing_table_controller_methods[] = {
    ZQ_METHOD("get_HK_control_behavior", &ZQT_Listing_Table_Controller::control_behaviour),
};
ZQ_DEFINE_CLASS(ZQT_Listing_Table_Controller, ZQ_Root, k_listing_table_controller_methods, {})

}  // namespace data_listing_test

using namespace data_listing_test;

// Each case fixes the exact text for one mix of empty and given titles. With value column 2, a key
// column and no value title end in the bare number, as in "Region; 3". With a value title the
// number moves into its own entry, "Region ; #3: Amount", and there a space precedes the
// semicolon.
TEST(DataListing, PickDescriptionHeadings) {
  struct Case {
    const char *name;
    const char *key_title, *value_title;
    uint32_t key_column;
    const char *expected;
  } cases[] = {
      {"Sales", "Region", "", 0, "Table: Sales\nColumn #1: Region; 3\nValue[5]: 12.5"},
      {"", "Region", "", 0, "Column #1: Region; 3\nValue[5]: 12.5"},
      {"Sales", "Region", "Amount", 0, "Table: Sales\nColumn #1: Region ; #3: Amount\nValue[5]: 12.5"},
      {"Sales", "", "", 0, "Table: Sales\nColumn #1; 3\nValue[5]: 12.5"},
      {"Sales", "", "Amount", HK_LISTING_NO_INDEX, "Table: Sales\nColumn #3: Amount\nValue[5]: 12.5"},
      {"", "", "", HK_LISTING_NO_INDEX, "Column #3\nValue[5]: 12.5"},
  };
  for (const Case &c : cases) {
    ZQ_Ref<HK_Table_Edit> t = zqt_table(7);
    t->set_HK_table_name(zqt_wide(c.name).get());
    zqt_put_cell(t.get(), 2, 4, "12.5");
    t->HK_replace_column_title_at_index_with(0, zqt_wide(c.key_title).get());
    // The key title is set even when empty, the value title just when there is one, so an empty
    // title and one never set both have to count as no title.
    if (*c.value_title) t->HK_replace_column_title_at_index_with(2, zqt_wide(c.value_title).get());
    auto listing = zqt_new_listing();
    listing->set_HK_listed_table(t.get());
    listing->value_column = 2;
    listing->key_column = c.key_column;
    listing->set_HK_edit_row(4);
    listing->set_HK_edit_column(2);
    ZQ_Ref<KOF_Widestring> text = zqt_wide("old text");
    listing->HK_copy_pick_description_into(text.get());
    EXPECT_EQ(text->KOF_utf8_value(), c.expected) << c.name << "/" << c.key_title << "/" << c.value_title;
    EXPECT_EQ(listing->get_HK_edit_index(), HK_table_index(2, 4));
  }
}

TEST(DataListing, BindingFollowsTheTableAndItsIdentifier) {
  ZQ_Ref<HK_Table_Edit> first = zqt_table(0x11), second = zqt_table(0x22);
  auto listing = zqt_new_listing();
  EXPECT_EQ(listing->get_HK_edit_row(), HK_LISTING_NO_INDEX);
  EXPECT_EQ(listing->get_HK_dependent_listings()->get_KOF_ownership_mode(), 0u);
  listing->set_HK_listed_table(first.get());
  EXPECT_EQ(listing->get_HK_listed_table_identifier(), 0x11u);
  // Registering is a separate step from binding, and it is the table that holds the entry.
  // Rebinding has to undo it, or the first table would go on holding a listing that no longer
  // shows it.
  first->HK_add_arranger_to_column(listing.get(), 1);
  ASSERT_EQ(first->HK_arranger_count_of_column(1), 1u);
  listing->set_HK_listed_table(second.get());
  EXPECT_EQ(first->HK_arranger_count_of_column(1), 0u);  // the old table forgot it
  EXPECT_EQ(listing->get_HK_listed_table_identifier(), 0x22u);

  // Another identifier is ignored; the table's own unbinds.
  listing->HK_forget_object_with_identifier(0x11);
  EXPECT_EQ(listing->get_HK_listed_table(), second.get());
  listing->HK_forget_object_with_identifier(0x22);
  EXPECT_EQ(listing->get_HK_listed_table(), nullptr);
  EXPECT_EQ(listing->get_HK_listed_table_identifier(), 0u);
}

// The expected identifier tells which path ran, starting from a stored 0x5: it becomes 0x9 when
// read afresh from the bound table, 0 when kinds 2 and 3 find no table, and stays 0x5 when the
// kind does nothing, as kind 0 does even with a table bound.
TEST(DataListing, DataUpdateKinds) {
  struct Case {
    bool bound;
    uint32_t kind;
    uint64_t expected;
  } cases[] = {{false, 2, 0}, {false, 3, 0}, {false, 1, 0x5}, {false, 4, 0x5},
               {true, 1, 0x9}, {true, 2, 0x9}, {true, 3, 0x9}, {true, 0, 0x5}};
  for (const Case &c : cases) {
    ZQ_Ref<HK_Table_Edit> t = zqt_table(0x9);
    auto listing = zqt_new_listing();
    // The plain setters are used so that the pointer and the identifier disagree;
    // set_HK_listed_table would bring both into step and hide whether the update wrote anything.
    listing->set_HK_listed_table_reference(c.bound ? t.get() : nullptr);
    listing->set_HK_listed_table_identifier(0x5);
    listing->HK_did_update_data(c.kind);
    EXPECT_EQ(listing->get_HK_listed_table_identifier(), c.expected) << c.bound << " kind " << c.kind;
  }
}

// Detaching works in both directions: the dependents are told to forget this listing, and the
// table drops it from its columns. Missing either one would leave others referring to a listing
// that has withdrawn.
TEST(DataListing, DetachingTellsDependentsAndTheTable) {
  ZQ_Ref<HK_Table_Edit> t = zqt_table(0x30);
  auto listing = zqt_new_listing(), a = zqt_new_listing(), b = zqt_new_listing();
  listing->set_HK_listed_table(t.get());
  t->HK_add_arranger_to_column(listing.get(), 0);
  KOF_Object_Array *dependents = listing->get_HK_dependent_listings();
  dependents->KOF_object_array_append_element(a.get());
  dependents->KOF_object_array_append_element(b.get());
  EXPECT_EQ(a->get_KOF_retain_count(), 1u);  // not owned

  listing->HK_remove_dependent_listing(listing.get());  // absent: nothing
  EXPECT_EQ(dependents->get_KOF_length(), 2u);

  listing->HK_detach_arranger();
  EXPECT_EQ(dependents->get_KOF_length(), 0u);
  EXPECT_EQ(a->forgotten, std::vector<uint64_t>{listing->get_KOT_arranger_identifier()});
  EXPECT_EQ(b->forgotten, std::vector<uint64_t>{listing->get_KOT_arranger_identifier()});
  EXPECT_EQ(listing->get_HK_listed_table(), nullptr);
  EXPECT_EQ(t->HK_arranger_count_of_column(0), 0u);
}

// Both graphics hold a table with the same identifier, and the listing's own master comes first in
// the array. A plain first match would give own_table, so getting other_table shows that the
// master is passed over.
TEST(DataListing, ResolvingFindsTheTableGraphicButNotTheMaster) {
  const int32_t mode = KOT_run_mode();
  // The run mode is global and affects which parts a new graphic gets, so it is raised just for
  // the creation and put back at once for the code that follows.
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> own(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Graphic_Master> other(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  KOT_set_run_mode(mode);
  ZQ_Ref<HK_Table_Edit> own_table = zqt_table(0x44), other_table = zqt_table(0x44);
  auto *own_source = static_cast<HK_Data_Table_Source *>(own->source_part);
  auto *other_source = static_cast<HK_Data_Table_Source *>(other->source_part);
  own_source->set_HK_table_data_reference(own_table.get());
  other_source->set_HK_table_data_reference(other_table.get());
  ZQ_Ref<KOF_Object_Array> graphics((new KOF_Object_Array)->KOF_init());
  graphics->KOF_object_array_append_element(own.get());
  graphics->KOF_object_array_append_element(other.get());

  auto listing = zqt_new_listing();
  listing->set_KOT_master(own.get());
  listing->HK_resolve_references_in(graphics.get());  // identifier 0: nothing
  EXPECT_EQ(listing->get_HK_listed_table(), nullptr);
  listing->set_HK_listed_table_identifier(0x44);
  listing->HK_resolve_references_in(graphics.get());
  EXPECT_EQ(listing->get_HK_listed_table(), other_table.get());

  auto unresolved = zqt_new_listing();
  // Neither graphic carries a table with this identifier. The listing keeps it, so a later pass
  // over other graphics could still find the table.
  unresolved->set_HK_listed_table_identifier(0x99);
  unresolved->HK_resolve_references_in(graphics.get());
  EXPECT_EQ(unresolved->get_HK_listed_table(), nullptr);
  EXPECT_EQ(unresolved->get_HK_listed_table_identifier(), 0x99u);  // kept

  // A table graphic inside a group is found through the group.
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> group(HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  // Held by a plain pointer, since the group's list takes ownership further down; a ZQ_Ref here
  // would release the graphic a second time.
  KOT_Graphic_Master *nested = HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(group.get());
  KOT_set_run_mode(mode);
  ZQ_Ref<HK_Table_Edit> nested_table = zqt_table(0x45);
  auto *nested_source = static_cast<HK_Data_Table_Source *>(nested->source_part);
  nested_source->set_HK_table_data_reference(nested_table.get());
  static_cast<HK_Group_Source *>(group->source_part)->get_HK_graphic_list()->HK_add_graphic(nested);  // owned
  graphics->KOF_object_array_append_element(group.get());
  auto grouped = zqt_new_listing();
  grouped->set_HK_listed_table_identifier(0x45);
  grouped->HK_resolve_references_in(graphics.get());
  EXPECT_EQ(grouped->get_HK_listed_table(), nested_table.get());

  // The tables are declared after their graphics and so released before them. Clearing the
  // references first makes the sources let go while the tables still exist.
  nested_source->set_HK_table_data_reference(nullptr);
  own_source->set_HK_table_data_reference(nullptr);
  other_source->set_HK_table_data_reference(nullptr);
}

TEST(DataListing, ArchiveKeepsTheTableIdentifierNotTheTable) {
  for (uint32_t format : {part_test::TEXT, part_test::BINARY}) {
    // The identifier is wider than 32 bits on purpose: a field cut to 32 bits would come back as
    // 0xCDEF0123 and fail the comparison after decoding.
    ZQ_Ref<HK_Table_Edit> t = zqt_table(0xABCDEF0123ull);
    ZQ_Ref<HK_Data_Listing> listing((new HK_Data_Listing)->KOF_init());
    listing->set_HK_listed_table(t.get());
    part_test::Archive a = part_test::encode(listing.get(), format, -1, 0);
    EXPECT_TRUE(a.has("arranger_identifier"));
    EXPECT_TRUE(a.has("listed_table_identifier"));
    if (format == part_test::TEXT) {
      EXPECT_NE(a.bytes.find("abcdef0123"), std::string::npos) << a.bytes;
    }
    ZQ_Ref<ZQ_Root> back(part_test::decode(a.bytes, format, nullptr, nullptr, 0));
    auto *decoded = dynamic_cast<HK_Data_Listing *>(back.get());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->get_HK_listed_table_identifier(), 0xABCDEF0123ull);
    EXPECT_EQ(decoded->get_HK_listed_table(), nullptr);
    EXPECT_EQ(decoded->get_HK_edit_row(), HK_LISTING_NO_INDEX);
  }
}

TEST(DataListing, RevealingTheEditCellCentresAndSelectsItsRow) {
  // The wanted first row is edit_row minus 5, held at 0 from below. Row 12 gives 7; row 5 is
  // already in the centre, so nothing happens; row 1 would give -4 and stays at 0, yet it still
  // redisplays and selects.
  struct Case {
    uint32_t edit_row;
    uint32_t first_row_after;
    int displays;
  } cases[] = {{12, 7, 1}, {5, 0, 0}, {1, 0, 1}};  // 10 rows shown from row 0: centre 5
  for (const Case &c : cases) {
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    ZQ_Ref<HK_Data_Table> graphic(
        static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    KOT_set_run_mode(mode);
    auto *source = static_cast<HK_Data_Table_Source *>(graphic->source_part);
    static_cast<HK_Cell_Grid *>(source->get_HK_layout_cells())->HK_set_rows_columns(10, 2);
    ZQ_Ref<HK_Table_Edit> t = zqt_table(0x61);
    zqt_put_cell(t.get(), 0, 24, "1");
    t->set_HK_table_graphic(graphic.get());
    source->set_HK_table_data_reference(t.get());

    auto *controller = static_cast<ZQT_Listing_Table_Controller *>((new ZQT_Listing_Table_Controller)->KOF_init());
    controller->graphic = graphic.get();
    // The qualifier needs the controller and the controller must answer with the qualifier, so one
    // is built first and the pointer back is filled in afterwards.
    ZQ_Ref<HK_Table_Event_Qualifier> q((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(controller));
    controller->behaviour = q.get();
    ZQ_Ref<KOT_Graphic_Script> script(static_cast<KOT_Graphic_Script *>((new KOT_Graphic_Script)->KOT_init_with_master(graphic.get())));
    KOT_Graphic_Script *kind_script = graphic->script_part;  // the graphic's own, put back below
    graphic->set_KOT_script_part(script.get());
    script->set_KOT_public_object(controller);  // taken over

    auto listing = zqt_new_listing();
    listing->set_HK_listed_table(t.get());
    listing->set_HK_edit_row(c.edit_row);
    listing->set_HK_edit_column(0);
    listing->HK_reveal_edit_cell();
    EXPECT_EQ(source->get_HK_first_shown_row(), c.first_row_after) << c.edit_row;
    // The count in the case serves as a yes or no: a reveal may ask for more than one redisplay,
    // but a row already centred must ask for none.
    if (c.displays) {
      EXPECT_GE(controller->displays, 1) << c.edit_row;
      EXPECT_EQ(q->get_HK_selected_row(), c.edit_row);
    } else {
      EXPECT_EQ(controller->displays, 0) << c.edit_row;
      EXPECT_EQ(q->get_HK_selected_row(), HK_LISTING_NO_INDEX);
    }

    // The graphic outlives script, which is declared after it, so it gets its own script back
    // before this one is released. The links to the table are undone for the same reason.
    graphic->set_KOT_script_part(kind_script);
    t->set_HK_table_graphic(nullptr);
    source->set_HK_table_data_reference(nullptr);
  }
}
