// The page inspector's "Tools" tab: the document-wide switches (activation
// of removed graphics, history trimming and recording, auto-save, caution
// notices, document type, page-image caching, interaction mode, highlight
// theme, crosshairs), the legend and trend commands and the export
// pop-up's page writer; and the path menu's reveal and the pages table's
// modes of the "Pages" tab. Switches that need a confirmation ask in the
// alert panel of their control; without a panel each acts as its comment
// says.
#include "editors/view/hke_graphic_view_editor.h"
#include "toolkit/model/view/kot_history_limit.h"

#include "editors/framework/hke_attribute_controls.h"
#include "editors/shapes/hke_fetch_editors.h"
#include "editors/shapes/hke_shape_support.h"
#include "editors/view/hke_pages_table.h"

#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_full_screen_controller.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_edit_part.h"

#include <string>

namespace {

// History requests of a layer's edit part.
constexpr uint32_t k_hke_tools_history_trim = 1;
// These three requests are used for the number they return, which feeds the trim button's title
// and the active graphics label. The trim request above changes the document, so it is sent
// between HKE_prepare_change and HKE_commit_change.
constexpr uint32_t k_hke_tools_history_undo_count = 12;
constexpr uint32_t k_hke_tools_history_inactive_count = 13;
constexpr uint32_t k_hke_tools_history_active_whole = 14;
// The history limit that records ("on"); 0 records nothing.
constexpr uint32_t k_hke_tools_history_recording = KOT_HISTORY_RECORDING_STEPS;
// Interaction modes of the root layer's edit part and the cursor panels
// that go with them.
constexpr uint32_t k_hke_tools_interaction_editing = 1;
// Each interaction mode goes with a cursor variant and a navigator mode: palette is mode 2 with
// variant 102 and navigator 3, normal is mode 1 with variant 1 and navigator 4.
// HKE_interaction_action switches the three together, so a new mode needs a value in every group.
constexpr uint32_t k_hke_tools_interaction_palette = 2;
constexpr uint32_t k_hke_tools_cursor_variant_normal = 1;
constexpr uint32_t k_hke_tools_cursor_variant_palette = 102;
// Graphic navigator modes.
constexpr uint32_t k_hke_tools_navigator_palette = 3;
constexpr uint32_t k_hke_tools_navigator_normal = 4;
// Page-image caching: retained mode.
constexpr uint32_t k_hke_tools_cache_retained = 2;
// Pages-table modes by item of its type pop-up.
constexpr uint32_t k_hke_tools_direct_page_item = 2;

// Reduces an alert's answer object to its result code. A null answer, or one that is not a
// KOT_Answer_Callback, reads as the first button, that is, as a yes. The record-history and
// document-type actions rely on this: when no question could be put they call their own answer
// method with nullptr, and the change goes through.
uint32_t hke_tools_answer(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  return callback ? callback->get_KOT_result_code() : KOT_ANSWER_FIRST;
}

// Replaces the string held in an alert's title slot. The old string is released first and the slot
// then owns the new one. A null text stores no new string, which is how ask leaves out a second or
// third button.
void hke_tools_set_text(KOF_Widestring **slot, const char *text) {
  ZQ_RELEASE(*slot);
  if (text) *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

// Same ownership as hke_tools_set_text, but for the editor's own record of the last question. It
// takes a std::string, so a null C string must be replaced before the call.
void hke_tools_store(KOF_String **slot, const std::string &text) {
  ZQ_RELEASE(*slot);
  *slot = KOF_new_string(text);
}

// The reference holds the title string for the length of the call and drops it on return. A
// missing button is skipped, so callers may pass an unconnected outlet.
void hke_tools_title(ZQ_Root *button, const std::string &title) {
  if (!button) return;
  ZQ_Ref<KOF_Widestring> text(HK_new_widestring(title));
  HK_outlet_set_title(button, text.get());
}

// Accepts a null edit part: dynamic_cast of null gives null, so a missing page, root layer or edit
// part arrives at the caller as one null result. The same holds for hke_tools_commands_of.
HK_Layer_Content_Index *hke_tools_content_of(ZQ_Root *edit) {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit);
  return layer_edit ? dynamic_cast<HK_Layer_Content_Index *>(layer_edit->get_HK_content_index()) : nullptr;
}

HK_Layer_Commands *hke_tools_commands_of(ZQ_Root *edit) {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit);
  return layer_edit ? dynamic_cast<HK_Layer_Commands *>(layer_edit->get_HK_layer_commands()) : nullptr;
}

