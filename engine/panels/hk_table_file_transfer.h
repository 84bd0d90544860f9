// The table file transfer: moves a table view's values between the table
// and files. Delimited text files ("csv", "tab", "tsv", "txt") go through
// the converter panels (the user sees the panel with its preset first);
// binary ".table" files hold the table data object itself, archived by the
// binary dictionary coder, and are saved and opened without a panel.
//
// For a local user the transfer runs open and save panels; for a remote
// user of the page-view server it runs none and exchanges text through the
// user facility (its response text is the export text, its reply text the
// uploaded import text). Binary saves and opens always run panels.
//
// A binary open decodes the file into a scratch table of the table's own
// class first; only when that succeeds is the table emptied and decoded,
// so an undecodable file leaves the table as it was. Archives naming any
// other class are refused.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>

class HK_Table_Controller_Interface;
class HK_Table_Data_Text;
class KOF_File;
class KOF_String;
class KOF_String_List;
class KOT_Open_Panel;
class KOT_Save_Panel;
class KOT_Selector_Manager;

// What the transfer moves.
enum HK_Table_Transfer_Kind : uint32_t {
  HK_TABLE_TRANSFER_DELIMITED_TEXT = 1,
  HK_TABLE_TRANSFER_BINARY_TABLE = 2,
};

class HK_Table_File_Transfer : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Table_File_Transfer)

  HK_Table_Controller_Interface *table_interface = nullptr;  // not retained
  HK_Table_Data_Text *table_helper = nullptr;                // not retained
  uint32_t export_kind = HK_TABLE_TRANSFER_DELIMITED_TEXT;
  uint32_t import_kind = HK_TABLE_TRANSFER_DELIMITED_TEXT;
  KOT_Save_Panel *text_save_panel = nullptr;    // owned
  KOF_String *text_directory = nullptr;         // owned
  KOT_Open_Panel *text_open_panel = nullptr;    // owned
  KOT_Save_Panel *binary_save_panel = nullptr;  // owned
  KOF_String *binary_save_directory = nullptr;  // owned
  KOT_Open_Panel *binary_open_panel = nullptr;  // owned
  KOF_String *binary_open_directory = nullptr;  // owned
  KOF_String_List *text_extensions = nullptr;   // owned, sorted

  HK_Table_File_Transfer *KOF_init() override;

  virtual void HK_export_table();
  virtual void HK_import_table();
  virtual void HK_export_delimited_text();
  virtual void HK_import_delimited_text();
  virtual void HK_import_delimited_text_from_path(KOF_String *path);
  virtual void HK_save_binary_table();
  virtual void HK_open_binary_table();
  virtual void HK_text_save_panel_did_end(ZQ_Root *panel);
  virtual void HK_text_open_panel_did_end(ZQ_Root *panel);
  virtual void HK_binary_save_panel_did_end(ZQ_Root *panel);
  virtual void HK_binary_open_panel_did_end(ZQ_Root *panel);

  // The binary table file at the path: written from the table (through a
  // temporary file renamed into place), or read into it. YES when done.
  virtual uint8_t HK_write_binary_table_to_path(KOF_String *path);
  virtual uint8_t HK_read_binary_table_from_path(KOF_String *path);
  // The same from the file's bytes.
  virtual uint8_t HK_read_binary_table_from_string(KOF_String *bytes);
  // The preset a file path asks the converter for (0: none).
  virtual uint32_t HK_preset_for_path(KOF_String *path);
  // Hands the file at the path to the converter panel of the class (with
  // the preset when not 0); the panel's answer.
  virtual uint8_t HK_hand_path_to_converter_preset(KOF_String *path, ZQ_Class *converter_class, uint32_t preset);

  // ---- Accessors ----
  HK_Table_Controller_Interface *get_HK_table_interface() const { return table_interface; }
  void set_HK_table_interface(HK_Table_Controller_Interface *value) { table_interface = value; }
  HK_Table_Data_Text *get_HK_table_helper() const { return table_helper; }
  void set_HK_table_helper(HK_Table_Data_Text *value) { table_helper = value; }
  uint32_t get_HK_export_kind() const { return export_kind; }
  void set_HK_export_kind(uint32_t value) { export_kind = value; }
  uint32_t get_HK_import_kind() const { return import_kind; }
  void set_HK_import_kind(uint32_t value) { import_kind = value; }
  KOT_Save_Panel *get_HK_text_save_panel() const { return text_save_panel; }
  void set_HK_text_save_panel(KOT_Save_Panel *value);
  KOF_String *get_HK_text_directory() const { return text_directory; }
  void set_HK_text_directory(KOF_String *value);
  KOT_Open_Panel *get_HK_text_open_panel() const { return text_open_panel; }
  void set_HK_text_open_panel(KOT_Open_Panel *value);
  KOT_Save_Panel *get_HK_binary_save_panel() const { return binary_save_panel; }
  void set_HK_binary_save_panel(KOT_Save_Panel *value);
  KOF_String *get_HK_binary_save_directory() const { return binary_save_directory; }
  void set_HK_binary_save_directory(KOF_String *value);
  KOT_Open_Panel *get_HK_binary_open_panel() const { return binary_open_panel; }
  void set_HK_binary_open_panel(KOT_Open_Panel *value);
  KOF_String *get_HK_binary_open_directory() const { return binary_open_directory; }
  void set_HK_binary_open_directory(KOF_String *value);
  KOF_String_List *get_HK_text_extensions() const { return text_extensions; }

 protected:
  ~HK_Table_File_Transfer() override;
  // The page of the table view: its selector manager, user facility (kind
  // 2 is remote) and the window panels run on.
  KOT_Selector_Manager *selector_manager();
  // Reads a delimited file into the table through an importer of its own
  // when the table's page shows no panels; 1 when it was read.
  uint8_t import_path_without_panels(KOF_File *file, uint32_t preset);
  ZQ_Root *user_facility();
  bool is_remote();
  ZQ_Root *window();
};

extern "C" void HK_table_file_transfer_class_setup(int32_t phase);
