// The layer inspector's bounds table and the read-only graphics status
// table. The bounds table shows, for each graphic of a list, its reference
// rectangle as X-Min, X-Max, Y-Min, Y-Max: in one column of four numbers
// (layout kind 1) or in four columns of one number (layout kind 2); a
// typed cell reframes the graphic. The graphics table shows twelve rows of
// text and takes no edit.
#pragma once

#include "editors/framework/hke_table_sources.h"
#include "engine/tables/hk_table_data.h"

#include <cstdint>

class HK_Graphic_List;

class HKE_Bounds_Table : public HK_Table_Data {
  ZQ_DECLARE_CLASS(HKE_Bounds_Table)

  uint32_t layout_kind = 1;
  ZQ_Root *editor = nullptr;             // the inspector; not retained
  HK_Graphic_List *bounds_list = nullptr;  // not retained

  HKE_Bounds_Table *KOF_init() override;
  uint32_t get_HK_layout_kind() const { return layout_kind; }
  void set_HK_layout_kind(uint32_t value) { layout_kind = value; }
  ZQ_Root *get_HKE_editor() const { return editor; }
  void set_HKE_editor(ZQ_Root *value) { editor = value; }
  HK_Graphic_List *get_HKE_bounds_list() const { return bounds_list; }
  void set_HKE_bounds_list(HK_Graphic_List *list) { bounds_list = list; }

  uint32_t get_HK_columns_fit_type() override { return 2; }
  uint32_t get_HK_fitted_column_count();
  uint32_t get_HK_preferred_column_count() override { return get_HK_fitted_column_count(); }
  uint32_t get_HK_import_element_kind();
  uint32_t get_HK_number_of_columns() override;
  uint32_t HK_column_type_at_index(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) override;
  void HK_copy_row_title_row(KOF_Widestring *title, uint32_t row) { HK_copy_row_title_into_at_index(title, row); }
  // The empty cells' prompts.
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) override;
  void HK_copy_empty_cell_prompt_column(KOF_Widestring *prompt, uint32_t column);
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  // The characters read when the bounds were applied, else 0.
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  // A cell edit (kind 3) is one change of the inspector.
  void HK_start_access(uint32_t access) override;
  void HK_end_access(uint32_t access) override;
  // The table control's names for the same brackets.
  void HK_begin_table_update(uint32_t kind) { HK_start_access(kind); }
  void HK_end_table_update(uint32_t kind) { HK_end_access(kind); }
  void HK_start_column_select_at_index(uint32_t) override {}
  void HK_end_column_select() override {}
  void HK_start_column_edit_at_index(uint32_t) override {}
  void HK_end_column_edit() override {}
  void HK_insert_elements_at(uint32_t, uint64_t) override {}
  void HK_clear_data(uint32_t) override {}
  void HK_clear_column_at_index(uint32_t, uint32_t) override {}
  void HK_clear_element_at(uint32_t, uint64_t) override {}
  void HK_clear_row_at_index(uint32_t, uint32_t) override {}
  KOF_Collection *HK_column_array_at_index(uint32_t) override { return nullptr; }
  // What bounds cannot hold: "Nonconforming method.", nothing changes.
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;
  void HK_replace_element_at_with_color(uint64_t index, const KOT_Double_Color_Record *color) override;

 private:
  // Reads 8-bit text into the row's graphic; answers the characters read
  // when applied, else 0.
  uint32_t apply(uint64_t index, const char *text);
};

// Twelve rows of the strings given to it; nothing can be typed in.
class HKE_Layer_Graphics_Table : public HKE_Strings_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Layer_Graphics_Table)

  KOF_Widestring *table_title = nullptr;  // owned: the first column's title

  // Titled "Selected/Draw" until its owner names it.
  HKE_Layer_Graphics_Table *KOF_init() override;
  void set_HKE_table_title(KOF_Widestring *title);
  KOF_Widestring *get_HKE_table_title() { return table_title; }
  void HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t column) override;
  uint32_t get_HK_import_element_kind() { return 0; }
  // Every empty cell prompts "Click To Focus".
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) override;
  void HK_copy_empty_cell_prompt_column(KOF_Widestring *prompt, uint32_t column);
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) override;
  void HK_clear_data(uint32_t mode) override;
  void HK_clear_column_at_index(uint32_t mode, uint32_t column) override;
  void HK_clear_element_at(uint32_t mode, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t mode, uint32_t row) override;

 protected:
  ~HKE_Layer_Graphics_Table() override;
};

inline constexpr uint32_t HKE_LAYER_GRAPHICS_TABLE_ROWS = 12;

extern "C" void HKE_layer_tables_class_setup(int32_t mode);
