// The listings that show table columns on other graphics: the legend of a
// bar chart growing and shrinking with it, an axis labelled from a text
// column, a point map filled from amplitude and angle columns with its
// "amplitude angle" entry, and a curve bound to an x and a y column with its
// titles, colours and two-value entry.
#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/charts/hk_data_kind_listings.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "toolkit/kit/kot_event_record.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace column_listings_test {

// The reporter is a plain function pointer with no context argument of its own for the fixture, so
// the messages land in a variable at namespace scope. SetUp empties it, which lets a test count
// only the messages it caused itself.
std::vector<std::string> column_listings_messages;
void column_listings_record(const char *message, ZQ_Root *) { column_listings_messages.push_back(message); }

// Gives each test a fresh document page and puts the shared state back afterwards. Members are
// destroyed in reverse order of declaration, so facility_scope, declared first, outlives the
// document reference.
struct Listing_Page : testing::Test {
  Shared_Facility_Scope facility_scope;
  // Read while the fixture is being constructed, before SetUp switches the mode to 1, so TearDown
  // can restore the value that was there.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  // Borrowed from the document and valid only until TearDown resets it.
  KOT_Graphic_Master *layer = nullptr;

  void SetUp() override {
    KOT_set_run_mode(1);
    {
      // The inner block ends this guard right after the font pool and the document are made, so it
      // does not cover the test body.
      Quiet_Log quiet;
      HK_ensure_font_pool();
      document.reset(HK_new_white_page_document(612, 792));
    }
    // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so TearDown
    // has to work with a null document and a null layer.
    ASSERT_NE(document.get(), nullptr);
    auto *master = static_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    layer = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_page_layer()->get_KOT_active_layer());
    ASSERT_NE(layer, nullptr);
    column_listings_messages.clear();
    // Installed last, after the list has been cleared, so nothing reported while the page was
    // being built is counted in a test.
    HK_set_listing_message_reporter(&column_listings_record);
  }
  void TearDown() override {
    // The reporter is unhooked before the document goes, so messages sent while it is torn down
    // are not recorded.
    HK_set_listing_message_reporter(nullptr);
    document.reset();
    KOT_set_run_mode(saved_mode);
  }
  // Assembles a graph without a title, gives it a frame and registers it in the layer. The pointer
  // returned is borrowed. It is null when the assembler yields something other than a single
  // coordinate graph, so callers assert on it before use.
  HK_Single_Coordinate_Graph *graph() {
    ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
    assembler->set_HK_shows_title(0);
    auto *made = dynamic_cast<HK_Single_Coordinate_Graph *>(assembler->HK_assemble_graph_of_kind_parent(0, layer));
    if (!made) return nullptr;
    made->source_part->HK_set_frame({{100, 100}, {500, 400}});
    register_in(layer, made);
    return made;
  }
  // The index object is only a temporary handle on the parent's content and is dropped on return.
  // The caller's raw pointer to the graphic stays usable because the parent holds the graphic.
  void register_in(KOT_Graphic_Master *parent, KOT_Graphic_Master *g) {
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(parent));
    index->HK_register_graphic(g);  // the parent owns it now
  }
  // A group in the layer with the arranger on its source part.
  KOT_Graphic_Master *group_with(KOT_Arranger *arranger) {
    // The group and the arranger are linked in both directions: the arranger gets the group as its
    // master, and the group's source part gets the arranger. The retain is a second reference
    // beside the one in the caller's ZQ_Ref, so the caller can let go of its own at scope end.
    KOT_Graphic_Master *group = HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer);
    if (!group) return nullptr;
    register_in(layer, group);
    arranger->set_KOT_master(group);
    arranger->KOF_retain();  // the source part holds its arranger
    group->source_part->set_KOT_arranger(arranger);
    return group;
  }
};

