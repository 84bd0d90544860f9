// The Edit, History, Arrange and Align menus of a graphic inspector: four
// engine-drawn pop-ups in the host's template, driven by this embedded
// sub-inspector. The History menu browses the edit part's undo history:
// its title counts the entries, its items preview or return to a state,
// and it archives, clears or trims the history.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

class HKE_Graphic_Editor;
class HK_Graphic_List;
class HK_Popup_Button_Qualifier;
class KOT_Alert_Selector;
class KOT_Graphic_Edit;
class KOT_Graphic_Master;
class KOF_Widestring;

// Entry types of an edit part's history that the menus tell apart.
enum HKE_History_Entry_Type : uint32_t {
  HKE_ENTRY_ORDINARY = 1,
  HKE_ENTRY_LAST_STATE = 2,
  HKE_ENTRY_CUT_OR_DELETE = 11,
  HKE_ENTRY_TEMPORARY = 12,
  HKE_ENTRY_ALIGNED_GRAPHIC = 13,
  HKE_ENTRY_FIXED = 0xFFFFFFFFu,  // cannot be returned to
};

// Numbered items the History menu lists at most, and what a trim keeps.
inline constexpr uint32_t HKE_HISTORY_MENU_LIMIT = 100;

// Positions of the Edit menu's items (after its title item).
enum HKE_Edit_Menu_Item : uint32_t {
  HKE_EDIT_ITEM_CUT = 0,
  HKE_EDIT_ITEM_COPY = 1,
  HKE_EDIT_ITEM_PASTE = 2,
  HKE_EDIT_ITEM_DELETE = 3,
  HKE_EDIT_ITEM_SELECT_ALL = 4,
  HKE_EDIT_ITEM_ADAPT = 5,
};

class HKE_Edit_Menu_Editor : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Edit_Menu_Editor)

  uint8_t controls_shown = 0;
  // Outlets "edit_menu_pub", "history_menu_pub", "arrange_menu_pub" and
  // "align_menu_pub"; not retained. Only pop-up behaviours are driven.
  ZQ_Root *edit_popup = nullptr;
  ZQ_Root *history_popup = nullptr;
  ZQ_Root *arrange_popup = nullptr;
  ZQ_Root *align_popup = nullptr;
  HKE_Graphic_Editor *host = nullptr;                  // not retained
  KOT_Graphic_Master *owner_graphic = nullptr;         // not retained
  KOT_Graphic_Master *edited_graphic = nullptr;        // not retained
  uint8_t preview_pending = 0;

  HKE_Edit_Menu_Editor *HKE_init_with_editor_index(HKE_Editor *host_editor, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  virtual void HKE_attach_to_host_editor(HKE_Graphic_Editor *value);
  // The layer inspector's name for the same step.
  void HKE_attach_editor(HKE_Graphic_Editor *value) { HKE_attach_to_host_editor(value); }
  void KOT_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  uint8_t get_HKE_controls_shown() { return controls_shown; }
  virtual void HKE_begin_change();
  virtual void HKE_end_change();

  // A pop-up opens or closes; the pointer highlights an item.
  virtual void HK_control_did_begin_panel(ZQ_Root *sender);
  virtual void HK_control_did_end_panel(ZQ_Root *sender);
  virtual uint8_t HKE_popup_should_select_item(ZQ_Root *sender, ZQ_Root *item);
  virtual void HKE_popup_did_select_item(ZQ_Root *sender, ZQ_Root *item);

  virtual void HKE_refresh_edit_menu() {}
  virtual void HKE_refresh_arrange_menu() {}
  virtual void HKE_refresh_history_title();
  void HKE_update_history_title() { HKE_refresh_history_title(); }
  virtual void HKE_refresh_align_menu() {}
  virtual void HKE_prepare_align_menu() {}
  virtual void HKE_prepare_arrange_menu() {}
  virtual void HKE_arrange_menu_changed(ZQ_Root *sender) { (void)sender; }
  virtual void HKE_align_menu_changed(ZQ_Root *sender) { (void)sender; }
  virtual void HKE_prepare_edit_menu();
  virtual void HKE_prepare_history_menu();
  // Applies history position `position` (mode 0 preview, 1 choice);
  // answers 1 when applied. The base applies nothing.
  virtual uint8_t HKE_apply_history_step_mode(uint32_t position, uint32_t mode);
  // Removes the newest history entry (the one a preview left).
  virtual void HKE_discard_preview_entry();

  virtual void HKE_adapt_to_paste(ZQ_Root *sender) { (void)sender; }

  // ---- Edit menu actions ----
  // Cut and Delete ask first when the document shows caution notices
  // (through the Edit pop-up's alert; without one nothing happens).
  virtual void HKE_cut(ZQ_Root *sender);
  virtual void HKE_delete(ZQ_Root *sender);
  // The answer record (nil counts as the first button); it stays the alert's.
  virtual void HKE_cut_confirmed(ZQ_Root *answer);
  virtual void HKE_delete_confirmed(ZQ_Root *answer);
  virtual void HKE_copy(ZQ_Root *sender);
  // Writes the edited graphic to the clipboard as a definition.
  virtual void HKE_copy_graphic();
  virtual void HKE_paste(ZQ_Root *sender);
  virtual void HKE_select_all(ZQ_Root *sender);
  // The clipboard: the user facility's copy service, else the general one.
  virtual ZQ_Root *HKE_copy_service();
  // The layer whose edit part cuts, pastes and selects: the owner graphic
  // here, the layer itself for a layer menu.
  virtual KOT_Graphic_Master *HKE_command_layer() { return owner_graphic; }
  // The document of the command layer's page (nil without one).
  ZQ_Root *HKE_command_document();
  // Whether Cut or Delete asks first; `arranged` answers whether the
  // graphic is controlled by an arranger.
  virtual uint8_t HKE_removal_asks(uint8_t *arranged);
  // Asks before a cut (1) or a delete (0), or confirms at once.
  virtual void HKE_ask_before_removal(uint8_t cut);
  virtual void HKE_return_to_latest(ZQ_Root *sender);
  virtual void HKE_preview_history_entry(ZQ_Root *sender);
  virtual void HKE_archive_history(ZQ_Root *sender);
  // Asks before clearing (or trimming); without an alert nothing happens.
  virtual void HKE_clear_history(ZQ_Root *sender);
  // The page's alert that asks; nil without one.
  virtual KOT_Alert_Selector *HKE_history_alert();
  // The answer record (nil counts as the first button); it stays the alert's.
  virtual void HKE_clear_history_confirmed(ZQ_Root *answer);

  // The history's edit part (of the edited graphic), nil without one.
  KOT_Graphic_Edit *HKE_history_edit_part();
  // The History pop-up's title for the history as it stands.
  KOF_Widestring *HKE_new_history_title();

  void set_HKE_edit_popup(ZQ_Root *value) { edit_popup = value; }
  void set_HKE_history_popup(ZQ_Root *value) { history_popup = value; }
  void set_HKE_arrange_popup(ZQ_Root *value) { arrange_popup = value; }
  void set_HKE_align_popup(ZQ_Root *value) { align_popup = value; }
  uint8_t get_HKE_preview_pending() { return preview_pending; }
  KOT_Graphic_Master *get_HKE_edited_graphic() { return edited_graphic; }
  KOT_Graphic_Master *get_HKE_owner_graphic() { return owner_graphic; }
};