// Sends a message by name, without an argument, to an object whose class need not declare it. A
// receiver that does not respond is skipped silently, so a misspelt name has no visible effect.
void hke_tools_send(ZQ_Root *receiver, const char *name) {
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver->KOF_responds_to_selector(selector)) receiver->KOF_perform_selector(selector);
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

bool HKE_Graphic_View_Editor::ask(ZQ_Root *control, const char *answer, const char *title, const std::string &message,
                                  const char *first, const char *second) {
  // The question is recorded before the panel is looked up, so the last_question fields describe
  // it even when ask returns false and nothing is shown.
  hke_tools_store(&last_question_title, title);
  hke_tools_store(&last_question_message, message);
  // Building a std::string from a null pointer is undefined, so a missing first button title is
  // recorded as empty text.
  hke_tools_store(&last_question_button, first ? first : "");
  // The panel is reached through the control's behaviour object, which is why the actions pass
  // their sender, or the outlet when there is no sender. A null control, a behaviour of another
  // type or a missing alert of kind 1 all end in the false return below.
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control));
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  if (!alert) return false;
  // The user's choice arrives in the method named by answer, not in ask's return value. That name
  // must match a method of this editor that takes the answer object.
  alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name(answer));
  hke_tools_set_text(&alert->title_string, title);
  hke_tools_set_text(&alert->message_string, message.c_str());
  hke_tools_set_text(&alert->first_button_title, first);
  hke_tools_set_text(&alert->second_button_title, second);
  hke_tools_set_text(&alert->third_button_title, nullptr);
  alert->HK_run_for_control(behaviour);
  // True means the question was put, not that it was confirmed. Callers use false to decide
  // between applying the choice, restoring the control and doing nothing.
  return true;
}

// Returns null when there is no page layer or no root layer. Callers pass the result through
// dynamic_cast, so they need no separate test for these cases.
ZQ_Root *HKE_Graphic_View_Editor::root_layer_edit() {
  KOT_Graphic_Master *root = page_layer ? page_layer->get_HK_root_layer() : nullptr;
  return root ? root->get_KOT_edit_part() : nullptr;
}

// Without a graphic edit part the answer is 0, which the callers show as nothing to trim or no
// active graphics. The meaning of count depends on the request: the two trim counts pass 0, the
// active count passes 0xFFFFFFFF.
uint32_t HKE_Graphic_View_Editor::history_request(uint32_t request, uint32_t count) {
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(root_layer_edit());
  return edit ? edit->KOT_history_command_count(request, count) : 0;
}

// Activating and trimming both affect what these three displays count, so both answer methods call
// this after their commit, once the new state can be read.
void HKE_Graphic_View_Editor::refresh_activation() {
  HKE_show_trim_history_button();
  HKE_show_activate_all_button();
  HKE_show_active_graphics_count();
}

uint32_t HKE_crosshair_code(uint8_t first, uint8_t second, uint8_t third) {
  // The third button outranks the first: with the third on, the first is ignored and the second
  // picks between 3 and 4. First and second on give 2, second and third on give 4, and the second
  // alone gives 0, since it only modifies one of the others.
  if (third) return second ? 4 : 3;
  if (first) return second ? 2 : 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Counts and commands

void HKE_Graphic_View_Editor::HKE_show_active_graphics_count() {
  if (!whole_graphics_label) return;
  const uint32_t n = history_request(k_hke_tools_history_active_whole, 0xFFFFFFFFu);
  HKE_show_label_text(whole_graphics_label, n ? std::to_string(n) + " Active Whole Graphics" : "No Active Graphics", 3);
}

// The button is enabled when the root layer's content index reports at least one flagged graphic.
// A layer without such an index disables it. HKE_show_append_trends_enabled applies the same test,
// so the two buttons change together.
void HKE_Graphic_View_Editor::HKE_show_append_legend_enabled() {
  HK_Layer_Content_Index *content = hke_tools_content_of(root_layer_edit());
  HK_outlet_set_enabled(append_legend_button, content && content->get_HK_flagged_graphic_count() > 0);
}

void HKE_Graphic_View_Editor::HKE_show_append_trends_enabled() {
  HK_Layer_Content_Index *content = hke_tools_content_of(root_layer_edit());
  HK_outlet_set_enabled(append_trends_button, content && content->get_HK_flagged_graphic_count() > 0);
}

// The command comes from the root layer's edit part. When that part is not an HK_Layer_Edit, or
// carries no layer commands, the click has no effect.
void HKE_Graphic_View_Editor::HKE_append_legend_action(ZQ_Root *) {
  if (HK_Layer_Commands *commands = hke_tools_commands_of(root_layer_edit())) commands->HK_make_legend();
}

void HKE_Graphic_View_Editor::HKE_append_trends_action(ZQ_Root *) {
  if (HK_Layer_Commands *commands = hke_tools_commands_of(root_layer_edit())) commands->HK_make_trends();
}

// The title is derived from the root layer's graphic list: graphics listed but not active count as
// removed. With 5 listed and 3 active, removed is 2 and the button reads "Activate 2 Graphics";
// with 4 active it uses the singular form. No list gives 0 and the "All Graphics Active" title.
void HKE_Graphic_View_Editor::HKE_show_activate_all_button() {
  if (!activate_all_button) return;
  KOT_Graphic_Master *root = page_layer ? page_layer->get_HK_root_layer() : nullptr;
  HK_Graphic_List *list = root ? HK_graphic_list_of(root) : nullptr;
  const uint32_t every = list ? list->get_HK_graphic_count() : 0;
  uint32_t active = 0;
  for (uint32_t i = 0; i < every; ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i); g && g->get_KOT_is_active()) ++active;
  const uint32_t removed = every > active ? every - active : 0;
  if (removed == 1) hke_tools_title(activate_all_button, "Activate 1 Graphic");
  else if (removed == 0) hke_tools_title(activate_all_button, "All Graphics Active");
  else hke_tools_title(activate_all_button, "Activate " + std::to_string(removed) + " Graphics");
  // Editability affects the enabled state but not the title, so a document that can't be edited
  // still shows how many graphics are removed.
  HK_outlet_set_enabled(activate_all_button, removed != 0 && is_editable);
}

