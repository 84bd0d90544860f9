// The table event qualifier's context menu as the panels provide it: the
// items a selection offers, built into the graphic's pop-up menu, and the
// commands that open the converter panels, the file transfer and the
// formula panel.
#pragma once

#include "engine/tables/hk_table_menu_interface.h"

class HK_Table_Context_Menu : public HK_Table_Menu_Interface {
  ZQ_DECLARE_CLASS(HK_Table_Context_Menu)
  void HK_pop_up_context_menu() override;
  void HK_close_context_menu() override;
  uint8_t HK_context_menu_is_open() override;
  void HK_build_table_context_menu(ZQ_Root *popup) override;
  uint8_t HK_export_table_deleting(uint8_t deleting) override;
  int32_t HK_import_table() override;
  void HK_transfer_delimited_text_importing(uint8_t importing) override;
  void HK_open_formula_panel() override;
  void HK_evaluate_formula() override;
};
