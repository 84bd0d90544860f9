/*
 * Keeps the main menu's items in step with the front document and carries out their commands.
 * Opening a menu calls menuNeedsUpdate, which runs the manager's own EX_update_menu; the subclass
 * versions here start with the base version, because it refills the cached document and the
 * may-change flag that later lines read. A chosen command then either looks up a responder-chain
 * target afresh or works on the document cached by the last update, so with neither it quietly
 * does nothing. The undo code also depends on awakeFromNib having stored the items' first actions
 * before any update replaces them. Printing is a free function, so it can serve callers that have
 * no menu manager.
 */
#include "app/ex_menu_managers.h"

#include "app/ex_general_preferences.h"
#include "app/ex_zentrac_app.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/panels/hk_print_export_panel.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {
// The platform-style names of the menu delegate calls and of the responder
// actions, outside the naming rule.
const ZQ_Method_Entry ex_menu_manager_methods[] = {
    ZQ_METHOD("menu:updateItem:atIndex:shouldCancel:", &EX_Menu_Manager::menu_updateItem_atIndex_shouldCancel),
    ZQ_METHOD("menuNeedsUpdate:", &EX_Menu_Manager::menuNeedsUpdate),
    ZQ_METHOD("menu:willHighlightItem:", &EX_Menu_Manager::menu_willHighlightItem),
    ZQ_METHOD("menuDidClose:", &EX_Menu_Manager::menuDidClose)};
// Only performClose: needs an entry here; the manager's other File actions carry prefixed names
// and are not listed.
const ZQ_Method_Entry ex_file_menu_manager_methods[] = {
    ZQ_METHOD("performClose:", &EX_File_Menu_Manager::performClose)};
// The selector and the C++ name differ for delete: because delete is a reserved word in C++; menu
// items and the responder chain still use the selector.
const ZQ_Method_Entry ex_edit_menu_manager_methods[] = {
    ZQ_METHOD("awakeFromNib", &EX_Edit_Menu_Manager::awakeFromNib),
    ZQ_METHOD("cut:", &EX_Edit_Menu_Manager::cut),
    ZQ_METHOD("copy:", &EX_Edit_Menu_Manager::copy),
    ZQ_METHOD("paste:", &EX_Edit_Menu_Manager::paste),
    ZQ_METHOD("delete:", &EX_Edit_Menu_Manager::delete_selection),
    ZQ_METHOD("selectAll:", &EX_Edit_Menu_Manager::selectAll)};
const ZQ_Method_Entry ex_editor_menu_manager_methods[] = {
    ZQ_METHOD("awakeFromNib", &EX_Editor_Menu_Manager::awakeFromNib),
    ZQ_METHOD("group:", &EX_Editor_Menu_Manager::group),
    ZQ_METHOD("ungroup:", &EX_Editor_Menu_Manager::ungroup)};
}  // namespace

