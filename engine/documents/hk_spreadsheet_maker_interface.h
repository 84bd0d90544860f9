// What the graphic document manager (documents) makes a spreadsheet
// document of a delimited text file with. The maker sits with the table
// panels above the documents (HKDN_Table_Spreadsheet_Maker, panels), which
// register it at start-up; the base operation sends the need-to-overload
// report and answers nil.
#pragma once

#include "foundation/core/zq_root.h"

// What makes a spreadsheet document of a delimited text file: a document
// with a data table whose importer is handed the file with the preset the
// file's extension asks for (by default the loaded class named
// "HKDN_Table_Spreadsheet_Maker").
class KOF_File;
class HK_Spreadsheet_Maker_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Spreadsheet_Maker_Interface)
  // The new document (held by the manager's list), nil when none was made.
  virtual ZQ_Root *HK_new_spreadsheet_for_manager_file(ZQ_Root *manager, KOF_File *file);
  static ZQ_Class *get_HK_implementation_class();
  static void set_HK_implementation_class(ZQ_Class *cls);
};
