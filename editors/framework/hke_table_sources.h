// The table data objects that belong to an inspector. The editor table
// source turns the bracket of a table edit into its inspector's change
// bracket (recorded under "Table Edit", the graphic recomputed and
// redisplayed) and shows the edited graphic's name as the table's
// description; the strings source is its one-column form over a list of
// wide strings the inspector keeps, with row numbers, a column title and a
// prompt for empty cells.
#pragma once

#include "engine/tables/hk_table_data.h"

#include <cstdint>
#include <vector>

class KOF_Widestring_List;

// Edit modes of an editor table source.
enum HKE_Table_Edit_Mode : int32_t {
  HKE_TABLE_EDIT_WITH_HISTORY = 1,  // through the owner's change bracket
  HKE_TABLE_EDIT_PANEL = 2,         // through the owner's prepare and commit of a change
};

class HKE_Editor_Table_Source : public HK_Table_Data {
  ZQ_DECLARE_CLASS(HKE_Editor_Table_Source)

  ZQ_Root *editor = nullptr;  // the owning inspector; not retained
  int32_t edit_mode = HKE_TABLE_EDIT_WITH_HISTORY;
  int32_t history_type = -1;
  // Rows a subclass notes during an edit and acts on at its end; -1 none.
  int32_t pending_rows[2] = {-1, -1};
  // The rows marked for removal during the edit, each once: the removal at
  // the end takes exactly these (the rows between two marked rows stay).
  std::vector<uint32_t> marked_rows;

  HKE_Editor_Table_Source *KOF_init() override;
  // Inspectors send it when they attach; the derived tables take their
  // data from the object there.
  virtual void HKE_table_source_attach(ZQ_Root *object) { (void)object; }
  // The inspector binds the source to the edited graphic's source part
  // whenever it loads the graphic's values; the base does nothing.
  virtual void HKE_attach_source(ZQ_Root *source) { HKE_table_source_attach(source); }
  // The shape inspectors' name, sent when they attach to a graphic: the
  // table takes the graphic's source part.
  void HKE_attach_table_source_part(ZQ_Root *source_part) { HKE_attach_source(source_part); }
  virtual uint32_t get_HK_table_data_kind() { return 0; }