void HKE_Graphic_View_Editor::HKE_activate_all_action(ZQ_Root *sender) {
  // Without an alert panel nothing is activated.
  ask(sender ? sender : activate_all_button, "HKE_activate_all_alert_did_end:", "Activate All Graphics",
      "Deleted or cut graphics (removed) are deactivated and not actually removed until all history is cleared. "
      "Activating all graphics makes removed graphics drawable for the currently focused layer which means they "
      "will reappear.",
      "Activate", "Cancel");
}

// Runs once the alert is answered. Any code but the first button's just redraws the button.
void HKE_Graphic_View_Editor::HKE_activate_all_alert_did_end(ZQ_Root *answer) {
  if (hke_tools_answer(answer) != KOT_ANSWER_FIRST) {
    HKE_show_activate_all_button();
    return;
  }
  // The content index and the editable flag are looked up here, not carried over from the click,
  // so the change acts on the state at the time of the answer.
  HK_Layer_Content_Index *content = hke_tools_content_of(root_layer_edit());
  if (!content || !is_editable) return;
  // The activation sits between prepare and commit. The counts and the navigator are refreshed
  // after the commit, so they show the graphics that came back.
  HKE_prepare_change();
  content->HK_activate_selection();
  HKE_commit_change();
  refresh_activation();
  HKE_refresh_navigator();
}

// ---------------------------------------------------------------------------
// History

void HKE_Graphic_View_Editor::HKE_show_trim_history_button() {
  // The undo count takes precedence over the inactive count. With 4 undo steps and 2 inactive
  // graphics the title is "Trim All History (4)"; with 0 and 2 it is "Trim All Inactive (2)". With
  // both at 0 the button is disabled.
  if (!clear_history_button) return;
  const uint32_t a = history_request(k_hke_tools_history_undo_count, 0);
  const uint32_t b = history_request(k_hke_tools_history_inactive_count, 0);
  if (a) hke_tools_title(clear_history_button, "Trim All History (" + std::to_string(a) + ")");
  else if (b) hke_tools_title(clear_history_button, "Trim All Inactive (" + std::to_string(b) + ")");
  else hke_tools_title(clear_history_button, "History Is Cleared");
  HK_outlet_set_enabled(clear_history_button, a != 0 || b != 0);
}

// Reads the counts again, with the same precedence as the button title, so that the question
// matches what there is to trim now. Both questions end in the same answer method; just their
// wording differs.
void HKE_Graphic_View_Editor::HKE_trim_history_action(ZQ_Root *sender) {
  const uint32_t a = history_request(k_hke_tools_history_undo_count, 0);
  const uint32_t b = history_request(k_hke_tools_history_inactive_count, 0);
  if (!a && !b) return;
  ZQ_Root *control = sender ? sender : clear_history_button;
  // Without an alert panel nothing is trimmed.
  if (a)
    ask(control, "HKE_trim_history_alert_did_end:", "Trim All History",
        "Trim all history removes all edit history (undo and redo) from the document. This is important to reduce "
        "the document size as well as remove extraneous information that may not be needed when the document is "
        "sent to a third party.",
        "Trim History", "Cancel");
  else
    ask(control, "HKE_trim_history_alert_did_end:", "Trim All Inactivated",
        "Trim all inactive graphics removes deleted graphics from the document. This is important to reduce the "
        "document size as well as remove extraneous information that may not be needed when the document is sent "
        "to a third party.",
        "Trim Inactive", "Cancel");
}

