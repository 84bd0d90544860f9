// The bar, column and pie chart listings on a real page: stacks by equal
// keys, rows without a value, label turning, the axis set-up of the graph a
// chart sits in, the pie's no-data disc, angles, clockwise labels and the
// drawing order of an extruded pie, pick texts, typed-in corrections, and
// the archive.
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/tests/support/kot_part_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace chart_listings_test {

// Fixture that gives each test its own white 612 by 792 page document. The layer pointer is
// borrowed from that document and is valid only until TearDown. facility_scope is declared first,
// so it is constructed before the document reference and destroyed after it; keep that order.
struct Chart_Page : testing::Test {
  Shared_Facility_Scope facility_scope;
  // Read while the fixture is being constructed, so it holds the mode from before SetUp changes it
  // and TearDown can put it back.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  KOT_Graphic_Master *layer = nullptr;

  void SetUp() override {
    KOT_set_run_mode(1);
    {
      Quiet_Log quiet;
      HK_ensure_font_pool();
      document.reset(HK_new_white_page_document(612, 792));
    }
    // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the tests
    // can use the document and the layer without checking them again.
    ASSERT_NE(document.get(), nullptr);
    auto *master = static_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    // The cast gives null when the active layer is not a graphic master, and the assertion below
    // catches that.
    layer = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_page_layer()->get_KOT_active_layer());
    ASSERT_NE(layer, nullptr);
  }
  // The document goes first, while run mode 1 is still in force, and the earlier mode returns only
  // after that.
  void TearDown() override {
    document.reset();
    KOT_set_run_mode(saved_mode);
  }

  // Assembles an untitled graph on the page layer, gives it a frame and registers it with the
  // layer. It returns null when the assembler yields no single coordinate graph, so callers assert
  // on the result before using its axes or layers.
  HK_Single_Coordinate_Graph *graph() {
    ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
    assembler->set_HK_shows_title(0);
    auto *made = dynamic_cast<HK_Single_Coordinate_Graph *>(assembler->HK_assemble_graph_of_kind_parent(0, layer));
    if (!made) return nullptr;
    made->source_part->HK_set_frame({{100, 100}, {500, 400}});
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    index->HK_register_graphic(made);  // the layer owns it now
    return made;
  }
};

// Builds a table column by column: the outer list holds columns, the inner lists their cells from
// row 0 down. {{"A", "B", "A"}, {"1", "2", "3"}} gives the rows A 1, B 2 and A 3. Columns may
// differ in length. The returned reference keeps the table alive, so callers hold it as long as a
// listing uses it.
ZQ_Ref<HK_Table_Edit> table_of(const char *name, std::vector<std::vector<const char *>> columns,
                               std::vector<uint32_t> types = {}) {
  ZQ_Ref<HK_Table_Edit> table((new HK_Table_Edit)->KOF_init());
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  for (uint32_t c = 0; c < columns.size(); ++c)
    for (uint32_t r = 0; r < columns[c].size(); ++r) {
      text->KOF_set_from_utf8(columns[c][r]);
      table->HK_replace_element_at_with_edit_string(HK_table_index(c, r), text.get());
    }
  // Types run in parallel with the columns from column 0, and columns past the end of the list
  // keep the type they had. The tests here pass 1 for columns of words and 2 for columns of
  // numbers.
  for (uint32_t c = 0; c < types.size(); ++c) table->HK_set_edit_type_of_column(c, types[c]);
  text->KOF_set_from_utf8(name);
  table->set_HK_table_name(text.get());
  table->set_HK_table_identifier(0x77);
  return table;
}

// The index is a place in the chart's drawing list, not a table row. Bars or wedges come first and
// their labels after them, so with three bars the labels start at index 3. Which row a bar or
// wedge stands for is told by get_HK_entry_rows.
KOT_Graphic_Master *child(KOT_Graphic_Master *chart, uint32_t i) {
  return HK_graphic_list_of(chart->source_part)->HK_graphic_at_index(i);
}
uint32_t child_count(KOT_Graphic_Master *chart) { return HK_graphic_list_of(chart->source_part)->get_HK_graphic_count(); }
// For a bar these are data units, not page points: a horizontal bar for 12.5 has its maximum x at
// 12.5.
KOT_Rectangle box(KOT_Graphic_Master *g) { return g->bounds_part->bounds.reference; }
// The cast is unchecked, so g must be a label. Passing a bar or a wedge is undefined behaviour.
std::string label_text(KOT_Graphic_Master *g) {
  return static_cast<HK_Label_Source *>(g->source_part)->get_HK_text()->KOF_utf8_value();
}
// Null gives an empty vector, so a comparison can't tell a missing array from an empty one. Where
// that difference matters, test the pointer itself first.
std::vector<uint32_t> rows_of(KOF_Unsigned_Array *a) {
  return a ? std::vector<uint32_t>(a->elements, a->elements + a->get_KOF_length()) : std::vector<uint32_t>{};
}
// The object written with the dictionary coder and read back.
ZQ_Root *zqt_round_trip(ZQ_Root *object) {
  // The caller takes over the decoded object and holds it in a ZQ_Ref.
  part_test::Archive archive = part_test::encode(object, part_test::TEXT, -1, 0);
  return part_test::decode(archive.bytes, part_test::TEXT, nullptr, nullptr, 0);
}

