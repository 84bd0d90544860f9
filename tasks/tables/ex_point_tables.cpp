/*
 * Shows and edits the points behind five chart tables, kept either as one set of points (least
 * squares, polynomial, 3-D) or as an array of sets (error bars, 2-D curves). Reading formats the
 * stored doubles; typed text is parsed and then stored through a helper that grows the data set to
 * the row and pads the gap. Some removals are not carried out at once but widen row and column
 * intervals. HK_start_access clears these when a change begins and complete_change applies them
 * when it ends, so the two must bracket the edits. In the array tables, edits of x can raise a
 * flag that leads to a later sort.
 */
#include "tasks/tables/ex_point_tables.h"

#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/text/kof_date.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/tables/ex_table_text.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

using namespace ex_tables;

namespace {



const char *const k_axis_headers[] = {"X Values", "Y Values", "Z Values"};
const char *const k_axis_prompts[] = {"Click To Enter X Value", "Click To Enter Y Value", "Click To Enter Z Value"};

// True means refused, the opposite sense of the base class's row_allowed, so callers give up on
// true.
bool refuse_row(uint32_t row) {
  if (row < EX_table_row_cap()) return false;
  KOF_console_printf("Table edit at row %u refused: a chart-task table holds at most %u rows.\n", row + 1,
                     EX_table_row_cap());
  return true;
}

}  // namespace

// Answers 2 when first lies before second, 3 when it lies after and 1 otherwise. A NaN x fails
// both comparisons and answers 1 as if equal, so the sorts below, which swap on 3 alone, leave
// such a pair in place.
extern "C" int32_t EX_x_compare_points(const EX_2D_Point *first, const EX_2D_Point *second) {
  if (first->x < second->x) return 2;
  if (first->x > second->x) return 3;
  return 1;
}

// ===========================================================================
// Least squares (and the common form of the polynomial and 3-D tables)

EX_LeastSquares_Table_Data *EX_LeastSquares_Table_Data::KOF_init() {
  EX_Elemental_Table_Data::KOF_init();
  set_HK_element_presentation(EX_ELEMENT_TYPE_ONE_CELL);
  EX_delete_row_interval.clear();
  return this;
}

// Answers a pointer to the row's x, through which callers reach y as p[1] and z as p[2]; the point
// types must therefore keep their doubles side by side in that order. Null covers a missing data
// set, a row at or past the count and a data set whose kind does not match dimension(). Take the
// pointer anew after anything that reallocates the data set.
double *EX_LeastSquares_Table_Data::coordinates(uint32_t row) {
  if (!EX_task_data || row >= EX_task_data->get_EX_points_count()) return nullptr;
  if (auto *points = dynamic_cast<EX_2D_Points_Data *>(EX_task_data))
    return dimension() == 2 ? &points->get_EX_2d_points()[row].x : nullptr;
  if (auto *points = dynamic_cast<EX_3D_Points_Data *>(EX_task_data))
    return dimension() == 3 ? &points->get_EX_3d_points()[row].x : nullptr;
  return nullptr;
}

// Answers the row for writing and makes it when it does not exist yet. Storing at row 5 of a data
// set with 3 points reallocates for 6 and pads rows 3, 4 and 5 with pad_value(). A row past the
// cap answers null before anything has changed.
double *EX_LeastSquares_Table_Data::row_for_storing(uint32_t row) {
  if (!EX_task_data) return nullptr;
  uint32_t n = EX_task_data->get_EX_points_count();
  if (row >= n) {
    if (refuse_row(row)) return nullptr;
    EX_task_data->EX_reallocate_for_length(row + 1);
    // The count must rise before the padding loop, because coordinates() answers null for rows at
    // or past the count.
    EX_task_data->setEX_points_count(row + 1);
    for (uint32_t r = n; r <= row; ++r)
      if (double *p = coordinates(r))
        for (uint32_t k = 0; k < dimension(); ++k) p[k] = pad_value();
  }
  return coordinates(row);
}

uint32_t EX_LeastSquares_Table_Data::get_HK_columns_fit_type() { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
uint32_t EX_LeastSquares_Table_Data::get_HK_preferred_column_count() { return layout_columns(); }
uint32_t EX_LeastSquares_Table_Data::get_HK_indigenous_column_type() {
  if (!one_cell()) return HK_COLUMN_TYPE_NUMBER;
  return dimension() == 3 ? HK_COLUMN_TYPE_POINT3D : HK_COLUMN_TYPE_POINT;
}
uint32_t EX_LeastSquares_Table_Data::HK_column_type_at_index(uint32_t) {
  if (!one_cell()) return HK_COLUMN_TYPE_ELEMENTAL_NUMBER;
  return dimension() == 3 ? HK_COLUMN_TYPE_ELEMENTAL_POINT3D : HK_COLUMN_TYPE_ELEMENTAL_POINT;
}
void EX_LeastSquares_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) {
  if (one_cell())
    set_text(header, one_cell_header());
  else
    set_text(header, column < dimension() ? k_axis_headers[column] : "Empty");
}
void EX_LeastSquares_Table_Data::HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t) {
  copy_description(title, EX_task_data);
}
void EX_LeastSquares_Table_Data::HK_replace_column_description_at_index_with(uint32_t, KOF_Widestring *title) {
  replace_description(EX_task_data, title);
}
const char *EX_LeastSquares_Table_Data::cell_prompt(uint64_t index) {
  if (one_cell()) return one_cell_prompt();
  uint32_t column = HK_table_index_column(index);
  return column < dimension() ? k_axis_prompts[column] : "Click To Enter Value";
}

void EX_LeastSquares_Table_Data::HK_start_access(uint32_t reason) {
  // A change starts with no rows marked; otherwise rows marked earlier would be removed at the end
  // of this one.
  if (reason == EX_TABLE_REASON_CHANGE) EX_delete_row_interval.clear();
}

// A data set without points shows no columns at all, whatever the layout.
uint32_t EX_LeastSquares_Table_Data::get_HK_number_of_columns() {
  return EX_task_data && EX_task_data->get_EX_points_count() ? layout_columns() : 0;
}
uint32_t EX_LeastSquares_Table_Data::HK_number_of_elements_in_column(uint32_t column) {
  return EX_task_data && column < layout_columns() ? EX_task_data->get_EX_points_count() : 0;
}
uint64_t EX_LeastSquares_Table_Data::get_HK_minimum_table_length() {
  if (!EX_task_data || !EX_task_data->get_EX_points_count()) return 0;
  return packed(layout_columns(), EX_task_data->get_EX_points_count());
}
uint64_t EX_LeastSquares_Table_Data::get_HK_maximum_table_length() {
  // This length does not carry the row cap; an edit past the cap is turned down when it is stored.
  return EX_task_data ? packed(layout_columns(), k_no_row_limit) : 0;
}

bool EX_LeastSquares_Table_Data::cell_text(uint64_t index, std::string &text) {
  uint32_t column = HK_table_index_column(index);
  double *p = coordinates(HK_table_index_row(index));
  if (!p || column >= layout_columns()) return false;
  text.clear();
  // One cell holds the whole point, its coordinates joined by single spaces, a form that
  // parse_coordinates can split again: x 1 and y 2 become "1 2".
  if (one_cell()) {
    for (uint32_t k = 0; k < dimension(); ++k) {
      if (k) text += ' ';
      append_number(text, p[k]);
    }
  } else {
    append_number(text, p[column]);
  }
  return true;
}

