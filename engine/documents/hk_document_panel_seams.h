// The shared panels of the graphic document manager, whose classes come
// later: the floating graphic selector (the tool palette) and the graphic
// navigator. The manager makes them through these interfaces from the
// class registered for each (by default the loaded class named
// "HKFN_Graphic_Selector" or "HKFN_Graphic_Navigator" when it derives from
// the interface); each operation of an interface reports that it needs
// overloading and answers 0/nil.
#pragma once

#include "engine/parts/hk_edit_seams.h"

class KOT_Graphic_Master;

class HK_Shared_Selector_Interface : public HK_Graphic_Selector_Interface {
  ZQ_DECLARE_CLASS(HK_Shared_Selector_Interface)
  // Hosted by the selector manager's attachment list.
  virtual HK_Shared_Selector_Interface *KOT_init_with_host_attachment_list_variant(ZQ_Root *list, uint32_t variant);
  virtual void HKFN_show_panel_window();
  virtual ZQ_Root *get_HK_tool_cursor();
  virtual void HK_set_creation_class_for_class(ZQ_Root *sender, ZQ_Class *cls);
  virtual ZQ_Class *get_HK_creation_class();
  // The class the manager makes its selector of (nil: none loaded).
  static ZQ_Class *get_HK_implementation_class();
  static void set_HK_implementation_class(ZQ_Class *cls);
};

class HK_Graphic_Navigator_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graphic_Navigator_Interface)
  virtual void HKFN_setup_panel_window();
  virtual void set_HK_view_master(ZQ_Root *view_master);
  virtual void HKFN_show_shared_panel();
  static ZQ_Class *get_HK_implementation_class();
  static void set_HK_implementation_class(ZQ_Class *cls);
};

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

extern "C" void HK_document_panel_seams_class_setup(int32_t phase);
