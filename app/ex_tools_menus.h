// The Tools, Inspector, Palettes and Laboratory menus, and the application
// menu's target. Tools runs the graph engine's document commands on the
// current document (trends, legend, animation, one program step, event
// qualifiers, the window layout type) and opens the folder authorisation
// panels; Inspector shows the current document's inspector; Palettes lists
// the palette books and opens the highlighted one; Laboratory forwards to
// the chart tasks window.
#pragma once

#include "app/ex_menu_managers.h"

// The window type a Window Type item's tag sets (tags outside 1 to 5 set
// the default type), and the tag that shows a window type as chosen.
uint32_t EX_window_type_for_tag(uint32_t tag);
uint32_t EX_tag_for_window_type(uint32_t window_type);

class EX_Tools_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_Tools_Menu_Manager)

  KOI_Menu_Item *EX_make_trends_menu_item = nullptr;  // outlets, not owned
  KOI_Menu_Item *EX_make_legend_menu_item = nullptr;
  KOI_Menu_Item *EX_animate_menu_item = nullptr;
  KOI_Menu_Item *EX_event_qualifiers_menu_item = nullptr;
  KOI_Menu_Item *EX_execute_program_menu_item = nullptr;
  KOI_Menu_Item *EX_graphic_selector_menu_item = nullptr;
  KOI_Menu_Item *EX_graphic_navigator_menu_item = nullptr;
  KOI_Menu *EX_window_type_menu = nullptr;

  void EX_update_menu() override;
  virtual void EX_forward_graphic_selector(ZQ_Root *sender);
  virtual void EX_forward_graphic_navigator(ZQ_Root *sender);
  // Uses the document manager's current document, not the cached one.
  virtual void EX_change_current_document_window_type(ZQ_Root *sender);
  virtual void EX_make_trends(ZQ_Root *sender);
  virtual void EX_make_legend(ZQ_Root *sender);
  virtual void EX_toggle_animation(ZQ_Root *sender);
  virtual void EX_execute_program(ZQ_Root *sender);
  virtual void EX_toggle_does_use_event_qualifiers(ZQ_Root *sender);
  virtual void EX_show_standard_directory_access_manager(ZQ_Root *sender);
  virtual void EX_show_palettes_directory_access_manager(ZQ_Root *sender);
  virtual void EX_show_server_directory_access_manager(ZQ_Root *sender);

  KOI_Menu_Item *get_EX_make_trends_menu_item() { return EX_make_trends_menu_item; }
  void set_EX_make_trends_menu_item(KOI_Menu_Item *value) { EX_make_trends_menu_item = value; }
  KOI_Menu_Item *get_EX_make_legend_menu_item() { return EX_make_legend_menu_item; }
  void set_EX_make_legend_menu_item(KOI_Menu_Item *value) { EX_make_legend_menu_item = value; }
  KOI_Menu_Item *get_EX_animate_menu_item() { return EX_animate_menu_item; }
  void set_EX_animate_menu_item(KOI_Menu_Item *value) { EX_animate_menu_item = value; }
  KOI_Menu_Item *get_EX_event_qualifiers_menu_item() { return EX_event_qualifiers_menu_item; }
  void set_EX_event_qualifiers_menu_item(KOI_Menu_Item *value) { EX_event_qualifiers_menu_item = value; }
  KOI_Menu_Item *get_EX_execute_program_menu_item() { return EX_execute_program_menu_item; }
  void set_EX_execute_program_menu_item(KOI_Menu_Item *value) { EX_execute_program_menu_item = value; }
  KOI_Menu_Item *get_EX_graphic_selector_menu_item() { return EX_graphic_selector_menu_item; }
  void set_EX_graphic_selector_menu_item(KOI_Menu_Item *value) { EX_graphic_selector_menu_item = value; }
  KOI_Menu_Item *get_EX_graphic_navigator_menu_item() { return EX_graphic_navigator_menu_item; }
  void set_EX_graphic_navigator_menu_item(KOI_Menu_Item *value) { EX_graphic_navigator_menu_item = value; }
  KOI_Menu *get_EX_window_type_menu() { return EX_window_type_menu; }
  void set_EX_window_type_menu(KOI_Menu *value) { EX_window_type_menu = value; }
};

class EX_Inspector_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_Inspector_Menu_Manager)

  KOI_Menu_Item *EX_inspector_menu_item = nullptr;  // outlet, not owned

  virtual void EX_forward_inspector(ZQ_Root *sender);
  KOI_Menu_Item *get_EX_inspector_menu_item() { return EX_inspector_menu_item; }
  void set_EX_inspector_menu_item(KOI_Menu_Item *value) { EX_inspector_menu_item = value; }
};

class EX_Palettes_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_Palettes_Menu_Manager)

  uint8_t EX_did_load_menu = 0;
  KOI_Menu_Item *EX_previous_menu_item = nullptr;  // not owned

  EX_Palettes_Menu_Manager *KOF_init() override;
  // Builds the menu at its first opening only (no base update).
  void EX_update_menu() override;
  virtual void EX_update_palette_menu();
  void menu_willHighlightItem(ZQ_Root *menu, ZQ_Root *item) override;
  uint8_t get_EX_did_load_menu() { return EX_did_load_menu; }
  KOI_Menu_Item *get_EX_previous_menu_item() { return EX_previous_menu_item; }
};

class EX_Laboratory_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_Laboratory_Menu_Manager)

  virtual void EX_forward_current_controller(ZQ_Root *sender);
  virtual void EX_forward_export(ZQ_Root *sender);
  virtual void EX_forward_import(ZQ_Root *sender);
  virtual void EX_forward_root_directory_controller(ZQ_Root *sender);
  virtual void EX_show_graph_user_manual(ZQ_Root *sender);
  virtual void EX_show_quorvel_code_reference_manual(ZQ_Root *sender);
  virtual void EX_show_quorvel_server_reference_manual(ZQ_Root *sender);
};