void EX_LeastSquares_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values,
                                                                            uint32_t column) {
  if (!values) return;
  // Emptied before the tests, so a column past y or a missing data set gives an empty array and
  // not old values.
  values->set_KOF_length(0);
  if (column > 1 || !EX_task_data) return;
  // One cell per point: the y values; else the column's coordinate.
  uint32_t k = one_cell() ? 1 : column;
  for (uint32_t r = 0; r < EX_task_data->get_EX_points_count(); ++r) KOF_double_array_append(values, coordinates(r)[k]);
}

// The column is tested against dimension() and not against the layout, so column 1 writes y even
// with one cell per point.
void EX_LeastSquares_Table_Data::HK_replace_element_at_with_double(uint64_t index, double value) {
  uint32_t column = HK_table_index_column(index);
  double *p = row_for_storing(HK_table_index_row(index));
  // A column past the layout still grows the data set to the row.
  if (p && column < dimension()) p[column] = value;
}

void EX_LeastSquares_Table_Data::HK_replace_element_at_with_point(uint64_t index, KOT_Point point) {
  if (double *p = row_for_storing(HK_table_index_row(index))) {
    p[0] = point.x;
    p[1] = point.y;
  }
}

// Empty text has its own meaning here: it sets an existing y to 0 in the two-column layout and
// otherwise marks the row for removal. Given straight to HK_decode_string_into_element_at, the
// same empty text writes NaN instead. Rows past the data are left alone.
void EX_LeastSquares_Table_Data::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (text && text->get_KOF_length() == 0) {
    uint32_t row = HK_table_index_row(index);
    if (!one_cell() && HK_table_index_column(index) == 1) {
      if (double *p = coordinates(row)) p[1] = 0;
    } else if (coordinates(row)) {
      defer_removal(row, HK_table_index_column(index));
    }
    return;
  }
  EX_Elemental_Table_Data::HK_replace_element_at_with_string(index, text);
}

void EX_LeastSquares_Table_Data::defer_removal(uint32_t row, uint32_t column) {
  // The Y column of the two-column layout empties its cell instead.
  if (!one_cell() && column == 1) {
    if (double *p = coordinates(row)) p[1] = EX_EMPTY_NUMBER;
    return;
  }
  // The interval is one unbroken span: marking rows 2 and 5 makes it 2 to 5, so rows 3 and 4 go as
  // well.
  EX_delete_row_interval.widen(row);
}

// Null, empty text and a number take three paths: null goes to defer_removal, empty text writes
// NaN into an existing cell and a readable number is stored. The answer counts the characters used
// and is 0 for the first two.
uint32_t EX_LeastSquares_Table_Data::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  if (!EX_task_data || column >= layout_columns()) return 0;
  if (!text) {
    if (coordinates(row)) defer_removal(row, column);
    return 0;
  }
  std::string_view view = KOF_view(text);
  if (view.empty()) {
    if (double *p = coordinates(row)) {
      if (one_cell())
        for (uint32_t k = 0; k < dimension(); ++k) p[k] = EX_EMPTY_NUMBER;
      else
        p[column] = EX_EMPTY_NUMBER;
    }
    return 0;
  }
  // Room for three coordinates, the most that coordinates() can serve.
  double values[3] = {0, 0, 0};
  uint32_t used = one_cell() ? parse_coordinates(view.data(), uint32_t(view.size()), values, dimension())
                             : parse_number(view.data(), uint32_t(view.size()), values);
  if (!used) return 0;
  // The row is made only after the text has parsed, so unreadable text cannot lengthen the data
  // set. With one cell per point and two coordinates, "4 7" writes p[0] = 4 and p[1] = 7 and
  // answers 3.
  double *p = row_for_storing(row);
  if (!p) return 0;
  if (one_cell())
    for (uint32_t k = 0; k < dimension(); ++k) p[k] = values[k];
  else
    p[column] = values[0];
  return used;
}

// Leaves x in place and empties y alone; the polynomial and 3-D tables override this to empty the
// whole point.
void EX_LeastSquares_Table_Data::empty_row(uint32_t row) {
  if (double *p = coordinates(row)) p[1] = EX_EMPTY_NUMBER;
}

void EX_LeastSquares_Table_Data::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (!EX_task_data || (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY)) return;
  if (column >= layout_columns()) return;
  // Removing the x column, or either kind of clearing with one cell per point, drops the points by
  // setting the count to 0. The remaining cases keep the rows and write NaN down the column.
  if (one_cell() || (column == 0 && kind == HK_TABLE_CHANGE_REMOVE)) {
    EX_task_data->setEX_points_count(0);
    return;
  }
  for (uint32_t r = 0; r < EX_task_data->get_EX_points_count(); ++r) coordinates(r)[column] = EX_EMPTY_NUMBER;
}

void EX_LeastSquares_Table_Data::HK_clear_element_at(uint32_t kind, uint64_t index) {
  uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  double *p = coordinates(row);
  if (!p || column >= layout_columns()) return;
  if (kind == HK_TABLE_CHANGE_INSERT) {
    if (!refuse_row(EX_task_data->get_EX_points_count())) EX_task_data->EX_insert_data_at_index(row);
    return;
  }
  // For y, removing and emptying come to the same: the cell becomes NaN and the point stays.
  if (!one_cell() && column == 1) {
    if (kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) p[1] = EX_EMPTY_NUMBER;
    return;
  }
  if (kind == HK_TABLE_CHANGE_EMPTY) {
    if (one_cell())
      p[0] = p[1] = EX_EMPTY_NUMBER;
    else
      p[0] = EX_EMPTY_NUMBER;
  } else if (kind == HK_TABLE_CHANGE_REMOVE) {
    // Removing the row at once would shift the later rows by one, and the next call of the same
    // change would hit the wrong row, so it waits for complete_change.
    EX_delete_row_interval.widen(row);
  }
}

void EX_LeastSquares_Table_Data::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  if (!coordinates(row)) return;
  switch (kind) {
    case HK_TABLE_CHANGE_INSERT:
      if (!refuse_row(EX_task_data->get_EX_points_count())) EX_task_data->EX_insert_data_at_index(row);
      break;
    case HK_TABLE_CHANGE_EMPTY: empty_row(row); break;
    // A whole row goes at once, without the interval, so a caller that removes several rows has to
    // work from the last to the first.
    case HK_TABLE_CHANGE_REMOVE: EX_task_data->EX_remove_data_at_index(row); break;
    default: break;
  }
}

void EX_LeastSquares_Table_Data::complete_change() {
  // Goes from the last marked row to the first, so a removal does not move rows that are still to
  // come: an interval of 2 to 4 is worked as 4, 3, 2. Comparing before the decrement also lets the
  // loop finish correctly when the interval starts at row 0.
  if (EX_task_data && !EX_delete_row_interval.empty())
    for (uint32_t r = EX_delete_row_interval.end + 1; r-- > EX_delete_row_interval.start;)
      EX_task_data->EX_remove_data_at_index(r);
  // Cleared here too, so a second call before the next change removes nothing more.
  EX_delete_row_interval.clear();
}

ZQ_DEFINE_CLASS(EX_LeastSquares_Table_Data, EX_Elemental_Table_Data, {}, {})

// ---- Polynomial ----

