// The alignment tool's fields (whole-number reading, the collected report,
// writing into a cell grid and the resulting layout of five boxes in two
// rows and three columns, with and without fill-in) and the bounds-table
// cells (their text and their reading in both layouts).
#include "editors/shapes/hke_group_layout_fields.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace group_layout_fields_test {

// The boxes share one place and one 10 by 4 size, so any difference in position after a layout
// comes from the grid alone.
struct Five_Boxes {
  ZQ_Ref<HK_Graphic_List> list{(new HK_Graphic_List)->KOF_init()};
  ZQ_Ref<HK_Cell_Grid> grid;
  Five_Boxes() {
    list->set_HK_owns_graphics(1);
    for (int i = 0; i < 5; ++i) list->HK_add_graphic(zqt_new_box(nullptr, KOT_Rectangle{{0, 0}, {10, 4}}));
    grid.reset((new HK_Cell_Grid)->HK_init_with_graphic_list(list.get()));
  }
  // The body runs before the members go, so the list is still alive here. After that the grid is
  // dropped before the list it was built on, because members are destroyed in reverse order.
  ~Five_Boxes() { list->HK_release_all_graphics(); }
  // Reads the bounds afresh on each call, so a value taken before a layout is not updated by it.
  // The index must name a listed graphic.
  KOT_Rectangle cell(uint32_t i) const { return list->HK_graphic_at_index(i)->bounds_part->bounds.reference; }
};

}  // namespace group_layout_fields_test

using namespace group_layout_fields_test;

// A refused text gives -1, so "-2" reads as -1 and not as -2, while "-0" is still a plain 0. The
// largest accepted value is 4294967295. A signed 64-bit result is needed to hold both that and -1.
TEST(GroupLayoutFields, WholeNumbers) {
  struct Case {
    const char *text;
    int64_t value;
  } cases[] = {{"3", 3},    {" 12 ", 12}, {"+4", 4}, {"0", 0},      {"-0", 0},          {"-2", -1},
               {"abc", -1}, {"", -1},     {"2.5", -1}, {"1e2", -1}, {"4294967296", -1}, {"4294967295", 4294967295}};
  for (const Case &c : cases) EXPECT_EQ(HKE_read_whole_number(c.text), c.value) << c.text;
  EXPECT_EQ(HKE_read_whole_number(nullptr), -1);
}

// For the two counts, 0 and -1 are refused with different sentences. The -1 is what
// HKE_read_whole_number returns for unreadable text, hence the longer wording about a valid
// decimal whole number. Each refused field sets its own bit and adds one line ending in a newline,
// rows first and the gaps last.
TEST(GroupLayoutFields, OneReportCollectsEveryRefusedField) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    HKE_Alignment_Fields fields;
    uint32_t refused;
    const char *report;
  } cases[] = {
      {{2, 3, 0, 0, 0, 0}, 0, ""},
      {{2, 3, -1.5, -2, -3, -4}, 0, ""},  // negative lengths are accepted
      {{0, 3, 0, 0, 0, 0}, HKE_ALIGNMENT_ROWS, "Number of rows must be greater than 0.\n"},
      {{0, -1, 0, 0, 0, 0},
       HKE_ALIGNMENT_ROWS | HKE_ALIGNMENT_COLUMNS,
       "Number of rows must be greater than 0.\n"
       "Number of columns must be a valid decimal whole number greater than 0.\n"},
      {{-1, 0, 0, 0, 0, 0},
       HKE_ALIGNMENT_ROWS | HKE_ALIGNMENT_COLUMNS,
       "Number of rows must be a valid decimal whole number greater than 0.\n"
       "Number of columns must be greater than 0.\n"},
      {{1, 1, nan, inf, -inf, nan},
       HKE_ALIGNMENT_PADDING_X | HKE_ALIGNMENT_PADDING_Y | HKE_ALIGNMENT_GAP_X | HKE_ALIGNMENT_GAP_Y,
       "Inner cell x-spacing must be a valid decimal number.\n"
       "Inner cell y-spacing must be a valid decimal number.\n"
       "Inter cell x-gap must be a valid decimal number.\n"
       "Inter cell y-gap must be a valid decimal number.\n"},
  };
  for (const Case &c : cases) {
    // A new string for each case, so the comparison sees the text of a single check.
    std::string report;
    EXPECT_EQ(HKE_check_alignment_fields(c.fields, &report), c.refused) << c.report;
    EXPECT_EQ(report, c.report);
  }
}

