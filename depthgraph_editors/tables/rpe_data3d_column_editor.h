// The table source over the 3-D points of a scatter: one column of
// "x y z" cells (layout 1) or an x, a y and a z column (layout 2). Typed
// text grows the points with NaN rows, up to the inspectors' row cap; whole
// points cleared during an edit are removed at its end, highest first.
#pragma once

#include "editors/framework/hke_table_sources.h"

#include <cstdint>

class KOG_Point3D_Array;

class RPE_Data3D_Column_Editor : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(RPE_Data3D_Column_Editor)

  KOG_Point3D_Array *points = nullptr;  // the scatter's; not retained

  RPE_Data3D_Column_Editor *KOF_init() override;
  // Takes the points of the scatter's source part.
  void HKE_attach_source(ZQ_Root *source) override;
  // The inspector's name for the same.
  void HKE_attach_to_source(ZQ_Root *source) { HKE_attach_source(source); }

  KOG_Point3D_Array *get_RPE_points() { return points; }
  void set_RPE_points(KOG_Point3D_Array *value) { points = value; }

  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
  uint32_t get_HK_preferred_column_count() override { return column_count(); }
  uint32_t get_HK_indigenous_column_type() override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  uint32_t get_HK_number_of_columns() override { return column_count(); }
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;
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

  // The table views' names of some of the operations above.
  void HK_copy_row_header_at_index(KOF_Widestring *title, uint32_t row) { HK_copy_row_title_into_at_index(title, row); }
  void HK_copy_column_header_at_index(KOF_Widestring *title, uint32_t column) {
    HK_copy_column_title_into_at_index(title, column);
  }
  void HK_copy_cell_prompt_at_index(KOF_Widestring *text, uint64_t index) {
    HK_copy_instruction_into_for_table_index(text, index);
  }
  uint32_t get_HK_table_layout() { return get_HK_columns_fit_type(); }
  uint32_t get_HK_visible_column_count() { return column_count(); }
  uint32_t get_HK_transfer_value_type() { return get_HK_indigenous_column_type(); }
  void HK_replace_element_at_with_3d_point(uint64_t index, KOT_Point_3D point) {
    HK_replace_element_at_with_point3d(index, point);
  }
  void HK_insert_element_at(uint32_t count, uint64_t index) { HK_insert_elements_at(count, index); }
  void HK_swap_elements_with(uint64_t first, uint64_t second) { HK_exchange_element_at_with_element_at(first, second); }

 private:
  uint32_t column_count();
  uint32_t point_count() const;
  bool cell_text(uint64_t index, char *buffer, uint32_t size);
  // Lengthens the points so that `row` exists, new points `fill`; false
  // past the row cap or without points.
  bool grow_to_row(uint32_t row, double fill);
  void insert_nan_points(uint32_t count, uint32_t row);
};

extern "C" void RPE_data3d_column_editor_class_setup(int32_t mode);
