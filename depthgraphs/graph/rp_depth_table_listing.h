// The table listings of the 3-D data graphics: a 3-D scatter or a 3-D
// point map (surface) fed from the columns of a table edit. The listing is
// the arranger of the graphic's source part: it copies the x, y and z
// columns into the graphic when the table changes, carries the columns'
// unit texts and titles onto the perspective graph's axes and the table's
// name onto its title, and lets the user change or insert one row at a
// time through the Enter Data panel, where a point is typed as three
// blank-separated numbers (a surface in one-column mode takes one value).
//
// RP_Table3D_Listing holds what both share (columns, key table, binding,
// column bookkeeping, following table changes, the row editor);
// RP_Scatter3D_Table and RP_Surface3D_Table add what differs.
#pragma once

#include "engine/tables/listings/hk_data_listing.h"

#include <cstdint>
#include <string>

class KOF_Widestring;
class KOG_Point3D_Array;
class KOT_Event_Record;
class KOT_Number_List_Validator;

// No column / no row.
inline constexpr uint32_t RP_TABLE3D_NONE = 0xFFFFFFFFu;

// What a refused typed entry reports.
inline constexpr const char *RP_SCATTER_POINT_MESSAGE =
    "The scatter point must be three valid decimal numbers separated by a space character.\n";
inline constexpr const char *RP_SURFACE_VALUE_MESSAGE = "The surface graph must be a valid decimal number.\n";
// The console note of a listed graphic outside a graph layer.
inline constexpr const char *RP_TABLE3D_NO_GRAPH_NOTE = "The curve is not in a graph data layer.";

// The validator kind of the row validator (numbers).
inline constexpr uint32_t RP_TABLE3D_ROW_VALIDATOR_KIND = 2;

// The table change kinds a listing follows.
enum RP_Table3D_Change_Kind : uint32_t {
  RP_TABLE3D_CHANGE_UNITS_AND_TITLE = 4,
  RP_TABLE3D_CHANGE_TITLE = 5,
  RP_TABLE3D_CHANGE_RENAME = 7,
  RP_TABLE3D_CHANGE_RETITLE = 11,
  RP_TABLE3D_CHANGE_UNITS = 12,
};

// The table change that the listing opens for each typed entry.
inline constexpr uint32_t RP_TABLE3D_EDIT_CHANGE = 3;

class RP_Table3D_Listing : public HK_Data_Listing {
  ZQ_DECLARE_CLASS(RP_Table3D_Listing)

  uint32_t palette_color_type = 0;
  uint32_t x_column = RP_TABLE3D_NONE;
  uint32_t y_column = RP_TABLE3D_NONE;
  uint32_t z_column = RP_TABLE3D_NONE;
  KOT_Number_List_Validator *row_validator = nullptr;  // owned

  RP_Table3D_Listing *KOF_init() override;

  // ---- Accessors (plain stores) ----
  uint32_t get_RP_palette_color_type() const { return palette_color_type; }
  void set_RP_palette_color_type(uint32_t value) { palette_color_type = value; }
  uint32_t get_RP_x_column() const { return x_column; }
  void set_RP_x_column(uint32_t value) { x_column = value; }
  uint32_t get_RP_y_column() const { return y_column; }
  void set_RP_y_column(uint32_t value) { y_column = value; }
  uint32_t get_RP_z_column() const { return z_column; }
  void set_RP_z_column(uint32_t value) { z_column = value; }
  KOT_Number_List_Validator *get_RP_row_validator() const { return row_validator; }
  // The current row (the listing's edit row).
  uint32_t get_HK_current_row() const { return edit_row; }
  void set_HK_current_row(uint32_t row) { edit_row = row; }

  // ---- The table ----
  // The old table forgets the listing; each set column below the table's
  // column count is bound to it, any other becomes none. Nil unbinds and
  // clears the columns.
  virtual void HK_attach_to_table(HK_Table_Edit *table);
  void set_HK_listed_table(HK_Table_Edit *table) override { HK_attach_to_table(table); }
  // The inspectors' name for the same binding.
  void set_HK_listing_table(HK_Table_Edit *table) { HK_attach_to_table(table); }
  // Unbinds when the identifier is the attached table's.
  virtual void KOT_drop_table(uint64_t identifier);
  void HK_forget_object_with_identifier(uint64_t identifier) override { KOT_drop_table(identifier); }
  // The table forgets the listing when every column it needs is set.
  virtual void RP_detach_from_table();
  virtual void HK_swap_columns_with(uint32_t first, uint32_t second);
  virtual void HK_replace_column_with(uint32_t old_index, uint32_t new_index);
  void HK_columns_exchanged_with(uint32_t first, uint32_t second) override { HK_swap_columns_with(first, second); }
  void HK_column_replaced_by(uint32_t old_index, uint32_t new_index) override { HK_replace_column_with(old_index, new_index); }
  // Brings the current row into view in the table.
  virtual void HK_show_current_row();

  // ---- Following the table ----
  void HK_update_listing() override;
  virtual void HK_apply_table_change();
  virtual void HK_reload_from_table();
  // The table's re-arrangement is a reload.
  void HK_arrange() override { HK_reload_from_table(); }
  virtual void RP_apply_column_units_to_axis(KOT_Graphic_Master *axis, uint32_t column);
  virtual void RP_apply_column_title_to_axis(KOT_Graphic_Master *axis, uint32_t column);

