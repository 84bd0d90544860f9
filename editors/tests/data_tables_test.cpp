// The inspectors' data table sources: what each shows, how typed text is
// read back into the graphic's arrays, growth with NaN, the clear kinds,
// the deferred removal of the point tables (exactly the marked rows), the
// edit bracket recorded as one "Table Edit", and the refusals.
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "editors/data/hke_colors_table.h"
#include "editors/data/hke_coordinates_table.h"
#include "editors/data/hke_data_points_table.h"
#include "editors/data/hke_point_tag_tables.h"
#include "editors/data/hke_text_tables.h"
#include "editors/data/hke_value_tables.h"
#include "editors/framework/hke_graphic_editor.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/render/hk_linear_mapping.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// An edit part that notes the history entries the bracket records.
class HKET_Data_Noting_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(HKET_Data_Noting_Edit)
 public:
  // Runs parallel to types: entry i of both vectors comes from the same call. A null title is
  // noted as an empty string, so the two stay equally long.
  std::vector<std::string> titles;
  std::vector<uint32_t> types;
  // Overrides the recording step itself, so a bracket's outcome can be read from the two vectors
  // without a document or a real history. It answers 1, as for a recorded entry.
  uint8_t HK_record_history_type(KOF_Widestring *title, uint32_t type) override {
    titles.push_back(title ? title->KOF_utf8_value() : std::string());
    types.push_back(type);
    return 1;
  }
};
ZQ_DEFINE_CLASS(HKET_Data_Noting_Edit, KOT_Graphic_Edit, {}, {})

// A point-tags inspector stand-in: it shows one point tag and keeps its
// marker limits automatic.
class HKET_Tag_Inspector : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKET_Tag_Inspector)
 public:
  // A plain pointer set by the tests, which keep the tag alive in a ZQ_Ref of their own.
  HK_Point_Tag *tag = nullptr;
  int limit_runs = 0;
  ZQ_Root *get_HKE_point_tag() { return tag; }
  // Counts the run and still does the real fitting, so a test can check both how often the limits
  // were refitted and what they became.
  void HKE_auto_compute_marker_limits() {
    ++limit_runs;
    HKE_point_tag_fit_marker_limits(tag);
  }
};
namespace {
// These entries make the two methods reachable by name. The base class is not shown to declare
// them, so a table source that asks its editor for the tag depends on the spelling here.
const ZQ_Method_Entry k_hket_tag_inspector_methods[] = {
    ZQ_METHOD("get_HKE_point_tag", &HKET_Tag_Inspector::get_HKE_point_tag),
    ZQ_METHOD("HKE_auto_compute_marker_limits", &HKET_Tag_Inspector::HKE_auto_compute_marker_limits),
};
}  // namespace
ZQ_DEFINE_CLASS(HKET_Tag_Inspector, HKE_Graphic_Editor, k_hket_tag_inspector_methods, {})

// A surrogate stand-in that counts the change bracket of kind-2 sources.
class HKET_Panel_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKET_Panel_Owner)
 public:
  // Keeps the order of the calls as well as their number, so a commit that came before its prepare
  // would show.
  std::vector<std::string> calls;
  void HKE_prepare_change() { calls.push_back("prepare"); }
  void HKE_commit_change() { calls.push_back("commit"); }
};
namespace {
// The class derives straight from ZQ_Root and has no inspector interface, so a table source can
// reach the pair by these names alone.
const ZQ_Method_Entry k_hket_panel_owner_methods[] = {
    ZQ_METHOD("HKE_prepare_change", &HKET_Panel_Owner::HKE_prepare_change),
    ZQ_METHOD("HKE_commit_change", &HKET_Panel_Owner::HKE_commit_change),
};
}  // namespace
ZQ_DEFINE_CLASS(HKET_Panel_Owner, ZQ_Root, k_hket_panel_owner_methods, {})

namespace data_tables_test {

namespace {

// Used in two ways below: as the column of an index it means the whole row, and as the row part of
// a maximum length it means no fixed limit.
constexpr uint32_t ALL = 0xFFFFFFFFu;

template <class T>
ZQ_Ref<T> make_source() {
  return ZQ_Ref<T>(static_cast<T *>((new T)->KOF_init()));
}

// The length is counted in bytes and not in characters, which matters for the accented text in the
// strings test: three letters there are five bytes.
ZQ_Ref<KOF_String> utf8(const char *text) {
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init());
  s->KOF_copy_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  return s;
}

ZQ_Ref<KOF_Widestring> wide(const char *text) { return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text)); }

// The source writes into a string the caller supplies, so the helper starts with an empty one and
// returns what it holds afterwards.
std::string title_of(HKE_Editor_Table_Source *s, uint32_t column) {
  ZQ_Ref<KOF_Widestring> t = wide("");
  s->HK_copy_column_title_into_at_index(t.get(), column);
  return t->KOF_utf8_value();
}

std::string prompt_of(HKE_Editor_Table_Source *s, uint32_t column) {
  ZQ_Ref<KOF_Widestring> t = wide("");
  s->HK_copy_instruction_into_for_table_index(t.get(), HK_table_index(column, 0));
  return t->KOF_utf8_value();
}

// The cell text both ways; the two must agree.
std::string cell(HKE_Editor_Table_Source *s, uint32_t column, uint32_t row) {
  // Both strings start as "stale", so a getter that leaves its target untouched shows up as that
  // word and cannot pass for an empty cell.
  ZQ_Ref<KOF_Widestring> w = wide("stale");
  ZQ_Ref<KOF_String> n = utf8("stale");
  s->HK_copy_element_widestring(w.get(), HK_table_index(column, row));
  s->HK_copy_element_string(n.get(), HK_table_index(column, row));
  EXPECT_EQ(w->KOF_utf8_value(), std::string(n->characters, n->length));
  return w->KOF_utf8_value();
}

// Returns the number of characters read, or 0 when the text is refused. "1 2" gives 3, for
// example. The temporary string lives until the call has returned.
uint32_t type_into(HKE_Editor_Table_Source *s, uint32_t column, uint32_t row, const char *text) {
  return s->HK_decode_string_into_element_at(utf8(text).get(), HK_table_index(column, row));
}

