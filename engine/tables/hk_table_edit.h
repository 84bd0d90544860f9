// The table edit: the table data users type into, a spreadsheet of text
// cells kept exactly as typed, column by column (columns may differ in
// length; a missing cell reads as empty text). Every column answers the
// contract type 51, and so does the table as a whole, so a conversion into
// typed columns is refused. Each edit access is one undoable step of the
// table graphic's edit history ("Table Edit", history type 41).
#pragma once

#include "engine/tables/hk_table_data.h"

#include <initializer_list>
#include <string>
#include <vector>

class KOF_Object_Array;
class KOF_Unsigned_Array;
class KOF_Widestring_List;
class KOT_Arranger;
class KOT_Graphic_Master;

// What the table edit tells the arrangers bound to its columns (the
// listings take it on); each operation here sends the need-to-overload
// report. An arranger without it is only re-arranged (KOT_arrange).
class HK_Column_Arranger_Interface {
 public:
  virtual void HK_arrange();
  virtual void HK_columns_exchanged_with(uint32_t first, uint32_t second);
  virtual void HK_column_replaced_by(uint32_t old_index, uint32_t new_index);

 protected:
  virtual ~HK_Column_Arranger_Interface() = default;
};

// The table edit's own column types.
enum HK_Table_Edit_Column_Type : uint32_t {
  HK_TABLE_EDIT_COLUMN_PLAIN = 0,
  HK_TABLE_EDIT_COLUMN_TEXT = 1,
  HK_TABLE_EDIT_COLUMN_NUMBER = 2,
  HK_TABLE_EDIT_COLUMN_DATE = 3,
};

// Table operations that make the end of an access refresh the title label.
inline constexpr uint32_t HK_TABLE_OPERATION_RENAME = 7;
inline constexpr uint32_t HK_TABLE_OPERATION_RETITLE = 11;

class HK_Table_Edit : public HK_Table_Data {
  ZQ_DECLARE_CLASS(HK_Table_Edit)

  KOT_Graphic_Master *table_graphic = nullptr;  // not retained
  uint8_t uses_validators = 1;
  uint32_t table_operation = 0;
  uint32_t edited_column = HK_TABLE_NO_INDEX;
  KOF_Widestring *table_name = nullptr;  // owned
  KOF_Widestring *validator_text = nullptr;  // owned; what a handed-out validator is loaded with
  uint64_t table_identifier = 0;
  uint8_t arrangement_pending = 0;
  // Set while the edit step of a new representation is recorded: that
  // step notes the columns' representation counts (not archived).
  uint8_t notes_representations = 0;
  // The per-column lists, one place per column, in parallel: they grow,
  // shrink, insert and exchange together (the cell validators do not
  // exchange). The object arrays retain what they hold.
  KOF_Object_Array *column_lists = nullptr;          // a wide-string list of cells, or nil
  KOF_Widestring_List *column_titles = nullptr;
  KOF_Unsigned_Array *column_types = nullptr;        // table-edit column types
  KOF_Object_Array *string_validators = nullptr;     // for type 1, or nil
  KOF_Object_Array *number_validators = nullptr;     // for type 2, or nil
  KOF_Object_Array *date_validators = nullptr;       // for type 3, or nil
  KOF_Object_Array *column_value_records = nullptr;  // coded value records, or nil
  KOF_Object_Array *cell_validators = nullptr;       // general string validators made on first use
  // Per column an object array (not owning) of the arrangers bound to it, or nil.
  KOF_Object_Array *column_arrangers = nullptr;
  // Graphs whose axes autoscale at the end of the access (not owning).
  KOF_Object_Array *graphs_to_refresh = nullptr;

  HK_Table_Edit *KOF_init() override;