// Builds a table from UTF-8 cells, with the outer list holding columns and the inner lists holding
// rows. Columns may differ in length: the axis test puts one cell beside a column of five. Both
// indices count from zero.
ZQ_Ref<HK_Table_Edit> cl_table_of(const char *name, std::vector<std::vector<const char *>> columns,
                               std::vector<uint32_t> types = {}) {
  ZQ_Ref<HK_Table_Edit> table((new HK_Table_Edit)->KOF_init());
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  for (uint32_t c = 0; c < columns.size(); ++c)
    for (uint32_t r = 0; r < columns[c].size(); ++r) {
      text->KOF_set_from_utf8(columns[c][r]);
      table->HK_replace_element_at_with_edit_string(HK_table_index(c, r), text.get());
    }
  // Types are matched to columns from the left, and columns past the end of the list are left as
  // they are. In these tests type 1 goes with columns of words and type 2 with columns of digits.
  for (uint32_t c = 0; c < types.size(); ++c) table->HK_set_edit_type_of_column(c, types[c]);
  text->KOF_set_from_utf8(name);
  table->set_HK_table_name(text.get());
  // Each table made here gets the same identifier, so it cannot be used to tell two of them apart.
  table->set_HK_table_identifier(0x42);
  return table;
}

// Changes one cell inside a full edit bracket: access opens first and closes last, with the column
// edit nested in between. The bar chart test checks its graphics straight after this call without
// arranging anything, so it depends on the edit reaching the bound listings by itself.
void cl_put(HK_Table_Edit *table, uint32_t column, uint32_t row, const char *text) {
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table->HK_start_column_edit_at_index(column);
  table->HK_replace_element_at_with_edit_string(HK_table_index(column, row), wide.get());
  table->HK_end_column_edit();
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
}

// No range check is made here, so assert cl_count before reading a child by index.
KOT_Graphic_Master *cl_child(KOT_Graphic_Master *g, uint32_t i) { return HK_graphic_list_of(g->source_part)->HK_graphic_at_index(i); }
uint32_t cl_count(KOT_Graphic_Master *g) { return HK_graphic_list_of(g->source_part)->get_HK_graphic_count(); }
std::string cl_text(KOT_Graphic_Master *label) { return HK_chart_label_utf8(label); }
// Returns a copy of the colour record, so a value taken before a symbol is replaced can still be
// compared afterwards. The attributes and their fill colour must both exist.
KOT_Color_Record cl_fill(KOT_Graphic_Master *g) { return HK_chart_attributes_of(g)->fill_color->color; }
// Compares three components with exact equality and ignores anything else in the record. That
// suits colours passed on unchanged; a recomputed colour could differ by rounding.
bool cl_same_color(const KOT_Color_Record &a, const KOT_Color_Record &b) {
  return a.component_1 == b.component_1 && a.component_2 == b.component_2 && a.component_3 == b.component_3;
}

}  // namespace column_listings_test

using namespace column_listings_test;