ZQ_DEFINE_CLASS(EX_Menu_Manager, ZQ_Root, ex_menu_manager_methods, {})
ZQ_DEFINE_CLASS(EX_File_Menu_Manager_Protocol, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(EX_File_Menu_Manager, EX_Menu_Manager, ex_file_menu_manager_methods, {})
ZQ_DEFINE_CLASS(EX_Edit_Menu_Manager, EX_Menu_Manager, ex_edit_menu_manager_methods, {})
ZQ_DEFINE_CLASS(EX_Editor_Menu_Manager, EX_Menu_Manager, ex_editor_menu_manager_methods, {})
ZQ_DEFINE_CLASS(EX_Align_Menu_Manager, EX_Menu_Manager, {}, {})
ZQ_DEFINE_CLASS(EX_Arrange_Menu_Manager, EX_Menu_Manager, {}, {})

// ---------------------------------------------------------------------------
// Base

EX_Menu_Manager *EX_Menu_Manager::KOF_init() {
  // The cache starts empty, so a command that works on the cached document does nothing until a
  // menu update has found one.
  ZQ_Root::KOF_init();
  EX_current_document = nullptr;
  EX_can_modify_current_document = 0;
  return this;
}

// Looked up anew at each call instead of being stored, so a manager made later is picked up. A
// facility whose manager is of another class counts as having none, and callers must test for nil.
KOT_Document_Manager *EX_Menu_Manager::document_manager() {
  KOT_User_Facility *facility = EX_General_Preferences::EX_shared_preferences()->get_EX_user_facilities();
  return facility ? dynamic_cast<KOT_Document_Manager *>(facility->get_KOT_document_manager()) : nullptr;
}

ZQ_Root *EX_Menu_Manager::target_for_action(ZQ_Selector action, ZQ_Root *sender) {
  return KOT_Application_Helper::get_KOT_shared_application_helper()->KOT_target_for_action_from(action, sender);
}

// The target is searched for when the command runs, not when the menu was updated, so it follows
// any change of focus in between. True means only that a target was found and sent the action, not
// that the action succeeded; callers with a fallback rely on false meaning that nothing was sent.
bool EX_Menu_Manager::send_to_target(ZQ_Selector action, ZQ_Root *sender) {
  ZQ_Root *target = target_for_action(action, sender);
  if (!target) return false;
  target->KOF_perform_selector_with_object(action, sender);
  return true;
}

uint8_t EX_Menu_Manager::validates(KOI_Menu_Item *item, ZQ_Selector action) {
  return KOT_Application_Helper::get_KOT_shared_application_helper()->KOT_validate_menu_item_for_action(item, action);
}

void EX_Menu_Manager::enable(KOI_Menu_Item *item, bool enabled) {
  if (item) item->set_KOI_is_enabled(enabled ? 1 : 0);
}

// Asks first whether the receiver knows the getter, so any responder can be passed in, nil
// included. The getter takes no arguments; the one nil entry is there because a C++ array cannot
// be empty. A send that fails answers nil, the same as an unknown getter.
ZQ_Root *EX_Menu_Manager::object_from(ZQ_Root *receiver, ZQ_Selector getter) {
  if (!receiver || !receiver->KOF_responds_to_selector(getter)) return nullptr;
  ZQ_Root *answer = nullptr;
  void *args[] = {nullptr};
  if (!receiver->KOF_perform_selector_with_arguments(getter, "@", args, &answer)) return nullptr;
  return answer;
}

ZQ_Root *EX_Menu_Manager::current_window() {
  return EX_current_document ? EX_current_document->get_KOTN_window() : nullptr;
}

// Both fields are set in each branch, which keeps the rule that the may-change flag is 1 only when
// a document is cached. Later code reads the document after testing the flag alone. When another
// window is key, such as a panel, the manager still has its current document but the cache is
// emptied.
void EX_Menu_Manager::EX_update_menu() {
  KOT_Document_Manager *manager = document_manager();
  auto *document = manager ? dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document()) : nullptr;
  auto *window = document ? dynamic_cast<KOI_Window *>(document->get_KOTN_window()) : nullptr;
  if (window && window->get_KOI_is_key()) {
    EX_current_document = document;
    // A read-only document is cached with the flag at 0: it can still be printed, but the items
    // that need the flag are disabled.
    EX_can_modify_current_document = document->get_KOTN_is_read_only() ? 0 : 1;
  } else {
    EX_current_document = nullptr;
    EX_can_modify_current_document = 0;
  }
}

// Answering 1 tells the platform to go on updating items; 0 would stop it. The real work is done
// in one pass by menuNeedsUpdate, so there is nothing to do per item.
uint8_t EX_Menu_Manager::menu_updateItem_atIndex_shouldCancel(ZQ_Root *, ZQ_Root *, uint32_t, uint8_t) { return 1; }

// The call is virtual, so this one delegate method reaches the update of whichever menu the
// manager serves.
void EX_Menu_Manager::menuNeedsUpdate(ZQ_Root *) { EX_update_menu(); }

void EX_Menu_Manager::menu_willHighlightItem(ZQ_Root *, ZQ_Root *) {}

void EX_Menu_Manager::menuDidClose(ZQ_Root *) {}

// ---------------------------------------------------------------------------
// File menu

