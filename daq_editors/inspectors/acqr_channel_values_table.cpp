/*
 * Presents a channel's map of points as an editable table and turns cell edits into point changes.
 * No map is stored here: each operation asks the owner for the current one by selector and does
 * nothing, or answers empty, when there is none. Typed text passes through one decoder, which
 * parses it, grows the map if needed and then stores the point. Emptying a V cell or a one-column
 * cell just marks the row; the marked rows go when an edit access ends, after which the owner is
 * told. Edits that may mark rows therefore belong between HK_start_access and HK_end_access.
 */
#include "daq_editors/inspectors/acqr_channel_values_table.h"

#include "arrays/families/kog_point_array.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"

#include <atomic>
#include <cmath>
#include <string>

ZQ_DEFINE_CLASS(ACQR_Channel_Values_Table, HK_Table_Data, {}, {})

namespace {

// Shared by all tables and read afresh at each growth. Lowering it does not shorten a map that is
// already longer.
std::atomic<uint32_t> acqr_values_point_limit{ACQR_DEFAULT_DATA_MAP_POINT_LIMIT};
std::atomic<bool> acqr_values_table_ready{false};

// Reads one finite number at the start of the run; the characters taken,
// 0 when there is none.
uint32_t acqr_values_read_number(const char *text, uint32_t length, double *value) {
  double read = 0;
  uint32_t taken = KOF_double_from_text(text, length, &read);
  // Infinities and NaN count as no number. The caller's value is written only on success.
  if (taken == 0 || !std::isfinite(read)) return 0;
  *value = read;
  return taken;
}

std::string acqr_values_number_text(double value) {
  char buffer[32];
  QC_pretty_format_double(buffer, value);
  return buffer;
}

}  // namespace

ACQR_Channel_Values_Table *ACQR_Channel_Values_Table::KOF_init() {
  if (!HK_Table_Data::KOF_init()) return nullptr;
  owner_editor = nullptr;
  // -1 means that no row is marked; both ends are set and reset together.
  marked_first = -1;
  marked_last = -1;
  table_form = ACQR_VALUES_TABLE_ONE_COLUMN;
  return this;
}

uint32_t ACQR_Channel_Values_Table::get_ACQR_data_map_point_limit() { return acqr_values_point_limit.load(); }
void ACQR_Channel_Values_Table::set_ACQR_data_map_point_limit(uint32_t limit) { acqr_values_point_limit.store(limit); }

KOG_Point_Array *ACQR_Channel_Values_Table::ACQR_current_data_map() {
  static const ZQ_Selector current = ZQ_SEL("ACQR_current_data_map");
  // The owner is found by selector, so it can be of any class that answers this name. Callers must
  // expect nullptr.
  if (!owner_editor || !owner_editor->KOF_responds_to_selector(current)) return nullptr;
  KOG_Point_Array *map = nullptr;
  if (!owner_editor->KOF_perform_selector_with_arguments(current, "@", nullptr, &map)) return nullptr;
  return map;
}

void ACQR_Channel_Values_Table::report_nonconforming(const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      KOF_selector_from_name(selector), this, KOF_note("Nonconforming method."));
}

bool ACQR_Channel_Values_Table::grow_to_row(KOG_Point_Array *map, uint32_t row) {
  uint32_t n = map->get_KOF_length();
  // Rows that already exist pass without the limit test, so a map over the limit can still be
  // edited.
  if (row < n) return true;
  uint32_t limit = get_ACQR_data_map_point_limit();
  // Widened to 64 bits because row 0xFFFFFFFF plus 1 would wrap to 0 and pass. With a limit of
  // 100000, row 99999 is accepted and row 100000 refused.
  if (uint64_t{row} + 1 > limit) {
    KOF_Console *console = KOF_Console::get_KOF_shared_console();
    std::string line = "Mapping row " + std::to_string(uint64_t{row} + 1) + " refused: a map holds at most " +
                       std::to_string(limit) + " points.\n";
    console->KOF_print_characters(KOF_note(line.c_str()));
    return false;
  }
  while (map->get_KOF_length() <= row) map->KOG_append_point(KOG_Point{0, 0});
  return true;
}

// ---- Shape and titles ----

uint32_t ACQR_Channel_Values_Table::get_HK_columns_fit_type() { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
uint32_t ACQR_Channel_Values_Table::get_HK_preferred_column_count() { return column_count(); }
uint32_t ACQR_Channel_Values_Table::get_HK_default_decode_type() {
  return is_two_columns() ? HK_COLUMN_TYPE_NUMBER : HK_COLUMN_TYPE_POINT;
}
uint32_t ACQR_Channel_Values_Table::HK_column_type_at_index(uint32_t) {
  return is_two_columns() ? HK_COLUMN_TYPE_ELEMENTAL_NUMBER : HK_COLUMN_TYPE_ELEMENTAL_POINT;
}
uint32_t ACQR_Channel_Values_Table::get_HK_number_of_columns() { return column_count(); }

void ACQR_Channel_Values_Table::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  if (!title) return;
  if (!is_two_columns()) title->KOF_set_from_utf8("Mapping Values");
  else if (column == 0) title->KOF_set_from_utf8("V Values");
  else if (column == 1) title->KOF_set_from_utf8("P Values");
  else title->KOF_set_from_utf8("Empty");
}