EX_Polynomial_Table_Data *EX_Polynomial_Table_Data::KOF_init() {
  EX_LeastSquares_Table_Data::KOF_init();
  return this;
}
// Rows made just to bridge a gap hold NaN in all their coordinates.
double EX_Polynomial_Table_Data::pad_value() { return EX_EMPTY_NUMBER; }
void EX_Polynomial_Table_Data::empty_row(uint32_t row) {
  if (double *p = coordinates(row)) p[0] = p[1] = EX_EMPTY_NUMBER;
}
void EX_Polynomial_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values,
                                                                          uint32_t column) {
  // One cell per point gives nothing.
  if (one_cell()) {
    if (values) values->set_KOF_length(0);
    return;
  }
  EX_LeastSquares_Table_Data::HK_copy_column_double_values_into_at_index(values, column);
}
// Goes past the least-squares version straight to the common one, so empty text reaches the
// decoder and writes NaN where the parent would mark a removal or store 0.
void EX_Polynomial_Table_Data::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  EX_Elemental_Table_Data::HK_replace_element_at_with_string(index, text);
}

// The polynomial table is a table source of its own by class.
ZQ_DEFINE_CLASS(EX_Polynomial_Table_Data, EX_Elemental_Table_Data, {}, {})

// ---- 3-D points ----

EX_3D_Points_Table_Data *EX_3D_Points_Table_Data::KOF_init() {
  EX_LeastSquares_Table_Data::KOF_init();
  EX_delete_column_interval.clear();
  return this;
}
double EX_3D_Points_Table_Data::pad_value() { return EX_EMPTY_NUMBER; }
void EX_3D_Points_Table_Data::HK_start_access(uint32_t reason) {
  EX_LeastSquares_Table_Data::HK_start_access(reason);
  if (reason == EX_TABLE_REASON_CHANGE) EX_delete_column_interval.clear();
}
void EX_3D_Points_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) {
  EX_LeastSquares_Table_Data::HK_copy_column_title_into_at_index(header, column);
}
const char *EX_3D_Points_Table_Data::cell_prompt(uint64_t index) {
  return EX_LeastSquares_Table_Data::cell_prompt(index);
}
void EX_3D_Points_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values,
                                                                         uint32_t column) {
  if (!values) return;
  values->set_KOF_length(0);
  if (column > 2 || !EX_task_data) return;
  // One cell per point gives the z values, where the least-squares version gives y.
  uint32_t k = one_cell() ? 2 : column;
  for (uint32_t r = 0; r < EX_task_data->get_EX_points_count(); ++r) KOF_double_array_append(values, coordinates(r)[k]);
}
void EX_3D_Points_Table_Data::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  EX_Elemental_Table_Data::HK_replace_element_at_with_string(index, text);
}
// A 2-D point has no z to store, so the call is reported and the data stays as it is.
void EX_3D_Points_Table_Data::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  report_nonconforming("HK_replace_element_at:with_point:");
}
void EX_3D_Points_Table_Data::HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) {
  if (double *p = row_for_storing(HK_table_index_row(index))) {
    p[0] = point.x;
    p[1] = point.y;
    p[2] = point.z;
  }
}
// Marks the column together with the row, since complete_change decides by the span of columns
// whether to drop rows or just to empty cells. Unlike the parent's version it makes no exception
// for y.
void EX_3D_Points_Table_Data::defer_removal(uint32_t row, uint32_t column) {
  EX_delete_row_interval.widen(row);
  EX_delete_column_interval.widen(column);
}
void EX_3D_Points_Table_Data::empty_row(uint32_t row) {
  if (double *p = coordinates(row)) p[0] = p[1] = p[2] = EX_EMPTY_NUMBER;
}

void EX_3D_Points_Table_Data::HK_clear_element_at(uint32_t kind, uint64_t index) {
  uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  double *p = coordinates(row);
  if (!p || column >= layout_columns()) return;
  if (kind == HK_TABLE_CHANGE_INSERT) {
    if (!refuse_row(EX_task_data->get_EX_points_count())) EX_task_data->EX_insert_data_at_index(row);
    return;
  }
  if (one_cell()) {
    if (kind == HK_TABLE_CHANGE_EMPTY) empty_row(row);
    if (kind == HK_TABLE_CHANGE_REMOVE) defer_removal(row, 0);
    return;
  }
  if (kind != HK_TABLE_CHANGE_EMPTY && kind != HK_TABLE_CHANGE_REMOVE) return;
  // Written at once for both kinds, because the test below has to see the row with this cell
  // already empty.
  p[column] = EX_EMPTY_NUMBER;
  // Removing the last coordinate of a row removes the row at the end.
  if (kind == HK_TABLE_CHANGE_REMOVE && std::isnan(p[0]) && std::isnan(p[1]) && std::isnan(p[2])) {
    EX_delete_row_interval.widen(row);
    // Marking columns 0 and 2 makes the span 0 to 2, the one that complete_change takes to mean
    // whole rows.
    EX_delete_column_interval.widen(0);
    EX_delete_column_interval.widen(2);
  }
}

// Turns a partial span of columns into emptied cells. With row 4 marked and columns 0 to 1, p[0]
// and p[1] become NaN and the row stays. A span of 0 to 2, or one cell per point, skips this block
// and leaves the rows for the parent's step to remove.
void EX_3D_Points_Table_Data::complete_change() {
  if (!one_cell() && !EX_delete_row_interval.empty() &&
      !(EX_delete_column_interval.start == 0 && EX_delete_column_interval.end == 2)) {
    for (uint32_t r = EX_delete_row_interval.start; r <= EX_delete_row_interval.end; ++r) {
      double *p = coordinates(r);
      if (!p) break;
      if (EX_delete_column_interval.start == 0) p[0] = EX_EMPTY_NUMBER;
      if (EX_delete_column_interval.end == 2) p[2] = EX_EMPTY_NUMBER;
      if (EX_delete_column_interval.contains(1)) p[1] = EX_EMPTY_NUMBER;
    }
    // Without this the parent's step would remove the rows whose cells were just emptied.
    EX_delete_row_interval.clear();
  }
  EX_LeastSquares_Table_Data::complete_change();
  EX_delete_column_interval.clear();
}

ZQ_DEFINE_CLASS(EX_3D_Points_Table_Data, EX_Elemental_Table_Data, {}, {})

// ===========================================================================
// Error bars

namespace {
// The element shown in each of the four columns (lower 0, data 1, upper 2).
constexpr uint32_t k_error_bar_elements[] = {1, 1, 0, 2};
const char *const k_error_bar_headers[] = {"X Values", "Y Values", "\xCE\x94Y Min", "\xCE\x94Y Max"};
const char *const k_error_bar_prompts[] = {"Click To Enter X Value", "Click To Enter Y Value",
                                           "Click To Enter Minimum-Delta-Y Value",
                                           "Click To Enter Maximum-Delta-Y Value"};
constexpr uint32_t k_error_bar_columns = 4;
}  // namespace

EX_Error_Bars_Table_Data *EX_Error_Bars_Table_Data::KOF_init() {
  EX_Elemental_Table_Data::KOF_init();
  EX_delete_row_interval.clear();
  EX_delete_column_interval.clear();
  return this;
}

// A null set counts 0 points, so a test such as r < point_count(set) guards the pointer as well as
// the range.
uint32_t EX_Error_Bars_Table_Data::point_count(EX_2D_Points_Data *data) { return data ? data->get_EX_points_count() : 0; }

// Reads the array's slot directly and does not select the element. A column past the last one
// falls back to element 0, so callers that must reject such a column test it themselves.
EX_Data *EX_Error_Bars_Table_Data::element_for_column(uint32_t column) {
  auto *array = dynamic_cast<EX_Array_Data *>(EX_task_data);
  if (!array) return nullptr;
  return array->get_EX_data_c_array()[column < k_error_bar_columns ? k_error_bar_elements[column] : 0];
}

