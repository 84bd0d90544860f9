/*
 * Backs the editable tables of a chart task whose cells hold single numbers or texts: density
 * lists, Z grids, map names, and arrays of scalars, histograms, labels or bars. Calls cast the
 * task's data set to the type they need, and a failed cast leaves the data untouched. An edit
 * arrives with a packed row and column index, and most stored values pass through the
 * ex_table_store helpers, which grow the data set up to the row cap. The array tables add a shared
 * selection: starting a column select or edit picks one element, the calls in between work on it,
 * and ending drops it. Grids defer their final column count to the end of the change.
 */
#include "tasks/tables/ex_value_tables.h"

#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_histogram_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/tables/ex_table_text.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/internal/ex_text.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace ex_tables;

namespace {


std::string numbered(const char *prefix, uint64_t number) { return prefix + std::to_string(number); }


// ---- Number lists (scalar data sets) ----

uint32_t count_of(EX_Data *data) { return data ? data->get_EX_points_count() : 0; }

// Reports through present whether the row exists; a null data set has no rows. The text is left as
// it was when the row is missing, so callers must test present before they use it.
void number_text(EX_Scalars_Data *data, uint32_t row, std::string &text, bool *present) {
  *present = data && row < data->get_EX_points_count();
  if (!*present) return;
  char buffer[64];
  char *end = QC_pretty_format_double(buffer, data->get_EX_scalars()[row]);
  // The formatter answers the end of what it wrote, so the length comes from the pointer
  // difference and not from a terminator.
  text.assign(buffer, size_t(end - buffer));
}

// Empties the array before looking at the data set, so a missing or wrongly typed data set gives
// an empty column and not the values of an earlier call.
void copy_numbers(KOF_Double_Array *values, EX_Scalars_Data *data) {
  if (!values) return;
  values->set_KOF_length(0);
  if (!data) return;
  for (uint32_t i = 0; i < data->get_EX_points_count(); ++i) KOF_double_array_append(values, data->get_EX_scalars()[i]);
}

// Rows past the end are ignored, so clearing a cell cannot grow the data set.
void set_number_nan(EX_Scalars_Data *data, uint32_t row) {
  if (data && row < data->get_EX_points_count()) data->get_EX_scalars()[row] = EX_EMPTY_NUMBER;
}

}  // namespace

// ---- Storing numbers and texts at a row (shared by the members) ----

namespace ex_table_store {

// Grows a scalar data set to hold row `row` (NaN in the gap) and writes
// the value. False when the row passes the table cap.
bool number(EX_Scalars_Data *data, uint32_t row, double value) {
  if (!data) return false;
  uint32_t n = data->get_EX_points_count();
  // The cap is tested only when the data set has to grow; an existing row is overwritten directly.
  // The test also keeps row + 1 from wrapping to 0 at the largest row number.
  if (row >= n) {
    if (row >= EX_table_row_cap()) {
      KOF_console_printf("Table edit at row %u refused: a chart-task table holds at most %u rows.\n", row + 1,
                         EX_table_row_cap());
      return false;
    }
    // With 3 values and row 5, room is made for 6, rows 3 and 4 become empty numbers, the count
    // becomes 6 and row 5 gets the value. The scalars are fetched again after this call because
    // growing may move them.
    data->EX_reallocate_for_length(row + 1);
    for (uint32_t i = n; i < row; ++i) data->get_EX_scalars()[i] = EX_EMPTY_NUMBER;
    data->setEX_points_count(row + 1);
  }
  data->get_EX_scalars()[row] = value;
  return true;
}

// Stores a label: appends empty labels up to the row first.
bool label(EX_Labels_Data *data, uint32_t row, std::string_view text) {
  if (!data) return false;
  if (row >= data->get_EX_points_count()) {
    if (row >= EX_table_row_cap()) {
      KOF_console_printf("Table edit at row %u refused: a chart-task table holds at most %u rows.\n", row + 1,
                         EX_table_row_cap());
      return false;
    }
    // The text vector and the points count are separate lengths and have to grow together, since
    // readers test the row against both.
    data->EX_texts().resize(size_t(row) + 1);
    data->setEX_points_count(row + 1);
  }
  // A data set can have a points count beyond its text vector. Without this step the assignment
  // below would index past the vector's end.
  if (data->EX_texts().size() <= row) data->EX_texts().resize(size_t(row) + 1);
  data->EX_texts()[row] = std::string(text);
  return true;
}

// The label rules of a text cell: text stored; empty text " " on an
// existing row; none removes an existing row. Answers the characters.
uint32_t label_cell(EX_Labels_Data *data, uint32_t row, const std::string_view *text) {
  if (!data) return 0;
  bool exists = row < data->get_EX_points_count();
  // A null pointer and an empty view mean different things: the first removes the row, the second
  // keeps it as a blank. Callers must not turn a missing text into an empty one.
  if (!text) {
    if (exists) data->EX_remove_data_at_index(row);
    return 0;
  }
  if (text->empty()) {
    if (exists) label(data, row, " ");
    return 0;
  }
  // The answer 0 therefore also stands for a row refused at the cap, not only for a cell without
  // text.
  return label(data, row, *text) ? uint32_t(text->size()) : 0;
}

// The number rules of a number cell in the scalars and bar tables.
uint32_t number_cell(EX_Scalars_Data *data, uint32_t row, const std::string_view *text) {
  if (!data) return 0;
  if (!text) {
    data->EX_remove_data_at_index(row);
    return 0;
  }
  if (text->empty()) {
    set_number_nan(data, row);
    return 0;
  }
  double value = 0;
  uint32_t used = KOF_double_from_text(text->data(), uint32_t(text->size()), &value);
  // Text that doesn't start as a number changes nothing: the old value stays and no row is added.
  if (!used) return 0;
  // Answers the characters the parser used, which can be fewer than were given, or 0 when the row
  // cap refused the store.
  return number(data, row, value) ? used : 0;
}

}  // namespace ex_table_store

