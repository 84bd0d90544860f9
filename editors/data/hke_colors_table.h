// The table source of a list of RGBA colour records (seven-field records of
// which the table reads and writes red, green, blue and alpha): one column
// of four numbers (layout 1) or a column per component (layout 2). Variant
// A takes its colours from the owning inspector's point tag before every
// use and marks the tag's colours as edited by hand; variants B and C are
// the base under the names their inspectors create.
#pragma once

#include "editors/framework/hke_table_sources.h"

#include <cstdint>

class KOG_Hepta_Array;
struct KOG_Color_Record;

// The change kind of the segment colours table.
inline constexpr int32_t HKE_CHANGE_KIND_SEGMENT_COLORS = 14;

class HKE_Colors_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Colors_Table)

  KOG_Hepta_Array *colors = nullptr;  // not retained

  HKE_Colors_Table *KOF_init() override;
  KOG_Hepta_Array *get_HKE_colors() { return colors; }
  void set_HKE_colors(KOG_Hepta_Array *value) { colors = value; }
  // Variant A refreshes its colours from the point tag here; the base keeps
  // the colours it was given.
  virtual void HKE_take_colors() {}
  // Variant A marks the tag's colours edited (1) or not (0) here.
  virtual void HKE_note_colors_edited(uint8_t edited) { (void)edited; }

  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
  uint32_t get_HK_preferred_column_count() override;
  uint32_t get_HK_indigenous_column_type() override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  uint32_t get_HK_number_of_columns() override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  // Stores a whole record at column 0 of a row, growing with blank records.
  virtual void HKE_replace_color_at_with(uint64_t index, const KOG_Color_Record *color);
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  void HK_end_access(uint32_t access) override;

 protected:
  uint32_t column_count();
  uint32_t record_count() const;
  bool cell_text(uint64_t index, char *buffer, uint32_t size);
  // Appends blank records so that `row` exists.
  bool grow_to_row(uint32_t row);
  void store_record(uint32_t row, const KOG_Color_Record &record);
  // The record operations without the variant's refresh and mark.
  uint32_t decode_record(KOF_String *text, uint64_t index);
};

class HKE_Colors_Table_Variant_A : public HKE_Colors_Table {
  ZQ_DECLARE_CLASS(HKE_Colors_Table_Variant_A)

  void HKE_take_colors() override;
  void HKE_note_colors_edited(uint8_t edited) override;

  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HKE_replace_color_at_with(uint64_t index, const KOG_Color_Record *color) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
};

class HKE_Colors_Table_Variant_B : public HKE_Colors_Table {
  ZQ_DECLARE_CLASS(HKE_Colors_Table_Variant_B)
};

class HKE_Colors_Table_Variant_C : public HKE_Colors_Table {
  ZQ_DECLARE_CLASS(HKE_Colors_Table_Variant_C)
};

// The point tag of an inspector (`get_HKE_point_tag`, asked by name), nil
// when it has none.
ZQ_Root *HKE_data_point_tag_of(ZQ_Root *editor);

extern "C" {
void HKE_colors_table_class_setup(int32_t mode);
void HKE_colors_table_variant_a_class_setup(int32_t mode);
void HKE_colors_table_variant_b_class_setup(int32_t mode);
void HKE_colors_table_variant_c_class_setup(int32_t mode);
}
