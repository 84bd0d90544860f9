// The table converter panels: delimited text into a data table (the
// importer) and a data table into delimited text (the exporter), from and
// to the pasteboard, a file or a string. The panel asks for the layout of
// the text (a preset, the delimiter between values, the delimiter between
// records, records as rows or whole columns, a title record, and, without
// a record delimiter, how many columns and rows the values form); the
// table's text coder does the reading and writing.
//
// A caller takes the panel of the wanted class, variant 1, from the page's
// selector manager, sets its table interface, may set a preset and (for the
// exporter) the delete flag, and calls one of the convert operations. A
// convert operation answers 1 when the table was changed at once, without
// the panel, and 0 when the panel was shown or nothing happened.
#pragma once

#include "toolkit/model/view/kot_selector_panel.h"

#include <cstdint>
#include <string>

class HK_Table_Controller_Interface;
class HK_Table_Data_Source;
class HK_Table_Data_Text;
class KOF_File;
class KOF_String;
class KOF_Widestring;

// Presets of the converter.
enum HK_Table_Converter_Preset : uint32_t {
  HK_TABLE_PRESET_CUSTOM = 0,
  HK_TABLE_PRESET_TAB_SEPARATED = 1,
  HK_TABLE_PRESET_COMMA_SEPARATED = 2,
  HK_TABLE_PRESET_SINGLE_COLUMN = 3,
};

// Where the exporter delivers (and where the importer's text came from).
enum HK_Table_Converter_Target : uint32_t {
  HK_TABLE_TARGET_NONE = 0,
  HK_TABLE_TARGET_PASTEBOARD = 1,
  HK_TABLE_TARGET_FILE = 2,
  HK_TABLE_TARGET_STRING = 4,
};

// The bit of the table's edit command flags that allows the exporter to
// empty the table after an export.
inline constexpr uint32_t HK_TABLE_EDIT_COMMAND_DELETE_BIT = 0x40;

