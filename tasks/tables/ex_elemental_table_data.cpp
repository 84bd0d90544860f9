/*
 * Gives the chart tasks' table sources their shared behaviour, on top of which member classes
 * override what differs. Reads go through cell_text, which both string copies call; typed text,
 * narrow or wide, ends in HK_decode_string_into_element_at, where a member parses and stores it. A
 * change bracket closed with EX_TABLE_REASON_CHANGE runs EX_update_after_change, which finishes
 * the member's deferred work and then recomputes, redraws and saves. Growth is limited by one row
 * cap that the tables share.
 */
#include "tasks/tables/ex_elemental_table_data.h"

#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_protocols.h"

#include <cmath>
#include <cstring>
#include <limits>

// NaN compares unequal to everything, itself included, so an empty cell has to be found with
// std::isnan and not with ==.
const double EX_EMPTY_NUMBER = std::numeric_limits<double>::quiet_NaN();

namespace {
constexpr uint32_t k_default_row_cap = 1000000;
uint32_t g_row_cap = k_default_row_cap;
}  // namespace

// The cap is one value for all tables; lowering it removes no rows that a data set already has.
void EX_set_table_row_cap(uint32_t rows) { g_row_cap = rows ? rows : k_default_row_cap; }
uint32_t EX_table_row_cap() { return g_row_cap; }

EX_Elemental_Table_Data *EX_Elemental_Table_Data::KOF_init() {
  HK_Table_Data::KOF_init();
  EX_task = nullptr;
  EX_task_data = nullptr;
  return this;
}

// ---- Helpers ----

void EX_Elemental_Table_Data::report_nonconforming(const char *selector) const {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      KOF_selector_from_name(selector), this, KOF_note("Nonconforming method."));
}

// Rows count from 0 here and from 1 in the message: under the default cap row 999999 passes, while
// row 1000000 is refused and reported as row 1000001.
bool EX_Elemental_Table_Data::row_allowed(uint32_t row) const {
  if (row < g_row_cap) return true;
  KOF_console_printf("Table edit at row %u refused: a chart-task table holds at most %u rows.\n", row + 1,
                     g_row_cap);
  return false;
}

// The formatter answers the end of what it wrote, so the length comes from the two pointers and no
// terminator is needed.
void EX_Elemental_Table_Data::append_number(std::string &text, double value) {
  char buffer[64];
  char *end = QC_pretty_format_double(buffer, value);
  text.append(buffer, size_t(end - buffer));
}

uint32_t EX_Elemental_Table_Data::parse_number(const char *text, uint32_t length, double *value) {
  if (!text || !length) return 0;
  return KOF_double_from_text(text, length, value);
}

// Reads the first coordinate at the very start and looks for a number start before each later one.
// For two coordinates in "3, 4" the first takes 1 character, the separator 2 and the second 1, so
// the answer is 4. On failure the values read so far are already in the array, so callers must
// test the answer before using them.
uint32_t EX_Elemental_Table_Data::parse_coordinates(const char *text, uint32_t length, double *values,
                                                    uint32_t count) {
  uint32_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (i) {
      uint32_t skip = KOF_find_number_start(text + at, length - at);
      if (skip >= length - at) return 0;
      at += skip;
    }
    uint32_t used = parse_number(text + at, length - at, &values[i]);
    if (!used) return 0;
    at += used;
  }
  return at;
}

void EX_Elemental_Table_Data::redraw_graph() {
  if (!EX_task) return;
  if (EX_Graph_View_Controller *graph = EX_task->get_EX_current_graph_view_controller()) graph->EX_update_graph();
}

void EX_Elemental_Table_Data::save_data(EX_Data *data) {
  if (data) data->EX_save_to_file();
}

bool EX_Elemental_Table_Data::cell_text(uint64_t, std::string &) { return false; }
const char *EX_Elemental_Table_Data::cell_prompt(uint64_t) { return "Click To Enter Value"; }

// ---- Common answers ----

uint32_t EX_Elemental_Table_Data::get_HK_columns_fit_type() { return HK_COLUMNS_FIT_SIDE_BY_SIDE; }
uint32_t EX_Elemental_Table_Data::get_HK_preferred_column_count() { return 0; }
uint32_t EX_Elemental_Table_Data::get_HK_indigenous_column_type() { return HK_COLUMN_TYPE_NONE; }
void EX_Elemental_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *, uint32_t) {}
void EX_Elemental_Table_Data::HK_copy_column_description_into_at_index(KOF_Widestring *, uint32_t) {}
void EX_Elemental_Table_Data::HK_replace_column_description_at_index_with(uint32_t, KOF_Widestring *) {}

void EX_Elemental_Table_Data::HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) {
  if (!title) return;
  // Widened before 1 is added, so that the largest 32-bit row does not wrap round to 0.
  title->KOF_set_from_utf8(std::to_string(uint64_t(row) + 1));
}

