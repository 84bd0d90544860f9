// The data decoder: the simplest concrete table. It keeps one typed value
// array per column (indigenous types 1 to 8) and nothing else: no titles,
// validators, history or arrangers. Numbers, dates, points and colours read
// out as text; numbers, dates and strings parse from text, so the table
// view, the text coder, the table files and the converters work on it like
// on any other table.
//
// The column types and the columns are two parallel lists that need not
// have the same length: a column may keep its type after its array was
// cleared. The decoder owns both lists and every column array.
//
// The 8-bit text of a wide-string (type 4) element is its UTF-8 form.
#pragma once

#include "engine/tables/hk_table_data.h"

class KOF_Object_Array;

class HK_Table_Data_Decoder : public HK_Table_Data_Source {
  ZQ_DECLARE_CLASS(HK_Table_Data_Decoder)

  KOF_Unsigned_Array *column_types = nullptr;  // owned, archived
  KOF_Object_Array *columns = nullptr;         // owned, archived; entries may be nil
  uint32_t capacity_hint = 0;                  // capacity of columns made from now on

  HK_Table_Data_Decoder *KOF_init() override;

  void HK_set_column_capacity_hint_enabled(uint32_t count, uint8_t enabled) override;
  void HK_start_access(uint32_t access) override;
  void HK_end_access(uint32_t access) override;
  void HK_start_column_select_at_index(uint32_t column) override;
  void HK_end_column_select() override;
  void HK_start_column_edit_at_index(uint32_t column) override;
  void HK_end_column_edit() override;

  // 0 beyond the type list.
  uint32_t HK_column_type_at_index(uint32_t column) override;
  // One more than the last column holding at least one element.
  uint32_t get_HK_number_of_columns() override;
  KOF_Collection *HK_column_array_at_index(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;

  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  // The column as doubles: numbers and dates as stored, unsigned values
  // widened, any other element read from its text (not-a-number when the
  // text is no number).
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;

  // A new empty array for types 1 to 8 (the capacity hint reserved), owned
  // by the caller; nil for any other type.
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  // Answers the column's type afterwards. Types 2 and 7 share storage; a
  // typed column changes only when forced (force 1).
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_clear_data(uint32_t mode) override;
  void HK_clear_column_at_index(uint32_t mode, uint32_t column) override;
  void HK_clear_element_at(uint32_t mode, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t mode, uint32_t row) override;

  // ---- Accessors ----
  KOF_Unsigned_Array *get_HK_decoder_column_types() const { return column_types; }
  void set_HK_decoder_column_types(KOF_Unsigned_Array *types);
  KOF_Object_Array *get_HK_column_graphic_lists() const { return columns; }
  void set_HK_column_graphic_lists(KOF_Object_Array *lists);
  uint32_t get_HK_column_capacity_hint() const { return capacity_hint; }
  void set_HK_column_capacity_hint(uint32_t count) { capacity_hint = count; }

  // ---- Archive: decoder_column_types, decoder_columns ----
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Table_Data_Decoder() override;

 private:
  // The column's array, nil beyond the list or when absent.
  KOF_Collection *decoder_column(uint32_t column) const;
  // Records the type (growing the type list) and makes the array when absent.
  void decoder_ensure_column(uint32_t column, uint32_t type);
  // Grows the column's array with empty elements to hold the row.
  void decoder_grow_to_row(KOF_Collection *array, uint32_t type, uint32_t row);
  void decoder_reset_element(KOF_Collection *array, uint32_t type, uint32_t row);
  // An archive from outside may pair a type with an array of another kind:
  // such an array is dropped (its place left nil) so every read and write
  // meets the array its type promises.
  void decoder_drop_mistyped_columns();
};

extern "C" void HK_table_data_decoder_class_setup(int32_t phase);