class HK_Table_Converter_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(HK_Table_Converter_Selector)

  // Template outlets, in registration order (not retained).
  ZQ_Root *background_graphic = nullptr;
  ZQ_Root *information_label = nullptr;
  ZQ_Root *instruction_label_1 = nullptr;
  ZQ_Root *instruction_label_2 = nullptr;
  ZQ_Root *instruction_label_3 = nullptr;
  ZQ_Root *preset_popup = nullptr;
  ZQ_Root *contiguous_delimiter_popup = nullptr;
  ZQ_Root *noncontiguous_delimiter_popup = nullptr;
  ZQ_Root *single_column_button = nullptr;
  ZQ_Root *delete_button = nullptr;
  ZQ_Root *element_type_popup = nullptr;
  ZQ_Root *header_button = nullptr;
  ZQ_Root *interleaved_button = nullptr;
  ZQ_Root *cancel_button = nullptr;
  ZQ_Root *convert_button = nullptr;
  ZQ_Root *rows_field = nullptr;
  ZQ_Root *columns_field = nullptr;

  HK_Table_Controller_Interface *table_interface = nullptr;  // not retained
  uint32_t preset_type = HK_TABLE_PRESET_CUSTOM;
  uint8_t is_converting = 0;
  uint32_t column_count = 0;
  uint32_t row_count = 0;
  uint32_t element_type = 0;
  uint8_t first_row_is_header = 0;
  uint8_t is_interleaved = 0;
  uint32_t contiguous_delimiter = 1001;
  uint32_t noncontiguous_delimiter = 1002;
  uint8_t is_single_column = 1;
  uint8_t does_delete = 0;
  uint32_t target = HK_TABLE_TARGET_NONE;
  KOF_String *convert_string = nullptr;  // retained
  ZQ_Root *pasteboard = nullptr;         // retained
  KOF_File *file = nullptr;              // retained
  // What the information label and the instruction labels last showed
  // (kept for templates whose labels are graphics).
  std::string information_text;
  uint8_t information_is_error = 0;
  std::string instruction_texts[3];
  uint8_t interface_loaded = 0;

  HK_Table_Converter_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                     uint32_t code) override;
  void KOT_register_outlets() override;
  // The pop-ups get their items.
  void KOT_configure_controls() override;
  // "Table selector editor tabloid not found." without the template.
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  // The template the class loads ("HKD_Table_Importer", "HKD_Table_Exporter").
  virtual const char *HK_template_name();
  // Shows the panel next to the table graphic (loading the template the
  // first time).
  virtual void HK_present_converter();

  // ---- Converting (the importer and exporter define them) ----
  virtual uint8_t HK_convert_string(KOF_String *text);
  virtual uint8_t HK_convert_pasteboard(ZQ_Root *copy_service);
  virtual uint8_t HK_convert_file(KOF_File *source);
  virtual void HK_update_information();
  virtual void HK_finish_conversion();

  // ---- Actions ----
  virtual void HK_convert(ZQ_Root *sender);
  virtual void HK_cancel(ZQ_Root *sender);
  virtual void HK_preset_changed(ZQ_Root *sender);
  virtual void HK_contiguous_delimiter_changed(ZQ_Root *sender);
  virtual void HK_noncontiguous_delimiter_changed(ZQ_Root *sender);
  virtual void HK_single_column_changed(ZQ_Root *sender);
  virtual void HK_delete_changed(ZQ_Root *sender);
  virtual void HK_row_count_changed(ZQ_Root *sender);
  virtual void HK_column_count_changed(ZQ_Root *sender);

  // ---- Refreshing the controls ----
  virtual void HK_apply_preset();
  virtual void HK_configure_single_column_button();
  virtual void HK_configure_delete_button();
  virtual void HK_configure_contiguous_delimiter_popup();
  virtual void HK_configure_noncontiguous_delimiter_popup();
  virtual void HK_configure_header_button();
  virtual void HK_configure_interleaved_button();
  virtual void HK_update_instructions();
  virtual void HK_configure_element_type_popup();
  virtual void HK_configure_count_fields();
  virtual void HK_show_information(KOF_Widestring *text);
  virtual void HK_show_error(KOF_Widestring *text);

  // ---- Selector panel protocol ----
  uint8_t KOT_commit_editing() override;
  void KOT_close_panel() override;
  virtual void KOT_selector_will_close(ZQ_Root *sender);
  virtual void KOT_selector_did_close(ZQ_Root *sender);

  // ---- Pop-up items and codes ----
  static uint32_t HK_contiguous_delimiter_for_item(uint32_t item);
  static uint32_t HK_item_for_contiguous_delimiter(uint32_t code);
  static uint32_t HK_noncontiguous_delimiter_for_item(uint32_t item);
  static uint32_t HK_item_for_noncontiguous_delimiter(uint32_t code);
  static uint32_t HK_element_type_for_item(uint32_t item);
  static uint32_t HK_item_for_element_type(uint32_t type);

  // ---- Accessors ----
  HK_Table_Controller_Interface *get_HK_table_interface() const { return table_interface; }
  void set_HK_table_interface(HK_Table_Controller_Interface *value) { table_interface = value; }
  uint32_t get_HK_preset_type() const { return preset_type; }
  void set_HK_preset_type(uint32_t value) { preset_type = value; }
  uint8_t get_HK_is_converting() const { return is_converting; }
  void set_HK_is_converting(uint8_t value) { is_converting = value; }
  uint32_t get_HK_column_count() const { return column_count; }
  void set_HK_column_count(uint32_t value) { column_count = value; }
  uint32_t get_HK_row_count() const { return row_count; }
  void set_HK_row_count(uint32_t value) { row_count = value; }
  uint32_t get_HK_element_type() const { return element_type; }
  void set_HK_element_type(uint32_t value) { element_type = value; }
  uint8_t get_HK_first_row_is_header() const { return first_row_is_header; }
  void set_HK_first_row_is_header(uint8_t value) { first_row_is_header = value; }
  uint8_t get_HK_is_interleaved() const { return is_interleaved; }
  void set_HK_is_interleaved(uint8_t value) { is_interleaved = value; }
  uint32_t get_HK_contiguous_delimiter() const { return contiguous_delimiter; }
  void set_HK_contiguous_delimiter(uint32_t value) { contiguous_delimiter = value; }
  uint32_t get_HK_noncontiguous_delimiter() const { return noncontiguous_delimiter; }
  void set_HK_noncontiguous_delimiter(uint32_t value) { noncontiguous_delimiter = value; }
  uint8_t get_HK_is_single_column() const { return is_single_column; }
  void set_HK_is_single_column(uint8_t value) { is_single_column = value; }
  uint8_t get_HK_does_delete() const { return does_delete; }
  void set_HK_does_delete(uint8_t value) { does_delete = value; }
  uint32_t get_HK_target() const { return target; }
  KOF_String *get_HK_convert_string() const { return convert_string; }
  const std::string &get_HK_information_text() const { return information_text; }
  uint8_t get_HK_information_is_error() const { return information_is_error; }
  const std::string &HK_instruction_text(uint32_t label) const { return instruction_texts[label < 3 ? label : 0]; }

 protected:
  ~HK_Table_Converter_Selector() override;
  // The three refusals shared by both directions (no table interface, no
  // table data, no table helper); nil with the report.
  HK_Table_Data_Source *checked_table(const char *selector);
  HK_Table_Data_Text *checked_helper(const char *selector);
  // Keeps (retains) the source or destination objects.
  void keep_string(KOF_String *text);
  void keep_pasteboard(ZQ_Root *copy_service);
  void keep_file(KOF_File *source);
  void release_sources();
  // Dismisses the panel from its selector manager.
  void dismiss_panel();
  void show_text(const char *text, uint8_t is_error);
  // The remote user facility of the table's page (kind 2); nil otherwise.
  ZQ_Root *remote_facility();
  // The edit command flags of the table's control behaviour (all ones
  // without a behaviour).
  uint32_t table_edit_command_flags();
  // The count field's text as a whole decimal number (false when it is none).
  static bool field_whole_number(ZQ_Root *field, uint32_t *value);
};

