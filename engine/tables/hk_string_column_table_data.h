// The string-column table data: a small fixed table of three text columns
// held as wide strings. Text typed into its cells through the cell editors
// is stored; the 8-bit and typed operations are refused with the console's
// need-to-implement report. It archives nothing of its own, so a decoded
// table starts empty.
#pragma once

#include "engine/tables/hk_table_data.h"

#include <array>
#include <string>
#include <vector>

inline constexpr uint32_t HK_STRING_COLUMN_COUNT = 3;

class HK_String_Column_Table_Data : public HK_Table_Data {
  ZQ_DECLARE_CLASS(HK_String_Column_Table_Data)

  // Columns 0 to 2; a cell past a column's end reads as empty text.
  std::array<std::vector<std::u32string>, HK_STRING_COLUMN_COUNT> columns;

  HK_String_Column_Table_Data *KOF_init() override;

  uint32_t get_HK_columns_fit_type() override;
  uint32_t get_HK_indigenous_column_type() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  uint32_t get_HK_number_of_columns() override;
  KOF_Collection *HK_column_array_at_index(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) override;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description) override;
  void HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) override;
  void HK_start_access(uint32_t access) override;
  void HK_end_access(uint32_t access) override;
  void HK_start_column_select_at_index(uint32_t column) override;
  void HK_end_column_select() override;
  void HK_start_column_edit_at_index(uint32_t column) override;
  void HK_end_column_edit() override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  // Grows the column with empty cells up to the row; a nil text leaves the
  // cell as it is.
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_clear_data(uint32_t mode) override;
  void HK_clear_column_at_index(uint32_t mode, uint32_t column) override;
  // The column's last cell is removed, an earlier one emptied.
  void HK_clear_element_at(uint32_t mode, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t mode, uint32_t row) override;

  // ---- Refused ("Nonconforming method.") ----
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

  // The prompt of an empty cell, "Click To Enter A String Value" (kept).
  static KOF_Widestring *HK_string_prompt();
};

extern "C" void HK_string_column_table_data_class_setup(int32_t phase);