void EX_Elemental_Table_Data::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction,
                                                                       uint64_t index) {
  if (instruction) instruction->KOF_set_from_utf8(cell_prompt(index));
}

void EX_Elemental_Table_Data::HK_start_access(uint32_t) {}

void EX_Elemental_Table_Data::HK_end_access(uint32_t reason) {
  if (reason == EX_TABLE_REASON_CHANGE) EX_update_after_change();
}

// The order matters: complete_change applies the removals that were put off, so derived values,
// graph and file must come after it or they would still hold the removed rows.
void EX_Elemental_Table_Data::EX_update_after_change() {
  complete_change();
  EX_Data *data = changed_data();
  if (updates_dependent_values() && data) data->EX_update_from_dependent_variables();
  redraw_graph();
  save_data(data);
}

void EX_Elemental_Table_Data::HK_start_column_select_at_index(uint32_t) {}
void EX_Elemental_Table_Data::HK_end_column_select() {}
void EX_Elemental_Table_Data::HK_start_column_edit_at_index(uint32_t) {}
void EX_Elemental_Table_Data::HK_end_column_edit() {}
KOF_Collection *EX_Elemental_Table_Data::HK_column_array_at_index(uint32_t) { return nullptr; }

void EX_Elemental_Table_Data::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  std::string cell;
  // Emptied first, so a cell outside the data leaves no text of an earlier cell behind.
  text->set_KOF_length(0);
  if (cell_text(index, cell) && !cell.empty())
    text->KOF_append_characters_length(cell.data(), uint32_t(cell.size()));
}

void EX_Elemental_Table_Data::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  std::string cell;
  if (!cell_text(index, cell)) cell.clear();
  text->KOF_set_from_utf8(cell);
}

void EX_Elemental_Table_Data::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t) {
  if (values) values->set_KOF_length(0);
}

KOF_Collection *EX_Elemental_Table_Data::HK_new_column_for_type(uint32_t) {
  report_nonconforming("HK_new_column_for_type:");
  return nullptr;
}
uint32_t EX_Elemental_Table_Data::HK_modify_column_to_type_with(uint32_t, uint32_t, uint8_t) {
  report_nonconforming("HK_modify_column:to_type:with:");
  return 0;
}
void EX_Elemental_Table_Data::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  report_nonconforming("HK_replace_element_at:with_unsigned:");
}
void EX_Elemental_Table_Data::HK_replace_element_at_with_double(uint64_t, double) {
  report_nonconforming("HK_replace_element_at:with_double:");
}
void EX_Elemental_Table_Data::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  report_nonconforming("HK_replace_element_at:with_point:");
}
void EX_Elemental_Table_Data::HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D) {
  report_nonconforming("HK_replace_element_at:with_3d_point:");
}

void EX_Elemental_Table_Data::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  HK_decode_string_into_element_at(text, index);
}

void EX_Elemental_Table_Data::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  // Null is passed on as null and not as empty text, because members tell the two apart: the
  // least-squares decoder defers a removal for null and writes NaN for empty text.
  if (!text) {
    HK_decode_string_into_element_at(nullptr, index);
    return;
  }
  // The narrow copy is released right after the call, so a member's decoder must not keep the bare
  // pointer.
  KOF_String *bytes = KOF_new_string(text->KOF_utf8_value());
  HK_decode_string_into_element_at(bytes, index);
  bytes->KOF_release();
}

void EX_Elemental_Table_Data::HK_insert_elements_at(uint32_t kind, uint64_t index) {
  if (kind != HK_TABLE_CHANGE_REMOVE || !EX_task_data) return;
  uint32_t row = HK_table_index_row(index);
  // An insertion adds one row, whose last index will equal the present count, so it is the count
  // that is tested against the cap.
  if (row < EX_task_data->get_EX_points_count() && row_allowed(EX_task_data->get_EX_points_count()))
    EX_task_data->EX_insert_data_at_index(row);
}

void EX_Elemental_Table_Data::HK_clear_data(uint32_t kind) {
  if ((kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY) || !EX_task_data) return;
  // This must come before EX_clear, or a member would be left pointing at element data sets that
  // are gone.
  forget_borrowed_data();
  EX_task_data->set_EX_does_make_example_points(0);
  EX_task_data->EX_clear();
}

void EX_Elemental_Table_Data::HK_clear_column_at_index(uint32_t, uint32_t) {}
void EX_Elemental_Table_Data::HK_clear_element_at(uint32_t, uint64_t) {}
void EX_Elemental_Table_Data::HK_clear_row_at_index(uint32_t, uint32_t) {}
// Answers 0 characters used, the same answer that members give for text they cannot read.
uint32_t EX_Elemental_Table_Data::HK_decode_string_into_element_at(KOF_String *, uint64_t) { return 0; }

ZQ_DEFINE_CLASS(EX_Elemental_Table_Data, HK_Table_Data, {}, {})