ZQ_Ref<KOG_Point_Array> points_of(std::initializer_list<KOG_Point> values) {
  ZQ_Ref<KOG_Point_Array> a(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
  for (const KOG_Point &p : values) KOG_point_array_append(a.get(), p);
  return a;
}

// The x of a point equals its starting row, so the x values left after a removal name the rows
// that were kept.
ZQ_Ref<KOG_Point_Array> six_points() {
  return points_of({{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}});
}

std::vector<double> xs_of(KOG_Point_Array *a) {
  std::vector<double> out;
  for (uint32_t i = 0; i < a->count; ++i) out.push_back(a->elements[i].x);
  return out;
}

// A graphic whose edit part notes history entries, edited by an inspector.
struct Data_Edit_Scene {
  // Members are destroyed in reverse order of declaration, so the editor goes before the graphic
  // it is attached to.
  ZQ_Ref<KOT_Graphic_Master> graphic{(new KOT_Graphic_Master)->KOF_init()};
  HKET_Data_Noting_Edit *edit = nullptr;
  ZQ_Ref<HKET_Tag_Inspector> editor{
      static_cast<HKET_Tag_Inspector *>((new HKET_Tag_Inspector)->KOT_init_with_user_facility_index(nullptr, 0))};
  // The noting edit part is put in place before the inspector is attached, so the inspector finds
  // it there from the start. Entries recorded on the graphic then land in its vectors.
  Data_Edit_Scene() {
    edit = static_cast<HKET_Data_Noting_Edit *>((new HKET_Data_Noting_Edit)->KOT_init_with_master(graphic.get()));
    graphic->edit_part = edit;
    editor->KOT_attach_to_graphic(graphic.get());
  }
};

// Pins the time zone for a block and restores it.
struct Pinned_Zone {
  std::string saved;
  bool had = false;
  explicit Pinned_Zone(const char *zone) {
    // Copies the old value, since the pointer from getenv may not survive the setenv below. The
    // flag is set in the same branch, so a zone that was unset can be told from an empty one.
    if (const char *old = std::getenv("TZ")) saved = old, had = true;
    setenv("TZ", zone, 1);
    // The C library keeps its own reading of TZ, and tzset makes it take up the new value. The
    // destructor needs the same call after putting the old value back.
    tzset();
  }
  ~Pinned_Zone() {
    if (had) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
};

}  // namespace

// ---- Data points ----

TEST(DataPointsTable, NewSourceShowsOneEmptyPointColumnAndTypedPairsAppend) {
  auto s = make_source<HKE_Data_Points_Table>();
  ZQ_Ref<KOG_Point_Array> a = points_of({});
  s->set_HKE_points(a.get());
  EXPECT_EQ(s->get_HK_number_of_columns(), 1u);
  EXPECT_EQ(s->get_HK_column_layout(), 1u);
  EXPECT_EQ(s->get_HK_columns_fit_type(), 2u);
  EXPECT_EQ(s->get_HKE_change_kind(), 13);
  EXPECT_EQ(s->get_HK_minimum_table_length(), 0u);
  // One column and no fixed number of rows, which is what lets typed text append points. The
  // descriptions table below is bounded instead.
  EXPECT_EQ(s->get_HK_maximum_table_length(), HK_table_index(1, ALL));
  EXPECT_EQ(title_of(s.get(), 0), "2D Points");
  EXPECT_EQ(prompt_of(s.get(), 0), "Click To Enter\n2D Point (X Y Values)");
  EXPECT_EQ(s->HK_column_type_at_index(0), 25u);
  EXPECT_EQ(s->get_HK_data_element_type(), 5u);

  // A space, a comma with a space and a tab all separate the two numbers. The results 3, 4 and 9
  // are the full lengths of the texts. Each row typed here is the one just past the end, so each
  // call appends a point.
  EXPECT_EQ(type_into(s.get(), 0, 0, "1 2"), 3u);
  EXPECT_EQ(type_into(s.get(), 0, 1, "1, 2"), 4u);
  EXPECT_EQ(type_into(s.get(), 0, 2, "-3.5e1\t.5"), 9u);
  // The word nan is accepted as a number, and the cell later shows it as "NaN" whatever the case
  // it was typed in.
  EXPECT_EQ(type_into(s.get(), 0, 3, "4 nan"), 5u);
  ASSERT_EQ(a->count, 4u);
  EXPECT_EQ(a->elements[0].x, 1);
  EXPECT_EQ(a->elements[0].y, 2);
  EXPECT_EQ(a->elements[1].x, 1);
  EXPECT_EQ(a->elements[1].y, 2);
  EXPECT_EQ(a->elements[2].x, -35);
  EXPECT_EQ(a->elements[2].y, 0.5);
  EXPECT_TRUE(std::isnan(a->elements[3].y));
  EXPECT_EQ(cell(s.get(), 0, 0), "1 2");
  EXPECT_EQ(cell(s.get(), 0, 3), "4 NaN");
  // The minimum length now holds one column by four rows, where the empty table answered plain 0.
  EXPECT_EQ(s->get_HK_minimum_table_length(), HK_table_index(1, 4));
  // Text that does not parse leaves the table and answers 0.
  for (const char *bad : {"x", "7", "1 y", ""}) {
    // "7" and "1 y" fail because a layout 1 cell needs two numbers. The empty text comes last and
    // also answers 0, yet it blanks the point, so a 0 does not prove that the row is unchanged.
    EXPECT_EQ(type_into(s.get(), 0, 0, bad), 0u) << bad;
  }
  EXPECT_TRUE(std::isnan(a->elements[0].x)) << "empty text empties both coordinates in layout 1";
  EXPECT_EQ(a->count, 4u);
  // Cells outside the data read empty.
  EXPECT_EQ(cell(s.get(), 0, 4), "");
  // Layout 1 has a single column, so column 1 lies outside the table even for a row that exists.
  EXPECT_EQ(cell(s.get(), 1, 0), "");
}

TEST(DataPointsTable, ComponentLayoutGrowsWithNaNAndTitlesCarryNoUnitsByDefault) {
  auto s = make_source<HKE_Data_Points_Table>();
  ZQ_Ref<KOG_Point_Array> a = points_of({{1, 2}, {3, 4}});
  s->set_HKE_points(a.get());
  s->set_HK_column_layout(2);
  EXPECT_EQ(s->get_HK_layout_column_count(), 2u);
  EXPECT_EQ(s->get_HK_data_element_type(), 2u);
  EXPECT_EQ(title_of(s.get(), 0), "X Values");
  EXPECT_EQ(title_of(s.get(), 1), "Y Values");
  EXPECT_EQ(title_of(s.get(), 2), "Empty");
  EXPECT_EQ(prompt_of(s.get(), 0), "Click To Enter X Value");
  EXPECT_EQ(prompt_of(s.get(), 1), "Click To Enter Y Value");
  EXPECT_EQ(prompt_of(s.get(), 2), "Click To Enter Value");

  // The array holds two points, so typing into row 5 adds rows 2 to 5. They are filled with NaN,
  // and just the y of row 5 then receives the 7.
  EXPECT_EQ(type_into(s.get(), 1, 5, "7"), 1u);
  ASSERT_EQ(a->count, 6u);
  for (uint32_t row = 2; row <= 4; ++row) {
    EXPECT_TRUE(std::isnan(a->elements[row].x) && std::isnan(a->elements[row].y)) << row;
    EXPECT_EQ(cell(s.get(), 0, row), "NaN");
  }
  EXPECT_TRUE(std::isnan(a->elements[5].x));
  EXPECT_EQ(a->elements[5].y, 7);
  EXPECT_EQ(cell(s.get(), 1, 5), "7");
  // Column values: x from column 0, y from column 1.
  ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init());
  s->HK_copy_column_values(values.get(), 0);
  ASSERT_EQ(values->length, 6u);
  EXPECT_EQ(values->elements[1], 3);
  // A double into column 0 of a row beyond the end grows the same way.
  s->HK_replace_element_at_with_double(HK_table_index(0, 7), 9);
  ASSERT_EQ(a->count, 8u);
  // Row 7 is two past the last row of a six-point array, so the count becomes 8 and row 6 is
  // filler. The value lands in x, as column 0 is the x column.
  EXPECT_EQ(a->elements[7].x, 9);
  EXPECT_TRUE(std::isnan(a->elements[7].y));
}