  // ---- Texts ----
  virtual void HK_write_title_text(KOF_Widestring *text);
  virtual void HK_write_info_text(KOF_Widestring *text);
  virtual void HK_write_row_text(KOF_Widestring *text);
  // 0 without a z column, else 1 (and the z column's title, or "Column "
  // and its number, into the text when there is one).
  virtual uint8_t KOT_describe_data(KOF_Widestring *text);
  uint8_t HK_copy_legend_description_into(KOF_Widestring *description) override { return KOT_describe_data(description); }
  void HK_copy_arranger_title_into(KOF_Widestring *title) override { HK_write_title_text(title); }
  void HK_copy_pick_description_into(KOF_Widestring *description) override { HK_write_info_text(description); }
  virtual double HK_row_value(uint32_t row);
  double HK_data_value_at(uint32_t index) override { return HK_row_value(index); }

  // ---- The row editor ----
  virtual void HK_open_row_editor(KOT_Event_Record *event);
  void HK_begin_value_entry_for_event(KOT_Event_Record *event) override { HK_open_row_editor(event); }
  virtual void HK_commit_row_replace(ZQ_Root *selector);
  virtual void HK_commit_row_insert(ZQ_Root *selector);
  virtual void HK_cancel_row_edit(ZQ_Root *selector);
  void HK_enter_data_replace(ZQ_Root *panel) override { HK_commit_row_replace(panel); }
  void HK_enter_data_insert(ZQ_Root *panel) override { HK_commit_row_insert(panel); }
  void HK_enter_data_cancel(ZQ_Root *panel) override { HK_cancel_row_edit(panel); }

  // ---- Archive: palette_color_type, x_column, y_column, z_column ----
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // The perspective graph that holds the listed graphic (the owning graph
  // of its layer), nil when it lies in none.
  KOT_Graphic_Master *RP_listing_graph() const;
  // The axis of a column (x, y or z), nil for any other column.
  KOT_Graphic_Master *RP_axis_of_column(uint32_t column) const;

 protected:
  ~RP_Table3D_Listing() override;
  // Whether every column the listing needs is set (all three here).
  virtual bool columns_complete() const;
  // The points the table's rows hold (nil when the graphic has none).
  virtual KOG_Point3D_Array *listing_points() const;
  // The x, y and z of the points the texts show (without any stacking).
  virtual KOG_Point3D_Array *shown_points() const;
  // The refused-entry message.
  virtual const char *row_message() const { return RP_SCATTER_POINT_MESSAGE; }
  // The column line of the information text.
  void write_column_line(KOF_Widestring *text) const;
  // The table line; false when nothing is written (no table or columns).
  bool write_table_line(KOF_Widestring *text) const;
  // The point line's "X= x ; Y= y ; Z= z" with the mapping's units.
  void append_coordinates(KOF_Widestring *text, double x, double y, double z) const;
  // Whether the formatter of the selector's field refuses the value
  // text; when it does, the message is reported and the field restored.
  bool refuse_typed_entry(ZQ_Root *selector);
  // Three blank-separated tokens into the x, y and z cells of the current
  // row (an insert first makes room), as one change.
  void commit_three_columns(ZQ_Root *selector, bool insert);
  // The formatter the row editor gives the Enter Data panel's field.
  virtual ZQ_Root *row_editor_formatter();
  // The row the edit gesture picked (none when nothing was hit).
  virtual uint32_t picked_row() const;
  // Loads the row validator's element validators from the x, y and z cells.
  void load_row_validator();
  // The enter-data selector of the listed graphic's page, nil without one.
  ZQ_Root *enter_data_selector() const;
  // The source part pulls the new data through the draw part.
  void refresh_graphic() const;
  // The table's title entry of a column ("" when none).
  std::string column_title(uint32_t column) const;
};

class RP_Scatter3D_Table : public RP_Table3D_Listing {
  ZQ_DECLARE_CLASS(RP_Scatter3D_Table)

  RP_Scatter3D_Table *KOF_init() override;
  static KOF_String_List *get_KOF_key_table();
  void HK_write_info_text(KOF_Widestring *text) override;
  void HK_reload_from_table() override;
};

class RP_Surface3D_Table : public RP_Table3D_Listing {
  ZQ_DECLARE_CLASS(RP_Surface3D_Table)

  RP_Surface3D_Table *KOF_init() override;
  static KOF_String_List *get_KOF_key_table();
  void HK_write_info_text(KOF_Widestring *text) override;
  void HK_write_row_text(KOF_Widestring *text) override;
  double HK_row_value(uint32_t row) override;
  void HK_reload_from_table() override;
  void HK_commit_row_replace(ZQ_Root *selector) override;
  void HK_commit_row_insert(ZQ_Root *selector) override;
  void HK_open_row_editor(KOT_Event_Record *event) override;
  void RP_detach_from_table() override;
  // One-column mode: the x or the y column is not set.
  bool RP_is_one_column() const { return x_column == RP_TABLE3D_NONE || y_column == RP_TABLE3D_NONE; }
  // The surface's data type (0 when it has no point map source).
  uint32_t RP_data_type() const;

 protected:
  bool columns_complete() const override { return z_column != RP_TABLE3D_NONE; }
  KOG_Point3D_Array *listing_points() const override;
  KOG_Point3D_Array *shown_points() const override;
  const char *row_message() const override { return RP_SURFACE_VALUE_MESSAGE; }
  ZQ_Root *row_editor_formatter() override;
  uint32_t picked_row() const override;

 private:
  void commit_one_column(ZQ_Root *selector, bool insert);
};

// Shapes n values into a grid: x length × y length (the largest divisor of
// n not above ⌊√n⌋, else ⌊√n⌋ and ⌊n / ⌊√n⌋⌋). No values give 0 × 0.
void RP_surface_grid_shape(uint32_t count, uint32_t *x_length, uint32_t *y_length);

extern "C" void RP_scatter3d_table_class_setup(int32_t phase);
extern "C" void RP_surface3d_table_class_setup(int32_t phase);