// ===========================================================================
// Density

EX_Density_Table_Data *EX_Density_Table_Data::KOF_init() {
  EX_Elemental_Table_Data::KOF_init();
  return this;
}

// Null for a null data set as well as for one of another type, so the callers need just one test.
static EX_Density_Data *density_of(EX_Data *data) { return dynamic_cast<EX_Density_Data *>(data); }

uint32_t EX_Density_Table_Data::get_HK_columns_fit_type() { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
uint32_t EX_Density_Table_Data::get_HK_indigenous_column_type() { return HK_COLUMN_TYPE_NUMBER; }
uint32_t EX_Density_Table_Data::HK_column_type_at_index(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_NUMBER; }
void EX_Density_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t) {
  set_text(header, "Densities");
}
void EX_Density_Table_Data::HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t) {
  set_text(title, "Densities");
}
const char *EX_Density_Table_Data::cell_prompt(uint64_t) { return "Click To Enter Density Value"; }
// An empty list shows no column at all, while the maximum length below still offers one column
// without a row limit as long as the data set exists.
uint32_t EX_Density_Table_Data::get_HK_number_of_columns() { return count_of(density_of(EX_task_data)) ? 1 : 0; }
uint32_t EX_Density_Table_Data::HK_number_of_elements_in_column(uint32_t column) {
  return column == 0 ? count_of(density_of(EX_task_data)) : 0;
}
uint64_t EX_Density_Table_Data::get_HK_minimum_table_length() {
  return packed(get_HK_number_of_columns(), count_of(density_of(EX_task_data)));
}
uint64_t EX_Density_Table_Data::get_HK_maximum_table_length() {
  return density_of(EX_task_data) ? packed(1, k_no_row_limit) : 0;
}
bool EX_Density_Table_Data::cell_text(uint64_t index, std::string &text) {
  if (HK_table_index_column(index) != 0) return false;
  bool present;
  number_text(density_of(EX_task_data), HK_table_index_row(index), text, &present);
  return present;
}
void EX_Density_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t) {
  copy_numbers(values, density_of(EX_task_data));
}
void EX_Density_Table_Data::HK_replace_element_at_with_double(uint64_t index, double value) {
  if (HK_table_index_column(index) == 0)
    ex_table_store::number(density_of(EX_task_data), HK_table_index_row(index), value);
}
// Only the wide-string path ignores empty text. The byte-string decoder below turns an existing
// cell into an empty number instead, and null text is passed on to the base class here.
void EX_Density_Table_Data::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  // An empty wide string leaves the cell as it was.
  if (text && text->get_KOF_length() == 0) return;
  EX_Elemental_Table_Data::HK_replace_element_at_with_string(index, text);
}
// Removing and emptying come to the same for the sole column: the count drops to 0. Other kinds
// and other columns are ignored.
void EX_Density_Table_Data::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  EX_Density_Data *data = density_of(EX_task_data);
  if (!data || column != 0 || (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY)) return;
  data->setEX_points_count(0);
}
// The table has one column, so clearing a cell is the same as clearing its row.
void EX_Density_Table_Data::HK_clear_element_at(uint32_t kind, uint64_t index) {
  if (HK_table_index_column(index) == 0) HK_clear_row_at_index(kind, HK_table_index_row(index));
}
void EX_Density_Table_Data::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  EX_Density_Data *data = density_of(EX_task_data);
  if (!data || row >= data->get_EX_points_count()) return;
  switch (kind) {
    case HK_TABLE_CHANGE_REMOVE: data->EX_remove_data_at_index(row); break;
    // With 4 values, emptying row 3 lowers the count to 3, while emptying row 1 stores an empty
    // number and keeps all 4 rows. Only the one row is cut: an empty number just above it stays
    // and becomes the new last row.
    case HK_TABLE_CHANGE_EMPTY:
      // Emptying the last row removes it.
      if (row + 1 == data->get_EX_points_count())
        data->setEX_points_count(row);
      else
        set_number_nan(data, row);
      break;
    case HK_TABLE_CHANGE_INSERT: data->EX_insert_data_at_index(row); break;
    default: break;
  }
}
// Follows the same three cases as number_cell in ex_table_store (null removes, empty clears, a
// number is stored) but reads with parse_number. A change to one of the two doesn't reach the
// other.
uint32_t EX_Density_Table_Data::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  EX_Density_Data *data = density_of(EX_task_data);
  if (!data || HK_table_index_column(index) != 0) return 0;
  uint32_t row = HK_table_index_row(index);
  if (!text) {
    data->EX_remove_data_at_index(row);
    return 0;
  }
  std::string_view view = KOF_view(text);
  if (view.empty()) {
    set_number_nan(data, row);
    return 0;
  }
  double value = 0;
  uint32_t used = parse_number(view.data(), uint32_t(view.size()), &value);
  if (!used) return 0;
  return ex_table_store::number(data, row, value) ? used : 0;
}

ZQ_DEFINE_CLASS(EX_Density_Table_Data, EX_Elemental_Table_Data, {}, {})

// ===========================================================================
// Z values

static EX_Z_Values_Data *grid_of(EX_Data *data) { return dynamic_cast<EX_Z_Values_Data *>(data); }