TEST(DataPointsTable, RemovedCellsGoAtTheEndAsOneTableEditAndOnlyMarkedRowsGo) {
  struct Case {
    const char *name;
    std::vector<uint32_t> marked;
    std::vector<double> kept;
  };
  // The marks include a repeated row, two rows with a gap between them and a row that does not
  // exist. For rows 4 and 1 the kept list is 0, 2, 3, 5, which rules out deleting the whole span
  // from the first mark to the last.
  const Case cases[] = {
      {"rows 2 to 4 in any order", {3, 2, 4, 3}, {0, 1, 5}},
      {"rows 1 and 4 only", {4, 1}, {0, 2, 3, 5}},
      {"a row past the end is ignored", {9, 0}, {1, 2, 3, 4, 5}},
  };
  for (const Case &c : cases) {
    // A new scene for each case starts with empty vectors, so exactly one noted entry must come
    // from this case's bracket.
    Data_Edit_Scene scene;
    auto s = make_source<HKE_Data_Points_Table>();
    s->set_HKE_editor(scene.editor.get());
    ZQ_Ref<KOG_Point_Array> a = six_points();
    s->set_HKE_points(a.get());
    // Operation 3 is the editing bracket. The removals wait for the matching HK_end_operation(3),
    // and that call also records the entry.
    s->HK_start_operation(3);
    for (uint32_t row : c.marked) s->HK_clear_element_at(1, HK_table_index(0, row));
    EXPECT_EQ(a->count, 6u) << c.name << ": nothing goes before the end of the edit";
    s->HK_end_operation(3);
    EXPECT_EQ(xs_of(a.get()), c.kept) << c.name;
    ASSERT_EQ(scene.edit->types.size(), 1u) << c.name;
    EXPECT_EQ(scene.edit->types[0], 13u);
    EXPECT_EQ(scene.edit->titles[0], "Table Edit");
    // With no row left marked the answer is -1, so the next edit starts without leftovers from
    // this one.
    EXPECT_EQ(s->get_HKE_first_pending_row(), -1);
  }
}

TEST(DataPointsTable, ClearKindsOnRowsColumnsAndCells) {
  auto s = make_source<HKE_Data_Points_Table>();
  ZQ_Ref<KOG_Point_Array> a = six_points();
  s->set_HKE_points(a.get());
  s->set_HK_column_layout(2);
  s->HK_start_operation(3);
  // In layout 2 a cell is half a point. It cannot be taken out alone, so Remove blanks the
  // coordinate and the row stays.
  s->HK_clear_element_at(1, HK_table_index(1, 0));  // a y cell: NaN at once
  EXPECT_TRUE(std::isnan(a->elements[0].y));
  s->HK_clear_row_at_index(3, 1);                    // insert before row 1
  ASSERT_EQ(a->count, 7u);
  EXPECT_TRUE(std::isnan(a->elements[1].x));
  // Kind 2 empties a row and keeps it. Row 2 is the former row 1 by now, because the insert above
  // pushed it down by one.
  s->HK_clear_row_at_index(2, 2);
  EXPECT_TRUE(std::isnan(a->elements[2].x) && std::isnan(a->elements[2].y));
  // After the insert the last of the seven points is at index 6, so this removes the former row 5
  // and the count is back at 6 once the edit ends.
  s->HK_clear_row_at_index(1, 6);
  s->HK_end_operation(3);
  EXPECT_EQ(a->count, 6u);
  // Column 1 removed: x kept, y NaN; Insert on a column changes nothing.
  s->HK_clear_column_at_index(3, 0);
  EXPECT_EQ(a->count, 6u);
  s->HK_clear_column_at_index(1, 1);
  // Index 3 holds the former row 2, moved down by the inserted row, hence x = 2.
  EXPECT_EQ(a->elements[3].x, 2);
  EXPECT_TRUE(std::isnan(a->elements[3].y));
  // Removing column 1 only blanked the y values, but removing column 0 empties the whole array.
  s->HK_clear_column_at_index(1, 0);
  EXPECT_EQ(a->count, 0u);
}

