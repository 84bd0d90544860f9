// The chart-task table sources: cell texts and parsing, storing past the
// data with pad values, deferred removal, the update step, the value and
// text members and the error bars.
#include "tasks/tests/ex_test_support.h"

#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_widestring.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/tables/ex_point_tables.h"
#include "tasks/tables/ex_value_tables.h"

#include <cmath>
#include <ctime>

namespace {

// Counts redraws in place of drawing, so a test can tell one update for a whole change from one
// update per cell.
class Counting_Graph : public EX_Graph_View_Controller {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Graph_View_Controller::KOF_class_record(); }
  int redraws = 0;
  void EX_update_graph() override { ++redraws; }
};

// Hands the table a graph to redraw. The pointer is not owned and is null unless a test sets it,
// so the test has to keep the graph alive.
class Table_Task : public Test_Manager {
 public:
  Counting_Graph *graph = nullptr;
  EX_Graph_View_Controller *get_EX_current_graph_view_controller() override { return graph; }
};

// Reads one cell as UTF-8 text. Table indexes are built with the column first and the row second,
// here and throughout these tests.
std::string cell(EX_Elemental_Table_Data *table, uint32_t column, uint32_t row) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  table->HK_copy_element_widestring(text.get(), HK_table_index(column, row));
  return text->KOF_utf8_value();
}

std::string header(EX_Elemental_Table_Data *table, uint32_t column) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  table->HK_copy_column_title_into_at_index(text.get(), column);
  return text->KOF_utf8_value();
}

// One cell edit as the cell editor makes it.
uint32_t type_into(EX_Elemental_Table_Data *table, uint32_t column, uint32_t row, const char *text) {
  // The column edit nests inside the access and closes first. Both ends matter: rows are sorted
  // when the column is left, and marked rows are removed when the access ends, so a caller sees
  // the finished state. The result is the number of characters read, and 0 does not prove that
  // nothing changed.
  table->HK_start_access(3);
  table->HK_start_column_edit_at_index(column);
  // Null is passed on as null because it differs from an empty string. In a scalars column ""
  // turns the cell into NaN, while null removes the row.
  uint32_t used = table->HK_decode_string_into_element_at(text ? str(text) : nullptr, HK_table_index(column, row));
  table->HK_end_column_edit();
  table->HK_end_access(3);
  return used;
}

// Builds a table over a data set. Without a task there is no graph to redraw and no update count.
template <class Table>
ZQ_Ref<Table> table_over(EX_Data *data, EX_Chart_Task_View_Controller *task = nullptr) {
  ZQ_Ref<Table> table((new Table)->KOF_init());
  table->set_EX_task(task);
  table->set_EX_task_data(data);
  return table;
}

// The common starting data, two rows that read "1 2" and "3 4".
ZQ_Ref<EX_LeastSquares_Data> two_points() {
  ZQ_Ref<EX_LeastSquares_Data> data((new EX_LeastSquares_Data)->KOF_init());
  const EX_2D_Point points[] = {{1, 2}, {3, 4}};
  data->EX_set_points(points, 2);
  return data;
}

}  // namespace

TEST(ElementalTable, ReadsPastTheDataAreEmptyAndEditsPadTheGap) {
  auto least = two_points();
  auto table = table_over<EX_LeastSquares_Table_Data>(least.get());
  EXPECT_EQ(cell(table.get(), 0, 1), "3 4");
  EXPECT_EQ(cell(table.get(), 0, 2), "");
  ZQ_Ref<KOF_Widestring> row((new KOF_Widestring)->KOF_init());
  // Row titles count from 1, while row indexes count from 0.
  table->HK_copy_row_title_into_at_index(row.get(), 0);
  EXPECT_EQ(row->KOF_utf8_value(), "1");

  // Row n + 3 of two rows: rows 2, 3 and 4 padded, the point in row 5.
  EXPECT_EQ(type_into(table.get(), 0, 5, "7 8"), 3u);
  // Two old rows, three padded ones and the new point make six, so the last index is 5.
  ASSERT_EQ(least->get_EX_points_count(), 6u);
  // The pad value depends on the data set: least squares rows are padded with zeros, polynomial
  // rows, checked below, with NaN.
  EXPECT_EQ(cell(table.get(), 0, 3), "0 0");
  EXPECT_EQ(cell(table.get(), 0, 5), "7 8");

  ZQ_Ref<EX_Polynomial_Data> poly((new EX_Polynomial_Data)->KOF_init());
  // Takes only the first two of the six points, so the polynomial starts from the same two rows.
  poly->EX_set_points(least->get_EX_2d_points(), 2);
  auto ptable = table_over<EX_Polynomial_Table_Data>(poly.get());
  type_into(ptable.get(), 0, 5, "7 8");
  ASSERT_EQ(poly->get_EX_points_count(), 6u);
  // NaN is not equal to itself, so this needs isnan. Rows 2 and 4 are the first and last of the
  // gap.
  EXPECT_TRUE(std::isnan(poly->get_EX_2d_points()[2].x));
  EXPECT_TRUE(std::isnan(poly->get_EX_2d_points()[4].y));
  EXPECT_EQ(cell(ptable.get(), 0, 4), "NaN NaN");
}

