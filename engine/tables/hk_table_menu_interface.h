// What the table event qualifier's context menu and commands reach above
// the tables: the pop-up menu the items go into (the controls), the
// converter panels that move the whole table through the pasteboard, the
// delimited-text file transfer and the formula panel (the panels). The
// qualifier makes one for each use, bound to itself, of the class the
// panels register (else the loaded class named below); the operations
// here send the need-to-overload report, because that class provides them
// by design.
#pragma once

#include "foundation/core/zq_root.h"

class HK_Table_Event_Qualifier;

inline constexpr const char *HK_TABLE_MENU_CLASS = "HK_Table_Context_Menu";

class HK_Table_Menu_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Table_Menu_Interface)

  HK_Table_Event_Qualifier *qualifier = nullptr;  // not retained (the caller holds it)

  // A new menu bound to the qualifier (one reference for the caller): of
  // the registered class, else of the loaded class of the name above when
  // it takes this interface on, else of this interface.
  static HK_Table_Menu_Interface *HK_new_for_qualifier(HK_Table_Event_Qualifier *qualifier);
  static ZQ_Class *get_HK_implementation_class();
  static void set_HK_implementation_class(ZQ_Class *cls);

  // Builds the menu and pops it up at the selection (the qualifier keeps
  // the pop-up as its open context menu).
  virtual void HK_pop_up_context_menu();
  virtual void HK_close_context_menu();
  virtual uint8_t HK_context_menu_is_open();
  // Builds the menu's items into the pop-up.
  virtual void HK_build_table_context_menu(ZQ_Root *popup);
  // The whole table through the exporter panel, which empties the table
  // itself when deleting; 1 when the panel was there to do it.
  virtual uint8_t HK_export_table_deleting(uint8_t deleting);
  // The whole table read through the importer panel: its answer, or -1
  // when there is no such panel.
  virtual int32_t HK_import_table();
  // The controller's file transfer reads or writes delimited text.
  virtual void HK_transfer_delimited_text_importing(uint8_t importing);
  // The formula panel opens for the selected column; the formula it set
  // up evaluates.
  virtual void HK_open_formula_panel();
  virtual void HK_evaluate_formula();
};
