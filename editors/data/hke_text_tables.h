// One-column text tables: the strings table edits a list of 8-bit (UTF-8)
// strings an inspector hands it; the descriptions table edits the
// descriptions of a list of graphics, one per row ("Data n" for a graphic
// without one), without an entry row.
#pragma once

#include "editors/framework/hke_table_sources.h"

#include <cstdint>

// Declared without their headers because this header handles them by pointer alone.
class KOF_Object_Array;
class KOF_String_List;

// Call set_HKE_string_list after KOF_init, which resets the list to null. The list is not
// retained, so whoever supplies it must keep it alive while the table uses it, or set null first.
class HKE_Strings_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Strings_Table)

  KOF_String_List *strings = nullptr;  // the inspector's; not retained
  KOF_Widestring *title = nullptr;     // owned; "Strings" at first

  HKE_Strings_Table *KOF_init() override;
  KOF_String_List *get_HKE_string_list() { return strings; }
  // Swaps the borrowed pointer without releasing the old list or retaining the new one. Null
  // leaves the table with no rows.
  void set_HKE_string_list(KOF_String_List *value) { strings = value; }
  // Hands out the table's own object, so changing its characters changes the column title. It
  // lasts no longer than the table unless the caller retains it.
  KOF_Widestring *get_HKE_title_string() { return title; }

  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
  uint32_t get_HK_indigenous_column_type() override { return HK_COLUMN_TYPE_NONE; }
  void HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t column) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_ELEMENTAL_TEXT; }
  uint32_t get_HK_number_of_columns() override { return 1; }
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  // Counts rows for column 0 and gives 0 for any other column.
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  // In the three text-writing methods null text removes the row. Empty text blanks it, and past
  // the end it adds rows in the two replace methods but not in HK_decode_string_into_element_at.
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;

 protected:
  // Protected, so outside code cannot delete a table directly or place one on the stack; its life
  // ends through its references.
  ~HKE_Strings_Table() override;

 private:
  uint32_t string_count() const;
  // Must succeed before elements[row] is touched for a row that may lie past the end.
  bool grow_to_row(uint32_t row);
  void store_text(uint32_t row, const char *characters, uint32_t length);
};

// The rows mirror the graphics list, so edits change descriptions and leave the number and order
// of graphics alone. As with the strings table, the list is borrowed and must be set after
// KOF_init.
class HKE_Descriptions_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Descriptions_Table)

  KOF_Object_Array *graphics = nullptr;  // the inspector's; not retained
  KOF_Widestring *title = nullptr;       // owned; "Descriptions" at first

  HKE_Descriptions_Table *KOF_init() override;
  KOF_Object_Array *get_HKE_graphics() { return graphics; }
  void set_HKE_graphics(KOF_Object_Array *value) { graphics = value; }
  // A second name for set_HKE_graphics with the same effect, including the lack of a retain.
  void set_HKE_described_graphics(KOF_Object_Array *value) { set_HKE_graphics(value); }
  KOF_Widestring *get_HKE_descriptions_title() { return title; }

  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
  uint32_t get_HK_indigenous_column_type() override { return HK_COLUMN_TYPE_NONE; }
  void HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t column) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_ELEMENTAL_STRING; }
  uint32_t get_HK_number_of_columns() override { return 1; }
  uint64_t get_HK_minimum_table_length() override;
  // Follows the number of graphics, in contrast to the open-ended strings table.
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  // Moves the descriptions between two graphics; the graphics keep their rows.
  void HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;

 protected:
  ~HKE_Descriptions_Table() override;

 private:
  uint32_t graphic_count() const;
  // The stored description of a row's graphic (nil when none).
  KOF_Widestring *description_of(uint32_t row) const;
  // Every description edit in this class ends here, so the rule that empty text is passed on as
  // null is kept in one place.
  void set_description(uint32_t row, KOF_Widestring *text);
};

extern "C" {
void HKE_strings_table_class_setup(int32_t mode);
void HKE_descriptions_table_class_setup(int32_t mode);
}
