// The chart-task table sources whose rows are points: the least-squares
// and polynomial tables (2-D points of one data set), the 3-D points table,
// the array of up to 20 curves of 2-D points and the error bars (data
// points with lower and upper bounds). Element type 1 shows a point in
// one cell ("x y" or "x y z"), type 2 gives each coordinate its own
// column. Removed cells are collected in row and column intervals and the
// rows go at the end of the change, from the last to the first.
#pragma once

#include "tasks/tables/ex_elemental_table_data.h"

class EX_Data;
class EX_2D_Points_Data;
struct EX_2D_Point;

// The x order of two points: 2 when the first x is smaller, 3 when larger,
// 1 otherwise (equal, or either is NaN).
extern "C" int32_t EX_x_compare_points(const EX_2D_Point *first, const EX_2D_Point *second);

// Least squares; in C++ also the common form of the polynomial and 3-D
// points tables (one data set, its coordinates at fixed offsets).
class EX_LeastSquares_Table_Data : public EX_Elemental_Table_Data {
  ZQ_DECLARE_CLASS(EX_LeastSquares_Table_Data)

 public:
  EX_Index_Interval EX_delete_row_interval;

  EX_LeastSquares_Table_Data *KOF_init() override;
  uint32_t get_HK_columns_fit_type() override;
  uint32_t get_HK_preferred_column_count() override;
  uint32_t get_HK_indigenous_column_type() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *title) override;
  void HK_start_access(uint32_t reason) override;
  uint32_t get_HK_number_of_columns() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

 protected:
  bool cell_text(uint64_t index, std::string &text) override;
  const char *cell_prompt(uint64_t index) override;
  void complete_change() override;

  // The coordinates per point (2 or 3) and the value that pads new rows.
  virtual uint32_t dimension() { return 2; }
  virtual double pad_value() { return 0.0; }
  virtual const char *one_cell_header() { return "2D Points"; }
  virtual const char *one_cell_prompt() { return "Click To Enter X Y Point Value"; }
  // The coordinates of a row (nil past the data).
  double *coordinates(uint32_t row);
  uint32_t layout_columns() { return one_cell() ? 1 : dimension(); }
  bool one_cell() { return get_HK_element_presentation() != EX_ELEMENT_TYPE_CELL_PER_COORDINATE; }
  // Grows the data set to hold the row (pad in the gap and in the new
  // row); nil when refused.
  double *row_for_storing(uint32_t row);
  // Marks a cell for removal at the end of the change.
  virtual void defer_removal(uint32_t row, uint32_t column);
  // The value the empty-row and clear-row commands leave.
  virtual void empty_row(uint32_t row);
};

class EX_Polynomial_Table_Data : public EX_LeastSquares_Table_Data {
  ZQ_DECLARE_CLASS(EX_Polynomial_Table_Data)

 public:
  EX_Polynomial_Table_Data *KOF_init() override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;

 protected:
  double pad_value() override;
  void empty_row(uint32_t row) override;
};

class EX_3D_Points_Table_Data : public EX_LeastSquares_Table_Data {
  ZQ_DECLARE_CLASS(EX_3D_Points_Table_Data)

 public:
  EX_Index_Interval EX_delete_column_interval;

  EX_3D_Points_Table_Data *KOF_init() override;
  void HK_start_access(uint32_t reason) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;

 protected:
  uint32_t dimension() override { return 3; }
  double pad_value() override;
  const char *one_cell_header() override { return "3D Points"; }
  const char *one_cell_prompt() override { return "Click To Enter X Y Z Point Value"; }
  const char *cell_prompt(uint64_t index) override;
  void defer_removal(uint32_t row, uint32_t column) override;
  void empty_row(uint32_t row) override;
  void complete_change() override;
};

// Up to 20 curves of 2-D points: type 1 one column per curve, type 2 an
// X and a Y column per curve. Typed x values mark the curve for sorting.
class EX_2D_Points_Array_Table_Data : public EX_Elemental_Table_Data {
  ZQ_DECLARE_CLASS(EX_2D_Points_Array_Table_Data)

 public:
  EX_Data *EX_selected_data = nullptr;  // not owned: the curve being read or edited
  EX_Index_Interval EX_delete_row_interval;
  EX_Index_Interval EX_delete_column_interval;
  uint8_t EX_does_need_x_sorting = 0;