// The bars read the table, and the legend reads the bars. The test then changes the order, the
// data and the symbol type, checking after each step that symbols and labels still pair up.
TEST_F(Listing_Page, TableListingFollowsTheBarsOfItsChart) {
  HK_Single_Coordinate_Graph *g = graph();
  ASSERT_NE(g, nullptr);
  ZQ_Ref<HK_Table_Edit> table = cl_table_of("", {{"Oslo", "Rome", "Lima"}, {"1", "2", "3"}}, {1, 2});
  ZQ_Ref<HK_Bar_Chart_Listing> bars(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
  bars->set_HK_amplitude_column(1);
  bars->set_HK_color_source(1);  // a palette: every bar its own colour
  // This call creates the chart graphic in the graph's layer, which is why get_KOT_master can
  // return it below. The table is bound only afterwards, and arranging then produces one bar per
  // row.
  bars->HK_build_in_layer_values_colors(g->data_foreground_layer, nullptr, nullptr);
  bars->set_HK_listed_table(table.get());
  bars->HK_arrange();
  KOT_Graphic_Master *chart = bars->get_KOT_master();
  ASSERT_EQ(cl_count(chart), 3u);

  ZQ_Ref<HK_Table_Listing> legend(static_cast<HK_Table_Listing *>((new HK_Table_Listing)->KOF_init()));
  KOT_Graphic_Master *group = group_with(legend.get());
  ASSERT_NE(group, nullptr);
  legend->set_HK_label_column(0);
  legend->set_HK_source_listing(bars.get());
  // The legend was never given a table of its own, so this shows that it takes the one its source
  // listing holds.
  EXPECT_EQ(legend->get_HK_table_data(), table.get());
  legend->HK_arrange();
  // Children are stored as all symbols followed by all labels. With 3 entries the symbols are 0 to
  // 2 and the labels 3 to 5, so the label of entry k is child 3 + k.
  ASSERT_EQ(cl_count(group), 6u);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_TRUE(cl_child(group, k)->KOF_is_kind_of_class(HK_Circle::KOF_class_record())) << k;
    EXPECT_TRUE(cl_same_color(cl_fill(cl_child(group, k)), cl_fill(cl_child(chart, k)))) << k;
  }
  EXPECT_EQ(cl_text(cl_child(group, 3)), "Oslo");
  EXPECT_EQ(cl_text(cl_child(group, 5)), "Lima");
  // The first and last bars must differ in colour, or the reversed check below would pass even if
  // the order had not changed.
  EXPECT_FALSE(cl_same_color(cl_fill(cl_child(chart, 0)), cl_fill(cl_child(chart, 2))));

  // Reversed: the first symbol pairs with the last bar and the last row.
  legend->set_HK_reverses_entries(1);
  legend->HK_arrange();
  EXPECT_TRUE(cl_same_color(cl_fill(cl_child(group, 0)), cl_fill(cl_child(chart, 2))));
  EXPECT_EQ(cl_text(cl_child(group, 3)), "Lima");
  // No arrange follows here; the cell edit below brings the legend back to table order. If it
  // stayed reversed, child 3 would read "Oslo" after that edit instead of "Lima".
  legend->set_HK_reverses_entries(0);

  // A bar goes away with its row's value: the legend loses its last entry,
  // and copies its kept ones when the bar comes back.
  cl_put(table.get(), 1, 1, "none");
  // Row 1 loses its bar, leaving 2 symbols and 2 labels. The labels now sit at 2 and 3, and child
  // 3 being "Lima" shows that the label of row 1 was dropped, not simply the last text.
  EXPECT_EQ(cl_count(chart), 2u);
  ASSERT_EQ(cl_count(group), 4u);
  EXPECT_EQ(cl_text(cl_child(group, 3)), "Lima");
  cl_put(table.get(), 1, 1, "2");
  ASSERT_EQ(cl_count(group), 6u);
  // Index 2 held a label while there were two entries. It has to be a symbol again now that there
  // are three, with "Rome" back at 3 + 1 = 4.
  EXPECT_TRUE(cl_child(group, 2)->KOF_is_kind_of_class(HK_Circle::KOF_class_record()));
  EXPECT_EQ(cl_text(cl_child(group, 4)), "Rome");

  // Squares keep the colours the circles had.
  const KOT_Color_Record first = cl_fill(cl_child(group, 0));
  legend->set_HK_legend_type(HK_LEGEND_SQUARES);
  legend->HK_arrange();
  for (uint32_t k = 0; k < 3; ++k)
    EXPECT_TRUE(cl_child(group, k)->KOF_is_kind_of_class(HK_Rectangle::KOF_class_record())) << k;
  EXPECT_TRUE(cl_same_color(cl_fill(cl_child(group, 0)), first));
  // Detached while the legend, the bars and the table are all still alive, since the local
  // references are released only when the test returns.
  legend->HK_detach_arranger();
}