class HK_Table_Importer : public HK_Table_Converter_Selector {
  ZQ_DECLARE_CLASS(HK_Table_Importer)

  const char *HK_template_name() override;
  void HK_present_converter() override;
  uint8_t HK_convert_string(KOF_String *text) override;
  uint8_t HK_convert_pasteboard(ZQ_Root *copy_service) override;
  uint8_t HK_convert_file(KOF_File *source) override;
  void HK_update_information() override;
  void HK_finish_conversion() override;
  void HK_convert(ZQ_Root *sender) override;

  // The number of columns reading the text with the panel's settings would
  // create (an estimate from the delimiters, never below what is created).
  virtual uint64_t HK_columns_created_by(KOF_String *text);
};

class HKD_Table_Exporter : public HK_Table_Converter_Selector {
  ZQ_DECLARE_CLASS(HKD_Table_Exporter)

  const char *HK_template_name() override;
  void KOT_configure_controls() override;
  void HK_present_converter() override;
  uint8_t HK_convert_string(KOF_String *text) override;
  uint8_t HK_convert_pasteboard(ZQ_Root *copy_service) override;
  uint8_t HK_convert_file(KOF_File *source) override;
  void HK_update_information() override;
  void HK_finish_conversion() override;
  void HK_convert(ZQ_Root *sender) override;
  void HK_configure_noncontiguous_delimiter_popup() override;
  void HK_contiguous_delimiter_changed(ZQ_Root *sender) override;
  void HK_noncontiguous_delimiter_changed(ZQ_Root *sender) override;

  // The exporter's two-item record delimiter pop-up.
  static uint32_t HK_exporter_noncontiguous_delimiter_for_item_current(uint32_t item, uint32_t current);
  static uint32_t HK_exporter_item_for_noncontiguous_delimiter(uint32_t code);

  // YES when the last delivery was written (a failed file write keeps the
  // table, delete flag or not).
  uint8_t last_delivery_written = 0;
  uint8_t get_HK_last_delivery_written() const { return last_delivery_written; }
};

extern "C" void HK_table_converter_selector_class_setup(int32_t phase);
