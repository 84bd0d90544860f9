// The client table adapters: programs that keep their table data in their
// own structures subclass one of these and answer the readable operations;
// the adapter answers the table data contract by calling them, so the data
// table graphic, the table view and the cell editors show and edit the
// program's data.
//
// QuorvelCodeTableData carries the chart-code client's QC_ names;
// ZQPUBLIC_TableData the public classes' plain names (sent by name through
// hand-written entries). Both are one design; they differ in the element
// presentation (the public class keeps it, the chart-code class answers 0)
// and in the clear operations (the chart-code class clears only for change
// modes 1 and 2).
//
// "Platform strings" are wide strings: a readable operation answers one the
// caller does not own (autoreleased or kept), and the replace operations
// hand one in. Readable operations the base leaves abstract send the
// need-to-overload report with "Abstract base class method called." and
// answer their neutral value.
//
// Both derive from HK_Table_Data so that any table user binds them; they
// archive nothing (their key table is the one reserved key).
#pragma once

#include "engine/tables/hk_table_data.h"

class KOF_Unsigned_Array;

class QuorvelCodeTableData : public HK_Table_Data {
  ZQ_DECLARE_CLASS(QuorvelCodeTableData)

  QuorvelCodeTableData *KOF_init() override;

  // ---- Point helpers (points are pairs of doubles, x first) ----
  // Sorts the points by ascending x (Shell sort, not stable) and answers the
  // permutation, owned by the caller: entry i is the former position of the
  // point now at i.
  static KOF_Unsigned_Array *QC_x_sort_c_array_length(double *points, uint32_t count);
  // Point i becomes the former point at permutation[i], for i below the
  // smaller of the count and the permutation's length. A permutation that
  // names an entry twice or one at or past that length is refused with a
  // report and the points stay as they were.
  static void QC_permute_c_array_length_using_permutation(double *points, uint32_t count,
                                                          KOF_Unsigned_Array *permutation);
  // 2 when a's x is smaller, 3 when larger, 1 otherwise.
  static int32_t QC_x_compare_points(const double *a, const double *b);

  // ---- Readable operations ----
  virtual uint32_t QC_columns_fit_type();
  virtual KOF_Widestring *QC_column_title_string_for_index(uint32_t column);
  virtual KOF_Widestring *QC_description_string_for_index(uint32_t column);
  virtual void QC_replace_description_at_column_index_with_string_value(uint32_t column, KOF_Widestring *text);
  virtual KOF_Widestring *QC_row_title_string_for_index(uint32_t row);
  virtual KOF_Widestring *QC_instruction_for_table_index(uint64_t index);
  virtual void QC_start_select();
  virtual void QC_end_select();
  virtual void QC_start_edit();
  virtual void QC_end_edit();
  virtual void QC_start_column_select_at_column_index(uint32_t column);
  virtual void QC_end_column_select();
  virtual void QC_start_column_edit_at_column_index(uint32_t column);
  virtual void QC_end_column_edit();
  virtual uint32_t QC_column_type_for_column_index(uint32_t column);
  virtual uint32_t QC_number_of_columns();
  virtual KOF_Collection *QC_column_array_for_column_index(uint32_t column);
  virtual uint64_t QC_minimum_table_length();
  virtual uint64_t QC_maximum_table_length();
  virtual uint32_t QC_number_of_elements_for_column_index(uint32_t column);
  virtual KOF_Widestring *QC_string_for_element_at_table_index(uint64_t index);
  virtual KOF_Collection *QC_new_column_for_type(uint32_t type);
  virtual void QC_modify_column_at_index_to_column_type(uint32_t column, uint32_t type);
  virtual void QC_replace_element_at_table_index_with_unsigned_value(uint64_t index, uint32_t value);
  virtual void QC_replace_element_at_table_index_with_double_value(uint64_t index, double value);
  virtual void QC_replace_element_at_table_index_with_c_string_length(uint64_t index, const char *text,
                                                                      uint32_t length);
  virtual void QC_replace_element_at_table_index_with_string_value(uint64_t index, KOF_Widestring *text);
  virtual void QC_clear_data();
  virtual void QC_clear_column_at_index(uint32_t column);
  virtual void QC_clear_element_at_table_index(uint64_t index);
  virtual void QC_clear_row_at_index(uint32_t row);
  virtual uint32_t QC_decode_from_c_string_length_to_element_at_table_index(const char *text, uint32_t length,
                                                                            uint64_t index);
  virtual void QC_decode_columns_from_string_row_length_column_length_is_transposed(KOF_Widestring *text,
                                                                                   uint32_t row_length,
                                                                                   uint32_t column_length,
                                                                                   uint8_t is_transposed);
  virtual KOF_Widestring *QC_string_for_data_table_index(uint64_t index);
  virtual KOF_Widestring *QC_string_for_column_index(uint32_t column);