EX_Z_Values_Table_Data *EX_Z_Values_Table_Data::KOF_init() {
  EX_Elemental_Table_Data::KOF_init();
  // The row count starts out fixed. HK_clear_data releases it, and the end of the next column edit
  // sets it from the values entered and fixes it again.
  EX_is_number_of_rows_fixed = 1;
  return this;
}

uint32_t EX_Z_Values_Table_Data::get_HK_indigenous_column_type() { return HK_COLUMN_TYPE_NUMBER; }
uint32_t EX_Z_Values_Table_Data::HK_column_type_at_index(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_NUMBER; }
void EX_Z_Values_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) {
  // Widened before adding 1, so the largest column number can't wrap to 0.
  set_text(header, std::to_string(uint64_t(column) + 1));
}
void EX_Z_Values_Table_Data::HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t) {
  set_text(title, "Z Values");
}
const char *EX_Z_Values_Table_Data::cell_prompt(uint64_t) { return "Click To Enter Z Value"; }

// Table columns run along y and rows along x, and the values of one column lie next to each other.
// With an x length of 3, row 2 of column 1 is value 2 + 3 * 1 = 5. The other grid methods rely on
// this layout.
uint32_t EX_Z_Values_Table_Data::get_HK_number_of_columns() {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  return data ? data->get_EX_y_length() : 0;
}
uint32_t EX_Z_Values_Table_Data::HK_number_of_elements_in_column(uint32_t) {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  return data ? data->get_EX_x_length() : 0;
}
uint64_t EX_Z_Values_Table_Data::get_HK_minimum_table_length() {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  return data ? packed(data->get_EX_y_length(), data->get_EX_x_length()) : 0;
}
uint64_t EX_Z_Values_Table_Data::get_HK_maximum_table_length() { return HK_TABLE_UNBOUNDED; }

bool EX_Z_Values_Table_Data::cell_text(uint64_t index, std::string &text) {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data) return false;
  uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  uint32_t x = data->get_EX_x_length();
  if (row >= x || column >= data->get_EX_y_length()) return false;
  uint64_t at = row + uint64_t(x) * column;
  // The two lengths can span more cells than there are points, for example after a column was
  // filled only partly. Such cells count as absent and are not read.
  if (at >= data->get_EX_points_count()) return false;
  text.clear();
  append_number(text, data->get_EX_z_values()[at]);
  return true;
}

void EX_Z_Values_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) {
  if (!values) return;
  values->set_KOF_length(0);
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data) return;
  uint64_t x = data->get_EX_x_length();
  // Stops at the end of the column or of the points, whichever comes first. With an x length of 3
  // and 8 points, column 2 covers indexes 6 to 8 but yields only values 6 and 7.
  for (uint64_t at = x * column; at < x * (uint64_t(column) + 1) && at < data->get_EX_points_count(); ++at)
    KOF_double_array_append(values, data->get_EX_z_values()[at]);
}

// Makes the grid large enough for the cell and answers 1, or answers 0 without changing anything
// when there is no grid or the result would pass the cap. Neither length ever shrinks here, but a
// longer x moves the values of every column after the first.
uint8_t EX_Z_Values_Table_Data::EX_pad_to_accommodate_table_index(uint64_t index) {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data) return 0;
  uint64_t x = data->get_EX_x_length(), y = data->get_EX_y_length(), n = data->get_EX_points_count();
  uint64_t x2 = std::max<uint64_t>(x, uint64_t(HK_table_index_row(index)) + 1);
  uint64_t y2 = std::max<uint64_t>(y, uint64_t(HK_table_index_column(index)) + 1);
  if (x2 * y2 <= n) return 1;
  // The cap applies to the whole grid and not to its rows: an edit at row 9, column 4 of a 3 by 2
  // grid asks for 10 * 5 = 50 values.
  if (x2 * y2 > EX_table_row_cap()) {
    KOF_console_printf("Table edit refused: a chart-task grid holds at most %u values.\n", EX_table_row_cap());
    return 0;
  }
  data->EX_reallocate_for_length(uint32_t(x2 * y2));
  // Fetched after the reallocation, which may move the values.
  double *values = data->get_EX_z_values();
  // From the end towards the start: the new columns, then each old column
  // with its new rows of NaN below its values.
  uint64_t to = x2 * y2;
  // Growing a 2 by 2 grid a b c d to 3 by 3 starts with to = 9. This loop empties 8 to 6, then
  // column 1 gives an empty 5, d at 4 and c at 3, and column 0 gives an empty 2, b at 1 and a at
  // 0.
  for (uint64_t i = 0; i < (y2 - y) * x2; ++i) values[--to] = EX_EMPTY_NUMBER;
  // The move is in place, so it has to run backwards. A value goes from column * x + row to column
  // * x2 + row, which is never lower, so no value is overwritten before it has been read.
  for (uint64_t column = y; column-- > 0;) {
    for (uint64_t i = 0; i < x2 - x; ++i) values[--to] = EX_EMPTY_NUMBER;
    for (uint64_t row = x; row-- > 0;) {
      uint64_t from = column * x + row;
      // Slots at or past the old count hold no stored value, so they become empty numbers and not
      // whatever the memory contains.
      values[--to] = from < n ? values[from] : EX_EMPTY_NUMBER;
    }
  }
  // Count and lengths change together, after the move has used the old ones. From here the count
  // is exactly x length times y length.
  data->setEX_points_count(uint32_t(x2 * y2));
  data->set_EX_x_length(uint32_t(x2));
  data->set_EX_y_length(uint32_t(y2));
  return 1;
}