// One trim request serves both questions, so this method need not know which was asked. A
// cancelled question changes nothing and redraws the button.
void HKE_Graphic_View_Editor::HKE_trim_history_alert_did_end(ZQ_Root *answer) {
  if (hke_tools_answer(answer) != KOT_ANSWER_FIRST) {
    HKE_show_trim_history_button();
    return;
  }
  HKE_prepare_change();
  history_request(k_hke_tools_history_trim, 0);
  HKE_commit_change();
  refresh_activation();
}

// The layer stores a history limit, not a flag: any limit other than 0 shows as on, whatever its
// size.
void HKE_Graphic_View_Editor::HKE_show_record_history() {
  HK_outlet_set_state(record_history_button, page_layer && page_layer->get_KOT_does_use_history() != 0);
}

void HKE_Graphic_View_Editor::HKE_record_history_action(ZQ_Root *sender) {
  ZQ_Root *control = sender ? sender : record_history_button;
  // The button has already switched when its action runs, so its state is the wanted setting, not
  // the current one. That is why on leads to the "Record History" question.
  const bool on = HK_outlet_state(record_history_button ? record_history_button : control) != 0;
  const bool asked =
      on ? ask(control, "HKE_record_history_alert_did_end:", "History",
               "Recording history increases the document size but enables features such as undo and history scanning.",
               "Record History", "Cancel")
         : ask(control, "HKE_record_history_alert_did_end:", "History",
               "If the history recording is stopped then changes are not recorded and features such as undo are not "
               "in effect. After recording is stopped you should probably clear the history as well.",
               "Stop History", "Cancel");
  // Without an alert panel the choice applies at once.
  if (!asked) HKE_record_history_alert_did_end(nullptr);
}

// On cancel the button still shows the state the user clicked, so it is set back from the page
// layer's limit.
void HKE_Graphic_View_Editor::HKE_record_history_alert_did_end(ZQ_Root *answer) {
  if (hke_tools_answer(answer) != KOT_ANSWER_FIRST) {
    HKE_show_record_history();
    return;
  }
  if (!page_layer) return;
  // The choice is not passed along with the question; it is read from the button again. The button
  // must therefore keep its clicked state until the answer arrives, and HKE_show_record_history
  // must not run in between.
  page_layer->set_KOT_does_use_history(HK_outlet_state(record_history_button) ? k_hke_tools_history_recording : 0);
  if (auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document())) document->KOTN_mark_changed();
}

// ---------------------------------------------------------------------------
// Document switches

void HKE_Graphic_View_Editor::HKE_show_auto_save() {
  // Without a document the button keeps its present state.
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (document) HK_outlet_set_state(auto_save_button, document->get_KOTN_does_auto_save());
}

void HKE_Graphic_View_Editor::HKE_auto_save_action(ZQ_Root *sender) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document) return;
  // Turning auto-save on stores the flag and saves the document at once. Turning it off stores the
  // flag and marks the document as changed.
  const uint8_t on = HK_outlet_state(sender ? sender : auto_save_button) ? 1 : 0;
  document->set_KOTN_does_auto_save(on);
  if (on) document->KOTN_save_document();
  else document->KOTN_mark_changed();
}

void HKE_Graphic_View_Editor::HKE_show_caution_notices() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (document) HK_outlet_set_state(caution_notice_button, document->get_KOTN_caution_notice() != 0);
}

void HKE_Graphic_View_Editor::HKE_caution_notices_action(ZQ_Root *sender) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  ZQ_Root *control = sender ? sender : caution_notice_button;
  if (!document) return;
  // Turning the notices on applies without a question, because the question below warns about
  // losing them. The button state read here is the one after the click.
  if (HK_outlet_state(control)) {
    document->set_KOTN_caution_notice(1);
    return;
  }
  // Turning them off asks; without an alert panel nothing happens.
  if (!ask(control, "HKE_caution_notices_alert_did_end:", "Caution Notice",
           "Caution notices are used when graphics are deleted. They may not be necessary if history recording is "
           "on. If you turn off notices then it is recommened that history recording be turned on.",
           "Turn Off", "Cancel"))
    HKE_show_caution_notices();
}