  // ---- The table data contract ----
  uint32_t get_HK_columns_fit_type() override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) override;
  uint32_t get_HK_indigenous_column_type() override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) override;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description) override;
  void HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) override;
  void HK_set_column_capacity_hint_enabled(uint32_t count, uint8_t enabled) override;
  ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier) override;
  void HK_will_update_data() override;
  void HK_did_update_data(uint32_t access) override;
  void HK_start_access(uint32_t access) override;
  void HK_end_access(uint32_t access) override;
  void HK_start_column_select_at_index(uint32_t column) override;
  void HK_end_column_select() override;
  void HK_start_column_edit_at_index(uint32_t column) override;
  void HK_end_column_edit() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  uint32_t get_HK_number_of_columns() override;
  KOF_Collection *HK_column_array_at_index(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_element_edit_widestring(KOF_Widestring *text, uint64_t index) override;
  // Number columns (type 23) only: each element's text read as a double,
  // NaN where it is missing or not a number.
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_replace_element_at_with_edit_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_clear_data(uint32_t mode) override;
  void HK_clear_column_at_index(uint32_t mode, uint32_t column) override;
  void HK_clear_element_at(uint32_t mode, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t mode, uint32_t row) override;
  void HK_sort_column_arrangers() override;
  void HK_release_column_arrangers() override;
  void HK_decode_columns_from_row_length_column_length_is_transposed(KOF_Widestring *text, uint32_t row_length,
                                                                   uint32_t column_length,
                                                                   uint8_t is_transposed) override;
  void HK_copy_data_string(uint64_t index, KOF_String *text) override;
  void HK_copy_column_string_at_index_into(uint32_t column, KOF_String *text) override;
  // Always 0; the set is ignored.
  uint32_t get_HK_element_presentation() const override { return HK_ELEMENT_PRESENTATION_NOT_APPLICABLE; }
  void set_HK_element_presentation(uint32_t) override {}

  // table_data_reserved_key; nothing is written or read.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // The class-wide prompt "Click To Enter Data".
  static KOF_Widestring *QC_instruction_string_cover();
};

class ZQPUBLIC_TableData : public HK_Table_Data {
  ZQ_DECLARE_CLASS(ZQPUBLIC_TableData)

  ZQPUBLIC_TableData *KOF_init() override;

  // ---- Point helpers (as the chart-code class's) ----
  static KOF_Unsigned_Array *xSortDoubleCArrayLength(double *points, uint32_t count);
  static void permuteDoubleCArrayLengthUsingPermutation(double *points, uint32_t count,
                                                        KOF_Unsigned_Array *permutation);

  // ---- Readable operations ----
  virtual uint32_t columnsFitType();
  virtual KOF_Widestring *columnTitleStringForIndex(uint32_t column);
  virtual KOF_Widestring *descriptionStringForIndex(uint32_t column);
  virtual void replaceDescriptionAtColumnIndexWithStringValue(uint32_t column, KOF_Widestring *text);
  virtual KOF_Widestring *rowTitleStringForIndex(uint32_t row);
  virtual KOF_Widestring *instructionStringForTableIndex(uint64_t index);
  virtual void startSelect();
  virtual void endSelect();
  virtual void startEdit();
  virtual void endEdit();
  virtual void startColumnSelectAtColumnIndex(uint32_t column);
  virtual void endColumnSelect();
  virtual void startColumnEditAtColumnIndex(uint32_t column);
  virtual void endColumnEdit();
  virtual uint32_t columnTypeForColumnIndex(uint32_t column);
  virtual uint32_t numberOfColumns();
  virtual KOF_Collection *columnArrayForColumnIndex(uint32_t column);
  virtual uint64_t minimumTableLength();
  virtual uint64_t maximumTableLength();
  virtual uint32_t numberOfElementsForColumnIndex(uint32_t column);
  virtual KOF_Widestring *stringForElementAtTableIndex(uint64_t index);
  virtual KOF_Collection *newColumnForType(uint32_t type);
  virtual void modifyColumnAtIndexToColumnType(uint32_t column, uint32_t type);
  virtual void replaceElementAtTableIndexWithUnsignedValue(uint64_t index, uint32_t value);
  virtual void replaceElementAtTableIndexWithDoubleValue(uint64_t index, double value);
  virtual void replaceElementAtTableIndexWithCStringLength(uint64_t index, const char *text, uint32_t length);
  virtual void replaceElementAtTableIndexWithStringValue(uint64_t index, KOF_Widestring *text);
  virtual void clearData();
  virtual void clearColumnAtIndex(uint32_t column);
  virtual void clearElementAtTableIndex(uint64_t index);
  virtual void clearRowAtIndex(uint32_t row);
  virtual uint32_t decodeFromCStringLengthToElementAtTableIndex(const char *text, uint32_t length, uint64_t index);
  virtual void decodeColumnsFromStringRowLengthColumnLengthIsTransposed(KOF_Widestring *text, uint32_t row_length,
                                                                       uint32_t column_length,
                                                                       uint8_t is_transposed);
  virtual KOF_Widestring *stringForDataTableIndex(uint64_t index);
  virtual KOF_Widestring *stringForColumnIndex(uint32_t column);

  // ---- The table data contract ----
  uint32_t get_HK_columns_fit_type() override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) override;
  uint32_t get_HK_indigenous_column_type() override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) override;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description) override;
  void HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) override;
  void HK_start_access(uint32_t access) override;
  void HK_end_access(uint32_t access) override;
  void HK_start_column_select_at_index(uint32_t column) override;
  void HK_end_column_select() override;
  void HK_start_column_edit_at_index(uint32_t column) override;
  void HK_end_column_edit() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  uint32_t get_HK_number_of_columns() override;
  KOF_Collection *HK_column_array_at_index(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_clear_data(uint32_t mode) override;
  void HK_clear_column_at_index(uint32_t mode, uint32_t column) override;
  void HK_clear_element_at(uint32_t mode, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t mode, uint32_t row) override;
  void HK_decode_columns_from_row_length_column_length_is_transposed(KOF_Widestring *text, uint32_t row_length,
                                                                   uint32_t column_length,
                                                                   uint8_t is_transposed) override;
  void HK_copy_data_string(uint64_t index, KOF_String *text) override;
  void HK_copy_column_string_at_index_into(uint32_t column, KOF_String *text) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern "C" void HK_client_table_data_class_setup(int32_t phase);
