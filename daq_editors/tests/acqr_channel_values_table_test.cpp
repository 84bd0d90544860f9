// The mapping table of the channel derivation page: what it shows of the
// owner's map in both forms and how typed rows change the map.
#include "daq_editors/inspectors/acqr_channel_values_table.h"

#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands for the derivation page: holds the map, counts change notices.
class ACQRT_Map_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ACQRT_Map_Owner)

 public:
  // Made in KOF_init and released in the destructor. The fixture changes the map through this
  // pointer, behind the table's back.
  KOG_Point_Array *map = nullptr;
  uint32_t notices = 0;
  ACQRT_Map_Owner *KOF_init() override {
    map = (new KOG_Point_Array)->KOF_init();
    return this;
  }
  KOG_Point_Array *current() { return map; }
  void note(ZQ_Root *) { ++notices; }

 protected:
  ~ACQRT_Map_Owner() override {
    if (map) map->KOF_release();
  }
};

}  // namespace

// The table is given its owner as a plain object and reaches it through these names, so the
// spelling has to match what the table sends. The colon marks the method that takes an argument.
const ZQ_Method_Entry k_acqrt_map_owner_methods[] = {
    ZQ_METHOD("ACQR_current_data_map", &ACQRT_Map_Owner::current),
    ZQ_METHOD("ACQR_note_data_map_change:", &ACQRT_Map_Owner::note),
};
ZQ_DEFINE_CLASS(ACQRT_Map_Owner, ZQ_Root, k_acqrt_map_owner_methods, {})

