/*
 * Keeps the text in three separate vectors of wide strings and answers the table contract from
 * them, so columns may differ in length. Reads and writes of a cell first split the 64-bit index
 * into column and row: a read outside the data gives empty text, while a write past a column's end
 * lengthens that column. Titles and descriptions are worked out from the index and not stored. The
 * access, select and edit brackets do nothing, so a change needs no calls around it. Refused
 * operations only report to the console and leave the cells alone.
 */
#include "engine/tables/hk_string_column_table_data.h"

#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"

#include <mutex>

namespace {

// The selector is passed as text, so renaming a refused method means changing its string by hand
// as well. Control comes back after the report, and a refused method with a result then answers
// nil or 0.
void string_column_refuse(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Nonconforming method."));
}

// Turns an index from 0 into a number from 1: "Column " with index 2 gives "Column 3". The sum is
// done in 64 bits, so index 0xFFFFFFFF gives 4294967296 and does not wrap to 0.
void string_column_numbered(KOF_Widestring *text, const char *prefix, uint32_t index) {
  if (text) text->KOF_set_from_utf8(prefix + std::to_string(uint64_t{index} + 1));
}

}  // namespace

// All callers share this one object, so changing it through the pointer would change the prompt
// everywhere; the instruction method copies from it instead.
KOF_Widestring *HK_String_Column_Table_Data::HK_string_prompt() {
  static std::once_flag once;
  static KOF_Widestring *prompt = nullptr;
  std::call_once(once, [] {
    prompt = (new KOF_Widestring)->KOF_init();
    prompt->KOF_set_from_utf8("Click To Enter A String Value");
  });
  return prompt;
}

HK_String_Column_Table_Data *HK_String_Column_Table_Data::KOF_init() {
  if (!HK_Table_Data::KOF_init()) return nullptr;
  HK_string_prompt();
  // Sets aside room only; the columns still have length 0 after this.
  for (auto &column : columns) column.reserve(64);
  return this;
}

uint32_t HK_String_Column_Table_Data::get_HK_columns_fit_type() { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
uint32_t HK_String_Column_Table_Data::get_HK_indigenous_column_type() { return HK_COLUMN_TYPE_ELEMENTAL_STRING; }
// Code 22 is not among the types HK_replace_element_at_with_values handles, so numbers sent that
// way are dropped there and do not reach the refusing methods below.
uint32_t HK_String_Column_Table_Data::HK_column_type_at_index(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_STRING; }
uint32_t HK_String_Column_Table_Data::get_HK_number_of_columns() { return HK_STRING_COLUMN_COUNT; }
KOF_Collection *HK_String_Column_Table_Data::HK_column_array_at_index(uint32_t) { return nullptr; }
uint64_t HK_String_Column_Table_Data::get_HK_minimum_table_length() { return 0; }
uint64_t HK_String_Column_Table_Data::get_HK_maximum_table_length() { return HK_TABLE_UNBOUNDED; }

uint32_t HK_String_Column_Table_Data::HK_number_of_elements_in_column(uint32_t column) {
  return column < HK_STRING_COLUMN_COUNT ? static_cast<uint32_t>(columns[column].size()) : 0;
}

void HK_String_Column_Table_Data::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  string_column_numbered(title, "Column ", column);
}
void HK_String_Column_Table_Data::HK_copy_column_description_into_at_index(KOF_Widestring *description,
                                                                         uint32_t column) {
  string_column_numbered(description, "Strings ", column);
}
// The description is made afresh from the column index, so there is nothing to replace.
void HK_String_Column_Table_Data::HK_replace_column_description_at_index_with(uint32_t, KOF_Widestring *) {}
void HK_String_Column_Table_Data::HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) {
  string_column_numbered(title, "", row);
}
void HK_String_Column_Table_Data::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t) {
  if (instruction) instruction->KOF_widestring_copy_from(HK_string_prompt());
}

// The base class reports an abstract call for each bracket; these empty bodies keep ordinary
// access quiet.
void HK_String_Column_Table_Data::HK_start_access(uint32_t) {}
void HK_String_Column_Table_Data::HK_end_access(uint32_t) {}
void HK_String_Column_Table_Data::HK_start_column_select_at_index(uint32_t) {}
void HK_String_Column_Table_Data::HK_end_column_select() {}
void HK_String_Column_Table_Data::HK_start_column_edit_at_index(uint32_t) {}
void HK_String_Column_Table_Data::HK_end_column_edit() {}