void EX_File_Menu_Manager::EX_update_menu() {
  EX_Menu_Manager::EX_update_menu();
  KOT_Document_Manager *manager = document_manager();
  // New and Open are validated by the document manager and not by the cached document, so they
  // stay available with no document window in front. Without a manager both are disabled.
  enable(EX_new_menu_item, manager && manager->KOTN_validate_menu_item(EX_new_menu_item));
  enable(EX_open_menu_item, manager && manager->KOTN_validate_menu_item(EX_open_menu_item));
  // Close and Save depend on the responder chain alone. Save is therefore disabled when no target
  // validates it, even though KOTN_save has a fallback on the cached document.
  enable(EX_close_menu_item, validates(EX_close_menu_item, ZQ_SEL("performClose:")));
  enable(EX_save_menu_item, validates(EX_save_menu_item, ZQ_SEL("KOTN_save:")));
  validate_or_document(EX_save_as_menu_item, ZQ_SEL("KOTN_save_as:"));
  validate_or_document(EX_export_to_menu_item, ZQ_SEL("KOTN_export_to:"));
  validate_or_document(EX_import_from_menu_item, ZQ_SEL("KOTN_import_from:"));
  KOT_Document *document = EX_current_document;
  // Reverting needs something to lose and something to go back to. A changed document that was
  // never saved has no saved path, so the item stays disabled; one saved and then edited enables
  // it, provided it is not read-only.
  enable(EX_revert_menu_item, EX_can_modify_current_document && document && document->get_KOTN_is_changed() &&
                                  document->get_KOTN_has_saved_path() && !document->get_KOTN_is_read_only());
  // Page setup and printing ask only for a cached document, so they are also enabled for a
  // read-only one.
  enable(EX_page_setup_menu_item, document != nullptr);
  enable(EX_print_menu_item, document != nullptr);
}

// A target that does not answer validateMenuItem: is treated like no target at all, and the cached
// document decides. With such a target and a document cached the item is enabled, and choosing it
// still goes to the target, since forward_or tries the chain first.
void EX_File_Menu_Manager::validate_or_document(KOI_Menu_Item *item, ZQ_Selector action) {
  ZQ_Root *target = target_for_action(action, item);
  if (target && target->KOF_responds_to_selector(ZQ_SEL("validateMenuItem:")))
    enable(item, validates(item, action));
  else
    enable(item, EX_current_document != nullptr);
}

// At most one of the two routes runs, so a save handled by the chain is not repeated on the cached
// document. The fallback is a plain function pointer: the lambdas passed in must capture nothing,
// and they may count on a document that is not nil.
void EX_File_Menu_Manager::forward_or(ZQ_Selector action, ZQ_Root *sender, void (*fallback)(KOT_Document *)) {
  if (send_to_target(action, sender)) return;
  if (EX_current_document) fallback(EX_current_document);
}

void EX_File_Menu_Manager::EX_forward_new_document(ZQ_Root *sender) {
  // The document manager interface's own action does exactly this.
  ZQ_Ref<HKFN_Document_Manager_UI> ui((new HKFN_Document_Manager_UI)->KOF_init());
  // The interface object is made just for this call and held by the local reference while it runs.
  ui->HKFN_forward_new_document(sender);
}

void EX_File_Menu_Manager::KOTN_open(ZQ_Root *sender) {
  // When the chain handles the action, the method leaves before the preferences are saved; that
  // step belongs only to the open panel route.
  if (send_to_target(ZQ_SEL("KOTN_open:"), sender)) return;
  if (KOT_Document_Manager *manager = document_manager()) manager->KOTN_run_open_panel(nullptr);
  // The recent documents the open added go into the archive.
  EX_General_Preferences::EX_shared_preferences()->EX_save_preferences();
}

// There is no fallback: the result is dropped, and with no target the command does nothing.
void EX_File_Menu_Manager::performClose(ZQ_Root *sender) { send_to_target(ZQ_SEL("performClose:"), sender); }

void EX_File_Menu_Manager::KOTN_save(ZQ_Root *sender) {
  forward_or(ZQ_SEL("KOTN_save:"), sender, [](KOT_Document *document) { document->KOTN_save_document(); });
}

void EX_File_Menu_Manager::KOTN_save_as(ZQ_Root *sender) {
  forward_or(ZQ_SEL("KOTN_save_as:"), sender, [](KOT_Document *document) { document->KOTN_save_document_as(); });
}

void EX_File_Menu_Manager::KOTN_export_to(ZQ_Root *sender) {
  forward_or(ZQ_SEL("KOTN_export_to:"), sender, [](KOT_Document *document) { document->KOTN_export_document(); });
}