namespace {

// The helpers work at the two ends of the path: set_points() and points() on the owner's map,
// type() and shown() on the table. A test can so change one side and look at the other.
struct ValuesTableFixture : ::testing::Test {
  ACQRT_Map_Owner *owner = nullptr;
  ACQR_Channel_Values_Table *table = nullptr;
  void SetUp() override {
    owner = (new ACQRT_Map_Owner)->KOF_init();
    table = (new ACQR_Channel_Values_Table)->KOF_init();
    table->set_ACQR_owner_editor(owner);
  }
  void TearDown() override {
    table->KOF_release();
    owner->KOF_release();
    // The limit belongs to the class, not to the table, so a test that lowers it would otherwise
    // change the tests run after it.
    ACQR_Channel_Values_Table::set_ACQR_data_map_point_limit(ACQR_DEFAULT_DATA_MAP_POINT_LIMIT);
  }
  void set_points(std::vector<KOG_Point> points) {
    owner->map->KOG_set_points_count(points.data(), uint32_t(points.size()));
  }
  std::vector<KOG_Point> points() const {
    std::vector<KOG_Point> out;
    for (uint32_t i = 0; i < owner->map->get_KOF_length(); ++i) out.push_back(owner->map->KOG_point_element_at_index(i));
    return out;
  }
  // Sends text to one cell as typing would and returns what the table reports, 0 meaning the text
  // was refused.
  uint32_t type(uint32_t column, uint32_t row, const char *text) {
    KOF_String *s = (new KOF_String)->KOF_init();
    s->KOF_append_c_string(KOF_note(text));
    uint32_t taken = table->HK_decode_string_into_element_at(s, HK_table_index(column, row));
    s->KOF_release();
    return taken;
  }
  std::string shown(uint32_t column, uint32_t row) {
    KOF_Widestring *w = (new KOF_Widestring)->KOF_init();
    table->HK_copy_element_widestring(w, HK_table_index(column, row));
    std::string out = w->KOF_utf8_value();
    w->KOF_release();
    return out;
  }
};

// Compares the coordinates exactly, which works because the tests use values that come through
// parsing and storing unchanged. A NaN would make any two lists differ.
bool same_points(const std::vector<KOG_Point> &a, const std::vector<KOG_Point> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

TEST_F(ValuesTableFixture, BothFormsShowTheOwnersMapWithTheirTitlesAndShape) {
  set_points({{1, 10}, {2.5, -3}});
  EXPECT_EQ(table->get_HK_number_of_columns(), 1u);
  EXPECT_EQ(table->HK_column_type_at_index(0), uint32_t(HK_COLUMN_TYPE_ELEMENTAL_POINT));
  // The shape is packed like a cell index: one column and two rows. In the two-column form the
  // same two points give two columns and two rows.
  EXPECT_EQ(table->get_HK_minimum_table_length(), HK_table_index(1, 2));
  EXPECT_EQ(shown(0, 0), "1 10");
  EXPECT_EQ(shown(0, 1), "2.5 -3");
  // Reading past the map, by row or by column, shows empty text and leaves the map as it is.
  EXPECT_EQ(shown(0, 2), "");
  EXPECT_EQ(shown(1, 0), "");

  table->set_ACQR_table_form(ACQR_VALUES_TABLE_TWO_COLUMNS);
  EXPECT_EQ(table->get_HK_number_of_columns(), 2u);
  EXPECT_EQ(table->HK_column_type_at_index(1), uint32_t(HK_COLUMN_TYPE_ELEMENTAL_NUMBER));
  EXPECT_EQ(table->get_HK_minimum_table_length(), HK_table_index(2, 2));
  EXPECT_EQ(shown(0, 1), "2.5");
  EXPECT_EQ(shown(1, 1), "-3");
  EXPECT_EQ(table->HK_number_of_elements_in_column(2), 0u);
  const char *titles[][2] = {{"V Values", nullptr}, {"P Values", nullptr}, {"Empty", nullptr}};
  for (uint32_t c = 0; c < 3; ++c) {
    KOF_Widestring *w = (new KOF_Widestring)->KOF_init();
    // Index 2 lies past the last column and gets the title "Empty" instead of failing.
    table->HK_copy_column_title_into_at_index(w, c);
    EXPECT_EQ(w->KOF_utf8_value(), titles[c][0]);
    w->KOF_release();
  }
  set_points({});
  // Without points the whole packed shape is 0, so the column count disappears from it too.
  EXPECT_EQ(table->get_HK_minimum_table_length(), 0u);
}

// In form 1 a cell takes a whole point, split by a space or a comma, and a lone number is refused.
// In form 2 a cell takes one coordinate: 2.5 in column 1 of row 5 extends three points to six,
// with zero points for rows 3 and 4 and x = 0 in the new one.
TEST_F(ValuesTableFixture, TypedTextSetsPointsInEitherForm) {
  struct Case {
    uint32_t form, column, row;
    const char *text;
    bool taken;
    std::vector<KOG_Point> after;
  } cases[] = {
      {1, 0, 0, "1.0 10.0", true, {{1, 10}, {2, 20}, {3, 30}}},
      {1, 0, 1, "1.0", false, {{1, 1}, {2, 20}, {3, 30}}},
      {1, 0, 1, "inf 4", false, {{1, 1}, {2, 20}, {3, 30}}},
      {1, 0, 3, "7, 8", true, {{1, 1}, {2, 20}, {3, 30}, {7, 8}}},
      {2, 1, 5, "2.5", true, {{1, 1}, {2, 20}, {3, 30}, {0, 0}, {0, 0}, {0, 2.5}}},
      {2, 0, 2, "9", true, {{1, 1}, {2, 20}, {9, 30}}},
      {2, 1, 0, "x", false, {{1, 1}, {2, 20}, {3, 30}}},
      {2, 2, 0, "5", false, {{1, 1}, {2, 20}, {3, 30}}},
  };
  for (const Case &c : cases) {
    // Each case starts from the same three points, so its result does not depend on the cases
    // before it.
    set_points({{1, 1}, {2, 20}, {3, 30}});
    table->set_ACQR_table_form(c.form);
    EXPECT_EQ(type(c.column, c.row, c.text) != 0, c.taken) << c.text;
    EXPECT_TRUE(same_points(points(), c.after)) << c.text << " row " << c.row;
  }
}

TEST_F(ValuesTableFixture, ARowFarBeyondTheMapIsRefusedAndTheMapKeepsItsSize) {
  set_points({{1, 1}, {2, 2}, {3, 3}});
  table->set_ACQR_table_form(ACQR_VALUES_TABLE_TWO_COLUMNS);
  testing::internal::CaptureStderr();
  // Growing the map to reach this row would need four billion points. The console line counts rows
  // from 1, hence 4000000001.
  EXPECT_EQ(type(1, 4000000000u, "2.5"), 0u);
  table->HK_replace_element_at_with_double(HK_table_index(0, 4000000000u), 1.0);
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(points().size(), 3u);
  EXPECT_NE(out.find("Mapping row 4000000001 refused"), std::string::npos) << out;
  // The bound is a setting: a small one refuses a row just past it.
  ACQR_Channel_Values_Table::set_ACQR_data_map_point_limit(5);
  testing::internal::CaptureStderr();
  // With a limit of 5, row 4 makes the map exactly five points long and is taken; row 5 would need
  // a sixth and is refused.
  EXPECT_NE(type(1, 4, "1"), 0u);
  EXPECT_EQ(type(1, 5, "1"), 0u);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(points().size(), 5u);
}

TEST_F(ValuesTableFixture, ClearedRowsAreRemovedAtTheEndOfTheEditAndTheOwnerIsTold) {
  set_points({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  // Between start and end the clears only mark rows, so row numbers stay valid during the edit.
  // Clearing rows 3 and 1 marks the span 1 to 3, and row 2 goes with them: of five points the
  // first and the last remain.
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table->HK_clear_element_at(HK_TABLE_CHANGE_EMPTY, HK_table_index(0, 3));
  table->HK_clear_element_at(HK_TABLE_CHANGE_EMPTY, HK_table_index(0, 1));
  EXPECT_EQ(points().size(), 5u);
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  EXPECT_TRUE(same_points(points(), {{1, 1}, {5, 5}}));
  // One notice for the whole edit, although two rows were cleared.
  EXPECT_EQ(owner->notices, 1u);
  EXPECT_EQ(table->marked_first, -1);

  // Row clears by kind: 1 removes, 2 zeroes, 3 inserts a zero point.
  set_points({{1, 1}, {2, 2}});
  table->HK_clear_row_at_index(HK_TABLE_CHANGE_INSERT, 1);
  EXPECT_TRUE(same_points(points(), {{1, 1}, {0, 0}, {2, 2}}));
  table->HK_clear_row_at_index(HK_TABLE_CHANGE_EMPTY, 2);
  EXPECT_TRUE(same_points(points(), {{1, 1}, {0, 0}, {0, 0}}));
  table->HK_clear_row_at_index(HK_TABLE_CHANGE_REMOVE, 0);
  // Row 9 does not exist and the call changes nothing: three points less row 0 leave two.
  table->HK_clear_row_at_index(HK_TABLE_CHANGE_REMOVE, 9);
  EXPECT_EQ(points().size(), 2u);
}

TEST_F(ValuesTableFixture, MethodsTheOneColumnFormCannotTakeAreReported) {
  set_points({{1, 1}});
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t before = console->message_count;
  uint32_t printing = console->printing_enabled;
  // With printing off the console still counts messages, which is all that is needed here. The
  // previous setting is put back before the checks.
  console->printing_enabled = 0;
  table->HK_replace_element_at_with_double(HK_table_index(0, 0), 4);
  table->HK_replace_element_at_with_unsigned(HK_table_index(0, 0), 4);
  console->printing_enabled = printing;
  // One message for each refused call. A single number cannot replace a cell that holds a whole
  // point.
  EXPECT_EQ(console->message_count, before + 2);
  EXPECT_TRUE(same_points(points(), {{1, 1}}));
}

}  // namespace