void HK_String_Column_Table_Data::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  // Emptied before the range test, so that a cell outside the data leaves no old text behind.
  text->KOF_remove_all_elements();
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= HK_STRING_COLUMN_COUNT || row >= columns[column].size()) return;
  const std::u32string &cell = columns[column][row];
  // char32_t and uint32_t have the same size, so the cell's characters are handed over without
  // conversion.
  text->KOF_widestring_append_elements_count(reinterpret_cast<const uint32_t *>(cell.data()),
                                             static_cast<uint32_t>(cell.size()));
}

void HK_String_Column_Table_Data::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  // The column test also turns away HK_TABLE_NO_INDEX as a column; the row needs its own test
  // because rows have no other upper limit here.
  if (column >= HK_STRING_COLUMN_COUNT || !text || row == HK_TABLE_NO_INDEX) return;
  std::vector<std::u32string> &cells = columns[column];
  // Writing row 4 of a column with 2 cells makes its length 5, with rows 2 and 3 empty. The other
  // two columns keep their lengths.
  if (row >= cells.size()) cells.resize(uint64_t{row} + 1);
  const uint32_t *characters = text->get_KOF_widestring_elements();
  cells[row].assign(characters, characters + text->get_KOF_length());
}

// Quietly ignored, so existing cells are not shifted; a column grows only by writing past its end.
void HK_String_Column_Table_Data::HK_insert_elements_at(uint32_t, uint64_t) {}

void HK_String_Column_Table_Data::HK_clear_data(uint32_t) {
  for (auto &column : columns) column.clear();
}

void HK_String_Column_Table_Data::HK_clear_column_at_index(uint32_t, uint32_t column) {
  if (column < HK_STRING_COLUMN_COUNT) columns[column].clear();
}

// The mode is not looked at; the cell's position decides. In a column of 3 cells, clearing row 2
// leaves length 2, while clearing row 1 leaves length 3 with an empty middle cell. Empty cells
// that then stand last are not trimmed.
void HK_String_Column_Table_Data::HK_clear_element_at(uint32_t, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= HK_STRING_COLUMN_COUNT || row >= columns[column].size()) return;
  if (uint64_t{row} + 1 == columns[column].size())
    columns[column].pop_back();
  else
    columns[column][row].clear();
}

// Cells are emptied and not removed, even in the last row, so lengths and the row numbers of later
// cells stay as they were.
void HK_String_Column_Table_Data::HK_clear_row_at_index(uint32_t, uint32_t row) {
  for (auto &column : columns)
    if (row < column.size()) column[row].clear();
}

void HK_String_Column_Table_Data::HK_copy_element_string(KOF_String *, uint64_t) {
  string_column_refuse("HK_copy_element_string::", this);
}
KOF_Collection *HK_String_Column_Table_Data::HK_new_column_for_type(uint32_t) {
  string_column_refuse("HK_new_column_for_type:", this);
  return nullptr;
}
void HK_String_Column_Table_Data::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  string_column_refuse("HK_replace_element_at:with_unsigned:", this);
}
void HK_String_Column_Table_Data::HK_replace_element_at_with_double(uint64_t, double) {
  string_column_refuse("HK_replace_element_at:with_double:", this);
}
void HK_String_Column_Table_Data::HK_replace_element_at_with_cstring(uint64_t, KOF_String *) {
  string_column_refuse("HK_replace_element_at:with_cstring:", this);
}
void HK_String_Column_Table_Data::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  string_column_refuse("HK_replace_element_at:with_point:", this);
}
void HK_String_Column_Table_Data::HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D) {
  string_column_refuse("HK_replace_element_at:with_point3d:", this);
}
uint32_t HK_String_Column_Table_Data::HK_decode_string_into_element_at(KOF_String *, uint64_t) {
  string_column_refuse("HK_decode_string:into_element_at:", this);
  return 0;
}

// Makes the prompt ahead of the first table in phase 1; KOF_init asks for it too, so a table made
// earlier still finds it.
extern "C" void HK_string_column_table_data_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_String_Column_Table_Data::HK_string_prompt();
}

ZQ_DEFINE_CLASS(HK_String_Column_Table_Data, HK_Table_Data, {}, {})