void EX_File_Menu_Manager::KOTN_import_from(ZQ_Root *sender) {
  forward_or(ZQ_SEL("KOTN_import_from:"), sender, [](KOT_Document *document) { document->KOTN_import_document(); });
}

// Goes straight to the cached document without asking the responder chain. The conditions that
// enable the item are not tested again here, so a caller other than the menu must check them
// itself.
void EX_File_Menu_Manager::EX_revert_to_save_current_document(ZQ_Root *) {
  if (EX_current_document) EX_current_document->KOTN_revert_to_saved(nullptr);
}

void EX_File_Menu_Manager::EX_change_current_document_page_layout(ZQ_Root *) {
  // The cast yields nil for a document whose controls are missing or of another class, and the
  // command then does nothing.
  auto *controls = EX_current_document ? dynamic_cast<KOTN_Document_UI *>(EX_current_document->get_KOTN_controls())
                                       : nullptr;
  if (controls) controls->KOTN_change_page_layout(nullptr);
}

void EX_File_Menu_Manager::EX_print_current_document(ZQ_Root *) {
  if (EX_current_document) EX_print_document(EX_current_document);
}

// Three cases: an engine helper is used as it is, a helper of another class is sent the print
// action by name, and a document without one is given a new engine helper.
void EX_print_document(KOT_Document *document) {
  if (!document) return;
  auto *helper = dynamic_cast<HK_Print_Helper *>(document->get_KOTN_print_helper());
  if (!helper) {
    // This test separates a helper of a foreign class from none at all, as the cast above gives
    // nil for both. Without it a foreign helper would be replaced by the engine's.
    if (document->get_KOTN_print_helper()) {
      // A printing object of another kind prints by its own name.
      document->get_KOTN_print_helper()->KOF_perform_selector(ZQ_SEL("KOT_print_document"));
      return;
    }
    helper = static_cast<HK_Print_Helper *>((new HK_Print_Helper)->KOT_init_with_document(document));
    // Stored before printing, so the next print of this document finds the same helper through the
    // cast at the top.
    document->set_KOTN_print_helper(helper);  // the document keeps it
  }
  helper->KOT_print_document();
}

// ---------------------------------------------------------------------------
// Edit menu

namespace {

// The engine's layer commands of the document's root layer, nil when the
// document shows no engine layer.
HK_Layer_Commands *ex_edit_layer_commands(KOT_Document *document) {
  // Each step is tried only if the one before it succeeded, so a missing document, page widget,
  // root layer or engine edit part ends in nil without separate tests.
  auto *master = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  auto *edit = root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr;
  if (!edit) return nullptr;
  // This has to come before the getter, which could otherwise answer nil for a layer whose
  // commands have not been used yet.
  edit->HK_ensure_edit_helpers();  // the commands are made on first need
  return dynamic_cast<HK_Layer_Commands *>(edit->get_HK_layer_commands());
}

// Accepts any edit part, not only the engine's, so clearing history also works where
// ex_edit_layer_commands answers nil.
KOT_Graphic_Edit *ex_edit_root_edit_part(KOT_Document *document) {
  auto *master = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  return root ? root->get_KOT_edit_part() : nullptr;
}

KOT_Page_Layer *ex_edit_page_layer(KOT_Document *document) {
  auto *master = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  return master ? master->get_KOT_page_layer() : nullptr;
}

}  // namespace

EX_Edit_Menu_Manager *EX_Edit_Menu_Manager::KOF_init() {
  EX_Menu_Manager::KOF_init();
  EX_undo_action = nullptr;
  EX_redo_action = nullptr;
  return this;
}

// The actions have to be read here, before the first menu update: update_undo_item may replace an
// item's action with the engine's own, and reading it afterwards would lose the one the interface
// file gave.
void EX_Edit_Menu_Manager::awakeFromNib() {
  EX_undo_action = EX_undo_menu_item ? EX_undo_menu_item->get_KOI_action() : nullptr;
  EX_redo_action = EX_redo_menu_item ? EX_redo_menu_item->get_KOI_action() : nullptr;
}