  EX_2D_Points_Array_Table_Data *KOF_init() override;
  uint32_t get_HK_indigenous_column_type() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *title) override;
  void HK_start_access(uint32_t reason) override;
  void HK_start_column_select_at_index(uint32_t column) override;
  void HK_end_column_select() override;
  void HK_start_column_edit_at_index(uint32_t column) override;
  void HK_end_column_edit() override;
  uint32_t get_HK_number_of_columns() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_insert_elements_at(uint32_t kind, uint64_t index) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

  // Sorts a 2-D points data set's points by x in place.
  static void EX_sort_data(EX_2D_Points_Data *data);
  // Sorts the selected curve by x.
  virtual void EX_sort_references();
  // Parses a cell text of the column into the point (NaN where the column
  // sets nothing); answers the characters read, 0 when parsing failed.
  virtual uint32_t EX_update_point_at_column_index_using_string(EX_2D_Point *point, uint32_t column,
                                                                KOF_String *text);

  EX_Data *get_EX_selected_data() { return EX_selected_data; }
  uint8_t get_EX_does_need_x_sorting() { return EX_does_need_x_sorting; }
  void set_EX_does_need_x_sorting(uint8_t v) { EX_does_need_x_sorting = v; }

 protected:
  bool cell_text(uint64_t index, std::string &text) override;
  const char *cell_prompt(uint64_t index) override;
  void complete_change() override;
  bool updates_dependent_values() override { return false; }

 private:
  bool one_cell() { return get_HK_element_presentation() != EX_ELEMENT_TYPE_CELL_PER_COORDINATE; }
  uint32_t curve_of_column(uint32_t column) { return one_cell() ? column : column / 2; }
  void forget_borrowed_data() override { EX_selected_data = nullptr; }
  EX_2D_Points_Data *curve(uint32_t index);
  EX_2D_Points_Data *target(uint32_t column);
  EX_2D_Point *point_for_storing(EX_2D_Points_Data *data, uint32_t row);
  uint32_t last_curve_holding_points();
};

// The error bars: elements 0, 1 and 2 of the data set are the lower points,
// the data points and the upper points. Row r shows x, Y, Y - L and H - Y.
class EX_Error_Bars_Table_Data : public EX_Elemental_Table_Data {
  ZQ_DECLARE_CLASS(EX_Error_Bars_Table_Data)

 public:
  EX_Data *EX_selected_data = nullptr;  // not owned
  EX_2D_Points_Data *EX_points_0_data = nullptr;
  EX_2D_Points_Data *EX_points_1_data = nullptr;
  EX_2D_Points_Data *EX_points_2_data = nullptr;
  EX_Index_Interval EX_delete_row_interval;
  EX_Index_Interval EX_delete_column_interval;
  uint8_t EX_does_need_x_sorting = 0;

  EX_Error_Bars_Table_Data *KOF_init() override;
  uint32_t get_HK_columns_fit_type() override;
  uint32_t get_HK_indigenous_column_type() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *title) override;
  void HK_start_access(uint32_t reason) override;
  void HK_start_column_select_at_index(uint32_t column) override;
  void HK_end_column_select() override;
  void HK_start_column_edit_at_index(uint32_t column) override;
  void HK_end_column_edit() override;
  uint32_t get_HK_number_of_columns() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_insert_elements_at(uint32_t kind, uint64_t index) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

  // Makes elements 0, 1 and 2 (creating missing ones) and keeps them.
  virtual void EX_prime_references();
  // Sorts the data points by x and the bounds alongside.
  virtual void EX_sort_references();
  // A set with fewer than `row` points grows to row + 1 points of (0, 0);
  // one with exactly `row` points gets one more.
  virtual void EX_extend_data_to_row_index(EX_2D_Points_Data *data, uint32_t row);

  EX_Data *get_EX_selected_data() { return EX_selected_data; }
  uint8_t get_EX_does_need_x_sorting() { return EX_does_need_x_sorting; }
  void set_EX_does_need_x_sorting(uint8_t v) { EX_does_need_x_sorting = v; }

 protected:
  bool cell_text(uint64_t index, std::string &text) override;
  const char *cell_prompt(uint64_t index) override;
  void complete_change() override;

 public:
  // Sorts when an x changed (then the task refreshes table and graph),
  // else redraws the graph; then saves.
  void EX_update_after_change() override;

 protected:
  void forget_borrowed_data() override {
    EX_selected_data = nullptr;
    EX_points_0_data = EX_points_1_data = EX_points_2_data = nullptr;
  }

 private:
  EX_Data *element_for_column(uint32_t column);
  void edit(uint32_t row, uint32_t column, double value);
  uint32_t point_count(EX_2D_Points_Data *data);
};