// Checks the text describing a picked legend label, with and without a table name.
TEST_F(Listing_Page, TableListingPickDescription) {
  ZQ_Ref<HK_Table_Edit> table =
      cl_table_of("Cities", {{"1", "2", "3", "4"}, {"Oslo", "Rome", "Lima", "Paris"}}, {2, 1});
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Name"));
  table->HK_replace_column_title_at_index_with(1, title.get());
  ZQ_Ref<HK_Table_Listing> legend(static_cast<HK_Table_Listing *>((new HK_Table_Listing)->KOF_init()));
  KOT_Graphic_Master *group = group_with(legend.get());
  legend->set_HK_label_column(1);
  legend->set_HK_listed_table(table.get());
  ZQ_Ref<KOF_Unsigned_Array> rows((new KOF_Unsigned_Array)->KOF_init());
  for (uint32_t r : {0u, 1u, 2u, 3u}) KOF_unsigned_array_append(rows.get(), r);
  // With no source listing there is no chart to supply the entries, so the rows are put into the
  // listing by hand below.
  legend->set_HK_source_listing(nullptr);
  legend->entry_rows = rows.get();
  // The field is a raw pointer, so the listing gets a reference of its own to go with the owned
  // flag. The local ZQ_Ref still releases its reference at scope end.
  rows->KOF_retain();
  legend->entry_rows_owned = 1;
  legend->HK_arrange();
  ASSERT_EQ(cl_count(group), 8u);
  // With four entries, children 0 to 3 are symbols and 4 to 7 are labels. Child 7 is therefore
  // entry 7 - 4 = 3, which the description counts from one as Label[4]. Column 1 likewise appears
  // as #2.
  static_cast<HK_Group_Edit *>(group->edit_part)->set_HK_active_child_index(7);
  ZQ_Ref<KOF_Widestring> description((new KOF_Widestring)->KOF_init());
  legend->HK_copy_pick_description_into(description.get());
  EXPECT_EQ(description->KOF_utf8_value(), "Table: Cities\nColumn #2 Name\nLabel[4]: Paris");
  ZQ_Ref<KOF_Widestring> none((new KOF_Widestring)->KOF_init());
  table->set_HK_table_name(none.get());
  legend->HK_copy_pick_description_into(description.get());
  // Searching backwards from position 0 makes this a prefix test. An empty table name drops the
  // whole "Table:" line, and since the same string object is reused, it also shows that the old
  // text is replaced and not appended to.
  EXPECT_EQ(description->KOF_utf8_value().rfind("Column #", 0), 0u);
  legend->HK_detach_arranger();
}

TEST_F(Listing_Page, ColumnListingLabelsAnAxis) {
  HK_Single_Coordinate_Graph *g = graph();
  ASSERT_NE(g, nullptr);
  ZQ_Ref<HK_Table_Edit> table = cl_table_of("", {{"1"}, {"a", "b", "c", "d", "e"}}, {2, 1});
  ZQ_Ref<HK_Column_Listing> listing(static_cast<HK_Column_Listing *>((new HK_Column_Listing)->KOF_init()));
  // The axis itself is the master here, so the listing changes the axis's formatter instead of
  // building child graphics.
  listing->set_KOT_master(g->x_axis);
  listing->set_HK_column(1);
  listing->set_HK_listed_table(table.get());
  listing->HK_arrange();
  // Fetched after the arrange and borrowed from the axis. The same pointer is read again after the
  // second arrange, so the listing is expected to change this formatter in place.
  auto *formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(HK_axis_draw_of(g->x_axis)->get_HK_tick_label_formatter());
  ASSERT_NE(formatter, nullptr);
  EXPECT_EQ(formatter->get_HK_label_map_type(), uint32_t(HK_LABEL_MAP_TEXT_LIST));
  ASSERT_EQ(formatter->get_HK_tick_label_texts()->get_KOF_length(), 5u);
  EXPECT_EQ(formatter->get_HK_tick_label_texts()->elements[4]->KOF_utf8_value(), "e");
  // The table has only columns 0 and 1. A column that does not exist must return the axis to plain
  // value labels instead of leaving the old texts in use.
  listing->set_HK_column(7);
  listing->HK_arrange();
  EXPECT_EQ(formatter->get_HK_label_map_type(), uint32_t(HK_LABEL_MAP_VALUE));
  listing->HK_detach_arranger();
}