uint32_t EX_Error_Bars_Table_Data::get_HK_columns_fit_type() { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
uint32_t EX_Error_Bars_Table_Data::get_HK_indigenous_column_type() { return HK_COLUMN_TYPE_NUMBER; }
uint32_t EX_Error_Bars_Table_Data::HK_column_type_at_index(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_NUMBER; }
void EX_Error_Bars_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) {
  set_text(header, column < k_error_bar_columns ? k_error_bar_headers[column] : "Unknown");
}
void EX_Error_Bars_Table_Data::HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t column) {
  copy_description(title, element_for_column(column));
}
void EX_Error_Bars_Table_Data::HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *title) {
  replace_description(element_for_column(column), title);
}
const char *EX_Error_Bars_Table_Data::cell_prompt(uint64_t index) {
  uint32_t column = HK_table_index_column(index);
  return column < k_error_bar_columns ? k_error_bar_prompts[column] : "Click To Enter Value";
}

// Refreshes the three set pointers by selecting the array's elements one after another, which
// makes element 2 the last one selected. The example-making flag is held at 0 during the walk and
// then put back. The pointers are borrowed, and a set that is not made of 2-D points stays null.
void EX_Error_Bars_Table_Data::EX_prime_references() {
  EX_points_0_data = EX_points_1_data = EX_points_2_data = nullptr;
  auto *array = dynamic_cast<EX_Array_Data *>(EX_task_data);
  if (!array) return;
  uint8_t examples = array->get_EX_does_make_example_points();
  array->set_EX_does_make_example_points(0);
  EX_2D_Points_Data **slots[] = {&EX_points_0_data, &EX_points_1_data, &EX_points_2_data};
  for (uint32_t i = 0; i < 3; ++i) {
    array->EX_update_to_selected_array_index(i);
    *slots[i] = dynamic_cast<EX_2D_Points_Data *>(array->EX_selected_data());
  }
  array->set_EX_does_make_example_points(examples);
}

// Sorts the data points by x and takes both bounds along, since a point and its bounds are tied by
// row number alone. For x values 3, 1, 2 the recorded order ends as 1, 2, 0, so the new row 0 of a
// bound comes from its old row 1.
void EX_Error_Bars_Table_Data::EX_sort_references() {
  if (!EX_points_1_data) return;
  uint32_t n = EX_points_1_data->get_EX_points_count();
  EX_2D_Point *points = EX_points_1_data->get_EX_2d_points();
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  // Shell sort with the gaps 3h + 1, the permutation recorded alongside.
  uint32_t gap = 1;
  while (n > 1 && gap < n / 3) gap = 3 * gap + 1;
  // Integer division by 3 walks back through the same gaps: 20 points start at 13, then use 4 and
  // 1. Points with equal x may change places once a gap above 1 is used.
  for (; n > 1 && gap > 0; gap /= 3)
    for (uint32_t i = gap; i < n; ++i)
      for (uint32_t j = i; j >= gap && EX_x_compare_points(&points[j - gap], &points[j]) == 3; j -= gap) {
        std::swap(points[j - gap], points[j]);
        std::swap(order[j - gap], order[j]);
      }
  for (EX_2D_Points_Data *bound : {EX_points_0_data, EX_points_2_data}) {
    // A bound with fewer than n points lacks some of the recorded rows, so it is left as it is.
    if (!bound || bound->get_EX_points_count() < n) continue;
    // Copied first, because rearranging in place would overwrite rows that are still to be read.
    std::vector<EX_2D_Point> old(bound->get_EX_2d_points(), bound->get_EX_2d_points() + n);
    for (uint32_t i = 0; i < n; ++i) bound->get_EX_2d_points()[i] = old[order[i]];
  }
}

// Rows new to a set hold 0 for x and y, unlike the NaN padding of the curve table. The points are
// written before the count rises, so the count does not cover unset rows. A row that exists
// already changes nothing.
void EX_Error_Bars_Table_Data::EX_extend_data_to_row_index(EX_2D_Points_Data *data, uint32_t row) {
  if (!data || refuse_row(row)) return;
  uint32_t n = data->get_EX_points_count();
  if (n > row) return;
  data->EX_reallocate_for_length(row + 1);
  for (uint32_t r = n; r <= row; ++r) data->get_EX_2d_points()[r] = EX_2D_Point{0, 0};
  data->setEX_points_count(row + 1);
}

void EX_Error_Bars_Table_Data::HK_start_access(uint32_t reason) {
  if (reason == EX_TABLE_REASON_CHANGE) {
    EX_delete_row_interval.clear();
    EX_delete_column_interval.clear();
  }
  // cell_text reads EX_points_1_data without refreshing it, so a reading bracket has to prime the
  // references too.
  if (reason == EX_TABLE_REASON_READ || reason == EX_TABLE_REASON_CHANGE) EX_prime_references();
}

void EX_Error_Bars_Table_Data::HK_start_column_select_at_index(uint32_t column) {
  EX_selected_data = element_for_column(column);
}
void EX_Error_Bars_Table_Data::HK_end_column_select() { EX_selected_data = nullptr; }
// Selects the element in the array itself, which HK_start_column_select_at_index does not do, and
// holds example making at 0 meanwhile. When the task data is no array, the selection stays null.
void EX_Error_Bars_Table_Data::HK_start_column_edit_at_index(uint32_t column) {
  EX_selected_data = nullptr;
  auto *array = dynamic_cast<EX_Array_Data *>(EX_task_data);
  if (!array) return;
  uint8_t examples = array->get_EX_does_make_example_points();
  array->set_EX_does_make_example_points(0);
  array->EX_update_to_selected_array_index(column < k_error_bar_columns ? k_error_bar_elements[column] : 0);
  array->set_EX_does_make_example_points(examples);
  EX_selected_data = array->EX_selected_data();
}
void EX_Error_Bars_Table_Data::HK_end_column_edit() { EX_selected_data = nullptr; }

uint32_t EX_Error_Bars_Table_Data::get_HK_number_of_columns() { return k_error_bar_columns; }
uint32_t EX_Error_Bars_Table_Data::HK_number_of_elements_in_column(uint32_t column) {
  if (column >= k_error_bar_columns) return 0;
  EX_Data *data = element_for_column(column);
  return data ? data->get_EX_points_count() : 0;
}
uint64_t EX_Error_Bars_Table_Data::get_HK_minimum_table_length() {
  uint32_t rows = 0;
  // Columns 2, 1 and 3 stand for elements 0, 1 and 2, so the row count is that of the longest of
  // the three sets.
  for (uint32_t c = 0; c < 3; ++c)
    if (EX_Data *data = element_for_column(c == 0 ? 2 : c == 1 ? 1 : 3)) rows = std::max(rows, data->get_EX_points_count());
  return packed(k_error_bar_columns, rows);
}
uint64_t EX_Error_Bars_Table_Data::get_HK_maximum_table_length() { return packed(k_error_bar_columns, k_no_row_limit); }

// Bounds are stored as absolute y values but shown as distances from the data point. With y at 10,
// a lower bound of 8 shows 2 and an upper bound of 13 shows 3.
bool EX_Error_Bars_Table_Data::cell_text(uint64_t index, std::string &text) {
  uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  if (column >= k_error_bar_columns) return false;
  auto *shown = dynamic_cast<EX_2D_Points_Data *>(element_for_column(column));
  if (!shown || row >= shown->get_EX_points_count()) return false;
  double y = row < point_count(EX_points_1_data) ? EX_points_1_data->get_EX_2d_points()[row].y : 0;
  double value = 0;
  switch (column) {
    case 0: value = shown->get_EX_2d_points()[row].x; break;
    case 1: value = shown->get_EX_2d_points()[row].y; break;
    case 2: value = y - shown->get_EX_2d_points()[row].y; break;
    default: value = shown->get_EX_2d_points()[row].y - y; break;
  }
  text.clear();
  append_number(text, value);
  return true;
}