// The five editing commands have no fallback on the cached document, so whatever has the focus,
// such as a text field, decides what they act on.
void EX_Edit_Menu_Manager::cut(ZQ_Root *sender) { send_to_target(ZQ_SEL("cut:"), sender); }
void EX_Edit_Menu_Manager::copy(ZQ_Root *sender) { send_to_target(ZQ_SEL("copy:"), sender); }
void EX_Edit_Menu_Manager::paste(ZQ_Root *sender) { send_to_target(ZQ_SEL("paste:"), sender); }
void EX_Edit_Menu_Manager::delete_selection(ZQ_Root *sender) { send_to_target(ZQ_SEL("delete:"), sender); }
void EX_Edit_Menu_Manager::selectAll(ZQ_Root *sender) { send_to_target(ZQ_SEL("selectAll:"), sender); }

// A nil alternate title is passed on as nil, for a notice that offers no choice; the third button
// is never used. The local references hold the texts until the alert has answered. The window is
// nil when no document is cached or its window is of another class.
uint32_t EX_Edit_Menu_Manager::ask(const char *title, const char *message, const char *default_title,
                                   const char *alternate_title) {
  ZQ_Ref<KOF_String> title_text(KOF_new_string(title));
  ZQ_Ref<KOF_String> message_text(KOF_new_string(message));
  ZQ_Ref<KOF_String> default_text(KOF_new_string(default_title));
  ZQ_Ref<KOF_String> alternate_text(alternate_title ? KOF_new_string(alternate_title) : nullptr);
  return KOI_Alert::
      KOI_run_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window(
          title_text.get(), message_text.get(), default_text.get(), alternate_text.get(), nullptr,
          dynamic_cast<KOI_Window *>(current_window()));
}

namespace {
// Callers compare the answer with this one value to detect Cancel; any other answer goes ahead.
// Cancel must therefore stay the alternate title in every question.
constexpr uint32_t EX_ALERT_ALTERNATE = 2;
// Both numbers go to the same history call of the edit part: this one is used to ask whether there
// is any history, the next one to clear it.
constexpr uint32_t EX_HISTORY_COUNT_COMMAND = 11;
constexpr uint32_t EX_HISTORY_TRIM_COMMAND = 1;
}  // namespace

// Switching off only clears the setting. Switching on sets it first, then either saves at once,
// when the document has a saved path, or shows the notice and returns; in that last case the
// setting stays on although nothing was saved.
void EX_Edit_Menu_Manager::EX_toggle_auto_save(ZQ_Root *) {
  KOT_Document *document = EX_current_document;
  if (!document) return;
  const uint8_t now_on = document->get_KOTN_does_auto_save() ? 0 : 1;
  document->set_KOTN_does_auto_save(now_on);
  if (!now_on) return;
  if (!document->get_KOTN_has_saved_path()) {
    ask("Not Saved",
        "When auto save is on each edit, including edit history, is permanently recorded as the edit occurs. The "
        "document must first be saved to engage permanent recording. Please save this document.",
        "OK", nullptr);
    return;
  }
  document->KOTN_save_document();
}

void EX_Edit_Menu_Manager::EX_clear_all_history(ZQ_Root *) {
  // The local copy keeps the command on the document the question was about, even if a menu update
  // changes the cache meanwhile.
  KOT_Document *document = EX_current_document;
  if (!document) return;
  const uint32_t answer =
      ask("History",
          "Clear all history removes all edit history (undo and redo) from the document. This is important to reduce "
          "the document size as well as remove extraneous information that may not be needed when the document is "
          "sent to a third party.",
          "Clear All History", "Cancel");
  if (answer == EX_ALERT_ALTERNATE) return;
  KOT_Graphic_Edit *edit = ex_edit_root_edit_part(document);
  // With no edit part or an empty history the method stops here, so confirming the question does
  // not mark an unchanged document as changed.
  if (!edit || edit->KOT_history_command_count(EX_HISTORY_COUNT_COMMAND, 0) == 0) return;
  edit->KOT_history_command_count(EX_HISTORY_TRIM_COMMAND, 0);
  document->KOTN_mark_changed();
  document->KOTN_inspect_selection();
}

