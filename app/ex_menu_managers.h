// The main menu's managers: one object per menu, made by the main interface
// file, the delegate of its menu and holding outlets to the menu's items.
// Whenever a menu is about to show, its manager refreshes the document it
// works on (the document manager's current document while its window is
// key) and enables, checks and retitles its items. Commands go either to
// the responder chain (the first target that handles the action, which
// also validates the item) or to the cached current document.
//
// This file: the base, the File menu, the Edit and Editor menus and the
// Align and Arrange menus.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/model/view/kot_history_limit.h"

class KOI_Menu;
class KOI_Menu_Item;
class KOT_Document;
class KOT_Document_Manager;

class EX_Menu_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Menu_Manager)

  KOT_Document *EX_current_document = nullptr;  // not owned: valid until the next update
  uint8_t EX_can_modify_current_document = 0;

  EX_Menu_Manager *KOF_init() override;
  // The current document and whether it may be changed (see the file's
  // comment); subclasses run this first, then update their items.
  virtual void EX_update_menu();
  KOT_Document *get_EX_current_document() { return EX_current_document; }
  uint8_t get_EX_can_modify_current_document() { return EX_can_modify_current_document; }

  // The menu delegate's calls (the platform's names).
  virtual uint8_t menu_updateItem_atIndex_shouldCancel(ZQ_Root *menu, ZQ_Root *item, uint32_t index,
                                                       uint8_t should_cancel);
  virtual void menuNeedsUpdate(ZQ_Root *menu);
  virtual void menu_willHighlightItem(ZQ_Root *menu, ZQ_Root *item);
  virtual void menuDidClose(ZQ_Root *menu);

 protected:
  // The shared facility's document manager (through the general
  // preferences), nil before it is made.
  static KOT_Document_Manager *document_manager();
  // The shared application's target for the action (nil: none).
  static ZQ_Root *target_for_action(ZQ_Selector action, ZQ_Root *sender);
  // Sends the action with the sender to its target; NO when none handles it.
  static bool send_to_target(ZQ_Selector action, ZQ_Root *sender);
  // The responder-chain test: the target exists, answers validateMenuItem:
  // and validates the item.
  static uint8_t validates(KOI_Menu_Item *item, ZQ_Selector action);
  // Enables the item (nothing for nil).
  static void enable(KOI_Menu_Item *item, bool enabled);
  // The cached document's window, when it is a kit window.
  ZQ_Root *current_window();
  // What the receiver answers to the getter sent by name (nil when it
  // does not answer it).
  static ZQ_Root *object_from(ZQ_Root *receiver, ZQ_Selector getter);
};

// Prints the document through its print helper, which the document makes
// (an engine print helper) and keeps when it has none.
void EX_print_document(KOT_Document *document);

// Declares the File menu's document actions so that menu items and the
// responder chain can name them; nothing instantiates it.
class EX_File_Menu_Manager_Protocol : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_File_Menu_Manager_Protocol)

  void KOTN_open(ZQ_Root *) {}
  void KOTN_export_to(ZQ_Root *) {}
  void KOTN_import_from(ZQ_Root *) {}
  void KOTN_save(ZQ_Root *) {}
  void KOTN_save_as(ZQ_Root *) {}
};

