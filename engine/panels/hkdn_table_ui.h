// The table interface: puts a data table into an ordinary window for a
// program. It hosts a table view showing a table graphic loaded from a
// table template, binds any table data to it, and offers two offset sliders
// with their text fields to scroll the table by rows and columns, and a
// clear-data action. It is a public group object, so scripts and programs
// drive it like any public graphic. It serves the table event qualifier,
// the cell edit panels, the file transfer and the converters as their
// table interface, through a small controller object it owns (the
// controller protocol is a class of its own, so the interface hands out
// that object where a controller is asked for).
//
// QuorvelCodeTableController adds the chart-code client's vocabulary.
#pragma once

#include "engine/documents/hk_spreadsheet_maker_interface.h"
#include "engine/public/zqpublic_graphs.h"
#include "engine/tables/hk_table_event_qualifier.h"

#include <cstdint>

class HKDN_Table_UI;
class HK_Data_Table_Source;
class HK_Table_Data_Source;
class HK_Table_Data_Text;
class HK_Table_File_Transfer;
class KOF_String;

// The table interface's controller: every request goes to its interface.
class HKDN_Table_Interface_Controller : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(HKDN_Table_Interface_Controller)

  HKDN_Table_UI *table_interface = nullptr;  // not retained (it owns this object)

  HK_Data_Table *get_HK_table_graphic() override;
  void HK_update_table() override;
  void HK_display_table() override;
  ZQ_Root *HK_acquire_data_cell_editor() override;
  ZQ_Root *HK_acquire_header_cell_editor() override;
  ZQ_Root *get_HK_data_cell_editor() override;
  ZQ_Root *get_HK_header_cell_editor() override;
  void HK_attach_layer_event_qualifier() override;
  HK_Table_Data_Source *get_HK_table_data() override;
  uint32_t HK_column_type_for_index(uint32_t column) override;
  ZQ_Root *get_HK_control_behavior() override;
  void set_HK_data_cell_editor(ZQ_Root *editor) override;
  void set_HK_header_cell_editor(ZQ_Root *editor) override;
  void HK_show_table_help(ZQ_Root *sender) override;
  HK_Table_Data_Text *get_HK_table_helper() override;
  ZQ_Root *get_HK_file_transfer() override;
  void HK_set_shown_column_count(uint32_t count) override;
};

// The offset ranges' room while editing commands are on.
inline constexpr uint32_t HKDN_TABLE_EDIT_ROOM = 20;
// The largest first column typed into the column field (1-based).
inline constexpr uint32_t HKDN_TABLE_LARGEST_COLUMN = 1000000;

class HKDN_Table_UI : public ZQPUBLIC_Group {
  ZQ_DECLARE_CLASS(HKDN_Table_UI)

  ZQ_Root *HKDN_table_view = nullptr;
  ZQ_Root *HKDN_table_view_controller = nullptr;
  ZQ_Root *HKDN_column_offset_slider = nullptr;
  ZQ_Root *HKDN_row_offset_slider = nullptr;
  ZQ_Root *HKDN_column_offset_text_field = nullptr;
  ZQ_Root *HKDN_row_offset_text_field = nullptr;
  HK_Table_Data_Text *table_helper = nullptr;        // owned
  HK_Table_File_Transfer *file_transfer = nullptr;   // owned
  HK_Table_Data_Source *table_data = nullptr;        // not retained
  ZQ_Root *table_view_master = nullptr;              // owned
  ZQ_Root *table_graphic = nullptr;                  // not retained (its view master holds it)
  ZQ_Root *data_cell_editor = nullptr;               // not retained
  ZQ_Root *header_cell_editor = nullptr;             // not retained
  uint32_t column_offset_range = 20;
  uint32_t row_offset_range = 20;
  uint32_t fit_type = 0;
  ZQ_Root *controls_holder = nullptr;                // owned
  HKDN_Table_Interface_Controller *controller = nullptr;  // owned

  HKDN_Table_UI *KOF_init() override;
  const char *HK_public_title() override { return "Table"; }
  void HK_ensure_event_qualifier() override;
  // Binds the table data, loading the template of its fit type when it
  // changed.
  virtual void set_HK_table_data(HK_Table_Data_Source *data);
  // Serves a table graphic already on a page (its source's table data):
  // the text coder, the file transfer and the event qualifier are made
  // for it.
  virtual void HK_adopt_table_graphic(ZQ_Root *graphic);
  virtual ZQ_Root *HK_acquire_data_cell_editor();
  virtual ZQ_Root *HK_acquire_header_cell_editor();
  virtual void HK_set_shown_column_count(uint32_t count);
  // A shown column's type (the first shown column added), and a table
  // column's type: the coder's column type source's, else the table's.
  virtual uint32_t HK_column_type_at_index(uint32_t shown_column);
  virtual uint32_t HK_column_type_for_index(uint32_t column);
  virtual void HK_display_table();
  virtual void HK_update_table();
  virtual uint8_t HK_update_offset_controls();
  virtual void HKDN_change_row_offset(ZQ_Root *sender);
  virtual void HKDN_change_column_offset(ZQ_Root *sender);
  virtual void HKDN_change_clear_data(ZQ_Root *sender);
  virtual void HK_show_table_help(ZQ_Root *sender);
  virtual void HK_attach_layer_event_qualifier();
  uint32_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;
  virtual void KOT_did_resize_container();
  // Sets the first shown row or column, refreshes the headers and the
  // geometry, shows the selection again and redisplays.
  virtual void HK_move_window_to_row(uint32_t row);
  virtual void HK_move_window_to_column(uint32_t column);