void EX_Z_Values_Table_Data::store(uint64_t index, double value) {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data) return;
  uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  // Padding is needed only for a cell outside the current lengths. When it is refused, the edit is
  // dropped and the grid stays as it was.
  if ((row >= data->get_EX_x_length() || column >= data->get_EX_y_length()) &&
      !EX_pad_to_accommodate_table_index(index))
    return;
  // The x length is read again because padding may have changed it; the old one would address the
  // wrong cell.
  uint64_t at = row + uint64_t(data->get_EX_x_length()) * column;
  // The index is compared in 64 bits before it is narrowed to 32, so a large one can't wrap onto
  // an existing cell. If the points end before it, the number store fills the gap with empty
  // numbers.
  if (at >= EX_table_row_cap()) return;
  ex_table_store::number(data, uint32_t(at), value);
}

void EX_Z_Values_Table_Data::HK_replace_element_at_with_double(uint64_t index, double value) { store(index, value); }

uint32_t EX_Z_Values_Table_Data::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data) return 0;
  std::string_view view = KOF_view(text);
  // Empty text blanks the cell and leaves the value in place in the array, because every later
  // cell is found by its position.
  if (view.empty()) {
    HK_clear_element_at(HK_TABLE_CHANGE_EMPTY, index);
    return 0;
  }
  double value = 0;
  uint32_t used = parse_number(view.data(), uint32_t(view.size()), &value);
  if (used) store(index, value);
  return used;
}

// Gives a cleared grid its shape: if the first edited column leaves 5 points, the grid gets 5
// rows, and complete_change then finds 5 / 5 = 1 column. It has to run before complete_change,
// which divides by this length. Once the row count is fixed, ending a column edit changes nothing.
void EX_Z_Values_Table_Data::HK_end_column_edit() {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (data && !EX_is_number_of_rows_fixed) {
    data->set_EX_x_length(data->get_EX_points_count());
    EX_is_number_of_rows_fixed = 1;
  }
}

void EX_Z_Values_Table_Data::complete_change() {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data) return;
  uint32_t x = data->get_EX_x_length();
  // Only full columns count: 13 points with an x length of 4 give 3 columns, and the last point is
  // not shown. An x length of 0 would divide by zero, so the count itself is used then.
  data->set_EX_y_length(x ? data->get_EX_points_count() / x : data->get_EX_points_count());
}

// Responds only to the remove kind and to a cell that holds a point, while the count is below the
// cap. It inserts one value at the cell's place in the flat array and leaves the lengths alone;
// complete_change derives the column count from the new total.
void EX_Z_Values_Table_Data::HK_insert_elements_at(uint32_t kind, uint64_t index) {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data || kind != HK_TABLE_CHANGE_REMOVE) return;
  uint64_t at = HK_table_index_row(index) + uint64_t(data->get_EX_x_length()) * HK_table_index_column(index);
  if (at < data->get_EX_points_count() && data->get_EX_points_count() < EX_table_row_cap())
    data->EX_insert_data_at_index(uint32_t(at));
}

void EX_Z_Values_Table_Data::HK_clear_data(uint32_t kind) {
  EX_Elemental_Table_Data::HK_clear_data(kind);
  // Releases the row count after the base class has cleared the data, so the next column edit can
  // set a new one.
  if (kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) EX_is_number_of_rows_fixed = 0;
}

// Removing a column only blanks its values. The points count stays, so the columns after it keep
// their places.
void EX_Z_Values_Table_Data::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data || (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY)) return;
  uint64_t x = data->get_EX_x_length();
  for (uint64_t at = x * column; at < x * (uint64_t(column) + 1) && at < data->get_EX_points_count(); ++at)
    data->get_EX_z_values()[at] = EX_EMPTY_NUMBER;
}

// Removing and emptying do the same here, because taking a single value out would shift the rest
// of the grid.
void EX_Z_Values_Table_Data::HK_clear_element_at(uint32_t kind, uint64_t index) {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data || (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY)) return;
  uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  if (row >= data->get_EX_x_length() || column >= data->get_EX_y_length()) return;
  uint64_t at = row + uint64_t(data->get_EX_x_length()) * column;
  if (at < data->get_EX_points_count()) data->get_EX_z_values()[at] = EX_EMPTY_NUMBER;
}

void EX_Z_Values_Table_Data::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  EX_Z_Values_Data *data = grid_of(EX_task_data);
  if (!data || (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY)) return;
  if (row >= data->get_EX_x_length()) return;
  for (uint32_t column = 0; column < data->get_EX_y_length(); ++column) {
    // The cells of a row lie one x length apart: with an x length of 4, row 1 is at 1, 5 and 9.
    // Each index is tested because the last column can be incomplete.
    uint64_t at = row + uint64_t(data->get_EX_x_length()) * column;
    if (at < data->get_EX_points_count()) data->get_EX_z_values()[at] = EX_EMPTY_NUMBER;
  }
}

ZQ_DEFINE_CLASS(EX_Z_Values_Table_Data, EX_Elemental_Table_Data, {}, {})

// ===========================================================================
// Map names: row 0 is fixed, row r >= 1 shows name r - 1.

static EX_Map_Data *map_of(EX_Data *data) { return dynamic_cast<EX_Map_Data *>(data); }

EX_Map_Table_Data *EX_Map_Table_Data::KOF_init() {
  EX_Elemental_Table_Data::KOF_init();
  return this;
}