void ACQR_Channel_Values_Table::HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) {
  // Titles count from 1, and the sum is made in 64 bits so that the highest row does not wrap to
  // 0.
  if (title) title->KOF_set_from_utf8(std::to_string(uint64_t{row} + 1));
}

void ACQR_Channel_Values_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction,
                                                                         uint64_t index) {
  if (!instruction) return;
  uint32_t column = HK_table_index_column(index);
  if (!is_two_columns()) instruction->KOF_set_from_utf8("Click To Enter\nVoltage To Physical Mapping (V P Values)");
  else if (column == 0) instruction->KOF_set_from_utf8("Click To Enter V Value");
  else if (column == 1) instruction->KOF_set_from_utf8("Click To Enter P Value");
  else instruction->KOF_set_from_utf8("Click To Enter Value");
}

// The row part is a count, not a last index: 3 points in two columns give column 2, row 3. An
// empty map gives plain 0, without a column part.
uint64_t ACQR_Channel_Values_Table::get_HK_minimum_table_length() {
  KOG_Point_Array *map = ACQR_current_data_map();
  uint32_t n = map ? map->get_KOF_length() : 0;
  if (n == 0) return 0;
  return HK_table_index(column_count(), n);
}
uint64_t ACQR_Channel_Values_Table::get_HK_maximum_table_length() {
  // The rows are left open here; the point limit is applied when a write or an insert grows the
  // map.
  return HK_table_index(column_count(), HK_TABLE_NO_INDEX);
}
uint32_t ACQR_Channel_Values_Table::HK_number_of_elements_in_column(uint32_t column) {
  KOG_Point_Array *map = ACQR_current_data_map();
  return map && column < column_count() ? map->get_KOF_length() : 0;
}

// ---- Reading ----

void ACQR_Channel_Values_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  text->KOF_remove_all_elements();
  KOF_Widestring *wide = (new KOF_Widestring)->KOF_init();
  // Goes through the wide version so that both readers give the same text, including the empty
  // text for a cell outside the map.
  HK_copy_element_widestring(wide, index);
  std::string utf8 = wide->KOF_utf8_value();
  wide->KOF_release();
  text->KOF_append_characters_length(utf8.data(), uint32_t(utf8.size()));
}

// The one-column form gives V, a space and P, the same order in which decode_run_into_element
// reads the two numbers.
void ACQR_Channel_Values_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  uint32_t column = HK_table_index_column(index);
  uint32_t row = HK_table_index_row(index);
  KOG_Point_Array *map = ACQR_current_data_map();
  if (!map || column >= column_count() || row >= map->get_KOF_length()) {
    text->KOF_set_from_utf8("");
    return;
  }
  KOG_Point point = map->KOG_point_element_at_index(row);
  if (!is_two_columns()) text->KOF_set_from_utf8(acqr_values_number_text(point.x) + " " + acqr_values_number_text(point.y));
  else text->KOF_set_from_utf8(acqr_values_number_text(column == 0 ? point.x : point.y));
}

// ---- Writing ----

KOF_Collection *ACQR_Channel_Values_Table::HK_new_column_for_type(uint32_t) {
  // The columns are views of one point array, so a column can be neither created nor converted on
  // its own; such calls are reported and change nothing.
  report_nonconforming("HK_new_column_for_type:");
  return nullptr;
}
uint32_t ACQR_Channel_Values_Table::HK_modify_column_to_type_with(uint32_t, uint32_t, uint8_t) {
  report_nonconforming("HK_modify_column:to_type:with:");
  return 0;
}
void ACQR_Channel_Values_Table::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  report_nonconforming("HK_replace_element_at:with_unsigned:");
}

void ACQR_Channel_Values_Table::HK_replace_element_at_with_double(uint64_t index, double value) {
  // A one-column cell holds a pair, so a single number cannot fill it.
  if (!is_two_columns()) {
    report_nonconforming("HK_replace_element_at:with_double:");
    return;
  }
  uint32_t column = HK_table_index_column(index);
  uint32_t row = HK_table_index_row(index);
  KOG_Point_Array *map = ACQR_current_data_map();
  if (!map || column > 1 || !grow_to_row(map, row)) return;
  // The whole point is read, changed and stored back, which keeps the other coordinate.
  KOG_Point point = map->KOG_point_element_at_index(row);
  (column == 0 ? point.x : point.y) = value;
  map->KOG_set_point_at_index_to(row, point);
}

