// The chart-task table sources whose cells hold single numbers or texts:
// density values, the z-value grid, map names, arrays of scalars (and
// histograms), arrays of labels and the bar chart (labels and scalars).
#pragma once

#include "tasks/tables/ex_elemental_table_data.h"

// Declares the table sources that stand between a chart task's data sets and the table that shows
// and edits them. Titles, row counts, cell texts and column values go out through the reading
// overrides; typed, inserted and cleared cells come back through the replace, decode, insert and
// clear overrides. The density, z-value and map sources each derive straight from
// EX_Elemental_Table_Data. The array sources share EX_Scalars_Array_Table_Data, whose protected
// virtual hooks turn a column into an element data set, so a derived table can change that mapping
// while keeping the inherited editing methods. Edits of a column belong between its start and end
// calls, because the data set they go to is chosen by that bracket.
class EX_Data;

// Takes both numbers and texts as replacements, unlike the z-value grid (numbers) and the map
// table (texts). Element insertion and the column edit bracket are not overridden, so they behave
// as in the base class.
class EX_Density_Table_Data : public EX_Elemental_Table_Data {
  ZQ_DECLARE_CLASS(EX_Density_Table_Data)

 public:
  EX_Density_Table_Data *KOF_init() override;
  uint32_t get_HK_columns_fit_type() override;
  uint32_t get_HK_indigenous_column_type() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t column) override;
  uint32_t get_HK_number_of_columns() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  // The 64-bit index carries column and row together, while the column and row parameters
  // elsewhere are 32-bit. HK_table_index(0, 1), for example, names the second row of column 0.
  // Build indexes with that function and don't pass a bare row number.
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

 protected:
  bool cell_text(uint64_t index, std::string &text) override;
  const char *cell_prompt(uint64_t index) override;
};

class EX_Z_Values_Table_Data : public EX_Elemental_Table_Data {
  ZQ_DECLARE_CLASS(EX_Z_Values_Table_Data)

 public:
  // Starts as 1 in each new object. The setter below stores the flag and does nothing else, so a
  // change neither resizes the grid nor announces anything by itself.
  uint8_t EX_is_number_of_rows_fixed = 1;

  EX_Z_Values_Table_Data *KOF_init() override;
  uint32_t get_HK_indigenous_column_type() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t column) override;
  // Overridden here without its partner: HK_start_column_edit_at_index is the base class's. A
  // change to what the base sets up at the start has to be checked against this end.
  void HK_end_column_edit() override;
  uint32_t get_HK_number_of_columns() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_insert_elements_at(uint32_t kind, uint64_t index) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  // Grows the grid so that the cell fits: new rows and columns hold NaN,
  // the old values keep their rows and columns. False when refused.
  virtual uint8_t EX_pad_to_accommodate_table_index(uint64_t index);

  uint8_t get_EX_is_number_of_rows_fixed() { return EX_is_number_of_rows_fixed; }
  void set_EX_is_number_of_rows_fixed(uint8_t fixed) { EX_is_number_of_rows_fixed = fixed; }

 protected:
  bool cell_text(uint64_t index, std::string &text) override;
  const char *cell_prompt(uint64_t index) override;
  void complete_change() override;

 private:
  // Takes a double only, as every cell of the grid is a number. HK_replace_element_at_with_string
  // has no override in this class, so that call runs the base class's version.
  void store(uint64_t index, double value);
};

class EX_Map_Table_Data : public EX_Elemental_Table_Data {
  ZQ_DECLARE_CLASS(EX_Map_Table_Data)

 public:
  EX_Map_Table_Data *KOF_init() override;
  uint32_t get_HK_columns_fit_type() override;
  uint32_t get_HK_indigenous_column_type() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t column) override;
  uint32_t get_HK_number_of_columns() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_insert_elements_at(uint32_t kind, uint64_t index) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

 protected:
  bool cell_text(uint64_t index, std::string &text) override;
  const char *cell_prompt(uint64_t index) override;

 private:
  // The view does not own its characters, so the string behind it must stay alive until the call
  // returns. The flag travels apart from the text because an empty view alone does not say whether
  // the row has a text or none.
  uint32_t store(uint32_t row, std::string_view text, bool present);
};

// One column per element (up to 20) of an array data set of scalars.
class EX_Scalars_Array_Table_Data : public EX_Elemental_Table_Data {
  ZQ_DECLARE_CLASS(EX_Scalars_Array_Table_Data)