// Calls such as values({1, 3}).get() pass a pointer into a temporary reference. It lives until the
// end of the full statement, which covers the call but nothing after it. NAN stands for a row
// without a value.
ZQ_Ref<KOF_Double_Array> values(std::vector<double> v) {
  ZQ_Ref<KOF_Double_Array> a((new KOF_Double_Array)->KOF_init());
  for (double x : v) KOF_double_array_append(a.get(), x);
  return a;
}

// A bar listing on a group of the graph's data layer, bound to the table.
ZQ_Ref<HK_Bar_Chart_Listing> bars_in(HK_Single_Coordinate_Graph *graph, HK_Table_Edit *table, uint32_t x_column,
                                     uint32_t amplitude_column, uint32_t orientation) {
  // The build gets neither values nor colours, since the amplitudes are to come from the table
  // bound afterwards. HK_arrange runs last, when the columns, the layer and the table are all in
  // place.
  ZQ_Ref<HK_Bar_Chart_Listing> listing(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
  listing->set_HK_bar_orientation(orientation);
  listing->set_HK_x_column(x_column);
  listing->set_HK_amplitude_column(amplitude_column);
  listing->set_HK_label_type(HK_CHART_LABEL_VALUE);
  // The chart has to sit inside the graph for its axes to be set up; a listing built straight on
  // the page layer only reports to the console when it updates its titles.
  listing->HK_build_in_layer_values_colors(graph->data_foreground_layer, nullptr, nullptr);
  listing->set_HK_listed_table(table);
  listing->HK_arrange();
  return listing;
}

}  // namespace chart_listings_test

using namespace chart_listings_test;