void EX_Error_Bars_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values,
                                                                          uint32_t column) {
  if (!values) return;
  values->set_KOF_length(0);
  if (column >= k_error_bar_columns) return;
  // Primed here as well, so the values can be asked for outside an access bracket.
  EX_prime_references();
  uint32_t rows = point_count(EX_points_1_data);
  std::string unused;
  for (uint32_t r = 0; r < rows; ++r) {
    EX_2D_Point data = EX_points_1_data->get_EX_2d_points()[r];
    // A missing bound takes the data point's own y, which gives a distance of 0.
    double low = r < point_count(EX_points_0_data) ? EX_points_0_data->get_EX_2d_points()[r].y : data.y;
    double high = r < point_count(EX_points_2_data) ? EX_points_2_data->get_EX_2d_points()[r].y : data.y;
    double value = column == 0 ? data.x : column == 1 ? data.y : column == 2 ? data.y - low : high - data.y;
    KOF_double_array_append(values, value);
  }
}

// Stores one cell's number as absolute values in the three sets. All three must exist and the row
// must be under the cap before anything is extended, so a refused edit does not lengthen just some
// of them.
void EX_Error_Bars_Table_Data::edit(uint32_t row, uint32_t column, double value) {
  EX_prime_references();
  if (!EX_points_0_data || !EX_points_1_data || !EX_points_2_data || refuse_row(row)) return;
  EX_extend_data_to_row_index(EX_points_0_data, row);
  EX_extend_data_to_row_index(EX_points_1_data, row);
  EX_extend_data_to_row_index(EX_points_2_data, row);
  // Taken after the extension, since growing a set can move its points and would leave an earlier
  // reference dangling.
  EX_2D_Point &low = EX_points_0_data->get_EX_2d_points()[row];
  EX_2D_Point &data = EX_points_1_data->get_EX_2d_points()[row];
  EX_2D_Point &high = EX_points_2_data->get_EX_2d_points()[row];
  switch (column) {
    case 0:
      // The three sets carry the same x in a row. A new x may break the ascending order, so a sort
      // is asked for at the end of the change.
      low.x = data.x = high.x = value;
      EX_does_need_x_sorting = 1;
      break;
    case 1: {
      // Moving y carries the bounds along and keeps the distances, which is why the old y is
      // needed for both sums. With y 10, low 8 and high 13, a new y of 20 gives low 18 and high
      // 23.
      double y = data.y;
      low.y = value - (y - low.y);
      high.y = high.y - y + value;
      data.y = value;
      break;
    }
    // A distance is turned back into an absolute bound: with y at 10, a lower distance of 2 stores
    // 8.
    case 2: low.y = data.y - value; break;
    case 3: high.y = value + data.y; break;
    default: break;
  }
}

void EX_Error_Bars_Table_Data::HK_replace_element_at_with_double(uint64_t index, double value) {
  edit(HK_table_index_row(index), HK_table_index_column(index), value);
}

// A cell of this table holds one number, so a point is ignored, and without a report.
void EX_Error_Bars_Table_Data::HK_replace_element_at_with_point(uint64_t, KOT_Point) {}

uint32_t EX_Error_Bars_Table_Data::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  if (!text) {
    // Null text just marks the cell; what becomes of it is settled in complete_change, when the
    // full span of columns is known.
    EX_prime_references();
    if (row < point_count(EX_points_1_data)) {
      EX_delete_row_interval.widen(row);
      EX_delete_column_interval.widen(column);
    }
    return 0;
  }
  std::string_view view = KOF_view(text);
  double value = EX_EMPTY_NUMBER;
  uint32_t used = parse_number(view.data(), uint32_t(view.size()), &value);
  // Text without a number still stores: the cell becomes NaN.
  if (!used) value = EX_EMPTY_NUMBER;
  edit(row, column, value);
  return used;
}

void EX_Error_Bars_Table_Data::HK_insert_elements_at(uint32_t kind, uint64_t index) {
  if (kind != HK_TABLE_CHANGE_REMOVE) return;
  HK_clear_row_at_index(HK_TABLE_CHANGE_INSERT, HK_table_index_row(index));
}

void EX_Error_Bars_Table_Data::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  EX_prime_references();
  if ((kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY) || !EX_points_1_data) return;
  uint32_t n = point_count(EX_points_1_data);
  for (uint32_t r = 0; r < n; ++r) {
    EX_2D_Point &data = EX_points_1_data->get_EX_2d_points()[r];
    EX_2D_Point *low = r < point_count(EX_points_0_data) ? &EX_points_0_data->get_EX_2d_points()[r] : nullptr;
    EX_2D_Point *high = r < point_count(EX_points_2_data) ? &EX_points_2_data->get_EX_2d_points()[r] : nullptr;
    switch (column) {
      case 0: data.x = EX_EMPTY_NUMBER; break;
      case 1:
        if (low) low->y -= data.y;
        if (high) high->y -= data.y;
        data.y = EX_EMPTY_NUMBER;
        break;
      // Clearing a distance column puts the bound on the data point itself, so the distance then
      // shows as 0.
      case 2:
        if (low) low->y = data.y;
        break;
      case 3:
        if (high) high->y = data.y;
        break;
      default: break;
    }
  }
}

void EX_Error_Bars_Table_Data::HK_clear_element_at(uint32_t kind, uint64_t index) {
  uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  EX_prime_references();
  if (row >= point_count(EX_points_1_data) || column >= k_error_bar_columns) return;
  // An insertion asked for at one cell goes through the row operation, so bounds and data stay
  // matched by row number.
  if (kind == HK_TABLE_CHANGE_INSERT) {
    HK_clear_row_at_index(HK_TABLE_CHANGE_INSERT, row);
    return;
  }
  if (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY) return;
  EX_2D_Point &data = EX_points_1_data->get_EX_2d_points()[row];
  EX_2D_Point *low = row < point_count(EX_points_0_data) ? &EX_points_0_data->get_EX_2d_points()[row] : nullptr;
  EX_2D_Point *high = row < point_count(EX_points_2_data) ? &EX_points_2_data->get_EX_2d_points()[row] : nullptr;
  // Removing x or y waits for complete_change, while emptying them writes NaN at once. The
  // distance columns make no such difference: both kinds put the bound on the data point's y.
  if (column <= 1) {
    if (kind == HK_TABLE_CHANGE_EMPTY) {
      (column == 0 ? data.x : data.y) = EX_EMPTY_NUMBER;
    } else {
      EX_delete_row_interval.widen(row);
      EX_delete_column_interval.widen(column);
    }
  } else if (column == 2) {
    if (low) low->y = data.y;
  } else if (high) {
    high->y = data.y;
  }
}

void EX_Error_Bars_Table_Data::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  EX_prime_references();
  EX_2D_Points_Data *sets[] = {EX_points_0_data, EX_points_1_data, EX_points_2_data};
  if (kind == HK_TABLE_CHANGE_INSERT) {
    // One row into each of the three sets, once in all.
    if (row >= point_count(EX_points_1_data)) return;
    for (EX_2D_Points_Data *set : sets)
      if (set && row < set->get_EX_points_count() && !refuse_row(set->get_EX_points_count()))
        set->EX_insert_data_at_index(row);
    return;
  }
  for (EX_2D_Points_Data *set : sets) {
    // A set that does not reach the row is passed over by itself; the others still change.
    if (!set || row >= set->get_EX_points_count()) continue;
    if (kind == HK_TABLE_CHANGE_EMPTY)
      set->get_EX_2d_points()[row] = EX_2D_Point{EX_EMPTY_NUMBER, EX_EMPTY_NUMBER};
    else if (kind == HK_TABLE_CHANGE_REMOVE)
      set->EX_remove_data_at_index(row);
  }
}