// Follows one point map through filling, describing a hit point, entering two values at once and
// switching to a longer column.
TEST_F(Listing_Page, PointMapGridAnglesAndEntry) {
  KOT_Graphic_Master *map = HK_Point_Map::HK_class_information()->HK_new_graphic_with_parent(layer);
  ASSERT_NE(map, nullptr);
  register_in(layer, map);
  auto *source = static_cast<HK_Point_Map_Source *>(map->source_part);
  // An empty map takes its grid from the first column it is given. At the end of this test the map
  // already holds values, and there the grid is kept.
  source->get_HK_values()->KOF_remove_all_elements();
  std::vector<const char *> twelve(12, "1"), twenty(20, "2"), angles(12, "0");
  angles[7] = "90";
  ZQ_Ref<HK_Table_Edit> table = cl_table_of("Field", {twelve, angles, twenty}, {2, 2, 2});
  ZQ_Ref<HK_Point_Map_Listing> listing(static_cast<HK_Point_Map_Listing *>((new HK_Point_Map_Listing)->KOF_init()));
  listing->set_KOT_master(map);
  listing->set_HK_amplitude_column(0);
  listing->set_HK_angle_column(1);
  listing->set_HK_listed_table(table.get());
  listing->HK_arrange();
  // Twelve values give 3 columns by 4 rows, and the two axis maxima follow these lengths.
  EXPECT_EQ(source->get_HK_map_x_length(), 3u);
  EXPECT_EQ(source->get_HK_map_y_length(), 4u);
  EXPECT_EQ(source->get_HK_map_x_maximum(), 3);
  EXPECT_EQ(source->get_HK_map_y_maximum(), 4);
  // The column holds degrees and the map stores radians, so 90 becomes half of pi.
  EXPECT_DOUBLE_EQ(source->get_HK_angles()->elements[7], 1.5707963267948966);
  // Point 8 is the cell (1, 2) of the 3-column grid.
  auto *edit = static_cast<HK_Point_Map_Edit *>(map->edit_part);
  // The hit is set by hand. Cells are counted along a row first, so the point index is 2 * 3 + 1 =
  // 7, the row whose angle is 90. The description counts from one and shows the degrees from the
  // table, not the stored radians.
  edit->hit_column = 1;
  edit->hit_row = 2;
  ZQ_Ref<KOF_Widestring> description((new KOF_Widestring)->KOF_init());
  listing->HK_copy_pick_description_into(description.get());
  EXPECT_NE(description->KOF_utf8_value().find("Point[8]: Amplitude= 1 Angle= 90"), std::string::npos)
      << description->KOF_utf8_value();
  // "5 30" goes into both columns; the single word "5" changes nothing.
  ZQ_Ref<KOT_Enter_Data_Selector> panel(static_cast<KOT_Enter_Data_Selector *>((new KOT_Enter_Data_Selector)->KOF_init()));
  listing->set_HK_edit_row(7);
  panel->get_KOT_data_string()->KOF_set_from_utf8("5");
  listing->HK_enter_data_replace(panel.get());
  EXPECT_EQ(HK_chart_cell_text(table.get(), 0, 7), "1");
  // A refused entry leaves the edit row set, so the next attempt goes to the same row. Only the
  // accepted pair below clears it to HK_LISTING_NO_INDEX.
  EXPECT_EQ(listing->get_HK_edit_row(), 7u);
  panel->get_KOT_data_string()->KOF_set_from_utf8("5 30");
  listing->HK_enter_data_replace(panel.get());
  // The first word goes to the amplitude column and the second to the angle column.
  EXPECT_EQ(HK_chart_cell_text(table.get(), 0, 7), "5");
  EXPECT_EQ(HK_chart_cell_text(table.get(), 1, 7), "30");
  EXPECT_EQ(listing->get_HK_edit_row(), HK_LISTING_NO_INDEX);
  // A later 20-value column keeps the grid.
  listing->set_HK_amplitude_column(2);
  listing->set_HK_listed_table(table.get());
  listing->HK_arrange();
  // All twenty values are stored although the kept grid of 3 by 4 has only 12 cells, so the value
  // count and the grid size need not agree.
  EXPECT_EQ(source->get_HK_values()->get_KOF_length(), 20u);
  EXPECT_EQ(source->get_HK_map_x_length(), 3u);
  listing->HK_detach_arranger();
}

TEST_F(Listing_Page, PointMapGridSizes) {
  struct Case {
    // The expected sizes match columns = whole part of the square root of n, and rows = n /
    // columns rounded down. For 7 that is 2 and 3, which leaves one value without a cell. With no
    // values there is nothing to divide, and the preset 5 by 6 stays.
    uint32_t n, columns, rows;
  } cases[] = {{12, 3, 4}, {16, 4, 4}, {7, 2, 3}, {1, 1, 1}, {0, 5, 6}};
  for (const Case &c : cases) {
    KOT_Graphic_Master *map = HK_Point_Map::HK_class_information()->HK_new_graphic_with_parent(layer);
    register_in(layer, map);
    auto *source = static_cast<HK_Point_Map_Source *>(map->source_part);
    source->get_HK_values()->KOF_remove_all_elements();
    // No other case expects 5 by 6, so a grid left untouched cannot be mistaken for a computed
    // one.
    source->set_HK_map_x_length(5);
    source->set_HK_map_y_length(6);
    std::vector<const char *> cells(c.n, "1");
    // When n is 0 the column has no cells at all, and only its type is set.
    ZQ_Ref<HK_Table_Edit> table = cl_table_of("", {cells}, {2});
    ZQ_Ref<HK_Point_Map_Listing> listing(static_cast<HK_Point_Map_Listing *>((new HK_Point_Map_Listing)->KOF_init()));
    listing->set_KOT_master(map);
    listing->set_HK_amplitude_column(0);
    listing->set_HK_listed_table(table.get());
    listing->HK_arrange();
    EXPECT_EQ(source->get_HK_map_x_length(), c.columns) << c.n;
    EXPECT_EQ(source->get_HK_map_y_length(), c.rows) << c.n;
    // Detached in each round, before that round's table and listing go out of scope, while the map
    // stays in the layer.
    listing->HK_detach_arranger();
  }
}