void HKE_Graphic_View_Editor::HKE_caution_notices_alert_did_end(ZQ_Root *answer) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  // A cancelled question and a document that is no longer there are handled alike: the setting
  // stays and the button is redrawn, which undoes the user's click.
  if (hke_tools_answer(answer) != KOT_ANSWER_FIRST || !document) {
    HKE_show_caution_notices();
    return;
  }
  document->set_KOTN_caution_notice(0);
  document->KOTN_mark_changed();
}

// Maps two document properties to one pop-up item: 0 for a page that is not a template, 1 for a
// template that expands pages, 2 for a flat template that does not. The expand flag is ignored for
// item 0.
void HKE_Graphic_View_Editor::HKE_show_document_type() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!page_layer || !document) return;
  uint32_t item = 0;
  if (page_layer->get_KOT_template_type() == KOT_TEMPLATE_PAGE) item = document->get_KOTN_does_expand_pages() ? 1 : 2;
  // Keeps the pending choice equal to the item shown, so a cancelled choice does not linger after
  // this method has run.
  pending_document_type = item;
  HK_outlet_select_index(document_type_popup, item);
}

// The inverse of HKE_show_document_type. Type 0 gives a normal page with expansion on, type 1 a
// template with expansion on, type 2 a template with expansion off. Types above 2 are refused. It
// neither commits nor redraws; the callers do that.
void HKE_Graphic_View_Editor::apply_document_type(uint32_t type) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!page_layer || !document || type > 2) return;
  const uint8_t sheet_draws =
      sheet_graphic && sheet_graphic->draw_part && sheet_graphic->draw_part->get_KOT_does_draw() ? 1 : 0;
  page_layer->set_KOT_template_type(type == 0 ? KOT_TEMPLATE_NORMAL_PAGE : KOT_TEMPLATE_PAGE);
  // A normal page archives its sheet graphic in every case. A template archives it when the sheet
  // draws, so a sheet that draws nothing is left out of the archive.
  if (sheet_graphic) sheet_graphic->set_KOT_is_archived(type == 0 ? 1 : sheet_draws);
  document->set_KOTN_does_expand_pages(type == 2 ? 0 : 1);
}

void HKE_Graphic_View_Editor::HKE_document_type_action(ZQ_Root *sender) {
  const uint32_t chosen = HK_outlet_selected_index(sender ? sender : document_type_popup);
  // Every item other than the two templates, including no selection, means a normal page and is
  // applied without a question.
  if (chosen != 1 && chosen != 2) {
    pending_document_type = 0;
    apply_document_type(0);
    HKE_commit_change();
    return;
  }
  // The answer method receives just the panel's result, so the chosen type waits in this field
  // until HKE_document_type_alert_did_end reads it. It has to be set before ask.
  pending_document_type = chosen;
  const bool asked =
      chosen == 1
          ? ask(sender ? sender : document_type_popup, "HKE_document_type_alert_did_end:", "Use Template Type?",
                "Templates are used principally for programming purposes to conserve on archive storage. Are you "
                "sure you wish to set to a template?",
                "Template", "Revert")
          : ask(sender ? sender : document_type_popup, "HKE_document_type_alert_did_end:", "Use Template Type?",
                "Flat Templates will delete any internal file links and are optimized for programming. Are you sure "
                "you wish to set to a flat template?",
                "Flat", "Revert");
  // Without an alert panel the choice applies at once.
  if (!asked) HKE_document_type_alert_did_end(nullptr);
}

void HKE_Graphic_View_Editor::HKE_document_type_alert_did_end(ZQ_Root *answer) {
  if (hke_tools_answer(answer) != KOT_ANSWER_FIRST) {
    // Reverting reads the type back from the document, which resets both the pop-up and the
    // pending choice.
    HKE_show_document_type();
    return;
  }
  HKE_prepare_change();
  apply_document_type(pending_document_type);
  HKE_commit_change();
  HKE_show_document_type();
}

void HKE_Graphic_View_Editor::HKE_show_image_caching() {
  if (!page_layer) return;
  const uint32_t mode = page_layer->get_KOT_page_cache_mode();
  // Modes 1 and 2 match their item numbers; any other stored value shows as item 0, so the pop-up
  // has a valid selection.
  HK_outlet_select_index(image_caching_popup, mode == 2 ? 2 : mode == 1 ? 1 : 0);
}

