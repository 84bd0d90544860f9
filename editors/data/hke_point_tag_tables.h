// The point-tags inspector's per-point lists: the relative marker
// diameters (numbers) and the label strings of the point tag the owning
// inspector shows. Neither source keeps a list: every operation asks the
// inspector for its point tag and the tag for the list. Removals happen at
// once.
#pragma once

#include "editors/framework/hke_table_sources.h"

#include <cstdint>

class HK_Point_Tag;
class KOF_Widestring_List;

class HKE_Marker_Diameters_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Marker_Diameters_Table)

  HKE_Marker_Diameters_Table *KOF_init() override;

  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
  uint32_t get_HK_indigenous_column_type() override { return HK_COLUMN_TYPE_NUMBER; }
  void HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t column) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_ELEMENTAL_NUMBER; }
  uint32_t get_HK_number_of_columns() override { return 1; }
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  // The inspector recomputes its automatic marker limits before the
  // change closes.
  void HK_end_access(uint32_t access) override;

 private:
  KOF_Double_Array *values();
};

class HKE_Label_Strings_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Label_Strings_Table)

  HKE_Label_Strings_Table *KOF_init() override;

  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
  uint32_t get_HK_indigenous_column_type() override { return HK_COLUMN_TYPE_NONE; }
  void HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t column) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_ELEMENTAL_STRING; }
  uint32_t get_HK_number_of_columns() override { return 1; }
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;

 private:
  KOF_Widestring_List *labels();
  bool grow_to_row(uint32_t row);
};

extern "C" {
void HKE_marker_diameters_table_class_setup(int32_t mode);
void HKE_label_strings_table_class_setup(int32_t mode);
}

// Sets the tag's marker-value minimum and maximum to the smallest and the
// largest finite tag value (nothing when there is none): what an inspector
// with automatic marker limits does after an edit of the diameters.
void HKE_point_tag_fit_marker_limits(HK_Point_Tag *tag);