// Covers the points, the axis and graph titles, the colour sequence and the two-number entry.
// Three curves share one table, but only the first is arranged; the third is there for the colour
// check.
TEST_F(Listing_Page, CurveFromColumnsTitlesColoursAndEntry) {
  HK_Single_Coordinate_Graph *g = graph();
  ASSERT_NE(g, nullptr);
  ZQ_Ref<HK_Table_Edit> table = cl_table_of("Run", {{"a", "b", "c"}, {"1", "2", "3"}, {"10", "20", "30"}}, {1, 2, 2});
  std::vector<ZQ_Ref<HK_Curve_Data_Listing>> listings;
  KOT_Graphic_Master *curves[3] = {};
  for (int i = 0; i < 3; ++i) {
    curves[i] = HK_Polygon::HK_class_information()->HK_new_graphic_with_parent(g->data_foreground_layer);
    register_in(g->data_foreground_layer, curves[i]);
    if (HK_Graphic_Attributes *a = HK_chart_attributes_of(curves[i])) a->fill_mode = 0;
    listings.emplace_back(static_cast<HK_Curve_Data_Listing *>((new HK_Curve_Data_Listing)->KOF_init()));
    listings[i]->set_KOT_master(curves[i]);
    // Without an x column the row index serves as x, so the points come out as (0, 10), (1, 20)
    // and (2, 30).
    listings[i]->set_HK_curve_x_column(HK_LISTING_NO_INDEX);
    listings[i]->set_HK_curve_y_column(2);
    listings[i]->set_HK_listed_table(table.get());
  }
  HK_Curve_Data_Listing *listing = listings[0].get();
  listing->HK_arrange();
  KOG_Point_Array *points = static_cast<HK_Polygon_Source *>(curves[0]->source_part)->get_HK_points();
  ASSERT_EQ(points->count, 3u);
  EXPECT_EQ(points->elements[0].x, 0);
  EXPECT_EQ(points->elements[2].x, 2);
  EXPECT_EQ(points->elements[2].y, 30);
  // The operation code is put on the table directly, without a real edit, and is set back to 0
  // before the colour checks.
  table->set_HK_table_operation(7);
  listing->HK_update_titles_from_table();
  // With no x column there is no column title to show, so the axis is titled "Index". The graph
  // title comes from the table's name.
  EXPECT_EQ(cl_text(HK_axis_draw_of(g->x_axis)->get_HK_axis_title_graphic()), "Index");
  EXPECT_EQ(cl_text(g->graph_template->get_HK_title_graphic()), "Run");
  // Renaming to nothing leaves the title.
  ZQ_Ref<KOF_Widestring> none((new KOF_Widestring)->KOF_init());
  table->set_HK_table_name(none.get());
  table->set_HK_table_operation(11);
  listing->HK_update_titles_from_table();
  EXPECT_EQ(cl_text(g->graph_template->get_HK_title_graphic()), "Run");
  table->set_HK_table_operation(0);

  // Colour mode 1: the third curve takes the third colour of the first sequence.
  listings[2]->set_HK_color_mode(1);
  // Updating the titles also applies the colour mode, so no arrange is needed before the stroke
  // colour is read.
  listings[2]->HK_update_titles_from_table();
  KOF_Object_Array *sequence = HK_chart_source_colors(curves[2], 1, nullptr);
  ASSERT_NE(sequence, nullptr);
  // Guards the read of element 2 below, the entry that belongs to the third curve.
  ASSERT_GT(sequence->get_KOF_length(), 2u);
  EXPECT_TRUE(cl_same_color(HK_chart_attributes_of(curves[2])->stroke_color->color,
                         static_cast<KOT_Color_Value *>(sequence->elements[2])->color));

  // A single number in two-value mode is refused with the two-number message.
  listing->set_HK_curve_x_column(1);
  ZQ_Ref<KOT_Enter_Data_Selector> panel(static_cast<KOT_Enter_Data_Selector *>((new KOT_Enter_Data_Selector)->KOF_init()));
  listing->set_HK_two_values(1);
  // Row 1 holds "2" and "20". The x column was changed just above without a new arrange, so the
  // entry has to read the column settings as they stand now.
  listing->set_HK_edit_row(1);
  panel->get_KOT_data_string()->KOF_set_from_utf8("7");
  listing->HK_enter_data_replace(panel.get());
  ASSERT_EQ(column_listings_messages.size(), 1u);
  EXPECT_EQ(column_listings_messages[0], "The x and y values must both be valid decimal numbers separated by a space.\n");
  EXPECT_EQ(HK_chart_cell_text(table.get(), 2, 1), "20");
  // Besides leaving the cells alone, a refusal puts the current pair back into the panel, x before
  // y. The row stays open too: the valid pair below is entered without setting it again.
  EXPECT_EQ(panel->get_KOT_data_string()->KOF_utf8_value(), "2 20");
  panel->get_KOT_data_string()->KOF_set_from_utf8("7 70");
  listing->HK_enter_data_replace(panel.get());
  EXPECT_EQ(HK_chart_cell_text(table.get(), 1, 1), "7");
  EXPECT_EQ(HK_chart_cell_text(table.get(), 2, 1), "70");
  // Every listing is detached, including the two that were never arranged, while the table they
  // share is still alive.
  for (auto &l : listings) l->HK_detach_arranger();
}