// The edit menu of one graphic inside a layer.
class HKE_Graphic_Edit_Menu : public HKE_Edit_Menu_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_Edit_Menu)

  uint8_t HKE_apply_history_step_mode(uint32_t position, uint32_t mode) override;
  // Takes over everything of the clipboard's first graphic but the frame.
  void HKE_adapt_to_paste(ZQ_Root *sender) override;
};

// The edit menu of a layer and its selection.
class HKE_Layer_Edit_Menu : public HKE_Edit_Menu_Editor {
  ZQ_DECLARE_CLASS(HKE_Layer_Edit_Menu)

  uint8_t HKE_apply_history_step_mode(uint32_t position, uint32_t mode) override;
  KOT_Graphic_Master *HKE_command_layer() override { return edited_graphic; }
  uint8_t HKE_removal_asks(uint8_t *arranged) override;
  void HKE_ask_before_removal(uint8_t cut) override;
  void HKE_cut_confirmed(ZQ_Root *answer) override;
  void HKE_delete_confirmed(ZQ_Root *answer) override;
  void HKE_copy_graphic() override;
  // Adapts the graphics of the host's edit scope, pasted graphic i into
  // target i, in one change.
  void HKE_adapt_to_paste(ZQ_Root *sender) override;
  // Archives the selection's graphics and the layer.
  void HKE_archive_history(ZQ_Root *sender) override;
  void HKE_discard_preview_entry() override;
  // Align: enabled for a selection of two or more; the six alignments.
  void HKE_refresh_align_menu() override;
  void HKE_prepare_align_menu() override;
  void HKE_align_menu_changed(ZQ_Root *sender) override;
  // The layer's selection (its edit part's list), nil without one.
  HK_Graphic_List *HKE_selection();
};

extern "C" {
void HKE_edit_menu_editor_class_setup(int32_t mode);
void HKE_graphic_edit_menu_class_setup(int32_t mode);
void HKE_layer_edit_menu_class_setup(int32_t mode);
}
