// The table source over the segments of a curve: one row per segment, its
// knot 1, vertex and knot 2 as three point columns (layout 1) or six
// coordinate columns (layout 2). Removing a knot moves it onto the vertex;
// removing a vertex or a row deletes the segment at the end of the edit.
#pragma once

#include "editors/framework/hke_table_sources.h"

#include <cstdint>

class KOG_Bezier_Segment_Array;
struct KOG_Bezier_Segment;

class HKE_Coordinates_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Coordinates_Table)

  KOG_Bezier_Segment_Array *segments = nullptr;  // the graphic's; not retained

  HKE_Coordinates_Table *KOF_init() override;
  void HKE_attach_source(ZQ_Root *source) override;
  KOG_Bezier_Segment_Array *get_HKE_segments() { return segments; }
  void set_HKE_segments(KOG_Bezier_Segment_Array *value) { segments = value; }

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
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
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
  uint32_t segment_count() const;
  bool cell_text(uint64_t index, char *buffer, uint32_t size);
  bool grow_to_row(uint32_t row);
  void insert_nan_segments(uint32_t count, uint32_t row);
  // Kind 1 on a knot or coordinate column of one segment (the knot onto
  // the vertex; the vertex y to NaN); false for the vertex (x) column.
  bool remove_knot(KOG_Bezier_Segment &segment, uint32_t column);
  // Kinds 2 and the empty-text case of the cells: see the source.
  void empty_cell(KOG_Bezier_Segment &segment, uint32_t column);
};

extern "C" void HKE_coordinates_table_class_setup(int32_t mode);