void EX_Edit_Menu_Manager::EX_activate_all_graphics(ZQ_Root *) {
  KOT_Document *document = EX_current_document;
  if (!document) return;
  const uint32_t answer =
      ask("Activate All Graphics",
          "As graphics are deleted or cut they become deactivated and not actually removed until all history is "
          "explicitly cleared. Thus activating all graphics sets all of those graphics to be active, and hence "
          "drawable, for the currently focused layer which means they will reappear.",
          "Activate", "Cancel");
  if (answer == EX_ALERT_ALTERNATE) return;
  // A document without an engine layer gives no commands, and the confirmed command then has no
  // effect.
  if (HK_Layer_Commands *commands = ex_edit_layer_commands(document)) commands->HK_activate_all();
}

void EX_Edit_Menu_Manager::EX_use_history(ZQ_Root *sender) {
  KOT_Document *document = EX_current_document;
  if (!document) return;
  // The sender is normally the menu item itself; for any other sender the outlet stands in, so the
  // state can still be read.
  auto *item = dynamic_cast<KOI_Menu_Item *>(sender);
  if (!item) item = EX_use_history_menu_item;
  // The check mark, set by the last EX_update_menu, decides the direction rather than the page
  // layer. Checked means recording is on: the user is asked about stopping, and the layer is then
  // given 0 steps. Unchecked leads to EX_HISTORY_RECORDING_STEPS.
  const bool recording = item && item->get_KOI_state() == 1;
  const uint32_t answer =
      recording ? ask("History",
                      "If the history recording is stopped then changes are not recorded and features such as undo "
                      "are not in effect. After recording is stopped you should probably clear the history as well.",
                      "Stop Recording History", "Cancel")
                : ask("History",
                      "Recording history increases the document size but enables features such as undo and history "
                      "scanning.",
                      "Start Recording History", "Cancel");
  if (answer == EX_ALERT_ALTERNATE) return;
  if (KOT_Page_Layer *layer = ex_edit_page_layer(document))
    layer->set_KOT_does_use_history(recording ? 0 : EX_HISTORY_RECORDING_STEPS);
}

void EX_Edit_Menu_Manager::EX_use_caution_notice(ZQ_Root *sender) {
  KOT_Document *document = EX_current_document;
  if (!document) return;
  auto *item = dynamic_cast<KOI_Menu_Item *>(sender);
  if (!item) item = EX_use_caution_notice_menu_item;
  const bool on = item && item->get_KOI_state() == 1;
  // Only turning the notices off asks for confirmation. When they are off, the left side is false,
  // no alert is shown and they go on at once.
  if (on && ask("Caution Notice",
                "Caution notices are used when graphics are deleted. They may not be necessary if history recording "
                "is on. If you turn off notices then it is recommened that history recording be turned on.",
                "Turn Off", "Cancel") == EX_ALERT_ALTERNATE)
    return;
  document->set_KOTN_caution_notice(on ? 0 : 1);
}

// Two things are needed: a target for the item's original action and an undo manager answered by
// the key window's first responder. The original action is passed in because the item's present
// one may be the engine's from an earlier update.
void EX_Edit_Menu_Manager::update_undo_item(KOI_Menu_Item *item, ZQ_Selector action, bool redo) {
  if (!item) return;
  ZQ_Root *target = action ? target_for_action(action, item) : nullptr;
  auto *window = dynamic_cast<KOI_Window *>(KOT_Application_Helper::get_KOT_shared_application_helper()->get_KOT_key_window());
  ZQ_Root *first = window ? window->get_KOI_first_responder() : nullptr;
  static const ZQ_Selector undo_manager_selector = ZQ_SEL("undoManager");
  auto *undo = dynamic_cast<KOT_Undo_Helper *>(object_from(first, undo_manager_selector));
  // Only the enabled state changes here; the title, target and action stay as the last successful
  // update left them.
  if (!target || !undo) {
    item->set_KOI_is_enabled(0);
    return;
  }
  item->set_KOI_is_enabled(redo ? undo->KOT_can_redo() : undo->KOT_can_undo());
  if (auto *title = dynamic_cast<KOF_Widestring *>(redo ? undo->get_KOT_redo_menu_title()
                                                        : undo->get_KOT_undo_menu_title()))
    item->KOI_update_to_title_widestring(title);
  // The classes are compared for identity, so a subclass of the engine's undo manager takes the
  // other branch. For the engine's own, the item is aimed directly at the first responder with the
  // history action.
  if (undo->get_KOF_class() == HK_Undo_Manager::KOF_class_record()) {
    item->set_KOI_target(first);
    item->set_KOI_action(redo ? ZQ_SEL("HKFN_redo:") : ZQ_SEL("HKFN_undo:"));
  } else {
    // Puts back the original action and its target, which an earlier update may have replaced
    // while an engine view had the focus.
    item->set_KOI_target(target);
    item->set_KOI_action(action);
  }
}