uint32_t EX_Map_Table_Data::get_HK_columns_fit_type() { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
uint32_t EX_Map_Table_Data::get_HK_indigenous_column_type() { return HK_COLUMN_TYPE_WIDESTRING; }
uint32_t EX_Map_Table_Data::HK_column_type_at_index(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_STRING; }
void EX_Map_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t) {
  set_text(header, "Map Names");
}
void EX_Map_Table_Data::HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t) {
  set_text(title, "Map Names");
}
const char *EX_Map_Table_Data::cell_prompt(uint64_t) { return "Click To Enter Map Name"; }
uint32_t EX_Map_Table_Data::get_HK_number_of_columns() { return 1; }
// One more than the names, for the fixed first row, which is there even without a data set.
uint32_t EX_Map_Table_Data::HK_number_of_elements_in_column(uint32_t) {
  return count_of(map_of(EX_task_data)) + 1;
}
uint64_t EX_Map_Table_Data::get_HK_minimum_table_length() { return packed(1, count_of(map_of(EX_task_data)) + 1); }
uint64_t EX_Map_Table_Data::get_HK_maximum_table_length() { return packed(1, k_no_row_limit); }

bool EX_Map_Table_Data::cell_text(uint64_t index, std::string &text) {
  if (HK_table_index_column(index) != 0) return false;
  uint32_t row = HK_table_index_row(index);
  // Answered before the data set is looked at, so the first row needs no data. It also keeps row -
  // 1 below from wrapping.
  if (row == 0) {
    text = "USA";
    return true;
  }
  EX_Map_Data *data = map_of(EX_task_data);
  // Both lengths are tested because the text vector may be shorter than the points count.
  if (!data || row - 1 >= data->get_EX_points_count() || row - 1 >= data->EX_texts().size()) return false;
  text = data->EX_texts()[row - 1];
  return true;
}

void EX_Map_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) {
  // Names have no numbers: the engine base's report.
  HK_Table_Data_Source::HK_copy_column_double_values_into_at_index(values, column);
}

// The shared end of both text paths. The present flag tells missing text, which removes the name,
// from empty text, which stores a blank. Row 0 can't be edited.
uint32_t EX_Map_Table_Data::store(uint32_t row, std::string_view text, bool present) {
  EX_Map_Data *data = map_of(EX_task_data);
  if (!data || row == 0) return 0;
  uint32_t name = row - 1;
  if (!present) {
    if (name < data->get_EX_points_count()) data->EX_remove_data_at_index(name);
    return 0;
  }
  // Empty text stores a blank, also past the last name.
  ex_table_store::label(data, name, text.empty() ? std::string_view(" ") : text);
  // The length of the text as given, so empty text answers 0 although a blank was stored.
  return uint32_t(text.size());
}

uint32_t EX_Map_Table_Data::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  if (HK_table_index_column(index) != 0) return 0;
  std::string_view view = KOF_view(text);
  // Character strings are taken as ASCII; other text is not a name.
  if (text && !ex_is_ascii(view)) return 0;
  // Missing text skips the ASCII test and gets here with present false, which removes the name.
  return store(HK_table_index_row(index), view, text != nullptr);
}

// The view handed on may point into a temporary string. That lives until the call returns, and the
// label store copies the characters.
void EX_Map_Table_Data::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (HK_table_index_column(index) != 0) return;
  // Wide strings are taken over as they are.
  store(HK_table_index_row(index), text ? std::string_view(text->KOF_utf8_value()) : std::string_view(),
        text != nullptr);
}

void EX_Map_Table_Data::HK_insert_elements_at(uint32_t kind, uint64_t index) {
  EX_Map_Data *data = map_of(EX_task_data);
  uint32_t row = HK_table_index_row(index);
  // Row 0 is turned away here, before row - 1 is formed below.
  if (!data || kind != HK_TABLE_CHANGE_REMOVE || row == 0 || HK_table_index_column(index) != 0) return;
  if (row - 1 < data->get_EX_points_count() && data->get_EX_points_count() < EX_table_row_cap())
    data->EX_insert_data_at_index(row - 1);
}

void EX_Map_Table_Data::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  EX_Map_Data *data = map_of(EX_task_data);
  if (!data || column != 0 || (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY)) return;
  // The texts and the count are cleared together, as the readers and the label store look at both.
  data->EX_texts().clear();
  data->setEX_points_count(0);
}

void EX_Map_Table_Data::HK_clear_element_at(uint32_t kind, uint64_t index) {
  if (HK_table_index_column(index) == 0) HK_clear_row_at_index(kind, HK_table_index_row(index));
}

void EX_Map_Table_Data::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  EX_Map_Data *data = map_of(EX_task_data);
  if (!data || row == 0 || row - 1 >= data->get_EX_points_count()) return;
  uint32_t name = row - 1;
  switch (kind) {
    case HK_TABLE_CHANGE_REMOVE: data->EX_remove_data_at_index(name); break;
    case HK_TABLE_CHANGE_EMPTY:
      // With 3 names, emptying table row 3 removes the last name, while emptying row 1 keeps its
      // place with an empty text so that the later names don't change rows.
      if (name + 1 == data->get_EX_points_count())
        data->EX_remove_data_at_index(name);
      else
        ex_table_store::label(data, name, "");
      break;
    case HK_TABLE_CHANGE_INSERT:
      if (data->get_EX_points_count() < EX_table_row_cap()) data->EX_insert_data_at_index(name);
      break;
    default: break;
  }
}

ZQ_DEFINE_CLASS(EX_Map_Table_Data, EX_Elemental_Table_Data, {}, {})

// ===========================================================================
// Arrays of scalars (and, through the subclasses, of labels and the bar)

static EX_Array_Data *array_of(EX_Data *data) { return dynamic_cast<EX_Array_Data *>(data); }

EX_Scalars_Array_Table_Data *EX_Scalars_Array_Table_Data::KOF_init() {
  EX_Elemental_Table_Data::KOF_init();
  EX_selected_data = nullptr;
  return this;
}