TEST(DataPointsTable, ExchangesRowsAndCells) {
  auto s = make_source<HKE_Data_Points_Table>();
  ZQ_Ref<KOG_Point_Array> a = points_of({{1, 2}, {3, 4}});
  s->set_HKE_points(a.get());
  // Row 3 does not exist in a two-point array, so it first grows to four points filled with NaN.
  // Then the rows trade places: (1, 2) goes to row 3 and the blank point comes to row 0.
  s->HK_exchange_elements(HK_table_index(ALL, 0), HK_table_index(ALL, 3));
  ASSERT_EQ(a->count, 4u);
  EXPECT_EQ(a->elements[3].x, 1);
  EXPECT_TRUE(std::isnan(a->elements[0].x));
  s->set_HK_column_layout(2);
  // Row 1 is (3, 4) and becomes (4, 3). The next exchange trades its y of 3 for the y of 2 in row
  // 3, and both x values stay.
  s->HK_exchange_elements(HK_table_index(0, 1), HK_table_index(1, 1));  // same row: x and y
  EXPECT_EQ(a->elements[1].x, 4);
  EXPECT_EQ(a->elements[1].y, 3);
  s->HK_exchange_elements(HK_table_index(1, 1), HK_table_index(1, 3));  // the y column
  EXPECT_EQ(a->elements[1].y, 2);
  EXPECT_EQ(a->elements[3].y, 3);
}

TEST(DataPointsTable, OperationsThePointsCannotHoldAreRefusedAndChangeNothing) {
  auto s = make_source<HKE_Data_Points_Table>();
  ZQ_Ref<KOG_Point_Array> a = points_of({{1, 2}});
  s->set_HKE_points(a.get());
  // The five calls are refused by a report on stderr and a null, zero or void return, not by an
  // abort. Capturing the stream lets the test count them.
  const std::string report = stderr_of([&] {
    EXPECT_EQ(s->HK_new_column_for_type(2), nullptr);
    EXPECT_EQ(s->HK_modify_column_to_type_with(0, 2, 1), 0u);
    s->HK_replace_element_at_with_unsigned(0, 5);
    s->HK_replace_element_at_with_point3d(0, KOT_Point_3D{1, 2, 3});
    s->HK_replace_element_at_with_double(0, 5);  // layout 1 holds no single numbers
  });
  size_t reports = 0;
  // The search goes on one character past each hit, so every report in the text is counted once.
  for (size_t at = report.find("Nonconforming method."); at != std::string::npos;
       at = report.find("Nonconforming method.", at + 1))
    ++reports;
  EXPECT_EQ(reports, 5u) << report;
  // The report spells the method in colon form and not as the C++ name, so a search for the C++
  // spelling would miss it.
  EXPECT_NE(report.find("HK_modify_column:to_type:with:"), std::string::npos);
  EXPECT_NE(report.find("HKE_Data_Points_Table"), std::string::npos);
  EXPECT_EQ(a->count, 1u);
  EXPECT_EQ(a->elements[0].x, 1);
  EXPECT_EQ(a->elements[0].y, 2);
}

// A date cell is read and shown in local time: the stored value is the
// instant the local date and time name.
TEST(DataPointsTable, DateColumnShowsAndReadsBackLocalWallClockTimes) {
  struct Case {
    const char *zone, *text;
    // Seconds since the Unix epoch. 09:30:15 on 4 July is 1688463015 in UTC and four hours, or
    // 14400 seconds, later in New York. The January row is five hours off UTC and the March one
    // four, so daylight saving must be taken from the date itself. Tokyo is nine hours ahead, so
    // its value is smaller than in UTC.
    double stored;
  } cases[] = {
      {"UTC", "07/04/2023 09:30:15", 1688463015.0},
      {"America/New_York", "07/04/2023 09:30:15", 1688477415.0},
      {"America/New_York", "03/15/2024 14:05:00", 1710525900.0},
      {"America/New_York", "01/15/2024 14:05:00", 1705345500.0},
      {"Asia/Tokyo", "03/15/2024 14:05:00", 1710479100.0},
  };
  for (const Case &c : cases) {
    const char *zone = c.zone;
    SCOPED_TRACE(std::string(c.zone) + " " + c.text);
    Pinned_Zone pinned(zone);
    Data_Edit_Scene scene;
    ZQ_Ref<HK_Coordinate_Mapping_Variant> mapping(
        static_cast<HK_Coordinate_Mapping_Variant *>((new HK_Coordinate_Mapping_Variant)->KOF_init()));
    // This x unit is what turns column 0 into dates: the column type is 24 with it and 23 once the
    // mapping is taken away.
    mapping->set_HK_x_unit(KOF_make_unit(4, 4));
    scene.editor->coordinate_mapping = mapping.get();
    auto s = make_source<HKE_Data_Points_Table>();
    s->set_HKE_editor(scene.editor.get());
    // Attaching again after the editor's mapping changes makes the table work out its column kinds
    // anew. There is no source graphic, so the points are handed over separately afterwards.
    s->HKE_attach_source(nullptr);
    ZQ_Ref<KOG_Point_Array> a = points_of({});
    s->set_HKE_points(a.get());
    s->set_HK_column_layout(2);
    EXPECT_EQ(s->HK_column_type_at_index(0), 24u);
    EXPECT_EQ(title_of(s.get(), 0), "Dates") << zone;
    EXPECT_EQ(prompt_of(s.get(), 0), "Click To Enter X Date");
    // All 19 characters of the date and time are read.
    EXPECT_EQ(type_into(s.get(), 0, 0, c.text), 19u) << zone;
    ASSERT_EQ(a->count, 1u);
    EXPECT_EQ(a->elements[0].x, c.stored) << zone;
    // The typed row is new, so its y keeps the NaN it was created with.
    EXPECT_TRUE(std::isnan(a->elements[0].y));
    EXPECT_EQ(cell(s.get(), 0, 0), c.text) << zone;
    // A NaN in a date column is shown as "NaN" and is not run through the date formatting.
    a->elements[0].x = std::nan("");
    EXPECT_EQ(cell(s.get(), 0, 0), "NaN");
    // Without the date mapping the same column holds numbers.
    scene.editor->coordinate_mapping = nullptr;
    s->HKE_attach_source(nullptr);
    EXPECT_EQ(s->HK_column_type_at_index(0), 23u);
  }
}

