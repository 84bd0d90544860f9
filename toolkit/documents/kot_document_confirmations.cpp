// The user-facing side of the document: its title, window placement and
// first responder, the sheets it shows before closing, logging out,
// reverting and animating, its answers to what the document window
// forwards, and its own menu actions.
#include "toolkit/documents/kot_document.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/zqp_native_event.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_account_transfer_interface.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"

#include <string>

namespace {

// A null string reads as empty text, so callers can pass fields that were never set. The length is
// taken from the string, not from a terminator.
std::string confirm_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// Hands back a new string that the caller owns: it must go into a ZQ_Ref or into a field that is
// released later. The 16 extra places keep the capacity above the text length, so the terminator
// still fits, even for empty text, where the copy is skipped.
KOF_String *confirm_new_text(const std::string &value) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(value.size() + 16));
  if (!value.empty()) s->KOF_copy_c_string(KOF_C_String{value.data(), static_cast<uint32_t>(value.size())});
  s->KOF_null_terminate();
  return s;
}

// Texts of one sheet; an empty button title leaves the button out.
struct Confirm_Sheet {
  std::string title, message, first, second, third;
};

// Holds the strings of one sheet while the alert call runs, since that call gets bare pointers
// from them. The second and third become null when their text is empty, which is how a button is
// left out. The first is made in any case, so a sheet needs at least a first title.
struct Confirm_Sheet_Texts {
  ZQ_Ref<KOF_String> title, message, first, second, third;
  explicit Confirm_Sheet_Texts(const Confirm_Sheet &sheet)
      : title(confirm_new_text(sheet.title)),
        message(confirm_new_text(sheet.message)),
        first(confirm_new_text(sheet.first)),
        second(sheet.second.empty() ? nullptr : confirm_new_text(sheet.second)),
        third(sheet.third.empty() ? nullptr : confirm_new_text(sheet.third)) {}
};

// Runs the sheet on the window and answers 1, 2, 3 or 0.
uint32_t confirm_run_sheet(ZQ_Root *window, const Confirm_Sheet &sheet) {
  Confirm_Sheet_Texts t(sheet);
  return KOI_Alert::
      KOI_run_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window(
          t.title.get(), t.message.get(), t.first.get(), t.second.get(), t.third.get(),
          dynamic_cast<KOI_Window *>(window));
}

// Begins the sheet; the answer goes to `action` of `target` later.
void confirm_begin_sheet(ZQ_Root *window, const Confirm_Sheet &sheet, ZQ_Root *target, const char *action) {
  Confirm_Sheet_Texts t(sheet);
  // The target gets the answer by selector name, so `action` must spell the method exactly, with
  // its colon: the callback arrives as the single argument.
  ZQ_Ref<KOT_Answer_Callback> callback(
      (new KOT_Answer_Callback)->KOT_init_with_target_action(target, KOF_selector_from_name(action)));
  KOI_Alert::
      KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
          t.title.get(), t.message.get(), t.first.get(), t.second.get(), t.third.get(),
          dynamic_cast<KOI_Window *>(window), callback.get());
}

// Anything that is not an answer callback, null included, reads as 0, the same as no answer.
// Callers test for 1, so such a case never counts as consent.
uint32_t confirm_answer_of(ZQ_Root *callback) {
  auto *answer = dynamic_cast<KOT_Answer_Callback *>(callback);
  return answer ? answer->get_KOT_result_code() : 0;
}

// Whether the event being handled holds the Option key.
bool confirm_option_held() {
  ZQP_Native_Event event;
  // With no event being handled the key counts as not held.
  if (!ZQP_Event_Queue::shared().current_event(&event)) return false;
  return (event.modifier_flags & KOT_ALTERNATE_KEY_MASK) != 0;
}

}  // namespace

// ---- Title ----

void KOT_Document::set_KOTN_name(KOF_String *value) {
  // A non-empty value replaces the name. An empty or null one leaves an existing name alone, and
  // just a document without a name gets an untitled one. The window title is rebuilt in every
  // case.
  if (value && value->length) {
    // Copied before the old name is released, so passing the document's own name string works.
    KOF_String *copy = confirm_new_text(confirm_text(value));
    if (name) name->KOF_release();
    name = copy;
  } else if (!name || name->length == 0) {
    std::string untitled = "Untitled";
    const uint32_t number = document_manager ? document_manager->KOTN_next_untitled_number() : 0;
    // The number 3 gives "Untitled-3"; 0, which also stands for having no manager, gives plain
    // "Untitled".
    if (number) untitled += "-" + std::to_string(number);
    if (name) name->KOF_release();
    name = confirm_new_text(untitled);
  }
  KOTN_update_window_title();
}