// The keys A, B, A with the values 1, 2, 3 make two stacks: A holds 1 and 3, B holds 2. The checks
// follow the key groups, then the bar boxes, the labels and last the category axis.
TEST_F(Chart_Page, EqualKeysStackAndOnlyTopsAreLabelled) {
  HK_Single_Coordinate_Graph *g = graph();
  ASSERT_NE(g, nullptr);
  ZQ_Ref<HK_Table_Edit> table = table_of("Sales", {{"A", "B", "A"}, {"1", "2", "3"}}, {1, 2});
  ZQ_Ref<HK_Bar_Chart_Listing> listing = bars_in(g, table.get(), 0, 1, HK_BAR_VERTICAL);
  KOT_Graphic_Master *chart = listing->get_KOT_master();
  ASSERT_NE(chart, nullptr);
  // Groups are numbered by first appearance: A opens group 0, B opens group 1, and the second A
  // falls back into group 0. A group's bars are centred at its number plus one.
  EXPECT_EQ(rows_of(listing->get_HK_key_group_map()), (std::vector<uint32_t>{0, 1, 0}));
  EXPECT_EQ(listing->get_HK_key_group_count(), 2u);
  EXPECT_EQ(rows_of(listing->get_HK_entry_rows()), (std::vector<uint32_t>{0, 1, 2}));
  // Three bars and two labels (one per stack).
  ASSERT_EQ(child_count(chart), 5u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(child(chart, i)->KOF_is_kind_of_class(HK_Rectangle::KOF_class_record()));
  // Rows 0 and 2 at position 1 (row 2 on top of row 0), row 1 at position 2.
  EXPECT_DOUBLE_EQ((box(child(chart, 0)).minimum.x + box(child(chart, 0)).maximum.x) / 2, 1.0);
  EXPECT_DOUBLE_EQ((box(child(chart, 1)).minimum.x + box(child(chart, 1)).maximum.x) / 2, 2.0);
  EXPECT_DOUBLE_EQ((box(child(chart, 2)).minimum.x + box(child(chart, 2)).maximum.x) / 2, 1.0);
  // Row 2 starts where row 0 ends, at 1, and its own value of 3 takes it to 1 + 3 = 4.
  EXPECT_DOUBLE_EQ(box(child(chart, 2)).minimum.y, 1.0);
  EXPECT_DOUBLE_EQ(box(child(chart, 2)).maximum.y, 4.0);
  // The labels sit on the stacks' tops and show the stacked totals.
  EXPECT_EQ(label_text(child(chart, 3)), "2");
  // Labels follow the rows that top their stacks. B is topped by row 1 and comes first with 2; A
  // is topped by row 2 and comes second with 1 + 3 = 4.
  EXPECT_EQ(label_text(child(chart, 4)), "4");
  // The category axis: one tick per key, the keys as texts.
  HK_Axis_Source *x = HK_axis_source_of(g->x_axis);
  // The range leaves one unit free on both sides of the ticks: two keys put the ticks at 1 and 2,
  // and the axis runs from 0 to 2 + 1 = 3.
  EXPECT_EQ(x->get_HK_axis_minimum(), 0);
  EXPECT_EQ(x->get_HK_axis_maximum(), 3);
  EXPECT_EQ(x->get_HK_first_tick(), 1);
  EXPECT_EQ(x->get_HK_last_tick(), 2);
  // Word keys put the autoscaler in mode 0, so the range set for the keys stands. The numeric keys
  // of the next test give mode 10002 instead.
  EXPECT_EQ(HK_axis_draw_of(g->x_axis)->get_HK_axis_autoscaler()->get_HK_autoscale_mode(), 0u);
  auto *formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(HK_axis_draw_of(g->x_axis)->get_HK_tick_label_formatter());
  ASSERT_NE(formatter, nullptr);
  EXPECT_EQ(formatter->get_HK_label_map_type(), uint32_t(HK_LABEL_MAP_TEXT_LIST));
  // One text per key, not per row: three rows give two texts. The assertion guards the element
  // reads below.
  ASSERT_EQ(formatter->get_HK_tick_label_texts()->get_KOF_length(), 2u);
  EXPECT_EQ(formatter->get_HK_tick_label_texts()->elements[0]->KOF_utf8_value(), "A");
  EXPECT_EQ(formatter->get_HK_tick_label_texts()->elements[1]->KOF_utf8_value(), "B");
}

TEST_F(Chart_Page, RowsWithoutAValueGetNoBarAndLaterBarsKeepTheirRows) {
  HK_Single_Coordinate_Graph *g = graph();
  ASSERT_NE(g, nullptr);
  ZQ_Ref<HK_Table_Edit> table = table_of("", {{"1", "2", "3", "4"}, {"5", "x", "7", "8"}}, {2, 2});
  ZQ_Ref<HK_Bar_Chart_Listing> listing = bars_in(g, table.get(), 0, 1, HK_BAR_HORIZONTAL);
  // The cell "x" is no number, so row 1 gets no bar and the bars 0, 1, 2 stand for the rows 0, 2,
  // 3. Child 1 is therefore row 2, with value 7 at key 3, which the two checks below read.
  EXPECT_EQ(rows_of(listing->get_HK_entry_rows()), (std::vector<uint32_t>{0, 2, 3}));
  KOT_Graphic_Master *chart = listing->get_KOT_master();
  // Horizontal bars from 0 along x, centred on their x values along y.
  EXPECT_DOUBLE_EQ(box(child(chart, 1)).maximum.x, 7.0);
  EXPECT_DOUBLE_EQ((box(child(chart, 1)).minimum.y + box(child(chart, 1)).maximum.y) / 2, 3.0);
  // Numeric x: the category axis stays numeric and scales itself.
  EXPECT_EQ(HK_axis_draw_of(g->y_axis)->get_HK_axis_autoscaler()->get_HK_autoscale_mode(), 10002u);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  listing->HK_copy_arranger_title_into(title.get());
  EXPECT_EQ(title->KOF_utf8_value(), "Bar Chart");
  // The title follows the orientation field at once; no HK_arrange is needed between the setter
  // and the next read.
  listing->set_HK_bar_orientation(HK_BAR_VERTICAL);
  listing->HK_copy_arranger_title_into(title.get());
  EXPECT_EQ(title->KOF_utf8_value(), "Column Chart");
}

TEST_F(Chart_Page, OneWideColumnLabelTurnsEveryLabelUpright) {
  HK_Single_Coordinate_Graph *g = graph();
  ASSERT_NE(g, nullptr);
  ZQ_Ref<HK_Table_Edit> table =
      table_of("", {{"1", "2", "3"}, {"5", "6", "7"}, {"a", "A label far wider than one bar", "c"}}, {2, 2, 1});
  // Set up by hand rather than with bars_in, because the axis range has to change after the table
  // is bound and before the labels are arranged.
  ZQ_Ref<HK_Bar_Chart_Listing> listing(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
  listing->set_HK_bar_orientation(HK_BAR_VERTICAL);
  listing->set_HK_x_column(0);
  listing->set_HK_amplitude_column(1);
  listing->set_HK_label_column(2);
  listing->HK_build_in_layer_values_colors(g->data_foreground_layer, nullptr, nullptr);
  listing->set_HK_listed_table(table.get());
  // A small axis range: one unit is many points wide except for the long label.
  for (KOT_Graphic_Master *axis : {g->x_axis, g->y_axis}) {
    HK_axis_source_of(axis)->set_HK_axis_minimum(0);
    HK_axis_source_of(axis)->set_HK_axis_maximum(4);
  }
  // The new range was written to the axis sources only, so the graph pulls it in before HK_arrange
  // lays out the labels against it.
  g->draw_part->HK_pull_source_data();
  listing->HK_arrange();
  KOT_Graphic_Master *chart = listing->get_KOT_master();
  ASSERT_EQ(child_count(chart), 6u);
  // Children 3 to 5 are the labels of the three bars. The short ones "a" and "c" must turn as
  // well, although only the middle one is too wide.
  for (uint32_t i = 3; i < 6; ++i) {
    auto *source = static_cast<HK_Shape_Source *>(child(chart, i)->source_part);
    const KOT_Affine t = source->get_HK_shape_transform();
    // For a plain rotation a11 is the cosine of the angle: 1 for a level label and 0 for one
    // turned by a quarter. The tolerance is there because the cosine of a rounded quarter turn is
    // not exactly zero.
    EXPECT_NEAR(t.a11, 0.0, 1e-9) << i;
  }
  EXPECT_EQ(label_text(child(chart, 4)), "A label far wider than one bar");
}

TEST_F(Chart_Page, PickDescriptionAndValueEntry) {
  HK_Single_Coordinate_Graph *g = graph();
  ASSERT_NE(g, nullptr);
  ZQ_Ref<HK_Table_Edit> table =
      table_of("Sales", {{"n", "s", "e", "w", "c"}, {"1", "2", "3", "4", "5"}, {"1", "2", "3", "4", "12.5"}}, {1, 2, 2});
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Region"));
  table->HK_replace_column_title_at_index_with(0, text.get());
  ZQ_Ref<HK_Bar_Chart_Listing> listing(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
  listing->set_HK_x_column(1);
  listing->set_HK_amplitude_column(2);
  listing->set_HK_label_column(0);
  listing->HK_build_in_layer_values_colors(g->data_foreground_layer, nullptr, nullptr);
  listing->set_HK_listed_table(table.get());
  listing->HK_arrange();
  KOT_Graphic_Master *chart = listing->get_KOT_master();
  // The group's active child is what counts as picked. Index 4 is the fifth bar, from row 4, and
  // the description counts that row from one as Value[5].
  static_cast<HK_Group_Edit *>(chart->edit_part)->set_HK_active_child_index(4);
  ZQ_Ref<KOF_Widestring> description((new KOF_Widestring)->KOF_init());
  listing->HK_copy_pick_description_into(description.get());
  EXPECT_EQ(description->KOF_utf8_value(), "Table: Sales\nColumn #1: Region; 3\nValue[5]: 12.5");
  ZQ_Ref<KOF_Widestring> none((new KOF_Widestring)->KOF_init());
  table->set_HK_table_name(none.get());
  listing->HK_copy_pick_description_into(description.get());
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: without a table name the whole Table line is left out, not just the name.
  EXPECT_EQ(description->KOF_utf8_value().rfind("Column #", 0), 0u);

  // A typed value replaces the picked cell; the bar follows the table.
  EXPECT_DOUBLE_EQ(box(child(chart, 4)).maximum.x, 12.5);
  ZQ_Ref<KOT_Enter_Data_Selector> panel(static_cast<KOT_Enter_Data_Selector *>((new KOT_Enter_Data_Selector)->KOF_init()));
  // The typed text is written through this string below, so a new panel must already have one.
  ASSERT_NE(panel->get_KOT_data_string(), nullptr);
  // Edit row and column count from 0 and name the target cell, here the 12.5 in the last row of
  // column 2. They must be set before the replace, which puts the edit row back to no index when
  // it is done.
  listing->set_HK_edit_row(4);
  listing->set_HK_edit_column(2);
  panel->get_KOT_data_string()->KOF_set_from_utf8("20");
  listing->HK_enter_data_replace(panel.get());
  EXPECT_EQ(HK_chart_cell_text(table.get(), 2, 4), "20");
  EXPECT_EQ(listing->get_HK_edit_row(), HK_LISTING_NO_INDEX);
  // The test does not call HK_arrange after the replace; the chart has already been laid out again
  // from the changed cell.
  EXPECT_DOUBLE_EQ(box(child(chart, 4)).maximum.x, 20.0);
}

TEST_F(Chart_Page, AChartOutsideAGraphReportsAndOrientationMovesOnce) {
  ZQ_Ref<HK_Table_Edit> table = table_of("Sales", {{"A", "B"}, {"1", "2"}}, {1, 2});
  ZQ_Ref<KOF_Widestring> amount((new KOF_Widestring)->KOF_init_from_utf8("Amount"));
  table->HK_replace_column_title_at_index_with(1, amount.get());
  {
    // Built straight on the page layer, with no graph around it. The block ends the life of this
    // listing and of the report counter before the real graph is made.
    ZQ_Ref<HK_Bar_Chart_Listing> loose(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
    loose->set_HK_x_column(0);
    loose->set_HK_amplitude_column(1);
    loose->HK_build_in_layer_values_colors(layer, nullptr, nullptr);
    loose->set_HK_listed_table(table.get());
    // Counting starts only here, so the single report expected below belongs to
    // HK_update_titles_from_table and not to the build or the binding.
    Console_Reports reports;
    loose->HK_update_titles_from_table();
    EXPECT_EQ(reports.count(), 1u);
    // Without axes to work on, the orientation is not recorded as handled and stays 0.
    EXPECT_EQ(loose->get_HK_previous_orientation(), 0u);
  }
  HK_Single_Coordinate_Graph *g = graph();
  ASSERT_NE(g, nullptr);
  ZQ_Ref<HK_Bar_Chart_Listing> listing = bars_in(g, table.get(), 0, 1, HK_BAR_HORIZONTAL);
  EXPECT_EQ(listing->get_HK_previous_orientation(), uint32_t(HK_BAR_HORIZONTAL));
  // Both formatters are fetched before the orientation changes. The later check on x_formatter
  // therefore needs the x axis to keep its formatter object and only take over the settings.
  auto *y_formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(HK_axis_draw_of(g->y_axis)->get_HK_tick_label_formatter());
  auto *x_formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(HK_axis_draw_of(g->x_axis)->get_HK_tick_label_formatter());
  ASSERT_TRUE(x_formatter && y_formatter);
  EXPECT_EQ(y_formatter->get_HK_label_map_type(), uint32_t(HK_LABEL_MAP_TEXT_LIST));
  auto title_of = [](KOT_Graphic_Master *axis) { return label_text(HK_axis_draw_of(axis)->get_HK_axis_title_graphic()); };
  // The amplitude column's title goes to the axis the bars run along: x for horizontal bars, y
  // once they stand upright.
  EXPECT_EQ(title_of(g->x_axis), "Amount");
  // Bar → column: the y axis's settings go to the x axis once.
  table->set_HK_table_operation(4);
  listing->set_HK_bar_orientation(HK_BAR_VERTICAL);
  listing->HK_update_titles_from_table();
  EXPECT_EQ(title_of(g->y_axis), "Amount");
  EXPECT_EQ(x_formatter->get_HK_label_map_type(), uint32_t(HK_LABEL_MAP_TEXT_LIST));
  // The second call finds the orientation unchanged. If it moved the settings again, the titles
  // would change axes once more, so "Amount" has to stay on y.
  listing->HK_update_titles_from_table();
  EXPECT_EQ(title_of(g->y_axis), "Amount");
  table->set_HK_table_operation(0);
}

TEST_F(Chart_Page, PieWithoutUsableDataShowsOneRedDisc) {
  // Zeros are valid numbers with nothing to share out, so they get the text about the sum. An
  // empty list and a list of only NAN both count as having no data.
  struct Case {
    std::vector<double> amplitudes;
    const char *text;
  } cases[] = {{{0, 0}, "Data Sum Is Zero"}, {{}, "No Valid Data"}, {{NAN, NAN}, "No Valid Data"}};
  for (const Case &c : cases) {
    ZQ_Ref<HK_Pie_Chart_Listing> pie(static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init()));
    pie->HK_build_in_layer_values_colors_in_rect(layer, values(c.amplitudes).get(), nullptr, {{0, 0}, {100, 100}});
    KOT_Graphic_Master *chart = pie->get_KOT_master();
    ASSERT_EQ(child_count(chart), 2u) << c.text;
    auto *disc = static_cast<HK_Circle_Source *>(child(chart, 0)->source_part);
    EXPECT_EQ(disc->get_HK_start_angle(), 0);
    // A full turn, 2π, so the disc is closed all the way round.
    EXPECT_DOUBLE_EQ(disc->get_HK_end_angle(), 6.283185307179586);
    EXPECT_EQ(disc->get_HK_arc_closure(), uint32_t(HK_ARC_FULL));
    const KOT_Color_Record red = static_cast<HK_Graphic_Draw *>(child(chart, 0)->draw_part)->attributes->fill_color->color;
    EXPECT_FLOAT_EQ(red.component_1, 1);
    EXPECT_FLOAT_EQ(red.component_2, 0);
    EXPECT_FLOAT_EQ(red.component_4, 0.5f);
    EXPECT_EQ(label_text(child(chart, 1)), c.text);
    // The disc stands for no table row, so nothing on the chart can be traced back to one.
    EXPECT_TRUE(rows_of(pie->get_HK_entry_rows()).empty());
  }
}

TEST_F(Chart_Page, PieAnglesClockwiseLabelsAndExtrudedOrder) {
  ZQ_Ref<HK_Pie_Chart_Listing> pie(static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init()));
  pie->set_HK_label_type(HK_CHART_LABEL_VALUE);
  // Shares are taken from the magnitudes: |-1| + |3| = 4, so the wedges cover 1/4 and 3/4 of the
  // circle. The sign survives only in the label, which still reads -1.
  pie->HK_build_in_layer_values_colors_in_rect(layer, values({-1, 3}).get(), nullptr, {{0, 0}, {100, 100}});
  KOT_Graphic_Master *chart = pie->get_KOT_master();
  // Looks the child up on each call, so after a new arrangement it reads the current wedges and
  // not the earlier ones.
  auto wedge = [&](uint32_t i) { return static_cast<HK_Circle_Source *>(child(chart, i)->source_part); };
  EXPECT_DOUBLE_EQ(wedge(0)->get_HK_end_angle() - wedge(0)->get_HK_start_angle(), 6.283185307179586 / 4);
  EXPECT_DOUBLE_EQ(wedge(1)->get_HK_end_angle() - wedge(1)->get_HK_start_angle(), 6.283185307179586 * 3 / 4);
  EXPECT_EQ(label_text(child(chart, 2)), "-1");
  EXPECT_EQ(pie->get_HK_wedge_order(), nullptr);

  pie->set_HK_is_clockwise(1);
  pie->HK_arrange_values_colors_in_rect(values({1, 1}).get(), nullptr, {{0, 0}, {100, 100}});
  // Clockwise wedges run into negative angles but still keep their start below their end. Two
  // equal halves give -π to 0 for the first and -2π to -π for the second.
  EXPECT_DOUBLE_EQ(wedge(0)->get_HK_start_angle(), -3.141592653589793);
  EXPECT_DOUBLE_EQ(wedge(0)->get_HK_end_angle(), 0);
  EXPECT_DOUBLE_EQ(wedge(1)->get_HK_start_angle(), -6.283185307179586);
  EXPECT_DOUBLE_EQ(wedge(1)->get_HK_end_angle(), -3.141592653589793);
  // Mid-angles 3π/2 and π/2: the first label hangs below the centre by its
  // top-left corner, the second sits above by its bottom-right corner.
  const KOT_Rectangle first = box(child(chart, 2)), second = box(child(chart, 3));
  // The pie's centre is (50, 50) and the labels hang 53 away from it, which is half the frame's
  // width plus a gap of 3. The top edge of the first label is thus at y = -3 and its left edge at
  // x = 50.
  EXPECT_NEAR(first.maximum.y, 50 - 53, 1e-6);
  EXPECT_NEAR(first.minimum.x, 50, 1e-6);
  EXPECT_NEAR(second.minimum.y, 50 + 53, 1e-6);
  EXPECT_NEAR(second.maximum.x, 50, 1e-6);

  // Extruded: the wedge farthest from the viewpoint (up and right) comes first.
  pie->set_HK_is_clockwise(0);
  pie->set_HK_is_extruded(1);
  pie->HK_arrange_values_colors_in_rect(values({1, 3}).get(), nullptr, {{0, 0}, {100, 100}});
  ASSERT_NE(pie->get_HK_wedge_order(), nullptr);
  // Counter-clockwise, row 0 covers 0 to π/2 with its middle at π/4, towards the viewpoint. Row 1
  // covers the rest with its middle at 5π/4, the far side, so it is drawn first.
  EXPECT_EQ(rows_of(pie->get_HK_wedge_order()), (std::vector<uint32_t>{1, 0}));
  // The entry rows follow the drawing order, so a child index still leads to its table row after
  // the wedges are sorted.
  EXPECT_EQ(rows_of(pie->get_HK_entry_rows()), (std::vector<uint32_t>{1, 0}));
  // Child 0 is now row 1's wedge, which begins where the quarter of row 0 ends.
  EXPECT_DOUBLE_EQ(wedge(0)->get_HK_start_angle(), 6.283185307179586 / 4);
}

TEST_F(Chart_Page, ArchiveKeepsTheListingsAndMarksThemUnbound) {
  ZQ_Ref<HK_Pie_Chart_Listing> pie(static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init()));
  pie->set_HK_is_clockwise(1);
  pie->set_HK_pie_start_angle(0.5);
  pie->set_HK_amplitude_column(3);
  pie->set_HK_amplitudes(values({1, 2, 3}).get());
  pie->set_HK_listed_table_identifier(0x77);
  ZQ_Ref<ZQ_Root> back(zqt_round_trip(pie.get()));
  auto *read = dynamic_cast<HK_Pie_Chart_Listing *>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->get_HK_is_clockwise(), 1);
  EXPECT_EQ(read->get_HK_pie_start_angle(), 0.5);
  EXPECT_EQ(read->get_HK_amplitude_column(), 3u);
  EXPECT_EQ(read->get_HK_amplitudes()->get_KOF_length(), 3u);
  EXPECT_EQ(read->get_HK_listed_table_identifier(), 0x77u);
  // Only the table's identifier travels in the archive. The listing comes back marked as unbound
  // until a table is bound to it again.
  EXPECT_EQ(read->get_HK_is_unbound(), 1);

  ZQ_Ref<HK_Bar_Chart_Listing> bars(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
  bars->set_HK_bar_orientation(HK_BAR_VERTICAL);
  bars->set_HK_stacks_bars(1);
  bars->set_HK_amplitudes(values({4, 5}).get());
  bars->set_HK_listed_table_identifier(0x78);
  // This releases the decoded pie, so the pointer read must not be used from here on.
  back.reset(zqt_round_trip(bars.get()));
  auto *read_bars = dynamic_cast<HK_Bar_Chart_Listing *>(back.get());
  ASSERT_NE(read_bars, nullptr);
  EXPECT_EQ(read_bars->get_HK_bar_orientation(), uint32_t(HK_BAR_VERTICAL));
  // The previous orientation comes back equal to the current one, though this listing was never
  // arranged. A difference between the two is what makes a title update move settings from one
  // axis to the other.
  EXPECT_EQ(read_bars->get_HK_previous_orientation(), uint32_t(HK_BAR_VERTICAL));
  EXPECT_EQ(read_bars->get_HK_stacks_bars(), 1);
  EXPECT_EQ(read_bars->get_HK_amplitudes()->get_KOF_length(), 2u);
  EXPECT_EQ(read_bars->get_HK_is_unbound(), 1);
}

TEST(ChartListingParsers, NumberListsStopAtTheFirstNonNumber) {
  // In these cases mode 0 splits at white space and mode 3 at commas, with blanks after a comma
  // allowed. So "1,2" gives 1 and 2 in mode 3, but in mode 0 the comma ends the list after 1.
  struct Case {
    const char *text;
    uint32_t mode;
    std::vector<double> expected;
  } cases[] = {{"1 2.5  -3", 0, {1, 2.5, -3}}, {"1,2, 3", 3, {1, 2, 3}}, {"1,2", 0, {1}}, {"4 x 5", 0, {4}}, {"", 0, {}}};
  for (const Case &c : cases) {
    ZQ_Ref<KOF_String> text(KOF_new_string(c.text));
    ZQ_Ref<KOF_Double_Array> out((new KOF_Double_Array)->KOF_init());
    HK_Bar_Chart_Listing::HK_parse_number_list_into_mode(text.get(), out.get(), c.mode);
    EXPECT_EQ(std::vector<double>(out->elements, out->elements + out->get_KOF_length()), c.expected) << c.text;
  }
  ZQ_Ref<KOF_String> text(KOF_new_string(" 1 junk, 2,3"));
  ZQ_Ref<KOF_Double_Array> out((new KOF_Double_Array)->KOF_init());
  // This parser works field by field and skips what follows the number in a field, so "1 junk"
  // still gives 1 and reading goes on after the comma. HK_read_values:from_text: stops at the same
  // junk and gives only 1.
  HK_Pie_Chart_Listing::HK_parse_comma_list_into_from(out.get(), text.get());
  EXPECT_EQ(std::vector<double>(out->elements, out->elements + out->get_KOF_length()), (std::vector<double>{1, 2, 3}));
}

// The page-view makers read a request's values with HK_read_values:from_text:
// (sent to the listing class): the array is emptied, then numbers separated
// by commas or white space are read up to the first that is not a number.
TEST(ChartListingParsers, ReadValuesFromTextEmptiesTheArrayAndStopsAtTheFirstNonNumber) {
  struct Case {
    const char *text;
    std::vector<double> expected;
  } cases[] = {{"1,2, 3", {1, 2, 3}}, {" 4 5,6", {4, 5, 6}}, {"1 junk, 2,3", {1}}, {"", {}}, {"x", {}}};
  // The message goes to the class records, so no listing is created; both classes have to answer
  // it alike.
  for (ZQ_Class *listing : {HK_Bar_Chart_Listing::KOF_class_record(), HK_Pie_Chart_Listing::KOF_class_record()}) {
    for (const Case &c : cases) {
      ZQ_Ref<KOF_String> text(KOF_new_string(c.text));
      ZQ_Ref<KOF_Double_Array> out((new KOF_Double_Array)->KOF_init());
      // A value already in the array shows whether it is emptied: a parser that only appended
      // would leave 99 in front of every result.
      KOF_double_array_append(out.get(), 99);
      KOF_Double_Array *values = out.get();
      KOF_String *from = text.get();
      // The entries are the addresses of the arguments, not the arguments themselves, so both
      // pointers need named variables that outlive the call. In the type string v stands for no
      // result and each @ for an object.
      void *args[] = {&values, &from};
      ASSERT_TRUE(listing->KOF_perform_selector_with_arguments(KOF_selector_from_name("HK_read_values:from_text:"),
                                                               "v@@", args, nullptr))
          << listing->name;
      EXPECT_EQ(std::vector<double>(out->elements, out->elements + out->get_KOF_length()), c.expected)
          << listing->name << " " << c.text;
    }
  }
}

TEST_F(Chart_Page, PieSkipsRowsWithoutValuesAndMovesItsLargestWedgesOut) {
  ZQ_Ref<HK_Pie_Chart_Listing> pie(static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init()));
  pie->set_HK_label_type(HK_CHART_LABEL_ROW);
  pie->HK_build_in_layer_values_colors_in_rect(layer, values({1, NAN, 3, 2}).get(), nullptr, {{0, 0}, {100, 100}});
  KOT_Graphic_Master *chart = pie->get_KOT_master();
  // Row 1 holds NAN and gets no wedge. The other three rows give three wedges and three labels,
  // which makes the six children asserted next.
  EXPECT_EQ(rows_of(pie->get_HK_entry_rows()), (std::vector<uint32_t>{0, 2, 3}));
  ASSERT_EQ(child_count(chart), 6u);
  // Child 4 is the second label, for row 2, and row labels count from one, hence "3".
  EXPECT_EQ(label_text(child(chart, 4)), "3");
  // Amplitudes 2, 5, 5: both wedges of 5 move out by the maximum offset.
  pie->set_HK_offsets_maximum(1);
  pie->HK_arrange_values_colors_in_rect(values({2, 5, 5}).get(), nullptr, {{0, 0}, {100, 100}});
  // Measures how far the middle of a wedge's box lies from the pie's centre at (50, 50). The box
  // is that of the whole circle the wedge is cut from, so a wedge that has not moved measures 0
  // however narrow it is.
  auto centre_distance = [&](uint32_t i) {
    const KOT_Rectangle r = box(child(chart, i));
    return std::hypot((r.minimum.x + r.maximum.x) / 2 - 50, (r.minimum.y + r.maximum.y) / 2 - 50);
  };
  EXPECT_NEAR(centre_distance(0), 0, 1e-9);
  EXPECT_NEAR(centre_distance(1), 10, 1e-9);
  EXPECT_NEAR(centre_distance(2), 10, 1e-9);
}