// Looks up the element behind a column, or null past the array. The bar table overrides it to put
// its labels first, so the other methods should go through it and not index the array themselves.
EX_Data *EX_Scalars_Array_Table_Data::element_for_column(uint32_t column) {
  EX_Array_Data *array = array_of(EX_task_data);
  if (!array || column >= EX_Array_Data::EX_MAXIMUM_ARRAYS_COUNT) return nullptr;
  return array->get_EX_data_c_array()[column];
}
uint32_t EX_Scalars_Array_Table_Data::array_index_for_column(uint32_t column) { return column; }

// While a column is selected or edited, the selected element wins and the column argument is
// ignored. Calls between a start and its end must therefore be about that same column. Without a
// selection the column decides.
EX_Data *EX_Scalars_Array_Table_Data::target_for_column(uint32_t column) {
  return EX_selected_data ? EX_selected_data : element_for_column(column);
}

uint32_t EX_Scalars_Array_Table_Data::last_element_holding_values() {
  EX_Array_Data *array = array_of(EX_task_data);
  if (!array) return EX_NO_INDEX;
  // Searches from the back, so empty elements in between still count: values in elements 0 and 4
  // alone answer 4, which makes five columns.
  for (uint32_t i = EX_Array_Data::EX_MAXIMUM_ARRAYS_COUNT; i-- > 0;)
    if (count_of(array->get_EX_data_c_array()[i])) return i;
  return EX_NO_INDEX;
}

uint32_t EX_Scalars_Array_Table_Data::HK_column_type_at_index(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_NUMBER; }
void EX_Scalars_Array_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) {
  set_text(header, numbered("Scalars ", uint64_t(column) + 1));
}
void EX_Scalars_Array_Table_Data::HK_copy_column_description_into_at_index(KOF_Widestring *title,
                                                                           uint32_t column) {
  copy_description(title, element_for_column(column));
}
void EX_Scalars_Array_Table_Data::HK_replace_column_description_at_index_with(uint32_t column,
                                                                              KOF_Widestring *title) {
  replace_description(element_for_column(column), title);
}
const char *EX_Scalars_Array_Table_Data::cell_prompt(uint64_t) { return "Click To Enter Scalar Value"; }

// Selects for reading only: the array's own selected index is not changed, unlike in
// HK_start_column_edit_at_index. A column without an element leaves the selection null.
void EX_Scalars_Array_Table_Data::HK_start_column_select_at_index(uint32_t column) {
  EX_selected_data = element_for_column(column);
}
void EX_Scalars_Array_Table_Data::HK_end_column_select() { EX_selected_data = nullptr; }

void EX_Scalars_Array_Table_Data::HK_start_column_edit_at_index(uint32_t column) {
  // Cleared first, so an early return below can't leave the previous column's element as the
  // target of the coming edits.
  EX_selected_data = nullptr;
  EX_Array_Data *array = array_of(EX_task_data);
  if (!array || column >= column_limit()) return;
  // Example points are switched off only while the array changes its selected index, so that the
  // edited column doesn't start with them. The old setting is kept and put back afterwards.
  uint8_t examples = array->get_EX_does_make_example_points();
  array->set_EX_does_make_example_points(0);
  array->EX_update_to_selected_array_index(array_index_for_column(column));
  array->set_EX_does_make_example_points(examples);
  // The element is taken from the array after the switch. Subclasses then get their chance to
  // prepare it through did_select_for_editing, which the histograms use for the bin settings.
  EX_selected_data = array->EX_selected_data();
  if (EX_selected_data) did_select_for_editing();
}

// The dependent values are updated before the selection is dropped, since the element is reached
// only through it. Subclasses can turn the update off with updates_dependent_values.
void EX_Scalars_Array_Table_Data::HK_end_column_edit() {
  if (EX_selected_data && updates_dependent_values()) EX_selected_data->EX_update_from_dependent_variables();
  EX_selected_data = nullptr;
}

uint32_t EX_Scalars_Array_Table_Data::get_HK_number_of_columns() {
  uint32_t last = last_element_holding_values();
  return last == EX_NO_INDEX ? 0 : last + 1;
}
uint32_t EX_Scalars_Array_Table_Data::HK_number_of_elements_in_column(uint32_t column) {
  return count_of(element_for_column(column));
}
uint64_t EX_Scalars_Array_Table_Data::get_HK_minimum_table_length() {
  uint32_t rows = 0;
  // The longest column sets the row count. Columns of 2, 7 and 0 values give 2 columns and 7 rows;
  // with no values at all, one column of 0 rows is still reported.
  for (uint32_t c = 0; c < column_limit(); ++c) rows = std::max(rows, count_of(element_for_column(c)));
  return packed(std::max<uint32_t>(get_HK_number_of_columns(), 1), rows);
}
uint64_t EX_Scalars_Array_Table_Data::get_HK_maximum_table_length() { return packed(column_limit(), k_no_row_limit); }

bool EX_Scalars_Array_Table_Data::cell_text(uint64_t index, std::string &text) {
  // Reads by column and not through the selection, so other columns still show their own values
  // while one is being edited.
  EX_Data *data = element_for_column(HK_table_index_column(index));
  uint32_t row = HK_table_index_row(index);
  if (auto *labels = dynamic_cast<EX_Labels_Data *>(data)) {
    if (row >= labels->get_EX_points_count() || row >= labels->EX_texts().size()) return false;
    text = labels->EX_texts()[row];
    return true;
  }
  bool present;
  number_text(dynamic_cast<EX_Scalars_Data *>(data), row, text, &present);
  return present;
}

void EX_Scalars_Array_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values,
                                                                             uint32_t column) {
  // A label element fails the cast, which leaves the output array empty.
  copy_numbers(values, dynamic_cast<EX_Scalars_Data *>(target_for_column(column)));
}