// Finds the name of the place where the document is kept. `kept` tells the caller whether there is
// such a place, so that each caller can choose its own words for an unsaved document. Remote
// documents ask the server transfer for the name; others take it from the book path.
std::string KOT_Document::location_name(bool *kept) {
  std::string where;
  *kept = false;
  if (KOTN_facility_kind() == KOT_FACILITY_REMOTE) {
    const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
    const bool active = server_transfer && seam && seam->is_active(server_transfer);
    // A book the account holds is kept there under its name between the
    // transfers too (a Save ends the one it made).
    if (active || has_saved_path)
      where = confirm_text(dynamic_cast<KOF_String *>(kot_loose_object(server_transfer, "get_KOT_document_name")));
    *kept = !where.empty();
  } else if (has_saved_path) {
    std::string book = document_folder ? confirm_text(document_folder->get_KOTN_book_path()) : std::string();
    // The last path component loses its last extension: "/books/Plan.v2.book" gives "Plan.v2". A
    // leading full stop is at position 0 and is not cut, so ".book" stays whole.
    const size_t slash = book.find_last_of('/');
    if (slash != std::string::npos) book = book.substr(slash + 1);
    const size_t dot = book.find_last_of('.');
    // A last component without a full stop is kept whole.
    if (dot != std::string::npos && dot > 0) book = book.substr(0, dot);
    where = book;
    *kept = true;
  }
  return where;
}

// `unsaved` is the wording for a local document without a saved path; the window title and the
// display title pass different ones.
std::string KOT_Document::title_location(const char *unsaved) {
  bool kept = false;
  const std::string where = location_name(&kept);
  // A remote document kept nowhere reads "Not Saved" whoever asks.
  if (!kept) return KOTN_facility_kind() == KOT_FACILITY_REMOTE ? std::string("Not Saved") : std::string(unsaved);
  return where;
}

// Gives for instance "Budget (Plan)" for a document named Budget in the book Plan, or "Budget (No
// Saved Path)". The miniature window gets the bare name without the location. Call this after a
// change to the name, the saved path or the transfer, as the title is not computed on demand.
void KOT_Document::KOTN_update_window_title() {
  const std::string title = confirm_text(name) + " (" + title_location("No Saved Path") + ")";
  set_title_text(title.c_str());
  if (auto *kit = dynamic_cast<KOI_Window *>(window)) kit->KOI_update_mini_window_title(name);
}

// The document owns the returned string and releases it on the next call, so a caller that needs
// it longer must retain or copy it. It is rebuilt on each call and so follows the current name and
// location.
KOF_String *KOT_Document::get_KOT_display_title() {
  if (display_title) display_title->KOF_release();
  display_title = confirm_new_text(confirm_text(name) + " (" + title_location("Not Saved") + ")");
  return display_title;
}

// Returns a new string the caller must release, unlike get_KOT_display_title. It is empty, not
// null, when the document is kept nowhere.
KOF_String *KOT_Document::KOTN_new_location_name() {
  bool kept = false;
  const std::string where = location_name(&kept);
  return confirm_new_text(kept ? where : std::string());
}

// Looks in the view master of the page view first, then in the controls, then in the attachment
// list. The first match wins, so a name used in two places resolves to the earlier one.
ZQ_Root *KOT_Document::KOT_controller_named(KOF_String *controller_name) {
  if (!controller_name) return nullptr;
  static const char *const k_by_name = "KOT_object_with_registration_name:";
  ZQ_Root *view_master = kot_loose_object(kot_loose_object(KOTN_controls, "get_KOTN_page_view"), "get_KOT_view_master");
  for (ZQ_Root *source : {view_master, KOTN_controls})
    if (ZQ_Root *found = kot_loose_object_with_object(source, k_by_name, controller_name)) return found;
  return kot_loose_object_with_object(attachment_list, "KOT_find_responder_named:", controller_name);
}

// ---- Placement and first responder ----