void EX_Edit_Menu_Manager::EX_update_undo_menu_item() { update_undo_item(EX_undo_menu_item, EX_undo_action, false); }
void EX_Edit_Menu_Manager::EX_update_redo_menu_item() { update_undo_item(EX_redo_menu_item, EX_redo_action, true); }

void EX_Edit_Menu_Manager::EX_update_menu() {
  EX_Menu_Manager::EX_update_menu();
  EX_update_undo_menu_item();
  EX_update_redo_menu_item();
  KOT_Document *document = EX_current_document;
  const bool can_modify = EX_can_modify_current_document != 0;
  enable(EX_auto_save_menu_item, can_modify);
  // The check mark follows the document even when it is read-only and the item disabled; with no
  // document it is cleared.
  if (EX_auto_save_menu_item) EX_auto_save_menu_item->set_KOI_state(document && document->get_KOTN_does_auto_save());
  enable(EX_history_menu_item, true);
  enable(EX_clear_all_history_menu_item, can_modify);
  enable(EX_activate_all_graphics_menu_item, can_modify);
  enable(EX_use_history_menu_item, can_modify);
  // The layer is fetched only for a document that may be changed, so a read-only one shows no
  // check mark even if its layer records history. Any step count other than 0 counts as recording.
  KOT_Page_Layer *layer = can_modify ? ex_edit_page_layer(document) : nullptr;
  if (EX_use_history_menu_item)
    EX_use_history_menu_item->set_KOI_state(layer && layer->get_KOT_does_use_history() != 0 ? 1 : 0);
  enable(EX_use_caution_notice_menu_item, can_modify);
  // The flag is tested first because it guarantees a document; without that test the call would go
  // through nil when none is cached.
  if (EX_use_caution_notice_menu_item)
    EX_use_caution_notice_menu_item->set_KOI_state(can_modify && document->get_KOTN_caution_notice() ? 1 : 0);
  // These items ignore the cached document and its read-only state: the responder that would carry
  // out the action judges each one.
  enable(EX_cut_menu_item, validates(EX_cut_menu_item, ZQ_SEL("cut:")));
  enable(EX_copy_menu_item, validates(EX_copy_menu_item, ZQ_SEL("copy:")));
  enable(EX_paste_menu_item, validates(EX_paste_menu_item, ZQ_SEL("paste:")));
  enable(EX_delete_menu_item, validates(EX_delete_menu_item, ZQ_SEL("delete:")));
  enable(EX_select_all_menu_item, validates(EX_select_all_menu_item, ZQ_SEL("selectAll:")));
}

// ---------------------------------------------------------------------------
// Editor, Align and Arrange menus

void EX_Editor_Menu_Manager::awakeFromNib() {
  // Replaces whatever action the interface file gave the item, so that it sends the same selector
  // that EX_update_menu validates.
  if (EX_size_to_fit_menu_item) EX_size_to_fit_menu_item->set_KOI_action(ZQ_SEL("HKBN_size_to_fit:"));
}

// The editor commands are passed to the responder chain only, and are lost when nothing there
// handles them.
void EX_Editor_Menu_Manager::HKBN_size_to_fit(ZQ_Root *sender) { send_to_target(ZQ_SEL("HKBN_size_to_fit:"), sender); }
void EX_Editor_Menu_Manager::group(ZQ_Root *sender) { send_to_target(ZQ_SEL("group:"), sender); }
void EX_Editor_Menu_Manager::ungroup(ZQ_Root *sender) { send_to_target(ZQ_SEL("ungroup:"), sender); }