void ACQR_Channel_Values_Table::HK_replace_element_at_with_point(uint64_t index, KOT_Point value) {
  uint32_t row = HK_table_index_row(index);
  KOG_Point_Array *map = ACQR_current_data_map();
  // Column 0 is required in both forms. In the two-column form the point still sets V and P
  // together.
  if (!map || HK_table_index_column(index) != 0 || !grow_to_row(map, row)) return;
  map->KOG_set_point_at_index_to(row, KOG_Point{value.x, value.y});
}

void ACQR_Channel_Values_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  HK_decode_string_into_element_at(text, index);
}

void ACQR_Channel_Values_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  // A null text becomes an empty run and so empties the cell, as it does in
  // HK_decode_string_into_element_at.
  std::string utf8 = text ? text->KOF_utf8_value() : std::string();
  decode_run_into_element(utf8.data(), uint32_t(utf8.size()), index);
}

uint32_t ACQR_Channel_Values_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  if (!text) return decode_run_into_element("", 0, index);
  return decode_run_into_element(text->get_KOF_characters(), text->get_KOF_length(), index);
}

// Emptying P sets it to 0 and keeps the row. Emptying column 0 marks the row instead of removing
// it, so row numbers stay valid for further edits in the same access.
void ACQR_Channel_Values_Table::empty_text_at(KOG_Point_Array *map, uint32_t column, uint32_t row) {
  if (row >= map->get_KOF_length()) return;
  if (column == 1) {
    KOG_Point point = map->KOG_point_element_at_index(row);
    point.y = 0;
    map->KOG_set_point_at_index_to(row, point);
  } else if (column == 0) {
    ACQR_mark_row(row);
  }
}

uint32_t ACQR_Channel_Values_Table::decode_run_into_element(const char *text, uint32_t length,
                                                                    uint64_t index) {
  uint32_t column = HK_table_index_column(index);
  uint32_t row = HK_table_index_row(index);
  KOG_Point_Array *map = ACQR_current_data_map();
  if (!map || column >= column_count()) return 0;
  if (length == 0 || !text) {
    empty_text_at(map, column, row);
    return 0;
  }
  uint32_t n = map->get_KOF_length();
  KOG_Point point{0, 0};
  // Loaded first so that a two-column write keeps the other coordinate; for a new row that one is
  // 0.
  if (row < n) point = map->KOG_point_element_at_index(row);
  uint32_t taken = 0;
  if (!is_two_columns()) {
    double v = 0, p = 0;
    uint32_t first = acqr_values_read_number(text, length, &v);
    if (first == 0) return 0;
    uint32_t gap = first + KOF_find_number_start(text + first, length - first);
    // A lone number is refused in one-column form, and the point stays as it was.
    if (gap >= length) return 0;
    uint32_t second = acqr_values_read_number(text + gap, length - gap, &p);
    if (second == 0) return 0;
    point = KOG_Point{v, p};
    taken = gap + second;
  } else {
    double value = 0;
    taken = acqr_values_read_number(text, length, &value);
    if (taken == 0) return 0;
    (column == 0 ? point.x : point.y) = value;
  }
  // Growth waits until the text has been parsed, so unreadable text never lengthens the map.
  if (!grow_to_row(map, row)) return 0;
  map->KOG_set_point_at_index_to(row, point);
  return taken;
}

// ---- Structure ----

void ACQR_Channel_Values_Table::HK_insert_elements_at(uint32_t count, uint64_t index) {
  uint32_t column = HK_table_index_column(index);
  uint32_t row = HK_table_index_row(index);
  KOG_Point_Array *map = ACQR_current_data_map();
  // A row equal to the length is allowed and inserts at the end.
  if (!map || column >= column_count() || row > map->get_KOF_length() || count == 0) return;
  uint64_t limit = get_ACQR_data_map_point_limit();
  // The request is refused whole: with room for 2 points, asking for 3 inserts none.
  if (uint64_t{map->get_KOF_length()} + count > limit) {
    std::string line = "Mapping rows refused: a map holds at most " + std::to_string(limit) + " points.\n";
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_note(line.c_str()));
    return;
  }
  // Inserting at the same row each time pushes the earlier rows down; the new points are all zero,
  // so their order does not matter.
  for (uint32_t i = 0; i < count; ++i) map->KOG_insert_point_at_index(KOG_Point{0, 0}, row);
}

void ACQR_Channel_Values_Table::HK_clear_data(uint32_t mode) {
  KOG_Point_Array *map = ACQR_current_data_map();
  if (map && (mode == HK_TABLE_CHANGE_REMOVE || mode == HK_TABLE_CHANGE_EMPTY)) map->KOF_remove_all_elements();
}