TEST(ElementalTable, PointTextIsReadUpToItsLastCoordinate) {
  auto least = two_points();
  auto table = table_over<EX_LeastSquares_Table_Data>(least.get());
  // Reading stops after the second coordinate: "1 2" is 3 characters, and the word behind it is
  // ignored.
  EXPECT_EQ(type_into(table.get(), 0, 0, "1 2 word"), 3u);
  EXPECT_EQ(cell(table.get(), 0, 0), "1 2");
  // A point needs both coordinates. One number alone, or a word, reads 0 characters and leaves the
  // cell as it was.
  EXPECT_EQ(type_into(table.get(), 0, 1, "9"), 0u);
  EXPECT_EQ(type_into(table.get(), 0, 1, "word"), 0u);
  EXPECT_EQ(cell(table.get(), 0, 1), "3 4");
  // Repeated commas and spaces separate like a single one. The count is 4 for the number, 2
  // commas, 2 spaces and 3 for "5.5", 11 in all.
  EXPECT_EQ(type_into(table.get(), 0, 1, "-1e2,,  5.5"), 11u);
  EXPECT_EQ(cell(table.get(), 0, 1), "-100 5.5");
}

TEST(ElementalTable, RemovedCellsGoAtTheEndOfTheChangeFromTheLastRow) {
  ZQ_Ref<EX_Polynomial_Data> poly((new EX_Polynomial_Data)->KOF_init());
  std::vector<EX_2D_Point> points;
  for (int i = 0; i < 10; ++i) points.push_back({double(i), double(i)});
  poly->EX_set_points(points.data(), 10);
  ZQ_Ref<Table_Task> task(new Table_Task);
  ZQ_Ref<Counting_Graph> graph(new Counting_Graph);
  task->graph = graph.get();
  auto table = table_over<EX_Polynomial_Table_Data>(poly.get(), task.get());

  table->HK_start_access(3);
  table->HK_start_column_edit_at_index(0);
  // Marks rows 7 down to 3. The index is unsigned, but the loop ends at 2 and cannot wrap below
  // zero.
  for (uint32_t row = 7; row >= 3; --row) table->HK_clear_element_at(1, HK_table_index(0, row));
  table->HK_end_column_edit();
  // Until the change ends the rows stay.
  EXPECT_EQ(poly->get_EX_points_count(), 10u);
  // Ending the access removes the five marked rows together. Rows 0, 1, 2, 8 and 9 remain, so row
  // 3 now reads "8 8". Removing them one by one during the loop would shift the indexes of any
  // rows behind them.
  table->HK_end_access(3);
  ASSERT_EQ(poly->get_EX_points_count(), 5u);
  EXPECT_EQ(cell(table.get(), 0, 3), "8 8");
  // Five removed rows cause one redraw, since the update belongs to the end of the access.
  EXPECT_EQ(graph->redraws, 1);

  // A read bracket neither removes nor redraws.
  table->HK_start_access(2);
  table->HK_end_access(2);
  EXPECT_EQ(graph->redraws, 1);
}