// ---- Curve segments ----

TEST(CoordinatesTable, PointsAndCoordinatesGrowAndKnotsFallBackOnTheVertex) {
  auto s = make_source<HKE_Coordinates_Table>();
  ZQ_Ref<KOG_Bezier_Segment_Array> a(
      static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init()));
  s->set_HKE_segments(a.get());
  EXPECT_EQ(title_of(s.get(), 0), "k\u2081");
  EXPECT_EQ(title_of(s.get(), 1), "v");
  EXPECT_EQ(title_of(s.get(), 2), "k\u2082");
  EXPECT_EQ(prompt_of(s.get(), 1), "Click To Enter Vertex Point");
  // A segment is a row of three points: first is the left knot, second the vertex and third the
  // right knot. Typing a vertex creates the row, and the first knot stays NaN.
  EXPECT_EQ(type_into(s.get(), 1, 0, "1 2"), 3u);
  ASSERT_EQ(a->count, 1u);
  EXPECT_EQ(a->elements[0].second.x, 1);
  EXPECT_TRUE(std::isnan(a->elements[0].first.x));
  EXPECT_EQ(cell(s.get(), 1, 0), "1 2");
  // Removing knot 2 moves it onto the vertex; removing the vertex deletes
  // the row when the edit ends.
  type_into(s.get(), 1, 1, "5 6");
  s->HK_start_operation(3);
  // Two kinds of Remove in one edit. Column 2 is a knot, so it takes the vertex (1, 2) of its row
  // and the row stays. Column 1 is the vertex, so row 1 is marked and goes at the end.
  s->HK_clear_element_at(1, HK_table_index(2, 0));
  s->HK_clear_element_at(1, HK_table_index(1, 1));
  EXPECT_EQ(a->count, 2u);
  s->HK_end_operation(3);
  ASSERT_EQ(a->count, 1u);
  EXPECT_EQ(a->elements[0].third.x, 1);
  EXPECT_EQ(a->elements[0].third.y, 2);
  // Layout 2: a coordinate typed at row 4 of a two-segment table.
  type_into(s.get(), 1, 1, "3 4");
  s->set_HK_column_layout(2);
  EXPECT_EQ(s->get_HK_number_of_columns(), 6u);
  EXPECT_EQ(prompt_of(s.get(), 3), "Click To Enter Vertex Y Value");
  // Layout 2 splits each point into two columns: 0 and 1 for the first knot, 2 and 3 for the
  // vertex, 4 and 5 for the second knot. Column 3 is therefore second.y, and row 4 makes the count
  // 5 with NaN rows between.
  EXPECT_EQ(type_into(s.get(), 3, 4, "7"), 1u);
  ASSERT_EQ(a->count, 5u);
  EXPECT_TRUE(std::isnan(a->elements[2].second.x) && std::isnan(a->elements[3].third.y));
  EXPECT_EQ(a->elements[4].second.y, 7);
  // Cells never exchange; whole rows do.
  s->HK_exchange_elements(HK_table_index(2, 0), HK_table_index(2, 1));
  EXPECT_EQ(a->elements[0].second.x, 1);
  s->HK_exchange_elements(HK_table_index(ALL, 0), HK_table_index(ALL, 1));
  // The segments hold vertices (1, 2) and (3, 4). The cell exchange before left them alone, so 3
  // arrives in row 0 through the row exchange.
  EXPECT_EQ(a->elements[0].second.x, 3);
  EXPECT_EQ(a->elements[1].second.x, 1);
}

// ---- Scalars, amplitudes and angles ----

TEST(ScalarsTable, TypedValuesAppendAndRemovalsHappenAtOnce) {
  auto s = make_source<HKE_Scalars_Table>();
  ZQ_Ref<KOF_Double_Array> v((new KOF_Double_Array)->KOF_init());
  s->set_HKE_values(v.get());
  EXPECT_EQ(title_of(s.get(), 0), "Scalars");
  EXPECT_EQ(prompt_of(s.get(), 0), "Click To Enter Scalar Value");
  EXPECT_EQ(s->get_HK_layout_column_count(), 0u);
  EXPECT_EQ(type_into(s.get(), 0, 0, "2.5"), 3u);
  ASSERT_EQ(v->length, 1u);
  EXPECT_EQ(v->elements[0], 2.5);
  // The length is read again on each pass, so each text goes to the row just past the end. The
  // list becomes 2.5, 1, 2, 3.
  for (const char *text : {"1", "2", "3"}) type_into(s.get(), 0, v->length, text);
  s->HK_start_operation(3);
  // The value 1 at row 1 goes while the operation is still open, leaving 2.5, 2, 3. The point
  // table's marked cells wait for the end instead.
  s->HK_clear_row_at_index(1, 1);
  ASSERT_EQ(v->length, 3u) << "a row Remove takes the value out at once";
  EXPECT_EQ(v->elements[1], 2);
  s->HK_end_operation(3);
  // Dragging row 2 onto row 7 grows the list with NaN.
  s->HK_exchange_elements(HK_table_index(0, 2), HK_table_index(0, 7));
  ASSERT_EQ(v->length, 8u);
  EXPECT_EQ(v->elements[7], 3);
  EXPECT_TRUE(std::isnan(v->elements[2]));
  // The table has one column, so text for column 1 is refused even though it is a valid number.
  EXPECT_EQ(type_into(s.get(), 1, 0, "4"), 0u);
}