void ACQR_Channel_Values_Table::HK_clear_column_at_index(uint32_t mode, uint32_t column) {
  KOG_Point_Array *map = ACQR_current_data_map();
  if (!map || (mode != HK_TABLE_CHANGE_REMOVE && mode != HK_TABLE_CHANGE_EMPTY)) return;
  // One column is the whole map, so clearing it removes the points. In two columns the rows are
  // shared, so both modes just zero the chosen coordinate and keep the length.
  if (!is_two_columns()) {
    map->KOF_remove_all_elements();
    return;
  }
  if (column > 1) return;
  for (uint32_t i = 0; i < map->get_KOF_length(); ++i) {
    KOG_Point point = map->KOG_point_element_at_index(i);
    (column == 0 ? point.x : point.y) = 0;
    map->KOG_set_point_at_index_to(i, point);
  }
}

void ACQR_Channel_Values_Table::HK_clear_element_at(uint32_t mode, uint64_t index) {
  uint32_t column = HK_table_index_column(index);
  uint32_t row = HK_table_index_row(index);
  KOG_Point_Array *map = ACQR_current_data_map();
  if (!map || column >= column_count() || row >= map->get_KOF_length()) return;
  // A cell cannot be inserted alone, so a whole zero row goes in before it.
  if (mode == HK_TABLE_CHANGE_INSERT) HK_insert_elements_at(1, HK_table_index(column, row));
  else if (mode == HK_TABLE_CHANGE_REMOVE || mode == HK_TABLE_CHANGE_EMPTY) empty_text_at(map, column, row);
}

// Removal takes effect at once here, unlike the marking done for cells. A caller removing several
// rows by number should go from the highest down.
void ACQR_Channel_Values_Table::HK_clear_row_at_index(uint32_t mode, uint32_t row) {
  KOG_Point_Array *map = ACQR_current_data_map();
  if (!map || row >= map->get_KOF_length()) return;
  if (mode == HK_TABLE_CHANGE_INSERT) HK_insert_elements_at(1, HK_table_index(0, row));
  else if (mode == HK_TABLE_CHANGE_EMPTY) map->KOG_set_point_at_index_to(row, KOG_Point{0, 0});
  else if (mode == HK_TABLE_CHANGE_REMOVE) map->KOF_remove_element_at_index(row);
}

void ACQR_Channel_Values_Table::ACQR_mark_row(uint32_t row) {
  // The marks are signed, with -1 taken for "none", so a row that does not fit is ignored.
  if (row > uint32_t(INT32_MAX)) return;
  int32_t r = int32_t(row);
  // The marks are the two ends of one span, not a list: marking 4 and then 2 gives 2 to 4, and
  // HK_end_access works on that whole span.
  if (marked_first == -1 || r < marked_first) marked_first = r;
  if (marked_last == -1 || r > marked_last) marked_last = r;
}

// ---- Brackets ----

void ACQR_Channel_Values_Table::HK_start_access(uint32_t access) {
  // Edits begin with no marks; other kinds of access leave them alone.
  if (access == HK_TABLE_ACCESS_EDIT) marked_first = marked_last = -1;
}

void ACQR_Channel_Values_Table::HK_end_access(uint32_t access) {
  if (access != HK_TABLE_ACCESS_EDIT) return;
  KOG_Point_Array *map = ACQR_current_data_map();
  if (map && marked_first >= 0 && marked_last >= 0) {
    // Runs from the highest row down, since each removal shifts the rows after it. The length is
    // tested each time because the map may have become shorter since the rows were marked.
    for (int64_t r = marked_last; r >= marked_first; --r)
      if (uint64_t(r) < map->get_KOF_length()) map->KOF_remove_element_at_index(uint32_t(r));
  }
  marked_first = marked_last = -1;
  static const ZQ_Selector note = ZQ_SEL("ACQR_note_data_map_change:");
  // The owner is told at the end of every edit access, whether or not rows were removed, and after
  // the marks are reset.
  if (owner_editor && owner_editor->KOF_responds_to_selector(note))
    owner_editor->KOF_perform_selector_with_object(note, nullptr);
}

void ACQR_Channel_Values_Table::HK_start_column_select_at_index(uint32_t) {}
void ACQR_Channel_Values_Table::HK_end_column_select() {}
void ACQR_Channel_Values_Table::HK_start_column_edit_at_index(uint32_t) {}
// Forgets the marks without removing anything, so rows marked before this call are not taken out
// by a later HK_end_access.
void ACQR_Channel_Values_Table::HK_end_column_edit() { marked_first = marked_last = -1; }

extern "C" void ACQR_channel_values_table_class_setup(int32_t mode) {
  if (mode == 1) acqr_values_table_ready = true;
}
