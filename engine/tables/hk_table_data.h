// The table data contract: every table-shaped holder of values (the data
// table's table, the table edit listings bind to, the string-column table,
// the decoder's and chart-code tables, the inspectors' tables) answers these
// operations, and the text coder, table files, converters, formulas, cell
// editors, listings and legends reach a table only through them.
//
// Cells are addressed by one 64-bit table index: the column in the high 32
// bits, the row in the low 32 bits, both from 0. A half of all ones means
// "no column" / "no row" where an operation accepts it. A table size packs
// the same way (columns high, rows low).
//
// Abstract operations send the console's need-to-overload report with the
// note "Abstract base class method called." and answer 0, nil or (for the
// maximum table length) all ones; a reading operation past the data empties
// its destination or answers 0 and never fails.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>

class KOF_Collection;
class KOF_Double_Array;
class KOF_String;
class KOF_String_List;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOF_Widestring_Decoder;
class KOF_Widestring_Encoder;
class KOG_Point3D_Array;
class KOG_Point_Array;
class KOT_Arranger;
struct KOT_Double_Color_Record;

// ---- Table index packing ----
inline constexpr uint32_t HK_TABLE_NO_INDEX = 0xFFFFFFFFu;
inline constexpr uint64_t HK_TABLE_UNBOUNDED = ~uint64_t{0};
constexpr uint64_t HK_table_index(uint32_t column, uint32_t row) {
  return (uint64_t{column} << 32) | row;
}
constexpr uint32_t HK_table_index_column(uint64_t index) { return static_cast<uint32_t>(index >> 32); }
constexpr uint32_t HK_table_index_row(uint64_t index) { return static_cast<uint32_t>(index); }

// ---- Column type codes ----
enum HK_Column_Type : uint32_t {
  HK_COLUMN_TYPE_NONE = 0,
  // Indigenous: the column is a typed value array.
  HK_COLUMN_TYPE_UNSIGNED = 1,
  HK_COLUMN_TYPE_NUMBER = 2,
  HK_COLUMN_TYPE_STRING = 3,
  HK_COLUMN_TYPE_WIDESTRING = 4,
  HK_COLUMN_TYPE_POINT = 5,
  HK_COLUMN_TYPE_POINT3D = 6,
  HK_COLUMN_TYPE_DATE = 7,  // seconds since 1970 in a double array (shares 2's storage)
  HK_COLUMN_TYPE_COLOR = 8,
  // Elemental: handed out element by element as text.
  HK_COLUMN_TYPE_ELEMENTAL_TEXT = 21,
  HK_COLUMN_TYPE_ELEMENTAL_STRING = 22,
  HK_COLUMN_TYPE_ELEMENTAL_NUMBER = 23,
  HK_COLUMN_TYPE_ELEMENTAL_TEXT_2 = 24,
  HK_COLUMN_TYPE_ELEMENTAL_POINT = 25,
  HK_COLUMN_TYPE_ELEMENTAL_POINT3D = 26,
  HK_COLUMN_TYPE_ELEMENTAL_BOUNDS = 27,
  HK_COLUMN_TYPE_TABLE_EDIT_CELL = 51,
};
// Codes 1 to 8.
constexpr bool HK_is_indigenous_column_type(uint32_t type) { return type >= 1 && type <= 8; }

// ---- Element presentation ----
enum HK_Element_Presentation : uint32_t {
  HK_ELEMENT_PRESENTATION_NOT_APPLICABLE = 0,
  HK_ELEMENT_PRESENTATION_ONE_CELL = 1,
  HK_ELEMENT_PRESENTATION_CELL_PER_COMPONENT = 2,
};

// ---- Access kinds of the brackets ----
enum HK_Table_Access : uint32_t {
  HK_TABLE_ACCESS_UPDATE = 1,
  HK_TABLE_ACCESS_SELECT = 2,
  HK_TABLE_ACCESS_EDIT = 3,
};

// ---- Change modes of the clear operations ----
enum HK_Table_Change_Mode : uint32_t {
  HK_TABLE_CHANGE_REMOVE = 1,
  HK_TABLE_CHANGE_EMPTY = 2,
  HK_TABLE_CHANGE_INSERT = 3,
};