TEST(ElementalTable, UnsupportedOperationsReportAndChangeNothing) {
  // Collects the reports of the refused calls, so the test can count them.
  Quiet_Console quiet;
  auto least = two_points();
  auto table = table_over<EX_LeastSquares_Table_Data>(least.get());
  EXPECT_EQ(table->HK_new_column_for_type(2), nullptr);
  table->HK_replace_element_at_with_unsigned(0, 5);
  table->HK_replace_element_at_with_point3d(0, KOT_Point_3D{9, 9, 9});
  // One report for each of the three calls above: the new column, the unsigned value and the 3D
  // point.
  EXPECT_EQ(quiet.reports(), 3u);
  EXPECT_EQ(cell(table.get(), 0, 0), "1 2");
  EXPECT_TRUE(table->KOF_responds_to_selector(KOF_selector_from_name("HK_copy_cell_prompt:at_index:")));
  EXPECT_TRUE(table->KOF_responds_to_selector(KOF_selector_from_name("HK_did_change_data:")));
}

TEST(ElementalTable, GrowthPastTheRowCapIsRefused) {
  // The cap is set through a free function and outlives the table, so the test puts it back to 0
  // at its end. Row 4000000000 still fits in 32 bits, so it is the cap that refuses it, before any
  // padding.
  EX_set_table_row_cap(100);
  auto least = two_points();
  auto table = table_over<EX_LeastSquares_Table_Data>(least.get());
  EXPECT_EQ(type_into(table.get(), 0, 4000000000u, "1 1"), 0u);
  EXPECT_EQ(least->get_EX_points_count(), 2u);
  EX_set_table_row_cap(0);
}

TEST(ValueTables, DensityEmptiesRowsAndTheLastRowGoes) {
  ZQ_Ref<EX_Density_Data> density((new EX_Density_Data)->KOF_init());
  const double values[] = {1, 2, 3};
  density->EX_set_values(values, 3);
  auto table = table_over<EX_Density_Table_Data>(density.get());
  // Without an access around it the call takes effect at once. Row 2 is the last row and
  // disappears; row 0, cleared next, has a row behind it, so it stays and becomes NaN.
  table->HK_clear_element_at(2, HK_table_index(0, 2));
  EXPECT_EQ(density->get_EX_points_count(), 2u);
  table->HK_clear_element_at(2, HK_table_index(0, 0));
  EXPECT_EQ(density->get_EX_points_count(), 2u);
  EXPECT_TRUE(std::isnan(density->get_EX_density_values()[0]));
  EXPECT_EQ(header(table.get(), 0), "Densities");
  ZQ_Ref<KOF_Widestring> prompt((new KOF_Widestring)->KOF_init());
  table->HK_copy_instruction_into_for_table_index(prompt.get(), 0);
  EXPECT_EQ(prompt->KOF_utf8_value(), "Click To Enter Density Value");
}

TEST(ValueTables, ZGridGrowsByRowsAndColumnsKeepingItsCells) {
  ZQ_Ref<EX_Z_Values_Data> grid((new EX_Z_Values_Data)->KOF_init());
  const double values[] = {1, 2, 3, 4, 5, 6};  // column 0: 1 2 3, column 1: 4 5 6
  grid->EX_set_values(values, 6);
  // The x length is the number of rows and the y length the number of columns. Values lie column
  // by column, so their product must match the number of points.
  grid->set_EX_x_length(3);
  grid->set_EX_y_length(2);
  auto table = table_over<EX_Z_Values_Table_Data>(grid.get());
  // Row 4 makes the grid five rows high, and every column grows with it. The 4 at the head of
  // column 1 was at index 3 and belongs at index 5 afterwards, so old cells have to move and not
  // just gain a tail.
  EXPECT_EQ(type_into(table.get(), 0, 4, "9"), 1u);
  ASSERT_EQ(grid->get_EX_x_length(), 5u);
  ASSERT_EQ(grid->get_EX_y_length(), 2u);
  ASSERT_EQ(grid->get_EX_points_count(), 10u);
  const char *expected[2][5] = {{"1", "2", "3", "NaN", "9"}, {"4", "5", "6", "NaN", "NaN"}};
  for (uint32_t c = 0; c < 2; ++c)
    for (uint32_t r = 0; r < 5; ++r) EXPECT_EQ(cell(table.get(), c, r), expected[c][r]) << c << "," << r;

  // A third column: NaN cells, then the value.
  type_into(table.get(), 2, 1, "7");
  // Column 2 is new, so the y length goes from 2 to 3. The 6 in column 1 shows that the earlier
  // cells stay in place.
  EXPECT_EQ(grid->get_EX_y_length(), 3u);
  EXPECT_EQ(cell(table.get(), 2, 0), "NaN");
  EXPECT_EQ(cell(table.get(), 2, 1), "7");
  EXPECT_EQ(cell(table.get(), 1, 2), "6");
}