class EX_File_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_File_Menu_Manager)

  KOI_Menu_Item *EX_new_menu_item = nullptr;  // outlets, not owned
  KOI_Menu_Item *EX_open_menu_item = nullptr;
  KOI_Menu_Item *EX_close_menu_item = nullptr;
  KOI_Menu_Item *EX_save_menu_item = nullptr;
  KOI_Menu_Item *EX_save_as_menu_item = nullptr;
  KOI_Menu_Item *EX_export_to_menu_item = nullptr;
  KOI_Menu_Item *EX_import_from_menu_item = nullptr;
  KOI_Menu_Item *EX_revert_menu_item = nullptr;
  KOI_Menu_Item *EX_page_setup_menu_item = nullptr;
  KOI_Menu_Item *EX_print_menu_item = nullptr;

  void EX_update_menu() override;
  // The standard folder authorised and handed to the document manager,
  // then the standard document (or the default one) opened.
  virtual void EX_forward_new_document(ZQ_Root *sender);
  // The responder chain's open when one handles it; otherwise the
  // document manager's open panel, then the general preferences saved.
  virtual void KOTN_open(ZQ_Root *sender);
  virtual void performClose(ZQ_Root *sender);
  // The responder chain's target when one handles the action, else the
  // cached document's own command.
  virtual void KOTN_save(ZQ_Root *sender);
  virtual void KOTN_save_as(ZQ_Root *sender);
  virtual void KOTN_export_to(ZQ_Root *sender);
  virtual void KOTN_import_from(ZQ_Root *sender);
  virtual void EX_revert_to_save_current_document(ZQ_Root *sender);
  virtual void EX_change_current_document_page_layout(ZQ_Root *sender);
  // Through the document's print helper, made and kept by the document
  // when it has none.
  virtual void EX_print_current_document(ZQ_Root *sender);

  KOI_Menu_Item *get_EX_new_menu_item() { return EX_new_menu_item; }
  void set_EX_new_menu_item(KOI_Menu_Item *value) { EX_new_menu_item = value; }
  KOI_Menu_Item *get_EX_open_menu_item() { return EX_open_menu_item; }
  void set_EX_open_menu_item(KOI_Menu_Item *value) { EX_open_menu_item = value; }
  KOI_Menu_Item *get_EX_close_menu_item() { return EX_close_menu_item; }
  void set_EX_close_menu_item(KOI_Menu_Item *value) { EX_close_menu_item = value; }
  KOI_Menu_Item *get_EX_save_menu_item() { return EX_save_menu_item; }
  void set_EX_save_menu_item(KOI_Menu_Item *value) { EX_save_menu_item = value; }
  KOI_Menu_Item *get_EX_save_as_menu_item() { return EX_save_as_menu_item; }
  void set_EX_save_as_menu_item(KOI_Menu_Item *value) { EX_save_as_menu_item = value; }
  KOI_Menu_Item *get_EX_export_to_menu_item() { return EX_export_to_menu_item; }
  void set_EX_export_to_menu_item(KOI_Menu_Item *value) { EX_export_to_menu_item = value; }
  KOI_Menu_Item *get_EX_import_from_menu_item() { return EX_import_from_menu_item; }
  void set_EX_import_from_menu_item(KOI_Menu_Item *value) { EX_import_from_menu_item = value; }
  KOI_Menu_Item *get_EX_revert_menu_item() { return EX_revert_menu_item; }
  void set_EX_revert_menu_item(KOI_Menu_Item *value) { EX_revert_menu_item = value; }
  KOI_Menu_Item *get_EX_page_setup_menu_item() { return EX_page_setup_menu_item; }
  void set_EX_page_setup_menu_item(KOI_Menu_Item *value) { EX_page_setup_menu_item = value; }
  KOI_Menu_Item *get_EX_print_menu_item() { return EX_print_menu_item; }
  void set_EX_print_menu_item(KOI_Menu_Item *value) { EX_print_menu_item = value; }

 private:
  // The responder chain's target of the action, else the fallback on the
  // cached document.
  void forward_or(ZQ_Selector action, ZQ_Root *sender, void (*fallback)(KOT_Document *));
  // Enabled by the target's validation when a target answers it, else
  // whenever a document is cached.
  void validate_or_document(KOI_Menu_Item *item, ZQ_Selector action);
};

// Steps of history the Use History command records when it turns
// recording on.
inline constexpr uint32_t EX_HISTORY_RECORDING_STEPS = KOT_HISTORY_RECORDING_STEPS;