void KOT_Document::KOTN_place_window(uint32_t placement) {
  auto *kit = dynamic_cast<KOI_Window *>(window);
  if (!kit) return;
  switch (placement) {
    case 1:
      kit->KOI_make_key_and_order_front();
      break;
    case 2:
      kit->KOI_move_to_center_of_screen();
      kit->KOI_make_key_and_order_front();
      break;
    case 3: {
      KOT_Rectangle screen{};
      if (KOI_Screen *main = KOI_Screen::KOI_main_screen()) screen = main->get_KOI_frame();
      const KOT_Rectangle frame = kit->get_KOI_frame();
      const double width = frame.maximum.x - frame.minimum.x, height = frame.maximum.y - frame.minimum.y;
      // Puts the window in the top right corner, 2 units from the right edge and 21 below the top.
      // On a screen of 1440 by 900, a window of 600 by 400 gets its origin at 838, 479.
      kit->KOI_move_to_frame_origin(KOT_Point{screen.maximum.x - width - 2, screen.maximum.y - height - 21});
      kit->KOI_make_key_and_order_front();
      break;
    }
    default:
      break;
  }
}

// Gives the keyboard to the control layer of the page widget. This happens at once when nothing or
// just the window itself is first responder.
void KOT_Document::KOTN_reset_first_responder() {
  auto *kit = dynamic_cast<KOI_Window *>(window);
  if (!kit) return;
  ZQ_Root *responder = kit->get_KOI_first_responder();
  if (responder && responder != kit) {
    // Another responder keeps the keyboard unless the current tool is the
    // arrow (the base manager has no tool cursor).
    ZQ_Root *cursor = document_manager ? kot_loose_object(document_manager, "get_KOTN_current_cursor") : nullptr;
    // No manager or no known cursor counts as a tool other than the arrow, so the present
    // responder stays.
    if (!cursor || cursor != KOI_Cursor::KOI_arrow_cursor()) return;
  }
  if (KOT_Control_Layer *control_layer = kot_widget_control_layer(page_widget))
    kit->KOI_update_to_first_responder(control_layer);
}

// ---- Inspector ----

ZQ_Root *KOT_Document::KOTN_inspector_controller(ZQ_Root *) {
  if (is_read_only) return nullptr;
  if (inspector_controller) return inspector_controller;
  ZQ_Root *delegate = user_facility ? user_facility->get_KOT_application_delegate() : nullptr;
  return kot_loose_object(delegate, "KOT_shared_inspector");
}

// Offers the inspector to the page's event target first and to the widget's edit part if the
// target is missing or declines. Returns nonzero when one of them showed itself.
uint8_t KOT_Document::KOTN_inspect_selection() {
  ZQ_Root *controller = KOTN_inspector_controller(nullptr);
  if (!controller) return 0;
  KOT_Page_Layer *page_layer = kot_widget_page_layer(page_widget);
  ZQ_Root *target = page_layer ? page_layer->KOT_page_event_target_for(nullptr) : nullptr;
  if (target && kot_loose_number_with_object(target, "KOT_show_in_inspector:", controller, 0)) return 1;
  ZQ_Root *widget_edit = kot_loose_object(page_widget, "get_KOT_edit_part");
  return static_cast<uint8_t>(kot_loose_number_with_object(widget_edit, "KOT_show_in_inspector:", controller, 0));
}

// ---- Confirmations ----

uint8_t KOT_Document::KOTN_review_unsaved_changes(KOF_String *title) {
  if (is_changed) {
    // Unanswered, the choice that keeps the changes: saved where the book
    // has a path, else the document stays as it is.
    const bool unattended = KOI_Alert::KOI_is_unattended();
    // 1 saves, 2 drops the changes, 3 keeps the document open. An answer of 0 is treated like 3,
    // so a sheet that ends without a choice loses nothing.
    uint32_t answer =
        confirm_run_sheet(window, {confirm_text(title), confirm_text(name) + " has changes. Save them?", "Save",
                                   "Close Without Saving", "Do Not Close"});
    if (unattended) answer = has_saved_path ? 1 : 3;
    if (answer == 1) {
      KOTN_save_document();
      // Not saved (or a save panel still open): the document stays.
      if (is_changed) return 0;
    } else if (answer != 2) {
      return 0;
    }
  }
  does_backstore_released_links = 0;
  if (edit_part) kot_loose_void(edit_part, "KOT_update_editor");
  // The window is detached here, after the early returns, so a refused close leaves it attached to
  // the document.
  kot_loose_with_object(window, "KOTN_attach_document:", nullptr);
  return 1;
}