  void HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) override;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) override;
  // Only an edit of the data (kind 3) brackets anything.
  void HK_start_access(uint32_t access) override;
  void HK_end_access(uint32_t access) override;
  void HK_start_column_select_at_index(uint32_t) override {}
  void HK_end_column_select() override {}
  void HK_start_column_edit_at_index(uint32_t) override {}
  void HK_end_column_edit() override {}
  uint32_t HK_column_type_at_index(uint32_t) override { return 0; }
  KOF_Collection *HK_column_array_at_index(uint32_t) override { return nullptr; }
  // What an inspector's source cannot hold unless it says otherwise: the
  // operation is reported ("Nonconforming method.") and nothing changes.
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;

  // The table views' names of the contract operations above.
  void HK_copy_column_title(KOF_Widestring *title, uint32_t column) { HK_copy_column_title_into_at_index(title, column); }
  void HK_copy_row_title(KOF_Widestring *title, uint32_t row) { HK_copy_row_title_into_at_index(title, row); }
  void HK_copy_description(KOF_Widestring *description, uint32_t column) {
    HK_copy_column_description_into_at_index(description, column);
  }
  void HK_replace_description(uint32_t column, KOF_Widestring *description) {
    HK_replace_column_description_at_index_with(column, description);
  }
  void HK_begin_column_select(uint32_t column) { HK_start_column_select_at_index(column); }
  void HK_begin_column_edit(uint32_t column) { HK_start_column_edit_at_index(column); }

  ZQ_Root *get_HKE_editor() { return editor; }
  void set_HKE_editor(ZQ_Root *value) { editor = value; }
  int32_t get_HKE_edit_mode() { return edit_mode; }
  void set_HKE_edit_mode(int32_t value) { edit_mode = value; }
  int32_t get_HKE_history_type() { return history_type; }
  void set_HKE_history_type(int32_t value) { history_type = value; }
  int32_t get_HKE_first_pending_row() { return pending_rows[0]; }
  int32_t get_HKE_last_pending_row() { return pending_rows[1]; }
  void set_HKE_pending_rows(int32_t first, int32_t last) { pending_rows[0] = first, pending_rows[1] = last; }
  // Marks a row for removal at the end of the edit (widens the range).
  void HKE_mark_pending_row(uint32_t row);
  // The marked rows, highest first, each once; the marks stay until the
  // bracket ends.
  std::vector<uint32_t> marked_rows_highest_first() const;
  // Empties the range and the marks.
  void HKE_clear_pending_rows();

  // The contract's names of the fields and operations above: the inspector
  // kind (1 graphic inspector, 2 any other), the change kind recorded for a
  // table edit (-1 none), the column layout (1 atomic, 2 component), the
  // columns a layout shows, the element type of imports and the edit
  // brackets.
  int32_t get_HKE_editor_kind() { return edit_mode; }
  void set_HKE_editor_kind(int32_t value) { edit_mode = value; }
  int32_t get_HKE_change_kind() { return history_type; }
  void set_HKE_change_kind(int32_t value) { history_type = value; }
  uint32_t get_HK_column_layout() { return get_HK_element_presentation(); }
  void set_HK_column_layout(uint32_t value) { set_HK_element_presentation(value); }
  uint32_t get_HK_layout_column_count() { return get_HK_preferred_column_count(); }
  uint32_t get_HK_data_element_type() { return get_HK_indigenous_column_type(); }
  void HK_start_operation(uint32_t kind) { HK_start_access(kind); }
  void HK_end_operation(uint32_t kind) { HK_end_access(kind); }
  void HK_copy_column_values(KOF_Double_Array *values, uint32_t column) {
    HK_copy_column_double_values_into_at_index(values, column);
  }
  void HK_copy_instruction(KOF_Widestring *text, uint64_t index) { HK_copy_instruction_into_for_table_index(text, index); }
  void HK_exchange_elements(uint64_t first, uint64_t second) { HK_exchange_element_at_with_element_at(first, second); }
  void HK_replace_description_at_with(uint32_t column, KOF_Widestring *description) {
    HK_replace_column_description_at_index_with(column, description);
  }
};

class HKE_Strings_Table_Source : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Strings_Table_Source)

  KOF_Widestring *title = nullptr;              // owned
  KOF_Widestring_List *strings_list = nullptr;  // not retained

  HKE_Strings_Table_Source *KOF_init() override;
  // The class-wide texts, made once by the class set-up: the prompt "Click
  // To Enter A String" and the empty text new and blanked rows copy.
  static KOF_Widestring *placeholder_text;
  static KOF_Widestring *empty_text;
  static KOF_Widestring *get_HKE_placeholder_text();
  static KOF_Widestring *get_HKE_empty_text();

  void set_HKE_source_owner(KOF_Widestring_List *list) { strings_list = list; }
  KOF_Widestring_List *get_HKE_source_owner() { return strings_list; }
  KOF_Widestring *get_HKE_title_string() { return title; }

  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SINGLE_COLUMN; }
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
  void HK_clear_data(uint32_t mode) override;
  void HK_clear_column_at_index(uint32_t mode, uint32_t column) override;
  void HK_clear_element_at(uint32_t mode, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t mode, uint32_t row) override;
  // The table views' names of the contract operations above.
  void HK_insert_empty_elements_at(uint32_t count, uint64_t index) { HK_insert_elements_at(count, index); }
  void HK_replace_element_at_with_2d_point(uint64_t index, KOT_Point point) { HK_replace_element_at_with_point(index, point); }
  void HK_replace_element_at_with_3d_point(uint64_t index, KOT_Point_3D point) {
    HK_replace_element_at_with_point3d(index, point);
  }
  // Operations a list of strings cannot take: reported, nothing changes.
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;

 protected:
  ~HKE_Strings_Table_Source() override;

 private:
  // Lengthens the list so that `row` exists, new rows empty.
  void grow_to_row(uint32_t row);
  void remove_row(uint32_t row);
  uint32_t count() const;
};

extern "C" {
void HKE_editor_table_source_class_setup(int32_t mode);
void HKE_strings_table_source_class_setup(int32_t mode);
}