TEST(AmplitudesAnglesTable, AnAngleTypedWithTheAmplitudeStartsTheAngleColumn) {
  auto s = make_source<HKE_Amplitudes_Angles_Table>();
  ZQ_Ref<KOF_Double_Array> amplitudes((new KOF_Double_Array)->KOF_init());
  ZQ_Ref<KOF_Double_Array> angles((new KOF_Double_Array)->KOF_init());
  s->set_HKE_amplitudes(amplitudes.get());
  s->set_HKE_angles(angles.get());
  EXPECT_EQ(title_of(s.get(), 0), "Amplitudes");
  EXPECT_EQ(s->HK_column_type_at_index(0), 23u);
  EXPECT_EQ(prompt_of(s.get(), 0), "Click To Enter\n2D Vector\n(Amplitude, Angle)");
  // One cell feeds two arrays: the first number goes to the amplitudes and the second to the
  // angles.
  EXPECT_EQ(type_into(s.get(), 0, 0, "3 90"), 4u);
  ASSERT_EQ(amplitudes->length, 1u);
  ASSERT_EQ(angles->length, 1u);
  EXPECT_EQ(amplitudes->elements[0], 3);
  // Angles are typed and shown in degrees but stored in radians. The comparison is exact, so the
  // conversion has to use this very factor, pi / 180 to 15 significant digits.
  EXPECT_EQ(angles->elements[0], 90 * 0.0174532925199433);
  // The title and the column type depend on the angles present. Type 23 for single numbers became
  // 25 for pairs as soon as the first angle was stored.
  EXPECT_EQ(title_of(s.get(), 0), "Amplitudes Angles");
  EXPECT_EQ(s->HK_column_type_at_index(0), 25u);
  EXPECT_EQ(cell(s.get(), 0, 0), "3 90");
  // A row only the amplitudes hold shows its amplitude alone.
  EXPECT_EQ(type_into(s.get(), 0, 1, "5"), 1u);
  EXPECT_EQ(angles->length, 1u);
  EXPECT_EQ(cell(s.get(), 0, 1), "5");
  // Layout 2: an angle typed beyond the angles grows only the angles.
  s->set_HK_column_layout(2);
  EXPECT_EQ(title_of(s.get(), 1), "Angles");
  // The angles held one value, so row 3 makes them four long with NaN in rows 1 and 2. The two
  // arrays may differ in length, and the amplitudes stay at two.
  EXPECT_EQ(type_into(s.get(), 1, 3, "4"), 1u);
  EXPECT_EQ(amplitudes->length, 2u);
  ASSERT_EQ(angles->length, 4u);
  EXPECT_TRUE(std::isnan(angles->elements[1]));
  EXPECT_EQ(cell(s.get(), 1, 3), "4");
  // Removing an amplitude cell waits for the end of the edit.
  s->HK_start_operation(3);
  // A null string acts as a Remove of the cell. It marks the row, and when the edit ends both
  // arrays lose their entry 0: the amplitudes go from 2 to 1 and the angles from 4 to 3.
  s->HK_decode_string_into_element_at(nullptr, HK_table_index(0, 0));
  EXPECT_EQ(amplitudes->length, 2u);
  s->HK_end_operation(3);
  EXPECT_EQ(amplitudes->length, 1u);
  EXPECT_EQ(angles->length, 3u);
  EXPECT_EQ(amplitudes->elements[0], 5);
}

// ---- Colours ----

TEST(ColorsTable, TypedColoursAreStoredWholeAndUnclipped) {
  auto s = make_source<HKE_Colors_Table_Variant_C>();
  ZQ_Ref<KOG_Hepta_Array> c(static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init()));
  s->set_HKE_colors(c.get());
  EXPECT_EQ(title_of(s.get(), 0), "Colors (RGBA)");
  EXPECT_EQ(s->get_HK_data_element_type(), 8u);
  EXPECT_EQ(s->HK_column_type_at_index(0), 27u);
  // Three numbers are enough for a colour, and the alpha is then filled in as 1. That is why the
  // cell reads back with four numbers.
  EXPECT_EQ(type_into(s.get(), 0, 0, "1 0 0"), 5u);
  EXPECT_EQ(type_into(s.get(), 0, 1, "2 3 4"), 5u);
  EXPECT_EQ(type_into(s.get(), 0, 2, "0 0 1 0.5"), 9u);
  // Two numbers do not make a colour. The text is refused and no row is added, so the count below
  // is 3.
  EXPECT_EQ(type_into(s.get(), 0, 3, "1 1"), 0u);
  ASSERT_EQ(c->count, 3u);
  const KOG_Color_Record &red = c->elements[0];
  EXPECT_EQ(red.type, 0u);
  EXPECT_EQ(red.c0, 1);
  EXPECT_EQ(red.c1, 0);
  EXPECT_EQ(red.c2, 0);
  EXPECT_EQ(red.c3, 1);
  EXPECT_EQ(red.c4, 0);
  EXPECT_EQ(red.index, 0xFFFFFFFFu);
  EXPECT_EQ(cell(s.get(), 0, 0), "1 0 0 1");
  EXPECT_EQ(cell(s.get(), 0, 1), "2 3 4 1");
  EXPECT_EQ(c->elements[2].c3, 0.5);
  // Layout 2: clearing Green changes nothing, clearing Red zeroes every red.
  s->set_HK_column_layout(2);
  EXPECT_EQ(title_of(s.get(), 3), "Alpha");
  // Kind 1 on a column never takes rows out here. Row 1 was typed as 2 3 4, so its green of 3
  // shows that the call on column 1 had no effect.
  s->HK_clear_column_at_index(1, 1);
  EXPECT_EQ(c->elements[1].c1, 3);
  s->HK_clear_column_at_index(1, 0);
  for (uint32_t i = 0; i < c->count; ++i) EXPECT_EQ(c->elements[i].c0, 0) << i;
  EXPECT_EQ(c->elements[1].c1, 3);
  // 0.5 into Alpha of row 4: a blank row 3 and a row 4 of (0, 0, 0, 0.5).
  EXPECT_EQ(type_into(s.get(), 3, 4, "0.5"), 3u);
  ASSERT_EQ(c->count, 5u);
  EXPECT_EQ(cell(s.get(), 3, 3), "0");
  EXPECT_EQ(c->elements[4].c3, 0.5);
  EXPECT_EQ(c->elements[4].c0, 0);
  // Rows exchange whole; single cells do not.
  s->HK_exchange_elements(HK_table_index(1, 1), HK_table_index(1, 2));
  EXPECT_EQ(c->elements[1].c1, 3);
  // The green of 3 was in row 1 and must turn up in row 2, which shows that the whole colour
  // moved. The cell exchange before this left it in place.
  s->HK_exchange_elements(HK_table_index(ALL, 1), HK_table_index(ALL, 2));
  EXPECT_EQ(c->elements[2].c1, 3);
}