void HKE_Graphic_View_Editor::HKE_image_caching_action(ZQ_Root *sender) {
  if (!page_layer) return;
  const uint32_t chosen = HK_outlet_selected_index(sender ? sender : image_caching_popup);
  if (chosen == k_hke_tools_cache_retained) {
    // Without an alert panel nothing changes.
    if (!ask(sender ? sender : image_caching_popup, "HKE_image_caching_alert_did_end:", "Always Use Retained Mode?",
             std::string("Retained mode graphics is parallel processing, GPU intensive and can accelerate common "
                         "operations by orders of magnitude. It works best on computers with advanced graphics "
                         "hardware (GPU) and a high number of processing unit (CPU) cores. If you experience a "
                         "problem with this mode then please email ") +
                 HKE_fetch_support_address() + " to report the condition.",
             "Turn On", "Do Not Use"))
      HKE_show_image_caching();
    return;
  }
  // Items other than retained mode apply at once, and anything but item 1 is stored as 0. Setting
  // the mode stores it and the next call puts it into effect, so the two stay in this order.
  page_layer->set_KOT_page_cache_mode(chosen == 1 ? 1 : 0);
  page_layer->KOT_apply_page_cache_mode();
  HKE_commit_change();
}

void HKE_Graphic_View_Editor::HKE_image_caching_alert_did_end(ZQ_Root *answer) {
  if (hke_tools_answer(answer) == KOT_ANSWER_FIRST && page_layer) {
    HKE_prepare_change();
    page_layer->set_KOT_page_cache_mode(k_hke_tools_cache_retained);
    page_layer->KOT_apply_page_cache_mode();
    HKE_commit_change();
  }
  // Runs after both answers. On cancel it moves the pop-up from the retained item back to the mode
  // in use; on a yes it confirms the new one.
  HKE_show_image_caching();
}

// ---------------------------------------------------------------------------
// Interaction, theme and crosshairs

void HKE_Graphic_View_Editor::HKE_fill_interaction_menu() {
  // The order of the entries is fixed by the code that reads the pop-up:
  // HKE_current_interaction_item and HKE_interaction_action use 0 for normal, 1 for palette and 2
  // for the slide show.
  const HK_Popup_Entry entries[] = {{"Normal", 1, 0}, {"Palette", 1, 0}, {"Slide Show", 1, 0}};
  HK_outlet_fill_popup(interaction_popup, entries, 3);
}

uint32_t HKE_Graphic_View_Editor::HKE_current_interaction_item() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  auto *controller = document ? dynamic_cast<KOT_Full_Screen_Controller *>(
                                    document->get_KOTN_existing_full_screen_controller())
                              : nullptr;
  // Full screen is tested before the layer's mode, so a slide show started in palette mode reports
  // item 2, not 1. Once it ends, the mode still stored in the edit part decides the item again.
  if (controller && controller->get_KOT_is_full_screen()) return 2;
  auto *edit = dynamic_cast<HK_Layer_Edit *>(root_layer_edit());
  return edit && edit->get_HK_interaction_mode() == k_hke_tools_interaction_palette ? 1 : 0;
}

void HKE_Graphic_View_Editor::HKE_show_interaction() {
  HK_outlet_select_index(interaction_popup, HKE_current_interaction_item());
}