// The page-view makers' names of the listings' operations reach the
// listings' own operations when sent by name.
namespace chart_listings_test {
// Sends a one-argument message by name. The argument is the address of the value, and its type is
// lost in the void pointer, so the type string must match it: "vI" for a uint32_t, "vC" for a
// uint8_t, "v@" for a pointer to an object.
bool chart_listings_send(ZQ_Root *listing, const char *selector, const char *types, void *argument) {
  void *args[] = {argument};
  return listing->KOF_perform_selector_with_arguments(KOF_selector_from_name(selector), types, args, nullptr);
}
}  // namespace chart_listings_test

TEST(ChartListingMakerNames, BarNamesSetTheListingsOwnFields) {
  ZQ_Ref<HK_Bar_Chart_Listing> bar(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
  uint32_t orientation = HK_BAR_VERTICAL, series = 2;
  uint8_t extruded = 1;
  ASSERT_TRUE(chart_listings_send(bar.get(), "set_HK_listing_orientation:", "vI", &orientation));
  // The maker's series number is the listing's cluster index; no separate field is kept for it.
  ASSERT_TRUE(chart_listings_send(bar.get(), "set_HK_current_series:", "vI", &series));
  ASSERT_TRUE(chart_listings_send(bar.get(), "set_HK_extruded_bars:", "vC", &extruded));
  EXPECT_EQ(bar->get_HK_bar_orientation(), uint32_t(HK_BAR_VERTICAL));
  EXPECT_EQ(bar->get_HK_cluster_index(), 2u);
  EXPECT_EQ(bar->get_HK_draws_extrusion(), 1);
  ZQ_Root *color = nullptr;
  // With no arguments the list is null, and the result is written through the last pointer, whose
  // variable must fit the "@" result type.
  ASSERT_TRUE(bar->KOF_perform_selector_with_arguments(KOF_selector_from_name("get_HK_bar_fill_color"), "@", nullptr,
                                                       &color));
  EXPECT_EQ(color, bar->get_HK_fill_color());
  for (const char *name : {"HK_apply_values:colors:", "HK_finish_bars", "HK_make_bars_in:values:colors:"})
    EXPECT_TRUE(bar->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  // These parse text without needing a listing, so they are looked up as class methods. The
  // instance names above are only checked for being answered, not called.
  for (const char *name :
       {"HK_parse_value_text:into:mode:", "HK_read_values_text:into:mode:", "HK_read_values:from_text:"})
    EXPECT_NE(HK_Bar_Chart_Listing::KOF_class_record()->KOF_class_method_for_selector(KOF_selector_from_name(name)),
              nullptr)
        << name;
}

// Each case pairs a maker's setter name with the getter of the field it has to reach, so a name
// wired to the wrong field fails on its own line.
TEST(ChartListingMakerNames, PieNamesSetTheListingsOwnFields) {
  struct Case {
    const char *selector;
    uint8_t (HK_Pie_Chart_Listing::*read)() const;
  } cases[] = {{"set_HK_pie_extruded:", &HK_Pie_Chart_Listing::get_HK_is_extruded},
               {"set_HK_pie_exploded:", &HK_Pie_Chart_Listing::get_HK_separates_wedges},
               {"set_HK_pie_offsets_slice:", &HK_Pie_Chart_Listing::get_HK_offsets_maximum},
               {"set_HK_pie_labels_shown:", &HK_Pie_Chart_Listing::get_HK_pie_labels_shown}};
  for (const Case &c : cases) {
    ZQ_Ref<HK_Pie_Chart_Listing> pie(static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init()));
    // Setting 1 and then 0 on the same pie means that neither a setter that does nothing nor one
    // that ignores its argument can pass, whatever the field's default is.
    for (uint8_t flag : {uint8_t(1), uint8_t(0)}) {
      ASSERT_TRUE(chart_listings_send(pie.get(), c.selector, "vC", &flag)) << c.selector;
      EXPECT_EQ((pie.get()->*c.read)(), flag) << c.selector;
    }
  }
  ZQ_Ref<HK_Pie_Chart_Listing> pie(static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init()));
  uint8_t shown = 1;
  chart_listings_send(pie.get(), "set_HK_pie_labels_shown:", "vC", &shown);
  // Showing the labels by the maker's name leaves the label type at value, so there is a text to
  // show without a separate call.
  EXPECT_EQ(pie->get_HK_label_type(), uint32_t(HK_CHART_LABEL_VALUE));
  // Label texts handed over, kept with kind 1, dropped with kind 0.
  ZQ_Ref<KOF_Object_Array> texts((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOF_String> north(KOF_new_string("North"));
  KOF_object_array_append(texts.get(), north.get());
  uint32_t kind = 1;
  KOF_Object_Array *given = texts.get();
  // The kind is set before the labels are handed over, because the kind decides whether they are
  // kept. Going back to 0 afterwards also drops labels already held.
  ASSERT_TRUE(chart_listings_send(pie.get(), "set_HK_listing_label_kind:", "vI", &kind));
  ASSERT_TRUE(chart_listings_send(pie.get(), "set_HK_listing_labels:", "v@", &given));
  // Compares pointers: the listing holds the very array it was given, not a copy, so later changes
  // to that array reach the listing too.
  EXPECT_EQ(pie->get_HK_custom_labels(), texts.get());
  kind = 0;
  chart_listings_send(pie.get(), "set_HK_listing_label_kind:", "vI", &kind);
  EXPECT_EQ(pie->get_HK_custom_labels(), nullptr);
  // The building, making and slice-index names are answered too.
  EXPECT_TRUE(pie->KOF_responds_to_selector(KOF_selector_from_name("HK_build_pie_with_values:colors:frame:")));
  EXPECT_TRUE(pie->KOF_responds_to_selector(KOF_selector_from_name("HK_make_pie_in:values:colors:frame:")));
  EXPECT_TRUE(pie->KOF_responds_to_selector(KOF_selector_from_name("get_HK_slice_data_indices")));
}