  // ---- The contract as the table edit answers it ----
  uint32_t get_HK_columns_fit_type() override { return HK_COLUMNS_FIT_SIDE_BY_SIDE; }
  uint32_t get_HK_indigenous_column_type() override { return HK_COLUMN_TYPE_TABLE_EDIT_CELL; }
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_TABLE_EDIT_CELL; }
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_replace_column_title_at_index_with(uint32_t column, KOF_Widestring *title) override;
  void HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) override;
  void HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) override;
  // The table edit itself for its table identifier, else nil.
  ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier) override;
  // A new table identifier from the table graphic's document; 0 without one.
  void HK_will_update_data() override;
  void HK_start_access(uint32_t access) override;
  void HK_end_access(uint32_t access) override;
  void HK_start_column_select_at_index(uint32_t) override {}
  void HK_end_column_select() override {}
  void HK_start_column_edit_at_index(uint32_t column) override;
  void HK_end_column_edit() override;
  uint32_t get_HK_number_of_columns() override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override { return HK_TABLE_UNBOUNDED; }
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  // The column's own wide-string list of cells (nil for a missing column).
  KOF_Collection *HK_column_array_at_index(uint32_t column) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_element_edit_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_unsigned_values_into_at_index(KOF_Unsigned_Array *values, uint32_t column) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) override;
  void HK_copy_points_into_x_column_y_column(KOG_Point_Array *points, uint32_t x_column, uint32_t y_column) override;
  void HK_copy_points3d_into_x_column_y_column_z_column(KOG_Point3D_Array *points, uint32_t x_column,
                                                        uint32_t y_column, uint32_t z_column) override;
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  void HK_replace_element_at_with_edit_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  // "Nonconforming method.": nothing stored.
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  void HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) override;
  void HK_clear_data(uint32_t mode) override;
  void HK_clear_column_at_index(uint32_t mode, uint32_t column) override;
  void HK_clear_element_at(uint32_t mode, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t mode, uint32_t row) override;

  // ---- Column bindings ----
  // Binds an arranger to a column (the listings register themselves).
  void HK_add_arranger_to_column(KOT_Arranger *arranger, uint32_t column);
  // Arrangers add their graphs while they re-arrange.
  void HK_add_graph_to_refresh(KOT_Graphic_Master *graph);
  void HK_mark_column_arrangers();
  void HK_remove_column_graphics_at_index(uint32_t column);
  void HK_remove_column_arranger(KOT_Arranger *arranger);
  void HK_sort_column_arrangers() override;
  void HK_release_column_arrangers() override;
  // Public objects belong to the public graphics library; these report.
  void HK_attach_public_objects_of_column_graphics();
  void HK_release_public_objects_of_column_graphics();
  // The table inspector's names for the two: its representations (the
  // graphics bound to columns, their layers and graphs) take events or
  // stop taking them.
  void HK_enable_representation_events() { HK_attach_public_objects_of_column_graphics(); }
  // The edit access (3) of a new representation: its history step notes
  // each column's representation count, and going back to it takes away
  // the representations bound since (graphics and list entries).
  void HK_start_representation_access();
  void HK_disable_representation_events() { HK_release_public_objects_of_column_graphics(); }
  // The arrangers bound to a column (empty beyond the columns).
  uint32_t HK_arranger_count_of_column(uint32_t column) const;

  // ---- The listings' names for the same operations ----
  // Removes a listing from every column's list.
  void HK_remove_listing(KOT_Arranger *listing) { HK_remove_column_arranger(listing); }
  // The x, y and z columns as 3-D points: as many as the shortest column
  // has cells; the array stays empty without a z column.
  void HK_copy_columns_into_x_y_z(KOG_Point3D_Array *points, uint32_t x_column, uint32_t y_column, uint32_t z_column) {
    HK_copy_points3d_into_x_column_y_column_z_column(points, x_column, y_column, z_column);
  }
  // The cell's text as typed (growing the column); nil removes the cell.
  void HK_set_cell_text_text(uint64_t index, KOF_Widestring *text) { HK_replace_element_at_with_edit_string(index, text); }
  // The format object of the cell's column, loaded with the cell's text.
  ZQ_Root *HK_cell_format_at(uint64_t index) { return HK_validator_for_table_index(index); }

  // ---- The spreadsheet inspector's names for the same fields ----
  KOF_Object_Array *get_HK_column_cell_lists() const { return column_lists; }
  KOF_Widestring_List *get_HK_column_headers() const { return column_titles; }
  KOF_Object_Array *get_HK_text_formatters() const { return string_validators; }
  KOF_Object_Array *get_HK_number_formatters() const { return number_validators; }
  KOF_Object_Array *get_HK_date_formatters() const { return date_validators; }
  KOF_Object_Array *get_HK_column_formulas() const { return column_value_records; }
  KOF_Widestring *get_HK_table_title() const { return table_name; }
  uint8_t get_HK_does_formatting() const { return uses_validators; }
  void set_HK_does_formatting(uint8_t flag) { uses_validators = flag ? 1 : 0; }
  void HK_ensure_column(uint32_t column) { HK_ensure_column_at_index(column); }
  void HK_mark_all_arrangers() { HK_mark_column_arrangers(); }
  void HK_release_representations() { HK_release_column_arrangers(); }
  // The cell's text through its column's formatter when formatting is on.
  void HK_copy_display_text_cell(KOF_Widestring *text, uint64_t index) { HK_copy_element_display_string(text, index); }
  // The typed text into the cell (the column grows; nil removes the cell).
  void HK_store_cell_text(uint64_t index, KOF_Widestring *text) { HK_replace_element_at_with_edit_string(index, text); }
  // The rows of a text column in case-insensitive order.
  void HK_lexical_order_index_column(KOF_Unsigned_Array *order, uint32_t column) {
    HK_copy_column_unsigned_values_into_at_index(order, column);
  }

  // ---- Validators ----
  // Sets the column's validator for a table-edit type (1 text, 2 number,
  // 3 date); the inspectors fill them. Retained; nil removes it.
  void HK_set_validator_for_column_type(ZQ_Root *validator, uint32_t column, uint32_t type);
  // The validator the column's cells go through (validator choice), nil for none.
  ZQ_Root *HK_validator_of_column(uint32_t column) const;
  // The validator of the cell's column loaded with the cell's text (nil
  // text beyond the column's end): the column's type validator, else its
  // general string validator; nil beyond the columns.
  ZQ_Root *HK_validator_for_table_index(uint64_t index);

  // ---- Its own ----
  void HK_ensure_column_at_index(uint32_t column);
  void HK_copy_element_display_string(KOF_Widestring *text, uint64_t index);

  // ---- Accessors ----
  // The per-column lists themselves (the inspectors fill the validator
  // lists and the column types through them).
  KOF_Object_Array *get_HK_column_graphic_lists() const { return column_lists; }
  KOF_Widestring_List *get_HK_column_titles() const { return column_titles; }
  KOF_Unsigned_Array *get_HK_column_types() const { return column_types; }
  KOF_Object_Array *get_HK_string_validators() const { return string_validators; }
  KOF_Object_Array *get_HK_number_validators() const { return number_validators; }
  KOF_Object_Array *get_HK_date_validators() const { return date_validators; }
  KOF_Object_Array *get_HK_column_value_records() const { return column_value_records; }
  KOF_Object_Array *get_HK_column_arrangers() const { return column_arrangers; }
  KOF_Object_Array *get_HK_graphs_to_refresh() const { return graphs_to_refresh; }
  KOT_Graphic_Master *get_HK_table_graphic() const { return table_graphic; }
  void set_HK_table_graphic(KOT_Graphic_Master *graphic) { table_graphic = graphic; }
  uint8_t get_HK_uses_validators() const { return uses_validators; }
  void set_HK_uses_validators(uint8_t flag) { uses_validators = flag; }
  uint32_t get_HK_table_operation() const { return table_operation; }
  void set_HK_table_operation(uint32_t operation) { table_operation = operation; }
  uint32_t get_HK_edited_column_index() const { return edited_column; }
  // The change under way (0 none) and the column it concerns.
  uint32_t get_HK_table_change_kind() const { return table_operation; }
  uint32_t get_HK_changed_column() const { return edited_column; }
  void set_HK_changed_column(uint32_t column) { edited_column = column; }
  // The per-column format kinds (1 text, 2 number, 3 date) and the format
  // objects of each kind.
  KOF_Unsigned_Array *get_HK_column_kinds() const { return column_types; }
  KOF_Object_Array *get_HK_kind1_column_formats() const { return string_validators; }
  KOF_Object_Array *get_HK_kind2_column_formats() const { return number_validators; }
  KOF_Object_Array *get_HK_kind3_column_formats() const { return date_validators; }
  // The graphs the table rescales when the change under way ends.
  KOF_Object_Array *get_HK_graphs_to_rescale() const { return graphs_to_refresh; }
  uint64_t get_HK_table_identifier() const { return table_identifier; }
  void set_HK_table_identifier(uint64_t identifier) { table_identifier = identifier; }
  // The column's table-edit type (0 beyond the columns).
  uint32_t HK_edit_type_of_column(uint32_t column) const;
  // The table's own name (shown as the table graphic's title label).
  KOF_Widestring *get_HK_table_name() const { return table_name; }
  void set_HK_table_name(KOF_Widestring *name);

  // ---- Archive: the ten keys, in order ----
  // table_edit_name, table_edit_columns, table_edit_column_titles,
  // table_edit_uses_validators, table_edit_column_types,
  // table_edit_string_validators, table_edit_number_validators,
  // table_edit_date_validators, table_edit_value_records,
  // table_edit_identifier (left out of table-edit history entries).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  void HK_set_edit_type_of_column(uint32_t column, uint32_t type);

 protected:
  ~HK_Table_Edit() override;
  // The number of column places (the cell lists' length).
  uint32_t places() const;
  // The column's cell list, nil for a missing column.
  KOF_Widestring_List *cells_of(uint32_t column) const;
  // The cell's text in UTF-8; false when there is no such cell.
  bool cell_text(uint64_t index, std::string *text) const;
  // The cell itself, nil when there is no such cell.
  KOF_Widestring *cell_at(uint64_t index) const;
  // Operations 7 and 11: the table name to the graphic's title label.
  void refresh_title_label();
  KOF_Object_Array *arrangers_at(uint32_t column) const;
  ZQ_Root *validator_of_type(uint32_t column, uint32_t type) const;
  // Every per-column list grows to `count` places.
  void grow_places(uint32_t count);
  void insert_place(uint32_t column);
  void remove_place(uint32_t column);
  void exchange_places(uint32_t first, uint32_t second);
  void report_nonconforming(const char *selector);
  // needs_arranging on every arranger of the column; pending when any.
  void mark_column(uint32_t column);
  // The arrangers of the columns, each once.
  std::vector<KOT_Arranger *> arrangers_of(std::initializer_list<uint32_t> columns_named) const;
  void arrange_pending();
  // Takes the arranger's graphic out of its layer (nothing when the graphic
  // is no longer listed there); the arranger stays in the column lists.
  void remove_arranger_graphic(KOT_Arranger *arranger);
  // After an undone or redone edit: the representations bound since the
  // step was recorded (beyond each column's recorded arranger count) go,
  // graphic and list entries, so that the page is as it was.
  void remove_arrangers_beyond(KOF_Unsigned_Array *counts);
};

extern "C" void HK_table_edit_class_setup(int32_t phase);