void EX_Editor_Menu_Manager::EX_update_menu() {
  EX_Menu_Manager::EX_update_menu();
  enable(EX_size_to_fit_menu_item, validates(EX_size_to_fit_menu_item, ZQ_SEL("HKBN_size_to_fit:")));
  enable(EX_group_menu_item, validates(EX_group_menu_item, ZQ_SEL("group:")));
  enable(EX_ungroup_menu_item, validates(EX_ungroup_menu_item, ZQ_SEL("ungroup:")));
}

// Each align command sends the selector that the table in EX_update_menu lists for its item. The
// two must stay the same, or an item would be enabled for one action and send another.
void EX_Align_Menu_Manager::HKBN_align_left_edges(ZQ_Root *sender) {
  send_to_target(ZQ_SEL("HKBN_align_left_edges:"), sender);
}
void EX_Align_Menu_Manager::HKBN_align_right_edges(ZQ_Root *sender) {
  send_to_target(ZQ_SEL("HKBN_align_right_edges:"), sender);
}
void EX_Align_Menu_Manager::HKBN_align_top_edges(ZQ_Root *sender) {
  send_to_target(ZQ_SEL("HKBN_align_top_edges:"), sender);
}
void EX_Align_Menu_Manager::HKBN_align_bottom_edges(ZQ_Root *sender) {
  send_to_target(ZQ_SEL("HKBN_align_bottom_edges:"), sender);
}
void EX_Align_Menu_Manager::HKBN_align_vertical_centers(ZQ_Root *sender) {
  send_to_target(ZQ_SEL("HKBN_align_vertical_centers:"), sender);
}
void EX_Align_Menu_Manager::HKBN_align_horizontal_centers(ZQ_Root *sender) {
  send_to_target(ZQ_SEL("HKBN_align_horizontal_centers:"), sender);
}

void EX_Align_Menu_Manager::EX_update_menu() {
  // The items below do not use the cached document, but the base update still has to run so that
  // the inherited getters answer for the present state.
  EX_Menu_Manager::EX_update_menu();
  const struct {
    KOI_Menu_Item *item;
    const char *action;
  } items[] = {{EX_align_left_edges_menu_item, "HKBN_align_left_edges:"},
               {EX_align_right_edges_menu_item, "HKBN_align_right_edges:"},
               {EX_align_top_edges_menu_item, "HKBN_align_top_edges:"},
               {EX_align_bottom_edges_menu_item, "HKBN_align_bottom_edges:"},
               {EX_align_horizontal_centers_menu_item, "HKBN_align_horizontal_centers:"},
               {EX_align_vertical_centers_menu_item, "HKBN_align_vertical_centers:"}};
  // The names become selectors at run time, so a misspelt one would still compile; it would find
  // no target and leave its item disabled. An outlet that is not connected is skipped by enable.
  for (const auto &entry : items) enable(entry.item, validates(entry.item, KOF_selector_from_name(entry.action)));
}

void EX_Arrange_Menu_Manager::HKBN_order_front(ZQ_Root *sender) { send_to_target(ZQ_SEL("HKBN_order_front:"), sender); }
void EX_Arrange_Menu_Manager::HKBN_order_back(ZQ_Root *sender) { send_to_target(ZQ_SEL("HKBN_order_back:"), sender); }
void EX_Arrange_Menu_Manager::HKBN_order_forward(ZQ_Root *sender) {
  send_to_target(ZQ_SEL("HKBN_order_forward:"), sender);
}
void EX_Arrange_Menu_Manager::HKBN_order_backward(ZQ_Root *sender) {
  send_to_target(ZQ_SEL("HKBN_order_backward:"), sender);
}

void EX_Arrange_Menu_Manager::EX_update_menu() {
  EX_Menu_Manager::EX_update_menu();
  // A new arrange command needs a row here as well as its forwarding method; without the row its
  // item is never enabled or disabled by this manager.
  const struct {
    KOI_Menu_Item *item;
    const char *action;
  } items[] = {{EX_order_front_menu_item, "HKBN_order_front:"},
               {EX_order_back_menu_item, "HKBN_order_back:"},
               {EX_order_forward_menu_item, "HKBN_order_forward:"},
               {EX_order_backward_menu_item, "HKBN_order_backward:"}};
  for (const auto &entry : items) enable(entry.item, validates(entry.item, KOF_selector_from_name(entry.action)));
}