// Settles the marked cells by their span of columns, and none of the branches removes a row. x
// alone becomes 0, a span from x onward empties the whole rows, a span from y sets y to 0, and a
// span that starts at a bound brings the marked bounds onto the data point. Both intervals are
// needed for any effect.
void EX_Error_Bars_Table_Data::complete_change() {
  if (!EX_delete_row_interval.empty() && !EX_delete_column_interval.empty()) {
    EX_prime_references();
    uint32_t c0 = EX_delete_column_interval.start, c1 = EX_delete_column_interval.end;
    for (uint32_t r = EX_delete_row_interval.end + 1; r-- > EX_delete_row_interval.start;) {
      if (r >= point_count(EX_points_1_data)) continue;
      EX_2D_Point &data = EX_points_1_data->get_EX_2d_points()[r];
      EX_2D_Point *low = r < point_count(EX_points_0_data) ? &EX_points_0_data->get_EX_2d_points()[r] : nullptr;
      EX_2D_Point *high = r < point_count(EX_points_2_data) ? &EX_points_2_data->get_EX_2d_points()[r] : nullptr;
      if (c0 == 0 && c1 == 0) {
        data.x = 0;
        if (low) low->x = 0;
        if (high) high->x = 0;
      } else if (c0 == 0) {
        HK_clear_row_at_index(HK_TABLE_CHANGE_EMPTY, r);
      } else if (c0 == 1) {
        // The bounds are shifted by the old y before y becomes 0, so the distances survive: y 10,
        // low 8 and high 13 turn into 0, -2 and 3, which still show as 2 and 3.
        if (low) low->y -= data.y;
        if (high) high->y -= data.y;
        data.y = 0;
      } else if (c0 == 2) {
        if (low) low->y = data.y;
        if (c1 == 3 && high) high->y = data.y;
      } else if (c0 == 3) {
        if (high) high->y = data.y;
      }
    }
  }
  EX_delete_row_interval.clear();
  EX_delete_column_interval.clear();
}

// Takes the place of the common update step. Marked cells are settled before the sort, because the
// sort renumbers the rows that the interval refers to. After a sort the task updates from its data
// instead of just redrawing the graph; both ways end with the save.
void EX_Error_Bars_Table_Data::EX_update_after_change() {
  complete_change();
  if (EX_does_need_x_sorting) {
    EX_prime_references();
    EX_sort_references();
    EX_does_need_x_sorting = 0;
    if (EX_task) EX_task->EX_update_from_data();
  } else {
    redraw_graph();
  }
  save_data(EX_task_data);
}

ZQ_DEFINE_CLASS(EX_Error_Bars_Table_Data, EX_Elemental_Table_Data, {}, {})

// ===========================================================================
// 2-D point array

namespace {
constexpr uint32_t k_curve_count = EX_Array_Data::EX_MAXIMUM_ARRAYS_COUNT;

// In-place Shell sort by x with the gaps 3h + 1.
void sort_points_by_x(EX_2D_Point *points, uint32_t n) {
  // Fewer than two points are in order already, and the pointer of an empty curve is not touched.
  if (n < 2) return;
  uint32_t gap = 1;
  while (gap < n / 3) gap = 3 * gap + 1;
  for (; gap > 0; gap /= 3)
    for (uint32_t i = gap; i < n; ++i)
      for (uint32_t j = i; j >= gap && EX_x_compare_points(&points[j - gap], &points[j]) == 3; j -= gap)
        std::swap(points[j - gap], points[j]);
}
}  // namespace

EX_2D_Points_Array_Table_Data *EX_2D_Points_Array_Table_Data::KOF_init() {
  EX_Elemental_Table_Data::KOF_init();
  set_HK_element_presentation(EX_ELEMENT_TYPE_ONE_CELL);
  EX_selected_data = nullptr;
  EX_delete_row_interval.clear();
  EX_delete_column_interval.clear();
  EX_does_need_x_sorting = 0;
  return this;
}

// Null when the task data is no array, the index is past the last curve or the slot holds no 2-D
// points; callers treat the three alike.
EX_2D_Points_Data *EX_2D_Points_Array_Table_Data::curve(uint32_t index) {
  auto *array = dynamic_cast<EX_Array_Data *>(EX_task_data);
  if (!array || index >= k_curve_count) return nullptr;
  return dynamic_cast<EX_2D_Points_Data *>(array->get_EX_data_c_array()[index]);
}

// Inside a column select or edit bracket the chosen curve wins and the column is ignored; outside
// one the column decides. The bracket must therefore be closed, or later calls would keep landing
// on that curve.
EX_2D_Points_Data *EX_2D_Points_Array_Table_Data::target(uint32_t column) {
  if (auto *selected = dynamic_cast<EX_2D_Points_Data *>(EX_selected_data)) return selected;
  return curve(curve_of_column(column));
}

// Searched from the end, so empty curves in between still count: with points in curves 0 and 2 the
// answer is 2.
uint32_t EX_2D_Points_Array_Table_Data::last_curve_holding_points() {
  for (uint32_t i = k_curve_count; i-- > 0;)
    if (EX_2D_Points_Data *c = curve(i); c && c->get_EX_points_count()) return i;
  return EX_NO_INDEX;
}

// Makes the row when it does not exist, with NaN points from the old end onward: row 4 of a curve
// with 2 points adds rows 2, 3 and 4. Null means no curve or a refused row. The pointer must not
// be kept across another growth of the curve.
EX_2D_Point *EX_2D_Points_Array_Table_Data::point_for_storing(EX_2D_Points_Data *data, uint32_t row) {
  if (!data) return nullptr;
  uint32_t n = data->get_EX_points_count();
  if (row >= n) {
    if (refuse_row(row)) return nullptr;
    data->EX_reallocate_for_length(row + 1);
    for (uint32_t r = n; r <= row; ++r) data->get_EX_2d_points()[r] = EX_2D_Point{EX_EMPTY_NUMBER, EX_EMPTY_NUMBER};
    data->setEX_points_count(row + 1);
  }
  return &data->get_EX_2d_points()[row];
}

uint32_t EX_2D_Points_Array_Table_Data::get_HK_indigenous_column_type() {
  return one_cell() ? HK_COLUMN_TYPE_POINT : HK_COLUMN_TYPE_NUMBER;
}
uint32_t EX_2D_Points_Array_Table_Data::HK_column_type_at_index(uint32_t) {
  return one_cell() ? HK_COLUMN_TYPE_ELEMENTAL_POINT : HK_COLUMN_TYPE_ELEMENTAL_NUMBER;
}
void EX_2D_Points_Array_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) {
  // Curves are numbered from 1 in both layouts; with separate coordinates, columns 2 and 3 read "X
  // 2" and "Y 2".
  if (one_cell())
    set_text(header, "Curve " + std::to_string(uint64_t(column) + 1));
  else
    set_text(header, std::string(column % 2 ? "Y " : "X ") + std::to_string(column / 2 + 1));
}
void EX_2D_Points_Array_Table_Data::HK_copy_column_description_into_at_index(KOF_Widestring *title,
                                                                             uint32_t column) {
  copy_description(title, curve(curve_of_column(column)));
}
void EX_2D_Points_Array_Table_Data::HK_replace_column_description_at_index_with(uint32_t column,
                                                                                KOF_Widestring *title) {
  replace_description(curve(curve_of_column(column)), title);
}
const char *EX_2D_Points_Array_Table_Data::cell_prompt(uint64_t index) {
  if (one_cell()) return "Click To Enter X Y Point Value";
  return HK_table_index_column(index) % 2 ? "Click To Enter Y Value" : "Click To Enter X Value";
}

