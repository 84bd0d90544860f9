// The public data table: the table view of the engine's data-table
// graphic. It holds the table data shown, the engine-drawn controls that
// scroll it (slider, stepper and text field for the first visible row and
// the same for the first visible column, counted from 1 on screen), the
// edit menu, the cell editors and the table's text coder. Scrolling state
// lives in the table source; this object mirrors it in the controls and
// keeps the offset limits.
//
// The table graphic's source, its event qualifier and the cell editors are
// reached through the interfaces they take on (the table view's names of
// their operations); the qualifier reaches this object as its table
// controller.
#pragma once

#include "engine/public/zqpublic_graphs.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"

class HK_Table_Data;
class KOF_String;

// Editing flags that let the offsets run past the data while refreshing.
inline constexpr uint32_t HK_TABLE_REFRESH_EDIT_FLAGS = 0x101;
// Room to scroll past the data while editing.
inline constexpr uint32_t HK_TABLE_EDIT_ROOM = 20;
// The largest first visible column the column controls accept (1-based).
inline constexpr uint32_t HK_TABLE_LARGEST_COLUMN = 1000000;

class ZQPUBLIC_DataTable : public ZQPUBLIC_Group, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQPUBLIC_DataTable)

  ZQ_Root *table_data = nullptr;                // not owned
  ZQ_Root *row_offset_slider = nullptr;         // public slider control; not owned
  ZQ_Root *row_offset_text_field = nullptr;     // interface-kit text field; not owned
  ZQ_Root *row_offset_stepper = nullptr;        // public stepper control; not owned
  ZQ_Root *column_offset_slider = nullptr;      // not owned
  ZQ_Root *column_offset_text_field = nullptr;  // not owned
  ZQ_Root *column_offset_stepper = nullptr;     // not owned
  ZQ_Root *edit_menu = nullptr;                 // public menu control; not owned
  ZQ_Root *data_cell_editor = nullptr;          // not owned
  ZQ_Root *header_cell_editor = nullptr;        // not owned
  ZQ_Root *table_text = nullptr;                // owned
  ZQ_Root *file_transfer = nullptr;             // owned
  ZQ_Root *table_graphic = nullptr;             // the master; not owned
  ZQ_Root *HKDN_table_view = nullptr;
  ZQ_Root *HKDN_table_view_controller = nullptr;
  uint32_t row_offset_limit = HK_TABLE_EDIT_ROOM;
  uint32_t column_offset_limit = HK_TABLE_EDIT_ROOM;

  const char *HK_public_title() override { return "Data Table"; }
  ZQPUBLIC_DataTable *init_HK_with_master(ZQ_Root *master) override;
  // The data tables' event qualifier (made by class name, so nothing while
  // no loaded class has it) when there is no behaviour yet.
  void HK_ensure_event_qualifier() override;
  // The table event qualifier's answer; without one, the public object's own.
  uint32_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

  // ---- Plain accessors (storing a control does not wire it) ----
  ZQ_Root *get_HK_row_offset_slider() const { return row_offset_slider; }
  void set_HK_row_offset_slider(ZQ_Root *value) { row_offset_slider = value; }
  ZQ_Root *get_HK_row_offset_text_field() const { return row_offset_text_field; }
  void set_HK_row_offset_text_field(ZQ_Root *value) { row_offset_text_field = value; }
  ZQ_Root *get_HK_row_offset_stepper() const { return row_offset_stepper; }
  void set_HK_row_offset_stepper(ZQ_Root *value) { row_offset_stepper = value; }
  ZQ_Root *get_HK_column_offset_slider() const { return column_offset_slider; }
  void set_HK_column_offset_slider(ZQ_Root *value) { column_offset_slider = value; }
  ZQ_Root *get_HK_column_offset_text_field() const { return column_offset_text_field; }
  void set_HK_column_offset_text_field(ZQ_Root *value) { column_offset_text_field = value; }
  ZQ_Root *get_HK_column_offset_stepper() const { return column_offset_stepper; }
  void set_HK_column_offset_stepper(ZQ_Root *value) { column_offset_stepper = value; }
  ZQ_Root *get_HK_edit_menu() const { return edit_menu; }
  void set_HK_edit_menu(ZQ_Root *value) { edit_menu = value; }
  // The data shown as the table data contract (nil for other objects).
  HK_Table_Data_Source *get_HK_table_data() override;
  void set_HK_table_data_object(ZQ_Root *value) { table_data = value; }
  ZQ_Root *get_HK_data_cell_editor() override { return data_cell_editor; }
  void set_HK_data_cell_editor(ZQ_Root *value) override { data_cell_editor = value; }
  ZQ_Root *get_HK_header_cell_editor() override { return header_cell_editor; }
  void set_HK_header_cell_editor(ZQ_Root *value) override { header_cell_editor = value; }
  ZQ_Root *get_HK_table_text() const { return table_text; }
  // Retains the coder, releasing the one before.
  void set_HK_table_text(ZQ_Root *value);
  ZQ_Root *get_HK_table_text_coder() const { return table_text; }
  ZQ_Root *get_HK_file_transfer() override { return file_transfer; }
  void set_HK_file_transfer(ZQ_Root *value);
  // The data-table graphic shown (nil for a graphic of another kind).
  HK_Data_Table *get_HK_table_graphic() override;
  void set_HK_table_graphic(ZQ_Root *value) { table_graphic = value; }
  ZQ_Root *get_HKDN_table_view() const { return HKDN_table_view; }
  void set_HKDN_table_view(ZQ_Root *value) { HKDN_table_view = value; }
  ZQ_Root *get_HKDN_table_view_controller() const { return HKDN_table_view_controller; }
  void set_HKDN_table_view_controller(ZQ_Root *value) { HKDN_table_view_controller = value; }
  uint32_t get_HK_row_offset_limit() const { return row_offset_limit; }
  uint32_t get_HK_column_offset_limit() const { return column_offset_limit; }

  // ---- What programs send ----
  virtual void setRowOffsetSlider(ZQ_Root *control) { row_offset_slider = control; }
  virtual void setRowOffsetTextField(ZQ_Root *field) { row_offset_text_field = field; }
  virtual void setColumnOffsetSlider(ZQ_Root *control) { column_offset_slider = control; }
  virtual void setColumnOffsetTextField(ZQ_Root *field) { column_offset_text_field = field; }
  virtual void clearData();
  virtual void update() { HK_update_table(); }
  void display() override { HK_display_table(); }
  virtual void initializeWithTableData(ZQ_Root *data) { set_HK_table_data(data); }
  // Type 1 sets the table-type flag, any other clears it.
  virtual void applyTableType(uint32_t type);
  // The control's state 1 selects the whole table, else nothing.
  virtual void changeTableSelection(ZQ_Root *control) { HK_selection_control_changed(control); }
  // Reports that the name is not mapped, then registers it as a view.
  void registerWidgetWithName(const char *name) override;

  // ---- Wiring ----
  // The data shown; wires the scrolling controls and the edit menu to
  // this object and the table event qualifier.
  virtual void set_HK_table_data(ZQ_Root *data);
  virtual void HK_selection_control_changed(ZQ_Root *control);
  virtual void HK_register_widget_name(KOF_String *name);
  virtual void HK_connect_to_registry_name(ZQ_Root *registry, KOF_String *name);
  // Scrolls the index's row into view, then selects it.
  virtual void HK_select_index(uint32_t index);
  void HK_select_row(uint32_t row) { HK_select_index(row); }
  // The table event qualifier's selected row; 0xFFFFFFFF without one.
  uint32_t get_HK_selected_row();

  // ---- Table view ----
  // The limits and the offset controls; 1 when a slider or stepper changed.
  virtual uint8_t HK_refresh_offset_controls();
  void HK_refresh_offset_ranges() { HK_refresh_offset_controls(); }
  virtual void HK_refresh_controls();
  virtual void HK_scroll_to_row(uint32_t row);
  virtual void HK_row_offset_changed(ZQ_Root *sender);
  virtual void HK_column_offset_changed(ZQ_Root *sender);
  virtual void HK_clear_table_data(ZQ_Root *sender);
  // Sliders and steppers lose target and action, the text fields their
  // action, the edit menu its target and delegate; all control fields nil.
  virtual void HK_disconnect_controls();
  // The table inspector's name for letting go of the table's controls.
  void HK_unbind_public_table() { HK_disconnect_controls(); }
  void HK_display_table() override;
  // Cell editing panels of the page's selector manager (variant 1), nil
  // while the qualifier allows no editing or no such panel is loaded.
  virtual ZQ_Root *HK_make_data_cell_editor();
  virtual ZQ_Root *HK_make_header_cell_editor();
  // ---- The table controller of the event qualifier and the cell
  // editors (the qualifier's names of this object's operations) ----
  void HK_update_table() override;
  ZQ_Root *HK_acquire_data_cell_editor() override { return HK_make_data_cell_editor(); }
  void HK_attach_layer_event_qualifier() override { HK_restore_owner_qualifier(); }
  uint32_t HK_column_type_for_index(uint32_t column) override { return HK_delegate_column_type_at_index(column); }
  ZQ_Root *get_HK_control_behavior() override { return control_behavior; }
  HK_Table_Data_Text *get_HK_table_helper() override;
  // The table text's delegate shows the table help.
  void HK_show_table_help(ZQ_Root *sender) override;
  // The table event qualifier is installed in the owner's edit part and
  // gets the hit's mouse-down (once per hit); hovering installs it.
  void performHit() override;
  void performHover() override;

  // Ends the editing of each editor that is editing; both fields nil.
  virtual void HK_end_cell_editing();
  // The owner's edit part takes the owner's public object back as its
  // event qualifier.
  virtual void HK_restore_owner_qualifier();
  virtual void set_HK_displayed_column_count(uint32_t count);
  // How many columns a fitted table shows; the table is laid out again.
  void set_HK_fitted_column_count(uint32_t count) { set_HK_displayed_column_count(count); }
  // The element type of a visible column (the first visible column added)
  // and of a column, asked of the table data.
  virtual uint32_t HK_column_type_at_index(uint32_t column);
  virtual uint32_t HK_delegate_column_type_at_index(uint32_t column);

  // The engine side; nil while the graphic has none of the kind.
  virtual HK_Data_Table_Source_Interface *HK_table_source();
  virtual HK_Table_Event_Qualifier *HK_table_qualifier();
  // The application companion that reports refused offsets, nil when none.
  virtual ZQ_Root *HK_application_companion();

 protected:
  ~ZQPUBLIC_DataTable() override;

 private:
  uint32_t edit_flags();
  void compute_limits(uint32_t room_mask);
  void refuse(const char *message, bool rows);
  void offset_changed(ZQ_Root *sender, bool rows);
  ZQ_Root *make_cell_editor(const char *class_name, ZQ_Root **field);
};

extern "C" void ZQPUBLIC_data_table_class_setup(int32_t phase);
