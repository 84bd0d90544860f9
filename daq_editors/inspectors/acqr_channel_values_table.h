// The voltage-to-physical map of one channel as a table: one column of
// "V P" texts, or two columns of V values and P values, and the user's
// edits turned into changes of the map's points. The owner (the channel
// derivation page) answers the current map by name (ACQR_current_data_map)
// and is told when rows were removed (ACQR_note_data_map_change:).
#pragma once

#include "engine/tables/hk_table_data.h"

#include <cstdint>

class KOG_Point_Array;

// The table form that shows V and P in columns of their own; any other
// form shows one "V P" column.
inline constexpr uint32_t ACQR_VALUES_TABLE_TWO_COLUMNS = 2;
inline constexpr uint32_t ACQR_VALUES_TABLE_ONE_COLUMN = 1;
// How far a typed row may grow a map, by default.
inline constexpr uint32_t ACQR_DEFAULT_DATA_MAP_POINT_LIMIT = 100000;

class ACQR_Channel_Values_Table : public HK_Table_Data {
  ZQ_DECLARE_CLASS(ACQR_Channel_Values_Table)

 public:
  ZQ_Root *owner_editor = nullptr;  // not owned
  int32_t marked_first = -1;
  int32_t marked_last = -1;
  uint32_t table_form = ACQR_VALUES_TABLE_ONE_COLUMN;

  ACQR_Channel_Values_Table *KOF_init() override;

  ZQ_Root *get_ACQR_owner_editor() const { return owner_editor; }
  void set_ACQR_owner_editor(ZQ_Root *owner) { owner_editor = owner; }
  uint32_t get_ACQR_table_form() const { return table_form; }
  void set_ACQR_table_form(uint32_t form) { table_form = form; }
  // The most points a typed row may grow the map to (a setting).
  static uint32_t get_ACQR_data_map_point_limit();
  static void set_ACQR_data_map_point_limit(uint32_t limit);
  // The owner's current map (nil without an owner or map).
  KOG_Point_Array *ACQR_current_data_map();

  // ---- Shape and titles ----
  uint32_t get_HK_columns_fit_type() override;
  uint32_t get_HK_preferred_column_count() override;
  uint32_t get_HK_default_decode_type();
  uint32_t HK_column_type_at_index(uint32_t column) override;
  uint32_t get_HK_number_of_columns() override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;

  // ---- Reading ----
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;

  // ---- Writing ----
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;

  // ---- Structure ----
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_clear_data(uint32_t mode) override;
  void HK_clear_column_at_index(uint32_t mode, uint32_t column) override;
  void HK_clear_element_at(uint32_t mode, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t mode, uint32_t row) override;
  void ACQR_mark_row(uint32_t row);

  // ---- Brackets ----
  void HK_start_access(uint32_t access) override;
  void HK_end_access(uint32_t access) override;
  void HK_start_column_select_at_index(uint32_t column) override;
  void HK_end_column_select() override;
  void HK_start_column_edit_at_index(uint32_t column) override;
  void HK_end_column_edit() override;

 private:
  uint32_t decode_run_into_element(const char *text, uint32_t length, uint64_t index);
  bool is_two_columns() const { return table_form == ACQR_VALUES_TABLE_TWO_COLUMNS; }
  uint32_t column_count() const { return is_two_columns() ? 2 : 1; }
  // Grows the map with zero points so that row exists; NO (with a report)
  // past the point limit.
  bool grow_to_row(KOG_Point_Array *map, uint32_t row);
  void report_nonconforming(const char *selector);
  void empty_text_at(KOG_Point_Array *map, uint32_t column, uint32_t row);
};

extern "C" void ACQR_channel_values_table_class_setup(int32_t phase);