// ---- Layout kinds of get_HK_columns_fit_type ----
enum HK_Columns_Fit : uint32_t {
  HK_COLUMNS_FIT_SIDE_BY_SIDE = 1,
  HK_COLUMNS_FIT_SINGLE_COLUMN = 2,
};

class HK_Table_Data_Source : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Table_Data_Source)

  uint32_t element_presentation = HK_ELEMENT_PRESENTATION_NOT_APPLICABLE;  // archived

  HK_Table_Data_Source *KOF_init() override;

  // ---- Identity and presentation ----
  virtual uint32_t get_HK_columns_fit_type();
  virtual uint32_t get_HK_preferred_column_count();
  virtual uint32_t get_HK_indigenous_column_type();
  // The names the table panels and the servers read these by.
  uint32_t HK_columns_fit_type() { return get_HK_columns_fit_type(); }
  uint32_t HK_preferred_column_count() { return get_HK_preferred_column_count(); }
  uint32_t HK_default_decode_type() { return get_HK_indigenous_column_type(); }

  // ---- Titles and prompts (defaults: "1", "Data 1", "1", the prompt) ----
  virtual void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column);
  virtual void HK_replace_column_title_at_index_with(uint32_t column, KOF_Widestring *title);
  virtual void HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column);
  virtual void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description);
  virtual void HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row);
  virtual void HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index);
  void HK_copy_instruction_string(KOF_Widestring *instruction, uint64_t index) {
    HK_copy_instruction_into_for_table_index(instruction, index);
  }

  // ---- Life cycle and binding ----
  virtual void HK_set_column_capacity_hint_enabled(uint32_t count, uint8_t enabled);
  // The object the identifier names, nil here: a table that carries a
  // document identifier of its own answers itself for it.
  virtual ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier);
  virtual void HK_will_update_data();
  virtual void HK_did_update_data(uint32_t access);

  // ---- Brackets (abstract) ----
  virtual void HK_start_access(uint32_t access);
  virtual void HK_end_access(uint32_t access);
  // The table view's names of the access brackets.
  void HK_begin_table_edit(uint32_t access) { HK_start_access(access); }
  void HK_end_table_edit(uint32_t access) { HK_end_access(access); }
  void HK_start_edit_of_kind(uint32_t access) { HK_start_access(access); }
  void HK_end_edit_of_kind(uint32_t access) { HK_end_access(access); }
  void HK_start_column_select(uint32_t column) { HK_start_column_select_at_index(column); }
  void HK_start_column_edit(uint32_t column) { HK_start_column_edit_at_index(column); }
  virtual void HK_start_column_select_at_index(uint32_t column);
  virtual void HK_end_column_select();
  virtual void HK_start_column_edit_at_index(uint32_t column);
  virtual void HK_end_column_edit();
  // The brackets under the names the panels change a table by: a change of
  // a kind (3 a table edit) around the edit of one column.
  void HK_begin_table_change(uint32_t access) { HK_start_access(access); }
  void HK_note_changed_column(uint32_t column) { HK_start_column_edit_at_index(column); }
  void HK_rearrange_changed_column() { HK_end_column_edit(); }
  void HK_end_table_change(uint32_t access) { HK_end_access(access); }

  // ---- Shape (abstract) ----
  virtual uint32_t HK_column_type_at_index(uint32_t column);
  virtual uint32_t get_HK_number_of_columns();
  virtual KOF_Collection *HK_column_array_at_index(uint32_t column);
  virtual uint64_t get_HK_minimum_table_length();
  virtual uint64_t get_HK_maximum_table_length();
  virtual uint32_t HK_number_of_elements_in_column(uint32_t column);

  // ---- Reading (abstract but the edit text) ----
  virtual void HK_copy_element_string(KOF_String *text, uint64_t index);
  virtual void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index);
  virtual void HK_copy_element_edit_widestring(KOF_Widestring *text, uint64_t index);
  virtual void HK_copy_column_unsigned_values_into_at_index(KOF_Unsigned_Array *values, uint32_t column);
  virtual void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column);
  void HK_fill_column_values_at_index(KOF_Double_Array *values, uint32_t column) {
    HK_copy_column_double_values_into_at_index(values, column);
  }
  // A column of HK_TABLE_NO_INDEX stands for the row number counted from 1.
  virtual void HK_copy_points_into_x_column_y_column(KOG_Point_Array *points, uint32_t x_column,
                                                     uint32_t y_column);
  virtual void HK_copy_points3d_into_x_column_y_column_z_column(KOG_Point3D_Array *points, uint32_t x_column,
                                                                uint32_t y_column, uint32_t z_column);

  // ---- Writing (abstract but the edit string) ----
  virtual KOF_Collection *HK_new_column_for_type(uint32_t type);
  virtual uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force);
  virtual void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value);
  virtual void HK_replace_element_at_with_double(uint64_t index, double value);
  // A nil string removes the element.
  virtual void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text);
  virtual void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text);
  virtual void HK_replace_element_at_with_edit_string(uint64_t index, KOF_Widestring *text);
  virtual void HK_replace_element_at_with_point(uint64_t index, KOT_Point point);
  virtual void HK_replace_element_at_with_color(uint64_t index, const KOT_Double_Color_Record *color);
  virtual void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point);
  // The element from its numbers by the column's type: one for a column of
  // numbers, two for points, three for 3-D points; fewer numbers than the
  // type needs, or a column of another type, leave the element alone.
  void HK_replace_element_at_with_values(uint64_t index, KOF_Double_Array *values);
  // Characters taken.
  virtual uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index);

  // ---- Structure (abstract) ----
  virtual void HK_insert_elements_at(uint32_t count, uint64_t index);
  virtual void HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second);
  virtual void HK_clear_data(uint32_t mode);
  virtual void HK_clear_column_at_index(uint32_t mode, uint32_t column);
  virtual void HK_clear_element_at(uint32_t mode, uint64_t index);
  virtual void HK_clear_row_at_index(uint32_t mode, uint32_t row);

  // ---- Arrangers (the graphics bound to columns) ----
  virtual void HK_sort_column_arrangers();
  virtual void HK_release_column_arrangers();

  // ---- Archive and accessors ----
  // table_element_presentation, table_data_reserved_key.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // Virtual: a table that has no presentation of its own answers 0 whoever asks.
  virtual uint32_t get_HK_element_presentation() const { return element_presentation; }
  virtual void set_HK_element_presentation(uint32_t value) { element_presentation = value; }
  // The presentation form under the name the panels use.
  uint32_t get_HK_table_form() const { return get_HK_element_presentation(); }
  void set_HK_table_form(uint32_t value) { set_HK_element_presentation(value); }

  // The prompt shown in an empty cell, "Click To Enter Data" (kept).
  static KOF_Widestring *HK_instruction_prompt();

 protected:
  // The need-to-overload report with "Abstract base class method called.".
  void report_abstract(const char *selector) const;
};

class HK_Table_Data : public HK_Table_Data_Source {
  ZQ_DECLARE_CLASS(HK_Table_Data)

  KOF_Widestring_Encoder *text_encoder = nullptr;  // owned, not archived
  KOF_Widestring_Decoder *text_decoder = nullptr;  // owned, not archived

  HK_Table_Data *KOF_init() override;

  // 21 for every column unless a subclass says otherwise.
  uint32_t HK_column_type_at_index(uint32_t column) override;
  // "Not applicable." and nil.
  KOF_Collection *HK_column_array_at_index(uint32_t column) override;

  // ---- Abstract additions ----
  virtual void HK_decode_columns_from_row_length_column_length_is_transposed(KOF_Widestring *text,
                                                                           uint32_t row_length,
                                                                           uint32_t column_length,
                                                                           uint8_t is_transposed);
  virtual void HK_copy_data_string(uint64_t index, KOF_String *text);
  virtual void HK_copy_column_string_at_index_into(uint32_t column, KOF_String *text);

  // Archives nothing of its own, nor the source's presentation.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Table_Data() override;
};

extern "C" {
void HK_table_data_source_class_setup(int32_t phase);
void HK_table_data_class_setup(int32_t phase);
}