 public:
  // A raw pointer that is neither retained when set nor released when replaced. The data set has
  // to outlive its use here, or forget_borrowed_data has to run before it goes away.
  EX_Data *EX_selected_data = nullptr;  // not owned

  EX_Scalars_Array_Table_Data *KOF_init() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t column) override;
  // The description of a column can be written as well as read in this table. Histograms, labels
  // and bars inherit this version, so a change here reaches all of them.
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *title) override;
  // Selecting and editing are two separate brackets. In both, the start names the column and the
  // end takes no argument, so the end has to rely on what the start left behind; calls must
  // therefore come in pairs.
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
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_insert_elements_at(uint32_t kind, uint64_t index) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

  EX_Data *get_EX_selected_data() { return EX_selected_data; }
  void set_EX_selected_data(EX_Data *data) { EX_selected_data = data; }

 protected:
  bool cell_text(uint64_t index, std::string &text) override;
  const char *cell_prompt(uint64_t index) override;
  // Clears the pointer without calling the base class's version. A derived class that borrows
  // further data should clear its own pointer and also call this one, or the selection would be
  // left dangling.
  void forget_borrowed_data() override { EX_selected_data = nullptr; }
  // The element data set shown in a column (nil outside or missing).
  virtual EX_Data *element_for_column(uint32_t column);
  // The array index `EX_update_to_selected_array_index:` takes for a column.
  virtual uint32_t array_index_for_column(uint32_t column);
  // The most columns the table shows.
  virtual uint32_t column_limit() { return 20; }
  // After the element was made current for editing.
  virtual void did_select_for_editing() {}
  // The data set edits of a column go to: the selection of the editing
  // bracket, else the column's element.
  EX_Data *target_for_column(uint32_t column);
  // Index of the last element holding values, EX_NO_INDEX when none.
  uint32_t last_element_holding_values();
};

// Keeps the column mapping, the limit of 20 columns and the cell texts of the scalars table. What
// differs is the work hooked in after an element becomes current for editing and when a change is
// completed.
class EX_Histograms_Table_Data : public EX_Scalars_Array_Table_Data {
  ZQ_DECLARE_CLASS(EX_Histograms_Table_Data)

 public:
  EX_Histograms_Table_Data *KOF_init() override;

 protected:
  void did_select_for_editing() override;
  void complete_change() override;
};

// One column of texts per element (up to 20) of an array data set of labels.
class EX_Labels_Array_Table_Data : public EX_Scalars_Array_Table_Data {
  ZQ_DECLARE_CLASS(EX_Labels_Array_Table_Data)

 public:
  EX_Labels_Array_Table_Data *KOF_init() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  // In spite of the name, the argument is a KOF_String object and not a char pointer. The method
  // below takes a KOF_Widestring, so texts can arrive in either string class and both entries need
  // to stay in step.
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;

 protected:
  const char *cell_prompt(uint64_t index) override;
  bool updates_dependent_values() override { return false; }
};

// Column 0 the bar data set's labels, columns 1 to 20 its scalar elements.
class EX_Bar_Table_Data : public EX_Scalars_Array_Table_Data {
  ZQ_DECLARE_CLASS(EX_Bar_Table_Data)

 public:
  EX_Bar_Table_Data *KOF_init() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  uint32_t get_HK_number_of_columns() override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  // Only number replacement is specific to bars. Text replacement, decoding, insertion and
  // clearing are inherited from the scalars table and depend on the column hooks below to find the
  // right data set.
  void HK_replace_element_at_with_double(uint64_t index, double value) override;

 protected:
  const char *cell_prompt(uint64_t index) override;
  // This and array_index_for_column must agree on the labels in column 0. Column 3, for instance,
  // shows the third scalar element, not the fourth; if only one of the two allowed for the labels,
  // the table would show one data set and make another current for editing.
  EX_Data *element_for_column(uint32_t column) override;
  uint32_t array_index_for_column(uint32_t column) override;
  // One labels column plus 20 scalar columns, so the last valid column index is 20. Raising the
  // scalar limit in the base class does not raise this number.
  uint32_t column_limit() override { return 21; }
  // Holds for every column, the scalar ones included, since the hook is not told which column was
  // edited.
  bool updates_dependent_values() override { return false; }
};