void EX_Scalars_Array_Table_Data::HK_replace_element_at_with_double(uint64_t index, double value) {
  ex_table_store::number(dynamic_cast<EX_Scalars_Data *>(target_for_column(HK_table_index_column(index))),
                         HK_table_index_row(index), value);
}

uint32_t EX_Scalars_Array_Table_Data::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  EX_Data *data = target_for_column(HK_table_index_column(index));
  uint32_t row = HK_table_index_row(index);
  std::string_view view = KOF_view(text);
  // Keeps missing text apart from empty text: the cell rules remove the row for a null pointer but
  // only blank it for an empty view.
  const std::string_view *given = text ? &view : nullptr;
  // The element's type chooses the rules, not the column number, so the bar table can use this
  // method for its label column and its number columns alike.
  if (auto *labels = dynamic_cast<EX_Labels_Data *>(data)) return ex_table_store::label_cell(labels, row, given);
  return ex_table_store::number_cell(dynamic_cast<EX_Scalars_Data *>(data), row, given);
}

// Converts to a byte string and goes through the virtual decoder, so both kinds of text follow the
// same rules. Null is passed on as null because it removes the row.
void EX_Scalars_Array_Table_Data::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (!text) {
    HK_decode_string_into_element_at(nullptr, index);
    return;
  }
  std::string utf8 = text->KOF_utf8_value();
  KOF_String *bytes = KOF_new_string(utf8);
  HK_decode_string_into_element_at(bytes, index);
  // Releases the reference KOF_new_string gave; the label and number stores have their own copies
  // by now.
  bytes->KOF_release();
}

void EX_Scalars_Array_Table_Data::HK_insert_elements_at(uint32_t kind, uint64_t index) {
  EX_Data *data = target_for_column(HK_table_index_column(index));
  uint32_t row = HK_table_index_row(index);
  if (kind == HK_TABLE_CHANGE_REMOVE && data && row < data->get_EX_points_count() &&
      data->get_EX_points_count() < EX_table_row_cap())
    data->EX_insert_data_at_index(row);
}

void EX_Scalars_Array_Table_Data::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY) return;
  // Clears the element's contents but leaves the element in its slot.
  if (EX_Data *data = target_for_column(column)) data->EX_clear();
}

namespace {
// One clear of a row of one element: remove, empty (NaN or " ") or insert.
void clear_in(EX_Data *data, uint32_t kind, uint32_t row) {
  // A row past the end is skipped, so clearing one table row leaves the shorter columns as they
  // are.
  if (!data || row >= data->get_EX_points_count()) return;
  switch (kind) {
    case HK_TABLE_CHANGE_REMOVE: data->EX_remove_data_at_index(row); break;
    case HK_TABLE_CHANGE_EMPTY:
      // Labels are tested first. A label element passed to set_number_nan would arrive as null
      // after the cast, and the cell would keep its text.
      if (auto *labels = dynamic_cast<EX_Labels_Data *>(data))
        ex_table_store::label(labels, row, " ");
      else
        set_number_nan(dynamic_cast<EX_Scalars_Data *>(data), row);
      break;
    case HK_TABLE_CHANGE_INSERT:
      if (data->get_EX_points_count() < EX_table_row_cap()) data->EX_insert_data_at_index(row);
      break;
    default: break;
  }
}
}  // namespace

void EX_Scalars_Array_Table_Data::HK_clear_element_at(uint32_t kind, uint64_t index) {
  uint32_t column = HK_table_index_column(index);
  // Tested here because target_for_column ignores the column while an element is selected, and a
  // column outside the table would then change the selected one.
  if (column >= column_limit()) return;
  clear_in(target_for_column(column), kind, HK_table_index_row(index));
}

void EX_Scalars_Array_Table_Data::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  // Goes by column and not through the selection, which would apply the clear to one element again
  // and again. Clearing row 4 of columns with 6 and 3 values changes only the first.
  for (uint32_t column = 0; column < column_limit(); ++column) clear_in(element_for_column(column), kind, row);
}

ZQ_DEFINE_CLASS(EX_Scalars_Array_Table_Data, EX_Elemental_Table_Data, {}, {})

// ---- Histograms ----

EX_Histograms_Table_Data *EX_Histograms_Table_Data::KOF_init() {
  EX_Scalars_Array_Table_Data::KOF_init();
  return this;
}

// Gives the histogram about to be edited the graph's current bin range and width. Without a task,
// its preferences or a histogram, it keeps its own.
void EX_Histograms_Table_Data::did_select_for_editing() {
  EX_Graph_Preferences *preferences = EX_task ? EX_task->get_EX_graph_preferences() : nullptr;
  auto *histogram = dynamic_cast<EX_Histogram_Data *>(EX_selected_data);
  if (!preferences || !histogram) return;
  histogram->set_EX_bin_minimum(preferences->EX_bin_minimum());
  histogram->set_EX_bin_maximum(preferences->EX_bin_maximum());
  histogram->set_EX_bin_width(preferences->EX_bin_width());
}

void EX_Histograms_Table_Data::complete_change() {
  EX_Graph_Preferences *preferences = EX_task ? EX_task->get_EX_graph_preferences() : nullptr;
  auto *histograms = dynamic_cast<EX_Histogram_Array_Data *>(EX_task_data);
  // Only when the preferences ask for bins that follow the data; otherwise the bin settings stay
  // as they are.
  if (!preferences || !histograms || !preferences->EX_update_bin_parameters_from_data()) return;
  // The order matters: the limits and the smallest x step are refreshed from the edited data, then
  // handed to the preferences, and then read back so that the histograms use the values the
  // preferences hold.
  histograms->EX_update_x_limits();
  histograms->EX_update_x_minimum_delta();
  histograms->EX_transfer_parameters_to_preferences(preferences);
  histograms->EX_transfer_parameters_from_preferences(preferences);
}