  // ---- Accessors ----
  ZQ_Root *get_HKDN_table_view() const { return HKDN_table_view; }
  void set_HKDN_table_view(ZQ_Root *value) { HKDN_table_view = value; }
  ZQ_Root *get_HKDN_table_view_controller() const { return HKDN_table_view_controller; }
  void set_HKDN_table_view_controller(ZQ_Root *value) { HKDN_table_view_controller = value; }
  HK_Table_Data_Text *get_HK_table_helper() const { return table_helper; }
  void set_HK_table_helper(HK_Table_Data_Text *value);
  HK_Table_File_Transfer *get_HK_file_transfer() const { return file_transfer; }
  void set_HK_file_transfer(HK_Table_File_Transfer *value);
  HK_Table_Data_Source *get_HK_table_data() const { return table_data; }
  void set_HK_table_data_reference(HK_Table_Data_Source *value) { table_data = value; }
  ZQ_Root *get_HK_table_view_master() const { return table_view_master; }
  void set_HK_table_view_master(ZQ_Root *value);
  ZQ_Root *get_HK_table_graphic() const { return table_graphic; }
  void set_HK_table_graphic(ZQ_Root *value) { table_graphic = value; }
  ZQ_Root *get_HK_data_cell_editor() const { return data_cell_editor; }
  void set_HK_data_cell_editor(ZQ_Root *value) { data_cell_editor = value; }
  ZQ_Root *get_HK_header_cell_editor() const { return header_cell_editor; }
  void set_HK_header_cell_editor(ZQ_Root *value) { header_cell_editor = value; }
  uint32_t get_HK_column_offset_range() const { return column_offset_range; }
  void set_HK_column_offset_range(uint32_t value) { column_offset_range = value; }
  uint32_t get_HK_row_offset_range() const { return row_offset_range; }
  void set_HK_row_offset_range(uint32_t value) { row_offset_range = value; }
  uint32_t get_HK_fit_type() const { return fit_type; }
  // The controller object the qualifier, the panels and the converters
  // are given.
  HKDN_Table_Interface_Controller *get_HKDN_table_controller() const { return controller; }

 protected:
  ~HKDN_Table_UI() override;
  HK_Table_Event_Qualifier *qualifier() const;
  HK_Data_Table_Source *table_source() const;
  void refresh_after_move();
  void release_template();
};

class QuorvelCodeTableController : public HKDN_Table_UI {
  ZQ_DECLARE_CLASS(QuorvelCodeTableController)

  virtual void QC_initialize_with_table_data(HK_Table_Data_Source *data) { set_HK_table_data(data); }
  virtual void QC_update_number_of_visible_columns(uint32_t count) { HK_set_shown_column_count(count); }
  virtual void QC_update_table() { HK_update_table(); }
  virtual void QC_display_table() { HK_display_table(); }
  virtual void QC_dismiss_edit_ui();
  // The selected cell as a table index (row in the low half).
  virtual uint64_t QC_selected_row_index();
  virtual void QC_update_to_data_row_offset(uint32_t row);
  virtual void QC_update_to_data_column_offset(uint32_t column);
  virtual void QC_import_from_file_path(KOF_String *path);
  virtual void QC_export_to_file(ZQ_Root *sender);
  virtual void QC_import_from_file(ZQ_Root *sender);
  virtual void QC_export_to_pasteboard(ZQ_Root *sender);
  virtual void QC_import_from_pasteboard(ZQ_Root *sender);
};

// The cells a spreadsheet document shows.
inline constexpr uint32_t HKDN_SPREADSHEET_ROWS = 20;
inline constexpr uint32_t HKDN_SPREADSHEET_COLUMNS = 6;

// Makes the graphic document manager's spreadsheet documents: a standard
// document whose page holds a data table over an empty table edit, served
// by a table interface (kept by the table's script part), and the file
// handed to its importer with the preset of the file's extension.
class HKDN_Table_Spreadsheet_Maker : public HK_Spreadsheet_Maker_Interface {
  ZQ_DECLARE_CLASS(HKDN_Table_Spreadsheet_Maker)
  ZQ_Root *HK_new_spreadsheet_for_manager_file(ZQ_Root *manager, KOF_File *file) override;
};

extern "C" void HKDN_table_ui_class_setup(int32_t phase);