TEST(ValueTables, MapKeepsItsFirstRowAndPadsNames) {
  ZQ_Ref<EX_Map_Data> map((new EX_Map_Data)->KOF_init());
  // Turned off before clearing, so that the map starts with no names and not with examples.
  map->set_EX_does_make_example_points(0);
  map->EX_clear();
  auto table = table_over<EX_Map_Table_Data>(map.get());
  type_into(table.get(), 0, 1, "Ohio");
  type_into(table.get(), 0, 2, "Utah");
  // Row 0 is a fixed "USA" that is not counted as a point. Table row r therefore shows name r - 1,
  // and two names fill rows 1 and 2.
  ASSERT_EQ(map->get_EX_points_count(), 2u);
  EXPECT_EQ(cell(table.get(), 0, 0), "USA");
  EXPECT_EQ(type_into(table.get(), 0, 0, "Peru"), 0u);
  EXPECT_EQ(cell(table.get(), 0, 0), "USA");
  EXPECT_EQ(type_into(table.get(), 0, 5, "Iowa"), 4u);
  // Typing in row 5 needs five names: the two old ones, empty names for rows 3 and 4, and "Iowa".
  EXPECT_EQ(map->get_EX_points_count(), 5u);
  EXPECT_EQ(cell(table.get(), 0, 3), "");
  EXPECT_EQ(cell(table.get(), 0, 5), "Iowa");
}

TEST(ValueTables, ArrayHeadersAndColumnsPastTheLimitAreIgnored) {
  ZQ_Ref<EX_Bar_Data> bar((new EX_Bar_Data)->KOF_init());
  // The factory class decides what kind of data set the array makes for a new column.
  bar->set_EX_factory_class(EX_Scalars_Data::KOF_class_record());
  bar->set_EX_does_make_example_points(0);
  auto table = table_over<EX_Bar_Table_Data>(bar.get());
  EXPECT_EQ(header(table.get(), 0), "Labels");
  EXPECT_EQ(header(table.get(), 1), "Scalars 1");
  // Only the label column exists until a value is typed. The edit of column 1 below creates its
  // scalars and brings the count to 2.
  EXPECT_EQ(table->get_HK_number_of_columns(), 1u);
  type_into(table.get(), 1, 0, "2.5");
  type_into(table.get(), 0, 0, "first");
  EXPECT_EQ(cell(table.get(), 1, 0), "2.5");
  EXPECT_EQ(cell(table.get(), 0, 0), "first");
  EXPECT_EQ(table->get_HK_number_of_columns(), 2u);
  // Column 0 holds the labels, so column 21 would be the twenty-first set of scalars. It is
  // refused, just as column 20 is in the labels table below, where the sets start at column 0.
  EXPECT_EQ(type_into(table.get(), 21, 0, "3"), 0u);
  EXPECT_EQ(table->get_HK_number_of_columns(), 2u);

  ZQ_Ref<EX_Array_Data> labels((new EX_Array_Data)->KOF_init());
  labels->set_EX_factory_class(EX_Labels_Data::KOF_class_record());
  labels->set_EX_does_make_example_points(0);
  auto ltable = table_over<EX_Labels_Array_Table_Data>(labels.get());
  // A column title needs no data behind it; this column does not exist yet.
  EXPECT_EQ(header(ltable.get(), 2), "Labels 3");
  type_into(ltable.get(), 0, 0, "a");
  type_into(ltable.get(), 0, 0, "");
  // An empty label in an existing row is stored as one space, so the row stays.
  EXPECT_EQ(cell(ltable.get(), 0, 0), " ");
  type_into(ltable.get(), 0, 3, "");
  // Empty text past the end adds no row and no padding, so the one label remains alone.
  EXPECT_EQ(ltable->HK_number_of_elements_in_column(0), 1u);
  EXPECT_EQ(type_into(ltable.get(), 20, 0, "x"), 0u);
}