ZQ_DEFINE_CLASS(EX_Histograms_Table_Data, EX_Scalars_Array_Table_Data, {}, {})

// ---- Labels ----

EX_Labels_Array_Table_Data *EX_Labels_Array_Table_Data::KOF_init() {
  EX_Scalars_Array_Table_Data::KOF_init();
  return this;
}
uint32_t EX_Labels_Array_Table_Data::HK_column_type_at_index(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_STRING; }
void EX_Labels_Array_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) {
  set_text(header, numbered("Labels ", uint64_t(column) + 1));
}
const char *EX_Labels_Array_Table_Data::cell_prompt(uint64_t) { return "Click To Enter Label Text"; }
// Names the engine's base class directly, because the scalar version it would otherwise inherit
// treats columns as numbers.
void EX_Labels_Array_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values,
                                                                            uint32_t column) {
  HK_Table_Data_Source::HK_copy_column_double_values_into_at_index(values, column);
}
void EX_Labels_Array_Table_Data::HK_replace_element_at_with_double(uint64_t, double) {
  report_nonconforming("HK_replace_element_at:with_double:");
}
// Goes straight to the label rules and drops their character count. The column test is needed
// because a selected element would otherwise take text meant for a column outside the table.
void EX_Labels_Array_Table_Data::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  uint32_t column = HK_table_index_column(index);
  if (column >= column_limit()) return;
  std::string_view view = KOF_view(text);
  ex_table_store::label_cell(dynamic_cast<EX_Labels_Data *>(target_for_column(column)), HK_table_index_row(index),
                             text ? &view : nullptr);
}
void EX_Labels_Array_Table_Data::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  uint32_t column = HK_table_index_column(index);
  if (column >= column_limit()) return;
  // The view below points into this string, so it must stay alive until label_cell has returned.
  // Null text becomes an empty string here, and the null pointer passed below still tells the two
  // apart.
  std::string utf8 = text ? text->KOF_utf8_value() : std::string();
  std::string_view view = utf8;
  ex_table_store::label_cell(dynamic_cast<EX_Labels_Data *>(target_for_column(column)), HK_table_index_row(index),
                             text ? &view : nullptr);
}

ZQ_DEFINE_CLASS(EX_Labels_Array_Table_Data, EX_Scalars_Array_Table_Data, {}, {})

// ---- Bar ----

EX_Bar_Table_Data *EX_Bar_Table_Data::KOF_init() {
  EX_Scalars_Array_Table_Data::KOF_init();
  return this;
}

// Column 0 is the labels and column c from 1 on is array element c - 1, so column 3 shows element
// 2. The limit has to stay within the array size plus one, as the index isn't tested again.
EX_Data *EX_Bar_Table_Data::element_for_column(uint32_t column) {
  auto *bar = dynamic_cast<EX_Bar_Data *>(EX_task_data);
  if (!bar || column >= column_limit()) return nullptr;
  if (column == 0) return bar->get_EX_labels_data();
  return bar->get_EX_data_c_array()[column - 1];
}
// Must agree with element_for_column, or a started edit would select a different element from the
// one the column shows.
uint32_t EX_Bar_Table_Data::array_index_for_column(uint32_t column) {
  return column == 0 ? EX_LABELS_INDEX : column - 1;
}
uint32_t EX_Bar_Table_Data::HK_column_type_at_index(uint32_t column) {
  return column == 0 ? HK_COLUMN_TYPE_ELEMENTAL_STRING : HK_COLUMN_TYPE_ELEMENTAL_NUMBER;
}
void EX_Bar_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) {
  // No 1 is added as in the scalar table: the labels take column 0, so column 1 is already the
  // first scalar list.
  set_text(header, column == 0 ? std::string("Labels") : numbered("Scalars ", column));
}
const char *EX_Bar_Table_Data::cell_prompt(uint64_t index) {
  return HK_table_index_column(index) == 0 ? "Click To Enter Label Text" : "Click To Enter Scalar Value";
}
uint32_t EX_Bar_Table_Data::get_HK_number_of_columns() {
  auto *bar = dynamic_cast<EX_Bar_Data *>(EX_task_data);
  if (!bar) return 1;
  // Adds 2 to the index, one for the labels column and one to turn an index into a count: if
  // element 2 is the last with values, there are 4 columns. The labels column is reported even
  // when everything is empty.
  for (uint32_t i = EX_Array_Data::EX_MAXIMUM_ARRAYS_COUNT; i-- > 0;)
    if (count_of(bar->get_EX_data_c_array()[i])) return i + 2;
  return 1;
}
uint64_t EX_Bar_Table_Data::get_HK_minimum_table_length() {
  // The labels count here too, so a label list longer than all the scalar lists sets the number of
  // rows.
  uint32_t rows = 0;
  for (uint32_t c = 0; c < column_limit(); ++c) rows = std::max(rows, count_of(element_for_column(c)));
  return packed(get_HK_number_of_columns(), rows);
}
uint64_t EX_Bar_Table_Data::get_HK_maximum_table_length() { return packed(column_limit(), k_no_row_limit); }
// Doubles are reported as unsupported in every column; typed numbers reach the scalar columns
// through the inherited text decoder.
void EX_Bar_Table_Data::HK_replace_element_at_with_double(uint64_t, double) {
  report_nonconforming("HK_replace_element_at:with_double:");
}

ZQ_DEFINE_CLASS(EX_Bar_Table_Data, EX_Scalars_Array_Table_Data, {}, {})