void EX_2D_Points_Array_Table_Data::HK_start_access(uint32_t reason) {
  if (reason == EX_TABLE_REASON_CHANGE) {
    EX_delete_row_interval.clear();
    EX_delete_column_interval.clear();
  }
}

void EX_2D_Points_Array_Table_Data::HK_start_column_select_at_index(uint32_t column) {
  EX_selected_data = curve(curve_of_column(column));
}
void EX_2D_Points_Array_Table_Data::HK_end_column_select() { EX_selected_data = nullptr; }

// Selects the column's curve in the array with example making held at 0, then puts the flag back.
// A column past the last curve leaves the selection null.
void EX_2D_Points_Array_Table_Data::HK_start_column_edit_at_index(uint32_t column) {
  EX_selected_data = nullptr;
  auto *array = dynamic_cast<EX_Array_Data *>(EX_task_data);
  uint32_t index = curve_of_column(column);
  if (!array || index >= k_curve_count) return;
  uint8_t examples = array->get_EX_does_make_example_points();
  array->set_EX_does_make_example_points(0);
  array->EX_update_to_selected_array_index(index);
  array->set_EX_does_make_example_points(examples);
  EX_selected_data = array->EX_selected_data();
}

void EX_2D_Points_Array_Table_Data::HK_end_column_edit() {
  EX_Graph_Preferences *preferences = EX_task ? EX_task->get_EX_graph_preferences() : nullptr;
  // Sorting waits until the column edit is over, because it renumbers the rows being edited. If
  // the preferences turn sorting off or there is no task, the flag stays set. Non-null preferences
  // imply that EX_task is there, so the call inside needs no test of its own.
  if (EX_selected_data && EX_does_need_x_sorting && preferences && preferences->EX_should_sort_x_values()) {
    EX_sort_references();
    EX_does_need_x_sorting = 0;
    EX_task->EX_update_from_data();
  }
  EX_selected_data = nullptr;
}

void EX_2D_Points_Array_Table_Data::EX_sort_data(EX_2D_Points_Data *data) {
  if (data) sort_points_by_x(data->get_EX_2d_points(), data->get_EX_points_count());
}

void EX_2D_Points_Array_Table_Data::EX_sort_references() {
  EX_sort_data(dynamic_cast<EX_2D_Points_Data *>(EX_selected_data));
}

uint32_t EX_2D_Points_Array_Table_Data::get_HK_number_of_columns() {
  uint32_t last = last_curve_holding_points();
  // Columns run up to the last curve that holds points, so points in curve 2 alone give 3 columns,
  // or 6 with separate x and y.
  uint32_t curves = last == EX_NO_INDEX ? 0 : last + 1;
  return one_cell() ? curves : curves * 2;
}
uint32_t EX_2D_Points_Array_Table_Data::HK_number_of_elements_in_column(uint32_t column) {
  EX_2D_Points_Data *c = curve(curve_of_column(column));
  return c ? c->get_EX_points_count() : 0;
}
uint64_t EX_2D_Points_Array_Table_Data::get_HK_minimum_table_length() {
  uint32_t rows = 0;
  for (uint32_t i = 0; i < k_curve_count; ++i)
    if (EX_2D_Points_Data *c = curve(i)) rows = std::max(rows, c->get_EX_points_count());
  uint32_t last = last_curve_holding_points();
  // An array without points still asks for the room of one curve, whereas get_HK_number_of_columns
  // answers 0 then.
  uint32_t curves = last == EX_NO_INDEX ? 1 : last + 1;
  return packed(one_cell() ? curves : curves * 2, rows);
}
uint64_t EX_2D_Points_Array_Table_Data::get_HK_maximum_table_length() {
  return packed(one_cell() ? k_curve_count : k_curve_count * 2, k_no_row_limit);
}

bool EX_2D_Points_Array_Table_Data::cell_text(uint64_t index, std::string &text) {
  uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  EX_2D_Points_Data *c = curve(curve_of_column(column));
  if (!c || row >= c->get_EX_points_count()) return false;
  const EX_2D_Point &p = c->get_EX_2d_points()[row];
  text.clear();
  auto append_x = [&] {
    // The stored x stays a number of seconds; the curve's flag changes just how it is written.
    if (c->get_EX_is_x_date_based()) {
      char buffer[64];
      char *end = QC_pretty_format_gregorian_date_from_seconds(buffer, p.x);
      text.append(buffer, size_t(end - buffer));
    } else {
      append_number(text, p.x);
    }
  };
  if (one_cell()) {
    append_x();
    text += ' ';
    append_number(text, p.y);
  } else if (column % 2) {
    append_number(text, p.y);
  } else {
    append_x();
  }
  return true;
}

void EX_2D_Points_Array_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values,
                                                                               uint32_t column) {
  if (!values) return;
  values->set_KOF_length(0);
  EX_2D_Points_Data *c = target(column);
  if (!c) return;
  // With one cell per point the answer is y, as no column stands for x alone.
  bool x = !one_cell() && column % 2 == 0;
  for (uint32_t r = 0; r < c->get_EX_points_count(); ++r)
    KOF_double_array_append(values, x ? c->get_EX_2d_points()[r].x : c->get_EX_2d_points()[r].y);
}

void EX_2D_Points_Array_Table_Data::HK_replace_element_at_with_double(uint64_t index, double value) {
  uint32_t column = HK_table_index_column(index);
  // Tested here because target() ignores the column while a curve is selected.
  if (curve_of_column(column) >= k_curve_count) return;
  EX_2D_Point *p = point_for_storing(target(column), HK_table_index_row(index));
  if (!p) return;
  if (column % 2) {
    p->y = value;
  } else {
    p->x = value;
    // A new x can break the order of the points; a new y cannot, so it raises no flag.
    EX_does_need_x_sorting = 1;
  }
}

void EX_2D_Points_Array_Table_Data::HK_replace_element_at_with_point(uint64_t index, KOT_Point point) {
  uint32_t column = HK_table_index_column(index);
  if (curve_of_column(column) >= k_curve_count) return;
  if (EX_2D_Point *p = point_for_storing(target(column), HK_table_index_row(index))) *p = EX_2D_Point{point.x, point.y};
}