// The same point is opened twice, first with a plain event and then with a modified one, to show
// how the event chooses between editing both values and editing y alone.
TEST_F(Listing_Page, OptionClickOnACurvePointEditsYAlone) {
  HK_Single_Coordinate_Graph *g = graph();
  ASSERT_NE(g, nullptr);
  ZQ_Ref<HK_Table_Edit> table = cl_table_of("", {{"1", "2"}, {"10", "20"}}, {2, 2});
  KOT_Graphic_Master *curve = HK_Polygon::HK_class_information()->HK_new_graphic_with_parent(g->data_foreground_layer);
  register_in(g->data_foreground_layer, curve);
  ZQ_Ref<HK_Curve_Data_Listing> listing(static_cast<HK_Curve_Data_Listing *>((new HK_Curve_Data_Listing)->KOF_init()));
  listing->set_KOT_master(curve);
  listing->set_HK_curve_x_column(0);
  listing->set_HK_curve_y_column(1);
  listing->set_HK_listed_table(table.get());
  listing->HK_arrange();
  // Stands in for a real mouse hit. Point 1 is the second row, and the entry takes its edit row
  // from here.
  static_cast<HK_Polygon_Edit *>(curve->edit_part)->hit_point = 1;
  ZQ_Ref<KOT_Event_Record> plain((new KOT_Event_Record)->KOF_init());
  listing->HK_begin_value_entry_for_event(plain.get());
  EXPECT_EQ(listing->get_HK_two_values(), 1);
  EXPECT_EQ(listing->get_HK_edit_row(), 1u);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  listing->HK_copy_edit_value_into(text.get());
  EXPECT_EQ(text->KOF_utf8_value(), "2 20");
  ZQ_Ref<KOT_Event_Record> option((new KOT_Event_Record)->KOF_init());
  // This flag is the only difference set up between the two events, so it alone must account for
  // the change in behaviour.
  option->modifier_flags = 1u << 19;
  listing->HK_begin_value_entry_for_event(option.get());
  // The first event left two-value mode on in this same listing, so the second has to switch it
  // off explicitly. The text then holds only "20", in place of the earlier "2 20".
  EXPECT_EQ(listing->get_HK_two_values(), 0);
  listing->HK_copy_edit_value_into(text.get());
  EXPECT_EQ(text->KOF_utf8_value(), "20");
  listing->HK_detach_arranger();
}