TEST(ErrorBars, EditsKeepTheBoundsAroundTheDataPoint) {
  ZQ_Ref<EX_Error_Bars_Data> bars((new EX_Error_Bars_Data)->KOF_init());
  bars->set_EX_factory_class(EX_2D_Points_Data::KOF_class_record());
  bars->set_EX_does_make_example_points(0);
  auto table = table_over<EX_Error_Bars_Table_Data>(bars.get());
  table->HK_start_access(3);
  // Opening a column for editing creates the data sets it needs. The four columns are X, Y and the
  // two deltas, but they share three sets of points.
  for (uint32_t column = 0; column < 4; ++column) {
    table->HK_start_column_edit_at_index(column);
    table->HK_end_column_edit();
  }
  table->HK_end_access(3);
  // Element 0 holds the lower bounds, 1 the data points and 2 the upper bounds. The cast relies on
  // the factory class set above.
  auto point = [&](uint32_t element) { return static_cast<EX_2D_Points_Data *>(bars->get_EX_data_c_array()[element]); };
  ASSERT_TRUE(point(0) && point(1) && point(2));
  // The bounds are stored as plain Y values, while the table shows their distances from the data:
  // 5 - 4 = 1 and 7 - 5 = 2.
  const EX_2D_Point low{1, 4}, data{1, 5}, high{1, 7};
  point(0)->EX_set_points(&low, 1);
  point(1)->EX_set_points(&data, 1);
  point(2)->EX_set_points(&high, 1);

  // The two escaped bytes are the UTF-8 form of the Greek capital delta.
  EXPECT_EQ(header(table.get(), 2), "\xCE\x94Y Min");
  EXPECT_EQ(cell(table.get(), 2, 0), "1");
  EXPECT_EQ(cell(table.get(), 3, 0), "2");
  // Moving Y to 10 carries both bounds along with their distances of 1 and 2, giving 9 and 12.
  type_into(table.get(), 1, 0, "10");
  EXPECT_EQ(point(0)->get_EX_2d_points()[0].y, 9);
  EXPECT_EQ(point(2)->get_EX_2d_points()[0].y, 12);
  // Editing a delta moves only its own bound: 10 - 0.5 = 9.5.
  type_into(table.get(), 2, 0, "0.5");
  EXPECT_EQ(point(0)->get_EX_2d_points()[0].y, 9.5);

  // Removing the Y cell: Y 0 with both deltas kept.
  point(0)->get_EX_2d_points()[0].y = 4;
  point(1)->get_EX_2d_points()[0].y = 5;
  point(2)->get_EX_2d_points()[0].y = 7;
  table->HK_start_access(3);
  // With Y set to 0 the bounds follow: 0 - 1 = -1 and 0 + 2 = 2. Distances are kept, not the old
  // bounds.
  table->HK_clear_element_at(1, HK_table_index(1, 0));
  table->HK_end_access(3);
  EXPECT_EQ(point(1)->get_EX_2d_points()[0].y, 0);
  EXPECT_EQ(point(0)->get_EX_2d_points()[0].y, -1);
  EXPECT_EQ(point(2)->get_EX_2d_points()[0].y, 2);

  // A word in the X cell: NaN in all three sets, 0 characters.
  EXPECT_EQ(type_into(table.get(), 0, 0, "word"), 0u);
  // The three sets share one X per row, so an edit of X has to reach them all or the bounds would
  // part from their point.
  for (uint32_t e = 0; e < 3; ++e) EXPECT_TRUE(std::isnan(point(e)->get_EX_2d_points()[0].x)) << e;

  // Insert on a row: one row in each set.
  table->HK_start_access(3);
  // The first argument chooses the operation: with 3 this call inserts a row, whatever its name
  // says. All three sets go from one row to two.
  table->HK_clear_row_at_index(3, 0);
  table->HK_end_access(3);
  for (uint32_t e = 0; e < 3; ++e) EXPECT_EQ(point(e)->get_EX_points_count(), 2u) << e;
}