class EX_Edit_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_Edit_Menu_Manager)

  KOI_Menu_Item *EX_undo_menu_item = nullptr;  // outlets, not owned
  KOI_Menu_Item *EX_redo_menu_item = nullptr;
  KOI_Menu_Item *EX_auto_save_menu_item = nullptr;
  KOI_Menu_Item *EX_history_menu_item = nullptr;
  KOI_Menu_Item *EX_clear_all_history_menu_item = nullptr;
  KOI_Menu_Item *EX_activate_all_graphics_menu_item = nullptr;
  KOI_Menu_Item *EX_use_history_menu_item = nullptr;
  KOI_Menu_Item *EX_use_caution_notice_menu_item = nullptr;
  KOI_Menu_Item *EX_cut_menu_item = nullptr;
  KOI_Menu_Item *EX_copy_menu_item = nullptr;
  KOI_Menu_Item *EX_paste_menu_item = nullptr;
  KOI_Menu_Item *EX_delete_menu_item = nullptr;
  KOI_Menu_Item *EX_select_all_menu_item = nullptr;
  // The Undo and Redo items' actions as the interface file gave them.
  ZQ_Selector EX_undo_action = nullptr;
  ZQ_Selector EX_redo_action = nullptr;

  EX_Edit_Menu_Manager *KOF_init() override;
  virtual void awakeFromNib();
  // The Undo (Redo) item from the key window's first responder's undo
  // manager: enabled when a step exists, its title, and the canvas view's
  // history action when the manager is the engine's.
  void EX_update_undo_menu_item();
  void EX_update_redo_menu_item();
  void EX_update_menu() override;
  virtual void cut(ZQ_Root *sender);
  virtual void copy(ZQ_Root *sender);
  virtual void paste(ZQ_Root *sender);
  virtual void delete_selection(ZQ_Root *sender);
  virtual void selectAll(ZQ_Root *sender);
  virtual void EX_toggle_auto_save(ZQ_Root *sender);
  virtual void EX_clear_all_history(ZQ_Root *sender);
  virtual void EX_activate_all_graphics(ZQ_Root *sender);
  virtual void EX_use_history(ZQ_Root *sender);
  virtual void EX_use_caution_notice(ZQ_Root *sender);

  ZQ_Selector get_EX_undo_action() { return EX_undo_action; }
  ZQ_Selector get_EX_redo_action() { return EX_redo_action; }
  KOI_Menu_Item *get_EX_undo_menu_item() { return EX_undo_menu_item; }
  void set_EX_undo_menu_item(KOI_Menu_Item *value) { EX_undo_menu_item = value; }
  KOI_Menu_Item *get_EX_redo_menu_item() { return EX_redo_menu_item; }
  void set_EX_redo_menu_item(KOI_Menu_Item *value) { EX_redo_menu_item = value; }
  KOI_Menu_Item *get_EX_auto_save_menu_item() { return EX_auto_save_menu_item; }
  void set_EX_auto_save_menu_item(KOI_Menu_Item *value) { EX_auto_save_menu_item = value; }
  KOI_Menu_Item *get_EX_history_menu_item() { return EX_history_menu_item; }
  void set_EX_history_menu_item(KOI_Menu_Item *value) { EX_history_menu_item = value; }
  KOI_Menu_Item *get_EX_clear_all_history_menu_item() { return EX_clear_all_history_menu_item; }
  void set_EX_clear_all_history_menu_item(KOI_Menu_Item *value) { EX_clear_all_history_menu_item = value; }
  KOI_Menu_Item *get_EX_activate_all_graphics_menu_item() { return EX_activate_all_graphics_menu_item; }
  void set_EX_activate_all_graphics_menu_item(KOI_Menu_Item *value) { EX_activate_all_graphics_menu_item = value; }
  KOI_Menu_Item *get_EX_use_history_menu_item() { return EX_use_history_menu_item; }
  void set_EX_use_history_menu_item(KOI_Menu_Item *value) { EX_use_history_menu_item = value; }
  KOI_Menu_Item *get_EX_use_caution_notice_menu_item() { return EX_use_caution_notice_menu_item; }
  void set_EX_use_caution_notice_menu_item(KOI_Menu_Item *value) { EX_use_caution_notice_menu_item = value; }
  KOI_Menu_Item *get_EX_cut_menu_item() { return EX_cut_menu_item; }
  void set_EX_cut_menu_item(KOI_Menu_Item *value) { EX_cut_menu_item = value; }
  KOI_Menu_Item *get_EX_copy_menu_item() { return EX_copy_menu_item; }
  void set_EX_copy_menu_item(KOI_Menu_Item *value) { EX_copy_menu_item = value; }
  KOI_Menu_Item *get_EX_paste_menu_item() { return EX_paste_menu_item; }
  void set_EX_paste_menu_item(KOI_Menu_Item *value) { EX_paste_menu_item = value; }
  KOI_Menu_Item *get_EX_delete_menu_item() { return EX_delete_menu_item; }
  void set_EX_delete_menu_item(KOI_Menu_Item *value) { EX_delete_menu_item = value; }
  KOI_Menu_Item *get_EX_select_all_menu_item() { return EX_select_all_menu_item; }
  void set_EX_select_all_menu_item(KOI_Menu_Item *value) { EX_select_all_menu_item = value; }

 private:
  // Undo or redo: enabled, titled and retargeted from the undo manager of
  // the key window's first responder.
  void update_undo_item(KOI_Menu_Item *item, ZQ_Selector action, bool redo);
  // The alert as a sheet on the cached document's window; its answer.
  uint32_t ask(const char *title, const char *message, const char *default_title, const char *alternate_title);
};

class EX_Editor_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_Editor_Menu_Manager)

  KOI_Menu_Item *EX_size_to_fit_menu_item = nullptr;  // outlets, not owned
  KOI_Menu_Item *EX_group_menu_item = nullptr;
  KOI_Menu_Item *EX_ungroup_menu_item = nullptr;

  virtual void awakeFromNib();
  void EX_update_menu() override;
  virtual void HKBN_size_to_fit(ZQ_Root *sender);
  virtual void group(ZQ_Root *sender);
  virtual void ungroup(ZQ_Root *sender);

  KOI_Menu_Item *get_EX_size_to_fit_menu_item() { return EX_size_to_fit_menu_item; }
  void set_EX_size_to_fit_menu_item(KOI_Menu_Item *value) { EX_size_to_fit_menu_item = value; }
  KOI_Menu_Item *get_EX_group_menu_item() { return EX_group_menu_item; }
  void set_EX_group_menu_item(KOI_Menu_Item *value) { EX_group_menu_item = value; }
  KOI_Menu_Item *get_EX_ungroup_menu_item() { return EX_ungroup_menu_item; }
  void set_EX_ungroup_menu_item(KOI_Menu_Item *value) { EX_ungroup_menu_item = value; }
};