TEST(ColorsTable, LayoutOneRemovalsWaitAndRowRemovalsDoNot) {
  auto s = make_source<HKE_Colors_Table>();
  ZQ_Ref<KOG_Hepta_Array> c(static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init()));
  s->set_HKE_colors(c.get());
  for (const char *text : {"0 0 0", "0.1 0 0", "0.2 0 0", "0.3 0 0", "0.4 0 0", "0.5 0 0"}) type_into(s.get(), 0, c->count, text);
  s->HK_start_operation(3);
  // Rows 4 and 1 are marked out of order. The colours kept are the old rows 0, 2, 3 and 5, so red
  // 0.2 ends up at index 1 and 0.5 at index 3.
  s->HK_clear_element_at(1, HK_table_index(0, 4));
  s->HK_clear_element_at(1, HK_table_index(0, 1));
  EXPECT_EQ(c->count, 6u);
  s->HK_end_operation(3);
  ASSERT_EQ(c->count, 4u);
  EXPECT_EQ(c->elements[1].c0, 0.2);
  EXPECT_EQ(c->elements[3].c0, 0.5);
  // A whole-row Remove acts at once, here even outside an operation.
  s->HK_clear_row_at_index(1, 0);
  EXPECT_EQ(c->count, 3u);
}

TEST(ColorsTable, VariantATakesTheTagColoursAtEveryCallAndMarksThemEdited) {
  Data_Edit_Scene scene;
  ZQ_Ref<HK_Point_Tag> tag(static_cast<HK_Point_Tag *>((new HK_Point_Tag)->KOF_init()));
  tag->set_HK_marker_colors(static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init()));
  // The table is given no colour list of its own. It gets the tag through the inspector, so the
  // tag must be set before the first call on the table.
  scene.editor->tag = tag.get();
  auto s = make_source<HKE_Colors_Table_Variant_A>();
  s->set_HKE_editor(scene.editor.get());
  EXPECT_EQ(type_into(s.get(), 0, 0, "1 0 0"), 5u);
  EXPECT_EQ(tag->get_HK_marker_colors()->count, 1u);
  EXPECT_EQ(tag->get_HK_tags_edited(), 1u);
  // The tag's list replaced: the next call reads the new one.
  tag->set_HK_marker_colors(static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init()));
  EXPECT_EQ(s->HK_number_of_elements_in_column(0), 0u);
  EXPECT_EQ(cell(s.get(), 0, 0), "");
  // Clearing the data also takes back the edited mark that typing had set to 1.
  s->HK_clear_data(1);
  EXPECT_EQ(tag->get_HK_tags_edited(), 0u);
}

// ---- Strings and descriptions ----

TEST(StringsTable, RowsGrowWithEmptyStringsAndRemovalsAreImmediate) {
  auto s = make_source<HKE_Strings_Table>();
  ZQ_Ref<KOF_String_List> list((new KOF_String_List)->KOF_init());
  s->set_HKE_string_list(list.get());
  EXPECT_EQ(title_of(s.get(), 0), "Strings");
  // The title is a string the caller may rewrite through the getter, and the table reads it at the
  // next request.
  s->get_HKE_title_string()->KOF_set_from_utf8("Path Instructions");
  EXPECT_EQ(title_of(s.get(), 0), "Path Instructions");
  EXPECT_EQ(prompt_of(s.get(), 0), "Click To Enter A String");
  EXPECT_EQ(s->HK_column_type_at_index(0), 21u);
  EXPECT_EQ(type_into(s.get(), 0, 0, "alpha"), 5u);
  EXPECT_EQ(type_into(s.get(), 0, 1, "beta"), 4u);
  // Two rows exist, so row 4 makes the list five long with empty strings in rows 2 and 3. The
  // result counts the five bytes of the text, not its three letters.
  EXPECT_EQ(type_into(s.get(), 0, 4, "\xC3\xA9t\xC3\xA9"), 5u);
  ASSERT_EQ(list->length, 5u);
  EXPECT_EQ(cell(s.get(), 0, 2), "");
  EXPECT_EQ(cell(s.get(), 0, 4), "\xC3\xA9t\xC3\xA9");
  // Kind 2 leaves an empty row behind and keeps the length, while the kind 1 call below takes the
  // row out and moves "beta" up to row 0.
  s->HK_clear_row_at_index(2, 0);
  EXPECT_EQ(list->length, 5u);
  EXPECT_EQ(cell(s.get(), 0, 0), "");
  s->HK_clear_row_at_index(1, 0);
  ASSERT_EQ(list->length, 4u);
  EXPECT_EQ(cell(s.get(), 0, 0), "beta");
  s->HK_exchange_elements(HK_table_index(0, 0), HK_table_index(0, 3));
  EXPECT_EQ(cell(s.get(), 0, 3), "beta");
  // The accented text came to row 0 through the exchange. Its length is 5 because the list's
  // strings count UTF-8 bytes.
  EXPECT_EQ(list->elements[0]->length, 5u);
}

TEST(DescriptionsTable, RowsWithoutADescriptionReadDataN) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOF_Object_Array> graphics((new KOF_Object_Array)->KOF_init());
  // Keeps a reference to each graphic for the whole test, next to the array the table is given.
  std::vector<ZQ_Ref<KOT_Graphic_Master>> held;
  for (int i = 0; i < 3; ++i) {
    ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
    m->widget = view.get();
    m->set_KOT_name_part((new KOT_Graphic_Name_Part)->KOT_init_with_master(m.get()));
    graphics->KOF_object_array_append_element(m.get());
    held.push_back(m);
  }
  auto s = make_source<HKE_Descriptions_Table>();
  s->set_HKE_graphics(graphics.get());
  EXPECT_EQ(s->get_HKE_editor_kind(), 2);
  EXPECT_EQ(title_of(s.get(), 0), "Descriptions");
  // The row limit is the number of graphics, because a description needs a graphic to belong to.
  // Typing into row 3 below is therefore refused.
  EXPECT_EQ(s->get_HK_maximum_table_length(), HK_table_index(1, 3)) << "no entry row";
  EXPECT_EQ(cell(s.get(), 0, 2), "Data 3");
  s->HK_replace_element_at_with_string(HK_table_index(0, 2), wide("Pressure").get());
  EXPECT_EQ(cell(s.get(), 0, 2), "Pressure");
  // An empty description counts as none, so the numbered text returns in place of an empty cell.
  s->HK_replace_element_at_with_string(HK_table_index(0, 2), wide("").get());
  EXPECT_EQ(cell(s.get(), 0, 2), "Data 3");
  EXPECT_EQ(type_into(s.get(), 0, 0, "Flow"), 4u);
  s->HK_exchange_elements(HK_table_index(0, 0), HK_table_index(0, 1));
  // The number belongs to the row and not to the graphic: after the exchange row 0 has no
  // description and reads "Data 1", not "Data 2".
  EXPECT_EQ(cell(s.get(), 0, 0), "Data 1");
  EXPECT_EQ(cell(s.get(), 0, 1), "Flow");
  EXPECT_EQ(type_into(s.get(), 0, 3, "none"), 0u);
}