// Parses text into the given point and answers the characters used, or 0 with the point unchanged.
// In the two-column layout the other coordinate is set to NaN, so a caller must copy just the
// coordinate that the column stands for.
uint32_t EX_2D_Points_Array_Table_Data::EX_update_point_at_column_index_using_string(EX_2D_Point *point,
                                                                                     uint32_t column,
                                                                                     KOF_String *text) {
  std::string_view view = KOF_view(text);
  const char *s = view.data();
  // Clamped, since the parsers take a 32-bit length.
  uint32_t length = uint32_t(std::min<size_t>(view.size(), 0xFFFFFFFFu));
  if (!point || !length) return 0;
  double value = 0;
  if (!one_cell()) {
    if (column % 2) {
      uint32_t used = parse_number(s, length, &value);
      if (used) *point = EX_2D_Point{EX_EMPTY_NUMBER, value};
      return used;
    }
    // A date is tried first, as the number parser could be content with a date's leading digits.
    uint32_t used = QC_assign_seconds_from_gregorian_date_char_c_array(s, length, &value);
    if (!used) used = parse_number(s, length, &value);
    if (used) *point = EX_2D_Point{value, EX_EMPTY_NUMBER};
    return used;
  }
  bool dated = true;
  uint32_t at = QC_assign_seconds_from_gregorian_date_char_c_array(s, length, &value);
  if (!at) {
    dated = false;
    at = parse_number(s, length, &value);
  }
  // An x alone is no point, so text that ends after it fails. For "5, 7" read as plain numbers, x
  // takes 1 character, the separator 2 and y 1, which answers 4.
  if (!at || at >= length) return 0;
  uint32_t skip = KOF_find_number_start(s + at, length - at);
  if (skip >= length - at) return 0;
  at += skip;
  double y = 0;
  uint32_t used = parse_number(s + at, length - at, &y);
  if (!used) return 0;
  *point = EX_2D_Point{value, y};
  // A date read as x marks the curve as date based, after which cell_text writes that curve's x
  // values as dates.
  if (dated)
    if (EX_2D_Points_Data *c = target(column)) c->set_EX_is_x_date_based(1);
  return at + used;
}

uint32_t EX_2D_Points_Array_Table_Data::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (curve_of_column(column) >= k_curve_count) return 0;
  EX_2D_Points_Data *c = target(column);
  if (!c) return 0;
  if (!text) {
    if (row < c->get_EX_points_count()) {
      EX_delete_row_interval.widen(row);
      EX_delete_column_interval.widen(column);
    }
    return 0;
  }
  if (KOF_view(text).empty()) {
    if (row < c->get_EX_points_count()) c->get_EX_2d_points()[row] = EX_2D_Point{EX_EMPTY_NUMBER, EX_EMPTY_NUMBER};
    return 0;
  }
  // Parsed into a local point, so text that fails or a row past the cap leaves the stored points
  // as they were.
  EX_2D_Point parsed{EX_EMPTY_NUMBER, EX_EMPTY_NUMBER};
  uint32_t used = EX_update_point_at_column_index_using_string(&parsed, column, text);
  if (!used) return 0;
  EX_2D_Point *p = point_for_storing(c, row);
  if (!p) return 0;
  if (one_cell()) {
    *p = parsed;
    EX_does_need_x_sorting = 1;
  } else if (column % 2) {
    p->y = parsed.y;
  } else {
    // parsed.y is NaN here; copying the whole point would wipe out the y already stored.
    p->x = parsed.x;
    EX_does_need_x_sorting = 1;
  }
  return used;
}

void EX_2D_Points_Array_Table_Data::HK_insert_elements_at(uint32_t kind, uint64_t index) {
  EX_2D_Points_Data *c = target(HK_table_index_column(index));
  uint32_t row = HK_table_index_row(index);
  if (kind == HK_TABLE_CHANGE_REMOVE && c && row < c->get_EX_points_count() && !refuse_row(c->get_EX_points_count()))
    c->EX_insert_data_at_index(row);
}

void EX_2D_Points_Array_Table_Data::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  EX_2D_Points_Data *c = target(column);
  if (!c || (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY)) return;
  // Removing an x column takes the curve's points with it. Emptying x, or either kind on y, keeps
  // the rows and writes NaN.
  if (one_cell() || (column % 2 == 0 && kind == HK_TABLE_CHANGE_REMOVE)) {
    c->EX_clear();
    return;
  }
  for (uint32_t r = 0; r < c->get_EX_points_count(); ++r)
    (column % 2 ? c->get_EX_2d_points()[r].y : c->get_EX_2d_points()[r].x) = EX_EMPTY_NUMBER;
}

void EX_2D_Points_Array_Table_Data::HK_clear_element_at(uint32_t kind, uint64_t index) {
  uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (curve_of_column(column) >= k_curve_count) return;
  EX_2D_Points_Data *c = target(column);
  if (!c || row >= c->get_EX_points_count()) return;
  EX_2D_Point &p = c->get_EX_2d_points()[row];
  if (kind == HK_TABLE_CHANGE_INSERT) {
    if (!refuse_row(c->get_EX_points_count())) c->EX_insert_data_at_index(row);
    return;
  }
  if (one_cell()) {
    if (kind == HK_TABLE_CHANGE_EMPTY) p = EX_2D_Point{EX_EMPTY_NUMBER, EX_EMPTY_NUMBER};
    // With one cell per point the removal is immediate, so the later rows of the curve move as
    // soon as this returns.
    if (kind == HK_TABLE_CHANGE_REMOVE) c->EX_remove_data_at_index(row);
  } else if (column % 2) {
    if (kind == HK_TABLE_CHANGE_EMPTY || kind == HK_TABLE_CHANGE_REMOVE) p.y = EX_EMPTY_NUMBER;
  } else if (kind == HK_TABLE_CHANGE_EMPTY) {
    p.x = EX_EMPTY_NUMBER;
  } else if (kind == HK_TABLE_CHANGE_REMOVE) {
    // Kept for complete_change, which needs the whole span of columns to tell which curves lose
    // the rows.
    EX_delete_row_interval.widen(row);
    EX_delete_column_interval.widen(column);
  }
}

void EX_2D_Points_Array_Table_Data::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  for (uint32_t i = 0; i < k_curve_count; ++i) {
    EX_2D_Points_Data *c = curve(i);
    // Curves differ in length, and those that do not reach the row are left alone.
    if (!c || row >= c->get_EX_points_count()) continue;
    switch (kind) {
      case HK_TABLE_CHANGE_INSERT:
        if (!refuse_row(c->get_EX_points_count())) c->EX_insert_data_at_index(row);
        break;
      case HK_TABLE_CHANGE_EMPTY: c->get_EX_2d_points()[row] = EX_2D_Point{EX_EMPTY_NUMBER, EX_EMPTY_NUMBER}; break;
      case HK_TABLE_CHANGE_REMOVE: c->EX_remove_data_at_index(row); break;
      default: break;
    }
  }
}

void EX_2D_Points_Array_Table_Data::complete_change() {
  if (!EX_delete_row_interval.empty() && !EX_delete_column_interval.empty()) {
    uint32_t first = 0, last = 0;  // curves [first, last)
    if (one_cell()) {
      // One column is one curve here, so the inclusive span of columns turns into a half-open
      // range of curves: columns 1 to 2 give first 1 and last 3.
      first = EX_delete_column_interval.start;
      last = EX_delete_column_interval.end + 1;
    } else {
      // Rounded up to even columns: a curve is reached only with both its
      // X and its Y column inside the interval.
      uint32_t start = EX_delete_column_interval.start + EX_delete_column_interval.start % 2;
      // Columns 1 to 3 become 2 to 4 and reach curve 1 alone; column 0 by itself stays 0 to 0 and
      // reaches none.
      uint32_t end = EX_delete_column_interval.end + EX_delete_column_interval.end % 2;
      first = start / 2;
      last = end / 2;
    }
    for (uint32_t i = first; i < last && i < k_curve_count; ++i) {
      EX_2D_Points_Data *c = curve(i);
      if (!c) continue;
      // Worked downward, so a removal does not shift the marked rows that are still to come.
      for (uint32_t r = EX_delete_row_interval.end + 1; r-- > EX_delete_row_interval.start;) c->EX_remove_data_at_index(r);
      c->EX_update_from_dependent_variables();
    }
  }
  EX_delete_row_interval.clear();
  EX_delete_column_interval.clear();
}

ZQ_DEFINE_CLASS(EX_2D_Points_Array_Table_Data, EX_Elemental_Table_Data, {}, {})
