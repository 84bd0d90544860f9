// The chart tasks' table sources: every chart task shows its data set in
// the engine's table through one of these. EX_Elemental_Table_Data holds
// what the members share: the task and data set it is bound to, cell text
// and number parsing, storing at a row (growing the data set and padding
// the gap), deferred removal intervals and the one update step that ends
// every change (derived values, graph redraw, data-set save). Operations a
// member does not support write the console's "Nonconforming method."
// report and change nothing.
#pragma once

#include "engine/tables/hk_table_data.h"

#include <cstdint>
#include <string>

class EX_Chart_Task_View_Controller;
class EX_Data;

// Reasons of the change brackets (start and end access).
constexpr uint32_t EX_TABLE_REASON_READ = 2;
constexpr uint32_t EX_TABLE_REASON_CHANGE = 3;
// Element types of point tables.
constexpr uint32_t EX_ELEMENT_TYPE_ONE_CELL = 1;
constexpr uint32_t EX_ELEMENT_TYPE_CELL_PER_COORDINATE = 2;
// The empty number of a cell.
extern const double EX_EMPTY_NUMBER;

// The most rows a table edit may grow a data set to; an edit past it is
// refused with a console line and changes nothing. 0 restores the
// default, 1,000,000.
void EX_set_table_row_cap(uint32_t rows);
uint32_t EX_table_row_cap();

// Rows (or columns) recorded for removal at the end of a change.
struct EX_Index_Interval {
  uint32_t start = 0xFFFFFFFFu;
  uint32_t end = 0xFFFFFFFFu;
  bool empty() const { return start == 0xFFFFFFFFu; }
  void clear() { start = end = 0xFFFFFFFFu; }
  void widen(uint32_t index) {
    if (start == 0xFFFFFFFFu || start > index) start = index;
    if (end == 0xFFFFFFFFu || end < index) end = index;
  }
  bool contains(uint32_t index) const { return !empty() && index >= start && index <= end; }
};

class EX_Elemental_Table_Data : public HK_Table_Data {
  ZQ_DECLARE_CLASS(EX_Elemental_Table_Data)

 public:
  EX_Chart_Task_View_Controller *EX_task = nullptr;  // not owned
  EX_Data *EX_task_data = nullptr;                   // not owned

  EX_Elemental_Table_Data *KOF_init() override;

  EX_Chart_Task_View_Controller *get_EX_task() { return EX_task; }
  void set_EX_task(EX_Chart_Task_View_Controller *task) { EX_task = task; }
  EX_Data *get_EX_task_data() { return EX_task_data; }
  // Re-binding forgets every data set borrowed from the old one.
  void set_EX_task_data(EX_Data *data) {
    forget_borrowed_data();
    EX_task_data = data;
  }
  // The element type the source keeps and archives (1 one cell per point,
  // 2 one column per coordinate).
  virtual uint32_t get_HK_table_element_type() { return get_HK_element_presentation(); }
  virtual void set_HK_table_element_type(uint32_t type) { set_HK_element_presentation(type); }

  // ---- The table protocol under the names the chart tasks use; each
  // forwards to the engine's operation of the same meaning ----
  virtual uint32_t get_HK_table_layout() { return get_HK_columns_fit_type(); }
  virtual uint32_t get_HK_visible_column_count() { return get_HK_preferred_column_count(); }
  virtual uint32_t get_HK_transfer_value_type() { return get_HK_indigenous_column_type(); }
  virtual void HK_copy_column_header_at_index(KOF_Widestring *header, uint32_t column) {
    HK_copy_column_title_into_at_index(header, column);
  }
  virtual void HK_copy_column_title_at_index(KOF_Widestring *title, uint32_t column) {
    HK_copy_column_description_into_at_index(title, column);
  }
  virtual void HK_set_column_title_at_index_from(uint32_t column, KOF_Widestring *title) {
    HK_replace_column_description_at_index_with(column, title);
  }
  virtual void HK_copy_row_header_at_index(KOF_Widestring *header, uint32_t row) {
    HK_copy_row_title_into_at_index(header, row);
  }
  virtual void HK_copy_cell_prompt_at_index(KOF_Widestring *prompt, uint64_t index) {
    HK_copy_instruction_into_for_table_index(prompt, index);
  }
  virtual void HK_will_change_data(uint32_t reason) { HK_start_access(reason); }
  virtual void HK_did_change_data(uint32_t reason) { HK_end_access(reason); }
  virtual void HK_begin_reading_column(uint32_t column) { HK_start_column_select_at_index(column); }
  virtual void HK_end_reading_column() { HK_end_column_select(); }
  virtual void HK_begin_editing_column(uint32_t column) { HK_start_column_edit_at_index(column); }
  virtual void HK_end_editing_column() { HK_end_column_edit(); }
  virtual void HK_copy_column_values_at_index(KOF_Double_Array *values, uint32_t column) {
    HK_copy_column_double_values_into_at_index(values, column);
  }
  virtual void HK_replace_element_at_with_3d_point(uint64_t index, KOT_Point_3D point) {
    HK_replace_element_at_with_point3d(index, point);
  }
  virtual void HK_insert_element_at(uint32_t kind, uint64_t index) { HK_insert_elements_at(kind, index); }

  // ---- Common answers ----
  uint32_t get_HK_columns_fit_type() override;
  uint32_t get_HK_preferred_column_count() override;
  uint32_t get_HK_indigenous_column_type() override;
  // Header and editable title: members answer; nothing here.
  void HK_copy_column_title_into_at_index(KOF_Widestring *header, uint32_t column) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *title) override;
  void HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) override;
  void HK_start_access(uint32_t reason) override;
  void HK_end_access(uint32_t reason) override;
  void HK_start_column_select_at_index(uint32_t column) override;
  void HK_end_column_select() override;
  void HK_start_column_edit_at_index(uint32_t column) override;
  void HK_end_column_edit() override;
  KOF_Collection *HK_column_array_at_index(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;
  void HK_insert_elements_at(uint32_t kind, uint64_t index) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

  // The update step that ends a change: the member's completion, derived
  // values (when the member has them), graph, save.
  virtual void EX_update_after_change();

 protected:
  // The cell's text; false when the cell is outside the data.
  virtual bool cell_text(uint64_t index, std::string &text);
  // The prompt of an empty cell.
  virtual const char *cell_prompt(uint64_t index);
  // Forgets the element data sets a member holds from the data set (its
  // selection, its references): clearing the data set releases them.
  virtual void forget_borrowed_data() {}
  // Member-specific completion before the common update steps.
  virtual void complete_change() {}
  // Whether the update step recomputes the data set's derived values.
  virtual bool updates_dependent_values() { return true; }
  // The data set whose derived values the update step recomputes.
  virtual EX_Data *changed_data() { return EX_task_data; }

  // The graph redraw and the data-set save of the update step.
  void redraw_graph();
  void save_data(EX_Data *data);
  // The "Nonconforming method." report.
  void report_nonconforming(const char *selector) const;
  // False (with a console line) when growing to row `row` would pass the cap.
  bool row_allowed(uint32_t row) const;

  // Number text as the table shows it.
  static void append_number(std::string &text, double value);
  // A number at text[at..]; answers the characters used (0 none).
  static uint32_t parse_number(const char *text, uint32_t length, double *value);
  // Up to `count` coordinates separated by anything that cannot start a
  // number; answers the characters from the start to the end of the last
  // coordinate, 0 unless every coordinate was read.
  static uint32_t parse_coordinates(const char *text, uint32_t length, double *values, uint32_t count);
};