void HKE_Graphic_View_Editor::HKE_interaction_action(ZQ_Root *sender) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document) return;
  uint32_t chosen = HK_outlet_selected_index(sender ? sender : interaction_popup);
  if (chosen != 1 && chosen != 2) chosen = 0;
  // Choosing the item already in effect stops here, so a running slide show is not left and
  // entered again.
  if (chosen == HKE_current_interaction_item()) return;
  auto *existing = dynamic_cast<KOT_Full_Screen_Controller *>(document->get_KOTN_existing_full_screen_controller());
  // Since the item differs from the current one, a document in full screen can get here just for
  // normal or palette. The slide show is left first and the layer's mode is set afterwards.
  if (existing && existing->get_KOT_is_full_screen()) existing->KOT_exit_full_screen();
  if (chosen == 2) {
    if (auto *controller = dynamic_cast<KOT_Full_Screen_Controller *>(document->KOT_full_screen_controller()))
      controller->KOT_enter_full_screen();
    // The slide show does not touch the layer's interaction mode, its cursor or the navigator, so
    // these are as before when it ends.
    return;
  }
  const bool palette = chosen == 1;
  auto *edit = dynamic_cast<HK_Layer_Edit *>(root_layer_edit());
  if (edit) {
    edit->set_HK_interaction_mode(palette ? k_hke_tools_interaction_palette : k_hke_tools_interaction_editing);
    // The cursor selector is taken from the manager if the page layer has one. Without a manager
    // or the cursor class, the interaction mode changes and the layer keeps its present message
    // selector.
    KOT_Selector_Manager *manager = page_layer ? page_layer->get_KOT_selector_manager_if_any() : nullptr;
    ZQ_Class *cursor_class = KOF_class_from_name("KOT_Cursor_Selector");
    if (manager && cursor_class)
      edit->set_HK_message_selector(dynamic_cast<KOT_Cursor_Selector *>(manager->KOT_selector_of_class_variant(
          KOT_selector_panel_implementation_of(cursor_class), palette ? k_hke_tools_cursor_variant_palette : k_hke_tools_cursor_variant_normal)));
  }
  // The cursor areas are reset after the new cursor selector is in place, so that they are rebuilt
  // for the new mode.
  hke_tools_send(document->get_KOTN_window(), "KOI_reset_cursor_rects");
  hke_tools_send(document, "HKFN_refresh_graphic_selector");
  auto *graphic_document = dynamic_cast<HK_Graphic_Document *>(document);
  if (ZQ_Root *navigator = graphic_document ? graphic_document->get_HK_shared_navigator() : nullptr) {
    HK_panel_do(navigator, "set_HKFN_navigator_mode:",
                palette ? k_hke_tools_navigator_palette : k_hke_tools_navigator_normal);
    HKE_refresh_navigator();
  }
}

void HKE_Graphic_View_Editor::HKE_set_interface_theme(ZQ_Root *sender) {
  if (!page_layer) return;
  const uint32_t item = HK_outlet_selected_index(sender ? sender : interface_theme_popup);
  HKE_prepare_change();
  // Items 1 to 3 become highlights 2 to 4, so item 1 sets 2 and item 3 sets 4. Any other item,
  // including no selection, ends at highlight 0.
  if (item >= 1 && item <= 3) {
    page_layer->HK_set_highlight(item + 1);
  } else {
    page_layer->HK_set_highlight(2);
    page_layer->HK_set_highlight(0);
  }
  HKE_commit_change();
}

void HKE_Graphic_View_Editor::HKE_crosshair_action(ZQ_Root *) {
  // The code is built from the state of all three buttons, not from the one clicked, so the sender
  // is not needed.
  const uint32_t code = HKE_crosshair_code(HK_outlet_state(crosshair_buttons[0]), HK_outlet_state(crosshair_buttons[1]),
                                           HK_outlet_state(crosshair_buttons[2]));
  auto *root_edit = dynamic_cast<HK_Layer_Edit *>(root_layer_edit());
  KOT_Graphic_Master *graph = root_edit ? root_edit->get_HK_enclosing_graph() : nullptr;
  auto *graph_edit = graph ? dynamic_cast<HK_Graph_Edit *>(graph->get_KOT_edit_part()) : nullptr;
  // The crosshair type belongs to the graph around the root layer. When that layer is not inside a
  // graph, the buttons have no effect on the document.
  if (!graph_edit) return;
  graph_edit->set_HK_crosshair_type(code);
  if (auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document())) document->KOTN_mark_changed_quietly();
}

// ---------------------------------------------------------------------------
// The page written as a web page

void HKE_Graphic_View_Editor::HKE_export_panel_did_end(ZQ_Root *panel) {
  auto *save = dynamic_cast<KOT_Save_Panel *>(panel);
  // Only result code 1 continues, so a cancelled panel writes nothing. An empty path and a missing
  // document also stop below.
  if (!save || save->get_KOT_result_code() != 1) return;
  KOF_String *path = save->get_KOT_chosen_path();
  auto *document = dynamic_cast<HK_Graphic_Document *>(get_HKE_edited_document());
  if (!path || !path->length || !document) return;
  // The output takes the size of the view rectangle, cut to whole numbers and at least 1 in each
  // direction: 612.8 by 0.4 becomes 612 by 1. The test comes before the cast because a negative
  // double can't be converted to uint32_t with a defined result.
  const KOT_Rectangle r = view_rectangle();
  const double width = r.maximum.x - r.minimum.x, height = r.maximum.y - r.minimum.y;
  // The renderer fills this string with SVG text for the current page. The file object is created
  // after rendering has succeeded, so a failed render leaves an existing file at that path as it
  // was.
  ZQ_Ref<KOF_String> page((new KOF_String)->KOF_init());
  if (!HK_render_document_page(document, document->KOTN_current_page_number(), HK_PAGE_OUTPUT_SVG,
                               width >= 1 ? uint32_t(width) : 1, height >= 1 ? uint32_t(height) : 1, page.get()))
    return;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(KOF_text(path).c_str());
  file->KOF_write_contents_from_string(page.get());
}