// Unlike KOTN_review_unsaved_changes, this cannot hold anything up: there is no third button and
// no result, and the window is detached even if the document is still changed after the save.
void KOT_Document::KOTN_review_before_logout() {
  if (is_changed) {
    const bool unattended = KOI_Alert::KOI_is_unattended();
    uint32_t answer = confirm_run_sheet(window, {"Prepare For Log Out", confirm_text(name) + " has changes. Save them?",
                                                 "Save", "Log Out Without Saving", ""});
    // With nobody to answer, a document that has a path is saved.
    if (unattended && has_saved_path) answer = 1;
    // Editing in the window ends before the save and whatever the answer was.
    if (auto *kit = dynamic_cast<KOI_Window *>(window)) kit->KOI_end_editing_for(nullptr);
    if (answer == 1) KOTN_save_document();
  }
  does_backstore_released_links = 0;
  if (edit_part) kot_loose_void(edit_part, "KOT_update_editor");
  kot_loose_with_object(window, "KOTN_attach_document:", nullptr);
}

// Does nothing unless the page is set to animate. A read-only document starts without asking;
// otherwise the method returns once the sheet has begun, and KOTN_answer_animation_precaution
// carries on from there.
void KOT_Document::KOTN_confirm_animation() {
  KOT_Animation_Layer *animation = kot_widget_animation_layer(page_widget);
  if (!animation || !kot_loose_number(animation, "get_KOT_is_animating", 0)) return;
  if (is_read_only) {
    animation->KOT_start_animation();
    return;
  }
  confirm_begin_sheet(
      window,
      {"Animate Precaution",
       "This document is set to animate. Animation involves running fetch scripts. Those scripts can access "
       "resources (such as a plugin) that are possibly prone to crash this application. As a precaution you are "
       "given the opportunity to cancel automatic animation and thus circumvent a possible problem at this time. "
       "Do you wish to animate?",
       "Start Animation", "Cancel Animation", ""},
      this, "KOTN_answer_animation_precaution:");
}

void KOT_Document::KOTN_answer_animation_precaution(ZQ_Root *callback) {
  // Looked up again because the answer arrives in a later call than the question.
  KOT_Animation_Layer *animation = kot_widget_animation_layer(page_widget);
  if (confirm_answer_of(callback) == 1) {
    if (animation) animation->KOT_start_animation();
    return;
  }
  // Any answer but 1 switches the setting off in the document itself. That is an edit, hence the
  // change mark, and the inspector is refreshed to show it.
  kot_loose_with_number(animation, "set_KOT_is_animating:", 0);
  KOTN_mark_changed();
  if (KOTN_inspector_controller(nullptr)) KOTN_inspect_selection();
}

// Asks just when there is a saved version to go back to and something to lose. The work is done in
// KOTN_answer_revert when the sheet is answered.
void KOT_Document::KOTN_revert_to_saved(ZQ_Root *) {
  if (!has_saved_path || !is_changed) return;
  confirm_begin_sheet(window,
                      {"Revert",
                       confirm_text(name) + " has been edited. Are you sure you want revert to the saved document?",
                       "Destroy Changes And Revert", "Cancel", ""},
                      this, "KOTN_answer_revert:");
}

void KOT_Document::KOTN_answer_revert(ZQ_Root *callback) {
  if (confirm_answer_of(callback) != 1 || !document_manager) return;
  // The manager may release this document: keep it until the answer ends.
  ZQ_Ref<KOT_Document> self = ZQ_Ref<KOT_Document>::retaining(this);
  document_manager->KOTN_revert_document(this);
}

// ---- What the window forwards ----

uint8_t KOT_Document::KOTN_window_should_close() {
  ZQ_Ref<KOF_String> title(confirm_new_text("Close"));
  if (!KOTN_review_unsaved_changes(title.get())) return 0;
  if (document_manager) {
    document_manager->KOTN_release_document(this);
  } else {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        KOF_selector_from_name("KOTN_window_should_close"), this,
        KOF_note("Closing a interface oriented window should really have document manager."));
    KOF_autorelease();
  }
  return 0;
}

// Makes this the manager's current document, settles the first responder, and then brings the
// inspectors in line. A read-only document stops before the inspector part.
void KOT_Document::window_became_active() {
  if (document_manager) document_manager->set_KOTN_current_document(this);
  KOTN_reset_first_responder();
  if (is_read_only) return;
  ZQ_Root *delegate = user_facility ? user_facility->get_KOT_application_delegate() : nullptr;
  // A document with its own inspector closes the shared one and updates its own menu. Without one,
  // the shared inspector is shown and then filled from the current selection.
  if (inspector_controller) {
    kot_loose_void(kot_loose_object(delegate, "get_KOT_shared_inspector"), "KOT_close_inspector");
    kot_loose_void(inspector_controller, "KOT_update_inspector_menu");
  } else {
    kot_loose_void(kot_loose_object(delegate, "KOT_shared_inspector"), "KOT_show_inspector");
    KOTN_inspect_selection();
  }
}