class EX_Align_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_Align_Menu_Manager)

  KOI_Menu_Item *EX_align_left_edges_menu_item = nullptr;  // outlets, not owned
  KOI_Menu_Item *EX_align_right_edges_menu_item = nullptr;
  KOI_Menu_Item *EX_align_top_edges_menu_item = nullptr;
  KOI_Menu_Item *EX_align_bottom_edges_menu_item = nullptr;
  KOI_Menu_Item *EX_align_horizontal_centers_menu_item = nullptr;
  KOI_Menu_Item *EX_align_vertical_centers_menu_item = nullptr;

  void EX_update_menu() override;
  virtual void HKBN_align_left_edges(ZQ_Root *sender);
  virtual void HKBN_align_right_edges(ZQ_Root *sender);
  virtual void HKBN_align_top_edges(ZQ_Root *sender);
  virtual void HKBN_align_bottom_edges(ZQ_Root *sender);
  virtual void HKBN_align_vertical_centers(ZQ_Root *sender);
  virtual void HKBN_align_horizontal_centers(ZQ_Root *sender);

  KOI_Menu_Item *get_EX_align_left_edges_menu_item() { return EX_align_left_edges_menu_item; }
  void set_EX_align_left_edges_menu_item(KOI_Menu_Item *value) { EX_align_left_edges_menu_item = value; }
  KOI_Menu_Item *get_EX_align_right_edges_menu_item() { return EX_align_right_edges_menu_item; }
  void set_EX_align_right_edges_menu_item(KOI_Menu_Item *value) { EX_align_right_edges_menu_item = value; }
  KOI_Menu_Item *get_EX_align_top_edges_menu_item() { return EX_align_top_edges_menu_item; }
  void set_EX_align_top_edges_menu_item(KOI_Menu_Item *value) { EX_align_top_edges_menu_item = value; }
  KOI_Menu_Item *get_EX_align_bottom_edges_menu_item() { return EX_align_bottom_edges_menu_item; }
  void set_EX_align_bottom_edges_menu_item(KOI_Menu_Item *value) { EX_align_bottom_edges_menu_item = value; }
  KOI_Menu_Item *get_EX_align_horizontal_centers_menu_item() { return EX_align_horizontal_centers_menu_item; }
  void set_EX_align_horizontal_centers_menu_item(KOI_Menu_Item *value) { EX_align_horizontal_centers_menu_item = value; }
  KOI_Menu_Item *get_EX_align_vertical_centers_menu_item() { return EX_align_vertical_centers_menu_item; }
  void set_EX_align_vertical_centers_menu_item(KOI_Menu_Item *value) { EX_align_vertical_centers_menu_item = value; }
};

class EX_Arrange_Menu_Manager : public EX_Menu_Manager {
  ZQ_DECLARE_CLASS(EX_Arrange_Menu_Manager)

  KOI_Menu_Item *EX_order_front_menu_item = nullptr;  // outlets, not owned
  KOI_Menu_Item *EX_order_back_menu_item = nullptr;
  KOI_Menu_Item *EX_order_forward_menu_item = nullptr;
  KOI_Menu_Item *EX_order_backward_menu_item = nullptr;

  void EX_update_menu() override;
  virtual void HKBN_order_front(ZQ_Root *sender);
  virtual void HKBN_order_back(ZQ_Root *sender);
  virtual void HKBN_order_forward(ZQ_Root *sender);
  virtual void HKBN_order_backward(ZQ_Root *sender);

  KOI_Menu_Item *get_EX_order_front_menu_item() { return EX_order_front_menu_item; }
  void set_EX_order_front_menu_item(KOI_Menu_Item *value) { EX_order_front_menu_item = value; }
  KOI_Menu_Item *get_EX_order_back_menu_item() { return EX_order_back_menu_item; }
  void set_EX_order_back_menu_item(KOI_Menu_Item *value) { EX_order_back_menu_item = value; }
  KOI_Menu_Item *get_EX_order_forward_menu_item() { return EX_order_forward_menu_item; }
  void set_EX_order_forward_menu_item(KOI_Menu_Item *value) { EX_order_forward_menu_item = value; }
  KOI_Menu_Item *get_EX_order_backward_menu_item() { return EX_order_backward_menu_item; }
  void set_EX_order_backward_menu_item(KOI_Menu_Item *value) { EX_order_backward_menu_item = value; }
};
