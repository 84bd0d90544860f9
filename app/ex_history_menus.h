// The History and Recent menus: submenus built at run time. History lists
// the recorded edit steps of the current document (previewed on
// highlight, chosen to jump, cleared); Recent lists the document manager's
// recent books with a shortened path, reopens them and clears the list.
#pragma once

#include "app/ex_menu_managers.h"

class KOF_Bytes_List;
class KOF_String_List;
class KOT_Graphic_Edit;
class KOT_Run_Loop_Driver;
class KOT_Timer_Source;

// Steps the History menu lists at most, newest first.
inline constexpr uint32_t EX_HISTORY_MENU_STEPS = 30;
// Characters of a recent path shown before it is shortened.
inline constexpr uint32_t EX_RECENT_TITLE_CHARACTERS = 50;

class EX_History_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_History_Menu_Manager)

  KOI_Menu_Item *EX_history_menu_item = nullptr;  // outlet, not owned
  KOI_Menu_Item *EX_clear_menu_item = nullptr;    // not owned
  uint8_t EX_did_view_archive = 0;
  uint8_t EX_did_call_action = 0;
  uint32_t EX_history_length = 0;

  EX_History_Menu_Manager *KOF_init() override;
  void EX_update_menu() override;
  virtual void EX_setup_history_menu();
  virtual void EX_update_to_history_index_does_set_cursor(uint32_t index, uint8_t does_set_cursor);
  virtual void EX_remove_last_state();
  virtual void EX_change_last_state(ZQ_Root *sender);
  virtual void EX_change_history(ZQ_Root *sender);
  virtual void EX_clear_history(ZQ_Root *sender);
  void menu_willHighlightItem(ZQ_Root *menu, ZQ_Root *item) override;
  void menuDidClose(ZQ_Root *menu) override;
  virtual void EX_did_close_history_menu(ZQ_Root *timer);

  KOI_Menu_Item *get_EX_history_menu_item() { return EX_history_menu_item; }
  void set_EX_history_menu_item(KOI_Menu_Item *value) { EX_history_menu_item = value; }
  KOI_Menu_Item *get_EX_clear_menu_item() { return EX_clear_menu_item; }
  uint8_t get_EX_did_view_archive() { return EX_did_view_archive; }
  uint8_t get_EX_did_call_action() { return EX_did_call_action; }
  uint32_t get_EX_history_length() { return EX_history_length; }

 protected:
  ~EX_History_Menu_Manager() override;

 private:
  KOT_Run_Loop_Driver *close_driver = nullptr;  // owned, made on first need
  KOT_Timer_Source *close_timer = nullptr;      // owned while the clean-up waits
  void drop_close_timer();
  // The edit part whose history is listed: the focused graph's inside the
  // root layer, else the root layer's; nil without a document.
  KOT_Graphic_Edit *history_edit_part(bool *focused);
  KOI_Menu *history_submenu();
};

class EX_Recent_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_Recent_Menu_Manager)

  KOI_Menu_Item *HKFN_open_recent_menu_item = nullptr;  // outlet, not owned

  void EX_update_menu() override;
  virtual void EX_update_recent_menu();
  virtual void EX_update_recent_menu_with_paths_bookmarks_document_manager_menu_item_action(
      KOF_String_List *paths, KOF_Bytes_List *bookmarks, KOT_Document_Manager *manager, KOI_Menu_Item *item,
      ZQ_Selector action);
  virtual void EX_open_recent_document(ZQ_Root *sender);
  virtual void EX_clear_recent_menu(ZQ_Root *sender);

  KOI_Menu_Item *get_HKFN_open_recent_menu_item() { return HKFN_open_recent_menu_item; }
  void set_HKFN_open_recent_menu_item(KOI_Menu_Item *value) { HKFN_open_recent_menu_item = value; }
};

// The title a recent path shows: without its first character, the last
// 50 characters after "... " when longer, every "/" as " ▸ " (UTF-8).
std::string EX_recent_title_for_path(const std::string &path);