// Becoming key and becoming main lead to the same work, so it can run twice for one activation and
// must stay harmless when repeated.
void KOT_Document::KOTN_window_did_become_key() { window_became_active(); }
void KOT_Document::KOTN_window_did_become_main() { window_became_active(); }

// Keeps the window's proportions while Option is held. Returns 1 when it has rewritten `size` and
// 0 when the proposed size stands, including for a window with no width or height, which has no
// proportions to keep.
uint8_t KOT_Document::KOTN_window_will_resize_to_size(KOT_Point *size) {
  auto *kit = dynamic_cast<KOI_Window *>(window);
  if (!size || !kit || !confirm_option_held()) return 0;
  const KOT_Rectangle frame = kit->get_KOI_frame();
  const double w = frame.maximum.x - frame.minimum.x, h = frame.maximum.y - frame.minimum.y;
  if (w == 0 || h == 0) return 0;
  const double rx = size->x / w, ry = size->y / h;
  // One scale serves both sides: the smaller ratio if both shrink, else the larger. From 400 by
  // 300, a proposed 200 by 240 has ratios 0.5 and 0.8 and becomes 200 by 150; a proposed 600 by
  // 300 has 1.5 and 1 and becomes 600 by 450.
  const double c = (rx < 1 && ry < 1) ? (rx < ry ? rx : ry) : (rx > ry ? rx : ry);
  // A size already in proportion is left alone, so the caller is not told of a change that did not
  // happen.
  if (c == 0 || (w * c == size->x && h * c == size->y)) return 0;
  *size = KOT_Point{w * c, h * c};
  return 1;
}

void KOT_Document::KOTN_window_did_resize() {
  KOT_Page_Swapping_Layer *swapping = kot_widget_page_swapping_layer(page_widget);
  if (swapping && swapping->get_KOT_does_scroll())
    kot_loose_void(kot_widget_display_layer(page_widget), "KOT_pull_source_data");
  if (!is_read_only) {
    KOTN_mark_changed();
    // Page 0 serves as the background. When another page is current, it is marked as changed too,
    // provided it is loaded.
    KOT_Layer_Manager *background = KOTN_current_page_number() != 0 ? get_KOTN_loaded_page(0) : nullptr;
    if (background) background->set_KOTN_is_changed(1);
  }
  KOT_update_panel_placements();
}

// Save needs changes, and revert needs a saved path as well; both are off for a read-only
// document. Every other action is enabled, as is an item that is neither a menu item nor a
// control, whose action stays null.
uint8_t KOT_Document::KOTN_validate_menu_item(ZQ_Root *item) {
  ZQ_Selector action = nullptr;
  if (auto *menu_item = dynamic_cast<KOI_Menu_Item *>(item)) action = menu_item->get_KOI_action();
  else if (auto *control = dynamic_cast<KOI_Control *>(item)) action = control->get_KOI_action();
  if (action == ZQ_SEL("KOTN_save:")) return is_changed && !is_read_only;
  if (action == ZQ_SEL("KOTN_revert_to_saved:")) return has_saved_path && is_changed && !is_read_only;
  return 1;
}

// ---- Menu actions ----

void KOT_Document::KOTN_close(ZQ_Root *) {
  // Closing goes through the window instead of releasing the document here.
  if (auto *kit = dynamic_cast<KOI_Window *>(window)) kit->KOI_perform_close();
}

void KOT_Document::KOTN_copy_postscript(ZQ_Root *) {
  auto *service = dynamic_cast<KOT_Copy_Service *>(user_facility ? user_facility->get_KOT_copy_service() : nullptr);
  if (!service) return;
  // The type is declared before the page is written to the service. No provider is named, since
  // the data is written directly below.
  service->KOT_declare_only_type_index(KOT_COPY_TYPE_POSTSCRIPT);
  service->KOT_offer_types_with_provider_context(nullptr, nullptr);
  // The page widget's whole bounds, through the view that shows it.
  KOT_Page_Layer *page_layer = kot_widget_page_layer(page_widget);
  if (auto *view = dynamic_cast<KOI_View *>(page_layer ? page_layer->get_KOT_host_view() : nullptr))
    view->KOI_write_eps_inside_bounds_to_copy_service(view->get_KOI_bounds(), service);
}