TEST(ErrorBars, XEditsSortTheRowsWithTheirBounds) {
  ZQ_Ref<EX_Error_Bars_Data> bars((new EX_Error_Bars_Data)->KOF_init());
  bars->set_EX_factory_class(EX_2D_Points_Data::KOF_class_record());
  bars->set_EX_does_make_example_points(0);
  ZQ_Ref<Table_Task> task(new Table_Task);
  auto table = table_over<EX_Error_Bars_Table_Data>(bars.get(), task.get());
  type_into(table.get(), 0, 0, "5");
  type_into(table.get(), 1, 0, "50");
  type_into(table.get(), 1, 1, "20");
  // Only this edit gives the second row an X. Sorting turns (5, 50) and (2, 20) into (2, 20) and
  // (5, 50), and the bounds must move with their rows, so the delta in row 1 still reads 0.
  type_into(table.get(), 0, 1, "2");
  EXPECT_EQ(cell(table.get(), 0, 0), "2");
  EXPECT_EQ(cell(table.get(), 1, 0), "20");
  EXPECT_EQ(cell(table.get(), 1, 1), "50");
  EXPECT_EQ(cell(table.get(), 2, 1), "0");
  EXPECT_GE(task->updates, 1);
}

namespace {
// Answers the table's question whether X values should be sorted; yes by default.
class Sorting_Preferences : public EX_Graph_Preferences {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Graph_Preferences::KOF_class_record(); }
  uint8_t sort = 1;
  uint8_t EX_should_sort_x_values() override { return sort; }
};
class Sorting_Task : public Table_Task {
 public:
  EX_Graph_Preferences *preferences = nullptr;
  EX_Graph_Preferences *get_EX_graph_preferences() override { return preferences; }
};
}  // namespace

TEST(PointArrayTable, CurvesByColumnPairsDatesAndSortingOnXEdits) {
  // Dates are read and written in local time, so the zone is fixed to make the texts the same on
  // every machine. tzset applies the change, which lasts for the rest of the process.
  setenv("TZ", "UTC", 1);
  tzset();
  ZQ_Ref<EX_Array_Data> curves((new EX_Array_Data)->KOF_init());
  curves->set_EX_factory_class(EX_2D_Points_Data::KOF_class_record());
  curves->set_EX_does_make_example_points(0);
  ZQ_Ref<Sorting_Task> task(new Sorting_Task);
  ZQ_Ref<Sorting_Preferences> preferences(new Sorting_Preferences);
  task->preferences = preferences.get();
  auto table = table_over<EX_2D_Points_Array_Table_Data>(curves.get(), task.get());

  type_into(table.get(), 0, 0, "3 30");
  type_into(table.get(), 0, 1, "1 10");
  EXPECT_EQ(cell(table.get(), 0, 0), "1 10");  // sorted when the column was left
  // One update for each of the two edits, the sorting included.
  EXPECT_EQ(task->updates, 2);
  EXPECT_EQ(type_into(table.get(), 1, 0, "1/2/2020 5"), 10u);
  EXPECT_EQ(cell(table.get(), 1, 0), "1/2/2020 5");

  // With element type 2 each curve spreads over two columns, X in the even one and Y in the odd
  // one. Two curves make four columns, and column 3 is the Y of the second curve.
  table->set_HK_table_element_type(2);
  EXPECT_EQ(header(table.get(), 3), "Y 2");
  EXPECT_EQ(table->get_HK_number_of_columns(), 4u);
  EXPECT_EQ(cell(table.get(), 3, 0), "5");
  // The third update came from the date edit; changing the element type and reading cells add
  // none.
  EXPECT_EQ(task->updates, 3);
  EXPECT_EQ(cell(table.get(), 2, 0), "1/2/2020");
  // A y edit does not sort; an x edit does.
  type_into(table.get(), 1, 0, "99");
  // The rows are now (1, 99) and (3, 30). Sorting goes by X alone, so a new Y can keep its place.
  EXPECT_EQ(cell(table.get(), 0, 0), "1");
  EXPECT_EQ(task->updates, 3);
  // X 1 becomes 7, so the rows (7, 99) and (3, 30) change places and the 99 ends up in row 1. This
  // edit is the fourth update.
  type_into(table.get(), 0, 0, "7");
  EXPECT_EQ(cell(table.get(), 0, 0), "3");
  EXPECT_EQ(cell(table.get(), 1, 1), "99");
  EXPECT_EQ(task->updates, 4);

  // Removing the X and Y cells of row 0 of curve 0 removes the row at the end.
  table->HK_start_access(3);
  table->HK_start_column_edit_at_index(0);
  table->HK_clear_element_at(1, HK_table_index(0, 0));
  table->HK_end_column_edit();
  table->HK_start_column_edit_at_index(1);
  // Null text marks the Y cell as removed, like the clear call on the X cell. Both belong to one
  // access, and only at its end does the row (3, 30) disappear, leaving (7, 99).
  table->HK_decode_string_into_element_at(nullptr, HK_table_index(1, 0));
  table->HK_end_column_edit();
  table->HK_end_access(3);
  EXPECT_EQ(table->HK_number_of_elements_in_column(0), 1u);
  EXPECT_EQ(cell(table.get(), 0, 0), "7");
}

