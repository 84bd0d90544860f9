// The table source over the (x, y) points of a point-based graphic: one
// column of "x y" cells (layout 1) or an x and a y column (layout 2), the
// x column showing dates when the inspector's mapping has a date x axis.
// Removals of whole points wait for the end of the edit and then take
// exactly the rows marked during it, highest first.
#pragma once

#include "editors/framework/hke_table_sources.h"

#include <cstdint>

class KOF_Date;
class KOF_Date_Text_Converter;
class KOG_Point_Array;

// Column types of the x column.
inline constexpr uint32_t HKE_X_COLUMN_NUMBERS = HK_COLUMN_TYPE_ELEMENTAL_NUMBER;  // 23
inline constexpr uint32_t HKE_X_COLUMN_DATES = HK_COLUMN_TYPE_ELEMENTAL_TEXT_2;    // 24
// The layouts of a source with a "Component"/"Atomic" switch.
inline constexpr uint32_t HKE_LAYOUT_ATOMIC = 1;
inline constexpr uint32_t HKE_LAYOUT_COMPONENT = 2;
// The change kind of the point, curve and amplitude tables.
inline constexpr int32_t HKE_CHANGE_KIND_POINTS = 13;

class HKE_Data_Points_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Data_Points_Table)

  KOG_Point_Array *points = nullptr;  // the graphic's; not retained
  uint32_t x_column_type = HKE_X_COLUMN_NUMBERS;
  KOF_Date *date = nullptr;                         // owned scratch date
  KOF_Date_Text_Converter *date_converter = nullptr;  // owned

  HKE_Data_Points_Table *KOF_init() override;
  void HKE_attach_source(ZQ_Root *source) override;

  KOG_Point_Array *get_HKE_points() { return points; }
  void set_HKE_points(KOG_Point_Array *value) { points = value; }
  uint32_t get_HKE_x_column_type() { return x_column_type; }
  void set_HKE_x_column_type(uint32_t value) { x_column_type = value; }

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
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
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

 protected:
  ~HKE_Data_Points_Table() override;

 private:
  uint32_t column_count();
  uint32_t point_count() const;
  // The cell text of a point's column ("x y" in layout 1).
  bool cell_text(uint64_t index, char *buffer, uint32_t size);
  // Lengthens the points so that `row` exists, new points (NaN, NaN).
  bool grow_to_row(uint32_t row);
  void insert_nan_points(uint32_t count, uint32_t row);
};

extern "C" void HKE_data_points_table_class_setup(int32_t mode);