// Items outside the known range, such as -1 and 4, map to 0. Item 3 is where the two mappings
// part: it is 0 as an alignment but 3 as a fill-in.
TEST(GroupLayoutFields, PopUpItemsToTypes) {
  const int64_t items[] = {-1, 0, 1, 2, 3, 4};
  const uint32_t alignment[] = {0, 0, 1, 2, 0, 0};
  const uint32_t fillin[] = {0, 0, 1, 2, 3, 0};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(HKE_alignment_type_for_item(items[i]), alignment[i]) << items[i];
    EXPECT_EQ(HKE_fillin_type_for_item(items[i]), fillin[i]) << items[i];
  }
}

TEST(GroupLayoutFields, TwoRowsThreeColumnsFillColumnByColumn) {
  Five_Boxes s;
  // The last two arguments are the alignment type and the fill-in type, read back at the end as 1
  // and 0.
  ASSERT_TRUE(HKE_write_alignment_fields(s.grid.get(), {2, 3, 1, 0, 0.5, 0}, 1, 0));
  s.grid->HK_layout_cells();
  // Without fill-in the sixth cell stays empty and no graphic is added. The assertion stops the
  // test here if the count is wrong, since the loop below indexes five members.
  ASSERT_EQ(s.list->get_HK_graphic_count(), 5u);
  // Columns are 10 wide plus 2·(padding + gap) = 3 between them.
  const double column_x[] = {0, 0, 13, 13, 26};
  // Members go down a column before moving right: 0 and 1 at x 0, 2 and 3 at 13, and 4 alone at 2
  // · 13 = 26.
  for (uint32_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(s.cell(i).minimum.x, column_x[i]) << i;
  // Rows run downward: member 0, 2 and 4 on top.
  EXPECT_DOUBLE_EQ(s.cell(0).minimum.y, s.cell(2).minimum.y);
  EXPECT_DOUBLE_EQ(s.cell(4).minimum.y, s.cell(0).minimum.y);
  EXPECT_LT(s.cell(1).minimum.y, s.cell(0).minimum.y);
  // Read back after the layout, so this also shows that laying out the cells leaves the fields as
  // written.
  const HKE_Alignment_Fields back = HKE_alignment_fields_of(s.grid.get());
  EXPECT_EQ(back.rows, 2);
  EXPECT_EQ(back.columns, 3);
  EXPECT_DOUBLE_EQ(back.padding_x, 1);
  EXPECT_DOUBLE_EQ(back.gap_x, 0.5);
  EXPECT_EQ(HKE_alignment_type_of(s.grid.get()), 1u);
  EXPECT_EQ(HKE_fillin_type_of(s.grid.get()), 0u);
}

TEST(GroupLayoutFields, FillInCopiesAndRefusedFieldsWriteNothing) {
  Five_Boxes s;
  // The type arguments 2 and 1 are acceptable by themselves. The alignment type staying 0 shows
  // that one bad count holds back the whole write, not just its own field.
  ASSERT_FALSE(HKE_write_alignment_fields(s.grid.get(), {0, -1, 0, 0, 0, 0}, 2, 1));
  EXPECT_EQ(HKE_alignment_type_of(s.grid.get()), 0u);
  EXPECT_EQ(HKE_alignment_fields_of(s.grid.get()).columns, 1);
  ASSERT_TRUE(HKE_write_alignment_fields(s.grid.get(), {2, 3, 0, 0, 0, 0}, 2, 1));
  s.grid->HK_layout_cells();
  // Two rows by three columns make six cells for five boxes, so fill-in adds one graphic. It
  // becomes member 5, below member 4 in the third column.
  EXPECT_EQ(s.list->get_HK_graphic_count(), 6u);
  EXPECT_DOUBLE_EQ(s.cell(5).minimum.x, s.cell(4).minimum.x);
  EXPECT_LT(s.cell(5).minimum.y, s.cell(4).minimum.y);
  EXPECT_EQ(s.grid->get_HK_resize_policy(), 1u);
}

// Scopes 2, 3 and 4 count the listed graphics out of the active ones (3 out of 5). Other values,
// including the unknown 5, fall back to active out of total (5 out of 7).
TEST(GroupLayoutFields, CountLabels) {
  // 7 graphics, 2 deleted (5 active), 3 listed.
  struct Case {
    uint32_t scope;
    const char *text;
  } cases[] = {{2, "3 out of 5 graphics selected"},
               {3, "3 out of 5 graphics drawn"},
               {4, "3 out of 5 graphics sourceable"},
               {1, "5 out of 7 graphics active"},
               {0, "5 out of 7 graphics active"},
               {5, "5 out of 7 graphics active"}};
  for (const Case &c : cases) EXPECT_EQ(HKE_layer_count_text(c.scope, 3, 5, 7), c.text);
  // The noun stays plural even for a count of one.
  EXPECT_EQ(HKE_layer_count_text(2, 1, 1, 1), "1 out of 1 graphics selected");
  EXPECT_EQ(HKE_group_count_text(12), "12 graphics in group");
}

// The order is x minimum, x maximum, y minimum, y maximum, not corner by corner: {-1.5, 2} and {3,
// 20} give "-1.5 3 2 20". A column past the last one gives empty text.
TEST(GroupLayoutFields, BoundsCellText) {
  const KOT_Rectangle r{{-1.5, 2}, {3, 20}};
  EXPECT_EQ(HKE_bounds_cell_text(HKE_BOUNDS_LAYOUT_ONE_COLUMN, 0, r), "-1.5 3 2 20");
  EXPECT_EQ(HKE_bounds_cell_text(HKE_BOUNDS_LAYOUT_ONE_COLUMN, 1, r), "");
  const char *four[] = {"-1.5", "3", "2", "20", ""};
  for (uint32_t c = 0; c < 5; ++c) EXPECT_EQ(HKE_bounds_cell_text(HKE_BOUNDS_LAYOUT_FOUR_COLUMNS, c, r), four[c]);
}

// There are three outcomes: an applied frame without a message, a refusal with a message when a
// minimum would exceed its maximum, and a silent refusal when the text or the column can't be
// used. Equal sides are accepted, so "5" as X-Max gives a box of zero width. In the four-column
// layout only the edited side changes.
TEST(GroupLayoutFields, BoundsCellReading) {
  // The graphic's bounds: x 5 to 8, y 1 to 2.
  const KOT_Rectangle now{{5, 1}, {8, 2}};
  struct Case {
    uint32_t layout, column;
    const char *text;
    bool applied;
    // Compared only for applied cases; the empty braces in refused ones stand for no expectation.
    KOT_Rectangle frame;
    const char *message;
  } cases[] = {
      {2, 1, "3", false, {}, HKE_X_BOUNDS_MESSAGE},
      {2, 1, "5", true, {{5, 1}, {5, 2}}, nullptr},
      {2, 0, "2e1", false, {}, HKE_X_BOUNDS_MESSAGE},  // 20 above X-Max 8
      {2, 1, "2e1", true, {{5, 1}, {20, 2}}, nullptr},
      {2, 1, "12cm", true, {{5, 1}, {12, 2}}, nullptr},
      {2, 2, "3", false, {}, HKE_Y_BOUNDS_MESSAGE},
      {2, 3, " -0.5", false, {}, HKE_Y_BOUNDS_MESSAGE},
      {2, 4, "1", false, {}, nullptr},
      {2, 1, "abc", false, {}, nullptr},
      {2, 1, "", false, {}, nullptr},
      {2, 1, "nan", false, {}, nullptr},
      {2, 1, "inf", false, {}, nullptr},
      {1, 0, "0, 10, 0, 20", true, {{0, 0}, {10, 20}}, nullptr},
      {1, 0, " 0 10 0 20 points", true, {{0, 0}, {10, 20}}, nullptr},
      {1, 0, "0;10;0;20", true, {{0, 0}, {10, 20}}, nullptr},
      {1, 0, "0, 10, 0", false, {}, nullptr},
      {1, 0, "(0, 10, 0, 20)", false, {}, nullptr},
      {1, 0, "10, 0, 0, 20", false, {}, HKE_X_BOUNDS_MESSAGE},
      {1, 0, "0, 10, 20, 0", false, {}, HKE_Y_BOUNDS_MESSAGE},
      {1, 1, "0, 10, 0, 20", false, {}, nullptr},
      {3, 0, "0, 10, 0, 20", false, {}, nullptr},
  };
  for (const Case &c : cases) {
    const HKE_Bounds_Cell_Edit e = HKE_read_bounds_cell(c.layout, c.column, now, c.text);
    EXPECT_EQ(e.applied, c.applied) << c.layout << " " << c.text;
    // EXPECT_STREQ treats two null pointers as equal, so a null in the table demands that no
    // message is given.
    EXPECT_STREQ(e.message, c.message) << c.text;
    if (!c.applied) continue;
    EXPECT_DOUBLE_EQ(e.frame.minimum.x, c.frame.minimum.x) << c.text;
    EXPECT_DOUBLE_EQ(e.frame.maximum.x, c.frame.maximum.x) << c.text;
    EXPECT_DOUBLE_EQ(e.frame.minimum.y, c.frame.minimum.y) << c.text;
    EXPECT_DOUBLE_EQ(e.frame.maximum.y, c.frame.maximum.y) << c.text;
  }
  // The count ends right after the last number read: 2 characters for "12", and 12 for "0, 10, 0,
  // 20", leaving the unit out.
  EXPECT_EQ(HKE_read_bounds_cell(2, 1, now, "12cm").consumed, 2u);
  EXPECT_EQ(HKE_read_bounds_cell(1, 0, now, "0, 10, 0, 20 pt").consumed, 12u);
  EXPECT_EQ(HKE_read_bounds_cell(2, 0, now, nullptr).applied, false);
}