TEST(DescriptionsTable, AnEditIsBracketedByTheSurrogatesPrepareAndCommit) {
  ZQ_Ref<HKET_Panel_Owner> owner(static_cast<HKET_Panel_Owner *>((new HKET_Panel_Owner)->KOF_init()));
  auto s = make_source<HKE_Descriptions_Table>();
  s->set_HKE_editor(owner.get());
  // Operation 2 is a selection, so neither call may reach the owner. The empty list is checked
  // before the editing operation to tell the two apart.
  s->HK_start_operation(2);
  s->HK_end_operation(2);
  EXPECT_TRUE(owner->calls.empty());
  s->HK_start_operation(3);
  s->HK_end_operation(3);
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"prepare", "commit"}));
}

// ---- Point-tag lists ----

TEST(MarkerDiametersTable, GrowsWithNaNAndRefitsTheMarkerLimitsAfterAnEdit) {
  Data_Edit_Scene scene;
  ZQ_Ref<HK_Point_Tag> tag(static_cast<HK_Point_Tag *>((new HK_Point_Tag)->KOF_init()));
  // Both lists start empty and belong to the tag. The two tables below work on them through the
  // inspector and are given no list directly.
  tag->set_HK_tag_values((new KOF_Double_Array)->KOF_init());
  tag->set_HK_tag_texts((new KOF_Widestring_List)->KOF_init());
  scene.editor->tag = tag.get();
  auto s = make_source<HKE_Marker_Diameters_Table>();
  s->set_HKE_editor(scene.editor.get());
  EXPECT_EQ(title_of(s.get(), 0), "Relative Marker Diameter");
  EXPECT_EQ(prompt_of(s.get(), 0), "Click To Enter Scalar Value");
  s->HK_start_operation(3);
  type_into(s.get(), 0, 0, "2.5");
  type_into(s.get(), 0, 1, "0.5");
  // Two rows exist by now, so row 5 adds rows 2 to 5, of which 2 to 4 stay NaN.
  EXPECT_EQ(type_into(s.get(), 0, 5, "4"), 1u);
  s->HK_end_operation(3);
  KOF_Double_Array *values = tag->get_HK_tag_values();
  ASSERT_EQ(values->length, 6u);
  for (uint32_t row = 2; row <= 4; ++row) EXPECT_EQ(cell(s.get(), 0, row), "NaN") << row;
  // Three values were typed, yet the limits are fitted once, when the operation ends.
  EXPECT_EQ(scene.editor->limit_runs, 1);
  // The limits come from 2.5, 0.5 and 4. The NaN rows do not count, otherwise they could not be
  // 0.5 and 4.
  EXPECT_EQ(tag->get_HK_marker_value_minimum(), 0.5);
  EXPECT_EQ(tag->get_HK_marker_value_maximum(), 4);
  // Empty keeps the row as NaN; Remove moves the rows below up.
  s->HK_clear_row_at_index(2, 0);
  EXPECT_EQ(cell(s.get(), 0, 0), "NaN");
  s->HK_clear_row_at_index(1, 0);
  EXPECT_EQ(cell(s.get(), 0, 0), "0.5");
  // The text is read before the list is made longer, so a refused value for row 9 leaves no NaN
  // rows behind.
  EXPECT_EQ(type_into(s.get(), 0, 9, "x"), 0u);
  EXPECT_EQ(values->length, 5u) << "a failed read does not grow the list";

  // The labels of the same tag.
  auto labels = make_source<HKE_Label_Strings_Table>();
  labels->set_HKE_editor(scene.editor.get());
  EXPECT_EQ(labels->HK_column_type_at_index(0), 22u);
  EXPECT_EQ(type_into(labels.get(), 0, 3, "peak"), 4u);
  ASSERT_EQ(tag->get_HK_tag_texts()->length, 4u);
  EXPECT_EQ(cell(labels.get(), 0, 0), "");
  EXPECT_EQ(cell(labels.get(), 0, 3), "peak");
  // For labels an empty string takes the row out, from 4 to 3. The descriptions table instead
  // keeps its row and shows the numbered text.
  labels->HK_replace_element_at_with_string(HK_table_index(0, 0), wide("").get());
  EXPECT_EQ(tag->get_HK_tag_texts()->length, 3u);
}

// ---- The edit bracket ----

TEST(DataTableBracket, KindMinusOneRecordsNothingAndKindTwoSourcesUseThePanelBracket) {
  Data_Edit_Scene scene;
  auto s = make_source<HKE_Scalars_Table>();
  ZQ_Ref<KOF_Double_Array> v((new KOF_Double_Array)->KOF_init());
  s->set_HKE_values(v.get());
  s->set_HKE_editor(scene.editor.get());
  // Scalars start with kind -1, which leaves the recording off. The points table starts with 13
  // and records without being told to.
  EXPECT_EQ(s->get_HKE_change_kind(), -1);
  s->HK_start_operation(3);
  type_into(s.get(), 0, 0, "1");
  s->HK_end_operation(3);
  EXPECT_TRUE(scene.edit->types.empty());
  s->set_HKE_change_kind(13);
  s->HK_start_operation(2);
  s->HK_end_operation(2);
  EXPECT_TRUE(scene.edit->types.empty()) << "a select bracket records nothing";
  // Nothing is typed in this bracket, yet one entry of kind 13 is recorded. The entry follows from
  // closing operation 3 and not from a changed value.
  s->HK_start_operation(3);
  s->HK_end_operation(3);
  EXPECT_EQ(scene.edit->types, std::vector<uint32_t>{13});
}

}  // namespace data_tables_test
