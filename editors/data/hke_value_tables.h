// Table sources over the double arrays of a point-map source: the scalars
// table (one value per row, removals at once) and the amplitudes and
// angles table (two parallel arrays, angles stored in radians and shown in
// degrees; the angles may be shorter than the amplitudes).
#pragma once

#include "editors/framework/hke_table_sources.h"

#include <cstdint>

// Two adapters that let one table editor read and change the numbers of a point map, through
// overrides of a shared base class. Neither keeps a copy of the data: the array pointers are
// borrowed, so a source has to be attached, or the setters called, before there is anything to
// show, and again when the arrays are replaced. The table asks for column counts, lengths, titles
// and cell text, then sends edits back by element index, and clearing or inserting by row, column
// or element. Elements use 64-bit indices, while rows and columns use 32-bit numbers.
class KOF_Double_Array;

// Degrees per radian and radians per degree, as the angle cells use them.
inline constexpr double HKE_DEGREES_PER_RADIAN = 57.29577951308231;
// Used when a typed angle is stored: 90 degrees becomes about 1.5708 radians. The two factors are
// rounded separately, so an angle taken to degrees and back may differ in its last bits.
inline constexpr double HKE_RADIANS_PER_DEGREE = 0.0174532925199433;

// With a single column, the element index and the row number are the same thing here.
class HKE_Scalars_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Scalars_Table)

  KOF_Double_Array *values = nullptr;  // the source's; not retained

  HKE_Scalars_Table *KOF_init() override;
  void HKE_attach_source(ZQ_Root *source) override;
  KOF_Double_Array *get_HKE_values() { return values; }
  // Stores the bare pointer and touches no reference count. The caller must keep the array alive
  // while it is set, and set another or null before it goes away.
  void set_HKE_values(KOF_Double_Array *value) { values = value; }

  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
  uint32_t get_HK_preferred_column_count() override { return 0; }
  uint32_t get_HK_indigenous_column_type() override { return HK_COLUMN_TYPE_NUMBER; }
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  // The column argument is ignored because there is just one column to ask about.
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_ELEMENTAL_NUMBER; }
  // The answer is 1 even while values is null, so it can't be used to tell whether data is
  // attached.
  uint32_t get_HK_number_of_columns() override { return 1; }
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *target, uint32_t column) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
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
  // The count has 32 bits and element indices have 64, so compare an index with it before
  // narrowing the index.
  uint32_t value_count() const;
};

// Row n of both arrays describes the same point. An element index therefore has to be resolved to
// an array as well as a row before a value is read or written.
class HKE_Amplitudes_Angles_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Amplitudes_Angles_Table)

  KOF_Double_Array *amplitudes = nullptr;  // the source's; not retained
  KOF_Double_Array *angles = nullptr;      // the source's, in radians; not retained

  HKE_Amplitudes_Angles_Table *KOF_init() override;
  void HKE_attach_source(ZQ_Root *source) override;
  KOF_Double_Array *get_HKE_amplitudes() { return amplitudes; }
  // Setting one array leaves the other as it was. When the source changes, replace both, or rows
  // would pair values of different sources.
  void set_HKE_amplitudes(KOF_Double_Array *value) { amplitudes = value; }
  KOF_Double_Array *get_HKE_angles() { return angles; }
  void set_HKE_angles(KOF_Double_Array *value) { angles = value; }

  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
  uint32_t get_HK_preferred_column_count() override;
  uint32_t get_HK_indigenous_column_type() override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  // Not a constant as in the scalars table, so callers shouldn't assume two columns.
  uint32_t get_HK_number_of_columns() override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *target, uint32_t column) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  void HK_end_access(uint32_t access) override;

 private:
  uint32_t column_count();
  uint32_t amplitude_count() const;
  // Counted apart from the amplitudes because the lengths can differ: with 5 amplitudes and 3
  // angles, rows 3 and 4 have an amplitude but no angle.
  uint32_t angle_count() const;
  // The buffer belongs to the caller, and size is the room it has.
  bool cell_text(uint64_t index, char *buffer, uint32_t size);
  // Clears one row of one array by kind (1 remove, 2 NaN, 3 insert NaN).
  void clear_in(KOF_Double_Array *array, uint32_t kind, uint32_t row);
};

extern "C" {
// C linkage keeps both setup names unmangled, so they can be found by their plain names.
void HKE_scalars_table_class_setup(int32_t mode);
void HKE_amplitudes_angles_table_class_setup(int32_t mode);
}