// ---------------------------------------------------------------------------
// Path menu and pages-table modes

void HKE_Graphic_View_Editor::HKE_path_action(ZQ_Root *sender) {
  ZQ_Root *popup = sender ? sender : path_popup;
  // Item 0 stands for the whole path. When it is empty there is nothing to reveal, and the method
  // ends without the "Invalid Path" alert. The references take over the strings that
  // HKE_new_path_for_item returns.
  ZQ_Ref<KOF_String> whole(HKE_new_path_for_item(0));
  if (!whole || !whole->length) return;
  const uint32_t item = HK_outlet_selected_index(popup);
  // With no selection the pop-up gives 0xFFFFFFFF, which is mapped to the whole path.
  ZQ_Ref<KOF_String> path(HKE_new_path_for_item(item == 0xFFFFFFFFu ? 0 : item));
  if (KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_reveal_path(path.get())) return;
  ask(popup, "HKE_path_alert_did_end:", "Invalid Path", "The selected path is invalid and can not be opened.", "OK",
      nullptr);
}

// The alert has a single OK button, so nothing follows its answer; the method exists because ask
// needs one to name.
void HKE_Graphic_View_Editor::HKE_path_alert_did_end(ZQ_Root *) {}

void HKE_Graphic_View_Editor::HKE_pages_table_type_action(ZQ_Root *sender) {
  ZQ_Root *popup = sender ? sender : pages_table_type_popup;
  const uint32_t item = HK_outlet_selected_index(popup);
  if (item == 0xFFFFFFFFu) return;
  // One row per pop-up item, holding what is sent to the table's source, to the table and to its
  // behaviour. The index selection is signed to hold -1, which the casts below send as 0xFFFFFFFF.
  struct Mode {
    uint32_t source_mode;
    int32_t index_selection;
    uint32_t selection_kinds, edit_flags, option_flags;
    bool owned;
  };
  // Item 0 uses source mode 1 and makes this editor the table's owner; items 1 and 2 use source
  // modes 2 and 3 and clear the owner. Rows are found by item number, so their order must follow
  // the pop-up.
  static const Mode modes[] = {{1, 1, 0, 256, 256, true}, {2, -1, 7, 235, 235, false}, {3, -1, 7, 235, 0, false}};
  const Mode none = {0, 0, 0, 0, 0, false};
  // An item beyond the three rows gets the zero row, which clears the modes and flags and the
  // owner, so nothing from the previous mode stays behind.
  const Mode &m = item < 3 ? modes[item] : none;
  if (pages_table_source) pages_table_source->set_HKE_page_mode(m.source_mode);
  if (pages_table) {
    HK_panel_do(pages_table, "set_HK_index_selection_kind:", uint32_t(m.index_selection));
    if (ZQ_Root *behaviour = HKE_shape_behavior_of(pages_table)) {
      HK_panel_do(behaviour, "set_HK_index_selection_kind:", uint32_t(m.index_selection));
      HK_panel_do(behaviour, "set_HK_selection_kinds:", m.selection_kinds);
      HK_panel_do(behaviour, "set_HK_edit_command_flags:", m.edit_flags);
      HK_panel_do(behaviour, "set_HK_menu_option_flags:", m.option_flags);
      // The owner is an object, not a number like the values above, so it is sent with
      // KOF_perform_selector_with_object after a check that the behaviour responds. Passing null
      // removes an owner set by item 0.
      ZQ_Selector owner = KOF_selector_from_name("set_HK_owner:");
      if (behaviour->KOF_responds_to_selector(owner))
        behaviour->KOF_perform_selector_with_object(owner, m.owned ? this : nullptr);
    }
  }
  // The table is shown again after the source and the behaviour have their new mode, so its rows
  // are drawn from the new settings.
  HKE_show_pages_table();
  // By now the direct page mode is in effect. The alert has just an OK button and informs the
  // user; its answer does not switch the mode back.
  if (item == k_hke_tools_direct_page_item)
    ask(popup, "HKE_direct_page_alert_did_end:", "Direct Page",
        "Caution advised, see the manual. Rows correspond to pages. For example, emptying a row removes all "
        "graphics on that page. Removing a row deletes that page from the document.",
        "OK", nullptr);
}

void HKE_Graphic_View_Editor::HKE_direct_page_alert_did_end(ZQ_Root *) {}