TEST(PointTables, ThreeDRowsGoOnlyWhenAllTheirCoordinateCellsAreRemoved) {
  ZQ_Ref<EX_3D_Points_Data> points((new EX_3D_Points_Data)->KOF_init());
  points->set_EX_does_make_example_points(0);
  // Room is made first, then the points are written, and the count is set last, so it does not
  // cover unwritten rows.
  points->EX_reallocate_for_length(8);
  for (uint32_t r = 0; r < 8; ++r) points->get_EX_3d_points()[r] = EX_3D_Point{double(r), double(r), double(r)};
  points->set_EX_points_count(8);
  auto table = table_over<EX_3D_Points_Table_Data>(points.get());
  table->set_HK_table_element_type(2);
  EXPECT_EQ(table->get_HK_visible_column_count(), 3u);
  EXPECT_EQ(header(table.get(), 2), "Z Values");
  EXPECT_EQ(header(table.get(), 3), "Empty");

  // Removes the given cells of one row within a single change. The columns are opened one after
  // another, as in an edit of several cells, and the outcome is decided when the change ends.
  auto remove_cells = [&](uint32_t row, std::initializer_list<uint32_t> columns) {
    table->HK_will_change_data(3);
    for (uint32_t column : columns) {
      table->HK_begin_editing_column(column);
      table->HK_clear_element_at(1, HK_table_index(column, row));
      table->HK_end_editing_column();
    }
    table->HK_did_change_data(3);
  };
  remove_cells(5, {2});
  EXPECT_EQ(points->get_EX_points_count(), 8u);
  // With only Z removed the row stays and that one cell becomes NaN, while X keeps its 5.
  EXPECT_TRUE(std::isnan(points->get_EX_3d_points()[5].z));
  EXPECT_EQ(points->get_EX_3d_points()[5].x, 5);
  remove_cells(5, {0, 1, 2});
  // With all three cells removed in one change the row itself goes, and the former row 6 moves up
  // to index 5.
  EXPECT_EQ(points->get_EX_points_count(), 7u);
  EXPECT_EQ(points->get_EX_3d_points()[5].x, 6);
}

TEST(ValueTables, ScalarColumnsInsertIntoTheirElementAndEmptyToNaN) {
  ZQ_Ref<EX_Array_Data> scalars((new EX_Array_Data)->KOF_init());
  scalars->set_EX_factory_class(EX_Scalars_Data::KOF_class_record());
  scalars->set_EX_does_make_example_points(0);
  auto table = table_over<EX_Scalars_Array_Table_Data>(scalars.get());
  EXPECT_EQ(header(table.get(), 0), "Scalars 1");
  // Fills rows 0 to 3 with 1 to 4, each edit adding one row at the end.
  for (uint32_t r = 0; r < 4; ++r) type_into(table.get(), 0, r, std::to_string(r + 1).c_str());
  table->HK_start_access(3);
  table->HK_start_column_edit_at_index(0);
  // Inserts a 0 before the 3, so the column reads 1, 2, 0, 3, 4.
  table->HK_insert_element_at(1, HK_table_index(0, 2));
  table->HK_end_column_edit();
  table->HK_end_access(3);
  ASSERT_EQ(table->HK_number_of_elements_in_column(0), 5u);
  EXPECT_EQ(cell(table.get(), 0, 2), "0");
  EXPECT_EQ(cell(table.get(), 0, 3), "3");
  // Nothing is read, yet the cell changes to NaN and the row stays.
  EXPECT_EQ(type_into(table.get(), 0, 1, ""), 0u);
  EXPECT_EQ(cell(table.get(), 0, 1), "NaN");
  // No text removes the row at once.
  type_into(table.get(), 0, 1, nullptr);
  EXPECT_EQ(table->HK_number_of_elements_in_column(0), 4u);
  ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init());
  table->HK_copy_column_values_at_index(values.get(), 0);
  EXPECT_EQ(values->get_KOF_length(), 4u);
}
